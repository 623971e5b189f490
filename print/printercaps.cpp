/*
 * Answers questions about printers and their trays by asking the spooler anew on every call and
 * copying its answer into the caller's strings or lists; nothing is cached between calls.
 */
#include "printercaps.h"

#include "spooler.h"

BOOL GetDefaultPrinterName(CString& strName)
{
    strName = SpoolerGetDefaultDestination();
    return TRUE;
}

BOOL EnumPrinterNames(CStringArray& arNames)
{
    arNames.RemoveAll();
    std::vector<SpoolerDestination> dests;
    const BOOL bOk = SpoolerGetDestinations(dests);
    for (const SpoolerDestination& d : dests)
        arNames.Add(d.strName);
    return bOk;
}

BOOL GetPrinterPortAndDriver(const CString& strPrinter, CString& strPort, CString& strDriver)
{
    strPort.Empty();
    strDriver.Empty();
    std::vector<SpoolerDestination> dests;
    SpoolerGetDestinations(dests);
    for (const SpoolerDestination& d : dests) {
        // Names must match exactly, and the first match wins.
        if (d.strName == strPrinter) {
            strPort = d.strDeviceUri;
            strDriver = d.strMakeModel;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetPrinterBinNames(const CString& strPrinter, CStringArray& arNames)
{
    arNames.RemoveAll();
    // Added before the spooler is asked, so index 0 exists even on failure and pairs with the -1
    // of GetPrinterBins.
    arNames.Add(CString(u"System Default"));
    std::vector<SpoolerTray> trays;
    if (!SpoolerGetTrays(strPrinter, trays))
        return FALSE;
    for (const SpoolerTray& t : trays)
        arNames.Add(t.strName);
    return TRUE;
}

void GetPrinterBins(const CString& strPrinter, CArray<int, int>& arBins)
{
    arBins.RemoveAll();
    arBins.Add(-1);
    std::vector<SpoolerTray> trays;
    // The result is not checked: when the call delivers no trays, the list holds just the -1.
    SpoolerGetTrays(strPrinter, trays);
    for (const SpoolerTray& t : trays)
        arBins.Add(t.nId);
}
