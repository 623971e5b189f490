#pragma once
// Scroll bar controls (and the size box, SBS_SIZEBOX) that notify their parent with
// WM_HSCROLL / WM_VSCROLL and SB_ codes.
#include "wnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    ~CScrollBar() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetScrollInfo(LPCSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos() const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    // The largest position: max - max(page - 1, 0).
    int GetScrollLimit() const;
    void ShowScrollBar(BOOL bShow = TRUE);
    BOOL EnableScrollBar(UINT nArrowFlags = 0);
    BOOL IsSizeBox() const;

    // The parent's notification for an action on the bar (for the widget and for tests).
    void Notify(UINT nSBCode, int nPos);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    SCROLLINFO m_info;
    int m_nTrackPos = 0;
    void Apply();
};

// A SCROLLINFO kept for a bar without a control (the window's own bars keep theirs here too).
BOOL AfxSetScrollInfo(SCROLLINFO& stored, LPCSCROLLINFO lpNew);
void AfxGetScrollInfo(const SCROLLINFO& stored, LPSCROLLINFO lpOut, UINT nMask);
