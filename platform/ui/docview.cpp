// Documents, views, scroll views and document templates.
#include "docview.h"
#include "qtext_p.h"

#include "frame.h"
#include "print.h"
#include "scrollbar.h"
#include "windc.h"
#include "winapp.h"
#include "wnd_p.h"

#include "archive.h"
#include "exception.h"
#include "file.h"
#include "sysfile.h"

#include <QFile>

#include <algorithm>

// The DYNCREATE classes can be made through their CRuntimeClass, as CreateNewDocument does; the
// DYNAMIC ones only give type information.
IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)
IMPLEMENT_DYNCREATE(COleDocument, CDocument)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

// ---------------------------------------------------------------------------------------
// CDocument

CDocument::CDocument() = default;

// Cuts the links from both sides: views that outlive the document must not call RemoveView on it
// later, and the template must not keep it in its list.
CDocument::~CDocument()
{
    for (CView* v : m_views)
        v->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? CString(lpszTitle) : CString();
    // Goes through the views because the document keeps no list of frames; a frame with two views
    // is refreshed twice.
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame())
            f->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName ? CString(lpszPathName) : CString();
    const QString p = ToQ(m_strPathName);
    // Without a slash lastIndexOf gives -1 and mid(0) takes the whole name; "/home/a/plan.txt"
    // gives the title "plan.txt".
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    SetTitle(FromQ(p.mid(slash + 1)));
}

// Null and a view already in the list are ignored, so a view appears at most once and one
// RemoveView is enough to detach it.
void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    // Losing the last view closes an auto-delete document, which ends in delete this. This must
    // stay the last step, and callers must not touch the document afterwards.
    if (m_views.empty() && m_bAutoDelete)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

// Positions are 1-based indices into m_views, and null ends the walk. Removing a view during a
// walk shifts the later ones.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    const auto i = reinterpret_cast<std::uintptr_t>(rPosition);
    if (i == 0 || i > m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    CView* v = m_views[i - 1];
    rPosition = i < m_views.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return v;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Iterates over a copy, so an OnUpdate that adds a view does not disturb the loop; the new
    // view is not notified in this round.
    const auto views = m_views;
    for (CView* v : views)
        if (v != pSender)
            v->OnUpdate(pSender, lHint, pHint);
}

// Leaves an empty, unmodified document without a path. The title is not touched; OpenDocumentFile
// sets it before this call.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, const CString& strReason, BOOL bSaving)
{
    CString msg;
    msg.Format(bSaving ? u"Cannot save %s: %s" : u"Cannot open %s: %s", lpszPathName ? lpszPathName : u"",
               strReason.GetString());
    // Kept as well as shown, so the text can still be read after the message box is gone; opening
    // and saving clear it at their start.
    m_strLastError = msg;
    AfxMessageBox(msg, MB_ICONERROR);
}

// Reads the whole file before DeleteContents, so a file that cannot be opened or read leaves the
// present contents untouched. From DeleteContents on the old contents are lost, even if loading
// then fails.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    m_strLastError.Empty();
    QFile f(lpszPathName ? QString::fromUtf16(lpszPathName) : QString());
    if (!f.open(QIODevice::ReadOnly)) {
        ReportSaveLoadException(lpszPathName, FromQ(f.errorString()), FALSE);
        return FALSE;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        ReportSaveLoadException(lpszPathName, FromQ(f.errorString()), FALSE);
        return FALSE;
    }
    DeleteContents();
    try {
        CMemFile mem(reinterpret_cast<const BYTE*>(bytes.constData()), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        Serialize(ar);
        // Closed inside the try, so an exception from closing is reported like one from Serialize.
        ar.Close();
    } catch (const CException& e) {
        // Throws away what Serialize had loaded before the exception; the document is left empty
        // and not half filled.
        DeleteContents();
        const CString reason = e.GetReason();
        ReportSaveLoadException(lpszPathName, reason.IsEmpty() ? CString(u"the file is damaged") : reason, FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Serializes into memory first, so an exception while writing the document never reaches the file
// on disk. The modified flag is cleared only after the file has been replaced; each failure leaves
// it as it was.
BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    m_strLastError.Empty();
    std::vector<BYTE> data;
    try {
        CMemFile mem;
        {
            CArchive ar(&mem, CArchive::store);
            // Relative paths in the document are taken from the file's folder.
            ar.m_strFileName = lpszPathName ? CString(lpszPathName) : CString();
            Serialize(ar);
            // The archive is closed and its scope ended before Detach, so that its buffered bytes
            // have reached the memory file.
            ar.Close();
        }
        data = mem.Detach();
    } catch (const CException& e) {
        const CString reason = e.GetReason();
        ReportSaveLoadException(lpszPathName, reason.IsEmpty() ? CString(u"the document cannot be written") : reason,
                                TRUE);
        return FALSE;
    }
    // The old file is replaced only by a complete new one.
    CString reason;
    if (!WriteFileReplacing(lpszPathName ? CString(lpszPathName) : CString(), data.data(), data.size(), &reason)) {
        ReportSaveLoadException(lpszPathName, reason, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::Serialize(CArchive&) {}

void CDocument::OnCloseDocument()
{
    // The flag is off while views are removed: otherwise RemoveView would call this method again
    // for the last view and delete the document in the middle of the loop.
    const BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;  // the views going must not close it again
    // A preview of the document ends first, while the view it shows still exists; it lives in
    // the main window, which stays.
    const std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (auto* pPreview = dynamic_cast<CPreviewView*>(v); pPreview && std::count(m_views.begin(), m_views.end(), v))
            pPreview->OnPreviewClose();
    // Close the frames of the views.
    while (!m_views.empty()) {
        // Destroying a frame can take several views off the list at once, so the loop takes the
        // front one afresh each time and keeps no iterator.
        CView* v = m_views.front();
        CFrameWnd* f = v->GetParentFrame();
        // A view placed in the main window itself goes alone: the program's window stays.
        if (f && AfxGetApp() && f == AfxGetApp()->m_pMainWnd)
            f = nullptr;
        if (f)
            f->DestroyWindow();
        else
            v->DestroyWindow();
        // If the window's end did not detach the view, it is taken off here; without this the loop
        // would not finish.
        if (!m_views.empty() && m_views.front() == v)
            RemoveView(v);
    }
    // The saved value decides whether the object survives: with auto-delete off the document
    // stays, emptied and without views. DeleteContents is virtual and has to run before the
    // delete, while the derived object is still whole.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// TRUE means that the caller may go on closing. Cancel gives FALSE, No gives TRUE without saving,
// and Yes passes on the result of the save, so a failed save also stops the closing.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString prompt;
    // The path tells two documents of one name apart.
    prompt.Format(u"Save changes to %s?", (m_strPathName.IsEmpty() ? m_strTitle : m_strPathName).GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

// FALSE for an empty path or a failed write. The path and title change only after a successful
// save, and only with bReplace.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString path = lpszPathName ? CString(lpszPathName) : CString();
    if (path.IsEmpty())
        return FALSE;  // choosing a name is the program's file dialog
    if (!OnSaveDocument(path))
        return FALSE;
    if (bReplace)
        SetPathName(path);
    return TRUE;
}

// A document that has no path yet passes null, which DoSave answers with FALSE.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString()); }

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
END_MESSAGE_MAP()

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnFileClose()
{
    // A print job whose page loop let this command through ends first; the main window takes
    // the command again once the loop has unwound.
    if (AfxDeferUntilPrintJobEnds(AfxGetMainWnd(), WM_COMMAND, ID_FILE_CLOSE))
        return;
    // The question comes before anything is closed, so a refusal leaves the document and its views
    // as they are. OnCloseDocument may delete this object and is therefore the last call.
    if (!SaveModified())
        return;
    OnCloseDocument();
}

// Commands travel on from here: a view asks its own map first and then its document, and the
// document hands what it does not handle to its template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------
// CView

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CView::CView() = default;

// Covers a view deleted without its window's teardown; after PostNcDestroy the pointer is already
// null and nothing happens here.
CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// The context travels as the creation parameter and comes out again in OnCreate, which ties the
// view to its document.
BOOL CView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID, CCreateContext* pContext)
{
    return CWnd::CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
    // A view created without a context is legal and simply has no document.
    if (ctx && ctx->m_pCurrentDoc)
        ctx->m_pCurrentDoc->AddView(this);
    return 0;
}

// Clears the frame's active view before this object goes, so that the frame is not left with a
// dangling pointer.
void CView::OnDestroy()
{
    if (CFrameWnd* f = GetParentFrame())
        if (f->m_pViewActive == this)
            f->m_pViewActive = nullptr;
}

// The view owns itself and must have been allocated with new. Detaching comes first and may close
// the document if this was its last view; nothing may use the view after this call.
void CView::PostNcDestroy()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    delete this;
}

// The null sender marks an update that no other view caused; UpdateAllViews passes its own sender
// on.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// The default ignores the hint and repaints the whole view; a derived view can use the hint to
// repaint less.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }


void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Must precede OnDraw: CScrollView sets its mapping mode and scrolled origin here, so drawing
    // code can work in document coordinates.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The defaults refuse every drop; a derived view that accepts data has to override these.
DROPEFFECT CView::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CView::OnDragLeave() {}
BOOL CView::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

CScrollBar* CView::GetScrollBarCtrl(int nBar) const { return CWnd::GetScrollBarCtrl(nBar); }

// ---------------------------------------------------------------------------------------
// CScrollView

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;

// Converts the logical sizes to pixels once; bars and scrolling then work on the pixel sizes only.
// The total is also kept in logical units.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // Device sizes through a DC of the mapping mode.
    CImageDC dc(1, 1);
    dc.SetMapMode(nMapMode);
    CSize t = sizeTotal;
    dc.LPtoDP(&t);
    // Mapping modes whose y axis points up give negative heights, hence the absolute values here
    // and below.
    m_totalDev = CSize(std::abs(t.cx), std::abs(t.cy));
    CSize p = sizePage, l = sizeLine;
    dc.LPtoDP(&p);
    dc.LPtoDP(&l);
    m_pageDev = CSize(std::abs(p.cx), std::abs(p.cy));
    m_lineDev = CSize(std::abs(l.cx), std::abs(l.cy));
    // A zero page becomes a tenth of the total and a zero line a tenth of the page, so pages must
    // be settled first: a width of 1000 gives 100 and 10.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // May be called before the window exists; the sizes are then only stored, and OnSize sets the
    // bars up later.
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::UpdateBars()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // A bar is needed when the area does not fit; showing one narrows the other side.
    bool needH = m_totalDev.cx > rc.Width();
    bool needV = m_totalDev.cy > rc.Height();
    const bool hadH = (GetStyle() & WS_HSCROLL) != 0, hadV = (GetStyle() & WS_VSCROLL) != 0;
    // The client size as it would be without bars. Judging by this size keeps the decision
    // independent of the bars now on screen.
    const int fullW = rc.Width() + (hadV ? kScrollBarSize : 0), fullH = rc.Height() + (hadH ? kScrollBarSize : 0);
    needH = m_totalDev.cx > fullW;
    needV = m_totalDev.cy > fullH;
    // One bar can force the other. With a bar 16 wide, an area of 300 x 250 in a window of 300 x
    // 200 needs the vertical bar, which leaves 284 across, so the horizontal one is needed too.
    if (needH && !needV)
        needV = m_totalDev.cy > fullH - kScrollBarSize;
    if (needV && !needH)
        needH = m_totalDev.cx > fullW - kScrollBarSize;
    // The window's own bar is switched only when its state changes, and not at all where a
    // separate scroll bar control serves that direction.
    if (!GetScrollBarCtrl(SB_HORZ) && needH != hadH)
        ShowScrollBar(SB_HORZ, needH);
    if (!GetScrollBarCtrl(SB_VERT) && needV != hadV)
        ShowScrollBar(SB_VERT, needV);
    // Read again, because switching bars has changed the client area.
    GetClientRect(&rc);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    // The range is inclusive, hence the 1 taken off. A total of 1000 in a client of 300 gives the
    // range 0 to 999 with page 300, so the last position is 700.
    si.nMax = std::max(m_totalDev.cx - 1, 0);
    si.nPage = static_cast<UINT>(std::max(rc.Width(), 0));
    SetScrollInfo(SB_HORZ, &si);
    si.nMax = std::max(m_totalDev.cy - 1, 0);
    si.nPage = static_cast<UINT>(std::max(rc.Height(), 0));
    SetScrollInfo(SB_VERT, &si);
    // Centred in a client larger than the area.
    m_ptOrigin = CPoint(0, 0);
    if (m_bCenter) {
        // An area 200 wide in a client of 300 starts at x = 50. OnPrepareDC adds this offset.
        if (m_totalDev.cx < rc.Width())
            m_ptOrigin.x = (rc.Width() - m_totalDev.cx) / 2;
        if (m_totalDev.cy < rc.Height())
            m_ptOrigin.y = (rc.Height() - m_totalDev.cy) / 2;
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

CPoint CScrollView::GetScrollPosition() const
{
    CPoint p = GetDeviceScrollPosition();
    CImageDC dc(1, 1);
    // A mode of 0 means that SetScrollSizes has not set one yet; pixels are used then.
    dc.SetMapMode(m_nMapMode ? m_nMapMode : MM_TEXT);
    dc.DPtoLP(&p);
    return p;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CImageDC dc(1, 1);
    dc.SetMapMode(m_nMapMode ? m_nMapMode : MM_TEXT);
    CPoint d(pt);
    dc.LPtoDP(&d);
    // Matches the absolute sizes of SetScrollSizes: where y points up, a point further down the
    // document has a negative device value, but scroll positions count from 0 upwards.
    d.x = std::abs(d.x);
    d.y = std::abs(d.y);
    const CPoint cur = GetDeviceScrollPosition();
    // Turned into a distance from the present position; OnScrollBy keeps the result within range.
    OnScrollBy(CSize(d.x - cur.x, d.y - cur.y), TRUE);
}

void CScrollView::CenterOnPoint(CPoint ptCenter)
{
    CRect rc;
    GetClientRect(&rc);
    OnScrollBy(CSize(ptCenter.x - rc.Width() / 2, ptCenter.y - rc.Height() / 2), TRUE);
}

// The one place where the position changes. Returns TRUE if the view moved, or with bDoScroll
// FALSE whether it could move.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const CPoint cur = GetDeviceScrollPosition();
    // The limit is raised to at least 0 because std::clamp needs its lower bound not to exceed the
    // upper one.
    const int nx = std::clamp(cur.x + sizeScroll.cx, 0, std::max(GetScrollLimit(SB_HORZ), 0));
    const int ny = std::clamp(cur.y + sizeScroll.cy, 0, std::max(GetScrollLimit(SB_VERT), 0));
    if (nx == cur.x && ny == cur.y)
        return FALSE;
    if (bDoScroll) {
        SetScrollPos(SB_HORZ, nx);
        SetScrollPos(SB_VERT, ny);
        // The picture moves against the position: from 100 by 50 with a limit of 120 the position
        // becomes 120 and the pixels shift by -20.
        ScrollWindow(cur.x - nx, cur.y - ny);
    }
    return TRUE;
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // Low byte: horizontal code, high byte: vertical code (0xFF none).
    CSize d(0, 0);
    // Gives the distance to move and not the new position. It may overshoot either end, since
    // OnScrollBy clamps it; an unknown code moves nothing.
    auto step = [&](UINT code, int page, int line, int cur, int limit) {
        switch (code) {
        case SB_TOP: return -cur;
        case SB_BOTTOM: return limit - cur;
        case SB_LINEUP: return -line;
        case SB_LINEDOWN: return line;
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        case SB_THUMBTRACK:
        // Cast to int before subtracting, so that dragging back gives a negative distance and not
        // a huge unsigned one.
        case SB_THUMBPOSITION: return static_cast<int>(nPos) - cur;
        default: return 0;
        }
    };
    const CPoint cur = GetDeviceScrollPosition();
    const UINT h = LOBYTE(nScrollCode), v = HIBYTE(nScrollCode);
    if (h != 0xFF)
        d.cx = step(h, m_pageDev.cx, m_lineDev.cx, cur.x, GetScrollLimit(SB_HORZ));
    if (v != 0xFF)
        d.cy = step(v, m_pageDev.cy, m_lineDev.cy, cur.y, GetScrollLimit(SB_VERT));
    return OnScrollBy(d, bDoScroll);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // The end of a scroll carries no movement. The 0xFF in the other byte keeps the other
    // direction still.
    if (nSBCode != SB_ENDSCROLL)
        OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    if (nSBCode != SB_ENDSCROLL)
        OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    const int notches = zDelta / WHEEL_DELTA;
    if (notches == 0)
        return FALSE;
    // Shift, or the lack of a vertical bar, turns the wheel sideways.
    const bool horz = (nFlags & MK_SHIFT) || !(GetStyle() & WS_VSCROLL);
    const int line = horz ? m_lineDev.cx : m_lineDev.cy;
    // Three lines a notch, and at least one pixel a line, since small areas can have a line size
    // of 0. Two notches up with a line of 10 give -60, towards the start.
    const int d = -notches * 3 * std::max(line, 1);
    return OnScrollBy(horz ? CSize(d, 0) : CSize(0, d), TRUE);
}

void CScrollView::OnSize(UINT, int, int) { UpdateBars(); }

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC)
        return;
    pDC->SetMapMode(m_nMapMode ? m_nMapMode : MM_TEXT);
    if (!pDC->IsPrinting()) {
        // At position 120 with no centring the viewport origin is -120, so what lies 120 pixels
        // into the area is drawn at the window's edge. A printing DC keeps the origin its caller
        // gave it.
        const CPoint p = GetDeviceScrollPosition();
        pDC->SetViewportOrg(m_ptOrigin.x - p.x, m_ptOrigin.y - p.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

// ---------------------------------------------------------------------------------------
// Templates

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

// The template's string resource holds several parts separated by newlines, and index counts them
// from 0. Missing and empty parts both give FALSE with rString empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    CString strAll;
    if (!strAll.LoadString(m_nIDResource))
        return FALSE;
    int nStart = 0;
    // Skips one newline per index: for "A\nB\nC" and index 2 nStart goes 0, 2, 4 and the result is
    // "C". The last part needs no newline after it.
    for (int i = 0; i < static_cast<int>(index); ++i) {
        nStart = strAll.Find(u'\n', nStart);
        if (nStart < 0)
            return FALSE;
        ++nStart;
    }
    const int nEnd = strAll.Find(u'\n', nStart);
    rString = nEnd < 0 ? strAll.Mid(nStart) : strAll.Mid(nStart, nEnd - nStart);
    return !rString.IsEmpty();
}

// Documents are not deleted with their template; they only lose the pointer, so their own
// destructor does not call back into it.
CDocTemplate::~CDocTemplate()
{
    for (CDocument* d : m_docs)
        d->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    // Null when the object made is not a CDocument. A new document is listed in the template at
    // once, before it has a frame or contents.
    auto* doc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (doc)
        AddDocument(doc);
    return doc;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (!pDoc || std::find(m_docs.begin(), m_docs.end(), pDoc) != m_docs.end())
        return;
    m_docs.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    auto it = std::find(m_docs.begin(), m_docs.end(), pDoc);
    if (it != m_docs.end())
        m_docs.erase(it);
    // Cleared only if it still points here, so a document that has meanwhile joined another
    // template keeps that link.
    if (pDoc && pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

POSITION CDocTemplate::GetFirstDocPosition() const
{
    return m_docs.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

// Uses the same 1-based positions as the document's view walk, so closing a document during a walk
// shifts the ones after it.
CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const
{
    const auto i = reinterpret_cast<std::uintptr_t>(rPos);
    if (i == 0 || i > m_docs.size()) {
        rPos = nullptr;
        return nullptr;
    }
    CDocument* d = m_docs[i - 1];
    rPos = i < m_docs.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return d;
}

// Closes without asking about changes; a caller that wants the question calls SaveModified first.
void CDocTemplate::CloseAllDocuments(BOOL)
{
    while (!m_docs.empty()) {
        CDocument* d = m_docs.back();
        const size_t before = m_docs.size();
        d->OnCloseDocument();
        // A document without auto-delete survives its closing and stays listed, so it is taken off
        // by hand; otherwise the loop would never end.
        if (m_docs.size() == before && !m_docs.empty() && m_docs.back() == d)
            RemoveDocument(d);
    }
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*)
{
    if (!m_pFrameClass)
        return nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!frame)
        return nullptr;
    // Lives on the stack and is valid only while LoadFrame runs. It carries the document to the
    // view's OnCreate, so a view must not keep the pointer.
    CCreateContext ctx;
    ctx.m_pCurrentDoc = pDoc;
    ctx.m_pNewViewClass = m_pViewClass;
    ctx.m_pNewDocTemplate = this;
    CWinApp* app = AfxGetApp();
    CWnd* parent = nullptr;
    // Only an MDI child is placed under the main window; other frames are created without a
    // parent.
    if (frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && app)
        parent = app->m_pMainWnd;
    if (!frame->LoadFrame(m_nIDResource, frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))
                                             ? (WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)
                                             : (WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE),
                          parent, &ctx)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

// Runs after the document has its contents, so that the first update of the views has something to
// show.
void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (pFrame)
        pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    const BOOL bAutoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a frame that fails must not delete it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Restored before the document is filled: from here on destroying the frame takes the last
    // view away, and with it the document. That is why the failures below only destroy the frame,
    // while a missing frame needs an explicit delete.
    doc->m_bAutoDelete = bAutoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    // Null and an empty path both mean a new document. The number goes up with each one, giving
    // "Untitled1", "Untitled2" and so on when the template has no document name.
    if (!lpszPathName || !*lpszPathName) {
        CString title = m_strDocName.IsEmpty() ? CString(u"Untitled") : m_strDocName;
        CString n;
        n.Format(u"%d", ++m_nUntitledCount);
        doc->SetTitle(title + n);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();  // closing the frame closes the document
            return nullptr;
        }
        // Set only after a successful load; it also makes the title from the last part of the
        // path.
        doc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
