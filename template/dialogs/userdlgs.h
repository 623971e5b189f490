#pragma once
// The windows of the user information and the preset data, over their editing logic, and the
// logo browse through the picture open dialog.
#include "commdlg.h"
#include "controls.h"
#include "controls/centereddialog.h"
#include "controls/gdiplusfiledialog.h"
#include "controls/iconlistbox.h"
#include "grid.h"
#include "user/presetdata.h"
#include "user/userinformation.h"

class CUserInfoDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CUserInfoDlg)
public:
    enum { IDD = CUserInfoForm::IDD };
    static constexpr UINT kBrowseID = CUserInfoForm::IDC_BROWSE_LOGO;

    explicit CUserInfoDlg(CWnd* pParent = nullptr, UserInformation& record = TheUserInformation());
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The record takes the edits and its file is written.
    void OnOK() override;
    void OnBrowseLogo();
    CUserInfoForm& GetForm() { return m_form; }

private:
    void ReadEdits();
    void ShowEdits();
    CUserInfoForm m_form;
};

// One preset table in a grid: a column of width 80 per field, a row per record; edits go to
// the table (an edit that leaves the cell empty is not stored).
class CPresetGridCtrl : public CGridCtrl {
public:
    CPresetGridCtrl();
    // The logic that holds the table; the grid shows it.
    void Attach(CPresetGridModel* pModel);
    void SetTable(CZelInitData* pTable);
    // Columns and rows again from the table.
    void ShowModel();
    // The cursor cell into the logic.
    void TakeCurrentCell();

private:
    CPresetGridModel* m_pModel = nullptr;
    CPresetGridModel m_own;  // until the dialog attaches its own
};

class CPresetDataDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CPresetDataDlg)
public:
    enum { IDD = CPresetDataForm::IDD };
    static constexpr UINT kFrameID = 3856, kGridID = 3857;
    static constexpr UINT kItemIconID = 3464;

    explicit CPresetDataDlg(CZelPresetDataMgr& manager = ThePresetDataMgr(), CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Asks to save changed tables; stays open on Cancel.
    void OnOK() override;
    void OnCancel() override;

    CPresetDataForm& GetForm() { return m_form; }
    CIconListBox& GetList() { return m_list; }
    CPresetGridCtrl& GetGrid() { return m_grid; }

private:
    // The list and the grid again from the logic.
    void ShowForm();
    CPresetDataForm m_form;
    CIconListBox m_list;
    CPresetGridCtrl m_grid;
};
