#pragma once
// The "Line Properties" dialog and its live sample: colour, style and width of the line and the
// type and size of both arrows. The dialog holds values only; the caller applies what changed.
#include "controls/centereddialog.h"
#include "lines/folineshape.h"
#include "pickers/focolorpicker.h"
#include "pickers/folinepickers.h"
#include "spinctrl.h"

class CFOViewCore;
struct FOPropDialogRun;

// A white framed window that draws a horizontal line shape across its middle, 20 pixels in
// from either side.
class CFOLineSampleWnd : public CWnd {
public:
    CFOLineSampleWnd() = default;
    // Over the rectangle of the parent's client area; FALSE when the window cannot be made.
    BOOL Create(CWnd* pParent, const CRect& rect, UINT nID);
    virtual CFOLineBody& GetShape() { return m_shape; }
    // Brings the shape's drawing objects up to date and repaints without erasing.
    void Refresh();
    // How often the sample shape was changed since the window was made.
    int GetChangeCount() const { return m_nChanges; }

protected:
    void OnPaint() override;
    void PlaceShape(const CRect& rect);

    CFOLineShape m_shape;
    BOOL m_bFirstPaint = TRUE;
    int m_nChanges = 0;
};

// The width of a line sample: the line width as a point size scaled for the canvas when there
// is one, truncated.
int FOPreviewLineWidth(CFOViewCore* pView, int nWidth);
// The shared destroy handling of the property dialogs with samples: drawing objects that
// nothing holds any more are released.
void FOReleaseSampleObjects();
// The whole number at the start of a text, as the C runtime's _wtoi reads it; 0 without one.
int FOLeadingInt(const CString& strText);

class CFOLinePropDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28073,
        kColorID = 28320,
        kStyleID = 28288,
        kWidthID = 28279,
        kStartArrowID = 28292,
        kEndArrowID = 28290,
        kStartWidthSpinID = 28294,
        kStartWidthID = 28314,
        kEndWidthSpinID = 28296,
        kEndWidthID = 28295,
        kStartLengthSpinID = 28306,
        kStartLengthID = 28305,
        kEndLengthSpinID = 28308,
        kEndLengthID = 28307,
        kSampleID = 28220,
    };

    explicit CFOLinePropDlg(CWnd* pParent = nullptr);

    // Values in, values out: the runner of the line dialog kind.
    static int RunFromValues(FOPropDialogRun& run);

    CFOViewCore* m_pView = nullptr;
    int m_nStartArrowWidth = 8;
    int m_nEndArrowWidth = 8;
    int m_nStartArrowLength = 16;
    int m_nEndArrowLength = 16;
    BOOL m_bNoFill = FALSE;
    COLORREF m_crLine = 0;
    int m_nLineStyle = 0;
    int m_nLineWidth = 1;
    int m_nStartArrow = 1;
    int m_nEndArrow = 1;
    BOOL m_bArrowsAllowed = TRUE;

    int m_nInitStartArrowWidth = 8;
    int m_nInitEndArrowWidth = 8;
    int m_nInitStartArrowLength = 16;
    int m_nInitEndArrowLength = 16;
    BOOL m_bInitNoFill = FALSE;
    COLORREF m_crInitLine = 0;
    int m_nInitLineStyle = 0;
    int m_nInitLineWidth = 1;
    int m_nInitStartArrow = 1;
    int m_nInitEndArrow = 1;

    BOOL m_bModified = FALSE;

    CFOLineSampleWnd& GetSample() { return m_wndSample; }
    FOPDropDownColorPickerButton& GetColorButton() { return m_btnColor; }
    FOPDropDownLineTypeButton& GetStyleButton() { return m_btnStyle; }
    FOPDropDownLineWidthButton& GetWidthButton() { return m_btnWidth; }
    FOPDropDownArrowButton& GetStartArrowButton() { return m_btnStartArrow; }
    FOPDropDownArrowButton& GetEndArrowButton() { return m_btnEndArrow; }
    CSpinButtonCtrl& GetStartWidthSpin() { return m_spinStartWidth; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnDestroy() override;
    void OnArrowSizeChanged(UINT nID);
    void OnPickerChanged(UINT nID);

    FOPDropDownColorPickerButton m_btnColor;
    FOPDropDownLineTypeButton m_btnStyle;
    FOPDropDownLineWidthButton m_btnWidth;
    FOPDropDownArrowButton m_btnStartArrow;
    FOPDropDownArrowButton m_btnEndArrow;
    CSpinButtonCtrl m_spinStartWidth;
    CSpinButtonCtrl m_spinEndWidth;
    CSpinButtonCtrl m_spinStartLength;
    CSpinButtonCtrl m_spinEndLength;
    CFOLineSampleWnd m_wndSample;
    BOOL m_bReady = FALSE;
};
