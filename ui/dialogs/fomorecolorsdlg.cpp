// The More Colors dialog.
#include "dialogs/fomorecolorsdlg.h"

#include "controls/fowindowservices.h"
#include "dialog.h"
#include "resource.h"
#include "support/foglobals.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

CRect McUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void McRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        const DWORD text = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"More Colors";
        t.rect = CRect(0, 0, 327, 220);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"STATIC", CFOMoreColorsDlg::kPlaceholderID, u"", 0, McUnits(7, 7, 194, 183), 0},
            {u"BUTTON", IDOK, u"OK", 0, McUnits(266, 7, 54, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, McUnits(266, 25, 54, 14), tab},
            {u"BUTTON", CFOMoreColorsDlg::kCustomID, u"Cus&tom...", 0, McUnits(208, 7, 52, 24), tab},
            {u"STATIC", 0xFFFF, u"RGB:", 0, McUnits(208, 52, 30, 8), SS_LEFT},
            {u"EDIT", CFOMoreColorsDlg::kDecimalID, u"", 0, McUnits(240, 50, 80, 12), text},
            {u"STATIC", 0xFFFF, u"&Hex:", 0, McUnits(208, 68, 30, 8), SS_LEFT},
            {u"EDIT", CFOMoreColorsDlg::kHexID, u"", 0, McUnits(240, 66, 80, 12), text},
            {u"STATIC", 0xFFFF, u"&New:", 0, McUnits(208, 96, 30, 8), SS_LEFT},
            {u"BUTTON", CFOMoreColorsDlg::kSampleID, u"", 0, McUnits(240, 94, 50, 60), BS_OWNERDRAW},
            {u"STATIC", 0xFFFF, u"C&urrent:", 0, McUnits(208, 146, 30, 8), SS_LEFT},
            {u"STATIC", CFOMoreColorsDlg::kEyedropperID, u"", 0, McUnits(240, 166, 20, 20), WS_BORDER},
        };
        AfxRegisterDialogTemplate(CFOMoreColorsDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

// The standard colour dialog from the colour; FALSE when it was cancelled or nobody could
// answer it.
BOOL McRunColorDialog(COLORREF& crColor)
{
    // A modal dialog on the offscreen platform would wait for an answer that cannot come. The
    // caller's colour is written only after a valid choice, so FALSE leaves it as it was.
    if (QGuiApplication::platformName() == u"offscreen")
        return FALSE;
    const QColor c = QColorDialog::getColor(QColor(GetRValue(crColor), GetGValue(crColor), GetBValue(crColor)));
    if (!c.isValid())
        return FALSE;
    crColor = RGB(c.red(), c.green(), c.blue());
    return TRUE;
}

// Does nothing when pStatic is null or its widget is not a QLabel. The HICON is treated as a
// pointer to a QIcon; when it is null the label shows a cross character, so there is still
// something to press.
void McShowIcon(CWnd* pStatic, HICON hIcon)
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

CFOMoreColorsDlg::CFOMoreColorsDlg(COLORREF crColor) : CCenteredDialog(IDD, nullptr), m_crColor(crColor)
{
    McRegisterTemplate();
    // The pictures are registered ahead of the calls that load them by ID.
    FORegisterWindowPictures();
    m_hIconDropper = AfxLoadIcon(kFOEyedropperIcon);
    m_hIconDragging = AfxLoadIcon(kFOEyedropperDraggingIcon);
    m_hCursorDropper = AfxLoadCursor(kFOEyedropperCursor, FALSE);
}

CFOMoreColorsDlg::~CFOMoreColorsDlg() = default;

CString CFOMoreColorsDlg::DecimalText(COLORREF c)
{
    // A COLORREF keeps red in the lowest byte, then green, then blue. RGB(255, 128, 0) is
    // 0x000080FF, and shifts of 0, 8 and 16 give "255,128,0".
    CString s;
    s.Format(u"%u,%u,%u", static_cast<unsigned>(c & 0xFF), static_cast<unsigned>((c >> 8) & 0xFF),
             static_cast<unsigned>((c >> 16) & 0xFF));
    return s;
}

CString CFOMoreColorsDlg::HexText(COLORREF c)
{
    // Red comes first, unlike in the hexadecimal value of the COLORREF itself: 0x000080FF gives
    // "FF8000". Two digits for each part keep the length at six.
    CString s;
    s.Format(u"%02X%02X%02X", static_cast<unsigned>(c & 0xFF), static_cast<unsigned>((c >> 8) & 0xFF),
             static_cast<unsigned>((c >> 16) & 0xFF));
    return s;
}

COLORREF CFOMoreColorsDlg::ScreenColorAt(CPoint pt)
{
    QImage img;
    if (QGuiApplication::platformName() == u"xcb") {
        if (QScreen* screen = QGuiApplication::screenAt(QPoint(pt.x, pt.y))) {
            // The grab counts from the screen's own corner, so the origin is subtracted: on a
            // screen that starts at x = 1920, the point 2000 becomes column 80.
            const QRect g = screen->geometry();
            img = screen->grabWindow(0, pt.x - g.x(), pt.y - g.y(), 1, 1).toImage();
        }
    } else {
        // Without a screen to read: what our own topmost window shows there.
        const std::vector<CWnd*> windows = CWnd::GetTopLevelWindows();
        // The list is walked from its end, taken as the topmost window, and the loop stops at the
        // first image. Windows that are hidden or do not contain the point are passed over.
        for (auto it = windows.rbegin(); it != windows.rend() && img.isNull(); ++it) {
            QWidget* w = (*it)->GetWidget();
            if (!w || !w->isVisible())
                continue;
            const QPoint local = w->mapFromGlobal(QPoint(pt.x, pt.y));
            if (w->rect().contains(local))
                img = w->grab(QRect(local, QSize(1, 1))).toImage();
        }
    }
    // A point that hits no screen or window gives black, which a caller cannot tell from a black
    // pixel.
    if (img.isNull())
        return RGB(0, 0, 0);
    const QRgb p = img.pixel(0, 0);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

BOOL CFOMoreColorsDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    SubClassButton(kCustomID, 0, 0, 24, 24);
    CRect rc;
    // The palette takes the place of this static, which is hidden once its rectangle has been
    // turned into dialog coordinates.
    if (CWnd* pHolder = GetDlgItem(kPlaceholderID)) {
        pHolder->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pHolder->ShowWindow(SW_HIDE);
    }
    if (m_paletteWnd.Create(WS_CHILD | WS_VISIBLE, rc, this, kPaletteWndID, static_cast<int>(RGB(255, 255, 255)), FALSE)) {
        if (CFODropPaletteControl* pPalette = m_paletteWnd.m_pPalette) {
            pPalette->m_nFrameStyle = 14;
            pPalette->SetCustomArea(FALSE);
            pPalette->Recalc();
        }
    }
    m_sample.Attach(kSampleID, this, RGB(192, 192, 192), RGB(1, 1, 1));
    m_sample.SetColor(m_crColor);
    // The old colour is set here and not in TakeColor, so the sample keeps the starting colour for
    // comparison while the new one changes.
    m_sample.m_crOld = m_crColor;
    if (m_paletteWnd.m_pPalette)
        m_paletteWnd.m_pPalette->SelectValue(static_cast<int>(m_crColor));
    CFont* pFont = FOGetGlobalResources().m_fontGUI.get();
    for (UINT nID : {kDecimalID, kHexID})
        if (CWnd* pEdit = GetDlgItem(static_cast<int>(nID)); pEdit && pFont)
            pEdit->SetFont(pFont, TRUE);
    FillTexts();
    McShowIcon(GetDlgItem(kEyedropperID), m_hIconDropper);
    return TRUE;
}

void CFOMoreColorsDlg::FillTexts()
{
    SetDlgItemText(kDecimalID, DecimalText(m_crColor).GetString());
    SetDlgItemText(kHexID, HexText(m_crColor).GetString());
}

// New colours from the palette, the eyedropper and the standard dialog come through here, which
// keeps m_crColor, the sample and both texts in step. bSelectInPalette is FALSE for a colour that
// the palette itself reported.
void CFOMoreColorsDlg::TakeColor(COLORREF crColor, BOOL bSelectInPalette)
{
    m_crColor = crColor;
    m_sample.SetColor(crColor);
    if (bSelectInPalette && m_paletteWnd.m_pPalette) {
        m_paletteWnd.m_pPalette->SelectValue(static_cast<int>(crColor));
        m_paletteWnd.Invalidate(FALSE);
    }
    FillTexts();
}

BOOL CFOMoreColorsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kCustomID && HIWORD(wParam) == BN_CLICKED) {
        COLORREF cr = m_crColor;
        if (McRunColorDialog(cr))
            TakeColor(cr, TRUE);
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

BOOL CFOMoreColorsDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The colour arrives in wParam. It is taken before the double-click marker in lParam closes
    // the dialog, so GetColor returns it after DoModal.
    if (message == FOWM_COLOR_SELECT) {
        TakeColor(static_cast<COLORREF>(wParam), FALSE);
        if (lParam == kFOPaletteDblClkMarker)
            EndDialog(IDOK);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CCenteredDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOMoreColorsDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd* pIcon = GetDlgItem(kEyedropperID);
    CRect rcIcon;
    if (pIcon) {
        pIcon->GetWindowRect(&rcIcon);
        ScreenToClient(&rcIcon);
    }
    if (!pIcon || !rcIcon.PtInRect(point)) {
        CCenteredDialog::OnLButtonDown(nFlags, point);
        return;
    }
    // With the capture, mouse moves outside the dialog still arrive here, which the eyedropper
    // needs to reach other windows. The former cursor is saved for StopDragging, and the stock
    // cross stands in when the dropper cursor is null.
    SetCapture();
    m_hCursorSaved = SetCursor(m_hCursorDropper ? m_hCursorDropper : LoadCursor(nullptr, IDC_CROSS));
    McShowIcon(pIcon, m_hIconDragging);
    m_bDragging = TRUE;
}

void CFOMoreColorsDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CCenteredDialog::OnMouseMove(nFlags, point);
        return;
    }
    // ScreenColorAt wants screen coordinates, while the point is relative to the client area. The
    // colour is taken at each move, so the dialog follows the pointer during the drag.
    ClientToScreen(&point);
    TakeColor(ScreenColorAt(point), TRUE);
}

void CFOMoreColorsDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CCenteredDialog::OnLButtonUp(nFlags, point);
        return;
    }
    // No colour is read on release: the last move has set it, and a press without a move leaves
    // the colour alone.
    StopDragging();
}

void CFOMoreColorsDlg::EndEyedropper()
{
    // ReleaseCapture would also take the capture from another window, hence the test.
    if (GetCapture() == this)
        ReleaseCapture();
    m_bDragging = FALSE;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// EndEyedropper sets the arrow cursor, so the saved cursor must be put back after it. Colours
// taken during the drag stay; nothing here returns to the earlier one.
void CFOMoreColorsDlg::StopDragging()
{
    EndEyedropper();
    if (m_hCursorSaved)
        SetCursor(m_hCursorSaved);
    McShowIcon(GetDlgItem(kEyedropperID), m_hIconDropper);
}

BOOL CFOMoreColorsDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN) {
        // Escape ends the drag and is swallowed here; passed on, it would cancel the whole dialog.
        if (pMsg->wParam == VK_ESCAPE && m_bDragging) {
            StopDragging();
            return TRUE;
        }
        if (pMsg->wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0)
            if (CWnd* pIcon = GetDlgItem(kEyedropperID))
                pIcon->SetFocus();
    }
    return CCenteredDialog::PreTranslateMessage(pMsg);
}
