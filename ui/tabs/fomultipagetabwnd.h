#pragma once
// The sheet-tab window of a tabbed document: one page window shown at a time, with the
// sheet-tab strip at the bottom left, a splitter box, the horizontal scroll bar at the bottom
// right, the vertical bar at the right and a size box in the corner. The page windows have no
// bars of their own: they use this window's children 59904 and 59920.
#include "wnd.h"

#include <memory>
#include <vector>

class CBrush;
class CCreateContext;
class CDC;
class CEdit;
class CFODataModel;
class CFOTabControlWnd;
class CFOTabModelManager;
class CFOTabPageModel;
class CFOTabPageWnd;
class CScrollBar;
class CView;

// Messages between the sheet-tab window, its strip, its page windows and the rename editor.
constexpr UINT FOWM_TAB_SELECTED = 1324;
constexpr UINT FOWM_TAB_RENAME = 1325;
constexpr UINT FOWM_TAB_QUERYCHANGE = 1326;
constexpr UINT FOWM_PAGE_CAPTIONCHANGED = 1327;
constexpr UINT FOWM_PAGE_QUERYLEAVE = 1328;
constexpr UINT FOWM_RENAME_COMMIT = 1329;
constexpr UINT FOWM_RENAME_CANCEL = 1330;
constexpr UINT FOWM_PAGE_ADDED = 1331;

// Without FOInitGlobals at start-up: message 29405, the application's ExitInstance, and FALSE.
BOOL FOCheckKitInitialized();

class CFOMultiPageTabWnd : public CWnd {
    DECLARE_DYNAMIC(CFOMultiPageTabWnd)
public:
    enum : UINT {
        kHorzBarId = 59904,
        kStripId = 59905,
        kVertBarId = 59920,
        kSizeBoxId = 59936,
        kFirstPageId = 59648,
    };
    enum { kSplitterBoxWidth = 8 };

    CFOMultiPageTabWnd();
    ~CFOMultiPageTabWnd() override;

    // A child window with the bars, the strip and a page window for every page of the
    // document (not owned); FALSE when a window cannot be made.
    virtual BOOL Create(CFOTabModelManager* pDocument, const RECT& rect, CWnd* pParent, UINT nID);
    int GetPageWndCount() const { return static_cast<int>(m_pages.size()); }
    CFOTabPageWnd* GetPageWnd(int nIndex) const;
    // Shows the page window of the index and attaches its page again; the others hide. The
    // page being left and the one to show are asked first (FOWM_PAGE_QUERYLEAVE, wParam 0 and
    // 1); a non-zero answer keeps the current page, its tab and the focus. Each page's scroll
    // state is saved when it is left and given back when it shows again.
    virtual void ActivatePage(int nIndex);
    void ActivatePageAt(int nIndex) { ActivatePage(nIndex); }
    // 1 when a page refuses the switch to the index, 0 otherwise (also for the current page).
    virtual LRESULT QueryPageChange(int nIndex);
    int GetActivePageIndex() const { return m_nActive; }
    int GetPageCount() const;
    CWnd* GetPageAt(int nIndex) const;
    CWnd* GetActivePageWnd() const { return GetPageAt(m_nActive); }
    CFODataModel* GetActivePageModel() const { return GetPageModelAt(m_nActive); }
    CFODataModel* GetPageModel(int nIndex) const { return GetPageModelAt(nIndex); }
    // Removes a page; refused (FALSE) for the last page, and, with bAsk, when the user keeps a
    // modified page. The page model stays the document's.
    virtual BOOL RemovePageAt(int nIndex, BOOL bAsk);
    // A page window for a page model added to a window of page windows (the first Create): its
    // tab shows the model's caption and becomes the current one; nID 0 takes the next free id.
    // Null in the view form or when the window cannot be made.
    // When the page window cannot be made the whole window goes (DestroyWindow) and null.
    virtual CFOTabPageWnd* AddPageWnd(CFOTabPageModel* pPage, UINT nID);
    // Adopts a page window made elsewhere (a window of page windows only): moved over the
    // inside rectangle without bars of its own, a tab with the caption, shown when no page is
    // active yet, told FOWM_PAGE_ADDED. With *pOwnsPage the window deletes it; else it is only
    // destroyed when its tab goes. Null when refused.
    virtual CWnd* AddPage(CWnd* pPage, CFOTabPageModel* pModel, LPCTSTR lpszCaption, BOOL* pOwnsPage);
    // A page window for the model from NewPageWnd, made at the inside rectangle and adopted
    // (owned); nID 0 takes the next free id. Null on failure.
    virtual CFOTabPageWnd* CreatePageWnd(const CString& strCaption, CFOTabPageModel* pModel, UINT nID);
    // The page window object CreatePageWnd makes; a subclass gives its own.
    virtual std::unique_ptr<CFOTabPageWnd> NewPageWnd();
    void SetModelManager(CFOTabModelManager* pManager) { m_pDocument = pManager; }

    // ---- Captions: a tab's caption is its page model's.
    BOOL HasPageCaption(const CString& strCaption) const { return FindPageByCaption(strCaption) >= 0; }
    int FindPageByCaption(const CString& strCaption) const;
    CString GetPageCaption(int nIndex) const;
    // Tab and page model take the caption; FOWM_PAGE_CAPTIONCHANGED goes to this window.
    void SetPageCaption(int nIndex, const CString& strCaption);
    // FALSE for an empty caption or one a tab has already; the current page is told after a
    // rename (FOWM_PAGE_CAPTIONCHANGED).
    virtual BOOL RenameCurrentTab(const CString& strCaption);
    BOOL RenameActivePage(const CString& strCaption) { return RenameCurrentTab(strCaption); }
    // The rename editor over the tab of the index (FOWM_TAB_RENAME); null while none is open.
    virtual void StartRename(int nIndex);
    virtual void OnRenameStarting(int nIndex) { (void)nIndex; }
    CEdit* GetRenameEditor() const { return m_pRenameEdit.get(); }
    // The editor's text becomes the current caption (FOWM_RENAME_COMMIT), or it goes.
    void CommitRename();
    void CancelRename();

    // The scroll states of a page's two bars, kept in its tab while it is hidden.
    void SavePageScroll(int nIndex);
    void RestorePageScroll(int nIndex);
    // The shared bar of SB_HORZ or SB_VERT.
    CScrollBar* GetSharedBar(int nBar) const;
    CScrollBar* GetSizeBox() const { return m_pSizeBox.get(); }
    CFOTabModelManager* GetDocument() const { return m_pDocument; }

    // ---- One view per page: the tabs hold views made from a creation context.
    // A child window with the bars and the strip and no tabs yet; WS_HSCROLL and WS_VSCROLL of
    // the style ask for the two bars. The context's view class and document make the views.
    virtual BOOL Create(CWnd* pParent, CFOTabModelManager* pModel, CCreateContext* pContext, DWORD dwStyle, UINT nID);
    // A view for the page (by the context's view class, else the one of Create), attached to
    // the page; its new tab becomes the current one and the view is told FOWM_PAGE_ADDED. When
    // the view cannot be made the whole window goes (DestroyWindow) and null.
    CView* AddPageView(CFODataModel* pPage, CCreateContext* pContext, int nFlag);
    // Removes the tab and destroys its view; FALSE when out of range.
    BOOL RemovePageView(int nIndex, int nFlag);
    CFODataModel* GetPageModelAt(int nIndex) const;
    CView* GetPageViewAt(int nIndex) const;
    CFOTabControlWnd* GetTabControl() const { return m_pStrip.get(); }

    // ---- Layout. The inside rectangle holds the page: the client area less the bottom band
    // and, with the vertical bar, the right band (SM_CYHSCROLL each).
    virtual void GetInsideRect(RECT* pRect) const;
    // Places the bars, the size box, the strip and (unless bKeepPage) the vertical bar and the
    // active page.
    virtual void RecalcLayout(BOOL bKeepPage);
    // The strip's width (the splitter's x) and its share of the width times 100.
    int GetStripWidth() const { return m_nStripWidth; }
    int GetStripProportion() const { return m_nProportion; }
    // The splitter box between strip and horizontal bar; empty without the horizontal bar.
    CRect GetSplitterBoxRect() const;
    // With a null DC only invalidates the box.
    virtual void DrawSplitterBox(CDC* pDC, const RECT* pRect);
    BOOL IsDraggingSplitter() const { return m_bDragging; }

protected:
    BOOL CreateChildren();
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // The new client width: the splitter keeps its share beyond the strip's buttons.
    void ApplySize(UINT nType, int cx, int cy);
    void AddStripTab(const CString& strCaption, CFODataModel* pModel, CWnd* pPage);
    UINT NextPageWndId() const;

    CFOTabModelManager* m_pDocument = nullptr;
    std::unique_ptr<CScrollBar> m_pHorzBar;
    std::unique_ptr<CScrollBar> m_pVertBar;
    std::unique_ptr<CScrollBar> m_pSizeBox;
    std::unique_ptr<CFOTabControlWnd> m_pStrip;
    // The page windows of a window of page windows; pOwned holds the ones this window deletes.
    struct PageWnd {
        CWnd* pWnd;
        std::unique_ptr<CWnd> pOwned;
        CFODataModel* pModel;
    };
    std::vector<PageWnd> m_pages;
    // The tabs' views (destroyed as windows: they delete themselves) and their pages.
    struct PageView {
        HWND hWnd;
        CFODataModel* pPage;
    };
    std::vector<PageView> m_views;
    int m_nActive = -1;
    // Page ids of new views count up from here.
    UINT m_nLastPageId = kFirstPageId;
    std::unique_ptr<CEdit> m_pRenameEdit;
    CRuntimeClass* m_pViewClass = nullptr;
    class CDocument* m_pViewDocument = nullptr;
    BOOL m_bViewTabs = FALSE;
    BOOL m_bHorzBar = TRUE;
    BOOL m_bVertBar = TRUE;
    BOOL m_bCreated = FALSE;
    BOOL m_bDragging = FALSE;
    int m_nStripWidth = 0;
    int m_nLastWidth = 0;
    int m_nProportion = 0;
    std::unique_ptr<CBrush> m_pFaceBrush;
};
