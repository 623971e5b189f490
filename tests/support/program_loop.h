#pragma once
// A program's own message loop (CWinApp::Run) with a test's steps in it, and the CPU time the
// process spends meanwhile.
#include "winapp.h"
#include "wnd.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// CPU seconds of the whole process so far, user and system, every thread.
inline double ProcessCpuSeconds()
{
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct LoopStep {
    int nWaitMs;  // the loop is left to itself this long first
    std::function<void()> fn;
};

// Runs the steps in turn inside app.Run(). After the last one the documents close and the main
// window is destroyed, so that Run ends as the program's own does (with its ExitInstance). The
// answer is Run's. A loop still running after nLimitMs is a failure, and is ended.
inline int RunProgramLoop(CWinApp& app, std::vector<LoopStep> steps, int nLimitMs = 30000)
{
    QObject context;
    auto end = [&app] {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
    };
    std::size_t next = 0;
    std::function<void()> schedule = [&] {
        if (next == steps.size()) {
            end();
            return;
        }
        const LoopStep& step = steps[next++];
        QTimer::singleShot(step.nWaitMs, &context, [&, fn = step.fn] {
            fn();
            schedule();
        });
    };
    schedule();
    QTimer::singleShot(nLimitMs, &context, [&] {
        ADD_FAILURE() << (next == steps.size() ? "the loop went on after the main window had gone"
                                               : "the steps did not finish in time");
        end();
        QCoreApplication::quit();
    });
    return app.Run();
}
