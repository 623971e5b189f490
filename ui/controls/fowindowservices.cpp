#include "controls/fowindowservices.h"
#include "palette/fodropsources.h"

#include "inplace/foinplaceedit.h"
#include "inplace/foinplacevariants.h"
#include "docview.h"
#include "frame.h"
#include "oledata.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"
#include "winapp.h"
#include "wnd.h"
#include "wnd_p.h"

#include <new>

#include <QApplication>
#include <QCursor>
#include <QThread>
#include <QWidget>

#include <vector>

namespace {

CView* ServiceActiveView()
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!pFrame)
        return nullptr;
    if (CView* pView = pFrame->GetActiveView())
        return pView;
    CFrameWnd* pActive = pFrame->GetActiveFrame();
    return pActive ? pActive->GetActiveView() : nullptr;
}

CDocument* ServiceActiveDocument()
{
    CWnd* pMain = AfxGetMainWnd();
    if (auto* pMdi = dynamic_cast<CMDIFrameWnd*>(pMain)) {
        CMDIChildWnd* pChild = pMdi->MDIGetActive();
        return pChild ? pChild->GetActiveDocument() : nullptr;
    }
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pMain))
        return pFrame->GetActiveDocument();
    return nullptr;
}

// The window under the screen point: the owner of the widget there, or of its nearest parent
// that has one.
HWND ServiceWindowAt(const QPoint& ptScreen)
{
    for (QWidget* w = QApplication::widgetAt(ptScreen); w; w = w->parentWidget())
        if (HWND h = HWND__::FromWidget(w))
            return h;
    return nullptr;
}

void ServiceHoverTimerProc(HWND hWnd, UINT, UINT_PTR nIdEvent, DWORD)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    if (!pWnd)
        return;
    const QPoint ptCursor = QCursor::pos();
    CPoint pt(ptCursor.x(), ptCursor.y());
    pWnd->ScreenToClient(&pt);
    CRect rcClient;
    pWnd->GetClientRect(&rcClient);
    if (rcClient.PtInRect(pt)) {
        // Without a window system that tells what lies under the cursor, inside is enough.
        const HWND hUnder = ServiceWindowAt(ptCursor);
        if (!hUnder || hUnder == hWnd)
            return;
    }
    pWnd->KillTimer(nIdEvent);
    pWnd->PostMessage(WM_MOUSELEAVE);
}

BOOL ServiceStartHoverTimer(const FOTrackMouseEvent& track)
{
    CWnd* pWnd = track.pWndTrack;
    if (!pWnd || !pWnd->IsWindow())
        return FALSE;
    return pWnd->SetTimer(track.dwFlags, 100, &ServiceHoverTimerProc) != 0;
}

// The cursors the wait cursor covered, innermost last.
std::vector<HCURSOR>& WaitCursorStack()
{
    static std::vector<HCURSOR> s_stack;
    return s_stack;
}

// Cursors belong to the window thread; saves on other threads show none.
bool ServiceOnWindowThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void ServiceBeginWaitCursor()
{
    if (!ServiceOnWindowThread())
        return;
    WaitCursorStack().push_back(::GetCursor());
    ::SetCursor(AfxLoadCursor(IDC_WAIT, TRUE));
}

void ServiceEndWaitCursor()
{
    std::vector<HCURSOR>& stack = WaitCursorStack();
    if (!ServiceOnWindowThread() || stack.empty())
        return;
    HCURSOR hOld = stack.back();
    stack.pop_back();
    ::SetCursor(hOld ? hOld : AfxLoadCursor(IDC_ARROW, TRUE));
}

HANDLE ServiceLoadCursor(UINT nId, BOOL bStock) { return AfxLoadCursor(nId, bStock); }
HANDLE ServiceGetCursor() { return ::GetCursor(); }
void ServiceSetCursor(HANDLE hCursor) { ::SetCursor(hCursor); }

FOInplaceEditor* ServiceNewCaptionEditor(CFODrawShape* pShape) { return new CFOInplaceEdit(pShape); }

}  // namespace

BOOL FOOpenTemplateDocument(CDocTemplate* pTemplate, const CString& strPath, const CString& strName)
{
    if (!pTemplate)
        return FALSE;
    if (!strName.IsEmpty()) {
        CDocument* pFound = nullptr;
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;) {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            if (pDoc && pDoc->GetPathName() == strName)
                pFound = pDoc;
        }
        if (pFound) {
            POSITION posView = pFound->GetFirstViewPosition();
            CView* pView = posView ? pFound->GetNextView(posView) : nullptr;
            if (!pView)
                return FALSE;
            if (CFrameWnd* pFrame = pView->GetParentFrame()) {
                pFrame->ActivateFrame();
                if (QWidget* w = pFrame->GetWidget())
                    w->raise();
            }
            pView->SetFocus();
            return TRUE;
        }
    }
    CDocument* pDoc = pTemplate->OpenDocumentFile(strPath, TRUE);
    if (!pDoc)
        return FALSE;
    if (!strName.IsEmpty())
        pDoc->SetTitle(strName);
    return TRUE;
}

// Shapes' message boxes are the program's: a run without a screen logs them and answers.
static int ServiceMessageBox(const CString& strText, UINT nType) { return AfxMessageBox(strText, nType); }

void FOInstallWindowServices()
{
    // Shapes copied to the clipboard go under the platform's registered format.
    FOSetClipboardFormatRegistrar(&::RegisterClipboardFormat);
    FOShapeUIHooks& ui = FOGetShapeUIHooks();
    ui.pfnMessageBox = &ServiceMessageBox;
    ui.pfnLoadCursor = &ServiceLoadCursor;
    ui.pfnGetCursor = &ServiceGetCursor;
    ui.pfnSetCursor = &ServiceSetCursor;
    ui.pfnCreateInplaceEditor = &ServiceNewCaptionEditor;
    FOInstallInplaceControls();

    FOWindowServiceHooks& win = FOGetWindowServiceHooks();
    win.pfnGetActiveView = &ServiceActiveView;
    win.pfnGetActiveDocument = &ServiceActiveDocument;
    win.pfnStartHoverTimer = &ServiceStartHoverTimer;
    win.pfnBeginWaitCursor = &ServiceBeginWaitCursor;
    win.pfnEndWaitCursor = &ServiceEndWaitCursor;
    win.pfnOpenLinkedDocument = &FOOpenTemplateDocument;
    FOInstallShapeDropSource();
}

void FOInstallShapeDropSource()
{
    FOGetWindowServiceHooks().pfnNewShapeDropSource = []() -> COleDropSource* {
        return new (std::nothrow) CFOModelBoxDropSource;
    };
}
