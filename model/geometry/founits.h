#pragma once
// Conversions between the length units of pages, rulers and dialogs, and device pixels.
#include "geometry.h"

// Unit codes.
enum FOUnit : int {
    FO_UNIT_NONE = -1,
    FO_UNIT_INCH = 0,
    FO_UNIT_FOOT = 1,
    FO_UNIT_MILLIMETER = 2,
    FO_UNIT_CENTIMETER = 3,
    FO_UNIT_METER = 4,
    FO_UNIT_KILOMETER = 5,
    FO_UNIT_YARD = 6,
    FO_UNIT_MILE = 7,
    FO_UNIT_POINT = 8,
    FO_UNIT_TWIP = 9,
    FO_UNIT_USER = 10,
};

// Converts a value of the source unit into the target unit; a target outside 0..10 gives 0.
// Conversions into or out of the user-defined unit give 0 while its factor is 0.
class FOUnitConverter {
public:
    virtual ~FOUnitConverter() = default;

    static double InchesToUnit(int target, double value);
    static double FeetToUnit(int target, double value);
    static double YardsToUnit(int target, double value);
    static double MilesToUnit(int target, double value);
    static double MillimetresToUnit(int target, double value);
    static double CentimetresToUnit(int target, double value);
    static double MetresToUnit(int target, double value);
    static double KilometresToUnit(int target, double value);
    static double PointsToUnit(int target, double value);
    static double UserUnitsToUnit(int target, double value);
};

// User units per inch of the user-defined unit (10); 0 until set.
int FOGetUserUnitFactor();
void FOSetUserUnitFactor(int nUnitsPerInch);

// Source -1 returns the value unchanged; a source outside -1..10 gives 0.
double FOConvertUnit(int source, int target, double value);

// Device pixels and units at the screen's resolution (the vertical one when bVertical is set).
double FOPixelsToUnit(int unit, int pixels, BOOL bVertical);
int FOUnitToPixels(int unit, double value, BOOL bVertical);
double FOUnitToPixelsF(int unit, double value, BOOL bVertical);

// The unit and the size of one logical unit in it, per axis, for a mapping mode (1-8);
// the outputs are left alone for other modes.
void FOMappingModeUnits(int mapMode, const SIZE& windowExt, const SIZE& viewportExt, int& unitX, double& factorX,
                        int& unitY, double& factorY);
// A length in points in the logical units of a mapping mode (its horizontal unit, at equal
// extents); the points themselves for a mode without units.
double FOPointsInMappingMode(int mapMode, double dPoints);

// Where the screen's logical pixels per inch come from (96 by 96 until the drawing layer
// installs its own). Each conversion reads it once and keeps the answer.
using FOScreenResolutionSource = void (*)(int& nLogPixelsX, int& nLogPixelsY);
// Gives back the source it replaces.
FOScreenResolutionSource FOSetScreenResolutionSource(FOScreenResolutionSource source);
