#pragma once
// Small window helpers that several controls share.
#include "afxtypes.h"

class CWnd;

// WM_SYSCOLORCHANGE: the shared colours are read again and the window repaints with erase.
void FOOnSysColorChange(CWnd* pWnd);
// The bar's thumb-tracking position (bTrack) or its position; 0 when the window has no such bar.
int FOGetScrollInfoPos(CWnd* pWnd, int nBar, BOOL bTrack);
// Whether drag and drop can run on the calling thread: the application's user-interface thread.
BOOL FOIsOleInitialized();
