#pragma once
// An owner-drawn button showing a new colour above the colour it would replace.
#include "controls.h"

class CFOColorButton : public CButton {
    DECLARE_DYNAMIC(CFOColorButton)
public:
    CFOColorButton() = default;

    // Takes over the dialog's owner-drawn control; FALSE when there is none.
    BOOL Attach(UINT nID, CWnd* pParent, COLORREF crNew, COLORREF crOld);
    // Repaints even when the colour is the one shown.
    void SetColor(COLORREF crColor);
    COLORREF GetColor() const { return m_crNew; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    virtual void DrawBorder(CDC* pDC, CRect rect, int nState);
    virtual void DrawColor(CDC* pDC, CRect rect, COLORREF crColor);
    virtual void DrawLine(CDC* pDC, long x1, long y1, long x2, long y2);
    virtual void DrawLine(CDC* pDC, const CRect& rect) { DrawLine(pDC, rect.left, rect.top, rect.right, rect.bottom); }

    COLORREF m_crOld = RGB(0, 0, 0);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    COLORREF m_crNew = RGB(255, 255, 255);
};
