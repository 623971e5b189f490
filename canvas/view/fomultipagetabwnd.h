#pragma once
// The sheet-tab window of a tabbed document: a window that holds the two scroll bars its page
// windows share (ids AFX_IDW_HSCROLL_FIRST and AFX_IDW_VSCROLL_FIRST) and one tab page window
// per page, the current page's shown.
#include "wnd.h"

#include <memory>
#include <vector>

class CFOTabModelManager;
class CFOTabPageWnd;
class CScrollBar;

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

protected:
    // The page windows fill the client area left of and above the bars.
    void LayoutChildren();
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CFOTabModelManager* m_pDocument = nullptr;
    std::unique_ptr<CScrollBar> m_pHorzBar;
    std::unique_ptr<CScrollBar> m_pVertBar;
    std::vector<std::unique_ptr<CFOTabPageWnd>> m_pages;
};
