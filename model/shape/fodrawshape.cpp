/*
 * Keeps the state behind a drawable shape (points, base points, matrix, properties and cached
 * pens, brushes and fonts) and the rules for copying, saving and freeing it. Assignment copies
 * points and matrix but shares the property objects by reference, and then drops the cached
 * objects made from the former properties. Geometry snapshots pass through FOShapeGeometryState,
 * filled by SaveGeometryState and written back by RestoreGeometryState. Model, view and parent are
 * plain pointers that the shape does not own, while the attached object and the in-place editor
 * are deleted with it. Many event methods are empty here and serve as defaults.
 */
#include "shape/fodrawshape.h"
#include "afxjoints.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "geometry/foarea.h"
#include "property/fogdiobjects.h"
#include "geom/folinerect.h"
#include "property/fostdprops.h"
#include "support/foglobals.h"

#include <algorithm>
#include <cstring>
#include <map>

IMPLEMENT_SERIAL(CFODrawShape, CFOBaseShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// One flag for the whole process: setting it through one shape's class affects all shapes.
BOOL g_bDrawOverride = FALSE;

// Null means that the built-in registration below is used.
UINT (*g_pfnRegisterClipboardFormat)(LPCTSTR) = nullptr;
AFX_JOINT("FOSetClipboardFormatRegistrar", g_pfnRegisterClipboardFormat == nullptr);

UINT DefaultRegisterClipboardFormat(LPCTSTR lpszName)
{
    static std::map<CString, UINT> formats;
    const CString strName(lpszName ? lpszName : u"");
    auto it = formats.find(strName);
    if (it != formats.end())
        return it->second;
    // Numbers are handed out in order of first request: the first name gets 0xC000, the second
    // 0xC001, and a repeated name gets its earlier number. The size has to be read before the new
    // entry goes in.
    const UINT nFormat = 0xC000u + static_cast<UINT>(formats.size());
    formats.emplace(strName, nFormat);
    return nFormat;
}

// Returns a reference so that a later registrar can replace the stored number. The local static is
// set on first use, so calls made while other globals are still being set up work too.
UINT& ShapeClipboardFormat()
{
    static UINT nFormat = FORegisterClipboardFormat(kFOShapeClipboardFormatName);
    return nFormat;
}

// Registered at start-up.
[[maybe_unused]] const UINT g_nShapeFormatAtStart = ShapeClipboardFormat();

// The pointer is cleared before Release runs, so code reached from the release finds null and not
// an object on its way out. Calling it again does nothing.
template <class T>
void ReleaseAndClear(T*& p)
{
    if (p) {
        T* pOld = p;
        p = nullptr;
        pOld->Release();
    }
}

// The list is swapped out first for the same reason: the member is already empty while its objects
// are released.
template <class T>
void ReleaseList(std::vector<T*>& list)
{
    std::vector<T*> old;
    old.swap(list);
    for (T* p : old)
        if (p)
            p->Release();
}

}  // namespace

// --- UI hooks and the clipboard format

FOShapeUIHooks& FOGetShapeUIHooks()
{
    // One table shared by all callers, made on first use.
    static FOShapeUIHooks hooks;
    return hooks;
}
AFX_JOINT("FOCalloutGeometryHook", FOCalloutGeometryHook() == nullptr);
AFX_JOINT_MEMBERS(FOShapeUIHooks, FOGetShapeUIHooks, pfnMessageBox, pfnLoadCursor, pfnGetCursor, pfnSetCursor, pfnCreateInplaceEditor, pfnCreateInplaceControl, pfnSendKillFocus);

UINT FORegisterClipboardFormat(LPCTSTR lpszName)
{
    return g_pfnRegisterClipboardFormat ? g_pfnRegisterClipboardFormat(lpszName)
                                        : DefaultRegisterClipboardFormat(lpszName);
}

// Installs another registration function, or the built-in one again when given null. The shape
// format is registered anew at once, because its number came from the former function; numbers
// that callers fetched earlier are not updated.
void FOSetClipboardFormatRegistrar(UINT (*pfnRegister)(LPCTSTR lpszName))
{
    g_pfnRegisterClipboardFormat = pfnRegister;
    ShapeClipboardFormat() = FORegisterClipboardFormat(kFOShapeClipboardFormatName);
}

UINT FOGetShapeClipboardFormat() { return ShapeClipboardFormat(); }

// --- FOShapeGeometryState

void FOShapeGeometryState::SetPointCount(int n)
{
    // A negative count is ignored and leaves the points as they were.
    if (n < 0)
        return;
    // Both arrays are refilled with zeros, also when the size stays the same, so callers must
    // write the points after this call and not before.
    m_points.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_basePoints.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_nPointCount = n;
    m_nBasePointCount = n;
}

void FOShapeGeometryState::CopyFrom(const FOShapeGeometryState& other)
{
    // Needed for correctness: SetPointCount would wipe the points of an object copied onto itself.
    if (&other == this)
        return;
    SetPointCount(other.m_nPointCount);
    m_points = other.m_points;
    m_basePoints = other.m_basePoints;
    m_matrix = other.m_matrix;
    m_scratch = other.m_scratch;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 3; ++j)
            m_anchors[i][j] = other.m_anchors[i][j];
    m_rcReference = other.m_rcReference;
}

BOOL FOShapeGeometryState::IsEqual(const FOShapeGeometryState& other) const
{
    if (m_matrix != other.m_matrix || m_scratch != other.m_scratch)
        return FALSE;
    // Of the three slots of an anchor only the middle one is compared, so states that differ just
    // in the other two count as equal.
    for (int i = 0; i < 7; ++i)
        if (m_anchors[i][1] != other.m_anchors[i][1])
            return FALSE;
    // The counts must match before the loop below, which indexes the arrays of both states with
    // one count.
    if (m_rcReference != other.m_rcReference || m_nPointCount != other.m_nPointCount)
        return FALSE;
    for (int i = 0; i < m_nPointCount; ++i) {
        const POINT& a = m_points[static_cast<std::size_t>(i)];
        const POINT& b = other.m_points[static_cast<std::size_t>(i)];
        const POINT& c = m_basePoints[static_cast<std::size_t>(i)];
        const POINT& d = other.m_basePoints[static_cast<std::size_t>(i)];
        if (a.x != b.x || a.y != b.y || c.x != d.x || c.y != d.y)
            return FALSE;
    }
    return TRUE;
}

// The copy is made with new and belongs to the caller.
FOShapeGeometryState* FOShapeGeometryState::Clone() const
{
    auto* p = new FOShapeGeometryState;
    p->CopyFrom(*this);
    return p;
}

// --- Construction, copy and destruction

void CFODrawShape::InitMembers()
{
    // Runs before anything else in both constructors. The owned pointers must be null here, since
    // operator= and the destructor delete them without knowing whether they were ever set.
    m_bVisible = 1;
    m_bLocked = 0;
    std::fill(std::begin(m_nGeometryState), std::end(m_nGeometryState), 0);
    m_strLabel = u"Label";
    m_pInplaceEdit = nullptr;
    m_pEditView = nullptr;
    m_pEditFont = nullptr;
    m_pParentShape = nullptr;
    m_nEditAngle = 0;
    m_bClipCaption = 0;
    m_rcLabelText.SetRectEmpty();
    m_bWithLabel = 0;
    m_dwRandomKey = 0;
    m_pAttachedObject = nullptr;
    m_nPointCount = 0;
    m_nTrackPointCount = 0;
    m_pFontObject = nullptr;
    m_pFont = nullptr;
    m_pBrushObject = nullptr;
    m_pPenObject = nullptr;
    m_pTrackPen = nullptr;
    m_pShadowPen = nullptr;
    m_pShadowBrush = nullptr;
    m_bFrameHandles = 0;
    m_nReserved = 0;
    m_pView = nullptr;
    m_hHoverCursor = nullptr;
    m_bWithBrush = 1;
    m_bWithPen = 1;
    m_bWithFont = 1;
    m_bWithShadow = 1;
    m_pMatrix = nullptr;
    m_nStoredFormat = 0;
    m_nRotateDistance = 14;
    m_rcReference.SetRectEmpty();
    m_nReferenceWord = 0;
    m_pModel = nullptr;
    m_nObjectNumber = -1;
    m_nShapeType = 0;
    m_nTabOrder = 0;
    m_nTrackStyle = 0;
    m_bBoundsStale = 0;
    m_bBoundedTextBox = 0;
    m_nReservedOne = 1;
    m_nLabelLayout = 0;
    m_bCustomValuesInit = 0;
    m_dValue = 0.0;
    // Options 6, 7 and 9 start switched on, the others off.
    static constexpr int kOptions[12] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0};
    std::copy(std::begin(kOptions), std::end(kOptions), std::begin(m_nOptions));
    m_bNewRandomOrder = 1;
    m_bOwnFile = 0;
    m_pFilePool = nullptr;
}

CFODrawShape::CFODrawShape()
{
    InitMembers();
    CFONameProperties name;
    AddProperty(&name);
    CFOCaptionProperties caption;
    AddProperty(&caption);
}

// The base class is built fresh, not copied. InitMembers has to come before the assignment, which
// deletes the attached object and the matrix and releases the cached objects of its target.
CFODrawShape::CFODrawShape(const CFODrawShape& other) : CFOBaseShape()
{
    InitMembers();
    m_nReserved = other.m_nReserved;
    *this = other;
}

CFODrawShape* CFODrawShape::Copy() const { return new CFODrawShape(*this); }

// Makes this shape look like the other one while keeping its own place in the program: view,
// parent, visibility, lock and options are not taken over. Existing properties and cached objects
// of the target are released on the way.
CFODrawShape& CFODrawShape::operator=(const CFODrawShape& other)
{
    // Without this, assigning a shape to itself would release its properties before they could be
    // read back.
    if (&other == this)
        return *this;
    // The property queries used below are not const, though they are used here just for reading.
    auto& src = const_cast<CFODrawShape&>(other);

    // The attached object has a single owner, so it is dropped and not shared; two shapes pointing
    // to it would both delete it.
    delete m_pAttachedObject;
    m_pAttachedObject = nullptr;

    SetPointCount(other.m_nPointCount);
    m_points = other.m_points;
    m_basePoints = other.m_basePoints;

    delete m_pMatrix;
    // The matrix is duplicated because each shape deletes its own.
    m_pMatrix = other.m_pMatrix ? new CFOMatrix(*other.m_pMatrix) : nullptr;

    // The property objects themselves are shared, with one more reference each. Whoever wants to
    // change a property for one shape alone has to clone it first, as CopyPropertiesFrom does with
    // the name.
    ReleaseAllProperties();
    for (ULONG i = 0; i < other.m_properties.GetCount(); ++i)
        if (auto* p = static_cast<CFOBaseProperties*>(other.m_properties.GetObject(i)))
            m_properties.AddRefAppend(p);

    m_nShapeType = other.m_nShapeType;
    m_nTrackStyle = other.m_nTrackStyle;
    m_nReserved = other.m_nReserved;
    m_bWithBrush = other.m_bWithBrush;
    m_bWithPen = other.m_bWithPen;
    m_bWithFont = other.m_bWithFont;
    m_bWithShadow = other.m_bWithShadow;
    m_nStoredFormat = other.m_nStoredFormat;
    m_dwRandomKey = other.m_dwRandomKey;

    FOPPropertyValue value;
    // An arrow property that is absent counts as type 0.
    const int nStartArrow = src.GetPropValue(value, P_ID_STARTARROW) ? value.m_nValue : 0;
    const int nEndArrow = src.GetPropValue(value, P_ID_ENDARROW) ? value.m_nValue : 0;

    for (int f : {kAnchorFirst, kAnchorExt}) {
        m_anchors[f][0] = other.m_anchors[f][0];
        m_anchors[f][1] = other.m_anchors[f][1];
    }
    m_bBoundsStale = other.m_bBoundsStale;
    m_strLabel = other.m_strLabel;
    m_nEditAngle = other.m_nEditAngle;
    m_bClipCaption = other.m_bClipCaption;
    // Set by the classes when made: a copy keeps its frame handles and wraps its text as the
    // original does.
    m_bFrameHandles = other.m_bFrameHandles;
    m_bBoundedTextBox = other.m_bBoundedTextBox;
    m_bWithLabel = other.m_bWithLabel;
    for (int f : {kAnchorThird, kAnchorFour, kAnchorFive, kAnchorText, kAnchorCenter}) {
        m_anchors[f][0] = other.m_anchors[f][0];
        m_anchors[f][1] = other.m_anchors[f][1];
    }
    m_nRotateDistance = other.m_nRotateDistance;
    m_rcReference = other.m_rcReference;
    m_nReferenceWord = other.m_nReferenceWord;
    // Just the pointer is copied: both shapes then belong to the same page model, which neither of
    // them deletes.
    m_pModel = other.m_pModel;
    m_nObjectNumber = other.m_nObjectNumber;
    m_nTabOrder = other.m_nTabOrder;
    m_nLabelLayout = other.m_nLabelLayout;
    m_dValue = other.m_dValue;
    m_strValueText = other.m_strValueText;

    // Custom values are not carried over; the cleared flag marks them as not set up.
    m_bCustomValuesInit = 0;
    m_customValues.clear();

    // Pens, brushes and fonts held so far were made from the former properties and no longer fit.
    ReleaseCachedObjects();

    // Both setters are empty in this class, so the call has an effect just where a derived class
    // overrides them.
    SetStartArrowType(nStartArrow);
    SetEndArrowType(nEndArrow);

    int nCursor = 0;
    if (CFOBaseProperties* pCursor = src.GetCursorProperties())
        if (pCursor->GetPropValue(value, P_ID_CURSOR_TYPE))
            nCursor = value.m_nValue;
    SetCursorType(nCursor);
    return *this;
}

CFODrawShape::~CFODrawShape()
{
    // The in-place editor and its font go with the shape, whether its label shows or not.
    if (FOInplaceEditor* pEditor = m_pInplaceEdit) {
        // Cleared before the delete, so that anything called while the editor closes does not find
        // it through the shape.
        m_pInplaceEdit = nullptr;
        delete pEditor;
        m_pEditView = nullptr;
    }
    delete m_pEditFont;
    m_pEditFont = nullptr;
    delete m_pAttachedObject;
    m_pAttachedObject = nullptr;
    FreeTrackAndPoints();
    delete m_pMatrix;
    m_pMatrix = nullptr;
    // The class is named to make plain that these versions run: derived parts are already gone at
    // this point, and overrides can no longer be reached.
    CFODrawShape::DeleteTrackPen();
    CFODrawShape::ReleaseAllProperties();
    m_poolIndices.clear();
    ReleaseCachedObjects();
}

// The counts are reset together with the arrays, as AssertValid demands that they agree.
void CFODrawShape::FreeTrackAndPoints()
{
    m_points.clear();
    m_basePoints.clear();
    m_trackPoints.clear();
    m_nPointCount = 0;
    m_nTrackPointCount = 0;
}

// Has to be called whenever the properties are exchanged. Afterwards the pointers are null and the
// lists empty, so repeated calls are harmless, as when the destructor follows an assignment.
void CFODrawShape::ReleaseCachedObjects()
{
    ReleaseBrushObject();
    ReleasePenObject();
    ReleaseFontObject();
    ReleaseList(m_fontObjects);
    ReleaseList(m_brushObjects);
    ReleaseList(m_penObjects);
    ReleaseShadowPen();
    ReleaseShadowBrush();
}

void CFODrawShape::ReleasePenObject() { ReleaseAndClear(m_pPenObject); }

void CFODrawShape::ReleaseBrushObject() { ReleaseAndClear(m_pBrushObject); }

void CFODrawShape::ReleaseShadowBrush() { ReleaseAndClear(m_pShadowBrush); }

void CFODrawShape::ReleaseShadowPen() { ReleaseAndClear(m_pShadowPen); }

void CFODrawShape::ReleaseFontObject()
{
    // Only a font the shape made itself is held here; shared fonts belong to their object.
    delete m_pFont;
    m_pFont = nullptr;
    ReleaseAndClear(m_pFontObject);
}

void CFODrawShape::AssertValid() const
{
    CFOBaseShape::AssertValid();
    // Both point arrays hold exactly m_nPointCount entries. The geometry code uses this one count
    // as the index limit for both.
    ASSERT(static_cast<int>(m_points.size()) == m_nPointCount);
    ASSERT(m_basePoints.size() == m_points.size());
}

void CFODrawShape::Dump(CString& strDump) const
{
    // The class name is a narrow string inside a wide format, hence %hs.
    strDump.AppendFormat(u"%hs type %d, %d points, object %d\n", GetRuntimeClass()->m_lpszClassName, m_nShapeType,
                         m_nPointCount, m_nObjectNumber);
}

// The shape takes ownership: the object is deleted when it is replaced or when the shape goes, so
// it must come from new. Null removes the present one.
void CFODrawShape::SetAttachedObject(CObject* pObject)
{
    // Setting the same object again must not delete it.
    if (pObject == m_pAttachedObject)
        return;
    delete m_pAttachedObject;
    m_pAttachedObject = pObject;
}

void CFODrawShape::SetDrawOverride(BOOL bOverride) { g_bDrawOverride = bOverride; }

BOOL CFODrawShape::GetDrawOverride() { return g_bDrawOverride; }

CFODrawShape* FOReadDrawShapeObject(CArchive& ar)
{
    return static_cast<CFODrawShape*>(ar.ReadObject(RUNTIME_CLASS(CFODrawShape)));
}

CFODrawShape* FOReadOwnedDrawShape(CArchive& ar)
{
    return static_cast<CFODrawShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFODrawShape)));
}

// --- Page and canvas

void CFODrawShape::SetModel(FOPageModelHooks* pModel) { m_pModel = pModel; }

// The view is not owned, so it must outlive the shape or be reset here before it goes.
void CFODrawShape::SetView(FOCanvasHooks* pView) { m_pView = pView; }

FOCanvasHooks* CFODrawShape::GetView()
{
    // The view is looked up once through the model and then kept. A later SetModel does not change
    // it; that takes a call of SetView.
    if (!m_pView && m_pModel)
        m_pView = m_pModel->GetFirstObserver();
    return m_pView;
}

void CFODrawShape::UpdateView(CObject* pHint)
{
    // Tests the stored view without looking one up, so nothing is sent until SetView or GetView
    // has set it.
    if (!m_pView)
        return;
    // Passed by address and gone when this method returns, so the pointer is good for the length
    // of the call.
    const int bFlag = 1;
    m_pView->InvalidateDocRect(pHint, 0, &bFlag);
}

void CFODrawShape::InvalidateRect(const CRect& rect)
{
    if (!m_pView)
        return;
    CRect rc(rect);
    m_pView->LogicalToDeviceRect(&rc);
    // The margin is added after the conversion, so it is 2 device units at whatever zoom: a device
    // rectangle of 10,10,50,30 grows to 8,8,52,32.
    rc.InflateRect(2, 2);
    m_pView->InvalidateLogRect(rc, 1, 0);
}

void CFODrawShape::Invalidate()
{
    if (m_pView)
        m_pView->InvalidateShapeRect(GetNormalRect());
}

void* CFODrawShape::NotifyViewText(const CString& strText)
{
    // Goes through GetView, so unlike Invalidate it can reach a view that has not been set yet but
    // is known to the model.
    if (FOCanvasHooks* pView = GetView())
        return pView->OnShapeText(this, &strText);
    return nullptr;
}

void* CFODrawShape::NotifyViewString(const CString& strText)
{
    if (FOCanvasHooks* pView = GetView())
        return pView->OnShapeText(this, &strText);
    return nullptr;
}

BOOL CFODrawShape::HitTestSpecial(const CPoint&) { return FALSE; }

BOOL CFODrawShape::HitTestSpecialEx(const CPoint&, int) { return FALSE; }

BOOL CFODrawShape::HasFrameHandles() { return m_bFrameHandles; }

void CFODrawShape::SetFrameHandles(BOOL bFrameHandles) { m_bFrameHandles = bFrameHandles; }

void CFODrawShape::SetObjectNumber(int nNumber) { m_nObjectNumber = nNumber; }

double CFODrawShape::GetValue() { return m_dValue; }

// Without a page the handles are 8 units wide.
int CFODrawShape::GetHandleSize() const { return m_pModel ? m_pModel->GetHandleSize() : 8; }

CRect CFODrawShape::GetHandleRect(const CPoint& point) const
{
    // Half the size is cut to a whole number, so the rectangle is an even number of units wide:
    // size 8 at x = 100 gives 96 to 104, and size 7 gives 97 to 103.
    const int nHalf = static_cast<int>(GetHandleSize() * 0.5);
    return CRect(point.x - nHalf, point.y - nHalf, point.x + nHalf, point.y + nHalf);
}

// This and the other empty methods below are defaults, so a derived class overrides just the
// events it cares about.
void CFODrawShape::OnRectChanged() {}

void CFODrawShape::OnInitialUpdate() {}

void CFODrawShape::OnBeforeCopy() {}

void CFODrawShape::OnAfterCopy() {}

// Called with the arrow types after properties are copied; a shape without arrows ignores them.
void CFODrawShape::SetEndArrowType(int) {}

void CFODrawShape::SetStartArrowType(int) {}

void CFODrawShape::ApplyStyleIndex(int) {}

void CFODrawShape::OnGeometryChanged() {}

void CFODrawShape::OnPropertiesChanged() {}

void CFODrawShape::OnCursorChanged() {}

void CFODrawShape::OnBeginEdit() {}

void CFODrawShape::OnEndEdit() {}

void CFODrawShape::OnEditChanged() {}

void CFODrawShape::OnEditCanceled() {}

int CFODrawShape::StepAnimation() { return 0; }

void CFODrawShape::AddToList(FOPContainer* pList)
{
    if (pList)
        pList->Insert(this, FOPContainer::kAppendIndex);
}

// 0 stands for fewer than three points, 1 for an open and 2 for a closed outline.
int CFODrawShape::GetPolyKind()
{
    if (m_nPointCount < 3)
        return 0;
    return IsClosed() ? 2 : 1;
}

BOOL CFODrawShape::IsClosed() { return TRUE; }

// Searches the chain of runtime classes for the composite class by name, so derived composites are
// found as well and this file does not need that class's header. Renaming the class means changing
// the string too.
BOOL CFODrawShape::IsCompositeShape() const
{
    for (const CRuntimeClass* p = GetRuntimeClass(); p; p = p->m_pBaseClass)
        if (p->m_lpszClassName && std::strcmp(p->m_lpszClassName, "CFOCompositeShape") == 0)
            return TRUE;
    return FALSE;
}

// --- Geometry snapshots and parents

FOShapeGeometryState* CFODrawShape::NewGeometryState() { return new FOShapeGeometryState; }

// Copies the geometry into an existing state and returns the number of points, or 0 when no state
// is given.
int CFODrawShape::SaveGeometryState(FOShapeGeometryState* pState)
{
    if (!pState)
        return 0;
    // Fixes which anchor family goes into which entry of the state. RestoreGeometryState reads the
    // first five entries in the same order, so the two tables must change together.
    static constexpr AnchorFamily kOrder[7] = {kAnchorFirst, kAnchorExt,  kAnchorThird, kAnchorFour,
                                               kAnchorFive,  kAnchorText, kAnchorCenter};
    for (int i = 0; i < 7; ++i) {
        pState->m_anchors[i][0] = m_anchors[kOrder[i]][0];
        pState->m_anchors[i][1] = m_anchors[kOrder[i]][1];
    }
    pState->m_rcReference = m_rcReference;
    // A shape without a matrix leaves the one in the state untouched.
    if (m_pMatrix)
        pState->m_matrix = *m_pMatrix;
    pState->m_scratch = m_scratchMatrix;
    // Sets the counts in the state; the zeros it writes are replaced by the two assignments that
    // follow.
    pState->SetPointCount(m_nPointCount);
    pState->m_points = m_points;
    pState->m_basePoints = m_basePoints;
    return m_nPointCount;
}

void CFODrawShape::RestoreGeometryState(const FOShapeGeometryState* pState)
{
    if (!pState)
        return;
    // Only these five families are put back; the text and centre anchors in entries 5 and 6 are
    // left as the shape has them.
    static constexpr AnchorFamily kFive[5] = {kAnchorFirst, kAnchorExt, kAnchorThird, kAnchorFour, kAnchorFive};
    for (int i = 0; i < 5; ++i) {
        m_anchors[kFive[i]][0] = pState->m_anchors[i][0];
        m_anchors[kFive[i]][1] = pState->m_anchors[i][1];
    }
    m_rcReference = pState->m_rcReference;
    delete m_pMatrix;
    // The shape has a matrix of its own after this, even if it had none when the state was saved.
    m_pMatrix = new CFOMatrix(pState->m_matrix);
    m_scratchMatrix = pState->m_scratch;
    SetPointCount(pState->m_nPointCount);
    // SetPointCount has just filled the points with zeros, so entries beyond the end of the saved
    // array stay 0,0.
    for (int i = 0; i < m_nPointCount && i < static_cast<int>(pState->m_points.size()); ++i) {
        m_points[static_cast<std::size_t>(i)] = pState->m_points[static_cast<std::size_t>(i)];
        m_basePoints[static_cast<std::size_t>(i)] = pState->m_basePoints[static_cast<std::size_t>(i)];
    }
}

// The state comes from NewGeometryState and belongs to the caller, who has to delete it.
FOShapeGeometryState* CFODrawShape::CaptureGeometryState()
{
    FOShapeGeometryState* pState = NewGeometryState();
    SaveGeometryState(pState);
    return pState;
}

void CFODrawShape::ApplyGeometryState(const FOShapeGeometryState* pState) { RestoreGeometryState(pState); }

// Grows rect in place by the bounds of the parent, its parent and so on up to the outermost shape.
// With 0,0,10,10 and a parent at 5,5,30,20 it becomes 0,0,30,20 before the next step up.
void CFODrawShape::UnionParentBounds(CRect& rect)
{
    if (!m_pParentShape)
        return;
    RECT rc;
    FOUnionRect(rc, rect, m_pParentShape->GetBoundRect());
    rect = rc;
    m_pParentShape->UnionParentBounds(rect);
}

// Works from the inside out, so that an outer shape is refreshed after the one it contains.
void CFODrawShape::UpdateParentBounds()
{
    if (!m_pParentShape)
        return;
    m_pParentShape->UpdateBounds();
    m_pParentShape->UpdateParentBounds();
}

// Takes over the properties of another shape but keeps this shape's type and name.
void CFODrawShape::CopyPropertiesFrom(CFODrawShape* pOther)
{
    if (!pOther || pOther == this)
        return;
    const int nType = m_nShapeType;
    // The name has to be read now, as it lives in the properties that are released next.
    const CString strName = GetShapeName();
    ReleaseAllProperties();
    for (ULONG i = 0; i < pOther->m_properties.GetCount(); ++i)
        if (auto* p = static_cast<CFOBaseProperties*>(pOther->m_properties.GetObject(i)))
            m_properties.AddRefAppend(p);
    // Pens, brushes and fonts made from the former properties no longer apply.
    ReleaseCachedObjects();
    m_nShapeType = nType;
    if (CFOBaseProperties* pName = GetNameProperties()) {
        // The name property just taken over is shared with pOther. It is cloned before the change,
        // or the other shape would be renamed too.
        CFOBaseProperties* pCopy = pName->Clone();
        FOPPropertyValue value;
        value.SetString(strName);
        pCopy->SetPropValue(P_ID_NAME, value);
        SetProperty(pCopy);
    }
    FOPPropertyValue value;
    // The arrow types are read from the properties now held, with 0 when there is none, and passed
    // on for derived classes to apply.
    SetStartArrowType(GetPropValue(value, P_ID_STARTARROW) ? value.m_nValue : 0);
    SetEndArrowType(GetPropValue(value, P_ID_ENDARROW) ? value.m_nValue : 0);
    UpdateCursor();
}
