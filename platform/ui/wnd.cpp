// CWnd: creation, the message path, geometry, painting state, timers and capture.
#include "wnd_p.h"
#include "qtext_p.h"

#include "scrollbar.h"
#include "windc.h"
#include "frame.h"
#include "winapp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QComboBox>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

// Runs CWnd windows on top of Qt widgets. An HWND__ ties a CWnd to its QWidget and filters the
// widget's events: mouse and keys go through DispatchInput, most others straight to SendMessage.
// From there a message passes WindowProc and OnWndMsg to a message-map entry or a virtual handler,
// and DefWindowProc does the default work. Painting goes into a retained surface that Compose
// copies to the screen together with the overlay. The live handles and the capture are shared by
// all windows. A handler can destroy its window, so a handle must be tested with IsWindowHandle
// after a message before further use.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// Every handle that still counts as a window. IsWindowHandle looks the address up here without
// touching what it points to, so a stale pointer can be tested. A window destroyed in the middle
// of a message leaves this set at once, although its object is deleted later.
std::unordered_set<HWND>& Live()
{
    static std::unordered_set<HWND> live;
    return live;
}
// Windows created without WS_CHILD, in the order of creation. The handle's destructor takes them
// out, so an entry may for a while have no owner.
std::vector<HWND>& TopLevels()
{
    static std::vector<HWND> v;
    return v;
}
// The window that gets the mouse input. It may be set while that window is hidden; Qt's own mouse
// grab then follows in ShowWindow.
HWND g_capture = nullptr;

// The family a window shows for a face. Verdana runs wider than every free sans face but the
// DejaVu one fontconfig picks in its place, so captions laid out for it would be cut there; when
// the machine lacks it, the narrower Arial-metric face stands in.
QString WindowFontFamily(const QString& face)
{
    if (face.compare(u"Verdana", Qt::CaseInsensitive) != 0)
        return face;
    // The font database is asked once per process, at the first request for Verdana, and the
    // answer is kept. The Qt application must exist by then.
    static const bool bStandIn =
        !QFontDatabase::hasFamily(QStringLiteral("Verdana")) && QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"));
    return bStandIn ? QStringLiteral("Liberation Sans") : face;
}
// Set by the base handlers and read by OnWndMsg after the virtual call: true means that the
// default work is still to be done.
thread_local bool t_baseRan = false;
// The messages being handled, innermost last, so that Default can repeat the current one. A nested
// SendMessage may move the elements, so a pointer from GetCurrentMessage must not be kept across
// one.
thread_local std::vector<MSG> t_msgStack;

void BaseRan() { t_baseRan = true; }

// Each coordinate travels in 16 bits and is read back with its sign: an x of -5 is stored as
// 0xFFFB and comes out of GET_X_LPARAM as -5 again.
LPARAM PointParam(CPoint p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

namespace ui {

void EnsureApplication()
{
    // An application made by the host program is left as it is, its platform included.
    if (QCoreApplication::instance())
        return;
    // Qt reads the variable while the QApplication is constructed, so it has to be set before. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for as long as it lives, so these must not be
    // locals on the stack.
    static int argc = 1;
    static char name[] = "qv";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives for the process
}

WndWidget::WndWidget(HWND h, QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f), m_h(h)
{
    // Compose covers every exposed rectangle, so Qt need not clear the background first, which
    // would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves just while a button is down, and WM_MOUSEMOVE would be
    // missing the rest of the time.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void WndWidget::paintEvent(QPaintEvent* ev)
{
    // The widget can outlive its handle, as DestroyWindow may leave the widget to deleteLater.
    if (!CWnd::IsWindowHandle(m_h))
        return;
    // WM_PAINT draws into the surface, not onto the screen, so it has to run before the exposed
    // rectangles are copied.
    m_h->RunPaint();
    QPainter p(this);
    for (const QRect& r : ev->region())
        m_h->Compose(p, r);
}

}  // namespace ui

// ---------------------------------------------------------------------------------------
// The handle

HWND__::HWND__(CWnd* pOwner, QWidget* w) : owner(pOwner), widget(w)
{
    Live().insert(this);
}

HWND__::~HWND__()
{
    // Out of the shared lists first, so that nothing finds a handle that is being deleted. The
    // capture is dropped without a message here; DestroyWindow has sent WM_CAPTURECHANGED earlier
    // if this window held it.
    Live().erase(this);
    auto& tl = TopLevels();
    tl.erase(std::remove(tl.begin(), tl.end(), this), tl.end());
    if (g_capture == this)
        g_capture = nullptr;
}

HWND HWND__::FromWidget(const QWidget* w)
{
    if (!w)
        return nullptr;
    // CreateEx stores the handle in this property and DestroyWindow clears it. Widgets that Qt
    // made for itself do not have it and give null.
    const QVariant v = w->property("qv_hwnd");
    if (!v.isValid())
        return nullptr;
    HWND h = static_cast<HWND>(v.value<void*>());
    return CWnd::IsWindowHandle(h) ? h : nullptr;
}

QSize HWND__::ClientSize() const
{
    if (!widget)
        return QSize();
    QSize s = widget->size();
    // A shown bar takes its strip off the client area. isHidden is asked rather than isVisible, so
    // the bar counts even while the window itself is not on the screen yet.
    if (stdBar[SB_VERT] && !stdBar[SB_VERT]->isHidden())
        s.rwidth() -= kScrollBarSize;
    if (stdBar[SB_HORZ] && !stdBar[SB_HORZ]->isHidden())
        s.rheight() -= kScrollBarSize;
    // A widget narrower than its bar would give a negative width; it becomes 0 instead.
    return s.expandedTo(QSize(0, 0));
}

void HWND__::EnsureSurface()
{
    // At least one pixel each way, because a QImage of size 0 is null and cannot be painted on. An
    // image that already has the wanted size is kept with its content.
    const QSize want = ClientSize().expandedTo(QSize(1, 1));
    QImage* img = surface.GetImage();
    if (img && img->size() == want)
        return;
    // New pixels start white. The overlay starts black, which changes nothing when combined by
    // exclusive or.
    QImage next(want, QImage::Format_RGB32);
    next.fill(0xFFFFFFFFu);
    QImage nextOverlay(want, QImage::Format_RGB32);
    nextOverlay.fill(0xFF000000u);
    // On a change of size the old pixels and the old feedback stay at the top left. Growing from
    // 100x50 to 120x50 leaves 20 new columns at the right; shrinking cuts off what no longer fits.
    if (img) {
        QPainter p(&next);
        p.drawImage(0, 0, *img);
        if (const QImage* o = overlay.GetImage()) {
            QPainter q(&nextOverlay);
            q.drawImage(0, 0, *o);
        }
    }
    // The copies above must be finished by now, since img and o point into the bitmaps deleted
    // here.
    surface.DeleteObject();
    surface.CreateFromImage(next);
    overlay.DeleteObject();
    overlay.CreateFromImage(nextOverlay);
}

void HWND__::RunPaint()
{
    // inPaint stops a second WM_PAINT while a paint DC of this window is open, for example when a
    // handler calls UpdateWindow.
    if (inPaint || invalid.isEmpty() || !owner)
        return;
    owner->SendMessage(WM_PAINT);
    invalid = QRegion();  // a WM_PAINT without BeginPaint still validates here
}

void HWND__::Compose(QPainter& p, const QRect& r)
{
    EnsureSurface();
    const QImage* s = surface.GetImage();
    if (!s)
        return;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The rectangle has the same place in the surface and in the widget, as both count from the
    // top left corner of the window.
    p.drawImage(r.topLeft(), *s, r);
    // Windows that never had an overlay DC skip the second pass. Where the overlay is black the
    // pixel stays; a white overlay pixel turns 0x336699 into 0xCC9966, and drawn a second time the
    // overlay goes back to black.
    if (overlayUsed) {
        if (const QImage* o = overlay.GetImage()) {
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.drawImage(r.topLeft(), *o, r);
        }
    }
}

QScrollBar* HWND__::StdBar(int nBar, bool create)
{
    // Only the two bars of the window itself are kept here; another value, SB_CTL for one, gives
    // null.
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return nullptr;
    // Without create this just looks the bar up, and null means that it was never made.
    if (!stdBar[nBar] && create && widget) {
        auto* bar = new QScrollBar(nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, widget);
        bar->setRange(0, 0);
        stdBar[nBar] = bar;
        const bool wanted = (style & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
        // A bar can be made for a window without the scroll style. It then exists hidden and takes
        // no room from the client area.
        bar->setVisible(wanted);
        const int which = nBar;
        // The handle is the context object, so Qt drops the connection when the handle is deleted.
        QObject::connect(bar, &QScrollBar::actionTriggered, this, [this, which](int action) {
            QScrollBar* b = stdBar[which];
            UINT code = SB_ENDSCROLL;
            if (!ui::ScrollCodeOfAction(action, code))
                return;
            // Qt has already moved the slider for this action but not yet changed the value, so
            // this is the position the user asks for.
            const int pos = b->sliderPosition();
            // The bar keeps its position until the window sets it.
            b->setSliderPosition(b->value());
            // The slider was just put back, so the drag position is remembered here for
            // sliderReleased, which could not read it from the bar any more.
            if (code == SB_THUMBTRACK)
                b->setProperty("qv_track", pos);
            // The code is in the low word and the position in the high one. An lParam of 0 marks a
            // bar of the window itself, so the handler gets a null CScrollBar.
            if (owner)
                owner->SendMessage(which == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, pos), 0);
        });
        QObject::connect(bar, &QScrollBar::sliderReleased, this, [this, which] {
            QScrollBar* b = stdBar[which];
            const int pos = b->property("qv_track").toInt();
            if (owner) {
                // The end of a drag is told in two steps: the final position first, then the end
                // of scrolling.
                owner->SendMessage(which == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
                owner->SendMessage(which == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            }
        });
        LayoutStdBars();
    }
    return stdBar[nBar];
}

void HWND__::LayoutStdBars()
{
    if (!widget)
        return;
    // When both bars are shown, each stops short of the other and the corner square stays free:
    // with bars of thickness k, a 300x200 widget gets a horizontal bar 300 - k wide and a vertical
    // one 200 - k high.
    const bool h = stdBar[SB_HORZ] && !stdBar[SB_HORZ]->isHidden();
    const bool v = stdBar[SB_VERT] && !stdBar[SB_VERT]->isHidden();
    const QSize s = widget->size();
    if (h)
        stdBar[SB_HORZ]->setGeometry(0, s.height() - kScrollBarSize, s.width() - (v ? kScrollBarSize : 0),
                                     kScrollBarSize);
    if (v)
        stdBar[SB_VERT]->setGeometry(s.width() - kScrollBarSize, 0, kScrollBarSize,
                                     s.height() - (h ? kScrollBarSize : 0));
}

bool HWND__::eventFilter(QObject* obj, QEvent* ev)
{
    // While the window is being destroyed, or without an owner, its events get no messages and go
    // on to Qt. A return of true keeps an event from the widget, false lets it through.
    if (obj != widget || !owner || destroying)
        return false;
    CWnd* w = owner;
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (nativeInput)
            return false;  // a control's own input; what it leaves goes on to its parent
        // One event may give several records, such as a key message followed by its character.
        std::vector<CInputRecord> recs;
        input.Translate(ev, recs);
        const bool isMouse = ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease;
        // A key taken before it is handled (an accelerator) types no characters.
        bool bKeyTaken = false;
        for (CInputRecord& r : recs) {
            if (bKeyTaken && (r.message == WM_CHAR || r.message == WM_SYSCHAR))
                continue;
            CWnd* target = w;
            // A captured window can be hidden and so without Qt's grab; the mouse then still
            // reaches the widget under it. The record is sent on to the captured window, its point
            // converted over screen coordinates.
            if (isMouse && g_capture && g_capture != this && g_capture->owner) {
                CPoint pt = r.point;
                w->ClientToScreen(&pt);
                g_capture->owner->ScreenToClient(&pt);
                r.point = pt;
                target = g_capture->owner;
            }
            const BOOL bTaken = target->DispatchInput(r);
            if (bTaken && (r.message == WM_KEYDOWN || r.message == WM_SYSKEYDOWN))
                bKeyTaken = true;
            // A handler destroyed this window. The records left over are dropped, and no member
            // may be touched any more.
            if (!CWnd::IsWindowHandle(this))
                return true;
        }
        return true;
    }
    case QEvent::ContextMenu: {
        if (nativeInput)
            return false;
        auto* ce = static_cast<QContextMenuEvent*>(ev);
        if (ce->reason() == QContextMenuEvent::Keyboard)
            w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this), MAKELPARAM(-1, -1));
        return true;  // mouse menus come from WM_RBUTTONUP
    }
    case QEvent::Resize: {
        LayoutStdBars();  // the pixels follow the new size when they are next used
        const QSize s = ClientSize();
        // A new size makes the whole client area invalid, not just the added strip, so a layout
        // that depends on the size is drawn afresh.
        invalid = QRegion(0, 0, s.width(), s.height());
        erase = true;
        w->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(s.width(), s.height()));
        return false;
    }
    case QEvent::Move: {
        // For a child this is the position inside its parent widget, for a top-level window the
        // position on the screen.
        const QPoint p = widget->pos();
        w->SendMessage(WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
        return false;
    }
    case QEvent::FocusIn:
        w->SendMessage(WM_SETFOCUS);
        return false;
    case QEvent::FocusOut:
        w->SendMessage(WM_KILLFOCUS);
        return false;
    case QEvent::Close:
        // Qt must not close the widget by itself. WM_CLOSE decides: the default destroys the
        // window, and a handler that does nothing keeps it open.
        ev->ignore();
        w->SendMessage(WM_CLOSE);
        return true;
    case QEvent::Show:
        w->SendMessage(WM_SHOWWINDOW, TRUE);
        return false;
    case QEvent::Hide:
        w->SendMessage(WM_SHOWWINDOW, FALSE);
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: {
        extern bool AfxHandleDragEvent(HWND h, QEvent * ev);
        return AfxHandleDragEvent(this, ev);
    }
    case QEvent::WindowDeactivate:
        // When the top-level window loses activation, the captured window, whichever it is, is
        // told to end its mode.
        if (g_capture && g_capture->owner)
            g_capture->owner->SendMessage(WM_CANCELMODE);
        return false;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// CWnd: creation and lifetime

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Only the owner takes the window along. An object that was merely attached to a window of
    // another owner leaves it alone.
    if (m_hWnd && m_bOwner && IsWindowHandle(m_hWnd)) {
        HWND h = m_hWnd;
        h->owner = this;
        // Destruction from here must not come back into a derived class's overrides.
        DestroyWindow();
    }
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) { return IsWindowHandle(hWnd) ? hWnd->owner : nullptr; }

BOOL CWnd::IsWindowHandle(HWND hWnd) { return hWnd && Live().count(hWnd) != 0; }

QWidget* CWnd::GetWidget() const { return IsWindowHandle(m_hWnd) ? m_hWnd->widget.data() : nullptr; }

BOOL CWnd::Attach(HWND hWndNew)
{
    // Fails for a dead handle, or if this object already has one. With a handle that has an owner,
    // the object just shares it: messages still go to the owner, and m_bOwner stays FALSE.
    if (!IsWindowHandle(hWndNew) || m_hWnd)
        return FALSE;
    m_hWnd = hWndNew;
    if (!hWndNew->owner) {
        hWndNew->owner = this;
        m_bOwner = TRUE;
    }
    return TRUE;
}

HWND CWnd::Detach()
{
    // The window itself goes on living without an owner, and whoever takes the returned handle has
    // to look after it. Its events get no messages until an owner is attached again.
    HWND h = m_hWnd;
    if (m_bOwner && IsWindowHandle(h))
        h->owner = nullptr;
    m_bOwner = FALSE;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // An object can stand for one live window at a time; a handle that has died meanwhile is
    // simply replaced.
    if (m_hWnd && IsWindowHandle(m_hWnd))
        return FALSE;
    m_hWnd = nullptr;
    if (!IsWindowHandle(hWnd))
        return FALSE;
    // The former owner loses the handle, so its destructor will not destroy the window that now
    // belongs to this object.
    if (CWnd* old = hWnd->owner; old && old != this) {
        old->m_hWnd = nullptr;
        old->m_bOwner = FALSE;
    }
    hWnd->owner = this;
    m_hWnd = hWnd;
    m_bOwner = TRUE;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // A missing parent or an unknown id gives FALSE and changes nothing.
    CWnd* item = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is added here, so a call without a parent window fails in CreateEx.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

QWidget* CWnd::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    Qt::WindowFlags f = Qt::Widget;
    // A window without WS_CHILD becomes a Qt window of its own, and a popup without a caption gets
    // no frame.
    if (!(cs.style & WS_CHILD)) {
        f = Qt::Window;
        if ((cs.style & WS_POPUP) && !(cs.style & WS_CAPTION))
            f |= Qt::FramelessWindowHint;
    }
    return new ui::WndWidget(m_hWnd, pParent, f);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // No QWidget can be constructed before the QApplication, so this comes first.
    ui::EnsureApplication();
    ui::WatchKeyState();
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
    cs.lpCreateParams = lpParam;
    // PreCreateWindow may change the structure. Style, position, size and title are therefore read
    // from cs after this call, not from the arguments.
    if (!PreCreateWindow(cs))
        return FALSE;
    const DWORD style = static_cast<DWORD>(cs.style);
    // A child needs a parent with a widget. This is checked before anything is allocated, so there
    // is nothing to undo.
    if ((style & WS_CHILD) && (!pParentWnd || !pParentWnd->GetWidget()))
        return FALSE;
    QWidget* parentWidget = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    if (!(style & WS_CHILD)) {
        parentWidget = nullptr;  // top-level windows have no widget parent
        // A popup owned by a window of a modal dialog belongs to the dialog, which does not block it.
        if ((style & WS_POPUP) && pParentWnd && pParentWnd->GetWidget()) {
            QWidget* top = pParentWnd->GetWidget()->window();
            if (top && top->isModal())
                parentWidget = top;
        }
    }
    // The handle comes before its widget, because NewWidget passes m_hWnd to the WndWidget it
    // makes.
    auto* h = new HWND__(this, nullptr);
    m_hWnd = h;
    m_bOwner = TRUE;
    // Visibility is not stored: GetStyle works it out from the widget, which knows the current
    // state.
    h->style = style & ~WS_VISIBLE;
    h->exStyle = cs.dwExStyle;
    h->id = nID;
    QWidget* w = NewWidget(parentWidget, cs);
    h->widget = w;
    w->setProperty("qv_hwnd", QVariant::fromValue(static_cast<void*>(h)));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (cs.lpszName)
        w->setWindowTitle(QString::fromUtf16(cs.lpszName));
    // A rectangle with right left of left would give a negative size; it is taken as 0.
    w->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    if (style & WS_DISABLED)
        w->setEnabled(false);
    if (!(style & WS_CHILD))
        TopLevels().push_back(h);
    if (cs.dwExStyle & WS_EX_ACCEPTFILES)
        DragAcceptFiles(TRUE);
    // Installed after title and geometry are set, so that those changes send no WM_SIZE or WM_MOVE
    // before WM_CREATE.
    w->installEventFilter(h);
    // A combo box's scroll-bar styles belong to its drop-down list, which has bars of its own.
    if ((style & (WS_HSCROLL | WS_VSCROLL)) && !qobject_cast<QComboBox*>(w)) {
        if (style & WS_HSCROLL)
            h->StdBar(SB_HORZ, true);
        if (style & WS_VSCROLL)
            h->StdBar(SB_VERT, true);
    }
    // The bars exist by now, so a WM_CREATE handler can already set them up. The answer -1 gives
    // the window up again.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may have destroyed the window without answering -1; h may be looked up but not
    // used then.
    if (!IsWindowHandle(h))
        return FALSE;
    const QSize s = h->ClientSize();
    h->invalid = QRegion(0, 0, s.width(), s.height());
    h->erase = true;
    // The filter missed the first setGeometry, so the size is sent by hand, after WM_CREATE and
    // before the window is shown.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(s.width(), s.height()));
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;
    // A second call, for example from a WM_DESTROY handler, finds destroying set and does nothing.
    if (!IsWindowHandle(h) || h->destroying)
        return FALSE;
    // An object that merely shares the handle passes the call to the owner, whose handlers and
    // flags belong to the window.
    if (h->owner != this && h->owner)
        return h->owner->DestroyWindow();
    // From here on the event filter lets Qt's events pass without messages. The capture goes next,
    // while the window can still hear of it.
    h->destroying = true;
    if (g_capture == h)
        ReleaseCapture();
    // Sent while the children still exist, so the handler can read their contents one last time.
    SendMessage(WM_DESTROY);
    // Children first, then this window.
    if (QWidget* w = h->widget) {
        const auto kids = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* k : kids) {
            if (HWND ch = HWND__::FromWidget(k)) {
                if (CWnd* cw = ch->owner)
                    cw->DestroyWindow();
            }
        }
    }
    // No timer can fire during the rest of the teardown.
    h->timers.clear();
    delete h->dropTarget;
    h->dropTarget = nullptr;
    // The last message the window gets; the handle is still valid in its handler.
    SendMessage(WM_NCDESTROY);
    QWidget* w = h->widget;
    if (w && w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow"))
        w = w->parentWidget();  // a child frame goes with its sub-window
    if (w) {
        // Filter and property go before hide, so hiding sends no WM_SHOWWINDOW and FromWidget no
        // longer leads to this handle.
        h->widget->removeEventFilter(h);
        h->widget->setProperty("qv_hwnd", QVariant());
        w->hide();
    }
    // The two messages sent above have returned, so a depth over 0 means an outer SendMessage of
    // this window is still running. A close by the user is such a case: WM_CLOSE reaches
    // DefWindowProc, which calls this at depth 1.
    const bool inside = h->dispatchDepth > 0;
    if (m_hWnd == h)
        m_hWnd = nullptr;
    m_bOwner = FALSE;
    if (inside) {
        if (w)
            w->deleteLater();
        // The outer SendMessage still lowers dispatchDepth in this object, so the memory must last
        // until control is back in the event loop. Leaving the live set now already makes the
        // handle invalid for everyone else.
        h->owner = nullptr;
        Live().erase(h);
        h->deleteLater();
    } else {
        delete w;
        delete h;
    }
    // Comes last and touches no member afterwards, as an override may delete the object, the usual
    // MFC way for frames and views.
    PostNcDestroy();
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Messages

const MSG* CWnd::GetCurrentMessage() { return t_msgStack.empty() ? nullptr : &t_msgStack.back(); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return 0;
    // The owner handles the message even when it is sent through another CWnd attached to the same
    // window.
    CWnd* target = h->owner ? h->owner : this;
    MSG m;
    m.hwnd = h;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    t_msgStack.push_back(m);
    // Tells DestroyWindow that this handle is in use further up the stack, so it puts off deleting
    // it.
    ++h->dispatchDepth;
    const LRESULT r = target->WindowProc(message, wParam, lParam);
    --h->dispatchDepth;  // a handle destroyed meanwhile is deleted later, not now
    t_msgStack.pop_back();
    return r;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::PostMessage(m_hWnd, message, wParam, lParam); }

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    const auto kids = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* k : kids) {
        HWND ch = HWND__::FromWidget(k);
        if (!ch || !ch->owner)
            continue;
        CWnd* c = ch->owner;
        // A child gets the message before its own children do.
        c->SendMessage(message, wParam, lParam);
        // The child may have been destroyed by the message. With bDeep FALSE the direct children
        // are the end of it.
        if (bDeep && IsWindowHandle(ch))
            c->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // FALSE from OnWndMsg means either that nobody handled the message or that the handler passed
    // it to the base class; DefWindowProc then gives the result.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::Default()
{
    // Runs the default work for the message being handled, with the arguments it arrived with,
    // whatever the handler did to its own copies. Outside a message it returns 0.
    const MSG* m = GetCurrentMessage();
    return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT r = 0;
    // Commands and notifications are matched by id and code rather than by message number, so they
    // take routes of their own.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        if (OnNotify(wParam, lParam, &r)) {
            *pResult = r;
            return TRUE;
        }
        return FALSE;
    }
    // An entry in the message map wins over the virtual handler of the same message. The default
    // work is then done only if the entry's function asks for it, for example through Default.
    if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message)) {
        AFX_CALLARGS a;
        a.wParam = wParam;
        a.lParam = lParam;
        a.pResult = &r;
        e->pfn(this, a);
        *pResult = r;
        return TRUE;
    }
    // A handler may send further messages, which use the same flag. Saving it keeps them apart: if
    // an OnSize override skips its base but repaints a window whose OnPaint is the base one, the
    // inner true is put back to the outer false.
    const bool saved = t_baseRan;
    t_baseRan = false;
    const BOOL known = DispatchBuiltIn(message, wParam, lParam, &r);
    const bool base = t_baseRan;
    t_baseRan = saved;
    // The virtual handler reached the base class, so its result in r is dropped and DefWindowProc
    // answers instead.
    if (!known || base)
        return FALSE;
    *pResult = r;
    return TRUE;
}

BOOL CWnd::DispatchBuiltIn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The parameters are unpacked for all messages at once; each case uses those that have a
    // meaning for it. For a key message with lParam 0x40000001, rep is 1 and kflags is 0x4000, the
    // bit for a key that was already down.
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    const UINT rep = static_cast<UINT>(lParam & 0xFFFF);
    const UINT kflags = static_cast<UINT>((lParam >> 16) & 0xFFFF);
    switch (message) {
    case WM_CREATE: *pResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_SIZE: OnSize(flags, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_MOVE: OnMove(pt.x, pt.y); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_ERASEBKGND: *pResult = OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)); return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, pt); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(flags, pt); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, pt); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, pt); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(flags, pt); return TRUE;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, pt); return TRUE;
    case WM_MBUTTONDOWN: OnMButtonDown(flags, pt); return TRUE;
    case WM_MBUTTONUP: OnMButtonUp(flags, pt); return TRUE;
    case WM_MBUTTONDBLCLK: OnMButtonDblClk(flags, pt); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(flags, pt); return TRUE;
    // The distance is a signed 16-bit value: -120 travels as 0xFF88, and the cast to short brings
    // the sign back. Unlike that of the button messages, the point is in screen coordinates.
    case WM_MOUSEWHEEL:
        *pResult = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt);
        return TRUE;
    case WM_MOUSEHWHEEL: OnMouseHWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt); return TRUE;
    case WM_KEYDOWN: OnKeyDown(flags, rep, kflags); return TRUE;
    case WM_KEYUP: OnKeyUp(flags, rep, kflags); return TRUE;
    case WM_CHAR: OnChar(flags, rep, kflags); return TRUE;
    case WM_SYSKEYDOWN: OnSysKeyDown(flags, rep, kflags); return TRUE;
    case WM_SYSKEYUP: OnSysKeyUp(flags, rep, kflags); return TRUE;
    case WM_SYSCHAR: OnSysChar(flags, rep, kflags); return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), pt); return TRUE;
    case WM_SETCURSOR:
        *pResult = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_TIMER: OnTimer(wParam); return TRUE;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return TRUE;
    case WM_CANCELMODE: OnCancelMode(); return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // An lParam of 0 comes from the window's own bars and gives null; a scroll-bar control
        // passes its handle and arrives as an object.
        CScrollBar* bar = dynamic_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam)));
        if (message == WM_HSCROLL)
            OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
        else
            OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
        return TRUE;
    }
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return TRUE;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return TRUE;
    default: return FALSE;
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND h = m_hWnd;
    // The window may have been destroyed by the handler that ran before.
    if (!IsWindowHandle(h))
        return 0;
    switch (message) {
    case WM_PAINT: {
        // Constructing and dropping the DC is the whole default paint: it validates the window and
        // has the background erased if that was asked for.
        CPaintDC dc(this);
        return 0;
    }
    case WM_ERASEBKGND: {
        auto* pDC = reinterpret_cast<CDC*>(wParam);
        if (pDC) {
            CRect rc;
            GetClientRect(&rc);
            pDC->FillSolidRect(&rc, RGB(255, 255, 255));
        }
        // The answer 1 says that the background is done, which clears fErase in the paint DC.
        return 1;
    }
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_CANCELMODE:
        // Releases the capture only if this window holds it. The message may reach a window that
        // does not.
        if (g_capture == h)
            ReleaseCapture();
        return 0;
    case WM_RBUTTONUP: {
        // The menu request grows out of the released right button, with the point in screen
        // coordinates. A handler that does not pass WM_RBUTTONUP to its base therefore sends no
        // WM_CONTEXTMENU.
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&pt);
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), PointParam(pt));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Children pass these on to their parent.
        if ((h->style & WS_CHILD) && GetParent())
            return GetParent()->SendMessage(message, wParam, lParam);
        // The top of the chain. Both wheel and menu messages carry screen coordinates, so the
        // parents can use the same lParam unchanged.
        return 0;
    case WM_SETCURSOR:
        // The parents are asked first, from the outermost inwards, and one that answers TRUE
        // settles the cursor.
        if ((h->style & WS_CHILD) && GetParent() && GetParent()->SendMessage(WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(m_hClassCursor ? m_hClassCursor : AfxLoadCursor(IDC_ARROW, TRUE));
            return TRUE;
        }
        return FALSE;
    default: return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    HWND hCtl = reinterpret_cast<HWND>(lParam);
    // Code 0 falls through to the command below, so a button click, BN_CLICKED, arrives just like
    // a menu item.
    if (hCtl && nCode != 0) {
        // A control's notification: the code travels with the id.
        return OnCmdMsg(nID, nCode, nullptr, nullptr);
    }
    return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm)
        return FALSE;
    const AFX_MSGMAP* map = GetMessageMap();
    // Searches the maps from the most derived class to the base. The first entry that fits code
    // and id ends the search, whatever its function answers.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (int i = 0; i < map->nCount; ++i) {
            const AFX_MSGMAP_ENTRY& e = map->lpEntries[i];
            if (e.kind == AfxEntryKind::Notify && e.nCode == static_cast<int>(nm->code) &&
                e.nID == static_cast<UINT>(nm->idFrom)) {
                AFX_CALLARGS a;
                a.nID = e.nID;
                a.pExtra = nm;
                a.pResult = pResult;
                return e.pfn(this, a);
            }
        }
        // A root map may name itself as its base, which would make the loop endless.
        if (map->pfnGetBaseMap == nullptr || map->pfnGetBaseMap() == map)
            break;
    }
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CWnd::DispatchInput(const CInputRecord& rec)
{
    // Returns TRUE just when PreTranslateMessage took the message. FALSE means that it was sent or
    // that the window is gone, so the caller has to test the handle itself.
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return FALSE;
    const UINT msg = rec.message;
    const bool mouse = msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    if (mouse) {
        // The key state is set from the record before any handler runs, so that code asking for
        // Shift or a button sees the state of this very message.
        AfxSetKeyState(VK_SHIFT, (rec.nFlags & MK_SHIFT) != 0);
        AfxSetKeyState(VK_CONTROL, (rec.nFlags & MK_CONTROL) != 0);
        AfxSetKeyState(VK_MENU, rec.bAltDown);
        AfxSetKeyState(VK_LBUTTON, (rec.nFlags & MK_LBUTTON) != 0);
        AfxSetKeyState(VK_RBUTTON, (rec.nFlags & MK_RBUTTON) != 0);
        AfxSetKeyState(VK_MBUTTON, (rec.nFlags & MK_MBUTTON) != 0);
        if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) {
            // Wheel messages carry the point on the screen, the other mouse messages the point in
            // the client area.
            CPoint s = rec.point;
            ClientToScreen(&s);
            wParam = MAKEWPARAM(rec.nFlags, rec.zDelta);
            lParam = PointParam(s);
        } else {
            wParam = rec.nFlags;
            lParam = PointParam(rec.point);
            // The cursor is asked for before each mouse message, unless the window has capture.
            if (g_capture != h) {
                SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, msg));
                // The cursor handler may have destroyed the window, and then the mouse message has
                // nowhere to go.
                if (!IsWindowHandle(h))
                    return FALSE;
            }
        }
    } else {
        if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
            AfxSetKeyState(rec.nChar, TRUE);
        else if (msg == WM_KEYUP || msg == WM_SYSKEYUP)
            AfxSetKeyState(rec.nChar, FALSE);
        // Counts Alt as down also for the press of Alt itself, in case the record does not say so
        // yet.
        AfxSetKeyState(VK_MENU, rec.bAltDown || ((msg == WM_SYSKEYDOWN) && rec.nChar == VK_MENU));
        // Builds the lParam of a key message: the repeat count below, then bit 29 for Alt, bit 30
        // for a key that was down before and bit 31 for a release. A first press gives 0x00000001,
        // a release 0xC0000001, a first press with Alt 0x20000001.
        DWORD kf = rec.nRepCnt & 0xFFFF;
        if (rec.bAltDown)
            kf |= 1u << 29;
        if (rec.bPrevDown || msg == WM_KEYUP || msg == WM_SYSKEYUP)
            kf |= 1u << 30;
        if (msg == WM_KEYUP || msg == WM_SYSKEYUP)
            kf |= 1u << 31;
        wParam = rec.nChar;
        lParam = static_cast<LPARAM>(static_cast<LONG>(kf));
    }
    MSG m;
    m.hwnd = h;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    // The cursor's screen position at the message, as the message loop reports it.
    CPoint ptCursor = rec.point;
    if (mouse)
        ClientToScreen(&ptCursor);
    else if (!mouse)
        ptCursor = CPoint(QCursor::pos().x(), QCursor::pos().y());
    m.pt = ptCursor;
    // From the window up to its top-level window, each may take the message.
    for (CWnd* w = this; w; w = w->GetParent()) {
        // The window itself comes first, then its parents, so a control can take a key before its
        // frame treats it as an accelerator.
        if (w->PreTranslateMessage(&m))
            return TRUE;
        // Whoever looked at the message may have destroyed the target although it did not take the
        // message.
        if (!IsWindowHandle(h))
            return FALSE;
    }
    // The application is asked last, when no window in the chain wanted the message.
    if (CWinApp* app = AfxGetApp()) {
        if (app->PreTranslateMessage(&m))
            return TRUE;
        if (!IsWindowHandle(h))
            return FALSE;
    }
    SendMessage(msg, wParam, lParam);
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// Base handlers: the message goes on to DefWindowProc.

int CWnd::OnCreate(LPCREATESTRUCT) { BaseRan(); return 0; }
// Calling a base handler does not do the default work on the spot. It sets the flag, and
// DefWindowProc runs once the whole override has returned, so code after the base call in an
// override still runs before it.
void CWnd::OnDestroy() { BaseRan(); }
void CWnd::OnNcDestroy() { BaseRan(); }
void CWnd::OnSize(UINT, int, int) { BaseRan(); }
void CWnd::OnMove(int, int) { BaseRan(); }
void CWnd::OnPaint() { BaseRan(); }
// The value returned here reaches just the override that calls it; the sender gets the answer of
// DefWindowProc.
BOOL CWnd::OnEraseBkgnd(CDC*) { BaseRan(); return TRUE; }
void CWnd::OnSetFocus(CWnd*) { BaseRan(); }
void CWnd::OnKillFocus(CWnd*) { BaseRan(); }
void CWnd::OnLButtonDown(UINT, CPoint) { BaseRan(); }
void CWnd::OnLButtonUp(UINT, CPoint) { BaseRan(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { BaseRan(); }
void CWnd::OnRButtonDown(UINT, CPoint) { BaseRan(); }
void CWnd::OnRButtonUp(UINT, CPoint) { BaseRan(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { BaseRan(); }
void CWnd::OnMButtonDown(UINT, CPoint) { BaseRan(); }
void CWnd::OnMButtonUp(UINT, CPoint) { BaseRan(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { BaseRan(); }
void CWnd::OnMouseMove(UINT, CPoint) { BaseRan(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { BaseRan(); return FALSE; }
void CWnd::OnMouseHWheel(UINT, short, CPoint) { BaseRan(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { BaseRan(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { BaseRan(); }
void CWnd::OnChar(UINT, UINT, UINT) { BaseRan(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { BaseRan(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { BaseRan(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { BaseRan(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { BaseRan(); }
// Always FALSE, so an override cannot tell from it whether a parent or the default is going to set
// the cursor.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { BaseRan(); return FALSE; }
void CWnd::OnTimer(UINT_PTR) { BaseRan(); }
void CWnd::OnCaptureChanged(CWnd*) { BaseRan(); }
void CWnd::OnCancelMode() { BaseRan(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { BaseRan(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { BaseRan(); }
void CWnd::OnClose() { BaseRan(); }
void CWnd::OnShowWindow(BOOL, UINT) { BaseRan(); }
void CWnd::OnDropFiles(HDROP) { BaseRan(); }

// ---------------------------------------------------------------------------------------
// Tree, ids, styles

CWnd* CWnd::GetParent() const
{
    QWidget* w = GetWidget();
    // Windows without WS_CHILD have no parent here, even where Qt knows one, as for a popup owned
    // by a modal dialog.
    if (!w || !(m_hWnd->style & WS_CHILD))
        return nullptr;
    // Widgets that carry no handle, such as those Qt puts in between, are passed over.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (HWND ph = HWND__::FromWidget(p))
            return ph->owner;
    }
    return nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    CWnd* old = GetParent();
    QWidget* pw = pWndNewParent ? pWndNewParent->GetWidget() : nullptr;
    // Changing the parent hides a widget in Qt, so its visibility is noted and set again
    // afterwards.
    const bool vis = w->isVisible();
    w->setParent(pw, pw ? Qt::Widget : Qt::Window);
    // The style bit has to follow, since GetParent goes by it. Without a new parent the widget
    // becomes a window of its own.
    if (pw)
        m_hWnd->style |= WS_CHILD;
    else
        m_hWnd->style &= ~WS_CHILD;
    w->setVisible(vis);
    return old;
}

CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* w = this;
    // Ends at the window without a parent, which may be this one.
    while (CWnd* p = w->GetParent())
        w = p;
    return const_cast<CWnd*>(w);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame never gets itself as the answer.
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        if (auto* f = dynamic_cast<CFrameWnd*>(p))
            return f;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* f = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
    if (!f)
        f = GetParentFrame();
    // Climbs from the nearest frame to the outermost, as in a child frame inside a main frame.
    // Null comes back when no frame is found at the start.
    while (f) {
        CFrameWnd* up = f->GetParentFrame();
        if (!up)
            break;
        f = up;
    }
    return f;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    // Holds at every depth below this window. A window is not its own child, and null gives FALSE.
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent()) {
        if (p == this)
            return TRUE;
    }
    return FALSE;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    // The whole widget tree is searched, because a child may lie inside a plain Qt widget. The
    // GetParent test then keeps the window's own children and drops grandchildren. With equal ids
    // the first one found wins.
    const auto kids = w->findChildren<QWidget*>();
    for (QWidget* k : kids) {
        HWND ch = HWND__::FromWidget(k);
        if (ch && ch->owner && static_cast<int>(ch->id) == nID && (ch->style & WS_CHILD) &&
            ch->owner->GetParent() == this)
            return ch->owner;
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const { return IsWindowHandle(m_hWnd) ? static_cast<int>(m_hWnd->id) : 0; }

int CWnd::SetDlgCtrlID(int nID)
{
    if (!IsWindowHandle(m_hWnd))
        return 0;
    // The earlier id is the answer; 0 also stands for a window that does not exist.
    const int old = static_cast<int>(m_hWnd->id);
    m_hWnd->id = static_cast<UINT>(nID);
    return old;
}

DWORD CWnd::GetStyle() const
{
    if (!IsWindowHandle(m_hWnd))
        return 0;
    DWORD s = m_hWnd->style;
    if (QWidget* w = m_hWnd->widget) {
        // This is the window's own state in relation to its parent: a child of a hidden parent
        // still has WS_VISIBLE.
        if (!w->isHidden() && (w->isWindow() || !w->parentWidget() || w->isVisibleTo(w->parentWidget())))
            s |= WS_VISIBLE;
        if (!w->isEnabled())
            s |= WS_DISABLED;
    }
    return s;
}

DWORD CWnd::GetExStyle() const { return IsWindowHandle(m_hWnd) ? m_hWnd->exStyle : 0; }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!IsWindowHandle(m_hWnd))
        return FALSE;
    // Includes the visible and disabled state, so the exclusive or with the new style shows what
    // really changes. Removing WS_VISIBLE from a hidden window thus does nothing.
    const DWORD old = GetStyle();
    DWORD s = (old & ~dwRemove) | dwAdd;
    if ((s ^ old) & WS_VISIBLE)
        ShowWindow((s & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    if ((s ^ old) & WS_DISABLED)
        EnableWindow(!(s & WS_DISABLED));
    // Both states live in the widget and are kept out of the stored word, where they would grow
    // stale.
    m_hWnd->style = s & ~(WS_VISIBLE | WS_DISABLED);
    for (int bar : {SB_HORZ, SB_VERT}) {
        const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        // A bar is switched only if its bit changed, after the new style has been stored.
        if ((s ^ old) & bit)
            ShowScrollBar(bar, (s & bit) != 0);
    }
    return s != old;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!IsWindowHandle(m_hWnd))
        return FALSE;
    const DWORD old = m_hWnd->exStyle;
    m_hWnd->exStyle = (old & ~dwRemove) | dwAdd;
    // The style bit alone has no effect in Qt, so a change of it is passed on to the widget.
    if ((old ^ m_hWnd->exStyle) & WS_EX_ACCEPTFILES)
        DragAcceptFiles((m_hWnd->exStyle & WS_EX_ACCEPTFILES) != 0);
    return old != m_hWnd->exStyle;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    QWidget* w = GetWidget();
    LOGFONT lf{};
    if (!w || !pFont || !pFont->GetLogFont(&lf))
        return;
    QFont f(WindowFontFamily(QString::fromUtf16(reinterpret_cast<const char16_t*>(lf.lfFaceName))));
    // The sign of lfHeight is dropped and the rest taken as pixels: -13 gives 13. Qt does not
    // accept a pixel size of 0, so 1 is the least.
    f.setPixelSize(std::max(1, static_cast<int>(std::abs(lf.lfHeight))));
    // Only two weights are used: 700 and above is bold, a weight of 600 is normal.
    f.setWeight(lf.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    w->setFont(f);
    if (bRedraw)
        w->update();
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    if (QWidget* w = GetWidget()) {
        const QString t = lpszString ? QString::fromUtf16(lpszString) : QString();
        // ControlText handles the widgets that have a text of their own. When it answers false,
        // the text becomes the window title; GetWindowText makes the same choice.
        if (!ui::ControlText(w, nullptr, &t))
            w->setWindowTitle(t);
    }
}

void CWnd::GetWindowText(CString& rString) const
{
    QWidget* w = GetWidget();
    QString t;
    if (w && !ui::ControlText(w, &t, nullptr))
        t = w->windowTitle();
    rString = FromQ(t);
}

CString CWnd::GetWindowText() const
{
    CString s;
    GetWindowText(s);
    return s;
}

std::vector<CWnd*> CWnd::GetTopLevelWindows()
{
    std::vector<CWnd*> out;
    for (HWND h : TopLevels())
        if (h->owner)
            out.push_back(h->owner);
    return out;
}

// ---------------------------------------------------------------------------------------
// Geometry

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    // Without a window the rectangle is empty. Shown scroll bars are not part of it, so it can be
    // smaller than the widget.
    const QSize s = IsWindowHandle(m_hWnd) ? m_hWnd->ClientSize() : QSize();
    *lpRect = RECT{0, 0, s.width(), s.height()};
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    QWidget* w = GetWidget();
    if (!lpRect)
        return;
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    // Screen coordinates of the widget itself, its scroll bars included. For a top-level window
    // the title bar and frame drawn by the desktop are not counted.
    const QPoint tl = w->mapToGlobal(QPoint(0, 0));
    *lpRect = RECT{tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (QWidget* w = GetWidget()) {
        // For a child the position counts from the parent. The new size then comes back as a
        // resize event, which sends WM_SIZE.
        w->setGeometry(x, y, std::max(nWidth, 0), std::max(nHeight, 0));
        if (bRepaint)
            Invalidate();
    }
}

void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint)
{
    if (r)
        MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // Starts from the present geometry, so with SWP_NOMOVE the position stays and with SWP_NOSIZE
    // the size does, whatever the arguments hold.
    QRect g = w->geometry();
    if (!(nFlags & SWP_NOMOVE))
        g.moveTo(x, y);
    if (!(nFlags & SWP_NOSIZE))
        g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    // An unchanged geometry is not set again.
    if (g != w->geometry())
        w->setGeometry(g);
    // Null means the top of the stack. A window given to insert after leaves the stacking order as
    // it is.
    if (!(nFlags & SWP_NOZORDER) && !pWndInsertAfter)
        w->raise();
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOWNA);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::ClientToScreen(LPPOINT p) const
{
    QWidget* w = GetWidget();
    // Without a widget the point stays unchanged.
    if (!w || !p)
        return;
    const QPoint g = w->mapToGlobal(QPoint(p->x, p->y));
    p->x = g.x();
    p->y = g.y();
}

void CWnd::ClientToScreen(LPRECT r) const
{
    // The two corners are converted as points, so the size stays the same. Unlike the version for
    // a point, this one needs a rectangle that is not null.
    CPoint a(r->left, r->top), b(r->right, r->bottom);
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPPOINT p) const
{
    QWidget* w = GetWidget();
    if (!w || !p)
        return;
    const QPoint c = w->mapFromGlobal(QPoint(p->x, p->y));
    p->x = c.x();
    p->y = c.y();
}

void CWnd::ScreenToClient(LPRECT r) const
{
    CPoint a(r->left, r->top), b(r->right, r->bottom);
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // The answer tells whether the window itself was shown before the call, even if a parent was
    // hidden.
    const BOOL was = !w->isHidden();
    switch (nCmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // A child has no minimised or maximised state of its own to come back from, so it is
        // simply shown.
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default: w->show(); break;
    }
    // A window that took the capture while hidden takes the mouse once it is on the screen.
    if (g_capture && g_capture->widget && g_capture->widget->isVisible() &&
        (g_capture->widget == w || w->isAncestorOf(g_capture->widget)))
        g_capture->widget->grabMouse();
    return was;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = GetWidget();
    // True only if the parents are visible too, which differs from WS_VISIBLE in GetStyle.
    return w && w->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // As in Win32, the answer is whether the window was disabled before, not whether the call
    // worked.
    const BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* w = GetWidget();
    return w && w->isEnabled();
}

CWnd* CWnd::SetFocus()
{
    // Read before the focus moves, since it is the answer.
    CWnd* old = GetFocus();
    if (QWidget* w = GetWidget())
        w->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus()
{
    QWidget* f = QApplication::focusWidget();
    // The focus may sit on an inner widget of a control, one without a handle, so the nearest
    // window above it counts.
    for (; f; f = f->parentWidget()) {
        if (HWND h = HWND__::FromWidget(f))
            return h->owner;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Painting state

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return;
    const QSize s = h->ClientSize();
    QRect r(0, 0, s.width(), s.height());
    // Clipped to the client area. The rectangle's right and bottom lie outside it, those of QRect
    // inside: 0 to 10 becomes the pixels 0 to 9.
    if (lpRect)
        r &= QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    if (r.isEmpty())
        return;
    // Added to what is invalid already. WM_PAINT does not come from here: it follows with the
    // widget's next paint event or with UpdateWindow.
    h->invalid |= r;
    // Only ever set here: a later call with bErase FALSE does not take back an erase that was
    // asked for.
    if (bErase)
        h->erase = true;
    if (h->widget)
        h->widget->update(r);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return;
    // Takes the area out of the invalid region and leaves a pending erase request as it is.
    if (!lpRect)
        h->invalid = QRegion();
    else
        h->invalid -= QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL)
{
    HWND h = m_hWnd;
    // The smallest rectangle around the whole invalid region: two far corners give nearly the full
    // client area. The answer is FALSE when nothing is invalid or there is no window.
    const QRect b = IsWindowHandle(h) ? h->invalid.boundingRect() : QRect();
    if (lpRect)
        *lpRect = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return !b.isEmpty();
}

void CWnd::UpdateWindow()
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return;
    // Noted first, because RunPaint empties the region.
    const QRect b = h->invalid.boundingRect();
    h->RunPaint();
    // WM_PAINT has brought the surface up to date; this puts the part on the screen at once
    // instead of waiting for the event loop. A hidden window has just its surface painted.
    if (IsWindowHandle(h) && h->widget && h->widget->isVisible() && !b.isEmpty())
        h->widget->repaint(b);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags)
{
    // Invalidating comes before updating, so with both flags the given area is painted within this
    // call.
    if (flags & RDW_INVALIDATE)
        InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    return TRUE;
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return;
    h->EnsureSurface();
    QImage* img = h->surface.GetImage();
    if (!img)
        return;
    QRect area = img->rect();
    if (lpRect)
        area &= QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    // Source and target overlap in the same image, so the pixels are moved by way of a copy.
    const QImage copy = img->copy(area);
    {
        QPainter p(img);
        // Nothing may be drawn outside the scrolled area, even where the moved block sticks out.
        p.setClipRect(area);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(area.topLeft() + QPoint(xAmount, yAmount), copy);
    }
    // What the moved block no longer covers has to be painted anew. In an area 100 wide and 50
    // high scrolled by -10 vertically, the block now covers the rows up to 39, and the rows 40 to
    // 49 become invalid.
    QRegion uncovered(area);
    uncovered -= area.translated(xAmount, yAmount);
    // Parts that were waiting to be painted have moved with the pixels, so their region moves by
    // the same amount.
    h->invalid = h->invalid.translated(xAmount, yAmount) | uncovered;
    h->erase = true;
    if (h->widget)
        h->widget->update(area);
}

void CWnd::GrabClient(QImage& image)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h)) {
        image = QImage();
        return;
    }
    // Pending painting is done first, so the picture is current even for a window that was never
    // on a screen.
    h->RunPaint();
    h->EnsureSurface();
    image = QImage(h->surface.GetImage()->size(), QImage::Format_RGB32);
    QPainter p(&image);
    // The overlay is combined in as on the screen, so feedback drawn by client DCs shows in the
    // picture.
    h->Compose(p, image.rect());
}

// ---------------------------------------------------------------------------------------
// Timers and capture

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return 0;
    // One timer per id. A second call with the same id finds the timer already there and restarts
    // it with the new interval.
    auto& t = h->timers[nIDEvent];
    if (!t) {
        t = std::make_unique<QTimer>();
        QObject::connect(t.get(), &QTimer::timeout, h, [h, nIDEvent, lpfnTimer] {
            // Guards against a timeout that arrives for a window or an id that is already gone.
            if (!IsWindowHandle(h) || !h->timers.count(nIDEvent))
                return;
            if (lpfnTimer)
                lpfnTimer(h, WM_TIMER, nIDEvent, 0);
            else if (h->owner)
                h->owner->SendMessage(WM_TIMER, nIDEvent, 0);
        });
    }
    t->stop();
    t->setTimerType(Qt::PreciseTimer);
    // An interval of 0 would make Qt fire as fast as the loop turns, so 1 ms is the least.
    t->start(std::max<UINT>(nElapse, 1));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return FALSE;
    auto it = h->timers.find(nIDEvent);
    if (it == h->timers.end())
        return FALSE;
    // Stopped at once, so no further timeout comes before the object is deleted.
    it->second->stop();
    // The timer object may be the one whose signal is running now.
    it->second.release()->deleteLater();
    // The map's pointer has been released by now, so this removes the entry without deleting the
    // timer.
    h->timers.erase(it);
    return TRUE;
}

CWnd* CWnd::SetCapture()
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return nullptr;
    HWND old = g_capture;
    CWnd* pOld = old ? old->owner : nullptr;
    // Taking the capture a second time sends no WM_CAPTURECHANGED.
    if (old == h)
        return pOld;
    // Set before the former holder is told, so that its handler already finds the new one in
    // GetCapture.
    g_capture = h;
    if (old && old->widget && old->widget->isVisible())
        old->widget->releaseMouse();
    // Just a window on the screen grabs the mouse in Qt. For a hidden one the grab waits for
    // ShowWindow, and until then the event filter redirects the mouse.
    if (h->widget && h->widget->isVisible())
        h->widget->grabMouse();
    if (old && IsWindowHandle(old) && old->owner)
        old->owner->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
    return pOld;
}

CWnd* CWnd::GetCapture() { return g_capture && IsWindowHandle(g_capture) ? g_capture->owner : nullptr; }

BOOL ReleaseCapture()
{
    HWND old = g_capture;
    if (!old)
        return TRUE;
    // Cleared before the message goes out, so a WM_CAPTURECHANGED handler that calls
    // ReleaseCapture again finds nothing to release and the calls do not go in circles.
    g_capture = nullptr;
    if (CWnd::IsWindowHandle(old)) {
        if (old->widget && old->widget->isVisible())
            old->widget->releaseMouse();
        if (old->owner)
            old->owner->SendMessage(WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

namespace ui {
void EndCaptureForModal()
{
    HWND h = g_capture;
    if (!h)
        return;
    // The window gets the chance to end its drag or drawing in order before the capture is taken
    // from it.
    if (CWnd::IsWindowHandle(h) && h->owner)
        h->owner->SendMessage(WM_CANCELMODE);
    // A window that keeps the mode on WM_CANCELMODE (the canvas does) still loses the mouse.
    if (g_capture)
        ReleaseCapture();
}
}  // namespace ui

// ---------------------------------------------------------------------------------------
// Dropped files

namespace {
// What an HDROP points to. It lives on the stack of AfxSendDroppedFiles, so the handle is good
// just while WM_DROPFILES is being handled.
struct DropFiles {
    std::vector<CString> files;
};
}  // namespace

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return;
    // The flag, the style bit and the widget's setting are kept in step here, whether the call
    // comes from CreateEx, ModifyStyleEx or the program.
    h->acceptFiles = bAccept != FALSE;
    if (bAccept)
        h->exStyle |= WS_EX_ACCEPTFILES;
    else
        h->exStyle &= ~WS_EX_ACCEPTFILES;
    // With a drop target registered the widget goes on accepting drops, even after files are
    // switched off.
    if (h->widget)
        h->widget->setAcceptDrops(bAccept || h->dropTarget);
}

// Sends WM_DROPFILES for the local files of a drop; FALSE when it holds none.
BOOL AfxSendDroppedFiles(CWnd* pWnd, const QMimeData* data)
{
    if (!pWnd || !data || !data->hasUrls())
        return FALSE;
    DropFiles d;
    // Links to something other than a local file are left out, and a drop with nothing else sends
    // no message.
    for (const QUrl& u : data->urls())
        if (u.isLocalFile())
            d.files.push_back(FromQ(u.toLocalFile()));
    if (d.files.empty())
        return FALSE;
    // SendMessage returns after the handler is done, so the list lasts as long as it is needed.
    pWnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&d));
    return TRUE;
}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch)
{
    auto* d = static_cast<DropFiles*>(hDrop);
    if (!d)
        return 0;
    // This index asks for the number of files instead of a name.
    if (iFile == 0xFFFFFFFFu)
        return static_cast<UINT>(d->files.size());
    if (iFile >= d->files.size())
        return 0;
    const CString& f = d->files[iFile];
    const UINT n = static_cast<UINT>(f.GetLength());
    // Without a buffer the answer is the length of the name, not counting the closing zero; a
    // caller needs one character more.
    if (!lpszFile || cch == 0)
        return n;
    // One place is kept for the closing zero: a name of 10 characters with cch 5 gives 4
    // characters and the zero, and the answer is 4.
    const UINT c = std::min(n, cch - 1);
    std::copy(f.GetString(), f.GetString() + c, lpszFile);
    lpszFile[c] = 0;
    return c;
}

CString AfxDragQueryFile(HDROP hDrop, UINT iFile)
{
    auto* d = static_cast<DropFiles*>(hDrop);
    // A null handle or an index past the end gives an empty string.
    return d && iFile < d->files.size() ? d->files[iFile] : CString();
}

// Nothing to free: the list belongs to the sender, which drops it after the message.
void DragFinish(HDROP) {}

bool ui::ScrollCodeOfAction(int action, UINT& code)
{
    // One set of codes serves both directions, as SB_LINEUP and SB_LINELEFT have the same value in
    // Win32, and the other pairs likewise.
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; return true;
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; return true;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; return true;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; return true;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; return true;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; return true;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; return true;
    // An action without a code leaves code untouched, and the caller in StdBar then sends no
    // message.
    default: return false;
    }
}
