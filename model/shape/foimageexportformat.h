#pragma once
// The picture format the page export hands to every shape it writes as an image file.
#include "cstring.h"

struct ImageExportFormat {
    // With its dot: ".png".
    CString strExtension;
    // The encoder's MIME type ("image/png", "image/jpeg", ...); empty: chosen by the extension.
    CString strCodec;
    // Dots per inch.
    int nResolutionX = 96;
    int nResolutionY = 96;
};
