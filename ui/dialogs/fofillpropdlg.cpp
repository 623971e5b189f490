// The Fill Properties and Shadow Properties dialogs.
#include "dialogs/fofillpropdlg.h"

#include "dialog.h"
#include "gdiobj.h"
#include "support/foglobals.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {

CRect FpUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// The items both templates share; the shadow dialog's offsets sit right of the tabs.
std::vector<AFX_DIALOG_ITEM> FpFillItems()
{
    const DWORD tab = WS_TABSTOP;
    return {
        {u"SysTabControl32", CFOFillPropDlg::kTabID, u"Tab1", 0, FpUnits(7, 7, 190, 14), tab},
        {u"STATIC", CFOFillPropDlg::kPaletteID, u"", 0, FpUnits(7, 24, 190, 150), 0},
        {u"STATIC", CFOFillPropDlg::kImageFrameID, u"", 0, FpUnits(7, 24, 190, 150), 0},
        {u"STATIC", CFOFillPropDlg::kBackLabelID, u"&Background:", 0, FpUnits(7, 182, 50, 8), SS_LEFT},
        {u"BUTTON", CFOFillPropDlg::kBackID, u"", 0, FpUnits(60, 179, 70, 14), tab},
        {u"STATIC", CFOFillPropDlg::kForeLabelID, u"&Foreground:", 0, FpUnits(7, 200, 50, 8), SS_LEFT},
        {u"BUTTON", CFOFillPropDlg::kForeID, u"", 0, FpUnits(60, 197, 70, 14), tab},
        {u"STATIC", 0xFFFF, u"&Preview:", 0, FpUnits(205, 120, 78, 8), SS_LEFT},
        {u"BUTTON", CFOFillPropDlg::kSampleID, u"", 0, FpUnits(205, 131, 78, 60), BS_OWNERDRAW},
        {u"BUTTON", IDOK, u"OK", 0, FpUnits(233, 215, 50, 14), tab | BS_DEFPUSHBUTTON},
        {u"BUTTON", IDCANCEL, u"Cancel", 0, FpUnits(233, 233, 50, 14), tab},
    };
}

void FpRegisterTemplates()
{
    static const bool bDone = [] {
        AFX_DIALOG_TEMPLATE fill;
        fill.strCaption = u"Fill Properties";
        fill.rect = CRect(0, 0, 290, 254);
        fill.dwStyle |= DS_MODALFRAME;
        fill.items = FpFillItems();
        AfxRegisterDialogTemplate(CFOFillPropDlg::IDD, fill);

        const DWORD tab = WS_TABSTOP;
        const DWORD spin = UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;
        AFX_DIALOG_TEMPLATE shadow;
        shadow.strCaption = u"Shadow Properties";
        shadow.rect = CRect(0, 0, 290, 254);
        shadow.dwStyle |= DS_MODALFRAME;
        shadow.items = FpFillItems();
        const std::vector<AFX_DIALOG_ITEM> offsets = {
            {u"STATIC", 0xFFFF, u"&Horz.Offset:", 0, FpUnits(205, 10, 78, 8), SS_LEFT},
            {u"EDIT", CFOShadowPropDlg::kOffsetXID, u"", 0, FpUnits(205, 21, 45, 14), tab | WS_BORDER},
            {u"msctls_updown32", CFOShadowPropDlg::kSpinXID, u"", 0, FpUnits(250, 21, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"Pixel", 0, FpUnits(263, 24, 20, 8), SS_LEFT},
            {u"STATIC", 0xFFFF, u"&Vert.Offset:", 0, FpUnits(205, 42, 78, 8), SS_LEFT},
            {u"EDIT", CFOShadowPropDlg::kOffsetYID, u"", 0, FpUnits(205, 53, 45, 14), tab | WS_BORDER},
            {u"msctls_updown32", CFOShadowPropDlg::kSpinYID, u"", 0, FpUnits(250, 53, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"Pixel", 0, FpUnits(263, 56, 20, 8), SS_LEFT},
        };
        shadow.items.insert(shadow.items.begin() + 1, offsets.begin(), offsets.end());
        AfxRegisterDialogTemplate(CFOShadowPropDlg::IDD, shadow);
        return true;
    }();
    (void)bDone;
}

CString FpString(UINT nID, LPCTSTR lpszDefault)
{
    CString s;
    if (!s.LoadString(nID))
        s = lpszDefault;
    return s;
}

// The dialog's client rectangle of a template control.
CRect FpItemRect(CWnd* pDlg, UINT nID)
{
    CRect rc;
    if (CWnd* pItem = pDlg->GetDlgItem(static_cast<int>(nID))) {
        pItem->GetWindowRect(&rc);
        pDlg->ScreenToClient(&rc);
        pItem->ShowWindow(SW_HIDE);
    }
    return rc;
}

// The tab images: a strip of thirteen 16 x 16 pictures on magenta; the tabs use the pattern
// (5), gradient (7) and texture (9) pictures.
constexpr UINT kFpTabBitmap = 28024;
constexpr int kFpTabImage = 16;
constexpr int kFpTabImages = 13;

void FpRegisterTabBitmap()
{
    CBitmap probe;
    if (probe.LoadBitmap(kFpTabBitmap))
        return;
    QImage img(kFpTabImage * kFpTabImages, kFpTabImage, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    const QColor ink(60, 60, 70);
    for (int i = 0; i < kFpTabImages; ++i) {
        const QRect r(i * kFpTabImage + 1, 1, kFpTabImage - 3, kFpTabImage - 3);
        p.setPen(ink);
        switch (i) {
        case 5:  // cross-hatched square
            p.setBrush(QBrush(QColor(70, 120, 190), Qt::DiagCrossPattern));
            p.drawRect(r);
            break;
        case 7: {  // blue to white
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor(40, 90, 180));
            g.setColorAt(1, QColor(240, 245, 255));
            p.setBrush(g);
            p.drawRect(r);
            break;
        }
        case 9:  // bricks
            p.setBrush(QColor(196, 110, 60));
            p.drawRect(r);
            p.setPen(QColor(240, 220, 200));
            for (int y = r.top() + 4; y < r.bottom(); y += 4)
                p.drawLine(r.left() + 1, y, r.right() - 1, y);
            for (int y = r.top(), k = 0; y < r.bottom(); y += 4, ++k)
                for (int x = r.left() + (k % 2 ? 2 : 5); x < r.right(); x += 6)
                    p.drawLine(x, y + 1, x, std::min(y + 3, r.bottom() - 1));
            break;
        default:  // a plain swatch of its own shade
            p.setBrush(QColor::fromHsv((i * 27) % 360, 90, 220));
            p.drawRect(r);
            break;
        }
    }
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    GdiRegisterBitmapResource(kFpTabBitmap, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

CFOFillPropDlg::CFOFillPropDlg(CWnd* pParent) : CFOFillPropDlg(IDD, pParent) {}

CFOFillPropDlg::CFOFillPropDlg(UINT nIDTemplate, CWnd* pParent) : CCenteredDialog(nIDTemplate, pParent)
{
    FpRegisterTemplates();
}

void CFOFillPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTabID, m_tab);
    DDX_Control(pDX, kBackID, m_btnBack);
    FODDXColorPicker(pDX, kBackID, m_crBack);
    DDX_Control(pDX, kForeID, m_btnFore);
    FODDXColorPicker(pDX, kForeID, m_crFore);
}

BOOL CFOFillPropDlg::OnInitDialog()
{
    TakeOverColorButtons();
    CCenteredDialog::OnInitDialog();
    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
        m_tab.SetFont(pFont, TRUE);
    InitFill();
    return TRUE;
}

void CFOFillPropDlg::TakeOverColorButtons()
{
    // The pickers draw themselves and drop their colour lists once they have taken over the
    // template's buttons (the data exchange alone would leave them plain buttons).
    m_btnBack.SubclassDlgItem(kBackID, this);
    m_btnFore.SubclassDlgItem(kForeID, this);
}

void CFOFillPropDlg::InitFill()
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE;
    const CRect rcPalette = FpItemRect(this, kPaletteID);
    m_wndBrush.Create(dwStyle, rcPalette, this, kPaletteID, m_nBrushType, FALSE);
    m_wndGradient.Create(dwStyle, rcPalette, this, kPaletteID, m_nBrushType, FALSE);
    if (m_wndBrush.m_pPalette) {
        m_wndBrush.m_pPalette->m_nFrameStyle = 0;
        m_wndBrush.m_pPalette->SetBackColor(m_crBack);
        m_wndBrush.m_pPalette->SetForeColor(m_crFore);
    }
    if (m_wndGradient.m_pPalette) {
        m_wndGradient.m_pPalette->m_nFrameStyle = 0;
        m_wndGradient.m_pPalette->SetEndColor(m_crBack);
        m_wndGradient.m_pPalette->SetStartColor(m_crFore);
    }
    for (FOPDropDownColorPickerButton* pButton : {&m_btnBack, &m_btnFore})
        if (FOPColorPickerList* pList = pButton->GetList())
            pList->SetHeaderMode(0);

    m_wndImage.Create(dwStyle, FpItemRect(this, kImageFrameID), this, kPaletteID, m_nImageIndex, FALSE);
    if (m_wndImage.m_pPalette) {
        m_wndImage.m_pPalette->m_nFrameStyle = 0;
        m_wndImage.m_pPalette->SelectValue(m_nImageIndex);
    }

    FpRegisterTabBitmap();
    if (!m_tabImages.GetSafeHandle())
        m_tabImages.Create(kFpTabBitmap, kFpTabImage, 1, RGB(255, 0, 255));
    m_tab.SetImageList(&m_tabImages);
    m_tab.InsertItem(kTabPattern, FpString(28198, u"  Pattern  ").GetString(), 5);
    m_tab.InsertItem(kTabGradient, FpString(28199, u"  Gradient ").GetString(), 7);
    m_tab.InsertItem(kTabTexture, FpString(28200, u"  Texture  ").GetString(), 9);

    m_sample.FOSubclassDlgItem(kSampleID, this);
    m_sample.SetBackColor(m_crBack);
    m_sample.SetPatternColor(m_crFore);
    m_sample.SetBrushType(m_nBrushType);
    m_btnBack.SetColor(m_crBack);
    m_btnFore.SetColor(m_crFore);

    int nTab = kTabPattern;
    if (m_nBrushType <= 41) {
        if (m_wndBrush.m_pPalette)
            m_wndBrush.m_pPalette->SelectValue(m_nBrushType);
    } else if (m_nBrushType <= 61 || m_nBrushType > 91) {
        nTab = kTabGradient;
        if (m_wndGradient.m_pPalette)
            m_wndGradient.m_pPalette->SelectValue(m_nBrushType <= 61 ? m_nBrushType - 42 : m_nBrushType);
    } else {
        nTab = kTabTexture;
        m_nImageIndex = m_nBrushType - 62;
        if (m_wndImage.m_pPalette)
            m_wndImage.m_pPalette->SelectValue(m_nImageIndex);
    }
    m_tab.SetCurSel(nTab);
    ShowTab();
}

void CFOFillPropDlg::ShowTab()
{
    m_nCurTab = m_tab.GetCurSel();
    m_wndBrush.ShowWindow(m_nCurTab == kTabPattern ? SW_SHOW : SW_HIDE);
    m_wndGradient.ShowWindow(m_nCurTab == kTabGradient ? SW_SHOW : SW_HIDE);
    m_wndImage.ShowWindow(m_nCurTab == kTabTexture ? SW_SHOW : SW_HIDE);
    const int nColours = m_nCurTab == kTabPattern || m_nCurTab == kTabGradient ? SW_SHOW : SW_HIDE;
    for (UINT nID : {kForeID, kBackID, kForeLabelID, kBackLabelID})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(nColours);
}

BOOL CFOFillPropDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNM = reinterpret_cast<const NMHDR*>(lParam);
    if (pNM && pNM->idFrom == kTabID && pNM->code == static_cast<UINT>(TCN_SELCHANGE)) {
        // A failed offset shows its message; the tab changes all the same.
        UpdateData(TRUE);
        ShowTab();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CCenteredDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CFOFillPropDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == 1 && (nID == kForeID || nID == kBackID)) {
        if (nID == kBackID) {
            const COLORREF cr = m_btnBack.GetColor();
            if (cr != m_crBack) {
                m_crBack = cr;
                m_wndBrush.SetBackColor(cr);
                m_wndGradient.SetEndColor(cr);
                m_sample.SetBackColor(cr);
            }
        } else {
            const COLORREF cr = m_btnFore.GetColor();
            if (cr != m_crFore) {
                m_crFore = cr;
                m_wndBrush.SetForeColor(cr);
                m_wndGradient.SetStartColor(cr);
                m_sample.SetPatternColor(cr);
            }
        }
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

BOOL CFOFillPropDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    for (UINT nSelect : {FOWM_BRUSH_SELECT, FOWM_GRADIENT_SELECT, FOWM_IMAGE_SELECT}) {
        if (message == nSelect || message == nSelect + 1) {
            OnPalette(nSelect, message == nSelect ? lParam : 0);
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return CCenteredDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOFillPropDlg::OnPalette(UINT nSelectMessage, LPARAM lMarker)
{
    if (nSelectMessage == FOWM_BRUSH_SELECT) {
        if (m_wndBrush.m_pPalette)
            m_nBrushType = m_wndBrush.m_pPalette->m_nSelected;
    } else if (nSelectMessage == FOWM_GRADIENT_SELECT) {
        if (m_wndGradient.m_pPalette) {
            const int v = m_wndGradient.m_pPalette->m_nSelected;
            m_nBrushType = v > 92 ? v : v + 42;
        }
    } else if (m_wndImage.m_pPalette) {
        m_nImageIndex = m_wndImage.m_pPalette->m_nSelected;
        m_nBrushType = m_nImageIndex + 62;
    }
    m_sample.SetBrushType(m_nBrushType);
    if (lMarker == kFOPaletteDblClkMarker)
        OnOK();
}

BOOL CFOFillPropDlg::IsChanged() const
{
    return m_crFore != m_crForeInit || m_crBack != m_crBackInit || m_nBrushType != m_nBrushTypeInit;
}

void CFOFillPropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_bModified = IsChanged();
    EndDialog(IDOK);
}

// ---- Shadow

CFOShadowPropDlg::CFOShadowPropDlg(CWnd* pParent) : CFOFillPropDlg(IDD, pParent) {}

void CFOShadowPropDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kSpinYID, m_spinY);
    DDX_Control(pDX, kSpinXID, m_spinX);
    DDX_Text(pDX, kOffsetXID, m_nOffsetX);
    DDV_MinMaxInt(pDX, m_nOffsetX, -kMaxOffset, kMaxOffset);
    DDX_Text(pDX, kOffsetYID, m_nOffsetY);
    DDV_MinMaxInt(pDX, m_nOffsetY, -kMaxOffset, kMaxOffset);
    CFOFillPropDlg::DoDataExchange(pDX);
}

BOOL CFOShadowPropDlg::OnInitDialog()
{
    TakeOverColorButtons();
    CCenteredDialog::OnInitDialog();
    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
        for (UINT nID : {static_cast<UINT>(kTabID), static_cast<UINT>(kOffsetXID), static_cast<UINT>(kOffsetYID)})
            if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
                pItem->SetFont(pFont, TRUE);
    const std::pair<CSpinButtonCtrl*, int> spins[] = {{&m_spinX, m_nOffsetX}, {&m_spinY, m_nOffsetY}};
    for (const auto& [pSpin, nOffset] : spins) {
        pSpin->SetBase(10);
        pSpin->SetRange32(-kMaxOffset, kMaxOffset);
        pSpin->SetPos(nOffset);
    }
    CString s;
    s.Format(u"%d", m_nOffsetX);
    SetDlgItemText(kOffsetXID, s.GetString());
    s.Format(u"%d", m_nOffsetY);
    SetDlgItemText(kOffsetYID, s.GetString());
    InitFill();
    return TRUE;
}

BOOL CFOShadowPropDlg::IsChanged() const
{
    return CFOFillPropDlg::IsChanged() || m_nOffsetX != m_nOffsetXInit || m_nOffsetY != m_nOffsetYInit;
}
