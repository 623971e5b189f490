// Editing the background, header and footer bands in place: while a band is edited its shapes
// stand in the page's shape list and its undo history in the page's rings; the page's own
// shapes and history wait in the set-aside stores and the spare rings.
#include "page/fodatamodel.h"

#include "action/foaction.h"
#include "page/fobandshape.h"
#include "page/fomodelobserver.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

namespace {

// Pops the ring until it is empty or an empty slot came off; the actions are not deleted.
void EmptyRing(FONamedPtrRing& ring)
{
    while (ring.GetCount() > 0)
        if (!ring.Pop())
            break;
}

// Pushes the actions of the source onto the target, oldest first, so that the newest ends on
// top. An action pushed out of a smaller target is deleted: no ring holds it any more.
void CopyRing(const FONamedPtrRing& from, FONamedPtrRing& to)
{
    const int n = from.GetCount();
    for (int i = 0; i < n; ++i)
        if (void* pOut = to.Push(from.GetFromOldest(i)))
            delete static_cast<CFOBaseAction*>(pOut);
}

// The source's actions onto the emptied target; the source is left empty.
void MoveRing(FONamedPtrRing& from, FONamedPtrRing& to)
{
    EmptyRing(to);
    CopyRing(from, to);
    EmptyRing(from);
}

// The band's history into the page's rings; the page's own history into the spare rings.
void TakeBandHistory(ActionHistory& history, CFOBandShape& band)
{
    MoveRing(history.GetRedoRing(), history.GetSpareRedoRing());
    MoveRing(history.GetUndoRing(), history.GetSpareUndoRing());
    MoveRing(band.GetUndoRing(), history.GetUndoRing());
    MoveRing(band.GetRedoRing(), history.GetRedoRing());
}

// The page's rings back to the band; the page's own history back from the spare rings.
void GiveBandHistory(ActionHistory& history, CFOBandShape& band)
{
    MoveRing(history.GetRedoRing(), band.GetRedoRing());
    MoveRing(history.GetUndoRing(), band.GetUndoRing());
    MoveRing(history.GetSpareRedoRing(), history.GetRedoRing());
    MoveRing(history.GetSpareUndoRing(), history.GetUndoRing());
}

// Every shape of the source appended to the target with a new reference; then the source
// releases its own. With bSetView the shapes moved are given the view (null for none).
void TransferShapes(FOPContainer& from, FOPContainer& to, bool bSetView = false, FOCanvasHooks* pView = nullptr)
{
    const ULONG n = from.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(from.GetObject(i))) {
            to.AddRefAppend(pShape);
            if (bSetView)
                pShape->SetView(pView);
        }
    from.ReleaseAll<CFODrawShape>();
}

}  // namespace

BOOL CFODataModel::IsEditingBand() const
{
    return (m_pMasterBand && m_pMasterBand->IsEditing()) || (m_pHeaderBand && m_pHeaderBand->IsEditing()) ||
           (m_pFooterBand && m_pFooterBand->IsEditing());
}

void CFODataModel::BeginEditMaster()
{
    // One band at a time: beginning another would overwrite the set-aside shapes.
    if (!m_pMasterBand || IsEditingBand())
        return;
    m_pMasterBand->SetEditing(TRUE);
    m_bandEditList1.ReleaseAll<CFODrawShape>();
    m_bandEditList2.ReleaseAll<CFODrawShape>();
    m_visibleList.Clear();
    m_bVisibleStale = 1;
    InvalidateBounds();

    TransferShapes(m_shapes, m_bandEditList1);
    m_zIndices.clear();
    TransferShapes(*m_pMasterBand->GetShapes(), m_shapes, true, GetFirstObserver());

    TakeBandHistory(m_history, *m_pMasterBand);
    FOReleaseSharedObjects();
    NotifyObservers(FO_NOTIFY_BAND_EDIT, 0);
}

void CFODataModel::BeginEditBand(CFOHeadFooterShape* pBand)
{
    if (!pBand || IsEditingBand())
        return;
    pBand->SetEditing(TRUE);
    m_bandEditList1.ReleaseAll<CFODrawShape>();
    m_bandEditList2.ReleaseAll<CFODrawShape>();
    m_visibleList.Clear();
    m_bVisibleStale = 1;
    InvalidateBounds();

    TransferShapes(m_shapes, m_bandEditList1);
    m_zIndices.clear();
    if (m_pMasterBand)
        TransferShapes(*m_pMasterBand->GetShapes(), m_bandEditList2);
    TransferShapes(*pBand->GetShapes(), m_shapes, true, GetFirstObserver());

    TakeBandHistory(m_history, *pBand);
    FOReleaseSharedObjects();
}

CRect CFODataModel::GetObserverPrintPageRect()
{
    CRect rect;
    FOModelObserver* pObserver = GetFirstModelObserver();
    if (pObserver && pObserver->GetPrintPageRect(rect))
        return rect;
    return GetPageRect();
}

int CFODataModel::BeginEditHeader() { return BeginEditZone(m_pHeaderBand, TRUE); }

int CFODataModel::BeginEditFooter() { return BeginEditZone(m_pFooterBand, FALSE); }

// The band is edited with the zone above the printable area's top (header) or bottom (footer)
// as the canvas.
int CFODataModel::BeginEditZone(CFOHeadFooterShape* pBand, BOOL bHeader)
{
    if (!pBand || IsEditingBand())
        return 0;
    BeginEditBand(pBand);
    SavePageLayout();
    SetPageLayoutMode(1);
    SetPagesAcrossAndUpdate(1, 1);
    const CRect rcPrint = GetObserverPrintPageRect();
    CRect rcZone = GetPageRect();
    rcZone.bottom = rcZone.top + (bHeader ? rcPrint.top : rcPrint.bottom);
    SetPageLayoutMode(0);
    SetCanvasSize(rcZone);
    NotifyObservers(FO_NOTIFY_BAND_EDIT, 0);
    return 1;
}

void CFODataModel::EndEditMaster(const int* pbNotify)
{
    if (!m_pMasterBand || !m_pMasterBand->IsEditing())
        return;
    m_pMasterBand->SetEditing(FALSE);
    FOPContainer& bandShapes = *m_pMasterBand->GetShapes();
    bandShapes.ReleaseAll<CFODrawShape>();
    TransferShapes(m_shapes, bandShapes);
    m_zIndices.clear();
    TransferShapes(m_bandEditList1, m_shapes);

    m_bandEditList1.ReleaseAll<CFODrawShape>();
    m_bandEditList2.ReleaseAll<CFODrawShape>();
    m_visibleList.Clear();
    m_bVisibleStale = 1;
    InvalidateBounds();
    GiveBandHistory(m_history, *m_pMasterBand);
    if (pbNotify && *pbNotify)
        NotifyObservers(FO_NOTIFY_BAND_EDIT, 0);
}

void CFODataModel::EndEditBand(CFOHeadFooterShape* pBand)
{
    if (!pBand || !pBand->IsEditing())
        return;
    pBand->SetEditing(FALSE);
    FOPContainer& bandShapes = *pBand->GetShapes();
    bandShapes.ReleaseAll<CFODrawShape>();
    TransferShapes(m_shapes, bandShapes);
    m_zIndices.clear();
    TransferShapes(m_bandEditList1, m_shapes);
    if (m_pMasterBand)
        TransferShapes(m_bandEditList2, *m_pMasterBand->GetShapes());

    m_bandEditList1.ReleaseAll<CFODrawShape>();
    m_bandEditList2.ReleaseAll<CFODrawShape>();
    m_visibleList.Clear();
    m_bVisibleStale = 1;
    InvalidateBounds();
    GiveBandHistory(m_history, *pBand);
}

void CFODataModel::EndEditHeader(const int* pbNotify)
{
    if (!m_pHeaderBand || !m_pHeaderBand->IsEditing())
        return;
    EndEditBand(m_pHeaderBand);
    RestorePageLayout();
    if (pbNotify && *pbNotify)
        NotifyObservers(FO_NOTIFY_BAND_EDIT, 0);
}

void CFODataModel::EndEditFooter(const int* pbNotify)
{
    if (!m_pFooterBand || !m_pFooterBand->IsEditing())
        return;
    EndEditBand(m_pFooterBand);
    RestorePageLayout();
    if (pbNotify && *pbNotify)
        NotifyObservers(FO_NOTIFY_BAND_EDIT, 0);
}

void CFODataModel::SavePageLayout()
{
    m_nSavedLayout[0] = 1;
    m_nSavedLayout[1] = GetPageLayoutMode();
    m_nSavedLayout[2] = CalcPagesAcross();
    m_nSavedLayout[3] = CalcPagesDown();
    const CSize size = GetPageExtentSize();
    m_nSavedLayout[4] = size.cx;
    m_nSavedLayout[5] = size.cy;
}

void CFODataModel::RestorePageLayout()
{
    if (m_nSavedLayout[0] != 1)
        return;
    m_nSavedLayout[0] = 0;
    SetPageLayoutMode(m_nSavedLayout[1]);
    if (m_nSavedLayout[1] != 0) {
        SetPagesAcrossAndUpdate(m_nSavedLayout[2], m_nSavedLayout[3]);
    } else {
        const SIZE size{m_nSavedLayout[4], m_nSavedLayout[5]};
        SetPageSizeXY(&size);
    }
}

int CFODataModel::RefreshFontSizes(CDC* pDC)
{
    if (m_pMasterBand)
        m_pMasterBand->RefreshFontSizes(pDC);
    if (m_pHeaderBand)
        m_pHeaderBand->RefreshFontSizes(pDC);
    if (m_pFooterBand)
        m_pFooterBand->RefreshFontSizes(pDC);
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(m_shapes.GetObject(i)))
            pShape->RefreshFontSize(pDC);
    return GetShapeCount();
}
