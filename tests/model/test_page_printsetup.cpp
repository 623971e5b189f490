/*
 * Tests printer blocks and a page's print settings at three levels: the bytes of a device mode and
 * a names block, the table that turns a paper code into a size, and the page's setup record that
 * carries both blocks. GiveSetupPrinter builds a printer, derives the paper size from it and hands
 * the record to the page. Tests then call the page's setters and read the result from the record
 * and, through PageDevMode, from the device mode, since the two have to stay in step.
 */
#include "page/fodatamodel.h"
#include "page/foprintsetup.h"

#include <QPageSize>
#include <QSizeF>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A page whose printer is an A4 portrait device mode with the given duplex setting.
void GiveSetupPrinter(CFODataModel& page, short nPaper = 9, short nOrientation = 1, short nDuplex = 1)
{
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    // The record owns what GetPrintSettings put in it, so the blocks are freed before their
    // pointers are overwritten.
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
    record.hDevNames = FODevNames::Create(u"CUPS", u"Office Laser", u"ipp://printer");
    record.hDevMode = FODevMode::Create(u"Office Laser");
    FODevMode dm(record.hDevMode);
    dm.SetPaperSize(nPaper);
    dm.SetOrientation(nOrientation);
    dm.SetDuplex(nDuplex);
    dm.SetCopies(1);
    DWORD nUnit = 0;
    POINT size{0, 0};
    // Size and unit are derived from the device mode just filled, so the record starts in
    // agreement with it: code 9 upright gives 21000 by 29700 hundredths of a millimetre.
    ASSERT_TRUE(FOPaperSizeFromDevMode(record.hDevMode, nUnit, size));
    record.ptPaperSize = size;
    record.Flags = nUnit | FO_PSD_MARGINS | FO_PSD_MINMARGINS;
    page.SetPrintSettings(record);
    // The page is read after these blocks are gone, so SetPrintSettings has to leave it with
    // blocks of its own.
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
}

// FODevMode is a view that does not own the block. Tests take a new one after changing the page,
// so none relies on the page keeping the same block.
FODevMode PageDevMode(CFODataModel& page) { return FODevMode(page.GetPageSetup().hDevMode); }

TEST(PrinterBlockTest, KeepsEveryStoredByteAndGuardsShortBlocks)
{
    // The 37 bytes past the public part must survive a setter too. The pattern steps by 7, so
    // neighbouring bytes differ and a shifted or cleared byte shows in the comparison.
    std::vector<BYTE> bytes(FODevMode::kPublicSize + 37);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    FOPrinterBlock block(bytes);
    FODevMode dm(&block);
    const DWORD before = dm.GetFields();
    dm.SetCopies(dm.GetCopies());
    EXPECT_EQ(dm.GetFields(), before | FO_DM_COPIES);
    std::vector<BYTE> expected = bytes;
    // The field word is little-endian: its second byte holds bits 8 to 15, so 0x01 there is the
    // copies bit 0x100.
    expected[FODevMode::kFieldsOffset + 1] |= 0x01;  // only the copies bit changed
    EXPECT_EQ(block.GetBytes(), expected);

    // Ten bytes cannot hold the public part. Getters then answer 0 and setters write nothing; the
    // 0xFF fill would reveal a read or a write that went through.
    FOPrinterBlock tiny(std::vector<BYTE>(10, 0xFF));
    FODevMode small(&tiny);
    EXPECT_FALSE(small.IsValid());
    EXPECT_EQ(small.GetDuplex(), 0);
    small.SetDuplex(2);
    EXPECT_EQ(tiny.GetBytes(), std::vector<BYTE>(10, 0xFF));
}

TEST(PrinterBlockTest, DevNamesReadNamesAndRejectBadOffsets)
{
    std::unique_ptr<FOPrinterBlock> names(FODevNames::Create(u"CUPS", u"Office Laser", u"ipp://x"));
    EXPECT_EQ(FODevNames(names.get()).GetName(0), CString(u"CUPS"));
    EXPECT_EQ(FODevNames(names.get()).GetName(1), CString(u"Office Laser"));
    EXPECT_EQ(FODevNames(names.get()).GetName(2), CString(u"ipp://x"));
    EXPECT_EQ(FODevNames(names.get()).GetName(3), CString());
    // The names block starts with 16-bit offsets, the device's at bytes 2 and 3. A low byte of
    // 0xFF makes it at least 255, beyond these short names.
    names->GetBytes()[2] = 0xFF;  // device offset past the end
    EXPECT_EQ(FODevNames(names.get()).GetName(1), CString());
    EXPECT_EQ(FODevNames(nullptr).GetName(1), CString());
}

TEST(PaperTableTest, CodesSizesAndQtPages)
{
    struct Case {
        short code;
        short orientation;
        DWORD unit;
        LONG cx, cy;
    };
    // Sizes are those of the turned page: code 9 with orientation 2 swaps 21000 by 29700 into
    // 29700 by 21000. The unknown code 999 falls back to 8500 by 11000 thousandths of an inch.
    const Case cases[] = {
        {9, 2, FO_PSD_INHUNDREDTHSOFMILLIMETERS, 29700, 21000},
        {1, 1, FO_PSD_INTHOUSANDTHSOFINCHES, 8500, 11000},
        {5, 2, FO_PSD_INTHOUSANDTHSOFINCHES, 14000, 8500},
        {66, 1, FO_PSD_INHUNDREDTHSOFMILLIMETERS, 42000, 59400},
        {999, 1, FO_PSD_INTHOUSANDTHSOFINCHES, 8500, 11000},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FOPrinterBlock> block(FODevMode::Create(u"P"));
        FODevMode dm(block.get());
        dm.SetPaperSize(c.code);
        dm.SetOrientation(c.orientation);
        DWORD nUnit = 0;
        POINT size{0, 0};
        ASSERT_TRUE(FOPaperSizeFromDevMode(block.get(), nUnit, size)) << c.code;
        EXPECT_EQ(nUnit, c.unit) << c.code;
        EXPECT_EQ(size.x, c.cx) << c.code;
        EXPECT_EQ(size.y, c.cy) << c.code;
    }
    EXPECT_EQ(FOPaperCodeToPageSize(9).id(), QPageSize::A4);
    EXPECT_EQ(FOPaperCodeToPageSize(1).id(), QPageSize::Letter);
    const QSizeF a4 = FOPaperCodeToPageSize(60).size(QPageSize::Millimeter);
    EXPECT_NEAR(a4.width(), 210.0, 0.5);
    EXPECT_NEAR(a4.height(), 330.0, 0.5);
    // Unlike the device-mode lookup, the Qt lookup has no fallback: 999 gives an invalid page
    // size.
    EXPECT_FALSE(FOPaperCodeToPageSize(999).isValid());
}

TEST(PaperTableTest, CustomSizeWinsAndOddOrientationFails)
{
    std::unique_ptr<FOPrinterBlock> block(FODevMode::Create(u"P"));
    FODevMode dm(block.get());
    DWORD nUnit = 0;
    POINT size{0, 0};
    EXPECT_FALSE(FOPaperSizeFromDevMode(block.get(), nUnit, size));
    dm.SetPaperSize(9);
    // Orientation 3 is neither upright (1) nor landscape (2), so code 9 cannot be laid out and the
    // call fails.
    dm.SetOrientation(3);
    EXPECT_FALSE(FOPaperSizeFromDevMode(block.get(), nUnit, size));
    // With both width and length set, the paper code and the odd orientation no longer matter. The
    // device mode counts tenths of a millimetre, so 1000 becomes 10000 hundredths.
    dm.SetPaperWidth(1000);
    dm.SetPaperLength(2000);
    ASSERT_TRUE(FOPaperSizeFromDevMode(block.get(), nUnit, size));
    EXPECT_EQ(nUnit, FO_PSD_INHUNDREDTHSOFMILLIMETERS);
    EXPECT_EQ(size.x, 10000);
    EXPECT_EQ(size.y, 20000);
    EXPECT_FALSE(FOPaperSizeFromDevMode(nullptr, nUnit, size));
}

TEST(PagePrinterTest, WithoutPrinterBlocks)
{
    CFODataModel page;
    EXPECT_EQ(page.GetPrinterName(), CString());
    EXPECT_EQ(page.GetOrientation(), 1);
    EXPECT_FALSE(page.IsDuplex());
    // With no device mode the setters still report success, and SetCopies returns the count asked
    // for, but no block is created for them.
    EXPECT_TRUE(page.SetPaperSize(9));
    EXPECT_TRUE(page.SetOrientation(2));
    EXPECT_EQ(page.SetCopies(3), 3);
    EXPECT_EQ(page.GetPageSetup().hDevMode, nullptr);
    EXPECT_EQ(page.CreatePrinterDC(), nullptr);
    EXPECT_FALSE(page.CanCreatePrinterDC());
}

TEST(PagePrinterTest, OrientationTogglesSwapPaper)
{
    CFODataModel page;
    GiveSetupPrinter(page);
    EXPECT_EQ(page.GetPrinterName(), CString(u"Office Laser"));
    EXPECT_EQ(page.GetPageSetup().ptPaperSize.x, 21000);
    EXPECT_TRUE(page.SetOrientation(2));
    EXPECT_EQ(page.GetOrientation(), 2);
    EXPECT_EQ(page.GetPageSetup().ptPaperSize.x, 29700);
    EXPECT_EQ(page.GetPageSetup().ptPaperSize.y, 21000);
    // Asking for the orientation already in force must not swap the sides a second time.
    EXPECT_TRUE(page.SetOrientation(2));
    EXPECT_EQ(page.GetPageSetup().ptPaperSize.x, 29700);
    // An unknown orientation is answered with TRUE yet leaves orientation 2 in place.
    EXPECT_TRUE(page.SetOrientation(3));
    EXPECT_EQ(page.GetOrientation(), 2);
    EXPECT_TRUE(page.SetOrientation(1));
    EXPECT_EQ(page.GetPageSetup().ptPaperSize.x, 21000);
}

TEST(PagePrinterTest, CopiesClampAndZeroChangesNothing)
{
    CFODataModel page;
    GiveSetupPrinter(page);
    EXPECT_EQ(page.SetCopies(0), 0);
    EXPECT_EQ(PageDevMode(page).GetCopies(), 1);
    EXPECT_EQ(page.SetCopies(-4), -4);
    // 32765 is the ceiling, for the return value and for the stored count alike.
    EXPECT_EQ(page.SetCopies(32767), 32765);
    EXPECT_EQ(PageDevMode(page).GetCopies(), 32765);
    EXPECT_EQ(page.SetCopies(7), 7);
    EXPECT_EQ(PageDevMode(page).GetCopies(), 7);
}

// A length or width alone is not a custom size: the paper code keeps deciding the paper.
TEST(PagePrinterTest, PaperLengthAndWidthAloneLeaveThePaperCodeInForce)
{
    CFODataModel page;
    GiveSetupPrinter(page);
    page.SetPaperLength(2000);
    page.SetPaperWidth(1000);
    FODevMode dm = PageDevMode(page);
    EXPECT_EQ(dm.GetPaperLength(), 2000);
    EXPECT_EQ(dm.GetPaperWidth(), 1000);
    // The page stores the two values without setting their field bits, so the size lookup still
    // goes by code 9. FODevMode's own setters differ: with them the custom size wins.
    EXPECT_EQ(dm.GetFields() & (FO_DM_PAPERLENGTH | FO_DM_PAPERWIDTH), 0u);
    DWORD nUnit = 0;
    POINT size{0, 0};
    ASSERT_TRUE(FOPaperSizeFromDevMode(page.GetPageSetup().hDevMode, nUnit, size));
    EXPECT_EQ(size.x, 21000);
    EXPECT_EQ(size.y, 29700);
}

TEST(PagePrinterTest, CustomSizeDuplexAndPaperCode)
{
    CFODataModel page;
    GiveSetupPrinter(page, 9, 1, 2);
    EXPECT_TRUE(page.IsDuplex());
    page.SetDuplex(1);
    EXPECT_FALSE(page.IsDuplex());

    page.SetCustomPaperSize(1000, 2000);
    FODevMode dm = PageDevMode(page);
    EXPECT_EQ(dm.GetPaperSize(), FO_DMPAPER_USER);
    EXPECT_EQ(dm.GetPaperWidth(), 1000);
    EXPECT_EQ(dm.GetPaperLength(), 2000);
    const DWORD size = FO_DM_PAPERSIZE | FO_DM_PAPERLENGTH | FO_DM_PAPERWIDTH;
    EXPECT_EQ(dm.GetFields() & size, size);
    EXPECT_TRUE(dm.GetFields() & FO_DM_DUPLEX);

    EXPECT_TRUE(page.SetPaperSize(8));
    EXPECT_EQ(page.GetPageSetup().ptPaperSize.x, 29700);
    EXPECT_EQ(page.GetPageSetup().ptPaperSize.y, 42000);
    EXPECT_EQ(page.GetPageSetup().Flags & (FO_PSD_INHUNDREDTHSOFMILLIMETERS | FO_PSD_INTHOUSANDTHSOFINCHES),
              FO_PSD_INHUNDREDTHSOFMILLIMETERS);
    EXPECT_TRUE(PageDevMode(page).GetFields() & FO_DM_ORIENTATION);

    page.SetPrintMargins(CRect(1, 2, 3, 4));
    EXPECT_EQ(CRect(page.GetPageSetup().rtMargin), CRect(1, 2, 3, 4));
}

// Only a duplex value names two-sided printing: the spooler's default device mode leaves the
// field at 0.
TEST(PagePrinterTest, DuplexOnlyForTwoSidedValues)
{
    const struct {
        short duplex;
        BOOL expected;
    } cases[] = {{0, FALSE}, {FO_DMDUP_SIMPLEX, FALSE}, {2, TRUE}, {3, TRUE}};
    for (const auto& c : cases) {
        CFODataModel page;
        GiveSetupPrinter(page, 9, 1, c.duplex);
        EXPECT_EQ(page.IsDuplex(), c.expected) << c.duplex;
    }
    std::unique_ptr<FOPrinterBlock> unset(FODevMode::Create(u"Office Laser"));
    EXPECT_EQ(FODevMode(unset.get()).GetDuplex(), 0);
}

// A paper code gives the record its size, turned for landscape, and the unit of that paper.
TEST(PagePrinterTest, PaperCodeSetsSizeAndUnit)
{
    const struct {
        short from, orientation, to;
        POINT size;
        DWORD unit;
    } cases[] = {
        {9, 1, 1, {8500, 11000}, FO_PSD_INTHOUSANDTHSOFINCHES},
        {1, 1, 9, {21000, 29700}, FO_PSD_INHUNDREDTHSOFMILLIMETERS},
        {9, 2, 8, {42000, 29700}, FO_PSD_INHUNDREDTHSOFMILLIMETERS},
        {9, 2, 5, {14000, 8500}, FO_PSD_INTHOUSANDTHSOFINCHES},
    };
    // Comparing under both unit bits also catches an old unit left set: going from 9 to 1 has to
    // drop the millimetre bit as well as set the inch bit.
    const DWORD kUnits = FO_PSD_INTHOUSANDTHSOFINCHES | FO_PSD_INHUNDREDTHSOFMILLIMETERS;
    for (const auto& c : cases) {
        CFODataModel page;
        GiveSetupPrinter(page, c.from, c.orientation);
        EXPECT_TRUE(page.SetPaperSize(c.to));
        const FOPageSetupRecord& setup = page.GetPageSetup();
        EXPECT_EQ(CPoint(setup.ptPaperSize), CPoint(c.size)) << c.from << " to " << c.to;
        EXPECT_EQ(setup.Flags & kUnits, c.unit) << c.from << " to " << c.to;
        // The setter may change the unit bits but has to keep the margin flags that
        // GiveSetupPrinter stored.
        EXPECT_EQ(setup.Flags & (FO_PSD_MINMARGINS | FO_PSD_MARGINS), FO_PSD_MINMARGINS | FO_PSD_MARGINS);
        EXPECT_EQ(PageDevMode(page).GetPaperSize(), c.to);
        EXPECT_EQ(page.GetOrientation(), c.orientation);
    }
}

}  // namespace
