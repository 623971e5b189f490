// The variable-data dialogs, the script editor, the data grids with the record preview and the
// user and preset data windows, driven through their dialog objects; the screenshots of the
// dialogs on a real X server.
#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"
#include "datagrids.h"
#include "exchangefielddlg.h"
#include "express/pxexpressbase.h"
#include "insertvardatadlg.h"
#include "manager/extabmodelmanager.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "reprintrecordsdlg.h"
#include "scripteditordlg.h"
#include "stringdlgs.h"
#include "uiscript.h"
#include "userdlgs.h"
#include "programfolders.h"
#include "shellopen.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTableView>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Test comparisons go through UTF-8 std::string, so a failed EXPECT_EQ prints readable text.
std::string VdU8(const CString& s) { return s.ToUtf8(); }

// Binary mode keeps each "\r\n" as it is on disk, which the report tests compare byte for byte. A
// file that cannot be opened gives an empty string and no error, so a missing report shows up as a
// text mismatch.
std::string VdRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The control must exist and be a CButton, because neither the lookup nor the cast is checked.
// Where the click opens another dialog, a file chooser or a message box, its script or answer has
// to be queued on m_script before this call.
void VdClick(CDialog& d, UINT nID) { static_cast<CButton*>(d.GetDlgItem(static_cast<int>(nID)))->Click(); }

// A template whose main source is a CSV file of n records: Name "R<i>", Code "<prefix><i>".
class VdpDialogs : public ::testing::Test {
protected:
    // Gives the test a folder of its own and points the user data folder into it, so files written
    // by one test do not reach another.
    void SetUp() override
    {
        std::string dir = (std::filesystem::temp_directory_path() / "qv_vdpdlg_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of a
        // std::string. m_dir is set only after this succeeded.
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        m_dir = dir;
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
    }
    // The error_code overload of remove_all does not throw, so a folder that cannot be removed
    // does not fail a test that has passed. m_template is a fixture member and is destroyed later
    // than this, so a source can still be open here.
    void TearDown() override
    {
        VDPSetUserDataFolder(CString());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // Connects m_template to a new CSV file with one row per code. Rows are named from zero while
    // reprint positions count from one: with codes {"q1", "xABy"}, "xABy" belongs to the row R1
    // and has position 2. The ASSERT lines leave only this helper on failure; the calling test
    // goes on.
    void Open(const char* pszName, const std::vector<std::string>& codes)
    {
        const std::string path = m_dir + "/" + pszName + ".csv";
        std::ofstream out(path, std::ios::binary);
        out << "Name,Code\n";
        for (size_t i = 0; i < codes.size(); ++i)
            out << "R" << i << "," << codes[i] << "\n";
        // Closing flushes the rows to disk. Connecting before this could read a file that is cut
        // short.
        out.close();
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1)
            << VdU8(m_template.GetSourceManager().GetLastError());
        ASSERT_TRUE(m_template.IsMainSourceOpen());
    }
    // Codes run from C0 to C<n-1>, so OpenCount("find", 3) writes C0, C1 and C2.
    void OpenCount(const char* pszName, int nRecords)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < nRecords; ++i)
            codes.push_back("C" + std::to_string(i));
        Open(pszName, codes);
    }
    // Replaces a file of that name and returns its full path. The unnamed stream is destroyed at
    // the end of its statement, so the text is on disk before the path is returned.
    std::string WriteFile(const char* pszName, const std::string& text) const
    {
        const std::string path = m_dir + "/" + pszName;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Has no slash at its end; each user adds one.
    std::string m_dir;
    CExtTabModelManager m_template;
    // Collects the texts m_script passes to its callback. Tests that run dialogs end by expecting
    // it to be empty.
    std::vector<CString> m_unexpected;
    // The callback writes to m_unexpected through this, so the vector is declared first: it is
    // constructed before the script and destroyed after it.
    CUiScript m_script{[this](const CString& s) { m_unexpected.push_back(s); }};
};

// ---- Insert Variable Data

TEST_F(VdpDialogs, InsertGlobalVariablesListsTheOfferedEntriesWithDescriptions)
{
    // The usual shape of these tests: RunDialog only registers the body, and the body runs once
    // the DoModal further down has opened the dialog. The captured locals must therefore live
    // until DoModal returns, and the registration has to come before it.
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CInsertVarDataDlg&>(d);
        CIconListBox& list = dlg.GetList();
        EXPECT_EQ(list.GetCount(), 17);
        EXPECT_EQ(VdU8(list.GetItemText(0)), "SYS.PagesPerRecord");
        // An item's value is separate from its place in the list: the first entry carries 6.
        EXPECT_EQ(list.GetItemValue(0), 6u);
        EXPECT_EQ(VdU8(dlg.GetWindowText()), "Insert Global Variable");
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CInsertVarDataDlg::kCaptionID)),
                  "Please select a Global Variable from below:");
        EXPECT_FALSE(dlg.GetDlgItem(CInsertVarDataDlg::kPreviewID)->IsWindowVisible());
        // Nothing selected: the first item's description, and OK ends as Cancel.
        EXPECT_EQ(VdU8(dlg.MakePreviewText(0)),
                  "SYS.PagesPerRecord\r\r\t-- The number of pages that will be built for a record.");
        // The edit control may present the lone CR characters in its own way, so the shown text is
        // checked in two parts and not as a whole. rfind with position 0 can match only at the
        // very start, which makes it a prefix test.
        const std::string strShown = VdU8(dlg.GetDlgItemText(CInsertVarDataDlg::kDescriptionID));
        EXPECT_EQ(strShown.rfind("SYS.PagesPerRecord", 0), 0u);
        EXPECT_NE(strShown.find("\t-- The number of pages"), std::string::npos);
        VdClick(d, IDOK);
    });
    CInsertVarDataDlg dlg(CInsertVarDataDlg::kindGlobalVariable, &m_template);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    m_script.RunDialog([&](CDialog& d) {
        auto& dlg2 = static_cast<CInsertVarDataDlg&>(d);
        // Selects without calling OnSelChangeList, so the name read back from m_strName after
        // DoModal depends on OK taking the current selection.
        dlg2.GetList().SetCurSel(2);
        VdClick(d, IDOK);
    });
    CInsertVarDataDlg chosen(CInsertVarDataDlg::kindGlobalVariable, &m_template);
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(VdU8(chosen.m_strName), "SYS.GlobalPageCount");
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, InsertKindsNameTheirListAndShowAPreviewOrADescription)
{
    OpenCount("kinds", 2);
    // The expression is handed to the manager as a raw pointer and is not deleted by the test.
    auto* pGreeting = new CPXExpressBase;
    pGreeting->SetName(u"Greeting");
    pGreeting->GetValueFormat().m_strPrefix = u"Hi ";
    m_template.GetExpressManager().SetExpression(u"Greeting", pGreeting);
    // Built from the same GetVariableValue calls a preview of 25 rows needs. The source has two
    // records, so rows 2 to 24 ask for values past its end, and the preview has to show those too.
    std::string strGreetings;
    for (int r = 0; r < 25; ++r)
        strGreetings += VdU8(m_template.GetVariableValue(r, CString(u"Greeting"))) + "\r\n";
    // One row per kind of list. bPreview chooses which of two panes must be visible: the preview
    // when true, the description when false. A null pszFirst stands for a list with no items.
    struct Case {
        int nKind;
        const char* pszTitle;
        bool bPreview;
        int nItems;
        const char* pszFirst;
        std::string strShown;  // the first item's preview or description
    };
    // The data field row shows the padding of a short source: the two records give "R0" and "R1",
    // and blank lines follow. The function row holds its description with the lone CR characters
    // that MakePreviewText returns.
    const Case cases[] = {
        {CInsertVarDataDlg::kindDataField, "Data Fields", true, 2, "Name",
         "R0\r\nR1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
        {CInsertVarDataDlg::kindUserVariable, "User Variable", true, 1, "Greeting", strGreetings},
        {CInsertVarDataDlg::kindShareName, "Share Name", false, 0, nullptr, ""},
        {CInsertVarDataDlg::kindGlobalFunction, "Global Function", false, 8, "FILE_EXISTS([Image])",
         "FILE_EXISTS([Image])\r\r\t-- Returns True if the file <Filename> exists on disk."},
    };
    for (const Case& c : cases) {
        // Stays in scope until DoModal has returned, so failures inside the dialog script are
        // labelled with the kind being tried.
        SCOPED_TRACE(c.pszTitle);
        m_script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CInsertVarDataDlg&>(d);
            EXPECT_EQ(VdU8(dlg.GetWindowText()), std::string("Insert ") + c.pszTitle);
            EXPECT_EQ(VdU8(dlg.GetDlgItemText(CInsertVarDataDlg::kCaptionID)),
                      std::string("Please select a ") + c.pszTitle + " from below:");
            EXPECT_EQ(dlg.GetDlgItem(CInsertVarDataDlg::kPreviewID)->IsWindowVisible() != 0, c.bPreview);
            EXPECT_EQ(dlg.GetDlgItem(CInsertVarDataDlg::kPreviewCaptionID)->IsWindowVisible() != 0, c.bPreview);
            EXPECT_EQ(dlg.GetDlgItem(CInsertVarDataDlg::kDescriptionID)->IsWindowVisible() != 0, !c.bPreview);
            CIconListBox& list = dlg.GetList();
            // Beside the preview the list keeps its place; above the description it takes the
            // description's width and ends 10 pixels above it.
            CRect rcList, rcDesc;
            list.GetWindowRect(&rcList);
            dlg.GetDlgItem(CInsertVarDataDlg::kDescriptionID)->GetWindowRect(&rcDesc);
            // One comparison covers both layouts. Without a preview both edges must match: for a
            // description whose top is at 200, the list ends at 190. With a preview at least one
            // of them must differ.
            EXPECT_EQ(rcList.right == rcDesc.right && rcList.bottom == rcDesc.top - 10, !c.bPreview)
                << rcList.right << " " << rcList.bottom << " / " << rcDesc.right << " " << rcDesc.top;
            EXPECT_EQ(rcList.left, rcDesc.left);
            EXPECT_EQ(list.GetCount(), c.nItems);
            // The guard matters for Share Name, whose pszFirst is null: comparing a std::string
            // with a null pointer is undefined behaviour.
            if (c.pszFirst && list.GetCount() > 0)
                EXPECT_EQ(VdU8(list.GetItemText(0)), c.pszFirst);
            // The edit shows a lone CR as a line break of its own: compare the text it was given.
            EXPECT_EQ(VdU8(c.bPreview ? dlg.GetDlgItemText(CInsertVarDataDlg::kPreviewID) : dlg.MakePreviewText(0)),
                      c.strShown);
            // For functions the last item's value equals its index, 7 of 0 to 7, unlike the global
            // variables, where item 0 has the value 6.
            if (c.nKind == CInsertVarDataDlg::kindGlobalFunction && list.GetCount() == 8)
                EXPECT_EQ(list.GetItemValue(7), 7u);
            // Ends the modal loop so that the next kind can open. The result is of no interest
            // here, and DoModal's return value is dropped.
            d.EndDialog(IDCANCEL);
        });
        CInsertVarDataDlg dlg(c.nKind, &m_template);
        dlg.DoModal();
    }
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, InsertFindSearchesForwardWithoutWrapAndKeepsThePreview)
{
    OpenCount("find", 3);
    // Queues what is to be typed into the Find dialog that the following OnFind opens, so it must
    // be called first each time. The inner lambda copies the pointer, because it runs after this
    // helper has returned.
    auto find = [&](const char16_t* pszText) {
        m_script.RunDialog([pszText](CDialog& f) {
            f.SetDlgItemText(CFindStringDlg::kTextID, pszText);
            VdClick(f, IDOK);
        });
    };
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CInsertVarDataDlg&>(d);
        CIconListBox& list = dlg.GetList();
        ASSERT_EQ(list.GetCount(), 17);
        // Taken before the searches. It must still be shown after the selection has moved to
        // SYS.PageCounter, as Find moves the selection without refreshing the description.
        const CString strPreview = dlg.GetDlgItemText(CInsertVarDataDlg::kDescriptionID);
        // From nothing selected: the first item holding the text; letter case counts.
        find(u"Page");
        dlg.OnFind();
        EXPECT_EQ(list.GetCurSel(), 0);
        // Only the letter case keeps this from matching SYS.PageCounter, so the selection has to
        // stay on item 0.
        find(u"pagecounter");
        dlg.OnFind();
        EXPECT_EQ(list.GetCurSel(), 0);
        // The search goes on from item 0, SYS.PagesPerRecord, which does not hold this text, and
        // reaches SYS.PageCounter, the item after it.
        find(u"PageCounter");
        dlg.OnFind();
        EXPECT_EQ(VdU8(list.GetItemText(list.GetCurSel())), "SYS.PageCounter");
        EXPECT_EQ(dlg.GetDlgItemText(CInsertVarDataDlg::kDescriptionID), strPreview);
        // From the last item nothing is found and the selection stays.
        list.SetCurSel(16);
        // Earlier entries hold "SYS", the first one among them, so a search that wrapped round
        // would leave item 16.
        find(u"SYS");
        dlg.OnFind();
        EXPECT_EQ(list.GetCurSel(), 16);
        d.EndDialog(IDCANCEL);
    });
    CInsertVarDataDlg dlg(CInsertVarDataDlg::kindGlobalVariable, &m_template);
    dlg.DoModal();
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, InsertDataFieldPreviewsTheFirst25RecordsOfTheSource)
{
    // Thirty records exceed the preview's limit of 25, so the expected text must stop at C24 and
    // leave out C25 to C29.
    OpenCount("preview", 30);
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CInsertVarDataDlg&>(d);
        ASSERT_EQ(dlg.GetList().GetCount(), 2);
        // Item 1 is Code, the second name of the CSV header. Setting the selection in code is
        // followed by an explicit OnSelChangeList, which brings the preview and m_strName up to
        // date.
        dlg.GetList().SetCurSel(1);
        dlg.OnSelChangeList();
        std::string expected;
        for (int i = 0; i < 25; ++i)
            expected += "C" + std::to_string(i) + "\r\n";
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CInsertVarDataDlg::kPreviewID)), expected);
        // The name is already there on the selection change, before OK is clicked.
        EXPECT_EQ(VdU8(dlg.m_strName), "Code");
        EXPECT_FALSE(dlg.GetDlgItem(CInsertVarDataDlg::kDescriptionID)->IsWindowVisible());
        d.EndDialog(IDCANCEL);
    });
    CInsertVarDataDlg dlg(CInsertVarDataDlg::kindDataField, &m_template);
    dlg.DoModal();
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- Exchange Field, Select Table

TEST_F(VdpDialogs, ExchangeFieldLinesUpTheFieldsAndOffersTheTemplateFields)
{
    // The rows come from pairing the table fields A, B, C with the template fields B,
    // IdentifyIndex, D. Each table field gets a row in table order, with the template field of the
    // same name beside it if there is one: B pairs, A and C stand alone. Template fields without a
    // partner follow in their own order with an empty table side.
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CExchangeFieldDlg&>(d);
        CExchangeFieldGrid& grid = dlg.GetGrid();
        ASSERT_EQ(grid.GetRowCount(), 5);
        ASSERT_EQ(grid.GetColumnCount(), 3);
        EXPECT_EQ(VdU8(grid.GetItemText(0, 0)), "1");
        const std::pair<const char*, const char*> rows[] = {
            {"", "A"}, {"B", "B"}, {"", "C"}, {"IdentifyIndex", ""}, {"D", ""}};
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(VdU8(grid.GetItemText(r, 1)), rows[r].first) << r;
            EXPECT_EQ(VdU8(grid.GetItemText(r, 2)), rows[r].second) << r;
        }
        // IdentifyIndex has a row of its own in the grid but is left out of the names offered, so
        // three template fields give two options. Column 1 offers no list at all, and column 0 is
        // the row number and cannot be edited.
        std::vector<CString> options;
        ASSERT_TRUE(grid.GetCellOptions(0, 2, options));
        ASSERT_EQ(options.size(), 2u);
        EXPECT_EQ(VdU8(options[0]), "B");
        EXPECT_EQ(VdU8(options[1]), "D");
        EXPECT_FALSE(grid.GetCellOptions(0, 1, options));
        EXPECT_FALSE(grid.IsCellEditable(0, 0));
        VdClick(d, IDOK);
    });
    CExchangeFieldDlg dlg;
    for (const char16_t* f : {u"A", u"B", u"C"})
        dlg.m_arTableFields.Add(f);
    for (const char16_t* f : {u"B", u"IdentifyIndex", u"D"})
        dlg.m_lstTemplateFields.AddTail(f);
    // Has to run after both field lists are filled and before DoModal, because the grid shows the
    // pairs it builds.
    dlg.BuildFieldPairs();
    EXPECT_EQ(dlg.DoModal(), IDOK);

    CExchangeFieldDlg plain;
    for (const char16_t* f : {u"A", u"B", u"C"})
        plain.m_arTableFields.Add(f);
    for (const char16_t* f : {u"B", u"D"})
        plain.m_lstTemplateFields.AddTail(f);
    plain.BuildFieldPairs();
    // Three table fields and the one unmatched template field D make four entries. An empty string
    // marks a table field without a template partner: A and C at indexes 0 and 2.
    ASSERT_EQ(plain.m_arTemplateColumn.GetSize(), 4);
    const char* column[] = {"", "B", "", "D"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(VdU8(plain.m_arTemplateColumn[i]), column[i]);
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, SelectTableTakesTheSelectedCandidateAndNothingEndsAsCancel)
{
    // nSelect takes -2 for leaving the dialog's own selection alone, while -1 is a real argument
    // that clears the selection. Any other number is the index of the candidate to select.
    struct Case {
        std::vector<const char16_t*> candidates;
        const char16_t* pszName;
        int nSelect;  // -2 keeps the first selected
        bool bDoubleClick;  // the list item double-clicked in place of OK
        int nResult;
        const char* pszResult;
    };
    // The rows show which name wins. Without candidates the caller's name is returned, and an
    // empty one turns OK into Cancel. With candidates the first is selected on opening, so
    // "Orders" gives way to "Sales". Clearing the selection with an empty name again ends as
    // Cancel.
    const Case cases[] = {
        {{}, u"", -2, false, IDCANCEL, ""},
        {{}, u"Orders", -2, false, IDOK, "Orders"},
        {{u"Sales", u"Stock"}, u"Orders", -2, false, IDOK, "Sales"},
        {{u"Sales", u"Stock"}, u"Orders", 1, false, IDOK, "Stock"},
        {{u"Sales"}, u"", -1, false, IDCANCEL, ""},
        {{u"Sales", u"Stock"}, u"Orders", 1, true, IDOK, "Stock"},
    };
    for (const Case& c : cases) {
        m_script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CSelectTableDlg&>(d);
            EXPECT_EQ(VdU8(dlg.GetDlgItemText(CSelectTableDlg::kNameID)), VdU8(c.pszName));
            if (c.nSelect != -2)
                dlg.GetList().SetCurSel(c.nSelect);
            // The double-click is delivered as the list's own notification, with the control ID
            // and LBN_DBLCLK packed into the WPARAM. It has to close the dialog as OK does,
            // without a click on the button.
            if (c.bDoubleClick)
                d.SendMessage(WM_COMMAND, MAKEWPARAM(CSelectTableDlg::kListID, LBN_DBLCLK), 0);
            else
                VdClick(d, IDOK);
            // Without this, an OK that did not close the dialog would leave DoModal waiting for
            // ever. IDABORT is not an expected result of any case, so the comparison after DoModal
            // fails and the trace names the case.
            if (d.IsModal())
                d.EndDialog(IDABORT);  // still open: the answer below names it
        });
        CSelectTableDlg dlg;
        dlg.m_strTableName = c.pszName;
        for (const char16_t* p : c.candidates)
            dlg.m_arCandidates.Add(p);
        EXPECT_EQ(dlg.DoModal(), c.nResult) << VdU8(c.pszName);
        EXPECT_EQ(VdU8(dlg.m_strTableName), c.pszResult);
    }
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- Reprint Records

TEST_F(VdpDialogs, ReprintByPositionClampsAndListsEachPositionOnce)
{
    // Five records, so valid positions run from 1 to 5.
    OpenCount("positions", 5);
    // Read after 1, 5, 3 and 4 are listed, this adds a single line. " 2 " is trimmed and new; "0"
    // becomes 1, "99" becomes 5 and "abc" reads as 0 and so becomes 1, which are all listed; the
    // last 2 repeats the first.
    const std::string batch = WriteFile("positions.txt", " 2 \r\n0\r\n99\r\nabc\r\n2\r\n");
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CReprintRecordsDlg&>(d);
        // With five records 0 is raised to 1 and 9 is lowered to 5. The second 3 adds nothing, so
        // three lines stand after four clicks: 1, 5, 3.
        for (const char16_t* p : {u"0", u"9", u"3", u"3"}) {
            dlg.SetDlgItemText(CReprintRecordsDlg::kPositionID, p);
            VdClick(d, CReprintRecordsDlg::kAddByPositionID);
        }
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CReprintRecordsDlg::kPositionID)), "3");
        // The paper text of a checked box goes with one line, then the box is cleared.
        dlg.CheckDlgButton(CReprintRecordsDlg::kPaperCheckID, BST_CHECKED);
        dlg.SetDlgItemText(CReprintRecordsDlg::kPaperID, u"1-2");
        dlg.SetDlgItemText(CReprintRecordsDlg::kPositionID, u"4");
        VdClick(d, CReprintRecordsDlg::kAddByPositionID);
        EXPECT_EQ(dlg.IsDlgButtonChecked(CReprintRecordsDlg::kPaperCheckID), 0u);
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CReprintRecordsDlg::kPaperID)), "All");
        // The batch: trimmed, clamped, not a number reads as 0, repeats skipped.
        m_script.AnswerFileDialog(CString::FromUtf8(batch));
        VdClick(d, CReprintRecordsDlg::kBatchByPositionID);
        ASSERT_EQ(dlg.GetLineCount(), 5);
        EXPECT_EQ(VdU8(dlg.GetLineText(0)), "0001: Index[1]Paper[All]: Insert by Positon");
        EXPECT_EQ(VdU8(dlg.GetLineText(3)), "0004: Index[4]Paper[1-2]: Insert by Positon");
        EXPECT_EQ(VdU8(dlg.GetLineText(4)), "0005: Index[2]Paper[All]: Insert by Positon");
        // Delete takes the line and its paper text.
        dynamic_cast<CListBox*>(d.GetDlgItem(CReprintRecordsDlg::kListID))->SetCurSel(1);
        VdClick(d, CReprintRecordsDlg::kDeleteID);
        // A batch with the box checked gives its paper text to every line it adds and leaves
        // the box set; 3 is listed already.
        const std::string papers = WriteFile("papers.txt", "5\r\n3\r\n");
        dlg.CheckDlgButton(CReprintRecordsDlg::kPaperCheckID, BST_CHECKED);
        dlg.SetDlgItemText(CReprintRecordsDlg::kPaperID, u"2");
        m_script.AnswerFileDialog(CString::FromUtf8(papers));
        VdClick(d, CReprintRecordsDlg::kBatchByPositionID);
        // Four lines remained after the delete and only the 5 of the batch is new. Its number is
        // 0005 again, so the numbering follows the place in the list.
        ASSERT_EQ(dlg.GetLineCount(), 5);
        EXPECT_EQ(VdU8(dlg.GetLineText(4)), "0005: Index[5]Paper[2]: Insert by Positon");
        EXPECT_NE(dlg.IsDlgButtonChecked(CReprintRecordsDlg::kPaperCheckID), 0u);
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CReprintRecordsDlg::kPaperID)), "2");
        VdClick(d, IDOK);
    });
    CReprintRecordsDlg dlg(&m_template);
    // Set by hand to match the rows OpenCount wrote; it is the upper bound the positions are
    // clamped to.
    dlg.m_nRecordCount = 5;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(dlg.m_arChosenRecords.GetSize(), 5);
    // The chosen records are zero-based and keep the order of the list: positions 1, 3, 4, 2, 5
    // come out as 0, 2, 3, 1, 4.
    const int records[] = {0, 2, 3, 1, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dlg.m_arChosenRecords[i], records[i]) << i;
    // Runs parallel to m_arChosenRecords. Index 2 is position 4, added with "1-2", and index 4 is
    // position 5, added by the second batch with "2". A delete that took a line but not its paper
    // text would shift these.
    ASSERT_EQ(dlg.m_arPaperTexts.GetSize(), 5);
    EXPECT_EQ(VdU8(dlg.m_arPaperTexts[2]), "1-2");
    EXPECT_EQ(VdU8(dlg.m_arPaperTexts[4]), "2");
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, ReprintByContentMatchesSubstringsWithoutLetterCase)
{
    // By position: q1 is 1, xABy is 2, ab-2 is 3 and zz is 4. Only "ab" matches two of them.
    Open("content", {"q1", "xABy", "ab-2", "zz"});
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CReprintRecordsDlg&>(d);
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CReprintRecordsDlg::kFieldID)), "Name");
        // The dialog opens on the first field of the source, so Code has to be chosen before the
        // searches.
        d.SetDlgItemText(CReprintRecordsDlg::kFieldID, u"Code");
        // One match is taken at once.
        d.SetDlgItemText(CReprintRecordsDlg::kValueID, u"Zz");
        VdClick(d, CReprintRecordsDlg::kAddByContentID);
        ASSERT_EQ(dlg.GetLineCount(), 1);
        // The line shows the value as the record has it, "zz", and not the "Zz" that was typed.
        EXPECT_EQ(VdU8(dlg.GetLineText(0)), "0001: Index[4]Paper[All]: Field[Code]Value[zz]");
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CReprintRecordsDlg::kPositionID)), "4");
        // Several: the choice of the Select String dialog.
        m_script.RunDialog([](CDialog& pick) {
            dynamic_cast<CListBox*>(pick.GetDlgItem(CSelectStringDlg::kListID))->SetCurSel(0);
            VdClick(pick, IDOK);
        });
        d.SetDlgItemText(CReprintRecordsDlg::kValueID, u"ab");
        VdClick(d, CReprintRecordsDlg::kAddByContentID);
        ASSERT_EQ(dlg.GetLineCount(), 2);
        EXPECT_EQ(VdU8(dlg.GetLineText(1)), "0002: Index[2]Paper[All]: Field[Code]Value[xABy]");
        // The typed "ab" is replaced by the whole value of the chosen record.
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CReprintRecordsDlg::kValueID)), "xABy");
        // None: the message names the field and the value.
        m_script.AnswerMessageBox(IDOK);
        d.SetDlgItemText(CReprintRecordsDlg::kValueID, u"nothing");
        VdClick(d, CReprintRecordsDlg::kAddByContentID);
        EXPECT_EQ(dlg.GetLineCount(), 2);
        VdClick(d, IDOK);
    });
    CReprintRecordsDlg dlg(&m_template);
    dlg.m_nRecordCount = 4;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Exactly one message also proves that the two successful searches raised none.
    ASSERT_EQ(m_script.m_messages.size(), 1u);
    EXPECT_NE(VdU8(m_script.m_messages[0]).find("field[Code], Value[nothing]"), std::string::npos);
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, ReprintBatchByContentListsEachValueOnceAndWritesBothReports)
{
    // b2 is in records 2 and 4, so the position listed for it shows which of the two was taken.
    Open("batch", {"a1", "b2", "c3", "b2"});
    // Traced: b2 is added, the blank line is passed over, "  a1 " is trimmed and found but already
    // listed, "nope" has no match, the second b2 is a repeat and c3 is added. The Add report
    // therefore holds b2 and c3, the Err report just nope, and a1 is in neither.
    const std::string batch = WriteFile("values.txt", "b2\r\n\r\n  a1 \r\nnope\r\nb2\r\nc3\r\n");
    // The reports of an earlier run are replaced, not added to.
    WriteFile("values.txt.Add.txt", "earlier\r\nearlier\r\nearlier\r\n");
    WriteFile("values.txt.Err.txt", "earlier\r\n");
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CReprintRecordsDlg&>(d);
        d.SetDlgItemText(CReprintRecordsDlg::kFieldID, u"Code");
        // Position 1 is listed already: a1 is not added again.
        d.SetDlgItemText(CReprintRecordsDlg::kPositionID, u"1");
        VdClick(d, CReprintRecordsDlg::kAddByPositionID);
        m_script.AnswerFileDialog(CString::FromUtf8(batch));
        VdClick(d, CReprintRecordsDlg::kBatchByContentID);
        // The click returns while the batch is still under way, and the button that started it is
        // hidden meanwhile.
        EXPECT_TRUE(dlg.IsBatchRunning());
        EXPECT_FALSE(d.GetDlgItem(CReprintRecordsDlg::kBatchByContentID)->IsWindowVisible());
        // Waits for the batch to end before the lines are read. Clicking OK earlier would close
        // the dialog on a half-finished list.
        EXPECT_TRUE(xdisplay::WaitFor([&] { return !dlg.IsBatchRunning(); }));
        EXPECT_TRUE(d.GetDlgItem(CReprintRecordsDlg::kBatchByContentID)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(CReprintRecordsDlg::kStopID)->IsWindowVisible());
        ASSERT_EQ(dlg.GetLineCount(), 3);
        // The later record of a repeated value gives the position.
        EXPECT_EQ(VdU8(dlg.GetLineText(1)), "0002: I=[00004]P=[All]: [Code]=[b2]");
        EXPECT_EQ(VdU8(dlg.GetLineText(2)), "0003: I=[00003]P=[All]: [Code]=[c3]");
        VdClick(d, IDOK);
    });
    CReprintRecordsDlg dlg(&m_template);
    dlg.m_nRecordCount = 4;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The report names are the full batch file name with the ending appended, so values.txt gives
    // values.txt.Add.txt beside it.
    EXPECT_EQ(VdRead(batch + ".Add.txt"), "b2\r\nc3\r\n");
    EXPECT_EQ(VdRead(batch + ".Err.txt"), "nope\r\n");
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, ReprintBatchStoppedMidFileKeepsItsLinesAndWritesBothReports)
{
    Open("stop", {"a1", "b2", "c3"});
    const std::string batch = WriteFile("stop.txt", "a1\r\nzz\r\nb2\r\nc3\r\n");
    // Built before the script here, because both the callback and the script body use this object
    // directly.
    CReprintRecordsDlg dlg(&m_template);
    dlg.m_nRecordCount = 3;
    dlg.m_pfnAfterBatchLine = [&dlg](int nLine) {
        if (nLine == 2)
            dlg.RequestStop();
    };
    m_script.RunDialog([&](CDialog& d) {
        d.SetDlgItemText(CReprintRecordsDlg::kFieldID, u"Code");
        // StartBatchByContent is called directly and not through its button, so the field name
        // must first be moved from the control into the dialog's members.
        ASSERT_TRUE(dlg.UpdateData(TRUE));
        ASSERT_TRUE(dlg.StartBatchByContent(CString::FromUtf8(batch)));
        EXPECT_TRUE(xdisplay::WaitFor([&] { return !dlg.IsBatchRunning(); }));
        VdClick(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Stopping is not cancelling: the one line added so far, a1, stays chosen as record 0, and
    // both reports hold what was handled up to the stop.
    ASSERT_EQ(dlg.m_arChosenRecords.GetSize(), 1);
    EXPECT_EQ(dlg.m_arChosenRecords[0], 0);
    EXPECT_EQ(VdRead(batch + ".Add.txt"), "a1\r\n");
    EXPECT_EQ(VdRead(batch + ".Err.txt"), "zz\r\n");

    // An unknown field starts nothing.
    CReprintRecordsDlg other(&m_template);
    // No window is created for this dialog. The field name is set on the member, and the refusal
    // comes back as the return value.
    other.m_strField = u"Missing";
    EXPECT_FALSE(other.StartBatchByContent(CString::FromUtf8(batch)));
    EXPECT_TRUE(m_unexpected.empty());
}

// The kernel fails every read of a process's own memory file at offset 0.
TEST_F(VdpDialogs, ReprintBatchFromAFileThatCannotBeReadSaysSo)
{
    Open("failing", {"a1", "b2"});
    const std::string failing = m_dir + "/failing.txt";
    // The link can be opened but not read, which exercises the read error. The directory below
    // takes the other path and is reported as a file that cannot be read at all.
    std::filesystem::create_symlink("/proc/self/mem", failing);
    const std::string unreadable = m_dir + "/unreadable.txt";
    std::filesystem::create_directory(unreadable);
    CReprintRecordsDlg dlg(&m_template);
    dlg.m_nRecordCount = 2;
    m_script.RunDialog([&](CDialog& d) {
        d.SetDlgItemText(CReprintRecordsDlg::kFieldID, u"Code");
        // Each path is tried by position and then by content, and each try has to raise one
        // message, so an answer is queued before either start.
        for (const std::string& path : {failing, unreadable}) {
            m_script.AnswerFileDialog(CString::FromUtf8(path));
            m_script.AnswerMessageBox(IDOK);
            VdClick(d, CReprintRecordsDlg::kBatchByPositionID);
            m_script.AnswerMessageBox(IDOK);
            ASSERT_TRUE(dlg.UpdateData(TRUE));
            ASSERT_TRUE(dlg.StartBatchByContent(CString::FromUtf8(path)));
            // The content batch reports later, from outside the starting call. The click by
            // position has left an odd number of messages, 1 or 3, so an even count means the
            // second one has arrived as well.
            EXPECT_TRUE(xdisplay::WaitFor([&] { return !dlg.IsBatchRunning() && m_script.m_messages.size() % 2 == 0; }));
        }
        EXPECT_EQ(dlg.GetLineCount(), 0);
        VdClick(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const std::string readError = "Error: When read data from " + failing + "!";
    const std::string openError = "Cannot read \"" + unreadable + "\"";
    // Two messages per path, in the order of the loop: both read errors first, then both open
    // errors. The wording does not depend on which of the two batches failed.
    ASSERT_EQ(m_script.m_messages.size(), 4u);
    EXPECT_EQ(VdU8(m_script.m_messages[0]), readError);
    EXPECT_EQ(VdU8(m_script.m_messages[1]), readError);
    EXPECT_EQ(VdU8(m_script.m_messages[2]), openError);
    EXPECT_EQ(VdU8(m_script.m_messages[3]), openError);
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, ReprintWithoutSourceOffersOnlyPositions)
{
    // No CSV file is opened in this test, so the template has no main source. The controls that
    // search by content must be disabled, while the record count of 10 is given by the caller.
    m_script.RunDialog([&](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(CReprintRecordsDlg::kFieldID)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CReprintRecordsDlg::kValueID)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CReprintRecordsDlg::kAddByContentID)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CReprintRecordsDlg::kPaperID)->IsWindowEnabled());
        // The paper text can be edited only while its box is checked; the click checks the box and
        // enables the edit.
        VdClick(d, CReprintRecordsDlg::kPaperCheckID);
        EXPECT_TRUE(d.GetDlgItem(CReprintRecordsDlg::kPaperID)->IsWindowEnabled());
        d.EndDialog(IDCANCEL);
    });
    CReprintRecordsDlg dlg(&m_template);
    dlg.m_nRecordCount = 10;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- Script editor

TEST_F(VdpDialogs, ScriptEditorKeepsATextPerCombinationAndOperatorsFollowTheLanguage)
{
    // The texts are kept per pair of script type and language. The steps below leave a pair, come
    // back to it and compare; after SetCurSel in code, OnSelectionChanged is called to do the
    // swap.
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CScriptEditorDlg&>(d);
        auto* pType = static_cast<CComboBox*>(d.GetDlgItem(CScriptEditorDlg::kScriptTypeID));
        auto* pLanguage = static_cast<CComboBox*>(d.GetDlgItem(CScriptEditorDlg::kLanguageID));
        // The caller's "vbscript" selects entry 1, so letter case does not matter in the language
        // name.
        EXPECT_EQ(pLanguage->GetCurSel(), 1);
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CScriptEditorDlg::kScriptID)), "[Qty] > 3");
        EXPECT_EQ(VdU8(dlg.GetOperatorText(3989)), "=");
        EXPECT_EQ(VdU8(dlg.GetOperatorText(3993)), " Or ");
        // Sentence, function, sentence: the typed sentence comes back.
        d.SetDlgItemText(CScriptEditorDlg::kScriptID, u"typed");
        pType->SetCurSel(1);
        dlg.OnSelectionChanged();
        EXPECT_EQ(dlg.GetDlgItemText(CScriptEditorDlg::kScriptID), CScriptEditorDlg::GetDefaultText(1, 1));
        pType->SetCurSel(0);
        dlg.OnSelectionChanged();
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CScriptEditorDlg::kScriptID)), "typed");
        // JScript: its own sentence and operators.
        pLanguage->SetCurSel(0);
        dlg.OnSelectionChanged();
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CScriptEditorDlg::kScriptID)), "\"Value\"==\"[Field]\"");
        EXPECT_EQ(VdU8(dlg.GetOperatorText(3989)), "==");
        EXPECT_EQ(VdU8(dlg.GetOperatorText(3993)), "||");
        EXPECT_EQ(VdU8(dlg.GetOperatorText(3998)), "\r\n");
        EXPECT_EQ(VdU8(dlg.GetOperatorText(3999)), "");
        // An operator replaces the selection.
        auto* pEdit = static_cast<CEdit*>(d.GetDlgItem(CScriptEditorDlg::kScriptID));
        d.SetDlgItemText(CScriptEditorDlg::kScriptID, u"a b");
        // Selects the single space of "a b", so that the inserted "&&" takes its place and gives
        // "a&&b". An insert that ignored the selection would keep the space.
        pEdit->SetSel(1, 2);
        VdClick(d, 3994);
        EXPECT_EQ(VdU8(dlg.GetDlgItemText(CScriptEditorDlg::kScriptID)), "a&&b");
        VdClick(d, IDOK);
    });
    CScriptEditorDlg dlg(&m_template);
    dlg.m_strScript = u"[Qty] > 3";
    dlg.m_strLanguage = u"vbscript";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(VdU8(dlg.m_strScript), "a&&b");
    // The language is handed back under the name the list uses, for the entry selected when OK was
    // clicked.
    EXPECT_EQ(VdU8(dlg.m_strLanguage), "JScript");
    EXPECT_EQ(dlg.m_nScriptType, 0);
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, ScriptEditorInsertsANameAsOneUndoStepAndACancelChangesNothing)
{
    m_script.RunDialog([&](CDialog& d) {
        auto* pEdit = static_cast<CEdit*>(d.GetDlgItem(CScriptEditorDlg::kScriptID));
        // Puts the caret behind "if" without selecting anything, so the insert below appends.
        pEdit->SetSel(2, 2);
        // Cancelled, then ended with OK but nothing selected: no change.
        m_script.RunDialog([](CDialog& ins) { ins.EndDialog(IDCANCEL); });
        VdClick(d, CScriptEditorDlg::kGlobalVariableID);
        m_script.RunDialog([](CDialog& ins) { VdClick(ins, IDOK); });
        VdClick(d, CScriptEditorDlg::kGlobalFunctionID);
        EXPECT_EQ(VdU8(d.GetDlgItemText(CScriptEditorDlg::kScriptID)), "if");
        m_script.RunDialog([](CDialog& ins) {
            // Item 1 is SYS.PageCounter. The editor puts the chosen name in square brackets before
            // inserting it.
            static_cast<CInsertVarDataDlg&>(ins).GetList().SetCurSel(1);
            VdClick(ins, IDOK);
        });
        VdClick(d, CScriptEditorDlg::kGlobalVariableID);
        EXPECT_EQ(VdU8(d.GetDlgItemText(CScriptEditorDlg::kScriptID)), "if[SYS.PageCounter]");
        // A single Undo must take away the brackets together with the name. Two separate inserts
        // would leave part of the text behind.
        EXPECT_TRUE(pEdit->Undo());
        EXPECT_EQ(VdU8(d.GetDlgItemText(CScriptEditorDlg::kScriptID)), "if");
        d.EndDialog(IDCANCEL);
    });
    CScriptEditorDlg dlg(&m_template);
    dlg.m_strScript = u"if";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_unexpected.empty());
}

// Each combination of script type and language starts with its own text, and each insert
// button opens Insert Variable Data on its own list.
TEST_F(VdpDialogs, ScriptEditorStartsEachCombinationWithItsTextAndEachInsertButtonWithItsList)
{
    // The order of the rows matters. The dialog opens on type 0, language 1, and each row differs
    // from the state before it in one box only, so no other pair is visited in between. The last
    // row returns to the opening pair and must find the caller's text there.
    const struct {
        int nType, nLanguage;
        const char* pszText;
    } starts[] = {
        {1, 1,
         "Function FunctionName()\r\n\tDim RetStr\r\n\tIf [condition] Then\r\n\t\tRetStr = [Value1]\r\n"
         "\tElseIf [condition-n] Then\r\n\t\tRetStr = [Value2]\r\n\tElse\r\n\t\tRetStr = [Value3]\r\n"
         "\tEnd If \r\n\tFunctionName = RetStr\r\nEnd Function\r\n"},
        {1, 0, "function FunctionName()\r\n{\r\n\tvar varTemp;\r\n\t;\r\n\treturn varTemp;\r\n}\r\n"},
        {0, 0, "\"Value\"==\"[Field]\""},
        {0, 1, "the caller's"},  // the combination the dialog opened on keeps the caller's text
    };
    // The number is the m_nListKind that the dialog opened by the button has to report. It does
    // not follow the order of the buttons: Share Name comes last here with kind 2.
    const std::pair<UINT, int> lists[] = {{CScriptEditorDlg::kDataFieldsID, 0},
                                          {CScriptEditorDlg::kUserVariableID, 1},
                                          {CScriptEditorDlg::kGlobalVariableID, 3},
                                          {CScriptEditorDlg::kGlobalFunctionID, 4},
                                          {CScriptEditorDlg::kShareNameID, 2}};
    m_script.RunDialog([&](CDialog& d) {
        auto* pType = static_cast<CComboBox*>(d.GetDlgItem(CScriptEditorDlg::kScriptTypeID));
        auto* pLanguage = static_cast<CComboBox*>(d.GetDlgItem(CScriptEditorDlg::kLanguageID));
        ASSERT_EQ(pLanguage->GetCurSel(), 1);
        for (const auto& c : starts) {
            SCOPED_TRACE(testing::Message() << c.nType << " " << c.nLanguage);
            pType->SetCurSel(c.nType);
            // The message is the one a user's choice in the box would send, so this also checks
            // that both boxes are wired to the handler, not just that the handler works.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CScriptEditorDlg::kScriptTypeID, CBN_SELCHANGE), 0);
            pLanguage->SetCurSel(c.nLanguage);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CScriptEditorDlg::kLanguageID, CBN_SELCHANGE), 0);
            EXPECT_EQ(VdU8(d.GetDlgItemText(CScriptEditorDlg::kScriptID)), c.pszText);
        }
        for (const auto& [nID, nKind] : lists) {
            // Reset for each button. If a click opens no dialog the value stays -1, which matches
            // no kind, so the comparison fails.
            int nShown = -1;
            m_script.RunDialog([&nShown](CDialog& ins) {
                nShown = static_cast<CInsertVarDataDlg&>(ins).m_nListKind;
                ins.EndDialog(IDCANCEL);
            });
            VdClick(d, nID);
            EXPECT_EQ(nShown, nKind) << nID;
        }
        d.EndDialog(IDCANCEL);
    });
    CScriptEditorDlg dlg(&m_template);
    dlg.m_strScript = u"the caller's";
    // The short name "VB" also has to select entry 1, as the assertion at the start of the script
    // expects.
    dlg.m_strLanguage = u"VB";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_unexpected.empty());
}

// The caller's script type and text come up first; a language name the list lacks gives
// JScript; the operators go into the edit and leave the focus there; Help opens the script help.
TEST_F(VdpDialogs, ScriptEditorOpensOnTheCallersScriptTypeAndHelpOpensTheScriptHelp)
{
    CString strOpened;
    // Takes the place of the system's file opening, so Help records the file name here and starts
    // no viewer.
    SetShellOpenHandler([&](const CString& strFile, const CString&) {
        strOpened = strFile;
        return TRUE;
    });
    // Resets the handler on every way out of the test, an early return from an ASSERT included.
    // The handler refers to the local strOpened; as the guard is declared after that string, it is
    // destroyed before it.
    struct ShellGuard {
        ~ShellGuard() { SetShellOpenHandler(nullptr); }
    } guard;
    m_script.RunDialog([&](CDialog& d) {
        auto* pType = static_cast<CComboBox*>(d.GetDlgItem(CScriptEditorDlg::kScriptTypeID));
        auto* pLanguage = static_cast<CComboBox*>(d.GetDlgItem(CScriptEditorDlg::kLanguageID));
        auto* pEdit = static_cast<CEdit*>(d.GetDlgItem(CScriptEditorDlg::kScriptID));
        EXPECT_EQ(VdU8(d.GetWindowText()), "Script Editor");
        EXPECT_EQ(pType->GetCurSel(), 1);
        EXPECT_EQ(pLanguage->GetCurSel(), 0);
        EXPECT_EQ(VdU8(d.GetDlgItemText(CScriptEditorDlg::kScriptID)), "function f() { return 1; }");
        const std::pair<UINT, const char*> inserts[] = {{CScriptEditorDlg::kDataFieldsID, "Data Fields"},
                                                        {CScriptEditorDlg::kUserVariableID, "User Variable"},
                                                        {CScriptEditorDlg::kGlobalVariableID, "Global Variable"},
                                                        {CScriptEditorDlg::kGlobalFunctionID, "Global Function"},
                                                        {CScriptEditorDlg::kShareNameID, "Share Name"}};
        for (const auto& [nID, pszText] : inserts)
            EXPECT_EQ(VdU8(d.GetDlgItemText(nID)), pszText) << nID;
        // VBScript's operators, clicked while another control has the focus.
        pLanguage->SetCurSel(1);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CScriptEditorDlg::kLanguageID, CBN_SELCHANGE), 0);
        // Starts from an empty edit, so the text after the loop consists of the operators alone.
        d.SetDlgItemText(CScriptEditorDlg::kScriptID, u"");
        // Qt gives keyboard focus only within the active window, so the focus checks below need
        // the dialog to be active.
        QApplication::setActiveWindow(d.GetWidget());
        for (UINT nID : {3990u, 3995u, 3994u, 3997u, 3989u}) {
            // Moves the focus away before each click; otherwise the edit might simply have kept it
            // from the operator before.
            pType->SetFocus();
            VdClick(d, nID);
            EXPECT_EQ(CWnd::GetFocus(), pEdit) << nID;
        }
        // The five operators one after another in click order. The two spaces after "Mod" are its
        // own trailing space and the leading space of " And ".
        EXPECT_EQ(VdU8(d.GetDlgItemText(CScriptEditorDlg::kScriptID)), "<> Mod  And \t=");
        VdClick(d, IDHELP);
        VdClick(d, IDOK);
    });
    CScriptEditorDlg dlg(&m_template);
    dlg.m_strScript = u"function f() { return 1; }";
    dlg.m_nScriptType = 1;
    // The language name outweighs the index: m_nLanguage says 1, but "Perl" is not in the list, so
    // the dialog opens on entry 0. The "VBScript" returned at the end comes from the later
    // selection in the script.
    dlg.m_nLanguage = 1;
    dlg.m_strLanguage = u"Perl";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nScriptType, 1);
    EXPECT_EQ(VdU8(dlg.m_strLanguage), "VBScript");
    EXPECT_EQ(strOpened, GetDocumentFilePath(u"ktscript.chm"));
    EXPECT_FALSE(strOpened.IsEmpty());
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- Grids

struct VdGridHost {
    CWnd wnd;
    // EXPECT_TRUE is used because the ASSERT macros contain a return statement that does not
    // compile in a constructor. The window is the parent that the grids under test are created in.
    VdGridHost() { EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"grid host", WS_POPUP, CRect(0, 0, 600, 300), nullptr, 0)); }
};

TEST_F(VdpDialogs, RecordPreviewShowsAtMost25RowsOfTheSource)
{
    VdGridHost host;
    CRecordPreviewGrid grid;
    // Asked before the grid has a window, with a row that does not exist: the answer is an empty
    // text and no failure.
    EXPECT_EQ(VdU8(grid.GetItemText(-1, 0)), "");
    ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 300), &host.wnd, 900));
    ASSERT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetView()->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
              "Select a Database Source At First");
    EXPECT_EQ(grid.GetColumnWidth(0), 400);  // set before the window existed

    struct Case {
        int nRecords;
        int nRows;
    };
    // One source above the limit and one below it. Three records are just enough for the check of
    // row index 2, "Town2", which both passes share.
    for (const Case& c : {Case{40, 25}, Case{3, 3}}) {
        CExtTabModelManager tmpl;
        const std::string path = m_dir + "/p" + std::to_string(c.nRecords) + ".csv";
        // Creates or empties the file and writes the header. The stream closes at the end of the
        // statement, so the block below can append to it.
        std::ofstream(path, std::ios::binary) << "Name,Code,City\n";
        {
            std::ofstream out(path, std::ios::binary | std::ios::app);
            for (int i = 0; i < c.nRecords; ++i)
                out << "R" << i << ",C" << i << ",Town" << i << "\n";
        }
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1);
        grid.ShowRecords(tmpl.GetMainSource());
        EXPECT_EQ(grid.GetRowCount(), c.nRows);
        // The three fields and, before them, a column with the row number, so City is column 3.
        ASSERT_EQ(grid.GetColumnCount(), 4);
        EXPECT_EQ(grid.GetView()->model()->headerData(3, Qt::Horizontal).toString().toStdString(), "City");
        // Row numbers count from one: in the pass with 40 records the last row has index 24 and
        // shows "25".
        EXPECT_EQ(VdU8(grid.GetItemText(c.nRows - 1, 0)), std::to_string(c.nRows));
        EXPECT_EQ(VdU8(grid.GetItemText(2, 3)), "Town2");
        EXPECT_EQ(grid.GetColumnWidth(0), 40);
        // The last field takes the rest of the client width, at least the width before it.
        CRect rc;
        grid.GetClientRect(&rc);
        const int nRest = rc.Width() - grid.GetColumnWidth(1) - grid.GetColumnWidth(2);
        // A rest of 350 pixels gives a width of 340 and a rest of 80 falls back to 90. Either
        // result is then raised to the width of column 2 if that is larger.
        EXPECT_EQ(grid.GetColumnWidth(3), std::max(nRest >= 100 ? nRest - 10 : 90, grid.GetColumnWidth(2)));
        // Takes the source from the grid while tmpl is still alive; tmpl and its source end with
        // this pass of the loop.
        grid.ShowRecords(nullptr);
    }
    // After losing its source the grid is back to one column and no rows, but with another header
    // text than before a source was first shown.
    ASSERT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetView()->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
              "NO data can be find.");
}

// A paper list of six kinds, three pages and two trays.
class VdPaperOwner : public IPaperSetupGridOwner, public IPaperBinGridOwner, public ITraySettingGridOwner {
public:
    int GetGridPageCount() const override { return 3; }
    // Page numbers come in from zero and are shown from one: page 1 is "Page2".
    CString GetGridPageName(int nPage) const override
    {
        CString s;
        s.Format(u"Page%d", nPage + 1);
        return s;
    }
    int GetGridPaperKind(int nPage) const override { return kinds[nPage]; }
    void SetGridPaperKind(int nPage, int nKind) override { kinds[nPage] = nKind; }
    int GetGridPaperKindCount() const override { return 6; }
    CString GetGridPaperKindName(int nKind) const override { return names[nKind]; }
    // An unknown name yields 0, which is also the number of the first kind, so callers cannot tell
    // the two apart.
    int FindGridPaperKindByName(const CString& strName) const override
    {
        for (int k = 0; k < 6; ++k)
            if (strName == names[k])
                return k;
        return 0;
    }
    // nRow is the grid row as it stands, not a paper kind: the bin grid shows kind r + 1 in row r,
    // and binTrays is indexed by r.
    CString GetTrayNameForPaper(int nRow) const override { return trays[binTrays[nRow]]; }
    // Stores the index of the tray, 1 for "Lower" and 0 for every other name.
    void FindTrayName(int nRow, const CString& strTrayName) override { binTrays[nRow] = strTrayName == trays[1] ? 1 : 0; }
    void GetGridTrayNames(CStringArray& arNames) const override
    {
        arNames.Add(trays[0]);
        arNames.Add(trays[1]);
    }
    // Page trays are held as ids, 7 for Upper and 8 for Lower, unlike binTrays, which holds
    // indexes into trays. The different ranges make a mix-up of the two visible.
    int GetGridPageTray(int nPage) const override { return pageTrays[nPage]; }
    void SetGridPageTray(int nPage, int nTrayId) override { pageTrays[nPage] = nTrayId; }
    CString GetTrayNameById(int nTrayId) const override
    {
        // An id other than 7 and 8 gives an empty name.
        return nTrayId == 7 ? CString(trays[0]) : nTrayId == 8 ? CString(trays[1]) : CString();
    }
    // Returns the tray's id, the same number that SetGridPageTray stores, and 7 for a name it does
    // not know.
    int FindTrayIndexByName(const CString& strName) const override { return strName == trays[1] ? 8 : 7; }

    const char16_t* names[6] = {u"Letter", u"A4", u"A5", u"B5", u"Legal", u"A3"};
    const char16_t* trays[2] = {u"Upper", u"Lower"};
    int kinds[3] = {0, 1, 2};
    int binTrays[6] = {0, 0, 0, 0, 0, 0};
    int pageTrays[3] = {7, 7, 8};
};

// Writes a cell through the model with the edit role, the way an editor in the view hands over its
// text. The result is false if the model refuses the cell, which the tests use to check read-only
// columns.
bool VdEdit(CGridCtrl& grid, int nRow, int nCol, const char* pszText)
{
    QAbstractItemModel* m = grid.GetView()->model();
    return m->setData(m->index(nRow, nCol), QString::fromUtf8(pszText), Qt::EditRole);
}

TEST_F(VdpDialogs, PaperAndTrayGridsAnswerFromTheirOwnersAndEditOnlyTheListColumn)
{
    VdGridHost host;
    // Declared before the grids, so it outlives them. They are given its address and read from it
    // whenever a cell is asked for.
    VdPaperOwner owner;
    CPaperSetupGrid setup;
    CPaperBinGrid bins;
    CTraySettingGrid trays;
    EXPECT_EQ(setup.GetColumnCount(), 1);
    ASSERT_TRUE(setup.Create(CRect(0, 0, 600, 200), &host.wnd, 901));
    ASSERT_TRUE(bins.Create(CRect(0, 0, 600, 200), &host.wnd, 902));
    ASSERT_TRUE(trays.Create(CRect(0, 0, 600, 200), &host.wnd, 903));
    setup.FillRows(&owner);
    bins.FillRows(&owner);
    trays.FillRows(&owner);

    // Paper bins: the kinds after the first.
    ASSERT_EQ(bins.GetRowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(VdU8(bins.GetItemText(r, 0)), std::to_string(r + 1));
        EXPECT_EQ(bins.GetItemText(r, 1), CString(owner.names[r + 1]));
    }
    EXPECT_TRUE(VdEdit(bins, 2, 2, "Lower"));
    // Tests the owner's state as well as the cell: "Lower" in row 2 must arrive as index 1 at
    // place 2.
    EXPECT_EQ(owner.binTrays[2], 1);
    EXPECT_EQ(VdU8(bins.GetItemText(2, 2)), "Lower");

    // Paper setup: a chosen name changes that page's kind only; names are not edited.
    ASSERT_EQ(setup.GetRowCount(), 3);
    EXPECT_EQ(VdU8(setup.GetItemText(1, 1)), "Page2");
    EXPECT_EQ(VdU8(setup.GetItemText(1, 2)), "A4");
    std::vector<CString> options;
    ASSERT_TRUE(setup.GetCellOptions(0, 2, options));
    ASSERT_EQ(options.size(), 6u);
    EXPECT_EQ(VdU8(options[5]), "A3");
    // The refusal is checked on three ways in: the query, the attempt to open an editor and a
    // direct write to the model.
    EXPECT_FALSE(setup.IsCellEditable(1, 1));
    EXPECT_FALSE(setup.EditCell(1, 1));
    EXPECT_FALSE(VdEdit(setup, 1, 1, "Renamed"));
    EXPECT_EQ(VdU8(setup.GetItemText(1, 1)), "Page2");
    // "Legal" is number 4 in the owner's names. The neighbouring pages are checked too, since a
    // wrong row would change one of them.
    EXPECT_TRUE(VdEdit(setup, 1, 2, "Legal"));
    EXPECT_EQ(owner.kinds[0], 0);
    EXPECT_EQ(owner.kinds[1], 4);
    EXPECT_EQ(owner.kinds[2], 2);

    // Tray setting: tray names by id and back.
    ASSERT_EQ(trays.GetRowCount(), 3);
    EXPECT_EQ(VdU8(trays.GetItemText(2, 2)), "Lower");
    // The chosen name has to be turned back into an id before it is stored: page 0 goes from 7 to
    // 8.
    EXPECT_TRUE(VdEdit(trays, 0, 2, "Lower"));
    EXPECT_EQ(owner.pageTrays[0], 8);
    ASSERT_TRUE(trays.GetCellOptions(1, 2, options));
    EXPECT_EQ(options.size(), 2u);
}

TEST_F(VdpDialogs, InputValueGridStoresTheEditedValueOfItsRow)
{
    VdGridHost host;
    CInputValueGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 200), &host.wnd, 904));
    // The columns the grid defined before its window existed.
    EXPECT_EQ(grid.GetColumnWidth(0), 120);
    EXPECT_EQ(grid.GetColumnWidth(1), 350);
    grid.m_arPrompts.Add(u"Enter the code");
    grid.m_arPrompts.Add(u"Enter the name");
    // One value for two prompts, on purpose: row 1 has to read as empty and not reach past the end
    // of the array.
    grid.m_arValues.Add(u"X");
    grid.FillRows();
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(VdU8(grid.GetItemText(0, 0)), "Enter the code");
    EXPECT_EQ(VdU8(grid.GetItemText(1, 1)), "");
    EXPECT_FALSE(VdEdit(grid, 0, 0, "changed"));
    EXPECT_TRUE(VdEdit(grid, 1, 1, "Bob"));
    // Storing "Bob" in row 1 has made the value array grow from one entry to two. The refused edit
    // in column 0 left the prompt as it was.
    ASSERT_EQ(grid.m_arValues.GetSize(), 2);
    EXPECT_EQ(VdU8(grid.m_arValues[1]), "Bob");
    EXPECT_EQ(VdU8(grid.m_arPrompts[0]), "Enter the code");
}

TEST_F(VdpDialogs, PreviewPaneKeepsItsGridInsideByOnePixel)
{
    CDataPreviewPane pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, u"Data Preview", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    pane.ShowWindow(SW_SHOW);
    pane.MoveWindow(0, 0, 320, 240);
    // Lets the pending events run, so that the grid has followed the pane's new size before it is
    // measured.
    xdisplay::Pump(20);
    CRect rc;
    pane.GetGrid().GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates; this turns them into the pane's own. For a pane
    // of 320 by 240 a margin of one pixel then gives 1, 1, 319, 239.
    pane.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(1, 1, 319, 239));
    pane.DestroyWindow();
}

// ---- User information and preset data windows

TEST_F(VdpDialogs, UserInformationBrowsesALogoAndSavesOnlyOnOk)
{
    // SignedInUserName hands out a reference to shared state, so the name is saved here and put
    // back at the end for the tests that follow.
    const CString strOldUser = SignedInUserName();
    SignedInUserName() = u"vdp_user";
    UserInformation record;
    record.SetField(0, u"Ann");
    const std::string logo = WriteFile("logo.png", "png");
    const std::string file = GetConfigFilePath(u"vdp_user.xml").ToUtf8();
    // Clears what an earlier run may have left; the check after Cancel relies on the file not
    // existing.
    std::filesystem::remove(file);

    // Browse, then Cancel: the record and the file stay as they were.
    m_script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(VdU8(d.GetDlgItemText(3871)), "Ann");
        d.SetDlgItemText(3872, u"Lee");
        m_script.AnswerFileDialog(CString::FromUtf8(logo));
        VdClick(d, CUserInfoDlg::kBrowseID);
        EXPECT_EQ(VdU8(d.GetDlgItemText(3873)), logo);
        // Browsing fills in the path and must not throw away what was typed into another field
        // just before.
        EXPECT_EQ(VdU8(d.GetDlgItemText(3872)), "Lee");
        d.EndDialog(IDCANCEL);
    });
    CUserInfoDlg cancelled(nullptr, record);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The dialog holds the caller's record by reference, so a Cancel that had copied its fields
    // back would show here.
    EXPECT_EQ(VdU8(record.GetField(16)), "");
    EXPECT_FALSE(std::filesystem::exists(file));

    m_script.RunDialog([&](CDialog& d) {
        d.SetDlgItemText(3869, u"ann@example.org");
        VdClick(d, IDOK);
    });
    CUserInfoDlg saved(nullptr, record);
    EXPECT_EQ(saved.DoModal(), IDOK);
    EXPECT_EQ(VdU8(record.GetField(15)), "ann@example.org");
    // Loaded into a fresh record, so the values can only come from the saved file and not from the
    // edited record.
    UserInformation loaded;
    ASSERT_TRUE(LoadUserInformation(loaded));
    EXPECT_EQ(VdU8(loaded.GetField(0)), "Ann");
    EXPECT_EQ(VdU8(loaded.GetField(15)), "ann@example.org");
    std::filesystem::remove(file);

    // A file that cannot be written is said; the record keeps the edits for this run.
    std::filesystem::create_directory(file);
    m_script.RunDialog([&](CDialog& d) {
        d.SetDlgItemText(3869, u"lee@example.org");
        m_script.AnswerMessageBox(IDOK);
        VdClick(d, IDOK);
    });
    CUserInfoDlg unwritable(nullptr, record);
    // The dialog still ends with OK although the save failed; the message box is what tells the
    // user.
    EXPECT_EQ(unwritable.DoModal(), IDOK);
    EXPECT_EQ(VdU8(record.GetField(15)), "lee@example.org");
    EXPECT_EQ(m_script.m_messages.size(), 1u);
    // The check of the message count above does not stop the test, so the first message is read
    // only if there is one.
    const std::string said = m_script.m_messages.empty() ? "" : VdU8(m_script.m_messages[0]);
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find(file), std::string::npos) << said;
    std::filesystem::remove(file);
    SignedInUserName() = strOldUser;
    EXPECT_TRUE(m_unexpected.empty());
}

TEST_F(VdpDialogs, PresetDataWindowEditsTheTableThroughItsGrid)
{
    CZelPresetDataMgr manager;
    // This folder's text is joined to the file name without a slash, unlike m_dir.
    const std::string folder = GetPresetDataFolder().ToUtf8();
    const std::string path = folder + "VdpCities.xml";
    std::filesystem::remove(path);
    m_script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CPresetDataDlg&>(d);
        // A new table through the name entry.
        m_script.RunDialog([](CDialog& name) {
            name.SetDlgItemText(CNameSettingDlg::kNameID, u"VdpCities");
            VdClick(name, IDOK);
        });
        VdClick(d, CPresetDataForm::IDC_ADD_FILE);
        ASSERT_GE(dlg.GetList().GetCount(), 1);
        EXPECT_EQ(VdU8(dlg.GetList().GetItemText(dlg.GetList().GetCurSel())), "VdpCities");
        CPresetGridCtrl& grid = dlg.GetGrid();
        // A new table starts with one column and one row that holds "Value"; the added record
        // becomes row 1.
        ASSERT_EQ(grid.GetColumnCount(), 1);
        ASSERT_EQ(grid.GetRowCount(), 1);
        EXPECT_EQ(VdU8(grid.GetItemText(0, 0)), "Value");
        VdClick(d, CPresetDataForm::IDC_ADD_RECORD);
        EXPECT_EQ(grid.GetRowCount(), 2);
        EXPECT_TRUE(VdEdit(grid, 1, 0, "Oslo"));
        // An edit that empties a cell is not stored.
        VdEdit(grid, 0, 0, "");
        EXPECT_EQ(VdU8(grid.GetItemText(0, 0)), "Value");
        // OK asks to save the changed table: Yes writes it.
        m_script.AnswerMessageBox(IDYES);
        VdClick(d, IDOK);
    });
    CPresetDataDlg dlg(manager);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(VdRead(path).find("<Field1>Oslo</Field1>"), std::string::npos);
    std::filesystem::remove(path);
    EXPECT_TRUE(m_unexpected.empty());
}

// ---- On screen

class XDisplayVdpDialogs : public VdpDialogs {};

TEST_F(XDisplayVdpDialogs, EveryDialogShowsItsControlsOnScreen)
{
    // The screenshots are taken from the X server, so another Qt platform has no window that the
    // tool could capture.
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    for (const char* tool : {"import", "compare"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    OpenCount("screen", 4);
    // Holds the pictures and is shared by the scripts through a reference, so it has to stay alive
    // until the last dialog has closed.
    const TempFolder shots;
    // The screenshot of the window equals the window's own picture (but for a caret), and each
    // named control is shown inside it.
    auto shoot = [&](const char* pszName, std::vector<UINT> controls) {
        m_script.RunDialog([=, &shots](CDialog& d) {
            QWidget* w = d.GetWidget();
            // A window that is not yet exposed has nothing drawn on the server, and its screenshot
            // would not match.
            ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
            xdisplay::Pump(300);
            const QString dir = QString::fromStdString(shots.path());
            const QString grab = dir + QStringLiteral("/qv_vdp_grab_") + QString::fromLatin1(pszName) + QStringLiteral(".png");
            const QString shot = dir + QStringLiteral("/qv_vdp_shot_") + QString::fromLatin1(pszName) + QStringLiteral(".png");
            // The 32-bit RGB format drops the alpha channel, so the saved picture has the same
            // kind of pixels as the screenshot.
            ASSERT_TRUE(w->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grab));
            // Limits the screenshot to the widget's size from its top left corner, which gives
            // both pictures the same dimensions.
            const QString crop = QString::number(w->width()) + QStringLiteral("x") + QString::number(w->height()) +
                                 QStringLiteral("+0+0");
            xdisplay::Tool(QStringLiteral("import"),
                           {QStringLiteral("-window"), QString::number(w->winId()), QStringLiteral("-crop"), crop, shot});
            QString err;
            // The AE metric counts the pixels that differ. compare writes that number to its error
            // stream, which is why err is read, and "null:" discards the difference picture.
            xdisplay::Tool(QStringLiteral("compare"),
                           {QStringLiteral("-metric"), QStringLiteral("AE"), grab, shot, QStringLiteral("null:")}, &err);
            // A blinking caret may differ between the two pictures.
            bool bNumber = false;
            EXPECT_LT(err.trimmed().toDouble(&bNumber), 64.0) << pszName << ": " << err.toStdString();
            EXPECT_TRUE(bNumber) << pszName << ": " << err.toStdString();
            for (UINT nID : controls) {
                CWnd* c = d.GetDlgItem(static_cast<int>(nID));
                ASSERT_NE(c, nullptr) << pszName << " " << nID;
                EXPECT_TRUE(c->IsWindowVisible()) << pszName << " " << nID;
                CRect rc;
                c->GetWindowRect(&rc);
                d.ScreenToClient(&rc);
                // Testing the centre point allows a control to touch or slightly cross the edge,
                // but not to lie mostly outside the dialog.
                EXPECT_TRUE(CRect(0, 0, w->width(), w->height()).PtInRect(rc.CenterPoint())) << pszName << " " << nID;
            }
            d.EndDialog(IDCANCEL);
        });
    };
    shoot("insert", {CInsertVarDataDlg::kListID, CInsertVarDataDlg::kFindID, CInsertVarDataDlg::kPreviewID, IDOK});
    CInsertVarDataDlg insert(CInsertVarDataDlg::kindDataField, &m_template);
    insert.DoModal();
    shoot("exchange", {CExchangeFieldDlg::kGridID, IDOK});
    CExchangeFieldDlg exchange;
    exchange.m_arTableFields.Add(u"A");
    // One table field and no template fields still give the grid a row to draw.
    exchange.BuildFieldPairs();
    exchange.DoModal();
    shoot("table", {CSelectTableDlg::kListID, CSelectTableDlg::kNameID, IDOK, IDCANCEL});
    CSelectTableDlg table;
    table.m_arCandidates.Add(u"Sales");
    table.DoModal();
    shoot("reprint", {CReprintRecordsDlg::kFieldID, CReprintRecordsDlg::kValueID, CReprintRecordsDlg::kListID,
                      CReprintRecordsDlg::kAddByPositionID, CReprintRecordsDlg::kDeleteID});
    CReprintRecordsDlg reprint(&m_template);
    reprint.m_nRecordCount = 4;
    reprint.DoModal();
    shoot("script", {CScriptEditorDlg::kScriptID, CScriptEditorDlg::kLanguageID, CScriptEditorDlg::kDataFieldsID, 3989});
    CScriptEditorDlg editor(&m_template);
    editor.DoModal();
    shoot("user", {3871, 3873, CUserInfoDlg::kBrowseID, IDOK});
    UserInformation record;
    CUserInfoDlg user(nullptr, record);
    user.DoModal();
    shoot("preset", {CPresetDataForm::IDC_FILE_LIST, CPresetDataDlg::kGridID, CPresetDataForm::IDC_ADD_FILE});
    CZelPresetDataMgr manager;
    CPresetDataDlg preset(manager);
    preset.DoModal();
    EXPECT_TRUE(m_unexpected.empty());
}

}  // namespace
