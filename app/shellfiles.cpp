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

BOOL ShellInstallBundledSamples()
{
    const CString strTarget = GetSamplesFolder();
    const CString strSource = GetInstallSubFolder(u"Samples");
    if (strTarget.IsEmpty() || strSource.IsEmpty() || !ShellListFiles(strTarget, u".kbt").empty())
        return TRUE;
    const std::filesystem::path from(strSource.ToUtf8()), to(strTarget.ToUtf8());
    std::error_code ec;
    if (!std::filesystem::is_directory(from, ec))
        return TRUE;
    std::filesystem::create_directories(to, ec);
    BOOL bCopied = TRUE;
    for (std::filesystem::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ecFile;
        if (it->is_regular_file(ecFile) &&
            !std::filesystem::copy_file(it->path(), to / it->path().filename(), std::filesystem::copy_options::skip_existing,
                                        ecFile) &&
            ecFile)
            bCopied = FALSE;
    }
    return bCopied && !ec;
}
