/*
 * Free functions that accept a null or windowless CWnd, and a thread test that is FALSE while no
 * QCoreApplication exists.
 */
#include "palette/fowndhelpers.h"

#include "support/foglobals.h"
#include "wnd.h"

#include <QCoreApplication>
#include <QThread>

void FOOnSysColorChange(CWnd* pWnd)
{
    // The shared colours are refreshed first, even without a window, so the repaint can use them.
    FOGetGlobalResources().ReadSystemColors();
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->Invalidate(TRUE);
}

int FOGetScrollInfoPos(CWnd* pWnd, int nBar, BOOL bTrack)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return 0;
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    const UINT nMask = bTrack ? SIF_TRACKPOS : SIF_POS;
    if (!pWnd->GetScrollInfo(nBar, &si, nMask))
        return 0;
    return bTrack ? si.nTrackPos : si.nPos;
}

BOOL FOIsOleInitialized()
{
    const QCoreApplication* pApp = QCoreApplication::instance();
    return pApp && pApp->thread() == QThread::currentThread();
}
