#pragma once
// Paper kinds and the printers' tray assignments: a page may name a paper kind instead of a
// tray, and each printer's map gives the tray of every kind. The maps are kept in
// "PrinterPaperTray.xml" of the common "Config" folder between runs.
#include "cstring.h"

#include <memory>
#include <vector>

class CPrinterTrayMap;
class CExtTabModelManager;

// Keys 0 (none) to 6.
constexpr int kPaperKindCount = 7;

// The kind's name; the name of kind 0 for a kind without one.
CString GetPaperKindName(int nKind);
// The key of the first kind of that exact name; 0 when none.
int FindPaperKindByName(const CString& strName);

// The process's maps, in the order loaded or added; the list owns them.
std::vector<std::unique_ptr<CPrinterTrayMap>>& GetPrinterTrayList();
// Rebuilds the kind names from the string table and appends the maps of the file; an
// unreadable file leaves the list as it is.
void LoadPrinterTrays();
// Writes every map to the file and empties the list; a failure is not reported.
void SavePrinterTrays();
// The first map of exactly that printer name, or null.
CPrinterTrayMap* FindPrinterTrayMap(const CString& strPrinterName);

// When the system configuration matches trays, every page's tray becomes the tray of its paper
// kind in the printer's map: -1 for a page without a kind, and for every page when the printer
// has no map. Otherwise the pages keep their trays.
void AssignPageTrays(CExtTabModelManager& tmpl, const CString& strPrinterName);
