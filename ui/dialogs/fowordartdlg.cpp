// The Word Art Setting dialog.
#include "dialogs/fowordartdlg.h"

#include "core/fopropdialogrunner.h"
#include "core/foviewcore.h"
#include "dialog.h"
#include "dialogs/fotextpropdlg.h"
#include "fontenum.h"
#include "gdiobj.h"
#include "numtext.h"
#include "property/fopropids.h"
#include "windc.h"
#include "dialogs/folinepropdlg.h"
#include "support/foglobals.h"
#include "coll.h"

#include <cmath>
#include <cstring>

namespace {

// Lets the user set the text, face, size, bold and italic of a word art, with the edit field
// itself serving as preview in the chosen font. RunFromValues loads the current and initial
// values, runs the dialog and writes the values back on IDOK. OnInitDialog fills the lists; after
// that, a change of face, size or style updates a member and goes through UpdatePreview, which
// rebuilds the font and returns the focus to the text. OnOK reads the controls once more and sets
// m_bChanged by comparison with the initial values.
CRect WaUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void WaRegisterTemplate()
{
    // Runs on the first construction only; later dialogs find the template already registered.
    static const bool bDone = [] {
        using D = CFOWordArtDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Word Art Setting";
        t.rect = CRect(0, 0, 280, 150);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"STATIC", 0xFFFF, u"&Font Name:", 0, WaUnits(7, 7, 120, 8), SS_LEFT},
            {u"COMBOBOX", D::kFaceID, u"", 0, WaUnits(7, 18, 130, 120), tab | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"Font &Size:", 0, WaUnits(144, 7, 60, 8), SS_LEFT},
            {u"COMBOBOX", D::kSizeID, u"", 0, WaUnits(144, 18, 60, 120), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"BUTTON", D::kBoldID, u"B", 0, WaUnits(212, 16, 16, 16), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", D::kItalicID, u"I", 0, WaUnits(232, 16, 16, 16), tab | BS_AUTOCHECKBOX},
            {u"STATIC", 0xFFFF, u"&Preview", 0, WaUnits(7, 40, 60, 8), SS_LEFT},
            {u"EDIT", D::kTextID, u"", 0, WaUnits(7, 51, 266, 70), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", IDOK, u"OK", 0, WaUnits(169, 129, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, WaUnits(223, 129, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(D::IDD, t);
        return true;
    }();
    (void)bDone;
}

// Enumeration callback; lParam carries the combo to fill. Returning 1 keeps the enumeration going,
// as 0 would stop it after the first font.
int WaAddTrueType(const ENUMLOGFONTEX* pFont, const void*, DWORD dwFontType, LPARAM lParam)
{
    auto* pCombo = reinterpret_cast<CComboBox*>(lParam);
    if (pFont && (dwFontType & TRUETYPE_FONTTYPE)) {
        const CString strFace(reinterpret_cast<const char16_t*>(pFont->elfLogFont.lfFaceName));
        // The same face can be reported more than once, for example for several styles, so it is
        // added only when not yet listed.
        if (pCombo->FindStringExact(-1, strFace.GetString()) < 0)
            pCombo->AddString(strFace.GetString());
    }
    return 1;
}

}  // namespace

CFOWordArtDlg::CFOWordArtDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { WaRegisterTemplate(); }

CFOWordArtDlg::~CFOWordArtDlg() = default;

void CFOWordArtDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kBoldID, m_bBold);
    DDX_Check(pDX, kItalicID, m_bItalic);
}

BOOL CFOWordArtDlg::OnInitDialog()
{
    m_comboSize.SubclassDlgItem(kSizeID, this);
    m_comboFace.SubclassDlgItem(kFaceID, this);
    m_editText.SubclassDlgItem(kTextID, this);
    CCenteredDialog::OnInitDialog();
    SubClassButton(kBoldID, 0, 0, 24, 24);
    SubClassButton(kItalicID, 1, 0, 24, 24);

    int nCount = 0;
    // The sizes come from the Text Properties dialog, so both lists match.
    const double* pSizes = CFOTextPropDlg::GetStandardSizes(nCount);
    for (int i = 0; i < nCount; ++i) {
        CString s;
        s.Format(u"%g pt", pSizes[i]);
        m_comboSize.AddString(s.GetString());
    }
    m_comboFace.ResetContent();
    {
        CClientDC dc(this);
        LOGFONT lf;
        std::memset(&lf, 0, sizeof(lf));
        // The face name is left empty by the memset, which asks for every family of this character
        // set and not for one font.
        lf.lfCharSet = ANSI_CHARSET;
        EnumFontFamiliesEx(&dc, &lf, &WaAddTrueType, reinterpret_cast<LPARAM>(&m_comboFace));
    }
    int nFace = m_comboFace.FindStringExact(-1, m_strFace.GetString());
    if (nFace < 0 && !m_strFace.IsEmpty()) {
        // A Windows face drawn by an installed stand-in is listed by its own name, so that the
        // word art keeps it; the fallback of any unknown face is no stand-in.
        const CString strStandIn = GdiMapFaceName(m_strFace.GetString());
        if (strStandIn.CompareNoCase(m_strFace) != 0 && strStandIn != GdiMapFaceName(u"") &&
            m_comboFace.FindStringExact(-1, strStandIn.GetString()) >= 0)
            nFace = m_comboFace.AddString(m_strFace.GetString());
    }
    if (nFace >= 0) {
        m_comboFace.SetCurSel(nFace);
    } else if (m_comboFace.GetCount() > 0) {
        m_comboFace.SetCurSel(0);
        m_comboFace.GetLBText(0, m_strFace);
    }
    // The entry of the same number; a size the list lacks selects nothing and stays.
    m_comboSize.SetCurSel(-1);
    for (int i = 0; i < m_comboSize.GetCount(); ++i) {
        CString s;
        m_comboSize.GetLBText(i, s);
        // Compared as numbers, so a size of 12 finds "12 pt", while 13 finds nothing and leaves
        // the selection empty; m_nSize then survives OK.
        if (StringToDouble(s) == static_cast<double>(m_nSize)) {
            m_comboSize.SetCurSel(i);
            break;
        }
    }
    SetDlgItemText(kTextID, m_strText.GetString());
    UpdateData(FALSE);
    UpdatePreview();
    // FALSE because UpdatePreview has just put the focus on the text field; TRUE would let the
    // dialog move it to the first control.
    return FALSE;
}

void CFOWordArtDlg::SelectText()
{
    if (m_editText.GetSafeHwnd()) {
        // The end position lies beyond any ordinary text, so everything is selected and typing
        // replaces it.
        m_editText.SetSel(0, 0xFFFF);
        m_editText.SetFocus();
    }
}

void CFOWordArtDlg::UpdatePreview()
{
    m_pPreviewFont.reset();
    double dSize = m_nSize;
    // The scaling applies to a local copy: the preview follows the view while m_nSize stays the
    // size that is stored.
    if (m_pView)
        m_pView->AdjustFontPointSize(&dSize);
    auto pFont = std::make_unique<CFont>();
    // The font becomes a member only when it was created, and it has to be one because the edit
    // field goes on using it after this method returns. After a failure the field is not given a
    // new font.
    if (pFont->CreateFont(static_cast<int>(dSize), 0, 0, 0, m_bBold ? FW_BOLD : FW_NORMAL, m_bItalic ? 1 : 0, 0, 0,
                          ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                          m_strFace.GetString()))
        m_pPreviewFont = std::move(pFont);
    if (CWnd* pEdit = GetDlgItem(kTextID))
        if (m_pPreviewFont)
            pEdit->SetFont(m_pPreviewFont.get(), TRUE);
    SelectText();
}

BOOL CFOWordArtDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (nCode == BN_CLICKED && (nID == kBoldID || nID == kItalicID)) {
        BOOL& bFlag = nID == kBoldID ? m_bBold : m_bItalic;
        bFlag = !bFlag;
        // Sets the box from the flag, so the two agree when DDX_Check reads the boxes back in
        // OnOK.
        CheckDlgButton(static_cast<int>(nID), bFlag ? BST_CHECKED : BST_UNCHECKED);
        UpdatePreview();
        return TRUE;
    }
    if (nCode == CBN_SELCHANGE && nID == kFaceID) {
        const int nSel = m_comboFace.GetCurSel();
        if (nSel >= 0)
            m_comboFace.GetLBText(nSel, m_strFace);
        UpdatePreview();
        return TRUE;
    }
    if (nCode == CBN_SELCHANGE && nID == kSizeID) {
        const int nSel = m_comboSize.GetCurSel();
        if (nSel >= 0) {
            CString s;
            m_comboSize.GetLBText(nSel, s);
            m_nSize = FOLeadingInt(s);
        }
        UpdatePreview();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CFOWordArtDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nFace = m_comboFace.GetCurSel();
    if (nFace >= 0)
        m_comboFace.GetLBText(nFace, m_strFace);
    const int nSize = m_comboSize.GetCurSel();
    // With no entry selected m_nSize is kept. The cast cuts fractions, as the size is held in
    // whole points: "10.5 pt" gives 10.
    if (nSize >= 0) {
        CString s;
        m_comboSize.GetLBText(nSize, s);
        m_nSize = static_cast<int>(StringToDouble(s));
    }
    m_strText = GetDlgItemText(kTextID);
    // An empty text is refused without a message; the focus goes to the field and the dialog stays
    // open. The caller's values are still untouched, because RunFromValues writes them after IDOK.
    if (m_strText.IsEmpty()) {
        SelectText();
        return;
    }
    m_bChanged = m_nSize != m_nInitSize || m_strFace != m_strInitFace || m_strText != m_strInitText ||
                 m_bBold != m_bInitBold || m_bItalic != m_bInitItalic;
    EndDialog(IDOK);
}

void CFOWordArtDlg::OnDestroy()
{
    CCenteredDialog::OnDestroy();
    m_pPreviewFont.reset();
}

int CFOWordArtDlg::RunFromValues(FOPropDialogRun& run)
{
    CFOWordArtDlg dlg(run.pParent);
    dlg.m_pView = run.pView;
    const FOPropDialogValues& v = run.values;
    const FOPropDialogValues& i = run.initial;
    dlg.m_strText = v.GetString(FOWordArtKey(0), dlg.m_strText);
    dlg.m_strFace = v.GetString(P_ID_FONT_FACENAME, dlg.m_strFace);
    dlg.m_nSize = v.GetInt(P_ID_FONT_POINTSIZE, dlg.m_nSize);
    // Any weight from 700 up counts as bold, and just 700 or 400 is written back: a weight of 800
    // opens as bold and returns as 700.
    dlg.m_bBold = v.GetInt(P_ID_FONT_WEIGHT, FW_NORMAL) >= FW_BOLD;
    dlg.m_bItalic = v.GetBool(P_ID_FONT_ITALIC, dlg.m_bItalic);
    // The current values, already loaded above, serve as fallbacks here, so a property absent from
    // the initial set is not taken for a change. This order must be kept.
    dlg.m_strInitText = i.GetString(FOWordArtKey(0), dlg.m_strText);
    dlg.m_strInitFace = i.GetString(P_ID_FONT_FACENAME, dlg.m_strFace);
    dlg.m_nInitSize = i.GetInt(P_ID_FONT_POINTSIZE, dlg.m_nSize);
    // The flag is derived from a number, so presence is tested explicitly; a missing weight takes
    // the current flag instead of the one a default weight would give.
    dlg.m_bInitBold = i.Has(P_ID_FONT_WEIGHT) ? i.GetInt(P_ID_FONT_WEIGHT) >= FW_BOLD : dlg.m_bBold;
    dlg.m_bInitItalic = i.GetBool(P_ID_FONT_ITALIC, dlg.m_bItalic);
    const int nResult = static_cast<int>(dlg.DoModal());
    // Cancel skips this block and leaves the caller's values and bChanged alone.
    if (nResult == IDOK) {
        run.values.SetString(FOWordArtKey(0), dlg.m_strText);
        run.values.SetString(P_ID_FONT_FACENAME, dlg.m_strFace);
        run.values.SetInt(P_ID_FONT_POINTSIZE, dlg.m_nSize);
        run.values.SetInt(P_ID_FONT_WEIGHT, dlg.m_bBold ? FW_BOLD : FW_NORMAL);
        run.values.SetBool(P_ID_FONT_ITALIC, dlg.m_bItalic);
        run.bChanged = dlg.m_bChanged;
    }
    return nResult;
}
