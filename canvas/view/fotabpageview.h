#pragma once
// One page of a tabbed document in a scroll view that borrows the sheet-tab window's shared
// scroll bars; printing covers every page of the document as tiles with header and footer.
#include "fodrawview.h"
#include "fotabpageprint.h"

class CFOTabPageView : public FOTabPageHost<CFODrawView> {
    DECLARE_DYNCREATE(CFOTabPageView)
public:
    CFOTabPageView();
    ~CFOTabPageView() override;

    void OnDraw(CDC* pDC) override { CFOViewCore::OnDraw(pDC); }
    // The view's own bars when its style has them, else the parent's shared bars.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
};
