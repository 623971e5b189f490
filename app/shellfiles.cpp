#include "shellfiles.h"

#include "programfolders.h"

#include <filesystem>
#include <system_error>

namespace {

template <class Pred>
std::vector<CString> ShellList(const CString& strFolder, Pred pred)
{
    std::vector<CString> names;
    if (strFolder.IsEmpty())
        return names;
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(strFolder.ToUtf8()), ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (pred(*it))
            names.push_back(CString::FromUtf8(it->path().filename().string()));
    return names;
}

}  // namespace

std::vector<CString> ShellListFiles(const CString& strFolder, LPCTSTR lpszExtension)
{
    const CString strExt = lpszExtension ? lpszExtension : u"";
    return ShellList(strFolder, [&strExt](const std::filesystem::directory_entry& e) {
        std::error_code ec;
        if (!e.is_regular_file(ec))
            return false;
        const CString name = CString::FromUtf8(e.path().filename().string());
        return name.GetLength() > strExt.GetLength() && name.Right(strExt.GetLength()).CompareNoCase(strExt) == 0;
    });
}

std::vector<CString> ShellListFolders(const CString& strFolder)
{
    return ShellList(strFolder, [](const std::filesystem::directory_entry& e) {
        std::error_code ec;
        return !e.is_symlink(ec) && e.is_directory(ec);
    });
}

CString ShellJoinPath(const CString& strFolder, const CString& strName)
{
    if (strFolder.IsEmpty())
        return strName;
    const char16_t last = strFolder[strFolder.GetLength() - 1];
    return last == u'/' || last == u'\\' ? strFolder + strName : strFolder + u"/" + strName;
}

CString ShellFileTitle(const CString& strName)
{
    const int nDot = strName.ReverseFind(u'.');
    return nDot > 0 ? strName.Left(nDot) : strName;
}

namespace {

// The regular files of the folder copied into the target, and with bCategories those of each
// folder directly in it into a folder of the same name; files there already are kept.
BOOL CopyBundledFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool bCategories)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(from, ec))
        return TRUE;
    std::filesystem::create_directories(to, ec);
    BOOL bCopied = TRUE;
    for (std::filesystem::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ecFile;
        if (bCategories && !it->is_symlink(ecFile) && it->is_directory(ecFile)) {
            if (!CopyBundledFolder(it->path(), to / it->path().filename(), false))
                bCopied = FALSE;
        } else if (it->is_regular_file(ecFile) &&
                   !std::filesystem::copy_file(it->path(), to / it->path().filename(),
                                               std::filesystem::copy_options::skip_existing, ecFile) &&
                   ecFile)
            bCopied = FALSE;
    }
    return bCopied && !ec;
}

}  // namespace

BOOL ShellInstallBundledSamples()
{
    BOOL bCopied = TRUE;
    const CString strTarget = GetSamplesFolder();
    const CString strSource = GetInstallSubFolder(u"Samples");
    if (!strTarget.IsEmpty() && !strSource.IsEmpty() && ShellListFiles(strTarget, u".kbt").empty())
        bCopied = CopyBundledFolder(strSource.ToUtf8(), strTarget.ToUtf8(), false);
    // The stock templates, one folder per category, while the library has no category.
    const CString strLibrary = GetTemplateFolder();
    const CString strStock = GetInstallSubFolder(u"Template");
    if (!strLibrary.IsEmpty() && !strStock.IsEmpty() && ShellListFolders(strLibrary).empty() &&
        !CopyBundledFolder(strStock.ToUtf8(), strLibrary.ToUtf8(), true))
        bCopied = FALSE;
    return bCopied;
}
