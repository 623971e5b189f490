// The Protection Options and Grid Shape Options dialogs.
#include "dialogs/foprotectiondlg.h"

#include "dialog.h"

#include <QLabel>

#include <algorithm>
#include <iterator>

namespace {

// Shows two checkbox dialogs whose controls are built in code from registered templates. The
// caller fills public int fields before DoModal and reads them back after IDOK, and the exchange
// moves them to and from the boxes. In the protection dialog one array of boxes, indexed by field,
// drives the exchange, the two bulk buttons and the final comparison with the initial values. The
// grid dialog exchanges three flags and leaves OK to its base class.
CRect PrUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// The fields "&All" sets and "&None" inverts: all but expand-from-centre and visible.
bool PrButtonsTouch(int nField)
{
    return nField != CFOProtectionDlg::kExpandCenter && nField != CFOProtectionDlg::kVisible;
}

// Both templates are registered together when either dialog is first constructed, and the static
// initialiser keeps later constructions from registering them again. It must run before DoModal,
// which needs the template of its IDD.
void PrRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP, check = WS_TABSTOP | BS_AUTOCHECKBOX;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Protection Options";
        t.rect = CRect(0, 0, 273, 203);
        t.dwStyle |= DS_MODALFRAME;
        // Places a check box by column and row, in dialog units: column 1, row 3 ("Aspect Ratio")
        // starts at x 14 + 100 = 114, y 20 + 39 = 59. Row 7 ends at y 121, just inside the group
        // box that ends at 122, so a further row needs a taller group.
        auto box = [&](UINT nID, LPCTSTR pszText, int nColumn, int nRow) {
            return AFX_DIALOG_ITEM{u"BUTTON", nID, pszText, 0, PrUnits(14 + nColumn * 100, 20 + nRow * 13, 95, 10), check};
        };
        t.items = {
            {u"BUTTON", 0xFFFF, u"Protect:", 0, PrUnits(7, 7, 205, 115), BS_GROUPBOX},
            box(28410, u"From &Selection", 0, 0),
            box(28411, u"From &Resize", 0, 1),
            box(28412, u"From &Moving", 0, 2),
            box(28413, u"From Rot&ating", 0, 3),
            box(29190, u"From Tab Order", 0, 4),
            box(29269, u"&X Position", 0, 5),
            box(29280, u"&Y Position", 0, 6),
            box(29282, u"Is Visiable", 0, 7),
            box(28414, u"From &Printing", 1, 0),
            box(28415, u"From &Copying", 1, 1),
            box(28416, u"From D&eletion", 1, 2),
            box(28417, u"&Aspect Ratio", 1, 3),
            box(29307, u"From &Width", 1, 4),
            box(29281, u"From &Height", 1, 5),
            box(29315, u"Text Editing", 1, 6),
            {u"BUTTON", CFOProtectionDlg::kAllID, u"&All", 0, PrUnits(218, 12, 48, 28), tab},
            {u"BUTTON", CFOProtectionDlg::kNoneID, u"&None", 0, PrUnits(218, 44, 48, 28), tab},
            {u"STATIC", 0xFFFF, u"", 0, PrUnits(7, 127, 259, 1), WS_BORDER},
            {u"STATIC", CFOProtectionDlg::kNoteID,
             u"  When you enter text in the edit box and if the length of the text is longer than the width of "
             u"the edit box,you can use the following checkbox to make it expanding from the center.(By "
             u"default,it expand from the right):",
             0, PrUnits(7, 132, 259, 32), SS_LEFT},
            {u"BUTTON", 29207, u"&Expand text from center", 0, PrUnits(14, 166, 150, 10), check},
            {u"BUTTON", IDOK, u"OK", 0, PrUnits(162, 182, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, PrUnits(216, 182, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOProtectionDlg::IDD, t);

        AFX_DIALOG_TEMPLATE g;
        g.strCaption = u"Grid Shape Options";
        g.rect = CRect(0, 0, 255, 95);
        g.dwStyle |= DS_MODALFRAME;
        g.items = {
            {u"BUTTON", 0xFFFF, u"Visible", 0, PrUnits(7, 7, 241, 60), BS_GROUPBOX},
            {u"BUTTON", CFOGridOptionsDlg::kColumnHeaderID, u"Column Header", 0, PrUnits(16, 20, 100, 10), check},
            {u"BUTTON", CFOGridOptionsDlg::kRowHeaderID, u"Row Header", 0, PrUnits(16, 34, 100, 10), check},
            {u"BUTTON", CFOGridOptionsDlg::kGridLineID, u"Grid Line", 0, PrUnits(16, 48, 100, 10), check},
            {u"BUTTON", IDOK, u"OK", 0, PrUnits(144, 74, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, PrUnits(198, 74, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOGridOptionsDlg::IDD, g);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Indexed by Field, not by place in the dialog: entry 0 is the copy box and entry 15 the visible
// box. A changed enum order needs the same change here, or values land in the wrong boxes.
const UINT CFOProtectionDlg::kCheckIDs[kFieldCount] = {28415, 28416, 28412, 28414, 28411, 28413, 28410, 28417,
                                                       29190, 29207, 29269, 29280, 29307, 29281, 29315, 29282};

CFOProtectionDlg::CFOProtectionDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { PrRegisterTemplates(); }

// Call it after filling m_fields and before DoModal, since OnOK measures changes against this
// copy. A caller may also fill m_initial itself, as SrProtection does.
void CFOProtectionDlg::KeepInitial() { std::copy(std::begin(m_fields), std::end(m_fields), std::begin(m_initial)); }

void CFOProtectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    for (int i = 0; i < kFieldCount; ++i)
        DDX_Check(pDX, static_cast<int>(kCheckIDs[i]), m_fields[i]);
}

BOOL CFOProtectionDlg::OnInitDialog()
{
    // The base call comes first because the controls are looked up below and have to exist by
    // then.
    CCenteredDialog::OnInitDialog();
    SubClassButton(kAllID, 0, 0, 24, 24);
    SubClassButton(kNoneID, 1, 0, 24, 24);
    // The note runs over its lines, as a left-aligned static wraps its words.
    if (CWnd* pNote = GetDlgItem(kNoteID))
        if (auto* pLabel = qobject_cast<QLabel*>(pNote->GetWidget()))
            pLabel->setWordWrap(true);
    return TRUE;
}

// Takes the clicks of the two bulk buttons and returns TRUE to mark them handled; the rest, OK and
// Cancel included, goes on to the base class.
BOOL CFOProtectionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == kAllID || LOWORD(wParam) == kNoneID)) {
        if (LOWORD(wParam) == kAllID)
            OnAll();
        else
            OnNone();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CFOProtectionDlg::OnAll()
{
    for (int i = 0; i < kFieldCount; ++i)
        if (PrButtonsTouch(i))
            m_fields[i] = 1;
    // The loop changed just the members, so they are pushed to the boxes; OnOK reads the boxes
    // again and would otherwise lose the change.
    UpdateData(FALSE);
}

void CFOProtectionDlg::OnNone()
{
    // Reads the boxes first, so the inversion starts from what the user sees. With copy checked
    // and delete clear, the click leaves copy clear and delete checked, and a second click brings
    // both back.
    UpdateData(TRUE);
    for (int i = 0; i < kFieldCount; ++i)
        if (PrButtonsTouch(i))
            m_fields[i] = !m_fields[i];
    UpdateData(FALSE);
}

void CFOProtectionDlg::OnOK()
{
    // A failed exchange keeps the dialog open with m_bModified as it was.
    if (!UpdateData(TRUE))
        return;
    // Compares values, not clicks: a box checked and then cleared again counts as unmodified.
    m_bModified = !std::equal(std::begin(m_fields), std::end(m_fields), std::begin(m_initial));
    EndDialog(IDOK);
}

CFOGridOptionsDlg::CFOGridOptionsDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { PrRegisterTemplates(); }

void CFOGridOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kColumnHeaderID, m_bColumnHeader);
    DDX_Check(pDX, kRowHeaderID, m_bRowHeader);
    DDX_Check(pDX, kGridLineID, m_bGridLine);
}
