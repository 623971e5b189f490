/*
 * Lets the user pick printer, paper and trays, and carries the paper kinds and trays into the
 * pages of a template. Each dialog's constructor registers its layout in code, so that the
 * template exists when the window is created. The three grid dialogs then lay a grid over a hidden
 * frame control and act as its owner: the grid reads and changes its rows through their overrides.
 * Those work on arrays with one entry per page or, for the paper bins, directly on the printer's
 * shared tray map. The functions at the end load the arrays, run the dialog and update the pages
 * only after OK.
 */
#include "pxpaperdialogs.h"

#include "controls/rqwbutton.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "records/pxmodelpageproperty.h"
#include "proxy/visualproxy.h"
#include "papertray.h"
#include "printercaps.h"
#include "pxprintdialog.h"
#include "records/printertraymap.h"
#include "resource.h"
#include "spooler.h"

#include <QIcon>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CPaperSetupDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CPaperBinDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CTraySettingDlg, CCenteredDialog)

namespace {

// The built-in text stands in when the string resource is missing, so a control never stays
// without its label.
CString PpText(UINT nID, const char16_t* pszDefault)
{
    CString s;
    if (!AfxLookupStringResource(nID, s))
        s = pszDefault;
    return s;
}

CString PpUndefined() { return PpText(3686, u"-: Undefine"); }

// A queue's paper side in tenths of a millimetre. Its description gives whole points: a side of
// whole eighths of an inch is an inch paper and converts as it is (Letter 612 pt, 215.9 mm); any
// other is a metric paper rounded to the point, whose side is the whole millimetre within half a
// point (A4 595 pt, 210 mm rather than 209.9).
int PpPaperTenths(double dPoints)
{
    // Adding 0.5 before the cast rounds to the nearest tenth: 612 pt gives 2159.
    const int nTenths = static_cast<int>(dPoints * 254.0 / 72.0 + 0.5);
    const double dWhole = std::round(dPoints);
    // Nine points are an eighth of an inch, so 612 = 68 * 9 is an inch size. A side that is not a
    // whole number of points was not rounded to the point and is converted directly as well.
    if (std::abs(dPoints - dWhole) > 1e-6 || static_cast<long long>(dWhole) % 9 == 0)
        return nTenths;
    const double dMm = std::round(dPoints * 25.4 / 72.0);
    // The whole millimetre counts only if it rounds back to the given points. For 842 pt, 297 mm
    // is 841.89 pt and gives 2970; for 600 pt, 212 mm is 600.94 pt, too far off, so the direct
    // 2117 stays.
    return std::abs(dMm * 72.0 / 25.4 - dPoints) <= 0.5 ? static_cast<int>(dMm) * 10 : nTenths;
}

// The page setup: the window layer's controls (registered by its dialog), then the printer
// and the scope.
void PpRegisterPageSetupTemplate()
{
    // The initializer of a function-local static runs once per process, so later dialogs reuse the
    // registered template. If the base template is not found, nothing is registered.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        if (const AFX_DIALOG_TEMPLATE* pBase = AfxFindDialogTemplate(AFX_IDD_PAGESETUP)) {
            // Works on a copy, so the base template stays as it is for other users of the common
            // page setup.
            AFX_DIALOG_TEMPLATE t = *pBase;
            t.strCaption = u"Printer Setup";
            t.rect = CRect(0, 0, 230, 200);
            // Moves the bottom row of buttons down by 60 units to make room for the two group
            // boxes added between y 100 and 152.
            for (AFX_DIALOG_ITEM& item : t.items)
                if (item.nID == IDOK || item.nID == IDCANCEL || item.nID == IDHELP || item.nID == AFX_IDC_PRINTER_SETUP)
                    item.rect.OffsetRect(0, 60);
            t.items.push_back({u"BUTTON", 0xFFFF, u"Printer", 0, CRect(7, 100, 223, 124), BS_GROUPBOX});
            t.items.push_back({u"EDIT", CZelPageSetupDlg::kPrinterID, u"", 0, CRect(14, 109, 216, 120), tab | ES_READONLY});
            t.items.push_back({u"BUTTON", 0xFFFF, u"Apply to", 0, CRect(7, 128, 223, 152), BS_GROUPBOX});
            // The height of a combo box includes its opened list, which is why this rectangle
            // reaches far below its group box.
            t.items.push_back({u"COMBOBOX", CZelPageSetupDlg::kApplyToID, u"", 0, CRect(14, 137, 216, 200),
                               tab | CBS_DROPDOWNLIST});
            AfxRegisterDialogTemplate(CZelPageSetupDlg::IDD, std::move(t));
        }
        return true;
    }();
    (void)bDone;
}

void PpRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        // One layout for the three grid dialogs. The frame starts at y 7, or at 34 when a printer
        // list or printer name stands above it, and ends at 176 over the buttons. It is only a
        // placeholder: its id is how PpCreateGrid finds the area for the grid.
        const auto grid = [&](UINT nIDD, const char16_t* pszCaption, UINT nFrame, bool bPrinters, bool bPrinterName) {
            AFX_DIALOG_TEMPLATE t;
            t.strCaption = pszCaption;
            t.rect = CRect(0, 0, 300, 200);
            t.dwStyle |= DS_MODALFRAME;
            int y = 7;
            if (bPrinters) {
                t.items.push_back({u"STATIC", 0xFFFF, u"Please select the printer at first:", 0, CRect(7, 7, 293, 15), 0});
                t.items.push_back({u"COMBOBOX", CPaperBinDlg::kPrinterListID, u"", 0, CRect(7, 17, 293, 100),
                                   tab | CBS_DROPDOWNLIST});
                y = 34;
            } else if (bPrinterName) {
                t.items.push_back({u"STATIC", 0xFFFF, u"Printer:", 0, CRect(7, 7, 293, 15), 0});
                t.items.push_back({u"EDIT", CTraySettingDlg::kPrinterID, u"", 0, CRect(7, 17, 293, 28), tab | ES_READONLY});
                y = 34;
            }
            t.items.push_back({u"STATIC", nFrame, u"", 0, CRect(7, y, 293, 176), 0});
            t.items.push_back({u"BUTTON", IDOK, u"OK", 0, CRect(189, 180, 239, 194), tab | BS_DEFPUSHBUTTON});
            t.items.push_back({u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(243, 180, 293, 194), tab});
            AfxRegisterDialogTemplate(nIDD, std::move(t));
        };
        grid(CPaperSetupDlg::IDD, u"Paper Setup", CPaperSetupDlg::kFrameID, false, false);
        grid(CPaperBinDlg::IDD, u"Paper Bin", CPaperBinDlg::kFrameID, true, false);
        grid(CTraySettingDlg::IDD, u"Tray Setting", CTraySettingDlg::kFrameID, false, true);
        return true;
    }();
    (void)bDone;
}

// The grid over the frame's rectangle; FALSE when it cannot be made.
BOOL PpCreateGrid(CGridCtrl& grid, CDialog* pDlg, UINT nFrame, UINT nID)
{
    // This rectangle is used only if the template has no frame control.
    CRect rc(7, 7, 400, 300);
    if (CWnd* pFrame = pDlg->GetDlgItem(static_cast<int>(nFrame))) {
        pFrame->GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates, while a child window is created in those of its
        // parent's client area. Without the conversion the grid would be shifted by the dialog's
        // position on the screen.
        pDlg->ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    return grid.Create(rc, pDlg, nID, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_HSCROLL | WS_VSCROLL);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Page setup

CZelPageSetupDlg::CZelPageSetupDlg(DWORD dwFlags, CWnd* pParentWnd) : CPageSetupDialog(dwFlags, pParentWnd)
{
    PpRegisterPageSetupTemplate();
    // Replaces the template the base class chose with the extended one registered above; the
    // controls added there are reached by their ids in the methods below.
    m_nIDTemplate = IDD;
    m_nIDHelp = IDD;
}

// Defined here because the header only forward-declares CRQWRibbonButton, and destroying the
// unique_ptr elements needs the complete type.
CZelPageSetupDlg::~CZelPageSetupDlg() { m_buttons.clear(); }

// With 5 pages and page 2 current, the scopes give 2..2, 2..4 and 0..4. For the whole template
// without pages nLast is -1, below nFirst, so a loop over the range does nothing.
void CZelPageSetupDlg::GetScopePages(int nScope, int nCurrentPage, int nPageCount, int& nFirst, int& nLast)
{
    nFirst = nScope == kScopeAll ? 0 : nCurrentPage;
    nLast = nScope == kScopeCurrent ? nCurrentPage : nPageCount - 1;
}

// Attaches a ribbon button to a control that already exists; if the dialog has no such control,
// the new object is dropped. m_buttons keeps the others alive as long as the dialog. An empty text
// leaves the caption from the template, and icon 0 sets no icon.
void CZelPageSetupDlg::MakeRibbonButton(UINT nID, int nSize, UINT nIcon, const CString& strText)
{
    auto b = std::make_unique<CRQWRibbonButton>();
    if (!b->SubclassDlgItem(nID, this))
        return;
    if (!strText.IsEmpty())
        b->SetWindowText(strText.GetString());
    if (nIcon)
        b->SetIcon(nSize, nIcon, 0, TRUE);
    m_buttons.push_back(std::move(b));
}

BOOL CZelPageSetupDlg::OnInitDialog()
{
    CPageSetupDialog::OnInitDialog();
    if (CWnd* pButton = GetDlgItem(AFX_IDC_PRINTER_SETUP))
        pButton->ShowWindow(SW_SHOW);
    if (auto* pScope = dynamic_cast<CComboBox*>(GetDlgItem(kApplyToID))) {
        // The order has to match kScopeCurrent, kScopeForward and kScopeAll, because
        // DoDataExchange moves the list index into m_nApplyTo unchanged. For the same reason the
        // list must not be sorted.
        pScope->AddString(PpText(3495, u"Current layout").GetString());
        pScope->AddString(PpText(3496, u"This point forward").GetString());
        pScope->AddString(PpText(3497, u"Whole template").GetString());
        pScope->SetCurSel(0);
    }
    // Every opening starts with the current layout, whatever scope was set before.
    m_nApplyTo = 0;
    CWnd* pView = CCenteredDialog::GetActiveViewWindow();
    if (pView && pView->IsWindowVisible()) {
        CRect rcView, rcDialog;
        pView->GetWindowRect(&rcView);
        GetWindowRect(&rcDialog);
        // Centres the dialog on the view: a view from 100 to 900 and a dialog 400 wide give a left
        // edge of (1000 - 400) / 2 = 300.
        SetWindowPos(nullptr, (rcView.left + rcView.right - rcDialog.Width()) / 2,
                     (rcView.top + rcView.bottom - rcDialog.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Comes before the buttons and the window icon, which ask for these icons by id.
    PXRegisterDialogIcons();
    MakeRibbonButton(IDOK, 16, kZpIconOk, PpText(28070, u"&OK"));
    MakeRibbonButton(IDCANCEL, 16, kZpIconCancel, PpText(28078, u"&Cancel"));
    MakeRibbonButton(IDHELP, 24, kZpIconHelp, CString());
    MakeRibbonButton(AFX_IDC_PRINTER_SETUP, 16, 0, CString());
    if (HICON h = AfxLoadIcon(kZpDialogIcon))
        GetWidget()->setWindowIcon(*static_cast<const QIcon*>(h));
    SetDlgItemText(kPrinterID, GetDeviceName().GetString());
    return TRUE;
}

void CZelPageSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CPageSetupDialog::DoDataExchange(pDX);
    // The scope list exists only in the extended template, so the exchange is skipped when the
    // control is absent.
    if (GetDlgItem(kApplyToID))
        DDX_CBIndex(pDX, kApplyToID, m_nApplyTo);
}

// Updates the printer field along with the page preview, so it follows GetDeviceName() while the
// dialog is open.
UINT CZelPageSetupDlg::OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect)
{
    const UINT nResult = CPageSetupDialog::OnDrawPage(pDC, nMessage, lpRect);
    if (GetDlgItem(kPrinterID))
        SetDlgItemText(kPrinterID, GetDeviceName().GetString());
    return nResult;
}

void CZelPageSetupDlg::OnHelp() { FOGetVisualProxy()->ShowHelp(IDD); }

void CZelPageSetupDlg::LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers)
{
    SpoolerQueueCaps caps;
    if (!GetDeviceName().IsEmpty() && SpoolerGetQueueCaps(GetDeviceName(), caps))
        for (const SpoolerPaper& p : caps.papers) {
            // Points to tenths of a millimetre; each size once, under its first name.
            const int w = PpPaperTenths(p.dWidth), h = PpPaperTenths(p.dLength);
            if (w <= 0 || h <= 0 || p.strName.IsEmpty())
                continue;
            // Sizes within a tenth of a millimetre on both sides count as equal, which absorbs
            // rounding: 2159 x 2794 and 2160 x 2794 make one entry. Width and height are not
            // swapped, so a rotated size is listed separately.
            const bool bListed = std::any_of(papers.begin(), papers.end(), [&](const AFX_PAPER_CHOICE& c) {
                return std::abs(c.nWidth - w) <= 1 && std::abs(c.nHeight - h) <= 1;
            });
            if (!bListed)
                papers.push_back({p.strName, w, h});
        }
    // Reached with an empty list when there is no printer, when its capabilities cannot be read,
    // or when none of its papers has a name and a positive size.
    if (papers.empty())
        CPageSetupDialog::LoadPapers(papers);
}

// ---------------------------------------------------------------------------------------
// Paper setup

CPaperSetupDlg::CPaperSetupDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { PpRegisterTemplates(); }

CPaperSetupDlg::~CPaperSetupDlg() = default;

// Call it before DoModal, since OnInitDialog fills the grid from these arrays. Both grow together,
// so one index serves as the grid row for name and kind.
void CPaperSetupDlg::AddPage(const CString& strName, int nPaperKind)
{
    m_arPageNames.Add(strName);
    m_arPaperKinds.Add(nPaperKind);
}

BOOL CPaperSetupDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    if (!PpCreateGrid(m_grid, this, kFrameID, kGridID))
        return FALSE;
    m_grid.FillRows(this);
    return TRUE;
}

void CPaperSetupDlg::OnOK()
{
    // Must come before the dialog closes: it commits the cell still being edited, whose value the
    // caller would otherwise not find in m_arPaperKinds.
    m_grid.EndEditing();
    EndDialog(IDOK);
}

CString CPaperSetupDlg::GetGridPageName(int nPage) const
{
    return nPage >= 0 && nPage < m_arPageNames.GetSize() ? m_arPageNames[nPage] : CString();
}

// A row outside the list reads as kind 0, and SetGridPaperKind ignores it.
int CPaperSetupDlg::GetGridPaperKind(int nPage) const
{
    return nPage >= 0 && nPage < m_arPaperKinds.GetSize() ? m_arPaperKinds[nPage] : 0;
}

void CPaperSetupDlg::SetGridPaperKind(int nPage, int nKind)
{
    if (nPage >= 0 && nPage < m_arPaperKinds.GetSize())
        m_arPaperKinds[nPage] = nKind;
}

int CPaperSetupDlg::GetGridPaperKindCount() const { return kPaperKindCount; }

CString CPaperSetupDlg::GetGridPaperKindName(int nKind) const { return GetPaperKindName(nKind); }

int CPaperSetupDlg::FindGridPaperKindByName(const CString& strName) const { return FindPaperKindByName(strName); }

// ---------------------------------------------------------------------------------------
// Paper bin

CPaperBinDlg::CPaperBinDlg(const CString& strPrinter, BOOL bChoosePrinter, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_strPrinter(strPrinter), m_bChoosePrinter(bChoosePrinter)
{
    PpRegisterTemplates();
}

CPaperBinDlg::~CPaperBinDlg() = default;

// Looks up the tray id stored in the map and then its name. Names and ids come from two separate
// queries, so the loop stops at the shorter array and never pairs an id with a missing name.
CString CPaperBinDlg::GetTrayNameForPaper(int nPosition) const
{
    if (nPosition < 0 || nPosition >= CPrinterTrayMap::nPaperKinds || !m_pMap)
        return PpUndefined();
    const int nTray = m_pMap->m_nTrayIndex[nPosition];
    for (INT_PTR i = 0; i < m_arTrayIds.GetSize() && i < m_arTrayNames.GetSize(); ++i)
        if (m_arTrayIds[i] == nTray)
            return m_arTrayNames[i];
    return PpUndefined();
}

// Writes into the process-wide map itself, so the assignment holds from this moment and not from
// OK.
void CPaperBinDlg::SetTrayForPaper(int nPosition, const CString& strTrayName)
{
    if (nPosition < 0 || nPosition >= CPrinterTrayMap::nPaperKinds || !m_pMap)
        return;
    for (INT_PTR i = 0; i < m_arTrayIds.GetSize() && i < m_arTrayNames.GetSize(); ++i)
        if (m_arTrayNames[i] == strTrayName) {
            m_pMap->m_nTrayIndex[nPosition] = m_arTrayIds[i];
            return;
        }
}

// The printer name is stored even when it is empty; the map, the trays and the grid then keep
// their state.
void CPaperBinDlg::SelectPrinter(const CString& strPrinter)
{
    m_strPrinter = strPrinter;
    if (strPrinter.IsEmpty())
        return;
    m_pMap = FindPrinterTrayMap(strPrinter);
    if (!m_pMap) {
        auto& list = GetPrinterTrayList();
        list.push_back(std::make_unique<CPrinterTrayMap>(strPrinter));
        // The list owns the map and m_pMap only points to it. The object lives on the heap, so it
        // stays in place when the list grows, but removing its entry would leave the pointer
        // dangling.
        m_pMap = list.back().get();
    }
    // Both arrays are cleared and read again together, because position i has to mean the same
    // tray in each.
    m_arTrayNames.RemoveAll();
    m_arTrayIds.RemoveAll();
    GetPrinterBinNames(strPrinter, m_arTrayNames);
    GetPrinterBins(strPrinter, m_arTrayIds);
    // The printer can be selected before the window exists; then there is no grid to fill yet.
    if (m_grid.GetSafeHwnd())
        m_grid.FillRows(this);
}

BOOL CPaperBinDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    if (!PpCreateGrid(m_grid, this, kFrameID, kGridID))
        return FALSE;
    m_printers.SubclassDlgItem(kPrinterListID, this);
    CStringArray names;
    EnumPrinterNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_printers.AddString(names[i].GetString());
    if (m_strPrinter.IsEmpty())
        GetDefaultPrinterName(m_strPrinter);
    m_printers.EnableWindow(m_bChoosePrinter);
    // A printer that is not in the list gives -1, which clears the selection; OnPrinterChanged
    // then falls back to the first entry.
    m_printers.SetCurSel(m_printers.FindStringExact(-1, m_strPrinter.GetString()));
    // Setting the selection in code sends no CBN_SELCHANGE, so the handler is called directly. It
    // also fills the grid for the first time, through SelectPrinter.
    OnPrinterChanged();
    return TRUE;
}

void CPaperBinDlg::OnPrinterChanged()
{
    if (m_printers.GetCurSel() < 0 && m_printers.GetCount() > 0)
        m_printers.SetCurSel(0);
    CString strName;
    if (m_printers.GetCurSel() >= 0)
        m_printers.GetLBText(m_printers.GetCurSel(), strName);
    // With no printers installed the list is empty, and the name given to the constructor or found
    // as default is kept.
    if (strName.IsEmpty())
        return;
    SelectPrinter(strName);
}

BOOL CPaperBinDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control notification carries the control's id in the low word and the event in the high
    // word; everything else goes to the base class.
    if (LOWORD(wParam) == kPrinterListID && HIWORD(wParam) == CBN_SELCHANGE) {
        OnPrinterChanged();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CPaperBinDlg::OnOK()
{
    m_grid.EndEditing();
    EndDialog(IDOK);
}

// One more than the map has positions, because the first kind has no tray: position 0 of the map
// belongs to kind 1.
int CPaperBinDlg::GetGridPaperKindCount() const { return CPrinterTrayMap::nPaperKinds + 1; }

CString CPaperBinDlg::GetGridPaperKindName(int nKind) const { return GetPaperKindName(nKind); }

// ---------------------------------------------------------------------------------------
// Tray setting

CTraySettingDlg::CTraySettingDlg(const CString& strPrinter, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_strPrinter(strPrinter)
{
    PpRegisterTemplates();
    // Printer and trays are settled here rather than in OnInitDialog, so ids and names can be
    // looked up before the window exists. Without any printer the tray arrays stay empty, and
    // SetGridPageTray then accepts no change.
    if (m_strPrinter.IsEmpty())
        GetDefaultPrinterName(m_strPrinter);
    if (!m_strPrinter.IsEmpty()) {
        GetPrinterBinNames(m_strPrinter, m_arTrayNames);
        GetPrinterBins(m_strPrinter, m_arTrayIds);
    }
}

CTraySettingDlg::~CTraySettingDlg() = default;

// Like the pages of the paper setup, these have to be added before DoModal; the position in the
// arrays is the grid row.
void CTraySettingDlg::AddPage(const CString& strName, int nTrayId)
{
    m_arPageNames.Add(strName);
    m_arPageTrays.Add(nTrayId);
}

// The empty result tells that the printer reports no tray with this id, for example when the
// page's tray was set for another printer.
CString CTraySettingDlg::GetTrayNameById(int nTrayId) const
{
    for (INT_PTR i = 0; i < m_arTrayIds.GetSize() && i < m_arTrayNames.GetSize(); ++i)
        if (m_arTrayIds[i] == nTrayId)
            return m_arTrayNames[i];
    return CString();
}

int CTraySettingDlg::FindTrayIdByName(const CString& strName) const
{
    for (INT_PTR i = 0; i < m_arTrayIds.GetSize() && i < m_arTrayNames.GetSize(); ++i)
        if (m_arTrayNames[i] == strName)
            return m_arTrayIds[i];
    return -1;
}

BOOL CTraySettingDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    SetDlgItemText(kPrinterID, m_strPrinter.GetString());
    ChangeCtrlFont(kPrinterID);
    if (!PpCreateGrid(m_grid, this, kFrameID, kGridID))
        return FALSE;
    m_grid.FillRows(this);
    return TRUE;
}

void CTraySettingDlg::OnOK()
{
    // Commits the open cell first, so that PXEditPageTrays reads the final trays after DoModal.
    m_grid.EndEditing();
    EndDialog(IDOK);
}

CString CTraySettingDlg::GetGridPageName(int nPage) const
{
    return nPage >= 0 && nPage < m_arPageNames.GetSize() ? m_arPageNames[nPage] : CString();
}

// Gives -1 for a row outside the list, the id that also stands for the printer's default tray.
int CTraySettingDlg::GetGridPageTray(int nPage) const
{
    return nPage >= 0 && nPage < m_arPageTrays.GetSize() ? m_arPageTrays[nPage] : -1;
}

void CTraySettingDlg::SetGridPageTray(int nPage, int nTrayId)
{
    if (nPage < 0 || nPage >= m_arPageTrays.GetSize())
        return;
    // Any tray the printer reports, its default (-1) among them.
    for (INT_PTR i = 0; i < m_arTrayIds.GetSize(); ++i)
        if (m_arTrayIds[i] == nTrayId) {
            m_arPageTrays[nPage] = nTrayId;
            return;
        }
}

// ---------------------------------------------------------------------------------------
// The template's commands

BOOL PXEditPaperKinds(CExtTabModelManager& tmpl)
{
    CPaperSetupDlg dlg;
    for (int i = 0; i < tmpl.GetPageCount(); ++i)
        if (CExtTabModel* pPage = tmpl.GetTemplatePage(i))
            dlg.AddPage(pPage->GetCaption(), pPage->GetPageProperty().m_nPaperKind);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // Walks the pages exactly as the loop that added them: k advances only for pages that exist.
    // If page 1 of 3 is null, pages 0 and 2 own rows 0 and 1, whereas indexing by i would give
    // page 2 the wrong row.
    for (int i = 0, k = 0; i < tmpl.GetPageCount(); ++i)
        if (CExtTabModel* pPage = tmpl.GetTemplatePage(i); pPage && k < dlg.m_arPaperKinds.GetSize())
            pPage->GetPageProperty().m_nPaperKind = dlg.m_arPaperKinds[k++];
    return TRUE;
}

BOOL PXEditPageTrays(CExtTabModelManager& tmpl, const CString& strPrinter, BOOL bPaperBins)
{
    if (bPaperBins) {
        CPaperBinDlg dlg(strPrinter, TRUE);
        if (dlg.DoModal() != IDOK)
            return FALSE;
        // Uses the dialog's printer and not the parameter, since the user may have picked another
        // one in the list.
        AssignPageTrays(tmpl, dlg.m_strPrinter);
        return TRUE;
    }
    CTraySettingDlg dlg(strPrinter);
    for (int i = 0; i < tmpl.GetPageCount(); ++i)
        if (CExtTabModel* pPage = tmpl.GetTemplatePage(i))
            dlg.AddPage(pPage->GetCaption(), pPage->GetPageProperty().m_nPaperSource);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // The rows are matched as in PXEditPaperKinds, with k skipping missing pages. A page whose
    // tray was not changed gets back the value it was added with.
    for (int i = 0, k = 0; i < tmpl.GetPageCount(); ++i)
        if (CExtTabModel* pPage = tmpl.GetTemplatePage(i); pPage && k < dlg.m_arPageTrays.GetSize())
            pPage->GetPageProperty().m_nPaperSource = static_cast<short>(dlg.m_arPageTrays[k++]);
    return TRUE;
}
