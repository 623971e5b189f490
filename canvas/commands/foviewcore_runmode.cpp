// What a canvas does for a running form: value shapes that move a shape along a path or scale
// it like a bar, the menus of menu shapes, the open date field's messages; and the colour
// message, the current colours and a few small services of the hosts.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/fopropaction.h"
#include "action/fopropmacro.h"
#include "forms/foformcontrols.h"
#include "forms/foformedits.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "figures/forectshape.h"
#include "lines/fopipeshapes.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

#include <algorithm>
#include <cmath>

namespace {

double RmdPropDouble(CFODrawShape* pShape, int nPropId, double dDefault)
{
    double d = dDefault;
    return pShape->GetPropDouble(d, nPropId) ? d : dDefault;
}

int RmdPropInt(CFODrawShape* pShape, int nPropId, int nDefault)
{
    int n = nDefault;
    return pShape->GetPropInt(n, nPropId) ? n : nDefault;
}

// Where the value stands in the shape's range, 0..1; FALSE for an empty range or a value that
// is no number.
BOOL RmdFraction(CFODrawShape* pShape, double dValue, double* pdFraction)
{
    const double dMin = RmdPropDouble(pShape, P_ID_EXT_MINVALUE, 0.0);
    const double dMax = RmdPropDouble(pShape, P_ID_EXT_MAXVALUE, 100.0);
    const double dRange = dMax - dMin;
    if (dRange == 0.0 || !std::isfinite(dRange) || !std::isfinite(dValue))
        return FALSE;
    *pdFraction = std::clamp((dValue - dMin) / dRange, 0.0, 1.0);
    return TRUE;
}

// The shape a value shape drives: the one it holds, else the page's shape of its key.
CFODrawShape* RmdTarget(CFODataModel* pModel, CFODrawShape* pHeld, const CString& strKey, CFODrawShape* pSelf)
{
    if (strKey.IsEmpty())
        return nullptr;
    CFODrawShape* pTarget = pHeld ? pHeld : (pModel ? pModel->FindShapeByKey(strKey) : nullptr);
    return pTarget == pSelf ? nullptr : pTarget;
}

// The point at the fraction of the way along the point list (lengths in doubles).
BOOL RmdPointOnPath(const FOPPointList& points, double dFraction, CPoint* pOut)
{
    const INT_PTR n = points.GetSize();
    if (n == 0)
        return FALSE;
    auto segLength = [&](INT_PTR i) {
        return std::hypot(static_cast<double>(points[i + 1].x) - points[i].x,
                          static_cast<double>(points[i + 1].y) - points[i].y);
    };
    double dTotal = 0.0;
    for (INT_PTR i = 0; i + 1 < n; ++i)
        dTotal += segLength(i);
    if (dFraction >= 1.0 || n == 1) {
        *pOut = points[n - 1];
        return TRUE;
    }
    const double d = dFraction * dTotal;
    double dBefore = 0.0;
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        const double dLen = segLength(i);
        if (dBefore + dLen >= d) {
            const CPoint& s = points[i];
            const CPoint& e = points[i + 1];
            const double r = d - dBefore;
            const double t = dLen > 0.0 ? r / dLen : 0.0;
            pOut->x = FORound(s.x + t * (static_cast<double>(e.x) - s.x));
            pOut->y = FORound(s.y + t * (static_cast<double>(e.y) - s.y));
            return TRUE;
        }
        dBefore += dLen;
    }
    *pOut = points[n - 1];
    return TRUE;
}

// One axis of the scaled rectangle: the extent kept at the low edge (0), the high edge (1) or
// about the centre (2) of the scale's own span.
void RmdScaleAxis(LONG lo, LONG hi, int nExtent, int nOrigin, LONG& outLo, LONG& outHi)
{
    switch (nOrigin) {
    case 0:
        outLo = lo;
        outHi = lo + nExtent;
        break;
    case 1:
        outHi = hi;
        outLo = hi - nExtent;
        break;
    default: {
        const LONG c = (lo + hi) / 2;
        outLo = c - nExtent / 2;
        outHi = c + nExtent / 2;
        break;
    }
    }
}

// The open control of the shape whose control window the canvas shows, or null.
BOOL RmdControlOpen(CFODrawShape* pShape)
{
    auto* pOps = dynamic_cast<FOFormControlOps*>(pShape);
    return pOps && pOps->GetInplaceControl();
}

CFODateTimeShape* RmdOpenDateField(CFODrawShape* pShape)
{
    return RmdControlOpen(pShape) ? dynamic_cast<CFODateTimeShape*>(pShape) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Value shapes

void CFOViewCore::ApplyShapeValue(CFODrawShape* pShape, const double* pdValue)
{
    if (!pShape || !pdValue || !m_pModel || m_pModel->IsDesignMode())
        return;
    // Run-mode values are no edits: nothing is recorded and the page stays unmodified.
    if (auto* pPath = dynamic_cast<CFOPMovePathShape*>(pShape)) {
        CFODrawShape* pTarget = RmdTarget(m_pModel, pPath->GetLinkedShape(), pPath->GetPropLinkMovePathKey(), pPath);
        double dFraction = 0.0;
        if (!pTarget || !RmdFraction(pPath, *pdValue, &dFraction))
            return;
        FOPPointList points;
        pPath->GetPoints(points);
        CPoint pt;
        if (!RmdPointOnPath(points, dFraction, &pt))
            return;
        const CRect rcBefore = pTarget->GetBoundRect();
        pTarget->MoveCenterTo(pt.x, pt.y);
        RECT rc;
        FOUnionRect(rc, rcBefore, pTarget->GetBoundRect());
        InvalidateShapeRect(CRect(rc));
        return;
    }
    if (auto* pScale = dynamic_cast<CFOPScaleRefShape*>(pShape)) {
        CFODrawShape* pTarget =
            RmdTarget(m_pModel, pScale->GetLinkedShape(), pScale->GetPropLinkMovePathKey(), pScale);
        // The gauge's share is the value over the range's width, not over its offset from the
        // minimum, and it is not clamped.
        const double dRange =
            RmdPropDouble(pScale, P_ID_EXT_MAXVALUE, 100.0) - RmdPropDouble(pScale, P_ID_EXT_MINVALUE, 0.0);
        if (!pTarget || dRange == 0.0 || !std::isfinite(dRange) || !std::isfinite(*pdValue))
            return;
        const double dShare = *pdValue / dRange;
        const int nType = RmdPropInt(pScale, P_ID_SCALE_TYPE, 0);
        const int nOrigin = RmdPropInt(pScale, P_ID_SCALE_ORIGIN, 0);
        if (nType < 0 || nType > 2 || nOrigin < 0 || nOrigin > 2)
            return;
        const CRect rcBefore = pTarget->GetBoundRect();
        const CRect r = pScale->GetBoundRect();
        auto extentOf = [dShare](LONG nOwn) {
            const double d = std::clamp(static_cast<double>(nOwn) * dShare, -1.0e9, 1.0e9);
            return std::max(4, static_cast<int>(d));
        };
        const int h = extentOf(r.bottom - r.top);
        const int w = extentOf(r.right - r.left);
        CRect rcNew = rcBefore;
        if (nType == 0 || nType == 2)
            RmdScaleAxis(r.top, r.bottom, h, nOrigin, rcNew.top, rcNew.bottom);
        if (nType == 1 || nType == 2)
            RmdScaleAxis(r.left, r.right, w, nOrigin, rcNew.left, rcNew.right);
        pTarget->SetPosition(rcNew);
        RECT rc;
        FOUnionRect(rc, rcBefore, pTarget->GetBoundRect());
        InvalidateShapeRect(CRect(rc));
    }
}

// ---------------------------------------------------------------------------------------
// Menu shapes, the date field and the colour message

void CFOViewCore::OnMenuShapeCommand(UINT nID)
{
    if (!m_pModel)
        return;
    if (!m_pModel->IsDesignMode()) {
        if (!RmdControlOpen(m_pEditControlShape))
            return;
        BOOL bDone = FALSE;
        if (auto* pDrop = dynamic_cast<CFODropMenuEditShape*>(m_pEditControlShape))
            bDone = pDrop->OnMenuCommand(nID, GetCanvasWnd());
        else if (auto* pButton = dynamic_cast<CFOMenuButtonShape*>(m_pEditControlShape))
            bDone = pButton->OnMenuCommand(nID, GetCanvasWnd());
        if (!bDone)
            if (CWnd* pWnd = GetCanvasWnd())
                pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    if (GetSelectionCount() != 1)
        return;
    CFODrawShape* pShape = GetFirstSelected();
    const CRect rcBefore = pShape->GetNormalRect();
    IdTextArray choices;
    pShape->FillChoiceListByType(choices);
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        if (nID != static_cast<UINT>(31050 + i))
            continue;
        pShape->ApplyStyleIndex(i);
        // Not undoable, but the page keeps the choice: it is saved as changed.
        m_pModel->SetModifiedFlag(TRUE);
        RECT rc;
        FOUnionRect(rc, rcBefore, pShape->GetNormalRect());
        InvalidateShapeRect(CRect(rc));
        return;
    }
    m_nPressedIconHandleId = static_cast<int>(nID);
    ExecuteContextCommand();
}

LRESULT CFOViewCore::OnDateTimeMessage(UINT, double)
{
    if (!m_pModel || m_pModel->IsDesignMode())
        return 0;
    CFODateTimeShape* pDate = RmdOpenDateField(m_pEditControlShape);
    return pDate ? pDate->CloseDropDown() : 0;
}

BOOL CFOViewCore::OnHostNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a notification the open date field took ends here; the others go on to the
    // editors' handlers.
    CFODateTimeShape* pDate = RmdOpenDateField(m_pEditControlShape);
    return pDate ? pDate->OnDateTimeNotify(wParam, reinterpret_cast<NMHDR*>(lParam), pResult) : FALSE;
}

LRESULT CFOViewCore::OnColorMessage(const FOColorChange& change)
{
    if (!m_pModel)
        return 0;
    ActionHistory& history = m_pModel->GetHistory();
    const int nCount = GetSelectionCount();
    if (nCount <= 1) {
        CFOBaseAction* pAction = nCount == 1
                                     ? static_cast<CFOBaseAction*>(new CFOColorChangeAction(
                                           m_pModel, GetFirstSelected(), change.crBack, change.crFont))
                                     : new CFOFormColorChangeAction(m_pModel, nullptr, change.crBack, change.crFont);
        if (!history.DoAction(pAction, 1))
            delete pAction;
        else if (nCount == 1)
            m_pModel->SetModifiedFlag(TRUE);  // the shape's colours are saved with the page
        return 0;
    }
    CFOMultiShapePropAction* pAction = m_pModel->CreateShapesPropAction();
    pAction->AddListColor(&m_listSelected, change.crFont, P_ID_FONT_COLOR);
    pAction->AddListColor(&m_listSelected, change.crBack, P_ID_BK_COLOR);
    if (!history.DoAction(pAction, 1)) {
        delete pAction;
        return 0;
    }
    m_pModel->SetModifiedFlag(TRUE);
    return 0;
}

BOOL CFOViewCore::GetCurrentColors(COLORREF* pcrBack, COLORREF* pcrBack2, COLORREF* pcrFont)
{
    COLORREF crBack = RGB(255, 255, 255), crFont = 0;
    if (CFODrawShape* pShape = GetFirstSelected()) {
        crBack = pShape->GetBkColor();
        if (!pShape->GetPropColor(crFont, P_ID_FONT_COLOR))
            crFont = 0;
    } else if (CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr) {
        crBack = pForm->m_crBackColor;
        crFont = pForm->m_crFontColor;
    }
    if (pcrBack)
        *pcrBack = crBack;
    if (pcrBack2)
        *pcrBack2 = crBack;
    if (pcrFont)
        *pcrFont = crFont;
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Small services

void CFOViewCore::RecreateInplaceEditor()
{
    if (m_pEditTextShape)
        m_pEditTextShape->RefreshEditControl(this);
}

void CFOViewCore::UpdatePageFromPrinter()
{
    if (m_pModel)
        m_pModel->UpdatePageFromPrinter();
}

void CFOViewCore::SnapSegmentAngle(POINT* pFirst, POINT* pSecond)
{
    if (pFirst && pSecond)
        FOSnapLineAngle45(*pFirst, *pSecond, 1);
}

void CFOViewCore::FitScrollRange(SIZE* pRange)
{
    if (!pRange)
        return;
    CRect rcClient;
    GetCanvasClientRect(rcClient);
    if ((m_pModel && m_pModel->GetLayoutOptionA()) || !IsCenterPage())
        return;
    const CSize size = GetPageDeviceSize();
    if (size.cx <= rcClient.Width() + 2)
        pRange->cx = 0;
    if (size.cy <= rcClient.Height() + 2)
        pRange->cy = 0;
}
