#pragma once
// Canvas hosts for the tests: a core without a window whose client size the test sets, a
// scroll view that shows its page and counts its drawing passes, and the event loop helpers.
#include "core/foviewcore.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "view/fodrawview.h"

#include <QImage>

#include <memory>
#include <vector>

// Runs the event loop for about ms milliseconds.
void PumpCanvasEvents(int ms);
// A real X display (xvfb-run with QT_QPA_PLATFORM=xcb).
bool CanvasRealDisplay();

// A core with no window: the client rectangle is the test's.
class BareCore : public CFOViewCore {
public:
    void SetCanvasCursor(int nCursorId) override { cursors.push_back(nCursorId); }
    void SetStandardCursor(int nSystemCursorId) override { cursors.push_back(nSystemCursorId); }
    void GetCanvasClientRect(CRect& rect) override { rect = client; }
    BOOL IsCenterPage() override { return center; }
    BOOL IsDrawingLimited() override { return limited; }

    CRect client{0, 0, 400, 300};
    BOOL center = FALSE;
    BOOL limited = FALSE;
    std::vector<int> cursors;
};

// A page of the given canvas size.
std::unique_ptr<CFODataModel> MakePage(int cx, int cy);
// The core laid out as a host does before its first paint: the page attached, extents from the
// page, the client size given.
void LayOut(CFOViewCore& core, CFODataModel* pPage, int cx, int cy);

// A scroll view that shows its page through the core and counts the drawing passes.
class PageView : public CFODrawView {
public:
    void OnDraw(CDC* pDC) override { CFOViewCore::OnDraw(pDC); }
    int DrawPage(CDC* pDC) override
    {
        ++pagePasses;
        return CFODrawView::DrawPage(pDC);
    }
    int DrawArea(CDC* pDC, const CRect& rc) override
    {
        ++areaPasses;
        areas.push_back(rc);
        return CFODrawView::DrawArea(pDC, rc);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return CFODrawView::OnCommand(wParam, lParam);
    }
    LRESULT OnColorMessage(const FOColorChange& change) override
    {
        colors.push_back(change.crBack);
        return 1;
    }
    void OnInplaceEditNotify(NMHDR* pHeader) override { editNotified.push_back(static_cast<UINT>(pHeader->idFrom)); }
    void OnInplaceControlNotify(NMHDR* pHeader) override { controlNotified.push_back(static_cast<UINT>(pHeader->idFrom)); }
    void TrackCanvasMenu(CMenu*, CPoint ptScreen, CWnd*) override { menuPoints.push_back(ptScreen); }
    CMenu* GetCanvasMenu() override { return canvasMenu; }

    int pagePasses = 0;
    int areaPasses = 0;
    std::vector<CRect> areas;
    std::vector<UINT> commands;
    std::vector<COLORREF> colors;
    std::vector<UINT> editNotified, controlNotified;
    std::vector<CPoint> menuPoints;
    CMenu* canvasMenu = nullptr;
};

// A top-level window with a page view filling it; the view shows the page laid out and
// painted once.
class CanvasFrame {
public:
    CanvasFrame(CFODataModel* pPage, int cx, int cy, int x = 40, int y = 40);
    ~CanvasFrame();
    CWnd& Frame() { return *m_pFrame; }
    PageView& View() { return *m_pView; }
    // Zoom in percent; the scroll sizes and the buffer follow, and the canvas is repainted.
    void Zoom(int nPercent);
    // Runs the pending paints.
    void Settle(int ms = 50);

private:
    std::unique_ptr<CWnd> m_pFrame;
    PageView* m_pView = nullptr;  // a child of the frame, deleted by the frame's destruction
};

// The buffer's pixels of the client area.
QImage BufferImage(CFOViewCore& core, const CRect& rcClient);
