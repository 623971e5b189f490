#include "shape/fobaseshape.h"

#include "archive.h"
#include "geometry/founits.h"
#include "geometry/foclamped.h"

IMPLEMENT_SERIAL(CFOBaseShape, FOIUnknown, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr int kUnitMillimetre = 2;

}  // namespace

CRect CFOBaseShape::NormalAtLeastOne(CRect rect)
{
    rect.NormalizeRect();
    // At the end of the range the rectangle grows the other way.
    if (rect.right == rect.left) {
        if (rect.left < INT_MAX)
            rect.right = rect.left + 1;
        else
            rect.left = rect.right - 1;
    }
    if (rect.bottom == rect.top) {
        if (rect.top < INT_MAX)
            rect.bottom = rect.top + 1;
        else
            rect.top = rect.bottom - 1;
    }
    return rect;
}

void CFOBaseShape::Create(const CRect& rect, const CString&)
{
    m_rcPosition = rect;
    m_rcBound.SetRectEmpty();
    m_bNewShape = 1;
}

CRect CFOBaseShape::GetNormalRect()
{
    if (m_bRectDirty) {
        m_rcNormal = NormalAtLeastOne(m_rcPosition);
        m_bRectDirty = 0;
    }
    return m_rcNormal;
}

CRect CFOBaseShape::GetNormalBoundRect() { return NormalAtLeastOne(m_rcBound); }

void CFOBaseShape::ExpandForLabel(CRect&) {}

CSize CFOBaseShape::GetSize() { return CSize(m_rcPosition.right - m_rcPosition.left, m_rcPosition.bottom - m_rcPosition.top); }

double CFOBaseShape::GetWidthMM() { return FOPixelsToUnit(kUnitMillimetre, GetSize().cx, FALSE); }

double CFOBaseShape::GetHeightMM() { return FOPixelsToUnit(kUnitMillimetre, GetSize().cy, TRUE); }

double CFOBaseShape::GetExtraWidthMM() { return FOPixelsToUnit(kUnitMillimetre, m_rcExtra.Width(), FALSE); }

double CFOBaseShape::GetExtraHeightMM() { return FOPixelsToUnit(kUnitMillimetre, m_rcExtra.Height(), TRUE); }

void CFOBaseShape::UpdateRotateCenter() {}

void CFOBaseShape::SetExtraRect(const CRect& rect) { m_rcExtra = rect; }

CRect CFOBaseShape::GetBoundRect() { return m_rcBound; }

CRect CFOBaseShape::GetLabelRect() { return m_rcLabel; }

void CFOBaseShape::SetRect(const CRect& rect)
{
    m_rcPosition = rect;
    UpdateBounds();
}

void CFOBaseShape::BuildOutlineArea(CFOArea* pArea)
{
    if (pArea)
        pArea->Clear();
}

void CFOBaseShape::UpdateBounds()
{
    m_areaOutline.Clear();
    BuildOutlineArea(&m_areaOutline);
    CRect rc = m_areaOutline.GetBoundRect();
    rc.NormalizeRect();
    if (rc.top == rc.bottom)
        rc.bottom = FOAddClamped(rc.bottom, 1);
    if (rc.left == rc.right)
        rc.right = FOAddClamped(rc.right, 1);
    m_rcBound = rc;
    SetStateFlag(1);
    UpdateAreas();
}

void CFOBaseShape::BuildExtraArea(CFOArea* pArea)
{
    if (pArea)
        pArea->Clear();
}

void CFOBaseShape::UpdateLabelArea()
{
    m_areaLabel.Clear();
    BuildLabelArea(&m_areaLabel);
}

void CFOBaseShape::BuildLabelArea(CFOArea* pArea)
{
    if (pArea)
        pArea->Clear();
}

void CFOBaseShape::UpdateAreas()
{
    m_rcLabel.SetRectEmpty();
    m_areaLabel.Clear();
    BuildLabelArea(&m_areaLabel);
    m_areaExtra.Clear();
    BuildExtraArea(&m_areaExtra);
}

void CFOBaseShape::OnAreasChanged() {}

void CFOBaseShape::SetRectDirty() { m_bRectDirty = 1; }

CPoint CFOBaseShape::GetCenterOfBounds()
{
    const CRect rc = GetBoundRect();
    return CPoint(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
}
