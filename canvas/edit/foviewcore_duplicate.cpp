// Copies of the selection placed by an offset, mirrored along a line or rotated about a centre,
// each as one undoable addition with the links among the copies joined to the copied ports;
// and the fit of shapes into a rectangle.
#include "core/foviewcore.h"

#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "action/foaddremoveaction.h"
#include "action/fomoveaction.h"
#include "action/foscaleaction.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

#include <functional>
#include <memory>

namespace {

// A state string with a state text: the value written again as text.
void DupRewriteState(CFODrawShape* pShape)
{
    CString strState;
    pShape->GetPropString(strState, P_ID_STATE_STRING);
    const CString strText = pShape->GetStateString();
    if (!strState.IsEmpty() && !strText.IsEmpty())
        pShape->SetPropString(P_ID_STATE_VALUE, strText);
}

// Move and Mirror place each copy through the transform they are given. Move also sets the extra
// rectangle, and Rotate ignores the transform and works out its own centre.
enum class DupPlace { Move, Mirror, Rotate };

// Copies the selection, places each copy, joins the links again and adds everything as one action.
// The cx and cy passed in do not matter: Rotate overwrites them and the other kinds never read
// them.
void DupPlaceCopies(CFOViewCore& core, DupPlace kind, const std::function<void(CFODrawShape*)>& transform,
                    const CSize& offset, double cx, double cy, int nAngle)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (!pModel)
        return;
    CFOCompList copies;
    core.CopySelectedShapes(&copies);
    if (copies.IsEmpty())
        return;
    CPoint c0;
    // The centre is kept in two forms: with edges at 10 and 25, cx is 17.5 for the rotation, while
    // c0 holds the whole number 17 for the correction after it. A single copy turns about the
    // rotate centre of the first selected shape instead.
    if (kind == DupPlace::Rotate) {
        CRect u = pModel->GetListBoundRect(&copies);
        u.NormalizeRect();
        cx = (u.left + u.right) * 0.5;
        cy = (u.top + u.bottom) * 0.5;
        c0 = CPoint((u.left + u.right) / 2, (u.top + u.bottom) / 2);
        if (copies.GetCount() == 1) {
            if (CFODrawShape* pFirst = core.GetFirstSelected()) {
                pFirst->UpdateBounds();
                pFirst->GetRotateCenterD(cx, cy);
            }
        }
    }
    FOPContainer working(1024, 16, 16);
    for (CFODrawShape* c : FOShapesOf(&copies)) {
        // Taken before the copy is moved. Read afterwards, the bounds would already hold the
        // offset, and adding it would count it twice.
        CRect r = c->GetBoundRect();
        r.OffsetRect(offset);
        // The copy lets go of its port links here; ReattachLinksInContainer joins them anew once
        // all copies are in place.
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(c))
            pPorts->DisconnectAllPortLinks();
        if (kind == DupPlace::Rotate)
            c->RotateAround(static_cast<double>(nAngle), cx, cy);
        else
            transform(c);
        c->UpdateParentBounds();
        c->UpdateBounds();
        c->AddToList(&working);
        if (core.m_bRenamePasted) {
            const CString strName = pModel->MakeUniqueShapeName(c->GetShapeType());
            c->SetPropString(P_ID_NAME, strName);
        }
        if (kind == DupPlace::Move)
            c->SetExtraRect(r);
        c->ResetTrackPoints();
    }
    // Turning several shapes can shift the centre of their common box, so the group is moved back:
    // from c0 (50, 50) to c2 (53, 48) the correction is (-3, 2).
    if (kind == DupPlace::Rotate && copies.GetCount() > 1) {
        CRect u = pModel->GetListBoundRect(&copies);
        u.NormalizeRect();
        const CPoint c2((u.left + u.right) / 2, (u.top + u.bottom) / 2);
        if (c2 != c0)
            pModel->MoveShapes(&copies, c0.x - c2.x, c0.y - c2.y);
    }
    // Links among the copies find the copied ports by their stored end numbers.
    FOPContainer top(1024, 16, 16);
    for (CFODrawShape* c : FOShapesOf(&copies))
        top.Append(c);
    pModel->ReattachLinksInContainer(&top);
    working.Clear();
    auto* pAction = new CFOAddCompsAction(pModel, &copies);
    if (!pModel->GetHistory().DoAction(pAction, 1))
        delete pAction;
}

}  // namespace

// Appends a copy of each copyable shape to the list, leaving out those whose Copy gives null. The
// originals are touched too: they are updated before copying, and their state value is rewritten
// like that of the copy.
void CFOViewCore::CopySelectedShapes(CFOCompList* pOut)
{
    if (!pOut || !m_pModel)
        return;
    FOPContainer collected(1024, 16, 16);
    CollectCopyable(&collected);
    if (collected.IsEmpty())
        return;
    const int nNoPool = 0;
    m_pModel->PrepareForSave(&collected, &nNoPool);
    for (ULONG i = 0; i < collected.GetCount(); ++i) {
        auto* s = static_cast<CFODrawShape*>(collected.GetObject(i));
        if (!s)
            continue;
        s->OnBeforeCopy();
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(s))
            pComposite->InitialUpdateChildren();
        else
            s->OnInitialUpdate();
        CFODrawShape* c = s->Copy();
        // Called before the null test, so that each OnBeforeCopy has its counterpart even when
        // copying fails.
        s->OnAfterCopy();
        if (!c)
            continue;
        pOut->AddTail(c);
        DupRewriteState(s);
        DupRewriteState(c);
        c->UpdateBounds();
    }
    // A separate loop, because the one above skips ahead when a copy fails and that shape has to
    // be released as well.
    for (ULONG i = 0; i < collected.GetCount(); ++i)
        if (auto* s = static_cast<CFODrawShape*>(collected.GetObject(i)))
            s->Release();
}

void CFOViewCore::MoveShapesCopy(const POINT* pOffset)
{
    if (!pOffset)
        return;
    const int dx = pOffset->x, dy = pOffset->y;
    // The offset goes in twice: the lambda moves the copy by it, and the size shifts the extra
    // rectangle to match.
    DupPlaceCopies(*this, DupPlace::Move, [&](CFODrawShape* c) { c->OffsetPosition(dx, dy); }, CSize(dx, dy), 0, 0,
                   0);
}

void CFOViewCore::MirrorShapesCopy(const POINT* pFrom, const POINT* pTo)
{
    if (!pFrom || !pTo)
        return;
    const POINT a = *pFrom, b = *pTo;
    DupPlaceCopies(*this, DupPlace::Mirror, [&](CFODrawShape* c) { c->TrackSkew(&a, &b); }, CSize(0, 0), 0, 0, 0);
}

void CFOViewCore::RotateShapesCopy(const int* pnAngle)
{
    if (!pnAngle)
        return;
    // The empty transform is allowed only because the Rotate branch never calls it; calling it
    // would throw.
    DupPlaceCopies(*this, DupPlace::Rotate, nullptr, CSize(0, 0), 0, 0, *pnAngle);
}

// Fits the common bounds of the shapes to the target by a scale, a move or both, always through
// one undoable step, and does nothing if they already match.
void CFOViewCore::SetShapesRect(CFOCompList* pShapes, const RECT* pTarget)
{
    if (!pShapes || pShapes->IsEmpty() || !pTarget || !m_pModel)
        return;
    CRect u;
    bool bFirst = true;
    for (CFODrawShape* p : FOShapesOf(pShapes)) {
        const CRect r = p->GetBoundRect();
        // The first rectangle is taken as it is, since a union passes over empty ones and a lone
        // flat line would lose its position.
        if (bFirst)
            u = r;
        else
            u.UnionRect(u, r);
        bFirst = false;
    }
    u.NormalizeRect();
    const CRect t(*pTarget);
    if (u == t)
        return;
    // A box without width or height has nothing to divide by and keeps the factor 1 on that axis.
    const double sx = u.Width() == 0 ? 1.0 : double(t.right - t.left) / double(u.Width());
    const double sy = u.Height() == 0 ? 1.0 : double(t.bottom - t.top) / double(u.Height());
    if (u.left == t.left && u.top == t.top) {
        RecordNewScale(pShapes, sx, sy, 0);
        return;
    }
    if (u.Width() == t.Width() && u.Height() == t.Height()) {
        MoveShapesBy(pShapes, t.left - u.left, t.top - u.top);
        return;
    }
    // Scale and move form one undo step. From (0, 0, 100, 50) to (20, 10, 220, 110) both factors
    // are 2 and the move is (20, 10). The move is measured from the old top-left corner, so it
    // counts on the scale leaving that corner in place.
    auto* pMacro = new CFODirectActionMacro(m_pModel);
    CString strName;
    FOLoadActionString(IDS_FOCMD_POSITION_SHAPE, strName);
    pMacro->SetActionName(strName);
    pMacro->AddAction(new CFONewScaleAction(m_pModel, pShapes, sx, sy, u, 0));
    pMacro->AddAction(new CFOMoveCompsAction(m_pModel, pShapes, t.left - u.left, t.top - u.top));
    if (!m_pModel->GetHistory().DoAction(pMacro, 1))
        delete pMacro;
}
