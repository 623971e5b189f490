// Controls over Qt widgets; their notifications go to the parent by id.
#include "controls.h"
#include "qtext_p.h"

#include "dc.h"
#include "commctrl.h"
#include "grid.h"
#include "imagelist.h"
#include "sliderctrl.h"
#include "spinctrl.h"
#include "gdiobj.h"
#include "wnd_p.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextEdit>

#include <algorithm>

// Gives Qt widgets the interface of MFC controls. The Create methods pass a window class name to
// CWnd::Create, and the NewWidget methods turn the style bits of a CREATESTRUCT into a configured
// widget whose signals are connected to lambdas holding the window handle. A user's action travels
// from such a signal to the parent, as WM_COMMAND through Notify or, for tabs, as WM_NOTIFY. The
// other methods fetch the widget through GetWidget and cast it on every call, so a missing or
// different widget gives an error or neutral result. Texts, selections and item data live in the
// widgets, and a few settings ride on them as dynamic properties that ui::ControlText also reads.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

// Tells the parent of the control behind h (if both still exist).
void Notify(HWND h, int nCode)
{
    // The signal lambdas keep only the handle, so the window is looked up anew for each
    // notification. h->id is read only once a window and its parent have been found.
    CWnd* w = CWnd::FromHandle(h);
    CWnd* parent = w ? w->GetParent() : nullptr;
    // The id goes into the low word and the code into the high word: id 1001 (0x03E9) with
    // EN_CHANGE (0x0300) arrives as 0x030003E9. The parent unpacks the two halves to learn who
    // sent what.
    if (parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(h->id, static_cast<WORD>(nCode)), reinterpret_cast<LPARAM>(h));
}

// Controls handle their own input: the window layer passes it on to the widget.
template <class W>
W* Prepare(HWND h, W* w)
{
    // Returns the widget with its own type, so a NewWidget can wrap the constructor call in this
    // and go on configuring the result.
    h->nativeInput = true;
    return w;
}

}  // namespace

// Finds the radio buttons that exclude each other with pRadio. The group is the run of siblings
// from the nearest WS_GROUP control at or before pRadio up to the next one with WS_GROUP. With
// siblings A (WS_GROUP), B, C and OK (WS_GROUP), asking for B gives A, B and C. The result is
// empty if pRadio is null, has no parent or is not found among the parent's direct children.
std::vector<CButton*> AfxGetRadioGroup(CWnd* pRadio)
{
    std::vector<CButton*> group;
    CWnd* parent = pRadio ? pRadio->GetParent() : nullptr;
    if (!parent)
        return group;
    std::vector<CWnd*> sibs;
    // Group membership depends on the order of the children, so the siblings are taken in Qt's
    // child order. Child widgets with no handle or no owning CWnd are left out and cannot break a
    // group.
    for (QWidget* k : parent->GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (HWND ch = HWND__::FromWidget(k); ch && ch->owner)
            sibs.push_back(ch->owner);
    const auto at = std::find(sibs.begin(), sibs.end(), pRadio);
    if (at == sibs.end())
        return group;
    auto start = at;
    // Without any WS_GROUP before the button, the group starts at the first sibling.
    while (start != sibs.begin() && !((*start)->GetStyle() & WS_GROUP))
        --start;
    for (auto it = start; it != sibs.end(); ++it) {
        // The first control of the group normally carries WS_GROUP itself, so the test must skip
        // it or the group would end before it began.
        if (it != start && ((*it)->GetStyle() & WS_GROUP))
            break;
        // Other controls may stand between the radio buttons. They are passed over but do not end
        // the group.
        if (auto* b = dynamic_cast<CButton*>(*it); b && qobject_cast<QRadioButton*>(b->GetWidget()))
            group.push_back(b);
    }
    return group;
}

// Describes the widget's font as a LOGFONT. Size, weight, slant and face come from QFontInfo,
// which tells the font really in use rather than the one requested; underline and strikeout are
// read from the QFont. A null widget leaves lf zeroed.
void AfxGetWidgetLogFont(const QWidget* pWidget, LOGFONT& lf)
{
    lf = LOGFONT{};
    if (!pWidget)
        return;
    const QFont qf = pWidget->font();
    const QFontInfo info(qf);
    // A negative lfHeight means character height and not cell height, so a 13 pixel font gives
    // -13. The lower bound of 1 keeps the value from becoming 0, which would ask for a default
    // size.
    lf.lfHeight = -std::max(1, info.pixelSize());
    lf.lfWeight = info.bold() ? 700 : 400;
    lf.lfItalic = info.italic() ? 1 : 0;
    lf.lfUnderline = qf.underline() ? 1 : 0;
    lf.lfStrikeOut = qf.strikeOut() ? 1 : 0;
    // At most LF_FACESIZE - 1 characters are copied, and lf was zeroed above, so the face name
    // always ends with a null character.
    const QString face = info.family().left(LF_FACESIZE - 1);
    std::copy_n(reinterpret_cast<const WCHAR*>(face.utf16()), face.size(), lf.lfFaceName);
}

namespace {

// A push button whose face the program draws.
class OwnerDrawButton : public QPushButton {
public:
    OwnerDrawButton(HWND h, QWidget* parent) : QPushButton(parent), m_h(h) {}

protected:
    // Lets the program paint into an off-screen bitmap through a CDC, then copies the finished
    // picture onto the button. QPushButton's own painting is never called, so whatever DrawItem
    // leaves undrawn shows as the bitmap holds it.
    void paintEvent(QPaintEvent*) override
    {
        CWnd* w = CWnd::FromHandle(m_h);
        if (!w)
            return;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        // A 32 bit bitmap of the button's present size, made anew for each paint, so a resize
        // needs no extra handling.
        bmp.CreateBitmap(width(), height(), 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&bmp);
        // The face is drawn in the button's own font.
        LOGFONT lf{};
        AfxGetWidgetLogFont(this, lf);
        CFont cf;
        CFont* oldFont = cf.CreateFontIndirect(&lf) ? dc.SelectObject(&cf) : nullptr;
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = m_h->id;
        // Several states can hold at once, so they are combined as bits: a pressed button with the
        // focus gives ODS_SELECTED | ODS_FOCUS.
        dis.itemState = (isDown() ? ODS_SELECTED : 0) | (isEnabled() ? 0 : ODS_DISABLED) | (hasFocus() ? ODS_FOCUS : 0);
        dis.hwndItem = m_h;
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, width(), height());
        if (auto* b = dynamic_cast<CButton*>(w))
            b->DrawItem(&dis);
        // The drawing code belongs to the program and may destroy this very button. After that
        // neither the widget nor its size may be touched, so the handle is checked before going
        // on.
        if (!CWnd::IsWindowHandle(m_h))
            return;
        // The earlier font and bitmap go back into the DC before cf and bmp are destroyed at the
        // end of the function, so the DC does not keep hold of objects that are gone.
        if (oldFont)
            dc.SelectObject(oldFont);
        dc.SelectObject(old);
        QPainter p(this);
        if (const QImage* img = bmp.GetImage())
            p.drawImage(0, 0, *img);
    }

private:
    HWND m_h;
};

// A static text's own text (with its "&" marks), kept beside the text it shows.
constexpr const char* kStaticPrefixText = "qvStaticText";

// What a static text shows of its text: "&&" an ampersand, a single "&" nothing.
QString StaticShownText(const QString& text)
{
    // One pass over the text: "Save && &Exit" becomes "Save & Exit". The character after an
    // ampersand is taken as it is, which is how the second of a pair survives, and a lone
    // ampersand at the end disappears.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            out += text[i];
        else if (i + 1 < text.size())
            out += text[++i];
    }
    return out;
}

}  // namespace

namespace ui {

// Reads or writes the window text of whichever widget stands behind a control. With pSet the text
// is written; otherwise pGet must point to a string, since it is filled without a check. False
// means the widget is of none of the handled kinds, and then nothing has been read or written.
bool ControlText(QWidget* w, QString* pGet, const QString* pSet)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (pSet)
            e->setText(*pSet);
        else
            *pGet = e->text();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (pSet) {
            QString t = *pSet;
            // Soft breaks must go before CR LF is converted. "ab\r\r\ncd" becomes "abcd"; in the
            // other order the "\r\n" inside the soft break would be replaced first and a stray
            // "\r" and line end would stay in the text.
            m->setPlainText(t.remove(QStringLiteral("\r\r\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        } else if (m->property("qv_softbreaks").toBool()) {
            // Each wrapped line of a paragraph ends with the soft break; paragraphs with CR LF.
            QStringList paras;
            // Each block is one paragraph, and its layout tells where the lines wrap at the
            // present width. "hello world" wrapped after the space reads back as "hello
            // \r\r\nworld", which the writing branch joins again.
            for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
                const QString text = b.text();
                QString out;
                const QTextLayout* lay = b.layout();
                for (int i = 0; lay && i < lay->lineCount(); ++i) {
                    const QTextLine line = lay->lineAt(i);
                    out += text.mid(line.textStart(), line.textLength());
                    // Only a line followed by another in the same paragraph gets the soft break;
                    // the end of the paragraph gets its CR LF from the join.
                    if (i + 1 < lay->lineCount())
                        out += QStringLiteral("\r\r\n");
                }
                // A paragraph that has not been laid out has no lines, and its whole text is used
                // so that it is not lost.
                paras << (lay && lay->lineCount() ? out : text);
            }
            *pGet = paras.join(QStringLiteral("\r\n"));
        } else {
            *pGet = m->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        }
    } else if (auto* r = qobject_cast<QTextEdit*>(w)) {
        if (pSet)
            r->setPlainText(*pSet);
        else
            *pGet = r->toPlainText();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (pSet)
            b->setText(*pSet);
        else
            *pGet = b->text();
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // Only labels made without SS_NOPREFIX carry this property. For the others the shown text
        // is the window text, ampersands included.
        if (!l->property(kStaticPrefixText).isValid()) {
            if (pSet)
                l->setText(*pSet);
            else
                *pGet = l->text();
        } else if (pSet) {
            // The property and the label must change together: reading gives back the property
            // with its marks, while the user sees the stripped text.
            l->setProperty(kStaticPrefixText, *pSet);
            l->setText(StaticShownText(*pSet));
        } else {
            *pGet = l->property(kStaticPrefixText).toString();
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (pSet)
            g->setTitle(*pSet);
        else
            *pGet = g->title();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (pSet)
            c->setEditText(*pSet);
        else
            *pGet = c->currentText();
    } else {
        return false;
    }
    return true;
}

}  // namespace ui

// Maps a window class name to a new control object, and returns null for a class that is not
// listed. No reference is kept here, so the object is the caller's to look after.
CWnd* AfxNewControl(const CString& strClass, DWORD)
{
    // The name is lowered once so that case does not matter: "SysListView32" matches
    // u"syslistview32". For that reason the literals below must be written in lower case.
    const QString c = ToQ(strClass).toLower();
    if (c == u"button")
        return new CButton;
    if (c == u"edit")
        return new CEdit;
    if (c == u"static")
        return new CStatic;
    if (c == u"combobox")
        return new CComboBox;
    if (c == u"listbox")
        return new CListBox;
    if (c == u"msctls_progress32")
        return new CProgressCtrl;
    if (c == u"msctls_updown32")
        return new CSpinButtonCtrl;
    if (c == u"systabcontrol32")
        return new CTabCtrl;
    if (c == u"mfcgridctrl")
        return new CGridCtrl;
    if (c == u"syslistview32")
        return new CListCtrl;
    if (c == u"systreeview32")
        return new CTreeCtrl;
    if (c == u"sysdatetimepick32")
        return new CDateTimeCtrl;
    if (c == u"sysipaddress32")
        return new CIPAddressCtrl;
    if (c == u"richedit20w")
        return new CRichEditCtrl;
    if (c == u"msctls_trackbar32")
        return new CSliderCtrl;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// CStatic

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

QWidget* CStatic::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    auto* l = Prepare(m_hWnd, new QLabel(pParent));
    // The raw text is kept only if ampersands are marks here. The presence of the property, not
    // its content, is what ControlText later tests, so an empty text still counts as marked.
    if (!(static_cast<DWORD>(cs.style) & SS_NOPREFIX))
        l->setProperty(kStaticPrefixText, ToQ(cs.lpszName));
    l->setText(l->property(kStaticPrefixText).isValid() ? StaticShownText(ToQ(cs.lpszName)) : ToQ(cs.lpszName));
    // The low two bits hold the alignment: 0 left, 1 centre, 2 right. Text is set at the top
    // because QLabel would otherwise centre it vertically.
    const DWORD a = static_cast<DWORD>(cs.style) & 3;
    l->setAlignment((a == SS_CENTER ? Qt::AlignHCenter : a == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    return l;
}

// ---------------------------------------------------------------------------------------
// CButton

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// Chooses the widget from the type bits of the style: a group box, check box, radio button,
// owner-drawn button or, for any other type, a push button. Apart from the group box they are
// QAbstractButtons and share one click handler.
QWidget* CButton::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    const DWORD type = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
    HWND h = m_hWnd;
    const QString text = ToQ(cs.lpszName);
    QAbstractButton* b = nullptr;
    switch (type) {
    case BS_GROUPBOX: {
        // A group box is not a QAbstractButton and has no click to report here, so it leaves
        // before the handler is connected.
        return Prepare(h, new QGroupBox(text, pParent));
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* c = new QCheckBox(text, pParent);
        c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        b = c;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* r = new QRadioButton(text, pParent);
        // With Qt's own exclusion, checking one radio button would uncheck the others under the
        // same parent, even those of another group. The click handler does the exclusion instead.
        r->setAutoExclusive(false);  // groups follow WS_GROUP, not the parent
        b = r;
        break;
    }
    case BS_OWNERDRAW:
        b = new OwnerDrawButton(h, pParent);
        b->setText(text);  // the window text the owner draws
        break;
    default: {
        auto* p = new QPushButton(text, pParent);
        p->setDefault(type == BS_DEFPUSHBUTTON);
        b = p;
        break;
    }
    }
    Prepare(h, b);
    const bool autoRadio = type == BS_AUTORADIOBUTTON;
    const bool plain = type == BS_CHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE;
    // Passing b as the context ends the connection with the button. The state is settled before
    // Notify runs, so the parent reads the final check state when BN_CLICKED arrives, and nothing
    // touches the button after the parent has had its turn.
    QObject::connect(b, &QAbstractButton::clicked, b, [h, b, autoRadio, plain] {
        if (plain) {
            // Only the program changes the state of a plain check box or radio button.
            QSignalBlocker block(b);
            // Qt has already toggled the button when clicked is emitted, so toggling it again
            // restores the earlier state: an unchecked box was set to checked and goes back to
            // unchecked. The blocker keeps this second change from being signalled.
            b->setChecked(!b->isChecked());
        }
        if (autoRadio) {
            if (auto* self = dynamic_cast<CButton*>(CWnd::FromHandle(h)))
                for (CButton* o : AfxGetRadioGroup(self))
                    o->SetCheck(o == self ? BST_CHECKED : BST_UNCHECKED);
        }
        Notify(h, BN_CLICKED);
    });
    return b;
}

// Check boxes are asked first since only they know a third state. Any other button is just on or
// off, and a group box or missing widget counts as unchecked.
int CButton::GetCheck() const
{
    if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
        switch (c->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
        c->setCheckState(nCheck == BST_CHECKED ? Qt::Checked : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) {
        // Qt ignores setChecked on a button that is not checkable, as a push button is by default.
        b->setCheckable(true);
        b->setChecked(nCheck == BST_CHECKED);
    }
}

// Goes through Qt's click, so the handler from NewWidget runs and the parent gets BN_CLICKED as
// with a real click. A disabled button does nothing.
void CButton::Click()
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetWidget()))
        b->click();
}

// Hands the drawing to the parent as WM_DRAWITEM. The structure and its DC live on the stack of
// paintEvent, so the receiver may use them only while the message is being handled.
void CButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (CWnd* p = GetParent())
        p->SendMessage(WM_DRAWITEM, lpDrawItemStruct->CtlID, reinterpret_cast<LPARAM>(lpDrawItemStruct));
}

// ---------------------------------------------------------------------------------------
// CEdit: a line edit, or a plain text edit with ES_MULTILINE.

namespace {
// At most one of Line and Multi gives a widget for a control, so the methods below try one and
// then the other, and do nothing or return a default if both are null.
QLineEdit* Line(const CWnd* w) { return qobject_cast<QLineEdit*>(w->GetWidget()); }
QPlainTextEdit* Multi(const CWnd* w) { return qobject_cast<QPlainTextEdit*>(w->GetWidget()); }
}  // namespace

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// The initial text goes in through the constructor, before the signal is connected, so creating
// the control sends no EN_CHANGE.
QWidget* CEdit::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    HWND h = m_hWnd;
    const DWORD st = static_cast<DWORD>(cs.style);
    QWidget* w = nullptr;
    if (st & ES_MULTILINE) {
        auto* e = Prepare(h, new QPlainTextEdit(ToQ(cs.lpszName), pParent));
        e->setReadOnly(st & ES_READONLY);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [h] { Notify(h, EN_CHANGE); });
        w = e;
    } else {
        auto* e = Prepare(h, new QLineEdit(ToQ(cs.lpszName), pParent));
        e->setReadOnly(st & ES_READONLY);
        if (st & ES_PASSWORD)
            e->setEchoMode(QLineEdit::Password);
        const DWORD a = st & 3;
        e->setAlignment(a == ES_CENTER ? Qt::AlignHCenter : a == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
        // textChanged also fires for text set by the program, not only for typing, so a parent
        // that sets the text while handling EN_CHANGE will be notified again if the text differs.
        QObject::connect(e, &QLineEdit::textChanged, e, [h] { Notify(h, EN_CHANGE); });
        w = e;
    }
    return w;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    if (QLineEdit* e = Line(this)) {
        const int len = static_cast<int>(e->text().size());
        if (nStartChar < 0) {
            e->deselect();
            return;
        }
        // A negative end means the end of the text. In "hello", SetSel(0, -1) selects 5 characters
        // from 0, and SetSel(1, 3) selects 2 from 1, as QLineEdit wants a start and a length.
        const int end = nEndChar < 0 ? len : std::min(nEndChar, len);
        e->setSelection(std::min(nStartChar, len), end - std::min(nStartChar, len));
    } else if (QPlainTextEdit* m = Multi(this)) {
        QTextCursor c = m->textCursor();
        // The character count of a document includes the final paragraph separator, so the last
        // valid caret position is one less. An empty document has count 1 and position 0.
        const int len = m->document()->characterCount() - 1;
        c.setPosition(std::clamp(nStartChar, 0, len));
        // KeepAnchor leaves the anchor at the start set above and moves only the caret, which
        // makes the range between them the selection.
        c.setPosition(nEndChar < 0 ? len : std::clamp(nEndChar, 0, len), QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

// Without a selection both values are the caret position. The line edit needs its own branch for
// this because it reports -1 as the selection start then, while a text cursor already gives its
// position for both ends.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (QLineEdit* e = Line(this)) {
        if (e->hasSelectedText()) {
            nStartChar = e->selectionStart();
            nEndChar = e->selectionEnd();
        } else {
            nStartChar = nEndChar = e->cursorPosition();
        }
    } else if (QPlainTextEdit* m = Multi(this)) {
        nStartChar = m->textCursor().selectionStart();
        nEndChar = m->textCursor().selectionEnd();
    }
}

// Both calls replace the selected text, or insert at the caret if nothing is selected.
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    if (QLineEdit* e = Line(this))
        e->insert(ToQ(lpszNewText));
    else if (QPlainTextEdit* m = Multi(this))
        m->insertPlainText(ToQ(lpszNewText));
}

BOOL CEdit::CanUndo() const
{
    if (QLineEdit* e = Line(this))
        return e->isUndoAvailable();
    if (QPlainTextEdit* m = Multi(this))
        return m->document()->isUndoAvailable();
    return FALSE;
}

// Returns FALSE when there is nothing to undo. TRUE therefore means that an undo step was there
// and has been asked for.
BOOL CEdit::Undo()
{
    if (!CanUndo())
        return FALSE;
    if (QLineEdit* e = Line(this))
        e->undo();
    else if (QPlainTextEdit* m = Multi(this))
        m->undo();
    return TRUE;
}

void CEdit::Cut()
{
    if (QLineEdit* e = Line(this))
        e->cut();
    else if (QPlainTextEdit* m = Multi(this))
        m->cut();
}

void CEdit::Copy()
{
    if (QLineEdit* e = Line(this))
        e->copy();
    else if (QPlainTextEdit* m = Multi(this))
        m->copy();
}

void CEdit::Paste()
{
    if (QLineEdit* e = Line(this))
        e->paste();
    else if (QPlainTextEdit* m = Multi(this))
        m->paste();
}

void CEdit::Clear()
{
    if (QLineEdit* e = Line(this))
        e->del();
    else if (QPlainTextEdit* m = Multi(this))
        m->textCursor().removeSelectedText();
}

void CEdit::SetReadOnly(BOOL bReadOnly)
{
    if (QLineEdit* e = Line(this))
        e->setReadOnly(bReadOnly);
    else if (QPlainTextEdit* m = Multi(this))
        m->setReadOnly(bReadOnly);
}

void CEdit::LimitText(int nChars)
{
    // Zero or a negative number stands for the default of 32767, which is also the default maximum
    // of QLineEdit.
    const int nLimit = nChars > 0 ? nChars : 32767;
    if (QWidget* w = GetWidget())
        w->setProperty("qv_limit", nLimit);
    // A text already longer than the new limit is cut to it by Qt.
    if (QLineEdit* e = Line(this))
        e->setMaxLength(nLimit);
}

// Reads back what LimitText stored on the widget. Before any call to it, or without a widget, the
// answer is the same default that LimitText uses for 0.
UINT CEdit::GetLimitText() const
{
    QWidget* w = GetWidget();
    const QVariant v = w ? w->property("qv_limit") : QVariant();
    return v.isValid() ? static_cast<UINT>(v.toInt()) : 32767u;
}

void CEdit::SetMargins(UINT nLeft, UINT nRight)
{
    if (QLineEdit* e = Line(this))
        e->setTextMargins(static_cast<int>(nLeft), 0, static_cast<int>(nRight), 0);
    else if (QPlainTextEdit* m = Multi(this))
        m->document()->setDocumentMargin(std::max(nLeft, nRight));
}

BOOL CEdit::FmtLines(BOOL bAddEOL)
{
    QPlainTextEdit* m = Multi(this);
    if (!m)
        return FALSE;
    // Only sets a flag; the text in the widget stays as it is. ControlText looks at the flag when
    // the text is next read and then adds the soft breaks.
    m->setProperty("qv_softbreaks", bAddEOL != FALSE);
    return bAddEOL;
}

void CEdit::ScrollCaret()
{
    if (QPlainTextEdit* m = Multi(this))
        m->ensureCursorVisible();
}

int CEdit::GetLineCount() const
{
    // Even an empty document has one block, so the result is never below 1, just as for a line
    // edit.
    if (QPlainTextEdit* m = Multi(this))
        return m->document()->blockCount();
    return 1;
}

// ---------------------------------------------------------------------------------------
// CComboBox and CListBox: item data in the item's user role.

namespace {
// Combo and List return null if the control has no widget of that kind, and callers must test for
// it before use.
QComboBox* Combo(const CWnd* w) { return qobject_cast<QComboBox*>(w->GetWidget()); }
QListWidget* List(const CWnd* w) { return qobject_cast<QListWidget*>(w->GetWidget()); }
}  // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CComboBox::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    HWND h = m_hWnd;
    auto* c = Prepare(h, new QComboBox(pParent));
    const DWORD st = static_cast<DWORD>(cs.style);
    // Of the types in the low two bits, only CBS_DROPDOWNLIST (3) has no edit field.
    c->setEditable((st & 3) != CBS_DROPDOWNLIST);
    // By default Qt adds typed text to the list when Enter is pressed; here only the program adds
    // items.
    c->setInsertPolicy(QComboBox::NoInsert);
    // This signal also fires when the program changes the index, which is why the methods that
    // alter the items or the selection block the combo box's signals while they work.
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [h] { Notify(h, CBN_SELCHANGE); });
    // The line edit exists only in an editable combo box. textEdited reports typing alone, so text
    // set by the program sends no CBN_EDITCHANGE.
    if (c->lineEdit())
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [h] { Notify(h, CBN_EDITCHANGE); });
    return c;
}

// Returns the index at which the item landed. With CBS_SORT this is its sorted place and not the
// end, and later items move down by one, so indexes kept from before may no longer fit.
int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    QSignalBlocker block(c);
    int at = c->count();
    if (GetStyle() & CBS_SORT) {
        const QString s = ToQ(lpszString);
        at = 0;
        // Stopping only at a greater item puts equal texts after those already there: adding
        // "pear" to "apple", "Pear", "plum" gives index 2. The comparison ignores case and expects
        // the existing items to be in order.
        while (at < c->count() && QString::compare(c->itemText(at), s, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    c->insertItem(at, ToQ(lpszString));
    // Qt makes the first item of an empty combo box current. An editable one is put back to no
    // selection, so adding an item does not fill its edit field.
    if (c->count() == 1 && c->isEditable())
        c->setCurrentIndex(-1);
    return at;
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* c = Combo(this);
    if (!c || nIndex > c->count())
        return CB_ERR;
    QSignalBlocker block(c);
    // A negative index appends. The place is taken as given even with CBS_SORT, unlike in
    // AddString.
    const int at = nIndex < 0 ? c->count() : nIndex;
    c->insertItem(at, ToQ(lpszString));
    return at;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* c = Combo(this);
    if (!c || static_cast<int>(nIndex) >= c->count())
        return CB_ERR;
    QSignalBlocker block(c);
    c->removeItem(static_cast<int>(nIndex));
    // Returns how many items are left. If the current item was removed, the new current one is not
    // reported to the parent.
    return c->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* c = Combo(this)) {
        QSignalBlocker block(c);
        c->clear();
    }
}

int CComboBox::GetCount() const { return Combo(this) ? Combo(this)->count() : 0; }

// Returns the current index, or -1 (CB_ERR) if there is none. In an editable box Qt keeps the
// index while the user types: with "Red" current and "Re" in the field the answer is CB_ERR,
// because the field no longer shows the item.
int CComboBox::GetCurSel() const
{
    QComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    // An edited text that is no item selects nothing.
    if (c->isEditable() && c->currentIndex() >= 0 && c->currentText() != c->itemText(c->currentIndex()))
        return CB_ERR;
    return c->currentIndex();
}

// Selects without sending CBN_SELCHANGE. An index past the end changes nothing and returns CB_ERR;
// a negative one clears the selection and the edit field, and returns CB_ERR too although it did
// its work.
int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* c = Combo(this);
    if (!c || nSelect >= c->count())
        return CB_ERR;
    QSignalBlocker block(c);
    c->setCurrentIndex(nSelect);
    if (nSelect < 0 && c->isEditable())
        c->setEditText(QString());
    return nSelect < 0 ? CB_ERR : nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    QComboBox* c = Combo(this);
    rString = c && nIndex >= 0 && nIndex < c->count() ? FromQ(c->itemText(nIndex)) : CString();
}

// Looks for a whole text, ignoring case, starting after nIndexStart and wrapping round so that
// this item is tried last. Passing -1 searches from the top.
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    const QString s = ToQ(lpszFind);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        // With 4 items and a start of 2 the order is 3, 0, 1, 2. Adding n keeps the left side of
        // the remainder from being negative for a start of -1, and with no items the loop does not
        // run, so there is no division by zero.
        const int i = (nIndexStart + k + n) % n;
        if (QString::compare(c->itemText(i), s, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}

// Searches in the same circular order as FindStringExact but accepts an item that merely begins
// with the text. The hit is selected through SetCurSel, so the parent is not notified.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    QComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    const QString s = ToQ(lpszString);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = (nStartAfter + k + n) % n;
        if (c->itemText(i).startsWith(s, Qt::CaseInsensitive))
            return SetCurSel(i);
    }
    return CB_ERR;
}

// Returns 0 for a bad index and also for an item whose data was never set, so a caller that stores
// 0 cannot tell these apart.
DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    QComboBox* c = Combo(this);
    return c && nIndex >= 0 && nIndex < c->count() ? c->itemData(nIndex).value<qulonglong>() : 0;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    // The value is stored as qulonglong, the type GetItemData asks for, which is wide enough for a
    // pointer. Both sides must keep the same type.
    c->setItemData(nIndex, QVariant::fromValue(static_cast<qulonglong>(dwItemData)));
    return 0;
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CListBox::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    HWND h = m_hWnd;
    auto* l = Prepare(h, new QListWidget(pParent));
    if (static_cast<DWORD>(cs.style) & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    // Fires for changes of the current row made by the user or the program; SetCurSel,
    // DeleteString and ResetContent block it.
    QObject::connect(l, &QListWidget::currentRowChanged, l, [h] { Notify(h, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [h] { Notify(h, LBN_DBLCLK); });
    return l;
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    QListWidget* l = List(this);
    if (!l)
        return LB_ERR;
    int at = l->count();
    if (GetStyle() & LBS_SORT) {
        const QString s = ToQ(lpszItem);
        at = 0;
        // The same ordering as in the combo box: case is ignored and a new text goes after its
        // equals.
        while (at < l->count() && QString::compare(l->item(at)->text(), s, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    l->insertItem(at, ToQ(lpszItem));
    return at;
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* l = List(this);
    if (!l || nIndex > l->count())
        return LB_ERR;
    const int at = nIndex < 0 ? l->count() : nIndex;
    l->insertItem(at, ToQ(lpszItem));
    return at;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* l = List(this);
    if (!l || static_cast<int>(nIndex) >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
    // takeItem only detaches the item and passes ownership to the caller, so it has to be deleted
    // here.
    delete l->takeItem(static_cast<int>(nIndex));
    return l->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* l = List(this)) {
        QSignalBlocker block(l);
        l->clear();
    }
}

int CListBox::GetCount() const { return List(this) ? List(this)->count() : 0; }
int CListBox::GetCurSel() const { return List(this) ? List(this)->currentRow() : LB_ERR; }

// Moves the current row without sending LBN_SELCHANGE. A negative index clears it and returns
// LB_ERR, and an index past the end leaves the old row in place.
int CListBox::SetCurSel(int nSelect)
{
    QListWidget* l = List(this);
    if (!l || nSelect >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
    l->setCurrentRow(nSelect);
    return nSelect < 0 ? LB_ERR : nSelect;
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    QListWidget* l = List(this);
    rString = l && nIndex >= 0 && nIndex < l->count() ? FromQ(l->item(nIndex)->text()) : CString();
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    QListWidget* l = List(this);
    return l && nIndex >= 0 && nIndex < l->count() ? l->item(nIndex)->data(Qt::UserRole).value<qulonglong>() : 0;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidget* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    // Kept under Qt::UserRole, the role GetItemData reads, so the shown text is not affected.
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(dwItemData)));
    return 0;
}

// ---------------------------------------------------------------------------------------
// CProgressCtrl and CTabCtrl

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CProgressCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    auto* p = Prepare(m_hWnd, new QProgressBar(pParent));
    p->setRange(0, 100);
    // A new QProgressBar holds -1 until a value is set, and GetPos would return that.
    p->setValue(0);
    p->setTextVisible(false);
    return p;
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (auto* p = qobject_cast<QProgressBar*>(GetWidget()))
        p->setRange(nLower, nUpper);
}

int CProgressCtrl::SetPos(int nPos)
{
    auto* p = qobject_cast<QProgressBar*>(GetWidget());
    if (!p)
        return 0;
    const int old = p->value();
    // QProgressBar ignores a value outside its range, so the position is clamped to move the bar
    // to the nearest end: 150 in a range of 0 to 100 gives 100.
    p->setValue(std::clamp(nPos, p->minimum(), p->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* p = qobject_cast<QProgressBar*>(GetWidget());
    return p ? p->value() : 0;
}

// Moves by the step kept in m_nStep and returns the position before the move, as SetPos does.
int CProgressCtrl::StepIt()
{
    auto* p = qobject_cast<QProgressBar*>(GetWidget());
    if (!p)
        return 0;
    // Past the end the bar starts again from the bottom.
    int next = p->value() + m_nStep;
    // What goes beyond the maximum is carried over: in 0 to 100, position 95 with step 10 makes
    // 105 and then 0 + 5 = 5. Reaching exactly 100 does not wrap. SetPos clamps whatever still
    // lies outside the range, such as the result of a negative step.
    if (next > p->maximum())
        next = p->minimum() + (next - p->maximum());
    return SetPos(next);
}

int CProgressCtrl::SetStep(int nStep)
{
    const int old = m_nStep;
    m_nStep = nStep;
    return old;
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CTabCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    HWND h = m_hWnd;
    auto* t = Prepare(h, new QTabBar(pParent));
    // TCS_BOTTOM and TCS_RIGHT are the same bit, so for a vertical bar it means the right side and
    // for a horizontal one the bottom.
    const bool bVertical = (cs.style & TCS_VERTICAL) != 0, bFar = (cs.style & TCS_BOTTOM) != 0;
    t->setShape(bVertical ? (bFar ? QTabBar::RoundedEast : QTabBar::RoundedWest)
                          : (bFar ? QTabBar::RoundedSouth : QTabBar::RoundedNorth));
    t->setExpanding(false);
    t->setDrawBase(false);
    // Tabs report by WM_NOTIFY with a header instead of WM_COMMAND, so Notify is not used. The
    // header is a local variable, good only while SendMessage runs, and the parent must copy what
    // it wants to keep.
    QObject::connect(t, &QTabBar::currentChanged, t, [h] {
        CWnd* w = CWnd::FromHandle(h);
        CWnd* parent = w ? w->GetParent() : nullptr;
        if (!parent)
            return;
        NMHDR nm;
        nm.hwndFrom = h;
        nm.idFrom = h->id;
        nm.code = static_cast<UINT>(TCN_SELCHANGE);
        parent->SendMessage(WM_NOTIFY, h->id, reinterpret_cast<LPARAM>(&nm));
    });
    return t;
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    if (!t)
        return -1;
    // The first tab put into an empty bar becomes current, and without the blocker that would
    // reach the parent as a selection change. Qt appends the tab if nItem is out of range, so the
    // returned index can differ from the one asked for.
    QSignalBlocker block(t);
    return t->insertTab(nItem, ToQ(lpszItem));
}

// Keeps only the pointer, so the list must stay alive for as long as tabs are inserted with images
// from it. Tabs already present keep the icons they have. Returns the earlier list, which is not
// deleted.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    CImageList* pOld = m_pImageList;
    m_pImageList = pImageList;
    return pOld;
}

// Adds the tab first and then tries to give it an icon. A missing list or image does not undo the
// insertion: the tab stays without an icon and its index is returned.
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    const LONG nNew = InsertItem(nItem, lpszItem);
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    CBitmap bmp;
    if (nNew < 0 || !t || !m_pImageList || !m_pImageList->CopyImage(nImage, bmp) || !bmp.GetImage())
        return nNew;
    // A format with an alpha channel is needed so that pixels of the mask colour can be made
    // transparent.
    QImage img = bmp.GetImage()->convertToFormat(QImage::Format_ARGB32);
    if (m_pImageList->HasMask()) {
        const COLORREF cr = m_pImageList->GetMaskColor();
        // COLORREF and QRgb order their channels differently, so the key is built from the single
        // components. The alpha byte is removed on both sides of the comparison: with a mask of
        // RGB(255, 0, 255) the key is 0xFF00FF, and a pixel 0xFFFF00FF matches it and becomes 0.
        const QRgb key = qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == key)
                    img.setPixel(x, y, 0);
    }
    t->setTabIcon(nNew, QIcon(QPixmap::fromImage(img)));
    // The icon size belongs to the whole bar, so the image inserted last sets it for the other
    // tabs as well.
    t->setIconSize(img.size());
    return nNew;
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    if (!t || nItem < 0 || nItem >= t->count())
        return FALSE;
    // Removing the current tab makes Qt choose another one; this change is not reported, and a
    // caller that needs the new tab must ask GetCurSel.
    QSignalBlocker block(t);
    t->removeTab(nItem);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    if (!t)
        return FALSE;
    QSignalBlocker block(t);
    // Removing from the end keeps the remaining indexes unchanged and stops cleanly on an empty
    // bar.
    while (t->count() > 0)
        t->removeTab(t->count() - 1);
    return TRUE;
}

CString CTabCtrl::GetItemText(int nItem) const
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    return t && nItem >= 0 && nItem < t->count() ? FromQ(t->tabText(nItem)) : CString();
}

BOOL CTabCtrl::SetItemText(int nItem, LPCTSTR lpszItem)
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    if (!t || nItem < 0 || nItem >= t->count())
        return FALSE;
    t->setTabText(nItem, ToQ(lpszItem));
    return TRUE;
}

// Fills lpRect in the tab bar's own coordinates. For a bad index or a null pointer it returns
// FALSE and writes nothing.
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    if (!t || !lpRect || nItem < 0 || nItem >= t->count())
        return FALSE;
    // QRect's right and bottom lie on the last pixel, while a RECT ends one past it, hence the +
    // 1: a tab from 0 with width 60 has right() 59 and gives 60.
    const QRect r = t->tabRect(nItem);
    *lpRect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

BOOL CTabCtrl::SetItemIcon(int nItem, HICON hIcon, CSize sizeIcon)
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    if (!t || nItem < 0 || nItem >= t->count())
        return FALSE;
    // An HICON is a pointer to a QIcon here, so no other kind of handle may be passed. The tab
    // takes its own QIcon value, and a null handle removes the icon.
    t->setTabIcon(nItem, hIcon ? *static_cast<const QIcon*>(hIcon) : QIcon());
    // A size with a zero or negative side leaves the icon size as it was. A valid one applies to
    // the whole bar and not to this tab alone.
    if (sizeIcon.cx > 0 && sizeIcon.cy > 0)
        t->setIconSize(QSize(sizeIcon.cx, sizeIcon.cy));
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    return t ? t->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    return t ? t->currentIndex() : -1;
}

// Returns the tab that was current before, or -1 for a bad index, which leaves the selection
// alone. TCN_SELCHANGE is not sent, so the caller has to switch pages itself.
int CTabCtrl::SetCurSel(int nItem)
{
    auto* t = qobject_cast<QTabBar*>(GetWidget());
    if (!t || nItem < 0 || nItem >= t->count())
        return -1;
    const int old = t->currentIndex();
    QSignalBlocker block(t);
    t->setCurrentIndex(nItem);
    return old;
}
