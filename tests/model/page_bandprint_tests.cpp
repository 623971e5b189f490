// The background band on paper: a hatched page fill through a bitmap with its outline drawn,
// and the form font selected while stored setting 2 is on.
#include "dc.h"
#include "page/fobandshape.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"

#include <gtest/gtest.h>

namespace {

// The subclass exists to write an inherited member that the font test switches on and off.
class SettingPage : public CFODataModel {
public:
    void SetStoredSetting2(int n) { m_nStoredSetting2 = n; }
};

int CountCalls(const CRecordingDC& dc, const char16_t* pszPrefix)
{
    int n = 0;
    // Find returns 0 only for a match at the very start, so a name that appears later in a call's
    // text is not counted.
    for (const CString& s : dc.GetCalls())
        if (s.Find(pszPrefix) == 0)
            ++n;
    return n;
}

TEST(BandPrintTest, PrintedHatchGoesThroughABitmapInsideTheOutline)
{
    SettingPage page;
    const double w = 200, h = 150;
    page.SetPageExtents(&w, &h);
    page.GetFormProperties()->SetBrushType(5);
    for (const BOOL bPrinting : {FALSE, TRUE}) {
        SCOPED_TRACE(bPrinting);
        // A fresh DC for each pass keeps the screen's calls out of the printer's counts.
        CRecordingDC dc(200, 150);
        dc.m_bPrinting = bPrinting;
        page.GetMasterShape()->DrawBackground(&dc, CRect(0, 0, 200, 150));
        // The two passes exclude each other: printing sets a clip path and draws the outline as a
        // four-point polygon, while the screen pass fills the rectangle directly.
        EXPECT_EQ(CountCalls(dc, u"SelectClipPath"), bPrinting ? 1 : 0);
        EXPECT_EQ(CountCalls(dc, u"Polygon(4)"), bPrinting ? 1 : 0);
        EXPECT_EQ(CountCalls(dc, u"FillRect(0,0,200,150)"), bPrinting ? 0 : 1);
    }
}

// A page without a brush is white once, as a sheet on the layout page too; a coloured brush
// paints over the sheet.
TEST(BandPrintTest, APlainPageIsFilledWhiteOnce)
{
    struct Case {
        int nLayoutMode, nBrushType, nFills;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLayoutMode * 10 + c.nBrushType);
        SettingPage page;
        const double w = 200, h = 150;
        page.SetPageExtents(&w, &h);
        page.SetPageLayoutMode(c.nLayoutMode);
        page.GetFormProperties()->SetBrushType(c.nBrushType);
        page.GetFormProperties()->SetBackColor(RGB(200, 220, 240));
        CRecordingDC dc(200, 150);
        page.GetMasterShape()->DrawBackground(&dc, CRect(0, 0, 200, 150));
        EXPECT_EQ(CountCalls(dc, u"FillRect(0,0,200,150)"), c.nFills);
        // The back colour is set in all three cases, so a white pixel for brush type 0 shows that
        // it is not used there. The pixel reveals just the last fill, which is why the fills are
        // counted too.
        EXPECT_EQ(dc.GetPixel(100, 75), c.nBrushType == 0 ? RGB(255, 255, 255) : RGB(200, 220, 240));
    }
}

TEST(BandPrintTest, FormFontFollowsStoredSettingTwo)
{
    for (const int nSetting : {1, 0}) {
        SCOPED_TRACE(nSetting);
        SettingPage page;
        page.SetStoredSetting2(nSetting);
        CRecordingDC dc(100, 100);
        page.GetMasterShape()->PrepareDC(&dc);
        // The setting's value doubles as the expected count: one font selection for 1, none for 0.
        EXPECT_EQ(CountCalls(dc, u"SelectObject(font)"), nSetting);
        page.GetMasterShape()->RestoreDC(&dc);
    }
}

}  // namespace

namespace {

TEST(BandPrintTest, TitleBarIconStandsAtItsPlace)
{
    for (const BOOL bIcon : {TRUE, FALSE}) {
        SCOPED_TRACE(bIcon);
        CFODataModel page;
        page.SetLayoutOptionA(TRUE);
        const double w = 200, h = 150;
        page.SetPageExtents(&w, &h);
        CFOFormProperties* pForm = page.GetFormProperties();
        pForm->m_bTitleBar = TRUE;
        pForm->m_bIcon = bIcon;
        // An empty caption keeps text off the pixel at (30, 10), which has to show the bare bar to
        // the right of the icon.
        pForm->m_strCaption.Empty();
        CImageDC dc(200, 150);
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 200, 150));
        // The bar runs from (1, 1) to (199, 19); the icon covers (3, 3) to (19, 19).
        const COLORREF crCaption = RGB(0xBF, 0xCD, 0xDB);
        EXPECT_EQ(dc.GetPixel(30, 10), crCaption);
        // With the icon off, the same three points must show the caption colour, so an icon drawn
        // regardless of the flag fails as well.
        for (const CPoint pt : {CPoint(3, 3), CPoint(9, 9), CPoint(15, 16)})
            EXPECT_EQ(dc.GetPixel(pt.x, pt.y) != crCaption, bIcon != FALSE) << pt.x << "," << pt.y;
    }
}

}  // namespace
