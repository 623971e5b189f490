// The middle button (listeners first; in run mode the shape under the point), shape lists to
// and from files of their own (written beside the target and moved over it) and from the
// program's resources, and read shapes added to the page by an offset in one step.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/foaddremoveaction.h"
#include "archive.h"
#include "exception.h"
#include "file.h"
#include "page/foarchivefile.h"
#include "page/fodatamodel.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "resource.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"
#include "winapp.h"

#include <set>

namespace {

// Shows the wait cursor for as long as the object lives, so each early return and each exception
// ends it too. It cannot be copied, since a copy would end the cursor a second time.
class ShfWait {
public:
    ShfWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->BeginWaitCursor();
    }
    ~ShfWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->EndWaitCursor();
    }
    ShfWait(const ShfWait&) = delete;
    ShfWait& operator=(const ShfWait&) = delete;
};

// Gives back one reference per entry, then empties the container so that it keeps no pointer to a
// released shape.
void ShfRelease(FOPContainer& shapes)
{
    for (ULONG i = 0; i < shapes.GetCount(); ++i)
        if (auto* p = static_cast<CFODrawShape*>(shapes.GetObject(i)))
            p->Release();
    shapes.Clear();
}

// A value-carrying shape positions what hangs on it again after a load.
void ShfReapplyValues(CFODataModel* pModel, bool bScaleRefs)
{
    // The shape's own value is read and handed straight back through ClampValue, by way of a local
    // because the call takes an address. Scale references join in when a resource is loaded, not
    // for a clip file.
    for (int i = 0; i < pModel->GetShapeCount(); ++i) {
        CFODrawShape* pShape = pModel->GetShapeAt(i);
        if (FOIsKindOfClassName(pShape, "CFOPMovePathShape") ||
            (bScaleRefs && FOIsKindOfClassName(pShape, "CFOPScaleRefShape"))) {
            double d = pShape->GetValue();
            pShape->ClampValue(&d);
        }
    }
}

// The reason reported by the reader wins; the general text with the path fills in when there is
// none.
CString ShfReadError(const CString& strPath, const CString& strReason)
{
    return strReason.IsEmpty() ? CString(u"The shapes could not be read from ") + strPath : strReason;
}

}  // namespace

BOOL CFOViewCore::OnMButtonDown(UINT nFlags, CPoint point)
{
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    m_pCurrentHelpLine = nullptr;
    // The listeners stand first in the condition, so they hear the press even without a model or
    // in design mode. The result is TRUE whoever handles it.
    if (OfferToListeners(WM_MBUTTONDOWN, nFlags, point) || !m_pModel || m_pModel->IsDesignMode())
        return TRUE;
    // Listeners get the device point; hit testing and the shape's handler work with the logical
    // copy.
    CPoint q = point;
    DPtoLPPoint(&q);
    if (CFODrawShape* pHit = m_pModel->HitTestShapes(q)) {
        SetMouseOverShape(pHit);
        pHit->SetView(this);
        pHit->OnMButtonDown(nFlags, q);
    }
    return TRUE;
}

BOOL CFOViewCore::OnMButtonUp(UINT nFlags, CPoint point)
{
    if (OfferToListeners(WM_MBUTTONUP, nFlags, point) || !m_pModel || m_pModel->IsDesignMode())
        return TRUE;
    // Only the release after a run-mode left press reaches the shape.
    if (!m_bMiddleButtonFlag)
        return TRUE;
    // Both flags are cleared before the shape is called, and also when no shape is under the
    // mouse.
    m_bMiddleButtonPan = FALSE;
    m_bMiddleButtonFlag = FALSE;
    // No new hit test is made: the release goes to the remembered shape, even when the point has
    // left it.
    if (CFODrawShape* pShape = m_pMouseOverShape) {
        CPoint q = point;
        DPtoLPPoint(&q);
        pShape->SetView(this);
        pShape->OnMButtonUp(nFlags, q);
        UpdateAndRefreshShape(pShape);
    }
    return TRUE;
}

BOOL CFOViewCore::OnMButtonDblClk(UINT nFlags, CPoint point)
{
    if (OfferToListeners(WM_MBUTTONDBLCLK, nFlags, point) || !m_pModel || m_pModel->IsDesignMode())
        return TRUE;
    CPoint q = point;
    DPtoLPPoint(&q);
    // Hit-tests afresh and leaves the mouse-over shape as it is.
    if (CFODrawShape* pHit = m_pModel->HitTestShapes(q)) {
        pHit->SetView(this);
        pHit->OnMButtonDblClk(nFlags, q);
    }
    return TRUE;
}

BOOL CFOViewCore::SaveShapesToFile(const CString& strPath, FOPContainer* pShapes)
{
    // Cleared before the argument checks, so FALSE with an empty error text means a missing model
    // or list, while a failed write always leaves a text.
    m_strLastFileError.Empty();
    if (!m_pModel || !pShapes)
        return FALSE;
    ShfWait wait;
    CString strError;
    const BOOL bSaved = FOStoreArchiveFile(
        strPath, [&](CArchive& ar) { m_pModel->SerializeSelection(ar, pShapes); }, FOReleaseFile, &strError);
    if (!bSaved)
        m_strLastFileError = strError.IsEmpty() ? CString(u"The shapes could not be saved to ") + strPath : strError;
    return bSaved;
}

BOOL CFOViewCore::SaveShapeListToFile(const CString& strPath, CObList* pShapes)
{
    FOPContainer shapes(1024, 16, 16);
    if (pShapes)
        for (POSITION pos = pShapes->GetHeadPosition(); pos;)
            if (auto* pShape = dynamic_cast<CFODrawShape*>(pShapes->GetNext(pos)))
                shapes.AddRefAppend(pShape);
    const BOOL bSaved = SaveShapesToFile(strPath, &shapes);
    ShfRelease(shapes);
    return bSaved;
}

BOOL CFOViewCore::SaveClipShapesToFile(const CString& strPath, FOPContainer* pShapes)
{
    m_strLastFileError.Empty();
    if (!m_pModel || !pShapes)
        return FALSE;
    ShfWait wait;
    // The ruler state travels with the shapes. It is passed by address because SerializeClipboard
    // also does the reading, where LoadClipShapesFromFile receives it through pnFlag.
    int nFlag = IsRulerShown();
    CString strError;
    const BOOL bSaved = FOStoreArchiveFile(
        strPath, [&](CArchive& ar) { m_pModel->SerializeClipboard(ar, pShapes, &nFlag); }, FOReleaseFile, &strError);
    if (!bSaved)
        m_strLastFileError = strError.IsEmpty() ? CString(u"The shapes could not be saved to ") + strPath : strError;
    return bSaved;
}

BOOL CFOViewCore::LoadShapesFromFile(const CString& strPath, FOPContainer* pOut)
{
    m_strLastFileError.Empty();
    if (!m_pModel || !pOut)
        return FALSE;
    ShfWait wait;
    // Read whole before anything is handed out: a failed load gives no shapes.
    FOPContainer read(1024, 16, 16);
    CString strError;
    BOOL bRead = FALSE;
    // An exception and a plain FALSE end in the same branch below, which releases whatever had
    // been read by then.
    try {
        bRead = FOLoadArchiveFile(
            strPath, [&](CArchive& ar) { m_pModel->SerializeSelection(ar, &read); }, FOReleaseFile, &strError);
    } catch (const CException& e) {
        strError = CString(u"The shapes could not be read from ") + strPath + u": " + e.GetReason();
    }
    if (!bRead) {
        ShfRelease(read);
        m_strLastFileError = ShfReadError(strPath, strError);
        return FALSE;
    }
    // The shapes are appended behind what pOut already holds and are not released here, so the
    // references that came with reading them pass to the caller.
    for (ULONG i = 0; i < read.GetCount(); ++i)
        pOut->Append(read.GetObject(i));
    return TRUE;
}

BOOL CFOViewCore::LoadClipShapesFromFile(const CString& strPath, FOPContainer* pOut, int* pnFlag)
{
    m_strLastFileError.Empty();
    if (!m_pModel || !pOut)
        return FALSE;
    ShfWait wait;
    FOPContainer read(1024, 16, 16);
    // Starts from the caller's value, and is written back after a complete read, so a failed load
    // leaves *pnFlag as it was.
    int nFlag = pnFlag ? *pnFlag : 0;
    CString strError;
    BOOL bRead = FALSE;
    try {
        bRead = FOLoadArchiveFile(
            strPath, [&](CArchive& ar) { m_pModel->SerializeClipboard(ar, &read, &nFlag); }, FOReleaseFile, &strError);
    } catch (const CException& e) {
        strError = CString(u"The shapes could not be read from ") + strPath + u": " + e.GetReason();
    }
    if (!bRead) {
        ShfRelease(read);
        m_strLastFileError = ShfReadError(strPath, strError);
        return FALSE;
    }
    if (pnFlag)
        *pnFlag = nFlag;
    ShfReapplyValues(m_pModel, false);
    for (ULONG i = 0; i < read.GetCount(); ++i)
        pOut->Append(read.GetObject(i));
    return TRUE;
}

BOOL CFOViewCore::LoadShapesFromResource(LPCTSTR lpszName, LPCTSTR lpszType, FOPContainer* pOut, int* pnFlag)
{
    m_strLastFileError.Empty();
    if (!m_pModel || !pOut || !lpszName)
        return FALSE;
    // The name and the type may each be a text or a number (MAKEINTRESOURCE).
    HRSRC hRes = FindResource(AfxGetResourceHandle(), lpszName, lpszType);
    // The second search, with a null module, looks in the program's own executable.
    if (!hRes)
        hRes = FindResource(nullptr, lpszName, lpszType);
    // A resource that is not found leaves the error text empty, whereas one that fails while being
    // read sets it.
    if (!hRes)
        return FALSE;
    const auto* pData = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hRes)));
    const DWORD nSize = SizeofResource(nullptr, hRes);
    FOPContainer read(1024, 16, 16);
    int nFlag = pnFlag ? *pnFlag : 0;
    try {
        CMemFile mem(pData, static_cast<UINT>(nSize));
        CArchive ar(&mem, CArchive::load, 4096);
        if (pData && nSize != 0)
            m_pModel->SerializeClipboard(ar, &read, &nFlag);
        // Closed inside the try block, so an exception from closing is reported like one from
        // reading.
        ar.Close();
    } catch (const CException& e) {
        ShfRelease(read);
        CString strName;
        // A numeric name is no pointer to text and must not be read as one; number 130 appears in
        // the message as "resource 130".
        if (IS_INTRESOURCE(lpszName))
            strName.Format(u"resource %u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(lpszName)));
        else
            strName = lpszName;
        m_strLastFileError = strName + u": " + e.GetMessage();
        return FALSE;
    }
    if (pnFlag)
        *pnFlag = nFlag;
    ShfReapplyValues(m_pModel, true);
    for (ULONG i = 0; i < read.GetCount(); ++i)
        pOut->Append(read.GetObject(i));
    return TRUE;
}

// Moves and, if asked, renames the shapes before they join the page, then adds them all with one
// action, so they form a single history step.
void CFOViewCore::AddShapesWithOffset(const CPoint* pOffset, FOPContainer* pShapes)
{
    if (!pShapes || pShapes->IsEmpty() || !m_pModel)
        return;
    const CPoint offset = pOffset ? *pOffset : CPoint();
    // Each name is reserved as it is given, so shapes of one type get distinct names.
    std::set<std::u16string> given;
    for (ULONG i = 0; i < pShapes->GetCount(); ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        if (!pShape)
            continue;
        // Shapes read off the page bring no bounds of their own yet.
        pShape->UpdateBounds();
        CRect r = pShape->GetBoundRect();
        // Shapes with frame handles are shifted as they stand; the others are given their moved
        // bounding rectangle as the new position.
        if (pShape->HasFrameHandles()) {
            pShape->OffsetPosition(offset.x, offset.y);
        } else {
            r.OffsetRect(offset);
            pShape->SetPosition(r);
        }
        // The bounds read above belong to the old position, so they are worked out again after the
        // move.
        pShape->UpdateBounds();
        if (!m_bRenamePasted)
            continue;
        const CString strStem = m_pModel->MakeUniqueShapeName(pShape->GetShapeType());
        CString strName = strStem;
        // Say MakeUniqueShapeName returns "Box4" for two shapes. The first takes it. For the
        // second, "Box4" is already in given, so it becomes "Box41", which is then checked against
        // given and against the page as well; if that is used too, "Box42" follows. The unnumbered
        // stem is not checked against the page.
        for (int n = 1; given.count(strName.GetString()) || (n > 1 && m_pModel->IsNameUsed(strName)); ++n)
            strName.Format(u"%s%d", strStem.GetString(), n);
        given.insert(strName.GetString());
        pShape->SetPropString(P_ID_NAME, strName);
    }
    CFOCompList list(10);
    for (ULONG i = 0; i < pShapes->GetCount(); ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            list.AddTail(pShape);
    auto* pAction = new CFOAddCompsAction(m_pModel, &list);
    // The history did not take the action, so it is still owned here and has to be deleted.
    if (!m_pModel->GetHistory().DoAction(pAction, 1))
        delete pAction;
}
