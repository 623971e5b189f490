#pragma once
// The check-sheet import: a check-sheet file defines the tables of a new database (a main table
// of customer fields, one table per tab of each business section, three statistics tables);
// the data file's customers are then written into them one by one.
#include "nqxml.h"
#include "public/vdpwriter.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class CheckSheetImport {
public:
    CheckSheetImport();
    virtual ~CheckSheetImport();
    CheckSheetImport(const CheckSheetImport&) = delete;
    CheckSheetImport& operator=(const CheckSheetImport&) = delete;

    // Forgets every table and field map.
    void ClearMaps();
    // Creates the tables that the check sheet's "checksheet" element defines; false when the
    // node is empty.
    bool CreateTables(CNQXmlNode node);
    // Imports one customer ("checksheet" element of the data file): 1 imported, 0 in part or
    // not at all, -1 stop the import.
    int ReadRecord(CNQXmlNode node);

    // Captions lose every "(...)" part (half-width parentheses); a "(" without a ")" after it
    // keeps the rest as it is.
    static CString CleanCaption(const CString& strCaption);

    // Asked on an undefined node or field (texts of messages 31 and 30, filled): IDYES skips,
    // IDNO stops. Without an answerer the answer is IDYES.
    std::function<int(const CString& strQuestion)> m_fnAsk;
    CString m_strFieldUndefined = u"Field [%s] Undefined\r\nCheck Sheet XML [%s] Node.\r\nContinue, Yes/NO?";
    CString m_strNodeUndefined = u"Node [%s] Undefined.\r\nCheck Sheet XML File.\r\nContinue, Yes/NO?";

    std::atomic<bool> m_bStop{false};
    bool m_bNoTable = false;

    static constexpr const char16_t* kMainTable = u"基本信息区";
    static constexpr const char16_t* kKeyElement = u"CISNO";
    static constexpr const char16_t* kKeyColumn = u"客户信息号";
    static constexpr const char16_t* kOrderColumn = u"QRTM排序";

protected:
    // A table writer for the named table (tests record what is written).
    virtual std::unique_ptr<CFoTabelInfo> MakeTable(const CString& strName);

private:
    using FieldMap = std::map<CString, CString>;

    int Ask(const CString& strQuestion);
    int AskNode(const CString& strName);
    int AskField(LPCTSTR lpszPrefix, const CString& strField, const CString& strNode);
    void CreateStatisticsTables();
    void CreateTabTable(const CString& strKey, CNQXmlNode tab);
    int ReadSection(CNQXmlNode section);
    int ReadTab(CNQXmlNode tab, const CString& strKey);
    void WriteTotalLine(CNQXmlNode total, CFoTabelInfo& table, const FieldMap& fields, int& nOrder);
    void WriteHeadLine(CNQXmlNode head, CFoTabelInfo& table, const FieldMap& fields, int& nOrder);
    void WriteStatistics(CNQXmlNode tongji);
    void StartRow(CFoTabelInfo& table, CFoRecordInfo& record, int& nOrder);
    void AddSummaryColumns(CFoTabelInfo& table);
    void AddSummaryValues(CNQXmlNode customer, CFoTabelInfo& table, CFoRecordInfo& record);

    CString m_strKeyValue;
    std::map<CString, FieldMap> m_fieldMaps;
    std::map<CString, std::unique_ptr<CFoTabelInfo>> m_tables;
    std::unique_ptr<CFoTabelInfo> m_statTables[3];
    int m_nStatOrder = 1;
    std::unique_ptr<CFoRecordInfo> m_pSectionLabel;
    std::unique_ptr<CFoRecordInfo> m_pGroupLabel;
};
