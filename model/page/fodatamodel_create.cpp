// Creating shapes from their type ids and putting new shapes on the page.
#include "datetime.h"
#include "afxjoints.h"
#include "exception.h"
#include "geom/fogeom.h"
#include "geometry/founits.h"
#include "kit/fokitutil.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fodatamodel_p.h"
#include "page/fofactory.h"
#include "page/fogridcreateops.h"
#include "page/fokitdefaults.h"
#include "page/fotoolboxitem.h"
#include "action/foaddremoveaction.h"
#include "page/foportlinks.h"
#include "page/foshapestrings.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "coll.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/fodrawportsshape.h"
#include "gdiobj.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

namespace {

// The name property object replaced by a copy carrying the text; nothing without one.
void SetShapeNameText(CFODrawShape* pShape, const CString& strName)
{
    CFOBaseProperties* pName = pShape->GetNameProperties();
    if (!pName)
        return;
    // The text goes into the copy and the shape then takes the copy, so the old property object
    // keeps its old text for whoever else may still hold it.
    CFOBaseProperties* pCopy = pName->Clone();
    FOPPropertyValue value;
    value.SetString(strName);
    pCopy->SetPropValue(P_ID_NAME, value);
    pShape->SetProperty(pCopy);
}

// The two limits differ: the width may reach its limit, the height must stay below its own. With
// 10 and 20, a 10 x 19 rectangle is tiny, while 10 x 20 and 11 x 5 are not. IsRectEmpty is also
// true when just one side is zero or negative, so a flat 300 x 0 drag counts as tiny, and so does
// a rectangle that was not normalized.
bool IsTinyRect(const CRect& rc, int nMaxWidth, int nMaxHeightBelow)
{
    return rc.IsRectEmpty() || (rc.Width() <= nMaxWidth && rc.Height() < nMaxHeightBelow);
}

bool OneOf(int n, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (id == n)
            return true;
    return false;
}

// The edit kinds show their value: a new one's value starts as its caption.
bool ShowsCaptionAsValue(int nType) { return OneOf(nType, {3, 8, 12, 21, 43, 44, 45, 46, 82, 206, 216, 219, 245, 616}); }

// A picture file that can be read: the picture families load it.
bool PictureFileReadable(const CString& strPath)
{
    // With the error_code overload a missing file or a bad path gives false instead of an
    // exception. Nothing is opened here; reading the contents is left to the new-shape hooks.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(strPath.ToUtf8()), ec);
}

// Create with the rectangle; a plain shape without a family outline takes the rectangle's
// corners as its points.
void CreateInRect(CFODrawShape* pShape, const CRect& rc, const CString& strCaption)
{
    // Create runs first because the point count tells whether the class made an outline of its
    // own. If it did, the corners below must not replace it.
    pShape->Create(rc, strCaption);
    if (pShape->GetPointCount() > 0)
        return;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    // The outline is set after Create, so the bounds have to be computed again from the four
    // corners.
    pShape->CreateFromPoints(points, strCaption);
    pShape->UpdateBounds();
}

// The creation commands' geometry step from a callable.
template <typename Fn>
class NewShapeGeometryFn : public FONewShapeGeometry {
public:
    // The callables passed in capture locals of the creating method by reference. That holds
    // because RunCreateSequence calls Apply before it returns; an object of this class must not be
    // kept beyond that call.
    explicit NewShapeGeometryFn(Fn fn) : m_fn(std::move(fn)) {}
    void Apply(CFODrawShape* pShape) override { m_fn(pShape); }

private:
    Fn m_fn;
};

// The rectangle of grids, tables and rich text: a small one (empty, or at most 10 wide and
// lower than 20, taken as passed) becomes 200 x 150 around its top-left point.
CRect NewShapeRuleARect(const CRect& rect)
{
    // The rectangle is not normalized first. One drawn from right to left has a negative width,
    // counts as empty and gets the default size.
    if (!IsTinyRect(rect, 10, 20))
        return rect;
    // The passed left and top become the centre: an empty rectangle at (50, 50) gives (-50, -25,
    // 150, 125).
    return CRect(rect.left - 100, rect.top - 75, rect.left + 100, rect.top + 75);
}

// Returns null when the class cannot be created, when memory runs out, or when the object is no
// drawing shape. The shape comes without a reference taken here, so RunCreateSequence adds one
// before it does anything else with it.
CFODrawShape* NewShapeOfClass(const char* pszClassName)
{
    CObject* pObject = nullptr;
    try {
        pObject = CRuntimeClass::CreateObject(pszClassName);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    auto* pShape = dynamic_cast<CFODrawShape*>(pObject);
    // An object of another class has no owner yet and is deleted here. When nothing was created
    // the pointer is null and the delete does nothing.
    if (!pShape)
        delete pObject;
    return pShape;
}

// The default is put into the variable before the query, so it stands unless GetPropBool writes a
// value over it.
BOOL NewShapePropBool(CFODrawShape* pShape, int nPropId, BOOL bDefault)
{
    BOOL bValue = bDefault;
    pShape->GetPropBool(bValue, nPropId);
    return bValue;
}

// Null until FOSetGridCreateOps is called. While it is null, the grid and table commands make a
// plain shape in the rectangle instead of failing. The pointer is borrowed: nothing here deletes
// it.
FOGridCreateOps* g_pGridCreateOps = nullptr;
AFX_JOINT("FOSetGridCreateOps", g_pGridCreateOps == nullptr);

}  // namespace

FOGridCreateOps* FOGetGridCreateOps()
{
    return g_pGridCreateOps;
}

// Returns the previous operations so that the caller can put them back. The old object is not
// deleted, and null may be passed to return to plain shapes.
FOGridCreateOps* FOSetGridCreateOps(FOGridCreateOps* pOps)
{
    FOGridCreateOps* pOld = g_pGridCreateOps;
    g_pGridCreateOps = pOps;
    return pOld;
}

// Settles the rectangle first, then passes table 2 types to CreateOwnShapeByType and builds the
// others here. The shape is returned with one reference, which the caller must release after
// handing the shape to the page; nothing is inserted here. strText is read as the file path of the
// picture types 22, 33 and 35; other types take their caption from the unique stem name.
CFODrawShape* CFODataModel::CreateShapeByType(int nType, const RECT& rect, CString strText, CFOToolBoxItem*)
{
    if (nType == 0)
        return nullptr;
    // Type 274 borrows the entry of type 23, and the object is later made from the entry's type.
    // The comparisons further down still see 274.
    const FOShapeTypeInfo* pInfo = FOFindShapeTypeInfo(nType == 274 ? 23 : nType);
    if (!pInfo || pInfo->nTable == 0)
        return nullptr;

    // Taken before normalizing, so a default rectangle is placed by the corner the caller passed.
    // For (100, 100, 98, 98) that is (100, 100), although the normalized left and top are 98.
    const int x = rect.left;
    const int y = rect.top;
    CRect rc(rect);
    rc.NormalizeRect();
    // Empty, or at most 3 wide and lower than 3: such a rectangle is treated as a click and gets a
    // default size. 3 x 2 is replaced, 3 x 3 is used as drawn.
    if (IsTinyRect(rc, 3, 3)) {
        if (OneOf(nType, {2, 207, 272})) {
            // Half sizes, so the box is 52 x 12 before conversion. When the page already measures
            // in unit 8 the width stays at 26 unconverted and the height comes from the default
            // shape unit.
            double dHalfWidth = 26.0;
            double dHalfHeight = 6.0;
            if (m_nMeasureUnit == 8) {
                dHalfHeight = FODefaultShapeUnit / 2;
            } else {
                // Points into the page's logical units, each along its own axis.
                UnitToLogicalUnzoomed(8, dHalfWidth, 0);
                UnitToLogicalUnzoomed(8, dHalfHeight, 1);
            }
            const int w = FORound(dHalfWidth);
            const int h = FORound(dHalfHeight);
            // The half sizes are rounded before they are applied to both sides, so the box lies
            // evenly around the passed point.
            rc = CRect(x - w, y - h, x + w, y + h);
        } else {
            rc = FODefaultShapeRect(nType, x, y);
        }
        // An invalid zoom reads as 0 and leaves the rectangle as it is.
        const double dZoom = m_zoom.ToDouble();
        // Dividing by the zoom gives the default box the same size on screen at any zoom: at 2.0 a
        // 100 x 50 box becomes 50 x 25. Left and top stay where they are, and right and bottom
        // move. A rectangle drawn by the user does not come through here and is not scaled.
        if (dZoom != 1.0 && dZoom > 0.0) {
            const int cx = rc.Width();
            const int cy = rc.Height();
            rc.right = rc.left + FORound(cx / dZoom);
            rc.bottom = rc.top + FORound(cy / dZoom);
        }
    }
    if (pInfo->nTable == 2)
        return CreateOwnShapeByType(nType, rc);

    // Pictures need their file.
    if (OneOf(nType, {22, 33, 35})) {
        // The path checks come before the shape is made, so these returns have nothing to release.
        if (strText.IsEmpty())
            return nullptr;
        if (nType == 22) {
            CString strExt = FOGetFileExtension(strText);
            strExt.MakeLower();
            if (strExt.IsEmpty())
                return nullptr;
        }
        if (!PictureFileReadable(strText))
            return nullptr;
    }

    CFODrawShape* pShape = nullptr;
    try {
        pShape = FONewShapeOfType(pInfo->nType);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!pShape)
        return nullptr;
    // This is the reference the caller receives. Each failure return after this point has to
    // release it.
    pShape->AddRef();
    // The type is read back from the new shape because it can differ from nType, as with 274. Both
    // names are made for this type.
    const int t = pShape->GetShapeType();
    const CString strStem = MakeUniqueStemName(t);
    const CString strName = MakeUniqueShapeName(t);
    // Types 207 and 294 need the stem already while they are created; the others are created with
    // an empty caption. The final caption is set below in both cases.
    CreateInRect(pShape, rc, OneOf(nType, {207, 294}) ? strStem : CString());
    if (OneOf(nType, {22, 33, 35})) {
        FONewShapeHooks* pHooks = FOFindNewShapeHooks(nType);
        // A picture that fails to load ends the creation: the reference is dropped and the caller
        // gets null. When no hooks are registered for the type, the shape is kept without a load.
        if (pHooks && !pHooks->LoadNewShapeFile(pShape, strText)) {
            pShape->Release();
            return nullptr;
        }
    }

    CString strCaption = strStem;
    if (nType == 3)
        strCaption.Empty();
    else if (nType == 211)
        strCaption = CString(FOKitDefaults::kRichText);
    // The caption property itself: a form shape's own SetCaption would take the text as its
    // value (a check box its state) and leave the caption that it draws empty.
    pShape->CFODrawShape::SetCaption(strCaption);
    // For these kinds the second call is wanted: their own SetCaption turns the text into the
    // value, after the caption property was set above. Type 3 is one of them, and since its
    // caption was emptied its value starts empty too. Type 211 gets its value directly.
    if (nType == 211)
        pShape->SetValueText(strCaption);
    else if (ShowsCaptionAsValue(nType))
        pShape->SetCaption(strCaption);
    // Ports get a position as ratios instead of a name text: 0.2 and 0.8 along the two axes.
    if (nType == 90) {
        if (FOPortOps* pPort = FOAsPort(pShape))
            pPort->SetPortRatio(0.2, 0.8);
    } else {
        SetShapeNameText(pShape, strName);
    }
    return pShape;
}

// Builds the table 2 types and returns null for the rest. The rectangle is used as passed, since
// CreateShapeByType has already replaced a tiny one; a direct caller has to pass a usable size. As
// there, the shape comes back with one reference and is not on the page.
CFODrawShape* CFODataModel::CreateOwnShapeByType(int nType, const RECT& rect)
{
    const FOShapeTypeInfo* pInfo = FOFindShapeTypeInfo(nType);
    if (!pInfo || pInfo->nTable != 2)
        return nullptr;
    CFODrawShape* pShape = nullptr;
    try {
        pShape = FONewShapeOfType(nType);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!pShape)
        return nullptr;
    pShape->AddRef();
    CRect rc(rect);
    // Type 618 starts square, with the width deciding: 80 x 30 becomes 80 x 80. The aspect ratio
    // property set at the end belongs to this.
    if (nType == 618)
        rc.bottom = rc.top + rc.Width();
    const int t = pShape->GetShapeType();
    const CString strStem = MakeUniqueStemName(t);
    const CString strName = MakeUniqueShapeName(t);
    CreateInRect(pShape, rc, nType == 272 ? strStem : CString());
    // CreateInRect updates the bounds when it sets the corner points itself, but not when the
    // class brought its own outline, so these types get the update here.
    if (OneOf(nType, {612, 615, 617}))
        pShape->UpdateBounds();

    // Types 612 and 617 get no caption, but they still receive their name text further down.
    if (!OneOf(nType, {612, 617})) {
        CString strCaption = strStem;
        // The types in these three lists also pass ShowsCaptionAsValue, so the text chosen here
        // becomes the starting value as well: nothing, 0, or the current date as the visual proxy
        // formats it. A type added here but not there would get the caption without the value.
        if (OneOf(nType, {8, 21, 43, 45, 82, 219, 616}))
            strCaption.Empty();
        else if (OneOf(nType, {12, 44, 206, 216}))
            strCaption = CString(u"0");
        else if (OneOf(nType, {46, 245}))
            FOGetVisualProxy()->FormatDateText(strCaption, COleDateTime::GetCurrentTime());
        pShape->CFODrawShape::SetCaption(strCaption);
        if (ShowsCaptionAsValue(nType))
            pShape->SetCaption(strCaption);
    }
    SetShapeNameText(pShape, strName);
    // The starting items come from the hooks. When none are registered for the type, the shape
    // starts without them.
    if (nType == 16)
        if (FONewShapeHooks* pHooks = FOFindNewShapeHooks(nType))
            pHooks->AddDefaultItems(pShape);

    // The brush object is released before the colour is written. 0xFFFFFF is white in either byte
    // order.
    if (nType == 4 && !GetLayoutOptionA()) {
        pShape->ReleaseBrushObject();
        FOPPropertyValue value;
        value.SetColor(0xFFFFFF);
        pShape->SetPropValue(P_ID_BK_COLOR, value);
    } else if (nType == 612 || nType == 617) {
        // Rotation is locked for these two types, and their symbology is taken from the page's
        // current setting when the shape is made. A later change of that setting does not pass
        // through here.
        SetBoolProp(pShape, P_ID_ROTATEPROTECT, TRUE);
        if (FONewShapeHooks* pHooks = FOFindNewShapeHooks(nType))
            pHooks->SetNewShapeSymbology(pShape, GetBarcodeSymbology());
    } else if (nType == 618) {
        // Keeps the square made above when the shape is resized.
        SetBoolProp(pShape, P_ID_ASPECTRATIO, TRUE);
    }
    return pShape;
}

// Gives a new shape its layer, model and key. The creation commands call it after the outline and
// names are set and before the shape is inserted, so the insertion already sees the final layer
// and key.
void CFODataModel::InitNewShape(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    pShape->SetLayerId(GetCurrentLayerId());
    pShape->SetModel(this);
    // The factors are cast before they are multiplied, so a large product wraps as unsigned. As
    // signed ints it could overflow, which is undefined, on platforms with a large RAND_MAX.
    const DWORD dwKey = static_cast<DWORD>(std::rand()) * static_cast<DWORD>(std::rand());
    pShape->SetShapeKey(dwKey);
    if (!FOIsKindOfClassName(pShape, "CFOCompositeShape"))
        pShape->RefreshFontSize(nullptr);
}

BOOL CFODataModel::CanFillShape(CObject* pShape)
{
    // A list of exceptions: a class that is not named here counts as fillable, so a new shape
    // class without a fill has to be added. The comparison is by class name, and renaming a class
    // means changing its string here.
    static const char* const kUnfilled[] = {"CFOEMFShape",        "CFOImageShape",     "CFOBitmapShape",
                                            "CFOIconShape",       "CFOImageListShape", "CFOPRichEditShape",
                                            "CFOStaticShape",     "CFOGridCellObject", "CFOWMFShape",
                                            "CFOEditBoxShape",    "CFOCompositeShape"};
    if (!pShape)
        return FALSE;
    for (const char* pszClass : kUnfilled)
        if (FOIsKindOfClassName(pShape, pszClass))
            return FALSE;
    return TRUE;
}

// Inserts through the history, so the insertion can be undone. The shape gets its tab order, model
// and view first, then a parent when it lies over a sub-graph. The caller keeps its own reference
// and releases it afterwards, as the creation commands do.
void CFODataModel::AddShapeWithUndo(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    // A shape with a protected tab order keeps the number it has; the others take the next free
    // one.
    if (FOIsTabOrderProtect(pShape) == 0)
        pShape->SetTabOrder(NextTabOrderNumber());
    pShape->SetModel(this);
    pShape->SetView(GetFirstObserver());
    // A shape put down over a sub-graph goes into it.
    ValidateShapeList();
    CFOCompositeShape* pTarget = nullptr;
    const CRect rcShape = pShape->GetBoundRect();
    // Walks the visible list from the front and stops at the first sub-graph that yields a target.
    // The shape itself is skipped, so a new sub-graph cannot become its own parent.
    // FindDropTargetSubGraph asks from the other end of the list.
    for (ULONG i = 0; i < m_visibleList.GetCount() && !pTarget; ++i) {
        auto* pSub = dynamic_cast<CFOCompositeShape*>(static_cast<CFODrawShape*>(m_visibleList.GetObject(i)));
        if (pSub && pSub != pShape && FOIsKindOfClassName(pSub, "CFOPSubGraphShape"))
            pTarget = dynamic_cast<CFOCompositeShape*>(pSub->FindSubGraphAt(rcShape));
    }
    auto* pAction = new CFOAddCompAction(this, pShape);
    if (pTarget) {
        // The parent and the action's composite are set together and before the action runs,
        // because DoAction carries out the insertion.
        pShape->SetParentShape(pTarget);
        pAction->SetComposite(pTarget);
    }
    // The history takes the action over when DoAction succeeds. Otherwise it still belongs to this
    // method and is deleted here.
    if (!m_history.DoAction(pAction))
        delete pAction;
    InvalidateBounds();
    SetModifiedFlag(TRUE);
}

// Puts a shape on the page at a given place without an undo record. A null shape or one already on
// the page gives FALSE and changes nothing, so the same shape cannot be listed twice this way.
BOOL CFODataModel::InsertShape(CFODrawShape* pShape, const int& nIndex)
{
    if (!pShape || ContainsShape(pShape))
        return FALSE;
    try {
        if (FOIsTabOrderProtect(pShape) == 0)
            pShape->SetTabOrder(NextTabOrderNumber());
        pShape->UpdateBounds();
        pShape->SetModel(this);
        pShape->SetParentShape(nullptr);
        // The reference the list holds is taken by hand, because the shape goes in through Append
        // or Insert. InsertShapeDirect uses AddRefAppend, which does both.
        pShape->AddRef();
        pShape->SetNewShape(1);
        // An index outside the list appends. With 5 shapes, -1 and 5 both put the shape at the
        // end, while 4 puts it before the last one.
        if (nIndex < 0 || nIndex >= GetShapeCount())
            m_shapes.Append(pShape);
        else
            m_shapes.Insert(pShape, static_cast<ULONG>(nIndex));
        m_zIndices.erase(pShape);
        pShape->SetView(GetFirstObserver());
        pShape->UpdateCursor();
        SetDirtyValue(1);
        InvalidateBounds();
        SetModifiedFlag(TRUE);
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

// The short form of InsertShape: it appends, and it neither looks for a duplicate, nor assigns a
// tab order, updates the bounds or sets the modified flag. The caller must know that the shape is
// not yet on the page.
void CFODataModel::InsertShapeDirect(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    pShape->SetModel(this);
    pShape->SetParentShape(nullptr);
    m_shapes.AddRefAppend(pShape);
    SetDirtyValue(1);
    InvalidateBounds();
    pShape->SetView(GetFirstObserver());
}

// Makes one of 41 preset outlines: types 399 to 439 become preset numbers 0 to 40. The shape is
// returned with one reference and is not inserted.
CFODrawShape* CFODataModel::CreatePathShapeByType(int nType, const RECT& rect, CString, CFOToolBoxItem*)
{
    if (nType < 399 || nType > 439)
        return nullptr;
    CRect rc(rect);
    rc.NormalizeRect();
    // The same limits as IsTinyRect with 3 and 3. The replacement is 100 wide and two default
    // units high, centred on the left and top as passed, not on the normalized corner.
    if (rc.IsRectEmpty() || (rc.Width() <= 3 && rc.Height() < 3))
        rc = CRect(rect.left - 50, rect.top - FODefaultShapeUnit, rect.left + 50, rect.top + FODefaultShapeUnit);
    // The object is a type 83 shape whichever preset is asked for. The names below therefore
    // follow the type the shape reports, not nType.
    CFODrawShape* pShape = FONewShapeOfType(83);
    if (!pShape)
        return nullptr;
    pShape->AddRef();
    if (FOPathOps* pPath = FOAsPath(pShape))
        pPath->BuildPresetOutline(nType - 399, rc, CString());
    else
        CreateInRect(pShape, rc, CString());
    const int t = pShape->GetShapeType();
    const CString strStem = MakeUniqueStemName(t);
    const CString strName = MakeUniqueShapeName(t);
    pShape->SetCaption(strStem);
    SetShapeNameText(pShape, strName);
    return pShape;
}

// Finds the sub-graph that shapes dragged to the rectangle would fall into, or null when there is
// none or when they are already in it.
CFOCompositeShape* CFODataModel::FindDropTargetSubGraph(CFOCompList* pDragged, const RECT& rect)
{
    ValidateShapeList();
    std::vector<CFOCompositeShape*> subGraphs;
    for (ULONG i = 0; i < m_visibleList.GetCount(); ++i) {
        auto* p = dynamic_cast<CFOCompositeShape*>(static_cast<CFODrawShape*>(m_visibleList.GetObject(i)));
        if (p && FOIsKindOfClassName(p, "CFOPSubGraphShape"))
            subGraphs.push_back(p);
    }
    if (subGraphs.empty())
        return nullptr;
    CRect rc(rect);
    // A quarter is cut off on each side, so the middle of the rectangle decides: (0, 0, 200, 100)
    // is tested as (50, 25, 150, 75). A sub-graph touched just at the edge is not a target.
    const LONG dx = rc.Width() / 4, dy = rc.Height() / 4;
    rc.DeflateRect(dx, dy);
    CFOCompositeShape* pCandidate = nullptr;
    // Sub-graphs later in the visible list are asked first, and the first that yields a target
    // ends the search.
    for (auto it = subGraphs.rbegin(); it != subGraphs.rend() && !pCandidate; ++it)
        pCandidate = dynamic_cast<CFOCompositeShape*>((*it)->FindSubGraphAt(rc));
    if (!pCandidate)
        return nullptr;
    // One dragged shape that is already a child of the candidate is enough to return null: the
    // drag is then a move inside the sub-graph, not a drop into it.
    if (pDragged)
        for (CFOCompList::POSITION pos = pDragged->GetHeadPosition(); pos;)
            if (CFODrawShape* p = pDragged->GetNext(pos); p && p->GetParentShape() == pCandidate)
                return nullptr;
    return pCandidate;
}

CFODrawShape* CFODataModel::CreateShapeWithDefaults(int nType, const RECT& rect, CString strCaption)
{
    // The caption goes in as strText, so for picture types it has to be the file path.
    CFODrawShape* pShape = CreateShapeByType(nType, rect, strCaption, nullptr);
    if (pShape) {
        InitNewShape(pShape);
        AddShapeWithUndo(pShape);
        // Drops the reference from the creation. From here the shape lives by the references taken
        // during the insertion, and the returned pointer is a borrowed one.
        pShape->Release();
    }
    SetModifiedFlag(TRUE);
    return pShape;
}

// Unlike CreateShapeWithDefaults this appends straight to the page's list: there is no undo
// record, no new tab order number and no search for a sub-graph underneath.
CFODrawShape* CFODataModel::CreateAndAddShape(int nType, const RECT& rect, CString strCaption)
{
    CFODrawShape* pShape = CreateShapeByType(nType, rect, strCaption, nullptr);
    if (pShape) {
        InitNewShape(pShape);
        m_shapes.AddRefAppend(pShape);
        pShape->SetView(GetFirstObserver());
        SetDirtyValue(1);
        InvalidateBounds();
        pShape->Release();
    }
    // The page is marked as modified even when no shape could be made.
    SetModifiedFlag(TRUE);
    return pShape;
}

// ---------------------------------------------------------------------------------------------
// Creation commands

CFODrawShape* CFODataModel::RunCreateSequence(const char* pszClassName, int nType, FONewShapeGeometry& geometry,
                                              int nArrowEnds)
{
    // The common path of the creation commands. The caller supplies the class name and the
    // geometry step; the order is object, geometry, bounds, names, arrows, InitNewShape, then
    // insertion with undo. Up to the insertion a failure leaves the page unchanged.
    CFODrawShape* pShape = NewShapeOfClass(pszClassName);
    if (!pShape)
        return nullptr;
    pShape->AddRef();
    // An exception derived from std::exception that leaves the geometry step drops the half-made
    // shape and gives null. Nothing has been put on the page yet, so there is nothing to take
    // back.
    try {
        geometry.Apply(pShape);
        pShape->UpdateBounds();
    } catch (const std::exception&) {
        pShape->Release();
        return nullptr;
    }
    // The names are made for the type the command passed, not for the type the shape reports as in
    // CreateShapeByType.
    pShape->SetCaption(MakeUniqueStemName(nType));
    SetShapeNameText(pShape, MakeUniqueShapeName(nType));
    // 0 sets no arrow, 1 the end arrow, 2 both ends. The arrow type is set just when the shape
    // accepted the property, so shapes without arrows are left alone.
    if (nArrowEnds >= 1 && pShape->SetPropInt(P_ID_ENDARROW, 3))
        pShape->SetEndArrowType(3);
    if (nArrowEnds >= 2 && pShape->SetPropInt(P_ID_STARTARROW, 3))
        pShape->SetStartArrowType(3);
    InitNewShape(pShape);
    AddShapeWithUndo(pShape);
    pShape->Release();
    SetModifiedFlag(TRUE);
    return pShape;
}

// Accepts types 24 and 204. A count of 0 is allowed and gives an empty point list, but the array
// pointer must not be null even then. Any nonzero nArrow puts an arrow on the end of the line, not
// on its start.
CFODrawShape* CFODataModel::CreateLineShape(int nType, const POINT* pPoints, int nCount, int nArrow)
{
    if ((nType != 24 && nType != 204) || !pPoints || nCount < 0)
        return nullptr;
    FOPPointList points;
    for (int i = 0; i < nCount; ++i)
        points.Add(CPoint(pPoints[i]));
    NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) { pShape->CreateFromPoints(points); });
    return RunCreateSequence(nType == 24 ? "CFOLineShape" : "CFOPExtLineShape", nType, geometry, nArrow != 0 ? 1 : 0);
}

CFODrawShape* CFODataModel::CreateLineShapeByType(int nType, const FOPPointList& points, int nArrow)
{
    // CreatePolygonShapeByType sends type 83 to the same class, but with TRUE where this passes
    // FALSE, and without an arrow.
    if (nType == 83) {
        NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) {
            if (FOPathOps* pPath = FOAsPath(pShape))
                pPath->CreateFromPointArray(points, FALSE, CString());
        });
        return RunCreateSequence("CFOPathShape", nType, geometry, nArrow != 0 ? 1 : 0);
    }
    // The plain line class answers to type 26 here and to type 24 in CreateLineShape. The number
    // also decides the names the shape gets.
    const char* pszClass = nType == 26    ? "CFOLineShape"
                           : nType == 204 ? "CFOPExtLineShape"
                           : nType == 267 ? "CFOPipeShape"
                           : nType == 269 ? "CFOPLiquidLineShape"
                           : nType == 285 ? "CFOPMovePathShape"
                           : nType == 293 ? "CFOPNewPipeShape"
                                          : nullptr;
    if (!pszClass)
        return nullptr;
    // The line classes take the points through their point-list creation.
    NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) { pShape->CreateFromPoints(points); });
    return RunCreateSequence(pszClass, nType, geometry, nArrow != 0 ? 1 : 0);
}

CFODrawShape* CFODataModel::CreateBezierShapeByType(int nType, const FOPPointList& points, int nArrow)
{
    const char* pszClass = nType == 28    ? "CFOBezierLineShape"
                           : nType == 232 ? "CFOPExtBezierLineShape"
                           : nType == 273 ? "CFOPExtCloseBezierShape"
                                          : nullptr;
    // A type this makes nothing for still marks the page.
    if (!pszClass) {
        SetModifiedFlag(TRUE);
        return nullptr;
    }
    // A known type without points returns before anything is marked, in contrast to the unknown
    // type above.
    if (points.GetSize() == 0)
        return nullptr;
    NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) { pShape->CreateFromPoints(points); });
    return RunCreateSequence(pszClass, nType, geometry, nArrow != 0 ? 1 : 0);
}

// The class is fixed, so nType affects just the names. An empty point list makes no shape.
CFODrawShape* CFODataModel::CreateCloseBezierShape(int nType, const FOPPointList& points)
{
    if (points.GetSize() == 0)
        return nullptr;
    NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) { pShape->CreateFromPoints(points); });
    return RunCreateSequence("CFOCloseBezierShape", nType, geometry, 0);
}

CFODrawShape* CFODataModel::CreatePolygonShapeByType(int nType, const FOPPointList& points)
{
    if (points.GetSize() == 0)
        return nullptr;
    if (nType == 83) {
        NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) {
            if (FOPathOps* pPath = FOAsPath(pShape))
                pPath->CreateFromPointArray(points, TRUE, CString());
        });
        return RunCreateSequence("CFOPathShape", nType, geometry, 0);
    }
    // Types other than 284 and 287 fall back to the plain polygon, so an unknown number still
    // makes a shape here, whereas the line and Bezier commands return null.
    const char* pszClass = nType == 284 ? "CFOPWaterHighShape" : nType == 287 ? "CFOPPolygonButtonShape" : "CFOPolygonShape";
    NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) { pShape->CreateFromPoints(points); });
    return RunCreateSequence(pszClass, nType, geometry, 0);
}

namespace {
// The rectangle of pies, chords and arcs. A small one becomes 20 x 20 from its normalized top-left
// corner, not centred as for grids: (50, 50, 45, 45) gives (45, 45, 65, 65). The start and end
// points are passed on unchanged even when the rectangle is replaced.
CRect NewShapeRuleFigureRect(const CRect& rect)
{
    CRect rc = rect;
    rc.NormalizeRect();
    if (IsTinyRect(rc, 10, 20))
        rc = CRect(rc.left, rc.top, rc.left + 20, rc.top + 20);
    return rc;
}
}  // namespace

CFODrawShape* CFODataModel::CreatePieShape(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd)
{
    const CRect rc = NewShapeRuleFigureRect(rect);
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) { pShape->CreateFromRectPoints(rc, ptStart, ptEnd); });
    return RunCreateSequence("CFOPPieShape", 48, geometry, 0);
}

CFODrawShape* CFODataModel::CreateChordShape(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd)
{
    const CRect rc = NewShapeRuleFigureRect(rect);
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) { pShape->CreateFromRectPoints(rc, ptStart, ptEnd); });
    return RunCreateSequence("CFOPChordShape", 49, geometry, 0);
}

CFODrawShape* CFODataModel::CreateArcShape2(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd,
                                            BOOL bArrows)
{
    const CRect rc = NewShapeRuleFigureRect(rect);
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) { pShape->CreateFromRectPoints(rc, ptStart, ptEnd); });
    // With bArrows both ends get one, since this passes 2; the line commands pass 1 for the end
    // alone.
    return RunCreateSequence("CFOPArcShape2", 81, geometry, bArrows ? 2 : 0);
}

CFODrawShape* CFODataModel::CreateArcShape(int nType, const CPoint& ptFirst, const CPoint& ptSecond, int nBulge,
                                           BOOL bArrows)
{
    // Without a bulge the two points would span a straight line, so no arc is made.
    if (nBulge == 0)
        return nullptr;
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) { pShape->CreateFromBulge(ptFirst, ptSecond, nBulge); });
    return RunCreateSequence("CFOPArcShape", nType, geometry, bArrows ? 2 : 0);
}

CFODrawShape* CFODataModel::CreateDimLineShape(int nType, const CPoint& ptFirst, const CPoint& ptSecond, int nValue,
                                               BOOL bArrows)
{
    const char* pszClass = nType == 41    ? "CFODimLineShape"
                           : nType == 201 ? "CFOPHorzDimLineShape"
                           : nType == 202 ? "CFOPVertDimLineShape"
                           : nType == 203 ? "CFOPRadiusDimLineShape"
                                          : nullptr;
    // An unknown type makes nothing and does not mark the page, unlike in CreateBezierShapeByType.
    if (!pszClass)
        return nullptr;
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) { pShape->CreateDimension(ptFirst, ptSecond, nValue); });
    return RunCreateSequence(pszClass, nType, geometry, bArrows ? 2 : 0);
}

CFODrawShape* CFODataModel::CreateFreeLineShape(int nType, const FOPPointList& points, BOOL bArrow)
{
    NewShapeGeometryFn geometry([&points](CFODrawShape* pShape) { pShape->CreateFromPoints(points); });
    return RunCreateSequence("CFOFreeLineShape", nType, geometry, bArrow ? 1 : 0);
}

// Spreads the four callout types over their own commands. nArrow has an effect for type 84 alone;
// the other three have no arrow parameter.
CFODrawShape* CFODataModel::CreateCalloutByType(int nType, const CPoint& ptCenter, const CPoint& ptTail,
                                                 int nHalfWidth, int nHalfHeight, int nArrow)
{
    switch (nType) {
    case 84: return CreateCaptionShape(nType, ptCenter, ptTail, nHalfWidth, nHalfHeight, nArrow != 0);
    case 85: return CreateRoundCalloutShape(nType, ptCenter, ptTail, nHalfWidth, nHalfHeight);
    case 86: return CreateRectCalloutShape(nType, ptCenter, ptTail, nHalfWidth, nHalfHeight);
    case 87: return CreateCloudCalloutShape(nType, ptCenter, ptTail, nHalfWidth, nHalfHeight);
    default: return nullptr;
    }
}

CFODrawShape* CFODataModel::CreatePathShape(int nType, const int* pnKind, const FOPSimpleCompositePolygon& polygons)
{
    // A missing kind pointer means kind 5.
    const int nKind = pnKind ? *pnKind : 5;
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) {
        if (FOPathOps* pPath = FOAsPath(pShape))
            pPath->CreateFromPolygon(nKind, polygons);
    });
    return RunCreateSequence("CFOPathShape", nType, geometry, 0);
}

namespace {
// A free function that calls RunCreateSequence on the page, so that method has to stay callable
// from outside the class.
CFODrawShape* CreateCalloutOfClass(CFODataModel& page, const char* pszClass, int nType, const CPoint& ptCenter,
                                   const CPoint& ptTail, int nHalfWidth, int nHalfHeight, int nArrowEnds = 0)
{
    NewShapeGeometryFn geometry(
        [&](CFODrawShape* pShape) { pShape->CreateCallout(ptCenter, ptTail, nHalfWidth, nHalfHeight); });
    return page.RunCreateSequence(pszClass, nType, geometry, nArrowEnds);
}
}  // namespace

CFODrawShape* CFODataModel::CreateCaptionShape(int nType, const CPoint& ptCenter, const CPoint& ptTarget,
                                               int nHalfWidth, int nHalfHeight, BOOL bArrow)
{
    return CreateCalloutOfClass(*this, "CFOCaptionShape", nType, ptCenter, ptTarget, nHalfWidth, nHalfHeight,
                                bArrow ? 1 : 0);
}

CFODrawShape* CFODataModel::CreateRoundCalloutShape(int nType, const CPoint& ptCenter, const CPoint& ptTail,
                                                    int nHalfWidth, int nHalfHeight)
{
    return CreateCalloutOfClass(*this, "CFOPRoundCalloutShape", nType, ptCenter, ptTail, nHalfWidth, nHalfHeight);
}

CFODrawShape* CFODataModel::CreateRectCalloutShape(int nType, const CPoint& ptCenter, const CPoint& ptTail,
                                                   int nHalfWidth, int nHalfHeight)
{
    return CreateCalloutOfClass(*this, "CFOPRectCalloutShape", nType, ptCenter, ptTail, nHalfWidth, nHalfHeight);
}

CFODrawShape* CFODataModel::CreateCloudCalloutShape(int nType, const CPoint& ptCenter, const CPoint& ptTail,
                                                    int nHalfWidth, int nHalfHeight)
{
    return CreateCalloutOfClass(*this, "CFOPCloudCalloutShape", nType, ptCenter, ptTail, nHalfWidth, nHalfHeight);
}

void CFODataModel::CreateGridShape(int nType, const CRect& rect, const int* pnRows, const int* pnColumns,
                                   const BOOL* pbColumnHeader, const BOOL* pbRowHeader, const BOOL* pbNoLines)
{
    const CRect rc = NewShapeRuleARect(rect);
    // The pointers are optional: a missing count reads as 0 and a missing flag as off.
    const int nRows = pnRows ? *pnRows : 0;
    const int nColumns = pnColumns ? *pnColumns : 0;
    const BOOL bColumnHeader = pbColumnHeader && *pbColumnHeader;
    const BOOL bRowHeader = pbRowHeader && *pbRowHeader;
    const int nLineStyle = pbNoLines && *pbNoLines ? 7 : 0;
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) {
        FOGridCreateOps* pOps = FOGetGridCreateOps();
        // Without grid operations the command still makes the shape, as a plain rectangle, and the
        // sequence names and inserts it like any other.
        if (!pOps) {
            CreateInRect(pShape, rc, CString());
            return;
        }
        // The grid has to exist before its headers can be set, so this order matters.
        pOps->CreateGrid(pShape, rc, nRows, nColumns, CString());
        pOps->SetGridHeaders(pShape, nLineStyle, bColumnHeader, bRowHeader, GetSysColor(COLOR_BTNFACE));
    });
    RunCreateSequence("CFOGridShape", nType, geometry, 0);
}

CFODrawShape* CFODataModel::CreateRichEditShape(int nType, const CRect& rect)
{
    const CRect rc = NewShapeRuleARect(rect);
    FOCanvasHooks* pView = GetFirstObserver();
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) {
        // The sequence sets the view when it inserts the shape, which is after the geometry step.
        // Here it is set earlier so that the shape already has it while it is created.
        pShape->SetView(pView);
        CreateInRect(pShape, rc, CString());
    });
    CFODrawShape* pShape = RunCreateSequence("CFOPRichEditShape", nType, geometry, 0);
    // The sequence has set the unique stem as caption; it is replaced by the default rich text,
    // which also becomes the value. The name text keeps the unique name.
    if (pShape) {
        const CString strRich(FOKitDefaults::kRichText);
        pShape->SetCaption(strRich);
        pShape->SetValueText(strRich);
    }
    return pShape;
}

void CFODataModel::CreateTableShape(int nType, const CRect& rect, const int* pnRows, const int* pnColumns)
{
    const CRect rc = NewShapeRuleARect(rect);
    const int nRows = pnRows ? *pnRows : 0;
    const int nColumns = pnColumns ? *pnColumns : 0;
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) {
        if (FOGridCreateOps* pOps = FOGetGridCreateOps())
            pOps->CreateTable(pShape, rc, nRows, nColumns, CString());
        else
            CreateInRect(pShape, rc, CString());
    });
    RunCreateSequence("CFOPTableShape", nType, geometry, 0);
}

// The two values go to the grid operations as they are; without operations they have no effect.
CFODrawShape* CFODataModel::CreateNewGridShape(int nType, const CRect& rect, int nValue1, int nValue2)
{
    const CRect rc = NewShapeRuleARect(rect);
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) {
        if (FOGridCreateOps* pOps = FOGetGridCreateOps())
            pOps->CreateNewGrid(pShape, rc, nValue1, nValue2, CString());
        else
            CreateInRect(pShape, rc, CString());
    });
    return RunCreateSequence("CFOPNewGridShape", nType, geometry, 0);
}

// Makes a plain shape of the same class as CreateNewGridShape without asking the grid operations,
// even when some are set.
CFODrawShape* CFODataModel::CreateNewGridShape2(int nType, const CRect& rect)
{
    const CRect rc = NewShapeRuleARect(rect);
    NewShapeGeometryFn geometry([&](CFODrawShape* pShape) { CreateInRect(pShape, rc, CString()); });
    return RunCreateSequence("CFOPNewGridShape", nType, geometry, 0);
}

// Copies the tool item's template into the rectangle and returns it with one reference, not
// inserted. No item, no template or a failed copy gives null.
CFODrawShape* CFODataModel::CopyCompositeShape(const CRect& rect, CFOToolBoxItem* pItem)
{
    CFOCompositeShape* pTemplate = pItem ? pItem->GetComposite() : nullptr;
    if (!pTemplate)
        return nullptr;
    CFODrawShape* pShape = pTemplate->Copy();
    if (!pShape)
        return nullptr;
    pShape->AddRef();
    pShape->Create(rect, CString());
    // The copy brings the template's type along; the item's type replaces it.
    pShape->SetShapeType(pItem->GetItemType());
    CString strState;
    // A copy that has the state property but no current state starts in the first of its choices.
    // With an empty choice list it stays without one.
    if (pShape->GetPropString(strState, P_ID_STATE_STRING) && pShape->GetStateString().IsEmpty()) {
        IdTextArray choices;
        pShape->FillChoiceListByType(choices);
        if (!choices.empty())
            pShape->SetPropString(P_ID_STATE_VALUE, choices.front().strName);
    }
    return pShape;
}

namespace {

// Runs the composite's creation; an archive that cannot be read leaves it without children.
template <typename Fn>
void CreateComposite(CFOCompositeShape* pComposite, Fn create)
{
    try {
        create(pComposite);
    } catch (const CException&) {
    }
}

// Serves as the sign that a definition was read, because CreateComposite swallows the exception. A
// definition with neither children nor ports therefore counts as not read.
BOOL HoldsDefinition(CFOCompositeShape* pComposite)
{
    return pComposite->GetChildCount() > 0 || pComposite->GetPortCount() > 0;
}

// A composite from a definition, inserted with or without undo; null, and nothing inserted,
// when no definition could be read.
template <typename Fn>
CFODrawShape* InsertDefinedComposite(CFODataModel& page, BOOL bUndo, Fn create)
{
    auto* pComposite = new (std::nothrow) CFOCompositeShape;
    if (!pComposite)
        return nullptr;
    pComposite->AddRef();
    CreateComposite(pComposite, create);
    if (!HoldsDefinition(pComposite)) {
        pComposite->Release();
        return nullptr;
    }
    // Both ways insert the composite; the second goes past the history and cannot be undone. The
    // reference taken above is released in either case, once the insertion is done.
    if (bUndo)
        page.AddShapeWithUndo(pComposite);
    else
        page.AddShape(pComposite);
    pComposite->Release();
    return pComposite;
}

// Children fitted into the rectangle when the flag is set, else kept at their size at its corner.
auto FromFile(const CString& strPath, const CRect& rect, const BOOL* pbFit)
{
    // The path is captured by reference, so the callable has to run while the caller's string
    // lives; the commands below use it before they return. The flag is read right here, and its
    // pointer is not needed later.
    return [&strPath, rect, bFit = pbFit && *pbFit](CFOCompositeShape* p) {
        if (bFit)
            p->CreateFromFileRect(strPath, rect, CString());
        else
            p->CreateFromFile(strPath, rect, CString());
    };
}

// The resource forms read the flag the other way: set keeps the size.
auto FromResource(UINT nResId, const CRect& rect, const BOOL* pbKeepSize)
{
    return [nResId, rect, bKeep = pbKeepSize && *pbKeepSize](CFOCompositeShape* p) {
        if (bKeep)
            p->CreateFromResourceRect(nResId, rect, CString());
        else
            p->CreateFromResource(nResId, rect, CString());
    };
}

}  // namespace

CFODrawShape* CFODataModel::CreateCompositeShape(const CString& strPath, const CRect& rect, const BOOL* pbFit)
{
    return InsertDefinedComposite(*this, TRUE, FromFile(strPath, rect, pbFit));
}

CFODrawShape* CFODataModel::CreateCompositeShape2(UINT nResId, const CRect& rect, const BOOL* pbKeepSize)
{
    return InsertDefinedComposite(*this, TRUE, FromResource(nResId, rect, pbKeepSize));
}

// The same as CreateCompositeShape, but inserted without an undo record.
CFODrawShape* CFODataModel::CreateCompositeShape3(const CString& strPath, const CRect& rect, const BOOL* pbFit)
{
    return InsertDefinedComposite(*this, FALSE, FromFile(strPath, rect, pbFit));
}

CFODrawShape* CFODataModel::CreateCompositeShape4(UINT nResId, const CRect& rect, const BOOL* pbKeepSize)
{
    return InsertDefinedComposite(*this, FALSE, FromResource(nResId, rect, pbKeepSize));
}

// Makes the composite and returns it with one reference, neither inserted nor checked: it comes
// back even when no children could be loaded. The port list and the last argument are not used
// here; CreateShapeFromRect makes the ports itself.
CFODrawShape* CFODataModel::CreateCompositeFromResource(int nType, const CRect& rect, const FOPortRatioList*,
                                                        const CString& strPath, UINT nResId, int)
{
    auto* pComposite = new (std::nothrow) CFOCompositeShape;
    if (!pComposite)
        return nullptr;
    pComposite->AddRef();
    CreateComposite(pComposite, [&](CFOCompositeShape* p) {
        // Rectangle and type are set before anything is loaded, so they hold even if the archive
        // cannot be read. With both a path and a resource id, the file's children come first and
        // the resource's are loaded after them.
        p->Create(rect, CString());
        p->SetShapeType(nType);
        if (!strPath.IsEmpty())
            p->LoadChildrenFromFile(strPath);
        if (nResId != 0)
            p->CreateChildrenFromResource(nResId, CString(u"CompsRes"), FALSE);
    });
    return pComposite;
}

// Builds a composite with its ports and places it. A small rectangle acts as a click: the
// composite is created in a provisional box and then takes its own size around the point. A larger
// one is filled as drawn.
void CFODataModel::CreateShapeFromRect(int nType, const CRect& rect, const FOPortRatioList* pPorts,
                                       const CString& strPath, UINT nResId)
{
    CRect rc(rect);
    rc.NormalizeRect();
    if (IsTinyRect(rc, 10, 20))
        rc = CRect(rect.left - 50, rect.top - FODefaultShapeUnit, rect.left + 50, rect.top + FODefaultShapeUnit);
    CFODrawShape* pShape = CreateCompositeFromResource(nType, rc, pPorts, strPath, nResId, 0);
    if (!pShape)
        return;
    // A named definition that could not be read makes no shape.
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape);
    // With neither a path nor a resource id nothing was asked for, so an empty composite is
    // allowed through.
    if ((!strPath.IsEmpty() || nResId != 0) && pComposite && !HoldsDefinition(pComposite)) {
        pShape->Release();
        return;
    }
    if (auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape); pOwner && pPorts)
        for (const auto& [dx, dy] : *pPorts)
            pOwner->CreatePortAtRatio(dx, dy);
    pShape->UpdateBounds();
    const int t = pShape->GetShapeType();
    pShape->SetCaption(MakeUniqueStemName(t));
    SetShapeNameText(pShape, MakeUniqueShapeName(t));
    CRect rcBound = pShape->GetBoundRect();
    rcBound.NormalizeRect();
    // At least 1 each way, so the sizes used below are positive even for empty bounds.
    const int w = std::max(1, rcBound.Width()), h = std::max(1, rcBound.Height());
    CRect rcGiven(rect);
    rcGiven.NormalizeRect();
    CRect rcTarget = rc;
    // The given rectangle is tested again, because rc has already been replaced. Halving drops an
    // odd unit: bounds of 81 x 41 at (100, 100) give (60, 80, 140, 120), which is 80 x 40.
    if (IsTinyRect(rcGiven, 10, 20))
        rcTarget = CRect(rect.left - w / 2, rect.top - h / 2, rect.left + w / 2, rect.top + h / 2);
    // A width of 1 is halved to 0 above and would leave an empty target, so one unit is put back;
    // the height is treated likewise.
    if (rcTarget.Width() == 0)
        rcTarget.right = rcTarget.left + 1;
    if (rcTarget.Height() == 0)
        rcTarget.bottom = rcTarget.top + 1;
    pShape->SetPosition(rcTarget);
    InitNewShape(pShape);
    AddShapeWithUndo(pShape);
    pShape->Release();
    SetModifiedFlag(TRUE);
}

// Makes a shape from the toolbox item and returns it with one reference, not inserted. An item
// with a filled template is copied from it; any other is made from its type number.
CFODrawShape* CFODataModel::CreateShapeFromToolItem(CFOToolBoxItem* pItem)
{
    if (!pItem)
        return nullptr;
    const BOOL bAsIs = pItem->HasExtraShapeData();
    CFOCompositeShape* pTemplate = pItem->GetComposite();
    if (!pTemplate || pTemplate->GetChildCount() == 0) {
        const CRect rcEmpty;
        CFODrawShape* pShape = CreateShapeByType(pItem->GetItemType(), rcEmpty, CString(), pItem);
        // Types the general creation makes nothing for are tried as path presets, which answer to
        // 399 to 439. The empty rectangle gives a default size near the origin; AddNewShape then
        // moves the shape into place.
        return pShape ? pShape : CreatePathShapeByType(pItem->GetItemType(), rcEmpty, CString(), pItem);
    }
    CFODrawShape* pShape = pTemplate->Copy();
    if (!pShape)
        return nullptr;
    pShape->AddRef();
    pShape->UpdateBounds();
    // An item with extra shape data keeps the copy exactly as the template has it, its caption and
    // name included.
    if (bAsIs)
        return pShape;

    const CString strName = pItem->GetItemName();
    pShape->SetCaption(strName);
    SetShapeNameText(pShape, strName);
    // Taken over from the template in this order, with these defaults.
    struct BoolProp {
        int nPropId;
        BOOL bDefault;
    };
    // The default counts when the template gives no value. Two entries ask the template for
    // theirs, and tab order protection defaults to TRUE.
    const BoolProp kFirst[] = {{P_ID_COPYPROTECT, FALSE},
                               {P_ID_DELETEPROTECT, FALSE},
                               {P_ID_MOVEPROTECT, FALSE},
                               {P_ID_PRINTPROTECT, FALSE},
                               {P_ID_RESIZEPROTECT, pTemplate->IsResizeProtect()},
                               {P_ID_ROTATEPROTECT, FALSE},
                               {P_ID_ALLOW_HIT_CHILD, NewShapePropBool(pTemplate, P_ID_ALLOW_HIT_CHILD, FALSE)},
                               {P_ID_ASPECTRATIO, FALSE},
                               {P_ID_TABORDERPROTECT, TRUE}};
    for (const BoolProp& prop : kFirst)
        pShape->SetPropBool(prop.nPropId, NewShapePropBool(pTemplate, prop.nPropId, prop.bDefault));
    CString strToolTip;
    // The tool tip is written even when it is empty, while the texts further down are skipped
    // then.
    pTemplate->GetPropString(strToolTip, P_ID_TOOPTIP);
    pShape->SetPropString(P_ID_TOOPTIP, strToolTip);
    const BoolProp kSecond[] = {{P_ID_COMPOSITE_ALLOWLABEL_SELECT, FALSE},
                                {P_ID_XPOSPROTECT, FALSE},
                                {P_ID_YPOSPROTECT, FALSE},
                                {P_ID_WIDTHPROTECT, FALSE},
                                {P_ID_HEIGHTPROTECT, FALSE},
                                {P_ID_LABEL_EDITING, pTemplate->CanEditLabel()}};
    for (const BoolProp& prop : kSecond)
        pShape->SetPropBool(prop.nPropId, NewShapePropBool(pTemplate, prop.nPropId, prop.bDefault));
    int nLabelPosition = 2;
    pTemplate->GetPropInt(nLabelPosition, P_ID_LABEL_POSITION);
    pShape->SetPropInt(P_ID_LABEL_POSITION, nLabelPosition);
    pShape->SetPropBool(P_ID_COMPOSITE_HITLABEL_VISIBLE,
                        NewShapePropBool(pTemplate, P_ID_COMPOSITE_HITLABEL_VISIBLE, FALSE));

    // An empty text in the template is not written, so whatever the copy holds stays.
    for (int nPropId : {P_ID_ID1, P_ID_ID2, P_ID_ID3, P_ID_STATE_STRING}) {
        CString strText;
        if (pTemplate->GetPropString(strText, nPropId) && !strText.IsEmpty())
            pShape->SetPropString(nPropId, strText);
    }
    // Read through GetStateString but stored under the value id, after the loop has set the state
    // string itself.
    const CString strState = pTemplate->GetStateString();
    if (!strState.IsEmpty())
        pShape->SetPropString(P_ID_STATE_VALUE, strState);
    return pShape;
}

// With the type of the current tool item the shape comes from the toolbox and is centred in the
// rectangle. Other types go through CreateShapeByType, which places them itself.
CFODrawShape* CFODataModel::AddNewShape(int nType, const CRect& rect, const CString& strCaption, int)
{
    if (nType == kCurrentToolItemType) {
        CFODrawShape* pShape = CreateShapeFromToolItem(GetCurrentToolItem());
        // No item or no shape returns at once and leaves the modified flag alone. The other path
        // sets the flag even when nothing was made.
        if (!pShape)
            return nullptr;
        const CPoint c(FOMidClamped(rect.left, rect.right), FOMidClamped(rect.top, rect.bottom));
        CRect rcBound = pShape->GetBoundRect();
        rcBound.NormalizeRect();
        CRect rcTarget;
        // Bounds at most 10 wide and lower than 20 are replaced by 140 x 140 around the centre.
        // Otherwise the size is kept exactly, since the right edge is the left plus the full
        // width: 81 wide around 100 runs from 60 to 141.
        if (rcBound.Width() <= 10 && rcBound.Height() < 20)
            rcTarget = CRect(c.x - 70, c.y - 70, c.x + 70, c.y + 70);
        else
            rcTarget = CRect(c.x - rcBound.Width() / 2, c.y - rcBound.Height() / 2,
                             c.x - rcBound.Width() / 2 + rcBound.Width(), c.y - rcBound.Height() / 2 + rcBound.Height());
        pShape->SetPosition(rcTarget);
        InitNewShape(pShape);
        AddShapeWithUndo(pShape);
        pShape->Release();
        SetModifiedFlag(TRUE);
        return pShape;
    }
    CFODrawShape* pShape = CreateShapeByType(nType, rect, strCaption, nullptr);
    if (pShape) {
        InitNewShape(pShape);
        AddShapeWithUndo(pShape);
        pShape->Release();
    }
    SetModifiedFlag(TRUE);
    return pShape;
}

// ---------------------------------------------------------------------------------------------
// Ports and links of shape lists

void CFODataModel::DetachAndCollectPorts(CFOCompList* pShapes, CFOCompList* pOut)
{
    // Without an output list nothing happens at all, so the links stay in place too.
    if (!pOut)
        return;
    // The output is emptied before the shapes are read, so it must not be the same list as
    // pShapes.
    pOut->RemoveAll();
    if (!pShapes)
        return;
    // The ports are gathered completely before the first link is removed, so changes to the links
    // cannot disturb the walk over the shapes.
    std::vector<CFODrawShape*> ports;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;)
        FOGatherPorts(pShapes->GetNext(pos), ports);
    for (CFODrawShape* pPort : ports) {
        // An entry without port operations has no links to remove here but is still listed.
        if (FOPortOps* pOps = FOAsPort(pPort))
            pOps->RemoveAllLinks();
        pOut->AddTail(pPort);
    }
}

void CFODataModel::UpdateShapesAndCollectLinks(CFOCompList* pShapes, CFOCompList* pOut)
{
    // pOut is not emptied, unlike in DetachAndCollectPorts: the links are added to what it holds.
    // When it is null the bounds are not updated either.
    if (!pShapes || !pOut)
        return;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = pShapes->GetNext(pos);
        if (!pShape)
            continue;
        // Done for each shape in the list, also for those that cannot own ports and are skipped
        // next.
        pShape->UpdateBounds();
        auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape);
        if (!pOwner)
            continue;
        FOPContainer links;
        pOwner->GetAllLinks(&links);
        // A link between two listed shapes can be reported by both of them; AddTailUnique keeps it
        // in the output once.
        for (ULONG i = 0, n = links.GetCount(); i < n; ++i)
            if (auto* pLink = static_cast<CFODrawShape*>(links.GetObject(i)))
                pOut->AddTailUnique(pLink);
    }
}
