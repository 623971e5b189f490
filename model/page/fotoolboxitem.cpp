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

namespace {

void ToolBoxItemTexts(CArchive& ar, CString& strName, CString& strDescription, int& nType, int& nAsIs)
{
    if (ar.IsStoring()) {
        ar << strName << strDescription << static_cast<LONG>(nType) << static_cast<LONG>(nAsIs);
        return;
    }
    LONG nReadType = 0, nReadAsIs = 0;
    ar >> strName >> strDescription >> nReadType >> nReadAsIs;
    nType = nReadType;
    nAsIs = nReadAsIs;
}

}  // namespace

void CFOToolBoxItem::Serialize(CArchive& ar)
{
    int nValue = 0;
    m_pComposite->SerializeChildList(ar, &nValue);
    ToolBoxItemTexts(ar, m_strName, m_strDescription, m_nType, m_nAsIs);
}

void CFOToolBoxItem::SerializeItem(CArchive& ar)
{
    m_pComposite->SerializeWithPool(ar);
    ToolBoxItemTexts(ar, m_strName, m_strDescription, m_nType, m_nAsIs);
}
