#include "designerbitmaps.h"

#include "designercommands.h"
#include "picture/fopictograms.h"

#include <QColor>
#include <QImage>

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
    default: return {};
    }
}

}  // namespace

UINT DesignerToolIcon(UINT nToolID)
{
    const FOPictogramSpec spec = DesignerToolPicture(nToolID);
    if (spec.kind == FOPictogram::None)
        return 0;
    // The tool's own id names its icon.
    FORegisterPictogramIcon(nToolID, FOPictogramImage(spec, 32, Qt::white));
    return nToolID;
}
