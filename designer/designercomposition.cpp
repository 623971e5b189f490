#include "designercomposition.h"

#include "controls/fowindowservices.h"
#include "core/foviewcore.h"
#include "dialog.h"
#include "dialoghelp.h"
#include "dialogs/fopropdlgrunners.h"
#include "dialogs/foshapedlgrunners.h"
#include "foinserttabledlg.h"
#include "format/formatsupport.h"
#include "languagedlg.h"
#include "proxy/visualproxy.h"
#include "programfolders.h"
#include "proxy/zelproxy.h"
#include "pxprintdialog.h"
#include "ruler/foprulerbar.h"
#include "spoolerprinter.h"
#include "support/foglobals.h"
#include "templateprompts.h"
#include "vdpwindows.h"
#include "winapp.h"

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
    globals.m_strGraphicsFolder = GetGraphicsFolder();
    FOInitGlobals(RUNTIME_CLASS(CZelVisualProxy), 1);
    // The language the user chose for both programs, the system's locale, and new pages take
    // the default printer's paper as the processor's do.
    const int nLanguage = CLanguageDlg::ReadStoredLanguage();
    SetUiLanguage(nLanguage == 0 ? CLanguageDlg::kBuiltInLanguage : nLanguage);
    SetDefaultLocale(SystemLocaleId());
    InstallSpoolerAppPrinter();
    // The page setup dialog's icons.
    PXRegisterDialogIcons();
    // The window services install the shapes' drop source (cursor 29187); Alt and a press on
    // the selection drag the shapes out of the page as data.
    FOInstallWindowServices();
    globals.m_bDragOutEnabled = TRUE;
    FOInstallRenderServices();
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
    // Protected templates ask their passwords.
    InstallTemplatePrompts();
    // Help and F1 of every dialog, from the designer's help map.
    FOGetProgramShellHooks().pfnOpenDialogHelp = &ShowDesignerDialogHelp;
    CDialog::SetHelpHook(&ShowDesignerDialogHelp);
    // A file the desktop cannot open is named to the user.
    AfxInstallShellOpenReport();
}
