#pragma once
// The script editor: a script sentence or a return-value function in JScript or VBScript, with
// bracketed names inserted from the Insert Variable Data dialog and operators of the language.
#include "controls.h"
#include "controls/centereddialog.h"

class CExtTabModelManager;

class CScriptEditorDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CScriptEditorDlg)
public:
    enum { IDD = 3498 };
    static constexpr UINT kScriptTypeID = 3979, kLanguageID = 3978, kScriptID = 3912;
    static constexpr UINT kDataFieldsID = 3906, kUserVariableID = 3907, kGlobalVariableID = 3908,
                          kGlobalFunctionID = 3933, kShareNameID = 3874;
    static constexpr UINT kFirstCommandID = 3980, kFirstOperatorID = 3981, kLastOperatorID = 3998,
                          kLastCommandID = 3999;
    static constexpr int kOperatorCount = 18;

    explicit CScriptEditorDlg(CExtTabModelManager* pTemplate, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The language name becomes the selected language's text.
    void OnOK() override;
    void OnHelp() override;

    // The edit's text goes to the combination selected until now, the new one's text is shown.
    void OnSelectionChanged();
    // The operator texts of the language (1 VBScript, else JScript).
    void SetOperatorTexts(int nLanguage);
    // Ids outside the operators are ignored.
    void OnOperator(UINT nID);
    // Opens Insert Variable Data with the button's list kind; its name replaces the selection.
    void OnInsertName(UINT nID);
    CString GetOperatorText(UINT nID) const;
    // The list kind of an insert button; -1 for another id.
    static int GetInsertListKind(UINT nID);
    // The text a combination starts with.
    static CString GetDefaultText(int nScriptType, int nLanguage);
    // The language's name as the caller reads it.
    CString GetLanguageName() const { return m_nLanguage == 1 ? CString(u"VBScript") : CString(u"JScript"); }

    CString m_strScript;
    int m_nScriptType = 0;
    int m_nLanguage = 0;
    CString m_strLanguage = u"JScript";

private:
    CEdit* GetScriptEdit() const;
    CExtTabModelManager* m_pTemplate;
    CString m_texts[2][2];  // [script type][language]
    CString m_operators[kOperatorCount];
};
