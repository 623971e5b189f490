#include "tabrovanecomposition.h"

#include "dialog.h"
#include "proxy/visualproxy.h"
#include "proxy/zelproxy.h"
#include "rknormaldialog.h"
#include "vdpwindows.h"
#include "winapp.h"

void ComposeTabrovane(BOOL bBatch)
{
    (void)bBatch;
    // Every dialog of the program, those of the shared libraries too, answers help from the
    // data manager's map: plain dialogs directly, the shared dialog base through the proxy.
    CDialog::SetHelpHook(&CRKNormalDialog::OpenDialogHelp);
    FOSetVisualProxy(RUNTIME_CLASS(CZelVisualProxy));
    FOGetProgramShellHooks().pfnOpenDialogHelp = &CRKNormalDialog::OpenDialogHelp;
    // The data library's windows: connection, data centre, filter, sort, query, exchange.
    VDPInstallWindows();
    // A file the desktop cannot open is named to the user.
    AfxInstallShellOpenReport();
}
