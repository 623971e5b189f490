// The canvas balloon tool-tip: when to show, where, and how it is painted.
#include "core/focanvaswnds.h"

#include "core/foviewcore.h"
#include "dc.h"
#include "feedback/fofeedback.h"
#include "gdi_p.h"
#include "gdiobj.h"
#include "windc.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kTipExStyles = 0x00000080 | 0x00000008;  // tool window, topmost
constexpr UINT kTipShowFlags = 0x0100 | SWP_SHOWWINDOW | SWP_NOACTIVATE;  // no copied bits
constexpr int kClipPrecision = 18;
constexpr UINT kActivateApp = 0x001C;

// The messages that take the tip away at once.
bool PopsTheTip(UINT message)
{
    // Presses, double clicks, key downs and the wheel count. Button releases are not listed, since
    // the press before them has already taken the tip away.
    switch (message) {
    case 0x00A1: case 0x00A3: case 0x00A4: case 0x00A6: case 0x00A7: case 0x00A9:  // non-client buttons
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MOUSEWHEEL: return true;
    default: return false;
    }
}

QRegion RegionOf(const CRgn* pRgn)
{
    // A null region, or one whose data is missing or of another kind, becomes an empty region that
    // contains no point.
    const auto& data = pRgn ? pRgn->Data() : nullptr;
    return data && data->kind == gdi::Kind::Region ? static_cast<const gdi::RegionData*>(data.get())->rgn : QRegion();
}

// The mean of each bw x bh window of the grey mask, positions outside counting as 255, over 255.
std::vector<double> BoxBlur(const QImage& mask, int bw, int bh)
{
    const int w = mask.width(), h = mask.height();
    std::vector<double> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1.0);
    // The loops visit 2 * rx + 1 columns, which equals bw only when bw is odd: 7 gives 3 on each
    // side and 7 in all, while 6 would also visit 7 but divide by 6. OnPaint therefore passes odd
    // sizes.
    const int rx = bw / 2, ry = bh / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Every pixel reads its whole window again, so the cost grows with the image area
            // times bw * bh. A 224 x 96 mask with a 7 x 7 window takes about a million reads.
            long sum = 0;
            for (int dy = -ry; dy <= ry; ++dy)
                for (int dx = -rx; dx <= rx; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    sum += sx < 0 || sy < 0 || sx >= w || sy >= h ? 255 : qGray(mask.pixel(sx, sy));
                }
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                static_cast<double>(sum) / (bw * bh) / 255.0;
        }
    return out;
}

QImage ImageOfDC(CImageDC& dc)
{
    dc.Flush();
    // The deep copy stays valid after the DC is gone and does not change with later drawing into
    // it.
    return dc.GetImage()->copy();
}

}  // namespace

CFOToolTipsWnd::CFOToolTipsWnd()
    : m_crFill1(GetSysColor(COLOR_INFOBK)), m_crFill2(GetSysColor(COLOR_INFOBK))
{
    m_pFrameBrush = new CBrush;
    m_pFrameBrush->CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
    SetBalloonStyle(TRUE);
}

CFOToolTipsWnd::~CFOToolTipsWnd()
{
    // Inside a destructor the virtual call reaches this class's DeleteFonts, so a derived class
    // that overrides it has to release its own fonts itself.
    DeleteFonts();
    delete m_pRegion;
    delete m_pFrameBrush;
}

BOOL CFOToolTipsWnd::Create(CWnd* pOwner, BOOL bBalloon)
{
    // The window starts hidden with an empty rectangle; ShowTip gives it a place and size each
    // time a tip appears.
    if (!CreateEx(kTipExStyles, u"CFOToolTipsWnd", nullptr, WS_POPUP, CRect(0, 0, 0, 0), pOwner, 0))
        return FALSE;
    if (QWidget* w = GetWidget()) {
        // Shown over the canvas without ever taking the activation or the focus.
        w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setFocusPolicy(Qt::NoFocus);
        // The window system tells the program, not its windows, that it lost the activation.
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, w, [this](Qt::ApplicationState state) {
            // The widget is the context of the connection, so Qt ends the connection along with
            // the widget. The message arrives in OnWndMsg, where the zero wParam pops the tip.
            if (state != Qt::ApplicationActive)
                SendMessage(kActivateApp, FALSE, 0);
        });
    }
    CreateFonts();
    SetBalloonStyle(bBalloon);
    m_pOwner = pOwner;
    return TRUE;
}

BOOL CFOToolTipsWnd::DestroyWindow()
{
    if (!IsWindow())
        return FALSE;
    // The timers are stopped and the tip hidden while the window still exists.
    Pop();
    m_pOwner = nullptr;
    return CWnd::DestroyWindow();
}

void CFOToolTipsWnd::SetBalloonStyle(BOOL bBalloon)
{
    // Either style overwrites all nine metrics, so single values belong after this call and after
    // Create, which calls it too. The plain style has no tail, which lets BuildBalloonRegion stop
    // after the body.
    if (bBalloon)
        m_metrics = {16, 16, 12, 12, 12, 16, 16, 0, 0};
    else
        m_metrics = {0, 0, 3, 1, 0, 0, 0, 0, 0};
}

void CFOToolTipsWnd::SetBalloonValue(int nIndex, int nValue)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_metrics.size()))
        m_metrics[static_cast<std::size_t>(nIndex)] = nValue;
}

int CFOToolTipsWnd::GetBalloonValue(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_metrics.size()) ? m_metrics[static_cast<std::size_t>(nIndex)] : 0;
}

void CFOToolTipsWnd::SetDelayTime(int nKind, int nMilliseconds)
{
    if (nKind == 2)
        m_nAutoPop = nMilliseconds;
    else if (nKind == 3)
        m_nInitial = nMilliseconds;
}

int CFOToolTipsWnd::GetDelayTime(int nKind) const { return nKind == 2 ? m_nAutoPop : nKind == 3 ? m_nInitial : 0; }

void CFOToolTipsWnd::SetFillColors(COLORREF cr1, COLORREF cr2)
{
    m_crFill1 = cr1;
    m_crFill2 = cr2;
}

void CFOToolTipsWnd::SetFrameBrush(COLORREF cr, int nWidth, int nHeight)
{
    // With a width or height of zero or less the pointer stays null, and FrameRegion then draws
    // nothing.
    delete m_pFrameBrush;
    m_pFrameBrush = nullptr;
    m_nFrameWidth = nWidth;
    m_nFrameHeight = nHeight;
    if (nWidth > 0 && nHeight > 0) {
        m_pFrameBrush = new CBrush;
        m_pFrameBrush->CreateSolidBrush(cr);
    }
}

void CFOToolTipsWnd::SetShadow(int nOffsetX, int nOffsetY, int nDarkness, BOOL bBlur, int nBlurWidth, int nBlurHeight)
{
    m_nShadowX = nOffsetX;
    m_nShadowY = nOffsetY;
    // The clamp keeps the shadow's grey within 0 to 255: OnPaint turns darkness 0 into 255, which
    // leaves the background as it is, and 100 into 0, which is black.
    m_nDarkness = std::clamp(nDarkness, 0, 100);
    m_bBlur = bBlur;
    m_nBlurWidth = nBlurWidth;
    m_nBlurHeight = nBlurHeight;
}

void CFOToolTipsWnd::CreateFonts()
{
    // Releases the earlier pair first, so a repeated call leaks no fonts.
    DeleteFonts();
    LOGFONT lf{};
    std::memcpy(lf.lfFaceName, u"Arial", sizeof(u"Arial"));
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lf.lfClipPrecision = kClipPrecision;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfItalic = FALSE;
    lf.lfUnderline = FALSE;
    // A negative height asks GDI for the character height instead of the cell height. The body
    // font below reuses this record with only the weight changed.
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    m_pTitleFont = new CFont;
    m_pTitleFont->CreateFontIndirect(&lf);
    lf.lfWeight = FW_NORMAL;
    m_pBodyFont = new CFont;
    m_pBodyFont->CreateFontIndirect(&lf);
}

void CFOToolTipsWnd::DeleteFonts()
{
    delete m_pTitleFont;
    delete m_pBodyFont;
    m_pTitleFont = nullptr;
    m_pBodyFont = nullptr;
}

// ---------------------------------------------------------------------------------------
// When to show

CPoint CFOToolTipsWnd::GetCursorScreenPos() const
{
    const QPoint p = QCursor::pos();
    return CPoint(p.x(), p.y());
}

CRect CFOToolTipsWnd::GetDesktopRect() const
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    // The virtual geometry spans all screens, so left and top may be negative when a screen lies
    // left of or above the primary one. QRect::right() is one less than left plus width, while
    // CRect wants the exclusive edge, hence the sums below.
    const QRect r = pScreen ? pScreen->virtualGeometry() : QRect(0, 0, 1024, 768);
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

HWND CFOToolTipsWnd::WindowFromScreenPoint(CPoint pt) const
{
    QWidget* w = QApplication::widgetAt(QPoint(pt.x, pt.y));
    QWidget* mine = GetWidget();
    // The answer is either this tip's own handle or null; other windows are not told apart.
    return w && mine && (w == mine || mine->isAncestorOf(w)) ? GetSafeHwnd() : nullptr;
}

BOOL CFOToolTipsWnd::IsCursorOverTip() const
{
    // The visibility test also covers a tip without a window: its null handle would otherwise
    // equal the null that means the cursor is elsewhere.
    return IsWindowVisible() && WindowFromScreenPoint(GetCursorScreenPos()) == GetSafeHwnd();
}

BOOL CFOToolTipsWnd::QueryOwnerTip(HWND hTool, CPoint ptClient, CFOToolTipInfo& tip)
{
    // Every query sets the auto-pop time to 7 seconds, replacing a value from SetDelayTime. It
    // runs before the tip is shown, so a tip reached through RelayEvent uses this time.
    m_nAutoPop = 7000;
    auto* pCore = dynamic_cast<CFOViewCore*>(m_pOwner);
    if (!pCore || !m_pOwner || hTool != m_pOwner->GetSafeHwnd())
        return FALSE;
    FOToolTipRecord record;
    const POINT pt{ptClient.x, ptClient.y};
    if (!pCore->GetToolTipText(&pt, &record))
        return FALSE;
    tip.hTool = hTool;
    tip.rect = record.rcTool;
    tip.strText = record.strText;
    // The record brings only a rectangle and text, so with no bits set ShowTip takes all style
    // members from the defaults.
    tip.nMask = 0;
    return TRUE;
}

void CFOToolTipsWnd::RelayEvent(const MSG* pMsg)
{
    if (!pMsg || !m_pOwner || !IsWindow())
        return;
    if (PopsTheTip(pMsg->message)) {
        Pop();
        return;
    }
    if (pMsg->message != WM_MOUSEMOVE)
        return;
    const CPoint ptScreen(pMsg->pt);
    // The window system can send a mouse move without any movement, for example when a window
    // appears under the cursor. Without this test such a message would hide the tip that has just
    // been shown.
    if (ptScreen == m_ptLastMouse)
        return;
    m_ptLastMouse = ptScreen;
    CPoint ptClient = ptScreen;
    m_pOwner->ScreenToClient(&ptClient);
    if (IsCursorOverTip()) {
        Hide();
        return;
    }
    // The canvas windows have no child windows of their own that carry tips: the owner answers.
    const HWND hTool = m_pOwner->GetSafeHwnd();
    CFOToolTipInfo tip;
    if (QueryOwnerTip(hTool, ptClient, tip)) {
        // m_hTool and m_tip describe the last tip that ShowTip took over. A move inside the same
        // rectangle hides it and starts no new one, so a popped tip stays away until the mouse
        // crosses a place without a tip or one with another rectangle.
        if (hTool == m_hTool && tip.rect == m_tip.rect)
            Hide();
        else
            Show(hTool, tip, TRUE);
        return;
    }
    m_hTool = nullptr;
    m_tip.rect.SetRectEmpty();
    // Hide does nothing while a tip is still waiting out its delay, as the state is then kHidden.
    // The show timer has to be stopped separately, or that tip could still appear.
    KillTimer(kShowTimer);
    Hide();
}

BOOL CFOToolTipsWnd::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    // The event is only observed here; whether the message is consumed is left to the base class.
    return CWnd::PreTranslateMessage(pMsg);
}

void CFOToolTipsWnd::Show(HWND hTool, const CFOToolTipInfo& tip, BOOL bDelayed)
{
    if (m_nState == kShowing || m_nState == kShown)
        Hide();
    m_hPendingTool = hTool;
    m_pendingTip = tip;
    // Hide normally leaves the state at kHidden. It is still kHiding only when this call arrives
    // from within EndHide's ShowWindow; the tip is then parked, and EndHide starts it once the
    // hiding is done.
    if (m_nState != kHidden) {
        m_bShowWaiting = TRUE;
        m_bWaitingDelayed = bDelayed && m_nInitial != 0;
        return;
    }
    StartShow(bDelayed);
}

void CFOToolTipsWnd::StartShow(BOOL bDelayed)
{
    // Setting a timer that is already running restarts it, so each move over a new tip's area
    // begins the delay again and the tip waits for the mouse to rest. Without a delay OnTimer is
    // called directly and makes the same checks.
    if (bDelayed && m_nInitial != 0)
        SetTimer(kShowTimer, static_cast<UINT>(m_nInitial), nullptr);
    else
        OnTimer(kShowTimer);
}

void CFOToolTipsWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kShowTimer) {
        KillTimer(kShowTimer);
        // A cursor that is no longer at the last relayed point has moved on without this window
        // hearing of it, so the tip is dropped.
        if (GetCursorScreenPos() != m_ptLastMouse) {
            Hide();
            return;
        }
        if (m_nState != kHidden)
            return;
        m_nState = kShowing;
        ShowTip();
        m_nState = kShown;
        // An auto-pop time of 0 sets no timer; the tip then stays until a message or a move takes
        // it away.
        if (m_nAutoPop != 0)
            SetTimer(kPopTimer, static_cast<UINT>(m_nAutoPop), nullptr);
        return;
    }
    if (nIDEvent == kPopTimer) {
        EndHide();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CFOToolTipsWnd::EndHide()
{
    KillTimer(kShowTimer);
    KillTimer(kPopTimer);
    // ShowWindow below can lead back into this method; the kHiding state ends such a nested call.
    if (m_nState == kHiding)
        return;
    m_nState = kHiding;
    ShowWindow(SW_HIDE);
    m_nState = kHidden;
    if (m_bShowWaiting) {
        // Cleared before the start, because StartShow without a delay shows the tip at once and
        // may come back here.
        m_bShowWaiting = FALSE;
        StartShow(m_bWaitingDelayed);
    }
}

void CFOToolTipsWnd::Hide()
{
    if (m_nState == kShowing || m_nState == kShown)
        EndHide();
}

void CFOToolTipsWnd::Pop()
{
    // Unlike Hide, this also drops a tip that is waiting for its delay or parked behind a hide.
    // The state is overwritten first, so the test below asks the window itself whether it is
    // visible.
    m_nState = kHidden;
    m_bShowWaiting = FALSE;
    KillTimer(kShowTimer);
    KillTimer(kPopTimer);
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

BOOL CFOToolTipsWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kActivateApp) {
        if (!wParam)
            Pop();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (message == WM_SETCURSOR) {
        ::SetCursor(AfxLoadCursor(32512, TRUE));
        if (pResult)
            *pResult = TRUE;
        // Answering TRUE keeps the default handling from replacing the cursor just set.
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------
// Where and how large

void CFOToolTipsWnd::SplitTipText(const CString& strText, CString& strTitle, std::vector<CString>& body)
{
    strTitle.Empty();
    body.clear();
    int nStart = 0;
    bool bFirst = true;
    const int n = strText.GetLength();
    // "T@a@b" gives the title T and the parts a and b; "abc" gives no title and the part abc. "T@"
    // gives a title and no parts, since the loop stops at the end of the text, while "T@@b" keeps
    // an empty part in the middle.
    while (nStart < n) {
        const int nAt = strText.Find(u'@', nStart);
        const CString strPart = nAt < 0 ? strText.Mid(nStart) : strText.Mid(nStart, nAt - nStart);
        if (bFirst && nAt >= 0)
            strTitle = strPart;
        else
            body.push_back(strPart);
        bFirst = false;
        if (nAt < 0)
            break;
        nStart = nAt + 1;
    }
}

int CFOToolTipsWnd::WrapText(CDC* pDC, const CString& strText, int nWidth, std::vector<CString>& lines)
{
    lines.clear();
    CString strLine, strSpaces;
    const int n = strText.GetLength();
    bool bEndedWithBreak = false;
    for (int i = 0; i < n;) {
        const TCHAR c = strText[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(strLine);
            strLine.Empty();
            strSpaces.Empty();
            i += c == u'\r' && i + 1 < n && strText[i + 1] == u'\n' ? 2 : 1;
            bEndedWithBreak = true;
            continue;
        }
        bEndedWithBreak = false;
        // Spaces are held back until a word follows on the same line, so those at a line's end are
        // dropped and do not count towards its width.
        if (c == u' ') {
            strSpaces += c;
            ++i;
            continue;
        }
        int j = i;
        while (j < n && strText[j] != u' ' && strText[j] != u'\r' && strText[j] != u'\n')
            ++j;
        const CString strWord = strText.Mid(i, j - i);
        const CString strTry = strLine + strSpaces + strWord;
        // An empty line takes any word, so a word wider than nWidth stands alone and uncut.
        // Without this test an empty line would be pushed before it.
        if (strLine.IsEmpty() || pDC->GetTextExtent(strTry).cx <= nWidth) {
            strLine = strTry;
        } else {
            lines.push_back(strLine);
            strLine = strWord;
        }
        strSpaces.Empty();
        i = j;
    }
    // A closing break yields one more, empty line: "a" followed by a newline gives two lines,
    // while an empty text gives none.
    if (!strLine.IsEmpty() || bEndedWithBreak)
        lines.push_back(strLine);
    return static_cast<int>(lines.size());
}

CSize CFOToolTipsWnd::CalcSize(CDC* pDC, const CString& strText)
{
    CFont* pOld = m_pBodyFont ? pDC->SelectObject(m_pBodyFont) : nullptr;
    const auto wrappedHeight = [&](const CString& str) {
        std::vector<CString> lines;
        WrapText(pDC, str, kWrapWidth, lines);
        int h = 0;
        // An empty line is measured as a space so that it still adds a full line's height.
        for (const CString& line : lines)
            h += pDC->GetTextExtent(line.IsEmpty() ? CString(u" ") : line).cy;
        return h;
    };
    // For "T@a" with 15-pixel lines and a border of 1 the height is 2 + 15 for the text after the
    // @ + 15 for the X in the title's place + 10, so 42. Lines are wrapped at 180 although the
    // text rectangle is 200 wide, which leaves some slack when they are drawn.
    int h = 2 * GetSystemMetrics(SM_CYBORDER);
    for (int nAt = strText.Find(u'@'); nAt >= 0; nAt = strText.Find(u'@', nAt + 1))
        h += wrappedHeight(strText.Mid(nAt + 1));
    h += wrappedHeight(CString(u"X"));
    if (pOld)
        pDC->SelectObject(pOld);
    return CSize(kTextWidth, h + 10);
}

CFOToolTipsWnd::Placement CFOToolTipsWnd::PlaceBalloon(CPoint pt, int nDirection, const CRect& rcBody,
                                                       const CRect& rcText, const CRect& rcDesktop) const
{
    const int nTail = m_metrics[5], nOffset = m_metrics[6];
    const int w = rcBody.Width(), hb = rcBody.Height();
    // Side 0 hangs the balloon below the cursor with the tail on top, side 1 puts it above.
    // Position 0 lets it reach to the right, position 1 to the left. The default 16 is therefore
    // above and to the right. Each axis flips at most once, so a balloon that fits neither way
    // keeps the flipped choice.
    int nSide = nDirection / 16, nPos = nDirection % 16;
    if (nPos == 0 && rcDesktop.right < pt.x + w - nTail)
        nPos = 1;
    else if (nPos == 1 && pt.x + nTail - w < rcDesktop.left)
        nPos = 0;
    if (nSide == 0 && rcDesktop.bottom < pt.y + hb + nTail)
        nSide = 1;
    else if (nSide == 1 && pt.y - (hb + nTail) < rcDesktop.top)
        nSide = 0;
    Placement place;
    // On a 1000 x 800 desktop with the cursor at (900, 50), a 224 x 80 body, tail 16 and direction
    // 16, the right edge would be 1108 and the top -46, so both axes flip and the direction
    // becomes 1. The anchor is then (208, 0) and the window starts at (692, 50) with the size 224
    // x 96.
    place.nDirection = nSide * 16 + nPos;
    const int hw = hb + nTail;
    place.ptAnchor = CPoint(nPos == 0 ? nOffset : w - nOffset, nSide == 0 ? 0 : hw);
    // Near the left edge the tail's tip slides along the balloon instead of the window leaving the
    // desktop: with the cursor at x 5 and an offset of 16 the anchor becomes 5 and the window
    // starts at 0. The other branch does the same on the right.
    if (nPos == 0 && pt.x - place.ptAnchor.x < rcDesktop.left)
        place.ptAnchor.x = pt.x - rcDesktop.left;
    else if (nPos == 1 && rcDesktop.right < pt.x + w - place.ptAnchor.x)
        place.ptAnchor.x = pt.x + w - rcDesktop.right;
    place.rcBody = rcBody;
    place.rcText = rcText;
    if (nSide == 0) {
        place.rcBody.OffsetRect(0, nTail);
        place.rcText.OffsetRect(0, nTail);
    }
    place.rcWindow = CRect(CPoint(pt.x - place.ptAnchor.x, pt.y - place.ptAnchor.y), CSize(w, hw));
    return place;
}

void CFOToolTipsWnd::BuildBalloonRegion(CRgn& rgn, int nDirection, CPoint ptAnchor, CSize size) const
{
    const int nTail = m_metrics[5], nBase = m_metrics[4], nOffset = m_metrics[6];
    const bool bTop = nDirection / 16 == 0;
    const int nTop = bTop ? nTail : 0, nBottom = bTop ? size.cy : size.cy - nTail;
    // The right and bottom edges of a GDI region are exclusive, hence the added pixel.
    rgn.CreateRoundRectRgn(0, nTop, size.cx + 1, nBottom + 1, m_metrics[0], m_metrics[1]);
    if (nTail == 0 || nBase == 0)
        return;
    const int nEdge = bTop ? nTop : nBottom;
    // The tail's base keeps its place while the tip follows the anchor, so a shifted anchor only
    // slants the tail. At width 224 with offset 16 and base 12 it spans 16 to 28 for position 0
    // and 196 to 208 for position 1.
    const int x0 = nDirection % 16 == 0 ? nOffset : size.cx - nOffset - nBase;
    const POINT tail[3] = {{ptAnchor.x, ptAnchor.y}, {x0, nEdge}, {x0 + nBase, nEdge}};
    CRgn rgnTail;
    rgnTail.CreatePolygonRgn(tail, 3, ALTERNATE);
    rgn.CombineRgn(&rgn, &rgnTail, RGN_OR);
}

void CFOToolTipsWnd::ShowTip()
{
    // From here on RelayEvent compares the mouse with this tip; until now it was only pending.
    m_hTool = m_hPendingTool;
    m_tip = m_pendingTip;
    if (!(m_tip.nMask & CFOToolTipInfo::kDirection))
        m_tip.nDirection = m_nDefDirection;
    if (!(m_tip.nMask & CFOToolTipInfo::kFillKind))
        m_tip.nFillKind = m_nDefFill;
    if (!(m_tip.nMask & CFOToolTipInfo::kBehaviour))
        m_tip.nBehaviour = m_nDefBehaviour;
    if (!(m_tip.nMask & CFOToolTipInfo::kTransparency))
        m_tip.nTransparency = m_nDefTransparency;
    if (!(m_tip.nMask & CFOToolTipInfo::kFillColors)) {
        m_tip.crFill1 = m_crFill1;
        m_tip.crFill2 = m_crFill2;
    }
    if (m_tip.strText.IsEmpty())
        return;
    // A one-pixel image is enough, as this DC serves only to measure text.
    CImageDC measure(1, 1);
    const CSize size = CalcSize(&measure, m_tip.strText);
    const int mx = m_metrics[2], my = m_metrics[3];
    CRect rcText(0, 0, size.cx, size.cy);
    rcText.OffsetRect(mx, my);
    // With the balloon margins of 12 the body is 224 wide and the text runs from x 12 to 212.
    const CRect rcBody(0, 0, size.cx + 2 * mx, size.cy + 2 * my);
    const Placement place = PlaceBalloon(m_ptLastMouse, m_tip.nDirection, rcBody, rcText, GetDesktopRect());
    m_rcWindow = place.rcWindow;
    m_rcBody = place.rcBody;
    m_rcText = place.rcText;
    m_tip.nDirection = place.nDirection;

    delete m_pRegion;
    m_pRegion = new CRgn;
    BuildBalloonRegion(*m_pRegion, place.nDirection, place.ptAnchor, m_rcWindow.Size());
    // The next paint has to read the screen again, because the tip may appear in another place.
    m_pBackground.reset();
    // Solid fill: the body's colour also covers the tail's strip.
    m_pBalloon = std::make_unique<QImage>(m_rcWindow.Width(), m_rcWindow.Height(), QImage::Format_RGB32);
    m_pBalloon->fill(QColor(GetRValue(m_tip.crFill1), GetGValue(m_tip.crFill1), GetBValue(m_tip.crFill1)));
    m_nShownTransparency = m_tip.nTransparency;

    CRgn window;
    window.CreateRectRgn(0, 0, 0, 0);
    window.CopyRgn(m_pRegion);
    CSize sizeWindow = m_rcWindow.Size();
    if (m_nShadowX != 0 || m_nShadowY != 0) {
        CRgn shadow;
        shadow.CreateRectRgn(0, 0, 0, 0);
        shadow.CopyRgn(m_pRegion);
        shadow.OffsetRgn(m_nShadowX, m_nShadowY);
        window.CombineRgn(&window, &shadow, RGN_OR);
        // The window has to hold the shadow as well: with the default offset of 4 and 4 a 224 x 96
        // balloon gets a 228 x 100 window.
        sizeWindow += CSize(std::abs(m_nShadowX), std::abs(m_nShadowY));
    }
    if (QWidget* w = GetWidget())
        w->setMask(RegionOf(&window));
    // Showing comes last, since a paint it causes needs the balloon image, the region and the
    // rectangles set above.
    SetWindowPos(nullptr, m_rcWindow.left, m_rcWindow.top, sizeWindow.cx, sizeWindow.cy, kTipShowFlags);
}

// ---------------------------------------------------------------------------------------
// Painting

void CFOToolTipsWnd::DrawTipText(CDC* pDC)
{
    CFont* pOld = pDC->SelectObject(m_pBodyFont);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    const int nLine = pDC->GetTextExtent(CString(u"A")).cy;
    int y = m_rcText.top + 2 * GetSystemMetrics(SM_CYBORDER);
    CString strTitle;
    std::vector<CString> body;
    SplitTipText(m_tip.strText, strTitle, body);
    // The test looks for the separator, not for a title, so "@a" still leaves room for an empty
    // title line and matches the height CalcSize counted.
    if (m_tip.strText.Find(u'@') >= 0) {
        pDC->SelectObject(m_pTitleFont);
        CRect rc(m_rcText.left, y, m_rcText.right, y + nLine + 2);
        pDC->DrawText(strTitle, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SelectObject(m_pBodyFont);
        y += nLine + 7;
    }
    for (const CString& strPart : body) {
        CRect rc(m_rcText.left, y, m_rcText.right, m_rcText.bottom);
        pDC->DrawText(strPart, &rc, DT_WORDBREAK | DT_VCENTER);
        // A part that wraps pushes the next one below its last line.
        CRect rcLines(m_rcText.left, y, m_rcText.right, y);
        pDC->DrawText(strPart.IsEmpty() ? CString(u" ") : strPart, &rcLines, DT_WORDBREAK | DT_CALCRECT);
        // A part that takes two 15-pixel lines moves the next one down by 32; an empty part still
        // takes one line.
        y += std::max(nLine, rcLines.Height()) + 2;
    }
    pDC->SelectObject(pOld);
}

void CFOToolTipsWnd::FrameRegion(CDC* pDC)
{
    if (m_pRegion && m_pFrameBrush && m_nFrameWidth > 0 && m_nFrameHeight > 0)
        pDC->FrameRgn(m_pRegion, m_pFrameBrush, m_nFrameWidth, m_nFrameHeight);
}

void CFOToolTipsWnd::OnPaint()
{
    // The paint DC is made before the early return because it validates the update region;
    // otherwise the paint message would keep coming back.
    CPaintDC dc(this);
    if (!m_pBalloon || !m_pRegion)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = std::max(rcClient.Width(), m_pBalloon->width()), h = std::max(rcClient.Height(), m_pBalloon->height());

    // A: the balloon with its text and frame.
    CImageDC a(m_pBalloon->width(), m_pBalloon->height());
    {
        a.Flush();
        QPainter p(a.GetImage());
        p.drawImage(0, 0, *m_pBalloon);
    }
    DrawTipText(&a);
    FrameRegion(&a);
    const QImage imageA = ImageOfDC(a);

    // B: what the screen showed behind the window; flat white where it cannot be read.
    if (!m_pBackground) {
        // The screen is read once per shown tip. A later read would pick up the balloon itself, so
        // repaints use the kept image.
        CRect rcScreen;
        GetWindowRect(&rcScreen);
        QImage grab;
        if (QScreen* pScreen = QGuiApplication::primaryScreen())
            grab = pScreen->grabWindow(0, rcScreen.left, rcScreen.top, w, h).toImage();
        if (grab.isNull() || grab.width() < w || grab.height() < h) {
            grab = QImage(w, h, QImage::Format_RGB32);
            grab.fill(Qt::white);
        }
        m_pBackground = std::make_unique<QImage>(grab.convertToFormat(QImage::Format_RGB32));
    }
    // The shadow and balloon go into a copy, so the kept background stays clean and a repaint does
    // not darken it twice.
    QImage c = m_pBackground->copy();

    // The shadow darkens C under the balloon's shape moved by the offset.
    const QRegion region = RegionOf(m_pRegion);
    if (m_nShadowX != 0 || m_nShadowY != 0) {
        // MulDiv rounds, so darkness 50 gives 128. A transparency of 50 then lifts the grey to 128
        // + 63 = 191, which fades the shadow along with the balloon.
        const int g = MulDiv(255, 100 - m_nDarkness, 100);
        const int grey = g + (255 - g) * m_nShownTransparency / 100;
        QImage mask(imageA.width(), imageA.height(), QImage::Format_RGB32);
        mask.fill(Qt::white);
        {
            QPainter p(&mask);
            p.setClipRegion(region);
            p.fillRect(mask.rect(), QColor(grey, grey, grey));
        }
        std::vector<double> factors;
        if (m_bBlur) {
            // Setting the lowest bit makes the sizes odd, as BoxBlur needs: 6 becomes 7 and 7
            // stays.
            const int bw = m_nBlurWidth | 1, bh = m_nBlurHeight | 1;
            QImage shrunk(mask.size(), QImage::Format_RGB32);
            shrunk.fill(Qt::white);
            {
                QPainter p(&shrunk);
                // The shape is drawn smaller by the blur size, 217 x 89 for a 224 x 96 mask, so
                // that its softened edge stays within the mask.
                p.drawImage(QRect(bw / 2, bh / 2, std::max(1, mask.width() - bw), std::max(1, mask.height() - bh)), mask);
            }
            factors = BoxBlur(shrunk, bw, bh);
        } else {
            factors.resize(static_cast<std::size_t>(mask.width()) * static_cast<std::size_t>(mask.height()));
            for (int y = 0; y < mask.height(); ++y)
                for (int x = 0; x < mask.width(); ++x)
                    factors[static_cast<std::size_t>(y * mask.width() + x)] = qGray(mask.pixel(x, y)) / 255.0;
        }
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const double v = factors[static_cast<std::size_t>(y * mask.width() + x)];
                const int cx = x + m_nShadowX, cy = y + m_nShadowY;
                // A factor of 1 would change nothing and is skipped, as are points that the offset
                // moves off the image.
                if (!(v >= 0.0 && v < 1.0) || cx < 0 || cy < 0 || cx >= c.width() || cy >= c.height())
                    continue;
                const QRgb px = c.pixel(cx, cy);
                c.setPixel(cx, cy, qRgb(static_cast<int>(qRed(px) * v), static_cast<int>(qGreen(px) * v),
                                        static_cast<int>(qBlue(px) * v)));
            }
    }
    // A over C inside the balloon, at the tip's opacity.
    const int nOpacity = 100 - m_nShownTransparency;
    // This runs after the shadow, so the balloon covers the part of the shadow beneath it. Pixels
    // outside the region keep the background, shaded or not.
    for (int y = 0; y < imageA.height() && y < c.height(); ++y)
        for (int x = 0; x < imageA.width() && x < c.width(); ++x) {
            if (!region.contains(QPoint(x, y)))
                continue;
            const QRgb pa = imageA.pixel(x, y);
            if (nOpacity >= 100) {
                c.setPixel(x, y, pa);
                continue;
            }
            const QRgb pc = c.pixel(x, y);
            // At transparency 30 the opacity is 70, so a balloon value of 200 over a background of
            // 100 gives 140 + 30 = 170.
            const auto mix = [nOpacity](int va, int vc) { return va * nOpacity / 100 + vc * (100 - nOpacity) / 100; };
            c.setPixel(x, y, qRgb(mix(qRed(pa), qRed(pc)), mix(qGreen(pa), qGreen(pc)), mix(qBlue(pa), qBlue(pc))));
        }
    CImageDC out(c.width(), c.height());
    {
        out.Flush();
        QPainter p(out.GetImage());
        p.drawImage(0, 0, c);
    }
    // The finished picture reaches the window in a single copy, so the steps before it are not
    // seen on the screen.
    dc.BitBlt(0, 0, c.width(), c.height(), &out, 0, 0, SRCCOPY);
}
