#pragma once
// One page of shapes: the ordered shapes of the page with its layers and guide lines, the
// background, header and footer bands, the page's property objects (the form properties
// above all), its printer choice, the canvas rectangle and page extents, the label font, the
// attached observers and the page's undo history.
#include "action/foactionhistory.h"
#include "action/foactionhooks.h"
#include "coll.h"
#include "cstring.h"
#include "geometry.h"
#include "geometry/fopgeom.h"
#include "object.h"
#include "page/fofraction.h"
#include "page/foprintsetup.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"
#include "support/fopcontainer.h"

#include <unordered_map>
#include <utility>
#include <vector>

class CBitmap;
class CDC;
class CFile;
class CFont;
class CFOCompList;
class CFOCompositeShape;
class CFOBackShape;
class CFOHeadFooterShape;
class CFOBaseProperties;
class CFOBaseAction;
class CFOMultiModelPropAction;
class CFOMultiShapePropAction;
class COleDateTime;
class FOPPropertyValue;
class FOPSimpleCompositePolygon;
class CFODrawShape;
class CFOFormProperties;
class CFOPHelpLine;
class CFOPLayer;
class CFOToolBoxItem;
struct FOSegmentRecord;
class FODocumentTitle;
class FOModelObserver;
// The geometry step of a shape creation command.
class FONewShapeGeometry {
public:
    virtual ~FONewShapeGeometry() = default;
    virtual void Apply(CFODrawShape* pShape) = 0;
};
using FOPPointList = CArray<CPoint, CPoint>;
using FOPIdArray = CArray<int, int>;
// Port places as ratios of a shape's width and height.
using FOPortRatioList = std::vector<std::pair<double, double>>;

class CFODataModel : public CObject, public FOActionHistoryHost, public FOPageModelHooks {
    DECLARE_SERIAL(CFODataModel)
public:
    CFODataModel();
    // Built like a new page; the source numbers its shapes first, then CopyFrom.
    CFODataModel(const CFODataModel& source);
    CFODataModel& operator=(const CFODataModel&) = delete;
    ~CFODataModel() override;

    // ---- Lifetime
    // Replaces this page's settings and content by copies of the source's; the name, file
    // path, observers, modified flag, hit width, page strings, outline shape and paper size
    // stay.
    virtual CFODataModel& CopyFrom(const CFODataModel& source);
    // A new page of the same class equal to this one.
    virtual CFODataModel* Clone() const;
    virtual void InitPageDefaults();
    // Form properties, margins and page extents for the current layout; clears the history.
    virtual void ResetPageSettings();

    // ---- Observers
    // Null and observers already attached are ignored.
    virtual void AddObserver(FOModelObserver* pObserver);
    // Detaches the observer; the shapes shown by it lose their view. Answers the shape count.
    virtual int RemoveObserver(FOModelObserver* pObserver);
    virtual BOOL HasObserver(FOModelObserver* pObserver) const;
    virtual void RemoveAllObservers();
    // OnModelNotify(this, code, param) on every observer in attach order.
    virtual void NotifyObservers(int nCode, LPARAM lParam);
    virtual void SetFirstObserver(FOModelObserver* pObserver);
    // The cached first observer; else the first non-null one in attach order, which becomes
    // the cache. Null when there is none.
    FOModelObserver* GetFirstModelObserver();
    int GetObserverCount() const { return static_cast<int>(m_observers.size()); }

    // ---- Name, title and modified state
    virtual CString GetPageName() const { return m_strPageName; }
    virtual void SetPageName(const CString& strName) { m_strPageName = strName; }
    // The document title: the page name, " *" added while the history can undo.
    virtual void UpdateDocumentTitle(FODocumentTitle* pDocument);
    virtual BOOL SetModifiedFlag(BOOL bModified)
    {
        m_bModified = bModified;
        return bModified;
    }
    virtual BOOL IsModified() const { return m_bModified; }

    // ---- Cached extents
    void InvalidateBounds() override { m_bBoundsStale = TRUE; }
    // The union of the visible shapes' rectangles, and of those in view (inflated by twice the
    // hit width).
    virtual void RecalcShapesBounds();
    FOPRect GetShapesExtent();
    FOPRect GetShapesBoundRect();

    // ---- Canvas rectangle and page extents
    virtual void GetPageExtents(double* pdWidth, double* pdHeight) const;
    virtual void SetPageExtents(const double* pdWidth, const double* pdHeight);
    virtual void SetPageSizeXY(const SIZE* pSize);
    // Rounded, halves away from zero.
    virtual CSize GetPageExtentSize() const;
    virtual CRect GetExtentRect() const;
    virtual void SetCanvasOrigin(int x, int y);
    virtual void SetCanvasExtent(int cx, int cy);
    virtual void SetCanvasSize(const RECT& rect);
    const CRect& GetCanvasRect() const { return m_rcCanvas; }
    // The four-point shape that outlines the page (the page keeps its reference).
    CFODrawShape* GetOutlineShape() const { return m_pOutlineShape; }

    // ---- Bands (the page owns them; a null band is ignored)
    virtual void SetMasterShape(CFOBackShape* pBand);
    virtual void SetHeaderShape(CFOHeadFooterShape* pBand);
    virtual void SetFooterShape(CFOHeadFooterShape* pBand);
    CFOBackShape* GetMasterShape() const { return m_pMasterBand; }
    CFOHeadFooterShape* GetHeaderShape() const { return m_pHeaderBand; }
    CFOHeadFooterShape* GetFooterShape() const { return m_pFooterBand; }
    // Ends editing a band; the band is put back when it is being edited (keep/notify flag).
    virtual void EndEditMaster(const int* pbNotify);
    virtual void EndEditHeader(const int* pbNotify);
    virtual void EndEditFooter(const int* pbNotify);

    // ---- Band editing and page drawing (the page's shapes, bands and design marks)
    // Band editing: the band's shapes stand in the shape list and its history in the page's
    // rings; the page's own shapes (and, for the header and footer, the background band's) are
    // set aside. A begin while any band is edited, and an end of a band that is not, change
    // nothing. Header and footer editing shows the band's zone as the canvas.
    virtual void BeginEditMaster();
    // Answers 1 when editing began (observers are told), 0 when nothing happened.
    virtual int BeginEditHeader();
    virtual int BeginEditFooter();
    virtual void BeginEditBand(CFOHeadFooterShape* pBand);
    virtual void EndEditBand(CFOHeadFooterShape* pBand);
    // Whether one of the three bands is being edited.
    BOOL IsEditingBand() const;
    // Every shape of the bands and of the page refreshes its font size; answers the number of
    // shapes of the page.
    virtual int RefreshFontSizes(CDC* pDC);
    // The layout mode, pages across and down and the page size, kept while a header or footer
    // is edited.
    void SavePageLayout();
    void RestorePageLayout();
    // The first observer's page rectangle for printing; the page rectangle without one.
    CRect GetObserverPrintPageRect();
    // BeginEditHeader and BeginEditFooter: the band with its zone of the sheet as the canvas.
    int BeginEditZone(CFOHeadFooterShape* pBand, BOOL bHeader);

    // The area the canvas is about to repaint, and the area the in-view flags are computed
    // against.
    void SetUpdateRect(const RECT& rect) { m_rcUpdate = FOPRect(rect); }
    const FOPRect& GetUpdateRect() const { return m_rcUpdate; }
    void SetCollectRect(const RECT& rect) { m_rcCollect = FOPRect(rect); }
    const FOPRect& GetCollectRect() const { return m_rcCollect; }
    // The shapes of the visible list that meet the rectangle, back to front; a printing DC
    // skips the print-protected ones.
    virtual void DrawShapes(CDC* pDC, const CRect& rcUpdate);
    // The screen's pass after the shapes. The kit's bands draw before the shapes
    // (DrawMasterBand): nothing here.
    virtual void DrawAfterShapes(CDC* pDC, const CRect& rcUpdate);
    // While a rebuild is requested: every shape's in-view flag from the update rectangle.
    virtual void MarkShapesInUpdateRect();
    // While a rebuild is requested: the in-view flags of the background band's and the page's
    // shapes from the collect rectangle; then the visible list is brought up to date.
    void CollectVisibleShapes(const CRect& rcUnused);
    // In design mode on screen: a red tag with the data-field name beside every bound shape.
    virtual void DrawBoundFieldTags(CDC* pDC, const CRect& rect);
    // The shapes shown in the pan view that meet the rectangle.
    virtual void DrawPanShapes(CDC* pDC, const CRect& rect);
    // Every shape whose rectangle, grown by its extra margin, meets the rectangle; answers the
    // number of shapes of the page.
    virtual int DrawShapesInRectPrint(CDC* pDC, const CRect& rect);
    // Every visible shape over the whole canvas; answers the number of shapes of the page.
    virtual int DrawVisibleShapes(CDC* pDC);
    virtual CFOFormProperties* GetFormPropertiesObject(int nUnused);
    // The tab-order numbers of the form shapes, on screen only; answers the DC's previous
    // background mode (0 when nothing was drawn), or the printing flag when printing.
    virtual int DrawTabOrderMarks(CDC* pDC, const CRect& rect);
    // The background band for the rectangle; a band without a page is given this one first.
    virtual void DrawMasterBand(CDC* pDC, const CRect& rect);
    // Left <= right and top <= bottom.
    virtual CRect NormalizeRect(const CRect& rect);
    // The whole canvas on white into the caller's bitmap: the background band, then the
    // visible shapes.
    virtual void RenderToBitmapObject(CBitmap* pBitmap);
    void RenderToPreviewDC(CBitmap* pBitmap) { RenderToBitmapObject(pBitmap); }
    // The canvas and a band of 10 units right and below, stretched into a new bitmap of the
    // size over the colour: the background band, then the visible shapes, drawn as on paper
    // (no grid, margin, display marks or ports; those are restored after). FALSE for a size
    // without pixels or an empty canvas.
    virtual BOOL RenderToBitmap(CBitmap* pBitmap, int nWidth, int nHeight, COLORREF crBack);
    // The page as an SVG 1.0 document: the header, every shape's group in list order, the end.
    CString GetSvgDocumentText();
    // The document saved in UTF-8 (LF line ends, no byte-order mark), then shown through a
    // private preview page in the user's cache folder opened by the desktop. FALSE when the
    // file could not be written: the reason, naming the file, goes to the message box and to
    // pError, and no preview is made. A preview that cannot be written is reported the same way.
    virtual BOOL WriteSvgDocument(const CString& strPath, CString* pError = nullptr);
    // The bitmap over the back colour: centred at its own size when it fits, else scaled to
    // the rectangle keeping its aspect ratio, centred.
    virtual void DrawBitmapScaled(CDC* pDC, CRect rect, CBitmap* pBitmap, COLORREF crBack);

    // ---- Shapes
    FOPContainer* GetShapeList() { return &m_shapes; }
    int GetShapeCount() const { return static_cast<int>(m_shapes.GetCount()); }
    CFODrawShape* GetShapeAt(int nIndex) const;
    // Empties the page without undo: history, shapes, layers and guide lines; the settings,
    // property objects, bands and observers stay.
    virtual void ResetContent();

    // ---- Shape list, draw order and grouping (none of these records an undo step)
    // Appends the shape (the list takes a reference) with its tab-order number, the page and
    // the first observer's canvas; FALSE for null, for a shape already on the page and after
    // an exception.
    virtual BOOL AddShape(CFODrawShape* pShape);
    BOOL ContainsShape(CFODrawShape* pShape) const;
    // Puts the shapes of the list on the page, each once; every one whose tab order is not
    // protected gets the next tab-order number, also one that is on the page already.
    // Answers the number of shapes added.
    virtual int AddShapes(CFOCompList* pList);
    // 1 when the shape was on the page and is taken off (the list's reference released).
    virtual int RemoveShape(CFODrawShape* pShape);
    // Answers the number of the list's shapes taken off the page; the list keeps its own.
    virtual int RemoveShapes(CFOCompList* pList);
    // The shape becomes the back-most, the front-most, or moves one place to the front or to
    // the back (nothing at the end it moves to). The list keeps its one reference.
    virtual void MoveShapeToBack(CFODrawShape* pShape);
    virtual void MoveShapeToFront(CFODrawShape* pShape);
    virtual void MoveShapeForward(CFODrawShape* pShape);
    virtual void MoveShapeBackward(CFODrawShape* pShape);
    // A batch of order changes: ClearOrderList copies the shape list into the order list (one
    // reference each, every shape's z-index its position), MoveShapeOrder and SwapShapeOrder
    // rearrange the copy, RebuildFromOrderList makes it the shape list.
    void ClearOrderList();
    // The shape moved from one place of the order list to another (the end it is past when
    // past one); its z-index becomes the place it lands on. Null when nothing is at the source.
    virtual CFODrawShape* MoveShapeOrder(int nFrom, int nTo);
    // The shapes at the two places change places and z-indices; answers the shape now at a.
    virtual CFODrawShape* SwapShapeOrder(int a, int b);
    void RebuildFromOrderList();
    // Every shape's z-index becomes its position; answers the count.
    virtual int RenumberShapes();
    // The z-index last given to a shape of the page; 0 before it was given one.
    int GetShapeZIndex(const CFODrawShape* pShape) const;
    // Position in the shape list, -1 when the shape is not on the page.
    int IndexOfShape(CFODrawShape* pShape) const;
    // Appends every shape of the page in draw order.
    void CollectShapes(CFOCompList* pList);
    // Shapes and ports: a composite counts its leaves and all ports in it, another
    // port-bearing shape its ports and itself, any other shape 1.
    int CountAllShapes();
    // The composite's children (nested composites searched) that are bound to data.
    virtual void CollectBoundChildren(CFOCompositeShape* pComposite, CFOCompList* pList);
    // Mouse moves to the children of a composite, and to every shape of the page front to
    // back; composites pass them on to their children.
    virtual void RelayMouseMoveToChildren(CFOCompositeShape* pComposite, UINT nFlags, int x, int y);
    virtual void RelayMouseMove(UINT nFlags, int x, int y);
    // Moves the shapes into the composite and puts it on the page with its default caption
    // and name; 0 for an empty list and for a composite that lies inside another one.
    virtual int GroupShapes(CFOCompList* pList, CFOCompositeShape* pComposite);
    // Takes the composite off the page and puts its children on it; 1 also for a composite
    // without children (which then stays).
    virtual int ReleaseCompositeChildren(CFOCompositeShape* pComposite);
    // OnAreasChanged on every shape of the list.
    virtual void NotifyShapesOfList(CFOCompList* pList);

    // ---- Shape type names, default names and tab order
    // The smallest positive tab-order number that no tab-order shape of the page carries.
    virtual int NextTabOrderNumber();
    // The type's name (upper case, such as BUTTON) and stem (such as Button).
    virtual CString GetShapeTypeName(int nType) const;
    virtual CString GetShapeTypeStem(int nType) const;
    // The default name and caption of a new shape of the type.
    virtual CString MakeUniqueShapeName(int nType);
    virtual CString MakeUniqueStemName(int nType);
    // Appends the shapes whose tab order is not protected; answers the number of shapes.
    virtual int CollectTabOrderShapes(CFOCompList* pList);

    // ---- Finding shapes and tab order (top-level shapes, whole texts, case-sensitive)
    virtual int IsCaptionUsed(CString strCaption);
    virtual int IsNameUsed(CString strName);
    virtual CFODrawShape* FindShapeByCaption(CString strCaption);
    virtual CFODrawShape* FindShapeByName(const CString& strName);
    CFODrawShape* FindShapeByKey(const CString& strKey);
    // Every tab-order number above the number goes down by one.
    virtual void CloseTabOrderGap(int nNumber);
    virtual int GetMaxTabOrder();
    virtual CFODrawShape* FindShapeByTabOrder(CFOCompList* pList, int* pnNumber);
    // The tab-order shape after (before) the current number, else the first (last) one.
    virtual CFODrawShape* FindNextByTabOrder(FOPContainer* pShapes, int* pnCurrent, int nUnused);
    virtual CFODrawShape* FindPrevByTabOrder(FOPContainer* pShapes, int* pnCurrent);

    // ---- Links and numbering
    // Gathers the page's links and re-attaches them to their ports.
    virtual void ReconnectAllLinks();
    // Re-attaches links by the end numbers they carry; 0 for an empty container.
    virtual int ReconnectLinks(FOPContainer* pLinks);
    // Every shape of the container gets its object number 0, 1, 2 ...; with the pool flag set
    // the process-wide pool is emptied first and every shape turns its property objects into
    // pool indices.
    virtual void PrepareForSave(FOPContainer* pShapes, const int* pbWithPool);
    // Answers the number of shapes.
    virtual int PreparePropertyRefs(FOPContainer* pShapes);

    // ---- Creating shapes by type id and inserting them
    // A new shape of the type with its default rectangle when the rectangle is (nearly) empty,
    // and its default caption and name; it holds one reference for the caller and is not on
    // the page. The text is the picture file of the picture kinds. Null for an unknown id.
    virtual CFODrawShape* CreateShapeByType(int nType, const RECT& rect, CString strText = CString(),
                                            CFOToolBoxItem* pItem = nullptr);
    // The second table: form controls and the program's own shapes.
    CFODrawShape* CreateOwnShapeByType(int nType, const RECT& rect);
    // The symbology id the factory gives a new zint barcode shape.
    virtual int GetBarcodeSymbology() const { return 32; }
    // The page's defaults for a new shape: current layer, page, a random key, font size.
    virtual void InitNewShape(CFODrawShape* pShape);
    virtual BOOL CanFillShape(CObject* pShape);
    // Inserts the shape through an undoable step of the page's history.
    virtual void AddShapeWithUndo(CFODrawShape* pShape);
    // As AddShape, at the index (appended past the end).
    virtual BOOL InsertShape(CFODrawShape* pShape, const int& nIndex);
    // Appends the shape without tab-order number or modified flag.
    void InsertShapeDirect(CFODrawShape* pShape);
    // A path shape for the request ids 399 to 439 (null for others); not inserted.
    virtual CFODrawShape* CreatePathShapeByType(int nType, const RECT& rect, CString strCaption,
                                                CFOToolBoxItem* pItem);
    // Creates by type id and inserts with undo, or without undo and tab-order number.
    virtual CFODrawShape* CreateShapeWithDefaults(int nType, const RECT& rect, CString strCaption);
    virtual CFODrawShape* CreateAndAddShape(int nType, const RECT& rect, CString strCaption);

    // ---- Creation commands of the canvas (each new shape inserted in one undoable step)
    // The toolbox item being placed (type id 92365 of AddNewShape); none in the base page.
    static constexpr int kCurrentToolItemType = 92365;
    // The creation sequence: a new shape of the class (nothing for a class that is not linked
    // in) takes its geometry, recomputes its bounds, gets the caption and name of the type id,
    // an end arrow (nArrowEnds 1) or arrows at both ends (2) where it has the property, the
    // page's defaults and the undoable insertion; the page keeps the only reference and is
    // marked modified. Answers the shape, or null.
    CFODrawShape* RunCreateSequence(const char* pszClassName, int nType, FONewShapeGeometry& geometry, int nArrowEnds);
    // A line from the points for type 24, a wide line for 204 (an end arrow when nArrow is not 0);
    // other types make nothing and leave the page unmodified.
    virtual CFODrawShape* CreateLineShape(int nType, const POINT* pPoints, int nCount, int nArrow);
    // A line-family shape from the point list: type 26 a line (polyline) named after type 26.
    virtual CFODrawShape* CreateLineShapeByType(int nType, const FOPPointList& points, int nArrow);
    // A curve from the point list: type 28 a Bezier line (whole segments kept), 232 its spline
    // twin (every point), 273 the closed spline the spline tool draws; an end arrow when nArrow
    // is not 0. Other types make nothing but mark the page modified.
    virtual CFODrawShape* CreateBezierShapeByType(int nType, const FOPPointList& points, int nArrow);
    // A closed Bezier from the point list, named after the type, whatever the type.
    virtual CFODrawShape* CreateCloseBezierShape(int nType, const FOPPointList& points);
    // A closed figure from the point list: 83 a path, 284 a water-high vessel, 287 a polygon
    // button, any other type a polygon; named after the type. Null for an empty list.
    virtual CFODrawShape* CreatePolygonShapeByType(int nType, const FOPPointList& points);
    // A pie (48), chord (49) or open arc (81) from the rectangle and two points; an empty or small
    // rectangle (at most 10 wide and under 20 high) becomes 20 x 20 at its top-left point. The
    // arc takes style 3 arrows at both ends when asked.
    virtual CFODrawShape* CreatePieShape(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd);
    virtual CFODrawShape* CreateChordShape(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd);
    virtual CFODrawShape* CreateArcShape2(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd, BOOL bArrows);
    // An arc through the two points the bulge off their chord, named after the type, style 3
    // arrows when asked; nothing for a bulge of 0.
    virtual CFODrawShape* CreateArcShape(int nType, const CPoint& ptFirst, const CPoint& ptSecond, int nBulge,
                                         BOOL bArrows);
    // A dimension (41, 201, 202 or 203) between the points at the value, style 3 arrows when
    // asked; null for other types.
    virtual CFODrawShape* CreateDimLineShape(int nType, const CPoint& ptFirst, const CPoint& ptSecond, int nValue,
                                             BOOL bArrows);
    // A free-hand line of the points as given, named after the type (a free line of type 37
    // whatever the type), a style 3 end arrow when asked.
    virtual CFODrawShape* CreateFreeLineShape(int nType, const FOPPointList& points, BOOL bArrow);
    // A caption (84), a callout of kind 85 (round), 86 (rectangle) or 87 (cloud) around the
    // centre pointing at the tail with the half sizes; other kinds make nothing. The arrow flag
    // is for the caption.
    virtual CFODrawShape* CreateCalloutByType(int nType, const CPoint& ptCenter, const CPoint& ptTail, int nHalfWidth,
                                              int nHalfHeight, int nArrow);
    // A caption (84) with its box around the centre and its leader to the target; with the
    // arrow flag an end arrow of style 3.
    virtual CFODrawShape* CreateCaptionShape(int nType, const CPoint& ptCenter, const CPoint& ptTarget,
                                             int nHalfWidth, int nHalfHeight, BOOL bArrow);
    virtual CFODrawShape* CreateRoundCalloutShape(int nType, const CPoint& ptCenter, const CPoint& ptTail,
                                                  int nHalfWidth, int nHalfHeight);
    virtual CFODrawShape* CreateRectCalloutShape(int nType, const CPoint& ptCenter, const CPoint& ptTail,
                                                 int nHalfWidth, int nHalfHeight);
    virtual CFODrawShape* CreateCloudCalloutShape(int nType, const CPoint& ptCenter, const CPoint& ptTail,
                                                  int nHalfWidth, int nHalfHeight);
    // A grid of the rows and columns (a small rectangle becomes 200 x 150 around its top-left
    // point), grid lines unless the no-lines flag is set, header cells in the button-face colour.
    virtual void CreateGridShape(int nType, const CRect& rect, const int* pnRows, const int* pnColumns,
                                 const BOOL* pbColumnHeader, const BOOL* pbRowHeader, const BOOL* pbNoLines);
    virtual void CreateTableShape(int nType, const CRect& rect, const int* pnRows, const int* pnColumns);
    // A rich-text shape on the page's canvas (rule A) holding the kit's default rich text as
    // caption and value text.
    virtual CFODrawShape* CreateRichEditShape(int nType, const CRect& rect);
    // A data grid; the two values go to the grid's own creation (columns, rows).
    virtual CFODrawShape* CreateNewGridShape(int nType, const CRect& rect, int nValue1, int nValue2);
    // The sample data grid.
    virtual CFODrawShape* CreateNewGridShape2(int nType, const CRect& rect);
    // A copy of the item's template composite in the rectangle with the item's type id; not
    // inserted, the caller holds its reference.
    virtual CFODrawShape* CopyCompositeShape(const CRect& rect, CFOToolBoxItem* pItem);
    // A new shape for the toolbox item (a copy of its template with the item's name, unless the
    // item keeps its shapes as they are); not inserted, the caller holds its reference. Null
    // for a null item.
    virtual CFODrawShape* CreateShapeFromToolItem(CFOToolBoxItem* pItem);
    // A new shape of the type (92365: the current toolbox item, centred in the rectangle)
    // inserted with undo; the page is marked modified even when the type makes nothing. Null
    // when nothing was made.
    virtual CFODrawShape* AddNewShape(int nType, const CRect& rect, const CString& strCaption = CString(),
                                      int nParam = 0);
    virtual CFOToolBoxItem* GetCurrentToolItem() { return nullptr; }
    // A path of the kind (5 when null) and polygons, named after the type, inserted with undo.
    virtual CFODrawShape* CreatePathShape(int nType, const int* pnKind, const FOPSimpleCompositePolygon& polygons);
    // A composite from a composite file, its children fitted into the rectangle when *pbFit is
    // set, else kept at their size at its top-left corner; inserted with undo. The resource
    // forms (2) keep the size when the flag is set and fit when it is clear. The forms 3 and 4
    // insert without undo. Nothing is made (null) when the definition cannot be read.
    virtual CFODrawShape* CreateCompositeShape(const CString& strPath, const CRect& rect, const BOOL* pbFit);
    virtual CFODrawShape* CreateCompositeShape2(UINT nResId, const CRect& rect, const BOOL* pbKeepSize);
    virtual CFODrawShape* CreateCompositeShape3(const CString& strPath, const CRect& rect, const BOOL* pbFit);
    virtual CFODrawShape* CreateCompositeShape4(UINT nResId, const CRect& rect, const BOOL* pbKeepSize);
    // A composite of the type id in the rectangle holding the children of the file (when named)
    // or of the resource (when not 0); not inserted, the caller holds its reference.
    virtual CFODrawShape* CreateCompositeFromResource(int nType, const CRect& rect, const FOPortRatioList* pPorts,
                                                      const CString& strPath, UINT nResId, int nParam);
    // CreateCompositeFromResource with ports at the ratios, placed in the rectangle (a small one
    // centres the composite's own size on its top-left point), named and inserted with undo.
    virtual void CreateShapeFromRect(int nType, const CRect& rect, const FOPortRatioList* pPorts,
                                     const CString& strPath, UINT nResId);
    // The visible sub-graph under the middle of the rectangle (a quarter in from every side),
    // topmost first; null when none is there or a dragged shape already belongs to it.
    virtual CFOCompositeShape* FindDropTargetSubGraph(CFOCompList* pDragged, const RECT& rect);

    // Moves the shapes (the whole page content) regardless of their move protections.
    void OffsetShapes(FOPContainer* pShapes, const SIZE& offset);
    void OffsetAll(const SIZE& offset);

    // ---- Ports and links (ports and links are the shapes implementing FOPortOps and FOLinkOps)
    // 1 when a link may join the two ports; the page always allows it.
    virtual int CanLinkPorts(CFODrawShape* pStartPort, CFODrawShape* pEndPort);
    // A link of a link type id between the ports (either may be null), added in one undoable
    // step; arrow mode 1 an end arrow, 2 both. 1 when a link was made.
    virtual int CreateLinkShapeByType(int nType, const FOPPointList& points, CFODrawShape* pStartPort,
                                      CFODrawShape* pEndPort, int nArrowMode);
    // A straight link from one port to the other; nothing when either is null.
    virtual void SetShapePoints(int nType, CFODrawShape* pStartPort, CFODrawShape* pEndPort);
    // A port at the point on the front-most port-bearing shape there, added in an undoable
    // step; answers that owner. Without an owner the port stands on the page (null answered).
    CFODrawShape* AddPortShape(int nType, int x, int y);
    // The nearest port whose point lies within the tolerance; null when none does.
    CFODrawShape* FindNearestPort(int x, int y, int nTolerance);
    CFODrawShape* FindPortByName(CFOCompList* pList, const CString& strName);
    CFODrawShape* FindPortAtPoint(const CPoint& point);
    // Appends every port of the port-bearing shapes of the list, children's ports included.
    void CollectPorts(CFOCompList* pOut, CFOCompList* pShapes);
    // Empties the out list (releasing its shapes), then every port of the port-bearing shapes
    // of the list (children's ports included) drops its links and is appended to it.
    void DetachAndCollectPorts(CFOCompList* pShapes, CFOCompList* pOut);
    // Every shape of the list updates its bounds; the links at the ports of its port-bearing
    // shapes are appended to the out list, each once.
    void UpdateShapesAndCollectLinks(CFOCompList* pShapes, CFOCompList* pOut);
    // Re-attaches the links of the page whose port keys name the port; answers the shape count.
    int ReconnectPortByKey(CFODrawShape* pPort);
    // Objects numbered depth first and ports within their owners; the top-level links store
    // their end numbers. With the pool flag the pool is filled too. Needs no page: a band
    // without one numbers its own shapes with it.
    static void NumberForSave(FOPContainer* pShapes, const int* pbWithPool);
    // Re-attaches every link of the page by its stored end numbers; 0 for an empty page.
    int ReattachLinksByNumbers();
    // The same with the numbers counted within the container (a selection read on its own).
    void ReattachLinksInContainer(FOPContainer* pShapes);
    // Shows or hides every port of the page.
    void ShowPorts(BOOL bShow);

    // ---- Guide lines and layers
    virtual void DeleteAllHelpLines();
    virtual int GetHelpLineCount() const { return static_cast<int>(m_helpLines.GetCount()); }
    // Appends a guide line; the page owns it.
    void AppendHelpLine(CFOPHelpLine* pLine);
    CFOPHelpLine* GetHelpLineAt(int nIndex) const;
    virtual BOOL GetHelpLineOption() const { return m_bHelpLineOption; }
    virtual void SetHelpLineOption(const BOOL& bOption) { m_bHelpLineOption = bOption; }
    // Deletes every layer.
    virtual void RemoveAllLayers();
    // The smallest id from 1000 up that no layer has.
    virtual int NextLayerId();
    // "Layer1", "Layer2" ...: the first that no layer is named.
    virtual CString MakeUniqueLayerName();
    // A new layer with the name and the next id at the index (the end when past it); it is not
    // made current. Null once 65,535 layers are held.
    virtual CFOPLayer* NewLayer(const CString& strName, int nIndex);
    // The page takes the layer, puts it at the index and makes it current.
    virtual void InsertLayer(CFOPLayer* pLayer, int nIndex);
    // The layer taken out, owned by the caller; null when there is none.
    virtual CFOPLayer* RemoveLayerAt(int nIndex);
    // Deletes the last layer with the layer's id; -1 when the page has no layers, else 0.
    virtual int DeleteLayer(CFOPLayer* pLayer);
    virtual CFOPLayer* MoveLayer(int nFrom, int nTo);
    virtual void MoveLayerTo(CFOPLayer* pLayer, int nIndex);
    virtual void SetLayerName(CFOPLayer* pLayer, const CString& strName);
    // FALSE, and no layer current, when no layer has the name.
    virtual BOOL SetCurrentLayer(const CString& strName);
    // Empties the list and gathers the shapes on the layer; answers the number of shapes.
    virtual int CollectLayerShapes(CFOCompList* pList, int nLayerId);
    int ClearLayerShapes(CFOCompList* pList, const int& nLayerId) { return CollectLayerShapes(pList, nLayerId); }
    // 255 for a layer that is not on the page.
    int GetLayerIndex(CFOPLayer* pLayer) const;
    CFOPLayer* FindLayerById(int nLayerId) const;
    CFOPLayer* FindLayerByName(const CString& strName) const;
    CFOPLayer* GetFirstLayer() const { return GetLayerAt(0); }
    // The layer with the current mark, else the first; null without layers.
    CFOPLayer* GetCurrentLayer() const;
    int GetCurrentLayerId() const;
    // Appends a copy of every layer, owned by the caller.
    void CollectLayers(FOPContainer* pList) const;
    // Whether the layer carries the page's current mark.
    static BOOL IsCurrentLayerMark(const CFOPLayer* pLayer);
    // Appends a layer; the page owns it. FALSE (and the layer deleted) once 65,535 are held.
    BOOL AppendLayer(CFOPLayer* pLayer);
    int GetLayerCount() const { return static_cast<int>(m_layers.GetCount()); }
    CFOPLayer* GetLayerAt(int nIndex) const;

    // ---- Property objects
    // Appends a clone unless an object of the same object id is held; marks the page modified.
    virtual BOOL AddPropertyObject(CFOBaseProperties* pProperty);
    // Takes ownership of the object: a clone is appended unless its object id is held; the
    // object is deleted either way.
    virtual BOOL AttachPropertyObject(CFOBaseProperties* pProperty);
    // Removes and deletes the last object of that id.
    virtual BOOL RemovePropertyObject(int nObjectId);
    virtual void DeletePropertyObjects();
    // The first object of that id, or null.
    virtual CFOBaseProperties* FindPropertyObject(int nObjectId) const;
    CFOFormProperties* GetFormProperties() const;
    int GetPropertyObjectCount() const { return static_cast<int>(m_properties.GetCount()); }
    CFOBaseProperties* GetPropertyObjectAt(int nIndex) const;
    // Called after the page itself changed a form property. Empty.
    virtual void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties* pOwner);

    // ---- Printer settings and page setup
    // The page-setup record from scratch, with the application's default printer.
    virtual void InitPageSetup();
    // The printable page size in logical units (767 x 1059 without a printer); stores the
    // printable offsets and the paper size in twips.
    virtual CRect CalcPrintPageSize(CRect& rcResult);
    // The page rectangle from a printable rectangle scaled by the print scales, plus 1.
    virtual void SetScaledPageRect(const CRect& rect);
    virtual CRect GetPageRect() const { return m_rcPage; }
    // A working copy: flags, paper size, margins, minimum margins, custom data and copies of
    // both printer blocks (the caller frees them). A named printer that no longer exists is
    // replaced by the default first (keeping paper and orientation) and the page marked
    // modified, as GetPrinterHandles does.
    void GetPrintSettings(FOPageSetupRecord& record);
    // Takes the settings of a record: the page frees its printer blocks and keeps copies.
    void SetPrintSettings(const FOPageSetupRecord& record);
    const FOPageSetupRecord& GetPageSetup() const { return m_pageSetup; }
    // A new printer context for the page's printer, paper, orientation and copies (the caller
    // deletes it); null without a printer names block or when the printer cannot be opened.
    CDC* CreatePrinterDC() const;
    virtual BOOL CanCreatePrinterDC();
    // The device name of the printer names block; empty without one.
    CString GetPrinterName() const;
    // 1 without printer blocks, else the device mode's orientation.
    short GetOrientation() const;
    // FALSE without printer blocks, else whether the device mode names a duplex value above simplex.
    virtual BOOL IsDuplex();
    // Single printer settings, changed on a working copy that then replaces the page's.
    virtual BOOL SetPaperSize(short nPaper);
    // 1 portrait, 2 landscape; a change swaps the paper width and height.
    virtual BOOL SetOrientation(short nOrientation);
    virtual void SetPaperLength(short nLength);
    virtual void SetPaperWidth(short nWidth);
    virtual void SetCustomPaperSize(const short& nWidth, const short& nLength);
    virtual void SetDuplex(short nDuplex);
    // Nothing for 0 or less; at most 32765. Answers the count.
    virtual int SetCopies(short nCopies);
    // The margins of the page-setup record, then the page recomputed.
    virtual void SetPrintMargins(const RECT& rcMargins);
    void SetPaperTwips(int cx, int cy) { m_szPaperTwips = CSize(cx, cy); }
    CSize GetPaperTwips() const { return m_szPaperTwips; }

    // ---- The page record, files, page setup and printer geometry
    // The page record: settings, property objects, shapes, printer settings, guide lines,
    // layers, bands, work area, unit, zoom and extents; records of versions 8 to 13 are read.
    void Serialize(CArchive& ar) override;
    // The printer-settings part of the record; reading keeps every stored byte.
    virtual void SerializePrinterSettings(CArchive& ar);
    // The property objects of the shapes of the page and of its three bands become indices of
    // the process-wide pool; a band being edited is put back first, so that the page's own
    // shapes are the ones prepared. Answers the number of the page's shapes.
    int PrepareAllPropertyRefs();
    // Ends the editing of the master, header and footer bands (observers are told), so that
    // band shapes are back in their bands before the page is stored.
    void EndBandEdits();
    // The page record alone in a file; the path becomes the page's file path. Saving writes
    // beside the file and moves over it; a failed load leaves the page as it was. An empty
    // file loads nothing and succeeds.
    virtual BOOL SaveToFile(const CString& strPath);
    virtual BOOL LoadFromFile(const CString& strPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // Records of shapes without a whole page. The clipboard record (version 3; 1 and 2 read)
    // carries the given shapes with the page's property objects and canvas settings, and reads
    // shapes into the container (one reference each, on this page); the template record does
    // the same with the page's own shapes. The selection record carries the given shapes with
    // the page strings and reads them into the container off the page; the shapes-only record
    // carries the page's shapes. The caller value is kept with the clipboard and template
    // records for the caller.
    virtual void SerializeClipboard(CArchive& ar, FOPContainer* pShapes, int* pnCallerValue);
    virtual void SerializeTemplate(CArchive& ar, int* pnCallerValue);
    virtual void SerializeSelection(CArchive& ar, FOPContainer* pShapes);
    virtual void SerializeShapesOnly(CArchive& ar);

    // 8 when the measures are in hundredths of a millimetre, else 4 or 0.
    DWORD GetPageSetupUnits() const;
    // A pair from the mapping mode into the page's, in place; FALSE (nothing changed) for the
    // page's own mode and for modes 7 and 8.
    BOOL ConvertPageSetupValue(int nMode, LONG& x, LONG& y) const;
    // Every measure of the page-setup record into the unit flag; answers the former flag.
    DWORD SetPageSetupUnits(DWORD nFlag);
    // The printer's unprintable border, with the margins added when asked, in logical units
    // when the printable area is not empty.
    virtual CRect CalcPrinterPageRect(CRect& rcResult, BOOL bWithMargins);
    // The margins plus the unprintable border, in page-setup units.
    virtual CRect CalcPrinterPaperRect(CRect& rcResult);
    // Canvas extent over page extent (whole pages), stored and answered.
    virtual int CalcPagesAcross();
    virtual int CalcPagesDown();
    // The page from the printer, page layout mode, and a canvas of across x down pages.
    virtual void SetPagesAcrossAndUpdate(int nAcross, int nDown);
    // The page size and page rectangle from the printer; the canvas follows in page layout.
    // Without a printer and without printer blocks the page-setup record starts anew.
    virtual void UpdatePageFromPrinter();
    virtual void SetPageSize(const RECT& rect);
    virtual void SetPageSizeAndCaption(const RECT& rect, const CString& strCaption);
    virtual CRect GetPageSetupMargins(CRect& rcMargins) const;
    // Copies of the printer blocks (the caller frees them); a printer that no longer exists is
    // replaced by the default first and the page marked modified.
    virtual void GetPrinterHandles(FOPageSetupRecord& record);
    // The page keeps copies of the record's blocks.
    virtual void SetPrinterHandles(const FOPageSetupRecord& record);
    // 1 when the stored printer can be used; else the default printer takes its place,
    // keeping the paper and orientation, and 0.
    virtual int ReadPrinterDefaults();
    BOOL PaperSizeFromDevMode(const FOPrinterBlock* pDevMode, DWORD& nUnitFlag, POINT& size) const;
    static FOPrinterBlock* CopyGlobalHandle(const FOPrinterBlock* pBlock);
    // 1 when the user's locale measures in U.S. units.
    virtual int GetLocaleMeasure();
    // The form layout on or off: the form frame, title bar, icon, margin (and, when on, the
    // grid) switched off and the desktop colour as page colour; off recomputes the page.
    virtual void SetFormLayout(BOOL bOn);
    // The application's default printer becomes the page's; 0 and no change without one.
    int TakeAppPrinterDefaults();
    // The application takes copies of the page's printer blocks.
    void SelectPrinter();
    // Stored setting 2: the bands draw with the form font while it is on.
    int GetStoredSetting2() const { return m_nStoredSetting2; }

protected:
    // The clipboard and template records: the given shapes (the template: the page's own).
    void SerializeShapeRecord(CArchive& ar, FOPContainer* pShapes, int* pnCallerValue, BOOL bTemplate);
    // The marker, the page strings and the pool of the selection and shapes-only records.
    void SerializeStringsAndPool(CArchive& ar);

public:

    // ---- Units and zoom (axis 0 is x, 1 is y; doubles are converted in place)
    // A value in the unit into logical units at the current zoom.
    virtual void UnitToLogical(const int& nUnit, double& dValue, const int& nAxis);
    // Logical units at the current zoom into the unit.
    virtual void LogicalToUnit(const int& nUnit, double& dValue, const int& nAxis);
    virtual void UnitToLogicalUnzoomed(const int& nUnit, double& dValue, const int& nAxis);
    virtual void LogicalToUnitUnzoomed(const int& nUnit, double& dValue, const int& nAxis);
    // The same with the page's measurement unit.
    void ConvertToUnit(double& dValue, const int& nAxis);
    void ConvertFromUnit(double& dValue, const int& nAxis);
    void SetMeasureUnitValue(int nUnit)
    {
        if (nUnit != m_nMeasureUnit)
            m_nMeasureUnit = nUnit;
    }
    int GetMeasureUnitValue() const { return m_nMeasureUnit; }
    // The abbreviation of the measurement unit.
    virtual void GetUnitText(CString& strText);
    virtual void GetShapeSizeInUnits(CFODrawShape* pShape, double& dWidth, double& dHeight);
    // The handle point (0 top-left, clockwise to 7 left-centre; any other the centre).
    virtual void GetShapePointInUnits(CFODrawShape* pShape, double& dX, double& dY, const int& nHandle);
    virtual void PointToUnits(const CPoint& point, double& dX, double& dY);
    virtual void UnitsToPoint(CPoint& point, double dX, double dY);
    virtual void UnitsToRect(CRect& rect, double dX, double dY, double dWidth, double dHeight);
    virtual void SetCanvasSizeInUnits(double dWidth, double dHeight);
    virtual void SetCanvasSizeInMillimetres(float fWidth, float fHeight);
    // Every coordinate times the zoom, truncated; 0 where the product overflows.
    virtual void ZoomRect(CRect& rect);
    virtual void ZoomPoint(CPoint& point);
    virtual void ZoomSize(CSize& size);
    // Points into unzoomed logical units, rounded; unchanged in mapping mode 8.
    void ConvertFromBaseUnit(int& nValue);
    double GetGridX() const;
    double GetGridY() const;
    int GetGridXInPixels();
    int GetGridYInPixels();
    virtual void SetGridSize(const double& dX, const double& dY);
    virtual void SetMarginsFromUnits(double dLeft, double dTop, double dRight, double dBottom);
    void SetZoom(const FOFraction& zoom) { m_zoom.InitCopy(zoom); }
    double GetCanvasWidth() const { return m_dCanvasWidth; }
    const FOPRect& GetPrintOffsets() const { return m_rcPrintOffsets; }
    const FOPRect& GetInViewBounds() const { return m_rcInViewBounds; }
    int GetDisplayOptionA() const { return m_nDisplayOptionA; }
    int GetStoredOptionValue() const { return m_nStoredOption; }
    int GetFormSelected() const { return m_bFormSelected; }
    void SetFormSelected(int bSelected) { m_bFormSelected = bSelected; }
    void SetDisplayOptionA(int nValue) { m_nDisplayOptionA = nValue; }
    double GetCanvasHeight() const { return m_dCanvasHeight; }

    // ---- Simple accessors
    virtual void SetMapMode(const int& nMode) { m_nMapMode = nMode; }
    int GetMapMode() const { return m_nMapMode; }
    virtual BOOL GetLayoutOptionA() const { return m_bFormLayout; }
    // Stores the form-layout flag only; the layout follows at the next ResetPageSettings.
    void SetLayoutOptionA(BOOL bFormLayout) { m_bFormLayout = bFormLayout; }
    virtual int GetPageLayoutMode() const { return m_nPageLayoutMode; }
    virtual void SetPageLayoutMode(const int& nMode) { m_nPageLayoutMode = nMode; }
    // Which page a canvas shows of it (0 the normal page, 2 with the master page behind); kept
    // while the page is shown, never stored.
    int GetShownPageMode() const { return m_nShownPageMode; }
    void SetShownPageMode(int nMode) { m_nShownPageMode = nMode; }
    virtual int GetLayoutOptionB() const { return m_nLayoutOptionB; }
    virtual void SetLayoutOptionB(const int& nValue) { m_nLayoutOptionB = nValue; }
    virtual void SetOptionC(const int& nTotalPages) { m_nTotalPages = nTotalPages; }
    virtual void SetOptionD(const int& nPageIndex) { m_nPageIndex = nPageIndex; }
    int GetOptionC() const { return m_nTotalPages; }
    int GetOptionD() const { return m_nPageIndex; }
    virtual void SetPagesAcross(const int& n) { m_nPagesAcross = n; }
    virtual void SetPagesDown(const int& n) { m_nPagesDown = n; }
    int GetPagesAcross() const { return m_nPagesAcross; }
    int GetPagesDown() const { return m_nPagesDown; }
    void SetDirtyValue(int nValue) override { m_bVisibleStale = nValue; }
    int GetDirtyValue() const { return m_bVisibleStale; }
    void SetDrawListFlag(const int& nValue) { m_bRebuildRequest = nValue; }
    int GetDrawListFlag() const { return m_bRebuildRequest; }
    virtual int GetPageOptionA() const { return m_bShowPorts; }
    void SetPageOptionA(int nShow) { m_bShowPorts = nShow; }
    int GetHitWidth() const { return m_nHitWidth; }
    // The canvas's handle extent (the rotation handle's distance) and hit tolerance, logical units.
    void SetHandleMetrics(int nExtent, int nHitWidth)
    {
        m_nRotateHandleDistance = nExtent;
        m_nHitWidth = nHitWidth;
    }
    CString GetLabelFontFace() const { return m_strLabelFontFace; }
    CString GetHeaderLeft() const { return m_strHeaderLeft; }
    CString GetHeaderCenter() const { return m_strHeaderCenter; }
    CString GetHeaderRight() const { return m_strHeaderRight; }
    CString GetFooterLeft() const { return m_strFooterLeft; }
    CString GetFooterCenter() const { return m_strFooterCenter; }
    CString GetFooterRight() const { return m_strFooterRight; }
    const FOIntFloatPair& GetVersionRecord() const { return m_version; }
    const FOFraction& GetZoom() const { return m_zoom; }
    CString GetFilePath() const { return m_strFilePath; }

    // ---- Header and footer field codes
    // The text with "&&", "&p", "&n", "&P", "&t", "&d", "&D", "&f" and "&e" replaced; an "&"
    // before any other character is dropped, a trailing one ends the scan.
    CString ExpandPageFields(const CString& strText);
    virtual CString FormatPageNumber();
    virtual CString FormatPageName();
    virtual CString FormatTotalPages();
    virtual CString FormatTime();
    virtual CString FormatShortDate();
    virtual CString FormatLongDate();
    virtual CString FormatFileName();
    virtual CString FormatFileExt();
    virtual CString FormatFieldText();
    // The clock of the date and time fields: the local time now.
    virtual COleDateTime GetFieldClock() const;

    // ---- The page text font (header and footer)
    void SetLabelFontFace(LPCTSTR lpszFace);
    void SetLabelFontPointSize(float fPointSize, CDC* pDC);
    void SetLabelFontHeight(int nHeight, CDC* pDC);
    void SetLabelFontColor(COLORREF crColor);
    void SetLabelFontWeight(int nWeight);
    float GetLabelFontPointSize() const { return m_fLabelFontPointSize; }
    int GetLabelFontHeight() const { return m_nLabelFontHeight; }
    COLORREF GetLabelFontColor() const { return m_crLabelFont; }
    int GetLabelFontWeight() const { return m_nLabelFontWeight; }
    void SetLabelFontItalic(BOOL b) { DeleteLabelFont(); m_bLabelFontItalic = b ? 1 : 0; }
    void SetLabelFontUnderline(BOOL b) { DeleteLabelFont(); m_bLabelFontUnderline = b ? 1 : 0; }
    void SetLabelFontStrikeOut(BOOL b) { DeleteLabelFont(); m_bLabelFontStrikeOut = b ? 1 : 0; }
    BOOL GetLabelFontItalic() const { return m_bLabelFontItalic; }
    BOOL GetLabelFontUnderline() const { return m_bLabelFontUnderline; }
    BOOL GetLabelFontStrikeOut() const { return m_bLabelFontStrikeOut; }
    // A new font from the description; the caller owns it.
    CFont* CreateLabelFont(CDC* pDC);
    // The kept font, made on first use.
    CFont* GetLabelFont(CDC* pDC);
    void DeleteLabelFont();

    // ---- What the canvas's page drawing and printing ask of the page
    // The printed-page rectangle: its size is one print page on the canvas.
    void GetPageMargins(RECT* pRect) const;
    // The page-setup margins, in hundredths of a millimetre or thousandths of an inch.
    void GetPrintRect(RECT* pRect) const;
    // 8 for hundredths of a millimetre, else 4 (thousandths of an inch) or 0.
    int GetPrintScaleMode() const;
    // The union of the visible shapes' rectangles (not set without visible shapes).
    FOPRect GetPageInfo() { return GetShapesExtent(); }
    // Empties the draw list of a pass; the next query rebuilds it.
    void ClearDrawList();
    // Set by the canvas before the background band draws.
    // The form-selected flag under the name the canvas uses for it.
    void SetSelectionEmpty(int bEmpty) { m_bFormSelected = bEmpty; }
    int IsSelectionEmpty() const { return m_bFormSelected; }
    // The three header and the three footer texts (left, centre, right).
    void SetHeaderTexts(const CString& strLeft, const CString& strCenter, const CString& strRight);
    void SetFooterTexts(const CString& strLeft, const CString& strCenter, const CString& strRight);

    // ---- Hooks of program pages (the base answers plainly)
    virtual CString FormatVariableValue(const CString& strText, const CString& strFormat);
    void GetVariableText(CString& strText, const CString& strName) override;
    virtual CString GetShapeBoundValue(CFODrawShape* pShape);
    virtual void GetShapeDataFields(CFODrawShape* pShape, CStringArray& arFields);
    virtual CString EvaluateTableFunction(const CString& strFunction, const CString& strArgument,
                                          const CString& strText);
    virtual CString GetDataFolder();
    // 1: a page archive carries the property pool itself.
    virtual int WritesOwnPropertyPool() const { return 1; }

    // ---- The undo history
    ActionHistory& GetHistory() { return m_history; }
    const ActionHistory& GetHistory() const { return m_history; }
    // Code 0 with the parameter to every observer.
    void UpdateAllObservers(LPARAM lParam) override;

    // ---- What shapes ask of their page
    int GetRotateHandleDistance() const override { return m_nRotateHandleDistance; }
    int GetHandleSize() const override { return m_nHitWidth; }
    void SetBoundsChanged(int nFlag) override { m_bBoundsChanged = nFlag; }
    int GetBoundsChanged() const { return m_bBoundsChanged; }
    // The canvas of the first observer.
    FOCanvasHooks* GetFirstObserver() override;
    int IsSubstitutionOn() const override { return m_bSubstitution; }
    void SetSubstitutionOn(int nFlag) override { m_bSubstitution = nFlag; }
    // A length in the page's measurement unit in logical units at the current zoom.
    void ConvertToPixelsX(double& dResult, double dValue) override;
    // A length in the unit into logical units at the current zoom, in place (nAxis 1 vertical).
    void ConvertToPixelsX(int nUnit, double& dValue, int nAxis) override;
    BOOL IsDesignMode() override;

    // ---- Hit testing, shape collection, snapping and guide lines
    // Rebuilds the visible list (shapes in view and visible, in z-order, each given its
    // position as z-index) when it is stale; answers the shape count, 0 when nothing was done.
    virtual int ValidateShapeList();
    FOPRect GetShapesBoundRectNow();
    // The right and bottom of the visible shapes' extent; (0, 0) without visible shapes.
    virtual CPoint GetShapesFarCorner();
    // Hit only on its outline: frames, and unfilled closed outlines while the kit's hollow-shape
    // option is on.
    virtual BOOL IsHollowShape(CFODrawShape* pShape);
    // A kind that takes a fill (a closed outline): its outline polygon is hit as an area.
    virtual BOOL IsFillableShape(CFODrawShape* pShape);
    // Whether the shape's outline polygons (curves flattened) meet the rectangle: as lines, or
    // as the areas they close.
    static BOOL OutlineMeetsRect(CFODrawShape* pShape, const RECT& rect, BOOL bAsArea);
    // The topmost visible, selectable shape under the point.
    virtual CFODrawShape* HitTestShapes(const CPoint& point);
    virtual CFODrawShape* HitTestInList(CFOCompList* pList, const CPoint& point);
    // Children first (last to first, nested composites searched), then the composite itself.
    virtual CFODrawShape* HitTestInComposite(CFOCompositeShape* pComposite, const CPoint& point,
                                             const FOPRect& rcSquare);
    // The bottom-most visible, selectable shape whose rectangle (grown by the hit width) holds
    // the point.
    virtual CFODrawShape* ShapeAtPoint(const CPoint& point);
    virtual CFODrawShape* TabOrderShapeAtPoint(const CPoint& point);
    // The visible port nearest the point within hit width x factor; on equal distances the
    // later port.
    virtual CFODrawShape* PortNearPoint(const CPoint& point, int nFactor);
    // Empties the list, fills it with the visible shapes near the point and answers the
    // visible port under the point (bNear: the nearest port inside a shape counts too).
    virtual CFODrawShape* CollectShapesNearPoint(const CPoint& point, CFOCompList* pList, BOOL bNear);
    // The port's own point, or the centre of an owner smaller than 10 x 10.
    virtual CPoint GetShapeSnapPoint(CFODrawShape* pPort, const CPoint& point);
    virtual CFODrawShape* OpenLineAtPoint(const CPoint& point, CFODrawShape* pExcept);
    virtual CFODrawShape* OpenLineSegmentAtPoint(const CPoint& point, int& nSegment, CFODrawShape* pExcept);
    // The current-shape mark: cleared on every shape of the list, set on the shape.
    virtual void ClearShapeMarks(CFOCompList* pList, CFODrawShape* pShape);
    // Append in shape-list order; answer the number of shapes on the page.
    virtual int CollectDeletableShapes(CFOCompList* pList);
    virtual int CollectPrintableShapes(CFOCompList* pList);
    // Every visible shape offered the list; answer the list's count afterwards.
    virtual int CollectShapesInRect(CFOCompList* pList, const CRect& rect, BOOL bMode, BOOL bExtra);
    virtual int ShapesInEllipse(CFOCompList* pList, const CRect& rect, BOOL bMode, BOOL bExtra);
    // A page computes no line bridges: no links, no crossings, no segment connection (-1).
    virtual int CollectLinksNear(CFOCompList* pLinks, int& nIndex, CFODrawShape* pShape);
    virtual int CollectBridgeCrossings(const CPoint& ptFrom, const CPoint& ptTo, FOPPointList& arPoints,
                                       CFODrawShape* pShape);
    virtual int FindSegmentConnect(CFOCompList* pLinks, int nIndex, int& nConnect, CFODrawShape* pLink);
    // The composite's up-right links (nested composites searched) near the rectangle appended
    // and counted; nIndex gets the position at which the shape was appended.
    virtual void CollectCompositeLinks(CFOCompList* pLinks, CFOCompositeShape* pComposite, CFODrawShape* pShape,
                                       const CRect& rect, int& nCounter, int& nIndex);

    // Snapping switches, in this order.
    enum SnapSwitch {
        kSnapBoundRect = 0,
        kSnapCentre = 1,
        kSnapVertex = 2,
        kSnapOutlineCrossing = 3,
        kSnapHelpLines = 4,
        kSnapMargins = 5,
    };
    int GetSnapSwitch(int nSwitch) const { return nSwitch >= 0 && nSwitch < 7 ? m_nSnap[nSwitch] : 0; }
    void SetSnapSwitch(int nSwitch, int nValue)
    {
        if (nSwitch >= 0 && nSwitch < 7)
            m_nSnap[nSwitch] = nValue;
    }
    BOOL GetHelpLinesShown() const { return m_bShowHelpLines; }
    void SetHelpLinesShown(BOOL bShown) { m_bShowHelpLines = bShown; }
    // Glue of dragged points to the aid lines and to the snap lines (the canvas's options).
    BOOL m_bGlueToAidLines = FALSE;
    BOOL m_bGlueToSnapLines = FALSE;
    // A dragged point snapped to guide lines, margins, nearby shapes or their centres; out is
    // the point when nothing snaps. The moving shapes are left out unless bAll.
    virtual BOOL SnapToShapes(CFOCompList* pMoving, CPoint& ptOut, const CPoint& point, BOOL bAll);
    // A dragged rectangle (the point moved by the offset) aligned with a nearby shape, or
    // failing that its corners on guide lines and margins; outOffset is the extra move.
    virtual BOOL SnapRectToShapes(CFOCompList* pMoving, const CPoint& point, const CSize& offset, const CRect& rect,
                                  CSize& outOffset, CPoint& ptOut, CPoint& ptCentreX, CPoint& ptCentreY,
                                  BOOL& bAlignedX, BOOL& bAlignedY);
    // The corners and the centre of the rectangle snapped; the last success gives the offset.
    virtual BOOL SnapRectCorners(CFOCompList* pMoving, const CRect& rect, int& dx, int& dy, BOOL bAll);
    virtual BOOL GetSnapOffset(FOPContainer* pNear, const CPoint& point, int& dx, int& dy);
    BOOL SnapToNearShapes(FOPContainer* pNear, CPoint& ptOut, const CPoint& point);
    virtual BOOL SnapToShapeOutlines(FOPContainer* pNear, CPoint& ptOut, const CPoint& point);
    BOOL SnapToSegmentCrossing(const std::vector<FOSegmentRecord>& arSegments, const FOSegmentRecord& segment,
                               const CPoint& point, CPoint& ptOut);
    // Per axis the nearest of far edge, centre and near edge of each rectangle; ties go to the
    // pair met last.
    void NearestAlignment(const CRect& rc1, const CRect& rc2, CPoint& pt1, CPoint& pt2);
    virtual BOOL SnapToHelpLines(CPoint& point);
    virtual BOOL SnapToPageMargins(CPoint& point);
    // The page takes the line; FALSE (the line still the caller's) while the kit's guide-line
    // option is off or for null.
    virtual BOOL AddHelpLine(CFOPHelpLine* pLine);
    // 1 when the line was removed and deleted; 0 while the option is off; 0xFFFF when the
    // line is not on the page.
    virtual int RemoveHelpLine(CFOPHelpLine* pLine);
    // Every line drawn from one point to the other; answers the number drawn.
    virtual int DrawHelpLines(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo);
    virtual CFOPHelpLine* HitHelpLine(const CPoint& point, int nTolerance);

    // ---- Page and shape properties, geometric edits and guarded edits
    // The property objects are asked in list order: the first that knows an id answers.
    // Every id of every property object, in list order (the array emptied first).
    virtual void GetPropIds(FOPIdArray& arIds);
    // The first non-empty name an object gives for the id; empty when none does.
    virtual CString GetPropName(int nPropId, CString& strName);
    virtual BOOL GetPropValue(FOPPropertyValue& value, int nPropId);
    virtual BOOL GetModelPropValue(FOPPropertyValue& value, int nPropId);
    // Typed reads: a value stored as another kind is converted where the kinds allow it
    // (FOPPropertyValue::GetAsBool and the others), else FALSE with the out value untouched.
    virtual BOOL GetModelPropBool(BOOL& bValue, int nPropId);
    virtual BOOL GetModelPropString(CString& strValue, int nPropId);
    virtual BOOL GetModelPropInt(int& nValue, int nPropId);
    virtual BOOL GetModelPropFloat(float& fValue, int nPropId);
    virtual BOOL GetModelPropDouble(double& dValue, int nPropId);
    // The date-time's value as a double.
    virtual BOOL GetModelPropDate(double& dValue, int nPropId);
    virtual BOOL GetModelPropColor(COLORREF& crValue, int nPropId);
    virtual BOOL GetModelPropDWord(DWORD& dwValue, int nPropId);
    // The first object that takes the value keeps it and OnFormPropertyChanged is called;
    // FALSE when none takes it. The page is not marked modified.
    virtual BOOL SetPropValue(int nPropId, const FOPPropertyValue& value);
    virtual BOOL SetModelPropBoolDirect(int nPropId, BOOL bValue);
    virtual BOOL SetModelPropStringDirect(int nPropId, const CString& strValue);
    virtual BOOL SetModelPropIntDirect(int nPropId, int nValue);
    virtual BOOL SetModelPropFloatDirect(int nPropId, float fValue);
    virtual BOOL SetModelPropDoubleDirect(int nPropId, double dValue);
    virtual BOOL SetModelPropDateDirect(int nPropId, double dValue);
    virtual BOOL SetModelPropColorDirect(int nPropId, COLORREF crValue);
    virtual BOOL SetModelPropDWordDirect(int nPropId, DWORD dwValue);
    // Undoable changes: one "Change Properties" step executed and recorded in the page's
    // history and answered (a step whose values the page or shapes held already changes
    // nothing); null, the step deleted, when it could not be recorded. The page is marked
    // modified either way.
    virtual CFOBaseAction* SetModelPropWithUndo(const FOPPropertyValue& value, int nPropId);
    // New, empty steps for the caller to fill and record.
    virtual CFOMultiModelPropAction* CreateModelPropAction();
    virtual CFOBaseAction* SetShapesPropWithUndo(FOPContainer* pShapes, const FOPPropertyValue& value, int nPropId);
    virtual CFOBaseAction* SetShapesPropWithUndo2(CFOCompList* pShapes, const FOPPropertyValue& value, int nPropId);
    virtual CFOMultiShapePropAction* CreateShapesPropAction();
    virtual CFOBaseAction* SetModelPropBool(BOOL bValue, int nPropId);
    virtual CFOBaseAction* SetModelPropString(const CString& strValue, int nPropId);
    virtual CFOBaseAction* SetModelPropInt(int nValue, int nPropId);
    virtual CFOBaseAction* SetModelPropLong(LONG nValue, int nPropId);
    virtual CFOBaseAction* SetModelPropFloat(float fValue, int nPropId);
    virtual CFOBaseAction* SetModelPropDouble(double dValue, int nPropId);
    virtual CFOBaseAction* SetModelPropDate(const COleDateTime& dtValue, int nPropId);
    virtual CFOBaseAction* SetModelPropColor(COLORREF crValue, int nPropId);
    virtual CFOBaseAction* SetModelPropDWord(DWORD dwValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropBool(FOPContainer* pShapes, BOOL bValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropBool2(CFOCompList* pShapes, BOOL bValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropString(FOPContainer* pShapes, const CString& strValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropString2(CFOCompList* pShapes, const CString& strValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropInt(FOPContainer* pShapes, int nValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropInt2(CFOCompList* pShapes, int nValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropLong(FOPContainer* pShapes, LONG nValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropLong2(CFOCompList* pShapes, LONG nValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropFloat(FOPContainer* pShapes, float fValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropFloat2(CFOCompList* pShapes, float fValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropDouble(FOPContainer* pShapes, double dValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropDouble2(CFOCompList* pShapes, double dValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropDate(FOPContainer* pShapes, const COleDateTime& dtValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropDate2(CFOCompList* pShapes, const COleDateTime& dtValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropColor(FOPContainer* pShapes, COLORREF crValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropColor2(CFOCompList* pShapes, COLORREF crValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropDWord(FOPContainer* pShapes, DWORD dwValue, int nPropId);
    virtual CFOBaseAction* SetShapesPropDWord2(CFOCompList* pShapes, DWORD dwValue, int nPropId);
    // A fresh value filled by the shape when it knows the id (the fresh value without a shape).
    virtual FOPPropertyValue GetShapePropValue(CFODrawShape* pShape, int nPropId);
    // Sets the shape's property; switching its tab-order protection on closes the gap its
    // number leaves, switching it off gives it the next free number.
    virtual void OnShapePropertyChanged(CFODrawShape* pShape, int nPropId, const FOPPropertyValue& value);
    // The tab-order shape that holds the number takes the shape's number and the shape takes
    // the number; answers that shape, or null (the page marked modified) when none holds it.
    CFODrawShape* SwapShapeTabOrder(int nNumber, CFODrawShape* pShape);
    // The form properties' design mode; the unreferenced shared pens, brushes and fonts go.
    void SetDesignMode(BOOL bDesign);
    // The form properties' back and font colour; FALSE without form properties.
    BOOL SetFormColors(COLORREF crBack, COLORREF crFont);

    // Geometric edits. Those that change shapes mark the page modified and answer 0 when the
    // shape code throws. Anchor codes: 0 top-left, clockwise to 7 left-centre, else the centre.
    virtual BOOL MoveShape(CFODrawShape* pShape, int dx, int dy);
    // Moves the shape back onto the canvas rectangle as far as its protections allow; TRUE
    // when it moved.
    virtual BOOL KeepShapeOnCanvas(CFODrawShape* pShape);
    // Nothing (0) for factors (1, 1), and for a factor that is 0 or not finite.
    virtual BOOL ScaleShapes(CFOCompList* pShapes, double sx, double sy, int nAnchor);
    virtual BOOL ScaleShapeAbout(CFODrawShape* pShape, double sx, double sy, int nAnchor);
    virtual BOOL ScaleShapesAbout(CFOCompList* pShapes, double* pdX, double* pdY, double sx, double sy);
    // Angles in tenths of a degree; nothing (0) for 0.
    virtual BOOL RotateShapes(CFOCompList* pShapes, int nAngle);
    virtual BOOL RotateShapeAbout(CFODrawShape* pShape, double cx, double cy, int nAngle);
    // The frame-handle shapes turn about the point; a selection of two or more that is all of
    // the shapes is then moved back to the centre it had.
    virtual BOOL RotateListAround(CFOCompList* pShapes, CFOCompList* pAll, double cx, double cy, int nAngle);
    // The frame-handle shapes only; no modified flag.
    virtual BOOL SkewShapesX(CFOCompList* pShapes, int nAngle, double x, double y);
    virtual BOOL SkewShapesY(CFOCompList* pShapes, int nAngle, double x, double y);
    // Every frame-handle shape follows a handle dragged between the points (TrackSkew);
    // nothing (0) for equal points. No modified flag.
    virtual BOOL SkewShapesByDrag(CFOCompList* pShapes, CFOCompList* pAll, const CPoint& ptFrom, const CPoint& ptTo);
    // The shape fitted into the rectangle (SetPosition); the four ints are unused.
    virtual BOOL SetShapeRect(CFODrawShape* pShape, CRect rect, int n1, int n2, int n3, int n4);
    // The canvas takes the rectangle and the page outline follows it.
    virtual BOOL SetPageSizeFromShape(CFODrawShape* pShape, int nLeft, int nTop, int nRight, int nBottom);
    virtual BOOL SetPageSizeAndCaptionFromShape(CFODrawShape* pShape, const CString& strCaption, int nLeft, int nTop,
                                                int nRight, int nBottom);
    // The two above; a null caption leaves the caption.
    BOOL SetPageSizeWithShape(CFODrawShape* pShape, const CString* pCaption, const CRect& rect);
    // The shape's font and back colour and the form properties' colours.
    virtual void SetDefaultColors(CFODrawShape* pShape, COLORREF crBack, COLORREF crFont);
    // The page extents take the size (a negative side keeps its length) and the shapes of the
    // order list scale with them; 0 when the size is unchanged.
    virtual BOOL ResizePage(const CSize& size);
    // Every shape scaled about the canvas origin; no modified flag.
    virtual BOOL ScaleShapesAboutOrigin(double* pdX, double* pdY);
    // The union of the shapes' normal rectangles (in-view shapes only while *pbInViewOnly);
    // empty when none counts.
    virtual CRect GetListBounds(FOPContainer* pShapes, int* pbInViewOnly);
    virtual CRect GetCompListBounds(CFOCompList* pShapes, int* pbInViewOnly);
    // The union of the shapes' bounding rectangles.
    CRect GetListBoundRect(CFOCompList* pShapes);
    // The union, over the in-view shapes of the visible list that are links or carry ports
    // with links, of their normal rectangles grown by their extra margins; empty for none.
    virtual CRect GetLinkAreaBounds();
    // 1 when the top-left or bottom-right corner of a shape's bounds lies in the rectangle.
    virtual int HasShapeCornerInRect(int nLeft, int nTop, int nRight, int nBottom);

    // Guarded edits: an exception of the shape code gives FALSE (0) and no modified flag; the
    // work done before it stays.
    // Answers the number of shapes moved; 0 for (0, 0).
    virtual int MoveShapes(CFOCompList* pShapes, int dx, int dy);
    // The shapes mapped from their common bounds into the rectangle.
    virtual void ScaleShapesToRect(CFOCompList* pShapes, const CRect& rcTarget);
    // Point n moved by (x, y), a link's automatic route held off for the move; the centre and
    // text anchors keep their relative places.
    virtual BOOL MoveShapeVertex(CFODrawShape* pShape, int nIndex, int x, int y);
    // The segment ending at point nIndex of a cornered link moved across its direction, with
    // auto route off for the move; FALSE for other shapes or a failed move.
    virtual BOOL MoveLinkSegment(CFODrawShape* pShape, int nIndex, int dx, int dy);
    // Point nIndex of a turn-corner link moved to (x, y) and its corners routed again, with auto
    // route off for the move; FALSE for other shapes.
    virtual BOOL MoveLinkPoint(CFODrawShape* pLink, int nIndex, int x, int y);
    virtual BOOL MoveShapeAnchor(CFODrawShape* pShape, int dx, int dy);
    virtual BOOL MoveShapeExtAnchor(CFODrawShape* pShape, int dx, int dy);
    virtual BOOL MoveShapeThirdAnchor(CFODrawShape* pShape, int dx, int dy);
    virtual BOOL MoveShapeFourAnchor(CFODrawShape* pShape, int dx, int dy);
    virtual BOOL MoveShapeFiveAnchor(CFODrawShape* pShape, int dx, int dy);
    virtual BOOL MoveShapeTextAnchor(CFODrawShape* pShape, int dx, int dy);
    virtual BOOL MoveShapeCenterAnchor(CFODrawShape* pShape, int dx, int dy);
    // The frame handle (21-28) dragged by the offset.
    virtual BOOL ResizeShapeByHandle(CFODrawShape* pShape, const CPoint& ptOffset, int nHandle);
    // TRUE with the offsets unchanged: the page never narrows a move.
    virtual BOOL ClipPageRect(CFOCompList* pShapes, int& dx, int& dy);
    // Every shape that is not delete-protected and has no parent, taken off in one undoable
    // step; nothing when there is none.
    virtual void DeleteShapes();
    // Every shape of the page, its z-index its position, appended with a reference.
    void CopyShapesToList(FOPContainer* pList);

protected:
    // Releases the shape list, detaching from this page every shape it held.
    void ReleaseShapes();
    // Empties the order list, releasing its references while a batch runs.
    void ReleaseOrderList();
    void SetShapeZIndex(const CFODrawShape* pShape, int nIndex) { m_zIndices[pShape] = nIndex; }
    // Takes a shape that leaves the page out of the visible list.
    void DropFromVisibleList(CFODrawShape* pShape);
    void SetCurrentLayerMark(CFOPLayer* pLayer);
    // The printable size and page rectangle from the page-setup record.
    void RecalcPageFromSetup();
    // A working copy changed by the function, then taken back; FALSE when the page's device
    // mode is the placeholder -1 or the copy has none.
    template <typename Fn>
    BOOL ChangeDevMode(Fn fn);
    void DeleteBand(CFOBackShape*& pBand);
    void DeleteBand(CFOHeadFooterShape*& pBand);
    void FreePrinterBlocks();
    void NotifyFormChange(int nPropId, CFOFormProperties* pForm);

    int m_bRebuildRequest = 1;
    FOPRect m_rcUpdate{0, 0, 0, 0};
    FOPRect m_rcCollect;
    int m_nHitWidth = 8;
    CString m_strPage1, m_strPage2, m_strPage3, m_strPage4;
    CFODrawShape* m_pOutlineShape = nullptr;  // one reference held
    CString m_strFilePath;
    FOPContainer m_layers{1024, 16, 16};
    int m_nSnap[7] = {1, 1, 1, 1, 1, 1, 1};
    int m_nPageLayoutMode = 0;
    int m_nShownPageMode = 0;
    int m_nDisplayOptionA = 1;
    int m_nLayoutOptionB = 1;
    int m_nStoredOption = 0;
    int m_bBoundsStale = 1;
    int m_nTotalPages = 1;
    int m_nPageIndex = 0;
    CString m_strPageName;
    std::vector<FOModelObserver*> m_observers;  // not owned, in attach order
    int m_bModified = 0;
    CRect m_rcCanvas{0, 0, 1000, 1000};
    int m_bFormSelected = 0;
    CRect m_rcPage{0, 0, 767, 1059};
    int m_bFormLayout = 0;
    CObList m_properties{10};  // owned CFOBaseProperties
    FOPContainer m_shapes{1024, 64, 64};
    CFOBackShape* m_pMasterBand = nullptr;
    CFOHeadFooterShape* m_pHeaderBand = nullptr;
    CFOHeadFooterShape* m_pFooterBand = nullptr;
    FOPageSetupRecord m_pageSetup;
    CString m_strHeaderLeft, m_strHeaderCenter, m_strHeaderRight;
    CString m_strFooterLeft, m_strFooterCenter, m_strFooterRight;
    CString m_strLabelFontFace{u"Times New Roman"};
    float m_fLabelFontPointSize = 10.0f;
    int m_nLabelFontHeight;
    COLORREF m_crLabelFont = 0;
    int m_nLabelFontWeight = 400;
    int m_bLabelFontItalic = 0;
    int m_bLabelFontUnderline = 0;
    int m_bLabelFontStrikeOut = 0;
    CFont* m_pLabelFont = nullptr;  // owned
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
    int m_nStoredSetting1 = 1;
    int m_nStoredSetting2 = 1;
    int m_bShowPorts = 1;
    int m_nMapMode = 8;
    FOIntFloatPair m_version;
    FOPContainer m_helpLines{1024, 16, 16};  // owned CFOPHelpLine
    int m_bShowHelpLines = 1;
    FOPContainer m_orderList{1024, 64, 64};
    int m_bOrderBatch = 0;  // the order list holds a reference per entry
    std::unordered_map<const CFODrawShape*, int> m_zIndices;
    FOPContainer m_bandEditList1{1024, 64, 64};
    FOPContainer m_bandEditList2{1024, 64, 64};
    FOPContainer m_visibleList{1024, 64, 64};  // plain pointers
    FOPRect m_rcWorkArea;
    int m_nMeasureUnit = 0;
    FOFraction m_zoom;
    CSize m_szPaperTwips{12240, 15840};
    int m_nPortOption = 1;
    FOPRect m_rcPrintOffsets;
    int m_bVisibleStale = 1;
    double m_dCanvasWidth = 1000.0;
    double m_dCanvasHeight = 1000.0;
    FOModelObserver* m_pFirstObserver = nullptr;
    FOPRect m_rcShapesExtent;
    FOPRect m_rcInViewBounds;
    CString m_strFieldOpen{u"["};
    CString m_strFieldClose{u"]"};
    int m_bHelpLineOption = 1;
    int m_nLayoutState[10] = {0, 0, 1, 1, 1024, 768, 0, 0, 1024, 768};
    // The page layout kept while a header or footer band is edited: saved flag, layout mode,
    // pages across and down, page width and height.
    int m_nSavedLayout[6] = {0, 0, 1, 1, 0, 0};

    // What shapes read of their page.
    int m_nRotateHandleDistance = 14;
    int m_bBoundsChanged = 0;
    int m_bSubstitution = 1;

    ActionHistory m_history;
};

// The string resource nID, or pszDefault where the resources have none.
CString FOLoadStringOr(UINT nID, const char16_t* pszDefault);

