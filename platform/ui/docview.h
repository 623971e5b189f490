#pragma once
// Documents, views, scroll views and document templates.
#include "cmdtarget.h"
#include "wnd.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CPrintInfo;
class CView;

// What a frame needs to make its view for a document.
class CCreateContext {
public:
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    const std::vector<CView*>& GetViews() const { return m_views; }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    virtual void DeleteContents() {}
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE with the reason reported when it cannot.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes through Serialize into a new file that replaces the old one only when complete.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    BOOL DoFileSave();
    void Serialize(CArchive& ar) override;
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, const CString& strReason, BOOL bSaving);
    // The reason of the last failed open or save ("" after success).
    const CString& GetLastError() const { return m_strLastError; }
    BOOL m_bAutoDelete = TRUE;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Commands of the document (routed from its views' frames)
    virtual void OnFileSave();
    virtual void OnFileSaveAs();
    virtual void OnFileClose();

protected:
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
    CString m_strLastError;
    friend class CDocTemplate;

    DECLARE_MESSAGE_MAP()
};

// An OLE container document without items: its item queries answer nothing.
class COleDocument : public CDocument {
    DECLARE_DYNCREATE(COleDocument)
public:
    class COleClientItem* GetInPlaceActiveItem(CWnd* pWnd) { (void)pWnd; return nullptr; }
    POSITION GetStartPosition() const { return nullptr; }
    class CDocItem* GetNextItem(POSITION& pos) const { pos = nullptr; return nullptr; }
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT, CFrameWnd*) {}

    // Printing: OnFilePrint runs the job (prepare, begin, each page: prepare DC and print, end).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, class CPreviewView* pView);
    virtual void OnFilePrint();
    virtual void OnFilePrintPreview();

    // Drops on a view with a registered drop target (point in client pixels).
    virtual DROPEFFECT OnDragEnter(class COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnPaint() override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    // The parent's shared bars, when it has them.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;

protected:
    CDocument* m_pDocument = nullptr;
    friend class CDocument;

    DECLARE_MESSAGE_MAP()
};

// A view over a scrolled area: logical size, page and line steps, scroll position.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;
    CScrollView();

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;         // logical units
    CPoint GetDeviceScrollPosition() const;   // pixels
    void ScrollToPosition(POINT pt);          // logical units
    void CenterOnPoint(CPoint ptCenter);      // client pixels
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // Whether the area is centred in a client larger than it (TRUE by default).
    void SetCentering(BOOL bCenter) { m_bCenter = bCenter; }

    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;

protected:
    void UpdateBars();
    int m_nMapMode = 0;
    CSize m_totalLog, m_totalDev, m_pageDev, m_lineDev;
    BOOL m_bCenter = TRUE;
    CPoint m_ptOrigin;  // centring offset, pixels
};

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // A new document (null path) or the one read from the file, with its frame and view; null
    // when it cannot be made or read.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    POSITION GetFirstDocPosition() const;
    CDocument* GetNextDoc(POSITION& rPos) const;
    void CloseAllDocuments(BOOL bEndSession);
    UINT GetResourceId() const { return m_nIDResource; }
    // The '\n'-separated parts of the template's string resource, in this order.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // The part of the string resource; FALSE (and an empty text) when it has none.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    // Default title of new documents ("Untitled" without one).
    CString m_strDocName;

protected:
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    std::vector<CDocument*> m_docs;
    int m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};
