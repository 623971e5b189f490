#pragma once
// The sheet-tab window of a tabbed document: a window that holds the two scroll bars its page
// windows share (ids AFX_IDW_HSCROLL_FIRST and AFX_IDW_VSCROLL_FIRST) and one tab page window
// per page, the current page's shown.
#include "controls.h"

#include <memory>
#include <vector>

class CCreateContext;
class CFODataModel;
class CFOTabModelManager;
class CFOTabPageWnd;
class CScrollBar;
class CEdit;
class CView;

// The sheet-tab strip: a tab control below the pages, one tab per page with its caption; a
// click on a tab shows its page.
// Messages between the sheet-tab window, its strip, its page windows and the rename editor.
constexpr UINT FOWM_TAB_SELECTED = 1324;
constexpr UINT FOWM_TAB_RENAME = 1325;
constexpr UINT FOWM_TAB_QUERYCHANGE = 1326;
constexpr UINT FOWM_PAGE_CAPTIONCHANGED = 1327;
constexpr UINT FOWM_PAGE_QUERYLEAVE = 1328;
constexpr UINT FOWM_RENAME_COMMIT = 1329;
constexpr UINT FOWM_RENAME_CANCEL = 1330;
constexpr UINT FOWM_PAGE_ADDED = 1331;

class CFOSheetTabStrip : public CTabCtrl {
public:
    enum : UINT { kStripId = 0xE8F0 };
    // A double-click on the current tab asks the parent to rename it (FOWM_TAB_RENAME).
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
};

class CFOMultiPageTabWnd : public CWnd {
    DECLARE_DYNAMIC(CFOMultiPageTabWnd)
public:
    CFOMultiPageTabWnd();
    ~CFOMultiPageTabWnd() override;

    // A child window with the shared bars and a page window for every page of the document
    // (not owned); FALSE when a window cannot be made.
    virtual BOOL Create(CFOTabModelManager* pDocument, const RECT& rect, CWnd* pParent, UINT nID);
    int GetPageWndCount() const { return static_cast<int>(m_pages.size()); }
    CFOTabPageWnd* GetPageWnd(int nIndex) const;
    // Shows the page window of the index and attaches its page again; the others hide. The
    // page being left and the one to show are asked first (FOWM_PAGE_QUERYLEAVE, wParam 0 and
    // 1); a non-zero answer keeps the current page, its tab and the focus. Each page's scroll
    // state is saved when it is left and given back when it shows again.
    virtual void ActivatePage(int nIndex);
    // 1 when a page refuses the switch to the index, 0 otherwise (also for the current page).
    virtual LRESULT QueryPageChange(int nIndex);
    int GetActivePageIndex() const { return m_nActive; }
    int GetPageCount() const;
    CWnd* GetPageAt(int nIndex) const;
    CWnd* GetActivePageWnd() const { return GetPageAt(m_nActive); }
    CFODataModel* GetActivePageModel() const { return GetPageModelAt(m_nActive); }
    // Removes a page; refused (FALSE) for the last page, and, with bAsk, when the user keeps a
    // modified page. The page model stays the document's.
    virtual BOOL RemovePageAt(int nIndex, BOOL bAsk);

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
    CEdit* GetRenameEditor() const { return m_pRenameEdit.get(); }
    // The editor's text becomes the current caption (FOWM_RENAME_COMMIT), or it goes.
    void CommitRename();
    void CancelRename();

    // The scroll states of a page's two bars, kept in its tab while it is hidden.
    void SavePageScroll(int nIndex);
    void RestorePageScroll(int nIndex);
    // The shared bar of SB_HORZ or SB_VERT.
    CScrollBar* GetSharedBar(int nBar) const;
    CFOTabModelManager* GetDocument() const { return m_pDocument; }

    // ---- One view per page: the tabs hold views made from a creation context.
    // A child window with the shared bars and no tabs yet; the context's view class and
    // document make the views of AddPageView.
    virtual BOOL Create(CWnd* pParent, CFOTabModelManager* pModel, CCreateContext* pContext, DWORD dwStyle, UINT nID);
    // A view for the page (by the context's view class, else the one of Create), attached to
    // the page; its new tab becomes the current one. Null when the view cannot be made.
    CView* AddPageView(CFODataModel* pPage, CCreateContext* pContext, int nFlag);
    // Removes the tab and destroys its view; FALSE when out of range.
    BOOL RemovePageView(int nIndex, int nFlag);
    CFODataModel* GetPageModelAt(int nIndex) const;
    CView* GetPageViewAt(int nIndex) const;
    const CFOSheetTabStrip* GetTabControl() const { return &m_strip; }

protected:
    // The page windows fill the client area left of and above the bars; the tab strip sits
    // left of the horizontal bar.
    void LayoutChildren();
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CFOTabModelManager* m_pDocument = nullptr;
    std::unique_ptr<CScrollBar> m_pHorzBar;
    std::unique_ptr<CScrollBar> m_pVertBar;
    std::vector<std::unique_ptr<CFOTabPageWnd>> m_pages;
    // The tabs' views (destroyed as windows: they delete themselves) and their pages.
    struct PageView {
        HWND hWnd;
        CFODataModel* pPage;
    };
    std::vector<PageView> m_views;
    CFOSheetTabStrip m_strip;
    // Per page, in tab order: the vertical and horizontal bar states.
    struct PageScroll {
        SCROLLINFO vert{};
        SCROLLINFO horz{};
    };
    std::vector<PageScroll> m_scroll;
    int m_nActive = -1;
    // Page ids of new views count up from here.
    UINT m_nLastPageId = 0xE900;
    std::unique_ptr<CEdit> m_pRenameEdit;
    CRuntimeClass* m_pViewClass = nullptr;
    class CDocument* m_pViewDocument = nullptr;
    BOOL m_bViewTabs = FALSE;
};
