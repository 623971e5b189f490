// The guide-line commands of the context menu, the grid and margin lines and the "Grid" dialog.
#include "core/foviewcore.h"

#include "cmdtarget.h"
#include "core/fopropdialogrunner.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "support/foglobals.h"
#include "uitypes.h"

#include <cstdlib>

namespace {

constexpr UINT kGdlGridLine = 41011, kGdlGridProperties = 41058, kGdlMarginLine = 41096, kGdlDeleteSnapLine = 41188,
               kGdlSnapLine = 41189, kGdlLockSnapLine = 41194, kGdlUnlockSnapLine = 41195;

// The tolerance of the right press in device pixels.
constexpr int kGdlMenuTolerance = 4;

BOOL GdlDesignMode(CFODataModel* pModel) { return pModel && pModel->IsDesignMode(); }

CFOFormProperties* GdlForm(CFODataModel* pModel) { return pModel ? pModel->GetFormProperties() : nullptr; }

// The page's glue options as the grid dialog lists them, with its key.
struct GdlOption {
    int nKey;
    int nSwitch;
};
constexpr GdlOption kGdlOptions[] = {{4, CFODataModel::kSnapBoundRect},
                                     {5, CFODataModel::kSnapVertex},
                                     {6, CFODataModel::kSnapHelpLines},
                                     {7, CFODataModel::kSnapOutlineCrossing}};

void GdlFillGridValues(FOPropDialogValues& v, const CFOFormProperties& form, const CFODataModel& page)
{
    v.SetBool(FOGridKey(2), form.m_bWithGrid);
    v.SetDouble(FOGridKey(0), form.m_dGridX);
    v.SetDouble(FOGridKey(1), form.m_dGridY);
    v.SetInt(FOGridKey(8), form.m_nGridLineType);
    v.SetColor(FOGridKey(9), form.m_crGridColor);
    v.SetColor(FOGridKey(10), form.m_crPageBackColor);
    v.SetBool(FOGridKey(3), form.m_bSnapToGrid);
    for (const GdlOption& o : kGdlOptions)
        v.SetBool(FOGridKey(o.nKey), page.GetSnapSwitch(o.nSwitch) ? TRUE : FALSE);
}

// Guides can be made and moved on this canvas now.
BOOL GdlGuidesLive(CFOViewCore& core)
{
    CFODataModel* pModel = core.GetCurrentModel();
    return pModel && FOGetGlobalResources().m_bHelpLineOption && pModel->GetHelpLineOption() && core.IsRulerShown() &&
           pModel->IsDesignMode() && pModel->GetHelpLinesShown();
}

// What a press at the device point would drag: 27 a new horizontal guide from the top ruler,
// 30 a new vertical one from the left ruler, 33, 44 or 35 the guide line under the point
// (horizontal, vertical, point); 0 for nothing (the rulers' corner included).
int GdlGuideModeAt(CFOViewCore& core, const CPoint& ptDevice, CFOPHelpLine** ppLine)
{
    *ppLine = nullptr;
    if (!GdlGuidesLive(core))
        return 0;
    const int t = core.GetRulerThickness();
    const bool bTop = ptDevice.y < t, bLeft = ptDevice.x < t;
    if (bTop && bLeft)
        return 0;
    if (bTop)
        return 27;
    if (bLeft)
        return 30;
    CPoint p = ptDevice;
    core.DPtoLPPoint(&p);
    CSize tolerance(kGdlMenuTolerance, kGdlMenuTolerance);
    core.DPtoLP(&tolerance);
    CFOPHelpLine* pLine = core.GetCurrentModel()->HitHelpLine(p, std::abs(tolerance.cx));
    if (!pLine || pLine->m_bLocked)
        return 0;
    *ppLine = pLine;
    return pLine->m_nKind == CFOPHelpLine::kHorizontal ? 33 : pLine->m_nKind == CFOPHelpLine::kVertical ? 44 : 35;
}

}  // namespace

BOOL CFOViewCore::HoverGuideLines(UINT, const CPoint& ptDevice)
{
    CFOPHelpLine* pLine = nullptr;
    const int nMode = GdlGuideModeAt(*this, ptDevice, &pLine);
    if (nMode == 0)
        return FALSE;
    SetStandardCursor(nMode == 27 || nMode == 33 ? static_cast<int>(IDC_SIZENS)
                      : nMode == 30 || nMode == 44 ? static_cast<int>(IDC_SIZEWE)
                                                  : static_cast<int>(IDC_SIZEALL));
    return TRUE;
}

BOOL CFOViewCore::PressOnGuideLine(UINT, int x, int y, int)
{
    CFOPHelpLine* pLine = nullptr;
    const int nMode = GdlGuideModeAt(*this, CPoint(x, y), &pLine);
    if (nMode == 0)
        return FALSE;
    CPoint lp(x, y);
    DPtoLPPoint(&lp);
    m_pCurrentHelpLine = pLine;
    m_ptTrackStart = lp;
    m_ptLastFeedback = CPoint(x, y);
    m_nTrackMode = nMode;
    HoverGuideLines(0, CPoint(x, y));
    return TRUE;
}

void CFOViewCore::PickHelpLineMenu(const CPoint& ptDevice)
{
    m_pHelpLineMenu = nullptr;
    m_pHelpLineMenuPage = nullptr;
    m_nHelpLineMenuSerial = 0;
    if (!m_pModel)
        return;
    CPoint p = ptDevice;
    DPtoLPPoint(&p);
    CSize tolerance(kGdlMenuTolerance, kGdlMenuTolerance);
    DPtoLP(&tolerance);
    if (CFOPHelpLine* pLine = m_pModel->HitHelpLine(p, std::abs(tolerance.cx))) {
        m_pHelpLineMenu = pLine;
        m_pHelpLineMenuPage = m_pModel;
        m_nHelpLineMenuSerial = pLine->GetSerial();
    }
}

CFOPHelpLine* CFOViewCore::GetHelpLineMenu()
{
    if (!m_pHelpLineMenu)
        return nullptr;
    // The page is searched for the serial number: a line it deleted is never touched, and a
    // new line that took its place in memory has another number.
    if (m_pModel && m_pModel == m_pHelpLineMenuPage) {
        for (int i = 0; i < m_pModel->GetHelpLineCount(); ++i) {
            CFOPHelpLine* pLine = m_pModel->GetHelpLineAt(i);
            if (pLine && pLine->GetSerial() == m_nHelpLineMenuSerial && pLine == m_pHelpLineMenu)
                return pLine;
        }
    }
    m_pHelpLineMenu = nullptr;
    m_pHelpLineMenuPage = nullptr;
    m_nHelpLineMenuSerial = 0;
    return nullptr;
}

void CFOViewCore::OnSnapLine()
{
    if (!m_pModel)
        return;
    m_pModel->SetHelpLinesShown(!m_pModel->GetHelpLinesShown());
    if (m_pModel->GetHelpLineCount() >= 1)
        InvalidateDocRect(FALSE, FALSE, nullptr);
}

void CFOViewCore::OnUpdateSnapLine(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const BOOL bDesign = GdlDesignMode(m_pModel);
    pCmdUI->Enable(bDesign);
    pCmdUI->SetCheck(bDesign && m_pModel->GetHelpLinesShown() ? 1 : 0);
}

void CFOViewCore::OnDeleteSnapLine()
{
    CFOPHelpLine* pLine = GetHelpLineMenu();
    if (!pLine)
        return;
    m_pModel->RemoveHelpLine(pLine);
    m_pHelpLineMenu = nullptr;
    m_pHelpLineMenuPage = nullptr;
    m_nHelpLineMenuSerial = 0;
    InvalidateDocRect(FALSE, FALSE, nullptr);
}

void CFOViewCore::OnUpdateDeleteSnapLine(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(GetHelpLineMenu() != nullptr);
}

void CFOViewCore::OnLockSnapLine()
{
    if (CFOPHelpLine* pLine = GetHelpLineMenu())
        pLine->m_bLocked = TRUE;
}

void CFOViewCore::OnUpdateLockSnapLine(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const CFOPHelpLine* pLine = GetHelpLineMenu();
    pCmdUI->Enable(pLine && !pLine->m_bLocked);
}

void CFOViewCore::OnUnlockSnapLine()
{
    if (CFOPHelpLine* pLine = GetHelpLineMenu())
        pLine->m_bLocked = FALSE;
}

void CFOViewCore::OnUpdateUnlockSnapLine(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const CFOPHelpLine* pLine = GetHelpLineMenu();
    pCmdUI->Enable(pLine && pLine->m_bLocked);
}

void CFOViewCore::OnGridLine()
{
    CFOFormProperties* pForm = GdlForm(m_pModel);
    if (!pForm)
        return;
    pForm->m_bWithGrid = !pForm->m_bWithGrid;
    m_pModel->SetModifiedFlag(TRUE);
    InvalidateDocRect(FALSE, FALSE, nullptr);
}

void CFOViewCore::OnUpdateGridLine(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const BOOL bDesign = GdlDesignMode(m_pModel);
    const CFOFormProperties* pForm = GdlForm(m_pModel);
    pCmdUI->Enable(bDesign);
    pCmdUI->SetCheck(bDesign && pForm && pForm->m_bWithGrid ? 1 : 0);
}

void CFOViewCore::OnMarginLine()
{
    CFOFormProperties* pForm = GdlForm(m_pModel);
    if (!pForm)
        return;
    pForm->m_bWithMargin = !pForm->m_bWithMargin;
    m_pModel->SetModifiedFlag(TRUE);
    InvalidateDocRect(FALSE, FALSE, nullptr);
    FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(GetCanvasWnd()), 200);
}

void CFOViewCore::OnUpdateMarginLine(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const BOOL bDesign = GdlDesignMode(m_pModel);
    const CFOFormProperties* pForm = GdlForm(m_pModel);
    pCmdUI->Enable(bDesign);
    pCmdUI->SetCheck(bDesign && pForm && pForm->m_bWithMargin ? 1 : 0);
}

void CFOViewCore::OnGridProperties()
{
    CFOFormProperties* pForm = GdlForm(m_pModel);
    if (!pForm)
        return;
    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = m_pModel;
    GdlFillGridValues(run.values, *pForm, *m_pModel);
    GdlFillGridValues(run.initial, *pForm, *m_pModel);
    if (FORunPropDialog(FO_PROPDLG_GRID, run) != IDOK)
        return;
    const FOPropDialogValues& v = run.values;
    pForm->m_bWithGrid = v.GetBool(FOGridKey(2), pForm->m_bWithGrid);
    pForm->m_dGridX = v.GetDouble(FOGridKey(0), pForm->m_dGridX);
    pForm->m_dGridY = v.GetDouble(FOGridKey(1), pForm->m_dGridY);
    pForm->m_nGridLineType = v.GetInt(FOGridKey(8), pForm->m_nGridLineType);
    // The grid pen is made again with the new colour.
    pForm->DeleteGridPen();
    pForm->m_crGridColor = v.GetColor(FOGridKey(9), pForm->m_crGridColor);
    pForm->m_crPageBackColor = v.GetColor(FOGridKey(10), pForm->m_crPageBackColor);
    pForm->m_bSnapToGrid = v.GetBool(FOGridKey(3), pForm->m_bSnapToGrid);
    for (const GdlOption& o : kGdlOptions)
        m_pModel->SetSnapSwitch(o.nSwitch, v.GetBool(FOGridKey(o.nKey), m_pModel->GetSnapSwitch(o.nSwitch)) ? 1 : 0);
    m_pModel->SetModifiedFlag(TRUE);
    InvalidateDocRect(FALSE, FALSE, nullptr);
}

BOOL CFOViewCore::OnGuideLayerCommand(UINT nID)
{
    switch (nID) {
    case kGdlGridLine: OnGridLine(); return TRUE;
    case kGdlGridProperties: OnGridProperties(); return TRUE;
    case kGdlMarginLine: OnMarginLine(); return TRUE;
    case kGdlDeleteSnapLine: OnDeleteSnapLine(); return TRUE;
    case kGdlSnapLine: OnSnapLine(); return TRUE;
    case kGdlLockSnapLine: OnLockSnapLine(); return TRUE;
    case kGdlUnlockSnapLine: OnUnlockSnapLine(); return TRUE;
    case 41198: OnAssignToLayer(); return TRUE;
    case 41199: OnLayersProperties(); return TRUE;
    default: return FALSE;
    }
}

BOOL CFOViewCore::OnUpdateGuideLayerCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    switch (pCmdUI->m_nID) {
    case kGdlGridLine: OnUpdateGridLine(pCmdUI); return TRUE;
    case kGdlMarginLine: OnUpdateMarginLine(pCmdUI); return TRUE;
    case kGdlDeleteSnapLine: OnUpdateDeleteSnapLine(pCmdUI); return TRUE;
    case kGdlSnapLine: OnUpdateSnapLine(pCmdUI); return TRUE;
    case kGdlLockSnapLine: OnUpdateLockSnapLine(pCmdUI); return TRUE;
    case kGdlUnlockSnapLine: OnUpdateUnlockSnapLine(pCmdUI); return TRUE;
    case 41199: OnUpdateLayerCommand(pCmdUI); return TRUE;
    default: return FALSE;
    }
}
