// The print and page setup dialogs of ours.
#include "print.h"

#include <QPageSize>

namespace {

void Registered()
{
    static const bool done = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE p;
        p.strCaption = u"Print";
        p.rect = CRect(0, 0, 230, 150);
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
        s.items = {
            {u"STATIC", 0xFFFF, u"Si&ze:", 0, CRect(7, 9, 50, 19), 0},
            {u"COMBOBOX", AFX_IDC_PAPER, u"", 0, CRect(55, 7, 223, 80), tab | CBS_DROPDOWNLIST},
            {u"BUTTON", AFX_IDC_PORTRAIT, u"P&ortrait", 0, CRect(14, 28, 90, 40), tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"BUTTON", AFX_IDC_LANDSCAPE, u"L&andscape", 0, CRect(14, 44, 90, 56), BS_AUTORADIOBUTTON},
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

int PaperIndex(int w, int h)
{
    const auto& papers = AfxGetPaperSizes();
    for (size_t i = 0; i < papers.size(); ++i)
        if ((papers[i].nWidth == w && papers[i].nHeight == h) || (papers[i].nWidth == h && papers[i].nHeight == w))
            return static_cast<int>(i);
    return 0;
}

void FillPapers(CComboBox* c)
{
    if (c && c->GetCount() == 0)
        for (const AFX_PAPER& p : AfxGetPaperSizes())
            c->AddString(p.pszName);
}

class PrintDlg : public CDialog {
public:
    explicit PrintDlg(CPrintDialog& pd) : CDialog(AFX_IDD_PRINT), m_pd(pd)
    {
        m_queues = CPrintDialog::GetQueueNames();
        for (size_t i = 0; i < m_queues.size(); ++i)
            if (m_queues[i] == pd.GetDeviceName())
                m_nQueue = static_cast<int>(i);
        m_nRange = pd.PrintRange() ? 1 : 0;
        m_nFrom = pd.m_pd.nFromPage;
        m_nTo = pd.m_pd.nToPage == 0xFFFF ? pd.m_pd.nMaxPage : pd.m_pd.nToPage;
        m_nCopies = pd.m_pd.nCopies;
        m_nPaper = PaperIndex(pd.m_nPaperWidth, pd.m_nPaperHeight);
    }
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
        DDV_MinMaxInt(pDX, m_nCopies, 1, 999);
        DDX_Text(pDX, AFX_IDC_FROM, m_nFrom);
        if (m_nRange == 1)
            DDV_MinMaxInt(pDX, m_nFrom, m_pd.m_pd.nMinPage, m_pd.m_pd.nMaxPage);
        DDX_Text(pDX, AFX_IDC_TO, m_nTo);
        if (m_nRange == 1)
            DDV_MinMaxInt(pDX, m_nTo, m_nFrom, m_pd.m_pd.nMaxPage);
    }
    void OnOK() override
    {
        if (!UpdateData(TRUE))
            return;
        if (m_nQueue >= 0 && m_nQueue < static_cast<int>(m_queues.size()))
            m_pd.SetDeviceName(m_queues[static_cast<size_t>(m_nQueue)]);
        m_pd.m_pd.Flags = (m_pd.m_pd.Flags & ~(PD_PAGENUMS | PD_SELECTION)) | (m_nRange == 1 ? PD_PAGENUMS : 0);
        m_pd.m_pd.nFromPage = static_cast<WORD>(m_nFrom);
        m_pd.m_pd.nToPage = static_cast<WORD>(m_nTo);
        m_pd.m_pd.nCopies = static_cast<WORD>(m_nCopies);
        const AFX_PAPER& p = AfxGetPaperSizes()[static_cast<size_t>(std::max(m_nPaper, 0))];
        m_pd.m_nPaperWidth = p.nWidth;
        m_pd.m_nPaperHeight = p.nHeight;
        EndDialog(IDOK);
    }

private:
    CPrintDialog& m_pd;
    std::vector<CString> m_queues;
    int m_nQueue = -1, m_nRange = 0, m_nFrom = 1, m_nTo = 1, m_nCopies = 1, m_nPaper = 0;
};

}  // namespace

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

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    if (lpRectMargins)
        *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins)
        *lpRectMinMargins = m_psd.rtMinMargin;
}

BOOL CPageSetupDialog::OnInitDialog()
{
    const POINT sz = m_psd.ptPaperSize;
    m_nPaper = PaperIndex(sz.x / 10, sz.y / 10);
    m_bLandscape = sz.x > sz.y;
    m_nOrientation = m_bLandscape ? 1 : 0;
    const RECT& m = m_psd.rtMargin;
    m_dMargin[0] = m.left / 100.0;
    m_dMargin[1] = m.top / 100.0;
    m_dMargin[2] = m.right / 100.0;
    m_dMargin[3] = m.bottom / 100.0;
    if (m_strPrinter.IsEmpty()) {
        CPrintDialog pd(TRUE);
        if (pd.GetDefaults())
            m_strPrinter = pd.GetDeviceName();
    }
    const BOOL bResult = CDialog::OnInitDialog();
    if (CWnd* pButton = GetDlgItem(AFX_IDC_PRINTER_SETUP))
        pButton->ShowWindow((m_psd.Flags & PSD_DISABLEPRINTER) ? SW_HIDE : SW_SHOW);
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
    OnDrawPage(nullptr, 0, &rc);
}

BOOL CPageSetupDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (nID == AFX_IDC_PRINTER_SETUP && nCode == BN_CLICKED) {
        CPrintDialog pd(TRUE);
        pd.SetDeviceName(m_strPrinter);
        if (pd.DoModal() == IDOK && !pd.GetDeviceName().IsEmpty())
            m_strPrinter = pd.GetDeviceName();
        RedrawSample();
        return TRUE;
    }
    const BOOL bResult = CDialog::OnCommand(wParam, lParam);
    if ((nID == AFX_IDC_PAPER && nCode == CBN_SELCHANGE) ||
        ((nID == AFX_IDC_PORTRAIT || nID == AFX_IDC_LANDSCAPE) && nCode == BN_CLICKED))
        RedrawSample();
    return bResult;
}

void CPageSetupDialog::DoDataExchange(CDataExchange* pDX)
{
    FillPapers(static_cast<CComboBox*>(GetDlgItem(AFX_IDC_PAPER)));
    DDX_CBIndex(pDX, AFX_IDC_PAPER, m_nPaper);
    DDX_Radio(pDX, AFX_IDC_PORTRAIT, m_nOrientation);
    const UINT ids[4] = {AFX_IDC_MARGIN_LEFT, AFX_IDC_MARGIN_TOP, AFX_IDC_MARGIN_RIGHT, AFX_IDC_MARGIN_BOTTOM};
    const AFX_PAPER& p = AfxGetPaperSizes()[static_cast<size_t>(std::max(m_nPaper, 0))];
    const bool land = m_nOrientation == 1;
    const double w = (land ? p.nHeight : p.nWidth) / 10.0;
    const double h = (land ? p.nWidth : p.nHeight) / 10.0;
    for (int i = 0; i < 4; ++i) {
        DDX_Text(pDX, static_cast<int>(ids[i]), m_dMargin[i]);
        // Each margin leaves at least a tenth of the page.
        const double room = (i % 2 == 0 ? w : h) * 0.9 - (i >= 2 ? m_dMargin[i - 2] : 0);
        DDV_MinMaxDouble(pDX, m_dMargin[i], 0, std::max(0.0, room));
    }
    if (!pDX->m_bSaveAndValidate)
        return;
    m_bLandscape = land;
    m_psd.ptPaperSize = {static_cast<LONG>((land ? p.nHeight : p.nWidth) * 10), static_cast<LONG>((land ? p.nWidth : p.nHeight) * 10)};
    m_psd.rtMargin = {static_cast<LONG>(m_dMargin[0] * 100 + 0.5), static_cast<LONG>(m_dMargin[1] * 100 + 0.5),
                      static_cast<LONG>(m_dMargin[2] * 100 + 0.5), static_cast<LONG>(m_dMargin[3] * 100 + 0.5)};
}
