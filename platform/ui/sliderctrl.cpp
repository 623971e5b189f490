/*
 * Wraps a QSlider as a window control that keeps no range, page size or position of its own: these
 * are read from and written to the widget. A user's move travels through valueChanged to the
 * parent as WM_HSCROLL or WM_VSCROLL, while SetRange and SetPos block that signal and so send
 * nothing. WindowProc maps the TBM_ messages onto the same methods.
 */
#include "sliderctrl.h"

#include "wnd_p.h"

#include <QSignalBlocker>
#include <QSlider>

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace {
// Null when the window has no widget or it isn't a QSlider; the getters then answer 0 and the
// setters do nothing.
QSlider* Slider(const CWnd* w) { return qobject_cast<QSlider*>(w->GetWidget()); }
}  // namespace

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"msctls_trackbar32", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CSliderCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    const bool bVert = (static_cast<DWORD>(cs.style) & TBS_VERT) != 0;
    auto* s = new QSlider(bVert ? Qt::Vertical : Qt::Horizontal, pParent);
    s->setRange(0, 100);
    s->setPageStep(20);
    HWND h = m_hWnd;
    h->nativeInput = true;
    // Captures the handle and looks the window up at each change, so a missing window or parent
    // just drops the notification.
    QObject::connect(s, &QSlider::valueChanged, s, [h, bVert](int nPos) {
        CWnd* w = CWnd::FromHandle(h);
        if (CWnd* parent = w ? w->GetParent() : nullptr)
            parent->SendMessage(bVert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, nPos), reinterpret_cast<LPARAM>(h));
    });
    return s;
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    if (QSlider* s = Slider(this)) {
        // A narrower range can make Qt move the value, which would otherwise reach the parent as a
        // scroll.
        QSignalBlocker block(s);
        s->setRange(nMin, nMax);
        if (bRedraw)
            s->update();
    }
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    QSlider* s = Slider(this);
    nMin = s ? s->minimum() : 0;
    nMax = s ? s->maximum() : 0;
}

int CSliderCtrl::SetPageSize(int nSize)
{
    QSlider* s = Slider(this);
    if (!s)
        return 0;
    const int nOld = s->pageStep();
    s->setPageStep(nSize);
    return nOld;
}

int CSliderCtrl::GetPageSize() const
{
    QSlider* s = Slider(this);
    return s ? s->pageStep() : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (QSlider* s = Slider(this)) {
        QSignalBlocker block(s);
        s->setValue(nPos);
    }
}

int CSliderCtrl::GetPos() const
{
    QSlider* s = Slider(this);
    return s ? s->value() : 0;
}

LRESULT CSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TBM_GETPOS:
        return GetPos();
    case TBM_SETPOS:
        SetPos(static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        // The casts to short keep negative bounds: a low word of 0xFFF6 becomes -10, not 65526.
        SetRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETPAGESIZE:
        return SetPageSize(static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
        return GetPageSize();
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
