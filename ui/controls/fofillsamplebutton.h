#pragma once
// The button that previews a fill of the fill and shadow dialogs: a brush type with a
// background and a pattern colour. Types: 0 no fill, 1 the background colour, 2 the pattern
// colour, 3-41 the shared 8 x 8 patterns 0-38, 42-61 two-colour gradients 0-19, 62-91 textures
// 0-29, 92 and above the proxy's further gradients 0 and up.
#include "controls.h"
#include "gdiobj.h"

class CFOFillSampleButton : public CButton {
    DECLARE_DYNAMIC(CFOFillSampleButton)
public:
    CFOFillSampleButton();
    ~CFOFillSampleButton() override;

    // Takes over the dialog's control; TRUE when done.
    BOOL FOSubclassDlgItem(UINT nID, CWnd* pParent);
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Each frees the sample brush and repaints the whole button.
    void SetBrushType(const int& nType);
    void SetPatternColor(const COLORREF& crColor);
    void SetBackColor(const COLORREF& crColor);
    int GetBrushType() const { return m_nBrushType; }
    COLORREF GetPatternColor() const { return m_crPattern; }
    COLORREF GetBackColor() const { return m_crBack; }

    // The brush of the type, made on first use and kept until a value changes.
    CBrush* GetSampleBrush(CDC* pDC);
    virtual CBrush* CreateSampleBrush(CDC* pDC);
    void FreeBrush();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual void DrawFrame(CDC* pDC, const CRect& rect, int nState);
    virtual BOOL HitTest(int x, int y) const;
    virtual void PrepareDC(CDC* pDC);
    virtual void DrawSample(CDC* pDC);
    virtual void DrawSelection(CDC* pDC);
    virtual void RestoreDC(CDC* pDC);

protected:
    void Attach();
    void Repaint();
    // The sunken double frame around texture and gradient samples.
    void DrawSunkenFrame(CDC* pDC, const CRect& rc);

    CRect m_rcItem;
    COLORREF m_crPattern = RGB(0, 128, 255);
    COLORREF m_crBack = RGB(255, 0, 0);
    int m_nBrushType = 0;
    CBrush* m_pBrush = nullptr;
    int m_nMargin = 2;
    CString m_strNone;
    int m_nSavedDC = 0;
    class Painter;
    Painter* m_pPainter = nullptr;
};
