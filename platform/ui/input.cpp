// Input records from Qt events, the key state, cursors, posted and registered messages.
#include "wnd_p.h"
#include "resource.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

#include <map>
#include <mutex>
#include <unordered_map>

namespace ui {

UINT MouseFlagsFromQt(unsigned buttons, unsigned modifiers)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (buttons & Qt::XButton1)
        f |= MK_XBUTTON1;
    if (buttons & Qt::XButton2)
        f |= MK_XBUTTON2;
    if (modifiers & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

UINT VirtualKeyFromQt(int k, unsigned modifiers)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return static_cast<UINT>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 + (k - Qt::Key_0) : static_cast<UINT>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return (modifiers & Qt::KeypadModifier) ? VK_MULTIPLY : '8';
    case Qt::Key_Plus: return (modifiers & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return (modifiers & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period: return (modifiers & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash: return (modifiers & Qt::KeypadModifier) ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: return 0;
    }
}

void InputTranslator::Translate(const QEvent* ev, std::vector<CInputRecord>& out)
{
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* me = static_cast<const QMouseEvent*>(ev);
        CInputRecord r;
        r.nFlags = MouseFlagsFromQt(me->buttons(), me->modifiers());
        r.bAltDown = (me->modifiers() & Qt::AltModifier) != 0;
        const QPoint p = me->position().toPoint();
        r.point = CPoint(p.x(), p.y());
        const Qt::MouseButton b = me->button();
        int base = 0;  // offset of the button's down message from WM_LBUTTONDOWN
        if (b == Qt::RightButton)
            base = 3;
        else if (b == Qt::MiddleButton)
            base = 6;
        else if (b != Qt::LeftButton && ev->type() != QEvent::MouseMove)
            return;  // other buttons have no messages here
        switch (ev->type()) {
        case QEvent::MouseButtonPress: r.message = WM_LBUTTONDOWN + base; break;
        case QEvent::MouseButtonRelease: r.message = WM_LBUTTONUP + base; break;
        case QEvent::MouseButtonDblClick: r.message = WM_LBUTTONDBLCLK + base; break;
        default: r.message = WM_MOUSEMOVE; break;
        }
        out.push_back(r);
        return;
    }
    case QEvent::Wheel: {
        const auto* we = static_cast<const QWheelEvent*>(ev);
        CInputRecord r;
        r.nFlags = MouseFlagsFromQt(we->buttons(), we->modifiers());
        r.bAltDown = (we->modifiers() & Qt::AltModifier) != 0;
        const QPoint p = we->position().toPoint();
        r.point = CPoint(p.x(), p.y());
        m_wheelY += we->angleDelta().y();
        m_wheelX += we->angleDelta().x();
        while (m_wheelY >= WHEEL_DELTA || m_wheelY <= -WHEEL_DELTA) {
            r.message = WM_MOUSEWHEEL;
            r.zDelta = static_cast<short>(m_wheelY > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
            m_wheelY -= r.zDelta;
            out.push_back(r);
        }
        while (m_wheelX >= WHEEL_DELTA || m_wheelX <= -WHEEL_DELTA) {
            r.message = WM_MOUSEHWHEEL;
            // Qt counts right as negative; the message counts it positive.
            const short d = static_cast<short>(m_wheelX > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
            r.zDelta = static_cast<short>(-d);
            m_wheelX -= d;
            out.push_back(r);
        }
        return;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* ke = static_cast<const QKeyEvent*>(ev);
        const bool down = ev->type() == QEvent::KeyPress;
        const bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
        CInputRecord r;
        r.nChar = VirtualKeyFromQt(ke->key(), ke->modifiers());
        r.bAltDown = alt && ke->key() != Qt::Key_Alt ? TRUE : (down && ke->key() == Qt::Key_Alt);
        r.bPrevDown = ke->isAutoRepeat();
        r.nRepCnt = 1;
        const bool sys = r.bAltDown || r.nChar == VK_F10 || r.nChar == VK_MENU;
        if (r.nChar) {
            r.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
            out.push_back(r);
        }
        if (down) {
            const QString t = ke->text();
            for (QChar c : t) {
                if (c.unicode() == 0x7F && ke->key() == Qt::Key_Delete)
                    continue;  // Delete has no character
                CInputRecord ch = r;
                ch.message = sys ? WM_SYSCHAR : WM_CHAR;
                ch.nChar = c.unicode();
                out.push_back(ch);
            }
        }
        return;
    }
    default: return;
    }
}

}  // namespace ui

// ---------------------------------------------------------------------------------------
// Key state

namespace {
BYTE g_keys[256];  // 0x80 down, 0x01 toggled
}

void AfxSetKeyState(UINT nVirtKey, BOOL bDown)
{
    if (nVirtKey >= 256)
        return;
    BYTE& k = g_keys[nVirtKey];
    if (bDown && !(k & 0x80))
        k ^= 0x01;
    k = static_cast<BYTE>((k & 0x01) | (bDown ? 0x80 : 0));
}

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey >= 256)
        return 0;
    const BYTE k = g_keys[nVirtKey];
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int nVirtKey) { return static_cast<SHORT>(GetKeyState(nVirtKey) & 0x8000); }

namespace {

// Sees the key events of all windows. A press whose release went to no window of the program
// (its window closed on the press) is over once another window is activated; the modifiers and
// mouse buttons are then read from the system.
class KeyStateWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pObject, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* ke = static_cast<const QKeyEvent*>(ev);
            if (const UINT vk = ui::VirtualKeyFromQt(ke->key(), ke->modifiers()))
                AfxSetKeyState(vk, ev->type() == QEvent::KeyPress);
            break;
        }
        case QEvent::WindowActivate:
            if (pObject->isWidgetType())
                ReleaseStaleKeys();
            break;
        default: break;
        }
        return false;
    }

private:
    static void ReleaseStaleKeys()
    {
        for (BYTE& k : g_keys)
            k &= 0x01;
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        AfxSetKeyState(VK_SHIFT, (mods & Qt::ShiftModifier) != 0);
        AfxSetKeyState(VK_CONTROL, (mods & Qt::ControlModifier) != 0);
        AfxSetKeyState(VK_MENU, (mods & Qt::AltModifier) != 0);
        AfxSetKeyState(VK_LBUTTON, (buttons & Qt::LeftButton) != 0);
        AfxSetKeyState(VK_RBUTTON, (buttons & Qt::RightButton) != 0);
        AfxSetKeyState(VK_MBUTTON, (buttons & Qt::MiddleButton) != 0);
    }
};

}  // namespace

void ui::WatchKeyState()
{
    static QPointer<QObject> s_watcher;
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp || s_watcher)
        return;
    s_watcher = new KeyStateWatcher(pApp);
    pApp->installEventFilter(s_watcher);
}

// ---------------------------------------------------------------------------------------
// Cursors

namespace {

struct CursorData {
    QCursor cursor;
    int shape = -1;
};

std::mutex g_cursorMutex;
std::map<std::pair<UINT, bool>, std::unique_ptr<CursorData>> g_cursors;
CString g_cursorFolder;
HCURSOR g_current = nullptr;

int ShapeFor(UINT id)
{
    switch (id) {
    case IDC_ARROW: return Qt::ArrowCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return -1;
    }
}

// The design canvas's own cursors and the shapes' hover cursors, drawn with the nearest system
// shape while no picture of them is installed.
int CanvasCursorShapeFor(UINT id)
{
    switch (id) {
    case 28225:
    case 29175: return Qt::SizeAllCursor;
    case 28251:
    case 29272: return Qt::ArrowCursor;
    case 28263:
    case 29192: return Qt::SizeVerCursor;
    case 28272:
    case 29193: return Qt::SizeHorCursor;
    case 28274: return Qt::SizeBDiagCursor;
    case 28275: return Qt::SizeFDiagCursor;
    case 28354: return Qt::PointingHandCursor;
    case 28356:
    case 28357: return Qt::OpenHandCursor;
    case 29000: return Qt::ClosedHandCursor;
    case 28303:
    case 28358:
    case 28442:
    case 28443:
    case 28486:
    case 28505:
    case 29173:
    case 29236: return Qt::CrossCursor;
    // The drawing tools, the link, port and insert tools, zoom, a snapped point and the
    // eyedropper: a cross over the point they act on.
    case 28217:
    case 28230:
    case 28285:
    case 28293:
    case 28309:
    case 28322:
    case 28342:
    case 28343:
    case 28344:
    case 28345:
    case 28346:
    case 28371:
    case 28459:
    case 28510:
    case 29001:
    case 29002:
    case 29003:
    case 29004:
    case 29172:
    case 29176:
    case 29177:
    case 29258: return Qt::CrossCursor;
    case 29191: return Qt::PointingHandCursor;
    case 29166: return Qt::SplitHCursor;
    case 29167: return Qt::SplitVCursor;
    case 29271: return Qt::UpArrowCursor;
    default: return -1;
    }
}

}  // namespace

void AfxSetCursorFolder(const CString& strFolder)
{
    std::lock_guard lock(g_cursorMutex);
    g_cursorFolder = strFolder;
}

HCURSOR AfxLoadCursor(UINT nIDResource, BOOL bStock)
{
    ui::EnsureApplication();
    std::lock_guard lock(g_cursorMutex);
    auto& slot = g_cursors[{nIDResource, bStock != FALSE}];
    if (slot)
        return slot.get();
    if (bStock) {
        const int shape = ShapeFor(nIDResource);
        if (shape < 0)
            return nullptr;
        slot = std::make_unique<CursorData>();
        slot->cursor = QCursor(static_cast<Qt::CursorShape>(shape));
        slot->shape = shape;
        return slot.get();
    }
    QImage img(QStringLiteral(":/cursors/%1.png").arg(nIDResource));
    if (img.isNull() && !g_cursorFolder.IsEmpty()) {
        const QString dir = QString::fromUtf16(g_cursorFolder.GetString(), g_cursorFolder.GetLength());
        img = QImage(dir + QStringLiteral("/%1.png").arg(nIDResource));
    }
    if (img.isNull()) {
        // A cursor picture the program registered in code.
        if (HRSRC h = FindResource(nullptr, MAKEINTRESOURCE(nIDResource), RT_CURSOR))
            img = QImage::fromData(QByteArray::fromRawData(static_cast<const char*>(LockResource(LoadResource(nullptr, h))),
                                                           static_cast<qsizetype>(SizeofResource(nullptr, h))));
    }
    if (img.isNull()) {
        const int shape = CanvasCursorShapeFor(nIDResource);
        if (shape < 0) {
            g_cursors.erase({nIDResource, false});
            return nullptr;
        }
        slot = std::make_unique<CursorData>();
        slot->cursor = QCursor(static_cast<Qt::CursorShape>(shape));
        slot->shape = shape;
        return slot.get();
    }
    int hx = 0, hy = 0;
    const QStringList hot = img.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
    if (hot.size() == 2) {
        hx = std::clamp(hot[0].trimmed().toInt(), 0, img.width() - 1);
        hy = std::clamp(hot[1].trimmed().toInt(), 0, img.height() - 1);
    }
    slot = std::make_unique<CursorData>();
    slot->cursor = QCursor(QPixmap::fromImage(img), hx, hy);
    return slot.get();
}

HCURSOR LoadCursor(HINSTANCE hInstance, UINT nIDCursor) { return AfxLoadCursor(nIDCursor, hInstance == nullptr); }

int AfxGetCursorShape(HCURSOR hCursor)
{
    auto* c = static_cast<CursorData*>(hCursor);
    return c ? c->shape : -2;
}

HCURSOR GetCursor() { return g_current; }

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_current;
    g_current = hCursor;
    // Shown on the window that takes the mouse now: capture, or the window under the mouse.
    CWnd* w = CWnd::GetCapture();
    QWidget* target = w ? w->GetWidget() : nullptr;
    if (!target && QCoreApplication::instance())
        target = QApplication::widgetAt(QCursor::pos());
    if (target) {
        if (auto* c = static_cast<CursorData*>(hCursor))
            target->setCursor(c->cursor);
        else
            target->setCursor(Qt::BlankCursor);
    }
    return old;
}

void AfxSetCursor(HCURSOR hCursor) { ::SetCursor(hCursor); }

// ---------------------------------------------------------------------------------------
// Posted, sent and registered messages

namespace {

struct Subscriber {
    UINT_PTR id;
    UINT message;
    AfxMessageSubscriber fn;
};
std::vector<Subscriber>& Subscribers()
{
    static std::vector<Subscriber> s;
    return s;
}
UINT_PTR g_nextSubscription = 1;

}  // namespace

UINT RegisterWindowMessage(LPCTSTR lpString)
{
    static std::mutex m;
    static std::unordered_map<std::u16string, UINT> names;
    if (!lpString || !*lpString)
        return 0;
    std::lock_guard lock(m);
    // Names compare without case, as the system's atoms do.
    std::u16string key(lpString);
    for (auto& c : key)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    auto it = names.find(key);
    if (it != names.end())
        return it->second;
    if (names.size() >= 0x4000)
        return 0;
    const UINT n = 0xC000 + static_cast<UINT>(names.size());
    names.emplace(key, n);
    return n;
}

UINT_PTR AfxSubscribeMessage(UINT message, AfxMessageSubscriber fn)
{
    const UINT_PTR id = g_nextSubscription++;
    Subscribers().push_back({id, message, std::move(fn)});
    return id;
}

void AfxUnsubscribeMessage(UINT_PTR nSubscription)
{
    auto& s = Subscribers();
    std::erase_if(s, [&](const Subscriber& x) { return x.id == nSubscription; });
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        for (CWnd* w : CWnd::GetTopLevelWindows()) {
            HWND h = w->GetSafeHwnd();
            if (CWnd::IsWindowHandle(h))
                w->SendMessage(message, wParam, lParam);
        }
        // A copy: a subscriber may subscribe or leave while it is called.
        const std::vector<Subscriber> subs = Subscribers();
        for (const Subscriber& s : subs)
            if (s.message == message)
                s.fn(message, wParam, lParam);
        return 0;
    }
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SendMessage(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hWnd != HWND_BROADCAST && !CWnd::IsWindowHandle(hWnd))
        return FALSE;
    ui::EnsureApplication();
    // Delivered from the event loop, after the current handler returns; a window destroyed
    // meanwhile gets nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [hWnd, message, wParam, lParam] {
            if (hWnd == HWND_BROADCAST || CWnd::IsWindowHandle(hWnd))
                ::SendMessage(hWnd, message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}
