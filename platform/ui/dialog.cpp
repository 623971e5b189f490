// Dialogs from templates, their modal loop and data exchange.
#include "dialog.h"
#include "afxjoints.h"
#include "qtext_p.h"

#include "grid.h"
#include "uiscript.h"
#include "winapp.h"
#include "wnd_p.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>

// Builds dialog windows from registered templates, runs them modally or modeless, and moves values
// between controls and variables. CreateFromTemplate makes the window hidden and its controls
// inside it; then OnInitDialog loads the values through UpdateData(FALSE), and only afterwards is
// the window shown. DoModal blocks in an event loop that EndDialog quits, while Create returns at
// once. OnOK runs UpdateData(TRUE), where a DDX or DDV function that rejects an entry calls Fail,
// whose exception unwinds to UpdateData and leaves the dialog open. The exchange object remembers
// the last prepared control, so a DDV call must directly follow its DDX call.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

std::map<UINT, AFX_DIALOG_TEMPLATE>& Templates()
{
    static std::map<UINT, AFX_DIALOG_TEMPLATE> t;
    return t;
}

void (*g_helpHook)(UINT) = nullptr;
AFX_JOINT("SetHelpHook", g_helpHook == nullptr);

// A text of the string table, or the English default.
CString Prompt(UINT nID, const char16_t* pszDefault)
{
    CString s;
    if (!AfxLookupStringResource(nID, s))
        s = pszDefault;
    return s;
}

// Prompts of the data exchange (string-table ids of the frame work).
constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
constexpr UINT AFX_IDP_PARSE_UINT = 0xF118;

// "%1" and "%2" of a prompt replaced.
CString Fill(CString s, const CString& a, const CString& b = CString())
{
    // "%1" goes first, so a "%2" inside the first value would be replaced as well; the callers
    // here pass numbers only.
    s.Replace(u"%1", a.GetString());
    s.Replace(u"%2", b.GetString());
    return s;
}

CString Num(long long v) { return FromQ(QString::number(v)); }
// DBL_DIG is 15 significant digits: 0.1 + 0.2 shows as "0.3". The text can therefore be less exact
// than the value, which DDX_Text for doubles allows for.
CString Num(double v) { return FromQ(QString::number(v, 'g', DBL_DIG)); }

}  // namespace

namespace {

// An id that two controls of a template share (labels share the static id), or 0.
[[maybe_unused]] UINT SharedControlId(const AFX_DIALOG_TEMPLATE& tmpl)
{
    std::set<UINT> seen;
    for (const AFX_DIALOG_ITEM& item : tmpl.items)
        if (item.nID != 0 && item.nID != 0xFFFF && item.nID != UINT(-1) && !seen.insert(item.nID).second)
            return item.nID;
    return 0;
}

}  // namespace

void AfxRegisterDialogTemplate(UINT nIDTemplate, AFX_DIALOG_TEMPLATE tmpl)
{
    // Of two controls with one id the dialog reaches only the first.
    ASSERT(SharedControlId(tmpl) == 0);
    // A second registration of an id replaces the content in place. The map's nodes do not move,
    // so a pointer from AfxFindDialogTemplate stays valid but then shows the new template.
    Templates()[nIDTemplate] = std::move(tmpl);
}

const AFX_DIALOG_TEMPLATE* AfxFindDialogTemplate(UINT nIDTemplate)
{
    const auto it = Templates().find(nIDTemplate);
    return it == Templates().end() ? nullptr : &it->second;
}

CRect AfxMapDialogRect(const CRect& rc)
{
    // Font metrics need a running application object, and this may be called before any window
    // exists.
    ui::EnsureApplication();
    const QFontMetrics fm(QApplication::font());
    // The average letter width, rounded: 52 letters over 26 give twice the average, and (n + 1) /
    // 2 halves it. An advance of 390 gives 15, then 16 / 2 = 8 for the true 7.5.
    const int bx = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int by = fm.height();
    // A horizontal unit is a quarter of the average letter width, a vertical one an eighth of the
    // font height. With bx = 7, 40 units become 70 pixels; with by = 16, 14 units become 28.
    auto x = [bx](int v) { return MulDiv(v, bx, 4); };
    auto y = [by](int v) { return MulDiv(v, by, 8); };
    return CRect(x(rc.left), y(rc.top), x(rc.right), y(rc.bottom));
}

// ---------------------------------------------------------------------------------------
// CDialog

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog()
{
    // The controls go with the window, before the objects that made them.
    if (IsWindow())
        DestroyWindow();
}

void CDialog::SetHelpHook(void (*pfn)(UINT)) { g_helpHook = pfn; }

BOOL CDialog::CreateFromTemplate(CWnd* pParentWnd, BOOL bModal)
{
    const AFX_DIALOG_TEMPLATE* t = AfxFindDialogTemplate(m_nIDTemplate);
    if (!t) {
        qWarning("dialog template %u is not registered", m_nIDTemplate);
        return FALSE;
    }
    CString caption = t->strCaption;
    if (t->nCaptionID)
        AfxLookupStringResource(t->nCaptionID, caption);
    // Only the template's size is used; its position is dropped for the centring below.
    CRect px = AfxMapDialogRect(CRect(0, 0, t->rect.Width(), t->rect.Height()));
    // Centred on the parent (or the screen).
    QRect around;
    if (pParentWnd && pParentWnd->GetWidget())
        around = pParentWnd->GetWidget()->window()->geometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        around = s->availableGeometry();
    px.OffsetRect(around.center().x() - px.Width() / 2, around.center().y() - px.Height() / 2);
    // Without WS_CHILD the dialog is a window of its own, and without WS_VISIBLE it stays hidden
    // until OnInitDialog has filled it.
    const DWORD style = (t->dwStyle | WS_POPUP | WS_CAPTION) & ~(WS_CHILD | WS_VISIBLE);
    if (!CreateEx(0, u"#32770", caption.GetString(), style, px, pParentWnd, 0))
        return FALSE;
    QWidget* w = GetWidget();
    // Flags and modality are set while the window is still hidden, because Qt applies a change of
    // modality only when a window is next shown.
    w->setWindowFlag(Qt::Dialog, true);
    if (bModal)
        w->setWindowModality(Qt::ApplicationModal);
    // Drops the control objects of an earlier run, so one dialog object can be shown again.
    m_items.clear();
    for (const AFX_DIALOG_ITEM& it : t->items) {
        // The pointer owns the control until it moves into m_items, so the two "continue" paths
        // below free it. A control that cannot be made is left out and the rest of the dialog
        // still comes up.
        std::unique_ptr<CWnd> c(AfxNewControl(it.strClass, it.dwStyle));
        if (!c) {
            qWarning("dialog %u: control %u has the unknown class \"%s\"", m_nIDTemplate, it.nID,
                     ToQ(it.strClass).toUtf8().constData());
            continue;
        }
        CString text = it.strText;
        if (it.nTextID)
            AfxLookupStringResource(it.nTextID, text);
        CRect rcItem = AfxMapDialogRect(it.rect);
        if (!c->CreateEx(0, it.strClass.GetString(), text.GetString(), it.dwStyle | WS_CHILD | WS_VISIBLE, rcItem, this,
                         it.nID))
            continue;
        // A drop-down's template height holds its open list: closed, it is one line high.
        if (dynamic_cast<CComboBox*>(c.get()) && (it.dwStyle & 3) != CBS_SIMPLE && c->GetWidget()) {
            const int nClosed = c->GetWidget()->sizeHint().height();
            if (nClosed > 0 && nClosed < rcItem.Height()) {
                rcItem.bottom = rcItem.top + nClosed;
                c->MoveWindow(&rcItem, FALSE);
            }
        }
        // The class is checked too, since these bits mean other things elsewhere: ES_CENTER is
        // also 0x0001. If several buttons have the style, the last one gets the Return key.
        if ((it.dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON && it.strClass.CompareNoCase(u"BUTTON") == 0)
            m_nDefID = it.nID;
        m_items.push_back(std::move(c));
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    // A help id set earlier is kept; otherwise the template's id serves as the help id.
    if (!m_nIDHelp)
        m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate(pParentWnd, FALSE))
        return FALSE;
    OnInitDialog();
    // OnInitDialog may have destroyed the window; Create then answers FALSE.
    if (IsWindow())
        ShowWindow(SW_SHOW);
    return IsWindow();
}

INT_PTR CDialog::DoModal()
{
    if (!CreateFromTemplate(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd(), TRUE))
        return -1;
    QEventLoop loop;
    // Set before OnInitDialog, so that an EndDialog call in there takes the modal path. The loop
    // lives on this stack frame, so each way out below clears the pointer first.
    m_pLoop = &loop;
    // -1 stands for "not ended yet". It has to be tested before exec, because a quit sent to a
    // loop that is not running does not stop a later exec.
    m_nModalResult = -1;
    // FALSE from OnInitDialog means it placed the focus itself, and the search below is skipped.
    const BOOL bFocusSet = !OnInitDialog();
    // A copy of the handle, to find out later whether this very window still exists.
    HWND h = m_hWnd;
    if (!IsWindowHandle(h) || m_nModalResult != -1) {
        // Ended (or destroyed) while it was being set up.
        m_pLoop = nullptr;
        if (IsWindowHandle(h))
            DestroyWindow();
        return m_nModalResult;
    }
    ui::EndCaptureForModal();
    ShowWindow(SW_SHOW);
    // The first control that takes the keys: one that is off or hidden cannot.
    if (!bFocusSet)
        for (const auto& c : m_items)
            if (c->IsWindow() && (c->GetWidget()->focusPolicy() & Qt::TabFocus) && c->IsWindowEnabled() &&
                c->IsWindowVisible()) {
                c->SetFocus();
                break;
            }
    CString caption = GetWindowText();
    std::function<void(CDialog&)> script;
    // A running script must claim the dialog by its caption, or the dialog is cancelled so that
    // the run does not hang. The zero timer starts the script from inside the loop, and the widget
    // as its context drops the call if the window goes first.
    if (CUiScript* s = CUiScript::GetCurrent()) {
        if (s->TakeDialog(caption, script))
            QTimer::singleShot(0, GetWidget(), [this, script] { script(*this); });
        else
            EndDialog(IDCANCEL);
    } else if (QGuiApplication::platformName() == u"offscreen") {
        qWarning("dialog \"%s\" cancelled: nobody can answer it here", ToQ(caption).toUtf8().constData());
        EndDialog(IDCANCEL);
    }
    if (m_nModalResult == -1)
        loop.exec();
    m_pLoop = nullptr;
    // EndDialog only hides the window; it is destroyed here, unless a handler did so during the
    // loop. Control contents must therefore be read before DoModal returns.
    if (IsWindowHandle(h))
        DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // Stored before the loop is told to quit, as DoModal returns this value. A modeless dialog is
    // merely hidden, and its window lives on until DestroyWindow or the destructor.
    m_nModalResult = nResult;
    if (m_pLoop) {
        if (QWidget* w = GetWidget())
            w->hide();
        m_pLoop->quit();
    } else {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog()
{
    // Loads the controls from the variables. The TRUE below lets DoModal choose the first focus.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // Controls with an open editor (grid cells) commit it first.
    SendMessageToDescendants(WM_COMMITEDITS);
    // A rejected entry keeps the dialog open; the user has been told by then.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { OnCancel(); }

void CDialog::OnHelp()
{
    if (g_helpHook)
        g_helpHook(m_nIDHelp);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // The exchange stops at the first failure and is not rolled back: variables handled before
        // the failing control already hold their new values.
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::MapDialogRect(LPRECT lpRect) const { *lpRect = AfxMapDialogRect(CRect(*lpRect)); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (!pWndCtrl)
        return;
    // A single-line edit also gets its text selected, so typing replaces it; a multi-line edit
    // keeps its caret and selection.
    pWndCtrl->SetFocus();
    if (auto* e = qobject_cast<QLineEdit*>(pWndCtrl->GetWidget()))
        e->selectAll();
}

CWnd* CDialog::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    std::vector<CWnd*> kids;
    // Qt's child list gives the tab order: creation order, as long as no child is raised or
    // lowered. Only widgets with a window object whose parent is this dialog count.
    for (QObject* k : w->children())
        if (auto* kw = qobject_cast<QWidget*>(k))
            if (HWND h = HWND__::FromWidget(kw))
                if (CWnd* pKid = CWnd::FromHandle(h); pKid && pKid->GetParent() == this)
                    kids.push_back(pKid);
    if (bPrevious)
        std::reverse(kids.begin(), kids.end());
    // The child of the dialog that holds the control.
    CWnd* pFrom = pWndCtl;
    // The focus can be deeper down, in a control within a control; the walk climbs to the direct
    // child, or to null if the control is not in this dialog.
    while (pFrom && pFrom->GetParent() != this)
        pFrom = pFrom->GetParent();
    const auto from = std::find(kids.begin(), kids.end(), pFrom);
    // The search begins after the current child and wraps: with four children and the current one
    // at index 2, it tries 3, 0, 1, then 2, which is skipped as pFrom. An unknown or null control
    // starts it at 0.
    const size_t nStart = from == kids.end() ? 0 : static_cast<size_t>(from - kids.begin()) + 1;
    for (size_t i = 0; i < kids.size(); ++i) {
        CWnd* pKid = kids[(nStart + i) % kids.size()];
        if (pKid != pFrom && (pKid->GetStyle() & WS_TABSTOP) && pKid->IsWindowVisible() && pKid->IsWindowEnabled())
            return pKid;
    }
    // Nothing else can take the focus, so it stays where it is; this may be null, which
    // GotoDlgCtrl accepts.
    return pWndCtl;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NEXTDLGCTL)
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    CWnd* pTarget = nullptr;
    // A non-zero low word of lParam makes wParam the handle of the target. Otherwise wParam is the
    // direction: zero for next, non-zero for previous. A handle that is no longer a window leaves
    // the focus alone.
    if (LOWORD(lParam)) {
        const HWND h = reinterpret_cast<HWND>(wParam);
        pTarget = IsWindowHandle(h) ? CWnd::FromHandle(h) : nullptr;
    } else {
        pTarget = GetNextDlgTabItem(GetFocus(), wParam != 0);
    }
    GotoDlgCtrl(pTarget);
    return TRUE;  // the answer stays 0
}

void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // Both ends are included. An nIDCheckButton outside the range unchecks the whole range.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

int CDialog::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // The first button with a non-zero state wins; 0 means none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(nIDButton)))
        b->SetCheck(static_cast<int>(nCheck));
}

UINT CDialog::IsDlgButtonChecked(int nIDButton) const
{
    // A missing control, or one that is not a CButton, counts as unchecked.
    auto* b = dynamic_cast<CButton*>(GetDlgItem(nIDButton));
    return b ? static_cast<UINT>(b->GetCheck()) : 0;
}

void CDialog::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* w = GetDlgItem(nID))
        w->SetWindowText(lpszString);
}

CString CDialog::GetDlgItemText(int nID) const
{
    CWnd* w = GetDlgItem(nID);
    return w ? w->GetWindowText() : CString();
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CWnd::PreTranslateMessage(pMsg);
    // Return and Escape reach the dialog from controls that do not want them.
    CWnd* focus = GetFocus();
    switch (pMsg->wParam) {
    case VK_RETURN:
        // FALSE lets the key travel on to the focused control: in a multi-line edit Return must
        // insert a line break, not press the default button.
        if (m_bKeysToParent || (focus && qobject_cast<QPlainTextEdit*>(focus->GetWidget())))
            return FALSE;
        // Sent as a command, so handlers in the message map see the key just like a click on the
        // button.
        SendMessage(WM_COMMAND, MAKEWPARAM(m_nDefID, BN_CLICKED), 0);
        return TRUE;
    case VK_ESCAPE:
        if (m_bKeysToParent)
            return FALSE;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    case VK_F1: OnHelp(); return TRUE;
    default: return FALSE;
    }
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message map comes first, so a handler mapped for IDOK, IDCANCEL or IDHELP replaces the
    // built-in action below.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nCode != CN_COMMAND || !(nID == IDOK || nID == IDCANCEL || nID == IDHELP))
        return FALSE;
    // With pHandlerInfo the caller only asks who would handle the command: the target is filled in
    // and nothing runs.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    if (nID == IDOK)
        OnOK();
    else if (nID == IDCANCEL)
        OnCancel();
    else
        OnHelp();
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Data exchange

CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* c = m_pDlgWnd->GetDlgItem(nIDC);
    if (!c) {
        qWarning("data exchange: the dialog has no control %d", nIDC);
        throw CDataExchangeFailure();
    }
    // Kept for Fail, which puts the focus there, and for DDV_MaxChars, which limits that edit.
    m_hWndLastControl = c->GetSafeHwnd();
    m_bEditLastControl = FALSE;
    return c;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* c = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return c;
}

void CDataExchange::Fail()
{
    // Only a rejected entry moves the focus; a failure while loading the controls is not the
    // user's doing. The throw happens either way, so this does not return.
    if (m_bSaveAndValidate) {
        if (CWnd* c = CWnd::FromHandle(m_hWndLastControl)) {
            c->SetFocus();
            if (m_bEditLastControl)
                if (auto* e = qobject_cast<QLineEdit*>(c->GetWidget()))
                    e->selectAll();
        }
    }
    throw CDataExchangeFailure();
}

namespace {

void BadValue(CDataExchange* pDX, UINT nPrompt, const char16_t* pszDefault)
{
    // The message comes before Fail, so the focus goes to the bad field after the box has closed.
    // As Fail throws, callers need no return after this call.
    AfxMessageBox(Prompt(nPrompt, pszDefault), MB_ICONWARNING, nPrompt);
    pDX->Fail();
}

template <class T>
void TextNumber(CDataExchange* pDX, int nIDC, T& value, bool bUnsigned)
{
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        c->SetWindowText(Num(static_cast<long long>(value)).GetString());
        return;
    }
    const QString t = ToQ(c->GetWindowText()).trimmed();
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // Parsed as long long and then held against the range of T: "4294967295" passes for UINT but
    // not for int, and "12.5" or an empty text fails in toLongLong. On failure value keeps its old
    // content.
    if (!ok || (bUnsigned && v < 0) || v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        v > static_cast<long long>(std::numeric_limits<T>::max())) {
        if (bUnsigned)
            BadValue(pDX, AFX_IDP_PARSE_UINT, u"Please enter a positive integer.");
        BadValue(pDX, AFX_IDP_PARSE_INT, u"Please enter an integer.");
    }
    value = static_cast<T>(v);
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = c->GetWindowText();
    else
        c->SetWindowText(value.GetString());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextNumber(pDX, nIDC, value, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextNumber(pDX, nIDC, value, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextNumber(pDX, nIDC, value, false); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        c->SetWindowText(Num(value).GetString());
        return;
    }
    const QString t = ToQ(c->GetWindowText()).trimmed();
    // The text as the value showed it keeps the value: the text holds fewer digits.
    if (t == ToQ(Num(value)))
        return;
    bool ok = false;
    // The C locale reads the decimal point that Num writes, whatever the user's locale is.
    const double v = QLocale::c().toDouble(t, &ok);
    // "nan" and "inf" parse, but are no number a field can hold.
    if (!ok || !std::isfinite(v))
        BadValue(pDX, AFX_IDP_PARSE_REAL, u"Please enter a number.");
    value = v;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    // A missing control ends the exchange with an exception, whereas one of another class is
    // passed over and value stays as it is.
    auto* b = dynamic_cast<CButton*>(pDX->PrepareCtrl(nIDC));
    if (!b)
        return;
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // The group that starts at the control (its first button has WS_GROUP).
    const std::vector<CButton*> group = AfxGetRadioGroup(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        // The value is the position in the group, not an id: the second of three buttons gives 1,
        // and no checked button gives -1. Loading -1 unchecks them all.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck() == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
    } else {
        for (size_t i = 0; i < group.size(); ++i)
            group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
        return;
    }
    // An item that starts with the value is selected; an edit box shows the value as is.
    if (c->SelectString(-1, value.GetString()) == CB_ERR || (c->GetStyle() & 3) != CBS_DROPDOWNLIST)
        c->SetWindowText(value.GetString());
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* l = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.IsWindow())
        return;
    CWnd* c = pDX->PrepareCtrl(nIDC);
    rControl.SubclassWindow(c->GetSafeHwnd());
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // The limits themselves are allowed. By now DDX has stored the value, so a rejected number is
    // already in the variable while the dialog stays open.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    const CString p = Fill(Prompt(AFX_IDP_PARSE_INT_RANGE, u"Please enter an integer between %1 and %2."), Num(static_cast<long long>(minVal)),
                           Num(static_cast<long long>(maxVal)));
    AfxMessageBox(p, MB_ICONWARNING, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    // Through long long, limits above the int range keep their value in the prompt: 4000000000 is
    // shown as such.
    const CString p = Fill(Prompt(AFX_IDP_PARSE_INT_RANGE, u"Please enter an integer between %1 and %2."), Num(static_cast<long long>(minVal)),
                           Num(static_cast<long long>(maxVal)));
    AfxMessageBox(p, MB_ICONWARNING, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    const CString p = Fill(Prompt(AFX_IDP_PARSE_REAL_RANGE, u"Please enter a number between %1 and %2."), Num(minVal), Num(maxVal));
    AfxMessageBox(p, MB_ICONWARNING, AFX_IDP_PARSE_REAL_RANGE);
    pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // Loading is the moment to set the edit's typing limit, as the handle is that of the control
    // just prepared. Controls other than a CEdit get no limit here and are checked on saving only.
    if (!pDX->m_bSaveAndValidate) {
        if (auto* e = dynamic_cast<CEdit*>(CWnd::FromHandle(pDX->m_hWndLastControl)))
            e->LimitText(nChars);
        return;
    }
    if (value.GetLength() <= nChars)
        return;
    const CString p = Fill(Prompt(AFX_IDP_PARSE_STRING_SIZE, u"Enter no more than %1 characters."), Num(static_cast<long long>(nChars)));
    AfxMessageBox(p, MB_ICONWARNING, AFX_IDP_PARSE_STRING_SIZE);
    pDX->Fail();
}
