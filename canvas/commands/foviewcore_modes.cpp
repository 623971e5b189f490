/*
 * Switches the canvas between free rotate, shear, bend and free mirror, and keeps, draws and picks
 * the line that a free mirror works about. The command handler turns one mode flag on and the
 * others off; for shear, bend and mirror it also saves the free-rotate setting and suspends the
 * frame handles, and EndMirrorMode and ResetTrackState put both back. The line hangs on
 * m_pMirrorAxis, but m_bTransformMirror decides whether it is drawn or picked. A press on the line
 * only sets the track state and the cursor.
 */
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "cmdtarget.h"
#include "dc.h"
#include "feedback/fofeedback.h"
#include "gdiobj.h"
#include "page/fodatamodel.h"
#include "ports/folinehandle.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "winapp.h"

#include <cstdlib>

// Free rotate, shear, bending and free mirror with its mirror line.

namespace {

constexpr int kMirrorCursor = 28354;
constexpr int kArrowCursor = 32512;

// The mirror line: a line handle that the canvas's axis feedback can draw and read.
class FOMirrorLine : public CFOPLineHandle, public FOMirrorAxisFeedback {
public:
    void DrawAxisMoved(CDC* pDC, const SIZE* pOffset, const SIZE* pEndMark) override
    {
        DrawOffset(pDC, CSize(*pOffset), CSize(*pEndMark));
    }
    void DrawAxisEndMoved(CDC* pDC, const SIZE* pOffset, const SIZE* pEndMark, BOOL bFirstEnd) override
    {
        if (bFirstEnd)
            DrawStartOffset(pDC, CSize(*pOffset), CSize(*pEndMark));
        else
            DrawEndOffset(pDC, CSize(*pOffset), CSize(*pEndMark));
    }
    BOOL GetAxisPoints(CPoint& ptStart, CPoint& ptEnd) const override
    {
        ptStart = GetStart();
        ptEnd = GetEnd();
        return TRUE;
    }
};

FOMirrorLine* MdsLine(CFOViewCore& core) { return dynamic_cast<FOMirrorLine*>(core.m_pMirrorAxis); }

BOOL MdsNear(const CPoint& pt, const CPoint& end, const CSize& s)
{
    return std::abs(pt.x - end.x) <= s.cx && std::abs(pt.y - end.y) <= s.cy;
}

// The repaint and tool reset that end entering a special mode.
void MdsFinishEnter(CFOViewCore& core)
{
    core.RefreshShapeList(&core.m_listSelected, CPoint(0, 0));
    core.m_nDrawShapeType = 0;
    core.m_bForceConstrain = FALSE;
    core.ResetTrackMode();
    core.SetStandardCursor(kArrowCursor);
}

}  // namespace

// The flag sits in the global resources, not in the view, so a mode that clears it has to end
// through RestoreFrameHandles or the handles stay off afterwards.
void CFOViewCore::SuspendFrameHandles() { FOGetGlobalResources().m_bWithFrameHandles = FALSE; }

void CFOViewCore::RestoreFrameHandles() { FOGetGlobalResources().m_bWithFrameHandles = m_bSavedFrameHandles; }

void CFOViewCore::EndMirrorMode()
{
    // The line with its grips: an upright or level line has an empty bounding rectangle.
    InvalidateMirrorLine();
    delete m_pMirrorAxis;
    m_pMirrorAxis = nullptr;
    // The handles were suspended for the mirror only if its flag is set; without it the global
    // flag may belong to shear or bend and is left alone.
    if (m_bTransformMirror)
        RestoreFrameHandles();
    m_bTransformMirror = FALSE;
    m_bFreeRotate = m_bSavedFreeRotate;
}

void CFOViewCore::ResetTrackState()
{
    m_bFreeRotate = m_bSavedFreeRotate;
    m_bTransformShear = FALSE;
    m_bTransformBend = FALSE;
    RestoreFrameHandles();
    RefreshShapeList(&m_listSelected, CPoint(0, 0));
}

void CFOViewCore::CreateMirrorLine(const CPoint& ptFirst, const CPoint& ptSecond)
{
    // The flag must be set before this call, otherwise no line is made; OnHandleModeCommand keeps
    // that order.
    if (!m_bTransformMirror)
        return;
    delete m_pMirrorAxis;
    auto* pLine = new FOMirrorLine;
    pLine->SetPoints(ptFirst, ptSecond);
    m_pMirrorAxis = pLine;
    InvalidateMirrorLine();
}

void CFOViewCore::InvalidateMirrorLine()
{
    FOMirrorLine* pLine = MdsLine(*this);
    if (!pLine)
        return;
    CRect rc = pLine->GetBoundRect();
    LPtoDPRect(&rc);
    // The grips reach three handle sizes from each end and are sized in pixels, so the rectangle
    // grows after the mapping to device units; one more pixel is added as a margin.
    rc.InflateRect(3 * m_sizeHandle.cx + 1, 3 * m_sizeHandle.cy + 1);
    InvalidateLogRect(rc, FALSE, FALSE);
}

void CFOViewCore::DrawMirrorLine(CDC* pDC)
{
    FOMirrorLine* pLine = MdsLine(*this);
    if (!pDC || !pLine || !m_bTransformMirror)
        return;
    CPoint ends[2] = {pLine->GetStart(), pLine->GetEnd()};
    // Mapped while the view's own mapping is in force; afterwards the DC is switched to plain
    // pixels, so that the grips keep their size at any zoom.
    LPtoDPPoints(ends, 2);
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    CPen pen(PS_SOLID, 0, RGB(255, 0, 255));
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(ends[0]);
    pDC->LineTo(ends[1]);
    CBrush* pOldBrush = pDC->SelectObject(GetSelectBrush());
    const int w = m_sizeHandle.cx, h = m_sizeHandle.cy;
    for (const CPoint& pt : ends)
        pLine->DrawGrip(pDC, CRect(pt.x - 3 * w, pt.y - 3 * h, pt.x + 3 * w, pt.y + 3 * h));
    // The pen is a local object: it has to be out of the DC before it is destroyed at the end of
    // the method.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    pDC->RestoreDC(nSaved);
}

namespace {

// The mirror line and the pick size (three handles, logical units) while a press may take it.
FOMirrorLine* MdsPickable(CFOViewCore& core, CSize& size)
{
    CFODataModel* pModel = core.GetCurrentModel();
    FOMirrorLine* pLine = MdsLine(core);
    if (!core.m_bTransformMirror || !pModel || !pModel->IsDesignMode() || !pLine)
        return nullptr;
    size = CSize(3 * core.m_sizeHandle.cx, 3 * core.m_sizeHandle.cy);
    core.DPtoLP(&size);
    // MdsNear compares these with absolute distances, so a negative extent from the mapping would
    // make the ends impossible to pick.
    size.cx = std::abs(size.cx);
    size.cy = std::abs(size.cy);
    return pLine;
}

}  // namespace

BOOL CFOViewCore::HitMirrorLine(const CPoint& ptDevice)
{
    CSize s;
    FOMirrorLine* pLine = MdsPickable(*this, s);
    if (!pLine)
        return FALSE;
    CPoint pt = ptDevice;
    DPtoLPPoint(&pt);
    m_ptTrackStart = pt;
    // The ends are tried before the line, because a press on a grip can lie on the line as well
    // and would then get mode 38 for the whole line instead of mode 41 with 200 for the start or
    // 201 for the end.
    if (MdsNear(pt, pLine->GetStart(), s)) {
        m_nHandleHitKind = 200;
        m_nTrackMode = 41;
    } else if (MdsNear(pt, pLine->GetEnd(), s)) {
        m_nHandleHitKind = 201;
        m_nTrackMode = 41;
    } else if (pLine->HitTest(pt, m_pModel->GetHitWidth())) {
        m_nTrackMode = 38;
    } else {
        return FALSE;
    }
    const int nCursor = kMirrorCursor;
    SetCurrentCursor(&nCursor);
    return TRUE;
}

BOOL CFOViewCore::SetMirrorLineCursor(const CPoint& ptDevice)
{
    CSize s;
    FOMirrorLine* pLine = MdsPickable(*this, s);
    if (!pLine)
        return FALSE;
    CPoint pt = ptDevice;
    DPtoLPPoint(&pt);
    // The same tests as in HitMirrorLine, so the cursor shows where a press would be taken, but
    // the track state is not touched.
    if (!pLine->HitTest(pt, m_pModel->GetHitWidth()) && !MdsNear(pt, pLine->GetStart(), s) &&
        !MdsNear(pt, pLine->GetEnd(), s))
        return FALSE;
    SetCanvasCursor(kMirrorCursor);
    return TRUE;
}

BOOL CFOViewCore::PressMirrorAxis(UINT, CPoint ptDevice, int nKind) { return nKind == 1 && HitMirrorLine(ptDevice); }

BOOL CFOViewCore::HoverMirrorAxis(UINT, const CPoint& ptDevice) { return SetMirrorLineCursor(ptDevice); }

BOOL CFOViewCore::OnHandleModeCommand(UINT nID)
{
    switch (nID) {
    case 41120:
        m_bFreeRotate = !m_bFreeRotate;
        if (m_bFreeRotate) {
            if (m_bTransformMirror)
                EndMirrorMode();
            // EndMirrorMode may just have put the saved free-rotate value back, which can be
            // FALSE, so the new state is set again.
            m_bFreeRotate = TRUE;
            m_bTransformShear = m_bTransformBend = FALSE;
            RestoreFrameHandles();
        }
        RefreshShapeList(&m_listSelected, CPoint(0, 0));
        return TRUE;
    case 41223:
    case 41271: {
        if (m_listSelected.IsEmpty())
            return TRUE;
        if (!AreAllSelectedPaths()) {
            if (AfxMessageBox(FOActionString(IDS_FOCMD_NEED_PATHS).GetString(), MB_ICONINFORMATION | MB_YESNO) != IDYES)
                return TRUE;
            // Converted from a copy of the list, because the conversion changes the selection
            // while it works.
            CFOCompList shapes;
            shapes.AddList(&m_listSelected);
            ConvertToPath(&shapes);
            m_bEditPoints = FALSE;
        }
        // A saved TRUE is not overwritten: with free rotate on, entering shear saves TRUE and
        // turns it off; going on to bend would otherwise save that FALSE and lose the setting.
        if (!m_bSavedFreeRotate)
            m_bSavedFreeRotate = m_bFreeRotate;
        if (!m_listSelected.IsEmpty()) {
            SuspendFrameHandles();
            m_bTransformShear = nID == 41223;
            m_bTransformBend = nID == 41271;
            m_bFreeRotate = FALSE;
            m_bTransformMirror = FALSE;
        }
        MdsFinishEnter(*this);
        return TRUE;
    }
    case 41192: {
        if (m_bTransformMirror)
            return TRUE;
        if (!m_bSavedFreeRotate)
            m_bSavedFreeRotate = m_bFreeRotate;
        if (!m_listSelected.IsEmpty()) {
            SuspendFrameHandles();
            m_bTransformMirror = TRUE;
            m_bFreeRotate = FALSE;
            m_bTransformShear = m_bTransformBend = FALSE;
            const int a = GetHandleExtent();
            CRect R;
            GetSelectionBoundRect(&R);
            // An upright line through the middle, longer than the selection by one handle extent
            // at each end: for left 100, right 300, top 50, bottom 150 and an extent of 10 it runs
            // from (200, 40) to (200, 160).
            const int cx = (R.left + R.right) / 2;
            CreateMirrorLine(CPoint(cx, R.top - a), CPoint(cx, R.bottom + a));
        }
        MdsFinishEnter(*this);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CFOViewCore::OnUpdateHandleModeCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    const UINT nID = pCmdUI->m_nID;
    if (nID != 41120 && nID != 41223 && nID != 41271 && nID != 41192)
        return FALSE;
    BOOL bEnable = m_pModel && m_pModel->IsDesignMode();
    BOOL bCheck = FALSE;
    if (nID == 41120) {
        bEnable = bEnable && !m_listSelected.IsEmpty() && !IsSelectionRotateProtected();
        bCheck = m_bFreeRotate;
    } else {
        bEnable = bEnable && !m_listSelected.IsEmpty() && !m_listSelected.AreAllLocked();
        bCheck = nID == 41223 ? m_bTransformShear : nID == 41271 ? m_bTransformBend : m_bTransformMirror;
    }
    pCmdUI->Enable(bEnable);
    pCmdUI->SetCheck(bEnable && bCheck ? 1 : 0);
    return TRUE;
}
