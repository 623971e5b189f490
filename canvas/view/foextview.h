#pragma once
// The design canvas as a document view that makes and manages its own scroll bars: the window
// host's machinery carried by a view. From the view it takes command routing through the
// document, the print steps, drag and drop, activation and the initial update.
#include "docview.h"
#include "view/fodrawview.h"
#include "view/fopdrawwnd.h"

extern template class FOPDrawWndHost<CView>;

class CFOExtView : public FOPDrawWndHost<CView> {
    DECLARE_DYNCREATE(CFOExtView)
public:
    CFOExtView() = default;

    // The view's update, then once the shell, the core's initial update and the bars.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;
    // The window's standard bars moved by the offsets.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    void OnDragLeave() override;

    // ---- Printing: the view takes part in a print loop that a caller starts.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnHostPrint(CDC* pDC, CPrintInfo* pInfo) override { OnPrint(pDC, pInfo); }
    // The scroll view's print preview, with its bar.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    CFOPreviewBar* GetPreviewBar() const { return m_pPreviewBar; }

    // ---- Own bars: they fill the right and bottom bands and stop at the page extent's edge.
    void LayoutScrollBars(int dx, int dy) override;

protected:
    CFOPreviewBar* m_pPreviewBar = nullptr;  // deletes itself with its window

    // No band beside a hidden ruler.
    int GetPlainBand() const override { return 0; }
    // Only a view on an OLE document goes on to the size handling of its map.
    BOOL RoutesSizeToMap() override;
    DECLARE_MESSAGE_MAP()
};
