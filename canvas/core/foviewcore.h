#pragma once
// The editing state of one design canvas: the page it shows, the selection, the tool and the
// drag in progress, the geometry that maps page units onto the host window's pixels, the zoom
// history, the update lock and the off-screen buffer. A host window carries the core as its
// second base and answers the host operations below.
//
// Some fields go by two names in the design notes of the canvas; each is one field here:
//
// | field               | also known as        |
// | ------------------- | -------------------- |
// | m_pHostWnd          | hostWnd              |
// | m_pModel            | model                |
// | m_listSelected      | selection            |
// | m_nTrackMode        | trackingMode         |
// | m_nDrawShapeType    | toolShapeType        |
// | m_bForceConstrain   | constrainDrag        |
// | m_ptCreateAnchor    | pressPoint           |
// | m_ptTrackStart      | trackAnchor          |
// | m_sizeTrackOffset   | trackDelta           |
// | m_nTrackHandle      | trackHandleIndex     |
// | m_pTrackShape       | trackShape           |
// | m_arClickPoints     | createPoints         |
// | m_listOwnedObjects  | listeners            |
// | m_dScaleX, m_dScaleY| scaleX, scaleY       |
// | m_nMinZoom          | minZoomPercent       |
// | m_nMaxZoom          | maxZoomPercent       |
// | m_nZoomStep         | zoomStep             |
// | m_nZoomMode         | useUpdateRect        |
// | m_ptScroll          | scrollPos            |
// | m_sizeWindowExt     | windowExt            |
// | m_sizeViewportExt   | viewportExt          |
// | m_nMapMode          | mapMode              |
// | m_rcMargins         | marginRect           |
// | m_rcPageExtent      | pageExtent           |
// | m_bLayoutDirty      | layoutDirty          |
// | m_bScrolled         | layoutChanged        |
// | m_bRulerUnitChanged | firstMoveRefresh     |
// | m_nExtraExtent      | rulerExtra           |
// | m_bDoubleBuffer     | doubleBuffer         |
// | m_pOffscreenDC      | offscreenDC          |
// | m_pOffscreenBitmap  | offscreenBitmap      |
// | m_nBufferSpare      | offscreenMargin      |
// | m_bUpdateLock       | updateLock           |
// | m_pHorzRuler        | horzRuler            |
// | m_pVertRuler        | vertRuler            |
// | m_pEditTextShape    | textEditShape        |
// | m_pEditControlShape | controlEditShape     |
// | m_ptPasteAt         | pastePoint           |
// | m_rcPrint           | printRect            |
// | m_hCurrentCursor    | canvasCursor         |
// | m_nCursorId         | currentCursorId      |
// | m_bActive           | isActiveView         |
// | m_bSnapToShapes     | snapToShapes         |
// | m_bEditPoints       | pointEditMode        |
// | m_selectedPathPoints| selectedPathPoints   |
// | m_bAllowMainObject  | alignToPrimary       |
// | m_bDragDropMode     | allowDragToToolbox   |
// | m_bSelectionChanged | showMultiFrame       |
// | m_listPrevSelected  | previousSelection    |
// | m_pZoomHistory      | zoomHistory          |
#include "action/foactionrecorder.h"
#include "action/foshapeactor.h"
#include "afxtypes.h"
#include "coll.h"
#include "core/focanvaswnds.h"
#include "cstring.h"
#include "geometry.h"
#include "gditypes.h"
#include "page/focomplist.h"
#include "page/fofraction.h"
#include "page/fomodelobserver.h"
#include "ports/folinehandle.h"
#include "shape/fopagehooks.h"
#include "shape/folayer.h"
#include "shape/foshapehandle.h"
#include "uitypes.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class CBitmap;
class CCmdUI;
class CDC;
class CFOBaseProperties;
class CFOBitmap;
class CFODataModel;
class CFODrawShape;
class CFOPHelpLine;
class CFOPenObject;
class CFOPTableKeyDataAction;
class CFOPTableShape;
class CFOBrushObject;
class CFODirectActionMacro;
class CFOMultiUnGroupAction;
class CFOUnGroupAction;
class CMenu;
class COleDataObject;
class COleDropSource;
class CWnd;
class FOPContainer;
class FOPPropertyValue;
class CFOViewCore;
class FOZoomHistory;
class FORulerBar;
class CPrintInfo;
class CView;
struct CPrintPreviewState;
struct FOToolTipRecord;
class CPen;
class CBrush;
class CRgn;
class FOPSimplePolygon;
class FOPSimpleCompositePolygon;

// An event listener of a canvas: offered key, character, focus and mouse events before the
// canvas handles them. The canvas owns its listeners; one listener per owner.
class FOCanvasListener {
public:
    explicit FOCanvasListener(const void* pOwner) : m_pOwner(pOwner) {}
    virtual ~FOCanvasListener() = default;
    const void* GetOwner() const { return m_pOwner; }
    // Each answers nonzero when it consumed the event; points in logical units.
    virtual BOOL OnLButtonDown(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnLButtonUp(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnMButtonDown(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnMButtonUp(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnMButtonDblClk(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnRButtonDown(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnRButtonDblClk(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnRButtonUp(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnMouseMove(CFOViewCore*, UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnKeyDown(CFOViewCore*, UINT, UINT, UINT) { return FALSE; }
    virtual BOOL OnKeyUp(CFOViewCore*, UINT, UINT, UINT) { return FALSE; }
    virtual BOOL OnTimer(CFOViewCore*, UINT_PTR) { return FALSE; }
    virtual BOOL OnKillFocus(CFOViewCore*, CWnd*) { return FALSE; }
    virtual BOOL OnSetFocus(CFOViewCore*, CWnd*) { return FALSE; }
    // Whether a handled button release (WM_LBUTTONUP, WM_RBUTTONUP) ends the listener.
    virtual BOOL EndsOnRelease(UINT) const { return m_bRemoveWhenHandled; }

    BOOL m_bEnabled = TRUE;
    BOOL m_bRemoveWhenHandled = TRUE;

private:
    const void* m_pOwner;
};

// A client DC of the canvas window, prepared by the core (logical units) or left in device
// units; a memory DC of one pixel stands in while the canvas has no window.
class FOCanvasClientDC {
public:
    FOCanvasClientDC(CFOViewCore* pCore, BOOL bPrepare);
    ~FOCanvasClientDC();
    FOCanvasClientDC(const FOCanvasClientDC&) = delete;
    FOCanvasClientDC& operator=(const FOCanvasClientDC&) = delete;
    CDC* operator->() const { return m_pDC.get(); }
    CDC* Get() const { return m_pDC.get(); }

private:
    std::unique_ptr<CDC> m_pDC;
};

// The colour change that a colour control hands to a canvas (message 1235): the font colour,
// then the back colour.
struct FOColorChange {
    COLORREF crFont = 0;
    COLORREF crBack = 0xFFFFFF;
};

class CFOViewCore : public FOModelObserver, public FOCanvasHooks {
public:
    CFOViewCore();
    ~CFOViewCore() override;
    CFOViewCore(const CFOViewCore&) = delete;
    CFOViewCore& operator=(const CFOViewCore&) = delete;

    // ---- Model
    // Null is ignored; the previous page stops observing the canvas.
    virtual void AttachModel(CFODataModel* pModel);
    CFODataModel* GetCurrentModel() const { return m_pModel; }
    virtual void OnModelAttached(CFODataModel*) {}
    void OnModelNotify(CObject* pSender, int nCode, LPARAM lParam) override;
    // The views' update step with the action just run, undone or redone as hint: the action's
    // type decides the new selection and the areas repainted.
    virtual void OnModelUpdate(CObject* pSender, LPARAM lCode, CObject* pHint);
    // The update step of a notification; a view host runs it through its own OnUpdate.
    virtual void RunModelUpdate(LPARAM lCode, CObject* pHint) { OnModelUpdate(nullptr, lCode, pHint); }
    virtual void OnPageFormChanged() {}
    virtual void OnLayerActionDone(int) {}
    // Runs a direct macro after the view update took the selected shapes into pList: the refresh
    // after a canvas macro (UpdateAfterMacro).
    virtual void ApplyDirectMacro(CFODirectActionMacro* pMacro, CFOCompList* pList);
    FOCanvasHooks* GetCanvasHooks() override { return this; }

    // ---- Host operations: the core's answers are neutral; hosts replace them.
    CWnd* GetCanvasWnd() override { return m_pHostWnd; }
    void SetCanvasWnd(CWnd* pWnd) { m_pHostWnd = pWnd; }
    virtual void SetCanvasCursor(int nCursorId) = 0;
    virtual void SetStandardCursor(int nSystemCursorId) = 0;
    // The host's client rectangle grown by 1.
    virtual void GetCanvasClientRect(CRect& rect);
    virtual BOOL IsCenterPage() { return FALSE; }
    virtual BOOL IsTabPage() { return FALSE; }
    virtual CSize GetPageShadowSize() { return CSize(14, 14); }
    // The logical scroll position into the host's scroll bars.
    virtual void UpdateScrollBarPos();
    virtual void UpdateScrollSizes() {}
    // The hosts refresh their scroll sizes here.
    virtual void OnHostLayout() {}
    virtual void OnAfterInitialLayout() {}
    // Ends the text and control edits and erases the guide feedback.
    virtual void EndInplaceEdit();
    // Whether the page keeps drawing inside its rectangle, and whether its unlimited layout
    // option is set; pages of this program draw anywhere.
    virtual BOOL IsDrawingLimited() { return FALSE; }
    virtual BOOL IsLayoutUnlimited() { return FALSE; }

    // ---- Cursor and activation
    virtual void SetCurrentCursor(const int* pnCursorId);
    virtual void OnActivateView(BOOL bActivate, CWnd* pActivateView, CWnd* pDeactiveView);

    // ---- Default property objects (identified by object id), listeners and port markers
    virtual void ClearDefaultProperties();
    virtual int AddDefaultProperty(const CFOBaseProperties* pProp);
    virtual int AddDefaultPropertyTake(CFOBaseProperties* pProp);
    virtual CFOBaseProperties* FindDefaultProperty(int nObjectId);
    virtual void ApplyDefaultProperties(CFODrawShape* pShape);
    virtual void ApplyDefaultPropertiesToList(CFOCompList* pShapes);
    virtual int SetDefaultPropValue(int nPropId, const FOPPropertyValue& value);
    virtual int GetDefaultPropValue(int nPropId, FOPPropertyValue& value);
    int GetDefaultPropertyCount() const { return static_cast<int>(m_defaultProperties.size()); }
    // Null is ignored; a listener of the same owner is replaced (and deleted).
    virtual void AddListener(FOCanvasListener* pListener);
    virtual void RemoveListener(const void* pOwner);
    int GetListenerCount() const { return static_cast<int>(m_listOwnedObjects.size()); }
    FOCanvasListener* GetListenerAt(int nIndex) const;
    // Kept while the kit marks ports, deleted otherwise.
    virtual void AddPortMarker(CFOShapeHandle* pMarker);
    virtual void ClearPortMarkers();

    // ---- Shape kinds by runtime class (0 until the family exists)
    virtual BOOL IsDimensionShape(CObject* pShape);
    virtual BOOL IsCalloutShape(CObject* pShape);
    virtual BOOL IsArcShape(CObject* pShape);
    virtual BOOL IsArcLikeShape(CObject* pShape);
    virtual BOOL IsPolygonShape(CObject* pShape);
    virtual BOOL IsLineShape(CObject* pShape);
    virtual BOOL IsBezierLineShape(CObject* pShape);
    virtual BOOL IsCloseBezierShape(CObject* pShape);
    virtual BOOL IsFreeLineShape(CObject* pShape);
    virtual BOOL IsPathShape(CObject* pShape);
    virtual BOOL HasEditablePoints(CObject* pShape);
    virtual BOOL HasEditablePointsOrBezier(CObject* pShape);
    // Polygons, paths, free lines and closed curves: their points are edited in point-editing mode.
    BOOL HasOwnEditablePoints(CObject* pShape);

    // ---- Point constraints
    virtual int ClampPointsToPage(int nIgnored, POINT* pPoints, int nCount);
    virtual int ClampPointsToPageIfLimited(int nIgnored, POINT* pPoints, int nCount);
    virtual int ClampPageHandlePoints(int, POINT*, int) { return 1; }
    // Distances from m_ptCreateAnchor both become the larger one; answers the new y.
    virtual int ConstrainToSquare(POINT* pPoint);
    virtual void SetHandleSize(const SIZE* pSize);
    virtual void ReleaseEditShapes();
    virtual int IsMultiPointLinkTool();
    CFODrawShape* GetFirstSelected() const { return m_listSelected.GetHead(); }
    int GetSelectionCount() const { return m_listSelected.GetCount(); }
    // The second selected shape while more than one is selected, else null.
    CFODrawShape* GetSecondSelected() const;
    // The first selected shape, or the first child of a selected composite.
    CFODrawShape* GetPropertySourceShape() const;
    void GetSelectionBoundRect(RECT* pRect);
    void GetSelectionRect(RECT* pRect);
    // The selected shapes that are neither locked nor resize-protected; empty for none.
    void GetResizableSelectionRect(RECT* pRect);
    void GetActorsBoundRect(RECT* pRect) const;
    // Only while m_bHandleHidingEnabled is set.
    virtual void HideSelectionHandles();
    virtual void ShowSelectionHandles();
    // A band 32 high across the middle of the shape's bounds, from the left edge.
    virtual void GetCenterBandRect(RECT* pRect, CFODrawShape* pShape);
    // The shape's drawn-area mark when its rectangle meets the rectangle, else 0.
    virtual int IsShapeInRect(CFODrawShape* pShape, const RECT* pRect);
    void GetRotateHandleDevicePoint(POINT* pPoint);
    // m_ptRotateHandleStart turned by the angle (tenths of a degree) about the centre.
    void RotateHandlePointAbout(POINT* pPoint, int nAngle, double cx, double cy) const;

    // ---- Selection: ascending tab order, each shape once; hidden and select-protected shapes
    // never enter. A selection of two or more shapes gets the eight-handle frame.
    virtual void CheckSelectionChanged(const BOOL& bForce);
    virtual void OnSelectionChanged(const BOOL&) {}
    virtual int IsMultiSelectMode() { return m_bMultiSelectMode; }
    virtual void SelectShapeArray(FOPContainer* pShapes, const BOOL& bClearFirst);
    virtual void SelectShapeList(CFOCompList* pShapes, const BOOL& bClearFirst);
    // A composite replaces its selected children.
    virtual void AddToSelection(CFODrawShape* pShape);
    virtual void RemoveFromSelection(CFODrawShape* pShape);
    virtual void ClearSelection(const BOOL& bRedraw, BOOL bClearPathPoints, const BOOL& bReleaseTableCells);
    // Invalidate the area of the shapes; lists of more than 50 shapes as one rectangle.
    virtual int RefreshShapeArray(FOPContainer* pShapes, const CPoint& ptExtra);
    virtual int RefreshShapeList(CFOCompList* pShapes, const CPoint& ptExtra);
    virtual int RefreshShapes(CFOCompList* pShapes, const CPoint& ptUnused);
    virtual void UpdateAndRefreshShape(CFODrawShape* pShape);
    // One click of the tab-order mode; a click on empty canvas ends the mode.
    virtual void AssignTabOrderAt(CPoint ptDevice);
    // Handle types 1 2 3 5 8 7 6 4 clockwise from the top-left corner; null past index 7.
    virtual CFOShapeHandle* CreateSelectionFrameHandle(int nIndex);
    virtual void CollectSelectionFrameHandles(CFOShapeHandleList* pList);
    virtual void OnHandleMetricsChanged() {}
    void SortByTabOrder(CFOCompList* pList);
    // -1 when a comes before b, else +1; a null shape counts as number 0.
    static int CompareTabOrder(CFODrawShape* a, CFODrawShape* b);
    CFODrawShape* FindPrimarySelected() const;
    // Keeps one primary shape; answers the shape newly flagged, or null.
    CFODrawShape* EnsurePrimarySelected();
    // Seven handle sizes in logical units (pixels while the canvas has no window).
    int GetHandleExtent();
    void FinishMouseAction();

    virtual int CountSelectableShapes();
    virtual void ClearSelectionAndRefresh();
    // Deletes the selected shapes that may be deleted, as one step.
    virtual void DeleteSelection();
    virtual void SelectAllShapes();
    virtual int ReplaceSelectionByArray(FOPContainer* pShapes);
    virtual void ReplaceSelectionByList(CFOCompList* pShapes, const BOOL* pbInvalidate);
    virtual void RebuildMultiFrame();
    virtual BOOL AreAllShapesSelected();
    RECT* GetSelectionExtraRect(RECT* pRect);

    void OnEditSelectAll();
    void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    virtual void SelectShapeAlone(CFODrawShape* pShape);
    virtual BOOL AreAllSelectedVisible();
    virtual BOOL AreAllSelectedTabProtected();
    virtual BOOL AreAllSelectedFlat();
    // Off the page without an action: it cannot be undone.
    virtual void RemoveShapeFromPage(CFODrawShape* pShape);

    // Services the selection calls; the mouse handling gives them their full bodies.
    // A change repaints the selection when a selected shape can turn (its rotation centre
    // shows with the marker).
    void SetSelectionMarker(DWORD dwMarker);
    // The context icons of the single selected shape (BuildContextIcons).
    virtual void ShowPortMarkersFor(CFODrawShape* pShape);
    virtual void EndMirrorMode();
    // The rotation handle back, shear and bending ended; free mirror stays.
    virtual void ResetTrackState();
    // The kit-wide frame-handle switch: off in shear, bending and free mirror, back to its
    // value at construction when they end.
    void SuspendFrameHandles();
    void RestoreFrameHandles();

    // ---- Handle hit tests (canvas/selection/foviewcore_hittest.cpp). Points in logical units;
    // each handle is compared with the point in device pixels, so the grab area is the same at
    // every zoom. Indices: resize index clockwise from the top-left corner (0-7), special index
    // (0-6, or the handle type 21-28 with its direction), vertex position.
    virtual RECT* GetHandleHitRect(RECT* pRect, int x, int y, BOOL bLarge);
    virtual CFODrawShape* HitTestShapeHandles(CFODrawShape* pShape, int x, int y, int* pnIndex);
    virtual CFODrawShape* HitTestLinkControlHandle(CFODrawShape* pShape, int x, int y, int* pnIndex);
    virtual int HitTestSelectionFrame(int x, int y, int* pnIndex);
    virtual CFODrawShape* HitTestShapeRotateHandle(CFODrawShape* pShape, int x, int y);
    virtual int HitTestSelectionRotateHandle(int x, int y);
    virtual CFODrawShape* HitTestSpecialHandles(CFODrawShape* pShape, int x, int y, int* pnIndex, int* pnDirection);
    // The page's outline shape on a hit, else null with index 8.
    virtual CFODrawShape* HitTestPageFrameHandles(int x, int y, int* pnIndex);
    // The foot of the perpendicular from (px, py) on the line through the two points, rounded.
    static void ProjectPointOnLine(POINT* pOut, int x1, int y1, int x2, int y2, int px, int py);

    // ---- Hover cursors and mouse capture (canvas/input/foviewcore_hover.cpp). Each hover test
    // answers nonzero when it handled the point (cursor set or deliberately kept); points in
    // logical units except UpdateHoverCursor's, which is a device point.
    virtual BOOL HoverHandles(UINT nFlags, int x, int y);
    virtual BOOL HoverShapeHandles(CFODrawShape* pShape, UINT nFlags, int x, int y);
    virtual BOOL HoverSelectionFrame(UINT nFlags, int x, int y);
    virtual BOOL HoverPageHandles(UINT nFlags, int x, int y);
    virtual BOOL HoverShapes(UINT nFlags, int x, int y);
    virtual BOOL HoverShapeOutline(CFODrawShape* pShape, UINT nFlags, int x, int y);
    virtual BOOL UpdateHoverCursor(UINT nFlags, int x, int y);
    // Over a ruler (a new guide is dragged from it) or over a guide line of the page: its
    // cursor is set and the answer is TRUE. Body: canvas/commands/foviewcore_guides.cpp.
    virtual BOOL HoverGuideLines(UINT nFlags, const CPoint& ptDevice);
    // The resize cursor of frame handle 0-7 (the diagonals swap on a flipped y axis).
    void SetResizeCursor(const int& nIndex);
    BOOL HasCapture();
    // Takes the capture (and the focus) unless held; answers whether it is held.
    virtual BOOL CaptureMouse();
    // Releases a held capture; answers whether it is released.
    virtual BOOL ReleaseMouseCapture();
    int m_nHandleHitKind = 0;   // kind or index written by the hover's hit tests
    int m_nPageHandleIndex = 0;

    // ---- The press: select-tool and port-tool presses, the click on a shape, run-mode presses
    // and the tool starters (canvas/input/foviewcore_press.cpp, _click.cpp, _runpress.cpp,
    // _lbuttondown.cpp). Kind 1 is the left button, 2 the right; x, y are logical unless named
    // device. Each press step answers nonzero when it took the press.
    virtual BOOL PressOnShape(UINT nFlags, int x, int y, int nKind);
    // The new grid's presses (canvas/input/foviewcore_gridpress.cpp): a press on a header,
    // divider, scroll part or the close box starts the grid's tracker (1); a press on a cell
    // selects it; the cursor follows the grid's parts.
    virtual BOOL RunModeGridPress(CFODrawShape* pGrid, UINT nFlags, POINT* pPoint, int nKind);
    virtual BOOL HitGridShape(CFODrawShape* pGrid, UINT nFlags, POINT* pPoint, int nKind);
    virtual BOOL SetGridCellCursor(CFODrawShape* pGrid, POINT* pPoint);
    virtual BOOL PressOnShapeSegment(CFODrawShape* pShape, UINT nFlags, int x, int y, int nKind);
    virtual BOOL PressOnSelection(UINT nFlags, int x, int y, int nKind);
    virtual BOOL PressOnSelectedShape(CFODrawShape* pShape, UINT nFlags, int x, int y, int nKind);
    virtual BOOL PressOnMultiSelection(UINT nFlags, int x, int y, int nKind);
    virtual BOOL PressOnPageFrame(int x, int y, int nKind);
    // The select tool's press at a device point: port marker, handles, shape, guide line, page
    // frame, else the rubber band (mode 1 for the left button).
    virtual BOOL SelectToolPress(UINT nFlags, int x, int y, int nKind);
    virtual BOOL PortToolPress(UINT nFlags, int x, int y, int nKind);
    virtual void StartLinkTool();
    virtual void StartInsertTool(int nResourceId);
    virtual void StartInsertFileTool(const CString& strFileName);
    virtual void AddInsertValue(int a, int b, int c, int d);
    // Run mode: the shape that takes a press (descending into composites), and the press itself.
    virtual CFODrawShape* GetRunModeTarget(CFODrawShape* pShape, UINT nFlags, POINT* pPoint);
    virtual void RunModePress(CFODrawShape* pShape, UINT nFlags, int x, int y);
    // The static-text tool's click on an existing text (device point): 1 when editing started.
    virtual BOOL EditTextAtPoint(CPoint ptDevice, UINT nFlags);
    // Services of the press that the later steps of the mouse handling and the commands give
    // their full bodies; the core's answers are neutral.
    virtual BOOL PressMirrorAxis(UINT nFlags, CPoint ptDevice, int nKind);  // body: canvas/commands/foviewcore_modes.cpp
    // A press on the top or left ruler starts a new horizontal or vertical guide (modes 27,
    // 30); a press on a guide line that is not locked starts its move (33, 44, 35). Only with
    // the kit's guide lines on, rulers shown, the page in design mode and its guides shown.
    virtual BOOL PressOnGuideLine(UINT nFlags, int x, int y, int nKind);  // body: canvas/commands/foviewcore_guides.cpp
    virtual BOOL CanStartLinkAtPort(CFODrawShape*) { return TRUE; }
    virtual BOOL CanEditShape(CFODrawShape*) { return TRUE; }
    // A new plain link (type 91) of two free points, referenced by the caller.
    virtual CFODrawShape* CreateLinkShape();
    // The sub-graph's button: collapses an expanded one, expands a collapsed one; with Ctrl
    // (MK_CONTROL) its nested sub-graphs too. One undoable step.
    virtual void ToggleCompositeExpand(CFODrawShape* pSubGraph, UINT nFlags);  // body: canvas/input/foviewcore_click.cpp
    virtual void DragShapesOut(CFOCompList* pShapes);
    virtual void EndInplaceGridEdit() {}
    virtual void DrawRectRubberBand(const CPoint& ptDevice);  // body: canvas/feedback/forubberband.cpp
    virtual void DrawLinkRubberBand(const CPoint& ptDevice, int nType) { DrawLinkFeedback(ptDevice, nType); }
    // The click tools' rubber bands by tracking mode (arc, pie, chord, polyline, polygon,
    // Bezier, closed Bezier).
    virtual void DrawClickToolRubberBand(int nArmedMode, const CPoint& ptDevice);  // body: canvas/feedback/focreatefeedback.cpp
    // The mark of a snapped point (logical): a cross with a small square about it, by NOT-XOR
    // into the overlay; drawn again at the same point it is gone.
    virtual void DrawGuideFeedback(const CPoint& ptLogical);
    // The insert tool's shape (resource or file, with its values) in the logical rectangle.
    virtual void PlaceInsertShape(const CRect& rc);
    // The link of the collected points (EndLinkDrawing).
    virtual void FinishLinkDrawing();
    // Select tool, no drag, the arrow kept.
    virtual void ResetToIdle();
    // The nearest point of the page's grid while the page snaps to it (logical units).
    POINT* SnapPointToGrid(POINT* pOut, int x, int y);
    // The second point moved onto the horizontal, vertical or diagonal through the first.
    virtual void SnapLinePoints45(const POINT& ptFrom, POINT* pPoint);
    // Point edits of the tracked shape, recorded as spot actions (a path removes its own point).
    virtual void InsertShapePoint(CFODrawShape* pShape, int nIndex, int x, int y);
    virtual void RemoveShapePoint(CFODrawShape* pShape, int nIndex);
    virtual void SetMouseOverShape(CFODrawShape* pShape);
    CFODrawShape* m_pPressSelectedShape = nullptr;
    CFODrawShape* m_pHighlightedPort = nullptr;  // held: a counted reference
    CFODrawShape* m_pLinkStartShape = nullptr;
    CFODrawShape* m_pLinkStartPort = nullptr;
    CFODrawShape* m_pLinkEndPort = nullptr;
    CFODrawShape* m_pLinkPending = nullptr;
    CObject* m_pCurrentHelpLine = nullptr;
    int m_nInsertResourceId = 0;
    CString m_strInsertFileName;
    int m_nTableEdgeIndex = -1;
    double m_dTableEdgePosition = 0.0;
    BOOL m_bDragOutEnabled = FALSE;  // the program's drag-out setting
    BOOL m_bGuideFeedbackShown = FALSE;
    BOOL m_bMiddleButtonPan = FALSE, m_bMiddleButtonFlag = FALSE;
    CPoint m_ptLastFeedback;
    CPoint m_ptFeedback2;

    // ---- Rubber bands and guide feedback (canvas/feedback/forubberband.cpp). Each drawer takes
    // a device point, stores it in m_ptLastFeedback and draws by NOT-XOR into the window's
    // overlay, so a second drawing at the same point erases the first.
    virtual void DrawEllipseRubberBand(const CPoint& ptDevice);
    // Saves the DC; the dotted band pen in the band modes (1, 2, 4, 5, 150), else the outline
    // pen; R2_NOTXORPEN and the null brush. The filled variant: band pen and black brush.
    virtual void PrepareRubberBandDC(CDC* pDC);
    virtual void RestoreRubberBandDC(CDC* pDC);
    virtual void PrepareFilledBandDC(CDC* pDC);
    virtual void DrawRoundRectRubberBand(const CPoint& ptDevice);
    virtual void DrawSelectRubberBand(const CPoint& ptDevice);
    // The band snapped to whole cells over a table (m_pTrackShape).
    virtual void DrawCellRubberBand(const CPoint& ptDevice);
    virtual void DrawHorzLineFeedback(const CPoint& ptDevice);
    virtual void DrawVertLineFeedback(const CPoint& ptDevice);
    virtual void DrawHorzGuideFeedback(const CPoint& ptDevice);
    virtual void DrawVertGuideFeedback(const CPoint& ptDevice);
    // A cross of 15 pixels each way.
    virtual void DrawPointGuideFeedback(const CPoint& ptDevice);
    // A square of 40 pixels about the point, at every zoom.
    virtual void DrawMarkerFeedback(const CPoint& ptDevice);
    // The device ranges that guide feedback lines span: the client area.
    virtual void GetGuideLineExtents(int* px0, int* px1, int* py0, int* py1);
    // The free-mirror axis dragged (mode 39) or by one end (mode 42, the first end when
    // m_nHandleHitKind is 200): drawn at the new offset from m_ptTrackStart after the drawing at
    // m_sizeTrackOffset is erased, unless the offset is unchanged.
    virtual void TrackMirrorAxisMove(const CPoint& ptDevice);
    virtual void TrackMirrorAxisEnd(const CPoint& ptDevice);
    int m_nBandSavedDC = 0;

    // ---- Transform tracking (canvas/feedback/fotransformfeedback.cpp): per-move ghosts of a
    // rotation, shear, distortion or bend through m_actors, with ruler marks and status texts.
    virtual void TrackShear(const POINT* pDevice, UINT nFlags);
    virtual void TrackDistort(const POINT* pDevice, UINT nFlags);
    virtual void TrackBend(const POINT* pDevice, UINT nFlags);
    virtual void TrackRotate(UINT nFlags, int x, int y);
    // Each erases the ruler marks, then the actors' ghosts of its kind (prepared DC); all but
    // the distortion and bend erasers release the ghosts.
    virtual void EndOutlineFeedback(CDC* pDC);
    virtual void EndHandleAnchorFeedback(CDC* pDC);
    virtual void EndResizeFeedback(CDC* pDC);
    virtual void EndMirrorFeedback(CDC* pDC);
    virtual void EndRotateFeedback(CDC* pDC);
    virtual void EndMoveFeedback(CDC* pDC);
    virtual void EndDataDragFeedback(CDC* pDC);
    virtual void EndCentreFeedback(CDC* pDC);
    virtual void EndShearFeedback(CDC* pDC);
    virtual void EraseDistortFeedback(CDC* pDC);
    virtual void EraseBendFeedback(CDC* pDC);
    // The logical rectangle marked on the rulers (the previous marks erased first).
    virtual void ShowTrackRectOnRulers(const CRect& rcLogical);
    // The tracked outline's four corners and the tracked path outlines, made on first use.
    FOPSimplePolygon& GetTrackPolygon();
    FOPSimpleCompositePolygon& GetTrackCompositePolygon();
    std::shared_ptr<FOPSimplePolygon> m_pTrackPolygon;
    std::shared_ptr<FOPSimpleCompositePolygon> m_pTrackCompositePolygon;
    int m_nTrackStartAngle = 0, m_nTrackLastAngle = 0;
    CPoint m_ptRotateCenter;
    CPoint m_ptRotateHandlePoint{-1, -1};
    BOOL m_bRotateFeedbackState = FALSE;
    CPoint m_ptTrackAnchorPoint, m_ptTrackAnchor2;
    int m_nBendDirection = 0;
    BOOL m_bTrackHorizontal = FALSE, m_bTrackScaling = FALSE;
    BOOL m_bShearGhostsShown = FALSE;
    BOOL m_bShowRulerMarks = TRUE, m_bRulerMarkShown = FALSE;
    // The moved mirror axis drawn by a drag of the axis (at m_sizeTrackOffset) is on the screen.
    BOOL m_bMirrorAxisFeedbackShown = FALSE;
    // The mirror axis feedback of a drag of the axis taken off, when it is shown.
    void EraseMirrorAxisFeedback();
    // The link rubber band on the screen: its mouse point, type and number of clicked points.
    BOOL m_bLinkBandShown = FALSE;
    CPoint m_ptLinkBand;
    int m_nLinkBandType = 0, m_nLinkBandClicks = 0;
    CRect m_rcRulerMark;

    // ---- Move tracking and the recorded move (canvas/input/foviewcore_move.cpp). The moved
    // shapes are m_listTrackShapes, their ghosts m_actors; m_sizeTrackOffset is the offset drawn
    // last. A single moved shape over a sub-graph highlights it (m_rcContainerMark).
    virtual int CountSelectedNonLinks();
    // Null when nothing was recorded or the move went into a macro (links connected, shapes
    // moved into or out of a sub-graph).
    virtual CFOBaseAction* MoveShapesBy(CFOCompList* pShapes, int dx, int dy);
    virtual void ClearActorShapes();
    virtual BOOL IsShapeInsideCanvasAt(const POINT* pTopLeft, CFODrawShape* pShape);
    virtual void PrepareActors(CFOCompList* pShapes);
    virtual void TrackMoveSelection(UINT nFlags, int x, int y);
    virtual void TrackDataDragOver(int x, int y);
    // TRUE when every shape stays inside the canvas; an empty list answers TRUE.
    virtual BOOL CanMoveShapesBy(CFOCompList* pShapes, int dx, int dy);
    // Whether a shape of the list owns the link's start or end port.
    virtual BOOL LinkTouchesShapes(CFOCompList* pShapes, CFODrawShape* pLink);
    // The sub-graph, searched deeply over the page, whose bounds hold the middle half of the
    // rectangle; the moved shapes and their children never count, and the sub-graph a moved
    // shape already lies in answers null. Null for none.
    virtual CFODrawShape* FindContainerForRect(CFOCompList* pMoving, const CRect& rcLogical);
    // The container highlight (NOT-XOR, logical rectangle): drawn twice it is gone.
    virtual void DrawContainerMark(const CRect& rcLogical);
    void EraseContainerMark();
    // 0-7 clockwise from the top-left corner, any other index the centre.
    static POINT* GetRectPointByIndex(POINT* pOut, const RECT* pRect, int nIndex);
    BOOL m_bContainerMarkShown = FALSE;
    CRect m_rcContainerMark;
    std::array<int, 6> m_arSnapGuide{};

    // ---- Drags of existing shapes, handles, points, the page border, guides and table edges
    // (canvas/input/foviewcore_transformmove.cpp, canvas/feedback/foresizefeedback.cpp). The
    // first move builds m_listTrackShapes and the ghosts and sets the dragging mode; every later
    // move draws the drag's feedback. TrackTransformMove answers FO_MOVE_* (device point).
    enum { FO_MOVE_OTHER = -1, FO_MOVE_DONE = 0, FO_MOVE_KEEP_SCROLL = 1, FO_MOVE_END = 2 };
    virtual int TrackTransformMove(UINT nFlags, const CPoint& ptDevice);
    // Called with the tracked shapes just before their actors are prepared; empty here.
    virtual void OnBeginTrackMove(CFOCompList*) {}
    virtual void OnBeginTrackTransform(CFOCompList*) {}
    virtual void OnBeginTrackPage(CFOCompList*) {}
    virtual void OnBeginTrackRotate(CFOCompList*) {}
    // Starts of the resize, link-end, point, turn-corner link point and first-anchor drags:
    // each sets its dragging mode (9, 113, 117, 119, 121) and runs its first step; FALSE when
    // the mouse has not left the press point or there is nothing to track.
    virtual BOOL BeginSelectionResize(const CPoint& ptDevice, UINT nFlags);
    virtual BOOL BeginTrackLinkEnd(const CPoint& ptDevice, UINT nFlags);
    virtual BOOL BeginTrackShape(const CPoint& ptDevice, UINT nFlags);
    virtual BOOL BeginTrackShapeAt(const CPoint& ptDevice, UINT nFlags);
    virtual BOOL BeginTrackShapeFixed(const CPoint& ptDevice, UINT nFlags);
    // Resize by a frame handle (m_nTrackHandle): factors into m_dTrackScaleX/Y, the fixed point's
    // index into m_nTrackKind and the logical point into m_ptTrackPoint. The page border keeps
    // the point as passed (device units) and the index of the fixed handle.
    virtual void TrackResizeHandle(const POINT* pDevice, UINT nFlags);
    virtual void TrackMirror(const POINT* pDevice, UINT nFlags);
    virtual void TrackPageResize(UINT nFlags, int x, int y);
    // One anchor, handle, point or link end of m_pTrackShape moved by the offset from
    // m_ptTrackStart (kept in m_sizeTrackOffset); Shift holds it to 45-degree steps
    // (canvas/tracking/foviewcore_track.cpp). The vertex drag aligns with the neighbouring
    // vertices; the vertex and segment drags write the status texts, the frame-handle drag the
    // rulers' rectangle markers.
    virtual void TrackAnchorMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackExtAnchorMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackThirdAnchorMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackFourAnchorMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackFiveAnchorMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackTextAnchorMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackCenterAnchorMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackFrameHandleMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackVertexMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackTurnCornerMove(UINT nFlags, CPoint ptDevice);
    virtual void TrackLinkEnd(UINT nFlags, CPoint ptDevice);
    // The two ends of the free-mirror axis; FALSE and both (0, 0) without one.
    virtual BOOL GetTrackLinePoints(CPoint* pStart, CPoint* pEnd);
    // Whether the direction from q to p lies less than half a turn past m_nTrackLastAngle.
    virtual BOOL IsWithinHalfTurn(const POINT* p, const POINT* q);
    // The outlines of the selected path shapes joined.
    virtual void CollectPathPolygons(FOPSimpleCompositePolygon& polygons);
    // The shapes a move drag takes from the selection: a label moves its parent instead unless
    // Ctrl is held or it is a free child of a composite.
    virtual void CollectMoveList(CFOCompList* pList, UINT nFlags);
    // Erases the ghost or guide feedback of a dragging mode; FALSE for any other mode.
    virtual BOOL CancelTransformFeedback(int nMode);
    CSize m_sizeTrack;
    int m_nTrackKind = 8;
    CPoint m_ptTrackPoint;
    BOOL m_bMirrorSide = FALSE, m_bMirrorFeedbackSide = FALSE;

    // ---- The mouse-move dispatch (canvas/input/foviewcore_mousemove.cpp). Hooks: a run-mode
    // form shape gained or lost the hover; a move stopped the auto-scroll timer (id 9092).
    virtual void NotifyHoverShape(CFODrawShape*) {}
    virtual void OnAutoScrollStop() {}
    // The mouse position marker on the rulers (device point).
    virtual void TrackRulerMarker(const CPoint& ptDevice);
    // The free-mirror axis under a device point sets its cursor; none here.
    virtual BOOL HoverMirrorAxis(UINT nFlags, const CPoint& ptDevice);  // body: canvas/commands/foviewcore_modes.cpp
    // The run-mode shape under the mouse holds a reference: it may leave the page (deleted in
    // design mode, its undo step dropped) before the next run-mode move tells it the mouse left.
    void SetHoverFormShape(CFODrawShape* pShape);
    CFODrawShape* m_pHoverFormShape = nullptr;
    BOOL m_bAutoScrollOption = TRUE;

    // ---- Creation feedback of the drawing tools (canvas/feedback/focreatefeedback.cpp). Each
    // routine takes the mouse point in device units, stores it in m_ptLastFeedback and draws the
    // figure of the tool by NOT-XOR into the overlay; drawn again at that point it is gone.
    virtual void DrawLineFeedback(const CPoint& ptDevice);
    virtual void DrawDimLineFeedback(const CPoint& ptDevice);
    virtual void DrawCalloutFeedback(const CPoint& ptDevice);
    virtual void DrawArcFeedback(const CPoint& ptDevice);
    virtual void DrawArc3Feedback(const CPoint& ptDevice);
    virtual void DrawPieFeedback(const CPoint& ptDevice);
    virtual void DrawChordFeedback(const CPoint& ptDevice);
    virtual void DrawTwoPointBezierFeedback(const CPoint& ptDevice);
    virtual void DrawPolylineFeedback(const CPoint& ptDevice);
    virtual void DrawPolygonFeedback(const CPoint& ptDevice);
    virtual void DrawBezierFeedback(const CPoint& ptDevice);
    virtual void DrawClosedBezierFeedback(const CPoint& ptDevice);
    // The parts of the polygon with points as polylines (device units, Bezier parts flattened).
    virtual void DrawOutlineFeedback(FOPSimpleCompositePolygon polygon);
    // Logical point and rectangle; nothing without m_bSnapToShapes (or m_pHoverPort).
    virtual void DrawSnapMarker(const CPoint& ptLogical);
    virtual void DrawDropTargetFrame(const CRect& rcLogical);
    virtual void DrawHoverPortMark();
    // The mark of the port under a dragged link end taken off, when one is shown.
    void EraseHoverPortMark();
    // OLE drags over the canvas, as the drop target hands them on (client points). The base
    // enters nothing: the hosts that take drops fill m_listDroppedShapes and set mode 6
    // (canvas/edit/foviewcore_drop.cpp).
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // Set by a drop that left the page to be repainted whole once the drop has ended.
    BOOL m_bDropRepaintPending = FALSE;
    // Alignment of a tracked point (logical units); nonzero when *pOut differs from pt.
    virtual BOOL SnapToPointAxes(const CPoint& ptRef, CPoint* pOut, const CPoint& pt);
    virtual BOOL SnapToNeighbourAxes(const CPoint& ptPrev, const CPoint& ptNext, CPoint* pOut, const CPoint& pt);
    // Erases the figure of the tracking mode and returns to the select tool.
    virtual void CancelTracking();
    CPoint m_ptLastFreehand;
    BOOL m_bSnapMarkerShown = FALSE;
    CPoint m_ptSnapMarker{-3421, -3421};
    BOOL m_bSnapAlignX = FALSE, m_bSnapAlignY = FALSE;
    CPoint m_ptSnapAlignRefX, m_ptSnapAlignRefY;
    int m_nDimExtA = 40, m_nDimExtB = 50;
    CFODrawShape* m_pHoverPort = nullptr;
    CRect m_rcCurveUpdate;
    // Orthogonal snapping of polygon vertices to their neighbours, and its tolerance (logical).
    BOOL m_bOrthoSnap = FALSE;
    int m_nOrthoSnapTolerance = 3;

    // ---- Key hook, run-mode focus and the selection frame (canvas/input/foviewcore_keys.cpp).
    // Run mode only; 1 when an in-place control or text editor was started.
    virtual BOOL SetFocusShape(CFODrawShape* pShape);
    // Tab or Enter in run mode: the focus moves on in tab order (through grids cell by cell).
    virtual void FocusNextShape();
    // Resets the special modes; with *pbRecompute also rebuilds the frame and repaints.
    virtual void UpdateSelectionFrame(const BOOL* pbRecompute);
    virtual void ResetTrackMode();
    int GetTrackSubState() const { return m_nTrackSubState; }
    CFODrawShape* m_pFocusShape = nullptr;
    BOOL m_bFocusPending = FALSE, m_bFocusClick = FALSE;
    int m_nTrackSubState = 0;
    BOOL m_bDragDropMode = FALSE;

    // ---- The canvas macro, geometric recorders, arrangement and grouping (canvas/edit).
    // Openings nest: only the outermost sets the name (string id or text; empty keeps "Macro
    // Command"), the kind (the macro's update code) and the refresh-view, clear-selection and
    // order-rebuild flags (extent, deselect, order batch). The outermost close runs and records
    // the macro as one undo entry; an empty one is dropped. Without an open macro an added
    // action runs and is recorded at once. A failed run deletes what it ran.
    void BeginMacroAction(const int* pnNameId, const int* pnKind, const int* pnRefresh, const int* pnDeselect,
                          const int* pnOrderRebuild);
    void BeginMacroActionText(const CString* pstrName, const int* pnKind, const int* pnRefresh,
                              const int* pnDeselect, const int* pnOrderRebuild);
    // Nonzero when the outermost close ran and recorded the macro.
    int EndMacroAction();
    // An action already in the open macro is not added again.
    virtual void AddAction(CFOBaseAction* pAction);
    virtual void AppendAction(CFOBaseAction* pAction);
    virtual void AddActionList(CFOActionList* pActions);
    CFODirectActionMacro* GetOpenMacro() const { return m_macroRecorder.GetOpenMacro(); }
    // Each recorder runs one action through the page's history and answers it; null when the
    // guard fails or the history refuses it. Angles in tenths of a degree.
    virtual CFOBaseAction* RecordFormSize(int x, int y, int nHandle);
    virtual CFOBaseAction* RecordScale(CFOCompList* pShapes, double sx, double sy, int nMode);
    virtual CFOBaseAction* RecordNewScale(CFOCompList* pShapes, double sx, double sy, int nMode);
    virtual CFOBaseAction* RecordRotate(CFOCompList* pShapes, int nAngle);
    virtual CFOBaseAction* RecordNewRotate(CFOCompList* pShapes, int nAngle);
    // RecordNewRotate about the one selected shape's centre or the selection's, never about the
    // shape last under the mouse.
    CFOBaseAction* RecordTurnOfSelection(CFOCompList* pShapes, int nAngle);
    virtual CFOBaseAction* RecordSkewX(CFOCompList* pShapes, const POINT* pOrigin, int nAngle);
    virtual CFOBaseAction* RecordSkewY(CFOCompList* pShapes, const POINT* pOrigin, int nAngle);
    virtual CFOBaseAction* RecordMirror(CFOCompList* pShapes, const POINT* pA, const POINT* pB);
    virtual CFOBaseAction* RecordScaleExtend(double sx, double sy, int nMode);
    // Arrangement of the selection, design mode only; each answers the action it ran, or null.
    // With m_bAllowMainObject the four edge alignments take the primary selected shape as the
    // reference, else the selection's bounds (AlignToSelection records that; null answered);
    // middle, centre and same size always need the primary shape.
    virtual CFOBaseAction* AlignLeft();
    virtual CFOBaseAction* AlignRight();
    virtual CFOBaseAction* AlignTop();
    virtual CFOBaseAction* AlignBottom();
    // The top or bottom edges as the canvas shows them: on a canvas whose y axis points up the
    // shown top is the larger y.
    CFOBaseAction* AlignTopOrLeft();
    CFOBaseAction* AlignBottomOrRight();
    virtual CFOBaseAction* MakeSameWidth();
    virtual CFOBaseAction* MakeSameHeight();
    virtual CFOBaseAction* MakeSameSize();
    virtual CFOBaseAction* SpaceAcross();
    virtual CFOBaseAction* SpaceDown();
    virtual CFOBaseAction* AlignMiddle();
    virtual CFOBaseAction* AlignCenter();
    // The selection's non-link shapes moved as one so that their span is centred in the rectangle.
    virtual CFOBaseAction* CenterHorizontallyIn(const RECT* pRect);
    virtual CFOBaseAction* CenterVerticallyIn(const RECT* pRect);
    // The movable selection aligned to its own bounds: horizontal 1 left, 2 right, 3 centre;
    // vertical 1 top, 2 bottom, 3 middle. One macro of moves; nonzero when it ran.
    virtual int AlignToSelection(int nHorz, int nVert, int nUnused);
    // The selected shapes that are neither move-protected nor locked (neither resize-protected
    // nor locked), appended to the list.
    void CollectMovableSelection(CFOCompList* pList);
    void CollectResizableSelection(CFOCompList* pList);
    // Appends the shapes of the first list that are not links; answers how many.
    static int CopyNonLinkShapes(CFOCompList* pFrom, CFOCompList* pTo);
    // A factor that is not finite becomes 1; one strictly between -0.002 and 0.002 the matching
    // m_dTrackScale factor.
    void SanitizeScale(double* psx, double* psy) const;
    // Delete-protected shapes are left out; the others leave the page or their composite, and a
    // new group of them goes on the page (into the composite when none came from the page), as
    // one undo step "Group Shapes" (shapes/ports/fogroupshape.h). Always 0.
    virtual int GroupShapes(CFOCompList* pShapes);
    virtual CFOUnGroupAction* UngroupShape(CFODrawShape* pShape);
    virtual CFOMultiUnGroupAction* UngroupGroups(CFOCompList* pShapes);
    // FALSE for a shape that is no sub-graph or when the ungroup fails.
    virtual BOOL UngroupSubGraph(CFODrawShape* pShape);
    virtual CFOMultiUnGroupAction* UngroupSubGraphs(CFOCompList* pShapes);
    FOActionRecorder m_macroRecorder;
    double m_dTrackScaleX = 1.0, m_dTrackScaleY = 1.0;

    // ---- Commands on the selection (canvas/commands). Each command table answers FALSE for an
    // id it does not carry; the update tables read the selection's cached statistics only.
    // Alignment among the selected shapes (horizontal 0 none, 1 left, 2 right, 3 centre;
    // vertical 0 none, 1 top, 2 bottom, 3 middle); a single shape aligns to the page's canvas.
    virtual void AlignShapes(int nHorz, int nVert, BOOL bNormalRect);
    static CString GetAlignShapesName(int nHorz, int nVert);
    // Horizontal and vertical codes 1 by left (top) edges, 2 by centres, 3 equal gaps, 4 by
    // right (bottom) edges; the outer shapes stay.
    virtual void DistributeShapes(int nHorz, int nVert);
    // The shapes in left (top) edge order placed edge to edge from the first one.
    virtual void ArrangeAdjacentX();
    virtual void ArrangeAdjacentY();
    void OnUpdateAdjacent(CCmdUI* pCmdUI);
    // Links from centre port to centre port in selection order, one undo step.
    virtual void AutoLinkSelected();
    BOOL CanAutoLink();
    CFODrawShape* GetCenterPortOf(CFODrawShape* pShape);
    // The union of the selected shapes' normal rectangles; empty for none.
    CRect UnionSelectedRects();
    // The selected shapes a command may change, in selection order.
    virtual void CollectMovable(CFOCompList* pList);
    virtual void CollectResizable(CFOCompList* pList);
    virtual void CollectRotatable(CFOCompList* pList);
    // Each shape appended with a reference the caller gives back.
    virtual void CollectCopyable(FOPContainer* pList);
    virtual void CollectDeletable(CFOCompList* pList);
    BOOL OnArrangeCommand(UINT nID);
    BOOL OnUpdateArrangeCommand(CCmdUI* pCmdUI);
    // Stacking order (canvas/commands/foviewcore_order.cpp): every move a CFOChangeOrdNum of
    // one macro with the order rebuild; a shape that keeps its place gets no move.
    virtual void SendToBack(CFOCompList* pShapes);
    virtual void SendBackward(CFOCompList* pShapes);
    virtual void BringToFront(CFOCompList* pShapes);
    virtual void BringForward(CFOCompList* pShapes);
    // First with last, second with second-to-last ... taken in z-order, whatever the list's order.
    virtual void ReverseOrder(CFOCompList* pShapes);
    virtual void MoveBehindShape(CFOCompList* pShapes, CFODrawShape* pReference);
    virtual void MoveInFrontOfShape(CFOCompList* pShapes, CFODrawShape* pReference);
    virtual int MoveToBackground(CFOCompList* pShapes);
    virtual int RestoreBackground();
    virtual int MakeSubGraph(CFOCompList* pShapes);
    virtual CFODrawShape* CreateSubGraphShape();
    // Every shape of the list moved to the index as one order action; null when refused.
    virtual CFOBaseAction* ReorderShapes(CFOCompList* pShapes, int nIndex);
    BOOL OnOrderCommand(UINT nID);
    BOOL OnUpdateOrderCommand(CCmdUI* pCmdUI);
    BOOL m_bShowTabOrder = FALSE;
    // Paths (canvas/commands/foviewcore_paths.cpp): conversions, combining, booleans,
    // dismantling and closing, each one canvas macro that replaces the shapes.
    virtual void MakePathShapes(int nMode, CFOCompList* pOut, CFOCompList* pIn);
    virtual void MakeCurveShapes(CFOCompList* pOut, CFOCompList* pIn);
    virtual void ConvertToPath(CFOCompList* pShapes);
    virtual void ConvertToPathShapes(CFOCompList* pShapes);
    virtual void ConvertToPolygon(CFOCompList* pShapes);
    virtual int CombineShapes(CFOCompList* pShapes, int nConnect);
    // 0 merge, 1 subtract (the primary shape, else the first, less the others), 2 intersect.
    virtual void MergeShapes(CFOCompList* pShapes, int nOperation);
    virtual int CanDismantle(CFODrawShape* pShape, BOOL bBreak);
    virtual void SplitPathShape(CFODrawShape* pShape, CFOCompList* pOut, BOOL bBreak);
    virtual void DismantleShapes(CFOCompList* pShapes, BOOL bBreak);
    virtual int IsOpenLineShape(CFODrawShape* pShape);
    virtual int CloseShape(CFODrawShape* pShape);
    BOOL AreAllSelectedPaths();
    BOOL AreAllSelectedLines();
    void OnConnectLines();
    void OnUpdateConnectLines(CCmdUI* pCmdUI);
    void OnBreakLine();
    void OnUpdateBreakLine(CCmdUI* pCmdUI);
    // Inside the open macro: links of the shapes broken, the shapes taken off the page or out
    // of their composites; delete-protected shapes stay. The shapes taken off the page and out
    // of composites go to the two lists.
    void RemoveReplacedShapes(CFOCompList* pShapes, BOOL bClearSelection, CFOCompList* pTopLevel = nullptr,
                              CFOCompList* pInComposite = nullptr);
    // The page's unique caption for the shape's type.
    void NameNewShape(CFODrawShape* pShape);
    // Point and distortion edits of path shapes, each shape one CFOGeoAction.
    virtual int DoGeometryAction(CFODrawShape* pShape, const CPoint& point);
    virtual int DoDeletePointAction(CFODrawShape* pShape, int nIndex);
    virtual void SetPointTypes(CFODrawShape* pShape, const CArray<int, int>& indices, const int* pnType);
    virtual void SetEditSegmentKind(const int* pnIndex, const int* pnKind);
    virtual void RipUpPoint(const int* pnIndex);
    virtual void SetEditPointType(const int* pnType);
    // Angle in hundredths of a degree.
    virtual int ShearShapes(CFOCompList* pShapes, const CPoint& ptRef, int nAngle, BOOL bVertical);
    // Mode 0 rotate, 1 slant, 2 slant and scale.
    virtual int BendShapes(CFOCompList* pShapes, const CPoint& ptCenter, const CSize& szBend, int nMode, int nAmount);
    virtual int DistortShapes(CFOCompList* pShapes, const CRect& rcSource, const POINT* pDest, BOOL bFlag);
    BOOL OnPointEditCommand(UINT nID);
    BOOL OnUpdatePointEditCommand(CCmdUI* pCmdUI);
    // The selected points of a path in point-editing mode: a press picks a point or the
    // segment that starts at one; the point commands act on a single one of a selected path.
    FOPPathPointRefList m_selectedPathPoints;
    // The single selected path point of a selected path, else null.
    FOPPathPointRef* GetSingleSelectedPathPoint();
    // Whether the first selected path point lies within the tolerance of the logical point.
    BOOL HitsSelectedPathPoint(const CPoint& ptLogical, int nTolerance);
    BOOL m_bBendUseMapping = TRUE, m_bMappingSwap = FALSE;
    FOFraction m_fracMapping{1, 1};
    CPoint m_ptMappingOrigin;
    // Free rotate, shear, bending and free mirror (canvas/commands/foviewcore_modes.cpp).
    BOOL OnHandleModeCommand(UINT nID);
    BOOL OnUpdateHandleModeCommand(CCmdUI* pCmdUI);
    // A press (device point) on the mirror line: an end (m_nHandleHitKind 200 or 201, mode 41)
    // or the line (mode 38).
    virtual BOOL HitMirrorLine(const CPoint& ptDevice);
    virtual BOOL SetMirrorLineCursor(const CPoint& ptDevice);
    virtual void CreateMirrorLine(const CPoint& ptFirst, const CPoint& ptSecond);
    virtual void DrawMirrorLine(CDC* pDC);
    void InvalidateMirrorLine();

    // ---- Conversions, each through one client DC prepared by the core
    virtual void DPtoLP(SIZE* pSize);
    virtual void DPtoLPRect(RECT* pRect);
    virtual void DPtoLPPoints(POINT* pPoints, int nCount);
    virtual void DPtoLPPoint(POINT* pPoint) { DPtoLPPoints(pPoint, 1); }
    virtual void LPtoDP(SIZE* pSize);
    virtual void LPtoDPRectRaw(RECT* pRect);
    virtual void LPtoDPPoints(POINT* pPoints, int nCount);
    virtual void LPtoDPPoint(POINT* pPoint) { LPtoDPPoints(pPoint, 1); }
    // Normalised after the conversion.
    virtual void LPtoDPRect(RECT* pRect);
    void LogicalToDeviceRect(CRect* pRect) override { LPtoDPRect(pRect); }

    // ---- DC preparation
    virtual void PrepareDC(CDC* pDC, BOOL bApplyZoom);
    void PrepareDCZoomed(CDC* pDC) { PrepareDC(pDC, TRUE); }

    // ---- Page extents in device units; (100, 100) without a page
    virtual CSize GetTotalDeviceSize();
    virtual CSize GetPageDeviceSize();
    // Layout metrics of the page for outline windows; nothing without a page.
    void GetPageLayoutMetrics(POINT* pExtent, RECT* pMargins, RECT* pPage, SIZE* pPageSize, SIZE* pPaperSize);
    // The ruler band: 18 in mapping mode 8, else 14 points in the page's units; 0 with both
    // rulers hidden.
    int GetRulerThickness() const;
    // Whether the horizontal ruler exists and is visible.
    BOOL IsRulerShown() const;

    // ---- Scroll position and visible area (logical units)
    CPoint GetScrollPosition() const { return m_ptScroll; }
    virtual CPoint SetScrollPosition(int x, int y);
    CPoint SetScrollPositionPt(CPoint pt) { return SetScrollPosition(pt.x, pt.y); }
    virtual CPoint ScrollByOffset(int dx, int dy);
    virtual CSize GetVisibleSize();
    virtual CRect GetVisibleRect();
    CPoint GetVisibleCenter();
    virtual void CenterOnPoint(int x, int y);
    void CenterOnPointPt(const CPoint& pt) { CenterOnPoint(pt.x, pt.y); }
    void GetScrollPositionPt(CPoint& pt) const { pt = m_ptScroll; }
    // The visible rectangle in hundredths of the page's unit (each edge converted, truncated).
    CRect GetVisibleRectInUnits();
    // ScrollByClamped, then the view-update broadcast.
    virtual CRect ScrollBy(int dx, int dy);
    // Keeps the visible area within the canvas origin and the page plus its margin.
    virtual CRect ScrollByClamped(int dx, int dy);
    virtual void ScrollLineBack(int nAxis);
    virtual void ScrollLineForward(int nAxis);
    virtual void ScrollPageBack(int nAxis);
    virtual void ScrollPageForward(int nAxis);
    // A scroll done by the host: the device offset becomes the scroll position.
    virtual void ScrollToDevicePos(int x, int y);
    virtual void ScrollToShowPoint(int x, int y) { CenterOnPoint(x, y); }

    // ---- Scale and zoom
    virtual CSize SetScale(double sx, double sy);
    CSize ScaleBy(double fx, double fy) { return SetScale(fx * m_dScaleX, fy * m_dScaleY); }
    double GetInverseScale() override;
    // Ignored as a whole when either percent lies outside the zoom limits.
    virtual CSize SetZoomPercent(int px, int py);
    CSize GetZoomPercent() const;
    CSize ZoomInBy(int dx, int dy);
    CSize ZoomOutBy(int dx, int dy);
    // One zoom step about a client point; the point keeps its place when it can.
    virtual void ZoomInAtPoint(const POINT* pPoint);
    virtual void ZoomOutAtPoint(const POINT* pPoint);
    virtual void UpdateHandleMetrics();
    // One step about the visible centre (zoom in keeps the page's centre on an axis where it
    // fits); zoom in stops at 2000 percent. Each recorded in the zoom history.
    virtual void ZoomIn();
    virtual void ZoomOut();
    // Recorded only with *pbScroll set.
    virtual void ZoomToPercent(int nPercent, int nUnused, const BOOL* pbScroll);
    // So that the logical rectangle fills the view, centred in it.
    virtual void ZoomToRect(CRect rc);
    // The page (its width, its height) fills the client area, rulers left out; at most 2000 %.
    virtual void ZoomToFitPage();
    // Page Size: the zoom of ZoomToFitPage, then the page centred in the view.
    void FitPageToWindow();
    // Scrolls so that the logical rectangle is centred in the view, kept inside the canvas.
    void CenterOnPage(const CRect& rc);
    virtual void ZoomToFitWidth();
    virtual void ZoomToFitHeight();
    // The selection's bounds grown by 5.
    virtual void ZoomToSelection();
    // ZoomToRect with the ruler thickness taken off the visible size that sets the zoom.
    virtual void ZoomToRectInsideRulers(CRect rc);
    // ZoomToRectInsideRulers with the union of the selected shapes' rectangles; nothing when empty.
    virtual void ZoomToSelectionBounds();
    // Scrolls the logical rectangle to the centre of the view, kept on the page; a page smaller
    // than the client area is centred in it.
    virtual void ScrollToShowRect(const RECT* pRect);
    // The size scaled by the DC's viewport extent over its window extent, each axis apart.
    void ScaleSizeByExtents(CDC* pDC, SIZE* pSize);
    // In the extent-free mapping modes, the size scaled by the DC's resolution over the
    // screen's; FALSE (size kept) in other modes or at the screen's resolution.
    BOOL ScaleToDeviceResolution(CDC* pDC, SIZE* pSize);
    // The scale set straight from the percentage (ignored outside the limits); recorded always.
    virtual void SetZoomPercentDirect(int nPercent, int nUnused, const BOOL* pbCentre);
    // The zoomed window extent over the viewport extent of each axis; 1.0 for a zero viewport.
    virtual void GetZoomedExtentRatio(double* pdRatioX, double* pdRatioY);
    virtual void UpdateRulerExtents();

    // ---- Extents, mapping mode and page placement
    CSize GetViewportExt() const { return m_sizeViewportExt; }
    CSize GetWindowExt() const { return m_sizeWindowExt; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    BOOL IsExtentLocked() const { return m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC; }
    int SetMapModeValue(int nMode);
    BOOL ConvertSizeFromMapMode(int nMode, int* pcx, int* pcy);
    int GetYDirection() const { return m_nYDirection; }
    int GetYAxisDirection() override { return m_nYDirection; }
    void SetYDirection(int nDirection) { m_nYDirection = nDirection; }
    CRect GetMargins() const { return m_rcMargins; }
    void SetMargins(const CRect& rcMargins);
    CRect GetPageRect() const { return m_rcPageExtent; }
    // Moves the page extent by (dx, dy); the previous top-left.
    CPoint OffsetPageExtent(int dx, int dy);
    // Insets kept inside the extent: a change moves the extent's edges by the difference.
    CRect GetExtraInsets() const { return m_rcExtraInsets; }
    void SetExtraInsets(const CRect& rcInsets);
    // Scrolled to the page's top-left, the extent sized to the page less the margins; FALSE
    // without a page.
    BOOL FitExtentToModel();
    CPoint GetPageOrigin() const { return m_rcPageExtent.TopLeft(); }
    CSize GetPageExtentSize() const { return m_rcPageExtent.Size(); }
    virtual CPoint SetPageOrigin(int x, int y);
    // (120, 120) device pixels around the page; (0, 0) without a page or with its frame option.
    virtual CSize GetPageMargin();
    CSize GetPageSize();
    CPoint GetCanvasOrigin();
    // The page model's rectangle.
    CRect GetModelPageRect();
    virtual void SetDocSize(int, int) {}
    virtual void SetPageExtent(int, int) {}
    virtual void RecalcPageRect() {}
    virtual void RecalcModelPage() {}
    // Tells the page which page the canvas shows: mode 2 with the page-mode option, else 0.
    virtual void ApplyPageMode();
    void SetPageModeOption(BOOL bOption) { m_bPageModeOption = bOption; }
    BOOL GetPageModeOption() const { return m_bPageModeOption; }

    // ---- Layout after a size change
    virtual CSize OnCanvasSize(int cx, int cy);
    CSize RecalcLayout(int cx, int cy);

    // ---- Initial layout, paper, zoom history and update lock
    virtual void OnInitialUpdate();
    // The windows of the window-control shapes, also inside composites: made when the canvas
    // lays out a page, removed when a shape leaves it or the canvas lets the page go.
    virtual void AttachControlWindows(CFODrawShape* pShape);
    virtual void DetachControlWindows(CFODrawShape* pShape);
    virtual void ChangePaperSize(int nPaper);
    virtual void UpdateRulers();
    virtual BOOL ZoomBack();
    virtual BOOL ZoomForward();
    FOZoomHistory* GetZoomHistory() const { return m_pZoomHistory.get(); }
    void PushZoomState();
    BOOL SetUpdateLock(BOOL bLock);
    BOOL IsUpdateLocked() const { return m_bUpdateLock; }

    // ---- Off-screen buffer and painting
    virtual BOOL CreateOffscreenBuffer();
    virtual void DeselectOffscreenObjects();
    virtual BOOL IsOffscreenTooSmall();
    CDC* GetOffscreenDC() const { return m_pOffscreenDC.get(); }
    CBitmap* GetOffscreenBitmap() const { return m_pOffscreenBitmap.get(); }
    virtual int RenderOffscreenAll();
    virtual int RenderOffscreenRect(const CRect& rcLogical);
    // The host's paint body: copies the buffer, or draws directly without one.
    virtual void OnDraw(CDC* pDC);
    // Drawing passes over the visible area and over one logical rectangle; nothing on a printer.
    virtual int DrawPage(CDC* pDC);
    virtual int DrawArea(CDC* pDC, const CRect& rcLogical);
    virtual void DrawRulers(CDC* pDC);
    // Invalidation of the whole client area and of one device rectangle.
    virtual void InvalidateDocRect(BOOL bErase, BOOL bUpdateNow, const BOOL* pbRecalc);
    void InvalidateDocRect(CObject* pHint, int nUnused, const int* pbFlag) override;
    void InvalidateLogRect(const CRect& rcDevice, BOOL bErase, BOOL bUpdateNow) override;
    // A logical rectangle grown by the handle margin (run mode: 2 pixels), then by 2 sideways
    // and 20 up and down; nothing when empty, locked or without a page.
    void InvalidateShapeRect(const CRect& rcLogical) override;
    // The union of two logical rectangles (one whose coordinates are all 0 is left out), grown
    // by half the handle size plus 2 pixels; answers the update lock, under which nothing is done.
    BOOL InvalidateUnionRect(const CRect& rcFirst, const CRect& rcSecond);

    // ---- Shape hooks
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double& dPointSize, double dFactor) override;
    // In the fixed mapping modes the point size for the canvas's logical units; answers the
    // mapping mode. A size whose converted height is 0 is kept.
    int AdjustFontPointSize(double* pdPointSize);
    void ApplyShapeValue(CFODrawShape* pShape, const double* pdValue) override;
    // Outside design mode the shape is redrawn; a move path with the shape it moves.
    void OnShapeValueChanged(CFODrawShape* pShape, const double* pdValue) override;
    UINT StartShapeTimer(CFODrawShape* pShape, UINT nElapse) override;
    void StopShapeTimer(UINT nTimerId) override;
    // Types 1 and 2 open the event text as a link, 3 and 4 as the shape's hyperlink; programs never run.
    void OnShapeMouseUpEvent(CFODrawShape* pShape, const int* pnEventType, const CString& strEvent) override;

    // ---- Input bodies the hosts forward their messages to; each answers nonzero when it
    // handled the message (the host runs the window's default processing otherwise). The
    // editing bodies come with the mouse and key handling; until then nothing is handled.
    // Each body offers its event to the listeners first (OfferToListeners).
    // The press by page mode and tracking mode (canvas/input/foviewcore_lbuttondown.cpp); 1.
    virtual BOOL OnLButtonDown(UINT nFlags, CPoint point);
    // Listeners first; the end of the drag of the tracking mode (canvas/input/foviewcore_lbuttonup.cpp); 1.
    virtual BOOL OnLButtonUp(UINT nFlags, CPoint point);
    // Double-click editing (canvas/input/foviewcore_dblclick.cpp): 0 in run mode, else 1.
    virtual BOOL OnLButtonDblClk(UINT nFlags, CPoint point);
    // Listeners first; run-mode hover or the step of the tracking mode (canvas/input/foviewcore_mousemove.cpp).
    virtual BOOL OnMouseMove(UINT nFlags, CPoint point);
    // The right button (canvas/input/foviewcore_rbutton.cpp): selects without a band, cancels a
    // drag or a drawing tool, opens the context menu at the release.
    virtual BOOL OnRButtonDown(UINT nFlags, CPoint pt);
    virtual BOOL OnRButtonUp(UINT nFlags, CPoint pt);
    virtual BOOL OnRButtonDblClk(UINT nFlags, CPoint pt);
    // Listeners first; in run mode the shape under the point (canvas/edit/foviewcore_shapefiles.cpp); 1.
    virtual BOOL OnMButtonDown(UINT nFlags, CPoint pt);
    virtual BOOL OnMButtonUp(UINT nFlags, CPoint pt);
    virtual BOOL OnMButtonDblClk(UINT nFlags, CPoint pt);
    // Listeners first, then the key hook (canvas/input/foviewcore_keys.cpp).
    virtual BOOL OnKeyDown(UINT nChar, UINT nRep, UINT nFlags);
    virtual BOOL OnKeyUp(UINT nChar, UINT nRep, UINT nFlags);
    virtual BOOL OnChar(UINT nChar, UINT nRep, UINT nFlags);
    // Every key message of the canvas (WM_KEYDOWN .. WM_SYSCHAR); 1 when consumed.
    virtual BOOL OnKeyHook(CWnd* pWnd, UINT nMessage, UINT nChar, UINT nRep, UINT nFlags);
    // A key an in-place editor leaves: Escape ends editing, Tab and Enter move the run-mode focus.
    BOOL OnInplaceControlKey(CFODrawShape* pShape, UINT nMessage, UINT nChar, UINT nFlags) override;
    virtual void OnSetFocus(CWnd* pOld) { OfferToListeners(WM_SETFOCUS, 0, CPoint(), 0, 0, pOld); }
    virtual void OnKillFocus(CWnd* pNew) { OfferToListeners(WM_KILLFOCUS, 0, CPoint(), 0, 0, pNew); }
    // Every enabled listener in list order gets the event (mouse points in logical units);
    // nonzero when any handled it. A handled button release ends the listeners that end on it,
    // and then the tracking stops with the arrow cursor (canvas/view/fopmsgshell.cpp).
    BOOL OfferToListeners(UINT message, UINT nFlags, CPoint ptDevice, UINT nChar = 0, UINT nRep = 0,
                          CWnd* pOther = nullptr);
    // Shows the canvas cursor over the client area; FALSE when there is none.
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage);
    // Listeners first, then the shape timers.
    virtual void OnTimer(UINT_PTR nIDEvent);

    // ---- Messages other windows send to a canvas, as typed calls
    virtual LRESULT OnEndToolMessage();
    virtual LRESULT OnColorMessage(const FOColorChange& change);
    virtual LRESULT OnDateTimeMessage(UINT nControlId, double dValue);
    // Ctrl+Shift+F11: one vertex-drag step at the client origin.
    virtual LRESULT OnCoreMessage();
    // Nonzero only for a notification the core consumed.
    virtual BOOL OnHostNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void OnInplaceEditNotify(NMHDR*);
    virtual void OnInplaceControlNotify(NMHDR*) {}
    // Enter of a single-line form field (notice 200 from the open field's window): the focus
    // moves on as for Enter on the canvas. FALSE when the notice is not from that window.
    virtual BOOL OnFormFieldEnter(const NMHDR* pHeader);
    virtual void ForwardCommandToEditors(WPARAM wParam, LPARAM lParam);
    // Context menus; GetCanvasMenu answers none.
    virtual CMenu* GetCanvasMenu() { return nullptr; }
    virtual CMenu* GetPointEditMenu();
    virtual CMenu* GetRulerMenu();

    // ---- Rulers, ruler units and guide marks (canvas/core/foviewcore_ruler.cpp)
    // A bar of the unit code at (0, 0, 400, 18) or (0, 0, 18, 400) with the rulers' look; null
    // while no ruler maker is installed.
    virtual FORulerBar* CreateHorzRuler(const int* pnUnit);
    virtual FORulerBar* CreateVertRuler(const int* pnUnit);
    // Nothing when the state is already the requested one.
    virtual void ShowRulers(const BOOL* pbShow);
    void SetRulerBand(const CRect& rcBand) { m_rcRulerBand = rcBand; }
    // (vertical ruler's width, horizontal ruler's height, 0, 0) in device units.
    virtual CRect CalcRulerMargins();
    // Axis 0 the horizontal ruler, 1 the vertical one: zoom and scroll on that axis only.
    virtual void PrepareRulerDC(CDC* pDC, const int* pnAxis);
    // The corner box's DC: unzoomed, origin at the top-left of the margin bands.
    virtual void PrepareCornerDC(CDC* pDC);
    virtual void SetRulerUnit(const int* pnUnit);
    // XOR marks on the rulers (logical units); drawn twice they are gone.
    virtual void DrawGuideLines(CDC* pDC, const CPoint* pPoint);
    virtual void DrawGuideRect(CDC* pDC, const CRect* pRect);
    // The pending marks drawn once more on the canvas window, which removes them, and their
    // flags cleared; the rectangle marks only with bWithRect.
    void EraseGuideMarks(BOOL bWithRect);
    // The six unit commands (ids 41341, 41180, 41251, 41183, 41181, 41252): the ruler unit with
    // the page's grid spacing; FALSE for another id. The update checks the ruler's unit.
    BOOL OnRulerUnitCommand(UINT nID);
    BOOL OnUpdateRulerUnit(CCmdUI* pCmdUI);
    // Whether the logical rectangle of a shown ruler holds the client point.
    BOOL IsPointOnRuler(const CPoint& ptClient);
    CRect m_rcRulerBand{18, 18, 0, 0};

    // ---- Feedback: pens and brushes, handle marks, icon handles, status texts, tooltips and
    // the selection's handles (canvas/feedback, canvas/selection/foviewcore_handles.cpp).
    // The feedback pens and brushes, interned in the kit-wide caches on first use.
    CBrush* GetSelectBrush();
    CBrush* GetLockedHandleBrush();
    CBrush* GetHandleBrush();
    CBrush* GetHandleFillBrush();
    CPen* GetFocusFramePen();
    CPen* GetEditFramePen();
    CPen* GetTrackPen();
    CPen* GetSelectionOutlinePen();
    CPen* GetFeedbackPen() { return GetSelectionOutlinePen(); }
    CPen* GetGuideLinePen();
    CPen* GetOutlinePen();
    CPen* GetRubberBandPen();
    // Handle marks; rectangles in device units of a DC the caller set to MM_TEXT.
    virtual void DrawRotateCenterMark(CDC* pDC, const CRect& rect);
    virtual void DrawSpecialHandleMark(CDC* pDC, int nHandleKind, const CRect& rect);
    virtual void DrawHandleMark(CDC* pDC, const CRect& rect, BOOL bWithCross);
    virtual void DrawEndHandleMark(CDC* pDC, const CRect& rect, BOOL bWithPlus);
    // The icon handles in a row left of the anchor (logical units); the press and hover tests
    // take a logical point and answer nonzero on a hit.
    virtual void DrawPortMarker(CDC* pDC, const POINT& ptAnchor);
    virtual BOOL HoverIconHandle(UINT nFlags, int x, int y);
    virtual BOOL PressOnPortMarker(UINT nFlags, int x, int y);
    BOOL IsSelectionRotateProtected();
    BOOL IsSelectionAllResizeProtected();
    BOOL IsSelectionAllLocked();
    // Status texts in the page's unit.
    virtual void FormatPositionValue(CString* pText, int x, int y);
    virtual void FormatSizeValue(CString* pText, int cx, int cy);
    virtual void FormatCrossValue(CString* pText, int x, int y);
    // The text of the canvas's tooltip at a client point; FALSE for none.
    virtual BOOL GetToolTipText(const POINT* pClientPoint, FOToolTipRecord* pRecord);
    void FormatCursorText(const int* px, const int* py);
    void FormatPositionText(const int* px, const int* py);
    void FormatSizeText(const int* pcx, const int* pcy, const int* pbAngle);
    void OnUpdatePaneText(CCmdUI* pCmdUI);
    void OnUpdatePanePosition(CCmdUI* pCmdUI);
    void OnUpdatePaneSize(CCmdUI* pCmdUI);
    // The selection feedback over a logical update rectangle; nothing on a printer DC.
    virtual void DrawSelectionFeedback(CDC* pDC, const CRect& rcUpdate);
    virtual void DrawSelectedShapeUnderlay(CDC* pDC, const CRect& rcUpdate);
    virtual void DrawShapeHandles(CDC* pDC, const CRect& rcUpdate, CFODrawShape* pShape);
    // 0 with the frame disabled, -1 without a frame, else the result of restoring the DC.
    virtual int DrawSelectionFrameHandles(CDC* pDC, const CRect& rcUpdate);
    virtual void DrawShapesTrackFrames(CDC* pDC, CFOCompList* pShapes, const CRect& rcUpdate);
    virtual void DrawShapeTrackFrame(CDC* pDC, CFODrawShape* pShape);
    virtual void OnDrawSelectedShape(CDC*, CFODrawShape*) {}
    // The control handles of corner and break-centre links (logical units): one in the middle
    // of every segment.
    virtual void AddLinkControlHandles(CFODrawShape* pShape, CFOShapeHandleList* pList);
    CRect m_rcToolTipShape;
    BOOL m_bCellEditActive = FALSE;
    BOOL m_bRotateFrameOption = TRUE;
    BOOL m_bFrameOutlineOption = FALSE;
    BOOL m_bHighlightUnderlay = TRUE;

    // ---- Printing: print pages and tiles (numbered from 1, row by row), the page drawn into a
    // rectangle as one copy or a centred grid of copies, the print job's steps and the header
    // and footer texts (canvas/core/foviewcore_print.cpp).
    // The page's question (band editing): the print page rectangle below.
    BOOL GetPrintPageRect(CRect& rect) override;
    // The page-setup margins in canvas units, left and top scaled by the print scales.
    virtual void GetPrintPageRect(RECT* pRect);
    // (0, 0, 0, 0) for a number below 1 or an empty cell.
    virtual void GetPrintPageRectAt(RECT* pRect, const int* pnPage);
    virtual BOOL IsPrintPageBlank(const int* pnPage);
    virtual void GetTileRect(RECT* pRect, const int* pnTile, const SIZE* pTile);
    virtual BOOL IsTileBlank(const int* pnTile, const SIZE* pTile);
    // Tile m_nTileIndex of m_sizeTile, and any logical rectangle, drawn as a page part.
    virtual void DrawTile(CDC* pDC);
    virtual void DrawRectPart(CDC* pDC, const RECT* pRect);
    virtual int GetTileCount();
    // White on a printer DC, else the form's page back colour.
    virtual void FillPageBackground(CDC* pDC, const RECT* pRect);
    virtual void DrawPageBackdrop(CDC* pDC, const RECT* pRect);
    // One copy of the page, or a centred grid of copies when the rectangle holds more than one
    // with the copy gap between them; the page stands where it stood afterwards.
    virtual void DrawPagePart(CDC* pDC, const RECT* pRect);
    // The DC clipped to the logical rectangle (the region in clip) and the rectangle filled white.
    static void ClipPagePart(CDC* pDC, const CRect& rc, CRgn& clip);
    // One copy of the page's master band and shapes in the rectangle, with the tab order marks.
    static void DrawPageCopy(CDC* pDC, CFODataModel* pPage, const CRect& rc, BOOL bTabOrder);
    // Print page info.m_nCurPage with its header and footer.
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo);
    // Pages across times pages down.
    virtual int GetPrintPageCount();
    // The print job's bodies the host views call; the count leaves out trailing blank pages.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The print rectangle while printing, else the client rectangle; an inverted one is empty.
    CRect* GetDrawRect(CRect* pRect);
    void SetPrinting(BOOL bPrinting) { m_bPrinting = bPrinting; }
    // The six header and footer texts with their page fields, in the page's label font.
    virtual void PrepareHeaderFooterDC(CDC* pDC);
    virtual void DrawHeaderFooter(CDC* pDC, CPrintInfo* pInfo);
    virtual void RestoreHeaderFooterDC(CDC* pDC);
    // The page's header and footer texts with their page fields, in the DC's font, in the bands
    // of the paper above and below the draw rectangle (null: both bands are the whole paper).
    static void DrawHeaderFooterBands(CDC* pDC, CFODataModel* pPage, const CRect* pDraw);
    // Host operations of printing: the host view's print step and its print preview.
    virtual void OnHostPrint(CDC*, CPrintInfo*) {}
    virtual BOOL DoPrintPreview(UINT, CView*, CRuntimeClass*, CPrintPreviewState*) { return FALSE; }
    int m_nHeaderFooterSavedDC = 0;
    // The passes of a screen or memory drawing after the selection feedback: in design mode the
    // page's guide lines, in run mode the frames of the hovered shape and of the edited control.
    virtual void DrawPageOverlay(CDC* pDC, const CRect& rcArea);
    virtual void DrawRunModeFrames(CDC* pDC);

    // ---- Creation-mode moves and the button release (canvas/input/foviewcore_createmove.cpp,
    // canvas/input/foviewcore_lbuttonup.cpp). Points in device units unless named logical.
    // Armed, pressed and dragging values of the drawing tools, free lines, links and the port tool.
    static BOOL IsCreationMoveMode(int nMode);
    // One move of those modes; FALSE when the move ends without the auto-scroll tail.
    virtual BOOL TrackCreationMove(UINT nFlags, const CPoint& ptDevice, BOOL* pbKeepAutoScroll);
    // The shape snap of a logical point (with bAxis also onto the axes through m_ptTrackStart):
    // snap cursor and guide moved to the snapped point; a guide shown before is erased when
    // nothing snaps. TRUE with *pOut the snapped point.
    virtual BOOL SnapCreationPoint(const CPoint& ptLogical, CPoint* pOut, BOOL bAxis);
    // A line end pulled onto the horizontal, vertical or diagonal through the start within the
    // page's hit width (logical units); nonzero when moved.
    virtual BOOL SnapLineEndToAxis(const CPoint& ptStart, CPoint* pOut, const CPoint& pt);
    // NOT-XOR frame around the port; drawn twice it is gone.
    virtual void DrawPortHighlight(CFODrawShape* pPort);
    // The outline of the tool of the mode at the point.
    void DrawCreationOutline(int nMode, const CPoint& ptDevice);
    // The releases that create shapes and those that finish geometric edits, links, points,
    // guides and table edges: nothing here, the common tail follows.
    virtual void CompleteCreationRelease(UINT nFlags, const CPoint& ptDevice);
    virtual void CompleteEditRelease(UINT nFlags, const CPoint& ptDevice);
    // The icon handles of the selected shape (the menu handle with a logical point); none here.
    virtual void ExecuteIconHandle();
    virtual void ShowIconHandleMenu(const CPoint& ptLogical, CFOViewCore* pCore);
    // The status texts of a release point.
    virtual void UpdateStatusTexts(const CPoint& ptDevice);
    // The listed shapes (the target left out) directly in front of or behind the target in the
    // page order, keeping their order, as one undo step; nonzero when it was recorded.
    virtual void PlaceInFrontOf(CFOCompList* pShapes, CFODrawShape* pTarget);
    virtual void PlaceBehind(CFOCompList* pShapes, CFODrawShape* pTarget);
    int PlaceByPick(CFOCompList* pShapes, CFODrawShape* pTarget, BOOL bInFront);
    // The release cases: the zoom band zooms (mode 3 after it; with bRepaintAfterScroll an
    // auto-scrolled canvas is repainted whole), the selection band selects, a press on the
    // selection clicks through into composites, the cell band selects cells.
    void FinishZoomBand(UINT nFlags, const CPoint& point, BOOL bRepaintAfterScroll);
    void FinishSelectBand(UINT nFlags, const CPoint& point, BOOL bTimerRan);
    void FinishPressOnSelection(const CPoint& point);
    void FinishCellBand(UINT nFlags, const CPoint& point);

    // ---- Shapes made and drags recorded at the release (canvas/input/foviewcore_createrelease.cpp,
    // canvas/input/foviewcore_editrelease.cpp). Creation ends the tool: select tool, arrow.
    void EndCreationTool();
    // The end point of a drawing tool snapped to shapes, else (bAxis) onto the axes through
    // m_ptTrackStart, else to the grid (bGridNeedsCtrl: only with Ctrl held). Logical units.
    CPoint SnapCreationEnd(const CPoint& ptLogical, BOOL bAxis, UINT nFlags, BOOL bGridNeedsCtrl);
    // A new segment from ptStart to ptEnd joined to an open line it starts or ends on (kind 0
    // points appended, 1 an arc, 2 a free point list, 3 a two-point curve); FALSE when no line
    // is there.
    virtual BOOL JoinOpenPathSegment(const CPoint& ptStart, const CPoint& ptEnd, int nKind,
                                     const std::vector<POINT>& points);
    // Point, segment, anchor, frame handle and port moves of m_pTrackShape by the offset.
    virtual void MoveShapePoint(int nIndex, int dx, int dy);
    virtual void MoveLinkSegment(int nIndex, int dx, int dy);
    virtual void MoveAnchor(int dx, int dy);
    virtual void MoveExtAnchor(int dx, int dy);
    virtual void MoveThirdAnchor(int dx, int dy);
    virtual void MoveFourAnchor(int dx, int dy);
    virtual void MoveFiveAnchor(int dx, int dy);
    virtual void MoveCenterAnchor(int dx, int dy);
    virtual void MoveTextAnchor(int dx, int dy);
    virtual void MoveVisioHandle(int dx, int dy);
    virtual void MoveLinkEndToPort(CFODrawShape* pPort);
    // Called with the tracked shapes when their drag ends; empty here.
    virtual void OnEndTrackMove(CFOCompList*) {}
    virtual void OnEndTrackResize(CFOCompList*) {}
    virtual void OnEndTrackPage(CFOCompList*) {}
    virtual void OnEndTrackRotate(CFOCompList*) {}
    // A rectangle tool's shape of a type the host makes itself (asking first, and making
    // nothing when cancelled); FALSE leaves it to the page.
    virtual BOOL CreateHostShape(int, const CRect&) { return FALSE; }
    // The insert-table dialog's answer: FALSE when cancelled.
    virtual BOOL AskTableLayout(int* pnColumns, int* pnRows, BOOL* pbColumnHeader, BOOL* pbRowHeader,
                                BOOL* pbGridLine);

    // ---- The Do operations of the handle drags (canvas/tracking/foviewcore_dodrag.cpp): each
    // records through the history and answers the action, or null (nothing, or a macro).
    virtual CFOBaseAction* DoSizeSpotAction(int nIndex, int dx, int dy);
    virtual CFOBaseAction* DoSizePortAction(CFODrawShape* pPort);
    virtual int DoTurnCornerDragAction(int nIndex, int dx, int dy);
    virtual CFOBaseAction* DoMoveAnchorAction(int dx, int dy);
    virtual CFOBaseAction* DoMoveExtAnchorAction(int dx, int dy);
    virtual CFOBaseAction* DoMoveThirdAnchorAction(int dx, int dy);
    virtual CFOBaseAction* DoMoveFourAnchorAction(int dx, int dy);
    virtual CFOBaseAction* DoMoveFiveAnchorAction(int dx, int dy);
    virtual CFOBaseAction* DoMoveTextAnchorAction(int dx, int dy);
    virtual CFOBaseAction* DoMoveCenterAnchorAction(int dx, int dy);
    virtual CFOBaseAction* DoMoveVisioHandleAction(int dx, int dy);
    virtual CFOBaseAction* DoAddSpotAction(CFODrawShape* pShape, int nIndex, int x, int y);
    virtual CFOBaseAction* DoRemoveSpotAction(CFODrawShape* pShape, int nIndex);

    // ---- Copies of the selection (canvas/edit/foviewcore_duplicate.cpp), one undo step each.
    virtual void CopySelectedShapes(CFOCompList* pOut);
    virtual void MoveShapesCopy(const POINT* pOffset);
    virtual void MirrorShapesCopy(const POINT* pFrom, const POINT* pTo);
    virtual void RotateShapesCopy(const int* pnAngle);
    virtual void SetShapesRect(CFOCompList* pShapes, const RECT* pTarget);
    BOOL m_bRenamePasted = FALSE;

    // ---- Link tools, routes and link ends (canvas/tracking/foviewcore_links.cpp).
    BOOL OnLinkToolCommand(UINT nID);
    BOOL OnUpdateLinkToolCommand(CCmdUI* pCmdUI);
    virtual void DrawLinkFeedback(const CPoint& ptDevice, int nType);
    // Both answer 0 for fewer than 2 points (unchanged), else 1.
    virtual int PrepareLinkRoute(CArray<CPoint, CPoint>& route);
    virtual int PrepareOrthogonalLinkRoute(CArray<CPoint, CPoint>& route);
    void OnRerouteAutomatically();
    void OnUpdateRerouteAutomatically(CCmdUI* pCmdUI);
    virtual void EndLinkDrawing(UINT nFlags, int x, int y);
    virtual void CancelPointDrawing();
    // The link's rubber band taken off the screen when it is shown, drawn once more as it was
    // last drawn (before the finishing click added its point).
    void EraseLinkBand();
    virtual void TrackLinkEndMove(UINT nFlags, int x, int y);
    virtual BOOL CanLinkShapes(CFODrawShape*, CFODrawShape*) { return TRUE; }
    CFODrawShape* m_pTrackPort = nullptr;
    int m_nRouteMargin = 40;

    // ---- Reload, units and ruler markers (canvas/tracking/foviewcore_reload.cpp).
    // FALSE when the file is missing or cannot be read; then the page is as it was.
    virtual BOOL LoadShapesFromFile(const CString& strPath, BOOL bAppend);
    // The shapes stored as a resource of the type (the id's low 16 bits), looked for with the
    // module's resource handle, then the program's; FALSE, the page as it was, when missing.
    virtual BOOL LoadShapesFromResource(UINT nId, LPCTSTR lpszType, BOOL bAppend);
    // The read shapes put on the page (replacing its shapes and history unless appending) and
    // the canvas laid out, ruled and printed anew; the container's references are released.
    virtual BOOL ReloadShapes(FOPContainer* pRead, BOOL bAppend, BOOL bFromFile);
    // Called when a reload has finished; empty here.
    virtual void OnShapesLoaded() {}
    // Besides the lengths: the snap tolerance, and the process-wide measuring DC, 10-point
    // length and label font (FOGlobalResources).
    virtual void ChangeMapMode(const int* pnMode);
    // 10 points in the canvas's logical units: the shared ten-point length and the distance
    // new dimension lines and arcs start with; 10 measuring units for the anchor shapes.
    void ApplyDefaultDistance();
    // A size in canvas units (points in the physical mapping modes) as the page's size.
    virtual void SetPageSizeInUnits(const SIZE* pSize);
    // The page made of printable areas across and down.
    virtual void SetPagesAcrossDown(const int* pnAcross, const int* pnDown);
    // The window of a window-control shape made as a child of the canvas window, or destroyed;
    // FALSE for any other shape.
    virtual BOOL CreateControlWindow(CFODrawShape* pShape);
    virtual BOOL DestroyControlWindow(CFODrawShape* pShape);
    // The host window goes: the owned objects are deleted, the unused shared GDI objects freed.
    virtual void OnDestroy();
    // Guide lines are not dragged from the rulers here: both answer 0 at once.
    virtual BOOL BeginGuideLineDrag(const CPoint&) { return FALSE; }
    virtual BOOL UpdateGuideLineCursor(const CPoint&) { return FALSE; }
    // The logical ranges a guide line spans: the client origin 400 pixels and the scroll
    // position out to each side.
    virtual void GetGuideLineExtent(int* px0, int* px1, int* py0, int* py1);
    virtual void ApplyMarginUnit();
    virtual void UpdateRulerPointMarker(const CPoint& ptDevice);
    virtual void UpdateRulerRectMarker(const CRect& rcDevice);
    virtual void SetZoomMode(int nMode);
    CString m_strLastLoadError;
    BOOL m_bMetricMargins = FALSE;
    int m_nDimExtC = 4000, m_nDimExtD = 17;
    // The last mouse point of a handle drag (device units).
    CPoint m_ptLastTrack;

    // ---- The refresh after a canvas macro (canvas/tracking/foviewcore_macrorefresh.cpp).
    virtual int UpdateAfterMacro(CFODirectActionMacro* pMacro, const int* pnKind, CFOCompList* pAffected);

    // ---- Right button, keys, wheel, double-click editing, tool and mode commands, in-place ends
    // (canvas/input/foviewcore_rbutton.cpp, _dblclick.cpp, _keys.cpp; canvas/commands/foviewcore_tools.cpp,
    // _inplaceend.cpp).
    // The guide feedback erased when shown; the select tool with the arrow.
    void EraseGuideFeedback();
    void BackToSelectTool();
    // The last mouse move run again with the modifiers now held.
    void ReplayMouseMove();
    // One shape's area with its handles repainted.
    virtual void RefreshShape(CFODrawShape* pShape);
    virtual void InvalidateShape(CFODrawShape* pShape) { RefreshShape(pShape); }
    // Text editing of the shape begun at the logical point (any edit running is ended first).
    BOOL StartTextEditOf(CFODrawShape* pShape, const CPoint& p);
    // A point put into the segment of the shape under the logical point, in point-edit mode;
    // FALSE when no segment lies there. bAnyLine: the form for links, lines and callouts.
    virtual BOOL InsertPointOnSegment(CFODrawShape* pShape, const CPoint& p, BOOL bAnyLine);
    // The ends of the multi-click tools by double-click (tracking modes 96, 99, 102, 105).
    virtual void EndClickToolByDoubleClick(int nMode);
    // Wheel notches of 120 scroll by 10 points; 1 always.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // Whether the canvas window can scroll on the axis (an enabled bar or the scroll style).
    virtual BOOL CanScrollAxis(BOOL bHorz);
    // The arrow keys of design mode: move, align, scale one shape or size the page form.
    virtual void ArrowKeyDown(UINT nChar, BOOL bShift, BOOL bCtrl);
    // The drawing-tool, selection-mode, design-mode, auto-pan and option commands; FALSE for
    // an id they do not carry.
    BOOL OnToolCommand(UINT nID);
    BOOL OnUpdateToolCommand(CCmdUI* pCmdUI);
    // Ending an in-place edit: a changed caption is one undoable change; a control's value is
    // set without an undo entry. A table without an active cell keeps its edit running.
    virtual void EndInplaceTextEdit(int a, int b, int c);
    virtual void EndInplaceControlEdit(int a, int b, int c);
    virtual void OnInplaceEditChange();
    // The form edit box's editor changed its text: a box that grows to its text grows with it.
    void OnFormEditChange();
    virtual void OnInplaceTextChanged(CFODrawShape*, const CString&) {}
    // WM_CTLCOLOR of the editors: the shape's brush, else the system colour's brush (0 for
    // scroll bars and unknown types).
    virtual CBrush* OnCtlColorChild(CDC* pDC, CWnd* pChild, UINT nCtlColor);
    virtual void OnSysColorChange();
    virtual BOOL OnQueryNewPalette();
    virtual void OnPaletteChanged(CWnd* pFocusWnd);
    BOOL m_bPaletteRealized = FALSE;

    // ---- Clipboard, drops, shape files, picture export, lock and view commands (canvas/edit,
    // canvas/commands).
    // The edit commands act on an open in-place editor, else (design mode) on the selection.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditClear();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateEditClear(CCmdUI* pCmdUI);
    // The ids 57632, 57634, 57635, 57637; FALSE for another id.
    BOOL OnEditCommand(UINT nID);
    BOOL OnUpdateEditCommand(CCmdUI* pCmdUI);
    // Unicode text, else 8-bit text; "" for none.
    CString GetClipboardText(COleDataObject* pData);
    virtual CObject* GetArchiveDocument() { return nullptr; }
    virtual void CollectSelectedShapes(FOPContainer* pOut);
    virtual void CollectDeletableSelection(CFOCompList* pOut);
    // The shape format (pool, count, shapes) and a PNG picture of the selection.
    virtual void CopyShapesToClipboard(FOPContainer* pShapes);
    // The shapes drawn on white into a bitmap, grown by dx, dy on each side.
    virtual void CopyShapesAsBitmap(CFOCompList* pShapes, int dx, int dy);
    virtual void DragShapesOut(FOPContainer* pShapes);
    // The drop source of a drag of shapes out of the canvas; null when none can be made.
    virtual COleDropSource* CreateDropSource();
    // One "Remove Shape" step: links at the removed ports broken, last children kept. 0.
    virtual int DeleteShapes(CFOCompList* pShapes);
    virtual CFOBaseAction* AddShapeCopy(CFODrawShape* pShape);
    // 12 points each way in logical units.
    virtual CPoint GetPasteOffsetStep();
    // The shape-format bytes of the shapes (prepared for saving), and the reverse: every shape
    // of a valid record, referenced, into pOut; FALSE with the reason (nothing in pOut) for
    // damaged data.
    BOOL WriteShapeRecord(FOPContainer* pShapes, std::vector<BYTE>& bytes);
    BOOL ReadShapeRecord(const BYTE* pData, std::size_t nSize, FOPContainer* pOut, CString* pError);
    // The paste of read shapes: offset by the paste point and offset, links joined among them,
    // one add step.
    void PasteShapeList(CFOCompList* pShapes, const CRect& rcBounds);
    CString m_strLastClipboardError;
    // Drops (canvas/edit/foviewcore_drop.cpp).
    virtual BOOL AcceptsOtherDropData(COleDataObject*) { return FALSE; }
    virtual void OnDropShapes(CFOCompList*, COleDataObject*) {}
    BOOL HasDropFormat(COleDataObject* pData);
    // The shape format as the clipboard and drags of this canvas name it.
    static UINT GetShapeFormat();
    virtual int DrawPageForOutput(CDC* pDC);
    virtual void ExpandCompositeInto(CFOCompList* pList, CFODrawShape* pComposite);
    RECT* GetShapesBoundRect(RECT* pRect, CFOCompList* pShapes);
    // A file dialog of an empty picture dropped: the picture shape of the file's type; FALSE
    // when cancelled.
    BOOL DropPictureFromFile(const CPoint& ptAt, const CSize& size);
    // A picture shape of the file placed at its own size with its top-left at the point; when
    // the file is no picture that loads, nothing is made and the user is told why.
    CFODrawShape* AddPictureFromFile(int nType, const CRect& rc, const CString& strPath);
    BOOL m_bDragFromThisPage = FALSE;
    // Shape files (canvas/edit/foviewcore_shapefiles.cpp): written beside the target and moved
    // over it; FALSE with the reason, naming the file, in m_strLastFileError.
    virtual BOOL SaveShapeListToFile(const CString& strPath, CObList* pShapes);
    virtual BOOL SaveShapesToFile(const CString& strPath, FOPContainer* pShapes);
    virtual BOOL SaveClipShapesToFile(const CString& strPath, FOPContainer* pShapes);
    virtual BOOL LoadClipShapesFromFile(const CString& strPath, FOPContainer* pOut, int* pnFlag);
    virtual BOOL LoadShapesFromFile(const CString& strPath, FOPContainer* pOut);
    virtual void AddShapesWithOffset(const CPoint* pOffset, FOPContainer* pShapes);
    // A page of shapes among the program's resources, its name and type each a text or a number;
    // FALSE when missing or unreadable.
    virtual BOOL LoadShapesFromResource(LPCTSTR lpszName, LPCTSTR lpszType, FOPContainer* pOut, int* pnFlag);
    CString m_strLastFileError;
    // Picture export (canvas/edit/foviewcore_export.cpp). Renderings answer as specified.
    virtual int RenderTileBitmap(CFOBitmap* pBitmap, CDC* pRefDC, const int* pnTile, int nUnused);
    virtual BOOL SaveTileAsBMP(const CString& strPath, const int* pnTile, int nUnused);
    virtual BOOL SaveTileAsJPEG(const CString& strPath, const int* pnTile, int nUnused);
    virtual int RenderRectBitmap(CFOBitmap* pBitmap, CDC* pRefDC, const CRect& rcLogical);
    virtual BOOL SaveRectAsBMP(const CString& strPath, const CRect& rcLogical);
    virtual BOOL SaveRectAsJPEG(const CString& strPath, const CRect& rcLogical);
    virtual void ExportRectDialog(const CRect& rcLogical);
    virtual CPoint* NearestGridPoint(CPoint* pOut, const CPoint& pt);
    virtual int RenderPageBitmap(CFOBitmap* pBitmap, CDC* pRefDC);
    virtual void ExportPageDialog();
    // The page as one bitmap record of an enhanced metafile in 0.01 mm.
    virtual BOOL WritePageEMF(std::vector<BYTE>& bytes, const CString& strDescription);
    virtual BOOL SavePageAsBMP(const CString& strPath);
    virtual BOOL SavePageAsEMF(const CString& strPath);
    virtual BOOL SavePageAsJPEG(const CString& strPath);
    virtual void DrawPageOutput(CDC* pDC);
    // Lock, snap and glue (canvas/commands/foviewcore_lock.cpp).
    void OnSnapToGrid();
    void OnUpdateSnapToGrid(CCmdUI* pCmdUI);
    void OnGlueToHandles();
    void OnSnapToHelpLines();
    void OnGlueToIntersections();
    void OnGlueToVertices();
    void OnUpdateGlueOption(CCmdUI* pCmdUI);
    void OnLock();
    void OnUnlock();
    void OnUpdateLock(CCmdUI* pCmdUI);
    void OnUpdateUnlock(CCmdUI* pCmdUI);
    BOOL OnLockCommand(UINT nID);
    BOOL OnUpdateLockCommand(CCmdUI* pCmdUI);
    virtual void FlashShapesInverted(CFOCompList* pShapes, int nCount);
    virtual void FlashShapesColored(CFOCompList* pShapes, int nCount, COLORREF crColor);
    // Fontwork and table insertion (canvas/commands/foviewcore_insert.cpp): 41270 a fontwork
    // shape of the word-art dialog's text at the client centre, 41289 a table of the insert-table
    // dialog's size; each insertion is one undoable step.
    virtual void OnDrawFontwork();
    virtual void OnInsertTable();
    // View commands, timers and run-mode hooks (canvas/commands/foviewcore_view.cpp).
    BOOL OnViewCommand(UINT nID);
    BOOL OnUpdateViewCommand(CCmdUI* pCmdUI);
    virtual void SaveSelectedShapes();
    virtual void OpenAppend();
    // The shapes of a shape file added to the page as a paste adds them; FALSE, the user told
    // why, when the file cannot be read.
    BOOL AppendShapesFile(const CString& strPath);
    virtual void RefitPageOnSize();
    virtual UINT SetShapeTimer(CFODrawShape* pShape, UINT nElapse);
    virtual void KillShapeTimer(UINT nId);
    virtual void OnShapeTimer(const UINT* pnId);
    virtual BOOL AutoScrollStep(const CPoint& ptMouse, CSize& delta);
    // The band or drawing tool's figure of the tracking mode drawn once more at the last
    // feedback point (which erases it when it is shown); FALSE for modes without one.
    BOOL DrawBandFeedbackAgain();
    // The frame of a move or resize drag taken off the overlay before the page scrolls under
    // it (FALSE for other modes), and drawn again where the shapes now go.
    BOOL EraseScrolledDragFrame();
    void RedrawScrolledDragFrame();
    // The ghosts of the shapes being dragged drawn once more where they are, in logical units
    // (XOR: a first call takes them off, a second puts them back); FALSE for modes without.
    BOOL DrawTrackGhostsAgain();
    // The mark of the turned rotation handle taken off (drawn at m_ptRotateHandlePoint while a
    // rotation is dragged), when one is shown.
    void EraseRotateHandleMark(CDC* pDC);
    virtual void CommitInplaceEditOnMouseUp();
    virtual void OnMenuButtonCommand(CFODrawShape* pShape, const CString& strText);
    void OnMenuButtonItem(CFODrawShape* pShape, const CString& strValue) override { OnMenuButtonCommand(pShape, strValue); }
    virtual void RunMenuButtonItem(CFODrawShape* pShape, const int* pnKind, const CString& strText);
    virtual void RedrawAnimatedShape(CFODrawShape* pShape);
    // Whether the shape is a move path whose knob a run-mode drag moves along it.
    static BOOL IsDraggingKnobTrack(CFODrawShape* pShape);
    // Whether the shape is a vessel whose level a run-mode drag sets.
    static BOOL IsDraggingLevel(CFODrawShape* pShape);
    CPoint m_ptLastMouse;

    // ---- Table cells, context icons, run-mode services (canvas/commands/foviewcore_tablecells.cpp,
    // _icons.cpp, _runmode.cpp).
    // The single selected shape when it is a table, else null.
    virtual CFOPTableShape* GetSelectedTable();
    // The eleven cell commands on the selected cells of the selected table, each one undoable
    // key-data step (the dialog ones only after OK with a change).
    virtual void OnTableInsertRowBefore();
    virtual void OnTableInsertRowAfter();
    virtual void OnTableInsertColumnBefore();
    virtual void OnTableInsertColumnAfter();
    virtual void OnTableDeleteRows();
    virtual void OnTableDeleteColumns();
    virtual void OnTableMergeCells();
    virtual void OnTableSplitCells();
    virtual void OnTableCellFill();
    virtual void OnTableCellFont();
    virtual void OnTableCellBorder();
    void OnUpdateTableCommand(CCmdUI* pCmdUI);
    // The cell command of an icon id (31005-31014, 31020); bByCommand for the command ids, whose
    // insert and delete steps carry flag 1 and whose merge refuses spans above 1000.
    virtual void RunTableCellCommand(int nIconId, BOOL bByCommand);
    // The action a cell command records; it takes the table's key data before.
    virtual CFOPTableKeyDataAction* NewTableKeyDataAction(CFOPTableShape* pTable);
    // Context icons: 800 first, then the commands of the shape's kind.
    virtual void BuildContextIcons(CFODrawShape* pShape);
    // Runs the command of m_nPressedIconHandleId (the choice command).
    virtual void ExecuteContextCommand();
    // The state menu of the single selected shape at a logical point: its choices (31050 + i,
    // checked when in the state string), then the other icons' commands. The selection count
    // when it is not 1, else 0.
    virtual int ShowStateMenu(const CPoint& ptLogical);
    // Shows a pop-up menu at a screen point for the owner window.
    virtual void TrackContextMenu(CMenu* pMenu, const CPoint& ptScreen, CWnd* pOwner);
    // The first ancestor of the canvas window that is not a child window.
    CWnd* GetTopLevelHostWnd();
    // Ids 30999-31100 of the hosts: run mode the open menu control's command, design mode a
    // choice of the single selected shape or a context command.
    virtual void OnMenuShapeCommand(UINT nID);
    // Both back outputs get the same colour: the first selected shape's, else the page's. TRUE.
    virtual BOOL GetCurrentColors(COLORREF* pcrBack, COLORREF* pcrBack2, COLORREF* pcrFont);
    virtual void RecreateInplaceEditor();
    virtual void UpdatePageFromPrinter();
    // The second point onto the horizontal, vertical or 45-degree line through the first, the
    // longer leg kept.
    virtual void SnapSegmentAngle(POINT* pFirst, POINT* pSecond);
    // A centred page that fits the client area on an axis gets no scroll range there.
    virtual void FitScrollRange(SIZE* pRange);

    // ---- Property dialogs, text commands, history commands (canvas/commands/foviewcore_propdlgs.cpp,
    // _textprops.cpp, _history.cpp). The dialogs run through the property dialog runners; a
    // change is one CFOMultiShapePropAction through the page's history, recorded only after OK
    // with the dialog's changed flag. Each per-shape operation answers TRUE when it recorded.
    virtual BOOL EditShapeBullets(CFODrawShape* pShape);
    // Line, text and fill of the selected table run its cell border, font and fill commands.
    virtual BOOL EditShapeLine(CFODrawShape* pShape);
    virtual BOOL EditShapeText(CFODrawShape* pShape);
    // A picture opens its own dialog instead.
    virtual BOOL EditShapeFill(CFODrawShape* pShape);
    virtual BOOL EditShapeProtection(CFODrawShape* pShape);
    virtual BOOL EditShapeShadow(CFODrawShape* pShape);
    // Word art, the extension line, else the shape's own custom dialog.
    virtual BOOL EditShapeCustom(CFODrawShape* pShape);
    // The shape placed into the entered rectangle, then turned by the entered angle.
    virtual BOOL EditShapePosition(CFODrawShape* pShape);
    virtual BOOL EditShapeEvents(CFODrawShape*) { return FALSE; }
    // Links, lines, arcs, dimension lines, callouts, free lines, Bezier lines and paths.
    virtual BOOL IsArrowCapableShape(CFODrawShape* pShape);
    // The selection commands: one shape goes to its per-shape operation, several share one
    // dialog filled from the sample shape.
    void OnLineProperties();
    void OnFillProperties();
    void OnShadowProperties();
    void OnProtectionProperties();
    void OnEventOptions();
    // Repaints the selection; no dialog.
    void OnPortProperties();
    void OnSettingKeyValues() {}
    void OnPropertyManager() {}
    void OnUpdatePropertyCommand(CCmdUI* pCmdUI);
    void OnUpdatePortProperties(CCmdUI* pCmdUI);
    void OnUpdatePropertyManager(CCmdUI* pCmdUI);
    // The CFOPortShape objects of the selection.
    int GetSelectedPortCount();
    // The shared text and bullets dialogs of a selection of two or more shapes.
    BOOL EditSelectionText();
    BOOL EditSelectionBullets();
    void OnTextProperties();
    void OnBullets();
    void OnUpdateBullets(CCmdUI* pCmdUI);
    // An open in-place editor or control undoes its own typing; else the page's history.
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // Every shape that is not delete-protected, as one undo step.
    void OnEditClearAll();
    void OnUpdateEditClearAll(CCmdUI* pCmdUI);
    // The base with a blank and the suffix inserted before its tab (or appended).
    static CString FormatUndoMenuText(const CString& strBase, const CString& strSuffix);
    void OnPageNumber();
    void OnPositionAndSize();
    void OnUpdatePositionAndSize(CCmdUI* pCmdUI);
    void OnCustomProperties();
    void OnFormOptions() { EditFormOptions(); }
    virtual void EditFormOptions() {}
    void OnExport() { ExportPageDialog(); }
    void OnShapesList();

    // ---- Cached statistics of the selection that the update handlers read: recomputed once
    // after the selection list changed (its change stamp moved).
    struct FOSelectionStats {
        unsigned nStamp = ~0u;
        int nCentrePorts = 0;      // selected shapes with a centre port, counted up to 2
        BOOL bAllOpenLines = FALSE;  // every selected shape is an open line
    };
    const FOSelectionStats& GetSelectionStats();
    FOSelectionStats m_selectionStats;

    // ---- Fields: window, page and tool
    CWnd* m_pHostWnd = nullptr;
    CFODataModel* m_pModel = nullptr;
    int m_nDrawShapeType = 0;
    int m_nTrackMode = 0;
    BOOL m_bForceConstrain = FALSE;
    CPoint m_ptCreateAnchor;
    CPoint m_ptTrackStart;
    CPoint m_ptMouseMove;
    CSize m_sizeTrackOffset;
    int m_nTrackHandle = 0;
    CFODrawShape* m_pTrackShape = nullptr;
    CFODrawShape* m_pToolShape = nullptr;  // referenced
    CFODrawShape* m_pEditTextShape = nullptr;     // referenced
    CFODrawShape* m_pEditControlShape = nullptr;  // referenced
    // The in-front/behind picks' target holds a reference: an undo or delete during the pick
    // may take it off the page and free it while it is still highlighted.
    void SetPickTarget(CFODrawShape* pShape);
    CFODrawShape* m_pPickTarget = nullptr;
    CFODrawShape* m_pMouseOverShape = nullptr;  // referenced
    BOOL m_bActive = FALSE;
    int m_nCursorId = 28251;
    HCURSOR m_hCurrentCursor = nullptr;
    CPoint m_ptPasteAt{-1, -1};
    CSize m_sizePasteOffset;
    CRect m_rcPrint;
    BOOL m_bPrinting = FALSE;
    int m_nPrintPageIndex = -1;

    CFOViewDropTarget m_dropTarget;
    CFOToolTipsWnd m_toolTips;

    // Lists (each holds counted references)
    CFOCompList m_listSelected;
    CFOCompList m_listPrevSelected;
    CFOCompList m_listPressSelection;
    CFOCompList m_listTrackShapes;
    CFOCompList m_listDroppedShapes;
    CFOCompList m_listActorSource;
    CFOCompList m_listActorResult;
    CFOShapeActorManager m_actors;
    CArray<CPoint, CPoint> m_arClickPoints;
    CArray<CPoint, CPoint> m_arMultiFrameHandles;
    CFOShapeHandleList m_drawnHandles, m_resizeHandles, m_specialHandles, m_vertexHandles, m_linkControlHandles;
    CFOShapeHandleArray m_portMarkers;
    std::vector<std::unique_ptr<CFOBaseProperties>> m_defaultProperties;
    std::vector<std::unique_ptr<FOCanvasListener>> m_listOwnedObjects;
    std::map<UINT, CFODrawShape*> m_timerShapes;
    FOFraction m_fracTrack;

    // Options and modes
    int m_nTabOrderEditing = 0, m_nTabOrderCounter = 0;
    BOOL m_bRefreshEach = FALSE;
    BOOL m_bPressedOnShape = FALSE;
    DWORD m_dwSelectionMarker = 0;
    CFOCompList m_listSelectionBackup;
    BOOL m_bRulerUnitChanged = FALSE;
    BOOL m_bSelectionChanged = TRUE;
    BOOL m_bMultiFrameRotatable = TRUE, m_bMultiFrameEnabled = TRUE;
    int m_nLinkToolVariant = 1;
    BOOL m_bEditPoints = FALSE;
    BOOL m_bShowGrid = FALSE;
    BOOL m_bBandWhollyInside = TRUE;
    BOOL m_bHandlesShown = TRUE;
    BOOL m_bMultiSelectMode = FALSE;
    BOOL m_bHandleHidingEnabled = FALSE;
    BOOL m_bSnapToShapes = TRUE;
    int m_nAngleStep = 150;
    BOOL m_bSnapAngles = TRUE;
    BOOL m_bFreeRotate = TRUE, m_bSavedFreeRotate = TRUE;
    BOOL m_bSavedFrameHandles = TRUE;
    BOOL m_bTransformMirror = FALSE, m_bTransformShear = FALSE, m_bTransformBend = FALSE;
    CString m_strCrossText, m_strPositionText, m_strSizeText;
    CString m_strUndoMenuText, m_strRedoMenuText;
    CPoint m_ptGuideFeedback{-3421, -3421};
    BOOL m_bDrawFromCenter = FALSE;
    BOOL m_bSelectBandEllipse = FALSE;
    int m_nPressedIconHandleId = 6000;
    BOOL m_bHoverHighlight = FALSE;
    BOOL m_bMasterPageMode = FALSE;
    BOOL m_bPageModeOption = FALSE;
    int m_nMoveThreshold = 2;
    BOOL m_bAllowMainObject = TRUE;
    BOOL m_bJoinOpenPaths = TRUE;
    UINT m_nNextTimerId = 13111;
    int m_nResizeDirection = -1;
    BOOL m_bZoomSnap25 = FALSE;
    BOOL m_bExpandDroppedComposites = FALSE;
    BOOL m_bPageReloaded = FALSE;
    BOOL m_bAutoScrolled = FALSE;
    BOOL m_bDrawingToBitmap = FALSE;
    CRect m_rcDrawnPage;
    BOOL m_bDoubleClicked = FALSE;
    CPoint m_ptRotateHandleStart{-1, -1};
    CSize m_sizeTile{500, 500};
    int m_nTileIndex = 0;
    BOOL m_bCreateRulers = TRUE;
    int m_nScrollLine = 10;
    CSize m_sizeHandle{3, 3};
    FORulerBar* m_pHorzRuler = nullptr;  // owned; made by the ruler library's maker, when installed
    FORulerBar* m_pVertRuler = nullptr;
    std::unique_ptr<CMenu> m_pContextMenu;
    // Feedback pens and brushes, referenced, made on first use.
    CFOPenObject* m_pFocusFramePen = nullptr;
    CFOPenObject* m_pEditFramePen = nullptr;
    CFOPenObject* m_pTrackPen = nullptr;
    CFOPenObject* m_pSelectionOutlinePen = nullptr;
    CFOPenObject* m_pGuideLinePen = nullptr;
    CFOPenObject* m_pOutlinePen = nullptr;
    CFOPenObject* m_pRubberBandPen = nullptr;
    CFOBrushObject* m_pSelectBrush = nullptr;
    CFOBrushObject* m_pLockedHandleBrush = nullptr;
    CFOBrushObject* m_pHandleFillBrush = nullptr;
    CFOBrushObject* m_pMarkedHandleBrush = nullptr;
    // The axis of the free-mirror mode (owned).
    CObject* m_pMirrorAxis = nullptr;
    // Records of four values that the insert tools place.
    std::vector<std::array<int, 4>> m_insertValues;

    // Geometry
    double m_dScaleX = 1.0, m_dScaleY = 1.0;
    int m_nMinZoom = 1, m_nMaxZoom = 2000, m_nZoomStep = 5;
    int m_nZoomMode = 1;
    CPoint m_ptScroll;
    CSize m_sizeWindowExt{1, 1}, m_sizeViewportExt{1, 1};
    int m_nMapMode = MM_ANISOTROPIC;
    BOOL m_bLayoutDirty = FALSE;
    CRect m_rcMargins;
    CRect m_rcExtraInsets;
    CRect m_rcPageExtent;
    int m_nYDirection = 1;
    BOOL m_bTrueSize = FALSE;
    BOOL m_bScrolled = TRUE;
    int m_nExtraExtent = 4000;

    // Off-screen buffer and update lock
    BOOL m_bDoubleBuffer = TRUE;
    std::unique_ptr<CDC> m_pOffscreenDC;
    std::unique_ptr<CBitmap> m_pOffscreenBitmap;
    int m_nBufferSpare = 80;
    CRect m_rcPending;
    BOOL m_bUpdateLock = FALSE;
    BOOL m_bShowGuides = TRUE, m_bGuidesPending = FALSE, m_bGuideRectPending = FALSE;
    CPoint m_ptGuide;
    CRect m_rcGuide;

    std::unique_ptr<FOZoomHistory> m_pZoomHistory;

protected:
    // The listener of an owner, or end.
    std::vector<std::unique_ptr<FOCanvasListener>>::iterator FindListener(const void* pOwner, bool bLast);
    // The union of the drawing rectangle with the model's update rectangle, or empty.
    CRect ClipToModelUpdate(const CRect& rcLogical);

public:
    // ---- Layer operations of the layer dialogs (canvas/commands/foviewcore_layers.cpp)
    // Adds a layer named strName, or a fresh "Layer%u" when it is empty or taken; strUsed gets
    // the name used.
    virtual void AddLayer(CString& strUsed, const CString& strName);
    // The layer and those of its shapes not protected from deletion, their links broken, as
    // one "Remove Layer" step; nothing without such a layer.
    virtual void RemoveLayer(const CString& strName);
    // The history's result.
    virtual int RenameLayer(const int& nLayerId, const CString& strName);
    // The layer's visible, lock and print-protect settings, and the same on its shapes.
    virtual void SetLayerSettings(const int& nLayerId, BOOL bVisible, BOOL bLocked, BOOL bPrintProtect);
    // Between the two the layer operations run at once but are held back: the end records them
    // as one undo step (bKeep) or undoes them all and gives the current layer back.
    void BeginLayerBatch();
    void EndLayerBatch(BOOL bKeep);
    BOOL InLayerBatch() const { return m_pLayerBatch != nullptr; }

protected:
    // The history the layer operations record in: the batch's while one is open.
    ActionHistory& GetLayerHistory();
    // Actions that give the layer's shapes the visible, lock and print-protect settings that
    // differ between the two copies.
    void AddLayerShapeSettings(CFODirectActionMacro* pMacro, const CFOPLayer& before, const CFOPLayer& after);
    ActionHistory* m_pLayerBatch = nullptr;
    int m_nBatchCurrentLayer = 0;  // the layer id with the current mark at the start, 0 none
    std::vector<CFOPLayer> m_batchLayers;  // the layers at the start

public:
    // ---- Layer commands, shape layer change, guide lines, grid and margins
    // (canvas/commands/foviewcore_layers.cpp, canvas/commands/foviewcore_guides.cpp)
    // The layer at the old place moved to the new one; the history's result (0 for no layer).
    virtual int MoveLayer(const int& nFrom, const int& nTo);
    // The layer's shapes repainted with their margins.
    virtual void RedrawLayer(const int& nLayerId);
    // "Assign to Layer": the selection onto the chosen layer, or off its layers for none.
    void OnAssignToLayer();
    // "Layers Properties": the layer list dialog, then the changed visible, lock and
    // print-protect settings on the shapes of each layer as one "Properties of Layer" step.
    void OnLayersProperties();
    // "Shapes List..." and "Layers Properties": enabled in design mode.
    void OnUpdateLayerCommand(CCmdUI* pCmdUI);
    // The shapes onto the named layer with its visible, lock and print-protect settings, as one
    // step; nothing for an empty list or an unknown name.
    virtual void MoveShapesToLayer(CFOCompList* pShapes, const CString& strName);
    // The guide line under the device point at a right press (4 pixels), or none.
    void PickHelpLineMenu(const CPoint& ptDevice);
    // That guide line while the page still holds it; null once the page changed, reloaded or
    // lost it.
    CFOPHelpLine* GetHelpLineMenu();
    void OnSnapLine();
    void OnUpdateSnapLine(CCmdUI* pCmdUI);
    void OnDeleteSnapLine();
    void OnUpdateDeleteSnapLine(CCmdUI* pCmdUI);
    void OnLockSnapLine();
    void OnUpdateLockSnapLine(CCmdUI* pCmdUI);
    void OnUnlockSnapLine();
    void OnUpdateUnlockSnapLine(CCmdUI* pCmdUI);
    void OnGridLine();
    void OnUpdateGridLine(CCmdUI* pCmdUI);
    void OnMarginLine();
    void OnUpdateMarginLine(CCmdUI* pCmdUI);
    // The "Grid" dialog; its update row is empty.
    void OnGridProperties();
    // The commands above by id; FALSE for an id they do not carry.
    BOOL OnGuideLayerCommand(UINT nID);
    BOOL OnUpdateGuideLayerCommand(CCmdUI* pCmdUI);

protected:
    // Set while "Layers Properties" runs its dialog: the command, not the dialog's batch, brings
    // the shapes in line.
    BOOL m_bLayerShapesByCommand = FALSE;
    // The guide line of the last right press, known by its page and serial number; never read
    // through the pointer before the page is found to hold it.
    CFOPHelpLine* m_pHelpLineMenu = nullptr;
    CFODataModel* m_pHelpLineMenuPage = nullptr;
    UINT m_nHelpLineMenuSerial = 0;
};

// Registered canvas messages.
UINT FOGetViewUpdateMessage();
UINT FOGetActivateViewMessage();
UINT FOGetDeactivateViewMessage();
UINT FOGetCoreMessage();
// The mapping mode stored last by a canvas, for the rulers.
int FOGetCurrentMapMode();
// Sends the message to every top-level window of the program.
void FOBroadcastToThreadWindows(UINT nMessage, WPARAM wParam, LPARAM lParam);
// The process-wide glue switch (off by default): the snap, grid and glue commands are
// available only while it is on.
void FOSetGlueEnabled(BOOL bEnabled);
BOOL FOIsGlueEnabled();

// Small helpers of the canvas.
CFODrawShape* FOGetListItemAt(const CFOCompList* pList, int nIndex);
// Left and top raised to 0 at least, right and bottom to 40, after normalising.
void FONormalizeFormRect(RECT* pRect);
// Whether the points differ by at least the distance on either axis.
BOOL FOPointsMovedBy(const POINT& a, const POINT& b, int nDistance);
// The first non-null shape of the list, null for none.
CFODrawShape* FOFirstShapeOfList(CFOCompList* pList);
// Normalised only when right < left or bottom < top.
void FONormalizeRectIfNeeded(RECT* pRect);

// The gap between neighbouring copies of a page that a page part draws as a grid (logical units).
constexpr int FOPrintCopyGap = 4;
// The spacing between the pages of a tabbed document printed as tiles.
constexpr int FOPrintCopySpacing = 0;
