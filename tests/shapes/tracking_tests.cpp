// The outlines a drag draws: the canvas draws every dragged shape into one tracking state (its
// own pen, no fill, an inverting raster mode) and erases them by drawing them again, so each
// shape must leave that state as it found it and draw the same pixels both times.
#include "dc.h"
#include "page/fofactory.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Release {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
using Ptr = std::unique_ptr<CFODrawShape, Release>;

// Pixels that differ from the page's white.
int Marked(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

}  // namespace

TEST(ShapeTracking, EveryKindLeavesTheTrackingStateAndErasesItselfWhenDrawnAgain)
{
    int nCount = 0;
    const FOShapeTypeInfo* pTable = FOGetShapeTypeTable(&nCount);
    ASSERT_GT(nCount, 0);
    int nDrawn = 0;
    for (int i = 0; i < nCount; ++i) {
        const int nType = pTable[i].nType;
        CFODrawShape* pNew = FONewShapeOfType(nType);
        if (!pNew)
            continue;
        pNew->AddRef();
        Ptr shape(pNew);
        shape->Create(CRect(60, 50, 260, 190), CString(u"Track"));
        shape->UpdateBounds();
        for (bool bAlias : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << nType << " (" << pTable[i].pszClassName << ")"
                                            << (bAlias ? ", ghost" : ", outline"));
            shape->ResetTrackPoints();
            if (bAlias)
                shape->TrackOffsetAlias(17, 11);
            else
                shape->TrackOffset(17, 11);
            CImageDC dc(400, 300);
            dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(255, 255, 255));
            const int nLevel = dc.SaveDC();
            dc.SelectStockObject(BLACK_PEN);
            dc.SelectStockObject(NULL_BRUSH);
            dc.SetROP2(R2_NOTXORPEN);
            dc.SetBkMode(TRANSPARENT);
            for (int nPass = 1; nPass <= 2; ++nPass) {
                SCOPED_TRACE(nPass);
                if (bAlias)
                    shape->DrawTrackerAlias(&dc);
                else
                    shape->DrawTracker(&dc);
                EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);
                // One level above the caller's: the shape saved and restored its own.
                const int nNow = dc.SaveDC();
                EXPECT_EQ(nNow, nLevel + 1);
                dc.RestoreDC(nNow);
                if (nPass == 1) {
                    dc.Flush();
                    nDrawn += Marked(*dc.GetImage()) > 0;
                }
            }
            dc.RestoreDC(nLevel);
            dc.Flush();
            EXPECT_EQ(Marked(*dc.GetImage()), 0);
        }
    }
    // Most kinds draw an outline at all; a table of blank kinds would prove nothing.
    EXPECT_GT(nDrawn, nCount);
}

// A scrolled or moved view: the outline of a selected shape and its frame sit where the view's
// origin puts the shape, the same pixels as in an unscrolled view moved by the scroll.
TEST(ShapeTracking, EveryKindDrawsItsOutlineAndFrameWhereTheScrolledViewShowsIt)
{
    int nCount = 0;
    const FOShapeTypeInfo* pTable = FOGetShapeTypeTable(&nCount);
    ASSERT_GT(nCount, 0);
    const CPoint shift(30, 20);
    int nDrawn = 0;
    for (int i = 0; i < nCount; ++i) {
        const int nType = pTable[i].nType;
        CFODrawShape* pNew = FONewShapeOfType(nType);
        if (!pNew)
            continue;
        pNew->AddRef();
        Ptr shape(pNew);
        shape->Create(CRect(60, 50, 260, 190), CString(u"Track"));
        shape->UpdateBounds();
        for (bool bFrame : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << nType << " (" << pTable[i].pszClassName << ")"
                                            << (bFrame ? ", frame" : ", outline"));
            const auto draw = [&](CImageDC& dc, CPoint org) {
                dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(255, 255, 255));
                dc.SetWindowOrg(org.x, org.y);
                dc.SelectStockObject(BLACK_PEN);
                dc.SelectStockObject(NULL_BRUSH);
                if (bFrame)
                    shape->DrawTrackFrame(&dc);
                else
                    shape->DrawTrackOutline(&dc);
                dc.Flush();
            };
            CImageDC still(400, 300), scrolled(400, 300);
            draw(still, CPoint(0, 0));
            draw(scrolled, CPoint(-shift.x, -shift.y));
            const QImage& a = *still.GetImage();
            const QImage& b = *scrolled.GetImage();
            int nDiffer = 0;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x) {
                    const int sx = x - shift.x, sy = y - shift.y;
                    const QRgb want = a.rect().contains(sx, sy) ? a.pixel(sx, sy) : qRgb(255, 255, 255);
                    nDiffer += (b.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
                }
            EXPECT_EQ(nDiffer, 0);
            nDrawn += Marked(a) > 0;
        }
    }
    EXPECT_GT(nDrawn, nCount);
}
