/*
 * Registers the action base classes for runtime type checks and supplies their default behaviour.
 */
#include "action/foaction.h"

IMPLEMENT_DYNAMIC(CFOBaseAction, CObject)
IMPLEMENT_DYNAMIC(CFOAction, CFOBaseAction)

BOOL CFOBaseAction::Execute()
{
    return TRUE;
}

void CFOAction::SetUpdateRect(const CRect& rcUpdate)
{
    if (!rcUpdate.IsRectEmpty())
        m_rcUpdate = rcUpdate;
}

