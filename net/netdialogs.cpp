#include "netdialogs.h"

#include "profilekeys.h"
#include "profilestore.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QMetaObject>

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

void PostServerTextBox(const CString& strText, std::function<void()> fnClosed)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp) {
        if (fnClosed)
            fnClosed();
        return;
    }
    QMetaObject::invokeMethod(
        pApp,
        [strText, fnClosed = std::move(fnClosed)] {
            AfxMessageBox(strText, MB_OK);
            if (fnClosed)
                fnClosed();
        },
        Qt::QueuedConnection);
}

BOOL CUiPrintServerHost::ConfirmStopServer()
{
    CString strText;
    if (!AfxLookupStringResource(IDS_CONFIRM_STOP_SERVER, strText))
        strText = u"You are sure to turn off server?";
    return AfxMessageBox(strText, MB_OKCANCEL) == IDOK;
}
