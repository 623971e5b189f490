// The runners of the shape and page property dialogs.
#include "dialogs/fopropdlgrunners.h"

#include "core/fopropdialogrunner.h"
#include "dialogs/foextlinedlg.h"
#include "dialogs/fogriddlg.h"
#include "dialogs/folinepropdlg.h"
#include "dialogs/fopagenumberdlg.h"
#include "dialogs/fotextpropdlg.h"
#include "dialogs/fowordartdlg.h"

namespace {

const struct {
    int nKind;
    FOPropDialogRunner pfn;
} kShapePropRunners[] = {{FO_PROPDLG_LINE, &CFOLinePropDlg::RunFromValues},
                         {FO_PROPDLG_TEXT, &CFOTextPropDlg::RunFromValues},
                         {FO_PROPDLG_EXTLINE, &CFOExtensionLineDlg::RunFromValues},
                         {FO_PROPDLG_CELLBORDER, &CFOCellBorderDlg::RunFromValues},
                         {FO_PROPDLG_PAGENUMBER, &CFOPageNumberDlg::RunFromValues},
                         {FO_PROPDLG_GRID, &CFOGridDlg::RunFromValues},
                         {FO_PROPDLG_WORDART, &CFOWordArtDlg::RunFromValues}};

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
