/*
 * Produces the 32 x 32 icon for a toolbox command and registers it under the command's own id, so
 * that id also names the icon. A command with a fixed pictogram gets that one. Otherwise the
 * command is looked up among the shape kinds, and a sample shape of the kind is built on a scratch
 * page, drawn scaled into the upper part of the cell and marked below with its type id. An id
 * found in neither place gives 0 and registers nothing.
 */
#include "designerbitmaps.h"

#include "designercommands.h"
#include "designerkinds.h"

#include "dc/fopreviewdc.h"
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/fofactory.h"
#include "picture/fopictograms.h"
#include "shape/fodrawshape.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <memory>

namespace {

FOPictogramSpec DesignerToolPicture(UINT nToolID)
{
    using K = FOPictogram;
    switch (nToolID) {
    case 41057: return {K::Pointer};
    case 41036: return {K::TextBox};
    case 41095: return {K::Rectangle};
    case 41172: return {K::RoundRect};
    case 41070: return {K::Ellipse};
    case 41082: return {K::Line};
    case 41083: return {K::Polyline};
    case 41084: return {K::ArrowLine};
    case 41085: return {K::Polygon};
    case 41086: return {K::Bezier};
    case 41139: return {K::FreeLine};
    case 41186: return {K::Arc};
    case 41187: return {K::Pie};
    case 41190: return {K::Chord};
    case 41173: return {K::Dimension};
    case 41230: return {K::Caption};
    case 41231: return {K::RectCallout};
    case 41233: return {K::CloudCallout};
    case 41038: return {K::Frame};
    case 41056: return {K::Picture};
    case 41174: return {K::Port};
    case 41155: return {K::Link};
    case 41248: return {K::ElbowLink};
    case ID_DS_TOOL_BARCODE: return {K::Barcode};
    // The empty spec has kind None, which sends DesignerToolIcon on to the shape kinds.
    default: return {};
    }
}

constexpr int kCell = 32;
// The kind's mark below its drawing: its type id as ten bars, each 3 x 7 pixels.
constexpr int kMarkTop = kCell - 7;

// The kind's own default shape, made by a page's factory, drawn into the cell above its mark.
QImage KindPicture(int nType)
{
    // One scratch template and page serve every call and live until the program ends; the shapes
    // made on the page are released again below.
    static const std::unique_ptr<CExtTabModelManager> pTemplate = std::make_unique<CExtTabModelManager>();
    static CFOTabPageModel* pPage = pTemplate->NewPage(CString());
    QImage result(kCell, kCell, QImage::Format_ARGB32);
    result.fill(Qt::white);
    if (!pPage)
        return result;
    const CPoint pt(400, 400);
    CFODrawShape* pShape = pPage->CreateShapeByType(nType, CRect(pt, pt));
    if (!pShape)
        if ((pShape = FONewShapeOfType(nType)) != nullptr) {
            // The Release at the end drops one reference whichever way the shape was made, so this
            // path takes its own before using the shape.
            pShape->AddRef();
            pShape->Create(FODefaultShapeRect(nType, pt.x, pt.y), CString());
        }
    if (pShape) {
        pPage->InitNewShape(pShape);
        CRect rc = pShape->GetBoundRect();
        rc.NormalizeRect();
        rc.InflateRect(2, 2);
        // At least 1, because an empty shape would otherwise give a zero window extent and a
        // division by zero in the frame's scale.
        const int nSide = std::max({rc.Width(), rc.Height(), 1});
        CBitmap bitmap;
        {
            // The block ends the DC before the bitmap's image is read.
            CFOPreviewDC dc;
            if (dc.CreateBitmap(&bitmap, kCell, kMarkTop - 1)) {
                // Window and viewport extents can be set freely only in this mode, so it comes
                // first.
                dc.SetMapMode(MM_ANISOTROPIC);
                // Square units, the shape centred.
                dc.SetWindowOrg(rc.CenterPoint().x - nSide / 2, rc.CenterPoint().y - nSide / 2);
                dc.SetWindowExt(nSide, nSide);
                dc.SetViewportOrg((kCell - (kMarkTop - 1)) / 2, 0);
                dc.SetViewportExt(kMarkTop - 1, kMarkTop - 1);
                pShape->OnDraw(&dc);
            }
        }
        const QImage* pDrawn = bitmap.GetImage();
        QPainter p(&result);
        if (pDrawn)
            p.drawImage(0, 0, *pDrawn);
        // A kind that draws nothing by default (an empty picture or field) shows its frame.
        bool bBlank = true;
        for (int y = 0; pDrawn && bBlank && y < pDrawn->height(); ++y)
            for (int x = 0; bBlank && x < pDrawn->width(); ++x)
                bBlank = (pDrawn->pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        if (bBlank) {
            // Repeats the DC's mapping by hand: a 96 x 48 bound has side 96 and k = 24 / 96 =
            // 0.25, so its frame is 24 x 12 at (4, 6) before the inset of 2.
            const qreal k = (kMarkTop - 1.0) / nSide;
            const QRectF frame((rc.left - (rc.CenterPoint().x - nSide / 2)) * k + (kCell - (kMarkTop - 1)) / 2.0,
                               (rc.top - (rc.CenterPoint().y - nSide / 2)) * k, rc.Width() * k, rc.Height() * k);
            p.setPen(QPen(QColor(96, 96, 96), 1, Qt::DashLine));
            p.drawRect(frame.adjusted(2, 2, -2, -2));
        }
        pShape->Release();
    }
    // The painter above has ended with its block; an image takes only one active painter.
    QPainter p(&result);
    // Lowest bit leftmost: type 5 sets bits 0 and 2, giving bars at x = 1 and x = 7. Ten bars end
    // at x = 30, inside the cell; bits above the tenth are not shown.
    for (int bit = 0; bit < 10; ++bit)
        if (nType & (1 << bit))
            p.fillRect(1 + 3 * bit, kMarkTop, 3, 7, fopg::kBlue);
    return result;
}

}  // namespace

UINT DesignerToolIcon(UINT nToolID)
{
    const FOPictogramSpec spec = DesignerToolPicture(nToolID);
    if (spec.kind == FOPictogram::None) {
        const DesignerKind* pKind = DesignerFindKindOfCommand(nToolID);
        if (!pKind)
            return 0;
        FORegisterPictogramIcon(nToolID, KindPicture(pKind->nType));
        return nToolID;
    }
    // The tool's own id names its icon.
    FORegisterPictogramIcon(nToolID, FOPictogramImage(spec, 32, Qt::white));
    return nToolID;
}
