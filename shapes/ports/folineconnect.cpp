/*
 * Registers the crossing record classes for serialization and, when a connect dies, deletes the
 * bridges it owns through the container's untyped pointers.
 */
#include "ports/folineconnect.h"

#include "archive.h"

IMPLEMENT_SERIAL(CFOLineBridge, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOLineConnect, FOPLine, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOOrthogonalLineConnect, CFOLineConnect, 1 | VERSIONABLE_SCHEMA)

CFOLineConnect::~CFOLineConnect()
{
    for (ULONG i = 0; i < m_bridges.GetCount(); ++i)
        delete static_cast<CFOLineBridge*>(m_bridges.GetObject(i));
    m_bridges.Clear();
}
