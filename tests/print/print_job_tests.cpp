// The print view's job on a recording DC: printed pages of sheets and output pages, the cells
// of a sheet in imposition order with the duplex back side mirrored, trays and PostScript per
// page, the page limit, the windows of a direct job and record plans.
#include "barcode/pxbarcoderenderer.h"
#include "pxprintdocument.h"
#include "pxtabpageview.h"
#include "spoolerprinter.h"
#include "controls.h"
#include "uiscript.h"
#include "pxpaperdialogs.h"
#include "papertray.h"
#include "records/printertraymap.h"
#include "systemconfig.h"

#include "dc.h"
#include "forms/foformcontrols.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/foprintsetup.h"
#include "print.h"
#include "shape/fodrawshape.h"
#include "winapp.h"

#include "../support/scoped_restore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// What a probe saw when it was drawn.
struct PxDrawn {
    int nPrinted;  // printed page
    int nPage;     // layout page of the probe
    int nGroup;    // current record group
    CPoint pt;     // top-left corner
    int nLayout = 0;  // the layout number its variables show
};

class PxJobView;

// A rectangle that notes the printed page, its layout page and the current group when drawn.
class PxProbeShape : public CFODrawShape {
public:
    PxProbeShape(const CRect& rc, int nPage, CExtTabModelManager* pTemplate, const int* pnPrinted,
                 std::vector<PxDrawn>* pDrawn)
        : m_nPage(nPage), m_pTemplate(pTemplate), m_pnPrinted(pnPrinted), m_pDrawn(pDrawn)
    {
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        CreateFromPoints(points);
        UpdateBounds();
    }
    void OnDraw(CDC*) override
    {
        m_pDrawn->push_back({*m_pnPrinted, m_nPage, m_pTemplate->GetCurrentSheetIndex(), GetBoundRect().TopLeft(),
                             m_pTemplate->m_nLayoutNumber});
    }

private:
    int m_nPage;
    CExtTabModelManager* m_pTemplate;
    const int* m_pnPrinted;
    std::vector<PxDrawn>* m_pDrawn;
};

// The print view with its device seams recorded.
class PxJobView : public CPXTabPageView {
public:
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        nPrinted = static_cast<int>(pInfo->m_nCurPage);
        ++nPrintCalls;
        if (CPrintStatusWnd* pStatus = CPrintStatusWnd::GetCurrent())
            bStatusShown = bStatusShown || pStatus->IsWindowVisible();
        if (bDraw)
            CPXTabPageView::OnPrint(pDC, pInfo);
    }
    BOOL ResetPrinterDC(CDC*, CPrintInfo* pInfo) override
    {
        const FODevMode dm(GetJobDevMode());
        resets.push_back({static_cast<int>(pInfo->m_nCurPage), dm.GetDefaultSource(), dm.GetOrientation()});
        return TRUE;
    }
    void SendPostScriptText(CDC*, const CString& strText) override { postScript.push_back(strText.ToUtf8()); }

    int nPrinted = 0;
    int nPrintCalls = 0;
    BOOL bDraw = TRUE;
    BOOL bStatusShown = FALSE;
    std::vector<std::tuple<int, int, int>> resets;  // printed page, tray, orientation
    std::vector<std::string> postScript;
};

// The job's DC: a recording DC of an A4 sheet at 96 dpi.
CRecordingDC* g_pxJobDC = nullptr;
void PxUseRecordingDC(CPrintInfo& info)
{
    info.m_pPD->m_pd.hDC = g_pxJobDC;
    info.m_pPD->SetDeviceName(u"recorder");
}

std::vector<CString> g_pxMessages;
int PxRecordMessage(LPCTSTR lpszText, UINT)
{
    g_pxMessages.emplace_back(lpszText);
    return IDOK;
}

// A template of pages without a data source (PageCount groups), each page a probe; the view
// shows the first page. Members go in reverse: the view before the template's pages.
struct PxRig {
    // nPages layout pages, each fWidth x fHeight of the printable area (above 1: a page
    // printed in tiles).
    PxRig(int nPages, double fWidth, double fHeight, int nGroups)
    {
        tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectPageCount;
        tmpl.GetTemplateProperty().PageCount = nGroups;
        for (int i = 0; i < nPages; ++i) {
            tmpl.SetCurrentPageIndex(-1);
            auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
            pPage->SetPageLayoutMode(0);
            pPage->UpdatePageFromPrinter();
            RECT rc{};
            pPage->GetPageMargins(&rc);
            sheet = CSize(rc.right - rc.left, rc.bottom - rc.top);
            const CRect canvas(rc.left, rc.top, rc.left + static_cast<int>(fWidth * sheet.cx),
                               rc.top + static_cast<int>(fHeight * sheet.cy));
            pPage->SetCanvasSize(canvas);
            pPage->AddShape(new PxProbeShape(CRect(canvas.left + 2, canvas.top + 2, canvas.left + 12, canvas.top + 12),
                                             i, &tmpl, &view.nPrinted, &drawn));
        }
        tmpl.SetCurrentPageIndex(0);
        view.SetTemplateModel(&tmpl);
        view.SetPageModel(tmpl.GetTemplatePage(0));
    }
    CExtTabModel* Page(int i) { return tmpl.GetTemplatePage(i); }
    // The groups drawn on a printed page, cell by cell.
    std::vector<int> GroupsOn(int nPrinted, int nPage) const
    {
        std::vector<int> out;
        for (const PxDrawn& d : drawn)
            if (d.nPrinted == nPrinted && d.nPage == nPage)
                out.push_back(d.nGroup);
        return out;
    }

    std::vector<PxDrawn> drawn;
    CSize sheet;
    CExtTabModelManager tmpl;
    PxJobView view;
};

// Every job prints into a recording DC of an A4 sheet at 96 dpi; messages are kept.
class PxJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pxJobDC = &m_dc;
        g_pxMessages.clear();
        AfxSetPrintJobConfigure(&PxUseRecordingDC);
        AfxSetMessageBoxHook(&PxRecordMessage);
    }
    void TearDown() override
    {
        AfxSetPrintJobConfigure(nullptr);
        AfxSetMessageBoxHook(nullptr);
        ThePrintWindowHooks() = FOPrintWindowHooks();
        g_pxJobDC = nullptr;
    }

    CRecordingDC m_dc{794, 1123, 96};
};

TEST_F(PxJob, SheetsTimesOutputPagesInImpositionOrder)
{
    struct Case {
        const char* name;
        int nDuplex;
        int nStackPriority;      // the column and row priorities stay 0 and 1
        std::vector<int> page4;  // groups of printed page 4 (sheet 1, output page 2)
    };
    const Case cases[] = {
        {"simplex", 0, 2, {4, 5, 6, 7}},
        // Flip on the edge: the back side's rows run right to left.
        {"duplex", 1, 2, {5, 4, 7, 6}},
        // Priorities that give no order print each sheet in reading order.
        {"bad priorities", 0, 0, {4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two layout pages of a little under half a sheet each way: 2 x 2 cells, P = 2.
        PxRig rig(2, 0.45, 0.45, 25);
        rig.tmpl.GetTemplateProperty().DuplexMode = c.nDuplex;
        rig.tmpl.GetTemplateProperty().RepeatPriority[0] = c.nStackPriority;
        ASSERT_TRUE(rig.view.PreparePrintState(0));
        rig.view.OnFilePrint();
        EXPECT_EQ(rig.view.CellsPerSheet, 4);
        EXPECT_EQ(rig.view.OutputPagesPerRecord, 2);
        // 25 units on 4 cells: 7 sheets, 14 printed pages.
        EXPECT_EQ(rig.view.nPrintCalls, 14);
        // Printed page 3 is sheet 1's first output page: the first layout page with units 4-7.
        EXPECT_EQ(rig.GroupsOn(3, 0), (std::vector<int>{4, 5, 6, 7}));
        EXPECT_TRUE(rig.GroupsOn(3, 1).empty());
        EXPECT_EQ(rig.GroupsOn(4, 1), c.page4);
        // The last sheet holds unit 24 alone; the other cells stay empty.
        EXPECT_EQ(rig.GroupsOn(13, 0), (std::vector<int>{24}));
        // Cells stand a cell step apart: the second cell of a row to the right of the first.
        std::vector<CPoint> at;
        for (const PxDrawn& d : rig.drawn)
            if (d.nPrinted == 3)
                at.push_back(d.pt);
        ASSERT_EQ(at.size(), 4u);
        EXPECT_EQ(at[1].y, at[0].y);
        EXPECT_GT(at[1].x, at[0].x + static_cast<int>(0.4 * rig.sheet.cx));
        EXPECT_GT(at[2].y, at[0].y + static_cast<int>(0.4 * rig.sheet.cy));
        // The template is back in design view with its pages where they stood.
        EXPECT_EQ(rig.tmpl.GetCurrentSheetIndex(), -1);
        EXPECT_EQ(rig.Page(0)->GetCanvasRect().TopLeft(), rig.Page(1)->GetCanvasRect().TopLeft());
    }
}

TEST_F(PxJob, TraysOrientationAndPageSnippetsPerPage)
{
    PxRig rig(2, 1, 1, 2);
    rig.Page(0)->GetPageProperty().m_nPaperSource = 260;
    rig.Page(1)->GetPageProperty().m_nPaperSource = 4;
    rig.Page(1)->GetPageProperty().m_nOrientation = 2;
    CPXTemplateProperty& prop = rig.tmpl.GetTemplateProperty();
    prop.Snippets.Add(new PostScriptSnippet(u"test", u"", u"%page", u"%job", u"%set"));
    prop.CurrentSnippet = prop.Snippets.GetCount() - 1;
    ASSERT_TRUE(rig.view.PreparePrintState(1));
    rig.view.OnFilePrint();
    ASSERT_EQ(rig.view.nPrintCalls, 4);
    // The job starts on the page's paper; every page changes the tray; the second page turns the
    // paper once and it stays turned.
    const std::vector<std::tuple<int, int, int>> resets = {{1, 0, 1}, {1, 260, 1}, {2, 4, 2}, {3, 260, 2}, {4, 4, 2}};
    std::vector<std::tuple<int, int, int>> seen;
    for (auto [p, tray, orient] : rig.view.resets)
        seen.emplace_back(p, tray, orient == 0 ? 1 : orient);
    EXPECT_EQ(seen, resets);
    // A page snippet on every printed page, the set text once at the end.
    EXPECT_EQ(rig.view.postScript, (std::vector<std::string>{"%page", "%page", "%page", "%page", "%set"}));
}

// The marks around a single cell (100,100)-(300,200) with no bleed or gap: lines 15 long across
// and 5 along the edges, or black blocks of 15 x 5 beside the cell; none without a style or a
// bleed, nor on a back side unless both sides get them.
TEST_F(PxJob, CropAndBlackMarksOfACell)
{
    PxRig rig(1, 0.3, 0.3, 1);
    CPXTemplateProperty& prop = rig.tmpl.GetTemplateProperty();
    const std::string lines = "MoveTo(100,100) LineTo(85,100) MoveTo(100,200) LineTo(85,200) MoveTo(100,100) "
                              "LineTo(100,95) MoveTo(300,100) LineTo(300,95) MoveTo(300,100) LineTo(315,100) "
                              "MoveTo(300,200) LineTo(315,200) MoveTo(100,200) LineTo(100,205) MoveTo(300,200) "
                              "LineTo(300,205) ";
    const struct {
        const char* pszName;
        int nStyle, nBleed;
        BOOL bBack, bBothSides;
        std::string calls;
    } cases[] = {
        {"no style", 0, 1, FALSE, FALSE, ""},
        {"no bleed", 1, 0, FALSE, FALSE, ""},
        {"back side", 1, 1, TRUE, FALSE, ""},
        {"back side, both sides", 1, 1, TRUE, TRUE, lines},
        {"lines", 1, 1, FALSE, FALSE, lines},
        {"black mark left", 2, 1, FALSE, FALSE, "FillSolidRect(85,100,100,105,0000FF) "},
        {"black marks left and right", 3, 1, FALSE, FALSE,
         "FillSolidRect(85,100,100,105,0000FF) FillSolidRect(300,100,315,105,0000FF) "},
        {"black mark top", 4, 1, FALSE, FALSE, "FillSolidRect(100,85,105,100,0000FF) "},
        {"black marks top and bottom", 5, 1, FALSE, FALSE,
         "FillSolidRect(100,85,105,100,0000FF) FillSolidRect(100,200,105,215,0000FF) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        prop.CropMarkStyle = c.nStyle;
        prop.BleedMode = c.nBleed;
        prop.CropMarksBothSides = c.bBothSides;
        prop.CropMarkColor = RGB(255, 0, 0);
        prop.BleedWidth = prop.CropMarkGap = prop.CropMarkWidth = prop.CropMarkHeight = 0;
        CRecordingDC dc(800, 800, 96);
        dc.ClearCalls();
        rig.view.DrawCellMarks(&dc, rig.Page(0), 1, 1, 0, 0, CRect(100, 100, 300, 200), c.bBack);
        std::string calls;
        for (const CString& s : dc.GetCalls())
            if (s.Find(u"Select") < 0 && s.Find(u"Pen") < 0)
                calls += s.ToUtf8() + " ";
        EXPECT_EQ(calls, c.calls);
    }
}

// With tray matching on, the job takes each page's tray from the printer's map for its paper
// kind; the pages keep the trays they were given.
TEST_F(PxJob, MatchedTraysAreTheJobsOnly)
{
    struct Restore {
        ~Restore()
        {
            GetPrinterTrayList().clear();
            GetSystemConfig() = CSystemConfig();
        }
    } restore;
    GetSystemConfig().m_nUseMatchTray = 1;
    auto map = std::make_unique<CPrinterTrayMap>(CString(u"recorder"));
    map->m_nTrayIndex[1] = 258;  // kind 2
    GetPrinterTrayList().push_back(std::move(map));
    PxRig rig(2, 1, 1, 1);
    rig.Page(0)->GetPageProperty().m_nPaperKind = 2;
    rig.Page(0)->GetPageProperty().m_nPaperSource = 7;
    rig.Page(1)->GetPageProperty().m_nPaperSource = 9;
    ASSERT_TRUE(rig.view.PreparePrintState(1));
    rig.view.OnFilePrint();
    std::vector<std::pair<int, int>> trays;
    for (auto [p, tray, orient] : rig.view.resets)
        trays.emplace_back(p, tray);
    EXPECT_EQ(trays, (std::vector<std::pair<int, int>>{{1, 0}, {1, 258}}));
    EXPECT_EQ(rig.Page(0)->GetPageProperty().m_nPaperSource, 7);
    EXPECT_EQ(rig.Page(1)->GetPageProperty().m_nPaperSource, 9);
}

TEST_F(PxJob, PreviewSetsNoTrayAndSendsNoPostScript)
{
    PxRig rig(2, 0.45, 0.45, 25);
    rig.Page(1)->GetPageProperty().m_nPaperSource = 260;
    rig.Page(1)->GetPageProperty().m_nOrientation = 2;
    CPXTemplateProperty& prop = rig.tmpl.GetTemplateProperty();
    prop.Snippets.Add(new PostScriptSnippet(u"test", u"", u"%page", u"%job", u"%set"));
    prop.CurrentSnippet = prop.Snippets.GetCount() - 1;
    ASSERT_TRUE(rig.view.PreparePrintState(0));
    CPreviewView preview;
    ASSERT_TRUE(preview.SetPrintView(&rig.view));
    EXPECT_FALSE(preview.RenderPage(4).isNull());
    rig.view.OnEndPrinting(nullptr, preview.GetPrintInfo());
    // The preview shows sheet 1's second output page; the paper turns, the tray stays.
    EXPECT_EQ(rig.GroupsOn(4, 1), (std::vector<int>{4, 5, 6, 7}));
    ASSERT_EQ(rig.view.resets.size(), 1u);
    EXPECT_EQ(std::get<1>(rig.view.resets[0]), 0);
    EXPECT_EQ(std::get<2>(rig.view.resets[0]), 2);
    EXPECT_TRUE(rig.view.postScript.empty());
    EXPECT_EQ(rig.tmpl.GetCurrentSheetIndex(), -1);
}

TEST_F(PxJob, PageLimit)
{
    struct Case {
        int nUnits;
        int nPrinted;
        bool bMessage;
    };
    const Case cases[] = {{65535, 65535, false}, {65536, 65534, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nUnits);
        g_pxMessages.clear();
        PxRig rig(1, 1, 1, c.nUnits);
        rig.view.bDraw = FALSE;
        ASSERT_TRUE(rig.view.PreparePrintState(1));
        rig.view.OnFilePrint();
        EXPECT_EQ(rig.view.nPrintCalls, c.nPrinted);
        if (c.bMessage) {
            ASSERT_EQ(g_pxMessages.size(), 1u);
            EXPECT_EQ(g_pxMessages[0], CString(u"The printer supports up to 65,535 sheets of paper each time."));
        } else {
            EXPECT_TRUE(g_pxMessages.empty());
        }
    }
}

// A job leaves the shown page unchanged (nothing to save) unless the printer it names is gone
// and the spooler's default takes its place.
TEST_F(PxJob, APrintMarksThePageChangedOnlyWhenItTookAnotherPrinter)
{
    for (const bool bGone : {false, true}) {
        SCOPED_TRACE(bGone ? "printer gone" : "printer kept");
        if (bGone && qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER)";
        struct RestorePrinter {
            ~RestorePrinter() { FOSetAppPrinter(nullptr); }
        } restore;
        if (bGone)
            InstallSpoolerAppPrinter();
        PxRig rig(1, 1, 1, 1);
        rig.view.bDraw = FALSE;
        if (bGone) {
            FOPageSetupRecord record;
            record.hDevNames = FODevNames::Create(u"CUPS", u"qv-no-such-queue", u"ipp://nowhere");
            rig.Page(0)->SetPrinterHandles(record);
            FOFreePrinterBlock(record.hDevNames);
        }
        rig.Page(0)->SetModifiedFlag(FALSE);
        ASSERT_TRUE(rig.view.PreparePrintState(0));
        rig.view.OnFilePrint();
        EXPECT_EQ(rig.view.nPrintCalls, 1);
        EXPECT_EQ(rig.Page(0)->IsModified(), bGone);
    }
}

// A selection that gives no groups prints 25 of them, for that job only: the template keeps its
// own page count and mode, also when the preview's options are cancelled.
TEST_F(PxJob, AnEmptySelectionFallsBackForTheJobOnly)
{
    // The third way: the options taken, but the preview window cannot open (this view has no
    // frame to hold it), which the user is told.
    for (const int nWay : {0, 1, 2}) {
        const bool bPreview = nWay > 0;
        SCOPED_TRACE(nWay == 0 ? "print" : nWay == 1 ? "preview cancelled" : "preview that cannot open");
        PxRig rig(1, 1, 1, 0);
        rig.view.bDraw = FALSE;
        if (bPreview) {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([nWay](CDialog& d) { d.EndDialog(nWay == 1 ? IDCANCEL : IDOK); });
            if (nWay == 2)
                script.AnswerMessageBox(IDOK);
            rig.view.OnFilePrintPreviewChecked();
            EXPECT_EQ(script.Pending(), 0u);
        } else {
            ASSERT_TRUE(rig.view.PreparePrintState(0));
            rig.view.OnFilePrint();
            EXPECT_EQ(rig.view.nPrintCalls, 25);
        }
        EXPECT_EQ(rig.tmpl.GetTemplateProperty().PageCount, 0);
        EXPECT_EQ(rig.tmpl.GetTemplateProperty().SelectionMode, CPXTemplateProperty::kSelectPageCount);
    }
}

// The document's side for the window test: batch or watched.
class PxDocument : public FOPrintDocumentHooks {
public:
    explicit PxDocument(CExtTabModelManager* pTemplate) : m_pTemplate(pTemplate) {}
    CExtTabModelManager* GetPrintTemplate() override { return m_pTemplate; }
    BOOL IsBatchPrint() override { return bBatch; }
    BOOL bBatch = TRUE;

private:
    CExtTabModelManager* m_pTemplate;
};

std::vector<std::string> g_pxProgress;
class PxProgress : public FOPrintProgress {
public:
    void SetRange(int nFirst, int nLast) override
    {
        g_pxProgress.push_back("range " + std::to_string(nFirst) + "-" + std::to_string(nLast));
    }
    void SetPage(int nPage, int nLast) override
    {
        g_pxProgress.push_back("Page " + std::to_string(nPage) + " of " + std::to_string(nLast));
    }
};

TEST_F(PxJob, DirectPrintInBatchShowsNoWindow)
{
    PxRig rig(1, 1, 1, 2);
    PxDocument doc(&rig.tmpl);
    rig.view.SetPrintDocument(&doc);
    ThePrintWindowHooks().pfnCreateProgress = [](CWnd*, const CString&, const CString&,
                                                 const CString&) -> FOPrintProgress* { return new PxProgress; };
    struct Case {
        BOOL bBatch;
        std::vector<std::string> progress;
    };
    const Case cases[] = {{TRUE, {}}, {FALSE, {"range 1-2", "Page 1 of 2", "Page 2 of 2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bBatch);
        g_pxProgress.clear();
        doc.bBatch = c.bBatch;
        rig.view.bStatusShown = FALSE;
        rig.view.StartDirectPrint();
        EXPECT_EQ(g_pxProgress, c.progress);
        EXPECT_FALSE(rig.view.bStatusShown);
    }
    EXPECT_EQ(rig.view.nPrintCalls, 4);
}

TEST_F(PxJob, OutputPageLookUpInvertsTheCount)
{
    // Random pages: repeat-group flags, repeat counts and tiles; each output page is one tile
    // of a page, and a page of a closed group appears as often as the group repeats.
    std::mt19937 rng(48);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const int nPages = 1 + static_cast<int>(rng() % 6);
        PxRig rig(nPages, 1, 1, 1);
        std::vector<int> flags, repeats, tiles;
        for (int i = 0; i < nPages; ++i) {
            CExtTabModel* pPage = rig.Page(i);
            flags.push_back(static_cast<int>(rng() % 2));
            repeats.push_back(1 + static_cast<int>(rng() % 3));
            const int across = 1 + static_cast<int>(rng() % 2), down = 1 + static_cast<int>(rng() % 2);
            tiles.push_back(across * down);
            pPage->GetPageProperty().RepeatGroup = flags.back();
            pPage->GetPageProperty().RepeatCount = repeats.back();
            const CRect rc = pPage->GetCanvasRect();
            pPage->SetCanvasSize(CRect(rc.left, rc.top, rc.left + across * rig.sheet.cx - across + 1,
                                       rc.top + down * rig.sheet.cy));
        }
        // How often each page prints: its group's largest repeat when a page of flag 0 closes it.
        std::vector<int> times(static_cast<std::size_t>(nPages), 1);
        std::vector<int> group;
        for (int i = 0; i < nPages; ++i) {
            if (flags[static_cast<std::size_t>(i)] == 1) {
                group.push_back(i);
                continue;
            }
            int r = 1;
            for (int g : group)
                r = std::max(r, repeats[static_cast<std::size_t>(g)]);
            for (int g : group)
                times[static_cast<std::size_t>(g)] = r;
            group.clear();
        }
        int nExpected = 0;
        for (int i = 0; i < nPages; ++i)
            nExpected += tiles[static_cast<std::size_t>(i)] * times[static_cast<std::size_t>(i)];
        const int P = rig.view.CountOutputPages();
        ASSERT_EQ(P, nExpected);
        std::map<std::pair<int, int>, int> seen;  // (page, tile) -> count
        for (int k = 1; k <= P; ++k) {
            int n = k, nTile = 0;
            CFODataModel* pPage = rig.view.GetPageForOutputPage(&n, &nTile);
            ASSERT_NE(pPage, nullptr) << k;
            int nIndex = -1;
            for (int i = 0; i < nPages; ++i)
                if (rig.Page(i) == pPage)
                    nIndex = i;
            ASSERT_GE(nTile, 1);
            ASSERT_LE(nTile, tiles[static_cast<std::size_t>(nIndex)]);
            ++seen[{nIndex, nTile}];
        }
        for (int i = 0; i < nPages; ++i)
            for (int t = 1; t <= tiles[static_cast<std::size_t>(i)]; ++t)
                EXPECT_EQ((seen[{i, t}]), times[static_cast<std::size_t>(i)]) << "page " << i << " tile " << t;
        int n = P + 1, nTile = -1;
        EXPECT_EQ(rig.view.GetPageForOutputPage(&n, &nTile), nullptr);
        EXPECT_EQ(nTile, 0);
    }
}

TEST_F(PxJob, RecordPlans)
{
    // Ten layout pages, two groups, printed from plans of billing packages (1 begin page, 1 end
    // page, 5 pages per package).
    struct Case {
        const char* name;
        bool bReprint;
        std::vector<std::pair<int, int>> printed;  // (group, layout page) in print order
        std::vector<int> layouts;                  // the layout number of each, as in the plan
    };
    std::vector<std::pair<int, int>> both;
    std::vector<int> bothLayouts;
    for (int g = 0; g < 2; ++g) {
        for (int k : {0, 1, 2, 3, 9, 0, 4, 5, 6, 9, 0, 7, 8, 9})
            both.emplace_back(g, k);
        for (int n = 1; n <= 14; ++n)
            bothLayouts.push_back(n);
    }
    const Case cases[] = {
        {"billing packages of every group", false, both, bothLayouts},
        // A reprint of group 1 with the page list "3,1": its plan entries 3, then 1.
        {"reprint page list", true, {{1, 2}, {1, 0}}, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PxRig rig(10, 1, 1, 2);
        if (c.bReprint) {
            ASSERT_TRUE(rig.view.PrepareReprint());
            rig.view.ReprintGroups.Add(1);
            rig.view.ReprintPageLists.Add(CString(u"3,1"));
        } else {
            ASSERT_TRUE(rig.view.PreparePrintState(1));
        }
        rig.view.VariablePageMode = 1;
        rig.view.BillingMode = 1;
        rig.view.BillingFirstPage = 1;
        rig.view.BillingLastPage = 1;
        rig.view.BillingTotalPages = 5;
        rig.view.OnFilePrint();
        std::vector<std::pair<int, int>> printed;
        std::vector<int> layouts;
        for (const PxDrawn& d : rig.drawn) {
            printed.emplace_back(d.nGroup, d.nPage);
            layouts.push_back(d.nLayout);
        }
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(rig.tmpl.GetCurrentSheetIndex(), -1);
    }
}

// ---------------------------------------------------------------------------------------
// The private CUPS server's PostScript queue with trays and duplex

QString PxRun(const QString& prog, const QStringList& args, int* pnExit = nullptr)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(60000);
    if (pnExit)
        *pnExit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

void PxUseTrayQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(u"qv-trays");
}

TEST(PxCupsJob, TraysSnippetsAndDuplexOnThePostScriptQueue)
{
    const QString dir = qEnvironmentVariable("QV_CUPS_DIR");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || dir.isEmpty())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    for (const char* tool : {"ps2pdf", "pdfinfo", "pdftotext", "ipptool", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const QString out = dir + QStringLiteral("/out/qv-trays.out");
    QFile::remove(out);
    {
        // Two layout pages of 3 x 2 cells, on the lower tray and the manual slot (the queue's
        // second and third paper source), 12 groups: 2 sheets of 2 output pages, two-sided.
        CExtTabModelManager tmpl;
        CPXTabPageView view;
        tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectPageCount;
        tmpl.GetTemplateProperty().PageCount = 12;
        tmpl.GetTemplateProperty().DuplexMode = 1;
        CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
        prop.Snippets.Add(new PostScriptSnippet(u"test", u"", u"% qv-page-snippet", u"", u"% qv-set-snippet"));
        prop.CurrentSnippet = prop.Snippets.GetCount() - 1;
        const short trays[2] = {257, 258};
        for (int i = 0; i < 2; ++i) {
            tmpl.SetCurrentPageIndex(-1);
            auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
            pPage->SetPageLayoutMode(0);
            pPage->UpdatePageFromPrinter();
            RECT rc{};
            pPage->GetPageMargins(&rc);
            const CRect canvas(rc.left, rc.top, rc.left + (rc.right - rc.left) * 3 / 10,
                               rc.top + (rc.bottom - rc.top) * 4 / 10);
            pPage->SetCanvasSize(canvas);
            pPage->GetPageProperty().m_nPaperSource = trays[i];
            CFODrawShape* pText = pPage->AddNewShape(2, CRect(canvas.left + 10, canvas.top + 10, canvas.left + 120,
                                                              canvas.top + 40));
            ASSERT_NE(pText, nullptr);
            pText->SetCaption(i == 0 ? u"F[RECORD_NR]" : u"B[RECORD_NR]");
            pText->SetWithLabel(1);
        }
        tmpl.SetCurrentPageIndex(0);
        view.SetTemplateModel(&tmpl);
        view.SetPageModel(tmpl.GetTemplatePage(0));
        ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PxUseTrayQueue, nullptr);
        ASSERT_TRUE(view.PreparePrintState(1));
        view.OnFilePrintDirect();
        AfxSetPrintJobConfigure(nullptr);
        EXPECT_EQ(view.CellsPerSheet, 6);
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && !PxRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-trays")})
                                      .trimmed()
                                      .isEmpty())
        QThread::msleep(100);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the queue wrote nothing";
    const QByteArray ps = f.readAll();

    // Each page's setup holds its tray's code and the page snippet, ahead of the drawing; the
    // set text comes once, after the last page.
    const QList<QByteArray> parts = ps.split('\n');
    std::vector<QByteArray> pages;
    for (const QByteArray& line : parts) {
        if (line.startsWith("%%Page:"))
            pages.emplace_back();
        if (!pages.empty())
            pages.back() += line + '\n';
    }
    ASSERT_EQ(pages.size(), 4u);
    const char* codes[4] = {"MediaPosition 1", "ManualFeed true", "MediaPosition 1", "ManualFeed true"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const QByteArray& page = pages[static_cast<std::size_t>(i)];
        const qsizetype nCode = page.indexOf(codes[i]), nSnippet = page.indexOf("% qv-page-snippet");
        EXPECT_GE(nCode, 0);
        EXPECT_GE(nSnippet, 0);
        const qsizetype nEnd = page.lastIndexOf("%%EndPageSetup");
        if (nEnd >= 0) {
            EXPECT_LT(nCode, nEnd);
            EXPECT_LT(nSnippet, nEnd);
        }
    }
    EXPECT_EQ(ps.count("% qv-set-snippet"), 1);
    EXPECT_GT(ps.indexOf("% qv-set-snippet"), ps.lastIndexOf("%%Page:"));

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("job.pdf"));
    int nExit = 0;
    PxRun(QStringLiteral("ps2pdf"), {out, pdf}, &nExit);
    ASSERT_EQ(nExit, 0);
    const QString info = PxRun(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << info.toStdString();
    // Front pages read left to right, back pages right to left, row by row (record numbers are
    // padded to the digits of the count).
    const char* rows[4][2] = {{"F01 F02 F03", "F04 F05 F06"},
                              {"B03 B02 B01", "B06 B05 B04"},
                              {"F07 F08 F09", "F10 F11 F12"},
                              {"B09 B08 B07", "B12 B11 B10"}};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        QString text = PxRun(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                            QString::number(p), QStringLiteral("-l"),
                                                            QString::number(p), pdf, QStringLiteral("-")});
        text = text.simplified();
        const QString expected = QString::fromLatin1(rows[p - 1][0]) + u' ' + QString::fromLatin1(rows[p - 1][1]);
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    }

    // The job went to the queue two-sided on the long edge.
    const QString test = tmp.filePath(QStringLiteral("sides.test"));
    QFile tf(test);
    ASSERT_TRUE(tf.open(QIODevice::WriteOnly));
    tf.write("{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
             " ATTR charset attributes-charset utf-8\n ATTR naturalLanguage attributes-natural-language en\n"
             " ATTR uri printer-uri $uri\n ATTR name requesting-user-name root\n"
             " ATTR keyword which-jobs completed\n ATTR keyword requested-attributes job-id,sides\n"
             " DISPLAY sides\n}\n");
    tf.close();
    const QString sides = PxRun(QStringLiteral("ipptool"),
                                {QStringLiteral("-t"),
                                 QStringLiteral("ipp://%1/printers/qv-trays").arg(qEnvironmentVariable("CUPS_SERVER")),
                                 test});
    EXPECT_TRUE(sides.contains(QStringLiteral("two-sided-long-edge"))) << sides.toStdString();
}

}  // namespace

// A job whose every record fails tells the count, the first ten and how many more; it keeps
// only the first thousand errors however many records fail.
TEST(PrintViewBarcodeErrors, TheReportNamesTheFirstTenAndCountsTheRest)
{
    ClearBarcodePrintErrors();
    for (int i = 0; i < 1500; ++i)
        AddBarcodePrintError({CString(u"Code"), i, CString(u"Error 281: Invalid character")});
    EXPECT_EQ(GetBarcodePrintErrors().size(), 1000u);
    EXPECT_EQ(GetBarcodePrintErrorCount(), 1500u);
    CPXTabPageView view;
    CUiScript script([](const CString&) {});
    script.AnswerMessageBox(IDOK);
    view.ReportBarcodePrintErrors();
    ASSERT_EQ(script.m_messages.size(), 1u);
    const std::string text = script.m_messages[0].ToUtf8();
    EXPECT_EQ(text.rfind("1500 barcode(s) could not be printed:\nCode, record 1: Error 281: Invalid character\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nCode, record 10: "), std::string::npos) << text;
    EXPECT_EQ(text.find("record 11:"), std::string::npos) << text;
    EXPECT_NE(text.find("\n... and 1490 more."), std::string::npos) << text;
    // Told once: the next job starts without them.
    EXPECT_EQ(GetBarcodePrintErrorCount(), 0u);
    view.ReportBarcodePrintErrors();
    EXPECT_EQ(script.m_messages.size(), 1u);
}

// The combo items a template view gives its combo shapes from their list settings.
TEST(PrintViewCombo, ItemsComeFromTheShapesListSettings)
{
    CPXTabPageView view;
    struct Case {
        bool tabbed;
        const char16_t* values;
        const char16_t* names;
        const char16_t* items;
    };
    const Case cases[] = {
        {false, u"1@=%2", u"One@=%Two", u"1\r\n2"},
        {true, u"1@=%2", u"One@=%Two", u"Display Name\tValue\r\nOne\t1\r\nTwo\t2"},
        {true, u"", u"", u"Display Name\tValue"},
        {false, u"7", u"", u"7"},
    };
    for (const Case& c : cases) {
        CFOComboBoxShape* pShape = c.tabbed ? new CFOTabbedComboShape : new CFOComboBoxShape;
        pShape->AddRef();
        pShape->AddUserPropInt(9320, 0, CString());
        pShape->AddUserPropString(9321, c.values, CString());
        pShape->AddUserPropString(9322, c.names, CString());
        CString strItems(u"kept");
        view.FillFormChoiceList(pShape, strItems);
        EXPECT_EQ(strItems, CString(c.items)) << CString(c.names).ToUtf8();
        pShape->Release();
    }
    // Other shapes and other sources keep their own items.
    auto* pOther = new CFOComboBoxShape;
    pOther->AddRef();
    CString strItems(u"kept");
    view.FillFormChoiceList(pOther, strItems);
    EXPECT_EQ(strItems, CString(u"kept"));
    pOther->AddUserPropInt(9320, 3, CString());
    view.FillFormChoiceList(pOther, strItems);
    EXPECT_EQ(strItems, CString(u"kept"));
    view.OnComboItemChosen(0, u"x", pOther);
    pOther->Release();
}

namespace {

// A view showing a page of no template has no scope for printer set-up: no dialog opens and the
// page stays as it was.
TEST(PrintSetup, APageOfNoTemplateOpensNoDialog)
{
    CExtTabModel page;
    page.UpdatePageFromPrinter();
    page.SetModifiedFlag(FALSE);
    const CSize twips = page.GetPaperTwips();
    CPXTabPageView view;
    view.SetPageModel(&page);
    ASSERT_EQ(view.GetTemplateModel(), nullptr);
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    view.OnFilePrintSetup();
    EXPECT_EQ(page.GetPaperTwips(), twips);
    EXPECT_FALSE(page.IsModified());
}

// Printer set-up: the paper and orientation chosen go to the layout pages of the dialog's scope;
// a cancelled dialog changes no page.
TEST(PrintSetup, TheChosenPaperGoesToThePagesOfTheScope)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER)";
    // The pages take the spooler's printer, as in the processor; the default comes back after.
    InstallSpoolerAppPrinter();
    struct RestorePrinter {
        ~RestorePrinter() { FOSetAppPrinter(nullptr); }
    } restore;
    // A size of the user's, chosen in the dialog for the scope.
    const auto choose = [](CDialog& d, int nApplyTo, const char16_t* pszWidth, const char16_t* pszHeight,
                           UINT nOrientation) {
        // The PDF queue lists A4 alone: other sizes are the user's own.
        auto* pPapers = static_cast<CComboBox*>(d.GetDlgItem(AFX_IDC_PAPER));
        ASSERT_EQ(pPapers->GetCount(), 2);
        pPapers->SetCurSel(1);
        d.SetDlgItemText(AFX_IDC_PAPER_WIDTH, pszWidth);
        d.SetDlgItemText(AFX_IDC_PAPER_HEIGHT, pszHeight);
        d.CheckRadioButton(AFX_IDC_PORTRAIT, AFX_IDC_LANDSCAPE, nOrientation);
        static_cast<CComboBox*>(d.GetDlgItem(CZelPageSetupDlg::kApplyToID))->SetCurSel(nApplyTo);
        d.OnOK();
    };
    struct Case {
        int nApplyTo;  // -1: cancelled, -2: OK on the paper shown, to every page
        std::vector<bool> changed;
        // Page 0 on a paper of its own before: OK on page 1's paper shown, to every page, gives
        // page 0 page 1's paper.
        bool bFirstOnOwnPaper = false;
    };
    const Case cases[] = {{-2, {false, false, false}, true}, {0, {false, true, false}}, {1, {false, true, true}},
                          {2, {true, true, true}},           {-1, {false, false, false}}, {-2, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nApplyTo);
        PxRig rig(3, 1.0, 1.0, 1);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        const CSize paper1 = rig.Page(1)->GetPaperTwips();
        const short nOrientation1 = rig.Page(1)->GetOrientation();
        if (c.bFirstOnOwnPaper) {
            rig.view.SetPageModel(rig.Page(0));
            script.RunDialog([&](CDialog& d) { choose(d, 0, u"100", u"150", AFX_IDC_PORTRAIT); });
            rig.view.OnFilePrintSetup();
            ASSERT_NE(rig.Page(0)->GetPaperTwips(), paper1);
        }
        std::vector<CSize> before;
        std::vector<short> orientations;
        rig.tmpl.SetModified(FALSE);
        for (int i = 0; i < 3; ++i) {
            rig.Page(i)->SetModifiedFlag(FALSE);
            before.push_back(rig.Page(i)->GetPaperTwips());
            orientations.push_back(rig.Page(i)->GetOrientation());
        }
        rig.view.SetPageModel(rig.Page(1));
        script.RunDialog([&](CDialog& d) {
            if (c.nApplyTo == -1) {
                d.EndDialog(IDCANCEL);
                return;
            }
            if (c.nApplyTo == -2) {
                static_cast<CComboBox*>(d.GetDlgItem(CZelPageSetupDlg::kApplyToID))->SetCurSel(2);
                d.OnOK();
                return;
            }
            choose(d, c.nApplyTo, u"148", u"210", AFX_IDC_LANDSCAPE);
        });
        rig.view.OnFilePrintSetup();
        EXPECT_EQ(script.Pending(), 0u);
        // The pages that took another paper are to be saved, and so is their template.
        bool bAnyChanged = false;
        for (int i = 0; i < 3; ++i) {
            const bool bChanged = c.changed[static_cast<std::size_t>(i)] || (c.bFirstOnOwnPaper && i == 0);
            EXPECT_EQ(rig.Page(i)->IsModified(), bChanged) << i;
            bAnyChanged = bAnyChanged || bChanged;
        }
        EXPECT_EQ(rig.tmpl.IsModified(), bAnyChanged);
        for (int i = 0; i < 3; ++i) {
            const CSize twips = rig.Page(i)->GetPaperTwips();
            if (c.changed[static_cast<std::size_t>(i)]) {
                // A5 paper (148 x 210 mm), turned across.
                EXPECT_NEAR(std::min(twips.cx, twips.cy), 148 * 1440 / 25.4, 30) << i;
                EXPECT_NEAR(std::max(twips.cx, twips.cy), 210 * 1440 / 25.4, 30) << i;
                EXPECT_EQ(rig.Page(i)->GetOrientation(), 2) << i;
            } else if (c.bFirstOnOwnPaper) {
                EXPECT_EQ(twips, paper1) << i;
                EXPECT_EQ(rig.Page(i)->GetOrientation(), nOrientation1) << i;
            } else {
                EXPECT_EQ(twips, before[static_cast<std::size_t>(i)]) << i;
                EXPECT_EQ(rig.Page(i)->GetOrientation(), orientations[static_cast<std::size_t>(i)]) << i;
            }
        }
    }
}

}  // namespace
