/*
 * Keeps a text's outline as a path together with the settings it was made from. The constructor
 * adds the settings object that GetFontworkSettings later looks up; no static object here
 * registers the type, so FORegisterFontworkShape has to be called first.
 */
#include "lines/fofontworkshape.h"

#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"

FO_IMPLEMENT_FIGURE(CFOPFontworkShape, CFOPathShape, 0)

namespace {

CFODrawShape* FontworkNew() { return new CFOPFontworkShape; }

}  // namespace

void FORegisterFontworkShape() { FORegisterShapeCreator(CFOPFontworkShape::kTypeId, &FontworkNew); }

CFOPFontworkShape::CFOPFontworkShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetBkColor(RGB(0, 204, 255));
    CFOFontworkExtProp settings;
    AddProperty(&settings);
    SetLineShape(FALSE);
    m_nPathKind = kFontworkKind;
}

void CFOPFontworkShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOPathShape::Create(rect, strCaption);
    // Set after the base creation, so the fontwork kind holds whatever the path leaves there.
    m_nPathKind = kFontworkKind;
}

void CFOPFontworkShape::SetTextPolygon(const FOPSimpleCompositePolygon& polygons)
{
    m_outline.Clear();
    m_outline.InsertAll(polygons);
}

int CFOPFontworkShape::ReplacePolygon(const FOPSimpleCompositePolygon& polygons)
{
    const int nResult = CFOPathShape::ReplacePolygon(polygons);
    UpdateRotateCenter();
    return nResult;
}

CFOFontworkExtProp* CFOPFontworkShape::GetFontworkSettings()
{
    // Null also when the stored object is of another type.
    return dynamic_cast<CFOFontworkExtProp*>(GetFontworkProperties());
}
