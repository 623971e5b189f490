/*
 * Fills the hook tables of the shape model and the window layer with functions backed by the main
 * window, Qt and the program's resources. FOInstallWindowServices is the way in: it registers the
 * pictures first, then sets the hooks, and ends with the shape drop source. The Service functions
 * run later, when code calls through those pointers. Two pieces of state outlive a call: the
 * once-only flag of the picture registration, and the stack of covered cursors, which begin and
 * end calls must change in pairs.
 */
#include "controls/fowindowservices.h"
#include "palette/fodropsources.h"

#include "picture/fopictograms.h"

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
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygonF>
#include <QRectF>
#include <QThread>
#include <QWidget>

#include <vector>

namespace {

// The main frame's own view comes first. When it has none, as an MDI main frame usually does not,
// the active child frame is asked; null when the main window is no frame or no view is active.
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
    // The MDI test must come before the plain frame test, since an MDI main window is a frame
    // window too. With no child open the answer is null and the later branch is not tried.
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

// Runs at each tick while the cursor is being tracked. As long as the cursor is over the window it
// returns and the timer goes on; otherwise it stops the timer before posting WM_MOUSELEAVE, so one
// tracking request gives one message.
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
        // Lying inside the client rectangle is not enough when another window covers that spot: a
        // different handle under the cursor counts as having left.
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
    // The tracking flags serve as the timer's id, and the callback gets that id back to stop it.
    // The cursor is polled every 100 milliseconds, so a leave is noticed about that much late at
    // worst while messages are being handled.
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

// Saves the cursor in force and shows the wait cursor. Calls may nest: after two begins the stack
// holds the original cursor and then the wait cursor, and two ends bring them back in reverse
// order.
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
    // The thread test mirrors the one in ServiceBeginWaitCursor, so a pair of calls on another
    // thread leaves the stack alone at both ends. An end without a begin finds the stack empty and
    // changes nothing.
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
    // An empty name skips the search and goes straight to opening the path. The search compares
    // the name with path names, not titles, so the title set further down does not make a document
    // findable here.
    if (!strName.IsEmpty()) {
        CDocument* pFound = nullptr;
        // GetNextDoc moves the position on before the document is looked at, and the loop has no
        // early exit, which is why the last match wins.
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

// A drag cursor: the arrow, its tip the hot spot where the drop lands, over a dashed outline
// of what is dragged, a plus (a toolbox item) or a shape.
QImage ServiceDragCursor(bool bShape)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline covers 11.5 to 28.5 across and 13.5 to 27.5 down, below and to the right of the
    // arrow's tip. The half pixels put the one-pixel pen on pixel centres, which keeps its lines
    // sharp under antialiasing.
    const QRectF item(11.5, 13.5, 17, 14);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRect(item);
    if (bShape) {
        fopg::Pen(p, fopg::kInk);
        p.setBrush(fopg::kLightBlue);
        p.drawEllipse(item.adjusted(3, 3, -3, -3));
    } else {
        // Insets of 4 and 2.5 turn the 17 by 14 outline into a 9 by 9 square, so the plus gets
        // equal arms.
        fopg::Plus(p, item.adjusted(4, 2.5, -4, -2.5));
    }
    // The arrow is drawn last so that it lies over the outline where the two overlap. Its first
    // point, (0.5, 0.5), is the centre of pixel (0, 0), the hot spot given at registration.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(0.5, 16.5), QPointF(4.5, 12.5), QPointF(7.5, 18.5),
                             QPointF(9.5, 17.5), QPointF(6.5, 11.5), QPointF(11.5, 11.5)}));
    return img;
}

// Shapes' message boxes are the program's: a run without a screen logs them and answers.
static int ServiceMessageBox(const CString& strText, UINT nType) { return AfxMessageBox(strText, nType); }

void FORegisterWindowPictures()
{
    // Initialising a local static runs the lambda once, even when several windows ask for the
    // pictures; later calls find the flag set and do nothing.
    static const bool s_bDone = [] {
        // The eyedropper's well: the dropper, and while it is dragged out a cross hair.
        QImage dropper(32, 32, QImage::Format_ARGB32);
        dropper.fill(Qt::transparent);
        // The copy is taken while the image is still blank; painting on either one afterwards
        // detaches it, so the two do not share pixels.
        QImage dragging = dropper;
        {
            // The inner braces end the painter before its image is handed on.
            QPainter p(&dropper);
            p.setRenderHint(QPainter::Antialiasing);
            fopg::Eyedropper(p, QRectF(4, 4, 24, 24));
        }
        {
            QPainter p(&dragging);
            p.setRenderHint(QPainter::Antialiasing);
            fopg::Pen(p, fopg::kInk, 1.5);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(8.5, 8.5, 15, 15));
            p.drawLine(QPointF(16, 4), QPointF(16, 28));
            p.drawLine(QPointF(4, 16), QPointF(28, 16));
        }
        FORegisterWindowIcon(kFOEyedropperIcon, dropper);
        FORegisterWindowIcon(kFOEyedropperDraggingIcon, dragging);
        // The dropper as the cursor, its tip the hot spot: the pixel whose colour it takes.
        QImage cursor(32, 32, QImage::Format_ARGB32);
        cursor.fill(Qt::transparent);
        {
            QPainter p(&cursor);
            p.setRenderHint(QPainter::Antialiasing);
            fopg::Eyedropper(p, QRectF(1.5, 0.5, 30, 30));
        }
        // The dropper's box runs from (1.5, 0.5) to (31.5, 30.5), so the hot spot (1, 30) sits at
        // its lower left corner. Moving the box means moving the hot spot with it.
        FORegisterWindowCursor(kFOEyedropperCursor, cursor, QPoint(1, 30));
        FORegisterWindowCursor(CFOToolBoxDropSource::kCursorId, ServiceDragCursor(false), QPoint(0, 0));
        FORegisterWindowCursor(CFOModelBoxDropSource::kCursorId, ServiceDragCursor(true), QPoint(0, 0));
        // A toolbox list's item before it has a picture of its own.
        FORegisterPictogramIcon(kFOToolBoxItemIcon, FOPictogramImage({FOPictogram::Page}, 32, Qt::white));
        return true;
    }();
    (void)s_bDone;
}

void FOInstallWindowServices()
{
    FORegisterWindowPictures();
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
        // Gives null instead of throwing when memory runs out. A new object is made per call and
        // no pointer to it is kept here.
        return new (std::nothrow) CFOModelBoxDropSource;
    };
}
