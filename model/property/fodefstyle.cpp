/*
 * Copies and archives the default style and the line description record, and holds the
 * process-wide table of styles. Both records pass each field through small helpers that store or
 * load by the archive's direction, so one list of calls is writer and reader at once and its order
 * is the stored layout. Copy construction and assignment both end in CopyFrom, so a new field has
 * to be added there, and in Serialize too if it is to be kept. The table deletes the styles in its
 * list when it is destroyed.
 */
#include "property/fodefstyle.h"

#include "archive.h"
#include "coll.h"
#include "support/foglobals.h"

IMPLEMENT_SERIAL(CFOPShapeDefaultStyle, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFODefStyleData, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(FOPLineInfo, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// BOOL fields pass through here too, as BOOL is an int. Loading goes through a local, so a read
// that throws leaves the field as it was.
void Int(CArchive& ar, int& n)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(n);
    } else {
        LONG v = 0;
        ar >> v;
        n = v;
    }
}

void Color(CArchive& ar, COLORREF& cr)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(cr);
    } else {
        DWORD v = 0;
        ar >> v;
        cr = v;
    }
}

void Short(CArchive& ar, SHORT& n)
{
    if (ar.IsStoring())
        ar << n;
    else
        ar >> n;
}

void Text(CArchive& ar, CString& s)
{
    if (ar.IsStoring())
        ar << s;
    else
        ar >> s;
}

}  // namespace

// --- CFOPShapeDefaultStyle

CFOPShapeDefaultStyle::CFOPShapeDefaultStyle()
    : m_strStyleName(u"Basic Style"),
      m_strFaceName(FOGetGlobalResources().m_strDefaultFontFace),
      m_nPointSize(static_cast<int>(FOGetGlobalResources().m_fDefaultFontPointSize))
{
}

// m_nPointSize has no initializer in the class, so this constructor depends on CopyFrom to give it
// a value.
CFOPShapeDefaultStyle::CFOPShapeDefaultStyle(const CFOPShapeDefaultStyle& other) : CObject() { CopyFrom(other); }

void CFOPShapeDefaultStyle::CopyFrom(const CFOPShapeDefaultStyle& other)
{
    if (this == &other)
        return;
    m_strStyleName = other.m_strStyleName;
    m_nReserved = other.m_nReserved;
    m_strFaceName = other.m_strFaceName;
    m_bVertical = other.m_bVertical;
    m_nPointSize = other.m_nPointSize;
    m_nWeight = other.m_nWeight;
    m_bItalic = other.m_bItalic;
    m_nClosedLineWidth = other.m_nClosedLineWidth;
    m_crClosedLineColor = other.m_crClosedLineColor;
    m_crFillColor = other.m_crFillColor;
    m_nBrushType = other.m_nBrushType;
    m_crPatternColor = other.m_crPatternColor;
    m_bShadow = other.m_bShadow;
    m_crShadowColor = other.m_crShadowColor;
    m_crSecondFillColor = other.m_crSecondFillColor;
    m_crOpenLineColor = other.m_crOpenLineColor;
    m_nOpenLineWidth = other.m_nOpenLineWidth;
    m_nReservedIndex1 = other.m_nReservedIndex1;
    m_nReservedIndex2 = other.m_nReservedIndex2;
}

// The stored order is not the declaration order: the shadow colour precedes the shadow flag, and
// the vertical flag comes last. No version is consulted, so moving, adding or dropping a call
// shifts the values read from existing archives.
void CFOPShapeDefaultStyle::Serialize(CArchive& ar)
{
    Text(ar, m_strStyleName);
    Int(ar, m_nReserved);
    Text(ar, m_strFaceName);
    Int(ar, m_nPointSize);
    Int(ar, m_nWeight);
    Int(ar, m_bItalic);
    Color(ar, m_crFillColor);
    Int(ar, m_nClosedLineWidth);
    Color(ar, m_crClosedLineColor);
    Int(ar, m_nBrushType);
    Color(ar, m_crPatternColor);
    Color(ar, m_crShadowColor);
    Int(ar, m_bShadow);
    Color(ar, m_crSecondFillColor);
    Color(ar, m_crOpenLineColor);
    Int(ar, m_nOpenLineWidth);
    Int(ar, m_nReservedIndex1);
    Int(ar, m_nReservedIndex2);
    Int(ar, m_bVertical);
}

// --- CFODefStyleData

CFODefStyleData::CFODefStyleData() : m_styles(std::make_unique<CObList>()) {}

CFODefStyleData::~CFODefStyleData() { DeleteStyles(); }

void CFODefStyleData::Serialize(CArchive&) {}

void CFODefStyleData::DeleteStyles()
{
    POSITION pos = m_styles->GetHeadPosition();
    // GetNext hands out the current style and moves pos on before the delete, so the loop does not
    // depend on the deleted object.
    while (pos)
        delete m_styles->GetNext(pos);
    // The list still holds the deleted pointers at this point; emptying it lets DeleteStyles run
    // again, as the destructor does.
    m_styles->RemoveAll();
}

CFODefStyleData& FOGetDefStyleData()
{
    // The two member styles read the global resources in their constructors, so those must be
    // usable at the first call.
    static CFODefStyleData data;
    return data;
}

// --- FOPLineInfo

FOPLineInfo::FOPLineInfo(FOPLineInfo* pNext, SHORT nShort1, int nSize1, SHORT nShort2, int nSize2, int nSize3)
    : m_pNext(pNext), m_nShort1(nShort1), m_nSize1(nSize1), m_nShort2(nShort2), m_nSize2(nSize2), m_nSize3(nSize3)
{
}

// The link is copied as a bare pointer: both records then lead to the same next one, and neither
// deletes it.
void FOPLineInfo::CopyFrom(const FOPLineInfo& other)
{
    if (this == &other)
        return;
    m_nFlag1 = other.m_nFlag1;
    m_nValue2 = other.m_nValue2;
    m_pNext = other.m_pNext;
    m_nShort1 = other.m_nShort1;
    m_nSize1 = other.m_nSize1;
    m_nShort2 = other.m_nShort2;
    m_nSize2 = other.m_nSize2;
    m_nSize3 = other.m_nSize3;
    m_nFlag3 = other.m_nFlag3;
    m_nValue4 = other.m_nValue4;
    m_crColor1 = other.m_crColor1;
    m_crColor2 = other.m_crColor2;
    m_nFlag4 = other.m_nFlag4;
    m_nValue5 = other.m_nValue5;
}

// Loading leaves m_pNext alone, so a record that is reused keeps its earlier link.
void FOPLineInfo::Serialize(CArchive& ar)
{
    // The link is a pointer in memory: the slot carries 0 and reading drops it.
    int nLinkSlot = 0;
    Int(ar, nLinkSlot);
    Short(ar, m_nShort1);
    Int(ar, m_nSize1);
    Short(ar, m_nShort2);
    Int(ar, m_nSize2);
    Int(ar, m_nSize3);
    Int(ar, m_nFlag3);
    Int(ar, m_nValue4);
    Color(ar, m_crColor1);
    Int(ar, m_nFlag1);
    Int(ar, m_nValue2);
    Color(ar, m_crColor2);
    Int(ar, m_nFlag4);
}
