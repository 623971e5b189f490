// Link tools: arming with a prototype, the route while drawing (plain or orthogonal with its
// detours), the link made at the end, a dragged link end over the ports, and Reroute
// Automatically as one step.
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "action/fogeomaction.h"
#include "action/folinkstateaction.h"
#include "cmdtarget.h"
#include "dc.h"
#include "feedback/fofeedback.h"
#include "geom/focurves2.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "links/fobezierlinkshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// kLnkArrow has the value of the Windows IDC_ARROW and goes to SetStandardCursor; the other three
// go to SetCanvasCursor or SetCurrentCursor, so the two kinds are not interchangeable.
constexpr int kLnkRefusedCursor = 28251, kLnkPortCursor = 29191, kLnkToolCursor = 28510, kLnkArrow = 32512;

// One row ties a command to the shape type it draws, a variant of that type and whether drawing is
// constrained. Type and variant together must stay unique, because the update handler checks a
// button by that pair: 91 with variant 1 and 91 with variant 2 are two buttons.
struct LnkTool {
    UINT nID;
    int nType;
    int nVariant;
    BOOL bConstrain;
};

constexpr LnkTool kLnkTools[] = {
    {41156, 93, 0, TRUE},  {41158, 94, 0, FALSE}, {41161, 91, 1, FALSE}, {41162, 91, 2, FALSE},
    {41163, 93, 1, TRUE},  {41164, 93, 2, TRUE},  {41165, 92, 1, TRUE},  {41166, 92, 2, TRUE},
    {41167, 94, 1, FALSE}, {41168, 94, 2, FALSE},
    // Plain, upright, corner, break, curve, round-corner and arc links.
    {41155, 91, 0, FALSE}, {41157, 92, 0, TRUE},  {41248, 208, 0, TRUE}, {41249, 209, 0, FALSE},
    {41296, 243, 0, FALSE}, {41297, 237, 0, TRUE}, {41299, 250, 0, FALSE},
};
constexpr UINT kLnkCircle = 41159, kLnkUprightRect = 41160, kLnkReroute = 41291;

// Null means the command is not in the table, and both command handlers then return FALSE.
const LnkTool* LnkFind(UINT nID)
{
    for (const LnkTool& t : kLnkTools)
        if (t.nID == nID)
            return &t;
    return nullptr;
}

// The port the link being drawn starts at.
CFODrawShape* LnkStartPort(const CFOViewCore& core)
{
    // The exact port wins over the start shape, which counts only if it is itself a port. Null
    // stands for a free start.
    if (FOAsPort(core.m_pLinkStartPort))
        return core.m_pLinkStartPort;
    return FOAsPort(core.m_pLinkStartShape) ? core.m_pLinkStartShape : nullptr;
}

int LnkSign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A position on the 5 by 5 routing grid, by column and row. The default of -1 marks a cell that is
// not in use.
struct LnkCell {
    int x = -1, y = -1;
    bool operator==(const LnkCell& o) const { return x == o.x && y == o.y; }
    bool operator!=(const LnkCell& o) const { return !(*this == o); }
};

// Keeps a column or row within 0 to 4, the valid indices of the grid's coordinate arrays.
int LnkClamp4(int v) { return v < 0 ? 0 : (v > 4 ? 4 : v); }

// Whether a-b crosses c-d: each segment's ends lie on different sides of the other's line.
bool LnkCross(const POINT& a, const POINT& b, const POINT& c, const POINT& d)
{
    return FOGetTurnDirection(a.x, a.y, b.x, b.y, c.x, c.y) != FOGetTurnDirection(a.x, a.y, b.x, b.y, d.x, d.y) &&
           FOGetTurnDirection(c.x, c.y, d.x, d.y, a.x, a.y) != FOGetTurnDirection(c.x, c.y, d.x, d.y, b.x, b.y);
}

// The four points of a corner or Bezier figure chosen from the route; false for other sizes.
bool LnkFourPoints(const std::vector<POINT>& r, std::array<POINT, 4>& q)
{
    const size_t n = r.size();
    auto controls = [&](const POINT& a, const POINT& b) {
        POINT c1{}, c2{};
        FOMakeBezierControlPoints(a, b, c1, c2);
        q = {a, c1, c2, b};
    };
    // Two or three points keep only the ends and get computed controls; longer routes use their
    // own bends. Five points use the middle one for both controls, and six give points 0, 2, 3 and
    // 5. Above seven or below two, q is left alone and the caller draws no figure.
    switch (n) {
    case 2: controls(r[0], r[1]); return true;
    case 3: controls(r[0], r[2]); return true;
    case 4: q = {r[0], r[1], r[2], r[3]}; return true;
    case 5: q = {r[0], r[2], r[2], r[4]}; return true;
    case 6: q = {r[0], r[2], r[3], r[5]}; return true;
    case 7: q = {r[0], r[2], r[4], r[6]}; return true;
    default: return false;
    }
}

// A point between two, pushed 20 units sideways.
POINT LnkBulge(const POINT& a, const POINT& b, double ratio)
{
    const POINT m = ratio == 0.5 ? FOMidPoint(a, b) : FOPointOnLineByRatio(a, b, ratio);
    POINT out{};
    // The points are still logical here, so the bulge grows and shrinks with the zoom.
    const int nLen = 20;
    FOOffsetPerpendicular(out, a, b, m, &nLen);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Tools

BOOL CFOViewCore::OnLinkToolCommand(UINT nID)
{
    // The result says whether the command belongs here, not whether a tool was armed: TRUE also
    // comes back when the prototype could not be made or is no link.
    if (nID == kLnkReroute) {
        OnRerouteAutomatically();
        return TRUE;
    }
    if (nID == kLnkCircle || nID == kLnkUprightRect) {
        m_nDrawShapeType = nID == kLnkCircle ? 23 : 30;
        m_nTrackMode = nID == kLnkCircle ? 18 : 23;
        m_bForceConstrain = TRUE;
        SetCanvasCursor(nID == kLnkCircle ? 28322 : 28293);
        return TRUE;
    }
    const LnkTool* pTool = LnkFind(nID);
    if (!pTool)
        return FALSE;
    CFODrawShape* pProto = FONewShapeOfType(pTool->nType);
    if (!pProto)
        return TRUE;
    // The view holds this reference to the prototype until EndLinkDrawing, CancelPointDrawing or
    // the next armed link tool releases it.
    pProto->AddRef();
    FOLinkOps* pLink = FOAsLink(pProto);
    if (!pLink) {
        pProto->Release();
        return TRUE;
    }
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(0, 0));
    pLink->SetPointArrayAndPorts(points, nullptr, nullptr);
    // The former prototype is released only now, so a failure above leaves the tool that was armed
    // untouched.
    if (m_pToolShape)
        m_pToolShape->Release();
    m_pToolShape = pProto;
    m_nTrackMode = 109;
    m_pLinkStartShape = m_pLinkStartPort = m_pLinkEndPort = nullptr;
    m_pTrackPort = pLink->GetEndPort();
    m_arClickPoints.RemoveAll();
    // A flag left TRUE would make the first drawing of the new band count as an erasing one.
    m_bLinkBandShown = FALSE;
    m_nDrawShapeType = pTool->nType;
    m_bForceConstrain = pTool->bConstrain;
    m_nLinkToolVariant = pTool->nVariant;
    const int nCursor = kLnkToolCursor;
    SetCurrentCursor(&nCursor);
    return TRUE;
}

BOOL CFOViewCore::OnUpdateLinkToolCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    const UINT nID = pCmdUI->m_nID;
    const BOOL bDesign = m_pModel && m_pModel->IsDesignMode();
    if (nID == kLnkReroute) {
        OnUpdateRerouteAutomatically(pCmdUI);
        return TRUE;
    }
    if (nID == kLnkCircle || nID == kLnkUprightRect) {
        pCmdUI->Enable(bDesign);
        // Both the type and the forced constraint must match; type 23 or 30 without the constraint
        // leaves the button unchecked.
        pCmdUI->SetCheck(m_nDrawShapeType == (nID == kLnkCircle ? 23 : 30) && m_bForceConstrain);
        return TRUE;
    }
    const LnkTool* pTool = LnkFind(nID);
    if (!pTool)
        return FALSE;
    pCmdUI->Enable(bDesign);
    pCmdUI->SetCheck(m_nDrawShapeType == pTool->nType && m_nLinkToolVariant == pTool->nVariant);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Routes

int CFOViewCore::PrepareLinkRoute(CArray<CPoint, CPoint>& route)
{
    if (route.GetSize() < 2)
        return 0;
    CFODrawShape* pPort = LnkStartPort(*this);
    if (FOPortOps* pOps = FOAsPort(pPort)) {
        pPort->ApplyMatrixToPoints();
        route[0] = pOps->GetPortPoint();
        CFODrawShape* pOwner = pOps->GetOwner();
        // A centre port would start the line in the middle of its shape, so the start is moved to
        // where the line towards the next point meets the owner's area. Other ports keep their own
        // point.
        if (pOwner && pOps->IsCenterPort()) {
            POINT out{};
            const int nMargin = 10;
            pOwner->GetArea()->FirstIntersection(out, route[0], route[1], &nMargin);
            route[0] = out;
        }
    }
    return 1;
}

// Rebuilds the route from its first and last point alone; points clicked in between are dropped.
// It chooses a leaving direction at each end, walks a 5 by 5 grid from one to the other, keeps the
// cells where the walk turns, and adds a fixed detour for the cases listed in kDetours. With fewer
// than two points it returns 0 and leaves the route as it came.
int CFOViewCore::PrepareOrthogonalLinkRoute(CArray<CPoint, CPoint>& route)
{
    const INT_PTR n = route.GetSize();
    if (n < 2)
        return 0;
    CPoint s = route[0];
    const CPoint e = route[n - 1];
    CFODrawShape* pPort = LnkStartPort(*this);
    FOPortOps* pOps = FOAsPort(pPort);
    CFODrawShape* pOwner = pOps ? pOps->GetOwner() : nullptr;
    if (pOps)
        s = pOps->GetPortPoint();
    route[0] = s;
    // Start and end directions.
    const int dx = e.x - s.x, dy = e.y - s.y;
    // The longer axis decides: from (0, 0) to (100, 40) sd is (1, 0) and ed is (-1, 0). Equal
    // distances go vertical. ed is fixed from this first choice, so when a port changes sd below,
    // the two may become equal or stand at right angles.
    CPoint sd = std::abs(dx) > std::abs(dy) ? CPoint(dx > 0 ? 1 : -1, 0) : CPoint(0, dy > 0 ? 1 : -1);
    const CPoint ed(-sd.x, -sd.y);
    if (pOps && pOwner) {
        CRect rc = pOwner->GetBoundRect();
        rc.NormalizeRect();
        if (pOps->IsCenterPort()) {
            // A centre port keeps sd. The target lies one unit outside the bounding rectangle, so
            // the line from the port to it crosses the shape's outline, and the start is put
            // there.
            const POINT target{sd.x < 0 ? rc.left - 1 : (sd.x > 0 ? rc.right + 1 : s.x),
                               sd.y < 0 ? rc.top - 1 : (sd.y > 0 ? rc.bottom + 1 : s.y)};
            POINT out{};
            const int nMargin = 4;
            pOwner->GetArea()->FirstIntersection(out, s, target, &nMargin);
            route[0] = out;
        } else {
            const CPoint c((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
            const int ex = s.x - c.x, ey = s.y - c.y;
            // The zero tests come first because the ratios below divide by ex and ey; a port at
            // the exact centre gets (0, 1). Otherwise the nearer side by proportion wins: in a
            // shape 100 by 60, a port 50 right of and 10 below the centre compares 2 with 6 and
            // leaves to the right.
            if (ex == 0)
                sd = CPoint(0, ey >= 0 ? 1 : -1);
            else if (ey == 0)
                sd = CPoint(LnkSign(ex), 0);
            else if (rc.Width() / std::abs(ex) < rc.Height() / std::abs(ey))
                sd = CPoint(LnkSign(ex), 0);
            else
                sd = CPoint(0, LnkSign(ey));
        }
    }
    // Read only now, since a centre port has just moved the start; the grid, the walk and the
    // first output point all use this value.
    const CPoint r0 = route[0];
    // The grid of five positions on each axis around the rectangle of start and end.
    CRect box(r0, e);
    box.NormalizeRect();
    const int m = m_nRouteMargin;
    // Columns and rows 1 and 3 are the rectangle's edges, 2 its middle, 0 and 4 the margin
    // outside. From (0, 0) to (100, 40) with a margin of 20, gx is -20, 0, 50, 100, 120 and gy is
    // -20, 0, 20, 40, 60.
    const int gx[5] = {box.left - m, box.left, (box.left + box.right) / 2, box.right, box.right + m};
    const int gy[5] = {box.top - m, box.top, (box.top + box.bottom) / 2, box.bottom, box.bottom + m};
    auto gridPoint = [&](const LnkCell& c) { return CPoint(gx[LnkClamp4(c.x)], gy[LnkClamp4(c.y)]); };
    // With equal coordinates the edges coincide, so the direction decides instead: 1, 2 or 3 for a
    // direction of -1, 0 or 1.
    auto side = [](int a, int b, int nDir, int nLess, int nMore) { return a < b ? nLess : (a > b ? nMore : 2 + nDir); };

    std::array<LnkCell, 6> cell;
    // Cells 0 and 5 are the two ends, 1 and 4 the first step out of each. For the same two points
    // with a free start, cells 0, 5, 1 and 4 are {1, 1}, {3, 3}, {2, 1} and {2, 3}; cells 1 and 4
    // share column 2, so no walk is needed.
    cell[0] = {side(r0.x, e.x, sd.x, 1, 3), side(r0.y, e.y, sd.y, 1, 3)};
    cell[5] = {side(r0.x, e.x, ed.x, 3, 1), side(r0.y, e.y, ed.y, 3, 1)};
    cell[1] = {cell[0].x + sd.x, cell[0].y + sd.y};
    cell[4] = {cell[5].x + ed.x, cell[5].y + ed.y};
    // Saved because the walk below changes cell 1, while the detour table is matched against the
    // step as first taken.
    const LnkCell firstStep = cell[1];
    int k = 1;
    CPoint d = sd;
    bool bMoved = true;
    if (cell[1].x != cell[4].x && cell[1].y != cell[4].y) {
        // Each pass moves one cell along d and stops once it shares a row or column with cell 4.
        // It goes straight on while the last step moved and either the two rays cross or the
        // directions are equal; otherwise it turns first. A step held back by the clamp leaves
        // bMoved false and so forces a turn, which keeps the loop from standing still.
        while (k <= 4) {
            const POINT a{cell[k].x, cell[k].y}, b{cell[k].x + 10 * d.x, cell[k].y + 10 * d.y};
            // Ten steps reach past the whole five-cell grid, so the two segments act as rays.
            const POINT c{cell[4].x, cell[4].y}, f{cell[4].x + 10 * ed.x, cell[4].y + 10 * ed.y};
            const bool bCross = LnkCross(a, b, c, f);
            const bool bOpposite = d.x == -ed.x && d.y == -ed.y;
            const bool bSame = d == ed;
            if (!(bMoved && (bCross || bSame))) {
                if (!bOpposite && !bSame)
                    d = ed;
                else if (d.y == 0)
                    d = CPoint(0, cell[k].y < cell[4].y ? 1 : -1);
                else
                    d = CPoint(cell[k].x < cell[4].x ? 1 : -1, 0);
                // The corner stays in cell k, and the walk goes on from a copy of it.
                cell[k + 1] = cell[k];
                ++k;
            }
            const LnkCell before = cell[k];
            cell[k] = {LnkClamp4(cell[k].x + d.x), LnkClamp4(cell[k].y + d.y)};
            bMoved = cell[k] != before;
            if (cell[k].y == cell[4].y || cell[k].x == cell[4].x)
                break;
        }
    }
    int nCells = 3 + k;
    if (nCells > 6)
        nCells = 6;
    // The end cells must follow directly on the walked ones. For k 1 or 2 they are moved down; for
    // k 3 they already stand at 4 and 5. Copies are taken first because the move can overwrite
    // cell 4.
    if (k < 3) {
        const LnkCell c4 = cell[4], c5 = cell[5];
        cell[k + 1] = c4;
        cell[k + 2] = c5;
        for (int i = k + 3; i < 6; ++i)
            cell[i] = LnkCell{};
    }
    std::vector<CPoint> out;
    out.push_back(r0);
    for (int i = 0; i + 2 < nCells; ++i) {
        // A cell is a bend when its two neighbours differ in both column and row. The example
        // gives (50, 0) and (50, 40), so the finished route is (0, 0), (50, 0), (50, 40), (100,
        // 40).
        if (cell[i].x != cell[i + 2].x && cell[i].y != cell[i + 2].y) {
            const CPoint p = gridPoint(cell[i + 1]);
            // Different cells can have the same coordinates when start and end share an x or a y,
            // so repeats are dropped.
            bool bKnown = false;
            for (const CPoint& q : out)
                bKnown = bKnown || q == p;
            if (!bKnown)
                out.push_back(p);
        }
    }
    // The detours around the rectangle when start and end face along one line.
    struct Detour {
        // A row applies when both directions and the first step match. nWiden then moves edges of
        // the start-end rectangle, and corners gives the order in which its four corners are
        // visited.
        CPoint sd, ed;
        LnkCell c1;
        int nWiden[3];  // 0 L-m, 1 R+m, 2 T-m, 3 B+m, 4 R-4, 5 L+4, 6 B-4, 7 T+4
        char corners[4];  // 'a' TL, 'b' TR, 'c' BL, 'd' BR
    };
    static const Detour kDetours[] = {
        {{-1, 0}, {1, 0}, {0, 2}, {0, 1, 2}, {'c', 'a', 'b', 'd'}},
        {{1, 0}, {-1, 0}, {4, 2}, {0, 1, 3}, {'b', 'd', 'c', 'a'}},
        {{0, -1}, {0, 1}, {2, 0}, {2, 3, 0}, {'b', 'a', 'c', 'd'}},
        {{0, 1}, {0, -1}, {2, 4}, {2, 3, 1}, {'c', 'd', 'b', 'a'}},
        {{-1, 0}, {-1, 0}, {0, 2}, {0, 4, 2}, {'c', 'a', 'b', 'd'}},
        {{-1, 0}, {-1, 0}, {2, 2}, {0, 4, 3}, {'b', 'd', 'c', 'a'}},
        {{1, 0}, {1, 0}, {4, 2}, {5, 1, 3}, {'b', 'd', 'c', 'a'}},
        {{1, 0}, {1, 0}, {2, 2}, {5, 1, 2}, {'c', 'a', 'b', 'd'}},
        {{0, -1}, {0, -1}, {2, 0}, {2, 6, 0}, {'b', 'a', 'c', 'd'}},
        {{0, -1}, {0, -1}, {2, 2}, {2, 6, 1}, {'c', 'd', 'b', 'a'}},
        {{0, 1}, {0, 1}, {2, 4}, {7, 3, 1}, {'c', 'd', 'b', 'a'}},
        {{0, 1}, {0, 1}, {2, 2}, {7, 3, 0}, {'b', 'a', 'c', 'd'}},
    };
    for (const Detour& t : kDetours) {
        if (t.sd != sd || t.ed != ed || t.c1 != firstStep)
            continue;
        // Only the edges named in the row move. Start (0, 0), end (100, 0), margin 20 and both
        // directions (-1, 0) match the fifth row: left and top become -20, right 96, bottom stays
        // 0, and the route runs through (-20, 0), (-20, -20), (96, -20) and (96, 0) to the end.
        CRect w = box;
        for (int nWiden : t.nWiden) {
            switch (nWiden) {
            case 0: w.left = box.left - m; break;
            case 1: w.right = box.right + m; break;
            case 2: w.top = box.top - m; break;
            case 3: w.bottom = box.bottom + m; break;
            case 4: w.right = box.right - 4; break;
            case 5: w.left = box.left + 4; break;
            case 6: w.bottom = box.bottom - 4; break;
            default: w.top = box.top + 4; break;
            }
        }
        for (char c : t.corners)
            out.push_back(c == 'a' ? CPoint(w.left, w.top)
                                   : c == 'b' ? CPoint(w.right, w.top)
                                              : c == 'c' ? CPoint(w.left, w.bottom) : CPoint(w.right, w.bottom));
        break;
    }
    out.push_back(e);
    route.RemoveAll();
    for (const CPoint& p : out)
        route.Add(p);
    return 1;
}

void CFOViewCore::OnRerouteAutomatically()
{
    if (!m_pModel || m_listSelected.IsEmpty())
        return;
    const int nName = IDS_FOCMD_AUTO_ROUTE, nKind = 4022, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOn, &nOff, &nOff);
    // Each link adds its state action and then its geometry action; the macro is told to keep that
    // order.
    if (CFODirectActionMacro* pMacro = GetOpenMacro())
        pMacro->SetKeepOrder(TRUE);
    CRect u;
    bool bAny = false;
    auto unite = [&](const CRect& r) {
        if (!bAny)
            u = r;
        else
            u.UnionRect(u, r);
        bAny = true;
    };
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink)
            continue;
        // The bounds before and after the new route are joined, so the place of the old line is
        // repainted as well as that of the new one.
        unite(pShape->GetBoundRect());
        auto* pState = new CFOPLinkAutoLayoutStateAction(m_pModel, pShape);
        pState->SetNewState(1);
        AddAction(pState);
        // Built before RecalcRoute, so that the old route is what undo returns to.
        auto* pGeo = new CFOGeoAction(m_pModel, pShape);
        pLink->RecalcRoute();
        pShape->UpdateBounds();
        pGeo->SetNewGeometry(pShape->CaptureGeometryState());
        AddAction(pGeo);
        unite(pShape->GetBoundRect());
    }
    if (bAny)
        InvalidateShapeRect(u);
    EndMacroAction();
}

void CFOViewCore::OnUpdateRerouteAutomatically(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && m_listSelected.GetLinkCount() > 0);
}

// ---------------------------------------------------------------------------------------
// Feedback while drawing

void CFOViewCore::DrawLinkFeedback(const CPoint& ptDevice, int nType)
{
    // Noted before the early returns, so it holds the latest mouse position even when nothing is
    // drawn.
    m_ptLastFeedback = ptDevice;
    if (!m_pModel || m_arClickPoints.GetSize() == 0)
        return;
    POINT mouse = ptDevice;
    DPtoLPPoint(&mouse);
    ClampPointsToPageIfLimited(0, &mouse, 1);
    POINT last = m_arClickPoints[m_arClickPoints.GetSize() - 1];
    ClampPointsToPageIfLimited(0, &last, 1);
    // The clamped click is written back, so the link made later uses the same limited point as the
    // band.
    m_arClickPoints[m_arClickPoints.GetSize() - 1] = last;
    // A mouse on the first click has no line to show, and the band flag stays as it is.
    if (CPoint(mouse) == m_arClickPoints[0])
        return;
    CArray<CPoint, CPoint> route;
    route.Copy(m_arClickPoints);
    route.Add(CPoint(mouse));
    static const int kOrthogonal[] = {92, 93, 94, 208, 236, 237, 263};
    bool bOrtho = false;
    for (int t : kOrthogonal)
        bOrtho = bOrtho || t == nType;
    if (bOrtho)
        PrepareOrthogonalLinkRoute(route);
    else
        PrepareLinkRoute(route);
    std::vector<POINT> r;
    for (INT_PTR i = 0; i < route.GetSize(); ++i)
        r.push_back(route[i]);
    // Drawn in XOR: every drawing shows or takes off the band.
    m_bLinkBandShown = !m_bLinkBandShown;
    // Only a showing call stores these values. They let EraseLinkBand repeat the very same figure,
    // which is what takes an XOR drawing off.
    if (m_bLinkBandShown) {
        m_ptLinkBand = ptDevice;
        m_nLinkBandType = nType;
        m_nLinkBandClicks = static_cast<int>(m_arClickPoints.GetSize());
    }
    FOOverlayDC dc(this, FALSE);
    CDC* pDC = dc.Get();
    PrepareRubberBandDC(pDC);
    auto toDevice = [&](std::vector<POINT> pts) {
        if (!pts.empty())
            LPtoDPPoints(pts.data(), static_cast<int>(pts.size()));
        return pts;
    };
    auto polyline = [&](const std::vector<POINT>& pts) {
        const std::vector<POINT> d = toDevice(pts);
        if (d.size() >= 2)
            pDC->Polyline(d.data(), static_cast<int>(d.size()));
    };
    auto withMiddle = [&](std::vector<POINT> pts) {
        // Curves and arcs need a third point, so a route of two gets a bulge at its middle; longer
        // routes pass unchanged.
        if (pts.size() == 2)
            pts.insert(pts.begin() + 1, LnkBulge(pts[0], pts[1], 0.5));
        return pts;
    };
    auto spline = [&](const std::vector<POINT>& pts) {
        std::vector<POINT> smooth;
        FOMakeSplinePoints(pts.data(), static_cast<int>(pts.size()), smooth);
        polyline(smooth);
    };
    const POINT p0 = ptDevice;
    switch (nType) {
    case 93:
    case 94: {
        std::array<POINT, 4> q{};
        if (!LnkFourPoints(r, q))
            break;
        if (nType == 93) {
            // Sets b 30 units from a along axis direction 0 to 3 (+x, +y, -x, -y), so the figure
            // leaves both ends in short straight stubs joined by one line. Any other direction
            // value leaves b alone.
            auto stub = [](POINT a, POINT& b) {
                switch (FOGetAxisDirection(a, b)) {
                case 0: b = {a.x + 30, a.y}; break;
                case 1: b = {a.x, a.y + 30}; break;
                case 2: b = {a.x - 30, a.y}; break;
                case 3: b = {a.x, a.y - 30}; break;
                default: break;
                }
            };
            stub(q[0], q[1]);
            stub(q[3], q[2]);
            polyline({q.begin(), q.end()});
        } else {
            const std::vector<POINT> d = toDevice({q.begin(), q.end()});
            pDC->PolyBezier(d.data(), 4);
        }
        break;
    }
    case 236:
    case 237:
    case 263: {
        const std::vector<POINT> d = toDevice(r);
        if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
            pProxy->DrawRoundedPolyline(pDC, d.data(), static_cast<int>(d.size()), 0.0);
        break;
    }
    case 243:
    case 261: spline(withMiddle(r)); break;
    case 254: {
        std::vector<POINT> pts = r;
        if (pts.size() == 2)
            pts = {r[0], LnkBulge(r[0], r[1], 0.33), LnkBulge(r[0], r[1], 0.66), r[1]};
        spline(pts);
        break;
    }
    case 250: {
        const std::vector<POINT> d = toDevice(withMiddle(r));
        // The arc runs through the middle element: index 1 of three points, index 2 of five.
        if (d.size() >= 3)
            if (CFOPVisualProxy* pProxy = FOGetVisualProxy()) {
                const BOOL bDirect = TRUE;
                pProxy->DrawArc3Points(pDC, d.front(), d[d.size() / 2], d.back(), bDirect);
            }
        break;
    }
    case 259:
    case 260: {
        const std::vector<POINT> pts = withMiddle(r);
        // pts[1] exists because the route holds at least one click and the mouse, and a pair gets
        // its bulge. Type 259 places its cross leg at that point's x, type 260 at its y.
        const POINT f = pts.front(), l = pts.back(), mid = pts[1];
        if (nType == 259)
            polyline({f, {mid.x, f.y}, {mid.x, l.y}, l});
        else
            polyline({f, {f.x, mid.y}, {l.x, mid.y}, l});
        break;
    }
    case 233:
    case 234:
    case 235: {
        // These three figures are built in device units, from the converted start and the
        // unclamped mouse position, so their fixed widths do not change with the zoom. sgn turns
        // them towards the side of the mouse.
        POINT P = r.front();
        LPtoDPPoint(&P);
        const POINT M = p0;
        const int sgn = P.x >= M.x ? 1 : -1;
        if (nType == 233) {
            const POINT pts[10] = {{P.x, P.y - 1},          {P.x - 60 * sgn, P.y - 1}, {M.x + 60 * sgn, M.y - 4},
                                   M,                       {M.x + 60 * sgn, M.y + 4}, {P.x - 60 * sgn, P.y + 17},
                                   {P.x, P.y + 17},         {P.x + 4 * sgn, P.y + 12}, {P.x + 4 * sgn, P.y + 8},
                                   {P.x + 4 * sgn, P.y + 4}};
            // Ten points make three joined Bezier curves, one start and three points for each; the
            // line from the last point to the first closes the figure.
            pDC->PolyBezier(pts, 10);
            pDC->MoveTo(pts[9]);
            pDC->LineTo(pts[0]);
        } else if (nType == 234) {
            const POINT pts[4] = {{P.x, P.y + 37}, M, {P.x, P.y - 1}, {P.x, P.y + 37}};
            pDC->Polyline(pts, 4);
        } else {
            const POINT pts[4] = {{P.x, P.y + 4},
                                  {P.x - 60 * sgn, P.y + 4},
                                  {M.x + 56 * sgn, M.y + 4},
                                  {M.x - (P.x >= M.x ? 1 : 0), M.y + 4}};
            pDC->PolyBezier(pts, 4);
        }
        break;
    }
    default: polyline(r); break;
    }
    if (FOPortOps* pOps = FOAsPort(LnkStartPort(*this))) {
        POINT c = pOps->GetPortPoint();
        LPtoDPPoint(&c);
        CPen* pOld = pDC->SelectObject(GetTrackPen());
        // Rectangle leaves out its right and lower edges, so 5 and 6 give a box 11 units wide,
        // centred on the port.
        pDC->Rectangle(c.x - 5, c.y - 5, c.x + 6, c.y + 6);
        pDC->SelectObject(pOld);
    }
    RestoreRubberBandDC(pDC);
}

// ---------------------------------------------------------------------------------------
// The end of a drawn link, its cancel, and a dragged link end

void CFOViewCore::FinishLinkDrawing() { EndLinkDrawing(0, 0, 0); }

// Takes the band off by drawing it once more as it was. If a click was added since, the list is
// first cut back to the count at drawing time: a band drawn with one click is erased with one,
// even if there are two now. The clicks and the last mouse position are put back afterwards
// because DrawLinkFeedback can change both.
void CFOViewCore::EraseLinkBand()
{
    if (!m_bLinkBandShown)
        return;
    CArray<CPoint, CPoint> now;
    now.Copy(m_arClickPoints);
    const CPoint ptLast = m_ptLastFeedback;
    while (m_arClickPoints.GetSize() > m_nLinkBandClicks)
        m_arClickPoints.RemoveAt(m_arClickPoints.GetSize() - 1);
    DrawLinkFeedback(m_ptLinkBand, m_nLinkBandType);
    // Set here as well, because DrawLinkFeedback can return before it flips the flag.
    m_bLinkBandShown = FALSE;
    m_arClickPoints.Copy(now);
    m_ptLastFeedback = ptLast;
}

void CFOViewCore::EndLinkDrawing(UINT, int, int)
{
    if (HasCapture())
        ReleaseMouseCapture();
    if (m_bRulerMarkShown) {
        FOOverlayDC dc(this, FALSE);
        DrawGuideRect(dc.Get(), &m_rcRulerMark);
        m_bRulerMarkShown = FALSE;
    }
    // The band has to come off before the clicks are cleared, since it is drawn from them.
    EraseLinkBand();
    if (m_arClickPoints.GetSize() <= 1) {
        // The band is off already: the cancel finds no points to take off again.
        m_arClickPoints.RemoveAll();
        CancelPointDrawing();
        return;
    }
    ClearActorShapes();
    CFODrawShape* pStart = LnkStartPort(*this);
    CFODrawShape* pEnd = FOAsPort(m_pLinkEndPort) ? m_pLinkEndPort : nullptr;
    CRect rcOld;
    if (m_pToolShape) {
        if (pStart)
            m_pToolShape->GetTrackBoundRect(rcOld);
        else
            rcOld = m_pToolShape->GetNormalRect();
    }
    // Starts TRUE, so a link that is too short or not allowed is dropped quietly and only the
    // prototype's area is repainted. FALSE is left for a creation that failed, where the clicks
    // give the area.
    BOOL bMade = TRUE;
    // Only a link of two points has to be long enough; with three or more clicks the distance is
    // not tested.
    const bool bFarEnough =
        m_arClickPoints.GetSize() != 2 || FOPointsMovedBy(m_arClickPoints[0], m_arClickPoints[1], 20);
    // Either port may be null here, for a free end.
    if (bFarEnough && CanLinkShapes(pStart, pEnd) && m_pModel && m_pModel->CanLinkPorts(pStart, pEnd)) {
        FOPPointList points;
        points.Copy(m_arClickPoints);
        bMade = m_pModel->CreateLinkShapeByType(m_nDrawShapeType, points, pStart, pEnd, m_nLinkToolVariant);
    }
    CRect rc;
    if (!bMade) {
        rc = CRect(m_arClickPoints[0], m_arClickPoints[0]);
        for (INT_PTR i = 1; i < m_arClickPoints.GetSize(); ++i)
            rc.UnionRect(rc, CRect(m_arClickPoints[i], CPoint(m_arClickPoints[i].x + 1, m_arClickPoints[i].y + 1)));
    } else {
        rc = rcOld;
    }
    if (!rc.IsRectEmpty() || !bMade) {
        LPtoDPRect(&rc);
        // Added after the conversion, so the rim is 5 device units whatever the zoom.
        rc.InflateRect(5, 5);
        InvalidateLogRect(rc, FALSE, FALSE);
    }
    m_arClickPoints.RemoveAll();
    // Gives back the reference taken in OnLinkToolCommand; the null keeps a later arming from
    // releasing it again. One armed tool thus draws at most one link.
    if (m_pToolShape) {
        m_pToolShape->Release();
        m_pToolShape = nullptr;
    }
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetTrackMode();
    SetStandardCursor(kLnkArrow);
}

void CFOViewCore::CancelPointDrawing()
{
    if (HasCapture())
        ReleaseMouseCapture();
    if (m_arClickPoints.GetSize() > 0) {
        // Drawn again at the last position to take the line off, so it must come before the clicks
        // are removed. An empty list skips this, which EndLinkDrawing relies on.
        DrawPolylineFeedback(m_ptLastFeedback);
        if (m_bSnapMarkerShown) {
            DrawSnapMarker(m_ptSnapMarker);
            m_bSnapMarkerShown = FALSE;
        }
        m_arClickPoints.RemoveAll();
    }
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetTrackMode();
    SetStandardCursor(kLnkArrow);
    if (m_pToolShape) {
        m_pToolShape->Release();
        m_pToolShape = nullptr;
    }
}

// Moves the dragged link end with the mouse: it looks for a near port, decides whether that port
// may take the end, snaps to it or shows the refusal cursor, and then updates the outline and the
// hover mark.
void CFOViewCore::TrackLinkEndMove(UINT nFlags, int x, int y)
{
    if (!m_pModel)
        return;
    POINT pt{x, y};
    DPtoLPPoints(&pt, 1);
    // The point is already converted, so the reach of 30 is in logical units.
    CFODrawShape* q = m_pModel->FindNearestPort(pt.x, pt.y, 30);
    FOLinkOps* pLink = FOAsLink(m_pTrackShape);
    CFODrawShape* s = nullptr;
    // The other end's port; a free end is told by its handle (0 the start, above 0 the far end).
    if (pLink)
        s = (m_pTrackPort ? pLink->GetEndPort() == m_pTrackPort : m_nTrackHandle > 0) ? pLink->GetStartPort()
                                                                                    : pLink->GetEndPort();
    FOPortOps* pQ = FOAsPort(q);
    // The end's own port already holds this link: neither its count nor its direction refuses it.
    const bool bOwn = pQ && q == m_pTrackPort;
    bool bRefused = !pQ || (!bOwn && !pQ->CanAcceptLink());
    if (!bRefused && s && pLink && !bOwn) {
        // The check follows the link's direction. If the start is dragged, s is the end port and q
        // must not already be linked to it; if the far end is dragged, s must not already be
        // linked to q. DoSizePortAction applies the same rule at the drop.
        FOPortOps* pS = FOAsPort(s);
        // The port of the other end: a link from a port back to itself is refused.
        if (q == s)
            bRefused = true;
        else if (pLink->GetEndPort() == s)
            bRefused = pQ->IsLinkedTo(s);
        else
            bRefused = pS && pS->IsLinkedTo(q);
    }
    if (!bRefused && !bOwn) {
        // Type 1 refuses the start of a link and type 2 its far end; 0, the value kept if the
        // property sets nothing, allows both.
        int nType = 0;
        q->GetPropInt(nType, P_ID_PORT_CONNECT_TYPE);
        bRefused = (m_nTrackHandle == 0 && nType == 1) || (m_nTrackHandle >= 1 && nType == 2);
    }
    if (bRefused) {
        // A refused port is forgotten, so the end follows the mouse freely; an accepted one pulls
        // the point onto itself.
        q = nullptr;
        SetCanvasCursor(kLnkRefusedCursor);
    } else {
        pt = pQ->GetPortPoint();
        SetCanvasCursor(kLnkPortCursor);
    }
    if (nFlags & MK_SHIFT) {
        const int dx = pt.x - m_ptTrackStart.x, dy = pt.y - m_ptTrackStart.y;
        const int ax = std::abs(dx), ay = std::abs(dy);
        // Shift keeps the offset horizontal, vertical or at 45 degrees. An offset of (100, 30)
        // becomes (100, 0), since 100 is at least twice 30, while (50, 40) and (40, 50) both
        // become (40, 40). Offsets already on such a line are left alone.
        if (dx != 0 && dy != 0 && ax != ay) {
            if (ax >= 2 * ay)
                pt.y = m_ptTrackStart.y;
            else if (ay >= 2 * ax)
                pt.x = m_ptTrackStart.x;
            else if (ax >= ay)
                pt.x = m_ptTrackStart.x + LnkSign(dx) * ay;
            else
                pt.y = m_ptTrackStart.y + LnkSign(dy) * ax;
        }
    }
    const CSize d(pt.x - m_ptTrackStart.x, pt.y - m_ptTrackStart.y);
    {
        FOOverlayDC dc(this, TRUE);
        EndOutlineFeedback(dc.Get());
        m_actors.DragVertex(dc.Get(), 0, m_nTrackHandle, CPoint(d.cx, d.cy), 0);
    }
    // DoSizePortAction reads this offset when the drag is recorded.
    m_sizeTrackOffset = d;
    if (q) {
        // The mark works as a toggle: it is drawn once more on the old port before the pointer
        // changes, and then on the new one. Changing m_pHoverPort first would leave the old mark
        // on the screen.
        if (m_pHoverPort)
            DrawHoverPortMark();
        m_pHoverPort = q;
        DrawHoverPortMark();
    } else if (m_pHoverPort) {
        DrawHoverPortMark();
        m_pHoverPort = nullptr;
    }
}
