/*
 * Picks and reads the text file that fills the string table. AfxLoadStringTable chooses a file by
 * language and hands it to the loader. The loader parses the whole file into a list first and sets
 * the strings afterwards, so an error on the last line leaves the table as it was.
 */
#include "strtable.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::filesystem::path ToPath(const CString& s) { return std::filesystem::path(s.ToUtf8()); }

CString Err(const CString& path, int line, const char* reason)
{
    CString s;
    if (line > 0)
        s.Format(u"%s, line %d: %s", path.GetString(), line, CString::FromUtf8(reason).GetString());
    else
        s.Format(u"%s: %s", path.GetString(), CString::FromUtf8(reason).GetString());
    return s;
}

}  // namespace

BOOL AfxLoadStringFile(const CString& strPath, CString* pError)
{
    // Binary mode leaves line ends as they are; the carriage return is removed below.
    std::ifstream in(ToPath(strPath), std::ios::binary);
    if (!in) {
        // The stream need not set errno, so 0 is reported as a missing file.
        if (pError)
            *pError = Err(strPath, 0, std::strerror(errno ? errno : ENOENT));
        return FALSE;
    }
    std::vector<std::pair<UINT, CString>> entries;
    std::string line;
    int n = 0;
    // Uses n as it stands at the moment of the call, which is the number of the line last read.
    auto fail = [&](const char* reason) {
        if (pError)
            *pError = Err(strPath, n, reason);
        return FALSE;
    };
    while (std::getline(in, line)) {
        ++n;
        // The byte order mark goes first, or a '#' or an id behind it would not be recognised.
        if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        // Done before the test for an empty line, so a blank line ending in CR LF is skipped as
        // well.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The first tab ends the id. Later tabs belong to the text, and a text may be empty.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            return fail("expected an id, a tab and the text");
        unsigned long id = 0;
        for (size_t i = 0; i < tab; ++i) {
            // Plain digits are required, so a sign or a space before the tab fails.
            if (line[i] < '0' || line[i] > '9' || id > 0xFFFFFFFFul / 10)
                return fail("the id is not a number");
            id = id * 10 + static_cast<unsigned long>(line[i] - '0');
        }
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] != '\\') {
                text += line[i];
                continue;
            }
            // Steps to the character after the backslash. The test comes first, so that line[i] is
            // not read past the end.
            if (++i == line.size())
                return fail("a backslash ends the line");
            switch (line[i]) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case '\\': text += '\\'; break;
            default: return fail("unknown escape after a backslash");
            }
        }
        // Converts to UTF-16 and back. Bytes that do not return unchanged were not valid UTF-8,
        // and the file is refused.
        const CString s = CString::FromUtf8(text);
        if (s.ToUtf8() != text)
            return fail("the text is not UTF-8");
        entries.emplace_back(static_cast<UINT>(id), s);
    }
    // getline also stops on a failed read, which must not pass for the end of the file.
    if (in.bad())
        return fail("read error");
    // Set in file order, so for a repeated id the later line is set last.
    for (const auto& [id, s] : entries)
        AfxSetStringResource(id, s);
    return TRUE;
}

CString AfxChooseStringFile(const CString& strFolder, const CString& strLanguage)
{
    std::vector<std::string> tries;
    std::string lang = strLanguage.ToUtf8();
    if (!lang.empty()) {
        // "de_AT" gives the list de_AT, de, en, and "de-AT" gives de-AT, de, en. An empty language
        // leaves just en.
        tries.push_back(lang);
        const size_t cut = lang.find_first_of("_-");
        if (cut != std::string::npos)
            tries.push_back(lang.substr(0, cut));
    }
    tries.emplace_back("en");
    std::error_code ec;
    for (const std::string& t : tries) {
        const std::filesystem::path p = ToPath(strFolder) / ("strings_" + t + ".txt");
        // With the error code given, a folder that cannot be read counts as no match instead of
        // throwing.
        if (std::filesystem::is_regular_file(p, ec))
            return CString::FromUtf8(p.string());
    }
    return CString();
}

BOOL AfxLoadStringTable(const CString& strFolder, const CString& strLanguage, CString* pError)
{
    const CString file = AfxChooseStringFile(strFolder, strLanguage);
    // This fallback covers a missing file alone. A chosen file that fails to load is an error, and
    // the next language is not tried.
    if (file.IsEmpty()) {
        if (pError)
            pError->Format(u"%s: no string file for \"%s\" nor English", strFolder.GetString(), strLanguage.GetString());
        return FALSE;
    }
    return AfxLoadStringFile(file, pError);
}
