// The Workflow Export dialog driven through its controls: the code-page list and the preview,
// the checks of OK with their messages and the extension rule, the names of the insert buttons,
// and Demo's message files read back by iconv (code page 936, CR LF, no byte-order mark) with
// record values that try to leave the output folder.
#include "workflowexportdlg.h"

#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "codepage.h"
#include "dialogs/insertvardatadlg.h"
#include "folderbrowser.h"
#include "manager/extabmodelmanager.h"
#include "public/vdpsourcemgr.h"
#include "records/pxtemplateproperty.h"
#include "shellopen.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QComboBox>
#include <QImage>
#include <QWindow>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Scripted runs of a modal dialog: a test fills the dialog's members, queues the steps to perform
// inside it on a CUiScript, then calls DoModal, during which the steps run. Queuing has to come
// first, because DoModal, and a click() that opens another window, return after that window has
// closed. The fixture supplies a data source, a template file and an output folder in a temporary
// directory, and records shell-open requests in m_opened. Outcomes are read from the dialog's
// members, the files on disk and the script's message texts. The last fixture repeats a run on an
// X server with real mouse input.
CString WxS(const std::string& s) { return CString::FromUtf8(s); }

// Gives null both when the dialog has no control with this id and when its widget is of another
// type, as qobject_cast then fails.
template <class W>
W* WxItem(CDialog& d, UINT nID)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(nID));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

// The button's handler runs before click() returns, so a test can check the outcome on its next
// line. ASSERT_NE leaves just this helper: after a missing button the caller's steps still go on.
void WxClick(CDialog& d, UINT nID)
{
    QAbstractButton* b = WxItem<QAbstractButton>(d, nID);
    ASSERT_NE(b, nullptr) << nID;
    b->click();
}

std::string WxFile(const std::string& path) { return ReadText(path); }

// With the error_code a folder that does not exist gives an empty list instead of an exception.
// Directory order is unspecified, hence the sort. It goes by character: "C1.mms", "C10.mms",
// "C2.mms", as '.' is below '0'.
std::vector<std::string> WxNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A template over a data file of twelve records (Name, Code); the message template in GBK.
class WorkflowExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        std::string data = "Name,Code\n";
        // Twelve records are two more than the ten messages of a Demo, so a run through the whole
        // source would show as extra files.
        for (int i = 1; i <= 12; ++i)
            data += "Person " + std::to_string(i) + ",C" + std::to_string(i) + "\n";
        WriteText(m_dir / "data.csv", data);
        ASSERT_EQ(m_tmpl.GetSourceManager().AddNewVDPConnect(WxS(m_dir / "data.csv")), 1);
        m_tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
        std::filesystem::create_directories(m_dir / "out");
        // "你好 [Name]" and "编号 [Code]" in code page 936.
        WriteText(Template(), "\xC4\xE3\xBA\xC3 [Name]\r\n\xB1\xE0\xBA\xC5 [Code]\r\n");
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(strFile);
            return TRUE;
        });
    }
    // The handler holds a pointer to this fixture and must be gone before the fixture is
    // destroyed. GoogleTest also calls TearDown after a failed or skipped SetUp.
    void TearDown() override { SetShellOpenHandler(nullptr); }
    std::string Template() const { return m_dir / "msg.mms"; }
    std::string Out() const { return m_dir / "out"; }
    // Call this before DoModal: the dialog opens with these values, and the tests read the same
    // members again once it has closed.
    void Fill(CWorkflowExportDlg& dlg, const std::string& tmpl, const std::string& folder, const char16_t* pszName,
              int nCodePage = 936)
    {
        dlg.m_strTemplateName = WxS(tmpl);
        dlg.m_strOutputFolder = WxS(folder);
        dlg.m_strOutputFileName = pszName;
        dlg.m_nPageCode = nCodePage;
    }

    // Declared first and so destroyed last, after the template whose data file lies in this
    // folder.
    TempFolder m_dir;
    CExtTabModelManager m_tmpl;
    std::vector<CString> m_opened;
};

TEST_F(WorkflowExport, CodePageListSelectsTheStepsPageAndThePreviewFollowsIt)
{
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CWorkflowExportDlg dlg(&m_tmpl, u"\\mms\\*.mms");
    Fill(dlg, Template(), Out(), u"[Code].mms");
    script.RunDialog([&](CDialog& d) {
        QComboBox* c = WxItem<QComboBox>(d, CWorkflowExportDlg::kCodePageID);
        ASSERT_NE(c, nullptr);
        ASSERT_GT(c->count(), 4);
        // For this entry and the one checked next, the row equals the Win32 constant: CP_ACP is 0,
        // CP_THREAD_ACP is 3.
        EXPECT_EQ(c->itemText(0), QStringLiteral("(CP_ACP)"));
        EXPECT_EQ(c->itemText(3), QStringLiteral("(CP_THREAD_ACP)"));
        // findText gives -1 for a missing entry and itemText(-1) is empty, so this fails when the
        // list lacks the page.
        EXPECT_EQ(c->itemText(c->findText(QStringLiteral("(ANSI - Latin I)"))), QStringLiteral("(ANSI - Latin I)"));
        EXPECT_EQ(c->currentText(), QStringLiteral("(ANSI/OEM - Simplified Chinese GBK)"));
        CWnd* pPreview = d.GetDlgItem(CWorkflowExportDlg::kPreviewID);
        // The file ends with CR LF, but the preview stops after "[Code]": the last line break is
        // dropped.
        EXPECT_EQ(pPreview->GetWindowText(), CString(u"你好 [Name]\r\n编号 [Code]"));
        // Another code page reads the same bytes otherwise.
        c->setCurrentIndex(c->findText(QStringLiteral("(ANSI - Latin I)")));
        // The bytes C4 E3 BA C3 are two characters in page 936 and four in page 1252, so Left(4)
        // covers what was 你好 before.
        EXPECT_EQ(pPreview->GetWindowText().Left(4), CString(u"ÄãºÃ"));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // A choice in the list reaches m_nPageCode even when the dialog is cancelled: it opened with
    // 936 and leaves 1252.
    EXPECT_EQ(dlg.m_nPageCode, 1252);

    // A code page that is not in the list selects nothing.
    CWorkflowExportDlg other(&m_tmpl, u"\\sms\\*.sms");
    Fill(other, Template(), Out(), u"x.sms", 4242);
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(WxItem<QComboBox>(d, CWorkflowExportDlg::kCodePageID)->currentIndex(), -1);
        d.EndDialog(IDCANCEL);
    });
    other.DoModal();
}

TEST_F(WorkflowExport, OkChecksTheValuesInOrderAndGivesTheNameTheTemplatesExtension)
{
    // Never created, so it stands for a missing folder and, with ".mms" added, for a missing
    // template.
    const std::string missing = m_dir / "none";
    struct Case {
        std::string tmpl;
        std::string folder;
        const char16_t* pszName;
        const char16_t* pszMessage;  // null: accepted
        const char16_t* pszResult;
    };
    // The second case has all three values wrong and expects the template's message, which fixes
    // the template as the first check. Among the accepted names, a foreign extension stays and the
    // template's is added behind it, "[Code].txt" becoming "[Code].txt.mms", while ".MMS" already
    // counts as ".mms" and is kept as typed.
    const Case cases[] = {
        {"", Out(), u"a.mms", u"Template file is empty or does not exist.", nullptr},
        {missing + ".mms", "", u"", u"Template file is empty or does not exist.", nullptr},
        {Template(), "", u"a.mms", u"Folder parameter is empty or folder does not exist.", nullptr},
        {Template(), missing, u"a.mms", u"Folder parameter is empty or folder does not exist.", nullptr},
        {Template(), Out(), u"", u"Empty filename, or the file name does not meet the standard.", nullptr},
        {Template(), Out(), u"[Code].txt", nullptr, u"[Code].txt.mms"},
        {Template(), Out(), u"[Code].MMS", nullptr, u"[Code].MMS"},
        {Template(), Out(), u"[Code]", nullptr, u"[Code].mms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszName).ToUtf8() + " in " + c.folder);
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
        CWorkflowExportDlg dlg(&m_tmpl, u"\\mms\\*.mms");
        Fill(dlg, c.tmpl, c.folder, c.pszName);
        script.RunDialog([&](CDialog& d) {
            // The message box opens inside the click, so its answer has to be waiting beforehand.
            if (c.pszMessage)
                script.AnswerMessageBox(IDOK);
            WxClick(d, IDOK);
            if (c.pszMessage) {
                // A refused OK leaves the dialog open. It has to be ended here, or DoModal would
                // not return.
                EXPECT_TRUE(d.IsModal());
                d.EndDialog(IDCANCEL);
            }
        });
        const INT_PTR nResult = dlg.DoModal();
        if (c.pszMessage) {
            EXPECT_EQ(nResult, IDCANCEL);
            ASSERT_EQ(script.m_messages.size(), 1u);
            EXPECT_EQ(script.m_messages[0], CString(c.pszMessage));
        } else {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_TRUE(script.m_messages.empty());
            EXPECT_EQ(dlg.m_strOutputFileName, CString(c.pszResult));
            EXPECT_EQ(dlg.m_nPageCode, 936);
        }
        // The cases share one output folder, so a file left by an earlier case fails here too.
        EXPECT_TRUE(WxNames(Out()).empty()) << "OK writes nothing";
    }
}

TEST_F(WorkflowExport, DemoWritesTenMessagesInTheCodePageWithCrLfAndNoMark)
{
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CWorkflowExportDlg dlg(&m_tmpl, u"\\mms\\*.mms");
    Fill(dlg, Template(), Out(), u"msg-[Code]");
    script.RunDialog([&](CDialog& d) {
        WxClick(d, CWorkflowExportDlg::kDemoID);
        // The name got the template's extension before the files were written.
        EXPECT_EQ(WxItem<QLineEdit>(d, CWorkflowExportDlg::kFileNameID)->text(), QStringLiteral("msg-[Code].mms"));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Built in number order, then sorted like the listing, which puts C10 between C1 and C2.
    // Records 11 and 12 must have no file.
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i)
        expected.push_back("msg-C" + std::to_string(i) + ".mms");
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(WxNames(Out()), expected);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const std::string path = Out() + "/msg-C" + std::to_string(i) + ".mms";
        const std::string bytes = WxFile(path);
        // A file of fewer than three bytes would pass the next comparison without proving that the
        // mark is absent.
        ASSERT_GE(bytes.size(), 3u);
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_EQ(bytes.substr(0, 4), "\xC4\xE3\xBA\xC3");
        QProcess p;
        // start() returns before iconv is done; the exit code and output count only after
        // waitForFinished. iconv exits with a nonzero code on bytes that are invalid in the source
        // encoding.
        p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP936"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), QString::fromStdString(path)});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0);
        // iconv converts characters and leaves line ends alone, so the CR LF compared here are
        // those of the file.
        EXPECT_EQ(p.readAllStandardOutput().toStdString(),
                  "你好 Person " + std::to_string(i) + "\r\n编号 C" + std::to_string(i) + "\r\n");
    }
    // Ten files lead to one request, for the folder and not for the messages.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], WxS(Out()));
}

TEST_F(WorkflowExport, DemoNamesStayInsideTheFolderAndAFixedNameKeepsTheLastRecord)
{
    std::string data = "Name,Code\n../escape,C1\n..,C2\n/etc/x,C3\n";
    for (int i = 4; i <= 12; ++i)
        data += "P" + std::to_string(i) + ",C" + std::to_string(i) + "\n";
    WriteText(m_dir / "data.csv", data);
    // The fixture connected the source while the file held the old rows, so the new ones have to
    // be read in.
    ASSERT_TRUE(m_tmpl.ReopenMainSource());
    const std::string nested = Out() + "/inner";
    std::filesystem::create_directories(nested);

    // The first value names a plain file in the folder; ".." alone cannot, and stops the Demo
    // with a message before anything is written for it (a template without an extension adds
    // none to the name).
    const std::string plain = m_dir / "plain";
    WriteText(plain, "[Code]\n");
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
        CWorkflowExportDlg dlg(&m_tmpl, u"\\mms\\*.mms");
        Fill(dlg, plain, nested, u"[Name]");
        script.RunDialog([&](CDialog& d) {
            script.AnswerMessageBox(IDOK);
            WxClick(d, CWorkflowExportDlg::kDemoID);
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        ASSERT_EQ(script.m_messages.size(), 1u);
        // The message counts records from one: ".." is in the second row.
        EXPECT_NE(script.m_messages[0].Find(u"record 2"), -1) << script.m_messages[0].ToUtf8();
        // The slash of "../escape" became '-' and the dots stayed. Record 1 was written before
        // record 2 stopped the run, and its file remains; record 3 was not reached.
        EXPECT_EQ(WxNames(nested), std::vector<std::string>{"..-escape"});
        // The template's lone LF is written as CR LF.
        EXPECT_EQ(WxFile(nested + "/..-escape"), "C1\r\n");
        EXPECT_EQ(WxNames(Out()), std::vector<std::string>{"inner"});
        EXPECT_FALSE(std::filesystem::exists(m_dir / "escape"));
        EXPECT_TRUE(m_opened.empty());
    }
    // This index counts from zero, so 2 is the third row, "/etc/x". Both slashes become '-', and
    // the name is joined to the folder instead of replacing it as an absolute path would.
    EXPECT_EQ(CWorkflowExportDlg::MakeMessageFilePath(&m_tmpl, 2, WxS(nested), u"[Name]"),
              WxS(nested + "/-etc-x"));

    // A name without tokens: the same file ten times, the tenth record's text remains.
    std::filesystem::remove_all(nested);
    std::filesystem::create_directories(nested);
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CWorkflowExportDlg dlg(&m_tmpl, u"\\mms\\*.mms");
    Fill(dlg, Template(), nested, u"same.mms", 65001);
    // Fill stored the path alone, so the template may still be rewritten until DoModal.
    WriteText(Template(), "[Code]\n");
    script.RunDialog([&](CDialog& d) {
        WxClick(d, CWorkflowExportDlg::kDemoID);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(WxNames(nested), std::vector<std::string>{"same.mms"});
    // These five bytes are the whole file: the texts replaced one another, page 65001 (UTF-8)
    // added no mark, and the last record used is the tenth, not the twelfth.
    EXPECT_EQ(WxFile(nested + "/same.mms"), "C10\r\n");
}

TEST_F(WorkflowExport, InsertButtonsPutTheChosenNameInBracketsOverTheSelection)
{
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CWorkflowExportDlg dlg(&m_tmpl, u"\\mms\\*.mms");
    Fill(dlg, Template(), Out(), u"sms-XX.mms");
    script.RunDialog([&](CDialog& d) {
        QLineEdit* e = WxItem<QLineEdit>(d, CWorkflowExportDlg::kFileNameID);
        ASSERT_NE(e, nullptr);
        // Characters 4 and 5 of "sms-XX.mms" are the "XX", which the bracketed name then replaces.
        e->setSelection(4, 2);
        // The second dialog's steps are queued from inside the first one's, ahead of the click
        // that opens it.
        script.RunDialog([&](CDialog& insert) {
            EXPECT_EQ(static_cast<CInsertVarDataDlg&>(insert).m_nListKind, CInsertVarDataDlg::kindDataField);
            auto& chooser = static_cast<CInsertVarDataDlg&>(insert);
            EXPECT_NE(chooser.GetList().SelectItemText(u"Code"), -1);
            // In Win32 a selection made from code sends no LBN_SELCHANGE; here the handler is
            // called by hand before OK.
            chooser.OnSelChangeList();
            WxClick(insert, IDOK);
        });
        WxClick(d, CWorkflowExportDlg::kDataFieldsID);
        EXPECT_EQ(e->text(), QStringLiteral("sms-[Code].mms"));
        // Cancel in the user-variable list changes nothing.
        script.RunDialog([&](CDialog& insert) {
            EXPECT_EQ(static_cast<CInsertVarDataDlg&>(insert).m_nListKind, CInsertVarDataDlg::kindUserVariable);
            insert.EndDialog(IDCANCEL);
        });
        WxClick(d, CWorkflowExportDlg::kUserVariableID);
        EXPECT_EQ(e->text(), QStringLiteral("sms-[Code].mms"));
        WxClick(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strOutputFileName, CString(u"sms-[Code].mms"));
}

TEST_F(WorkflowExport, BrowseButtonsFillTheTemplateAndTheFolder)
{
    const std::string other = m_dir / "other.sms";
    WriteText(other, "hello [Name]\n");
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CWorkflowExportDlg dlg(&m_tmpl, u"\\sms\\*.sms");
    Fill(dlg, Template(), Out(), u"a.sms", 0);
    script.RunDialog([&](CDialog& d) {
        script.AnswerFileDialog(WxS(other));
        WxClick(d, CWorkflowExportDlg::kBrowseTemplateID);
        EXPECT_EQ(d.GetDlgItem(CWorkflowExportDlg::kPreviewID)->GetWindowText(), CString(u"hello [Name]"));
        script.RunDialog([&](CDialog& browse) {
            EXPECT_EQ(browse.GetWindowText(), CString(u"Select or Create a Folder"));
            browse.SetDlgItemText(CFolderBrowser::kEditID, WxS(m_dir.path()));
            WxClick(browse, IDOK);
        });
        WxClick(d, CWorkflowExportDlg::kBrowseFolderID);
        WxClick(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strTemplateName, WxS(other));
    // The folder was entered without a slash at the end and comes back with one.
    EXPECT_EQ(dlg.m_strOutputFolder, WxS(m_dir.path() + "/"));
    EXPECT_EQ(dlg.m_nPageCode, 0);
}


// ---- On a real screen

class XDisplayWorkflowExport : public WorkflowExport {
protected:
    // A skip here keeps the test body from running. The checks precede the base SetUp, so a
    // skipped run builds no data source.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        WorkflowExport::SetUp();
    }
};

TEST_F(XDisplayWorkflowExport, ScreenShowsTheDialogAndAClickOnDemoWritesTheFiles)
{
    using xdisplay::Tool;
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CWorkflowExportDlg dlg(&m_tmpl, u"\\mms\\*.mms");
    Fill(dlg, Template(), Out(), u"[Code].mms");
    script.RunDialog([&](CDialog& d) {
        QWidget* w = d.GetWidget();
        // A window can count as visible before it is on the screen; the comparison and the click
        // need it exposed.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); }));
        xdisplay::Pump(300);
        // The screen shows the dialog as it draws itself (the caret may blink: a few pixels).
        const QImage grab = w->grab().toImage();
        const QRect rcScreen(w->mapToGlobal(QPoint(0, 0)), grab.size());
        const QString diff = xdisplay::ScreenDiff(grab, rcScreen, QString::fromStdString(m_dir.path()), QStringLiteral("dialog"));
        bool bNumber = false;
        // The result is text: a count of differing pixels, or something toInt rejects, which the
        // failure then prints.
        const int nDiffering = diff.toInt(&bNumber);
        EXPECT_TRUE(bNumber) << diff.toStdString();
        // One pixel per row of the dialog is allowed, enough for a caret one pixel wide of
        // whatever height.
        EXPECT_LE(nDiffering, grab.height());

        // A real click on Demo.
        QWidget* demo = d.GetDlgItem(CWorkflowExportDlg::kDemoID)->GetWidget();
        const QPoint pt = demo->mapToGlobal(demo->rect().center());
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(pt.x()), QString::number(pt.y()),
                                         QStringLiteral("click"), QStringLiteral("1")});
        // The click comes back from the X server as a later event, so unlike click() its effect
        // has to be waited for.
        EXPECT_TRUE(xdisplay::WaitFor([&] { return WxNames(Out()).size() == 10; }, 5000));
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(WxNames(Out()).front(), "C1.mms");
    ASSERT_EQ(m_opened.size(), 1u);
}

}  // namespace
