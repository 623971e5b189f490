/*
 * Steps a whole number with an up and a down arrow and mirrors it as text in a second control, the
 * buddy. SpinWidget holds the range, position and base; the CSpinButtonCtrl methods that need it
 * find it through Spin() and answer 0, null or do nothing when it is missing. A step starts from
 * the number in the buddy's text, moves it, holds it in the range and writes it back. A fresh
 * control joins its buddy in OnCreate if UDS_AUTOBUDDY is set, otherwise through SetBuddy.
 */
#include "spinctrl.h"
#include "qtext_p.h"

#include "wnd_p.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {

// The control's widget: its arrows and its state.
class SpinWidget : public QWidget {
public:
    SpinWidget(HWND h, DWORD dwStyle, QWidget* pParent) : QWidget(pParent), m_h(h), m_dwStyle(dwStyle)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const bool up : {true, false}) {
            auto* b = new QToolButton(this);
            b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            // A held arrow keeps emitting clicked, so it goes on stepping; without focus of its
            // own, a click leaves the keyboard with the buddy.
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            layout->addWidget(b);
            QObject::connect(b, &QToolButton::clicked, this, [this, up] { Step(up ? 1 : -1); });
        }
    }

    void SetBuddy(QWidget* pBuddy)
    {
        if (m_pBuddy)
            m_pBuddy->removeEventFilter(this);
        m_pBuddy = pBuddy;
        if (m_pBuddy && (m_dwStyle & UDS_ARROWKEYS))
            m_pBuddy->installEventFilter(this);
        if (m_pBuddy && (m_dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
            // The arrows take the buddy's edge; the buddy gives up their width.
            QRect rc = m_pBuddy->geometry();
            const int w = std::max(width(), 1);
            if (m_dwStyle & UDS_ALIGNRIGHT) {
                // A buddy at x 10 that is 100 wide, with arrows 16 wide, shrinks to 84; its
                // right() is then 93, so the arrows start at 94 and end where the buddy used to.
                rc.setWidth(std::max(rc.width() - w, 0));
                setGeometry(rc.right() + 1, rc.top(), w, rc.height());
            } else {
                setGeometry(rc.left(), rc.top(), w, rc.height());
                rc.setLeft(rc.left() + w);
            }
            m_pBuddy->setGeometry(rc);
        }
        ShowInBuddy();
    }

    void ShowInBuddy()
    {
        if (!m_pBuddy || !(m_dwStyle & UDS_SETBUDDYINT))
            return;
        const QString s = m_nBase == 16 ? QStringLiteral("0x%1").arg(m_nPos, 0, 16) : QString::number(m_nPos);
        ui::ControlText(m_pBuddy, nullptr, &s);
    }

    // The buddy's text wins over m_nPos, so a number typed by hand counts. Spaces around it and
    // commas are dropped: "1,234" reads as 1234. Text that is no number falls back to m_nPos, and
    // the result is not clamped here.
    int ReadBuddy() const
    {
        if (!m_pBuddy || !(m_dwStyle & UDS_SETBUDDYINT))
            return m_nPos;
        QString s;
        if (!ui::ControlText(m_pBuddy, &s, nullptr))
            return m_nPos;
        bool ok = false;
        const int n = s.trimmed().remove(u',').toInt(&ok, m_nBase == 16 ? 16 : 10);
        return ok ? n : m_nPos;
    }

    // std::clamp needs its low bound first, and the range may run backwards, such as 100 to 0.
    int Clamp(int n) const { return std::clamp(n, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper)); }

    void Step(int nDelta)
    {
        // The up arrow goes toward the upper end of the range, whichever way round it is.
        const int d = m_nUpper >= m_nLower ? nDelta : -nDelta;
        const int lo = std::min(m_nLower, m_nUpper), hi = std::max(m_nLower, m_nUpper);
        // With a range of 0 to 100 and 100 in the buddy, up gives 101, which becomes 0 with
        // UDS_WRAP and 100 without.
        int n = ReadBuddy() + d;
        if (n > hi)
            n = (m_dwStyle & UDS_WRAP) ? lo : hi;
        else if (n < lo)
            n = (m_dwStyle & UDS_WRAP) ? hi : lo;
        m_nPos = n;
        ShowInBuddy();
    }

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (obj == m_pBuddy && ev->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(ev)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                // The key stops here, so the buddy does not also act on it.
                return true;
            }
        }
        return QWidget::eventFilter(obj, ev);
    }

    HWND m_h;
    DWORD m_dwStyle;
    // A QPointer turns null when the buddy is destroyed, which the null checks above rely on.
    QPointer<QWidget> m_pBuddy;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nBase = 10;
};

// SpinWidget has no Q_OBJECT macro, so qobject_cast could not find it; a missing widget gives
// null.
SpinWidget* Spin(const CWnd* w) { return dynamic_cast<SpinWidget*>(w->GetWidget()); }

}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CSpinButtonCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    HWND h = m_hWnd;
    h->nativeInput = true;
    const DWORD st = static_cast<DWORD>(cs.style);
    return new SpinWidget(h, st, pParent);
}

int CSpinButtonCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SpinWidget* s = Spin(this);
    QWidget* pParent = s ? s->parentWidget() : nullptr;
    if (!pParent || !(s->m_dwStyle & UDS_AUTOBUDDY))
        return 0;
    // The buddy is the control made just before.
    QWidget* pBuddy = nullptr;
    // The last child with a window handle before this control wins: after a label and an edit, the
    // edit. With none, SetBuddy gets null.
    for (QWidget* k : pParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (k == s)
            break;
        if (HWND__::FromWidget(k))
            pBuddy = k;
    }
    s->SetBuddy(pBuddy);
    return 0;
}

int CSpinButtonCtrl::SetBase(int nBase)
{
    SpinWidget* s = Spin(this);
    if (!s || (nBase != 10 && nBase != 16))
        return 0;
    const int nOld = s->m_nBase;
    s->m_nBase = nBase;
    s->ShowInBuddy();
    return nOld;
}

int CSpinButtonCtrl::GetBase() const
{
    SpinWidget* s = Spin(this);
    return s ? s->m_nBase : 0;
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    if (SpinWidget* s = Spin(this)) {
        s->m_nLower = nLower;
        s->m_nUpper = nUpper;
        s->m_nPos = s->Clamp(s->m_nPos);
    }
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    SpinWidget* s = Spin(this);
    nLower = s ? s->m_nLower : 0;
    nUpper = s ? s->m_nUpper : 0;
}

// The answer is the stored position, while GetPos reads the buddy first, so the two can differ
// after typing.
int CSpinButtonCtrl::SetPos(int nPos)
{
    SpinWidget* s = Spin(this);
    if (!s)
        return 0;
    const int nOld = s->m_nPos;
    s->m_nPos = s->Clamp(nPos);
    s->ShowInBuddy();
    return nOld;
}

int CSpinButtonCtrl::GetPos() const
{
    SpinWidget* s = Spin(this);
    return s ? s->ReadBuddy() : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    SpinWidget* s = Spin(this);
    if (!s)
        return nullptr;
    CWnd* pOld = GetBuddy();
    s->SetBuddy(pWndBuddy ? pWndBuddy->GetWidget() : nullptr);
    return pOld;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    SpinWidget* s = Spin(this);
    HWND h = s && s->m_pBuddy ? HWND__::FromWidget(s->m_pBuddy) : nullptr;
    return h ? CWnd::FromHandle(h) : nullptr;
}

void CSpinButtonCtrl::Step(int nDelta)
{
    if (SpinWidget* s = Spin(this))
        s->Step(nDelta);
}
