#pragma once
// A progress bar that paints itself through an off-screen copy and writes a text across the
// bar (its own, or the percentage) in two colours, one over the filled part and one over the
// rest. It repaints only when the filled width changes.
#include "controls.h"

class CTextProgressCtrl : public CProgressCtrl {
    DECLARE_DYNAMIC(CTextProgressCtrl)
public:
    CTextProgressCtrl();
    ~CTextProgressCtrl() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog's progress control (its id stays).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    void SetBarText(const CString& strText);
    const CString& GetBarText() const { return m_strText; }
    // Stores the bounds; nothing is repainted.
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // -1 without a window; else the previous position.
    int SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    int SetStep(int nStep);
    void SetShowText(BOOL bShow) { m_bShowText = bShow ? 1 : 0; }
    // The filled width of the last SetPos (-1 until then and after a resize).
    int GetFilledWidth() const { return m_nLastWidth; }
    // The paints that drew the bar.
    int GetPaintCount() const { return m_nPaints; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Draws the bar over the client rectangle (the paint, into its off-screen copy).
    virtual void DrawBar(CDC* pDC, const CRect& rcClient);

private:
    void Attach();
    int m_nPos = 0;
    int m_nStep = 1;
    int m_nUpper = 100;
    int m_nLower = 0;
    CString m_strText;
    int m_bShowText = 1;
    int m_nLastWidth = -1;
    COLORREF m_crBar, m_crBack, m_crTextOnBack, m_crTextOnBar;
    int m_nPaints = 0;
    class Painter;
    friend class Painter;
    Painter* m_pPainter = nullptr;
};
