// The About, Comments and Find String dialogs and the template document's dialogs (properties,
// security, find record, names, pages, history fields) driven through the modal-step script.
#include "aboutdlg.h"
#include "docdialogs.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatepassword.h"
#include "page/extabmodel.h"
#include "records/pxmodelpageproperty.h"
#include "public/vdpsource.h"
#include "records/pxtemplateproperty.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Script for one test or one table row. Whatever CUiScript reports through its callback becomes a
// test failure, and the destructor fails the test when a queued answer was not used, so a dialog
// that did not open is noticed too.
class AboutDlgScript : public CUiScript {
public:
    AboutDlgScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    ~AboutDlgScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

// Finds the Qt widget behind a dialog control. The result is null both when the id has no control
// and when its widget is not a W.
template <class W>
W* AboutDlgItem(CDialog& d, UINT nID)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(nID));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

class SmallDialogs : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureApplication(); }
    // The version resource is set through a static function and so outlives the dialog and the
    // test; resetting it here keeps one test's version text out of the next.
    void TearDown() override { CAboutDlg::SetVersionResource(CString(), CString()); }
};

TEST_F(SmallDialogs, AboutShowsVersionProductLegalAndDescription)
{
    struct Case {
        const char16_t* pszFileVersion;
        const char16_t* pszLegal;
        const char16_t* pszDescription;
        const char* pszVersionLine;
    };
    // The build date is spread over the last two version numbers: the third holds the two-digit
    // year and the tens of the month, the fourth the units of the month and the day. So 160 and
    // 728 read 16, 07, 28 and give 07/28/2016, while 101 and 115 read 10, 11, 15 and give
    // 11/15/2010.
    const Case cases[] = {
        {u"12, 6, 160, 728", u"Copyright (C) 2016", u"Line one\r\nLine two", "Version 12.6 | Build 07/28/2016"},
        {u"5.2.101.115", u"(C) Corvane", u"", "Version 5.2 | Build 11/15/2010"},
        // No version information: the fallback text and no legal line.
        {u"", u"", u"", "None VerSion Supprot"},
    };
    for (const Case& c : cases) {
        CAboutDlg::SetVersionResource(c.pszFileVersion, c.pszLegal);
        AboutDlgScript script;
        // The step is queued before DoModal() because it runs inside the modal loop, where the
        // controls exist. It has to close the dialog itself, or DoModal() would not return.
        script.RunDialog([&c](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString(u"About Solutions"));
            EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kVersionID).ToUtf8(), c.pszVersionLine);
            EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kProductID).ToUtf8(),
                      "Corvane Pellarion (Variable Data Printing Solutions)");
            EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kLegalID), CString(c.pszLegal));
            auto* box = AboutDlgItem<QPlainTextEdit>(d, CAboutDlg::kDescriptionID);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isReadOnly());
            EXPECT_EQ(CString(d.GetDlgItemText(CAboutDlg::kDescriptionID)).ToUtf8(),
                      CString(c.pszDescription).ToUtf8());
            d.EndDialog(IDOK);
        });
        CAboutDlg dlg(u"Corvane Pellarion", c.pszDescription);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(SmallDialogs, CommentsShownOnOpenWriteBackOnlyAfterOK)
{
    // One row gives the flag and text before the call, the user's action and both values
    // afterwards. Rows with bShown false have no action, since no dialog may open for them.
    struct Case {
        int nFlag;
        const char16_t* pszText;
        bool bShown;
        std::function<void(CDialog&)> answer;
        int nFlagAfter;
        const char* pszTextAfter;
    };
    auto untickAndEdit = [](CDialog& d) {
        AboutDlgItem<QCheckBox>(d, CCommentsDlg::kPopUpID)->setChecked(false);
        // Enter in the comment starts a new line rather than closing the dialog.
        auto* edit = AboutDlgItem<QPlainTextEdit>(d, CCommentsDlg::kCommentID);
        edit->setPlainText(QStringLiteral("Edited"));
        // setPlainText() leaves the cursor at the start. Without this move the new line and "note"
        // would go in front of "Edited" instead of giving "Edited\r\nnote".
        edit->moveCursor(QTextCursor::End);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("note"));
        QTest::mouseClick(AboutDlgItem<QPushButton>(d, IDOK), Qt::LeftButton);
    };
    auto cancel = [](CDialog& d) { QTest::mouseClick(AboutDlgItem<QPushButton>(d, IDCANCEL), Qt::LeftButton); };
    const Case cases[] = {
        {1, u"Check the paper", true, untickAndEdit, 0, "Edited\r\nnote"},
        {1, u"Check the paper", true, cancel, 1, "Check the paper"},
        {0, u"Check the paper", false, nullptr, 0, "Check the paper"},
        {1, u"", false, nullptr, 1, ""},
    };
    for (const Case& c : cases) {
        AboutDlgScript script;
        // Only rows that expect the dialog queue a step. A step queued for the other rows would
        // stay pending and fail in the destructor of the script.
        if (c.bShown)
            script.RunDialog([&c](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), CString(u"Comments"));
                EXPECT_TRUE(AboutDlgItem<QCheckBox>(d, CCommentsDlg::kPopUpID)->isChecked());
                EXPECT_EQ(d.GetDlgItemText(CCommentsDlg::kCommentID), CString(c.pszText));
                c.answer(d);
            });
        int nFlag = c.nFlag;
        CString strText = c.pszText;
        // The return value tells whether the flag changed, not whether the dialog was shown: the
        // cancelled row shows it and still expects FALSE. Both arguments are changed in place, so
        // they are local copies of the row's values.
        EXPECT_EQ(CCommentsDlg::ShowOnOpen(nFlag, strText) != FALSE, c.nFlagAfter != c.nFlag);
        EXPECT_EQ(nFlag, c.nFlagAfter);
        EXPECT_EQ(strText.ToUtf8(), c.pszTextAfter);
    }
}

TEST_F(SmallDialogs, FindStringPrefillsTheTrimmedClipboardTextSelected)
{
    struct Case {
        const char* pszClipboard;
        const char* pszPrefill;
        const char* pszTyped;  // null: OK with the prefill
        const char* pszResult;
    };
    // Trimming happens twice: on the clipboard text before it is shown, and on the typed text when
    // OK takes it, so "  Invoice No  " ends up as "Invoice No".
    const Case cases[] = {
        {"   abc \t\n", "abc", nullptr, "abc"},
        {"", "", "  Invoice No  ", "Invoice No"},
    };
    for (const Case& c : cases) {
        // The clipboard is filled before the dialog object is made, so the prefill is there
        // whether the constructor or the opening window reads it.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pszClipboard));
        AboutDlgScript script;
        script.RunDialog([&c](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString(u"Find String"));
            auto* edit = AboutDlgItem<QPlainTextEdit>(d, CFindStringDlg::kTextID);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->toPlainText().toStdString(), c.pszPrefill);
            // The whole prefill has to be selected, so that a user who starts typing replaces it
            // rather than adding to it.
            EXPECT_EQ(edit->textCursor().selectedText().toStdString(), c.pszPrefill);
            if (c.pszTyped)
                edit->setPlainText(QString::fromUtf8(c.pszTyped));
            QTest::mouseClick(AboutDlgItem<QPushButton>(d, IDOK), Qt::LeftButton);
        });
        CFindStringDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strFind.ToUtf8(), c.pszResult);
    }
}

}  // namespace

// ---- The template document's dialogs

namespace {

std::string DocU8(const CString& s) { return s.ToUtf8(); }

// Presses a button or check box by id. The cast is unchecked, so nID must name an existing control
// that is a CButton.
void DocClick(CDialog& d, UINT nID) { static_cast<CButton*>(d.GetDlgItem(static_cast<int>(nID)))->Click(); }

// A template whose main source has the records of a small text file.
class DocDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() writes the final name over the X characters of its argument, which is why the
        // path is kept in a modifiable string and copied to m_dir only afterwards. The user data
        // folder is put inside that directory, so a test leaves nothing in the real one.
        ui::EnsureApplication();
        std::string tmpl = (std::filesystem::temp_directory_path() / "docdlg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
    }
    void TearDown() override
    {
        // The folder setting is global to the process, so it is reset before the directory it
        // points to is deleted.
        VDPSetUserDataFolder(CString());
        // With an error code remove_all() reports a failure instead of throwing, so a leftover
        // file cannot turn the teardown into a test failure.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // Writes one record per city and makes the file the main source. Names count from R0 but
    // record positions from 1: with four cities the last record is R3 and its position is 4.
    void Open(const std::vector<std::string>& cities)
    {
        const std::string path = m_dir + "/cities.csv";
        std::ofstream out(path, std::ios::binary);
        out << "Name,City\n";
        for (size_t i = 0; i < cities.size(); ++i)
            out << "R" << i << "," << cities[i] << "\n";
        // The text has to be flushed to disk before the source manager opens the same path.
        out.close();
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1);
        ASSERT_TRUE(m_template.IsMainSourceOpen());
    }
    std::string m_dir;
    CExtTabModelManager m_template;
};

TEST_F(DocDialogs, SecurityChecksConfirmationsAndStoresDigests)
{
    CPXTemplateProperty prop;
    // Starts with the permit password on and a known digest, so that the end of the test can tell
    // a kept digest from a newly computed one.
    prop.PermitPasswordOn = 1;
    prop.PermitPasswordText = u"old";
    prop.PermitPasswordHash = Sha1Hex(u"old");
    prop.AllowPrint = 0;
    AboutDlgScript script;
    script.RunDialog([&](CDialog& d) {
        // The permit switch enables its edits and rights; the open switch its own.
        EXPECT_FALSE(d.GetDlgItem(CSecuritySettingDlg::kOpenPasswordID)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(CSecuritySettingDlg::kAllowPrintID)->IsWindowEnabled());
        // QApplication::focusWidget() answers only for the active window, so the focus check
        // further down needs the dialog activated first.
        QApplication::setActiveWindow(d.GetWidget());
        DocClick(d, CSecuritySettingDlg::kOpenOnID);
        EXPECT_TRUE(d.GetDlgItem(CSecuritySettingDlg::kOpenPasswordID)->IsWindowEnabled());
        d.SetDlgItemText(CSecuritySettingDlg::kOpenPasswordID, u"Secret");
        d.SetDlgItemText(CSecuritySettingDlg::kOpenConfirmID, u"Secret!");
        // The answer is queued right before the click, because the message box opens and closes
        // inside DocClick(). The refused OK leaves the dialog open, with the focus on the
        // confirmation to be typed again.
        script.AnswerMessageBox(IDOK);
        DocClick(d, IDOK);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(DocU8(script.m_messages[0]),
                  "Not the same as the two entered the password, please re-enter your password.");
        EXPECT_TRUE(d.IsWindowVisible());
        EXPECT_EQ(DocU8(d.GetDlgItemText(CSecuritySettingDlg::kOpenConfirmID)), "");
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(CSecuritySettingDlg::kOpenConfirmID)->GetWidget());
        d.SetDlgItemText(CSecuritySettingDlg::kOpenConfirmID, u"Secret");
        // The permit switch goes off: its password and rights stay as they were.
        DocClick(d, CSecuritySettingDlg::kPermitOnID);
        // If this click counted, AllowPrint would go from 0 to 1. The permit switch is already off
        // here, and the property is still 0 after OK.
        DocClick(d, CSecuritySettingDlg::kAllowPrintID);
        DocClick(d, IDOK);
    });
    CSecuritySettingDlg dlg(prop);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(prop.OpenPasswordOn, 1);
    EXPECT_EQ(DocU8(prop.OpenPasswordHash), DocU8(Sha1Hex(u"Secret")));
    EXPECT_EQ(prop.PermitPasswordOn, 0);
    EXPECT_EQ(DocU8(prop.PermitPasswordHash), DocU8(Sha1Hex(u"old")));
    EXPECT_EQ(prop.AllowPrint, 0);

    // After opening the typed texts are empty: a switch that is on needs its password again.
    CPXTemplateProperty reopened;
    reopened.PermitPasswordOn = 1;
    CSecuritySettingDlg check(reopened);
    // CheckPasswords() needs no window. It returns the id of the edit that has to be filled in
    // again, or 0 when the passwords can be stored.
    EXPECT_EQ(check.CheckPasswords(), CSecuritySettingDlg::kPermitConfirmID);
    check.m_strPermitPassword = check.m_strPermitConfirm = u"p";
    EXPECT_EQ(check.CheckPasswords(), 0u);
    check.StoreInto(reopened);
    EXPECT_EQ(DocU8(reopened.PermitPasswordHash), DocU8(Sha1Hex(u"p")));
    EXPECT_EQ(DocU8(reopened.OpenPasswordHash), DocU8(Sha1Hex(u"")));  // stored even when off
}

TEST_F(DocDialogs, PropertiesShowFileFactsAndSecurityState)
{
    EXPECT_EQ(DocU8(CDocPropertiesDlg::FormatFileSize(2048)), "2.0000 KB (2048 Byte)");
    // The kilobytes are cut after three decimals and padded to four: 1000 / 1024 = 0.97656 gives
    // 0.9760, where rounding to four places would give 0.9766.
    EXPECT_EQ(DocU8(CDocPropertiesDlg::FormatFileSize(1000)), "0.9760 KB (1000 Byte)");
    const std::string path = m_dir + "/Invoice.kbt";
    // The stream is a temporary that closes at the end of the statement, so all 2048 bytes are on
    // disk before the dialog reads the size.
    std::ofstream(path, std::ios::binary) << std::string(2048, 'x');

    CPXTemplateProperty prop;
    prop.DocTitle = u"Invoices";
    prop.OpenPasswordOn = 1;
    prop.PermitPasswordOn = 0;
    prop.AllowPrint = 0;
    AboutDlgScript script;
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(DocU8(d.GetDlgItemText(CDocPropertiesDlg::kSizeID)), "2.0000 KB (2048 Byte)");
        EXPECT_EQ(DocU8(d.GetDlgItemText(CDocPropertiesDlg::kFileNameID)), "Invoice.kbt");
        EXPECT_EQ(DocU8(d.GetDlgItemText(CDocPropertiesDlg::kLocationID)), m_dir + "/");
        EXPECT_EQ(DocU8(d.GetDlgItemText(CDocPropertiesDlg::kSoftwareID)), "Corvane Pellarion Studio");
        // Only the length is compared, as the creation time differs from run to run.
        EXPECT_EQ(d.GetDlgItemText(CDocPropertiesDlg::kCreateID).GetLength(), 19);
        // Each security row is captioned by the password it shows.
        EXPECT_EQ(DocU8(d.GetDlgItemText(CDocPropertiesDlg::kOpenLabelID)), "Open password:");
        EXPECT_EQ(DocU8(d.GetDlgItemText(CDocPropertiesDlg::kOpenStateID)), "Password security has been set");
        EXPECT_EQ(DocU8(d.GetDlgItemText(CDocPropertiesDlg::kPermitStateID)), "Do not set any security.");
        // AllowPrint is 0 in the property, yet the row reads "Allow": the rights count only while
        // the permit password is on, and here it is off. The same 0 reads "Prohibition" further
        // down, once the switch is on.
        for (UINT id : {CDocPropertiesDlg::kAllowDataCenterID, CDocPropertiesDlg::kAllowPreviewID,
                        CDocPropertiesDlg::kAllowPrintID})
            EXPECT_EQ(DocU8(d.GetDlgItemText(id)), "Allow") << id;
        EXPECT_TRUE(d.GetDlgItem(CDocPropertiesDlg::kTitleID)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(CDocPropertiesDlg::kOpenStateID)->IsWindowVisible());
        // The controls of both tabs exist from the start, and switching only shows one set and
        // hides the other. The title can therefore be edited below while its tab is hidden, and OK
        // still takes the new text.
        static_cast<CDocPropertiesDlg&>(d).ShowTab(1);
        EXPECT_TRUE(d.GetDlgItem(CDocPropertiesDlg::kOpenStateID)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(CDocPropertiesDlg::kTitleID)->IsWindowVisible());
        d.SetDlgItemText(CDocPropertiesDlg::kTitleID, u"Bills");
        DocClick(d, IDOK);
    });
    CDocPropertiesDlg dlg(prop, CString::FromUtf8(path));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(DocU8(prop.DocTitle), "Invoices");  // the caller copies back
    dlg.StoreInto(prop);
    EXPECT_EQ(DocU8(prop.DocTitle), "Bills");

    // With the permit password on, a right that is off is a prohibition; a missing file has no facts.
    prop.PermitPasswordOn = 1;
    CDocPropertiesDlg guarded(prop, CString::FromUtf8(m_dir + "/missing.kbt"));
    // The two load functions fill the text members without opening a window, so the results are
    // read from the dialog object directly.
    guarded.LoadFileFacts();
    guarded.LoadSecurityTexts();
    EXPECT_EQ(DocU8(guarded.m_strAllowPrint), "Prohibition");
    EXPECT_EQ(DocU8(guarded.m_strAllowPreview), "Allow");
    EXPECT_TRUE(guarded.m_strSize.IsEmpty() && guarded.m_strFileName.IsEmpty());
}

TEST_F(DocDialogs, FindRecordSearchesIgnoringCaseAndKeepsTheLimit)
{
    Open({"Berlin", "Paris", "Parisienne Road", "Sofia"});
    // One hit inside a longer value: no list, the whole value as the record writes it.
    CFindRecordDlg one(&m_template);
    one.m_strField = u"City";
    one.m_strFind = u"SOF";
    AboutDlgScript script;
    // A single hit sets the position without asking, which is why no step is queued. The search
    // ignores case and matches inside a value: "SOF" finds "Sofia", the fourth record, and
    // m_strFind takes over the stored spelling.
    EXPECT_TRUE(one.GetPosition());
    EXPECT_EQ(one.m_nPosition, 4);
    EXPECT_EQ(DocU8(one.m_strFind), "Sofia");

    // Several hits: Cancel in the list keeps what was there before.
    CFindRecordDlg several(&m_template);
    several.m_strField = u"City";
    several.m_strFind = u"paris";
    // The hits for "paris" are records 2 and 3. Starting from 1 makes an unwanted change visible
    // after Cancel.
    several.m_nPosition = 1;
    script.RunDialog([&](CDialog& d) {
        auto& hits = static_cast<CSelectStringDlg&>(d);
        EXPECT_EQ(hits.GetHitCount(), 2);
        EXPECT_EQ(DocU8(hits.m_arTexts[1]), "Parisienne Road");
        DocClick(d, IDCANCEL);
    });
    // TRUE does not mean that a record was chosen: it is also returned after a cancelled list and
    // after a search without hits. Only m_nPosition and m_strFind show the outcome.
    EXPECT_TRUE(several.GetPosition());
    EXPECT_EQ(several.m_nPosition, 1);
    EXPECT_EQ(DocU8(several.m_strFind), "paris");
    script.RunDialog([&](CDialog& d) {
        // Row 1 of the list is the second hit, "Parisienne Road", which is record 3. The search
        // can be repeated on the same object because Cancel left "paris" in m_strFind.
        dynamic_cast<CListBox*>(d.GetDlgItem(CSelectStringDlg::kListID))->SetCurSel(1);
        DocClick(d, IDOK);
    });
    EXPECT_TRUE(several.GetPosition());
    EXPECT_EQ(several.m_nPosition, 3);

    // Nothing found: message 3531 with the field and the text.
    CFindRecordDlg none(&m_template);
    none.m_strField = u"City";
    none.m_strFind = u"Rome";
    script.AnswerMessageBox(IDOK);
    EXPECT_TRUE(none.GetPosition());
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_NE(DocU8(script.m_messages[0]).find("field[City], Value[Rome]"), std::string::npos);

    // Pairs of typed and kept position for an upper limit of 4. Positions start at 1, so 0 and -3
    // are raised to 1, 2 stays, and 9 is lowered to 4.
    const std::pair<int, int> limits[] = {{0, 1}, {-3, 1}, {2, 2}, {9, 4}};
    for (const auto& [nTyped, nKept] : limits) {
        CFindRecordDlg dlg(&m_template);
        dlg.m_nUpperLimit = 4;
        dlg.m_nPosition = nTyped;
        dlg.ClampPosition();
        EXPECT_EQ(dlg.m_nPosition, nKept) << nTyped;
    }
    // The window: a typed position above the groups is lowered on OK.
    int nPosition = 2;
    script.RunDialog([&](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(CFindRecordDlg::kFieldID)->IsWindowEnabled());
        EXPECT_EQ(DocU8(d.GetDlgItemText(CFindRecordDlg::kPositionID)), "2");
        d.SetDlgItemText(CFindRecordDlg::kPositionID, u"40");
        DocClick(d, IDOK);
    });
    // Run() takes nPosition as the starting value, shown as "2" in the window, and writes the
    // accepted one back. The typed 40 passes the limit of 4 given here and becomes 4.
    EXPECT_TRUE(CFindRecordDlg::Run(m_template, 4, nPosition));
    EXPECT_EQ(nPosition, 4);
}

// Find Record and the Options sheet have the same template id: each shows its own caption and
// controls, whichever of the two was made first.
TEST_F(DocDialogs, FindRecordAndOptionsShareAnIdYetEachShowsItsOwnWindow)
{
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << DocU8(s); });
    std::vector<std::string> captions;
    const auto open = [&](CDialog& dlg) {
        script.RunDialog([&](CDialog& d) {
            captions.push_back(DocU8(d.GetWindowText()));
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    };
    // One round would only cover Options made after Find Record; the second round adds Find Record
    // made after Options.
    for (int i = 0; i < 2; ++i) {
        CFindRecordDlg find(&m_template);
        open(find);
        COptionsSheetDlg options;
        open(options);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Find Record", "Options", "Find Record", "Options"}));
}

// With several records a sheet, a hit is the position of the sheet that holds its record (12
// records, 4 a sheet: record 1 is on sheet 1, record 5 on sheet 2, record 12 on sheet 3).
TEST_F(DocDialogs, FindRecordAnswersTheSheetOfTheRecordFound)
{
    std::vector<std::string> cities;
    // The closing x makes each search text fit one record. The search matches inside values, so
    // "city1" would also find City10 to City12 and open the list of hits, for which no step is
    // queued.
    for (int i = 0; i < 12; ++i)
        cities.push_back("City" + std::to_string(i + 1) + "x");
    Open(cities);
    m_template.GetTemplateProperty().RecordsPerSheet = 4;
    AboutDlgScript script;
    // Records 4 and 5 lie on either side of a sheet boundary: (4 - 1) / 4 + 1 = 1, but (5 - 1) / 4
    // + 1 = 2.
    const std::pair<const char*, int> finds[] = {{"city1x", 1}, {"city4x", 1}, {"city5x", 2}, {"city12x", 3}};
    for (const auto& [text, nSheet] : finds) {
        CFindRecordDlg dlg(&m_template);
        dlg.m_strField = u"City";
        dlg.m_strFind = CString::FromUtf8(text);
        EXPECT_TRUE(dlg.GetPosition());
        EXPECT_EQ(dlg.m_nPosition, nSheet) << text;
    }
}

TEST_F(DocDialogs, NameSettingPageListHistoryFieldsAndBackground)
{
    CNameSettingDlg names;
    names.m_arUsedNames.Add(u"Row1");
    // CheckName() returns 0 for a usable name, otherwise the id that stands for the reason. Used
    // names are compared with their case, so "row1" is free although "Row1" is taken.
    const std::pair<const char16_t*, UINT> cases[] = {
        {u"", CNameSettingDlg::kEmptyID}, {u"Row1", CNameSettingDlg::kUsedID}, {u"row1", 0}, {u"Row2", 0}};
    for (const auto& [pszName, nRefused] : cases) {
        names.m_strName = pszName;
        EXPECT_EQ(names.CheckName(), nRefused) << DocU8(pszName);
    }
    names.m_strName.Empty();
    AboutDlgScript script;
    script.RunDialog([&](CDialog& d) {
        // Only one answer is queued for two clicks on OK. The first is refused with a message and
        // keeps the dialog open; the second passes without one, because "ROW1" differs from "Row1"
        // in case.
        script.AnswerMessageBox(IDOK);
        DocClick(d, IDOK);  // empty
        d.SetDlgItemText(CNameSettingDlg::kNameID, u"ROW1");
        DocClick(d, IDOK);
    });
    EXPECT_EQ(names.DoModal(), IDOK);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(DocU8(script.m_messages[0]), "Name is empty, you must enter a name.");

    // The page list preselects by index, else by name.
    CPageListDlg pages;
    for (const char16_t* p : {u"Front", u"Back", u"Insert"})
        pages.m_arNames.Add(p);
    // The index is not set here, so the name decides the preselection: "Insert" is the third
    // entry, index 2. After OK both members describe the row chosen in the list.
    pages.m_strName = u"Insert";
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CPageListDlg&>(d);
        EXPECT_EQ(dlg.GetList().GetCurSel(), 2);
        EXPECT_FALSE(d.GetDlgItem(CPageListDlg::kUpID)->IsWindowVisible());
        dlg.GetList().SetCurSel(1);
        DocClick(d, IDOK);
    });
    EXPECT_EQ(pages.DoModal(), IDOK);
    EXPECT_EQ(pages.m_nIndex, 1);
    EXPECT_EQ(DocU8(pages.m_strName), "Back");

    // History fields: checked by the stored lists, Select All and Invert per list.
    Open({"Berlin"});
    // The list has one row per column of the file, Name at 0 and City at 1, so storing "City"
    // checks row 1 only.
    m_template.GetTemplateProperty().HistoryFields.Add(u"City");
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CHistoryFieldsDlg&>(d);
        CListCtrl& fields = dlg.GetFieldList();
        ASSERT_EQ(fields.GetItemCount(), 2);
        EXPECT_FALSE(fields.GetCheck(0));
        EXPECT_TRUE(fields.GetCheck(1));
        // Inverting leaves Name as the only checked field. OK replaces the stored list rather than
        // adding to it, so it ends with one entry and "City" is gone.
        DocClick(d, CHistoryFieldsDlg::kInvertFieldsID);
        EXPECT_TRUE(fields.GetCheck(0));
        EXPECT_FALSE(fields.GetCheck(1));
        DocClick(d, IDOK);
    });
    CHistoryFieldsDlg history(m_template);
    EXPECT_EQ(history.DoModal(), IDOK);
    const CStringArray& stored = m_template.GetTemplateProperty().HistoryFields;
    ASSERT_EQ(stored.GetSize(), 1);
    EXPECT_EQ(DocU8(stored[0]), "Name");
}

TEST_F(DocDialogs, BackgroundSwitchOffKeepsThePreviousFile)
{
    auto* pPage = dynamic_cast<CExtTabModel*>(m_template.NewPage(u"Page"));
    ASSERT_NE(pPage, nullptr);
    pPage->GetPageProperty().m_bBackgroundPicture = 1;
    pPage->GetPageProperty().m_strBackgroundFile = u"/images/old.png";
    AboutDlgScript script;
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(DocU8(d.GetDlgItemText(CChangeBackgroundDlg::kBrowseID)), "&Browse...");
        EXPECT_TRUE(d.GetDlgItem(CChangeBackgroundDlg::kPathID)->IsWindowEnabled());
        // The new path is typed before the switch goes off, to show that OK then drops it: only
        // the flag changes to 0 and the page keeps old.png, ready for switching the picture on
        // again.
        d.SetDlgItemText(CChangeBackgroundDlg::kPathID, u"/images/new.png");
        DocClick(d, CChangeBackgroundDlg::kAllowID);
        EXPECT_FALSE(d.GetDlgItem(CChangeBackgroundDlg::kPathID)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CChangeBackgroundDlg::kBrowseID)->IsWindowEnabled());
        DocClick(d, IDOK);
    });
    CChangeBackgroundDlg off(*pPage);
    EXPECT_EQ(off.DoModal(), IDOK);
    EXPECT_EQ(pPage->GetPageProperty().m_bBackgroundPicture, 0);
    EXPECT_EQ(DocU8(pPage->GetPageProperty().m_strBackgroundFile), "/images/old.png");

    // The counterpart without a window: with m_bAllow set, StoreInto() does write the path to the
    // page.
    CChangeBackgroundDlg on(*pPage);
    on.m_bAllow = 1;
    on.m_strPath = u"/images/new.png";
    on.StoreInto(*pPage);
    EXPECT_EQ(DocU8(pPage->GetPageProperty().m_strBackgroundFile), "/images/new.png");
}

TEST_F(DocDialogs, BackgroundBrowseOffersEveryPictureFormatAndPdfPages)
{
    auto* pPage = dynamic_cast<CExtTabModel*>(m_template.NewPage(u"Page"));
    ASSERT_NE(pPage, nullptr);
    pPage->GetPageProperty().m_bBackgroundPicture = 1;
    const std::string png = m_dir + "/back.png";
    // A real picture is written, with its format taken from the .png ending, so the chosen path
    // names a readable image.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(png)));
    AboutDlgScript script;
    script.RunDialog([&](CDialog& d) {
        // The file dialog opens inside the Browse click, so its answer has to be queued first. The
        // chosen path appears in the edit at once but reaches the page only with OK.
        script.AnswerFileDialog(CString::FromUtf8(png));
        DocClick(d, CChangeBackgroundDlg::kBrowseID);
        EXPECT_EQ(DocU8(d.GetDlgItemText(CChangeBackgroundDlg::kPathID)), png);
        DocClick(d, IDOK);
    });
    CChangeBackgroundDlg dlg(*pPage);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(DocU8(pPage->GetPageProperty().m_strBackgroundFile), png);
    // All the readable formats first, PDF pages last and among them.
    ASSERT_EQ(script.m_fileFilters.size(), 1u);
    const std::vector<CString>& shown = script.m_fileFilters.front();
    ASSERT_GE(shown.size(), 3u);
    const std::string all = DocU8(shown.front());
    EXPECT_EQ(all.rfind("All Supported Files (", 0), 0u) << all;
    for (const char* ext : {"*.png", "*.jpg", "*.bmp", "*.gif"})
        EXPECT_NE(all.find(ext), std::string::npos) << ext << " in " << all;
    // The last seven characters are compared, which proves that PDF closes the combined filter,
    // not merely that it occurs in it.
    EXPECT_EQ(all.substr(all.size() - 7), " *.pdf)") << all;
    EXPECT_EQ(DocU8(shown.back()), "Adobe File (*.pdf)");
}

}  // namespace
