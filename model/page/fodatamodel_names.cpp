// Shape type names and default names of new shapes, and tab-order numbers.
#include "page/fodatamodel.h"

#include "page/focomplist.h"
#include "page/foshapestrings.h"
#include "shape/fodrawshape.h"

#include <set>

namespace {

// A naming format of the string table, with its text in the program's own language.
struct ResourceFormat {
    // Id to look up in the string table; pszText stands in when the lookup fails.
    UINT nId;
    const char16_t* pszText;
};

// Fallback for a type id that no table row covers, such as 25.
constexpr ResourceFormat kCustom{28163, u"Custom%u"};
// Has no %u, so formatting leaves it as it is: one caption with four items parted by line breaks.
constexpr ResourceFormat kRadioItems{28184, u"Radio0\r\nRadio1\r\nRadio2\r\nRadio3"};

// Type ids from nFirst to nLast named by one format.
struct TypeRange {
    // Both ends are inclusive; a single type has nFirst equal to nLast.
    int nFirst;
    int nLast;
    ResourceFormat format;
};

// Searched from the top, first match wins. The ranges do not overlap, so row order has no effect;
// a new row should keep it that way. Several rows may share one string id, as types 2 and 207 do.
// Each format ends in %u, because the callers put a zero there and then cut off exactly one
// character.
constexpr TypeRange kResourceNames[] = {
    {1, 1, {28094, u"StaticRect%u"}},
    {2, 2, {28095, u"Static%u"}},
    {207, 207, {28095, u"Static%u"}},
    {211, 211, {28095, u"Static%u"}},
    {252, 252, {28095, u"Static%u"}},
    {257, 257, {28095, u"Static%u"}},
    {272, 272, {28095, u"Static%u"}},
    {294, 294, {28095, u"Static%u"}},
    {3, 3, {28096, u"EditBox%u"}},
    {4, 4, {28097, u"Frame%u"}},
    {5, 5, {28098, u"Button%u"}},
    {264, 265, {28098, u"Button%u"}},
    {6, 6, {28099, u"CheckBox%u"}},
    {7, 7, {28100, u"RadioBox%u"}},
    {8, 8, {28101, u"ComboBox%u"}},
    {9, 9, {28102, u"ListBox%u"}},
    {10, 10, {28103, u"HScrollBar%u"}},
    {11, 11, {28104, u"VScrollBar%u"}},
    {12, 12, {28105, u"SpinEditBox%u"}},
    {13, 13, {28106, u"ProgressCtrl%u"}},
    {14, 14, {28107, u"SliderCtrl%u"}},
    {15, 15, {28108, u"ListCtrl%u"}},
    {246, 246, {28108, u"ListCtrl%u"}},
    {16, 16, {28109, u"TabCtrl%u"}},
    {17, 17, {28110, u"Calendar%u"}},
    {18, 18, {28111, u"Separator%u"}},
    {19, 19, {28112, u"RoundButton%u"}},
    {20, 20, {28113, u"Marquee%u"}},
    {21, 21, {28114, u"HotEditBox%u"}},
    {22, 22, {28115, u"Image%u"}},
    {33, 33, {28115, u"Image%u"}},
    {35, 35, {28115, u"Image%u"}},
    {23, 23, {28116, u"Ellipse%u"}},
    {212, 212, {28116, u"Ellipse%u"}},
    {274, 274, {28116, u"Ellipse%u"}},
    {24, 24, {28117, u"Line%u"}},
    {204, 204, {28117, u"Line%u"}},
    {269, 269, {28117, u"Line%u"}},
    {26, 26, {28400, u"Poly Line%u"}},
    {267, 267, {28400, u"Poly Line%u"}},
    {285, 285, {28400, u"Poly Line%u"}},
    {27, 27, {28118, u"Polygon%u"}},
    {28, 28, {28119, u"BezierLine%u"}},
    {232, 232, {28119, u"BezierLine%u"}},
    {273, 273, {28119, u"BezierLine%u"}},
    {29, 29, {28120, u"CloseBezier%u"}},
    {30, 30, {28121, u"Rectangle%u"}},
    {32, 32, {28162, u"HyLink%u"}},
    {287, 287, {28162, u"HyLink%u"}},
    {34, 34, {28393, u"Composite Shape%u"}},
    {37, 37, {28179, u"Free Line%u"}},
    {38, 38, {28399, u"Close Free Line%u"}},
    {40, 40, {28392, u"Round Rect%u"}},
    {41, 41, {28391, u"Dimension Line%u"}},
    {201, 203, {28391, u"Dimension Line%u"}},
    {42, 42, {28419, u"Table%u"}},
    {205, 205, {28419, u"Table%u"}},
    {239, 239, {28419, u"Table%u"}},
    {43, 43, {28424, u"MaskEdit%u"}},
    {219, 219, {28424, u"MaskEdit%u"}},
    {44, 44, {28430, u"Password%u"}},
    {45, 45, {28431, u"TabbedComboBox%u"}},
    {46, 46, {28326, u"DateTime%u"}},
    {245, 245, {28326, u"DateTime%u"}},
    {47, 47, {28437, u"Arc%u"}},
    {48, 48, {28438, u"Pie%u"}},
    {49, 49, {28439, u"Chord%u"}},
    {81, 81, {28440, u"Arc2%u"}},
    {82, 82, {28456, u"Drop Menu Edit%u"}},
    {84, 87, {28479, u"Caption%u"}},
    {89, 89, {28158, u"Group%u"}},
    {90, 90, {28390, u"Port%u"}},
    {91, 91, {28122, u"Link%u"}},
    {92, 92, {28396, u"Up Right Link%u"}},
    {208, 208, {28396, u"Up Right Link%u"}},
    {236, 237, {28396, u"Up Right Link%u"}},
    {263, 263, {28396, u"Up Right Link%u"}},
    {93, 93, {28395, u"Corner Link%u"}},
    {231, 231, {28395, u"Corner Link%u"}},
    {268, 268, {28395, u"Corner Link%u"}},
    {332, 332, {28395, u"Corner Link%u"}},
    {94, 94, {28394, u"Bezier Link%u"}},
    {243, 243, {28394, u"Bezier Link%u"}},
    {250, 250, {28394, u"Bezier Link%u"}},
    {254, 255, {28394, u"Bezier Link%u"}},
    {259, 262, {28394, u"Bezier Link%u"}},
    {270, 271, {28394, u"Bezier Link%u"}},
    {206, 206, {28484, u"Currency%u"}},
    {216, 216, {28484, u"Currency%u"}},
    {220, 220, {29389, u"Sub Process%u"}},
};

// Types named by fixed texts: name format and stem format.
struct FixedNames {
    // Type id, matched exactly. None of these ids appears in kResourceNames.
    int nType;
    // Used by GetShapeTypeName, which turns the result into upper case.
    const char16_t* pszName;
    // Used by GetShapeTypeStem, which keeps the case as written here.
    const char16_t* pszStem;
};

// These rows bypass the string table, so their texts stay the same whatever language resources are
// loaded. As in kResourceNames, %u has to come last. Type 631 shows how the two columns can
// differ: its name becomes "THE CAPTCHA " with a trailing space, its stem "The CAPTCHA" without
// one.
constexpr FixedNames kFixedNames[] = {
    {244, u"Chart%u", u"Chart%u"},
    {612, u"BarCode Field%u", u"Barcode%u"},
    {613, u"Capitalization Field%u", u"Capitalization%u"},
    {614, u"Currency Field%u", u"Currency%u"},
    {615, u"Image Field%u", u"Image%u"},
    {616, u"Image Ex%u", u"ImageEx%u"},
    {617, u"BarCode Express%u", u"BarcodeEx%u"},
    {618, u"Curved%u", u"Round Curved%u"},
    {619, u"Bezier%u", u"Bezier Curved%u"},
    {621, u"Justify%u", u"Justify Text%u"},
    {622, u"AutoBox%u", u"Auto Box%u"},
    {624, u"Gradual Color Text%u", u"Gradual Color Text%u"},
    {625, u"Stretch Space Text%u", u"Stretch Space Text%u"},
    {626, u"Water Mask Text%u", u"Water Mask Text%u"},
    {627, u"Dynamic Table%u", u"Dynamic Table%u"},
    {628, u"Auto Complete%u", u"Auto Complete%u"},
    {630, u"You Zhen%u", u"You Zhen%u"},
    {631, u"The CAPTCHA %u", u"The CAPTCHA%u"},
    {632, u"ColorBlock%u", u"Color Block%u"},
    {633, u"RichStatic%u", u"Rich Static%u"},
    {640, u"LinkText%u", u"Link Text%u"},
    {641, u"ColorStroke%u", u"Color Stroke%u"},
    {642, u"CropArea%u", u"Crop Area%u"},
    {643, u"AreaEdition%u", u"Edition Area%u"},
    {644, u"Mirror Text%u", u"Mirror Text%u"},
};

// The current text of a string-table entry; the program's own text when no module has one.
CString LoadFormat(const ResourceFormat& format)
{
    CString strText;
    // The lookup reports failure by a zero result; only then is the built-in text used.
    if (!AfxLookupStringResource(format.nId, strText))
        strText = format.pszText;
    return strText;
}

// The name format (bStem clear) or the stem format of the type.
CString TypeFormat(int nType, bool bStem)
{
    // Fixed texts are tried first, then the radio items, then the ranges, and last the custom
    // format, so every type id yields some format.
    for (const FixedNames& fixed : kFixedNames)
        if (fixed.nType == nType)
            return CString(bStem ? fixed.pszStem : fixed.pszName);
    // Has to come before the range search, where type 7 would match its RadioBox row and the stem
    // would lose the item list.
    if (bStem && nType == 7)
        return LoadFormat(kRadioItems);
    for (const TypeRange& range : kResourceNames)
        if (range.nFirst <= nType && nType <= range.nLast)
            return LoadFormat(range.format);
    return LoadFormat(kCustom);
}

// Fills the %u with 0, so "Chart%u" becomes "Chart0". The argument is unsigned to agree with %u.
// The format may come from a string resource, so any translated text must take at most this one
// unsigned argument.
CString FormatWithZero(const CString& strFormat)
{
    CString strText;
    strText.Format(strFormat.GetString(), 0u);
    return strText;
}

// Cuts off the single 0 that FormatWithZero put at the end. Empty text is returned as it is, which
// avoids asking Left for a length of -1.
CString WithoutLastChar(const CString& strText)
{
    return strText.IsEmpty() ? strText : strText.Left(strText.GetLength() - 1);
}

}  // namespace

// Builds the upper-case name without a number. Type 612 goes from "BarCode Field%u" to "BarCode
// Field0", then "BARCODE FIELD0", and ends as "BARCODE FIELD".
CString CFODataModel::GetShapeTypeName(int nType) const
{
    CString strText = FormatWithZero(TypeFormat(nType, false));
    strText.MakeUpper();
    return WithoutLastChar(strText);
}

// Same steps as GetShapeTypeName, but with the stem format and without the change of case: type
// 612 gives "Barcode". Type 7 keeps its whole text, since there is no added zero to cut and the
// last item would shrink from "Radio3" to "Radio".
CString CFODataModel::GetShapeTypeStem(int nType) const
{
    const CString strText = FormatWithZero(TypeFormat(nType, true));
    // The radio shape's caption lists its items.
    return nType == 7 ? strText : WithoutLastChar(strText);
}

// Returns the plain type name and does not look at the names already on the page, so two shapes of
// one type get the same text.
CString CFODataModel::MakeUniqueShapeName(int nType) { return GetShapeTypeName(nType); }

// Likewise the plain stem of the type; GroupShapes uses it as the caption of a new composite.
CString CFODataModel::MakeUniqueStemName(int nType) { return GetShapeTypeStem(nType); }

// Appends the shapes that take part in the tab order, without emptying pList first. The result is
// the page's full shape count, not the number appended, and a null pList just asks for that count.
int CFODataModel::CollectTabOrderShapes(CFOCompList* pList)
{
    const int n = GetShapeCount();
    if (!pList)
        return n;
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (pShape && FOIsTabOrderProtect(pShape) == 0)
            pList->AddTail(pShape);
    }
    return n;
}

// Finds the lowest free number from 1 up: with 1, 2 and 4 in use it returns 3, and on an empty
// page 1. Gaps are thus filled before the range grows.
int CFODataModel::NextTabOrderNumber()
{
    CFOCompList list;
    CollectTabOrderShapes(&list);
    // A set lets duplicate numbers collapse; zero or negative ones may be in it but are never
    // probed.
    std::set<int> used;
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = list.GetNext(pos))
            used.insert(pShape->GetTabOrder());
    int n = 1;
    while (used.count(n))
        ++n;
    return n;
}
