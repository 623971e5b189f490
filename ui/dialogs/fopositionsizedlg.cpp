// The Position and Size dialog, its angle dial and the dial's edit.
#include "dialogs/fopositionsizedlg.h"

#include "dc.h"
#include "dialog.h"
#include "gdiobj.h"
#include "page/fodatamodel.h"
#include "support/foglobals.h"
#include "windc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

CRect PsUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

constexpr COLORREF kPsBackground = RGB(245, 245, 245);

void PsRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Position and Size";
        t.rect = CRect(0, 0, 275, 239);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"Position", 0, PsUnits(7, 7, 150, 58), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Position &X:", 0, PsUnits(15, 22, 50, 8), SS_LEFT},
            {u"EDIT", CFOPositionSizeDlg::kLeftID, u"", 0, PsUnits(68, 20, 60, 14), tab | WS_BORDER},
            {u"STATIC", 29208, u"mm", 0, PsUnits(132, 22, 20, 8), SS_LEFT},
            {u"STATIC", 0xFFFF, u"Position &Y:", 0, PsUnits(15, 42, 50, 8), SS_LEFT},
            {u"EDIT", CFOPositionSizeDlg::kTopID, u"", 0, PsUnits(68, 40, 60, 14), tab | WS_BORDER},
            {u"STATIC", 29209, u"mm", 0, PsUnits(132, 42, 20, 8), SS_LEFT},
            {u"BUTTON", 0xFFFF, u"Size", 0, PsUnits(7, 72, 150, 58), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Wi&dth:", 0, PsUnits(15, 87, 50, 8), SS_LEFT},
            {u"EDIT", CFOPositionSizeDlg::kWidthID, u"", 0, PsUnits(68, 85, 60, 14), tab | WS_BORDER},
            {u"STATIC", 29210, u"mm", 0, PsUnits(132, 87, 20, 8), SS_LEFT},
            {u"STATIC", 0xFFFF, u"H&eight:", 0, PsUnits(15, 107, 50, 8), SS_LEFT},
            {u"EDIT", CFOPositionSizeDlg::kHeightID, u"", 0, PsUnits(68, 105, 60, 14), tab | WS_BORDER},
            {u"STATIC", 29211, u"mm", 0, PsUnits(132, 107, 20, 8), SS_LEFT},
            {u"BUTTON", 0xFFFF, u"Rotation", 0, PsUnits(7, 137, 150, 95), BS_GROUPBOX},
            {u"EDIT", CFOPositionSizeDlg::kAngleID, u"", 0, PsUnits(15, 180, 40, 14), WS_BORDER | ES_READONLY},
            {u"STATIC", CFOPositionSizeDlg::kDialID, u"", 0, PsUnits(70, 150, 73, 73), 0},
            {u"BUTTON", IDOK, u"OK", 0, PsUnits(218, 7, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, PsUnits(218, 25, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOPositionSizeDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

double PsNormalised(double dAngle)
{
    if (dAngle > 359.9)
        dAngle -= 360;
    if (dAngle < 0)
        dAngle += 360;
    return dAngle;
}

COLORREF PsSysColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }

}  // namespace

// ---- Dial

BOOL CFOAngleDialWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    CWnd* pItem = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (!pItem)
        return FALSE;
    CRect rc;
    pItem->GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    const DWORD dwState = pItem->GetStyle() & (WS_VISIBLE | WS_DISABLED);
    pItem->DestroyWindow();
    return CreateEx(0, nullptr, u"", WS_CHILD | dwState, rc, pParent, nID);
}

void CFOAngleDialWnd::SetAngle(double dAngle, BOOL bRedraw)
{
    while (dAngle < 0)
        dAngle += 360;
    m_dAngle = dAngle;
    if (bRedraw && GetSafeHwnd()) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CFOAngleDialWnd::EnableDial(BOOL bEnable)
{
    EnableWindow(bEnable);
    if (m_pBuddy)
        m_pBuddy->EnableWindow(bEnable);
    Invalidate(FALSE);
    UpdateWindow();
}

CString CFOAngleDialWnd::GetAngleText() const
{
    CString s;
    if (m_dAngle >= 0)
        s.Format(u"%d", static_cast<int>(m_dAngle));
    return s;
}

void CFOAngleDialWnd::UpdateBuddyText()
{
    if (m_pBuddy)
        m_pBuddy->SetWindowText(GetAngleText().GetString());
}

int CFOAngleDialWnd::NeedleAngle(double dAngle)
{
    const int n = static_cast<int>(PsNormalised(dAngle));
    return n >= 0 && n <= 359 ? n : -1;
}

CPoint CFOAngleDialWnd::PointAt(CPoint ptCentre, double dRadius, double dDegrees)
{
    const double a = dDegrees * std::numbers::pi / 180.0;
    return CPoint(static_cast<int>(ptCentre.x + dRadius * std::sin(a) + 0.5),
                  static_cast<int>(ptCentre.y + dRadius * std::cos(a) + 0.5));
}

void CFOAngleDialWnd::Draw(CDC* pDC, const CRect& rcClient)
{
    const int w = rcClient.Width();
    m_ptCentre = CPoint((rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2);
    const double r = w / 2 - 3;
    const BOOL bEnabled = !GetSafeHwnd() || IsWindowEnabled();

    pDC->FillSolidRect(&rcClient, kPsBackground);
    CBrush face(bEnabled ? m_crFace : kPsBackground);
    CPen* pOldPen = static_cast<CPen*>(pDC->SelectStockObject(NULL_PEN));
    CBrush* pOldBrush = pDC->SelectObject(&face);
    pDC->Ellipse(&rcClient);
    pDC->SelectObject(pOldBrush);

    CPen shadow(PS_SOLID, 2, PsSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 2, PsSysColor(COLOR_BTNHIGHLIGHT));
    const CPoint ptTopRight(rcClient.right, rcClient.top), ptBottomLeft(rcClient.left, rcClient.bottom);
    pDC->SelectObject(&shadow);
    pDC->Arc(&rcClient, ptTopRight, ptBottomLeft);
    pDC->SelectObject(&light);
    pDC->Arc(&rcClient, ptBottomLeft, ptTopRight);
    pDC->SetPixel(m_ptCentre, RGB(255, 255, 255));

    const int nNeedle = NeedleAngle(m_dAngle);
    if (bEnabled && nNeedle >= 0) {
        const int nOldRop = pDC->SetROP2(R2_XORPEN);
        pDC->SelectStockObject(WHITE_PEN);
        pDC->MoveTo(m_ptCentre);
        pDC->LineTo(PointAt(m_ptCentre, r, nNeedle + 90.0));
        pDC->Ellipse(m_ptCentre.x - 2, m_ptCentre.y - 2, m_ptCentre.x + 2, m_ptCentre.y + 2);
        pDC->SetROP2(nOldRop);
    }

    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    pDC->SelectObject(&red);
    for (int nTick = 90; nTick <= 405; nTick += 45) {
        pDC->MoveTo(PointAt(m_ptCentre, w / 2 - 3, nTick));
        pDC->LineTo(PointAt(m_ptCentre, w / 2 - w / 10, nTick));
    }
    pDC->SelectObject(pOldPen);
}

BOOL CFOAngleDialWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CFOAngleDialWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    Draw(&dc, rc);
}

void CFOAngleDialWnd::NotifyParent()
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(kMovedMessage, GetDlgCtrlID(), 0);
}

void CFOAngleDialWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bTracking = TRUE;
    SetCapture();
    Default();
    OnMouseMove(nFlags, point);
}

void CFOAngleDialWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTracking) {
        CRect rc;
        GetClientRect(&rc);
        m_ptCentre = CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        const int dx = m_ptCentre.x - point.x, dy = m_ptCentre.y - point.y;
        const int d = dx == 0 && dy == 0 ? 0 : static_cast<int>(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
        m_dAngle = static_cast<int>(PsNormalised(180 - d));
        Invalidate(FALSE);
        UpdateWindow();
        UpdateBuddyText();
        NotifyParent();
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CFOAngleDialWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking) {
        m_bTracking = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
        UpdateBuddyText();
        NotifyParent();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

// ---- Edit

void CFODigitEdit::OnTextChanged()
{
    CString s;
    GetWindowText(s);
    s = s.Left(64);
    if (m_pBuddy && !s.IsEmpty() && s[0] >= u'0' && s[0] <= u'9')
        m_pBuddy->SetAngle(std::atoi(s.ToUtf8().c_str()), TRUE);
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(CFOAngleDialWnd::kMovedMessage, GetDlgCtrlID(), 0);
}

// ---- Dialog

CFOPositionSizeDlg::CFOPositionSizeDlg(CFODataModel* pModel, CWnd* pParent) : CCenteredDialog(IDD, pParent), m_pModel(pModel)
{
    PsRegisterTemplate();
}

void CFOPositionSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kLeftID, m_dLeft);
    DDX_Text(pDX, kTopID, m_dTop);
    // In a large unit (feet, metres) the smallest size is below 0.1: sizes down to it are taken.
    const double dLow = m_dMinSize > 0 ? std::min(0.1, m_dMinSize) : 0.1;
    DDX_Text(pDX, kHeightID, m_dHeight);
    DDV_MinMaxDouble(pDX, m_dHeight, dLow, 10000);
    DDX_Text(pDX, kWidthID, m_dWidth);
    DDV_MinMaxDouble(pDX, m_dWidth, dLow, 10000);
    DDX_Text(pDX, kAngleID, m_nAngle);
    DDV_MinMaxInt(pDX, m_nAngle, 0, 360);
}

BOOL CFOPositionSizeDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
        for (UINT nID : {kLeftID, kTopID, kWidthID, kHeightID})
            if (CWnd* pEdit = GetDlgItem(static_cast<int>(nID)))
                pEdit->SetFont(pFont, TRUE);
    m_dial.SubclassDlgItem(kDialID, this);
    m_editAngle.SubclassDlgItem(kAngleID, this);
    m_dial.SetBuddy(&m_editAngle);
    m_editAngle.SetBuddy(&m_dial);
    m_dial.EnableDial(m_bTurns);
    m_editAngle.SetWindowText(u"0");
    m_dial.SetAngle(0, TRUE);
    m_dial.m_crFace = PsSysColor(COLOR_ACTIVECAPTION);

    CString strUnit;
    if (m_pModel)
        m_pModel->GetUnitText(strUnit);
    for (UINT nID = kFirstUnitID; nID <= kLastUnitID; ++nID)
        SetDlgItemText(static_cast<int>(nID), strUnit.GetString());
    const std::pair<UINT, double> values[] = {{kLeftID, m_dLeft}, {kTopID, m_dTop}, {kWidthID, m_dWidth}, {kHeightID, m_dHeight}};
    for (const auto& [nID, dValue] : values) {
        CString s;
        s.Format(u"%f", dValue);
        SetDlgItemText(static_cast<int>(nID), s.GetString());
    }
    return TRUE;
}

BOOL CFOPositionSizeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The edit's own change notice: it turns the dial.
    if (LOWORD(wParam) == kAngleID && HIWORD(wParam) == EN_CHANGE && m_editAngle.GetSafeHwnd()) {
        m_editAngle.OnTextChanged();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CFOPositionSizeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_dWidth < m_dMinSize)
        m_dWidth = m_dMinSize;
    if (m_dHeight < m_dMinSize)
        m_dHeight = m_dMinSize;
    EndDialog(IDOK);
}
