#include "systemconfig.h"

#include "nqxml.h"
#include "programfolders.h"
#include "texthelpers.h"

namespace {

struct ConfigField {
    const char16_t* pszName;
    int CSystemConfig::*pField;
    int nDefault;
};

constexpr ConfigField kFields[] = {
    {u"SecondPrint", &CSystemConfig::m_nSecondPrint, 0},
    {u"HigntData", &CSystemConfig::m_nHigntData, 0},
    {u"HeaderFooter", &CSystemConfig::m_nHeaderFooter, 0},
    {u"MultiDbSupport", &CSystemConfig::m_nMultiDbSupport, 0},
    {u"NeedUserMGR", &CSystemConfig::m_nNeedUserMGR, 0},
    {u"NotNeedPWD", &CSystemConfig::m_nNotNeedPWD, 0},
    {u"PDFResolution", &CSystemConfig::m_nPDFResolution, 144},
    {u"UseMatchTray", &CSystemConfig::m_nUseMatchTray, 0},
};

CString ConfigFilePath()
{
    return GetInstallConfigFilePath(u"SystemConfig.xml");
}

}  // namespace

void CSystemConfig::Load()
{
    CNQXml xml;
    if (!xml.Load(ConfigFilePath()))
        return;
    CNQXmlNode config = xml.SelectNodes(u"Config");
    if (config.IsEmpty())
        return;
    for (const ConfigField& f : kFields)
        this->*f.pField = config.GetNodeInt(f.pszName, f.nDefault);
}

void CSystemConfig::Save() const
{
    CNQXml xml;
    if (!xml.CreateRoot(u"Config"))
        return;
    for (const ConfigField& f : kFields)
        xml.AddChildTextNode(f.pszName, IntToString(this->*f.pField));
    xml.SaveXml(ConfigFilePath());
}

CSystemConfig& GetSystemConfig()
{
    static CSystemConfig config;
    return config;
}
