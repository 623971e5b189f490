#pragma once
// The "Text Properties" dialog and its font sample: face, size, colour, the four styles, the
// text direction, multiple lines and both alignments of a shape's text.
#include "controls/centereddialog.h"
#include "controls/fofontcombobox.h"
#include "core/fotextfontrecord.h"
#include "figures/fostaticshape.h"
#include "pickers/focolorpicker.h"

class CFOViewCore;
struct FOPropDialogRun;

// A white framed window showing "AaBbCcXxYyZz" in the sample shape's font.
class CFOFontSampleWnd : public CWnd {
public:
    CFOFontSampleWnd();
    BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nID);
    CFOStaticShape& GetShape() { return m_shape; }

protected:
    void OnPaint() override;

    CFOStaticShape m_shape;
    BOOL m_bFirstPaint = TRUE;
};

// The size of a font sample: the point size scaled for the canvas when there is one.
double FOPreviewPointSize(CFOViewCore* pView, double dPointSize);

class CFOTextPropDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28516,
        kFaceID = 28359,
        kSizeID = 28360,
        kSampleID = 28319,
        kColorID = 28320,
        kVerticalID = 29232,
        kBoldID = 29233,
        kItalicID = 29234,
        kStrikeoutID = 28363,
        kUnderlineID = 28364,
        kMultilineID = 28302,
        kLeftID = 28249,
        kCenterID = 28250,
        kRightID = 28252,
        kTopID = 28299,
        kMiddleID = 28300,
        kBottomID = 28301,
        kFaceMessageID = 28168,
        kSizeMessageID = 28169,
    };
    static constexpr double kMinPointSize = 1.0;
    static constexpr double kMaxPointSize = 1638.0;

    explicit CFOTextPropDlg(CWnd* pParent = nullptr);

    // Values in, values out: the runner of the text dialog kind.
    static int RunFromValues(FOPropDialogRun& run);

    virtual void SaveFontRecord(FOTextFontRecord& record);
    // The values and their initial copies from the record (colour excepted).
    virtual void LoadFontRecord(const FOTextFontRecord& record);
    // The 32 standard sizes as "%g pt".
    virtual void FillSizeList();
    static const double* GetStandardSizes(int& nCount);

    CFOViewCore* m_pView = nullptr;
    int m_nHorzAlign = -1;
    int m_nVertAlign = -1;
    CString m_strFaceName;
    BOOL m_bMultiline = FALSE;
    COLORREF m_crColor = 0;
    BOOL m_bVertical = FALSE;
    int m_nHeight = 0;
    float m_fPointSize = 0.0f;
    int m_nWeight = 400;
    BOOL m_bItalic = FALSE;
    BOOL m_bUnderline = FALSE;
    BOOL m_bStrikeout = FALSE;

    int m_nInitHorzAlign = -1;
    int m_nInitVertAlign = -1;
    CString m_strInitFaceName;
    BOOL m_bInitMultiline = FALSE;
    COLORREF m_crInitColor = 0;
    BOOL m_bInitVertical = FALSE;
    int m_nInitHeight = 0;
    float m_fInitPointSize = 0.0f;
    int m_nInitWeight = 400;
    BOOL m_bInitItalic = FALSE;
    BOOL m_bInitUnderline = FALSE;
    BOOL m_bInitStrikeout = FALSE;

    BOOL m_bChanged = FALSE;

    CFOFontComboBox& GetFaceCombo() { return m_comboFace; }
    CComboBox& GetSizeCombo() { return m_comboSize; }
    CFOFontSampleWnd& GetSample() { return m_wndSample; }
    FOPDropDownColorPickerButton& GetColorButton() { return m_btnColor; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnDestroy() override;
    void SizeToSample(double dPointSize);
    void SampleChanged();

    // The default face shown for a text without one of its own (empty otherwise).
    CString m_strShownDefaultFace;
    CFOFontComboBox m_comboFace;
    CComboBox m_comboSize;
    CFOFontSampleWnd m_wndSample;
    FOPDropDownColorPickerButton m_btnColor;
};
