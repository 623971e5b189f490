#pragma once
// The "More Colors" dialog: the hexagon palette, the colour as decimal and hexadecimal text, the
// new colour over the current one, an eyedropper and the standard colour dialog.
#include "controls/centereddialog.h"
#include "pickers/focolorbutton.h"
#include "pickers/fopalettewnd.h"

class CFOMoreColorsDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28029,
        kPlaceholderID = 28319,
        kCustomID = 28320,
        kEyedropperID = 28221,
        kDecimalID = 28218,
        kHexID = 28222,
        kSampleID = 28220,
        kPaletteWndID = 4232,
    };

    explicit CFOMoreColorsDlg(COLORREF crColor);
    ~CFOMoreColorsDlg() override;

    COLORREF GetColor() const { return m_crColor; }
    BOOL IsDragging() const { return m_bDragging; }
    CFODropPaletteWnd& GetPaletteWnd() { return m_paletteWnd; }
    CFOColorButton& GetSample() { return m_sample; }

    // "%u,%u,%u" and "%02X%02X%02X" of red, green and blue.
    static CString DecimalText(COLORREF crColor);
    static CString HexText(COLORREF crColor);
    // The colour of a screen pixel: the X server's where there is one, else our own windows'.
    static COLORREF ScreenColorAt(CPoint ptScreen);

    virtual void CreateDialogPalette() {}
    virtual void EndEyedropper();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    // The colour becomes the dialog's and the sample's, is selected in the palette, and the
    // texts show it.
    void TakeColor(COLORREF crColor, BOOL bSelectInPalette);
    void FillTexts();
    void StopDragging();

    COLORREF m_crColor;
    CFODropPaletteWnd m_paletteWnd;
    CFOColorButton m_sample;
    BOOL m_bDragging = FALSE;
    HICON m_hIconDragging = nullptr;
    HICON m_hIconDropper = nullptr;
    HCURSOR m_hCursorDropper = nullptr;
    HCURSOR m_hCursorSaved = nullptr;
    BOOL m_bInitialized = TRUE;
};
