#include "page/fotoolboxitem.h"

#include "archive.h"
#include "shape/focompositeshape.h"
#include "support/foglobals.h"

IMPLEMENT_SERIAL(CFOToolBoxItem, CObject, 1 | VERSIONABLE_SCHEMA)

CFOToolBoxItem::CFOToolBoxItem()
    : m_strName(FOGetGlobalResources().m_strToolboxTitle),
      m_pComposite(new CFOCompositeShape),
      m_strDescription(FOGetGlobalResources().m_strToolboxItemDesc)
{
    m_pComposite->AddRef();
    const POINT origin[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const int nPoints = 4;
    m_pComposite->SetPoints(origin, &nPoints);
}

CFOToolBoxItem::~CFOToolBoxItem()
{
    m_pComposite->Release();
    m_pComposite = nullptr;
}
