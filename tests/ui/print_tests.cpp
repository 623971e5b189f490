// The print job loop on a private CUPS server, its status window's Cancel, unknown queues and
// the preview.
#include "afxwin.h"
#include "ui_test_util.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QImage>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PagesView : public CView {
    DECLARE_DYNCREATE(PagesView)
public:
    static UINT s_stopAfter;  // clears m_bContinuePrinting once this page is done (0: never)
    static bool s_cancelOnFirst;
    static UINT s_failOn;  // the page that cannot be drawn (0: none)
    std::vector<UINT> printed;
    int endedFailed = -1;  // what OnEndPrinting was told: 1 the job did not reach its end
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(3);
        return DoPreparePrinting(pInfo);
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        CView::OnPrepareDC(pDC, pInfo);
        if (pInfo && s_stopAfter && pInfo->m_nCurPage > s_stopAfter)
            pInfo->m_bContinuePrinting = FALSE;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        printed.push_back(pInfo->m_nCurPage);
        CString s;
        s.Format(u"Page %u", pInfo->m_nCurPage);
        pDC->TextOut(100, 100, s);
        pDC->Rectangle(50 * pInfo->m_nCurPage, 200, 50 * pInfo->m_nCurPage + 40, 240);
        if (s_cancelOnFirst && pInfo->m_nCurPage == 1)
            if (CPrintStatusWnd* st = CPrintStatusWnd::GetCurrent())
                st->GetWidget()->findChild<QPushButton*>(QStringLiteral("qv_cancel"))->click();
        if (pInfo->m_nCurPage == s_failOn)
            pInfo->m_strJobFailure = u"The data of page 1 cannot be read.";
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        endedFailed = pInfo && pInfo->m_bJobFailed ? 1 : 0;
        CView::OnEndPrinting(pDC, pInfo);
    }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PagesView, CView)
UINT PagesView::s_stopAfter = 0;
bool PagesView::s_cancelOnFirst = false;
UINT PagesView::s_failOn = 0;

CString g_queue;
void UseQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(g_queue);
}

struct PrintHost {
    CWnd frame;
    PagesView* view = new PagesView;
    PrintHost()
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &frame, 1));
    }
};

QString CupsDir() { return qEnvironmentVariable("QV_CUPS_DIR"); }

QString RunTool(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

int JobCount() { return int(RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), QStringLiteral("qv-pdf")}).count(QLatin1Char('\n'))); }

// Waits until the queue has no pending job; the page count of the output, -1 without one.
int OutputPages()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 &&
           !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
        PumpEvents(100);
    const QString out = CupsDir() + QStringLiteral("/out/qv-pdf.out");
    if (!QFile::exists(out))
        return -1;
    const QString info = RunTool(QStringLiteral("pdfinfo"), {out});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

class CupsPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || CupsDir().isEmpty())
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        // The test shards share the queue: one job test at a time.
        m_lock = std::make_unique<QLockFile>(CupsDir() + QStringLiteral("/ui-tests.lock"));
        ASSERT_TRUE(m_lock->tryLock(60000));
        QFile::remove(CupsDir() + QStringLiteral("/out/qv-pdf.out"));
        g_queue = u"qv-pdf";
        AfxSetPrintJobConfigure(&UseQueue);
        PagesView::s_stopAfter = 0;
        PagesView::s_cancelOnFirst = false;
        PagesView::s_failOn = 0;
    }
    void TearDown() override
    {
        AfxSetPrintJobConfigure(nullptr);
        PagesView::s_failOn = 0;
    }
    std::unique_ptr<QLockFile> m_lock;
};

TEST_F(CupsPrint, ThreePagesReachThePdfQueue)
{
    PrintHost h;
    h.view->OnFilePrint();
    EXPECT_EQ(h.view->printed, std::vector<UINT>({1, 2, 3}));
    EXPECT_EQ(OutputPages(), 3);
}

TEST_F(CupsPrint, ClearedContinueFlagEndsTheJob)
{
    PrintHost h;
    PagesView::s_stopAfter = 2;
    h.view->OnFilePrint();
    EXPECT_EQ(h.view->printed, std::vector<UINT>({1, 2}));
    EXPECT_EQ(OutputPages(), 2);
}

TEST_F(CupsPrint, CancelInTheStatusWindowSubmitsNoJob)
{
    PrintHost h;
    const int before = JobCount();
    PagesView::s_cancelOnFirst = true;
    h.view->OnFilePrint();
    EXPECT_EQ(h.view->printed, std::vector<UINT>({1}));
    PumpEvents(500);
    EXPECT_EQ(JobCount(), before);
    EXPECT_FALSE(QFile::exists(CupsDir() + QStringLiteral("/out/qv-pdf.out")));
}

// A job whose DC was made on one queue before the dialog prints where the user chose in it.
TEST_F(CupsPrint, TheQueueChosenInTheDialogGetsTheJobWhateverDcWasMadeBefore)
{
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, [](CPrintInfo& info) {
        info.m_pPD->SetDeviceName(u"qv-pdf");
        EXPECT_NE(info.m_pPD->CreatePrinterDC(), nullptr) << info.m_pPD->GetLastError().ToUtf8();
    }, &UseQueue);
    const QString out = CupsDir() + QStringLiteral("/out/qv-ps.out");
    QFile::remove(out);
    TestScript script;
    script.RunDialog([](CDialog& d) {
        CWnd* pQueues = d.GetDlgItem(AFX_IDC_PRINTER);
        ASSERT_NE(pQueues, nullptr);
        qobject_cast<QComboBox*>(pQueues->GetWidget())->setCurrentText(QStringLiteral("qv-ps"));
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    PrintHost h;
    h.view->OnFilePrint();
    EXPECT_EQ(h.view->printed, std::vector<UINT>({1, 2, 3}));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 &&
           !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-ps")}).trimmed().isEmpty())
        PumpEvents(100);
    EXPECT_TRUE(QFile::exists(out)) << "the job went elsewhere";
}

int g_boxes = 0;
std::vector<CString> g_boxTexts;
int CountBox(LPCTSTR pszText, UINT)
{
    ++g_boxes;
    g_boxTexts.emplace_back(pszText);
    return IDOK;
}

// A page that cannot be drawn as it should ends the job there: nothing reaches the queue, the
// job counts as failed and the user is told why.
TEST_F(CupsPrint, APageThatCannotBeDrawnAbortsTheJobAndSaysWhy)
{
    PrintHost h;
    const int before = JobCount();
    const int nFailed = AfxGetFailedPrintJobCount();
    PagesView::s_failOn = 1;
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, &CountBox);
    g_boxTexts.clear();
    h.view->OnFilePrint();
    AfxSetMessageBoxHook(nullptr);
    EXPECT_EQ(h.view->printed, std::vector<UINT>({1}));
    PumpEvents(500);
    EXPECT_EQ(JobCount(), before);
    EXPECT_FALSE(QFile::exists(CupsDir() + QStringLiteral("/out/qv-pdf.out")));
    EXPECT_EQ(AfxGetFailedPrintJobCount(), nFailed + 1);
    EXPECT_EQ(AfxGetLastPrintJobError(), CString(u"The data of page 1 cannot be read."));
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], CString(u"The data of page 1 cannot be read."));
}

TEST(Print, UnknownQueueFailsWithItsName)
{
    CPrintDialog pd;
    pd.SetDeviceName(u"qv-no-such-queue");
    EXPECT_EQ(pd.CreatePrinterDC(), nullptr);
    EXPECT_NE(pd.GetLastError().Find(u"qv-no-such-queue"), -1);
    // The print command tells the user and prints nothing.
    g_queue = u"qv-no-such-queue";
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &UseQueue, nullptr);
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, &CountBox);
    g_boxes = 0;
    PrintHost h;
    h.view->OnFilePrint();
    EXPECT_TRUE(h.view->printed.empty());
    EXPECT_EQ(g_boxes, 1);
    // The caller is told why the job could not be prepared.
    EXPECT_NE(AfxGetLastPrintJobError().Find(u"qv-no-such-queue"), -1) << AfxGetLastPrintJobError().ToUtf8();
}

// A file that can be written holds every page; one in a folder that does not exist starts no
// job, and the user and the caller are told why; a job whose page fails leaves no file there,
// not even one an earlier job wrote; one whose file cannot take its name at the end (a folder
// is in the way) failed, and says so.
TEST(Print, PrintingToAFileWritesEveryPageOrSaysWhyItCannotStart)
{
    TempFolder dir;
    static QString s_path;
    PagesView::s_stopAfter = 0;
    PagesView::s_cancelOnFirst = false;
    PagesView::s_failOn = 0;
    struct FailOn {
        ~FailOn() { PagesView::s_failOn = 0; }
    } failOn;
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, [](CPrintInfo& info) {
        info.m_bDirect = TRUE;
        info.m_pPD->m_strOutputFile = CString(reinterpret_cast<const TCHAR*>(s_path.utf16()), int(s_path.size()));
    }, nullptr);
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, &CountBox);
    enum class Case { Writable, MissingFolder, FailedOverAnOlderFile, FolderInTheWay };
    for (const Case c : {Case::Writable, Case::MissingFolder, Case::FailedOverAnOlderFile, Case::FolderInTheWay}) {
        SCOPED_TRACE(static_cast<int>(c));
        s_path = QString::fromStdString(dir / (c == Case::MissingFolder    ? "missing/out.pdf"
                                               : c == Case::FolderInTheWay ? "taken.pdf"
                                                                           : "out.pdf"));
        if (c == Case::FolderInTheWay)
            ASSERT_TRUE(QDir().mkdir(s_path));
        g_boxTexts.clear();
        PagesView::s_failOn = c == Case::FailedOverAnOlderFile ? 2 : 0;
        // The writable case's file is there before the failing job.
        if (c == Case::FailedOverAnOlderFile)
            ASSERT_TRUE(QFile::exists(s_path));
        PrintHost h;
        h.view->OnFilePrint();
        // The job's end hears whether it failed (the print history records it).
        EXPECT_EQ(h.view->endedFailed, c == Case::Writable ? 0 : 1);
        if (c == Case::FailedOverAnOlderFile) {
            EXPECT_EQ(h.view->printed, std::vector<UINT>({1, 2}));
            EXPECT_FALSE(QFile::exists(s_path));
            ASSERT_EQ(g_boxTexts.size(), 1u);
            EXPECT_EQ(AfxGetLastPrintJobError(), CString(u"The data of page 1 cannot be read."));
            continue;
        }
        if (c == Case::FolderInTheWay) {
            EXPECT_EQ(h.view->printed, std::vector<UINT>({1, 2, 3}));
            ASSERT_EQ(g_boxTexts.size(), 1u);
            EXPECT_EQ(g_boxTexts[0], CString(u"The print job could not be completed."));
            EXPECT_EQ(AfxGetLastPrintJobError(), g_boxTexts[0]);
            EXPECT_TRUE(QDir(s_path).exists());
            EXPECT_FALSE(QFile::exists(QString::fromStdString(dir / ".taken.pdf.part")));
            continue;
        }
        if (c == Case::MissingFolder) {
            EXPECT_TRUE(h.view->printed.empty());
            EXPECT_FALSE(QFile::exists(s_path));
            ASSERT_EQ(g_boxTexts.size(), 1u);
            EXPECT_EQ(g_boxTexts[0].Find(u"The print job cannot be started"), 0) << g_boxTexts[0].ToUtf8();
            EXPECT_EQ(AfxGetLastPrintJobError(), g_boxTexts[0]);
            continue;
        }
        EXPECT_EQ(h.view->printed, std::vector<UINT>({1, 2, 3}));
        EXPECT_TRUE(g_boxTexts.empty());
        const QString info = RunTool(QStringLiteral("pdfinfo"), {s_path});
        if (info.isEmpty())
            GTEST_SKIP() << "pdfinfo is not installed";
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3")))) << info.toStdString();
    }
}

TEST(Preview, DrawsThePagesThroughThePrintStepsAndCloses)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"preview"));
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(PagesView);
    auto* view = static_cast<PagesView*>(frame->CreateView(&ctx));
    ASSERT_NE(view, nullptr);
    frame->SetActiveView(view);
    view->OnFilePrintPreview();
    auto* pv = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    ASSERT_NE(pv, nullptr);
    EXPECT_TRUE(frame->IsInPreviewMode());
    EXPECT_FALSE(view->IsWindowVisible() && !frame->IsWindowVisible());
    EXPECT_EQ(pv->GetPageCount(), 3u);
    const QImage p2 = pv->RenderPage(2);
    ASSERT_FALSE(p2.isNull());
    EXPECT_EQ(p2.size(), QSize(MulDiv(2100, 96, 254), MulDiv(2970, 96, 254)));
    // Page 2's box is drawn where the job draws it (x 100-140, y 200-240 in its pixels).
    EXPECT_EQ(p2.pixel(100, 220) & 0xFFFFFF, 0u);
    EXPECT_TRUE(pv->RenderPage(4).isNull());
    // The bar's commands and their states, through the frame's route.
    CCmdUI prev;
    prev.m_nID = ID_PREVIEW_PREV;
    prev.DoUpdate(frame, TRUE);
    EXPECT_FALSE(prev.m_bEnabled);
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_NEXT);
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_NEXT);
    EXPECT_EQ(pv->GetCurrentPage(), 3u);
    CCmdUI next;
    next.m_nID = ID_PREVIEW_NEXT;
    next.DoUpdate(frame, TRUE);
    EXPECT_FALSE(next.m_bEnabled);
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(pv->GetPagesShown(), 2u);
    EXPECT_EQ(pv->GetCurrentPage(), 2u);
    pv->UpdateWindow();
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE);
    EXPECT_FALSE(frame->IsInPreviewMode());
    EXPECT_EQ(frame->GetActiveView(), view);
    frame->DestroyWindow();
}

}  // namespace
