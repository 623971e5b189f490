#include "manager/templatepassword.h"
#include "afxjoints.h"

#include "manager/extabmodelmanager.h"

#include <QCryptographicHash>

TemplatePromptHooks& TheTemplatePromptHooks()
{
    static TemplatePromptHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(TemplatePromptHooks, TheTemplatePromptHooks, pfnAskPassword, pfnMessageBox);

CString Sha1Hex(const CString& strText)
{
    const int nLength = strText.GetLength();
    QByteArray bytes;
    bytes.reserve(2 * nLength);
    for (int i = 0; i < nLength; ++i) {
        const auto ch = static_cast<char16_t>(strText[i]);
        bytes.append(static_cast<char>(ch & 0xFF));
        bytes.append(static_cast<char>(ch >> 8));
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int nChunks = (nLength + 31) / 32;
    for (int i = 0; i < nChunks; ++i) {
        const int nSize = (i < nChunks - 1 || nLength % 32 == 0) ? 32 : nLength % 32;
        // Always inside the 2L bytes: the last chunk starts at 64(c-1) and needs r <= L - 32(c-1).
        hash.addData(QByteArrayView(bytes.constData() + 64 * i, nSize));
    }
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    CString strHex;
    for (const char byte : hash.result()) {
        const auto b = static_cast<unsigned char>(byte);
        strHex += kDigits[b >> 4];
        strHex += kDigits[b & 0x0F];
    }
    return strHex;
}

BOOL IsPasswordDigest(const CString& strText)
{
    if (strText.GetLength() != 40)
        return FALSE;
    for (int i = 0; i < 40; ++i) {
        const char16_t ch = strText[i];
        const bool bHex = (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f');
        if (!bHex)
            return FALSE;
    }
    return TRUE;
}

namespace {

constexpr UINT kIdsOpenPasswordWrong = 3530;
constexpr UINT kIdsPermitPasswordWrong = 3529;
constexpr UINT kMbOk = 0x0;

CString LoadText(UINT nId, const char16_t* pszDefault)
{
    CString strText;
    if (!AfxLookupStringResource(nId, strText))
        strText = pszDefault;
    return strText;
}

void ShowMessage(const CString& strText)
{
    if (TheTemplatePromptHooks().pfnMessageBox)
        TheTemplatePromptHooks().pfnMessageBox(strText, kMbOk);
}

// Cancel, or no prompt installed: FALSE.
BOOL AskPassword(UINT nPrompt, CString& strTyped)
{
    strTyped.Empty();
    return TheTemplatePromptHooks().pfnAskPassword && TheTemplatePromptHooks().pfnAskPassword(nPrompt, strTyped);
}

}  // namespace

BOOL CExtTabModelManager::CheckTemplatePassword(const CString& strPath)
{
    CPXTemplateProperty& prop = m_templateProperty;
    if (prop.OpenPasswordOn == 0)
        return TRUE;
    if (!prop.OpenPasswordText.IsEmpty() && Sha1Hex(prop.OpenPasswordText) == prop.OpenPasswordHash)
        return TRUE;
    CString strTyped;
    if (!AskPassword(kPasswordPromptOpen, strTyped))
        return FALSE;
    // A stored text that is not a digest is compared as it stands.
    const bool bAccepted = Sha1Hex(strTyped) == prop.OpenPasswordHash ||
                           (!IsPasswordDigest(prop.OpenPasswordHash) && strTyped == prop.OpenPasswordHash);
    if (bAccepted) {
        prop.OpenPasswordText = strTyped;
        return TRUE;
    }
    CString strMessage;
    strMessage.Format(LoadText(kIdsOpenPasswordWrong,
                               u"Incorrect password, open the template file failed!\r\nRequested through the "
                               u"relevant personnel to obtain the correct password!\r\nfile:[%s]."),
                      strPath);
    ShowMessage(strMessage);
    return FALSE;
}

BOOL CExtTabModelManager::CheckOperationPassword()
{
    CPXTemplateProperty& prop = m_templateProperty;
    if (prop.PermitPasswordOn == 0)
        return TRUE;
    if (!prop.PermitPasswordText.IsEmpty() && Sha1Hex(prop.PermitPasswordText) == prop.PermitPasswordHash)
        return TRUE;
    CString strTyped;
    if (!AskPassword(kPasswordPromptPermit, strTyped))
        return FALSE;
    if (Sha1Hex(strTyped) == prop.PermitPasswordHash) {
        prop.PermitPasswordText = strTyped;
        return TRUE;
    }
    ShowMessage(LoadText(kIdsPermitPasswordWrong,
                         u"Password error, please obtain the correct password associated personnel!"));
    return FALSE;
}

void CExtTabModelManager::ShowDataCenter(const CString& strName)
{
    if (m_templateProperty.AllowDataCenter || CheckOperationPassword())
        m_sourceManager.ShowVDPDataCenter(strName);
}
