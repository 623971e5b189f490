#pragma once
// The marks (non-black pixels) of a window's XOR overlay, where feedback is drawn.
#include "wnd_p.h"

#include <QImage>

inline int OverlayMarks(CWnd& wnd)
{
    HWND h = wnd.GetSafeHwnd();
    const QImage* pOverlay = CWnd::IsWindowHandle(h) ? h->overlay.GetImage() : nullptr;
    int n = 0;
    for (int y = 0; pOverlay && y < pOverlay->height(); ++y)
        for (int x = 0; x < pOverlay->width(); ++x)
            n += (pOverlay->pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return n;
}
