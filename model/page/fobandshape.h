#pragma once
// The bands of a page: the background band (the master band) behind the page's own shapes and
// the header and footer bands, each with shapes of its own and its own undo and redo rings
// while it is not edited.
#include "action/fonamedptrring.h"
#include "geometry.h"
#include "object.h"
#include "support/fopcontainer.h"

class CArchive;
class CDC;
class CFile;
class CFODataModel;
class CFODrawShape;
class CObList;

// Moves each shape by the offset, the position protections and locks of the shape and of the
// shapes inside it lifted for the move and put back afterwards.
void FOOffsetShapesFreely(FOPContainer* pShapes, const SIZE& offset);

// What both band classes share.
class CFOBandShape : public CObject {
    DECLARE_DYNAMIC(CFOBandShape)
public:
    explicit CFOBandShape(CFODataModel* pModel = nullptr);
    // Releases every shape and deletes the actions of both rings.
    ~CFOBandShape() override;
    CFOBandShape(const CFOBandShape&) = delete;
    CFOBandShape& operator=(const CFOBandShape&) = delete;

    virtual int GetShapeCount() const { return static_cast<int>(m_shapes.GetCount()); }
    // Pops and deletes every action of the undo ring, then of the redo ring; a ring stops at
    // its first empty entry.
    virtual void ClearActionRings();
    // Capacity of a ring, at least 1; steps that no longer fit are deleted, oldest first.
    virtual void SetUndoLimit(int n);
    virtual void SetRedoLimit(int n);
    // UpdateBounds; with a page the shape gets it and its first observer; appended with a new
    // reference.
    virtual void AddShape(CFODrawShape* pShape);
    // Removed and released when the band holds it.
    virtual void RemoveShape(CFODrawShape* pShape);
    // Releases every shape; answers how many there were.
    virtual int RemoveAllShapes();
    // Stores the page and gives it to every shape; answers the count.
    virtual int SetModel(CFODataModel* pModel);
    virtual int UpdateShapeBounds();
    // Each shape gets the page (or null), updated bounds, a new reference and the first
    // observer; answers the container's count.
    virtual int AddShapes(FOPContainer* pShapes);
    virtual void AddShapeList(CObList* pShapes);
    virtual void InsertShapeFirst(CFODrawShape* pShape);
    // Each in turn at the front, so the container's order ends reversed.
    virtual int InsertShapesFirst(FOPContainer* pShapes);
    virtual void RemoveShapeList(CObList* pShapes);
    // Unions of the normalised bounds and of the normal rectangles; empty for no shapes.
    virtual CRect GetShapesBoundRect();
    virtual CRect GetShapesRect();
    virtual int SetShapesLayer(int nLayerId);
    // The first shape from the back whose outline holds the point within the page's hit width.
    virtual CFODrawShape* ShapeAtPoint(const CPoint& point);
    virtual int RefreshFontSizes(CDC* pDC);
    // Re-attaches the links of a loaded band by their stored end numbers, counted in the
    // all-shapes container; 0 when there are no links, else the all-shapes count.
    virtual int ReconnectLinks(FOPContainer* pAllShapes, FOPContainer* pLinks);
    // The band alone as an archive file; 0 when the file cannot be opened or the transfer
    // fails. An empty file loads as nothing.
    virtual BOOL SaveToFile(const CString& strFile);
    virtual BOOL LoadFromFile(const CString& strFile);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // Format version 2, the count, then each shape as an object.
    void Serialize(CArchive& ar) override;

    // Copies the format version and the source's shapes (each a copy); the page becomes null,
    // the rings stay empty and the band is not being edited.
    void CopyFrom(const CFOBandShape& source);

    CFODataModel* GetModel() const { return m_pModel; }
    FOPContainer* GetShapes() { return &m_shapes; }
    CFODrawShape* GetShapeAt(int nIndex) const;
    int GetFormatVersion() const { return m_nFormatVersion; }
    BOOL IsEditing() const { return m_bEditing; }
    // Set and cleared by the page while it edits the band.
    void SetEditing(BOOL bEditing) { m_bEditing = bEditing ? 1 : 0; }
    FONamedPtrRing& GetUndoRing() { return m_undo; }
    FONamedPtrRing& GetRedoRing() { return m_redo; }

    // Hook at the end of DrawGrid.
    virtual void OnGridDrawn(CDC* pDC, const CRect& rcUpdate);
    // The page's grid from the origin rectangle within the visible update area, when both
    // device steps lie in 6..520 pixels; answers 1 when it was drawn.
    virtual int DrawGrid(CDC* pDC, const CRect& rcOrigin, const CRect& rcUpdate);
    // The design view's guide lines: the margin rectangle in form layout, else the inner
    // margin lines and the page divisions.
    virtual int DrawPageLines(CDC* pDC, const CRect& rcMargin, const CRect& rcUpdate);
    // The part of the rectangle that needs painting, written back.
    void GetVisibleArea(CRect& rect, CDC* pDC, BOOL bSheet);
    // Process-wide: on while a page renders itself into a bitmap.
    static void SetKitPrinting(BOOL bOn);
    static BOOL IsKitPrinting();

    // Whether page divisions may show in page layout mode with more than one sheet.
    virtual BOOL ShowsDivisionsInPageLayout() const { return TRUE; }

protected:
    static void DeleteRing(FONamedPtrRing& ring);
    // Whether a load recomputes the bounds of the shapes it reads.
    virtual BOOL UpdatesBoundsOnLoad() const { return TRUE; }

    CFODataModel* m_pModel;  // not owned
    FOPContainer m_shapes{1024, 64, 64};
    int m_nFormatVersion = 0;
    int m_bEditing = 0;
    FONamedPtrRing m_undo;
    FONamedPtrRing m_redo;
};

// The background band: behind the page's shapes on every page.
class CFOBackShape : public CFOBandShape {
    DECLARE_SERIAL(CFOBackShape)
public:
    explicit CFOBackShape(CFODataModel* pModel = nullptr) : CFOBandShape(pModel) {}

    // A new band for the page made by CopyFrom (it has no page until SetModel).
    virtual CFOBackShape* Clone(CFODataModel* pModel) const;
    // Steps of the program's band around the page's own shapes; the base draws nothing.
    virtual void OnDrawBeforeShapes(CDC* pDC);
    virtual void OnDrawAfterShapes(CDC* pDC);
    // Saves the DC and selects the form's brush, colours and pen.
    virtual void PrepareDC(CDC* pDC);
    virtual void RestoreDC(CDC* pDC);
    // PrepareDC, DrawPage, RestoreDC.
    virtual void Draw(CDC* pDC, const CRect& rcUpdate);
    // Background, form frame and title bar, grid, page outline and margin lines.
    virtual void DrawPage(CDC* pDC, const CRect& rcUpdate);
    // Sheet and shadow, the solid or hatched fill, the hooks around the band's shapes.
    virtual void DrawBackground(CDC* pDC, const CRect& rcUpdate);
    // TRUE when DrawBackground, drawing into a bitmap for output (not a printer DC), paints
    // every point of the rectangle with one opaque colour: the bitmap need not be filled first.
    BOOL FillsWholeOutputBitmap(const CRect& rcUpdate) const;
    // Transparent text in the form's font colour.
    virtual void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat);
    // The navy sizing frame with eight handles around a rectangle in device units; 0 outside
    // design mode.
    virtual BOOL DrawDesignFrame(CDC* pDC, const CRect& rcDevice);
    // The grid's top offset below a title bar: the smallest multiple of the grid Y step of at
    // least 21 (21 for a step of 0 or less).
    int GetTitleGridOffset() const;
    // The form's caption buttons at the right of the title bar: close, then maximise and
    // minimise (inactive when switched off), or help.
    virtual void DrawCaptionButtons(CDC* pDC, const CRect& rcTitle);
    // One caption button: 0 close, 1 maximise, 2 minimise, 3 help.
    virtual void DrawCaptionButton(CDC* pDC, const CRect& rect, int nKind, BOOL bInactive);

private:
    int m_nSavedDC = 0;
};

// The header or footer band: its shapes stand at the top or bottom of every printed sheet.
class CFOHeadFooterShape : public CFOBandShape {
    DECLARE_SERIAL(CFOHeadFooterShape)
public:
    explicit CFOHeadFooterShape(CFODataModel* pModel = nullptr) : CFOBandShape(pModel) {}

    virtual CFOHeadFooterShape* Clone(CFODataModel* pModel) const;
    // Draws the shapes only, back to front, each over its normal rectangle; printing skips
    // print-protected shapes. Answers the number of shapes.
    virtual int DrawShapes(CDC* pDC, const CRect& rcUpdate);
    virtual void DrawBand(CDC* pDC, const CRect& rcUpdate) { DrawShapes(pDC, rcUpdate); }
    virtual void Draw(CDC* pDC, const CRect& rcUpdate) { DrawBand(pDC, rcUpdate); }
    // Moves every shape by the offset, position protections and locks lifted for the move and
    // put back afterwards.
    void OffsetChildren(const CSize& offset);

protected:
    BOOL ShowsDivisionsInPageLayout() const override { return FALSE; }
    // A loaded band keeps the stored bounds of its shapes.
    BOOL UpdatesBoundsOnLoad() const override { return FALSE; }
};
