#pragma once
// Helpers of the tests that drive real windows on an X server: the event loop keeps going
// while the test waits or while an outside tool (xdotool, import, compare) talks to the windows.
#include "event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace xdisplay {

inline void Pump(int ms) { qv_test::PumpEventsFor(ms); }

// TRUE once the condition holds, FALSE when it still does not after ms.
inline bool WaitFor(const std::function<bool()>& cond, int ms = 5000) { return qv_test::PumpEventsUntil(cond, ms); }

// Runs a tool (at most 20 s) and answers its standard output; its errors go to pErr.
inline QString Tool(const QString& prog, const QStringList& args, QString* pErr = nullptr)
{
    QProcess p;
    p.start(prog, args);
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 20000) {
        Pump(10);
        p.waitForFinished(5);
    }
    if (pErr)
        *pErr = QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Runs a tool without handling events meanwhile (a handler that must return before the next
// event is handled), at most ms; a tool still running then is killed. FALSE unless it ended with 0.
inline bool ToolWithoutEvents(const QString& prog, const QStringList& args, int ms = 5000)
{
    QProcess p;
    p.start(prog, args);
    return p.waitForFinished(ms) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// How many pixels of the screen's area at the global rectangle differ from the image ("compare
// -metric AE"); both are written as PNG files into the folder under the tag. The tool's own text
// when it gave no number.
inline QString ScreenDiff(const QImage& image, const QRect& rcGlobal, const QString& folder, const QString& tag)
{
    const QString ownFile = folder + QStringLiteral("/") + tag + QStringLiteral("_own.png");
    const QString shotFile = folder + QStringLiteral("/") + tag + QStringLiteral("_shot.png");
    if (!image.convertToFormat(QImage::Format_RGB32).save(ownFile))
        return QStringLiteral("cannot write ") + ownFile;
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(rcGlobal.width())
                             .arg(rcGlobal.height())
                             .arg(rcGlobal.x())
                             .arg(rcGlobal.y());
    Tool(QStringLiteral("import"),
         {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop, QStringLiteral("+repage"), shotFile});
    QString err;
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), ownFile, shotFile, QStringLiteral("null:")},
         &err);
    return err.trimmed();
}

}  // namespace xdisplay
