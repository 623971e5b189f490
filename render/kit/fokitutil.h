#pragma once
// Small helpers of the drawing kit: random key texts, file extensions and picture kinds, a wait
// that keeps the user interface alive, and monitor work areas.
#include "cstring.h"
#include "geometry.h"

// Picture kinds by file extension.
enum {
    FO_IMAGE_BMP = 0,
    FO_IMAGE_ICO = 1,
    FO_IMAGE_PCX = 2,
    FO_IMAGE_JPG = 3,
    FO_IMAGE_PNG = 4,
    FO_IMAGE_GIF = 5,
    FO_IMAGE_TGA = 6,
    FO_IMAGE_MNG = 7,
    FO_IMAGE_EMF = 8,
    FO_IMAGE_WMF = 9,
    FO_IMAGE_OTHER = 10,
};

// "%d" of rand() x rand() x rand() in 32-bit arithmetic (may be negative); new port keys.
CString FOMakeRandomNumberText();
void FOEmptyString(CString& str);
// The text after the last "."; empty without one.
CString FOGetFileExtension(const CString& strFileName);
// Exact, case-sensitive: "bmp"/"dib" 0, "ico"/"icon" 1, "pcx" 2, "jpg"/"jpeg" 3, "png" 4,
// "gif" 5, "tga" 6, "mng" 7, "emf" 8, "wmf" 9, anything else 10.
int FOGetImageTypeFromExt(const CString& strExt);
// Runs the calling thread's waiting events until none is left.
void FOPumpMessages();
// Waits the time while events keep being handled.
void FODelay(double dMilliseconds);
// The work area of the monitor nearest to the window's screen rectangle.
CRect FOGetMonitorRect(const CRect& rcWindow);
// The work area of the monitor nearest to the point.
CRect FOGetMonitorRectAtPoint(int x, int y);
