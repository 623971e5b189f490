#pragma once
// The "Grid" dialog: the page grid's visibility, spacing in the page's unit, type and colour,
// snapping and glue, and the page background colour.
#include "controls/centereddialog.h"
#include "pickers/focolorpicker.h"

class CFODataModel;
struct FOPropDialogRun;

class CFOGridDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28043,
        kHorzID = 28228,
        kVertID = 28231,
        kVisibleID = 28227,
        kSnapID = 29005,
        kGlueHandlesID = 29006,
        kGlueSpotsID = 29195,
        kGlueHelpLinesID = 29194,
        kGlueIntersectID = 29196,
        kTypeID = 28584,
        kGridColorID = 28226,
        kBackColorID = 28310,
        kHorzUnitID = 29208,
        kVertUnitID = 29209,
    };

    explicit CFOGridDlg(CFODataModel* pModel, CWnd* pParent = nullptr);

    // Values in, values out: the runner of the grid dialog kind (changed: any value differs).
    static int RunFromValues(FOPropDialogRun& run);

    double m_dHorzSpacing = 0.0;
    double m_dVertSpacing = 0.0;
    BOOL m_bGridVisible = FALSE;
    BOOL m_bSnapToGrid = TRUE;
    BOOL m_bGlueHandles = TRUE;
    BOOL m_bGlueSpots = FALSE;
    BOOL m_bGlueHelpLines = FALSE;
    BOOL m_bGlueIntersect = FALSE;
    int m_nGridType = 0;
    COLORREF m_crGrid = 0;
    COLORREF m_crBack = 0;
    CFODataModel* m_pModel = nullptr;

    FOPDropDownColorPickerButton& GetGridColorButton() { return m_btnGridColor; }
    FOPDropDownColorPickerButton& GetBackColorButton() { return m_btnBackColor; }
    CComboBox& GetTypeCombo() { return m_comboType; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    FOPDropDownColorPickerButton m_btnGridColor;
    FOPDropDownColorPickerButton m_btnBackColor;
    CComboBox m_comboType;
};
