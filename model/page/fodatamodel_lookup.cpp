// Finding a page's shapes by caption, name and key, and walking its tab order.
#include "page/fodatamodel.h"

#include "page/focomplist.h"
#include "page/foshapestrings.h"
#include "shape/fodrawshape.h"

namespace {

// Backs the three Find methods below: text is a function that reads one string from a shape, and
// the shape at the lowest index whose string equals strText wins. An empty strText matches the
// first shape whose own text is empty.
template <class Text>
CFODrawShape* FirstWith(const CFODataModel& page, const CString& strText, Text text)
{
    const int n = page.GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = page.GetShapeAt(i);
        if (pShape && text(pShape) == strText)
            return pShape;
    }
    return nullptr;
}

CString CaptionOf(CFODrawShape* pShape) { return pShape->GetCaptionText(); }
CString NameOf(CFODrawShape* pShape) { return pShape->GetShapeName(); }
CString KeyOf(CFODrawShape* pShape) { return FOGetKeyId1(pShape); }

// Null comes out as false, so the loops below need no null test of their own.
bool InTabOrder(CFODrawShape* pShape) { return pShape && FOIsTabOrderProtect(pShape) == 0; }

}  // namespace

int CFODataModel::IsCaptionUsed(CString strCaption) { return FindShapeByCaption(strCaption) ? 1 : 0; }

int CFODataModel::IsNameUsed(CString strName) { return FindShapeByName(strName) ? 1 : 0; }

CFODrawShape* CFODataModel::FindShapeByCaption(CString strCaption) { return FirstWith(*this, strCaption, CaptionOf); }

CFODrawShape* CFODataModel::FindShapeByName(const CString& strName) { return FirstWith(*this, strName, NameOf); }

CFODrawShape* CFODataModel::FindShapeByKey(const CString& strKey) { return FirstWith(*this, strKey, KeyOf); }

// Expects nNumber to be free already: orders 1, 2, 4, 5 with nNumber 3 become 1, 2, 3, 4, but a
// shape still holding 3 would end up sharing it.
void CFODataModel::CloseTabOrderGap(int nNumber)
{
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (InTabOrder(pShape) && pShape->GetTabOrder() > nNumber)
            pShape->SetTabOrder(pShape->GetTabOrder() - 1);
    }
    SetModifiedFlag(TRUE);
}

// Gives 0 when no shape takes part in the tab order or none has a positive number.
int CFODataModel::GetMaxTabOrder()
{
    int nMax = 0;
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (InTabOrder(pShape) && pShape->GetTabOrder() > nMax)
            nMax = pShape->GetTabOrder();
    }
    return nMax;
}

CFODrawShape* CFODataModel::FindShapeByTabOrder(CFOCompList* pList, int* pnNumber)
{
    if (!pList || !pnNumber)
        return nullptr;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = pList->GetNext(pos);
        if (InTabOrder(pShape) && pShape->GetTabOrder() == *pnNumber)
            return pShape;
    }
    return nullptr;
}

// Looks for the smallest order above *pnCurrent and otherwise wraps to the lowest one. With orders
// 5, 2, 9, current 5 gives 9 and current 9 gives 2. *pnCurrent is only read, so the caller has to
// advance it.
CFODrawShape* CFODataModel::FindNextByTabOrder(FOPContainer* pShapes, int* pnCurrent, int)
{
    if (!pShapes || pShapes->IsEmpty() || !pnCurrent)
        return nullptr;
    const int nCurrent = *pnCurrent;
    CFODrawShape* pNext = nullptr;
    int nNext = 0;
    CFODrawShape* pWrap = nullptr;
    int nLowest = nCurrent;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        if (!InTabOrder(pShape))
            continue;
        const int nOrder = pShape->GetTabOrder();
        // nNext means nothing until pNext is set, hence the null test first. The strict comparison
        // keeps the earlier of two equal orders.
        if (nOrder > nCurrent && (!pNext || nOrder < nNext)) {
            pNext = pShape;
            nNext = nOrder;
        }
        // Equality counts, so a lone shape that holds the current number is returned again instead
        // of null.
        if (nOrder <= nLowest) {
            pWrap = pShape;
            nLowest = nOrder;
        }
    }
    return pNext ? pNext : pWrap;
}

// Mirror of FindNextByTabOrder: with orders 5, 2, 9, current 5 gives 2 and current 2 wraps to 9.
CFODrawShape* CFODataModel::FindPrevByTabOrder(FOPContainer* pShapes, int* pnCurrent)
{
    if (!pShapes || pShapes->IsEmpty() || !pnCurrent)
        return nullptr;
    const int nCurrent = *pnCurrent;
    CFODrawShape* pPrev = nullptr;
    int nPrev = 0;
    CFODrawShape* pWrap = nullptr;
    int nHighest = nCurrent;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        if (!InTabOrder(pShape))
            continue;
        const int nOrder = pShape->GetTabOrder();
        // Negative orders are never a previous stop, while order 0 still is.
        if (nOrder < nCurrent && nOrder > -1 && (!pPrev || nOrder > nPrev)) {
            pPrev = pShape;
            nPrev = nOrder;
        }
        if (nOrder >= nHighest) {
            pWrap = pShape;
            nHighest = nOrder;
        }
    }
    return pPrev ? pPrev : pWrap;
}
