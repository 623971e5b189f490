// The drop-down picker button base.
#include "pickers/fodropdownbutton.h"

#include "dc.h"
#include "pickers/fopickerwnd.h"
#include "support/foglobals.h"
#include "tabs/fomultipagetabwnd.h"
#include "wnd_p.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

// Turns a created or subclassed button into an owner-drawn field whose arrow opens a picker popup.
// Both ways in end in HookWidget and CalcMetrics; from then on a paint event goes through
// DropDownPainter to DrawItem, which leaves the value itself to the derived DrawContent. A click
// or an up or down key sets m_bPressed and calls the derived DropDown, which can hand its popup
// and list to OpenPopup. The flag blocks a second opening until ResetPressedState clears it, as
// ValueStored does after a value was stored.
IMPLEMENT_DYNCREATE(FOPDropDownButtonBase, CButton)

namespace {

constexpr UINT kDdSysColorChange = 0x0015;  // WM_SYSCOLORCHANGE
constexpr UINT kDdGetDlgCode = 0x0087;      // WM_GETDLGCODE
constexpr LRESULT kDdWantArrows = 0x0001;   // DLGC_WANTARROWS
constexpr UINT kDdSelectAction = 0x0002;    // ODA_SELECT

COLORREF DdColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }

// Paints the button's widget through DrawItem, whatever kind of button the dialog made.
class DropDownPainter : public QObject {
public:
    // The widget is the QObject parent, so the filter is deleted with it; the button is only
    // pointed to.
    DropDownPainter(QWidget* w, FOPDropDownButtonBase* pButton) : QObject(w), m_pButton(pButton) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::Paint)
            return false;
        auto* w = static_cast<QWidget*>(obj);
        // DrawItem draws on a CDC, so the picture is built in a 32-bit bitmap of the widget's size
        // and then painted in one go.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(w->width(), w->height(), 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(m_pButton->GetDlgCtrlID());
        // The pressed state is not passed here, as DrawItem reads m_bPressed itself.
        dis.itemState = (w->isEnabled() ? 0 : ODS_DISABLED) | (w->hasFocus() ? ODS_FOCUS : 0);
        dis.hwndItem = m_pButton->GetSafeHwnd();
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, w->width(), w->height());
        m_pButton->DrawItem(&dis);
        dc.SelectObject(pOld);
        QPainter p(w);
        if (const QImage* img = bmp.GetImage())
            p.drawImage(0, 0, *img);
        // Ends the paint event here; otherwise the widget would draw its own button face over the
        // field.
        return true;
    }

private:
    FOPDropDownButtonBase* m_pButton;
};

// The scroll-bar arrow of the field: a combo-box arrow, or one pointing right.
void DrawArrowFrame(CDC* pDC, const CRect& rc, BOOL bRight, BOOL bPushed, BOOL bInactive)
{
    pDC->FillSolidRect(&rc, DdColor(COLOR_BTNFACE));
    if (bPushed) {
        pDC->Draw3dRect(&rc, DdColor(COLOR_BTNSHADOW), DdColor(COLOR_BTNSHADOW));
    } else {
        CRect r = rc;
        pDC->Draw3dRect(&r, DdColor(COLOR_3DLIGHT), DdColor(COLOR_3DDKSHADOW));
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, DdColor(COLOR_BTNHIGHLIGHT), DdColor(COLOR_BTNSHADOW));
    }
    const int nOff = bPushed ? 1 : 0;
    const int cx = (rc.left + rc.right) / 2 + nOff, cy = (rc.top + rc.bottom) / 2 + nOff;
    const COLORREF cr = bInactive ? DdColor(COLOR_GRAYTEXT) : DdColor(COLOR_BTNTEXT);
    // Four lines of 7, 5, 3 and 1 pixels make the triangle. Pointing down from centre (10, 10),
    // the first covers x 7 to 13 at y 9 and the last is the single pixel (10, 12).
    for (int i = 0; i < 4; ++i) {
        if (bRight)
            pDC->FillSolidRect(cx - 1 + i, cy - 3 + i, 1, 7 - 2 * i, cr);
        else
            pDC->FillSolidRect(cx - 3 + i, cy - 1 + i, 7 - 2 * i, 1, cr);
    }
}

}  // namespace

FOPDropDownButtonBase::FOPDropDownButtonBase() = default;
FOPDropDownButtonBase::~FOPDropDownButtonBase() = default;

BOOL FOPDropDownButtonBase::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Whatever button type the caller asks for is replaced by owner-draw; the other style bits
    // stay.
    return CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

BOOL FOPDropDownButtonBase::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

void FOPDropDownButtonBase::CompleteTakeOver()
{
    // m_bHooked makes repeated calls harmless, and without a window there is nothing to hook yet.
    if (GetSafeHwnd() && !m_bHooked)
        PreSubclassWindow();
}

void FOPDropDownButtonBase::PreSubclassWindow()
{
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    HookWidget();
    CalcMetrics();
}

int FOPDropDownButtonBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    FOCheckKitInitialized();
    HookWidget();
    CalcMetrics();
    return 0;
}

void FOPDropDownButtonBase::HookWidget()
{
    QWidget* w = GetWidget();
    // A second filter on the same widget must not be installed, so the hook is set once per button
    // object.
    if (!w || m_bHooked)
        return;
    m_bHooked = TRUE;
    // The button takes its mouse and keys as messages and paints through DrawItem.
    m_hWnd->nativeInput = false;
    w->installEventFilter(new DropDownPainter(w, this));
    w->setFocusPolicy(Qt::StrongFocus);
}

// Can run again after a setting changes. It calls the virtual GetMinContentHeight, so whatever an
// override reads, such as the list of the colour button, must exist before the window is created
// or subclassed.
void FOPDropDownButtonBase::CalcMetrics()
{
    m_nEdgeX = GetSystemMetrics(SM_CXEDGE);
    m_nEdgeY = GetSystemMetrics(SM_CYEDGE);
    const int nArrow = std::max({5 * m_nEdgeX, GetSystemMetrics(SM_CXHTHUMB), 5 * m_nEdgeY,
                                 GetSystemMetrics(SM_CYVTHUMB)});
    // With 2-pixel edges and 17-pixel thumbs nArrow is 17 and nEven 0, so the content is 17 - 0 -
    // 2 + 1 = 16 high unless the derived class needs more.
    const int nEven = nArrow % 2 == 0 ? 1 : 0;
    const int nContent = std::max(nArrow - nEven - m_nEdgeY + 1, GetMinContentHeight());
    if (GetSafeHwnd()) {
        CRect rc;
        GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates, while MoveWindow expects those of the parent for
        // a child window.
        if (CWnd* pParent = GetParent(); pParent && (GetStyle() & WS_CHILD))
            pParent->ScreenToClient(&rc);
        // The content height is forced odd: 16 becomes 17, plus two edges of 2 gives 21. Without
        // auto height the button is 22 high whatever its content.
        const int nHeight = m_bAutoHeight ? (nContent | 1) + 2 * m_nEdgeY : 22;
        // Keeps room for the arrow and about as much again for the value: at least 40 pixels in
        // the example above.
        const int nWidth = std::max(static_cast<int>(rc.Width()), 2 * (m_nEdgeX + nArrow - nEven + 1));
        MoveWindow(rc.left, rc.top, nWidth, nHeight, TRUE);
        m_rcArrow = CRect(nWidth + nEven - m_nEdgeX - nArrow - 1, m_nEdgeY, nWidth - m_nEdgeX, nHeight - m_nEdgeY);
    }
    // The font is made once and kept. If the stock font is not available, the zeroed LOGFONT
    // leaves the choice to the system.
    if (!m_pFont) {
        LOGFONT lfMenu{};
        if (auto* pStock = static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT)))
            pStock->GetLogFont(&lfMenu);
        m_pFont = std::make_unique<CFont>();
        m_pFont->CreateFontIndirect(&lfMenu);
    }
}

void FOPDropDownButtonBase::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !lpDrawItemStruct->hDC || lpDrawItemStruct->itemAction == kDdSelectAction)
        return;
    CDC* pDC = lpDrawItemStruct->hDC;
    const BOOL bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    DrawArrowFrame(pDC, m_rcArrow, m_bDropRight, m_bPressed, bDisabled);
    CRect rc(lpDrawItemStruct->rcItem);
    pDC->Draw3dRect(&rc, DdColor(COLOR_BTNSHADOW), DdColor(COLOR_BTNHIGHLIGHT));
    CRect rcInner = rc;
    rcInner.DeflateRect(1, 1);
    pDC->Draw3dRect(&rcInner, DdColor(COLOR_3DDKSHADOW), DdColor(COLOR_3DLIGHT));
    CRect rcContent = rc;
    rcContent.DeflateRect(m_nEdgeX, m_nEdgeY);
    // The arrow rectangle ends at the right edge, so taking its width off makes the content stop
    // exactly where the arrow starts.
    rcContent.right -= m_rcArrow.Width();
    // A focused or pressed button draws its value highlighted. A disabled one shows an empty
    // face-coloured field, and DrawContent is not called.
    if (!bDisabled)
        DrawContent(pDC, rcContent, (lpDrawItemStruct->itemState & ODS_FOCUS) || m_bPressed);
    else
        pDC->FillSolidRect(&rcContent, DdColor(COLOR_BTNFACE));
}

void FOPDropDownButtonBase::DrawContent(CDC*, CRect, BOOL) {}

void FOPDropDownButtonBase::OnSysColorChange()
{
    Default();
    OnSysColorChanged();
}

BOOL FOPDropDownButtonBase::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kDdGetDlgCode) {
        LRESULT lr = 0;
        CButton::OnWndMsg(message, wParam, lParam, &lr);
        // Adding the arrow keys to the base answer keeps the dialog from using them to move the
        // focus, so that OnKeyDown can open the popup with them.
        if (pResult)
            *pResult = lr | kDdWantArrows;
        return TRUE;
    }
    if (message == kDdSysColorChange) {
        OnSysColorChange();
        return TRUE;
    }
    return CButton::OnWndMsg(message, wParam, lParam, pResult);
}

void FOPDropDownButtonBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CButton::OnKeyDown(nChar, nRepCnt, nFlags);
    if (!m_bPressed && (nChar == VK_DOWN || nChar == VK_UP)) {
        // Set before DropDown, so that keys or clicks arriving while the popup opens do not open
        // it again.
        m_bPressed = TRUE;
        DropDown();
    }
}

void FOPDropDownButtonBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    CButton::OnLButtonDown(nFlags, point);
    if (!m_bPressed) {
        m_bPressed = TRUE;
        DropDown();
    }
}

void FOPDropDownButtonBase::NotifyParent(int nCode)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// The order matters: the parent's handler for the drop-down code has returned before the value is
// selected, so a value it changes there is the one preselected. The selection in turn precedes the
// popup, which opens with the list already set.
void FOPDropDownButtonBase::OpenPopup(FOPPickerBaseWnd& popup, FOPPickerTextList& list, FOPPickerNotify* pNotify)
{
    NotifyParent(kNotifyDropDown);
    list.SetNotify(pNotify);
    if (m_bPreselect)
        SelectCurrentValue();
    CRect rc;
    // The popup gets the button's rectangle in screen coordinates and places itself by it.
    GetWindowRect(&rc);
    const DWORD dwStyle = WS_VISIBLE | FOPPickerBaseWnd::kStyleRaised | (m_bDisabledPopup ? WS_DISABLED : 0);
    popup.CreatePopup(dwStyle, rc, GetParent(), static_cast<UINT>(GetDlgCtrlID()), &list, m_bDropRight);
}

// Expects the new value to be in its member already, as the parent may read it while handling the
// change code. Storing an equal value still releases the button and repaints, but sends nothing.
void FOPDropDownButtonBase::ValueStored(int nOld, int nValue)
{
    if (!GetSafeHwnd())
        return;
    ResetPressedState();
    if (nOld != nValue)
        NotifyParent(kNotifyChanged);
    Invalidate(TRUE);
}

// The caller's rectangle is shrunk too, so what it draws next stays inside a 2-pixel margin of the
// fill colour.
void FOPDropDownButtonBase::FillField(CDC* pDC, CRect& rect, BOOL bHighlighted, int nPlainColor)
{
    pDC->FillSolidRect(&rect, DdColor(bHighlighted ? COLOR_HIGHLIGHT : nPlainColor));
    rect.DeflateRect(2, 2);
}

void FOPDropDownButtonBase::DrawFieldText(CDC* pDC, CRect rect, const CString& strText, BOOL bHighlighted)
{
    FillField(pDC, rect, bHighlighted, COLOR_WINDOW);
    // Covers the inside again with the window colour, which leaves the highlight as a 2-pixel
    // frame and the text readable in its normal colour.
    pDC->FillSolidRect(&rect, DdColor(COLOR_WINDOW));
    CFont* pOld = m_pFont ? pDC->SelectObject(m_pFont.get()) : nullptr;
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(DdColor(COLOR_WINDOWTEXT));
    pDC->DrawText(strText, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nMode);
    if (pOld)
        pDC->SelectObject(pOld);
}
