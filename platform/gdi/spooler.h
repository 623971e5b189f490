#pragma once
// The print spooler: the destinations of the CUPS server that libcups names (CUPS_SERVER,
// client.conf, else the local one), the default one, and per queue its trays, papers and
// resolution. An unreachable server answers empty lists within a second or two.
#include "cstring.h"

#include <vector>

struct SpoolerDestination {
    CString strName;  // the queue, "queue/instance" for an instance
    CString strInfo;
    CString strLocation;
    CString strDeviceUri;
    CString strMakeModel;
    BOOL bDefault = FALSE;
    BOOL bShared = FALSE;  // offered to other machines
};

// Tray ids start at the first driver-defined bin number and follow the tray's position, so
// they stay the same across runs while the queue's description does.
constexpr int kSpoolerFirstTrayId = 256;
constexpr int kSpoolerTrayNameLength = 24;

struct SpoolerTray {
    CString strName;     // the tray's text, at most kSpoolerTrayNameLength characters
    CString strKeyword;  // what the queue calls it
    int nId = 0;
};

// A sheet and its printable part, in points (1/72 inch) from the sheet's lower left corner.
struct SpoolerPaper {
    CString strName;
    double dWidth = 0;
    double dLength = 0;
    double dLeft = 0;
    double dBottom = 0;
    double dRight = 0;
    double dTop = 0;
};

struct SpoolerQueueCaps {
    int nResolutionX = 0;  // dots per inch
    int nResolutionY = 0;
    std::vector<SpoolerPaper> papers;
    int nDefaultPaper = -1;  // index into papers, -1 when the queue names none
};

// Every destination in the server's order; FALSE (empty) when the server cannot be reached.
BOOL SpoolerGetDestinations(std::vector<SpoolerDestination>& dests);
// The default destination's name; empty when there is none.
CString SpoolerGetDefaultDestination();
// The queue's trays in the order of its description: the input-slot choices of its PPD, else
// the media sources it reports. FALSE (empty) for an unknown queue or no server.
BOOL SpoolerGetTrays(const CString& strQueue, std::vector<SpoolerTray>& trays);
// The queue's papers and resolution (300 dpi when it names none). FALSE for an unknown queue
// or no server.
BOOL SpoolerGetQueueCaps(const CString& strQueue, SpoolerQueueCaps& caps);
