#pragma once
// The "Extension Line" dialog (the dot and dash pattern and width of the wide line) and the
// "Table Cell Border" dialog (style and width of the four cell borders), each with a sample.
#include "dialogs/folinepropdlg.h"
#include "lines/foextlineshape.h"

class CPen;

// The line sample drawing a wide line shape.
class CFOExtLineSampleWnd : public CFOLineSampleWnd {
public:
    CFOLineBody& GetShape() override { return m_extShape; }
    CFOPExtLineShape& GetExtShape() { return m_extShape; }

protected:
    CFOPExtLineShape m_extShape;
};

class CFOExtensionLineDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 29268,
        kDashLengthSpinID = 28296,
        kDashCountSpinID = 28308,
        kDotLengthSpinID = 28294,
        kDotCountSpinID = 28306,
        kSpacingSpinID = 29267,
        kWidthID = 28279,
        kDotCountID = 29262,
        kDashCountID = 29263,
        kDotLengthID = 29264,
        kDashLengthID = 29265,
        kSpacingID = 29266,
        kSampleID = 28220,
    };

    explicit CFOExtensionLineDlg(CWnd* pParent = nullptr);

    // Values in, values out: the runner of the extension line dialog kind.
    static int RunFromValues(FOPropDialogRun& run);

    int m_nDashCount = 0;
    int m_nDashLength = 0;
    int m_nSpacing = 0;
    int m_nDotLength = 0;
    int m_nDotCount = 0;
    CFOViewCore* m_pView = nullptr;
    int m_nLineWidth = 1;

    int m_nInitLineWidth = 1;
    int m_nInitDashCount = 0;
    int m_nInitDashLength = 0;
    int m_nInitSpacing = 0;
    int m_nInitDotLength = 0;
    int m_nInitDotCount = 0;
    BOOL m_bModified = FALSE;

    CFOExtLineSampleWnd& GetSample() { return m_wndSample; }
    FOPDropDownLineWidthButton& GetWidthButton() { return m_btnWidth; }
    CSpinButtonCtrl& GetSpin(UINT nSpinID);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnDestroy() override;

    CSpinButtonCtrl m_spinDashLength;
    CSpinButtonCtrl m_spinDashCount;
    CSpinButtonCtrl m_spinDotLength;
    CSpinButtonCtrl m_spinDotCount;
    CSpinButtonCtrl m_spinSpacing;
    FOPDropDownLineWidthButton m_btnWidth;
    CFOExtLineSampleWnd m_wndSample;
    BOOL m_bReady = FALSE;
};

class CFOCellBorderDlg;

// A white framed window with a rectangle whose four sides use the parent dialog's pens.
class CFOBorderSampleWnd : public CWnd {
public:
    BOOL Create(CWnd* pParent, const CRect& rect, UINT nID);
    // The pen of a border side (black): dashes by style 1-4, PS_NULL for width 0, width -1 as 1.
    static BOOL MakeBorderPen(CPen& pen, int nStyle, int nWidth);

protected:
    void OnPaint() override;
    int m_nUnused = 1;
};

class CFOCellBorderDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 29310,
        kLeftStyleID = 29333,
        kLeftWidthID = 29332,
        kTopStyleID = 29335,
        kTopWidthID = 29334,
        kRightStyleID = 29337,
        kRightWidthID = 29336,
        kBottomStyleID = 29339,
        kBottomWidthID = 29338,
        kSampleID = 28220,
    };
    // Sides in the order of the members: left, top, right, bottom.
    enum : int { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

    explicit CFOCellBorderDlg(CWnd* pParent = nullptr);

    // Values in, values out: the runner of the cell border dialog kind.
    static int RunFromValues(FOPropDialogRun& run);

    int m_nStyle[4] = {0, 0, 0, 0};
    int m_nWidth[4] = {1, 1, 1, 1};
    int m_nInitStyle[4] = {0, 0, 0, 0};
    int m_nInitWidth[4] = {1, 1, 1, 1};
    BOOL m_bModified = FALSE;

    CFOBorderSampleWnd& GetSample() { return m_wndSample; }
    FOPDropDownLineTypeButton& GetStyleButton(int nSide) { return m_btnStyle[nSide]; }
    FOPDropDownLineWidthButton& GetWidthButton(int nSide) { return m_btnWidth[nSide]; }
    // How often the sample was repainted for a changed value.
    int GetSampleRefreshCount() const { return m_nRefreshes; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    FOPDropDownLineTypeButton m_btnStyle[4];
    FOPDropDownLineWidthButton m_btnWidth[4];
    CFOBorderSampleWnd m_wndSample;
    BOOL m_bReady = FALSE;
    int m_nRefreshes = 0;
};
