/*
 * Cuts a text file into records and either shows a sample or writes them to numbered files.
 * CheckInput reads the controls and fixes the output path; Test Split then cuts the first lines on
 * the UI thread, while Start Split copies the settings into a job that RunSplit works through on a
 * worker thread. Both use CutLine and FormatRecord, so the sample has the format of the real
 * output. The worker posts its progress and its end to the dialog, and learns of a stop from an
 * atomic flag. Because it uses the dialog object, closing and destruction wait for it.
 */
#include "splittextdlg.h"

#include "codepage.h"
#include "controls.h"
#include "dmpost.h"
#include "controls/rqwfiledialog.h"
#include "datetime.h"
#include "manager/templatetext.h"
#include "programfolders.h"
#include "public/vdpwriter.h"
#include "shellopen.h"
#include "text/textfilereader.h"
#include "texthelpers.h"
#include "winapp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QMetaObject>
#include <QTime>

namespace {

// The template is built on the first call; the static flag keeps later dialogs from registering it
// again.
void RegisterSplitTextTemplate()
{
    static const bool bDone = [] {
        using D = CSplitTextDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Split Text";
        t.rect = CRect(0, 0, 340, 250);
        t.dwStyle |= DS_MODALFRAME;
        // Start and Stop share one rectangle and ShowSplitButtons shows one of them at a time, so
        // they have to be moved together.
        t.items = {
            {u"STATIC", 0xFFFF, u"Source:", 0, CRect(7, 9, 50, 19), SS_LEFT},
            {u"EDIT", D::IDC_SPLIT_SOURCE, u"", 0, CRect(52, 7, 270, 19), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::IDC_SPLIT_BROWSE, u"Browse...", 0, CRect(274, 6, 333, 20), tab},
            {u"STATIC", 0xFFFF, u"Page Code:", 0, CRect(7, 27, 50, 37), SS_LEFT},
            {u"COMBOBOX", D::IDC_SPLIT_SRC_CODEPAGE, u"", 0, CRect(52, 25, 190, 140), tab | CBS_DROPDOWNLIST},
            {u"STATIC", 0xFFFF, u"Delimiter:", 0, CRect(7, 45, 50, 55), SS_LEFT},
            {u"COMBOBOX", D::IDC_SPLIT_DELIMITER, u"", 0, CRect(52, 43, 130, 120), tab | CBS_DROPDOWN},
            {u"STATIC", 0xFFFF, u"Length:", 0, CRect(140, 45, 172, 55), SS_LEFT},
            {u"EDIT", D::IDC_SPLIT_LENGTH, u"", 0, CRect(174, 43, 210, 55), tab | ES_NUMBER},
            {u"STATIC", 0xFFFF, u"Format:", 0, CRect(7, 63, 50, 73), SS_LEFT},
            {u"COMBOBOX", D::IDC_SPLIT_FORMAT, u"", 0, CRect(52, 61, 333, 160), tab | CBS_DROPDOWN | CBS_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Page Code:", 0, CRect(7, 81, 50, 91), SS_LEFT},
            {u"COMBOBOX", D::IDC_SPLIT_OUT_CODEPAGE, u"", 0, CRect(52, 79, 190, 190), tab | CBS_DROPDOWNLIST},
            {u"EDIT", D::IDC_SPLIT_RESULT, u"", 0, CRect(7, 97, 333, 190),
             tab | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL},
            {u"msctls_progress32", D::IDC_SPLIT_PROGRESS, u"", 0, CRect(7, 196, 333, 208), 0},
            {u"BUTTON", D::IDC_SPLIT_TEST, u"Test Split", 0, CRect(7, 228, 67, 242), tab},
            {u"BUTTON", D::IDC_SPLIT_START, u"Start Split", 0, CRect(71, 228, 131, 242), tab},
            {u"BUTTON", D::IDC_SPLIT_STOP, u"Stop Split", 0, CRect(71, 228, 131, 242), tab},
            {u"BUTTON", D::IDC_SPLIT_VIEW, u"Result View", 0, CRect(135, 228, 195, 242), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(273, 228, 333, 242), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(D::IDD, t);
        // The delimiter tokens come with the template.
        return true;
    }();
    (void)bDone;
}

// Five sample formats that differ only in the organisation.
constexpr const char16_t* kSampleOrganisations[] = {u"Corvane Bank", u"Corvane Insurance", u"Corvane Post",
                                                    u"Corvane Telecom", u"Corvane Lottery"};

// The quotes are part of the record. FormatRecord first fills [1] to [4], then the Encode call
// turns the four joined fields into Base64.
CString SampleFormat(const CString& strOrganisation)
{
    CString s;
    s.Format(u"\"[1]\";\"[2]\";\"[3]\";\"Encode([1][2][3][4])\";NULL;NULL;NULL;NULL;NULL;\"%s\";NULL",
             strOrganisation.GetString());
    return s;
}

// The position of the n-th occurrence of the delimiter, or -1.
int NthDelimiter(const CString& strText, const CString& strDelimiter, int n)
{
    // For "a,b,c" and n = 2 the first search finds 1 and the next, starting at 2, finds 3. With n
    // below 1 the loop does not run and the answer is -1, so CutLine passes at least 1.
    int nPos = -1;
    int nFrom = 0;
    for (int i = 0; i < n; ++i) {
        nPos = strText.Find(strDelimiter, nFrom);
        if (nPos < 0)
            return -1;
        // The search goes on behind the whole delimiter, so matches do not overlap: "a---b" holds
        // "--" once.
        nFrom = nPos + strDelimiter.GetLength();
    }
    return nPos;
}

// Replaces the first call of the function with fn(its first argument).
CString ReplaceFirstCall(const CString& strText, const CString& strFunction, CString (*fn)(const CString&))
{
    CString strCall;
    CStringArray args;
    // When no call with an argument can be extracted the text comes back unchanged, so formats
    // without calls pass straight through.
    if (!ExtractFunctionCall(strText, strFunction, strCall, args) || args.GetSize() < 1)
        return strText;
    CString strResult(strText);
    const int nAt = strResult.Find(strCall);
    if (nAt >= 0)
        strResult = strResult.Left(nAt) + fn(args.GetAt(0)) + strResult.Mid(nAt + strCall.GetLength());
    return strResult;
}

// Trailing CR, then LF, then CR removed.
CString WithoutLineEnd(CString strLine)
{
    // Each step takes off one character at most. "x\r\n" fails the first test, then loses LF and
    // CR; "x\n\r" loses CR and LF. Further line ends stay in the text.
    for (const char16_t ch : {u'\r', u'\n', u'\r'})
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == ch)
            strLine = strLine.Left(strLine.GetLength() - 1);
    return strLine;
}

// Without a combo box or a selection the answer is 0, the same value that the list gives to
// CP_ACP.
UINT SelectedCodePage(CWnd* pDlg, UINT nID)
{
    auto* pCombo = dynamic_cast<CComboBox*>(pDlg->GetDlgItem(nID));
    const int nSel = pCombo ? pCombo->GetCurSel() : -1;
    return nSel < 0 ? 0 : static_cast<UINT>(pCombo->GetItemData(nSel));
}

// Returns the row of the first item holding the code page; with no match it returns -1 and leaves
// the selection alone.
int SelectCodePage(CWnd* pDlg, UINT nID, UINT nCodePage)
{
    auto* pCombo = dynamic_cast<CComboBox*>(pDlg->GetDlgItem(nID));
    for (int i = 0; pCombo && i < pCombo->GetCount(); ++i)
        if (pCombo->GetItemData(i) == nCodePage) {
            pCombo->SetCurSel(i);
            return i;
        }
    return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSplitTextDlg, CRKNormalDialog)
    ON_BN_CLICKED(IDC_SPLIT_BROWSE, &CSplitTextDlg::OnBrowse)
    ON_CBN_SELCHANGE(IDC_SPLIT_SRC_CODEPAGE, &CSplitTextDlg::OnSourceCodePage)
    ON_EN_KILLFOCUS(IDC_SPLIT_LENGTH, &CSplitTextDlg::BuildFormat)
    ON_BN_CLICKED(IDC_SPLIT_TEST, &CSplitTextDlg::OnTestSplit)
    ON_BN_CLICKED(IDC_SPLIT_START, &CSplitTextDlg::OnStartSplit)
    ON_BN_CLICKED(IDC_SPLIT_STOP, &CSplitTextDlg::OnStopSplit)
    ON_BN_CLICKED(IDC_SPLIT_VIEW, &CSplitTextDlg::OnResultView)
END_MESSAGE_MAP()

CSplitTextDlg::CSplitTextDlg(CWnd* pParent) : CRKNormalDialog(IDD, pParent)
{
    RegisterSplitTextTemplate();
}

// Destroying a std::thread that is still joinable ends the program, and the worker reads m_bStop,
// so it has to be joined before the members go.
CSplitTextDlg::~CSplitTextDlg()
{
    StopAndWait();
}

// A token matches only as a whole, so "{TAB}{TAB}" is used as typed. An empty token stays empty,
// which makes CutLine cut by length.
CString CSplitTextDlg::DelimiterOf(const CString& strToken)
{
    if (strToken == u"{TAB}")
        return u"\t";
    if (strToken == u"{SEMICOLON}")
        return u";";
    if (strToken == u"{COMMA}")
        return u",";
    if (strToken == u"{SPACE}")
        return u" ";
    return strToken;
}

// "ab" becomes "YWI=". The padding keeps the length a multiple of four, which DecodeBase64 insists
// on.
CString CSplitTextDlg::EncodeBase64(const CString& strText)
{
    const std::string bytes = strText.ToUtf8();
    const QByteArray encoded = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    return CString::FromUtf8(encoded.toStdString());
}

CString CSplitTextDlg::DecodeBase64(const CString& strText)
{
    // "YWI=" goes on and decodes to "ab"; "YWI" has three characters and gives an empty string,
    // though it lacks only the padding.
    if (strText.IsEmpty() || strText.GetLength() % 4 != 0)
        return CString();
    std::string bytes;
    WideToMultiByteString(CP_ACP, strText, bytes);
    // Without the abort option Qt skips characters outside the Base64 alphabet and would return
    // bytes for text that is not Base64.
    const auto result = QByteArray::fromBase64Encoding(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return CString();
    return CString::FromUtf8(result.decoded.toStdString());
}

CString CSplitTextDlg::FormatRecord(const CString& strPiece, const CString& strDelimiter, int nLength,
                                    const CString& strFormat)
{
    CString strRecord(strFormat);
    CStringArray fields;
    // A format without "[" has nothing to fill, so the piece is not split at all.
    const int nFields = strRecord.Find(u'[') < 0 ? 0 : SplitString(strPiece, fields, strDelimiter);
    // The smaller of the two counts is the limit. With nLength 4 and a last piece "a,b", [1] and
    // [2] are filled while [3] and [4] stay in the record as text.
    for (int i = 1; i <= std::min(nLength, nFields); ++i) {
        const std::string holder = "[" + std::to_string(i) + "]";
        strRecord.Replace(CString::FromUtf8(holder), fields.GetAt(i - 1));
    }
    // The calls come after the fields, so that Encode gets the values and not the holders. Decode
    // runs second, on the text that Encode left.
    strRecord = ReplaceFirstCall(strRecord, u"Encode", &CSplitTextDlg::EncodeBase64);
    strRecord = ReplaceFirstCall(strRecord, u"Decode", &CSplitTextDlg::DecodeBase64);
    return strRecord;
}

// Pieces are appended and the vector is not cleared, so OnTestSplit can collect several lines
// while RunSplit clears it for each line. With "," and nLength 2, "a,b,c,d,e" gives "a,b", "c,d"
// and "e", each put through the format.
void CSplitTextDlg::CutLine(const CString& strLine, const CString& strDelimiter, int nLength, const CString& strFormat,
                            BOOL bKeepEmpty, std::vector<CString>& pieces)
{
    CString strText = WithoutLineEnd(strLine);
    if (strDelimiter.IsEmpty()) {
        // Fixed length: pieces are not formatted.
        const int n = std::max(nLength, 1);
        // "abcdefg" cut by 3 gives "abc", "def" and "g": the last piece may be shorter, and an
        // empty line gives none.
        for (int nAt = 0; nAt < strText.GetLength(); nAt += n)
            pieces.push_back(strText.Mid(nAt, n));
        return;
    }
    strText.Replace(u"\r", strDelimiter);
    strText.Replace(u"\n", strDelimiter);
    strText.Replace(strDelimiter + strDelimiter, strDelimiter);
    // Each round removes a delimiter or all that is left, so the loop ends. The delimiter behind a
    // piece is dropped with it: "a,b," with nLength 2 gives the one piece "a,b".
    while (!strText.IsEmpty()) {
        const int nAt = NthDelimiter(strText, strDelimiter, std::max(nLength, 1));
        CString strPiece;
        if (nAt < 0) {
            strPiece = strText;
            strText = CString();
        } else {
            strPiece = strText.Left(nAt);
            strText = strText.Mid(nAt + strDelimiter.GetLength());
        }
        // An empty piece arises when nLength is 1 and the remaining text starts with the
        // delimiter.
        if (strPiece.IsEmpty() && !bKeepEmpty)
            continue;
        pieces.push_back(FormatRecord(strPiece, strDelimiter, nLength, strFormat));
    }
}

CString CSplitTextDlg::OutputBasePath(const CString& strSource, const COleDateTime& when)
{
    const QLocale locale = QLocale::system();
    const QDate date(when.GetYear(), when.GetMonth(), when.GetDay());
    const QTime time(when.GetHour(), when.GetMinute(), when.GetSecond());
    CString strTime = CString::FromUtf8(locale.toString(time, QLocale::LongFormat).left(5).toStdString());
    // Colons become dashes before MakeSafeFileName sees the text, so "14:30" reads "14-30". Only
    // the stamp goes through that function, because the source path has to keep its separators.
    strTime.Replace(u":", u"-");
    // The regional forms may hold characters that a file name cannot.
    const CString strStamp = MakeSafeFileName(
        u"-S-T-" + CString::FromUtf8(locale.toString(date, QLocale::ShortFormat).toStdString()) + u"-" + strTime);
    const CString strName = GetFileNameFromPath(strSource);
    // The dot is looked for in the file name alone, so one in a folder name does not count. For
    // "/a.b/list.txt" nCut is 13 - (8 - 4) = 9, and the stamp goes in after "/a.b/list". Without a
    // dot it goes at the end.
    const int nDot = strName.ReverseFind(u'.');
    const int nCut = strSource.GetLength() - (nDot < 0 ? 0 : strName.GetLength() - nDot);
    return strSource.Left(nCut) + strStamp + strSource.Mid(nCut);
}

// Two digits are the minimum width, not a limit: for "list.txt" index 0 gives "list_00.txt" and
// index 100 gives "list_100.txt".
CString CSplitTextDlg::OutputFilePath(const CString& strBase, int nIndex)
{
    CString strSuffix;
    strSuffix.Format(u"_%02d", nIndex);
    const CString strName = GetFileNameFromPath(strBase);
    const int nDot = strName.ReverseFind(u'.');
    const int nCut = strBase.GetLength() - (nDot < 0 ? 0 : strName.GetLength() - nDot);
    return strBase.Left(nCut) + strSuffix + strBase.Mid(nCut);
}

// Works from the job and the flag alone and knows nothing of the dialog. A stop is not a failure:
// the records cut so far stay in the files and their count is returned.
long long CSplitTextDlg::RunSplit(const SplitJob& job, const std::atomic<bool>& bStop,
                                  const std::function<void(long long)>& progress)
{
    CTextFileReader source(static_cast<int>(job.nSourceCodePage));
    // The source is opened first, so that one that cannot be read leaves no empty output file
    // behind.
    if (!source.Open(job.strSource, CFile::modeRead | CFile::shareDenyNone))
        return -1;
    CTextFileReader output(static_cast<int>(job.nOutputCodePage));
    if (!output.Open(OutputFilePath(job.strOutputBase, 0), CFile::modeCreate | CFile::modeWrite))
        return -1;
    long long nCount = 0;
    long long nInFile = 0;
    bool bFailed = false;
    // Records are converted and written in blocks.
    CString strBlock;
    // Once bFailed is set nothing more is written; the block is emptied in either case.
    const auto flush = [&] {
        bFailed = bFailed || (!strBlock.IsEmpty() && !output.WriteString(strBlock));
        strBlock = CString();
        return !bFailed;
    };
    // Closing writes what the file still buffers: a full disk can fail it.
    const auto close = [&] {
        try {
            output.Close();
        } catch (const CFileException&) {
            bFailed = true;
        }
        return !bFailed;
    };
    std::vector<CString> pieces;
    CString strLine;
    // The flag is looked at between lines, so a line already read is cut and stored in full. The
    // test of bFailed ends this loop after a break out of the inner one.
    while (!bFailed && !bStop && source.ReadString(strLine)) {
        pieces.clear();
        CutLine(strLine, job.strDelimiter, job.nLength, job.strFormat, FALSE, pieces);
        for (const CString& strPiece : pieces) {
            // Fixed-length pieces are not spread over files; they all go to file 0.
            if (!job.strDelimiter.IsEmpty() && nInFile == kRecordsPerFile) {
                // The next file, opened only when a record is there for it.
                if (!flush() || !close())
                    break;
                // By now the old file has received its last block and is closed. The new number
                // follows from the records already stored: 250000 / 250000 gives 1, and 500000
                // gives 2.
                if (!output.Open(OutputFilePath(job.strOutputBase, static_cast<int>(nCount / kRecordsPerFile)),
                                 CFile::modeCreate | CFile::modeWrite)) {
                    bFailed = true;
                    break;
                }
                nInFile = 0;
            }
            strBlock += strPiece;
            strBlock += u"\r\n";
            // The block goes out once it reaches 32768 characters; a smaller remainder waits for
            // the next change of file or the end of the run.
            if (strBlock.GetLength() >= 32768 && !flush())
                break;
            ++nCount;
            ++nInFile;
            if (nCount % 100 == 0 && progress)
                progress(nCount);
        }
    }
    // A source that fails mid-way leaves the output short of records.
    bFailed = bFailed || source.HasReadError();
    // The last partial block has to be written before the file is closed. Both steps can still set
    // bFailed, so the result is formed after them.
    flush();
    close();
    source.Close();
    return bFailed ? -1 : nCount;
}

BOOL CSplitTextDlg::OnInitDialog()
{
    const BOOL bResult = CRKNormalDialog::OnInitDialog();
    const UINT buttons[] = {IDC_SPLIT_BROWSE, IDC_SPLIT_TEST, IDC_SPLIT_START, IDC_SPLIT_STOP, IDC_SPLIT_VIEW};
    // The position in the array is handed on with each button, so its order matters.
    for (int i = 0; i < 5; ++i)
        SubClassButton(buttons[i], i, 0, 24, 24);
    // This call also shows Result View, which is why the button is hidden again right after it:
    // there is no result yet.
    ShowSplitButtons(FALSE);
    if (CWnd* pView = GetDlgItem(IDC_SPLIT_VIEW))
        pView->ShowWindow(SW_HIDE);
    m_wndProgress.SubclassDlgItem(IDC_SPLIT_PROGRESS, this);
    m_wndProgress.SetRange(0, 100);
    m_wndProgress.SetPos(0);
    m_wndProgress.SetBarText(kBrowseNote);
    if (auto* pDelimiter = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SPLIT_DELIMITER))) {
        for (LPCTSTR pszToken : {u"{TAB}", u"{SEMICOLON}", u"{COMMA}", u"{SPACE}"})
            pDelimiter->AddString(pszToken);
        pDelimiter->SetWindowText(m_strDelimiter);
    }
    if (auto* pFormat = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SPLIT_FORMAT))) {
        for (LPCTSTR pszOrganisation : kSampleOrganisations)
            pFormat->AddString(SampleFormat(pszOrganisation));
        pFormat->SetWindowText(m_strFormat);
    }
    // The lists have to be filled before a code page can be selected in them. DoDataExchange does
    // not cover these two boxes, so they are set here by hand.
    FillCodePages();
    SelectCodePage(this, IDC_SPLIT_SRC_CODEPAGE, m_nSourceCodePage);
    SelectCodePage(this, IDC_SPLIT_OUT_CODEPAGE, m_nOutputCodePage);
    DragAcceptFiles(TRUE);
    return bResult;
}

// Both boxes get the same items, which lets OnSourceCodePage find the source's choice in the
// output list.
void CSplitTextDlg::FillCodePages()
{
    std::vector<std::pair<CString, UINT>> items;
    static const std::pair<LPCTSTR, UINT> kFixed[] = {
        {u"CP_ACP", 0}, {u"CP_OEMCP", 1}, {u"CP_MACCP", 2}, {u"CP_THREAD_ACP", 3}};
    for (const auto& [pszName, nCodePage] : kFixed) {
        CString strText;
        strText.Format(u"(%s)", pszName);
        items.emplace_back(strText, nCodePage);
    }
    for (const CodePageEntry& entry : EnumInstalledCodePages()) {
        // The name from its first blank on, without the number.
        CString strText = entry.strText;
        // For "932 Name" the blank is at 3, and the text from there on is trimmed to "Name". An
        // entry without a blank is listed with an empty text but keeps its code page.
        const int nBlank = strText.Find(u' ');
        strText = nBlank < 0 ? CString() : strText.Mid(nBlank);
        strText.TrimLeft();
        items.emplace_back(strText, entry.nCodePage);
    }
    for (UINT nID : {UINT(IDC_SPLIT_SRC_CODEPAGE), UINT(IDC_SPLIT_OUT_CODEPAGE)}) {
        auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(nID));
        if (!pCombo)
            continue;
        pCombo->ResetContent();
        // AddString returns the row where the item landed, so the code page is tied to the right
        // text even if the box sorts its items.
        for (const auto& [strText, nCodePage] : items)
            pCombo->SetItemData(pCombo->AddString(strText), nCodePage);
    }
}

void CSplitTextDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SPLIT_SOURCE, m_strSource);
    DDX_CBString(pDX, IDC_SPLIT_DELIMITER, m_strDelimiter);
    DDX_Text(pDX, IDC_SPLIT_LENGTH, m_nLength);
    DDX_CBString(pDX, IDC_SPLIT_FORMAT, m_strFormat);
}

// Stop takes the place of Start and Result View while a split runs. Callers that have no result to
// show must hide Result View afterwards.
void CSplitTextDlg::ShowSplitButtons(BOOL bSplitting)
{
    if (CWnd* pStart = GetDlgItem(IDC_SPLIT_START))
        pStart->ShowWindow(bSplitting ? SW_HIDE : SW_SHOW);
    if (CWnd* pStop = GetDlgItem(IDC_SPLIT_STOP))
        pStop->ShowWindow(bSplitting ? SW_SHOW : SW_HIDE);
    if (CWnd* pView = GetDlgItem(IDC_SPLIT_VIEW))
        pView->ShowWindow(bSplitting ? SW_HIDE : SW_SHOW);
}

// UpdateData(FALSE) rewrites all exchanged controls from the members, so text the user has typed
// must be read first, as OnBrowse does. Result View is hidden because nothing has been split from
// this file yet.
void CSplitTextDlg::TakeSourceFile(const CString& strPath)
{
    m_strSource = strPath;
    m_wndProgress.SetBarText(kStartNote);
    ShowSplitButtons(FALSE);
    if (CWnd* pView = GetDlgItem(IDC_SPLIT_VIEW))
        pView->ShowWindow(SW_HIDE);
    UpdateData(FALSE);
    FillPreview();
}

void CSplitTextDlg::OnBrowse()
{
    UpdateData(TRUE);
    CRQWVC6FileDialog dlg(TRUE, u"txt", u"*.txt", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, u"Text Files (*.txt)|*.txt||",
                          this);
    if (dlg.DoModal() != IDOK)
        return;
    TakeSourceFile(dlg.GetPathName());
}

void CSplitTextDlg::OnDropFiles(HDROP hDropInfo)
{
    // Only the first dropped file is taken, and its path is read before DragFinish releases the
    // handle.
    const CString strPath = AfxDragQueryFile(hDropInfo, 0);
    DragFinish(hDropInfo);
    if (!strPath.IsEmpty()) {
        // Reads the other fields first, since the UpdateData(FALSE) below would otherwise put
        // their old values back.
        UpdateData(TRUE);
        m_strSource = strPath;
        UpdateData(FALSE);
        FillPreview();
    }
}

// The lines are decoded with the chosen source code page, so a wrong choice can be seen here
// before splitting. Without a source the box keeps its text.
void CSplitTextDlg::FillPreview()
{
    if (m_strSource.IsEmpty())
        return;
    CStringArray lines;
    CLNLinesData::GetText2Array(m_nSourceCodePage, m_strSource, lines, kPreviewLines);
    CString strText;
    for (int i = 0; i < lines.GetSize(); ++i)
        strText += lines.GetAt(i) + u"\r\n";
    SetDlgItemText(IDC_SPLIT_RESULT, strText);
}

// The output code page follows the source. A different one has to be picked afterwards, and
// CheckInput reads it when a test or split starts.
void CSplitTextDlg::OnSourceCodePage()
{
    m_nSourceCodePage = SelectedCodePage(this, IDC_SPLIT_SRC_CODEPAGE);
    if (SelectCodePage(this, IDC_SPLIT_OUT_CODEPAGE, m_nSourceCodePage) >= 0)
        m_nOutputCodePage = m_nSourceCodePage;
    FillPreview();
}

// Runs when the length box loses the focus and replaces the format text, including one typed by
// hand. If the delimiter or a positive length is missing, the format stays and the focus moves to
// that box.
void CSplitTextDlg::BuildFormat()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strDelimiter.IsEmpty()) {
        if (CWnd* pWnd = GetDlgItem(IDC_SPLIT_DELIMITER))
            pWnd->SetFocus();
        return;
    }
    if (m_nLength <= 0) {
        if (CWnd* pWnd = GetDlgItem(IDC_SPLIT_LENGTH))
            pWnd->SetFocus();
        return;
    }
    CString strFormat;
    // A length of 3 gives "[1];[2];[3]"; the semicolons do not depend on the chosen delimiter.
    for (int i = 1; i <= m_nLength; ++i) {
        CString strHolder;
        strHolder.Format(i == 1 ? u"[%d]" : u";[%d]", i);
        strFormat += strHolder;
    }
    m_strFormat = strFormat;
    UpdateData(FALSE);
}

// Has to succeed before a test or a split, because it brings the members up to date and sets the
// output path. The path carries the current time, so a later start usually gets new file names.
BOOL CSplitTextDlg::CheckInput()
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_strSource.IsEmpty()) {
        AfxMessageBox(u"The source text path name can not be empty!");
        return FALSE;
    }
    if (m_nLength < 1 && m_strDelimiter.IsEmpty()) {
        AfxMessageBox(u"The length sequence and the delimiter can not be both empty!");
        return FALSE;
    }
    m_nOutputCodePage = SelectedCodePage(this, IDC_SPLIT_OUT_CODEPAGE);
    m_strOutputBase = OutputBasePath(m_strSource, COleDateTime::GetCurrentTime());
    return TRUE;
}

// Refused while a split runs. It writes no file and, unlike the real split, keeps empty pieces so
// that they show up in the box.
void CSplitTextDlg::OnTestSplit()
{
    if (m_bSplitting || !CheckInput())
        return;
    CTextFileReader source(static_cast<int>(m_nSourceCodePage));
    if (!source.Open(m_strSource, CFile::modeRead | CFile::shareDenyNone))
        return;
    const CString strDelimiter = DelimiterOf(m_strDelimiter);
    std::vector<CString> pieces;
    CString strLine;
    // The line count is tested before reading, so no line beyond kTestLines is fetched.
    for (int i = 0; i < kTestLines && source.ReadString(strLine); ++i)
        CutLine(strLine, strDelimiter, m_nLength, m_strFormat, TRUE, pieces);
    CString strText;
    for (const CString& strPiece : pieces)
        strText += strPiece + u"\r\n";
    SetDlgItemText(IDC_SPLIT_RESULT, strText);
}

void CSplitTextDlg::OnStartSplit()
{
    if (m_bSplitting || !CheckInput())
        return;
    // A finished thread stays joinable until it is joined, and assigning a new thread over a
    // joinable one ends the program.
    if (m_thread.joinable())
        m_thread.join();
    ShowSplitButtons(TRUE);
    // The flag may still be set from an earlier stop; it has to be cleared before the thread
    // starts, or the split would end at once.
    m_bStop = false;
    m_bSplitting = true;
    SplitJob job;
    job.strSource = m_strSource;
    job.strOutputBase = m_strOutputBase;
    job.strDelimiter = DelimiterOf(m_strDelimiter);
    job.nLength = m_nLength;
    job.strFormat = m_strFormat;
    job.nSourceCodePage = m_nSourceCodePage;
    job.nOutputCodePage = m_nOutputCodePage;
    // The job is captured by value, so later changes to the controls and members do not reach the
    // running split.
    m_thread = std::thread([this, job] {
        const long long nDone = RunSplit(job, m_bStop, [this](long long nCount) {
            // The total is not known, so the bar goes round: 12300 records give 123 % 100 = 23,
            // and it starts again after every 10000.
            const int nPos = static_cast<int>((nCount / 100) % 100);
            PostToDialog([nPos](CSplitTextDlg& dlg) { dlg.m_wndProgress.SetPos(nPos); });
        });
        PostToDialog([bFailed = nDone < 0](CSplitTextDlg& dlg) { dlg.EndSplit(bFailed); });
        m_bSplitting = false;
    });
}

// Posted by the worker and run on the UI thread. A stopped split arrives here as a success,
// because its count is not negative.
void CSplitTextDlg::EndSplit(bool bFailed)
{
    ShowSplitButtons(FALSE);
    m_wndProgress.SetPos(100);
    m_wndProgress.SetBarText(bFailed ? kFailedNote : kViewNote);
}

// Opens the folder of the path set by the last successful CheckInput; before the first one the
// path is empty and nothing happens.
void CSplitTextDlg::OnResultView()
{
    const CString strFolder = GetFolderFromPath(m_strOutputBase);
    if (!strFolder.IsEmpty())
        ShellOpen(strFolder);
}

// Blocks the caller until the worker has finished its current line and closed its files. A second
// call finds nothing to join, so the destructor can repeat it after OnOK or OnCancel.
void CSplitTextDlg::StopAndWait()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CSplitTextDlg::OnOK()
{
    // The wait comes before the base class closes the dialog, while the object the worker uses
    // still exists.
    StopAndWait();
    CRKNormalDialog::OnOK();
}

void CSplitTextDlg::OnCancel()
{
    StopAndWait();
    CRKNormalDialog::OnCancel();
}

void CSplitTextDlg::PostToDialog(std::function<void(CSplitTextDlg&)> fn)
{
    PostToWindow<CSplitTextDlg>(GetSafeHwnd(), std::move(fn));
}
