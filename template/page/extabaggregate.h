#pragma once
// Aggregate functions that table cells may hold: SUM, AVERAGE, MAX and MIN (with their
// aliases) over the cells above the cell in the same column.
#include "cstring.h"

#include <functional>

class CStringArray;

// "name(arguments)": "(" at position 1 or later, ")" last; the name and the arguments must not
// be empty. The arguments are split at ",". FALSE when the text is not such a call.
BOOL ParseFunctionCall(const CString& strText, CString& strName, CStringArray& arArguments);

// Reads the text of a cell of the table; FALSE when there is no cell at (row, column).
using TableCellTextReader = std::function<BOOL(int nRow, int nColumn, CString& strText)>;

// The cell text at (row, column) with an aggregate call evaluated; the text unchanged when no
// record is current (sheet below 0), the text is no call of a known name, or the call has not
// exactly one argument. The argument k names the first row (1-based); the range ends at the
// row above the cell.
CString EvaluateTableAggregate(int nSheet, const CString& strText, int nRow, int nColumn,
                               const TableCellTextReader& readCell);
