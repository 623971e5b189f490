// Per-record layout of a template page: the saved layout, shapes kept off band boundaries,
// growth to the content and the blank bands of odd and even starts.
#include "page/extabmodel.h"

#include "manager/extabmodelmanager.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <climits>

namespace {

// Multiplies in 64 bits and clamps to the range of int: 3 bands of 1,000,000,000 give INT_MAX,
// where an int product would overflow.
int SaturatedProduct(long long a, long long b)
{
    const long long n = a * b;
    return n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
}

}  // namespace

// Has to run before the page is grown: GetBandHeight and SetPagesLayout then measure with the page
// rectangle kept here, and ResetFilledState goes back to these values. A second call overwrites
// the first snapshot.
void CExtTabModel::SaveLayoutState()
{
    m_bLayoutSaved = 1;
    m_nSavedLayoutMode = GetPageLayoutMode();
    m_nSavedPagesAcross = GetPagesAcross();
    m_nSavedPagesDown = GetPagesDown();
    m_rcSavedCanvas = GetCanvasRect();
    m_szSavedExtent = GetPageExtentSize();
    m_rcSavedMargins = GetPageRect();
}

void CExtTabModel::ResetFilledState(int nMode)
{
    // Link-text copies belong to the record that was filled.
    RemoveLinkTextCopies();
    if (m_bLayoutSaved != 1)
        return;
    // Mode 1 puts the saved layout back one last time; other modes keep the snapshot for the next
    // record.
    if (nMode == 1)
        m_bLayoutSaved = 0;
    SetPageLayoutMode(m_nSavedLayoutMode);
    if (m_nSavedLayoutMode != 0) {
        SetPagesLayout(m_nSavedPagesAcross, m_nSavedPagesDown);
    } else {
        const SIZE size{m_szSavedExtent.cx, m_szSavedExtent.cy};
        SetPageSizeXY(&size);
    }
}

void CExtTabModel::SetPagesLayout(int nAcross, int nDown)
{
    SetPageLayoutMode(1);
    SetPagesAcross(nAcross);
    SetPagesDown(nDown);
    const CRect m = m_bLayoutSaved ? m_rcSavedMargins : GetPageRect();
    const CRect rc(m.left, m.top, m.left + SaturatedProduct(nAcross, m.Width()),
                   m.top + SaturatedProduct(nDown, m.Height()));
    SetCanvasSize(rc);
}

// The height saved before filling wins over the live one. Zero means there is no usable band, and
// the callers that divide by it leave early.
int CExtTabModel::GetBandHeight() const
{
    if (m_bLayoutSaved && m_rcSavedMargins.Height() > 0)
        return m_rcSavedMargins.Height();
    return std::max(0, GetPageRect().Height());
}

void CExtTabModel::ShiftShapesOffPageBreaks()
{
    const int h = GetBandHeight();
    if (m_nConditionResult != 1 || m_pageProperty.m_bPageBreakShift == 0 || h <= 0)
        return;
    if (m_sortedShapes.IsEmpty())
        SortShapesByTop();
    for (CFOCompList::POSITION pos = m_sortedShapes.GetHeadPosition(); pos;) {
        CFOCompList::POSITION at = pos;
        CFODrawShape* pShape = m_sortedShapes.GetNext(pos);
        if (!IsShiftableShape(pShape))
            continue;
        const CRect rc = pShape->GetBoundRect();
        const int y1 = rc.top;
        const int y2 = rc.bottom;
        // Passes over shapes too tall for one band, starting above the page or lying within one
        // band. With h = 800 a shape from 750 to 850 touches bands 0 and 1 and goes on.
        if (y2 - y1 >= h || y1 < 0 || y2 / h == y1 / h)
            continue;
        // The way down to the next boundary, here 800 - 750 = 50. A move of more than a third of
        // the band, 266 here, is not made.
        const int s = h - y1 % h;
        if (s > h / 3)
            continue;
        // Shapes further down the sorted list move by the same distance, which keeps their
        // spacing. Their bounds are read only at their turn, so earlier shifts are included.
        for (CFOCompList::POSITION after = at->pNext; after;) {
            CFODrawShape* p = m_sortedShapes.GetNext(after);
            if (IsShiftableShape(p))
                p->MoveIfAllowed(0, s);
        }
        pShape->MoveIfAllowed(0, s);
    }
}

void CExtTabModel::GrowPageToContent()
{
    const int h = GetBandHeight();
    if (m_nConditionResult != 1 || m_pageProperty.m_bGrowPage == 0 || h <= 0)
        return;
    if (m_sortedShapes.IsEmpty())
        SortShapesByTop();
    // The lowest bottom of the visible, printed shapes: a tall shape may end below one whose
    // top is lower.
    bool bAny = false;
    int nBottom = 0;
    for (CFOCompList::POSITION pos = m_sortedShapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = m_sortedShapes.GetNext(pos);
        if (!p || !p->IsVisible() || p->IsPrintProtect())
            continue;
        const int y2 = p->GetBoundRect().bottom;
        nBottom = bAny ? std::max(nBottom, y2) : y2;
        bAny = true;
    }
    if (!bAny)
        return;
    // Rounds up to whole bands: with h = 800 a bottom of 1700 gives 3 and one of 1600 gives 2. The
    // count is set, not merely raised, so the page can also get shorter.
    int k = nBottom > 0 ? nBottom / h + (nBottom % h != 0 ? 1 : 0) : 1;
    k = std::max(k, 1);
    if (GetPageLayoutMode() == 1) {
        SetPagesLayout(GetPagesAcross(), k);
    } else {
        const SIZE size{GetPageExtentSize().cx, SaturatedProduct(k, h)};
        SetPageSizeXY(&size);
    }
}

// Changes the page as well as answering: on TRUE the blank bands have already been added and
// counted through SetOptionC.
BOOL CExtTabModel::NeedsParityBlankPage()
{
    const CPXModelPageProperty& prop = m_pageProperty;
    if (m_nConditionResult != 1 || (prop.m_bOddStart == 0 && prop.m_bEvenStart == 0))
        return FALSE;
    CExtTabModelManager* pTemplate = GetTemplate();
    long long s = 0;
    CExtTabModel* pNext = nullptr;
    if (pTemplate) {
        const int nPages = pTemplate->GetPageCount();
        bool bPassed = false;
        for (int i = 0; i < nPages; ++i) {
            CExtTabModel* pPage = pTemplate->GetTemplatePage(i);
            if (!pPage || pPage->m_nConditionResult != 1)
                continue;
            if (bPassed) {
                pNext = pPage;
                break;
            }
            // Sums the counts of pages whose condition holds, up to and including this one; the
            // next such page becomes pNext.
            s += pPage->GetOptionC();
            bPassed = pPage == this;
        }
        if (!bPassed)
            s = GetOptionC();
    } else {
        s = GetOptionC();
    }
    int c = 0;
    // With s = 4 and m_bEvenStart 1, c becomes 1 and the total 5. If the next page has m_bOddStart
    // 1, the odd total adds another: c = 2, total 6.
    if ((prop.m_bEvenStart == 1 && s % 2 == 0) || (prop.m_bEvenStart == 2 && s % 2 != 0))
        c = 1;
    if (pNext) {
        const int nOdd = pNext->GetPageProperty().m_bOddStart;
        if ((nOdd == 1 && (s + c) % 2 != 0) || (nOdd == 2 && (s + c) % 2 == 0))
            ++c;
    }
    if (c == 0)
        return FALSE;
    const int h = GetBandHeight();
    if (GetPageLayoutMode() == 1) {
        SetPagesLayout(GetPagesAcross(), GetPagesDown() + c);
    } else {
        const CSize size = GetPageExtentSize();
        const SIZE grown{size.cx, static_cast<int>(std::min<long long>(INT_MAX, size.cy + 1LL * c * h))};
        SetPageSizeXY(&grown);
    }
    SetOptionC(GetOptionC() + c);
    return TRUE;
}
