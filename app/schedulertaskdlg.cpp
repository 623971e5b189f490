// The Scheduler Task, queue and Task Setup dialogs of the workflow monitor (command 32833).
#include "schedulertaskdlg.h"

#include "controls/rqwfiledialog.h"
#include "folderbrowser.h"
#include "hotfolder.h"
#include "mainframe.h"
#include "processorbitmaps.h"
#include "programfolders.h"
#include "qvautomation.h"
#include "shellopen.h"
#include "winapp.h"

#include <QPalette>
#include <QWidget>

#include <ctime>

namespace {

// Lets the user edit the folder monitor's queues and their tasks through three modal dialogs.
// CSchedulerTaskDlg works directly on the monitor's live queue list and keeps raw queue and task
// pointers as item data of its combo box and list, so both are refilled after a change. CQueueDlg
// and CTaskSetupDlg edit copies, which are written back only when they end with IDOK; a cancelled
// dialog leaves the monitor's data as it was. The constructors register the dialog templates and
// bitmaps before a window is created, and the main frame's command opens the task dialog on the
// automation's monitor.
constexpr COLORREF kStButtonTrans = RGB(255, 255, 255);
constexpr UINT kStQueueFolderBitmap = 151;
constexpr UINT kStSmallFolderBitmap = 152;
constexpr UINT kStIdsBrowse = 3977;

// The static's initializer runs once per process, on the first call, so each of the three
// constructors can call this without registering the templates again.
void StRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        const DWORD text = SS_LEFT | WS_BORDER;
        {
            using D = CSchedulerTaskDlg;
            AFX_DIALOG_TEMPLATE t;
            t.strCaption = u"  Scheduler Task  ";
            t.rect = CRect(0, 0, 420, 300);
            t.dwStyle |= DS_MODALFRAME;
            // The controls with id 0xFFFF are captions and frames that the code does not look up;
            // the ones it works with have ids of their own. The open buttons without a caption get
            // their picture in OnInitDialog.
            t.items = {
                {u"BUTTON", 0xFFFF, u"Queue", 0, CRect(7, 5, 413, 128), BS_GROUPBOX},
                {u"COMBOBOX", D::kQueueID, u"", 0, CRect(14, 18, 200, 120), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
                {u"BUTTON", D::kAddQueueID, u"Add", 0, CRect(206, 16, 246, 30), tab},
                {u"BUTTON", D::kEditQueueID, u"Edit", 0, CRect(248, 16, 288, 30), tab},
                {u"BUTTON", D::kDeleteQueueID, u"Delete", 0, CRect(290, 16, 330, 30), tab},
                {u"BUTTON", D::kResetID, u"Reset", 0, CRect(332, 16, 372, 30), tab},
                {u"BUTTON", D::kStartID, u"Start", 0, CRect(374, 16, 406, 30), tab},
                {u"STATIC", 0xFFFF, u"Monitor:", 0, CRect(14, 38, 60, 48), SS_LEFT},
                {u"STATIC", D::kMonitorID, u"", 0, CRect(62, 36, 360, 48), text},
                {u"BUTTON", D::kOpenMonitorID, u"Open...", 0, CRect(364, 35, 406, 49), tab},
                {u"STATIC", 0xFFFF, u"Format:", 0, CRect(14, 54, 60, 64), SS_LEFT},
                {u"STATIC", D::kFormatID, u"", 0, CRect(62, 52, 386, 64), text},
                {u"BUTTON", D::kOpenFormatID, u"", 0, CRect(390, 51, 406, 65), tab},
                {u"STATIC", 0xFFFF, u"Archive:", 0, CRect(14, 70, 60, 80), SS_LEFT},
                {u"STATIC", D::kArchiveID, u"", 0, CRect(62, 68, 386, 80), text},
                {u"BUTTON", D::kOpenArchiveID, u"", 0, CRect(390, 67, 406, 81), tab},
                {u"STATIC", 0xFFFF, u"Error:", 0, CRect(14, 86, 60, 96), SS_LEFT},
                {u"STATIC", D::kErrorID, u"", 0, CRect(62, 84, 386, 96), text},
                {u"BUTTON", D::kOpenErrorID, u"", 0, CRect(390, 83, 406, 97), tab},
                {u"STATIC", 0xFFFF, u"Tips:", 0, CRect(14, 104, 60, 114), SS_LEFT},
                {u"EDIT", D::kTipsID, u"", 0, CRect(62, 102, 406, 114), tab | ES_AUTOHSCROLL},
                {u"BUTTON", 0xFFFF, u"Task", 0, CRect(7, 132, 413, 274), BS_GROUPBOX},
                {u"SysListView32", D::kTaskListID, u"", 0, CRect(14, 144, 352, 268),
                 tab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL},
                {u"BUTTON", D::kAddTaskID, u"Add", 0, CRect(356, 144, 410, 158), tab},
                {u"BUTTON", D::kCopyTaskID, u"Copy", 0, CRect(356, 161, 410, 175), tab},
                {u"BUTTON", D::kEditTaskID, u"Edit", 0, CRect(356, 178, 410, 192), tab},
                {u"BUTTON", D::kDeleteTaskID, u"Delete", 0, CRect(356, 195, 410, 209), tab},
                {u"BUTTON", D::kRunID, u"Run", 0, CRect(356, 212, 410, 226), tab},
                {u"BUTTON", D::kMoveUpID, u"Move Up", 0, CRect(356, 229, 410, 243), tab},
                {u"BUTTON", D::kMoveDownID, u"Move Down", 0, CRect(356, 246, 410, 260), tab},
                {u"BUTTON", IDOK, u"OK", 0, CRect(363, 280, 413, 294), tab | BS_DEFPUSHBUTTON},
            };
            AfxRegisterDialogTemplate(D::IDD, t);
        }
        {
            using D = CQueueDlg;
            AFX_DIALOG_TEMPLATE t;
            t.strCaption = u"Update/Add Monitored Folder Queue";
            t.rect = CRect(0, 0, 300, 150);
            t.dwStyle |= DS_MODALFRAME;
            // The four browse buttons have no caption, only the folder bitmap that OnInitDialog
            // gives them. Each sits beside the edit field that OnCommand pairs it with.
            t.items = {
                {u"STATIC", 0xFFFF, u"Name:", 0, CRect(7, 9, 80, 19), SS_LEFT},
                {u"EDIT", D::kNameID, u"", 0, CRect(82, 7, 270, 19), tab | ES_AUTOHSCROLL},
                {u"STATIC", 0xFFFF, u"Monitor Folder:", 0, CRect(7, 27, 80, 37), SS_LEFT},
                {u"EDIT", D::kMonitorID, u"", 0, CRect(82, 25, 270, 37), tab | ES_AUTOHSCROLL},
                {u"BUTTON", D::kBrowseMonitorID, u"", 0, CRect(274, 24, 290, 38), tab},
                // The whole row: the caption fits beside its mark.
                {u"BUTTON", D::kAllOldFileID, u"Automatic Processing Monitor directory already exists matching files.",
                 0, CRect(7, 42, 290, 52), tab | BS_AUTOCHECKBOX},
                {u"STATIC", 0xFFFF, u"Format Folder:", 0, CRect(7, 61, 80, 71), SS_LEFT},
                {u"EDIT", D::kFormatID, u"", 0, CRect(82, 59, 270, 71), tab | ES_AUTOHSCROLL},
                {u"BUTTON", D::kBrowseFormatID, u"", 0, CRect(274, 58, 290, 72), tab},
                {u"STATIC", 0xFFFF, u"Archive Folder:", 0, CRect(7, 79, 80, 89), SS_LEFT},
                {u"EDIT", D::kArchiveID, u"", 0, CRect(82, 77, 270, 89), tab | ES_AUTOHSCROLL},
                {u"BUTTON", D::kBrowseArchiveID, u"", 0, CRect(274, 76, 290, 90), tab},
                {u"STATIC", 0xFFFF, u"Error Folder:", 0, CRect(7, 97, 80, 107), SS_LEFT},
                {u"EDIT", D::kErrorID, u"", 0, CRect(82, 95, 270, 107), tab | ES_AUTOHSCROLL},
                {u"BUTTON", D::kBrowseErrorID, u"", 0, CRect(274, 94, 290, 108), tab},
                {u"BUTTON", IDOK, u"OK", 0, CRect(186, 128, 236, 142), tab | BS_DEFPUSHBUTTON},
                {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(240, 128, 290, 142), tab},
            };
            AfxRegisterDialogTemplate(D::IDD, t);
        }
        {
            using D = CTaskSetupDlg;
            AFX_DIALOG_TEMPLATE t;
            t.strCaption = u"Task Setup";
            t.rect = CRect(0, 0, 300, 260);
            t.dwStyle |= DS_MODALFRAME;
            // The separator's position matters: for a task of type 0 OnInitDialog cuts the window
            // off there. Schedule controls therefore belong below it, and a new one with an id
            // must also join the list of controls hidden there. The captions below it share the id
            // 0xFFFF, cannot be hidden by id and disappear only through the cut.
            t.items = {
                {u"STATIC", 0xFFFF, u"Name:", 0, CRect(7, 9, 60, 19), SS_LEFT},
                {u"EDIT", D::kNameID, u"", 0, CRect(62, 7, 190, 19), tab | ES_AUTOHSCROLL},
                {u"BUTTON", D::kDisableID, u"Disable", 0, CRect(196, 8, 240, 18), tab | BS_AUTOCHECKBOX},
                {u"BUTTON", IDOK, u"OK", 0, CRect(244, 7, 293, 21), tab | BS_DEFPUSHBUTTON},
                {u"STATIC", 0xFFFF, u"Comments:", 0, CRect(7, 27, 60, 37), SS_LEFT},
                {u"EDIT", D::kCommentID, u"", 0, CRect(62, 25, 240, 37), tab | ES_AUTOHSCROLL},
                {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(244, 25, 293, 39), tab},
                {u"STATIC", 0xFFFF, u"Task File:", 0, CRect(7, 45, 60, 55), SS_LEFT},
                {u"COMBOBOX", D::kTaskFileID, u"", 0, CRect(62, 43, 252, 120), tab | CBS_DROPDOWN | WS_VSCROLL},
                {u"BUTTON", D::kBrowseID, u"&Browse...", 0, CRect(256, 40, 290, 64), tab},
                {u"STATIC", 0xFFFF, u"Add:", 0, CRect(7, 70, 60, 80), SS_LEFT},
                {u"EDIT", D::kArgumentID, u"", 0, CRect(62, 68, 290, 80), tab | ES_AUTOHSCROLL},
                {u"STATIC", 0xFFFF, u"Input File Trigger e.g. *.txt matches all files with txt extension", 0,
                 CRect(7, 86, 290, 96), SS_LEFT},
                {u"EDIT", D::kIncludeID, u"", 0, CRect(7, 98, 290, 110), tab | ES_AUTOHSCROLL},
                {u"STATIC", 0xFFFF, u"Input File not Trigger e.g. *.txt matches all files without txt", 0,
                 CRect(7, 114, 290, 124), SS_LEFT},
                {u"EDIT", D::kExcludeID, u"", 0, CRect(7, 126, 290, 138), tab | ES_AUTOHSCROLL},
                {u"BUTTON", D::kSplitID, u"Split work each:", 0, CRect(7, 145, 90, 155), tab | BS_AUTOCHECKBOX},
                {u"EDIT", D::kSplitSizeID, u"", 0, CRect(92, 143, 150, 155), tab | ES_NUMBER},
                {u"STATIC", 0xFFFF, u"Copies.", 0, CRect(154, 145, 200, 155), SS_LEFT},
                {u"STATIC", D::kSeparatorID, u"", 0, CRect(7, 162, 293, 163), WS_BORDER},
                {u"STATIC", 0xFFFF, u"Date:", 0, CRect(7, 172, 60, 182), SS_LEFT},
                {u"SysDateTimePick32", D::kDateID, u"", 0, CRect(62, 170, 170, 182), tab},
                {u"STATIC", 0xFFFF, u"Time:", 0, CRect(176, 172, 210, 182), SS_LEFT},
                {u"SysDateTimePick32", D::kTimeID, u"", 0, CRect(212, 170, 290, 182), tab},
                {u"STATIC", 0xFFFF, u"Ending Time:", 0, CRect(7, 190, 60, 200), SS_LEFT},
                {u"SysDateTimePick32", D::kEndDateID, u"", 0, CRect(62, 188, 170, 200), tab},
                {u"STATIC", 0xFFFF, u"Priority:", 0, CRect(7, 208, 60, 218), SS_LEFT},
                {u"COMBOBOX", D::kPriorityID, u"", 0, CRect(62, 206, 170, 260), tab | CBS_DROPDOWNLIST},
                {u"STATIC", 0xFFFF, u"Frequency.", 0, CRect(7, 226, 60, 236), SS_LEFT},
                {u"COMBOBOX", D::kFrequencyID, u"", 0, CRect(62, 224, 170, 270), tab | CBS_DROPDOWNLIST},
            };
            AfxRegisterDialogTemplate(D::IDD, t);
        }
        return true;
    }();
    (void)bDone;
}

// The folder chooser of the queue dialog; the chosen folder or an empty text.
CString StChooseFolder(CWnd* pParent, const CString& strStart)
{
    // An empty start folder is passed as null instead of an empty text.
    CFolderBrowser browser(u"Select or Create a Folder", u"Select or create a directory",
                           strStart.IsEmpty() ? nullptr : strStart.GetString(), pParent);
    // A cancelled chooser gives an empty text, which OnBrowse takes as no choice and leaves the
    // field alone.
    return browser.DoModal() == 1 ? browser.GetFolderPath() : CString();
}

// The folder and the sub-folder, every doubled separator made single.
CString StSubFolder(const CString& strFolder, LPCTSTR lpszName)
{
    CString strPath = strFolder + u"/" + lpszName;
    // One pass may leave new doubles, so it repeats until nothing is replaced: "D:/In/" with
    // "Format" gives "D:/In//Format", then "D:/In/Format"; four separators in a row need two
    // passes.
    while (strPath.Replace(u"//", u"/") > 0) {
    }
    return strPath;
}

// The format must hold exactly one %s, as one text pointer is all that is passed for it.
CString StMessageText(const CString& strFormat, const CString& strName)
{
    CString strText;
    strText.Format(strFormat.GetString(), strName.GetString());
    return strText;
}

// Turns seconds since 1970 into local date and time; StDateToTime is the way back.
COleDateTime StTimeToDate(std::int64_t nSeconds)
{
    return COleDateTime(static_cast<std::time_t>(nSeconds));
}

// The moment the local clock shows as the date; a time the clock shows twice (when daylight
// saving ends) keeps the moment it had, nOld.
std::int64_t StDateToTime(const COleDateTime& date, std::int64_t nOld)
{
    // A date that cannot be broken into fields gives 0, the same value as a moment that mktime
    // cannot express or that lies before 1970.
    struct tm tm {};
    if (!date.GetAsTm(tm))
        return 0;
    const LPCTSTR kForm = u"%Y-%m-%d %H:%M:%S";
    // The comparison is by the shown text, to the second. A field the user did not touch thus
    // returns the stored moment itself, even in the repeated hour where mktime would have to
    // choose one of two.
    if (StTimeToDate(nOld).Format(kForm) == date.Format(kForm))
        return nOld;
    // A negative value makes mktime work out for itself whether daylight saving applies on that
    // date; 0 would treat a summer time as standard time and shift it.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t < 0 ? 0 : static_cast<std::int64_t>(t);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The queue dialog

IMPLEMENT_DYNAMIC(CQueueDlg, CRQWNormalDialog)

CQueueDlg::CQueueDlg(const CSchedulerQueueList* pQueues, int nMode, CWnd* pParent)
    : CRQWNormalDialog(IDD, pParent), m_nMode(nMode), m_pQueues(pQueues)
{
    // Registration has to come before DoModal, which builds the window from the template with this
    // IDD.
    StRegisterTemplates();
    RegisterProcessorBitmaps();
}

// Loads the members before the dialog opens; the base class's initialization then moves them into
// the controls through DoDataExchange. Tasks and comment of the queue are not part of the dialog.
void CQueueDlg::CopyFrom(const CSchedulerQueue& queue)
{
    m_strName = queue.m_strQueueName;
    m_strMonitorFolder = queue.m_strMonitorFolder;
    m_bAllOldFile = queue.m_bAllOldFile ? 1 : 0;
    m_strTemplateFolder = queue.m_strTemplateFolder;
    m_strArchiveFolder = queue.m_strArchiveFolder;
    m_strErrorFolder = queue.m_strErrorFolder;
}

// Writes back just the fields the dialog edits, so the queue's tasks and its comment survive an
// edit. Call it only after the dialog has ended with IDOK; before that the members may hold
// half-entered values.
void CQueueDlg::CopyTo(CSchedulerQueue& queue) const
{
    queue.m_strQueueName = m_strName;
    queue.m_strMonitorFolder = m_strMonitorFolder;
    queue.m_bAllOldFile = m_bAllOldFile ? TRUE : FALSE;
    queue.m_strTemplateFolder = m_strTemplateFolder;
    queue.m_strArchiveFolder = m_strArchiveFolder;
    queue.m_strErrorFolder = m_strErrorFolder;
}

BOOL CQueueDlg::OnInitDialog()
{
    CRQWNormalDialog::OnInitDialog();
    const UINT ids[] = {kBrowseMonitorID, kBrowseFormatID, kBrowseArchiveID, kBrowseErrorID};
    for (int i = 0; i < 4; ++i)
        if (m_buttons[i].SubclassDlgItem(ids[i], this))
            m_buttons[i].SetBitmapIds(kStQueueFolderBitmap, kStButtonTrans);
    // The name can be typed only for a new queue. OnOK relies on this: it looks for a duplicate
    // name in add mode only, so an editable name in edit mode would need that test too.
    if (CWnd* pName = GetDlgItem(kNameID))
        pName->EnableWindow(m_nMode == modeAdd);
    return TRUE;
}

void CQueueDlg::DoDataExchange(CDataExchange* pDX)
{
    CRQWNormalDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameID, m_strName);
    DDX_Text(pDX, kMonitorID, m_strMonitorFolder);
    DDX_Check(pDX, kAllOldFileID, m_bAllOldFile);
    DDX_Text(pDX, kFormatID, m_strTemplateFolder);
    DDX_Text(pDX, kArchiveID, m_strArchiveFolder);
    DDX_Text(pDX, kErrorID, m_strErrorFolder);
}

// Fills in only the sub-folders that are still empty. For "D:/In" they become "D:/In/Format",
// "D:/In/Archive" and "D:/In/Error"; choosing another monitor folder later keeps them as they are.
// Only members change here, so the caller has to refresh the controls.
void CQueueDlg::SetMonitorFolder(const CString& strFolder)
{
    m_strMonitorFolder = strFolder;
    if (m_strTemplateFolder.IsEmpty())
        m_strTemplateFolder = StSubFolder(strFolder, u"Format");
    if (m_strArchiveFolder.IsEmpty())
        m_strArchiveFolder = StSubFolder(strFolder, u"Archive");
    if (m_strErrorFolder.IsEmpty())
        m_strErrorFolder = StSubFolder(strFolder, u"Error");
}

void CQueueDlg::OnBrowse(UINT nEditID)
{
    // Text typed so far is taken into the members first. SetMonitorFolder then sees which folders
    // are really empty, and the later UpdateData(FALSE) does not overwrite the typed text with old
    // values.
    if (!UpdateData(TRUE))
        return;
    const CString strChosen = StChooseFolder(this, GetDlgItemText(nEditID));
    if (strChosen.IsEmpty())
        return;
    // The monitor folder goes through the members because it can change the other three fields as
    // well; each of the others changes only its own control and is read at the next
    // UpdateData(TRUE).
    if (nEditID == kMonitorID)
        SetMonitorFolder(strChosen);
    else
        SetDlgItemText(nEditID, strChosen);
    if (nEditID == kMonitorID)
        UpdateData(FALSE);
}

// The name is tested before the folders, so a refused name leaves no folders behind. The dialog
// stays open on every failure, and only the last line ends it with IDOK.
void CQueueDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Shared by both name errors: shows the reason, then puts the focus back on the name field.
    const auto refuse = [this](LPCTSTR lpszText) {
        AfxMessageBox(lpszText, MB_ICONWARNING);
        if (CWnd* pName = GetDlgItem(kNameID))
            GotoDlgCtrl(pName);
    };
    if (m_strName.IsEmpty()) {
        refuse(u"Queue name is empty!");
        return;
    }
    // The comparison is exact, so "Invoices" and "invoices" count as two different names.
    if (m_nMode == modeAdd && m_pQueues)
        for (const auto& pQueue : *m_pQueues)
            if (pQueue && pQueue->m_strQueueName == m_strName) {
                refuse(u"Queue name has been used!");
                return;
            }
    // The loop does not stop at the first failure: each of the four folders is tried, and a single
    // message follows if one or more of them could not be provided.
    BOOL bAll = TRUE;
    for (const CString* pFolder : {&m_strMonitorFolder, &m_strTemplateFolder, &m_strArchiveFolder, &m_strErrorFolder})
        if (!EnsureFolderExists(*pFolder))
            bAll = FALSE;
    if (!bAll) {
        AfxMessageBox(u"You must create the folder at first!", MB_ICONWARNING);
        return;
    }
    EndDialog(IDOK);
}

// Each browse button is translated into the id of the edit field it serves, which is what OnBrowse
// expects. Other clicks, OK and Cancel among them, go on to the base class.
BOOL CQueueDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kBrowseMonitorID:
            OnBrowse(kMonitorID);
            return TRUE;
        case kBrowseFormatID:
            OnBrowse(kFormatID);
            return TRUE;
        case kBrowseArchiveID:
            OnBrowse(kArchiveID);
            return TRUE;
        case kBrowseErrorID:
            OnBrowse(kErrorID);
            return TRUE;
        default:
            break;
        }
    }
    return CRQWNormalDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Task Setup

IMPLEMENT_DYNAMIC(CTaskSetupDlg, CRQWNormalDialog)

CTaskSetupDlg::CTaskSetupDlg(const CSchedulerTask& task, CSchedulerQueue* pQueue, int nMode, CWnd* pParent)
    : CRQWNormalDialog(IDD, pParent), m_task(task), m_nMode(nMode), m_pQueue(pQueue)
{
    // The dialog works on m_task, its own copy of the task passed in; the caller reads it back
    // after IDOK.
    StRegisterTemplates();
    RegisterProcessorBitmaps();
}

BOOL CTaskSetupDlg::OnInitDialog()
{
    CRQWNormalDialog::OnInitDialog();
    m_taskFiles.SubclassDlgItem(kTaskFileID, this);
    // The task's file is added to the drop-down list only when no entry has exactly that text, so
    // it is not listed twice.
    if (!m_task.m_strTaskFile.IsEmpty() && m_taskFiles.FindStringExact(-1, m_task.m_strTaskFile) < 0)
        m_taskFiles.AddString(m_task.m_strTaskFile);
    m_taskFiles.SetWindowText(m_task.m_strTaskFile);
    ChangeCtrlText(kBrowseID, kStIdsBrowse, nullptr, nullptr);
    if (m_browse.SubclassDlgItem(kBrowseID, this))
        m_browse.SetBitmapIds(kStSmallFolderBitmap, kStButtonTrans);
    if (CWnd* pName = GetDlgItem(kNameID))
        pName->EnableWindow(m_nMode == modeAdd);
    // Needs the check box already set, which the base class's initialization did through
    // DoDataExchange.
    UpdateSplitState();

    // Type 0: the dialog ends at the separator, the schedule fields are not shown.
    m_bSchedule = m_task.m_nType != 0;
    if (!m_bSchedule) {
        CRect rcSeparator, rcWindow;
        if (CWnd* pSeparator = GetDlgItem(kSeparatorID)) {
            pSeparator->GetWindowRect(&rcSeparator);
            GetWindowRect(&rcWindow);
            CRect rcClient;
            GetClientRect(&rcClient);
            ClientToScreen(&rcClient);
            // Screen coordinates throughout, hence the converted client rectangle. The height is
            // the distance from the window's top to the separator plus the lower frame: window top
            // 100, separator 420, window bottom 640 and client bottom 632 give 320 + 8 = 328.
            const int nHeight = rcSeparator.top - rcWindow.top + (rcWindow.bottom - rcClient.bottom);
            SetWindowPos(nullptr, 0, 0, rcWindow.Width(), nHeight, SWP_NOMOVE | SWP_NOZORDER);
        }
        // Controls beyond the cut edge would still take the focus by the Tab key if they were only
        // out of sight.
        for (UINT nID : {kSeparatorID, kDateID, kTimeID, kEndDateID, kPriorityID, kFrequencyID})
            if (CWnd* p = GetDlgItem(nID))
                p->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Runs in both directions: from m_task to the controls at the start, and back on UpdateData(TRUE).
// Before the first load m_bSchedule is not yet worked out, so loading does not depend on it; only
// saving does.
void CTaskSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CRQWNormalDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameID, m_task.m_strName);
    // DDX_Check exchanges an int, so the flag passes through a local one. When loading, the
    // assignment afterwards merely writes the same state back.
    int bDisabled = m_task.m_bDisabled ? 1 : 0;
    DDX_Check(pDX, kDisableID, bDisabled);
    m_task.m_bDisabled = bDisabled ? TRUE : FALSE;
    DDX_Text(pDX, kCommentID, m_task.m_strComment);
    DDX_CBString(pDX, kTaskFileID, m_task.m_strTaskFile);
    DDX_Text(pDX, kArgumentID, m_task.m_strArgument);
    DDX_Text(pDX, kIncludeID, m_task.m_strIncludeTrigger);
    DDX_Text(pDX, kExcludeID, m_task.m_strExcludeTrigger);
    DDX_Check(pDX, kSplitID, m_task.m_nSplitUsed);
    DDX_Text(pDX, kSplitSizeID, m_task.m_nSplitSize);

    auto* pPriority = dynamic_cast<CComboBox*>(GetDlgItem(kPriorityID));
    auto* pFrequency = dynamic_cast<CComboBox*>(GetDlgItem(kFrequencyID));
    // The entries must exist before DDX_CBIndex selects one by its number. The count test keeps a
    // repeated load from adding them a second time. The stored priority is the position in this
    // list: 0 High, 1 Medium, 2 Low.
    if (!pDX->m_bSaveAndValidate) {
        if (pPriority && pPriority->GetCount() == 0)
            for (LPCTSTR lpsz : {u"High", u"Medium", u"Low"})
                pPriority->AddString(lpsz);
        if (pFrequency && pFrequency->GetCount() == 0)
            pFrequency->AddString(u"Nerver");
    }
    DDX_CBIndex(pDX, kPriorityID, m_task.m_nPriority);
    DDX_CBIndex(pDX, kFrequencyID, m_task.m_nFrequency);

    auto* pDate = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kDateID));
    auto* pTime = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTimeID));
    auto* pEnd = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kEndDateID));
    if (pDX->m_bSaveAndValidate) {
        // A task without a schedule keeps its dates as they were.
        if (m_bSchedule) {
            if (pDate)
                pDate->GetTime(m_task.m_date);
            if (pEnd)
                pEnd->GetTime(m_task.m_endDate);
            // The old moment is handed over as well, so a time field left unchanged gives back
            // exactly the stored value.
            COleDateTime time;
            if (pTime && pTime->GetTime(time))
                m_task.m_nTime = StDateToTime(time, m_task.m_nTime);
        }
    } else {
        if (pTime)
            pTime->SetFormat(u"HH:mm:ss");
        // A date without a valid status is not passed on, and the control keeps the value it has.
        // The end date below follows the same rule.
        if (pDate && m_task.m_date.GetStatus() == COleDateTime::valid)
            pDate->SetTime(m_task.m_date);
        if (pEnd && m_task.m_endDate.GetStatus() == COleDateTime::valid)
            pEnd->SetTime(m_task.m_endDate);
        // The control gets the whole moment, day included, although its format shows only hours,
        // minutes and seconds.
        if (pTime)
            pTime->SetTime(StTimeToDate(m_task.m_nTime));
    }
}

// The size field can be used only while the split box is ticked. Called once at the start and
// again on each click on the box.
void CTaskSetupDlg::UpdateSplitState()
{
    if (CWnd* pSize = GetDlgItem(kSplitSizeID))
        pSize->EnableWindow(IsDlgButtonChecked(kSplitID) ? TRUE : FALSE);
}

void CTaskSetupDlg::OnBrowse()
{
    CWinApp* pApp = AfxGetApp();
    CRQWVC6FileDialog dlg(TRUE, u"Pellarion", u"*.kbt", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                          u"Pellarion Template Files (*.kbt)|*.kbt||", this);
    // The chooser starts in the folder of the last template picked, which is kept in the
    // application's profile and renewed below after each successful choice.
    if (pApp)
        dlg.SetInitialFolder(pApp->GetProfileString(u"Setting", u"PreDirFile", u""));
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    // The chosen path joins the list once, however often it is picked, and then becomes the combo
    // box's text, from which DoDataExchange reads the task file.
    if (m_taskFiles.FindStringExact(-1, strPath) < 0)
        m_taskFiles.AddString(strPath);
    m_taskFiles.SetWindowText(strPath);
    if (pApp)
        pApp->WriteProfileString(u"Setting", u"PreDirFile", GetFolderFromPath(strPath));
}

void CTaskSetupDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_task.m_strName.IsEmpty()) {
        AfxMessageBox(u"Empty task name!", MB_ICONWARNING);
        return;
    }
    // Only a new task is compared with the queue's others. In edit mode the name field is
    // disabled, and the task would otherwise collide with its own entry in the queue.
    if (m_nMode == modeAdd && m_pQueue)
        for (const auto& pOther : m_pQueue->m_tasks)
            if (pOther && pOther->m_strName == m_task.m_strName) {
                AfxMessageBox(u"Task name has been used!", MB_ICONWARNING);
                if (CWnd* pName = GetDlgItem(kNameID))
                    GotoDlgCtrl(pName);
                return;
            }
    // Splitting needs a size of at least 1: with the box ticked, 0 becomes 1000, while 250 stays.
    // With the box not ticked the number is kept as entered.
    if (m_task.m_nSplitUsed && m_task.m_nSplitSize < 1)
        m_task.m_nSplitSize = 1000;
    EndDialog(IDOK);
}

BOOL CTaskSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kBrowseID) {
            OnBrowse();
            return TRUE;
        }
        // The click only switches the size field on or off; the tick itself reaches m_task at the
        // next UpdateData(TRUE).
        if (LOWORD(wParam) == kSplitID) {
            UpdateSplitState();
            return TRUE;
        }
    }
    return CRQWNormalDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Scheduler Task

IMPLEMENT_DYNAMIC(CSchedulerTaskDlg, CRQWNormalDialog)

CSchedulerTaskDlg::CSchedulerTaskDlg(CFolderMonitor& monitor, CWnd* pParent)
    : CRQWNormalDialog(IDD, pParent), m_monitor(monitor)
{
    // The monitor is held by reference and its lists are edited in place, so it must outlive the
    // dialog.
    StRegisterTemplates();
    RegisterProcessorBitmaps();
}

CSchedulerTaskDlg::~CSchedulerTaskDlg() = default;

BOOL CSchedulerTaskDlg::OnInitDialog()
{
    CRQWNormalDialog::OnInitDialog();
    // The members must be attached to their controls before the columns are added and the queues
    // are filled in below.
    m_queues.SubclassDlgItem(kQueueID, this);
    m_tasks.SubclassDlgItem(kTaskListID, this);
    // The Monitor text in black on its own colour.
    if (CWnd* pMonitor = GetDlgItem(kMonitorID))
        if (QWidget* w = pMonitor->GetWidget()) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, QColor(GetRValue(kMonitorBack), GetGValue(kMonitorBack),
                                                      GetBValue(kMonitorBack)));
            palette.setColor(QPalette::WindowText, Qt::black);
            w->setPalette(palette);
            // Without this Qt would not have to paint the background colour just set, since a
            // plain child widget lets its parent show through.
            w->setAutoFillBackground(true);
        }
    const std::pair<UINT, UINT> buttons[] = {
        {kAddQueueID, 159}, {kEditQueueID, 156},    {kDeleteQueueID, 154}, {kResetID, 143},
        {kStartID, 158},    {kRunID, 158},          {kCopyTaskID, 146},    {kMoveUpID, 145},
        {kMoveDownID, 155}, {kOpenMonitorID, 153},  {kOpenFormatID, 152},  {kOpenArchiveID, 152},
        {kOpenErrorID, 152}, {kAddTaskID, 159},     {kEditTaskID, 156},    {kDeleteTaskID, 154},
    };
    for (const auto& [nID, nBitmap] : buttons) {
        // Each button lives on the heap, so its address stays the same when the vector grows while
        // the control is attached to it. One whose control is not found is dropped here.
        auto pButton = std::make_unique<CImageButton>();
        if (pButton->SubclassDlgItem(nID, this)) {
            pButton->SetBitmapIds(nBitmap, kStButtonTrans);
            m_buttons.push_back(std::move(pButton));
        }
    }
    m_tasks.SetExtendedStyle(m_tasks.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES |
                             LVS_EX_FULLROWSELECT);
    // The order must match FillTaskList: Status is the row's own text in column 0, and the seven
    // others are set from its array as columns 1 to 7.
    const std::pair<LPCTSTR, int> columns[] = {
        {u"Status", 60},      {u"Task ID", 60}, {u"Data File Mask(Include)", 100}, {u"Data File Mask(Exclude)", 100},
        {u"Template File", 150}, {u"Client", 100}, {u"Task Name", 100},            {u"Comments", 200},
    };
    int nColumn = 0;
    for (const auto& [pszTitle, nWidth] : columns)
        m_tasks.InsertColumn(nColumn++, pszTitle, LVCFMT_LEFT, nWidth);
    FillQueueCombo();
    // Nothing was selected before the first fill, so it ends without a selection and the first
    // queue is chosen here. Selecting by code sends no CBN_SELCHANGE, which is why the fields are
    // refreshed by hand.
    if (m_queues.GetCount() > 0) {
        m_queues.SetCurSel(0);
        ShowSelectedQueue();
    }
    return TRUE;
}

// Rebuilds the combo box from the monitor's list and selects a queue by name, either the one given
// or, with null, the one selected until now. It goes by name because positions may shift when
// queues come and go.
void CSchedulerTaskDlg::FillQueueCombo(const CString* pName)
{
    CString strName;
    if (pName)
        strName = *pName;
    else if (const int nSel = m_queues.GetCurSel(); nSel >= 0)
        m_queues.GetLBText(nSel, strName);
    // The selected name had to be read before this point, as the entries are gone afterwards.
    m_queues.ResetContent();
    const CSchedulerQueueList& queues = m_monitor.GetQueues();
    for (const auto& pQueue : queues) {
        // The pointer is stored at the index AddString returns, so it stays with its name even if
        // the box sorts its entries.
        const int nItem = m_queues.AddString(pQueue->m_strQueueName);
        m_queues.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pQueue.get()));
    }
    // The queue of exactly that name; else the first whose name begins with it (any case).
    int nSelect = -1;
    // Both searches are skipped for an empty name, since an empty text would be the beginning of
    // every name and select the first queue.
    for (int i = 0; i < m_queues.GetCount() && nSelect < 0 && !strName.IsEmpty(); ++i) {
        CString strText;
        m_queues.GetLBText(i, strText);
        if (strText == strName)
            nSelect = i;
    }
    // Runs only when no exact match was found: a search for "order" then takes "Order 2", whose
    // first five letters agree apart from case.
    for (int i = 0; i < m_queues.GetCount() && nSelect < 0 && !strName.IsEmpty(); ++i) {
        CString strText;
        m_queues.GetLBText(i, strText);
        if (strText.Left(strName.GetLength()).CompareNoCase(strName) == 0)
            nSelect = i;
    }
    // With no match this is -1, which clears the selection; ShowSelectedQueue then empties the
    // folder fields and the task list.
    m_queues.SetCurSel(nSelect);
    ShowSelectedQueue();
}

// The pointer belongs to the monitor's list and is valid only until that queue is deleted, so it
// should not be kept beyond the current command. Null means no selection, and the message is shown
// only when bMessage asks for it.
CSchedulerQueue* CSchedulerTaskDlg::GetSelectedQueue(BOOL bMessage)
{
    const int nSel = m_queues.GetCurSel();
    auto* pQueue = nSel < 0 ? nullptr : reinterpret_cast<CSchedulerQueue*>(m_queues.GetItemData(nSel));
    if (!pQueue && bMessage)
        AfxMessageBox(u"You must select a queue at first!", MB_ICONWARNING);
    return pQueue;
}

// Finds the first selected row; the template allows a single selection. The pointer is the row's
// item data and depends on the list having been refilled after the queue's last change.
CSchedulerTask* CSchedulerTaskDlg::GetSelectedTask(BOOL bMessage)
{
    const int nRow = m_tasks.GetNextItem(-1, LVNI_SELECTED);
    auto* pTask = nRow < 0 ? nullptr : reinterpret_cast<CSchedulerTask*>(m_tasks.GetItemData(nRow));
    if (!pTask && bMessage)
        AfxMessageBox(u"You must select a task at first!", MB_ICONWARNING);
    return pTask;
}

// Brings the whole dialog into line with the combo box. It asks without a message, because having
// no queue is a normal state here and simply empties the fields.
void CSchedulerTaskDlg::ShowSelectedQueue()
{
    CSchedulerQueue* pQueue = GetSelectedQueue(FALSE);
    SetDlgItemText(kMonitorID, pQueue ? pQueue->m_strMonitorFolder : CString());
    SetDlgItemText(kFormatID, pQueue ? pQueue->m_strTemplateFolder : CString());
    SetDlgItemText(kArchiveID, pQueue ? pQueue->m_strArchiveFolder : CString());
    SetDlgItemText(kErrorID, pQueue ? pQueue->m_strErrorFolder : CString());
    SetDlgItemText(kTipsID, pQueue ? pQueue->m_strComment : CString());
    FillTaskList(pQueue);
}

// Rebuilds the rows in the order of the queue's tasks. The old rows go first, so none is left with
// a pointer to a removed task; the row selection goes with them.
void CSchedulerTaskDlg::FillTaskList(CSchedulerQueue* pQueue)
{
    m_tasks.DeleteAllItems();
    if (!pQueue)
        return;
    int nRow = 0;
    for (const auto& pTask : pQueue->m_tasks) {
        const int nItem = m_tasks.InsertItem(nRow++, pTask->GetStatusText());
        // The task name appears twice on purpose of the columns: once under Task ID and once under
        // Task Name.
        const CString* texts[] = {&pTask->m_strName,     &pTask->m_strIncludeTrigger, &pTask->m_strExcludeTrigger,
                                  &pTask->m_strTaskFile, &pTask->m_strClient,         &pTask->m_strName,
                                  &pTask->m_strComment};
        int nColumn = 1;
        for (const CString* pText : texts)
            m_tasks.SetItemText(nItem, nColumn++, *pText);
        // This pointer is how GetSelectedTask gets from a row back to its task.
        m_tasks.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pTask.get()));
    }
}

void CSchedulerTaskDlg::OnAddQueue()
{
    // The live queue list is passed along so that the dialog can refuse a name already in use.
    CQueueDlg dlg(&m_monitor.GetQueues(), CQueueDlg::modeAdd, this);
    if (dlg.DoModal() != IDOK)
        return;
    auto pQueue = std::make_unique<CSchedulerQueue>();
    dlg.CopyTo(*pQueue);
    // The monitor's list becomes the owner. The combo box does not know the new queue until it is
    // refilled, which also selects it by its name.
    m_monitor.GetQueues().push_back(std::move(pQueue));
    FillQueueCombo(&dlg.m_strName);
}

void CSchedulerTaskDlg::OnEditQueue()
{
    CSchedulerQueue* pQueue = GetSelectedQueue();
    if (!pQueue)
        return;
    CQueueDlg dlg(&m_monitor.GetQueues(), CQueueDlg::modeEdit, this);
    dlg.CopyFrom(*pQueue);
    if (dlg.DoModal() != IDOK)
        return;
    // The queue object itself stays in place and only its fields change, so pointers to it remain
    // good and its tasks are untouched.
    dlg.CopyTo(*pQueue);
    FillQueueCombo(&pQueue->m_strQueueName);
}

void CSchedulerTaskDlg::OnDeleteQueue()
{
    CSchedulerQueue* pQueue = GetSelectedQueue();
    if (!pQueue)
        return;
    // A copy is needed: the name is used again after DeleteQueue, when the queue and its own text
    // no longer exist.
    const CString strName = pQueue->m_strQueueName;
    if (AfxMessageBox(StMessageText(u"Are you sure to remove the queue [%s]?", strName), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    // A started queue's monitor stops before the queue goes.
    m_monitor.DeleteQueue(pQueue);
    // The deleted name no longer matches exactly, but a queue whose name begins with it may be
    // selected: after "Scan" is removed, "Scan 2" is taken. If there is none, the first queue is
    // chosen below.
    FillQueueCombo(&strName);
    if (m_queues.GetCurSel() < 0 && m_queues.GetCount() > 0) {
        m_queues.SetCurSel(0);
        ShowSelectedQueue();
    }
}

void CSchedulerTaskDlg::OnStartQueue()
{
    CSchedulerQueue* pQueue = GetSelectedQueue();
    if (!pQueue)
        return;
    if (pQueue->m_tasks.empty()) {
        AfxMessageBox(u"You must select a task at first!", MB_ICONWARNING);
        return;
    }
    m_monitor.StartQueue(pQueue);
    // The rows are built again so that the status column shows what the tasks report after the
    // start.
    FillTaskList(pQueue);
}

void CSchedulerTaskDlg::OnOpenFolder(UINT nTextID)
{
    // The folder is read from the text on the dialog, which ShowSelectedQueue keeps equal to the
    // selected queue's; with no queue it is empty and nothing opens.
    const CString strFolder = GetDlgItemText(nTextID);
    if (!strFolder.IsEmpty())
        ShellOpen(strFolder);
}

// Serves both Add and Copy. The task is put together in a local object and enters the queue only
// after IDOK, so cancelling leaves nothing behind.
void CSchedulerTaskDlg::OnAddTask(BOOL bCopy)
{
    CSchedulerQueue* pQueue = GetSelectedQueue();
    if (!pQueue)
        return;
    CSchedulerTask task;
    if (bCopy) {
        CSchedulerTask* pSource = GetSelectedTask();
        if (!pSource)
            return;
        task = *pSource;
        // A copy starts without a name, and the setup dialog accepts neither an empty name nor one
        // already used in this queue, so the user has to give it its own.
        task.m_strName.Empty();
    }
    CTaskSetupDlg dlg(task, pQueue, CTaskSetupDlg::modeAdd, this);
    if (dlg.DoModal() != IDOK)
        return;
    auto pTask = std::make_unique<CSchedulerTask>(dlg.m_task);
    // A copied task would otherwise bring along the state its source had at that moment.
    pTask->m_nState = 0;
    // AddTask takes over the ownership, and pTask is empty afterwards.
    pQueue->AddTask(std::move(pTask));
    FillTaskList(pQueue);
}

void CSchedulerTaskDlg::OnEditTask()
{
    CSchedulerQueue* pQueue = GetSelectedQueue();
    if (!pQueue)
        return;
    CSchedulerTask* pTask = GetSelectedTask();
    if (!pTask)
        return;
    // The dialog receives a copy of the task, so the one in the queue does not change until OK.
    CTaskSetupDlg dlg(*pTask, pQueue, CTaskSetupDlg::modeEdit, this);
    if (dlg.DoModal() != IDOK)
        return;
    *pTask = dlg.m_task;
    // The assignment above replaced the whole object, state included. The state is therefore reset
    // and the task attached to its queue again; its address is unchanged.
    pTask->m_nState = 0;
    pTask->AttachToQueue(pQueue);
    FillTaskList(pQueue);
}

void CSchedulerTaskDlg::OnDeleteTask()
{
    CSchedulerQueue* pQueue = GetSelectedQueue();
    if (!pQueue)
        return;
    CSchedulerTask* pTask = GetSelectedTask();
    if (!pTask)
        return;
    if (AfxMessageBox(StMessageText(u"Are you sure to remove the task [%s] ?", pTask->m_strName),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto& tasks = pQueue->m_tasks;
    // The task is found by its address, not its name, so no other task can be hit. pTask must not
    // be used after this, and the rows still hold the old pointer until the refill that follows.
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [pTask](const auto& p) { return p.get() == pTask; }),
                tasks.end());
    FillTaskList(pQueue);
}

// Stores the tips text as the queue's comment; without a selected queue the text is dropped
// without a message.
void CSchedulerTaskDlg::OnTipsChanged()
{
    if (CSchedulerQueue* pQueue = GetSelectedQueue(FALSE))
        pQueue->m_strComment = GetDlgItemText(kTipsID);
}

BOOL CSchedulerTaskDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    // The combo box and edit notifications are handled before the test for button clicks, which
    // would pass them on to the base class.
    if (nID == kQueueID && nCode == CBN_SELCHANGE) {
        ShowSelectedQueue();
        return TRUE;
    }
    // The text is taken over when the field loses the focus, not with each key.
    if (nID == kTipsID && nCode == EN_KILLFOCUS) {
        OnTipsChanged();
        return TRUE;
    }
    if (nCode != BN_CLICKED)
        return CRQWNormalDialog::OnCommand(wParam, lParam);
    switch (nID) {
    case kAddQueueID:
        OnAddQueue();
        return TRUE;
    case kEditQueueID:
        OnEditQueue();
        return TRUE;
    case kDeleteQueueID:
        OnDeleteQueue();
        return TRUE;
    case kResetID:
        GetSelectedQueue();
        return TRUE;
    // Commands that need a queue or a task look up the selection themselves and return early
    // without one, so no button has to be disabled here.
    case kStartID:
        OnStartQueue();
        return TRUE;
    case kOpenMonitorID:
        OnOpenFolder(kMonitorID);
        return TRUE;
    case kOpenFormatID:
        OnOpenFolder(kFormatID);
        return TRUE;
    case kOpenArchiveID:
        OnOpenFolder(kArchiveID);
        return TRUE;
    case kOpenErrorID:
        OnOpenFolder(kErrorID);
        return TRUE;
    case kAddTaskID:
        OnAddTask(FALSE);
        return TRUE;
    case kCopyTaskID:
        OnAddTask(TRUE);
        return TRUE;
    case kEditTaskID:
        OnEditTask();
        return TRUE;
    case kDeleteTaskID:
        OnDeleteTask();
        return TRUE;
    case kRunID:
    case kMoveUpID:
    case kMoveDownID:
        return TRUE;
    default:
        return CRQWNormalDialog::OnCommand(wParam, lParam);
    }
}

BOOL CSchedulerTaskDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // The cast to NMITEMACTIVATE below is valid only for this kind of message, so list and code
    // are tested first. A double click beside the rows reports item -1 and edits nothing.
    if (pHeader && pHeader->idFrom == kTaskListID && pHeader->code == NM_DBLCLK) {
        // The row clicked is the one edited.
        if (const int nItem = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem; nItem >= 0) {
            m_tasks.SetItemState(nItem, TRUE);
            OnEditTask();
        }
        return TRUE;
    }
    return CRQWNormalDialog::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------
// Command 32833 of the main frame

void CMainFrameHooks::ShowTaskMonitor(CMainFrame& frame)
{
    // The automation exists only between its installation and its removal; outside that time the
    // command does nothing. DoModal returns when the dialog is closed, so the monitor reference is
    // needed only during this call.
    if (CQvAutomation* pAutomation = GetQvAutomation())
        CSchedulerTaskDlg(pAutomation->GetMonitor(), &frame).DoModal();
}
