#pragma once
// The group that the canvas makes of selected shapes: a composite of type 89.
#include "shape/focompositeshape.h"

class CFOGroupShape : public CFOCompositeShape {
    DECLARE_SERIAL(CFOGroupShape)
public:
    static constexpr int kTypeId = 89;

    CFOGroupShape() { SetShapeType(kTypeId); }
    CFOGroupShape(const CFOGroupShape& other) = default;
    CFOGroupShape& operator=(const CFOGroupShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOGroupShape(*this); }
};
