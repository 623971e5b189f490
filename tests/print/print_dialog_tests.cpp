// The print windows: the print dialog (bound template values, OK's limits and the job's record
// range, the resume point, keyboard inputs, the window's tabs, focus and leave rules), the
// records print filter and the progress window (texts, Cancel, batch mode); one progress
// window on a real X server.
#include "../support/scoped_proxy.h"
#include "../support/xdisplay_tools.h"

#include "controls/imagebutton.h"
#include "controls/rqwbutton.h"
#include "controls/rqwnormaldialog.h"
#include "express/pxexpressdata.h"
#include "frame.h"
#include "grid.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "proxy/visualproxy.h"
#include "public/vdpsource.h"
#include "pxprintdialog.h"
#include "papertray.h"
#include "printercaps.h"
#include "pxexportfiledialog.h"
#include "edit/foexportchooser.h"
#include "pxprintprogress.h"
#include "pxpaperdialogs.h"
#include "pxpreviewview.h"
#include "pxprintprogress.h"
#include "pxsetupdialogs.h"
#include "pickers/focolorpicker.h"
#include "pxtabpageview.h"
#include "geometry/founits.h"
#include "records/printertraymap.h"
#include "pxrecordfilterdlg.h"
#include "registry.h"
#include "resource.h"
#include "uiscript.h"
#include "view/fodrawview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QAbstractItemModel>
#include <QTableView>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Turns the library's string into UTF-8 in a std::string, so that the expectations compare it with
// plain literals and a failed one prints readable text.
std::string PdU8(const CString& s)
{
    return s.ToUtf8();
}

// A template with a data source of n records: Name "R<i>", City one of cities by i mod count.
class PrintWindows : public ::testing::Test {
protected:
    // Moves what a test could leave behind on the machine into a folder of its own. The test body
    // is skipped when an ASSERT in here fails, while TearDown still runs.
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's in the buffer it is given, so the
        // template has to be a writable string and m_dir is taken from it only afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "printdlg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        // The user data folder lies below m_dir, so whatever the program writes there during the
        // test is deleted together with the csv files in TearDown.
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
        // The resume points go to the program's settings (in the tests' private home).
        m_strOldKey = GetProfileRegistryKey();
        // Both old names are read before the two setters below replace them. TearDown needs them
        // to put the process-wide settings back for the tests that run later in the same process.
        m_strOldApp = GetProfileAppName();
        SetProfileRegistryKey(u"Corvane Software");
        SetProfileAppName(u"PellarionP");
    }
    // Undoes SetUp: first the process-wide names, then the files. m_template is a member of the
    // fixture, so it is still alive here and is destroyed only after the folder has gone.
    void TearDown() override
    {
        SetProfileRegistryKey(m_strOldKey);
        SetProfileAppName(m_strOldApp);
        VDPSetUserDataFolder(CString());
        // With an error code remove_all reports a failure in ec and doesn't throw, so a folder
        // that can't be deleted doesn't turn a passed test into a failed one.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // The source is named after the file: a name per test keeps resume points apart.
    void Open(const char* pszName, int nRecords, int nCities = 3)
    {
        // Writes the csv and connects it as the template's main source. Open("bind", 200) gives a
        // header and the records R0,C0 to R199,C1, since 199 mod 3 is 1. The City column therefore
        // holds nCities distinct values as long as there are at least that many records.
        const std::string path = m_dir + "/" + pszName + ".csv";
        std::ofstream out(path, std::ios::binary);
        out << "Name,City\n";
        for (int i = 0; i < nRecords; ++i)
            out << "R" << i << ",C" << (i % nCities) << "\n";
        // The stream is closed before the connect, as rows still in its buffer would be missing
        // from the file that the source manager reads.
        out.close();
        // The connect has to answer 1. Otherwise the failure shows the source manager's own error
        // text, and the ASSERT leaves this function only, not the test that called it.
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1)
            << PdU8(m_template.GetSourceManager().GetLastError());
        ASSERT_TRUE(m_template.IsMainSourceOpen());
    }
    // Registers a keyboard input under a name and hands the object back so that a test can set or
    // read m_strInput later. The tests only look through the pointer and never delete it.
    CPXExpressScreen* AddInput(const char16_t* pszName, const char16_t* pszPrompt)
    {
        auto* p = new CPXExpressScreen;
        p->m_strPrompt = pszPrompt;
        m_template.GetExpressManager().SetExpression(pszName, p);
        return p;
    }
    // Gives a reference into the template, so an assignment through it changes what the next
    // dialog reads, and a check through it sees what a dialog has stored.
    CPXTemplateProperty& Prop() { return m_template.GetTemplateProperty(); }

    std::string m_dir;
    CString m_strOldKey, m_strOldApp;
    // Google Test builds a new fixture object for each test, so every test starts with a fresh
    // template: no source, no inputs and the default properties until the test sets them.
    CExtTabModelManager m_template;
};

// A button's icon resource (0: none) is there, a picture of its size.
void PdExpectIconOfItsSize(UINT nIcon, int nSize)
{
    // An icon number of 0 stands for a button that is meant to have no picture, such as the
    // printer's property button, so there is nothing to load.
    if (!nIcon)
        return;
    const auto* pIcon = static_cast<const QIcon*>(AfxLoadIcon(nIcon));
    ASSERT_NE(pIcon, nullptr) << nIcon;
    // The list must hold exactly one size. An icon that also carried other sizes would fail here,
    // even if the wanted one were among them.
    EXPECT_EQ(pIcon->availableSizes(), QList<QSize>{QSize(nSize, nSize)}) << nIcon;
}

// Shortens the lookup, as the resource ids are unsigned and GetDlgItem takes an int. The result
// can be null: the test of the dialog without inputs relies on that to show that no input grid was
// made.
CWnd* PdItem(CDialog& d, UINT nID)
{
    return d.GetDlgItem(static_cast<int>(nID));
}
// Reads the text as the window shows it now, which can differ from the dialog's members until OK
// transfers it.
CString PdText(CDialog& d, UINT nID)
{
    return d.GetDlgItemText(static_cast<int>(nID));
}

// Binds several dialogs to one template in turn, because the resume point shows only in a dialog
// bound after another one has stored its choices. The first is bound before a source is open, the
// others after it.
TEST_F(PrintWindows, BindTakesTheTemplateValuesAndTheResumePoint)
{
    // These values go in before the first bind. The dialog without a source must ignore mode 2 and
    // show 0, and the one bound after Open must then show the very same stored 2, so the fallback
    // must not have been written back.
    Prop().SelectionMode = 2;
    Prop().PageCount = 7;
    Prop().PrintCopies = 3;
    Prop().QuantityField = u"City";
    // No source: mode 0 and ten million records.
    CZelPrintDialog closed(FALSE);
    // Without a source there is no record count to take, so ten million stands in for it and also
    // becomes the end of the range.
    closed.BindTemplate(&m_template);
    EXPECT_EQ(closed.m_nPrintMode, 0);
    EXPECT_FALSE(closed.m_bSourceOpen);
    EXPECT_EQ(closed.m_nRecordCount, 10000000);
    EXPECT_EQ(closed.m_nFrom, 1);
    EXPECT_EQ(closed.m_nTo, 10000000);

    Open("bind", 200);
    CZelPrintDialog open(FALSE);
    open.BindTemplate(&m_template);
    EXPECT_EQ(open.m_nPrintMode, 2);
    EXPECT_EQ(open.m_nPageCount, 7);
    EXPECT_EQ(open.m_nRepeatCount, 3);
    EXPECT_EQ(PdU8(open.m_strFieldName), "City");
    EXPECT_EQ(open.m_nRecordCount, 200);
    EXPECT_EQ(open.m_nTo, 200);

    // A range print of 1 to 50 of 200 is resumed at 51; one that ends at the last record
    // stores nothing.
    const int nFirstOffer = open.m_nFrom;
    // nFirstOffer was taken just above because m_nFrom is overwritten here. It is compared with 1
    // only after the store, to show that the offer of 51 below comes from this print and was not
    // there before.
    open.m_nFrom = 1;
    open.m_nTo = 50;
    // The array of typed inputs is empty as the template has no keyboard inputs. The store is also
    // what writes the resume point: the last printed record is 50, so the next dialog starts at 50
    // + 1 = 51.
    ASSERT_TRUE(open.StoreChoices(CStringArray()));
    CZelPrintDialog next(FALSE);
    next.BindTemplate(&m_template);
    EXPECT_EQ(nFirstOffer, 1);
    EXPECT_EQ(next.m_nFrom, 51);
    // m_nFrom is still the 51 that the bind put there, so this print runs from 51 to 200 and ends
    // at the last of the 200 records.
    next.m_nTo = 200;
    ASSERT_TRUE(next.StoreChoices(CStringArray()));
    EXPECT_EQ(m_template.m_nRangeFirst, 51);
    EXPECT_EQ(m_template.m_nRangeLast, 200);
    // The print up to record 200 must leave the earlier resume point alone: a third dialog still
    // offers 51, not 201 and not 1.
    CZelPrintDialog again(FALSE);
    again.BindTemplate(&m_template);
    EXPECT_EQ(again.m_nFrom, 51);
}

// Runs StoreChoices without a window, so the limits are checked on the members alone. Each case
// names what goes in and what must come out in the template.
TEST_F(PrintWindows, OkLimitsAndTheJobRange)
{
    Open("range", 200);
    struct Case {
        // The first line of numbers is what the user entered; the second is the expected job range
        // and the page and copy counts expected in the template.
        const char* pszName;
        int nMode, nPages, nRepeat, nFrom, nTo;
        int nFirst, nLast, nStoredPages, nStoredCopies;
    };
    // The mode decides which numbers count. Mode 1 takes all 200 records and ignores From 5 and To
    // 9. Mode 2 orders and limits the pair, so 80 to 20 becomes 20 to 80 and 0 to 500 becomes 1 to
    // 200. Modes 0 and 3 run from 1 to the page count, 40 pages giving 1 to 40. Pages stay within
    // 1 and 10,000,000, copies within 1 and 10,000.
    const Case cases[] = {
        {"all records", 1, 25, 1, 5, 9, 1, 200, 25, 1},
        {"a range 80 to 20 prints 20 to 80", 2, 25, 1, 80, 20, 20, 80, 25, 1},
        {"a range past the records", 2, 25, 1, 0, 500, 1, 200, 25, 1},
        {"by field: 1 to the page count", 3, 40, 1, 5, 9, 1, 40, 40, 1},
        {"pages below 1", 0, 0, 1, 5, 9, 1, 1, 1, 1},
        {"pages from ten million", 0, 12000000, 1, 5, 9, 1, 10000000, 10000000, 1},
        {"repeat 0 prints once", 0, 5, 0, 1, 1, 1, 5, 5, 1},
        {"repeat 12,000 prints 10,000", 0, 5, 12000, 1, 1, 1, 5, 5, 10000},
        {"repeat 9,999 stays", 0, 5, 9999, 1, 1, 1, 5, 5, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case binds a new dialog and then overwrites the members. The order matters:
        // BindTemplate fills them from the template, which still holds what the case before
        // stored, so binding last would undo the case's values.
        CZelPrintDialog dlg(FALSE);
        dlg.BindTemplate(&m_template);
        dlg.m_nPrintMode = c.nMode;
        dlg.m_nPageCount = c.nPages;
        dlg.m_nRepeatCount = c.nRepeat;
        dlg.m_nFrom = c.nFrom;
        dlg.m_nTo = c.nTo;
        // The field name is set in every case and expected back in every case, so it is stored
        // even when the mode doesn't print by field.
        dlg.m_strFieldName = u"Name";
        ASSERT_TRUE(dlg.StoreChoices(CStringArray()));
        EXPECT_EQ(m_template.m_nRangeFirst, c.nFirst);
        EXPECT_EQ(m_template.m_nRangeLast, c.nLast);
        EXPECT_EQ(Prop().SelectionMode, c.nMode);
        EXPECT_EQ(Prop().PageCount, c.nStoredPages);
        EXPECT_EQ(Prop().PrintCopies, c.nStoredCopies);
        EXPECT_EQ(PdU8(Prop().QuantityField), "Name");
        EXPECT_EQ(dlg.m_nPageCount, c.nStoredPages);  // shown at once
    }
    // Leaving "From" and "To".
    CZelPrintDialog dlg(FALSE);
    // The two clamps differ at the bottom: From may become 0, while To never goes below 1. At the
    // top both stop at the record count, so 201 becomes 200. A From of 0 is brought up to 1 only
    // when the choices are stored, as the range case 0 to 500 above shows.
    dlg.BindTemplate(&m_template);
    const std::pair<int, int> from[] = {{-4, 0}, {0, 0}, {7, 7}, {201, 200}};
    for (const auto& [nIn, nOut] : from)
        EXPECT_EQ(dlg.ClampFrom(nIn), nOut) << nIn;
    const std::pair<int, int> to[] = {{-4, 1}, {0, 1}, {7, 7}, {201, 200}};
    for (const auto& [nIn, nOut] : to)
        EXPECT_EQ(dlg.ClampTo(nIn), nOut) << nIn;
}

// Shows that the inputs are checked before anything is written: one blank value among two must
// leave both inputs and the page count as they were, and the same dialog must then accept a
// corrected list.
TEST_F(PrintWindows, RefusedKeyboardInputStoresNothing)
{
    // Code is the first input and Lot the second. The typed values further down are matched by
    // position, so typed[0] belongs to Code and typed[1] to Lot.
    CPXExpressScreen* pCode = AddInput(u"Code", u"Enter the code");
    CPXExpressScreen* pLot = AddInput(u"Lot", u"");
    // A recognisable value to find again after the refusal. Without it an input that had been
    // emptied or half stored would look the same as one left alone.
    pCode->m_strInput = u"old";
    Prop().PageCount = 25;
    // Made by the factory and not by the constructor, since the factory is what the print view's
    // hook calls. It has to collect the input names, keep the template and set the flags, which
    // the next lines check. The unique_ptr takes over the dialog it returns.
    CZelPrintDialog* pCreated = static_cast<CZelPrintDialog*>(PXCreateZelPrintDialog(&m_template));
    std::unique_ptr<CZelPrintDialog> dlg(pCreated);
    ASSERT_EQ(dlg->m_arInputNames.GetSize(), 2);
    EXPECT_EQ(dlg->m_pTemplate, &m_template);
    EXPECT_EQ(dlg->m_pd.Flags, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE);
    dlg->m_nPageCount = 9;

    // The script answers windows that the code under test opens. What it has no answer for is
    // reported to this callback, so an empty list at the end of a test means that no window came
    // up unasked.
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    // The answer is queued before the call that needs it, because StoreChoices shows its message
    // box and waits inside the call.
    script.AnswerMessageBox(IDOK);
    CStringArray typed;
    typed.Add(u"A1");
    // Only the second value is blank. The valid "A1" before it must not reach its input either,
    // which would happen if the values were stored one by one while they are checked.
    typed.Add(u"");
    EXPECT_FALSE(dlg->StoreChoices(typed));
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(PdU8(script.m_messages[0]), "Keyboard input: the data is blank, or enter data that is illegal!");
    EXPECT_EQ(PdU8(pCode->m_strInput), "old");
    // The dialog holds 9 pages by now. The template keeping 25 shows that the refusal comes before
    // the other choices are stored too, not only before the inputs.
    EXPECT_EQ(Prop().PageCount, 25);

    // The same dialog tries again with a full list. No second answer is queued, so another message
    // box would land in the unexpected list.
    typed[1] = u"L-7";
    EXPECT_TRUE(dlg->StoreChoices(typed));
    EXPECT_EQ(PdU8(pCode->m_strInput), "A1");
    EXPECT_EQ(PdU8(pLot->m_strInput), "L-7");
    EXPECT_EQ(Prop().PageCount, 9);
    EXPECT_TRUE(unexpected.empty());
}

// Opens the real window and works it from inside the modal loop. The numbers at the end come out
// of the state that the steps build up, so the steps can't be reordered freely.
TEST_F(PrintWindows, DialogWindowWithoutInputsOrSource)
{
    CZelPrintDialog dlg(FALSE);
    dlg.BindTemplate(&m_template);
    dlg.m_nPageCount = 30;
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    // Only registers the steps: they run while DoModal below has the window open. The steps must
    // press a button that ends the dialog, as DoModal doesn't return before that.
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(PdU8(PdText(d, IDC_ZP_FIELD_LABEL)), "Data Fields:");
        // Verdana, or the narrower face that stands in where the machine lacks it.
        EXPECT_EQ(d.GetWidget()->font().family(), QFontDatabase::hasFamily(QStringLiteral("Verdana"))
                                                       ? QStringLiteral("Verdana")
                                                       : QStringLiteral("Liberation Sans"));
        EXPECT_EQ(d.GetWidget()->font().pixelSize(), 14);
        // The dialog is dragged by its body.
        EXPECT_EQ(static_cast<CRQWNormalDialog&>(d).OnNcHitTest(CPoint(4, 4)), static_cast<LRESULT>(RQW_HTCAPTION));
        EXPECT_FALSE(PdItem(d, IDC_ZP_MODE_ALL)->IsWindowEnabled());
        EXPECT_FALSE(PdItem(d, IDC_ZP_MODE_FIELD)->IsWindowEnabled());
        EXPECT_TRUE(PdItem(d, IDC_ZP_MODE_RANGE)->IsWindowEnabled());
        EXPECT_EQ(PdU8(PdText(d, IDC_ZP_TO)), "10000000");
        auto* pTabs = dynamic_cast<CTabCtrl*>(PdItem(d, IDC_ZP_TABS));
        ASSERT_NE(pTabs, nullptr);
        // With no keyboard inputs in the template the inputs' tab isn't made at all, and neither
        // is its grid: the lookup gives null and not a hidden control.
        EXPECT_EQ(pTabs->GetItemCount(), 1);
        EXPECT_EQ(PdItem(d, IDC_ZP_INPUT_GRID), nullptr);
        for (UINT id : {1139u, 1025u, 1099u})
            EXPECT_TRUE(PdItem(d, id)->IsWindowVisible()) << id;
        for (UINT id : {1056u, 1058u, 1152u, 1153u, 1154u})
            EXPECT_FALSE(PdItem(d, id)->IsWindowVisible()) << id;
        // OK, Cancel, Help and the printer's properties are the library's ribbon buttons.
        const std::tuple<UINT, UINT, int, const char*> buttons[] = {{IDOK, 3477, 16, "&OK"},
                                                                    {IDCANCEL, 3479, 16, "&Cancel"},
                                                                    {IDHELP, 3478, 24, "&Help"},
                                                                    {1025, 0, 16, "&Property..."}};
        // The icon number, the size and the caption are checked per button. The property button
        // has icon 0 but still a size of 16, so the size is asked of the button and not of a
        // picture.
        for (const auto& [nID, nIcon, nSize, pszText] : buttons) {
            auto* b = dynamic_cast<CRQWRibbonButton*>(PdItem(d, nID));
            ASSERT_NE(b, nullptr) << nID;
            EXPECT_EQ(b->GetIconID(), nIcon);
            EXPECT_EQ(b->GetIconSize(), nSize);
            EXPECT_EQ(PdU8(b->GetWindowText()), pszText);
            PdExpectIconOfItsSize(nIcon, nSize);
        }
        // The window's own icon: the printer, 32 pixels.
        EXPECT_EQ(d.GetWidget()->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        // Focus picks the mode of the field; leaving "From" and "To" keeps them in range.
        const std::pair<UINT, UINT> focus[] = {
            {IDC_ZP_FROM, IDC_ZP_MODE_RANGE}, {IDC_ZP_PAGES, IDC_ZP_MODE_PAGES}, {IDC_ZP_TO, IDC_ZP_MODE_RANGE}};
        // Sends the focus message directly, so the check doesn't depend on which window is active.
        // The order From, Pages, To makes the mode change at each step, so a handler that does
        // nothing is noticed. The last step leaves the range mode on, which the OK below stores as
        // mode 2.
        for (const auto& [nEdit, nRadio] : focus) {
            PdItem(d, nEdit)->SendMessage(WM_SETFOCUS);
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_ZP_MODE_PAGES, IDC_ZP_MODE_FIELD), static_cast<int>(nRadio)) << nEdit;
        }
        const std::tuple<UINT, const char16_t*, const char*> leave[] = {{IDC_ZP_FROM, u"-3", "0"},
                                                                        {IDC_ZP_FROM, u"12000000", "10000000"},
                                                                        {IDC_ZP_TO, u"0", "1"},
                                                                        {IDC_ZP_TO, u"80", "80"}};
        // Types a value and then sends the message of leaving the field, which is when the limits
        // apply: -3 becomes 0 in "From", and 0 becomes 1 in "To". The last row leaves 80 in "To",
        // and that value is used further down.
        for (const auto& [nEdit, pszIn, pszOut] : leave) {
            d.SetDlgItemText(static_cast<int>(nEdit), pszIn);
            PdItem(d, nEdit)->SendMessage(WM_KILLFOCUS);
            EXPECT_EQ(PdU8(PdText(d, nEdit)), pszOut);
        }
        // "From" is now 120 and "To" still 80. No leave message follows, so OK itself has to order
        // the pair into 80 to 120 and raise the repeat count from 0 to 1.
        d.SetDlgItemText(IDC_ZP_FROM, u"120");
        d.SetDlgItemText(IDC_ZP_REPEAT, u"0");
        static_cast<CButton*>(PdItem(d, IDOK))->Click();
    });
    // Runs the steps above and comes back once OK has ended the window. The checks that follow
    // read the template, and the dialog object outlives its window.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_template.m_nRangeFirst, 80);
    EXPECT_EQ(m_template.m_nRangeLast, 120);
    EXPECT_EQ(Prop().SelectionMode, 2);
    EXPECT_EQ(Prop().PrintCopies, 1);
    EXPECT_EQ(dlg.GetWindow(), nullptr);
    EXPECT_TRUE(unexpected.empty());
}

// The same dialog with a source and one keyboard input: the second tab, the grid and the field
// list exist now, and a refused OK has to leave the window open for another try.
TEST_F(PrintWindows, DialogWindowWithKeyboardInputsAndFields)
{
    // The source, the input and the properties are set before the factory call, because the
    // factory reads them while it makes the dialog.
    Open("inputs", 12);
    AddInput(u"Code", u"Enter the code")->m_strInput = u"X";
    Prop().QuantityField = u"City";
    Prop().SelectionMode = 0;
    std::unique_ptr<CZelPrintDialog> dlg(static_cast<CZelPrintDialog*>(PXCreateZelPrintDialog(&m_template)));
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto* pTabs = dynamic_cast<CTabCtrl*>(PdItem(d, IDC_ZP_TABS));
        auto* pGrid = dynamic_cast<CGridCtrl*>(PdItem(d, IDC_ZP_INPUT_GRID));
        auto* pFields = dynamic_cast<CComboBox*>(PdItem(d, IDC_ZP_FIELD));
        ASSERT_TRUE(pTabs && pGrid && pFields);
        EXPECT_TRUE(PdItem(d, IDC_ZP_MODE_FIELD)->IsWindowEnabled());
        // The list holds the two columns of the csv in their order, Name and City. The stored
        // quantity field is City, so entry 1 has to be chosen when the window opens.
        ASSERT_EQ(pFields->GetCount(), 2);
        EXPECT_EQ(pFields->GetCurSel(), 1);  // "City"
        EXPECT_EQ(pTabs->GetItemCount(), 2);
        EXPECT_EQ(pTabs->GetCurSel(), 0);
        // One grid row for each input: the prompt in column 0, and the value that was last stored
        // in column 1.
        EXPECT_EQ(PdU8(pGrid->GetItemText(0, 0)), "Enter the code");
        EXPECT_EQ(PdU8(pGrid->GetItemText(0, 1)), "X");
        // The prompt column, read-only, and the value column.
        QAbstractItemModel* pCells = pGrid->GetView()->model();
        EXPECT_EQ(pCells->headerData(0, Qt::Horizontal).toString().toStdString(), "Prompt");
        EXPECT_EQ(pCells->headerData(1, Qt::Horizontal).toString().toStdString(), "Value");
        EXPECT_EQ(pGrid->GetColumnWidth(0), 120);
        EXPECT_EQ(pGrid->GetColumnWidth(1), 350);
        EXPECT_FALSE(pGrid->IsCellEditable(0, 0));
        // The user types into the value cell.
        const auto type = [pCells](const char* pszText) {
            return pCells->setData(pCells->index(0, 1), QString::fromUtf8(pszText), Qt::EditRole);
        };
        // The tabs share one area: with the inputs' tab in front the grid shows and the printer
        // box is hidden, and after the switch it is the other way round.
        EXPECT_TRUE(pGrid->IsWindowVisible());
        EXPECT_FALSE(PdItem(d, 1139)->IsWindowVisible());
        // The user picks the second tab.
        qobject_cast<QTabBar*>(pTabs->GetWidget())->setCurrentIndex(1);
        EXPECT_FALSE(pGrid->IsWindowVisible());
        EXPECT_TRUE(PdItem(d, 1139)->IsWindowVisible());
        // The focus on the field list must switch from the stored mode 0 to printing by field. The
        // mode 3 found in the template at the end comes from this step.
        PdItem(d, IDC_ZP_FIELD)->SendMessage(WM_SETFOCUS);
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_ZP_MODE_PAGES, IDC_ZP_MODE_FIELD), static_cast<int>(IDC_ZP_MODE_FIELD));
        // A blank input keeps the dialog open.
        EXPECT_TRUE(type(""));
        // Queued only now, just before the OK that is to be refused. The click returns after the
        // message box was answered, so the window and the message count can be checked at once.
        script.AnswerMessageBox(IDOK);
        static_cast<CButton*>(PdItem(d, IDOK))->Click();
        EXPECT_TRUE(d.IsWindowVisible());
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_TRUE(type("B2"));
        // Changes the field from City to Name, so that the stored name differs from the one the
        // template started with and can't be a leftover.
        pFields->SetCurSel(0);
        static_cast<CButton*>(PdItem(d, IDOK))->Click();
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    // Looks the input up in the template by name and not through a pointer kept from before, so
    // the check covers what the next print would find there.
    auto* pCode = dynamic_cast<CPXExpressScreen*>(m_template.GetExpressManager().FindExpression(u"Code"));
    ASSERT_NE(pCode, nullptr);
    EXPECT_EQ(PdU8(pCode->m_strInput), "B2");
    EXPECT_EQ(Prop().SelectionMode, 3);
    EXPECT_EQ(PdU8(Prop().QuantityField), "Name");
    // By field the range runs from 1 to the page count. The 25 is the page count the template came
    // with, as the test sets none, and not the 12 records of the source.
    EXPECT_EQ(m_template.m_nRangeFirst, 1);
    EXPECT_EQ(m_template.m_nRangeLast, 25);
    EXPECT_TRUE(unexpected.empty());
}

// Reads the queues of a running print server, so it is skipped where none is given. The name set
// before the window opens must be the one shown, and the one chosen in the window must be the one
// the dialog reports.
TEST_F(PrintWindows, PrinterBoxListsTheQueuesAndTakesTheChoice)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "needs the private CUPS server (scripts/cups-test.sh start)";
    CZelPrintDialog dlg(FALSE);
    dlg.BindTemplate(&m_template);
    dlg.SetDeviceName(u"qv-pdf");
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        // Takes the Qt box behind the control, because changing the index there sends the signal
        // that a user's choice sends, and the text below the box is expected to follow it.
        auto* pBox = qobject_cast<QComboBox*>(PdItem(d, 1139)->GetWidget());
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->currentText(), QStringLiteral("qv-pdf"));
        EXPECT_EQ(PdU8(PdText(d, 1098)), "qv-pdf");
        const int nPs = pBox->findText(QStringLiteral("qv-ps"));
        ASSERT_GE(nPs, 0);
        EXPECT_GE(pBox->findText(QStringLiteral("qv-trays")), 0);
        pBox->setCurrentIndex(nPs);  // as the user chooses it
        EXPECT_EQ(PdU8(PdText(d, 1098)), "qv-ps");
        static_cast<CButton*>(PdItem(d, IDOK))->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(PdU8(dlg.GetDeviceName()), "qv-ps");
    EXPECT_TRUE(unexpected.empty());
}

// A visual proxy that keeps the help ids it is asked for.
class PdHelpProxy : public CFOPVisualProxy {
    // The proxy is installed by its runtime class and not as an object, so the class must be able
    // to create itself. The tests therefore get the instance back through FOGetVisualProxy and a
    // cast.
    DECLARE_DYNCREATE(PdHelpProxy)
public:
    // Only records the id, in the order of the calls, and opens no help window that would hold up
    // the test.
    void ShowHelp(UINT nContextId) override { m_helps.push_back(nContextId); }
    std::vector<UINT> m_helps;
};
IMPLEMENT_DYNCREATE(PdHelpProxy, CFOPVisualProxy)

TEST_F(PrintWindows, RecordFilterModesAndValues)
{
    // 30 records with the city counted modulo 4 give the four distinct values C0 to C3, so the
    // value list has four rows and row n shows "Cn".
    Open("filter", 30, 4);
    struct Case {
        const char* pszName;
        // The mode, script, field and values are what the dialog is opened with. The result and
        // the last two members are what must be found after it has closed.
        int nMode;
        const char16_t* pszScript;
        const char16_t* pszStoredField;
        std::vector<const char16_t*> stored;
        // What the user does: the field chosen (-1 keeps it) and the rows checked or unchecked.
        int nChooseField;
        // Row and state, applied in this order. The order is part of a case: rows 3 and 1 are
        // checked in that sequence, and the values still have to come back as C1, C3.
        std::vector<std::pair<int, bool>> checks;
        INT_PTR nResult;
        int nModeAfter;
        std::vector<const char*> valuesAfter;
    };
    // An accepted choice gives IDOK and keeps its mode. Mode 1 without a script, and mode 2
    // without a field or without a checked value, are refused: the dialog falls back to mode 0 and
    // stays open, so the test cancels it and expects IDCANCEL. With C2 stored and row 0 checked as
    // well, the result is C0 and C2.
    const Case cases[] = {
        {"all records", 0, u"", u"", {}, -1, {}, IDOK, 0, {}},
        {"a script", 1, u"return 1;", u"", {}, -1, {}, IDOK, 1, {}},
        {"no script falls back to all", 1, u"", u"", {}, -1, {}, IDCANCEL, 0, {}},
        {"the stored values stay checked", 2, u"", u"City", {u"C2"}, -1, {{0, true}}, IDOK, 2, {"C0", "C2"}},
        {"a field chosen, nothing checked", 2, u"", u"", {}, 0, {}, IDCANCEL, 0, {}},
        {"no field", 2, u"", u"", {}, -1, {}, IDCANCEL, 0, {}},
        {"checked in list order", 2, u"", u"", {}, 1, {{3, true}, {1, true}}, IDOK, 2, {"C1", "C3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new dialog for each case, with its members filled before DoModal, as the window sets
        // up its radio buttons, field and value list from them.
        CRecordFilterDlg dlg(&m_template);
        dlg.m_nFilterMode = c.nMode;
        dlg.m_strScript = c.pszScript;
        dlg.m_strFieldName = c.pszStoredField;
        for (const char16_t* v : c.stored)
            dlg.m_lstValues.AddTail(v);
        std::vector<CString> unexpected;
        CUiScript script([&](const CString& s) { unexpected.push_back(s); });
        script.RunDialog([&](CDialog& d) {
            auto& f = static_cast<CRecordFilterDlg&>(d);
            auto* pFields = dynamic_cast<CComboBox*>(PdItem(d, IDC_RF_FIELD));
            ASSERT_NE(pFields, nullptr);
            EXPECT_EQ(pFields->GetCount(), 2);
            // Only the controls of the chosen mode can be used: the script and its editor button
            // in mode 1, the value list in mode 2. In mode 0 all three are off.
            EXPECT_EQ(PdItem(d, IDC_RF_SCRIPT)->IsWindowEnabled(), c.nMode == 1);
            EXPECT_EQ(PdItem(d, IDC_RF_SCRIPT_EDITOR)->IsWindowEnabled(), c.nMode == 1);
            EXPECT_EQ(PdItem(d, IDC_RF_VALUES)->IsWindowEnabled(), c.nMode == 2);
            EXPECT_EQ(PdU8(PdText(d, IDC_RF_SCRIPT_EDITOR)), "Script Editor");
            if (c.pszStoredField[0]) {
                // The stored field's values, the chosen ones checked.
                ASSERT_EQ(f.GetValueList().GetItemCount(), 4);
                EXPECT_EQ(PdU8(f.GetValueList().GetItemText(2, 0)), "C2");
                EXPECT_TRUE(f.GetValueList().GetCheck(2));
                EXPECT_FALSE(f.GetValueList().GetCheck(0));
            }
            // The field has to be chosen before the rows are checked, since the value list is
            // filled from the chosen field. -1 leaves the field that the dialog opened with.
            if (c.nChooseField >= 0)  // as the user chooses it
                qobject_cast<QComboBox*>(pFields->GetWidget())->setCurrentIndex(c.nChooseField);
            for (const auto& [nRow, bCheck] : c.checks)
                f.GetValueList().SetCheck(nRow, bCheck);
            static_cast<CButton*>(PdItem(d, IDOK))->Click();
            // The window stays open exactly in the cases whose OK is refused. Those have to be
            // left with Cancel, otherwise DoModal wouldn't return.
            EXPECT_EQ(d.IsWindowVisible(), c.nResult == IDCANCEL);
            if (d.IsWindowVisible()) {
                // Fallen back to all records, still open.
                EXPECT_EQ(d.GetCheckedRadioButton(IDC_RF_MODE_ALL, IDC_RF_MODE_FIELD),
                          static_cast<int>(IDC_RF_MODE_ALL));
                EXPECT_FALSE(PdItem(d, IDC_RF_VALUES)->IsWindowEnabled());
                static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        // Checked for the refused cases too: the fallback to 0 is in the member although the
        // dialog was cancelled.
        EXPECT_EQ(dlg.m_nFilterMode, c.nModeAfter);
        if (c.nResult == IDOK) {
            std::vector<std::string> values;
            // GetNext gives the value at the position and moves the position on; it becomes null
            // after the last value, which ends the loop.
            for (POSITION pos = dlg.m_lstValues.GetHeadPosition(); pos;)
                values.push_back(PdU8(dlg.m_lstValues.GetNext(pos)));
            EXPECT_EQ(values, std::vector<std::string>(c.valuesAfter.begin(), c.valuesAfter.end()));
        }
        EXPECT_TRUE(unexpected.empty());
    }
}

TEST_F(PrintWindows, RecordFilterListsAtMost101ValuesAndHelpGoesToTheProxy)
{
    // 500 records with 500 different cities, far more values than the list takes. It stops after
    // 101, the rows 0 to 100, so the stored C100 sits in the very last row and must still be found
    // and checked there.
    Open("many", 500, 500);
    const ScopedVisualProxy proxy(RUNTIME_CLASS(PdHelpProxy));
    ASSERT_TRUE(proxy.Installed());
    CRecordFilterDlg dlg(&m_template);
    dlg.m_nFilterMode = 2;
    dlg.m_strFieldName = u"City";
    dlg.m_lstValues.AddTail(u"C100");
    // Created without a modal loop, so the test can call the dialog's methods directly and in its
    // own order. In exchange it has to destroy the window itself at the end.
    ASSERT_TRUE(dlg.Create(IDD_RECORD_FILTER, nullptr));
    EXPECT_EQ(dlg.GetValueList().GetItemCount(), 101);
    EXPECT_EQ(PdU8(dlg.GetValueList().GetItemText(100, 0)), "C100");
    EXPECT_TRUE(dlg.GetValueList().GetCheck(100));
    // The script editor's choice of language comes back with the script.
    ScopedRestore<PXScriptEditorFn> editorHook(&CRecordFilterDlg::SetScriptEditorHook, [](CWnd*, CExtTabModelManager*, CString& s, int& n, BOOL& bVB) {
        // Stands in for the script editor. The script, the language index and the flag are handed
        // back through the references, and TRUE says that the user accepted them.
        s = u"Filter = True";
        n = 1;
        bVB = TRUE;
        return TRUE;
    }, nullptr);
    dlg.CheckRadioButton(IDC_RF_MODE_ALL, IDC_RF_MODE_FIELD, IDC_RF_MODE_SCRIPT);
    // The dialog was opened in mode 2, in which the editor button is off. Checking the other radio
    // button above only moves the mark, so the button is enabled by hand before the click.
    static_cast<CButton*>(dlg.GetDlgItem(IDC_RF_SCRIPT_EDITOR))->EnableWindow(TRUE);
    static_cast<CButton*>(dlg.GetDlgItem(IDC_RF_SCRIPT_EDITOR))->Click();
    CRecordFilterDlg::SetScriptEditorHook(nullptr);
    EXPECT_EQ(PdU8(dlg.m_strScript), "Filter = True");
    EXPECT_EQ(PdU8(dlg.GetDlgItemText(IDC_RF_SCRIPT)), "Filter = True");
    // The language comes back in two forms, the index 1 and the name VBScript, and the dialog has
    // to keep both along with the script text.
    EXPECT_EQ(dlg.m_nLanguageIndex, 1);
    EXPECT_EQ(PdU8(dlg.m_strLanguage), "VBScript");
    dlg.OnHelp();
    auto* pProxy = dynamic_cast<PdHelpProxy*>(FOGetVisualProxy());
    ASSERT_NE(pProxy, nullptr);
    // Exactly one request, with the dialog's own resource id as its help topic.
    EXPECT_EQ(pProxy->m_helps, std::vector<UINT>{IDD_RECORD_FILTER});
    dlg.DestroyWindow();
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(PrintProgress, TextsBarAndCancel)
{
    // The status window holds the job's cancelled state, and the dialog only gets a pointer to it.
    // It is made first and so outlives the dialog, since locals are destroyed in reverse order.
    CPrintStatusWnd status;
    ASSERT_TRUE(status.Create(nullptr, u"Job"));
    CPrintProgressDlg dlg(nullptr, &status);
    ASSERT_TRUE(dlg.IsWindow());
    dlg.SetJobTexts(u"Invoices.kbt", u"qv-pdf", u"ipp");
    // The bar runs from 1 to 10 and not from 0, so its percentage is the page less 1 out of 9:
    // page 1 gives 0%, page 4 gives 3 of 9 or 33%, and page 10 gives 100%.
    dlg.SetRange(1, 10);
    EXPECT_TRUE(dlg.IsWindowVisible());
    struct {
        int nPage;
        const char* pszText;
        const char* pszBar;
    } const pages[] = {{1, "Page 1 of 10", "0%"}, {4, "Page 4 of 10", "33%"}, {10, "Page 10 of 10", "100%"}};
    for (const auto& p : pages) {
        dlg.SetPage(p.nPage, 10);
        EXPECT_EQ(PdU8(dlg.GetDlgItemText(IDC_PP_PAGE)), p.pszText);
        EXPECT_EQ(dlg.GetBar().GetPos(), p.nPage);
        EXPECT_EQ(PdU8(dlg.GetBar().GetBarText()), p.pszBar);
        // The text is read from the Qt bar as well, because that is what gets painted. A
        // percentage computed by Qt in its own way would show up as a difference here.
        auto* bar = qobject_cast<QProgressBar*>(dlg.GetBar().GetWidget());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text().toStdString(), p.pszBar);
    }
    const std::pair<UINT, const char*> texts[] = {
        {IDC_PP_DOCUMENT, "Invoices.kbt"}, {IDC_PP_PRINTER, "qv-pdf"}, {IDC_PP_PORT, "ipp"}};
    for (const auto& [nID, pszText] : texts)
        EXPECT_EQ(PdU8(dlg.GetDlgItemText(static_cast<int>(nID))), pszText);
    EXPECT_FALSE(status.IsCancelled());
    // One click has to do two things: set the cancelled state that the status window reports, and
    // disable the button so that it can't be pressed a second time.
    static_cast<CButton*>(dlg.GetDlgItem(IDCANCEL))->Click();
    EXPECT_TRUE(status.IsCancelled());
    EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    status.DestroyWindow();
}

// A global, as the log hook is a plain function pointer: a lambda converts to one only if it
// captures nothing, so it can't reach a local of the test.
std::vector<std::string> g_pdLog;

TEST(PrintProgress, BatchModeLogsInsteadOfShowing)
{
    // Emptied before the hook goes in, and the hook goes in before the progress object is made, so
    // the log holds every line of this run and none of an earlier one.
    g_pdLog.clear();
    ScopedRestore<void (*)(const CString&)> logHook(&CPrintProgressDlg::SetLogHook, [](const CString& s) { g_pdLog.push_back(s.ToUtf8()); }, nullptr);
    // The print view's hook: nobody watches an offscreen run.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    // The factory chooses the form by itself: on the offscreen platform it gives a batch object
    // that never makes a window. The empty last argument is the port.
    std::unique_ptr<FOPrintProgress> p(PXCreatePrintProgress(nullptr, u"Labels.kbt", u"qv-ps", CString()));
    auto* dlg = dynamic_cast<CPrintProgressDlg*>(p.get());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsBatch());
    EXPECT_FALSE(dlg->IsWindow());
    // 250 pages make only four page lines: the first, every hundredth and the last, so 1, 100, 200
    // and 250. The page text is kept for each call all the same, which is why it reads "Page 250
    // of 250" at the end.
    p->SetRange(1, 250);
    for (int i = 1; i <= 250; ++i)
        p->SetPage(i, 250);
    EXPECT_EQ(PdU8(dlg->GetPageText()), "Page 250 of 250");
    CPrintProgressDlg::SetLogHook(nullptr);
    EXPECT_EQ(g_pdLog, (std::vector<std::string>{"Process: Printing Labels.kbt on the qv-ps", "Process: Page 1 of 250",
                                                 "Process: Page 100 of 250", "Process: Page 200 of 250",
                                                 "Process: Page 250 of 250"}));
    // Installs the hooks for the whole process, so after the two checks they are set back to a
    // default object and later tests start without them.
    PXInstallPrintWindows();
    EXPECT_EQ(ThePrintWindowHooks().pfnCreateProgress, &PXCreatePrintProgress);
    EXPECT_EQ(ThePrintWindowHooks().pfnCreatePrintDialog, &PXCreateZelPrintDialog);
    ThePrintWindowHooks() = FOPrintWindowHooks();
}

// On a real X server: the screen shows the window as it draws itself, and a click on Cancel
// aborts the job.
TEST(XDisplayPrintProgress, ClickOnCancelAbortsTheJob)
{
    // The pixel comparison and the mouse click need a real window on an X server. With another Qt
    // platform the test is skipped and not failed.
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    for (const char* tool : {"xdotool", "import", "compare"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    using xdisplay::Tool;
    using xdisplay::WaitFor;
    CPrintStatusWnd status;
    ASSERT_TRUE(status.Create(nullptr, u"Job"));
    CPrintProgressDlg dlg(nullptr, &status);
    dlg.SetJobTexts(u"Invoices.kbt", u"qv-pdf", u"ipp");
    dlg.SetRange(1, 10);
    dlg.SetPage(4, 10);
    QWidget* w = dlg.GetWidget();
    // A shown window isn't on the screen yet. Until the server has exposed it a screenshot could
    // catch an empty area, and the extra pump after it lets pending painting finish.
    ASSERT_TRUE(WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);

    const QString dir = QDir::tempPath();
    const QString grabFile = dir + QStringLiteral("/qv_progress_grab.png");
    const QString shotFile = dir + QStringLiteral("/qv_progress_shot.png");
    // The alpha channel is dropped by the conversion, so the picture that the widget draws of
    // itself can be compared with a screenshot, which has only opaque pixels.
    ASSERT_TRUE(w->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
    const QString crop =
        QString::number(w->width()) + QStringLiteral("x") + QString::number(w->height()) + QStringLiteral("+0+0");
    Tool(QStringLiteral("import"),
         {QStringLiteral("-window"), QString::number(w->winId()), QStringLiteral("-crop"), crop, shotFile});
    QString err;
    // The AE metric counts the pixels that differ. The compare tool writes the count to its error
    // output, hence the read of err, and null: discards the difference picture. Only a count of 0
    // passes, so even one pixel off is a failure.
    Tool(QStringLiteral("compare"),
         {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")}, &err);
    EXPECT_EQ(err.trimmed(), QStringLiteral("0"));

    // The mouse tool works in screen coordinates, so the middle of the button is mapped from the
    // widget to the screen first.
    QWidget* cancel = dlg.GetDlgItem(IDCANCEL)->GetWidget();
    const QPoint c = cancel->mapToGlobal(cancel->rect().center());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y()),
                                     QStringLiteral("click"), QStringLiteral("1")});
    // The click travels through the X server and arrives later as an event, so the state is waited
    // for and not read at once.
    EXPECT_TRUE(WaitFor([&] { return status.IsCancelled() == TRUE; }));
    status.DestroyWindow();
}

// ---- The template's print-setting dialogs

TEST_F(PrintWindows, ImpositionStoresCorrectedValuesOnlyOnOk)
{
    // Records per sheet from the typed text, repeat at least 1.
    const std::tuple<const char16_t*, int, int, int> cases[] = {
        {u"12abc", 0, 12, 1}, {u"x", 3, 1, 3}, {u"", -2, 1, 1}, {u"0", 1, 1, 1}, {u"7", 4, 7, 4}};
    // The text is read up to the first character that isn't a digit, so "12abc" gives 12. No
    // digits at all, an empty text and "0" all give 1, and a repeat count of -2 gives 1 as well.
    // The last case leaves 7 records and a repeat of 4 in the template.
    for (const auto& [pszRecords, nRepeat, nRecords, nCopies] : cases) {
        CImpositionDlg dlg(&m_template, nullptr);
        dlg.m_strRecordsPerSheet = pszRecords;
        dlg.m_nRepeatCopies = nRepeat;
        dlg.StoreSettings();
        EXPECT_EQ(Prop().RecordsPerSheet, nRecords) << PdU8(pszRecords);
        EXPECT_EQ(Prop().RepeatCopies, nCopies) << PdU8(pszRecords);
    }

    // The window: crop marks follow the bleed list, and Cancel stores nothing.
    Prop().BleedMode = 0;
    Prop().CropMarkStyle = 3;
    Prop().RecordsPerSheet = 4;
    Prop().CropMarkColor = 255;
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(PdU8(PdText(d, CImpositionDlg::kRecordsID)), "4");
        auto* pCrop = dynamic_cast<CComboBox*>(PdItem(d, CImpositionDlg::kCropStyleID));
        ASSERT_NE(pCrop, nullptr);
        EXPECT_EQ(pCrop->GetCount(), 6);
        EXPECT_EQ(pCrop->GetCurSel(), 3);
        // The template is set to bleed mode 0, and without a bleed there are no crop marks to set
        // up: their style, gap and colour are off.
        for (UINT id : {CImpositionDlg::kCropStyleID, CImpositionDlg::kCropGapID, CImpositionDlg::kColorID})
            EXPECT_FALSE(PdItem(d, id)->IsWindowEnabled()) << id;
        // Changing the list in the open window must switch the crop controls on at once, without
        // waiting for OK.
        qobject_cast<QComboBox*>(PdItem(d, CImpositionDlg::kBleedModeID)->GetWidget())->setCurrentIndex(1);
        EXPECT_TRUE(PdItem(d, CImpositionDlg::kCropGapID)->IsWindowEnabled());
        d.SetDlgItemText(CImpositionDlg::kRepeatID, u"9");
        static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
    });
    CImpositionDlg cancelled(&m_template, nullptr);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(Prop().BleedMode, 0);
    // The 4 is what the last case of the loop above stored. The 9 typed into the cancelled window
    // must not have replaced it.
    EXPECT_EQ(Prop().RepeatCopies, 4);

    // The same corrections as in the loop, this time through the window's text fields and OK:
    // "12abc" is stored as 12 and a repeat of "0" as 1.
    script.RunDialog([&](CDialog& d) {
        d.SetDlgItemText(CImpositionDlg::kRecordsID, u"12abc");
        d.SetDlgItemText(CImpositionDlg::kRepeatID, u"0");
        static_cast<CButton*>(PdItem(d, IDOK))->Click();
    });
    CImpositionDlg accepted(&m_template, nullptr);
    EXPECT_EQ(accepted.DoModal(), IDOK);
    EXPECT_EQ(Prop().RecordsPerSheet, 12);
    EXPECT_EQ(Prop().RepeatCopies, 1);
    EXPECT_EQ(Prop().CropMarkStyle, 3);  // kept while disabled
    EXPECT_TRUE(unexpected.empty());
}

// Each setting of the two layout dialogs, changed in the window one after the other: OK stores
// it in the template and the dialog says it changed something.
TEST_F(PrintWindows, EveryLayoutSettingChangedInItsDialogReachesTheTemplate)
{
    // This and the two helpers below build a step for the table. The returned function runs later,
    // inside the dialog, so it keeps its arguments by value: references to them would be dead by
    // then.
    const auto typed = [](UINT nID, const char16_t* psz) {
        return [nID, psz](CDialog& d) { d.SetDlgItemText(static_cast<int>(nID), psz); };
    };
    const auto chosen = [](UINT nID, int nIndex) {
        return [nID, nIndex](CDialog& d) {
            // Set on the Qt box, so that the dialog is told about the new choice as it is when a
            // user makes it.
            qobject_cast<QComboBox*>(PdItem(d, nID)->GetWidget())->setCurrentIndex(nIndex);
        };
    };
    // Clicks a check box and so turns it over. The expected value 1 holds only for a setting that
    // is off before, which the loop makes sure of.
    const auto checked = [](UINT nID) {
        return [nID](CDialog& d) { static_cast<CButton*>(PdItem(d, nID))->Click(); };
    };
    using P = CPXTemplateProperty;
    const struct {
        const char* name;
        bool bRepetition;
        std::function<void(CDialog&)> change;
        // Reads the setting back as a double, so that one table can hold counts, lengths, switches
        // and a colour. All of them fit into a double without loss.
        std::function<double(const P&)> stored;
        double dValue;
    } rows[] = {
        {"bleed mode", false, chosen(CImpositionDlg::kBleedModeID, 2), [](const P& p) { return p.BleedMode; }, 2},
        {"bleed width", false, typed(CImpositionDlg::kBleedWidthID, u"0.3"), [](const P& p) { return p.BleedWidth; }, 0.3},
        {"crop style", false, chosen(CImpositionDlg::kCropStyleID, 4), [](const P& p) { return p.CropMarkStyle; }, 4},
        {"crop gap", false, typed(CImpositionDlg::kCropGapID, u"0.07"), [](const P& p) { return p.CropMarkGap; }, 0.07},
        {"crop width", false, typed(CImpositionDlg::kCropWidthID, u"0.21"), [](const P& p) { return p.CropMarkWidth; }, 0.21},
        {"crop height", false, typed(CImpositionDlg::kCropHeightID, u"0.17"), [](const P& p) { return p.CropMarkHeight; }, 0.17},
        {"both sides", false, checked(CImpositionDlg::kBothSidesID), [](const P& p) { return p.CropMarksBothSides; }, 1},
        {"crop colour", false,
         [](CDialog& d) {
             auto* pColor = dynamic_cast<FOPDropDownColorPickerButton*>(PdItem(d, CImpositionDlg::kColorID));
             ASSERT_NE(pColor, nullptr);
             pColor->SetColor(RGB(0x12, 0x34, 0x56));
         },
         [](const P& p) { return p.CropMarkColor; }, RGB(0x12, 0x34, 0x56)},
        {"records per sheet", false, typed(CImpositionDlg::kRecordsID, u"6"), [](const P& p) { return p.RecordsPerSheet; }, 6},
        {"split every", false, typed(CImpositionDlg::kSplitID, u"25"), [](const P& p) { return p.SplitEveryRecords; }, 25},
        {"repeat", false, typed(CImpositionDlg::kRepeatID, u"3"), [](const P& p) { return p.RepeatCopies; }, 3},
        {"calibrate", false, checked(CImpositionDlg::kCalibrateID), [](const P& p) { return p.CalibrateShift; }, 1},
        {"offset x", false, typed(CImpositionDlg::kOffsetXID, u"1.25"), [](const P& p) { return p.CalibrateOffsetX; }, 1.25},
        {"offset y", false, typed(CImpositionDlg::kOffsetYID, u"-0.5"), [](const P& p) { return p.CalibrateOffsetY; }, -0.5},
        {"by parameters", false, checked(CImpositionDlg::kParameterID), [](const P& p) { return p.PrintConditionMode; }, 1},
        {"total pages", false, typed(CImpositionDlg::kTotalPagesID, u"9"), [](const P& p) { return p.BillingTotalPages; }, 9},
        {"first page", false, typed(CImpositionDlg::kFirstPageID, u"2"), [](const P& p) { return p.BillingFirstPage; }, 2},
        {"last page", false, typed(CImpositionDlg::kLastPageID, u"8"), [](const P& p) { return p.BillingLastPage; }, 8},
        {"stack order", true, chosen(CRepetitionDlg::kPageOrderID, 0), [](const P& p) { return p.RepeatPriority[0]; }, 0},
        {"page direction", true, chosen(CRepetitionDlg::kPageDirectionID, 1), [](const P& p) { return p.PageOrderDirection; }, 1},
        {"across", true, chosen(CRepetitionDlg::kHorizontalDirectionID, 1), [](const P& p) { return p.HorizontalDirection; }, 1},
        {"down", true, chosen(CRepetitionDlg::kVerticalDirectionID, 1), [](const P& p) { return p.VerticalDirection; }, 1},
        {"duplex", true, chosen(CRepetitionDlg::kDuplexID, 2), [](const P& p) { return p.DuplexMode; }, 2},
        {"split on", true, checked(CRepetitionDlg::kSplitOnID), [](const P& p) { return p.SplitPrintOn; }, 1},
        {"split papers", true, typed(CRepetitionDlg::kSplitPapersID, u"6"), [](const P& p) { return p.SplitEveryPapers; }, 6},
    };
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    // All rows work on one template and build on each other. The bleed mode comes first and stays
    // at 2, as the crop controls of the rows after it are off while the bleed mode is 0.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The setting must differ from its new value beforehand. Otherwise the row would pass even
        // if the dialog stored nothing, as when a default is changed to the value used here.
        ASSERT_NE(r.stored(Prop()), r.dValue);
        script.RunDialog([&](CDialog& d) {
            r.change(d);
            static_cast<CButton*>(PdItem(d, IDOK))->Click();
        });
        // Run opens the dialog itself and answers whether something was changed. The step has to
        // be queued before the call, since the call comes back only after the window has closed.
        EXPECT_TRUE(r.bRepetition ? CRepetitionDlg::Run(m_template) : CImpositionDlg::Run(m_template));
        // No step left over means that the dialog did open and run this one. A step left waiting
        // would be played in the next row's dialog.
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_DOUBLE_EQ(r.stored(Prop()), r.dValue);
    }
    // OK with nothing changed: neither dialog says it changed something.
    for (bool bRepetition : {false, true}) {
        // By now the template holds the changed values of all rows. Writing the same values back
        // on OK must not count as a change.
        SCOPED_TRACE(bRepetition);
        script.RunDialog([&](CDialog& d) { static_cast<CButton*>(PdItem(d, IDOK))->Click(); });
        EXPECT_FALSE(bRepetition ? CRepetitionDlg::Run(m_template) : CImpositionDlg::Run(m_template));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(unexpected.empty());
}

// The three priorities are always a permutation of 0, 1 and 2. The first part checks the
// arithmetic without a window, the later ones the preview's numbering and the lists in the window.
TEST_F(PrintWindows, RepetitionRebalancesPrioritiesAndPreviewsTwoSheets)
{
    struct Case {
        int before[3];
        int nChanged, nValue;
        int after[3];
    };
    // One entry gets a new value and the two others fill the free places in the order they had.
    // Setting entry 2 of 0, 1, 2 to 0 gives 0, 1, 0 for a moment; the others then become 1 and 2,
    // so the result is 1, 2, 0.
    const Case cases[] = {{{0, 1, 2}, 2, 0, {1, 2, 0}}, {{0, 1, 2}, 0, 2, {2, 0, 1}}, {{2, 0, 1}, 1, 2, {1, 2, 0}}};
    for (const Case& c : cases) {
        CRepetitionDlg dlg(&m_template, nullptr);
        for (int i = 0; i < 3; ++i)
            dlg.m_nPriority[i] = c.before[i];
        // The new value is put in first, so two entries can be equal at this point.
        // RebalancePriorities is told which one the user chose and has to leave that one alone.
        dlg.m_nPriority[c.nChanged] = c.nValue;
        dlg.RebalancePriorities(c.nChanged);
        EXPECT_EQ(std::vector<int>(dlg.m_nPriority, dlg.m_nPriority + 3), std::vector<int>(c.after, c.after + 3));
    }

    // Page order first: the front cards hold the first sheet's units, the back ones the second's.
    CRepetitionDlg dlg(&m_template, nullptr);
    EXPECT_EQ(dlg.m_nColumns, 5);  // without a page
    EXPECT_EQ(dlg.m_nRows, 3);
    dlg.m_nColumns = 3;
    dlg.m_nRows = 1;
    dlg.m_nPriority[0] = 0, dlg.m_nPriority[1] = 1, dlg.m_nPriority[2] = 2;
    // The preview always plays through two sheets without splitting, whatever the template says,
    // so that the effect of the page order can be seen.
    const ImpositionOrderRecord rec = dlg.MakePreviewRecord();
    EXPECT_EQ(rec.SheetCount, 2);
    EXPECT_EQ(rec.SplitPrintOn, 0);
    // Three cells on each of two sheets. With the page order first the count moves to the next
    // sheet before it moves to the next cell: 1 goes on sheet one, 2 on sheet two, 3 on sheet one
    // again. So the front gets 1, 3, 5 and the back 2, 4, 6.
    dlg.GetPreview().SetLayout(1, rec, 210, 297, 5, 5);
    CArray<int, int> front, back;
    ASSERT_TRUE(dlg.GetPreview().GetCardNumbers(front, back));
    EXPECT_EQ(std::vector<int>(front.GetData(), front.GetData() + front.GetSize()), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(std::vector<int>(back.GetData(), back.GetData() + back.GetSize()), (std::vector<int>{2, 4, 6}));

    // One cell: the axes' lists are off, page order stays; Cancel after a rebalance stores nothing.
    Prop().RepeatPriority[0] = 0, Prop().RepeatPriority[1] = 1, Prop().RepeatPriority[2] = 2;
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        // With one cell on the sheet there is no order or direction across or down, and no choice
        // of what comes first. The page direction and duplex still matter and stay on.
        for (UINT id : {CRepetitionDlg::kPageOrderID, CRepetitionDlg::kHorizontalOrderID,
                        CRepetitionDlg::kVerticalOrderID, CRepetitionDlg::kHorizontalDirectionID,
                        CRepetitionDlg::kVerticalDirectionID})
            EXPECT_FALSE(PdItem(d, id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(PdItem(d, CRepetitionDlg::kPageDirectionID)->IsWindowEnabled());
        EXPECT_TRUE(PdItem(d, CRepetitionDlg::kDuplexID)->IsWindowEnabled());
        // Index 0 is given to the vertical order, the third priority, even though its list is off.
        // From 0, 1, 2 the rebalance makes 1, 2, 0, and the two other lists have to show that:
        // page order 1, horizontal order 2.
        qobject_cast<QComboBox*>(PdItem(d, CRepetitionDlg::kVerticalOrderID)->GetWidget())->setCurrentIndex(0);
        const auto sel = [&](UINT id) { return dynamic_cast<CComboBox*>(PdItem(d, id))->GetCurSel(); };
        EXPECT_EQ(sel(CRepetitionDlg::kPageOrderID), 1);
        EXPECT_EQ(sel(CRepetitionDlg::kHorizontalOrderID), 2);
        static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
    });
    CRepetitionDlg one(&m_template, nullptr);
    // Set after the constructor, which gives 5 by 3 without a page, and before DoModal, which
    // decides from the cells what lists to enable.
    one.m_nColumns = one.m_nRows = 1;
    EXPECT_EQ(one.DoModal(), IDCANCEL);
    // The rebalance took place in the dialog's own copy, so after Cancel the template's third
    // priority is still 2 and not 0.
    EXPECT_EQ(Prop().RepeatPriority[2], 2);
    EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? std::string() : PdU8(unexpected[0]));
}

// The sizes shown are the page's own in its unit: the paper is the page's sheet, and the cells
// are those the print engine fits in the printable rectangle (8 x 11 in, a layout of 2.5 in
// square, gaps of 1 in: 2 x 3 cells).
TEST_F(PrintWindows, RepetitionShowsThePageSizesInItsUnitAndTheCellsThatPrint)
{
    // A template may come without a page, so one is made if needed. The sizes below belong to the
    // page, not to the template.
    CExtTabModel* pPage = m_template.GetTemplatePage(0);
    if (!pPage)
        pPage = dynamic_cast<CExtTabModel*>(m_template.NewPage(u"Page"));
    ASSERT_NE(pPage, nullptr);
    CPXTabPageView view;  // a window: the screen's resolution is in force from here on
    view.SetTemplateModel(&m_template);
    view.SetPageModel(pPage);
    // The page keeps its sizes in pixels, so the inches of this test are converted with the
    // resolution of each axis. The view has to exist before this, as a later change of resolution
    // would make the numbers wrong.
    const double dDpiX = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, FALSE), dDpiY = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, TRUE);
    ASSERT_GT(dDpiX, 0.0);
    pPage->SetScaledPageRect(CRect(0, 0, static_cast<int>(8 * dDpiX) - 1, static_cast<int>(11 * dDpiY) - 1));
    // A cell of 2.5 in with a gap of 1 in takes 3.5 in, and the last cell needs no gap behind it.
    // Across, (8 + 1) / 3.5 is 2.57, so 2 columns; down, (11 + 1) / 3.5 is 3.43, so 3 rows.
    const double dSideX = 2.5 * dDpiX, dSideY = 2.5 * dDpiY;
    pPage->SetPageExtents(&dSideX, &dSideY);
    struct Case {
        int nUnit;
        double dGap;
        double dPaperW, dPaperH, dLayout;
    };
    // The same layout in four units. The gap is one inch in the unit, and the layout is 2.5 times
    // that: 63.5 mm, 180 pt, 6.35 cm. The paper columns hold only the length of an inch at first
    // and are scaled in the loop.
    const Case cases[] = {
        {FO_UNIT_INCH, 1.0, 1.0, 1.0, 2.5},
        {FO_UNIT_MILLIMETER, 25.4, 25.4, 25.4, 63.5},
        {FO_UNIT_POINT, 72.0, 72.0, 72.0, 180.0},
        {FO_UNIT_CENTIMETER, 2.54, 2.54, 2.54, 6.35},
    };
    // The sheet, not its printable rectangle less a margin.
    const CSize twips = pPage->GetPaperTwips();
    // A twip is 1/1440 inch. The sheet has to be wider than the 8 in of the printable rectangle,
    // otherwise the checks couldn't tell which of the two the dialog shows.
    ASSERT_GT(twips.cx, 8 * 1440);
    // Taken by value, as the two paper sizes of the case are multiplied by the sheet's inches here
    // and the table is constant.
    for (Case c : cases) {
        c.dPaperW *= twips.cx / 1440.0;  // the unit's length of an inch times the sheet's inches
        c.dPaperH *= twips.cy / 1440.0;
        // The gaps are numbers in the page's unit, so the unit and both gaps are set together
        // before the dialog is built from the page.
        pPage->SetMeasureUnitValue(c.nUnit);
        pPage->GetPageProperty().HorizontalGap = c.dGap;
        pPage->GetPageProperty().VerticalGap = c.dGap;
        CRepetitionDlg dlg(&m_template, pPage);
        EXPECT_NEAR(dlg.m_dPaperWidth, c.dPaperW, 0.01) << c.nUnit;
        EXPECT_NEAR(dlg.m_dPaperHeight, c.dPaperH, 0.01) << c.nUnit;
        EXPECT_NEAR(dlg.m_dLayoutWidth, c.dLayout, 1e-3) << c.nUnit;
        EXPECT_NEAR(dlg.m_dLayoutHeight, c.dLayout, 1e-3) << c.nUnit;
        EXPECT_DOUBLE_EQ(dlg.m_dColumnGap, c.dGap);
        EXPECT_EQ(dlg.m_nColumns, 2) << c.nUnit;
        EXPECT_EQ(dlg.m_nRows, 3) << c.nUnit;
        // The print view counts its cells by itself. Its 6 must agree with the 2 by 3 of the
        // dialog, so that the window doesn't promise a layout that prints differently.
        view.ComputeSheetCells();
        EXPECT_EQ(view.CellsPerSheet, dlg.m_nColumns * dlg.m_nRows) << c.nUnit;

        // OK without a change stores nothing of the page: its size, gaps and layout stay, and
        // nothing is left to save.
        pPage->SetModifiedFlag(FALSE);
        // Both flags are cleared just before the dialog opens, so a flag found set afterwards can
        // only come from this dialog.
        m_template.SetModified(FALSE);
        const int nMode = pPage->GetPageLayoutMode();
        const CRect rcCanvas = pPage->GetCanvasRect();
        double w = 0, h = 0;
        pPage->GetPageExtents(&w, &h);
        // This script accepts no surprise at all: a window without an answer is a failure straight
        // away and isn't gathered in a list.
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([](CDialog& d) { static_cast<CButton*>(PdItem(d, IDOK))->Click(); });
        CRepetitionDlg shown(&m_template, pPage);
        EXPECT_EQ(shown.DoModal(), IDOK);
        EXPECT_FALSE(shown.m_bChanged) << c.nUnit;
        double w2 = 0, h2 = 0;
        pPage->GetPageExtents(&w2, &h2);
        // Compared exactly, without a tolerance. Sizes that went through the text fields would
        // come back rounded, for instance in centimetres, so an untouched field must not be
        // written to the page.
        EXPECT_EQ(std::make_pair(w2, h2), std::make_pair(w, h)) << c.nUnit;
        EXPECT_EQ(pPage->GetCanvasRect(), rcCanvas) << c.nUnit;
        EXPECT_EQ(pPage->GetPageLayoutMode(), nMode) << c.nUnit;
        EXPECT_DOUBLE_EQ(pPage->GetPageProperty().HorizontalGap, c.dGap) << c.nUnit;
        EXPECT_FALSE(pPage->IsModified()) << c.nUnit;
        EXPECT_FALSE(m_template.IsModified()) << c.nUnit;
    }

    // A label size and gaps typed in: the page takes them, and the print engine fits those cells.
    pPage->SetMeasureUnitValue(FO_UNIT_INCH);
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    // Filled inside the steps, because the dialog that gets the typed sizes is seen there as the
    // open window; they are checked after it has closed.
    int nColumns = 0, nRows = 0;
    script.RunDialog([&](CDialog& d) {
        // Each typed text is taken into account at once. The checks between the lines follow the
        // cell count while the sizes change, before any OK.
        d.SetDlgItemText(CRepetitionDlg::kLayoutHeightID, u"2");
        d.SetDlgItemText(CRepetitionDlg::kColumnGapID, u"0.5");
        d.SetDlgItemText(CRepetitionDlg::kRowGapID, u"0.25");
        // A label too wide for two columns turns the horizontal lists off as it is typed.
        d.SetDlgItemText(CRepetitionDlg::kLayoutWidthID, u"5");
        // At 5 in wide with a gap of 0.5 in only (8 + 0.5) / 5.5 = 1.5 columns fit, so one. The
        // lists across go off, while those for the rows stay on.
        EXPECT_FALSE(PdItem(d, CRepetitionDlg::kHorizontalOrderID)->IsWindowEnabled());
        EXPECT_FALSE(PdItem(d, CRepetitionDlg::kHorizontalDirectionID)->IsWindowEnabled());
        EXPECT_TRUE(PdItem(d, CRepetitionDlg::kVerticalOrderID)->IsWindowEnabled());
        d.SetDlgItemText(CRepetitionDlg::kLayoutWidthID, u"3.5");
        // 3.5 in makes (8 + 0.5) / 4 = 2.1, so two columns again, and the lists have to come back
        // without the window being reopened.
        EXPECT_TRUE(PdItem(d, CRepetitionDlg::kHorizontalOrderID)->IsWindowEnabled());
        // The preview shows the cells of the sizes typed: a sheet of 2 x 5 cards.
        CArray<int, int> front, back;
        ASSERT_TRUE(static_cast<CRepetitionDlg&>(d).GetPreview().GetCardNumbers(front, back));
        EXPECT_EQ(front.GetSize(), 10);
        static_cast<CButton*>(PdItem(d, IDOK))->Click();
        nColumns = static_cast<CRepetitionDlg&>(d).m_nColumns;
        nRows = static_cast<CRepetitionDlg&>(d).m_nRows;
    });
    CRepetitionDlg typed(&m_template, pPage);
    EXPECT_EQ(typed.DoModal(), IDOK);
    // The dialog says it changed something; the page and its template are to be saved.
    EXPECT_TRUE(typed.m_bChanged);
    EXPECT_TRUE(pPage->IsModified());
    EXPECT_TRUE(m_template.IsModified());
    EXPECT_EQ(nColumns, 2);  // (8 + 0.5) / 4 in
    EXPECT_EQ(nRows, 5);     // (11 + 0.25) / 2.25 in
    double w = 0, h = 0;
    pPage->GetPageExtents(&w, &h);
    // The page holds pixels, so a typed size may be off by up to one pixel after the conversion.
    EXPECT_NEAR(w, 3.5 * dDpiX, 1.0);
    EXPECT_NEAR(h, 2 * dDpiY, 1.0);
    EXPECT_DOUBLE_EQ(pPage->GetPageProperty().VerticalGap, 0.25);
    // The same agreement as before, now for the typed sizes: the print view must find 2 times 5
    // cells as well.
    view.ComputeSheetCells();
    EXPECT_EQ(view.CellsPerSheet, 10);
}

TEST_F(PrintWindows, EmbedPostScriptKeepsBuiltInSetsAndWritesUserSets)
{
    // A reference to the template's own list. The dialog edits its own copy, so the checks on this
    // list tell what has really been saved and those on the dialog what is only being edited.
    PostScriptSnippetList& sets = Prop().Snippets;
    ASSERT_EQ(sets.GetCount(), 5);
    CEmbedPostScriptDlg dlg(m_template);
    dlg.LoadSets();
    // The first five sets, 0 to 4, are built in: they can be looked at but neither edited nor
    // saved.
    for (int i = 0; i < 5; ++i) {
        dlg.ShowSelection(i);
        EXPECT_FALSE(dlg.IsEditable()) << i;
        EXPECT_FALSE(dlg.IsSaveEnabled()) << i;
    }
    // The new set gets index 5, right behind the built-in ones, is selected at once and can be
    // edited.
    dlg.OnNewSet();
    EXPECT_EQ(dlg.GetSelection(), 5);
    EXPECT_TRUE(dlg.IsEditable());
    EXPECT_EQ(PdU8(dlg.m_strTexts[CEmbedPostScriptDlg::kTitle]), "No Title");
    EXPECT_EQ(sets.GetCount(), 5);  // New alone leaves the template
    // m_strTexts holds the texts of the set on show. OnSaveSets has to move them into the set and
    // the sets into the template, where the count then goes from 5 to 6.
    dlg.m_strTexts[CEmbedPostScriptDlg::kTitle] = u"Staple";
    dlg.m_strTexts[CEmbedPostScriptDlg::kPageText] = u"%%BeginFeature";
    dlg.OnSaveSets();
    ASSERT_EQ(sets.GetCount(), 6);
    EXPECT_EQ(PdU8(sets.GetAt(5)->m_strName), "Staple");
    EXPECT_EQ(PdU8(sets.GetAt(5)->m_strPageText), "%%BeginFeature");
    EXPECT_EQ(dlg.GetSelection(), 5);

    // Removing the last user set selects the one before; the last built-in then shows read-only.
    dlg.OnNewSet();
    // This removes the set that was just added at index 6 and never saved, so the selection goes
    // back to "Staple" at 5 and the template still counts 6.
    dlg.OnRemoveSet();
    EXPECT_EQ(dlg.GetSelection(), 5);
    EXPECT_EQ(sets.GetCount(), 6);
    // Now the saved user set goes, and the template drops to 5 at once, without a separate save.
    // The selection falls on 4, a built-in set, so the next removal has no effect.
    dlg.OnRemoveSet();
    EXPECT_EQ(dlg.GetSelection(), 4);
    EXPECT_FALSE(dlg.IsEditable());
    EXPECT_EQ(sets.GetCount(), 5);
    dlg.OnRemoveSet();  // a built-in set stays
    EXPECT_EQ(dlg.GetSetCount(), 5);

    // Cancel after Save keeps the saved set but not the selection.
    Prop().CurrentSnippet = 2;
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& e = static_cast<CEmbedPostScriptDlg&>(d);
        // The window opens on the set that the template names as current. As number 2 is built in,
        // Save and Remove are off until New makes a user set.
        EXPECT_EQ(dynamic_cast<CComboBox*>(PdItem(d, CEmbedPostScriptDlg::kSetListID))->GetCurSel(), 2);
        EXPECT_FALSE(PdItem(d, CEmbedPostScriptDlg::kSaveID)->IsWindowEnabled());
        EXPECT_FALSE(PdItem(d, CEmbedPostScriptDlg::kRemoveID)->IsWindowEnabled());
        static_cast<CButton*>(PdItem(d, CEmbedPostScriptDlg::kNewID))->Click();
        EXPECT_TRUE(PdItem(d, CEmbedPostScriptDlg::kSaveID)->IsWindowEnabled());
        static_cast<CButton*>(PdItem(d, CEmbedPostScriptDlg::kSaveID))->Click();
        EXPECT_EQ(e.GetSelection(), 5);
        static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
    });
    CEmbedPostScriptDlg windowed(m_template);
    EXPECT_EQ(windowed.DoModal(), IDCANCEL);
    // Save writes into the template straight away, so the new set is still there after Cancel. The
    // current selection is stored by OK only and therefore remains 2.
    EXPECT_EQ(sets.GetCount(), 6);
    EXPECT_EQ(PdU8(sets.GetAt(5)->m_strName), "No Title");
    EXPECT_EQ(Prop().CurrentSnippet, 2);

    // A title typed into a user set stays with it while another set is looked at; the
    // template gets it only on OK.
    for (const UINT nButton : {IDCANCEL, IDOK}) {
        // The order of the two passes matters. Cancel comes first and must leave the name "No
        // Title" in the template, because the second pass looks for the title field by that text.
        SCOPED_TRACE(nButton);
        QString strShownAgain;
        script.RunDialog([&](CDialog& d) {
            auto* pList = qobject_cast<QComboBox*>(PdItem(d, CEmbedPostScriptDlg::kSetListID)->GetWidget());
            ASSERT_NE(pList, nullptr);
            pList->setCurrentIndex(5);  // as the user picks it
            QLineEdit* pTitle = nullptr;
            // The title field is found by what it shows: the one-line edit that reads "No Title"
            // and can be written in. Set 5 has to be chosen before, since it is the set with that
            // name.
            for (QLineEdit* e : d.GetWidget()->findChildren<QLineEdit*>())
                if (e->text() == QStringLiteral("No Title") && !e->isReadOnly())
                    pTitle = e;
            ASSERT_NE(pTitle, nullptr);
            pTitle->setText(QStringLiteral("Staple"));
            // Looking at a built-in set makes the same edit read-only. Going back to set 5 must
            // bring the typed title back, both in the edit and in the list of sets.
            pList->setCurrentIndex(1);
            EXPECT_TRUE(pTitle->isReadOnly());
            pList->setCurrentIndex(5);
            strShownAgain = pTitle->text();
            EXPECT_EQ(pList->itemText(5).toStdString(), "Staple");
            static_cast<CButton*>(PdItem(d, nButton))->Click();
        });
        CEmbedPostScriptDlg again(m_template);
        EXPECT_EQ(again.DoModal(), static_cast<INT_PTR>(nButton));
        EXPECT_EQ(strShownAgain.toStdString(), "Staple");
        // The edited title was visible in the window in both passes, but only OK carries it into
        // the template.
        EXPECT_EQ(PdU8(sets.GetAt(5)->m_strName), nButton == IDOK ? "Staple" : "No Title");
    }
    EXPECT_EQ(Prop().CurrentSnippet, 5);
    EXPECT_TRUE(unexpected.empty());
}

// Return and Escape typed into a page's one-line edit end the dialog as its OK and Cancel do;
// the page stays where it is.
TEST_F(PrintWindows, EmbedPostScriptReturnAndEscapeInAPageEndTheDialog)
{
    // The edit sits in a page of its own inside the dialog. A page that took Return or Escape for
    // itself would vanish and leave the dialog open, so both the page and the dialog are checked.
    struct Case {
        Qt::Key key;
        INT_PTR nResult;
    } cases[] = {{Qt::Key_Escape, IDCANCEL}, {Qt::Key_Return, IDOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nResult);
        // Filled while the window is open and checked after DoModal, as the state right after the
        // key press can't be seen later.
        BOOL bStillOpen = FALSE, bPageShown = FALSE;
        CUiScript script([&](const CString&) {});
        script.RunDialog([&](CDialog& d) {
            // The title of the first page: the one-line edit shown inside a page.
            QLineEdit* pTitle = nullptr;
            // Looks for a visible edit whose parent isn't the dialog itself, which is to say one
            // that lies inside a page.
            for (QLineEdit* e : d.GetWidget()->findChildren<QLineEdit*>())
                if (e->isVisible() && e->parentWidget() != d.GetWidget())
                    pTitle = e;
            ASSERT_NE(pTitle, nullptr);
            QWidget* pPage = pTitle->parentWidget();
            pTitle->setFocus();
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            // Sent to the edit directly, so no keyboard focus from a window system is needed. A
            // key that the edit doesn't use is passed by Qt to the parent widgets, the page first.
            QApplication::sendEvent(pTitle, &press);
            // Asks whether the page would be visible if the dialog were. A plain isVisible would
            // be false as soon as the dialog has closed, which is just what is expected here.
            bPageShown = pPage->isVisibleTo(d.GetWidget());
            bStillOpen = d.IsModal();
            // If the key didn't end the dialog, Cancel does. Then DoModal returns and the failure
            // is reported, where the test would otherwise wait for ever.
            if (bStillOpen)
                static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
        });
        CEmbedPostScriptDlg dlg(m_template);
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_FALSE(bStillOpen);
        EXPECT_TRUE(bPageShown);
    }
}

// The preview's options follow the limits of the print dialog, checked here on the members without
// a window and against a source of 12 records.
TEST_F(PrintWindows, PreviewOptionsLimitsAndRange)
{
    Open("preview", 12);
    struct Case {
        const char* pszName;
        int nMode, nPages, nCopies, nFrom, nTo;
        int nStoredPages, nStoredCopies, nFirst, nLast;
    };
    // A copy count of 0 becomes 1 and 25,000 becomes 10,000. Twenty million pages are cut to ten
    // million, and the job range ends there too. In mode 2 the pair is ordered and limited, so 8
    // to 3 gives 3 to 8 and 0 to 99 gives 1 to 12. Mode 1 takes all 12 records whatever From and
    // To say.
    const Case cases[] = {
        {"copies 0 print once", 0, 5, 0, 1, 1, 5, 1, 1, 5},
        {"copies 25000 print 10000", 0, 5, 25000, 1, 1, 5, 10000, 1, 5},
        {"twenty million pages", 0, 20000000, 1, 1, 1, 10000000, 1, 1, 10000000},
        {"From 8 To 3", 2, 5, 1, 8, 3, 5, 1, 3, 8},
        {"From 0 To past the end", 2, 5, 1, 0, 99, 5, 1, 1, 12},
        {"all records", 1, 5, 1, 4, 4, 5, 1, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CZelPreviewDialog dlg;
        // Loads first and overwrites after, as the load replaces the members with the template's
        // values, which the case before has changed.
        dlg.LoadFromTemplate(&m_template);
        EXPECT_EQ(dlg.m_nRecordCount, 12);
        dlg.m_nMode = c.nMode;
        dlg.m_nPageCount = c.nPages;
        dlg.m_nCopies = c.nCopies;
        dlg.m_nFrom = c.nFrom;
        dlg.m_nTo = c.nTo;
        ASSERT_TRUE(dlg.StoreChoices(CStringArray()));
        EXPECT_EQ(Prop().PageCount, c.nStoredPages);
        EXPECT_EQ(Prop().PrintCopies, c.nStoredCopies);
        EXPECT_EQ(m_template.m_nRangeFirst, c.nFirst);
        EXPECT_EQ(m_template.m_nRangeLast, c.nLast);
    }
}

TEST_F(PrintWindows, PreviewOptionsWithoutSourceOpenShortened)
{
    // Without a source this mode can't be shown, so the dialog starts in mode 0. The template must
    // still hold the 2 after Cancel.
    Prop().SelectionMode = 2;
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    int nHeights[2] = {0, 0};
    // Opens the window twice. The short height is kept for the class and not for one dialog, so
    // the second window must be as high as the first and not be shortened once more.
    for (int& nHeight : nHeights) {
        CZelPreviewDialog dlg;
        dlg.LoadFromTemplate(&m_template);
        EXPECT_EQ(dlg.m_nMode, 0);
        EXPECT_EQ(dlg.m_nTo, 10000000);
        script.RunDialog([&](CDialog& d) {
            EXPECT_FALSE(PdItem(d, 3919)->IsWindowEnabled());
            EXPECT_FALSE(PdItem(d, 3921)->IsWindowEnabled());
            EXPECT_TRUE(PdItem(d, 3920)->IsWindowEnabled());
            EXPECT_EQ(PdU8(PdText(d, 3952)), "Data Fields:");
            CRect rc;
            // Measured while the window is open, since there is no window left to measure after
            // DoModal.
            d.GetWindowRect(&rc);
            nHeight = rc.Height();
            static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_GT(CZelPreviewDialog::GetShortHeight(), 0);
        EXPECT_EQ(nHeight, CZelPreviewDialog::GetShortHeight());
    }
    EXPECT_EQ(nHeights[0], nHeights[1]);
    EXPECT_EQ(Prop().SelectionMode, 2);  // Cancel
    EXPECT_TRUE(unexpected.empty());
}

// ---- Paper, bin and tray dialogs

TEST_F(PrintWindows, PaperBinAndTrayLookups)
{
    // No printer is named, so there is no tray map. Any position, even -1, must then give the
    // placeholder text and not an error.
    CPaperBinDlg bins(u"", TRUE);
    for (int nPosition : {6, -1, 0})
        EXPECT_EQ(PdU8(bins.GetTrayNameForPaper(nPosition)), "-: Undefine") << nPosition;  // no map yet

    // For a printer that reports no trays only the default entry exists, with the id -1. An
    // unknown id gives an empty name, and an unknown name gives -1, the same id as the default.
    CTraySettingDlg trays(u"qv-nobody");
    EXPECT_EQ(PdU8(trays.GetTrayNameById(-1)), "System Default");
    EXPECT_EQ(PdU8(trays.GetTrayNameById(7)), "");  // a tray the printer does not report
    EXPECT_EQ(trays.FindTrayIdByName(u"System Default"), -1);
    EXPECT_EQ(trays.FindTrayIdByName(u"Upper tray"), -1);
    // A page takes a tray the printer reports (here only its default); any other leaves it.
    trays.AddPage(u"Page", 3);
    const std::pair<int, int> picks[] = {{7, 3}, {-1, -1}, {7, -1}};  // picked, then the page's
    // The steps follow one another on the same page, which starts with tray 3. Tray 7 isn't
    // reported by the printer, so 3 stays; -1 is accepted; and 7 is refused again, which now
    // leaves -1.
    for (const auto& [nPicked, nTray] : picks) {
        trays.SetGridPageTray(0, nPicked);
        EXPECT_EQ(trays.GetGridPageTray(0), nTray) << nPicked;
    }

    // Page numbers count from 0 and both ends belong to the range. For page 2 of 5 the scopes give
    // 2 to 2, 2 to 4 and 0 to 4.
    const std::tuple<int, int, int, int> scopes[] = {
        {CZelPageSetupDlg::kScopeCurrent, 2, 2, 2}, {CZelPageSetupDlg::kScopeForward, 2, 2, 4}, {CZelPageSetupDlg::kScopeAll, 2, 0, 4}};
    for (const auto& [nScope, nCurrent, nFirst, nLast] : scopes) {
        int a = -1, b = -1;
        CZelPageSetupDlg::GetScopePages(nScope, nCurrent, 5, a, b);
        EXPECT_EQ(std::make_pair(a, b), std::make_pair(nFirst, nLast)) << nScope;
    }
}

TEST_F(PrintWindows, PaperBinMakesTheMapOfANewPrinterWithItsTrays)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "needs the private CUPS server (scripts/cups-test.sh start)";
    auto& list = GetPrinterTrayList();
    // The tray maps are one list for the whole process. It is swapped for an empty one, so the
    // dialog has to make the map itself, and the second swap at the end puts the old maps back and
    // leaves the new one to be deleted with this local.
    std::vector<std::unique_ptr<CPrinterTrayMap>> saved;
    saved.swap(list);
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CPaperBinDlg dlg(u"qv-trays", TRUE);
    script.RunDialog([&](CDialog& d) {
        auto& bin = static_cast<CPaperBinDlg&>(d);
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < bin.m_arTrayNames.GetSize(); ++i)
            names.push_back(PdU8(bin.m_arTrayNames[i]));
        // The default entry comes first, then the printer's trays. The last name is 24 characters
        // long and its trailing blank counts in the comparison.
        EXPECT_EQ(names, (std::vector<std::string>{"System Default", "Upper tray", "Lower tray", "Manual feed slot with a "}));
        auto* pPrinters = dynamic_cast<CComboBox*>(PdItem(d, CPaperBinDlg::kPrinterListID));
        ASSERT_NE(pPrinters, nullptr);
        CString strShown;
        pPrinters->GetLBText(pPrinters->GetCurSel(), strShown);
        EXPECT_EQ(PdU8(strShown), "qv-trays");
        EXPECT_EQ(PdU8(bin.GetGrid().GetItemText(0, 2)), "System Default");
        // A known name is stored for the paper. A name that the printer doesn't have leads to the
        // default entry and not to an error, and a position without a paper still shows the
        // placeholder.
        bin.SetTrayForPaper(1, u"Lower tray");
        bin.SetTrayForPaper(2, u"No such tray");
        EXPECT_EQ(PdU8(bin.GetTrayNameForPaper(1)), "Lower tray");
        EXPECT_EQ(PdU8(bin.GetTrayNameForPaper(2)), "System Default");
        EXPECT_EQ(PdU8(bin.GetTrayNameForPaper(6)), "-: Undefine");
        static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The new map stays in the process-wide list, with the committed edit.
    CPrinterTrayMap* pMap = FindPrinterTrayMap(u"qv-trays");
    ASSERT_NE(pMap, nullptr);
    // The tray picked for paper 1 is in the map although the dialog was left with Cancel: here an
    // edit takes effect when it is made.
    EXPECT_NE(pMap->m_nTrayIndex[1], -1);
    EXPECT_EQ(list.size(), 1u);
    list.swap(saved);
    EXPECT_TRUE(unexpected.empty());
}

// Tray Setting gives each page the tray picked for it in the grid, the printer's default among
// them; Cancel leaves every page's tray.
TEST_F(PrintWindows, TraySettingGivesEachPageThePickedTray)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "needs the private CUPS server (scripts/cups-test.sh start)";
    // The two lists run in parallel: the id at an index belongs to the name at the same index.
    // Index 0 is the default, and 1 and 2 are the first two real trays, hence the minimum of
    // three.
    CStringArray names;
    CArray<int, int> ids;
    ASSERT_TRUE(GetPrinterBinNames(u"qv-trays", names));
    GetPrinterBins(u"qv-trays", ids);
    ASSERT_GE(names.GetSize(), 3);
    ASSERT_EQ(ids.GetSize(), names.GetSize());
    const int nUpper = ids[1], nLower = ids[2];
    CExtTabModel* pages[2];
    // Loops over references to the pointers, so that the new pages end up in the array. The test
    // counts on them being the last two pages of the template, and nFirst below is worked out from
    // that.
    for (CExtTabModel*& pPage : pages) {
        m_template.SetCurrentPageIndex(-1);
        pPage = dynamic_cast<CExtTabModel*>(m_template.NewPage(u"Page"));
        ASSERT_NE(pPage, nullptr);
    }
    const int nFirst = m_template.GetPageCount() - 2;
    // The two pages start with different trays, a real one and the default, so that the cases
    // below can show a change in both directions.
    pages[0]->GetPageProperty().m_nPaperSource = static_cast<short>(nUpper);
    pages[1]->GetPageProperty().m_nPaperSource = -1;
    // The user picks a tray for a row of the grid by its name (the grid's editor commits it so).
    const auto pick = [](CDialog& d, int nRow, const CString& strTray) {
        // Column 2 of the grid holds the tray. The name must be among the choices offered for the
        // cell before it is written through the model.
        CGridCtrl& grid = static_cast<CTraySettingDlg&>(d).GetGrid();
        std::vector<CString> options;
        ASSERT_TRUE(grid.GetCellOptions(nRow, 2, options));
        ASSERT_NE(std::find(options.begin(), options.end(), strTray), options.end());
        QAbstractItemModel* pModel = grid.GetView()->model();
        ASSERT_TRUE(pModel->setData(pModel->index(nRow, 2), QString::fromStdString(strTray.ToUtf8()), Qt::EditRole));
    };
    struct Case {
        const char* pszName;
        UINT nButton;
        int nFirstTray, nSecondTray;
    };
    const Case cases[] = {
        {"cancelled", IDCANCEL, nUpper, -1},
        {"back to the printer's default, and a tray", IDOK, -1, nLower},
    };
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    // The cancelled case has to come first: it expects the trays set above, and the accepted one
    // changes them for good.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        script.RunDialog([&](CDialog& d) {
            pick(d, nFirst, names[0]);
            pick(d, nFirst + 1, names[2]);
            static_cast<CButton*>(PdItem(d, c.nButton))->Click();
        });
        // The result tells whether the trays were taken over, so it has to be true for OK and
        // false for Cancel.
        EXPECT_EQ(PXEditPageTrays(m_template, u"qv-trays", FALSE), c.nButton == IDOK);
        EXPECT_EQ(pages[0]->GetPageProperty().m_nPaperSource, c.nFirstTray);
        EXPECT_EQ(pages[1]->GetPageProperty().m_nPaperSource, c.nSecondTray);
    }
    EXPECT_TRUE(unexpected.empty());
}

// The paper list is the printer's own when the spooler knows its papers, else the common one.
TEST_F(PrintWindows, PageSetupListsThePapersOfItsPrinter)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "needs the private CUPS server (scripts/cups-test.sh start)";
    // The expected common list is built from the library's own table, with the entry for a free
    // size at its end, so it follows the table if papers are added there.
    std::vector<std::string> common;
    for (const AFX_PAPER& p : AfxGetPaperSizes())
        common.push_back(PdU8(p.pszName));
    common.push_back("User defined");
    const std::pair<const char16_t*, std::vector<std::string>> cases[] = {
        {u"qv-trays", {"A4", "Letter", "User defined"}},
        {u"qv-somewhere", common},
    };
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    // The first printer is one that the spooler knows, with just two papers. The second name is
    // unknown to it, so the dialog has to fall back to the common list.
    for (const auto& [pszPrinter, papers] : cases) {
        SCOPED_TRACE(PdU8(pszPrinter));
        CZelPageSetupDlg dlg;
        dlg.SetDeviceName(pszPrinter);
        std::vector<std::string> listed;
        script.RunDialog([&](CDialog& d) {
            auto* pList = dynamic_cast<CComboBox*>(PdItem(d, AFX_IDC_PAPER));
            ASSERT_NE(pList, nullptr);
            // The entries are copied out while the window is open and compared afterwards,
            // including their order.
            for (int i = 0; i < pList->GetCount(); ++i) {
                CString strName;
                pList->GetLBText(i, strName);
                listed.push_back(PdU8(strName));
            }
            static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(listed, papers);
    }
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(PrintWindows, PageSetupAddsPrinterAndScope)
{
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CZelPageSetupDlg dlg;
    // The name needs no real printer: the dialog only has to show it, so this test runs without a
    // print server.
    dlg.SetDeviceName(u"qv-somewhere");
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(PdU8(d.GetWindowText()), "Printer Setup");
        EXPECT_EQ(PdU8(PdText(d, CZelPageSetupDlg::kPrinterID)), "qv-somewhere");
        auto* pScope = dynamic_cast<CComboBox*>(PdItem(d, CZelPageSetupDlg::kApplyToID));
        ASSERT_NE(pScope, nullptr);
        EXPECT_EQ(pScope->GetCount(), 3);
        EXPECT_EQ(pScope->GetCurSel(), 0);
        EXPECT_TRUE(PdItem(d, AFX_IDC_PRINTER_SETUP)->IsWindowVisible());
        // The buttons of the print dialog, the same way.
        const std::tuple<UINT, UINT, int, const char*> buttons[] = {{IDOK, 3477, 16, "&OK"},
                                                                    {IDCANCEL, 3479, 16, "&Cancel"},
                                                                    {IDHELP, 3478, 24, "&Help"},
                                                                    {AFX_IDC_PRINTER_SETUP, 0, 0, "&Printer..."}};
        for (const auto& [nID, nIcon, nSize, pszText] : buttons) {
            auto* b = dynamic_cast<CRQWRibbonButton*>(PdItem(d, nID));
            ASSERT_NE(b, nullptr) << nID;
            EXPECT_EQ(b->GetIconID(), nIcon);
            EXPECT_EQ(b->GetIconSize(), nSize);
            EXPECT_EQ(PdU8(b->GetWindowText()), pszText);
            PdExpectIconOfItsSize(nIcon, nSize);
        }
        // The window's own icon: the printer, 32 pixels.
        EXPECT_EQ(d.GetWidget()->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        // Entry 2 of the list is the scope of all pages. It is still only a choice in the window
        // at this point and reaches m_nApplyTo with OK.
        pScope->SetCurSel(2);
        // Help must not end the dialog. The OK after it would otherwise have no window, and
        // DoModal wouldn't give IDOK.
        static_cast<CButton*>(PdItem(d, IDHELP))->Click();
        static_cast<CButton*>(PdItem(d, IDOK))->Click();
    });
    // The proxy is put in after the steps were registered, but still in time: they run in DoModal
    // below, and the help request is made there.
    const ScopedVisualProxy proxy(RUNTIME_CLASS(PdHelpProxy));
    ASSERT_TRUE(proxy.Installed());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    auto* pProxy = dynamic_cast<PdHelpProxy*>(FOGetVisualProxy());
    ASSERT_NE(pProxy, nullptr);
    EXPECT_EQ(pProxy->m_helps, (std::vector<UINT>{3434}));
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    EXPECT_EQ(dlg.m_nApplyTo, CZelPageSetupDlg::kScopeAll);
    EXPECT_TRUE(unexpected.empty());
}

// ---- The preview view and the export file dialog

TEST(PreviewView, PrinterListAndPageCountImage)
{
    // An index before the first printer or just behind the last gives the text "Error", so a
    // caller can go one too far without a failure.
    FOPreviewPrinterList printers;
    EXPECT_EQ(PdU8(printers.GetAt(-1)), "Error");
    EXPECT_EQ(PdU8(printers.GetAt(printers.GetCount())), "Error");
    CString strDefault;
    GetDefaultPrinterName(strDefault);
    // What is expected depends on the machine: the name of its default printer, or "Failed" where
    // there is none.
    EXPECT_EQ(PdU8(CFOPreviewView::GetDefaultPrinterText()), strDefault.IsEmpty() ? "Failed" : PdU8(strDefault));

    CFOPreviewView view;
    CCmdUI ui;
    // The button's picture is set by the update call and not by the command itself, so the update
    // is repeated after the change: 4 before it, 3 after it.
    view.OnUpdateNumPageChange(&ui);
    EXPECT_EQ(view.GetButtonImage(ID_PREVIEW_NUMPAGE), 4);
    view.OnNumPageChange();
    view.OnUpdateNumPageChange(&ui);
    EXPECT_EQ(view.GetButtonImage(ID_PREVIEW_NUMPAGE), 3);
    EXPECT_FALSE(view.SetUpBar());  // no canvas view, no bar
}

// The images of the preview bar's buttons, drawn by the view itself, as a whole against the
// reference strip (QV_UPDATE_REFERENCES=1 writes it anew): printer, next, previous, two pages,
// one page, zoom in, zoom out, close.
TEST(PreviewView, TheBarsButtonImagesAreTheReferenceStrip)
{
    CExtTabModelManager tmpl;
    tmpl.SetCurrentPageIndex(-1);
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
    pPage->SetCanvasSize(CRect(0, 0, 200, 100));
    tmpl.SetCurrentPageIndex(0);
    // The bar's pictures are only there in a running preview, so a frame, a page view and a print
    // preview are built up one after the other.
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, u"preview"));
    struct Close {
        CFrameWnd* p;
        // Runs on each way out, so the window is also closed after a failed ASSERT and after the
        // early return that follows the writing of the reference.
        ~Close() { p->DestroyWindow(); }
    } close{pFrame};
    auto* pView = new CPXTabPageView;
    ASSERT_TRUE(pView->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pFrame, AFX_IDW_PANE_FIRST));
    pFrame->AddPane(pView);
    pFrame->SetActiveView(pView);
    pView->SetTemplateModel(&tmpl);
    pView->SetPageModel(pPage);
    // The template and the page have to be set before the first update, as the view needs them to
    // lay out what it shows.
    pView->OnInitialUpdate();
    ASSERT_TRUE(pView->DoPrintPreview(CFOPreviewView::kBarTemplate, pView, RUNTIME_CLASS(CFOPreviewView),
                                      new CPrintPreviewState));
    // The preview view takes the place of the page view as the frame's active view, so it is asked
    // of the frame. The page view keeps the bar.
    auto* pPreview = dynamic_cast<CFOPreviewView*>(pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    ASSERT_TRUE(pPreview->SetUpBar());
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(CFOPreviewView::kButtonBitmap));
    ASSERT_NE(bitmap.GetImage(), nullptr);
    const QImage strip = bitmap.GetImage()->convertToFormat(QImage::Format_RGB32);
    // The strip holds eight pictures of the same width side by side, so picture n starts at n
    // times this width.
    const int nWidth = strip.width() / 8;
    // Each button of the bar shows its image, the mask colour see-through.
    CFOPreviewBar* pBar = pView->GetPreviewBar();
    ASSERT_NE(pBar, nullptr);
    // This button has two pictures and shows one of them depending on the state of the preview, so
    // either is accepted and the one in use is compared below.
    const int nPages = pPreview->GetButtonImage(ID_PREVIEW_NUMPAGE);
    EXPECT_TRUE(nPages == 3 || nPages == 4) << nPages;
    const std::pair<UINT, int> buttons[] = {{ID_PREVIEW_PRINT, 0},   {ID_PREVIEW_NEXT, 1},   {ID_PREVIEW_PREV, 2},
                                            {ID_PREVIEW_NUMPAGE, nPages}, {ID_PREVIEW_ZOOMIN, 5}, {ID_PREVIEW_ZOOMOUT, 6},
                                            {ID_PREVIEW_CLOSE, 7}};
    for (const auto& [nCommand, nImage] : buttons) {
        SCOPED_TRACE(nImage);
        auto* pButton = dynamic_cast<CFOFlatImageButton*>(pBar->GetButton(nCommand));
        ASSERT_NE(pButton, nullptr);
        const auto* pIcon = static_cast<const QIcon*>(pButton->GetIcon());
        ASSERT_NE(pIcon, nullptr);
        const QImage shown = pIcon->pixmap(QSize(nWidth, strip.height())).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(nWidth, strip.height()));
        int nWrong = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < nWidth; ++x) {
                const QRgb drawn = strip.pixel(nImage * nWidth + x, y);
                // In the strip the colour FF00FF marks the see-through parts. Such a pixel must
                // have become fully transparent in the button, and every other one must keep its
                // colour and be opaque.
                const QRgb want = (drawn & 0xFFFFFF) == 0xFF00FF ? 0u : drawn | 0xFF000000u;
                // Wrong pixels are counted, so a bad picture gives one failure with a number and
                // not one for each pixel.
                nWrong += shown.pixel(x, y) != want;
            }
        EXPECT_EQ(nWrong, 0);
    }
    const QString path = QString(QV_TEST_DATA_DIR) + "/print/preview_buttons.png";
    // In this mode the strip drawn now becomes the reference, and the test ends without a
    // comparison.
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        ASSERT_TRUE(QDir().mkpath(QString(QV_TEST_DATA_DIR) + "/print"));
        ASSERT_TRUE(strip.save(path, "PNG"));
        return;
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "missing reference preview_buttons.png";
    ASSERT_EQ(strip.size(), expected.size());
    // Each image of the strip on its own: the ones that differ, by their place.
    std::vector<int> differing;
    // Compared picture by picture, so a failure names the places that differ, such as 5 for zoom
    // in, and not just that the strip has changed.
    for (int n = 0; n < 8; ++n)
        if (strip.copy(n * nWidth, 0, nWidth, strip.height()) != expected.copy(n * nWidth, 0, nWidth, strip.height()))
            differing.push_back(n);
    EXPECT_EQ(differing, std::vector<int>{});
}

TEST(ExportFileDialog, IsTheCanvasExportChooserOnceThePrintWindowsAreInstalled)
{
    // Installs the chooser for the whole process. The test takes it out again in its last step, so
    // that later tests don't get this dialog.
    PXInstallPrintWindows();
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CString strPath;
    // Unanswered, the step names the dialog by its title.
    EXPECT_FALSE(FOGetExportFileChooser().ChooseExportFile(nullptr, u"Export", u"Bitmap File (*.bmp)|Jpeg File (*.jpg)",
                                                           u"*.bmp", strPath));
    ASSERT_EQ(unexpected.size(), 1u);
    EXPECT_EQ(PdU8(unexpected[0]), "file dialog: Export");
    // With a queued answer the chooser succeeds and hands back the path. The 2 is the file type,
    // counted from 1, so it is the Jpeg entry.
    script.AnswerFileDialog(u"/tmp/picture.jpg", 2);
    EXPECT_TRUE(FOGetExportFileChooser().ChooseExportFile(nullptr, u"Export", u"Bitmap File (*.bmp)|Jpeg File (*.jpg)",
                                                          u"*.bmp", strPath));
    EXPECT_EQ(PdU8(strPath), "/tmp/picture.jpg");
    FOSetExportFileChooser(nullptr);
}

TEST(ExportFileDialog, FilterTypeAndExtensionRules)
{
    const CString types(u"Bitmap File (*.bmp)|Jpeg File (*.jpg)|Dib File (*.dib)");
    // With no suggested name the first type is used, and the name field starts with its pattern.
    // The type index counts from 1, as in the Windows file dialog.
    CFOFileExportDialog empty(u"Export", types, u"");
    EXPECT_EQ(PdU8(empty.GetFileBuffer()), "*.bmp");
    EXPECT_EQ(empty.GetTypeIndex(), 1);
    EXPECT_EQ(empty.GetExtensions(), (std::vector<CString>{u".bmp", u".jpg", u".dib"}));
    static constexpr char16_t kFilter[] = u"Bitmap File (*.bmp)\0*.bmp\0Jpeg File (*.jpg)\0*.jpg\0Dib File (*.dib)\0*.dib\0";
    // The filter text is made of pairs of description and pattern, each closed by a zero
    // character. Because of these zeros the expected string needs its length given: only the
    // terminator that the compiler adds is taken off, and the zero after the last pattern stays.
    EXPECT_EQ(empty.GetFilterBuffer(), std::u16string(kFilter, std::size(kFilter) - 1));
    ASSERT_EQ(empty.GetFilters().size(), 3u);

    // The type follows from the text after the last dot, so "a.v1.bmp" is a bitmap. The comparison
    // is exact in case: "x.JPG" matches none of the types and gets the first one.
    const std::pair<const char16_t*, int> suggested[] = {{u"x.jpg", 2}, {u"x.JPG", 1}, {u"a.v1.bmp", 1}, {u"x.dib", 3}};
    for (const auto& [pszName, nIndex] : suggested)
        EXPECT_EQ(CFOFileExportDialog(u"Export", types, pszName).GetTypeIndex(), nIndex) << PdU8(pszName);

    CFOFileExportDialog twoDots(u"Export", types, u"a.v1.bmp");
    // OnTypeChange counts the types from 0 while GetTypeIndex counts from 1, so the call with 1
    // leads to the index 2. The name is cut at its first dot before the new extension is added:
    // "a.v1.bmp" becomes "a.jpg".
    twoDots.OnTypeChange(1);
    EXPECT_EQ(PdU8(twoDots.GetFileBuffer()), "a.jpg");
    EXPECT_EQ(twoDots.GetTypeIndex(), 2);
    const std::tuple<const char16_t*, const char*> changes[] = {{u"", "*.dib"}, {u"report", "report.dib"}};
    // An empty name gives the bare pattern, and a name without a dot simply gets the extension
    // appended.
    for (const auto& [pszName, pszOut] : changes)
        EXPECT_EQ(PdU8(CFOFileExportDialog::ChangeExtension(pszName, u"Dib File (*.dib)")), pszOut);

    CString many;
    // Builds 25 types, t0 to t24, of which only the first 20 are kept. The type t21 is beyond
    // them, so a name with this extension falls back to the first type.
    for (int i = 0; i < 25; ++i) {
        CString s;
        s.Format(u"%sType %d (*.t%d)", i ? u"|" : u"", i, i);
        many += s;
    }
    CFOFileExportDialog limited(u"Export", many, u"x.t21");
    EXPECT_EQ(limited.GetDescriptions().size(), 20u);
    EXPECT_EQ(limited.GetTypeIndex(), 1);
    // A bar between quotes belongs to the description and doesn't separate two types.
    EXPECT_EQ(PdU8(CFOFileExportDialog(u"Export", u"'Odd | Kind' (*.odd)|Text (*.txt)", u"").GetDescriptions()[0]),
              "'Odd | Kind' (*.odd)");
}

TEST(XDisplayExportFileDialog, ChoosingAnotherTypeChangesTheNamesExtension)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    CFOFileExportDialog dlg(u"Export", u"Bitmap File (*.bmp)|Jpeg File (*.jpg)|Dib File (*.dib)", u"report.v1.bmp");
    QString strTitle, strShown;
    int nTypeAfter = 0;
    // Once the dialog shows: the second type chosen in its type list, then the dialog left.
    QTimer::singleShot(0, [&] {
        QFileDialog* pShown = nullptr;
        // DoModal blocks the test, so this runs from the timer inside the dialog's own event loop
        // and has to look for the window among the top-level ones until it is visible.
        xdisplay::WaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                    pShown = d;
            return pShown != nullptr;
        });
        if (!pShown)
            return;
        strTitle = pShown->windowTitle();
        if (auto* types = pShown->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            // Setting the index in code doesn't send the signals that Qt reserves for a user's
            // choice, so both are sent by hand. If the box isn't found, the dialog's own signal
            // for a chosen filter is sent in its place.
            types->setCurrentIndex(1);
            // As a user's choice in the list tells it.
            emit types->activated(1);
            emit types->textActivated(types->itemText(1));
        } else
            emit pShown->filterSelected(pShown->nameFilters().value(1));
        xdisplay::Pump(50);
        // The type and the name are read while the dialog is still open; rejecting it then lets
        // DoModal return.
        nTypeAfter = dlg.GetTypeIndex();
        if (auto* edit = pShown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            strShown = edit->text();
        pShown->reject();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(strTitle.toStdString(), "Export");
    EXPECT_EQ(nTypeAfter, 2);
    EXPECT_EQ(strShown.toStdString(), "report.jpg");
}

TEST(XDisplayLayoutPreview, RepetitionPreviewPaintsTheSheetOnScreen)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        GTEST_SKIP() << "import is not installed";
    CExtTabModelManager tmpl;
    std::vector<CString> unexpected;
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& rep = static_cast<CRepetitionDlg&>(d);
        QWidget* w = rep.GetPreview().GetWidget();
        // As with the progress window, the screenshot has to wait until the server has exposed the
        // dialog and the painting is done.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return d.GetWidget()->windowHandle() && d.GetWidget()->windowHandle()->isExposed(); }));
        xdisplay::Pump(300);
        const QString shot = QDir::tempPath() + QStringLiteral("/qv_repetition_shot.png");
        // The screenshot is taken of the whole dialog, so the preview's place inside it is needed
        // to cut out just that part.
        const QPoint g = w->mapTo(d.GetWidget(), QPoint(0, 0));
        const QString crop = QString::number(w->width()) + QStringLiteral("x") + QString::number(w->height()) +
                             QStringLiteral("+") + QString::number(g.x()) + QStringLiteral("+") + QString::number(g.y());
        xdisplay::Tool(QStringLiteral("import"),
                       {QStringLiteral("-window"), QString::number(d.GetWidget()->winId()), QStringLiteral("-crop"), crop, shot});
        const QImage img(shot);
        ASSERT_FALSE(img.isNull());
        // The backdrop in the corner, the white sheet inside the first front card.
        EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(123, 154, 200));
        // A point a little inside the first front card, whose corner is taken to lie near a
        // quarter of the width and height. It must be the white of the sheet and neither the
        // backdrop nor a line.
        EXPECT_EQ(QColor(img.pixel(img.width() / 4 + 10, img.height() / 4 + 20)), QColor(255, 255, 255));
        static_cast<CButton*>(PdItem(d, IDCANCEL))->Click();
    });
    CRepetitionDlg dlg(&tmpl, nullptr);
    // The cells are set before the dialog opens, so the sheet that is painted has 2 by 2 cards and
    // the place of the first one is known.
    dlg.m_nColumns = 2;
    dlg.m_nRows = 2;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(unexpected.empty());
}

}  // namespace
