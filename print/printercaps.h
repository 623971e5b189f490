#pragma once
// What the printer and tray lists of the paper dialogs show: the default printer, every
// printer, and a printer's trays as two index-aligned lists whose first entry is the printer's
// own default ("System Default", -1).
#include "coll.h"

// The default printer's name; empty when there is none. Always TRUE.
BOOL GetDefaultPrinterName(CString& strName);
// Every printer in the spooler's order; FALSE (empty) when the spooler cannot be asked.
BOOL EnumPrinterNames(CStringArray& arNames);
// The printer's device URI and its make and model; FALSE (both empty) for an unknown printer.
BOOL GetPrinterPortAndDriver(const CString& strPrinter, CString& strPort, CString& strDriver);
// "System Default", then the names of the printer's trays (24 characters at most). FALSE, with
// the default entry only, for an unknown printer.
BOOL GetPrinterBinNames(const CString& strPrinter, CStringArray& arNames);
// -1, then the ids of the printer's trays, in the order of GetPrinterBinNames.
void GetPrinterBins(const CString& strPrinter, CArray<int, int>& arBins);
