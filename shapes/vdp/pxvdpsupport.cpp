/*
 * Registers a creator for each variable-data shape and supplies the helpers those shapes draw
 * with. Registration happens while the program's globals are initialized, after which a shape can
 * be made from its type id alone. The remaining functions turn a shape's properties into GDI+
 * fonts and alignments, set starting properties, or fill its point polygon. FOShapeGraphics
 * brackets one drawing: it saves the DC, draws through GDI+, and restores the DC on leaving scope.
 */
#include "vdp/pxvdpsupport.h"

#include "dc.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/gdipluscache.h"
#include "shape/fodrawshape.h"
#include "vdp/fopbarcodeshape.h"
#include "vdp/pxamountshapes.h"
#include "vdp/pxareashapes.h"
#include "vdp/pxcaptchashape.h"
#include "vdp/pxcompleteshape.h"
#include "vdp/pxcurvedtext.h"
#include "vdp/pxdynamicgrid.h"
#include "vdp/pxjockchart.h"
#include "vdp/pxlinktextshape.h"
#include "vdp/pxmarkshapes.h"
#include "vdp/pxpdfshapes.h"
#include "vdp/pxpictureshapes.h"
#include "vdp/pxplacedtext.h"
#include "vdp/pxtextgradualshape.h"
#include "vdp/pxtextmirrorshape.h"
#include "vdp/pxwatermaskshape.h"

#include <cmath>

namespace {

// One instantiation per class gives plain function pointers of a single type for the creator
// table. The caller receives a new object.
template <class T>
CFODrawShape* Make()
{
    return new T;
}

struct VdpRegistrar {
    VdpRegistrar() { FORegisterVdpShapes(); }
};
// Its constructor runs during this unit's dynamic initialization. FORegisterShapeCreator and the
// hook functions must therefore work before globals of other units are sure to be constructed.
const VdpRegistrar kRegisterVdp;

}  // namespace

void FORegisterVdpShapes()
{
    // The key is the class's kTypeId, here the same 624 that the constructor passes to
    // SetShapeType. The two must agree for a shape to be made again from its type.
    FORegisterShapeCreator(CPXTextGradualShape::kTypeId, &Make<CPXTextGradualShape>);
    FORegisterShapeCreator(CPXWaterMaskShape::kTypeId, &Make<CPXWaterMaskShape>);
    FORegisterShapeCreator(CPXTextMirrorShape::kTypeId, &Make<CPXTextMirrorShape>);
    FORegisterShapeCreator(CFOPBarcodeShape::kTypeId, &Make<CFOPBarcodeShape>);
    FORegisterShapeCreator(CPXCapitalShape::kTypeId, &Make<CPXCapitalShape>);
    FORegisterShapeCreator(CPXCurrencyCnControl::kTypeId, &Make<CPXCurrencyCnControl>);
    FORegisterShapeCreator(CPXCurrencyControl::kTypeId, &Make<CPXCurrencyControl>);
    FORegisterShapeCreator(CPXTextStretchShape::kTypeId, &Make<CPXTextStretchShape>);
    FORegisterShapeCreator(CPXTextJustifyShape::kTypeId, &Make<CPXTextJustifyShape>);
    FORegisterShapeCreator(CPXRoundCurved::kTypeId, &Make<CPXRoundCurved>);
    FORegisterShapeCreator(CPXBezierCurved::kTypeId, &Make<CPXBezierCurved>);
    FORegisterShapeCreator(CPXAutoBoxShape::kTypeId, &Make<CPXAutoBoxShape>);
    FORegisterShapeCreator(CPXYouZhenControl::kTypeId, &Make<CPXYouZhenControl>);
    FORegisterShapeCreator(CPXColorBlockShape::kTypeId, &Make<CPXColorBlockShape>);
    FORegisterShapeCreator(CPXColorStrokeShape::kTypeId, &Make<CPXColorStrokeShape>);
    FORegisterShapeCreator(CPXTextCaptchaShape::kTypeId, &Make<CPXTextCaptchaShape>);
    FORegisterShapeCreator(CPXAPDFLShape::kTypeId, &Make<CPXAPDFLShape>);
    FORegisterShapeCreator(CPXAPDFLControl::kTypeId, &Make<CPXAPDFLControl>);
    FORegisterShapeCreator(CPXImageControl::kTypeId, &Make<CPXImageControl>);
    FORegisterShapeCreator(CPXImageSpace::kTypeId, &Make<CPXImageSpace>);
    FORegisterShapeCreator(CZelDynamicGridShape::kTypeId, &Make<CZelDynamicGridShape>);
    FORegisterShapeCreator(CPXCompleteShape::kTypeId, &Make<CPXCompleteShape>);
    FORegisterShapeCreator(CPXJockChartShape::kTypeId, &Make<CPXJockChartShape>);
    FORegisterShapeCreator(CPXRichStaticShape::kTypeId, &Make<CPXRichStaticShape>);
    FORegisterShapeCreator(CPXLinkTextShape::kTypeId, &Make<CPXLinkTextShape>);
    FORegisterShapeCreator(CPXAreaExportShape::kTypeId, &Make<CPXAreaExportShape>);
    FORegisterShapeCreator(CPXAreaEditionShape::kTypeId, &Make<CPXAreaEditionShape>);
    FORegisterFileShapeHooks();
    FORegisterCurvedTextHooks();
    FORegisterLinkTextHooks();
    FORegisterJockChartHooks();
}

void FOInitMarkShape(CFODrawShape* pShape)
{
    pShape->ReleaseBrushObject();
    pShape->SetPropBool(P_ID_TRANSPARENT, TRUE);
    pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    pShape->SetPropColor(P_ID_BK_COLOR, RGB(0, 0, 0));
    pShape->SetPropColor(P_ID_LINE_COLOR, RGB(0, 0, 0));
    pShape->ReleasePenObject();
    pShape->SetPropInt(P_ID_LINE_WIDTH, 2);
}

int FOGetGdiplusFontStyle(CFODrawShape* pShape)
{
    int nStyle = 0;
    int nWeight = 400;
    pShape->GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    // Strictly above 600: a weight of 600 stays regular, while 700 with italic gives 1 | 2 = 3.
    // The preset 400 counts as regular when the property is not answered.
    if (nWeight > 600)
        nStyle |= Gdiplus::FontStyleBold;
    if (pShape->GetPropFontItalic())
        nStyle |= Gdiplus::FontStyleItalic;
    if (pShape->GetPropFontUnderline())
        nStyle |= Gdiplus::FontStyleUnderline;
    if (pShape->GetPropFontStrikeout())
        nStyle |= Gdiplus::FontStyleStrikeout;
    return nStyle;
}

float FOGetTextPixelSize(CFODrawShape* pShape)
{
    int nHeight = 9;
    pShape->GetPropInt(nHeight, P_ID_FONT_HEIGHT);
    // The sign is dropped because a font height may be negative, as in a LOGFONT: -12 and 12 both
    // give 12 pixels.
    return static_cast<float>(std::abs(nHeight));
}

Gdiplus::Font* FOGetShapeTextFont(CFODrawShape* pShape)
{
    // Size, face and style together select the cached font. The cache keeps ownership, so callers
    // must not delete the result.
    FOGdiPlusFontKey key;
    key.size = FOGetTextPixelSize(pShape);
    key.face = pShape->GetPropFontFaceName();
    key.style = FOGetGdiplusFontStyle(pShape);
    return FOGetGdiPlusFontCache()->GetFont(key);
}

void FOApplyTextAlignment(CFODrawShape* pShape, Gdiplus::StringFormat& format)
{
    const auto alignment = [](int n, Gdiplus::StringAlignment& a) {
        // The check precedes the cast because only 0 to 2 name a StringAlignment. On false the
        // caller skips the setter, so a format used again keeps its earlier alignment.
        if (n < 0 || n > 2)
            return false;
        a = static_cast<Gdiplus::StringAlignment>(n);
        return true;
    };
    Gdiplus::StringAlignment a = Gdiplus::StringAlignmentNear;
    if (alignment(pShape->GetPropTextHorzAlign(), a))
        format.SetAlignment(a);
    if (alignment(pShape->GetPropTextVertAlign(), a))
        format.SetLineAlignment(a);
}

FOShapeGraphics::FOShapeGraphics(CDC* pDC)
    : m_pDC(pDC), m_nSaved(pDC->SaveDC()), m_pGraphics(std::make_unique<Gdiplus::Graphics>(pDC))
{
    // The default page unit depends on the device and would scale coordinates on a printer; with
    // pixels they keep the DC's units.
    m_pGraphics->SetPageUnit(Gdiplus::UnitPixel);
    const BOOL bPrinter = pDC->IsPrinting() && pDC->GetAttribDC() == pDC;
    m_pGraphics->SetSmoothingMode(bPrinter ? Gdiplus::SmoothingModeHighQuality : Gdiplus::SmoothingModeHighSpeed);
}

// The surface goes first, then the DC is put back.
FOShapeGraphics::~FOShapeGraphics()
{
    // Without this explicit reset the member would be destroyed after the body, and so after
    // RestoreDC, with GDI+ still attached to the DC.
    m_pGraphics.reset();
    m_pDC->RestoreDC(m_nSaved);
}

void FOInitSecurityTextShape(CFODrawShape* pShape, const CString& strCaption)
{
    pShape->ReleaseBrushObject();
    pShape->SetPropBool(P_ID_TRANSPARENT, TRUE);
    pShape->SetPropInt(P_ID_BURSHTYPE, 0);
    pShape->SetWithLabel(TRUE);
    pShape->SetFrameHandles(TRUE);
    // The qualified call runs CFODrawShape's own SetCaption and passes by any override. The shape
    // is still under construction when this is called.
    pShape->CFODrawShape::SetCaption(strCaption);
}

void FOFillShapePolygon(CFODrawShape* pShape, CDC* pDC)
{
    // A missing DC or fewer than two points draws nothing.
    if (!pDC || pShape->GetPointCount() < 2)
        return;
    pShape->FillPolygon(pDC, pShape->GetPointArray(), pShape->GetPointCount(), pShape->GetBkColor(),
                        pShape->GetPatternColor(), pShape->GetBrushType());
}

void FOSetRectPoints(CFODrawShape* pShape, const CRect& rect)
{
    // The corners run round the outline. Swapping the last two would make the sides cross and the
    // fill a bow tie.
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCount = 4;
    pShape->SetPoints(corners, &nCount);
}
