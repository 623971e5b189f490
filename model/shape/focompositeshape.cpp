#include "shape/focompositeshape.h"
#include "foarchiveio_p.h"

#include "archive.h"
#include "exception.h"
#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "support/fopcontainer.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CFOCompositeShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

void ChildShapesOf(CFODrawShape* pComposite, std::vector<CFODrawShape*>& arChildren)
{
    auto* p = dynamic_cast<CFOCompositeShape*>(pComposite);
    if (!p)
        return;
    const int n = p->GetChildCount();
    for (int i = 0; i < n; ++i)
        arChildren.push_back(p->GetChildAt(i));
}

void InstallListHooks()
{
    FOShapeListHooks& hooks = FOGetShapeListHooks();
    if (!hooks.pfnGetChildShapes)
        hooks.pfnGetChildShapes = &ChildShapesOf;
}

CPoint MapThrough(CFOMatrix* pMatrix, CPoint pt)
{
    if (pMatrix) {
        POINT p = pt;
        pMatrix->TransformPoint(p);
        pt = p;
    }
    return pt;
}

// The copy of a port: the port at the same place of the shape at the same position of the
// copied list as its owner in the source list; null when the owner is not in the source list.
CFODrawShape* CopiedPort(const FOPContainer& sources, const FOPContainer& copies, CFODrawShape* pPort)
{
    FOPortOps* pOps = pPort ? FOAsPort(pPort) : nullptr;
    if (!pOps)
        return nullptr;
    auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pOps->GetOwner() ? pOps->GetOwner() : pPort->GetParentShape());
    if (!pOwner)
        return nullptr;
    const ULONG n = std::min(sources.GetCount(), copies.GetCount());
    for (ULONG i = 0; i < n; ++i) {
        if (static_cast<CFODrawShape*>(sources.GetObject(i)) != pOwner)
            continue;
        for (int k = 0; k < pOwner->GetPortCount(); ++k)
            if (pOwner->PortFromNumber(k) == pPort)
                return FOPortByNumbers(copies, static_cast<int>(i), k);
        return nullptr;
    }
    return nullptr;
}

}  // namespace

CFOCompositeShape::CFOCompositeShape() : m_pChildren(new CFOCompList(10))
{
    InstallListHooks();
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
}

CFOCompositeShape::CFOCompositeShape(const CFOCompositeShape& other)
    : CFODrawPortsShape(other), m_pChildren(new CFOCompList(10)), m_nLegacyValue(other.m_nLegacyValue)
{
    InstallListHooks();
    for (CFOCompList::POSITION pos = other.m_pChildren->GetHeadPosition(); pos;)
        if (CFODrawShape* pChild = other.m_pChildren->GetNext(pos)) {
            CFODrawShape* pCopy = pChild->Copy();
            pCopy->AddRef();
            // A fresh copy is no child yet; the frame is fitted once, after the last.
            m_pChildren->AddTail(pCopy);
            pCopy->SetParentShape(this);
            pCopy->UpdateBounds();
            pCopy->Release();
        }
    RecalcFrameFromChildren();
    // The copied links take the copies of the ports their sources run between. The source is
    // not numbered for it: an end outside the composite stays free in the copy, and the numbers
    // the source's links stored with a page's numbering travel with the copies, by which the
    // page re-attaches such ends.
    FOPContainer sources(1024, 16, 16);
    FOPContainer copies(1024, 16, 16);
    const_cast<CFOCompositeShape&>(other).AddToList(&sources);
    AddToList(&copies);
    const ULONG n = std::min(sources.GetCount(), copies.GetCount());
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(copies.GetObject(i));
        FOLinkOps* pLink = FOAsLink(pShape);
        FOLinkOps* pSource = FOAsLink(static_cast<CFODrawShape*>(sources.GetObject(i)));
        // A nested copy has joined the ends within itself already.
        if (!pLink || !pSource || (pLink->GetStartPort() && pLink->GetEndPort()))
            continue;
        if (!pLink->GetStartPort())
            FOAttachLinkEnd(pShape, pLink, CopiedPort(sources, copies, pSource->GetStartPort()), TRUE);
        if (!pLink->GetEndPort())
            FOAttachLinkEnd(pShape, pLink, CopiedPort(sources, copies, pSource->GetEndPort()), FALSE);
        pLink->RecalcRoute();
        pShape->UpdateBounds();
    }
}

CFOCompositeShape::~CFOCompositeShape()
{
    RemoveAllChildren();
    delete m_pChildren;
}

CFODrawShape* CFOCompositeShape::Copy() const { return new CFOCompositeShape(*this); }

void CFOCompositeShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_pChildren->GetCount());
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
            ar.WriteObject(m_pChildren->GetNext(pos));
        const CPoint ptCentre = GetAnchor(kAnchorCenter, 1);
        const CPoint ptTitle = GetAnchor(kAnchorExt, 1);
        ar << static_cast<LONG>(ptCentre.x) << static_cast<LONG>(ptCentre.y);
        ar << static_cast<LONG>(ptTitle.x) << static_cast<LONG>(ptTitle.y);
        ReapplyStateValue();
        return;
    }

    RemoveAllChildren();
    const LONG n = ReadLong(ar);
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"negative child count"));
    ar.CheckRemaining(static_cast<ULONGLONG>(n), 2);
    for (LONG i = 0; i < n; ++i) {
        CFODrawShape* pChild = FOReadOwnedDrawShape(ar);
        if (!pChild)
            continue;
        if (ContainsChild(pChild) || IsSelfOrAncestor(pChild) || pChild->GetParentShape())
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName,
                                     CString(u"child shape held twice"));
        m_pChildren->AddTail(pChild);
        pChild->SetParentShape(this);
        pChild->UpdateRotateCenter();
    }
    const int nFormat = GetStoredFormat();
    if (nFormat < 19) {
        LONG rect[4];
        ar.EnsureRead(rect, sizeof(rect));
        ReadLong(ar);
        m_nLegacyValue = ReadLong(ar);
        ReadLong(ar);
    }
    if (nFormat >= 21) {
        CPoint ptCentre;
        ptCentre.x = ReadLong(ar);
        ptCentre.y = ReadLong(ar);
        SetAnchor(kAnchorCenter, 1, ptCentre);
        SetAnchor(kAnchorCenter, 0, MapThrough(GetMatrix(), ptCentre));
    }
    CPoint ptTitle;
    if (nFormat < 24) {
        CRect rc;
        GetBasePointsRect(rc);
        ptTitle = CPoint(FOMidClamped(rc.left, rc.right), rc.bottom);
    } else {
        ptTitle.x = ReadLong(ar);
        ptTitle.y = ReadLong(ar);
    }
    SetAnchor(kAnchorExt, 1, ptTitle);
    SetAnchor(kAnchorExt, 0, MapThrough(GetMatrix(), ptTitle));
    ReapplyStateValue();
}

void CFOCompositeShape::SetModel(FOPageModelHooks* pModel)
{
    CFODrawPortsShape::SetModel(pModel);
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        if (CFODrawShape* pChild = m_pChildren->GetNext(pos))
            pChild->SetModel(pModel);
}

int CFOCompositeShape::PreparePropertyRefs()
{
    const int n = CFODrawPortsShape::PreparePropertyRefs();
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        if (CFODrawShape* pChild = m_pChildren->GetNext(pos))
            pChild->PreparePropertyRefs();
    return n;
}

void CFOCompositeShape::AddToList(FOPContainer* pList)
{
    CFODrawPortsShape::AddToList(pList);
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        if (CFODrawShape* pChild = m_pChildren->GetNext(pos))
            pChild->AddToList(pList);
}

void CFOCompositeShape::GetChildLinks(FOPContainer* pList)
{
    if (!pList)
        return;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;) {
        CFODrawShape* pChild = m_pChildren->GetNext(pos);
        if (FOAsLink(pChild))
            pList->Append(pChild);
        else if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pChild))
            pPorts->GetChildLinks(pList);
    }
}

int CFOCompositeShape::GetTotalPortCount()
{
    int n = GetPortCount();
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        if (auto* pChild = dynamic_cast<CFODrawPortsShape*>(m_pChildren->GetNext(pos)))
            n += pChild->GetTotalPortCount();
    return n;
}

BOOL CFOCompositeShape::IsSelfOrAncestor(const CFODrawShape* pShape) const
{
    for (const CFODrawShape* p = this; p; p = p->GetParentShape())
        if (p == pShape)
            return TRUE;
    return FALSE;
}

void CFOCompositeShape::AddChild(CFODrawShape* pChild)
{
    if (!pChild || ContainsChild(pChild) || IsSelfOrAncestor(pChild))
        return;
    m_pChildren->AddTail(pChild);
    pChild->SetParentShape(this);
    pChild->UpdateBounds();
    RecalcFrameFromChildren();
}

void CFOCompositeShape::RemoveAllChildren()
{
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        if (CFODrawShape* pChild = m_pChildren->GetNext(pos))
            if (pChild->GetParentShape() == this)
                pChild->SetParentShape(nullptr);
    m_pChildren->RemoveAll();
}

int CFOCompositeShape::GetChildCount() const { return m_pChildren->GetCount(); }

int CFOCompositeShape::CountLeafChildren() const
{
    int n = 0;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;) {
        CFODrawShape* pChild = m_pChildren->GetNext(pos);
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pChild))
            n += pNested->CountLeafChildren();
        else if (pChild)
            ++n;
    }
    return n;
}

CFODrawShape* CFOCompositeShape::FindChildByName(const CString& strName) const
{
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (CFODrawShape* pChild = m_pChildren->GetAt(pos); pChild && pChild->GetShapeName() == strName)
            return pChild;
    return nullptr;
}

CFODrawShape* CFOCompositeShape::GetChildAt(int nIndex) const
{
    if (nIndex < 0)
        return nullptr;
    CFOCompList::POSITION pos = m_pChildren->GetHeadPosition();
    for (int i = 0; pos && i < nIndex; ++i)
        pos = pos->pNext;
    return m_pChildren->GetAt(pos);
}

BOOL CFOCompositeShape::ContainsChild(CFODrawShape* pChild) const
{
    return pChild && m_pChildren->Find(pChild) != nullptr;
}

namespace {
BOOL g_bSimplifiedComposite = FALSE;
}  // namespace

void FOSetSimplifiedCompositeFlag(BOOL bSet) { g_bSimplifiedComposite = bSet; }

BOOL FOGetSimplifiedCompositeFlag() { return g_bSimplifiedComposite; }
