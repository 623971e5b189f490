#pragma once
// The user library's sign-in: both calls fill the user name and the second user string that
// later questions about the user pass back.
#include "cstring.h"

// Asks who signs in (with a password unless nNotNeedPWD is 1); 0 when nobody did.
int GU_User_Login(CString& strUserName, CString& strUserKey, int nNotNeedPWD);
// No sign-in: the user of the session.
void GU_User_Login_NO(CString& strUserName, CString& strUserKey);

// User administration. There is no user store yet: each call tells the user so and answers 0.
int GU_User_Add(int nNotNeedPWD);
int GU_User_Delete(int nNotNeedPWD);
int GU_User_Change(const CString& strUserName, int nNotNeedPWD);
// Non-zero when the signed-in user (the second user string) administers users: the session's
// user does, as the only user there is.
int GU_User_Admin(const CString& strUserKey);
