// Creating shapes from their type ids and putting new shapes on the page.
#include "datetime.h"
#include "exception.h"
#include "geom/fogeom.h"
#include "geometry/founits.h"
#include "kit/fokitutil.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "page/fokitdefaults.h"
#include "action/foaddremoveaction.h"
#include "page/foportlinks.h"
#include "page/foshapestrings.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "coll.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"

#include <cstdlib>
#include <filesystem>
#include <new>

namespace {

// The name property object replaced by a copy carrying the text; nothing without one.
void SetShapeNameText(CFODrawShape* pShape, const CString& strName)
{
    CFOBaseProperties* pName = pShape->GetNameProperties();
    if (!pName)
        return;
    CFOBaseProperties* pCopy = pName->Clone();
    FOPPropertyValue value;
    value.SetString(strName);
    pCopy->SetPropValue(P_ID_NAME, value);
    pShape->SetProperty(pCopy);
}

void SetBoolProp(CFODrawShape* pShape, int nPropId, BOOL bValue)
{
    FOPPropertyValue value;
    value.SetBool(bValue);
    pShape->SetPropValue(nPropId, value);
}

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

// A picture file that can be read: the picture families load it.
bool PictureFileReadable(const CString& strPath)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(strPath.ToUtf8()), ec);
}

// Create with the rectangle; a plain shape without a family outline takes the rectangle's
// corners as its points.
void CreateInRect(CFODrawShape* pShape, const CRect& rc, const CString& strCaption)
{
    pShape->Create(rc, strCaption);
    if (pShape->GetPointCount() > 0)
        return;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    pShape->CreateFromPoints(points, strCaption);
    pShape->UpdateBounds();
}

}  // namespace

CFODrawShape* CFODataModel::CreateShapeByType(int nType, const RECT& rect, CString strText, CFOToolBoxItem*)
{
    if (nType == 0)
        return nullptr;
    const FOShapeTypeInfo* pInfo = FOFindShapeTypeInfo(nType == 274 ? 23 : nType);
    if (!pInfo || pInfo->nTable == 0)
        return nullptr;

    const int x = rect.left;
    const int y = rect.top;
    CRect rc(rect);
    rc.NormalizeRect();
    if (IsTinyRect(rc, 3, 3)) {
        if (OneOf(nType, {2, 207, 272})) {
            double dHalfWidth = 26.0;
            double dHalfHeight = 6.0;
            if (m_nMeasureUnit == 8) {
                dHalfHeight = FODefaultShapeUnit / 2;
            } else {
                dHalfWidth = FOUnitToPixelsF(8, dHalfWidth, FALSE);
                dHalfHeight = FOUnitToPixelsF(8, dHalfHeight, TRUE);
            }
            const int w = FORound(dHalfWidth);
            const int h = FORound(dHalfHeight);
            rc = CRect(x - w, y - h, x + w, y + h);
        } else {
            rc = FODefaultShapeRect(nType, x, y);
        }
        // An invalid zoom reads as 0 and leaves the rectangle as it is.
        const double dZoom = m_zoom.ToDouble();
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
    pShape->AddRef();
    const int t = pShape->GetShapeType();
    const CString strStem = MakeUniqueStemName(t);
    const CString strName = MakeUniqueShapeName(t);
    CreateInRect(pShape, rc, OneOf(nType, {207, 294}) ? strStem : CString());

    CString strCaption = strStem;
    if (nType == 3)
        strCaption.Empty();
    else if (nType == 211)
        strCaption = CString(FOKitDefaults::kRichText);
    pShape->SetCaption(strCaption);
    if (nType == 90) {
        if (FOPortOps* pPort = FOAsPort(pShape))
            pPort->SetPortRatio(0.2, 0.8);
    } else {
        SetShapeNameText(pShape, strName);
    }
    return pShape;
}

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
    if (nType == 618)
        rc.bottom = rc.top + rc.Width();
    const int t = pShape->GetShapeType();
    const CString strStem = MakeUniqueStemName(t);
    const CString strName = MakeUniqueShapeName(t);
    CreateInRect(pShape, rc, nType == 272 ? strStem : CString());
    if (OneOf(nType, {612, 615, 617}))
        pShape->UpdateBounds();

    if (!OneOf(nType, {612, 617})) {
        CString strCaption = strStem;
        if (OneOf(nType, {8, 21, 43, 45, 82, 219, 616}))
            strCaption.Empty();
        else if (OneOf(nType, {12, 44, 206, 216}))
            strCaption = CString(u"0");
        else if (OneOf(nType, {46, 245}))
            FOGetVisualProxy()->FormatDateText(strCaption, COleDateTime::GetCurrentTime());
        pShape->SetCaption(strCaption);
    }
    SetShapeNameText(pShape, strName);

    if (nType == 4 && !GetLayoutOptionA()) {
        pShape->ReleaseBrushObject();
        FOPPropertyValue value;
        value.SetColor(0xFFFFFF);
        pShape->SetPropValue(P_ID_BK_COLOR, value);
    } else if (nType == 612 || nType == 617) {
        SetBoolProp(pShape, P_ID_ROTATEPROTECT, TRUE);
        if (FONewShapeHooks* pHooks = FOFindNewShapeHooks(nType))
            pHooks->SetNewShapeSymbology(pShape, GetBarcodeSymbology());
    } else if (nType == 618) {
        SetBoolProp(pShape, P_ID_ASPECTRATIO, TRUE);
    }
    return pShape;
}

void CFODataModel::InitNewShape(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    pShape->SetLayerId(GetCurrentLayerId());
    pShape->SetModel(this);
    const DWORD dwKey = static_cast<DWORD>(std::rand()) * static_cast<DWORD>(std::rand());
    pShape->SetShapeKey(dwKey);
    if (!FOIsKindOfClassName(pShape, "CFOCompositeShape"))
        pShape->RefreshFontSize(nullptr);
}

BOOL CFODataModel::CanFillShape(CObject* pShape)
{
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

void CFODataModel::AddShapeWithUndo(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    if (FOIsTabOrderProtect(pShape) == 0)
        pShape->SetTabOrder(NextTabOrderNumber());
    pShape->SetModel(this);
    pShape->SetView(GetFirstObserver());
    auto* pAction = new CFOAddCompAction(this, pShape);
    if (!m_history.DoAction(pAction))
        delete pAction;
    InvalidateBounds();
    SetModifiedFlag(TRUE);
}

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
        pShape->AddRef();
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

CFODrawShape* CFODataModel::CreatePathShapeByType(int nType, const RECT& rect, CString, CFOToolBoxItem*)
{
    if (nType < 399 || nType > 439)
        return nullptr;
    CRect rc(rect);
    rc.NormalizeRect();
    if (rc.IsRectEmpty() || (rc.Width() <= 3 && rc.Height() < 3))
        rc = CRect(rect.left - 50, rect.top - FODefaultShapeUnit, rect.left + 50, rect.top + FODefaultShapeUnit);
    CFODrawShape* pShape = FONewShapeOfType(83);
    if (!pShape)
        return nullptr;
    pShape->AddRef();
    // The path family builds the preset outline of kind nType - 399 in the rectangle.
    CreateInRect(pShape, rc, CString());
    const int t = pShape->GetShapeType();
    const CString strStem = MakeUniqueStemName(t);
    const CString strName = MakeUniqueShapeName(t);
    pShape->SetCaption(strStem);
    SetShapeNameText(pShape, strName);
    return pShape;
}

CFODrawShape* CFODataModel::CreateShapeWithDefaults(int nType, const RECT& rect, CString strCaption)
{
    CFODrawShape* pShape = CreateShapeByType(nType, rect, strCaption, nullptr);
    if (pShape) {
        InitNewShape(pShape);
        AddShapeWithUndo(pShape);
        pShape->Release();
    }
    SetModifiedFlag(TRUE);
    return pShape;
}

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
    SetModifiedFlag(TRUE);
    return pShape;
}
