// Message text files: each message step's text template filled for every record and written
// in the step's code page with CR LF; "View.txt" lists the files written.
#include "pxtabpageview.h"

#include "codepage.h"
#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "shellopen.h"
#include "sysfile.h"

#include <QFile>
#include <QString>

#include <string>

namespace {

// Most a text template may hold.
constexpr qint64 kPxTextMaxBytes = 64LL << 20;

// Makes a folder ready for a file name to be added: "out" becomes "out/", while "out/" and "out\"
// come back unchanged. An empty folder stays empty, because adding a slash would turn a relative
// name into one under the root.
CString PxTextFolder(const CString& strFolder)
{
    if (strFolder.IsEmpty() || strFolder.Right(1) == u"/" || strFolder.Right(1) == u"\\")
        return strFolder;
    return strFolder + u"/";
}

CString PxTextFromUtf16(const QByteArray& bytes, qsizetype nFrom, bool bBigEndian)
{
    // Each pair of bytes makes one UTF-16 unit: 41 00 gives 0x0041 in little-endian order, and 00
    // 41 gives the same in big-endian. An odd last byte is dropped. The caller skips the byte
    // order mark by passing 2 as nFrom.
    std::u16string s;
    s.reserve(static_cast<std::size_t>((bytes.size() - nFrom) / 2));
    for (qsizetype i = nFrom; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        s.push_back(static_cast<char16_t>(bBigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return CString(s.c_str(), static_cast<int>(s.size()));
}

// The lines of a text file, as ReadTextFileLines reads them; FALSE with the reason.
BOOL PxReadTextLines(int nCodePage, const CString& strPath, CStringArray& lines, CString& strReason)
{
    lines.RemoveAll();
    QFile file(QString::fromStdString(strPath.ToUtf8()));
    if (!file.open(QIODevice::ReadOnly)) {
        strReason = CString::FromUtf8(file.errorString().toStdString());
        return FALSE;
    }
    // The size is tested before readAll, so an oversized file is never loaded. A file of exactly
    // 64 MB still passes.
    if (file.size() > kPxTextMaxBytes) {
        strReason = u"it is larger than 64 MB";
        return FALSE;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading breaks off, so only the error state tells
    // a short read from a complete one.
    if (file.error() != QFileDevice::NoError) {
        strReason = CString::FromUtf8(file.errorString().toStdString());
        return FALSE;
    }
    CString strText;
    // Answers 0 past the end, so files of fewer than three bytes can be tested for a mark without
    // reading outside the array.
    const auto at = [&bytes](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    // A byte order mark decides the encoding whatever nCodePage says; the code page counts only
    // for a file without one.
    if (at(0) == 0xFF && at(1) == 0xFE)
        strText = PxTextFromUtf16(bytes, 2, false);
    else if (at(0) == 0xFE && at(1) == 0xFF)
        strText = PxTextFromUtf16(bytes, 2, true);
    else if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        strText = CString::FromUtf8(std::string(bytes.constData() + 3, static_cast<std::size_t>(bytes.size() - 3)));
    else if (!MultiByteToWideString(static_cast<UINT>(nCodePage), bytes.constData(),
                                    static_cast<size_t>(bytes.size()), strText)) {
        strReason = u"its code page cannot be used";
        return FALSE;
    }
    int nStart = 0;
    const int nLength = strText.GetLength();
    // "a\r\n\r\nb" gives "a", an empty line and "b". A final line feed adds no empty line, since
    // nStart then equals nLength, and an empty text gives no lines.
    while (nStart < nLength) {
        int nEnd = strText.Find(u'\n', nStart);
        if (nEnd < 0)
            nEnd = nLength;
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        strLine.TrimRight(u"\r\n");
        lines.Add(strLine);
        nStart = nEnd + 1;
    }
    return TRUE;
}

}  // namespace

BOOL ReadTextFileLines(int nCodePage, const CString* pPath, CStringArray* pLines)
{
    // Cleared before the path is checked, so an array from an earlier call holds no old lines
    // after a FALSE.
    if (pLines)
        pLines->RemoveAll();
    if (!pPath || pPath->IsEmpty() || !pLines)
        return FALSE;
    CString strReason;
    return PxReadTextLines(nCodePage, *pPath, *pLines, strReason);
}

BOOL WriteTextFileLines(int nCodePage, const CString* pPath, const CStringArray* pLines, CString* pReason)
{
    if (!pPath || pPath->IsEmpty()) {
        if (pReason)
            *pReason = u"no file name";
        return FALSE;
    }
    CString strReason;
    const BOOL bWritten = WriteFileReplacing(
        *pPath,
        [&](const FileAppend& append) {
            // A null pLines writes no lines. A line that cannot be encoded sets strReason and ends
            // the callback with false.
            for (INT_PTR i = 0; pLines && i < pLines->GetSize(); ++i) {
                std::string line;
                if (!WideToMultiByteString(static_cast<UINT>(nCodePage), pLines->GetAt(i), line)) {
                    strReason = u"the code page cannot be used";
                    return false;
                }
                // The last line gets its CR LF too, whether or not the template ended with one.
                line += "\r\n";
                if (!append(line.data(), line.size()))
                    return false;
            }
            return true;
        },
        &strReason);
    if (!bWritten && pReason)
        *pReason = strReason;
    return bWritten;
}

// Must run before ExportRecordAsText, which fills the templateLines read here. Both a step that is
// off and a failed template answer 0; only the failed template sets m_strOutputFailure.
int CPXTabPageView::BeginTextOutput()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[3] || !pTemplate)
        return 0;
    m_nOutputCount = pTemplate->CountSelectedRecords();
    for (const auto& pItem : m_textItems) {
        pItem->writtenFiles.RemoveAll();
        // A template that cannot be read writes no file: the run says why.
        CString strReason;
        if (!PxReadTextLines(pItem->nCodePage, pItem->strTemplateFile, pItem->templateLines, strReason)) {
            m_strOutputFailure = u"Cannot read the message template \"" + pItem->strTemplateFile + u"\": " + strReason;
            m_textItems.clear();
            return 0;
        }
    }
    return 1;
}

int CPXTabPageView::ExportRecordAsText(int nRecordIndex)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[3] || !pTemplate)
        return 0;
    // The text comes from the template's current record; nRecordIndex serves only the file name,
    // where index 0 gives serial number 1.
    const int nRecord = PXCurrentRecordOf(*pTemplate);
    for (const auto& pItem : m_textItems) {
        // Without a token the serial number keeps each record's file apart.
        const CString strName = MakeRecordFileName(pItem->strNamePattern, nRecordIndex, nRecordIndex + 1, FALSE);
        if (!PXIsPlainFileName(strName) || pItem->strOutputFolder.IsEmpty())
            return 0;
        const CString strPath = PxTextFolder(pItem->strOutputFolder) + strName;
        CStringArray lines;
        for (INT_PTR i = 0; i < pItem->templateLines.GetSize(); ++i)
            lines.Add(pTemplate->ExpandBracketTokens(nRecord, CString(), pItem->templateLines[i]));
        CString strReason;
        if (!WriteTextFileLines(pItem->nCodePage, &strPath, &lines, &strReason)) {
            m_strOutputFailure = u"Cannot write \"" + strPath + u"\": " + strReason;
            return 0;
        }
        // Noted only after the write succeeded, so View.txt names no file that failed.
        pItem->writtenFiles.Add(strPath);
    }
    return 1;
}

void CPXTabPageView::EndTextOutput()
{
    if (!WorkflowSteps[3])
        return;
    for (const auto& pItem : m_textItems) {
        const CString strList = PxTextFolder(pItem->strOutputFolder) + u"View.txt";
        // The list uses the step's own code page, and is opened only when it was written and no
        // batch print is running.
        if (WriteTextFileLines(pItem->nCodePage, &strList, &pItem->writtenFiles) && !IsBatchPrint())
            ShellOpen(strList);
    }
    m_textItems.clear();
}

// Drops the steps without writing a list, unlike EndTextOutput.
void CPXTabPageView::ClearTextOutputItems() { m_textItems.clear(); }

void CPXTabPageView::AddTextOutputItem(TextOutputItem* pItem)
{
    if (pItem)
        m_textItems.emplace_back(pItem);
}
