/*
 * Collects the settings of a new shape in modal dialogs built from templates registered in code.
 * The constructors register their template once, and those given a shape copy its present settings
 * into members. From there the values travel in one direction: OnInitDialog puts members into
 * controls, OnOK reads the controls back, and ApplyTo writes the members into the shape. Nothing
 * in the shape changes before ApplyTo, so a caller that skips it after Cancel leaves the shape as
 * it was.
 */
#include "designercreatedlgs.h"

#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "vdp/pxamountshapes.h"
#include "vdp/pxdynamicgrid.h"
#include "vdp/pxjockchart.h"
#include "winapp.h"

#include <cstdlib>

namespace {

// Takes a position and a size, while CRect wants the right and bottom edges: CsUnits(7, 9, 70, 8)
// gives CRect(7, 9, 77, 17).
CRect CsUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

constexpr DWORD kTab = WS_TABSTOP;

// The template is registered by the initialiser of a static, so it happens on the first dialog
// made and later calls do nothing. The constructors call this, so the template exists before
// DoModal needs it. The three functions below work the same way.
void CsRegisterAmountTemplate()
{
    static const bool bDone = [] {
        using D = CDesignerAmountDlg;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Amount";
        t.rect = CRect(0, 0, 200, 112);
        t.dwStyle |= DS_MODALFRAME;
        // The order of the items matters: by the dialog convention it is the tab order, and the &
        // key of a label moves to the next control that takes the focus. Each label therefore
        // stands right before its control. Labels share 0xFFFF because no code looks them up.
        t.items = {
            {u"STATIC", 0xFFFF, u"&Decimals:", 0, CsUnits(7, 9, 70, 8), SS_LEFT},
            {u"EDIT", D::kDecimalsID, u"", 0, CsUnits(80, 7, 40, 14), kTab | WS_BORDER | ES_NUMBER},
            {u"BUTTON", D::kNegativeID, u"Allow &negative amounts", 0, CsUnits(7, 27, 186, 10), kTab | BS_AUTOCHECKBOX},
            {u"STATIC", 0xFFFF, u"&Integer digits:", 0, CsUnits(7, 45, 70, 8), SS_LEFT},
            {u"EDIT", D::kDigitsID, u"", 0, CsUnits(80, 43, 40, 14), kTab | WS_BORDER | ES_NUMBER},
            {u"STATIC", 0xFFFF, u"Currency &sign:", 0, CsUnits(7, 63, 70, 8), SS_LEFT},
            {u"EDIT", D::kSymbolID, u"", 0, CsUnits(80, 61, 40, 14), kTab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", D::kSymbolCellID, u"A &cell for the sign", 0, CsUnits(124, 63, 72, 10), kTab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CsUnits(89, 91, 50, 14), kTab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CsUnits(143, 91, 50, 14), kTab},
        };
        AfxRegisterDialogTemplate(CDesignerAmountDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

void CsRegisterGridTemplate()
{
    static const bool bDone = [] {
        using D = CDesignerDynamicGridDlg;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Dynamic Table";
        t.rect = CRect(0, 0, 260, 196);
        t.dwStyle |= DS_MODALFRAME;
        // The combo box's height counts its dropped list, as usual in dialog templates, so its
        // bottom at 132 + 120 = 252 may lie below the dialog's own 196.
        t.items = {
            {u"STATIC", 0xFFFF, u"C&olumns:", 0, CsUnits(7, 7, 120, 8), SS_LEFT},
            {u"LISTBOX", D::kColumnsID, u"", 0, CsUnits(7, 18, 190, 90), kTab | WS_BORDER | WS_VSCROLL},
            {u"BUTTON", D::kRemoveID, u"&Remove", 0, CsUnits(203, 18, 50, 14), kTab},
            {u"STATIC", 0xFFFF, u"&Caption:", 0, CsUnits(7, 116, 50, 8), SS_LEFT},
            {u"EDIT", D::kCaptionID, u"", 0, CsUnits(60, 114, 137, 14), kTab | WS_BORDER | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Data &field:", 0, CsUnits(7, 134, 50, 8), SS_LEFT},
            {u"COMBOBOX", D::kFieldID, u"", 0, CsUnits(60, 132, 137, 120), kTab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"BUTTON", D::kAddID, u"&Add", 0, CsUnits(203, 114, 50, 14), kTab},
            {u"BUTTON", D::kHorzLinesID, u"&Horizontal lines", 0, CsUnits(7, 154, 90, 10), kTab | BS_AUTOCHECKBOX},
            {u"BUTTON", D::kVertLinesID, u"&Vertical lines", 0, CsUnits(100, 154, 90, 10), kTab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CsUnits(149, 175, 50, 14), kTab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CsUnits(203, 175, 50, 14), kTab},
        };
        AfxRegisterDialogTemplate(CDesignerDynamicGridDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

void CsRegisterChartTemplate()
{
    static const bool bDone = [] {
        using D = CDesignerChartDlg;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Chart";
        t.rect = CRect(0, 0, 220, 118);
        t.dwStyle |= DS_MODALFRAME;
        // The type chooser must stay without a sorting style: its row number is used directly as
        // the chart type.
        t.items = {
            {u"STATIC", 0xFFFF, u"Chart &type:", 0, CsUnits(7, 9, 60, 8), SS_LEFT},
            {u"COMBOBOX", D::kTypeID, u"", 0, CsUnits(70, 7, 143, 160), kTab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"BUTTON", D::kLegendID, u"Show the &legend", 0, CsUnits(7, 27, 100, 10), kTab | BS_AUTOCHECKBOX},
            {u"BUTTON", D::kLabelsID, u"Show the value l&abels", 0, CsUnits(110, 27, 103, 10), kTab | BS_AUTOCHECKBOX},
            {u"STATIC", 0xFFFF, u"Label &prefix:", 0, CsUnits(7, 47, 60, 8), SS_LEFT},
            {u"EDIT", D::kPrefixID, u"", 0, CsUnits(70, 45, 143, 14), kTab | WS_BORDER | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Label &suffix:", 0, CsUnits(7, 67, 60, 8), SS_LEFT},
            {u"EDIT", D::kSuffixID, u"", 0, CsUnits(70, 65, 143, 14), kTab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", IDOK, u"OK", 0, CsUnits(109, 97, 50, 14), kTab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CsUnits(163, 97, 50, 14), kTab},
        };
        AfxRegisterDialogTemplate(CDesignerChartDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

void CsRegisterFieldTemplate()
{
    static const bool bDone = [] {
        using D = CDesignerFileFieldDlg;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"File by Data Field";
        t.rect = CRect(0, 0, 220, 84);
        t.dwStyle |= DS_MODALFRAME;
        // The note has an ID of its own, unlike the plain labels, because OnInitDialog writes its
        // text once it knows whether there are any fields.
        t.items = {
            {u"STATIC", D::kNoteID, u"", 0, CsUnits(7, 7, 206, 20), SS_LEFT},
            {u"STATIC", 0xFFFF, u"Data &field:", 0, CsUnits(7, 35, 50, 8), SS_LEFT},
            {u"COMBOBOX", D::kFieldID, u"", 0, CsUnits(60, 33, 153, 120), kTab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"BUTTON", IDOK, u"OK", 0, CsUnits(109, 63, 50, 14), kTab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CsUnits(163, 63, 50, 14), kTab},
        };
        AfxRegisterDialogTemplate(CDesignerFileFieldDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

CString IntText(int n)
{
    CString s;
    s.Format(u"%d", n);
    return s;
}

// A whole number of digits only within [nMin, nMax]; FALSE for anything else.
BOOL ParseInRange(CString s, int nMin, int nMax, int& nValue)
{
    s.Trim();
    // At most four characters get through, so the sum below cannot pass 9999 and cannot overflow.
    // Leading zeros count: "0006" is read as 6, "00006" is refused.
    if (s.IsEmpty() || s.GetLength() > 4)
        return FALSE;
    int v = 0;
    // No sign or decimal point is accepted, so "-1" and "2.5" fail here before the range is looked
    // at. For "18" the value goes 0, 1, 18.
    for (int i = 0; i < s.GetLength(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return FALSE;
        v = v * 10 + (s[i] - u'0');
    }
    if (v < nMin || v > nMax)
        return FALSE;
    // Written only on success; after FALSE the caller's variable still holds what it had.
    nValue = v;
    return TRUE;
}

// Without a template the list is left empty, and the dialogs read the count of 0 as "no fields to
// choose from".
void FillFields(CComboBox& combo, CExtTabModelManager* pTemplate)
{
    combo.ResetContent();
    if (pTemplate)
        for (int i = 0; i < pTemplate->GetFieldCount(); ++i)
            combo.AddString(pTemplate->GetFieldName(i));
}

// An empty string stands for no selection; OnAdd and the file dialog's ApplyTo both treat it as
// "no field".
CString ComboText(const CComboBox& combo)
{
    CString s;
    const int n = combo.GetCurSel();
    if (n >= 0)
        combo.GetLBText(n, s);
    return s;
}

}  // namespace

// ---- amounts

CDesignerAmountDlg::CDesignerAmountDlg(CPXCapitalShape* pShape, CWnd* pParent)
    : CDialog(IDD, pParent), m_bGrid(FALSE)
{
    CsRegisterAmountTemplate();
    // Without a shape the defaults of the class stay: 2 decimals and negative amounts allowed.
    if (pShape) {
        m_nDecimals = pShape->m_nDecimals;
        m_bNegative = pShape->m_nAllowNegative != 0;
    }
}

// The type of the pointer picks the constructor, and with it m_bGrid, which decides which controls
// are enabled and which values OnOK reads. A caller holding only a base shape pointer must cast it
// first.
CDesignerAmountDlg::CDesignerAmountDlg(CPXAmountGridShape* pShape, CWnd* pParent)
    : CDialog(IDD, pParent), m_bGrid(TRUE)
{
    CsRegisterAmountTemplate();
    if (pShape) {
        m_nDecimals = pShape->m_nDecimals;
        m_nDigits = pShape->m_nIntegerDigits;
        m_strSymbol = pShape->m_strSymbol;
        // Only the value 1 counts as having a cell; ApplyTo later writes back 1 or 0, so a
        // different number does not survive an OK.
        m_bSymbolCell = pShape->m_nSymbolCell == 1;
    }
}

BOOL CDesignerAmountDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_bGrid ? u"Amount in Digit Boxes" : u"Amount in Words");
    SetDlgItemText(kDecimalsID, IntText(m_nDecimals));
    CheckDlgButton(kNegativeID, m_bNegative ? 1 : 0);
    SetDlgItemText(kDigitsID, IntText(m_nDigits));
    SetDlgItemText(kSymbolID, m_strSymbol);
    CheckDlgButton(kSymbolCellID, m_bSymbolCell ? 1 : 0);
    // The words shape has no cells; the grids' editor always takes a minus sign.
    for (const UINT nID : {kDigitsID, kSymbolID, kSymbolCellID})
        if (CWnd* p = GetDlgItem(nID))
            p->EnableWindow(m_bGrid);
    if (CWnd* p = GetDlgItem(kNegativeID))
        p->EnableWindow(!m_bGrid);
    return TRUE;
}

void CDesignerAmountDlg::OnOK()
{
    // The numbers are parsed into locals and all checks come before the first member is written,
    // so a refused entry leaves the held settings complete and unchanged. Returning without the
    // base OnOK is what keeps the dialog open.
    int nDecimals = 0, nDigits = 0;
    // The message spells out the limit as 6, so it has to change together with kMaxDecimals; the
    // same goes for 18 and kMaxDigits below.
    if (!ParseInRange(GetDlgItemText(kDecimalsID), 0, kMaxDecimals, nDecimals)) {
        AfxMessageBox(u"The decimals must be a whole number from 0 to 6.", MB_ICONWARNING);
        return;
    }
    // For the words shape the digits box is disabled and its text is not parsed, so nDigits stays
    // 0 and is not stored.
    if (m_bGrid && !ParseInRange(GetDlgItemText(kDigitsID), 1, kMaxDigits, nDigits)) {
        AfxMessageBox(u"The integer digits must be a whole number from 1 to 18.", MB_ICONWARNING);
        return;
    }
    m_nDecimals = nDecimals;
    m_bNegative = IsDlgButtonChecked(kNegativeID) != 0;
    if (m_bGrid) {
        m_nDigits = nDigits;
        m_strSymbol = GetDlgItemText(kSymbolID);
        m_bSymbolCell = IsDlgButtonChecked(kSymbolCellID) != 0;
    }
    CDialog::OnOK();
}

// Writes only what the words shape has; digits, sign and cell keep their defaults in the dialog
// and are not passed on.
void CDesignerAmountDlg::ApplyTo(CPXCapitalShape* pShape) const
{
    if (!pShape)
        return;
    pShape->m_nDecimals = m_nDecimals;
    pShape->m_nAllowNegative = m_bNegative ? 1 : 0;
}

// The negative setting is left out on purpose of the kind: its check box is disabled for grids,
// and the member was not read from the shape.
void CDesignerAmountDlg::ApplyTo(CPXAmountGridShape* pShape) const
{
    if (!pShape)
        return;
    pShape->m_nDecimals = m_nDecimals;
    pShape->m_nIntegerDigits = m_nDigits;
    pShape->m_strSymbol = m_strSymbol;
    pShape->m_nSymbolCell = m_bSymbolCell ? 1 : 0;
}

// ---- dynamic table

CDesignerDynamicGridDlg::CDesignerDynamicGridDlg(CZelDynamicGridShape* pShape, CExtTabModelManager* pTemplate,
                                                 CWnd* pParent)
    : CDialog(IDD, pParent), m_pTemplate(pTemplate)
{
    CsRegisterGridTemplate();
    if (pShape) {
        // The dialog works on its own copy of the columns, so adding and removing rows does not
        // touch the shape until ApplyTo.
        m_columns.assign(pShape->m_mappings.begin(), pShape->m_mappings.end());
        m_bHorzLines = pShape->m_bHorzLines != 0;
        m_bVertLines = pShape->m_bVertLines != 0;
    }
}

void CDesignerDynamicGridDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Ties the members to the dialog's controls. Until this has run, m_list and m_field have no
    // window to act on.
    DDX_Control(pDX, kColumnsID, m_list);
    DDX_Control(pDX, kFieldID, m_field);
}

BOOL CDesignerDynamicGridDlg::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which attaches the list and the
    // combo box filled below.
    CDialog::OnInitDialog();
    FillFields(m_field, m_pTemplate);
    // The first field is preselected, so Add works at once without a caption; with no fields, -1
    // leaves nothing selected.
    m_field.SetCurSel(m_field.GetCount() > 0 ? 0 : -1);
    CheckDlgButton(kHorzLinesID, m_bHorzLines ? 1 : 0);
    CheckDlgButton(kVertLinesID, m_bVertLines ? 1 : 0);
    FillList();
    return TRUE;
}

// Rebuilds all rows from m_columns, so row i is always column i; OnRemove relies on that. A column
// "Price" bound to "amount" shows as "Price  [amount]", an unbound one as its caption alone.
void CDesignerDynamicGridDlg::FillList()
{
    m_list.ResetContent();
    for (const Column& c : m_columns)
        m_list.AddString(c.second.IsEmpty() ? c.first : c.first + u"  [" + c.second + u"]");
}

BOOL CDesignerDynamicGridDlg::OnAdd()
{
    // Trimming makes a caption of blanks count as empty. A caption without a field is accepted and
    // gives an unbound column; the same caption or field may be added twice.
    CString strCaption = GetDlgItemText(kCaptionID);
    strCaption.Trim();
    const CString strField = ComboText(m_field);
    if (strCaption.IsEmpty())
        strCaption = strField;
    if (strCaption.IsEmpty()) {
        AfxMessageBox(u"Type the column's caption or choose its data field.", MB_ICONWARNING);
        return FALSE;
    }
    m_columns.emplace_back(strCaption, strField);
    FillList();
    // The new column is last, so its row is the count less one. Only the caption is cleared
    // afterwards; the chosen field stays selected for the next Add.
    m_list.SetCurSel(static_cast<int>(m_columns.size()) - 1);
    SetDlgItemText(kCaptionID, u"");
    return TRUE;
}

void CDesignerDynamicGridDlg::OnRemove()
{
    const int n = m_list.GetCurSel();
    // GetCurSel gives -1 when no row is selected, and then there is nothing to remove.
    if (n < 0 || n >= static_cast<int>(m_columns.size()))
        return;
    m_columns.erase(m_columns.begin() + n);
    FillList();
    // The selection stays at the same row, which now holds the next column, or steps back at the
    // end. Of three columns, removing row 1 selects row 1 again; removing row 2 leaves two, so row
    // 1 is selected.
    if (!m_columns.empty())
        m_list.SetCurSel(n < static_cast<int>(m_columns.size()) ? n : n - 1);
}

// The two buttons are handled here by their IDs and reported as handled. Everything else, OK and
// Cancel among it, must reach the base class, which calls OnOK. OnAdd's result is not needed, as
// it has already shown its message.
BOOL CDesignerDynamicGridDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kAddID:
        OnAdd();
        return TRUE;
    case kRemoveID:
        OnRemove();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// The columns need no reading here, since OnAdd and OnRemove keep m_columns current. A caption
// typed but not added is not taken.
void CDesignerDynamicGridDlg::OnOK()
{
    m_bHorzLines = IsDlgButtonChecked(kHorzLinesID) != 0;
    m_bVertLines = IsDlgButtonChecked(kVertLinesID) != 0;
    CDialog::OnOK();
}

void CDesignerDynamicGridDlg::ApplyTo(CZelDynamicGridShape* pShape) const
{
    if (!pShape)
        return;
    pShape->m_mappings.assign(m_columns.begin(), m_columns.end());
    pShape->m_bHorzLines = m_bHorzLines ? TRUE : FALSE;
    pShape->m_bVertLines = m_bVertLines ? TRUE : FALSE;
    // These calls come after the assignments so that the columns and the layout are worked out
    // from the new mappings and lines.
    pShape->RebuildColumns();
    pShape->RecalcLayout();
}

// ---- chart

const char16_t* CDesignerChartDlg::TypeName(int nType)
{
    // The position of a name is the chart type's number and also its row in the chooser, so the
    // order must not change. With fewer than kTypeCount names the rest would be null pointers.
    static const char16_t* const kNames[kTypeCount] = {
        u"Bar",          u"Horizontal bar",    u"Stacked bar", u"Horizontal stacked bar",
        u"100% stacked bar", u"Horizontal 100% stacked bar", u"Pie", u"Doughnut",
        u"Line",         u"Line with markers", u"Spline",      u"Spline with markers"};
    // A number outside 0 to 11 gives an empty name instead of reading past the table.
    return nType >= 0 && nType < kTypeCount ? kNames[nType] : u"";
}

CDesignerChartDlg::CDesignerChartDlg(CPXJockChartShape* pShape, CWnd* pParent) : CDialog(IDD, pParent)
{
    CsRegisterChartTemplate();
    if (pShape) {
        m_nType = pShape->m_nChartType;
        m_bLegend = pShape->m_bLegendVisible != 0;
        m_bLabels = pShape->m_bLabelsVisible != 0;
        m_strPrefix = pShape->m_strLabelPrefix;
        m_strSuffix = pShape->m_strLabelSuffix;
    }
}

void CDesignerChartDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTypeID, m_type);
}

BOOL CDesignerChartDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_type.ResetContent();
    for (int i = 0; i < kTypeCount; ++i)
        m_type.AddString(TypeName(i));
    // A type outside the table shows as row 0, "Bar", and OK then stores 0 in its place.
    m_type.SetCurSel(m_nType >= 0 && m_nType < kTypeCount ? m_nType : 0);
    CheckDlgButton(kLegendID, m_bLegend ? 1 : 0);
    CheckDlgButton(kLabelsID, m_bLabels ? 1 : 0);
    SetDlgItemText(kPrefixID, m_strPrefix);
    SetDlgItemText(kSuffixID, m_strSuffix);
    return TRUE;
}

void CDesignerChartDlg::OnOK()
{
    const int n = m_type.GetCurSel();
    m_nType = n >= 0 ? n : 0;
    m_bLegend = IsDlgButtonChecked(kLegendID) != 0;
    m_bLabels = IsDlgButtonChecked(kLabelsID) != 0;
    m_strPrefix = GetDlgItemText(kPrefixID);
    m_strSuffix = GetDlgItemText(kSuffixID);
    CDialog::OnOK();
}

void CDesignerChartDlg::ApplyTo(CPXJockChartShape* pShape) const
{
    if (!pShape)
        return;
    pShape->m_nChartType = m_nType;
    pShape->m_bLegendVisible = m_bLegend ? 1 : 0;
    pShape->m_bLabelsVisible = m_bLabels ? 1 : 0;
    pShape->m_strLabelPrefix = m_strPrefix;
    pShape->m_strLabelSuffix = m_strSuffix;
    // Hands the chart its own table again so that its content is rebuilt; it comes last so that
    // the rebuild finds the type and label settings already in place.
    pShape->LoadChartData(pShape->GetChartData());
}

// ---- file by field

CDesignerFileFieldDlg::CDesignerFileFieldDlg(CExtTabModelManager* pTemplate, const char16_t* pszWhat, CWnd* pParent)
    : CDialog(IDD, pParent), m_pTemplate(pTemplate), m_strWhat(pszWhat)
{
    CsRegisterFieldTemplate();
}

void CDesignerFileFieldDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFieldID, m_field);
}

BOOL CDesignerFileFieldDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillFields(m_field, m_pTemplate);
    m_field.SetCurSel(m_field.GetCount() > 0 ? 0 : -1);
    // For "picture" the note reads "Each record's value of the field names the picture file." The
    // CString around the second text gives both branches the same type.
    SetDlgItemText(kNoteID, m_field.GetCount() > 0
                                ? u"Each record's value of the field names the " + m_strWhat + u" file."
                                : CString(u"The template has no data yet: bind the shape later with Data > Data Field."));
    return TRUE;
}

void CDesignerFileFieldDlg::OnOK()
{
    // With no fields the string stays empty, yet OK still closes the dialog with IDOK, and ApplyTo
    // then changes nothing.
    m_strField = ComboText(m_field);
    CDialog::OnOK();
}

void CDesignerFileFieldDlg::ApplyTo(CFODrawShape* pShape) const
{
    // The two properties are written together or not at all, so a shape is not marked as bound to
    // a field without a field name.
    if (!pShape || m_strField.IsEmpty())
        return;
    // A shape not on a page yet may not hold the binding's properties.
    if (!pShape->SetPropInt(P_ID_EXT_BIND_DATA, kBindField))
        pShape->AddUserPropInt(P_ID_EXT_BIND_DATA, kBindField, CString());
    if (!pShape->SetPropString(P_ID_BIND_FIELD, m_strField))
        pShape->AddUserPropString(P_ID_BIND_FIELD, m_strField, CString());
}
