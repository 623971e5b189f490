#pragma once
// Insert Variable Data: a data field, a named expression, a share name, a system variable or a
// function of the template, with a preview of values or a description.
#include "controls.h"
#include "controls/centereddialog.h"
#include "controls/iconlistbox.h"

class CExtTabModelManager;

class CInsertVarDataDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CInsertVarDataDlg)
public:
    enum { IDD = 3430 };
    enum { kindDataField = 0, kindUserVariable = 1, kindShareName = 2, kindGlobalVariable = 3, kindGlobalFunction = 4 };
    static constexpr UINT kListID = 3797, kFindID = 3957, kCaptionID = 3952, kPreviewID = 3955,
                          kPreviewCaptionID = 3960, kDescriptionID = 3956;
    static constexpr UINT kItemIconID = 3667;
    // Records shown in the preview.
    static constexpr int kPreviewRecords = 25;

    CInsertVarDataDlg(int nListKind, CExtTabModelManager* pTemplate, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // No selected item ends as Cancel.
    void OnOK() override;

    // The chosen name becomes the selected item's text (the first item's when none is
    // selected) and the preview or the description follows it.
    void OnSelChangeList();
    // Asks for a text and selects the next item after the selection that holds it; no wrap.
    void OnFind();
    // The next item after nAfter whose text contains the text (letter case counts); -1.
    int FindNextItem(int nAfter, const CString& strText) const;
    // The text shown for the item: values of records 0-24, or the description.
    CString MakePreviewText(int nItem) const;

    CIconListBox& GetList() { return m_list; }
    static CString GetTitleWord(int nListKind);

    int m_nListKind;
    CString m_strName;

private:
    void FillList();
    CExtTabModelManager* m_pTemplate;
    CIconListBox m_list;
};
