/*
 * Packs files into a zip and unpacks such a zip below a target folder, using minizip.
 * PackTemplateAndData gathers the document's files into an entry list, and WritePackage passes
 * them one by one to AddFileToPackage. UnpackPublication goes the other way through
 * ExtractPackage, which checks an entry's name and the real place of its folder before it opens a
 * file there. WritePackage and ExtractPackage report a failure as FALSE with a text in strError,
 * which the two dialog functions show unchanged.
 */
#include "publicationpackage.h"

#include "controls/rqwfiledialog.h"
#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "quorvantisdoc.h"
#include "winapp.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The block sizes set how much is copied in one pass; they do not limit the size of a file.
constexpr size_t kPackReadBlock = 102400;
constexpr size_t kUnpackBlock = 4096;
// Counted in the bytes of the name as stored in the zip, without the closing zero.
constexpr int kPackMaxName = 260;
constexpr const char16_t* kPackFilter = u"Publication File (*.zip)|*.zip||";

CString PackFormat(const char16_t* pszFormat, const CString& strArg)
{
    CString s;
    s.Format(pszFormat, strArg.GetString());
    return s;
}

// The entry's name as a path below the target: '\' becomes '/'; empty when the name is
// absolute, names a drive, climbs with "..", or holds nothing but separators.
CString PackSafeRelativeName(const CString& strRaw)
{
    CString strName = strRaw;
    strName.Replace(u'\\', u'/');
    if (strName.IsEmpty() || strName[0] == u'/')
        return CString();
    if (strName.GetLength() >= 2 && strName[1] == u':')
        return CString();
    CString strResult;
    int nStart = 0;
    // Splits at the slashes and joins the usable parts again: "a\.\b//c.txt" is first
    // "a/./b//c.txt" and ends as "a/b/c.txt". The last part has no slash after it, so the end of
    // the string stands in for one; nStart then becomes length + 1 and the loop ends.
    while (nStart <= strName.GetLength()) {
        int nSlash = strName.Find(u'/', nStart);
        if (nSlash < 0)
            nSlash = strName.GetLength();
        const CString strPart = strName.Mid(nStart, nSlash - nStart);
        // A name with ".." is refused as a whole, not resolved: "a/../b" gives an empty result,
        // although it would stay below the target.
        if (strPart == u"..")
            return CString();
        if (!strPart.IsEmpty() && strPart != u".") {
            if (!strResult.IsEmpty())
                strResult += u"/";
            strResult += strPart;
        }
        nStart = nSlash + 1;
    }
    return strResult;
}

// The real path of a folder that exists, "" otherwise.
std::string PackRealPath(const std::string& path)
{
    // realpath resolves links as well as "..", and it fails for a path that does not exist, so
    // callers must create the folder first.
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

BOOL PackIsInside(const std::string& strRoot, const std::string& strPath)
{
    // Equal beginnings are not enough: "/a/pubs" starts with "/a/pub" but is not inside it, so a
    // slash must follow the root. The root "/" already ends in one. strRoot must not be empty, as
    // back() needs a character; ExtractPackage returns early in that case.
    return strPath == strRoot || (strPath.size() > strRoot.size() && strPath.compare(0, strRoot.size(), strRoot) == 0 &&
                                  (strRoot.back() == '/' || strPath[strRoot.size()] == '/'));
}

// Closes the zip on every way out of ExtractPackage; after a failed open h is null and there is
// nothing to close.
struct PackUnzip {
    unzFile h = nullptr;
    ~PackUnzip()
    {
        if (h)
            unzClose(h);
    }
};

}  // namespace

BOOL CreateFolderPath(const CString& strPath)
{
    // Makes the folders up to the last slash and takes what follows as a file name: "/a/b/c.txt"
    // creates /a and /a/b, "/a/b/" does the same, but "/a/b" creates only /a. The loop starts at 1
    // so that a leading slash does not yield an empty part.
    const std::string path = strPath.ToUtf8();
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/')
            continue;
        const std::string part = path.substr(0, i);
        struct stat st {};
        if (::stat(part.c_str(), &st) != 0)
            ::mkdir(part.c_str(), 0777);
    }
    const size_t nLast = path.rfind('/');
    if (nLast == std::string::npos || nLast == 0)
        return TRUE;
    struct stat st {};
    // The results of mkdir are not looked at; this one test decides, and it also fails when a
    // plain file has the folder's name.
    return ::stat(path.substr(0, nLast).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL AddFileToPackage(void* zip, const CString& strName, const CString& strSourcePath)
{
    // Opened before the zip entry is begun, so an unreadable source adds no entry.
    FILE* pFile = std::fopen(strSourcePath.ToUtf8().c_str(), "rb");
    if (!pFile)
        return FALSE;
    // Left at zero: the source's time and attributes are not carried into the package.
    zip_fileinfo info{};
    BOOL bOK = zipOpenNewFileInZip(static_cast<zipFile>(zip), strName.ToUtf8().c_str(), &info, nullptr, 0, nullptr, 0,
                                   nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
    std::vector<char> block(kPackReadBlock);
    while (bOK) {
        const size_t n = std::fread(block.data(), 1, block.size(), pFile);
        if (n > 0 && zipWriteInFileInZip(static_cast<zipFile>(zip), block.data(), static_cast<unsigned>(n)) != ZIP_OK)
            bOK = FALSE;
        // A short read means the end or an error, and ferror tells which. A file of exactly 102400
        // bytes needs a second pass, which reads 0 bytes, writes nothing and stops here.
        if (n < block.size()) {
            if (std::ferror(pFile))
                bOK = FALSE;
            break;
        }
    }
    std::fclose(pFile);
    if (zipCloseFileInZip(static_cast<zipFile>(zip)) != ZIP_OK)
        bOK = FALSE;
    return bOK;
}

BOOL WritePackage(const CString& strZipPath, CPackageEntryList& entries, CString& strError)
{
    // The caller's list is empty afterwards, on success and on failure alike; clear() makes sure
    // of it, since a moved-from list has no specified content.
    CPackageEntryList list = std::move(entries);
    entries.clear();
    if (list.empty()) {
        strError = u"No files need to create zip file!";
        return FALSE;
    }
    // Written beside the target and moved over it at the end: a failed package leaves no
    // partial zip and keeps an earlier file of that name.
    const std::string target = strZipPath.ToUtf8();
    const std::string partial = target + ".part";
    zipFile zip = zipOpen(partial.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        strError = PackFormat(u"We can't create the zip file. [%s]", strZipPath);
        return FALSE;
    }
    for (const auto& pEntry : list) {
        // Only an entry with both texts empty is passed over; one with a name but no source goes
        // on and fails at the open.
        if (pEntry->strName.IsEmpty() && pEntry->strSourcePath.IsEmpty())
            continue;
        if (!AddFileToPackage(zip, pEntry->strName, pEntry->strSourcePath)) {
            zipClose(zip, nullptr);
            ::unlink(partial.c_str());
            strError = PackFormat(u"We can't read the file. [%s]", pEntry->strSourcePath);
            return FALSE;
        }
    }
    // zipClose writes the zip's directory, so the rename is tried only after it succeeds. Both
    // names lie in one folder, which lets rename replace an older package in one step.
    if (zipClose(zip, nullptr) != ZIP_OK || std::rename(partial.c_str(), target.c_str()) != 0) {
        ::unlink(partial.c_str());
        strError = PackFormat(u"We can't create the zip file. [%s]", strZipPath);
        return FALSE;
    }
    return TRUE;
}

BOOL ExtractPackage(const CString& strZipPath, const CString& strTargetFolder, const CString& strPassword,
                    CString& strError)
{
    if (strZipPath.IsEmpty()) {
        strError = u"ZIP_INPUT_FILE_EMPTY";
        return FALSE;
    }
    CString strTarget = strTargetFolder.IsEmpty() ? GetFolderFromPath(strZipPath) : strTargetFolder;
    strTarget.Replace(u'\\', u'/');
    // The slash is needed twice: CreateFolderPath ignores what follows the last one, and entry
    // names are appended directly.
    if (strTarget.IsEmpty() || strTarget.Right(1) != u"/")
        strTarget += u"/";
    PackUnzip zip;
    zip.h = unzOpen(strZipPath.ToUtf8().c_str());
    if (!zip.h) {
        strError = u"ZIP_OPEN_FAILED";
        return FALSE;
    }
    unz_global_info global{};
    if (unzGetGlobalInfo(zip.h, &global) != UNZ_OK) {
        strError = u"ZIP_GETGLOBAL_FAILED";
        return FALSE;
    }
    CreateFolderPath(strTarget);
    // The yardstick for every entry's folder, taken after the folder has been created because
    // realpath needs it to exist.
    const std::string root = PackRealPath(strTarget.ToUtf8());
    if (root.empty()) {
        strError = u"ZIP_CREATEFILE_FAILED";
        return FALSE;
    }
    if (global.number_entry == 0)
        return TRUE;
    const std::string password = strPassword.ToUtf8();
    std::vector<char> block(kUnpackBlock);
    for (uLong i = 0; i < global.number_entry; ++i) {
        // unzOpen already stands on the first entry. Moving on at the top of the loop lets each
        // continue below skip an entry without losing its place.
        if (i > 0 && unzGoToNextFile(zip.h) != UNZ_OK) {
            strError = u"ZIP_GETFILE_FAILED";
            return FALSE;
        }
        unz_file_info info{};
        char szName[kPackMaxName + 1] = {};
        if (unzGetCurrentFileInfo(zip.h, &info, szName, sizeof szName, nullptr, 0, nullptr, 0) != UNZ_OK) {
            strError = u"ZIP_GETFILE_FAILED";
            return FALSE;
        }
        // Names too long for the buffer, links and names leading outside the target are skipped.
        const unsigned nMode = static_cast<unsigned>(info.external_fa >> 16);
        // The upper half of the attributes holds the Unix mode if the zip was made with one.
        // Skipping is not an error: the other entries are still unpacked and the result can be
        // TRUE.
        if (info.size_filename > kPackMaxName || S_ISLNK(nMode))
            continue;
        const CString strRaw = CString::FromUtf8(szName);
        const CString strName = PackSafeRelativeName(strRaw);
        if (strName.IsEmpty())
            continue;
        // 0x10 is the DOS directory bit; a zip without it may mark a folder by a closing slash
        // alone. The raw name is asked, because PackSafeRelativeName has dropped that slash.
        const BOOL bFolder = info.external_fa == 16 || (info.external_fa & 0x10) != 0 || strRaw.Right(1) == u"/" ||
                             strRaw.Right(1) == u"\\";
        const CString strPath = strTarget + strName;
        if (bFolder) {
            CreateFolderPath(strPath + u"/");
            continue;
        }
        CreateFolderPath(strPath);
        // The folder reached must still be inside the target (no link on the way).
        const std::string folder = PackRealPath(GetFolderFromPath(strPath).ToUtf8());
        if (folder.empty() || !PackIsInside(root, folder))
            continue;
        // O_NOFOLLOW refuses a link in the file's own place, which the folder test above does not
        // look at. An existing file is overwritten.
        const int fd = ::open(strPath.ToUtf8().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            strError = u"ZIP_CREATEFILE_FAILED";
            return FALSE;
        }
        const int nOpen = password.empty() ? unzOpenCurrentFile(zip.h) : unzOpenCurrentFilePassword(zip.h, password.c_str());
        if (nOpen != UNZ_OK) {
            ::close(fd);
            strError = password.empty() ? u"ZIP_OPENFILE_FAILED" : u"ZIP_OPENPSDFILE_FAILED";
            return FALSE;
        }
        uLong nWritten = 0;
        for (;;) {
            const int n = unzReadCurrentFile(zip.h, block.data(), static_cast<unsigned>(block.size()));
            if (n == 0)
                break;
            // Counted before the write: with 10 bytes declared, a block that brings the total to
            // 11 ends in an error and is not written.
            nWritten += n > 0 ? static_cast<uLong>(n) : 0;
            // An entry writes no more than it declares.
            if (n < 0 || nWritten > info.uncompressed_size) {
                unzCloseCurrentFile(zip.h);
                ::close(fd);
                strError = u"ZIP_READFILE_ERR";
                return FALSE;
            }
            if (::write(fd, block.data(), static_cast<size_t>(n)) != n) {
                unzCloseCurrentFile(zip.h);
                ::close(fd);
                strError = u"ZIP_WRITEFILE_FAILED";
                return FALSE;
            }
        }
        // minizip compares the checksum on closing, so damaged content may show up only here,
        // after the data is written.
        const int nClose = unzCloseCurrentFile(zip.h);
        ::close(fd);
        if (nClose != UNZ_OK) {
            strError = u"ZIP_READFILE_ERR";
            return FALSE;
        }
    }
    return TRUE;
}

void PackTemplateAndData(CQuorvantisDoc& doc)
{
    CRQWVC6FileDialog dlg(FALSE, u"Publication", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPackFilter);
    dlg.m_ofn.strTitle = u"Save template and data files (the package is not encrypted)";
    if (dlg.DoModal() != IDOK)
        return;
    CPackageEntryList entries;
    const CString strTemplate = doc.GetPathName();
    // The zip gets bare file names, so template and data lie side by side at its top level.
    entries.push_back(std::make_unique<CPackageEntry>(CPackageEntry{0, strTemplate, GetFileNameFromPath(strTemplate)}));
    const CString strData = doc.GetTemplate().GetMainSourceName();
    if (!strData.IsEmpty())
        entries.push_back(std::make_unique<CPackageEntry>(CPackageEntry{0, strData, GetFileNameFromPath(strData)}));
    CString strError;
    if (!WritePackage(dlg.GetPathName(), entries, strError))
        AfxMessageBox(strError, MB_OK);
}

void UnpackPublication(CQuorvantisDoc& /*doc*/)
{
    CRQWVC6FileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPackFilter);
    dlg.m_ofn.strTitle = u"Open template and data files (the package is not encrypted)";
    if (dlg.DoModal() != IDOK)
        return;
    CString strError;
    // Unpacks into a Publication folder next to the zip, created if missing. The empty password
    // selects the plain open in ExtractPackage.
    if (!ExtractPackage(dlg.GetPathName(), GetFolderFromPath(dlg.GetPathName()) + u"Publication/", CString(), strError))
        AfxMessageBox(strError, MB_OK);
}
