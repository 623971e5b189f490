/*
 * Gives the session's user, taken from the environment, as the one signed in. The same name fills
 * both strings, so the key from a sign-in is what GU_User_Admin later compares with the session's
 * name. Nothing is stored between calls: the environment is read anew each time.
 */
#include "user/veskouser.h"

#include "winapp.h"

#include <QString>
#include <QtGlobal>

namespace {

CString VuSessionUser()
{
    // An unset and an empty variable read alike: an empty USER with LOGNAME=guest gives guest, and
    // with neither the name is User.
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    if (name.isEmpty())
        name = QStringLiteral("User");
    return CString::FromUtf8(name.toStdString());
}

}  // namespace

int GU_User_Login(CString& strUserName, CString& strUserKey, int nNotNeedPWD)
{
    // The session's user signs in once the question is confirmed; there is no user store yet,
    // so no password is checked.
    (void)nNotNeedPWD;
    const CString strUser = VuSessionUser();
    CString strText;
    strText.Format(u"Sign in as %s?", strUser.GetString());
    if (AfxMessageBox(strText, MB_OKCANCEL) != IDOK) {
        strUserName.Empty();
        strUserKey.Empty();
        return 0;
    }
    strUserName = strUser;
    strUserKey = strUser;
    return 1;
}

void GU_User_Login_NO(CString& strUserName, CString& strUserKey)
{
    strUserName = VuSessionUser();
    strUserKey = strUserName;
}

namespace {

int VuNoUserStore()
{
    AfxMessageBox(u"User administration needs a user store, which is not set up.", MB_OK);
    return 0;
}

}  // namespace

int GU_User_Add(int nNotNeedPWD)
{
    (void)nNotNeedPWD;
    return VuNoUserStore();
}

int GU_User_Delete(int nNotNeedPWD)
{
    (void)nNotNeedPWD;
    return VuNoUserStore();
}

int GU_User_Change(const CString& strUserName, int nNotNeedPWD)
{
    (void)strUserName, (void)nNotNeedPWD;
    return VuNoUserStore();
}

int GU_User_Admin(const CString& strUserKey)
{
    // An empty key, as a cancelled sign-in leaves it, answers 0.
    return !strUserKey.IsEmpty() && strUserKey == VuSessionUser() ? 1 : 0;
}
