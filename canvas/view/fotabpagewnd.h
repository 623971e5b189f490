#pragma once
// One page of a tabbed document in a canvas window that the sheet-tab window makes for each of
// its pages: it borrows that window's shared scroll bars and prints every page of the document
// as tiles with header and footer.
#include "fopdrawwnd.h"
#include "fotabpageprint.h"

class CFOTabPageWnd : public FOTabPageHost<CFOPDrawWnd> {
    DECLARE_DYNCREATE(CFOTabPageWnd)
public:
    CFOTabPageWnd();
    ~CFOTabPageWnd() override;

    // The bar of the sheet-tab window holding this one; null under any other parent or when
    // the window's own style has the bar.
    virtual CScrollBar* GetSharedScrollBar(int nBar) const;

    CScrollBar* GetScrollBarCtrl(int nBar) const override { return GetSharedScrollBar(nBar); }
    CScrollBar* GetHorzScrollBar() const override { return GetScrollBarCtrl(SB_HORZ); }
    CScrollBar* GetVertScrollBar() const override { return GetScrollBarCtrl(SB_VERT); }
    CSize GetPageMargin() override { return CSize(40, 40); }

    // ---- Print steps over the whole document (m_bPrintTabPages FALSE: the window's own).
    // The page count; the print dialog and the printer DC are the print loop's.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnHostPrint(CDC* pDC, CPrintInfo* pInfo) override;
};
