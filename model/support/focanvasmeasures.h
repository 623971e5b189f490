#pragma once
// Values of the canvas that changed its mapping mode last, shared by every page and shape of
// the process: a measuring DC that canvas prepared, the length of 10 points in its logical
// units (the horizontal and vertical dimension lines) and the label font of 8 points in them
// (the page's drawing of a clip box). Each is null or its default until a canvas sets it.
#include <memory>

class CDC;
class CFont;

struct FOCanvasMeasures {
    FOCanvasMeasures();
    ~FOCanvasMeasures();
    std::unique_ptr<CDC> pMeasureDC;
    int nTenPointLength = 10;
    std::unique_ptr<CFont> pLabelFont;
};

FOCanvasMeasures& FOGetCanvasMeasures();
