#pragma once
// The branding record: how the processor presents itself (title, company, mail and web pages,
// help file, splash pictures, About comments), read from "Agency.xml" in the installation's
// "Config" folder; what the file leaves empty takes a built-in default.
#include "cstring.h"

class CAgencyInfo {
public:
    // The language value of Simplified Chinese, whose pages have a web address of their own.
    static constexpr int kChineseLanguage = 2052;
    static const char16_t kEnglishBaseAddress[];
    static const char16_t kChineseBaseAddress[];
    static const char16_t kSupportMail[];

    // All texts empty.
    CAgencyInfo() = default;
    // Reads the file (a missing or unreadable one gives every default) and fills the defaults;
    // nLanguage chooses the base web address of the default pages.
    void Load(int nLanguage);

    CString m_strHomePage;
    CString m_strSupportEMail;
    CString m_strSoftwareTitle;
    CString m_strCompanyName;
    CString m_strHelpPage;
    CString m_strTipsOfDay;
    CString m_strDownload;
    CString m_strSample;
    CString m_strSolutions;
    CString m_strDesignerSplash;
    CString m_strProcessorSplash;
    CString m_strComments;
};
