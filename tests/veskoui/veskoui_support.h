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
        CUiScript* pScript = CUiScript::GetCurrent();
        EXPECT_NE(pScript, nullptr) << "a dialog is answered within a running script";
        if (!pScript)
            return;
        pScript->RunWidgetDialog([this](QDialog& dlg) {
            EXPECT_EQ(dlg.objectName().toStdString(), m_name.toStdString());
            m_bAnswered = true;
            m_fn(dlg);
        });
    }
    bool Answered() const { return m_bAnswered; }

private:
    QString m_name;
    std::function<void(QDialog&)> m_fn;
    bool m_bAnswered = false;
};

}  // namespace vui
