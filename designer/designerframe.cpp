/*
 * Builds the designer's main window and the child window of each document, and keeps the toolbox,
 * the property pane and the status bar in step with the work. A click in the toolbox becomes a
 * menu command sent to the main window; at idle time the toolbox asks the command handlers which
 * tool is checked and lights that one. A child frame shows each page of the document's template in
 * a tab. Tabs and pages are matched by index, so both must be added and removed in the same order.
 */
#include "designerframe.h"

#include "designerbitmaps.h"
#include "designercommands.h"
#include "designerdoc.h"
#include "designerkinds.h"
#include "designerview.h"

#include "action/foactionhooks.h"
#include "docview.h"
#include "menu.h"
#include "page/extabmodel.h"
#include "support/foglobals.h"
#include "winapp.h"

#include <QComboBox>
#include <QVBoxLayout>
#include <QWidget>

#include <iterator>

namespace {

constexpr int kToolboxWidth = 190;

constexpr int kStatusPaneWidth = 170;

// The main window for the edits' reports: their names go to the status bar's message pane.
class CDesignerFrameStatus : public FOMainFrameStatus {
public:
    // Only a reference is kept, so the status bar must outlive this object.
    explicit CDesignerFrameStatus(CStatusBar& bar) : m_bar(bar) {}
    void SetMessageText(const CString& strText) override { m_bar.SetMessageText(strText); }

private:
    CStatusBar& m_bar;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Toolbox

void CDesignerToolList::OnSelectItem(CFOModelBoxItem* pItem)
{
    // A cell does not carry its command, so its index is looked up by comparing pointers and
    // turned into the command of the same index. A result of 0 sends nothing.
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i) == pItem)
            if (const UINT nID = GetToolCommand(i))
                if (CWnd* pFrame = AfxGetMainWnd())
                    pFrame->SendMessage(WM_COMMAND, nID, 0);
}

// Relies on ShowPage adding the cells in the order of the page's commands, and on its check that
// keeps m_nPage within the pages.
UINT CDesignerToolList::GetToolCommand(int nIndex) const
{
    const std::vector<UINT>& tools = DesignerToolboxPages()[static_cast<std::size_t>(m_nPage)].commands;
    return nIndex >= 0 && nIndex < static_cast<int>(tools.size()) ? tools[static_cast<std::size_t>(nIndex)] : 0;
}

int CDesignerToolList::GetPageCount() const { return static_cast<int>(DesignerToolboxPages().size()); }

void CDesignerToolList::ShowPage(int nPage)
{
    // The combo box can report -1 when nothing is selected; such a number leaves the present page
    // showing.
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    m_nPage = nPage;
    RemoveAllItems();
    for (const UINT nID : DesignerToolboxPages()[static_cast<std::size_t>(nPage)].commands)
        if (CFOModelBoxItem* pItem = AddItem()) {
            pItem->m_strTitle = DesignerCommandCaption(nID);
            if (pItem->SetIconFromResource(DesignerToolIcon(nID), RGB(255, 255, 255)))
                pItem->AttachWindow(this);
        }
    // Each added cell scrolled the list to its end: the tools show from the first.
    SetScrollPos(SB_VERT, 0, TRUE);
    Refresh(FALSE);
}

void CDesignerToolList::FollowTools(CCmdTarget* pTarget)
{
    if (!pTarget || GetItemCount() == 0)
        return;
    // On the drawing tools' page Select stands for no tool; a family's page then lights none.
    int nLit = m_nPage == 0 ? 0 : -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        // A fresh CCmdUI for each cell keeps one tool's check mark from carrying over to the next.
        // The update handlers reached through pTarget set the check, and the first checked tool
        // wins.
        CCmdUI ui;
        ui.m_nID = GetToolCommand(i);
        ui.DoUpdate(pTarget, FALSE);
        if (ui.m_nCheck == 1) {
            nLit = i;
            break;
        }
    }
    // No tool of this page is active, so the old cell is unmarked directly. This runs at every
    // idle update, which is why nothing is repainted unless the lit cell really changes.
    if (nLit < 0) {
        if (CFOModelBoxItem* pOld = GetSelectedItem()) {
            pOld->m_bSelected = FALSE;
            RepaintItem(pOld);
        }
    } else if (GetItem(nLit) != GetSelectedItem()) {
        SelectItem(GetItem(nLit), FALSE);
    }
}

CWnd* CDesignerToolbox::OnCreateContent()
{
    // Tool cells are small: a column of captions.
    FOGlobalResources& res = FOGetGlobalResources();
    // These sizes are global, not the toolbox's own, and are set before the first cell is made.
    res.m_nModelBoxItemWidth = 132;
    res.m_nModelBoxItemHeight = 48;
    // Host and list stay in local owners until everything is built, so an early return frees them;
    // the members take over only at the end.
    auto pHost = std::make_unique<CWnd>();
    if (!pHost->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kToolboxWidth, 400), this, 1))
        return nullptr;
    auto pList = std::make_unique<CDesignerToolList>();
    if (!pList->CreateList(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, kToolboxWidth, 400), pHost.get(), 2))
        return nullptr;
    QWidget* w = pHost->GetWidget();
    auto* pLayout = new QVBoxLayout(w);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(2);
    m_pPages = new QComboBox(w);
    for (const DesignerToolboxPage& page : DesignerToolboxPages())
        m_pPages->addItem(QString::fromUtf16(page.pszTitle));
    pLayout->addWidget(m_pPages);
    pLayout->addWidget(pList->GetWidget(), 1);
    CDesignerToolList* pCells = pList.get();
    // Connected after the titles are added, because the first addItem already changes the current
    // index from -1 to 0 and would call ShowPage too early. That is why page 0 is shown by hand
    // below. The captured pointer stays good when pList is moved, since only the ownership moves.
    QObject::connect(m_pPages, &QComboBox::currentIndexChanged, w, [pCells](int n) { pCells->ShowPage(n); });
    pList->ShowPage(0);
    m_pList = std::move(pList);
    m_pHost = std::move(pHost);
    return m_pHost.get();
}

// ---------------------------------------------------------------------------------------
// Child frame

IMPLEMENT_DYNCREATE(CDesignerChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CDesignerChildFrame, CMDIChildWnd)
    ON_COMMAND(ID_DS_NEW_PAGE, &CDesignerChildFrame::OnNewPage)
END_MESSAGE_MAP()

CDesignerChildFrame::CDesignerChildFrame() = default;

CDesignerChildFrame::~CDesignerChildFrame() = default;

CDesignerDoc* CDesignerChildFrame::GetDesignerDoc() const
{
    // GetActiveDocument is not const, hence the cast; the result is null when the document is of
    // another class or there is none.
    return dynamic_cast<CDesignerDoc*>(const_cast<CDesignerChildFrame*>(this)->GetActiveDocument());
}

CDesignerView* CDesignerChildFrame::GetPageView(int nIndex) const
{
    return dynamic_cast<CDesignerView*>(m_wndTabs.GetPageViewAt(nIndex));
}

BOOL CDesignerChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    auto* pDoc = pContext ? dynamic_cast<CDesignerDoc*>(pContext->m_pCurrentDoc) : nullptr;
    if (!pDoc)
        return FALSE;
    // Set before AddPageView, which gets this context and needs to know the view class to create.
    pContext->m_pNewViewClass = RUNTIME_CLASS(CDesignerView);
    CExtTabModelManager& model = pDoc->GetTemplate();
    // The default page 0; a file's pages are appended after it.
    CFOTabPageModel* pPage = model.GetPageCount() > 0 ? model.GetPageAt(0) : model.NewPage(CString());
    if (!m_wndTabs.Create(this, &model, pContext, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, AFX_IDW_PANE_FIRST))
        return FALSE;
    return m_wndTabs.AddPageView(pPage, pContext, 0) != nullptr;
}

void CDesignerChildFrame::ActivateFrame(int)
{
    // The requested show state is ignored: a designer window is maximized at each activation.
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
    CDesignerDoc* pDoc = GetDesignerDoc();
    if (!pDoc || !pDoc->m_bOpenedFromFile)
        return;
    // Cleared before the work, so the views of the file's pages are added once and later
    // activations return above.
    pDoc->m_bOpenedFromFile = FALSE;
    CExtTabModelManager& model = pDoc->GetTemplate();
    // The frame's initial update is over: each added view gets its own (extents, rulers).
    for (int i = 1; i < model.GetPageCount(); ++i)
        if (CFOTabPageModel* pPage = model.GetPageAt(i))
            if (CView* pView = m_wndTabs.AddPageView(pPage, nullptr, 0))
                pView->OnInitialUpdate();
    // The empty default page goes once the file's pages have views. A file of three pages gives a
    // count of 4: views are added for 1 to 3, then tab 0 and page 0 are removed and the file's
    // pages become 0 to 2. The page goes only if its tab did, which keeps the indexes matched.
    // With no pages from the file the default one stays.
    if (model.GetPageCount() > 1 && m_wndTabs.RemovePageView(0, 0))
        model.RemovePage(0);
    // Adding views and dropping the default page are not the user's edits, so a file just opened
    // starts as unmodified.
    model.SetModified(FALSE);
    m_wndTabs.ActivatePage(0);
}

void CDesignerChildFrame::AddNewPage()
{
    CDesignerDoc* pDoc = GetDesignerDoc();
    if (!pDoc)
        return;
    CExtTabModelManager& model = pDoc->GetTemplate();
    // The new page's tab comes last, so the page goes last too, whatever page the document
    // names current (a template file may store one): the document keeps the tabs' order.
    const int nCurrent = model.GetCurrentPageIndex();
    // The current index is cleared only around NewPage and put back even if that fails. The old
    // number still names the same page, because a page added at the end shifts none of the others.
    model.SetCurrentPageIndex(-1);
    CFOTabPageModel* pPage = model.NewPage(CString());
    model.SetCurrentPageIndex(nCurrent);
    if (pPage) {
        if (CView* pView = m_wndTabs.AddPageView(pPage, nullptr, 0))
            pView->OnInitialUpdate();
        m_wndTabs.ActivatePage(m_wndTabs.GetPageCount() - 1);
        model.SetModified(TRUE);
    }
}

void CDesignerChildFrame::OnNewPage() { AddNewPage(); }

// ---------------------------------------------------------------------------------------
// Main frame

IMPLEMENT_DYNCREATE(CDesignerFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CDesignerFrame, CMDIFrameWnd)
    ON_COMMAND(ID_DS_TOOLBOX, &CDesignerFrame::OnToolbox)
    ON_UPDATE_COMMAND_UI(ID_DS_TOOLBOX, &CDesignerFrame::OnUpdateToolbox)
    ON_COMMAND(ID_DS_PROPERTIES, &CDesignerFrame::OnPropertyPane)
    ON_UPDATE_COMMAND_UI(ID_DS_PROPERTIES, &CDesignerFrame::OnUpdatePropertyPane)
END_MESSAGE_MAP()

CDesignerFrame::CDesignerFrame() = default;

CDesignerFrame::~CDesignerFrame()
{
    // The global pointer is withdrawn only if it still names this frame's object, before that
    // object is destroyed with the members. A status set by someone else is left alone.
    if (m_pStatus && FOGetMainFrameStatus() == m_pStatus.get())
        FOSetMainFrameStatus(nullptr);
}

BOOL CDesignerFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // Menu and keys are registered under the resource ID before the base LoadFrame, which loads
    // them by that ID.
    RegisterDesignerMenu(nIDResource);
    // The keys of the menus' commands, loaded with the frame.
    AfxRegisterAccelerators(nIDResource, DesignerKeys());
    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    if (!m_toolbox.Create(u"Toolbox", this, CRect(0, 0, kToolboxWidth, 400), IDW_DESIGNER_TOOLBOX,
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT))
        return FALSE;
    m_toolbox.DockToFrame(CBRS_ALIGN_LEFT);
    if (!m_properties.Create(u"Properties", this, CRect(0, 0, 240, 400), IDW_DESIGNER_PROPERTIES,
                             WS_CHILD | WS_VISIBLE | CBRS_RIGHT))
        return FALSE;
    m_properties.DockToFrame(CBRS_ALIGN_RIGHT);
    // The canvas views fill the three panes from their update handlers.
    static const UINT kPanes[] = {ID_SEPARATOR, ID_DS_PANE_CROSS, ID_DS_PANE_POSITION, ID_DS_PANE_SIZE};
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kPanes, static_cast<int>(std::size(kPanes))))
        return FALSE;
    // Starts at 1 because pane 0 is the separator, which holds the message text and keeps its own
    // width.
    for (int i = 1; i < static_cast<int>(std::size(kPanes)); ++i)
        m_statusBar.SetPaneInfo(i, kPanes[i], SBPS_NORMAL, kStatusPaneWidth);
    m_pStatus = std::make_unique<CDesignerFrameStatus>(m_statusBar);
    // Made known only after the status bar exists, so a failed LoadFrame does not leave a global
    // pointer to this frame's status object.
    FOSetMainFrameStatus(m_pStatus.get());
    return TRUE;
}

CDesignerChildFrame* CDesignerFrame::GetActiveDesignerChild() const
{
    return dynamic_cast<CDesignerChildFrame*>(MDIGetActive());
}

void CDesignerFrame::OnIdleUpdateCmdUI()
{
    CMDIFrameWnd::OnIdleUpdateCmdUI();
    // The list is null until the toolbox has created its content. The frame itself is the target,
    // so the update requests take the same route as the toolbox's commands.
    if (CDesignerToolList* pList = m_toolbox.GetList())
        pList->FollowTools(this);
    m_properties.Refresh();
}

void CDesignerFrame::OnToolbox() { m_toolbox.ShowPane(!m_toolbox.IsPaneVisible()); }

void CDesignerFrame::OnUpdateToolbox(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_toolbox.IsPaneVisible() ? 1 : 0); }

void CDesignerFrame::OnPropertyPane() { m_properties.ShowPane(!m_properties.IsPaneVisible()); }

void CDesignerFrame::OnUpdatePropertyPane(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_properties.IsPaneVisible() ? 1 : 0); }
