// The print and page setup dialogs of ours.
#include "print.h"

#include <QPageSize>

#include <algorithm>
#include <cstdlib>

namespace {

// Both templates have to be registered before either dialog looks up its id, so AfxRunPrintDialog
// and the CPageSetupDialog constructor call this first. Repeated calls cost nothing.
void Registered()
{
    // The initialiser of a function's static runs once, at the first call, so the lambda registers
    // the templates a single time per process.
    static const bool done = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE p;
        p.strCaption = u"Print";
        p.rect = CRect(0, 0, 230, 150);
        // Item order carries meaning. WS_GROUP on "All" opens the radio group and WS_GROUP on the
        // From field closes it, so DDX_Radio counts "All" as 0 and "Pages" as 1. Moving a radio
        // button or its WS_GROUP changes what m_nRange means.
        p.items = {
            {u"STATIC", 0xFFFF, u"&Printer:", 0, CRect(7, 9, 50, 19), 0},
            {u"COMBOBOX", AFX_IDC_PRINTER, u"", 0, CRect(55, 7, 223, 80), tab | CBS_DROPDOWNLIST},
            {u"STATIC", 0xFFFF, u"Pape&r:", 0, CRect(7, 27, 50, 37), 0},
            {u"COMBOBOX", AFX_IDC_PAPER, u"", 0, CRect(55, 25, 223, 100), tab | CBS_DROPDOWNLIST},
            {u"BUTTON", 0xFFFF, u"Print range", 0, CRect(7, 45, 140, 110), BS_GROUPBOX},
            {u"BUTTON", AFX_IDC_ALL, u"&All", 0, CRect(14, 58, 80, 70), tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"BUTTON", AFX_IDC_PAGES, u"Pa&ges", 0, CRect(14, 76, 60, 88), BS_AUTORADIOBUTTON},
            {u"EDIT", AFX_IDC_FROM, u"", 0, CRect(62, 75, 92, 89), tab | WS_GROUP},
            {u"EDIT", AFX_IDC_TO, u"", 0, CRect(100, 75, 130, 89), tab},
            {u"STATIC", 0xFFFF, u"&Copies:", 0, CRect(150, 58, 190, 68), 0},
            {u"EDIT", AFX_IDC_COPIES, u"", 0, CRect(192, 56, 223, 70), tab | ES_NUMBER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(63, 128, 113, 142), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(118, 128, 168, 142), tab},
            {u"BUTTON", IDHELP, u"&Help", 0, CRect(173, 128, 223, 142), tab},
        };
        AfxRegisterDialogTemplate(AFX_IDD_PRINT, p);
        AFX_DIALOG_TEMPLATE s;
        s.strCaption = u"Page Setup";
        s.rect = CRect(0, 0, 230, 140);
        // Portrait opens the radio group and Landscape follows it, which makes m_nOrientation 0
        // for upright and 1 for turned. The paper combo box has no CBS_SORT, because its positions
        // must stay equal to the indexes in m_papers.
        s.items = {
            {u"STATIC", 0xFFFF, u"Si&ze:", 0, CRect(7, 9, 50, 19), 0},
            {u"COMBOBOX", AFX_IDC_PAPER, u"", 0, CRect(55, 7, 223, 80), tab | CBS_DROPDOWNLIST},
            {u"BUTTON", AFX_IDC_PORTRAIT, u"P&ortrait", 0, CRect(14, 28, 90, 40), tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"BUTTON", AFX_IDC_LANDSCAPE, u"L&andscape", 0, CRect(14, 44, 90, 56), BS_AUTORADIOBUTTON},
            {u"STATIC", 0xFFFF, u"&Width (mm):", 0, CRect(7, 66, 52, 76), 0},
            {u"EDIT", AFX_IDC_PAPER_WIDTH, u"", 0, CRect(55, 64, 95, 78), tab},
            {u"STATIC", 0xFFFF, u"&Height (mm):", 0, CRect(7, 84, 52, 94), 0},
            {u"EDIT", AFX_IDC_PAPER_HEIGHT, u"", 0, CRect(55, 82, 95, 96), tab},
            {u"STATIC", 0xFFFF, u"&Left (mm):", 0, CRect(100, 30, 150, 40), 0},
            {u"EDIT", AFX_IDC_MARGIN_LEFT, u"", 0, CRect(155, 28, 195, 42), tab | WS_GROUP},
            {u"STATIC", 0xFFFF, u"&Top (mm):", 0, CRect(100, 48, 150, 58), 0},
            {u"EDIT", AFX_IDC_MARGIN_TOP, u"", 0, CRect(155, 46, 195, 60), tab},
            {u"STATIC", 0xFFFF, u"&Right (mm):", 0, CRect(100, 66, 150, 76), 0},
            {u"EDIT", AFX_IDC_MARGIN_RIGHT, u"", 0, CRect(155, 64, 195, 78), tab},
            {u"STATIC", 0xFFFF, u"&Bottom (mm):", 0, CRect(100, 84, 150, 94), 0},
            {u"EDIT", AFX_IDC_MARGIN_BOTTOM, u"", 0, CRect(155, 82, 195, 96), tab},
            {u"BUTTON", AFX_IDC_PRINTER_SETUP, u"&Printer...", 0, CRect(7, 118, 58, 132), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(63, 118, 113, 132), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(118, 118, 168, 132), tab},
            {u"BUTTON", IDHELP, u"&Help", 0, CRect(173, 118, 223, 132), tab},
        };
        AfxRegisterDialogTemplate(AFX_IDD_PAGESETUP, s);
        return true;
    }();
    (void)done;
}

// Compares exactly, either way round: 2794 x 2159 finds Letter at index 3. A size that is not in
// the table gives 0, the first entry (A4).
int PaperIndex(int w, int h)
{
    const auto& papers = AfxGetPaperSizes();
    for (size_t i = 0; i < papers.size(); ++i)
        if ((papers[i].nWidth == w && papers[i].nHeight == h) || (papers[i].nWidth == h && papers[i].nHeight == w))
            return static_cast<int>(i);
    return 0;
}

// DoDataExchange calls this on each exchange, in both directions; the count check keeps the papers
// from being added again.
void FillPapers(CComboBox* c)
{
    if (c && c->GetCount() == 0)
        for (const AFX_PAPER& p : AfxGetPaperSizes())
            c->AddString(p.pszName);
}

// Works on copies: the constructor takes the values out of the CPrintDialog, DoDataExchange moves
// them to and from the controls, and only OnOK writes them back, so Cancel leaves the caller's
// data as it was.
class PrintDlg : public CDialog {
public:
    explicit PrintDlg(CPrintDialog& pd) : CDialog(AFX_IDD_PRINT), m_pd(pd)
    {
        // A device name that matches no queue leaves m_nQueue at -1, so the list opens with
        // nothing selected.
        m_queues = CPrintDialog::GetQueueNames();
        for (size_t i = 0; i < m_queues.size(); ++i)
            if (m_queues[i] == pd.GetDeviceName())
                m_nQueue = static_cast<int>(i);
        m_nRange = pd.PrintRange() ? 1 : 0;
        m_nFrom = pd.m_pd.nFromPage;
        // 0xFFFF stands for an open end, and the field then shows the last page instead: with
        // nMaxPage 12 it opens with 12.
        m_nTo = pd.m_pd.nToPage == 0xFFFF ? pd.m_pd.nMaxPage : pd.m_pd.nToPage;
        m_nCopies = pd.m_pd.nCopies;
        m_nPaper = PaperIndex(pd.m_nPaperWidth, pd.m_nPaperHeight);
    }
    // The lists must be filled before DDX_CBIndex, since an index can only be selected once its
    // item exists.
    void DoDataExchange(CDataExchange* pDX) override
    {
        auto* q = static_cast<CComboBox*>(GetDlgItem(AFX_IDC_PRINTER));
        if (q && q->GetCount() == 0)
            for (const CString& n : m_queues)
                q->AddString(n.GetString());
        FillPapers(static_cast<CComboBox*>(GetDlgItem(AFX_IDC_PAPER)));
        DDX_CBIndex(pDX, AFX_IDC_PRINTER, m_nQueue);
        DDX_CBIndex(pDX, AFX_IDC_PAPER, m_nPaper);
        DDX_Radio(pDX, AFX_IDC_ALL, m_nRange);
        DDX_Text(pDX, AFX_IDC_COPIES, m_nCopies);
        // The upper limit also keeps the count within the WORD it is stored in.
        DDV_MinMaxInt(pDX, m_nCopies, 1, 999);
        DDX_Text(pDX, AFX_IDC_FROM, m_nFrom);
        // Page limits apply only when "Pages" is chosen, so numbers out of range do not block a
        // job that prints everything. From is read and checked before To because it is To's lower
        // limit: in a document of pages 1 to 12 with From 5, To may be 5 to 12.
        if (m_nRange == 1)
            DDV_MinMaxInt(pDX, m_nFrom, m_pd.m_pd.nMinPage, m_pd.m_pd.nMaxPage);
        DDX_Text(pDX, AFX_IDC_TO, m_nTo);
        if (m_nRange == 1)
            DDV_MinMaxInt(pDX, m_nTo, m_nFrom, m_pd.m_pd.nMaxPage);
    }
    void OnOK() override
    {
        // A field that fails its check ends the handler here: the dialog stays open and nothing
        // has been stored yet.
        if (!UpdateData(TRUE))
            return;
        // With no queue selected the device name keeps its earlier value.
        if (m_nQueue >= 0 && m_nQueue < static_cast<int>(m_queues.size()))
            m_pd.SetDeviceName(m_queues[static_cast<size_t>(m_nQueue)]);
        // Replaces just the range bits and keeps the other flags: 0x0101 with "Pages" chosen
        // becomes 0x0102. PD_SELECTION is dropped because this dialog has no such choice.
        m_pd.m_pd.Flags = (m_pd.m_pd.Flags & ~(PD_PAGENUMS | PD_SELECTION)) | (m_nRange == 1 ? PD_PAGENUMS : 0);
        m_pd.m_pd.nFromPage = static_cast<WORD>(m_nFrom);
        m_pd.m_pd.nToPage = static_cast<WORD>(m_nTo);
        m_pd.m_pd.nCopies = static_cast<WORD>(m_nCopies);
        // No selection (-1) is taken as the first paper. The size is stored upright, as the table
        // has it.
        const AFX_PAPER& p = AfxGetPaperSizes()[static_cast<size_t>(std::max(m_nPaper, 0))];
        m_pd.m_nPaperWidth = p.nWidth;
        m_pd.m_nPaperHeight = p.nHeight;
        EndDialog(IDOK);
    }

private:
    // A reference, so the CPrintDialog must outlive this object; AfxRunPrintDialog ensures that by
    // keeping the dialog on its own stack.
    CPrintDialog& m_pd;
    std::vector<CString> m_queues;
    int m_nQueue = -1, m_nRange = 0, m_nFrom = 1, m_nTo = 1, m_nCopies = 1, m_nPaper = 0;
};

}  // namespace

// The print dialog uses positions in this list as its combo box indexes, and entry 0 is its
// fallback, so the list must not be empty and its order matters.
const std::vector<AFX_PAPER>& AfxGetPaperSizes()
{
    static const std::vector<AFX_PAPER> papers = {
        {u"A4", 2100, 2970}, {u"A3", 2970, 4200}, {u"A5", 1480, 2100}, {u"Letter", 2159, 2794}, {u"Legal", 2159, 3556},
    };
    return papers;
}

int AfxRunPrintDialog(CPrintDialog& pd)
{
    Registered();
    PrintDlg dlg(pd);
    return static_cast<int>(dlg.DoModal());
}

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CDialog(AFX_IDD_PAGESETUP, pParentWnd)
{
    Registered();
    m_psd.Flags = dwFlags;
}

// Either pointer may be null when the caller wants only one of the two rectangles.
void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    if (lpRectMargins)
        *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins)
        *lpRectMinMargins = m_psd.rtMinMargin;
}

// Appends without clearing; the callers empty m_papers first. An override can rely on
// GetDeviceName, which is settled before the call.
void CPageSetupDialog::LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers)
{
    for (const AFX_PAPER& p : AfxGetPaperSizes())
        papers.push_back({CString(p.pszName), p.nWidth, p.nHeight});
}

// The index of "User defined" equals the number of papers, so it falls outside the range and gives
// the empty name.
CString CPageSetupDialog::GetPaperName() const
{
    return m_nPaper >= 0 && m_nPaper < static_cast<int>(m_papers.size()) ? m_papers[static_cast<size_t>(m_nPaper)].strName
                                                                          : CString();
}

// The listed paper of the size (either way round, to a millimetre), else the user-defined entry.
void CPageSetupDialog::SelectPaperOfSize(int nWidth, int nHeight)
{
    int w = std::min(nWidth, nHeight), h = std::max(nWidth, nHeight);
    // Starts from the position of "User defined", which stands unless a listed paper matches.
    m_nPaper = static_cast<int>(m_papers.size());
    for (size_t i = 0; i < m_papers.size(); ++i) {
        const AFX_PAPER_CHOICE& p = m_papers[i];
        // The tolerance is 10 tenths, one millimetre a side: 2096 x 2975 is off by 4 and 5 and is
        // taken as A4, and its size then becomes 2100 x 2970. The first match in list order wins.
        if (std::abs(std::min(p.nWidth, p.nHeight) - w) <= 10 && std::abs(std::max(p.nWidth, p.nHeight) - h) <= 10) {
            m_nPaper = static_cast<int>(i);
            // The greyed fields show the listed paper's own size.
            w = std::min(p.nWidth, p.nHeight);
            h = std::max(p.nWidth, p.nHeight);
            break;
        }
    }
    m_dUserWidth = w / 10.0;
    m_dUserHeight = h / 10.0;
}

// Emptying the list loses the selection, so a data exchange has to follow to select m_nPaper
// again. "User defined" goes last, at index m_papers.size(), which the other methods test for.
void CPageSetupDialog::FillPaperList()
{
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(AFX_IDC_PAPER));
    if (!c)
        return;
    c->ResetContent();
    for (const AFX_PAPER_CHOICE& p : m_papers)
        c->AddString(p.strName.GetString());
    c->AddString(u"User defined");
}

// Asks the combo box and not m_nPaper, which still holds the old choice until the next
// UpdateData(TRUE). No selection, or a template without the list, counts as user defined.
void CPageSetupDialog::EnableUserSize()
{
    const auto* c = dynamic_cast<CComboBox*>(GetDlgItem(AFX_IDC_PAPER));
    const bool bUser = !c || c->GetCurSel() < 0 || c->GetCurSel() >= static_cast<int>(m_papers.size());
    for (UINT id : {AFX_IDC_PAPER_WIDTH, AFX_IDC_PAPER_HEIGHT})
        if (CWnd* e = GetDlgItem(static_cast<int>(id)))
            e->EnableWindow(bUser);
}

BOOL CPageSetupDialog::OnInitDialog()
{
    const POINT sz = m_psd.ptPaperSize;
    // Comes before LoadPapers, because an override lists the papers of this printer. Without a
    // default queue the name stays empty.
    if (m_strPrinter.IsEmpty()) {
        CPrintDialog pd(TRUE);
        if (pd.GetDefaults())
            m_strPrinter = pd.GetDeviceName();
    }
    m_papers.clear();
    LoadPapers(m_papers);
    // Hundredths to tenths of a millimetre, to the nearest: 19999 is 200.0 mm, not 199.9.
    SelectPaperOfSize((sz.x + 5) / 10, (sz.y + 5) / 10);
    m_bLandscape = sz.x > sz.y;
    m_nOrientation = m_bLandscape ? 1 : 0;
    const RECT& m = m_psd.rtMargin;
    m_dMargin[0] = m.left / 100.0;
    m_dMargin[1] = m.top / 100.0;
    m_dMargin[2] = m.right / 100.0;
    m_dMargin[3] = m.bottom / 100.0;
    // The list must be full before CDialog::OnInitDialog, whose data exchange selects m_nPaper in
    // it. EnableUserSize comes after that call because it reads the selection made there.
    FillPaperList();
    const BOOL bResult = CDialog::OnInitDialog();
    if (CWnd* pButton = GetDlgItem(AFX_IDC_PRINTER_SETUP))
        pButton->ShowWindow((m_psd.Flags & PSD_DISABLEPRINTER) ? SW_HIDE : SW_SHOW);
    EnableUserSize();
    RedrawSample();
    return bResult;
}

UINT CPageSetupDialog::OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect)
{
    (void)pDC, (void)nMessage, (void)lpRect;
    return 0;
}

void CPageSetupDialog::RedrawSample()
{
    CRect rc;
    GetClientRect(&rc);
    // An override receives a null DC and message 0 here, with the dialog's client area as the
    // rectangle, and its result is ignored.
    OnDrawPage(nullptr, 0, &rc);
}

BOOL CPageSetupDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (nID == AFX_IDC_PRINTER_SETUP && nCode == BN_CLICKED) {
        CPrintDialog pd(TRUE);
        pd.SetDeviceName(m_strPrinter);
        // An unchanged or empty printer name leaves the papers and fields alone.
        if (pd.DoModal() == IDOK && !pd.GetDeviceName().IsEmpty() && pd.GetDeviceName() != m_strPrinter) {
            // The new printer's papers; the size chosen so far stays, listed or user defined.
            UpdateData(TRUE);
            const bool bUser = m_nPaper < 0 || m_nPaper >= static_cast<int>(m_papers.size());
            // Has to be a copy, since m_papers is cleared before the size is looked up again.
            // Typed millimetres are rounded to tenths of a millimetre: 215.9 becomes 2159.
            const AFX_PAPER_CHOICE chosen = bUser ? AFX_PAPER_CHOICE{CString(), static_cast<int>(m_dUserWidth * 10 + 0.5),
                                                                     static_cast<int>(m_dUserHeight * 10 + 0.5)}
                                                  : m_papers[static_cast<size_t>(m_nPaper)];
            m_strPrinter = pd.GetDeviceName();
            m_papers.clear();
            LoadPapers(m_papers);
            // The same size may sit at another index in the new list or be absent, in which case
            // it carries on as user defined.
            SelectPaperOfSize(chosen.nWidth, chosen.nHeight);
            FillPaperList();
            UpdateData(FALSE);
            EnableUserSize();
        }
        RedrawSample();
        return TRUE;
    }
    const BOOL bResult = CDialog::OnCommand(wParam, lParam);
    if (nID == AFX_IDC_PAPER && nCode == CBN_SELCHANGE) {
        // A listed paper shows its own size in the greyed fields.
        const auto* c = dynamic_cast<CComboBox*>(GetDlgItem(AFX_IDC_PAPER));
        const int nSel = c ? c->GetCurSel() : -1;
        if (nSel >= 0 && nSel < static_cast<int>(m_papers.size())) {
            const AFX_PAPER_CHOICE& p = m_papers[static_cast<size_t>(nSel)];
            m_dUserWidth = std::min(p.nWidth, p.nHeight) / 10.0;
            m_dUserHeight = std::max(p.nWidth, p.nHeight) / 10.0;
            // Writes only the two size fields. UpdateData(FALSE) would also put back the old paper
            // selection and overwrite margins typed but not yet saved. Choosing "User defined"
            // skips this, so the fields keep the last size as a starting point.
            CDataExchange dx(this, FALSE);
            DDX_Text(&dx, AFX_IDC_PAPER_WIDTH, m_dUserWidth);
            DDX_Text(&dx, AFX_IDC_PAPER_HEIGHT, m_dUserHeight);
        }
        EnableUserSize();
    }
    if ((nID == AFX_IDC_PAPER && nCode == CBN_SELCHANGE) ||
        ((nID == AFX_IDC_PORTRAIT || nID == AFX_IDC_LANDSCAPE) && nCode == BN_CLICKED))
        RedrawSample();
    return bResult;
}

void CPageSetupDialog::DoDataExchange(CDataExchange* pDX)
{
    // The paper index is exchanged first because it decides whether the size fields are read at
    // all. For a listed paper they are only shown, and the size comes from m_papers.
    DDX_CBIndex(pDX, AFX_IDC_PAPER, m_nPaper);
    DDX_Radio(pDX, AFX_IDC_PORTRAIT, m_nOrientation);
    const bool bUser = m_nPaper < 0 || m_nPaper >= static_cast<int>(m_papers.size());
    if (!pDX->m_bSaveAndValidate || bUser) {
        DDX_Text(pDX, AFX_IDC_PAPER_WIDTH, m_dUserWidth);
        DDV_MinMaxDouble(pDX, m_dUserWidth, 1, 10000);
        DDX_Text(pDX, AFX_IDC_PAPER_HEIGHT, m_dUserHeight);
        DDV_MinMaxDouble(pDX, m_dUserHeight, 1, 10000);
    }
    double pw = m_dUserWidth, ph = m_dUserHeight;  // millimetres, upright
    if (!bUser) {
        const AFX_PAPER_CHOICE& p = m_papers[static_cast<size_t>(m_nPaper)];
        pw = p.nWidth / 10.0;
        ph = p.nHeight / 10.0;
    }
    // The page as it will lie, so that margins are checked against the right side: A4 turned to
    // landscape is 297 wide and 210 high.
    const bool land = m_nOrientation == 1;
    const double w = land ? ph : pw;
    const double h = land ? pw : ph;
    const UINT ids[4] = {AFX_IDC_MARGIN_LEFT, AFX_IDC_MARGIN_TOP, AFX_IDC_MARGIN_RIGHT, AFX_IDC_MARGIN_BOTTOM};
    // Even indexes are checked against the width and odd ones against the height. Left and top
    // come before right and bottom, so m_dMargin[i - 2] already holds the opposite margin. On
    // upright A4 the left margin may reach 189 mm; with left at 20, the right may reach 169.
    for (int i = 0; i < 4; ++i) {
        DDX_Text(pDX, static_cast<int>(ids[i]), m_dMargin[i]);
        // Each margin leaves at least a tenth of the page.
        const double room = (i % 2 == 0 ? w : h) * 0.9 - (i >= 2 ? m_dMargin[i - 2] : 0);
        // Margins loaded from m_psd can already exceed the page, which would make the room
        // negative: left 200 on upright A4 gives -11, and the limit becomes 0.
        DDV_MinMaxDouble(pDX, m_dMargin[i], 0, std::max(0.0, room));
    }
    if (!pDX->m_bSaveAndValidate)
        return;
    // Adding 0.5 rounds to the nearest hundredth, so a product just under a whole number is not
    // cut down by one. A user size of 300 x 200 with Portrait chosen is stored as 30000 x 20000
    // and counts as landscape; on reopening, OnInitDialog shows it as 200 x 300 with Landscape
    // selected.
    m_psd.ptPaperSize = {static_cast<LONG>(w * 100 + 0.5), static_cast<LONG>(h * 100 + 0.5)};
    // A sheet wider than high is a landscape one, whichever way its size was typed.
    m_bLandscape = m_psd.ptPaperSize.x > m_psd.ptPaperSize.y;
    m_psd.rtMargin = {static_cast<LONG>(m_dMargin[0] * 100 + 0.5), static_cast<LONG>(m_dMargin[1] * 100 + 0.5),
                      static_cast<LONG>(m_dMargin[2] * 100 + 0.5), static_cast<LONG>(m_dMargin[3] * 100 + 0.5)};
}
