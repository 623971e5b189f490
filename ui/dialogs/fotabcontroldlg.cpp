// The Tab Control dialog and the option dialogs the form and grid shapes run.
#include "dialogs/fotabcontroldlg.h"

#include "coll.h"
#include "dialog.h"
#include "dialogs/forenamedlg.h"
#include "dialogs/foprotectiondlg.h"
#include "forms/fotabshape.h"
#include "grid/fogridshape.h"
#include "winapp.h"

namespace {

// Edits the tabs of a tab control and its alignment, and lets form and grid shapes run their
// option dialogs through two hooks. The runner hands the shape's CObList to the dialog, which
// adds, renames and removes tab objects in that list directly. The list box mirrors it, with each
// row's item data pointing at its tab. The alignment is held in m_nPosition and goes back to the
// caller at OK.
CRect TcUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void TcRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP, radio = WS_TABSTOP | BS_AUTORADIOBUTTON;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Tab Control";
        t.rect = CRect(0, 0, 295, 212);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"Control Page List", 0, TcUnits(7, 7, 281, 120), BS_GROUPBOX},
            {u"LISTBOX", CFOTabControlDlg::kListID, u"", 0, TcUnits(14, 20, 220, 100), tab | WS_BORDER | WS_VSCROLL | LBS_SORT},
            {u"BUTTON", CFOTabControlDlg::kAddID, u"&Add", 0, TcUnits(240, 20, 40, 28), tab},
            {u"BUTTON", CFOTabControlDlg::kEditID, u"&Edit", 0, TcUnits(240, 52, 40, 28), tab},
            {u"BUTTON", CFOTabControlDlg::kRemoveID, u"Re&move", 0, TcUnits(240, 84, 40, 28), tab},
            {u"BUTTON", 0xFFFF, u"Alignment", 0, TcUnits(7, 132, 281, 50), BS_GROUPBOX},
            {u"BUTTON", CFOTabControlDlg::kLeftID, u"&Left", 0, TcUnits(14, 146, 60, 28), radio | WS_GROUP},
            {u"BUTTON", CFOTabControlDlg::kTopID, u"&Top", 0, TcUnits(82, 146, 60, 28), radio},
            {u"BUTTON", CFOTabControlDlg::kRightID, u"&Right", 0, TcUnits(150, 146, 60, 28), radio},
            {u"BUTTON", CFOTabControlDlg::kBottomID, u"&Bottom", 0, TcUnits(218, 146, 60, 28), radio},
            {u"BUTTON", IDOK, u"OK", 0, TcUnits(184, 190, 50, 14), tab | BS_DEFPUSHBUTTON | WS_GROUP},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, TcUnits(238, 190, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOTabControlDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

// Also moves pos on to the next node, so the loops that use it have no step of their own. The
// unchecked cast relies on the list holding nothing but CFOTabSubObj objects.
CFOTabSubObj* TcTabAt(const CObList& list, POSITION& pos) { return static_cast<CFOTabSubObj*>(list.GetNext(pos)); }

class TcTabRunner : public FOTabDialogRunner {
public:
    // nStyle changes at IDOK alone, whereas edits to tabs take effect while the dialog is open and
    // are not undone here on Cancel. A caller that needs the old tabs after Cancel has to pass a
    // copy.
    int RunTabDialog(CWnd* pParent, int& nStyle, CObList& tabs) override
    {
        CFOTabControlDlg dlg(pParent);
        dlg.m_pTabs = &tabs;
        dlg.m_nPosition = nStyle;
        const int nResult = static_cast<int>(dlg.DoModal());
        if (nResult == IDOK)
            nStyle = dlg.m_nPosition;
        return nResult;
    }
};

class TcGridRunner : public FOGridOptionsRunner {
public:
    // The three flags are references and keep their values unless the dialog ends with IDOK.
    int RunGridOptions(CWnd* pParent, BOOL& bColumnHeader, BOOL& bRowHeader, BOOL& bGridLine) override
    {
        CFOGridOptionsDlg dlg(pParent);
        dlg.m_bColumnHeader = bColumnHeader;
        dlg.m_bRowHeader = bRowHeader;
        dlg.m_bGridLine = bGridLine;
        const int nResult = static_cast<int>(dlg.DoModal());
        if (nResult == IDOK) {
            bColumnHeader = dlg.m_bColumnHeader;
            bRowHeader = dlg.m_bRowHeader;
            bGridLine = dlg.m_bGridLine;
        }
        return nResult;
    }
};

}  // namespace

// The runners are static because the hooks keep their addresses for later calls.
void FOInstallShapeOptionDialogs()
{
    static TcTabRunner s_tabs;
    static TcGridRunner s_grid;
    FOTabDialogRunnerHook() = &s_tabs;
    FOGridOptionsRunnerHook() = &s_grid;
}

CFOTabControlDlg::CFOTabControlDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { TcRegisterTemplate(); }

void CFOTabControlDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListID, m_list);
}

BOOL CFOTabControlDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    // The place in this array is passed on as the second argument, from 0 for Add to 6 for Bottom,
    // so reordering it changes what each button is given.
    const UINT buttons[] = {kAddID, kEditID, kRemoveID, kLeftID, kTopID, kRightID, kBottomID};
    for (int i = 0; i < 7; ++i)
        SubClassButton(buttons[i], i, 0, 24, 24);
    UINT nCheck = 0;
    switch (m_nPosition) {
    case kPosTop: nCheck = kTopID; break;
    case kPosLeft: nCheck = kLeftID; break;
    case kPosBottom: nCheck = kBottomID; break;
    case kPosRight: nCheck = kRightID; break;
    default: break;
    }
    // Needs the four radio ids to form one unbroken range from kLeftID to kBottomID. An unknown
    // position leaves nCheck at 0, which matches none of the buttons, and m_nPosition keeps its
    // value until one is clicked.
    CheckRadioButton(kLeftID, kBottomID, static_cast<int>(nCheck));
    if (m_pTabs)
        for (POSITION pos = m_pTabs->GetHeadPosition(); pos;) {
            CFOTabSubObj* pTab = TcTabAt(*m_pTabs, pos);
            // The list box sorts its rows, so a row number says nothing about the place in
            // m_pTabs. AddString returns the row where the caption landed, and the pointer stored
            // there is the link back to the tab.
            m_list.SetItemData(m_list.AddString(pTab->m_strCaption.GetString()), reinterpret_cast<DWORD_PTR>(pTab));
        }
    return TRUE;
}

// Looks through the tabs rather than the list box. The comparison is exact, so "page1" and "Page1"
// are different captions; without a list nothing is taken.
BOOL CFOTabControlDlg::HasCaption(const CString& strCaption) const
{
    if (m_pTabs)
        for (POSITION pos = m_pTabs->GetHeadPosition(); pos;)
            if (TcTabAt(*m_pTabs, pos)->m_strCaption == strCaption)
                return TRUE;
    return FALSE;
}

// Tries numbers from 1 and takes the first free one, filling gaps: with Page1 and Page3 present it
// returns Page2. It ends because the list is finite.
CString CFOTabControlDlg::MakeUniqueTabName()
{
    CString strPrefix;
    if (!strPrefix.LoadString(28090))
        strPrefix = u"Page";
    CString strName;
    for (unsigned n = 1;; ++n) {
        strName.Format(u"%s%u", strPrefix.GetString(), n);
        if (!HasCaption(strName))
            return strName;
    }
}

void CFOTabControlDlg::OnAdd()
{
    if (!m_pTabs)
        return;
    auto* pTab = new CFOTabSubObj;
    // Name and caption start out equal; a later edit changes the caption alone.
    pTab->m_strName = pTab->m_strCaption = MakeUniqueTabName();
    // From here on the list holds the tab, and the list box row merely refers to it.
    m_pTabs->AddTail(pTab);
    m_list.SetItemData(m_list.AddString(pTab->m_strCaption.GetString()), reinterpret_cast<DWORD_PTR>(pTab));
}

void CFOTabControlDlg::OnRemove()
{
    const int nSel = m_list.GetCurSel();
    // GetCurSel is negative when no row is selected.
    if (nSel < 0 || !m_pTabs)
        return;
    auto* pTab = reinterpret_cast<CFOTabSubObj*>(m_list.GetItemData(nSel));
    // Searched by pointer, so another tab with the same caption can't be taken by mistake.
    const POSITION pos = m_pTabs->Find(pTab);
    if (!pos)
        return;
    m_pTabs->RemoveAt(pos);
    m_list.DeleteString(static_cast<UINT>(nSel));
    // Deleted last, once neither the list nor the list box refers to it.
    delete pTab;
}

// Renames the selected tab through the rename dialog, whose OK button is disabled while the name
// is empty. bCheck decides whether a caption already in the list is refused with a message.
void CFOTabControlDlg::OnEdit(BOOL bCheck)
{
    const int nSel = m_list.GetCurSel();
    if (nSel < 0)
        return;
    auto* pTab = reinterpret_cast<CFOTabSubObj*>(m_list.GetItemData(nSel));
    CFORenameDlg dlg(this);
    dlg.m_strName = pTab->m_strCaption;
    if (dlg.DoModal() != IDOK)
        return;
    if (bCheck && HasCaption(dlg.m_strName)) {
        CString strMessage;
        if (!strMessage.LoadString(28589))
            strMessage = u"This tab name is already been used, please input a new one and try again.";
        AfxMessageBox(strMessage, MB_ICONINFORMATION);
        return;
    }
    pTab->m_strCaption = dlg.m_strName;
    // The row is deleted and added again so that the sorted list box files it under the new
    // caption. The tab object and its place in m_pTabs stay the same.
    m_list.DeleteString(static_cast<UINT>(nSel));
    m_list.SetItemData(m_list.AddString(pTab->m_strCaption.GetString()), reinterpret_cast<DWORD_PTR>(pTab));
}

// Returns TRUE for the commands it handles. The alignment buttons just record the position, which
// the runner picks up at OK; OK and Cancel fall through to the base class.
BOOL CFOTabControlDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID == kListID && HIWORD(wParam) == LBN_DBLCLK) {
        OnEdit(FALSE);
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (nID) {
        case kAddID: OnAdd(); return TRUE;
        case kRemoveID: OnRemove(); return TRUE;
        case kEditID: OnEdit(TRUE); return TRUE;
        case kLeftID: m_nPosition = kPosLeft; return TRUE;
        case kTopID: m_nPosition = kPosTop; return TRUE;
        case kRightID: m_nPosition = kPosRight; return TRUE;
        case kBottomID: m_nPosition = kPosBottom; return TRUE;
        default: break;
        }
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}
