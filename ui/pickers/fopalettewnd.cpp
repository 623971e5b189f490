// The palette host windows.
#include "pickers/fopalettewnd.h"

#include "support/foglobals.h"
#include "dc/fobufferdc.h"
#include "windc.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

constexpr UINT kHostNextDlgCtl = 0x0028;  // WM_NEXTDLGCTL
constexpr UINT kHostGetDlgCode = 0x0087;  // WM_GETDLGCODE
constexpr LRESULT kHostDlgCode = 0x83;    // DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS
constexpr UINT kHostNoSendChanging = 0x0400;  // SWP_NOSENDCHANGING
// In pixels: the brush host grows by this much to the right and below, and the screen grab is
// larger by the same amount.
constexpr int kHostShadowDepth = 4;
// A select report with this marker leaves the colour host shown.
constexpr LPARAM kKeepShownMarker = 100;

}  // namespace

CFOPaletteHostWnd::CFOPaletteHostWnd() = default;

// Members outlive this body, so messages sent while the window is destroyed still find m_pControl.
// Overrides of the derived hosts no longer apply by then.
CFOPaletteHostWnd::~CFOPaletteHostWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// The palette is made after the window, so messages that arrive inside CreateEx meet a null
// m_pControl; the handlers test for that. A failed CreateEx leaves both m_pControl and
// m_pNotifyWnd untouched.
BOOL CFOPaletteHostWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nValue, BOOL bPopup)
{
    if (!CreateEx(0, nullptr, GetWindowName(), dwStyle, rect, pParent, nID))
        return FALSE;
    m_pNotifyWnd = pParent;
    m_pControl = NewPalette();
    CRect rcClient;
    GetClientRect(&rcClient);
    // The palette's owner is this window, not the parent: its notifications arrive in OnWndMsg,
    // which relays them to m_pNotifyWnd.
    m_pControl->Create(this, nValue, rcClient, bPopup);
    UpdateWindow();
    return TRUE;
}

BOOL CFOPaletteHostWnd::HidesFor(UINT, LPARAM) const { return m_pControl && m_pControl->m_bPopup; }

// Reports the background as erased, leaving the whole surface to OnPaint and avoiding a flash
// between erase and draw.
BOOL CFOPaletteHostWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CFOPaletteHostWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pControl)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // When the buffer cannot be had, the palette is drawn straight to the paint DC. The buffer's
    // scope ends before PaintAfter, which draws on the paint DC itself.
    try {
        FOBufferDC buffer(&dc, rcClient);
        m_pControl->Draw(&buffer);
    } catch (const CResourceException&) {
        m_pControl->Draw(&dc);
    }
    PaintAfter(&dc);
}

void CFOPaletteHostWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_pControl)
        return;
    // A host that keeps its area may be larger than its palette; the refresh below then lays out
    // the cells in the old area.
    if (!KeepsAreaOnSize())
        GetClientRect(&m_pControl->m_rcArea);
    m_pControl->FOPaletteRefresh();
}

void CFOPaletteHostWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Capture has to come first: OnMouseMove forwards a point to the palette only while this
    // window holds it. The call below thus makes the press act as the first step of a drag.
    SetCapture();
    SetFocus();
    OnMouseMove(nFlags, point);
}

void CFOPaletteHostWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (GetCapture() == this && m_pControl)
        m_pControl->OnMouseMove(nFlags, point);
}

void CFOPaletteHostWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_pControl)
        m_pControl->OnLButtonUp(nFlags, point);
    Default();
}

void CFOPaletteHostWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    SetFocus();
    if (m_pControl)
        m_pControl->OnLButtonDblClk(nFlags, point);
    Default();
}

void CFOPaletteHostWnd::OnMButtonDown(UINT, CPoint)
{
    SetFocus();
    Default();
}

void CFOPaletteHostWnd::OnMButtonUp(UINT, CPoint)
{
    SetFocus();
    Default();
}

void CFOPaletteHostWnd::OnMButtonDblClk(UINT, CPoint)
{
    SetFocus();
    Default();
}

void CFOPaletteHostWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pControl)
        m_pControl->OnKeyDown(nChar, nRepCnt, nFlags);
    // OnWndMsg claims Tab and the other keys from the dialog, so focus travel and cancelling are
    // passed on by hand here. For WM_NEXTDLGCTL, wParam 1 means the previous control and 0 the
    // next.
    if (CWnd* pParent = GetParent()) {
        if (nChar == VK_TAB)
            pParent->PostMessage(kHostNextDlgCtl, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        else if (nChar == VK_ESCAPE)
            pParent->PostMessage(WM_COMMAND, IDCANCEL, 0);
    }
    Default();
}

void CFOPaletteHostWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    if (m_pControl)
        m_pControl->CancelMode();
}

BOOL CFOPaletteHostWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kHostGetDlgCode) {
        if (pResult)
            *pResult = kHostDlgCode;
        return TRUE;
    }
    // A palette uses three consecutive messages: with a select message of WM_USER + 220, the range
    // is 220 to 222 above WM_USER. Both parameters are relayed unchanged.
    if (m_pControl && message >= m_pControl->GetSelectMessage() && message <= m_pControl->GetSelectMessage() + 2) {
        // Posted rather than sent, so the receiver's handler runs after this window has been
        // hidden, if HidesFor asks for that.
        if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd())
            m_pNotifyWnd->PostMessage(message, wParam, lParam);
        if (HidesFor(message, lParam))
            ShowWindow(SW_HIDE);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- The four hosts

IMPLEMENT_DYNCREATE(CFODropPaletteWnd, CWnd)

std::unique_ptr<CFOPaletteControlBase> CFODropPaletteWnd::NewPalette()
{
    auto p = std::make_unique<CFODropPaletteControl>();
    // A typed view of the object that m_pControl will own; it must not be deleted through this
    // pointer.
    m_pPalette = p.get();
    return p;
}

BOOL CFODropPaletteWnd::HidesFor(UINT nMessage, LPARAM lParam) const
{
    // The exception covers a select report with marker 100. Cancel, custom and a double click's
    // marker of 10000 fall through to the popup rule.
    if (nMessage == FOWM_COLOR_SELECT && lParam == kKeepShownMarker)
        return FALSE;
    return CFOPaletteHostWnd::HidesFor(nMessage, lParam);
}

IMPLEMENT_DYNCREATE(CFOImageTypeWnd, CWnd)

BOOL CFOImageTypeWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nValue, BOOL bPopup)
{
    if (!CFOPaletteHostWnd::Create(dwStyle, rect, pParent, nID, nValue, bPopup))
        return FALSE;
    // The displays here are true colour: a logical palette is made only where one is asked for.
    CClientDC dc(this);
    m_bLogicalPalette = (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    return TRUE;
}

std::unique_ptr<CFOPaletteControlBase> CFOImageTypeWnd::NewPalette()
{
    auto p = std::make_unique<CFOImageTypeControl>();
    m_pPalette = p.get();
    return p;
}

IMPLEMENT_DYNCREATE(CFOGradientTypeWnd, CWnd)

std::unique_ptr<CFOPaletteControlBase> CFOGradientTypeWnd::NewPalette()
{
    auto p = std::make_unique<CFOGradientTypeControl>();
    m_pPalette = p.get();
    return p;
}

void CFOGradientTypeWnd::SetStartColor(const COLORREF& crColor)
{
    // Without a palette the colour is dropped, not remembered, so colours have to be set after
    // Create.
    if (m_pPalette)
        m_pPalette->SetStartColor(crColor);
}

void CFOGradientTypeWnd::SetEndColor(const COLORREF& crColor)
{
    if (m_pPalette)
        m_pPalette->SetEndColor(crColor);
}

IMPLEMENT_DYNCREATE(CFOBrushTypeWnd, CWnd)

CFOBrushTypeWnd::CFOBrushTypeWnd() = default;

CFOBrushTypeWnd::~CFOBrushTypeWnd() { m_shadow.Reset(); }

BOOL CFOBrushTypeWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nValue, BOOL bPopup)
{
    // Set before the base Create, whose UpdateWindow can paint at once and so reach PaintAfter.
    m_bPopup = bPopup;
    m_pUnder.reset();
    // Only an X server lets the screen below the window be read.
    if (bPopup && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The grab must precede the window, or it would show the window itself. A child's rect is
        // in the parent's client coordinates, hence the conversion; a 200 x 150 window grabs 204 x
        // 154 pixels.
        CRect rcScreen(rect);
        if (pParent && (dwStyle & WS_CHILD))
            pParent->ClientToScreen(&rcScreen);
        if (QScreen* pScreen = QGuiApplication::primaryScreen()) {
            const QImage shot = pScreen->grabWindow(0, rcScreen.left, rcScreen.top, rcScreen.Width() + kHostShadowDepth,
                                                    rcScreen.Height() + kHostShadowDepth)
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            if (!shot.isNull())
                m_pUnder = std::make_unique<QImage>(shot);
        }
    }
    if (!CFOPaletteHostWnd::Create(dwStyle, rect, pParent, nID, nValue, bPopup))
        return FALSE;
    m_bPopup = bPopup;
    return TRUE;
}

// Keeps the palette at its original size when PaintAfter enlarges the window; otherwise the cells
// would spread into the shadow strips.
BOOL CFOBrushTypeWnd::KeepsAreaOnSize() const { return m_bPopup && FOGetGlobalResources().m_bThemedDrawing; }

void CFOBrushTypeWnd::PaintAfter(CDC* pDC)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    if (!g.m_bThemedDrawing)
        return;
    if (!m_bPopup) {
        CRect rcClient;
        GetClientRect(&rcClient);
        pDC->Draw3dRect(&rcClient, g.m_crBtnFace, g.m_crBtnFace);
        return;
    }
    if (m_bFirstPaint) {
        CRect rcWnd;
        GetClientRect(&rcWnd);
        // A 200 x 150 client becomes 204 x 154 while m_rcArea stays 200 x 150. SWP_NOREDRAW
        // suppresses the repaint, so the Invalidate below has to ask for it.
        SetWindowPos(nullptr, 0, 0, rcWnd.Width() + kHostShadowDepth, rcWnd.Height() + kHostShadowDepth,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | kHostNoSendChanging);
        m_bFirstPaint = FALSE;
        // This paint's surface has the old size: strips kept from it would replay what was
        // never drawn, so the shadow waits for the paint at the grown size.
        Invalidate(FALSE);
        return;
    }
    const CRect rcArea = m_pControl->m_rcArea;
    pDC->Draw3dRect(&rcArea, RGB(0, 0, 0), RGB(0, 0, 0));
    // Once strips are saved, the background is not laid again.
    if (!m_shadow.HasSavedStrips()) {
        // What the shadow falls on: the screen below, or a flat button face.
        const CRect rcRight(rcArea.right, rcArea.top, rcArea.right + kHostShadowDepth, rcArea.bottom + kHostShadowDepth);
        // Stops at the area's right edge, since the right strip already includes the corner. For
        // an area of 200 x 150 at the origin, the right strip spans x 200-204, y 0-154 and this
        // one x 0-200, y 150-154.
        const CRect rcBottom(rcArea.left, rcArea.bottom, rcArea.right, rcArea.bottom + kHostShadowDepth);
        for (const CRect& rc : {rcRight, rcBottom}) {
            if (m_pUnder) {
                CBitmap under;
                under.CreateFromImage(m_pUnder->copy(rc.left, rc.top, rc.Width(), rc.Height()));
                CDC mem;
                mem.CreateCompatibleDC(pDC);
                CBitmap* pOld = mem.SelectObject(&under);
                pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
                // GDI needs the bitmap out of the DC before either is destroyed at the end of the
                // block.
                mem.SelectObject(pOld);
            } else {
                pDC->FillSolidRect(&rc, g.m_crBtnFace);
            }
        }
    }
    m_shadow.Draw(pDC, rcArea, kHostShadowDepth, TRUE);
}

void CFOBrushTypeWnd::SetForeColor(const COLORREF& crColor)
{
    if (m_pPalette)
        m_pPalette->SetForeColor(crColor);
}

void CFOBrushTypeWnd::SetBackColor(const COLORREF& crColor)
{
    if (m_pPalette)
        m_pPalette->SetBackColor(crColor);
}

std::unique_ptr<CFOPaletteControlBase> CFOBrushTypeWnd::NewPalette()
{
    auto p = std::make_unique<CFOBrushTypeControl>();
    m_pPalette = p.get();
    return p;
}

IMPLEMENT_DYNCREATE(CFOBulletTypeWnd, CWnd)

std::unique_ptr<CFOPaletteControlBase> CFOBulletTypeWnd::NewPalette()
{
    auto p = std::make_unique<CFOBulletTypeControl>();
    // The base Create calls this before the palette's own Create, so m_pPalette is already set
    // when the first layout runs.
    m_pPalette = p.get();
    return p;
}
