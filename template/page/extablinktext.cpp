// Link-text shapes of a template page: one copy of the pattern shape per item of the record's
// article, stacked below it.
#include "page/extabmodel.h"

#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "public/vdpsourcemgr.h"
#include "shape/fodrawshape.h"

#include <vector>

namespace {

const char16_t kLinkTextPath[] = u"Article/Journal_article/body/sec";
constexpr int kSpacing = 5;

}  // namespace

// The sorted list is dropped as well, because it may still point to the removed copies; the next
// layout pass sorts anew.
void CExtTabModel::RemoveLinkTextCopies()
{
    if (m_linkTextCopies.IsEmpty())
        return;
    RemoveShapes(&m_linkTextCopies);
    m_linkTextCopies.RemoveAll();
    m_sortedShapes.RemoveAll();
}

// Returns the number of copies that reached the page. The pattern shape itself stays where it is
// and only lends its look, width and position.
int CExtTabModel::ExpandLinkTextShape(int nRecord, CFODrawShape* pShape)
{
    CExtTabModelManager* pTemplate = GetTemplate();
    if (!pShape || !pTemplate || nRecord < 0)
        return 0;
    std::vector<CZelLinkTextInfo> items;
    if (pTemplate->GetSourceManager().GetVDPLinkTextArray(CString(kLinkTextPath), nRecord, items) <= 0)
        return 0;
    const CString strFolder = GetFolderFromPath(pTemplate->GetMainSourceName());
    const CRect rcPattern = pShape->GetBoundRect();
    float fPatternSize = 0.0f;
    const BOOL bHasSize = pShape->GetPropFloat(fPatternSize, P_ID_FONT_POINTSIZE);
    auto pfnTake = GetExtTabFileShapeHooks().pfnTakeLinkTextItem;

    int nAdded = 0;
    CRect rcPrevious = rcPattern;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const CZelLinkTextInfo& item = items[k];
        CFODrawShape* pCopy = pShape->Copy();
        if (!pCopy)
            continue;
        // This reference keeps the copy alive through the loop body, even if AddShape refuses it;
        // the Release at the end gives it up.
        pCopy->AddRef();
        const int i = static_cast<int>(k) + 1;
        pCopy->OffsetShape(0, i * (rcPattern.Height() + kSpacing));
        pCopy->SetCaption(item.m_strText);
        if (pfnTake)
            pfnTake(pCopy, item, strFolder);
        // Measured after the caption and the hook, which may change the height. A pattern from 100
        // to 120 puts the first copy at 125; if that is 40 high, the second starts at 170.
        const int nHeight = pCopy->GetBoundRect().Height();
        const CRect rcCopy(rcPrevious.left, rcPrevious.bottom + kSpacing, rcPrevious.right,
                           rcPrevious.bottom + kSpacing + nHeight);
        pCopy->SetPositionRect(rcCopy);
        if (item.m_nKind == 1)
            pCopy->SetPropColor(P_ID_FONT_COLOR, RGB(255, 0, 0));
        if (item.m_nLevel == 0) {
            // Level 0 is bold and two points larger, as long as the new size stays within 1 to
            // 1638; level 1 is only bold.
            if (bHasSize && fPatternSize + 2.0f >= 1.0f && fPatternSize + 2.0f <= 1638.0f)
                pCopy->SetPropFloat(P_ID_FONT_POINTSIZE, fPatternSize + 2.0f);
            pCopy->SetPropInt(P_ID_FONT_WEIGHT, 700);
        } else if (item.m_nLevel == 1) {
            pCopy->SetPropInt(P_ID_FONT_WEIGHT, 700);
        }
        if (AddShape(pCopy)) {
            m_linkTextCopies.AddTail(pCopy);
            ++nAdded;
        }
        rcPrevious = pCopy->GetBoundRect();
        pCopy->Release();
    }
    // The cached order lacks the new copies, so it is emptied to force a new sort.
    if (nAdded > 0)
        m_sortedShapes.RemoveAll();
    return nAdded;
}
