// The page reloaded from a shape file or resource, the mapping mode and the lengths that follow
// it, the page sized in canvas units, the page's margin unit, the ruler markers, the windows of
// window-control shapes and the clean-up when the host window goes.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "archive.h"
#include "dc.h"
#include "feedback/fofeedback.h"
#include "file.h"
#include "gdiobj.h"
#include "geometry/founits.h"
#include "page/foarchivefile.h"
#include "page/fofactory.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "resource.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "support/foanchordistance.h"
#include "support/focanvasmeasures.h"
#include "support/foglobals.h"
#include "support/fopcontainer.h"

#include <cmath>
#include <cstdlib>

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
    return ReloadShapes(&read, bAppend, TRUE);
}

BOOL CFOViewCore::LoadShapesFromResource(UINT nId, LPCTSTR lpszType, BOOL bAppend)
{
    m_strLastLoadError.Empty();
    if (!m_pModel)
        return FALSE;
    LPCTSTR lpszName = MAKEINTRESOURCE(nId & 0xFFFF);
    HRSRC hRes = FindResource(AfxGetResourceHandle(), lpszName, lpszType);
    if (!hRes)
        hRes = FindResource(nullptr, lpszName, lpszType);
    // As with a file, the page changes only once the stored shapes were read whole.
    FOPContainer read(1024, 16, 16);
    BOOL bRead = FALSE;
    if (hRes) {
        const void* pData = LockResource(LoadResource(nullptr, hRes));
        const DWORD nSize = SizeofResource(nullptr, hRes);
        if (pData && nSize > 0) {
            try {
                CMemFile file(static_cast<const BYTE*>(pData), nSize);
                CArchive ar(&file, CArchive::load);
                m_pModel->SerializeSelection(ar, &read);
                ar.Close();
                bRead = TRUE;
            } catch (...) {
                bRead = FALSE;
            }
        }
    }
    if (!bRead) {
        read.ReleaseAll<CFODrawShape>();
        m_strLastLoadError.Format(u"The shapes could not be read from resource %u", nId & 0xFFFF);
        return FALSE;
    }
    return ReloadShapes(&read, bAppend, FALSE);
}

BOOL CFOViewCore::ReloadShapes(FOPContainer* pRead, BOOL bAppend, BOOL bFromFile)
{
    SetUpdateLock(TRUE);
    EndInplaceEdit();
    // The special handle modes end while their selection is still there.
    const BOOL bRebuild = FALSE;
    UpdateSelectionFrame(&bRebuild);
    ClearSelection(TRUE, TRUE, TRUE);
    m_pFocusShape = nullptr;
    SetMouseOverShape(nullptr);
    m_nDrawShapeType = 0;
    m_nTrackMode = 0;
    m_nTrackSubState = 0;
    SetStandardCursor(kRldArrow);
    if (!bAppend) {
        const int nQuiet = 0;
        m_pModel->EndEditMaster(&nQuiet);
        m_pModel->EndEditHeader(&nQuiet);
        m_pModel->EndEditFooter(&nQuiet);
        m_pModel->GetHistory().ClearActionHistory();
        while (m_pModel->GetShapeCount() > 0)
            m_pModel->RemoveShape(m_pModel->GetShapeAt(m_pModel->GetShapeCount() - 1));
    }
    for (ULONG i = 0; i < pRead->GetCount(); ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pRead->GetObject(i))) {
            m_pModel->InsertShapeDirect(pShape);
            pShape->SetView(this);
        }
    const CRect r = GetModelPageRect();
    SetPageOrigin(r.left, r.top);
    SetViewportExt(r.Width(), r.Height());
    SetWindowExt(r.Width(), r.Height());
    // Only a file brings the windows of its window-control shapes.
    if (bFromFile)
        for (ULONG i = 0; i < pRead->GetCount(); ++i)
            AttachControlWindows(static_cast<CFODrawShape*>(pRead->GetObject(i)));
    ApplyMarginUnit();
    m_nDrawShapeType = 0;
    m_nTrackMode = 0;
    m_bPageReloaded = TRUE;
    const BOOL bShow = IsRulerShown();
    ShowRulers(&bShow);
    m_pModel->SelectPrinter();
    m_pModel->UpdatePageFromPrinter();
    UpdateScrollSizes();
    if (!bFromFile) {
        m_bScrolled = TRUE;
        FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(this), 100);
    }
    SetUpdateLock(FALSE);
    InvalidateDocRect(FALSE, FALSE, nullptr);
    OnShapesLoaded();
    pRead->ReleaseAll<CFODrawShape>();
    return TRUE;
}

void CFOViewCore::ApplyDefaultDistance()
{
    const int nTen = static_cast<int>(std::lround(FOPointsInMappingMode(m_nMapMode, 10.0)));
    FOGetCanvasMeasures().nTenPointLength = nTen;
    FODefaultDistance = nTen;
    // The anchor shapes' distance: 10 of the page's measuring units.
    int nAnchor = 10;
    if (m_pModel)
        m_pModel->ConvertFromBaseUnit(nAnchor);
    FOSetDefaultAnchorDistance(nAnchor);
}

void CFOViewCore::ChangeMapMode(const int* pnMode)
{
    if (!pnMode || *pnMode == m_nMapMode || !m_pModel)
        return;
    SetMapModeValue(*pnMode);
    m_pModel->UpdatePageFromPrinter();
    m_pModel->SelectPrinter();
    // The process-wide values follow the canvas that changed its mode last. The measuring DC
    // is a memory DC prepared by the canvas, so it outlives the canvas window.
    FOCanvasMeasures& shared = FOGetCanvasMeasures();
    shared.pMeasureDC.reset();
    ApplyDefaultDistance();
    auto pDC = std::make_unique<CDC>();
    if (pDC->CreateCompatibleDC(nullptr)) {
        PrepareDC(pDC.get(), FALSE);
        shared.pMeasureDC = std::move(pDC);
    }
    m_pModel->UpdatePageFromPrinter();
    UpdateRulers();
    // 8 points: the snap tolerance and the height of the label font, made from the kit's font.
    const int nEight = static_cast<int>(FOPointsInMappingMode(*pnMode, 8.0));
    m_nOrthoSnapTolerance = nEight;
    LOGFONT lf{};
    FOGlobalResources& res = FOGetGlobalResources();
    if (!res.m_fontGUI || !res.m_fontGUI->GetLogFont(&lf))
        lf = LOGFONT{};
    lf.lfHeight = nEight;
    auto pFont = std::make_unique<CFont>();
    shared.pLabelFont.reset();
    if (pFont->CreateFontIndirect(&lf))
        shared.pLabelFont = std::move(pFont);
    if (*pnMode != MM_ANISOTROPIC) {
        // The four lengths are kept in points and converted each time from them.
        m_nDimExtC = static_cast<int>(FOPointsInMappingMode(*pnMode, 4000.0));
        m_nDimExtA = static_cast<int>(std::lround(FOPointsInMappingMode(*pnMode, 40.0)));
        m_nDimExtB = static_cast<int>(std::lround(FOPointsInMappingMode(*pnMode, 50.0)));
        m_nDimExtD = static_cast<int>(std::lround(FOPointsInMappingMode(*pnMode, 17.0)));
    }
}

void CFOViewCore::SetPageSizeInUnits(const SIZE* pSize)
{
    if (!pSize || !m_pModel)
        return;
    double x = pSize->cx, y = pSize->cy;
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC) {
        x = FOPointsInMappingMode(m_nMapMode, x);
        y = FOPointsInMappingMode(m_nMapMode, y);
    }
    // Truncated; the small allowance keeps a whole result from falling one short.
    const SIZE size{static_cast<int>(x + 1e-3), static_cast<int>(y + 1e-3)};
    m_pModel->SetPageSizeXY(&size);
    SetViewportExt(size.cx, size.cy);
    SetWindowExt(size.cx, size.cy);
    const CRect r = GetModelPageRect();
    SetPageOrigin(r.left, r.top);
    RecalcPageRect();
}

void CFOViewCore::SetPagesAcrossDown(const int* pnAcross, const int* pnDown)
{
    if (!pnAcross || !pnDown || !m_pModel)
        return;
    m_pModel->SetPagesAcrossAndUpdate(*pnAcross, *pnDown);
    CRect m;
    m_pModel->GetPageMargins(&m);
    const SIZE size{m.Width() * *pnAcross, m.Height() * *pnDown};
    SetPageSizeInUnits(&size);
}

BOOL CFOViewCore::CreateControlWindow(CFODrawShape* pShape)
{
    FOControlWindowOps* pControl = FOAsControlWindow(pShape);
    if (!pControl)
        return FALSE;
    pControl->CreateControlWindow(m_pHostWnd);
    return TRUE;
}

BOOL CFOViewCore::DestroyControlWindow(CFODrawShape* pShape)
{
    FOControlWindowOps* pControl = FOAsControlWindow(pShape);
    if (!pControl)
        return FALSE;
    pControl->DestroyControlWindow();
    return TRUE;
}

void CFOViewCore::OnDestroy()
{
    m_listOwnedObjects.clear();
    FOReleaseSharedObjects();
}

void CFOViewCore::GetGuideLineExtent(int* px0, int* px1, int* py0, int* py1)
{
    SIZE s{m_ptScroll.x, m_ptScroll.y};
    DPtoLP(&s);
    POINT o{0, 0};
    DPtoLPPoints(&o, 1);
    const int c = m_dScaleX != 0.0 ? static_cast<int>(400.0 / m_dScaleX) : 400;
    const int sx = std::abs(static_cast<int>(s.cx)), sy = std::abs(static_cast<int>(s.cy));
    if (px0)
        *px0 = o.x - c - sx;
    if (px1)
        *px1 = sx + c + o.x;
    if (py0)
        *py0 = o.y - sy - c;
    if (py1)
        *py1 = sy + c + o.y;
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
    FOOverlayDC dc(this, FALSE);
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
    FOOverlayDC dc(this, FALSE);
    if (m_bGuidesPending) {
        DrawGuideLines(dc.Get(), &m_ptGuide);
        m_bGuidesPending = FALSE;
    }
    // The rectangle of the previous step goes first.
    if (m_bGuideRectPending)
        DrawGuideRect(dc.Get(), &m_rcGuide);
    DrawGuideRect(dc.Get(), &rc);
    m_bGuideRectPending = TRUE;
    m_rcGuide = rc;
}

void CFOViewCore::SetZoomMode(int nMode)
{
    if (m_nZoomMode != nMode)
        m_nZoomMode = nMode;
}
