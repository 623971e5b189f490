/*
 * Draws the two page-area marks as translucent polygons with GDI+. Both constructors go through
 * InitArea, which stores fill, colours and caption as shape properties, and Create supplies the
 * corner points. OnDraw3d reads properties and points again at each paint, so a change shows with
 * the next one.
 */
#include "vdp/pxareashapes.h"

#include "archive.h"
#include "dc.h"
#include "gdiplus.h"
#include "property/fopropids.h"
#include "proxy/gdipluscache.h"
#include "vdp/pxvdpsupport.h"

#include <algorithm>
#include <memory>
#include <vector>

// Both name CFODrawPortsShape as their runtime parent, so a runtime-class test cannot ask for
// PXAreaMarkShape, which has no entry of its own.
IMPLEMENT_SERIAL(CPXAreaExportShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPXAreaEditionShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

// Out of 255, so about 49 percent opaque.
constexpr BYTE kAreaAlpha = 125;

}  // namespace

PXAreaMarkShape::PXAreaMarkShape(const PXAreaMarkShape& other) : CFODrawPortsShape(other) { SetFrameHandles(TRUE); }

void PXAreaMarkShape::InitArea(int nType, int nBrushType, COLORREF crPattern, const CString& strCaption)
{
    SetShapeType(nType);
    ReleaseBrushObject();
    SetPropInt(P_ID_BURSHTYPE, nBrushType);
    SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 255));
    SetPropColor(P_ID_PATTERNCOLOR, crPattern);
    SetPropBool(P_ID_PRINTPROTECT, TRUE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropString(P_ID_FONT_FACENAME, u"Verdana");
    SetPropColor(P_ID_FONT_COLOR, RGB(196, 196, 196));
    SetPropFloat(P_ID_FONT_POINTSIZE, 20.0f);
    // The qualified call runs the CFODrawShape version, whatever a derived class overrides.
    CFODrawShape::SetCaption(strCaption);
    SetWithLabel(TRUE);
}

void PXAreaMarkShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawShape::SetCaption(strCaption);
    CFODrawPortsShape::Create(rect, strCaption);
    CreateDefaultPorts();
    // The bounds come last, once points and ports are in place.
    UpdateBounds();
}

void PXAreaMarkShape::OnDraw3d(CDC* pDC)
{
    const int nCount = GetPointCount();
    if (!pDC || nCount < 2)
        return;
    int t = 1;
    GetPropInt(t, P_ID_BURSHTYPE);
    COLORREF crBack = RGB(255, 255, 255), crFore = 0;
    if (!GetPropColor(crBack, P_ID_BK_COLOR))
        crBack = RGB(255, 255, 255);
    if (!GetPropColor(crFore, P_ID_PATTERNCOLOR))
        crFore = 0;
    const POINT* pPoints = GetPointArray();
    std::vector<Gdiplus::Point> pts;
    // Starts at the first point rather than at 0, so that the box encloses the polygon's points
    // alone. A gradient is spread over this box.
    CRect rcPoints(pPoints[0].x, pPoints[0].y, pPoints[0].x, pPoints[0].y);
    for (int i = 0; i < nCount; ++i) {
        pts.emplace_back(pPoints[i].x, pPoints[i].y);
        rcPoints.left = std::min<LONG>(rcPoints.left, pPoints[i].x);
        rcPoints.top = std::min<LONG>(rcPoints.top, pPoints[i].y);
        rcPoints.right = std::max<LONG>(rcPoints.right, pPoints[i].x);
        rcPoints.bottom = std::max<LONG>(rcPoints.bottom, pPoints[i].y);
    }
    Gdiplus::Graphics g(pDC);
    g.SetPageUnit(Gdiplus::UnitPixel);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
    const BYTE a = kAreaAlpha;
    // Owns a gradient made for this paint. A brush from the cache is only borrowed and must not be
    // deleted here, hence the raw pBrush for either case.
    std::unique_ptr<Gdiplus::Brush> pGradient;
    Gdiplus::Brush* pBrush = nullptr;
    // Types 42 to 61 depend on the polygon's box and are built for each paint; the others depend
    // on type, colours and alpha alone and come from the cache.
    if (t >= 42 && t <= 61) {
        pGradient.reset(FOCreateGdipGradientBrush(t, crBack, crFore, rcPoints.left, rcPoints.top, rcPoints.right,
                                                  rcPoints.bottom, a, a));
        pBrush = pGradient.get();
    } else {
        pBrush = FOGetGdiPlusBrushCache()->GetBrush(t, crBack, crFore, a, a);
    }
    if (pBrush) {
        // These two types get a solid layer underneath. Translucent layers add up: two at alpha
        // 125 cover about 74 percent.
        if (t == 56 || t == 57) {
            const Gdiplus::SolidBrush under(Gdiplus::Color::FromCOLORREF(t == 56 ? crBack : crFore, a));
            g.FillPolygon(&under, pts.data(), nCount);
        }
        g.FillPolygon(pBrush, pts.data(), nCount);
    }
    BOOL bNullPen = FALSE;
    GetPropBool(bNullPen, P_ID_NULL_PEN);
    const int nWidth = GetLineWidth();
    // The outline does not depend on the fill: it is drawn even when no brush was found.
    if (!bNullPen && nWidth >= 1) {
        const Gdiplus::Pen pen(Gdiplus::Color::FromCOLORREF(GetLineColor(), a), static_cast<Gdiplus::REAL>(nWidth));
        g.DrawPolygon(&pen, pts.data(), nCount);
    }
}

CPXAreaExportShape::CPXAreaExportShape()
{
    InitArea(kTypeId, 6, RGB(146, 208, 80), CString(u"Crop Area"));
    SetPropInt(P_ID_PEN_STYLE, 1);
}

CFODrawShape* CPXAreaExportShape::Copy() const { return new CPXAreaExportShape(*this); }

CPXAreaEditionShape::CPXAreaEditionShape() { InitArea(kTypeId, 5, RGB(255, 137, 87), CString(u"Edition Area")); }

CFODrawShape* CPXAreaEditionShape::Copy() const { return new CPXAreaEditionShape(*this); }
