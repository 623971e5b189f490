// Real windows on an X server (xvfb-run with QT_QPA_PLATFORM=xcb): xdotool's input reaches the
// handlers, xclip sees registered formats, a screenshot shows what the window painted.
#include "afxwin.h"
#include "ui_test_util.h"
#include "../support/xdisplay_tools.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

class XDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without a display reports
        // these tests as skipped and not as failed.
        if (!RealDisplay())
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        // The whole list is checked before each test of the fixture, so a missing compare also
        // skips the tests that use nothing but xdotool.
        for (const char* tool : {"xdotool", "xclip", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
    }
};

using xdisplay::Tool;
using xdisplay::WaitFor;

class Shown : public LogWnd {
public:
    // The fill covers the whole client area before anything else is drawn, so the picture does not
    // depend on what lay under the window. The ellipse and the text then give a screenshot curved
    // edges and glyphs to compare.
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(240, 240, 200));
        dc.Ellipse(20, 20, 120, 90);
        dc.TextOut(30, 100, CString(u"Quorvantis"));
    }
};

// Makes a 200 x 150 popup at the given screen point and hands it to the caller, who owns it. It
// waits until the X server has exposed the window, because input sent earlier could miss it.
std::unique_ptr<Shown> ShowWindowAt(int x, int y)
{
    auto w = std::make_unique<Shown>();
    // A failure is noted with EXPECT, since ASSERT would return without a value and this function
    // has to return the window.
    EXPECT_TRUE(w->CreateEx(0, nullptr, u"xvfb", WS_POPUP | WS_VISIBLE, CRect(x, y, x + 200, y + 150), nullptr, 0));
    QWidget* qw = w->GetWidget();
    qw->activateWindow();
    qw->raise();
    EXPECT_TRUE(WaitFor([&] { return qw->windowHandle() && qw->windowHandle()->isExposed(); }));
    PumpEvents(200);
    // Messages logged while the window came up are dropped, so that a test sees just what its own
    // input causes.
    w->calls.clear();
    return w;
}

QString N(int v) { return QString::number(v); }

TEST_F(XDisplay, XdotoolInputReachesTheHandlers)
{
    auto w = ShowWindowAt(100, 100);
    CRect wr;
    w->GetWindowRect(&wr);
    // The target comes from the window's real rectangle. For a window at 100, 100 it is the screen
    // point 110, 120, which the handlers should report as the client point 10, 20.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(wr.left + 10), N(wr.top + 20)});
    // The click lands wherever the pointer is, so the test goes on only after the move has reached
    // the window.
    ASSERT_TRUE(WaitFor([&] { return !w->Messages().empty(); }));
    // One run of xdotool presses Shift, clicks and lets Shift go, so the click falls inside the
    // Shift press and its flags should carry MK_SHIFT.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("shift"), QStringLiteral("click"),
                                     QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("shift")});
    // The release comes last. Once it is logged the press is logged too, and the loop below can
    // look for it without waiting.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& c : w->calls)
            if (c.msg == WM_LBUTTONUP)
                return true;
        return false;
    }));
    bool down = false;
    for (const auto& c : w->calls)
        if (c.msg == WM_LBUTTONDOWN) {
            down = true;
            EXPECT_EQ(c.flags, UINT(MK_LBUTTON | MK_SHIFT));
            EXPECT_EQ(c.pt, CPoint(10, 20));
        }
    EXPECT_TRUE(down);

    w->calls.clear();
    // X reports a wheel step as a button press, and button 4 is one step up, which the handler
    // should see as a delta of +120.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("4")});  // wheel up
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& c : w->calls)
            if (c.msg == WM_MOUSEWHEEL)
                return true;
        return false;
    }));
    for (const auto& c : w->calls)
        if (c.msg == WM_MOUSEWHEEL) {
            EXPECT_EQ(c.extra, 120);
            // The pointer has not moved since the first step, so the expected place is client
            // point 10, 20 again, turned into a screen point.
            CPoint client(10, 20);
            w->ClientToScreen(&client);
            EXPECT_EQ(c.pt, client);  // the wheel's point is on the screen
        }

    w->calls.clear();
    w->SetFocus();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+F11")});
    ASSERT_TRUE(WaitFor([&] {
        // The low word of extra holds the key code, and 0x7A is F11. The mask drops whatever the
        // high word carries.
        for (const auto& c : w->calls)
            if (c.msg == WM_KEYDOWN && (c.extra & 0xFFFF) == 0x7A)
                return true;
        return false;
    }));
}

TEST_F(XDisplay, XclipListsARegisteredFormat)
{
    auto w = ShowWindowAt(50, 50);
    const UINT fmt = RegisterClipboardFormat(u"Drovik Enterprise Shape");
    COleDataSource src;
    HGLOBAL h = GlobalAlloc(GHND, 4);
    std::memcpy(GlobalLock(h), "shp1", 4);
    GlobalUnlock(h);
    src.CacheGlobalData(static_cast<CLIPFORMAT>(fmt), h);
    src.SetClipboard();
    // xclip is another process and gets its answer through the X server, so the offer is given
    // time to go out first.
    PumpEvents(100);
    const QString targets = Tool(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                          QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")});
    EXPECT_TRUE(targets.contains(QStringLiteral("Drovik Enterprise Shape"))) << targets.toStdString();
}

TEST_F(XDisplay, ScreenshotEqualsTheWindowsGrab)
{
    auto w = ShowWindowAt(300, 200);
    {
        // The block ends the DC before the grab is taken. R2_NOT inverts what is under the line,
        // so the diagonal stands out from any painted colour.
        CClientDC dc(w.get());  // feedback shows in the screenshot too
        dc.SetROP2(R2_NOT);
        dc.MoveTo(0, 0);
        dc.LineTo(199, 149);
    }
    PumpEvents(300);
    QImage grab;
    w->GrabClient(grab);
    const QString dir = QDir::tempPath();
    const QString grabFile = dir + QStringLiteral("/qv_xvfb_grab.png");
    const QString shotFile = dir + QStringLiteral("/qv_xvfb_shot.png");
    ASSERT_TRUE(grab.save(grabFile));
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(w->GetWidget()->winId())), shotFile});
    QString err;
    // The AE metric counts the pixels that differ and compare prints it on standard error, which
    // is why err is read. An error message from compare would land there too and fail the check
    // against 0.
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile,
                                     QStringLiteral("null:")},
         &err);
    EXPECT_EQ(err.trimmed(), QStringLiteral("0"));
}

constexpr UINT IDD_TYPED = 5201;
constexpr UINT IDC_TYPED = 1301;

class TypedDlg : public CDialog {
public:
    // The base class gets just the number of the template. The template itself is registered here,
    // before DoModal or Create has to find it.
    TypedDlg() : CDialog(IDD_TYPED)
    {
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Typed";
        t.rect = CRect(0, 0, 160, 60);
        t.items = {{u"EDIT", IDC_TYPED, u"", 0, CRect(10, 10, 150, 24), WS_TABSTOP},
                   {u"BUTTON", IDOK, u"OK", 0, CRect(40, 38, 90, 52), WS_TABSTOP | BS_DEFPUSHBUTTON},
                   {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(100, 38, 150, 52), WS_TABSTOP}};
        AfxRegisterDialogTemplate(IDD_TYPED, t);
    }
    CString m_strText = u"start";
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_TYPED, m_strText); }
};

TEST_F(XDisplay, DialogTypedIntoAndClosedByReturnGivesOkAndTheText)
{
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // a caret that does not blink between grab and shot
    TypedDlg dlg;
    QString compared;
    bool typed = false;
    // DoModal does not return until the dialog closes, so the steps are queued beforehand and run
    // from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* w = dlg.GetWidget();
        ASSERT_TRUE(WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        w->activateWindow();
        PumpEvents(300);
        const QString dir = QDir::tempPath();
        const QString grabFile = dir + QStringLiteral("/qv_xvfb_dlg_grab.png");
        const QString shotFile = dir + QStringLiteral("/qv_xvfb_dlg_shot.png");
        EXPECT_TRUE(w->grab().toImage().save(grabFile));
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(w->winId())), shotFile});
        QString err;
        Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")},
             &err);
        // Checked after DoModal. If the steps stop early the string stays empty, which differs
        // from 0 and fails the test.
        compared = err.trimmed();
        // Select what the member put there and type over it, then Return.
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("hello 42")});
        // Notes that the edit itself held the text before Return, apart from the later check that
        // OK moved it into m_strText.
        typed = WaitFor([&] { return dlg.GetDlgItemText(IDC_TYPED) == CString(u"hello 42"); });
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    });
    // Never waits for ever: a dialog still open after 20 s ends itself.
    QTimer::singleShot(20000, [&] {
        // The result -2 differs from IDOK, so a dialog ended by this timer fails the test and does
        // not hang it.
        if (dlg.IsWindow())
            dlg.EndDialog(-2);
    });
    const INT_PTR r = dlg.DoModal();
    // The flash time belongs to the whole application, so later tests get the old value back.
    QApplication::setCursorFlashTime(flash);
    EXPECT_TRUE(typed);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_strText, CString(u"hello 42"));
    EXPECT_EQ(compared, QStringLiteral("0"));
}

// A window that keeps its mode on WM_CANCELMODE, as the canvas does, and takes the mouse on a press.
class Grabbing : public Shown {
public:
    void OnLButtonDown(UINT f, CPoint p) override
    {
        Shown::OnLButtonDown(f, p);
        SetCapture();
    }
    // Logs the cancel message by hand and returns TRUE, so it goes no further and this class does
    // not give up the capture by itself. Whoever opens the box has to take it away.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CANCELMODE) {
            Log(WM_CANCELMODE, 0, CPoint(0, 0));
            return TRUE;
        }
        return Shown::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// A box that comes up while a press holds the mouse in another window takes the click on its
// button: the holder is told and loses the capture.
TEST_F(XDisplay, AMessageBoxShownWhileAWindowHoldsTheMouseTakesTheClick)
{
    Grabbing w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"xvfb", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 250), nullptr, 0));
    QWidget* qw = w.GetWidget();
    qw->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return qw->windowHandle() && qw->windowHandle()->isExposed(); }));
    PumpEvents(200);
    // The button is pressed and not released, so the box below opens during a real press. Point
    // 120, 120 lies inside the window at 100, 100.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(120), N(120), QStringLiteral("mousedown"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetCapture() == &w; }));
    bool bClicked = false;
    QTimer::singleShot(0, [&] {
        QWidget* pBox = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            pBox = QApplication::activeModalWidget();
            return pBox && pBox->windowHandle() && pBox->windowHandle()->isExposed();
        }));
        PumpEvents(200);
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
        const auto buttons = pBox->findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 1);
        const QPoint at = buttons.front()->mapToGlobal(buttons.front()->rect().center());
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(at.x()), N(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        // Reached only when the steps before it went through, because a failed ASSERT leaves the
        // lambda early and the flag stays false.
        bClicked = true;
    });
    // Never waits for ever: a box still up after 5 s is closed by the test.
    QTimer::singleShot(5000, [&] {
        if (QWidget* pBox = QApplication::activeModalWidget())
            pBox->close();
    });
    QElapsedTimer t;
    t.start();
    AfxMessageBox(u"Held", MB_OK);
    EXPECT_TRUE(bClicked);
    // The fallback timer closes the box at 5000 ms, so an end before 4500 ms must come from the
    // click.
    EXPECT_LT(t.elapsed(), 4500) << "the click on the box's button was not taken";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    const auto got = w.Messages();
    EXPECT_NE(std::find(got.begin(), got.end(), UINT(WM_CANCELMODE)), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), UINT(WM_CAPTURECHANGED)), got.end());
}

// A file dialog opened while a window holds the mouse takes it first: the holder is told and
// has lost the capture while the dialog is up.
TEST_F(XDisplay, AFileDialogShownWhileAWindowHoldsTheMouseTakesIt)
{
    Grabbing w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"xvfb", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 250), nullptr, 0));
    w.SetCapture();
    ASSERT_EQ(CWnd::GetCapture(), &w);
    bool bShown = false;
    // Starts as the window itself, so the check for null fails if the steps below never run.
    CWnd* pHolder = &w;
    QTimer::singleShot(0, [&] {
        QWidget* pDialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (pDialog = QApplication::activeModalWidget()) != nullptr; }));
        bShown = true;
        // Read while the dialog is still open. After closing, it could not be told whether opening
        // or closing took the capture.
        pHolder = CWnd::GetCapture();
        pDialog->close();
    });
    // Never waits for ever: a dialog still up after 5 s is closed by the test.
    QTimer::singleShot(5000, [&] {
        if (QWidget* pDialog = QApplication::activeModalWidget())
            pDialog->close();
    });
    CFileDialog dlg(TRUE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(pHolder, nullptr);
    const auto got = w.Messages();
    EXPECT_NE(std::find(got.begin(), got.end(), UINT(WM_CANCELMODE)), got.end());
}

}  // namespace
