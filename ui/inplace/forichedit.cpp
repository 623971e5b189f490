/*
 * Edits a shape's rich text in a QTextEdit laid over it. Reset parses the shape's RTF into the
 * editor and clears the modified mark; SaveToShape writes the document back as RTF only when that
 * mark is set. While the control is active, texts are read from the window, otherwise from the
 * shape. An event filter sees keys before the text edit does and gives them to the canvas, to the
 * clipboard methods here or on to the text edit. What is typed, pasted or composed is held to
 * kFORichEditMaxChars, and losing the focus queues the end of the edit.
 */
#include "inplace/forichedit.h"

#include "dc.h"
#include "oledata.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "text/fortf.h"
#include "wnd_p.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kRichWantReturn = 0x1000;  // ES_WANTRETURN
// Tested in this class for typed characters, line breaks and input method text; Paste and Cut do
// not look at it.
constexpr DWORD kRichReadOnly = 0x0800;    // ES_READONLY

UINT RichClipboardFormat()
{
    static const UINT nFormat = RegisterClipboardFormat(u"Rich Text Format");
    return nFormat;
}

// A block of bytes for the clipboard, with a closing zero.
HGLOBAL RichBlock(const void* pData, std::size_t nBytes)
{
    // GHND zeroes the block, so the two spare bytes end a byte string as well as a UTF-16 text. If
    // the allocation fails, null is returned.
    HGLOBAL h = GlobalAlloc(GHND, nBytes + 2);
    if (void* p = GlobalLock(h)) {
        std::memcpy(p, pData, nBytes);
        GlobalUnlock(h);
    }
    return h;
}

CString RichShapeText(CFODrawShape* pShape) { return pShape ? pShape->GetValueText() : CString(); }

}  // namespace

// Installed on the text edit and on its viewport. Returning true keeps an event from the text
// edit, false lets it through. The owner pointer is plain, so the owner has to remove the filter
// before it goes.
class CFORichEditControl::InputFilter : public QObject {
public:
    explicit InputFilter(CFORichEditControl* pOwner) : m_pOwner(pOwner) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const auto mods = ke->modifiers();
            const UINT nChar = ui::VirtualKeyFromQt(ke->key(), static_cast<unsigned>(mods));
            return m_pOwner->OnWindowKey(nChar, (mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0,
                                         FOFromQString(ke->text()));
        }
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const UINT nChar = ui::VirtualKeyFromQt(ke->key(), static_cast<unsigned>(ke->modifiers()));
            // A key release is kept from the text edit only when the canvas has taken it.
            return m_pOwner->OfferToCanvas(WM_KEYUP, nChar) != FALSE;
        }
        case QEvent::InputMethod:
            // The handler may shorten the commit string inside the event; the text edit then
            // inserts what is left.
            m_pOwner->OnWindowInputMethod(static_cast<QInputMethodEvent*>(ev));
            return false;
        case QEvent::FocusOut:
            m_pOwner->OnWindowFocusOut();
            return false;
        case QEvent::ContextMenu:
            // The text edit's own menu does not open; its paste entry would bypass Paste and the
            // length limit.
            return true;
        default:
            return false;
        }
    }

private:
    CFORichEditControl* m_pOwner;
};

CFORichEditControl::CFORichEditControl(CFODrawShape* pShape)
    : CFOInplaceControl(pShape), m_pConverter(std::make_unique<QTextDocument>()),
      m_pAlive(std::make_shared<int>(0))
{
}

CFORichEditControl::~CFORichEditControl()
{
    // Calls still queued by OnWindowFocusOut hold a weak reference to this token and do nothing
    // once it has expired.
    m_pAlive.reset();
    if (QTextEdit* e = GetTextEdit()) {
        // The filters go before the window does, because destroying it can send a focus-out event
        // into an object that is half gone.
        e->removeEventFilter(m_pFilter.get());
        e->viewport()->removeEventFilter(m_pFilter.get());
    }
    if (m_pEdit && m_pEdit->IsWindow())
        m_pEdit->DestroyWindow();
}

BOOL CFORichEditControl::Create(CWnd* pParent, UINT nId, DWORD dwStyle, const CRect* pRect)
{
    if (!pParent || !pParent->IsWindow())
        return FALSE;
    // The window starts hidden and without a border, whatever the caller asks for; DrawButtons
    // shows it.
    m_dwStyle = (dwStyle & ~(WS_VISIBLE | WS_BORDER)) | WS_CHILD;
    m_pEdit = std::make_unique<CRichEditCtrl>();
    if (!m_pEdit->Create(m_dwStyle, pRect ? *pRect : CRect(0, 0, 0, 0), pParent, nId)) {
        m_pEdit.reset();
        return FALSE;
    }
    if (QTextEdit* e = GetTextEdit()) {
        m_pFilter = std::make_unique<InputFilter>(this);
        e->installEventFilter(m_pFilter.get());
        e->viewport()->installEventFilter(m_pFilter.get());
        e->setFrameShape(QFrame::NoFrame);
        // Tab must arrive as a key so that OnWindowKey can pass it to the canvas.
        e->setTabChangesFocus(false);
        // The widget itself takes only plain text from outside; RTF comes in through Paste, which
        // parses it.
        e->setAcceptRichText(false);
    }
    return m_pConverter != nullptr;
}

// Null before Create and after the window is destroyed. Callers ask anew at each use and take null
// as no editor.
QTextEdit* CFORichEditControl::GetTextEdit()
{
    return m_pEdit && m_pEdit->IsWindow() ? qobject_cast<QTextEdit*>(m_pEdit->GetWidget()) : nullptr;
}

CWnd* CFORichEditControl::GetWindow() { return m_pEdit && m_pEdit->IsWindow() ? m_pEdit.get() : nullptr; }

int CFORichEditControl::PlainLength()
{
    QTextEdit* e = GetTextEdit();
    // Qt counts the closing paragraph mark too, so an empty document has one character. Two
    // paragraphs "ab" and "cd" count 6 and give 5, the break between them included.
    return e ? std::max(0, e->document()->characterCount() - 1) : 0;
}

CString CFORichEditControl::MakePlainRtf(const CString& strText)
{
    // The blank ends the control word; without it a text starting with "2" would read "\rtf12".
    CString strRtf(u"{\\rtf1 ");
    for (int i = 0; i < strText.GetLength(); ++i) {
        const TCHAR c = strText[i];
        if (c == u'\\' || c == u'{' || c == u'}') {
            strRtf += u'\\';
            strRtf += c;
        } else if (c == u'\r') {
            // A carriage return with its line feed makes one paragraph break, not two.
            if (i + 1 < strText.GetLength() && strText[i + 1] == u'\n')
                ++i;
            strRtf += u"\\par ";
        } else if (c == u'\n') {
            strRtf += u"\\par ";
        } else if (c == u'\t') {
            strRtf += u"\\tab ";
        } else if (c > 127) {
            CString s;
            s.Format(u"\\u%d?", static_cast<int>(static_cast<int16_t>(c)));
            strRtf += s;
        } else {
            strRtf += c;
        }
    }
    strRtf += u'}';
    return strRtf;
}

// Replaces the whole content and with it the undo history. It neither settles the modified mark
// nor reports the change; callers do that afterwards.
void CFORichEditControl::StreamInRtf(const CString& strText)
{
    QTextEdit* e = GetTextEdit();
    if (!e)
        return;
    QTextDocument doc;
    FOReadRtf(strText, doc);
    const QString strPlain = doc.toPlainText();
    // The limit holds for what comes in too.
    if (strPlain.size() > kFORichEditMaxChars) {
        QTextCursor c(&doc);
        // With the anchor at the limit and the position at the end, exactly the excess is
        // selected.
        c.setPosition(kFORichEditMaxChars);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    e->document()->setHtml(doc.toHtml());
}

// While inactive this returns the shape's text as stored, which may be plain text.
BOOL CFORichEditControl::GetRtf(CString& strRtf)
{
    QTextEdit* e = GetTextEdit();
    if (IsActive() && e) {
        strRtf = FOWriteRtf(*e->document());
        return TRUE;
    }
    strRtf = RichShapeText(m_pShape);
    return TRUE;
}

BOOL CFORichEditControl::ConvertRtfToText(CString& strText, const CString* pRtf)
{
    const CString strRtf = pRtf ? *pRtf : RichShapeText(m_pShape);
    strText.Empty();
    if (strRtf.IsEmpty())
        return FALSE;
    // Parsing is skipped when the text is the one m_pConverter already holds. The two must change
    // together, or a later call would return the text of another RTF.
    if (strRtf != m_strLastConverted) {
        FOReadRtf(strRtf, *m_pConverter);
        m_strLastConverted = strRtf;
    }
    strText = FOFromQString(m_pConverter->toPlainText());
    return TRUE;
}

BOOL CFORichEditControl::GetPlainText(CString& strText)
{
    if (QTextEdit* e = GetTextEdit(); e && IsActive()) {
        strText = FOFromQString(e->toPlainText());
        return TRUE;
    }
    return ConvertRtfToText(strText, nullptr);
}

void CFORichEditControl::SetPlainText(const CString& strText)
{
    if (!IsActive())
        SetActive(TRUE);
    // Cut before the conversion, since the limit counts characters of text and not of RTF, where
    // "{" alone takes two.
    const CString strRtf = MakePlainRtf(strText.Left(kFORichEditMaxChars));
    if (!ValidateRtf(strRtf))
        return;
    StreamInRtf(strRtf);
    SetModified(TRUE);
    OnTextChanged();
}

BOOL CFORichEditControl::WrapRtf(CString& strText)
{
    // A text that is RTF already passes unchanged and uncut.
    if (!FOIsRtfText(strText))
        strText = MakePlainRtf(strText.Left(kFORichEditMaxChars));
    return TRUE;
}

void CFORichEditControl::CommitText(const CString& strText)
{
    CString strRtf = strText;
    WrapRtf(strRtf);
    if (m_pShape)
        m_pShape->SetValueText(strRtf);
}

BOOL CFORichEditControl::SaveToShape()
{
    // Without a change the shape is left alone and the control stays active.
    if (!IsModified())
        return FALSE;
    CString strRtf;
    // Read before SetActive(FALSE): once inactive, GetRtf returns the shape's old text, and the
    // edit would be lost.
    if (!GetRtf(strRtf))
        return FALSE;
    SetActive(FALSE);
    // The RTF as written: it starts with "{\rtf1".
    if (m_pShape)
        m_pShape->SetValueText(strRtf);
    return TRUE;
}

// Marks in the masks what was found on the shape. Left alignment sets no bit, so Reset then leaves
// the paragraphs as they are.
COLORREF CFORichEditControl::GetFormatsFromShape(PARAFORMAT& pf, CHARFORMAT& cf)
{
    pf = PARAFORMAT();
    pf.dwMask = 0;
    cf = CHARFORMAT();
    if (!m_pShape)
        return 0;
    int nHorz = 1;
    m_pShape->GetPropInt(nHorz, P_ID_TEXT_HORZ);
    if (nHorz == 2) {
        pf.dwMask |= PFM_ALIGNMENT;
        pf.wAlignment = PFA_RIGHT;
    } else if (nHorz == 1) {
        pf.dwMask |= PFM_ALIGNMENT;
        pf.wAlignment = PFA_CENTER;
    }
    if (m_bFontFormatting) {
        int nWeight = 400;
        // The format knows bold only as on or off: 700 and above is bold, 600 is not.
        if (m_pShape->GetPropInt(nWeight, P_ID_FONT_WEIGHT) && nWeight > 699) {
            cf.dwMask |= CFM_BOLD;
            cf.dwEffects |= CFE_BOLD;
        }
        const struct {
            int nId;
            DWORD dwMask;
        } effects[] = {{P_ID_FONT_ITALIC, CFM_ITALIC}, {P_ID_FONT_STRIKEOUT, CFM_STRIKEOUT},
                       {P_ID_FONT_UNDERLINE, CFM_UNDERLINE}};
        for (const auto& e : effects) {
            BOOL b = FALSE;
            if (m_pShape->GetPropBool(b, e.nId) && b) {
                cf.dwMask |= e.dwMask;
                // For these three effects the CFM_ mask and the CFE_ effect have the same value,
                // so one constant serves both.
                cf.dwEffects |= e.dwMask;
            }
        }
        CString strFace;
        if (m_pShape->GetPropString(strFace, P_ID_FONT_FACENAME)) {
            cf.dwMask |= CFM_FACE;
            cf.szFaceName = strFace;
        }
        float fPoints = 0;
        m_pShape->GetPropFloat(fPoints, P_ID_FONT_POINTSIZE);
        int nPoints = 0;
        // The size is asked for as an integer only when the float reading gives 0.
        if (fPoints == 0)
            m_pShape->GetPropInt(nPoints, P_ID_FONT_POINTSIZE);
        const double dPoints = fPoints != 0 ? fPoints : nPoints;
        cf.dwMask |= CFM_SIZE;
        // Twips, 20 to the point: 10.5 points become 210.
        cf.yHeight = static_cast<LONG>(dPoints * 20);
    }
    COLORREF crText = 0;
    m_pShape->GetPropColor(crText, P_ID_FONT_COLOR);
    cf.dwMask |= CFM_COLOR;
    cf.crTextColor = crText;
    return crText;
}

// The reverse of GetFormatsFromShape: a property is written only when its mask bit is set, so a
// mixed selection leaves the others alone.
void CFORichEditControl::ApplyFormatsToShape(const PARAFORMAT& pf, const CHARFORMAT& cf)
{
    if (!m_pShape)
        return;
    if (pf.dwMask & PFM_ALIGNMENT)
        m_pShape->SetPropInt(P_ID_TEXT_HORZ, pf.wAlignment == PFA_RIGHT ? 2 : (pf.wAlignment == PFA_CENTER ? 1 : 0));
    if (m_bFontFormatting) {
        // The weight follows the bold effect, not the mask alone.
        if (cf.dwMask & CFM_BOLD)
            m_pShape->SetPropInt(P_ID_FONT_WEIGHT, (cf.dwEffects & CFE_BOLD) ? 700 : 400);
        if (cf.dwMask & CFM_ITALIC)
            m_pShape->SetPropBool(P_ID_FONT_ITALIC, (cf.dwEffects & CFE_ITALIC) ? TRUE : FALSE);
        if (cf.dwMask & CFM_UNDERLINE)
            m_pShape->SetPropBool(P_ID_FONT_UNDERLINE, (cf.dwEffects & CFE_UNDERLINE) ? TRUE : FALSE);
        if (cf.dwMask & CFM_STRIKEOUT)
            m_pShape->SetPropBool(P_ID_FONT_STRIKEOUT, (cf.dwEffects & CFE_STRIKEOUT) ? TRUE : FALSE);
        if (cf.dwMask & CFM_FACE)
            m_pShape->SetPropString(P_ID_FONT_FACENAME, cf.szFaceName);
        if (cf.dwMask & CFM_SIZE) {
            const double dPoints = cf.yHeight * 0.05;
            // Twips back to points, 240 giving 12. A size outside 1 to 1638 is ignored and the
            // shape keeps its own.
            if (dPoints >= 1 && dPoints <= 1638)
                m_pShape->SetPropFloat(P_ID_FONT_POINTSIZE, static_cast<float>(dPoints));
        }
    }
    if (cf.dwMask & CFM_COLOR)
        m_pShape->SetPropColor(P_ID_FONT_COLOR, cf.crTextColor);
}

// Without a window the control stays inactive. The return value is the state reached, not the one
// asked for.
BOOL CFORichEditControl::SetActive(BOOL bActive)
{
    m_bActive = (bActive && GetWindow()) ? 1 : 0;
    return m_bActive;
}

// The document itself keeps the mark, so without an editor nothing is stored and IsModified
// returns FALSE.
void CFORichEditControl::SetModified(BOOL bModified)
{
    if (QTextEdit* e = GetTextEdit())
        e->document()->setModified(bModified != FALSE);
}

BOOL CFORichEditControl::IsModified()
{
    QTextEdit* e = GetTextEdit();
    return e && e->document()->isModified();
}

BOOL CFORichEditControl::SetText(const CString& strText)
{
    SetActive(TRUE);
    if (!ValidateRtf(strText) || !GetWindow())
        return FALSE;
    StreamInRtf(strText);
    SetModified(TRUE);
    OnTextChanged();
    return TRUE;
}

void CFORichEditControl::Hide()
{
    if (CWnd* w = GetWindow(); w && w->IsWindowVisible())
        w->ShowWindow(SW_HIDE);
}

BOOL CFORichEditControl::Copy()
{
    QTextEdit* e = GetTextEdit();
    if (!e)
        return FALSE;
    // Nothing selected: no RTF, and the plain copy takes the whole text.
    const bool bSelection = e->textCursor().hasSelection();
    std::string strRtf;
    if (bSelection) {
        QTextDocument doc;
        // The selection goes into a document of its own, so the RTF holds just that part with its
        // formats.
        QTextCursor(&doc).insertFragment(e->textCursor().selection());
        strRtf = FOWriteRtf(doc).ToUtf8();
    }
    CString strText;
    GetSelectedText(strText);
    // Both texts are ready before the clipboard is opened, so a failed open leaves its old content
    // in place.
    if (!OpenClipboard(nullptr))
        return FALSE;
    EmptyClipboard();
    if (bSelection)
        SetClipboardData(RichClipboardFormat(), RichBlock(strRtf.data(), strRtf.size()));
    SetClipboardData(CF_UNICODETEXT,
                     RichBlock(strText.GetString(), static_cast<std::size_t>(strText.GetLength()) * sizeof(TCHAR)));
    CloseClipboard();
    return TRUE;
}

BOOL CFORichEditControl::Cut()
{
    // The text is removed only after the copy has succeeded; a busy clipboard loses nothing.
    if (!Copy())
        return FALSE;
    ReplaceSelection(CString());
    return TRUE;
}

BOOL CFORichEditControl::CanPaste()
{
    return IsClipboardFormatAvailable(RichClipboardFormat()) || IsClipboardFormatAvailable(CF_UNICODETEXT);
}

BOOL CFORichEditControl::Paste()
{
    QTextEdit* e = GetTextEdit();
    if (!e)
        return FALSE;
    CString strRtf, strText;
    if (OpenClipboard(nullptr)) {
        // RTF is preferred; the plain text is read only when the clipboard offers no RTF.
        if (HANDLE h = GetClipboardData(RichClipboardFormat())) {
            const std::size_t n = GlobalSize(h);
            if (const char* p = static_cast<const char*>(GlobalLock(h))) {
                // The length is bounded by the block size, as a block from another program may
                // lack the closing zero.
                strRtf = CString::FromUtf8(std::string(p, strnlen(p, n)));
                GlobalUnlock(h);
            }
        } else if (HANDLE hText = GetClipboardData(CF_UNICODETEXT)) {
            const std::size_t n = GlobalSize(hText) / sizeof(TCHAR);
            if (const auto* p = static_cast<const TCHAR*>(GlobalLock(hText))) {
                std::size_t len = 0;
                while (len < n && p[len])
                    ++len;
                strText = CString(p, static_cast<int>(len));
                GlobalUnlock(hText);
            }
        }
        CloseClipboard();
    }
    if (!strRtf.IsEmpty()) {
        // Pasting into an inactive control replaces its whole text. The selection has to be set
        // before the cursor is fetched below, which carries it.
        if (!IsActive()) {
            SetActive(TRUE);
            m_pEdit->SetSel(0, -1);
        }
        QTextDocument doc;
        FOReadRtf(strRtf, doc);
        QTextCursor c = e->textCursor();
        // The selection is about to be replaced, so it does not count: with 100 characters and 10
        // selected, the room is the limit less 90.
        const int nRoom = kFORichEditMaxChars - (PlainLength() - (c.selectionEnd() - c.selectionStart()));
        if (nRoom <= 0)
            return TRUE;
        if (doc.characterCount() - 1 > nRoom) {
            // Cutting the parsed document, not the RTF source, keeps the formats of the part that
            // fits.
            QTextCursor cut(&doc);
            cut.setPosition(nRoom);
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
        c.insertFragment(QTextDocumentFragment(&doc));
        e->setTextCursor(c);
        SetModified(TRUE);
        OnTextChanged();
        m_pEdit->UpdateWindow();
        return TRUE;
    }
    if (strText.IsEmpty())
        return FALSE;
    ReplaceSelection(strText);
    return TRUE;
}

void CFORichEditControl::ReplaceSelection(const CString& strText)
{
    QTextEdit* e = GetTextEdit();
    // Does nothing while inactive, which is why callers activate the control first.
    if (!IsActive() || !e)
        return;
    QTextCursor c = e->textCursor();
    const int nRoom = kFORichEditMaxChars - (PlainLength() - (c.selectionEnd() - c.selectionStart()));
    const CString strTake = strText.Left(std::max(0, nRoom));
    c.insertText(FOToQString(strTake));
    // textCursor returned a copy; the visible caret follows the insertion only when the copy is
    // set back.
    e->setTextCursor(c);
    SetModified(TRUE);
    OnTextChanged();
}

// The return value tells whether there was a selection. Without one strText is still filled, with
// the whole text, and Copy relies on that.
BOOL CFORichEditControl::GetSelectedText(CString& strText)
{
    QTextEdit* e = GetTextEdit();
    if (IsActive() && e) {
        if (e->textCursor().hasSelection()) {
            // Qt separates the paragraphs of a selection with U+2029, which other programs would
            // not show as a line break.
            strText = FOFromQString(e->textCursor().selectedText().replace(QChar(0x2029), u'\n'));
            return TRUE;
        }
        strText = FOFromQString(e->toPlainText());
        return FALSE;
    }
    GetPlainText(strText);
    return FALSE;
}

BOOL CFORichEditControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_CHANGE && m_pEdit && reinterpret_cast<HWND>(lParam) == m_pEdit->GetSafeHwnd() &&
        IsActive())
        OnTextChanged();
    return FALSE;
}

void CFORichEditControl::Redraw()
{
    if (CWnd* w = GetWindow())
        w->UpdateWindow();
}

void CFORichEditControl::GetControlRect(CRect& rect)
{
    if (!m_pShape) {
        rect.SetRect(0, 0, 100, 30);
        return;
    }
    rect = m_pShape->GetNormalBoundRect();
    // Half the window frame, at least 2, is kept free on the left and half of that on the right: a
    // frame of 8 gives 4 and 2.
    int e = GetSystemMetrics(SM_CXFRAME) / 2;
    if (e < 3)
        e = 2;
    rect.left += e;
    rect.right -= e / 2;
}

void CFORichEditControl::Reset()
{
    CFOInplaceControl::Reset();
    if (CanBeginEdit())
        SetActive(TRUE);
    PARAFORMAT pf;
    CHARFORMAT cf;
    GetFormatsFromShape(pf, cf);
    if (!m_pEdit)
        return;
    // The shape's alignment is the paragraph format the text comes into: an RTF brings its own
    // paragraphs, a plain text takes it.
    const CString strText = RichShapeText(m_pShape);
    StreamInRtf(strText);
    if ((pf.dwMask & PFM_ALIGNMENT) && !FOIsRtfText(strText)) {
        m_pEdit->SetSel(0, -1);
        m_pEdit->SetParaFormat(pf);
    }
    // With everything selected, the first typed character replaces the old text.
    m_pEdit->SetSel(0, -1);
    // Comes last, because loading and aligning the text can set the mark, and SaveToShape would
    // then write back a text nobody edited.
    SetModified(FALSE);
}

// Also brings the editor in line with the shape: background, line width, focus and visibility. It
// does nothing while printing or inactive.
void CFORichEditControl::DrawButtons(CDC* pDC)
{
    QTextEdit* e = GetTextEdit();
    if (!m_pShape || !IsActive() || !e || !pDC || pDC->IsPrinting())
        return;
    const int nBrush = m_pShape->GetBrushType();
    const COLORREF crBack = nBrush == 1 ? m_pShape->GetBkColor() : (nBrush == 2 ? m_pShape->GetPatternColor() : RGB(255, 255, 255));
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(GetRValue(crBack), GetGValue(crBack), GetBValue(crBack)));
    e->setPalette(pal);
    // A preview DC measures for the printer: the lines break as they will on paper.
    CDC* pAttrib = pDC->GetAttribDC();
    if (pAttrib && pAttrib != pDC) {
        const int nDpi = std::max(1, pAttrib->GetDeviceCaps(LOGPIXELSX));
        // The page width in twips, 1440 to the inch: 5100 dots at 600 dpi give 12240, which at 96
        // screen dpi are 816 pixels of line width.
        m_nTargetWidth = MulDiv(pAttrib->GetDeviceCaps(PHYSICALWIDTH), 1440, nDpi);
        e->setLineWrapMode(QTextEdit::FixedPixelWidth);
        e->setLineWrapColumnOrWidth(MulDiv(m_nTargetWidth, FOGetGlobalResources().m_nLogPixelsX, 1440));
    } else {
        // Undoes the fixed width that an earlier preview DC may have set.
        m_nTargetWidth = 0;
        e->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    // Want-return: Enter now breaks the line in the editor instead of going to the canvas.
    m_dwStyle |= kRichWantReturn;
    SetActive(TRUE);
    FOCanvasHooks* pView = m_pShape->GetView();
    // The focus moves only when the canvas has it, so a repaint does not take it from another
    // window.
    if (pView && pView->GetCanvasWnd() && CWnd::GetFocus() == pView->GetCanvasWnd())
        m_pEdit->SetFocus();
    // To the top first, then only as far down as the caret needs.
    e->verticalScrollBar()->setValue(0);
    e->ensureCursorVisible();
    m_pEdit->ShowWindow(SW_SHOW);
    m_pEdit->UpdateWindow();
    CFOInplaceControl::DrawButtons(pDC);
}

BOOL CFORichEditControl::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    if (nFlags & MK_RBUTTON)
        return CFOInplaceControl::OnLButtonUp(nFlags, point);
    if (!IsActive() && !CanBeginEdit())
        return FALSE;
    SetActive(TRUE);
    Redraw();
    // The base class sees the click first; when it has used it, the caret stays where it was.
    if (CFOInplaceControl::OnLButtonUp(nFlags, point))
        return TRUE;
    QTextEdit* e = GetTextEdit();
    if (!e)
        return TRUE;
    CRect rc;
    // The control's corner is taken off the point to get editor coordinates: a click at (150,60)
    // with the corner at (100,40) becomes (50,20).
    GetControlRect(rc);
    // The caret lands where the user clicked.
    const QTextCursor c = e->cursorForPosition(QPoint(point.x - rc.left, point.y - rc.top));
    e->setTextCursor(c);
    m_pEdit->UpdateWindow();
    return TRUE;
}

BOOL CFORichEditControl::OnLButtonDblClk(UINT nFlags, const CPoint& point)
{
    // On an inactive control a double click starts the edit just as a single click does.
    if (!IsActive() && CanBeginEdit())
        return OnLButtonUp(nFlags, point);
    return CFOInplaceControl::OnLButtonDblClk(nFlags, point);
}

BOOL CFORichEditControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    QTextEdit* e = GetTextEdit();
    // Home and End go to the ends of the whole text here, not of the line, and activate the
    // control.
    if (e && (nChar == VK_END || nChar == VK_HOME)) {
        SetActive(TRUE);
        QTextCursor c = e->textCursor();
        c.movePosition(nChar == VK_END ? QTextCursor::End : QTextCursor::Start);
        e->setTextCursor(c);
        Redraw();
        return TRUE;
    }
    // GetKeyState is negative while a key is held, so this is Delete alone, and it clears the
    // whole text. In OnWindowKey the same key is left to the text edit.
    if (e && nChar == VK_DELETE && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        SetActive(TRUE);
        e->clear();
        SetModified(TRUE);
        OnTextChanged();
        Redraw();
        return TRUE;
    }
    return CFOInplaceControl::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CFORichEditControl::OnCharCode(UINT nChar, int x, int y)
{
    if (nChar < 32 || nChar == 127)
        return FALSE;
    return OnCharText(CString(static_cast<TCHAR>(nChar)), x, y);
}

// An active control gets the text appended at its end; an inactive one is activated and has its
// whole text replaced.
BOOL CFORichEditControl::OnCharText(const CString& strText, int, int)
{
    QTextEdit* e = GetTextEdit();
    if (!e)
        return FALSE;
    if (IsActive()) {
        QTextCursor c = e->textCursor();
        c.movePosition(QTextCursor::End);
        e->setTextCursor(c);
        // Here a text that does not fit is dropped whole, where ReplaceSelection would cut it; the
        // call still reports it as taken.
        if (PlainLength() + strText.GetLength() <= kFORichEditMaxChars)
            ReplaceSelection(strText);
        return TRUE;
    }
    if (!CanBeginEdit())
        return FALSE;
    SetActive(TRUE);
    e->selectAll();
    ReplaceSelection(strText);
    QTextCursor c = e->textCursor();
    c.movePosition(QTextCursor::End);
    e->setTextCursor(c);
    Redraw();
    return TRUE;
}

void CFORichEditControl::SetFocus()
{
    if (m_pEdit && m_pEdit->IsWindow())
        m_pEdit->SetFocus();
}

void CFORichEditControl::Show(BOOL bShow)
{
    if (CWnd* w = GetWindow())
        w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CFORichEditControl::MoveWindow(const CRect& rect, BOOL bRepaint)
{
    if (CWnd* w = GetWindow())
        w->MoveWindow(&rect, bRepaint);
}

CRect CFORichEditControl::GetWindowRect()
{
    CRect rc;
    if (CWnd* w = GetWindow())
        w->GetWindowRect(&rc);
    return rc;
}

void CFORichEditControl::InvalidateControlWindow()
{
    if (CWnd* w = GetWindow())
        w->Invalidate();
}

void CFORichEditControl::UpdateControlWindow()
{
    if (CWnd* w = GetWindow())
        w->UpdateWindow();
}

void CFORichEditControl::GetSel(int& nStart, int& nEnd)
{
    long s = 0, e = 0;
    if (m_pEdit && m_pEdit->IsWindow())
        m_pEdit->GetSel(s, e);
    nStart = static_cast<int>(s);
    nEnd = static_cast<int>(e);
}

void CFORichEditControl::SetSel(int nStart, int nEnd)
{
    if (m_pEdit && m_pEdit->IsWindow())
        m_pEdit->SetSel(nStart, nEnd);
}

// Without a shape or a view the key counts as not taken. OnWindowKey ignores the answer and keeps
// an offered key from the text edit either way.
BOOL CFORichEditControl::OfferToCanvas(UINT nMessage, UINT nChar)
{
    FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr;
    return pView ? pView->OnInplaceControlKey(m_pShape, nMessage, nChar, 0) : FALSE;
}

// Decides on a key before the text edit acts on it, so caret and length are those from before the
// key. True means the text edit does not get it.
bool CFORichEditControl::OnWindowKey(UINT nChar, bool bCtrl, bool bShift, const CString& strTyped)
{
    QTextEdit* e = GetTextEdit();
    if (!e)
        return false;
    std::weak_ptr<int> alive = m_pAlive;
    const QTextCursor c = e->textCursor();
    const int nPos = c.position();
    const int nLength = PlainLength();
    switch (nChar) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
        OfferToCanvas(WM_KEYDOWN, nChar);
        return true;
    case VK_RETURN:
        if (!bCtrl && !(m_dwStyle & kRichWantReturn)) {
            OfferToCanvas(WM_KEYDOWN, nChar);
            return true;
        }
        // A break counts against the limit; the text edit has no use for Ctrl+Enter, so that
        // break is put in here.
        if (!IsActive() || (m_dwStyle & kRichReadOnly) ||
            nLength - (c.selectionEnd() - c.selectionStart()) >= kFORichEditMaxChars)
            return true;
        if (bCtrl) {
            QTextCursor cBreak = e->textCursor();
            cBreak.insertBlock();
            e->setTextCursor(cBreak);
            return true;
        }
        return false;
    case VK_LEFT:
        // An arrow leaves the text only where the caret cannot move further. With a selection it
        // stays here, since the text edit uses it to drop the selection.
        if (!bCtrl && nPos == 0 && !c.hasSelection()) {
            OfferToCanvas(WM_KEYDOWN, nChar);
            return true;
        }
        return false;
    case VK_RIGHT:
        if (!bCtrl && nPos == nLength && !c.hasSelection()) {
            OfferToCanvas(WM_KEYDOWN, nChar);
            return true;
        }
        return false;
    case VK_UP:
    case VK_DOWN: {
        const QTextBlock b = c.block();
        const QTextLayout* pLayout = b.layout();
        const int nLineInBlock = pLayout ? pLayout->lineForTextPosition(c.positionInBlock()).lineNumber() : 0;
        const int nBlockLines = pLayout ? std::max(1, pLayout->lineCount()) : 1;
        const bool bFirst = b == e->document()->firstBlock() && nLineInBlock <= 0;
        const bool bLast = b == e->document()->lastBlock() && nLineInBlock >= nBlockLines - 1;
        if (!bCtrl && ((nChar == VK_UP && bFirst) || (nChar == VK_DOWN && bLast))) {
            OfferToCanvas(WM_KEYDOWN, nChar);
            return true;
        }
        return false;
    }
    case VK_INSERT:
        // These older clipboard keys go through this class's own methods, so that RTF and the
        // length limit apply.
        if (bShift) {
            Paste();
            return true;
        }
        if (bCtrl && c.hasSelection()) {
            Copy();
            return true;
        }
        return false;
    case VK_DELETE:
        if (bShift && c.hasSelection()) {
            Cut();
            return true;
        }
        return false;
    default:
        if (nChar >= VK_F1 && nChar <= VK_F1 + 23) {
            OfferToCanvas(WM_KEYDOWN, nChar);
            return true;
        }
        break;
    }
    // Swallowed even while inactive, so the text edit's own shortcuts do not run instead.
    if (bCtrl && (nChar == 'C' || nChar == 'V' || nChar == 'X')) {
        if (!IsActive())
            return true;
        if (nChar == 'C')
            Copy();
        else if (nChar == 'V')
            Paste();
        else
            Cut();
        return true;
    }
    if (!strTyped.IsEmpty() && strTyped[0] >= 32) {
        if (!IsActive() || (m_dwStyle & kRichReadOnly))
            return true;
        // Typing stops at the limit.
        const int nSelected = c.selectionEnd() - c.selectionStart();
        // The selection counts as gone, so a full text can still be typed over.
        if (nLength - nSelected + strTyped.GetLength() > kFORichEditMaxChars)
            return true;
        return false;
    }
    (void)alive;
    return false;
}

void CFORichEditControl::OnWindowInputMethod(QInputMethodEvent* pEvent)
{
    QTextEdit* e = GetTextEdit();
    const QString strCommit = pEvent->commitString();
    if (!e || strCommit.isEmpty())
        return;
    // Committed text is typed text: none while inactive or read-only, none past the limit.
    int nRoom = 0;
    if (IsActive() && !(m_dwStyle & kRichReadOnly)) {
        const QTextCursor c = e->textCursor();
        nRoom = kFORichEditMaxChars - (PlainLength() - (c.selectionEnd() - c.selectionStart()));
    }
    if (strCommit.size() <= nRoom)
        return;
    // The room is negative when the text is already over the limit; nothing is taken then.
    int nTake = std::max(0, nRoom);
    // The cut must not split a surrogate pair: with room for 3 and two letters plus an emoji, the
    // third unit is half the emoji, so only 2 are taken.
    if (nTake > 0 && strCommit.at(nTake - 1).isHighSurrogate())
        --nTake;
    // The replacement range is passed on, as leaving it out would reset it to zero.
    pEvent->setCommitString(strCommit.left(nTake), pEvent->replacementStart(), pEvent->replacementLength());
}

void CFORichEditControl::OnWindowFocusOut()
{
    // The edit ends once the focus change is over; the control may be gone by then.
    std::weak_ptr<int> alive = m_pAlive;
    QMetaObject::invokeMethod(
        qApp,
        [this, alive] {
            // Tested before anything touches this, because the lambda's plain pointer does not
            // keep the control alive.
            if (alive.expired())
                return;
            // Run from the queue, GetFocus names the window that has the focus after the change.
            FOEndShapeInplaceEdit(this, CWnd::GetFocus());
        },
        Qt::QueuedConnection);
}
