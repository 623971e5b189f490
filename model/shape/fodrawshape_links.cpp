/*
 * Checks links before they reach the desktop, and adds text helpers that ignore case and the hover
 * cursor of a shape. A hyperlink runs from ExecuteHyperlink through FOOpenUrl to FOCheckLink, and
 * ShellOpen is called only when the check returns an empty reason. The check sorts links by
 * scheme: web and mail addresses pass, other schemes except file: are refused, and file: addresses
 * and plain paths are tested as files. Message box and cursor go through the shape UI hooks, which
 * may be unset.
 */
#include "shape/fodrawshape.h"
#include "shape/folinks.h"

#include "hexdigit.h"
#include "shellopen.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {

constexpr UINT kMbIconStop = 0x10;
constexpr const char16_t* kNotAllowed =
    u"The link \"%s\" was not opened: only web, mail and document links can be opened.";
constexpr const char16_t* kRunsProgram = u"The link \"%s\" was not opened: it would run a program.";

// Extensions of files that the desktop runs rather than shows.
constexpr const char16_t* kProgramExtensions[] = {
    u"exe", u"com", u"bat", u"cmd", u"msi", u"msp", u"scr", u"pif", u"cpl", u"hta", u"vbs", u"vbe",
    u"js", u"jse", u"wsf", u"wsh", u"ps1", u"psm1", u"reg", u"inf", u"lnk", u"url", u"application", u"gadget",
    u"msc", u"jar", u"sh", u"bash", u"csh", u"zsh", u"ksh", u"fish", u"command", u"tool", u"py", u"pyw",
    u"pl", u"rb", u"php", u"desktop", u"appimage", u"run", u"bin", u"elf", u"out", u"so", u"dll", u"deb",
    u"rpm", u"apk", u"flatpakref", u"snap"};

bool IsSchemeChar(TCHAR ch, bool bFirst)
{
    const bool bAlpha = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
    if (bFirst)
        return bAlpha;
    return bAlpha || (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || ch == u'.';
}

// The scheme of an address in lower case, or empty for a plain path (a single letter before
// the colon is a drive).
CString SchemeOf(const CString& strLink)
{
    const int nColon = strLink.Find(u':');
    // Covers three cases: -1 is no colon, 0 a leading colon, 1 a drive as in C:\a.txt.
    if (nColon < 2)
        return CString();
    // One character outside the scheme set makes the whole text a path: docs/a:b fails at the
    // slash.
    for (int i = 0; i < nColon; ++i)
        if (!IsSchemeChar(strLink[i], i == 0))
            return CString();
    CString strScheme = strLink.Left(nColon);
    strScheme.MakeLower();
    return strScheme;
}

// The path of a file: address, without its query and fragment, its escapes decoded.
CString FileUrlPath(const CString& strLink)
{
    // Skips the five characters of "file:", so the caller must have found that scheme first.
    CString strRest = strLink.Mid(5);
    // The cut comes before decoding, so an escaped %23 or %3F stays part of the file name.
    const int nQuery = strRest.FindOneOf(u"?#");
    if (nQuery >= 0)
        strRest = strRest.Left(nQuery);
    // Drops the host: //host/a.txt becomes /a.txt, and ///a.txt does too. A host with no slash
    // after it leaves an empty path, which FOCheckLink refuses.
    if (strRest.Left(2) == u"//") {
        const int nSlash = strRest.Find(u'/', 2);
        strRest = nSlash < 0 ? CString() : strRest.Mid(nSlash);
    }
    // Escapes stand for UTF-8 bytes, so they are joined as bytes first: %C3%A9 becomes one letter.
    // An incomplete or non-hex escape is kept as written.
    const std::string utf8 = strRest.ToUtf8();
    std::string decoded;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '%' && i + 2 < utf8.size()) {
            const int hi = AfxHexDigit(static_cast<TCHAR>(utf8[i + 1]));
            const int lo = AfxHexDigit(static_cast<TCHAR>(utf8[i + 2]));
            if (hi >= 0 && lo >= 0) {
                decoded.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        decoded.push_back(utf8[i]);
    }
    return CString::FromUtf8(decoded);
}

bool HasControlChar(const CString& strText)
{
    for (int i = 0; i < strText.GetLength(); ++i)
        if (strText[i] < 0x20 || strText[i] == 0x7F)
            return true;
    return false;
}

// TRUE when the file would be run by the desktop: a program extension, or an executable file.
bool IsProgramFile(const CString& strPath)
{
    CString strName = strPath;
    const int nSep = std::max(strName.ReverseFind(u'/'), strName.ReverseFind(u'\\'));
    if (nSep >= 0)
        strName = strName.Mid(nSep + 1);
    // Trailing dots and spaces would hide the extension: "setup.exe. " has to be tested as exe.
    strName.TrimRight(u" .");
    const int nDot = strName.ReverseFind(u'.');
    if (nDot >= 0) {
        CString strExt = strName.Mid(nDot + 1);
        strExt.MakeLower();
        for (const char16_t* pszExt : kProgramExtensions)
            if (strExt == pszExt)
                return true;
    }
    struct stat st {};
    // A path that cannot be read passes this test, and so does a folder, whose execute bits only
    // mean that it can be entered.
    if (::stat(strPath.ToUtf8().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0)
        return true;
    return false;
}

}  // namespace

// An empty result means the link may be opened; otherwise the result is the message to show,
// quoting the link as it was given.
CString FOCheckLink(const CString& strLink)
{
    CString strReason;
    CString strTrimmed = strLink;
    strTrimmed.Trim();
    // The control test looks at the untrimmed link, so a line break at either end is refused
    // although trimming would remove it.
    bool bControl = strTrimmed.IsEmpty() || HasControlChar(strLink);
    // An escaped control character would cut or change the path the opener is handed.
    if (!bControl && SchemeOf(strTrimmed) == u"file")
        bControl = HasControlChar(FileUrlPath(strTrimmed));
    if (bControl) {
        strReason.Format(kNotAllowed, strLink);
        return strReason;
    }
    const CString strScheme = SchemeOf(strTrimmed);
    if (strScheme == u"http" || strScheme == u"https" || strScheme == u"mailto")
        return CString();
    if (!strScheme.IsEmpty() && strScheme != u"file") {
        strReason.Format(kNotAllowed, strLink);
        return strReason;
    }
    // Only a file: address is decoded; in a plain path a percent sign is an ordinary character.
    const CString strPath = strScheme.IsEmpty() ? strTrimmed : FileUrlPath(strTrimmed);
    if (strPath.IsEmpty() || IsProgramFile(strPath)) {
        strReason.Format(kRunsProgram, strLink);
        return strReason;
    }
    return CString();
}

BOOL FOOpenUrl(const CString& strLink, int)
{
    const CString strReason = FOCheckLink(strLink);
    if (!strReason.IsEmpty()) {
        if (FOGetShapeUIHooks().pfnMessageBox)
            FOGetShapeUIHooks().pfnMessageBox(strReason, kMbIconStop);
        return FALSE;
    }
    // Opens the same trimmed text that FOCheckLink judged.
    CString strTrimmed = strLink;
    strTrimmed.Trim();
    return ShellOpen(strTrimmed);
}

// The result points into the buffer of strText and is valid only while that string lives
// unchanged. The position is found in a lowered copy, so lowering must keep the length.
LPCTSTR FOFindNoCase(const CString& strText, const CString& strPart)
{
    if (strText.IsEmpty())
        return nullptr;
    CString strLowText = strText;
    CString strLowPart = strPart;
    strLowText.MakeLower();
    strLowPart.MakeLower();
    const int nPos = strLowText.Find(strLowPart.GetString());
    return nPos < 0 ? nullptr : strText.GetString() + nPos;
}

BOOL FORemoveAllNoCase(CString& strText, const CString& strPart)
{
    if (strPart.IsEmpty())
        return FALSE;
    BOOL bRemoved = FALSE;
    CString strLowPart = strPart;
    strLowPart.MakeLower();
    // The search starts over after each removal, so a match formed by the joined ends goes too:
    // removing "ab" from "aabb" leaves "ab", then nothing.
    for (;;) {
        CString strLowText = strText;
        strLowText.MakeLower();
        const int nPos = strLowText.Find(strLowPart.GetString());
        if (nPos < 0)
            break;
        strText.Delete(nPos, strPart.GetLength());
        bRemoved = TRUE;
    }
    return bRemoved;
}

// The shell's default action on the link; links that would run a program are refused.
void CFODrawShape::ExecuteHyperlink(const CString& strLink) { FOOpenUrl(strLink, 0); }

BOOL CFODrawShape::ApplyHoverCursor(CWnd*, UINT, UINT)
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    // With a getter hook the cursor is set only when it differs; without one it is set on each
    // call.
    if (m_hHoverCursor && hooks.pfnSetCursor && (!hooks.pfnGetCursor || hooks.pfnGetCursor() != m_hHoverCursor))
        hooks.pfnSetCursor(m_hHoverCursor);
    return TRUE;
}
