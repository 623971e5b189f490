// The named drawing layers of a page: ids, names, order and the current layer.
#include "page/fodatamodel.h"

#include "page/focomplist.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"

namespace {

// Keeps a page's layers as an ordered list of CFOPLayer pointers in m_layers and works on them by
// index, id, name or pointer. The current layer is not stored apart: it is the layer whose mark is
// nonzero, and SetCurrentLayerMark rewrites the marks of the whole list so that at most one is
// set. NewLayer leaves its layer unmarked, while InsertLayer and DeleteLayer also move the mark.
// Lookups return the first match from the front, so list order decides between equal names or ids.
constexpr int kFirstLayerId = 1000;
constexpr int kNoLayerIndex = 255;
constexpr UINT kIdsLayerName = 28449;
constexpr ULONG kMaxLayerCount = 65535;

// The layer setting that carries the page's current mark.
int& CurrentMark(CFOPLayer* pLayer) { return pLayer->m_nSetting1; }

}  // namespace

BOOL CFODataModel::IsCurrentLayerMark(const CFOPLayer* pLayer)
{
    // The const_cast only serves CurrentMark, which takes a non-const pointer; the mark is just
    // read here.
    return pLayer && CurrentMark(const_cast<CFOPLayer*>(pLayer)) != 0;
}

// A null pLayer, or one that is not in the list, clears every mark; GetCurrentLayer then falls
// back to the first layer.
void CFODataModel::SetCurrentLayerMark(CFOPLayer* pLayer)
{
    const ULONG n = m_layers.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* p = static_cast<CFOPLayer*>(m_layers.GetObject(i)))
            CurrentMark(p) = p == pLayer ? 1 : 0;
}

// Returns the lowest free id from 1000 up, so gaps are reused: with 1000, 1001 and 1003 taken it
// gives 1002.
int CFODataModel::NextLayerId()
{
    int nId = kFirstLayerId;
    while (FindLayerById(nId))
        ++nId;
    return nId;
}

CString CFODataModel::MakeUniqueLayerName()
{
    CString strFormat;
    if (!AfxLookupStringResource(kIdsLayerName, strFormat))
        strFormat = u"Layer%u";
    CString strName;
    // The loop ends only on a free name, so the resource format must contain a placeholder that
    // changes with n.
    for (unsigned n = 1;; ++n) {
        strName.Format(strFormat.GetString(), n);
        if (!FindLayerByName(strName))
            return strName;
    }
}

CFOPLayer* CFODataModel::NewLayer(const CString& strName, int nIndex)
{
    if (m_layers.GetCount() >= kMaxLayerCount)
        return nullptr;
    auto* pLayer = new CFOPLayer;
    pLayer->m_strName = strName;
    // The id is chosen before the layer joins the list, so the search does not meet the new layer
    // itself.
    pLayer->m_nLayerId = NextLayerId();
    CurrentMark(pLayer) = 0;
    m_layers.Insert(pLayer, nIndex < 0 ? FOPContainer::kAppendIndex : static_cast<ULONG>(nIndex));
    return pLayer;
}

void CFODataModel::InsertLayer(CFOPLayer* pLayer, int nIndex)
{
    // Position 255 looks the same as kNoLayerIndex, so the second test is what recognises a layer
    // already stored there.
    if (!pLayer || GetLayerIndex(pLayer) != kNoLayerIndex || m_layers.GetPos(pLayer) < m_layers.GetCount())
        return;
    if (m_layers.GetCount() >= kMaxLayerCount) {
        // The method takes ownership of pLayer, so on a full list it is deleted and the caller
        // must not use it again.
        delete pLayer;
        return;
    }
    m_layers.Insert(pLayer, nIndex < 0 ? FOPContainer::kAppendIndex : static_cast<ULONG>(nIndex));
    SetCurrentLayer(pLayer->m_strName);
}

// The layer is taken out but not deleted; the caller owns it from here on.
CFOPLayer* CFODataModel::RemoveLayerAt(int nIndex)
{
    if (nIndex < 0 || static_cast<ULONG>(nIndex) >= m_layers.GetCount())
        return nullptr;
    return static_cast<CFOPLayer*>(m_layers.Remove(static_cast<ULONG>(nIndex)));
}

int CFODataModel::DeleteLayer(CFOPLayer* pLayer)
{
    const ULONG n = m_layers.GetCount();
    if (n == 0)
        return -1;
    if (pLayer) {
        // Matching goes by id, not by pointer, and from the end, so the last layer with this id is
        // the one deleted. The id is copied first because pLayer itself may be that layer.
        const int nId = pLayer->m_nLayerId;
        for (ULONG i = n; i-- > 0;) {
            auto* p = static_cast<CFOPLayer*>(m_layers.GetObject(i));
            if (p && p->m_nLayerId == nId) {
                m_layers.Remove(i);
                delete p;
                break;
            }
        }
    }
    if (!m_layers.IsEmpty()) {
        auto* pLast = static_cast<CFOPLayer*>(m_layers.GetObject(n - 1));
        SetCurrentLayerMark(pLast ? pLast : GetFirstLayer());
    }
    return 0;
}

// nTo counts positions after the removal: in A, B, C, D, moving 0 to 2 leaves B, C, D and then
// gives B, C, A, D. A negative nTo means the front, whereas in NewLayer a negative index appends.
CFOPLayer* CFODataModel::MoveLayer(int nFrom, int nTo)
{
    CFOPLayer* pLayer = RemoveLayerAt(nFrom);
    if (pLayer)
        m_layers.Insert(pLayer, nTo < 0 ? 0 : static_cast<ULONG>(nTo));
    return pLayer;
}

void CFODataModel::MoveLayerTo(CFOPLayer* pLayer, int nIndex)
{
    const ULONG nPos = pLayer ? m_layers.GetPos(pLayer) : m_layers.GetNotFound();
    if (nPos >= m_layers.GetCount())
        return;
    m_layers.Remove(nPos);
    m_layers.Insert(pLayer, nIndex < 0 ? 0 : static_cast<ULONG>(nIndex));
}

void CFODataModel::SetLayerName(CFOPLayer* pLayer, const CString& strName)
{
    if (pLayer)
        pLayer->m_strName = strName;
}

// An unknown name returns FALSE but still clears the previous mark.
BOOL CFODataModel::SetCurrentLayer(const CString& strName)
{
    CFOPLayer* pLayer = FindLayerByName(strName);
    SetCurrentLayerMark(pLayer);
    return pLayer != nullptr;
}

// Returns the number of all shapes on the page, not of those collected, and does so for a null
// list too.
int CFODataModel::CollectLayerShapes(CFOCompList* pList, int nLayerId)
{
    const int n = GetShapeCount();
    if (!pList)
        return n;
    pList->RemoveAll();
    for (int i = 0; i < n; ++i)
        if (CFODrawShape* pShape = GetShapeAt(i))
            pShape->CollectIfOnLayer(pList, nLayerId);
    return n;
}

int CFODataModel::GetLayerIndex(CFOPLayer* pLayer) const
{
    if (!pLayer)
        return kNoLayerIndex;
    const ULONG nPos = m_layers.GetPos(pLayer);
    return nPos < m_layers.GetCount() ? static_cast<int>(nPos) : kNoLayerIndex;
}

CFOPLayer* CFODataModel::FindLayerById(int nLayerId) const
{
    const ULONG n = m_layers.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* p = static_cast<CFOPLayer*>(m_layers.GetObject(i));
        if (p && p->m_nLayerId == nLayerId)
            return p;
    }
    return nullptr;
}

CFOPLayer* CFODataModel::FindLayerByName(const CString& strName) const
{
    const ULONG n = m_layers.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* p = static_cast<CFOPLayer*>(m_layers.GetObject(i));
        if (p && p->m_strName == strName)
            return p;
    }
    return nullptr;
}

CFOPLayer* CFODataModel::GetCurrentLayer() const
{
    const ULONG n = m_layers.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* p = static_cast<CFOPLayer*>(m_layers.GetObject(i));
        if (IsCurrentLayerMark(p))
            return p;
    }
    return GetFirstLayer();
}

int CFODataModel::GetCurrentLayerId() const
{
    const CFOPLayer* pLayer = GetCurrentLayer();
    // 0 means that there is no layer; it cannot clash with ids from NextLayerId, which start at
    // 1000.
    return pLayer ? pLayer->m_nLayerId : 0;
}

// The list receives clones, so changing or deleting them leaves the page's own layers alone.
void CFODataModel::CollectLayers(FOPContainer* pList) const
{
    if (!pList)
        return;
    const ULONG n = m_layers.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* p = static_cast<CFOPLayer*>(m_layers.GetObject(i)))
            pList->Append(p->Clone());
}
