/*
 * Collects the records to print again, by searching a field, by typing a position, or in bulk from
 * a text file. Each list line carries its record position, counted from 1, as item data, and
 * m_arPaperTexts holds the paper text at the same index. A bulk search by content runs on a worker
 * thread that works on copies and never touches the controls: its results are queued to m_pSink
 * and arrive as OnBatchLine and OnBatchEnded on the dialog's thread. Closing the dialog or
 * starting another batch goes through WaitForBatch, which joins the worker and delivers what is
 * queued. OnOK then turns the positions into record indexes counted from 0.
 */
#include "reprintrecordsdlg.h"

#include "commdlg.h"
#include "manager/extabmodelmanager.h"
#include "numtext.h"
#include "stringdlgs.h"
#include "sysfile.h"
#include "text/textfilereader.h"
#include "vdpdlgsupport.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <unordered_set>

IMPLEMENT_DYNAMIC(CReprintRecordsDlg, CCenteredDialog)

namespace {

// The constructor calls this before the dialog can be shown, and the static initialiser keeps it
// to one run per process.
void ReprintRegisterTemplate()
{
    static const bool bDone = [] {
        using D = CReprintRecordsDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Reprint Records";
        t.rect = CRect(0, 0, 400, 230);
        t.dwStyle |= DS_MODALFRAME;
        // Batch and Stop of the content group share one rectangle, so just one of them may be
        // visible at a time. The list has no sort style, which AppendLine depends on.
        t.items = {
            {u"BUTTON", 0xFFFF, u"1: Print via Content", 0, CRect(7, 5, 190, 70), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Field:", 0, CRect(14, 19, 50, 27), 0},
            {u"COMBOBOX", D::kFieldID, u"", 0, CRect(52, 17, 140, 29), tab | CBS_DROPDOWN},
            {u"STATIC", 0xFFFF, u"Value:", 0, CRect(14, 35, 50, 43), 0},
            {u"EDIT", D::kValueID, u"", 0, CRect(52, 33, 140, 44), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::kAddByContentID, u"Add ->", 0, CRect(144, 17, 184, 31), tab},
            {u"BUTTON", D::kBatchByContentID, u"Batch...", 0, CRect(144, 33, 184, 47), tab},
            {u"BUTTON", D::kStopID, u"Stop", 0, CRect(144, 33, 184, 47), tab},
            {u"BUTTON", 0xFFFF, u"2: Print via Position", 0, CRect(7, 74, 190, 120), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Position: (Begin at 1)", 0, CRect(14, 88, 90, 96), 0},
            {u"EDIT", D::kPositionID, u"", 0, CRect(92, 86, 140, 97), tab | ES_NUMBER},
            {u"BUTTON", D::kAddByPositionID, u"Add ->", 0, CRect(144, 84, 184, 98), tab},
            {u"BUTTON", D::kBatchByPositionID, u"Batch...", 0, CRect(144, 100, 184, 114), tab},
            {u"BUTTON", 0xFFFF, u"Precise positioning (Dedault: print all paper)", 0, CRect(7, 124, 190, 160),
             BS_GROUPBOX},
            {u"BUTTON", D::kPaperCheckID, u"", 0, CRect(14, 140, 24, 150), tab | BS_AUTOCHECKBOX},
            {u"EDIT", D::kPaperID, u"", 0, CRect(28, 139, 184, 150), tab | ES_AUTOHSCROLL},
            {u"BUTTON", 0xFFFF, u"Print Records List", 0, CRect(196, 5, 393, 200), BS_GROUPBOX},
            {u"LISTBOX", D::kListID, u"", 0, CRect(202, 17, 387, 194), tab | WS_VSCROLL | WS_HSCROLL | WS_BORDER},
            {u"BUTTON", D::kDeleteID, u"Delete", 0, CRect(7, 208, 57, 222), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(289, 208, 339, 222), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(343, 208, 393, 222), tab},
        };
        AfxRegisterDialogTemplate(D::IDD, std::move(t));
        return true;
    }();
    (void)bDone;
}

CString RpTrimLine(CString s)
{
    s.TrimRight(u"\r\n");
    s.Trim();
    return s;
}

}  // namespace

// The sink is created here, so it belongs to the thread that builds the dialog, and calls queued
// to it run on that thread.
CReprintRecordsDlg::CReprintRecordsDlg(CExtTabModelManager* pTemplate, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_pTemplate(pTemplate), m_pSink(std::make_unique<QObject>())
{
    ReprintRegisterTemplate();
}

CReprintRecordsDlg::~CReprintRecordsDlg()
{
    // The order matters. The flag ends the worker's loop early, the join is needed because
    // destroying a joinable std::thread terminates the program, and the sink has to outlive the
    // worker, which posts to it until it ends.
    m_pStop->store(1);
    if (m_worker.joinable())
        m_worker.join();
    // Lines still queued for the dialog go with their receiver.
    m_pSink.reset();
}

// UpdateData(TRUE) copies the controls into these members. The handlers call it before they read
// the members, as GetNewPaperText and the field lookup see only the members.
void CReprintRecordsDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, kFieldID, m_strField);
    DDX_Text(pDX, kValueID, m_strValue);
    DDX_Text(pDX, kPositionID, m_nPosition);
    DDX_Check(pDX, kPaperCheckID, m_bPaper);
    DDX_Text(pDX, kPaperID, m_strPaper);
}

BOOL CReprintRecordsDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    m_fields.SubclassDlgItem(kFieldID, this);
    m_list.SubclassDlgItem(kListID, this);
    SubClassButton(kAddByContentID, 0, 0, 24, 24);
    SubClassButton(kBatchByContentID, 1, 0, 24, 24);
    SubClassButton(kAddByPositionID, 2, 0, 24, 24);
    SubClassButton(kBatchByPositionID, 3, 0, 24, 24);
    SubClassButton(kDeleteID, 4, 0, 24, 24);
    SubClassButton(kStopID, 5, 0, 24, 24);
    VdShow(this, kStopID, FALSE);
    VdEnable(this, kPaperID, m_bPaper);
    if (m_pTemplate && m_pTemplate->IsSourceOpen(CString())) {
        for (int i = 0; i < m_pTemplate->GetFieldCount(); ++i)
            m_fields.AddString(m_pTemplate->GetFieldName(i).GetString());
        // The first field is put into the member as well as the combo box, so m_strField already
        // names a field before the first UpdateData.
        if (m_fields.GetCount() > 0) {
            m_fields.SetCurSel(0);
            m_fields.GetLBText(0, m_strField);
        }
        GotoDlgCtrl(GetDlgItem(kValueID));
    } else {
        VdEnable(this, kFieldID, FALSE);
        VdEnable(this, kValueID, FALSE);
        VdEnable(this, kAddByContentID, FALSE);
        GotoDlgCtrl(GetDlgItem(kPositionID));
    }
    // FALSE tells the framework that the focus has been set here; TRUE would move it to the first
    // control in tab order.
    return FALSE;
}

BOOL CReprintRecordsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // OK and Cancel also arrive as clicks. They match no case and go on to the base class, which
    // leads to OnOK and OnCancel.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kAddByContentID: OnAddByContent(); return TRUE;
        case kAddByPositionID: OnAddByPosition(); return TRUE;
        case kBatchByPositionID: OnBatchByPosition(); return TRUE;
        case kBatchByContentID: OnBatchByContent(); return TRUE;
        case kStopID: RequestStop(); return TRUE;
        case kDeleteID: OnDelete(); return TRUE;
        case kPaperCheckID: OnPaperCheck(); return TRUE;
        default: break;
        }
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CReprintRecordsDlg::OnPaperCheck()
{
    VdEnable(this, kPaperID, IsDlgButtonChecked(kPaperCheckID) != 0);
}

// Compares the whole name, letter case included, and returns the first match. The combo box
// accepts typed text, so a name that is no field is possible and gives -1, as does a null
// template.
int CReprintRecordsDlg::FindFieldIndex(const CString& strField) const
{
    if (!m_pTemplate)
        return -1;
    for (int i = 0; i < m_pTemplate->GetFieldCount(); ++i)
        if (m_pTemplate->GetFieldName(i) == strField)
            return i;
    return -1;
}

// The methods that add lines ask this first, which keeps each position in the list at most once.
BOOL CReprintRecordsDlg::HasPosition(int nPosition) const
{
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (static_cast<int>(m_list.GetItemData(i)) == nPosition)
            return TRUE;
    return FALSE;
}

int CReprintRecordsDlg::GetLineCount() const { return m_list.GetCount(); }

CString CReprintRecordsDlg::GetLineText(int nLine) const
{
    CString s;
    if (nLine >= 0 && nLine < m_list.GetCount())
        m_list.GetText(nLine, s);
    return s;
}

int CReprintRecordsDlg::GetLinePosition(int nLine) const
{
    // 0 stands for no such line; it cannot be mistaken for a position, as those begin at 1.
    return nLine >= 0 && nLine < m_list.GetCount() ? static_cast<int>(m_list.GetItemData(nLine)) : 0;
}

// An unchecked box or an empty text both mean "All".
CString CReprintRecordsDlg::GetNewPaperText() const
{
    return m_bPaper && !m_strPaper.IsEmpty() ? m_strPaper : CString(u"All");
}

void CReprintRecordsDlg::AppendLine(int nPosition, const CString& strText, const CString& strPaper)
{
    // AddString puts the line at the end of an unsorted list, just as Add does in the array, so
    // index n means the same line in both. Sorting the list or inserting elsewhere would pair
    // lines with the wrong paper text.
    const int nIndex = m_list.AddString(strText.GetString());
    m_list.SetItemData(nIndex, static_cast<DWORD_PTR>(nPosition));
    m_arPaperTexts.Add(strPaper);
}

// A paper choice holds for one line added by hand. Members and controls are both reset, so the
// next UpdateData does not bring the old choice back.
void CReprintRecordsDlg::ResetPaper()
{
    m_bPaper = FALSE;
    m_strPaper = u"All";
    CheckDlgButton(kPaperCheckID, BST_UNCHECKED);
    SetDlgItemText(kPaperID, m_strPaper);
    VdEnable(this, kPaperID, FALSE);
}

void CReprintRecordsDlg::OnAddByContent()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strField.IsEmpty()) {
        GotoDlgCtrl(GetDlgItem(kFieldID));
        return;
    }
    if (m_strValue.IsEmpty()) {
        GotoDlgCtrl(GetDlgItem(kValueID));
        return;
    }
    const int nField = FindFieldIndex(m_strField);
    if (nField < 0)
        return;
    BeginWaitCursor();
    // The button stays disabled until the last line of this method. There is no return in between,
    // and one added later would have to enable the button again.
    VdEnable(this, kAddByContentID, FALSE);
    CString strLookFor = m_strValue;
    strLookFor.MakeLower();
    std::vector<BatchHit> hits;
    // The template is not null here, because FindFieldIndex gives -1 without one.
    const int nRecords = m_pTemplate->GetRecordCount();
    for (int r = 0; r < nRecords; ++r) {
        CString v = m_pTemplate->GetRecordItemValue(r, nField);
        CString lower = v;
        lower.MakeLower();
        // Finds the text anywhere in the value, ignoring letter case: "ab" matches "Cab 12". If
        // that is record 4, the hit holds position 5 and the value in its original spelling.
        if (lower.Find(strLookFor) >= 0)
            hits.push_back({r + 1, v});
    }
    EndWaitCursor();
    // Position 0 means nothing taken. It stays so when no record matches or the choice among
    // several is cancelled, and the check further down then adds no line.
    BatchHit taken{0, CString()};
    if (hits.empty()) {
        CString strFormat = VdText(kNotFoundID, u"Sorry: \r\nCan't find the record for the field[%s], Value[%s]. "
                                                u"Check you value!");
        CString strText;
        strText.Format(strFormat.GetString(), m_strField.GetString(), m_strValue.GetString());
        VdMessage(strText, MB_OK | MB_ICONERROR, kNotFoundID);
        GotoDlgCtrl(GetDlgItem(kValueID));
    } else if (hits.size() == 1) {
        taken = hits.front();
    } else {
        CSelectStringDlg pick(this);
        for (const BatchHit& h : hits)
            pick.AddHit(h.nPosition, h.strValue);
        if (pick.DoModal() == IDOK)
            taken = {pick.m_nPosition, pick.m_strText};
    }
    if (taken.nPosition >= 1 && !taken.strValue.IsEmpty()) {
        m_nPosition = taken.nPosition;
        m_strValue = taken.strValue;
        SetDlgItemText(kValueID, m_strValue);
        CString strPos;
        strPos.Format(u"%d", m_nPosition);
        SetDlgItemText(kPositionID, strPos);
        // A position already listed still updates the value and position boxes, but adds no line
        // and leaves the paper choice alone.
        if (!HasPosition(taken.nPosition)) {
            const CString strPaper = GetNewPaperText();
            CString strLine;
            // The leading number is the line count at the time of adding, so a fourth line starts
            // with "0004:". It is text only; the position that counts is the item data.
            strLine.Format(u"%04d: Index[%d]Paper[%s]: Field[%s]Value[%s]", m_list.GetCount() + 1, taken.nPosition,
                           strPaper.GetString(), m_strField.GetString(), taken.strValue.GetString());
            AppendLine(taken.nPosition, strLine, strPaper);
            ResetPaper();
        }
    }
    VdEnable(this, kAddByContentID, TRUE);
}

void CReprintRecordsDlg::OnAddByPosition()
{
    if (!UpdateData(TRUE))
        return;
    // With 50 records, 80 becomes 50 and 0 becomes 1. The inner max keeps the upper bound at 1 or
    // more when the count is 0, since std::clamp needs a lower bound that is not above the upper
    // one. The box is rewritten to show the position really used.
    m_nPosition = std::clamp(m_nPosition, 1, std::max(m_nRecordCount, 1));
    CString strPos;
    strPos.Format(u"%d", m_nPosition);
    SetDlgItemText(kPositionID, strPos);
    if (HasPosition(m_nPosition))
        return;
    const CString strPaper = GetNewPaperText();
    CString strLine;
    strLine.Format(u"%04d: Index[%d]Paper[%s]: Insert by Positon", m_list.GetCount() + 1, m_nPosition,
                   strPaper.GetString());
    AppendLine(m_nPosition, strLine, strPaper);
    ResetPaper();
}

CString CReprintRecordsDlg::AskTextFile()
{
    CFileDialog dlg(TRUE, u"Text", u"*.txt", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, u"Text Files (*.txt)|*.txt||", this);
    return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
}

void CReprintRecordsDlg::OnBatchByPosition()
{
    // A cancelled file choice gives an empty path and ends here, before the controls are read.
    const CString strPath = AskTextFile();
    if (!strPath.IsEmpty() && UpdateData(TRUE))
        AddPositionsFromFile(strPath);
}

void CReprintRecordsDlg::AddPositionsFromFile(const CString& strPath)
{
    CTextFileReader reader(CP_ACP);
    if (!reader.Open(strPath.GetString(), CFile::modeRead | CFile::shareDenyNone)) {
        AfxMessageBox(u"Cannot read \"" + strPath + u"\"", MB_ICONERROR);
        return;
    }
    const CString strPaper = GetNewPaperText();
    CString strLine;
    while (reader.ReadString(strLine)) {
        strLine.Trim();
        // Clamped as long long before the cast to int, so a very large number ends at the last
        // record instead of being cut to some other value. With 100 records, 250 becomes 100; a
        // second line that gives 100 is then skipped as already listed.
        const int nPosition =
            static_cast<int>(std::clamp<long long>(StringToInteger(strLine), 1, std::max(m_nRecordCount, 1)));
        if (HasPosition(nPosition))
            continue;
        CString strText;
        strText.Format(u"%04d: Index[%d]Paper[%s]: Insert by Positon", m_list.GetCount() + 1, nPosition,
                       strPaper.GetString());
        AppendLine(nPosition, strText, strPaper);
    }
    // Lines added before a read error stay in the list.
    if (reader.HasReadError())
        AfxMessageBox(reader.GetReadErrorText(), MB_ICONERROR);
}

void CReprintRecordsDlg::OnBatchByContent()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strField.IsEmpty()) {
        GotoDlgCtrl(GetDlgItem(kFieldID));
        return;
    }
    const CString strPath = AskTextFile();
    if (!strPath.IsEmpty())
        StartBatchByContent(strPath);
}

BOOL CReprintRecordsDlg::StartBatchByContent(const CString& strPath)
{
    // The flag is cleared by OnBatchEnded on the dialog's thread, so a second batch cannot start
    // until the end of the first has been handled.
    if (m_bBatchRunning)
        return FALSE;
    // A finished worker is still joinable until it is joined, and assigning a new thread to a
    // joinable std::thread terminates the program.
    WaitForBatch();
    const int nField = FindFieldIndex(m_strField);
    if (nField < 0) {
        if (CWnd* pCombo = GetDlgItem(kFieldID))
            GotoDlgCtrl(pCombo);
        return FALSE;
    }
    // The values are read here, where the data source lives; the worker gets them as a map.
    std::unordered_map<std::u16string, int> values;
    const int nRecords = m_pTemplate->GetRecordCount();
    values.reserve(static_cast<size_t>(std::max(nRecords, 0)));
    // When records share a value the last one wins: with "X" in records 0 and 4 the map holds 5
    // for "X".
    for (int r = 0; r < nRecords; ++r)
        values[m_pTemplate->GetRecordItemValue(r, nField).GetString()] = r + 1;
    // A copy of the listed positions, so the worker can skip them without reading the list box
    // from its own thread.
    std::vector<int> listed;
    for (int i = 0; i < m_list.GetCount(); ++i)
        listed.push_back(static_cast<int>(m_list.GetItemData(i)));

    VdShow(this, kBatchByContentID, FALSE);
    VdShow(this, kStopID, TRUE);
    // Cleared only after the former worker has been joined and before the new one starts;
    // otherwise an old stop would end this batch after its first line.
    m_pStop->store(0);
    m_bBatchRunning = TRUE;
    QObject* pSink = m_pSink.get();
    const CString strField = m_strField;
    const CString strPaper = GetNewPaperText();
    // Runs on the worker and only queues; OnBatchLine itself runs later on the sink's thread.
    // Field and paper text are copies taken at the start, so edits made during the batch do not
    // change its lines.
    auto post = [this, pSink, strField, strPaper](BatchHit hit) {
        QMetaObject::invokeMethod(pSink, [this, hit, strField, strPaper] { OnBatchLine(hit, strField, strPaper); },
                                  Qt::QueuedConnection);
    };
    auto ended = [this, pSink](CString strFailure) {
        QMetaObject::invokeMethod(pSink, [this, strFailure] { OnBatchEnded(strFailure); }, Qt::QueuedConnection);
    };
    // RunBatch gets all it needs by value and has no access to the dialog's members. The stop flag
    // is shared, so a store made by the dialog is seen by the worker.
    m_worker = std::thread(&CReprintRecordsDlg::RunBatch, strPath, std::move(values), std::move(listed), m_pStop,
                           m_pfnAfterBatchLine, std::move(post), std::move(ended));
    return TRUE;
}

BOOL CReprintRecordsDlg::WriteValueList(const CString& strPath, const std::vector<CString>& values, CString* pReason)
{
    // Writes one value per line as UTF-8. A failed append returns false to end the writing, and
    // pReason is handed on for the cause.
    return WriteFileReplacing(
        strPath,
        [&values](const FileAppend& append) {
            for (const CString& v : values) {
                const std::string s = v.ToUtf8() + "\r\n";
                if (!append(s.data(), s.size()))
                    return false;
            }
            return true;
        },
        pReason);
}

// The worker's body. The content match differs from OnAddByContent: a line has to equal the
// record's value, letter case included. Lines without a record go to the missing list, new
// positions to the added list and to the dialog.
void CReprintRecordsDlg::RunBatch(CString strPath, std::unordered_map<std::u16string, int> values,
                                  std::vector<int> listed, std::shared_ptr<std::atomic<int>> stop,
                                  std::function<void(int)> afterLine, std::function<void(BatchHit)> post,
                                  std::function<void(CString)> ended)
{
    CString strFailure;
    std::vector<CString> added, missing;
    CTextFileReader reader(CP_ACP);
    if (reader.Open(strPath.GetString(), CFile::modeRead | CFile::shareDenyNone)) {
        // Starts with the positions already listed and grows with each hit. If "X" stands for
        // position 5 and 5 is in the set, the insert fails and the line is skipped: it is neither
        // posted nor put in a report.
        std::unordered_set<int> positions(listed.begin(), listed.end());
        CString strLine;
        int nLine = 0;
        while (reader.ReadString(strLine)) {
            const CString strValue = RpTrimLine(strLine);
            if (!strValue.IsEmpty()) {
                const auto it = values.find(strValue.GetString());
                if (it == values.end())
                    missing.push_back(strValue);
                else if (positions.insert(it->second).second) {
                    added.push_back(strValue);
                    post({it->second, strValue});
                }
            }
            // Called for blank lines too, with the line number counted from 1.
            if (afterLine)
                afterLine(++nLine);
            // Tested after the line has been handled, so a stop takes effect between lines, and
            // the reports below are still written with what was found so far.
            if (stop->load())
                break;
        }
        // The reports hold what was read, also when reading failed mid-way.
        if (reader.HasReadError())
            strFailure = reader.GetReadErrorText();
        reader.Close();
        // The report names are added to the full file name: list.txt gives list.txt.Add.txt and
        // list.txt.Err.txt. Both are attempted even if the first fails, and the earliest failure
        // is the one kept.
        for (const auto& [strReport, list] : {std::pair{strPath + u".Add.txt", &added}, {strPath + u".Err.txt", &missing}}) {
            CString strReason;
            if (!WriteValueList(strReport, *list, &strReason) && strFailure.IsEmpty())
                strFailure = u"Cannot write \"" + strReport + u"\": " + strReason;
        }
    } else {
        strFailure = u"Cannot read \"" + strPath + u"\"";
    }
    // Has to be reached on every path, as it leads to OnBatchEnded, which clears the running flag
    // and brings the Batch button back. Calls queued to one receiver keep their order, so it
    // arrives after the last line.
    ended(strFailure);
}

void CReprintRecordsDlg::OnBatchLine(const BatchHit& hit, const CString& strField, const CString& strPaper)
{
    // Checked again because the worker knows only the positions listed at the start; a line may
    // have been added by hand while the batch was running.
    if (HasPosition(hit.nPosition))
        return;
    CString strLine;
    strLine.Format(u"%04d: I=[%05d]P=[%s]: [%s]=[%s]", m_list.GetCount() + 1, hit.nPosition, strPaper.GetString(),
                   strField.GetString(), hit.strValue.GetString());
    AppendLine(hit.nPosition, strLine, strPaper);
    // Selecting the new last line keeps the progress in view.
    m_list.SetCurSel(m_list.GetCount() - 1);
}

void CReprintRecordsDlg::OnBatchEnded(const CString& strFailure)
{
    // Flag and buttons are restored before the message box, which keeps handling events while it
    // is open.
    m_bBatchRunning = FALSE;
    m_strBatchFailure = strFailure;
    VdShow(this, kBatchByContentID, TRUE);
    VdShow(this, kStopID, FALSE);
    if (!strFailure.IsEmpty())
        AfxMessageBox(strFailure, MB_ICONERROR);
}

void CReprintRecordsDlg::WaitForBatch()
{
    if (m_worker.joinable())
        m_worker.join();
    // After the join nothing more is posted, and this call runs the queued lines and the end
    // notice now instead of at the next turn of the event loop. Without it OnOK would miss hits
    // that were found but not yet listed. It has to be called on the dialog's thread.
    QCoreApplication::sendPostedEvents(m_pSink.get());
}

void CReprintRecordsDlg::OnDelete()
{
    const int nSel = m_list.GetCurSel();
    if (nSel < 0)
        return;
    // The same index is removed from the list and from the paper texts, which keeps the two
    // aligned.
    m_list.DeleteString(static_cast<UINT>(nSel));
    if (nSel < m_arPaperTexts.GetSize())
        m_arPaperTexts.RemoveAt(nSel);
}

void CReprintRecordsDlg::OnOK()
{
    // Stop comes before the wait, which would otherwise last until the whole file has been read.
    // The list is read only after the wait, when it holds the last hits.
    RequestStop();
    WaitForBatch();
    m_arChosenRecords.RemoveAll();
    for (int i = 0; i < m_list.GetCount(); ++i)
        m_arChosenRecords.Add(static_cast<int>(m_list.GetItemData(i)) - 1);
    EndDialog(IDOK);
}

void CReprintRecordsDlg::OnCancel()
{
    RequestStop();
    // The queued calls touch the list and the buttons, so they are delivered while the window
    // still exists, before the base class ends the dialog.
    WaitForBatch();
    CCenteredDialog::OnCancel();
}
