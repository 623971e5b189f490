#pragma once
// The signed-in user's personal and company information: seventeen texts by field index,
// kept in "Config/<user>.xml", and the editing logic of the User Information dialog.
#include "cstring.h"

#include <functional>

constexpr int kUserInfoFieldCount = 17;

class UserInformation {
public:
    UserInformation() = default;

    // The text of a field; empty outside 0-16.
    CString GetField(int nIndex) const;
    // Ignored outside 0-16.
    void SetField(int nIndex, const CString& strText);
    void Clear();

    // "FirstName", "LastName", ... ; empty outside 0-16.
    static CString GetXmlName(int nIndex);

private:
    CString m_fields[kUserInfoFieldCount];
};

// Process-wide state of the signed-in user, empty until the sign-in fills it.
CString& SignedInUserName();
// The user's level; "0" marks the level that may select shapes stamped "0".
CString& SignedInUserLevel();
UserInformation& TheUserInformation();

// The label that stands for a field where a page shows bindings ("My First Name" ...), from the
// string table; empty outside 0-16.
CString GetUserInfoFieldLabel(int nIndex);
// String-table id of a field's label; 0 outside 0-16.
UINT GetUserInfoFieldLabelId(int nIndex);

// The file of the signed-in user, "" while nobody is signed in or when the name is no plain
// file name.
CString GetUserInformationFilePath();
// Fills the record from the user's file when it loads and holds a "User"; otherwise leaves
// the record as it was. TRUE when the record was filled.
BOOL LoadUserInformation(UserInformation& record);
// Writes all seventeen fields in index order; nothing is written while nobody is signed in.
// TRUE when the file was written.
BOOL SaveUserInformation(const UserInformation& record);

// The User Information dialog's logic: one edit per field (ids below), a browse button for the
// logo and OK and Cancel. The window shows the edits; this class holds their texts.
class CUserInfoForm {
public:
    enum { IDD = 3450, IDC_BROWSE_LOGO = 3722 };
    static const UINT kEditIds[kUserInfoFieldCount];

    explicit CUserInfoForm(UserInformation& record = TheUserInformation());

    // Every edit receives its field of the record.
    void OnInitDialog();
    // The chooser shows the picture open dialog and answers the chosen path ("" when none);
    // a chosen path goes into the Logo edit.
    void OnBrowseLogo(const std::function<CString()>& chooseFile);
    // The record takes the edits and the file is written; FALSE when it could not be.
    BOOL OnOK();
    // Nothing changes.
    void OnCancel() {}

    CString GetEditText(UINT nId) const;
    void SetEditText(UINT nId, const CString& strText);

private:
    int IndexOfEdit(UINT nId) const;

    UserInformation& m_record;
    CString m_edits[kUserInfoFieldCount];
};
