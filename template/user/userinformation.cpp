/*
 * Moves a user's details between a record in memory, an XML file named after the user and the
 * texts of a dialog. The field index ties these together: kFields gives each index its XML name
 * and label, and the form keeps its edits in the same order. Each load and save works out the path
 * from the shared user name, so that name has to be set first. The form copies the record into its
 * edits at the start and back only on OK.
 */
#include "user/userinformation.h"

#include "nqxml.h"
#include "programfolders.h"

namespace {

struct FieldInfo {
    const char16_t* pszXmlName;
    UINT nLabelId;
    const char16_t* pszLabel;
    UINT nEditId;
};

// The row position is the field index, so the order here must match kEditIds and the Logo index in
// OnBrowseLogo. Index 3, for instance, is Birthday with edit 3866, and kEditIds[3] is 3866 too.
const FieldInfo kFields[kUserInfoFieldCount] = {
    {u"FirstName", 3513, u"My First Name", 3871},
    {u"LastName", 3515, u"My Last Name", 3872},
    {u"Mobile", 3517, u"My Mobile", 3875},
    {u"Birthday", 3508, u"My Birthday", 3866},
    {u"JobTitle", 3514, u"My Job Title", 3880},
    {u"OrgName", 3518, u"My Org Name", 3876},
    {u"Country", 3510, u"My Country", 3868},
    {u"State", 3521, u"My State", 3879},
    {u"City", 3509, u"My City", 3867},
    {u"AddressLine1", 3506, u"My Address Line1", 3864},
    {u"AddressLine2", 3507, u"My Address Line2", 3865},
    {u"Postal", 3520, u"My Postal", 3878},
    {u"Phone", 3519, u"My Phone", 3877},
    {u"Fax", 3512, u"My Fax", 3870},
    {u"Website", 3522, u"My Website", 3881},
    {u"Email", 3511, u"My Email", 3869},
    {u"Logo", 3516, u"My Logo", 3873},
};

bool ValidIndex(int n) { return n >= 0 && n < kUserInfoFieldCount; }

}  // namespace

CString UserInformation::GetField(int nIndex) const { return ValidIndex(nIndex) ? m_fields[nIndex] : CString(); }

void UserInformation::SetField(int nIndex, const CString& strText)
{
    if (ValidIndex(nIndex))
        m_fields[nIndex] = strText;
}

void UserInformation::Clear()
{
    for (CString& s : m_fields)
        s.Empty();
}

CString UserInformation::GetXmlName(int nIndex)
{
    return ValidIndex(nIndex) ? CString(kFields[nIndex].pszXmlName) : CString();
}

CString& SignedInUserName()
{
    // Created on the first call and shared from then on; callers get a reference, so assigning to
    // it changes the user for the whole process.
    static CString s;
    return s;
}

CString& SignedInUserLevel()
{
    static CString s;
    return s;
}

UserInformation& TheUserInformation()
{
    static UserInformation info;
    return info;
}

UINT GetUserInfoFieldLabelId(int nIndex) { return ValidIndex(nIndex) ? kFields[nIndex].nLabelId : 0; }

CString GetUserInfoFieldLabel(int nIndex)
{
    if (!ValidIndex(nIndex))
        return CString();
    CString str;
    // The string table comes first; the built-in text serves only when the lookup fails.
    if (!AfxLookupStringResource(kFields[nIndex].nLabelId, str))
        str = kFields[nIndex].pszLabel;
    return str;
}

CString GetUserInformationFilePath()
{
    const CString& strUser = SignedInUserName();
    // The user name names the file: it must stay one plain name inside the Config folder.
    if (strUser.IsEmpty() || strUser.FindOneOf(u"/\\") >= 0 || strUser == u"." || strUser == u"..")
        return CString();
    return GetConfigFilePath(strUser + u".xml");
}

BOOL LoadUserInformation(UserInformation& record)
{
    const CString strPath = GetUserInformationFilePath();
    if (strPath.IsEmpty())
        return FALSE;
    CNQXml xml;
    if (!xml.Load(strPath))
        return FALSE;
    CNQXmlNode users = xml.SelectNodes(u"Information/User");
    if (users.IsEmpty() || users.GetNodeCount() < 1)
        return FALSE;
    CNQXmlNode user = users.GetItemNode(0);
    // Reached only with a User element at hand. Every index is written, so no earlier text in the
    // record outlasts a successful load.
    for (int i = 0; i < kUserInfoFieldCount; ++i)
        record.SetField(i, user.GetNodeString(kFields[i].pszXmlName, u""));
    return TRUE;
}

BOOL SaveUserInformation(const UserInformation& record)
{
    const CString strPath = GetUserInformationFilePath();
    if (strPath.IsEmpty())
        return FALSE;
    CNQXml xml;
    if (!xml.CreateRoot(u"Information") || !xml.AddChildElement(u"User"))
        return FALSE;
    // A node that cannot be added ends the save before SaveXml, so a half-built document is not
    // written out.
    for (int i = 0; i < kUserInfoFieldCount; ++i)
        if (!xml.AddChildTextNode(kFields[i].pszXmlName, record.GetField(i)))
            return FALSE;
    xml.ReturnToParent();
    return xml.SaveXml(strPath);
}

const UINT CUserInfoForm::kEditIds[kUserInfoFieldCount] = {3871, 3872, 3875, 3866, 3880, 3876, 3868, 3879, 3867,
                                                          3864, 3865, 3878, 3877, 3870, 3881, 3869, 3873};

CUserInfoForm::CUserInfoForm(UserInformation& record) : m_record(record) {}

int CUserInfoForm::IndexOfEdit(UINT nId) const
{
    for (int i = 0; i < kUserInfoFieldCount; ++i)
        if (kEditIds[i] == nId)
            return i;
    return -1;
}

void CUserInfoForm::OnInitDialog()
{
    for (int i = 0; i < kUserInfoFieldCount; ++i)
        m_edits[i] = m_record.GetField(i);
}

void CUserInfoForm::OnBrowseLogo(const std::function<CString()>& chooseFile)
{
    if (!chooseFile)
        return;
    const CString strPath = chooseFile();
    // 16 is the Logo row of kFields. The path goes only into the edit; the record gets it in OnOK.
    if (!strPath.IsEmpty())
        m_edits[16] = strPath;
}

BOOL CUserInfoForm::OnOK()
{
    for (int i = 0; i < kUserInfoFieldCount; ++i)
        m_record.SetField(i, m_edits[i]);
    return SaveUserInformation(m_record);
}

CString CUserInfoForm::GetEditText(UINT nId) const
{
    const int i = IndexOfEdit(nId);
    return i < 0 ? CString() : m_edits[i];
}

void CUserInfoForm::SetEditText(UINT nId, const CString& strText)
{
    const int i = IndexOfEdit(nId);
    if (i >= 0)
        m_edits[i] = strText;
}
