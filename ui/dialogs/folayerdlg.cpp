// The Assign to Layer and Layer List dialogs.
#include "dialogs/folayerdlg.h"

#include "commctrl.h"
#include "core/foviewcore.h"
#include "dialog.h"
#include "dialogs/forenamedlg.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"
#include "support/foglobals.h"

#include <algorithm>
#include <vector>

namespace {

// Provides two dialogs over a page's layers, which differ in when they change the page.
// CFOLayerDlg collects new names in m_pending and adds those layers in one batch at OK.
// CFOLayerListDlg opens a batch when it starts, applies each change at once, and closes the batch
// with TRUE at OK or FALSE otherwise. Its rows keep no layer pointers: a layer is found again by
// the text in the name column, so that text must stay equal to the layer's name.
CRect LdUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// Either dialog's constructor may come first, so one run registers both layouts, and the static
// keeps later constructors from repeating it.
void LdRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE assign;
        assign.strCaption = u"Assign to Layer";
        assign.rect = CRect(0, 0, 251, 181);
        assign.dwStyle |= DS_MODALFRAME;
        assign.items = {
            {u"STATIC", 0xFFFF, u"Cho&ose a layer from below:", 0, LdUnits(7, 7, 180, 8), SS_LEFT},
            {u"LISTBOX", CFOLayerDlg::kListID, u"", 0, LdUnits(7, 18, 200, 130), tab | WS_BORDER | WS_VSCROLL},
            {u"BUTTON", CFOLayerDlg::kNewID, u"&New...", 0, LdUnits(212, 18, 32, 28), tab},
            {u"STATIC", 0xFFFF, u"", 0, LdUnits(7, 153, 237, 1), WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, LdUnits(140, 160, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, LdUnits(194, 160, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOLayerDlg::IDD, assign);

        AFX_DIALOG_TEMPLATE list;
        list.strCaption = u"Layer List";
        list.rect = CRect(0, 0, 338, 213);
        list.dwStyle |= DS_MODALFRAME;
        list.items = {
            {u"SysListView32", CFOLayerListDlg::kListID, u"", 0, LdUnits(7, 7, 250, 170),
             tab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
            {u"BUTTON", CFOLayerListDlg::kNewID, u"&New Layer...", 0, LdUnits(264, 7, 67, 28), tab},
            {u"BUTTON", CFOLayerListDlg::kDeleteID, u"&Delete", 0, LdUnits(264, 39, 67, 28), tab},
            {u"BUTTON", CFOLayerListDlg::kRenameID, u"&Rename...", 0, LdUnits(264, 71, 67, 28), tab},
            {u"STATIC", 0xFFFF, u"", 0, LdUnits(7, 184, 324, 1), WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, LdUnits(227, 192, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, LdUnits(281, 192, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOLayerListDlg::IDD, list);
        return true;
    }();
    (void)bDone;
}

// The default text is used when the string resource cannot be loaded, so headings and the name
// pattern are not left blank.
CString LdString(UINT nID, LPCTSTR lpszDefault)
{
    CString s;
    if (!s.LoadString(nID))
        s = lpszDefault;
    return s;
}

// The layer rename dialog on the name; FALSE when cancelled. The pending names count as taken.
BOOL LdAskName(CFODataModel* pModel, CWnd* pParent, CString& strName, const std::vector<CString>* pPending = nullptr)
{
    CFOLayerRenameDlg dlg(pModel, pParent);
    dlg.m_pPendingNames = pPending;
    dlg.m_strName = strName;
    // The starting name is also given as the old name, so the rename dialog knows which name is
    // being replaced. On cancel strName is left as it came.
    dlg.m_strOldName = strName;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strName = dlg.m_strName;
    return TRUE;
}

}  // namespace

// ---- Assign to Layer

CFOLayerDlg::CFOLayerDlg(CFODataModel* pModel, CFOViewCore* pCore, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_pModel(pModel), m_pCore(pCore)
{
    LdRegisterTemplates();
}

void CFOLayerDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListID, m_list);
}

BOOL CFOLayerDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    SubClassButton(kNewID, 0, 0, 24, 24);
    FillList();
    return TRUE;
}

void CFOLayerDlg::FillList()
{
    // The list is rebuilt from nothing: the page's layers first, then the names that exist only in
    // this dialog.
    m_list.ResetContent();
    if (m_pModel)
        for (int i = 0; i < m_pModel->GetLayerCount(); ++i)
            if (const CFOPLayer* pLayer = m_pModel->GetLayerAt(i))
                m_list.AddString(pLayer->m_strName.GetString());
    for (const CString& strName : m_pending)
        m_list.AddString(strName.GetString());
    // The search goes over the list's own text, because null layers are skipped and a row number
    // need not equal a layer index. Case is ignored and the first match wins. With no match, -1
    // clears the selection.
    int nSelect = -1;
    for (int i = 0; i < m_list.GetCount() && nSelect < 0; ++i) {
        CString strText;
        m_list.GetText(i, strText);
        if (strText.CompareNoCase(m_strLayerName) == 0)
            nSelect = i;
    }
    m_list.SetCurSel(nSelect);
}

CString CFOLayerDlg::ProposeName() const
{
    const CString strFormat = LdString(28449, u"Layer%u");
    CString strName;
    // With Layer1 and Layer3 on the page and Layer2 pending, n runs to 4 and the result is
    // "Layer4". The loop ends only at a free name, so the loaded pattern must contain the number
    // field.
    for (unsigned n = 1;; ++n) {
        strName.Format(strFormat.GetString(), n);
        if ((!m_pModel || !m_pModel->FindLayerByName(strName)) &&
            std::find(m_pending.begin(), m_pending.end(), strName) == m_pending.end())
            return strName;
    }
}

void CFOLayerDlg::OnNew()
{
    CString strName = ProposeName();
    // The pending names go along because the model does not know them yet, and without them the
    // same name could be listed twice.
    if (!LdAskName(m_pModel, this, strName, &m_pending))
        return;
    m_pending.push_back(strName);
    // AddString returns the new row's index, so the new name becomes the selection that OK will
    // read.
    m_list.SetCurSel(m_list.AddString(strName.GetString()));
}

BOOL CFOLayerDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kNewID && HIWORD(wParam) == BN_CLICKED) {
        OnNew();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CFOLayerDlg::OnOK()
{
    // The choice is read before any layer is added, since the loop below compares each pending
    // name with it. With no selection, m_strLayerName keeps the value the caller set.
    const int nSel = m_list.GetCurSel();
    if (nSel >= 0)
        m_list.GetText(nSel, m_strLayerName);
    // The layers "&New..." listed join the page now, as one step.
    if (m_pCore && !m_pending.empty()) {
        m_pCore->BeginLayerBatch();
        for (const CString& strName : m_pending) {
            // AddLayer reports the name it really used. If "Roof" was chosen and it reports
            // "Roof1", the caller receives "Roof1". The nSel test keeps an incoming name from
            // being replaced when nothing was selected.
            CString strUsed;
            m_pCore->AddLayer(strUsed, strName);
            if (strName == m_strLayerName && nSel >= 0)
                m_strLayerName = strUsed;
        }
        m_pCore->EndLayerBatch(TRUE);
    }
    // The dialog is closed directly, without the base OnOK. The data exchange here only attaches
    // the list, so there is nothing to read back.
    EndDialog(IDOK);
}

// ---- Layer List

CFOLayerListDlg::CFOLayerListDlg(CFODataModel* pModel, CFOViewCore* pCore, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_pModel(pModel), m_pCore(pCore)
{
    LdRegisterTemplates();
}

// The exchange runs at the start and again at OK, so the handle test keeps the list from being
// attached twice.
void CFOLayerListDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    // The check list takes over its control itself: it installs its header and painting.
    if (!m_list.GetSafeHwnd())
        m_list.SubclassDlgItem(kListID, this);
}

BOOL CFOLayerListDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    SubClassButton(kNewID, 0, 0, 24, 24);
    SubClassButton(kDeleteID, 1, 0, 24, 24);
    SubClassButton(kRenameID, 2, 0, 24, 24);
    // The batch opens before the user can change anything, so that Cancel can take back every
    // addition, deletion, rename and setting.
    if (m_pCore)
        m_pCore->BeginLayerBatch();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.SetImageList(FOGetGlobalResources().m_imlStrip.get(), LVSIL_SMALL);

    CRect rc;
    m_list.GetClientRect(&rc);
    const int w = rc.Width();
    // With w = 322 the shares are 80, 70, 60 and 45, which leaves 318 - 255 = 63 for "Shapes".
    const int widths[] = {(w - 2) * 16 / 64, (w - 2) * 14 / 64, (w - 2) * 12 / 64, (w - 2) * 9 / 64};
    const struct {
        UINT nID;
        LPCTSTR pszDefault;
    } columns[] = {{28444, u"Name"}, {28445, u"Visible"}, {28446, u"Lock"}, {28447, u"Printable"}, {28448, u"Shapes"}};
    // "Shapes" takes what the first four columns leave of the width as they were made: a heading
    // wider than its share widens its column, and the list still needs no horizontal scroll bar.
    int nRest = w - 4;
    // Each width is read back after insertion, since the list may have made the column wider. If
    // "Visible" grew from 70 to 75 in that example, "Shapes" would get 58. The fifth column takes
    // nRest because the widths array has only four entries.
    for (int i = 0; i < 5; ++i) {
        m_list.InsertColumn(i, LdString(columns[i].nID, columns[i].pszDefault).GetString(),
                            i == kColName ? LVCFMT_LEFT : LVCFMT_CENTER, i < 4 ? widths[i] : nRest);
        nRest -= m_list.GetColumnWidth(i);
    }
    m_list.GetHeaderImageList().Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
    m_list.GetHeaderCtrl().SetImageList(&m_list.GetHeaderImageList());
    // The rows write into all five columns, so they are filled after the columns exist.
    FillRows();
    return TRUE;
}

void CFOLayerListDlg::SetRow(int nRow, const CFOPLayer& layer, int nShapes)
{
    m_list.SetCellText(nRow, kColName, layer.m_strName.GetString());
    if (FOCheckListCell* pCell = m_list.GetCell(nRow, kColName))
        pCell->nImage = 2;
    m_list.SetCellCheck(nRow, kColVisible, layer.m_bVisible ? 1 : 0);
    m_list.SetCellCheck(nRow, kColLock, layer.m_bLocked ? 1 : 0);
    // The stored setting is the reverse of the column: a nonzero m_nSetting7 means not printable
    // and shows an empty box.
    m_list.SetCellCheck(nRow, kColPrintable, layer.m_nSetting7 ? 0 : 1);
    CString s;
    s.Format(u"%u", static_cast<unsigned>(nShapes));
    m_list.SetCellText(nRow, kColShapes, s.GetString());
}

void CFOLayerListDlg::FillRows()
{
    if (!m_pModel)
        return;
    for (int i = 0; i < m_pModel->GetLayerCount(); ++i) {
        const CFOPLayer* pLayer = m_pModel->GetLayerAt(i);
        if (!pLayer)
            continue;
        const int nRow = m_list.AddItem(m_list.GetItemCount(), pLayer->m_strName.GetString());
        // The shapes the layer's settings reach: the children of groups on it count too.
        CFOCompList shapes;
        // The list is filled here only to be counted. It is declared inside the loop, so each
        // layer starts from an empty one.
        m_pModel->ClearLayerShapes(&shapes, pLayer->m_nLayerId);
        SetRow(nRow, *pLayer, shapes.GetCount());
    }
}

// Looks the layer up afresh on each call, so no pointer outlives a deletion. The result is null
// without a model or for a row out of range.
CFOPLayer* CFOLayerListDlg::LayerOfRow(int nRow) const
{
    if (!m_pModel || nRow < 0 || nRow >= m_list.GetItemCount())
        return nullptr;
    return m_pModel->FindLayerByName(m_list.GetItemText(nRow, kColName));
}

void CFOLayerListDlg::OnNewLayer()
{
    if (!m_pCore || !m_pModel)
        return;
    CString strUsed;
    // An empty name leaves the choice to AddLayer, which returns it in strUsed. The layer is then
    // fetched by that name, and no row appears if it cannot be found.
    m_pCore->AddLayer(strUsed, CString());
    const CFOPLayer* pLayer = m_pModel->FindLayerByName(strUsed);
    if (!pLayer)
        return;
    const int nRow = m_list.AddItem(m_list.GetItemCount(), pLayer->m_strName.GetString());
    // A layer just created has no shapes yet, so the count is 0 without a search.
    SetRow(nRow, *pLayer, 0);
    m_list.SelectItem(nRow);
}

void CFOLayerListDlg::OnDelete()
{
    const int nRow = m_list.GetFirstSelected();
    if (nRow < 0 || !m_pCore)
        return;
    // The name is copied first because it is the key for removing the layer, and the row that
    // holds it is deleted afterwards.
    const CString strName = m_list.GetItemText(nRow, kColName);
    if (strName.IsEmpty() || !m_pModel->FindLayerByName(strName))
        return;
    m_pCore->RemoveLayer(strName);
    m_list.DeleteItem(nRow);
    // The row above; after the first row, the new first row.
    const int nNext = nRow > 0 ? nRow - 1 : 0;
    // Deleting row 3 selects row 2, and deleting row 0 selects the row that moved up into its
    // place. The test fails only when the last remaining row was deleted.
    if (nNext < m_list.GetItemCount())
        m_list.SelectItem(nNext);
}

void CFOLayerListDlg::OnRename()
{
    const int nRow = m_list.GetFirstSelected();
    if (nRow < 0 || !m_pCore)
        return;
    CString strOld = m_list.GetItemText(nRow, kColName);
    strOld.TrimLeft();
    if (strOld.IsEmpty())
        return;
    // Two copies are needed: the dialog edits strName, while strOld still finds the layer
    // afterwards. No pending names are passed, because layers added in this dialog are already in
    // the model.
    CString strName = strOld;
    if (!LdAskName(m_pModel, this, strName))
        return;
    if (const CFOPLayer* pLayer = m_pModel->FindLayerByName(strOld)) {
        m_pCore->RenameLayer(pLayer->m_nLayerId, strName);
        // The cell changes together with the layer, since LayerOfRow and OnDelete would no longer
        // find the layer under an outdated text.
        m_list.SetCellText(nRow, kColName, strName.GetString());
    }
}

void CFOLayerListDlg::OnCheckClicked(int nRow, int nCol)
{
    const CFOPLayer* pLayer = LayerOfRow(nRow);
    // Only the three check columns are accepted; clicks reported for the name or the shape count
    // change nothing.
    if (!pLayer || !m_pCore || nCol < kColVisible || nCol > kColPrintable)
        return;
    // SetLayerSettings takes all three settings at once, so the two not clicked are passed on as
    // they are. The new value is derived from the layer, not from the mark in the cell. Because
    // bPrintProtect is the reverse of "Printable", flipping it flips that column too.
    BOOL bVisible = pLayer->m_bVisible, bLocked = pLayer->m_bLocked, bPrintProtect = pLayer->m_nSetting7;
    if (nCol == kColVisible)
        bVisible = !bVisible;
    else if (nCol == kColLock)
        bLocked = !bLocked;
    else
        bPrintProtect = !bPrintProtect;
    m_pCore->SetLayerSettings(pLayer->m_nLayerId, bVisible, bLocked, bPrintProtect);
}

BOOL CFOLayerListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // OK and Cancel send BN_CLICKED as well, and they fall through the default case to the base
    // class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kNewID: OnNewLayer(); return TRUE;
        case kDeleteID: OnDelete(); return TRUE;
        case kRenameID: OnRename(); return TRUE;
        default: break;
        }
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

BOOL CFOLayerListDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The check list sends the row in wParam and the column in lParam.
    if (message == WM_FOPLISTCTRL_CHECKBOX_CLICKED) {
        OnCheckClicked(static_cast<int>(wParam), static_cast<int>(lParam));
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CCenteredDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOLayerListDlg::OnOK()
{
    // The batch must be closed with TRUE before the base class closes the dialog, because
    // OnDestroy later ends it with FALSE.
    if (m_pCore)
        m_pCore->EndLayerBatch(TRUE);
    CCenteredDialog::OnOK();
}

void CFOLayerListDlg::OnCancel()
{
    if (m_pCore)
        m_pCore->EndLayerBatch(FALSE);
    CCenteredDialog::OnCancel();
}

void CFOLayerListDlg::OnDestroy()
{
    // This covers a window destroyed without OK or Cancel, whose changes are then dropped. It also
    // runs after both of those, so EndLayerBatch has to accept a call when no batch is open.
    if (m_pCore)
        m_pCore->EndLayerBatch(FALSE);
    CCenteredDialog::OnDestroy();
}
