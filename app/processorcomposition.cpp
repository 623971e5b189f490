/*
 * Joins the program's layers at start-up: the lower ones declare hooks, runners and dialog slots,
 * and ComposeProcessor fills them with functions and objects that open the real dialogs. The
 * objects are globals handed out by address, and ReleaseProcessorComposition uses the same
 * addresses at exit to see which of them are still installed. The editing dialogs share one path:
 * the caller's values are copied in, the dialog runs modally, and the results are copied back on
 * OK only, so a cancel leaves the caller's data alone. The four hook sets are installed only over
 * the plain defaults.
 */
#include "processorcomposition.h"

#include "aboutdlg.h"
#include "datawindows.h"
#include "format/formatsupport.h"
#include "mainframe.h"
#include "processorapp.h"
#include "processorbitmaps.h"
#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"
#include "quorvantisview.h"
#include "templateprompts.h"

#include "controls/fowindowservices.h"
#include "datagrids.h"
#include "dialog.h"
#include "dialoghelp.h"
#include "dialogs/focomponentsdlg.h"
#include "dialogs/foimagepropdlg.h"
#include "dialogs/fopropdlgrunners.h"
#include "dialogs/foshapedlgrunners.h"
#include "exchangefielddlg.h"
#include "foinserttabledlg.h"
#include "insertvardatadlg.h"
#include "picture/foimageshape.h"
#include "manager/extabmodelmanager.h"
#include "manager/mbfileobj.h"
#include "menu.h"
#include "proxy/visualproxy.h"
#include "pxprintprogress.h"
#include "pxrecordfilterdlg.h"
#include "pxsplitprintdlg.h"
#include "reprintrecordsdlg.h"
#include "scripteditordlg.h"
#include "spoolerprinter.h"
#include "user/userinformation.h"
#include "userdlgs.h"
#include "winapp.h"

#include <typeinfo>

namespace {

// Command ids the main frame's keys and the view's context menu carry.
constexpr UINT kIdDesignTemplate = 32779, kIdChangeBackground = 32875, kIdShapesProperties = 32876,
               kIdImposition = 32787, kIdRepetition = 32777, kIdMatchTray = 32835, kIdPrinterSetup = 57605;
// Every command id in these lists also has a case in ProcessorCommandPicture, so a number changed
// here must be changed there too, or key, menu and picture no longer mean the same command.
constexpr UINT kIdFindRecord = 32796, kIdFirstRecord = 32789, kIdPreviousRecord = 32790, kIdNextRecord = 32788,
               kIdLastRecord = 32792;
constexpr UINT kIdFileOpen = 57601, kIdFileSave = 57603, kIdFilePrint = 57607;
constexpr UINT kViewContextMenu = 67;

class CProcessorProgramHooks : public CProcessorAppHooks {
public:
    void ShowUserInformation(const CString& strUserName) override
    {
        // The name is set before the dialog opens and stays set when the dialog is cancelled.
        SignedInUserName() = strUserName;
        CUserInfoDlg dlg(AfxGetMainWnd());
        // Asked once: a cancelled dialog leaves the record as it was, stored all the same.
        if (dlg.DoModal() != IDOK)
            SaveUserInformation(TheUserInformation());
    }
    void LoadUserInformation(const CString& strUserName) override
    {
        // The :: on the next call picks the free function; without it the name would find this
        // method instead.
        SignedInUserName() = strUserName;
        ::LoadUserInformation(TheUserInformation());
    }
    void ShowBusinessInformation() override
    {
        // The same dialog as at sign-in, but the signed-in name is left alone and a cancel saves
        // nothing here.
        CUserInfoDlg dlg(AfxGetMainWnd());
        dlg.DoModal();
    }
    void EditPresetData() override
    {
        CPresetDataDlg dlg(ThePresetDataMgr(), AfxGetMainWnd());
        dlg.DoModal();
    }
    CString GetPrintLogPath() override { return CPXTabPageView::GetPrintHistorySummaryPath(); }
};

class CProcessorFrameHooks : public CMainFrameHooks {
public:
    void ShowImageExport(CFOTabPageView& view, int nFormat) override
    {
        // The hook is declared for the base view class. A view that is not a CPXTabPageView fails
        // the cast, and the request is dropped without a message.
        if (auto* pView = dynamic_cast<CPXTabPageView*>(&view))
            pView->ShowImageExportDialog(nFormat);
    }
};

class CProcessorDocHooks : public CQuorvantisDocHooks {
public:
    void PrintPreview(CQuorvantisDoc& doc) override
    {
        // Stops at the first CPXTabPageView, so one preview opens however many windows show the
        // document; with no such view nothing happens. GetNextView moves pos on and makes it null
        // after the last view, which ends the loop.
        POSITION pos = doc.GetFirstViewPosition();
        while (pos)
            if (auto* pView = dynamic_cast<CPXTabPageView*>(doc.GetNextView(pos))) {
                pView->OnFilePrintPreviewChecked();
                return;
            }
    }
    void ShowExchangeFields(const CStringArray& arFileFields, const CStringArray& arRequired) override
    {
        ShowExchangeFieldsDialog(arFileFields, arRequired);
    }
    BOOL SelectTable(const CStringArray& arTables, CString& strTable) override
    {
        return RunSelectTableDialog(arTables, strTable);
    }
};

class CProcessorImagePropertiesRunner : public FOImagePropertiesRunner {
public:
    BOOL RunImageProperties(FOImagePropertiesData& data) override
    {
        CFOImagePropDlg dlg(AfxGetMainWnd());
        dlg.m_bTransparent = data.bTransparent;
        dlg.m_crTransparent = data.crTransparent;
        dlg.m_nValue = data.nAlpha;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        data.bTransparent = dlg.m_bTransparent;
        data.crTransparent = dlg.m_crTransparent;
        // The dialog is given the alpha value in any case, but the result is taken only when alpha
        // is enabled; otherwise an edited value is dropped and data keeps the old one.
        if (data.bAlphaEnabled)
            data.nAlpha = dlg.m_nValue;
        return TRUE;
    }
};

// The record filter's script editor.
BOOL EditFilterScript(CWnd* pParent, CExtTabModelManager* pTemplate, CString& strScript, int& nLanguageIndex,
                      BOOL& bVBScript)
{
    // Only strScript and bVBScript are read on the way in; nLanguageIndex is purely a result.
    CScriptEditorDlg dlg(pTemplate, pParent);
    dlg.m_strScript = strScript;
    // The editor selects its language by name.
    dlg.m_strLanguage = bVBScript ? u"VBScript" : u"JScript";
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strScript = dlg.m_strScript;
    // The language comes back as an index: 1 is VBScript, any other value counts as JScript. The
    // flag and the index are set from the same number, so they cannot contradict each other.
    bVBScript = dlg.m_nLanguage == 1;
    nLanguageIndex = dlg.m_nLanguage;
    return TRUE;
}

// Split Print's insert buttons: mode 0 the data fields, 1 the user variables.
BOOL InsertSplitName(CWnd* pParent, CExtTabModelManager* pTemplate, int nMode, CString& strName)
{
    // Any mode other than 0 opens the list of user variables.
    CInsertVarDataDlg dlg(nMode == 0 ? CInsertVarDataDlg::kindDataField : CInsertVarDataDlg::kindUserVariable, pTemplate,
                          pParent);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strName = dlg.m_strName;
    return TRUE;
}

class CProcessorViewHooks : public CQuorvantisViewHooks {
public:
    void ShowContextMenu(CQuorvantisView& view, CPoint point) override
    {
        (void)view;
        // Loads the menu that RegisterViewContextMenu stored under this id. The shown part is the
        // first submenu, and its commands go to the main window, not to the view. TrackPopupMenu
        // reads point as screen coordinates, so the caller must have converted it.
        CMenu menu;
        if (!menu.LoadMenu(kViewContextMenu))
            return;
        if (CMenu* pPopup = menu.GetSubMenu(0))
            pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
    }
    void ShowSubmitPreview(const CString& strText) override { AfxMessageBox(strText, MB_OK); }
    BOOL ChooseReprintRecords(CExtTabModelManager& model, int nSelected, CArray<int, int>& arGroups,
                              CStringArray& arPageLists) override
    {
        CReprintRecordsDlg dlg(&model, AfxGetMainWnd());
        dlg.m_nRecordCount = nSelected;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        // Each record goes with the paper text of its own line.
        for (INT_PTR i = 0; i < dlg.m_arChosenRecords.GetSize(); ++i) {
            // Both arrays get one element per pass, so equal indexes belong together as long as
            // they came in with equal lengths. Entries already in them are kept.
            arGroups.Add(dlg.m_arChosenRecords[i]);
            // Guards against fewer texts than records: with three records chosen and two texts,
            // the third record gets "All".
            arPageLists.Add(i < dlg.m_arPaperTexts.GetSize() ? dlg.m_arPaperTexts[i] : CString(u"All"));
        }
        return TRUE;
    }
    BOOL EditSplitPrint(CExtTabModelManager& model, CQvSplitPrintChoice& choice) override
    {
        CSplitPrintDlg dlg(&model, AfxGetMainWnd());
        dlg.m_strPartName = choice.strName;
        dlg.m_nFrom = choice.nFirstRecord;
        dlg.m_nTo = choice.nLastRecord;
        dlg.m_nCopies = choice.nCopies;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        choice.strName = dlg.m_strPartName;
        choice.nFirstRecord = dlg.m_nFrom;
        choice.nLastRecord = dlg.m_nTo;
        choice.nCopies = dlg.m_nCopies;
        return TRUE;
    }
    void SplitPrint(CQuorvantisView& view, const CQvSplitPrintChoice& choice) override
    {
        view.SplitPrint(choice.nFirstRecord, choice.nLastRecord, choice.nSplitRule, choice.nSplitSize,
                        choice.strSplitField, choice.strName, choice.nCopies);
    }
    void ShowPrintHistory(CQuorvantisView& view) override { view.ShowPrintHistory(); }
    void ShowComponentsList(CFODataModel& page, CQuorvantisView& view) override
    {
        CFOComponentsListDlg dlg(AfxGetMainWnd());
        // The dialog only borrows the page and the view; it is a local and ends before this method
        // returns, so neither pointer outlives the call through it.
        dlg.m_pModel = &page;
        dlg.m_pCanvas = &view;
        dlg.DoModal();
    }
};

// These have to live as long as they are installed, since the setters get their addresses; that is
// why they are globals and not locals of ComposeProcessor.
CProcessorProgramHooks g_programHooks;
CProcessorFrameHooks g_frameHooks;
CProcessorDocHooks g_docHooks;
CProcessorViewHooks g_viewHooks;
CProcessorImagePropertiesRunner g_imagePropertiesRunner;

// The view's right-button menu.
void RegisterViewContextMenu()
{
    // Sets id and text only; the flags stay at the default of AFX_MENU_ITEM, which makes an
    // ordinary item.
    auto item = [](UINT nID, const char16_t* pszText) {
        AFX_MENU_ITEM it;
        it.nID = nID;
        it.strText = pszText;
        return it;
    };
    AFX_MENU_ITEM separator;
    separator.nFlags = MF_SEPARATOR;
    // The menu needs this outer popup because ShowContextMenu fetches its content with
    // GetSubMenu(0). Its own text does not appear in the context menu.
    AFX_MENU_ITEM popup;
    popup.nFlags = MF_POPUP;
    popup.strText = u"View";
    // The list copies its elements, so the one separator object can stand in it three times.
    popup.items = {item(kIdDesignTemplate, u"&Design Template..."),
                   separator,
                   item(kIdChangeBackground, u"Change Background..."),
                   item(kIdShapesProperties, u"Shapes Properties..."),
                   separator,
                   item(kIdImposition, u"&Imposition..."),
                   item(kIdRepetition, u"&Repetition..."),
                   separator,
                   item(kIdMatchTray, u"Match &Tray..."),
                   item(kIdPrinterSetup, u"Printer S&etup...")};
    AfxRegisterMenuResource(kViewContextMenu, {popup});
}

// The main frame's keys: Find Record, the record moves on the arrow keys, and the framework's
// open, save and print.
void RegisterFrameAccelerators()
{
    // With FVIRTKEY the key is a virtual-key code, which for a letter is the code of its capital:
    // 'F' fits Ctrl+F whatever Caps Lock says, while a small 'f' would name another key. Up and
    // Down move by one record, Left and Right jump to the first and the last.
    AfxRegisterAccelerators(CProcessorApp::IDR_MAINFRAME, {
                                                              {FVIRTKEY | FCONTROL, 'F', kIdFindRecord},
                                                              {FVIRTKEY, VK_LEFT, kIdFirstRecord},
                                                              {FVIRTKEY, VK_UP, kIdPreviousRecord},
                                                              {FVIRTKEY, VK_DOWN, kIdNextRecord},
                                                              {FVIRTKEY, VK_RIGHT, kIdLastRecord},
                                                              {FVIRTKEY | FCONTROL, 'O', kIdFileOpen},
                                                              {FVIRTKEY | FCONTROL, 'S', kIdFileSave},
                                                              {FVIRTKEY | FCONTROL, 'P', kIdFilePrint},
                                                          });
}

void ShowProcessorDialogHelp(UINT nDialogId) { OpenDialogHelp(nDialogId); }

}  // namespace

// The slots filled here are looked up later by windows and documents, so this must run before
// either exists. bBatch affects only the template comment.
void ComposeProcessor(BOOL bBatch)
{
    // Currency signs, date order and month names of the "system default" follow the system.
    SetDefaultLocale(SystemLocaleId());
    // The canvas, shapes and print windows; dragged copies are drawn without their ports.
    FOInstallWindowServices();
    FOInstallRenderServices();
    FOGetPortKitOptions().bTrackWithoutPorts = TRUE;
    FOInstallInsertTableDialog();
    FOInstallShapePropertyDialogs();
    FOInstallShapePropDialogs();
    PXInstallPrintWindows();
    InstallSpoolerAppPrinter();
    // The pictures of the processor's own windows.
    RegisterProcessorBitmaps();
    InstallTemplatePrompts();
    // The library's thumbnails are read from the templates' heads, before any template is open.
    CMBFileObj::InstallThumbnailHook();
    // The data library's windows, records made current by record group.
    InstallDataWindows();
    // The runner and the two static hooks after it replace whatever was there, unlike the hook
    // sets at the end, which are tested first.
    FOSetImagePropertiesRunner(&g_imagePropertiesRunner);
    CRecordFilterDlg::SetScriptEditorHook(&EditFilterScript);
    CSplitPrintDlg::SetInsertNameHook(&InsertSplitName);
    // Help and F1 of every dialog: the visual proxy's help and plain dialogs alike.
    InstallDialogHelp();
    CDialog::SetHelpHook(&ShowProcessorDialogHelp);
    // A file the desktop cannot open is named to the user.
    AfxInstallShellOpenReport();

    RegisterViewContextMenu();
    RegisterFrameAccelerators();

    // A template's comment shows when its window does (nobody could answer it in a batch run).
    if (!bBatch)
        TheCommentsDialogHook() = [](int& nShow, CString& strText) { return CCommentsDlg::ShowOnOpen(nShow, strText); };

    // The shell's hooks; the main frame and the folder monitor put their own layers over the
    // document and view hooks when they start.
    if (const auto& hooks = TheProcessorAppHooks(); typeid(hooks) == typeid(CProcessorAppHooks))
        SetProcessorAppHooks(&g_programHooks);
    // typeid on a reference to a polymorphic class gives the type of the object itself, so each of
    // these tests holds only while the plain base set is installed. Any derived set makes it false
    // and stays, and so does our own on a second call. A hook set that should give way must
    // therefore be of the base type exactly.
    if (const auto& hooks = TheMainFrameHooks(); typeid(hooks) == typeid(CMainFrameHooks))
        SetMainFrameHooks(&g_frameHooks);
    if (const auto& hooks = TheQuorvantisDocHooks(); typeid(hooks) == typeid(CQuorvantisDocHooks))
        SetQuorvantisDocHooks(&g_docHooks);
    if (const auto& hooks = TheQuorvantisViewHooks(); typeid(hooks) == typeid(CQuorvantisViewHooks))
        SetQuorvantisViewHooks(&g_viewHooks);
}

void ReleaseProcessorComposition()
{
    // Here the address is compared, not the type: only our own object is withdrawn. If another
    // layer was put over the view hooks, the address returned is that layer's, and it is left in
    // place for its owner to remove.
    if (&TheProcessorAppHooks() == &g_programHooks)
        SetProcessorAppHooks(nullptr);
    if (&TheMainFrameHooks() == &g_frameHooks)
        SetMainFrameHooks(nullptr);
    if (&TheQuorvantisDocHooks() == &g_docHooks)
        SetQuorvantisDocHooks(nullptr);
    if (&TheQuorvantisViewHooks() == &g_viewHooks)
        SetQuorvantisViewHooks(nullptr);
    // Cleared without a test, also after a batch run, in which it was never set here.
    TheCommentsDialogHook() = nullptr;
    // Set without a test at start-up, but withdrawn only if no other runner has replaced it since.
    if (FOGetImagePropertiesRunner() == &g_imagePropertiesRunner)
        FOSetImagePropertiesRunner(nullptr);
}
