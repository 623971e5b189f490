// The palettes: the hexagon's rings and colours, keys, captions, the reports of drags, clicks
// and keys through their host windows, the cells' pixels, the drop shadow and the colour
// comparison button; on an X server, real input on two hosts and their screenshots.
#include "controls.h"
#include "dc.h"
#include "pickers/focolorbutton.h"
#include "pickers/fodropshadow.h"
#include "pickers/folinepickers.h"
#include "pickers/fopalettewnd.h"
#include "pickers/fopickerlist.h"
#include "pickers/fotypepalettes.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "../support/scoped_proxy.h"
#include "../support/scoped_restore.h"
#include "../support/xdisplay_tools.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Google Test calls SetUp of a registered environment once, before the first test runs, so the
// application object and the global resources exist by the time a test creates a window or reads a
// colour through FOGetGlobalResources. Tests may therefore use both without preparing them.
class PaletteEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ui::EnsureApplication();
        FOInitGlobals(nullptr, 1);
    }
};
// The constant is there for its initializer: registering at namespace scope happens before main
// starts the tests. Google Test takes ownership of the environment and deletes it, so nothing here
// may free it.
const auto* const kPaletteEnv = ::testing::AddGlobalTestEnvironment(new PaletteEnvironment);

// Reports are posted, not sent, so a test has to run the event loop before it looks at what the
// dialog got. Several rounds let a message whose handler posts another one, as a host passing on
// its palette's report does, arrive in the same call.
void PumpPalette()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// One message as the dialog received it. The defaulted comparison covers the three fields, which
// lets a test compare a whole vector of reports with EXPECT_EQ and so check number, order, value
// and marker in one step.
struct Report {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Report&) const = default;
};

// The dialog the hosts sit in: notes every palette report, WM_COMMAND and WM_NEXTDLGCTL.
class PaletteDialog : public CWnd {
public:
    explicit PaletteDialog(DWORD dwStyle = WS_POPUP)
    {
        CreateEx(0, nullptr, u"palettes", dwStyle, CRect(100, 100, 700, 500), nullptr, 0);
    }
    // Runs ahead of the base class and ends the handling of the messages it notes: returning TRUE
    // with a zero result means CWnd does not act on them. The range reaches to FOWM_IMAGE_SELECT +
    // 2 because a palette has three reports in a row: select, then + 1 for cancel and + 2 for a
    // custom colour.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if ((message >= FOWM_COLOR_SELECT && message <= FOWM_IMAGE_SELECT + 2) || message == WM_COMMAND ||
            message == 0x0028) {
            got.push_back({message, wParam, lParam});
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    // Keeps the order of arrival, so back() on the result is the latest report of that kind.
    std::vector<Report> Of(UINT message) const
    {
        std::vector<Report> out;
        for (const Report& r : got)
            if (r.message == message)
                out.push_back(r);
        return out;
    }
    // Grows until a test clears it; tests with several steps call got.clear() between them so that
    // old reports are not counted again.
    std::vector<Report> got;
};

// A palette's owner window that only collects what the palette posts.
using PaletteOwner = PaletteDialog;

CPoint CellCentre(const CRect& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

// Hands the input straight to the window, so no real pointer is needed and the point is in the
// window's own coordinates. The left button flag is set for a release too.
void Press(CWnd& w, UINT message, CPoint pt) { w.DispatchInput({message, MK_LBUTTON, pt}); }

void Key(CWnd& w, UINT vk)
{
    CInputRecord rec;
    rec.message = WM_KEYDOWN;
    rec.nChar = vk;
    w.DispatchInput(rec);
}

// QRgb keeps red in the higher byte and COLORREF in the lowest, so the channels are taken apart
// and put together again; comparing the raw numbers would swap red and blue. Alpha is dropped. The
// point must lie inside the image.
COLORREF PixelAt(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// ---- The hexagon

class HexagonPalette : public ::testing::Test {
protected:
    // No owner and no popup mode: these tests look at layout, colours and drawing, not at reports.
    // The numbers expected below depend on this 260 x 290 rectangle.
    void SetUp() override { palette.Create(nullptr, 0, CRect(0, 0, 260, 290), FALSE); }
    // The centre a hexagon cell was placed at: its top point, half a cell above.
    static CPoint Centre(const CFOColorCellObj& cell)
    {
        // Point 1 is the top and point 2 the upper right one, so their distance in x is half the
        // cell's width. For a cell set at (100, 50) with size 21 they are (100, 40) and (110, 44),
        // which gives 40 + 10 = 50 back as the centre's y.
        return CPoint(cell.m_hexagon[1].x, cell.m_hexagon[1].y + (cell.m_hexagon[2].x - cell.m_hexagon[1].x));
    }
    CFODropPaletteControl palette;
};

TEST_F(HexagonPalette, RingKHoldsItsSixKCellsAtItsDistance)
{
    const CPoint c0 = Centre(palette.GetCell(0));
    // 260 / 13 + 1 = 21 is the distance between neighbouring centres: six rings on both sides of
    // the centre cell make 13 cells across.
    const int c = 260 / 13 + 1;  // the 260 x 260 square above the bottom 30 pixels
    std::vector<CPoint> seen{c0};
    for (int k = 1; k <= 6; ++k) {
        // Cell 0 is the centre and ring k follows ring k - 1 without a gap: ring 1 is 1 to 6, ring
        // 2 is 7 to 18, ring 6 is 91 to 126. That makes 6k cells in ring k.
        for (int i = 3 * k * (k - 1) + 1; i <= 3 * k * (k + 1); ++i) {
            const CPoint p = Centre(palette.GetCell(i));
            const double dist = std::hypot(p.x - c0.x, p.y - c0.y);
            // The corners of a hexagonal ring lie k * c from the centre, but the middle of a side
            // lies nearer, at about 0.87 of that. The factor 0.8 and the extra pixel leave room
            // for rounding: in ring 1 a distance from 15.8 to 22 passes.
            EXPECT_GE(dist, k * c * 0.8 - 1) << "cell " << i << " of ring " << k;
            EXPECT_LE(dist, k * c + 1.0) << "cell " << i << " of ring " << k;
            // The list starts with the centre cell, so a ring cell placed on the centre fails as
            // well as one placed on another ring cell.
            for (const CPoint& q : seen)
                EXPECT_FALSE(q == p) << "cell " << i << " lies on another";
            seen.push_back(p);
        }
    }
}

TEST_F(HexagonPalette, HiddenCellIsHitNowhereAndTheGreysEndInBlack)
{
    // Counts for each cell the pixels that hit it, by asking for the whole 260 x 290 area. A
    // negative answer means that no cell lies there and is left out, as it can't be an index.
    std::vector<int> hits(CFODropPaletteControl::kCellCount, 0);
    for (int y = 0; y < 290; ++y)
        for (int x = 0; x < 260; ++x)
            if (const int i = palette.HitTest(CPoint(x, y)); i >= 0)
                ++hits[static_cast<size_t>(i)];
    EXPECT_EQ(hits[CFODropPaletteControl::kHiddenCell], 0);
    for (int i = 0; i < CFODropPaletteControl::kCellCount; ++i) {
        if (i != CFODropPaletteControl::kHiddenCell) {
            EXPECT_GT(hits[static_cast<size_t>(i)], 0) << "cell " << i;
        }
    }
    // The hidden cell takes no clicks but does hold a colour, the button face. A lookup by colour
    // can therefore find it, which matters for the swatch: a selection of that colour counts as
    // held by a cell.
    EXPECT_EQ(palette.GetCell(CFODropPaletteControl::kHiddenCell).m_crColor, FOGetGlobalResources().m_crBtnFace);
    EXPECT_EQ(palette.GetCell(128).m_crColor, RGB(240, 240, 240));
    // The greys run from 240 downwards. 150 in cell 134 and 135 in cell 135 fit a step of 15,
    // which would leave 15 in cell 143; the last cell is expected to be pure black all the same.
    for (int i = 129; i < 144; ++i)
        EXPECT_LT(GetRValue(palette.GetCell(i).m_crColor), GetRValue(palette.GetCell(i - 1).m_crColor));
    EXPECT_EQ(palette.GetCell(143).m_crColor, RGB(0, 0, 0));
}

TEST_F(HexagonPalette, RingColoursMatchPythonsHlsToRgb)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const CPoint c0 = Centre(palette.GetCell(0));
    std::ostringstream in;
    for (int k = 1; k <= 6; ++k)
        for (int i = 3 * k * (k - 1) + 1; i <= 3 * k * (k + 1); ++i) {
            // The script gets the offset from the centre cell as placed, in whole pixels, so its
            // hue rests on the same rounded positions as the palette's. On the screen y grows
            // downwards, so a cell straight below the centre has hue 90.
            const CPoint p = Centre(palette.GetCell(i));
            in << (p.x - c0.x) << ' ' << (p.y - c0.y) << ' ' << k << '\n';
        }
    // Hue: the truncated degrees of the cell's direction; lightness (7 - k) / 7 + 0.1.
    const char* script = "import sys, math, colorsys\n"
                         "for line in sys.stdin:\n"
                         "    dx, dy, k = map(int, line.split())\n"
                         "    h = math.trunc(math.degrees(math.atan2(dy, dx))) % 360\n"
                         "    r, g, b = colorsys.hls_to_rgb(h / 360.0, (7 - k) / 7.0 + 0.1, 1.0)\n"
                         "    print(int(r * 255), int(g * 255), int(b * 255))\n";
    // For an offset up and to the right at -60 degrees, Python's % 360 gives hue 300. Ring 1 gets
    // lightness 6/7 + 0.1, about 0.96, and ring 6 gets 1/7 + 0.1, about 0.24. The script prints
    // one line per cell in index order, which the loop below relies on.
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script)});
    ASSERT_TRUE(p.waitForStarted());
    p.write(QByteArray::fromStdString(in.str()));
    // The script reads its input to the end. Without closing the channel it would go on waiting
    // for lines, and waitForFinished would run into its 20 seconds.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    std::istringstream out(p.readAllStandardOutput().toStdString());
    for (int i = 1; i <= 126; ++i) {
        int r = -1, g = -1, b = -1;
        out >> r >> g >> b;
        const COLORREF cr = palette.GetCell(i).m_crColor;
        // One step of difference per channel is accepted, since two calculations in floating point
        // that cut off the fraction can land on neighbouring numbers.
        EXPECT_NEAR(GetRValue(cr), r, 1) << "cell " << i;
        EXPECT_NEAR(GetGValue(cr), g, 1) << "cell " << i;
        EXPECT_NEAR(GetBValue(cr), b, 1) << "cell " << i;
    }
}

TEST_F(HexagonPalette, WhiteSelectionFramesTheCentreAndAStrangeColourShowsItsSwatch)
{
    CImageDC dc(260, 290);
    palette.SelectValue(static_cast<int>(RGB(255, 255, 255)));
    palette.Draw(&dc);
    // Drawing reaches the image at Flush, so it has to come between Draw and a look at a pixel.
    // The image pointer taken here stays in use for the later draws; after another Flush it shows
    // the new picture.
    dc.Flush();
    const CRect rcCentre = palette.GetCell(0).GetBounds();
    const QImage* img = dc.GetImage();
    // The 2-pixel black ring inside the 3-pixel white one, at the left edge of the centre cell.
    const int y = (rcCentre.top + rcCentre.bottom) / 2;
    EXPECT_EQ(PixelAt(*img, rcCentre.left, y), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(*img, rcCentre.left + 1, y), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(*img, rcCentre.left + 2, y), RGB(255, 255, 255));

    const COLORREF crOdd = RGB(12, 34, 56);
    palette.SelectValue(static_cast<int>(crOdd));
    palette.Draw(&dc);
    dc.Flush();
    const CRect rcCustom = palette.m_rcSavedCustom;
    // The swatch takes about the last 21 pixels of the custom area, so 11 from the right is near
    // its middle. The point comes from m_rcSavedCustom because m_rcCustom gets narrower while a
    // swatch is shown.
    EXPECT_EQ(PixelAt(*img, rcCustom.right - 11, (rcCustom.top + rcCustom.bottom) / 2), crOdd);
    // The button face is held by the hidden cell: no swatch then.
    palette.SelectValue(static_cast<int>(FOGetGlobalResources().m_crBtnFace));
    palette.Draw(&dc);
    dc.Flush();
    EXPECT_NE(PixelAt(*img, rcCustom.right - 11, (rcCustom.top + rcCustom.bottom) / 2), crOdd);
}

// A grey selection gets the rectangle rings; the other greys keep their swatch outline in the
// button shadow colour.
TEST_F(HexagonPalette, GreySelectionRingsItsCellAndOtherGreysKeepTheShadowOutline)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    // The ground is a colour that the palette does not use, so a pixel left unpainted can't pass
    // for a correct one.
    CImageDC dc(260, 290, 96, RGB(1, 2, 3));
    palette.SelectValue(static_cast<int>(RGB(150, 150, 150)));  // cell 134
    palette.Draw(&dc);
    dc.Flush();
    const QImage& img = *dc.GetImage();
    const CRect rcSel = palette.GetCell(134).m_rect;
    const int y = (rcSel.top + rcSel.bottom) / 2;
    EXPECT_EQ(PixelAt(img, rcSel.left, y), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(img, rcSel.left + 1, y), RGB(255, 255, 255));
    const CRect rc = palette.GetCell(135).m_rect;
    // The outline of an unselected grey starts one pixel inside its cell: the first column still
    // shows the palette's background, which depends on themed drawing, and left + 1 and right - 2
    // are the two sides of the frame.
    EXPECT_EQ(PixelAt(img, rc.left, y), g.m_bThemedDrawing ? g.GetDerivedColor(4) : g.m_crBtnFace);
    EXPECT_EQ(PixelAt(img, rc.left + 1, y), g.m_crBtnShadow);
    EXPECT_EQ(PixelAt(img, rc.right - 2, y), g.m_crBtnShadow);
    EXPECT_EQ(PixelAt(img, rc.left + 3, y), RGB(135, 135, 135));
}

// The margin of 5, the separator and the custom area at the bottom, the grey row in the last of
// nine rows of the grid; without the custom area the grid reaches the bottom margin.
TEST_F(HexagonPalette, CustomAreaSeparatorAndGreyRowSitAtTheBottom)
{
    // Counted from the bottom: 290 less the margin of 5 is 285, the custom area takes 18 rows up
    // to 267, the separator 4 up to 263, and the grid ends 2 rows above that, at 261.
    EXPECT_EQ(palette.m_rcSeparator, CRect(5, 263, 255, 267));
    EXPECT_EQ(palette.m_rcCustom, CRect(5, 267, 255, 285));
    EXPECT_EQ(palette.m_rcSavedCustom, palette.m_rcCustom);
    EXPECT_EQ(palette.m_rcGrid, CRect(5, 5, 255, 261));
    // Columns of 250 / 16, rows of 256 / 9.
    EXPECT_EQ(palette.GetCell(128).m_rect.TopLeft(), CPoint(5, 232));
    // Column 7 of the grey row starts at 5 + 7 * 15.625 = 114.375 and ends at 5 + 8 * 15.625 =
    // 130. The ninth row starts at 5 + 8 * 28.44, about 232.6. Both are cut to whole pixels, 114
    // and 232.
    EXPECT_EQ(palette.GetCell(135).m_rect, CRect(114, 232, 130, palette.GetCell(128).m_rect.bottom));
    EXPECT_EQ(palette.GetCell(143).m_rect.left, 239);
    EXPECT_EQ(palette.GetCell(143).m_rect.right, 255);
    palette.SetCustomArea(FALSE);
    palette.Recalc();
    EXPECT_TRUE(palette.m_rcCustom.IsRectEmpty());
    EXPECT_EQ(palette.m_rcGrid, CRect(5, 5, 255, 285));
}

// The hexagon's six points, rounded half away from zero; it covers 2l columns and 2l + 1 rows.
TEST(PaletteCells, HexagonPointsAndTheirPixels)
{
    // The points run from the upper left over the top and clockwise. The lower three mirror the
    // upper three one row further down: for size 21 the offsets are -10 and -6 above, +7 and +11
    // below. That is why even size 0 spans two rows.
    struct Case {
        int cx, cy, size;
        std::array<POINT, 6> points;
    };
    const Case cases[] = {
        {100, 50, 21, {{{90, 44}, {100, 40}, {110, 44}, {110, 57}, {100, 61}, {90, 57}}}},
        {-10, -10, 21, {{{-20, -16}, {-10, -20}, {0, -16}, {0, -3}, {-10, 1}, {-20, -3}}}},
        {5, 5, 2, {{{4, 4}, {5, 4}, {6, 4}, {6, 7}, {5, 7}, {4, 7}}}},
        {0, 0, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}}}},
    };
    // The first two cases share their size and differ in the centre. Their offsets from it are
    // equal, which shows that rounding does not shift the shape when coordinates are negative.
    for (const Case& c : cases) {
        CFOColorCellObj cell;
        cell.SetHexagon(c.cx, c.cy, c.size);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_TRUE(cell.m_hexagon[i].x == c.points[i].x && cell.m_hexagon[i].y == c.points[i].y)
                << "centre " << c.cx << "," << c.cy << " size " << c.size << " point " << i;
    }
    CFOColorCellObj cell;
    cell.SetHexagon(100, 50, 21);
    EXPECT_EQ(cell.GetBounds(), CRect(90, 40, 110, 61));
    // Starts inside out, so the first pixel hit sets all four sides and later ones can just widen
    // them. The scanned area is larger than the cell, so a hit outside its bounds would show up as
    // a bigger rectangle.
    CRect hit(1000, 1000, -1000, -1000);
    for (int y = 30; y < 70; ++y)
        for (int x = 80; x < 120; ++x)
            if (cell.HitTest(CPoint(x, y)))
                hit = CRect(std::min<int>(hit.left, x), std::min<int>(hit.top, y), std::max<int>(hit.right, x + 1),
                            std::max<int>(hit.bottom, y + 1));
    EXPECT_EQ(hit, CRect(90, 40, 110, 61));
    EXPECT_FALSE(CFOColorCellObj().HitTest(CPoint(0, 0))) << "a new cell covers no pixel";
}

// Every border style's rings from the edge inwards: (top and left, bottom and right) colours;
// an outline is the DC's black pen. Style 1 adds a ring outside the rectangle.
TEST(PaletteCells, BorderStylesDrawTheirRings)
{
    // B is the ground of the DC, so a ring given as B is one the style must leave alone. Styles 0
    // and 17 draw nothing at all, and styles 3 and 4 leave one untouched ring between their two
    // double frames.
    const FOGlobalResources& g = FOGetGlobalResources();
    const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), F = g.m_crBtnFace, S = g.m_crBtnShadow,
                   D = g.m_cr3dDkShadow, H = g.m_crBtnHilite, L = g.m_cr3dLight, B = RGB(1, 2, 3);
    using Rings = std::vector<std::pair<COLORREF, COLORREF>>;
    // Ring i of a list is looked for i pixels in from the edge. For style 2 the top left corner
    // goes from white to button face to the ground, while the lower right goes from black to
    // shadow to the ground.
    const std::pair<int, Rings> cases[] = {
        {0, {{B, B}}},
        {17, {{B, B}}},
        {1, {{K, W}, {B, B}}},
        {2, {{W, K}, {F, S}, {B, B}}},
        {3, {{S, W}, {K, F}, {B, B}, {W, K}, {F, S}, {B, B}}},
        {4, {{W, K}, {F, S}, {B, B}, {S, W}, {K, F}, {B, B}}},
        {5, {{S, H}, {D, L}, {B, B}}},
        {6, {{S, H}, {B, B}}},
        {7, {{H, S}, {B, B}}},
        {8, {{H, D}, {L, S}, {B, B}}},
        {9, {{K, K}, {K, K}, {B, B}}},
        {10, {{H, D}, {K, K}, {D, H}, {B, B}}},
        {11, {{H, S}, {K, K}, {S, H}, {B, B}}},
        {12, {{H, D}, {D, H}, {B, B}}},
        {13, {{H, S}, {S, H}, {B, B}}},
        {14, {{S, H}, {H, S}, {B, B}}},
        {15, {{S, H}, {K, K}, {H, S}, {B, B}}},
        {16, {{K, K}, {B, B}}},
    };
    CFODropPaletteControl palette;
    for (const auto& [nStyle, rings] : cases) {
        CImageDC dc(60, 60, 96, B);
        // Made anew for each style because it is handed over by address; the pixels below are read
        // at fixed places and don't depend on what the call leaves in it.
        CRect r(10, 10, 50, 50);
        palette.DrawCellFrame(&dc, &r, nStyle);
        dc.Flush();
        const QImage& img = *dc.GetImage();
        for (size_t i = 0; i < rings.size(); ++i) {
            const int o = static_cast<int>(i);
            EXPECT_EQ(PixelAt(img, 30, 10 + o), rings[i].first) << "style " << nStyle << " ring " << i;
            EXPECT_EQ(PixelAt(img, 10 + o, 30), rings[i].first) << "style " << nStyle << " ring " << i;
            // Right and bottom of the rectangle are exclusive, so its last column and row are 49
            // and the rings count down from there.
            EXPECT_EQ(PixelAt(img, 30, 49 - o), rings[i].second) << "style " << nStyle << " ring " << i;
            EXPECT_EQ(PixelAt(img, 49 - o, 30), rings[i].second) << "style " << nStyle << " ring " << i;
        }
        // Column 9 and row 50 lie just outside the rectangle. Style 1 has to paint them, shadow at
        // the left and button face below; for the other styles they must still show the ground.
        EXPECT_EQ(PixelAt(img, 9, 30), nStyle == 1 ? S : B) << "style " << nStyle;
        EXPECT_EQ(PixelAt(img, 30, 50), nStyle == 1 ? F : B) << "style " << nStyle;
    }
}

// The custom area in popup mode: a drag only moves the selection; passing the text lights the
// area until the release, which asks for a custom colour with the selection and hides the owner;
// a click on the swatch of a colour no cell holds does nothing.
TEST(PaletteCustomArea, ReleaseOnTheTextAsksForACustomColour)
{
    // The owner is shown first because the test ends by checking that the release hid it, which
    // would prove nothing with a window that was never visible.
    PaletteOwner owner;
    owner.ShowWindow(SW_SHOW);
    CFODropPaletteControl palette;
    const COLORREF crOdd = RGB(12, 34, 56);
    palette.Create(&owner, static_cast<int>(crOdd), CRect(0, 0, 260, 290), TRUE);
    CImageDC dc(260, 290);
    palette.Draw(&dc);  // the swatch narrows the custom area
    const CRect rcSaved = palette.m_rcSavedCustom;
    // A draw with a selection that no cell holds takes 23 pixels off the right of the custom area,
    // while the saved rectangle keeps the full width. The click at right - 10 below therefore
    // misses the area that asks for a custom colour.
    EXPECT_EQ(palette.m_rcCustom, CRect(rcSaved.left, rcSaved.top, rcSaved.right - 23, rcSaved.bottom));
    const int y = rcSaved.CenterPoint().y;

    palette.OnMouseMove(MK_LBUTTON, CPoint(rcSaved.right - 10, y));
    palette.OnLButtonUp(0, CPoint(rcSaved.right - 10, y));
    PumpPalette();
    EXPECT_TRUE(owner.got.empty()) << "the swatch";
    EXPECT_TRUE(owner.IsWindowVisible());

    palette.OnMouseMove(MK_LBUTTON, CellCentre(palette.GetCell(5).GetBounds()));
    PumpPalette();
    EXPECT_TRUE(owner.got.empty()) << "a popup drag reports nothing";
    EXPECT_EQ(palette.m_nSelected, static_cast<int>(palette.GetCell(5).m_crColor));
    // The drag over cell 5 has changed the selection. It is set back to the odd colour so that the
    // report expected below can be told apart from one carrying the cell's colour.
    palette.SelectValue(static_cast<int>(crOdd));

    palette.OnMouseMove(MK_LBUTTON, CPoint(rcSaved.left + 10, y));
    EXPECT_TRUE(palette.m_bCustomHot);
    palette.OnMouseMove(MK_LBUTTON, CPoint(-20, -20));
    EXPECT_TRUE(palette.m_bCustomHot) << "lit until the release";
    palette.OnLButtonUp(0, CPoint(rcSaved.left + 10, y));
    PumpPalette();
    EXPECT_FALSE(palette.m_bCustomHot);
    // The whole list is compared: one report, the custom colour one, with the selection as it was
    // when the area was released. The drag off the area before did not take the light or the
    // pending request away.
    EXPECT_EQ(owner.got, (std::vector<Report>{{FOWM_COLOR_SELECT + 2, crOdd, 0}}));
    EXPECT_FALSE(owner.IsWindowVisible());
}

// A colour no cell holds shows as a swatch; moving the selection to a cell, by a key or by a popup
// drag (which reports nothing), repaints the custom area so the swatch goes.
TEST(PaletteCustomArea, SwatchIsRepaintedWhenTheSelectionMovesToACell)
{
    PaletteOwner owner;
    owner.ShowWindow(SW_SHOW);
    PumpPalette();
    CFODropPaletteControl palette;
    const COLORREF crOdd = RGB(12, 34, 56);
    palette.Create(&owner, static_cast<int>(crOdd), CRect(0, 0, 260, 290), TRUE);
    CRect rcSwatch = palette.m_rcSavedCustom;
    rcSwatch.left = rcSwatch.right - 21;
    const CPoint ptCell = CellCentre(palette.GetCell(130).GetBounds());
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"key", [&] { palette.OnKeyDown(VK_RIGHT, 1, 0); }},
        {"drag", [&] { palette.OnMouseMove(MK_LBUTTON, ptCell); }},
    };
    // Both moves start from the odd colour again, since the one before has left a cell selected
    // and with it no swatch to be cleared.
    for (const auto& [name, move] : moves) {
        palette.SelectValue(static_cast<int>(crOdd));
        // Empties the update region, so that what GetUpdateRect returns afterwards comes from the
        // move alone and not from showing the window or from selecting the odd colour.
        owner.ValidateRect(nullptr);
        move();
        CRect rcUpdate;
        owner.GetUpdateRect(&rcUpdate);
        CRect rcBoth;
        // A test for containment: the union of two rectangles equals the first one just when the
        // second lies inside it. The update may be larger than the swatch but must cover it.
        rcBoth.UnionRect(&rcUpdate, &rcSwatch);
        EXPECT_EQ(rcBoth, rcUpdate) << name;
    }
}

// ---- Keys and captions

TEST(PaletteKeys, ArrowsMoveTheSelectionAndReportIt)
{
    PaletteOwner owner;
    CFODropPaletteControl colour;
    colour.Create(&owner, 0, CRect(0, 0, 260, 290), FALSE);
    CFOGradientTypeControl gradient;
    gradient.Create(&owner, 0, CRect(0, 0, 300, 300), FALSE);
    CFOBulletTypeControl bullet;
    bullet.Create(&owner, 0, CRect(0, 0, 400, 220), FALSE);
    CFOBrushTypeControl brush;
    brush.Create(&owner, 0, CRect(0, 0, 280, 240), FALSE);
    CFOImageTypeControl image;
    image.Create(&owner, 0, CRect(0, 0, 250, 300), FALSE);
    struct Case {
        CFOPaletteControlBase* pPalette;
        int nFromCell;
        UINT vk;
        int nToCell;
    };
    // Up and down keep the column when they wrap: in the gradients, six to a row, 2 goes up to 32
    // and 33 down to 3; in the brushes, seven to a row, 2 goes up to 37. Left and right differ by
    // palette: colour 0 wraps back to 143, but gradient 0 stays where it is on the left key.
    const Case cases[] = {
        {&colour, 0, VK_LEFT, 143},   {&colour, 143, VK_RIGHT, 0},  {&colour, 126, VK_DOWN, 127},
        {&gradient, 2, VK_UP, 32},    {&gradient, 35, VK_RIGHT, 0}, {&gradient, 0, VK_LEFT, 0},
        {&gradient, 6, VK_LEFT, 5},   {&gradient, 33, VK_DOWN, 3},  {&bullet, 5, VK_DOWN, 1},
        {&bullet, 3, VK_RIGHT, 4},    {&brush, 2, VK_UP, 37},       {&brush, 41, VK_DOWN, 6},
        {&brush, 7, VK_LEFT, 6},      {&image, 27, VK_DOWN, 2},     {&image, 4, VK_RIGHT, 5},
    };
    for (const Case& c : cases) {
        // The table names cells by index, while selection and reports work with values, so both
        // ends are translated first. A cell's index and its value need not be equal: gradient
        // value 93 sits in cell 20.
        const int nFrom = c.pPalette->GetCellValue(c.nFromCell);
        const int nTo = c.pPalette->GetCellValue(c.nToCell);
        c.pPalette->SelectValue(nFrom);
        owner.got.clear();
        c.pPalette->OnKeyDown(c.vk, 1, 0);
        PumpPalette();
        EXPECT_EQ(c.pPalette->m_nSelected, nTo) << "from cell " << c.nFromCell << " key " << c.vk;
        // Exactly one report per key, even for the gradient case where the selection does not
        // move. ASSERT stops here if there is none, because the next line reads the first element.
        ASSERT_EQ(owner.got.size(), 1u);
        EXPECT_EQ(owner.got[0], (Report{c.pPalette->GetSelectMessage(), static_cast<WPARAM>(nTo), 0}));
    }
    // Embedded: Enter and Esc do nothing.
    owner.got.clear();
    gradient.OnKeyDown(VK_RETURN, 1, 0);
    gradient.OnKeyDown(VK_ESCAPE, 1, 0);
    PumpPalette();
    EXPECT_TRUE(owner.got.empty());
}

TEST(PaletteCaptions, CaptionFollowsTheSelectedCell)
{
    CFOGradientTypeControl gradient;
    gradient.Create(nullptr, 42, CRect(0, 0, 300, 300), FALSE);
    // A selection may be a value that no cell holds. FindCell then gives -1 and the caption is
    // empty instead of naming some cell.
    EXPECT_EQ(gradient.FindCell(42), -1);
    EXPECT_TRUE(gradient.GetCaptionText().IsEmpty());
    gradient.SelectValue(93);
    EXPECT_EQ(gradient.FindCell(93), 20);
    // The number in a gradient's caption is the index of the cell, 20, not the selected value 93.
    EXPECT_EQ(gradient.GetCaptionText(), CString(u"Gradient20"));

    CFOBrushTypeControl brush;
    brush.Create(nullptr, 0, CRect(0, 0, 280, 240), FALSE);
    EXPECT_TRUE(brush.GetCaptionText().IsEmpty());
    brush.SelectValue(3);
    EXPECT_EQ(brush.GetCaptionText(), CString(u"Hatch3"));

    CFOImageTypeControl image;
    image.Create(nullptr, 29, CRect(0, 0, 250, 300), FALSE);
    EXPECT_EQ(image.GetCaptionText(), CString(u"Texture29"));
}

TEST(PaletteFiles, SaveWritesAnEmptyArchiveAndLoadReadsIt)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/qv_palette_file");
    QDir().mkpath(dir);
    const CString strPath = CString::FromUtf8((dir + QStringLiteral("/palette.dat")).toStdString());
    CFOBrushTypeControl brush;
    ASSERT_TRUE(brush.SaveToFile(strPath));
    // The palette writes nothing into its archive, so the file exists with 0 bytes, and loading
    // that empty file has to count as success.
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/palette.dat")).size(), 0);
    EXPECT_TRUE(brush.LoadFromFile(strPath));
    // The directory "none" is not created, so neither opening for writing nor opening for reading
    // can succeed; both calls must say so by returning FALSE.
    const CString strMissing = CString::FromUtf8((dir + QStringLiteral("/none/palette.dat")).toStdString());
    EXPECT_FALSE(brush.SaveToFile(strMissing));
    EXPECT_FALSE(brush.LoadFromFile(strMissing));
    QDir(dir).removeRecursively();
}

// ---- Reports through the host windows

class PaletteHosts : public ::testing::Test {
protected:
    // Visible, because a child window counts as visible just when its parents are, and most of
    // these tests check whether a host has hidden itself.
    PaletteDialog dialog{WS_POPUP | WS_VISIBLE};
};

// In embedded mode the dialog follows the drag as it happens: the press, the moves and the release
// report, with marker 0, and the palette stays open. Compare the bullets, which wait for the
// release.
TEST_F(PaletteHosts, EmbeddedDragReportsEveryCellAndADoubleClickItsMarker)
{
    CFODropPaletteWnd host;
    ASSERT_TRUE(host.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 270, 300), &dialog, 100, 0, FALSE));
    CFODropPaletteControl& pal = *host.m_pPalette;
    // A press reports at once; each cell passed reports again; the release once more.
    Press(host, WM_LBUTTONDOWN, CellCentre(pal.GetCell(0).GetBounds()));
    PumpPalette();
    EXPECT_EQ(dialog.Of(FOWM_COLOR_SELECT).size(), 1u);
    Press(host, WM_MOUSEMOVE, CellCentre(pal.GetCell(1).GetBounds()));
    Press(host, WM_MOUSEMOVE, CellCentre(pal.GetCell(7).GetBounds()));
    PumpPalette();
    auto selects = dialog.Of(FOWM_COLOR_SELECT);
    // A lower bound, as the press and two moves must have reported at least once each. What is
    // held exactly is the last value and, after the release, one report more than before.
    ASSERT_GE(selects.size(), 3u);
    for (const Report& r : selects)
        EXPECT_EQ(r.lParam, 0);
    EXPECT_EQ(selects.back().wParam, static_cast<WPARAM>(pal.GetCell(7).m_crColor));
    Press(host, WM_LBUTTONUP, CellCentre(pal.GetCell(7).GetBounds()));
    PumpPalette();
    EXPECT_EQ(dialog.Of(FOWM_COLOR_SELECT).size(), selects.size() + 1);
    // The drag holds the mouse capture; if it were kept after the release, later input would still
    // go to this host.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    dialog.got.clear();
    Press(host, WM_LBUTTONDBLCLK, CellCentre(pal.GetCell(143).GetBounds()));
    Press(host, WM_LBUTTONUP, CellCentre(pal.GetCell(143).GetBounds()));
    PumpPalette();
    // The value is 0 in both reports because cell 143 is black and RGB(0, 0, 0) is 0. The marker
    // in lParam is thus what tells the double click from the release that follows it.
    EXPECT_EQ(dialog.got, (std::vector<Report>{{FOWM_COLOR_SELECT, 0, kFOPaletteDblClkMarker},
                                               {FOWM_COLOR_SELECT, 0, 0}}));
    EXPECT_TRUE(host.IsWindowVisible());
}

TEST_F(PaletteHosts, BulletReportsOnlyAtTheRelease)
{
    CFOBulletTypeWnd host;
    ASSERT_TRUE(host.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 220), &dialog, 101, 0, FALSE));
    const CFOBulletTypeControl& pal = *host.m_pPalette;
    Press(host, WM_LBUTTONDOWN, CellCentre(pal.GetCellBounds(0)));
    Press(host, WM_MOUSEMOVE, CellCentre(pal.GetCellBounds(1)));
    Press(host, WM_MOUSEMOVE, CellCentre(pal.GetCellBounds(6)));
    PumpPalette();
    EXPECT_TRUE(dialog.got.empty());
    // The selection has already followed the drag although the dialog has heard nothing, so the
    // drawing can keep up while the report waits for the release.
    EXPECT_EQ(pal.m_nSelected, 6);
    Press(host, WM_LBUTTONUP, CellCentre(pal.GetCellBounds(6)));
    PumpPalette();
    EXPECT_EQ(dialog.got, (std::vector<Report>{{FOWM_BULLET_SELECT, 6, 0}}));
}

TEST_F(PaletteHosts, PopupReportsOnEnterCancelsOnEscAndHides)
{
    CFOGradientTypeWnd selecting;
    // Popup behaviour comes from the last argument, not from the window style: the host is still a
    // child of the dialog, which is where its reports go. The value 95 is the selection that Enter
    // must report.
    ASSERT_TRUE(selecting.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &dialog, 102, 95, TRUE));
    Key(selecting, VK_RETURN);
    PumpPalette();
    EXPECT_EQ(dialog.Of(FOWM_GRADIENT_SELECT), (std::vector<Report>{{FOWM_GRADIENT_SELECT, 95, 0}}));
    EXPECT_FALSE(selecting.IsWindowVisible());

    dialog.got.clear();
    CFOGradientTypeWnd cancelling;
    ASSERT_TRUE(cancelling.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &dialog, 103, 4, TRUE));
    Key(cancelling, VK_ESCAPE);
    PumpPalette();
    // Cancelling is not silent: it reports under the select message + 1 and carries the selection,
    // here the value 4 the host was created with, and then hides the host like a choice does.
    EXPECT_EQ(dialog.Of(FOWM_GRADIENT_SELECT + 1), (std::vector<Report>{{FOWM_GRADIENT_SELECT + 1, 4, 0}}));
    EXPECT_FALSE(cancelling.IsWindowVisible());
}

TEST_F(PaletteHosts, EmbeddedEscCancelsTheDialogAndTabMovesOn)
{
    CFOBrushTypeWnd host;
    ASSERT_TRUE(host.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 240), &dialog, 104, 3, FALSE));
    EXPECT_EQ(host.SendMessage(0x0087), 0x83);
    Key(host, VK_ESCAPE);
    Key(host, VK_TAB);
    PumpPalette();
    // Embedded, Esc is passed to the dialog as its cancel command and Tab as a request to move the
    // focus, in the order of the keys. No palette report comes with them, and the host stays open
    // since it is part of the dialog.
    EXPECT_EQ(dialog.got, (std::vector<Report>{{WM_COMMAND, IDCANCEL, 0}, {0x0028, 0, 0}}));
    EXPECT_TRUE(host.IsWindowVisible());
}

// Every host passes each of its palette's three reports on unchanged; only a popup host hides
// itself then, and the colour host stays for a select report marked 100.
TEST_F(PaletteHosts, EachHostRelaysItsThreeReportsAndHidesOnlyAsAPopup)
{
    // Holds a function that makes the host instead of a host, so the popup and the embedded run
    // each start with a window of their own.
    struct Host {
        const char* pszName;
        UINT nSelect;
        std::function<std::unique_ptr<CFOPaletteHostWnd>()> make;
    };
    const Host hosts[] = {
        {"DropPaletteWnd", FOWM_COLOR_SELECT, [] { return std::make_unique<CFODropPaletteWnd>(); }},
        {"ImageTypeWnd", FOWM_IMAGE_SELECT, [] { return std::make_unique<CFOImageTypeWnd>(); }},
        {"GradientTypeWnd", FOWM_GRADIENT_SELECT, [] { return std::make_unique<CFOGradientTypeWnd>(); }},
        {"BrushTypeWnd", FOWM_BRUSH_SELECT, [] { return std::make_unique<CFOBrushTypeWnd>(); }},
    };
    for (const Host& h : hosts) {
        for (BOOL bPopup : {FALSE, TRUE}) {
            const std::unique_ptr<CFOPaletteHostWnd> pHost = h.make();
            ASSERT_TRUE(pHost->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &dialog, 100, 2, bPopup));
            EXPECT_EQ(pHost->GetWindowText().ToUtf8(), h.pszName);
            for (UINT nReport = 0; nReport < 3; ++nReport) {
                for (LPARAM lMarker : {LPARAM(0), LPARAM(100)}) {
                    SCOPED_TRACE(std::string(h.pszName) + " popup " + std::to_string(bPopup) + " report " +
                                 std::to_string(nReport) + " marker " + std::to_string(lMarker));
                    // A popup host hides itself on a report, so it has to be shown again before
                    // the next one; otherwise the check of its visibility would see the state left
                    // by the round before.
                    pHost->ShowWindow(SW_SHOW);
                    dialog.got.clear();
                    // The report is sent to the host as its palette would send it, with the value
                    // 1234 that no selection put there. If the host changed or replaced the value
                    // on the way, the comparison below would show it.
                    EXPECT_EQ(pHost->SendMessage(h.nSelect + nReport, 1234, lMarker), 0);
                    PumpPalette();
                    EXPECT_EQ(dialog.got, (std::vector<Report>{{h.nSelect + nReport, 1234, lMarker}}));
                    // A double click in the colour palette reports with a marker, and the popup
                    // must outlive that first report. The other eleven combinations of host,
                    // report and marker that a popup can see include no such exception for the
                    // remaining three hosts, nor for the colour host's cancel and custom reports.
                    const bool bStays =
                        !bPopup || (h.nSelect == FOWM_COLOR_SELECT && nReport == 0 && lMarker == 100);
                    EXPECT_EQ(pHost->IsWindowVisible() != FALSE, bStays);
                }
            }
        }
    }
}

TEST_F(PaletteHosts, ColourTabGivesTheFocusToTheControlBefore)
{
    // A dialog of its own with one button, made before the host, so that there is a definite
    // control to go back to. The order of creation sets the order of the controls and must stay as
    // it is.
    PaletteDialog shown(WS_POPUP | WS_VISIBLE);
    CButton before;
    ASSERT_TRUE(before.Create(u"before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(300, 10, 380, 30), &shown, 1));
    CFODropPaletteWnd host;
    ASSERT_TRUE(host.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 270, 300), &shown, 100, 0, FALSE));
    // The widget needs a focus policy to take part in the focus chain; with it, SetFocus puts the
    // host in the place that Tab starts from.
    host.GetWidget()->setFocusPolicy(Qt::StrongFocus);
    host.SetFocus();
    Key(host, VK_TAB);
    PumpPalette();
    EXPECT_TRUE(before.GetWidget()->hasFocus());
    // Moving the focus does not replace the message to the dialog: it still arrives, once.
    EXPECT_EQ(shown.Of(0x0028).size(), 1u);
}

TEST_F(PaletteHosts, ThemedBrushPopupGrowsByItsShadowWhichIsFlatOffscreen)
{
    CFOBrushTypeWnd host;
    ASSERT_TRUE(host.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 240), &dialog, 105, 3, TRUE));
    // The first paint is where the growth is checked: the window becomes 4 pixels wider and higher
    // for the shadow, 280 x 240 to 284 x 244, while the palette keeps its area.
    host.UpdateWindow();
    PumpPalette();
    CRect rc;
    host.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 284, 244));
    EXPECT_EQ(host.m_pPalette->m_rcArea, CRect(0, 0, 280, 240));
    // Painted once more at the new size, so that the grabbed picture also has the strips the
    // window gained.
    host.Invalidate(FALSE);
    host.UpdateWindow();
    QImage img;
    host.GrabClient(img);
    const COLORREF face = FOGetGlobalResources().m_crBtnFace;
    // 70 percent of each channel of the button face, in whole numbers: a channel of 240 becomes
    // 168. Row 240 and column 280 are the first ones outside the palette, and the outer corner at
    // (283, 243) keeps the plain face.
    const COLORREF shade = RGB(GetRValue(face) * 70 / 100, GetGValue(face) * 70 / 100, GetBValue(face) * 70 / 100);
    EXPECT_EQ(PixelAt(img, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(img, 100, 240), shade);
    EXPECT_EQ(PixelAt(img, 280, 100), shade);
    EXPECT_EQ(PixelAt(img, 283, 243), face);
}

// ---- Pixels of the cells

// Remembers the gradient kinds the proxy is asked to fill.
class RecordingPaletteProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(RecordingPaletteProxy)
public:
    // Stands in for the filling itself: nothing is painted, the kind is noted, so a test can read
    // which fills were asked for and in what order.
    void FillGradientRectEx(CDC*, CRect, BOOL, int nKind, const COLORREF*, const COLORREF*, int, CRgn*,
                            FOPGradient*) override
    {
        kinds.push_back(nKind);
    }
    std::vector<int> kinds;
};
IMPLEMENT_DYNCREATE(RecordingPaletteProxy, CFOPVisualProxy)

TEST(PaletteCells, NoneCellShowsItsTextCentredOnWhite)
{
    CFOBrushTypeControl brush;
    brush.Create(nullptr, 5, CRect(0, 0, 280, 240), FALSE);
    CImageDC dc(280, 240);
    brush.Draw(&dc);
    dc.Flush();
    const QImage& img = *dc.GetImage();
    const CRect rc = brush.GetCellBounds(0);
    const CFOBrushTypeCellObj& cell = brush.GetCell(0);
    EXPECT_EQ(PixelAt(img, rc.left + 3, rc.top + 3), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(img, rc.right - 3, rc.bottom - 3), RGB(255, 255, 255));
    // The letters are smoothed: pixels nearer the fore colour than the red band.
    auto isInk = [&](COLORREF cr) {
        // The edges of smoothed letters are mixtures, so a pixel counts as ink by range: strong in
        // blue, weak in red, and with a green near the fore colour's. White fails on red and the
        // band on blue.
        return GetBValue(cr) > 160 && GetRValue(cr) < 128 && std::abs(GetGValue(cr) - GetGValue(cell.m_crFore)) < 60;
    };
    // Both ends start on the wrong sides of each other. If no ink is found they stay that way, and
    // the ASSERT_LT after the loop stops the test before the centre is worked out from them.
    int nLeft = rc.right, nRight = rc.left;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (isInk(PixelAt(img, x, y)))
                nLeft = std::min(nLeft, x), nRight = std::max(nRight, x);
    ASSERT_LT(nLeft, nRight) << "no letters in the fore colour";
    EXPECT_EQ(PixelAt(img, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 - 6), cell.m_crBack) << "the band";
    // The middle of the letters is compared with that of the cell without its first column, and 2
    // pixels are allowed because the ends of the letters depend on the font and its smoothing.
    EXPECT_NEAR((nLeft + nRight) / 2.0, (rc.left + 1 + rc.right) / 2.0, 2.0);
}

TEST(PaletteCells, PatternCellTakesANewForeColour)
{
    CFOBrushTypeControl brush;
    brush.Create(nullptr, 0, CRect(0, 0, 280, 240), FALSE);
    CImageDC dc(280, 240);
    // Draws afresh and counts the pixels of exactly this colour in cell 3. Three pixels are left
    // off on each side so that the frame is not counted as part of the pattern.
    auto count = [&](COLORREF cr) {
        brush.Draw(&dc);
        dc.Flush();
        CRect rc = brush.GetCellBounds(3);
        rc.DeflateRect(3, 3);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += PixelAt(*dc.GetImage(), x, y) == cr;
        return n;
    };
    const COLORREF crOld = brush.GetCell(3).m_crFore;
    EXPECT_GT(count(crOld), 0);
    brush.SetForeColor(RGB(0, 200, 0));
    EXPECT_GT(count(RGB(0, 200, 0)), 0);
    // That the new colour appears is not enough: no pixel of the old one may be left, which would
    // be the case if a pattern made earlier were used again.
    EXPECT_EQ(count(crOld), 0);
}

// A brush cell draws its value inside the sunken frame, on the rectangle moved in by the inset
// at its left and top: solid back or fore colour, or a gradient of the two from value 42 on;
// a new colour is drawn at the next paint.
TEST(PaletteCells, BrushCellsFillTheirValueInsideTheFrame)
{
    const COLORREF crFore = RGB(0, 0, 255), crBack = RGB(255, 0, 0);
    const FOGlobalResources& g = FOGetGlobalResources();
    const COLORREF crOutside = RGB(9, 9, 9);
    const struct {
        int nValue;
        COLORREF crTop, crBottom;  // inside, near the top and the bottom; 0 for a mixture
    } cases[] = {{1, crBack, crBack}, {2, crFore, crFore}, {42, 0, 0}};
    // The first draw uses a green fore colour, then both colours are changed, the ground is
    // painted over and the cell drawn again. Whatever the cell still held from the first draw
    // would show up as green in the second picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nValue);
        CFOBrushTypeCellObj cell;
        cell.m_rect.SetRect(0, 0, 20, 20);
        cell.SetValue(c.nValue);
        cell.SetForeColor(RGB(0, 200, 0));
        CImageDC dc(30, 30);
        cell.Draw(&dc);  // made with the old fore colour
        cell.SetForeColor(crFore);
        cell.SetBackColor(crBack);
        dc.FillSolidRect(0, 0, 30, 30, crOutside);
        cell.Draw(&dc);
        dc.Flush();
        const QImage& img = *dc.GetImage();
        EXPECT_EQ(PixelAt(img, 0, 0), crOutside) << "the inset is left as it was";
        EXPECT_EQ(PixelAt(img, 0, 10), crOutside);
        // The frame is two pixels deep and starts at (1, 1): shadow then black at the upper left,
        // white then button face at the lower right. Rows 3 and 17, sampled below, are the first
        // and nearly the last inside it.
        EXPECT_EQ(PixelAt(img, 1, 1), g.m_crBtnShadow);
        EXPECT_EQ(PixelAt(img, 19, 19), RGB(255, 255, 255));
        EXPECT_EQ(PixelAt(img, 2, 2), RGB(0, 0, 0));
        EXPECT_EQ(PixelAt(img, 18, 18), g.m_crBtnFace);
        EXPECT_EQ(PixelAt(img, 20, 20), crOutside);
        const COLORREF crTop = PixelAt(img, 10, 3), crBottom = PixelAt(img, 10, 17);
        // 0 stands for a mixture here, so black itself can't be given as an expected solid colour
        // in this table.
        if (c.crTop) {
            EXPECT_EQ(crTop, c.crTop);
            EXPECT_EQ(crBottom, c.crBottom);
        } else {
            // From the back colour at the top to the fore colour at the bottom.
            EXPECT_GT(GetRValue(crTop), GetBValue(crTop));
            EXPECT_GT(GetBValue(crBottom), GetRValue(crBottom));
            // Red and blue have no green between them, so any green at all would come from the
            // colour set before the first draw.
            EXPECT_EQ(GetGValue(crTop), 0);
        }
    }
}

TEST(PaletteCells, GradientValuesOutsideTheTwentyKindsGoToTheProxy)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(RecordingPaletteProxy));
    ASSERT_TRUE(proxy.Installed());
    // The proxy is made by the framework from its class, so the test has to ask for the current
    // one and cast it to get at the recorded kinds.
    auto* pProxy = dynamic_cast<RecordingPaletteProxy*>(FOGetVisualProxy());
    ASSERT_NE(pProxy, nullptr);
    CFOGradientTypeCellObj cell;
    cell.m_rect.SetRect(0, 0, 40, 40);
    CImageDC dc(40, 40);
    for (int v : {5, 50, 93, 108})
        cell.SetValue(v), cell.Draw(&dc);
    // Four values are drawn but three fills recorded: 5 is one of the kinds the cell draws without
    // the proxy. The others are passed on less 92, so 50 becomes -42, 93 becomes 1 and 108 becomes
    // 16.
    EXPECT_EQ(pProxy->kinds, (std::vector<int>{-42, 1, 16}));
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

// ---- Drop shadow and comparison button

TEST(DropShadow, ShadesFadingRowsKeepsTheOuterCornerAndReplaysItsStrips)
{
    CImageDC dc(120, 100);
    const CRect rc(10, 10, 70, 50);  // W 60, H 40
    FODropShadow shadow;
    ASSERT_TRUE(shadow.Draw(&dc, rc, 4, TRUE));
    dc.Flush();
    const QImage& img = *dc.GetImage();
    // On white, row n keeps 70 + n * 30 / 4 percent in whole numbers, that is 70, 77, 85 and 92.
    // For n = 1 this is 255 * 77 / 100 = 196.
    const int expected[4] = {178, 196, 216, 234};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(PixelAt(img, rc.left + 30, rc.bottom + n), RGB(expected[n], expected[n], expected[n])) << n;
        EXPECT_EQ(PixelAt(img, rc.right + n, rc.top + 20), RGB(expected[n], expected[n], expected[n])) << n;
    }
    EXPECT_EQ(PixelAt(img, rc.right + 3, rc.bottom + 3), RGB(255, 255, 255));
    // Two rows below the top the right strip has not begun yet, which gives the shadow its offset
    // look.
    EXPECT_EQ(PixelAt(img, rc.right + 1, rc.top + 2), RGB(255, 255, 255));

    // The second draw copies the kept strips: what the target shows now is not read.
    dc.FillSolidRect(0, 0, 120, 100, RGB(255, 0, 0));
    ASSERT_TRUE(shadow.Draw(&dc, rc, 4, TRUE));
    dc.Flush();
    // If the red ground were shaded instead, this pixel would be RGB(178, 0, 0). The kept strips
    // also bring back the white outer corner, while the rectangle itself stays red because the
    // shadow is drawn just outside it.
    EXPECT_EQ(PixelAt(img, rc.left + 30, rc.bottom), RGB(178, 178, 178));
    EXPECT_EQ(PixelAt(img, rc.right + 3, rc.bottom + 3), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(img, rc.left + 30, rc.bottom - 1), RGB(255, 0, 0));

    shadow.Reset();
    dc.FillSolidRect(0, 0, 120, 100, RGB(255, 255, 255));
    // A depth of 0 and an empty rectangle both count as success with nothing to draw. They must
    // not leave strips behind either, or a later draw would replay them.
    ASSERT_TRUE(shadow.Draw(&dc, rc, 0, TRUE));
    ASSERT_TRUE(shadow.Draw(&dc, CRect(10, 10, 10, 50), 4, TRUE));
    dc.Flush();
    EXPECT_EQ(PixelAt(img, rc.left + 30, rc.bottom), RGB(255, 255, 255));
    EXPECT_FALSE(shadow.HasSavedStrips());
}

// The rounded outer corner and the rounded start of the bottom strip, from the edge outwards;
// a shadow not kept is shaded again by the next draw.
TEST(DropShadow, CornersAreRoundedAndAShadowNotKeptIsShadedAgain)
{
    CImageDC dc(120, 100);
    const CRect rc(10, 10, 70, 50);  // W 60, H 40, d 4
    FODropShadow shadow;
    ASSERT_TRUE(shadow.Draw(&dc, rc, 4, FALSE));
    EXPECT_FALSE(shadow.HasSavedStrips());
    const struct {
        int x, y, v;
    } pixels[] = {
        // Lower right corner: 70 + trunc(distance) x 30 / 4 percent of white.
        {70, 50, 178}, {71, 51, 196}, {72, 52, 216}, {73, 50, 234}, {73, 52, 234}, {73, 53, 255},
        // Bottom strip from column 2d + 1; before it the corner turned towards the left.
        {19, 50, 178}, {19, 53, 234}, {18, 50, 178}, {17, 53, 234}, {15, 50, 234}, {14, 50, 255}, {14, 53, 255},
        // Right strip from row d + 1.
        {70, 15, 178}, {73, 15, 234}, {70, 14, 255},
        // The rectangle itself.
        {69, 49, 255},
    };
    dc.Flush();
    for (const auto& p : pixels)
        EXPECT_EQ(PixelAt(*dc.GetImage(), p.x, p.y), RGB(p.v, p.v, p.v)) << p.x << "," << p.y;
    ASSERT_TRUE(shadow.Draw(&dc, rc, 4, FALSE));
    dc.Flush();
    // Nothing was kept, so the second draw reads the target with the first shadow on it and
    // darkens it once more: 178 * 70 / 100 = 124.
    EXPECT_EQ(PixelAt(*dc.GetImage(), 40, 50), RGB(124, 124, 124));
}

// On a palette screen the strips are a checker ANDed in: black on every other pixel of every
// other row, b = min(d, 4) in from the top and the left, the ground kept between. A printing
// target, which has no off-screen copy, gets the checker drawn on it directly.
TEST(DropShadow, APaletteScreenGetsACheckerShadow)
{
    for (const BOOL bPrinting : {FALSE, TRUE}) {
        SCOPED_TRACE(bPrinting ? "printing" : "screen");
        // The colour depth is a global setting that other tests read as well, so the guard puts
        // the old one back at the end of each round, also when an assertion leaves early.
        ScopedRestore<int> bits(FOGetGlobalResources().m_nBitsPerPixel, 8);
        const COLORREF black = RGB(0, 0, 0), ground = RGB(250, 240, 100);
        CImageDC dc(120, 100, 96, ground);
        dc.m_bPrinting = bPrinting;
        const CRect rc(8, 8, 72, 48);
        CBrush own(RGB(0, 0, 255));
        // Drawing the checker needs a brush of its own. With a brush of the caller's selected
        // beforehand, the test can see that the shadow puts it back.
        CBrush* pOld = dc.SelectObject(&own);
        FODropShadow shadow;
        ASSERT_TRUE(shadow.Draw(&dc, rc, 4, TRUE));
        EXPECT_TRUE(shadow.HasSavedStrips());
        EXPECT_EQ(dc.GetCurrentBrush(), &own) << "the caller's brush stays selected";
        // The brush was created after the DC and is destroyed before it, so it has to be taken out
        // of the DC first.
        dc.SelectObject(pOld);
        // The strips start 4 in from the rectangle's corner, at x = 12 and y = 12. A clear bit
        // means black: 0x55 begins with one, so (12, 48) is black and (13, 48) not, while two rows
        // on 0xAA moves the black to (13, 50). The row between has no black at all, and the
        // pattern repeats after four rows.
        const struct {
            int x, y;
            COLORREF cr;
        } pixels[] = {
            // Bottom strip (12, 48)-(76, 52): rows 0x55, 0xFF, 0xAA, 0xFF of the pattern.
            {12, 48, black}, {13, 48, ground}, {12, 49, ground}, {13, 50, black}, {14, 50, ground}, {74, 48, black},
            {10, 48, ground}, {12, 52, ground},
            // Right strip (72, 12)-(76, 48).
            {72, 12, black}, {73, 14, black}, {72, 16, black}, {73, 10, ground}, {76, 16, ground},
            {40, 47, ground},
        };
        dc.Flush();
        for (const auto& p : pixels)
            EXPECT_EQ(PixelAt(*dc.GetImage(), p.x, p.y), p.cr) << p.x << "," << p.y;
    }
}

// Counts the paints and leaves the drawing to the real button, so the pixels checked are those of
// CFOColorButton.
class CountingColorButton : public CFOColorButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++draws;
        CFOColorButton::DrawItem(lpDrawItemStruct);
    }
    int draws = 0;
};

TEST(ColorButton, ShowsNewOverOldWithoutALineAndRepaintsForTheSameColour)
{
    PaletteDialog dialog(WS_POPUP | WS_VISIBLE);
    CButton placeholder;
    // Attach takes over a control that the dialog already has, found by its number, so an
    // owner-drawn button with the number 28220 must exist first. For 28221 the dialog has none,
    // and Attach has to return FALSE.
    ASSERT_TRUE(placeholder.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 70), &dialog, 28220));
    CountingColorButton button;
    ASSERT_TRUE(button.Attach(28220, &dialog, RGB(255, 0, 0), RGB(0, 0, 255)));
    EXPECT_FALSE(button.Attach(28221, &dialog, 0, 0));
    const QImage img = button.GetWidget()->grab().toImage();
    // Inside the 4-pixel border: red rows down to the middle, blue from there.
    const int nMiddle = 30;
    // The new colour, red, is in the upper half and the old one, blue, below. Rows 29 and 30 are
    // checked next to each other, so a dividing line or a middle that is off by one would fail.
    EXPECT_EQ(PixelAt(img, 30, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(img, 30, nMiddle - 1), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(img, 30, nMiddle), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(img, 30, 55), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(img, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(img, 59, 59), RGB(0, 0, 0));

    button.m_crOld = RGB(255, 0, 0);
    const QImage same = button.GetWidget()->grab().toImage();
    // With both colours equal the two halves must look like one area; the loop goes down a whole
    // column inside the border, across the middle.
    for (int y = 4; y < 56; ++y)
        ASSERT_EQ(PixelAt(same, 30, y), RGB(255, 0, 0)) << y;

    // Outstanding paints are let through before the count is read, so that the increase afterwards
    // belongs to SetColor. The colour set is the one the button already has.
    PumpPalette();
    const int nBefore = button.draws;
    button.SetColor(RGB(255, 0, 0));
    QTest::qWait(50);
    PumpPalette();
    EXPECT_GT(button.draws, nBefore);
}

// The button's face for an item state, drawn over a background of its own colour.
QImage ColorButtonFace(CFOColorButton& button, UINT nState)
{
    // The ground differs from the colours of the button, so the places it does not paint, such as
    // the gap between border and colours, can be checked too.
    CImageDC dc(60, 60, 96, RGB(10, 20, 30));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.itemState = nState;
    dis.hDC = &dc;
    dis.rcItem = CRect(0, 0, 60, 60);
    button.DrawItem(&dis);
    dc.Flush();
    // The DC and its image end with this function, so the caller gets a copy of its own.
    return dc.GetImage()->copy();
}

TEST(ColorButton, TheFocusIsADottedFrameInsideTheBorderAndAPressChangesNothing)
{
    // The button has no window here. DrawItem gets its target, rectangle and state from the
    // structure, which lets the test set states such as focus without having to bring them about.
    CFOColorButton button;
    button.SetColor(RGB(255, 0, 0));
    button.m_crOld = RGB(0, 0, 255);
    const QImage plain = ColorButtonFace(button, 0);
    const FOGlobalResources& g = FOGetGlobalResources();
    // From the edge inwards: a raised ring of white and black, a second one of button face and
    // shadow, two pixels left unpainted, then the colours from 4 to 55.
    const struct {
        int x, y;
        COLORREF cr;
    } pixels[] = {
        {0, 0, RGB(255, 255, 255)}, {59, 59, RGB(0, 0, 0)}, {1, 1, g.m_crBtnFace}, {1, 57, g.m_crBtnFace},
        {58, 58, g.m_crBtnShadow}, {58, 1, g.m_crBtnShadow}, {2, 2, RGB(10, 20, 30)}, {3, 30, RGB(10, 20, 30)},
        {4, 4, RGB(255, 0, 0)},   {55, 55, RGB(0, 0, 255)}, {56, 56, RGB(10, 20, 30)},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(PixelAt(plain, p.x, p.y), p.cr) << p.x << "," << p.y;

    // The frame 4 pixels in is dotted over the colours: every other pixel turned.
    const QImage focus = ColorButtonFace(button, ODS_FOCUS);
    int nTurned = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // The frame is the outline of the square from 4 to 55, that is 52 pixels a side and 4
            // * 52 - 4 = 204 in all. With every other one turned, 102 must differ from the plain
            // picture, and none off the frame.
            const bool bOnFrame = x >= 4 && x <= 55 && y >= 4 && y <= 55 && (x == 4 || x == 55 || y == 4 || y == 55);
            const bool bTurned = PixelAt(focus, x, y) != PixelAt(plain, x, y);
            nTurned += bTurned;
            if (bTurned)
                EXPECT_TRUE(bOnFrame) << x << "," << y;
        }
    EXPECT_EQ(nTurned, 102);
    // A turned pixel is the inverse of what lay under it: red becomes cyan. Its neighbour at (5,
    // 4) is left red.
    EXPECT_EQ(PixelAt(focus, 4, 4), RGB(0, 255, 255));
    EXPECT_EQ(PixelAt(focus, 5, 4), RGB(255, 0, 0));

    const struct {
        UINT nState;
        const QImage* pLooksLike;
    } states[] = {{ODS_SELECTED, &plain}, {ODS_FOCUS | ODS_SELECTED, &focus}};
    for (const auto& s : states)
        EXPECT_TRUE(ColorButtonFace(button, s.nState) == *s.pLooksLike) << s.nState;
}

// ---- Real windows on an X server

class XDisplayPalettes : public ::testing::Test {
protected:
    // Uses real input and real screenshots, so without an X server, the xcb platform or one of the
    // three tools the tests are skipped instead of failing. The skip returns from here before a
    // window is created.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        dialog = std::make_unique<PaletteDialog>(WS_POPUP | WS_VISIBLE);
        ASSERT_TRUE(colour.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 270, 300), dialog.get(), 100, 0, FALSE));
        ASSERT_TRUE(brush.Create(WS_CHILD | WS_VISIBLE, CRect(300, 10, 580, 250), dialog.get(), 101, 0, FALSE));
        QWidget* w = dialog->GetWidget();
        w->activateWindow();
        w->raise();
        // The pointer can reach the window once the X server has mapped it and it is exposed.
        // Input sent earlier would go to whatever is on the screen at that place.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        xdisplay::Pump(200);
    }
    // Also runs after a skipped SetUp, when the dialog pointer is still empty, hence the test on
    // it. The two hosts go before the dialog they are children of.
    void TearDown() override
    {
        colour.DestroyWindow();
        brush.DestroyWindow();
        if (dialog)
            dialog->DestroyWindow();
    }
    static QString N(int v) { return QString::number(v); }
    // The point comes in the window's coordinates and is changed to screen coordinates in the
    // local copy, as xdotool moves the pointer on the whole screen. The pause lets one move be
    // handled before the next, since Qt may merge motion events that queue up.
    void MoveTo(CWnd& w, CPoint pt)
    {
        w.ClientToScreen(&pt);
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x), N(pt.y)});
        xdisplay::Pump(60);
    }
    // The argument is the xdotool command, "mousedown", "mouseup" or "click"; the 1 after it is
    // the left button.
    void Button(const char* what)
    {
        xdisplay::Tool(QStringLiteral("xdotool"), {QString::fromLatin1(what), QStringLiteral("1")});
        xdisplay::Pump(100);
    }
    // The screen shows exactly what the window grabs.
    void ExpectScreenShowsGrab(CWnd& w, const QString& name)
    {
        QWidget* widget = w.GetWidget();
        const QString dir = QDir::tempPath();
        const QString grabFile = dir + QStringLiteral("/qv_palette_%1_grab.png").arg(name);
        const QString shotFile = dir + QStringLiteral("/qv_palette_%1_shot.png").arg(name);
        // Saved without alpha, because a screenshot has none and the comparison is meant to be
        // about the visible colours.
        ASSERT_TRUE(widget->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
        const QPoint o = widget->mapToGlobal(QPoint(0, 0));
        // Takes the window's area out of a picture of the whole screen, so it shows what the
        // server really displays. Dropping the page offset of the crop makes both images start at
        // (0, 0), which the comparison needs.
        xdisplay::Tool(QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                        QStringLiteral("%1x%2+%3+%4").arg(widget->width()).arg(widget->height()).arg(o.x()).arg(o.y()),
                        QStringLiteral("+repage"), shotFile});
        QString compared;
        xdisplay::Tool(QStringLiteral("compare"),
                       {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")},
                       &compared);
        // The metric AE is the number of pixels that differ, so "0" means that both pictures agree
        // exactly. The difference image itself is thrown away through null:.
        EXPECT_EQ(compared.trimmed(), QStringLiteral("0")) << name.toStdString();
    }

    // Declared before the hosts, so it is destroyed after them.
    std::unique_ptr<PaletteDialog> dialog;
    CFODropPaletteWnd colour;
    CFOBrushTypeWnd brush;
};

TEST_F(XDisplayPalettes, DragAcrossTheHexagonAndAClickOnAPatternReachTheDialog)
{
    CFODropPaletteControl& hex = *colour.m_pPalette;
    MoveTo(colour, CellCentre(hex.GetCell(0).GetBounds()));
    Button("mousedown");
    for (int i : {1, 8, 21})
        MoveTo(colour, CellCentre(hex.GetCell(i).GetBounds()));
    Button("mouseup");
    // The press, three moves and the release give at least five reports. Waiting for a number
    // instead of a fixed time allows for a slow server; the last report must then carry the colour
    // of cell 21.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return dialog->Of(FOWM_COLOR_SELECT).size() >= 5; }));
    EXPECT_EQ(dialog->Of(FOWM_COLOR_SELECT).back(),
              (Report{FOWM_COLOR_SELECT, static_cast<WPARAM>(hex.GetCell(21).m_crColor), 0}));

    MoveTo(brush, CellCentre(brush.m_pPalette->GetCellBounds(10)));
    Button("click");
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !dialog->Of(FOWM_BRUSH_SELECT).empty(); }));
    EXPECT_EQ(dialog->Of(FOWM_BRUSH_SELECT).back(), (Report{FOWM_BRUSH_SELECT, 10, 0}));
    // Time for the last repaint to reach the screen, as the comparison takes a still picture of
    // it.
    xdisplay::Pump(200);
    ExpectScreenShowsGrab(colour, QStringLiteral("colour"));
    ExpectScreenShowsGrab(brush, QStringLiteral("brush"));
}

// ---- Picker item lists

// A text list with plain cells: values are the cell indexes.
class PlainPickerList : public FOPPickerTextList {
public:
    using FOPPickerTextList::FOPPickerTextList;
    // The overrides from here on draw and report nothing, so what the tests see comes from the
    // base list: counts, texts, heights, selection and the passing on of reports.
    void DrawCell(CDC*, const CRect&, int, BOOL) override {}
    void DrawCustomCell(CDC*, const CRect&, int, BOOL) override {}
    int OnClose(BOOL) override { return 0; }
    int OnFooterPick(int, BOOL) override { return 1; }
    int OnHeaderPick(int, BOOL) override { return 1; }
    int OnCellPick(int, BOOL) override { return 1; }
    int OnCustomPick(int, BOOL) override { return 0; }
    CString GetCellTip(int) override { return CString(); }
    CString GetCustomCellTip(int) override { return CString(); }
};

// Writes the calls down as words in their order, so a test can compare a whole sequence. OnPick
// reads the value through its pointer at once and needs it to be set.
class RecordingNotify : public FOPPickerNotify {
public:
    void OnPick(const int* pValue) override { calls.push_back("pick " + std::to_string(*pValue)); }
    void OnPickClear() override { calls.emplace_back("clear"); }
    void OnMore() override { calls.emplace_back("more"); }
    void OnPickNone() override { calls.emplace_back("none"); }
    void OnPickDefault() override { calls.emplace_back("default"); }
    void OnPickCancel() override { calls.emplace_back("cancel"); }
    std::vector<std::string> calls;
};

// Stands for the owner of a list, which is told about changes of the selection.
class RecordingHost : public FOPPickerHost {
public:
    void SetSelected(int nIndex) override { selected.push_back(nIndex); }
    std::vector<int> selected;
};

TEST(PickerList, ModesGiveTheItemCountsAndTexts)
{
    struct Case {
        int mode;
        int count;
        std::vector<std::u16string> headers;
        std::vector<std::u16string> footers;
    };
    // The mode is a set of bits: 1 shows the first item, 2 the second, 3 both.
    const Case cases[] = {
        {0, 0, {}, {}},
        {1, 1, {u"None"}, {u"More..."}},
        {2, 1, {u"Default"}, {u"Undefined"}},
        {3, 2, {u"None", u"Default"}, {u"More...", u"Undefined"}},
    };
    for (const Case& c : cases) {
        PlainPickerList list(c.mode, c.mode);
        list.SetHeaderText(1, u"None");
        list.SetHeaderText(2, u"Default");
        // Texts are set by the item's bit, 1 or 2; other numbers change nothing. They are read by
        // position among the items shown, so in mode 2 position 0 gives "Default", not "None".
        list.SetHeaderText(3, u"ignored");
        list.SetFooterText(1, u"More...");
        list.SetFooterText(2, u"Undefined");
        list.SetFooterText(0, u"ignored");
        EXPECT_EQ(list.m_nHeaderCount, c.count) << c.mode;
        EXPECT_EQ(list.m_nFooterCount, c.count) << c.mode;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(std::u16string(list.GetHeaderText(i).GetString()), c.headers[i]) << c.mode;
            EXPECT_EQ(std::u16string(list.GetFooterText(i).GetString()), c.footers[i]) << c.mode;
        }
    }
    PlainPickerList list(3, 1);
    list.SetHeaderText(1, u"None");
    // A null text clears the item's text and leaves the item itself in place.
    list.SetHeaderText(1, nullptr);
    EXPECT_TRUE(list.GetHeaderText(0).IsEmpty());
    EXPECT_EQ(list.m_nColumns, 8);
    EXPECT_EQ(list.m_nCellCount, 40);
    // -1 is the selection of a new list, since 0 is already the first item.
    EXPECT_EQ(list.m_nSelected, -1);
}

TEST(PickerList, ItemHeightsComeFromTheFontAndTheWidthFromTheLongestText)
{
    PlainPickerList empty(3, 3);
    PlainPickerList named(3, 3);
    named.SetHeaderText(1, u"None");
    named.SetHeaderText(2, u"A much longer default text");
    named.SetFooterText(1, u"More...");
    const int textHeight = FOPPickerList::MeasureTextHeight(named.GetHeaderFont());
    ASSERT_GT(textHeight, 0);
    EXPECT_EQ(named.GetHeaderItemHeight(), textHeight + 10);
    EXPECT_EQ(named.GetFooterItemHeight(), FOPPickerList::MeasureTextHeight(named.GetFooterFont()) + 8);
    // The height depends on the font alone: items without a text are as high as those with one.
    // The width does depend on the texts, and with none it is just the 12 pixels of margin.
    EXPECT_EQ(empty.GetHeaderItemHeight(), named.GetHeaderItemHeight());
    EXPECT_EQ(empty.GetMinWidth(), 12);
    EXPECT_EQ(named.GetMinWidth(),
              FOPPickerList::MeasureTextWidth(named.GetHeaderFont(), CString(u"A much longer default text")) + 12);
    // Only the items the modes show count.
    named.SetHeaderMode(1);
    EXPECT_LT(named.GetMinWidth(),
              FOPPickerList::MeasureTextWidth(named.GetHeaderFont(), CString(u"A much longer default text")) + 12);

    // The font is made once and then handed out again. After DeleteFonts this pointer must not be
    // used; the next GetHeaderFont has to make a new font that gives the same height.
    CFont* pFont = named.GetHeaderFont();
    EXPECT_EQ(named.GetHeaderFont(), pFont);
    named.DeleteFonts();
    ASSERT_NE(named.GetHeaderFont(), nullptr);
    EXPECT_EQ(named.GetHeaderItemHeight(), textHeight + 10);
}

TEST(PickerList, ReportsReachTheTargetAndTheSelectionTheOwner)
{
    PlainPickerList list(3, 3);
    list.OnPick(5);
    list.OnPickNone();  // no target yet: nothing happens
    RecordingNotify notify;
    list.SetNotify(&notify);
    list.OnPick(7);
    list.OnPickClear();
    list.OnMore();
    list.OnPickNone();
    list.OnPickDefault();
    list.OnPickCancel();
    EXPECT_EQ(notify.calls,
              (std::vector<std::string>{"pick 7", "clear", "more", "none", "default", "cancel"}));

    // No owner is set yet, so this change is told to nobody; the owner set below hears just of the
    // later one.
    list.SetSelection(4);
    RecordingHost host;
    list.m_pOwner = &host;
    list.SetSelection(3);
    EXPECT_EQ(list.GetSelection(), 3);
    EXPECT_EQ(host.selected, (std::vector<int>{3}));
}

// The width, style and arrow lists: "None" (header 0 unless the mode shows only "Default")
// reports, "Default" only moves the selection; a cell reports its value and closes.
TEST(PickerList, ValueListsReportTheirPicks)
{
    struct Case {
        int nMode, nIndex;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{1, 0, {"none"}}, Case{3, 0, {"none"}}, Case{3, 1, {}}, Case{2, 0, {}}}) {
        FOPLineWidthPickerList list;
        list.SetHeaderMode(c.nMode);
        RecordingNotify notify;
        list.SetNotify(&notify);
        list.OnHeaderPick(c.nIndex, TRUE);
        EXPECT_EQ(notify.calls, c.calls) << c.nMode << " " << c.nIndex;
        // Header items come first in the numbering of the selection, so picking header n leaves
        // selection n.
        EXPECT_EQ(list.GetSelection(), c.nIndex);
    }
    FOPLineWidthPickerList list;  // "None", then 1, 2, 3, 4, 6, 8, 10, 12, 14
    RecordingNotify notify;
    list.SetNotify(&notify);
    EXPECT_EQ(list.OnCellPick(2, TRUE), 1);
    // Cell 2 holds the width 3. With the one header item in front of the cells, its selection
    // number is 1 + 2 = 3; the two numbers agree by chance.
    EXPECT_EQ(list.GetSelection(), 3);
    EXPECT_EQ(list.OnCustomPick(0, TRUE), 0);
    EXPECT_EQ(list.OnClose(FALSE), 1);
    EXPECT_EQ(list.OnClose(TRUE), 0);
    EXPECT_EQ(notify.calls, (std::vector<std::string>{"pick 3", "clear"}));
    list.SetInstantSelect(TRUE);
    EXPECT_FALSE(list.m_bFrameCells);
    list.SetInstantSelect(FALSE);
    EXPECT_TRUE(list.m_bFrameCells);
}

// The "none" value selects the "None" item where there is one, else the first cell; a value no
// cell holds selects nothing; a new header mode keeps the value selected.
TEST(PickerList, ValueListsSelectValuesAndKeepThemAcrossHeaderModes)
{
    struct Case {
        int nMode, nValue, nSelected;
    };
    // The selection is the number of header items plus the cell's index. Width 6 is in cell 4, so
    // it is 5 in mode 1 and 6 in mode 3; width 14 is in cell 8, which without headers is 8.
    for (const Case c : {Case{1, 0, 0}, Case{3, 0, 0}, Case{2, 0, 1}, Case{0, 0, 0}, Case{1, 6, 5}, Case{3, 6, 6},
                         Case{0, 14, 8}}) {
        FOPLineWidthPickerList list;
        list.SetHeaderMode(c.nMode);
        list.SelectValue(c.nValue);
        EXPECT_EQ(list.GetSelection(), c.nSelected) << c.nMode << " " << c.nValue;
    }
    FOPLineWidthPickerList list;
    list.SelectValue(6);
    // No cell holds 5. The call answers with the number of cells, one past the last index, and the
    // selection stays on the 5 that belongs to width 6.
    EXPECT_EQ(list.SelectValue(5), list.m_nCellCount);
    EXPECT_EQ(list.GetSelection(), 5);
    // The number of the selection moves with the header items while the value stays: two headers
    // give 2 + 4 = 6, none gives 4, and both still mean width 6.
    list.SetHeaderMode(3);
    EXPECT_EQ(list.GetSelection(), 6);
    list.SetHeaderMode(0);
    EXPECT_EQ(list.GetSelection(), 4);
    EXPECT_EQ(list.GetSelectedValue(), 6);
}

TEST(PickerList, DisabledTextIsEmbossed)
{
    // Gathers the colours found anywhere in the drawn item, as the place of the letters depends on
    // the font. Text drawn disabled must show both the highlight and the grey, and enabled text
    // neither.
    auto colours = [](BOOL bEnabled) {
        PlainPickerList list(1, 0);
        list.SetHeaderText(1, u"NONE");
        CImageDC dc(80, 30);
        dc.FillSolidRect(0, 0, 80, 30, GetSysColor(COLOR_BTNFACE));
        list.DrawHeaderItem(&dc, CRect(0, 0, 80, 30), 0, bEnabled);
        dc.Flush();
        std::set<COLORREF> seen;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x)
                seen.insert(PixelAt(*dc.GetImage(), x, y));
        return seen;
    };
    const std::set<COLORREF> enabled = colours(TRUE);
    const std::set<COLORREF> disabled = colours(FALSE);
    EXPECT_TRUE(enabled.count(GetSysColor(COLOR_BTNTEXT)));
    EXPECT_FALSE(enabled.count(GetSysColor(COLOR_GRAYTEXT)));
    EXPECT_FALSE(enabled.count(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_TRUE(disabled.count(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_TRUE(disabled.count(GetSysColor(COLOR_GRAYTEXT)));
}

}  // namespace

