// The off-screen buffer: its size, what invalidation renders into it and what painting copies.
#include "canvas_view_support.h"

#include "gdiobj.h"
#include "page/extabmodel.h"
#include "page/fobandshape.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A core without window that counts its drawing passes.
class SpyCore : public BareCore {
public:
    int DrawPage(CDC* pDC) override
    {
        ++pagePasses;
        return BareCore::DrawPage(pDC);
    }
    int DrawArea(CDC* pDC, const CRect& rc) override
    {
        ++areaPasses;
        areas.push_back(rc);
        return BareCore::DrawArea(pDC, rc);
    }
    int pagePasses = 0;
    int areaPasses = 0;
    std::vector<CRect> areas;
};

class CanvasBuffer : public ::testing::Test {
protected:
    void SetUp() override { LayOut(core, page.get(), 400, 300); }

    // Paints the whole buffer in one colour.
    void FillBuffer(COLORREF cr)
    {
        ASSERT_NE(core.GetOffscreenDC(), nullptr);
        const CSize size = core.GetOffscreenBitmap()->GetBitmapDimension();
        CDC* pDC = core.GetOffscreenDC();
        const int nSaved = pDC->SaveDC();
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
        pDC->FillSolidRect(0, 0, size.cx, size.cy, cr);
        pDC->RestoreDC(nSaved);
    }

    std::unique_ptr<CFODataModel> page = MakePage(1000, 800);
    SpyCore core;
};

TEST_F(CanvasBuffer, SpareOfEightyPixelsAbsorbsSmallGrowth)
{
    ASSERT_NE(core.GetOffscreenBitmap(), nullptr);
    EXPECT_EQ(core.GetOffscreenBitmap()->GetBitmapDimension(), CSize(480, 380));
    const struct {
        int cx, cy;
        CSize dimension;
    } cases[] = {
        {470, 370, {480, 380}},  // within the spare: kept
        {480, 380, {480, 380}},
        {300, 200, {480, 380}},  // smaller: kept
        {490, 300, {570, 380}},  // wider than the spare: rebuilt
        {490, 470, {570, 550}},
    };
    for (const auto& c : cases) {
        core.OnCanvasSize(c.cx, c.cy);
        ASSERT_NE(core.GetOffscreenBitmap(), nullptr);
        EXPECT_EQ(core.GetOffscreenBitmap()->GetBitmapDimension(), c.dimension) << c.cx << " x " << c.cy;
    }
}

TEST_F(CanvasBuffer, InvalidationRendersOnlyWithinThePagesUpdateRectangle)
{
    page->SetUpdateRect(CRect(0, 0, 100, 100));
    // Device (300, 200) is logical (240, 140): outside.
    core.InvalidateLogRect(CRect(300, 200, 350, 250), FALSE, FALSE);
    EXPECT_EQ(core.areaPasses, 0);
    EXPECT_TRUE(core.m_rcPending.IsRectEmpty());

    core.InvalidateLogRect(CRect(60, 60, 100, 100), FALSE, FALSE);
    ASSERT_EQ(core.areaPasses, 1);
    // Grown by one on the right and bottom, then clipped to the update rectangle.
    EXPECT_EQ(core.areas[0], CRect(0, 0, 41, 41));
    EXPECT_TRUE(core.m_rcPending.IsRectEmpty());

    core.SetUpdateLock(TRUE);
    core.InvalidateLogRect(CRect(60, 60, 100, 100), FALSE, FALSE);
    EXPECT_EQ(core.RenderOffscreenAll(), TRUE);
    EXPECT_EQ(core.areaPasses, 1);
    EXPECT_EQ(core.pagePasses, 0);
}

TEST_F(CanvasBuffer, ShapeRectangleIsGrownForItsHandles)
{
    page->SetUpdateRect(CRect(-100, -100, 2000, 2000));
    core.m_bSelectionChanged = FALSE;
    // Logical (0, 0, 10, 10) is device (60, 60, 70, 70); grown by 3 / 2 + 4 on each side, then
    // by 2 sideways and 20 up and down.
    core.InvalidateShapeRect(CRect(0, 0, 10, 10));
    ASSERT_EQ(core.areaPasses, 1);
    EXPECT_EQ(core.areas[0], CRect(-7, -25, 18, 36));
    core.InvalidateShapeRect(CRect());
    EXPECT_EQ(core.areaPasses, 1);

    // After a selection change the next invalidation also covers handles drawn to the right
    // (two thirds of the page's handle size), once.
    core.m_bSelectionChanged = TRUE;
    core.InvalidateShapeRect(CRect(0, 0, 10, 10));
    core.InvalidateShapeRect(CRect(0, 0, 10, 10));
    ASSERT_EQ(core.areaPasses, 3);
    EXPECT_EQ(core.areas[1], CRect(-7, -25, 18 + 2 * page->GetHandleSize() / 3, 36));
    EXPECT_EQ(core.areas[2], CRect(-7, -25, 18, 36));
}

TEST_F(CanvasBuffer, RenderedAreaShowsThePageOnItsBackground)
{
    page->SetUpdateRect(CRect(-100, -100, 2000, 2000));
    core.InvalidateLogRect(CRect(0, 0, 400, 300), FALSE, FALSE);
    const QImage image = BufferImage(core, CRect(0, 0, 400, 300));
    ASSERT_FALSE(image.isNull());
    // Half the page margin of background, then the white page.
    EXPECT_EQ(image.pixel(30, 30) & 0xFFFFFF, 0xCDD1D6u);
    EXPECT_EQ(image.pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(CanvasBuffer, PaintCopiesTheBufferWithoutADrawingPass)
{
    FillBuffer(RGB(255, 0, 0));
    CImageDC screen(400, 300);
    core.OnDraw(&screen);
    EXPECT_EQ(core.pagePasses, 0);
    EXPECT_EQ(core.areaPasses, 0);
    screen.Flush();
    EXPECT_EQ(screen.GetImage()->pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(screen.GetImage()->pixel(399, 299) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(CanvasBuffer, PrinterNeverCopiesFromTheBuffer)
{
    FillBuffer(RGB(255, 0, 0));
    CImageDC printer(400, 300);
    printer.m_bPrinting = TRUE;
    core.OnDraw(&printer);
    EXPECT_EQ(core.pagePasses, 1);
    printer.Flush();
    EXPECT_EQ(printer.GetImage()->pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CanvasBufferless, WindowWithoutClientAreaPaintsDirectly)
{
    auto page = MakePage(1000, 800);
    SpyCore core;
    core.AttachModel(page.get());
    core.OnCanvasSize(0, 0);
    EXPECT_FALSE(core.CreateOffscreenBuffer());
    EXPECT_EQ(core.GetOffscreenDC(), nullptr);
    CImageDC screen(10, 10);
    core.OnDraw(&screen);
    EXPECT_EQ(core.pagePasses, 1);

    // The next resize with a client area makes the buffer.
    core.OnCanvasSize(200, 100);
    EXPECT_NE(core.GetOffscreenDC(), nullptr);

    // With double buffering off there is none to make.
    SpyCore direct;
    direct.m_bDoubleBuffer = FALSE;
    LayOut(direct, page.get(), 200, 100);
    EXPECT_EQ(direct.GetOffscreenDC(), nullptr);
    EXPECT_EQ(direct.RenderOffscreenAll(), 0);
}

}  // namespace

namespace {

// Black pixels of the buffer's rows.
int InkInRows(const QImage& image, int y0, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    return n;
}

// A black box made in the band's editing, as the designer makes it.
void AddBlackBox(CExtTabModel& page, BOOL bHeader, const CRect& rc)
{
    const int nNotify = 1;
    bHeader ? page.BeginEditHeader() : page.BeginEditFooter();
    CFODrawShape* p = page.AddNewShape(2, rc);
    ASSERT_NE(p, nullptr);
    p->SetCaption(CString());
    p->SetBrushType(1);
    p->SetBkColor(RGB(0, 0, 0));
    p->SetPropBool(P_ID_NULL_PEN, TRUE);
    bHeader ? page.EndEditHeader(&nNotify) : page.EndEditFooter(&nNotify);
}

}  // namespace

// In page layout mode the canvas shows the template page's header and footer bands that the
// page switches on, as paper prints them.
TEST(CanvasBands, HeaderAndFooterBandsShowInPageLayout)
{
    const struct {
        int bHeader;
        int bFooter;
        bool bHeaderInk;
        bool bFooterInk;
    } cases[] = {{1, 1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bHeader) + std::to_string(c.bFooter));
        CExtTabModel page;
        page.SetCanvasSize(CRect(0, 0, 400, 300));
        page.SetPageLayoutMode(1);
        page.SetPagesAcrossAndUpdate(1, 1);
        AddBlackBox(page, TRUE, CRect(50, 10, 150, 30));
        AddBlackBox(page, FALSE, CRect(50, 10, 150, 30));
        page.GetPageProperty().m_bHeaderBand = c.bHeader;
        page.GetPageProperty().m_bFooterBand = c.bFooter;
        BareCore core;
        core.client = CRect(0, 0, 900, 1300);
        LayOut(core, &page, 900, 1300);
        page.SetUpdateRect(CRect(-1000, -1000, 3000, 3000));
        core.InvalidateLogRect(CRect(-500, -500, 1500, 1800), FALSE, FALSE);
        const QImage image = BufferImage(core, CRect(0, 0, 900, 1300));
        ASSERT_FALSE(image.isNull());
        CRect rcPage = page.GetExtentRect();
        core.LPtoDPRect(&rcPage);
        // The header above the page, the footer below it.
        EXPECT_EQ(InkInRows(image, 0, rcPage.top - 2) > 0, c.bHeaderInk);
        EXPECT_EQ(InkInRows(image, rcPage.bottom + 2, image.height()) > 0, c.bFooterInk);
    }
}
