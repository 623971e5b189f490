#include "page/foportlinks.h"

#include "shape/fodrawshape.h"

#include <algorithm>

BOOL FOLinkOps::SetBendIndex(int nIndex, int x, int y)
{
    auto* pShape = dynamic_cast<CFODrawShape*>(this);
    if (!pShape || pShape->GetTrackPointCount() <= 0 || !pShape->GetTrackPointArray())
        return FALSE;
    nIndex = std::clamp(nIndex, 0, pShape->GetTrackPointCount() - 1);
    pShape->GetTrackPointArray()[nIndex] = POINT{x, y};
    return TRUE;
}
