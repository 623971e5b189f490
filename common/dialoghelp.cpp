/*
 * Finds the help topic of a dialog in an XML map and opens it, and opens links given by name. A
 * link goes out either as a web or mail address or as a file of the "Document" folder, and in both
 * cases an empty answer from FOCheckLink is what lets it through. OpenDialogHelp applies the same
 * checks to what the map names before it hands over to OpenHelp.
 */
#include "dialoghelp.h"

#include "nqxml.h"
#include "programfolders.h"
#include "proxy/zelproxy.h"
#include "shape/folinks.h"
#include "shellopen.h"

#include <QtGlobal>

#include <filesystem>

namespace {

bool IsAddress(const CString& strLink)
{
    CString s(strLink);
    s.MakeLower();
    return s.Find(u"http://") == 0 || s.Find(u"https://") == 0 || s.Find(u"mailto:") == 0;
}

// The file of the "Document" folder that the help would open, or "" when it may not be opened.
CString CheckedDocumentFile(const CString& strName)
{
    const CString strPath = GetDocumentFilePath(strName);
    if (strPath.IsEmpty() || !FOCheckLink(strPath).IsEmpty()) {
        qWarning("%s: not opened: only documents of the \"Document\" folder are opened.", strName.ToUtf8().c_str());
        return CString();
    }
    return strPath;
}

}  // namespace

BOOL OpenDocumentLink(const CString& strLink)
{
    CString strTrimmed(strLink);
    strTrimmed.Trim();
    if (IsAddress(strTrimmed))
        return FOCheckLink(strTrimmed).IsEmpty() && ShellOpen(strTrimmed);
    // A file only when it exists inside the "Document" folder (links resolved).
    const bool bAbsolute = strTrimmed.Left(1) == u"/";
    const CString strPath = bAbsolute ? strTrimmed : GetDocumentFilePath(strTrimmed);
    std::error_code ec;
    // canonical follows symbolic links and ".." parts and gives an empty path for a file that does
    // not exist, which bInside then refuses.
    const auto file = std::filesystem::canonical(strPath.ToUtf8(), ec);
    const auto folder = std::filesystem::canonical(GetDocumentFilePath(u"").ToUtf8(), ec);
    bool bInside = !strPath.IsEmpty() && !file.empty() && !folder.empty() && std::filesystem::is_regular_file(file, ec);
    if (bInside) {
        // Inside the folder the relative path starts with a name, outside it with "..": for
        // /opt/Document, the file /opt/Document/a.pdf gives a.pdf and /opt/b.pdf gives ../b.pdf.
        const auto rel = file.lexically_relative(folder);
        bInside = !rel.empty() && *rel.begin() != "..";
    }
    if (!bInside || !FOCheckLink(CString::FromUtf8(file.string())).IsEmpty()) {
        qWarning("%s: not opened: only web addresses and documents of the \"Document\" folder are opened.",
                 strLink.ToUtf8().c_str());
        return FALSE;
    }
    return ShellOpen(CString::FromUtf8(file.string()));
}

void OpenDialogHelp(UINT nDialogId)
{
    OpenDialogHelp(nDialogId, u"ProcessorConfig.xml");
}

void OpenDialogHelp(UINT nDialogId, const CString& strMapFile)
{
    CString strHelpFile = u"Help.chm";
    CString strTitle = u"Pellarion Designer Help";
    CString strTopic;

    CString strMap = GetDocumentFilePath(strMapFile);
    if (!FileExists(strMap))
        strMap = GetDocumentFilePath(u"DesignerConfig.xml");
    if (!FileExists(strMap))
        return;

    CNQXml xml;
    // If the map does not load, the built-in names stay and the topic is empty, so the help file
    // itself is asked for.
    if (xml.Load(strMap)) {
        strHelpFile = xml.GetNodeString(u"Help/FileName", u"Help.chm");
        strTitle = xml.GetNodeString(u"Help/TitleName", u"Pellarion Designer Help");
        CNQXmlNode maps = xml.SelectNodes(u"Help/Dialog/Map");
        const int nCount = maps.GetNodeCount();
        for (int i = 0; i < nCount; ++i) {
            CNQXmlNode map = maps.GetItemNode(i);
            if (map.GetNodeInt(u"ID", 0) == static_cast<int>(nDialogId)) {
                strTopic = map.GetNodeString(u"Link", u"");
                break;
            }
        }
    }
    // What the map names is opened only as an address or a document of the "Document" folder.
    const bool bChm = GetFileExtension(strHelpFile).CompareNoCase(u".chm") == 0;
    if (bChm && IsAddress(strTopic)) {
        OpenDocumentLink(strTopic);
        return;
    }
    // A topic starting with "::" is a page inside the .chm, so the help file is what gets checked.
    // Another topic of a .chm is checked as a document itself; a help file of a different kind is
    // checked alone.
    if (!bChm || strTopic.Left(2) != u"::") {
        const CString& strOpened = bChm && !strTopic.IsEmpty() ? strTopic : strHelpFile;
        if (CheckedDocumentFile(strOpened).IsEmpty())
            return;
    } else if (CheckedDocumentFile(strHelpFile).IsEmpty()) {
        return;
    }
    OpenHelp(strHelpFile, strTitle, strTopic);
}

void InstallDialogHelp()
{
    FOGetProgramShellHooks().pfnOpenDialogHelp = OpenDialogHelp;
}
