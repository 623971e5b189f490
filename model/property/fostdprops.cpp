/*
 * Implements thirteen concrete property classes, each of which holds one or more values, answers a
 * fixed set of numbered ids and can archive, clone and compare itself. Values arrive through
 * SetPropValue and leave through GetPropValue as tagged values, while a name table per class
 * supplies the id list and the display names. Serialize runs the base part first, then the class's
 * own fields in a fixed order. The registry relies on Clone, IsEqual and ValueHash to find or add
 * a shared object, so a new value has to be added to all the methods that handle values.
 */
#include "property/fostdprops.h"
#include "foarchiveio_p.h"

#include "archive.h"
#include "coll.h"
#include "support/foglobals.h"

#include <functional>
#include <type_traits>

// In MFC the number is the class schema: an archive holding another schema is refused for a class
// without VERSIONABLE_SCHEMA, and left to Serialize for one with it. The class name itself is
// written to the archive, so renaming a class makes stored objects unreadable. This schema is
// separate from m_nVersion, which the base Serialize reads and writes.
IMPLEMENT_SERIAL(CFOFillProperties, CFOBaseProperties, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOShadowProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOLineProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOFontProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOEventProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOImageExtProp, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOFontworkExtProp, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOCaptionProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFONameProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOFlatProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOTransparentProperties, CFOBaseProperties, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOToolTipProperties, CFOBaseProperties, 1)
IMPLEMENT_SERIAL(CFOCursorProperties, CFOBaseProperties, 1)

namespace {

// A row of a class's table. GetPropName searches the table and CollectPropIds walks it, so the row
// order is the order in which the ids are reported.
struct PropName {
    int nId;
    const char16_t* lpszName;
};

// The name of one of the class's ids, or an empty text.
template <std::size_t N>
CString NameOf(const PropName (&names)[N], int nPropId)
{
    for (const PropName& n : names)
        if (n.nId == nPropId)
            return CString(n.lpszName);
    return CString();
}

template <std::size_t N>
void AddIds(const PropName (&names)[N], FOPIdArray& arIds)
{
    for (const PropName& n : names)
        arIds.Add(n.nId);
}

// A row here needs a matching case in SetPropValue and GetPropValue of the class; an id listed
// without one would be collected and then answered with FALSE.
const PropName kFillNames[] = {{P_ID_BK_COLOR, u"Background Color"},
                               {P_ID_TRANSPARENT, u"Transparent"},
                               {P_ID_BURSHTYPE, u"Brush Type"},
                               {P_ID_BRUSHHATCH, u"Brush Hatch"},
                               {P_ID_PATTERNCOLOR, u"Pattern Color"}};
const PropName kShadowNames[] = {{P_ID_SHADOW_COLOR, u"Shadow Color"},
                                 {P_ID_SHADOW_PATTERN_COLOR, u"Shadow Pattern Color"},
                                 {P_ID_SHADOW_BRUSHTYPE, u"Shadow Brush Type"},
                                 {P_ID_SHADOW_BRUSHHATCH, u"Shadow Brush Hatch"}};
const PropName kLineNames[] = {{P_ID_LINE_WIDTH, u"Line Width"},
                               {P_ID_LINE_COLOR, u"Line Color"},
                               {P_ID_PEN_STYLE, u"Pen Style"},
                               {P_ID_NULL_PEN, u"Null Pen"}};
const PropName kFontNames[] = {{P_ID_FONT_FACENAME, u"Font Face Name"}, {P_ID_FONT_VERTICAL, u"Vertical Direction"},
                               {P_ID_FONT_POINTSIZE, u"Font Point Size"}, {P_ID_FONT_HEIGHT, u"Font Height"},
                               {P_ID_FONT_COLOR, u"Font Color"},          {P_ID_FONT_WEIGHT, u"Font Weight"},
                               {P_ID_FONT_ITALIC, u"Font Italic"},        {P_ID_FONT_UNDERLINE, u"Font Underline"},
                               {P_ID_FONT_STRIKEOUT, u"Font Strikout"}};
const PropName kEventNames[] = {{P_ID_EVENT_TYPE, u"Event Type"}, {P_ID_EVENT_STRING, u"Event String"}};
const PropName kImageNames[] = {{ID_FOP_PROP_BLUE, u"Blue Color Value"}, {ID_FOP_PROP_RED, u"Red Color Value"},
                                {ID_FOP_PROP_GREEN, u"Green Color Value"}, {ID_FOP_PROP_BRIGHT, u"Bright Value"},
                                {ID_FOP_PROP_CONT, u"Constrast Value"},  {ID_FOP_PROP_GAMMA, u"Gamma Value"}};
const PropName kFontworkNames[] = {{P_ID_LABEL, u"Label"},
                                   {P_ID_FACENAME, u"Fontwork Font Face Name"},
                                   {P_ID_FONTSIZE, u"Fontwork Font Size"},
                                   {P_ID_BOLD, u"Fontwork Font Bold"},
                                   {P_ID_ITALIC, u"Fontwork Font Italic"}};
const PropName kCaptionNames[] = {{P_ID_CAPTION, u"Object Caption"}};
const PropName kNameNames[] = {{P_ID_NAME, u"Object Name"}};
const PropName kFlatNames[] = {{P_ID_FLAT, u"Flat"}};
const PropName kTransparentNames[] = {{P_ID_TRANSPARENTVALUE, u"Transparent value"}};
const PropName kToolTipNames[] = {{P_ID_TOOPTIP, u"Showing ToolTip"}};
const PropName kCursorNames[] = {{P_ID_CURSOR_TYPE, u"Cursor Type"}};

// Both ends count: with 0 and 5, the value 5 passes and 6 does not.
bool InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

}  // namespace

// Every class: equal when the other is of the same object id and its values are equal.
#define FO_IMPLEMENT_IS_EQUAL(class_name)                                   \
    BOOL class_name::IsEqual(const CFOBaseProperties* pOther) const         \
    {                                                                       \
        if (!pOther || pOther->GetObjectId() != m_nObjectId)                \
            return FALSE;                                                   \
        return EqualValues(pOther);                                         \
    }

// Every class except the name object also keeps the name it gives as its own.
#define FO_IMPLEMENT_GET_PROP_NAME(class_name, names)               \
    void class_name::GetPropName(int nPropId, CString& strName)     \
    {                                                               \
        strName = NameOf(names, nPropId);                           \
        m_strName = strName;                                        \
    }

#define FO_IMPLEMENT_COLLECT(class_name, names) \
    void class_name::CollectPropIds(FOPIdArray& arIds) const { AddIds(names, arIds); }

// --- CFOFillProperties

CFOFillProperties::CFOFillProperties(int nObjectId)
    : CFOBaseProperties(nObjectId), m_crBkColor(FOGetGlobalResources().m_crBtnFace)
{
}

// The base part goes first because it carries the object id and the version. The fields have no
// tags, so the reading branch has to follow the storing branch exactly; swapping the pattern
// colour and the transparent flag on one side only would misread both.
void CFOFillProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        WriteColor(ar, m_crBkColor);
        WriteInt(ar, m_bTransparent);
        WriteColor(ar, m_crPatternColor);
        WriteInt(ar, m_nBrushType);
        WriteInt(ar, m_nBrushHatch);
    } else {
        m_crBkColor = ReadColor(ar);
        m_bTransparent = ReadInt(ar);
        m_crPatternColor = ReadColor(ar);
        m_nBrushType = ReadInt(ar);
        m_nBrushHatch = ReadInt(ar);
    }
}

// The property id alone picks the member that is read; the kind of the value is not consulted. A
// fresh value after SetInt(255) passed for P_ID_BK_COLOR therefore sets the colour 0, the
// untouched m_crValue, and the call still returns TRUE. Callers have to fill the member that
// belongs to the id.
BOOL CFOFillProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    switch (nPropId) {
    case P_ID_BK_COLOR:
        m_crBkColor = value.m_crValue;
        return TRUE;
    case P_ID_TRANSPARENT:
        m_bTransparent = value.m_bValue;
        return TRUE;
    case P_ID_BURSHTYPE:
        m_nBrushType = value.m_nValue;
        return TRUE;
    case P_ID_BRUSHHATCH:
        // An out-of-range hatch is dropped and the old one stays, yet the answer is TRUE: the
        // result tells whether the id is known, not whether the value was taken. With 3 stored,
        // setting 6 leaves 3.
        if (InRange(value.m_nValue, 0, 5))
            m_nBrushHatch = value.m_nValue;
        return TRUE;
    case P_ID_PATTERNCOLOR:
        m_crPatternColor = value.m_crValue;
        return TRUE;
    default:
        return FALSE;
    }
}

// The setters switch the kind along with the member, so what is read here can go straight into
// SetPropValue with the same id. On FALSE the value keeps what it held.
BOOL CFOFillProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    switch (nPropId) {
    case P_ID_BK_COLOR:
        value.SetColor(m_crBkColor);
        return TRUE;
    case P_ID_TRANSPARENT:
        value.SetBool(m_bTransparent);
        return TRUE;
    case P_ID_BURSHTYPE:
        value.SetInt(m_nBrushType);
        return TRUE;
    case P_ID_BRUSHHATCH:
        value.SetInt(m_nBrushHatch);
        return TRUE;
    case P_ID_PATTERNCOLOR:
        value.SetColor(m_crPatternColor);
        return TRUE;
    default:
        return FALSE;
    }
}

// GetPropName changes the object: an id missing from the table gives an empty text and empties
// m_strName as well. The name takes no part in EqualValues, so naming a registered object does not
// affect how the registry finds it.
FO_IMPLEMENT_GET_PROP_NAME(CFOFillProperties, kFillNames)
FO_IMPLEMENT_COLLECT(CFOFillProperties, kFillNames)
FO_IMPLEMENT_IS_EQUAL(CFOFillProperties)

CFOBaseProperties* CFOFillProperties::Clone() const
{
    auto* p = new CFOFillProperties(m_nObjectId);
    p->CopyValues(this);
    // CopyValues does not carry the picture, so a clone gets it by this separate assignment.
    p->m_pPicture = m_pPicture;
    return p;
}

void CFOFillProperties::CopyValues(const CFOBaseProperties* pOther)
{
    auto* p = dynamic_cast<const CFOFillProperties*>(pOther);
    // Null, an object of another class and this very object all leave the values unchanged; the
    // first two make the cast give null.
    if (!p || p == this)
        return;
    m_nBrushType = p->m_nBrushType;
    m_nBrushHatch = p->m_nBrushHatch;
    m_crBkColor = p->m_crBkColor;
    m_bTransparent = p->m_bTransparent;
    m_crPatternColor = p->m_crPatternColor;
}

BOOL CFOFillProperties::EqualValues(const CFOBaseProperties* pOther) const
{
    // A failed cast makes the result FALSE, so an object of an unrelated class is not equal even
    // when it carries the same object id.
    auto* p = dynamic_cast<const CFOFillProperties*>(pOther);
    return p && m_nBrushType == p->m_nBrushType && m_nBrushHatch == p->m_nBrushHatch &&
           m_crBkColor == p->m_crBkColor && m_bTransparent == p->m_bTransparent &&
           m_crPatternColor == p->m_crPatternColor;
}

// --- CFOShadowProperties

CFOShadowProperties::CFOShadowProperties(int nObjectId)
    : CFOBaseProperties(nObjectId), m_crShadowColor(FOGetGlobalResources().m_crBtnShadow)
{
}

// The layout differs from the fill's: both colours come first and there is no transparent flag, so
// the two records cannot be read for each other.
void CFOShadowProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        WriteColor(ar, m_crShadowColor);
        WriteColor(ar, m_crShadowPatternColor);
        WriteInt(ar, m_nShadowBrushType);
        WriteInt(ar, m_nShadowBrushHatch);
    } else {
        m_crShadowColor = ReadColor(ar);
        m_crShadowPatternColor = ReadColor(ar);
        m_nShadowBrushType = ReadInt(ar);
        m_nShadowBrushHatch = ReadInt(ar);
    }
}

BOOL CFOShadowProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    switch (nPropId) {
    case P_ID_SHADOW_COLOR:
        m_crShadowColor = value.m_crValue;
        return TRUE;
    case P_ID_SHADOW_PATTERN_COLOR:
        m_crShadowPatternColor = value.m_crValue;
        return TRUE;
    case P_ID_SHADOW_BRUSHTYPE:
        m_nShadowBrushType = value.m_nValue;
        return TRUE;
    case P_ID_SHADOW_BRUSHHATCH:
        // The same 0 to 5 limit as for the fill hatch: other numbers leave the stored hatch as it
        // was while the id still counts as answered.
        if (InRange(value.m_nValue, 0, 5))
            m_nShadowBrushHatch = value.m_nValue;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CFOShadowProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    switch (nPropId) {
    case P_ID_SHADOW_COLOR:
        value.SetColor(m_crShadowColor);
        return TRUE;
    case P_ID_SHADOW_PATTERN_COLOR:
        value.SetColor(m_crShadowPatternColor);
        return TRUE;
    case P_ID_SHADOW_BRUSHTYPE:
        value.SetInt(m_nShadowBrushType);
        return TRUE;
    case P_ID_SHADOW_BRUSHHATCH:
        value.SetInt(m_nShadowBrushHatch);
        return TRUE;
    default:
        return FALSE;
    }
}

FO_IMPLEMENT_GET_PROP_NAME(CFOShadowProperties, kShadowNames)
FO_IMPLEMENT_COLLECT(CFOShadowProperties, kShadowNames)
FO_IMPLEMENT_IS_EQUAL(CFOShadowProperties)

CFOBaseProperties* CFOShadowProperties::Clone() const
{
    auto* p = new CFOShadowProperties(m_nObjectId);
    // The constructor took the shadow colour from the global resources; this call replaces it with
    // the colour of this object.
    p->CopyValues(this);
    return p;
}

void CFOShadowProperties::CopyValues(const CFOBaseProperties* pOther)
{
    auto* p = dynamic_cast<const CFOShadowProperties*>(pOther);
    if (!p || p == this)
        return;
    m_crShadowColor = p->m_crShadowColor;
    m_crShadowPatternColor = p->m_crShadowPatternColor;
    m_nShadowBrushType = p->m_nShadowBrushType;
    m_nShadowBrushHatch = p->m_nShadowBrushHatch;
}

BOOL CFOShadowProperties::EqualValues(const CFOBaseProperties* pOther) const
{
    // The object id was compared before, in IsEqual; called directly, this method ignores it and
    // looks at the values alone.
    auto* p = dynamic_cast<const CFOShadowProperties*>(pOther);
    return p && m_crShadowColor == p->m_crShadowColor && m_crShadowPatternColor == p->m_crShadowPatternColor &&
           m_nShadowBrushType == p->m_nShadowBrushType && m_nShadowBrushHatch == p->m_nShadowBrushHatch;
}

// --- CFOLineProperties

CFOLineProperties::CFOLineProperties(int nObjectId) : CFOBaseProperties(nObjectId) {}

// The null-pen flag is written before the pen style, whereas the name table lists them the other
// way round; the archive order is the one that has to stay.
void CFOLineProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        WriteInt(ar, m_nLineWidth);
        WriteColor(ar, m_crLineColor);
        WriteInt(ar, m_bNullPen);
        WriteInt(ar, m_nPenStyle);
    } else {
        // The width read passes the same clamp as a width set by id, so an archive cannot bring in
        // a width that SetPropValue would have changed. The other fields are taken as read.
        m_nLineWidth = FOClampPropInt(P_ID_LINE_WIDTH, ReadInt(ar));
        m_crLineColor = ReadColor(ar);
        m_bNullPen = ReadInt(ar);
        m_nPenStyle = ReadInt(ar);
    }
}

BOOL CFOLineProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    switch (nPropId) {
    case P_ID_LINE_WIDTH:
        // The width goes through FOClampPropInt instead of being dropped when it does not fit, so
        // m_nLineWidth may differ from the number passed in.
        m_nLineWidth = FOClampPropInt(P_ID_LINE_WIDTH, value.m_nValue);
        return TRUE;
    case P_ID_LINE_COLOR:
        m_crLineColor = value.m_crValue;
        return TRUE;
    case P_ID_PEN_STYLE:
        m_nPenStyle = value.m_nValue;
        return TRUE;
    case P_ID_NULL_PEN:
        // The flag stands beside the style and does not alter it, so clearing the flag later
        // leaves the earlier pen style in place.
        m_bNullPen = value.m_bValue;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CFOLineProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    switch (nPropId) {
    case P_ID_LINE_WIDTH:
        value.SetInt(m_nLineWidth);
        return TRUE;
    case P_ID_LINE_COLOR:
        value.SetColor(m_crLineColor);
        return TRUE;
    case P_ID_PEN_STYLE:
        value.SetInt(m_nPenStyle);
        return TRUE;
    case P_ID_NULL_PEN:
        value.SetBool(m_bNullPen);
        return TRUE;
    default:
        return FALSE;
    }
}

FO_IMPLEMENT_GET_PROP_NAME(CFOLineProperties, kLineNames)
FO_IMPLEMENT_COLLECT(CFOLineProperties, kLineNames)
FO_IMPLEMENT_IS_EQUAL(CFOLineProperties)

CFOBaseProperties* CFOLineProperties::Clone() const
{
    auto* p = new CFOLineProperties(m_nObjectId);
    p->CopyValues(this);
    return p;
}

void CFOLineProperties::CopyValues(const CFOBaseProperties* pOther)
{
    auto* p = dynamic_cast<const CFOLineProperties*>(pOther);
    if (!p || p == this)
        return;
    m_nLineWidth = p->m_nLineWidth;
    m_crLineColor = p->m_crLineColor;
    m_bNullPen = p->m_bNullPen;
    m_nPenStyle = p->m_nPenStyle;
}

BOOL CFOLineProperties::EqualValues(const CFOBaseProperties* pOther) const
{
    auto* p = dynamic_cast<const CFOLineProperties*>(pOther);
    return p && m_bNullPen == p->m_bNullPen && m_nPenStyle == p->m_nPenStyle && m_nLineWidth == p->m_nLineWidth &&
           m_crLineColor == p->m_crLineColor;
}

// --- CFOFontProperties (construction and the conversions are with the drawing objects)

void CFOFontProperties::Serialize(CArchive& ar)
{
    // Loading the version has to come before the fields, since the layout depends on it: below 7
    // the point size is an integer and there is no vertical flag, at 7 the size is an integer and
    // the flag is present, from 8 on the size is a float and the flag is present.
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strFaceName;
        ar << m_fPointSize;
        WriteColor(ar, m_crColor);
        WriteInt(ar, m_nHeight);
        WriteInt(ar, m_nWeight);
        WriteInt(ar, m_bItalic);
        WriteInt(ar, m_bUnderline);
        WriteInt(ar, m_bStrikeOut);
        WriteInt(ar, m_bVertical);
        return;
    }
    ar >> m_strFaceName;
    // An old integer size such as 12 becomes 12.0f. Reading it directly as a float would take the
    // integer's bits for a floating-point number.
    if (m_nVersion < 8)
        m_fPointSize = static_cast<float>(ReadInt(ar));
    else
        ar >> m_fPointSize;
    m_crColor = ReadColor(ar);
    m_nHeight = ReadInt(ar);
    m_nWeight = ReadInt(ar);
    m_bItalic = ReadInt(ar);
    m_bUnderline = ReadInt(ar);
    m_bStrikeOut = ReadInt(ar);
    // For the older layout no read takes place at all; a read here would consume bytes of whatever
    // follows the font in the archive.
    m_bVertical = m_nVersion < 7 ? FALSE : ReadInt(ar);
}

// Face name, colour and the flags are plain assignments; point size and height are two forms of
// one size, so setting either recomputes the other.
BOOL CFOFontProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    switch (nPropId) {
    case P_ID_FONT_FACENAME:
        m_strFaceName = value.m_strValue;
        return TRUE;
    case P_ID_FONT_VERTICAL:
        m_bVertical = value.m_bValue;
        return TRUE;
    case P_ID_FONT_POINTSIZE:
        // A size outside 1 to 1638 leaves both the size and the height unchanged. NaN fails these
        // comparisons and is dropped the same way.
        if (value.m_fValue >= 1.0f && value.m_fValue <= 1638.0f) {
            m_fPointSize = value.m_fValue;
            m_nHeight = PointSizeToHeight(m_fPointSize, nullptr, TRUE);
        }
        return TRUE;
    case P_ID_FONT_HEIGHT:
        // No range is tested here: the height is taken as given and the point size derived from
        // it, which may differ from a point size that was set before and led to the same height.
        m_nHeight = value.m_nValue;
        m_fPointSize = static_cast<float>(HeightToPointSize(m_nHeight, nullptr, TRUE));
        return TRUE;
    case P_ID_FONT_COLOR:
        m_crColor = value.m_crValue;
        return TRUE;
    case P_ID_FONT_WEIGHT:
        if (InRange(value.m_nValue, 0, 1000))
            m_nWeight = value.m_nValue;
        return TRUE;
    case P_ID_FONT_ITALIC:
        m_bItalic = value.m_bValue;
        return TRUE;
    case P_ID_FONT_UNDERLINE:
        m_bUnderline = value.m_bValue;
        return TRUE;
    case P_ID_FONT_STRIKEOUT:
        m_bStrikeOut = value.m_bValue;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CFOFontProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    switch (nPropId) {
    case P_ID_FONT_FACENAME:
        value.SetString(m_strFaceName);
        return TRUE;
    case P_ID_FONT_VERTICAL:
        value.SetBool(m_bVertical);
        return TRUE;
    case P_ID_FONT_POINTSIZE:
        value.SetFloat(m_fPointSize);
        return TRUE;
    case P_ID_FONT_HEIGHT:
        value.SetInt(m_nHeight);
        return TRUE;
    case P_ID_FONT_COLOR:
        value.SetColor(m_crColor);
        return TRUE;
    case P_ID_FONT_WEIGHT:
        value.SetInt(m_nWeight);
        return TRUE;
    case P_ID_FONT_ITALIC:
        value.SetBool(m_bItalic);
        return TRUE;
    case P_ID_FONT_UNDERLINE:
        value.SetBool(m_bUnderline);
        return TRUE;
    case P_ID_FONT_STRIKEOUT:
        value.SetBool(m_bStrikeOut);
        return TRUE;
    default:
        return FALSE;
    }
}

FO_IMPLEMENT_GET_PROP_NAME(CFOFontProperties, kFontNames)
FO_IMPLEMENT_COLLECT(CFOFontProperties, kFontNames)
FO_IMPLEMENT_IS_EQUAL(CFOFontProperties)

CFOBaseProperties* CFOFontProperties::Clone() const
{
    // The members are assigned directly instead of through CopyValues, so no setter runs and the
    // height and the point size arrive as the exact pair this object holds.
    auto* p = new CFOFontProperties(m_nObjectId);
    p->m_strFaceName = m_strFaceName;
    p->m_bVertical = m_bVertical;
    p->m_fPointSize = m_fPointSize;
    p->m_nHeight = m_nHeight;
    p->m_crColor = m_crColor;
    p->m_nWeight = m_nWeight;
    p->m_bItalic = m_bItalic;
    p->m_bUnderline = m_bUnderline;
    p->m_bStrikeOut = m_bStrikeOut;
    return p;
}

void CFOFontProperties::CopyValues(const CFOBaseProperties* pOther)
{
    auto* p = dynamic_cast<const CFOFontProperties*>(pOther);
    if (!p || p == this)
        return;
    // One value object serves for all the fields: each setter changes the kind and its own member,
    // and SetPropValue reads just that member.
    FOPPropertyValue v;
    v.SetString(p->m_strFaceName);
    SetPropValue(P_ID_FONT_FACENAME, v);
    v.SetColor(p->m_crColor);
    SetPropValue(P_ID_FONT_COLOR, v);
    v.SetInt(p->m_nHeight);
    SetPropValue(P_ID_FONT_HEIGHT, v);
    v.SetInt(p->m_nWeight);
    SetPropValue(P_ID_FONT_WEIGHT, v);
    v.SetBool(p->m_bItalic);
    SetPropValue(P_ID_FONT_ITALIC, v);
    v.SetBool(p->m_bUnderline);
    SetPropValue(P_ID_FONT_UNDERLINE, v);
    v.SetBool(p->m_bStrikeOut);
    SetPropValue(P_ID_FONT_STRIKEOUT, v);
    // Has to stay after the height: it puts back the source's exact point size, which EqualValues
    // compares. Placed earlier, it would be overwritten by the size derived from the height.
    m_fPointSize = p->m_fPointSize;
}

BOOL CFOFontProperties::EqualValues(const CFOBaseProperties* pOther) const
{
    auto* p = dynamic_cast<const CFOFontProperties*>(pOther);
    return p && m_strFaceName == p->m_strFaceName && m_crColor == p->m_crColor && m_nHeight == p->m_nHeight &&
           m_nWeight == p->m_nWeight && m_bItalic == p->m_bItalic && m_bUnderline == p->m_bUnderline &&
           m_bStrikeOut == p->m_bStrikeOut && m_fPointSize == p->m_fPointSize;
}

// --- CFOEventProperties

CFOEventProperties::CFOEventProperties(int nObjectId) : CFOBaseProperties(nObjectId) {}

// The event record is the same for all versions: the type as an integer, then the text. Of the
// classes here only the font reads different layouts by version.
void CFOEventProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        WriteInt(ar, m_nEventType);
        ar << m_strEvent;
    } else {
        m_nEventType = ReadInt(ar);
        ar >> m_strEvent;
    }
}

// The type is stored without a range test. The text comes from m_strValue, so a value of another
// kind brings whatever string it last held, an empty one if it was never set.
BOOL CFOEventProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    if (nPropId == P_ID_EVENT_TYPE) {
        m_nEventType = value.m_nValue;
        return TRUE;
    }
    if (nPropId == P_ID_EVENT_STRING) {
        m_strEvent = value.m_strValue;
        return TRUE;
    }
    return FALSE;
}

BOOL CFOEventProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    if (nPropId == P_ID_EVENT_TYPE) {
        value.SetInt(m_nEventType);
        return TRUE;
    }
    if (nPropId == P_ID_EVENT_STRING) {
        value.SetString(m_strEvent);
        return TRUE;
    }
    return FALSE;
}

FO_IMPLEMENT_GET_PROP_NAME(CFOEventProperties, kEventNames)
FO_IMPLEMENT_COLLECT(CFOEventProperties, kEventNames)
FO_IMPLEMENT_IS_EQUAL(CFOEventProperties)

CFOBaseProperties* CFOEventProperties::Clone() const
{
    auto* p = new CFOEventProperties(m_nObjectId);
    p->CopyValues(this);
    return p;
}

void CFOEventProperties::CopyValues(const CFOBaseProperties* pOther)
{
    auto* p = dynamic_cast<const CFOEventProperties*>(pOther);
    if (!p || p == this)
        return;
    m_nEventType = p->m_nEventType;
    m_strEvent = p->m_strEvent;
}

BOOL CFOEventProperties::EqualValues(const CFOBaseProperties* pOther) const
{
    auto* p = dynamic_cast<const CFOEventProperties*>(pOther);
    return p && m_nEventType == p->m_nEventType && m_strEvent == p->m_strEvent;
}

// --- CFOImageExtProp

CFOImageExtProp::CFOImageExtProp(int nObjectId) : CFOBaseProperties(nObjectId) {}

// The colours are archived as blue, red, green, the order of the name table and not the usual red,
// green, blue; both branches keep it. The gamma goes last and directly to the archive instead of
// through WriteInt, so its fraction is kept.
void CFOImageExtProp::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        WriteInt(ar, m_nBlue);
        WriteInt(ar, m_nRed);
        WriteInt(ar, m_nGreen);
        WriteInt(ar, m_nBright);
        WriteInt(ar, m_nContrast);
        ar << m_fGamma;
    } else {
        m_nBlue = ReadInt(ar);
        m_nRed = ReadInt(ar);
        m_nGreen = ReadInt(ar);
        m_nBright = ReadInt(ar);
        m_nContrast = ReadInt(ar);
        ar >> m_fGamma;
    }
}

BOOL CFOImageExtProp::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    switch (nPropId) {
    case ID_FOP_PROP_BLUE:
        m_nBlue = value.m_nValue;
        return TRUE;
    case ID_FOP_PROP_RED:
        m_nRed = value.m_nValue;
        return TRUE;
    case ID_FOP_PROP_GREEN:
        m_nGreen = value.m_nValue;
        return TRUE;
    case ID_FOP_PROP_BRIGHT:
        m_nBright = value.m_nValue;
        return TRUE;
    case ID_FOP_PROP_CONT:
        m_nContrast = value.m_nValue;
        return TRUE;
    case ID_FOP_PROP_GAMMA:
        // Read from m_fValue, not m_dValue: a fresh value after SetDouble(2.2) would set the gamma
        // to 0. GetPropValue reports it with SetFloat, which fills the matching member.
        m_fGamma = value.m_fValue;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CFOImageExtProp::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    switch (nPropId) {
    case ID_FOP_PROP_BLUE:
        value.SetInt(m_nBlue);
        return TRUE;
    case ID_FOP_PROP_RED:
        value.SetInt(m_nRed);
        return TRUE;
    case ID_FOP_PROP_GREEN:
        value.SetInt(m_nGreen);
        return TRUE;
    case ID_FOP_PROP_BRIGHT:
        value.SetInt(m_nBright);
        return TRUE;
    case ID_FOP_PROP_CONT:
        value.SetInt(m_nContrast);
        return TRUE;
    case ID_FOP_PROP_GAMMA:
        value.SetFloat(m_fGamma);
        return TRUE;
    default:
        return FALSE;
    }
}

FO_IMPLEMENT_GET_PROP_NAME(CFOImageExtProp, kImageNames)
FO_IMPLEMENT_COLLECT(CFOImageExtProp, kImageNames)
FO_IMPLEMENT_IS_EQUAL(CFOImageExtProp)

CFOBaseProperties* CFOImageExtProp::Clone() const
{
    auto* p = new CFOImageExtProp(m_nObjectId);
    p->CopyValues(this);
    return p;
}

void CFOImageExtProp::CopyValues(const CFOBaseProperties* pOther)
{
    auto* p = dynamic_cast<const CFOImageExtProp*>(pOther);
    if (!p || p == this)
        return;
    m_nBlue = p->m_nBlue;
    m_nRed = p->m_nRed;
    m_nGreen = p->m_nGreen;
    m_nBright = p->m_nBright;
    m_nContrast = p->m_nContrast;
    m_fGamma = p->m_fGamma;
}

BOOL CFOImageExtProp::EqualValues(const CFOBaseProperties* pOther) const
{
    // The gamma is compared exactly, with no tolerance, so 1.0 and 1.001 make two different
    // objects for the registry.
    auto* p = dynamic_cast<const CFOImageExtProp*>(pOther);
    return p && m_nBlue == p->m_nBlue && m_nRed == p->m_nRed && m_nGreen == p->m_nGreen &&
           m_nBright == p->m_nBright && m_nContrast == p->m_nContrast && m_fGamma == p->m_fGamma;
}

// --- CFOFontworkExtProp

CFOFontworkExtProp::CFOFontworkExtProp(int nObjectId) : CFOBaseProperties(nObjectId) {}

// Both strings come before the three integers. The lengths of strings vary, so the position of the
// later fields is known only by reading in this order.
void CFOFontworkExtProp::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strLabel;
        ar << m_strFaceName;
        WriteInt(ar, m_nSize);
        WriteInt(ar, m_bBold);
        WriteInt(ar, m_bItalic);
    } else {
        ar >> m_strLabel;
        ar >> m_strFaceName;
        m_nSize = ReadInt(ar);
        m_bBold = ReadInt(ar);
        m_bItalic = ReadInt(ar);
    }
}

BOOL CFOFontworkExtProp::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    switch (nPropId) {
    case P_ID_LABEL:
        m_strLabel = value.m_strValue;
        return TRUE;
    case P_ID_FACENAME:
        m_strFaceName = value.m_strValue;
        return TRUE;
    // This size is an independent number: unlike the font's point size, setting it changes no
    // other member and no limit is applied.
    case P_ID_FONTSIZE:
        m_nSize = value.m_nValue;
        return TRUE;
    case P_ID_BOLD:
        m_bBold = value.m_bValue;
        return TRUE;
    case P_ID_ITALIC:
        m_bItalic = value.m_bValue;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CFOFontworkExtProp::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    switch (nPropId) {
    case P_ID_LABEL:
        value.SetString(m_strLabel);
        return TRUE;
    case P_ID_FACENAME:
        value.SetString(m_strFaceName);
        return TRUE;
    case P_ID_FONTSIZE:
        value.SetInt(m_nSize);
        return TRUE;
    case P_ID_BOLD:
        value.SetBool(m_bBold);
        return TRUE;
    case P_ID_ITALIC:
        value.SetBool(m_bItalic);
        return TRUE;
    default:
        return FALSE;
    }
}

FO_IMPLEMENT_GET_PROP_NAME(CFOFontworkExtProp, kFontworkNames)
FO_IMPLEMENT_COLLECT(CFOFontworkExtProp, kFontworkNames)
FO_IMPLEMENT_IS_EQUAL(CFOFontworkExtProp)

CFOBaseProperties* CFOFontworkExtProp::Clone() const
{
    auto* p = new CFOFontworkExtProp(m_nObjectId);
    p->CopyValues(this);
    return p;
}

void CFOFontworkExtProp::CopyValues(const CFOBaseProperties* pOther)
{
    auto* p = dynamic_cast<const CFOFontworkExtProp*>(pOther);
    if (!p || p == this)
        return;
    m_strLabel = p->m_strLabel;
    m_strFaceName = p->m_strFaceName;
    m_nSize = p->m_nSize;
    m_bBold = p->m_bBold;
    m_bItalic = p->m_bItalic;
}

BOOL CFOFontworkExtProp::EqualValues(const CFOBaseProperties* pOther) const
{
    auto* p = dynamic_cast<const CFOFontworkExtProp*>(pOther);
    return p && m_strLabel == p->m_strLabel && m_strFaceName == p->m_strFaceName && m_nSize == p->m_nSize &&
           m_bBold == p->m_bBold && m_bItalic == p->m_bItalic;
}

// --- The classes of one member

// member: the data member; kind: the value kind; names: the one-entry name table.
#define FO_IMPLEMENT_SINGLE(class_name, member, names)                              \
    FO_IMPLEMENT_COLLECT(class_name, names)                                         \
    FO_IMPLEMENT_IS_EQUAL(class_name)                                               \
    CFOBaseProperties* class_name::Clone() const                                    \
    {                                                                               \
        auto* p = new class_name(m_nObjectId);                                      \
        p->member = member;                                                         \
        return p;                                                                   \
    }                                                                               \
    void class_name::CopyValues(const CFOBaseProperties* pOther)                    \
    {                                                                               \
        if (auto* p = dynamic_cast<const class_name*>(pOther))                      \
            member = p->member;                                                     \
    }                                                                               \
    BOOL class_name::EqualValues(const CFOBaseProperties* pOther) const             \
    {                                                                               \
        auto* p = dynamic_cast<const class_name*>(pOther);                          \
        return p && member == p->member;                                            \
    }                                                                               \
    std::size_t class_name::ValueHash() const { return std::hash<std::decay_t<decltype(member)>>{}(member); }

// With one member, the whole value is a single hash key: the macro gives ValueHash along with
// EqualValues over the same member, which keeps equal objects in the same registry bucket. If one
// of them is changed to look at something else, the other has to change too, or the registry could
// miss an equal object and add a second one.
FO_IMPLEMENT_SINGLE(CFOCaptionProperties, m_strCaption, kCaptionNames)
FO_IMPLEMENT_GET_PROP_NAME(CFOCaptionProperties, kCaptionNames)
CFOCaptionProperties::CFOCaptionProperties(int nObjectId) : CFOBaseProperties(nObjectId) {}

void CFOCaptionProperties::Serialize(CArchive& ar)
{
    // Without the base call on both sides, the id and version would be missing from the record;
    // without it on one side, the text would be read from the wrong place.
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strCaption;
    else
        ar >> m_strCaption;
}

BOOL CFOCaptionProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    // The only id answered is the caption's. For other ids the text stays as it was, and FALSE
    // lets a caller go on to another property object.
    if (nPropId != P_ID_CAPTION)
        return FALSE;
    m_strCaption = value.m_strValue;
    return TRUE;
}

BOOL CFOCaptionProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    if (nPropId != P_ID_CAPTION)
        return FALSE;
    value.SetString(m_strCaption);
    return TRUE;
}

// The value lives in m_strObjectName, apart from the base's m_strName, which holds a display name.
// Only m_strObjectName is archived, compared and hashed.
FO_IMPLEMENT_SINGLE(CFONameProperties, m_strObjectName, kNameNames)
CFONameProperties::CFONameProperties(int nObjectId) : CFOBaseProperties(nObjectId) {}

// The name object gives the name without taking it as its own.
void CFONameProperties::GetPropName(int nPropId, CString& strName) { strName = NameOf(kNameNames, nPropId); }

void CFONameProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strObjectName;
    else
        ar >> m_strObjectName;
}

BOOL CFONameProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    if (nPropId != P_ID_NAME)
        return FALSE;
    // This changes the value that ValueHash is built from. On an object already in the registry it
    // would leave the object in the bucket of its old name, so change a clone and intern that.
    m_strObjectName = value.m_strValue;
    return TRUE;
}

BOOL CFONameProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    if (nPropId != P_ID_NAME)
        return FALSE;
    value.SetString(m_strObjectName);
    return TRUE;
}

FO_IMPLEMENT_SINGLE(CFOFlatProperties, m_bFlat, kFlatNames)
FO_IMPLEMENT_GET_PROP_NAME(CFOFlatProperties, kFlatNames)
CFOFlatProperties::CFOFlatProperties(int nObjectId) : CFOBaseProperties(nObjectId) {}

void CFOFlatProperties::Serialize(CArchive& ar)
{
    // The flag takes a full integer in the archive, as the flags of the other classes do.
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring())
        WriteInt(ar, m_bFlat);
    else
        m_bFlat = ReadInt(ar);
}

// Reads m_bValue, which is TRUE in a new value: passing a fresh value to which only SetInt(0) was
// applied sets the flag, it does not clear it.
BOOL CFOFlatProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    if (nPropId != P_ID_FLAT)
        return FALSE;
    m_bFlat = value.m_bValue;
    return TRUE;
}

BOOL CFOFlatProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    if (nPropId != P_ID_FLAT)
        return FALSE;
    value.SetBool(m_bFlat);
    return TRUE;
}

FO_IMPLEMENT_SINGLE(CFOTransparentProperties, m_nTransparent, kTransparentNames)
FO_IMPLEMENT_GET_PROP_NAME(CFOTransparentProperties, kTransparentNames)
CFOTransparentProperties::CFOTransparentProperties(int nObjectId) : CFOBaseProperties(nObjectId) {}

// The member goes to the archive in its own type, not through WriteInt as the flat flag and the
// cursor type do. Switching to the integer helpers would no longer match objects already stored.
void CFOTransparentProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nTransparent;
    else
        ar >> m_nTransparent;
}

BOOL CFOTransparentProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    if (nPropId != P_ID_TRANSPARENTVALUE)
        return FALSE;
    // Only the low eight bits are kept, so numbers wrap instead of being limited: 300 gives 44,
    // 256 gives 0 and -1 gives 255.
    m_nTransparent = static_cast<BYTE>(value.m_nValue & 0xFF);
    return TRUE;
}

BOOL CFOTransparentProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    if (nPropId != P_ID_TRANSPARENTVALUE)
        return FALSE;
    value.SetInt(m_nTransparent);
    return TRUE;
}

// A new tooltip object starts with the default text from the global resources; Clone constructs
// such an object first and then overwrites the text with its own.
FO_IMPLEMENT_SINGLE(CFOToolTipProperties, m_strToolTip, kToolTipNames)
FO_IMPLEMENT_GET_PROP_NAME(CFOToolTipProperties, kToolTipNames)
CFOToolTipProperties::CFOToolTipProperties(int nObjectId)
    : CFOBaseProperties(nObjectId), m_strToolTip(FOGetGlobalResources().m_strToolTipDefault)
{
}

// Loading replaces the default text, also when the stored text is empty, so a changed default does
// not reach objects read from an archive.
void CFOToolTipProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strToolTip;
    else
        ar >> m_strToolTip;
}

BOOL CFOToolTipProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    if (nPropId != P_ID_TOOPTIP)
        return FALSE;
    m_strToolTip = value.m_strValue;
    return TRUE;
}

BOOL CFOToolTipProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    if (nPropId != P_ID_TOOPTIP)
        return FALSE;
    value.SetString(m_strToolTip);
    return TRUE;
}

// Last use of the class macros, which are undefined right after it; another class built with them
// has to be placed above those #undef lines.
FO_IMPLEMENT_SINGLE(CFOCursorProperties, m_nCursorType, kCursorNames)
FO_IMPLEMENT_GET_PROP_NAME(CFOCursorProperties, kCursorNames)
#undef FO_IMPLEMENT_SINGLE
#undef FO_IMPLEMENT_COLLECT
#undef FO_IMPLEMENT_GET_PROP_NAME
#undef FO_IMPLEMENT_IS_EQUAL
CFOCursorProperties::CFOCursorProperties(int nObjectId) : CFOBaseProperties(nObjectId) {}

void CFOCursorProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring())
        WriteInt(ar, m_nCursorType);
    else
        m_nCursorType = ReadInt(ar);
}

BOOL CFOCursorProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    if (nPropId != P_ID_CURSOR_TYPE)
        return FALSE;
    m_nCursorType = value.m_nValue;
    return TRUE;
}

BOOL CFOCursorProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    // An unknown id returns before the value is touched, so the caller's earlier content survives
    // a FALSE.
    if (nPropId != P_ID_CURSOR_TYPE)
        return FALSE;
    value.SetInt(m_nCursorType);
    return TRUE;
}
