// The Text Properties dialog and the font sample window.
#include "dialogs/fotextpropdlg.h"

#include "controls/fomemdc.h"
#include "core/fopropdialogrunner.h"
#include "core/foviewcore.h"
#include "dialog.h"
#include "gdiobj.h"
#include "dialogs/folinepropdlg.h"
#include "numtext.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "winapp.h"
#include "windc.h"

#include <iterator>

namespace {

// Lets the user edit the font, colour, direction and alignment of a text and judge the font on a
// live sample. RunFromValues fills the dialog's members from one value set and the m_...Init...
// copies from another, then runs the dialog modally. While it is open, OnCommand turns control
// notifications into member changes and hands those that affect the font to the sample shape,
// which CFOFontSampleWnd repaints. OnOK checks face and size, takes the final values and compares
// them with the initial copies. The caller's values are written on IDOK alone.
constexpr UINT kTpNcActivate = 0x0086;

// The layout below is written as position and size, while a CRect holds corners: (210, 36, 76, 14)
// becomes left 210, top 36, right 286, bottom 50.
CRect TpUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void TpRegisterTemplate()
{
    // The initialiser of a function-local static runs on the first call and is skipped later, so
    // constructing the dialog again does not register the template twice.
    static const bool bDone = [] {
        using D = CFOTextPropDlg;
        const DWORD tab = WS_TABSTOP;
        const DWORD check = tab | BS_AUTOCHECKBOX;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Text Properties";
        t.rect = CRect(0, 0, 300, 214);
        t.dwStyle |= DS_MODALFRAME;
        // Controls with id 0xFFFF are not looked up by the code. The order of the radio buttons
        // and their WS_GROUP flags matter: Left and Top each start a group, and the flag on OK
        // ends the second one. DDX_Radio numbers buttons by their place in the group, so Left,
        // Center, Right are 0, 1, 2, and so are Top, Middle, Bottom. Reordering them would change
        // the meaning of stored alignments.
        t.items = {
            {u"BUTTON", 0xFFFF, u"Font", 0, TpUnits(7, 7, 286, 128), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Name:", 0, TpUnits(14, 21, 30, 8), SS_LEFT},
            {u"COMBOBOX", D::kFaceID, u"", 0, TpUnits(46, 19, 130, 120), tab | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"Size:", 0, TpUnits(184, 21, 24, 8), SS_LEFT},
            {u"COMBOBOX", D::kSizeID, u"", 0, TpUnits(210, 19, 76, 120), tab | CBS_DROPDOWN | WS_VSCROLL},
            {u"BUTTON", D::kVerticalID, u"Text vertical direction", 0, TpUnits(14, 38, 120, 10), check},
            {u"STATIC", 0xFFFF, u"Color:", 0, TpUnits(184, 38, 24, 8), SS_LEFT},
            {u"BUTTON", D::kColorID, u"", 0, TpUnits(210, 36, 76, 14), tab},
            {u"STATIC", 0xFFFF, u"Style:", 0, TpUnits(14, 56, 30, 8), SS_LEFT},
            {u"BUTTON", D::kBoldID, u"Bold", 0, TpUnits(46, 55, 50, 10), check},
            {u"BUTTON", D::kItalicID, u"Italic", 0, TpUnits(100, 55, 50, 10), check},
            {u"BUTTON", D::kStrikeoutID, u"Strikeout", 0, TpUnits(154, 55, 60, 10), check},
            {u"BUTTON", D::kUnderlineID, u"Underline", 0, TpUnits(218, 55, 60, 10), check},
            {u"STATIC", 0xFFFF, u"", 0, TpUnits(14, 70, 272, 1), WS_BORDER},
            {u"STATIC", D::kSampleID, u"", 0, TpUnits(14, 76, 272, 52), SS_LEFT},
            {u"BUTTON", 0xFFFF, u"Hori-Alignment", 0, TpUnits(7, 140, 140, 48), BS_GROUPBOX},
            {u"BUTTON", D::kMultilineID, u"Multiline", 0, TpUnits(14, 152, 60, 10), check},
            {u"BUTTON", D::kLeftID, u"Left", 0, TpUnits(14, 170, 36, 10), tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"BUTTON", D::kCenterID, u"Center", 0, TpUnits(52, 170, 40, 10), BS_AUTORADIOBUTTON},
            {u"BUTTON", D::kRightID, u"Right", 0, TpUnits(96, 170, 40, 10), BS_AUTORADIOBUTTON},
            {u"BUTTON", 0xFFFF, u"Vert-Alignment", 0, TpUnits(153, 140, 140, 48), BS_GROUPBOX},
            {u"BUTTON", D::kTopID, u"Top", 0, TpUnits(160, 160, 36, 10), tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"BUTTON", D::kMiddleID, u"Middle", 0, TpUnits(198, 160, 40, 10), BS_AUTORADIOBUTTON},
            {u"BUTTON", D::kBottomID, u"Bottom", 0, TpUnits(242, 160, 44, 10), BS_AUTORADIOBUTTON},
            {u"BUTTON", IDOK, u"OK", 0, TpUnits(189, 194, 50, 14), tab | BS_DEFPUSHBUTTON | WS_GROUP},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, TpUnits(243, 194, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOTextPropDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

// %g drops trailing zeros, so 12.0 reads "12 pt" and 5.5 reads "5.5 pt". The dialog later parses
// this text with StringToDouble, so the number has to stay in front of the unit.
CString TpFormatSize(double d)
{
    CString s;
    s.Format(u"%g pt", d);
    return s;
}

void TpMessage(UINT nID, const char16_t* pszDefault)
{
    CString strText;
    // The string resource takes precedence; the built-in text stands in when it cannot be loaded,
    // so the box still says something.
    if (!strText.LoadString(nID))
        strText = pszDefault;
    AfxMessageBox(strText, MB_ICONINFORMATION);
}

}  // namespace

double FOPreviewPointSize(CFOViewCore* pView, double dPointSize)
{
    // The view scales the number in place through the pointer. dPointSize is this function's own
    // copy, so the caller's size is untouched, and without a view it comes back as given.
    if (pView)
        pView->AdjustFontPointSize(&dPointSize);
    return dPointSize;
}

// ---- Font sample

CFOFontSampleWnd::CFOFontSampleWnd() { m_shape.Create(CRect(0, 0, 200, 50), u"AaBbCcXxYyZz"); }

BOOL CFOFontSampleWnd::Create(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nID)
{
    if (!CreateEx(0, nullptr, u"Font Sample", dwStyle, rect, pParent, nID))
        return FALSE;
    UpdateWindow();
    return TRUE;
}

void CFOFontSampleWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The constructor gave the shape a provisional 200 by 50 box because no window existed yet;
    // the first paint fits it to the real client area. Later paints leave the position alone, so
    // the shape would not follow a resize of the window.
    if (m_bFirstPaint) {
        m_shape.SetPosition(rc);
        m_bFirstPaint = FALSE;
    }
    CFOControlMemDC mem(&dc, &rc, RGB(255, 255, 255));
    // Draws into the memory DC when it could be set up and straight to the window otherwise. mem
    // is declared after dc and therefore destroyed first, while the paint DC it was built on still
    // exists.
    CDC* pDC = mem.IsValid() ? static_cast<CDC*>(&mem) : &dc;
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(255, 255, 255));
    // The clip region and background mode set below, and whatever the shape's drawing leaves
    // selected, are undone by RestoreDC.
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rc);
    pDC->SetBkMode(TRANSPARENT);
    m_shape.OnDraw(pDC);
    pDC->RestoreDC(nSaved);
}

// ---- Text Properties

CFOTextPropDlg::CFOTextPropDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { TpRegisterTemplate(); }

// The Word Art dialog fills its list from this table too, so a new size shows up in both. The
// array is static, which keeps the returned pointer valid, and it has no end marker, so callers
// must go by nCount.
const double* CFOTextPropDlg::GetStandardSizes(int& nCount)
{
    static const double sizes[] = {5,  5.5, 6,  6.5, 7,  7.5, 8,  9,  10, 10.5, 11,  12,  14,  16,  18,  20,
                                   22, 24,  26, 28,  36, 48,  72, 80, 88, 96,   128, 168, 272, 405, 524, 624};
    nCount = static_cast<int>(std::size(sizes));
    return sizes;
}

void CFOTextPropDlg::FillSizeList()
{
    // The size combo has no CBS_SORT, so the entries keep the ascending order of the table; sorted
    // as text, "10 pt" would come before "5 pt".
    m_comboSize.ResetContent();
    int nCount = 0;
    const double* pSizes = GetStandardSizes(nCount);
    for (int i = 0; i < nCount; ++i)
        m_comboSize.AddString(TpFormatSize(pSizes[i]).GetString());
}

// Sets the current and the initial values alike, so right after this call the font counts as
// unchanged. A caller with different initial values must set them afterwards, as RunFromValues
// does.
void CFOTextPropDlg::LoadFontRecord(const FOTextFontRecord& record)
{
    m_strFaceName = m_strInitFaceName = record.m_strFaceName;
    m_bVertical = m_bInitVertical = record.m_nVertical;
    m_nHeight = m_nInitHeight = record.m_nHeight;
    m_fPointSize = m_fInitPointSize = record.m_fPointSize;
    m_nWeight = m_nInitWeight = record.m_nWeight;
    m_bItalic = m_bInitItalic = record.m_nItalic;
    m_bUnderline = m_bInitUnderline = record.m_nUnderline;
    m_bStrikeout = m_bInitStrikeout = record.m_nStrikeout;
}

void CFOTextPropDlg::SaveFontRecord(FOTextFontRecord& record)
{
    record.m_strFaceName = m_strFaceName;
    record.m_nVertical = m_bVertical;
    record.m_nHeight = m_nHeight;
    record.m_fPointSize = m_fPointSize;
    record.m_nWeight = m_nWeight;
    record.m_nItalic = m_bItalic;
    record.m_nUnderline = m_bUnderline;
    record.m_nStrikeout = m_bStrikeout;
}

void CFOTextPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    // -1 stands for a group with no button checked, in both directions, so an alignment that was
    // unset stays -1 through OK unless the user picks a button.
    DDX_Radio(pDX, kLeftID, m_nHorzAlign);
    DDX_Radio(pDX, kTopID, m_nVertAlign);
    FODDXColorPicker(pDX, kColorID, m_crColor);
}

BOOL CFOTextPropDlg::OnInitDialog()
{
    // The controls are attached to their member objects before the base class initialises the
    // dialog, so the code after it, and the data exchange of the colour button, work on the
    // specialised classes.
    m_comboFace.SubclassDlgItem(kFaceID, this);
    m_comboSize.SubclassDlgItem(kSizeID, this);
    m_btnColor.SubclassDlgItem(kColorID, this);
    CCenteredDialog::OnInitDialog();

    if (FOPColorPickerList* pList = m_btnColor.GetList()) {
        pList->SetHeaderMode(2);
        pList->SetDefaultColor(RGB(0, 0, 0));
    }
    CheckDlgButton(kMultilineID, m_bMultiline ? BST_CHECKED : BST_UNCHECKED);
    FillSizeList();
    // The face the text draws with: a shape without one of its own has the kit's default. A
    // Windows face drawn by an installed stand-in is shown by its own name, so OK keeps it; a
    // face with neither selects no family (none is put in its place unasked).
    m_strShownDefaultFace.Empty();
    // The name filled in here is remembered in m_strShownDefaultFace. Without it OnOK could not
    // tell a default that was merely shown from a face the user chose.
    if (m_strFaceName.IsEmpty())
        m_strFaceName = m_strShownDefaultFace = FOGetGlobalResources().m_strDefaultFontFace;
    int nFace = m_strFaceName.IsEmpty() ? CB_ERR : m_comboFace.FindStringExact(-1, m_strFaceName.GetString());
    if (nFace == CB_ERR && !m_strFaceName.IsEmpty()) {
        // The fallback that draws any unknown face (that of an empty name) is no stand-in.
        const CString strStandIn = GdiMapFaceName(m_strFaceName.GetString());
        // Three conditions must hold: the name maps to a different face, that face is not the
        // general fallback, and the combo lists it. InsertString ignores CBS_SORT, so the entry
        // lands at index 0, at the top of the list.
        if (strStandIn.CompareNoCase(m_strFaceName) != 0 && strStandIn != GdiMapFaceName(u"") &&
            m_comboFace.FindStringExact(-1, strStandIn.GetString()) != CB_ERR)
            nFace = m_comboFace.InsertString(0, m_strFaceName.GetString());
    }
    // CB_ERR is -1 and clears the selection; OnOK then refuses to close until a face is picked.
    m_comboFace.SetCurSel(nFace);
    // Written as edit text and not as a list selection, so a size the list lacks, such as 13 pt,
    // is shown as well.
    m_comboSize.SetWindowText(TpFormatSize(m_fPointSize).GetString());
    CheckDlgButton(kVerticalID, m_bVertical ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kItalicID, m_bItalic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kStrikeoutID, m_bStrikeout ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kUnderlineID, m_bUnderline ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kBoldID, m_nWeight == 700 ? BST_CHECKED : BST_UNCHECKED);

    // The static control only marks the place. Its screen rectangle is converted to dialog
    // coordinates, it is hidden, and the sample window is created there under the same id. Reach
    // the sample through m_wndSample, since two children now share kSampleID.
    if (CWnd* pFrame = GetDlgItem(kSampleID)) {
        CRect rc;
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
        m_wndSample.Create(WS_CHILD | WS_VISIBLE, rc, this, kSampleID);
    }
    CFOStaticShape& shape = m_wndSample.GetShape();
    // The numbers match the radio buttons: 1 is Center and Middle. The sample stays centred
    // whatever alignment the user picks.
    shape.SetPropInt(P_ID_TEXT_HORZ, 1);
    shape.SetPropInt(P_ID_TEXT_VERT, 1);
    if (!m_strFaceName.IsEmpty())
        shape.SetPropString(P_ID_FONT_FACENAME, m_strFaceName);
    shape.SetPropBool(P_ID_FONT_VERTICAL, m_bVertical);
    SizeToSample(m_fPointSize);
    shape.SetPropBool(P_ID_FONT_ITALIC, m_bItalic);
    shape.SetPropBool(P_ID_FONT_STRIKEOUT, m_bStrikeout);
    // A weight outside 0 to 1000 is kept from the sample, which then draws with its own weight;
    // m_nWeight still holds the value.
    if (m_nWeight >= 0 && m_nWeight <= 1000)
        shape.SetPropInt(P_ID_FONT_WEIGHT, m_nWeight);
    shape.SetPropBool(P_ID_FONT_UNDERLINE, m_bUnderline);
    shape.SetPropColor(P_ID_FONT_COLOR, m_crColor);
    return TRUE;
}

void CFOTextPropDlg::SizeToSample(double dPointSize)
{
    const double d = FOPreviewPointSize(m_pView, dPointSize);
    // The range is tested after scaling for the view. A result outside it leaves the sample at its
    // last size, so typing 0 does not make the preview collapse.
    if (d >= kMinPointSize && d <= kMaxPointSize)
        m_wndSample.GetShape().SetPropFloat(P_ID_FONT_POINTSIZE, static_cast<float>(d));
}

void CFOTextPropDlg::SampleChanged()
{
    // The background need not be erased, because OnPaint fills the whole client area itself.
    if (m_wndSample.GetSafeHwnd())
        m_wndSample.Invalidate(FALSE);
}

BOOL CFOTextPropDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    CFOStaticShape& shape = m_wndSample.GetShape();
    if (nCode == BN_CLICKED) {
        switch (nID) {
        case kMultilineID:
            // The sample shows a single short text, so there is nothing to redraw here.
            m_bMultiline = !m_bMultiline;
            return TRUE;
        case kVerticalID:
            m_bVertical = !m_bVertical;
            shape.SetPropBool(P_ID_FONT_VERTICAL, m_bVertical);
            SampleChanged();
            return TRUE;
        case kBoldID:
            m_nWeight = m_nWeight == 400 ? 700 : 400;
            shape.SetPropInt(P_ID_FONT_WEIGHT, m_nWeight);
            SampleChanged();
            return TRUE;
        case kItalicID:
            m_bItalic = !m_bItalic;
            shape.SetPropBool(P_ID_FONT_ITALIC, m_bItalic);
            SampleChanged();
            return TRUE;
        case kStrikeoutID:
            m_bStrikeout = !m_bStrikeout;
            shape.SetPropBool(P_ID_FONT_STRIKEOUT, m_bStrikeout);
            SampleChanged();
            return TRUE;
        case kUnderlineID:
            m_bUnderline = !m_bUnderline;
            shape.SetPropBool(P_ID_FONT_UNDERLINE, m_bUnderline);
            SampleChanged();
            return TRUE;
        default:
            break;
        }
    }
    if (nID == kColorID && (nCode == BN_CLICKED || nCode == 1)) {
        // A notification without a new colour, for instance when the same one is picked again,
        // causes no repaint.
        if (m_btnColor.GetColor() != m_crColor) {
            m_crColor = m_btnColor.GetColor();
            shape.SetPropColor(P_ID_FONT_COLOR, m_crColor);
            SampleChanged();
        }
        return TRUE;
    }
    if (nID == kFaceID && nCode == CBN_SELCHANGE) {
        const int nSel = m_comboFace.GetCurSel();
        if (nSel >= 0) {
            m_comboFace.GetLBText(nSel, m_strFaceName);
            shape.SetPropString(P_ID_FONT_FACENAME, m_strFaceName);
            SampleChanged();
        }
        return TRUE;
    }
    if (nID == kSizeID && (nCode == CBN_SELCHANGE || nCode == CBN_EDITCHANGE)) {
        CString strText;
        const int nSel = m_comboSize.GetCurSel();
        // At CBN_SELCHANGE the edit field still holds the previous text, so the new size must come
        // from the list entry. While typing it is the other way round, and the window text is
        // read.
        if (nCode == CBN_SELCHANGE && nSel >= 0)
            m_comboSize.GetLBText(nSel, strText);
        else
            strText = m_comboSize.GetWindowText();
        // An emptied field keeps the last size, as the user is probably about to type a new one.
        if (!strText.IsEmpty()) {
            const double d = StringToDouble(strText);
            // Not checked here: typing 14 passes through 1, and a number out of range may be
            // stored for a while. OnOK reads the field again and does the checking.
            m_fPointSize = static_cast<float>(d);
            SizeToSample(d);
            SampleChanged();
        }
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

BOOL CFOTextPropDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // While the flag is set, the message is answered with TRUE and kept from the base class, so
    // its default activation handling does not run.
    if (message == kTpNcActivate && FOGetFrameActiveFlag()) {
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    return CCenteredDialog::OnWndMsg(message, wParam, lParam, pResult);
}

// Radio buttons and colour are fetched first, then face and size are checked before they are
// stored. Each early return leaves the dialog open with the focus on the control to correct.
void CFOTextPropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nFace = m_comboFace.GetCurSel();
    if (nFace < 0) {
        TpMessage(kFaceMessageID, u"Please select a correct font name!");
        m_comboFace.SetFocus();
        return;
    }
    const CString strSize = m_comboSize.GetWindowText();
    const double dSize = strSize.IsEmpty() ? 0.0 : StringToDouble(strSize);
    // Both limits are allowed: 1 and 1638 pass, 0.5 and 1639 do not. The empty text is tested by
    // itself and is not handed to the parser.
    if (strSize.IsEmpty() || dSize < kMinPointSize || dSize > kMaxPointSize) {
        TpMessage(kSizeMessageID, u"Please enter a correct font size!Number must be between 1 and 1638.");
        m_comboSize.SetFocus();
        return;
    }
    m_comboFace.GetLBText(nFace, m_strFaceName);
    // Narrowed to float before the comparison below, because the initial size is a float too;
    // comparing a double 12.3 with a float 12.3 would report a change.
    m_fPointSize = static_cast<float>(dSize);
    // A text without a face of its own was shown the default one: keeping that is no change.
    const BOOL bFaceKept = m_strFaceName == m_strInitFaceName ||
                           (m_strInitFaceName.IsEmpty() && !m_strShownDefaultFace.IsEmpty() &&
                            m_strFaceName == m_strShownDefaultFace);
    // The comparison is with the initial values, not with what the dialog showed on opening. If
    // RunFromValues got differing sets, OK reports a change even when the user touched nothing.
    // m_nHeight has no control here, so it differs only in that case.
    m_bChanged = m_nHorzAlign != m_nInitHorzAlign || m_nVertAlign != m_nInitVertAlign ||
                 m_bMultiline != m_bInitMultiline || m_crColor != m_crInitColor || !bFaceKept ||
                 m_bVertical != m_bInitVertical || m_fPointSize != m_fInitPointSize || m_nHeight != m_nInitHeight ||
                 m_bItalic != m_bInitItalic || m_nWeight != m_nInitWeight || m_bUnderline != m_bInitUnderline ||
                 m_bStrikeout != m_bInitStrikeout;
    EndDialog(IDOK);
}

void CFOTextPropDlg::OnDestroy()
{
    CCenteredDialog::OnDestroy();
    FOReleaseSampleObjects();
}

int CFOTextPropDlg::RunFromValues(FOPropDialogRun& run)
{
    CFOTextPropDlg dlg(run.pParent);
    dlg.m_pView = run.pView;
    // Used for both value sets, so they share the same fallbacks: 12 pt, weight 400 and alignment
    // -1, which checks no radio button. A property missing from both sets therefore compares as
    // equal.
    auto load = [](const FOPropDialogValues& v, FOTextFontRecord& rec, int& nHorz, int& nVert, BOOL& bMulti,
                   COLORREF& cr) {
        rec.m_strFaceName = v.GetString(P_ID_FONT_FACENAME);
        rec.m_nVertical = v.GetBool(P_ID_FONT_VERTICAL);
        rec.m_nHeight = v.GetInt(P_ID_FONT_HEIGHT);
        rec.m_fPointSize = v.GetFloat(P_ID_FONT_POINTSIZE, 12.0f);
        rec.m_nWeight = v.GetInt(P_ID_FONT_WEIGHT, 400);
        rec.m_nItalic = v.GetBool(P_ID_FONT_ITALIC);
        rec.m_nUnderline = v.GetBool(P_ID_FONT_UNDERLINE);
        rec.m_nStrikeout = v.GetBool(P_ID_FONT_STRIKEOUT);
        nHorz = v.GetInt(P_ID_TEXT_HORZ, -1);
        nVert = v.GetInt(P_ID_TEXT_VERT, -1);
        bMulti = v.GetBool(P_ID_TEXT_MULTILINE);
        cr = v.GetColor(P_ID_FONT_COLOR);
    };
    FOTextFontRecord initial, rec;
    load(run.initial, initial, dlg.m_nInitHorzAlign, dlg.m_nInitVertAlign, dlg.m_bInitMultiline, dlg.m_crInitColor);
    load(run.values, rec, dlg.m_nHorzAlign, dlg.m_nVertAlign, dlg.m_bMultiline, dlg.m_crColor);
    // Must come before the assignments below: it also overwrites the initial font fields with the
    // current values, and they are then replaced by those of the initial set.
    dlg.LoadFontRecord(rec);
    dlg.m_strInitFaceName = initial.m_strFaceName;
    dlg.m_bInitVertical = initial.m_nVertical;
    dlg.m_nInitHeight = initial.m_nHeight;
    dlg.m_fInitPointSize = initial.m_fPointSize;
    dlg.m_nInitWeight = initial.m_nWeight;
    dlg.m_bInitItalic = initial.m_nItalic;
    dlg.m_bInitUnderline = initial.m_nUnderline;
    dlg.m_bInitStrikeout = initial.m_nStrikeout;
    const int nResult = static_cast<int>(dlg.DoModal());
    // After Cancel, run.values and run.bChanged stay as the caller passed them, although the
    // dialog's members may have been edited.
    if (nResult == IDOK) {
        dlg.SaveFontRecord(rec);
        FOPropDialogValues& out = run.values;
        out.SetString(P_ID_FONT_FACENAME, rec.m_strFaceName);
        out.SetBool(P_ID_FONT_VERTICAL, rec.m_nVertical);
        // No control edits the height; it passes through as it was loaded.
        out.SetInt(P_ID_FONT_HEIGHT, rec.m_nHeight);
        out.SetFloat(P_ID_FONT_POINTSIZE, rec.m_fPointSize);
        out.SetInt(P_ID_FONT_WEIGHT, rec.m_nWeight);
        out.SetBool(P_ID_FONT_ITALIC, rec.m_nItalic);
        out.SetBool(P_ID_FONT_UNDERLINE, rec.m_nUnderline);
        out.SetBool(P_ID_FONT_STRIKEOUT, rec.m_nStrikeout);
        out.SetInt(P_ID_TEXT_HORZ, dlg.m_nHorzAlign);
        out.SetInt(P_ID_TEXT_VERT, dlg.m_nVertAlign);
        out.SetBool(P_ID_TEXT_MULTILINE, dlg.m_bMultiline);
        out.SetColor(P_ID_FONT_COLOR, dlg.m_crColor);
        run.bChanged = dlg.m_bChanged;
    }
    return nResult;
}
