// The template document's data-file exchange: the main source's data replaced by another file
// or database of the same layout, and put back afterwards.
#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"

#include "page/fodatamodel.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <filesystem>

namespace {

// Replaces the main source's data and leaves the caller what it needs to undo that.
// SwitchDataTable brings the call to the user-interface thread, and SwitchDataTableHere picks the
// way by the kind of source. A file source keeps its path: it is closed, backed up, overwritten
// and checked for the template's fields, and the backup is copied back if the check or the
// reopening fails. A database source is pointed at another database instead, after its tables and
// fields were checked. dataPath goes in as the new data and comes back as the old, so a second
// call with it reverses the first.
constexpr UINT kIdsExchangeMissing = 3545;
constexpr UINT kIdsExchangeReadOnly = 3554;
constexpr UINT kIdsExchangeNoTables = 3484;
constexpr UINT kIdsExchangeFieldsMissing = 139;
constexpr UINT kExchangeInfoIcon = 0x40;
// Bounds the search for a free backup name.
constexpr int kExchangeMaxTries = 10000;

void ExchMessage(UINT nId, const char16_t* pszDefault, const CString& strArgument)
{
    CString strText;
    strText.Format(FOLoadStringOr(nId, pszDefault), strArgument);
    AfxMessageBox(strText, MB_OK | kExchangeInfoIcon);
}

std::filesystem::path ExchFsPath(const CString& strPath) { return std::filesystem::path(strPath.ToUtf8()); }

// The copy is written beside the target and moved over it, so the target is always whole.
BOOL ExchCopyOver(const CString& strFrom, const CString& strTo)
{
    const std::filesystem::path to = ExchFsPath(strTo);
    // "data.csv" is first written as "data.csv.qvcopy~" in the same folder, so the rename stays
    // within one file system and replaces the target in one step. A leftover of that name is
    // overwritten.
    std::filesystem::path temp = to;
    temp += ".qvcopy~";
    std::error_code ec;
    std::filesystem::copy_file(ExchFsPath(strFrom), temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec)
        std::filesystem::rename(temp, to, ec);
    if (ec) {
        // Cleaning up has its own error code, because a temporary file that was never created is
        // no further failure.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return FALSE;
    }
    return TRUE;
}

BOOL ExchIsReadOnly(const CString& strPath)
{
    // Looks at the owner's write permission alone. A status that cannot be read answers FALSE and
    // leaves it to the copy to fail.
    std::error_code ec;
    const auto perms = std::filesystem::status(ExchFsPath(strPath), ec).permissions();
    return !ec && (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

// The text with the insert put before its last '.' (at the end when it has none).
CString ExchInsertBeforeDot(const CString& strName, const CString& strInsert)
{
    // "a.b.csv" with "-(01)" becomes "a.b-(01).csv", and "data" becomes "data-(01)".
    const int nDot = strName.ReverseFind(u'.');
    if (nDot < 0)
        return strName + strInsert;
    return strName.Left(nDot) + strInsert + strName.Mid(nDot);
}

BOOL ExchContainsAll(const CStringArray& arHave, const CStringArray& arWanted, CStringArray* pMissing)
{
    // Names are compared with regard to case, so "Name" does not satisfy "name". An empty wanted
    // list gives TRUE. Missing names are appended to pMissing, which is not emptied first.
    BOOL bAll = TRUE;
    for (INT_PTR i = 0; i < arWanted.GetSize(); ++i) {
        BOOL bFound = FALSE;
        for (INT_PTR j = 0; j < arHave.GetSize() && !bFound; ++j)
            bFound = arHave[j] == arWanted[i];
        if (!bFound) {
            bAll = FALSE;
            if (pMissing)
                pMissing->Add(arWanted[i]);
        }
    }
    return bAll;
}

}  // namespace

CString CQuorvantisDoc::SwitchDataTable(int keepBackup, CString& dataPath, CString tableName)
{
    // A worker thread's exchange runs on the user-interface thread, between its other work.
    QCoreApplication* pApp = QCoreApplication::instance();
    if (pApp && QThread::currentThread() != pApp->thread()) {
        CString strResult;
        // The caller blocks until the exchange has run, so the lambda may hold its arguments by
        // reference. The thread check above is needed because a blocking queued call to the
        // caller's own thread would deadlock.
        QMetaObject::invokeMethod(
            pApp, [&] { strResult = SwitchDataTableHere(keepBackup, dataPath, tableName); },
            Qt::BlockingQueuedConnection);
        return strResult;
    }
    return SwitchDataTableHere(keepBackup, dataPath, tableName);
}

CString CQuorvantisDoc::SwitchDataTableHere(int keepBackup, CString& dataPath, CString& tableName)
{
    CLNVDPSource* pMain = m_template.GetMainSource();
    // Without a main source, or with a kind that is neither file nor database, nothing is
    // exchanged, yet the file name of dataPath is returned, which callers read as success.
    const int nKind = pMain ? pMain->GetDbAutoType() : VDP_AUTO_NONE;
    if (nKind == VDP_AUTO_DATABASE)
        return ExchangeDatabaseTable(dataPath, tableName);
    if (nKind != VDP_AUTO_FILE)
        return GetFileNameFromPath(dataPath);

    const CString strDataFile = pMain->GetDataBase().strDbPath;
    // ExchangeFileSource builds the same folder name for its backups; the two must stay alike or
    // the removal misses them.
    const CString strBackupFolder = GetFolderFromPath(strDataFile) + u"_pppPellarion/";
    BOOL bBackupNeeded = FALSE;
    const CString strResult = ExchangeFileSource(dataPath, bBackupNeeded);
    // The second call of a pair removes the backups, unless one holds data not put back.
    if (keepBackup == 0 && !bBackupNeeded && FileExists(strBackupFolder))
        DeleteFolderTree(strBackupFolder);
    return strResult;
}

BOOL CQuorvantisDoc::RestoreDataFile(const CString& strBackup, const CString& strDataFile)
{
    // The source is reopened even after a failed copy; the result tells about the copy alone.
    const BOOL bCopied = ExchCopyOver(strBackup, strDataFile);
    m_template.ReopenMainSource();
    return bCopied;
}

CString CQuorvantisDoc::ExchangeFileSource(CString& dataPath, BOOL& bBackupNeeded)
{
    if (!FileExists(dataPath)) {
        ExchMessage(kIdsExchangeMissing, u"Error: File does not exist or has been deleted!\r\nFile: %s.", dataPath);
        return CString();
    }
    // copy_file carries the permissions over, so a read-only input would leave a read-only data
    // file. Both checks come before the source is closed, so a refusal changes nothing.
    if (ExchIsReadOnly(dataPath)) {
        ExchMessage(kIdsExchangeReadOnly,
                    u"Attribute error, check the file's properties, including but not limited to: read-only archive "
                    u"\r\n file [%s].",
                    dataPath);
        return CString();
    }
    CLNVDPSource* pMain = m_template.GetMainSource();
    BeginWaitCursor();
    CStringArray arRequired;
    // The required fields are collected while the source is still open. It is then closed so that
    // its file can be replaced.
    m_template.GetAllFieldNames(arRequired);
    m_template.CloseMainSource();

    const CString strDataFile = pMain->GetDataBase().strDbPath;
    const CString strFolder = GetFolderFromPath(strDataFile) + u"_pppPellarion/";
    const CString strStamped = InsertTimeStamp(GetFileNameFromPath(strDataFile));
    CString strBackup = strFolder + strStamped;
    // The counter goes into the stamped name, not into the last attempt, so it does not pile up:
    // "-(01)", then "-(02)". When undoing, this also keeps the new backup off the one being read.
    for (int n = 1; FileExists(strBackup) && n <= kExchangeMaxTries; ++n) {
        CString strCounter;
        strCounter.Format(u"-(%02d)", n);
        strBackup = strFolder + ExchInsertBeforeDot(strStamped, strCounter);
    }
    EnsureFolderExists(strFolder);
    // A name still taken after the last try stops the exchange, so an existing backup is not
    // overwritten. The data file is untouched at this point.
    if (FileExists(strBackup) || !ExchCopyOver(strDataFile, strBackup)) {
        m_template.ReopenMainSource();
        EndWaitCursor();
        return CString();
    }
    if (!ExchCopyOver(dataPath, strDataFile)) {
        // The data file was replaced whole or not at all.
        m_template.ReopenMainSource();
        EndWaitCursor();
        return CString();
    }
    // Set once the new data is in place; until then dataPath is still needed as the file to copy
    // from.
    dataPath = strBackup;

    CStringArray arFields;
    pMain->GetSourceTableFields(pMain->GetDataBase(), m_template.GetMainTableName(), arFields);
    // The source is reopened just when the fields fit. Either failure leads to the restore below.
    if (ExchContainsAll(arFields, arRequired, nullptr) && m_template.ReopenMainSource()) {
        EndWaitCursor();
        return GetFileNameFromPath(strDataFile);
    }
    EndWaitCursor();
    // Tells the two failures apart: the field list is shown for missing fields, not for a source
    // that failed to reopen.
    if (!ExchContainsAll(arFields, arRequired, nullptr))
        TheQuorvantisDocHooks().ShowExchangeFields(arFields, arRequired);
    bBackupNeeded = !RestoreDataFile(strBackup, strDataFile);
    return CString();
}

CString CQuorvantisDoc::ExchangeDatabaseTable(CString& dataPath, CString& tableName)
{
    CLNVDPSource* pMain = m_template.GetMainSource();
    BeginWaitCursor();
    // A copy, so the main source keeps its database until SetDataBase, and the early returns below
    // leave it as it was.
    stcZelDBSource source = pMain->GetDataBase();
    const CString strPrevious = source.strDbPath;
    source.strDbPath = dataPath;
    CStringArray arTables;
    if (!pMain->GetSourceTable(source, arTables)) {
        EndWaitCursor();
        ExchMessage(kIdsExchangeNoTables, u"Sorry: \r\nThe system can't open the swap file!\r\nFile is:%s.", dataPath);
        return CString();
    }
    CString strTable = tableName;
    BOOL bChosen = FALSE;
    BOOL bListed = FALSE;
    // Table names are compared without regard to case: "orders" finds "Orders". A name not listed
    // is asked for, and a cancel ends with nothing changed.
    for (INT_PTR i = 0; i < arTables.GetSize() && !bListed; ++i)
        bListed = arTables[i].CompareNoCase(tableName) == 0;
    if (!bListed) {
        EndWaitCursor();
        if (!TheQuorvantisDocHooks().SelectTable(arTables, strTable))
            return CString();
        bChosen = TRUE;
        BeginWaitCursor();
    }
    CStringArray arRequired;
    m_template.GetAllFieldNames(arRequired);
    CStringArray arFields;
    pMain->GetSourceTableFields(source, strTable, arFields);
    CStringArray arMissing;
    if (!ExchContainsAll(arFields, arRequired, &arMissing)) {
        EndWaitCursor();
        CString strNames;
        for (INT_PTR i = 0; i < arMissing.GetSize(); ++i)
            strNames += u"[" + arMissing[i] + u"]";
        CString strText;
        strText.Format(FOLoadStringOr(kIdsExchangeFieldsMissing,
                                u"Automatically print failed: \r\n    The data file does not contain the following "
                                u"[%d] field:\r\n    Fields name are:%s\r\n    data file is:[%s]"),
                       static_cast<int>(arMissing.GetSize()), strNames, dataPath);
        AfxMessageBox(strText, MB_OK | kExchangeInfoIcon);
        return CString();
    }
    m_template.CloseMainSource();
    // Read before the source manager gets the new name, as RenameMainTable needs both.
    const CString strOldTable = m_template.GetMainTableName();
    // A table found in the list leaves the source's own table name as it is; one chosen by the
    // user replaces it and comes back in tableName.
    pMain->SetDataBase(source, bChosen ? strTable : pMain->GetTableName());
    m_template.GetSourceManager().SetMainSourceName(pMain->GetSourceName());
    if (bChosen) {
        m_template.GetSourceManager().SetMainTableName(strTable);
        m_template.RenameMainTable(strOldTable, strTable);
        tableName = strTable;
    }
    const BOOL bOpen = m_template.ReopenMainSource();
    EndWaitCursor();
    // The result is taken before dataPath is overwritten. dataPath becomes the previous database
    // even when reopening failed, since the source already points at the new one.
    const CString strResult = bOpen ? GetFileNameFromPath(dataPath) : CString();
    dataPath = strPrevious;
    return strResult;
}
