// The sheet-tab window over three pages of a document: pages that refuse to be left, removing
// pages, renaming tabs and the scroll state each page keeps while hidden.
#include "canvas_view_support.h"

#include "controls.h"
#include "dc.h"
#include "docview.h"
#include "frame.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "scrollbar.h"
#include "support/foglobals.h"
#include "tabs/fomultipagetabwnd.h"
#include "tabs/fotabcontrolwnd.h"
#include "view/forulerhost.h"
#include "view/fotabpageview.h"
#include "view/fotabpagewnd.h"
#include "winapp.h"
#include "wnd_p.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A page view that answers the leave query as told and notes the messages it gets.
class SheetTabProbeView : public CFOTabPageView {
    DECLARE_DYNCREATE(SheetTabProbeView)
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == FOWM_PAGE_ADDED)
            added.push_back(wParam);
        if (message == FOWM_PAGE_QUERYLEAVE || message == FOWM_PAGE_CAPTIONCHANGED) {
            received.emplace_back(message, wParam);
            if (pResult)
                *pResult = message == FOWM_PAGE_QUERYLEAVE && wParam == nRefuseWhen ? 1 : 0;
            return TRUE;
        }
        return CFOTabPageView::OnWndMsg(message, wParam, lParam, pResult);
    }
    // The leave query's wParam this page refuses (0 leaving, 1 shown); 2 refuses none.
    WPARAM nRefuseWhen = 2;
    std::vector<std::pair<UINT, WPARAM>> received;
    std::vector<WPARAM> added;  // FOWM_PAGE_ADDED
};
IMPLEMENT_DYNCREATE(SheetTabProbeView, CFOTabPageView)

// A page view whose window refuses to be made.
class SheetTabRefusingView : public CFOTabPageView {
    DECLARE_DYNCREATE(SheetTabRefusingView)
public:
    BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(SheetTabRefusingView, CFOTabPageView)

namespace {

// The sheet-tab windows come from the controls library and ask whether the kit was initialised
// at start-up. Linking them brings the library's ruler bars along, which the canvas tests run
// without.
class SheetTabKitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ui::EnsureApplication();
        FOGetGlobalResources().m_bInitialized = TRUE;
        FOSetRulerBarMaker(nullptr);
    }
};
const auto* const kSheetTabKitEnvironment = ::testing::AddGlobalTestEnvironment(new SheetTabKitEnvironment);

std::string StU8(const CString& s) { return s.ToUtf8(); }

// A frame whose client is a sheet-tab window over pages "Alpha", "Beta" and "Gamma".
class SheetTabWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) {
            m_doc.SetCurrentPageIndex(-1);
            CFOTabPageModel* pPage = m_doc.NewPage(CString());
            pPage->SetCaption(name);
            pPage->SetCanvasSize(CRect(0, 0, 6000, 6000));
        }
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, u"sheets"));
        m_pFrame->MoveWindow(0, 0, 640, 480);
        CCreateContext ctx;
        ctx.m_pNewViewClass = RUNTIME_CLASS(SheetTabProbeView);
        ASSERT_TRUE(
            m_tabs.Create(m_pFrame, &m_doc, &ctx, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, AFX_IDW_PANE_FIRST));
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(m_tabs.AddPageView(m_doc.GetPageAt(i), nullptr, 0), nullptr);
        m_tabs.ShowWindow(SW_SHOW);
        m_pFrame->ShowWindow(SW_SHOW);
        m_tabs.ActivatePage(0);
        ASSERT_EQ(m_tabs.GetActivePageIndex(), 0);
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(nullptr);
        if (m_pFrame && CWnd::IsWindowHandle(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
    }
    SheetTabProbeView* Page(int i) { return dynamic_cast<SheetTabProbeView*>(m_tabs.GetPageAt(i)); }

    CFOTabModelManager m_doc;
    CFrameWnd* m_pFrame = nullptr;  // deletes itself with its window
    CFOMultiPageTabWnd m_tabs;
};

TEST_F(SheetTabWindow, APageThatRefusesTheSwitchKeepsTabAndPage)
{
    struct Case {
        int nRefusing;  // the page that refuses
        WPARAM nWhen;   // 0 being left, 1 being shown
        int nExpected;  // active page after the switch to page 2
    };
    const Case cases[] = {{0, 0, 0}, {2, 1, 0}, {1, 0, 2}, {2, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRefusing * 10 + static_cast<int>(c.nWhen));
        for (int i = 0; i < 3; ++i)
            Page(i)->nRefuseWhen = 2;
        m_tabs.ActivatePage(0);
        for (int i = 0; i < 3; ++i) {
            Page(i)->nRefuseWhen = i == c.nRefusing ? c.nWhen : 2;
            Page(i)->received.clear();
        }
        // Through the strip's query and selection messages, as a click sends them.
        const LRESULT refused = m_tabs.SendMessage(FOWM_TAB_QUERYCHANGE, 2);
        EXPECT_EQ(refused != 0, c.nExpected == 0);
        m_tabs.ActivatePage(2);
        EXPECT_EQ(m_tabs.GetActivePageIndex(), c.nExpected);
        EXPECT_EQ(m_tabs.GetTabControl()->m_nCurrent, c.nExpected);
        EXPECT_EQ(m_pFrame->GetActiveView(), m_tabs.GetPageAt(c.nExpected));
        EXPECT_TRUE(m_tabs.GetPageAt(c.nExpected)->IsWindowVisible());
        if (c.nExpected == 0) {
            EXPECT_FALSE(m_tabs.GetPageAt(2)->IsWindowVisible());
            if (CWnd::GetFocus()) {  // offscreen windows may have no focus at all
                EXPECT_EQ(CWnd::GetFocus(), m_tabs.GetPageAt(0));
            }
        }
        // The page left is asked with 0, the page to show with 1, the second only after a yes.
        ASSERT_FALSE(Page(0)->received.empty());
        EXPECT_EQ(Page(0)->received.front(), std::make_pair(FOWM_PAGE_QUERYLEAVE, WPARAM(0)));
        EXPECT_EQ(Page(2)->received.empty(), c.nRefusing == 0);
    }
}

TEST_F(SheetTabWindow, RemovingRefusesTheLastPageAndAsksBeforeAModifiedOne)
{
    static int nAsked = 0;
    static int nAnswer = IDNO;
    nAsked = 0;
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, [](LPCTSTR, UINT nType) {
        ++nAsked;
        EXPECT_EQ(nType & MB_YESNO, MB_YESNO);
        return nAnswer;
    });
    m_doc.GetPageAt(1)->SetModifiedFlag(TRUE);
    EXPECT_FALSE(m_tabs.RemovePageAt(1, TRUE));  // No keeps it
    EXPECT_EQ(nAsked, 1);
    EXPECT_EQ(m_tabs.GetPageCount(), 3);
    EXPECT_FALSE(m_tabs.RemovePageAt(5, FALSE));
    nAnswer = IDYES;
    EXPECT_TRUE(m_tabs.RemovePageAt(1, TRUE));
    EXPECT_EQ(nAsked, 2);
    EXPECT_EQ(m_tabs.GetPageCount(), 2);
    EXPECT_EQ(StU8(m_tabs.GetPageCaption(1)), "Gamma");
    EXPECT_TRUE(m_tabs.RemovePageAt(0, FALSE));
    ASSERT_EQ(m_tabs.GetPageCount(), 1);
    EXPECT_EQ(m_tabs.GetActivePageIndex(), 0);
    EXPECT_TRUE(m_tabs.GetPageAt(0)->IsWindowVisible());
    // The last page stays.
    EXPECT_FALSE(m_tabs.RemovePageAt(0, FALSE));
    EXPECT_EQ(m_tabs.GetPageCount(), 1);
    EXPECT_EQ(nAsked, 2);
    // The models stay the document's.
    EXPECT_EQ(m_doc.GetPageCount(), 3);
}

TEST_F(SheetTabWindow, RenamingTakesOnlyNewCaptions)
{
    m_tabs.ActivatePage(1);
    struct Case {
        const char16_t* pszCaption;
        BOOL bDone;
        const char* pszAfter;
    };
    const Case cases[] = {
        {u"Gamma", FALSE, "Beta"}, {u"Beta", FALSE, "Beta"}, {u"", FALSE, "Beta"}, {u"Sales", TRUE, "Sales"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(StU8(c.pszCaption));
        Page(1)->received.clear();
        m_doc.GetPageAt(1)->SetModifiedFlag(FALSE);
        EXPECT_EQ(m_tabs.RenameCurrentTab(c.pszCaption), c.bDone);
        // Only a name taken is a change of the page.
        EXPECT_EQ(m_doc.GetPageAt(1)->IsModified() != FALSE, c.bDone != FALSE);
        EXPECT_EQ(StU8(m_tabs.GetTabControl()->GetTabItem(1)->m_strCaption), c.pszAfter);
        EXPECT_EQ(StU8(m_doc.GetPageAt(1)->GetCaption()), c.pszAfter);
        EXPECT_EQ(StU8(m_doc.GetPageAt(2)->GetCaption()), "Gamma");
        using Received = std::vector<std::pair<UINT, WPARAM>>;
        const Received told{{FOWM_PAGE_CAPTIONCHANGED, 1}};
        EXPECT_EQ(Page(1)->received, c.bDone ? told : Received());
    }
    EXPECT_EQ(m_tabs.FindPageByCaption(u"Sales"), 1);
    EXPECT_EQ(m_tabs.FindPageByCaption(u"Beta"), -1);
}

TEST_F(SheetTabWindow, TheRenameEditorCommitsItsTextOverTheCurrentTab)
{
    m_tabs.ActivatePage(2);
    m_tabs.SendMessage(FOWM_TAB_RENAME, 2);
    CEdit* pEdit = m_tabs.GetRenameEditor();
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(StU8(pEdit->GetWindowText()), "Gamma");
    // A second request while it is open changes nothing.
    m_tabs.SendMessage(FOWM_TAB_RENAME, 2);
    EXPECT_EQ(m_tabs.GetRenameEditor(), pEdit);
    pEdit->SetWindowText(u"Totals");
    m_tabs.SendMessage(FOWM_RENAME_COMMIT);
    EXPECT_EQ(m_tabs.GetRenameEditor(), nullptr);
    EXPECT_EQ(StU8(m_doc.GetPageAt(2)->GetCaption()), "Totals");

    // Cancelling (as scrolling does) keeps the caption.
    m_tabs.SendMessage(FOWM_TAB_RENAME, 2);
    ASSERT_NE(m_tabs.GetRenameEditor(), nullptr);
    m_tabs.GetRenameEditor()->SetWindowText(u"Other");
    m_tabs.SendMessage(FOWM_RENAME_CANCEL);
    EXPECT_EQ(m_tabs.GetRenameEditor(), nullptr);
    EXPECT_EQ(StU8(m_tabs.GetTabControl()->GetTabItem(2)->m_strCaption), "Totals");
}

TEST_F(SheetTabWindow, DoubleClickingTheCurrentTabRenamesItInPlace)
{
    m_tabs.ActivatePage(1);
    CFOTabControlWnd* pStrip = m_tabs.GetTabControl();
    CRect rcTab;
    ASSERT_TRUE(pStrip->GetTabRect(1, &rcTab));
    CInputRecord click;
    click.message = WM_LBUTTONDBLCLK;
    click.nFlags = MK_LBUTTON;
    click.point = rcTab.CenterPoint();
    pStrip->DispatchInput(click);
    PumpCanvasEvents(20);
    CEdit* pEdit = m_tabs.GetRenameEditor();
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetWindowText(u"Sales");
    CInputRecord enter;
    enter.message = WM_KEYDOWN;
    enter.nChar = VK_RETURN;
    pEdit->DispatchInput(enter);
    PumpCanvasEvents(20);
    EXPECT_EQ(m_tabs.GetRenameEditor(), nullptr);
    EXPECT_EQ(StU8(pStrip->GetTabItem(1)->m_strCaption), "Sales");
    EXPECT_EQ(StU8(m_doc.GetPageAt(1)->GetCaption()), "Sales");
}

TEST_F(SheetTabWindow, EachPageGetsItsScrollStateBack)
{
    // The page scrolls to its bars as after a drag of their thumbs.
    const auto scrollTo = [this](int nPos) {
        CWnd* pPage = m_tabs.GetActivePageWnd();
        pPage->SetScrollPos(SB_HORZ, nPos);
        pPage->SetScrollPos(SB_VERT, nPos / 2);
        for (const int nBar : {SB_HORZ, SB_VERT})
            pPage->SendMessage(nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
                               MAKEWPARAM(SB_THUMBPOSITION, pPage->GetScrollPos(nBar)),
                               reinterpret_cast<LPARAM>(pPage->GetScrollBarCtrl(nBar)->GetSafeHwnd()));
        return dynamic_cast<CFOTabPageView*>(pPage)->GetScrollPosition();
    };
    m_tabs.ActivatePage(0);
    const CPoint ptFirst = scrollTo(300);
    m_tabs.ActivatePage(1);
    const CPoint ptSecond = scrollTo(40);
    ASSERT_NE(ptFirst, ptSecond);
    for (int i = 0; i < 2; ++i) {
        const int nPage = i == 0 ? 0 : 1;
        SCOPED_TRACE(nPage);
        m_tabs.ActivatePage(2);
        m_tabs.ActivatePage(nPage);
        CWnd* pPage = m_tabs.GetActivePageWnd();
        EXPECT_EQ(pPage->GetScrollPos(SB_HORZ), nPage == 0 ? 300 : 40);
        EXPECT_EQ(pPage->GetScrollPos(SB_VERT), nPage == 0 ? 150 : 20);
        EXPECT_EQ(dynamic_cast<CFOTabPageView*>(pPage)->GetScrollPosition(), nPage == 0 ? ptFirst : ptSecond);
    }
}

// Where a child of the sheet-tab window lies, in its client coordinates.
CRect SheetChildRect(CWnd& tabs, UINT nID)
{
    CWnd* pChild = tabs.GetDlgItem(static_cast<int>(nID));
    if (!pChild)
        return CRect();
    CRect rc;
    pChild->GetWindowRect(&rc);
    tabs.ScreenToClient(&rc);
    return rc;
}

void SheetMouse(CWnd& wnd, UINT message, int x, int y)
{
    CInputRecord in;
    in.message = message;
    in.nFlags = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    in.point = CPoint(x, y);
    wnd.DispatchInput(in);
}

TEST_F(SheetTabWindow, ChildrenSitAroundTheInsideRectangle)
{
    CRect rcClient, rcInside;
    m_tabs.GetClientRect(&rcClient);
    m_tabs.GetInsideRect(&rcInside);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(rcInside, CRect(0, 0, rcClient.right - cy, rcClient.bottom - cy));
    const int x = m_tabs.GetStripWidth();
    EXPECT_EQ(x, rcClient.Width() / 2);  // the first layout halves the width
    EXPECT_EQ(SheetChildRect(m_tabs, 59905), CRect(-1, rcInside.bottom, x + 1, rcClient.bottom));
    EXPECT_EQ(SheetChildRect(m_tabs, 59904), CRect(x + 7, rcInside.bottom, rcInside.right + 1, rcClient.bottom));
    EXPECT_EQ(SheetChildRect(m_tabs, 59920), CRect(rcInside.right, -1, rcClient.right, rcInside.bottom + 1));
    EXPECT_EQ(SheetChildRect(m_tabs, 59936), CRect(rcInside.right + 1, rcInside.bottom + 1, rcClient.right + 1,
                                                   rcClient.bottom + 1));
    EXPECT_EQ(m_tabs.GetSplitterBoxRect(), CRect(x + 1, rcClient.bottom - cy, x + 8, rcClient.bottom));
    EXPECT_EQ(SheetChildRect(m_tabs, m_tabs.GetActivePageWnd()->GetDlgCtrlID()), rcInside);
    // Each view heard of its tab when it was added.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Page(i)->added, std::vector<WPARAM>{static_cast<WPARAM>(i)}) << i;
    // Filling the frame's corner, the size box is an enabled grip; elsewhere a disabled box.
    CScrollBar* pBox = m_tabs.GetSizeBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetStyle() & (SBS_SIZEGRIP | SBS_SIZEBOX), SBS_SIZEGRIP);
    EXPECT_TRUE(pBox->IsWindowEnabled());
    m_tabs.MoveWindow(CRect(0, 0, 300, 200));
    EXPECT_EQ(pBox->GetStyle() & (SBS_SIZEGRIP | SBS_SIZEBOX), SBS_SIZEBOX);
    EXPECT_FALSE(pBox->IsWindowEnabled());
}

TEST_F(SheetTabWindow, TheSplitterMovesWithinItsLimitsAndKeepsItsShareOnResize)
{
    CRect rcClient;
    m_tabs.GetClientRect(&rcClient);
    const int nButtons = m_tabs.GetTabControl()->GetButtonAreaWidth();
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    const CPoint ptBox = m_tabs.GetSplitterBoxRect().CenterPoint();
    SheetMouse(m_tabs, WM_LBUTTONDOWN, ptBox.x, ptBox.y);
    ASSERT_TRUE(m_tabs.IsDraggingSplitter());
    struct Drag {
        int x;
        int nAfter;
    };
    const int nStart = m_tabs.GetStripWidth();
    const Drag drags[] = {{nButtons + 19, nStart},                           // left of the buttons + 20
                          {rcClient.Width() - 2 * (cy + 2) + 1, nStart},     // into the right end
                          {nButtons + 20, nButtons + 20},                   // the smallest place
                          {nButtons + 90, nButtons + 90}};
    for (const Drag& d : drags) {
        SheetMouse(m_tabs, WM_MOUSEMOVE, d.x, ptBox.y);
        EXPECT_EQ(m_tabs.GetStripWidth(), d.nAfter) << d.x;
    }
    EXPECT_EQ(SheetChildRect(m_tabs, 59905).right, nButtons + 91);
    SheetMouse(m_tabs, WM_LBUTTONUP, nButtons + 90, ptBox.y);
    EXPECT_FALSE(m_tabs.IsDraggingSplitter());

    // Resizes scale the part beyond the buttons less 20: p' = cx (p - D) / w + D.
    long long p = 100LL * m_tabs.GetStripWidth();
    long long w = rcClient.Width();
    const long long D = 100LL * (nButtons - 20);
    for (const int cx : {900, 450, 600}) {
        SCOPED_TRACE(cx);
        m_tabs.MoveWindow(CRect(0, 0, cx, 300));
        p = cx * (p - D) / w + D;
        w = cx;
        EXPECT_EQ(m_tabs.GetStripProportion(), p);
        EXPECT_EQ(m_tabs.GetStripWidth(), p / 100);
    }
}

// The splitter box is a raised face with every pixel painted: nothing of what lay under it
// shows through, also not in the row above its shadowed bottom.
TEST_F(SheetTabWindow, TheSplitterBoxPaintsARaisedFace)
{
    CImageDC dc(8, 17, 96, RGB(1, 2, 3));
    const CRect rc(0, 0, 8, 17);
    m_tabs.DrawSplitterBox(&dc, &rc);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // F face, L highlight, S shadow, K black.
    std::vector<std::string> want{"FFFFFFFK", "FLLLLLSK"};
    want.insert(want.end(), 14, "FLFFFFSK");
    want.emplace_back("FSSSSSSK");
    for (int y = 0; y < 17; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            row += c == face ? 'F' : c == light ? 'L' : c == shadow ? 'S' : c == RGB(0, 0, 0) ? 'K' : '?';
        }
        EXPECT_EQ(row, want[static_cast<size_t>(y)]) << "row " << y;
    }
}

// Without WS_HSCROLL or WS_VSCROLL the bar stays hidden, also once the frame shows, and so does
// the size box that only fills the corner between two bars; without the horizontal bar the
// strip takes the whole bottom band.
TEST(SheetTabBars, ABarLeftOutOfTheStyleStaysHidden)
{
    for (const DWORD dwBars : {DWORD(0), DWORD(WS_HSCROLL), DWORD(WS_VSCROLL), DWORD(WS_HSCROLL | WS_VSCROLL)}) {
        SCOPED_TRACE(dwBars);
        CFOTabModelManager doc;
        doc.NewPage(CString())->SetCaption(u"One");
        auto* pFrame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(pFrame->Create(nullptr, u"sheets"));
        pFrame->MoveWindow(0, 0, 640, 480);
        CCreateContext ctx;
        ctx.m_pNewViewClass = RUNTIME_CLASS(SheetTabProbeView);
        CFOMultiPageTabWnd tabs;
        ASSERT_TRUE(tabs.Create(pFrame, &doc, &ctx, WS_CHILD | WS_VISIBLE | dwBars, AFX_IDW_PANE_FIRST));
        ASSERT_NE(tabs.AddPageView(doc.GetPageAt(0), nullptr, 0), nullptr);
        pFrame->ShowWindow(SW_SHOW);
        const bool bHorz = (dwBars & WS_HSCROLL) != 0, bVert = (dwBars & WS_VSCROLL) != 0;
        EXPECT_EQ(tabs.GetSharedBar(SB_HORZ)->IsWindowVisible() != FALSE, bHorz);
        EXPECT_EQ(tabs.GetSharedBar(SB_VERT)->IsWindowVisible() != FALSE, bVert);
        const bool bBox = tabs.GetSizeBox() && tabs.GetSizeBox()->IsWindowVisible();
        EXPECT_EQ(bBox, bHorz && bVert);
        CRect rcClient, rcInside;
        tabs.GetClientRect(&rcClient);
        tabs.GetInsideRect(&rcInside);
        EXPECT_EQ(rcInside.right, rcClient.right - (bVert ? GetSystemMetrics(SM_CYHSCROLL) : 0));
        if (!bHorz) {
            EXPECT_EQ(SheetChildRect(tabs, 59905), CRect(-1, rcInside.bottom, rcClient.right + 1, rcClient.bottom));
            EXPECT_TRUE(tabs.GetSplitterBoxRect().IsRectEmpty());
        }
        pFrame->DestroyWindow();
    }
}

// A window of page windows takes a new page after it was made: a tab with the page's caption
// that becomes the current one, its page window shown over the others.
TEST(SheetTabPageWindows, APageAddedLaterGetsItsTabAndShows)
{
    CFOTabModelManager doc;
    for (const char16_t* name : {u"One", u"Two"}) {
        doc.SetCurrentPageIndex(-1);
        doc.NewPage(CString())->SetCaption(name);
    }
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"tabs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 360), nullptr, 0));
    CFOMultiPageTabWnd tabs;
    ASSERT_TRUE(tabs.Create(&doc, CRect(0, 0, 500, 360), &top, 7));
    ASSERT_EQ(tabs.GetPageWndCount(), 2);
    doc.SetCurrentPageIndex(-1);
    CFOTabPageModel* pThird = doc.NewPage(CString());
    pThird->SetCaption(u"Three");
    CFOTabPageWnd* pAdded = tabs.AddPageWnd(pThird, 0);
    ASSERT_NE(pAdded, nullptr);
    EXPECT_EQ(tabs.GetPageWndCount(), 3);
    EXPECT_EQ(tabs.GetPageWnd(2), pAdded);
    EXPECT_EQ(pAdded->GetDlgCtrlID(), 3);
    EXPECT_EQ(tabs.GetPageModel(2), pThird);
    EXPECT_EQ(tabs.GetPageCaption(2), CString(u"Three"));
    EXPECT_EQ(tabs.GetActivePageIndex(), 2);
    EXPECT_EQ(tabs.GetTabControl()->m_nCurrent, 2);
    EXPECT_TRUE(pAdded->IsWindowVisible());
    EXPECT_FALSE(tabs.GetPageWnd(0)->IsWindowVisible());
    EXPECT_EQ(tabs.AddPageWnd(nullptr, 0), nullptr);
    top.DestroyWindow();
}

// A page window that notes FOWM_PAGE_ADDED and whether it was deleted.
class SheetTabProbeWnd : public CFOTabPageWnd {
public:
    explicit SheetTabProbeWnd(bool* pDeleted = nullptr) : m_pDeleted(pDeleted) {}
    ~SheetTabProbeWnd() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == FOWM_PAGE_ADDED)
            added.push_back(wParam);
        return CFOTabPageWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    std::vector<WPARAM> added;

private:
    bool* m_pDeleted;
};

// A sheet-tab window whose page factory makes probes, or nothing when told to fail.
class SheetTabProbeFactory : public CFOMultiPageTabWnd {
public:
    std::unique_ptr<CFOTabPageWnd> NewPageWnd() override
    {
        if (bFail)
            return nullptr;
        return std::make_unique<SheetTabProbeWnd>();
    }
    bool bFail = false;
};

// Pages "One" and "Two" in a popup of 500 x 360.
struct SheetTabTwoPages {
    SheetTabTwoPages()
    {
        for (const char16_t* name : {u"One", u"Two"}) {
            doc.SetCurrentPageIndex(-1);
            doc.NewPage(CString())->SetCaption(name);
        }
        top.CreateEx(0, nullptr, u"tabs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 360), nullptr, 0);
    }
    ~SheetTabTwoPages()
    {
        if (CWnd::IsWindowHandle(top.GetSafeHwnd()))
            top.DestroyWindow();
    }
    CFOTabPageModel* NewPage(const char16_t* pszCaption)
    {
        doc.SetCurrentPageIndex(-1);
        CFOTabPageModel* pPage = doc.NewPage(CString());
        pPage->SetCaption(pszCaption);
        return pPage;
    }
    CFOTabModelManager doc;
    CWnd top;
};

// A subclass's factory makes the page windows that AddPageWnd adds.
TEST(SheetTabPageWindows, TheFactoryOfASubclassMakesTheAddedPages)
{
    SheetTabTwoPages env;
    SheetTabProbeFactory tabs;
    ASSERT_TRUE(tabs.Create(&env.doc, CRect(0, 0, 500, 360), &env.top, 7));
    CFOTabPageModel* pThird = env.NewPage(u"Three");
    auto* pAdded = dynamic_cast<SheetTabProbeWnd*>(tabs.AddPageWnd(pThird, 0));
    ASSERT_NE(pAdded, nullptr);
    EXPECT_EQ(tabs.GetPageWnd(2), pAdded);
    EXPECT_EQ(pAdded->GetPageModel(), pThird);
    EXPECT_EQ(pAdded->added, std::vector<WPARAM>{2});
    EXPECT_EQ(tabs.GetActivePageIndex(), 2);
    EXPECT_TRUE(pAdded->IsWindowVisible());
}

// A page that cannot be made takes the whole sheet-tab window with it: no half-built window
// stays behind with a tab and no page.
TEST(SheetTabPageWindows, APageThatCannotBeMadeDestroysTheWindow)
{
    {
        SheetTabTwoPages env;
        SheetTabProbeFactory tabs;
        ASSERT_TRUE(tabs.Create(&env.doc, CRect(0, 0, 500, 360), &env.top, 7));
        tabs.bFail = true;
        EXPECT_EQ(tabs.AddPageWnd(env.NewPage(u"Three"), 0), nullptr);
        EXPECT_FALSE(CWnd::IsWindowHandle(tabs.GetSafeHwnd()));
    }
    {
        // The view form without a view class to make the view from.
        SheetTabTwoPages env;
        CFOMultiPageTabWnd tabs;
        CCreateContext ctx;
        ASSERT_TRUE(tabs.Create(&env.top, &env.doc, &ctx, WS_CHILD | WS_HSCROLL | WS_VSCROLL, 9));
        EXPECT_EQ(tabs.AddPageView(env.doc.GetPageAt(0), nullptr, 0), nullptr);
        EXPECT_FALSE(CWnd::IsWindowHandle(tabs.GetSafeHwnd()));
    }
    {
        // A view whose window cannot be made.
        SheetTabTwoPages env;
        CFOMultiPageTabWnd tabs;
        CCreateContext ctx;
        ctx.m_pNewViewClass = RUNTIME_CLASS(SheetTabRefusingView);
        ASSERT_TRUE(tabs.Create(&env.top, &env.doc, &ctx, WS_CHILD | WS_HSCROLL | WS_VSCROLL, 9));
        EXPECT_EQ(tabs.AddPageView(env.doc.GetPageAt(0), nullptr, 0), nullptr);
        EXPECT_FALSE(CWnd::IsWindowHandle(tabs.GetSafeHwnd()));
    }
}

// An adopted page window gets a tab with its caption and model, gives up its own bars, stays
// hidden behind the current page and is told its index; the window deletes it only when told
// it owns it.
TEST(SheetTabPageWindows, AnAdoptedPageIsDeletedOnlyWhenOwned)
{
    for (const BOOL bOwns : {TRUE, FALSE}) {
        SCOPED_TRACE(bOwns ? "owned" : "not owned");
        SheetTabTwoPages env;
        bool bDeleted = false;
        auto* pPage = new SheetTabProbeWnd(&bDeleted);
        std::unique_ptr<SheetTabProbeWnd> pKeep(bOwns ? nullptr : pPage);
        {
            CFOMultiPageTabWnd tabs;
            ASSERT_TRUE(tabs.Create(&env.doc, CRect(0, 0, 500, 360), &env.top, 7));
            CFOTabPageModel* pModel = env.NewPage(u"Adopted");
            pPage->SetPageModel(pModel);
            ASSERT_TRUE(pPage->CreateChildWnd(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, CRect(0, 0, 50, 50),
                                              &tabs, 40));
            // Over a document the layout is brought up to date first: the current page, moved
            // aside, is back over the inside rectangle.
            CWnd* pCurrent = tabs.GetPageWnd(0);
            ASSERT_NE(pCurrent, nullptr);
            pCurrent->MoveWindow(CRect(5, 5, 60, 60));
            BOOL bFlag = bOwns;
            EXPECT_EQ(tabs.AddPage(pPage, pModel, u"Adopted", &bFlag), pPage);
            EXPECT_EQ(tabs.GetPageCount(), 3);
            EXPECT_EQ(tabs.GetPageCaption(2), CString(u"Adopted"));
            EXPECT_EQ(tabs.GetPageModel(2), pModel);
            EXPECT_EQ(pPage->added, std::vector<WPARAM>{2});
            EXPECT_EQ(pPage->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
            EXPECT_EQ(tabs.GetActivePageIndex(), 0);
            EXPECT_FALSE(pPage->IsWindowVisible());
            CRect rcInside, rcPage;
            tabs.GetInsideRect(&rcInside);
            pPage->GetWindowRect(&rcPage);
            tabs.ScreenToClient(&rcPage);
            EXPECT_EQ(rcPage, rcInside);
            CRect rcCurrent;
            pCurrent->GetWindowRect(&rcCurrent);
            tabs.ScreenToClient(&rcCurrent);
            EXPECT_EQ(rcCurrent, rcInside);
            tabs.ActivatePage(2);
            EXPECT_TRUE(pPage->IsWindowVisible());
            EXPECT_EQ(pPage->GetPageModel(), pModel);
        }
        EXPECT_EQ(bDeleted, static_cast<bool>(bOwns));
    }
}

// Removing a page keeps the current one in view; removing the current page shows the page after
// it, or the one before when it was the last.
TEST(SheetTabPageWindows, RemovingAPageKeepsTheCurrentOneOrShowsItsNeighbour)
{
    const struct {
        int nActive;
        int nRemove;
        const char16_t* pszShown;
    } cases[] = {{1, 0, u"Two"}, {2, 0, u"Three"}, {0, 2, u"One"}, {1, 1, u"Three"}, {2, 2, u"Two"}, {0, 0, u"Two"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nActive * 10 + c.nRemove);
        SheetTabTwoPages env;
        env.NewPage(u"Three");
        CFOMultiPageTabWnd tabs;
        ASSERT_TRUE(tabs.Create(&env.doc, CRect(0, 0, 500, 360), &env.top, 7));
        tabs.ActivatePage(c.nActive);
        ASSERT_TRUE(tabs.RemovePageAt(c.nRemove, FALSE));
        ASSERT_EQ(tabs.GetPageCount(), 2);
        const int nShown = tabs.GetActivePageIndex();
        EXPECT_EQ(tabs.GetPageCaption(nShown), CString(c.pszShown));
        EXPECT_EQ(tabs.GetTabControl()->m_nCurrent, nShown);
        EXPECT_TRUE(tabs.GetPageAt(nShown)->IsWindowVisible());
        EXPECT_FALSE(tabs.GetPageAt(1 - nShown)->IsWindowVisible());
    }
}

TEST(SheetTabStartUp, WithoutTheKitInitialisationTheWindowsRefuse)
{
    static int nShown = 0;
    static CString strShown;
    nShown = 0;
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, [](LPCTSTR lpszText, UINT nType) {
        ++nShown;
        strShown = lpszText;
        EXPECT_EQ(nType & MB_ICONINFORMATION, MB_ICONINFORMATION);
        return IDOK;
    });
    FOGlobalResources& g = FOGetGlobalResources();
    g.m_bInitialized = FALSE;
    CFOTabModelManager doc;
    doc.NewPage(CString());
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"tabs", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CFOMultiPageTabWnd tabs;
    EXPECT_FALSE(tabs.Create(&doc, CRect(0, 0, 400, 300), &top, 7));
    CFOTabControlWnd strip;
    EXPECT_FALSE(strip.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &top, 8));
    g.m_bInitialized = TRUE;  // as FOInitGlobals leaves it
    AfxSetMessageBoxHook(nullptr);
    EXPECT_EQ(nShown, 2);
    EXPECT_NE(strShown.Find(u"FOInit()"), -1);
    EXPECT_FALSE(tabs.GetSafeHwnd());
    CFOMultiPageTabWnd again;
    EXPECT_TRUE(again.Create(&doc, CRect(0, 0, 400, 300), &top, 7));
    top.DestroyWindow();
}

}  // namespace
