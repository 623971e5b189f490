// The child frame of a template: its tab window, the post-load refresh and the page moves.
#include "childframe.h"
#include "afxjoints.h"

#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"
#include "quorvantisview.h"

#include "action/foactionhooks.h"
#include "cmdtarget.h"
#include "manager/extabmodelmanager.h"
#include "manager/mbfileobj.h"
#include "page/extabmodel.h"
#include "winapp.h"
#include "public/vdpsource.h"

#include <QFileInfo>

namespace {

// Held as a plain pointer: the object installed here must outlive its use by the frames, or be
// taken out with SetChildFrameHooks(nullptr) first.
CChildFrameHooks* g_pChildFrameHooks = nullptr;
AFX_JOINT_HOOKS(CChildFrameHooks, TheChildFrameHooks, TakeNewFromTemplate, ChoosePage, OnPreviewMode, OnFrameClosing);

constexpr UINT kCfIdsFileMissing = 3545;
constexpr UINT kCfIdsTemplateDamaged = 3548;

// The text comes from the string resources, and pszDefault stands in when the lookup fails. A
// resource for kCfIdsFileMissing must keep exactly one %s, because its caller formats the path
// into it.
CString CfLoadText(UINT nID, const char16_t* pszDefault)
{
    CString strText;
    if (!AfxLookupStringResource(nID, strText))
        strText = pszDefault;
    return strText;
}

}  // namespace

// Never yields a null object: with nothing installed, callers get the shared do-nothing defaults,
// so the frame calls hooks without checking.
CChildFrameHooks& TheChildFrameHooks()
{
    static CChildFrameHooks defaults;
    return g_pChildFrameHooks ? *g_pChildFrameHooks : defaults;
}

void SetChildFrameHooks(CChildFrameHooks* pHooks) { g_pChildFrameHooks = pHooks; }

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_COMMAND(ID_QV_PREV_PAGE, &CChildFrame::OnPrevPage)
    ON_COMMAND(ID_QV_PREV_PAGE_ITEM, &CChildFrame::OnPrevPage)
    ON_COMMAND(ID_QV_NEXT_PAGE, &CChildFrame::OnNextPage)
    ON_COMMAND(ID_QV_NEXT_PAGE_ITEM, &CChildFrame::OnNextPage)
    ON_COMMAND(ID_QV_GOTO_PAGE, &CChildFrame::OnGoToPage)
    ON_COMMAND(ID_QV_GOTO_PAGE_ITEM, &CChildFrame::OnGoToPage)
    ON_UPDATE_COMMAND_UI(ID_QV_PREV_PAGE, &CChildFrame::OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(ID_QV_PREV_PAGE_ITEM, &CChildFrame::OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(ID_QV_NEXT_PAGE, &CChildFrame::OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(ID_QV_NEXT_PAGE_ITEM, &CChildFrame::OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(ID_QV_GOTO_PAGE, &CChildFrame::OnUpdateGoToPage)
    ON_UPDATE_COMMAND_UI(ID_QV_GOTO_PAGE_ITEM, &CChildFrame::OnUpdateGoToPage)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // Assigned after the base call and not OR-ed in, so style bits set by the base class or the
    // caller are dropped. FWS_ADDTOTITLE lets the framework put the document title in the caption.
    cs.style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    return TRUE;
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return 0;
}

// Null when there is no active document or it is of another class; callers test the result before
// using the model.
CQuorvantisDoc* CChildFrame::GetTemplateDoc() { return dynamic_cast<CQuorvantisDoc*>(GetActiveDocument()); }

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Without a CQuorvantisDoc in the context there is no model to build tabs on, so returning
    // FALSE makes creation of the frame fail.
    auto* pDoc = pContext ? dynamic_cast<CQuorvantisDoc*>(pContext->m_pCurrentDoc) : nullptr;
    if (!pDoc)
        return FALSE;
    // Set before the tab window and the first page view are made, since both receive this context.
    pContext->m_pNewViewClass = RUNTIME_CLASS(CQuorvantisView);
    CExtTabModelManager& model = pDoc->GetTemplate();
    // The default page 0; a file's pages are appended after it.
    CFOTabPageModel* pPage = model.NewPage(CString());
    if (!m_wndTabs.Create(this, &model, pContext, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                          AFX_IDW_PANE_FIRST))
        return FALSE;
    return m_wndTabs.AddPageView(pPage, pContext, 0) != nullptr;
}

void CChildFrame::RemoveDefaultPage(CExtTabModelManager& model)
{
    // The tab goes first and the model page only if that worked, so tab indexes and model indexes
    // stay in step. With a single page nothing is removed, which leaves an empty template its
    // default page.
    if (model.GetPageCount() > 1 && m_wndTabs.RemovePageView(0, 0))
        model.RemovePage(0);
}

void CChildFrame::ClearEditName()
{
    // The last edit named belongs to the template left: the pane starts empty for this one.
    if (FOMainFrameStatus* pStatus = FOGetMainFrameStatus())
        pStatus->SetMessageText(CString());
}

void CChildFrame::ActivateFrame(int)
{
    // The requested show command is ignored.
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
    ClearEditName();
    CQuorvantisDoc* pDoc = GetTemplateDoc();
    if (!pDoc)
        return;
    CExtTabModelManager& model = pDoc->GetTemplate();
    CString strTemplate;
    // The flag is tested before the hook because the hook clears the pending path: a document
    // opened from a file must not use up a path meant for a new one. A new document with nothing
    // pending keeps its default page and goes on to the refresh.
    if (pDoc->m_bNewDocument && TheChildFrameHooks().TakeNewFromTemplate(strTemplate)) {
        pDoc->m_bNewDocument = 0;
        // The flag is already cleared, so a failed load is not retried at the next showing. The
        // frame then stays open on its default page, without the refresh.
        if (!LoadTemplatePages(strTemplate))
            return;
        RemoveDefaultPage(model);
    } else if (pDoc->m_bOpenedFromFile) {
        // Cleared before the tabs are added, since a second pass through this branch would add
        // another tab for the same pages.
        pDoc->m_bOpenedFromFile = 0;
        // The frame's initial update is over: each added view gets its own.
        for (int i = 1; i < model.GetPageCount(); ++i)
            if (CFOTabPageModel* pPage = model.GetPageAt(i))
                if (CView* pView = m_wndTabs.AddPageView(pPage, nullptr, 0))
                    pView->OnInitialUpdate();
        RemoveDefaultPage(model);
    }
    RefreshAfterLoad(*pDoc);
}

// Runs on every showing that gets past loading, not just the first, so each step here is repeated
// on a model that has been through it before.
void CChildFrame::RefreshAfterLoad(CQuorvantisDoc& doc)
{
    CExtTabModelManager& model = doc.GetTemplate();
    model.SaveShapeStates();
    model.SetRunMode(1);
    model.ScanVariablePages();
    RefreshActiveView();
    // Whatever page was active, each showing ends on the first one. RefreshActiveView has run by
    // now, on the view that was active before this switch.
    m_wndTabs.ActivatePage(0);
    TheQuorvantisDocHooks().UpdateDataPane(model.GetMainSource(), 0);
    model.ShowCommentsOnOpen();
}

void CChildFrame::RefreshActiveView()
{
    // Only the active page's view is refreshed; with no active view, or one of another class,
    // nothing happens.
    auto* pView = dynamic_cast<CQuorvantisView*>(GetActiveView());
    if (!pView)
        return;
    pView->ApplyPageMode();
    if (CFODataModel* pPage = pView->GetCurrentModel()) {
        // If the printer defaults can't be read the page is marked modified, but its update from
        // the printer goes ahead either way.
        pPage->SelectPrinter();
        if (!pPage->ReadPrinterDefaults())
            pPage->SetModifiedFlag(TRUE);
        pPage->UpdatePageFromPrinter();
        pPage->SelectPrinter();
    }
    pView->Invalidate(TRUE);
}

BOOL CChildFrame::LoadTemplatePages(const CString& strPath)
{
    CQuorvantisDoc* pDoc = GetTemplateDoc();
    if (!pDoc)
        return FALSE;
    // isFile also turns down a folder, so the missing-file message covers an empty path, a deleted
    // file and a directory.
    if (strPath.IsEmpty() || !QFileInfo(QString::fromStdString(strPath.ToUtf8())).isFile()) {
        CString strText;
        strText.Format(CfLoadText(kCfIdsFileMissing, u"Error: File does not exist or has been deleted!\r\nFile: %s."),
                       strPath.GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    CExtTabModelManager& model = pDoc->GetTemplate();
    CMBFileObj file;
    file.SetModel(&model);
    if (!file.LoadFile(strPath)) {
        AfxMessageBox(CfLoadText(kCfIdsTemplateDamaged,
                                 u"Excuse me: \r\n Failed to open template file. \r\n template file may be damaged. Or "
                                 u"versions are not compatible. \r\n Please use other templates."),
                      MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    // Page 0 is the default page and already has its tab. A template with three pages gives a
    // model of four: tabs are added for 1 to 3, and once the caller removes the default page they
    // become 0 to 2.
    for (int i = 1; i < model.GetPageCount(); ++i)
        if (CFOTabPageModel* pPage = model.GetPageAt(i)) {
            pPage->SetDesignMode(FALSE);
            if (CView* pView = m_wndTabs.AddPageView(pPage, nullptr, 0))
                pView->OnInitialUpdate();
        }
    return TRUE;
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    if (!bActivate)
        return;
    ClearEditName();
    if (CQuorvantisDoc* pDoc = GetTemplateDoc()) {
        // The data pane shows the active template's source; the check asks once this
        // activation has returned.
        TheQuorvantisDocHooks().UpdateDataPane(pDoc->GetTemplate().GetMainSource(), 0);
        pDoc->CheckFileChanged();
    }
}

void CChildFrame::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // The hook hears of both the start and the end of preview, each time before the base class
    // changes the frame.
    TheChildFrameHooks().OnPreviewMode(bPreview);
    CMDIChildWnd::OnSetPreviewMode(bPreview, pState);
}

void CChildFrame::OnClose()
{
    // Called first because the base handler can destroy this frame; nothing may touch its members
    // afterwards.
    TheChildFrameHooks().OnFrameClosing();
    CMDIChildWnd::OnClose();
}

// ---------------------------------------------------------------------------------------
// Page moves

CFODataModel* CChildFrame::GoToPage(int nIndex)
{
    // Asking for the page already shown skips the activation but still returns its model. The
    // index isn't range-checked here; callers pass one they have bounded.
    if (nIndex != CurrentTab())
        m_wndTabs.ActivatePage(nIndex);
    return m_wndTabs.GetPageModelAt(nIndex);
}

void CChildFrame::GoToFirstPage()
{
    if (CurrentTab() != 0)
        GoToPage(0);
}

void CChildFrame::GoToPreviousPage()
{
    if (CurrentTab() != 0)
        GoToPage(CurrentTab() - 1);
}

void CChildFrame::GoToNextPage()
{
    if (CurrentTab() + 1 != TabCount())
        GoToPage(CurrentTab() + 1);
}

void CChildFrame::GoToLastPage()
{
    if (CurrentTab() + 1 != TabCount())
        GoToPage(TabCount() - 1);
}

void CChildFrame::GoToPageByName(const CString& strName)
{
    CQuorvantisDoc* pDoc = GetTemplateDoc();
    if (!pDoc)
        return;
    CExtTabModelManager& model = pDoc->GetTemplate();
    // The first page with an equal caption wins, and an unknown name leaves the current page
    // showing. The model index is used as the tab index, which relies on both keeping the same
    // order.
    for (int i = 0; i < model.GetPageCount(); ++i)
        if (CFOTabPageModel* pPage = model.GetPageAt(i); pPage && pPage->GetCaption() == strName) {
            GoToPage(i);
            return;
        }
}

void CChildFrame::OnGoToPage()
{
    CQuorvantisDoc* pDoc = GetTemplateDoc();
    if (!pDoc || TabCount() < 2)
        return;
    // Goes in as the dialog's preset and comes back as the choice; it is used only when ChoosePage
    // returns TRUE.
    int nIndex = CurrentTab();
    if (TheChildFrameHooks().ChoosePage(pDoc->GetTemplate(), nIndex))
        GoToPage(nIndex);
}

void CChildFrame::OnUpdatePrevPage(CCmdUI* pCmdUI) { pCmdUI->Enable(CurrentTab() != 0 && TabCount() >= 2); }

void CChildFrame::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // With three tabs the command is enabled on tabs 0 and 1 and greyed on tab 2.
    pCmdUI->Enable(CurrentTab() < TabCount() - 1 && TabCount() >= 2);
}

void CChildFrame::OnUpdateGoToPage(CCmdUI* pCmdUI) { pCmdUI->Enable(TabCount() >= 2); }
