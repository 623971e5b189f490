#pragma once
// The ruler bars of a canvas as the canvas sees them: a shape (positioned, shown, drawn and
// given its page through the shape's own operations) with an orientation and a unit code. The
// ruler library installs the maker of the bars; without it a canvas has no rulers.
#include "geometry.h"

class CFODrawShape;

// Unit codes of the ruler ticks and labels.
enum : int {
    FO_RULER_INCH = 0,
    FO_RULER_FOOT = 1,
    FO_RULER_MILLIMETER = 2,
    FO_RULER_CENTIMETER = 3,
    FO_RULER_METER = 4,
    FO_RULER_PIXEL = 10,
};

class FORulerBar {
public:
    virtual ~FORulerBar() = default;
    // The shape the bar is; it lives as long as the bar.
    virtual CFODrawShape* GetRulerShape() = 0;
    // 0 horizontal, 1 vertical.
    virtual int GetOrientation() const = 0;
    virtual int GetRulerUnit() const = 0;
    virtual void SetRulerUnit(int nUnit) = 0;
};

// Makes a bar of the orientation, unit code and logical rectangle; owned by the caller.
using FORulerBarMaker = FORulerBar* (*)(int nOrientation, int nUnit, const CRect& rect);
// Null removes the maker.
void FOSetRulerBarMaker(FORulerBarMaker pfnMake);
FORulerBarMaker FOGetRulerBarMaker();
