// "Text Properties" and "Bullets" on the selection: one shape goes to its own dialog, several
// share one dialog filled from the sample shape.
#include "core/foviewcore.h"

#include "cmdtarget.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <vector>

namespace {

// The shapes marked for repainting, repainted together.
void TxpRepaint(CFOViewCore& core, const std::vector<CFODrawShape*>& shapes)
{
    if (shapes.empty())
        return;
    // Collecting the shapes first means a single RefreshShapeList call for all of them.
    CFOCompList list;
    for (CFODrawShape* pShape : shapes)
        list.AddTail(pShape);
    core.RefreshShapeList(&list, CPoint(0, 0));
}

}  // namespace

void CFOViewCore::OnTextProperties()
{
    const int nCount = GetSelectionCount();
    if (nCount < 1 || !m_pModel)
        return;
    if (nCount > 1) {
        EditSelectionText();
        return;
    }
    CFODrawShape* pShape = GetFirstSelected();
    // Holds the shape across the dialog and the possible ClearSelection, as it is still used
    // afterwards; the Release at the end balances this.
    pShape->AddRef();
    const CString strCaption = pShape->GetCaptionText();
    EditShapeText(pShape);
    BOOL bVisible = TRUE;
    pShape->GetPropBool(bVisible, P_ID_VISIBLE);
    // A shape left without properties or made invisible does not stay selected.
    if (pShape->GetPropertyCount() == 0 || !bVisible)
        ClearSelection(FALSE, TRUE, TRUE);
    std::vector<CFODrawShape*> repaint;
    // The caption is compared with its text from before the dialog. If it is unchanged, or the
    // shape is rotated, the list stays empty and TxpRepaint does nothing.
    if (pShape->GetCaptionText() != strCaption && pShape->GetRotateAngle() == 0) {
        pShape->RefreshEditControl(this);
        repaint.push_back(pShape);
    }
    TxpRepaint(*this, repaint);
    pShape->Release();
}

void CFOViewCore::OnBullets()
{
    const int nCount = GetSelectionCount();
    if (nCount < 1 || !m_pModel)
        return;
    if (nCount > 1) {
        EditSelectionBullets();
        return;
    }
    CFODrawShape* pShape = GetFirstSelected();
    // Unlike the text dialog, this refreshes the edit control before editing and repaints
    // afterwards without checking for a change.
    pShape->RefreshEditControl(this);
    EditShapeBullets(pShape);
    TxpRepaint(*this, {pShape});
}

void CFOViewCore::OnUpdateBullets(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && !m_listSelected.IsEmpty());
}
