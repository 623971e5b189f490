/*
 * Picks and runs the creation dialog that belongs to a new shape's kind number. Most kinds get a
 * dialog filled from the shape or the document's template and applied on OK; plain file kinds use
 * the shape's own file dialog, and tab controls go through an installed runner. A result of true
 * means the creation may go on, false that the user cancelled. The two switches must list the same
 * kinds, because a kind missing from the first never reaches the second.
 */
#include "designercreatesteps.h"

#include "designercreatedlgs.h"
#include "designerdoc.h"

#include "coll.h"
#include "forms/fotabshape.h"
#include "shape/fodrawshape.h"
#include "vdp/pxamountshapes.h"
#include "vdp/pxdynamicgrid.h"
#include "vdp/pxjockchart.h"
#include "vdp/pxpdfshapes.h"
#include "vdp/pxpictureshapes.h"

#include <utility>

namespace {

constexpr int kPdfFile = CPXAPDFLShape::kTypeId;
constexpr int kVdpPdfFile = CPXAPDFLControl::kTypeId;

// The template belongs to the document; a null document gives a null template, which the dialogs
// show as having no fields.
CExtTabModelManager* TemplateOf(CDesignerDoc* pDoc) { return pDoc ? &pDoc->GetTemplate() : nullptr; }

// The tabs of a new tab control, edited on copies that it takes on OK.
bool RunTabStep(CFOTabShape* pTabs, CWnd* pParent)
{
    FOTabDialogRunner* pRunner = FOTabDialogRunnerHook();
    // With no runner installed there is no dialog to show, and the shape keeps the tabs it has.
    if (!pRunner)
        return true;
    CObList edited;
    for (int i = 0; i < pTabs->GetTabCount(); ++i)
        edited.AddTail(pTabs->GetTab(i)->Clone());
    int nStyle = pTabs->GetTabStyle();
    const bool bOk = pRunner->RunTabDialog(pParent, nStyle, edited) == IDOK;
    if (bOk)
        pTabs->TakeTabs(edited, nStyle);
    // The list does not delete the objects it points to, so the copies still in it are deleted
    // here after OK and Cancel alike, once TakeTabs is done with them. GetNext moves pos on before
    // the object goes.
    for (POSITION pos = edited.GetHeadPosition(); pos;)
        delete static_cast<CFOTabSubObj*>(edited.GetNext(pos));
    return bOk;
}

// The dialog's constructor and its ApplyTo are chosen by the static type of pShape, so callers
// pass the pointer already cast to the concrete kind.
template <class Dlg, class Shape, class... Args>
bool RunDialogStep(Shape* pShape, Args&&... args)
{
    Dlg dlg(pShape, std::forward<Args>(args)...);
    if (dlg.DoModal() != IDOK)
        return false;
    dlg.ApplyTo(pShape);
    return true;
}

}  // namespace

bool DesignerHasCreateStep(int nType)
{
    switch (nType) {
    case kPdfFile:
    case kVdpPdfFile:
    case CPXImageSpace::kTypeId:
    case CPXImageControl::kTypeId:
    case CPXCapitalShape::kTypeId:
    case CPXCurrencyControl::kTypeId:
    case CPXCurrencyCnControl::kTypeId:
    case CZelDynamicGridShape::kTypeId:
    case CPXJockChartShape::kTypeId:
    case CFOTabShape::kTypeId:
        return true;
    default:
        return false;
    }
}

bool DesignerRunCreateStep(int nType, CFODrawShape* pShape, CDesignerDoc* pDoc, CWnd* pParent)
{
    if (!pShape || !DesignerHasCreateStep(nType))
        return true;
    switch (nType) {
    case kPdfFile:
    case CPXImageSpace::kTypeId:
        // The file the shape shows, chosen in its own file dialog; the bound kinds below take
        // the field whose value names their file.
        return pShape->StartTextEdit(nullptr, 0, 0) != FALSE;
    // This dialog takes no shape in its constructor, so it cannot go through RunDialogStep.
    case kVdpPdfFile:
    case CPXImageControl::kTypeId: {
        CDesignerFileFieldDlg dlg(TemplateOf(pDoc), nType == kVdpPdfFile ? u"PDF page" : u"picture", pParent);
        if (dlg.DoModal() != IDOK)
            return false;
        dlg.ApplyTo(pShape);
        return true;
    }
    case CPXCapitalShape::kTypeId:
        // If the object is not of the class its number promises, the step is skipped and the shape
        // goes on with its present settings.
        if (auto* p = dynamic_cast<CPXCapitalShape*>(pShape))
            return RunDialogStep<CDesignerAmountDlg>(p, pParent);
        return true;
    case CPXCurrencyControl::kTypeId:
    case CPXCurrencyCnControl::kTypeId:
        if (auto* p = dynamic_cast<CPXAmountGridShape*>(pShape))
            return RunDialogStep<CDesignerAmountDlg>(p, pParent);
        return true;
    case CZelDynamicGridShape::kTypeId:
        if (auto* p = dynamic_cast<CZelDynamicGridShape*>(pShape))
            return RunDialogStep<CDesignerDynamicGridDlg>(p, TemplateOf(pDoc), pParent);
        return true;
    case CPXJockChartShape::kTypeId:
        if (auto* p = dynamic_cast<CPXJockChartShape*>(pShape))
            return RunDialogStep<CDesignerChartDlg>(p, pParent);
        return true;
    case CFOTabShape::kTypeId:
        if (auto* p = dynamic_cast<CFOTabShape*>(pShape))
            return RunTabStep(p, pParent);
        return true;
    default:
        return true;
    }
}
