#pragma once
#include "cstring.h"

// The tray assigned to each of the six paper kinds of one printer.
class CPrinterTrayMap {
public:
    enum { nPaperKinds = 6 };

    explicit CPrinterTrayMap(const CString& strPrinterName = CString());
    virtual ~CPrinterTrayMap() = default;

    // The tray index of a paper kind 1-6 (-1: the printer's default tray); -1 for other kinds.
    int GetTrayForPaper(int nPaperKind) const;

    CString m_strPrinterName;
    int m_nPaperKinds[nPaperKinds] = {1, 2, 3, 4, 5, 6};
    int m_nTrayIndex[nPaperKinds] = {-1, -1, -1, -1, -1, -1};
};
