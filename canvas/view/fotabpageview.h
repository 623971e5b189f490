#pragma once
// One page of a tabbed document in a scroll view that borrows the sheet-tab window's shared
// scroll bars; printing covers every page of the document as tiles with header and footer.
#include "fodrawview.h"

class CFOTabPageView : public CFODrawView {
    DECLARE_DYNCREATE(CFOTabPageView)
public:
    CFOTabPageView();
    ~CFOTabPageView() override;

    // The page shown (not owned).
    virtual CFODataModel* GetPageModel() { return GetCurrentModel(); }
    // Null changes nothing; the previous page stops observing the canvas.
    virtual void SetPageModel(CFODataModel* pPage);
    virtual void RefreshSelection();
    // Sheets of the whole document, at least 1; each page keeps its tile count.
    virtual int CountOutputPages();
    virtual void DrawSheet(CDC* pDC, CFODataModel* pPage, int* pnTile, BOOL* pbPreview, CPrintInfo* pInfo);
    // Null and tile 0 when no page holds the output page.
    virtual CFODataModel* GetPageForOutputPage(int* pnPage, int* pnTile);
    CRect* GetTileRect(CRect* pRect, CFODataModel* pPage, int* pnTile);
    void DrawTile(CDC* pDC, CFODataModel* pPage, CRect* pTile);
    void DrawHeaderFooter(CDC* pDC, CFODataModel* pPage, int* pnTile, CPrintInfo* pInfo);

    BOOL IsTabPage() override { return TRUE; }
    void OnDraw(CDC* pDC) override { CFOViewCore::OnDraw(pDC); }
    // The view's own bars when its style has them, else the parent's shared bars.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // FALSE: the scroll view's print steps (the shown page alone).
    BOOL m_bPrintTabPages = TRUE;
};
