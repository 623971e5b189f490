#pragma once
// The expression kinds whose value the expression makes itself: a constant text with variable
// tokens, the current date and time shifted per record, a serial number and a random text.
#include "express/pxexpressbase.h"

#include <unordered_map>

class COleDateTime;

class CPXExpressConstant : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressConstant)
public:
    CPXExpressConstant();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    // The text with its "[name]" tokens replaced for the record; empty without an owner.
    CString Compute(int nRecord) override;

    CString m_strText;
};

// The date and the time kinds share their fields and record.
class CPXExpressDateBase : public CPXExpressBase {
public:
    // Offset modes and step directions (the two code sets differ).
    enum { offsetNone = 0, offsetAdd = 1, offsetSubtract = 2 };
    enum { stepAdd = 0, stepSubtract = 1 };

    void Serialize(CArchive& ar) override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    CString Compute(int nRecord) override;

    int m_nOption1 = 1;
    int m_nOption2 = 0;
    int m_nOffsetMode = offsetNone;
    int m_nOffsetAmount = 0;
    int m_nOffsetUnit = 0;
    int m_nUpperCase = 0;
    CString m_strPicture;
    int m_nRecordsPerStep = 1;
    int m_nStepDirection = stepAdd;
    int m_nStepAmount = 0;
    int m_nStepUnit = 0;

protected:
    explicit CPXExpressDateBase(int nKind);
    void CopySettingsTo(CPXExpressDateBase* p) const;
    // Shifts the moment by n units (negative n shifts the other way); FALSE when the result
    // is not a valid date.
    virtual bool Shift(COleDateTime& dt, int nUnit, long long n) const = 0;
    virtual bool FormatMoment(const COleDateTime& dt, CString& out) const = 0;
};

// Units: 0 days, 1 months, 2 years.
class CPXExpressDate : public CPXExpressDateBase {
    DECLARE_SERIAL(CPXExpressDate)
public:
    CPXExpressDate();
    CFOBaseProperties* Clone() const override;

protected:
    bool Shift(COleDateTime& dt, int nUnit, long long n) const override;
    bool FormatMoment(const COleDateTime& dt, CString& out) const override;
};

// Units: 0 seconds, 1 minutes, 2 hours.
class CPXExpressTime : public CPXExpressDateBase {
    DECLARE_SERIAL(CPXExpressTime)
public:
    CPXExpressTime();
    CFOBaseProperties* Clone() const override;

protected:
    bool Shift(COleDateTime& dt, int nUnit, long long n) const override;
    bool FormatMoment(const COleDateTime& dt, CString& out) const override;
};

// Month arithmetic that keeps the day of month: (y, m) plus or minus k months. FALSE when the
// day does not exist in the target month or the date cannot be held.
bool AddMonthsKeepDay(COleDateTime& dt, long long nMonths);

class CPXExpressSerial : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressSerial)
public:
    CPXExpressSerial();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    // A limit that reads as 0 or less means no limit.
    CString Compute(int nRecord) override;

    int m_nOption1 = 0;
    CString m_strStart = u"1";
    int m_nDirection = 1;  // 1 up, anything else down
    int m_nRepeat = 1;
    int m_nStep = 1;
    CString m_strLimit = u"2147483647";
    CString m_strRestart = u"0";
    int m_nWidth = 8;
    int m_nFill = 0;  // 0 "0", 1 " ", else no fill
};

// The integer at the start of a text: an optional sign and decimal digits; no digits give 0.
long long ParseLeadingInteger(const CString& str);

class CPXExpressRandom : public CPXExpressBase {
    DECLARE_SERIAL(CPXExpressRandom)
public:
    enum { nMinLength = 1, nMaxLength = 40 };

    CPXExpressRandom();
    void Serialize(CArchive& ar) override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqualSettings(const CPXExpressBase* pOther) const override;
    // A record keeps the value it got first until Reset.
    CString Compute(int nRecord) override;
    // Forgets the values of the records (the last value stays).
    void Reset() override;

    int m_nOption1 = 0;
    int m_nOption2 = 0;
    int m_nOption3 = 100;
    int m_nLength = 10;
    int m_nOption5 = 0;
    int m_nUseDigits = 1;
    int m_nUseLower = 0;
    int m_nUseUpper = 0;
    int m_nUseOwn = 0;
    CString m_strOwnChars;

    const CString& GetLastRandom() const { return m_strLastRandom; }

protected:
    CString m_strLastRandom;
    std::unordered_map<int, CString> m_cache;
};
