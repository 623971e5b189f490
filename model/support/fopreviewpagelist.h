#pragma once
// The printer list of the preview's page list: one entry per printer the spooler knows.
#include "coll.h"

class FOPreviewPageList {
public:
    // Appends each printer's name, share name (its name when it is shared, else ""),
    // location and port (the device URI) to the four lists; answers how many were appended.
    // A spooler that cannot be reached or has no queues appends nothing.
    int FillPrinters();

    CStringArray m_arPrinterNames;
    CStringArray m_arShareNames;
    CStringArray m_arLocations;
    CStringArray m_arPorts;
    int m_nPrinterCount = 0;
};
