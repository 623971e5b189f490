#include "dialoghelp.h"

#include "nqxml.h"
#include "programfolders.h"
#include "proxy/zelproxy.h"

void OpenDialogHelp(UINT nDialogId)
{
    CString strHelpFile = u"Help.chm";
    CString strTitle = u"Pellarion Designer Help";
    CString strTopic;

    CString strMap = GetDocumentFilePath(u"ProcessorConfig.xml");
    if (!FileExists(strMap))
        strMap = GetDocumentFilePath(u"DesignerConfig.xml");
    if (!FileExists(strMap))
        return;

    CNQXml xml;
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
    OpenHelp(strHelpFile, strTitle, strTopic);
}

void InstallDialogHelp()
{
    FOGetProgramShellHooks().pfnOpenDialogHelp = OpenDialogHelp;
}
