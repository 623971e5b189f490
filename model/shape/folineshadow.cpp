/*
 * Saves a DC's state, then sets it up with the shape's shadow brush, pen and colours.
 */
#include "shape/folineshadow.h"

#include "dc.h"
#include "shape/fodrawshape.h"

void FOPrepareLineShadowDC(CFODrawShape* pShape, CDC* pDC)
{
    if (!pShape || !pDC)
        return;
    pDC->SaveDC();
    // The state is already saved here, so this return still needs a matching restore.
    if (CFODrawShape::GetDrawOverride() || !pShape->GetWithShadow())
        return;
    pDC->SelectObject(pShape->GetShadowBrush(pDC));
    pDC->SelectObject(pShape->GetShadowPen(pDC));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(pShape->GetPropShadowColor());
    pDC->SetTextColor(pShape->GetPropShadowPatternColor());
}
