/*
 * Finds files named by data and replaces a built-in function call in script text with its result.
 * ApplyBuiltinScriptFunction picks one function, has the call parsed, expands its first argument
 * through the caller's function, computes a value and inserts it as a literal. Each call handles
 * one function, so a text with several needs repeated calls. ResolveDataFilePath is separate from
 * that path and first refuses names that are absolute or climb.
 */
#include "express/pxscriptfunctions.h"

#include "checkchars.h"
#include "coll.h"
#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "scriptliteral.h"
#include "texthelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Backslashes are turned into slashes first, so both spellings are judged alike. A colon anywhere
// counts as absolute, which covers drive names. Only a whole part equal to ".." climbs: "a/../b"
// is refused, "a..b/c" is not.
bool IsAbsoluteOrClimbing(const CString& strName)
{
    CString s = strName;
    s.Replace(u"\\", u"/");
    if (s.IsEmpty() || s[0] == u'/' || s.Find(u':') >= 0)
        return true;
    CString strPart;
    int nPos = 0;
    for (;;) {
        const int nNext = s.Find(u'/', nPos);
        strPart = nNext < 0 ? s.Mid(nPos) : s.Mid(nPos, nNext - nPos);
        if (strPart == u"..")
            return true;
        if (nNext < 0)
            return false;
        nPos = nNext + 1;
    }
}

// TRUE when the path, with its links followed, lies inside the folder.
bool LiesInside(const CString& strFolder, const CString& strPath)
{
    namespace fs = std::filesystem;
    if (strFolder.IsEmpty() || strPath.IsEmpty())
        return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(strFolder.ToUtf8()), ec);
    if (ec || root.empty())
        return false;
    const fs::path full = fs::weakly_canonical(fs::path(strPath.ToUtf8()), ec);
    if (ec)
        return false;
    auto rootEnd = root.end();
    if (!root.empty() && root.filename().empty())
        --rootEnd;  // a trailing separator
    // Compares whole path parts, so "/data/set2" does not count as inside "/data/set", as a plain
    // text prefix would.
    return std::mismatch(root.begin(), rootEnd, full.begin(), full.end()).first == rootEnd;
}

// Must keep the order of kFunctionNames. The numbers differ from BuiltinFunctionCatalog, where
// TEXT_FILE takes index 1.
enum Function { fileExists, custMod11, pznMod11, c39Mod43, c39FullMod43, codabarMod16, ean13, functionCount };

const char16_t* const kFunctionNames[functionCount] = {
    u"FILE_EXISTS",      u"BCODE_CUSTMod11", u"BCODE_PZNMod11", u"BCODE_C39Mod43",
    u"BCODE_C39FAMod43", u"BCODE_CBarMod16", u"BCODE_EAN13",
};

}  // namespace

const CStringArray& GetPictureFolderNames()
{
    // Built once and never freed, so the returned reference stays valid until the process ends.
    static const CStringArray* pNames = [] {
        auto* p = new CStringArray;
        for (const char16_t* psz : {u"Image", u"Images", u"Picture", u"Pictures", u"Graphic", u"Graphics", u"Symbol",
                                    u"Symbols", u"\u56fe\u7247", u"\u56fe\u50cf", u"\u7167\u7247", u"\u5f71\u50cf"})
            p->Add(CString(psz));
        return p;
    }();
    return *pNames;
}

CString ResolveDataFilePath(const CExtTabModelManager& tmpl, const CString& strName)
{
    if (IsAbsoluteOrClimbing(strName))
        return CString();
    const CString strOwn = tmpl.ResolveTemplateRelativePath(strName);
    // A folder is accepted here, while the search below accepts files only.
    if (!strOwn.IsEmpty() && PathExists(strOwn))
        return strOwn;
    if (tmpl.GetTemplatePath().IsEmpty())
        return CString();
    const CString strGraphics = GetGraphicsFolder();
    const CString strFound =
        ResolveLinkedFilePath(tmpl.GetTemplatePath(), GetPictureFolderNames(), strName, strGraphics);
    if (strFound.IsEmpty() || !FileExists(strFound))
        return CString();
    // Links must not lead out of the searched folders.
    if (LiesInside(GetFolderFromPath(tmpl.GetTemplatePath()), strFound) || LiesInside(strGraphics, strFound) ||
        LiesInside(GetProgramDataFolder(), strFound))
        return strFound;
    return CString();
}

CString ApplyBuiltinScriptFunction(const CString& strLanguage, const CString& strCode,
                                   const ScriptArgumentExpander& expand, const ScriptFileProbe& exists)
{
    int nFunction = functionCount;
    // The order of the name table decides, not the position in the code: FILE_EXISTS wins even
    // when BCODE_EAN13 stands before it.
    for (int i = 0; i < functionCount && nFunction == functionCount; ++i)
        if (strCode.Find(kFunctionNames[i]) >= 0)
            nFunction = i;
    if (nFunction == functionCount)
        return strCode;
    CString strCall;
    CStringArray arArgs;
    if (!ParseFunctionArgs(strCode, CString(kFunctionNames[nFunction]), strCall, arArgs) || strCall.IsEmpty())
        return strCode;
    const INT_PTR nArgs = arArgs.GetSize();
    if (nFunction == custMod11 && nArgs < 2)
        return strCode;
    // Only this argument is expanded; the weight and the append flag are used as parsed.
    const CString strString = nArgs > 0 ? (expand ? expand(arArgs[0]) : arArgs[0]) : CString();
    // The weight of BCODE_CUSTMod11 is argument 1 and moves the flag to 2. A missing flag, or a
    // text other than "true" in any case, means no appending.
    const INT_PTR nAppendAt = nFunction == custMod11 ? 2 : 1;
    const int nAppend = nAppendAt < nArgs && arArgs[nAppendAt].CompareNoCase(u"true") == 0 ? 1 : 0;

    CString strResult;
    switch (nFunction) {
    // Without a probe the answer is "0".
    case fileExists: strResult = exists && exists(strString) ? u"1" : u"0"; break;
    case custMod11: strResult = CheckCharCustomMod11(strString, arArgs[1], nAppend); break;
    case pznMod11: strResult = CheckCharPznMod11(strString, nAppend); break;
    case c39Mod43: strResult = CheckCharCode39Mod43(strString, nAppend); break;
    case c39FullMod43: strResult = CheckCharCode39ExtMod43(strString, nAppend); break;
    case codabarMod16: strResult = CheckCharCodabarMod16(strString, nAppend); break;
    case ean13: strResult = CheckCharEan13(strString, nAppend); break;
    default: break;
    }
    // The result comes from data: it goes in as a literal, never as code.
    return ScriptInsertValue(strLanguage, strCode, strCall, strResult);
}
