#pragma once
// One page of a tabbed document in a canvas window that the sheet-tab window makes for each of
// its pages: it borrows that window's shared scroll bars and prints every page of the document
// as tiles with header and footer.
#include "fopdrawwnd.h"

class CFODataModel;

class CFOTabPageWnd : public CFOPDrawWnd {
    DECLARE_DYNCREATE(CFOTabPageWnd)
public:
    CFOTabPageWnd();
    ~CFOTabPageWnd() override;

    // The page shown (not owned).
    virtual CFODataModel* GetPageModel() { return GetCurrentModel(); }
    // Null changes nothing; the previous page stops observing the canvas.
    virtual void SetPageModel(CFODataModel* pPage);
    virtual void RefreshSelection();
    // The bar of the sheet-tab window holding this one; null under any other parent or when
    // the window's own style has the bar.
    virtual CScrollBar* GetSharedScrollBar(int nBar) const;
    // Sheets of the whole document, at least 1; each page keeps its tile count.
    virtual int CountOutputPages();
    virtual void DrawSheet(CDC* pDC, CFODataModel* pPage, int* pnTile, BOOL* pbPreview, CPrintInfo* pInfo);
    // Null and tile 0 when no page holds the output page.
    virtual CFODataModel* GetPageForOutputPage(int* pnPage, int* pnTile);
    CRect* GetTileRect(CRect* pRect, CFODataModel* pPage, int* pnTile);
    void DrawTile(CDC* pDC, CFODataModel* pPage, CRect* pTile);
    void DrawHeaderFooter(CDC* pDC, CFODataModel* pPage, int* pnTile, CPrintInfo* pInfo);

    CScrollBar* GetScrollBarCtrl(int nBar) const override { return GetSharedScrollBar(nBar); }
    CScrollBar* GetHorzScrollBar() const override { return GetScrollBarCtrl(SB_HORZ); }
    CScrollBar* GetVertScrollBar() const override { return GetScrollBarCtrl(SB_VERT); }
    BOOL IsTabPage() override { return TRUE; }
    CSize GetPageMargin() override { return CSize(40, 40); }

    // ---- Print steps over the whole document (m_bPrintTabPages FALSE: the window's own).
    // The page count; the print dialog and the printer DC are the print loop's.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnHostPrint(CDC* pDC, CPrintInfo* pInfo) override;

    BOOL m_bPrintTabPages = TRUE;
};
