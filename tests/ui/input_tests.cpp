// Qt input events become the records and handler calls the window code expects.
#include "ui_test_util.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Makes a logging window owned by the caller. Creation is checked with EXPECT because ASSERT needs
// a function that returns void.
std::unique_ptr<LogWnd> MakeWnd()
{
    auto w = std::make_unique<LogWnd>();
    EXPECT_TRUE(w->CreateEx(0, nullptr, u"input", WS_POPUP, CRect(0, 0, 200, 150), nullptr, 0));
    return w;
}

// sendEvent delivers at once and does not take ownership, so events can live on the stack and the
// log can be checked right after the call.
void Send(CWnd& w, QEvent& ev) { QCoreApplication::sendEvent(w.GetWidget(), &ev); }

// b is the button that caused the event and bs the buttons held after it, so a release of the only
// button passes NoButton for bs. The same point is used as local and global position.
QMouseEvent Mouse(QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs, Qt::KeyboardModifiers m)
{
    return QMouseEvent(t, QPointF(p), QPointF(p), b, bs, m);
}

TEST(InputRecord, ShiftLeftPressIsDownWithFlagsAndClientPoint)
{
    auto w = MakeWnd();
    auto ev = Mouse(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Send(*w, ev);
    // Messages() leaves out the WM_SETCURSOR that is also in the log; Messages(true) includes it.
    ASSERT_EQ(w->Messages(), std::vector<UINT>({WM_LBUTTONDOWN}));
    const auto& c = w->calls.back();
    EXPECT_EQ(c.flags, 5u);  // MK_LBUTTON | MK_SHIFT
    EXPECT_EQ(c.pt, CPoint(10, 20));
    // A held key gives a negative state. No key event was sent, so Shift is known only from the
    // modifiers of the mouse event.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // The cursor is asked for first, for the client area and this message.
    ASSERT_EQ(w->calls.front().msg, WM_SETCURSOR);
    // In a WM_SETCURSOR entry, flags holds the hit-test code and extra the mouse message that
    // caused it.
    EXPECT_EQ(w->calls.front().flags, HTCLIENT);
    EXPECT_EQ(w->calls.front().extra, int(WM_LBUTTONDOWN));
}

TEST(InputRecord, DoubleClickIsDownUpDblclkUp)
{
    auto w = MakeWnd();
    const QPoint p(30, 40);
    auto a = Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    auto b = Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Qt sends the double click in place of the second press, so no second WM_LBUTTONDOWN is
    // expected.
    auto c = Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    auto d = Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    for (QEvent* e : {(QEvent*)&a, (QEvent*)&b, (QEvent*)&c, (QEvent*)&d})
        Send(*w, *e);
    EXPECT_EQ(w->Messages(), std::vector<UINT>({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    EXPECT_EQ(w->calls.back().flags, 0u);  // the released button is no longer in the flags
}

TEST(InputRecord, KeysBecomeVirtualKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        UINT message;
        UINT vk;
    };
    // F11 is ten after F1 (0x70), which gives 0x7A. Alt, and F10 even alone, make a system key
    // message. The keypad modifier turns 5 into the numpad key instead of the digit.
    const Case cases[] = {
        {Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier, WM_KEYDOWN, 0x7A},
        {Qt::Key_A, Qt::NoModifier, WM_KEYDOWN, 'A'},
        {Qt::Key_Delete, Qt::NoModifier, WM_KEYDOWN, VK_DELETE},
        {Qt::Key_X, Qt::AltModifier, WM_SYSKEYDOWN, 'X'},
        {Qt::Key_F10, Qt::NoModifier, WM_SYSKEYDOWN, VK_F10},
        {Qt::Key_5, Qt::KeypadModifier, WM_KEYDOWN, VK_NUMPAD0 + 5},
    };
    for (const Case& c : cases) {
        auto w = MakeWnd();
        QKeyEvent ev(QEvent::KeyPress, c.key, c.mods);
        Send(*w, ev);
        ASSERT_FALSE(w->calls.empty()) << c.key;
        EXPECT_EQ(w->calls.front().msg, c.message) << c.key;
        // The virtual key sits in the low 16 bits of extra, so the rest is masked off.
        EXPECT_EQ(UINT(w->calls.front().extra & 0xFFFF), c.vk) << c.key;
    }
}

TEST(InputRecord, TypedTextFollowsTheKeyAsChar)
{
    auto w = MakeWnd();
    // The event's text is what yields the WM_CHAR; the key events above carry none and are checked
    // for their key message only.
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    Send(*w, ev);
    EXPECT_EQ(w->Messages(), std::vector<UINT>({WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(w->calls.back().extra, int('A'));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    Send(*w, up);
    // Key up: previous state and transition bits (30, 31 of lParam, 14 and 15 of the flags).
    EXPECT_EQ(w->calls.back().msg, WM_KEYUP);
    EXPECT_EQ(w->calls.back().flags & 0xC000u, 0xC000u);
}

// A key that a window's PreTranslateMessage takes (an accelerator such as Ctrl+S) types no
// character; a key it lets through types its own.
TEST(InputRecord, AKeyTakenBeforeHandlingTypesNoCharacter)
{
    // Takes Ctrl+S and nothing else. It reads Ctrl from the key state, as the message itself names
    // only the S key.
    struct Accel : LogWnd {
        BOOL PreTranslateMessage(MSG* pMsg) override
        {
            return pMsg->message == WM_KEYDOWN && pMsg->wParam == 'S' && GetKeyState(VK_CONTROL) < 0;
        }
    };
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        std::vector<UINT> messages;
    };
    // Ctrl with a letter types the letter's number in the alphabet: S is the 19th, 0x13, and Z the
    // 26th, 0x1A. The Z case shows that Ctrl alone does not hold back the character.
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, QString(QChar(0x13)), {}},
        {Qt::Key_S, Qt::NoModifier, QStringLiteral("s"), {WM_KEYDOWN, WM_CHAR}},
        {Qt::Key_Z, Qt::ControlModifier, QString(QChar(0x1A)), {WM_KEYDOWN, WM_CHAR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Accel w;
        ASSERT_TRUE(w.CreateEx(0, nullptr, u"accel", WS_POPUP, CRect(0, 0, 200, 150), nullptr, 0));
        // Ctrl has to be pressed as a key of its own first, as it would be on a keyboard.
        if (c.mods & Qt::ControlModifier) {
            QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
            Send(w, ctrl);
        }
        // Drops what the Ctrl press logged, so only the messages of the tested key are compared.
        w.calls.clear();
        QKeyEvent ev(QEvent::KeyPress, c.key, c.mods, c.text);
        Send(w, ev);
        EXPECT_EQ(w.Messages(), c.messages);
        // Sent in each round, so Ctrl is not still held when the next window gets its key; the
        // plain S would then look like the accelerator.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        Send(w, up);
        w.DestroyWindow();
    }
}

TEST(InputRecord, MenuKeyIsContextMenuAtMinusOne)
{
    auto w = MakeWnd();
    QContextMenuEvent ev(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5), Qt::NoModifier);
    Send(*w, ev);
    ASSERT_EQ(w->Messages(), std::vector<UINT>({WM_CONTEXTMENU}));
    // The event names the point (5, 5), but a menu asked for by keyboard must report (-1, -1)
    // instead.
    EXPECT_EQ(w->calls.back().pt, CPoint(-1, -1));
}

TEST(InputRecord, WheelCollectsNotchesOf120)
{
    auto w = MakeWnd();
    // dy is the vertical angle in Qt's units, where 120 is one notch.
    auto wheel = [&](int dy) {
        QWheelEvent ev(QPointF(7, 8), QPointF(7, 8), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
        Send(*w, ev);
    };
    // Half a notch sends nothing but is remembered, so the next 60 completes 120 and sends one
    // message.
    wheel(60);
    EXPECT_TRUE(w->calls.empty());
    wheel(60);
    ASSERT_EQ(w->Messages(), std::vector<UINT>({WM_MOUSEWHEEL}));
    EXPECT_EQ(w->calls.back().extra, 120);
    EXPECT_EQ(w->calls.back().flags, UINT(MK_CONTROL));
    // Two notches at once become two messages of -120 each, which makes three in the log with the
    // earlier one.
    wheel(-240);
    EXPECT_EQ(w->Messages().size(), 3u);
    EXPECT_EQ(w->calls.back().extra, -120);
}

TEST(InputRecord, RecordsFedDirectlyReachHandlersAndKeyState)
{
    auto w = MakeWnd();
    CInputRecord r;
    r.message = WM_MOUSEMOVE;
    r.nFlags = MK_CONTROL;
    r.point = CPoint(3, 4);
    // Enters below the Qt events, so the record's own flags have to set the Ctrl state, and the
    // same record without the flag has to clear it.
    w->DispatchInput(r);
    EXPECT_EQ(w->Messages(true), std::vector<UINT>({WM_SETCURSOR, WM_MOUSEMOVE}));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    r.nFlags = 0;
    w->DispatchInput(r);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

// A window that closes on a key press never sees the release: the key is not left held.
TEST(InputRecord, AKeyReleasedElsewhereOrLostIsNotLeftHeld)
{
    auto w = MakeWnd();
    // A plain Qt widget with no CWnd behind it, so the key state must be kept up to date from
    // events that no window of the tests handles.
    QWidget other;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    Send(*w, press);
    ASSERT_LT(GetKeyState(VK_RETURN), 0);
    // The release reaches a widget of no window of ours.
    QCoreApplication::sendEvent(&other, &release);
    EXPECT_GE(GetKeyState(VK_RETURN), 0);
    // The release is lost: the next window activated ends the press.
    Send(*w, press);
    ASSERT_LT(GetKeyState(VK_RETURN), 0);
    // Only the activation is sent here, with no release, and it alone must end the press.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&other, &activate);
    EXPECT_GE(GetKeyState(VK_RETURN), 0);
}

// A right click without its own handler for the release asks for the context menu at the
// screen point; a child passes unhandled wheel notches to its parent.
TEST(InputRecord, DefaultHandlingGoesUpToTheParent)
{
    // The parent logs and the child is a bare CWnd without handlers, so whatever the parent logs
    // has come up from the child.
    auto parent = MakeWnd();
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), parent.get(), 5));
    CInputRecord r;
    r.message = WM_MOUSEWHEEL;
    r.zDelta = -120;
    child.DispatchInput(r);
    ASSERT_EQ(parent->Messages(), std::vector<UINT>({WM_MOUSEWHEEL}));
    EXPECT_EQ(parent->calls.back().extra, -120);
    r.message = WM_RBUTTONUP;
    r.point = CPoint(1, 2);
    child.DispatchInput(r);
    ASSERT_EQ(parent->Messages().back(), WM_CONTEXTMENU);
    CPoint expect(1, 2);
    // The point is in the child's client area, so the child must convert it. The parent's
    // conversion would be off by the child's offset of (10, 10).
    child.ClientToScreen(&expect);
    EXPECT_EQ(parent->calls.back().pt, expect);
}

}  // namespace

// The message that the windows' pre-translation sees carries the cursor's screen point, as
// the tool-tips that watch them read it.
TEST(InputRecord, PreTranslatedMouseMessagesCarryTheScreenPoint)
{
    // Keeps a copy of each message and returns FALSE, so the message goes on to its normal
    // handling.
    struct Watcher : CWnd {
        std::vector<MSG> seen;
        BOOL PreTranslateMessage(MSG* pMsg) override
        {
            seen.push_back(*pMsg);
            return FALSE;
        }
    };
    Watcher w;
    // The window lies away from the screen's corner, so an unconverted client point would not
    // match the expected one.
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"watch", WS_POPUP, CRect(30, 40, 230, 190), nullptr, 0));
    for (const UINT message : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONUP), UINT(WM_MOUSEWHEEL)}) {
        SCOPED_TRACE(message);
        w.seen.clear();
        CInputRecord r;
        r.message = message;
        r.point = CPoint(12, 7);
        // Matters for the wheel only; a full notch of 120 is enough for one message.
        r.zDelta = 120;
        w.DispatchInput(r);
        ASSERT_FALSE(w.seen.empty());
        CPoint expect(12, 7);
        w.ClientToScreen(&expect);
        // The first message seen must be the one fed in, with its point already converted to the
        // screen.
        EXPECT_EQ(CPoint(w.seen.front().pt), expect);
        EXPECT_EQ(w.seen.front().message, message);
    }
    w.DestroyWindow();
}
