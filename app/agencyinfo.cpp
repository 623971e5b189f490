/*
 * Fills the branding record in two passes: first the texts of the configuration file, then
 * built-in values for certain fields that are still empty. Because the second pass tests the
 * fields and not whether the file loaded, a missing file, a file without a record and a single
 * blank entry are all handled alike.
 */
#include "agencyinfo.h"

#include "nqxml.h"
#include "programfolders.h"

const char16_t CAgencyInfo::kEnglishBaseAddress[] = u"https://www.corvane-software.com/en";
const char16_t CAgencyInfo::kChineseBaseAddress[] = u"https://www.corvane-software.cn";
const char16_t CAgencyInfo::kSupportMail[] = u"support@corvane-software.com";

void CAgencyInfo::Load(int nLanguage)
{
    CNQXml xml;
    if (xml.Load(GetInstallConfigFilePath(u"Agency.xml"))) {
        CNQXmlNode info = xml.SelectNodes(u"Agency/Information");
        // Of several records only the first counts.
        if (info.GetNodeCount() > 0) {
            CNQXmlNode first = info.GetItemNode(0);
            m_strCompanyName = first.GetNodeString(u"CompanyName");
            m_strSoftwareTitle = first.GetNodeString(u"SoftwareTitle");
            m_strSupportEMail = first.GetNodeString(u"SupportEMail");
            m_strHomePage = first.GetNodeString(u"HomePage");
            m_strHelpPage = first.GetNodeString(u"HelpPage");
            // The daily tips, both splash pictures and the comments get no default further down,
            // so they stay empty when the file has none, and their users have to expect that.
            m_strTipsOfDay = first.GetNodeString(u"TipsOfDay");
            m_strDownload = first.GetNodeString(u"Download");
            m_strSample = first.GetNodeString(u"Sample");
            m_strSolutions = first.GetNodeString(u"Solutions");
            m_strDesignerSplash = first.GetNodeString(u"DesignerSplash");
            m_strProcessorSplash = first.GetNodeString(u"ProcessorSplash");
            m_strComments = first.GetNodeString(u"Comments");
            // The file writes a line break as the four characters \r\n; the next line is indented.
            m_strComments.Replace(u"\\r\\n", u"\r\n        ");
        }
    }

    // Any language value other than the Chinese one takes the English base. The download, sample
    // and solutions defaults build on this base, even when the file names another home page.
    const CString base = nLanguage == kChineseLanguage ? kChineseBaseAddress : kEnglishBaseAddress;
    if (m_strHomePage.IsEmpty())
        m_strHomePage = base;
    if (m_strSupportEMail.IsEmpty())
        m_strSupportEMail = kSupportMail;
    if (m_strSoftwareTitle.IsEmpty())
        m_strSoftwareTitle = u"Corvane Pellarion";
    if (m_strCompanyName.IsEmpty())
        m_strCompanyName = u"Corvane INC.";
    if (m_strHelpPage.IsEmpty())
        m_strHelpPage = GetDocumentFilePath(u"Help.chm");
    if (m_strDownload.IsEmpty())
        m_strDownload = base + u"/download.htm";
    if (m_strSample.IsEmpty())
        m_strSample = base + u"/product.htm";
    if (m_strSolutions.IsEmpty())
        m_strSolutions = base + u"/product.htm";
}
