#include "security/pxsecuritycolor.h"
#include "pxtemplate_p.h"

#include "archive.h"
#include "exception.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fodrawshape.h"
#include "texthelpers.h"

IMPLEMENT_SERIAL(CPXSecurityColor, CObject, 1)
IMPLEMENT_SERIAL(CPXSecuritySetting, CObject, 1)

CharColorEntry* CharColorEntry::Clone() const
{
    auto* p = new CharColorEntry(m_fPosition, m_dwColor);
    p->m_strText = m_strText;
    return p;
}

void CharColorEntry::SetText(const CString& strText)
{
    m_strText = strText.GetLength() > nMaxKeyText ? strText.Left(nMaxKeyText) : strText;
}

void DeleteColorEntries(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete static_cast<CharColorEntry*>(list.GetNext(pos));
    list.RemoveAll();
}

void CloneColorEntries(const CObList& from, CObList& to)
{
    POSITION pos = from.GetHeadPosition();
    while (pos)
        to.AddTail(static_cast<const CharColorEntry*>(from.GetNext(pos))->Clone());
}

CharColorEntry* GetColorEntry(const CObList& list, INT_PTR nIndex)
{
    if (nIndex < 0 || nIndex >= list.GetCount())
        return nullptr;
    POSITION pos = list.FindIndex(nIndex);
    return pos ? static_cast<CharColorEntry*>(list.GetAt(pos)) : nullptr;
}

COLORREF ArgbToColorRef(DWORD dwArgb)
{
    return RGB((dwArgb >> 16) & 0xFF, (dwArgb >> 8) & 0xFF, dwArgb & 0xFF);
}

namespace {

void AddEntries(CObList& list, const float* pPositions, const DWORD* pColors, int n)
{
    for (int i = 0; i < n; ++i)
        list.AddTail(new CharColorEntry(pPositions[i], pColors[i]));
}

const float kPositions[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

int ReadCount(CArchive& ar)
{
    const int n = ReadInt(ar);
    if (n < 0)
        throw CArchiveException(CArchiveException::badIndex, CString(), CString(u"negative colour count"));
    return n;
}

void WriteEntries(CArchive& ar, const CObList& list, bool bWithText)
{
    ar << static_cast<LONG>(list.GetCount());
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        const auto* p = static_cast<const CharColorEntry*>(list.GetNext(pos));
        ar << p->m_fPosition << static_cast<LONG>(p->m_dwColor);
        if (bWithText)
            ar << p->GetText();
    }
}

// Entries are added as they are read, so a truncated record costs no more than its bytes.
void ReadEntries(CArchive& ar, CObList& list, bool bWithText)
{
    const int n = ReadCount(ar);
    for (int i = 0; i < n; ++i) {
        auto* p = new CharColorEntry;
        list.AddTail(p);
        LONG nColor = 0;
        ar >> p->m_fPosition >> nColor;
        p->m_dwColor = static_cast<DWORD>(nColor);
        if (bWithText) {
            CString str;
            ar >> str;
            p->SetText(str);
        }
    }
}

}  // namespace

// ---- Per-character colours

CPXSecurityColor::CPXSecurityColor()
{
    const DWORD colors[5] = {0xFF000000u, 0xFF000000u, 0xFFC40000u, 0xFF0000FFu, 0xFFFF0000u};
    AddEntries(m_entries, kPositions, colors, 5);
}

CPXSecurityColor::~CPXSecurityColor()
{
    DeleteColorEntries(m_entries);
    DeleteColorEntries(m_prepared);
}

void CPXSecurityColor::Copy(const CPXSecurityColor& other)
{
    if (&other == this)
        return;
    m_nMode = other.m_nMode;
    m_nRandomOrder = other.m_nRandomOrder;
    DeleteColorEntries(m_entries);
    CloneColorEntries(other.m_entries, m_entries);
    m_nKeyMode = other.m_nKeyMode;
    m_strKeyTemplate = other.m_strKeyTemplate;
    DeleteColorEntries(m_prepared);
    m_nCycleLength = 0;
}

void CPXSecurityColor::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(1) << static_cast<LONG>(m_nMode);
        WriteEntries(ar, m_entries, true);
        ar << static_cast<LONG>(m_nRandomOrder) << static_cast<LONG>(m_nKeyMode) << m_strKeyTemplate;
        return;
    }
    ReadInt(ar);  // version
    m_nMode = ReadInt(ar);
    DeleteColorEntries(m_entries);
    DeleteColorEntries(m_prepared);
    ReadEntries(ar, m_entries, true);
    m_nRandomOrder = ReadInt(ar);
    m_nKeyMode = ReadInt(ar);
    ar >> m_strKeyTemplate;
}

void CPXSecurityColor::PrepareForShape(CFODrawShape* pShape)
{
    m_crDefault = 0;
    if (pShape) {
        FOPPropertyValue value;
        if (pShape->GetPropValue(value, P_ID_FONT_COLOR)) {
            switch (value.m_nKind) {
            case FOP_KIND_COLOR: m_crDefault = value.m_crValue; break;
            case FOP_KIND_DWORD: m_crDefault = value.m_dwValue; break;
            case FOP_KIND_INT: m_crDefault = static_cast<COLORREF>(value.m_nValue); break;
            default: break;
            }
        }
    }
    DeleteColorEntries(m_prepared);
    m_nCycleLength = 0;
    if (m_nMode != 1)
        return;

    CObList working;
    const CString strKeys = (m_nKeyMode == 1 && pShape) ? pShape->SubstituteDataFields(m_strKeyTemplate) : CString();
    const CharColorEntry* pFirst = GetColorEntry(m_entries, 0);
    if (m_nKeyMode == 1 && !strKeys.IsEmpty() && pFirst) {
        working.AddTail(pFirst->Clone());
        for (int i = 0; i < strKeys.GetLength(); ++i) {
            const CString strChar(strKeys[i]);
            const CharColorEntry* pMatch = pFirst;
            POSITION pos = m_entries.GetHeadPosition();
            m_entries.GetNext(pos);  // the first entry is the fallback
            while (pos) {
                const auto* p = static_cast<const CharColorEntry*>(m_entries.GetNext(pos));
                if (p->GetText() == strChar) {
                    pMatch = p;
                    break;
                }
            }
            working.AddTail(pMatch->Clone());
        }
    } else {
        CloneColorEntries(m_entries, working);
    }

    if (m_nRandomOrder == 1 && !working.IsEmpty()) {
        if (pShape && pShape->NeedsNewRandomOrder() == 1)
            RandomPermutation(static_cast<int>(working.GetCount()) - 1, m_arOrder);
        m_prepared.AddTail(static_cast<CharColorEntry*>(working.GetHead())->Clone());
        for (INT_PTR i = 0; i < m_arOrder.GetSize(); ++i) {
            if (const CharColorEntry* p = GetColorEntry(working, 1 + m_arOrder[i]))
                m_prepared.AddTail(p->Clone());
        }
    } else {
        CloneColorEntries(working, m_prepared);
    }
    DeleteColorEntries(working);
    m_nCycleLength = static_cast<int>(m_prepared.GetCount()) - 1;
}

COLORREF CPXSecurityColor::GetCharColor(int nIndex) const
{
    if (m_nMode != 1 || m_nCycleLength < 1 || nIndex < 0)
        return m_crDefault;
    const CharColorEntry* p = GetColorEntry(m_prepared, (nIndex % m_nCycleLength) + 1);
    return p ? ArgbToColorRef(p->m_dwColor) : m_crDefault;
}

// ---- Colour list and gradient

CPXSecuritySetting::CPXSecuritySetting()
{
    const DWORD list[5] = {0xFF000000u, 0xFF007B7Bu, 0xFFC40000u, 0xFF0000FFu, 0xFF000000u};
    const DWORD stops[5] = {0xFF000000u, 0xFFC40000u, 0xFF007B7Bu, 0xFF0000FFu, 0xFF000000u};
    AddEntries(m_colorList, kPositions, list, 5);
    AddEntries(m_gradientStops, kPositions, stops, 5);
}

CPXSecuritySetting::~CPXSecuritySetting()
{
    DeleteColorEntries(m_colorList);
    DeleteColorEntries(m_gradientStops);
}

void CPXSecuritySetting::Copy(const CPXSecuritySetting& other)
{
    if (&other == this)
        return;
    m_nVersion = other.m_nVersion;
    m_nFillMode = other.m_nFillMode;
    m_nAlpha = other.m_nAlpha;
    m_nDirection = other.m_nDirection;
    m_nRandomListOrder = other.m_nRandomListOrder;
    DeleteColorEntries(m_colorList);
    CloneColorEntries(other.m_colorList, m_colorList);
    m_nKeyMode = other.m_nKeyMode;
    m_strKeyTemplate = other.m_strKeyTemplate;
    m_nBlockCountA = other.m_nBlockCountA;
    m_nBlockCountB = other.m_nBlockCountB;
    m_nGradientMode = other.m_nGradientMode;
    m_nRandomGradient = other.m_nRandomGradient;
    DeleteColorEntries(m_gradientStops);
    CloneColorEntries(other.m_gradientStops, m_gradientStops);
}

void CPXSecuritySetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_nVersion = nCurrentVersion;
        ar << static_cast<LONG>(m_nVersion) << static_cast<LONG>(m_nFillMode) << static_cast<LONG>(m_nAlpha)
           << static_cast<LONG>(m_nDirection) << static_cast<LONG>(m_nRandomListOrder);
        WriteEntries(ar, m_colorList, true);
        ar << static_cast<LONG>(m_nGradientMode) << static_cast<LONG>(m_nRandomGradient);
        WriteEntries(ar, m_gradientStops, false);
        ar << static_cast<LONG>(m_nKeyMode) << m_strKeyTemplate << static_cast<LONG>(m_nBlockCountA)
           << static_cast<LONG>(m_nBlockCountB);
        return;
    }
    DeleteColorEntries(m_colorList);
    DeleteColorEntries(m_gradientStops);
    m_nVersion = ReadInt(ar);
    m_nFillMode = ReadInt(ar);
    m_nAlpha = ReadInt(ar);
    m_nDirection = ReadInt(ar);
    if (m_nVersion >= 1)
        m_nRandomListOrder = ReadInt(ar);
    ReadEntries(ar, m_colorList, m_nVersion >= 2);
    m_nGradientMode = ReadInt(ar);
    if (m_nVersion >= 1)
        m_nRandomGradient = ReadInt(ar);
    ReadEntries(ar, m_gradientStops, false);
    if (m_nVersion >= 2) {
        m_nKeyMode = ReadInt(ar);
        ar >> m_strKeyTemplate;
    }
    if (m_nVersion >= 3) {
        m_nBlockCountA = ReadInt(ar);
        m_nBlockCountB = ReadInt(ar);
    }
}
