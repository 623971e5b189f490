#pragma once
// The installation's switches, shared by every user: "SystemConfig.xml" in the installation's
// "Config" folder, one child element of "Config" per field, in the order of the fields.

class CSystemConfig {
public:
    CSystemConfig() = default;

    // Reads the file; a missing or unreadable file leaves every field as it is, a missing
    // element sets its field to the default.
    void Load();
    // Writes every field; a failure is not reported.
    void Save() const;

    int m_nSecondPrint = 0;
    int m_nHigntData = 0;
    int m_nHeaderFooter = 0;
    int m_nMultiDbSupport = 0;
    int m_nNeedUserMGR = 0;    // 1: users sign in at start-up
    int m_nNotNeedPWD = 0;     // 1: they sign in without a password
    int m_nPDFResolution = 144;  // dpi of pictures made from PDF files
    int m_nUseMatchTray = 0;   // 1: page trays follow the printer's paper-kind trays
};

// The application's instance, loaded at start-up and after the options change.
CSystemConfig& GetSystemConfig();
