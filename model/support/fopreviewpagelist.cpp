/*
 * Copies the spooler's printer list into four parallel arrays in which one index means the same
 * printer; each call appends, so calling twice lists the printers twice.
 */
#include "support/fopreviewpagelist.h"

#include "spooler.h"

#include <vector>

int FOPreviewPageList::FillPrinters()
{
    std::vector<SpoolerDestination> dests;
    SpoolerGetDestinations(dests);
    for (const SpoolerDestination& d : dests) {
        m_arPrinterNames.Add(d.strName);
        m_arShareNames.Add(d.bShared ? d.strName : CString());
        m_arLocations.Add(d.strLocation);
        m_arPorts.Add(d.strDeviceUri);
    }
    const int nAdded = static_cast<int>(dests.size());
    m_nPrinterCount += nAdded;
    return nAdded;
}
