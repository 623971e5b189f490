/*
 * Sorts shapes into families by run-time class and type id, gives new shapes the properties their
 * family needs, and reads those properties back. The family tests decide which property sets
 * AddBindingProperties adds; LoadValueFormatFromShape later copies the value-format part of them
 * into a format object. Both sides know a property only by its numeric id, so an id's type must
 * agree between the set that adds it and the read that fetches it. Reads tolerate a missing
 * property, which lets shapes without the full set pass through the same code.
 */
#include "page/extabbinding.h"

#include "coll.h"
#include "format/pxvalueformat.h"
#include "manager/templatetext.h"
#include "page/focomplist.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool OneOf(int n, std::initializer_list<int> values) { return std::find(values.begin(), values.end(), n) != values.end(); }

// The class-name test and the C++ cast must both succeed, so callers get either a usable shape or
// null.
CFODrawShape* FormShape(CObject* pObject)
{
    if (!pObject || !FOIsKindOfClassName(pObject, "CFOPEFormBaseShape"))
        return nullptr;
    return dynamic_cast<CFODrawShape*>(pObject);
}

// Typed reads that leave the setting alone when the shape lacks the property.
void ReadInt(CFODrawShape* p, int nId, int& n)
{
    int v = 0;
    if (p->GetPropInt(v, nId))
        n = v;
}

// The target is an int, so any non-zero BOOL is stored as exactly 1.
void ReadFlag(CFODrawShape* p, int nId, int& n)
{
    BOOL v = FALSE;
    if (p->GetPropBool(v, nId))
        n = v ? 1 : 0;
}

void ReadText(CFODrawShape* p, int nId, CString& str)
{
    CString v;
    if (p->GetPropString(v, nId))
        str = v;
}

// The list is kept as one text parted by ";": "a;b" is split into "a" and "b". When the property
// is missing, arList is not touched.
void ReadList(CFODrawShape* p, int nId, CStringArray& arList)
{
    CString v;
    if (p->GetPropString(v, nId))
        SplitString(v, arList, CString(u";"));
}

enum class Kind { Flag, Int, Text, Color };

// Only texts and colours carry a start value here; flags start at FALSE and integers at 0,
// whatever the other fields hold.
struct PropDefault {
    int nId;
    Kind kind;
    const char16_t* pszText;  // texts
    COLORREF cr;              // colours
};

// Tells whether the property exists by a typed read whose value is thrown away. A value already
// set on the shape is therefore kept, and a second pass over the same list does not reset it.
void AddIfMissing(CFODrawShape* p, const PropDefault& d)
{
    switch (d.kind) {
    case Kind::Flag: {
        BOOL b = FALSE;
        if (!p->GetPropBool(b, d.nId))
            p->AddUserPropBool(d.nId, FALSE, CString());
        break;
    }
    case Kind::Int: {
        int n = 0;
        if (!p->GetPropInt(n, d.nId))
            p->AddUserPropInt(d.nId, 0, CString());
        break;
    }
    case Kind::Text: {
        CString s;
        if (!p->GetPropString(s, d.nId))
            p->AddUserPropString(d.nId, CString(d.pszText ? d.pszText : u""), CString());
        break;
    }
    case Kind::Color: {
        COLORREF cr = 0;
        if (!p->GetPropColor(cr, d.nId))
            p->AddUserPropColor(d.nId, d.cr, CString());
        break;
    }
    }
}

void AddAll(CFODrawShape* p, std::initializer_list<PropDefault> list)
{
    for (const PropDefault& d : list)
        AddIfMissing(p, d);
}

// Shorthands that keep the property lists below down to ids; the letter fixes the type under which
// the property is added and must match the later read.
constexpr PropDefault F(int n) { return {n, Kind::Flag, nullptr, 0}; }
constexpr PropDefault I(int n) { return {n, Kind::Int, nullptr, 0}; }
constexpr PropDefault T(int n, const char16_t* psz = u"") { return {n, Kind::Text, psz, 0}; }

// The binding set of bound-value and form data shapes.
void AddBindingSet(CFODrawShape* p)
{
    AddAll(p, {T(9110), T(9111), T(9112), I(9113), I(9114), T(9115), T(9116), T(9117), I(9257)});
}

// One property per value-format setting, at 0 or empty.
void AddValueFormatSet(CFODrawShape* p)
{
    // The ids read by LoadValueFormatFromShape belong here with the same type: a setting read as a
    // flag there is added with F, a number with I, and a text or list with T. 9268 is the one text
    // in this set that does not start empty.
    AddAll(p, {I(9146), T(9147), T(9148), I(9149),
               F(9150), F(9151), F(9152), F(9153), F(9154), F(9155), F(9156), I(9157), I(9158), I(9159), I(9160),
               T(9161), I(9162), I(9163), I(9164), F(9165), I(9166), F(9167), I(9168),
               I(9169), T(9170), I(9171), T(9172), I(9173), T(9174), T(9175),
               I(9176), F(9177), I(9178), I(9179), I(9180), I(9181), F(9182), I(9183), I(9184), I(9185),
               F(9186), F(9187), T(9188), F(9189),
               T(9106), F(9118), T(9119), I(9134), I(9135), I(9136),
               T(9239), T(9240), T(9241), T(9253), T(9254), F(9258), T(9259),
               T(9267), T(9268, u"VBScript"), I(9269)});
}

}  // namespace

BOOL IsRichEditShape(const CObject* pObject) { return FOIsKindOfClassName(pObject, "CFOPRichEditShape"); }

CFODrawShape* AsEFormNonRichShape(CObject* pObject)
{
    CFODrawShape* p = FormShape(pObject);
    // The null test comes first because the rich-edit test is only meaningful for a shape that
    // passed FormShape.
    return p && !IsRichEditShape(p) ? p : nullptr;
}

CFODrawShape* AsBoundValueShape(CObject* pObject)
{
    CFODrawShape* p = AsEFormNonRichShape(pObject);
    if (!p)
        return nullptr;
    // The amount in words (613) shows its bound value as the digit grids do.
    return OneOf(p->GetShapeType(), {3, 611, 612, 613, 614, 615, 616, 617, 620, 630, 631, 632, 634, 641, 644}) ? p : nullptr;
}

CFODrawShape* AsEFormDataShape(CObject* pObject)
{
    CFODrawShape* p = FormShape(pObject);
    if (!p)
        return nullptr;
    // Unlike the bound-value test, this one starts from FormShape and so does not rule out
    // rich-edit shapes.
    return OneOf(p->GetShapeType(), {6, 7, 8, 9, 12, 13, 14, 21, 43, 44, 45, 46, 82, 206, 216, 219, 245, 628}) ? p
                                                                                                           : nullptr;
}

CFODrawShape* AsEFormButtonShape(CObject* pObject)
{
    CFODrawShape* p = FormShape(pObject);
    return p && OneOf(p->GetShapeType(), {5, 19, 264, 265}) ? p : nullptr;
}

CFODrawShape* AsEFormListShape(CObject* pObject)
{
    CFODrawShape* p = FormShape(pObject);
    return p && OneOf(p->GetShapeType(), {8, 9, 45}) ? p : nullptr;
}

// Because each read leaves its setting alone when the property is missing, the caller's format
// should hold the wanted defaults beforehand. Reusing a format from another shape would carry that
// shape's settings over wherever this one lacks a property.
void LoadValueFormatFromShape(CFODrawShape* p, CPXValueFormat& f)
{
    if (!p)
        return;
    ReadInt(p, 9146, f.m_nMode);
    ReadText(p, 9147, f.m_strPrefix);
    ReadText(p, 9148, f.m_strSuffix);
    ReadFlag(p, 9186, f.m_bRemoveEmptyLines);
    ReadFlag(p, 9187, f.m_bTrimLines);
    ReadFlag(p, 9189, f.m_bEmptyStaysEmpty);
    ReadInt(p, 9149, f.m_nKind);

    CPXTextCutFormat& cut = f.m_cut;
    ReadFlag(p, 9150, cut.m_bKeepFirst);
    ReadFlag(p, 9151, cut.m_bKeepLast);
    ReadFlag(p, 9152, cut.m_bDropFirst);
    ReadFlag(p, 9153, cut.m_bDropLast);
    ReadFlag(p, 9155, cut.m_bTrimLeft);
    ReadFlag(p, 9156, cut.m_bTrimRight);
    ReadInt(p, 9157, cut.m_nDropFirstCount);
    ReadInt(p, 9158, cut.m_nDropLastCount);
    ReadInt(p, 9159, cut.m_nKeepLastCount);
    ReadInt(p, 9160, cut.m_nKeepFirstCount);
    ReadFlag(p, 9154, cut.m_bRemove);
    ReadText(p, 9188, cut.m_strRemove);
    ReadFlag(p, 9258, cut.m_bKeepTrailing);
    ReadText(p, 9259, cut.m_strKeepSet);

    CPXTextMaxFormat& length = f.m_length;
    ReadText(p, 9161, length.m_strPad);
    ReadInt(p, 9162, length.m_nPadSide);
    ReadInt(p, 9163, length.m_nKeepLastCount);
    ReadInt(p, 9164, length.m_nWidth);
    ReadFlag(p, 9165, length.m_bKeepLast);
    ReadInt(p, 9166, length.m_nReservedA);
    ReadFlag(p, 9167, length.m_bPad);
    ReadInt(p, 9168, length.m_nReservedB);

    ReadFlag(p, 9118, f.m_mask.m_bEnabled);
    ReadText(p, 9106, f.m_mask.m_strPrompt);
    ReadText(p, 9119, f.m_mask.m_strMask);

    ReadInt(p, 9134, f.m_convert.m_nDirection);
    ReadInt(p, 9135, f.m_convert.m_nBase);
    ReadInt(p, 9136, f.m_convert.m_nWidth);

    ReadInt(p, 9169, f.m_date.m_nLocale);
    ReadText(p, 9170, f.m_date.m_strPicture);
    ReadInt(p, 9171, f.m_time.m_nLocale);
    ReadText(p, 9172, f.m_time.m_strPicture);
    ReadInt(p, 9173, f.m_dateTime.m_nLocale);
    ReadText(p, 9174, f.m_dateTime.m_strDatePicture);
    ReadText(p, 9175, f.m_dateTime.m_strTimePicture);

    ReadInt(p, 9176, f.m_integer.m_nLocale);
    // Grouping is held as a number in the format but stored as a flag on the shape, hence the flag
    // read giving 0 or 1; the same goes for the float format below.
    ReadFlag(p, 9177, f.m_integer.m_nGrouping);
    ReadInt(p, 9178, f.m_integer.m_nStyle);
    ReadInt(p, 9179, f.m_integer.m_nNegativeOrder);
    ReadInt(p, 9181, f.m_float.m_nLocale);
    ReadFlag(p, 9182, f.m_float.m_nGrouping);
    ReadInt(p, 9183, f.m_float.m_nStyle);
    ReadInt(p, 9184, f.m_float.m_nNegativeOrder);
    ReadInt(p, 9185, f.m_float.m_nDecimalsCode);

    // Patterns, results, search and replacement texts are lists, so a ";" inside an entry would
    // split it in two.
    ReadList(p, 9240, f.m_exchange.m_arrPatterns);
    ReadList(p, 9241, f.m_exchange.m_arrResults);
    ReadText(p, 9239, f.m_exchange.m_strDefault);
    ReadList(p, 9253, f.m_replace.m_arrSearch);
    ReadList(p, 9254, f.m_replace.m_arrReplace);
    ReadText(p, 9267, f.m_script.m_strScript);
    ReadText(p, 9268, f.m_script.m_strLanguage);
    ReadInt(p, 9269, f.m_script.m_nMode);
}

void AddBindingProperties(CFODrawShape* p)
{
    if (!p)
        return;
    // This first set goes to every non-null shape, form control or not; the sets after it depend
    // on the family.
    AddAll(p, {F(9125), T(9126), T(9127, u"VBScript"), I(9128), F(9123)});
    if (AsBoundValueShape(p)) {
        AddBindingSet(p);
        AddAll(p, {F(9133)});
        AddValueFormatSet(p);
    }
    if (AsEFormDataShape(p)) {
        AddBindingSet(p);
        AddAll(p, {F(9190), F(9191), T(9192), T(9193), T(9194), T(9195), T(9196), F(9197), T(9198), T(9199),
                   {9250, Kind::Color, nullptr, RGB(119, 121, 118)}, T(9251), T(9252), T(9270)});
        // The list types 8, 9 and 45 are all among the data types, so nesting the test here misses
        // no list shape.
        if (AsEFormListShape(p))
            AddAll(p, {I(9320), T(9321), T(9322), T(9323), T(9324), T(9325)});
    }
    if (AsEFormButtonShape(p))
        AddAll(p, {I(9260), I(9261), I(9262), T(9263), I(9264), T(9265)});
}

int GetShapePropInt(CFODrawShape* pShape, int nId, int nDefault)
{
    // The default is returned again on failure rather than n, so the result does not depend on
    // what a failed read leaves in n.
    int n = nDefault;
    return pShape && pShape->GetPropInt(n, nId) ? n : nDefault;
}

CString GetShapePropText(CFODrawShape* pShape, int nId)
{
    CString s;
    // A null shape gives an empty text, which lets callers such as IndexDataShapes read before
    // they test the pointer.
    if (pShape)
        pShape->GetPropString(s, nId);
    return s;
}

BOOL GetShapePropFlag(CFODrawShape* pShape, int nId)
{
    BOOL b = FALSE;
    return pShape && pShape->GetPropBool(b, nId) && b ? TRUE : FALSE;
}

CString GetShapeShareKey(CFODrawShape* pShape)
{
    if (!pShape)
        return CString();
    CString strKey;
    pShape->GetPropString(strKey, P_ID_BIND_SHARE_NAME);
    int nOffset = 0;
    pShape->GetPropInt(nOffset, P_ID_BIND_RECORD_OFFSET);
    // Offset 0 leaves the bare share name, so shapes on the record itself share one key. A name
    // "total" with offset 2 becomes "total", the separator and "2", a key of its own.
    if (nOffset > 0) {
        CString strSuffix;
        strSuffix.Format(u"%d", nOffset);
        strKey += TheShareKeySeparator() + strSuffix;
    }
    return strKey;
}

CString GetShapeDisplayName(CFODrawShape* pShape)
{
    // The display-name flag is added as a flag, but the second read also accepts it stored as a
    // number; either form switches the name on.
    return GetShapePropFlag(pShape, 9197) || GetShapePropInt(pShape, 9197) != 0 ? GetShapePropText(pShape, 9198)
                                                                                 : CString();
}
