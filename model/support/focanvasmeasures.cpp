#include "support/focanvasmeasures.h"

#include "dc.h"
#include "gdiobj.h"

FOCanvasMeasures::FOCanvasMeasures() = default;
FOCanvasMeasures::~FOCanvasMeasures() = default;

FOCanvasMeasures& FOGetCanvasMeasures()
{
    // Never destroyed: its DC and font must not outlive the window system at exit.
    static auto* s_pMeasures = new FOCanvasMeasures;
    return *s_pMeasures;
}
