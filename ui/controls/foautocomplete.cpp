// The completion list of edit controls.
#include "controls/foautocomplete.h"

#include "dc.h"
#include "gdiobj.h"
#include "windc.h"
#include "wnd_p.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QSizeGrip>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr DWORD kAutoListStyle = 0x400;
constexpr UINT kAutoListId = 1000;

constexpr DWORD kAutoToolWindow = 0x00000080;  // WS_EX_TOOLWINDOW

}  // namespace

// ---------------------------------------------------------------------------------------
// The list window

namespace {

// A press on the list's size grip.
class AutoGripFilter : public QObject {
public:
    AutoGripFilter(CFOAutoCompleteListWnd* pList, QObject* pParent) : QObject(pParent), m_pList(pList) {}

protected:
    // Returns false in every case, so the grip still gets the press and starts its own resizing.
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::MouseButtonPress)
            m_pList->BeginUserSizing();
        return false;
    }

private:
    CFOAutoCompleteListWnd* m_pList;
};

}  // namespace

// The present size is taken at once, so a press without a drag already fixes it. From then on
// ShowMatches uses m_rcUser instead of a size worked out from the matches.
void CFOAutoCompleteListWnd::BeginUserSizing()
{
    m_bUserSizing = true;
    GetWindowRect(&m_rcUser);
}

// A new height changes how many rows fit, so the page size and the scroll bar are worked out again
// after the bar has been moved.
void CFOAutoCompleteListWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Set from a press on the grip until the next ShowMatches, so sizes the list gives itself are
    // not recorded as the user's.
    if (m_bUserSizing)
        GetWindowRect(&m_rcUser);
    PositionScrollBar();
    UpdateScrollInfo();
    Invalidate();
}

void CFOAutoCompleteListWnd::UpdateMinimumSize()
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    CWnd* pControl = m_pOwner ? m_pOwner->GetControl() : nullptr;
    CRect rcControl(0, 0, 0, 0);
    if (pControl)
        pControl->GetWindowRect(&rcControl);
    const int cx = pControl ? rcControl.Width() : 4 * GetSystemMetrics(SM_CXHSCROLL);
    int cy = GetSystemMetrics(SM_CYFRAME) + 2 * GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CXHTHUMB);
    // For example, two rows of 26 with borders of 1 need 2 * 26 + 2 = 54; that becomes the least
    // height if the scroll-bar metrics ask for more.
    const int nAll = m_nCount * m_nItemHeight + 2 * GetSystemMetrics(SM_CYBORDER);
    if (m_nCount <= 8 && nAll < cy)
        cy = nAll;
    w->setMinimumSize(cx, cy);
}

// The window goes in the destructor's body, while the scroll bar member still exists.
CFOAutoCompleteListWnd::~CFOAutoCompleteListWnd()
{
    if (IsWindow())
        DestroyWindow();
}

QWidget* CFOAutoCompleteListWnd::NewWidget(QWidget*, const CREATESTRUCT&)
{
    // A frameless tool window on top that never takes the activation or the focus.
    auto* w = new ui::WndWidget(m_hWnd, nullptr,
                                Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                    Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

// Needs the window to exist already. A second call changes the owner and measures again but keeps
// the grip and the scroll bar.
BOOL CFOAutoCompleteListWnd::Attach(CFOPathAutoEdit* pOwner)
{
    if (!IsWindow())
        return FALSE;
    m_pOwner = pOwner;
    if (!m_pGrip) {
        // The grip alone resizes the list; the application losing the activation hides it.
        QWidget* w = GetWidget();
        m_pGrip = new QSizeGrip(w);
        m_pGrip->setCursor(Qt::SizeFDiagCursor);
        m_pGrip->installEventFilter(new AutoGripFilter(this, m_pGrip));
        HWND hSelf = GetSafeHwnd();
        // The widget is the connection's context, so Qt drops the connection together with the
        // widget; the handle is tested before the list is touched.
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, w, [this, hSelf](Qt::ApplicationState st) {
            if (st != Qt::ApplicationActive && CWnd::IsWindowHandle(hSelf))
                HideList();
        });
    }
    if (!m_scroll.IsWindow())
        m_scroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, GetSystemMetrics(SM_CYVSCROLL), 100), this, 0);
    PositionScrollBar();
    m_nFirstVisible = 0;
    UpdateScrollInfo();
    // A DC of one pixel is enough, as it only measures the font that OnPaint draws with.
    CImageDC dc(1, 1);
    CGdiObject* pOld = dc.SelectStockObject(DEFAULT_GUI_FONT);
    m_nItemHeight = dc.GetTextExtent(CString(u"Hg")).cy + 6;
    if (pOld)
        dc.SelectObject(pOld);
    return TRUE;
}

// Both arrays grow together, so one index names the same candidate in each; ShowMatches compares
// in one and copies the text from the other. Duplicates are kept and listed twice.
void CFOAutoCompleteListWnd::AddCandidate(const CString& strText)
{
    m_arCandidates.Add(strText);
    CString strUpper(strText);
    strUpper.MakeUpper();
    m_upperCandidates.push_back(strUpper);
}

BOOL CFOAutoCompleteListWnd::IsListVisible() const { return IsWindow() && IsWindowVisible(); }

BOOL CFOAutoCompleteListWnd::IsScrollBarShown() const { return m_scroll.IsWindow() && m_scroll.IsWindowVisible(); }

CRect CFOAutoCompleteListWnd::RowsRect() const
{
    CRect rc(0, 0, 0, 0);
    if (IsWindow())
        GetClientRect(&rc);
    rc.DeflateRect(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    // A window smaller than its own frame, or none yet, gives an empty rectangle rather than a
    // negative one.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

void CFOAutoCompleteListWnd::PositionScrollBar()
{
    if (!m_scroll.IsWindow())
        return;
    const CRect rc = RowsRect();
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    // Along the right edge of the rows, ending a scroll-bar height less one above their end.
    m_scroll.MoveWindow(rc.right - cx, rc.top, cx, std::max(0, rc.Height() - (GetSystemMetrics(SM_CYHSCROLL) - 1)), TRUE);
    if (m_pGrip) {
        // The grip sits in the corner that the shortened scroll bar leaves free, and is raised so
        // that the bar cannot cover it.
        const int nGrip = GetSystemMetrics(SM_CXHSCROLL);
        m_pGrip->setGeometry(rc.right - nGrip, rc.bottom - GetSystemMetrics(SM_CYVSCROLL), nGrip,
                             GetSystemMetrics(SM_CYVSCROLL));
        m_pGrip->raise();
    }
}

// Run after every change of the list's height or of the number of matches: both the page size and
// the range depend on them.
void CFOAutoCompleteListWnd::UpdateScrollInfo()
{
    const CRect rc = RowsRect();
    m_nPageSize = m_nItemHeight > 0 ? rc.Height() / m_nItemHeight : 0;
    // Keeps the last page full. With 20 matches and 8 rows a page, a first row of 15 is pulled
    // back to 12; with fewer matches than rows it becomes 0.
    if (m_nFirstVisible > m_nCount - m_nPageSize)
        m_nFirstVisible = std::max(0, m_nCount - m_nPageSize);
    if (!m_scroll.IsWindow())
        return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range ends at the last index, not at the count.
    si.nMax = std::max(0, m_nCount - 1);
    si.nPage = static_cast<UINT>(std::max(m_nPageSize, 0));
    si.nPos = m_nFirstVisible;
    m_scroll.SetScrollInfo(&si, TRUE);
    // Shown only when the matches do not fit: with 8 rows a page, 8 matches hide the bar (7 >= 8
    // fails) and 9 show it.
    m_scroll.ShowWindow(m_nCount - 1 >= m_nPageSize && m_nCount > 0 ? SW_SHOW : SW_HIDE);
}

CRect CFOAutoCompleteListWnd::OwnerFrameRect() const
{
    CRect rc(0, 0, 0, 0);
    CWnd* pControl = m_pOwner ? m_pOwner->GetControl() : nullptr;
    CWnd* pParent = pControl ? pControl->GetParent() : nullptr;
    if (pParent && pParent->IsWindow())
        pParent->GetWindowRect(&rc);
    return rc;
}

// Runs on each text change: filter, sort, copy the matches, then place the window and refresh the
// scroll bar. The window is shown last, so it appears with its rows ready.
int CFOAutoCompleteListWnd::ShowMatches(const CString& strText)
{
    CWnd* pControl = m_pOwner ? m_pOwner->GetControl() : nullptr;
    if (!pControl || strText.IsEmpty()) {
        HideList();
        return -1;
    }
    const int nBefore = m_nCount;
    m_arMatches.RemoveAll();
    CString strUpper(strText);
    strUpper.MakeUpper();
    const int nWant = strUpper.GetLength();
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(m_upperCandidates.size()); ++i) {
        const CString& strCandidate = m_upperCandidates[static_cast<std::size_t>(i)];
        // The length is tested first because std::equal reads nWant characters of the candidate.
        // Typing "ab" finds "Abc", while "a" is too short and is passed over.
        if (strCandidate.GetLength() >= nWant &&
            std::equal(strUpper.GetString(), strUpper.GetString() + nWant, strCandidate.GetString()))
            found.push_back(i);
    }
    m_nCount = static_cast<int>(found.size());
    if (m_nCount == 0) {
        HideList();
        return 1;
    }
    // The selection is an index, not a text. It is dropped when the number of matches changes and
    // stays on the same row when the number is equal.
    if (m_nCount != nBefore)
        m_nSelected = -1;
    // Sorted ignoring case as the string class compares (letters folded to lower case, so "_"
    // comes before them), candidates of equal texts in their order.
    std::stable_sort(found.begin(), found.end(), [this](int a, int b) {
        return m_arCandidates.GetAt(a).CompareNoCase(m_arCandidates.GetAt(b).GetString()) < 0;
    });
    m_arMatches.SetSize(m_nCount);
    // The texts shown and later copied into the control keep the case in which they were added.
    for (int i = 0; i < m_nCount; ++i)
        m_arMatches.SetAt(i, m_arCandidates.GetAt(found[static_cast<std::size_t>(i)]));

    CRect rcControl;
    pControl->GetWindowRect(&rcControl);
    const int nRows = std::min(m_nCount, 8);
    int cx = rcControl.Width();
    int cy = nRows * m_nItemHeight + 2 * GetSystemMetrics(SM_CYBORDER);
    // A size chosen with the grip wins over the one computed from the matches, for every later
    // showing too.
    if (!m_rcUser.IsRectEmpty()) {
        cx = std::max(m_rcUser.Width(), 1);
        cy = std::max(m_rcUser.Height(), 1);
    }
    // Comes before the move, as Qt does not let a widget become smaller than its minimum size; the
    // minimum left by a longer list would hold a short one open.
    UpdateMinimumSize();
    // Cleared before the move, or OnSize would store this size as the user's.
    m_bUserSizing = false;
    MoveWindow(rcControl.left, rcControl.bottom, cx, cy, TRUE);
    if (QWidget* w = GetWidget())
        w->raise();
    // Repeated here because the move may leave the size unchanged while the number of matches is
    // new.
    PositionScrollBar();
    UpdateScrollInfo();
    // Shown again: a hide still pending from a click is for the list that was.
    ++m_nHideTicket;
    // Only a hidden list records the parent's place and starts the 200 ms timer. While the user
    // types on, the place recorded at the first showing stays the one to compare with.
    if (!IsWindowVisible()) {
        m_rcOwnerFrame = OwnerFrameRect();
        ShowWindow(SW_SHOWNOACTIVATE);
        m_nTimer = SetTimer(kFrameTimerId, 200, nullptr);
    }
    Invalidate();
    return 0;
}

// May be called when the list is already hidden. The matches and the user's size stay; only the
// selection, the scroll position and the timer are reset.
void CFOAutoCompleteListWnd::HideList()
{
    if (m_nTimer && IsWindow())
        KillTimer(kFrameTimerId);
    m_nTimer = 0;
    m_nSelected = -1;
    m_nFirstVisible = 0;
    if (IsWindow() && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

// Called from the timer, since the list is a top-level window of its own and does not travel with
// the control's parent.
void CFOAutoCompleteListWnd::CheckOwnerFrame()
{
    if (IsListVisible() && OwnerFrameRect() != m_rcOwnerFrame)
        HideList();
}

void CFOAutoCompleteListWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFrameTimerId)
        CheckOwnerFrame();
}

CString CFOAutoCompleteListWnd::CurrentItemText() const
{
    if (m_nCount <= 0 || m_arMatches.GetSize() == 0)
        return CString();
    // With no selection the first match stands in, so a visible list has a text to offer.
    if (m_nSelected < 0 || m_nSelected >= m_arMatches.GetSize())
        return m_arMatches.GetAt(0);
    return m_arMatches.GetAt(m_nSelected);
}

// The page keys stop at the ends, the arrows run past them and are wrapped below. With nothing
// selected (-1), Down gives row 0, Up gives -2 and so the last row, and Page Down with 8 rows
// gives row 7 or the last one.
CString CFOAutoCompleteListWnd::Navigate(UINT nKey)
{
    int nSel = m_nSelected;
    const int nPage = std::max(m_nPageSize, 1);
    switch (nKey) {
    case VK_PRIOR: nSel = std::max(nSel - nPage, 0); break;
    case VK_NEXT: nSel = std::min(nSel + nPage, m_nCount - 1); break;
    case VK_HOME: nSel = 0; break;
    case VK_END: nSel = m_nCount - 1; break;
    case VK_UP: --nSel; break;
    case VK_DOWN: ++nSel; break;
    default: break;
    }
    // With 5 matches, Up on row 0 gives -1 and lands on row 4; Down on row 4 gives 5 and lands on
    // row 0.
    if (nSel < 0)
        nSel = m_nCount - 1;
    if (nSel >= m_nCount)
        nSel = 0;
    m_nSelected = nSel;
    // Scrolling is animated up to 50 matches only, because every step waits.
    EnsureVisible(m_nSelected, m_nCount <= 50);
    return CurrentItemText();
}

BOOL CFOAutoCompleteListWnd::EnsureVisible(int nIndex, BOOL bAnimate)
{
    BOOL bScrolled = FALSE;
    auto step = [&](int nDelta) {
        m_nFirstVisible += nDelta;
        bScrolled = TRUE;
        if (m_scroll.IsWindow())
            m_scroll.SetScrollPos(m_nFirstVisible, TRUE);
        if (bAnimate && IsListVisible()) {
            Invalidate();
            UpdateWindow();
            // This blocks the thread. End from the top of 50 matches with 8 rows a page takes 42
            // steps, so at least 420 ms.
            QThread::msleep(10);
        }
    };
    while (nIndex >= 0 && nIndex < m_nFirstVisible)
        step(-1);
    // At least one row, or a page size of 0 would scroll the wanted row itself out of view.
    const int nPage = std::max(m_nPageSize, 1);
    // The second condition stops at the last full page, the same limit that UpdateScrollInfo
    // keeps.
    while (nIndex >= m_nFirstVisible + nPage && m_nFirstVisible < m_nCount - nPage)
        step(1);
    return bScrolled;
}

// Answers an index into the matches, not a row on the screen: with rows of 26 and first row 3, a y
// of 60 inside the rows gives 3 + 2 = 5.
int CFOAutoCompleteListWnd::RowAt(const CPoint& point) const
{
    const int y = point.y - RowsRect().top;
    // A point above the rows is refused before the division, which rounds toward zero and would
    // turn -5 / 26 into the first row.
    if (m_nItemHeight <= 0 || y < 0)
        return -1;
    const int nRow = m_nFirstVisible + y / m_nItemHeight;
    return nRow < m_nCount ? nRow : -1;
}

// Hovering moves the selection but copies nothing into the control; only a click or a walking key
// does that.
void CFOAutoCompleteListWnd::OnMouseMove(UINT, CPoint point)
{
    const int nRow = RowAt(point);
    if (nRow >= 0 && nRow != m_nSelected) {
        m_nSelected = nRow;
        Invalidate();
    }
}

void CFOAutoCompleteListWnd::ChooseRowAt(const CPoint& point)
{
    const int nRow = RowAt(point);
    if (nRow < 0)
        return;
    EnsureVisible(nRow, TRUE);
    // Set before the owner is told, because OnListChosen reads the text back through
    // CurrentItemText.
    m_nSelected = nRow;
    if (m_pOwner)
        m_pOwner->OnListChosen();
    Invalidate();
    UpdateWindow();
    // The choice stays in sight a moment before the list goes.
    HWND hSelf = GetSafeHwnd();
    // A further click or showing within the 500 ms raises the number, and the hide queued here
    // then does nothing.
    const int nTicket = ++m_nHideTicket;
    // The window handle is tested before m_nHideTicket is read, since the list may be gone when
    // the timer fires.
    QTimer::singleShot(500, qApp, [this, hSelf, nTicket] {
        if (CWnd::IsWindowHandle(hSelf) && nTicket == m_nHideTicket)
            HideList();
    });
}

void CFOAutoCompleteListWnd::OnLButtonDown(UINT, CPoint point) { ChooseRowAt(point); }

void CFOAutoCompleteListWnd::OnRButtonDown(UINT, CPoint) { HideList(); }

void CFOAutoCompleteListWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_ESCAPE)
        HideList();
}

void CFOAutoCompleteListWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int nPage = std::max(m_nPageSize, 1);
    int nFirst = m_nFirstVisible;
    switch (nSBCode) {
    case SB_LINEUP: --nFirst; break;
    case SB_LINEDOWN: ++nFirst; break;
    case SB_PAGEUP: nFirst -= nPage; break;
    case SB_PAGEDOWN: nFirst += nPage; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nFirst = static_cast<int>(nPos); break;
    default: return;
    }
    // Keeps the first row between 0 and the start of the last full page: Page Down from row 10 of
    // 20 with 8 rows a page gives 18, cut to 12.
    m_nFirstVisible = std::clamp(nFirst, 0, std::max(0, m_nCount - nPage));
    if (m_scroll.IsWindow())
        m_scroll.SetScrollPos(m_nFirstVisible, TRUE);
    Invalidate();
}

// The rows are drawn into a bitmap and copied over in one go, so that scrolling and hovering do
// not flicker.
void CFOAutoCompleteListWnd::OnPaint()
{
    CPaintDC dcPaint(this);
    // The frame, a border's width all round; the rows lie inside it.
    CRect rcFrame;
    GetClientRect(&rcFrame);
    const CRect rcRows = RowsRect();
    CBrush frame(GetSysColor(COLOR_WINDOWTEXT));
    dcPaint.FrameRect(&rcFrame, &frame);
    CRect rc(0, 0, rcRows.Width(), rcRows.Height());
    // The strip under the scroll bar is left out, and the row texts are shortened to the width
    // that remains.
    if (IsScrollBarShown())
        rc.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    CDC dc;
    dc.CreateCompatibleDC(&dcPaint);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dcPaint, rc.Width(), rc.Height());
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
    CGdiObject* pOldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    // Goes on until the height is used up, so a last row that fits only in part is drawn as well.
    for (int i = m_nFirstVisible, r = 0; i < m_nCount && r * m_nItemHeight < rc.Height(); ++i, ++r) {
        CRect rcRow(2, r * m_nItemHeight, rc.right, (r + 1) * m_nItemHeight);
        m_strItem = m_arMatches.GetAt(i);
        if (i == m_nSelected) {
            // The highlight starts at the left edge, while the text is set in by 2.
            dc.FillSolidRect(CRect(0, rcRow.top, rc.right, rcRow.bottom), GetSysColor(COLOR_HIGHLIGHT));
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        }
        dc.DrawText(m_strItem, &rcRow, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);
    dcPaint.BitBlt(rcRows.left, rcRows.top, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    // The bitmap is declared after the DC and so destroyed before it; it must no longer be
    // selected by then.
    dc.SelectObject(pOldBitmap);
}

// ---------------------------------------------------------------------------------------
// The completion of a control

// Focus and key events of the attached control.
namespace {

class AutoControlFilter : public QObject {
public:
    explicit AutoControlFilter(CFOPathAutoEdit* pOwner, QObject* pParent) : QObject(pParent), m_pOwner(pOwner) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::FocusOut)
            m_pOwner->OnControlKillFocus();
        return false;
    }

private:
    CFOPathAutoEdit* m_pOwner;
};

}  // namespace

CFOPathAutoEdit::~CFOPathAutoEdit()
{
    if (m_pControl && m_pControl->IsWindow())
        if (QWidget* w = m_pControl->GetWidget())
            for (QObject* o : w->children())
                if (auto* f = dynamic_cast<AutoControlFilter*>(o)) {
                    w->removeEventFilter(f);
                    delete f;
                }
}

// Works once: after a kind has been found, further calls return at the start.
void CFOPathAutoEdit::AttachAutoComplete(CWnd* pControl)
{
    if (!pControl || !pControl->IsWindow() || m_nKind != -1)
        return;
    m_pControl = pControl;
    CRect rc;
    pControl->GetWindowRect(&rc);
    // Created without WS_VISIBLE, so the rectangle is provisional; ShowMatches gives the real
    // place and size.
    m_list.CreateEx(kAutoToolWindow, nullptr, nullptr,
                    WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | WS_THICKFRAME | kAutoListStyle,
                    CRect(rc.left, rc.top + 20, rc.left + 200, rc.top + 200), nullptr, kAutoListId);
    QWidget* w = pControl->GetWidget();
    if (dynamic_cast<CEdit*>(pControl)) {
        m_nKind = 1;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            QObject::connect(e, &QLineEdit::textChanged, e, [this] { OnControlTextChanged(); });
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            QObject::connect(m, &QPlainTextEdit::textChanged, m, [this] { OnControlTextChanged(); });
    } else if (dynamic_cast<CComboBox*>(pControl)) {
        m_nKind = 2;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QObject::connect(c, &QComboBox::editTextChanged, c, [this] { OnControlTextChanged(); });
            m_pComboEdit = pControl;
        }
    } else {
        // The kind stays -1, which makes AddCandidate and OnControlTextChanged do nothing.
        return;
    }
    w->installEventFilter(new AutoControlFilter(this, w));
    // Comes after CreateEx, as Attach refuses a list without a window. It also sets the owner,
    // without which ShowMatches answers -1.
    m_list.Attach(this);
}

void CFOPathAutoEdit::AddCandidate(const CString& strText)
{
    if (m_nKind != -1)
        m_list.AddCandidate(strText);
}

// Sent, not posted: the parent has dealt with the message before the completion goes on.
void CFOPathAutoEdit::NotifyParent(WPARAM wParam)
{
    CWnd* pParent = m_pControl ? m_pControl->GetParent() : nullptr;
    if (pParent && pParent->IsWindow())
        pParent->SendMessage(FO_WM_AUTOCOMPLETE, wParam, static_cast<LPARAM>(m_pControl->GetDlgCtrlID()));
}

void CFOPathAutoEdit::OnControlTextChanged()
{
    if (m_nKind == -1 || !m_pControl)
        return;
    m_pControl->GetWindowText(m_strText);
    // m_bBusy holds back the listing while a match is being copied in; the parent is told in
    // either case.
    if ((m_nMode & 0x1) && !m_bBusy)
        m_list.ShowMatches(m_strText);
    NotifyParent(FO_AUTOCOMPLETE_CHANGED);
}

void CFOPathAutoEdit::OnControlKillFocus() { m_list.HideList(); }

void CFOPathAutoEdit::OnListChosen()
{
    if (m_pControl)
        m_pControl->GetWindowText(m_strText);
    // The key only leads into the branch of the walking keys. With bFromList set, the row under
    // the click is copied and the selection does not move on.
    HandleKey(VK_DOWN, TRUE);
}

// Null for a combo box too, so the edit wrappers below have no effect there and SetControlText
// leaves its caret alone.
CEdit* CFOPathAutoEdit::EditOf() const { return m_nKind == 1 ? dynamic_cast<CEdit*>(m_pControl) : nullptr; }

void CFOPathAutoEdit::SetControlText(const CString& strText)
{
    if (!m_pControl)
        return;
    m_pControl->SetWindowText(strText);
    if (CEdit* pEdit = EditOf()) {
        pEdit->SetSel(strText.GetLength(), strText.GetLength());
        // QLineEdit clears its modified flag when its text is set from code, yet a completion
        // counts as the user's change.
        SetModify(TRUE);
    }
}

BOOL CFOPathAutoEdit::HandleKey(UINT nKey, BOOL bFromList)
{
    switch (nKey) {
    case VK_RETURN:
    case VK_ESCAPE:
        if (m_list.IsListVisible())
            m_list.HideList();
        return TRUE;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: {
        // While the list is hidden the key is left to the control, so the caret keys work as
        // usual.
        if (!m_list.IsListVisible())
            return FALSE;
        // Without this the copied text would be taken for typed text: "a" lists "abc" and "abd",
        // Down copies "abc", and the list would shrink to that one match.
        m_bBusy = 1;
        const CString strText = bFromList ? m_list.CurrentItemText() : m_list.Navigate(nKey);
        m_list.EnsureVisible(m_list.GetSelection(), FALSE);
        m_list.Invalidate();
        SetControlText(strText);
        NotifyParent(FO_AUTOCOMPLETE_CHOSEN);
        m_bBusy = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Answers 1 or 0 for an edit control and -1 for any other, so a caller can tell "unchanged" from
// "not an edit".
int CFOPathAutoEdit::GetModify() const
{
    CEdit* pEdit = EditOf();
    if (!pEdit)
        return -1;
    if (auto* e = qobject_cast<QLineEdit*>(pEdit->GetWidget()))
        return e->isModified() ? 1 : 0;
    if (auto* m = qobject_cast<QPlainTextEdit*>(pEdit->GetWidget()))
        return m->document()->isModified() ? 1 : 0;
    return 0;
}

void CFOPathAutoEdit::SetModify(BOOL bModified)
{
    CEdit* pEdit = EditOf();
    if (!pEdit)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(pEdit->GetWidget()))
        e->setModified(bModified != FALSE);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(pEdit->GetWidget()))
        m->document()->setModified(bModified != FALSE);
}

void CFOPathAutoEdit::SetSelAndScroll(int nStart, int nEnd, BOOL bNoScroll)
{
    if (CEdit* pEdit = EditOf()) {
        pEdit->SetSel(nStart, nEnd, bNoScroll);
        if (!bNoScroll)
            pEdit->ScrollCaret();
    }
}

// Counts from 0. A single-line edit, a combo box and a position outside the text also give 0.
int CFOPathAutoEdit::LineFromChar(int nIndex) const
{
    CEdit* pEdit = EditOf();
    auto* m = pEdit ? qobject_cast<QPlainTextEdit*>(pEdit->GetWidget()) : nullptr;
    if (!m)
        return 0;
    const QTextBlock block = m->document()->findBlock(nIndex);
    return block.isValid() ? block.blockNumber() : 0;
}

int CFOPathAutoEdit::GetLineCount() const
{
    CEdit* pEdit = EditOf();
    return pEdit ? pEdit->GetLineCount() : 0;
}

void CFOPathAutoEdit::ReplaceSel(LPCTSTR lpszText)
{
    if (CEdit* pEdit = EditOf())
        pEdit->ReplaceSel(lpszText, FALSE);
}

UINT CFOPathAutoEdit::GetLimitText() const
{
    CEdit* pEdit = EditOf();
    return pEdit ? pEdit->GetLimitText() : 0;
}
