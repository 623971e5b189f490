#pragma once
// The "Word Art Setting" dialog: the text, TrueType face, size, bold and italic of word art,
// with the text shown in that font.
#include "controls/centereddialog.h"

#include <memory>

class CFont;
class CFOViewCore;
struct FOPropDialogRun;

class CFOWordArtDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 29230, kSizeID = 28360, kFaceID = 28359, kTextID = 29235, kBoldID = 29233, kItalicID = 29234 };

    explicit CFOWordArtDlg(CWnd* pParent = nullptr);
    ~CFOWordArtDlg() override;

    // Values in, values out: the runner of the word-art dialog kind.
    static int RunFromValues(FOPropDialogRun& run);

    // The preview font again from the face, size, bold and italic.
    virtual void UpdatePreview();

    CString m_strText = u"Text";
    BOOL m_bBold = FALSE;
    BOOL m_bItalic = FALSE;
    int m_nSize = 144;
    CString m_strInitText = u"Text";
    int m_nInitSize = 144;
    BOOL m_bInitBold = FALSE;
    BOOL m_bInitItalic = FALSE;
    CString m_strInitFace = u"Arial";
    BOOL m_bChanged = FALSE;
    CFOViewCore* m_pView = nullptr;
    CString m_strFace = u"Arial";

    CComboBox& GetSizeCombo() { return m_comboSize; }
    CComboBox& GetFaceCombo() { return m_comboFace; }
    CFont* GetPreviewFont() const { return m_pPreviewFont.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnDestroy() override;
    void SelectText();

    CComboBox m_comboSize;
    CComboBox m_comboFace;
    CEdit m_editText;
    std::unique_ptr<CFont> m_pPreviewFont;
};
