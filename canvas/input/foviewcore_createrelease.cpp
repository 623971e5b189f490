// The release of a drawing tool: the feedback erased, the end point snapped, constrained and
// clamped, the shape made by the page (or the segment joined to an open line it touches), and
// the canvas back on the select tool. Two-point tools clicked in place stay armed; the
// three-click tools move on to their next phase.
#include "core/foviewcore.h"
#include "afxjoints.h"

#include "commdlg.h"
#include "core/focanvasdialoghooks.h"
#include "feedback/fotrackguide_p.h"
#include "geometry/founits.h"
#include "lines/fopathshape.h"
#include "action/fogeomaction.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kCrlArrow = 32512;

// The image tool's choice of files.
const char16_t kCrlImageFilter[] =
    u"All Image Files|*.bmp;*.wmf;*.emf;*.pcx;*.jpg;*.png;*.gif;*.tga;*.mng;*.ico|BMP -- OS/2 Bitmap|*.bmp|WMF -- "
    u"Windows Metafile|*.wmf|EMF -- Enhanced Windows Metafile|*.emf|PCX -- PaintBrush|*.pcx|JPEG -- JPEG "
    u"Bitmaps|*.jpg|PNG -- Portable Network Graphics|*.png|GIF -- CompuServe Bitmap|*.gif|TGA -- Targa "
    u"Bitmap|*.tga|MNG -- PNG Animation|*.mng|ICO -- Windows 3.x/NT Icon Resource|*.ico||";

bool CrlShift(UINT nFlags, BOOL bForce) { return (nFlags & MK_SHIFT) || bForce; }

// The rectangle from the start to the end, normalised, mirrored about the start with bCentre.
CRect CrlFromCentre(const CPoint& a, const CPoint& b, BOOL bCentre)
{
    CRect rc(a, b);
    rc.NormalizeRect();
    // The start becomes the centre by doubling the side that lies behind it. From (100, 100) to
    // (150, 130) the left side becomes 200 - 150 = 50 and the top 200 - 130 = 70, giving 50..150
    // by 70..130.
    if (bCentre) {
        if (a.x <= b.x)
            rc.left = 2 * rc.left - rc.right;
        else
            rc.right = 2 * rc.right - rc.left;
        if (a.y <= b.y)
            rc.top = 2 * rc.top - rc.bottom;
        else
            rc.bottom = 2 * rc.bottom - rc.top;
    }
    return rc;
}

}  // namespace

// Runs after a tool's last step even if nothing was made, as when the file dialog is cancelled.
// Releases that only move on to another phase, or put the tool back to armed, must not come here,
// since this drops the tool.
void CFOViewCore::EndCreationTool()
{
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetToIdle();
    SetStandardCursor(kCrlArrow);
}

// The first hit wins: a shape, then an axis through m_ptTrackStart, then the grid. The model is
// used without a test while shape snapping is on, so callers check it beforehand. With
// bGridNeedsCtrl set and Ctrl up, the point comes back unchanged.
CPoint CFOViewCore::SnapCreationEnd(const CPoint& ptLogical, BOOL bAxis, UINT nFlags, BOOL bGridNeedsCtrl)
{
    CPoint out;
    if (m_bSnapToShapes && m_pModel->SnapToShapes(&m_listSelected, out, ptLogical, TRUE))
        return out;
    if (bAxis && SnapLineEndToAxis(m_ptTrackStart, &out, ptLogical))
        return out;
    if (bGridNeedsCtrl && !(nFlags & MK_CONTROL))
        return ptLogical;
    POINT g{};
    SnapPointToGrid(&g, ptLogical.x, ptLogical.y);
    return CPoint(g);
}

FOCanvasDialogHooks& FOGetCanvasDialogHooks()
{
    // Built on the first call and shared from then on, so a hook set through the returned
    // reference holds for every canvas.
    static FOCanvasDialogHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(FOCanvasDialogHooks, FOGetCanvasDialogHooks, pfnAskTableLayout);

// Without an installed hook the answer is FALSE, the same as a cancelled dialog, and the table
// tool makes nothing.
BOOL CFOViewCore::AskTableLayout(int* pnColumns, int* pnRows, BOOL* pbColumnHeader, BOOL* pbRowHeader,
                                 BOOL* pbGridLine)
{
    auto pfn = FOGetCanvasDialogHooks().pfnAskTableLayout;
    return pfn && pfn(GetCanvasWnd(), pnColumns, pnRows, pbColumnHeader, pbRowHeader, pbGridLine);
}

// FALSE means that no path took the segment and the caller has to make a shape of its own; TRUE
// means the caller must not add one.
BOOL CFOViewCore::JoinOpenPathSegment(const CPoint& ptStart, const CPoint& ptEnd, int nKind,
                                      const std::vector<POINT>& points)
{
    if (!m_bJoinOpenPaths || !m_pModel)
        return FALSE;
    // The line at the start is preferred, and the end is tried as the target only when the start
    // touches none. If both ends touch the same line, s2 is dropped: that segment closes one path
    // and does not link two.
    CFODrawShape* s1 = m_pModel->OpenLineAtPoint(ptStart, nullptr);
    CFODrawShape* s2 = nullptr;
    int nSegment = -1;
    if (s1) {
        s2 = m_pModel->OpenLineSegmentAtPoint(ptEnd, nSegment, nullptr);
        if (s2 == s1)
            s2 = nullptr;
    } else {
        s1 = m_pModel->OpenLineAtPoint(ptEnd, nullptr);
    }
    if (!s1)
        return FALSE;
    // Lines that are no paths yet become paths (one recorded conversion).
    CFOPathShape* pPath = dynamic_cast<CFOPathShape*>(s1);
    CFOPathShape* pSecond = s2 ? dynamic_cast<CFOPathShape*>(s2) : nullptr;
    if (!pPath || (s2 && !pSecond)) {
        CFOCompList convert;
        if (!pPath)
            convert.AddTail(s1);
        if (s2 && !pSecond)
            convert.AddTail(s2);
        // The converted shapes are read back from the selection, so this relies on the conversion
        // leaving the new paths selected. A path that needed no conversion keeps its pointer.
        ConvertToPathShapes(&convert);
        if (!pPath)
            pPath = dynamic_cast<CFOPathShape*>(GetFirstSelected());
        if (s2 && !pSecond)
            pSecond = dynamic_cast<CFOPathShape*>(pPath == dynamic_cast<CFOPathShape*>(s1) ? GetFirstSelected()
                                                                                           : GetSecondSelected());
    }
    if (!pPath)
        return FALSE;
    // Created before the path is touched, because its old geometry is what a refused join
    // restores.
    auto* pAction = new CFOGeoAction(m_pModel, pPath);
    // Asked while the path still has its old ends; once the points are in, the comparison would be
    // with the new end.
    const BOOL bCloses = pPath->OpenPathConnects(ptStart, ptEnd);
    // The kind follows the drawing tool: 0 for a straight line, 1 for an arc, 2 for a free line
    // and 3 for a Bezier curve. Kinds 1 and 3 pass four curve points.
    switch (nKind) {
    case 2: pPath->AppendPointListToOpenPath(points); break;
    case 1:
    case 3: pPath->MergePointListIntoOpenPath(points); break;
    default: pPath->AppendPointsToOpenPath(points.data(), static_cast<int>(points.size())); break;
    }
    if (bCloses) {
        pPath->SetClosed(TRUE, 0);
        m_bEditPoints = FALSE;
    }
    // Taken after the closing step, so that one action covers both the new points and the closed
    // state.
    pAction->SetNewGeometry(pPath->CaptureGeometryState());
    // The action is deleted here only when the history refuses it; after a success it must not be
    // touched as this function's own.
    if (!m_pModel->GetHistory().DoAction(pAction, 1)) {
        // A refused join puts the path back as it was.
        if (const FOShapeGeometryState* pOld = pAction->GetOldGeometry())
            pPath->RestoreGeometryState(pOld);
        delete pAction;
    }
    if (pSecond && nSegment >= 0) {
        m_pTrackShape = pSecond;
        MoveShapePoint(nSegment, 0, 0);
    }
    return TRUE;
}

// A pressed value here means a click in place, and a dragging value a real drag. Cases that break
// end the tool below. Those that return leave it active for another try or the next click, apart
// from the first group, which ends it itself.
void CFOViewCore::CompleteCreationRelease(UINT nFlags, const CPoint& ptDevice)
{
    if (!m_pModel)
        return;
    const int nMode = m_nTrackMode;
    const int nType = m_nDrawShapeType;
    const BOOL bConstrain = CrlShift(nFlags, m_bForceConstrain);
    auto toLogical = [&](CPoint pt) {
        DPtoLPPoint(&pt);
        return pt;
    };
    auto toDevice = [&](CPoint pt) {
        LPtoDPPoint(&pt);
        return pt;
    };
    auto clamp = [&](CPoint pt) {
        POINT p = pt;
        ClampPointsToPage(0, &p, 1);
        return CPoint(p);
    };
    // The flag keeps this from running twice: a second draw at the same point would put the guide
    // back.
    auto eraseGuide = [&] {
        if (m_bGuideFeedbackShown) {
            DrawGuideFeedback(m_ptGuideFeedback);
            m_bGuideFeedbackShown = FALSE;
        }
    };
    // The rectangle tools' shape, by type: the image and table tools ask first.
    auto createInRect = [&](const CRect& rc) {
        if (nType == 22) {
            CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kCrlImageFilter,
                            GetCanvasWnd());
            if (dlg.DoModal() == IDOK) {
                const CString ext = dlg.GetFileExt();
                // Only wmf and emf files change the type, compared without regard to case; every
                // other extension stays 22.
                int nPicture = 22;
                if (ext.CompareNoCase(u"wmf") == 0)
                    nPicture = 33;
                else if (ext.CompareNoCase(u"emf") == 0)
                    nPicture = 35;
                AddPictureFromFile(nPicture, rc, dlg.GetPathName());
            }
        } else if (nType == 42) {
            int nColumns = 0, nRows = 0;
            BOOL bColumnHeader = FALSE, bRowHeader = FALSE, bGridLine = TRUE;
            if (AskTableLayout(&nColumns, &nRows, &bColumnHeader, &bRowHeader, &bGridLine)) {
                // The dialog speaks of grid lines and the page of their absence, so the flag is
                // turned round. The order differs too: the dialog takes columns first,
                // CreateGridShape takes rows first.
                const BOOL bNoLines = !bGridLine;
                m_pModel->CreateGridShape(42, rc, &nRows, &nColumns, &bColumnHeader, &bRowHeader, &bNoLines);
            }
        } else if (!CreateHostShape(nType, rc)) {
            m_pModel->AddNewShape(nType, rc, CString());
        }
    };
    // The end of a rectangle-like drag: square with Shift, snapped, clamped, from the centre;
    // pEnd, when given, receives that end.
    auto dragRect = [&](void (CFOViewCore::*erase)(const CPoint&), CPoint* pEnd = nullptr) {
        // The erase function passed in has to be the one that drew the outline during the drag.
        // Capture, outline and guide all go before createInRect can open a dialog.
        ReleaseMouseCapture();
        (this->*erase)(m_ptLastFeedback);
        eraseGuide();
        POINT end = ptDevice;
        // Squared in device units, as the drag did; the second squaring below works on the logical
        // point.
        if (bConstrain)
            ConstrainToSquare(&end);
        POINT lp = SnapCreationEnd(toLogical(CPoint(end)), FALSE, nFlags, FALSE);
        // The snap may have moved one side only: the square is made again, as the drag showed it.
        if (bConstrain)
            FOSquareFrom(m_ptTrackStart, &lp);
        // Clamped after the snap, because a snap can carry the end off the page.
        const CPoint ptEnd = clamp(CPoint(lp));
        if (pEnd)
            *pEnd = ptEnd;
        return CrlFromCentre(m_ptTrackStart, ptEnd, m_bDrawFromCenter);
    };
    // For a click without a drag: an empty rectangle at the click point, which leaves the size to
    // whoever creates the shape.
    auto emptyRectAt = [&] {
        const CPoint lp = clamp(toLogical(ptDevice));
        return CRect(lp, lp);
    };
    // Steps 1 to 3 of the two-point tools: the logical end point.
    auto twoPointEnd = [&](int nArmed) {
        CPoint p = toDevice(clamp(toLogical(ptDevice)));
        eraseGuide();
        ReleaseMouseCapture();
        DrawClickToolRubberBand(nArmed, m_ptLastFeedback);
        // The direction is held twice. The first pass aims the end before the snap looks for a
        // target; the one after it brings the end back in line if the snap pulled it aside.
        if (bConstrain) {
            POINT q = p;
            SnapLinePoints45(m_ptCreateAnchor, &q);
            p = q;
        }
        POINT end = SnapCreationEnd(toLogical(p), TRUE, nFlags, FALSE);
        if (bConstrain)
            SnapLinePoints45(m_ptTrackStart, &end);
        return CPoint(end);
    };
    // The three-click phases: the point snapped (grid only with Ctrl), in device units.
    auto clickPoint = [&] { return toDevice(SnapCreationEnd(toLogical(ptDevice), FALSE, nFlags, TRUE)); };

    switch (nMode) {
    case 24:
    case 19:
    case 49:
    case 52: {
        ReleaseMouseCapture();
        const CRect rc = emptyRectAt();
        if (nMode == 24)
            createInRect(rc);
        else if (nMode == 52) {
            // Without a resource or a file name there is nothing to insert; the tool then ends
            // with no shape made.
            if (m_nInsertResourceId != 0 || !m_strInsertFileName.IsEmpty())
                m_pModel->CreateShapeFromRect(nType, rc, nullptr, m_strInsertFileName, m_nInsertResourceId);
            eraseGuide();
        } else
            m_pModel->AddNewShape(nType, rc, CString());
        EndCreationTool();
        return;
    }
    case 25: createInRect(dragRect(&CFOViewCore::DrawRectRubberBand)); break;
    case 20: {
        CPoint b;
        CRect rc = dragRect(&CFOViewCore::DrawEllipseRubberBand, &b);
        if (nType == 274) {
            // Always from its centre: the square of the radius to the drag's end about the start.
            const CPoint a = m_ptTrackStart;
            // A start at (100, 100) and an end at (130, 140) give r = 50 and the rectangle 50..150
            // both ways. Here b is the snapped and clamped end, and the rectangle from dragRect is
            // not used.
            const int r = static_cast<int>(std::lround(std::hypot(double(b.x - a.x), double(b.y - a.y))));
            rc = CRect(a.x - r, a.y - r, a.x + r, a.y + r);
        }
        m_pModel->AddNewShape(nType, rc, CString());
        break;
    }
    case 50: m_pModel->AddNewShape(nType, dragRect(&CFOViewCore::DrawRoundRectRubberBand), CString()); break;
    case 53: {
        const CRect rc = dragRect(&CFOViewCore::DrawRectRubberBand);
        if (m_nInsertResourceId != 0 || !m_strInsertFileName.IsEmpty())
            m_pModel->CreateShapeFromRect(nType, rc, nullptr, m_strInsertFileName, m_nInsertResourceId);
        break;
    }
    case 55:
    case 58:
    case 61:
    case 64:
    case 67:
    case 74:
    case 81:
    case 88:
        // A click without a drag: the tool stays armed and nothing is made.
        ReleaseMouseCapture();
        // Back to the armed value of the same row, such as 55 to 54, so the next press starts
        // afresh.
        m_nTrackMode = nMode - 1;
        return;
    case 56: {
        const CPoint end = twoPointEnd(54);
        const std::vector<POINT> pts = {m_ptTrackStart, end};
        if (!JoinOpenPathSegment(m_ptTrackStart, end, 0, pts)) {
            POINT line[2] = {m_ptTrackStart, end};
            m_pModel->CreateLineShape(24, line, 2, nType == 25 ? 1 : 0);
        }
        break;
    }
    case 59: {
        const CPoint end = twoPointEnd(57);
        // 40 points in the canvas's own mapping mode.
        int nOffset = 40;
        // In MM_ANISOTROPIC the 40 is used as it stands; in the other mapping modes it is
        // converted.
        if (m_nMapMode != MM_ANISOTROPIC)
            nOffset = static_cast<int>(std::lround(FOPointsInMappingMode(m_nMapMode, 40.0)));
        if (GetYDirection() == -1 && nType != 203)
            nOffset = -nOffset;
        m_pModel->CreateDimLineShape(nType, m_ptTrackStart, end, nOffset, TRUE);
        break;
    }
    case 62: {
        const CPoint end = twoPointEnd(60);
        // Fifty by 25 device pixels turned into logical units, so a new label has the same size on
        // screen at every zoom.
        CSize label(50, 25);
        DPtoLP(&label);
        m_pModel->CreateCalloutByType(nType, end, m_ptTrackStart, label.cx, label.cy, 1);
        break;
    }
    case 65: {
        const CPoint s = m_ptTrackStart, e = twoPointEnd(63);
        // The apex stands a quarter of the chord away from it: a chord of 100 gives a bulge of 25.
        int nBulge = static_cast<int>(std::lround(0.25 * std::hypot(double(e.x - s.x), double(e.y - s.y))));
        if (GetYDirection() == -1)
            nBulge = -nBulge;
        // The arc joins as the curve through its apex.
        const double len = std::hypot(double(e.x - s.x), double(e.y - s.y));
        std::vector<POINT> pts;
        // A chord of length zero has no normal to divide out. The list then stays empty and the
        // join is skipped.
        if (len > 0.0) {
            // The normal carries q to twice the bulge, because a quadratic curve reaches halfway
            // to its control point. From (0, 0) to (100, 0) with a bulge of 25, q is (50, -50).
            const double nx = (e.y - s.y) / len, ny = -(e.x - s.x) / len;
            const double qx = (s.x + e.x) / 2.0 + nx * 2.0 * nBulge, qy = (s.y + e.y) / 2.0 + ny * 2.0 * nBulge;
            // The quadratic is written as a cubic, with inner points two thirds of the way from
            // each end to q. In that example they are (33, -33) and (67, -33), and the apex lies
            // 25 from the chord.
            pts = {s,
                   {static_cast<LONG>(std::lround(s.x + 2.0 / 3.0 * (qx - s.x))),
                    static_cast<LONG>(std::lround(s.y + 2.0 / 3.0 * (qy - s.y)))},
                   {static_cast<LONG>(std::lround(e.x + 2.0 / 3.0 * (qx - e.x))),
                    static_cast<LONG>(std::lround(e.y + 2.0 / 3.0 * (qy - e.y)))},
                   e};
        }
        if (pts.empty() || !JoinOpenPathSegment(s, e, 1, pts))
            m_pModel->CreateArcShape(nType, e, s, nBulge, FALSE);
        break;
    }
    case 68:
    case 75:
    case 82:
    case 70:
    case 77:
    case 84: {
        const bool bFirst = nMode == 68 || nMode == 75 || nMode == 82;
        // Later phases erase with the armed value of the tool's first row: 68, 70 and 72 give 66,
        // while 75, 77 and 79 give 73.
        const int nArmed = nMode >= 80 ? 80 : (nMode >= 73 ? 73 : 66);
        CPoint p = clickPoint();
        DrawClickToolRubberBand(nArmed, m_ptLastFeedback);
        if (!bFirst)
            eraseGuide();
        // The first drag spans the box and is held square; the later one sets a direction and is
        // measured from the last collected point.
        if (bConstrain) {
            POINT q = p;
            if (bFirst)
                ConstrainToSquare(&q);
            else if (m_arClickPoints.GetSize() > 0)
                SnapLinePoints45(toDevice(m_arClickPoints[m_arClickPoints.GetSize() - 1]), &q);
            p = q;
        }
        m_arClickPoints.Add(toLogical(p));
        // From 68 to 69 or from 70 to 71, the pressed value of the next row. The mouse capture is
        // not released here, since the tool still expects another click.
        m_nTrackMode = nMode + 1;
        if (bFirst)
            eraseGuide();
        return;
    }
    case 72:
    case 79:
    case 86: {
        const int nArmed = nMode >= 80 ? 80 : (nMode >= 73 ? 73 : 66);
        CPoint p = toDevice(clamp(toLogical(ptDevice)));
        ReleaseMouseCapture();
        DrawClickToolRubberBand(nArmed, m_ptLastFeedback);
        eraseGuide();
        if (bConstrain) {
            POINT q = p;
            SnapLinePoints45(m_ptCreateAnchor, &q);
            p = q;
        }
        POINT b = SnapCreationEnd(toLogical(p), FALSE, nFlags, FALSE);
        if (bConstrain)
            SnapLinePoints45(toLogical(m_ptCreateAnchor), &b);
        // The first two points span the box, the third is one end of the arc and b is the other.
        // With fewer points no shape is made, but the list is still cleared and the tool ends.
        if (m_arClickPoints.GetSize() >= 3) {
            const CRect rc = CrlFromCentre(m_arClickPoints[0], m_arClickPoints[1], m_bDrawFromCenter);
            CPoint a = m_arClickPoints[2], c(b);
            // A reversed Y axis also reverses the sense of rotation, so the two ends change
            // places.
            if (GetYDirection() == -1)
                std::swap(a, c);
            if (nMode == 72)
                m_pModel->CreateArcShape2(rc, a, c, FALSE);
            else if (nMode == 79)
                m_pModel->CreatePieShape(rc, a, c);
            else
                m_pModel->CreateChordShape(rc, a, c);
        }
        m_arClickPoints.RemoveAll();
        break;
    }
    case 89: {
        const CPoint s = m_ptTrackStart, e = twoPointEnd(87);
        // Both inner points sit at half the width, so the curve leaves and arrives horizontally.
        // From (0, 0) to (100, 60) they are (50, 0) and (50, 60).
        const LONG mx = (s.x + e.x) / 2;
        const std::vector<POINT> pts = {s, {mx, s.y}, {mx, e.y}, e};
        if (!JoinOpenPathSegment(s, e, 3, pts)) {
            FOPPointList list;
            for (const POINT& p : pts)
                list.Add(CPoint(p));
            m_pModel->CreateBezierShapeByType(nType == 36 ? 28 : nType, list, 1);
        }
        break;
    }
    case 91:
    case 93: {
        if (!HasCapture())
            return;
        CPoint l = SnapCreationEnd(toLogical(ptDevice), FALSE, nFlags, TRUE);
        CPoint p = toDevice(l);
        const int nDrawMode = nMode == 91 ? 96 : 99;
        DrawClickToolRubberBand(nDrawMode, m_ptFeedback2);
        if (bConstrain && m_arClickPoints.GetSize() > 0) {
            POINT q = p;
            SnapLinePoints45(toDevice(m_arClickPoints[m_arClickPoints.GetSize() - 1]), &q);
            p = q;
        }
        l = toLogical(p);
        bool bNear = false;
        for (INT_PTR i = 0; i < m_arClickPoints.GetSize() && !bNear; ++i) {
            const CPoint& c = m_arClickPoints[i];
            // The same window as in the move, so letting go where the line already has a point
            // does not add it twice.
            bNear = l.x >= c.x - 4 && l.x < c.x + 4 && l.y >= c.y - 4 && l.y < c.y + 4;
        }
        if (!bNear) {
            m_arClickPoints.Add(l);
            DrawClickToolRubberBand(nDrawMode, p);
        }
        ReleaseMouseCapture();
        // One point makes no line: the list is emptied and the tool returns to armed, 91 to 90 or
        // 93 to 92.
        if (m_arClickPoints.GetSize() < 2) {
            m_arClickPoints.RemoveAll();
            m_nTrackMode = nMode - 1;
            return;
        }
        FOPPointList list;
        // Copied before the clearing below, because the shape is built from the copy.
        list.Copy(m_arClickPoints);
        m_arClickPoints.RemoveAll();
        if (nMode == 91) {
            std::vector<POINT> pts;
            for (INT_PTR i = 0; i < list.GetSize(); ++i)
                pts.push_back(list[i]);
            if (!JoinOpenPathSegment(list[0], list[list.GetSize() - 1], 2, pts))
                m_pModel->CreateFreeLineShape(nType, list, FALSE);
        } else {
            m_pModel->CreatePolygonShapeByType(nType, list);
        }
        break;
    }
    // Other modes leave here with the tool, the capture and the feedback untouched.
    default: return;
    }
    EndCreationTool();
}
