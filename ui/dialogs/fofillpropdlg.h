#pragma once
// The "Fill Properties" and "Shadow Properties" dialogs: a brush type and two colours picked on
// the Pattern, Gradient and Texture tabs, with a sample of the result; the shadow dialog adds
// the shadow's offsets. Brush types: 0 none, 1 background colour, 2 pattern colour, 3-41
// hatches, 42-61 gradients, 62-91 textures, above 91 further gradients.
#include "controls/centereddialog.h"
#include "controls/fofillsamplebutton.h"
#include "pickers/focolorpicker.h"
#include "pickers/fopalettewnd.h"
#include "imagelist.h"
#include "spinctrl.h"

class CFOFillPropDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28025,
        kTabID = 28324,
        kForeID = 28311,
        kBackID = 28310,
        kForeLabelID = 28329,
        kBackLabelID = 28328,
        kPaletteID = 28319,
        kImageFrameID = 28321,
        kSampleID = 28220,
    };
    enum { kTabPattern = 0, kTabGradient = 1, kTabTexture = 2 };

    explicit CFOFillPropDlg(CWnd* pParent = nullptr);

    COLORREF m_crFore = RGB(255, 255, 255);
    COLORREF m_crForeInit = RGB(255, 255, 255);
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crBackInit = RGB(255, 255, 255);
    int m_nBrushType = 0;
    int m_nBrushTypeInit = 0;
    int m_nImageIndex = 0;
    BOOL m_bModified = FALSE;

    int GetCurrentTab() const { return m_nCurTab; }
    CTabCtrl& GetTabCtrl() { return m_tab; }
    CFOBrushTypeWnd& GetBrushWnd() { return m_wndBrush; }
    CFOGradientTypeWnd& GetGradientWnd() { return m_wndGradient; }
    CFOImageTypeWnd& GetImageWnd() { return m_wndImage; }
    FOPDropDownColorPickerButton& GetForeButton() { return m_btnFore; }
    FOPDropDownColorPickerButton& GetBackButton() { return m_btnBack; }
    CFOFillSampleButton& GetSample() { return m_sample; }

protected:
    CFOFillPropDlg(UINT nIDTemplate, CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    // Makes the two colour buttons pickers; before the base initialisation.
    void TakeOverColorButtons();
    // The palettes, the sample and the tabs; the shadow dialog runs it after its offsets.
    void InitFill();
    // Shows the windows of the tab control's current tab.
    void ShowTab();
    // A palette's report: the brush type from its selection; a double click ends with OK.
    void OnPalette(UINT nSelectMessage, LPARAM lMarker);
    virtual BOOL IsChanged() const;

    CTabCtrl m_tab;
    CImageList m_tabImages;
    FOPDropDownColorPickerButton m_btnFore;
    FOPDropDownColorPickerButton m_btnBack;
    CFOBrushTypeWnd m_wndBrush;
    CFOGradientTypeWnd m_wndGradient;
    CFOImageTypeWnd m_wndImage;
    CFOFillSampleButton m_sample;
    int m_nCurTab = kTabPattern;
};

class CFOShadowPropDlg : public CFOFillPropDlg {
public:
    enum : UINT {
        IDD = 28075,
        kOffsetXID = 28315,
        kSpinXID = 28316,
        kOffsetYID = 28317,
        kSpinYID = 28318,
    };
    static constexpr int kMaxOffset = 100;

    explicit CFOShadowPropDlg(CWnd* pParent = nullptr);

    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nOffsetXInit = 0;
    int m_nOffsetYInit = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL IsChanged() const override;

    CSpinButtonCtrl m_spinY;
    CSpinButtonCtrl m_spinX;
};
