#pragma once
// Work handed from a worker thread to the user-interface thread: the call runs later there,
// and not at all when the window is gone by then.
#include "wnd.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>

template <class TWnd>
void PostToWindow(HWND hWnd, std::function<void(TWnd&)> fn)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return;
    QMetaObject::invokeMethod(
        pApp,
        [hWnd, fn = std::move(fn)] {
            if (auto* pWnd = dynamic_cast<TWnd*>(CWnd::FromHandle(hWnd)))
                fn(*pWnd);
        },
        Qt::QueuedConnection);
}
