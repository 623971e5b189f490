/*
 * Runs the drop-down month calendar of a date field. FOInstallDateDropWindows registers a factory
 * whose adapter opens a popup; the popup's OnCreate builds the calendar child, takes over its size
 * and gives it the mouse capture. A press on a day goes from WindowProc through OnPressInside and
 * Notify to the popup's OnNotify, then to the owner window and, as a queued call, to the date
 * field. A press outside or a lost activation takes the close path instead. Queued calls do
 * nothing once the token they share with the adapter has expired.
 */
#include "inplace/fodatedropwnd.h"

#include "dc.h"
#include "forms/foformedits.h"
#include "kit/fokitutil.h"
#include "windc.h"
#include "support/foglobals.h"
#include "coll.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>

#include <functional>
#include <memory>

IMPLEMENT_DYNAMIC(CFODateMonthCalCtrl, CWnd)
IMPLEMENT_DYNAMIC(CFODateDropWnd, CWnd)

namespace {

constexpr int kDropCellWidth = 30;
constexpr int kDropRowHeight = 20;
constexpr DWORD kDropExToolWindow = 0x0080;  // WS_EX_TOOLWINDOW
constexpr UINT kDropWmMenuSelect = 0x011F;
constexpr UINT kDropWmParentNotify = 0x0210;

// The mouse button held down now (left, then middle, then right); 0 for none.
UINT DropHeldButtonDown()
{
    // GetAsyncKeyState sets the top bit of its signed 16-bit result while the key is down, so a
    // negative value means held.
    if (GetAsyncKeyState(VK_LBUTTON) < 0)
        return WM_LBUTTONDOWN;
    if (GetAsyncKeyState(VK_MBUTTON) < 0)
        return WM_MBUTTONDOWN;
    if (GetAsyncKeyState(VK_RBUTTON) < 0)
        return WM_RBUTTONDOWN;
    return 0;
}

}  // namespace

// ---- Month calendar

CFODateMonthCalCtrl::CFODateMonthCalCtrl() : m_pMonth(std::make_unique<CFOYueObj>(-1, -1, 1))
{
    m_selected = FODateToday();
}

CFODateMonthCalCtrl::~CFODateMonthCalCtrl() = default;

BOOL CFODateMonthCalCtrl::Create(DWORD dwStyle, const POINT& pt, CWnd* pParent, UINT nId)
{
    RECT rc{};
    GetMinReqRect(&rc);
    return CWnd::Create(nullptr, nullptr, dwStyle, CRect(pt.x, pt.y, pt.x + rc.right, pt.y + rc.bottom), pParent, nId);
}

BOOL CFODateMonthCalCtrl::GetMinReqRect(RECT* pRect) const
{
    // The height does not depend on the month, so the window keeps its size when the month turns.
    // The width is 7 * 30 = 210 plus the margin on both sides.
    if (!pRect)
        return FALSE;
    // Seven columns and eight rows, with the month's margins.
    *pRect = RECT{0, 0, 7 * kDropCellWidth + 2 * m_pMonth->m_nMargin, 8 * kDropRowHeight + 2 * m_pMonth->m_nMargin};
    return TRUE;
}

BOOL CFODateMonthCalCtrl::SizeMinReq()
{
    RECT rc{};
    GetMinReqRect(&rc);
    SetWindowPos(nullptr, 0, 0, rc.right, rc.bottom, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

void CFODateMonthCalCtrl::ShowMonth(int nYear, int nMonth)
{
    auto pMonth = std::make_unique<CFOYueObj>(nYear, nMonth, 1);
    m_pMonth = std::move(pMonth);
    Layout();
    if (GetSafeHwnd())
        Invalidate();
}

void CFODateMonthCalCtrl::Layout()
{
    // Without a window there is no client rectangle, so a default of 218 by 168 stands in and the
    // month can still be laid out.
    CRect rc(0, 0, 7 * kDropCellWidth + 8, 8 * kDropRowHeight + 8);
    if (GetSafeHwnd())
        GetClientRect(&rc);
    m_pMonth->m_rcDraw = rc;
    // The cells belong to the previous rectangle; they are dropped so that hit tests and drawing
    // do not use old positions.
    m_pMonth->RemoveAllCells();
    // The title cells as the month draws them.
    const int w = m_pMonth->m_nColumnWidth, h = m_pMonth->m_nRowHeight;
    m_pMonth->m_rcTitleLeft = CRect(rc.left + 1, rc.top + 1, rc.left + 1 + w, rc.top + 1 + h);
    m_pMonth->m_rcTitleRight = CRect(rc.right - 1 - w, rc.top + 1, rc.right - 1, rc.top + 1 + h);
}

BOOL CFODateMonthCalCtrl::SetCurSel(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return FALSE;
    // Selecting from code sends no notification; only a press on a day does.
    m_selected = date;
    ShowMonth(date.GetYear(), date.GetMonth());
    return TRUE;
}

CPoint CFODateMonthCalCtrl::GetDayPoint(int nDay)
{
    // The layout is refreshed first, so the point fits the window's present size. Days count from
    // 1 and cells from 0: day 15 is cell 14.
    Layout();
    if (CFODayObj* pDay = m_pMonth->GetCell(nDay - 1))
        return CRect(pDay->m_rect).CenterPoint();
    return CPoint(-1, -1);
}

void CFODateMonthCalCtrl::Draw(CDC* pDC)
{
    Layout();
    m_pMonth->Draw(pDC);
    // The selected day stands out.
    if (m_selected.GetStatus() == COleDateTime::valid && m_selected.GetYear() == m_pMonth->m_nYear &&
        m_selected.GetMonth() == m_pMonth->m_nMonth + 1)
        if (CFODayObj* pDay = m_pMonth->GetCell(m_selected.GetDay() - 1)) {
            // The whole month is already drawn, so the selected cell is filled over and its day
            // drawn a second time in the highlight colours.
            CRect rc(pDay->m_rect);
            pDC->FillSolidRect(&rc, FOGetGlobalResources().GetSysColor(COLOR_HIGHLIGHT));
            pDC->SetTextColor(FOGetGlobalResources().GetSysColor(COLOR_HIGHLIGHTTEXT));
            pDay->Draw(pDC);
        }
    // The arrows of the title cells.
    pDC->SetTextColor(m_pMonth->m_crTitleText);
    const int nOld = pDC->SetBkMode(TRANSPARENT);
    RECT rcLeft = m_pMonth->m_rcTitleLeft, rcRight = m_pMonth->m_rcTitleRight;
    pDC->DrawText(u"<", &rcLeft, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->DrawText(u">", &rcRight, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOld);
}

void CFODateMonthCalCtrl::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CFODateMonthCalCtrl::Notify(UINT nCode)
{
    // The structure lives on this stack frame. SendMessage returns only after the receiver is
    // done, so the pointer holds during the call, but a receiver that works later must take a
    // copy.
    FOMonthSelChange change{};
    change.hdr.hwndFrom = GetSafeHwnd();
    change.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    change.hdr.code = nCode;
    change.dtStart = m_selected;
    change.dtEnd = m_selected;
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change.hdr));
}

void CFODateMonthCalCtrl::OnPressInside(CPoint point)
{
    Layout();
    if (CRect(m_pMonth->m_rcTitleLeft).PtInRect(point) || CRect(m_pMonth->m_rcTitleRight).PtInRect(point)) {
        const bool bBack = CRect(m_pMonth->m_rcTitleLeft).PtInRect(point);
        // m_nMonth counts from 0 while ShowMonth takes 1 to 12. In December 2023 m_nMonth is 11,
        // so the right title cell gives 11 + 1 + 1 = 13, which wraps to month 1 of 2024.
        int y = m_pMonth->m_nYear, m = m_pMonth->m_nMonth + 1 + (bBack ? -1 : 1);
        if (m < 1) {
            m = 12;
            --y;
        } else if (m > 12) {
            m = 1;
            ++y;
        }
        // The dates end with January 100 and December 9999: no day beyond them can be picked.
        if (y >= 100 && y <= 9999)
            ShowMonth(y, m);
        return;
    }
    for (int i = 0, n = m_pMonth->GetCellCount(); i < n; ++i) {
        CFODayObj* pDay = m_pMonth->GetCell(i);
        if (!CRect(pDay->m_rect).PtInRect(point))
            continue;
        m_selected.SetDate(pDay->m_nYear, pDay->m_nMonth, pDay->m_nDay);
        Invalidate();
        // The handle is read before the first notification, because its receiver may destroy this
        // window. The second one goes out only if the handle still names a window, and no member
        // is touched after it.
        HWND h = GetSafeHwnd();
        Notify(FO_MCN_SELCHANGE);
        if (CWnd::IsWindowHandle(h))
            Notify(FO_MCN_SELECT);
        return;
    }
}

LRESULT CFODateMonthCalCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Lets one press through to the base class without the inside or outside test below. The mark
    // is cleared first, so the next press is treated normally.
    if (m_nPassOnce && message == m_nPassOnce) {
        m_nPassOnce = 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    switch (message) {
    case kDropWmMenuSelect:
        // These values mean that a menu has closed. The menu had taken the mouse, so it is
        // captured again; if a button is still down, its press is the one that closed the menu and
        // must not count as a click outside.
        if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
            SetCapture();
            m_nPassOnce = DropHeldButtonDown();
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        // With the capture held, points left of or above the window arrive as negative numbers.
        // The cast to short keeps the sign: 0xFFFB becomes -5, not 65531.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect rc;
        GetClientRect(&rc);
        if (rc.PtInRect(pt)) {
            SetCapture();
            if (message == WM_LBUTTONDOWN)
                OnPressInside(pt);
            return 0;
        }
        ReleaseCapture();
        // The close goes out in two ways: a posted message to the owner, or to the parent when no
        // owner is set, and a direct call to the drop window, whose subclass may act on it.
        CWnd* pTarget = m_pOwnerWnd ? m_pOwnerWnd : GetParent();
        if (pTarget)
            pTarget->PostMessage(FO_WM_CLOSE_DROPDOWN, 0, 0);
        if (auto* pDrop = dynamic_cast<CFODateDropWnd*>(GetParent()))
            pDrop->OnCloseRequest(0);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        // The base class handles the release first and may let go of the mouse. Capturing again
        // afterwards keeps later clicks outside coming here; the handle is tested in case the
        // window went away meanwhile.
        HWND h = GetSafeHwnd();
        CWnd::WindowProc(message, wParam, lParam);
        if (CWnd::IsWindowHandle(h))
            SetCapture();
        return 0;
    }
    case kDropWmParentNotify:
        // A destroyed child may have held the mouse, so the calendar takes it back.
        if (LOWORD(wParam) == WM_DESTROY)
            SetCapture();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Drop window

namespace {

// Tells the drop window of the application's activation changes.
class DropStateWatcher : public QObject {
public:
    explicit DropStateWatcher(CFODateDropWnd* pDrop) : m_pDrop(pDrop)
    {
        // The watcher is the context object of the connection, so deleting it also disconnects the
        // lambda. It holds a plain pointer to the drop window and must therefore be deleted before
        // that window object goes.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                m_pDrop->OnActivateApp(state == Qt::ApplicationActive);
            });
    }

private:
    CFODateDropWnd* m_pDrop;
};

}  // namespace

CFODateDropWnd::CFODateDropWnd(CWnd* pOwner, DWORD dwCalendarStyle)
    : m_pOwnerWnd(pOwner), m_dwCalendarStyle(dwCalendarStyle)
{
}

CFODateDropWnd::~CFODateDropWnd()
{
    // The watcher goes first, so no activation change can reach a half-destroyed object. The
    // calendar object is deleted last, because DestroyWindow still uses it to close the child
    // window.
    delete m_pWatcher;
    m_pWatcher = nullptr;
    if (GetSafeHwnd())
        DestroyWindow();
    delete m_pCalendar;
}

BOOL CFODateDropWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId, CCreateContext* pContext)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParent, nId, pContext);
}

int CFODateDropWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!(lpCreateStruct->style & WS_POPUP))
        ModifyStyleEx(0, kDropExToolWindow);
    m_pCalendar = new CFODateMonthCalCtrl;
    // The calendar is created hidden and shown only after both windows have their final size. When
    // this fails, the calendar object stays in m_pCalendar for the destructor to delete.
    if (!m_pCalendar->Create((m_dwCalendarStyle & ~WS_VISIBLE) | WS_CHILD, CPoint(0, 0), this, FO_ID_DROP_CALENDAR))
        return -1;
    m_pCalendar->SizeMinReq();
    m_pCalendar->SetOwnerWnd(m_pOwnerWnd);
    CRect rc;
    m_pCalendar->GetWindowRect(&rc);
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pCalendar->ShowWindow(SW_SHOW);
    // The calendar takes the mouse, not this window, since its WindowProc tells clicks inside from
    // clicks outside.
    m_pCalendar->SetCapture();
    m_pWatcher = new DropStateWatcher(this);
    return 0;
}

void CFODateDropWnd::OnActivateApp(BOOL bActive)
{
    if (bActive)
        return;
    // The message is posted, not sent, so the owner acts on it after this activation change has
    // been handled.
    if (m_pOwnerWnd && m_pOwnerWnd->IsWindow())
        m_pOwnerWnd->PostMessage(FO_WM_CLOSE_DROPDOWN, 1, 0);
    OnCloseRequest(1);
}

BOOL CFODateDropWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && (pHeader->code == FO_MCN_SELECT || pHeader->code == FO_MCN_SELCHANGE) && m_pOwnerWnd &&
        m_pOwnerWnd->IsWindow()) {
        // The owner gets the calendar's own structure while the calendar waits in SendMessage.
        const LRESULT lResult = m_pOwnerWnd->SendMessage(WM_NOTIFY, wParam, lParam);
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CFODateDropWnd::DestroyWindow()
{
    delete m_pWatcher;
    m_pWatcher = nullptr;
    // The calendar normally holds the mouse; it is released before the windows go, so that input
    // does not stay tied to a closed drop-down.
    ReleaseCapture();
    if (m_pCalendar && m_pCalendar->GetSafeHwnd())
        m_pCalendar->DestroyWindow();
    return CWnd::DestroyWindow();
}

// ---- The drop-down of a date field

namespace {

// The window of one drop-down: what it is told it hands to the date field, once the message
// that told it is over (the field deletes the drop-down when it closes it).
class FODateDropForShape : public CFODateDropWnd {
public:
    FODateDropForShape(CFODateTimeShape* pShape, CWnd* pOwner, std::shared_ptr<int> pAlive)
        : CFODateDropWnd(pOwner, WS_CHILD | WS_VISIBLE), m_pShape(pShape), m_pAlive(std::move(pAlive))
    {
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pChange = reinterpret_cast<const FOMonthSelChange*>(lParam);
        CFODateDropWnd::OnNotify(wParam, lParam, pResult);
        if (pChange && (pChange->hdr.code == FO_MCN_SELECT || pChange->hdr.code == FO_MCN_SELCHANGE)) {
            // The notification's data ends with the calendar's Notify, before the queued call
            // runs, so the call carries its own copy.
            FOMonthSelChange copy = *pChange;
            Later([copy, wParam](CFODateTimeShape* pShape) mutable {
                pShape->OnDateTimeNotify(wParam, &copy.hdr, nullptr);
            });
        }
        return TRUE;
    }
    void OnCloseRequest(WPARAM) override
    {
        Later([](CFODateTimeShape* pShape) { pShape->CloseDropDown(); });
    }
    void Later(std::function<void(CFODateTimeShape*)> fn)
    {
        // The lambda captures the token and the shape, never this window, which may be deleted
        // before the call runs. The token follows the life of the adapter, not of the shape, so
        // the adapter must be gone before the shape is.
        std::weak_ptr<int> alive = m_pAlive;
        CFODateTimeShape* pShape = m_pShape;
        QMetaObject::invokeMethod(
            qApp,
            [alive, pShape, fn] {
                if (!alive.expired())
                    fn(pShape);
            },
            Qt::QueuedConnection);
    }

private:
    CFODateTimeShape* m_pShape;
    std::shared_ptr<int> m_pAlive;
};

class FODateDropAdapter : public FODateDropWindow {
public:
    explicit FODateDropAdapter(CFODateTimeShape* pShape) : m_pShape(pShape), m_pAlive(std::make_shared<int>(0)) {}
    // The window holds a second reference to the token, so it expires once m_pWnd has been
    // destroyed with the other members.
    ~FODateDropAdapter() override { m_pAlive.reset(); }
    BOOL Open(CWnd* pOwner, const CPoint& ptScreen, const COleDateTime& date) override
    {
        m_pWnd = std::make_unique<FODateDropForShape>(m_pShape, pOwner, m_pAlive);
        // The popup starts at 1 by 1 and grows to the calendar's size in OnCreate, so the placing
        // below has to read the real size afterwards.
        if (!m_pWnd->CreateEx(kDropExToolWindow, nullptr, nullptr, WS_POPUP, CRect(ptScreen, CSize(1, 1)), nullptr, 0)) {
            m_pWnd.reset();
            return FALSE;
        }
        // Under the editor, kept in the work area.
        CRect rc;
        m_pWnd->GetWindowRect(&rc);
        const CRect rcWork = FOGetMonitorRectAtPoint(ptScreen.x, ptScreen.y);
        CPoint pt = ptScreen;
        // A window 220 wide at x 1800, with a work area ending at 1920, moves to x 1700. The left
        // and top limits come last, so a window larger than the work area still shows its upper
        // left corner.
        if (pt.x + rc.Width() > rcWork.right)
            pt.x = rcWork.right - rc.Width();
        if (pt.y + rc.Height() > rcWork.bottom)
            pt.y = rcWork.bottom - rc.Height();
        pt.x = std::max(pt.x, static_cast<LONG>(rcWork.left));
        pt.y = std::max(pt.y, static_cast<LONG>(rcWork.top));
        m_pWnd->SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // An invalid date leaves the selection at today, as the calendar's constructor set it.
        if (date.GetStatus() == COleDateTime::valid)
            m_pWnd->GetCalendar()->SetCurSel(date);
        // Shown without activation, so the editor above it is not deactivated by the drop-down.
        m_pWnd->ShowWindow(SW_SHOWNA);
        return TRUE;
    }
    BOOL IsWindow() override { return m_pWnd && m_pWnd->GetSafeHwnd(); }

private:
    CFODateTimeShape* m_pShape;
    std::shared_ptr<int> m_pAlive;
    std::unique_ptr<FODateDropForShape> m_pWnd;
};

// The caller receives a raw pointer; nothing here keeps or deletes the adapter.
FODateDropWindow* NewDateDrop(CFODateTimeShape* pShape) { return new FODateDropAdapter(pShape); }

}  // namespace

void FOInstallDateDropWindows() { FOSetDateDropFactory(&NewDateDrop); }
