// The view's text-format commands: font effects, alignments and the font size steps on the
// selection, each as one undoable step.
#include "fodrawview.h"

#include "action/foactionhistory.h"
#include "action/fopropmacro.h"
#include "cmdtarget.h"
#include "commands/fotextformat.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "shape/fodrawshape.h"

#include <memory>

namespace {

// The range tests below rely on these ids being consecutive from 41309 to 41320. 41314 and 41317
// have no name but are handled as the middle values of the two alignment groups.
constexpr UINT kTxvStrikeout = 41309, kTxvBold = 41310, kTxvItalic = 41311, kTxvUnderline = 41312,
               kTxvAlignLeft = 41313, kTxvAlignRight = 41315, kTxvAlignTop = 41316, kTxvAlignBottom = 41318,
               kTxvLarger = 41319, kTxvSmaller = 41320;

}  // namespace

// Reads the first selected shape alone, so with a mixed selection that shape decides which way a
// toggle goes for all of them.
void CFODrawView::ReadFormat(FOFormatRecord& record)
{
    CFODrawShape* pFirst = GetFirstSelected();
    if (!pFirst) {
        ReadFormatNoSelection(record);
        return;
    }
    FOReadShapeFormat(pFirst, record);
}

BOOL CFODrawView::ApplyFormatToSpecialShape(CFODrawShape* pShape, const FOFormatRecord& record)
{
    return FOApplyFormatToSpecialShape(m_pModel, pShape, record);
}

// Offers the record to each selected shape's special handling first, then changes the remaining
// shapes together in one action, so that one undo takes them all back.
void CFODrawView::ApplyFormat(const FOFormatRecord& record)
{
    if (m_listSelected.IsEmpty()) {
        ApplyFormatNoSelection(record);
        return;
    }
    if (!m_pModel)
        return;
    CFOCompList plain;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!ApplyFormatToSpecialShape(pShape, record))
            plain.AddTail(pShape);
    if (!plain.IsEmpty()) {
        // An open in-place edit is closed before the action changes the shapes under it.
        EndInplaceEdit();
        auto pAction = std::make_unique<CFOMultiShapePropAction>(m_pModel);
        FOAddFormatChange(*pAction, &plain, record);
        // After a successful DoAction the history holds the action, so it is released here;
        // otherwise the unique_ptr deletes it.
        if (m_pModel->GetHistory().DoAction(pAction.get(), 1))
            pAction.release();
    }
    // A small image DC, prepared like the view's, is enough to update the edit fonts; nothing is
    // drawn on it. The loop covers the whole selection, specially handled shapes included.
    CImageDC dc(8, 8);
    PrepareDC(&dc, TRUE);
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        pShape->UpdateEditFont(&dc);
    m_pModel->SetModifiedFlag(TRUE);
    RefreshShapeList(&m_listSelected, CPoint(0, 0));
}

// Names a single format kind, so the record is read for the point size only.
float CFODrawView::GetCurrentFontSize()
{
    FOFormatRecord record(FO_FORMAT_POINTSIZE);
    ReadFormat(record);
    return record.m_fPointSize;
}

// Fills a record with the new value and applies it to the selection. FALSE tells the caller that
// the id is not a text-format command.
BOOL CFODrawView::OnTextFormatCommand(UINT nID)
{
    if (nID < kTxvStrikeout || nID > kTxvSmaller)
        return FALSE;
    FOFormatRecord record;
    switch (nID) {
    case kTxvStrikeout:
        record.m_nKind = FO_FORMAT_STRIKEOUT;
        ReadFormat(record);
        record.m_bStrikeout = !record.m_bStrikeout;
        break;
    case kTxvBold:
        record.m_nKind = FO_FORMAT_WEIGHT;
        ReadFormat(record);
        // Toggles between two weights with 600 as the limit: 400 and 600 both become 700, while
        // 700 becomes 500.
        record.m_nWeight = record.m_nWeight <= 600 ? 700 : 500;
        break;
    case kTxvItalic:
        record.m_nKind = FO_FORMAT_ITALIC;
        ReadFormat(record);
        record.m_bItalic = !record.m_bItalic;
        break;
    case kTxvUnderline:
        record.m_nKind = FO_FORMAT_UNDERLINE;
        ReadFormat(record);
        record.m_bUnderline = !record.m_bUnderline;
        break;
    case kTxvLarger:
        record.m_nKind = FO_FORMAT_POINTSIZE;
        record.m_fPointSize = FONextLargerFontSize(GetCurrentFontSize());
        break;
    case kTxvSmaller:
        record.m_nKind = FO_FORMAT_POINTSIZE;
        record.m_fPointSize = FONextSmallerFontSize(GetCurrentFontSize());
        break;
    default:
        // The distance from the group's first id is the alignment value: 41314 gives 1
        // horizontally, 41318 gives 2 vertically. No reading is needed, as an alignment is set and
        // not toggled.
        if (nID <= kTxvAlignRight) {
            record.m_nKind = FO_FORMAT_HORZALIGN;
            record.m_nHorzAlign = static_cast<int>(nID - kTxvAlignLeft);
        } else {
            record.m_nKind = FO_FORMAT_VERTALIGN;
            record.m_nVertAlign = static_cast<int>(nID - kTxvAlignTop);
        }
        break;
    }
    ApplyFormat(record);
    return TRUE;
}

BOOL CFODrawView::OnUpdateTextFormatCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI || pCmdUI->m_nID < kTxvStrikeout || pCmdUI->m_nID > kTxvSmaller)
        return FALSE;
    const UINT nID = pCmdUI->m_nID;
    const CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode());
    // The size steps have no on or off state, so they leave before the check mark is set.
    if (nID == kTxvLarger || nID == kTxvSmaller)
        return TRUE;
    // Stays FALSE outside design mode, so a disabled command shows no check mark either.
    BOOL bCheck = FALSE;
    if (pForm && pForm->m_bDesignMode == 1) {
        FOFormatRecord record;
        switch (nID) {
        case kTxvStrikeout:
            record.m_nKind = FO_FORMAT_STRIKEOUT;
            ReadFormat(record);
            bCheck = record.m_bStrikeout;
            break;
        case kTxvBold:
            record.m_nKind = FO_FORMAT_WEIGHT;
            ReadFormat(record);
            // Must use the same limit as the bold command: the mark shows exactly when a click
            // would take the weight down to 500.
            bCheck = record.m_nWeight > 600;
            break;
        case kTxvItalic:
            record.m_nKind = FO_FORMAT_ITALIC;
            ReadFormat(record);
            bCheck = record.m_bItalic;
            break;
        case kTxvUnderline:
            record.m_nKind = FO_FORMAT_UNDERLINE;
            ReadFormat(record);
            bCheck = record.m_bUnderline;
            break;
        default:
            if (nID <= kTxvAlignRight) {
                record.m_nKind = FO_FORMAT_HORZALIGN;
                ReadFormat(record);
                // Compares with the value the command would set, so at most one button of an
                // alignment group is checked.
                bCheck = record.m_nHorzAlign == static_cast<int>(nID - kTxvAlignLeft);
            } else if (nID <= kTxvAlignBottom) {
                record.m_nKind = FO_FORMAT_VERTALIGN;
                ReadFormat(record);
                bCheck = record.m_nVertAlign == static_cast<int>(nID - kTxvAlignTop);
            }
            break;
        }
    }
    pCmdUI->SetCheck(bCheck ? 1 : 0);
    return TRUE;
}
