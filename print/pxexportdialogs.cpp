// The image option, web export and batch image export dialogs.
#include "pxexportdialogs.h"

#include "action/foactionhooks.h"

#include "controls.h"
#include "folderbrowser.h"
#include "insertvardatadlg.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "picture/foimagecodecinfo.h"
#include "profilestore.h"
#include "programfolders.h"
#include "pxtabpageview.h"
#include "shellopen.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <chrono>

IMPLEMENT_DYNAMIC(CPXExportDialogBase, CCenteredDialog)
IMPLEMENT_DYNAMIC(CImageOptionDlg, CPXExportDialogBase)
IMPLEMENT_DYNAMIC(CPXExportRunDialog, CPXExportDialogBase)
IMPLEMENT_DYNAMIC(CWebExportDlg, CPXExportRunDialog)
IMPLEMENT_DYNAMIC(CImageExportDlg, CPXExportRunDialog)

namespace {

// Shared by all labels, so a label cannot be told apart by its id. A control that code has to
// reach needs an id of its own.
constexpr UINT kExStatic = 0xFFFF;
constexpr const char16_t* kExSection = u"Setting";
// Suggestions only: the boxes are CBS_DROPDOWN, so another value can be typed, and ClampResolution
// sets the lower limit.
constexpr const int kExResolutions[] = {72, 96, 144, 150, 200, 266, 300, 600, 1200};
constexpr const char16_t* kExInvalidInput = u"You Must Select a valid Folder, valid Name (Contain valid Extensions).";

// The string table wins; the built-in text is used only when the id cannot be loaded.
CString ExLoad(UINT nID, const char16_t* pszDefault)
{
    CString s;
    if (!s.LoadString(nID))
        s = pszDefault;
    return s;
}

// The common rows of the export dialogs: folder, file name (or web link), range, image type,
// resolutions and the progress bar with its buttons.
std::vector<AFX_DIALOG_ITEM> ExRunItems(const char16_t* pszNameLabel, BOOL bImage)
{
    const DWORD tab = WS_TABSTOP;
    // Begin Export and Stop Export share one rectangle, and ShowRunning keeps just one of them
    // visible. WS_GROUP on the All Records button opens the radio group and WS_GROUP on the From
    // box closes it; DDX_Radio relies on that to number the two buttons 0 and 1.
    std::vector<AFX_DIALOG_ITEM> items = {
        {u"STATIC", kExStatic, u"Folder:", 0, CRect(7, 9, 60, 19), 0},
        {u"EDIT", IDC_PX_FOLDER, u"", 0, CRect(62, 7, 220, 19), tab | WS_BORDER | ES_AUTOHSCROLL},
        {u"BUTTON", IDC_PX_BROWSE, u"&Browse...", 0, CRect(224, 6, 280, 20), tab},
        {u"STATIC", kExStatic, pszNameLabel, 0, CRect(7, 29, 60, 39), 0},
        {u"EDIT", IDC_PX_FILE_NAME, u"", 0, CRect(62, 27, 220, 39), tab | WS_BORDER | ES_AUTOHSCROLL},
        {u"BUTTON", IDC_PX_ALL_RECORDS, u"All Records", 0, CRect(7, 48, 80, 58), tab | WS_GROUP | BS_AUTORADIOBUTTON},
        {u"BUTTON", IDC_PX_RANGE, u"Records Ran&ge", 0, CRect(84, 48, 150, 58), BS_AUTORADIOBUTTON},
        {u"EDIT", IDC_PX_FROM, u"", 0, CRect(154, 47, 190, 59), tab | WS_GROUP | WS_BORDER | ES_NUMBER},
        {u"STATIC", kExStatic, u"-", 0, CRect(193, 49, 198, 59), 0},
        {u"EDIT", IDC_PX_TO, u"", 0, CRect(200, 47, 236, 59), tab | WS_BORDER | ES_NUMBER},
        {u"STATIC", kExStatic, u"Image type:", 0, CRect(7, 69, 60, 79), 0},
        {u"COMBOBOX", IDC_PX_IMAGE_TYPE, u"", 0, CRect(62, 67, 280, 160), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
        {u"STATIC", kExStatic, u"Resolution:", 0, CRect(7, 89, 60, 99), 0},
        {u"COMBOBOX", IDC_PX_X_RESOLUTION, u"", 0, CRect(62, 87, 120, 180), tab | CBS_DROPDOWN | WS_VSCROLL},
        {u"COMBOBOX", IDC_PX_Y_RESOLUTION, u"", 0, CRect(124, 87, 182, 180), tab | CBS_DROPDOWN | WS_VSCROLL},
        {u"msctls_progress32", IDC_PX_EXPORT_PROGRESS, u"", 0, CRect(7, 130, 280, 142), WS_BORDER},
        {u"BUTTON", IDC_PX_BEGIN_EXPORT, u"Begin Export", 0, CRect(7, 150, 70, 164), tab},
        {u"BUTTON", IDC_PX_STOP_EXPORT, u"Stop Export", 0, CRect(7, 150, 70, 164), tab},
        {u"BUTTON", IDC_PX_VIEW, u"&View...", 0, CRect(74, 150, 137, 164), tab},
        {u"BUTTON", IDOK, u"OK", 0, CRect(230, 150, 280, 164), tab | BS_DEFPUSHBUTTON},
    };
    // These controls exist only in the batch image dialog, so code shared with the web dialog must
    // expect GetDlgItem to find nothing for them.
    if (bImage) {
        items.push_back({u"BUTTON", IDC_PX_DATA_FIELDS, u"Data Fields", 0, CRect(224, 26, 280, 40), tab});
        items.push_back({u"BUTTON", IDC_PX_MULTIFRAME, u"Multiframe", 0, CRect(7, 108, 90, 118), tab | BS_AUTOCHECKBOX});
        items.push_back({u"BUTTON", IDC_PX_AUTO_SERIAL, u"Auto add serial number into file name", 0,
                         CRect(94, 108, 280, 118), tab | BS_AUTOCHECKBOX});
    }
    return items;
}

void ExRegisterTemplates()
{
    // The initializer of a local static runs once per process, so the templates are registered by
    // the first dialog constructed and later constructions pass straight through.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE option;
        option.strCaption = u"Image Option";
        option.rect = CRect(0, 0, 287, 150);
        option.dwStyle |= DS_MODALFRAME;
        option.items = {
            {u"STATIC", kExStatic, u"Folder:", 0, CRect(7, 9, 60, 19), 0},
            {u"EDIT", IDC_PX_FOLDER, u"", 0, CRect(62, 7, 220, 19), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", IDC_PX_BROWSE, u"&Browse...", 0, CRect(224, 6, 280, 20), tab},
            {u"STATIC", kExStatic, u"File name:", 0, CRect(7, 29, 60, 39), 0},
            {u"EDIT", IDC_PX_FILE_NAME, u"", 0, CRect(62, 27, 170, 39), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", IDC_PX_DATA_FIELDS, u"Data Fields", 0, CRect(174, 26, 225, 40), tab},
            {u"BUTTON", IDC_PX_USER_VARIABLE, u"User Variable", 0, CRect(229, 26, 280, 40), tab},
            {u"STATIC", kExStatic, u"Image type:", 0, CRect(7, 49, 60, 59), 0},
            {u"COMBOBOX", IDC_PX_IMAGE_TYPE, u"", 0, CRect(62, 47, 280, 140), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"STATIC", kExStatic, u"Resolution:", 0, CRect(7, 69, 60, 79), 0},
            {u"COMBOBOX", IDC_PX_X_RESOLUTION, u"", 0, CRect(62, 67, 120, 160), tab | CBS_DROPDOWN | WS_VSCROLL},
            {u"COMBOBOX", IDC_PX_Y_RESOLUTION, u"", 0, CRect(124, 67, 182, 160), tab | CBS_DROPDOWN | WS_VSCROLL},
            {u"STATIC", kExStatic, u"Web link:", 0, CRect(7, 89, 60, 99), 0},
            {u"EDIT", IDC_PX_WEB_LINK, u"", 0, CRect(62, 87, 280, 99), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", IDOK, u"OK", 0, CRect(176, 128, 226, 142), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(230, 128, 280, 142), tab},
        };
        AfxRegisterDialogTemplate(IDD_PX_IMAGE_OPTION, std::move(option));

        AFX_DIALOG_TEMPLATE web;
        web.strCaption = u"Export as Web page";
        web.rect = CRect(0, 0, 287, 171);
        web.dwStyle |= DS_MODALFRAME;
        web.items = ExRunItems(u"Web link:", FALSE);
        AfxRegisterDialogTemplate(IDD_PX_WEB_EXPORT, std::move(web));

        AFX_DIALOG_TEMPLATE image;
        image.strCaption = u"Export as Image(Batch)";
        image.rect = CRect(0, 0, 287, 171);
        image.dwStyle |= DS_MODALFRAME;
        image.items = ExRunItems(u"File name:", TRUE);
        AfxRegisterDialogTemplate(IDD_PX_IMAGE_EXPORT, std::move(image));
        return true;
    }();
    (void)bDone;
}

// Reads leading digits and stops at the first other character: "300 dpi" gives 300, while text
// without leading digits gives 0, which ClampResolution then raises to 72.
int ExParseInt(const CString& strText)
{
    const std::string s = strText.ToUtf8();
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

// The last four characters of the name occur in the list.
BOOL ExEndsWithListed(const CString& strName, const CString& strList)
{
    // The length test keeps a shorter name from being compared as a whole. With a list containing
    // ".jpg", "scan.jpg" matches and "scan" does not. Nothing is lowered here, so case counts,
    // unlike in CImageOptionDlg::OnOK.
    return strName.GetLength() >= 4 && strList.Find(strName.Right(4)) >= 0;
}

// An empty folder stays empty; adding the slash would turn it into the root directory.
CString ExWithSlash(const CString& strFolder)
{
    return strFolder.IsEmpty() || strFolder.Right(1) == u"/" ? strFolder : strFolder + u"/";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The shared part

CPXExportDialogBase::CPXExportDialogBase(UINT nIDTemplate, CExtTabModelManager* pTemplate, CWnd* pParent)
    : CCenteredDialog(nIDTemplate, pParent), m_pTemplate(pTemplate)
{
    // Registration has to be done before the dialog window is created from its template id, and
    // every dialog here passes through this constructor.
    ExRegisterTemplates();
    FOGetImageEncoders(m_encoders);
}

CPXExportDialogBase::~CPXExportDialogBase() = default;

// Only a lower bound: 50 becomes 72, while 1200 and anything above it stay as they are.
int CPXExportDialogBase::ClampResolution(int nValue) { return std::max(nValue, 72); }

// Selects the entry whose text contains strFind and returns its row, or -1 with nothing selected.
// The search covers the format name as well as the extensions, so CImageOptionDlg can pass its
// stored format name and the export dialogs an extension such as ".jpg". When several entries
// match, the last one is selected.
int CPXExportDialogBase::FillImageTypes(const CString& strFind)
{
    m_wndImageType.ResetContent();
    int nFound = -1;
    for (const auto& p : m_encoders) {
        CString strItem;
        strItem.Format(u"%s files(%s)", p->GetFormatName().GetString(), p->GetExtensions().GetString());
        // Rows must stay in the order of m_encoders, because GetChosenEncoder uses the row as an
        // index into it. Giving the box CBS_SORT would pair rows with the wrong encoders.
        const int nIndex = m_wndImageType.AddString(strItem);
        if (strItem.Find(strFind) >= 0)
            nFound = nIndex;
    }
    m_wndImageType.SetCurSel(nFound);
    return nFound;
}

// Returns null when nothing is selected or the box has no window yet, so callers must test the
// result. The encoder stays owned by m_encoders and must not be kept beyond the dialog.
const CFOImageCodecInfo* CPXExportDialogBase::GetChosenEncoder() const
{
    const int n = m_wndImageType.GetSafeHwnd() ? m_wndImageType.GetCurSel() : -1;
    return n >= 0 && n < static_cast<int>(m_encoders.size()) ? m_encoders[static_cast<size_t>(n)].get() : nullptr;
}

// Refills both lists and then shows the current values. The text is set last because ResetContent
// also clears the edit part of a combo box; a value outside the list, such as 350, is shown just
// the same.
void CPXExportDialogBase::FillResolutions()
{
    for (UINT nID : {IDC_PX_X_RESOLUTION, IDC_PX_Y_RESOLUTION}) {
        auto* pBox = dynamic_cast<CComboBox*>(GetDlgItem(nID));
        if (!pBox)
            continue;
        pBox->ResetContent();
        for (int n : kExResolutions) {
            CString s;
            s.Format(u"%d", n);
            pBox->AddString(s);
        }
    }
    CString s;
    s.Format(u"%d", m_nXResolution);
    SetDlgItemText(IDC_PX_X_RESOLUTION, s);
    s.Format(u"%d", m_nYResolution);
    SetDlgItemText(IDC_PX_Y_RESOLUTION, s);
}

// Takes the typed values, raises them to the minimum and writes them back, so that the user sees
// the resolution that will really be used: "50" turns into 72 in the box.
void CPXExportDialogBase::ReadResolutions()
{
    m_nXResolution = ClampResolution(ExParseInt(GetDlgItemText(IDC_PX_X_RESOLUTION)));
    m_nYResolution = ClampResolution(ExParseInt(GetDlgItemText(IDC_PX_Y_RESOLUTION)));
    FillResolutions();
}

// Puts the chosen name in square brackets at the cursor of the file name box, replacing any
// selected text. In the batch image export, CImageExportDlg::ExportCurrentRecord later hands such
// tokens to ExpandBracketTokens for each record.
void CPXExportDialogBase::InsertVariable(int nMode)
{
    CInsertVarDataDlg dlg(nMode, m_pTemplate, this);
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty())
        return;
    if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(IDC_PX_FILE_NAME)))
        pEdit->ReplaceSel((u"[" + dlg.m_strName + u"]").GetString(), TRUE);
}

void CPXExportDialogBase::BrowseFolder()
{
    CFolderBrowser browser(u"Select or Create a Folder", u"Select or create a directory",
                           GetDlgItemText(IDC_PX_FOLDER).GetString(), this);
    // Leaving the browser any other way keeps the folder box unchanged.
    if (browser.DoModal() == 1)
        SetDlgItemText(IDC_PX_FOLDER, browser.GetFolderPath());
}

// Serves the buttons the dialogs have in common. The derived OnCommand methods pass on what they
// do not handle themselves, so Browse works in all of them without code of its own.
BOOL CPXExportDialogBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (nID == IDC_PX_BROWSE) {
            BrowseFolder();
            return TRUE;
        }
        if (nID == IDC_PX_DATA_FIELDS || nID == IDC_PX_USER_VARIABLE) {
            InsertVariable(nID == IDC_PX_DATA_FIELDS ? CInsertVarDataDlg::kindDataField
                                                     : CInsertVarDataDlg::kindUserVariable);
            return TRUE;
        }
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Image Option

CImageOptionDlg::CImageOptionDlg(CExtTabModelManager* pTemplate, int nMode, CWnd* pParent)
    : CPXExportDialogBase(IDD_PX_IMAGE_OPTION, pTemplate, pParent), m_nMode(nMode)
{
}

// DDX_Control attaches m_wndImageType to its window on the first exchange. FillImageTypes and
// GetChosenEncoder depend on that.
void CImageOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CPXExportDialogBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PX_IMAGE_TYPE, m_wndImageType);
    DDX_Text(pDX, IDC_PX_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_PX_FILE_NAME, m_strFileName);
    DDX_Text(pDX, IDC_PX_WEB_LINK, m_strWebLink);
}

BOOL CImageOptionDlg::OnInitDialog()
{
    // Must come first: it creates the first data exchange, and before that the image type box is
    // not attached and could not be filled.
    CPXExportDialogBase::OnInitDialog();
    ChangeCtrlText(IDC_PX_BROWSE, 3977, u"", u"");
    ChangeCtrlText(IDC_PX_DATA_FIELDS, 3971, u"", u"");
    ChangeCtrlText(IDC_PX_USER_VARIABLE, 3973, u"", u"");
    SubClassButton(IDC_PX_BROWSE, 0, 0, 0, 0);
    SubClassButton(IDC_PX_DATA_FIELDS, 1, 0, 0, 0);
    SubClassButton(IDC_PX_USER_VARIABLE, 2, 0, 0, 0);
    FillResolutions();
    FillImageTypes(m_strImageType);
    // The link can be edited in mode 2 only, the mode in which OnOK gives the file an HTML
    // extension.
    if (CWnd* pLink = GetDlgItem(IDC_PX_WEB_LINK))
        pLink->EnableWindow(m_nMode == 2);
    return TRUE;
}

// Checks the input and ends the dialog itself instead of calling the base method, so each early
// return leaves the dialog open for correction. The resolutions are read before the checks, so
// their clamped values stay in the boxes even when the folder or the name is refused.
void CImageOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ReadResolutions();
    const CString strTitle = m_nMode == 1 ? ExLoad(3660, u"Generated Image") : CString();
    CString strMessage;
    // The folder has to exist already; this dialog does not try to prepare it.
    if (m_strFolder.IsEmpty() || !PathExists(m_strFolder)) {
        strMessage.Format(u"%s: %s!", strTitle.GetString(),
                          ExLoad(3669, u"Folder parameter is empty or folder does not exist.").GetString());
        AfxMessageBox(strMessage, MB_ICONWARNING);
        return;
    }
    m_strFolder = ExWithSlash(m_strFolder);
    const CFOImageCodecInfo* pEncoder = GetChosenEncoder();
    if (m_strFileName.IsEmpty() || !pEncoder) {
        // No image type chosen is refused the same way: the dialog must not accept it.
        strMessage.Format(u"%s: %s!", strTitle.GetString(),
                          ExLoad(3670, u"Empty filename, or the file name does not meet the standard.").GetString());
        AfxMessageBox(strMessage, MB_ICONWARNING);
        return;
    }
    // The format name is what OnInitDialog passes to FillImageTypes, so a dialog given this value
    // again preselects the same type.
    m_strImageType = pEncoder->GetFormatName();
    // The last four characters, lowered, decide whether an extension is added. In mode 1, with
    // ".jpg" listed and "jpg" as the default extension, "LABEL.JPG" is kept and "label" becomes
    // "label.jpg". In mode 2, "page.html" is kept, because "html" occurs in the list, and "page"
    // becomes "page.htm". In any other mode the name stays as typed.
    CString strTail = m_strFileName.Right(4);
    strTail.MakeLower();
    if (m_nMode == 1) {
        if (m_strFileName.GetLength() < 4 || pEncoder->GetExtensions().Find(strTail) < 0)
            m_strFileName += u"." + pEncoder->GetDefaultExtension();
    } else if (m_nMode == 2) {
        if (m_strFileName.GetLength() < 4 || CString(u".htm;.html").Find(strTail) < 0)
            m_strFileName += u".htm";
    }
    // Copies the completed folder and file name back into the boxes, so that controls and members
    // agree when the dialog closes.
    UpdateData(FALSE);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// The worker

CPXExportRun::CPXExportRun() : m_pReceiver(std::make_unique<QObject>()) {}

// A std::thread that is still joinable when destroyed terminates the program, so the worker has to
// be joined first.
CPXExportRun::~CPXExportRun() { StopAndJoin(); }

// Runs fnWork on a new thread after ending any earlier run. The stop flag is cleared only once the
// old worker has been joined; clearing it sooner could let that worker carry on.
void CPXExportRun::Start(std::function<void()> fnWork)
{
    StopAndJoin();
    m_nStop = 0;
    // Set before the thread exists, so that a StopAndJoin right after Start already sees a running
    // worker and serves its calls.
    m_bRunning = TRUE;
    m_thread = std::thread([this, fn = std::move(fnWork)] {
        // An exception leaving the work would end the program, as nothing catches it on this
        // thread. The running flag drops only after the work has returned, including its last call
        // to the UI thread.
        fn();
        m_bRunning = FALSE;
    });
}

// Runs fn on the thread that constructed this object and returns when it is done. Because the
// caller waits, fn may capture locals by reference. On that same thread fn is called directly,
// since a blocking queued call to one's own thread would deadlock.
void CPXExportRun::CallOnUiThread(const std::function<void()>& fn)
{
    if (QThread::currentThread() == m_pReceiver->thread())
        fn();
    else
        QMetaObject::invokeMethod(m_pReceiver.get(), [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

// Asks the worker to stop and waits for its end. It has to be called on the UI thread, since the
// worker's pending calls are delivered there. The flag is looked at between records, so a record
// already begun is completed first.
void CPXExportRun::StopAndJoin()
{
    m_nStop = 1;
    // The worker may be waiting for a call of the UI thread: serve them until it ends.
    while (m_bRunning) {
        // A bare join would deadlock here: the worker would wait for the UI thread while the UI
        // thread waited for the worker.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Also covers the case where no thread was ever started or the last one has already been
    // joined.
    if (m_thread.joinable())
        m_thread.join();
}

// Yields record numbers counted from 1, both ends included. With 50 records and choice 1, From 0
// and To 20 give 1 to 20, and From 5 and To 80 give 5 to 50. From 30 and To 20 leave the first
// above the last, so the export loops do not run at all.
PXExportRange PXComputeExportRange(int nCount, int nRangeChoice, int nFrom, int nTo)
{
    PXExportRange r;
    r.nLast = nCount;
    if (nRangeChoice == 1) {
        r.nFirst = std::max(nFrom, 1);
        if (nTo < r.nLast)
            r.nLast = nTo;
    }
    return r;
}

// Pads with zeros to the width of nOf, so that the files of a run sort by name in record order: 7
// of 120 gives "007". A number that is already as wide or wider is returned unchanged.
CString PXPadToDigitsOf(int n, int nOf)
{
    CString strOf, s;
    strOf.Format(u"%d", nOf);
    s.Format(u"%d", n);
    while (s.GetLength() < strOf.GetLength())
        s = u"0" + s;
    return s;
}

// ---------------------------------------------------------------------------------------
// The export dialogs' run

CPXExportRunDialog::CPXExportRunDialog(UINT nIDTemplate, CPXTabPageView* pView, CExtTabModelManager* pTemplate,
                                       CWnd* pParent)
    : CPXExportDialogBase(nIDTemplate, pTemplate, pParent), m_pView(pView)
{
    m_strFolder = GetDesktopFolder();
}

CPXExportRunDialog::~CPXExportRunDialog() { m_run.StopAndJoin(); }

void CPXExportRunDialog::OnOK()
{
    // The worker still sends messages to this window and updates its controls, so it must have
    // ended before the dialog closes. The settings are not stored here; that belongs to a run.
    m_run.StopAndJoin();
    EndDialog(IDOK);
}

void CPXExportRunDialog::OnCancel()
{
    m_run.StopAndJoin();
    CPXExportDialogBase::OnCancel();
}

// The file name box is left to the derived classes, which bind it to different members. The radio
// value is 0 for all records and 1 for the range, the value PXComputeExportRange tests for.
void CPXExportRunDialog::DoDataExchange(CDataExchange* pDX)
{
    CPXExportDialogBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PX_IMAGE_TYPE, m_wndImageType);
    DDX_Control(pDX, IDC_PX_EXPORT_PROGRESS, m_wndProgress);
    DDX_Text(pDX, IDC_PX_FOLDER, m_strFolder);
    DDX_Radio(pDX, IDC_PX_ALL_RECORDS, m_nRangeChoice);
    DDX_Text(pDX, IDC_PX_FROM, m_nFrom);
    DDX_Text(pDX, IDC_PX_TO, m_nTo);
}

// Loads the settings of one dialog into the members; the prefix keeps the two dialogs apart, as in
// "HtmlDataTo" and "ImageDataTo". It must run before the base OnInitDialog, which copies the
// members into the controls.
void CPXExportRunDialog::ReadRunSettings(const CString& strPrefix)
{
    CProfileStore store;
    const int nCount = m_pTemplate ? m_pTemplate->CountSelectedRecords() : 0;
    m_nRangeChoice = store.GetProfileInt(kExSection, strPrefix + u"DataType", 0);
    m_nFrom = store.GetProfileInt(kExSection, strPrefix + u"DataFrom", 0);
    // The stored end may come from a larger selection: 500 becomes 120 when 120 records are
    // selected now. Without a stored value the range ends at the last record.
    m_nTo = ClampedTo(store.GetProfileInt(kExSection, strPrefix + u"DataTo", nCount));
    m_strFolder = store.GetProfileString(kExSection, strPrefix + u"SaveFolder", GetDesktopFolder().GetString());
    m_nXResolution = store.GetProfileInt(kExSection, strPrefix + u"XResolution", 72);
    m_nYResolution = store.GetProfileInt(kExSection, strPrefix + u"YResolution", 72);
}

// The folder is a parameter because a run may use another form of it than m_strFolder, such as one
// with a closing slash.
void CPXExportRunDialog::WriteRunSettings(const CString& strPrefix, const CString& strFolder)
{
    CProfileStore store;
    store.WriteProfileInt(kExSection, strPrefix + u"DataType", m_nRangeChoice);
    store.WriteProfileInt(kExSection, strPrefix + u"DataFrom", m_nFrom);
    store.WriteProfileInt(kExSection, strPrefix + u"DataTo", m_nTo);
    store.WriteProfileString(kExSection, strPrefix + u"SaveFolder", strFolder);
    store.WriteProfileInt(kExSection, strPrefix + u"XResolution", m_nXResolution);
    store.WriteProfileInt(kExSection, strPrefix + u"YResolution", m_nYResolution);
}

int CPXExportRunDialog::ClampedTo(int nTo) const
{
    const int nCount = m_pTemplate ? m_pTemplate->CountSelectedRecords() : 0;
    return nTo >= nCount ? nCount : nTo;
}

void CPXExportRunDialog::ShowRunning(BOOL bRunning)
{
    if (CWnd* p = GetDlgItem(IDC_PX_BEGIN_EXPORT))
        p->ShowWindow(bRunning ? SW_HIDE : SW_SHOW);
    if (CWnd* p = GetDlgItem(IDC_PX_STOP_EXPORT))
        p->ShowWindow(bRunning ? SW_SHOW : SW_HIDE);
}

void CPXExportRunDialog::TellWritten(const CStringArray& written, const CString& strFolder)
{
    FOMainFrameStatus* pStatus = FOGetMainFrameStatus();
    if (!pStatus)
        return;
    const INT_PTR n = written.GetSize();
    CString strText;
    // The count is cast because %d reads an int from the variable arguments, while INT_PTR can be
    // wider.
    strText.Format(n == 1 ? u"%d file written to %s" : u"%d files written to %s", static_cast<int>(n), strFolder.GetString());
    pStatus->SetMessageText(strText);
}

// Stays silent unless the view holds a failure text, so it can be called at the end of every run.
void CPXExportRunDialog::TellFailure()
{
    if (m_pView && !m_pView->GetOutputFailure().IsEmpty())
        AfxMessageBox(m_pView->GetOutputFailure().GetString(), MB_ICONERROR);
}

void CPXExportRunDialog::EnableRange()
{
    // Asks the buttons rather than m_nRangeChoice, which changes only with the next UpdateData and
    // would still hold the earlier choice after a click.
    const BOOL bRange = GetCheckedRadioButton(IDC_PX_ALL_RECORDS, IDC_PX_RANGE) == static_cast<int>(IDC_PX_RANGE);
    for (UINT nID : {IDC_PX_FROM, IDC_PX_TO})
        if (CWnd* p = GetDlgItem(nID))
            p->EnableWindow(bRange);
}

// Called by the worker after each record. The text counts within the range, while the bar shows
// the record number itself: for records 11 to 20, b = 13 reads 3 of 10 and 30.0000%, with the bar
// at 13 of 20. The total cannot be 0, because the calling loops run only when the range holds a
// record.
void CPXExportRunDialog::ReportProgress(int b, int nFirst, int nLast)
{
    const int nDone = b - nFirst + 1, nTotal = nLast - nFirst + 1;
    m_run.CallOnUiThread([&] {
        if (!m_wndProgress.GetSafeHwnd())
            return;
        m_wndProgress.SetPos(b);
        CString s;
        s.Format(ExLoad(3494, u"Running: Now[%d],Total[%d],[%.4f%%]").GetString(), nDone, nTotal,
                 100.0 * nDone / nTotal);
        m_wndProgress.SetBarText(s);
    });
}

BOOL CPXExportRunDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // Sent by the worker's UI-thread step through SendMessage, which returns once the record is
    // written. The step sets m_nCurrentRecord and m_strCurrentFile just before, as the message
    // itself carries neither.
    if (nID == ID_PX_EXPORT_RECORD) {
        ExportCurrentRecord();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (nID) {
        case IDC_PX_ALL_RECORDS:
        case IDC_PX_RANGE:
            CPXExportDialogBase::OnCommand(wParam, lParam);
            EnableRange();
            return TRUE;
        case IDC_PX_BEGIN_EXPORT:
            // A second start during a run is ignored; it would otherwise stop the run in progress
            // and replace it.
            if (!IsExporting())
                BeginExport();
            return TRUE;
        case IDC_PX_STOP_EXPORT:
            StopExport();
            return TRUE;
        default:
            break;
        }
    }
    return CPXExportDialogBase::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Export as Web page

CWebExportDlg::CWebExportDlg(CPXTabPageView* pView, CExtTabModelManager* pTemplate, CWnd* pParent)
    : CPXExportRunDialog(IDD_PX_WEB_EXPORT, pView, pTemplate, pParent)
{
}

void CWebExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CPXExportRunDialog::DoDataExchange(pDX);
    // In this dialog the file name box holds the web link; the page names are formed by the run
    // itself.
    DDX_Text(pDX, IDC_PX_FILE_NAME, m_strWebLink);
}

BOOL CWebExportDlg::OnInitDialog()
{
    // Settings are loaded first, the base call then attaches and fills the controls, and only
    // after that can the lists be filled. EnableRange comes later still, because it reads the
    // radio buttons the base call has set.
    ReadRunSettings(u"Html");
    m_strWebLink = CProfileStore().GetProfileString(kExSection, u"HtmlWeb", u"");
    CPXExportRunDialog::OnInitDialog();
    ChangeCtrlText(IDC_PX_BROWSE, 3977, u"", u"");
    SubClassButton(IDC_PX_BROWSE, 0, 0, 0, 0);
    SubClassButton(IDC_PX_BEGIN_EXPORT, 1, 0, 0, 0);
    SubClassButton(IDC_PX_STOP_EXPORT, 2, 0, 0, 0);
    SubClassButton(IDC_PX_VIEW, 3, 0, 0, 0);
    FillResolutions();
    FillImageTypes(u".jpg");
    EnableRange();
    ShowRunning(FALSE);
    return TRUE;
}

BOOL CWebExportDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_PX_VIEW) {
        // The path is set at the end of a run, so until then the button does nothing.
        if (!m_strResultPath.IsEmpty())
            ShellOpen(m_strResultPath);
        return TRUE;
    }
    return CPXExportRunDialog::OnCommand(wParam, lParam);
}

// Checks the input, stores the settings, prepares the folder and the view, and then hands the
// records to the worker. It returns while the run is still going on, so TRUE means started, not
// finished.
BOOL CWebExportDlg::BeginExport()
{
    if (!UpdateData(TRUE))
        return FALSE;
    ReadResolutions();
    const CFOImageCodecInfo* pEncoder = GetChosenEncoder();
    if (!pEncoder || m_strFolder.IsEmpty()) {
        AfxMessageBox(ExLoad(3493, kExInvalidInput), MB_ICONWARNING);
        return FALSE;
    }
    // Stored before the subfolder is appended, so the next run starts from the folder the user
    // chose and does not nest one subfolder in another.
    WriteRunSettings(u"Html", m_strFolder);
    CProfileStore().WriteProfileString(kExSection, u"HtmlWeb", m_strWebLink);

    CString strFolder = m_strFolder;
    CFolderBrowser::CheckFolderPath(strFolder, TRUE);
    // Trims closing slashes so that the subfolder is joined with exactly one: "/data/out//"
    // becomes "/data/out". The length test leaves the root "/" alone.
    while (strFolder.GetLength() > 1 && strFolder.Right(1) == u"/")
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    strFolder += u"/Pellarion";
    CFolderBrowser::CheckFolderPath(strFolder, TRUE);
    // Comes after the input checks, because a successful BeginDataOutput needs the EndDataOutput
    // that only the worker's final step calls.
    if (!m_pView || !m_pView->BeginDataOutput())
        return FALSE;
    m_picture.strExtension = u"." + pEncoder->GetDefaultExtension();
    m_picture.clsid = pEncoder->GetClsid();
    m_picture.nResolutionX = m_nXResolution;
    m_picture.nResolutionY = m_nYResolution;
    m_written.RemoveAll();
    ShowRunning(TRUE);
    const int nCount = m_pTemplate ? m_pTemplate->CountSelectedRecords() : 0;
    const PXExportRange range = PXComputeExportRange(nCount, m_nRangeChoice, m_nFrom, m_nTo);
    m_wndProgress.SetRange(0, range.nLast);
    const CString strExtension = pEncoder->GetDefaultExtension();
    // Folder, range and extension are captured by value, since this function returns long before
    // the worker ends. References to its locals would dangle.
    m_run.Start([this, strFolder, range, strExtension] {
        const CString strDir = ExWithSlash(strFolder);
        for (int b = range.nFirst; b <= range.nLast && !m_run.m_nStop; ++b) {
            // With 120 as the last record, record 3 and the extension "jpg" give "Page_003.jpg".
            const CString strName = u"Page_" + PXPadToDigitsOf(b, range.nLast) + u"." + strExtension;
            m_run.CallOnUiThread([&] {
                // The loop counts records from 1, the view from 0.
                m_nCurrentRecord = b - 1;
                m_strCurrentFile = strDir + MakeSafeFileName(strName);
                SendMessage(WM_COMMAND, ID_PX_EXPORT_RECORD, 0);
            });
            ReportProgress(b, range.nFirst, range.nLast);
        }
        // This closing step also runs after a stop or a failed record. Output is ended before the
        // frameset is written from the collected pages, and the failure message comes last: the
        // run counts as active until that box is closed.
        m_run.CallOnUiThread([&] {
            if (m_pView)
                m_pView->EndDataOutput();
            m_strResultPath = m_pView ? m_pView->WriteHtmlFrameset(strDir, &m_written) : CString();
            ShowRunning(FALSE);
            TellWritten(m_written, strDir);
            TellFailure();
        });
    });
    return TRUE;
}

// Handles one record on the UI thread. Setting the stop flag on failure is how it tells the
// worker, whose loop tests the flag before the next record.
void CWebExportDlg::ExportCurrentRecord()
{
    if (!m_pView)
        return;
    if (!m_pView->PrepareOutputRecord(m_nCurrentRecord)) {
        m_run.m_nStop = 1;
        return;
    }
    if (!m_pView->WriteHtmlPages(m_nCurrentRecord, &m_strCurrentFile, &m_strWebLink, &m_picture, &m_written)) {
        // The run ends; the pages written so far still get their index.
        m_run.m_nStop = 1;
    }
}

// ---------------------------------------------------------------------------------------
// Export as Image (batch)

CImageExportDlg::CImageExportDlg(CPXTabPageView* pView, CExtTabModelManager* pTemplate, int nKind, CWnd* pParent)
    : CPXExportRunDialog(IDD_PX_IMAGE_EXPORT, pView, pTemplate, pParent), m_nKind(nKind)
{
}

// Maps the kind to the extension that FillImageTypes searches for. Any number not listed, 4
// included, gives TIFF.
CString CImageExportDlg::PreferredExtension(int nKind)
{
    switch (nKind) {
    case 1: return u".bmp";
    case 2: return u".jpg";
    case 3: return u".gif";
    case 5: return u".png";
    default: return u".tif";
    }
}

void CImageExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CPXExportRunDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PX_FILE_NAME, m_strFileName);
    DDX_Check(pDX, IDC_PX_MULTIFRAME, m_bMultiFrame);
    DDX_Check(pDX, IDC_PX_AUTO_SERIAL, m_bAutoSerial);
}

BOOL CImageExportDlg::OnInitDialog()
{
    ReadRunSettings(u"Image");
    CProfileStore store;
    m_strFileName = store.GetProfileString(kExSection, u"ImageFileName", u"");
    m_bAutoSerial = store.GetProfileInt(kExSection, u"ImageAddSerial", 1);
    m_bMultiFrame = store.GetProfileInt(kExSection, u"ImageMultiFrame", 1);
    CPXExportRunDialog::OnInitDialog();
    ChangeCtrlText(IDC_PX_DATA_FIELDS, 3971, u"", u"");
    ChangeCtrlText(IDC_PX_BROWSE, 3977, u"", u"");
    SubClassButton(IDC_PX_BROWSE, 0, 0, 0, 0);
    SubClassButton(IDC_PX_VIEW, 1, 0, 0, 0);
    SubClassButton(IDC_PX_BEGIN_EXPORT, 2, 0, 0, 0);
    SubClassButton(IDC_PX_STOP_EXPORT, 3, 0, 0, 0);
    SubClassButton(IDC_PX_DATA_FIELDS, 4, 0, 0, 0);
    FillResolutions();
    FillImageTypes(PreferredExtension(m_nKind));
    // Has to follow FillImageTypes, as it depends on the selected encoder.
    UpdateMultiFrame();
    EnableRange();
    ShowRunning(FALSE);
    return TRUE;
}

// Enables the box for TIFF only. Its check mark is not cleared, so the user's choice is still
// there after switching to another type and back.
void CImageExportDlg::UpdateMultiFrame()
{
    const CFOImageCodecInfo* pEncoder = GetChosenEncoder();
    if (CWnd* p = GetDlgItem(IDC_PX_MULTIFRAME))
        p->EnableWindow(pEncoder && pEncoder->GetExtensions().Find(u".tif") >= 0);
}

BOOL CImageExportDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID == IDC_PX_IMAGE_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
        CPXExportRunDialog::OnCommand(wParam, lParam);
        // By the time CBN_SELCHANGE arrives the new row is already selected, so the encoder read
        // here is the new one.
        UpdateMultiFrame();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && nID == IDC_PX_VIEW) {
        // Opens the folder as last taken over by UpdateData or the stored settings; text typed
        // since then is not considered.
        ShellOpen(ExWithSlash(m_strFolder));
        return TRUE;
    }
    return CPXExportRunDialog::OnCommand(wParam, lParam);
}

// Differs from the web export in that a file name is required and the settings are stored only
// when the run ends.
BOOL CImageExportDlg::BeginExport()
{
    if (!UpdateData(TRUE))
        return FALSE;
    ReadResolutions();
    const CFOImageCodecInfo* pEncoder = GetChosenEncoder();
    if (!pEncoder || m_strFolder.IsEmpty() || m_strFileName.IsEmpty()) {
        AfxMessageBox(ExLoad(3493, kExInvalidInput), MB_ICONWARNING);
        return FALSE;
    }
    CFolderBrowser::CheckFolderPath(m_strFolder, TRUE);
    if (!m_pView || !m_pView->BeginDataOutput())
        return FALSE;
    ShowRunning(TRUE);
    // The type is tested again because a disabled box can still be checked; for a type other than
    // TIFF the run goes without multiframe.
    const int bMulti = m_bMultiFrame && pEncoder->GetExtensions().Find(u".tif") >= 0 ? 1 : 0;
    CString strFileName = m_strFileName;
    // The extension is completed before the run, because RunWorker and ExportCurrentRecord insert
    // their numbers in front of the last four characters.
    if (!ExEndsWithListed(strFileName, pEncoder->GetExtensions()))
        strFileName += u"." + pEncoder->GetDefaultExtension();
    // Kept in members because ExportCurrentRecord is reached through a window message and cannot
    // see the locals of this function.
    m_clsid = pEncoder->GetClsid();
    m_bRunMultiFrame = bMulti;
    m_written.RemoveAll();
    RunWorker(ExWithSlash(m_strFolder), strFileName, bMulti);
    return TRUE;
}

// Takes its strings by value and passes copies on to the worker, which goes on using them after
// this function and its caller have returned.
void CImageExportDlg::RunWorker(CString strFolder, CString strFileName, int bMultiFrame)
{
    const int nCount = m_pTemplate ? m_pTemplate->CountSelectedRecords() : 0;
    const PXExportRange range = PXComputeExportRange(nCount, m_nRangeChoice, m_nFrom, m_nTo);
    m_wndProgress.SetRange(0, range.nLast);
    // Copied so that the whole run numbers its files the same way, whatever happens to the member
    // meanwhile.
    const BOOL bSerial = m_bAutoSerial;
    m_run.Start([this, strFolder, strFileName, bMultiFrame, range, bSerial] {
        const CString strFull = strFolder + strFileName;
        for (int b = range.nFirst; b <= range.nLast && !m_run.m_nStop; ++b) {
            CString strName = strFull;
            // Record 7 of a run ending at 120 turns "label.jpg" into "label_007.jpg".
            if (bSerial)
                strName = strFull.Left(strFull.GetLength() - 4) + u"_" + PXPadToDigitsOf(b, range.nLast) + strFull.Right(4);
            m_run.CallOnUiThread([&] {
                m_strCurrentFile = strName;
                m_nCurrentRecord = b - 1;
                SendMessage(WM_COMMAND, ID_PX_EXPORT_RECORD, 0);
            });
            ReportProgress(b, range.nFirst, range.nLast);
        }
        // Runs after the last record or a stop. The file name, serial and multiframe settings
        // stored are those the run used, so the name includes any extension added at the start.
        m_run.CallOnUiThread([&] {
            if (m_pView)
                m_pView->EndDataOutput();
            WriteRunSettings(u"Image", strFolder);
            CProfileStore store;
            store.WriteProfileString(kExSection, u"ImageFileName", strFileName);
            store.WriteProfileInt(kExSection, u"ImageAddSerial", bSerial);
            store.WriteProfileInt(kExSection, u"ImageMultiFrame", bMultiFrame);
            ShowRunning(FALSE);
            TellWritten(m_written, strFolder);
            TellFailure();
        });
    });
}

void CImageExportDlg::ExportCurrentRecord()
{
    if (!m_pView || !m_pTemplate)
        return;
    // Selects the record before its data is used: the name tokens below are expanded for the
    // record that is then current.
    if (!m_pView->PrepareOutputRecord(m_nCurrentRecord)) {
        m_run.m_nStop = 1;
        return;
    }
    CString strName =
        m_pTemplate->ExpandBracketTokens(PXCurrentRecordOf(*m_pTemplate), CString(), m_strCurrentFile);
    // A name the expansion leaves unchanged carries no record data, so the record's index, counted
    // from 0, is inserted: index 6 of 120 records turns "label.jpg" into "label_006.jpg".
    if (strName == m_strCurrentFile && strName.GetLength() >= 4)
        strName = strName.Left(strName.GetLength() - 4) + u"_" +
                  PXPadToDigitsOf(m_nCurrentRecord, m_pTemplate->CountSelectedRecords()) + strName.Right(4);
    ImageSaveSettings settings;
    settings.strExtension.Empty();
    settings.clsid = m_clsid;
    settings.nResolutionX = m_nXResolution;
    settings.nResolutionY = m_nYResolution;
    // A failed write ends the run after this record; files already written stay listed in
    // m_written.
    if (!m_pView->WritePageImages(m_nCurrentRecord, strName, &m_written, &settings, m_bRunMultiFrame))
        m_run.m_nStop = 1;
}

// ---------------------------------------------------------------------------------------
// The print view's commands

void CPXTabPageView::ShowWebExportDialog()
{
    // The dialog lives on the stack and its destructor joins the worker, so no run can go on using
    // this view after the function returns.
    CWebExportDlg dlg(this, GetTemplateModel(), this);
    dlg.DoModal();
}

void CPXTabPageView::ShowImageExportDialog(int nKind)
{
    // nKind only decides which image type is preselected; the user can still choose another.
    CImageExportDlg dlg(this, GetTemplateModel(), nKind, this);
    dlg.DoModal();
}
