#pragma once
// The print code shared by the tab page view and window: a tabbed document printed as tiles of
// all its pages, each tile one sheet with the page's header and footer texts.
#include "geometry.h"

class CDC;
class CFODataModel;
class CFOTabModelManager;
class CFOViewCore;
class CPrintInfo;

struct FOTabPagePrint {
    // The document of the core's current page, or null.
    static CFOTabModelManager* GetDocument(CFOViewCore* pCore);
    // Stores each page's tile count (columns x rows of its print page rectangle) in the page;
    // the total, at least 1.
    static int CountOutputPages(CFOViewCore* pCore);
    // The page of output page n (1-based over the document) with its tile number; null and
    // tile 0 when no page holds it. Reads the counts the last CountOutputPages stored.
    static CFODataModel* GetPageForOutputPage(CFOViewCore* pCore, const int* pnPage, int* pnTile);
    // Tile k of the page, row by row from the core's canvas origin; empty for k < 1 or an empty
    // print page rectangle.
    static CRect* GetTileRect(CFOViewCore* pCore, CRect* pRect, CFODataModel* pPage, const int* pnTile);
    // The page into the tile, clipped to it: once, or as a centred grid of copies when the page
    // fits more than once. The page stands where it stood afterwards.
    static void DrawTile(CFOViewCore* pCore, CDC* pDC, CFODataModel* pPage, const CRect* pTile);
    // The page's three header and three footer texts with the tile as the page number.
    static void DrawHeaderFooter(CDC* pDC, CFODataModel* pPage, const int* pnTile, CPrintInfo* pInfo);
    // The print DC prepared for the tile of the current output page; the scroll position is put
    // back.
    static void PrepareTileDC(CFOViewCore* pCore, CDC* pDC, CPrintInfo* pInfo, const CRect& rcTile);
    // The selection copied, cleared and selected again.
    static void RefreshSelection(CFOViewCore* pCore);
};

// What the tab page view and window share over their host (the scroll view or the canvas
// window): the page shown, the selection refresh and the document's tile printing.
template <class THost>
class FOTabPageHost : public THost {
public:
    // The page shown (not owned).
    virtual CFODataModel* GetPageModel() { return this->GetCurrentModel(); }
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
    // With print info the tile of the current output page; else (or with m_bPrintTabPages
    // FALSE) the host's own.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // FALSE: the host's own print steps (the shown page alone).
    BOOL m_bPrintTabPages = TRUE;

protected:
    // The whole document's page count and the printer's defaults; FALSE without print info.
    BOOL PrepareDocumentPrinting(CPrintInfo* pInfo);
    // The sheet of the current output page.
    void PrintOutputPage(CDC* pDC, CPrintInfo* pInfo);
};
