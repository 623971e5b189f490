/*
 * Draws a link's path as a pipe whose width comes from a property added to the link's custom
 * defaults. DrawPipe does the painting for both drawing modes, while storing, copying and
 * attaching the ends are passed on to CFOLinkShape. The highlight is sized from the same pipe
 * width, so it follows a change of that property.
 */
#include "links/fopipelinkshape.h"

#include "archive.h"
#include "dc.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"

#include <vector>

IMPLEMENT_SERIAL(CFOPipeLinkShape, CFOLinkShape, 0)

namespace {
constexpr int kPipeDefaultWidth = 8;
}  // namespace

CFOPipeLinkShape::CFOPipeLinkShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    // The base constructors gathered the link's defaults; this class's are added on next use.
    m_bCustomValuesInit = 0;
}

CFOPipeLinkShape::CFOPipeLinkShape(const CFOPipeLinkShape& other) : CFOLinkShape()
{
    CFOLinkShape::operator=(other);
}

CFODrawShape* CFOPipeLinkShape::Copy() const { return new CFOPipeLinkShape(*this); }

void CFOPipeLinkShape::Serialize(CArchive& ar) { CFOLinkShape::Serialize(ar); }

void CFOPipeLinkShape::InitCustomValues()
{
    CFOLinkShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetInt(kPipeDefaultWidth);
    m_customValues.push_back(FOPCustomValue{P_ID_PIPE_LINE_WIDTH, v});
}

int CFOPipeLinkShape::GetPipeWidth()
{
    // The default is set first, so it remains the answer if GetPropInt finds no value to write.
    int n = kPipeDefaultWidth;
    GetPropInt(n, P_ID_PIPE_LINE_WIDTH);
    return n;
}

BOOL CFOPipeLinkShape::ReattachEnds()
{
    const int nNone = -1;
    return AttachEndsToPorts(&nNone);
}

void CFOPipeLinkShape::DrawHighlight(CDC* pDC)
{
    if (!pDC || m_nPointCount < 1)
        return;
    // The pen must be wider than the pipe to show around it: pipe width 8 and line width 1 give 16
    // + 2 + 4 = 22.
    CPen pen(PS_SOLID, 2 * GetPipeWidth() + 2 * GetLineWidth() + 4, GetHighlightColor());
    CPen* pOld = pDC->SelectObject(&pen);
    std::vector<POINT> line(m_points.begin(), m_points.begin() + m_nPointCount);
    FOGetVisualProxy()->DrawPolyline(pDC, line.data(), m_nPointCount);
    pDC->SelectObject(pOld);
}

void CFOPipeLinkShape::DrawPipe(CDC* pDC)
{
    if (!pDC || m_nPointCount < 1)
        return;
    // The shortened list is drawn with m_nPointCount, so it must hold at least that many points.
    const std::vector<POINT> line = GetShortenedPoints();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    pProxy->SetDrawAlpha(&nAlpha);
    pProxy->DrawStyledPolyline(pDC, line.data(), m_nPointCount, GetLineWidth(), GetPipeWidth(), GetLineColor(),
                               GetBkColor(), GetPatternColor());
    pDC->SetBkMode(nOldMode);
    // Arrows and label come after the pipe, which would otherwise cover them.
    DrawLinkArrows(pDC);
    DrawLinkLabel(pDC);
}

void CFOPipeLinkShape::OnDrawFlat(CDC* pDC)
{
    CFOLinkShape::OnDrawFlat(pDC);
    DrawPipe(pDC);
}

void CFOPipeLinkShape::OnDraw3d(CDC* pDC) { DrawPipe(pDC); }
