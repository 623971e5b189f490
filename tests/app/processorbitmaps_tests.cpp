// The processor's drawn bitmaps: each id loads with its size, is drawn, and keeps white (the
// transparent colour) around its picture; the drag image also reads as an icon resource.
#include "processorbitmaps.h"

#include "bitmap/foimageicon.h"
#include "gdiobj.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(ProcessorBitmaps, EachIdLoadsDrawnOnWhite)
{
    ui::EnsureApplication();
    RegisterProcessorBitmaps();
    const struct {
        UINT nId;
        int cx, cy;
    } cases[] = {
        {3431, 9 * 32, 24}, {3564, 32, 32}, {143, 16, 16}, {145, 16, 16}, {146, 16, 16}, {151, 14, 12},
        {152, 14, 12},      {153, 16, 16},  {154, 16, 16}, {155, 16, 16}, {156, 16, 16}, {158, 16, 16},
        {159, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nId);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(c.nId));
        const QImage* pImage = bitmap.GetImage();
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->size(), QSize(c.cx, c.cy));
        // Every image of a strip is drawn and has white around it.
        for (int x0 = 0; x0 < pImage->width(); x0 += c.cx == 9 * 32 ? 32 : c.cx) {
            const int cx = c.cx == 9 * 32 ? 32 : c.cx;
            int nInk = 0;
            for (int y = 0; y < c.cy; ++y)
                for (int x = x0; x < x0 + cx; ++x)
                    nInk += (pImage->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_GT(nInk, cx * c.cy / 8) << "image at " << x0;
            EXPECT_LT(nInk, cx * c.cy) << "image at " << x0;
            for (int y = 0; y < c.cy; ++y)
                EXPECT_EQ(pImage->pixel(x0, y) & 0xFFFFFF, 0xFFFFFFu) << "left edge at " << x0;
        }
    }
    // The toolbox item reads its image as an icon: the drag image is one too.
    CFOImageIcon icon;
    ASSERT_TRUE(icon.LoadIconResource(3564, RGB(255, 255, 255)));
    EXPECT_EQ(icon.GetWidth(), 32u);
    EXPECT_EQ(icon.GetHeight(), 32u);
}

}  // namespace
