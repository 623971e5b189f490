#include "designercomposition.h"

#include "controls/fowindowservices.h"
#include "dialogs/fopropdlgrunners.h"
#include "dialogs/foshapedlgrunners.h"
#include "foinserttabledlg.h"
#include "proxy/zelproxy.h"
#include "support/foglobals.h"
#include "vdpwindows.h"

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
    FOInstallInsertTableDialog();
    FOInstallShapePropertyDialogs();
    FOInstallShapePropDialogs();
    // The data library's windows: connection, data centre, filter, sort, query, exchange.
    VDPInstallWindows();
}
