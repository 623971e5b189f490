// The composite's title (placed on its frame, measured and drawn), its drawing order and its
// tracking outline.
#include "shape/focompositeshape.h"

#include "coll.h"
#include "dc.h"
#include "gdiobj.h"
#include "page/focomplist.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"
#include "shape/fostoredrange.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The value starts as TRUE, so a label counts as shown when GetPropBool sets nothing.
BOOL CompDrawLabelShown(CFODrawShape* pShape)
{
    BOOL bShow = TRUE;
    pShape->GetPropBool(bShow, P_ID_LABEL_SHOW);
    return bShow;
}

}  // namespace

// --- Title

void CFOCompositeShape::LayoutTitle(const CRect& rect)
{
    // Position 2, the bottom centre, is both the starting value and the result for a number
    // outside 0 to 4. For a rectangle from (0, 0) to (100, 40), 0 gives (50, 20), 1 gives (50, 0),
    // 2 gives (50, 40), 3 gives (0, 20) and 4 gives (100, 20).
    int nPosition = 2;
    GetPropInt(nPosition, P_ID_LABEL_POSITION);
    const int cx = FOMidClamped(rect.left, rect.right), cy = FOMidClamped(rect.top, rect.bottom);
    CPoint pt(cx, rect.bottom);
    switch (nPosition) {
    case 0:
        pt = CPoint(cx, cy);
        break;
    case 1:
        pt = CPoint(cx, rect.top);
        break;
    case 3:
        pt = CPoint(rect.left, cy);
        break;
    case 4:
        pt = CPoint(rect.right, cy);
        break;
    default:
        break;
    }
    // Anchor 0 is the point the title is centred on when it is measured and drawn, so it has to
    // follow the frame.
    SetAnchor(kAnchorExt, 1, pt);
    SetAnchor(kAnchorExt, 0, pt);
}

// Takes the widest line and the sum of the line heights; the caller must have selected the font
// already. Lines of 40 by 12 and 60 by 12 with an empty line between them give 60 by 36 when the
// font height is 12.
CSize CFOCompositeShape::MeasureTitle(CSize& size, CDC* pDC, const CRect& rect, const CString& strText)
{
    size = CSize(0, 0);
    if (!pDC)
        return size;
    CStringArray arLines;
    BreakTextLines(pDC, strText, rect, arLines);
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i) {
        CSize line(1, 0);
        if (arLines[i].IsEmpty()) {
            // An empty line has no text to measure, so it takes the font's height; otherwise blank
            // lines would vanish from the total.
            TEXTMETRIC tm{};
            pDC->GetTextMetrics(&tm);
            line.cy = tm.tmHeight;
        } else {
            line = pDC->GetTextExtent(arLines[i]);
        }
        size.cx = std::max(size.cx, line.cx);
        size.cy += line.cy;
    }
    return size;
}

CRect CFOCompositeShape::GetTitleMeasureRect()
{
    CRect rc = GetBoundRect();
    if (GetBoundedTextBox() == 0) {
        // An unbounded text box gets a rectangle so wide that the frame does not force line
        // breaks: a handle size of 3 adds 60000 units on each side.
        const int n = 20000 * GetHandleSize();
        rc.InflateRect(n, n);
    }
    return rc;
}

void CFOCompositeShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    nFlag = FALSE;
    // Measuring needs a device context, so a 1 by 1 image stands in when the caller has none. It
    // lives until the method returns, after the last use of pMeasure.
    std::unique_ptr<CImageDC> pScratch;
    if (!pDC)
        pScratch = std::make_unique<CImageDC>(1, 1);
    CDC* pMeasure = pDC ? pDC : pScratch.get();
    pMeasure->SaveDC();
    pMeasure->SelectObject(GetDrawFont(pMeasure));
    CSize size;
    MeasureTitle(size, pMeasure, GetTitleMeasureRect(), GetCaptionText());
    pMeasure->RestoreDC(-1);
    // The 4 extra units leave 2 on each side. Text of 60 by 36 at anchor (100, 50) gives a 64 by
    // 40 box from (68, 30) to (132, 70).
    const int w = size.cx + 4, h = size.cy + 4;
    // The title is laid out within the layout range, wherever the composite lies.
    const CPoint pt = GetAnchor(kAnchorExt, 0);
    const int x = FOLayoutCoordinate(pt.x) - w / 2, y = FOLayoutCoordinate(pt.y) - h / 2;
    rect.SetRect(x, y, x + w, y + h);
    rect.NormalizeRect();
}

void CFOCompositeShape::OnDrawFlat(CDC* pDC) { OnDraw3d(pDC); }

void CFOCompositeShape::OnDraw3d(CDC* pDC)
{
    if (!pDC)
        return;
    const CString strText = GetDrawText();
    pDC->SaveDC();
    pDC->SelectObject(GetDrawFont(pDC));
    CSize size;
    MeasureTitle(size, pDC, GetTitleMeasureRect(), strText);
    // The size is kept even if the label is then not drawn, because DrawTrackPolygon builds its
    // title box from these two fields and does not measure again.
    m_nTitleWidth = size.cx + 4;
    m_nTitleHeight = size.cy + 4;
    const CPoint pt = GetAnchor(kAnchorExt, 0);
    const int w = m_nTitleWidth, h = m_nTitleHeight;
    const int x = FOLayoutCoordinate(pt.x) - w / 2, y = FOLayoutCoordinate(pt.y) - h / 2;
    CRect rcBox(x, y, x + w, y + h);
    rcBox.NormalizeRect();
    if (CompDrawLabelShown(this) && GetWithLabel()) {
        const BOOL bOutline = FALSE;
        // While an in-place editor is open the caption text is not painted here, so it does not
        // show beneath the editor.
        if (GetInplaceEditor()) {
            if (CanEditLabel())
                DrawLabel(pDC, rcBox, &bOutline);
        } else {
            COLORREF crText = RGB(0, 0, 0);
            GetPropColor(crText, P_ID_FONT_COLOR);
            const BOOL bDraw = TRUE;
            DrawCaptionText(pDC, strText, rcBox, GetDrawTextFormat(), &crText, &bOutline, &bDraw);
        }
    }
    pDC->RestoreDC(-1);
}

// Adds a handle at the title's anchor just when there is a title to grab: label shown, label
// present and text not empty.
void CFOCompositeShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (!pList || !CompDrawLabelShown(this) || !GetWithLabel() || GetDrawText().IsEmpty())
        return;
    pList->AddHandle(new CFOShapeHandle(GetAnchor(kAnchorExt, 0), 15));
}

// Left empty on purpose of the override: a composite adds no rotation centre handle to the list.
void CFOCompositeShape::AddRotateCenterHandle(CFOShapeHandleList*) {}

// --- Drawing

void CFOCompositeShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    const auto drawTitle = [this, pDC] {
        PrepareDrawDC(pDC);
        if (GetPropFlat())
            OnDrawFlat(pDC);
        else
            OnDraw3d(pDC);
        RestoreDrawDC(pDC);
    };
    // Without children the composite draws its own shape, so stale bounds are brought up to date
    // before anything is painted.
    if (m_pChildren->IsEmpty()) {
        if (m_bBoundsStale) {
            UpdateBounds();
            m_bBoundsStale = 0;
        }
        drawTitle();
        OnDrawExtra(pDC);
        return;
    }
    drawTitle();
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    // The children are painted after the title, from head to tail, so they cover it and a later
    // child covers an earlier one. The backward hit tests depend on this order.
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            pos->pShape->OnDraw(pDC);
    OnDrawExtra(pDC);
}

void CFOCompositeShape::OnDrawShadow(CDC*) {}

void CFOCompositeShape::DrawOutlineFrame(CDC* pDC)
{
    // The outline uses the first four points, which hold the frame's corners once the bounds were
    // built from children. With fewer, Polygon would read past the array.
    if (!pDC || GetPointCount() < 4)
        return;
    PrepareTrackDC(pDC);
    pDC->Polygon(GetPointArray(), 4);
    pDC->RestoreDC(-1);
}

void CFOCompositeShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    // Without children the composite's own tracking points are outlined. With children, either the
    // base class draws one outline, if the simplified flag is set, or the visible children draw
    // theirs and the own ports follow.
    if (m_pChildren->IsEmpty()) {
        if (GetTrackPointCount() > 0) {
            PrepareTrackDC(pDC);
            pDC->Polygon(GetTrackPointArray(), GetTrackPointCount());
            pDC->RestoreDC(-1);
        }
    } else if (FOGetSimplifiedCompositeFlag()) {
        CFODrawPortsShape::DrawTrackPolygon(pDC);
    } else {
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            if (pos->pShape && pos->pShape->IsVisible())
                pos->pShape->DrawTrackPolygon(pDC);
        DrawPorts(pDC);
    }
    if (!CompDrawLabelShown(this) || !GetWithLabel() || GetDrawText().IsEmpty())
        return;
    // The moving title is placed by anchor 2, while the painted title uses anchor 0.
    const CPoint c = GetAnchor(kAnchorExt, 2);
    const int w2 = m_nTitleWidth / 2, h2 = m_nTitleHeight / 2;
    // The first corner is repeated as the fifth point because Polyline does not close the figure.
    POINT box[5] = {{c.x - w2, c.y - h2}, {c.x + w2, c.y - h2}, {c.x + w2, c.y + h2}, {c.x - w2, c.y + h2},
                    {c.x - w2, c.y - h2}};
    const int nAngle = GetRotateAngle();
    if (nAngle != 0) {
        // The angle is in tenths of a degree, so 900 becomes a quarter turn. A corner at offset
        // (-32, -20) from the centre then moves to offset (20, -32).
        const double a = nAngle * 3.14159265358979323846 / 1800.0;
        const double s = std::sin(a), k = std::cos(a);
        for (POINT& p : box) {
            const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
            p.x = c.x + static_cast<LONG>(std::lround(dx * k - dy * s));
            p.y = c.y + static_cast<LONG>(std::lround(dx * s + dy * k));
        }
    }
    pDC->Polyline(box, 5);
}
