#pragma once
// The expression kinds whose value comes from outside: a data field or linked values, the
// position in a run of equal values, a typed-in value, a script, a calculation, a shared
// value, a preset-data value and a user-information text. Without an owner they give "".
#include "express/pxexpressbase.h"

class CStringArray;

// The linked values joined into one text by the aggregate mode (0-10, 20 + k).
CString JoinLinkedValues(int nMode, const CStringArray& arValues);

class CPXExpressDB : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressDB)
public:
    CPXExpressDB();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    CString m_strField;
    int m_nLink = 0;
    CString m_strQuery3;
    CString m_strLinkValueField;
    CString m_strLinkTable;
    int m_nAggregate = 0;
    CString m_strQuery4;
    CString m_strQuery5;
};

class CPXExpressFieldPos : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressFieldPos)
public:
    CPXExpressFieldPos();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    CString m_strField;
};

class CPXExpressScreen : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressScreen)
public:
    enum { modeText = 0, modeDigits = 1, modeLetters = 2, modeNumber = 3 };

    CPXExpressScreen();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;
    // TRUE exactly when the text is not empty.
    BOOL ValidateInput(const CString& strText) const { return !strText.IsEmpty(); }

    CString m_strInput;  // not stored
    CString m_strPrompt;
    int m_nMode = modeText;
    int m_nMaxLength = 19;
    double m_dMultiplier = 1.0;
    int m_nRounding = 0;
    CString m_strPrefix;
    CString m_strSuffix;
    int m_nStage = 0;
};

class CPXExpressScript : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressScript)
public:
    CPXExpressScript();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    CString m_strLanguage = u"VBScript";
    CString m_strCode;
    int m_nRunMode = 0;
};

class CPXExpressCalculate : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressCalculate)
public:
    CPXExpressCalculate();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    CString m_strFormula;
    int m_nEmptyWhenZero = 1;
};

class CPXExpressShare : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressShare)
public:
    CPXExpressShare();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    CString m_strShareName;
};

class CPXExpressSystem : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressSystem)
public:
    CPXExpressSystem();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    CString m_strTable;
    CString m_strField;
};

class CPXExpressUserInfo : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressUserInfo)
public:
    CPXExpressUserInfo();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    int m_nIndex = 0;
};

// A file count, and the description of a file list for picture and PDF shapes. Names and
// folders from data are taken only inside the template's folder.
class CPXExpressFileCount : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressFileCount)
public:
    enum { modeNone = 0, modePattern = 1, modeLinked = 2 };

    CPXExpressFileCount();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    // The number of files selected for the template's current record.
    CString Compute(int nRecord) override;

    CString m_strPattern;
    CString m_strFolder;
    int m_nMode = modeNone;
    CString m_strLinkTable;
    CString m_strLinkValueField;
    CString m_strQuery3;
    CString m_strQuery4;
    CString m_strQuery5;
};
