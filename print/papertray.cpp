/*
 * Keeps two process-wide tables, the paper kind names and the printers' tray maps, and uses the
 * maps to turn a template page's paper kind into a tray number. LoadPrinterTrays has to run first:
 * it fills the names and appends the maps found in the XML file, and until then name and map
 * lookups fall back to their defaults. AssignPageTrays only reads the maps, while SavePrinterTrays
 * writes them out and drops them. Neither table has a lock around its content, so callers must not
 * use them from several threads at once.
 */
#include "papertray.h"

#include "manager/extabmodelmanager.h"
#include "nqxml.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "records/printertraymap.h"
#include "systemconfig.h"
#include "texthelpers.h"

#include <map>

namespace {

struct PaperKind {
    int nKey;
    UINT nStringId;
    const char16_t* pszText;  // when the string table has none
};

// The first entry doubles as the fallback of GetPaperKindName, so kind 0 must stay in front. From
// key 1 on, the number in the text is one below the key: key 3 reads "2: Normal (1)".
constexpr PaperKind kPaperKinds[kPaperKindCount] = {
    {0, 3686, u"-: Undefine"},    {1, 3606, u"0: Auto Paper"},   {2, 3691, u"1: Cover paper."},
    {3, 3687, u"2: Normal (1)"},  {4, 3688, u"3: Normal (2)"},   {5, 3689, u"4: Special paper"},
    {6, 3690, u"5: Back cover paper."},
};

std::map<int, CString>& PaperKindNames()
{
    static std::map<int, CString> names;
    return names;
}

CString LoadKindText(const PaperKind& kind)
{
    CString text;
    if (!text.LoadString(kind.nStringId))
        text = kind.pszText;
    return text;
}

CString TrayFilePath()
{
    return GetConfigFilePath(u"PrinterPaperTray.xml");
}

}  // namespace

CString GetPaperKindName(int nKind)
{
    const auto& names = PaperKindNames();
    const auto it = names.find(nKind);
    return it != names.end() ? it->second : LoadKindText(kPaperKinds[0]);
}

int FindPaperKindByName(const CString& strName)
{
    // The map runs in ascending key order, so of two kinds with the same text the lower key wins.
    for (const auto& [nKey, strKindName] : PaperKindNames())
        if (strKindName == strName)
            return nKey;
    return 0;
}

std::vector<std::unique_ptr<CPrinterTrayMap>>& GetPrinterTrayList()
{
    static std::vector<std::unique_ptr<CPrinterTrayMap>> list;
    return list;
}

void LoadPrinterTrays()
{
    auto& names = PaperKindNames();
    // The names are rebuilt before the file is read, so they are complete even when the load fails
    // and the function returns early.
    names.clear();
    for (const PaperKind& kind : kPaperKinds)
        names[kind.nKey] = LoadKindText(kind);

    CNQXml xml;
    if (!xml.Load(TrayFilePath()))
        return;
    CNQXmlNode printers = xml.SelectNodes(u"Printers/Printer");
    const int nPrinters = printers.GetNodeCount();
    for (int i = 0; i < nPrinters; ++i) {
        CNQXmlNode printer = printers.GetItemNode(i);
        auto map = std::make_unique<CPrinterTrayMap>(printer.GetNodeString(u"PrinterName", u""));
        CNQXmlNode trays = printer.SelectChildNodes(u"PaperTray");
        const int nTrays = trays.GetNodeCount();
        for (int j = 0; j < nTrays; ++j) {
            CNQXmlNode tray = trays.GetItemNode(j);
            const int nKind = tray.GetNodeInt(u"PaperType", 0);
            for (int k = 0; k < CPrinterTrayMap::nPaperKinds; ++k) {
                // A kind the map does not hold is skipped, and a later entry for the same kind
                // overwrites an earlier one.
                if (map->m_nPaperKinds[k] == nKind) {
                    map->m_nTrayIndex[k] = tray.GetNodeInt(u"BinIndex", 0);
                    break;
                }
            }
        }
        GetPrinterTrayList().push_back(std::move(map));
    }
}

void SavePrinterTrays()
{
    auto& list = GetPrinterTrayList();
    CNQXml xml;
    if (xml.CreateRoot(u"Printers")) {
        for (const auto& map : list) {
            xml.AddChildElement(u"Printer");
            xml.AddChildTextNode(u"PrinterName", map->m_strPrinterName);
            for (int k = 0; k < CPrinterTrayMap::nPaperKinds; ++k) {
                xml.AddChildElement(u"PaperTray");
                xml.AddChildTextNode(u"PaperType", IntToString(map->m_nPaperKinds[k]));
                xml.AddChildTextNode(u"BinIndex", IntToString(map->m_nTrayIndex[k]));
                // Steps back to the printer element; without it the next tray would nest inside
                // this one.
                xml.ReturnToParent();
            }
            xml.ReturnToParent();
        }
        xml.SaveXml(TrayFilePath());
    }
    // Destroys the maps, so pointers obtained from FindPrinterTrayMap end here.
    list.clear();
}

CPrinterTrayMap* FindPrinterTrayMap(const CString& strPrinterName)
{
    for (const auto& map : GetPrinterTrayList())
        if (map->m_strPrinterName == strPrinterName)
            return map.get();
    return nullptr;
}

void AssignPageTrays(CExtTabModelManager& tmpl, const CString& strPrinterName)
{
    if (GetSystemConfig().m_nUseMatchTray != 1)
        return;
    const int nPages = tmpl.GetPageCount();
    int nFirstKind = 0;
    // Pages before the first one with a kind get -1 here. With kinds 0, 0, 3 the loop stops at
    // index 2 and the second loop sets all three pages; with no kind on any page the map is never
    // looked up.
    for (; nFirstKind < nPages; ++nFirstKind) {
        CExtTabModel* pPage = tmpl.GetTemplatePage(nFirstKind);
        if (!pPage)
            continue;
        CPXModelPageProperty& prop = pPage->GetPageProperty();
        if (prop.m_nPaperKind != 0)
            break;
        prop.m_nPaperSource = -1;
    }
    if (nFirstKind >= nPages)
        return;
    const CPrinterTrayMap* pMap = FindPrinterTrayMap(strPrinterName);
    for (int i = 0; i < nPages; ++i) {
        CExtTabModel* pPage = tmpl.GetTemplatePage(i);
        if (!pPage)
            continue;
        CPXModelPageProperty& prop = pPage->GetPageProperty();
        const int nTray = pMap && prop.m_nPaperKind != 0 ? pMap->GetTrayForPaper(prop.m_nPaperKind) : -1;
        prop.m_nPaperSource = static_cast<short>(nTray);
    }
}
