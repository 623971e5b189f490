// The composite's storage numbering, the re-linking of its links, and the three archive forms
// beside the page form: the toolbox child list, the composite definition and the pooled form.
#include "shape/focompositeshape.h"
#include "foarchiveio_p.h"

#include "archive.h"
#include "exception.h"
#include "file.h"
#include "page/foarchivefile.h"
#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "property/foregistry.h"
#include "property/fopropids.h"
#include "support/fopcontainer.h"

#include <unordered_set>
#include <vector>

namespace {


// The whole rest of the archive.
void CompArchiveReadAll(CArchive& ar, std::vector<BYTE>& bytes)
{
    // Read returns how many bytes it got, so the last chunk adds just its own part and a return of
    // 0 ends the loop: 10000 bytes arrive as 4096, 4096 and 1808.
    BYTE chunk[4096];
    for (UINT n = ar.Read(chunk, sizeof chunk); n != 0; n = ar.Read(chunk, sizeof chunk))
        bytes.insert(bytes.end(), chunk, chunk + n);
}

// Gives a quick membership test by pointer. A shape listed twice ends up in the set once.
std::unordered_set<CFODrawShape*> CompArchiveShapeSet(const FOPContainer& shapes)
{
    std::unordered_set<CFODrawShape*> set;
    for (ULONG i = 0; i < shapes.GetCount(); ++i)
        set.insert(static_cast<CFODrawShape*>(shapes.GetObject(i)));
    return set;
}

// The shape that holds the port.
CFODrawShape* CompArchivePortOwner(CFODrawShape* pPort)
{
    // A null pOps means the shape offers no port operations, and a null owner means the port has
    // none set; both cases fall back on the parent shape, which may itself be null.
    FOPortOps* pOps = FOAsPort(pPort);
    CFODrawShape* pOwner = pOps ? pOps->GetOwner() : nullptr;
    return pOwner ? pOwner : pPort->GetParentShape();
}

// A failed lookup and an empty value both come back as the empty string, so callers need a single
// IsEmpty test.
CString CompArchivePropText(CFODrawShape* pShape, int nPropId)
{
    CString str;
    return pShape->GetPropString(str, nPropId) ? str : CString();
}

}  // namespace

// Gives the direct children rising numbers in list order and lets a nested composite number its
// own contents from the same counter. Must run before the children are written, because the links
// store the numbers of the shapes at their ends.
void CFOCompositeShape::NumberChildrenForSave(CFOCompList* pList, BOOL bResetPool)
{
    if (!pList)
        return;
    if (bResetPool)
        FOGetPropertyPool().Clear();
    // The links are put aside because a link may stand in the list before the shape it joins,
    // whose number is not yet known at that point.
    std::vector<FOLinkOps*> links;
    int n = 0;
    // The counter moves on for a null entry too: with a null in second place, plain shapes get 0
    // and 2.
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos; pos = pos->pNext, ++n) {
        CFODrawShape* pShape = pos->pShape;
        if (!pShape)
            continue;
        if (bResetPool)
            pShape->PreparePropertyRefs();
        // The nested call gets the first free number; the loop then adds one to whatever it
        // returns, so that result has to be the last number used.
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pShape))
            n = pNested->NumberDescendants(n);
        else
            pShape->SetObjectNumber(n);
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape))
            pPorts->NumberPorts();
        if (FOLinkOps* pLink = FOAsLink(pShape))
            links.push_back(pLink);
    }
    // A shape at a link's end that is not stored with the list (outside the composite, or the
    // composite itself) loses the number an earlier numbering gave it, so that the stored end
    // stays free instead of naming one of the list's shapes. The page numbers anew before a save.
    FOPContainer stored(1024, 16, 16);
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            pos->pShape->AddToList(&stored);
    const std::unordered_set<CFODrawShape*> held = CompArchiveShapeSet(stored);
    // The order of the set does not matter, since the loop does nothing but write -1. The
    // qualified SetObjectNumber call bypasses virtual dispatch, so the base version runs even
    // where the owner is a composite.
    for (CFODrawShape* pShape : held)
        if (FOLinkOps* pLink = FOAsLink(pShape))
            for (CFODrawShape* pPort : {pLink->GetStartPort(), pLink->GetEndPort()})
                if (CFODrawShape* pOwner = pPort ? CompArchivePortOwner(pPort) : nullptr)
                    if (!held.count(pOwner))
                        pOwner->CFODrawShape::SetObjectNumber(-1);
    // Comes last, once the numbers are given out and the outside owners are back at -1; stored
    // earlier, an end could take a stale number.
    for (FOLinkOps* pLink : links)
        pLink->StoreEndNumbers();
}

// Clears the pool and prepares this composite before its children. The children are numbered with
// FALSE, since TRUE would clear the pool again right after this composite's own
// PreparePropertyRefs.
void CFOCompositeShape::NumberOwnChildrenForSave()
{
    FOGetPropertyPool().Clear();
    PreparePropertyRefs();
    NumberChildrenForSave(m_pChildren, FALSE);
}

// Turns the stored end numbers back into attached ports. pShapes must already hold the shapes the
// links may name, because the ports are looked up there; pLinks serves just to skip the walk when
// nothing was linked.
void CFOCompositeShape::RelinkChildLinks(FOPContainer* pShapes, FOPContainer* pLinks)
{
    if (!pShapes || !pLinks || pLinks->GetCount() == 0)
        return;
    for (ULONG i = 0; i < pShapes->GetCount(); ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        FOLinkOps* pLink = FOAsLink(pShape);
        // A link with either end attached is left alone, so a link joined earlier is not attached
        // a second time.
        if (!pLink || pLink->GetStartPort() || pLink->GetEndPort())
            continue;
        // The -1 values stand for a free end if GetEndNumbers leaves them untouched.
        int nStartShape = -1, nEndShape = -1, nStartPort = -1, nEndPort = -1;
        pLink->GetEndNumbers(nStartShape, nEndShape, nStartPort, nEndPort);
        FOAttachLinkEnd(pShape, pLink, FOPortByNumbers(*pShapes, nStartShape, nStartPort), TRUE);
        FOAttachLinkEnd(pShape, pLink, FOPortByNumbers(*pShapes, nEndShape, nEndPort), FALSE);
        // The route is worked out after both ends are attached, and the bounds after the route
        // they depend on.
        pLink->RecalcRoute();
        pShape->UpdateBounds();
    }
}

void CFOCompositeShape::ReapplyStateValue()
{
    if (CompArchivePropText(this, P_ID_STATE_STRING).IsEmpty())
        return;
    const CString strState = GetStateString();
    if (!strState.IsEmpty())
        SetPropString(P_ID_STATE_VALUE, strState);
}

// Writes one count, then the children, then the own ports if asked for: 3 children and 2 ports
// give a count of 5. The ports are not marked in the stream; the reader tells them apart by
// FOAsPort. A null child is counted and written too, which keeps the count right.
void CFOCompositeShape::WriteChildObjects(CArchive& ar, BOOL bWithOwnPorts)
{
    const int nPorts = bWithOwnPorts ? GetPortCount() : 0;
    ar << static_cast<LONG>(m_pChildren->GetCount() + nPorts);
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        ar.WriteObject(m_pChildren->GetNext(pos));
    for (int i = 0; i < nPorts; ++i)
        ar.WriteObject(PortFromNumber(i));
}

void CFOCompositeShape::ReadChildObjects(CArchive& ar, BOOL bPortsToOwn)
{
    const LONG n = ReadCount(ar, 2, u"negative child count");
    FOPContainer shapes(1024, 16, 16);
    FOPContainer links(1024, 16, 16);
    for (LONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = FOReadOwnedDrawShape(ar);
        if (!pShape)
            continue;
        // Checked before the shape is put anywhere. A shape with a second holder would have two
        // parents, and one that is this composite or an ancestor would close a loop in the tree.
        if (ContainsChild(pShape) || IsSelfOrAncestor(pShape) || pShape->GetParentShape())
            Fail(ar, CArchiveException::badIndex, u"child shape held twice");
        if (bPortsToOwn && FOAsPort(pShape)) {
            AppendPort(pShape, TRUE);
        } else {
            m_pChildren->AddTail(pShape);
            pShape->SetParentShape(this);
        }
        if (FOAsLink(pShape))
            links.Append(pShape);
        else if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape))
            pPorts->GetChildLinks(&links);
        // Gathers the shapes with the same AddToList call that the numbering uses, so that
        // RelinkChildLinks can search them for the stored ends.
        pShape->AddToList(&shapes);
        pShape->UpdateRotateCenter();
        pShape->UpdateBounds();
    }
    // Waits until the loop is done, as a link can be read before the shape it ends on.
    RelinkChildLinks(&shapes, &links);
}

// Stores a marker of 1, a value, the base part and then the children. On loading, a marker of 0
// means that the children follow at once, without value or base part.
void CFOCompositeShape::SerializeChildList(CArchive& ar, int* pnValue)
{
    if (ar.IsStoring()) {
        NumberChildrenForSave(m_pChildren, FALSE);
        ar << static_cast<LONG>(1) << static_cast<LONG>(pnValue ? *pnValue : 0);
        CFODrawPortsShape::Serialize(ar);
        WriteChildObjects(ar, FALSE);
        return;
    }
    if (ReadLong(ar) != 0) {
        // Steps over the stored value so that the base part starts at the right place.
        ReadLong(ar);
        CFODrawPortsShape::Serialize(ar);
    }
    ReadChildObjects(ar, FALSE);
    RecalcFrameFromChildren();
}

// Stores a marker of 0, four strings, the pool and then the children with the own ports. The base
// part is not stored, which is why the strings travel on their own. On loading, a marker other
// than 0 means that the pool follows directly, without strings.
void CFOCompositeShape::SerializeChildren(CArchive& ar)
{
    PropertyPool& pool = FOGetPropertyPool();
    if (ar.IsStoring()) {
        {
            PropertyPoolScope scope(FALSE, pool);
            NumberChildrenForSave(m_pChildren, TRUE);
            // The own ports are written along with the children but are not in m_pChildren, so
            // they are prepared here, before the pool is stored.
            for (int i = 0; i < GetPortCount(); ++i)
                PortFromNumber(i)->PreparePropertyRefs();
            ar << static_cast<LONG>(0);
            for (int nId : {P_ID_STATE_STRING, P_ID_ID1, P_ID_ID2, P_ID_ID3})
                ar << CompArchivePropText(this, nId);
            pool.Serialize(ar);
        }
        WriteChildObjects(ar, TRUE);
        return;
    }
    const LONG nMarker = ReadLong(ar);
    CString strings[4];
    if (nMarker == 0)
        for (CString& str : strings)
            ar >> str;
    {
        PropertyPoolScope scope(TRUE, pool);
        pool.Serialize(ar);
        ReadChildObjects(ar, TRUE);
    }
    // The strings are set after the children are in place. An empty one is skipped, so it does not
    // overwrite what this composite already has.
    if (nMarker == 0) {
        const int ids[4] = {P_ID_STATE_STRING, P_ID_ID1, P_ID_ID2, P_ID_ID3};
        for (int i = 0; i < 4; ++i)
            if (!strings[i].IsEmpty())
                SetPropString(ids[i], strings[i]);
    }
    RecalcFrameFromChildren();
}

void CFOCompositeShape::SerializeWithPool(CArchive& ar)
{
    PropertyPool& pool = FOGetPropertyPool();
    if (ar.IsStoring()) {
        {
            PropertyPoolScope scope(FALSE, pool);
            // Numbers and prepares before the pool is written, since the pool comes first in the
            // stream and the base part and children follow it.
            NumberOwnChildrenForSave();
            pool.Serialize(ar);
        }
        CFODrawPortsShape::Serialize(ar);
        WriteChildObjects(ar, FALSE);
        return;
    }
    {
        PropertyPoolScope scope(TRUE, pool);
        pool.Serialize(ar);
        CFODrawPortsShape::Serialize(ar);
        ReadChildObjects(ar, TRUE);
    }
    UpdateBounds();
    ReapplyStateValue();
}

BOOL CFOCompositeShape::ReadDefinitionFile(const CString& strFileName, BOOL bKeep)
{
    // The file is held in memory because it is read twice, once as a trial and once for real.
    std::vector<BYTE> bytes;
    if (!FOLoadArchiveFile(
            strFileName, [&bytes](CArchive& ar) { CompArchiveReadAll(ar, bytes); }, FOReleaseFile, nullptr,
            FOEmptyFile::kRefused))
        return FALSE;
    const auto readInto = [&bytes, &strFileName](CFOCompositeShape& target) -> BOOL {
        // The memory file reads straight from bytes, so the vector must stay unchanged while a
        // read runs. A fresh one for each call starts again at the first byte.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        try {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            ar.m_strFileName = strFileName;
            target.SerializeChildren(ar);
            ar.Close();
        } catch (const CException&) {
            return FALSE;
        }
        return TRUE;
    };
    // A trial read first, so that a broken file leaves this composite as it was.
    auto* pTrial = new CFOCompositeShape;
    pTrial->AddRef();
    const BOOL bWhole = readInto(*pTrial);
    pTrial->Release();
    if (!bWhole)
        return FALSE;
    // Without bKeep the old children and ports go, but not before the trial has succeeded. With
    // it, the children from the file are added behind those already here.
    if (!bKeep) {
        RemoveAllChildren();
        RemoveAllPorts();
    }
    return readInto(*this);
}
