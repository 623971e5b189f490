#pragma once
// A port that belongs to one item of a list control: links attach to the left or right end of
// the item's row, or to the control's top or bottom edge. The list control makes, finds and
// places these ports by their four fields; everything else is the port's.
#include "ports/foportshape.h"

class CFOListPortShape : public CFOPortShape {
    DECLARE_SERIAL(CFOListPortShape)
public:
    CFOListPortShape() = default;
    CFOListPortShape(const CFOListPortShape& other);
    CFOListPortShape& operator=(const CFOListPortShape&) = delete;

    CFODrawShape* Copy() const override;
    // The port's record, then item key, item end and the two edge flags as 32-bit integers.
    void Serialize(CArchive& ar) override;
    // A port has no shadow.
    void OnDrawShadow(CDC*) override {}

    // -1: no item.
    int m_nItemKey = -1;
    // 1: the left end of the item's row; 0: the right end.
    int m_nItemEnd = 1;
    BOOL m_bTopEdge = FALSE;
    BOOL m_bBottomEdge = FALSE;
};
