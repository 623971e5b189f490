#pragma once
// The static text shape (type 2): a caption in a rectangle, the label of composites.
#include "shape/fodrawshape.h"

class CFOStaticShape : public CFODrawShape {
    DECLARE_SERIAL(CFOStaticShape)
public:
    static constexpr int kTypeId = 2;

    // Type 2, the caption drawn.
    CFOStaticShape();
    CFOStaticShape(const CFOStaticShape& other) = default;
    CFOStaticShape& operator=(const CFOStaticShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOStaticShape(*this); }
    // Four corner points (left-top, right-top, right-bottom, left-bottom), then the draw shape's
    // creation.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
};
