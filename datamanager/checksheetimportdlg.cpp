#include "checksheetimportdlg.h"

#include "connecter/fodbapi.h"
#include "controls.h"
#include "dmpost.h"
#include "importtask.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "controls/rqwfiledialog.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

void RegisterCheckSheetTemplate()
{
    static const bool bDone = [] {
        using D = CCheckSheetImportDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Dremvo Import Data";
        t.rect = CRect(0, 0, 300, 190);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"Select Data File", 0, CRect(7, 5, 293, 50), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Select File (*.xml)", 0, CRect(14, 16, 84, 26), SS_LEFT},
            {u"EDIT", D::IDC_CS_DATAFILE, u"", 0, CRect(86, 14, 236, 26), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::IDC_CS_BROWSE_DATAFILE, u"Browse...", 0, CRect(240, 13, 288, 27), tab},
            {u"STATIC", 0xFFFF, u"Sheet Field (*.xml)", 0, CRect(14, 33, 84, 43), SS_LEFT},
            {u"EDIT", D::IDC_CS_SHEET, u"", 0, CRect(86, 31, 236, 43), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::IDC_CS_BROWSE_SHEET, u"Browse...", 0, CRect(240, 30, 288, 44), tab},
            {u"BUTTON", 0xFFFF, u"Database Name (*.mdb)             ", 0, CRect(7, 54, 293, 78), BS_GROUPBOX},
            {u"EDIT", D::IDC_CS_DATABASE, u"", 0, CRect(14, 63, 236, 75), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::IDC_CS_BROWSE_DATABASE, u"Browse...", 0, CRect(240, 62, 288, 76), tab},
            {u"BUTTON", 0xFFFF, u"Import data", 0, CRect(7, 82, 293, 160), BS_GROUPBOX},
            {u"BUTTON", D::IDC_CS_NOTABLE, u"undefine", 0, CRect(14, 94, 80, 104), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", D::IDC_CS_BEGIN, u"&Begin", 0, CRect(86, 92, 136, 106), tab},
            {u"BUTTON", D::IDC_CS_STOP, u"&Stop", 0, CRect(140, 92, 190, 106), tab | WS_DISABLED},
            {u"COMBOBOX", D::IDC_CS_TABLES, u"", 0, CRect(14, 112, 236, 180), tab | CBS_DROPDOWNLIST | CBS_SORT},
            {u"BUTTON", D::IDC_CS_OPEN, u"&Open", 0, CRect(240, 111, 288, 125), tab},
            {u"msctls_progress32", D::IDC_CS_PROGRESS, u"", 0, CRect(14, 132, 288, 144), 0},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(238, 168, 293, 182), tab},
        };
        AfxRegisterDialogTemplate(D::IDD, t);
        return true;
    }();
    (void)bDone;
}

constexpr const char16_t* kCsDlgFilter = u"XML Files (*.xml)|*.xml||";

}  // namespace

BEGIN_MESSAGE_MAP(CCheckSheetImportDlg, CRKNormalDialog)
    ON_BN_CLICKED(IDC_CS_BROWSE_DATABASE, &CCheckSheetImportDlg::OnBrowseDatabase)
    ON_BN_CLICKED(IDC_CS_BROWSE_DATAFILE, &CCheckSheetImportDlg::OnBrowseDataFile)
    ON_BN_CLICKED(IDC_CS_BROWSE_SHEET, &CCheckSheetImportDlg::OnBrowseCheckSheet)
    ON_BN_CLICKED(IDC_CS_BEGIN, &CCheckSheetImportDlg::OnBegin)
    ON_BN_CLICKED(IDC_CS_STOP, &CCheckSheetImportDlg::OnStop)
    ON_BN_CLICKED(IDC_CS_OPEN, &CCheckSheetImportDlg::OnOpenTable)
END_MESSAGE_MAP()

CCheckSheetImportDlg::CCheckSheetImportDlg(CWnd* pParent) : CRKNormalDialog(IDD, pParent)
{
    RegisterCheckSheetTemplate();
    m_engine.m_fnAsk = [this](const CString& strQuestion) { return AskOnDialog(strQuestion); };
}

CCheckSheetImportDlg::~CCheckSheetImportDlg()
{
    m_engine.m_bStop = true;
    // The thread may be waiting for an answer on this thread: events go on until it ends.
    while (m_bThreadRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (m_thread.joinable())
        m_thread.join();
}

BOOL CCheckSheetImportDlg::OnInitDialog()
{
    const BOOL bResult = CRKNormalDialog::OnInitDialog();
    m_wndProgress.SubclassDlgItem(IDC_CS_PROGRESS, this);
    m_wndProgress.SetRange(0, 200);
    m_wndProgress.SetStep(1);
    m_wndProgress.SetBarText(kNoteText);
    return bResult;
}

void CCheckSheetImportDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_CS_DATABASE, m_strDatabase);
    DDX_Text(pDX, IDC_CS_DATAFILE, m_strDataFile);
    DDX_Text(pDX, IDC_CS_SHEET, m_strCheckSheet);
    DDX_Check(pDX, IDC_CS_NOTABLE, m_nNoTable);
}

void CCheckSheetImportDlg::TakeDataFile(const CString& strPath)
{
    m_strDataFile = strPath;
    if (m_strCheckSheet.IsEmpty()) {
        m_strCheckSheet = GetFolderFromPath(strPath) + u"checksheet.xml";
        if (!FileExists(m_strCheckSheet))
            m_strCheckSheet = CString();
    }
    m_strDatabase = CCheckSheetImportTask::DatabasePathOf(strPath);
}

void CCheckSheetImportDlg::OnBrowseDatabase()
{
    UpdateData(TRUE);
    CRQWVC6FileDialog dlg(FALSE, u"Access", u"*.mdb;*.mde;*.accdb;*.accde", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                          u"Microsoft Office Access Files (*.mdb;*.mde;*.accdb;*.accde)|*.mdb;*.mde;*.accdb;*.accde||",
                          this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strDatabase = dlg.GetPathName();
    if (FileExists(m_strDatabase)) {
        m_strDatabase = CString();
        AfxMessageBox(kNewNameText);
    }
    m_wndProgress.SetBarText(kNoteText);
    UpdateData(FALSE);
}

void CCheckSheetImportDlg::OnBrowseDataFile()
{
    UpdateData(TRUE);
    CRQWVC6FileDialog dlg(TRUE, u"XML", u"*.xml", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kCsDlgFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    TakeDataFile(dlg.GetPathName());
    m_wndProgress.SetBarText(kNoteText);
    UpdateData(FALSE);
}

void CCheckSheetImportDlg::OnBrowseCheckSheet()
{
    UpdateData(TRUE);
    CRQWVC6FileDialog dlg(TRUE, u"XML", u"*.xml", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kCsDlgFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strCheckSheet = dlg.GetPathName();
    m_wndProgress.SetBarText(kNoteText);
    UpdateData(FALSE);
}

void CCheckSheetImportDlg::OnBegin()
{
    if (m_bImporting)
        return;
    if (!UpdateData(TRUE))
        return;
    if (m_strDatabase.IsEmpty() || FileExists(m_strDatabase)) {
        m_strDatabase = CString();
        UpdateData(FALSE);
        AfxMessageBox(kNewNameText);
        return;
    }
    // One import at a time in the process: a running import task keeps Begin refused.
    if (!CheckSheetImportGate().TryEnter()) {
        AfxMessageBox(u"Another import is running. Begin again when it has ended.");
        return;
    }
    if (m_thread.joinable())
        m_thread.join();
    m_bImporting = true;
    m_engine.m_bNoTable = m_nNoTable != 0;
    // Cleared here, not on the thread, so that a Stop or Cancel right away is not lost.
    m_engine.m_bStop = false;
    if (CWnd* pBegin = GetDlgItem(IDC_CS_BEGIN))
        pBegin->EnableWindow(FALSE);
    m_bThreadRunning = true;
    m_thread = std::thread([this] {
        RunImport();
        CheckSheetImportGate().Leave();
        m_bThreadRunning = false;
        PostToDialog([](CCheckSheetImportDlg& dlg) { dlg.EndImport(); });
    });
}

void CCheckSheetImportDlg::EndImport()
{
    if (m_thread.joinable())
        m_thread.join();
    m_bImporting = false;
    if (CWnd* pBegin = GetDlgItem(IDC_CS_BEGIN))
        pBegin->EnableWindow(TRUE);
    if (CWnd* pStop = GetDlgItem(IDC_CS_STOP))
        pStop->EnableWindow(FALSE);
}

void CCheckSheetImportDlg::OnStop()
{
    m_engine.m_bStop = true;
}

void CCheckSheetImportDlg::OnCancel()
{
    if (m_bImporting) {
        // The import ends before its next customer; its calls to this dialog still run.
        m_engine.m_bStop = true;
        while (m_bImporting) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
    }
    CRKNormalDialog::OnCancel();
}

void CCheckSheetImportDlg::OnOpenTable()
{
    // The new database opens once its import has ended.
    if (m_bImporting)
        return;
    UpdateData(TRUE);
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CS_TABLES));
    if (pCombo && pCombo->GetCount() > 0) {
        const int nSel = pCombo->GetCurSel();
        pCombo->GetLBText(nSel < 0 ? 0 : nSel, m_strTable);
    }
    EndDialog(IDOK);
}

void CCheckSheetImportDlg::PostToDialog(std::function<void(CCheckSheetImportDlg&)> fn)
{
    PostToWindow<CCheckSheetImportDlg>(GetSafeHwnd(), std::move(fn));
}

int CCheckSheetImportDlg::AskOnDialog(const CString& strQuestion)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp || QThread::currentThread() == pApp->thread())
        return AfxMessageBox(strQuestion, MB_YESNO);
    if (m_engine.m_bStop)
        return IDNO;
    int nAnswer = IDYES;
    QMetaObject::invokeMethod(pApp, [&] { nAnswer = AfxMessageBox(strQuestion, MB_YESNO); },
                              Qt::BlockingQueuedConnection);
    return nAnswer;
}

void CCheckSheetImportDlg::ShowBox(const CString& strText)
{
    PostToDialog([strText](CCheckSheetImportDlg&) { AfxMessageBox(strText); });
}

void CCheckSheetImportDlg::SetBarText(const CString& strText)
{
    PostToDialog([strText](CCheckSheetImportDlg& dlg) { dlg.m_wndProgress.SetBarText(strText); });
}

void CCheckSheetImportDlg::RunImport()
{
    m_engine.ClearMaps();
    CNQXml data;
    if (!data.Load(m_strDataFile)) {
        ShowBox(u"打开数据文件失败，请检查文件是否存在或者已经打开。");
        return;
    }
    CNQXmlNode customers = data.SelectNodes(u"caca/checksheets/checksheet");
    const int nCount = customers.GetNodeCount();
    if (nCount < 1) {
        ShowBox(u"数据文件中，没有任何的信息。");
        return;
    }
    CNQXml sheet;
    if (!sheet.Load(m_strCheckSheet)) {
        ShowBox(u"打开格式文件失败，请检查文件是否存在或者已经打开。");
        return;
    }
    SetBarText(u"Create Database...");
    if (!CFoDbApi::CreateAccessDB(m_strDatabase)) {
        ShowBox(u"Create database field.");
        return;
    }
    stcZelDBSource source;
    source.strDbPath = m_strDatabase;
    source.nSourceKind = 4;
    source.nHeader = 1;
    source.nSeparator = 4;
    source.nCodePage = -1;
    if (!OpenDataBase(source, m_strTable)) {
        ShowBox(u"打开数据库文件失败，请检查文件是否存在或者已经打开。");
        return;
    }
    m_engine.CreateTables(sheet.SelectSingleNode(u"caca/checksheets/checksheet"));
    PostToDialog([nCount](CCheckSheetImportDlg& dlg) {
        if (CWnd* pStop = dlg.GetDlgItem(IDC_CS_STOP))
            pStop->EnableWindow(TRUE);
        dlg.m_wndProgress.SetRange(0, nCount);
    });
    int nImported = 0;
    int nFailed = 0;
    for (int i = 0; i < nCount && !m_engine.m_bStop; ++i) {
        const int r = m_engine.ReadRecord(customers.GetItemNode(i));
        if (r == -1)
            break;
        if (r != 0)
            ++nImported;
        else
            ++nFailed;
        CString strText;
        strText.Format(u"Importing data...  %d/%d records - percent %.4f%%", i + 1, nCount, (i + 1) * 100.0 / nCount);
        PostToDialog([i, strText](CCheckSheetImportDlg& dlg) {
            dlg.m_wndProgress.SetPos(i + 1);
            dlg.m_wndProgress.SetBarText(strText);
        });
    }
    CString strOver;
    strOver.Format(u"Import data over.\r\n (%d) Records, Failed (%d) Records, Total (%d) Records.", nImported, nFailed,
                   nCount);
    ShowBox(strOver);
    SetBarText(u"成功：数据已经导入，您可以开始数据打印了。");
    m_engine.ClearMaps();
    CStringArray tables;
    CFoTabelInfo::GetTableName(tables);
    std::vector<CString> names(tables.GetData(), tables.GetData() + tables.GetSize());
    PostToDialog([names](CCheckSheetImportDlg& dlg) {
        auto* pCombo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_CS_TABLES));
        if (!pCombo)
            return;
        pCombo->ResetContent();
        for (const CString& name : names)
            pCombo->AddString(name);
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            CString s;
            pCombo->GetLBText(i, s);
            if (s.Find(CheckSheetImport::kMainTable) == 0) {
                pCombo->SetCurSel(i);
                break;
            }
        }
    });
    CloseDataBase();
}
