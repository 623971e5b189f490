/*
 * Edits text in a child edit window placed over a shape, backed by a Qt line edit or plain text
 * edit. An event filter brings the widget's input to the On... handlers: typed characters pass
 * FilterChar into m_strPending and are put in by InsertPendingText, other keys go back to the
 * widget through DefaultKey, and keys the text has no use for are offered to the canvas.
 * m_bPassing marks events the editor resends itself. The prompt exists only as placeholder text
 * and a flag, and calls that may outlive the editor test the m_pAlive token first.
 */
#include "inplace/foinplaceedit.h"

#include "controls.h"
#include "dc.h"
#include "forms/foeditboxshape.h"
#include "oledata.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "wnd_p.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <unistd.h>

namespace {

QColor InplaceQColor(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }

QString InplaceToQ(const CString& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }

constexpr DWORD kInplaceWantReturn = 0x1000;  // ES_WANTRETURN
constexpr DWORD kInplaceRtlReading = 0x2000;  // WS_EX_RTLREADING

}  // namespace

// Key, mouse and focus events of the edit's widget and of its viewport.
class CFOInplaceEdit::InputFilter : public QObject {
public:
    explicit InputFilter(CFOInplaceEdit* pOwner) : m_pOwner(pOwner) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        // Returning true keeps the event from the widget, false lets the widget handle it as well.
        switch (ev->type()) {
        case QEvent::KeyPress:
            return m_pOwner->OnEditKey(static_cast<QKeyEvent*>(ev));
        case QEvent::KeyRelease: {
            // Events resent by the editor come through this same filter; the flag lets them reach
            // the widget instead of being handled twice.
            if (m_pOwner->m_bPassing)
                return false;
            auto* ke = static_cast<QKeyEvent*>(ev);
            const UINT nChar = ui::VirtualKeyFromQt(ke->key(), static_cast<unsigned>(ke->modifiers()));
            return m_pOwner->OfferToCanvas(WM_KEYUP, nChar, 0) != FALSE;
        }
        case QEvent::InputMethod:
            return m_pOwner->OnEditInputMethod(static_cast<QInputMethodEvent*>(ev));
        case QEvent::MouseButtonPress:
            m_pOwner->OnEditMousePress();
            return false;
        case QEvent::MouseButtonRelease:
            if (m_pOwner->m_bPassing)
                return false;
            // The widget must finish the release, such as the end of a selection drag, before the
            // editor reacts to it. So the event is sent on from here, and true then stops a second
            // delivery.
            m_pOwner->m_bPassing = true;
            QCoreApplication::sendEvent(obj, ev);
            m_pOwner->m_bPassing = false;
            m_pOwner->OnEditMouseRelease();
            return true;
        case QEvent::FocusIn:
            m_pOwner->OnEditFocusIn();
            return false;
        case QEvent::FocusOut:
            m_pOwner->OnEditFocusOut();
            return false;
        case QEvent::ContextMenu:
            return true;  // no menu
        default:
            return false;
        }
    }

private:
    CFOInplaceEdit* m_pOwner;
};

// The edit window: messages sent to it reach its editor first.
class CFOInplaceEdit::EditWnd : public CEdit {
public:
    explicit EditWnd(CFOInplaceEdit* pOwner) : m_pOwner(pOwner) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT lResult = 0;
        // When the editor takes the message, its result is returned and CEdit does not see it.
        if (m_pOwner->OnEditWindowMessage(message, wParam, lParam, &lResult))
            return lResult;
        return CEdit::WindowProc(message, wParam, lParam);
    }

private:
    CFOInplaceEdit* m_pOwner;
};

CFOInplaceEdit::CFOInplaceEdit(CFODrawShape* pShape)
    : CFOInplaceControl(pShape), m_pAlive(std::make_shared<int>(0))
{
    // Registered under a name that holds the process id, so the format number is this process's
    // own; Paste and CanPaste refuse a clipboard that carries it.
    m_nPrivateFormat = RegisterClipboardFormat(GetPrivateFormatName());
    // Only form shapes supply a prompt; for other shapes the members keep their initial values.
    if (auto* pForm = dynamic_cast<CFOPEFormBaseShape*>(pShape)) {
        m_crPrompt = pForm->GetPromptColor();
        m_strPrompt = pForm->GetPromptText();
    }
}

CFOInplaceEdit::~CFOInplaceEdit()
{
    // The token expires before anything is torn down, so deferred calls still in the queue find it
    // gone and return.
    m_pAlive.reset();
    if (m_pEdit && m_pEdit->IsWindow()) {
        if (QWidget* w = m_pEdit->GetWidget()) {
            // Destroying the window can cause focus events. The filter is removed first so that
            // they do not call into an editor that is being destroyed.
            w->removeEventFilter(m_pFilter.get());
            if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                m->viewport()->removeEventFilter(m_pFilter.get());
        }
        m_pEdit->DestroyWindow();
    }
}

CString CFOInplaceEdit::GetPrivateFormatName()
{
    CString strName;
    // The process id is written as eight hexadecimal digits: process 4660 gives "Labedit
    // 00001234".
    strName.Format(u"Labedit %08x", static_cast<unsigned>(::getpid()));
    return strName;
}

CEdit* CFOInplaceEdit::GetEdit() const { return m_pEdit.get(); }

// The common guard of this class: null before Create succeeds and after the window has been
// destroyed. Methods that use the widget test it first.
CWnd* CFOInplaceEdit::GetWindow() { return m_pEdit && m_pEdit->IsWindow() ? m_pEdit.get() : nullptr; }

BOOL CFOInplaceEdit::Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId)
{
    if (!pParent || !pParent->IsWindow())
        return FALSE;
    m_pEdit = std::make_unique<EditWnd>(this);
    if (!m_pEdit->Create(dwStyle, rect, pParent, nId)) {
        // A failed creation leaves m_pEdit null, so the editor behaves as if Create had not been
        // called.
        m_pEdit.reset();
        return FALSE;
    }
    QWidget* w = m_pEdit->GetWidget();
    m_pFilter = std::make_unique<InputFilter>(this);
    w->installEventFilter(m_pFilter.get());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        // A plain text edit receives keys on itself but mouse events on its viewport, so the
        // filter has to sit on both.
        m->viewport()->installEventFilter(m_pFilter.get());
        m->setFrameShape(QFrame::NoFrame);
        m->document()->setDocumentMargin(0);
        // Tab and the arrows belong to the editor, not to focus moves.
        m->setTabChangesFocus(false);
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setFrame(false);
    if (auto* pForm = dynamic_cast<CFOPEFormBaseShape*>(m_pShape)) {
        // A form field shows its own back colour.
        CImageDC dc(1, 1);
        // The shape sets its colours on a device context, so a throwaway 1 by 1 image serves to
        // read the back colour from.
        pForm->OnCtlColor(&dc);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, InplaceQColor(dc.GetBkColor()));
        w->setPalette(pal);
    }
    w->setAutoFillBackground(true);
    SetStyle(dwStyle);
    // With the flag already set, SetPromptedText finds the prompt in place and leaves the window
    // text empty; ShowPromptLook then makes the prompt visible.
    m_bPromptShown = TRUE;
    SetPromptedText(m_strPrompt);
    ShowPromptLook(true);
    m_pEdit->SetSel(-1, 0);
    m_pEdit->ScrollCaret();
    return TRUE;
}

void CFOInplaceEdit::ShowPromptLook(bool bPrompt)
{
    QWidget* w = GetWindow() ? m_pEdit->GetWidget() : nullptr;
    if (!w)
        return;
    // The prompt is the placeholder: readers of the window text see "" while it shows.
    QPalette pal = w->palette();
    pal.setColor(QPalette::PlaceholderText, InplaceQColor(m_crPrompt));
    w->setPalette(pal);
    const QString strPrompt = bPrompt ? InplaceToQ(m_strPrompt) : QString();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlaceholderText(strPrompt);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setPlaceholderText(strPrompt);
}

BOOL CFOInplaceEdit::SetPromptedText(const CString& strText)
{
    const BOOL bWasShown = m_bPromptShown;
    if (!GetWindow())
        return bWasShown;
    // While the prompt shows, empty text or the prompt's own text changes nothing. Once real text
    // has replaced the prompt, empty text just empties the edit and does not bring the prompt
    // back.
    if (m_bPromptShown && (strText.IsEmpty() || strText == m_strPrompt))
        return bWasShown;
    if (strText != m_strPrompt && m_bPromptShown) {
        m_bPromptShown = FALSE;
        ShowPromptLook(false);
    }
    m_pEdit->SetWindowText(strText);
    return bWasShown;
}

void CFOInplaceEdit::GetEditText(CString& strText)
{
    // The result is empty while the prompt shows or no window exists, so callers never take the
    // prompt for the user's text.
    strText.Empty();
    if (!m_bPromptShown && GetWindow())
        m_pEdit->GetWindowText(strText);
}

void CFOInplaceEdit::RemovePrompt()
{
    if (!m_bPromptShown)
        return;
    m_bPromptShown = FALSE;
    ShowPromptLook(false);
    if (GetWindow())
        m_pEdit->SetWindowText(u"");
}

BOOL CFOInplaceEdit::ValidateInsert(const CString& strText)
{
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    CString strAll = WholeText();
    CString strResult = strAll.Left(nStart) + strText + strAll.Mid(nEnd);
    (void)strResult;
    return TRUE;
}

void CFOInplaceEdit::InsertPendingText()
{
    if (m_strPending.IsEmpty() || !GetWindow())
        return;
    // The start is read before the replacement, which moves the selection. Replacing characters 2
    // to 5 with two new ones puts the caret at 2 + 2 = 4.
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // m_strPending is passed on by reference. The flag stops FilterChar from emptying it if it is
    // entered during the insertion.
    m_bInserting = TRUE;
    ReplaceSelection(m_strPending);
    m_bInserting = FALSE;
    const int nCaret = nStart + m_strPending.GetLength();
    m_pEdit->SetSel(nCaret, nCaret);
    m_pEdit->ScrollCaret();
}

int CFOInplaceEdit::FilterChar(UINT nChar, BOOL bCtrl)
{
    // Returns 0 when the character is dealt with and 1 when it is not taken. On 0 the callers run
    // InsertPendingText, which does nothing if m_strPending was left empty, as it is here.
    if (!m_bEditable || !m_bActive) {
        m_strPending.Empty();
        return 0;
    }
    if (!m_bInserting)
        m_strPending.Empty();
    if (bCtrl) {
        switch (nChar) {
        case 3:  // Ctrl+C
            EmptyClipboard();
            Copy();
            return 0;
        case 22:  // Ctrl+V
            Paste();
            return 0;
        case 24:  // Ctrl+X
            EmptyClipboard();
            Cut();
            return 0;
        case 13:
            // Ctrl+Enter breaks the line only if the edit's style wants returns; code 10, which is
            // Ctrl+J, does so regardless of the style.
            if (GetStyle() & kInplaceWantReturn)
                m_strPending = u"\r\n";
            return 0;
        case 10:
            m_strPending = u"\r\n";
            return 0;
        default:
            return 1;
        }
    }
    CString strText;
    FOGetPendingCharText(nChar, strText, m_bPendingLead, m_wPendingLead);
    // A control character that yields a single character is refused, and m_strPending stays empty.
    if (nChar < 32 && strText.GetLength() == 1)
        return 1;
    m_strPending = strText;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    const CString strAll = WholeText();
    // The selection will be replaced, so it does not count: 10 characters with 3 selected and 1
    // typed give 10 - 3 + 1 = 8.
    const int nResult = strAll.GetLength() - (nEnd - nStart) + strText.GetLength();
    // Text that exactly reaches the limit still fits. Beyond it the character is dropped, yet 0 is
    // returned, so it counts as handled.
    if (nResult > static_cast<int>(m_pEdit->GetLimitText()))
        m_strPending.Empty();
    return 0;
}

BOOL CFOInplaceEdit::Find(const CString& strPattern, BOOL bMatchCase, BOOL bSelect)
{
    if (!GetWindow())
        return FALSE;
    CString strText;
    GetEditText(strText);
    if (!bMatchCase)
        strText.MakeUpper();
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // With a selection the search starts one past its beginning, so repeated calls step through
    // the matches: in "abab", "ab" is found at 0, then from 1 at 2, then no more. Without a
    // selection it starts at 0, wherever the caret is.
    const int nFrom = nStart != nEnd ? nStart + 1 : 0;
    const int nAt = strText.Find(strPattern, nFrom);
    if (nAt < 0)
        return FALSE;
    if (bSelect) {
        m_pEdit->SetSel(nAt, nAt + strPattern.GetLength());
        m_pEdit->ScrollCaret();
    }
    return TRUE;
}

BOOL CFOInplaceEdit::SetActive(BOOL bActive)
{
    // An editor without a window cannot become active; the return value is the state reached, not
    // the one asked for.
    m_bActive = bActive && GetWindow() != nullptr;
    return m_bActive;
}

void CFOInplaceEdit::SetModified(BOOL bModified)
{
    if (!GetWindow())
        return;
    // The modified state is kept in the Qt widget itself, so IsModified also sees changes made by
    // the widget's own editing.
    if (auto* m = qobject_cast<QPlainTextEdit*>(m_pEdit->GetWidget()))
        m->document()->setModified(bModified != FALSE);
    else if (auto* e = qobject_cast<QLineEdit*>(m_pEdit->GetWidget()))
        e->setModified(bModified != FALSE);
}

BOOL CFOInplaceEdit::IsModified()
{
    if (!GetWindow())
        return FALSE;
    if (auto* m = qobject_cast<QPlainTextEdit*>(m_pEdit->GetWidget()))
        return m->document()->isModified();
    if (auto* e = qobject_cast<QLineEdit*>(m_pEdit->GetWidget()))
        return e->isModified();
    return FALSE;
}

void CFOInplaceEdit::GetText(CString& strText)
{
    // An inactive editor leaves the caller's string as it was, unlike GetEditText, which empties
    // it first.
    if (m_bActive)
        GetEditText(strText);
}

BOOL CFOInplaceEdit::SetText(const CString& strText)
{
    if (!GetWindow())
        return FALSE;
    // The editor is made active before the text is checked, and stays active when ValidateText
    // refuses the text.
    if (!m_bActive)
        SetActive(TRUE);
    if (!ValidateText(strText))
        return FALSE;
    SetPromptedText(strText);
    // Setting the whole text of a Qt edit clears its modified state, so the flag is raised after
    // the text.
    SetModified(TRUE);
    return TRUE;
}

void CFOInplaceEdit::Hide()
{
    if (!GetWindow() || !m_pEdit->IsWindowVisible())
        return;
    // The window also shrinks to nothing, so a later Show needs a MoveWindow to give it a size
    // again.
    m_pEdit->MoveWindow(0, 0, 0, 0, TRUE);
    m_pEdit->ShowWindow(SW_HIDE);
}

BOOL CFOInplaceEdit::Copy()
{
    if (!m_bActive || !GetWindow())
        return FALSE;
    CString strText;
    GetEditText(strText);
    // Empty text returns before the clipboard is opened, so from here on a single CloseClipboard
    // matches the open.
    if (strText.IsEmpty() || !OpenClipboard(m_pEdit->GetSafeHwnd()))
        return FALSE;
    const BOOL bDone = PutClipboardText(CF_UNICODETEXT, strText);
    CloseClipboard();
    return bDone;
}

BOOL CFOInplaceEdit::Cut()
{
    // Nothing is removed from the edit unless Copy has reported success.
    if (!m_bActive || !Copy())
        return FALSE;
    ReplaceSelection(u"");
    return TRUE;
}

BOOL CFOInplaceEdit::Paste()
{
    if (!m_bActive || !GetWindow() || IsClipboardFormatAvailable(m_nPrivateFormat))
        return FALSE;
    CWnd* pParent = m_pEdit->GetParent();
    if (!OpenClipboard(pParent ? pParent->GetSafeHwnd() : m_pEdit->GetSafeHwnd()))
        return FALSE;
    CString strText;
    const BOOL bText = ReadClipboardText(CF_UNICODETEXT, -1, strText);
    // The clipboard is closed before the edit changes, so other programs are not kept waiting by
    // the insertion.
    CloseClipboard();
    // Text from another program never takes the edit past its limit.
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // The selected characters will be replaced and do not count: 10 characters, 4 selected and 6
    // pasted give 12, which a limit of 12 still allows.
    const int nResult = WholeText().GetLength() - std::abs(nEnd - nStart) + strText.GetLength();
    if (bText && nResult <= static_cast<int>(m_pEdit->GetLimitText()) && ValidateInsert(strText))
        ReplaceSelection(strText);
    // The result tells whether the clipboard gave text, not whether the text fitted and was
    // inserted.
    return bText;
}

BOOL CFOInplaceEdit::CanPaste()
{
    return m_bEditable && !IsClipboardFormatAvailable(m_nPrivateFormat) && m_bActive &&
           IsClipboardFormatAvailable(CF_UNICODETEXT);
}

BOOL CFOInplaceEdit::ClearText()
{
    SetPromptedText(u"");
    return TRUE;
}

void CFOInplaceEdit::ReplaceSelection(const CString& strText)
{
    if (!m_bActive || !GetWindow())
        return;
    // The prompt has to end first; otherwise GetEditText would go on reporting empty text after
    // the insertion.
    RemovePrompt();
    SetModified(TRUE);
    m_pEdit->ReplaceSel(strText, FALSE);
}

BOOL CFOInplaceEdit::GetSelectedText(CString& strText)
{
    if (!m_bActive) {
        CFOInplaceControl::GetText(strText);
        return FALSE;
    }
    CString strAll;
    GetEditText(strAll);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // A negative end stands for the end of the text.
    if (nEnd < 0)
        nEnd = strAll.GetLength();
    // With nothing selected the caller gets the whole text, and FALSE tells it apart from a real
    // selection.
    if (nStart == nEnd) {
        strText = strAll;
        return FALSE;
    }
    strText = strAll.Mid(nStart, nEnd - nStart);
    return TRUE;
}

DWORD CFOInplaceEdit::GetStyle() { return GetWindow() ? m_pEdit->GetStyle() : 0; }

void CFOInplaceEdit::SetStyle(DWORD dwStyle)
{
    if (!GetWindow())
        return;
    // Whether the window is visible or disabled is not the caller's to change here: those two bits
    // keep their present state and the others are replaced by dwStyle.
    const DWORD dwKeep = m_pEdit->GetStyle() & (WS_VISIBLE | WS_DISABLED);
    m_pEdit->ModifyStyle(~dwKeep, (dwStyle & ~(WS_VISIBLE | WS_DISABLED)) | dwKeep);
    auto* m = qobject_cast<QPlainTextEdit*>(m_pEdit->GetWidget());
    if (!m)
        return;
    // An edit that scrolls sideways by itself must not wrap; without that style, lines wrap at the
    // widget's width.
    m->setLineWrapMode((dwStyle & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    QTextOption option = m->document()->defaultTextOption();
    // The low two bits hold the alignment: 1 is centre, 2 is right, and other values fall back to
    // left.
    const DWORD dwAlign = dwStyle & 3;
    option.setAlignment(dwAlign == ES_CENTER ? Qt::AlignHCenter : dwAlign == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    m->document()->setDefaultTextOption(option);
}

void CFOInplaceEdit::SetFormatLines(BOOL bOn)
{
    if (GetWindow())
        m_pEdit->FmtLines(bOn);
}

void CFOInplaceEdit::SetEditFont(CFont* pFont, BOOL bRedraw)
{
    if (GetWindow())
        m_pEdit->SetFont(pFont, bRedraw);
}

void CFOInplaceEdit::SetFocus()
{
    if (GetWindow())
        m_pEdit->SetFocus();
}

void CFOInplaceEdit::GetSel(int& nStart, int& nEnd)
{
    // Without a window both ends are 0, so callers see an empty selection at the start and not
    // undefined values.
    nStart = nEnd = 0;
    if (GetWindow())
        m_pEdit->GetSel(nStart, nEnd);
}

void CFOInplaceEdit::SetSel(int nStart, int nEnd)
{
    if (GetWindow())
        m_pEdit->SetSel(nStart, nEnd);
}

void CFOInplaceEdit::ScrollCaret()
{
    if (GetWindow())
        m_pEdit->ScrollCaret();
}

void CFOInplaceEdit::SetMargins(int nLeft, int nRight)
{
    // Negative margins become 0, because the cast would turn -1 into 4294967295.
    if (GetWindow())
        m_pEdit->SetMargins(static_cast<UINT>(std::max(nLeft, 0)), static_cast<UINT>(std::max(nRight, 0)));
}

CRect CFOInplaceEdit::GetWindowRect()
{
    CRect rc(0, 0, 0, 0);
    if (GetWindow())
        m_pEdit->GetWindowRect(&rc);
    return rc;
}

void CFOInplaceEdit::SetRedraw(BOOL bRedraw)
{
    if (GetWindow())
        m_pEdit->GetWidget()->setUpdatesEnabled(bRedraw != FALSE);
}

void CFOInplaceEdit::Show(BOOL bShow)
{
    if (GetWindow())
        m_pEdit->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CFOInplaceEdit::MoveWindow(const CRect& rect, BOOL bRepaint)
{
    if (GetWindow())
        m_pEdit->MoveWindow(&rect, bRepaint);
}

// ---------------------------------------------------------------------------------------
// Input

CString CFOInplaceEdit::WholeText()
{
    CString strText;
    GetEditText(strText);
    return strText;
}

bool CFOInplaceEdit::IsShapeMultiLine() { return m_pShape && m_pShape->GetPropMultiLine(); }

void CFOInplaceEdit::NotifyOwnerEnter()
{
    // The window is used without a test, so callers must have made sure that it exists.
    CWnd* pOwner = m_pEdit->GetParent();
    if (!pOwner)
        return;
    NMHDR hdr;
    hdr.hwndFrom = m_pEdit->GetSafeHwnd();
    hdr.idFrom = static_cast<UINT_PTR>(m_pEdit->GetDlgCtrlID());
    hdr.code = kFOInplaceEditEnterCode;
    pOwner->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

BOOL CFOInplaceEdit::OfferToCanvas(UINT nMessage, UINT nChar, UINT nFlags)
{
    FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr;
    // Without a shape or a view nobody takes the key, and FALSE is returned.
    return pView ? pView->OnInplaceControlKey(m_pShape, nMessage, nChar, nFlags) : FALSE;
}

void CFOInplaceEdit::DefaultKey(QKeyEvent* pEvent)
{
    QWidget* w = GetWindow() ? m_pEdit->GetWidget() : nullptr;
    if (!w)
        return;
    // Sends a copy of the key through the filter again, with m_bPassing set so that it reaches the
    // widget. The weak token is taken beforehand, since members may not be read after the editor
    // has been deleted.
    std::weak_ptr<int> alive = m_pAlive;
    m_bPassing = true;
    QKeyEvent copy(pEvent->type(), pEvent->key(), pEvent->modifiers(), pEvent->text(), pEvent->isAutoRepeat(),
                   static_cast<ushort>(pEvent->count()));
    QCoreApplication::sendEvent(w, &copy);
    // A key of the frame's (a command that ends the editing) may have deleted the editor.
    if (!alive.expired())
        m_bPassing = false;
}

int CFOInplaceEdit::LineOfChar(int nChar)
{
    auto* m = GetWindow() ? qobject_cast<QPlainTextEdit*>(m_pEdit->GetWidget()) : nullptr;
    if (!m)
        return 0;
    const QTextBlock block = m->document()->findBlock(nChar);
    if (!block.isValid())
        return 0;
    int nLine = 0;
    for (QTextBlock b = m->document()->begin(); b.isValid() && b != block; b = b.next())
        nLine += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    if (QTextLayout* pLayout = block.layout(); pLayout && pLayout->lineCount() > 0) {
        // The layout counts positions from the start of its own block, not from the start of the
        // document.
        const QTextLine line = pLayout->lineForTextPosition(nChar - block.position());
        if (line.isValid())
            nLine += line.lineNumber();
    }
    return nLine;
}

int CFOInplaceEdit::LineCount()
{
    auto* m = GetWindow() ? qobject_cast<QPlainTextEdit*>(m_pEdit->GetWidget()) : nullptr;
    if (!m)
        return 1;
    int nLines = 0;
    // Counts in the same way as LineOfChar, because the Down key compares the two; a change to one
    // must be made in both.
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
        nLines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    return std::max(nLines, 1);
}

bool CFOInplaceEdit::OnEditKey(QKeyEvent* pEvent)
{
    // Decides for each key whether the text, the widget or the canvas gets it. Apart from resent
    // keys and bare Shift or Ctrl, true is returned, so the widget gets keys only through
    // DefaultKey.
    if (m_bPassing || !GetWindow())
        return false;
    const auto mods = pEvent->modifiers();
    const UINT nChar = ui::VirtualKeyFromQt(pEvent->key(), static_cast<unsigned>(mods));
    const bool bCtrl = (mods & Qt::ControlModifier) != 0;
    const bool bShift = (mods & Qt::ShiftModifier) != 0;
    std::weak_ptr<int> alive = m_pAlive;

    // Enter of single-line text goes to the owner, never into the text.
    if (nChar == VK_RETURN && !IsShapeMultiLine() && NotifiesEnter()) {
        // The owner may end the editing here and delete the editor, so nothing is touched after
        // the call.
        NotifyOwnerEnter();
        return true;
    }
    // An inactive editor swallows its keys, so no text changes behind its back.
    if (!m_bActive)
        return true;
    // Shift or Ctrl alone changes no text, so the prompt may stay.
    if (nChar == VK_SHIFT || nChar == VK_CONTROL)
        return false;
    RemovePrompt();

    if (bCtrl) {
        // Ctrl with a letter is a control character: clipboard keys and line breaks.
        UINT nCode = 0;
        // Letters map to their control codes: V is 86, and 86 - 65 + 1 = 22, the paste code in
        // FilterChar.
        if (nChar >= 'A' && nChar <= 'Z')
            nCode = nChar - 'A' + 1;
        else if (nChar == VK_RETURN)
            nCode = 13;
        if (nCode == 3 || nCode == 22 || nCode == 24 || nCode == 10 || nCode == 13) {
            if (FilterChar(nCode, TRUE) == 0)
                InsertPendingText();
            return true;
        }
        // Other Ctrl keys go to the widget first and then to the canvas, provided the editor
        // survived the first step.
        DefaultKey(pEvent);
        if (!alive.expired())
            OfferToCanvas(WM_KEYDOWN, nChar, 0);
        return true;
    }

    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    const int nLength = WholeText().GetLength();
    const bool bRtl = (m_pEdit->GetExStyle() & kInplaceRtlReading) != 0;
    // bHandled says that the text has a use for the key, and a key without it is offered to the
    // canvas. bDefault says that the widget gets the key, so some keys go to both.
    bool bHandled = true;
    bool bDefault = true;
    bool bDeleting = false;
    switch (nChar) {
    case VK_TAB:
    case VK_ESCAPE:
        // The widget's own Tab and Escape would move the focus or type a tab.
        bHandled = false;
        bDefault = false;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        bHandled = false;
        break;
    case VK_RETURN:
        bHandled = (GetStyle() & kInplaceWantReturn) != 0;
        bDefault = bHandled;
        break;
    case VK_LEFT:
        // An arrow that can no longer move the caret is left to the canvas. In right-to-left text
        // Left moves forward, so there it is the end of the text that stops it, not the start.
        bHandled = bRtl ? nStart < nLength : nEnd > 0;
        break;
    case VK_RIGHT:
        bHandled = bRtl ? nEnd > 0 : nStart < nLength;
        break;
    case VK_UP:
        bHandled = LineOfChar(nStart) > 0;
        break;
    case VK_DOWN:
        bHandled = LineOfChar(nEnd) + 1 < LineCount();
        break;
    case VK_INSERT:
        if (bShift) {
            Paste();
            return true;
        }
        break;
    case VK_DELETE:
        if (bShift && nStart != nEnd) {
            EmptyClipboard();
            Cut();
            return true;
        }
        bDeleting = true;
        break;
    case VK_BACK:
        bDeleting = true;
        break;
    default:
        if (nChar >= VK_F1 && nChar <= VK_F1 + 23)
            bHandled = false;
        break;
    }

    // A printable character is the editor's to insert.
    const QString strTyped = pEvent->text();
    if (bHandled && !strTyped.isEmpty() && strTyped.at(0).unicode() >= 32) {
        // The characters pass one by one, so each is measured against the limit together with
        // those inserted before it.
        for (const QChar c : strTyped) {
            if (FilterChar(c.unicode(), FALSE) == 0)
                InsertPendingText();
        }
        return true;
    }
    if (bDefault)
        DefaultKey(pEvent);
    // The widget's handling of the key may have ended the editing; from here on members are used
    // only while the token lives.
    if (alive.expired())
        return true;
    if (!bHandled)
        OfferToCanvas(WM_KEYDOWN, nChar, 0);
    // The canvas may also have ended the editing, so the token is tested once more before the
    // shape is repainted after a deletion.
    if (!alive.expired() && bDeleting && m_pShape) {
        BOOL bMulti = TRUE;
        m_pShape->GetPropBool(bMulti, P_ID_TEXT_MULTILINE);
        if (bMulti)
            m_pShape->Invalidate();
    }
    return true;
}

bool CFOInplaceEdit::OnEditInputMethod(QInputMethodEvent* pEvent)
{
    if (m_bPassing || !GetWindow() || (pEvent->commitString().isEmpty() && pEvent->preeditString().isEmpty()))
        return false;
    // Composing ends the prompt as a key does. The prompt is only the edit's placeholder: its
    // text is not set again, which would cancel the composition.
    if (m_bActive && m_bPromptShown) {
        m_bPromptShown = FALSE;
        ShowPromptLook(false);
    }
    // Text that replaces characters around the caret is left to the widget, since the loop below
    // can only insert at the selection.
    if (pEvent->commitString().isEmpty() || pEvent->replacementLength() != 0)
        return false;
    // The committed text is typed text: each character takes the way of a typed key (the
    // editor's filter and its limit); what is still being composed goes on to the edit.
    std::weak_ptr<int> alive = m_pAlive;
    const QString strCommit = pEvent->commitString();
    for (const QChar c : strCommit) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        OnEditKey(&key);
        if (alive.expired())
            return true;
    }
    // The characters are already in the text. With the commit string emptied the widget does not
    // insert them again, while false still lets it show what is being composed.
    pEvent->setCommitString(QString());
    return false;
}

void CFOInplaceEdit::OnEditMousePress() { RemovePrompt(); }

void CFOInplaceEdit::OnEditFocusOut()
{
    // Button state is dropped at once; ending the edit waits for a queued call, because it may
    // delete this editor while Qt is still handling the focus event.
    CancelButtons();
    CFOInplaceControl::OnKillFocus();
    if (auto* pForm = dynamic_cast<CFOPEFormBaseShape*>(m_pShape)) {
        // A form field ends through its shape's kill-focus step, once the focus change is over.
        std::weak_ptr<int> alive = m_pAlive;
        QMetaObject::invokeMethod(
            qApp,
            [pForm, alive] {
                if (alive.expired())
                    return;
                // The focus is read when the queued call runs, so it names the new holder. If no
                // window of the program has it, the field is not ended.
                if (CWnd* pNew = CWnd::GetFocus())
                    pForm->OnKillFocus(pNew);
            },
            Qt::QueuedConnection);
        // Form fields stop here and do not report the end of the edit to the canvas as well.
        return;
    }
    FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr;
    if (!pView)
        return;
    // The canvas may end the edit, which deletes this editor: after the focus change is over.
    CFODrawShape* pShape = m_pShape;
    std::weak_ptr<int> alive = m_pAlive;
    QMetaObject::invokeMethod(
        qApp,
        [pShape, pView, alive] {
            // The shape and view are plain pointers, used only while the token shows that the
            // editor still exists.
            if (!alive.expired())
                pView->OnInplaceEditEnded(pShape);
        },
        Qt::QueuedConnection);
}

BOOL CFOInplaceEdit::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    // A release while another window has the focus redraws the active editor before the base class
    // handles it.
    if (GetWindow() && m_bActive && CWnd::GetFocus() != m_pEdit.get())
        Redraw();
    CFOInplaceControl::OnLButtonUp(nFlags, point);
    return TRUE;
}

void CFOInplaceEdit::UpdateControlWindow()
{
    if (GetWindow())
        m_pEdit->UpdateWindow();
}

void CFOInplaceEdit::InvalidateControlWindow()
{
    // This only marks the window for painting; UpdateControlWindow has the pending painting done
    // at once.
    if (GetWindow())
        m_pEdit->Invalidate();
}
