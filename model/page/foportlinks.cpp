/*
 * Gives links their shared default behaviour: moving a tracking point, letting go of a port and
 * naming the shape at the far end. A link knows its ports and a port's FOPortOps names its owner,
 * so the lookups go from link to port to owner and answer null when either step is missing.
 */
#include "page/foportlinks.h"

#include "shape/fodrawshape.h"

#include <algorithm>

BOOL FOLinkOps::SetBendIndex(int nIndex, int x, int y)
{
    auto* pShape = dynamic_cast<CFODrawShape*>(this);
    if (!pShape || pShape->GetTrackPointCount() <= 0 || !pShape->GetTrackPointArray())
        return FALSE;
    // The count was checked first because clamp needs an upper bound of at least 0; with 5 points,
    // index 9 moves point 4.
    nIndex = std::clamp(nIndex, 0, pShape->GetTrackPointCount() - 1);
    pShape->GetTrackPointArray()[nIndex] = POINT{x, y};
    return TRUE;
}

FOControlWindowOps* FOAsControlWindow(CFODrawShape* pShape) { return dynamic_cast<FOControlWindowOps*>(pShape); }

namespace {
CFODrawShape* OwnerOf(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps ? pOps->GetOwner() : nullptr;
}
}  // namespace

void FOLinkOps::DisconnectPort(CFODrawShape* pPort)
{
    if (!pPort)
        return;
    auto* pSelf = dynamic_cast<CFODrawShape*>(this);
    // A link from a port back to itself lets go of both ends.
    const BOOL bEnd = GetEndPort() == pPort;
    // Both ends are compared before either is cleared.
    const BOOL bStart = GetStartPort() == pPort;
    if (!bEnd && !bStart)
        return;
    if (FOPortOps* pOps = FOAsPort(pPort))
        pOps->RemoveLink(pSelf);
    if (bEnd)
        SetEndPort(nullptr);
    if (bStart)
        SetStartPort(nullptr);
}

CFODrawShape* FOLinkOps::GetOtherShape(CFODrawShape* pPort)
{
    if (!pPort)
        return nullptr;
    if (GetStartPort() == pPort)
        return OwnerOf(GetEndPort());
    if (GetEndPort() == pPort)
        return OwnerOf(GetStartPort());
    return nullptr;
}

CFODrawShape* FOLinkOps::GetStartShapeIfEndPort(CFODrawShape* pPort)
{
    return pPort && GetEndPort() == pPort ? OwnerOf(GetStartPort()) : nullptr;
}

CFODrawShape* FOLinkOps::GetEndShapeIfStartPort(CFODrawShape* pPort)
{
    return pPort && GetStartPort() == pPort ? OwnerOf(GetEndPort()) : nullptr;
}
