// The scroll view's print steps, its print preview and the preview's bar.
#include "fodrawview.h"

#include "controls.h"
#include "dc.h"
#include "frame.h"
#include "print.h"
#include "winapp.h"

#include <QWidget>

#include <iterator>

namespace {

// The preview commands in the bar's order, with their button texts.
struct FOPreviewBarItem {
    // Doubles as the control id of the button, so a click on the button reports the command
    // itself.
    UINT nCommand;
    const char16_t* pszText;
};
// The bar makes its buttons from left to right in this order and takes its width from the number
// of entries: 7 entries of 80 give 560.
constexpr FOPreviewBarItem kFOPreviewBarItems[] = {
    {ID_PREVIEW_PRINT, u"&Print..."}, {ID_PREVIEW_NEXT, u"&Next"},       {ID_PREVIEW_PREV, u"&Previous"},
    {ID_PREVIEW_NUMPAGE, u"&Two Page"}, {ID_PREVIEW_ZOOMIN, u"Zoom &In"}, {ID_PREVIEW_ZOOMOUT, u"Zoom &Out"},
    {ID_PREVIEW_CLOSE, u"&Close"},
};
// The width is the step from one button to the next. A button is 4 narrower, which leaves the gap:
// the second one spans x 80 to 156.
constexpr int kFOPreviewButtonWidth = 80, kFOPreviewBarHeight = 28;

// An update of a preview command that lands on the bar's button.
class FOPreviewButtonCmdUI : public CCmdUI {
public:
    // The button stays with the bar and must not be null, because both overrides use it unchecked.
    explicit FOPreviewButtonCmdUI(CButton* pButton) : m_pButton(pButton) {}
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_pButton->EnableWindow(bOn);
    }
    void SetText(LPCTSTR lpszText) override
    {
        CCmdUI::SetText(lpszText);
        m_pButton->SetWindowText(lpszText);
    }

private:
    CButton* m_pButton;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The preview bar

CFOPreviewBar::CFOPreviewBar() = default;

CFOPreviewBar::~CFOPreviewBar() = default;

// On FALSE the bar may already have a window and some buttons. The caller has to destroy both, as
// FOStartCanvasPreview does.
BOOL CFOPreviewBar::Create(CWnd* pFrame, CPreviewView* pPreviewView, CFOViewCore* pCore, UINT nIDResource)
{
    m_pPreviewView = pPreviewView;
    m_pCore = pCore;
    m_nIDResource = nIDResource;
    const int nWidth = kFOPreviewButtonWidth * static_cast<int>(std::size(kFOPreviewBarItems));
    if (!pFrame || !CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, nWidth, kFOPreviewBarHeight),
                             pFrame, AFX_IDW_PREVIEW_BAR))
        return FALSE;
    int x = 0;
    for (const FOPreviewBarItem& item : kFOPreviewBarItems) {
        auto pButton = std::make_unique<CButton>();
        if (!pButton->Create(item.pszText, WS_CHILD | WS_VISIBLE, CRect(x, 2, x + kFOPreviewButtonWidth - 4, 24), this,
                             item.nCommand))
            return FALSE;
        // Stored only after its window exists, so a button that could not be created never gets
        // into the list.
        m_buttons.emplace_back(item.nCommand, std::move(pButton));
        x += kFOPreviewButtonWidth;
    }
    return TRUE;
}

CButton* CFOPreviewBar::GetButton(UINT nCommand) const
{
    for (const auto& [nId, pButton] : m_buttons)
        if (nId == nCommand)
            return pButton.get();
    return nullptr;
}

// Replaces the button of a command the bar already has. The bar takes the pointer by value, so the
// passed button is destroyed on return when the command is unknown.
BOOL CFOPreviewBar::AdoptButton(UINT nCommand, std::unique_ptr<CButton> pButton)
{
    if (!pButton)
        return FALSE;
    for (auto& [nId, pOwn] : m_buttons)
        if (nId == nCommand) {
            if (pOwn->IsWindow())
                pOwn->DestroyWindow();
            pOwn = std::move(pButton);
            return TRUE;
        }
    return FALSE;
}

// Sends one update per button through the preview view. The view's handlers answer on the command
// object, whose overrides pass the state on to the button.
void CFOPreviewBar::UpdateButtons()
{
    if (!m_pPreviewView)
        return;
    for (const auto& [nId, pButton] : m_buttons) {
        FOPreviewButtonCmdUI cmdUI(pButton.get());
        cmdUI.m_nID = nId;
        // FALSE asks that a command without a handler is not disabled for that reason.
        cmdUI.DoUpdate(m_pPreviewView, FALSE);
    }
}

BOOL CFOPreviewBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    if (m_pPreviewView && GetButton(nId)) {
        // The close command destroys this bar: nothing of it is touched afterwards.
        HWND hBar = m_hWnd;
        // SendMessage returns after the command has run, so the handle test below already sees
        // whether the bar survived it.
        m_pPreviewView->SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
        if (IsWindowHandle(hBar))
            UpdateButtons();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFOPreviewBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_IDLEUPDATECMDUI) {
        UpdateButtons();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// Deletes the bar once its window is gone, unless the flag was cleared by a caller that deletes
// the bar itself.
void CFOPreviewBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------------------------------
// Print steps

BOOL CFODrawView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The core's step runs for its effect; the answer to the caller comes from DoPreparePrinting
    // alone.
    CFOViewCore::OnPreparePrinting(pInfo);
    return DoPreparePrinting(pInfo);
}

void CFODrawView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { CFOViewCore::OnBeginPrinting(pDC, pInfo); }

// Borrows the view's scroll position to bring the current page's tile onto the print rectangle,
// and sets up the DC from it. pInfo must not be null, as the page number is read from it.
void CFODrawView::PreparePrintDC(CDC* pDC, CPrintInfo* pInfo)
{
    const CPoint ptSaved = GetScrollPosition();
    const int nPage = static_cast<int>(pInfo->m_nCurPage);
    RECT rcTile{}, rcPrint{};
    GetPrintPageRectAt(&rcTile, &nPage);
    GetPrintPageRect(&rcPrint);
    const int d = GetYDirection();
    // With a tile left of 1000 and a print left of 50 the position becomes 950, so the tile starts
    // at 50. Vertically d gives the print offset its sign: top 500 and offset 40 give 460 for d =
    // 1 and 540 for d = -1.
    SetScrollPosition(rcTile.left - rcPrint.left, rcTile.top - d * rcPrint.top);
    PrepareDC(pDC, FALSE);
    // Put back after the DC is prepared, so printing a page does not leave the view scrolled.
    SetScrollPosition(ptSaved.x, ptSaved.y);
    CView::OnPrepareDC(pDC, pInfo);
}

void CFODrawView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // Without print info the rectangle of the previous call stays in force.
    if (pInfo)
        m_rcPrint = pInfo->m_rectDraw;
    PrintPage(pDC, pInfo);
}

void CFODrawView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CFOViewCore::OnEndPrinting(pDC, pInfo);
    if (m_nZoomMode == 2) {
        // With neither bar present there is no position to read, and the view goes to the origin.
        const CPoint pos = HasScrollBar(SB_HORZ) || HasScrollBar(SB_VERT) ? GetBarPositions(TRUE) : CPoint(0, 0);
        ScrollToDevicePos(pos.x, pos.y);
    }
}

// ---------------------------------------------------------------------------------------
// Print preview

BOOL FOStartCanvasPreview(CView* pView, CFOViewCore* pCore, CFOPreviewBar*& rpBar, UINT nIDResource,
                          CView* pPrintView, CRuntimeClass* pPreviewViewClass, CPrintPreviewState* pState)
{
    // The main window is preferred; the view's own parent frame serves when the main window is not
    // a frame.
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!pFrame)
        pFrame = pView->GetParentFrame();
    // Tested before anything is changed, so this FALSE needs no undoing.
    if (!pFrame || !pPreviewViewClass || !pState)
        return FALSE;
    CCreateContext context;
    context.m_pCurrentDoc = pView->GetDocument();
    context.m_pLastView = pView;
    context.m_pCurrentFrame = pFrame;

    CObject* pObject = pPreviewViewClass->CreateObject();
    auto* pPreview = dynamic_cast<CPreviewView*>(pObject);
    if (!pPreview) {
        // Covers an object of another class as well as a failed creation, since deleting null does
        // nothing.
        delete pObject;
        return FALSE;
    }
    pPreview->m_pPreviewState = pState;
    // From here on the frame is in preview mode, and both failure exits below have to switch it
    // back.
    pFrame->OnSetPreviewMode(TRUE, pState);

    auto* pBar = new CFOPreviewBar;
    if (!pBar->Create(pFrame, pPreview, pCore, nIDResource)) {
        pFrame->OnSetPreviewMode(FALSE, pState);
        // Cleared first, so that destroying the window does not delete the bar and the delete
        // below is the only one.
        pBar->m_bAutoDelete = FALSE;
        if (pBar->GetSafeHwnd())
            pBar->DestroyWindow();
        delete pBar;
        // Detached before the delete, so the preview no longer refers to the caller's state.
        pPreview->m_pPreviewState = nullptr;
        delete pPreview;
        return FALSE;
    }
    rpBar = pBar;
    // Above the preview in the frame's client area.
    if (QWidget* pBarWidget = pBar->GetWidget())
        pBarWidget->setFixedHeight(kFOPreviewBarHeight);
    pFrame->AddPane(pBar);

    if (!pPreview->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), pFrame,
                            AFX_IDW_PANE_FIRST, &context)) {
        pFrame->OnSetPreviewMode(FALSE, pState);
        // The bar still deletes itself here, so the caller's pointer is cleared before the window
        // goes.
        rpBar = nullptr;
        pBar->DestroyWindow();
        pPreview->m_pPreviewState = nullptr;
        delete pPreview;
        return FALSE;
    }
    pFrame->AddPane(pPreview);

    pState->pViewActiveOld = pFrame->GetActiveView();
    if (CFrameWnd* pActiveFrame = pFrame->GetActiveFrame())
        if (CView* pActive = pActiveFrame->GetActiveView())
            pActive->OnActivateView(FALSE, pActive, pActive);

    CView* pShown = pPrintView ? pPrintView : pView;
    // The preview is complete by now, so a refusal is undone through its normal close and TRUE is
    // returned, unlike the exits above that take things apart by hand.
    if (!pPreview->SetPrintView(pShown)) {
        pPreview->OnPreviewClose();
        return TRUE;
    }
    pFrame->SetActiveView(pPreview, FALSE);
    // Sets the button states at once instead of waiting for the next idle update.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    pFrame->RecalcLayout();
    pFrame->UpdateWindow();
    return TRUE;
}

// The pointer is cleared before the window is destroyed, because the bar deletes itself with it. A
// second call finds null and does nothing.
void FOEndCanvasPreview(CFOPreviewBar*& rpBar)
{
    if (CFOPreviewBar* pBar = rpBar) {
        rpBar = nullptr;
        if (pBar->GetSafeHwnd())
            pBar->DestroyWindow();
    }
}

BOOL CFODrawView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                                 CPrintPreviewState* pState)
{
    return FOStartCanvasPreview(this, this, m_pPreviewBar, nIDResource, pPrintView, pPreviewViewClass, pState);
}

void CFODrawView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    FOEndCanvasPreview(m_pPreviewBar);
    CScrollView::OnEndPrintPreview(pDC, pInfo, point, pView);
}
