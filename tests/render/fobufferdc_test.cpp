// The paint buffer over a zoomed and scrolled target: what is drawn through it lands where
// direct drawing puts it, and only when the buffer goes.
#include "dc.h"
#include "dc/fobufferdc.h"
#include "exception.h"
#include "gdiobj.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Window origin (100, 50), two device pixels per logical unit.
void BufferZoomed(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(100, 50);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
}

void BufferScene(CDC& dc)
{
    dc.FillSolidRect(110, 60, 40, 30, RGB(0, 0, 255));
    dc.SetPixelV(130, 70, RGB(255, 0, 0));
    dc.FillSolidRect(140, 80, 3, 2, RGB(0, 128, 0));
}

}  // namespace

TEST(FOBufferDC, DrawsWhereTheTargetWouldAtItsDestruction)
{
    CImageDC direct(200, 120);
    BufferZoomed(direct);
    BufferScene(direct);

    CImageDC buffered(200, 120);
    BufferZoomed(buffered);
    {
        FOBufferDC buffer(&buffered, 105, 55, 165, 105);
        EXPECT_EQ(buffer.GetWindowOrg(), CPoint(100, 50));
        EXPECT_EQ(buffer.GetMapMode(), MM_ANISOTROPIC);
        buffer.FillSolidRect(105, 55, 60, 50, RGB(255, 255, 255));
        BufferScene(buffer);
        buffered.Flush();
        // Nothing reaches the target before the buffer goes.
        EXPECT_EQ(buffered.GetImage()->pixel(60, 40) & 0xFFFFFF, 0xFFFFFFu);
    }
    direct.Flush();
    buffered.Flush();
    // The dot at logical (130, 70) is device pixel (60, 40) on both.
    EXPECT_EQ(QColor(direct.GetImage()->pixel(60, 40)), QColor(255, 0, 0));
    EXPECT_EQ(buffered.GetImage()->convertToFormat(QImage::Format_RGB32),
              direct.GetImage()->convertToFormat(QImage::Format_RGB32));
    // The target keeps its own mapping.
    EXPECT_EQ(buffered.GetWindowOrg(), CPoint(100, 50));
    EXPECT_EQ(buffered.GetViewportExt(), CSize(2, 2));
}

TEST(FOBufferDC, ANullTargetThrowsAResourceException)
{
    EXPECT_THROW(FOBufferDC(nullptr, 0, 0, 10, 10), CResourceException);
}

// Scrolled by the viewport origin, y pointing up, x mirrored and isotropic: the buffered
// picture is the direct one, pixel for pixel.
TEST(FOBufferDC, EveryMappingGetsBackTheAreaDrawnInItsOwnUnits)
{
    struct Mapping {
        int nMode;
        CPoint ptViewportOrg, ptWindowOrg;
        CSize szViewportExt, szWindowExt;
    };
    const Mapping cases[] = {
        {MM_TEXT, {60, 10}, {0, 0}, {1, 1}, {1, 1}},
        {MM_ANISOTROPIC, {150, 5}, {-50, 0}, {3, 2}, {1, 1}},
        {MM_ANISOTROPIC, {0, 190}, {-50, 0}, {2, -2}, {1, 1}},
        {MM_ANISOTROPIC, {200, 0}, {0, 0}, {-2, 2}, {1, 1}},
        {MM_ISOTROPIC, {100, 20}, {-50, 0}, {300, 300}, {100, 100}},
    };
    for (const Mapping& m : cases) {
        auto map = [&m](CDC& dc) {
            dc.SetMapMode(m.nMode);
            dc.SetWindowExt(m.szWindowExt);
            dc.SetViewportExt(m.szViewportExt);
            dc.SetViewportOrg(m.ptViewportOrg);
            dc.SetWindowOrg(m.ptWindowOrg);
        };
        auto scene = [](CDC& dc) {
            dc.FillSolidRect(-40, 10, 30, 20, RGB(0, 0, 255));
            dc.SetPixelV(-25, 20, RGB(255, 0, 0));
            dc.FillSolidRect(-20, 35, 7, 3, RGB(0, 128, 0));
        };
        CImageDC direct(300, 200), buffered(300, 200);
        for (CImageDC* dc : {&direct, &buffered}) {
            dc->FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
            map(*dc);
        }
        scene(direct);
        {
            FOBufferDC buffer(&buffered, -45, 5, 0, 45);
            buffer.FillSolidRect(-45, 5, 45, 40, RGB(255, 255, 255));
            scene(buffer);
        }
        direct.Flush();
        buffered.Flush();
        const QImage picture = direct.GetImage()->convertToFormat(QImage::Format_RGB32);
        int nRed = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                nRed += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        ASSERT_GT(nRed, 0) << "the scene lies on the target";
        EXPECT_EQ(buffered.GetImage()->convertToFormat(QImage::Format_RGB32), picture)
            << m.nMode << " " << m.szViewportExt.cx << "," << m.szViewportExt.cy;
        EXPECT_EQ(buffered.GetViewportOrg(), m.ptViewportOrg);
    }
}
