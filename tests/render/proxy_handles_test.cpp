/*
 * Checks the handle building, port ratios, layout and drawing of CFOPVisualProxy, plus
 * FODrawPanelArrow, against expected values. Drawing is checked in two ways: CImageDC is read back
 * pixel by pixel, while CRecordingDC yields the calls as text, so that their order and coordinates
 * can be compared. Several tests switch settings in FOGetGlobalResources() or FOGetProxyOptions(),
 * which outlive the test. They put them back before they end, and only EXPECT checks stand in
 * between, because a failed ASSERT would return early and leave the change to later tests.
 */
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "geometry/foppolygon.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Returns the recorded calls other than selections. Find gives 0 only when the text begins with
// SelectObject; for "Ellipse(3,2,15,14)" it gives -1, so that call is kept.
std::vector<CString> HandlesDrawn(const CRecordingDC& dc)
{
    std::vector<CString> out;
    for (const CString& call : dc.GetCalls())
        if (call.Find(u"SelectObject") != 0)
            out.push_back(call);
    return out;
}

// Keeps the order of the list, so a comparison with the result checks the order of the handles as
// well as which ones are there.
std::vector<int> Types(const CFOShapeHandleList& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.GetHandleCount(); ++i)
        out.push_back(list.GetHandle(i)->GetType());
    return out;
}

// The index runs clockwise from the top left corner, while the type counts row by row: 1 2 3 along
// the top, 4 and 5 at the sides, 6 7 8 along the bottom. Index 3, the middle of the right side,
// therefore has type 5, and index 7 has type 4.
TEST(ProxyHandles, ResizeHandlesByIndex)
{
    CFOPVisualProxy proxy;
    const RECT rc{0, 0, 100, 50};
    struct Case {
        int index, type;
        LONG x, y;
    };
    const Case cases[] = {{0, 1, 0, 0},    {1, 2, 50, 0},    {2, 3, 100, 0}, {3, 5, 100, 25},
                          {4, 8, 100, 50}, {5, 7, 50, 50},   {6, 6, 0, 50},  {7, 4, 0, 25}};
    for (const Case& c : cases) {
        // The handle belongs to the caller; the unique_ptr frees it even when the ASSERT below
        // leaves the test.
        std::unique_ptr<CFOShapeHandle> h(proxy.CreateHandle(c.index, rc));
        ASSERT_TRUE(h) << c.index;
        EXPECT_EQ(h->GetType(), c.type) << c.index;
        EXPECT_EQ(h->GetPoint(), CPoint(c.x, c.y)) << c.index;
    }
    // Valid indices are 0 to 7; the first one past either end must give null.
    EXPECT_EQ(proxy.CreateHandle(8, rc), nullptr);
    EXPECT_EQ(proxy.CreateHandle(-1, rc), nullptr);
}

// A protected width leaves only the top and bottom middles (2 and 7), which change the height
// alone; a protected height leaves the side middles (5 and 4). Corners change both, so either
// protection removes them.
TEST(ProxyHandles, ResizeHandlesFollowTheProtection)
{
    CFOPVisualProxy proxy;
    struct Case {
        BOOL bWidth, bHeight;
        std::vector<int> types;
    };
    const Case cases[] = {{FALSE, FALSE, {1, 2, 3, 5, 8, 7, 6, 4}},
                          {TRUE, FALSE, {2, 7}},
                          {FALSE, TRUE, {5, 4}},
                          {TRUE, TRUE, {}}};
    for (const Case& c : cases) {
        CFOShapeHandleList list;
        proxy.AddResizeHandles(&list, RECT{0, 0, 100, 50}, 0, c.bWidth, c.bHeight);
        EXPECT_EQ(Types(list), c.types) << c.bWidth << c.bHeight;
    }
}

TEST(ProxyHandles, FrameHandleCursorsTurnWithTheFrame)
{
    CFOPVisualProxy proxy;
    const POINT frame[8] = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}};
    struct Case {
        int index;
        BOOL bMirrored;
        int angle, cursor;
    };
    // Unturned, the cursor equals the index. A turn of 900 moves it on by two (0 becomes 2), and
    // 3600 is a full turn that leaves 3 at 3. Mirroring swaps left and right, so 0 and 2 change
    // places, as do 4 and 6. At -900, 3 goes back to 1, while 0 is expected to stay 0.
    const Case cases[] = {{0, FALSE, 0, 0},  {1, FALSE, 0, 1},   {7, FALSE, 0, 7},     {0, FALSE, 900, 2},
                          {0, TRUE, 0, 2},   {2, TRUE, 0, 0},    {4, TRUE, 0, 6},      {6, TRUE, 0, 4},
                          {3, FALSE, 3600, 3}, {0, FALSE, -900, 0}, {3, FALSE, -900, 1}};
    for (const Case& c : cases) {
        std::unique_ptr<CFOShapeHandle> h(proxy.CreateFrameHandle(c.index, frame, c.bMirrored, c.angle));
        ASSERT_TRUE(h);
        // Frame types follow the index clockwise from 21, unlike the resize handles, whose types
        // go row by row.
        EXPECT_EQ(h->GetType(), 21 + c.index);
        EXPECT_EQ(h->GetPoint(), CPoint(frame[c.index].x, frame[c.index].y));
        EXPECT_EQ(h->GetCursorIndex(), c.cursor) << c.index << " " << c.bMirrored << " " << c.angle;
    }
}

TEST(ProxyHandles, FrameHandlesForProtectedNarrowAndSwitchedOff)
{
    CFOPVisualProxy proxy;
    const POINT frame[8] = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}};
    const int type = 2, angle = 900;
    // AddFrameHandles takes its settings by address, so the table needs named values to point at.
    const BOOL no = FALSE, yes = TRUE;
    struct Case {
        const BOOL *pWidth, *pHeight, *pNarrow, *pShort;
        std::vector<int> types;
    };
    // Types 22, 24, 26 and 28 are the middles of the sides, the odd ones the corners. Protection
    // works as for the resize handles, and a frame that is either narrow or short loses just its
    // corners.
    const Case cases[] = {{&no, &no, &no, &no, {21, 22, 23, 24, 25, 26, 27, 28}},
                          {&yes, &no, &no, &no, {22, 26}},
                          {&no, &yes, &no, &no, {24, 28}},
                          {&yes, &yes, &no, &no, {}},
                          {&no, &no, &yes, &no, {22, 24, 26, 28}},
                          {&no, &no, &no, &yes, {22, 24, 26, 28}}};
    for (const Case& c : cases) {
        CFOShapeHandleList list;
        proxy.AddFrameHandles(&list, frame, &type, &no, &angle, c.pWidth, c.pHeight, c.pNarrow, c.pShort);
        EXPECT_EQ(Types(list), c.types);
    }
    FOGlobalResources& g = FOGetGlobalResources();
    const BOOL bWas = g.m_bWithFrameHandles;
    // With nothing protected and neither size flag set, the list would get all eight handles, so
    // an empty list can only come from this switch.
    g.m_bWithFrameHandles = FALSE;
    CFOShapeHandleList list;
    proxy.AddFrameHandles(&list, frame, &type, &no, &angle, &no, &no, &no, &no);
    g.m_bWithFrameHandles = bWas;
    EXPECT_EQ(list.GetHandleCount(), 0);
}

TEST(ProxyDefaultPorts, CentrePortExceptForTheListedTypes)
{
    CFOPVisualProxy proxy;
    // Starting with three entries shows that the call replaces the contents instead of appending:
    // one entry must remain.
    std::vector<FOPVector2D> ratios(3);
    proxy.GetDefaultPortRatios(ratios, 2);
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_EQ(ratios[0].x, 0.5);
    EXPECT_EQ(ratios[0].y, 0.5);
    // These types get no port. The next list holds close neighbours that do, which pins down where
    // the exceptions end: 21 against 22, 34 against 33, 205 against 204, 286 against 287.
    for (int type : {1, 3, 21, 34, 45, 82, 86, 90, 205, 220, 286}) {
        proxy.GetDefaultPortRatios(ratios, type);
        EXPECT_TRUE(ratios.empty()) << type;
    }
    for (int type : {22, 33, 47, 83, 88, 204, 287, 611}) {
        proxy.GetDefaultPortRatios(ratios, type);
        EXPECT_EQ(ratios.size(), 1u) << type;
    }
    FOGetProxyOptions().bDefaultPorts = FALSE;
    proxy.GetDefaultPortRatios(ratios, 2);
    FOGetProxyOptions().bDefaultPorts = TRUE;
    EXPECT_TRUE(ratios.empty());
    // The call before the switch left one entry, and clear() alone would keep its storage. A
    // capacity of 0 requires the storage to be released too.
    EXPECT_EQ(ratios.capacity(), 0u);
}

TEST(ProxyMarks, RadioMarkPenAndDot)
{
    CFOPVisualProxy proxy;
    CRecordingDC dc;
    // Size 12: a pen of 2, the dot inset by 3; the circle starts a quarter of the size in and
    // is centred vertically.
    proxy.DrawRadioMark(&dc, RECT{0, 0, 20, 16}, TRUE, FALSE, 12);
    // The left edge is 12 / 4 = 3 and the top (16 - 12) / 2 = 2, so the circle ends at 15,14.
    // Taking 3 off each side gives the dot, 6,5 to 12,11.
    const std::vector<CString> expected = {u"Ellipse(3,2,15,14)", u"Ellipse(6,5,12,11)"};
    EXPECT_EQ(HandlesDrawn(dc), expected);

    CImageDC pixels(30, 30);
    proxy.DrawRadioMark(&pixels, RECT{0, 0, 30, 30}, TRUE, FALSE, 24);
    // Size 24 in a 30 x 30 rectangle starts at 6,3, which puts the centre at 18,15. The point 2,15
    // lies to the left of the circle.
    EXPECT_EQ(pixels.GetPixel(18, 15), RGB(0, 0, 0));  // the dot
    EXPECT_EQ(pixels.GetPixel(2, 15), RGB(255, 255, 255));
    CImageDC unchecked(30, 30);
    proxy.DrawRadioMark(&unchecked, RECT{0, 0, 30, 30}, FALSE, FALSE, 24);
    EXPECT_EQ(unchecked.GetPixel(18, 15), RGB(255, 255, 255));
}

TEST(ProxyMarks, CheckMarksByKind)
{
    CFOPVisualProxy proxy;
    const COLORREF crMark = RGB(0, 128, 0);
    // Filled kinds draw in the mark colour inside the inset rectangle.
    for (int kind : {2, 3, 4, 5}) {
        CImageDC dc(40, 40);
        // Without a pen only the fill reaches the image, so no outline can colour the sampled
        // points.
        dc.SelectStockObject(NULL_PEN);
        proxy.DrawCheckBoxMark(&dc, RECT{0, 0, 40, 40}, kind, 4.7, crMark);
        EXPECT_EQ(dc.GetPixel(20, 20), crMark) << kind;
        EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255)) << kind;
    }
    // The cross: two doubled diagonals with the DC's pen.
    CRecordingDC cross;
    proxy.DrawCheckBoxMark(&cross, RECT{0, 0, 20, 20}, 1, 0, crMark);
    // The ends lie 2 in from the corners although the inset passed is 0. The second line of each
    // pair is shifted by one in x, to the right for the falling diagonal and to the left for the
    // rising one.
    const std::vector<CString> lines = {u"MoveTo(2,2)",  u"LineTo(18,18)", u"MoveTo(3,2)", u"LineTo(19,18)",
                                        u"MoveTo(18,2)", u"LineTo(2,18)",  u"MoveTo(17,2)", u"LineTo(1,18)"};
    EXPECT_EQ(HandlesDrawn(cross), lines);
    // The tick is drawn once per whole step of the inset, each moved down by one.
    CRecordingDC tick;
    proxy.DrawCheckBoxMark(&tick, RECT{0, 0, 18, 18}, 0, 2.2, crMark);
    // An inset of 2.2 has the whole steps 0, 1 and 2, hence three polylines.
    const std::vector<CString> ticks = {u"Polyline(3)", u"Polyline(3)", u"Polyline(3)"};
    EXPECT_EQ(HandlesDrawn(tick), ticks);
    CImageDC tickPixels(18, 18);
    proxy.DrawCheckBoxMark(&tickPixels, RECT{0, 0, 18, 18}, 0, 1, crMark);
    EXPECT_EQ(tickPixels.GetPixel(7, 13), crMark);  // (3.5u, 6.5u) with u = 2
}

TEST(ProxyLayout, LabelRectByPosition)
{
    CFOPVisualProxy proxy;
    struct Case {
        int position;
        RECT expected;
    };
    // A 40 x 10 label centred on 100 x 50 starts at (100 - 40) / 2 = 30 and (50 - 10) / 2 = 20.
    // Positions 1 to 4 put it above, below, left and right, touching the edge from outside. The
    // unlisted position 9 gives the same place as 2, below.
    const Case cases[] = {{0, {30, 20, 70, 30}}, {1, {30, -10, 70, 0}}, {2, {30, 50, 70, 60}},
                          {3, {-40, 20, 0, 30}}, {4, {100, 20, 140, 30}}, {9, {30, 50, 70, 60}}};
    for (const Case& c : cases) {
        RECT r{};
        proxy.GetLabelRect(r, 0, RECT{0, 0, 100, 50}, c.position, SIZE{40, 10});
        EXPECT_EQ(CRect(r), CRect(c.expected)) << c.position;
    }
}

TEST(ProxyLayout, InnerRectFrameBandsAndHighlightPen)
{
    CFOPVisualProxy proxy;
    RECT inner{};
    proxy.GetInnerRect(inner, 0, RECT{0, 0, 100, 80});
    // Each side moves in by 30: 100 - 30 = 70 and 80 - 30 = 50.
    EXPECT_EQ(CRect(inner), CRect(30, 30, 70, 50));

    // Bands of 2 along each edge; the inside keeps the background.
    CImageDC dc(20, 20);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    proxy.DrawFrameBands(&dc, RECT{0, 0, 20, 20}, 2, RGB(255, 0, 0));
    // The points straddle the inner edges of the bands: 1 and 18 are the last red rows or columns,
    // 2 and 17 the first ones inside.
    const struct {
        int x, y;
        COLORREF cr;
    } points[] = {{10, 1, RGB(255, 0, 0)},  {10, 18, RGB(255, 0, 0)},    {1, 10, RGB(255, 0, 0)},
                  {18, 10, RGB(255, 0, 0)}, {2, 10, RGB(255, 255, 255)}, {10, 17, RGB(255, 255, 255)},
                  {17, 2, RGB(255, 255, 255)}};
    for (const auto& p : points)
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.cr) << p.x << "," << p.y;

    const int nWidth = 3;
    std::unique_ptr<CPen> pen(proxy.CreateHighlightPen(&nWidth));
    LOGPEN lp{};
    ASSERT_TRUE(pen->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
    // LOGPEN stores the width in a POINT, of which only x counts.
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
}

// The rectangle gives only the size: the copy lands at the DC's origin.
TEST(ProxyPictures, StretchDrawTakesOnlyTheSizeOfTheRectangle)
{
    CFOPVisualProxy proxy;
    // Four different colours, so that green or black in the result would reveal that the right
    // column had been read.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(image));
    CImageDC dc(40, 40);
    dc.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
    // The left column of the source (red over blue) over 20 x 20.
    proxy.StretchDrawBitmap(&dc, &bitmap, RECT{20, 20, 40, 40}, 1, 2);
    // The copy covers 0 to 19 both ways, red in the upper ten rows and blue in the lower ten. The
    // point 25,25 is inside the rectangle passed in and must stay white, as must 21,5 just right
    // of the copy.
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, 15), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(25, 25), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(21, 5), RGB(255, 255, 255));
}

TEST(ProxyPictures, FlippedDrawingFollowsTheYAxis)
{
    CFOPVisualProxy proxy;
    // Two rows: red on top, blue below.
    CFOBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(1, 2, 24, FALSE));
    // Rows count from the bottom, so y = 1 is the top row of this bitmap.
    bitmap.SetPixelColor(0, 1, RGB(255, 0, 0));
    bitmap.SetPixelColor(0, 0, RGB(0, 0, 255));
    ASSERT_TRUE(bitmap.CompleteImage());

    CImageDC plain(10, 10);
    proxy.DrawImageFlipped(&plain, &bitmap, 0, 0, 10, 10, 0, 0, 1, 2, FALSE, 0);
    EXPECT_EQ(plain.GetPixel(5, 1), RGB(255, 0, 0));
    EXPECT_EQ(plain.GetPixel(5, 8), RGB(0, 0, 255));

    // y up (the rectangle's top is its smaller y): red still shows on top of the screen.
    CImageDC flipped(10, 10);
    // The mode has to come first, as the extents are ignored in MM_TEXT.
    flipped.SetMapMode(MM_ANISOTROPIC);
    flipped.SetWindowExt(10, 10);
    flipped.SetViewportExt(10, -10);
    // Device y is now 10 - logical y. GetPixel takes logical coordinates too, so y = 8 reads
    // device row 2 and y = 1 reads row 9.
    flipped.SetViewportOrg(0, 10);
    proxy.DrawImageFlipped(&flipped, &bitmap, 0, 0, 10, 10, 0, 0, 1, 2, FALSE, 0);
    // Logical y 8 is near the top of the screen.
    EXPECT_EQ(flipped.GetPixel(5, 8), RGB(255, 0, 0));
    EXPECT_EQ(flipped.GetPixel(5, 1), RGB(0, 0, 255));
}

TEST(ProxyLook, GripDotsAndCaptionCorners)
{
    CFOPVisualProxy proxy;
    FOGlobalResources& g = FOGetGlobalResources();
    const BOOL bThemed = g.m_bThemedDrawing;
    g.m_bThemedDrawing = TRUE;
    CImageDC dots(10, 20);
    proxy.DrawGripDots(&dots, RECT{0, 0, 4, 20});
    // A dot is a shadow pixel with a highlight two to the right and two down; the next dot follows
    // 4 below.
    EXPECT_EQ(dots.GetPixel(0, 0), g.m_crBtnShadow);
    EXPECT_EQ(dots.GetPixel(2, 2), g.m_crBtnHilite);
    EXPECT_EQ(dots.GetPixel(0, 4), g.m_crBtnShadow);

    CImageDC caption(100, 20);
    proxy.DrawToolBoxCaption(&caption, RECT{0, 0, 100, 20}, FALSE, 0, 0);
    // The expected shades are derived from the current colour table, so the test holds whatever
    // colours the table contains.
    const COLORREF crLight = FOScaleColorChannels(g.GetDerivedColor(11), 0.92, 0.92, 0.92);
    const COLORREF crDark = FOScaleColorChannels(g.GetDerivedColor(10), 0.97, 0.97, 0.97);
    EXPECT_EQ(caption.GetPixel(1, 0), crLight);
    EXPECT_EQ(caption.GetPixel(98, 0), crLight);
    EXPECT_EQ(caption.GetPixel(1, 18), crDark);
    EXPECT_EQ(caption.GetPixel(99, 10), FOScaleColorChannels(g.GetDerivedColor(10), 0.5, 0.5, 0.5));

    g.m_bThemedDrawing = FALSE;
    CImageDC plain(100, 20);
    proxy.DrawToolBoxCaption(&plain, RECT{0, 0, 100, 20}, FALSE, 0, 0);
    // Without the theme the caption has a plain raised edge, white at the top left and black at
    // the bottom right.
    EXPECT_EQ(plain.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(plain.GetPixel(99, 19), RGB(0, 0, 0));
    g.m_bThemedDrawing = bThemed;
}

TEST(ProxyLook, PanelAndButtonFacesFollowTheTheme)
{
    CFOPVisualProxy proxy;
    FOGlobalResources& g = FOGetGlobalResources();
    const BOOL bThemed = g.m_bThemedDrawing, bGradient = g.m_bGradientDrawing;
    g.m_bThemedDrawing = FALSE;
    CImageDC face(20, 20);
    proxy.DrawPanelBackground(&face, RECT{0, 0, 20, 20}, FALSE);
    EXPECT_EQ(face.GetPixel(10, 10), g.m_crBtnFace);
    g.m_bThemedDrawing = TRUE;
    // With the theme on but gradients off, the canvas is one solid colour, so a single point in
    // the middle is enough.
    g.m_bGradientDrawing = FALSE;
    CImageDC solid(20, 20);
    proxy.DrawCanvasBackground(&solid, RECT{0, 0, 20, 20}, TRUE);
    EXPECT_EQ(solid.GetPixel(10, 10), g.GetDerivedColor(9));
    g.m_bGradientDrawing = TRUE;
    // Not pressed: light at the top to dark at the bottom.
    CImageDC button(20, 64);
    proxy.DrawButtonFace(&button, RECT{0, 0, 20, 64}, FALSE);
    // The gradient must reach the dark colour exactly on its last row, with no tolerance.
    EXPECT_EQ(button.GetPixel(10, 63), g.GetDerivedColor(10));
    g.m_bThemedDrawing = bThemed;
    g.m_bGradientDrawing = bGradient;
}

TEST(ProxyLook, ThemeBarAndCanvasBackgroundFollowTheTheme)
{
    CFOPVisualProxy proxy;
    FOGlobalResources& g = FOGetGlobalResources();
    const BOOL bThemed = g.m_bThemedDrawing, bGradient = g.m_bGradientDrawing;
    const int nBits = g.m_nBitsPerPixel;
    // Every expected colour, including those in the table below, is fetched before the loop starts
    // changing the settings.
    const COLORREF crDark = g.GetDerivedColor(10), crLight = g.GetDerivedColor(11), crBarStart = g.GetDerivedColor(13),
                   crBandLight = g.GetDerivedColor(14), crBandDark = g.GetDerivedColor(15);
    // A gradient's far end is close to its colour; a solid fill or a band's edge is exact.
    const auto near = [](COLORREF a, COLORREF b) {
        // The channels are subtracted as int, so a difference may be negative before abs; byte
        // arithmetic would wrap.
        return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 8;
    };
    struct Probe {
        int x, y;
        COLORREF cr;
    };
    // Each row isolates one decision. The bar falls back to the colour passed in, RGB(1, 2, 3),
    // when there are only 4 bits per pixel, but without the theme it still runs between two fixed
    // colours. The canvas uses derived colour 9 without gradients and the button face without the
    // theme.
    const struct {
        const char* what;
        BOOL bThemed, bGradient;
        int nBits;
        bool bBar, bHorizontal;
        std::vector<Probe> probes;
    } cases[] = {
        {"bar, not themed", FALSE, TRUE, 32, true, false, {{0, 0, RGB(150, 231, 191)}, {99, 99, RGB(116, 194, 172)}}},
        {"bar, few colours", TRUE, TRUE, 4, true, false, {{50, 50, RGB(1, 2, 3)}}},
        {"bar, themed", TRUE, TRUE, 32, true, false, {{0, 0, crBarStart}, {99, 99, g.GetDerivedColor(12)}}},
        // horizontal: light at the left, dark at the right; the bottom band from band light
        {"canvas, horizontal", TRUE, TRUE, 32, false, true,
         {{0, 50, crLight}, {99, 50, crDark}, {0, 95, crBandLight}, {99, 95, crBandDark}}},
        // vertical: light at the top; a frame light / band dark; the right band from band light
        {"canvas, vertical", TRUE, TRUE, 32, false, false,
         {{50, 1, crLight}, {0, 50, crLight}, {50, 99, crBandDark}, {95, 1, crBandLight}, {95, 97, crBandDark}}},
        {"canvas, no gradient", TRUE, FALSE, 32, false, true, {{50, 50, g.GetDerivedColor(9)}}},
        {"canvas, not themed", FALSE, TRUE, 32, false, true, {{50, 50, g.m_crBtnFace}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.m_bThemedDrawing = c.bThemed;
        g.m_bGradientDrawing = c.bGradient;
        g.m_nBitsPerPixel = c.nBits;
        // A new image for each case keeps pixels of the previous one from satisfying a probe.
        CImageDC dc(100, 100);
        if (c.bBar)
            proxy.DrawThemeBar(&dc, RECT{0, 0, 100, 100}, RGB(1, 2, 3));
        else
            proxy.DrawCanvasBackground(&dc, RECT{0, 0, 100, 100}, c.bHorizontal);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(dc.GetPixel(p.x, p.y), p.cr))
                << p.x << "," << p.y << ": " << std::hex << dc.GetPixel(p.x, p.y) << " for " << p.cr;
    }
    g.m_bThemedDrawing = bThemed;
    g.m_bGradientDrawing = bGradient;
    g.m_nBitsPerPixel = nBits;
}

TEST(ProxyLook, PanelArrowDrawsItsEdgesWithTwoPens)
{
    // The head is one closed triangle drawn across a pen change: 12,2 to 7,4 with the first pen,
    // then on to 7,0 and back to 12,2 with the second. No MoveTo follows the change, so the
    // current position must survive it. The last selection follows all drawing. The other
    // direction swaps x and y, but starts its triangle at 4,7 instead of at the tip 2,12.
    const struct {
        BOOL bRight;
        RECT rc;
        std::vector<CString> calls;
    } cases[] = {
        {TRUE, {0, 0, 12, 4},
         {u"SelectObject(pen)", u"MoveTo(4,1)", u"LineTo(4,5)", u"MoveTo(12,2)", u"LineTo(7,4)", u"SelectObject(pen)",
          u"LineTo(7,0)", u"LineTo(12,2)", u"MoveTo(3,0)", u"LineTo(3,4)", u"SelectObject(pen)"}},
        {FALSE, {0, 0, 4, 12},
         {u"SelectObject(pen)", u"MoveTo(1,4)", u"LineTo(5,4)", u"MoveTo(4,7)", u"LineTo(2,12)", u"SelectObject(pen)",
          u"LineTo(0,7)", u"LineTo(4,7)", u"MoveTo(0,3)", u"LineTo(4,3)", u"SelectObject(pen)"}},
    };
    for (const auto& c : cases) {
        CRecordingDC dc;
        FODrawPanelArrow(&dc, c.rc.left, c.rc.top, c.rc.right, c.rc.bottom, c.bRight);
        // Compares the unfiltered calls, since the places where the pen changes are part of what
        // is expected.
        EXPECT_EQ(dc.GetCalls(), c.calls) << c.bRight;
    }
}

}  // namespace
