#pragma once
// The month sheet of the calendar shape: a title band with the month's name, the weekday row
// from Sunday on and up to six rows of day cells. It has no window; its owner gives it a
// rectangle and colours before every drawing.
#include "coll.h"
#include "gditypes.h"

class CDC;
class CFile;

// The Julian Day Number of a date (month 1-12), Gregorian from 15 October 1582 on.
long FOJulianDay(int nMonth, int nDay, int nYear);

class CFODayObj : public CObject {
    DECLARE_SERIAL(CFODayObj)
public:
    CFODayObj() = default;
    // The archive holds nothing of the cell.
    void Serialize(CArchive&) override {}
    // A cell with the defaults; nothing of the source is copied.
    virtual CFODayObj* Clone() const { return new CFODayObj; }
    // The day centred in the cell in the DC's text colour.
    virtual void DrawNormal(CDC* pDC);
    virtual void DrawSelected(CDC* pDC) { DrawNormal(pDC); }
    virtual void OnHook(int) {}
    // Transparent, the normal look, the mode restored.
    virtual void Draw(CDC* pDC);

    RECT m_rect{};
    CString m_strText;
    int m_nDay = 1;
    int m_nMonth = 1;
    int m_nYear = 1900;
    int m_nColumn = 0;
    int m_nRowParity = 1;
};

class CFOYueObj : public CObject {
    DECLARE_SERIAL(CFOYueObj)
public:
    // -1 takes the part of today's date; month 1-12 and day 1-31 otherwise.
    CFOYueObj(int nYear = -1, int nMonth = -1, int nDay = -1);
    ~CFOYueObj() override;
    CFOYueObj(const CFOYueObj&) = delete;
    CFOYueObj& operator=(const CFOYueObj&) = delete;
    // The archive holds nothing of the month.
    void Serialize(CArchive&) override {}
    // Today's month with a default cell for each of the source's cells.
    virtual CFOYueObj* Clone() const;
    // The object's archive in a file (replaced whole) and back; an empty file loads nothing.
    // FALSE when the file cannot be written or read.
    virtual BOOL SaveToFile(const CString& strPath);
    virtual BOOL LoadFromFile(const CString& strPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // Deletes the day cells and lays them out again.
    void RemoveAllCells();
    void BuildDays();
    void Draw(CDC* pDC);
    int GetDaysInMonth() const;
    BOOL IsLeapYear() const;
    // 0 for Sunday to 6 for Saturday.
    int GetFirstWeekday() const;
    int GetCellCount() const { return static_cast<int>(m_days.GetCount()); }
    CFODayObj* GetCell(int nIndex) const;

    int m_nYear;
    int m_nMonth;  // 0 = January
    int m_nDay;    // 0 = the first
    CObList m_days{10};
    short m_nRowHeight = 0;
    short m_nColumnWidth = 0;
    int m_nRows = 8;
    int m_nColumns = 7;
    int m_nMargin = 4;
    int m_nGridStyle = 1;
    RECT m_rcDraw{};
    RECT m_rcTitleLeft{};
    RECT m_rcTitleRight{};
    RECT m_rcTitle{};
    // Kept for the owner, which stores them; nothing here reads them.
    int m_nSetting1 = 1;
    int m_nSetting2 = 1;
    int m_nYearSetting;
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = 0;
    COLORREF m_crTitleBack;
    COLORREF m_crTitleText = RGB(255, 255, 255);
    COLORREF m_crHeaderBack;
};
