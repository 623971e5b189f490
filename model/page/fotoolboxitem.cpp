#include "page/fotoolboxitem.h"

#include "archive.h"
#include "file.h"
#include "shape/focompositeshape.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"

#include <new>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CFOToolBoxItem, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// Registered at start-up, as the shape format is.
[[maybe_unused]] const UINT g_nToolBoxFormatAtStart = FOGetToolBoxItemClipFormat();

}  // namespace

UINT FOGetToolBoxItemClipFormat()
{
    // The registrar answers the same id for the same name; asking again follows a registrar
    // installed after start-up.
    return FORegisterClipboardFormat(kFOToolBoxItemFormatName);
}

BOOL FOReadPayloadBytes(const BYTE* pData, std::size_t nSize, const std::function<void(CArchive&)>& read,
                        CString* pstrReason)
{
    const auto refuse = [pstrReason](const CString& strWhy) {
        if (pstrReason)
            *pstrReason = strWhy;
        return FALSE;
    };
    if (!pData || nSize == 0)
        return refuse(CString(u"no data"));
    if (nSize > kFOMaxPayloadBytes)
        return refuse(CString(u"more than 16 MiB of data"));
    std::vector<BYTE> copy;
    try {
        copy.assign(pData, pData + nSize);
    } catch (const std::bad_alloc&) {
        return refuse(CString(u"out of memory"));
    }
    try {
        CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        read(ar);
        ar.Close();
    } catch (const CException& e) {
        return refuse(e.GetMessage().IsEmpty() ? CString(u"unreadable data") : e.GetMessage());
    } catch (const std::bad_alloc&) {
        return refuse(CString(u"out of memory"));
    }
    return TRUE;
}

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

BOOL CFOToolBoxItem::SetIconFromResource(UINT nIDIcon, COLORREF crTransparent)
{
    m_crIconTransparent = crTransparent;
    const BOOL bLoaded = m_icon.LoadIconResource(nIDIcon, crTransparent);
    if (!bLoaded)
        m_icon.Clear();
    m_nIconWidth = static_cast<int>(m_icon.GetWidth());
    m_nIconHeight = static_cast<int>(m_icon.GetHeight());
    return bLoaded;
}

void CFOToolBoxItem::Swap(CFOToolBoxItem& other)
{
    if (&other == this)
        return;
    CFOImageIcon icon;
    icon.TakeOver(m_icon);
    m_icon.TakeOver(other.m_icon);
    other.m_icon.TakeOver(icon);
    std::swap(m_strName, other.m_strName);
    std::swap(m_nType, other.m_nType);
    std::swap(m_strSpare, other.m_strSpare);
    std::swap(m_crIconTransparent, other.m_crIconTransparent);
    std::swap(m_pComposite, other.m_pComposite);
    std::swap(m_strDescription, other.m_strDescription);
    std::swap(m_nIconWidth, other.m_nIconWidth);
    std::swap(m_nIconHeight, other.m_nIconHeight);
    std::swap(m_nVersion, other.m_nVersion);
    std::swap(m_nAsIs, other.m_nAsIs);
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
    if (ar.IsStoring()) {
        m_nVersion = kPayloadVersion;
        m_pComposite->SerializeWithPool(ar);
        ar << m_strName << m_strDescription << static_cast<LONG>(m_nType) << m_strSpare
           << static_cast<DWORD>(m_crIconTransparent) << static_cast<LONG>(m_nVersion) << static_cast<LONG>(m_nAsIs);
        m_icon.Serialize(ar);
        return;
    }
    m_pComposite->SerializeWithPool(ar);
    LONG nType = 0, nVersion = 0, nAsIs = 0;
    DWORD crIcon = 0;
    ar >> m_strName >> m_strDescription >> nType >> m_strSpare >> crIcon >> nVersion >> nAsIs;
    m_nType = nType;
    m_crIconTransparent = crIcon;
    m_nVersion = nVersion;
    m_nAsIs = nAsIs;
    m_icon.Serialize(ar);
}

BOOL FOLoadToolBoxItemFromBytes(CFOToolBoxItem* pItem, const BYTE* pData, std::size_t nSize, CString* pstrReason)
{
    if (!pItem) {
        if (pstrReason)
            *pstrReason = CString(u"no item");
        return FALSE;
    }
    CFOToolBoxItem fresh;
    if (!FOReadPayloadBytes(pData, nSize, [&fresh](CArchive& ar) { fresh.SerializeItem(ar); }, pstrReason))
        return FALSE;
    pItem->Swap(fresh);
    return TRUE;
}
