#include "checksheetimport.h"

#include "winapp.h"

#include <algorithm>
#include <vector>

namespace {

// One summary column: a numbered tab range of a section, or (no section) a list of paths.
struct CsSummaryGroup {
    const char16_t* pszSection;
    int nFrom;
    int nTo;
    const char16_t* pszName;
    std::vector<const char16_t*> paths;
};

const std::vector<CsSummaryGroup>& CsSummaryGroups()
{
    static const std::vector<CsSummaryGroup> groups = {
        {u"busi-cunkuan1", 1, 5, nullptr, {}},
        {u"busi-cunkuan1", 6, 10, nullptr, {}},
        {u"busi-credit_deposit", 1, 3, nullptr, {}},
        {u"busi-cunkuan2", 1, 13, nullptr, {}},
        {u"busi-credit_deposit2", 1, 3, nullptr, {}},
        {u"busi-cunkuan3", 1, 5, nullptr, {}},
        {u"busi-cunkuan3", 6, 10, nullptr, {}},
        {nullptr, 0, 0, u"busi-TouZhi-JiJin",
         {u"busi-jijinfene/tab1", u"busi-jijinmingxi/tab1", u"busi-jijindingtou/tab1", u"busi-jijinchicang/tab1"}},
        {nullptr, 0, 0, u"busi-TouZhi-QiTa",
         {u"busi-zaiquan/tab1", u"busi-huangjin/tab1", u"busi-pinpaijin/tab1", u"busi-yinhanglicai/tab1"}},
        {u"busi-yinhangbaoxian", 1, 2, nullptr, {}},
        {u"busi-cunguan", 1, 1, nullptr, {}},
        {u"busi-daikuan1", 1, 1, nullptr, {}},
        {u"busi-credit_loan", 1, 3, nullptr, {}},
        {u"busi-credit_loan2", 1, 3, nullptr, {}},
        {u"busi-daikuan2", 1, 1, nullptr, {}},
        {u"busi-credit_detail", 1, 3, nullptr, {}},
        {u"busi-other_detail", 1, 7, nullptr, {}},
        {u"busi-ppjdetail", 1, 1, nullptr, {}},
    };
    return groups;
}

CString CsSummaryName(const CsSummaryGroup& g)
{
    if (g.pszName)
        return g.pszName;
    CString s;
    s.Format(u"%s-%02d-%02d", g.pszSection, g.nFrom, g.nTo);
    return s;
}

// The statistics columns, in order.
const char16_t* const kCsStatColumns[8] = {u"客户信息号", u"QRTM排序", u"资产名称", u"上期资产余额",
                                           u"本期资产余额", u"负债名称", u"上期负债余额", u"本期负债余额"};

// One step of the statistics: an optional label (1 section, 2 group), an optional fill of a
// table (1-3) from a left and a right tab (0: none), and the label kind dropped afterwards.
struct CsStatStep {
    int nLabel;
    const char16_t* pszLeft;
    const char16_t* pszRight;
    int nTable;
    int nLeftTab;
    int nRightTab;
    int nDrop;
};

const CsStatStep kCsStatSteps[] = {
    {0, nullptr, nullptr, 1, 1, 3, 0},
    {0, nullptr, nullptr, 1, 2, 4, 0},
    {0, nullptr, nullptr, 1, 5, 6, 0},
    {1, u"（1）储蓄存款资产：", u"", 2, 7, 11, 1},
    {1, u"（2）投资理财资产：", u"", 2, 8, 0, 1},
    {1, u"（3）券商资金账户资产：", u"", 2, 9, 0, 1},
    {0, nullptr, nullptr, 2, 10, 12, 0},
    {0, nullptr, nullptr, 2, 13, 14, 0},
    {1, u"固定收益资产：", u"短期负债：", 0, 0, 0, 0},
    {2, u"（1）活期类", u"", 3, 15, 18, 2},
    {2, u"（2）定期类", u"", 3, 16, 0, 2},
    {0, nullptr, nullptr, 3, 17, 19, 1},
    {1, u"非固定收益资产：", u"长期负债：", 0, 0, 0, 0},
    {2, u"（1）基金", u"", 3, 20, 30, 2},
    {2, u"（2）黄金", u"", 3, 21, 31, 2},
    {2, u"（3）本外币理财产品", u"", 3, 22, 0, 2},
    {0, nullptr, nullptr, 3, 23, 0, 0},
    {0, nullptr, nullptr, 3, 24, 0, 2},
    {0, nullptr, nullptr, 3, 25, 0, 0},
    {0, nullptr, nullptr, 3, 26, 0, 1},
    {0, nullptr, nullptr, 3, 29, 32, 0},
    {0, nullptr, nullptr, 3, 33, 34, 0},
};

// Captions whose column takes a tab's total line, in order of preference.
const char16_t* const kCsTotalCaptions[] = {u"余额", u"申（认）购金额", u"债券参考市值", u"账户参考市值", u"参考市值"};

bool CsIsSkipped(const CString& strName)
{
    return strName.IsEmpty() || strName == u"#comment";
}

CString CsOrder(int n)
{
    CString s;
    s.Format(u"%04d", n);
    return s;
}

void CsAppend(CFoTabelInfo& table, CFoRecordInfo& record, const CString& strColumn, const CString& strValue)
{
    table.m_arrColumns.Add(strColumn);
    record.m_arrValues.Add(strValue);
}

void CsClear(CFoTabelInfo& table, CFoRecordInfo& record)
{
    table.m_arrColumns.RemoveAll();
    record.m_arrValues.RemoveAll();
}

CString CsLookup(const std::map<CString, CString>& fields, const CString& strName)
{
    const auto it = fields.find(strName);
    return it == fields.end() ? CString() : it->second;
}

// The three cells of one side of a statistics row.
void CsStatCells(CNQXmlNode& rows, int nIndex, CFoRecordInfo& record)
{
    CString a, b, c;
    if (nIndex < rows.GetNodeCount()) {
        CNQXmlNode row = rows.GetItemNode(nIndex);
        const int nChildren = row.GetChildNodes().GetNodeCount();
        if (nChildren == 3) {
            a = row.GetNodeString(u"a", u"");
            b = row.GetNodeString(u"b", u"");
            c = row.GetNodeString(u"c", u"");
        } else if (nChildren == 2) {
            b = row.GetNodeString(u"a", u"");
            c = row.GetNodeString(u"b", u"");
        }
    }
    record.m_arrValues.Add(a);
    record.m_arrValues.Add(b);
    record.m_arrValues.Add(c);
}

}  // namespace

CheckSheetImport::CheckSheetImport() = default;

CheckSheetImport::~CheckSheetImport() = default;

std::unique_ptr<CFoTabelInfo> CheckSheetImport::MakeTable(const CString& strName)
{
    return std::make_unique<CFoTabelInfo>(strName);
}

CString CheckSheetImport::CleanCaption(const CString& strCaption)
{
    CString s(strCaption);
    for (;;) {
        const int nOpen = s.Find(u'(');
        if (nOpen < 0)
            break;
        const int nClose = s.Find(u')', nOpen);
        if (nClose < 0)
            break;
        s = s.Left(nOpen) + s.Mid(nClose + 1);
    }
    return s;
}

void CheckSheetImport::ClearMaps()
{
    m_fieldMaps.clear();
    m_tables.clear();
}

int CheckSheetImport::Ask(const CString& strQuestion)
{
    return m_fnAsk ? m_fnAsk(strQuestion) : IDYES;
}

int CheckSheetImport::AskNode(const CString& strName)
{
    CString s;
    s.Format(m_strNodeUndefined.GetString(), strName.GetString());
    return Ask(s);
}

int CheckSheetImport::AskField(LPCTSTR lpszPrefix, const CString& strField, const CString& strNode)
{
    CString s;
    s.Format(m_strFieldUndefined.GetString(), strField.GetString(), strNode.GetString());
    return Ask(CString(lpszPrefix) + s);
}

bool CheckSheetImport::CreateTables(CNQXmlNode node)
{
    if (node.IsEmpty())
        return false;
    const CString strMainKey = node.GetNodeName();
    CNQXmlNode children = node.GetChildNodes();
    for (int i = 0; i < children.GetNodeCount(); ++i) {
        CNQXmlNode child = children.GetItemNode(i);
        const CString strName = child.GetNodeName();
        // Comments, text and other nodes that are no elements define nothing.
        if (strName.IsEmpty() || strName[0] == u'#')
            continue;
        if (strName == u"busi-tongji") {
            CreateStatisticsTables();
        } else if (strName.Find(u"busi-") >= 0) {
            CNQXmlNode tabs = child.GetChildNodes();
            for (int t = 0; t < tabs.GetNodeCount(); ++t) {
                CNQXmlNode tab = tabs.GetItemNode(t);
                const CString strTab = tab.GetNodeName();
                if (!CsIsSkipped(strTab))
                    CreateTabTable(strName + u"+" + strTab, tab);
            }
        } else {
            if (!m_bNoTable && !m_tables.count(strMainKey)) {
                m_fieldMaps[strMainKey];
                auto pTable = MakeTable(kMainTable);
                pTable->CreateTable();
                m_tables[strMainKey] = std::move(pTable);
            }
            const CString strCaption = CleanCaption(child.GetNodeText());
            const auto map = m_fieldMaps.find(strMainKey);
            if (map != m_fieldMaps.end())
                map->second[strName] = strCaption;
            const auto table = m_tables.find(strMainKey);
            if (table != m_tables.end())
                table->second->AddColume(strCaption);
        }
    }
    const auto table = m_tables.find(strMainKey);
    if (table != m_tables.end())
        AddSummaryColumns(*table->second);
    return true;
}

void CheckSheetImport::AddSummaryColumns(CFoTabelInfo& table)
{
    for (const CsSummaryGroup& g : CsSummaryGroups())
        table.AddColume(CsSummaryName(g));
}

void CheckSheetImport::CreateStatisticsTables()
{
    static const char16_t* const names[3] = {u"统计-财务状况表1", u"统计-财务状况表2", u"统计-财务状况表3"};
    for (int i = 0; i < 3; ++i) {
        m_statTables[i] = MakeTable(names[i]);
        CFoTabelInfo& table = *m_statTables[i];
        table.CreateTable();
        for (const char16_t* pszColumn : kCsStatColumns)
            table.AddColume(pszColumn);
        table.m_arrColumns.RemoveAll();
        for (const char16_t* pszColumn : kCsStatColumns)
            table.m_arrColumns.Add(pszColumn);
    }
}

void CheckSheetImport::CreateTabTable(const CString& strKey, CNQXmlNode tab)
{
    CNQXmlNode children = tab.GetChildNodes();
    for (int i = 0; i < children.GetNodeCount(); ++i) {
        CNQXmlNode child = children.GetItemNode(i);
        if (!m_bNoTable && !m_tables.count(strKey)) {
            m_fieldMaps[strKey];
            auto pTable = MakeTable(strKey);
            pTable->CreateTable();
            pTable->AddColume(kKeyColumn);
            pTable->AddColume(kOrderColumn);
            m_tables[strKey] = std::move(pTable);
        }
        if (child.GetNodeName() != u"lists")
            continue;
        CNQXmlNode cells = child.SelectSingleChildNode(u"list").GetChildNodes();
        const auto map = m_fieldMaps.find(strKey);
        const auto table = m_tables.find(strKey);
        for (int c = 0; c < cells.GetNodeCount(); ++c) {
            CNQXmlNode cell = cells.GetItemNode(c);
            const CString strCaption = CleanCaption(cell.GetNodeText());
            if (map != m_fieldMaps.end())
                map->second[cell.GetNodeName()] = strCaption;
            if (table != m_tables.end())
                table->second->AddColume(strCaption);
        }
    }
}

int CheckSheetImport::ReadRecord(CNQXmlNode node)
{
    if (node.IsEmpty())
        return 0;
    const CString strNode = node.GetNodeName();
    const auto table = m_tables.find(strNode);
    const auto map = m_fieldMaps.find(strNode);
    if (table == m_tables.end() || map == m_fieldMaps.end())
        return AskNode(strNode) == IDYES ? 0 : -1;
    CFoTabelInfo& main = *table->second;
    const FieldMap& fields = map->second;
    CFoRecordInfo record;
    CsClear(main, record);
    m_strKeyValue = node.GetNodeString(kKeyElement, u"");
    int nResult = 1;
    bool bFirstWrite = true;
    CNQXmlNode children = node.GetChildNodes();
    const int nCount = children.GetNodeCount();
    for (int i = 0; i < nCount; ++i) {
        CNQXmlNode child = children.GetItemNode(i);
        const CString strName = child.GetNodeName();
        if (!strName.IsEmpty() && strName.Find(u'#') < 0) {
            if (strName == u"busi-tongji") {
                if (m_statTables[0])
                    WriteStatistics(child);
            } else if (strName.Find(u"busi-") >= 0) {
                if (ReadSection(child) == -1)
                    return -1;
            } else {
                const CString strCaption = CsLookup(fields, strName);
                if (!strCaption.IsEmpty())
                    CsAppend(main, record, strCaption, child.GetNodeText());
                else
                    nResult = AskField(u"Main:", strName, strNode) == IDYES ? 0 : -1;
            }
        }
        const bool bLast = i == nCount - 1;
        if (i % 11 == 10 || bLast) {
            const bool bWritten = bFirstWrite ? main.AddRecord(record) : main.UpdateRecord(record);
            bFirstWrite = false;
            CsClear(main, record);
            if (!bWritten)
                return 0;
        }
        if (bLast) {
            AddSummaryValues(node, main, record);
            main.UpdateRecord(record);
            CsClear(main, record);
        }
    }
    return nResult;
}

void CheckSheetImport::AddSummaryValues(CNQXmlNode customer, CFoTabelInfo& table, CFoRecordInfo& record)
{
    for (const CsSummaryGroup& g : CsSummaryGroups()) {
        bool bFound = false;
        if (g.pszSection) {
            for (int n = g.nFrom; n <= g.nTo && !bFound; ++n) {
                CString strPath;
                strPath.Format(u"%s/tab%d", g.pszSection, n);
                bFound = !customer.SelectSingleChildNode(strPath).IsEmpty();
            }
        } else {
            for (const char16_t* pszPath : g.paths)
                bFound = bFound || !customer.SelectSingleChildNode(pszPath).IsEmpty();
        }
        CsAppend(table, record, CsSummaryName(g), bFound ? u"是" : u"否");
    }
}

int CheckSheetImport::ReadSection(CNQXmlNode section)
{
    const CString strSection = section.GetNodeName();
    CNQXmlNode tabs = section.GetChildNodes();
    for (int i = 0; i < tabs.GetNodeCount(); ++i) {
        CNQXmlNode tab = tabs.GetItemNode(i);
        const CString strTab = tab.GetNodeName();
        if (CsIsSkipped(strTab))
            continue;
        if (ReadTab(tab, strSection + u"+" + strTab) == -1)
            return -1;
    }
    return 1;
}

void CheckSheetImport::StartRow(CFoTabelInfo& table, CFoRecordInfo& record, int& nOrder)
{
    CsClear(table, record);
    CsAppend(table, record, kKeyColumn, m_strKeyValue);
    CsAppend(table, record, kOrderColumn, CsOrder(nOrder++));
}

int CheckSheetImport::ReadTab(CNQXmlNode tab, const CString& strKey)
{
    if (tab.IsEmpty())
        return 0;
    const auto tableIt = m_tables.find(strKey);
    const auto mapIt = m_fieldMaps.find(strKey);
    if (tableIt == m_tables.end() || mapIt == m_fieldMaps.end())
        return AskNode(strKey) == IDYES ? 0 : -1;
    CFoTabelInfo& table = *tableIt->second;
    const FieldMap& fields = mapIt->second;
    int nOrder = 0;
    CNQXmlNode head;
    CNQXmlNode children = tab.GetChildNodes();
    for (int i = 0; i < children.GetNodeCount(); ++i) {
        CNQXmlNode child = children.GetItemNode(i);
        const CString strName = child.GetNodeName();
        if (CsIsSkipped(strName))
            continue;
        if (strName == u"lists") {
            CNQXmlNode rows = child.SelectChildNodes(u"list");
            for (int r = 0; r < rows.GetNodeCount(); ++r) {
                CNQXmlNode row = rows.GetItemNode(r);
                CFoRecordInfo record;
                StartRow(table, record, nOrder);
                bool bFirstWrite = true;
                CNQXmlNode cells = row.GetChildNodes();
                const int nCells = cells.GetNodeCount();
                for (int j = 0; j < nCells; ++j) {
                    CNQXmlNode cell = cells.GetItemNode(j);
                    const CString strCell = cell.GetNodeName();
                    const CString strCaption = CsLookup(fields, strCell);
                    if (strCaption.IsEmpty())
                        return AskField(u"Sub:", strCell, strKey) == IDYES ? 0 : -1;
                    CsAppend(table, record, strCaption, cell.GetNodeText());
                    if (j % 11 == 10 || j == nCells - 1) {
                        if (bFirstWrite)
                            table.AddRecord(record);
                        else
                            table.UpdateRecord(record);
                        bFirstWrite = false;
                        CsClear(table, record);
                    }
                }
            }
            CNQXmlNode total = child.SelectSingleChildNode(u"ltotal");
            if (!total.IsEmpty())
                WriteTotalLine(total, table, fields, nOrder);
        } else if (strName == u"ltotal") {
            WriteTotalLine(child, table, fields, nOrder);
        } else if (strName == u"head") {
            head = child;
        }
    }
    if (!head.IsEmpty())
        WriteHeadLine(head, table, fields, nOrder);
    return 1;
}

void CheckSheetImport::WriteTotalLine(CNQXmlNode total, CFoTabelInfo& table, const FieldMap& fields, int& nOrder)
{
    CFoRecordInfo record;
    StartRow(table, record, nOrder);
    const CString strSum1 = total.GetNodeString(u"sum1", u"");
    const CString strSum2 = total.GetNodeString(u"sum2", u"");
    auto found = fields.end();
    for (auto it = fields.begin(); it != fields.end() && found == fields.end(); ++it)
        for (const char16_t* pszCaption : kCsTotalCaptions)
            if (it->second == pszCaption) {
                found = it;
                break;
            }
    if (found == fields.end() || found->first.IsEmpty())
        return;
    const char16_t chName = found->first[0];
    const CString strPrevious = CsLookup(fields, CString(std::u16string(1, char16_t(chName - 1)).c_str()));
    if (strPrevious.IsEmpty())
        return;
    CsAppend(table, record, strPrevious, u"合计");
    CsAppend(table, record, found->second, strSum1);
    const CString strNext = CsLookup(fields, CString(std::u16string(1, char16_t(chName + 1)).c_str()));
    if (!strSum2.IsEmpty() && !strNext.IsEmpty())
        CsAppend(table, record, strNext, strSum2);
    table.AddRecord(record);
}

void CheckSheetImport::WriteHeadLine(CNQXmlNode head, CFoTabelInfo& table, const FieldMap& fields, int& nOrder)
{
    if (head.IsEmpty())
        return;
    CFoRecordInfo record;
    StartRow(table, record, nOrder);
    const CString values[4] = {head.GetNodeString(u"m", u""), head.GetNodeString(u"n", u""),
                               head.GetNodeString(u"o", u""), head.GetNodeString(u"p", u"")};
    if (fields.empty())
        return;
    static const char16_t* const names[] = {u"no", u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"};
    int nStart = 0;
    if (CsLookup(fields, names[0]).IsEmpty()) {
        if (CsLookup(fields, names[1]).IsEmpty())
            return;
        nStart = 1;
    }
    static const char16_t* const labels[4] = {u"新增综合贡献积分", u"新增特定活动2积分", u"新增特定活动5积分",
                                              u"新增联名积分"};
    CString captions[8];
    for (int k = 0; k < 8; ++k) {
        captions[k] = CsLookup(fields, names[nStart + k]);
        if (captions[k].IsEmpty())
            return;
    }
    for (int k = 0; k < 4; ++k) {
        CsAppend(table, record, captions[2 * k], labels[k]);
        CsAppend(table, record, captions[2 * k + 1], values[k]);
    }
    table.AddRecord(record);
}

void CheckSheetImport::WriteStatistics(CNQXmlNode tongji)
{
    m_nStatOrder = 1;
    m_pSectionLabel.reset();
    m_pGroupLabel.reset();
    auto makeLabel = [this](const char16_t* pszLeft, const char16_t* pszRight) {
        auto p = std::make_unique<CFoRecordInfo>();
        p->m_arrValues.Add(m_strKeyValue);
        p->m_arrValues.Add(CsOrder(m_nStatOrder++));
        for (const char16_t* psz : {pszLeft, u"", u"", pszRight, u"", u""})
            p->m_arrValues.Add(psz);
        return p;
    };
    auto selectRows = [&tongji](int nTab) {
        if (nTab <= 0)
            return CNQXmlNode();
        CString strPath;
        strPath.Format(u"tab%d/lists/list", nTab);
        return tongji.SelectChildNodes(strPath);
    };
    for (const CsStatStep& step : kCsStatSteps) {
        if (step.nLabel == 1)
            m_pSectionLabel = makeLabel(step.pszLeft, step.pszRight);
        else if (step.nLabel == 2)
            m_pGroupLabel = makeLabel(step.pszLeft, step.pszRight);
        if (step.nTable > 0) {
            CFoTabelInfo& table = *m_statTables[step.nTable - 1];
            CNQXmlNode left = selectRows(step.nLeftTab);
            CNQXmlNode right = selectRows(step.nRightTab);
            const int nRows = std::max(left.GetNodeCount(), right.GetNodeCount());
            for (int i = 0; i < nRows; ++i) {
                for (std::unique_ptr<CFoRecordInfo>* pLabel : {&m_pSectionLabel, &m_pGroupLabel})
                    if (*pLabel) {
                        table.AddRecord(**pLabel);
                        pLabel->reset();
                    }
                CFoRecordInfo record;
                record.m_arrValues.Add(m_strKeyValue);
                record.m_arrValues.Add(CsOrder(m_nStatOrder++));
                CsStatCells(left, i, record);
                CsStatCells(right, i, record);
                table.AddRecord(record);
            }
        }
        if (step.nDrop == 1)
            m_pSectionLabel.reset();
        else if (step.nDrop == 2)
            m_pGroupLabel.reset();
    }
}
