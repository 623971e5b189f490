/*
 * Converts lengths by multiplying with factors derived from a table of units per inch, while the
 * user-defined unit goes through g_nUserFactor. FOConvertUnit picks the FOUnitConverter method for
 * the source unit, and the pixel functions build on the same methods, going through inches or
 * points. The screen resolution comes from a replaceable callback and is cached on first use, so a
 * new callback has to be installed before the first pixel conversion to affect it.
 */
#include "geometry/founits.h"
#include "afxjoints.h"

#include <utility>

#include "geom/fogeom.h"

namespace {

// Units per inch of the units 0..9.
constexpr double kPerInch[10] = {1.0, 1.0 / 12.0, 25.4, 2.54, 0.0254, 0.0000254, 1.0 / 36.0, 1.0 / 63360.0, 72.0, 1440.0};
constexpr double kOneSeventySecond = 0.013888888888888888;

int g_nUserFactor = 0;

void DefaultResolution(int& x, int& y)
{
    x = 96;
    y = 96;
}
FOScreenResolutionSource g_pResolutionSource = DefaultResolution;
AFX_JOINT("FOSetScreenResolutionSource", g_pResolutionSource == &DefaultResolution);

// Leaves out FO_UNIT_NONE. Unit 10 passes although kPerInch ends at 9, so callers must deal with
// the user unit before they index the table.
bool IsUnit(int u) { return u >= 0 && u <= 10; }

// Rounds to float and back, so a factor carries single precision while the multiplication with the
// value runs in double.
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

// Factor from a source unit (0..8) to a target unit (0..9), each rounded to single precision.
double Factor(int source, int target)
{
    // The fixed pairs must come before the table quotient, because their short decimals differ
    // from it: 12 inches give about 0.9999996 feet, not exactly 1.
    if (source == target) return 1.0;
    if (source == FO_UNIT_INCH && target == FO_UNIT_FOOT) return Single(0.0833333);
    if (source == FO_UNIT_INCH && target == FO_UNIT_YARD) return Single(0.0277777);
    if (source == FO_UNIT_FOOT && target == FO_UNIT_YARD) return Single(0.3333333);
    if (source == FO_UNIT_YARD && target == FO_UNIT_MILE) return Single(0.000568181);
    // Twips are taken as twentieths of a point, so the recursion goes one level deep: inch to twip
    // is 72 * 20 = 1440.
    if (target == FO_UNIT_TWIP) {
        if (source == FO_UNIT_POINT) return 20.0;
        return Factor(source, FO_UNIT_POINT) * 20.0;
    }
    return Single(kPerInch[target] / kPerInch[source]);
}

double FromUnit(int source, int target, double value)
{
    if (!IsUnit(target)) return 0.0;
    // User units are counted per inch, so other sources pass through points and a division by 72.
    // With a factor of 100, 36 points give 36 * 100 / 72 = 50.
    if (target == FO_UNIT_USER) {
        const double u = g_nUserFactor;
        if (source == FO_UNIT_INCH) return value * u;
        return value * u * Factor(source, FO_UNIT_POINT) * kOneSeventySecond;
    }
    return value * Factor(source, target);
}

// A lazily filled copy of the screen resolution. While either axis is 0 the source is asked again;
// once both are set the values stay, even if the source is replaced.
struct Resolution {
    int x = 0, y = 0;
    int Get(BOOL bVertical)
    {
        if (x == 0 || y == 0) {
            // With a null source the values remain 0, which the conversions from pixels turn into
            // a result of 0.
            if (g_pResolutionSource) g_pResolutionSource(x, y);
        }
        return bVertical ? y : x;
    }
};

// Each conversion has its own copy, so they fill at different moments and can hold different
// resolutions if the source changes in between.
Resolution g_pixelsToUnit, g_unitToPixels, g_unitToPixelsF, g_mappingMode;

// Brings the value to inches and multiplies by the dots per inch. At 96 dpi, 72 points and 1440
// twips both give 96 pixels. User units count as pixels already.
double UnitToPixels(Resolution& res, int unit, double value, BOOL bVertical)
{
    const double dpi = res.Get(bVertical);
    switch (unit) {
    case FO_UNIT_INCH: return value * dpi;
    case FO_UNIT_FOOT: return FOUnitConverter::FeetToUnit(FO_UNIT_INCH, value) * dpi;
    case FO_UNIT_MILLIMETER: return FOUnitConverter::MillimetresToUnit(FO_UNIT_INCH, value) * dpi;
    case FO_UNIT_CENTIMETER: return FOUnitConverter::CentimetresToUnit(FO_UNIT_INCH, value) * dpi;
    case FO_UNIT_METER: return FOUnitConverter::MetresToUnit(FO_UNIT_INCH, value) * dpi;
    case FO_UNIT_KILOMETER: return FOUnitConverter::KilometresToUnit(FO_UNIT_INCH, value) * dpi;
    case FO_UNIT_YARD: return FOUnitConverter::YardsToUnit(FO_UNIT_INCH, value) * dpi;
    case FO_UNIT_MILE: return FOUnitConverter::MilesToUnit(FO_UNIT_INCH, value) * dpi;
    case FO_UNIT_POINT: return value * dpi * kOneSeventySecond;
    case FO_UNIT_TWIP: return value * dpi * kOneSeventySecond / 20.0;
    case FO_UNIT_USER: return value;
    default: return 0.0;
    }
}

}  // namespace

double FOUnitConverter::InchesToUnit(int target, double value) { return FromUnit(FO_UNIT_INCH, target, value); }
double FOUnitConverter::FeetToUnit(int target, double value) { return FromUnit(FO_UNIT_FOOT, target, value); }
double FOUnitConverter::YardsToUnit(int target, double value) { return FromUnit(FO_UNIT_YARD, target, value); }
double FOUnitConverter::MilesToUnit(int target, double value) { return FromUnit(FO_UNIT_MILE, target, value); }
double FOUnitConverter::MillimetresToUnit(int target, double value) { return FromUnit(FO_UNIT_MILLIMETER, target, value); }
double FOUnitConverter::CentimetresToUnit(int target, double value) { return FromUnit(FO_UNIT_CENTIMETER, target, value); }
double FOUnitConverter::MetresToUnit(int target, double value) { return FromUnit(FO_UNIT_METER, target, value); }
double FOUnitConverter::KilometresToUnit(int target, double value) { return FromUnit(FO_UNIT_KILOMETER, target, value); }
double FOUnitConverter::PointsToUnit(int target, double value) { return FromUnit(FO_UNIT_POINT, target, value); }

// The order of the tests matters: user to user returns the value even while the factor is 0, and
// the zero test guards the divisions below it. With a factor of 100, 50 user units are 50 * 0.72 =
// 36 points.
double FOUnitConverter::UserUnitsToUnit(int target, double value)
{
    if (!IsUnit(target)) return 0.0;
    if (target == FO_UNIT_USER) return value;
    // An unset factor has no size in inches: nothing converts out of it.
    if (g_nUserFactor == 0) return 0.0;
    const double u = g_nUserFactor;
    if (target == FO_UNIT_POINT) return value * (72.0 / u);
    if (target == FO_UNIT_TWIP) return value * (72.0 / u * 20.0);
    return value * (72.0 * Factor(FO_UNIT_POINT, target)) / u;
}

int FOGetUserUnitFactor() { return g_nUserFactor; }
void FOSetUserUnitFactor(int nUnitsPerInch) { g_nUserFactor = nUnitsPerInch; }

double FOConvertUnit(int source, int target, double value)
{
    switch (source) {
    case FO_UNIT_NONE: return value;
    case FO_UNIT_INCH: return FOUnitConverter::InchesToUnit(target, value);
    case FO_UNIT_FOOT: return FOUnitConverter::FeetToUnit(target, value);
    case FO_UNIT_MILLIMETER: return FOUnitConverter::MillimetresToUnit(target, value);
    case FO_UNIT_CENTIMETER: return FOUnitConverter::CentimetresToUnit(target, value);
    case FO_UNIT_METER: return FOUnitConverter::MetresToUnit(target, value);
    case FO_UNIT_KILOMETER: return FOUnitConverter::KilometresToUnit(target, value);
    case FO_UNIT_YARD: return FOUnitConverter::YardsToUnit(target, value);
    case FO_UNIT_MILE: return FOUnitConverter::MilesToUnit(target, value);
    case FO_UNIT_POINT: return FOUnitConverter::PointsToUnit(target, value);
    // Converted as if the value were points, then divided by 20: 1440 twips to inches is 1440 / 72
    // * 0.05 = 1.
    case FO_UNIT_TWIP: return FOUnitConverter::PointsToUnit(target, value) * 0.05;
    case FO_UNIT_USER: return FOUnitConverter::UserUnitsToUnit(target, value);
    default: return 0.0;
    }
}

double FOPixelsToUnit(int unit, int pixels, BOOL bVertical)
{
    const double dpi = g_pixelsToUnit.Get(bVertical);
    // Mirrors UnitToPixels, where a user unit is one pixel, so this case needs neither a
    // resolution nor the user factor.
    if (unit == FO_UNIT_USER) return pixels;
    if (dpi <= 0 || !IsUnit(unit)) return 0.0;
    const double r = pixels / dpi;
    if (unit == FO_UNIT_INCH) return r;
    // Relies on the numbering of the units: the codes from foot to mile lie between inch and
    // point, and what is left after the point test is the twip.
    if (unit <= FO_UNIT_MILE) return FOUnitConverter::InchesToUnit(unit, r);
    if (unit == FO_UNIT_POINT) return pixels * 72.0 / dpi;
    return pixels * 72.0 / dpi * 20.0;
}

int FOUnitToPixels(int unit, double value, BOOL bVertical)
{
    return FORound(UnitToPixels(g_unitToPixels, unit, value, bVertical));
}

double FOUnitToPixelsF(int unit, double value, BOOL bVertical)
{
    return UnitToPixels(g_unitToPixelsF, unit, value, bVertical);
}

void FOMappingModeUnits(int mapMode, const SIZE& windowExt, const SIZE& viewportExt, int& unitX, double& factorX,
                        int& unitY, double& factorY)
{
    const auto set = [&](int unit, double fx, double fy) {
        unitX = unitY = unit;
        factorX = fx;
        factorY = fy;
    };
    // A resolution that is still 0 gives a factor of 0 instead of a division by zero.
    const auto perPixel = [](double v, int dpi) { return dpi > 0 ? v / dpi : 0.0; };
    switch (mapMode) {
    case 1:
        set(FO_UNIT_INCH, perPixel(1.0, g_mappingMode.Get(FALSE)), perPixel(1.0, g_mappingMode.Get(TRUE)));
        break;
    case 2: set(FO_UNIT_MILLIMETER, Single(0.1), Single(0.1)); break;
    case 3: set(FO_UNIT_MILLIMETER, Single(0.01), Single(0.01)); break;
    case 4: set(FO_UNIT_INCH, Single(0.01), Single(0.01)); break;
    case 5: set(FO_UNIT_INCH, Single(0.001), Single(0.001)); break;
    case 6: set(FO_UNIT_INCH, 1.0 / 1440.0, 1.0 / 1440.0); break;
    case 7:
    // One logical unit covers viewport / window pixels, brought to inches: extents of 200 over 100
    // at 96 dpi give 2 / 96, about 0.0208. A zero window extent leaves the viewport extent
    // undivided.
    case 8: {
        double sx = viewportExt.cx, sy = viewportExt.cy;
        if (windowExt.cx != 0) sx /= windowExt.cx;
        if (windowExt.cy != 0) sy /= windowExt.cy;
        set(FO_UNIT_INCH, perPixel(sx, g_mappingMode.Get(FALSE)), perPixel(sy, g_mappingMode.Get(TRUE)));
        break;
    }
    default: break;
    }
}

double FOPointsInMappingMode(int mapMode, double dPoints)
{
    // Equal extents cancel out, so modes 7 and 8 give the same factors as mode 1.
    const SIZE ext{1000, 1000};
    int nUnitX = 0, nUnitY = 0;
    double dFactorX = 0.0, dFactorY = 0.0;
    FOMappingModeUnits(mapMode, ext, ext, nUnitX, dFactorX, nUnitY, dFactorY);
    const double v = FOConvertUnit(FO_UNIT_POINT, nUnitX, dPoints);
    // The factor is the size of one logical unit, so dividing by it gives their number: in mode 6,
    // 72 points are 1 inch and about 1440 units.
    return dFactorX != 0.0 ? v / dFactorX : v;
}

// Copies of the resolution that are already filled keep their old values. The returned pointer
// lets a caller put the former source back.
FOScreenResolutionSource FOSetScreenResolutionSource(FOScreenResolutionSource source)
{
    return std::exchange(g_pResolutionSource, source);
}
