#pragma once
// The tagged value in which every numbered property travels.
#include "cstring.h"
#include "datetime.h"

class CArchive;

// Value kinds: which member of a FOPPropertyValue counts.
enum : int {
    FOP_KIND_BOOL = 0,
    FOP_KIND_STRING = 1,
    FOP_KIND_INT = 2,
    FOP_KIND_FLOAT = 3,
    FOP_KIND_DOUBLE = 4,
    FOP_KIND_DWORD = 5,
    FOP_KIND_DATETIME = 6,
    FOP_KIND_COLOR = 7,
};

class FOPPropertyValue {
public:
    // A flag holding TRUE; the date-time member holds the moment of construction.
    FOPPropertyValue();
    FOPPropertyValue(const FOPPropertyValue& other);
    FOPPropertyValue& operator=(const FOPPropertyValue& other) { return CopyFrom(other); }
    virtual ~FOPPropertyValue() = default;

    // Decides by this value's kind alone: the other value's kind is not compared.
    virtual BOOL IsEqual(const FOPPropertyValue& other) const;
    // Takes the other's kind and only the member of that kind; the other members stay.
    virtual FOPPropertyValue& CopyFrom(const FOPPropertyValue& other);

    BOOL EqualsValue(FOPPropertyValue other) const { return IsEqual(other) ? TRUE : FALSE; }

    // Kind first, then the member of that kind (nothing for a kind outside 0..7).
    void Serialize(CArchive& ar);
    // The older form: every member in declaration order, the kind last.
    void SerializeAllFields(CArchive& ar);

    // Set the kind and its member together.
    void SetBool(BOOL b) { m_nKind = FOP_KIND_BOOL; m_bValue = b; }
    void SetString(const CString& s) { m_nKind = FOP_KIND_STRING; m_strValue = s; }
    void SetInt(int n) { m_nKind = FOP_KIND_INT; m_nValue = n; }
    void SetFloat(float f) { m_nKind = FOP_KIND_FLOAT; m_fValue = f; }
    void SetDouble(double d) { m_nKind = FOP_KIND_DOUBLE; m_dValue = d; }
    void SetDWord(DWORD dw) { m_nKind = FOP_KIND_DWORD; m_dwValue = dw; }
    void SetDateTime(const COleDateTime& dt) { m_nKind = FOP_KIND_DATETIME; m_dtValue = dt; }
    void SetColor(COLORREF cr) { m_nKind = FOP_KIND_COLOR; m_crValue = cr; }

    // The value read as a kind. The number kinds (BOOL, int, float, double, 32-bit unsigned,
    // colour) convert among themselves (the 32-bit integer kinds keep their bits, fractions are
    // truncated toward zero, BOOL is whether the number is not 0); a date-time reads as its
    // double and a number as a date-time; a string reads only as a string. FALSE, the out
    // value untouched, when the kinds do not convert or the number does not fit the target.
    BOOL GetAsBool(BOOL& bOut) const;
    BOOL GetAsString(CString& strOut) const;
    BOOL GetAsInt(int& nOut) const;
    BOOL GetAsFloat(float& fOut) const;
    BOOL GetAsDouble(double& dOut) const;
    BOOL GetAsDWord(DWORD& dwOut) const;
    BOOL GetAsDateTime(COleDateTime& dtOut) const;
    BOOL GetAsColor(COLORREF& crOut) const;

    BOOL m_bValue = TRUE;
    CString m_strValue;
    int m_nValue = 0;
    float m_fValue = 0.0f;
    double m_dValue = 0.0;
    DWORD m_dwValue = 0;
    COleDateTime m_dtValue;
    COLORREF m_crValue = 0;
    int m_nKind = FOP_KIND_BOOL;
};
