#pragma once
// Waiting in a test on the thread's event loop: events are handled as they come and the thread
// sleeps while none is due. (processEvents with a time limit returns at once when nothing is
// pending, so a loop of it keeps a core busy for the whole wait, a core that other tests and the
// spooler need.)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace qv_test {

// How often a wait looks at its condition when no event comes.
constexpr int kPumpTickMs = 2;

// Handles the events of the next nMilliseconds (those pending at least once).
inline void PumpEventsFor(int nMilliseconds)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(kPumpTickMs);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } while (t.elapsed() < nMilliseconds);
}

// Handles events until done() holds or nMilliseconds have passed; answers done().
template <class Pred>
bool PumpEventsUntil(Pred done, int nMilliseconds)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(kPumpTickMs);
    while (!done() && t.elapsed() < nMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

}  // namespace qv_test
