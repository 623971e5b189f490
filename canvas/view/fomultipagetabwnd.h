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
class CView;

// The sheet-tab strip: a tab control below the pages, one tab per page with its caption; a
// click on a tab shows its page.
class CFOSheetTabStrip : public CTabCtrl {
public:
    enum : UINT { kStripId = 0xE8F0 };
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
    // Shows the page window of the index and attaches its page again; the others hide.
    virtual void ActivatePage(int nIndex);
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
    CRuntimeClass* m_pViewClass = nullptr;
    class CDocument* m_pViewDocument = nullptr;
    BOOL m_bViewTabs = FALSE;
};
