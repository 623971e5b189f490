#pragma once
// How the fields of a new data table line up with the fields the template uses (Exchange
// Field), and another table when the template's is missing from a database (Select Table).
#include "coll.h"
#include "controls.h"
#include "controls/centereddialog.h"
#include "controls/iconlistbox.h"
#include "grid.h"

class CExchangeFieldDlg;

// Index, template field and exchange field of each row; the cells come from the dialog.
class CExchangeFieldGrid : public CGridCtrl {
public:
    static constexpr int kIndexColumnID = 100, kTemplateColumnID = 101, kExchangeColumnID = 102;
    // A field that the drop-down never offers.
    static constexpr const char16_t* kHiddenField = u"IdentifyIndex";
    static constexpr COLORREF kExtraRowColor = RGB(255, 228, 196), kMissingRowColor = RGB(255, 250, 205),
                              kAlternateRowColor = RGB(235, 243, 253);

    static void FillRows(CExchangeFieldGrid& grid, CExchangeFieldDlg& dlg);
    // The cell of a column by its id (100-102) as the grid shows it.
    static void GetCell(const CExchangeFieldDlg& dlg, GV_DISPINFO& info);
};

class CExchangeFieldDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CExchangeFieldDlg)
public:
    enum { IDD = 66 };
    static constexpr UINT kFrameID = 1005, kGridID = 1006;

    explicit CExchangeFieldDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The template-field column: for each table field its name when the template uses it,
    // else empty; then the template fields that the table lacks.
    void BuildFieldPairs();

    CStringArray m_arTableFields;
    CStringList m_lstTemplateFields;
    CStringArray m_arTemplateColumn;
    CExchangeFieldGrid& GetGrid() { return m_grid; }

private:
    CExchangeFieldGrid m_grid;
};

class CSelectTableDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CSelectTableDlg)
public:
    enum { IDD = 59 };
    static constexpr UINT kListID = 1001, kNameID = 1002;

    explicit CSelectTableDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The selected candidate becomes the name; an empty name ends as Cancel.
    void OnOK() override;
    CIconListBox& GetList() { return m_list; }

    CString m_strTableName;
    CStringArray m_arCandidates;

private:
    CIconListBox m_list;
};
