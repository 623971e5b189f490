// Edits of single shapes and shape lists that keep the page's bookkeeping (anchors, parent
// bounds, the modified flag) and turn an exception of the shape code into a failure; the
// deletion of every deletable shape as one undoable step; the scaling of a list into a
// rectangle; and the page services the action macros use.
#include "action/foactionhooks.h"
#include "action/foactionmacro.h"
#include "action/foaddremoveaction.h"
#include "action/folinkaction.h"
#include "geometry/fomatrix.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fodrawshape.h"
#include "shape/fopagehooks.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

namespace {

// The page's z-order batch for the action macros, installed for the process by the page core
// unless something else was installed first.
class PageOrderServices : public FOActionPageServices {
public:
    void ClearOrderList(CFODataModel* pModel) override
    {
        if (pModel)
            pModel->ClearOrderList();
    }
    void RebuildFromOrderList(CFODataModel* pModel) override
    {
        if (pModel)
            pModel->RebuildFromOrderList();
    }
};

PageOrderServices g_pageServices;

struct PageServicesInstaller {
    PageServicesInstaller()
    {
        if (!FOGetActionPageServices())
            FOSetActionPageServices(&g_pageServices);
    }
} g_pageServicesInstaller;

// Runs the edit of one shape; TRUE (the page marked modified) unless the shape code throws.
template <typename Fn>
BOOL GuardedEdit(CFODataModel* pModel, CFODrawShape* pShape, Fn fn)
{
    if (!pShape)
        return FALSE;
    try {
        fn();
    } catch (const std::exception&) {
        return FALSE;
    }
    pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

// An anchor move that keeps the centre and text anchors at their relative places.
template <typename Move>
BOOL MoveAnchorKeepingOthers(CFODataModel* pModel, CFODrawShape* pShape, Move move)
{
    return GuardedEdit(pModel, pShape, [&] {
        const CRect rcOld = pShape->GetBoundRect();
        move();
        pShape->ResetTrackPoints();
        pShape->UpdateParentBounds();
        const CRect rcNew = pShape->GetBoundRect();
        pShape->UpdateCenterAnchor(rcOld, rcNew);
        pShape->UpdateTextAnchor(rcOld, rcNew);
    });
}

// v * num / den truncated toward zero; 0 when the result does not fit 32 bits.
LONG ScaleExact(std::int64_t v, std::int64_t num, std::int64_t den)
{
    if (den == 0)
        return 0;
    const std::int64_t r = v * num / den;
    if (r > std::numeric_limits<LONG>::max() || r < std::numeric_limits<LONG>::min())
        return 0;
    return static_cast<LONG>(r);
}

BOOL IsDeleteProtected(CFODrawShape* pShape)
{
    FOPPropertyValue value;
    BOOL bProtect = FALSE;
    return pShape->GetPropValue(value, P_ID_DELETEPROTECT) && value.GetAsBool(bProtect) && bProtect;
}

}  // namespace

// --- list moves and scaling into a rectangle

int CFODataModel::MoveShapes(CFOCompList* pShapes, int dx, int dy)
{
    if (!pShapes || (dx == 0 && dy == 0))
        return 0;
    int nMoved = 0;
    try {
        for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
            CRect rc = pShape->GetBoundRect();
            rc.OffsetRect(dx, dy);
            pShape->OffsetPosition(dx, dy);
            pShape->UpdateParentBounds();
            pShape->SetExtraRect(rc);
            pShape->ResetTrackPoints();
            ++nMoved;
        }
    } catch (const std::exception&) {
        return 0;
    }
    SetModifiedFlag(TRUE);
    return nMoved;
}

void CFODataModel::ScaleShapesToRect(CFOCompList* pShapes, const CRect& rcTarget)
{
    if (!pShapes || pShapes->IsEmpty() || rcTarget.right == FOP_RECT_EMPTY || rcTarget.bottom == FOP_RECT_EMPTY)
        return;
    const std::vector<CFODrawShape*> shapes = FOShapesOf(pShapes);
    FOPRect s;
    for (CFODrawShape* pShape : shapes)
        s.Union(FOPRect(pShape->GetBoundRect()));
    if (s.IsEmpty())
        return;
    CRect rcS(s);
    rcS.NormalizeRect();
    const std::int64_t sw = rcS.Width(), sh = rcS.Height();
    const std::int64_t tw = rcTarget.Width(), th = rcTarget.Height();
    for (CFODrawShape* pShape : shapes) {
        CRect b = pShape->GetBoundRect();
        if (b.IsRectNull())
            continue;
        CRect n = rcTarget;
        if (b != rcS) {
            b.OffsetRect(-rcS.left, -rcS.top);
            if (sw == 0) {
                n.left = 0;
                n.right = static_cast<LONG>(tw);
            } else {
                n.left = ScaleExact(b.left, tw, sw);
                n.right = ScaleExact(b.right, tw, sw);
            }
            if (sh == 0) {
                n.top = 0;
                n.bottom = static_cast<LONG>(th);
            } else {
                n.top = ScaleExact(b.top, th, sh);
                n.bottom = ScaleExact(b.bottom, th, sh);
            }
            n.OffsetRect(rcTarget.left, rcTarget.top);
        }
        pShape->SetPosition(n);
        pShape->UpdateBounds();
    }
}

// --- guarded single-shape edits

BOOL CFODataModel::MoveShapeVertex(CFODrawShape* pShape, int nIndex, int x, int y)
{
    // A link keeps the moved point: its automatic route is off for the move, as for its bends.
    FOLinkOps* pLink = pShape ? FOAsLink(pShape) : nullptr;
    const int nSaved = pLink ? pLink->GetAutoLayoutState() : 0;
    if (pLink)
        pLink->SetAutoLayoutState(0);
    const BOOL bDone = GuardedEdit(this, pShape, [&] {
        const CRect rcOld = pShape->GetBoundRect();
        pShape->MoveVertex(nIndex, x, y);
        pShape->UpdateParentBounds();
        const CRect rcNew = pShape->GetBoundRect();
        pShape->UpdateCenterAnchor(rcOld, rcNew);
        pShape->UpdateTextAnchor(rcOld, rcNew);
    });
    if (pLink)
        pLink->SetAutoLayoutState(nSaved);
    return bDone;
}

BOOL CFODataModel::MoveLinkSegment(CFODrawShape* pShape, int nIndex, int dx, int dy)
{
    auto* pCorner = dynamic_cast<FOCornerLinkOps*>(pShape);
    FOLinkOps* pLink = FOAsLink(pShape);
    if (!pCorner || !pLink)
        return FALSE;
    BOOL bMoved = FALSE;
    const int nSaved = pLink->GetAutoLayoutState();
    const BOOL bDone = GuardedEdit(this, pShape, [&] {
        pLink->SetAutoLayoutState(0);
        bMoved = pCorner->MoveSegment(nIndex, dx, dy);
        pShape->UpdateParentBounds();
    });
    pLink->SetAutoLayoutState(nSaved);
    return bDone && bMoved;
}

BOOL CFODataModel::MoveLinkPoint(CFODrawShape* pShape, int nIndex, int x, int y)
{
    auto* pCorner = dynamic_cast<FOCornerLinkOps*>(pShape);
    FOLinkOps* pLink = FOAsLink(pShape);
    if (!pCorner || !pLink || !pCorner->IsTurnCornerLink() || nIndex < 0 || nIndex >= pShape->GetPointCount())
        return FALSE;
    const int nSaved = pLink->GetAutoLayoutState();
    const BOOL bDone = GuardedEdit(this, pShape, [&] {
        pLink->SetAutoLayoutState(0);
        // The turn-corner link squares its corners again after the point move.
        const POINT pt = pShape->GetPointArray()[nIndex];
        pShape->MoveVertex(nIndex, x - pt.x, y - pt.y);
        pShape->UpdateParentBounds();
    });
    pLink->SetAutoLayoutState(nSaved);
    return bDone;
}

BOOL CFODataModel::MoveShapeAnchor(CFODrawShape* pShape, int dx, int dy)
{
    return MoveAnchorKeepingOthers(this, pShape, [&] { pShape->MoveAnchor(dx, dy); });
}

BOOL CFODataModel::MoveShapeExtAnchor(CFODrawShape* pShape, int dx, int dy)
{
    return MoveAnchorKeepingOthers(this, pShape, [&] { pShape->MoveExtAnchor(dx, dy); });
}

BOOL CFODataModel::MoveShapeThirdAnchor(CFODrawShape* pShape, int dx, int dy)
{
    return MoveAnchorKeepingOthers(this, pShape, [&] { pShape->MoveThirdAnchor(dx, dy); });
}

BOOL CFODataModel::MoveShapeFourAnchor(CFODrawShape* pShape, int dx, int dy)
{
    return MoveAnchorKeepingOthers(this, pShape, [&] { pShape->MoveFourAnchor(dx, dy); });
}

BOOL CFODataModel::MoveShapeFiveAnchor(CFODrawShape* pShape, int dx, int dy)
{
    return MoveAnchorKeepingOthers(this, pShape, [&] { pShape->MoveFiveAnchor(dx, dy); });
}

BOOL CFODataModel::MoveShapeTextAnchor(CFODrawShape* pShape, int dx, int dy)
{
    return MoveAnchorKeepingOthers(this, pShape, [&] { pShape->MoveTextAnchor(dx, dy); });
}

BOOL CFODataModel::MoveShapeCenterAnchor(CFODrawShape* pShape, int dx, int dy)
{
    return GuardedEdit(this, pShape, [&] {
        pShape->MoveCenterAnchor(dx, dy);
        pShape->ResetTrackPoints();
        pShape->UpdateParentBounds();
    });
}

BOOL CFODataModel::ResizeShapeByHandle(CFODrawShape* pShape, const CPoint& ptOffset, int nHandle)
{
    return GuardedEdit(this, pShape, [&] {
        CRect rcBase;
        pShape->GetBasePointsRect(rcBase);
        const CRect rcOld = pShape->GetBoundRect();
        const CFOMatrix identity;
        const CFOMatrix* pMatrix = pShape->GetMatrix();
        pShape->ApplyFrameResize(rcBase, pMatrix ? *pMatrix : identity, ptOffset, nHandle);
        pShape->ResetTrackPoints();
        pShape->UpdateParentBounds();
        pShape->UpdateBounds();
        const CRect rcNew = pShape->GetBoundRect();
        pShape->UpdateCenterAnchor(rcOld, rcNew);
        pShape->UpdateTextAnchor(rcOld, rcNew);
    });
}

BOOL CFODataModel::ClipPageRect(CFOCompList*, int&, int&) { return TRUE; }

// --- deletion as one step

void CFODataModel::DeleteShapes()
{
    if (m_shapes.IsEmpty())
        return;
    CFOCompList list;
    std::vector<CFORemoveLinkAction*> links;
    for (int i = 0; i < GetShapeCount(); ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (!pShape || IsDeleteProtected(pShape) || pShape->GetParentShape())
            continue;
        if (FOLinkOps* pLink = FOAsLink(pShape)) {
            auto* pRemove = new CFORemoveLinkAction(this, pShape);
            pRemove->SetLinkStart(pLink->GetStartPort());
            pRemove->SetLinkEnd(pLink->GetEndPort());
            links.push_back(pRemove);
        } else {
            list.AddTail(pShape);
        }
    }
    if (list.IsEmpty() && links.empty())
        return;
    // The shapes go first and the links after them, last link first: undoing appends the
    // links again in their order and then puts every shape back at the index it had, so the
    // whole order returns.
    auto* pMacro = new CFODirectActionMacro(this);
    if (!list.IsEmpty())
        pMacro->AddAction(new CFORemoveCompsAction(this, &list));
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        pMacro->AddAction(*it);
    if (!m_history.DoAction(pMacro, 1))
        delete pMacro;
}

void CFODataModel::CopyShapesToList(FOPContainer* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < GetShapeCount(); ++i)
        if (CFODrawShape* pShape = GetShapeAt(i)) {
            SetShapeZIndex(pShape, i);
            pList->AddRefAppend(pShape);
        }
}
