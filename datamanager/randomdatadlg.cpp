#include "randomdatadlg.h"

#include "languagedlg.h"

#include "codepage.h"
#include "controls.h"
#include "controls/rqwfiledialog.h"
#include "nqxml.h"
#include "programfolders.h"
#include "randomsource.h"
#include "sysfile.h"
#include "winapp.h"
#include "gdiobj.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMaxChars = 36;

void RegisterRandomTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        using D = CRandomDataDlg;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Lottery Data";
        t.rect = CRect(0, 0, 360, 250);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"STATIC", 0xFFFF, u"Programe:", 0, CRect(7, 9, 50, 19), SS_LEFT},
            {u"COMBOBOX", D::IDC_RD_PROGRAM, u"", 0, CRect(52, 7, 130, 120), tab | CBS_DROPDOWNLIST},
            {u"BUTTON", D::IDC_RD_NEW, u"New", 0, CRect(52, 24, 89, 38), tab},
            {u"BUTTON", D::IDC_RD_OPTIONS, u"Options", 0, CRect(93, 24, 130, 38), tab},
            {u"STATIC", 0xFFFF, u"Pitch:", 0, CRect(7, 45, 50, 55), SS_LEFT},
            {u"COMBOBOX", D::IDC_RD_BATCH, u"", 0, CRect(52, 43, 130, 160), tab | CBS_DROPDOWNLIST},
            {u"STATIC", 0xFFFF, u"Prefix:", 0, CRect(7, 63, 50, 73), SS_LEFT},
            {u"EDIT", D::IDC_RD_PREFIX, u"", 0, CRect(52, 61, 130, 73), tab | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Subfix: ", 0, CRect(7, 81, 50, 91), SS_LEFT},
            {u"EDIT", D::IDC_RD_SUFFIX, u"", 0, CRect(52, 79, 130, 91), tab | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Progress:", 0, CRect(7, 99, 50, 109), SS_LEFT},
            {u"EDIT", D::IDC_RD_LOG, u"", 0, CRect(7, 111, 130, 200), ES_MULTILINE | ES_READONLY | WS_VSCROLL},
            {u"BUTTON", D::IDC_RD_GENERATE, u"Data", 0, CRect(7, 206, 67, 220), tab},
            {u"BUTTON", D::IDC_RD_SAVE, u"Save Data", 0, CRect(70, 206, 130, 220), tab},
            {u"STATIC", 0xFFFF, u"Preview:", 0, CRect(140, 9, 200, 19), SS_LEFT},
            {u"STATIC", D::IDC_RD_PREVIEW, u"", 0, CRect(140, 21, 353, 220), SS_LEFT},
            {u"BUTTON", D::IDC_RD_CHECK, u"Check Data", 0, CRect(7, 228, 67, 242), tab},
            {u"BUTTON", IDOK, u"Close", 0, CRect(293, 228, 353, 242), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(D::IDD, t);

        using O = CRandomOptionsDlg;
        AFX_DIALOG_TEMPLATE o;
        o.strCaption = u"Options";
        o.rect = CRect(0, 0, 273, 150);
        o.dwStyle |= DS_MODALFRAME;
        o.items = {
            {u"STATIC", 0xFFFF, u"Name:", 0, CRect(7, 9, 60, 19), SS_LEFT},
            {u"COMBOBOX", O::IDC_RO_NAME, u"", 0, CRect(62, 7, 266, 100), tab | CBS_DROPDOWN | CBS_SORT},
            {u"STATIC", 0xFFFF, u"Length:", 0, CRect(7, 27, 60, 37), SS_LEFT},
            {u"EDIT", O::IDC_RO_LENGTH, u"", 0, CRect(62, 25, 100, 37), tab | ES_NUMBER},
            {u"STATIC", 0xFFFF, u"Up to produce:", 0, CRect(106, 27, 162, 37), SS_LEFT},
            {u"EDIT", O::IDC_RO_CAPACITY, u"", 0, CRect(164, 25, 203, 37), ES_READONLY},
            {u"STATIC", 0xFFFF, u"random number", 0, CRect(205, 27, 266, 37), SS_LEFT},
            {u"STATIC", 0xFFFF, u"Characters:", 0, CRect(7, 45, 60, 55), SS_LEFT},
            {u"COMBOBOX", O::IDC_RO_CHARS, u"", 0, CRect(62, 43, 266, 120), tab | CBS_DROPDOWN},
            {u"STATIC", 0xFFFF, u"Any combination of 0-9 A-Z, etc. 36 characters", 0, CRect(62, 57, 266, 67), SS_LEFT},
            {u"STATIC", 0xFFFF, u"Total:", 0, CRect(7, 75, 60, 85), SS_LEFT},
            {u"EDIT", O::IDC_RO_TOTAL, u"", 0, CRect(62, 73, 140, 85), tab | ES_NUMBER},
            {u"STATIC", 0xFFFF, u"Maximum 100,000,000", 0, CRect(145, 75, 266, 85), SS_LEFT},
            {u"STATIC", 0xFFFF, u"Every Amount:", 0, CRect(7, 93, 60, 103), SS_LEFT},
            {u"EDIT", O::IDC_RO_PERBATCH, u"", 0, CRect(62, 91, 140, 103), tab | ES_NUMBER},
            {u"STATIC", 0xFFFF, u"The maximum a ten million", 0, CRect(145, 93, 266, 103), SS_LEFT},
            {u"BUTTON", O::IDC_RO_CHECK, u"Check", 0, CRect(7, 128, 57, 142), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(162, 128, 212, 142), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(216, 128, 266, 142), tab},
        };
        AfxRegisterDialogTemplate(O::IDD, o);
        return true;
    }();
    (void)bDone;
}

CString OptionFilePath(const CString& strName)
{
    const CString strFolder = GetRandomOptionsFolder();
    return strFolder.IsEmpty() || strName.IsEmpty() ? CString() : strFolder + strName + u".xml";
}

int ReadNumber(const CString& strText)
{
    const std::string text = strText.ToUtf8();
    char* pEnd = nullptr;
    const long n = std::strtol(text.c_str(), &pEnd, 10);
    if (text.empty() || pEnd == text.c_str() || n < INT32_MIN || n > INT32_MAX)
        return 0;
    return static_cast<int>(n);
}

// The characters as the ANSI code page holds them, at most 36.
CString AnsiChars(const CString& strChars)
{
    std::string bytes;
    CString strAnsi = strChars;
    if (WideToMultiByteString(CP_ACP, strChars, bytes))
        MultiByteToWideString(CP_ACP, bytes.data(), bytes.size(), strAnsi);
    return strAnsi.Left(kMaxChars);
}

std::uint64_t Saturated(unsigned __int128 n)
{
    return n >= CRandomCodes::kCountCap ? CRandomCodes::kCountCap : static_cast<std::uint64_t>(n);
}

void FocusItem(CWnd* pDlg, UINT nID)
{
    if (CWnd* pWnd = pDlg->GetDlgItem(nID))
        pWnd->SetFocus();
}

}  // namespace

CString GetRandomOptionsFolder()
{
    return GetDataSubFolder(u"Random");
}

BOOL LoadRandomOptions(const CString& strName, RandomOptions& set)
{
    const CString strPath = OptionFilePath(strName);
    CNQXml xml;
    if (strPath.IsEmpty() || !xml.Load(strPath))
        return FALSE;
    CNQXmlNode info = xml.SelectSingleNode(u"Random/Information");
    set.strName = info.GetNodeString(u"Title", u"");
    set.nTotal = ReadNumber(info.GetNodeString(u"Totle", u""));
    set.nPerBatch = ReadNumber(info.GetNodeString(u"Once", u""));
    set.nLength = ReadNumber(info.GetNodeString(u"Length", u""));
    set.strChars = AnsiChars(info.GetNodeString(u"Chars", u""));
    return TRUE;
}

BOOL SaveRandomOptions(const RandomOptions& set)
{
    const CString strPath = OptionFilePath(set.strName);
    CNQXml xml;
    if (strPath.IsEmpty() || !xml.CreateRoot(u"Random") || !xml.AddChildElement(u"Information"))
        return FALSE;
    const auto number = [](int n) {
        CString s;
        s.Format(u"%d", n);
        return s;
    };
    xml.AddChildTextNode(u"Title", set.strName);
    xml.AddChildTextNode(u"Totle", number(set.nTotal));
    xml.AddChildTextNode(u"Once", number(set.nPerBatch));
    xml.AddChildTextNode(u"Length", number(set.nLength));
    xml.AddChildTextNode(u"Chars", set.strChars);
    return xml.SaveXml(strPath);
}

std::vector<CString> ListRandomOptionSets()
{
    std::vector<CString> names;
    const CString strFolder = GetRandomOptionsFolder();
    if (strFolder.IsEmpty())
        return names;
    const QDir dir(QString::fromStdString(strFolder.ToUtf8()));
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Unsorted))
        names.push_back(CString::FromUtf8(info.completeBaseName().toStdString()));
    return names;
}

// ---------------------------------------------------------------------------------------
// CRandomCodes

CString CRandomCodes::CheckOptions(const RandomOptions& set)
{
    if (set.nPerBatch < 1 || set.nTotal < set.nPerBatch)
        return u"The option set cannot be used: the amount per batch must be more than 0 and at most the total.";
    if (set.strChars.GetLength() < 2)
        return u"The option set cannot be used: it needs at least two characters.";
    if (set.nLength < 1)
        return u"The option set cannot be used: the length must be more than 0.";
    return CString();
}

long long CRandomCodes::Stride(long long nTotal, long long nPerBatch)
{
    if (nPerBatch < 1)
        return 0;
    return std::max((nTotal - nPerBatch - 1) / nPerBatch, nTotal / nPerBatch);
}

CString CRandomCodes::CapacityText(int nChars, int nLength)
{
    long long b = 1;
    int k = 0;
    for (int i = 0; i < nLength; ++i) {
        b *= nChars;
        if (b > 100000) {
            ++k;
            b /= 10000;
        }
    }
    CString strText;
    strText.Format(u"%d  ", static_cast<int>(b));
    for (int i = 0; i < k; ++i)
        strText += u"万";
    return strText;
}

std::vector<CString> CRandomCodes::EnumerateSuffixes(const CString& strChars, int nS, bool bArrange, std::size_t nMax)
{
    std::vector<CString> table;
    const int nR = strChars.GetLength();
    if (nS < 1 || nS > nR || nMax == 0)
        return table;
    std::vector<bool> marks(static_cast<std::size_t>(nR), false);
    std::fill(marks.begin(), marks.begin() + nS, true);
    for (;;) {
        std::u16string selection;
        for (int i = 0; i < nR; ++i)
            if (marks[static_cast<std::size_t>(i)])
                selection += strChars[i];
        if (!bArrange) {
            table.emplace_back(selection.c_str());
            if (table.size() >= nMax)
                return table;
        } else {
            std::sort(selection.begin(), selection.end());
            do {
                table.emplace_back(selection.c_str());
                if (table.size() >= nMax)
                    return table;
            } while (std::next_permutation(selection.begin(), selection.end()));
        }
        // The first mark with a free place after it moves on; the marks before it go to the front.
        int i = 0;
        while (i + 1 < nR && !(marks[static_cast<std::size_t>(i)] && !marks[static_cast<std::size_t>(i + 1)]))
            ++i;
        if (i + 1 >= nR)
            return table;
        const int nBefore = static_cast<int>(std::count(marks.begin(), marks.begin() + i, true));
        marks[static_cast<std::size_t>(i)] = false;
        marks[static_cast<std::size_t>(i + 1)] = true;
        for (int j = 0; j < i; ++j)
            marks[static_cast<std::size_t>(j)] = j < nBefore;
    }
}

CString CRandomCodes::Generate(const RandomOptions& set, int nBatch, const Picker& pick)
{
    m_numbers.clear();
    m_suffixes.clear();
    const CString strRefusal = CheckOptions(set);
    if (!strRefusal.IsEmpty())
        return strRefusal;
    const long long nE = set.nPerBatch;
    const long long nT = set.nTotal;
    const long long nD = Stride(nT, nE);
    m_strChars = set.strChars;
    m_nBase = std::clamp(set.strChars.GetLength(), 2, kMaxChars);
    // The width is the same for every batch of the series, so that no two codes of the series
    // can meet with different widths.
    const long long nSeriesMax = nE + (nT / nE - 1) + (nE - 1) * nD;
    m_nWidth = 0;
    for (long long v = nSeriesMax; v > 0; v /= m_nBase)
        ++m_nWidth;
    m_nWidth = std::max(m_nWidth, 1);
    m_nSuffix = set.nLength - m_nWidth;
    if (m_nSuffix < 0)
        return u"The option set cannot be used: its length is too short for the numbers of its series.";
    if (m_nSuffix > m_nBase)
        return u"The option set cannot be used: its suffix is longer than its characters.";

    // Numbers of the batch, shuffled (Fisher-Yates) with an unpredictable generator.
    std::vector<long long> numbers(static_cast<std::size_t>(nE));
    for (long long i = 0; i < nE; ++i)
        numbers[static_cast<std::size_t>(i)] = nE + nBatch + i * nD;
    for (long long j = nE - 1; j > 0; --j) {
        const auto x = static_cast<long long>(pick ? pick(static_cast<std::uint64_t>(j + 1))
                                                   : SecureRandomBelow(static_cast<std::uint64_t>(j + 1)));
        std::swap(numbers[static_cast<std::size_t>(j)], numbers[static_cast<std::size_t>(std::min(x, j))]);
    }
    m_numbers.assign(numbers.rbegin(), numbers.rend());

    m_nArrangements = 0;
    m_nSelections = 0;
    m_bArrange = false;
    if (m_nSuffix == 0)
        return CString();
    unsigned __int128 nP = 1;
    unsigned __int128 nC = 1;
    for (int i = 0; i < m_nSuffix; ++i) {
        nP = std::min<unsigned __int128>(nP * static_cast<unsigned>(m_nBase - i), kCountCap);
        nC = nC * static_cast<unsigned>(m_nBase - i) / static_cast<unsigned>(i + 1);
    }
    m_nArrangements = Saturated(nP);
    m_nSelections = Saturated(nC);
    m_bArrange = m_nSelections < static_cast<std::uint64_t>(nE);
    const std::uint64_t nK = m_bArrange ? std::min<std::uint64_t>(m_nArrangements, static_cast<std::uint64_t>(nE))
                                        : static_cast<std::uint64_t>(nE);
    m_suffixes = EnumerateSuffixes(set.strChars.Left(m_nBase), m_nSuffix, m_bArrange, static_cast<std::size_t>(nK));
    return CString();
}

CString CRandomCodes::NumberPart(long long nValue) const
{
    std::u16string digits;
    if (m_nBase < 2 || m_strChars.GetLength() < m_nBase)
        return CString();
    for (long long v = nValue; v > 0; v /= m_nBase)
        digits.insert(digits.begin(), m_strChars[static_cast<int>(v % m_nBase)]);
    if (digits.empty())
        digits = m_strChars[0];
    while (static_cast<int>(digits.size()) < m_nWidth)
        digits.insert(digits.begin(), m_strChars[0]);
    return CString(digits.c_str());
}

CString CRandomCodes::CodeOf(int nRow, const CString& strPrefix, const CString& strSuffix) const
{
    if (nRow < 0 || nRow >= GetCount())
        return CString();
    CString strCode = strPrefix + NumberPart(m_numbers[static_cast<std::size_t>(nRow)]);
    if (m_nSuffix > 0 && !m_suffixes.empty())
        strCode += m_suffixes[static_cast<std::size_t>(nRow) % m_suffixes.size()];
    return strCode + strSuffix;
}

// ---------------------------------------------------------------------------------------
// CRandomDataDlg

BEGIN_MESSAGE_MAP(CRandomDataDlg, CRKNormalDialog)
    ON_BN_CLICKED(IDC_RD_GENERATE, &CRandomDataDlg::OnGenerate)
    ON_CBN_SELCHANGE(IDC_RD_PROGRAM, &CRandomDataDlg::OnProgramChanged)
    ON_BN_CLICKED(IDC_RD_OPTIONS, &CRandomDataDlg::OnShowOptions)
    ON_BN_CLICKED(IDC_RD_SAVE, &CRandomDataDlg::SaveCodes)
    ON_BN_CLICKED(IDC_RD_CHECK, &CRandomDataDlg::OnCheckData)
    ON_BN_CLICKED(IDC_RD_NEW, &CRandomDataDlg::OnNewOptions)
END_MESSAGE_MAP()

CRandomDataDlg::CRandomDataDlg(CWnd* pParent) : CRKNormalDialog(IDD, pParent)
{
    RegisterRandomTemplates();
}

BOOL CRandomDataDlg::OnInitDialog()
{
    const BOOL bResult = CRKNormalDialog::OnInitDialog();
    const UINT buttons[] = {IDC_RD_GENERATE, IDC_RD_CHECK, IDC_RD_SAVE, IDC_RD_OPTIONS, IDC_RD_NEW};
    for (int i = 0; i < 5; ++i)
        SubClassButton(buttons[i], i, 0, 24, 24);
    FillProgramList();
    CRect rc;
    if (CWnd* pFrame = GetDlgItem(IDC_RD_PREVIEW)) {
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    if (m_grid.Create(rc, this, IDC_RD_PREVIEW + 1000, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL)) {
        m_grid.SetVirtualMode(TRUE);
        m_grid.SetColumnCount(2);
        m_grid.SetColumnHeader(0, u"序号");
        m_grid.SetColumnWidth(0, 40);
        m_grid.SetColumnHeader(1, u"随机数");
        m_grid.SetColumnWidth(1, 200);
        m_grid.SetCallbackFunc([this](GV_DISPINFO& info) {
            info.strText = GetCellText(info.nRow, info.nCol);
            info.crFgClr = GetSysColor(COLOR_WINDOWTEXT);
            info.crBkClr = info.nRow % 2 == 1 ? kBandColour : GetSysColor(COLOR_WINDOW);
        });
        m_grid.SetRowCount(0);
    }
    return bResult;
}

void CRandomDataDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_RD_PREFIX, m_strPrefix);
    DDX_Text(pDX, IDC_RD_SUFFIX, m_strSuffix);
    DDX_CBIndex(pDX, IDC_RD_BATCH, m_nBatch);
}

CString CRandomDataDlg::AppendLogText(const CString& strLog, const CString& strText)
{
    CString strResult = strLog;
    if (strResult.GetLength() > 1024)
        strResult = strResult.Right(512);
    if (!strResult.IsEmpty())
        strResult += u"\r\n";
    return strResult + u" " + strText;
}

void CRandomDataDlg::AppendLog(const CString& strText)
{
    auto* pLog = dynamic_cast<CEdit*>(GetDlgItem(IDC_RD_LOG));
    if (!pLog)
        return;
    pLog->SetWindowText(AppendLogText(pLog->GetWindowText(), strText));
    const int nEnd = pLog->GetWindowText().GetLength();
    pLog->SetSel(nEnd, nEnd);
}

void CRandomDataDlg::FillProgramList(const CString& strSelect)
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RD_PROGRAM));
    if (!pCombo)
        return;
    pCombo->ResetContent();
    for (const CString& strName : ListRandomOptionSets())
        pCombo->AddString(strName);
    // No program is chosen until the user picks one (the list would show its first otherwise).
    pCombo->SetCurSel(-1);
    if (strSelect.IsEmpty())
        return;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString strName;
        pCombo->GetLBText(i, strName);
        if (strName.Find(strSelect) == 0) {
            pCombo->SetCurSel(i);
            OnProgramChanged();
            return;
        }
    }
}

void CRandomDataDlg::OnProgramChanged()
{
    auto* pProgram = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RD_PROGRAM));
    auto* pBatch = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RD_BATCH));
    if (!pProgram || !pBatch || pProgram->GetCurSel() < 0)
        return;
    CString strName;
    pProgram->GetLBText(pProgram->GetCurSel(), strName);
    LoadRandomOptions(strName, m_options);
    pBatch->ResetContent();
    m_nBatch = -1;
    // A damaged set offers no batch.
    const CString strRefusal = CRandomCodes::CheckOptions(m_options);
    if (!strRefusal.IsEmpty()) {
        AfxMessageBox(strRefusal);
        return;
    }
    const int nBatches = m_options.nTotal / m_options.nPerBatch;
    for (int i = 0; i < nBatches; ++i) {
        CString strItem;
        strItem.Format(u"第 %02d 批次", i + 1);
        pBatch->SetItemData(pBatch->AddString(strItem), static_cast<DWORD_PTR>(i));
    }
    pBatch->SetCurSel(-1);
}

void CRandomDataDlg::OnGenerate()
{
    UpdateData(TRUE);
    auto* pProgram = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RD_PROGRAM));
    // A missing choice moves the focus to it and the log says what is missing.
    if (!pProgram || pProgram->GetCurSel() < 0) {
        FocusItem(this, IDC_RD_PROGRAM);
        AppendLog(pProgram && pProgram->GetCount() > 0 ? u"Choose a program first."
                                                       : u"There is no program yet: make one with New.");
        return;
    }
    if (m_nBatch < 0) {
        FocusItem(this, IDC_RD_BATCH);
        AppendLog(u"Choose a batch first.");
        return;
    }
    AppendLog(u"获取项目配置");
    CString strName;
    pProgram->GetLBText(pProgram->GetCurSel(), strName);
    LoadRandomOptions(strName, m_options);
    AppendLog(u"生成第一批随机数...");
    const CString strRefusal = m_codes.Generate(m_options, m_nBatch, m_pick);
    if (!strRefusal.IsEmpty()) {
        m_bGenerated = false;
        m_grid.SetRowCount(0);
        AfxMessageBox(strRefusal);
        return;
    }
    m_bUnsaved = TRUE;
    m_bGenerated = true;
    AppendLog(u"第一批随机数生成完毕");
    AppendLog(u"生成第二批随机数...");
    AppendLog(u"第二批随机数生成完毕");
    m_grid.SetRowCount(m_codes.GetCount());
    m_grid.Refresh();
}

CString CRandomDataDlg::GetCellText(int nRow, int nCol) const
{
    if (!m_bGenerated || nRow < 0 || nRow >= m_codes.GetCount())
        return CString();
    if (nCol == 0) {
        CString strIndex;
        strIndex.Format(u"%d", nRow + 1);
        return strIndex;
    }
    return m_codes.CodeOf(nRow, m_strPrefix, m_strSuffix);
}

BOOL CRandomDataDlg::WriteCodes(const CString& strPath, CString* pReason) const
{
    return WriteCodes(strPath, m_codes, m_nBatch, m_strPrefix, m_strSuffix, pReason);
}

BOOL CRandomDataDlg::WriteCodes(const CString& strPath, const CRandomCodes& codes, int nBatch, const CString& strPrefix,
                                const CString& strSuffix, CString* pReason)
{
    return WriteFileReplacing(
        strPath,
        [&](const FileAppend& append) {
            CString strHead;
            strHead.Format(u"The-%02d-Batch\r\n", nBatch + 1);
            std::string bytes;
            WideToMultiByteString(CP_ACP, strHead, bytes);
            bool bOk = append(bytes.data(), bytes.size());
            for (int i = 0; bOk && i < codes.GetCount(); ++i) {
                WideToMultiByteString(CP_ACP, codes.CodeOf(i, strPrefix, strSuffix) + u"\r\n", bytes);
                bOk = append(bytes.data(), bytes.size());
            }
            return bOk;
        },
        pReason);
}

BOOL CRandomDataDlg::SaveCodes()
{
    if (!m_bUnsaved)
        return TRUE;
    UpdateData(TRUE);
    CRQWVC6FileDialog dlg(FALSE, nullptr, u"*.txt", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, u"Text Files (*.txt)|*.txt||",
                          this);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    AppendLog(u"开始数据保存...");
    const CString strPath = dlg.GetPathName();
    CString strReason;
    if (!WriteCodes(strPath, &strReason)) {
        // The codes stay unsaved.
        AppendLog(u"数据保存失败");
        AfxMessageBox(u"The data could not be saved to \"" + strPath + u"\": " + strReason + u".");
        return FALSE;
    }
    m_strSavedPath = strPath;
    AppendLog(u"数据保存完毕");
    m_bUnsaved = FALSE;
    return TRUE;
}

CString CRandomDataDlg::KeepCodesQuestion(int nLanguage)
{
    CString strText = u"提示: 你需要保持生产好的随机数吗?";
    // A user of another language reads the question in English too.
    if (nLanguage != 2052)
        strText += u"\r\nSave the random numbers generated?";
    return strText;
}

void CRandomDataDlg::OnCheckData()
{
    if (!m_strSavedPath.IsEmpty())
        EndDialog(IDYES);
}

void CRandomDataDlg::OnOK()
{
    if (m_bUnsaved && AfxMessageBox(KeepCodesQuestion(CLanguageDlg::ReadStoredLanguage()), MB_YESNO) == IDYES &&
        !SaveCodes())
        return;
    EndDialog(IDCANCEL);
}

void CRandomDataDlg::OnNewOptions()
{
    CRandomOptionsDlg dlg(CString(), this);
    if (dlg.DoModal() != IDOK)
        return;
    FillProgramList(dlg.m_options.strName);
}

void CRandomDataDlg::OnShowOptions()
{
    auto* pProgram = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RD_PROGRAM));
    if (!pProgram || pProgram->GetCurSel() < 0) {
        FocusItem(this, IDC_RD_PROGRAM);
        return;
    }
    CString strName;
    pProgram->GetLBText(pProgram->GetCurSel(), strName);
    CRandomOptionsDlg dlg(strName, this);
    dlg.DoModal();
}

// ---------------------------------------------------------------------------------------
// CRandomOptionsDlg

BEGIN_MESSAGE_MAP(CRandomOptionsDlg, CRKNormalDialog)
    ON_BN_CLICKED(IDC_RO_CHECK, &CRandomOptionsDlg::OnCheck)
    ON_EN_KILLFOCUS(IDC_RO_LENGTH, &CRandomOptionsDlg::UpdateCapacityText)
    ON_CBN_SELCHANGE(IDC_RO_NAME, &CRandomOptionsDlg::LoadNamedOptions)
END_MESSAGE_MAP()

CRandomOptionsDlg::CRandomOptionsDlg(const CString& strName, CWnd* pParent)
    : CRKNormalDialog(IDD, pParent), m_strGivenName(strName)
{
    RegisterRandomTemplates();
    m_options.strName = strName;
}

BOOL CRandomOptionsDlg::OnInitDialog()
{
    SubClassButton(IDC_RO_CHECK, 0, 0, 24, 24);
    if (!m_strGivenName.IsEmpty())
        LoadRandomOptions(m_strGivenName, m_options);
    const BOOL bResult = CRKNormalDialog::OnInitDialog();
    if (!m_strGivenName.IsEmpty()) {
        // An existing set is only shown.
        for (UINT nID : {UINT(IDC_RO_NAME), UINT(IDC_RO_LENGTH), UINT(IDC_RO_CHARS), UINT(IDC_RO_TOTAL),
                         UINT(IDC_RO_PERBATCH), UINT(IDC_RO_CAPACITY)})
            if (CWnd* pWnd = GetDlgItem(nID))
                pWnd->EnableWindow(FALSE);
        for (UINT nID : {UINT(IDOK), UINT(IDC_RO_CHECK)})
            if (CWnd* pWnd = GetDlgItem(nID))
                pWnd->ShowWindow(SW_HIDE);
    } else if (auto* pName = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RO_NAME))) {
        for (const CString& strName : ListRandomOptionSets())
            pName->AddString(strName);
        pName->SetWindowText(m_options.strName);
    }
    UpdateCapacityText();
    return bResult;
}

void CRandomOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, IDC_RO_NAME, m_options.strName);
    DDX_Text(pDX, IDC_RO_TOTAL, m_options.nTotal);
    DDX_Text(pDX, IDC_RO_PERBATCH, m_options.nPerBatch);
    DDX_Text(pDX, IDC_RO_LENGTH, m_options.nLength);
    DDV_MinMaxInt(pDX, m_options.nLength, 2, 32);
    DDX_CBString(pDX, IDC_RO_CHARS, m_options.strChars);
}

void CRandomOptionsDlg::UpdateCapacityText()
{
    // The boxes as they are now, without the range check of a full exchange.
    const CString strChars = GetDlgItemText(IDC_RO_CHARS);
    const int nLength = ReadNumber(GetDlgItemText(IDC_RO_LENGTH));
    SetDlgItemText(IDC_RO_CAPACITY, CRandomCodes::CapacityText(strChars.GetLength(), nLength));
}

void CRandomOptionsDlg::LoadNamedOptions()
{
    auto* pName = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RO_NAME));
    if (!pName || pName->GetCurSel() < 0)
        return;
    CString strName;
    pName->GetLBText(pName->GetCurSel(), strName);
    // The picked set is a starting point for a new one.
    if (LoadRandomOptions(strName, m_options))
        UpdateData(FALSE);
    UpdateCapacityText();
}

BOOL CRandomOptionsDlg::Validate(const RandomOptions& set, const std::vector<CString>& existing, UINT& nFocus,
                                 CString& strMessage)
{
    nFocus = 0;
    strMessage = CString();
    if (set.strName.IsEmpty() || std::find(existing.begin(), existing.end(), set.strName) != existing.end()) {
        nFocus = IDC_RO_NAME;
        return FALSE;
    }
    if (set.nPerBatch <= 9 || set.nPerBatch >= 10000001) {
        nFocus = IDC_RO_PERBATCH;
        return FALSE;
    }
    if (set.nLength <= 0) {
        nFocus = IDC_RO_LENGTH;
        return FALSE;
    }
    if (set.nTotal < set.nPerBatch || set.nTotal > 100000000) {
        nFocus = IDC_RO_TOTAL;
        return FALSE;
    }
    if (set.strChars.IsEmpty()) {
        nFocus = IDC_RO_CHARS;
        return FALSE;
    }
    unsigned long long nPower = 1;
    bool bEnough = false;
    for (int k = 1; k <= set.nLength && !bEnough; ++k) {
        nPower = std::min<unsigned long long>(nPower * static_cast<unsigned>(set.strChars.GetLength()), 1ull << 40);
        bEnough = nPower >= static_cast<unsigned long long>(set.nTotal);
    }
    if (!bEnough) {
        strMessage = kTooFewText;
        return FALSE;
    }
    if (set.nTotal % set.nPerBatch != 0) {
        strMessage = kNotMultipleText;
        nFocus = IDC_RO_TOTAL;
        return FALSE;
    }
    return TRUE;
}

BOOL CRandomOptionsDlg::CheckAll()
{
    if (!UpdateData(TRUE))
        return FALSE;
    UINT nFocus = 0;
    CString strMessage;
    if (Validate(m_options, ListRandomOptionSets(), nFocus, strMessage))
        return TRUE;
    if (!strMessage.IsEmpty())
        AfxMessageBox(strMessage);
    if (nFocus)
        FocusItem(this, nFocus);
    return FALSE;
}

void CRandomOptionsDlg::OnCheck()
{
    UpdateCapacityText();
    CheckAll();
}

void CRandomOptionsDlg::OnOK()
{
    if (!CheckAll())
        return;
    m_options.strChars = AnsiChars(m_options.strChars);
    if (!SaveRandomOptions(m_options)) {
        AfxMessageBox(u"The option set could not be written.");
        return;
    }
    EndDialog(IDOK);
}
