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

#include <cmath>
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
    // The inner edges of both bands.
    EXPECT_EQ(Pixel(image, 300, 17), crLine);
    EXPECT_EQ(Pixel(image, 17, 300), crLine);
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
    // Between two minor ticks of the horizontal ruler (inches: 12 pixels apart) the band shows
    // its background only.
    EXPECT_EQ(countDark(h0.x + 2, 14, h0.x + 10, 17), 0);

    // Zoomed in or out, each band keeps its width and ends where the page begins.
    for (int nZoom : {200, 25}) {
        SCOPED_TRACE(nZoom);
        canvas.view->SetZoomPercent(nZoom, nZoom);
        canvas.view->InvalidateDocRect(FALSE, FALSE);
        const QImage zoomed = canvas.Buffer();
        EXPECT_EQ(Pixel(zoomed, 300, 17), crLine);
        EXPECT_EQ(Pixel(zoomed, 17, 300), crLine);
        EXPECT_NE(Pixel(zoomed, 300, 19), crLine);
        EXPECT_NE(Pixel(zoomed, 19, 300), crLine);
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
        double dMajor;
        int nMinor;
        std::vector<std::string> labels;  // of the ticks at -1, 0, 1 and 2 steps
    };
    const Case cases[] = {
        {FO_RULER_INCH, 100, 1.0, 8, {"-1", "0", "1", "2"}},
        {FO_RULER_INCH, 200, 0.5, 4, {"-0.5", "0", "0.5", "1"}},
        {FO_RULER_INCH, 10, 10.0, 10, {"-10", "0", "10", "20"}},
        {FO_RULER_FOOT, 100, 0.25, 3, {"-0.25", "0", "0.25", "0.5"}},
        {FO_RULER_MILLIMETER, 100, 20.0, 10, {"-20", "0", "20", "40"}},
        {FO_RULER_MILLIMETER, 200, 10.0, 10, {"-10", "0", "10", "20"}},
        {FO_RULER_CENTIMETER, 100, 2.0, 10, {"-2", "0", "2", "4"}},
        {FO_RULER_METER, 100, 0.02, 10, {"-0.02", "0", "0.02", "0.04"}},
        {FO_RULER_PIXEL, 100, 50.0, 5, {"-50", "0", "50", "100"}},
        {FO_RULER_PIXEL, 2000, 5.0, 5, {"-5", "0", "5", "10"}},
    };
    RulerCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << c.nUnit << " at " << c.nZoom << " %");
        canvas.view->SetZoomPercent(c.nZoom, c.nZoom);
        for (int nAxis = 0; nAxis < 2; ++nAxis) {
            auto* pBar = dynamic_cast<CFOPRulerBar*>(nAxis == 0 ? canvas.view->m_pHorzRuler : canvas.view->m_pVertRuler);
            ASSERT_NE(pBar, nullptr);
            pBar->SetRulerUnit(c.nUnit);
            CImageDC dc(1, 1);
            canvas.view->PrepareRulerDC(&dc, &nAxis);
            const FOPRulerTicks ticks = pBar->GetTicks(&dc);
            EXPECT_NEAR(ticks.dMajor, c.dMajor, 1e-9);
            EXPECT_EQ(ticks.nMinor, c.nMinor);
        }
        for (int k = -1; k <= 2; ++k)
            EXPECT_EQ(CFOPRulerBar::FormatTickLabel(k * c.dMajor, c.dMajor).ToUtf8(), c.labels[k + 1]);
    }
    // Nothing fits without a scale, or for a unit the rulers do not have.
    EXPECT_EQ(CFOPRulerBar::CalcTicks(FO_RULER_INCH, 0.0).dMajor, 0.0);
    EXPECT_EQ(CFOPRulerBar::CalcTicks(7, 96.0).dMajor, 0.0);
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
