#pragma once
// A view that stands in for a canvas window during a print or a preview: the print loop's steps
// go to the window. Whoever starts a preview puts this view in a frame of its own, sets the
// window and the main window it replaces, hides that one, makes the frame the main window and
// calls DoPrintPreview; ending the preview undoes the swap and closes the frame.
#include "docview.h"

class CFOPDrawWnd;

class CFOPPrintPreview : public CView {
    DECLARE_DYNCREATE(CFOPPrintPreview)
public:
    CFOPPrintPreview();
    ~CFOPPrintPreview() override;

    void OnDraw(CDC*) override {}
    // The window's preparation, then the print dialog and the printer DC.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // With print info the window places the sheet's page first, so that the drawing rectangle
    // the print loop takes from the DC is in that sheet's units.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // The window places the page and its core prints it.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The preview closes; the old main window shows and is the main window again, and the
    // frame of this view is destroyed (with the view).
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    virtual void DoPrintPreview() { OnFilePrintPreview(); }

    CFOPDrawWnd* m_pDrawWnd = nullptr;  // not owned
    CWnd* m_pOldMainWnd = nullptr;      // not owned
};
