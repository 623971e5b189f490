/*
 * Works out a column aggregate written as a cell's text, such as SUM(2), and hands other text back
 * as it came. The text is split into a name and arguments, the name is matched against a fixed set
 * of spellings, and the rows above the cell are then read through the caller's reader, which keeps
 * the table itself out of this code. One pass gathers total, best value and count, and the kind
 * picks among them at the end.
 */
#include "page/extabaggregate.h"

#include "coll.h"
#include "manager/templatetext.h"
#include "numtext.h"
#include "texthelpers.h"

#include <climits>

namespace {

// As the C runtime's _wtoi: blanks, a sign, decimal digits; 0 when none.
int ToInt(const CString& str)
{
    const int n = str.GetLength();
    int i = 0;
    while (i < n && (str[i] == u' ' || str[i] == u'\t'))
        ++i;
    bool bNegative = false;
    if (i < n && (str[i] == u'-' || str[i] == u'+'))
        bNegative = str[i++] == u'-';
    long long v = 0;
    for (; i < n && str[i] >= u'0' && str[i] <= u'9'; ++i) {
        v = v * 10 + (str[i] - u'0');
        // Held at 2147483648, one above INT_MAX, so a long run of digits cannot overflow v while a
        // negative number can still reach INT_MIN.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    v = bNegative ? -v : v;
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

enum class Aggregate { none, sum, average, max, min };

Aggregate AggregateByName(const CString& strName)
{
    if (strName == u"SUM" || strName == u"HEJI" || strName == u"\u5408\u8ba1")
        return Aggregate::sum;
    if (strName == u"AVERAGE" || strName == u"PINGJUN" || strName == u"\u5e73\u5747")
        return Aggregate::average;
    if (strName == u"MAX" || strName == u"ZUIDA" || strName == u"\u6700\u5927")
        return Aggregate::max;
    if (strName == u"MIN" || strName == u"ZUIXIAO" || strName == u"\u6700\u5c0f")
        return Aggregate::min;
    return Aggregate::none;
}

}  // namespace

BOOL ParseFunctionCall(const CString& strText, CString& strName, CStringArray& arArguments)
{
    arArguments.RemoveAll();
    strName.Empty();
    const int nOpen = strText.Find(u'(');
    const int nClose = strText.ReverseFind(u')');
    const int nLength = strText.GetLength();
    // For "SUM(2)" nOpen is 3, nClose 5 and the length 6; text after the last bracket, as in
    // "SUM(2)+1", is refused.
    if (nOpen < 1 || nClose < 2 || nClose != nLength - 1 || nClose <= nOpen)
        return FALSE;
    strName = strText.Left(nOpen);
    const CString strArguments = strText.Mid(nOpen + 1, nClose - nOpen - 1);
    if (strName.IsEmpty() || strArguments.IsEmpty())
        return FALSE;
    SplitString(strArguments, arArguments, CString(u","));
    return arArguments.GetSize() > 0;
}

CString EvaluateTableAggregate(int nSheet, const CString& strText, int nRow, int nColumn,
                               const TableCellTextReader& readCell)
{
    if (nSheet < 0 || strText.IsEmpty() || !readCell)
        return strText;
    CString strName;
    CStringArray arArguments;
    if (!ParseFunctionCall(strText, strName, arArguments) || arArguments.GetSize() != 1)
        return strText;
    const Aggregate kind = AggregateByName(strName);
    if (kind == Aggregate::none)
        return strText;

    // Rows k-1 up to the row above the cell, compared unsigned: k = 0 (or below) takes none.
    const unsigned nFirst = static_cast<unsigned>(ToInt(arArguments[0])) - 1u;
    // With nRow 5, "SUM(2)" gives nFirst 1 and nEnd 5, so rows 1 to 4 are read; row 5, the cell
    // itself, stays out.
    const unsigned nEnd = nRow > 0 ? static_cast<unsigned>(nRow) : 0u;
    double dTotal = 0.0;
    double dBest = 0.0;
    int nCells = 0;
    for (unsigned i = nFirst; i < nEnd; ++i) {
        CString strCell;
        // A cell that cannot be read is left out of the count too, so it does not pull an average
        // down.
        if (!readCell(static_cast<int>(i), nColumn, strCell))
            continue;
        const double d = WideStringToDouble(strCell.GetString());
        dTotal += d;
        // The first cell read sets dBest whatever its value; starting from 0.0 alone, the maximum
        // of -5 and -3 would come out as 0.
        if (nCells == 0 || (kind == Aggregate::max && d >= dBest) || (kind == Aggregate::min && d <= dBest))
            dBest = d;
        ++nCells;
    }
    double dResult = 0.0;
    switch (kind) {
    case Aggregate::sum: dResult = dTotal; break;
    case Aggregate::average: dResult = nCells > 0 ? dTotal / nCells : 0.0; break;
    case Aggregate::max:
    case Aggregate::min: dResult = nCells > 0 ? dBest : 0.0; break;
    case Aggregate::none: break;
    }
    return FormatNumberTrimmed(dResult);
}
