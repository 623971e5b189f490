/*
 * Lets the user edit a script while keeping a separate text for each pairing of script type and
 * language. The constructor fills those texts and OnInitDialog shows the caller's m_strScript.
 * OnCommand then routes clicks: a combo change swaps texts through OnSelectionChanged, operator
 * buttons paste from m_operators, and insert buttons paste a bracketed name chosen in
 * CInsertVarDataDlg. m_nScriptType and m_nLanguage hold the selection whose text is in the edit,
 * so they must change together with it. OnOK hands back the shown script and the language name.
 */
#include "scripteditordlg.h"

#include "insertvardatadlg.h"
#include "programfolders.h"
#include "shellopen.h"
#include "vdpdlgsupport.h"

IMPLEMENT_DYNAMIC(CScriptEditorDlg, CCenteredDialog)

namespace {

// One operator button: the caption is the same in both languages, while the text it inserts
// depends on the language.
struct ScOperator {
    const char16_t* pszCaption;
    const char16_t* pszJScript;
    const char16_t* pszVBScript;
};
// A row's place in the table fixes its button id, kFirstOperatorID plus the index. Id 3989 is row
// 8, "Equal", which inserts == in JScript and = in VBScript. Moving a row therefore changes which
// id inserts what.
constexpr ScOperator kScOperators[CScriptEditorDlg::kOperatorCount] = {
    {u"+", u"+", u"+"},          {u"-", u"-", u"-"},           {u"*", u"*", u"*"},
    {u"/", u"/", u"/"},          {u"(", u"(", u"("},           {u")", u")", u")"},
    {u"<", u"<", u"<"},          {u"<=", u"<=", u"<="},        {u"Equal", u"==", u"="},
    {u"Unequal", u"!=", u"<>"},  {u">", u">", u">"},           {u">=", u">=", u">="},
    {u"OR", u"||", u" Or "},     {u"AND", u"&&", u" And "},    {u"Mod", u"%", u" Mod "},
    {u"=", u"=", u"="},          {u"Tabs", u"\t", u"\t"},      {u"Brerak", u"\r\n", u"\r\n"},
};

struct ScInsert {
    UINT nID;
    int nImage;
    UINT nTextID;
    const char16_t* pszText;
    int nListKind;
};
// The template, the button set-up in OnInitDialog and the id lookup in GetInsertListKind all read
// this table, so a button's id, image and list kind stay in step.
constexpr ScInsert kScInserts[] = {
    {CScriptEditorDlg::kDataFieldsID, 0, 3971, u"Data Fields", CInsertVarDataDlg::kindDataField},
    {CScriptEditorDlg::kUserVariableID, 1, 3973, u"User Variable", CInsertVarDataDlg::kindUserVariable},
    {CScriptEditorDlg::kGlobalVariableID, 2, 3974, u"Global Variable", CInsertVarDataDlg::kindGlobalVariable},
    {CScriptEditorDlg::kGlobalFunctionID, 3, 3975, u"Global Function", CInsertVarDataDlg::kindGlobalFunction},
    {CScriptEditorDlg::kShareNameID, 4, 3972, u"Share Name", CInsertVarDataDlg::kindShareName},
};

void ScriptEditorRegisterTemplate()
{
    // The static's initializer runs once per process, so further editors reuse the registered
    // template.
    static const bool bDone = [] {
        using D = CScriptEditorDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.nCaptionID = 3540;
        t.strCaption = u"Script Editor";
        t.rect = CRect(0, 0, 380, 250);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"Script Type", 0, CRect(7, 4, 150, 30), BS_GROUPBOX},
            {u"COMBOBOX", D::kScriptTypeID, u"", 0, CRect(13, 14, 144, 26), tab | CBS_DROPDOWNLIST},
            {u"BUTTON", 0xFFFF, u"Language", 0, CRect(156, 4, 280, 30), BS_GROUPBOX},
            {u"COMBOBOX", D::kLanguageID, u"", 0, CRect(162, 14, 274, 26), tab | CBS_DROPDOWNLIST},
            {u"EDIT", D::kScriptID, u"", 0, CRect(7, 36, 290, 190),
             tab | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | WS_BORDER},
        };
        // The bound 5 is the number of rows in kScInserts and has to follow it. Buttons stand 20
        // units apart: row 4 spans 116 to 132.
        for (int i = 0; i < 5; ++i)
            t.items.push_back({u"BUTTON", kScInserts[i].nID, kScInserts[i].pszText, 0,
                               CRect(296, 36 + i * 20, 373, 52 + i * 20), tab});
        // Nine buttons to a row. Index 10 gives column 1 of the second row, so x = 7 + 32 = 39 and
        // y = 196 + 16 = 212.
        for (int i = 0; i < D::kOperatorCount; ++i) {
            const int x = 7 + (i % 9) * 32, y = 196 + (i / 9) * 16;
            t.items.push_back({u"BUTTON", D::kFirstOperatorID + static_cast<UINT>(i), kScOperators[i].pszCaption, 0,
                               CRect(x, y, x + 30, y + 14), tab});
        }
        t.items.push_back({u"BUTTON", IDHELP, u"Help", 0, CRect(296, 196, 373, 210), tab});
        t.items.push_back({u"BUTTON", IDOK, u"OK", 0, CRect(296, 214, 373, 228), tab | BS_DEFPUSHBUTTON});
        t.items.push_back({u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(296, 230, 373, 244), tab});
        AfxRegisterDialogTemplate(D::IDD, std::move(t));
        return true;
    }();
    (void)bDone;
}

// Folds every value but 1 to 0, so the -1 of a combo without a selection still indexes m_texts
// within bounds.
int ScIndex(int n) { return n == 1 ? 1 : 0; }

}  // namespace

// Fills all four start texts so that a switch finds something to show. m_strScript is left alone:
// an editor opened without a script starts empty, not with a default text.
CScriptEditorDlg::CScriptEditorDlg(CExtTabModelManager* pTemplate, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_pTemplate(pTemplate)
{
    ScriptEditorRegisterTemplate();
    for (int t = 0; t < 2; ++t)
        for (int l = 0; l < 2; ++l)
            m_texts[t][l] = GetDefaultText(t, l);
    SetOperatorTexts(0);
}

// Any type other than 1 counts as a sentence and any language other than 1 as JScript. The
// sentence samples differ only in the comparison, = against ==.
CString CScriptEditorDlg::GetDefaultText(int nScriptType, int nLanguage)
{
    if (nScriptType != 1)
        return nLanguage == 1 ? CString(u"\"Value\"=\"[Field]\"") : CString(u"\"Value\"==\"[Field]\"");
    if (nLanguage == 1)
        return u"Function FunctionName()\r\n\tDim RetStr\r\n\tIf [condition] Then\r\n\t\tRetStr = [Value1]\r\n"
               u"\tElseIf [condition-n] Then\r\n\t\tRetStr = [Value2]\r\n\tElse\r\n\t\tRetStr = [Value3]\r\n"
               u"\tEnd If \r\n\tFunctionName = RetStr\r\nEnd Function\r\n";
    return u"function FunctionName()\r\n{\r\n\tvar varTemp;\r\n\t;\r\n\treturn varTemp;\r\n}\r\n";
}

int CScriptEditorDlg::GetInsertListKind(UINT nID)
{
    for (const ScInsert& i : kScInserts)
        if (i.nID == nID)
            return i.nListKind;
    return -1;
}

void CScriptEditorDlg::SetOperatorTexts(int nLanguage)
{
    for (int i = 0; i < kOperatorCount; ++i)
        m_operators[i] = nLanguage == 1 ? kScOperators[i].pszVBScript : kScOperators[i].pszJScript;
}

CString CScriptEditorDlg::GetOperatorText(UINT nID) const
{
    // The range test keeps the subtraction below inside m_operators.
    if (nID < kFirstOperatorID || nID > kLastOperatorID)
        return CString();
    return m_operators[nID - kFirstOperatorID];
}

// With no selection DDX_CBIndex stores -1 in the index members, which is why code using them as
// subscripts goes through ScIndex.
void CScriptEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kScriptID, m_strScript);
    DDX_CBIndex(pDX, kScriptTypeID, m_nScriptType);
    DDX_CBIndex(pDX, kLanguageID, m_nLanguage);
}

CEdit* CScriptEditorDlg::GetScriptEdit() const { return dynamic_cast<CEdit*>(GetDlgItem(kScriptID)); }

BOOL CScriptEditorDlg::OnInitDialog()
{
    SetWindowText(VdText(3540, u"Script Editor"));
    for (const ScInsert& i : kScInserts) {
        ChangeCtrlText(i.nID, i.nTextID, u"", u"");
        SubClassButton(i.nID, i.nImage, 0, 24, 24);
    }
    auto* pType = dynamic_cast<CComboBox*>(GetDlgItem(kScriptTypeID));
    auto* pLanguage = dynamic_cast<CComboBox*>(GetDlgItem(kLanguageID));
    if (pType && pType->GetCount() == 0) {
        pType->AddString(VdText(3740, u"Script Sentence").GetString());
        pType->AddString(VdText(3741, u"Return Value Function").GetString());
    }
    if (pLanguage && pLanguage->GetCount() == 0) {
        pLanguage->AddString(u"JScript");
        pLanguage->AddString(u"VBScript");
    }
    // The first language whose text begins with the stored name (letter case ignored).
    m_nLanguage = 0;
    // Only as many letters as the stored name has are compared: "vb" selects VBScript. An empty
    // name matches the first entry, and an unknown one leaves index 0.
    if (pLanguage)
        for (int i = 0; i < pLanguage->GetCount(); ++i) {
            CString s;
            pLanguage->GetLBText(i, s);
            if (s.Left(m_strLanguage.GetLength()).CompareNoCase(m_strLanguage) == 0) {
                m_nLanguage = i;
                break;
            }
        }
    // The base call moves the members into the controls, so the combos must be filled and
    // m_nLanguage settled before it; otherwise the index would have no entry to select.
    CCenteredDialog::OnInitDialog();
    SetOperatorTexts(m_nLanguage);
    return TRUE;
}

BOOL CScriptEditorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if ((nID == kScriptTypeID || nID == kLanguageID) && nCode == CBN_SELCHANGE) {
        OnSelectionChanged();
        return TRUE;
    }
    // This range is one id wider at each end than the operators. Ids 3980 and 3999 are consumed
    // here too, but OnOperator inserts nothing for them.
    if (nCode == BN_CLICKED && nID >= kFirstCommandID && nID <= kLastCommandID) {
        OnOperator(nID);
        return TRUE;
    }
    if (nCode == BN_CLICKED && GetInsertListKind(nID) >= 0) {
        OnInsertName(nID);
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

// The combos already show the new choice while the members still name the old one, so the old
// indices are read first. Going from JScript to VBScript as a sentence saves the edit into
// m_texts[0][0] and shows m_texts[0][1]. Edits made under each pairing thus survive switching back
// and forth.
void CScriptEditorDlg::OnSelectionChanged()
{
    const int nOldType = ScIndex(m_nScriptType), nOldLanguage = ScIndex(m_nLanguage);
    m_texts[nOldType][nOldLanguage] = GetDlgItemText(kScriptID);
    auto* pType = dynamic_cast<CComboBox*>(GetDlgItem(kScriptTypeID));
    auto* pLanguage = dynamic_cast<CComboBox*>(GetDlgItem(kLanguageID));
    m_nScriptType = pType ? pType->GetCurSel() : m_nScriptType;
    m_nLanguage = pLanguage ? pLanguage->GetCurSel() : m_nLanguage;
    m_strScript = m_texts[ScIndex(m_nScriptType)][ScIndex(m_nLanguage)];
    SetDlgItemText(kScriptID, m_strScript);
    if (ScIndex(m_nLanguage) != nOldLanguage)
        SetOperatorTexts(m_nLanguage);
}

void CScriptEditorDlg::OnOperator(UINT nID)
{
    if (nID < kFirstOperatorID || nID > kLastOperatorID)
        return;
    // TRUE makes the insertion undoable. The click took the focus, so it goes back to the edit and
    // typing can continue after the operator.
    if (CEdit* pEdit = GetScriptEdit()) {
        pEdit->ReplaceSel(GetOperatorText(nID).GetString(), TRUE);
        pEdit->SetFocus();
    }
}

// A cancelled dialog or an empty name leaves the script unchanged. The name Price goes in as
// [Price], over the current selection.
void CScriptEditorDlg::OnInsertName(UINT nID)
{
    CInsertVarDataDlg dlg(GetInsertListKind(nID), m_pTemplate, this);
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty())
        return;
    if (CEdit* pEdit = GetScriptEdit())
        pEdit->ReplaceSel((CString(u"[") + dlg.m_strName + u"]").GetString(), TRUE);
}

void CScriptEditorDlg::OnHelp() { ShellOpen(GetDocumentFilePath(u"ktscript.chm")); }

// Only the text on display leaves through m_strScript; what was typed under other pairings stays
// in m_texts. Without a selected language m_strLanguage keeps its earlier value.
void CScriptEditorDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (auto* pLanguage = dynamic_cast<CComboBox*>(GetDlgItem(kLanguageID)); pLanguage && m_nLanguage >= 0)
        pLanguage->GetLBText(m_nLanguage, m_strLanguage);
    EndDialog(IDOK);
}
