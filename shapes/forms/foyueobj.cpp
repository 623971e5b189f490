/*
 * Lays out and paints one month as a calendar sheet. BuildDays turns the year, month and drawing
 * rectangle into day cells with fixed rectangles; Draw paints the title, the weekday row and then
 * those cells. After a change of month or rectangle the cells have to be rebuilt with
 * RemoveAllCells before Draw, because Draw works out the row and column sizes afresh but leaves
 * the cells where they were. The weekday of the first day comes from the Julian Day Number.
 */
#include "forms/foyueobj.h"

#include "dc.h"
#include "forms/foformedits.h"
#include "page/foarchivefile.h"
#include "support/foglobals.h"

#include <cmath>

IMPLEMENT_SERIAL(CFODayObj, CObject, 1)
IMPLEMENT_SERIAL(CFOYueObj, CObject, 1)

namespace {

// The month names (28055 on) and weekday names (28048 on) of the string table.
constexpr UINT kIdsFirstMonth = 28055;
constexpr UINT kIdsFirstWeekday = 28048;
const char16_t* const kMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const kWeekdayNames[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

CString LoadOrDefault(UINT nId, const char16_t* pszText)
{
    CString str;
    if (!str.LoadString(nId))
        str = pszText;
    return str;
}

}  // namespace

long FOJulianDay(int nMonth, int nDay, int nYear)
{
    int y = nYear;
    int m = nMonth;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. For 1 January 2000, y is 1999 and m is 14, so the sum is
    // 730134 + 428 + 1 + 1720995 = 2451558.
    if (nMonth > 2) {
        m = nMonth + 1;
    } else {
        y = nYear - 1;
        m = nMonth + 13;
    }
    long jd = static_cast<long>(std::floor(365.25 * y)) + static_cast<long>(std::floor(30.6001 * m)) + nDay + 1720995;
    // The left side turns a date into one ordered number; 15 October 1582 gives 15 + 31 * (10 + 12
    // * 1582) = 588829. From there on the century years without a leap day are corrected for: for
    // 1 January 2000, a is 19 and 2 - 19 + 4 = -13 leads to 2451545.
    if (nDay + 31L * (nMonth + 12L * nYear) >= 588829L) {
        const int a = y / 100;
        jd += 2 - a + a / 4;
    }
    return jd;
}

// ---- Day cell

void CFODayObj::DrawNormal(CDC* pDC)
{
    RECT rc = m_rect;
    pDC->DrawText(m_strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CFODayObj::Draw(CDC* pDC)
{
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    DrawNormal(pDC);
    pDC->SetBkMode(nOldMode);
}

// ---- Month

CFOYueObj::CFOYueObj(int nYear, int nMonth, int nDay)
{
    const COleDateTime now = FODateToday();
    m_nYear = nYear == -1 ? now.GetYear() : nYear;
    // Month and day are kept from zero, so March is 2, while the year is kept as given. No cells
    // exist until the rectangle is set and BuildDays has run.
    m_nMonth = (nMonth == -1 ? now.GetMonth() : nMonth) - 1;
    m_nDay = (nDay == -1 ? now.GetDay() : nDay) - 1;
    m_nYearSetting = now.GetYear();
    m_crTitleBack = FOGetGlobalResources().GetSysColor(COLOR_ACTIVECAPTION);
    m_crHeaderBack = FOGetGlobalResources().GetSysColor(COLOR_INFOBK);
}

CFOYueObj::~CFOYueObj()
{
    for (POSITION pos = m_days.GetHeadPosition(); pos;)
        delete m_days.GetNext(pos);
    m_days.RemoveAll();
}

CFOYueObj* CFOYueObj::Clone() const
{
    auto* pCopy = new CFOYueObj;
    for (POSITION pos = m_days.GetHeadPosition(); pos;)
        pCopy->m_days.AddTail(static_cast<CFODayObj*>(m_days.GetNext(pos))->Clone());
    return pCopy;
}

BOOL CFOYueObj::SaveToFile(const CString& strPath)
{
    return FOStoreArchiveFile(
        strPath, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }, nullptr);
}

BOOL CFOYueObj::LoadFromFile(const CString& strPath)
{
    return FOLoadArchiveFile(
        strPath, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }, nullptr, FOEmptyFile::kLoadsNothing);
}

void CFOYueObj::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

CFODayObj* CFOYueObj::GetCell(int nIndex) const
{
    // After BuildDays the list is in day order, so index 0 is day 1; an index past the end gives
    // null.
    POSITION pos = m_days.FindIndex(nIndex);
    return pos ? static_cast<CFODayObj*>(m_days.GetAt(pos)) : nullptr;
}

BOOL CFOYueObj::IsLeapYear() const
{
    return (m_nYear % 4 == 0 && m_nYear % 100 != 0) || m_nYear % 400 == 0;
}

int CFOYueObj::GetDaysInMonth() const
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range has no days, so BuildDays then adds no cells.
    if (m_nMonth < 0 || m_nMonth > 11)
        return 0;
    return kDays[m_nMonth] + (m_nMonth == 1 && IsLeapYear() ? 1 : 0);
}

// A Julian Day Number divisible by 7 is a Monday, hence the 1 added to make Sunday 0: 2451545 + 1
// leaves 6, and 1 January 2000 was a Saturday.
int CFOYueObj::GetFirstWeekday() const { return static_cast<int>((FOJulianDay(m_nMonth + 1, 1, m_nYear) + 1) % 7); }

void CFOYueObj::RemoveAllCells()
{
    for (POSITION pos = m_days.GetHeadPosition(); pos;)
        delete m_days.GetNext(pos);
    m_days.RemoveAll();
    // BuildDays appends, so on a list that still has cells it would add the month a second time.
    BuildDays();
}

void CFOYueObj::BuildDays()
{
    const int nFirst = GetFirstWeekday();
    const int nCount = GetDaysInMonth();
    const RECT& d = m_rcDraw;
    // The rows include the title and the weekday line: with 8 rows, a height of 208 and a margin
    // of 4, a row is (208 - 8) / 8 = 25. The first day cells then start 54 below the top, two rows
    // and 4 more, and end at 75.
    m_nRowHeight = static_cast<short>(m_nRows ? (d.bottom - 2 * m_nMargin - d.top) / m_nRows : 0);
    m_nColumnWidth = static_cast<short>(m_nColumns ? (d.right - 2 * m_nMargin - d.left) / m_nColumns : 0);
    const int h = m_nRowHeight, w = m_nColumnWidth;
    CRect rc(d.left + 4, d.top + 2 * h + 4, d.left + 4 + w, d.top + 3 * h);
    int nDay = 1;
    int nParity = 1;
    // Six rows of days are needed when a 31-day month starts on a Saturday: one day in row 1, 28
    // in rows 2 to 5, and the 30th and 31st in row 6.
    for (int nRow = 1; nRow <= m_nRows - 2; ++nRow) {
        CRect cell = rc;
        for (int nCol = 0; nCol < 7; ++nCol) {
            if ((nRow > 1 || nCol >= nFirst) && nDay <= nCount) {
                auto* pDay = new CFODayObj;
                pDay->m_rect = cell;
                pDay->m_strText.Format(u"%2d", nDay);
                pDay->m_nDay = nDay;
                pDay->m_nMonth = m_nMonth + 1;
                pDay->m_nYear = m_nYear;
                pDay->m_nColumn = nCol;
                pDay->m_nRowParity = nParity;
                m_days.AddTail(pDay);
                ++nDay;
            }
            cell.OffsetRect(w, 0);
        }
        nParity = !nParity;
        rc.OffsetRect(0, h);
    }
}

void CFOYueObj::Draw(CDC* pDC)
{
    const CRect d(m_rcDraw);
    pDC->FillSolidRect(&d, m_crBack);
    m_nRowHeight = static_cast<short>(m_nRows ? (d.bottom - 2 * m_nMargin - d.top) / m_nRows : 0);
    m_nColumnWidth = static_cast<short>(m_nColumns ? (d.right - 2 * m_nMargin - d.left) / m_nColumns : 0);
    const int h = m_nRowHeight, w = m_nColumnWidth;
    const CRect rcBody(d.left, d.top + h + 1, d.right, d.bottom);
    pDC->FillSolidRect(&rcBody, m_crBack);
    m_rcTitleLeft = CRect(d.left + 1, d.top + 1, d.left + 1 + w, d.top + 1 + h);
    m_rcTitleRight = CRect(d.right - 1 - w, d.top + 1, d.right - 1, d.top + 1 + h);
    m_rcTitle = CRect(d.left + 1, d.top + 1, d.right - 1, d.top + 1 + h);

    CFont* pGui = FOGetGlobalResources().m_fontGUI.get();
    CGdiObject* pOldFont = pGui ? pDC->SelectObject(pGui) : pDC->SelectStockObject(DEFAULT_GUI_FONT);
    pDC->FillSolidRect(&m_rcTitle, m_crTitleBack);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_crTitleText);
    if (m_nMonth >= 0 && m_nMonth < 12) {
        RECT rc = m_rcTitle;
        pDC->DrawText(LoadOrDefault(kIdsFirstMonth + m_nMonth, kMonthNames[m_nMonth]), &rc,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SetBkMode(OPAQUE);
    // Only the title is in the UI font: the weekdays and days keep the owner's font.
    if (pOldFont)
        pDC->SelectObject(pOldFont);

    CRect cell(d.left + 1, d.top + h + 1, d.left + 1 + w, d.top + 2 * h + 1);
    if (m_nGridStyle == 1) {
        pDC->MoveTo(d.left + 1, d.top + 2 * h + 1);
        pDC->LineTo(d.right - 1, d.top + 2 * h + 1);
    }
    for (int i = 0; i < 7; ++i) {
        if (m_nGridStyle == 0) {
            pDC->MoveTo(cell.left, cell.bottom);
            pDC->LineTo(cell.left, cell.top);
            pDC->LineTo(cell.right, cell.top);
            pDC->LineTo(cell.right, cell.bottom);
        }
        // The last heading is filled to the right edge, to cover what the margins and the integer
        // division leave over.
        CRect rcFill = cell;
        if (i == 6)
            rcFill.right = d.right;
        pDC->FillSolidRect(&rcFill, m_crHeaderBack);
        pDC->SetTextColor(i == 0 ? RGB(255, 0, 0) : m_crText);
        RECT rc = cell;
        pDC->DrawText(LoadOrDefault(kIdsFirstWeekday + i, kWeekdayNames[i]), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        cell.OffsetRect(w, 0);
    }
    // The day cells set no text colour of their own, so it is chosen here for all of them.
    pDC->SetTextColor(m_crText);
    for (POSITION pos = m_days.GetHeadPosition(); pos;)
        static_cast<CFODayObj*>(m_days.GetNext(pos))->Draw(pDC);
    pDC->SetTextColor(RGB(0, 0, 0));
}
