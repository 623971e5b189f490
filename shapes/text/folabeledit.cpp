#include "text/folabeledit.h"

#include "wnd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

IMPLEMENT_DYNAMIC(CFOLabelEdit, CEdit)

namespace {

// A key record handed to the editor inside a message of its own, so that a host that destroys
// the editor meanwhile leaves the widget to be deleted after the key event.
constexpr UINT kRelayKeyMessage = 0x8000 + 1329;

// The edit widget takes its keys itself; Enter and Escape are handed to the window as key
// messages, so that they meet the editor's pre-translation before any dialog sees them.
class LabelEditKeys : public QObject {
public:
    LabelEditKeys(CFOLabelEdit* pEdit, QObject* pParent) : QObject(pParent), m_hEdit(pEdit->GetSafeHwnd()) {}

    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return QObject::eventFilter(pObj, pEvent);
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        UINT nChar = 0;
        switch (pKey->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: nChar = VK_RETURN; break;
        case Qt::Key_Escape: nChar = VK_ESCAPE; break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // A single-line editor keeps Tab, as it keeps every key in a dialog: the focus stays.
            return qobject_cast<QLineEdit*>(pObj) != nullptr;
        default: return QObject::eventFilter(pObj, pEvent);
        }
        if (type == QEvent::ShortcutOverride) {
            pEvent->accept();  // the key comes to the editor, not to a shortcut
            return true;
        }
        CInputRecord rec;
        rec.message = type == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
        rec.nChar = nChar;
        rec.bPrevDown = pKey->isAutoRepeat();
        ::SendMessage(m_hEdit, kRelayKeyMessage, 0, reinterpret_cast<LPARAM>(&rec));
        return true;
    }

private:
    HWND m_hEdit;
};

}  // namespace

CFOLabelEdit::CFOLabelEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle)
{
    if (!pParent || !pParent->GetSafeHwnd())
        return;
    if (!Create(dwStyle | WS_CHILD, rect, pParent, FO_LABELEDIT_ID))
        return;
    if (QWidget* pWidget = GetWidget())
        pWidget->installEventFilter(new LabelEditKeys(this, pWidget));
}

CFOLabelEdit::~CFOLabelEdit() = default;

void CFOLabelEdit::NotifyHost(UINT nMessage)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(nMessage, 0, 0);
}

BOOL CFOLabelEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            NotifyHost(WM_FOP_LABELEDIT_END);
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            NotifyHost(WM_FOP_LABELEDIT_CANCEL);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

LRESULT CFOLabelEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRelayKeyMessage) {
        DispatchInput(*reinterpret_cast<const CInputRecord*>(lParam));
        return 0;
    }
    if (message == WM_GETDLGCODE)
        return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    if (message == WM_KILLFOCUS) {
        const LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
        NotifyHost(WM_FOP_LABELEDIT_END);
        return lResult;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CFOLabelEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN) {
        if ((GetStyle() & ES_WANTRETURN) && (GetKeyState(VK_CONTROL) & 0x8000))
            return;
        NotifyHost(WM_FOP_LABELEDIT_END);
        return;
    }
    if (nChar == VK_ESCAPE) {
        NotifyHost(WM_FOP_LABELEDIT_CANCEL);
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFOLabelEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN || nChar == VK_ESCAPE)
        return;
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}
