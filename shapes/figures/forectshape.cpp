/*
 * Registers the creators that turn a type id into a new figure, and implements the plain rectangle
 * with the shapes derived from it. The rectangle supplies four corners and a hot-spot rule that
 * decides whether its body and shadow appear outside design mode. The border paints numbered frame
 * styles over that body, with the style number and its name kept as two properties. The scale
 * reference shows its body in design mode only and passes values on to a linked shape for a second
 * clamping.
 */
#include "figures/forectshape.h"

#include "figures/foadvanchorshape.h"
#include "figures/foautofontshape.h"
#include "figures/focalloutshape.h"
#include "figures/focaptionshape.h"
#include "figures/foblockarrowshapes.h"
#include "figures/foellipseshape.h"
#include "figures/fopolygonshape.h"

#include "archive.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"
#include "support/foglobals.h"

FO_IMPLEMENT_FIGURE(CFORectShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPBorderShape, CFORectShape, 0)
FO_IMPLEMENT_FIGURE(CFOPScaleRefShape, CFORectShape, 0)
FO_IMPLEMENT_FIGURE(CFOGisLabelShape, CFORectShape, 0)

namespace {

// Free functions, because the registry takes a function address for each type id. The shape comes
// from new and belongs to the caller.
CFODrawShape* RectNewRectangle() { return new CFORectShape; }
CFODrawShape* RectNewBorder() { return new CFOPBorderShape; }
CFODrawShape* RectNewScaleRef() { return new CFOPScaleRefShape; }
CFODrawShape* RectNewGisLabel() { return new CFOGisLabelShape; }
template <class TFigure>
CFODrawShape* FigureNewShape()
{
    return new TFigure;
}

struct RectFigureRegistrar {
    RectFigureRegistrar() { FORegisterFigureShapes(); }
};
// Constructing this object registers the figures during static initialisation. The order between
// source files is not fixed then, so the registration must not rely on other files' static
// objects.
const RectFigureRegistrar kRegisterRectFigures;

// The position in this list is the style number used by DrawBorder, from 0 (None) to 16 (Simple).
// A name inserted in the middle would shift all later ones away from their drawing.
const char16_t* const kBorderStyleNames =
    u"None@Single In@Single Out@Double In@Double Out@Sunken@Low@Up@High@Flat@Frame@Light Frame@Thin Frame@"
    u"Thin Light Frame@Etched@Etched 2@Simple";
// The style a new border draws, and so the name its state text shows.
constexpr int kBorderDefaultStyle = 2;

void RectAddCustomInt(std::vector<FOPCustomValue>& values, int nPropId, int nValue)
{
    FOPPropertyValue v;
    v.SetInt(nValue);
    values.push_back(FOPCustomValue{nPropId, v});
}

// The i-th name of an '@'-separated list; empty past its end.
CString RectListItem(const CString& strList, int nIndex)
{
    // Each round moves nStart behind the next separator. For index 2 of the border names it goes
    // 0, 5, 15; the next separator is at 25, so Mid(15, 10) gives "Single Out". The last item has
    // no separator after it and takes the rest.
    int nStart = 0;
    for (int i = 0; i < nIndex; ++i) {
        const int nAt = strList.Find(u'@', nStart);
        if (nAt < 0)
            return CString();
        nStart = nAt + 1;
    }
    const int nEnd = strList.Find(u'@', nStart);
    return nEnd < 0 ? strList.Mid(nStart) : strList.Mid(nStart, nEnd - nStart);
}

// A shape without a model counts as not in design mode, while PassesHotSpotRule lets such a shape
// be drawn.
BOOL RectPageInDesignMode(CFODrawShape& shape) { return shape.GetModel() && shape.GetModel()->IsDesignMode(); }

}  // namespace

// A new figure class needs its entry here or in one of the group functions called below; otherwise
// this function gives its type id no creator.
void FORegisterFigureShapes()
{
    FORegisterShapeCreator(CFORectShape::kTypeId, &RectNewRectangle);
    FORegisterShapeCreator(CFOPBorderShape::kTypeId, &RectNewBorder);
    FORegisterShapeCreator(CFOPScaleRefShape::kTypeId, &RectNewScaleRef);
    FORegisterShapeCreator(CFOGisLabelShape::kTypeId, &RectNewGisLabel);
    FORegisterAnchorFigureShapes();
    FORegisterAutoFontTextShape();
    FORegisterCalloutFigureShapes();
    FORegisterCaptionShapes();
    FORegisterShapeCreator(CFOPolygonShape::kTypeId, &FigureNewShape<CFOPolygonShape>);
    FORegisterShapeCreator(CFOPWaterHighShape::kTypeId, &FigureNewShape<CFOPWaterHighShape>);
    FORegisterShapeCreator(CFOPPolygonButtonShape::kTypeId, &FigureNewShape<CFOPPolygonButtonShape>);
    FORegisterShapeCreator(CFOEllipseShape::kTypeId, &FigureNewShape<CFOEllipseShape>);
    FORegisterShapeCreator(CFOEllipseShape2::kTypeId, &FigureNewShape<CFOEllipseShape2>);
    FORegisterShapeCreator(CFORoundRectShape::kTypeId, &FigureNewShape<CFORoundRectShape>);
    FORegisterShapeCreator(CFODiamondShape::kTypeId, &FigureNewShape<CFODiamondShape>);
    FORegisterShapeCreator(CFORightTriangleShape::kTypeId, &FigureNewShape<CFORightTriangleShape>);
    FORegisterShapeCreator(CFOOctagonShape::kTypeId, &FigureNewShape<CFOOctagonShape>);
    FORegisterShapeCreator(CFOHexagonShape::kTypeId, &FigureNewShape<CFOHexagonShape>);
    FORegisterShapeCreator(CFOPentagonShape::kTypeId, &FigureNewShape<CFOPentagonShape>);
    FORegisterShapeCreator(CFOCubeShape::kTypeId, &FigureNewShape<CFOCubeShape>);
    FORegisterShapeCreator(CFOBevelShape::kTypeId, &FigureNewShape<CFOBevelShape>);
    FORegisterShapeCreator(CFORectCalloutShape::kTypeId, &FigureNewShape<CFORectCalloutShape>);
    FORegisterShapeCreator(CFOTriangleShape::kTypeId, &FigureNewShape<CFOTriangleShape>);
    FORegisterShapeCreator(CFORondCalloutShape::kTypeId, &FigureNewShape<CFORondCalloutShape>);
    FORegisterShapeCreator(CFOCanShape::kTypeId, &FigureNewShape<CFOCanShape>);
    FORegisterShapeCreator(CFOFiveStarShape::kTypeId, &FigureNewShape<CFOFiveStarShape>);
    FORegisterShapeCreator(CFORightArrowShape::kTypeId, &FigureNewShape<CFORightArrowShape>);
    FORegisterShapeCreator(CFOTopArrowShape::kTypeId, &FigureNewShape<CFOTopArrowShape>);
    FORegisterShapeCreator(CFOLeftRightArrowShape::kTypeId, &FigureNewShape<CFOLeftRightArrowShape>);
    FORegisterShapeCreator(CFOUpDownArrowShape::kTypeId, &FigureNewShape<CFOUpDownArrowShape>);
    FORegisterShapeCreator(CFOQuadArrowShape::kTypeId, &FigureNewShape<CFOQuadArrowShape>);
    FORegisterShapeCreator(CFOLeftRightUpArrowShape::kTypeId, &FigureNewShape<CFOLeftRightUpArrowShape>);
    FORegisterShapeCreator(CFOCornerShape::kTypeId, &FigureNewShape<CFOCornerShape>);
    FORegisterShapeCreator(CFOCrossShape::kTypeId, &FigureNewShape<CFOCrossShape>);
    FORegisterShapeCreator(CFOParallelogramShape::kTypeId, &FigureNewShape<CFOParallelogramShape>);
    FORegisterShapeCreator(CFOTrapezoidShape::kTypeId, &FigureNewShape<CFOTrapezoidShape>);
}

// ---- CFORectShape

CFORectShape::CFORectShape() { SetShapeType(kTypeId); }

CFORectShape::CFORectShape(const CFORectShape& other) : FOFigureFrame<CFODrawPortsShape>(other) {}

void CFORectShape::Serialize(CArchive& ar)
{
    // Names the ports class directly and so bypasses the figure frame's own level.
    CFODrawPortsShape::Serialize(ar);
    // PassesHotSpotRule may have stored 0 for the earlier properties, and a stored 0 is not looked
    // up again. Setting 1 makes the next drawing read the loaded property.
    if (ar.IsLoading())
        m_nHotSpotCheck = 1;
}

void CFORectShape::BuildFigurePoints(const CRect& rect, POINT* pPoints) const
{
    // Clockwise on screen from the top left, without normalising the rectangle. The caller
    // provides room for four points.
    pPoints[0] = POINT{rect.left, rect.top};
    pPoints[1] = POINT{rect.right, rect.top};
    pPoints[2] = POINT{rect.right, rect.bottom};
    pPoints[3] = POINT{rect.left, rect.bottom};
}

void CFORectShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    // Goes straight to CFODrawShape, past whatever the classes between do with the outline.
    CFODrawShape::GetOutlinePolygon(polygons);
}

void CFORectShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue v;
    // This entry matters to PassesHotSpotRule: if its lookup failed, the check would stay at 1 and
    // the rectangle would not be drawn outside design mode.
    v.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{P_ID_HOTSPOT, v});
}

// Returns TRUE when the body may be drawn. Without a model or in design mode that is decided at
// once, and the stored check is left alone.
BOOL CFORectShape::PassesHotSpotRule()
{
    if (!GetModel() || GetModel()->IsDesignMode())
        return TRUE;
    if (m_nHotSpotCheck == 1) {
        BOOL bHotSpot = m_nHotSpotCheck;
        // A property of FALSE turns the check to 0, and later calls answer TRUE without a lookup.
        // A property of TRUE leaves it at 1, so the shape is hidden and the property is read again
        // at the next drawing.
        if (GetPropBool(bHotSpot, P_ID_HOTSPOT))
            m_nHotSpotCheck = bHotSpot ? 1 : 0;
    }
    return m_nHotSpotCheck == 0;
}

void CFORectShape::OnDrawShadow(CDC* pDC)
{
    // Same rule as for the body, so a hidden rectangle casts no shadow.
    if (PassesHotSpotRule())
        FOFigureFrame<CFODrawPortsShape>::OnDrawShadow(pDC);
}

void CFORectShape::OnDrawFlat(CDC* pDC)
{
    if (PassesHotSpotRule())
        DrawFigureBody(pDC);
}

void CFORectShape::OnDraw3d(CDC* pDC)
{
    if (PassesHotSpotRule())
        DrawFigureBody(pDC);
}

// ---- CFOPBorderShape

CFOPBorderShape::CFOPBorderShape()
{
    SetShapeType(kTypeId);
    SetFrameHandles(FALSE);
    // DrawBorder paints an upright rectangle only, so a rotated border could not be shown as such.
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    const CString strNames(kBorderStyleNames);
    SetPropString(P_ID_STATE_STRING, strNames);
    // The text is taken from the same default index that InitCustomValues stores as the style
    // number, so name and drawing agree from the start.
    SetPropString(P_ID_STATE_VALUE, RectListItem(strNames, kBorderDefaultStyle));
    SetBkColor(FOGetGlobalResources().m_crBtnFace);
}

CFOPBorderShape::CFOPBorderShape(const CFOPBorderShape& other) : CFORectShape(other) { SetFrameHandles(FALSE); }

void CFOPBorderShape::ApplyStyleIndex(int nIndex)
{
    CString strNames;
    // The shape's own list of names is preferred, with the built-in one as the fallback. An index
    // past the end of the list gives an empty name, but the number is still stored.
    if (!GetPropString(strNames, P_ID_STATE_STRING))
        strNames = kBorderStyleNames;
    ApplyStyleIndex(nIndex, RectListItem(strNames, nIndex));
}

void CFOPBorderShape::ApplyStyleIndex(int nIndex, const CString& strText)
{
    // Name and number are separate properties and have to change together, as drawing reads only
    // the number.
    SetPropString(P_ID_STATE_VALUE, strText);
    SetPropInt(P_ID_BORDER_TYPE, nIndex);
}

void CFOPBorderShape::InitCustomValues()
{
    CFORectShape::InitCustomValues();
    RectAddCustomInt(m_customValues, P_ID_BORDER_TYPE, kBorderDefaultStyle);
}

// Unlike a labelled shape, this pass draws no caption. OnDrawExtra is called from within OnDraw3d
// and therefore runs before the device context is restored.
void CFOPBorderShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Bounds are brought up to date first, because the frame is drawn along the rectangle derived
    // from them.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    if (GetPropShadow() && FOGetGlobalResources().m_bWithShadow) {
        PrepareShadowDC(pDC);
        OnDrawShadow(pDC);
        RestoreDrawDC(pDC);
    }
    if (!IsVisible())
        return;
    PrepareDrawDC(pDC);
    if (GetPropFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    RestoreDrawDCAlias(pDC);
}

// Both modes share one path, so the border style looks the same in flat drawing.
void CFOPBorderShape::OnDrawFlat(CDC* pDC) { OnDraw3d(pDC); }

void CFOPBorderShape::OnDraw3d(CDC* pDC)
{
    // The body comes first; painted later, it would cover the frames, which lie mostly inside the
    // rectangle.
    CFORectShape::OnDraw3d(pDC);
    int nStyle = kBorderDefaultStyle;
    GetPropInt(nStyle, P_ID_BORDER_TYPE);
    DrawBorder(pDC, GetNormalBoundRect(), nStyle);
    OnDrawExtra(pDC);
}

// Builds a style from nested one-pixel frames, with rc as the running rectangle. In frame, the
// first colour is for the top and left sides and the second for the bottom and right. For style 2
// on (0, 0, 100, 50), white and black go on the edge, then face and shadow on (1, 1, 99, 49).
void CFOPBorderShape::DrawBorder(CDC* pDC, const CRect& rect, int nStyle)
{
    if (!pDC)
        return;
    const FOGlobalResources& res = FOGetGlobalResources();
    const COLORREF white = 0xFFFFFF, black = 0, face = res.m_crBtnFace, shadow = res.m_crBtnShadow,
                   highlight = res.m_crBtnHilite, dark = res.m_cr3dDkShadow, light = res.m_cr3dLight;
    CRect rc = rect;
    // The lambdas hold rc by reference, so each frame uses the size left by the steps before it.
    // Capturing it by value would stack all frames on the outer edge.
    const auto frame = [pDC, &rc](COLORREF a, COLORREF b) { pDC->Draw3dRect(&rc, a, b); };
    // Draws with the pen currently selected. The 1 is taken off because right and bottom lie just
    // outside a rectangle: for (0, 0, 10, 10) the far corner is (9, 9), the same pixels that frame
    // covers.
    const auto outline = [pDC, &rc]() {
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(rc.right - 1, rc.top);
        pDC->LineTo(rc.right - 1, rc.bottom - 1);
        pDC->LineTo(rc.left, rc.bottom - 1);
        pDC->LineTo(rc.left, rc.top);
    };
    const auto shrink = [&rc](int n) { rc.DeflateRect(n, n); };
    switch (nStyle) {
    case 1:
        frame(black, white);
        // This style grows instead of shrinking: its second frame lies one unit outside the given
        // rectangle.
        rc.InflateRect(1, 1);
        frame(shadow, face);
        break;
    case 2:
        frame(white, black);
        shrink(1);
        frame(face, shadow);
        break;
    // The frames lie 0, 1, 3 and 4 units inside the edge; the shrink by 2 leaves one unit of the
    // body visible between the pairs. Style 4 has the same spacing with the two pairs exchanged.
    case 3:
        frame(shadow, white);
        shrink(1);
        frame(black, face);
        shrink(2);
        frame(white, black);
        shrink(1);
        frame(face, shadow);
        break;
    case 4:
        frame(white, black);
        shrink(1);
        frame(face, shadow);
        shrink(2);
        frame(shadow, white);
        shrink(1);
        frame(black, face);
        break;
    // Dark colours at the top left make the face look sunken. Style 8 is the raised counterpart,
    // with the light colours there.
    case 5:
        frame(shadow, highlight);
        shrink(1);
        frame(dark, light);
        break;
    case 6:
        frame(shadow, highlight);
        break;
    case 7:
        frame(highlight, shadow);
        break;
    case 8:
        frame(highlight, dark);
        shrink(1);
        frame(light, shadow);
        break;
    case 9:
        outline();
        shrink(1);
        outline();
        break;
    case 10:
        frame(highlight, dark);
        shrink(1);
        outline();
        shrink(1);
        frame(dark, highlight);
        break;
    case 11:
        frame(highlight, shadow);
        shrink(1);
        outline();
        shrink(1);
        frame(shadow, highlight);
        break;
    // Styles 12 and 13 give the inner frame the outer one's colours in reverse, which looks like a
    // ridge. Style 14 begins with the shadow and looks like a groove, and style 15 adds a plain
    // outline between its two frames.
    case 12:
        frame(highlight, dark);
        shrink(1);
        frame(dark, highlight);
        break;
    case 13:
        frame(highlight, shadow);
        shrink(1);
        frame(shadow, highlight);
        break;
    case 14:
        frame(shadow, highlight);
        shrink(1);
        frame(highlight, shadow);
        break;
    case 15:
        frame(shadow, highlight);
        shrink(1);
        outline();
        shrink(1);
        frame(highlight, shadow);
        break;
    case 16:
        outline();
        break;
    // Style 0 and any number without a case draw no frame at all.
    default:
        break;
    }
}

// ---- CFOPScaleRefShape

CFOPScaleRefShape::CFOPScaleRefShape() { SetShapeType(kTypeId); }

CFOPScaleRefShape::CFOPScaleRefShape(const CFOPScaleRefShape& other) : CFORectShape(other) {}

void CFOPScaleRefShape::InitCustomValues()
{
    CFORectShape::InitCustomValues();
    RectAddCustomInt(m_customValues, P_ID_SCALE_TYPE, 1);
    RectAddCustomInt(m_customValues, P_ID_SCALE_ORIGIN, 0);
}

void CFOPScaleRefShape::OnDrawFlat(CDC* pDC)
{
    // In design mode the rectangle's hot-spot rule always passes, so this test alone decides
    // whether the body appears.
    if (RectPageInDesignMode(*this))
        CFORectShape::OnDrawFlat(pDC);
}

void CFOPScaleRefShape::OnDraw3d(CDC* pDC)
{
    if (RectPageInDesignMode(*this))
        CFORectShape::OnDraw3d(pDC);
}

CString CFOPScaleRefShape::GetPropLinkMovePathKey()
{
    CString strKey;
    GetPropString(strKey, P_ID_LINK_MOVE_PATH_SHAPE);
    return strKey;
}

void CFOPScaleRefShape::ClampValue(double* pdValue)
{
    if (!pdValue)
        return;
    // Looked up anew at every value, before the canvas uses it: the shape found the last time
    // may have left the page since, or the key may name another one now.
    const CString strKey = GetPropLinkMovePathKey();
    // Cleared before the search, so an empty key or a failed lookup leaves no pointer from an
    // earlier call.
    m_pLinkedShape = nullptr;
    if (!strKey.IsEmpty()) {
        // Siblings in the same composite come first, found by name; the whole page is searched by
        // key only when that fails. A missing parent or page gives null from the cast and skips
        // its step.
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(GetParentShape()))
            m_pLinkedShape = pComposite->FindChildByName(strKey);
        if (!m_pLinkedShape)
            if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel()))
                m_pLinkedShape = pPage->FindShapeByKey(strKey);
        // A key that leads back to this shape is dropped, because the call below would otherwise
        // enter this method again without end.
        if (m_pLinkedShape == this)
            m_pLinkedShape = nullptr;
    }
    // The shape's own limits apply first and the linked shape then works on the result, so the
    // linked shape has the last word on the value.
    CFORectShape::ClampValue(pdValue);
    if (m_pLinkedShape)
        m_pLinkedShape->ClampValue(pdValue);
}

// ---- CFOGisLabelShape

CFOGisLabelShape::CFOGisLabelShape() { SetShapeType(kTypeId); }

CFOGisLabelShape::CFOGisLabelShape(const CFOGisLabelShape& other) : CFORectShape(other) {}
