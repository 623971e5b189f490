// The canvas rulers: bands and thickness, the ruler shape's ticks and labels in its six units,
// the XOR guide marks and the unit commands.
#include "core/foviewcore.h"
#include "dc.h"
#include "geometry/founits.h"
#include "menu.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "ruler/foprulerbar.h"
#include "support/foglobals.h"
#include "view/fodrawview.h"
#include "windc.h"
#include "wnd_p.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Rectangles print as their edges.
void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

namespace {

class RulerUiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ui::EnsureApplication();
        FOInstallRulerBars();
    }
};
const auto* const kRulerEnv = ::testing::AddGlobalTestEnvironment(new RulerUiEnvironment);

// A scroll view that shows its page and records the context menus it would open.
class RulerView : public CFODrawView {
public:
    void OnDraw(CDC* pDC) override { CFOViewCore::OnDraw(pDC); }
    void TrackCanvasMenu(CMenu* pMenu, CPoint, CWnd*) override
    {
        menuFirstIds.push_back(pMenu && pMenu->GetMenuItemCount() ? pMenu->GetMenuItemID(0) : 0);
    }
    std::vector<UINT> menuFirstIds;
};

// A page of 800 x 600 in a 500 x 400 view made as the program makes it: rulers with the window.
struct RulerCanvas {
    RulerCanvas()
    {
        page = std::make_unique<CFODataModel>();
        page->SetCanvasSize(CRect(0, 0, 800, 600));
        frame = std::make_unique<CWnd>();
        EXPECT_TRUE(frame->CreateEx(0, nullptr, u"rulers", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
        view = new RulerView;
        EXPECT_TRUE(view->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), frame.get(), 1));
        view->AttachModel(page.get());
        view->OnInitialUpdate();
    }
    ~RulerCanvas() { frame.reset(); }
    CFODrawShape* Horz() const { return view->m_pHorzRuler->GetRulerShape(); }
    CFODrawShape* Vert() const { return view->m_pVertRuler->GetRulerShape(); }
    QImage Buffer()
    {
        view->GetOffscreenDC()->Flush();
        return view->GetOffscreenBitmap()->GetImage()->copy(0, 0, 500, 400);
    }
    // The device point of a logical point on a ruler's DC.
    CPoint RulerDevice(int nAxis, CPoint pt)
    {
        CImageDC dc(1, 1);
        view->PrepareRulerDC(&dc, &nAxis);
        dc.LPtoDP(&pt);
        return pt;
    }

    std::unique_ptr<CFODataModel> page;
    std::unique_ptr<CWnd> frame;
    RulerView* view = nullptr;  // a child of the frame
};

COLORREF Pixel(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

}  // namespace

TEST(RulerBands, VisibilitySetsThicknessAndMargins)
{
    RulerCanvas canvas;
    ASSERT_NE(canvas.view->m_pHorzRuler, nullptr);
    ASSERT_NE(canvas.view->m_pVertRuler, nullptr);
    struct Case {
        BOOL bHorz, bVert;
        int nThickness;
        CRect rcMargins;
    };
    const Case cases[] = {
        {TRUE, TRUE, 18, CRect(18, 18, 0, 0)},
        {TRUE, FALSE, 18, CRect(0, 18, 0, 0)},
        {FALSE, TRUE, 18, CRect(18, 0, 0, 0)},
        {FALSE, FALSE, 0, CRect(0, 0, 0, 0)},
    };
    // The page extent is what the bands leave of the client area.
    CRect rcAll = canvas.view->GetPageRect();
    {
        const CRect m = canvas.view->GetMargins();
        rcAll.InflateRect(&m);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "horizontal " << c.bHorz << ", vertical " << c.bVert);
        canvas.Horz()->SetVisible(&c.bHorz);
        canvas.Vert()->SetVisible(&c.bVert);
        canvas.view->SetMargins(canvas.view->CalcRulerMargins());
        EXPECT_EQ(canvas.view->GetRulerThickness(), c.nThickness);
        EXPECT_EQ(canvas.view->GetMargins(), c.rcMargins);
        EXPECT_EQ(canvas.view->IsRulerShown(), c.bHorz);
        EXPECT_EQ(canvas.view->GetPageRect(), CRect(rcAll.left + c.rcMargins.left, rcAll.top + c.rcMargins.top, rcAll.right, rcAll.bottom));
    }
    // In a fixed mapping mode the band is 14 points in the page's units (0.1 mm: 49.4).
    const BOOL bShow = TRUE;
    canvas.Horz()->SetVisible(&bShow);
    canvas.page->SetMapMode(MM_LOMETRIC);
    EXPECT_EQ(canvas.view->GetRulerThickness(), 49);
    canvas.page->SetMapMode(MM_ANISOTROPIC);
}

TEST(RulerBands, ShowRulersStoresTheBandAndSkipsTheCurrentState)
{
    RulerCanvas canvas;
    CRect rcAll = canvas.view->GetPageRect();
    {
        const CRect m = canvas.view->GetMargins();
        rcAll.InflateRect(&m);
    }
    const BOOL bHide = FALSE, bShow = TRUE;
    canvas.view->ShowRulers(&bHide);
    EXPECT_FALSE(canvas.Horz()->IsVisible());
    EXPECT_FALSE(canvas.Vert()->IsVisible());
    EXPECT_EQ(canvas.view->GetRulerThickness(), 0);
    EXPECT_TRUE(canvas.view->CalcRulerMargins().IsRectNull());
    EXPECT_EQ(canvas.view->GetPageRect(), rcAll);
    EXPECT_EQ(canvas.view->m_rcRulerBand, CRect(18, 18, 0, 0));

    canvas.view->ShowRulers(&bShow);
    EXPECT_EQ(canvas.view->GetMargins(), CRect(18, 18, 0, 0));
    EXPECT_EQ(canvas.view->m_rcRulerBand, CRect(0, 0, 0, 0));

    // Asking for the state the rulers are in changes nothing.
    canvas.view->SetRulerBand(CRect(5, 5, 5, 5));
    canvas.view->ShowRulers(&bShow);
    EXPECT_EQ(canvas.view->m_rcRulerBand, CRect(5, 5, 5, 5));
    EXPECT_EQ(canvas.view->GetMargins(), CRect(18, 18, 0, 0));
}

TEST(RulerBands, ExtentsCoverTheCanvasAtEveryZoom)
{
    RulerCanvas canvas;
    // Laid out at 100 %: the canvas plus the extra extent on both sides of 0.
    EXPECT_LE(canvas.Horz()->GetBoundRect().left, -(800 + 4000));
    EXPECT_GE(canvas.Horz()->GetBoundRect().right, 800 + 4000);
    EXPECT_EQ(canvas.Horz()->GetBoundRect().Height(), 18);
    EXPECT_GE(canvas.Vert()->GetBoundRect().bottom, 600 + 4000);
    EXPECT_EQ(canvas.Vert()->GetBoundRect().Width(), 18);

    canvas.view->SetZoomPercent(10, 10);
    CRect rcClient;
    canvas.view->GetCanvasClientRect(rcClient);
    const int nSpan = 10 * rcClient.Width() + 4000;
    EXPECT_LE(canvas.Horz()->GetBoundRect().left, -nSpan);
    EXPECT_GE(canvas.Horz()->GetBoundRect().right, nSpan);
    EXPECT_GE(canvas.Vert()->GetBoundRect().bottom, 10 * rcClient.Height() + 4000);
    // Each ruler is zoomed along its own axis only, so its band keeps its width.
    EXPECT_EQ(canvas.view->GetMargins(), CRect(18, 18, 0, 0));
}

TEST(RulerDrawing, BandsCornerTicksAndLabelsInTheBuffer)
{
    RulerCanvas canvas;
    canvas.view->InvalidateDocRect(FALSE, FALSE);
    const QImage image = canvas.Buffer();
    const COLORREF crLine = RGB(51, 51, 51);
    // The corner box's cross, in the edit-frame pen.
    EXPECT_EQ(Pixel(image, 9, 4), RGB(255, 128, 0));
    EXPECT_EQ(Pixel(image, 4, 9), RGB(255, 128, 0));
    // The labelled tick at 0 of each ruler runs across its band, and its label is beside it.
    const CPoint h0 = canvas.RulerDevice(0, CPoint(0, 0));
    const CPoint v0 = canvas.RulerDevice(1, CPoint(0, 0));
    ASSERT_GE(h0.x, 18);
    ASSERT_GE(v0.y, 18);
    EXPECT_EQ(Pixel(image, h0.x, 3), crLine);
    EXPECT_EQ(Pixel(image, 3, v0.y), crLine);
    const auto countDark = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(countDark(h0.x + 2, 1, h0.x + 12, 14), 0);
    // Between two of the finest ticks of the horizontal ruler (inches: 6 pixels apart) the band
    // shows its background only.
    EXPECT_EQ(countDark(h0.x + 2, 14, h0.x + 5, 17), 0);

    // Zoomed in or out, each band keeps its width: the tick at 0 ends at the band's inner edge.
    for (int nZoom : {200, 25}) {
        SCOPED_TRACE(nZoom);
        canvas.view->SetZoomPercent(nZoom, nZoom);
        canvas.view->InvalidateDocRect(FALSE, FALSE);
        const QImage zoomed = canvas.Buffer();
        // Ticks in both bands, and nothing of them past the bands' inner edges.
        int nHorz = 0, nVert = 0;
        for (int i = 20; i < 380; ++i) {
            nHorz += Pixel(zoomed, i, 12) == crLine;
            nVert += Pixel(zoomed, 12, i) == crLine;
            EXPECT_NE(Pixel(zoomed, i, 19), crLine);
            EXPECT_NE(Pixel(zoomed, 19, i), crLine);
        }
        EXPECT_GT(nHorz, 0);
        EXPECT_GT(nVert, 0);
    }
}

TEST(RulerGuides, MarksDrawnTwiceLeaveTheRulersAsTheyWere)
{
    RulerCanvas canvas;
    canvas.view->InvalidateDocRect(FALSE, FALSE);
    const QImage before = canvas.Buffer();
    CDC* pDC = canvas.view->GetOffscreenDC();
    const CPoint pt(120, 90);
    const CRect rc(40, 30, 200, 160);
    struct Figure {
        const char* name;
        std::function<void()> draw;
    };
    const Figure figures[] = {
        {"lines", [&] { canvas.view->DrawGuideLines(pDC, &pt); }},
        {"rectangle", [&] { canvas.view->DrawGuideRect(pDC, &rc); }},
    };
    const CPoint h = canvas.RulerDevice(0, pt), v = canvas.RulerDevice(1, pt);
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        f.draw();
        const QImage once = canvas.Buffer();
        EXPECT_NE(Pixel(once, h.x, 8), Pixel(before, h.x, 8));
        EXPECT_NE(Pixel(once, 8, v.y), Pixel(before, 8, v.y));
        // Nothing of the marks falls on the page.
        EXPECT_EQ(once.copy(18, 18, 482, 382), before.copy(18, 18, 482, 382));
        f.draw();
        EXPECT_EQ(canvas.Buffer(), before);
    }

    // On the window the marks go into its XOR overlay; a pending mark is taken off before the
    // canvas shows a new drawing.
    canvas.view->UpdateWindow();
    QImage shown, marked, after;
    canvas.view->GrabClient(shown);
    {
        CClientDC dc(canvas.view);
        canvas.view->DrawGuideLines(&dc, &pt);
    }
    canvas.view->GrabClient(marked);
    EXPECT_NE(marked.pixel(h.x, 8), shown.pixel(h.x, 8));
    EXPECT_NE(marked.pixel(8, v.y), shown.pixel(8, v.y));
    canvas.view->m_ptGuide = pt;
    canvas.view->m_bGuidesPending = TRUE;
    canvas.view->InvalidateDocRect(FALSE, FALSE);
    canvas.view->UpdateWindow();
    EXPECT_FALSE(canvas.view->m_bGuidesPending);
    canvas.view->GrabClient(after);
    EXPECT_EQ(after, shown);
}

TEST(RulerUnits, TickSpacingAndLabelsPerUnitAndZoom)
{
    struct Case {
        int nUnit, nZoom;
        int nLabelStep;  // between the first labels; 0: any whole step
    };
    const Case cases[] = {
        {FO_RULER_INCH, 100, 1},       {FO_RULER_INCH, 200, 1},  {FO_RULER_INCH, 10, 0},
        {FO_RULER_MILLIMETER, 100, 10},
        {FO_RULER_CENTIMETER, 100, 1}, {FO_RULER_PIXEL, 100, 50},
    };
    RulerCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << c.nUnit << " at " << c.nZoom << " %");
        canvas.view->SetZoomPercent(c.nZoom, c.nZoom);
        for (int nAxis = 0; nAxis < 2; ++nAxis) {
            auto* pBar = dynamic_cast<CFOPRulerBar*>(nAxis == 0 ? canvas.view->m_pHorzRuler : canvas.view->m_pVertRuler);
            ASSERT_NE(pBar, nullptr);
            pBar->SetRulerUnit(c.nUnit);
            pBar->SetModel(canvas.page.get());
            CRecordingDC dc(500, 400);
            canvas.view->PrepareRulerDC(&dc, &nAxis);
            dc.ClearCalls();
            pBar->OnDraw(&dc);
            std::vector<int> values;
            for (const CString& call : dc.GetCalls()) {
                const std::string s = call.ToUtf8();
                if (s.rfind("TextOut(", 0) == 0)
                    values.push_back(std::atoi(s.substr(s.find('"') + 1).c_str()));
            }
            ASSERT_GE(values.size(), 2u);
            const int nStep = values[1] - values[0];
            EXPECT_GT(nStep, 0);
            if (c.nLabelStep) {
                EXPECT_EQ(nStep, c.nLabelStep);
            }
            // Whole multiples of the step, one step apart, through the zero of the page.
            for (std::size_t i = 1; i < values.size(); ++i)
                EXPECT_EQ(values[i] - values[i - 1], nStep);
            EXPECT_EQ(values[0] % nStep, 0);
        }
    }
}

TEST(RulerUnits, CommandsSetUnitGridAndCheckMarks)
{
    struct Row {
        UINT nID;
        int nUnit;
        double dGrid;
    };
    const Row rows[] = {
        {41341, FO_RULER_PIXEL, 10.0},        {41180, FO_RULER_INCH, 0.125},       {41251, FO_RULER_FOOT, 0.0125},
        {41183, FO_RULER_MILLIMETER, 2.5},    {41181, FO_RULER_CENTIMETER, 0.25}, {41252, FO_RULER_METER, 0.0025},
    };
    RulerCanvas canvas;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nID);
        // Through the view's command table, as a menu item sends it.
        ASSERT_TRUE(canvas.view->OnCmdMsg(row.nID, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(canvas.view->m_pHorzRuler->GetRulerUnit(), row.nUnit);
        EXPECT_EQ(canvas.view->m_pVertRuler->GetRulerUnit(), row.nUnit);
        EXPECT_EQ(canvas.page->GetMeasureUnitValue(), row.nUnit);
        EXPECT_EQ(canvas.page->GetFormProperties()->m_dGridX, row.dGrid);
        EXPECT_EQ(canvas.page->GetFormProperties()->m_dGridY, row.dGrid);
        EXPECT_TRUE(canvas.view->m_bRulerUnitChanged);
        for (const Row& item : rows) {
            CCmdUI state;
            state.m_nID = item.nID;
            ASSERT_TRUE(state.DoUpdate(canvas.view, FALSE));
            EXPECT_TRUE(state.m_bEnabled);
            EXPECT_EQ(state.m_nCheck, item.nID == row.nID ? 1 : 0) << item.nID;
        }
    }
    // Pixels count screen pixels: an inch of the page is the screen's resolution in that unit.
    FOSetUserUnitFactor(0);
    ASSERT_TRUE(canvas.view->OnRulerUnitCommand(41341));
    EXPECT_EQ(FOGetUserUnitFactor(), FOGetGlobalResources().m_nLogPixelsX > 0 ? FOGetGlobalResources().m_nLogPixelsX : 96);
    EXPECT_NEAR(FOConvertUnit(FO_UNIT_INCH, FO_UNIT_USER, 2.0), 2.0 * FOGetUserUnitFactor(), 1e-6);
    // A factor set before is kept.
    FOSetUserUnitFactor(300);
    ASSERT_TRUE(canvas.view->OnRulerUnitCommand(41341));
    EXPECT_EQ(FOGetUserUnitFactor(), 300);
    FOSetUserUnitFactor(0);
    // Other ids are not unit commands; without a horizontal ruler the items are disabled.
    EXPECT_FALSE(canvas.view->OnRulerUnitCommand(41182));
    delete canvas.view->m_pHorzRuler;
    canvas.view->m_pHorzRuler = nullptr;
    CCmdUI state;
    state.m_nID = 41180;
    ASSERT_TRUE(canvas.view->OnUpdateRulerUnit(&state));
    EXPECT_FALSE(state.m_bEnabled);
}

TEST(RulerUnits, RightClickOnARulerOpensTheRulerMenu)
{
    RulerCanvas canvas;
    const struct {
        CPoint ptClient;
        std::vector<UINT> expected;
    } cases[] = {
        {CPoint(200, 6), {41341}},
        {CPoint(6, 200), {41341}},
        {CPoint(200, 200), {}},
    };
    for (const auto& c : cases) {
        canvas.view->menuFirstIds.clear();
        CPoint ptScreen(c.ptClient);
        canvas.view->ClientToScreen(&ptScreen);
        canvas.view->ShowContextMenu(canvas.view, ptScreen);
        EXPECT_EQ(canvas.view->menuFirstIds, c.expected) << c.ptClient.x << ", " << c.ptClient.y;
    }
}

namespace {

// What one ruler drew on a recording DC: the tick lengths in drawing order of their levels,
// and the label texts.
struct RulerDrawn {
    std::vector<int> lengths;  // distinct, in the order first drawn
    std::vector<std::string> labels;
    std::vector<std::string> textCalls;
};

// Ruler bars whose labels go to the level the test names.
class LabelLevelRuler : public CFOPRulerBar {
public:
    LabelLevelRuler(int nOrientation, int nUnit, const CRect& rect, int nLevel)
        : CFOPRulerBar(nOrientation, nUnit, rect), m_nLevel(nLevel)
    {
    }
    void BuildTickLevels(int& nCoarse, int& nLabel, RulerTickLevels& levels) override
    {
        CFOPRulerBar::BuildTickLevels(nCoarse, nLabel, levels);
        if (m_nLevel >= 0)
            nLabel = m_nLevel;
    }

private:
    int m_nLevel;
};

struct RulerDrawCase {
    int nOrientation = 0;
    int nUnit = FO_RULER_INCH;
    int nZoom = 100;  // percent, along the ruler's axis
    int nLength = 400;
    int nLabelMode = 0;
    int nLabelLevel = -1;
};

RulerDrawn DrawRulerOnce(const RulerDrawCase& c)
{
    CFODataModel page;
    const bool bHorz = c.nOrientation == 0;
    const CRect rc = bHorz ? CRect(0, 0, c.nLength, 18) : CRect(0, 0, 18, c.nLength);
    LabelLevelRuler ruler(c.nOrientation, c.nUnit, rc, c.nLabelLevel);
    ruler.SetModel(&page);
    if (c.nLabelMode)
        ruler.SetPropInt(P_ID_LAYER_ID, c.nLabelMode);
    CRecordingDC dc(bHorz ? c.nLength : 18, bHorz ? 18 : c.nLength);
    dc.SetLogTextState(TRUE);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(bHorz ? 10000 : 1, bHorz ? 1 : 10000);
    dc.SetViewportExt(bHorz ? 100 * c.nZoom : 1, bHorz ? 1 : 100 * c.nZoom);
    dc.ClearCalls();
    ruler.OnDraw(&dc);

    RulerDrawn drawn;
    CPoint ptAt;
    for (const CString& call : dc.GetCalls()) {
        const std::string s = call.ToUtf8();
        int x = 0, y = 0;
        if (std::sscanf(s.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
            ptAt = CPoint(x, y);
        } else if (std::sscanf(s.c_str(), "LineTo(%d,%d)", &x, &y) == 2) {
            if ((bHorz ? x - ptAt.x : y - ptAt.y) != 0)
                continue;  // the band's edge line, not a tick
            const int n = bHorz ? ptAt.y - y : ptAt.x - x;
            if (std::find(drawn.lengths.begin(), drawn.lengths.end(), n) == drawn.lengths.end())
                drawn.lengths.push_back(n);
        } else if (s.rfind("TextOut(", 0) == 0) {
            const std::size_t a = s.find('"'), b = s.find('"', a + 1);
            drawn.labels.push_back(s.substr(a + 1, b - a - 1));
            drawn.textCalls.push_back(s);
        }
    }
    return drawn;
}

}  // namespace

TEST(RulerTicks, LevelsAndLabelsPerUnitAndZoom)
{
    using Labels = std::vector<std::string>;
    struct Case {
        const char* name;
        RulerDrawCase ruler;
        std::vector<int> lengths;
        Labels labels;
    };
    const Case cases[] = {
        // 96 pixels an inch: 36 and 12 inches are too wide; ticks down to 1/16 inch.
        {"inch", {0, FO_RULER_INCH}, {17, 11, 7, 4, 2}, {"0", "1", "2", "3", "4"}},
        // The 1-mm level is drawn but narrower than a label: the labels go to 10 mm.
        {"millimetre", {0, FO_RULER_MILLIMETER, 100, 200}, {17, 11, 7}, {"0", "10", "20", "30", "40", "50"}},
        // Every 1-twip tick, nothing finer, no labels.
        {"twip", {0, 9, 100, 40}, {17}, {}},
        // Distances in feet, rounded, at the 6-inch level.
        {"foot at 6 inches", {0, FO_RULER_FOOT, 100, 2000, 0, 3}, {17, 11, 7, 4, 2}, {"0", "1", "1", "2"}},
        {"user labels", {0, FO_RULER_INCH, 100, 200, 1001}, {17, 11, 7, 4, 2}, {"U0", "U1", "U2"}},
        // Zoomed out the steps under 3 pixels go, with every finer one.
        {"inch at 10 %", {0, FO_RULER_INCH, 10, 400}, {17, 11, 7, 4}, {}},
        // Zoomed in the label level stays however wide it is.
        {"inch at 800 %", {0, FO_RULER_INCH, 800, 2000}, {17, 11, 7, 4, 2}, {"0", "1", "2"}},
        {"vertical inch", {1, FO_RULER_INCH, 100, 200}, {17, 11, 7, 4, 2}, {"0", "1", "2"}},
        // The 1000-km step lies beyond the int range: too large, as the 100 and 10 km ones.
        {"kilometre", {0, 5, 800, 400}, {17, 11, 7, 4}, {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RulerDrawn drawn = DrawRulerOnce(c.ruler);
        EXPECT_EQ(drawn.lengths, c.lengths);
        if (c.ruler.nZoom == 10) {
            for (const std::string& s : drawn.labels)
                EXPECT_EQ(s.find_first_not_of("0123456789"), std::string::npos) << s;
            continue;
        }
        EXPECT_EQ(drawn.labels, c.labels);
    }
}

TEST(RulerTicks, LabelPlacementAndRotation)
{
    const RulerDrawn horz = DrawRulerOnce({0, FO_RULER_INCH, 100, 150});
    ASSERT_EQ(horz.textCalls.size(), 2u);
    // One pixel right of the tick, at the ruler's top, upright, black.
    EXPECT_EQ(horz.textCalls[1].rfind("TextOut(97,0,\"1\") esc=0 color=000000", 0), 0u) << horz.textCalls[1];

    const RulerDrawn vert = DrawRulerOnce({1, FO_RULER_INCH, 100, 150});
    ASSERT_EQ(vert.textCalls.size(), 2u);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(vert.textCalls[1].c_str(), "TextOut(%d,%d", &x, &y), 2);
    EXPECT_EQ(x, 0);
    EXPECT_GT(y, 96) << "the text runs upward and ends at its tick";
    EXPECT_NE(vert.textCalls[1].find("esc=900"), std::string::npos) << vert.textCalls[1];
}

TEST(RulerTicks, NothingWithoutAPageOrOutsideTheClip)
{
    CFOPRulerBar ruler(0, FO_RULER_INCH, CRect(0, 0, 400, 18));
    CRecordingDC dc(400, 18);
    dc.ClearCalls();
    ruler.OnDraw(&dc);
    EXPECT_TRUE(dc.GetCalls().empty());

    CFODataModel page;
    CFOPRulerBar away(0, FO_RULER_INCH, CRect(500, 0, 900, 18));
    away.SetModel(&page);
    away.OnDraw(&dc);
    EXPECT_TRUE(dc.GetCalls().empty());

    // A copy keeps the orientation, the unit and the marks.
    CFOPRulerBar vertical(1, FO_RULER_MILLIMETER, CRect(0, 0, 18, 400));
    vertical.GetMarks().push_back({10, 20, 0});
    CFODrawShape* pCopy = vertical.Copy();
    pCopy->AddRef();
    auto* pRuler = dynamic_cast<CFOPRulerBar*>(pCopy);
    ASSERT_NE(pRuler, nullptr);
    EXPECT_EQ(pRuler->GetOrientation(), 1);
    EXPECT_EQ(pRuler->GetRulerUnit(), FO_RULER_MILLIMETER);
    EXPECT_EQ(pRuler->GetMarks().size(), 1u);
    pCopy->Release();
}
