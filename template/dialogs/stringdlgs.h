#pragma once
// Small dialogs that ask for one text: Find String (a search text), Select String (one of a
// list of texts with their positions) and Name Setting (a new name that is not in use).
#include "coll.h"
#include "controls.h"
#include "controls/centereddialog.h"
#include "controls/iconlistbox.h"

class CFindStringDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CFindStringDlg)
public:
    enum { IDD = 3555 };
    static constexpr UINT kTextID = 3955;

    explicit CFindStringDlg(CWnd* pParent = nullptr);
    // Prefilled from the clipboard's text, trimmed and selected.
    BOOL OnInitDialog() override;
    // The typed text, trimmed.
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strFind;
};

class CSelectStringDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CSelectStringDlg)
public:
    enum { IDD = 3446 };
    static constexpr UINT kListID = 3827;

    explicit CSelectStringDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void AddHit(int nPosition, const CString& strText);
    int GetHitCount() const { return static_cast<int>(m_arTexts.GetSize()); }

    CArray<int, int> m_arPositions;
    CStringArray m_arTexts;
    int m_nPosition = 0;
    CString m_strText;

private:
    CIconListBox m_list;
};

class CNameSettingDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CNameSettingDlg)
public:
    enum { IDD = 3447 };
    static constexpr UINT kNameID = 3863;
    static constexpr UINT kEmptyID = 3491, kUsedID = 3500;

    explicit CNameSettingDlg(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // 0 when the name may be taken, else the message that refuses it.
    UINT CheckName() const;

    CStringArray m_arUsedNames;
    CString m_strName;
};
