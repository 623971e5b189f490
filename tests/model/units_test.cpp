/*
 * Pins the results of unit conversion, to and from pixels and for mapping modes, mostly to the
 * last bit. The converter methods take a value in a fixed unit, while FOConvertUnit takes both
 * units as arguments. The user unit depends on a factor shared by the whole program, so the test
 * that sets it must put it back to 0 for the others.
 */
#include "geometry/founits.h"

#include <gtest/gtest.h>

namespace {

using U = FOUnitConverter;

// EXPECT_EQ on doubles is exact. 25.399999618530273 is 25.4 held as a float and widened, so
// computing with a double factor would fail here.
TEST(FOUnits, FactorsInSinglePrecision)
{
    EXPECT_EQ(U::InchesToUnit(FO_UNIT_MILLIMETER, 1.0), 25.399999618530273);
    EXPECT_EQ(U::MillimetresToUnit(FO_UNIT_MILLIMETER, 7.5), 7.5);
    EXPECT_EQ(U::MillimetresToUnit(FO_UNIT_INCH, 1.0), 0.03937007859349251);
    EXPECT_EQ(U::InchesToUnit(FO_UNIT_FOOT, 12.0), 0.9999995827674866);
    EXPECT_EQ(U::MillimetresToUnit(FO_UNIT_TWIP, 1.0), 56.692914962768555);
    EXPECT_EQ(U::CentimetresToUnit(FO_UNIT_POINT, 1.0), 28.34645652770996);
    EXPECT_EQ(U::FeetToUnit(FO_UNIT_INCH, 2.0), 24.0);
    // The metre of the ruler's unit menu, both ways and from feet.
    EXPECT_EQ(U::MetresToUnit(FO_UNIT_INCH, 1.0), 39.370079040527344);
    EXPECT_EQ(U::InchesToUnit(FO_UNIT_METER, 1.0), 0.02539999969303608);
    EXPECT_EQ(U::FeetToUnit(FO_UNIT_METER, 10.0), 10.0 * 0.30480000376701355);
    EXPECT_EQ(U::MetresToUnit(FO_UNIT_MILLIMETER, 1.0), 1000.0);
    EXPECT_EQ(FOConvertUnit(FO_UNIT_TWIP, FO_UNIT_POINT, 20.0), 1.0);
    // Without a source unit the value passes through unchanged, while a unit number outside the
    // table, such as 11 or -1, gives 0.
    EXPECT_EQ(FOConvertUnit(FO_UNIT_NONE, FO_UNIT_MILLIMETER, 5.0), 5.0);
    EXPECT_EQ(FOConvertUnit(11, FO_UNIT_MILLIMETER, 5.0), 0.0);
    EXPECT_EQ(U::InchesToUnit(-1, 5.0), 0.0);
    EXPECT_EQ(U::InchesToUnit(11, 5.0), 0.0);
}

TEST(FOUnits, UserUnitWithoutFactorNeverDivides)
{
    ASSERT_EQ(FOGetUserUnitFactor(), 0);
    EXPECT_EQ(U::InchesToUnit(FO_UNIT_USER, 3.0), 0.0);
    EXPECT_EQ(U::UserUnitsToUnit(FO_UNIT_INCH, 3.0), 0.0);
    EXPECT_EQ(U::UserUnitsToUnit(FO_UNIT_POINT, 3.0), 0.0);
    // The same unit on both sides needs no factor, so the value survives even while the factor is
    // 0.
    EXPECT_EQ(FOConvertUnit(FO_UNIT_USER, FO_UNIT_USER, 3.0), 3.0);

    FOSetUserUnitFactor(100);
    // The factor counts user units per inch: 3 inches are 3 * 100 = 300, and 100 user units are
    // one inch, or 72 points.
    EXPECT_EQ(U::InchesToUnit(FO_UNIT_USER, 3.0), 300.0);
    EXPECT_DOUBLE_EQ(U::UserUnitsToUnit(FO_UNIT_POINT, 100.0), 72.0);
    EXPECT_EQ(U::UserUnitsToUnit(FO_UNIT_INCH, 100.0), 1.0000000074505806);
    EXPECT_DOUBLE_EQ(U::UserUnitsToUnit(FO_UNIT_TWIP, 100.0), 1440.0);
    FOSetUserUnitFactor(0);
}

TEST(FOUnits, PixelsAtTheScreenResolution)
{
    // These numbers hold at 96 pixels per inch: 25.4 mm, 72 points and 1440 twips are each one
    // inch.
    EXPECT_EQ(FOUnitToPixels(FO_UNIT_MILLIMETER, 25.4, FALSE), 96);
    EXPECT_EQ(FOUnitToPixels(FO_UNIT_POINT, 72.0, TRUE), 96);
    EXPECT_EQ(FOUnitToPixels(FO_UNIT_TWIP, 1440.0, FALSE), 96);
    EXPECT_EQ(FOPixelsToUnit(FO_UNIT_TWIP, 96, FALSE), 1440.0);
    EXPECT_EQ(FOPixelsToUnit(FO_UNIT_USER, 37, FALSE), 37.0);
    // User units count as pixels here, whatever the factor, and 36.5 is rounded up to 37.
    EXPECT_EQ(FOUnitToPixels(FO_UNIT_USER, 36.5, FALSE), 37);
    EXPECT_EQ(FOPixelsToUnit(FO_UNIT_INCH, 48, FALSE), 0.5);
    EXPECT_EQ(FOUnitToPixelsF(FO_UNIT_INCH, 0.25, TRUE), 24.0);
    EXPECT_EQ(FOPixelsToUnit(FO_UNIT_NONE, 10, FALSE), 0.0);
    EXPECT_EQ(FOUnitToPixels(12, 10.0, FALSE), 0);
}

TEST(FOUnits, MappingModes)
{
    int ux = -5, uy = -5;
    double fx = -1, fy = -1;
    FOMappingModeUnits(2, SIZE{1, 1}, SIZE{1, 1}, ux, fx, uy, fy);
    EXPECT_EQ(ux, FO_UNIT_MILLIMETER);
    EXPECT_EQ(fx, 0.10000000149011612);
    FOMappingModeUnits(5, SIZE{1, 1}, SIZE{1, 1}, ux, fx, uy, fy);
    EXPECT_EQ(ux, FO_UNIT_INCH);
    EXPECT_EQ(fy, 0.0010000000474974513);
    // x keeps its 48 and y becomes 96 / 2 = 48, so both axes end at the same 0.5.
    FOMappingModeUnits(8, SIZE{0, 2}, SIZE{48, 96}, ux, fx, uy, fy);
    EXPECT_EQ(fx, 0.5);  // a window extent of 0 leaves the viewport extent undivided
    EXPECT_EQ(fy, 0.5);
    // Set again because the calls above wrote to it; an unknown mode must leave it alone.
    ux = -5;
    FOMappingModeUnits(99, SIZE{1, 1}, SIZE{1, 1}, ux, fx, uy, fy);
    EXPECT_EQ(ux, -5);
}

}  // namespace
