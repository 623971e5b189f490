/*
 * Keeps a band's shapes in m_shapes by counted reference and takes them through adding, removing,
 * copying, hit testing, storing and loading. Shapes entering the band are given its model and view
 * and have their bounds refreshed. Links survive a copy or a load by number: the ends are numbered
 * first, the new shapes are gathered in one flat list, and ReconnectLinks looks the ports up in it
 * once all are there. Files go through the same Serialize in both directions.
 */
#include "page/fobandshape.h"

#include "action/foaction.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include "archive.h"
#include "coll.h"
#include "exception.h"
#include "file.h"
#include "geometry/foarea.h"
#include "page/foarchivefile.h"
#include "page/foportlinks.h"
#include "dc.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fodrawportsshape.h"

#include <algorithm>
#include <array>
#include <vector>

IMPLEMENT_DYNAMIC(CFOBandShape, CObject)
IMPLEMENT_SERIAL(CFOBackShape, CFOBandShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOHeadFooterShape, CFOBandShape, 1 | VERSIONABLE_SCHEMA)

CFOBandShape::CFOBandShape(CFODataModel* pModel) : m_pModel(pModel) {}

// The band only gives up its references to the shapes, while the actions in the two rings belong
// to it and are deleted.
CFOBandShape::~CFOBandShape()
{
    m_shapes.ReleaseAll<CFODrawShape>();
    ClearActionRings();
}

// The ring holds untyped pointers, so each one is cast back before the delete to let the action's
// destructor run.
void CFOBandShape::DeleteRing(FONamedPtrRing& ring)
{
    while (!ring.IsEmpty()) {
        void* p = ring.Pop();
        if (!p)
            break;
        delete static_cast<CFOBaseAction*>(p);
    }
}

void CFOBandShape::ClearActionRings()
{
    DeleteRing(m_undo);
    DeleteRing(m_redo);
}

// SetCapacity hands back the actions that no longer fit the smaller ring, and nothing else would
// delete them.
void CFOBandShape::SetUndoLimit(int n)
{
    for (void* p : m_undo.SetCapacity(n))
        delete static_cast<CFOBaseAction*>(p);
}

void CFOBandShape::SetRedoLimit(int n)
{
    for (void* p : m_redo.SetCapacity(n))
        delete static_cast<CFOBaseAction*>(p);
}

// A negative index is caught before the cast, which would turn -1 into a huge unsigned number.
CFODrawShape* CFOBandShape::GetShapeAt(int nIndex) const
{
    return nIndex < 0 ? nullptr : static_cast<CFODrawShape*>(m_shapes.GetObject(static_cast<ULONG>(nIndex)));
}

// Without a model in the band, the shape keeps the model and view it has. The methods that add or
// insert several shapes differ in this and pass the null on.
void CFOBandShape::AddShape(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    pShape->UpdateBounds();
    if (m_pModel) {
        pShape->SetModel(m_pModel);
        pShape->SetView(m_pModel->GetFirstObserver());
    }
    m_shapes.AddRefAppend(pShape);
}

void CFOBandShape::RemoveShape(CFODrawShape* pShape)
{
    const ULONG n = m_shapes.GetPos(pShape);
    // A position at or beyond the count means that the band does not hold the shape, and nothing
    // is released.
    if (n < m_shapes.GetCount())
        m_shapes.RemoveAtRelease<CFODrawShape>(n);
}

int CFOBandShape::RemoveAllShapes()
{
    const int n = GetShapeCount();
    m_shapes.ReleaseAll<CFODrawShape>();
    return n;
}

// Passes the model on to the shapes already held; their view stays as it is. Returns the number of
// shapes.
int CFOBandShape::SetModel(CFODataModel* pModel)
{
    m_pModel = pModel;
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i)
        GetShapeAt(i)->SetModel(pModel);
    return n;
}

int CFOBandShape::UpdateShapeBounds()
{
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i)
        GetShapeAt(i)->UpdateBounds();
    return n;
}

// Replaces the band's shapes with copies of the source's and connects the copied links to the
// copied ports. The band has no model afterwards, until SetModel gives it one. Copying a band onto
// itself does nothing, as its shapes would be removed before they could be copied.
void CFOBandShape::CopyFrom(const CFOBandShape& source)
{
    if (&source == this)
        return;
    m_pModel = nullptr;
    m_nFormatVersion = source.m_nFormatVersion;
    m_bEditing = 0;
    RemoveAllShapes();
    // The source's links take the numbers of their ends, which their copies carry over to
    // find the copied ports.
    const int bWithPool = 0;
    // The cast is needed because numbering changes the source's shapes, although the source is
    // const here.
    CFODataModel::NumberForSave(&const_cast<CFOBandShape&>(source).m_shapes, &bWithPool);
    const int n = source.GetShapeCount();
    FOPContainer all(1024, 64, 64);
    FOPContainer links(1024, 64, 64);
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pCopy = source.GetShapeAt(i)->Copy();
        // This reference keeps the copy alive until the band holds its own; Release below gives it
        // back.
        pCopy->AddRef();
        AddShape(pCopy);
        // The numbers of the link ends are positions in this list, so the copies must enter it in
        // the source's order.
        pCopy->AddToList(&all);
        pCopy->Release();
    }
    for (ULONG i = 0; i < all.GetCount(); ++i)
        if (FOAsLink(static_cast<CFODrawShape*>(all.GetObject(i))))
            links.Append(all.GetObject(i));
    ReconnectLinks(&all, &links);
}

CFOBackShape* CFOBackShape::Clone(CFODataModel* pModel) const
{
    auto* p = new CFOBackShape(pModel);
    p->CopyFrom(*this);
    return p;
}

CFOHeadFooterShape* CFOHeadFooterShape::Clone(CFODataModel* pModel) const
{
    auto* p = new CFOHeadFooterShape(pModel);
    p->CopyFrom(*this);
    return p;
}

namespace {

// Both rectangles' extent; an empty accumulator takes the rectangle as it is.
void Extend(CRect& acc, const CRect& rc, bool& bFirst)
{
    // The flag is needed because the accumulator starts at 0,0,0,0. Merged with that, a lone shape
    // at 50..60 would give 0..60.
    if (bFirst) {
        acc = rc;
        bFirst = false;
        return;
    }
    acc.left = std::min(acc.left, rc.left);
    acc.top = std::min(acc.top, rc.top);
    acc.right = std::max(acc.right, rc.right);
    acc.bottom = std::max(acc.bottom, rc.bottom);
}

}  // namespace

// The result is the container's count, null entries included, so it can exceed the number of
// shapes added.
int CFOBandShape::AddShapes(FOPContainer* pShapes)
{
    if (!pShapes)
        return 0;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        if (!pShape)
            continue;
        pShape->SetModel(m_pModel);
        pShape->UpdateBounds();
        m_shapes.AddRefAppend(pShape);
        pShape->SetView(m_pModel ? m_pModel->GetFirstObserver() : nullptr);
    }
    return static_cast<int>(n);
}

void CFOBandShape::AddShapeList(CObList* pShapes)
{
    if (!pShapes)
        return;
    for (POSITION pos = pShapes->GetHeadPosition(); pos;) {
        // Entries that are not shapes give null and are passed over.
        auto* pShape = dynamic_cast<CFODrawShape*>(pShapes->GetNext(pos));
        if (!pShape)
            continue;
        pShape->SetModel(m_pModel);
        pShape->UpdateBounds();
        m_shapes.AddRefAppend(pShape);
        pShape->SetView(m_pModel ? m_pModel->GetFirstObserver() : nullptr);
    }
}

// Shapes are drawn in list order, so one inserted first lies beneath the others.
void CFOBandShape::InsertShapeFirst(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    pShape->UpdateBounds();
    pShape->SetModel(m_pModel);
    m_shapes.AddRefInsertFirst(pShape);
    pShape->SetView(m_pModel ? m_pModel->GetFirstObserver() : nullptr);
}

// Each shape goes in front of the one before it, so the order is reversed: A, B, C end up as C, B,
// A.
int CFOBandShape::InsertShapesFirst(FOPContainer* pShapes)
{
    if (!pShapes)
        return 0;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i)
        InsertShapeFirst(static_cast<CFODrawShape*>(pShapes->GetObject(i)));
    return static_cast<int>(n);
}

void CFOBandShape::RemoveShapeList(CObList* pShapes)
{
    if (!pShapes)
        return;
    for (POSITION pos = pShapes->GetHeadPosition(); pos;)
        RemoveShape(dynamic_cast<CFODrawShape*>(pShapes->GetNext(pos)));
}

// A band without shapes gives 0,0,0,0. The method after this one does the same with the normal
// rectangles in place of the bounds.
CRect CFOBandShape::GetShapesBoundRect()
{
    CRect rc(0, 0, 0, 0);
    bool bFirst = true;
    for (int i = 0; i < GetShapeCount(); ++i)
        Extend(rc, GetShapeAt(i)->GetNormalBoundRect(), bFirst);
    return rc;
}

CRect CFOBandShape::GetShapesRect()
{
    CRect rc(0, 0, 0, 0);
    bool bFirst = true;
    for (int i = 0; i < GetShapeCount(); ++i)
        Extend(rc, GetShapeAt(i)->GetNormalRect(), bFirst);
    return rc;
}

int CFOBandShape::SetShapesLayer(int nLayerId)
{
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i)
        GetShapeAt(i)->SetLayerId(nLayerId);
    return n;
}

// Where shapes overlap, the one that comes first in the list is returned. The tolerance is the
// model's hit width, or 8 without a model.
CFODrawShape* CFOBandShape::ShapeAtPoint(const CPoint& point)
{
    const int nTolerance = m_pModel ? m_pModel->GetHitWidth() : 8;
    for (int i = 0; i < GetShapeCount(); ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        CFOArea area;
        pShape->BuildOutlineArea(&area);
        if (area.HitTest(point.x, point.y, nTolerance))
            return pShape;
    }
    return nullptr;
}

int CFOBandShape::RefreshFontSizes(CDC* pDC)
{
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i)
        GetShapeAt(i)->RefreshFontSize(pDC);
    return n;
}

// Sets the ports of the links from their stored end numbers and enters each link at its ports. An
// owner number is a position in pAllShapes, so that list must have the order used when numbering.
// pLinks only tells whether there is anything to do; the loop finds the links itself.
int CFOBandShape::ReconnectLinks(FOPContainer* pAllShapes, FOPContainer* pLinks)
{
    if (!pLinks || pLinks->IsEmpty() || !pAllShapes)
        return 0;
    const ULONG nAll = pAllShapes->GetCount();
    auto portOf = [&](int nOwner, int nPort) -> CFODrawShape* {
        // A number of -1 means that the end is not connected, and one beyond the list is treated
        // the same way.
        if (nOwner < 0 || static_cast<ULONG>(nOwner) >= nAll)
            return nullptr;
        auto* pOwner = dynamic_cast<CFODrawPortsShape*>(static_cast<CFODrawShape*>(pAllShapes->GetObject(nOwner)));
        return pOwner ? pOwner->PortFromNumber(nPort) : nullptr;
    };
    for (ULONG i = 0; i < nAll; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pAllShapes->GetObject(i));
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink)
            continue;
        int nStartOwner = -1, nEndOwner = -1, nStartPort = -1, nEndPort = -1;
        pLink->GetEndNumbers(nStartOwner, nEndOwner, nStartPort, nEndPort);
        if (CFODrawShape* pPort = portOf(nStartOwner, nStartPort)) {
            pLink->SetStartPort(pPort);
            // A link with both ends on one port is entered there only once, as the second attempt
            // finds it by HasLink.
            if (FOPortOps* pOps = FOAsPort(pPort); pOps && !pOps->HasLink(pShape))
                pOps->AddLink(pShape);
        }
        if (CFODrawShape* pPort = portOf(nEndOwner, nEndPort)) {
            pLink->SetEndPort(pPort);
            if (FOPortOps* pOps = FOAsPort(pPort); pOps && !pOps->HasLink(pShape))
                pOps->AddLink(pShape);
        }
        // The route depends on both ends, so it is computed after they are set, and the bounds
        // follow from the route.
        pLink->RecalcRoute();
        pShape->UpdateBounds();
    }
    return static_cast<int>(nAll);
}

// The format is a version, the number of shapes and then the shapes; storing and loading must keep
// the same order. Storing always writes version 2, loading keeps the number it reads.
void CFOBandShape::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_nFormatVersion = 2;
        ar << m_nFormatVersion;
        // Links store the numbers of the shapes at their ends; without a page they are
        // numbered all the same, or a band stored on its own loses its connections.
        const int bWithPool = 0;
        // Numbering has to come before the shapes are written, because the numbers are stored with
        // the links.
        if (m_pModel)
            m_pModel->PrepareForSave(&m_shapes, &bWithPool);
        else
            CFODataModel::NumberForSave(&m_shapes, &bWithPool);
        const int n = GetShapeCount();
        ar << n;
        for (int i = 0; i < n; ++i)
            ar.WriteObject(GetShapeAt(i));
        return;
    }
    ar >> m_nFormatVersion;
    // The old shapes go before the new ones are read, so a load that fails midway does not bring
    // them back.
    RemoveAllShapes();
    int n = 0;
    ar >> n;
    FOPContainer links(1024, 64, 64);
    FOPContainer all(1024, 64, 64);
    for (int i = 0; i < n; ++i) {
        // A new object of the band's own: deleting a reference to another's would free it twice.
        CObject* pObject = ar.ReadOwnedObject(nullptr);
        auto* pShape = dynamic_cast<CFODrawShape*>(pObject);
        if (!pShape) {
            // No one else owns the object at this point, so it is deleted before the exception
            // leaves the method. A null object ends here too.
            delete pObject;
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        m_shapes.AddRefAppend(pShape);
        pShape->SetView(m_pModel ? m_pModel->GetFirstObserver() : nullptr);
        pShape->AddToList(&all);
        // Without fresh bounds the rotation centre read with the shape stands.
        if (UpdatesBoundsOnLoad()) {
            pShape->UpdateBounds();
            pShape->UpdateRotateCenter();
        }
    }
    // The links among the shapes read, children of composites included.
    for (ULONG i = 0; i < all.GetCount(); ++i)
        if (FOAsLink(static_cast<CFODrawShape*>(all.GetObject(i))))
            links.Append(all.GetObject(i));
    // This waits until all shapes are read, since a link may come before the shapes it connects.
    ReconnectLinks(&all, &links);
    m_bEditing = 0;
}

void CFOBandShape::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

BOOL CFOBandShape::SaveToFile(const CString& strFile)
{
    // Written beside the file, then moved over it: a failed save leaves the old file whole.
    return FOStoreArchiveFile(
        strFile, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
}

// An empty file gives TRUE and leaves the band as it was, because the default for empty files is
// kept.
BOOL CFOBandShape::LoadFromFile(const CString& strFile)
{
    return FOLoadArchiveFile(
        strFile, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
}

void CFOBackShape::OnDrawBeforeShapes(CDC*) {}

void CFOBackShape::OnDrawAfterShapes(CDC*) {}

// Returns the number of shapes held, not of those drawn. No shape is skipped for lying outside
// rcUpdate; the rectangle is only passed on to it.
int CFOHeadFooterShape::DrawShapes(CDC* pDC, const CRect& rcUpdate)
{
    const int n = GetShapeCount();
    if (!pDC)
        return n;
    const BOOL bPrinting = pDC->IsPrinting();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        // On screen a shape is drawn only if IsNewShape holds, unless the kit prints.
        if (!bPrinting && !pShape->IsNewShape() && !IsKitPrinting())
            continue;
        pShape->SetExtraRect(pShape->GetNormalRect());
        pShape->SetDrawingRect(rcUpdate);
        if (!pShape->GetModel() && m_pModel)
            pShape->SetModel(m_pModel);
        if (bPrinting && pShape->IsPrintProtect())
            continue;
        pShape->OnDraw(pDC);
    }
    return n;
}

// Moves shapes even when they are locked or protected, by lifting those flags for the move and
// setting them again afterwards.
void FOOffsetShapesFreely(FOPContainer* pShapes, const SIZE& offset)
{
    if (!pShapes)
        return;
    // The order must match the four values stored in was below, as both are read with the same
    // index.
    const int kIds[4] = {P_ID_XPOSPROTECT, P_ID_YPOSPROTECT, P_ID_MOVEPROTECT, P_ID_LOCK};
    auto setFlag = [](CFODrawShape* pShape, int nId, BOOL b) {
        FOPPropertyValue v;
        v.SetBool(b);
        pShape->SetPropValue(nId, v);
    };
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        if (!pShape)
            continue;
        // The shape first, then the shapes of a group, which would stay where they are.
        FOPContainer inner(1024, 16, 16);
        pShape->AddToList(&inner);
        std::vector<std::array<bool, 4>> was(inner.GetCount());
        for (ULONG j = 0; j < inner.GetCount(); ++j) {
            auto* p = static_cast<CFODrawShape*>(inner.GetObject(j));
            was[j] = {p->IsXPosProtect() == 1, p->IsYPosProtect() == 1, p->IsMoveProtect() == 1, p->IsLocked() == 1};
            // Only flags that were set are cleared, and only those are set again later, so the
            // others are never touched.
            for (int k = 0; k < 4; ++k)
                if (was[j][k])
                    setFlag(p, kIds[k], FALSE);
        }
        // Only the outer shape is told to move, and a group moves its members itself. That is why
        // their flags had to be lifted beforehand.
        pShape->OffsetPosition(offset.cx, offset.cy);
        for (ULONG j = 0; j < inner.GetCount(); ++j)
            for (int k = 0; k < 4; ++k)
                if (was[j][k])
                    setFlag(static_cast<CFODrawShape*>(inner.GetObject(j)), kIds[k], TRUE);
    }
}

void CFOHeadFooterShape::OffsetChildren(const CSize& offset) { FOOffsetShapesFreely(&m_shapes, offset); }
