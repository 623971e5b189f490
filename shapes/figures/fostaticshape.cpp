/*
 * Draws a caption box: a filled polygon, a shadow cast by the caption itself, and the bullet marks
 * of its lines. Create stores the four corners that DrawStaticBody later fills, and the flat and
 * 3-D passes both end in that method. DrawBullet keeps a pen and a brush between calls, keyed by
 * the bullet colour and type properties; ReleaseBulletObjects drops them when either changes and
 * when the shape is destroyed. The type registers itself with the shape factory during static
 * initialisation.
 */
#include "figures/fostaticshape.h"

#include "archive.h"
#include "dc.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "geometry/foclamped.h"

#include <algorithm>

IMPLEMENT_SERIAL(CFOStaticShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

CFODrawShape* CreateStaticShapeOfType() { return new CFOStaticShape; }

struct StaticShapeRegistrar {
    StaticShapeRegistrar() { FORegisterShapeCreator(CFOStaticShape::kTypeId, &CreateStaticShapeOfType); }
};
const StaticShapeRegistrar kRegisterStaticShape;

}  // namespace

CFOStaticShape::CFOStaticShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 0);
    SetPropBool(P_ID_NULL_PEN, TRUE);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    ReleaseBrushObject();
    SetPropInt(P_ID_BURSHTYPE, 0);
    SetPropBool(P_ID_AUTO_RESIZE, TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetWithLabel(TRUE);
    SetClipCaption(TRUE);
    SetFrameHandles(TRUE);
}

CFOStaticShape::CFOStaticShape(const CFOStaticShape& other) : CFODrawPortsShape(other)
{
    // These three are set again, so a copy has them on even if they were switched off in the
    // source. The bullet members are not in the initialiser list, so they start empty with the
    // stale flag TRUE.
    SetClipCaption(TRUE);
    SetWithLabel(TRUE);
    SetFrameHandles(TRUE);
}

CFOStaticShape::~CFOStaticShape() { ReleaseBulletObjects(); }

void CFOStaticShape::Create(const CRect& rect, const CString& strCaption)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOStaticShape::ExpandForLabel(CRect& rect)
{
    // The base method sees an empty label rectangle during the call and so has no caption area to
    // add; the real one is put back, so the member comes out unchanged.
    const CRect rcLabel = m_rcLabelText;
    m_rcLabelText.SetRectEmpty();
    CFODrawPortsShape::ExpandForLabel(rect);
    m_rcLabelText = rcLabel;
}

void CFOStaticShape::OnDrawShadow(CDC* pDC)
{
    if (GetPropLabelShow() && GetWithLabel() && GetBrushType() != 0)
        CFODrawPortsShape::OnDrawShadow(pDC);
}

void CFOStaticShape::OnDrawFlat(CDC* pDC) { DrawStaticBody(pDC); }

void CFOStaticShape::OnDraw3d(CDC* pDC) { DrawStaticBody(pDC); }

void CFOStaticShape::DrawStaticBody(CDC* pDC)
{
    if (!pDC)
        return;
    COLORREF crBack = 0xFFFFFF;
    COLORREF crPattern = 0;
    int nBrush = 1;
    GetPropColor(crBack, P_ID_BK_COLOR);
    GetPropColor(crPattern, P_ID_PATTERNCOLOR);
    GetPropInt(nBrush, P_ID_BURSHTYPE);
    if (m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, crBack, crPattern, nBrush);
    // The presets decide for missing properties: a shadow brush type of 1 and no shadow both mean
    // that no text shadow is drawn.
    int nShadowBrush = 1;
    GetPropInt(nShadowBrush, P_ID_SHADOW_BRUSHTYPE);
    BOOL bShadow = FALSE;
    if (!GetPropBool(bShadow, P_ID_SHADOW) || !bShadow || nShadowBrush != 0)
        return;
    const UINT nFormat = GetDrawTextFormat();
    if (GetInplaceEditor())
        return;
    const COLORREF crShadow = GetPropShadowColor();
    int dx = 4;
    int dy = 4;
    GetPropInt(dx, P_ID_SHADOW_OFFSETX);
    GetPropInt(dy, P_ID_SHADOW_OFFSETY);
    CRect rcBox = GetBoundRect();
    rcBox.NormalizeRect();
    // The shadow is the same caption in a shifted box: with the preset offsets, (10, 10, 50, 30)
    // becomes (14, 14, 54, 34).
    rcBox.OffsetRect(dx, dy);
    const BOOL bOutline = FALSE;
    const BOOL bDraw = TRUE;
    DrawCaptionText(pDC, GetDrawText(), rcBox, nFormat, &crShadow, &bOutline, &bDraw);
}

void CFOStaticShape::ReleaseBulletObjects()
{
    if (m_bulletPen.GetSafeHandle())
        m_bulletPen.DeleteObject();
    if (m_bulletBrush.GetSafeHandle())
        m_bulletBrush.DeleteObject();
    m_bBulletToolsStale = TRUE;
}

void CFOStaticShape::GetCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight)
{
    MeasureCharMetrics(pDC, pnWidth, pnHeight);
}

void CFOStaticShape::MeasureCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight)
{
    if (!pDC)
        return;
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    if (pnHeight)
        *pnHeight = tm.tmHeight + tm.tmExternalLeading;
    // In Windows the TMPF_FIXED_PITCH bit is set for a variable-pitch font, the reverse of what
    // the name suggests. The product is taken before the halving: an average of 7 gives 21 / 2 =
    // 10.
    if (pnWidth)
        *pnWidth = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? 3 * tm.tmAveCharWidth / 2 : tm.tmAveCharWidth;
}

void CFOStaticShape::DrawBullet(CDC* pDC, const CRect& rect, int nBulletType, const CString& strText)
{
    if (!pDC)
        return;
    COLORREF crBullet = 0;
    int nType = 0;
    GetPropColor(crBullet, P_ID_BULLET_COLOR);
    GetPropInt(nType, P_ID_BULLET_TYPE);
    // The key is compared before the kind is checked, so a changed colour drops the old tools even
    // when this call draws nothing.
    if (crBullet != m_crCachedBullet || nType != m_nCachedBulletType) {
        ReleaseBulletObjects();
        m_crCachedBullet = crBullet;
        m_nCachedBulletType = nType;
    }
    if (nBulletType < 1 || nBulletType > 8 || (nBulletType == 8 && strText.IsEmpty()))
        return;
    const int cx = FOMidClamped(rect.left, rect.right);
    const int cy = FOMidClamped(rect.top, rect.bottom);
    const int S = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const int r = S / 2;
    CPen* pOldPen = nullptr;
    CBrush* pOldBrush = nullptr;
    // Only the tool this kind needs is made. If a later call passes a kind needing the other tool
    // under the same key, the flag is already FALSE and the checks further down make it, without
    // raising the build count.
    if (m_bBulletToolsStale) {
        if (!m_bulletPen.GetSafeHandle() && nBulletType == 4)
            m_bulletPen.CreatePen(PS_SOLID, 2, m_crCachedBullet);
        if (!m_bulletBrush.GetSafeHandle() && nBulletType != 4)
            m_bulletBrush.CreateSolidBrush(m_crCachedBullet);
        ++m_nBulletToolBuilds;
        m_bBulletToolsStale = FALSE;
    }
    if (nBulletType == 4) {
        if (!m_bulletPen.GetSafeHandle())
            m_bulletPen.CreatePen(PS_SOLID, 2, m_crCachedBullet);
        pOldPen = pDC->SelectObject(&m_bulletPen);
        pOldBrush = pDC->SelectObject(static_cast<CBrush*>(GetStockObject(NULL_BRUSH)));
    } else {
        if (!m_bulletBrush.GetSafeHandle())
            m_bulletBrush.CreateSolidBrush(m_crCachedBullet);
        pOldPen = pDC->SelectObject(static_cast<CPen*>(GetStockObject(NULL_PEN)));
        pOldBrush = pDC->SelectObject(&m_bulletBrush);
    }
    switch (nBulletType) {
    case 1: pDC->Ellipse(cx - r, cy - r, cx + r, cy + r); break;
    case 2: pDC->Rectangle(cx - r, cy - r, cx + r, cy + r); break;
    case 3: {
        const POINT pts[4] = {{cx - r, cy}, {cx, cy + r}, {cx + r, cy}, {cx, cy - r}};
        pDC->Polygon(pts, 4);
        break;
    }
    case 4: pDC->Rectangle(cx - r, cy - r, cx + r, cy + r); break;
    case 5: {
        const POINT pts[4] = {{cx - r, cy - r}, {cx - r + (2 * r) / 3, cy}, {cx - r, cy + r}, {cx + r, cy}};
        pDC->Polygon(pts, 4);
        break;
    }
    case 6: {
        const int q = S / 4;
        pDC->Ellipse(cx - q, cy - q, cx + q, cy + q);
        break;
    }
    case 7: {
        // Four small diamonds around the centre. For r = 10, h is 5 and d is 4: the top one is
        // centred at cy - 5 and reaches 4 each way, which keeps it apart from its neighbours.
        const int h = r / 2;
        const int d = h - 1;
        const POINT centres[4] = {{cx, cy - r + h}, {cx - r + h, cy}, {cx, cy + r - h}, {cx + r - h, cy}};
        for (const POINT& c : centres) {
            const POINT pts[4] = {{c.x - d, c.y}, {c.x, c.y + d}, {c.x + d, c.y}, {c.x, c.y - d}};
            pDC->Polygon(pts, 4);
        }
        break;
    }
    case 8: {
        // A square with a band 4 wide along its right and bottom edges. For r = 10 the square runs
        // from cx - 10 to cx + 6 and the band on to cx + 10.
        const CRect rcSquare(cx - r, cy - r, cx + r - 4, cy + r - 4);
        pDC->FillSolidRect(&rcSquare, m_crCachedBullet);
        const POINT pts[6] = {{cx + r - 4, cy - r}, {cx + r - 4, cy + r - 4}, {cx - r, cy + r - 4},
                              {cx - r + 4, cy + r},  {cx + r, cy + r},          {cx + r, cy - r + 4}};
        pDC->Polygon(pts, 6);
        break;
    }
    default: break;
    }
    // The old tools go back before the method ends: a pen or brush still selected in a DC must not
    // be deleted, and the next key change deletes these.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}
