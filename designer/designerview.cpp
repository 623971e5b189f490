/*
 * Carries out the designer's commands on one page: binding selected shapes to data names, making
 * new shapes, changing barcodes and building the context menu. New shapes come from a menu
 * command, which supplies a point in view, or from a drawn frame, which arrives through
 * CreateHostShape; both ways end in AddBarcode or InsertKindIn. These two settle the shape's
 * settings first and only then add it to the model with undo, select it and release their own
 * reference, so a cancelled dialog leaves the page as it was.
 */
#include "designerview.h"

#include "designercommands.h"
#include "designerbarcodedlg.h"
#include "designercreatesteps.h"
#include "designerdoc.h"
#include "designerkinds.h"

#include "action/fopropmacro.h"
#include "commdlg.h"
#include "page/fofactory.h"
#include "feedback/fofeedback.h"
#include "menu.h"
#include "barcode/pxbarcodeshapeex.h"
#include "barcode/pxbarcodesymbology.h"
#include "forms/foeditboxshape.h"
#include "insertvardatadlg.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "pxpaperdialogs.h"
#include "pxsetupdialogs.h"
#include "vdp/fopbarcodeshape.h"

#include <iterator>
#include <memory>

IMPLEMENT_DYNCREATE(CDesignerView, CFOTabPageView)

BEGIN_MESSAGE_MAP(CDesignerView, CFOTabPageView)
    ON_COMMAND(ID_DS_INSERT_VARIABLE, &CDesignerView::OnInsertVariable)
    ON_COMMAND(ID_DS_INSERT_EXPRESSION, &CDesignerView::OnInsertExpression)
    ON_COMMAND(ID_DS_INSERT_SYSTEM, &CDesignerView::OnInsertSystem)
    ON_UPDATE_COMMAND_UI(ID_DS_INSERT_VARIABLE, &CDesignerView::OnUpdateInsertName)
    ON_UPDATE_COMMAND_UI(ID_DS_INSERT_EXPRESSION, &CDesignerView::OnUpdateInsertName)
    ON_UPDATE_COMMAND_UI(ID_DS_INSERT_SYSTEM, &CDesignerView::OnUpdateInsertName)
    ON_COMMAND(ID_DS_TOOL_BARCODE, &CDesignerView::OnBarcodeTool)
    ON_UPDATE_COMMAND_UI(ID_DS_TOOL_BARCODE, &CDesignerView::OnUpdateBarcodeTool)
    ON_COMMAND(ID_DS_INSERT_BARCODE, &CDesignerView::OnInsertBarcode)
    ON_COMMAND(ID_DS_BARCODE_PROPERTIES, &CDesignerView::OnBarcodeProperties)
    ON_UPDATE_COMMAND_UI(ID_DS_BARCODE_PROPERTIES, &CDesignerView::OnUpdateBarcodeProperties)
    ON_COMMAND(ID_FILE_PAGE_SETUP, &CDesignerView::OnFilePageSetup)
    ON_COMMAND(ID_DS_REPETITION, &CDesignerView::OnRepetition)
    ON_COMMAND_RANGE(ID_DS_KIND_FIRST, ID_DS_KIND_LAST, &CDesignerView::OnInsertKind)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DS_KIND_FIRST, ID_DS_KIND_LAST, &CDesignerView::OnUpdateInsertKind)
END_MESSAGE_MAP()

CDesignerView::CDesignerView() = default;

CDesignerView::~CDesignerView() = default;

// Null when the view has no document or one of another class; the commands that need the template
// test for it and do nothing.
CDesignerDoc* CDesignerView::GetDesignerDoc() const { return dynamic_cast<CDesignerDoc*>(GetDocument()); }

BOOL CDesignerView::BindSelection(int nKind, const CString& strName)
{
    CFODataModel* pModel = GetCurrentModel();
    if (!pModel || GetSelectionCount() == 0 || strName.IsEmpty())
        return FALSE;
    // One action collects the changes of all the selected shapes, so a single undo takes the whole
    // binding back.
    auto* pAction = new CFOMultiShapePropAction(pModel);
    CFOCompList::POSITION pos = m_listSelected.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_listSelected.GetNext(pos);
        // A form shape stores the binding in two properties, its kind and the name. Any other
        // shape has its whole caption replaced: the name City makes it "[City]", whatever text
        // stood there.
        if (dynamic_cast<CFOPEFormBaseShape*>(pShape)) {
            pAction->AddShapeInt(pShape, nKind, P_ID_EXT_BIND_DATA);
            pAction->AddShapeString(pShape, strName, nKind == kBindField ? P_ID_BIND_FIELD : P_ID_BIND_VARIABLE);
        } else {
            pAction->AddShapeString(pShape, u"[" + strName + u"]", P_ID_CAPTION);
        }
    }
    // When the history refuses the action it is still owned here and has to be deleted. After a
    // success it belongs to the history and must not be touched.
    if (!pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return FALSE;
    }
    m_listSelected.InvalidateStats();
    pModel->SetModifiedFlag(TRUE);
    Invalidate(TRUE);
    return TRUE;
}

BOOL CDesignerView::SetShapeString(CFODrawShape* pShape, const CString& strValue, int nPropId)
{
    CFODataModel* pModel = GetCurrentModel();
    if (!pModel || !pShape)
        return FALSE;
    // Even a single property goes through an action and the history, as setting it on the shape
    // directly could not be undone.
    auto* pAction = new CFOMultiShapePropAction(pModel);
    pAction->AddShapeString(pShape, strValue, nPropId);
    if (!pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return FALSE;
    }
    m_listSelected.InvalidateStats();
    pModel->SetModifiedFlag(TRUE);
    Invalidate(TRUE);
    return TRUE;
}

void CDesignerView::SetShapeRect(CFODrawShape* pShape, const CRect& rect)
{
    if (!pShape)
        return;
    // SetShapesRect works on a list, so the one shape is wrapped in a list of its own and the
    // selection is not involved.
    CFOCompList shapes;
    shapes.AddTail(pShape);
    SetShapesRect(&shapes, &rect);
    Invalidate(TRUE);
}

void CDesignerView::InsertName(int nListKind)
{
    CDesignerDoc* pDoc = GetDesignerDoc();
    // Checked before the dialog opens, so that the user is not asked for a name that no shape
    // could take.
    if (!pDoc || GetSelectionCount() == 0)
        return;
    CInsertVarDataDlg dlg(nListKind, &pDoc->GetTemplate(), this);
    if (dlg.DoModal() != IDOK)
        return;
    // Only the data field list leads to a field binding. Names from the user variable and the
    // global variable lists are both bound as variables.
    BindSelection(nListKind == CInsertVarDataDlg::kindDataField ? kBindField : kBindVariable, dlg.m_strName);
}

// Despite the handler's name, the list it opens is that of the data fields; the user variables
// belong to OnInsertExpression.
void CDesignerView::OnInsertVariable() { InsertName(CInsertVarDataDlg::kindDataField); }

void CDesignerView::OnInsertExpression() { InsertName(CInsertVarDataDlg::kindUserVariable); }

void CDesignerView::OnInsertSystem() { InsertName(CInsertVarDataDlg::kindGlobalVariable); }

void CDesignerView::OnUpdateInsertName(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectionCount() > 0); }

namespace {

constexpr UINT kRectangleTool = 41095;
// BuildContextIcons gives this id to the barcode's extra icon, and ExecuteContextCommand
// recognises the press by it, so both must use the same value.
constexpr int kBarcodeIcon = 31037;

// The two barcode classes are tested separately, as a shape of either one counts. A null shape
// gives FALSE, which lets callers pass the result of an empty selection.
BOOL IsBarcodeShape(CFODrawShape* pShape)
{
    return dynamic_cast<CPXBarcodeShapeEx*>(pShape) || dynamic_cast<CFOPBarcodeShape*>(pShape);
}

}  // namespace

void CDesignerView::OnBarcodeTool()
{
    // Armed as the rectangle tool, the drawn rectangle made a barcode shape by the page.
    OnToolCommand(kRectangleTool);
    // Set after the rectangle tool is armed, so that the barcode type is the one in force while
    // the frame is drawn. OnUpdateBarcodeTool reads the same field for its check mark, and
    // CreateHostShape tests for the same type id.
    m_nDrawShapeType = CPXBarcodeShapeEx::kTypeId;
}

void CDesignerView::OnUpdateBarcodeTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nDrawShapeType == CPXBarcodeShapeEx::kTypeId ? 1 : 0);
}

BOOL CDesignerView::AddBarcode(const CRect& rcGiven, BOOL bCentred)
{
    CFODataModel* pModel = GetCurrentModel();
    CDesignerDoc* pDoc = GetDesignerDoc();
    if (!pModel || !pDoc)
        return FALSE;
    DesignerBarcodeSettings settings;
    settings.nChoice = pDoc->m_nNewBarcodeChoice;
    // A symbology starts with its sample text as data, while a choice of the own encoder starts
    // empty and is not looked up in the symbology table.
    settings.strData = settings.IsOwnEncoder() ? CString() : FindSymbologyInfo(settings.nChoice).m_strSample;
    CDesignerBarcodeDlg dlg(settings, &pDoc->GetTemplate(), CDesignerBarcodeDlg::kindsAll, this);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // Remembered only after OK, so the next new barcode starts with the last accepted choice and a
    // cancelled dialog does not alter it.
    pDoc->m_nNewBarcodeChoice = dlg.m_settings.nChoice;
    CRect rc = rcGiven;
    rc.NormalizeRect();
    // One side under 8 is enough to discard the whole drawn size: a frame of 5 by 300 gets the
    // default size at its top left corner.
    if (rc.Width() < 8 || rc.Height() < 8) {
        // The 2-D codes square.
        const BOOL bSquare = !dlg.m_settings.IsOwnEncoder() &&
                             FindSymbologyInfo(dlg.m_settings.nChoice).m_nCategory == kBarcodeMatrix;
        const CSize size(bSquare ? 144 : 288, bSquare ? 144 : 96);
        // The corner moves back by half the size before the size is applied. An empty rectangle at
        // 500,400 for a code of 288 by 96 moves to 356,352 and ends at 644,448, with the given
        // point in its middle.
        if (bCentred)
            rc.OffsetRect(-size.cx / 2, -size.cy / 2);
        rc = CRect(rc.left, rc.top, rc.left + size.cx, rc.top + size.cy);
    }
    CFODrawShape* pShape = CreateBarcodeShape(pModel, rc, dlg.m_settings);
    if (!pShape)
        return FALSE;
    pModel->AddShapeWithUndo(pShape);
    pModel->SetModifiedFlag(TRUE);
    SelectShapeAlone(pShape);
    // Gives up the reference held since the creation. It comes after the last use of the pointer
    // here; from now on the page keeps the shape alive.
    pShape->Release();
    Invalidate(TRUE);
    return TRUE;
}

CPoint CDesignerView::GetVisiblePageCentre()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // The client corners are device points and have to be converted before they can be compared
    // with the page's rectangle, which is in logical units.
    CPoint corners[2] = {rcClient.TopLeft(), rcClient.BottomRight()};
    DPtoLPPoint(&corners[0]);
    DPtoLPPoint(&corners[1]);
    CRect rcVisible(corners[0], corners[1]);
    rcVisible.NormalizeRect();
    CFODataModel* pModel = GetCurrentModel();
    CRect rcPage = pModel ? pModel->GetExtentRect() : rcVisible;
    rcPage.NormalizeRect();
    CRect rcShown;
    // With 0,0 to 800,600 visible and a page from 200,100 to 1000,1100, the shared part is 200,100
    // to 800,600 and its centre 500,350. If the page is scrolled out of sight, the centre of the
    // window's own area is used.
    if (!rcShown.IntersectRect(rcVisible, rcPage))
        rcShown = rcVisible;
    return rcShown.CenterPoint();
}

void CDesignerView::OnInsertBarcode()
{
    // In the middle of what the window shows of the page.
    const CPoint pt = GetVisiblePageCentre();
    // The empty rectangle carries only the point. It makes AddBarcode take the default size, and
    // TRUE centres that size on the point.
    AddBarcode(CRect(pt, pt), TRUE);
}

BOOL CDesignerView::CreateHostShape(int nType, const CRect& rc)
{
    // A kind drawn with a canvas tool asks its settings as the kind's own command does.
    if (nType != CPXBarcodeShapeEx::kTypeId) {
        // FALSE tells the caller that this type was not handled here. Once a dialog has been run
        // the answer is TRUE even if the user cancelled it, since the frame has then been dealt
        // with.
        if (!DesignerHasCreateStep(nType))
            return FALSE;
        InsertKindIn(nType, rc);
        return TRUE;
    }
    AddBarcode(rc);
    return TRUE;
}

void CDesignerView::OnBarcodeProperties()
{
    CFODataModel* pModel = GetCurrentModel();
    CDesignerDoc* pDoc = GetDesignerDoc();
    CFODrawShape* pShape = GetSelectionCount() == 1 ? GetFirstSelected() : nullptr;
    if (!pModel || !pDoc || !IsBarcodeShape(pShape))
        return;
    // A barcode of a group keeps its kind; one on the page may become the other kind.
    int nKinds = CDesignerBarcodeDlg::kindsAll;
    // Changing between the two kinds can replace the shape by a new one, so for a barcode inside a
    // group the dialog offers only the kinds of its present class.
    if (pShape->GetParentShape())
        nKinds = dynamic_cast<CPXBarcodeShapeEx*>(pShape) ? CDesignerBarcodeDlg::kindsZint : CDesignerBarcodeDlg::kindsOwn;
    CDesignerBarcodeDlg dlg(ReadBarcodeSettings(pShape), &pDoc->GetTemplate(), nKinds, this);
    if (dlg.DoModal() != IDOK)
        return;
    // The result is null when nothing was applied. It is another shape when the barcode changed
    // its class, and the selection must then move to it, as it still holds the old one.
    if (CFODrawShape* pNow = ApplyBarcodeSettings(pModel, pShape, dlg.m_settings)) {
        if (pNow != pShape)
            SelectShapeAlone(pNow);
        m_listSelected.InvalidateStats();
        Invalidate(TRUE);
    }
}

void CDesignerView::OnFilePageSetup()
{
    CDesignerDoc* pDoc = GetDesignerDoc();
    if (!pDoc || !PXRunPageSetup(pDoc->GetTemplate(), GetCurrentModel(), this))
        return;
    // The page may have a new paper size, so the scroll range is worked out again before the
    // repaint.
    UpdateScrollSizes();
    Invalidate(TRUE);
}

void CDesignerView::OnRepetition()
{
    CDesignerDoc* pDoc = GetDesignerDoc();
    // The options belong to a template page, so the command does nothing when the current model is
    // of another class.
    auto* pPage = dynamic_cast<CExtTabModel*>(GetCurrentModel());
    if (!pDoc || !pPage)
        return;
    CRepetitionDlg dlg(&pDoc->GetTemplate(), pPage, this);
    if (dlg.DoModal() != IDOK)
        return;
    UpdateScrollSizes();
    Invalidate(TRUE);
}

void CDesignerView::OnUpdateBarcodeProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetSelectionCount() == 1 && IsBarcodeShape(GetFirstSelected()));
}

void CDesignerView::BuildContextIcons(CFODrawShape* pShape)
{
    // A barcode gets its own full set of icons in place of the base class's; every other shape
    // keeps the base set.
    if (!IsBarcodeShape(pShape)) {
        CFOTabPageView::BuildContextIcons(pShape);
        return;
    }
    for (const int nId : {800, 31000, 31001, 31002, 31003, kBarcodeIcon})
        AddPortMarker(new CFOPortMarkerHandle(static_cast<UINT>(nId)));
}

void CDesignerView::ExecuteContextCommand()
{
    // The remaining icons of a barcode are ordinary ones and are carried out by the base class.
    if (m_nPressedIconHandleId == kBarcodeIcon)
        OnBarcodeProperties();
    else
        CFOTabPageView::ExecuteContextCommand();
}

CMenu* CDesignerView::GetCanvasMenu()
{
    struct Item {
        UINT nID;  // 0: a separator
        const char16_t* pszText;
    };
    static const Item kShape[] = {
        {57635, u"Cu&t"},          {57634, u"&Copy"},         {57637, u"&Paste"},         {57632, u"&Delete"},
        {0, nullptr},              {41024, u"Bring to Front"}, {41025, u"Send to Back"},  {41026, u"Bring Forward"},
        {41027, u"Send Backward"}, {0, nullptr},              {41028, u"Group"},          {41029, u"Ungroup"},
        {41121, u"Edit Points"},   {0, nullptr},              {41120, u"Free Rotate"},    {41192, u"Free Mirror"},
        {41223, u"Shear"},         {41271, u"Bending"},       {0, nullptr},               {41123, u"Lock"},
        {41124, u"Unlock"},        {0, nullptr},              {41111, u"Line Properties..."},
        {41112, u"Fill Properties..."}, {41098, u"Text Properties..."}, {41196, u"Position and Size..."},
        {41031, u"Custom Properties..."}};
    // The cells of a selected table.
    static const Item kTable[] = {
        {0, nullptr},                     {41327, u"Insert Row Before"},  {41328, u"Insert Row After"},
        {41329, u"Insert Column Before"}, {41330, u"Insert Column After"}, {41331, u"Delete Rows"},
        {41332, u"Delete Columns"},       {41326, u"Merge Cells"},       {41325, u"Split Cells"},
        {41324, u"Cell Fill..."},         {41323, u"Cell Font..."},      {41335, u"Cell Border..."}};
    static const Item kPage[] = {{57637, u"&Paste"},           {57642, u"Select &All"},      {0, nullptr},
                                 {41011, u"Grid Line"},        {41189, u"Snap Line"},        {41141, u"Snap to Grid"},
                                 {41225, u"Snap to Helplines"}, {41176, u"Glue to Handles"}, {0, nullptr},
                                 {41058, u"Grid Properties..."}, {0, nullptr},
                                 {41267, u"Master Page"},      {41268, u"Normal Page"}};
    // The guide line under the right press.
    static const Item kGuide[] = {{41194, u"Lock Snap Line"}, {41195, u"Unlock Snap Line"}, {41188, u"Delete Snap Line"},
                                  {0, nullptr},               {41189, u"Snap Line"}};
    // The view owns the menu and replaces it on each call, so the returned pointer is good only
    // until the next one.
    m_pContextMenu = std::make_unique<CMenu>();
    if (!m_pContextMenu->CreatePopupMenu()) {
        m_pContextMenu.reset();
        return nullptr;
    }
    const bool bShapes = GetSelectionCount() > 0;
    auto append = [this](const Item* pItems, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (pItems[i].nID)
                m_pContextMenu->AppendMenu(MF_STRING, pItems[i].nID, pItems[i].pszText);
            else
                m_pContextMenu->AppendMenu(MF_SEPARATOR);
    };
    // A guide line under the press goes before the selection: its menu is returned alone, even
    // while shapes are selected.
    if (GetHelpLineMenu()) {
        append(kGuide, std::size(kGuide));
        return m_pContextMenu.get();
    }
    if (bShapes)
        append(kShape, std::size(kShape));
    else
        append(kPage, std::size(kPage));
    // The table rows follow the shape commands in the same menu, which is why their list opens
    // with a separator.
    if (bShapes && GetSelectedTable())
        append(kTable, std::size(kTable));
    if (bShapes && GetSelectionCount() == 1 && IsBarcodeShape(GetFirstSelected()))
        m_pContextMenu->AppendMenu(MF_STRING, ID_DS_BARCODE_PROPERTIES, u"&Barcode Properties...");
    return m_pContextMenu.get();
}

// ---------------------------------------------------------------------------------------
// The kinds' own commands

CPoint CDesignerView::GetKindPlace()
{
    // Unlike GetVisiblePageCentre, this falls back to the page, not the window: with a page of 800
    // by 1000 scrolled out of sight the point is 400,500. Without a model the page is empty and
    // the point is 0,0.
    CFODataModel* pModel = GetCurrentModel();
    const CRect rcPage(CPoint(0, 0), pModel ? pModel->GetPageExtentSize() : CSize(0, 0));
    CRect rcVisible = GetVisibleRect();
    rcVisible.NormalizeRect();
    CRect rc;
    if (!rc.IntersectRect(&rcVisible, &rcPage))
        rc = rcPage;
    return rc.CenterPoint();
}

CFODrawShape* CDesignerView::InsertKind(int nType)
{
    const CPoint pt = GetKindPlace();
    // Both corners are the same point, so the rectangle is empty and the kind gets its default
    // size.
    return InsertKindIn(nType, CRect(pt, pt));
}

CFODrawShape* CDesignerView::InsertKindIn(int nType, const CRect& rect)
{
    // A new shape passes through fixed stages: its file if the kind needs one, creation,
    // InitNewShape, the creation step, then the page. Each stage can rely on the ones before it,
    // and until the last one nothing has to be undone.
    CFODataModel* pModel = GetCurrentModel();
    CDesignerDoc* pDoc = GetDesignerDoc();
    const FOShapeTypeInfo* pInfo = FOFindShapeTypeInfo(nType);
    // A path preset's id names no class: the page makes a path of the preset's outline.
    const bool bPreset = nType >= 400 && nType <= 439;
    if (!pModel || !pDoc || (!pInfo && !bPreset))
        return nullptr;
    // A metafile picture is made from its file.
    CString strFile;
    // Kinds without a filter need no file and go on with an empty path. Cancelling the file dialog
    // returns before any shape exists.
    if (const char16_t* pszFilter = DesignerKindFileFilter(nType)) {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, pszFilter, this);
        if (dlg.DoModal() != IDOK)
            return nullptr;
        strFile = dlg.GetPathName();
    }
    const CPoint pt = rect.TopLeft();
    CRect rcNormal(rect);
    rcNormal.NormalizeRect();
    // Both sides must be over 3 for the given rectangle to count: 3 by 50 still gets the kind's
    // default rectangle at the point. Only the fallback below uses this one; CreateShapeByType
    // receives the rectangle as it was given.
    const CRect rcOwn = rcNormal.Width() > 3 && rcNormal.Height() > 3 ? rcNormal : FODefaultShapeRect(nType, pt.x, pt.y);
    CFODrawShape* pShape = pModel->CreateShapeByType(nType, rect, strFile);
    // A path preset without type information does not get this second attempt; if
    // CreateShapeByType makes nothing for it, the result is null.
    if (!pShape && pInfo && pInfo->nTable == 0) {
        // A kind of neither table: its class with the factory's default rectangle, caption
        // and name.
        pShape = nType == 34 ? pModel->CreateCompositeFromResource(nType, rcOwn, nullptr, CString(), 0, 0)
                             : FONewShapeOfType(nType);
        // Type 34 comes back from the model already built, so it only needs its bounds, caption
        // and name. The other types come as bare objects, which first need a reference and Create.
        // Both branches must end with one reference to give up, as the Release calls below do not
        // tell them apart.
        if (pShape && nType == 34) {
            pShape->UpdateBounds();
            pShape->SetCaption(pModel->MakeUniqueStemName(nType));
            pShape->SetPropString(P_ID_NAME, pModel->MakeUniqueShapeName(nType));
        } else if (pShape) {
            pShape->AddRef();
            pShape->Create(rcOwn, CString());
            pShape->SetCaption(pModel->MakeUniqueStemName(nType));
            pShape->SetPropString(P_ID_NAME, pModel->MakeUniqueShapeName(nType));
        }
    }
    if (!pShape)
        return nullptr;
    pModel->InitNewShape(pShape);
    // Runs after InitNewShape, so what the user sets in the step is not overwritten by the initial
    // values. The shape is not on the page yet, so cancelling needs only a Release and leaves no
    // undo step.
    if (!DesignerRunCreateStep(nType, pShape, pDoc, this)) {
        pShape->Release();
        return nullptr;
    }
    pModel->AddShapeWithUndo(pShape);
    pModel->SetModifiedFlag(TRUE);
    SelectShapeAlone(pShape);
    pShape->Release();
    Invalidate(TRUE);
    // The reference of the creation is already released, so the caller gets a pointer that the
    // page keeps alive and must not release it.
    return pShape;
}

void CDesignerView::OnInsertKind(UINT nID)
{
    // The command range is continuous, so ids without a row in the table arrive here too. They are
    // ignored, as are the kinds that are drawn or made in some other way.
    if (const DesignerKind* pKind = DesignerFindKindOfCommand(nID); pKind && pKind->way == DesignerKindWay::Placed)
        InsertKind(pKind->nType);
}

void CDesignerView::OnUpdateInsertKind(CCmdUI* pCmdUI)
{
    const DesignerKind* pKind = DesignerFindKindOfCommand(pCmdUI->m_nID);
    // The same test as in OnInsertKind, and a current page as well, so the command is not offered
    // where it could make nothing.
    pCmdUI->Enable(pKind && pKind->way == DesignerKindWay::Placed && GetCurrentModel() != nullptr);
}
