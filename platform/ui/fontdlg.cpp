// The font common dialog.
#include "fontdlg.h"

#include "windc.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Edits a font through a private copy, m_lf, while m_cf carries the flags, the colour and the size
// in tenths of a point. The constructor makes sure the dialog template is registered and derives
// the size from the font height; OnInitDialog fills the controls from both structures, and OnOK
// reads them back before the base class ends the dialog. Edits therefore reach the getters after
// OK and not before. The caller's own LOGFONT is read once and not written; GetCurrentFont copies
// the result out.
const COLORREF kFdColors[] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                              RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
                              RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
                              RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
// Runs parallel to kFdColors, in order and length. The colour combo is created without CBS_SORT,
// so a row number is also an index into the colours: row 9, Red, is RGB(255, 0, 0).
const char16_t* const kFdColorNames[] = {u"Black", u"Maroon", u"Green", u"Olive",  u"Navy",   u"Purple",
                                         u"Teal",  u"Gray",   u"Silver", u"Red",   u"Lime",   u"Yellow",
                                         u"Blue",  u"Fuchsia", u"Aqua",  u"White"};

// Takes a corner and a size instead of two corners: FdUnits(7, 18, 120, 100) ends at right 127 and
// bottom 118.
CRect FdUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void FdRegisterTemplate()
{
    // The static's initializer runs once, when the first font dialog is constructed, so later
    // dialogs do not register the template again.
    static const bool bDone = [] {
        using D = CFontDialog;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Font";
        t.rect = CRect(0, 0, 230, 120);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"STATIC", 0xFFFF, u"&Font:", 0, FdUnits(7, 7, 120, 8), SS_LEFT},
            {u"COMBOBOX", D::kFaceID, u"", 0, FdUnits(7, 18, 120, 100), tab | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"&Size:", 0, FdUnits(134, 7, 36, 8), SS_LEFT},
            {u"EDIT", D::kSizeID, u"", 0, FdUnits(134, 18, 36, 12), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", D::kBoldID, u"&Bold", 0, FdUnits(7, 40, 50, 10), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", D::kItalicID, u"&Italic", 0, FdUnits(60, 40, 50, 10), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", D::kStrikeoutID, u"Stri&keout", 0, FdUnits(7, 54, 50, 10), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", D::kUnderlineID, u"&Underline", 0, FdUnits(60, 54, 50, 10), tab | BS_AUTOCHECKBOX},
            {u"STATIC", 0xFFFF, u"&Color:", 0, FdUnits(7, 72, 50, 8), SS_LEFT},
            {u"COMBOBOX", D::kColorID, u"", 0, FdUnits(7, 82, 103, 100), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"BUTTON", IDOK, u"OK", 0, FdUnits(173, 7, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, FdUnits(173, 25, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFontDialog::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    FdRegisterTemplate();
    // Without an initial font the fields stay zero: an empty face, no styles and height 0.
    std::memset(&m_lf, 0, sizeof(m_lf));
    if (lplfInitial) {
        m_lf = *lplfInitial;
        dwFlags |= CF_INITTOLOGFONTSTRUCT;
    }
    // Points into this object, so the pointer is good only as long as the dialog lives.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    // The sign of the height is dropped. A height of -16 at 96 dpi gives 16 * 720 / 96 = 120,
    // which is 12 points.
    m_cf.iPointSize = m_lf.lfHeight == 0 ? 0 : MulDiv(std::abs(static_cast<int>(m_lf.lfHeight)), 720, ScreenDpi());
}

int CFontDialog::ScreenDpi()
{
    CClientDC dc(nullptr);
    const int n = dc.GetDeviceCaps(LOGPIXELSY);
    // The fallback also keeps the divisor in the constructor from being zero.
    return n > 0 ? n : 96;
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf) const
{
    if (lplf)
        *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const { return CString(reinterpret_cast<const char16_t*>(m_lf.lfFaceName)); }

BOOL CFontDialog::OnInitDialog()
{
    m_comboFace.SubclassDlgItem(kFaceID, this);
    m_comboColor.SubclassDlgItem(kColorID, this);
    CDialog::OnInitDialog();
    if (CComboBox* pFace = m_comboFace.GetSafeHwnd() ? &m_comboFace : nullptr) {
        for (const QString& family : QFontDatabase::families())
            pFace->AddString(CString(family.toStdU16String()).GetString());
        // The text is set directly instead of selecting a row, so a face that is not installed
        // still shows.
        pFace->SetWindowText(GetFaceName().GetString());
    }
    CString strSize;
    // %g drops trailing zeros: 120 shows as 12 and 105 as 10.5.
    strSize.Format(u"%g", m_cf.iPointSize / 10.0);
    SetDlgItemText(kSizeID, strSize.GetString());
    CheckDlgButton(kBoldID, m_lf.lfWeight >= FW_BOLD ? 1 : 0);
    CheckDlgButton(kItalicID, m_lf.lfItalic ? 1 : 0);
    CheckDlgButton(kStrikeoutID, m_lf.lfStrikeOut ? 1 : 0);
    CheckDlgButton(kUnderlineID, m_lf.lfUnderline ? 1 : 0);
    if (CComboBox* pColor = m_comboColor.GetSafeHwnd() ? &m_comboColor : nullptr) {
        for (const char16_t* psz : kFdColorNames)
            pColor->AddString(psz);
        const auto* pEnd = std::end(kFdColors);
        const auto* pFound = std::find(std::begin(kFdColors), pEnd, m_cf.rgbColors);
        // A colour outside the table shows as row 0, black.
        pColor->SetCurSel(pFound == pEnd ? 0 : static_cast<int>(pFound - std::begin(kFdColors)));
        // Without CF_EFFECTS the combo stays visible but disabled, and OnOK leaves the colour as
        // it was.
        pColor->EnableWindow((m_cf.Flags & CF_EFFECTS) != 0);
    }
    return TRUE;
}

void CFontDialog::OnOK()
{
    const CString strFace = GetDlgItemText(kFaceID);
    // The last element is kept for the terminator, so a longer name is cut; the fill below
    // supplies that zero.
    const size_t n = std::min<size_t>(static_cast<size_t>(strFace.GetLength()), LF_FACESIZE - 1);
    std::fill(std::begin(m_lf.lfFaceName), std::end(m_lf.lfFaceName), 0);
    for (size_t i = 0; i < n; ++i)
        m_lf.lfFaceName[i] = strFace[static_cast<int>(i)];
    // Text that is not a number converts to 0, so an empty or unreadable size keeps the previous
    // size and height.
    const double dSize = QString::fromStdU16String(GetDlgItemText(kSizeID).GetString()).trimmed().toDouble();
    if (dSize > 0) {
        m_cf.iPointSize = static_cast<int>(std::lround(dSize * 10));
        // A negative height in a LOGFONT means character height: 12 points at 96 dpi gives -(120 *
        // 96 / 720) = -16.
        m_lf.lfHeight = -MulDiv(m_cf.iPointSize, ScreenDpi(), 720);
    }
    m_lf.lfWeight = IsDlgButtonChecked(kBoldID) ? FW_BOLD : FW_NORMAL;
    m_lf.lfItalic = IsDlgButtonChecked(kItalicID) ? 1 : 0;
    m_lf.lfStrikeOut = IsDlgButtonChecked(kStrikeoutID) ? 1 : 0;
    m_lf.lfUnderline = IsDlgButtonChecked(kUnderlineID) ? 1 : 0;
    if (CComboBox* pColor = m_comboColor.GetSafeHwnd() ? &m_comboColor : nullptr) {
        // The selection is negative when no row is chosen, hence the range test before indexing.
        const int nSel = pColor->GetCurSel();
        if ((m_cf.Flags & CF_EFFECTS) && nSel >= 0 && nSel < static_cast<int>(std::size(kFdColors)))
            m_cf.rgbColors = kFdColors[nSel];
    }
    // Comes last because the base handler ends the dialog, and the controls must be read before
    // that.
    CDialog::OnOK();
}
