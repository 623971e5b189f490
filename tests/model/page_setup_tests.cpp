// Page setup: unit conversions of the page-setup record, the printable page from the printer
// and the margins, pages across and down, the application's printer, a printer that is gone,
// and the form layout switch.
#include "geometry/founits.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foprintsetup.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A device mode of the paper and orientation.
FOPrinterBlock* MakeDevMode(const CString& strDevice, short nPaper, short nOrientation)
{
    FOPrinterBlock* p = FODevMode::Create(strDevice);
    FODevMode dm(p);
    dm.SetPaperSize(nPaper);
    dm.SetOrientation(nOrientation);
    return p;
}

// The page's printer: the named device with the paper, its size in the record.
void GivePrinter(CFODataModel& page, const CString& strDevice, short nPaper = 9, short nOrientation = 1)
{
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
    record.hDevNames = FODevNames::Create(u"CUPS", strDevice, u"ipp://" + strDevice);
    record.hDevMode = MakeDevMode(strDevice, nPaper, nOrientation);
    DWORD nUnit = 0;
    POINT size{0, 0};
    ASSERT_TRUE(FOPaperSizeFromDevMode(record.hDevMode, nUnit, size));
    record.ptPaperSize = size;
    record.Flags = nUnit | FO_PSD_MARGINS | FO_PSD_MINMARGINS;
    page.SetPrintSettings(record);
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
}

// A printer subsystem that knows one printer, with an unprintable border of 60 device pixels
// at 600 dpi on every side, and that printer as its default.
class OnePrinter : public FOAppPrinter {
public:
    explicit OnePrinter(const CString& strDevice) : m_strDevice(strDevice)
    {
        SelectPrinter(FODevNames::Create(u"CUPS", strDevice, u"ipp://one"), MakeDevMode(strDevice, 1, 1));
    }
    BOOL GetPrinterCaps(const FOPrinterBlock* pDevNames, const FOPrinterBlock*, FOPrinterCaps& caps) override
    {
        if (FODevNames(pDevNames).GetName(1) != m_strDevice)
            return FALSE;
        caps.nLogPixelsX = caps.nLogPixelsY = 600;
        caps.nPhysicalWidth = 5100;
        caps.nPhysicalHeight = 6600;
        caps.nPhysicalOffsetX = caps.nPhysicalOffsetY = 60;
        caps.nHorzRes = 5100 - 120;
        caps.nVertRes = 6600 - 120;
        return TRUE;
    }

private:
    CString m_strDevice;
};

class RecordingPage : public CFODataModel {
public:
    void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties*) override { changed.push_back(*pnPropId); }
    std::vector<int> changed;
};

class PageSetupTest : public ::testing::Test {
protected:
    // Every row reads 96 by 96 pixels per inch, and the source found is put back.
    const ScopedRestore<FOScreenResolutionSource> m_resolution{FOSetScreenResolutionSource, [](int& x, int& y) {
        x = 96;
        y = 96;
    }};
    // Whatever a test installs is taken out again.
    void TearDown() override { FOSetAppPrinter(nullptr); }
};

TEST_F(PageSetupTest, ValuesOfAMappingModeIntoThePage)
{
    struct Case {
        int nPageMode, nMode;
        LONG x, y;
        BOOL bResult;
        LONG xOut, yOut;
    };
    const Case cases[] = {
        {8, 3, 2540, 5080, TRUE, 96, 192},  // hundredths of a millimetre
        {8, 5, 1000, -500, TRUE, 96, -48},  // thousandths of an inch, halves away from zero
        {8, 4, 100, 150, TRUE, 96, 144},    {8, 2, 254, 127, TRUE, 96, 48},
        {8, 6, 1440, 721, TRUE, 96, 48},    {8, 1, 96, 10, TRUE, 96, 10},
        {8, 7, 2540, 5, FALSE, 2540, 5},    {8, 8, 2540, 5, FALSE, 2540, 5},
        {3, 5, 1000, 10, TRUE, 2540, 25},   {3, 3, 1000, 10, FALSE, 1000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nPageMode << " from " << c.nMode);
        CFODataModel page;
        page.SetMapMode(c.nPageMode);
        LONG x = c.x, y = c.y;
        EXPECT_EQ(page.ConvertPageSetupValue(c.nMode, x, y), c.bResult);
        EXPECT_EQ(x, c.xOut);
        EXPECT_EQ(y, c.yOut);
    }
}

TEST_F(PageSetupTest, MeasuresChangeUnitsToTheNearest)
{
    EXPECT_EQ(ConvertPageSetupMeasure(8500, FO_PSD_INTHOUSANDTHSOFINCHES, FO_PSD_INHUNDREDTHSOFMILLIMETERS), 21590);
    EXPECT_EQ(ConvertPageSetupMeasure(21000, FO_PSD_INHUNDREDTHSOFMILLIMETERS, FO_PSD_INTHOUSANDTHSOFINCHES), 8268);
    EXPECT_EQ(ConvertPageSetupMeasure(-21000, FO_PSD_INHUNDREDTHSOFMILLIMETERS, FO_PSD_INTHOUSANDTHSOFINCHES), -8268);
    EXPECT_EQ(ConvertPageSetupMeasure(8500, FO_PSD_INTHOUSANDTHSOFINCHES, FO_PSD_INTHOUSANDTHSOFINCHES), 8500);

    CFODataModel page;
    GivePrinter(page, u"Office");
    ASSERT_EQ(page.GetPageSetupUnits(), FO_PSD_INHUNDREDTHSOFMILLIMETERS);
    EXPECT_EQ(page.SetPageSetupUnits(FO_PSD_INTHOUSANDTHSOFINCHES), FO_PSD_INHUNDREDTHSOFMILLIMETERS);
    const FOPageSetupRecord& r = page.GetPageSetup();
    EXPECT_EQ(page.GetPageSetupUnits(), FO_PSD_INTHOUSANDTHSOFINCHES);
    EXPECT_EQ(r.Flags & (FO_PSD_MARGINS | FO_PSD_MINMARGINS), FO_PSD_MARGINS | FO_PSD_MINMARGINS);
    EXPECT_EQ(r.ptPaperSize.x, 8268);
    EXPECT_EQ(r.ptPaperSize.y, 11693);
    EXPECT_EQ(r.rtMargin.left, 197);  // 5 mm
}

TEST_F(PageSetupTest, PrintablePageFromThePrinterAndTheMargins)
{
    // The built-in printer: the device mode's paper, all of it printable, at 600 dpi.
    CFODataModel page;
    GivePrinter(page, u"Office");
    CRect rc;
    page.CalcPrintPageSize(rc);
    EXPECT_EQ(rc, CRect(0, 0, 756, 1085));  // A4 less 5 mm on every side at 96 dpi
    EXPECT_EQ(page.GetPaperTwips(), CSize(11906, 16838));
    EXPECT_EQ(CRect(page.GetPrintOffsets()), CRect(19, 19, 19, 19));
    page.UpdatePageFromPrinter();
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 757, 1086));

    ASSERT_TRUE(page.SetOrientation(FO_DMORIENT_LANDSCAPE));
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 1086, 757));

    page.GetFormProperties()->m_fPrintXScale = 0.5f;
    page.UpdatePageFromPrinter();
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 543, 757));
    // A negative scale read from a file leaves a sheet of one unit, and the canvas spans it.
    page.GetFormProperties()->m_fPrintXScale = -0.5f;
    page.GetFormProperties()->m_fPrintYScale = -2.0f;
    page.SetPagesAcrossAndUpdate(2, 3);
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 1, 1));
    EXPECT_EQ(page.GetCanvasRect(), CRect(0, 0, 2, 3));
    EXPECT_EQ(page.CalcPagesAcross(), 2);
    EXPECT_EQ(page.CalcPagesDown(), 3);

    // A printer with an unprintable border of a sixth of an inch.
    OnePrinter printer(u"Laser");
    FOSetAppPrinter(&printer);
    CFODataModel letter;
    GivePrinter(letter, u"Laser", 1);
    letter.CalcPrintPageSize(rc);
    EXPECT_EQ(rc, CRect(0, 0, 701, 941));  // 7.3 x 9.8 inches
    EXPECT_EQ(letter.GetPaperTwips(), CSize(12240, 15840));
    EXPECT_EQ(letter.CalcPrinterPageRect(rc, TRUE), CRect(58, 58, 58, 58));
    EXPECT_EQ(letter.CalcPrinterPageRect(rc, FALSE), CRect(10, 10, 10, 10));
    EXPECT_EQ(letter.CalcPrinterPaperRect(rc), CRect(600, 600, 600, 600));
}

TEST_F(PageSetupTest, WithoutAPrinterThePageFallsBackAndKeepsItsSettings)
{
    CFODataModel page;
    ASSERT_EQ(page.GetPageSetup().hDevNames, nullptr);
    CRect rc;
    page.CalcPrintPageSize(rc);
    EXPECT_EQ(rc, CRect(0, 0, 767, 1059));
    EXPECT_EQ(page.GetPaperTwips(), CSize(12240, 15840));
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 768, 1060));

    page.SetPrintMargins(RECT{200, 250, 300, 350});
    EXPECT_EQ(CRect(page.GetPageSetup().rtMargin), CRect(200, 250, 300, 350));

    // A stored printer this system cannot reach stays with the page.
    OnePrinter printer(u"Laser");
    FOSetAppPrinter(&printer);
    CFODataModel stored;
    GivePrinter(stored, u"Elsewhere");
    stored.UpdatePageFromPrinter();
    EXPECT_EQ(stored.GetPrinterName(), CString(u"Elsewhere"));
    EXPECT_EQ(stored.GetPageRect(), CRect(0, 0, 768, 1060));
}

TEST_F(PageSetupTest, ExtremeStoredMeasuresStayInRange)
{
    CFODataModel page;
    GivePrinter(page, u"Office");
    page.SetPrintMargins(RECT{2147483000, 2147483000, 2147483000, 2147483000});
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 768, 1060));
    page.SetPrintMargins(RECT{-2147483000, -2147483000, -2147483000, -2147483000});
    EXPECT_GT(page.GetPageRect().Width(), 0);
    page.SetCanvasOrigin(100, 100);
    page.SetPagesAcrossAndUpdate(2147483647, 2147483647);
    EXPECT_EQ(page.GetCanvasRect().right, 2147483647);
    EXPECT_EQ(page.GetCanvasRect().bottom, 2147483647);
}

TEST_F(PageSetupTest, PagesAcrossAndDown)
{
    CFODataModel page;
    GivePrinter(page, u"Office");
    page.SetPagesAcrossAndUpdate(2, 3);
    EXPECT_EQ(page.GetPageLayoutMode(), 1);
    EXPECT_EQ(page.GetCanvasRect(), CRect(0, 0, 757 * 2, 1086 * 3));
    double dWidth = 0, dHeight = 0;
    page.GetPageExtents(&dWidth, &dHeight);
    EXPECT_DOUBLE_EQ(dWidth, 757.0 * 2);

    // In page layout the canvas follows the paper; in form layout it stays.
    ASSERT_TRUE(page.SetOrientation(FO_DMORIENT_LANDSCAPE));
    EXPECT_EQ(page.GetCanvasRect(), CRect(0, 0, 1086 * 2, 757 * 3));
    page.SetLayoutOptionA(TRUE);
    ASSERT_TRUE(page.SetOrientation(FO_DMORIENT_PORTRAIT));
    EXPECT_EQ(page.GetCanvasRect(), CRect(0, 0, 1086 * 2, 757 * 3));

    page.SetScaledPageRect(CRect(0, 0, 766, 1058));
    page.SetCanvasSize(CRect(0, 0, 2000, 3000));
    EXPECT_EQ(page.CalcPagesAcross(), 2);
    EXPECT_EQ(page.CalcPagesDown(), 2);
    EXPECT_EQ(page.GetPagesAcross(), 2);
}

TEST_F(PageSetupTest, ApplicationPrinterIsSharedByCopies)
{
    FOAppPrinter app;
    FOSetAppPrinter(&app);
    CFODataModel plain;
    EXPECT_EQ(plain.TakeAppPrinterDefaults(), 0);
    EXPECT_EQ(plain.GetPageSetup().hDevNames, nullptr);

    CFODataModel page;
    GivePrinter(page, u"Office", 9, FO_DMORIENT_LANDSCAPE);
    page.SelectPrinter();
    FOPageSetupRecord empty;
    page.SetPrinterHandles(empty);
    EXPECT_EQ(page.GetPageSetup().hDevNames, nullptr);

    FOPrinterBlock* pNames = nullptr;
    FOPrinterBlock* pMode = nullptr;
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(pNames, pMode));
    EXPECT_EQ(FODevNames(pNames).GetName(1), CString(u"Office"));
    FOFreePrinterBlock(pNames);
    FOFreePrinterBlock(pMode);

    // New pages start with it; the paper comes from its device mode.
    CFODataModel fresh;
    EXPECT_EQ(fresh.GetPrinterName(), CString(u"Office"));
    EXPECT_EQ(fresh.GetPageSetupUnits(), FO_PSD_INHUNDREDTHSOFMILLIMETERS);
    EXPECT_EQ(CPoint(fresh.GetPageSetup().ptPaperSize), CPoint(29700, 21000));
    EXPECT_EQ(fresh.GetOrientation(), FO_DMORIENT_LANDSCAPE);
    EXPECT_EQ(plain.TakeAppPrinterDefaults(), 1);
    EXPECT_EQ(plain.GetPrinterName(), CString(u"Office"));
    EXPECT_NE(plain.GetPageSetup().hDevMode, fresh.GetPageSetup().hDevMode);
}

TEST_F(PageSetupTest, PrinterThatIsGoneIsReplacedKeepingPaperAndOrientation)
{
    OnePrinter printer(u"Laser");
    FOSetAppPrinter(&printer);
    CFODataModel page;
    EXPECT_EQ(page.GetPrinterName(), CString(u"Laser"));
    EXPECT_EQ(page.ReadPrinterDefaults(), 1);

    GivePrinter(page, u"Gone", 8, FO_DMORIENT_LANDSCAPE);
    page.SetModifiedFlag(FALSE);
    FOPageSetupRecord record;
    page.GetPrinterHandles(record);
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(page.GetPrinterName(), CString(u"Laser"));
    FODevMode dm(page.GetPageSetup().hDevMode);
    EXPECT_EQ(dm.GetPaperSize(), 8);
    EXPECT_EQ(dm.GetOrientation(), FO_DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.GetDeviceName(), CString(u"Laser"));
    EXPECT_EQ(dm.GetFields() & (FO_DM_PAPERLENGTH | FO_DM_PAPERWIDTH), 0u);  // no custom size of 0
    ASSERT_NE(record.hDevMode, nullptr);
    EXPECT_NE(record.hDevMode, page.GetPageSetup().hDevMode);
    EXPECT_EQ(record.hDevMode->GetBytes(), page.GetPageSetup().hDevMode->GetBytes());
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);

    page.SetModifiedFlag(FALSE);
    page.GetPrinterHandles(record);
    EXPECT_FALSE(page.IsModified());
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
}

// A template made where another printer was: reading the page's settings puts the default
// printer in its place with the page's paper, so that a change of the paper or orientation
// reaches the page rectangle.
TEST_F(PageSetupTest, ReadingTheSettingsOfAPageWhosePrinterIsGoneTakesTheDefault)
{
    OnePrinter printer(u"Laser");
    FOSetAppPrinter(&printer);
    CFODataModel page;
    GivePrinter(page, u"Gone", 9, FO_DMORIENT_PORTRAIT);
    page.UpdatePageFromPrinter();
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 768, 1060)) << "no printer context for the page";
    page.SetModifiedFlag(FALSE);
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    EXPECT_EQ(FODevNames(record.hDevNames).GetName(1), CString(u"Laser"));
    EXPECT_EQ(FODevMode(record.hDevMode).GetPaperSize(), 9);
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(page.GetPrinterName(), CString(u"Laser"));

    GivePrinter(page, u"Gone", 9, FO_DMORIENT_PORTRAIT);
    ASSERT_TRUE(page.SetOrientation(FO_DMORIENT_LANDSCAPE));
    EXPECT_EQ(page.GetPrinterName(), CString(u"Laser"));
    // A4 turned, less the printer's tenth of an inch and 5 mm on every side, at 96 dpi.
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 1067, 738));

    // A page without a printer keeps its paper when its settings are read.
    FOSetAppPrinter(nullptr);
    CFODataModel bare;
    ASSERT_EQ(bare.GetPageSetup().hDevNames, nullptr);
    FOPageSetupRecord own;
    bare.GetPrintSettings(own);
    own.ptPaperSize = POINT{21000, 29700};
    own.Flags = FO_PSD_INHUNDREDTHSOFMILLIMETERS | FO_PSD_MARGINS | FO_PSD_MINMARGINS;
    bare.SetPrintSettings(own);
    bare.SetModifiedFlag(FALSE);
    bare.GetPrintSettings(own);
    EXPECT_EQ(CPoint(own.ptPaperSize), CPoint(21000, 29700));
    EXPECT_FALSE(bare.IsModified());
}

TEST_F(PageSetupTest, FormLayoutSwitchesTheFormFrameOff)
{
    RecordingPage page;
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(pForm, nullptr);
    pForm->m_b3DBorder = pForm->m_bTitleBar = pForm->m_bIcon = pForm->m_bCloseButton = TRUE;
    pForm->m_bWithGrid = TRUE;
    page.SetFormLayout(FALSE);
    EXPECT_TRUE(pForm->m_bWithGrid);
    EXPECT_FALSE(page.GetLayoutOptionA());
    page.changed.clear();
    page.SetFormLayout(TRUE);
    EXPECT_TRUE(page.GetLayoutOptionA());
    EXPECT_FALSE(pForm->m_bWithGrid);
    EXPECT_FALSE(pForm->m_b3DBorder || pForm->m_bTitleBar || pForm->m_bIcon || pForm->m_bCloseButton ||
                 pForm->m_bWithMargin);
    EXPECT_EQ(pForm->m_crPageBackColor, 0xD6D1CDu);
    EXPECT_EQ(page.changed, (std::vector<int>{P_ID_FORM_3DBORDER, P_ID_FORM_CLOSEBUTTON, P_ID_FORM_TITLEBAR,
                                              P_ID_FORM_ICON, P_ID_FORM_GRID, P_ID_FORM_MARGIN,
                                              P_ID_FORM_PAGE_BK_COLOR}));
}

}  // namespace
