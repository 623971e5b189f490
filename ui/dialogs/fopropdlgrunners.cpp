// The runners of the shape and page property dialogs.
#include "dialogs/fopropdlgrunners.h"

#include "core/fopropdialogrunner.h"
#include "dialogs/foextlinedlg.h"
#include "dialogs/fogriddlg.h"
#include "dialogs/folayerdlg.h"
#include "dialogs/folinepropdlg.h"
#include "dialogs/fopagenumberdlg.h"
#include "dialogs/fotextpropdlg.h"
#include "dialogs/fowordartdlg.h"

namespace {

// "Assign to Layer": the layer name in and out under the first layer key (empty: no layer).
int PrLayer(FOPropDialogRun& run)
{
    CFOLayerDlg dlg(run.pModel, run.pView, run.pParent);
    dlg.m_strLayerName = run.values.GetString(FOLayerKey(0));
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        run.values.SetString(FOLayerKey(0), dlg.m_strLayerName);
        run.bChanged = dlg.m_strLayerName != run.initial.GetString(FOLayerKey(0));
    }
    return nResult;
}

// "Layer List" edits the page's layers itself, one undo step at OK.
int PrLayerList(FOPropDialogRun& run)
{
    CFOLayerListDlg dlg(run.pModel, run.pView, run.pParent);
    return static_cast<int>(dlg.DoModal());
}

const struct {
    int nKind;
    FOPropDialogRunner pfn;
} kShapePropRunners[] = {{FO_PROPDLG_LINE, &CFOLinePropDlg::RunFromValues},
                         {FO_PROPDLG_TEXT, &CFOTextPropDlg::RunFromValues},
                         {FO_PROPDLG_EXTLINE, &CFOExtensionLineDlg::RunFromValues},
                         {FO_PROPDLG_CELLBORDER, &CFOCellBorderDlg::RunFromValues},
                         {FO_PROPDLG_PAGENUMBER, &CFOPageNumberDlg::RunFromValues},
                         {FO_PROPDLG_GRID, &CFOGridDlg::RunFromValues},
                         {FO_PROPDLG_WORDART, &CFOWordArtDlg::RunFromValues},
                         {FO_PROPDLG_LAYER, &PrLayer},
                         {FO_PROPDLG_LAYERLIST, &PrLayerList}};

}  // namespace

void FOInstallShapePropDialogs()
{
    for (const auto& r : kShapePropRunners)
        FOSetPropDialogRunner(r.nKind, r.pfn);
}

void FORemoveShapePropDialogs()
{
    for (const auto& r : kShapePropRunners)
        if (FOGetPropDialogRunner(r.nKind) == r.pfn)
            FOSetPropDialogRunner(r.nKind, nullptr);
}
