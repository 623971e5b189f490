#pragma once
// Helpers shared by the files of the data model (not part of its interface).
#include "property/fopropvalue.h"
#include "shape/fodrawshape.h"

#include <vector>

// The ports of a port-bearing shape in port order, then those of a composite's children.
void FOGatherPorts(CFODrawShape* pShape, std::vector<CFODrawShape*>& ports);

namespace {

inline FOPPropertyValue ColorValue(COLORREF cr)
{
    FOPPropertyValue v;
    v.SetColor(cr);
    return v;
}

inline void SetBoolProp(CFODrawShape* pShape, int nPropId, BOOL bValue)
{
    FOPPropertyValue value;
    value.SetBool(bValue);
    pShape->SetPropValue(nPropId, value);
}

inline bool IsOnView(CFODrawShape* pShape) { return pShape && pShape->IsNewShape() && pShape->IsVisible(); }

}  // namespace
