#include "action/foactionpageops.h"
#include "afxjoints.h"

#include "geom/folinerect.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "support/fopcontainer.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

namespace {

// Links and ports through the page's port and link interfaces. A port belongs to the shape
// that carries it (its parent); a port's links are found among the page's shapes.
class DefaultLinkServices : public FOLinkActionServices {
public:
    BOOL IsLink(CFODrawShape* pShape) override { return FOAsLink(pShape) != nullptr; }
    BOOL IsPort(CFODrawShape* pShape) override { return FOAsPort(pShape) != nullptr; }
    CFODrawShape* GetLinkPort(CFODrawShape* pLink, BOOL bStart) override
    {
        FOLinkOps* p = FOAsLink(pLink);
        return p ? (bStart ? p->GetStartPort() : p->GetEndPort()) : nullptr;
    }
    void SetLinkPort(CFODrawShape* pLink, BOOL bStart, CFODrawShape* pPort) override
    {
        if (FOLinkOps* p = FOAsLink(pLink)) {
            if (bStart)
                p->SetStartPort(pPort);
            else
                p->SetEndPort(pPort);
        }
    }
    void AddLinkToPort(CFODrawShape* pPort, CFODrawShape* pLink) override
    {
        FOPortOps* p = FOAsPort(pPort);
        if (p && pLink && !p->HasLink(pLink))
            p->AddLink(pLink);
    }
    void RemoveLinkFromPort(CFODrawShape* pPort, CFODrawShape* pLink) override
    {
        if (FOPortOps* p = FOAsPort(pPort))
            p->RemoveLink(pLink);
    }
    BOOL CanAcceptLink(CFODrawShape* pPort) override
    {
        FOPortOps* p = FOAsPort(pPort);
        return p && p->CanAcceptLink();
    }
    CFODrawShape* GetPortOwner(CFODrawShape* pPort) override { return pPort ? pPort->GetParentShape() : nullptr; }
    void RecalcRoute(CFODrawShape* pLink) override
    {
        if (FOLinkOps* p = FOAsLink(pLink))
            p->RecalcRoute();
    }
    void CollectPortLinks(CFODataModel* pModel, CFODrawShape* pShape, std::vector<CFODrawShape*>& links) override
    {
        if (!pModel || !pShape || !dynamic_cast<CFODrawPortsShape*>(pShape))
            return;
        FOPContainer flat(1024, 64, 64);
        for (int i = 0; i < pModel->GetShapeCount(); ++i)
            if (CFODrawShape* p = pModel->GetShapeAt(i))
                p->AddToList(&flat);
        for (ULONG i = 0; i < flat.GetCount(); ++i) {
            auto* pLink = static_cast<CFODrawShape*>(flat.GetObject(i));
            FOLinkOps* pOps = FOAsLink(pLink);
            if (!pOps)
                continue;
            const CFODrawShape* pStart = pOps->GetStartPort();
            const CFODrawShape* pEnd = pOps->GetEndPort();
            const BOOL bAttached = (pStart && pStart->GetParentShape() == pShape) ||
                                   (pEnd && pEnd->GetParentShape() == pShape);
            if (bAttached && std::find(links.begin(), links.end(), pLink) == links.end())
                links.push_back(pLink);
        }
    }
    BOOL RemovePort(CFODrawShape* pOwner, CFODrawShape* pPort) override
    {
        auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pOwner);
        if (!pPorts || !pPorts->RemovePort(pPort))
            return FALSE;
        pPorts->UpdateBounds();
        return TRUE;
    }
};

FOActionPageOps g_defaultOps;
FOActionPageOps* g_pOps = nullptr;
AFX_JOINT("FOSetActionPageOps", g_pOps == nullptr);
DefaultLinkServices g_defaultLinks;
FOLinkActionServices* g_pLinks = nullptr;
AFX_JOINT("FOSetLinkActionServices", g_pLinks == nullptr);

// Holds a reference for the scope.
class ShapeRef {
public:
    explicit ShapeRef(CFODrawShape* pShape) : m_pShape(pShape)
    {
        if (m_pShape)
            m_pShape->AddRef();
    }
    ~ShapeRef()
    {
        if (m_pShape)
            m_pShape->Release();
    }
    ShapeRef(const ShapeRef&) = delete;
    ShapeRef& operator=(const ShapeRef&) = delete;

private:
    CFODrawShape* m_pShape;
};

// The union of the shapes' bounding rectangles; FALSE when there is none.
BOOL UnionOfBounds(const CFOCompList* pList, CRect& rcUnion)
{
    BOOL bAny = FALSE;
    for (CFODrawShape* pShape : FOShapesOf(pList)) {
        CRect rc = pShape->GetBoundRect();
        rc.NormalizeRect();
        if (!bAny) {
            rcUnion = rc;
            bAny = TRUE;
        } else {
            rcUnion.left = std::min(rcUnion.left, rc.left);
            rcUnion.top = std::min(rcUnion.top, rc.top);
            rcUnion.right = std::max(rcUnion.right, rc.right);
            rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
        }
    }
    return bAny;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Installation

FOActionPageOps& FOGetActionPageOps()
{
    return g_pOps ? *g_pOps : g_defaultOps;
}

FOActionPageOps* FOSetActionPageOps(FOActionPageOps* pOps)
{
    FOActionPageOps* pOld = g_pOps;
    g_pOps = pOps;
    return pOld;
}

FOLinkActionServices* FOSetLinkActionServices(FOLinkActionServices* pServices)
{
    FOLinkActionServices* pOld = g_pLinks;
    g_pLinks = pServices;
    return pOld;
}

FOLinkActionServices* FOGetLinkActionServices()
{
    return g_pLinks ? g_pLinks : &g_defaultLinks;
}

BOOL FOIsLinkShape(CFODrawShape* pShape)
{
    return pShape && FOGetLinkActionServices()->IsLink(pShape);
}

BOOL FOIsPortShape(CFODrawShape* pShape)
{
    return pShape && FOGetLinkActionServices()->IsPort(pShape);
}

// ---------------------------------------------------------------------------------------------
// The shape list

int FOActionPageOps::IndexOfShape(CFODataModel* pModel, CFODrawShape* pShape)
{
    return pModel ? pModel->IndexOfShape(pShape) : -1;
}

BOOL FOActionPageOps::InsertShape(CFODataModel* pModel, CFODrawShape* pShape, int nIndex)
{
    return pModel && pModel->InsertShape(pShape, nIndex);
}

BOOL FOActionPageOps::MoveShapeToIndex(CFODataModel* pModel, CFODrawShape* pShape, int nIndex)
{
    const int nFrom = IndexOfShape(pModel, pShape);
    if (nFrom < 0)
        return FALSE;
    const int nCount = pModel->GetShapeCount();
    const int nTo = nIndex < 0 ? 0 : std::min(nIndex, nCount - 1);
    if (nTo == nFrom)
        return TRUE;
    // The list keeps its one reference across the move.
    FOPContainer* pList = pModel->GetShapeList();
    pList->Remove(static_cast<ULONG>(nFrom));
    pList->Insert(pShape, static_cast<ULONG>(nTo));
    pModel->SetDirtyValue(1);
    pModel->InvalidateBounds();
    pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

void FOActionPageOps::BringToFront(CFODataModel* pModel, CFODrawShape* pShape)
{
    if (pModel && pShape)
        pModel->MoveShapeToFront(pShape);
}

void FOActionPageOps::SendToBack(CFODataModel* pModel, CFODrawShape* pShape)
{
    if (pModel && pShape)
        pModel->MoveShapeToBack(pShape);
}

void FOActionPageOps::BringForward(CFODataModel* pModel, CFODrawShape* pShape)
{
    if (pModel && pShape)
        pModel->MoveShapeForward(pShape);
}

void FOActionPageOps::SendBackward(CFODataModel* pModel, CFODrawShape* pShape)
{
    // The back-most shape stays where it is: it does not wrap round to the front.
    if (pModel && pShape)
        pModel->MoveShapeBackward(pShape);
}

// ---------------------------------------------------------------------------------------------
// Moving

BOOL FOActionPageOps::MoveShape(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
{
    return pModel && pModel->MoveShape(pShape, dx, dy);
}

int FOActionPageOps::MoveShapes(CFODataModel* pModel, CFOCompList* pShapes, int dx, int dy)
{
    return pModel ? pModel->MoveShapes(pShapes, dx, dy) : 0;
}

BOOL FOActionPageOps::IsKeepInside(CFODataModel*)
{
    return FALSE;
}

void FOActionPageOps::ClampMoveOffset(CFODataModel* pModel, CFOCompList* pShapes, int& dx, int& dy)
{
    if (!pModel || !IsKeepInside(pModel) || pModel->GetLayoutOptionA())
        return;
    CRect rcUnion;
    if (!UnionOfBounds(pShapes, rcUnion))
        return;
    CRect rcPage = pModel->GetCanvasRect();
    rcPage.NormalizeRect();

    const BOOL bWider = rcUnion.Width() > rcPage.Width();
    const BOOL bTaller = rcUnion.Height() > rcPage.Height();
    // Pushes the moved union back inside along one axis: from the far edge first.
    const auto pushX = [&](int& d) {
        if (rcUnion.right + d > rcPage.right)
            d = rcPage.right - rcUnion.right;
        if (rcUnion.left + d < rcPage.left)
            d = rcPage.left - rcUnion.left;
    };
    const auto pushY = [&](int& d) {
        if (rcUnion.bottom + d > rcPage.bottom)
            d = rcPage.bottom - rcUnion.bottom;
        if (rcUnion.top + d < rcPage.top)
            d = rcPage.top - rcUnion.top;
    };

    if (bWider && bTaller) {
        dx = rcPage.left - rcUnion.left;
        dy = rcPage.top - rcUnion.top;
    } else if (bTaller) {
        // A selection taller than the page that is at its top already does not move.
        if (rcUnion.top == rcPage.top) {
            dx = dy = 0;
            return;
        }
        dy = rcPage.top - rcUnion.top;
        pushX(dx);
    } else if (bWider) {
        if (rcUnion.left == rcPage.left) {
            dx = dy = 0;
            return;
        }
        dx = rcPage.left - rcUnion.left;
        pushY(dy);
    } else {
        pushX(dx);
        pushY(dy);
    }
}

BOOL FOActionPageOps::MoveShapeVertex(CFODataModel* pModel, CFODrawShape* pShape, int nIndex, int dx, int dy)
{
    if (!pModel || !pModel->MoveShapeVertex(pShape, nIndex, dx, dy))
        return FALSE;
    pShape->ResetTrackPoints();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Mirroring, skewing, turning and scaling

BOOL FOActionPageOps::MirrorShapes(CFODataModel* pModel, CFOCompList* pShapes, CFOCompList*, const CPoint& ptA,
                                   const CPoint& ptB)
{
    if (ptA == ptB)
        return FALSE;
    try {
        for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
            if (!pShape->HasFrameHandles())
                continue;
            pShape->MirrorAroundLine(ptA, ptB);
            pShape->UpdateParentBounds();
        }
    } catch (const std::exception&) {
        return FALSE;
    }
    if (pModel)
        pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL FOActionPageOps::SkewShapesX(CFODataModel* pModel, CFOCompList* pShapes, int nAngle, double cx, double cy)
{
    if (!pModel || !pModel->SkewShapesX(pShapes, nAngle, cx, cy))
        return FALSE;
    pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL FOActionPageOps::SkewShapesY(CFODataModel* pModel, CFOCompList* pShapes, int nAngle, double cx, double cy)
{
    if (!pModel || !pModel->SkewShapesY(pShapes, nAngle, cx, cy))
        return FALSE;
    pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL FOActionPageOps::RotateShapeAbout(CFODataModel* pModel, CFODrawShape* pShape, double cx, double cy, int nAngle)
{
    return pModel && pModel->RotateShapeAbout(pShape, cx, cy, nAngle);
}

BOOL FOActionPageOps::RotateListAround(CFODataModel* pModel, CFOCompList* pShapes, CFOCompList* pSelection, double cx,
                                       double cy, int nAngle)
{
    if (!pModel)
        return FALSE;
    try {
        if (!pModel->RotateListAround(pShapes, pSelection, cx, cy, nAngle))
            return FALSE;
    } catch (const std::exception&) {
        return FALSE;
    }
    pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL FOActionPageOps::ScaleShapeAbout(CFODataModel* pModel, CFODrawShape* pShape, double sx, double sy, int nHandle)
{
    return pModel && pModel->ScaleShapeAbout(pShape, sx, sy, nHandle);
}

BOOL FOActionPageOps::ScaleShapesAbout(CFODataModel* pModel, CFOCompList* pShapes, double& x, double& y, double sx,
                                       double sy)
{
    return pModel && pModel->ScaleShapesAbout(pShapes, &x, &y, sx, sy);
}

BOOL FOActionPageOps::SetPageSizeFromShape(CFODataModel* pModel, CFODrawShape* pFormShape, CRect rcNew)
{
    if (!pModel || !pFormShape)
        return FALSE;
    try {
        pFormShape->SetExtraRect(pFormShape->GetNormalRect());
        rcNew.NormalizeRect();
        pModel->SetCanvasSize(rcNew);
        const CRect rc = pModel->GetCanvasRect();
        const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
        const int nCorners = 4;
        pFormShape->SetPoints(corners, &nCorners);
        pFormShape->UpdateBounds();
    } catch (const std::exception&) {
        return FALSE;
    }
    pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Bounds and links

void FOActionPageOps::UpdateShapesAndLinks(CFODataModel* pModel, const CFOCompList& shapes, CFOCompList& out)
{
    const std::vector<CFODrawShape*> list = FOShapesOf(&shapes);
    std::unordered_set<CFODrawShape*> held;
    for (CFODrawShape* pShape : FOShapesOf(&out))
        held.insert(pShape);
    std::vector<CFODrawShape*> links;
    FOLinkActionServices* pLinks = FOGetLinkActionServices();
    for (CFODrawShape* pShape : list) {
        pShape->UpdateBounds();
        pLinks->CollectPortLinks(pModel, pShape, links);
    }
    for (CFODrawShape* pLink : links)
        if (pLink && held.insert(pLink).second)
            out.AddTail(pLink);
}

// ---------------------------------------------------------------------------------------------
// Composite helpers

int FOFindChildIndex(CFOCompositeShape* pComposite, CFODrawShape* pChild)
{
    if (!pComposite || !pChild)
        return -1;
    int i = 0;
    const CFOCompList* pList = pComposite->GetChildren();
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos; ++i)
        if (pList->GetNext(pos) == pChild)
            return i;
    return -1;
}

void FOInsertChildBefore(CFOCompositeShape* pComposite, CFODrawShape* pChild, CFODrawShape* pBefore)
{
    if (!pComposite || !pChild || pComposite->ContainsChild(pChild))
        return;
    ShapeRef keep(pChild);
    pComposite->AddChild(pChild);
    if (!pBefore || pBefore == pChild || !pComposite->ContainsChild(pChild))
        return;
    CFOCompList* pList = pComposite->GetChildren();
    CFOCompList::POSITION posBefore = pList->Find(pBefore);
    if (!posBefore)
        return;
    pList->RemoveAt(pList->Find(pChild));
    pList->InsertBefore(posBefore, pChild);
}

void FOInsertChildAt(CFOCompositeShape* pComposite, CFODrawShape* pChild, int nIndex)
{
    if (!pComposite)
        return;
    FOInsertChildBefore(pComposite, pChild, nIndex >= 0 ? pComposite->GetChildAt(nIndex) : nullptr);
}

// ---------------------------------------------------------------------------------------------
// FOGeometrySnapshot

struct FOGeometrySnapshot::Entry {
    CFODrawShape* pShape = nullptr;  // one reference held
    FOShapeGeometryState* pState = nullptr;
    CPoint ptCentre[2];
    CPoint ptText[2];
    BOOL bTop = FALSE;
};

FOGeometrySnapshot::~FOGeometrySnapshot()
{
    for (Entry* p : m_entries) {
        delete p->pState;
        p->pShape->Release();
        delete p;
    }
}

void FOGeometrySnapshot::Capture(CFODrawShape* pShape, BOOL bDeep)
{
    if (pShape)
        Add(pShape, bDeep, TRUE);
}

void FOGeometrySnapshot::Add(CFODrawShape* pShape, BOOL bDeep, BOOL bTop)
{
    auto* p = new Entry;
    p->pShape = pShape;
    pShape->AddRef();
    p->bTop = bTop;
    m_entries.push_back(p);
    p->pState = pShape->CaptureGeometryState();
    for (int i = 0; i < 2; ++i) {
        p->ptCentre[i] = pShape->GetAnchor(CFODrawShape::kAnchorCenter, i);
        p->ptText[i] = pShape->GetAnchor(CFODrawShape::kAnchorText, i);
    }
    if (!bDeep)
        return;
    if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape))
        for (int i = 0; i < pPorts->GetPortCount(); ++i)
            if (CFODrawShape* pPort = pPorts->PortFromNumber(i))
                Add(pPort, TRUE, FALSE);
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
        for (CFODrawShape* pChild : FOShapesOf(pComposite->GetChildren()))
            Add(pChild, TRUE, FALSE);
}

void FOGeometrySnapshot::Restore() const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const Entry* p = *it;
        p->pShape->ApplyGeometryState(p->pState);
        for (int i = 0; i < 2; ++i) {
            p->pShape->SetAnchor(CFODrawShape::kAnchorCenter, i, p->ptCentre[i]);
            p->pShape->SetAnchor(CFODrawShape::kAnchorText, i, p->ptText[i]);
        }
        p->pShape->ResetTrackPoints();
        p->pShape->UpdateBounds();
    }
    for (const Entry* p : m_entries)
        if (p->bTop)
            p->pShape->UpdateParentBounds();
}
