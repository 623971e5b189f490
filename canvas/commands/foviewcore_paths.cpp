/*
 * Replaces shapes with path shapes (converting, combining, boolean merging, dismantling, closing)
 * and edits the points and outlines of paths. The replacing operations gather outlines or copies
 * while the sources are still in place, let RemoveReplacedShapes break links and queue the
 * removals, and add the result in the same macro. Point and distortion edits mostly go through
 * PthCommit, which sets a change between two geometry snapshots, either inside an open macro or
 * straight through the history. The command handlers at the end pick the shapes or the single
 * selected point and call these methods.
 */
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "action/foaddremoveaction.h"
#include "action/fogeomaction.h"
#include "action/folinkaction.h"
#include "cmdtarget.h"
#include "commdlg.h"
#include "edit/foeditrun_p.h"
#include "geometry/fopolygonbool.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fopolytransform.h"
#include "lines/fopathshape.h"
#include "links/folinkshape.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

// Paths: conversions, combining, boolean operations, dismantling and closing, the point and
// distortion edits, and the point-editing commands.

namespace {

BOOL PthBool(CFODrawShape* pShape, int nPropId)
{
    BOOL bValue = FALSE;
    return pShape->GetPropBool(bValue, nPropId) && bValue;
}

// The finishing touches of a path that replaces shapes: the template's look, turnable, and
// with bWhiteFill a black fill made white.
void PthFinishNew(CFOViewCore& core, CFODrawShape* pPath, CFODrawShape* pTemplate, BOOL bWhiteFill)
{
    // Copied first, because it would overwrite the changes below: the rotate protection it may
    // bring along is then cleared, and the caption is made unique last.
    if (pTemplate)
        pPath->CopyPropertiesFrom(pTemplate);
    COLORREF cr = 0xFFFFFF;
    if (bWhiteFill && pPath->GetPropColor(cr, P_ID_BK_COLOR) && cr == 0)
        pPath->SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    if (PthBool(pPath, P_ID_ROTATEPROTECT))
        pPath->SetPropBool(P_ID_ROTATEPROTECT, FALSE);
    core.NameNewShape(pPath);
}

CFOPathShape* PthNewPath(int nKind, const FOPSimpleCompositePolygon& polygons)
{
    auto* pPath = new CFOPathShape;
    pPath->CreateFromPolygon(nKind, polygons);
    return pPath;
}

// The template of a replacing operation: the shape, or a composite's first child.
CFODrawShape* PthTemplateOf(CFODrawShape* pShape)
{
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        // Only one level deep: a first child that is itself a composite is returned as it is. An
        // empty composite gives null, and the new path then gets no copied properties.
        CFOCompList* pChildren = pComposite->GetChildren();
        return pChildren && !pChildren->IsEmpty() ? pChildren->GetHead() : nullptr;
    }
    return pShape;
}

// Path copies of the shapes with their sources, in list order; the copies are referenced here.
struct PthCopies {
    std::vector<std::pair<CFODrawShape*, CFODrawShape*>> items;  // source, copy
    CFOCompList copies;
};

void PthMakeCopies(CFOViewCore& core, CFOCompList* pIn, const std::function<int(CFODrawShape*)>& mode,
                   CDC* pDC, PthCopies& out)
{
    for (CFODrawShape* pShape : FOShapesOf(pIn)) {
        const BOOL bKeepCurves = mode(pShape);
        CFODrawShape* pCopy = pShape->ConvertToPathShape(pDC, &bKeepCurves);
        // A shape with no path form is skipped, so the result can be shorter than the input or
        // empty; the replacing operations test for that before they open a macro.
        if (!pCopy)
            continue;
        core.NameNewShape(pCopy);
        out.copies.AddTail(pCopy);
        out.items.emplace_back(pShape, pCopy);
    }
}

// A polygon set of a shape's outline, each polygon oriented by its nesting.
FOPCompleteWatcher PthOrientedSet(CFODrawShape* pShape)
{
    FOPSimpleCompositePolygon outline;
    pShape->GetOutlinePolygon(outline);
    FOPCompleteWatcher set(outline, 1.0);
    set.Orient(FOPPoint3D(0.0, 0.0, 1.0));
    return set;
}

}  // namespace

void CFOViewCore::NameNewShape(CFODrawShape* pShape)
{
    if (pShape && m_pModel)
        pShape->SetCaption(m_pModel->MakeUniqueStemName(pShape->GetShapeType()));
}

// Queues the removal of shapes that something else replaces; the caller has the macro open. First
// the links at their ports and the ends of listed links are broken, then the shapes go: children
// from their composites, top-level ones in one action. Delete-protected shapes are passed over and
// appear in neither output list; the output lists are appended to, not cleared.
void CFOViewCore::RemoveReplacedShapes(CFOCompList* pShapes, BOOL bClearSelection, CFOCompList* pTopLevel,
                                       CFOCompList* pInComposite)
{
    if (!m_pModel || !pShapes)
        return;
    CFOCompList top, inside;
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        if (!pShape || PthBool(pShape, P_ID_DELETEPROTECT))
            continue;
        (pShape->GetParentShape() ? inside : top).AddTail(pShape);
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape)) {
            FOPContainer ports;
            pPorts->GetAllPorts(&ports);
            for (ULONG i = 0; i < ports.GetCount(); ++i) {
                auto* pPort = static_cast<CFODrawShape*>(ports.GetObject(i));
                FOPortOps* pPortOps = FOAsPort(pPort);
                if (!pPortOps)
                    continue;
                for (int k = 0; k < pPortOps->GetLinkCount(); ++k) {
                    CFODrawShape* pLinkShape = pPortOps->GetLinkAt(k);
                    FOLinkOps* pLink = FOAsLink(pLinkShape);
                    auto* pPlain = dynamic_cast<CFOLinkShape*>(pLinkShape);
                    // A plain link with a locked start or end keeps its port; other kinds of link
                    // are not asked about locks.
                    if (!pLink || (pPlain && (pPlain->GetPropLockStart() || pPlain->GetPropLockEnd())))
                        continue;
                    // The link came from this port's own list, so if it does not end here it
                    // starts here.
                    const BOOL bStart = pLink->GetEndPort() != pPort || !pLink->GetEndPort();
                    auto* pBreak = new CFOBreakLinkAction(m_pModel, pLinkShape, bStart);
                    pBreak->SetOldPort(pPort);
                    AddAction(pBreak);
                }
            }
        }
        if (FOLinkOps* pLink = FOAsLink(pShape)) {
            // A listed link lets go of both ports, with one action for each end that has one.
            for (BOOL bStart : {TRUE, FALSE}) {
                CFODrawShape* pPort = bStart ? pLink->GetStartPort() : pLink->GetEndPort();
                if (!pPort)
                    continue;
                auto* pBreak = new CFOBreakLinkAction(m_pModel, pShape, bStart);
                pBreak->SetOldPort(pPort);
                AddAction(pBreak);
            }
        }
    }
    // The selection is cleared before the removals are queued, so that it does not name shapes
    // about to go.
    if (bClearSelection)
        ClearSelection(FALSE, TRUE, TRUE);
    for (CFODrawShape* pShape : FOShapesOf(&inside)) {
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape())) {
            auto* pRemove = new CFORemoveCompAction(m_pModel, pShape);
            pRemove->SetComposite(pComposite);
            AddAction(pRemove);
        }
    }
    if (!top.IsEmpty())
        AddAction(new CFORemoveCompsAction(m_pModel, &top));
    if (pTopLevel)
        pTopLevel->AddList(&top);
    if (pInComposite)
        pInComposite->AddList(&inside);
}

void CFOViewCore::MakePathShapes(int nMode, CFOCompList* pOut, CFOCompList* pIn)
{
    if (!pOut || !pIn)
        return;
    FOCanvasClientDC dc(this, TRUE);
    PthCopies copies;
    // One mode for all shapes, handed on as the keep-curves flag: ConvertToPath sends 1,
    // ConvertToPolygon 0.
    PthMakeCopies(*this, pIn, [nMode](CFODrawShape*) { return nMode; }, dc.Get(), copies);
    pOut->AddList(&copies.copies);
}

void CFOViewCore::MakeCurveShapes(CFOCompList* pOut, CFOCompList* pIn)
{
    if (!pOut || !pIn)
        return;
    PthCopies copies;
    // Here the mode depends on the shape: 0 for a line shape, 1 for any other, and the conversion
    // runs without a DC.
    PthMakeCopies(*this, pIn, [this](CFODrawShape* p) { return IsLineShape(p) ? 0 : 1; }, nullptr, copies);
    pOut->AddList(&copies.copies);
}

namespace {

// The common course of the three conversions. With bCurves the copies come from MakeCurveShapes,
// nMode is unused and the selection is not cleared up front.
void PthConvert(CFOViewCore& core, CFOCompList* pShapes, int nMode, int nName, int nKind, BOOL bCurves)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (!pModel || !pShapes || pShapes->IsEmpty())
        return;
    CFOCompList shapes, copies;
    // Copied because pShapes may be the live selection, which can be cleared below.
    shapes.AddList(pShapes);
    bCurves ? core.MakeCurveShapes(&copies, &shapes) : core.MakePathShapes(nMode, &copies, &shapes);
    // With nothing convertible the method returns here, so that no empty macro is opened.
    if (copies.IsEmpty())
        return;
    const int nOn = 1, nOff = 0;
    core.BeginMacroAction(&nName, &nKind, &nOff, &nOn, &nOff);
    core.RemoveReplacedShapes(&shapes, !bCurves);
    core.AddAction(new CFOAddCompsAction(pModel, &copies));
    core.EndMacroAction();
    // The copies take the place of the shapes they replace in the selection.
    if (core.m_listSelected.IsEmpty())
        core.SelectShapeList(&copies, TRUE);
}

}  // namespace

void CFOViewCore::ConvertToPath(CFOCompList* pShapes)
{
    PthConvert(*this, pShapes, 1, IDS_FOCMD_CONVERT_PATH, 4000, FALSE);
}

void CFOViewCore::ConvertToPathShapes(CFOCompList* pShapes)
{
    PthConvert(*this, pShapes, 1, IDS_FOCMD_CONVERT_PATH, 4000, TRUE);
    m_bEditPoints = TRUE;
}

void CFOViewCore::ConvertToPolygon(CFOCompList* pShapes)
{
    PthConvert(*this, pShapes, 0, IDS_FOCMD_CONVERT_POLYGON, 4001, FALSE);
}

int CFOViewCore::CombineShapes(CFOCompList* pShapes, int nConnect)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return 0;
    CFOCompList shapes, probe;
    shapes.AddList(pShapes);
    // The copies in probe are only a test that at least one shape has a path form; the result is
    // built from the outlines.
    MakePathShapes(1, &probe, &shapes);
    if (probe.IsEmpty())
        return 0;
    const int nName = IDS_FOCMD_COMBINE, nKind = 4002, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOn, &nOff);
    CFODrawShape* pTemplate = nullptr;
    FOPSimpleCompositePolygon polygons;
    LONG nPoints = 0;
    BOOL bAborted = FALSE;
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        if (!pTemplate)
            pTemplate = PthTemplateOf(pShape);
        FOPSimpleCompositePolygon outline;
        pShape->GetOutlinePolygon(outline);
        LONG nMore = 0;
        for (LONG i = 0; i < outline.GetCount(); ++i)
            nMore += outline.GetObject(i)->GetPointCount();
        // Checked before the outline goes in, and over the limit the whole operation is given up,
        // not cut short: with 65000 points held, an outline of 600 more makes 65600, above 65520,
        // and the sources stay as they are.
        if (polygons.GetCount() + outline.GetCount() > 0xFFFF || nPoints + nMore > 65520) {
            bAborted = TRUE;
            break;
        }
        nPoints += nMore;
        polygons.InsertAll(outline);
    }
    // Joining can reduce several open lines to a single polygon, which decides the branch taken
    // below.
    if (nConnect && !bAborted)
        FOJoinCompositePolygon(polygons, 10);
    // The macro is already open, so it has to be ended on this way out too.
    if (polygons.GetCount() == 0 || bAborted) {
        EndMacroAction();
        return 0;
    }
    // Kind 5 is used for closed outlines, 4 for an open one. Only a single polygon may stay open.
    int nPathKind = 5;
    if (polygons.GetCount() == 1) {
        FOPSimplePolygon* p = polygons.GetObjectForWrite(0);
        const LONG n = p->GetPointCount();
        const POINT a = n > 0 ? p->GetPoint(0) : POINT{0, 0}, b = n > 0 ? p->GetPoint(n - 1) : POINT{0, 0};
        if (n < 3) {
            nPathKind = 4;
        } else if (a.x != b.x || a.y != b.y) {
            // The gap is the sum of both distances, up to 10 counting as closed. From (100, 100)
            // to (104, 103) it is 7, so both ends move to the rounded midpoint (102, 102); to
            // (106, 105) it is 11 and the path stays open.
            if (std::abs(a.x - b.x) + std::abs(a.y - b.y) > 10) {
                nPathKind = 4;
            } else {
                const POINT mid{(a.x + b.x + 1) / 2, (a.y + b.y + 1) / 2};
                p->GetPointForWrite(0) = mid;
                p->GetPointForWrite(n - 1) = mid;
            }
        }
    } else {
        for (LONG i = 0; i < polygons.GetCount(); ++i) {
            FOPSimplePolygon* p = polygons.GetObjectForWrite(i);
            const LONG n = p->GetPointCount();
            if (n == 0)
                continue;
            const POINT first = p->GetPoint(0), last = p->GetPoint(n - 1);
            // Each polygon is closed by repeating its first point, with that point's flag, at the
            // end; one already closed must not get a second copy.
            if (first.x != last.x || first.y != last.y)
                p->Insert(n, first, p->GetFlag(0));
        }
    }
    // Only now, with the outlines read, may the sources be removed.
    RemoveReplacedShapes(&shapes, TRUE);
    CFOPathShape* pPath = PthNewPath(nPathKind, polygons);
    // Held locally until the add action has been made with it.
    pPath->AddRef();
    PthFinishNew(*this, pPath, pTemplate, TRUE);
    AddAction(new CFOAddCompAction(m_pModel, pPath));
    pPath->Release();
    EndMacroAction();
    return 1;
}

void CFOViewCore::MergeShapes(CFOCompList* pShapes, int nOperation)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return;
    CFOCompList shapes;
    shapes.AddList(pShapes);
    PthCopies copies;
    {
        // The block gives the DC back before the macro starts.
        FOCanvasClientDC dc(this, TRUE);
        PthMakeCopies(*this, &shapes, [](CFODrawShape*) { return 0; }, dc.Get(), copies);
    }
    if (copies.items.empty())
        return;
    const int nName = IDS_FOCMD_MERGE, nKind = 4004, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOn, &nOff);
    // Exactly one shape with the current mark becomes the first operand; with none or several
    // marked, nPrimary is ignored and list order decides.
    int nPrimary = -1, nMarked = 0;
    for (size_t i = 0; i < copies.items.size(); ++i)
        if (copies.items[i].first->GetCurrentMark()) {
            nPrimary = static_cast<int>(i);
            ++nMarked;
        }
    FOPCompleteWatcher A, B;
    CFODrawShape* pTemplate = nullptr;
    for (size_t i = 0; i < copies.items.size(); ++i) {
        const FOPCompleteWatcher set = PthOrientedSet(copies.items[i].second);
        // Without a primary, A takes sets until it holds a polygon: a first shape with an empty
        // outline leaves A empty, so the next one becomes the first operand. Everything later goes
        // to B.
        const bool bToA = nMarked == 1 ? static_cast<int>(i) == nPrimary : A.GetCount() == 0;
        if (bToA && !pTemplate)
            pTemplate = PthTemplateOf(copies.items[i].first);
        (bToA ? A : B).InsertAll(set, 0xFFFF);
    }
    // Operation 0 resolves both sets together, 1 cuts B out of A by adding it with its directions
    // reversed, and 2 differs by the TRUE in its last pass. In 1 and 2 each operand is first
    // resolved by itself, so that overlaps inside one do not mix with those between the two.
    switch (nOperation) {
    case 0:
        A.InsertAll(B, 0xFFFF);
        FOPPolygonBooleanOp(A, FALSE, FALSE);
        break;
    case 1:
        FOPPolygonBooleanOp(A, FALSE, FALSE);
        FOPPolygonBooleanOp(B, FALSE, FALSE);
        B.FlipDirections();
        A.InsertAll(B, 0xFFFF);
        FOPPolygonBooleanOp(A, FALSE, FALSE);
        FOPPolygonBooleanOp(A, FALSE, FALSE);
        break;
    case 2:
        FOPPolygonBooleanOp(A, FALSE, FALSE);
        FOPPolygonBooleanOp(B, FALSE, FALSE);
        A.InsertAll(B, 0xFFFF);
        FOPPolygonBooleanOp(A, FALSE, TRUE);
        break;
    default:
        break;
    }
    FOPSimpleCompositePolygon result;
    A.ToCompositePolygon(result);
    RemoveReplacedShapes(&shapes, TRUE);
    // The result can be empty, for instance when B covers all of A in operation 1; the sources are
    // then removed without a replacement.
    if (result.GetCount() > 0) {
        CFOPathShape* pPath = PthNewPath(5, result);
        pPath->AddRef();
        PthFinishNew(*this, pPath, pTemplate, FALSE);
        AddAction(new CFOAddCompAction(m_pModel, pPath));
        pPath->Release();
    }
    EndMacroAction();
}

int CFOViewCore::IsOpenLineShape(CFODrawShape* pShape)
{
    if (!pShape)
        return 0;
    if (IsLineShape(pShape) || IsArcShape(pShape) || IsArcLikeShape(pShape) || IsBezierLineShape(pShape) ||
        IsFreeLineShape(pShape))
        return 1;
    // Kind 1 is also what CloseShape asks for, so an open path counts as a line here.
    return FOAsPath(pShape) && pShape->GetPolyKind() == 1 ? 1 : 0;
}

int CFOViewCore::CanDismantle(CFODrawShape* pShape, BOOL bBreak)
{
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        BOOL bAny = FALSE;
        for (CFODrawShape* pChild : FOShapesOf(pComposite->GetChildren())) {
            FOPathOps* pPath = FOAsPath(pChild);
            // One child that is not a path rules the composite out, while a single compound child
            // is enough to accept it if the rest are paths; an empty composite gives 0.
            if (!pPath)
                return 0;
            FOPSimpleCompositePolygon polygons;
            if (m_listSelected.IsCompoundPolygon(pPath->GetPolygonCopy(polygons), bBreak))
                bAny = TRUE;
        }
        return bAny ? 1 : 0;
    }
    if (FOPathOps* pPath = FOAsPath(pShape)) {
        FOPSimpleCompositePolygon polygons;
        return m_listSelected.IsCompoundPolygon(pPath->GetPolygonCopy(polygons), bBreak) ? 1 : 0;
    }
    return 0;
}

void CFOViewCore::SplitPathShape(CFODrawShape* pShape, CFOCompList* pOut, BOOL bBreak)
{
    FOPathOps* pPath = FOAsPath(pShape);
    if (!pPath || !pOut)
        return;
    FOPSimpleCompositePolygon polygons;
    pPath->GetPolygonCopy(polygons);
    // The pieces take the look of the path they come from, with a black fill left black.
    auto emitPiece = [&](const FOPSimplePolygon& piece, int nKind) {
        FOPSimpleCompositePolygon one;
        one.Insert(piece);
        CFOPathShape* pNew = PthNewPath(nKind, one);
        pOut->AddTail(pNew);
        PthFinishNew(*this, pNew, pShape, FALSE);
    };
    for (LONG i = 0; i < polygons.GetCount(); ++i) {
        const FOPSimplePolygon& p = *polygons.GetObject(i);
        const LONG n = p.GetPointCount();
        // Without bBreak each polygon becomes one path of the old kind. A polygon of fewer than
        // two points has no segment and is passed on whole in both modes.
        if (!bBreak || n < 2) {
            emitPiece(p, pPath->GetPathKind());
            continue;
        }
        for (LONG j = 0; j + 1 < n;) {
            const bool bCurve = p.IsControlPoint(j + 1) && j + 3 < n;
            const LONG nLast = bCurve ? j + 3 : j + 1;
            FOPSimplePolygon piece;
            // Both ends become normal points, since the piece has nothing beyond them; points
            // between keep their flags.
            for (LONG k = j; k <= nLast; ++k)
                piece.Insert(k - j, p.GetPoint(k), k == j || k == nLast ? BYTE(FOP_POINT_NORMAL) : p.GetFlag(k));
            emitPiece(piece, bCurve ? 4 : 3);
            j = nLast;
        }
    }
}

void CFOViewCore::DismantleShapes(CFOCompList* pShapes, BOOL bBreak)
{
    if (!m_pModel || !pShapes)
        return;
    CFOCompList accepted, pieces;
    // The pieces are made before the macro opens, while the sources are untouched, and only
    // accepted shapes are removed later. Pieces of a composite's children are added without naming
    // that composite.
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        if (!CanDismantle(pShape, bBreak))
            continue;
        accepted.AddTail(pShape);
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
            for (CFODrawShape* pChild : FOShapesOf(pComposite->GetChildren()))
                SplitPathShape(pChild, &pieces, bBreak);
        else
            SplitPathShape(pShape, &pieces, bBreak);
    }
    if (pieces.IsEmpty())
        return;
    const int nName = IDS_FOCMD_DISMANTLE, nKind = 4005, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOn, &nOff);
    RemoveReplacedShapes(&accepted, TRUE);
    AddAction(new CFOAddCompsAction(m_pModel, &pieces));
    EndMacroAction();
}

int CFOViewCore::CloseShape(CFODrawShape* pShape)
{
    if (!m_pModel || !pShape || pShape->GetPolyKind() != 1)
        return 0;
    const FOPSimpleCompositePolygon outline = pShape->GetOutline();
    // The removal below may drop the last other reference, and the shape is still needed as the
    // template.
    pShape->AddRef();
    const int nName = IDS_FOCMD_CLOSE_SHAPE, nKind = 4006, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOn, &nOff);
    // Parent and place are read now, because the removal changes them; a shape from a composite is
    // then replaced inside the same composite.
    auto* pParent = dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape());
    const BOOL bTopLevel = m_pModel->ContainsShape(pShape);
    CFOCompList one;
    one.AddTail(pShape);
    RemoveReplacedShapes(&one, TRUE);
    CFOPathShape* pPath = PthNewPath(5, outline);
    pPath->AddRef();
    PthFinishNew(*this, pPath, pShape, TRUE);
    pPath->SetClosed(TRUE, 0);
    auto* pAdd = new CFOAddCompAction(m_pModel, pPath);
    if (!bTopLevel && pParent)
        pAdd->SetComposite(pParent);
    AddAction(pAdd);
    pPath->Release();
    EndMacroAction();
    pShape->Release();
    return 1;
}

BOOL CFOViewCore::AreAllSelectedPaths()
{
    if (m_listSelected.IsEmpty())
        return FALSE;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!FOAsPath(pShape))
            return FALSE;
    return TRUE;
}

BOOL CFOViewCore::AreAllSelectedLines()
{
    if (m_listSelected.IsEmpty())
        return FALSE;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!IsLineShape(pShape) && !IsFreeLineShape(pShape) && !IsArcShape(pShape) && !IsBezierLineShape(pShape) &&
            !FOAsPath(pShape))
            return FALSE;
    return TRUE;
}

namespace {

BOOL PthAllOpenLines(CFOViewCore& core)
{
    return core.m_listSelected.GetCount() >= 2 && core.GetSelectionStats().bAllOpenLines;
}

}  // namespace

void CFOViewCore::OnConnectLines()
{
    UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
    if (!PthAllOpenLines(*this))
        return;
    CFOCompList shapes;
    shapes.AddList(&m_listSelected);
    // The 1 has CombineShapes join line ends before it builds the path; command 41200 passes 0.
    CombineShapes(&shapes, 1);
}

void CFOViewCore::OnUpdateConnectLines(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && PthAllOpenLines(*this));
}

void CFOViewCore::OnBreakLine()
{
    UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
    CFOCompList shapes;
    // TRUE asks for a break into single segments; command 41204 passes FALSE to part only whole
    // polygons.
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (CanDismantle(pShape, TRUE))
            shapes.AddTail(pShape);
    if (!shapes.IsEmpty())
        DismantleShapes(&shapes, TRUE);
}

void CFOViewCore::OnUpdateBreakLine(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && m_listSelected.HasCompositePath());
}

// ---------------------------------------------------------------------------------------
// Point and distortion edits

namespace {

// One shape's edit as a geometry action: made before the change, the after-snapshot set from
// the changed shape. Without a macro the history runs it; a refused edit puts the shape back.
void PthCommit(CFOViewCore& core, CFODrawShape* pShape, const std::function<void()>& change, BOOL bInMacro)
{
    CFODataModel* pModel = core.GetCurrentModel();
    auto* pAction = new CFOGeoAction(pModel, pShape);
    change();
    pAction->SetNewGeometry(pShape->CaptureGeometryState());
    if (bInMacro) {
        core.AddAction(pAction);
        return;
    }
    // When DoAction succeeds, the action is left to the history; only a refused one is still to be
    // undone and deleted here.
    if (pModel->GetHistory().DoAction(pAction, 1))
        return;
    if (const FOShapeGeometryState* pOld = pAction->GetOldGeometry())
        pShape->RestoreGeometryState(pOld);
    delete pAction;
}

// The single picked point with its path, or null.
FOPPathPointRef* PthSinglePoint(CFOViewCore& core) { return core.GetSingleSelectedPathPoint(); }

void PthMapForTracking(const CFOViewCore& core, FOPSimpleCompositePolygon& polygons)
{
    if (!core.m_bBendUseMapping)
        return;
    const FOFraction unit(1, 1);
    // The swap turns the scale round, so 1/2 becomes 2/1; a zero numerator is left alone, since it
    // would become a zero denominator.
    FOFraction f = core.m_fracMapping;
    if (core.m_bMappingSwap && f.m_nNumerator != 0)
        f = FOFraction(f.m_nDenominator, f.m_nNumerator);
    if (f.m_nNumerator == unit.m_nNumerator && f.m_nDenominator == unit.m_nDenominator)
        return;
    FOMapCompositePolygon(polygons, core.m_ptMappingOrigin, f, f);
}

// The stretch along one axis that a shear or bend drag showed with its ghosts (1/1 outside a
// drag), about the drag's reference point.
void PthStretchAsTracked(const CFOViewCore& core, FOPSimpleCompositePolygon& polygons, const POINT& ptRef,
                         bool bAlongX)
{
    const FOFraction one(1, 1);
    const FOFraction& f = core.m_fracTrack;
    if (!core.m_bTrackScaling || !f.IsValid() || f == one)
        return;
    // Only one axis is scaled and the other gets 1/1: a tracked 3/2 along x moves a point 100
    // right of ptRef to 150 right of it and leaves its y.
    FOMapCompositePolygon(polygons, ptRef, bAlongX ? f : one, bAlongX ? one : f);
}

// Each path shape of the list changed through a copy of its outline, one geometry action each
// in the open macro; other shapes are left alone.
void PthDistortEach(CFOViewCore& core, CFOCompList* pShapes, const std::function<void(FOPSimpleCompositePolygon&)>& fn)
{
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        FOPathOps* pPath = FOAsPath(pShape);
        if (!pPath)
            continue;
        PthCommit(core, pShape,
                  [&] {
                      FOPSimpleCompositePolygon polygons;
                      pPath->GetPolygonCopy(polygons);
                      fn(polygons);
                      pPath->ReplacePolygon(polygons);
                  },
                  TRUE);
    }
}

}  // namespace

FOPPathPointRef* CFOViewCore::GetSingleSelectedPathPoint()
{
    if (m_selectedPathPoints.GetCount() != 1)
        return nullptr;
    FOPPathPointRef* pRef = m_selectedPathPoints.GetAt(0);
    // The list names its path without holding it: only a path still selected counts.
    return pRef && pRef->m_pPath && pRef->m_nPoint >= 0 && m_listSelected.Find(pRef->m_pPath) ? pRef : nullptr;
}

BOOL CFOViewCore::HitsSelectedPathPoint(const CPoint& ptLogical, int nTolerance)
{
    // Only the first picked point is tested, and only while its path is still selected.
    FOPPathPointRef* pRef = m_selectedPathPoints.GetCount() > 0 ? m_selectedPathPoints.GetAt(0) : nullptr;
    return pRef && pRef->m_pPath && m_listSelected.Find(pRef->m_pPath) && pRef->HitTest(ptLogical, nTolerance);
}

int CFOViewCore::DoGeometryAction(CFODrawShape* pShape, const CPoint& point)
{
    FOPathOps* pPath = FOAsPath(pShape);
    if (!m_pModel || !pPath)
        return 1;
    // No macro here, so the history runs this edit as a step of its own; the 1 returned does not
    // tell whether it was refused.
    PthCommit(*this, pShape, [&] { pPath->InsertPathPoint(point, FALSE, FALSE, nullptr); }, FALSE);
    return 1;
}

int CFOViewCore::DoDeletePointAction(CFODrawShape* pShape, int nIndex)
{
    FOPathOps* pPath = FOAsPath(pShape);
    // The path decides whether the point can go; if not, the user hears a beep and nothing is
    // recorded.
    if (!m_pModel || !pPath || !pPath->CanDeletePoint(nIndex)) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    PthCommit(*this, pShape, [&] { pPath->RemovePathPoint(nIndex); }, FALSE);
    return 1;
}

void CFOViewCore::SetPointTypes(CFODrawShape* pShape, const CArray<int, int>& indices, const int* pnType)
{
    FOPathOps* pPath = FOAsPath(pShape);
    if (!pPath || !pnType)
        return;
    // Indices count through the whole path and are turned into polygon and point here; ones that
    // cannot be resolved are skipped. The change is made directly, without an action, and the path
    // kind is updated once at the end.
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        int nPolygon = 0, nPoint = 0;
        if (pPath->GlobalToPolygonIndex(indices[i], nPolygon, nPoint, FALSE))
            pPath->SetPointType(nPolygon, nPoint, *pnType);
    }
    pPath->UpdatePathKind();
}

void CFOViewCore::SetEditSegmentKind(const int*, const int* pnKind)
{
    // The place to change comes from the picked point, not from the unnamed first argument.
    FOPPathPointRef* e = PthSinglePoint(*this);
    if (!e || !pnKind || !m_pModel)
        return;
    FOPathOps* pPath = FOAsPath(e->m_pPath);
    PthCommit(*this, e->m_pPath,
              [&] {
                  pPath->SetSegmentKind(e->m_nPolygon, e->m_nPosition, *pnKind, FALSE);
                  pPath->UpdatePathKind();
              },
              FALSE);
}

void CFOViewCore::SetEditPointType(const int* pnType)
{
    if (!pnType || (*pnType < 1 || *pnType > 3))
        return;
    // The caller's types 1, 2 and 3 become the path's 0, 1 and 3; 2 is not produced.
    const int nType = *pnType == 1 ? 0 : *pnType == 2 ? 1 : 3;
    FOPPathPointRef* e = PthSinglePoint(*this);
    if (!e || !m_pModel)
        return;
    FOPathOps* pPath = FOAsPath(e->m_pPath);
    PthCommit(*this, e->m_pPath,
              [&] {
                  pPath->SetPointType(e->m_nPolygon, e->m_nPosition, nType);
                  pPath->UpdatePathKind();
              },
              FALSE);
}

void CFOViewCore::RipUpPoint(const int* pnIndex)
{
    FOPPathPointRef* e = PthSinglePoint(*this);
    if (!e || !pnIndex || !m_pModel)
        return;
    CFODrawShape* pShape = e->m_pPath;
    FOPathOps* pPath = FOAsPath(pShape);
    // Clearing the selection further down may also empty the point list that e belongs to, so the
    // shape is copied out and held until the end.
    pShape->AddRef();
    const int nName = IDS_FOCMD_RIPUP, nKind = 4019, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOn, &nOn, &nOff);
    CFODrawShape* pNew = nullptr;
    PthCommit(*this, pShape,
              [&] {
                  int nOut = 0;
                  pNew = pPath->SplitPathAt(*pnIndex, &nOut);
                  pPath->UpdatePathKind();
              },
              TRUE);
    // The split can yield no second part; then only the geometry change is in the macro.
    if (pNew) {
        pNew->AddRef();
        auto* pAdd = new CFOAddCompAction(m_pModel, pNew);
        // The new part goes where the old one lives: into the same composite if that shape is not
        // on the page itself.
        if (!m_pModel->ContainsShape(pShape))
            if (auto* pParent = dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape()))
                pAdd->SetComposite(pParent);
        AddAction(pAdd);
    }
    EndMacroAction();
    ClearSelection(FALSE, TRUE, TRUE);
    if (pNew) {
        BOOL bVisible = TRUE;
        // A shape without the visibility property counts as visible; a hidden part is added to the
        // model but not selected.
        if (!pNew->GetPropBool(bVisible, P_ID_VISIBLE) || bVisible)
            AddToSelection(pNew);
        InvalidateShapeRect(pNew->GetBoundRect());
        pNew->Release();
    }
    pShape->Release();
}

int CFOViewCore::ShearShapes(CFOCompList* pShapes, const CPoint& ptRef, int nAngle, BOOL bVertical)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return 0;
    const int nName = IDS_FOCMD_SHEAR, nKind = 4009, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOn, &nOff, &nOff);
    // The angle is in hundredths of a degree: 4500 is 45 degrees and gives a factor of 1.
    const double dFactor = std::tan(nAngle * std::numbers::pi / 18000.0);
    PthDistortEach(*this, pShapes, [&](FOPSimpleCompositePolygon& polygons) {
        // Mapping, stretch and shear give another outline in another order, so their sequence has
        // to stay as it is.
        PthMapForTracking(*this, polygons);
        // A left or right handle (shearing along y) stretches along x, as its ghosts did.
        PthStretchAsTracked(*this, polygons, ptRef, bVertical != FALSE);
        FOShearCompositePolygon(polygons, ptRef, dFactor, bVertical != FALSE);
    });
    return EndMacroAction();
}

int CFOViewCore::BendShapes(CFOCompList* pShapes, const CPoint& ptCenter, const CSize& szBend, int nMode, int nAmount)
{
    // A drag may stretch without bending, so a zero szBend alone is not a reason to return; the
    // lambda below then stops after the stretch.
    const bool bStretched = m_bTrackScaling && m_fracTrack.IsValid() && !(m_fracTrack == FOFraction(1, 1));
    if (!m_pModel || !pShapes || pShapes->IsEmpty() || (szBend.cx == 0 && szBend.cy == 0 && !bStretched))
        return 0;
    const int nName = IDS_FOCMD_BEND, nKind = 4023, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOn, &nOff, &nOff);
    CRect rcBound;
    // Read once before the loop, because a shape changed there could shift the bounds that mode 2
    // uses for the next one.
    GetSelectionBoundRect(&rcBound);
    PthDistortEach(*this, pShapes, [&](FOPSimpleCompositePolygon& polygons) {
        PthMapForTracking(*this, polygons);
        const bool bAmount = nAmount != 0;
        // The stretch its ghosts showed: along y for a top or bottom handle, else along x.
        PthStretchAsTracked(*this, polygons, ptCenter, !bAmount);
        if (szBend.cx == 0 && szBend.cy == 0)
            return;
        if (nMode == 0)
            FOBendCompositePolygonRotate(polygons, ptCenter, szBend, bAmount);
        else if (nMode == 1)
            FOBendCompositePolygonSlant(polygons, ptCenter, szBend, bAmount);
        else if (nMode == 2)
            FOBendCompositePolygonSlantScale(polygons, ptCenter, szBend, bAmount, rcBound.top, rcBound.bottom);
    });
    return EndMacroAction();
}

int CFOViewCore::DistortShapes(CFOCompList* pShapes, const CRect& rcSource, const POINT* pDest, BOOL)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty() || !pDest)
        return 0;
    const int nName = IDS_FOCMD_DISTORT, nKind = 4010, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOn, &nOff, &nOff);
    const FOPRect rc(rcSource.left, rcSource.top, rcSource.right, rcSource.bottom);
    // All shapes are mapped from the same source rectangle to the same target points, so they are
    // distorted together as one picture.
    PthDistortEach(*this, pShapes, [&](FOPSimpleCompositePolygon& polygons) { polygons.Transform(rc, pDest); });
    return EndMacroAction();
}

// ---------------------------------------------------------------------------------------
// The point-editing and path commands

namespace {

// A command has to be listed here as well as in the switch; an unlisted id is turned away before
// it.
constexpr UINT kPointEditIds[] = {41121, 41298, 41240, 41241, 41242, 41243, 41244, 41205, 41206,
                                  41200, 41201, 41208, 41207, 41204, 41214, 41215};

bool PthCarries(UINT nID)
{
    return std::find(std::begin(kPointEditIds), std::end(kPointEditIds), nID) != std::end(kPointEditIds);
}

}  // namespace

BOOL CFOViewCore::OnPointEditCommand(UINT nID)
{
    if (!PthCarries(nID))
        return FALSE;
    const BOOL* pNoRecompute = nullptr;
    // Fetched once for all cases; a non-null pPath implies that e is non-null too.
    FOPPathPointRef* e = PthSinglePoint(*this);
    FOPathOps* pPath = e ? FOAsPath(e->m_pPath) : nullptr;
    switch (nID) {
    case 41121:
        m_bEditPoints = !m_bEditPoints;
        // With a selection, the toggle also ends shear, bend and mirror, whichever way it went.
        if (!m_listSelected.IsEmpty()) {
            m_bTransformShear = m_bTransformBend = FALSE;
            m_bTransformMirror = FALSE;
            m_bFreeRotate = TRUE;
            RestoreFrameHandles();
        }
        RefreshShapeList(&m_listSelected, CPoint(0, 0));
        break;
    case 41298:
        // The point list does not hold its path, so the path is first looked up in the selection.
        // The property is set directly, without an action.
        if (m_selectedPathPoints.GetCount() == 1)
            if (CFOPathShape* p = m_selectedPathPoints.GetAt(0)->m_pPath; p && m_listSelected.Find(p))
                p->SetPropSmoothEdit(!p->GetPropSmoothEdit());
        break;
    case 41240:
        if (pPath) {
            CPoint pt;
            // pt is filled in by the call and then handed to DoGeometryAction, which makes the
            // insertion through the history.
            if (pPath->InsertPointOnSegment(pt, e->m_nPolygon, e->m_nPosition))
                DoGeometryAction(e->m_pPath, pt);
        }
        break;
    case 41241:
        if (pPath)
            DoDeletePointAction(e->m_pPath, e->m_nPoint);
        break;
    case 41242:
    case 41243:
        if (pPath && pPath->HasSegmentAfter(e->m_nPolygon, e->m_nPosition)) {
            // Both commands send kind 0; OnUpdatePointEditCommand tells them apart, offering 41242
            // on a segment of kind 2 and 41243 on one of kind 1.
            const int nKind = 0, nIndex = e->m_nPoint;
            SetEditSegmentKind(&nIndex, &nKind);
        }
        break;
    case 41244:
        if (pPath) {
            const int nIndex = e->m_nPoint;
            RipUpPoint(&nIndex);
        }
        break;
    case 41205:
    case 41206: {
        UpdateSelectionFrame(pNoRecompute);
        if (m_listSelected.IsEmpty())
            break;
        CFOCompList shapes;
        shapes.AddList(&m_listSelected);
        m_bEditPoints = TRUE;
        nID == 41205 ? ConvertToPath(&shapes) : ConvertToPolygon(&shapes);
        break;
    }
    case 41200:
    case 41201:
    case 41208:
    case 41207: {
        UpdateSelectionFrame(pNoRecompute);
        if (m_listSelected.GetCount() < 2)
            break;
        CFOCompList shapes;
        shapes.AddList(&m_listSelected);
        if (nID == 41200)
            CombineShapes(&shapes, 0);
        else
            MergeShapes(&shapes, nID == 41201 ? 0 : nID == 41208 ? 1 : 2);
        break;
    }
    case 41204: {
        UpdateSelectionFrame(pNoRecompute);
        CFOCompList shapes;
        for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
            if (CanDismantle(pShape, FALSE))
                shapes.AddTail(pShape);
        if (!shapes.IsEmpty())
            DismantleShapes(&shapes, FALSE);
        break;
    }
    case 41214: OnConnectLines(); break;
    case 41215: OnBreakLine(); break;
    }
    return TRUE;
}

BOOL CFOViewCore::OnUpdatePointEditCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI || !PthCarries(pCmdUI->m_nID))
        return FALSE;
    const UINT nID = pCmdUI->m_nID;
    if (nID == 41214) {
        OnUpdateConnectLines(pCmdUI);
        return TRUE;
    }
    // Both ids share one test, although 41204 parts polygons and 41215 single segments.
    if (nID == 41204 || nID == 41215) {
        OnUpdateBreakLine(pCmdUI);
        return TRUE;
    }
    const BOOL bDesign = m_pModel && m_pModel->IsDesignMode();
    FOPPathPointRef* e = PthSinglePoint(*this);
    FOPathOps* pPath = e ? FOAsPath(e->m_pPath) : nullptr;
    const int n = m_listSelected.GetCount();
    BOOL bEnable = bDesign;
    int nCheck = 0;
    switch (nID) {
    case 41121: nCheck = bDesign && m_bEditPoints; break;
    case 41298:
        if (bDesign && m_selectedPathPoints.GetCount() == 1)
            if (CFOPathShape* p = m_selectedPathPoints.GetAt(0)->m_pPath; p && m_listSelected.Find(p))
                nCheck = p->GetPropSmoothEdit() ? 1 : 0;
        break;
    // e is read only behind pPath, which is null without a single picked point.
    case 41240: bEnable = bDesign && pPath && pPath->CanInsertPoint(e->m_nPoint, e->m_nPolygon, CPoint(0, 0)); break;
    case 41241: bEnable = bDesign && pPath && pPath->CanRemovePointOf(e->m_nPolygon); break;
    case 41242:
    case 41243:
        bEnable = bDesign && pPath && pPath->HasSegmentAfter(e->m_nPolygon, e->m_nPosition) &&
                  pPath->GetSegmentKind(e->m_nPolygon, e->m_nPosition) == (nID == 41242 ? 2 : 1);
        break;
    case 41244: bEnable = bDesign && pPath && pPath->CanClose(); break;
    case 41205:
    case 41206: bEnable = bDesign && n > 0; break;
    // Left for the default are 41200, 41201, 41207 and 41208, which work on at least two shapes.
    default: bEnable = bDesign && n > 1; break;
    }
    pCmdUI->Enable(bEnable);
    pCmdUI->SetCheck(nCheck);
    return TRUE;
}
