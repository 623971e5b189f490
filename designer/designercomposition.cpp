#include "designercomposition.h"

#include "controls/fowindowservices.h"
#include "core/foviewcore.h"
#include "dialog.h"
#include "dialoghelp.h"
#include "dialogs/fopropdlgrunners.h"
#include "dialogs/foshapedlgrunners.h"
#include "foinserttabledlg.h"
#include "proxy/visualproxy.h"
#include "proxy/zelproxy.h"
#include "ruler/foprulerbar.h"
#include "support/foglobals.h"
#include "vdpwindows.h"

namespace {

// The designer's help map: "DesignerConfig.xml" of the Document folder.
void ShowDesignerDialogHelp(UINT nDialogId) { OpenDialogHelp(nDialogId, u"DesignerConfig.xml"); }

}  // namespace

void ComposeDesigner(BOOL bBatch)
{
    (void)bBatch;
    // The kit draws as the processor does: no style defaults, flat wide-pen ends, themed
    // gradient frames and backgrounds.
    FOGlobalResources& globals = FOGetGlobalResources();
    globals.m_bUseStyleDefaults = FALSE;
    globals.m_nPenEndCap = 2;
    globals.m_bThemedDrawing = TRUE;
    globals.m_bGradientDrawing = TRUE;
    FOInitGlobals(RUNTIME_CLASS(CZelVisualProxy), 1);
    FOInstallWindowServices();
    // The View menu's snap, grid and glue commands.
    FOSetGlueEnabled(TRUE);
    // Dragged copies are drawn without their ports.
    FOGetPortKitOptions().bTrackWithoutPorts = TRUE;
    // The page views' rulers.
    FOInstallRulerBars();
    FOInstallInsertTableDialog();
    FOInstallShapePropertyDialogs();
    FOInstallShapePropDialogs();
    // The data library's windows: connection, data centre, filter, sort, query, exchange.
    VDPInstallWindows();
    // Help and F1 of every dialog, from the designer's help map.
    FOGetProgramShellHooks().pfnOpenDialogHelp = &ShowDesignerDialogHelp;
    CDialog::SetHelpHook(&ShowDesignerDialogHelp);
}
