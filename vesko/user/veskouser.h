#pragma once
// The user library's sign-in: both calls fill the user name and the second user string that
// later questions about the user pass back.
#include "cstring.h"

// Asks who signs in (with a password unless nNotNeedPWD is 1); 0 when nobody did.
int GU_User_Login(CString& strUserName, CString& strUserKey, int nNotNeedPWD);
// No sign-in: the user of the session.
void GU_User_Login_NO(CString& strUserName, CString& strUserKey);
