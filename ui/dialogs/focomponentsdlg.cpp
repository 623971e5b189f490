// The Components List and Shape Properties dialogs.
#include "dialogs/focomponentsdlg.h"

#include "action/foaddremoveaction.h"
#include "core/fopropdialogrunner.h"
#include "core/foviewcore.h"
#include "dialog.h"
#include "grid/fogridshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

#include <vector>

namespace {

CRect ClUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

using Base = CFOComponentsListBase;

// A report of one selected row at a time.
constexpr DWORD kListStyle = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL;

void ClRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        // Builds one entry of the right-hand button column. Rows are 22 units apart and 20 high,
        // so row 0 starts at 7 and row 7 at 7 + 7 * 22 = 161, ending at 181, above the OK button
        // at 211.
        auto button = [&](UINT nID, LPCTSTR pszText, int nRow) {
            return AFX_DIALOG_ITEM{u"BUTTON", nID, pszText, 0, ClUnits(318, 7 + nRow * 22, 50, 20), tab};
        };
        AFX_DIALOG_TEMPLATE list;
        list.strCaption = u"Components List";
        list.rect = CRect(0, 0, 375, 230);
        list.dwStyle |= DS_MODALFRAME;
        list.items = {
            {u"SysListView32", Base::kListID, u"", 0, ClUnits(7, 7, 304, 195), kListStyle},
            button(Base::kTextID, u"&Text", 0),
            button(Base::kLineID, u"&Line", 1),
            button(Base::kFillID, u"&Fill", 2),
            button(Base::kShadowID, u"&Shadow", 3),
            button(Base::kProtectID, u"&Protect", 4),
            button(Base::kPositionID, u"Position", 5),
            button(Base::kCustomID, u"C&ustom", 6),
            button(Base::kDeleteID, u"&Delete", 7),
            {u"STATIC", 0xFFFF, u"", 0, ClUnits(7, 206, 361, 1), WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, ClUnits(318, 211, 50, 14), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(CFOComponentsListDlg::IDD, list);

        // The copy keeps the size and frame style; the caption and the whole item list are then
        // replaced. This one has no Delete button: the bullets button takes row 6 and the custom
        // button moves to row 7.
        AFX_DIALOG_TEMPLATE child = list;
        child.strCaption = u"Shape Properties";
        child.items = {
            {u"SysListView32", Base::kListID, u"", 0, ClUnits(7, 7, 304, 195), kListStyle},
            button(Base::kTextID, u"&Text", 0),
            button(Base::kLineID, u"&Line", 1),
            button(Base::kFillID, u"&Fill", 2),
            button(Base::kShadowID, u"&Shadow", 3),
            button(Base::kProtectID, u"&Protect", 4),
            button(Base::kPositionID, u"Position", 5),
            button(Base::kBulletsID, u"&Bulletes", 6),
            button(Base::kCustomID, u"C&ustom", 7),
            {u"BUTTON", IDOK, u"OK", 0, ClUnits(318, 211, 50, 14), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(CFOChildComponentsDlg::IDD, child);
        return true;
    }();
    (void)bDone;
}

// Takes the text from the string resources and falls back to the given default when the id can't
// be loaded, so a column header is never left blank for want of a resource.
CString ClString(UINT nID, LPCTSTR lpszDefault)
{
    CString s;
    if (!s.LoadString(nID))
        s = lpszDefault;
    return s;
}

}  // namespace

// ---- Shared

CFOComponentsListBase::CFOComponentsListBase(UINT nIDTemplate, CWnd* pParent) : CCenteredDialog(nIDTemplate, pParent)
{
    ClRegisterTemplates();
}

void CFOComponentsListBase::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListID, m_list);
}

BOOL CFOComponentsListBase::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    const UINT* pButtons = ButtonOrder();
    // ButtonOrder must supply eight ids, since the loop reads that many without a count. The
    // position in the array is passed along with the id, so reordering an array changes what its
    // buttons receive here.
    for (int i = 0; i < 8; ++i)
        SubClassButton(pButtons[i], i, 0, 24, 24);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.SetSmallImageList(FOGetGlobalResources().m_imlShapes.get());
    // The columns have to exist before FillRows, because AddRow writes the texts of columns 1 and
    // 2, and the rows have to exist before the autosizing below, which measures them.
    m_list.InsertColumn(0, ClString(28088, u"Caption").GetString(), LVCFMT_CENTER, 120);
    m_list.InsertColumn(1, ClString(28089, u"Name").GetString(), LVCFMT_LEFT, 120);
    m_list.InsertColumn(2, u"Key 1", LVCFMT_LEFT, 250);
    FillRows();
    // Captions and names longer than their column's width widen it.
    for (int nCol = 0; nCol < 2; ++nCol) {
        // Autosizing can also shrink a column, so the given width serves as a minimum: with 120
        // given, a measured 80 goes back to 120 while a measured 200 stays. The key column is left
        // at its 250.
        const int nGiven = m_list.GetColumnWidth(nCol);
        m_list.SetColumnWidth(nCol, LVSCW_AUTOSIZE);
        if (m_list.GetColumnWidth(nCol) < nGiven)
            m_list.SetColumnWidth(nCol, nGiven);
    }
    return TRUE;
}

void CFOComponentsListBase::RowTexts(CFODrawShape* pShape, CString& strCaption, CString& strName, CString& strKey)
{
    strCaption = pShape->GetCaptionText();
    // Composites and grids both get the " + " prefix, but AddRow gives image 0 to composites
    // alone, so a grid shows the prefix together with image 1.
    if (dynamic_cast<CFOCompositeShape*>(pShape) || dynamic_cast<CFOGridShape*>(pShape))
        strCaption = CString(u" + ") + strCaption;
    strName = pShape->GetShapeName();
    // Emptied first so that a string reused by the caller can't show an old key if the property
    // call leaves it alone.
    strKey.Empty();
    pShape->GetPropString(strKey, P_ID_ID1);
}

void CFOComponentsListBase::AddRow(CFODrawShape* pShape)
{
    CString strCaption, strName, strKey;
    RowTexts(pShape, strCaption, strName, strKey);
    const int nImage = dynamic_cast<CFOCompositeShape*>(pShape) ? 0 : 1;
    const int nRow = m_list.InsertItem(m_list.GetItemCount(), strCaption.GetString(), nImage);
    m_list.SetItemText(nRow, 1, strName.GetString());
    m_list.SetItemText(nRow, 2, strKey.GetString());
    // The row carries the bare shape pointer and doesn't own it. The handlers cast it back without
    // a check, so a shape must stay alive as long as its row is listed.
    m_list.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pShape));
}

// Finds the first selected row, then searches on from it for a second. Both "none" and "several"
// come out as -1, so callers need just one test for a negative row.
int CFOComponentsListBase::SelectedRow() const
{
    const int nRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nRow >= 0 && m_list.GetNextItem(nRow, LVNI_SELECTED) >= 0)
        return -1;
    return nRow;
}

BOOL CFOComponentsListBase::EditShape(CFOViewCore* pCanvas, CFODrawShape* pShape, int nKind)
{
    // Without a canvas, a shape, or a model that is a CFODataModel, no dialog opens and the result
    // is FALSE, the same as for an edit that changed nothing.
    if (!pCanvas || !pShape || !dynamic_cast<CFODataModel*>(pShape->GetModel()))
        return FALSE;
    switch (nKind) {
    case FO_PROPDLG_TEXT: return pCanvas->EditShapeText(pShape);
    case FO_PROPDLG_LINE: return pCanvas->EditShapeLine(pShape);
    case FO_PROPDLG_FILL: return pCanvas->EditShapeFill(pShape);
    case FO_PROPDLG_SHADOW: return pCanvas->EditShapeShadow(pShape);
    case FO_PROPDLG_PROTECTION: return pCanvas->EditShapeProtection(pShape);
    case FO_PROPDLG_POSITION: return pCanvas->EditShapePosition(pShape);
    case FO_PROPDLG_BULLETS: return pCanvas->EditShapeBullets(pShape);
    default: return pCanvas->EditShapeCustom(pShape);
    }
}

void CFOComponentsListBase::OnProperty(UINT nID)
{
    const int nRow = SelectedRow();
    if (nRow < 0 || !m_pCanvas)
        return;
    auto* pShape = reinterpret_cast<CFODrawShape*>(m_list.GetItemData(nRow));
    // The custom button has no case of its own below: it keeps this starting value, which
    // EditShape sends to its default branch.
    int nKind = FO_PROPDLG_USER;
    switch (nID) {
    case kTextID: nKind = FO_PROPDLG_TEXT; break;
    case kLineID: nKind = FO_PROPDLG_LINE; break;
    case kFillID: nKind = FO_PROPDLG_FILL; break;
    case kShadowID: nKind = FO_PROPDLG_SHADOW; break;
    case kProtectID: nKind = FO_PROPDLG_PROTECTION; break;
    case kPositionID: nKind = FO_PROPDLG_POSITION; break;
    case kBulletsID: nKind = FO_PROPDLG_BULLETS; break;
    default: break;
    }
    EditShape(m_pCanvas, pShape, nKind);
    // Only the text and protection dialogs lead to a rewrite of the row. The result of EditShape
    // isn't consulted, so the row is read again from the shape even if nothing was changed.
    if (nID == kTextID || nID == kProtectID) {
        CString strCaption, strName, strKey;
        RowTexts(pShape, strCaption, strName, strKey);
        m_list.SetItemText(nRow, 0, strCaption.GetString());
        m_list.SetItemText(nRow, 1, strName.GetString());
        m_list.SetItemText(nRow, 2, strKey.GetString());
    }
    m_list.SetItemState(nRow, TRUE);
}

void CFOComponentsListBase::OnDoubleClick()
{
    const int nRow = SelectedRow();
    if (nRow < 0 || !m_pCanvas)
        return;
    auto* pShape = reinterpret_cast<CFODrawShape*>(m_list.GetItemData(nRow));
    // A composite opens its children in a nested dialog that shares the canvas, and since that
    // dialog inherits this handler, composites inside composites can be opened level by level. A
    // plain shape in the top list is selected on the canvas and closes the list; in a child list a
    // double click on it does nothing.
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        CFOChildComponentsDlg dlg(this);
        dlg.m_pChildren = pComposite->GetChildren();
        dlg.m_pCanvas = m_pCanvas;
        dlg.DoModal();
    } else if (!IsChildList()) {
        m_pCanvas->SelectShapeAlone(pShape);
        EndDialog(IDOK);
    }
}

BOOL CFOComponentsListBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        // The property buttons share one handler that tells them apart by id. Other clicks, such
        // as OK, fall through to the base class, which closes the dialog.
        switch (LOWORD(wParam)) {
        case kTextID:
        case kLineID:
        case kFillID:
        case kShadowID:
        case kProtectID:
        case kPositionID:
        case kCustomID:
        case kBulletsID: OnProperty(LOWORD(wParam)); return TRUE;
        case kDeleteID: OnDelete(); return TRUE;
        default: break;
        }
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

BOOL CFOComponentsListBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNM = reinterpret_cast<const NMHDR*>(lParam);
    if (pNM && pNM->idFrom == kListID && pNM->code == NM_DBLCLK) {
        OnDoubleClick();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CCenteredDialog::OnNotify(wParam, lParam, pResult);
}

// ---- Components List

CFOComponentsListDlg::CFOComponentsListDlg(CWnd* pParent) : CFOComponentsListBase(IDD, pParent) {}

const UINT* CFOComponentsListDlg::ButtonOrder() const
{
    // Static because the caller gets a bare pointer to it, which must remain valid after the
    // return.
    static const UINT order[] = {kDeleteID, kTextID, kProtectID, kLineID, kFillID, kShadowID, kPositionID, kCustomID};
    return order;
}

BOOL CFOComponentsListDlg::OnInitDialog()
{
    CFOComponentsListBase::OnInitDialog();
    if (m_pModel) {
        CString strTitle = GetWindowText(), strCount;
        // The number is CountAllShapes, while the rows come from GetShapeCount, so the two need
        // not agree. With 12 shapes counted the title reads "Components List [12]". The cast
        // matches the %u format.
        strCount.Format(u" [%u]", static_cast<unsigned>(m_pModel->CountAllShapes()));
        SetWindowText((strTitle + strCount).GetString());
    }
    return TRUE;
}

void CFOComponentsListDlg::FillRows()
{
    if (!m_pModel)
        return;
    // Null entries are skipped, so a row number may differ from the shape's index in the model;
    // handlers must go through the item data instead.
    for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
        if (CFODrawShape* pShape = m_pModel->GetShapeAt(i))
            AddRow(pShape);
}

void CFOComponentsListDlg::OnDelete()
{
    const int nRow = SelectedRow();
    if (nRow < 0 || !m_pModel)
        return;
    // The pointer is read before the row goes, since the item data disappears with it. The action
    // receives the shape in a one-element list that lives on this stack frame.
    auto* pShape = reinterpret_cast<CFODrawShape*>(m_list.GetItemData(nRow));
    m_list.DeleteItem(nRow);
    CFOCompList shapes;
    shapes.AddTail(pShape);
    auto* pAction = new CFORemoveCompsAction(m_pModel, &shapes);
    // A refused action is still owned here and is deleted. After a success the pointer must not be
    // touched, as it has been handed to the history.
    if (!m_pModel->GetHistory().DoAction(pAction))
        delete pAction;
    UpdateData(TRUE);
}

// ---- Shape Properties

CFOChildComponentsDlg::CFOChildComponentsDlg(CWnd* pParent) : CFOComponentsListBase(IDD, pParent) {}

const UINT* CFOChildComponentsDlg::ButtonOrder() const
{
    static const UINT order[] = {kBulletsID, kTextID, kProtectID, kLineID, kFillID, kShadowID, kPositionID, kCustomID};
    return order;
}

void CFOChildComponentsDlg::FillRows()
{
    // Runs from the base OnInitDialog, so m_pChildren has to be set before DoModal, as
    // OnDoubleClick does.
    for (CFODrawShape* pShape : FOShapesOf(m_pChildren))
        AddRow(pShape);
}
