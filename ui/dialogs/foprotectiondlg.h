#pragma once
// The "Protection Options" dialog (what the user may not do with a shape, its aspect ratio,
// centred text expansion and visibility) and the "Grid Shape Options" dialog.
#include "controls/centereddialog.h"

class CFOProtectionDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 28421, kAllID = 28418, kNoneID = 28420, kNoteID = 28422 };
    // The fields in exchange order: copy, delete, move, print, resize, rotate, select, aspect
    // ratio, tab order, expand from centre, x and y position, width, height, text editing,
    // visible.
    enum Field {
        kCopy, kDelete, kMove, kPrint, kResize, kRotate, kSelect, kAspectRatio, kTabOrder,
        kExpandCenter, kXPos, kYPos, kWidth, kHeight, kTextEditing, kVisible, kFieldCount
    };
    static const UINT kCheckIDs[kFieldCount];

    explicit CFOProtectionDlg(CWnd* pParent = nullptr);

    int m_fields[kFieldCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    int m_initial[kFieldCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    BOOL m_bModified = FALSE;

    // The initial copies take the fields.
    void KeepInitial();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnAll();
    void OnNone();
};

class CFOGridOptionsDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 28428, kColumnHeaderID = 29013, kRowHeaderID = 29014, kGridLineID = 29012 };

    explicit CFOGridOptionsDlg(CWnd* pParent = nullptr);

    int m_bColumnHeader = 0;
    int m_bRowHeader = 0;
    int m_bGridLine = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
