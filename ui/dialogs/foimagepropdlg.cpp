// The Image Properties dialog.
#include "dialogs/foimagepropdlg.h"

#include "controls/fowindowservices.h"
#include "dialog.h"
#include "dialogs/fomorecolorsdlg.h"
#include "proxy/visualproxy.h"
#include "resource.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {

// Runs a modal dialog that edits three values: a transparent flag, the colour it applies to and a
// number from 0 to 255. The constructor registers the layout and loads the eyedropper pictures,
// then OnInitDialog attaches the controls and fills them from the members. During an eyedropper
// drag the dialog holds the mouse capture, and m_bDragging routes moves, release and Escape to the
// sampling code. Slider moves are copied into the edit, from which the data exchange reads the
// number at OK.
CRect IpUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// The static's initializer runs once per program, so further dialogs reuse the registered layout.
// The base constructor receives only the id and has already run by this point.
void IpRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Image Properties";
        t.rect = CRect(0, 0, 220, 96);
        t.dwStyle |= DS_MODALFRAME;
        // Order matters here: the "&Value:" label stands directly before its edit so that its
        // mnemonic leads there, and Tab follows the same sequence. IpUnits turns a size into
        // corners, so (7, 9, 60, 10) becomes the rectangle 7, 9, 67, 19.
        t.items = {
            {u"BUTTON", CFOImagePropDlg::kTransparentID, u"Transparent", 0, IpUnits(7, 9, 60, 10), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CFOImagePropDlg::kColorID, u"", 0, IpUnits(70, 7, 60, 14), tab},
            {u"STATIC", CFOImagePropDlg::kEyedropperID, u"", 0, IpUnits(136, 4, 20, 20), WS_BORDER},
            {u"STATIC", 0xFFFF, u"&Value:", 0, IpUnits(7, 38, 30, 8), SS_LEFT},
            {u"EDIT", CFOImagePropDlg::kValueID, u"", 0, IpUnits(40, 36, 30, 12), tab | WS_BORDER | ES_NUMBER},
            {u"msctls_trackbar32", CFOImagePropDlg::kSliderID, u"", 0, IpUnits(74, 34, 80, 16), tab},
            {u"BUTTON", IDOK, u"OK", 0, IpUnits(163, 7, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, IpUnits(163, 25, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOImagePropDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

// The handle is read as a pointer to a QIcon, which stays owned by its loader. A null handle shows
// a cross character instead, and a control that is not a QLabel is left alone.
void IpShowIcon(CWnd* pStatic, HICON hIcon)
{
    auto* label = pStatic ? qobject_cast<QLabel*>(pStatic->GetWidget()) : nullptr;
    if (!label)
        return;
    label->setAlignment(Qt::AlignCenter);
    if (auto* icon = reinterpret_cast<QIcon*>(hIcon))
        label->setPixmap(icon->pixmap(GetSystemMetrics(SM_CXICON)));
    else
        label->setText(QStringLiteral("\u271A"));
}

}  // namespace

CFOImagePropDlg::CFOImagePropDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent)
{
    IpRegisterTemplate();
    FORegisterWindowPictures();
    m_hIconDropper = AfxLoadIcon(kFOEyedropperIcon);
    m_hIconDragging = AfxLoadIcon(kFOEyedropperDraggingIcon);
    m_hCursorDropper = AfxLoadCursor(kFOEyedropperCursor, FALSE);
}

// The icons and the cursor belong to the resource layer for the whole run.
CFOImagePropDlg::~CFOImagePropDlg() = default;

void CFOImagePropDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSliderID, m_slider);
    DDX_Control(pDX, kEyedropperID, m_wndEyedropper);
    DDX_Control(pDX, kColorID, m_btnColor);
    DDX_Check(pDX, kTransparentID, m_bTransparent);
    FODDXColorPicker(pDX, kColorID, m_crTransparent);
    DDX_Text(pDX, kValueID, m_nValue);
    // The picture keeps the value in a byte: a typed one beyond it is refused, not wrapped.
    DDV_MinMaxInt(pDX, m_nValue, 0, 255);
}

BOOL CFOImagePropDlg::OnInitDialog()
{
    // The picker draws itself once it has taken over the template's button.
    m_btnColor.SubclassDlgItem(kColorID, this);
    CCenteredDialog::OnInitDialog();
    // The range has to precede the position: a trackbar starts with 0 to 100 and would cut a value
    // such as 255 down to 100.
    m_slider.SetRange(0, 255);
    m_slider.SendMessage(TBM_SETPAGESIZE, 0, 10);
    m_slider.SetPos(m_nValue);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // Without GDI+ drawing the number has no effect, so both of its controls are disabled. The
    // edit still holds the incoming value, which therefore survives OK unchanged.
    if (!pProxy || !pProxy->IsGdiPlus()) {
        m_slider.EnableWindow(FALSE);
        if (CWnd* pEdit = GetDlgItem(kValueID))
            pEdit->EnableWindow(FALSE);
    }
    IpShowIcon(&m_wndEyedropper, m_hIconDropper);
    if (FOPColorPickerList* pList = m_btnColor.GetList()) {
        pList->SetHeaderMode(2);
        pList->SetDefaultColor(RGB(255, 255, 255));
    }
    ShowTransparentControls();
    return TRUE;
}

void CFOImagePropDlg::ShowTransparentControls()
{
    m_btnColor.EnableWindow(m_bTransparent != 0);
    m_wndEyedropper.ShowWindow(m_bTransparent ? SW_SHOW : SW_HIDE);
}

BOOL CFOImagePropDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kTransparentID && HIWORD(wParam) == BN_CLICKED) {
        // The automatic check box flips its own mark, and the member is flipped to match. This
        // relies on the exchange at start having set both alike, and it avoids a full exchange
        // that would also validate a half-typed number.
        m_bTransparent = !m_bTransparent;
        ShowTransparentControls();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

BOOL CFOImagePropDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The handle in lParam tells this slider from other senders of WM_HSCROLL.
    if (message == WM_HSCROLL && lParam == reinterpret_cast<LPARAM>(m_slider.GetSafeHwnd())) {
        m_nValue = static_cast<int>(m_slider.SendMessage(TBM_GETPOS));
        CString s;
        s.Format(u"%d", m_nValue);
        SetDlgItemText(kValueID, s.GetString());
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CCenteredDialog::OnWndMsg(message, wParam, lParam, pResult);
}

// Expects the point in the dialog's client coordinates. The control's screen rectangle is
// converted to match, and its right and bottom edges count as outside.
BOOL CFOImagePropDlg::InControl(UINT nID, CPoint point)
{
    CWnd* pWnd = GetDlgItem(static_cast<int>(nID));
    if (!pWnd)
        return FALSE;
    CRect rc;
    pWnd->GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.PtInRect(point);
}

LRESULT CFOImagePropDlg::OnNcHitTest(CPoint point)
{
    if (InControl(kSliderID, point) || InControl(kEyedropperID, point))
        return HTCLIENT;
    return CCenteredDialog::OnNcHitTest(point);
}

void CFOImagePropDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bTransparent || !InControl(kEyedropperID, point)) {
        CCenteredDialog::OnLButtonDown(nFlags, point);
        return;
    }
    // The capture keeps mouse moves coming after the pointer leaves the dialog, so a colour can be
    // taken anywhere on the screen.
    SetCapture();
    // SetCursor returns the cursor it replaces, which StopDragging puts back. A cross stands in if
    // the eyedropper cursor did not load.
    m_hCursorSaved = SetCursor(m_hCursorDropper ? m_hCursorDropper : LoadCursor(nullptr, IDC_CROSS));
    IpShowIcon(&m_wndEyedropper, m_hIconDragging);
    m_bDragging = TRUE;
}

void CFOImagePropDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CCenteredDialog::OnMouseMove(nFlags, point);
        return;
    }
    // Mouse moves arrive in client coordinates, while the colour is sampled at a screen position.
    ClientToScreen(&point);
    m_crTransparent = CFOMoreColorsDlg::ScreenColorAt(point);
    // Only the colour button follows the pointer: a value typed meanwhile stays in its edit.
    m_btnColor.SetColor(m_crTransparent);
    m_btnColor.Invalidate();
}

void CFOImagePropDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CCenteredDialog::OnLButtonUp(nFlags, point);
        return;
    }
    StopDragging();
}

void CFOImagePropDlg::EndEyedropper()
{
    // Capture is released only if this dialog still holds it, so another window's capture is not
    // disturbed.
    if (GetCapture() == this)
        ReleaseCapture();
    m_bDragging = FALSE;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void CFOImagePropDlg::StopDragging()
{
    EndEyedropper();
    // This follows EndEyedropper, which sets the arrow. The saved handle is null if no cursor was
    // set before the drag, and then the arrow stays.
    if (m_hCursorSaved)
        SetCursor(m_hCursorSaved);
    IpShowIcon(&m_wndEyedropper, m_hIconDropper);
}

BOOL CFOImagePropDlg::PreTranslateMessage(MSG* pMsg)
{
    // Escape is caught before the base class sees it, because there it would cancel the whole
    // dialog. During a drag it ends only the drag; otherwise it passes on.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_bDragging) {
        EndEyedropper();
        IpShowIcon(&m_wndEyedropper, m_hIconDropper);
        return TRUE;
    }
    return CCenteredDialog::PreTranslateMessage(pMsg);
}
