#pragma once
// The settings of the template's e-form mode; stored last in the template file.
#include "cstring.h"
#include "object.h"

class CPXEFormProperty : public CObject {
    DECLARE_SERIAL(CPXEFormProperty)
public:
    enum { nCurrentVersion = 1 };

    CPXEFormProperty() = default;
    ~CPXEFormProperty() override = default;

    // Version, setting A, texts B to D, settings B to E; text A is not stored.
    void Serialize(CArchive& ar) override;

    int m_nVersion = nCurrentVersion;
    int m_nSettingA = 0;
    CString m_strTextA;  // never stored
    CString m_strTextB;
    CString m_strTextC;
    CString m_strTextD;
    int m_nSettingB = -1;
    int m_nSettingC = 1;
    int m_nSettingD = 4;
    int m_nSettingE = -1;
};
