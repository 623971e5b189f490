/*
 * Wraps a Qt-backed edit window behind the in-place control interface, so that a form shape can
 * have its text typed on the canvas. Create builds the window and takes colours and prompt from
 * the shape; the other calls then forward to that window and do nothing, or answer zero or FALSE,
 * while there is none. Multi-line and single-line edits are different Qt widgets, so
 * widget-specific steps try a cast to each. Focus loss travels back to the shape through a queued
 * call, guarded by a token that lives as long as the control.
 */
#include "forms/foformedit.h"

#include "controls.h"
#include "dc.h"
#include "forms/foeditboxshape.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace {

QColor ToColor(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }

QString ToQString(const CString& s)
{
    return QString::fromUtf16(s.GetString(), s.GetLength());
}

}  // namespace

// The edit window: losing the focus to another window ends the form edit once the focus change
// is over (the edit may be deleted by it).
class CFOFormEditControl::Window : public CEdit {
public:
    // The token is held weakly, so the window never prolongs the control's lifetime signal.
    Window(CFOPEFormBaseShape* pShape, std::weak_ptr<int> alive) : m_pShape(pShape), m_alive(std::move(alive)) {}

    void OnKillFocus(CWnd* pNewWnd) override
    {
        CEdit::OnKillFocus(pNewWnd);
        // Without a named successor, the window holding the focus now is taken instead.
        CWnd* pNew = pNewWnd ? pNewWnd : CWnd::GetFocus();
        HWND hNew = pNew ? pNew->GetSafeHwnd() : nullptr;
        // The queued call may run after this window is gone, so it captures copies of the members
        // and a handle, not `this` or the new window's pointer.
        CFOPEFormBaseShape* pShape = m_pShape;
        std::weak_ptr<int> alive = m_alive;
        QMetaObject::invokeMethod(
            qApp,
            [pShape, alive, hNew] {
                // An expired token means the control was destroyed in the meantime, and the shape
                // pointer is then not touched.
                if (alive.expired() || !CWnd::IsWindowHandle(hNew))
                    return;
                pShape->OnKillFocus(CWnd::FromHandle(hNew));
            },
            Qt::QueuedConnection);
    }

private:
    CFOPEFormBaseShape* m_pShape;
    std::weak_ptr<int> m_alive;
};

CFOFormEditControl::CFOFormEditControl(CFOPEFormBaseShape* pShape)
    : m_pShape(pShape), m_pAlive(std::make_shared<int>(0))
{
}

CFOFormEditControl::~CFOFormEditControl()
{
    // Dropped before the window is destroyed: this is the only strong reference, so focus calls
    // already queued, or queued by the destruction itself, find the token expired.
    m_pAlive.reset();
    if (m_pWnd && m_pWnd->IsWindow())
        m_pWnd->DestroyWindow();
}

BOOL CFOFormEditControl::Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId)
{
    if (!pParent || !pParent->IsWindow())
        return FALSE;
    m_pWnd = std::make_unique<Window>(m_pShape, m_pAlive);
    if (!m_pWnd->Create(dwStyle, rect, pParent, nId)) {
        m_pWnd.reset();
        return FALSE;
    }
    QWidget* w = m_pWnd->GetWidget();
    QPalette pal = w->palette();
    if (m_pShape) {
        // The one-pixel DC is never drawn to; it only receives the colours OnCtlColor sets, from
        // which the back colour is read.
        CImageDC dc(1, 1);
        m_pShape->OnCtlColor(&dc);
        pal.setColor(QPalette::Base, ToColor(dc.GetBkColor()));
        pal.setColor(QPalette::PlaceholderText, ToColor(m_pShape->GetPromptColor()));
        const QString strPrompt = ToQString(m_pShape->GetPromptText());
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setPlaceholderText(strPrompt);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setPlaceholderText(strPrompt);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setFrameShape(QFrame::NoFrame);
        // A text document has a margin by default, which would shift the text inward from the
        // window's edge.
        m->document()->setDocumentMargin(0);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setFrame(false);
    }
    ApplyStyle(dwStyle);
    m_pWnd->SetSel(-1, 0);
    return TRUE;
}

// The object can outlast its window, so both are tested, and the other methods ask here first.
CWnd* CFOFormEditControl::GetWindow() { return m_pWnd && m_pWnd->IsWindow() ? m_pWnd.get() : nullptr; }

BOOL CFOFormEditControl::SetActive(BOOL bActive)
{
    m_bActive = bActive && GetWindow() != nullptr;
    return m_bActive;
}

void CFOFormEditControl::SetModified(BOOL bModified)
{
    if (!GetWindow())
        return;
    if (auto* m = qobject_cast<QPlainTextEdit*>(m_pWnd->GetWidget()))
        m->document()->setModified(bModified != FALSE);
    else if (auto* e = qobject_cast<QLineEdit*>(m_pWnd->GetWidget()))
        e->setModified(bModified != FALSE);
}

BOOL CFOFormEditControl::IsModified()
{
    if (!GetWindow())
        return FALSE;
    if (auto* m = qobject_cast<QPlainTextEdit*>(m_pWnd->GetWidget()))
        return m->document()->isModified();
    if (auto* e = qobject_cast<QLineEdit*>(m_pWnd->GetWidget()))
        return e->isModified();
    return FALSE;
}

void CFOFormEditControl::GetText(CString& strText)
{
    if (!GetWindow())
        return;
    m_pWnd->GetWindowText(strText);
}

BOOL CFOFormEditControl::SetText(const CString& strText)
{
    if (!GetWindow())
        return FALSE;
    if (!m_bActive)
        SetActive(TRUE);
    m_pWnd->SetWindowText(strText);
    // Qt's text setters clear the modified flag, so the mark has to follow the text.
    SetModified(TRUE);
    return TRUE;
}

void CFOFormEditControl::Hide()
{
    if (!GetWindow() || !m_pWnd->IsWindowVisible())
        return;
    m_pWnd->MoveWindow(0, 0, 0, 0, TRUE);
    m_pWnd->ShowWindow(SW_HIDE);
}

DWORD CFOFormEditControl::GetStyle() { return GetWindow() ? m_pWnd->GetStyle() : 0; }

void CFOFormEditControl::SetStyle(DWORD dwStyle)
{
    if (!GetWindow())
        return;
    const DWORD dwKeep = m_pWnd->GetStyle() & (WS_VISIBLE | WS_DISABLED);
    // Removes all but the two kept bits, then adds the request without them. A visible, enabled
    // edit asked for ES_MULTILINE | WS_DISABLED ends up visible, multi-line and still enabled.
    m_pWnd->ModifyStyle(~dwKeep, (dwStyle & ~(WS_VISIBLE | WS_DISABLED)) | dwKeep);
    ApplyStyle(dwStyle);
}

void CFOFormEditControl::ApplyStyle(DWORD dwStyle)
{
    auto* m = qobject_cast<QPlainTextEdit*>(m_pWnd->GetWidget());
    // A single-line edit has no wrapping or document options, so it is left as it is.
    if (!m)
        return;
    m->setLineWrapMode((dwStyle & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    QTextOption option = m->document()->defaultTextOption();
    // The low two bits hold the alignment: ES_MULTILINE | ES_RIGHT is 4 | 2 = 6, and 6 & 3 = 2
    // gives right. The unused value 3 falls through to left.
    const DWORD dwAlign = dwStyle & 3;
    option.setAlignment(dwAlign == ES_CENTER ? Qt::AlignHCenter : dwAlign == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    m->document()->setDefaultTextOption(option);
}

void CFOFormEditControl::SetFormatLines(BOOL bOn)
{
    if (GetWindow())
        m_pWnd->FmtLines(bOn);
}

void CFOFormEditControl::SetEditFont(CFont* pFont, BOOL bRedraw)
{
    if (GetWindow())
        m_pWnd->SetFont(pFont, bRedraw);
}

void CFOFormEditControl::SetFocus()
{
    if (GetWindow())
        m_pWnd->SetFocus();
}

void CFOFormEditControl::GetSel(int& nStart, int& nEnd)
{
    // Without a window the caller gets an empty selection at 0.
    nStart = nEnd = 0;
    if (GetWindow())
        m_pWnd->GetSel(nStart, nEnd);
}

void CFOFormEditControl::SetSel(int nStart, int nEnd)
{
    if (GetWindow())
        m_pWnd->SetSel(nStart, nEnd);
}

void CFOFormEditControl::ScrollCaret()
{
    if (GetWindow())
        m_pWnd->ScrollCaret();
}

void CFOFormEditControl::SetMargins(int nLeft, int nRight)
{
    if (GetWindow())
        m_pWnd->SetMargins(static_cast<UINT>(nLeft), static_cast<UINT>(nRight));
}

CRect CFOFormEditControl::GetWindowRect()
{
    CRect rc(0, 0, 0, 0);
    if (GetWindow())
        m_pWnd->GetWindowRect(&rc);
    return rc;
}

void CFOFormEditControl::SetRedraw(BOOL bRedraw)
{
    if (GetWindow())
        m_pWnd->GetWidget()->setUpdatesEnabled(bRedraw != FALSE);
}

void CFOFormEditControl::Show(BOOL bShow)
{
    if (GetWindow())
        m_pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CFOFormEditControl::MoveWindow(const CRect& rect, BOOL bRepaint)
{
    if (GetWindow())
        m_pWnd->MoveWindow(&rect, bRepaint);
}
