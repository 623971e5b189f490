#pragma once
// Helpers of the job tests that drive the processor and the designer program on a real X
// screen with xdotool: the designer's window found by its title, the processor's boxes each
// answered once by the first handler that takes it.
#include "../support/xdisplay_tools.h"
#include "vdpdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

inline QString OsN(int n) { return QString::number(n); }

inline QString OsXdo(const QStringList& args) { return xdisplay::Tool(QStringLiteral("xdotool"), args).trimmed(); }

// xdotool without handling events meanwhile: called from inside a box's own loop, nothing new
// opens inside the call.
inline void OsXdoNow(const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); }

// A child program's window found by its title; the program ends with the guard.
struct OsWindow {
    QString id;
    pid_t pid = 0;
    QRect rc;
    void Stop()
    {
        if (pid > 0)
            ::kill(pid, SIGTERM);
        pid = 0;
    }
    ~OsWindow() { Stop(); }
};

inline QRect OsGeometry(const QString& window)
{
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : OsXdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split(u'\n')) {
        const int value = line.section(u'=', 1).toInt();
        if (line.startsWith(u"X="))
            x = value;
        else if (line.startsWith(u"Y="))
            y = value;
        else if (line.startsWith(u"WIDTH="))
            w = value;
        else if (line.startsWith(u"HEIGHT="))
            h = value;
    }
    return QRect(x, y, w, h);
}

// The boxes of the processor, each answered once on the screen by the first handler that takes
// it (the handler answers TRUE); the boxes no handler takes are named.
class OsBoxes {
public:
    using Handler = std::function<bool(QWidget& box)>;
    OsBoxes()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start(100);
    }
    void Add(Handler h) { m_handlers.push_back(std::move(h)); }
    std::vector<std::string> m_asked, m_unknown;

    static bool Exposed(QWidget* w) { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); }
    static std::string Text(QWidget& box)
    {
        std::string text = std::string(box.metaObject()->className()) + " " + box.windowTitle().toStdString() + "\n";
        if (auto* pMsg = qobject_cast<QMessageBox*>(&box))
            text += pMsg->text().toStdString() + "\n";
        return text;
    }
    // A click on the widget's centre, its window focused first.
    static void Click(QWidget* w)
    {
        const QPoint at = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
        OsXdoNow({QStringLiteral("mousemove"), OsN(at.x()), OsN(at.y())});
        OsXdoNow({QStringLiteral("click"), QStringLiteral("1")});
    }
    static void Focus(QWidget& box)
    {
        OsXdoNow({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(box.window()->winId())});
    }
    static void Keys(const QStringList& keys)
    {
        for (const QString& k : keys)
            OsXdoNow({QStringLiteral("key"), k});
    }
    static void Type(const QString& text) { OsXdoNow({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}); }
    bool Idle() const { return !m_bBusy && !QApplication::activeModalWidget(); }

private:
    void Look()
    {
        QWidget* pBox = QApplication::activeModalWidget();
        if (m_bBusy || !pBox || !pBox->isVisible())
            return;
        // Answered once it is on the screen, or after a while when its exposure never came.
        if (pBox != m_seen) {
            m_seen = pBox;
            m_sinceSeen.start();
        }
        if (!Exposed(pBox) && m_sinceSeen.elapsed() < 1500)
            return;
        // A box answered is given time to close; a message box still up then (its click lost
        // on a busy machine) is answered again.
        if (pBox == m_answered && (!qobject_cast<QMessageBox*>(pBox) || m_sinceAnswer.elapsed() < 2000))
            return;
        m_bBusy = true;
        xdisplay::Pump(200);
        const std::string text = Text(*pBox);
        bool bTaken = false;
        for (const Handler& h : m_handlers)
            if ((bTaken = h(*pBox)))
                break;
        // A box no one expects is named and closed, so that the job goes on to its checks.
        if (!bTaken) {
            m_unknown.push_back(text);
            Focus(*pBox);
            Keys({QStringLiteral("Escape")});
        }
        if (pBox != m_answered)
            m_asked.push_back(text);
        m_answered = pBox;
        m_sinceAnswer.start();
        m_bBusy = false;
    }
    QTimer m_timer;
    std::vector<Handler> m_handlers;
    QPointer<QWidget> m_answered;
    QElapsedTimer m_sinceAnswer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_sinceSeen;
    bool m_bBusy = false;
};

// Source Connection answered as a user does: the file typed, the separator list opened and closed
// by the pointer, then stepped to "comma" by keys, the header row ticked, OK once the preview
// shows nRecords records (bConnected tells whether it did).
inline void OsAnswerSourceConnection(OsBoxes& boxes, const std::string& strFile, int nRecords, bool& bConnected)
{
    boxes.Add([strFile, nRecords, &bConnected](QWidget& box) {
        auto* pDlg = dynamic_cast<CLNVDPConnectDlg*>(&box);
        if (!pDlg)
            return false;
        OsBoxes::Focus(box);
        OsBoxes::Click(pDlg->m_pFile);
        OsBoxes::Type(QString::fromStdString(strFile));
        OsBoxes::Click(pDlg->m_pSeparator);
        xdisplay::Pump(300);
        OsBoxes::Keys({QStringLiteral("Escape")});
        xdisplay::Pump(100);
        if (pDlg->m_pSeparator->currentIndex() != 1)
            OsBoxes::Keys({QStringLiteral("Home"), QStringLiteral("Down")});
        xdisplay::Pump(100);
        if (!pDlg->m_pHeader->isChecked())
            OsBoxes::Click(pDlg->m_pHeader);
        bConnected = xdisplay::WaitFor([&] { return pDlg->m_pGrid->GetModel().rowCount() == nRecords; });
        OsBoxes::Click(pDlg->m_pButtons->button(QDialogButtonBox::Ok));
        return true;
    });
}
