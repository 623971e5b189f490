/*
 * Implements a data grid shape whose typed columns own the formatting rules and whose rows own the
 * cells. Each cell points to its column and asks it for the type, so a setter stores a value only
 * when that type fits, and the display text is made from both. Columns and rows are kept in step:
 * inserting a column adds a cell to every row, and a new row gets one cell for each column.
 * Columns must therefore exist before cells are filled, copied or loaded, and rows are released
 * before the columns they point to. Copying and loading both follow this order, then recompute the
 * layout.
 */
#include "grid/fopnewgridshape.h"
#include "grid/fogrid_p.h"

#include "archive.h"
#include "chart/fopartshape.h"
#include "exception.h"
#include "format/nlsformat.h"
#include "gdiobj.h"
#include "gditypes.h"
#include "property/fopropids.h"

#include <algorithm>

IMPLEMENT_SERIAL(CFOPNewGridShape, CFODrawPortsShape, 0)

namespace {

// A stored count: negative counts are a broken record.
LONG ReadCount(CArchive& ar, const char16_t* pszWhat)
{
    const LONG n = ReadLong(ar);
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(pszWhat));
    return n;
}

// The locale formatting leaves its result in a buffer of 32 characters.
CString FitBuffer(bool bOk, const CString& str) { return bOk && str.GetLength() < 32 ? str : CString(); }

}  // namespace

// ---- FOPGridItemArray

void FOPGridItemArray::SetSize(int nNewSize, int nGrowBy)
{
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    m_items.resize(static_cast<std::size_t>(std::max(0, nNewSize)), nullptr);
}

int FOPGridItemArray::Add(void* pItem)
{
    m_items.push_back(pItem);
    return GetSize() - 1;
}

// A negative index inserts at the front. An index past the end first fills the gap with nulls:
// with 3 items, index 5 gives 6 items, of which places 3 and 4 are null.
void FOPGridItemArray::InsertAt(int nIndex, void* pItem)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex >= GetSize())
        m_items.resize(static_cast<std::size_t>(nIndex), nullptr);
    m_items.insert(m_items.begin() + nIndex, pItem);
}

// Cuts the range at the end of the array: with 5 items, index 3 and count 10 remove places 3 and
// 4. The items themselves are not deleted, so an owner has to do that separately.
void FOPGridItemArray::RemoveAt(int nIndex, int nCount)
{
    if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize())
        return;
    const int nEnd = std::min(GetSize(), nIndex + nCount);
    m_items.erase(m_items.begin() + nIndex, m_items.begin() + nEnd);
}

// ---- FOPGridRowArray

FOPGridRowArray::~FOPGridRowArray()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete static_cast<FOPGridCell*>(GetAt(i));
    RemoveAll();
}

// ---- FOPGridColumn

FOPGridColumn::FOPGridColumn()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)),
      m_crBack(GetSysColor(COLOR_ACTIVECAPTION)),
      m_strCurrencySymbol(NlsCurrencySymbol(LOCALE_USER_DEFAULT).Left(10))
{
}

void FOPGridColumn::CopyFrom(const FOPGridColumn& o)
{
    m_nType = o.m_nType;
    m_strTitle = o.m_strTitle;
    m_crText = o.m_crText;
    m_crBack = o.m_crBack;
    m_crNegative = o.m_crNegative;
    m_crPositive = o.m_crPositive;
    m_nWidth = o.m_nWidth;
    m_nMinWidth = o.m_nMinWidth;
    m_nDecimals = o.m_nDecimals;
    m_nAlignment = o.m_nAlignment;
    m_bHeaderUp = o.m_bHeaderUp;
    m_nSortDirection = o.m_nSortDirection;
    m_strDateFormat = o.m_strDateFormat;
    m_bThousands = o.m_bThousands;
    m_strCurrencySymbol = o.m_strCurrencySymbol;
    m_strDefaultText = o.m_strDefaultText;
    m_bShowDefaultText = o.m_bShowDefaultText;
}

// The reading order must mirror the writing order exactly, as the record carries no field names.
// The currency symbol is not stored, so a loaded column keeps the one its constructor took from
// the user's locale.
void FOPGridColumn::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nType) << m_strTitle << static_cast<DWORD>(m_crText) << static_cast<LONG>(m_nWidth)
           << static_cast<LONG>(m_nMinWidth) << static_cast<DWORD>(m_crBack) << static_cast<LONG>(m_bHeaderUp)
           << static_cast<LONG>(m_nSortDirection) << m_strDateFormat << static_cast<LONG>(m_bThousands)
           << static_cast<LONG>(m_nDecimals) << static_cast<LONG>(m_nAlignment) << static_cast<DWORD>(m_crNegative)
           << static_cast<DWORD>(m_crPositive) << m_strDefaultText << static_cast<LONG>(m_bShowDefaultText);
        return;
    }
    m_nType = ReadLong(ar);
    ar >> m_strTitle;
    m_crText = static_cast<COLORREF>(ReadLong(ar));
    m_nWidth = ReadLong(ar);
    m_nMinWidth = ReadLong(ar);
    m_crBack = static_cast<COLORREF>(ReadLong(ar));
    m_bHeaderUp = ReadLong(ar);
    m_nSortDirection = ReadLong(ar);
    ar >> m_strDateFormat;
    m_bThousands = ReadLong(ar);
    m_nDecimals = static_cast<short>(ReadLong(ar));
    m_nAlignment = ReadLong(ar);
    m_crNegative = static_cast<COLORREF>(ReadLong(ar));
    m_crPositive = static_cast<COLORREF>(ReadLong(ar));
    ar >> m_strDefaultText;
    m_bShowDefaultText = ReadLong(ar);
}

// Takes the number as plain text with a point as decimal separator. The separators are fixed here
// and not taken from the locale; only the thousands separator depends on the column.
CString FOPGridColumn::FormatNumberText(const CString& strNumber, int nDigits) const
{
    CNumberFormatSpec spec;
    spec.nDigits = nDigits;
    spec.nLeadingZero = 0;
    spec.nGrouping = 3;
    spec.strDecimalSep = u".";
    spec.strThousandSep = m_bThousands ? CString(u",") : CString();
    spec.nNegativeOrder = 1;
    CString out;
    const bool bOk = NlsFormatNumber(strNumber, spec, out);
    return FitBuffer(bOk, out);
}

// Works like FormatNumberText, but takes the number of digits and the symbol from the column.
CString FOPGridColumn::FormatCurrencyText(const CString& strNumber) const
{
    CCurrencyFormatSpec spec;
    spec.nDigits = m_nDecimals;
    spec.nLeadingZero = 0;
    spec.nGrouping = 3;
    spec.strDecimalSep = u".";
    spec.strThousandSep = m_bThousands ? CString(u",") : CString();
    spec.nNegativeOrder = 1;
    spec.nPositiveOrder = 0;
    spec.strSymbol = m_strCurrencySymbol;
    CString out;
    const bool bOk = NlsFormatCurrency(strNumber, spec, out);
    return FitBuffer(bOk, out);
}

// ---- FOPGridCell

FOPGridCell::FOPGridCell() : m_dtValue(COleDateTime::GetCurrentTime()) {}

// A cell not yet attached to a column reports type 0. The setters and getters rely on this, so
// SetColumn has to come before any value is set.
int FOPGridCell::GetColumnType() const { return m_pColumn ? m_pColumn->m_nType : 0; }

// A number for a column of another type is dropped, yet the cell still counts as having a value.
// SetText and SetDouble behave in the same way.
void FOPGridCell::SetNumber(int nValue)
{
    if (GetColumnType() == FOP_GRID_INTEGER)
        m_nInteger = nValue;
    m_bHasValue = TRUE;
}

void FOPGridCell::SetText(const CString& strText)
{
    if (GetColumnType() == FOP_GRID_TEXT)
        m_strText = strText;
    m_bHasValue = TRUE;
}

void FOPGridCell::SetDouble(double dValue)
{
    const int nType = GetColumnType();
    if (nType == FOP_GRID_NUMBER || nType == FOP_GRID_CURRENCY)
        m_dNumber = dValue;
    m_bHasValue = TRUE;
}

// The shown text is made here and kept, so a later change of the column's date format appears only
// after the date is set again. An invalid date leaves the text empty. The column type is not
// checked, unlike in the other setters.
void FOPGridCell::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    m_dtValue.SetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    m_strDateText = m_dtValue.GetStatus() == COleDateTime::valid
                        ? m_dtValue.Format(m_pColumn ? m_pColumn->m_strDateFormat.GetString() : u"%m/%d/%Y")
                        : CString();
    m_bHasValue = TRUE;
}

void FOPGridCell::SetDateTimeValue(const COleDateTime& dt)
{
    SetDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), dt.GetHour(), dt.GetMinute(), dt.GetSecond());
}

void FOPGridCell::SetItemData(int nData)
{
    m_nItemData = nData;
    m_bHasValue = TRUE;
}

int FOPGridCell::GetNumber() const { return GetColumnType() == FOP_GRID_INTEGER ? m_nInteger : 0; }

CString FOPGridCell::GetText() const { return GetColumnType() == FOP_GRID_TEXT ? m_strText : CString(); }

double FOPGridCell::GetDouble() const
{
    const int nType = GetColumnType();
    return nType == FOP_GRID_NUMBER || nType == FOP_GRID_CURRENCY ? m_dNumber : 0.0;
}

// The source's column type chooses the value, while the setters test the type of this cell's
// column. Both columns should therefore have the same type, as they do in the grid's assignment,
// which copies the columns first. A date is formatted again with this cell's column.
void FOPGridCell::CopyFrom(const FOPGridCell& o)
{
    m_nAlignment = o.m_nAlignment;
    m_crText = o.m_crText;
    m_nItemData = o.m_nItemData;
    switch (o.GetColumnType()) {
    case FOP_GRID_INTEGER: SetNumber(o.m_nInteger); break;
    case FOP_GRID_TEXT: SetText(o.m_strText); break;
    case FOP_GRID_NUMBER:
    case FOP_GRID_CURRENCY: SetDouble(o.m_dNumber); break;
    case FOP_GRID_DATETIME: SetDateTimeValue(o.m_dtValue); break;
    default: break;
    }
    // Must come last, because each setter above raises the flag even when the source cell had no
    // value.
    KeepValueFlag(o.m_bHasValue);
}

void FOPGridCell::KeepValueFlag(BOOL bHasValue)
{
    // A cell without a value stays without one (and shows no date) after the setters above.
    m_bHasValue = bHasValue;
    if (!bHasValue)
        m_strDateText.Empty();
}

// The column's default text applies only to cells without a value, and only if the column asks for
// it. Otherwise an empty cell goes through the formatting below with its stored value.
CString FOPGridCell::GetDisplayText() const
{
    const int nType = GetColumnType();
    if (!m_bHasValue && m_pColumn && m_pColumn->m_bShowDefaultText)
        return nType == 0 || nType == FOP_GRID_CUSTOM ? CString() : m_pColumn->m_strDefaultText;
    CString str;
    switch (nType) {
    case FOP_GRID_INTEGER:
        str.Format(u"%d", m_nInteger);
        return m_pColumn->m_bThousands ? m_pColumn->FormatNumberText(str, 0) : str;
    case FOP_GRID_TEXT: return m_strText;
    case FOP_GRID_DATETIME: return m_strDateText;
    case FOP_GRID_NUMBER:
    case FOP_GRID_CURRENCY: {
        CString strFormat;
        // Builds the format in two passes: 2 decimals give "%.2f", so 1234.5 becomes "1234.50",
        // and with thousands separators the column then makes "1,234.50" of it. The clamp keeps a
        // broken number of decimals out of the format string.
        strFormat.Format(u"%%.%df", std::clamp(static_cast<int>(m_pColumn->m_nDecimals), 0, 30));
        str.Format(strFormat, m_dNumber);
        return nType == FOP_GRID_NUMBER ? m_pColumn->FormatNumberText(str, m_pColumn->m_nDecimals)
                                        : m_pColumn->FormatCurrencyText(str);
    }
    default: return CString();
    }
}

// Writes the type with each value, so that reading knows how many bytes follow. The value is
// consumed by the stored type even if the column has another one; the setter then drops it and the
// archive stays aligned.
void FOPGridCell::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int nType = GetColumnType();
        ar << static_cast<LONG>(m_nAlignment) << static_cast<DWORD>(m_crText) << static_cast<LONG>(m_bHasValue)
           << static_cast<LONG>(nType);
        switch (nType) {
        case FOP_GRID_NUMBER:
        case FOP_GRID_CURRENCY: ar << m_dNumber; break;
        case FOP_GRID_TEXT: ar << m_strText; break;
        case FOP_GRID_INTEGER: ar << static_cast<LONG>(m_nInteger); break;
        case FOP_GRID_DATETIME:
            ar << static_cast<LONG>(m_dtValue.GetYear()) << static_cast<LONG>(m_dtValue.GetMonth())
               << static_cast<LONG>(m_dtValue.GetDay()) << static_cast<LONG>(m_dtValue.GetHour())
               << static_cast<LONG>(m_dtValue.GetMinute()) << static_cast<LONG>(m_dtValue.GetSecond());
            break;
        default: break;
        }
        return;
    }
    m_nAlignment = ReadLong(ar);
    m_crText = static_cast<COLORREF>(ReadLong(ar));
    // Held back in a local, since the setters below would overwrite the flag.
    const BOOL bHasValue = ReadLong(ar);
    switch (ReadLong(ar)) {
    case FOP_GRID_NUMBER:
    case FOP_GRID_CURRENCY: {
        double d = 0.0;
        ar >> d;
        SetDouble(d);
        break;
    }
    case FOP_GRID_TEXT: {
        CString str;
        ar >> str;
        SetText(str);
        break;
    }
    case FOP_GRID_INTEGER: SetNumber(ReadLong(ar)); break;
    case FOP_GRID_DATETIME: {
        LONG parts[6];
        for (LONG& n : parts)
            n = ReadLong(ar);
        SetDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
        break;
    }
    default: break;
    }
    // Puts back the stored flag and clears the date text of a cell that had no value.
    KeepValueFlag(bHasValue);
}

// ---- CFOPNewGridShape

CFOPNewGridShape::CFOPNewGridShape()
{
    InitMembers();
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropColor(P_ID_PATTERNCOLOR, 0xFFFFCC);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    SetWithLabel(1);
    ReleaseBrushObject();
    InitFonts();
}

// Starts from a default base and leaves the copying to the assignment operator, which also makes
// this grid's own title font. The scroll position is not copied but starts at the origin. The
// layout is computed last, once rectangle, columns and rows are in place.
CFOPNewGridShape::CFOPNewGridShape(const CFOPNewGridShape& other) : CFODrawPortsShape()
{
    InitMembers();
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    *this = other;
    m_ptScroll = CPoint(0, 0);
    SetGridRect(const_cast<CFOPNewGridShape&>(other).GetNormalBoundRect());
    RecalcLayout();
}

void CFOPNewGridShape::InitMembers()
{
    SetShapeType(kTypeId);
    m_crActiveTitle = GetSysColor(COLOR_ACTIVECAPTION);
    m_crInactiveTitle = GetSysColor(COLOR_INACTIVECAPTION);
    m_hTitleIcon = FOPGridResourceBitmap(29189);
}

// A deep copy: no column, row, cell or font is shared with the source. Assigning a grid to itself
// must return early, because the rows and columns are emptied before the source is read. The
// layout is not recomputed here; inserting a column only marks it as out of date.
CFOPNewGridShape& CFOPNewGridShape::operator=(const CFOPNewGridShape& other)
{
    if (&other == this)
        return *this;
    CFODrawShape::operator=(other);
    CopyPortsFrom(other);
    // The font is made anew instead of copying the pointer, which both grids would otherwise
    // delete.
    DeleteTitleFont();
    CreateTitleFont();
    CopySettingsFrom(other);
    RemoveAllRows();
    RemoveAllColumns();
    for (int i = 0; i < other.GetColumnCount(); ++i) {
        // Columns come before rows, since AddRow makes one cell for each existing column and
        // CopyFrom needs their types.
        auto* pColumn = new FOPGridColumn;
        pColumn->CopyFrom(*other.GetColumn(i));
        InsertColumn(pColumn, -1);
    }
    for (int r = 0; r < other.GetRowCount(); ++r) {
        FOPGridRowArray* pRow = AddRow();
        const FOPGridRowArray* pSource = other.GetRow(r);
        for (int c = 0; c < pRow->GetSize(); ++c)
            if (FOPGridCell* pCell = pSource->GetCell(c))
                pRow->GetCell(c)->CopyFrom(*pCell);
    }
    return *this;
}

// Copies plain values only. A new setting has to be added here as well as to both halves of
// Serialize if it is to survive copying and storing.
void CFOPNewGridShape::CopySettingsFrom(const CFOPNewGridShape& o)
{
    m_nPassiveMode = o.m_nPassiveMode;
    m_nHeaderHeight = o.m_nHeaderHeight;
    m_nRowHeight = o.m_nRowHeight;
    m_bCloseBox = o.m_bCloseBox;
    m_bTitleBar = o.m_bTitleBar;
    m_bFillSelectedToBottom = o.m_bFillSelectedToBottom;
    m_nTitleHeight = o.m_nTitleHeight;
    m_bRowHeader = o.m_bRowHeader;
    m_nRowHeaderWidth = o.m_nRowHeaderWidth;
    m_crActiveTitle = o.m_crActiveTitle;
    m_crInactiveTitle = o.m_crInactiveTitle;
    m_nGridLineStyle = o.m_nGridLineStyle;
    m_crGridLine = o.m_crGridLine;
    m_nSortColumn = o.m_nSortColumn;
    m_bFitIncludesTitle = o.m_bFitIncludesTitle;
    m_bActive = o.m_bActive;
}

// Rows go before columns, so that no cell outlives the column it points to.
CFOPNewGridShape::~CFOPNewGridShape()
{
    DeleteTitleFont();
    RemoveAllRows();
    RemoveAllColumns();
}

CFODrawShape* CFOPNewGridShape::Copy() const { return new CFOPNewGridShape(*this); }

void CFOPNewGridShape::InitFonts() { CreateTitleFont(); }

// Deletes the previous font first, so repeated calls do not leak. The grid owns the result until
// DeleteTitleFont.
void CFOPNewGridShape::CreateTitleFont()
{
    DeleteTitleFont();
    LOGFONT lf{};
    const char16_t kFace[] = u"MS Sans Serif";
    std::copy(std::begin(kFace), std::end(kFace), lf.lfFaceName);
    lf.lfClipPrecision = 18;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    m_pTitleFont = new CFont;
    m_pTitleFont->CreateFontIndirect(&lf);
}

// Deleting null is harmless, and resetting the pointer allows repeated calls.
void CFOPNewGridShape::DeleteTitleFont()
{
    delete m_pTitleFont;
    m_pTitleFont = nullptr;
}

// Deleting a row deletes its cells, so the pointer to the edited cell has to be cleared as well.
// Going backwards means that removing a row never shifts the ones still to come.
void CFOPNewGridShape::RemoveAllRows()
{
    for (int r = m_rows.GetSize() - 1; r >= 0; --r) {
        auto* pRow = static_cast<FOPGridRowArray*>(m_rows.GetAt(r));
        m_rows.RemoveAt(r);
        delete pRow;
    }
    m_rows.RemoveAll();
    m_pEditedCell = nullptr;
}

// Leaves the cells alone. Call RemoveAllRows first, or the remaining cells would point to deleted
// columns.
void CFOPNewGridShape::RemoveAllColumns()
{
    for (int c = m_columns.GetSize() - 1; c >= 0; --c)
        delete static_cast<FOPGridColumn*>(m_columns.GetAt(c));
    m_columns.RemoveAll();
}

// The grid owns the column; the returned pointer is for further settings and is valid until the
// columns are removed. A width below the column's minimum is raised to it. The two shorter
// variants leave the colours they do not take at the column's defaults.
FOPGridColumn* CFOPNewGridShape::AddColumnEx(int nType, const CString& strTitle, int nWidth, COLORREF crText,
                                             COLORREF crBack, int nAfter)
{
    auto* pColumn = new FOPGridColumn;
    pColumn->m_nType = nType;
    pColumn->m_strTitle = strTitle;
    pColumn->m_crText = crText;
    pColumn->m_crBack = crBack;
    pColumn->m_nWidth = std::max(nWidth, pColumn->m_nMinWidth);
    InsertColumn(pColumn, nAfter);
    return pColumn;
}

FOPGridColumn* CFOPNewGridShape::AddColumnWithColor(int nType, const CString& strTitle, int nWidth, COLORREF crText,
                                                    int nAfter)
{
    auto* pColumn = new FOPGridColumn;
    pColumn->m_nType = nType;
    pColumn->m_strTitle = strTitle;
    pColumn->m_crText = crText;
    pColumn->m_nWidth = std::max(nWidth, pColumn->m_nMinWidth);
    InsertColumn(pColumn, nAfter);
    return pColumn;
}

FOPGridColumn* CFOPNewGridShape::AddColumn(int nType, const CString& strTitle, int nWidth, int nAfter)
{
    auto* pColumn = new FOPGridColumn;
    pColumn->m_nType = nType;
    pColumn->m_strTitle = strTitle;
    pColumn->m_nWidth = std::max(nWidth, pColumn->m_nMinWidth);
    InsertColumn(pColumn, nAfter);
    return pColumn;
}

// Takes over ownership of the column and places it behind nAfter. With 4 columns, nAfter 1 gives
// position 2, while 3, -1 or 9 append at position 4. This way a new column cannot be put in front
// of the first one while others exist.
void CFOPNewGridShape::InsertColumn(FOPGridColumn* pColumn, int nAfter)
{
    if (!pColumn)
        return;
    const int nCount = GetColumnCount();
    int nPosition;
    // An index outside the columns appends, as -1 and the last index do.
    if (nAfter < 0 || nAfter >= nCount - 1) {
        nPosition = m_columns.Add(pColumn);
    } else {
        nPosition = nAfter + 1;
        m_columns.InsertAt(nPosition, pColumn);
    }
    // Needs the column to be in the list already, as it is looked up by position.
    InsertCells(nPosition);
}

// Gives every existing row a cell at the column's position, so that cell i of a row always belongs
// to column i. The new cells have no value yet.
void CFOPNewGridShape::InsertCells(int nPosition)
{
    FOPGridColumn* pColumn = GetColumn(nPosition);
    for (int r = 0; r < GetRowCount(); ++r) {
        FOPGridRowArray* pRow = GetRow(r);
        auto* pCell = new FOPGridCell;
        pCell->SetColumn(pColumn);
        if (nPosition >= pRow->GetSize())
            pRow->Add(pCell);
        else
            pRow->InsertAt(nPosition, pCell);
    }
    m_bLayoutDirty = TRUE;
}

// The row is in the list before its cells are made, so the grid owns it from the start. One cell
// is added per column, in column order, each tied to its column before a value can be set.
FOPGridRowArray* CFOPNewGridShape::AddRow()
{
    auto* pRow = new FOPGridRowArray;
    m_rows.Add(pRow);
    for (int c = 0; c < GetColumnCount(); ++c) {
        auto* pCell = new FOPGridCell;
        pCell->SetColumn(GetColumn(c));
        pRow->Add(pCell);
    }
    return pRow;
}

FOPGridColumn* CFOPNewGridShape::GetColumn(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetColumnCount() ? static_cast<FOPGridColumn*>(m_columns.GetAt(nIndex)) : nullptr;
}

FOPGridRowArray* CFOPNewGridShape::GetRow(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetRowCount() ? static_cast<FOPGridRowArray*>(m_rows.GetAt(nIndex)) : nullptr;
}

// Checks both indexes and returns null for a place outside the grid. The grid keeps ownership of
// the cell.
FOPGridCell* CFOPNewGridShape::GetCell(int nRow, int nColumn) const
{
    FOPGridRowArray* pRow = GetRow(nRow);
    return pRow && nColumn >= 0 && nColumn < GetColumnCount() ? pRow->GetCell(nColumn) : nullptr;
}

// Stores the outer rectangle only; the callers here run RecalcLayout afterwards to bring the other
// parts in line.
void CFOPNewGridShape::SetGridRect(const CRect& rect) { m_layout.rects[0] = rect; }

// Replaces the columns and rows with the standard contents from RebuildColumns. Use
// CreateWithColumns to choose them.
void CFOPNewGridShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetCornerPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
    SetGridRect(rect);
    RecalcLayout();
    RebuildColumns();
}

// Adds the columns before the rows, so each new row gets its full set of cells. They are appended
// to what the grid already holds, as nothing is removed here. A row count of 0 or less adds none.
void CFOPNewGridShape::CreateWithColumns(const CRect& rect, const CString& strCaption,
                                         const std::vector<FOPGridColumnDesc>& arColumns, int nRows)
{
    FOSetCornerPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
    SetGridRect(rect);
    RecalcLayout();
    for (const FOPGridColumnDesc& desc : arColumns)
        AddColumn(desc.nType, desc.strTitle, desc.nWidth, -1)->m_nAlignment = desc.nAlignment;
    for (int i = 0; i < nRows; ++i)
        AddRow();
}

// Discards all present data, then builds 6 columns and 43 rows. The first column is filled with
// the numbers 1 to 43.
void CFOPNewGridShape::RebuildColumns()
{
    RemoveAllRows();
    RemoveAllColumns();
    AddColumn(FOP_GRID_INTEGER, CString(u"A"), 60, -1)->m_nAlignment = 2;
    const char16_t* const kTitles[] = {u"B", u"C", u"D", u"E", u"F"};
    const int kWidths[] = {125, 68, 57, 114, 150};
    for (int i = 0; i < 5; ++i)
        AddColumn(FOP_GRID_TEXT, CString(kTitles[i]), kWidths[i], -1);
    for (int r = 0; r < 43; ++r) {
        FOPGridRowArray* pRow = AddRow();
        pRow->GetCell(0)->SetNumber(r + 1);
        // The call also raises the value flag, so these cells count as filled and do not show a
        // column's default text.
        for (int c = 1; c < pRow->GetSize(); ++c)
            pRow->GetCell(c)->SetText(CString());
    }
}

// Stores columns, then cells row by row, then the settings. Loading replaces the contents in the
// same order, because a cell can only take its value once its column's type is known. Whether the
// grid is active is not stored.
void CFOPNewGridShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(GetColumnCount());
        for (int c = 0; c < GetColumnCount(); ++c) {
            // Each record is preceded by a key made from its place, such as "_2" for a column or
            // "_2_1" for a cell. Loading reads the keys to step over them but does not compare
            // them.
            CString strKey;
            strKey.Format(u"_%d", c);
            ar << strKey;
            GetColumn(c)->Serialize(ar);
        }
        ar << static_cast<LONG>(GetRowCount());
        for (int r = 0; r < GetRowCount(); ++r)
            for (int c = 0; c < GetColumnCount(); ++c) {
                CString strKey;
                strKey.Format(u"_%d_%d", r, c);
                ar << strKey;
                GetCell(r, c)->Serialize(ar);
            }
        ar << static_cast<LONG>(m_nPassiveMode) << static_cast<LONG>(m_nHeaderHeight)
           << static_cast<LONG>(m_nRowHeight) << static_cast<LONG>(m_bCloseBox) << static_cast<LONG>(m_bTitleBar)
           << static_cast<LONG>(m_bFillSelectedToBottom) << static_cast<LONG>(m_nTitleHeight)
           << static_cast<LONG>(m_bRowHeader) << static_cast<LONG>(m_nRowHeaderWidth)
           << static_cast<DWORD>(m_crActiveTitle) << static_cast<DWORD>(m_crInactiveTitle)
           << static_cast<LONG>(m_nGridLineStyle) << static_cast<DWORD>(m_crGridLine);
        ar << static_cast<LONG>(m_ptScroll.x) << static_cast<LONG>(m_ptScroll.y);
        ar << static_cast<LONG>(m_nSortColumn) << static_cast<LONG>(m_bFitIncludesTitle);
        return;
    }

    RemoveAllRows();
    RemoveAllColumns();
    CString strKey;
    const LONG nColumns = ReadCount(ar, u"grid column count");
    // A column record takes at least 13 integers and its key and 3 texts a byte each.
    ar.CheckRemaining(static_cast<ULONGLONG>(nColumns), 13 * 4 + 4);
    for (LONG c = 0; c < nColumns; ++c) {
        ar >> strKey;
        auto* pColumn = new FOPGridColumn;
        // The column belongs to nobody until InsertColumn takes it, so it has to be deleted here
        // if reading throws.
        try {
            pColumn->Serialize(ar);
        } catch (...) {
            delete pColumn;
            throw;
        }
        InsertColumn(pColumn, -1);
    }
    const LONG nRows = ReadCount(ar, u"grid row count");
    // A cell record takes its key and four integers; a row without columns still a byte.
    ar.CheckRemaining(static_cast<ULONGLONG>(nRows) * std::max<LONG>(nColumns, 1), nColumns > 0 ? 17 : 1);
    for (LONG r = 0; r < nRows; ++r) {
        // The row is owned by the grid before its cells are read, so an exception part way leaks
        // nothing.
        FOPGridRowArray* pRow = AddRow();
        for (LONG c = 0; c < nColumns; ++c) {
            ar >> strKey;
            pRow->GetCell(c)->Serialize(ar);
        }
    }
    m_nPassiveMode = ReadLong(ar);
    m_nHeaderHeight = ReadLong(ar);
    m_nRowHeight = ReadLong(ar);
    m_bCloseBox = ReadLong(ar);
    m_bTitleBar = ReadLong(ar);
    m_bFillSelectedToBottom = ReadLong(ar);
    m_nTitleHeight = ReadLong(ar);
    m_bRowHeader = ReadLong(ar);
    m_nRowHeaderWidth = ReadLong(ar);
    m_crActiveTitle = static_cast<COLORREF>(ReadLong(ar));
    m_crInactiveTitle = static_cast<COLORREF>(ReadLong(ar));
    m_nGridLineStyle = ReadLong(ar);
    m_crGridLine = static_cast<COLORREF>(ReadLong(ar));
    m_ptScroll.x = ReadLong(ar);
    m_ptScroll.y = ReadLong(ar);
    m_nSortColumn = ReadLong(ar);
    m_bFitIncludesTitle = ReadLong(ar);
    // Sizes of a broken record stay within what the layout can place.
    constexpr int kMaxSize = 65535;
    m_nHeaderHeight = std::clamp(m_nHeaderHeight, 0, kMaxSize);
    // The lower limit is 1 here and not 0, so a loaded grid never has rows without height.
    m_nRowHeight = std::clamp(m_nRowHeight, 1, kMaxSize);
    m_nTitleHeight = std::clamp(m_nTitleHeight, 0, kMaxSize);
    m_nRowHeaderWidth = std::clamp(m_nRowHeaderWidth, 0, kMaxSize);
    // The columns were read before this point without limits, so they are corrected in a second
    // pass.
    for (int c = 0; c < GetColumnCount(); ++c) {
        FOPGridColumn* pColumn = GetColumn(c);
        pColumn->m_nMinWidth = std::clamp(pColumn->m_nMinWidth, 0, kMaxSize);
        pColumn->m_nWidth = std::clamp(pColumn->m_nWidth, 0, kMaxSize);
    }
    // Comes last because the stored sizes are final only after the limits above.
    RecalcLayout();
}
