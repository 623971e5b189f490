// The canvas core's state and lifecycle: the page it shows, default property objects,
// listeners, port markers, shape-kind tests, point constraints and the canvas messages.
#include "foviewcore.h"

#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "dc.h"
#include "dc/fobufferdc.h"
#include "feedback/fofeedback.h"
#include "feedback/fotrackguide_p.h"
#include "fozoomhistory.h"
#include "geometry/fomatrix.h"
#include "menu.h"
#include "lines/fopathshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "property/fogdiobjects.h"
#include "property/foproperties.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "support/foglobals.h"
#include "view/forulerhost.h"
#include "windc.h"
#include "winapp.h"
#include "wnd.h"

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------------------------------
// Canvas DC

FOCanvasClientDC::FOCanvasClientDC(CFOViewCore* pCore, BOOL bPrepare)
{
    // A null core and a core without a window end up alike: no handle, so the one-pixel DC below
    // is used.
    CWnd* pWnd = pCore ? pCore->GetCanvasWnd() : nullptr;
    const HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // A handle whose window has gone gives no device context.
    if (hWnd && !CWnd::IsWindowHandle(hWnd))
        throw CResourceException();
    if (hWnd) {
        // The screen's resolution without touching the window's pixels: the canvas only maps
        // through it (a client DC of ours is the window's feedback overlay).
        auto pDC = std::make_unique<CDC>();
        // The new DC goes into m_pDC only once it has been created, so a failure throws with the
        // local object still owning it.
        if (!pDC->CreateCompatibleDC(nullptr))
            throw CResourceException();
        m_pDC = std::move(pDC);
    } else {
        // No window yet: a DC of one pixel carries the mapping.
        m_pDC = std::make_unique<CImageDC>(1, 1);
    }
    // Without a core there is no mapping to take over, so the DC stays in its default state even
    // when bPrepare is set.
    if (bPrepare && pCore)
        pCore->PrepareDC(m_pDC.get(), TRUE);
}

FOCanvasClientDC::~FOCanvasClientDC() = default;

// ---------------------------------------------------------------------------------------
// Registered messages

UINT FOGetViewUpdateMessage()
{
    // Windows gives every caller that registers the same string the same number for the session,
    // so sender and receiver agree as long as the text matches exactly. The static asks once and
    // keeps the answer; the three functions below work the same way.
    static const UINT n = RegisterWindowMessage(u"FOP_WM_VIEW_UPDATE");
    return n;
}

UINT FOGetActivateViewMessage()
{
    static const UINT n = RegisterWindowMessage(u"FOP_WM_ACTIVATE_VIEW");
    return n;
}

UINT FOGetDeactivateViewMessage()
{
    static const UINT n = RegisterWindowMessage(u"FOP_WM_DEACTIVATE_VIEW");
    return n;
}

UINT FOGetCoreMessage()
{
    static const UINT n = RegisterWindowMessage(u"FOP_WM_COREMSG");
    return n;
}

// SendMessage returns only after a window has handled the message, so the windows are served one
// after another and the call comes back when the last is done.
void FOBroadcastToThreadWindows(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    for (CWnd* pWnd : CWnd::GetTopLevelWindows())
        if (pWnd && pWnd->GetSafeHwnd())
            pWnd->SendMessage(nMessage, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Helpers

CFODrawShape* FOGetListItemAt(const CFOCompList* pList, int nIndex)
{
    // The list has no random access, so the index is reached by walking from the head. An index
    // past the end costs a full walk and gives null, as a negative index does at once.
    if (!pList || nIndex < 0)
        return nullptr;
    CFOCompList::POSITION pos = pList->GetHeadPosition();
    for (int i = 0; pos; ++i) {
        CFODrawShape* pShape = pList->GetNext(pos);
        if (i == nIndex)
            return pShape;
    }
    return nullptr;
}

// The limits apply to the edges, not to the size: (-10, 5, 20, 30) becomes (0, 5, 40, 40), while a
// form from 100 to 110 stays 10 wide.
void FONormalizeFormRect(RECT* pRect)
{
    if (!pRect)
        return;
    CRect rc(*pRect);
    // Swapped edges must be put in order first. Otherwise the limits would be applied to the wrong
    // sides, and the result could end with its right edge left of its left one.
    rc.NormalizeRect();
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::max<LONG>(rc.right, 40);
    rc.bottom = std::max<LONG>(rc.bottom, 40);
    *pRect = rc;
}

// The distance is tested on each axis alone, not along the diagonal. With nDistance 4, a move of
// (3, 3) is still no move, while (4, 0) is one.
BOOL FOPointsMovedBy(const POINT& a, const POINT& b, int nDistance)
{
    return std::abs(a.x - b.x) >= nDistance || std::abs(a.y - b.y) >= nDistance;
}

// ---------------------------------------------------------------------------------------
// Construction

namespace {

// The outlines of a path shape, for the selection's path queries.
void CopyPathPolygon(CFODrawShape* pShape, FOPSimpleCompositePolygon& polygon)
{
    // For another kind of shape the polygon is left just as the caller passed it in.
    if (auto* pPath = dynamic_cast<CFOPathShape*>(pShape))
        pPath->GetPolygonCopy(polygon);
}

}  // namespace

CFOViewCore::CFOViewCore()
    : m_fracTrack(1, 1), m_strUndoMenuText(FOActionString(IDS_FOACTION_MENU_UNDO)),
      m_strRedoMenuText(FOActionString(IDS_FOACTION_MENU_REDO)),
      m_pZoomHistory(std::make_unique<FOZoomHistory>(this))
{
    // The global frame-handle setting is noted before any transform mode of this canvas can begin.
    m_bSavedFrameHandles = FOGetGlobalResources().m_bWithFrameHandles;
    FOShapeListHooks& hooks = FOGetShapeListHooks();
    // The hook is shared by all shape lists, so it is filled only when empty and one already
    // installed is kept. It points to a free function that uses no canvas, so it stays valid after
    // this canvas is gone.
    if (!hooks.pfnCopyCompositePolygon)
        hooks.pfnCopyCompositePolygon = &CopyPathPolygon;
}

CFOViewCore::~CFOViewCore()
{
    m_drawnHandles.RemoveAll();
    m_resizeHandles.RemoveAll();
    m_specialHandles.RemoveAll();
    m_vertexHandles.RemoveAll();
    m_linkControlHandles.RemoveAll();
    m_listPrevSelected.RemoveAll();
    m_listPressSelection.RemoveAll();
    // Nothing paints from here on.
    m_bUpdateLock = TRUE;
    // The frame-handle setting is global and outlives the canvas, so a canvas that goes away in
    // the middle of a shear, bend or mirror mode still has to run the restore.
    if (m_bTransformShear || m_bTransformBend || m_bTransformMirror)
        RestoreFrameHandles();
    ClearPortMarkers();
    m_pZoomHistory.reset();
    if (m_pModel) {
        // The control windows are let go while the model can still be walked, before the canvas
        // signs off as its observer. The qualified call names this class's version, which is also
        // the one a virtual call would reach during destruction.
        for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
            CFOViewCore::DetachControlWindows(m_pModel->GetShapeAt(i));
        m_pModel->RemoveObserver(this);
    }
    ReleaseEditShapes();
    SetHoverFormShape(nullptr);
    CFOViewCore::SetMouseOverShape(nullptr);
    m_pContextMenu.reset();
    delete m_pMirrorAxis;
    delete m_pHorzRuler;
    delete m_pVertRuler;
    m_pMirrorAxis = nullptr;
    m_pHorzRuler = m_pVertRuler = nullptr;
    // The pointer is taken by reference so that the member itself becomes null after its Release.
    // A member that was never set is passed over.
    auto release = [](auto*& p) {
        if (p)
            p->Release();
        p = nullptr;
    };
    release(m_pFocusFramePen);
    release(m_pEditFramePen);
    release(m_pTrackPen);
    release(m_pSelectionOutlinePen);
    release(m_pGuideLinePen);
    release(m_pOutlinePen);
    release(m_pRubberBandPen);
    release(m_pSelectBrush);
    release(m_pLockedHandleBrush);
    release(m_pHandleFillBrush);
    release(m_pMarkedHandleBrush);
    if (m_pToolShape) {
        m_pToolShape->Release();
        m_pToolShape = nullptr;
    }
    // Assigning null lets go of the port held here. The cast gives the null a shape pointer type.
    FOAssignHeldRef(&m_pHighlightedPort, static_cast<CFODrawShape*>(nullptr));
    DeselectOffscreenObjects();
    m_listDroppedShapes.RemoveAll();
    m_defaultProperties.clear();
    m_listSelected.RemoveAll();
    m_arClickPoints.RemoveAll();
    m_arMultiFrameHandles.RemoveAll();
    m_insertValues.clear();
    FOReleaseSharedObjects();
    m_bUpdateLock = FALSE;
}

// ---------------------------------------------------------------------------------------
// Model

void CFOViewCore::AttachModel(CFODataModel* pModel)
{
    // Null is ignored and does not detach: the model attached before stays in place.
    if (!pModel)
        return;
    // This part runs only for a real change of page and while m_pModel is still the old one,
    // because the calls in it work on the old page's shapes. Attaching the same model again keeps
    // selection and focus.
    if (m_pModel && m_pModel != pModel) {
        // Nothing of the page shown so far stays with the canvas: an edit is ended, and the
        // selection, the shapes under the mouse and the run-mode focus are let go.
        EndInplaceEdit();
        ClearSelection(FALSE, TRUE, TRUE);
        m_listPrevSelected.RemoveAll();
        m_listPressSelection.RemoveAll();
        SetMouseOverShape(nullptr);
        SetHoverFormShape(nullptr);
        SetPickTarget(nullptr);
        FOAssignHeldRef(&m_pHighlightedPort, static_cast<CFODrawShape*>(nullptr));
        m_pFocusShape = nullptr;
        m_bFocusPending = FALSE;
        // The windows of the page's window controls stood on this canvas.
        for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
            DetachControlWindows(m_pModel->GetShapeAt(i));
    }
    // This also runs when the same model is attached again, so the canvas is taken off before it
    // is added and does not stand twice in the observer list.
    if (m_pModel)
        m_pModel->RemoveObserver(this);
    m_pModel = pModel;
    pModel->AddObserver(this);
    pModel->SetMeasureUnitValue(m_nMapMode);
    // The outline follows the page extent, clockwise from the top left: an extent of (0, 0, 800,
    // 600) gives (0, 0), (800, 0), (800, 600), (0, 600). The points are set first because the
    // extra rectangle is read from the shape they define.
    if (CFODrawShape* pOutline = pModel->GetOutlineShape()) {
        const CRect rc = GetModelPageRect();
        const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
        const int nCount = 4;
        pOutline->SetPoints(corners, &nCount);
        pOutline->SetExtraRect(pOutline->GetNormalRect());
        pOutline->UpdateBounds();
    }
    for (int i = 0; i < pModel->GetShapeCount(); ++i)
        if (CFODrawShape* pShape = pModel->GetShapeAt(i))
            pShape->SetView(this);
    // The hook comes last, so an override finds the model, the outline and the view of the shapes
    // already set.
    OnModelAttached(pModel);
}

CRect CFOViewCore::GetModelPageRect() { return m_pModel ? m_pModel->GetExtentRect() : CRect(); }

// ---------------------------------------------------------------------------------------
// Cursor and activation

void CFOViewCore::SetCurrentCursor(const int* pnCursorId)
{
    if (!pnCursorId)
        return;
    m_nCursorId = *pnCursorId;
    SetCanvasCursor(m_nCursorId);
    // A tool's cursor ends the shear, bend and free-mirror modes; the mirror axis's own drag
    // (38, 41) keeps its mode.
    if ((m_bTransformShear || m_bTransformBend || m_bTransformMirror) && m_nTrackMode != 38 && m_nTrackMode != 41)
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
    // The rectangle is invalidated before the target is dropped, as its bounds can only be read
    // while the pointer is still held.
    if (m_pPickTarget) {
        InvalidateShapeRect(m_pPickTarget->GetBoundRect());
        SetPickTarget(nullptr);
    }
}

void CFOViewCore::OnActivateView(BOOL bActivate, CWnd* pActivateView, CWnd* pDeactiveView)
{
    const UINT nMessage = bActivate ? FOGetActivateViewMessage() : FOGetDeactivateViewMessage();
    // The main window is told on every call, even when the active state does not change; only the
    // cancel message below depends on a change.
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
        pMain->SendMessage(nMessage, reinterpret_cast<WPARAM>(pActivateView), reinterpret_cast<LPARAM>(pDeactiveView));
    if (bActivate != m_bActive) {
        m_bActive = bActivate;
        // WM_CANCELMODE goes out on the step from inactive to active only, so activating a canvas
        // that is already active does not break off a capture or drag in the host window.
        if (bActivate && m_pHostWnd && m_pHostWnd->GetSafeHwnd())
            m_pHostWnd->SendMessage(WM_CANCELMODE);
    }
    if (!bActivate)
        return;
    FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(this), 100);
    // The flag is cleared after the broadcast, so windows handling the message can still see that
    // the ruler unit changed.
    m_bRulerUnitChanged = FALSE;
}

// ---------------------------------------------------------------------------------------
// Default property objects

void CFOViewCore::ClearDefaultProperties() { m_defaultProperties.clear(); }

// The list holds one object for each object id. A null or an id already present is refused with 0
// and the earlier object stays; otherwise a clone is stored and the caller keeps its own object.
int CFOViewCore::AddDefaultProperty(const CFOBaseProperties* pProp)
{
    if (!pProp || FindDefaultProperty(pProp->GetObjectId()))
        return 0;
    m_defaultProperties.emplace_back(pProp->Clone());
    return 1;
}

int CFOViewCore::AddDefaultPropertyTake(CFOBaseProperties* pProp)
{
    // Ownership passes to this call whatever the result. Since AddDefaultProperty stores a clone,
    // the object handed in is deleted on return, and the caller must not use it afterwards.
    std::unique_ptr<CFOBaseProperties> owned(pProp);
    return AddDefaultProperty(owned.get());
}

// The pointer returned still belongs to the list and is valid only until ClearDefaultProperties or
// the destructor empties it.
CFOBaseProperties* CFOViewCore::FindDefaultProperty(int nObjectId)
{
    for (const auto& p : m_defaultProperties)
        if (p->GetObjectId() == nObjectId)
            return p.get();
    return nullptr;
}

void CFOViewCore::ApplyDefaultProperties(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    for (const auto& p : m_defaultProperties)
        pShape->ReplaceProperty(p.get());
}

void CFOViewCore::ApplyDefaultPropertiesToList(CFOCompList* pShapes)
{
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        ApplyDefaultProperties(pShape);
}

int CFOViewCore::SetDefaultPropValue(int nPropId, const FOPPropertyValue& value)
{
    // The objects are asked in the order they were added and the first that accepts the id ends
    // the search. If two know the same id, only the earlier one is changed, and
    // GetDefaultPropValue searches in the same order.
    for (const auto& p : m_defaultProperties)
        if (p->SetPropValue(nPropId, value))
            return 1;
    return 0;
}

int CFOViewCore::GetDefaultPropValue(int nPropId, FOPPropertyValue& value)
{
    for (const auto& p : m_defaultProperties)
        if (p->GetPropValue(value, nPropId))
            return 1;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Listeners and port markers

std::vector<std::unique_ptr<FOCanvasListener>>::iterator CFOViewCore::FindListener(const void* pOwner, bool bLast)
{
    auto match = [pOwner](const std::unique_ptr<FOCanvasListener>& p) { return p->GetOwner() == pOwner; };
    if (!bLast)
        return std::find_if(m_listOwnedObjects.begin(), m_listOwnedObjects.end(), match);
    auto r = std::find_if(m_listOwnedObjects.rbegin(), m_listOwnedObjects.rend(), match);
    // The base of a reverse iterator lies one place after the element it stands for. A match at
    // index 2 has its base at index 3, and std::prev brings it back to 2. No match must become
    // end(), which the callers test for.
    return r == m_listOwnedObjects.rend() ? m_listOwnedObjects.end() : std::prev(r.base());
}

// The canvas takes ownership. A listener with the same owner is destroyed and replaced, and the
// new one goes to the end of the list, so it is asked last in OnTimer.
void CFOViewCore::AddListener(FOCanvasListener* pListener)
{
    if (!pListener)
        return;
    std::unique_ptr<FOCanvasListener> owned(pListener);
    auto it = FindListener(pListener->GetOwner(), false);
    if (it != m_listOwnedObjects.end())
        m_listOwnedObjects.erase(it);
    m_listOwnedObjects.push_back(std::move(owned));
}

void CFOViewCore::RemoveListener(const void* pOwner)
{
    auto it = FindListener(pOwner, true);
    if (it != m_listOwnedObjects.end())
        m_listOwnedObjects.erase(it);
}

// An index out of range gives null. The listener stays owned by the canvas and goes away when it
// is removed or replaced.
FOCanvasListener* CFOViewCore::GetListenerAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetListenerCount() ? m_listOwnedObjects[static_cast<size_t>(nIndex)].get() : nullptr;
}

void CFOViewCore::AddPortMarker(CFOShapeHandle* pMarker)
{
    if (!pMarker)
        return;
    // The marker is given away by the call: with the option off it is deleted at once, so the
    // caller must not touch it afterwards.
    if (FOGetGlobalResources().m_bMarkPortsOption)
        m_portMarkers.AddHandle(pMarker);
    else
        delete pMarker;
}

void CFOViewCore::ClearPortMarkers() { FOClearContextIcons(*this); }

// ---------------------------------------------------------------------------------------
// Shape kinds. The families are found by class name: a family not built yet answers 0.

namespace {

BOOL KindOfAny(const CObject* pObject, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (FOIsKindOfClassName(pObject, name))
            return TRUE;
    return FALSE;
}

}  // namespace

BOOL CFOViewCore::IsDimensionShape(CObject* pShape)
{
    // CFOPArcShape counts as a dimension here and also answers to IsArcShape, so code that must
    // tell the two apart has to ask for the arc first.
    return KindOfAny(pShape, {"CFODimLineShape", "CFOPHorzDimLineShape", "CFOPVertDimLineShape", "CFOPRadiusDimLineShape",
                              "CFOPArcShape", "CFOPAdvAnchorShape", "CFOPNewAnchorLineShape"});
}

BOOL CFOViewCore::IsCalloutShape(CObject* pShape)
{
    return KindOfAny(pShape, {"CFOCaptionShape", "CFOPRoundCalloutShape", "CFOPRectCalloutShape", "CFOPCloudCalloutShape"});
}

BOOL CFOViewCore::IsArcShape(CObject* pShape) { return FOIsKindOfClassName(pShape, "CFOPArcShape"); }

BOOL CFOViewCore::IsArcLikeShape(CObject* pShape) { return KindOfAny(pShape, {"CFOPArcShape2", "CFOPArcShape"}); }

BOOL CFOViewCore::IsPolygonShape(CObject* pShape) { return FOIsKindOfClassName(pShape, "CFOPolygonShape"); }

BOOL CFOViewCore::IsLineShape(CObject* pShape)
{
    return KindOfAny(pShape, {"CFOLineShape", "CFOPExtLineShape", "CFOPExtCloseBezierShape", "CFOPExtBezierLineShape"});
}

BOOL CFOViewCore::IsBezierLineShape(CObject* pShape)
{
    // The two extended bezier kinds are kept out because IsLineShape answers for them;
    // HasEditablePoints thus already covers them without this test.
    return FOIsKindOfClassName(pShape, "CFOBezierLineShape") &&
           !KindOfAny(pShape, {"CFOPExtBezierLineShape", "CFOPExtCloseBezierShape"});
}

BOOL CFOViewCore::IsCloseBezierShape(CObject* pShape) { return FOIsKindOfClassName(pShape, "CFOCloseBezierShape"); }

BOOL CFOViewCore::IsFreeLineShape(CObject* pShape) { return FOIsKindOfClassName(pShape, "CFOFreeLineShape"); }

BOOL CFOViewCore::IsPathShape(CObject* pShape) { return FOIsKindOfClassName(pShape, "CFOPathShape"); }

BOOL CFOViewCore::HasEditablePoints(CObject* pShape)
{
    return FOIsKindOfClassName(pShape, "CFOLinkShape") || IsLineShape(pShape) || IsDimensionShape(pShape) ||
           IsCalloutShape(pShape) || IsArcShape(pShape);
}

BOOL CFOViewCore::HasEditablePointsOrBezier(CObject* pShape) { return HasEditablePoints(pShape) || IsBezierLineShape(pShape); }

// These kinds form a separate family that HasEditablePoints does not ask about, so a caller
// interested in both has to make both tests.
BOOL CFOViewCore::HasOwnEditablePoints(CObject* pShape)
{
    return IsPolygonShape(pShape) || IsPathShape(pShape) || IsFreeLineShape(pShape) || IsCloseBezierShape(pShape);
}

// ---------------------------------------------------------------------------------------
// Point constraints

int CFOViewCore::ClampPointsToPage(int, POINT* pPoints, int nCount)
{
    // With no model, no drawing limit or no points, nothing is changed. The result is 1 in every
    // case and does not tell whether a point was moved.
    if (!m_pModel || !IsDrawingLimited() || !pPoints)
        return 1;
    const CRect rcPage = m_pModel->GetExtentRect();
    // Each axis is pulled back on its own, and a point on the right or bottom edge counts as
    // inside. On a page of (0, 0, 800, 600), (850, -5) becomes (800, 0), while (800, 600) stays.
    for (int i = 0; i < nCount; ++i) {
        POINT& p = pPoints[i];
        if (p.x < rcPage.left)
            p.x = rcPage.left;
        else if (p.x > rcPage.right)
            p.x = rcPage.right;
        if (p.y < rcPage.top)
            p.y = rcPage.top;
        else if (p.y > rcPage.bottom)
            p.y = rcPage.bottom;
    }
    return 1;
}

int CFOViewCore::ClampPointsToPageIfLimited(int nIgnored, POINT* pPoints, int nCount)
{
    if (IsLayoutUnlimited())
        return 1;
    return ClampPointsToPage(nIgnored, pPoints, nCount);
}

// The point is changed in place relative to the creation anchor, and its new y is returned. A 0
// can therefore mean a null pointer or simply a y of 0.
int CFOViewCore::ConstrainToSquare(POINT* pPoint)
{
    if (!pPoint)
        return 0;
    FOSquareFrom(m_ptCreateAnchor, pPoint);
    return pPoint->y;
}

void CFOViewCore::SetHandleSize(const SIZE* pSize)
{
    if (!pSize)
        return;
    m_sizeHandle = *pSize;
    m_bSelectionChanged = TRUE;
    if (!m_listSelected.IsEmpty())
        InvalidateShapeRect(m_listSelected.GetBoundRect());
}

void CFOViewCore::ReleaseEditShapes()
{
    // The loop goes over the addresses of the members, so each is set to null after its Release
    // and a second call does not release it again.
    for (CFODrawShape** pp : {&m_pEditTextShape, &m_pEditControlShape}) {
        if (*pp)
            (*pp)->Release();
        *pp = nullptr;
    }
    SetPickTarget(nullptr);
}

int CFOViewCore::IsMultiPointLinkTool()
{
    // The tool numbers have gaps, so they are listed rather than tested as a range: 225 to 228
    // match, 229 and 230 do not.
    static const int kTypes[] = {92,  93,  94,  225, 226, 227, 228, 231, 233, 234, 235, 236,
                                 237, 243, 250, 254, 255, 259, 260, 261, 262, 263, 268, 332};
    return std::find(std::begin(kTypes), std::end(kTypes), m_nDrawShapeType) != std::end(kTypes) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Selection queries

CFODrawShape* CFOViewCore::GetSecondSelected() const
{
    return m_listSelected.GetCount() > 1 ? FOGetListItemAt(&m_listSelected, 1) : nullptr;
}

CFODrawShape* CFOViewCore::GetPropertySourceShape() const
{
    CFODrawShape* pFirst = GetFirstSelected();
    // A composite is represented by its first child that is not null. One without such a child
    // stands for itself, as does a plain shape, so children are looked at one level deep only.
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pFirst)) {
        for (int i = 0; i < pComposite->GetChildCount(); ++i)
            if (CFODrawShape* pChild = pComposite->GetChildAt(i))
                return pChild;
    }
    return pFirst;
}

void CFOViewCore::GetSelectionBoundRect(RECT* pRect)
{
    if (!pRect)
        return;
    // An empty selection is reported as four zeros, whatever coordinates the empty rectangle
    // carries.
    const FOPRect rc = m_listSelected.GetBoundRect();
    *pRect = rc.IsEmpty() ? RECT{0, 0, 0, 0} : RECT(rc);
}

void CFOViewCore::GetSelectionRect(RECT* pRect)
{
    if (!pRect)
        return;
    const FOPRect rc = m_listSelected.GetOuterRect();
    *pRect = rc.IsEmpty() ? RECT{0, 0, 0, 0} : RECT(rc);
}

void CFOViewCore::GetResizableSelectionRect(RECT* pRect)
{
    if (!pRect)
        return;
    CRect all;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        // Locked and resize-protected shapes do not widen the rectangle. If all selected shapes
        // are of these kinds, the result is the empty rectangle.
        if (pShape->IsLocked() || pShape->IsResizeProtect())
            continue;
        const CRect rc = pShape->GetBoundRect();
        // The first rectangle is taken as it is, and later ones are joined to it: (10, 10, 50, 50)
        // and (40, 20, 90, 60) give (10, 10, 90, 60).
        if (all.IsRectEmpty())
            all = rc;
        else
            all.UnionRect(&all, &rc);
    }
    *pRect = all;
}

void CFOViewCore::GetActorsBoundRect(RECT* pRect) const
{
    if (!pRect)
        return;
    CRect rc;
    m_actors.GetBoundRect(rc);
    *pRect = rc;
}

void CFOViewCore::HideSelectionHandles()
{
    // Unless handle hiding is enabled, both this call and ShowSelectionHandles leave the shown
    // state as it is and cause no repaint.
    if (!m_bHandleHidingEnabled)
        return;
    m_bHandlesShown = FALSE;
    if (!m_listSelected.IsEmpty()) {
        m_bSelectionChanged = TRUE;
        CRect rc;
        GetSelectionBoundRect(&rc);
        InvalidateShapeRect(rc);
    }
}

void CFOViewCore::ShowSelectionHandles()
{
    if (!m_bHandleHidingEnabled)
        return;
    m_bHandlesShown = TRUE;
    if (!m_listSelected.IsEmpty()) {
        m_bSelectionChanged = TRUE;
        CRect rc;
        GetSelectionBoundRect(&rc);
        InvalidateShapeRect(rc);
    }
}

void CFOViewCore::GetCenterBandRect(RECT* pRect, CFODrawShape* pShape)
{
    if (!pRect || !pShape)
        return;
    // The band is relative to the shape's own top left corner and 32 units high about its middle;
    // the width is rounded down to an even number. A shape of 101 by 60 gives (0, 14, 100, 46),
    // and one only 20 high gives a band from -6 to 26.
    const CRect rc = pShape->GetBoundRect();
    const int w = rc.Width(), h = rc.Height();
    *pRect = RECT{0, h / 2 - 16, (w / 2) * 2, h / 2 + 16};
}

int CFOViewCore::IsShapeInRect(CFODrawShape* pShape, const RECT* pRect)
{
    if (!pShape || !pRect)
        return 0;
    CRect meet;
    const CRect rcShape = pShape->GetNormalRect();
    const CRect rc(*pRect);
    // Rectangles that merely touch at an edge do not intersect. When they do overlap, the answer
    // is still that of IsNewShape, so an overlapping shape can give 0.
    return meet.IntersectRect(&rcShape, &rc) ? pShape->IsNewShape() : 0;
}

void CFOViewCore::GetRotateHandleDevicePoint(POINT* pPoint)
{
    if (!pPoint)
        return;
    *pPoint = m_ptRotateHandleStart;
    // The stored start point is in logical units and is converted on each call, so the result
    // follows the present scroll position and zoom.
    LPtoDPPoints(pPoint, 1);
}

void CFOViewCore::RotateHandlePointAbout(POINT* pPoint, int nAngle, double cx, double cy) const
{
    if (!pPoint)
        return;
    CFOMatrix matrix;
    // The centre is moved to the origin, the turn is made there, and the centre is moved back; in
    // another order the point would turn about the origin of the page.
    matrix.Translate(-cx, -cy);
    matrix.Rotate(nAngle);
    matrix.Translate(cx, cy);
    // The turn begins from the stored start point and pPoint is only written. Repeated calls with
    // growing angles therefore do not add up.
    POINT pt = m_ptRotateHandleStart;
    matrix.TransformPoint(pt);
    *pPoint = pt;
}

// ---------------------------------------------------------------------------------------
// Shape hooks

void CFOViewCore::AdjustFontPointSize(double& dPointSize, double dFactor) { dPointSize *= dFactor; }

UINT CFOViewCore::StartShapeTimer(CFODrawShape* pShape, UINT nElapse) { return SetShapeTimer(pShape, nElapse); }

void CFOViewCore::StopShapeTimer(UINT nTimerId) { KillShapeTimer(nTimerId); }

void CFOViewCore::OnTimer(UINT_PTR nIDEvent)
{
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    // An enabled listener that returns nonzero uses up the tick, and neither auto-scroll nor shape
    // timers see it. A listener that adds or removes listeners here has to return nonzero, since
    // the loop's iterators may no longer be valid.
    for (const auto& p : m_listOwnedObjects)
        if (p->m_bEnabled && p->OnTimer(this, nIDEvent))
            return;
    // The auto-scroll step of a drag; a step that a step's own redraw starts again is skipped.
    static BOOL s_bInStep = FALSE;
    if (!s_bInStep && nIDEvent == 9092) {
        s_bInStep = TRUE;
        // The overlay keeps window pixels: the figure of the tracking mode leaves it before the
        // step may scroll. A move or resize frame comes back where the shapes now go, the band
        // and tool figures from the start point's new place, other ghosts at the same logical
        // place.
        const BOOL bFrame = EraseScrolledDragFrame();
        CSize delta;
        // At most one of the three kinds of figure is handled in a step: each test runs only when
        // the ones before it found nothing. The flags remember which one has to come back after
        // the scroll.
        const BOOL bBand = !bFrame && DrawBandFeedbackAgain();
        const BOOL bGhosts = !bFrame && !bBand && DrawTrackGhostsAgain();
        if (AutoScrollStep(m_ptLastMouse, delta)) {
            // The drag's start is fixed in logical units, so after the scroll it lies at another
            // window pixel; the anchor is recomputed from it.
            POINT start = m_ptTrackStart;
            LPtoDPPoints(&start, 1);
            m_ptCreateAnchor = start;
            // The scroll distance comes in pixels, while the tracking offset is logical. A copy is
            // converted because the pixel value is still needed for the test below.
            CSize logical = delta;
            DPtoLP(&logical);
            m_sizeTrackOffset += logical;
            // A step can succeed without moving the page; the repaint and the scrolled mark are
            // then left out.
            if (delta != CSize(0, 0)) {
                const BOOL bRecalc = TRUE;
                InvalidateDocRect(FALSE, FALSE, &bRecalc);
                m_bAutoScrolled = TRUE;
            }
        }
        if (bFrame)
            RedrawScrolledDragFrame();
        if (bBand)
            DrawBandFeedbackAgain();
        if (bGhosts)
            DrawTrackGhostsAgain();
        s_bInStep = FALSE;
    }
    const UINT nId = static_cast<UINT>(nIDEvent);
    OnShapeTimer(&nId);
}

// ---------------------------------------------------------------------------------------
// Messages from other windows

// The colour and date-time messages: canvas/commands/foviewcore_runmode.cpp.

LRESULT CFOViewCore::OnCoreMessage()
{
    // The vertex-drag step for the client origin without key flags. With no vertex being
    // dragged nothing snaps; the tracking offset and the status texts follow the point.
    POINT pt{0, 0};
    // The window's top left pixel is turned into page coordinates. If it maps to (200, 100) and
    // the drag began at (250, 130), the offset is (-50, -30) and the texts read "200, 100" and
    // "-50 x -30".
    DPtoLPPoints(&pt, 1);
    const int nCursor = 28251;
    // This does more than change the pointer: SetCurrentCursor also drops the pick target and may
    // end a shear, bend or mirror mode.
    SetCurrentCursor(&nCursor);
    m_sizeTrackOffset = CSize(pt.x - m_ptTrackStart.x, pt.y - m_ptTrackStart.y);
    m_strPositionText.Format(u"%d, %d", static_cast<int>(pt.x), static_cast<int>(pt.y));
    m_strSizeText.Format(u"%d x %d", static_cast<int>(m_sizeTrackOffset.cx), static_cast<int>(m_sizeTrackOffset.cy));
    return 1;
}

namespace {

// The "Multi-Line" popup of menu 28561: the point-editing commands.
const bool g_bPointEditMenuRegistered = [] {
    static const struct {
        UINT nID;
        const char16_t* pszText;
    } kItems[] = {{41121, u"Edit Points"},     {0, nullptr},
                  {41240, u"Add Point"},       {41241, u"Delete Point"},     {41298, u"Smooth Edit"},
                  {41242, u"Convert to Line"}, {41243, u"Convert to Curve"}, {41244, u"Ripup Point"},
                  {0, nullptr},                {41214, u"Connect Line"},     {41215, u"Break to Lines"},
                  {41218, u"Close Object"}};
    AFX_MENU_ITEM popup;
    popup.nFlags = MF_POPUP;
    popup.strText = u"Multi-Line";
    for (const auto& row : kItems) {
        AFX_MENU_ITEM item;
        // An id of 0 in the table stands for a separator line, so such a row needs no text.
        if (row.nID == 0) {
            item.nFlags = MF_SEPARATOR;
        } else {
            item.nID = row.nID;
            item.strText = row.pszText;
        }
        popup.items.push_back(item);
    }
    AfxRegisterMenuResource(28561, {popup});
    return true;
}();

}  // namespace

CMenu* CFOViewCore::GetPointEditMenu()
{
    // The new menu replaces the one held before. The popup returned is part of m_pContextMenu, so
    // it must not be kept beyond the next call of this method or GetRulerMenu, which share the
    // member.
    m_pContextMenu = std::make_unique<CMenu>();
    if (!m_pContextMenu->LoadMenu(28561)) {
        m_pContextMenu.reset();
        return nullptr;
    }
    return m_pContextMenu->GetSubMenu(0);
}

CMenu* CFOViewCore::GetRulerMenu()
{
    m_pContextMenu = std::make_unique<CMenu>();
    // A failed load leaves no half-made menu behind: the member is emptied and the caller gets
    // null, which it must check before showing the popup.
    if (!m_pContextMenu->LoadMenu(29415)) {
        m_pContextMenu.reset();
        return nullptr;
    }
    return m_pContextMenu->GetSubMenu(0);
}
