#pragma once
// Helpers of the data windows' tests: a modal dialog is answered once it is shown, as a user
// would answer it; samples and small files in a folder of the test's own.
#include "../support/tempfolder.h"

#include "cstring.h"
#include "public/vdpsource.h"
#include "uiscript.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vui {

inline std::string U8(const CString& s) { return s.ToUtf8(); }
inline CString W(const std::string& s) { return CString::FromUtf8(s); }

inline std::string SamplePath() { return std::string(QV_SOURCE_DIR) + "/examples/sample.csv"; }

inline void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

// The next modal dialog named so (its object name) is given to fn once it shows; a dialog
// that fn leaves open is closed. Answered tells whether it came.
class DialogAnswer {
public:
    DialogAnswer(const char* name, std::function<void(QDialog&)> fn) : m_name(QString::fromLatin1(name)), m_fn(std::move(fn))
    {
        // A running script answers the dialog as its next step; on a screen without one, the
        // dialog is found once it shows.
        if (CUiScript* pScript = CUiScript::GetCurrent()) {
            pScript->RunWidgetDialog([this](QDialog& dlg) { Answer(dlg); });
            return;
        }
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pDlg || pDlg->objectName() != m_name || !pDlg->isVisible())
                return;
            m_timer.stop();
            Answer(*pDlg);
            if (pDlg->isVisible())
                pDlg->reject();
        });
        m_timer.start();
    }
    bool Answered() const { return m_bAnswered; }

private:
    void Answer(QDialog& dlg)
    {
        EXPECT_EQ(dlg.objectName().toStdString(), m_name.toStdString());
        m_bAnswered = true;
        m_fn(dlg);
    }
    QString m_name;
    std::function<void(QDialog&)> m_fn;
    QTimer m_timer;
    bool m_bAnswered = false;
};

}  // namespace vui
