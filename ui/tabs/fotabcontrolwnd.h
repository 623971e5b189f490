#pragma once
// The sheet-tab strip: trapezoid tabs overlapping by their slant, the current one white and
// bold, and four scroll buttons (first, previous, next, last) at its left end.
#include "wnd.h"

#include <memory>
#include <vector>

class CFont;

// One tab: its caption, page window and model, and the page's scroll state while hidden.
struct FOSheetTabItem {
    CString m_strCaption;
    BOOL m_bMultiSelected = FALSE;
    CWnd* m_pPage = nullptr;
    int m_nValue = 0;
    void* m_pModel = nullptr;
    int m_nWidth = 60;
    SCROLLINFO m_vertScroll{};
    SCROLLINFO m_horzScroll{};
    BOOL m_bOwnsPage = FALSE;

    FOSheetTabItem() = default;
    ~FOSheetTabItem();
    FOSheetTabItem(const FOSheetTabItem&) = delete;
    FOSheetTabItem& operator=(const FOSheetTabItem&) = delete;
};

class CFOTabControlWnd : public CWnd {
    DECLARE_DYNCREATE(CFOTabControlWnd)
public:
    enum : UINT { kRepeatTimer = 0x7E51 };
    // The button indices of ScrollTabs and the scroll buttons.
    enum { kFirst = 0, kPrevious = 1, kNext = 2, kLast = 3 };

    CFOTabControlWnd();
    ~CFOTabControlWnd() override;

    // A child of the given style, SM_CYHSCROLL high; FALSE when the window cannot be made.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    virtual void SetNotifyWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd; }
    virtual void CreateFonts();
    virtual void DeleteFonts();
    virtual void InitColors();
    // ---- Geometry: x in client pixels; S is the slant (7), each tab ends S after the next starts.
    // The last tab whose right end lies within the client width (never before the first visible).
    virtual int GetLastVisibleTab();
    virtual void EnsureTabVisible(int nIndex);
    virtual int GetTabLeft(int nIndex);
    // The box of the tab's trapezoid (slants included) in client pixels; FALSE outside the tabs.
    BOOL GetTabRect(int nIndex, RECT* pRect);
    // The tab under x, from the first visible one on; -1 beyond the last tab.
    virtual int TabFromX(int x);
    // The largest first visible index that still fills the tab area.
    int GetMaxFirstTab();
    // Whether a scroll button does nothing now.
    BOOL IsScrollButtonDisabled(int nButton);
    virtual void DrawTab(CDC* pDC, int nIndex);
    virtual void DrawScrollButton(CDC* pDC, int nButton, BOOL bPressed);
    // A click at the point: the tab there becomes current unless the owner refuses.
    virtual void SelectTabAt(int x, int y);
    virtual void SelectTabForMenu(int x, int y);
    // The enabled button at the point (only nRequired when that is not -1) scrolls once; -1 when none.
    virtual int ScrollButtonHitTest(int x, int y, int nRequired);
    virtual void AddTab(const CString& strCaption, void* pModel, CWnd* pPage, int nValue, BOOL* pOwnsPage);
    virtual void RemoveTab(int nIndex);
    virtual void RecalcTabWidth(int nIndex);
    virtual FOSheetTabItem* FindTabByModel(void* pModel);
    virtual int FindTabByWnd(CWnd* pPage);
    virtual void ScrollTabs(int nHow);
    virtual int GetTabIndex(CWnd* pPage) { return FindTabByWnd(pPage); }
    virtual BOOL HasTabCaption(const CString& strCaption) { return FindTabByCaption(strCaption) >= 0; }
    virtual int FindTabByCaption(const CString& strCaption);

    FOSheetTabItem* GetTabItem(int nIndex) const { return m_tabs[static_cast<size_t>(nIndex)].get(); }
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    int GetButtonAreaWidth() const { return m_bShowButtons ? m_nButtonAreaWidth : 0; }
    int GetSlantWidth() const { return m_nSlant; }
    CFont* GetNormalFont() const { return m_pNormalFont.get(); }
    CFont* GetBoldFont() const { return m_pBoldFont.get(); }

    // The current tab (-1 none) and the first visible one; the owner sets them directly.
    int m_nCurrent = -1;
    int m_nFirstVisible = 0;
    // -1 none; -2 everything with the buttons; else the x from which the tabs repaint.
    int m_nRepaintFrom = -1;
    BOOL m_bRenameOnDblClk = TRUE;

    // ---- Auto-repeat of a held scroll button: once at the press, then after 200 ms and ever
    // 20 ms sooner, down to every 100 ms, while the cursor stays over the button.
    BOOL IsTracking() const { return m_bTracking; }
    int GetPressedButton() const { return m_nPressed; }
    // One repeat step at the clock's time (the timer's handler).
    void OnRepeatTick();

protected:
    // Milliseconds of a steady clock; tests put their own in.
    virtual long long GetRepeatClock() const;

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CWnd* NotifyWnd() const;
    int ClientWidth() const;
    void EndTracking();
    void DrawButtons(CDC* pDC);

    std::vector<std::unique_ptr<FOSheetTabItem>> m_tabs;
    int m_nSlant = 7;
    int m_nPressed = -1;
    BOOL m_bPressedLook = FALSE;
    BOOL m_bShowButtons = TRUE;
    int m_nButtons = 4;
    int m_nButtonWidth;
    int m_nHeight;
    int m_nButtonAreaWidth;
    BOOL m_bTracking = FALSE;
    // Set by SelectTabAt when its click made a tab current.
    BOOL m_bMadeCurrent = FALSE;
    CWnd* m_pNotifyWnd = nullptr;
    std::unique_ptr<CFont> m_pBoldFont, m_pNormalFont;
    COLORREF m_crSelectedFill = 0, m_crRepaintBack = 0, m_crCurrentText = 0, m_crOtherText = 0;
    COLORREF m_crOtherFill = 0, m_crShadow = 0;
    // Repeat state.
    long long m_nLastRepeat = 0;
    int m_nRepeatInterval = 200;
    CPoint m_ptLastMouse;
};
