// The arrow-end properties of a shape.
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

namespace {
int ArrowPropOr(CFODrawShape& shape, int nPropId, int nDefault)
{
    int n = nDefault;
    return shape.GetPropInt(n, nPropId) ? n : nDefault;
}
}  // namespace

int CFODrawShape::GetPropStartArrow() { return ArrowPropOr(*this, P_ID_STARTARROW, 0); }

int CFODrawShape::GetPropEndArrow() { return ArrowPropOr(*this, P_ID_ENDARROW, 0); }

int CFODrawShape::GetPropStartArrowWidth() { return ArrowPropOr(*this, P_ID_STARTARROWWIDTH, 5); }

int CFODrawShape::GetPropEndArrowWidth() { return ArrowPropOr(*this, P_ID_ENDARROWWIDTH, 5); }

int CFODrawShape::GetPropStartArrowLength() { return ArrowPropOr(*this, P_ID_STARTARROWLENGTH, 6); }

int CFODrawShape::GetPropEndArrowLength() { return ArrowPropOr(*this, P_ID_ENDARROWLENGTH, 6); }

void CFODrawShape::SetPropStartArrow(int nStyle)
{
    if (SetPropInt(P_ID_STARTARROW, nStyle))
        SetStartArrowType(nStyle);
}

void CFODrawShape::SetPropEndArrow(int nStyle)
{
    if (SetPropInt(P_ID_ENDARROW, nStyle))
        SetEndArrowType(nStyle);
}
