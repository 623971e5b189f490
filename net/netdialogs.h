#pragma once
// The dialogs of the print server and the data-server connection, and the main frame commands
// that show them before they start the server or connect.
#include "dialog.h"
#include "commctrl.h"
#include "printserverlink.h"

#include <functional>
#include <memory>

constexpr UINT IDD_SERVER_PORT = 61;
constexpr UINT IDD_DB_SERVER = 63;
constexpr UINT IDC_SERVER_PORT = 1021;
constexpr UINT IDC_SERVER_AUTOSTART = 1022;
constexpr UINT IDC_SERVER_ADDRESS = 1027;

// Dialog 61: the print server's port and whether it starts with the program. It shows the
// stored values (the start-up port and 0 when missing) and writes nothing itself.
class CServerPortDlg : public CDialog {
public:
    // The port the server starts on at start-up when none is stored.
    static constexpr int kDefaultPort = CPrintServerLink::kStartupPort;

    explicit CServerPortDlg(CWnd* pParent = nullptr);

    // "ServerPort" and "AutoStart" into the members.
    void LoadSettings();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nPort = kDefaultPort;
    int m_nAutoStart = 0;
};

// Dialog 63: the data server's address and port (127.0.0.1 and 5277 when nothing is stored).
class CDbServerDlg : public CDialog {
public:
    explicit CDbServerDlg(CWnd* pParent = nullptr);

    // "DbServerIP" and "DbServerPort" into the members; a missing value keeps the member's.
    void LoadSettings();
    // Both values as 4-byte settings.
    void SaveSettings() const;
    // "%d.%d.%d.%d" of an address whose first number is the top byte.
    static CString FormatAddress(DWORD dwAddress);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    UINT m_nPort = CPrintServerLink::kDefaultDbServerPort;
    int m_nStartFlag = 0;  // shown, read by nothing
    CString m_strAddress = u"127.0.0.1";
    DWORD m_dwAddress = CPrintServerLink::kDefaultDbServerIP;
    CIPAddressCtrl m_addressCtrl;
};

// Command 32797 (and 73 without a server): dialog 61, then the start. FALSE when cancelled or
// the start failed; a port outside 1 to 65535 or a failed start is told to the user.
BOOL RunOpenPrintServerCommand(CPrintServerLink& link, CWnd* pParent = nullptr);
// Command 73: stops a running server, else as command 32797.
BOOL RunTogglePrintServerCommand(CPrintServerLink& link, CWnd* pParent = nullptr);
// Command 32828: dialog 63, then the connection; the dialog's values are stored only once the
// connection was made.
BOOL RunConnectToServerCommand(CPrintServerLink& link, CWnd* pParent = nullptr);

// Text that came over the network, shown as one line and never in a box: Post (any thread,
// never waiting) hands the latest text to show on the user-interface thread; texts that come
// faster than it runs are one line with their number ("<text> (3 messages)").
class CServerNoticeLine {
public:
    explicit CServerNoticeLine(std::function<void(const CString&)> show);
    // Nothing is shown after this.
    ~CServerNoticeLine();
    CServerNoticeLine(const CServerNoticeLine&) = delete;
    CServerNoticeLine& operator=(const CServerNoticeLine&) = delete;

    void Post(const CString& strText);
    // The line shown last ("" before any) and the texts posted in all.
    CString GetShownLine() const;
    int GetPostedCount() const;

    struct State;

private:
    std::shared_ptr<State> m_pState;
};

// A line for the main window's status bar (when there is one).
void ShowMainWindowMessage(const CString& strLine);

// String 81, asked before a running print server is closed.
constexpr UINT IDS_CONFIRM_STOP_SERVER = 81;

// A host that shows a data server's answers as a line in the main window's status bar and
// asks string 81 (OK and Cancel) before a server is closed.
class CUiPrintServerHost : public CPrintServerHost {
public:
    void ShowServerText(const CString& strText) override { m_answers.Post(strText); }
    BOOL ConfirmStopServer() override;
    const CServerNoticeLine& GetAnswerLine() const { return m_answers; }

private:
    CServerNoticeLine m_answers{ShowMainWindowMessage};
};
