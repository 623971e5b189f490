// The files that file-count expressions and picture or PDF shapes select for a record.
#include "manager/extabmodelmanager.h"

#include "express/pxexpressdata.h"
#include "express/pxscriptfunctions.h"
#include "format/pxvalueformat.h"
#include "page/extabbinding.h"
#include "numtext.h"
#include "pdfdocument.h"
#include "texthelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Upper bound of the numbered names tried for one pattern.
constexpr int kMaxNumberedFiles = 100000;

// The error code overload keeps a file system failure from throwing; it then counts as no file, as
// a folder does.
bool IsExistingFile(const CString& strPath)
{
    std::error_code ec;
    return !strPath.IsEmpty() && fs::is_regular_file(fs::path(strPath.ToUtf8()), ec);
}

// Most page entries one list may give.
constexpr int kMaxPageEntries = 100000;

CString JoinPath(const CString& strFolder, const CString& strName)
{
    if (strFolder.IsEmpty())
        return strName;
    if (strName.IsEmpty())
        return strFolder;
    const char16_t c = strFolder[strFolder.GetLength() - 1];
    return (c == u'/' || c == u'\\') ? strFolder + strName : strFolder + u"/" + strName;
}

}  // namespace

// Checks the name as text first and the resolved path afterwards. The file need not exist, since
// weakly_canonical accepts a missing tail, so callers test for existence themselves.
CString CExtTabModelManager::ResolveTemplateRelativePath(const CString& strName) const
{
    if (strName.IsEmpty() || m_strTemplatePath.IsEmpty())
        return CString();
    CString strRel = strName;
    // One separator has to be in place before the tests below: where a backslash is an ordinary
    // character, "..\x" would be a single part and pass the ".." test.
    strRel.Replace(u"\\", u"/");
    if (strRel[0] == u'/' || (strRel.GetLength() > 1 && strRel[1] == u':'))
        return CString();
    const fs::path rel(strRel.ToUtf8());
    // Whole parts are compared, so "a..b" is accepted, while "a/../b" is refused although it would
    // end inside the folder.
    for (const auto& part : rel) {
        if (part == "..")
            return CString();
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(m_strTemplatePath.ToUtf8()).parent_path(), ec);
    if (ec || root.empty())
        return CString();
    const fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec)
        return CString();
    // Symbolic links must not lead out of the folder either.
    const auto mismatch = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // Every part of the root must be matched. Comparing parts instead of characters keeps
    // "/t/forms2/x" from counting as inside "/t/forms".
    if (mismatch.first != root.end())
        return CString();
    return CString::FromUtf8(full.string());
}

// The three lists run in parallel: the same index gives the path, the name and the page of one
// entry. With mode none the answer is 1 but the lists are empty, so the count is no index bound
// there.
int CExtTabModelManager::CollectShapeFiles(CFODrawShape* pShape, const CPXExpressFileCount* pExpress,
                                           CStringArray& arFiles, CStringArray& arEntries, CArray<int, int>& arPages)
{
    arFiles.RemoveAll();
    arEntries.RemoveAll();
    arPages.RemoveAll();
    if (!pExpress || pExpress->m_nMode == CPXExpressFileCount::modeNone)
        return 1;
    // A group of records takes the files of its first record, as its fields do.
    const int nRecord = GetCurrentGroupFirstRecord();
    const CString strFolder = ExpandBracketTokens(nRecord, CString(), pExpress->m_strFolder);

    // A name counts when it exists on its own or inside the folder, both under the template
    // (its picture sub-folders included); a "(...)" page list is not part of the file name.
    auto find = [&](const CString& strName) -> CString {
        // The page list is cut off only for the lookup; add gets the full name, from which the
        // pages are chosen.
        const CString strFile = StripPageSuffix(strName);
        const CString strOwn = ResolveDataFilePath(*this, strFile);
        if (IsExistingFile(strOwn))
            return strOwn;
        const CString strInside = ResolveDataFilePath(*this, JoinPath(strFolder, strFile));
        return IsExistingFile(strInside) ? strInside : CString();
    };
    auto add = [&](const CString& strPath, const CString& strName) {
        CArray<int, int> arFilePages;
        ListShapeFilePages(pShape, strPath, strName, arFilePages);
        // The limit holds for the whole list, so a file with many pages may be taken only in part.
        for (INT_PTR i = 0; i < arFilePages.GetSize() && arFiles.GetSize() < kMaxPageEntries; ++i) {
            arFiles.Add(strPath);
            arEntries.Add(strName);
            arPages.Add(arFilePages[i]);
        }
    };

    if (pExpress->m_nMode == CPXExpressFileCount::modePattern) {
        const CString strPattern = ExpandBracketTokens(nRecord, CString(), pExpress->m_strPattern);
        const int nDot = strPattern.ReverseFind(u'.');
        int nRun = 0;
        // Counts the "#" signs directly before the last dot: "scan##.tif" has its dot at 6 and a
        // run of 2. Without a dot nDot is -1, the loop does not start and the pattern is taken as
        // a plain name.
        while (nDot - nRun - 1 >= 0 && strPattern[nDot - nRun - 1] == u'#')
            ++nRun;
        // Something must stand before the run, so "##.tif" is looked up literally.
        if (nDot > 0 && nRun > 0 && nDot - nRun > 0) {
            const CString strHashes(u'#', nRun);
            CString strFormat;
            // A run of 2 builds "%02d", giving 01, 02 and so on; the width is a minimum, so 100
            // keeps its three digits.
            strFormat.Format(u"%%0%dd", nRun);
            for (int n = 1; n <= kMaxNumberedFiles; ++n) {
                CString strNumber;
                strNumber.Format(strFormat, n);
                CString strName = strPattern;
                strName.Replace(strHashes, strNumber);
                const CString strPath = find(strName);
                // The first number without a file ends the series: with 01, 02 and 04 present,
                // only 01 and 02 are taken.
                if (strPath.IsEmpty() || arFiles.GetSize() >= kMaxPageEntries)
                    break;
                add(strPath, strName);
            }
        } else if (!strPattern.IsEmpty()) {
            const CString strPath = find(strPattern);
            if (!strPath.IsEmpty())
                add(strPath, strPattern);
        }
    } else if (pExpress->m_nMode == CPXExpressFileCount::modeLinked && nRecord >= 0 && IsMainSourceOpen()) {
        CStringArray arNames;
        m_sourceManager.GetVDPTableRecordDatas(nRecord, pExpress->m_strLinkTable, pExpress->m_strLinkValueField,
                                               pExpress->m_strQuery3, pExpress->m_strQuery4, pExpress->m_strQuery5,
                                               arNames);
        // Each name through the shape's value format, when a shape asks.
        CPXValueFormat format;
        if (pShape)
            LoadValueFormatFromShape(pShape, format);
        for (INT_PTR i = 0; i < arNames.GetSize() && arFiles.GetSize() < kMaxPageEntries; ++i) {
            // The formatted name replaces the raw one because it is also stored as the entry.
            if (pShape)
                arNames[i] = format.FormatValue(arNames[i]);
            // Linked names are looked up only with the folder in front, unlike in find, which
            // tries the name alone first.
            const CString strName = JoinPath(strFolder, arNames[i]);
            const CString strPath = ResolveDataFilePath(*this, StripPageSuffix(strName));
            if (IsExistingFile(strPath))
                add(strPath, arNames[i]);
        }
    }
    return static_cast<int>(arFiles.GetSize());
}
