// Thin lines and upright fills on bitmaps light exactly the pixels the painter's own path
// drawing lights, whichever way the figure runs, where it leaves the image and under a clip.
#include "dc.h"
#include "imageencode.h"

#include "../support/scoped_restore.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kW = 48, kH = 40;
const QColor kInk(200, 30, 90);

void Paint(QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 5, y * 6, (x * y) & 0xFF));
}

// The clip of a case: none, or two overlapping rectangles.
struct Clip {
    bool on = false;
    QRect a, b;
    QRegion Region() const { return QRegion(a) + QRegion(b); }
    void Select(CDC& dc) const
    {
        if (!on)
            return;
        CRgn ra, rb, both;
        ra.CreateRectRgn(a.left(), a.top(), a.right() + 1, a.bottom() + 1);
        rb.CreateRectRgn(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
        both.CreateRectRgn(0, 0, 0, 0);
        both.CombineRgn(&ra, &rb, RGN_OR);
        dc.SelectClipRgn(&both);
    }
};

// The painter's drawing of a path in device pixels, aliased, as the pen or brush of a DC.
QImage Reference(const QImage& start, const QPainterPath& path, bool stroke, const Clip& clip)
{
    QImage img = start.copy();
    QPainter p(&img);
    if (clip.on)
        p.setClipRegion(clip.Region());
    if (stroke) {
        QPen pen(kInk);
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
    }
    p.drawPath(path);
    return img;
}

struct Sweep {
    std::mt19937 rng{20261217};
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    Clip NextClip()
    {
        Clip c;
        c.on = Pick(0, 1) == 1;
        c.a = QRect(Pick(0, 30), Pick(0, 25), Pick(1, 30), Pick(1, 25));
        c.b = QRect(Pick(0, 30), Pick(0, 25), Pick(1, 30), Pick(1, 25));
        return c;
    }
};

TEST(DcPixelRules, AxisLinesLightThePainterPixels)
{
    Sweep sw;
    for (int i = 0; i < 400; ++i) {
        const bool across = sw.Pick(0, 1) == 1;
        const int from = sw.Pick(-8, 55), to = sw.Pick(-8, 55), at = sw.Pick(-3, 50);
        const QPoint a = across ? QPoint(from, at) : QPoint(at, from);
        const QPoint b = across ? QPoint(to, at) : QPoint(at, to);
        const Clip clip = sw.NextClip();

        CImageDC dc(kW, kH);
        Paint(*dc.GetImage());
        const QImage start = dc.GetImage()->copy();
        CPen pen(PS_SOLID, sw.Pick(0, 1), RGB(kInk.red(), kInk.green(), kInk.blue()));
        dc.SelectObject(&pen);
        clip.Select(dc);
        dc.MoveTo(a.x(), a.y());
        dc.LineTo(b.x(), b.y());

        QPainterPath path(a);
        path.lineTo(b);
        ASSERT_EQ(*dc.GetImage(), Reference(start, path, true, clip))
            << "line " << a.x() << "," << a.y() << " to " << b.x() << "," << b.y() << " clip " << clip.on;
    }
}

TEST(DcPixelRules, UprightFillsLightThePainterPixels)
{
    Sweep sw;
    for (int i = 0; i < 400; ++i) {
        const int x0 = sw.Pick(-8, 55), y0 = sw.Pick(-8, 48), x1 = sw.Pick(-8, 55), y1 = sw.Pick(-8, 48);
        POINT pts[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (sw.Pick(0, 1))
            std::reverse(pts, pts + 4);
        const bool winding = sw.Pick(0, 1) == 1;
        const Clip clip = sw.NextClip();

        CImageDC dc(kW, kH);
        Paint(*dc.GetImage());
        const QImage start = dc.GetImage()->copy();
        CBrush brush(RGB(kInk.red(), kInk.green(), kInk.blue()));
        dc.SelectStockObject(NULL_PEN);
        dc.SelectObject(&brush);
        dc.SetPolyFillMode(winding ? WINDING : ALTERNATE);
        clip.Select(dc);
        dc.Polygon(pts, 4);

        QPainterPath path;
        path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
        QPolygonF poly;
        for (const POINT& p : pts)
            poly << QPointF(p.x, p.y);
        path.addPolygon(poly);
        path.closeSubpath();
        ASSERT_EQ(*dc.GetImage(), Reference(start, path, false, clip))
            << "fill " << x0 << "," << y0 << " - " << x1 << "," << y1 << " clip " << clip.on;
    }
}

// A fill of a page at print resolution is written on several threads: the pixels the painter's
// rectangle fill gives, where the rectangle leaves the image and under a clip (one too small for
// the threads, and one of bands of different widths that is not), on 32-bit images with and
// without alpha.
TEST(DcPixelRules, LargeFillsOnSeveralThreadsLightThePainterPixels)
{
    constexpr int kBigW = 1900, kBigH = 1200;  // past the size filled on several threads
    struct Case {
        QImage::Format format;
        QRect rect;
        QRect clipA, clipB;  // no clip when null
    };
    const Case cases[] = {
        {QImage::Format_RGB32, QRect(0, 0, kBigW, kBigH), {}, {}},
        {QImage::Format_RGB32, QRect(-50, 31, kBigW + 100, kBigH), {}, {}},
        {QImage::Format_ARGB32, QRect(3, 5, kBigW - 7, kBigH - 9), {}, {}},
        {QImage::Format_RGB32, QRect(0, 0, kBigW, kBigH), QRect(100, 50, 1500, 700), QRect(900, 400, 900, 799)},
        {QImage::Format_RGB32, QRect(0, 0, kBigW, kBigH), QRect(0, 0, kBigW, 700), QRect(300, 600, kBigW - 300, 600)}};
    ScopedRestore<int> threads(&GdiSetEncoderThreads, 4, 0);
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(nCase++);
        QImage start(kBigW, kBigH, c.format);
        for (int y = 0; y < kBigH; ++y) {
            auto* row = reinterpret_cast<QRgb*>(start.scanLine(y));
            for (int x = 0; x < kBigW; ++x)
                row[x] = qRgba(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, 0xFF - (x & 0x3F));
        }
        Clip clip;
        clip.on = !c.clipA.isNull();
        clip.a = c.clipA;
        clip.b = c.clipB;
        CImageDC dc(start.copy());
        clip.Select(dc);
        CBrush brush(RGB(kInk.red(), kInk.green(), kInk.blue()));
        const RECT rc{c.rect.left(), c.rect.top(), c.rect.right() + 1, c.rect.bottom() + 1};
        dc.FillRect(&rc, &brush);

        QImage ref = start.copy();
        {
            QPainter p(&ref);
            if (clip.on)
                p.setClipRegion(clip.Region());
            p.fillRect(c.rect, kInk);
        }
        ASSERT_TRUE(*dc.GetImage() == ref);
    }
}

// A bitmap handed over with every pixel in one colour is not filled in that colour again until
// something is drawn on it or its pixels are reached; from then on a fill writes as always. The
// bitmap here is said to be white but holds a pattern, which shows whether a fill wrote; one
// handed over without a colour said is filled always.
TEST(DcPixelRules, AFillInTheColourEveryPixelHoldsWritesOnceAnythingElseWasDone)
{
    const COLORREF white = RGB(255, 255, 255), ink = RGB(kInk.red(), kInk.green(), kInk.blue());
    struct Case {
        const char* name;
        std::function<void(CImageDC&)> before;
        COLORREF fill;
        bool bWrites;
        bool bSaid = true;  // the bitmap said to be white
    };
    const Case cases[] = {
        {"nothing done before", [](CImageDC&) {}, white, false},
        {"a fill in another colour", [](CImageDC&) {}, ink, true},
        {"a line drawn", [](CImageDC& dc) { dc.MoveTo(1, 1); dc.LineTo(20, 9); }, white, true},
        {"the painter taken", [](CImageDC& dc) { dc.GetPainter(); }, white, true},
        {"the pixels reached through the DC", [](CImageDC& dc) { dc.GetImage(); }, white, true},
        {"the pixels reached through the bitmap", [](CImageDC& dc) { dc.GetBitmap().GetImage(); }, white, true},
        {"bits set", [](CImageDC& dc) {
             std::vector<quint32> bits(kW * kH, 0x00102030u);
             dc.GetBitmap().SetBitmapBits(DWORD(bits.size() * 4), bits.data());
         }, white, true},
        {"the drawn bounds counted", [](CImageDC& dc) { dc.SetBoundsRect(nullptr, DCB_ENABLE | DCB_RESET); }, white, true},
        {"no colour said", [](CImageDC&) {}, white, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage start(kW, kH, QImage::Format_RGB32);
        Paint(start);
        CImageDC dc(start.copy(), 96, c.bSaid ? white : CLR_INVALID);
        c.before(dc);
        CBrush brush(c.fill);
        const RECT all{0, 0, kW, kH};
        dc.FillRect(&all, &brush);
        QImage wanted = start;
        if (c.bWrites)
            wanted.fill(QColor(GetRValue(c.fill), GetGValue(c.fill), GetBValue(c.fill)));
        EXPECT_TRUE(*dc.GetImage() == wanted);
    }
    CImageDC counted(QImage(kW, kH, QImage::Format_RGB32), 96, white);
    counted.SetBoundsRect(nullptr, DCB_ENABLE | DCB_RESET);
    CBrush brush(white);
    const RECT part{3, 4, 10, 12};
    counted.FillRect(&part, &brush);
    RECT bounds{};
    EXPECT_EQ(counted.GetBoundsRect(&bounds, 0), UINT(DCB_SET));
}

// Scaled and flipped mappings give device corners the fill must take as they come.
TEST(DcPixelRules, FillsUnderAScaledMappingFollowTheDeviceCorners)
{
    struct Case {
        int wx, wy, vx, vy;
    };
    const Case cases[] = {{10, 10, 3, 3}, {7, 5, 20, -12}, {4, -9, -11, 6}};
    for (const Case& c : cases) {
        CImageDC dc(kW, kH);
        Paint(*dc.GetImage());
        const QImage start = dc.GetImage()->copy();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(c.wx, c.wy);
        dc.SetViewportExt(c.vx, c.vy);
        dc.SetViewportOrg(kW / 2, kH / 2);
        POINT pts[4] = {{-13, -9}, {17, -9}, {17, 11}, {-13, 11}};
        CBrush brush(RGB(kInk.red(), kInk.green(), kInk.blue()));
        dc.SelectStockObject(NULL_PEN);
        dc.SelectObject(&brush);
        dc.Polygon(pts, 4);
        dc.LPtoDP(pts, 4);

        QPainterPath path;
        QPolygonF poly;
        for (const POINT& p : pts)
            poly << QPointF(p.x, p.y);
        path.addPolygon(poly);
        path.closeSubpath();
        EXPECT_EQ(*dc.GetImage(), Reference(start, path, false, Clip{})) << c.wx << "/" << c.vx;
    }
}

// Solid fills and thin lines under a combining ROP2 still combine with the destination.
class PlainFiguresCombine : public ::testing::TestWithParam<int> {};

TEST_P(PlainFiguresCombine, DrawingTwiceRestoresTheImage)
{
    CImageDC dc(kW, kH);
    Paint(*dc.GetImage());
    const QImage before = dc.GetImage()->copy();
    CBrush brush(RGB(90, 200, 17));
    CPen pen(PS_SOLID, 0, RGB(33, 66, 240));
    const POINT pts[4] = {{4, 4}, {30, 4}, {30, 20}, {4, 20}};
    dc.SetROP2(GetParam());
    dc.SelectObject(&brush);
    for (int pass = 0; pass < 2; ++pass) {
        dc.SelectStockObject(NULL_PEN);
        dc.Polygon(pts, 4);
        dc.Rectangle(10, 12, 40, 36);
        dc.SelectObject(&pen);
        dc.MoveTo(2, 30);
        dc.LineTo(45, 30);
        dc.MoveTo(38, 2);
        dc.LineTo(38, 39);
    }
    EXPECT_EQ(*dc.GetImage(), before);
}

INSTANTIATE_TEST_SUITE_P(Rop2, PlainFiguresCombine, ::testing::Values(R2_XORPEN, R2_NOTXORPEN, R2_NOT));

}  // namespace
