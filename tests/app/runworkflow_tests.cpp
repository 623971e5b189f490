// The Run Workflow dialog on the bundled sample: every output of four items with each bar at its
// end, a stop during the third of ten items that still ends the run, a template with nothing
// selected that leaves the dialog open, and the bars moved only on the user-interface thread.
#include "runworkflowdlg.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include "barcode/pxbarcodeshapeex.h"
#include "docview.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "pxprintdocument.h"
#include "print.h"
#include "pxtabpageview.h"
#include "quorvantisview.h"
#include "records/pxtemplateproperty.h"
#include "shape/fodrawshape.h"
#include "shellopen.h"
#include "uiscript.h"
#include "winapp.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sample's shape classes are created by name: linked in through a reference.
const CRuntimeClass* const kRwSampleClasses[] = {RUNTIME_CLASS(CPXBarcodeShapeEx)};

CString RwS(const std::string& s) { return CString::FromUtf8(s); }

class RwDocument : public CDocument, public FOPrintDocumentHooks {
public:
    explicit RwDocument(CExtTabModelManager* pTemplate) : m_pTemplate(pTemplate) {}
    CExtTabModelManager* GetPrintTemplate() override { return m_pTemplate; }
    CString GetPrintTitle() override { return GetTitle(); }
    void SetPrintTitle(const CString& strTitle) override { SetTitle(strTitle.GetString()); }
    BOOL IsBatchPrint() override { return m_bBatch; }
    BOOL m_bBatch = FALSE;

private:
    CExtTabModelManager* m_pTemplate;
};

// Notes on which thread each bar moved, and presses Stop (as the user would, from the
// user-interface thread) while the item of m_nStopAt is being written.
class RwDialog : public CRunWorkflowDlg {
public:
    using CRunWorkflowDlg::CRunWorkflowDlg;
    int m_nStopAt = -1;
    std::atomic<int> m_nExported{0};

protected:
    void ExportItem(int nIndex) override
    {
        if (nIndex == m_nStopAt) {
            PostToDialog([](CRunWorkflowDlg& dlg) {
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kStopID, BN_CLICKED),
                                reinterpret_cast<LPARAM>(dlg.GetDlgItem(kStopID)->GetSafeHwnd()));
            });
            while (!IsStopRequested())
                QThread::msleep(5);
        }
        EXPECT_NE(QThread::currentThread(), QCoreApplication::instance()->thread());
        CRunWorkflowDlg::ExportItem(nIndex);
        ++m_nExported;
    }
};

std::vector<std::string> RwFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file())
            names.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The sample beside its data, its first page in a view of a document; a workflow with an image,
// a page and an MMS step, each writing into its own folder.
class RunWorkflow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        (void)kRwSampleClasses;
        SetDataRoot(RwS(m_dir / "data"));
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        ASSERT_TRUE(m_tmpl.LoadFromFile(RwS(m_dir / "sample.kbt"))) << m_tmpl.GetFileError().ToUtf8();
        ASSERT_TRUE(m_tmpl.IsMainSourceOpen());
        m_tmpl.SetCurrentPageIndex(0);
        m_view.SetTemplateModel(&m_tmpl);
        m_view.SetPageModel(m_tmpl.GetTemplatePage(0));
        m_doc.AddView(&m_view);
        m_view.SetPrintDocument(&m_doc);
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(strFile);
            return TRUE;
        });
        for (const char* folder : {"images", "pages", "mms"})
            std::filesystem::create_directories(m_dir / folder);
        WriteText(m_dir / "msg.mms", "Dear [Name]\nOrder [Order]\n");
        CPXTemplateProperty& prop = m_tmpl.GetTemplateProperty();
        prop.m_strImageFolder = RwS(m_dir / "images");
        prop.m_strImageNamePattern = u"[Order].png";
        prop.m_strWebFolder = RwS(m_dir / "pages");
        prop.m_strWebNamePattern = u"[Order].htm";
        auto* pDiagram = new CExtTabModel;
        prop.SetPageModel(pDiagram);
        for (int nKind : {17, 18, 20}) {
            CFODrawShape* pStep = pDiagram->AddNewShape(2, CRect(0, 0, 20, 20));
            pStep->AddUserPropInt(9211, nKind, u"Kind");
            if (nKind == 20) {
                pStep->AddUserPropString(9230, RwS(m_dir / "msg.mms"), u"Template Name");
                pStep->AddUserPropString(9231, RwS(m_dir / "mms"), u"Output Folder");
                pStep->AddUserPropString(9232, u"[Order].mms", u"Output File Name");
                pStep->AddUserPropInt(9233, 65001, u"Page Code");
            }
        }
    }
    void TearDown() override
    {
        SetShellOpenHandler(nullptr);
        SetDataRoot(CString());
    }
    // Items 1..n of the data.
    int Select(int n)
    {
        CPXTemplateProperty& prop = m_tmpl.GetTemplateProperty();
        prop.SelectionMode = CPXTemplateProperty::kSelectRange;
        m_tmpl.m_nRangeFirst = 1;
        m_tmpl.m_nRangeLast = n;
        EXPECT_TRUE(m_view.ValidateWorkflowRun());
        return m_tmpl.CountSelectedRecords();
    }
    // The dialog runs modally until it closes itself.
    void Run(RwDialog& dlg)
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
        script.RunDialog([](CDialog&) {});
        dlg.DoModal();
        EXPECT_FALSE(dlg.IsRunning());
    }
    // The dialog runs until it closes itself after the one box it shows: the box's text.
    std::string RunToItsBox(RwDialog& dlg)
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
        script.RunDialog([](CDialog&) {});
        script.AnswerMessageBox(IDOK);
        dlg.DoModal();
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_EQ(script.m_messages.size(), 1u);
        return script.m_messages.empty() ? std::string() : script.m_messages[0].ToUtf8();
    }
    std::vector<std::string> ViewLines() const
    {
        std::vector<std::string> lines;
        const std::string text = ReadText(m_dir / "mms/View.txt");
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    TempFolder m_dir;
    CExtTabModelManager m_tmpl;
    CPXTabPageView m_view;
    RwDocument m_doc{&m_tmpl};
    std::vector<CString> m_opened;
};

TEST_F(RunWorkflow, FourItemsWithEveryOutputFillEachBar)
{
    ASSERT_EQ(Select(4), 4);
    ASSERT_EQ(m_view.WorkflowSteps[0], 0);
    RwDialog dlg(&m_view, 4, 0);
    Run(dlg);
    EXPECT_EQ(dlg.m_nExported.load(), 4);
    for (CTextProgressCtrl* pBar : {&dlg.GetPagesBar(), &dlg.GetImagesBar(), &dlg.GetTextsBar()}) {
        int nLower = -1, nUpper = -1;
        pBar->GetRange(nLower, nUpper);
        EXPECT_EQ(nLower, 0);
        EXPECT_EQ(nUpper, 4);
        EXPECT_EQ(pBar->GetPos(), 4);
        EXPECT_EQ(pBar->GetBarText(), CString(u"Running: Now[4],Total[4],[100.0000%]"));
    }
    const std::vector<std::string> mms = RwFiles(m_dir / "mms");
    EXPECT_EQ(mms, (std::vector<std::string>{"A-1001.mms", "A-1002.mms", "A-1003.mms", "A-1004.mms", "View.txt"}));
    EXPECT_EQ(ReadText(m_dir / "mms/A-1002.mms"), "Dear Bruno Conti\r\nOrder A-1002\r\n");
    // "View.txt" lists the written files, in order, and is opened.
    std::vector<std::string> expected;
    for (const char* name : {"A-1001.mms", "A-1002.mms", "A-1003.mms", "A-1004.mms"})
        expected.push_back(m_dir / ("mms/" + std::string(name)));
    EXPECT_EQ(ViewLines(), expected);
    EXPECT_NE(std::find(m_opened.begin(), m_opened.end(), RwS(m_dir / "mms/View.txt")), m_opened.end());
    int nImages = 0, nPages = 0;
    for (const std::string& name : RwFiles(m_dir / "images"))
        nImages += name.ends_with(".png");
    for (const std::string& name : RwFiles(m_dir / "pages"))
        nPages += name.find("A-100") != std::string::npos && name.ends_with(".htm");
    EXPECT_EQ(nImages, 4);
    EXPECT_EQ(nPages, 4);
    // The template shows its design again.
    EXPECT_EQ(m_tmpl.GetCurrentSheetIndex(), -1);
}

TEST_F(RunWorkflow, StopDuringTheThirdOfTenItemsStillEndsTheRun)
{
    ASSERT_EQ(Select(10), 10);
    RwDialog dlg(&m_view, 10, 0);
    dlg.m_nStopAt = 2;
    Run(dlg);
    EXPECT_EQ(dlg.m_nExported.load(), 3);
    EXPECT_EQ(dlg.GetCurrentItem(), 2);
    EXPECT_EQ(dlg.GetTextsBar().GetPos(), 3);
    EXPECT_EQ(dlg.GetTextsBar().GetBarText(), CString(u"Running: Now[3],Total[10],[30.0000%]"));
    EXPECT_EQ(RwFiles(m_dir / "mms"), (std::vector<std::string>{"A-1001.mms", "A-1002.mms", "A-1003.mms", "View.txt"}));
    EXPECT_EQ(ViewLines().size(), 3u);
    EXPECT_EQ(m_tmpl.GetCurrentSheetIndex(), -1);
}

// A page condition that cannot run for the third item ends the run there with its reason: the
// items before it are written, none after it.
TEST_F(RunWorkflow, AConditionThatFailsOnTheThirdItemEndsTheRunThere)
{
    ASSERT_EQ(Select(4), 4);
    CPXModelPageProperty& prop = m_tmpl.GetTemplatePage(0)->GetPageProperty();
    prop.m_bPageCondition = 1;
    prop.m_nConditionLanguage = 0;
    prop.m_strConditionScript = u"\"[Order]\" == \"A-1003\" ? noSuchName : 1";
    RwDialog dlg(&m_view, 4, 0);
    const std::string text = RunToItsBox(dlg);
    EXPECT_NE(text.find("cannot run"), std::string::npos) << text;
    EXPECT_EQ(RwFiles(m_dir / "mms"), (std::vector<std::string>{"A-1001.mms", "A-1002.mms", "View.txt"}));
    EXPECT_EQ(dlg.GetCurrentItem(), 2) << "the run went on past the failed item";
}

// The last item's image is written after the dialog's worker is done with it (a PNG on the image
// writer, a TIFF's pages when its file closes): when it cannot be written (onto a read-only file)
// the run ends naming the file with the reason, and lists only the images written.
TEST_F(RunWorkflow, ALastImageThatCannotBeWrittenIsNamedWithTheReason)
{
    ASSERT_EQ(Select(4), 4);
    for (const char* format : {"PNG", "TIFF"}) {
        SCOPED_TRACE(format);
        m_tmpl.GetTemplateProperty().m_strImageFormat = CString::FromUtf8(format);
        std::filesystem::create_directories(m_dir / "images/Pellarion");
        const std::string last = m_dir / "images/Pellarion/A-1004.png";
        WriteText(last, "old");
        ASSERT_EQ(::chmod(last.c_str(), 0444), 0);
        RwDialog dlg(&m_view, 4, 0);
        const std::string text = RunToItsBox(dlg);
        EXPECT_NE(text.find(last), std::string::npos) << text;
        EXPECT_NE(text.find("Permission denied"), std::string::npos) << text;
        EXPECT_EQ(ReadText(last), "old");
        ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 3);
        EXPECT_EQ(m_view.WrittenPageImages[2], CString(u"A-1003.png"));
        ::chmod(last.c_str(), 0644);
    }
}

TEST_F(RunWorkflow, NothingSelectedLeavesTheDialogOpenWithNothingRunning)
{
    Select(4);
    m_tmpl.m_nRangeFirst = 5;
    m_tmpl.m_nRangeLast = 4;
    RwDialog dlg(&m_view, 0, 0);
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    script.RunDialog([&](CDialog& d) {
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_FALSE(d.GetDlgItem(CRunWorkflowDlg::kStopID)->IsWindowVisible());
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.IsModal());
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nExported.load(), 0);
    EXPECT_TRUE(RwFiles(m_dir / "mms").empty());

    // A batch run has nobody to close it: it closes itself.
    m_doc.m_bBatch = TRUE;
    RwDialog batch(&m_view, 0, 0);
    script.RunDialog([](CDialog&) {});
    batch.DoModal();
    EXPECT_EQ(batch.m_nExported.load(), 0);
}


// The view's workflow command on the private CUPS server: a workflow without output steps
// prints, and one with Direct Print and Generated Image prints only (no dialog, no image).
struct RwViewHooks : CQuorvantisViewHooks {
    int nDialogs = 0;
    void RunWorkflowDialog(CQuorvantisView&, int) override { ++nDialogs; }
};

QString RwTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void RwToPdfQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(u"qv-pdf");
}

TEST_F(RunWorkflow, CupsDirectPrintWinsOverTheFileOutputs)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    for (const char* tool : {"pdfinfo", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const QString out = qEnvironmentVariable("QV_CUPS_DIR") + QStringLiteral("/out/qv-pdf.out");
    const auto finished = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000 &&
               !RwTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
            QThread::msleep(50);
    };
    finished();
    QFile::remove(out);
    RwViewHooks hooks;
    ScopedRestore<CQuorvantisViewHooks*> viewSlot(&SetQuorvantisViewHooks, &hooks, nullptr);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &RwToPdfQueue, nullptr);
    const std::vector<std::vector<int>> cases = {{}, {16, 17}};
    for (const std::vector<int>& kinds : cases) {
        SCOPED_TRACE(kinds.size());
        auto* pDiagram = new CExtTabModel;
        for (int nKind : kinds)
            pDiagram->AddNewShape(2, CRect(0, 0, 20, 20))->AddUserPropInt(9211, nKind, u"Kind");
        m_tmpl.GetTemplateProperty().SetPageModel(pDiagram);
        CPXTemplateProperty& prop = m_tmpl.GetTemplateProperty();
        prop.SelectionMode = CPXTemplateProperty::kSelectRange;
        m_tmpl.m_nRangeFirst = 1;
        m_tmpl.m_nRangeLast = 2;
        CQuorvantisView view;
        view.SetTemplateModel(&m_tmpl);
        view.SetPageModel(m_tmpl.GetTemplatePage(0));
        view.SetPrintDocument(&m_doc);
        view.OnRunWorkflow();
        EXPECT_EQ(view.WorkflowSteps[0], 1);
        finished();
        const QString info = RwTool(QStringLiteral("pdfinfo"), {out});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_GE(m.captured(1).toInt(), 2);
        QFile::remove(out);
        EXPECT_EQ(hooks.nDialogs, 0);
        EXPECT_TRUE(RwFiles(m_dir / "images").empty());
    }
}

}  // namespace
