#include "netdialogs.h"

#include "profilekeys.h"
#include "profilestore.h"
#include "frame.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>

namespace {

void RegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE port;
        port.strCaption = u"Quorvantis Server";
        port.rect = CRect(0, 0, 206, 82);
        port.dwStyle |= DS_MODALFRAME;
        port.items = {
            {u"BUTTON", 0xFFFF, u"Server Port", 0, CRect(7, 7, 199, 52), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Port:", 0, CRect(16, 22, 50, 32), SS_LEFT},
            {u"EDIT", IDC_SERVER_PORT, u"", 0, CRect(54, 20, 120, 32), tab | ES_NUMBER},
            {u"BUTTON", IDC_SERVER_AUTOSTART, u"Start this server at system startup", 0, CRect(16, 37, 190, 48),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CRect(95, 60, 145, 74), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(149, 60, 199, 74), tab},
        };
        AfxRegisterDialogTemplate(IDD_SERVER_PORT, port);

        AFX_DIALOG_TEMPLATE db;
        db.strCaption = u"Quorvantis Server";
        db.rect = CRect(0, 0, 206, 98);
        db.dwStyle |= DS_MODALFRAME;
        db.items = {
            {u"BUTTON", 0xFFFF, u"Server", 0, CRect(7, 7, 199, 68), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"IP Address:", 0, CRect(16, 22, 60, 32), SS_LEFT},
            {u"SysIPAddress32", IDC_SERVER_ADDRESS, u"", 0, CRect(64, 20, 150, 32), tab},
            {u"STATIC", 0xFFFF, u"Port:", 0, CRect(16, 38, 60, 48), SS_LEFT},
            {u"EDIT", IDC_SERVER_PORT, u"", 0, CRect(64, 36, 120, 48), tab | ES_NUMBER},
            {u"BUTTON", IDC_SERVER_AUTOSTART, u"Start this server at system startup", 0, CRect(16, 53, 190, 64),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CRect(95, 76, 145, 90), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(149, 76, 199, 90), tab},
        };
        AfxRegisterDialogTemplate(IDD_DB_SERVER, db);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CServerPortDlg::CServerPortDlg(CWnd* pParent) : CDialog(IDD_SERVER_PORT, pParent)
{
    RegisterTemplates();
}

void CServerPortDlg::LoadSettings()
{
    CProfileStore store;
    m_nPort = store.GetProfileInt(ProfileKeys::Setting, NetKeys::ServerPort, kDefaultPort);
    m_nAutoStart = store.GetProfileInt(ProfileKeys::Setting, NetKeys::AutoStart, 0);
}

BOOL CServerPortDlg::OnInitDialog()
{
    LoadSettings();
    return CDialog::OnInitDialog();
}

void CServerPortDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SERVER_PORT, m_nPort);
    DDX_Check(pDX, IDC_SERVER_AUTOSTART, m_nAutoStart);
}

CDbServerDlg::CDbServerDlg(CWnd* pParent) : CDialog(IDD_DB_SERVER, pParent)
{
    RegisterTemplates();
}

void CDbServerDlg::LoadSettings()
{
    CProfileStore store;
    DWORD dwValue = 0;
    if (store.GetProfileBinary(ProfileKeys::Setting, NetKeys::DbServerIP, &dwValue)) {
        m_dwAddress = dwValue;
        m_strAddress = FormatAddress(dwValue);
    }
    if (store.GetProfileBinary(ProfileKeys::Setting, NetKeys::DbServerPort, &dwValue))
        m_nPort = dwValue;
}

void CDbServerDlg::SaveSettings() const
{
    CProfileStore store;
    const DWORD dwAddress = m_dwAddress;
    const DWORD dwPort = m_nPort;
    store.WriteProfileBinary(ProfileKeys::Setting, NetKeys::DbServerIP, &dwAddress);
    store.WriteProfileBinary(ProfileKeys::Setting, NetKeys::DbServerPort, &dwPort);
}

CString CDbServerDlg::FormatAddress(DWORD dwAddress)
{
    CString text;
    text.Format(u"%d.%d.%d.%d", int((dwAddress >> 24) & 0xFF), int((dwAddress >> 16) & 0xFF),
                int((dwAddress >> 8) & 0xFF), int(dwAddress & 0xFF));
    return text;
}

BOOL CDbServerDlg::OnInitDialog()
{
    LoadSettings();
    const BOOL bResult = CDialog::OnInitDialog();
    m_addressCtrl.SetAddress(m_dwAddress);
    return bResult;
}

void CDbServerDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    BYTE b[4] = {};
    m_addressCtrl.GetAddress(b[0], b[1], b[2], b[3]);
    m_strAddress.Format(u"%d.%d.%d.%d", int(b[0]), int(b[1]), int(b[2]), int(b[3]));
    m_addressCtrl.GetAddress(m_dwAddress);
    EndDialog(IDOK);
}

void CDbServerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_SERVER_ADDRESS, m_addressCtrl);
    DDX_Text(pDX, IDC_SERVER_PORT, m_nPort);
    DDX_Check(pDX, IDC_SERVER_AUTOSTART, m_nStartFlag);
}

BOOL RunOpenPrintServerCommand(CPrintServerLink& link, CWnd* pParent)
{
    CServerPortDlg dlg(pParent);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    CString strText;
    // Port 0 would listen where no client looks.
    if (dlg.m_nPort < 1 || dlg.m_nPort > 65535) {
        strText.Format(u"The print server was not started: %d is not a port (1 to 65535).", dlg.m_nPort);
        AfxMessageBox(strText, MB_ICONERROR);
        return FALSE;
    }
    if (link.OpenPrintServer(dlg.m_nPort, dlg.m_nAutoStart))
        return TRUE;
    // A server still running was kept by the user's own answer.
    if (!link.HasPrintServer()) {
        strText.Format(u"The print server cannot start on port %d: another program may use it. The server log "
                       u"tells more.",
                       dlg.m_nPort);
        AfxMessageBox(strText, MB_ICONERROR);
    }
    return FALSE;
}

BOOL RunTogglePrintServerCommand(CPrintServerLink& link, CWnd* pParent)
{
    if (link.HasPrintServer()) {
        link.StopPrintServer();
        return TRUE;
    }
    return RunOpenPrintServerCommand(link, pParent);
}

BOOL RunConnectToServerCommand(CPrintServerLink& link, CWnd* pParent)
{
    CDbServerDlg dlg(pParent);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    if (!link.ConnectToServer(dlg.m_strAddress, static_cast<int>(dlg.m_nPort)))
        return FALSE;
    dlg.SaveSettings();
    return TRUE;
}

struct CServerNoticeLine::State {
    std::mutex lock;
    std::function<void(const CString&)> show;
    CString strLatest;
    CString strShown;
    int nWaiting = 0;
    int nPosted = 0;
    bool bQueued = false;
};

CServerNoticeLine::CServerNoticeLine(std::function<void(const CString&)> show) : m_pState(std::make_shared<State>())
{
    m_pState->show = std::move(show);
}

CServerNoticeLine::~CServerNoticeLine()
{
    std::lock_guard<std::mutex> lock(m_pState->lock);
    m_pState->show = nullptr;
}

void CServerNoticeLine::Post(const CString& strText)
{
    {
        std::lock_guard<std::mutex> lock(m_pState->lock);
        m_pState->strLatest = strText;
        ++m_pState->nWaiting;
        ++m_pState->nPosted;
        // One call on its way shows whatever came before it runs.
        if (m_pState->bQueued)
            return;
        m_pState->bQueued = true;
    }
    const std::weak_ptr<State> pWeak = m_pState;
    const auto ShowNow = [pWeak] {
        const std::shared_ptr<State> pState = pWeak.lock();
        if (!pState)
            return;
        std::function<void(const CString&)> show;
        CString strLine;
        {
            std::lock_guard<std::mutex> lock(pState->lock);
            strLine = pState->strLatest;
            if (pState->nWaiting > 1) {
                CString strCount;
                strCount.Format(u" (%d messages)", pState->nWaiting);
                strLine += strCount;
            }
            pState->nWaiting = 0;
            pState->bQueued = false;
            pState->strShown = strLine;
            show = pState->show;
        }
        if (show)
            show(strLine);
    };
    if (QCoreApplication* pApp = QCoreApplication::instance())
        QMetaObject::invokeMethod(pApp, ShowNow, Qt::QueuedConnection);
    else
        ShowNow();
}

CString CServerNoticeLine::GetShownLine() const
{
    std::lock_guard<std::mutex> lock(m_pState->lock);
    return m_pState->strShown;
}

int CServerNoticeLine::GetPostedCount() const
{
    std::lock_guard<std::mutex> lock(m_pState->lock);
    return m_pState->nPosted;
}

void ShowMainWindowMessage(const CString& strLine)
{
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        pFrame->SetMessageText(strLine);
}

BOOL CUiPrintServerHost::ConfirmStopServer()
{
    CString strText;
    if (!AfxLookupStringResource(IDS_CONFIRM_STOP_SERVER, strText))
        strText = u"You are sure to turn off server?";
    return AfxMessageBox(strText, MB_OKCANCEL) == IDOK;
}
