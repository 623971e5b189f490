#pragma once
// The insert-table dialog: the columns (1 to 20) and rows (1 to 40) of a new table, whether its
// first row and first column are headers, and whether it shows grid lines.
#include "controls/centereddialog.h"
#include "spinctrl.h"

class CFOInsertTableDialog : public CCenteredDialog {
public:
    enum { IDD = 28427 };
    static constexpr UINT kColumnsEditID = 29008;
    static constexpr UINT kColumnsSpinID = 29009;
    static constexpr UINT kRowsEditID = 29010;
    static constexpr UINT kRowsSpinID = 29011;
    static constexpr UINT kGridLineID = 29012;
    static constexpr UINT kColumnHeaderID = 29013;
    static constexpr UINT kRowHeaderID = 29014;
    static constexpr int kMaxColumns = 20;
    static constexpr int kMaxRows = 40;

    explicit CFOInsertTableDialog(CWnd* pParent = nullptr);

    // The spins, the two counts within their ranges, the three check boxes.
    void DoDataExchange(CDataExchange* pDX) override;
    // The edits get the shared dialog font; the spins count in base 10 over their ranges.
    BOOL OnInitDialog() override;

    CSpinButtonCtrl m_spinRows;
    CSpinButtonCtrl m_spinColumns;
    int m_nColumns = 3;
    int m_nRows = 5;
    BOOL m_bColumnHeader = FALSE;
    BOOL m_bRowHeader = FALSE;
    BOOL m_bGridLine = TRUE;
};

// Makes the dialog the canvas's answer when its table tool asks for a layout.
void FOInstallInsertTableDialog();
