// The Page Number dialog and the menu button.
#include "dialogs/fopagenumberdlg.h"

#include "controls/fomemdc.h"
#include "core/fopropdialogrunner.h"
#include "dialog.h"
#include "fontdlg.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "windc.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr UINT kPnNcActivate = 0x0086;
constexpr UINT kPnGetDlgCode = 0x0087;
constexpr LRESULT kPnDlgcButton = 0x2000;
constexpr LRESULT kPnDlgcWantArrows = 0x0001;
constexpr UINT kPnOdaDrawEntire = 0x0001;
constexpr UINT kPnOdaSelect = 0x0002;

// Edits and their buttons: header left, centre, right, footer left, centre, right.
constexpr UINT kPnEditIDs[6] = {CFOPageNumberDlg::kHeaderLeftID,   CFOPageNumberDlg::kHeaderCenterID,
                                CFOPageNumberDlg::kHeaderRightID,  CFOPageNumberDlg::kFooterLeftID,
                                CFOPageNumberDlg::kFooterCenterID, CFOPageNumberDlg::kFooterRightID};
// Index i means the same field in both ID arrays, in m_edits and m_btnMenus and in the texts of
// RunFromValues, so these orders must change together. Indexes 0 to 2 are the header and 3 to 5
// the footer, which is why the template code passes the arrays + 3 for the second group.
constexpr UINT kPnButtonIDs[6] = {CFOPageNumberDlg::kHeaderLeftButtonID,   CFOPageNumberDlg::kHeaderCenterButtonID,
                                  CFOPageNumberDlg::kHeaderRightButtonID,  CFOPageNumberDlg::kFooterLeftButtonID,
                                  CFOPageNumberDlg::kFooterCenterButtonID, CFOPageNumberDlg::kFooterRightButtonID};

// This table feeds both the menu and GetFieldCode. The command of a new entry must also lie
// between kFirstFieldCommand and kLastFieldCommand, or OnCommand will not insert its code. The
// ampersands in the codes are part of the inserted text, and case matters: &p and &P are different
// fields.
const struct {
    UINT nCommand;
    const char16_t* pszText;
    const char16_t* pszCode;
} kPnFields[] = {{41102, u"Page number", u"&p"},
                 {41103, u"Page name", u"&n"},
                 {41104, u"Total printed pages", u"&P"},
                 {41105, u"Current time", u"&t"},
                 {41106, u"Current date (short)", u"&d"},
                 {41107, u"Current date (long)", u"&D"},
                 {41108, u"File name", u"&f"},
                 {41109, u"File extension", u"&e"},
                 {41110, u"File name and extension", u"&f&e"}};

CRect PnUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void PnRegisterResources()
{
    static const bool bDone = [] {
        using D = CFOPageNumberDlg;
        const DWORD tab = WS_TABSTOP;
        const DWORD edit = tab | WS_BORDER | ES_AUTOHSCROLL;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Page Number";
        t.rect = CRect(0, 0, 260, 200);
        t.dwStyle |= DS_MODALFRAME;
        // Adds a group box with three rows of label, edit and menu button. The rows start 12 units
        // below the top of the box and are 15 apart: the header at y = 7 gets 19, 34 and 49, the
        // footer at y = 70 gets 82, 97 and 112.
        auto group = [&](const char16_t* pszName, int y, const char16_t* const* ppszLabels, const UINT* pEdits,
                         const UINT* pButtons) {
            t.items.push_back({u"BUTTON", 0xFFFF, pszName, 0, PnUnits(7, y, 246, 58), BS_GROUPBOX});
            for (int i = 0; i < 3; ++i) {
                const int yy = y + 12 + 15 * i;
                t.items.push_back({u"STATIC", 0xFFFF, ppszLabels[i], 0, PnUnits(14, yy + 2, 40, 8), SS_LEFT});
                t.items.push_back({u"EDIT", pEdits[i], u"", 0, PnUnits(56, yy, 170, 12), edit});
                t.items.push_back({u"BUTTON", pButtons[i], u">", 0, PnUnits(228, yy, 18, 12), tab | BS_OWNERDRAW});
            }
        };
        const char16_t* const header[] = {u"&Left:", u"C&enter:", u"&Right:"};
        const char16_t* const footer[] = {u"L&eft:", u"Ce&nter:", u"Righ&t:"};
        group(u"Header", 7, header, kPnEditIDs, kPnButtonIDs);
        group(u"Footer", 70, footer, kPnEditIDs + 3, kPnButtonIDs + 3);
        t.items.push_back({u"BUTTON", 0xFFFF, u"Format", 0, PnUnits(7, 133, 246, 40), BS_GROUPBOX});
        t.items.push_back({u"STATIC", 0xFFFF, u"&Font:", 0, PnUnits(14, 147, 30, 8), SS_LEFT});
        t.items.push_back({u"STATIC", D::kFontTextID, u"...", 0, PnUnits(46, 147, 110, 8), SS_LEFT});
        t.items.push_back({u"BUTTON", D::kChooseFontID, u"Choose &Font...", 0, PnUnits(160, 143, 86, 14), tab});
        t.items.push_back({u"STATIC", 0xFFFF, u"C&olor:", 0, PnUnits(14, 159, 30, 8), SS_LEFT});
        t.items.push_back({u"BUTTON", D::kColorID, u"", 0, PnUnits(46, 157, 80, 13), tab});
        t.items.push_back({u"BUTTON", IDOK, u"OK", 0, PnUnits(149, 180, 50, 14), tab | BS_DEFPUSHBUTTON});
        t.items.push_back({u"BUTTON", IDCANCEL, u"Cancel", 0, PnUnits(203, 180, 50, 14), tab});
        AfxRegisterDialogTemplate(D::IDD, t);

        // The menu has a single popup at the top level, which is the submenu 0 that OnInitDialog
        // passes to Attach.
        AFX_MENU_ITEM popup;
        popup.nFlags = MF_POPUP;
        popup.strText = u"Fields";
        for (const auto& f : kPnFields) {
            AFX_MENU_ITEM item;
            item.nID = f.nCommand;
            item.strText = f.pszText;
            popup.items.push_back(item);
        }
        AfxRegisterMenuResource(D::kMenuID, {popup});
        return true;
    }();
    (void)bDone;
}

}  // namespace

// ---- Menu button

CFOMenuButton::CFOMenuButton() = default;
CFOMenuButton::~CFOMenuButton() = default;

// The members are set after the subclassing has succeeded; on FALSE they keep their old values.
// pTarget is stored as a plain pointer and is not owned, so that window must stay alive as long as
// the button uses it.
BOOL CFOMenuButton::Attach(UINT nID, CWnd* pParent, UINT nMenuID, CWnd* pTarget, int nSubMenu, BOOL bMenuRight)
{
    if (!pParent || !SubclassDlgItem(nID, pParent))
        return FALSE;
    m_nMenuID = nMenuID;
    m_pTarget = pTarget;
    m_nSubMenu = nSubMenu;
    m_bMenuRight = bMenuRight;
    return TRUE;
}

// Opens the menu at the button's top right corner or, without m_bMenuRight, below its left edge.
// The menu is loaded afresh for each call; if that fails, nothing is shown.
void CFOMenuButton::ShowMenu()
{
    CRect rc;
    GetWindowRect(&rc);
    const CPoint pt = m_bMenuRight ? CPoint(rc.right, rc.top) : CPoint(rc.left, rc.bottom);
    m_menu.DestroyMenu();
    if (!m_menu.LoadMenu(m_nMenuID))
        return;
    CWnd* pOwner = GetParent();
    // Climbs past child windows to the first one without WS_CHILD, so the chosen command reaches
    // the dialog even when the button sits in a nested child.
    while (pOwner && (pOwner->GetStyle() & WS_CHILD) && pOwner->GetParent())
        pOwner = pOwner->GetParent();
    if (CMenu* pPopup = m_menu.GetSubMenu(m_nSubMenu))
        pPopup->TrackPopupMenu(TPM_LEFTBUTTON, pt.x, pt.y, pOwner);
    Invalidate();
    UpdateWindow();
    m_menu.DestroyMenu();
}

void CFOMenuButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The target is recorded before the menu opens, because OnCommand inserts into
    // m_pCurrentField. With a parent of another class this step is skipped.
    if (auto* pDlg = dynamic_cast<CFOPageNumberDlg*>(GetParent()))
        pDlg->m_pCurrentField = m_pTarget;
    CRect rc;
    GetClientRect(&rc);
    CButton::OnLButtonUp(nFlags, point);
    if (rc.PtInRect(point))
        ShowMenu();
}

void CFOMenuButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE || nChar == VK_DOWN) {
        ShowMenu();
        return;
    }
    CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CFOMenuButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Asking for the arrow keys keeps the dialog from using them for navigation, so VK_DOWN
    // reaches OnKeyDown.
    if (message == kPnGetDlgCode) {
        if (pResult)
            *pResult = kPnDlgcButton | kPnDlgcWantArrows;
        return TRUE;
    }
    return CButton::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !lpDrawItemStruct->hDC)
        return;
    // Focus changes draw nothing.
    const UINT nAction = lpDrawItemStruct->itemAction;
    // An action of 0 counts as a full draw. Focus alone is 4, which shares no bit with 1 | 2 and
    // returns; 6, focus together with selection, draws.
    if (nAction != 0 && !(nAction & (kPnOdaDrawEntire | kPnOdaSelect)))
        return;
    const CRect rc(lpDrawItemStruct->rcItem);
    CFOControlMemDC mem(lpDrawItemStruct->hDC, &rc, 0xFFFFFFFF);
    CDC* pDC = mem.IsValid() ? static_cast<CDC*>(&mem) : lpDrawItemStruct->hDC;
    DrawFace(pDC, rc, (lpDrawItemStruct->itemState & ODS_SELECTED) != 0);
    // Must follow DrawFace, since the disabled look is worked out from the pixels already drawn.
    if (lpDrawItemStruct->itemState & ODS_DISABLED)
        DrawDisabled(pDC, rc.Width(), rc.Height());
}

// The pushed look swaps the light and dark edges and moves the arrow one pixel right and down, by
// trimming the rectangle on the opposite sides. On a 30 by 20 button the arrow's tip is at (24, 9)
// when raised and at (25, 10) when pushed.
void CFOMenuButton::DrawFace(CDC* pDC, CRect rect, BOOL bPushed)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    pDC->FillSolidRect(&rect, res.m_crBtnFace);
    if (!bPushed) {
        pDC->Draw3dRect(&rect, res.m_crBtnHilite, res.m_cr3dDkShadow);
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, res.m_crBtnFace, res.m_crBtnShadow);
        rect.right -= 1;
        rect.bottom -= 1;
    } else {
        pDC->Draw3dRect(&rect, res.m_cr3dDkShadow, res.m_crBtnHilite);
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, res.m_crBtnShadow, res.m_crBtnFace);
        rect.left += 1;
        rect.top += 1;
    }
    const int nMiddle = (rect.top + rect.bottom) / 2;
    const POINT pts[3] = {{rect.right - 8, nMiddle - 3}, {rect.right - 5, nMiddle}, {rect.right - 8, nMiddle + 3}};
    CBrush brush(RGB(0, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Polygon(pts, 3);
    // The old objects go back before brush and pen leave scope, since a GDI object must not be
    // destroyed while it is selected.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CFOMenuButton::DrawDisabled(CDC* pDC, int nWidth, int nHeight)
{
    // The mask: the face's pixels from (1, 1) that are neither face nor highlight colour. The
    // highlight paints it one pixel down and right, then the shadow paints it in place.
    const FOGlobalResources& res = FOGetGlobalResources();
    // For a 30 by 20 button the mask is 27 by 17. Both passes then end at column 27 and row 17,
    // clear of the two edge lines on the right and at the bottom. Sizes of 3 or less leave no
    // inner area and return.
    const int cx = nWidth - 3, cy = nHeight - 3;
    if (cx <= 0 || cy <= 0)
        return;
    std::vector<bool> mask(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            // The mask is completed before painting starts, because the two passes change the very
            // pixels it is read from.
            const COLORREF cr = pDC->GetPixel(x + 1, y + 1);
            mask[static_cast<std::size_t>(y) * cx + x] = cr != res.m_crBtnFace && cr != res.m_crBtnHilite;
        }
    auto paint = [&](int nOffset, int nCx, int nCy, COLORREF cr) {
        for (int y = 0; y < nCy; ++y)
            for (int x = 0; x < nCx; ++x)
                if (mask[static_cast<std::size_t>(y) * cx + x])
                    pDC->SetPixel(x + nOffset, y + nOffset, cr);
    };
    paint(2, cx - 1, cy - 1, res.m_crBtnHilite);
    paint(1, cx, cy, res.m_crBtnShadow);
}

// ---- Field edit

void CFOFieldEdit::OnKillFocus(CWnd* pNewWnd)
{
    // Using a menu button takes the focus from the edit, so the caret or selection is noted here
    // for ReplaceKeptSel.
    GetSel(m_nKeptStart, m_nKeptEnd);
    m_bKept = TRUE;
    CEdit::OnKillFocus(pNewWnd);
}

// Restores the noted selection unless the edit has the focus again, when the live one counts. The
// note serves once. With the text "Page " and the caret kept at 5, the code &p gives "Page &p"; a
// selected stretch would be replaced.
void CFOFieldEdit::ReplaceKeptSel(LPCTSTR lpszText)
{
    if (m_bKept && CWnd::GetFocus() != this)
        SetSel(m_nKeptStart, m_nKeptEnd);
    m_bKept = FALSE;
    ReplaceSel(lpszText, FALSE);
}

// ---- Page Number

CFOPageNumberDlg::CFOPageNumberDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent)
{
    PnRegisterResources();
    // Zeroing gives the LOGFONT fields that SetFontInfo does not fill, such as the character set,
    // a defined value.
    std::memset(&m_lf, 0, sizeof(m_lf));
}

CFOMenuButton& CFOPageNumberDlg::GetMenuButton(UINT nID)
{
    for (int i = 0; i < 6; ++i)
        if (kPnButtonIDs[i] == nID)
            return m_btnMenus[i];
    // An unknown ID gives the first button, and the caller is not told.
    return m_btnMenus[0];
}

CString CFOPageNumberDlg::GetFieldCode(UINT nCommand)
{
    for (const auto& f : kPnFields)
        if (f.nCommand == nCommand)
            return f.pszCode;
    return CString();
}

int CFOPageNumberDlg::ScreenDpi()
{
    // A client DC for a null window covers the whole screen. The fallback of 96 keeps GetFontInfo
    // and ShowFontText from dividing by 0.
    CClientDC dc(nullptr);
    const int n = dc.GetDeviceCaps(LOGPIXELSY);
    return n > 0 ? n : 96;
}

void CFOPageNumberDlg::SetFontInfo(const FOTextFontRecord& record)
{
    std::fill(std::begin(m_lf.lfFaceName), std::end(m_lf.lfFaceName), 0);
    // The name is cut to LF_FACESIZE - 1 characters. The array was cleared above, so a terminating
    // zero remains.
    const int n = std::min(record.m_strFaceName.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < n; ++i)
        m_lf.lfFaceName[i] = record.m_strFaceName[i];
    // A negative lfHeight asks for a character height. 10 points at 96 dpi give MulDiv(10, 96, 72)
    // = 13, stored as -13. The cast drops a fraction, so 10.5 also gives -13, while m_fPointSize
    // keeps the 10.5 for GetFontInfo.
    m_lf.lfHeight = -MulDiv(static_cast<int>(record.m_fPointSize), ScreenDpi(), 72);
    m_lf.lfWeight = record.m_nWeight;
    m_lf.lfItalic = static_cast<BYTE>(record.m_nItalic);
    m_lf.lfUnderline = static_cast<BYTE>(record.m_nUnderline);
    m_lf.lfStrikeOut = static_cast<BYTE>(record.m_nStrikeout);
    m_fPointSize = record.m_fPointSize;
    m_bFontChosen = FALSE;
}

// The height is handed back positive, unlike lfHeight. For a chosen font the point size comes from
// the pixels: -16 at 96 dpi gives 12 points. The colour is taken from m_crColor, which the colour
// button also feeds.
void CFOPageNumberDlg::GetFontInfo(FOTextFontRecord& record)
{
    record.m_strFaceName = CString(reinterpret_cast<const char16_t*>(m_lf.lfFaceName));
    const int nHeight = std::abs(static_cast<int>(m_lf.lfHeight));
    record.m_nHeight = nHeight;
    // An untouched font keeps the record's point size, fraction included.
    record.m_fPointSize = m_bFontChosen ? static_cast<float>(MulDiv(nHeight, 72, ScreenDpi())) : m_fPointSize;
    record.m_nWeight = m_lf.lfWeight;
    record.m_nItalic = m_lf.lfItalic;
    record.m_nUnderline = m_lf.lfUnderline;
    record.m_nStrikeout = m_lf.lfStrikeOut;
    record.m_crColor = m_crColor;
}

void CFOPageNumberDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kFontTextID, m_strFontText);
    DDX_Text(pDX, kFooterCenterID, m_strFooterCenter);
    DDX_Text(pDX, kFooterLeftID, m_strFooterLeft);
    DDX_Text(pDX, kFooterRightID, m_strFooterRight);
    DDX_Text(pDX, kHeaderCenterID, m_strHeaderCenter);
    DDX_Text(pDX, kHeaderLeftID, m_strHeaderLeft);
    DDX_Text(pDX, kHeaderRightID, m_strHeaderRight);
    FODDXColorPicker(pDX, kColorID, m_crColor);
}

// Member and control are set together, because the font text takes part in DoDataExchange and one
// would otherwise overwrite the other with an old text. A height of -13 at 96 dpi shows as 10,
// then a comma and the face name.
void CFOPageNumberDlg::ShowFontText()
{
    m_strFontText.Format(u"%u,%s", static_cast<unsigned>(MulDiv(std::abs(static_cast<int>(m_lf.lfHeight)), 72, ScreenDpi())),
                         reinterpret_cast<const char16_t*>(m_lf.lfFaceName));
    SetDlgItemText(kFontTextID, m_strFontText.GetString());
}

BOOL CFOPageNumberDlg::OnInitDialog()
{
    // The colour button and the edits are subclassed ahead of the base call, whose first exchange
    // fills them. ShowFontText comes after that call, because the exchange writes the still empty
    // m_strFontText to the control.
    m_btnColor.SubclassDlgItem(kColorID, this);
    for (int i = 0; i < 6; ++i)
        m_edits[i].SubclassDlgItem(kPnEditIDs[i], this);
    CCenteredDialog::OnInitDialog();
    SubClassButton(kChooseFontID, 0, 0, 24, 24);
    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
        for (CEdit& edit : m_edits)
            edit.SetFont(pFont, TRUE);
    for (int i = 0; i < 6; ++i)
        m_btnMenus[i].Attach(kPnButtonIDs[i], this, kMenuID, &m_edits[i], 0, TRUE);
    if (FOPColorPickerList* pList = m_btnColor.GetList()) {
        pList->SetHeaderMode(2);
        pList->SetDefaultColor(RGB(0, 0, 0));
    }
    ShowFontText();
    return TRUE;
}

void CFOPageNumberDlg::OnChooseFont()
{
    CFontDialog dlg(&m_lf, CF_SCREENFONTS | CF_EFFECTS);
    dlg.m_cf.rgbColors = m_crColor;
    // On Cancel m_bFontChosen stays as it was, so a font not chosen before keeps the fraction of
    // its point size.
    if (dlg.DoModal() != IDOK)
        return;
    dlg.GetCurrentFont(&m_lf);
    m_bFontChosen = TRUE;
    ShowFontText();
    // The button shows the chosen colour, so that the exchange below keeps it.
    m_crColor = dlg.GetColor();
    m_btnColor.SetColor(m_crColor);
    UpdateData(TRUE);
}

BOOL CFOPageNumberDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID == kChooseFontID && HIWORD(wParam) == BN_CLICKED) {
        OnChooseFont();
        return TRUE;
    }
    // A zero lParam marks a menu command; a control would send its window handle. The edit gets
    // the focus back after the insertion, so the user can type on. Without a current field nothing
    // is inserted, but the command still counts as handled.
    if (nID >= kFirstFieldCommand && nID <= kLastFieldCommand && lParam == 0) {
        if (auto* pEdit = dynamic_cast<CFOFieldEdit*>(m_pCurrentField)) {
            pEdit->ReplaceKeptSel(GetFieldCode(nID).GetString());
            pEdit->SetFocus();
        }
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

// With a non-null pHandlerInfo the framework asks whether a handler exists and runs nothing, so
// TRUE is enough here; the insertion itself is done in OnCommand.
BOOL CFOPageNumberDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The field commands are handled here (their menu items are enabled).
    if (nID >= kFirstFieldCommand && nID <= kLastFieldCommand && nCode == CN_COMMAND && pHandlerInfo)
        return TRUE;
    return CCenteredDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFOPageNumberDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // While the flag is set, the message is answered with TRUE and does not reach the base class.
    if (message == kPnNcActivate && FOGetFrameActiveFlag()) {
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    return CCenteredDialog::OnWndMsg(message, wParam, lParam, pResult);
}

int CFOPageNumberDlg::RunFromValues(FOPropDialogRun& run)
{
    CFOPageNumberDlg dlg(run.pParent);
    dlg.m_pModel = run.pModel;
    // Pointers into the dialog in the order of FOPageTextKey(i). The same array loads the texts
    // and stores them again, so a text goes back under the key it came from.
    CString* texts[6] = {&dlg.m_strHeaderLeft, &dlg.m_strHeaderCenter, &dlg.m_strHeaderRight,
                         &dlg.m_strFooterLeft, &dlg.m_strFooterCenter, &dlg.m_strFooterRight};
    for (int i = 0; i < 6; ++i)
        *texts[i] = run.values.GetString(FOPageTextKey(i));
    FOTextFontRecord rec;
    rec.m_strFaceName = run.values.GetString(P_ID_FONT_FACENAME);
    rec.m_fPointSize = run.values.GetFloat(P_ID_FONT_POINTSIZE, 10.0f);
    rec.m_nWeight = run.values.GetInt(P_ID_FONT_WEIGHT, 400);
    rec.m_nItalic = run.values.GetBool(P_ID_FONT_ITALIC);
    rec.m_nUnderline = run.values.GetBool(P_ID_FONT_UNDERLINE);
    rec.m_nStrikeout = run.values.GetBool(P_ID_FONT_STRIKEOUT);
    dlg.m_crColor = run.values.GetColor(P_ID_FONT_COLOR);
    // Also clears m_bFontChosen, so it must run before DoModal, where OnChooseFont may set the
    // flag.
    dlg.SetFontInfo(rec);
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        for (int i = 0; i < 6; ++i)
            run.values.SetString(FOPageTextKey(i), *texts[i]);
        dlg.GetFontInfo(rec);
        run.values.SetString(P_ID_FONT_FACENAME, rec.m_strFaceName);
        // The pixel height is written but not read in above: SetFontInfo derives it from the point
        // size.
        run.values.SetInt(P_ID_FONT_HEIGHT, rec.m_nHeight);
        run.values.SetFloat(P_ID_FONT_POINTSIZE, rec.m_fPointSize);
        run.values.SetInt(P_ID_FONT_WEIGHT, rec.m_nWeight);
        run.values.SetBool(P_ID_FONT_ITALIC, rec.m_nItalic);
        run.values.SetBool(P_ID_FONT_UNDERLINE, rec.m_nUnderline);
        run.values.SetBool(P_ID_FONT_STRIKEOUT, rec.m_nStrikeout);
        run.values.SetColor(P_ID_FONT_COLOR, rec.m_crColor);
        // Worked out after the last Set call, so that it takes in the new values. On Cancel
        // neither the values nor this flag are touched.
        run.bChanged = !run.GetChangedKeys().empty();
    }
    return nResult;
}
