#pragma once
// The "Image Properties" dialog: whether one colour of a picture is drawn transparent and which
// (from the colour button or, with the eyedropper, from the screen), and the picture's opacity
// from 0 to 255, which only the GDI+ drawing uses.
#include "controls/centereddialog.h"
#include "pickers/focolorpicker.h"
#include "sliderctrl.h"

class CFOImagePropDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28077,
        kTransparentID = 28323,
        kColorID = 28320,
        kEyedropperID = 28221,
        kValueID = 29219,
        kSliderID = 29218,
    };

    explicit CFOImagePropDlg(CWnd* pParent = nullptr);
    ~CFOImagePropDlg() override;

    int m_bTransparent = 0;
    COLORREF m_crTransparent = RGB(255, 255, 255);
    int m_nValue = 255;

    BOOL IsDragging() const { return m_bDragging; }
    FOPDropDownColorPickerButton& GetColorButton() { return m_btnColor; }
    CSliderCtrl& GetSlider() { return m_slider; }
    virtual void EndEyedropper();
    LRESULT OnNcHitTest(CPoint point) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // The colour button and the eyedropper follow the transparent flag.
    void ShowTransparentControls();
    void StopDragging();
    BOOL InControl(UINT nID, CPoint point);

    CSliderCtrl m_slider;
    CStatic m_wndEyedropper;
    FOPDropDownColorPickerButton m_btnColor;
    BOOL m_bDragging = FALSE;
    HICON m_hIconDragging = nullptr;
    HICON m_hIconDropper = nullptr;
    HCURSOR m_hCursorDropper = nullptr;
    HCURSOR m_hCursorSaved = nullptr;
};
