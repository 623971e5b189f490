#pragma once
// A tab control: a tab strip at one side and the windows of the tabs in the rest, the current
// tab's shown.
#include "controls.h"

#include <vector>

// The strip of a tab control.
class CFOTabWndBuddy : public CTabCtrl {
    DECLARE_DYNAMIC(CFOTabWndBuddy)
public:
    // The strip's background (the system face colour by default).
    void SetBackColor(COLORREF cr, BOOL bRedraw);
    COLORREF GetBackColor() const { return m_crBack; }
    // The size of the tab images (12 by default).
    void SetImageSize(CSize size);
    CSize GetImageSize() const { return m_sizeImage; }
    void SetStripFlag1(int nValue, BOOL bRedraw);
    void SetStripFlag2(int nValue, BOOL bRedraw);
    int GetStripFlag1() const { return m_nFlag1; }
    int GetStripFlag2() const { return m_nFlag2; }

private:
    void ApplyBackColor();
    friend class CFOTabCtrl;
    COLORREF m_crBack = 0xFFFFFFFF;
    CSize m_sizeImage{12, 12};
    int m_nFlag1 = 0;
    int m_nFlag2 = 0;
};

class CFOTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CFOTabCtrl)
public:
    // Style bits of the strip's side: bottom, top, left; none of them: right.
    enum : DWORD { kTabsBottom = 0x10, kTabsTop = 0x20, kTabsLeft = 0x40 };
    enum : UINT { kStripId = 0xE8F1 };

    CFOTabCtrl();
    ~CFOTabCtrl() override;

    // The control and its strip; FALSE when either cannot be made.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // A tab that shows the window (not owned; it becomes a child of the control); the tab's
    // index, -1 on failure or for a window not made yet.
    int AddTab(CWnd* pWnd, LPCTSTR lpszCaption);
    // Shows that tab's window and makes the tab current.
    void ActivateTab(int nTab);
    int GetActiveTab() const { return m_strip.GetCurSel(); }
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    // The tab's window; null when out of range or destroyed.
    CWnd* GetTabWnd(int nTab) const;
    // The tab's icon of the program at the size; FALSE when out of range.
    BOOL SetTabIcon(int nTab, UINT nIconId, int cx, int cy);
    CFOTabWndBuddy* GetStrip() { return &m_strip; }

    // The strip's thickness (height of a top or bottom strip, width of a side strip).
    void SetDisplayOption(int nValue, BOOL bRedraw);
    // 0: a 6-pixel margin inside; 1 with a strip setting: 12.
    void SetLayoutOption(int nValue, BOOL bRedraw);
    void SetStripSetting(int nValue, BOOL bRedraw);
    // Whether side strips draw their captions horizontally.
    void SetTabFont(BOOL bHorizontal, BOOL bRedraw);
    BOOL GetTabFontHorizontal() const { return m_bHorizontalCaptions; }
    int GetInnerMargin() const;
    // The strip and the tab windows' rectangles in the client area.
    void GetLayout(CRect& rcStrip, CRect& rcPages) const;
    virtual void RecalcLayout();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Redraw(BOOL bRedraw);

    CFOTabWndBuddy m_strip;
    // The tabs' windows (by handle: a window destroyed first is gone from its tab).
    std::vector<HWND> m_tabs;
    DWORD m_dwSide = kTabsBottom;
    int m_nThickness = 0;
    int m_nLayout = 0;
    int m_nStripSetting = 0;
    BOOL m_bHorizontalCaptions = FALSE;
};
