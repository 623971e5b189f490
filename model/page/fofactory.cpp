/*
 * Maps numeric shape types to class names, creators, hooks and default rectangles. One sorted
 * table decides which types exist: lookup, creation and loading from an archive all check it.
 * Creators and hooks sit in two maps filled at run time by the registration calls, so a creator
 * must be registered before FONewShapeOfType is asked for its type; otherwise a plain
 * CFOTypedShape is made, which carries the type number and saves it. The default rectangles and
 * the link tests work from fixed id lists and consult neither the table nor the maps, so a new
 * type may need entries in several places.
 */
#include "page/fofactory.h"

#include "archive.h"
#include "exception.h"

#include <algorithm>
#include <unordered_map>

// Base length for many of the default rectangles below. It is a plain variable, so changing it
// affects the rectangles computed afterwards.
int FODefaultShapeUnit = 23;
int FODefaultDistance = 0;

IMPLEMENT_SERIAL(CFOTypedShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

void CFOTypedShape::Serialize(CArchive& ar)
{
    // The base part comes first in both directions; the type number follows it, and reading must
    // keep that order.
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(GetShapeType());
        return;
    }
    LONG nType = 0;
    ar >> nType;
    // Checked before SetShapeType, so a number missing from the table stops the load with an
    // exception and the shape does not take on the unknown type.
    if (!FOFindShapeTypeInfo(nType))
        throw CArchiveException(CArchiveException::badSchema);
    SetShapeType(nType);
}

namespace {

// Must stay in ascending order of the type number, because FOFindShapeTypeInfo searches it by
// halving; a misplaced entry could go unfound. Gaps are harmless. The numbers are written to
// archives by CFOTypedShape, so renumbering an entry would change what saved shapes are read as.
const FOShapeTypeInfo kTypes[] = {
    {1, "CFOStaticRectShape", 2},
    {2, "CFOStaticShape", 1},
    {3, "CFOEditBoxShape", 1},
    {4, "CFOFrameShape", 2},
    {5, "CFOButtonShape", 2},
    {6, "CFOCheckShape", 2},
    {7, "CFORadioShape", 2},
    {8, "CFOComboBoxShape", 2},
    {9, "CFOListBoxShape", 2},
    {10, "CFOHorzScrollBarShape", 2},
    {11, "CFOVertScrollBarShape", 2},
    {12, "CFOSpinEditShape", 2},
    {13, "CFOProgressCtrlShape", 2},
    {14, "CFOSliderShape", 2},
    {15, "CFOListCtrlShape", 1},
    {16, "CFOTabShape", 2},
    {17, "CFOCalendarShape", 2},
    {18, "CFOSeparatorShape", 2},
    {19, "CFORoundButtonShape", 2},
    {20, "CFOMarqueeShape", 2},
    {21, "CFOEditWithButtonShape", 2},
    {22, "CFOImageShape", 1},
    {23, "CFOEllipseShape2", 1},
    {24, "CFOLineShape", 1},
    {27, "CFOPolygonShape", 1},
    {28, "CFOBezierLineShape", 1},
    {29, "CFOCloseBezierShape", 1},
    {30, "CFORectShape", 1},
    {32, "CFOHyLinkShape", 1},
    {33, "CFOWMFShape", 1},
    {34, "CFOCompositeShape", 0},
    {35, "CFOEMFShape", 1},
    {37, "CFOFreeLineShape", 1},
    {40, "CFORoundRectShape", 1},
    {41, "CFODimLineShape", 1},
    {42, "CFOGridShape", 1},
    {43, "CFOMaskEditShape", 2},
    {44, "CFOPasswordShape", 2},
    {45, "CFOTabbedComboShape", 2},
    {46, "CFODateTimeShape", 2},
    {47, "CFOPArcShape", 1},
    {48, "CFOPPieShape", 1},
    {49, "CFOPChordShape", 1},
    {51, "CFODiamondShape", 1},
    {52, "CFOTrapezoidShape", 1},
    {53, "CFOParallelogramShape", 1},
    {54, "CFOTriangleShape", 1},
    {55, "CFORightTriangleShape", 1},
    {56, "CFOHexagonShape", 1},
    {57, "CFOCrossShape", 1},
    {58, "CFOPentagonShape", 1},
    {59, "CFOCubeShape", 1},
    {60, "CFOBevelShape", 1},
    {61, "CFOCornerShape", 1},
    {62, "CFORightArrowShape", 1},
    {63, "CFOTopArrowShape", 1},
    {64, "CFOLeftRightArrowShape", 1},
    {65, "CFOUpDownArrowShape", 1},
    {66, "CFOQuadArrowShape", 1},
    {67, "CFOLeftRightUpArrowShape", 1},
    {68, "CFORectCalloutShape", 1},
    {69, "CFOFiveStarShape", 1},
    {70, "CFOCanShape", 1},
    {71, "CFORondCalloutShape", 1},
    {81, "CFOPArcShape2", 1},
    {82, "CFODropMenuEditShape", 2},
    {83, "CFOPathShape", 1},
    {84, "CFOCaptionShape", 1},
    {85, "CFOPRoundCalloutShape", 1},
    {86, "CFOPRectCalloutShape", 1},
    {87, "CFOPCloudCalloutShape", 1},
    {89, "CFOGroupShape", 0},
    {90, "CFOPortShape", 1},
    {91, "CFOLinkShape", 1},
    {92, "CFOUpRightLinkShape", 1},
    {93, "CFOCornerLinkShape", 1},
    {94, "CFOBezierLinkShape", 1},
    {201, "CFOPHorzDimLineShape", 1},
    {202, "CFOPVertDimLineShape", 1},
    {203, "CFOPRadiusDimLineShape", 1},
    {204, "CFOPExtLineShape", 1},
    {205, "CFOPNewGridShape", 2},
    {206, "CFONumberEditShape", 2},
    {207, "CFOAutoFontTextShape", 1},
    {208, "CFOTurnCornerLinkShape", 1},
    {209, "CFOPBreakCenterLinkShape", 1},
    {210, "CFOPOleShape", 0},
    {211, "CFOPRichEditShape", 1},
    {212, "CFOEllipseShape", 1},
    {213, "CFOPAdvAnchorShape", 0},
    {214, "CFOPFontworkShape", 0},
    {216, "CFOPCalcEditShape", 2},
    {217, "CFOIconShape", 0},
    {218, "CFOBitmapShape", 0},
    {219, "CFOPostNumberShape", 2},
    {220, "CFOPSubGraphShape", 1},
    {221, "CFOPNewSingleArrowShape", 1},
    {222, "CFOPNewReverseSingleArrowShape", 1},
    {223, "CFOPNewDoubleArrowShape", 1},
    {224, "CFOPCommShape", 1},
    {225, "CFOPNewSingleArrowLinkShape", 1},
    {226, "CFOPNewReverseSingleArrowLinkShape", 1},
    {227, "CFOPNewDoubleArrowLinkShape", 1},
    {228, "CFOPCommLinkShape", 1},
    {229, "CFOOctagonShape", 1},
    {230, "CFOPExtLinkShape", 1},
    {231, "CFOPExtCornerLinkShape", 1},
    {232, "CFOPExtBezierLineShape", 1},
    {233, "CFOPNewCurveLinkShape", 1},
    {234, "CFOPNewLinearLinkShape", 1},
    {235, "CFOPNewSimpleLinkShape", 1},
    {236, "CFOPRoundUpRightLinkShape", 1},
    {237, "CFORoundTurnCornerLinkShape", 1},
    {238, "CFOImageListShape", 0},
    {239, "CFOPTableShape", 1},
    {243, "CFOPExtBezierLinkShape", 1},
    {244, "CFOPChartShape", 1},
    {245, "CFONewStyleDataTimeShape", 2},
    {246, "CFOMultiTextShape", 1},
    {247, "CFOPNewSubGraphShape", 1},
    {248, "CFOPBitmapBoxShape", 0},
    {249, "CFOPImageListBoxShape", 0},
    {250, "CFOPArcLinkShape", 1},
    {251, "CFOPCloudShape", 1},
    {252, "CFOLabelShape", 2},
    {253, "CFOPNewAnchorLineShape", 1},
    {254, "CFOPExtTwoAnchorBezierLinkShape", 1},
    {255, "CFOPCenterArrowLink", 1},
    {257, "CFOPSimpleLabelShape", 1},
    {258, "CFOPBorderShape", 2},
    {259, "CFOPVertDynamicLinkShape", 1},
    {260, "CFOPHorzDynamicLinkShape", 1},
    {261, "CFOPSideLinkShape", 1},
    {262, "CFOPNewLinkShape", 1},
    {263, "CFOSignLinkShape", 1},
    {264, "CFOMenuButtonShape", 2},
    {265, "CFOBitmapButtonShape", 2},
    {267, "CFOPipeShape", 1},
    {268, "CFOPipeLinkShape", 1},
    {269, "CFOPLiquidLineShape", 1},
    {270, "CFOPCurvedLinkShape", 1},
    {271, "CFOPLiquidLinkShape", 1},
    {272, "CFOAutoFontFillShape", 2},
    {273, "CFOPExtCloseBezierShape", 1},
    {283, "CFOPinShape", 0},
    {284, "CFOPWaterHighShape", 0},
    {285, "CFOPMovePathShape", 1},
    {286, "CFOPNewOleShape", 0},
    {287, "CFOPPolygonButtonShape", 1},
    {288, "CFOAnimatedLinkShape", 1},
    {293, "CFOPNewPipeShape", 1},
    {294, "CFOPScaleRefShape", 1},
    {299, "CFOPHMILabelShape", 1},
    {300, "CFOHMIButtonShape", 1},
    {332, "CFOArrowFlowLinkShape", 1},
    {333, "CFOGisLabelShape", 1},
    {611, "CPXAPDFLShape", 0},
    {612, "CFOPBarcodeShape", 2},
    {613, "CPXCapitalShape", 2},
    {614, "CPXCurrencyControl", 2},
    {615, "CPXImageControl", 2},
    {616, "CPXImageSpace", 2},
    {617, "CPXBarcodeShapeEx", 2},
    {618, "CPXRoundCurved", 2},
    {619, "CPXBezierCurved", 2},
    {620, "CPXCurrencyCnControl", 2},
    {621, "CPXTextJustifyShape", 2},
    {622, "CPXAutoBoxShape", 2},
    {624, "CPXTextGradualShape", 2},
    {625, "CPXTextStretchShape", 2},
    {626, "CPXWaterMaskShape", 2},
    {627, "CZelDynamicGridShape", 2},
    {628, "CPXCompleteShape", 2},
    {629, "CPXJockChartShape", 0},
    {630, "CPXYouZhenControl", 2},
    {631, "CPXTextCaptchaShape", 2},
    {632, "CPXColorBlockShape", 2},
    {633, "CPXRichStaticShape", 2},
    {634, "CPXAPDFLControl", 0},
    {640, "CPXLinkTextShape", 2},
    {641, "CPXColorStrokeShape", 2},
    {642, "CPXAreaExportShape", 2},
    {643, "CPXAreaEditionShape", 2},
    {644, "CPXTextMirrorShape", 2},
};

// Follows from the table itself, so added entries are counted without further edits.
constexpr int kTypeCount = static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]));

// A static inside the function is built on first use, so registration works even from the
// initialisers of globals in other source files.
std::unordered_map<int, FOShapeCreator>& Creators()
{
    static std::unordered_map<int, FOShapeCreator> creators;
    return creators;
}

// Distances from the centre to the edges, so the full width and height are twice these.
struct HalfSizes {
    int cx;
    int cy;
};

// Around (100, 100), half sizes 40 and 11 give left 60, top 89, right 140 and bottom 111, which is
// 80 by 22.
CRect AroundPoint(int x, int y, HalfSizes h) { return CRect(x - h.cx, y - h.cy, x + h.cx, y + h.cy); }

bool In(int nType, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), nType) != ids.end(); }

}  // namespace

// Returns the table's own entry, or null for an unlisted number. The pointer stays valid for the
// whole run and must not be freed.
const FOShapeTypeInfo* FOFindShapeTypeInfo(int nType)
{
    const FOShapeTypeInfo* pEnd = kTypes + kTypeCount;
    const FOShapeTypeInfo* p =
        std::lower_bound(kTypes, pEnd, nType, [](const FOShapeTypeInfo& e, int n) { return e.nType < n; });
    // The search stops at the first entry not below nType, which need not be equal: 25 lands on
    // the entry for 27 and gives null. Past the last number it stops at pEnd, which must be ruled
    // out before reading.
    return p != pEnd && p->nType == nType ? p : nullptr;
}

// pnCount may be null when only the table is wanted. The table has no end marker, so a caller
// walking it needs the count.
const FOShapeTypeInfo* FOGetShapeTypeTable(int* pnCount)
{
    if (pnCount)
        *pnCount = kTypeCount;
    return kTypes;
}

// A second registration replaces the first, and a null creator removes it, returning the type to
// the CFOTypedShape fallback.
void FORegisterShapeCreator(int nType, FOShapeCreator pfnCreate)
{
    if (pfnCreate)
        Creators()[nType] = pfnCreate;
    else
        Creators().erase(nType);
}

namespace {
// Built on first use for the same reason as the creators' map.
std::unordered_map<int, FONewShapeHooks*>& NewShapeHooks()
{
    static std::unordered_map<int, FONewShapeHooks*> hooks;
    return hooks;
}
}  // namespace

// Only the pointer is stored, so the hooks object must outlive its registration; pass null before
// destroying it. The type number is not checked against the table.
void FORegisterNewShapeHooks(int nType, FONewShapeHooks* pHooks)
{
    if (pHooks)
        NewShapeHooks()[nType] = pHooks;
    else
        NewShapeHooks().erase(nType);
}

// Uses find, since indexing the map would add a null entry for each type asked about. Null means
// no hooks are registered.
FONewShapeHooks* FOFindNewShapeHooks(int nType)
{
    const auto it = NewShapeHooks().find(nType);
    return it == NewShapeHooks().end() ? nullptr : it->second;
}

// Gives null for an unlisted type, the registered creator's result when there is one, and a
// CFOTypedShape otherwise.
CFODrawShape* FONewShapeOfType(int nType)
{
    // The table is asked first, so registering a creator is not enough for a number the table
    // lacks.
    if (!FOFindShapeTypeInfo(nType))
        return nullptr;
    const auto it = Creators().find(nType);
    if (it != Creators().end())
        return it->second();
    return new CFOTypedShape(nType);
}

// Picks the rectangle a type gets at (x, y), mostly centred on that point. The type is not
// checked, so an unlisted number gets the fallback at the end.
CRect FODefaultShapeRect(int nType, int x, int y)
{
    const int D = FODefaultShapeUnit;
    // Integer halving: a unit of 23 gives 11, so 2 * H is 22 and not 23.
    const int H = D / 2;
    // With the unit at 23 the half sizes are 46 and 11, so the rectangle is 92 by 22.
    if (In(nType, {3, 6, 10, 13, 14, 20, 43, 252}))
        return AroundPoint(x, y, {2 * D, H});
    if (In(nType, {5, 264, 265}))
        return AroundPoint(x, y, {40, H});
    // Not centred vertically: 11 above the point and 55 below, 66 in all at the unit of 23.
    if (nType == 7)
        return CRect(x - 2 * D, y - H, x + 2 * D, y + 55);
    // A fixed width of 80, but the height above the point follows the unit: 11 + 13 = 24.
    if (In(nType, {8, 12, 45}))
        return CRect(x - 40, y - H, x + 40, y + 13);
    if (In(nType, {9, 15, 22, 33, 35, 251}))
        return AroundPoint(x, y, {2 * D, D});
    if (nType == 11)
        return AroundPoint(x, y, {H, 2 * D});
    // Reaches 20 further up than down, giving 200 by 220.
    if (nType == 16)
        return CRect(x - 100, y - 120, x + 100, y + 100);
    if (nType == 17)
        return AroundPoint(x, y, {100, 90});
    if (nType == 18)
        return AroundPoint(x, y, {100, H});
    if (nType == 19)
        return AroundPoint(x, y, {40, D});
    if (In(nType, {21, 82}))
        return AroundPoint(x, y, {55, H});
    // A square of 160 on each side. The list holds every type FOIsLinkType accepts along with
    // several others, so a new link type belongs in both lists.
    if (In(nType, {24, 83, 84, 91, 92, 93, 94, 201, 202, 203, 204, 208, 209, 225, 226, 227, 228, 230, 231, 233, 234,
                   235, 236, 237, 243, 250, 254, 255, 259, 260, 261, 262, 263, 268, 269, 270, 271, 288, 332}))
        return AroundPoint(x, y, {80, 80});
    if (In(nType, {32, 287}))
        return AroundPoint(x, y, {80, 20});
    if (In(nType, {42, 205, 220, 247}))
        return AroundPoint(x, y, {150, 100});
    if (In(nType, {44, 206, 216}))
        return CRect(x - 55, y - H, x + 55, y + 13);
    if (In(nType, {46, 219}))
        return AroundPoint(x, y, {70, H});
    if (nType == 90)
        return AroundPoint(x, y, {10, 10});
    if (nType == 211)
        return AroundPoint(x, y, {70, D});
    if (In(nType, {221, 222, 223}))
        return AroundPoint(x, y, {85, 70});
    // Here (x, y) is the top left corner, not the centre. The same holds for types 612 and 617.
    if (nType == 239)
        return CRect(x, y, x + 400, y + 150);
    if (nType == 244)
        return AroundPoint(x, y, {280, 280});
    if (nType == 245)
        return AroundPoint(x, y, {80, H});
    if (nType == 246)
        return AroundPoint(x, y, {60, 2 * D});
    if (In(nType, {257, 294}))
        return AroundPoint(x, y, {50, 13});
    // Half the height of the fallback, less the rounding: 92 by 44 at the unit of 23.
    if (In(nType, {299, 333}))
        return AroundPoint(x, y, {2 * D, 2 * H});
    if (nType == 300)
        return AroundPoint(x, y, {70, 70});
    if (In(nType, {612, 617}))
        return CRect(x, y, x + 288, y + 96);
    if (In(nType, {613, 621, 622, 624, 625, 626, 627, 628, 632, 633, 640, 641, 642, 643, 644}))
        return AroundPoint(x, y, {72, 12});
    if (In(nType, {614, 620}))
        return AroundPoint(x, y, {96, 12});
    if (In(nType, {615, 616}))
        return AroundPoint(x, y, {72, 84});
    if (In(nType, {618, 619, 630, 631}))
        return AroundPoint(x, y, {72, 72});
    // Everything not named above, listed in the table or not: 92 by 92 at the unit of 23.
    return AroundPoint(x, y, {2 * D, 2 * D});
}

// The id list alone decides. Neither the class name in the table nor the class of a registered
// creator's shape plays a part.
BOOL FOIsLinkType(int nType)
{
    return In(nType, {91, 92, 93, 94, 208, 209, 225, 226, 227, 228, 230, 231, 233, 234, 235, 236, 237, 243, 250, 254,
                      255, 259, 260, 261, 262, 263, 268, 270, 271, 332});
}

// Six link types are held back from arrows. So 91 gives TRUE, 225 gives FALSE although it is a
// link, and 24 gives FALSE because it is not one.
BOOL FOLinkTakesArrows(int nType) { return FOIsLinkType(nType) && !In(nType, {225, 226, 227, 228, 233, 234}); }
