#include "shape/foheldref.h"

#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"
#include "support/foglobals.h"

void FOClearContainer(FOPContainer& container) { container.Clear(); }

CString FOGetShapeToolTip(CFODrawShape* pShape)
{
    CString strTip;
    if (pShape && pShape->GetPropString(strTip, P_ID_TOOPTIP))
        return strTip;
    return FOGetGlobalResources().m_strToolTipDefault;
}
