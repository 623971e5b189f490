// The library's dialog base.
#include "controls/rqwnormaldialog.h"

#include "controls/rqwbutton.h"
#include "dc.h"
#include "gdiobj.h"

#include <QWidget>
#include <QWindow>

IMPLEMENT_DYNAMIC(CRQWNormalDialog, CDialog)

namespace {
int g_nRqwLanguage = 0;
}  // namespace

CRQWNormalDialog::CRQWNormalDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CRQWNormalDialog::~CRQWNormalDialog()
{
    // The drawn buttons let go of their controls before the dialog's window goes.
    for (auto& b : m_buttons)
        b.reset();
}

void CRQWNormalDialog::OnHelpRequest(UINT)
{
    // The base class is named outright because OnHelp is overridden to call OnHelpRequest; a plain
    // OnHelp() here would never end.
    CDialog::OnHelp();
}

BOOL CRQWNormalDialog::OnInitDialog()
{
    if (m_pCenterWnd && m_pCenterWnd->IsWindow()) {
        CRect rcAround, rcMe;
        m_pCenterWnd->GetWindowRect(&rcAround);
        GetWindowRect(&rcMe);
        const CPoint c = rcAround.CenterPoint();
        // Half the dialog's size is taken off the centre: around (500, 400), a 300 x 200 dialog
        // goes to (350, 300). Size and stacking order stay as they are.
        SetWindowPos(nullptr, c.x - rcMe.Width() / 2, c.y - rcMe.Height() / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return CDialog::OnInitDialog();
}

BOOL CRQWNormalDialog::SubClassButton(UINT nID, int nIndex, int, int, int)
{
    if (nIndex < 0 || nIndex >= kMaxButtons)
        return FALSE;
    auto b = std::make_unique<CRQWButton>();
    if (!b->SubclassDlgItem(nID, this))
        return FALSE;
    // The slot changes only after a successful takeover, so a failure leaves its former button in
    // place. On success the former button is destroyed here.
    m_buttons[static_cast<size_t>(nIndex)] = std::move(b);
    return TRUE;
}

CRQWButton* CRQWNormalDialog::GetDrawnButton(int nIndex) const
{
    return nIndex >= 0 && nIndex < kMaxButtons ? m_buttons[static_cast<size_t>(nIndex)].get() : nullptr;
}

CFont* CRQWNormalDialog::GetLibraryFont()
{
    // The font is made on the first request and shared by the controls that ChangeCtrlFont sets.
    // The dialog owns it, so the pointer must not be used after the dialog is gone.
    if (!m_pFont) {
        m_pFont = std::make_unique<CFont>();
        m_pFont->CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"Tahoma");
    }
    return m_pFont.get();
}

void CRQWNormalDialog::ChangeCtrlFont(UINT nID)
{
    if (CWnd* c = GetDlgItem(static_cast<int>(nID)))
        c->SetFont(GetLibraryFont());
}

void CRQWNormalDialog::ChangeCtrlText(UINT nID, UINT nStringID, LPCTSTR lpszBefore, LPCTSTR lpszAfter)
{
    CWnd* c = GetDlgItem(static_cast<int>(nID));
    if (!c)
        return;
    CString strText;
    // With no string in the table the present caption is wrapped instead, so a repeated call adds
    // the two texts once more.
    if (!AfxLookupStringResource(nStringID, strText))
        strText = c->GetWindowText();
    CString strAll = lpszBefore ? CString(lpszBefore) : CString();
    strAll += strText;
    if (lpszAfter)
        strAll += lpszAfter;
    c->SetWindowText(strAll.GetString());
}

void CRQWNormalDialog::CreateBackBrush(COLORREF crBack)
{
    m_crBack = crBack;
    // Before the window exists the colour is only stored; OnEraseBkgnd picks it up at the first
    // erase.
    if (IsWindow())
        Invalidate();
}

BOOL CRQWNormalDialog::OnEraseBkgnd(CDC* pDC)
{
    if (m_crBack == CLR_INVALID || !pDC)
        return CDialog::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_crBack);
    return TRUE;
}

LRESULT CRQWNormalDialog::OnNcHitTest(CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    return rc.PtInRect(point) ? HTCLIENT : HTNOWHERE;
}

void CRQWNormalDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The hit test is virtual, and the answer of this class is never the caption, so only a dialog
    // that overrides it is moved by its body. A press taken as a move does not reach CDialog.
    if (OnNcHitTest(point) == static_cast<LRESULT>(RQW_HTCAPTION)) {
        // The window system moves the window while the button is held.
        if (QWidget* w = GetWidget())
            if (QWindow* h = w->windowHandle())
                h->startSystemMove();
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

BOOL LangVeskoControls(int nLanguage)
{
    g_nRqwLanguage = nLanguage;
    return TRUE;
}

int GetVeskoControlsLanguage()
{
    return g_nRqwLanguage;
}
