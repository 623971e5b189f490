#pragma once
// The print list of a template: how many print units a job has and, when records need pages
// of their own, the record, page of record and pages of record of every unit.
#include "coll.h"

class CPrintList {
public:
    // One entry: the record (0-based), its page (0-based) and the pages the record needs.
    void Add(int nRecord, int nPage, int nPages)
    {
        m_arRecords.Add(nRecord);
        m_arLayoutPages.Add(nPage);
        m_arPagesOfRecord.Add(nPages);
    }
    int GetRecord(INT_PTR nIndex) const { return m_arRecords.GetAt(nIndex); }
    int GetLayoutPage(INT_PTR nIndex) const { return m_arLayoutPages.GetAt(nIndex); }
    int GetPagesOfRecord(INT_PTR nIndex) const { return m_arPagesOfRecord.GetAt(nIndex); }
    INT_PTR GetEntryCount() const { return m_arRecords.GetSize(); }
    // Empties the flag, the unit count and the entries; the running quantities stay.
    void Clear()
    {
        m_bUsesList = 0;
        m_nUnitCount = 0;
        m_arRecords.RemoveAll();
        m_arLayoutPages.RemoveAll();
        m_arPagesOfRecord.RemoveAll();
    }

    // 1 when the last build made entries, 0 when its units are computed.
    int m_bUsesList = 0;
    // Print units of the last build (at least 1 after a build).
    int m_nUnitCount = 0;
    // Quantity mode without entries: after record i, the sum of the quantities of records 0..i.
    CArray<int, int> m_arRunning;

private:
    CArray<int, int> m_arRecords;
    CArray<int, int> m_arLayoutPages;
    CArray<int, int> m_arPagesOfRecord;
};
