/*
 * Keeps a list of panes and shows them as labels, buttons or sliders in a QStatusBar. The Pane
 * records are the lasting state: a change of kind, style or width goes into the record and Rebuild
 * then makes new widgets from it, while text and slider position are written to the record and the
 * live widget directly. Buttons and sliders send WM_COMMAND to the parent frame. OnUpdateCmdUI
 * goes the other way: PaneCmdUI carries the frame's answers back into the panes.
 */
#include "statusbar.h"
#include "qtext_p.h"

#include "frame.h"
#include "wnd_p.h"

#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)


namespace {
// The status pane's side of CCmdUI.
class PaneCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        if (QWidget* w = bar->GetPaneWidget(static_cast<int>(m_nIndex)))
            w->setEnabled(bOn);
        if (!bOn && bar->GetItemID(static_cast<int>(m_nIndex)) != ID_SEPARATOR)
            bar->SetPaneText(static_cast<int>(m_nIndex), u"");
    }
    void SetText(LPCTSTR lpszText) override
    {
        CCmdUI::SetText(lpszText);
        bar->SetPaneText(static_cast<int>(m_nIndex), lpszText);
    }
};
}  // namespace

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

QWidget* CStatusBar::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    m_hWnd->nativeInput = true;
    auto* sb = new QStatusBar(pParent);
    sb->setSizeGripEnabled(false);
    return sb;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CWnd::Create(u"msctls_statusbar32", nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // QMainWindow takes over the bar and places it, so the empty rectangle above does not matter.
    // The static_cast holds because NewWidget makes a QStatusBar.
    if (auto* mw = qobject_cast<QMainWindow*>(pParentWnd->GetWidget()))
        mw->setStatusBar(static_cast<QStatusBar*>(GetWidget()));
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane p;
        p.nID = lpIDArray[i];
        if (p.nID == ID_SEPARATOR) {
            // The first pane stretches if it is a separator; later separators just lose the frame.
            // The pair ID_SEPARATOR, ID_INDICATOR_CAPS gives a wide message pane and a fixed one
            // on the right.
            p.nStyle = i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NOBORDERS;
        } else {
            AfxLookupStringResource(p.nID, p.strText);
            p.cxWidth = GetWidget() ? GetWidget()->fontMetrics().horizontalAdvance(ToQ(p.strText)) + 8 : 40;
        }
        m_panes.push_back(p);
    }
    Rebuild();
    return TRUE;
}

// Deletes the widgets the panes hold and makes new ones from the records, so a pointer from
// GetPaneWidget is good until the next call. Does nothing without a QStatusBar; the records stay,
// and a later Rebuild shows them.
void CStatusBar::Rebuild()
{
    auto* sb = qobject_cast<QStatusBar*>(GetWidget());
    if (!sb)
        return;
    for (Pane& p : m_panes)
        if (p.widget) {
            sb->removeWidget(p.widget);
            delete p.widget;
            p.widget = nullptr;
        }
    // The handlers capture the handle and the id, not the bar or an index, and look the bar up
    // again when they run. SetPaneInfo rebuilds after changing an id, so the captured id keeps
    // matching.
    HWND h = m_hWnd;
    for (Pane& p : m_panes) {
        const UINT id = p.nID;
        QWidget* w = nullptr;
        if (p.kind == Pane::Button) {
            auto* b = new QToolButton(sb);
            b->setText(ToQ(p.strText));
            b->setAutoRaise(true);
            QObject::connect(b, &QToolButton::clicked, b, [h, id] {
                CWnd* bar = CWnd::FromHandle(h);
                CFrameWnd* f = bar ? bar->GetParentFrame() : nullptr;
                if (f)
                    f->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
            w = b;
        } else if (p.kind == Pane::Slider) {
            auto* s = new QSlider(Qt::Horizontal, sb);
            s->setRange(0, 1000);
            // Set before the connection is made, so building the slider sends no command.
            s->setValue(p.nPos);
            QObject::connect(s, &QSlider::valueChanged, s, [h, id](int v) {
                auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandle(h));
                if (!bar)
                    return;
                const int i = bar->CommandToIndex(id);
                // Stored before the message goes out, so a handler that calls GetPaneSliderPos
                // sees the new value.
                if (i >= 0)
                    bar->m_panes[static_cast<size_t>(i)].nPos = v;
                // The id sits in the low word of wParam and SBN_SLIDERMOVED in the high word,
                // which tells this from a button's click with 0 there.
                if (CFrameWnd* f = bar->GetParentFrame())
                    f->SendMessage(WM_COMMAND, MAKEWPARAM(id, SBN_SLIDERMOVED), reinterpret_cast<LPARAM>(h));
            });
            w = s;
        } else {
            auto* l = new QLabel(ToQ(p.strText), sb);
            if (!(p.nStyle & SBPS_NOBORDERS))
                l->setFrameStyle(QFrame::Panel | (p.nStyle & SBPS_POPOUT ? QFrame::Raised : QFrame::Sunken));
            w = l;
        }
        if (p.cxWidth > 0 && !(p.nStyle & SBPS_STRETCH))
            w->setFixedWidth(p.cxWidth);
        w->setEnabled(!(p.nStyle & SBPS_DISABLED));
        // The stretching panes come first and take the room; the others sit on the right.
        if (p.nStyle & SBPS_STRETCH)
            sb->addWidget(w, 1);
        else
            sb->addPermanentWidget(w);
        p.widget = w;
    }
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    return -1;
}

// An index outside the bar answers 0, which is also ID_SEPARATOR; compare with GetCount to tell
// them apart.
UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    p.nID = nID;
    p.nStyle = nStyle;
    p.cxWidth = cxWidth;
    Rebuild();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Pane& p = m_panes[static_cast<size_t>(nIndex)];
    nID = p.nID;
    nStyle = p.nStyle;
    cxWidth = p.cxWidth;
}

// Null counts as empty text. A slider pane stores the text without showing it, and a fixed pane
// keeps its width however long the text is.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    p.strText = lpszNewText ? CString(lpszNewText) : CString();
    if (auto* l = qobject_cast<QLabel*>(p.widget))
        l->setText(ToQ(p.strText));
    else if (auto* b = qobject_cast<QToolButton*>(p.widget))
        b->setText(ToQ(p.strText));
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
}

BOOL CStatusBar::SetPaneButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_panes[static_cast<size_t>(nIndex)].kind = Pane::Button;
    Rebuild();
    return TRUE;
}

BOOL CStatusBar::SetPaneSlider(int nIndex, int nPos)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    p.kind = Pane::Slider;
    p.nPos = std::clamp(nPos, 0, 1000);
    Rebuild();
    return TRUE;
}

int CStatusBar::GetPaneSliderPos(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nPos : 0;
}

BOOL CStatusBar::SetPaneSliderPos(int nIndex, int nPos)
{
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[static_cast<size_t>(nIndex)].kind != Pane::Slider)
        return FALSE;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    p.nPos = std::clamp(nPos, 0, 1000);
    if (auto* s = qobject_cast<QSlider*>(p.widget)) {
        // Blocked signals keep this move from reaching the valueChanged handler, so the frame gets
        // no SBN_SLIDERMOVED for it.
        QSignalBlocker block(s);
        s->setValue(p.nPos);
    }
    return TRUE;
}

void CStatusBar::SetMessageText(const CString& strText)
{
    if (GetCount() == 0) {
        const UINT sep = ID_SEPARATOR;
        SetIndicators(&sep, 1);
    }
    // The message pane is the separator pane, wherever the bar places it.
    const int nIndex = CommandToIndex(ID_SEPARATOR);
    if (nIndex >= 0)
        SetPaneText(nIndex, strText.GetString());
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[static_cast<size_t>(i)].nID;
        if (id == ID_SEPARATOR)
            continue;
        PaneCmdUI ui;
        ui.bar = this;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        // An enabled indicator shows its own text again.
        CString text;
        // Runs before DoUpdate, so a handler's SetText or disabling has the last word. Text that
        // is not empty stays, which keeps what a handler set earlier.
        if (m_panes[static_cast<size_t>(i)].kind == Pane::Text && AfxLookupStringResource(id, text) &&
            GetPaneText(i).IsEmpty())
            SetPaneText(i, text.GetString());
        // A text pane without a handler is not disabled for that; buttons and sliders are, if the
        // caller asks for it.
        ui.DoUpdate(pTarget, bDisableIfNoHndler && m_panes[static_cast<size_t>(i)].kind != Pane::Text);
        // The key indicators follow the keys' toggle state unless a handler says otherwise.
        const int vk = id == ID_INDICATOR_CAPS ? VK_CAPITAL : id == ID_INDICATOR_NUM ? VK_NUMLOCK : id == ID_INDICATOR_SCRL ? VK_SCROLL : 0;
        // With Caps Lock on, the low bit is 1 and the text stays; off, Enable(FALSE) blanks it
        // until the next pass puts it back for a new test.
        if (vk && !ui.m_bEnableChanged)
            ui.Enable((GetKeyState(vk) & 1) != 0);
    }
}

QWidget* CStatusBar::GetPaneWidget(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].widget : nullptr;
}
