/*
 * Builds the data manager's main window and ties its two network servers to it. OnCreate makes the
 * status bar, ribbon and panes, then starts the servers the settings ask for. Messages of command
 * clients enter at DispatchNetMessage, go by kind through DispatchCommand and are answered through
 * the command server. Import requests go to a worker made on first use; m_importLock covers it and
 * the closing flag. CommandServer hands out a shared pointer, so a stop cannot destroy the server
 * during a send. ShutDown ends the worker before the servers.
 */
#include "mainfrm.h"

#include "commctrl.h"
#include "controls.h"
#include "dmbitmaps.h"
#include "dmresource.h"
#include "dockpane.h"
#include "netdialogs.h"
#include "netmessage.h"
#include "programfolders.h"
#include "rkpanes.h"
#include "ribbon.h"
#include "serverlog.h"
#include "statusbar.h"
#include "winapp.h"
#include "zelserverthread.h"

#include <algorithm>
#include <filesystem>

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {

constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_PANE_TABLES = 1;
constexpr UINT ID_PANE_SQL = 2;
constexpr UINT ID_TABLE_LIST = 100;
constexpr UINT ID_SQL_EDIT = 101;

// Pane 1 holds the table frame, pane 2 the SQL frame; both made when first shown.
class CTablePane : public CDockablePane {
protected:
    CWnd* OnCreateContent() override
    {
        auto pFrame = std::make_unique<CRKTableFrame>();
        // The frame is kept only after CreateFrame has worked, so m_pFrame is either null or a
        // created window, and GetTableList needs no other test.
        if (!pFrame->CreateFrame(this, ID_TABLE_LIST))
            return nullptr;
        m_pFrame = std::move(pFrame);
        return m_pFrame.get();
    }

public:
    // The pane owns its frame; OnCreateContent gives out just a plain pointer to it.
    std::unique_ptr<CRKTableFrame> m_pFrame;
};

class CSqlPane : public CDockablePane {
protected:
    CWnd* OnCreateContent() override
    {
        auto pFrame = std::make_unique<CRKCustSQLFrame>();
        // As in CTablePane, a failed creation destroys the local object and leaves m_pFrame null,
        // which GetSqlEdit passes on as null.
        if (!pFrame->CreateFrame(this, ID_SQL_EDIT))
            return nullptr;
        m_pFrame = std::move(pFrame);
        return m_pFrame.get();
    }

public:
    std::unique_ptr<CRKCustSQLFrame> m_pFrame;
};

int SettingInt(LPCTSTR lpszEntry, int nDefault)
{
    // Without an application object the default stands. StartCommandServer also passes this
    // function to LoadLimits, so its signature cannot change alone.
    CWinApp* pApp = AfxGetApp();
    return pApp ? static_cast<int>(pApp->GetProfileInt(dm::kSection, lpszEntry, nDefault)) : nDefault;
}

CString SettingText(LPCTSTR lpszEntry)
{
    // A missing entry and a missing application both give empty text, which the callers treat as
    // not set.
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->GetProfileString(dm::kSection, lpszEntry, u"") : CString();
}

// "a;b,c d" into its entries.
std::vector<CString> SplitList(const CString& strList)
{
    std::vector<CString> items;
    CString item;
    // Runs one step past the end, where an assumed ';' closes the last entry. Empty entries are
    // dropped: "a; b" gives "a" and "b", and an empty setting gives an empty list.
    for (int i = 0; i <= strList.GetLength(); ++i) {
        const char16_t ch = i < strList.GetLength() ? strList[i] : u';';
        if (ch == u';' || ch == u',' || ch == u' ') {
            if (!item.IsEmpty())
                items.push_back(item);
            item = CString();
        } else {
            item += ch;
        }
    }
    return items;
}

}  // namespace

// The two range entries send OnTheme and OnUpdateTheme every id from the first theme to the last,
// which is why OnTheme checks the id again.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(dm::ID_SERVER_OPEN, &CMainFrame::OnServerOpen)
    ON_COMMAND(dm::ID_SERVER_STOP, &CMainFrame::OnServerStop)
    ON_UPDATE_COMMAND_UI(dm::ID_SERVER_OPEN, &CMainFrame::OnUpdateServerOpen)
    ON_UPDATE_COMMAND_UI(dm::ID_SERVER_STOP, &CMainFrame::OnUpdateServerStop)
    ON_COMMAND(dm::ID_LPD_START, &CMainFrame::OnStartLPD)
    ON_COMMAND(dm::ID_LPD_STOP, &CMainFrame::OnStopLPD)
    ON_UPDATE_COMMAND_UI(dm::ID_LPD_START, &CMainFrame::OnUpdateStartLPD)
    ON_UPDATE_COMMAND_UI(dm::ID_LPD_STOP, &CMainFrame::OnUpdateStopLPD)
    ON_COMMAND_RANGE(dm::ID_THEME_BEAUTIFUL, dm::ID_THEME_SILVER, &CMainFrame::OnTheme)
    ON_UPDATE_COMMAND_UI_RANGE(dm::ID_THEME_BEAUTIFUL, dm::ID_THEME_SILVER, &CMainFrame::OnUpdateTheme)
    ON_COMMAND(dm::ID_RIBBON_EXPAND, &CMainFrame::OnRibbonExpand)
    ON_COMMAND(dm::ID_RIBBON_MINIMIZE, &CMainFrame::OnRibbonMinimize)
    ON_UPDATE_COMMAND_UI(dm::ID_RIBBON_EXPAND, &CMainFrame::OnUpdateRibbonExpand)
    ON_UPDATE_COMMAND_UI(dm::ID_RIBBON_MINIMIZE, &CMainFrame::OnUpdateRibbonMinimize)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_pDbNotice(std::make_unique<CServerNoticeLine>([this](const CString& strLine) { SetMessageText(strLine); }))
{
}

CMainFrame::~CMainFrame()
{
    // Covers a frame that is destroyed without OnDestroy. After OnDestroy the worker and both
    // servers are gone already and this call finds nothing to stop.
    ShutDown();
}

void CMainFrame::ShutDown()
{
    std::unique_ptr<CImportTaskWorker> pWorker;
    {
        std::lock_guard<std::mutex> guard(m_importLock);
        // The flag is set and the worker taken under the lock that QueueImportTask holds, so no
        // request can make a new worker after this block.
        m_bClosing = true;
        pWorker = std::move(m_pImportWorker);
    }
    // Ended outside the lock: a request that waits for m_importLock meanwhile gets in, sees
    // m_bClosing and returns FALSE instead of waiting for the worker's end.
    if (pWorker)
        pWorker->End();
    // The worker was given a pointer to this frame, so it is destroyed while the frame and its
    // command server still exist.
    pWorker.reset();
    StopLPDServer();
    StopCommandServer();
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // -1 makes the creation of the window fail; the later steps answer the same way when a bar or
    // pane cannot be made.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pStatusBar = std::make_unique<CStatusBar>();
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
                                      ID_INDICATOR_OVR};
    if (!m_pStatusBar->Create(this) || !m_pStatusBar->SetIndicators(indicators, 5))
        return -1;
    // The first pane takes the free width, and the key indicators keep their place at the right.
    m_pStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
    if (!CreateRibbon() || !CreateDockingPanes())
        return -1;

    // The servers come after the status bar and the panes, since a client's database command may
    // write to the message line as soon as a server runs.
    const int nServerPort = SettingInt(u"ServerPort", dm::kDefaultServerPort);
    // Only a stored value of exactly 1 starts a server. The result is not looked at, so a port in
    // use does not keep the window from opening.
    if (SettingInt(u"AutoStart", 0) == 1)
        StartCommandServer(nServerPort);
    const int nLPDPort = SettingInt(u"LPDPort", dm::kDefaultLPDPort);
    if (SettingInt(u"LPDStart", 0) == 1)
        StartLPDServer(nLPDPort);

    RecalcLayout();
    // Goes through the command handler, so the ribbon's look and m_nTheme, which OnUpdateTheme
    // compares, agree from the start.
    OnTheme(dm::ID_THEME_BEAUTIFUL);
    RestoreWindowPlace(dm::kSection);
    return 0;
}

void CMainFrame::OnDestroy()
{
    // The worker and the servers end while the window still exists; the base class call follows.
    ShutDown();
    CMDIFrameWnd::OnDestroy();
}

BOOL CMainFrame::CreateRibbon()
{
    m_pRibbon = std::make_unique<CRibbonBar>();
    if (!m_pRibbon->Create(this))
        return FALSE;
    m_pRibbon->SetIconSource(&TabrovaneCommandIcon);
    m_pRibbon->SetWindowText(u"The Ribbon");
    m_pRibbon->SetApplicationButton(u"File");
    m_pRibbon->AddBackstageCommand(dm::ID_FILE_NEW_DB, u"New");
    m_pRibbon->AddBackstageCommand(dm::ID_FILE_OPEN_SOURCE, u"Open");
    m_pRibbon->AddBackstageCommand(dm::ID_APP_EXIT_DM, u"Exit");

    CRibbonCategory* pHome = m_pRibbon->AddCategory(u" HOME ");
    // p stands for the panel being filled and is reassigned before each group, so a new button
    // lands in the panel taken last.
    CRibbonPanel* p = pHome->AddPanel(u"File");
    p->AddButton(dm::ID_FILE_NEW_DB, u"New");
    p->AddButton(dm::ID_FILE_OPEN_SOURCE, u"Open");
    pHome->AddPanel(u"View")->AddButton(dm::ID_DB_PREVIEW, u"Records Preview");
    p = pHome->AddPanel(u"Data");
    p->AddButton(dm::ID_DB_CUSTOM_SQL, u"Custom SQL Sentence");
    p->AddButton(dm::ID_DB_FILTER, u"Edit Filter Condition");
    p->AddButton(dm::ID_DB_SORT, u"Edit Sort Condition");
    p = pHome->AddPanel(u"Import");
    p->AddButton(dm::ID_DB_INSERT, u"Insert Records to Table");
    p->AddButton(dm::ID_DB_IMPORT, u"Import Data to Database");
    p = pHome->AddPanel(u"Export");
    p->AddButton(dm::ID_EXPORT_TEXT, u"Export to Text File");
    p->AddButton(dm::ID_EXPORT_EXCEL, u"Export to Excel Sheet");
    pHome->AddPanel(u"Customize Tools")->AddSplitButton(dm::ID_CUSTOMIZE_POPUP, u"For Dremvo", {{dm::ID_CHECKSHEET_IMPORT, CString(u"For Dremvo...")}});
    // The popup id belongs to the button itself; the message map handles the two menu ids,
    // ID_SERVER_OPEN and ID_SERVER_STOP.
    pHome->AddPanel(u"Network")
        ->AddSplitButton(dm::ID_NETWORK_POPUP, u"Network", {{dm::ID_SERVER_OPEN, CString(u"Open Server...")},
                                          {dm::ID_SERVER_STOP, CString(u"Stop Server...")}});
    p = pHome->AddPanel(u"Random Number");
    p->AddButton(dm::ID_RANDOM_OPTIONS, u"Options Setting");
    p->AddButton(dm::ID_RANDOM_DATA, u"Data Generation");
    pHome->AddPanel(u"Split")->AddButton(dm::ID_SPLIT_TEXT, u"Split Text to Records");
    p = pHome->AddPanel(u"About us");
    p->AddButton(dm::ID_APP_ABOUT_DM, u"About");
    // The button and its first menu entry share one id, so both send the same command.
    p->AddSplitButton(dm::ID_HELP_CONTENTS, u"Help",
                      {{dm::ID_HELP_CONTENTS, CString(u"&Help Contents...")},
                       {dm::ID_WEB_SAMPLES, CString(u"Samples on the Web...")},
                       {dm::ID_WEB_HOME, CString(u"Visit: Home &Page...")},
                       {dm::ID_WEB_UPDATE, CString(u"Check for &Update...")},
                       {dm::ID_WEB_FEEDBACK, CString(u"&Bug Report and Feedback...")},
                       {dm::ID_LANGUAGE_AT_STARTUP, CString(u"Choose at Application Startup")}});

    CRibbonCategory* pLpd = m_pRibbon->AddCategory(u"AS/400 LPD");
    p = pLpd->AddPanel(u"LPD");
    p->AddButton(dm::ID_LPD_START, u"Start");
    p->AddButton(dm::ID_LPD_PAUSE, u"Pause");
    p->AddButton(dm::ID_LPD_STOP, u"Stop");
    // A second panel with the same caption: panels are told apart by the returned pointer, not by
    // their text.
    p = pLpd->AddPanel(u"LPD");
    p->AddButton(dm::ID_LPD_RESTART, u"Restart");
    p->AddButton(dm::ID_LPD_SETTING, u"Setting");

    // These use the ids of commands found elsewhere in the frame, so they share their handlers and
    // enabled state.
    m_pRibbon->AddToQuickAccess(dm::ID_FILE_NEW_DB, u"New");
    m_pRibbon->AddToQuickAccess(dm::ID_FILE_OPEN_SOURCE, u"Open");
    m_pRibbon->AddToQuickAccess(dm::ID_RIBBON_EXPAND, u"Expand the Ribbon");
    m_pRibbon->AddToQuickAccess(dm::ID_RIBBON_MINIMIZE, u"Minimize the Ribbon");
    return TRUE;
}

BOOL CMainFrame::CreateDockingPanes()
{
    // The concrete type matters: GetSqlFrame and GetTableFrame cast the stored pointers back to
    // CSqlPane and CTablePane without a check.
    m_pSqlPane = std::make_unique<CSqlPane>();
    if (!m_pSqlPane->Create(u"Edit SQL", this, CRect(0, 0, 200, 120), ID_PANE_SQL,
                            WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP))
        return FALSE;
    m_pTablePane = std::make_unique<CTablePane>();
    if (!m_pTablePane->Create(u"All tables", this, CRect(0, 0, 200, 120), ID_PANE_TABLES,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT))
        return FALSE;
    // The contents are made on this first showing; until then GetTableList and GetSqlEdit answer
    // null.
    m_pSqlPane->ShowPane(TRUE);
    m_pTablePane->ShowPane(TRUE);
    return TRUE;
}

CRKTableFrame* CMainFrame::GetTableFrame() const
{
    // Null both before the pane is made and while the pane has no frame, so callers need a single
    // test.
    return m_pTablePane ? static_cast<CTablePane*>(m_pTablePane.get())->m_pFrame.get() : nullptr;
}

CRKCustSQLFrame* CMainFrame::GetSqlFrame() const
{
    return m_pSqlPane ? static_cast<CSqlPane*>(m_pSqlPane.get())->m_pFrame.get() : nullptr;
}

CListCtrl* CMainFrame::GetTableList() const
{
    CRKTableFrame* pFrame = GetTableFrame();
    return pFrame ? &pFrame->GetList() : nullptr;
}

CEdit* CMainFrame::GetSqlEdit() const
{
    CRKCustSQLFrame* pFrame = GetSqlFrame();
    return pFrame ? &pFrame->GetEdit() : nullptr;
}

void CMainFrame::ClearPanes()
{
    // Each part is tested separately, so a missing list does not keep the SQL text from being
    // cleared. The caption goes back to the one CreateDockingPanes gave the pane.
    if (CListCtrl* pList = GetTableList())
        pList->DeleteAllItems();
    if (m_pTablePane)
        m_pTablePane->SetWindowText(u"All tables");
    if (CEdit* pEdit = GetSqlEdit())
        pEdit->SetWindowText(u"");
}

void CMainFrame::AddClient(SOCKET nClientId)
{
    SERVER_LOG(u"Process: New client connected.ID[-%d-].", static_cast<int>(nClientId));
    m_clients.push_back(nClientId);
}

void CMainFrame::RemoveClient(SOCKET nClientId)
{
    // A close without a matching AddClient is logged and leaves the list as it is.
    const auto it = std::find(m_clients.begin(), m_clients.end(), nClientId);
    if (it == m_clients.end()) {
        SERVER_LOG(u"Process: Unknown scan socket closed.ID[-%d-].", static_cast<int>(nClientId));
        return;
    }
    m_clients.erase(it);
    SERVER_LOG(u"Process: Auto scan socket closed.ID[-%d-].", static_cast<int>(nClientId));
}

void CMainFrame::DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage)
{
    // A null message and kinds other than kindCommand are ignored. The socket travels as an int
    // from here and is cast back to SOCKET for the send.
    if (pMessage && pMessage->m_nKind == CNetMessage::kindCommand)
        DispatchCommand(static_cast<int>(nClientId), &pMessage->m_command);
}

BOOL CMainFrame::IsUnlockedMessage(const CNetMessage& message) const
{
    // Only command kind 1 qualifies, the one DispatchCommand turns into SendTaskList, whose stored
    // reply belongs to a single thread.
    return message.m_nKind == CNetMessage::kindCommand && message.m_command.m_nKind == 1;
}

void CMainFrame::DispatchCommand(int nClientId, CNetCommand* pCommand)
{
    if (!pCommand)
        return;
    // Requests are kinds 1, 2 and 5; the messages sent to clients carry 1, 3, 4 and 6, so 1 is
    // used in both directions. An unknown kind gets no answer.
    switch (pCommand->m_nKind) {
    case 1: SendTaskList(nClientId); break;
    case 2: QueueImportTask(nClientId, pCommand->m_printRequest); break;
    case 5: AnswerDatabaseCommand(nClientId, pCommand->m_dbCommand); break;
    default: break;
    }
}

namespace {

// A command message of the kind with its text; the caller fills the part.
std::unique_ptr<CNetMessage> DmCommandMessage(int nKind, LPCTSTR lpszText)
{
    auto pMessage = std::make_unique<CNetMessage>();
    // Two kinds are set: the outer one marks the message as a command, the inner one tells which
    // command it is. The caller has to fill the part that goes with the inner kind.
    pMessage->m_nKind = CNetMessage::kindCommand;
    pMessage->m_command.m_nKind = nKind;
    pMessage->m_command.m_strText = lpszText;
    return pMessage;
}

}  // namespace

BOOL CMainFrame::SendTaskList(int nClientId)
{
    // An answer to a request goes back through the server that took it.
    std::shared_ptr<CZelServerThread> pHeld;
    CZelServerThread* pServer = CZelServerThread::Dispatching(this);
    if (!pServer) {
        // pServer is only a plain view of this shared pointer. pHeld has to live until the send is
        // done, because StopCommandServer may drop the frame's own reference meanwhile.
        pHeld = CommandServer();
        pServer = pHeld.get();
    }
    if (!pServer || nClientId == 0)
        return FALSE;
    // The thread's frame of the task it named last goes again while the task stays.
    struct Reply {
        CString strTask;
        CNetPacket frame;
        bool bMade = false;
    };
    // Each thread has its own frame, so none can rewrite a frame that another is sending, and no
    // lock is needed for it.
    thread_local Reply t_reply;
    CString strTask = GetCurrentTaskName();
    // Built on the thread's first call and whenever the name differs: two requests under task "A"
    // share one frame, and a change to "B" builds the next.
    if (!t_reply.bMade || strTask != t_reply.strTask) {
        auto pMessage = DmCommandMessage(1, u"Get all Task List.");
        pMessage->m_command.m_taskList.m_strProgramName = u"Tabrovane";
        pMessage->m_command.m_taskList.m_arNames = {strTask};
        t_reply.bMade = pMessage->WriteToPacket(&t_reply.frame) != FALSE;
        // Stored even when the write failed; bMade is false then and makes the next call try
        // again. The name is moved from here on, so the comparison has to come first.
        t_reply.strTask = std::move(strTask);
        if (!t_reply.bMade) {
            SERVER_LOG(u"Failing: Save message to memory.");
            return FALSE;
        }
    }
    // The frame is ready to send, so the call names the base class and its packet overload; the
    // other senders pass a message object instead.
    return pServer->CTCPServerThread::SendToClient(static_cast<SOCKET>(nClientId), &t_reply.frame) > 0;
}

BOOL CMainFrame::AnswerDatabaseCommand(int nClientId, const CNetDbCommandPart& part)
{
    const std::shared_ptr<CZelServerThread> pServer = CommandServer();
    if (!pServer || nClientId == 0)
        return FALSE;
    // A peer's text never opens a box: any number of them are one line, and nobody waits.
    SERVER_LOG(u"Process: Database command.[%s]", part.m_strText.GetString());
    // The text reaches the log and this notice line, which the constructor connected to
    // SetMessageText; the client's answer does not depend on either.
    m_pDbNotice->Post(part.m_strText);
    auto pMessage = DmCommandMessage(6, u"Database command out.");
    pMessage->m_command.m_dbResult.m_strText = u"Return Result";
    pServer->SendToClient(static_cast<SOCKET>(nClientId), pMessage.get());
    return TRUE;
}

BOOL CMainFrame::SendTaskBegin(int nClientId, const CString& strTask, const CString& strDataFile, int nCount)
{
    const std::shared_ptr<CZelServerThread> pServer = CommandServer();
    // Id 0 stands for no client: the caller gets FALSE and no message is built.
    if (!pServer || nClientId == 0)
        return FALSE;
    auto pMessage = DmCommandMessage(3, u"Send Application Begin Running Information to Client");
    pMessage->m_command.m_taskResult.m_strTaskName = strTask;
    pMessage->m_command.m_taskResult.m_strDataFile = strDataFile;
    pMessage->m_command.m_taskResult.m_nRecordCount = nCount;
    return pServer->SendToClient(static_cast<SOCKET>(nClientId), pMessage.get());
}

BOOL CMainFrame::SendRunningInfo(int nClientId, const CString& strTask, const CString& strText, int nStatus,
                                 int nSubStatus, int nDone, int nTotal)
{
    const std::shared_ptr<CZelServerThread> pServer = CommandServer();
    if (!pServer || nClientId == 0)
        return FALSE;
    auto pMessage = DmCommandMessage(4, u"Send Running Information to Client");
    // A reference into the message, so the assignments below fill what is sent.
    CNetRunInfoPart& info = pMessage->m_command.m_runInfo;
    info.m_nStatus = nStatus;
    info.m_nSubStatus = nSubStatus;
    info.m_strTaskName = strTask;
    info.m_strMessage = strText;
    info.m_nDone = nDone;
    info.m_nTotal = nTotal;
    return pServer->SendToClient(static_cast<SOCKET>(nClientId), pMessage.get());
}

CString CMainFrame::GetImportRoot() const
{
    // A root set on the frame wins, then the ImportRoot setting, then "Import" in the common data
    // folder. StartCommandServer creates the folder and QueueImportTask passes it to the worker,
    // and both ask here so that they agree.
    if (!m_strImportRoot.IsEmpty())
        return m_strImportRoot;
    const CString strSetting = SettingText(u"ImportRoot");
    return strSetting.IsEmpty() ? GetCommonDataFolder() + u"Import" : strSetting;
}

BOOL CMainFrame::QueueImportTask(int nClientId, const PrintRequest& request)
{
    const std::shared_ptr<CZelServerThread> pServer = CommandServer();
    if (!pServer || nClientId == 0)
        return FALSE;
    std::lock_guard<std::mutex> guard(m_importLock);
    // A closing frame takes no more tasks.
    if (m_bClosing)
        return FALSE;
    if (!m_pImportWorker) {
        // Kept in a local until Start has worked: after a failure m_pImportWorker is still null
        // and the next request tries again. The import root is read once, when the worker is made.
        auto pWorker = std::make_unique<CImportTaskWorker>(this, GetImportRoot());
        // Given before Start, so the worker has its clock from its first step.
        if (m_importClock)
            pWorker->SetClock(m_importClock);
        if (!pWorker->Start())
            return FALSE;
        m_pImportWorker = std::move(pWorker);
    }
    // Queued with m_importLock still held, so ShutDown cannot take the worker away between the
    // test and this call.
    m_pImportWorker->QueueTask(new ImportTask(ImportTask::FromRequest(nClientId, request)));
    return TRUE;
}

void CMainFrame::AddLPRClient(SOCKET hSocket)
{
    // The LPD server calls this and RemoveLPRClient while it holds its own lock, so neither may
    // wait for another thread that needs that server.
    SERVER_LOG(u"Process: New LPR client connected.ID[-%d-].", static_cast<int>(hSocket));
    m_lprClients.push_back(hSocket);
}

void CMainFrame::RemoveLPRClient(SOCKET hSocket)
{
    // The LPD server reports a close even for a socket it has no entry for, so an unknown id can
    // arrive here and is only logged.
    const auto it = std::find(m_lprClients.begin(), m_lprClients.end(), hSocket);
    if (it == m_lprClients.end()) {
        SERVER_LOG(u"Process: Unknown LPR client closed.ID[-%d-].", static_cast<int>(hSocket));
        return;
    }
    m_lprClients.erase(it);
    SERVER_LOG(u"Process: Old LPR client closed.ID[-%d-].", static_cast<int>(hSocket));
}

BOOL CMainFrame::StartCommandServer(int nPort)
{
    // The old server goes first, so it does not hold the port when the new one binds. A failed
    // start therefore leaves no command server at all.
    StopCommandServer();
    auto pServer = std::make_unique<CZelServerThread>();
    // Loopback unless a wider address is set; bound wider, only the listed peers.
    const CString strBind = SettingText(u"ServerBind");
    // Address, allow list and limits are set before StartServer, so no client is accepted under
    // other values.
    pServer->SetBindAddress(strBind.IsEmpty() ? CString(u"127.0.0.1") : strBind);
    pServer->SetAllowList(SplitList(SettingText(u"ServerAllow")));
    pServer->LoadLimits(SettingInt);
    if (!pServer->StartServer(this, nPort))
        return FALSE;
    // Clients' import files must lie under the import root: it exists from the server's start.
    const CString strRoot = GetImportRoot();
    std::error_code ec;
    // Makes missing parent folders too and reports through ec instead of throwing. A failure is
    // logged, and the server goes on running.
    std::filesystem::create_directories(std::filesystem::path(strRoot.ToUtf8()), ec);
    if (ec)
        SERVER_LOG(u"Warn: Import root cannot be made.Folder[-%s-].", strRoot.GetString());
    else
        SERVER_LOG(u"Process: Import root[-%s-].", strRoot.GetString());
    // The lock covers just the change of the pointer. Starting the server and making the folder
    // run without it, so callers of CommandServer do not wait for them.
    std::lock_guard<std::mutex> lock(m_serverMutex);
    m_pCommandServer = std::move(pServer);
    return TRUE;
}

void CMainFrame::StopCommandServer()
{
    std::shared_ptr<CZelServerThread> pServer;
    {
        std::lock_guard<std::mutex> lock(m_serverMutex);
        // Taken out under the lock and stopped outside it: a client thread in CommandServer needs
        // the same mutex and would otherwise be held up for the whole stop. New callers see null
        // at once.
        pServer = std::move(m_pCommandServer);
    }
    if (pServer)
        pServer->StopServer();
}

std::shared_ptr<CZelServerThread> CMainFrame::CommandServer() const
{
    std::lock_guard<std::mutex> lock(m_serverMutex);
    // A copy and not a reference: the caller's share keeps the server object alive to the end of
    // its send, even if StopCommandServer runs meanwhile.
    return m_pCommandServer;
}

BOOL CMainFrame::StartLPDServer(int nPort)
{
    StopLPDServer();
    auto pServer = std::make_unique<CRKLPDSvrThread>();
    // Has to be set before StartServer, which sweeps this root for unfinished files. An empty
    // setting selects the default folder.
    pServer->SetSpoolRoot(SettingText(u"LPDRoot"));
    pServer->SetBindAddress(SettingText(u"LPDBind"));
    pServer->SetAllowList(SplitList(SettingText(u"LPDAllow")));
    const CString strMax = SettingText(u"LPDMaxFile");
    if (!strMax.IsEmpty()) {
        const std::string text = strMax.ToUtf8();
        char* pEnd = nullptr;
        const unsigned long long n = std::strtoull(text.c_str(), &pEnd, 10);
        // The limit changes only for a number above 0 that runs to the end of the text: "1048576"
        // is taken, while "10MB" stops at the M and keeps the default of 1 GiB.
        if (pEnd && *pEnd == 0 && n > 0)
            pServer->SetMaxFileSize(n);
    }
    // On failure the local pointer destroys the server and m_pLPDServer stays null, so the Start
    // command remains enabled.
    if (!pServer->StartServer(this, nPort)) {
        SERVER_LOG(u"Failing: LPD Server starts failed.Port[-%d-].", nPort);
        return FALSE;
    }
    SERVER_LOG(u"Succeed: LPD Server started.Port[-%d-].", pServer->GetPort());
    m_pLPDServer = std::move(pServer);
    return TRUE;
}

void CMainFrame::StopLPDServer()
{
    // Does nothing without a server, so StartLPDServer and ShutDown call it without asking first.
    if (m_pLPDServer)
        m_pLPDServer->StopServer();
    m_pLPDServer.reset();
}

namespace {

// The server port dialog with the data manager's default port, the one start-up uses.
class CDmServerPortDlg : public CServerPortDlg {
public:
    explicit CDmServerPortDlg(CWnd* pParent) : CServerPortDlg(pParent) { m_nPort = dm::kDefaultServerPort; }
    BOOL OnInitDialog() override
    {
        // The stored values are loaded before the base call, because CDialog::OnInitDialog copies
        // the members into the controls. The call names CDialog, so an override in CServerPortDlg
        // is passed over.
        m_nPort = SettingInt(u"ServerPort", dm::kDefaultServerPort);
        m_nAutoStart = SettingInt(u"AutoStart", 0);
        const BOOL bResult = CDialog::OnInitDialog();
        SetDlgItemText(IDC_SERVER_AUTOSTART, u"Auto start at startup");
        return bResult;
    }
};

}  // namespace

CLPDSettingDlg::CLPDSettingDlg(CWnd* pParent) : CRKNormalDialog(IDD, pParent)
{
    // The static runs the lambda once, however many dialogs are opened, and has the template
    // registered before DoModal needs it. The port and auto start ids in it are the ones
    // DoDataExchange binds.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"LPD Setting";
        t.rect = CRect(0, 0, 206, 82);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"Server Port", 0, CRect(7, 7, 199, 52), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Port:", 0, CRect(16, 22, 50, 32), SS_LEFT},
            {u"EDIT", IDC_SERVER_PORT, u"", 0, CRect(54, 20, 120, 32), tab | ES_NUMBER},
            {u"BUTTON", IDC_SERVER_AUTOSTART, u"Auto start at startup", 0, CRect(16, 37, 190, 48),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CRect(95, 60, 145, 74), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(149, 60, 199, 74), tab},
        };
        AfxRegisterDialogTemplate(IDD, t);
        return true;
    }();
    (void)bDone;
}

BOOL CLPDSettingDlg::OnInitDialog()
{
    // Loaded first, since the base call shows the members in the controls through DoDataExchange.
    m_nPort = SettingInt(u"LPDPort", dm::kDefaultLPDPort);
    m_nAutoStart = SettingInt(u"LPDStart", 0);
    return CRKNormalDialog::OnInitDialog();
}

void CLPDSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    // Works in both directions: members to controls when the dialog opens, controls to members on
    // OK, which lets OnStartLPD read the port after DoModal.
    DDX_Text(pDX, IDC_SERVER_PORT, m_nPort);
    DDX_Check(pDX, IDC_SERVER_AUTOSTART, m_nAutoStart);
}

void CMainFrame::OnServerOpen()
{
    CDmServerPortDlg dlg(this);
    // Cancel changes nothing: no server is stopped or started and no setting is written.
    if (dlg.DoModal() != IDOK)
        return;
    if (!StartCommandServer(dlg.m_nPort)) {
        SERVER_LOG(u"Failing: Server starts failed.Port[-%d-].", dlg.m_nPort);
        return;
    }
    SERVER_LOG(u"Succeed: Server started.Port[-%d-].", dlg.m_nPort);
    if (CWinApp* pApp = AfxGetApp()) {
        // Saved only after a successful start, so a port that could not be opened is not tried
        // again at the next start-up. OnCreate reads both entries.
        pApp->WriteProfileInt(dm::kSection, u"ServerPort", dlg.m_nPort);
        pApp->WriteProfileInt(dm::kSection, u"AutoStart", dlg.m_nAutoStart);
    }
}

void CMainFrame::OnServerStop()
{
    StopCommandServer();
}

void CMainFrame::OnUpdateServerOpen(CCmdUI* pCmdUI)
{
    // A server that failed to start is never stored, so Open stays available after a failure.
    pCmdUI->Enable(!m_pCommandServer);
}

void CMainFrame::OnUpdateServerStop(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCommandServer != nullptr);
}

void CMainFrame::OnStartLPD()
{
    CLPDSettingDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The start writes its own log line.
    if (!StartLPDServer(dlg.m_nPort))
        return;
    // OnCreate and the setting dialog read these two entries; a failed start leaves them as they
    // were.
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->WriteProfileInt(dm::kSection, u"LPDPort", dlg.m_nPort);
        pApp->WriteProfileInt(dm::kSection, u"LPDStart", dlg.m_nAutoStart);
    }
}

void CMainFrame::OnStopLPD()
{
    StopLPDServer();
}

void CMainFrame::OnUpdateStartLPD(CCmdUI* pCmdUI)
{
    // The pointer alone tells the state: it is set only after a successful start and reset by
    // StopLPDServer.
    pCmdUI->Enable(!m_pLPDServer);
}

void CMainFrame::OnUpdateStopLPD(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pLPDServer != nullptr);
}

void CMainFrame::OnTheme(UINT nID)
{
    if (nID != dm::ID_THEME_BEAUTIFUL && nID != dm::ID_THEME_SILVER)
        return;
    if (m_pRibbon)
        m_pRibbon->SetTheme(nID == dm::ID_THEME_BEAUTIFUL ? u"Blue" : u"Silver");
    RecalcLayout();
    Invalidate();
    // Recorded even without a ribbon. OnUpdateTheme checks the command whose id equals this value,
    // so one theme at most shows as chosen.
    m_nTheme = nID;
}

void CMainFrame::OnUpdateTheme(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(pCmdUI->m_nID == m_nTheme ? 1 : 0);
}

void CMainFrame::OnRibbonExpand()
{
    if (m_pRibbon)
        m_pRibbon->SetMinimized(FALSE);
}

void CMainFrame::OnRibbonMinimize()
{
    if (m_pRibbon)
        m_pRibbon->SetMinimized(TRUE);
}

void CMainFrame::OnUpdateRibbonExpand(CCmdUI* pCmdUI)
{
    // Expand and Minimize exclude each other, and without a ribbon both are disabled.
    pCmdUI->Enable(m_pRibbon && m_pRibbon->IsMinimized());
}

void CMainFrame::OnUpdateRibbonMinimize(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pRibbon && !m_pRibbon->IsMinimized());
}
