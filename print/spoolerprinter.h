#pragma once
// The application printer over the spooler: the default printer's settings blocks come from
// the default queue, and a printer context's figures from the queue's paper, printable area
// and resolution.
#include "page/foprintsetup.h"

class CSpoolerAppPrinter : public FOAppPrinter {
public:
    // The selected printer's blocks when the spooler knows it, else the default queue's (which
    // then become selected).
    BOOL GetPrinterDeviceDefaults(FOPrinterBlock*& pDevNames, FOPrinterBlock*& pDevMode) override;
    // FALSE when the names block names no queue the spooler knows.
    BOOL GetPrinterCaps(const FOPrinterBlock* pDevNames, const FOPrinterBlock* pDevMode,
                        FOPrinterCaps& caps) override;
};

// Installs the program's spooler printer as the application printer.
void InstallSpoolerAppPrinter();
