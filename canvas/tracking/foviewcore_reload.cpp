// The page reloaded from a shape file, the mapping mode and the lengths that follow it, the
// page's margin unit and the ruler markers.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "dc.h"
#include "geometry/founits.h"
#include "page/foarchivefile.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

#include <cmath>

namespace {

constexpr int kRldArrow = 32512;

}  // namespace

BOOL CFOViewCore::LoadShapesFromFile(const CString& strPath, BOOL bAppend)
{
    m_strLastLoadError.Empty();
    if (!m_pModel)
        return FALSE;
    // The file is read whole before the page is touched: a missing or damaged file leaves the
    // page and its history as they were.
    FOPContainer read(1024, 16, 16);
    CString strError;
    BOOL bRead = FALSE;
    try {
        bRead = FOLoadArchiveFile(strPath, [&](CArchive& ar) { m_pModel->SerializeSelection(ar, &read); },
                                  FOReleaseFile, &strError);
    } catch (...) {
        bRead = FALSE;
    }
    if (!bRead) {
        read.ReleaseAll<CFODrawShape>();
        m_strLastLoadError = strError.IsEmpty() ? CString(u"The shapes could not be read from ") + strPath : strError;
        return FALSE;
    }
    SetUpdateLock(TRUE);
    EndInplaceEdit();
    ClearSelection(TRUE, TRUE, TRUE);
    const int nReset = 0;
    UpdateSelectionFrame(nReset);
    m_pFocusShape = nullptr;
    m_nDrawShapeType = 0;
    m_nTrackMode = 0;
    m_nTrackSubState = 0;
    SetStandardCursor(kRldArrow);
    if (!bAppend) {
        m_pModel->GetHistory().ClearActionHistory();
        while (m_pModel->GetShapeCount() > 0)
            m_pModel->RemoveShape(m_pModel->GetShapeAt(m_pModel->GetShapeCount() - 1));
    }
    for (ULONG i = 0; i < read.GetCount(); ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(read.GetObject(i))) {
            m_pModel->InsertShapeDirect(pShape);
            pShape->SetView(this);
            AttachControlWindows(pShape);
        }
    const CRect r = GetModelPageRect();
    SetPageOrigin(r.left, r.top);
    SetViewportExt(r.Width(), r.Height());
    SetWindowExt(r.Width(), r.Height());
    ApplyMarginUnit();
    m_nDrawShapeType = 0;
    m_nTrackMode = 0;
    m_bPageReloaded = TRUE;
    UpdateScrollSizes();
    SetUpdateLock(FALSE);
    InvalidateDocRect(FALSE, FALSE, nullptr);
    read.ReleaseAll<CFODrawShape>();
    return TRUE;
}

void CFOViewCore::ChangeMapMode(const int* pnMode)
{
    if (!pnMode || *pnMode == m_nMapMode || !m_pModel)
        return;
    SetMapModeValue(*pnMode);
    // Converted for the new mode itself: the page keeps its own mapping mode.
    const SIZE ext{1000, 1000};
    int nUnitX = 0, nUnitY = 0;
    double dFactorX = 0.0, dFactorY = 0.0;
    FOMappingModeUnits(*pnMode, ext, ext, nUnitX, dFactorX, nUnitY, dFactorY);
    auto fromPoints = [&](double d) {
        const double v = FOConvertUnit(FO_UNIT_POINT, nUnitX, d);
        return dFactorX != 0.0 ? v / dFactorX : v;
    };
    if (*pnMode != MM_ANISOTROPIC) {
        // The four lengths are kept in points and converted each time from them.
        m_nDimExtC = static_cast<int>(fromPoints(4000.0));
        m_nDimExtA = static_cast<int>(std::lround(fromPoints(40.0)));
        m_nDimExtB = static_cast<int>(std::lround(fromPoints(50.0)));
        m_nDimExtD = static_cast<int>(std::lround(fromPoints(17.0)));
    }
    UpdateRulers();
}

void CFOViewCore::ApplyMarginUnit()
{
    if (m_pModel)
        m_pModel->SetPageSetupUnits(m_bMetricMargins ? 8 : 4);
}

void CFOViewCore::UpdateRulerPointMarker(const CPoint& ptDevice)
{
    if (!IsRulerShown())
        return;
    CPoint pt = ptDevice;
    DPtoLPPoint(&pt);
    FOCanvasClientDC dc(this, TRUE);
    if (m_bGuidesPending)
        DrawGuideLines(dc.Get(), &m_ptGuide);
    DrawGuideLines(dc.Get(), &pt);
    m_ptGuide = pt;
    m_bGuidesPending = TRUE;
}

void CFOViewCore::UpdateRulerRectMarker(const CRect& rcDevice)
{
    if (!IsRulerShown())
        return;
    CRect rc = rcDevice;
    DPtoLPRect(&rc);
    if (!m_bShowGuides)
        return;
    FOCanvasClientDC dc(this, TRUE);
    if (m_bGuidesPending) {
        DrawGuideLines(dc.Get(), &m_ptGuide);
        m_bGuidesPending = FALSE;
    }
    DrawGuideRect(dc.Get(), &rc);
    m_bGuideRectPending = TRUE;
    m_rcGuide = rc;
}

void CFOViewCore::SetZoomMode(int nMode)
{
    if (m_nZoomMode != nMode)
        m_nZoomMode = nMode;
}
