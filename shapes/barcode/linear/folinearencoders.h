#pragma once
// The linear symbologies of the barcode shape: each encoder fills its alphabet and pattern map
// and adds its start, stop, guard and check characters; drawing and fitting are the base's.
#include "vdp/fobarcodeencoder.h"

#include <string>
#include <vector>

// ---- Codabar, 2 of 5, Code 39 and Code 93: patterns of 'n' (one module) and 'w' (wide)

class FOCodabarEncoder : public FOBarcodeEncoder {
public:
    FOCodabarEncoder();
    bool GetFlag() override { return false; }
    void SetFlag(const bool&) override {}
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"1234567890-$:/.+"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    float GetElementWidth(TCHAR chElement) override;
    // 0 none, 1 A, 2 B, 3 C, 4 D around the text.
    void SetStartStopIndex(int nIndex) { m_nStartStop = nIndex; }

private:
    int m_nStartStop = 1;
    float m_fWideRatio = 2.0f;
};

class FOIndustrial2of5Encoder : public FOBarcodeEncoder {
public:
    FOIndustrial2of5Encoder();
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"1234567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    float GetElementWidth(TCHAR chElement) override;

protected:
    // Start and stop keys around the data.
    CString Frame(const CString& strText, TCHAR chStart, TCHAR chStop);
    float m_fWideRatio = 2.5f;
};

class FOMatrix2of5Encoder : public FOIndustrial2of5Encoder {
public:
    FOMatrix2of5Encoder();
    CString PrepareText(CString strText) override;
};

class FOInterleaved2of5Encoder : public FOBarcodeEncoder {
public:
    FOInterleaved2of5Encoder();
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"1234567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    float GetElementWidth(TCHAR chElement) override;
    // Digit pairs: the first on the bars, the second on the spaces.
    void EncodeWidths(CString strText, FOWidthArray* pWidths) override;

private:
    float m_fWideRatio = 3.0f;
};

class FOCode39Encoder : public FOBarcodeEncoder {
public:
    FOCode39Encoder();
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"1234567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    float GetElementWidth(TCHAR chElement) override;
    // Modulo 43 of the characters' alphabet indexes.
    virtual TCHAR ComputeCheckChar(CString strText);

protected:
    float m_fWideRatio = 3.0f;
};

class FOCode39ExtEncoder : public FOCode39Encoder {
public:
    FOCode39ExtEncoder();
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return FOBarcodeAscii(); }

private:
    CMapStringToString m_fullAscii{10};
};

// Code 93 always carries its two check characters C and K: decoders refuse it without them.
class FOCode93Encoder : public FOBarcodeEncoder {
public:
    FOCode93Encoder();
    bool GetFlag() override { return true; }
    void SetFlag(const bool&) override {}
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"1234567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    virtual TCHAR ComputeCheckChar(CString strText, CString strAlphabet, int nMaxWeight, int nModulus);

protected:
    // The characters in the order of their values; the shifts stand as '?', ':', '!' and '~'.
    CString m_strCheckAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%?:!~*";
};

class FOCode93ExtEncoder : public FOCode93Encoder {
public:
    FOCode93ExtEncoder();
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return FOBarcodeAscii(); }

private:
    CMapStringToString m_fullAscii{10};
};

// ---- Code 128, GS1-128, Code 11, MSI/Plessey and PostNet

// The characters that stand for the Code 128 values 96 to 106 in sets A and B (the last seven
// for 100 to 106 in set C), and FNC1 among them.
constexpr char16_t kCode128FirstMarker = u'\u00F5';
constexpr char16_t kCode128Fnc1Marker = u'\u00FB';

class FOCode128Encoder : public FOBarcodeEncoder {
public:
    FOCode128Encoder();
    bool GetFlag() override { return true; }
    void SetFlag(const bool&) override {}
    // Start, leading values, data, check value and stop, one character per value.
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override;
    CString GetSampleText() override { return u"1234567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    // Fixed set C takes only an even number of digits.
    bool IsValidText(CString strText) override;
    virtual int ComputeCheckValue(const std::u16string& values);
    virtual void AddLeadingValues(std::u16string& values) { (void)values; }

    // 0 for the automatic choice, 103, 104 or 105 for set A, B or C throughout.
    void SetFixedSet(int nSet) { m_nFixedSet = nSet; }
    int GetFixedSet() const { return m_nFixedSet; }
    int GetStartValue() const { return m_nStartValue; }

    // The data values; writes the start value.
    std::u16string EncodeValues(const CString& strText);
    std::u16string EncodeAuto(const CString& strText);
    // The set (103, 104 or 105) of the segment at the position and its length.
    int ChooseCodeSet(const CString& strText, int nStart, int& nLength);
    // Offset of the first run of four or more digits in the range (one more for an odd run),
    // -1 without one.
    int FindDigitRunStart(const CString& strText, int nStart, int nCount);
    std::u16string EncodeSegment(const CString& strText, int nStart, int nCount, int nSet);

protected:
    static int TableIndex(const char16_t* pTable, TCHAR ch);
    char16_t m_setA[107] = {};
    char16_t m_setB[107] = {};
    char16_t m_setC[107] = {};
    CString m_strSetA;
    CString m_strSetB;
    int m_nStartValue = 0;
    int m_nFixedSet = 0;
};

class FOEan128Encoder : public FOCode128Encoder {
public:
    FOEan128Encoder();
    // '#' stands for FNC1.
    CString PrepareText(CString strText) override;
    // The element strings with their identifiers in parentheses; the data alone, twenty
    // characters in groups of five, under the Chinese user interface.
    CString GetDisplayText(CString strText) override;
    void AddLeadingValues(std::u16string& values) override { values += char16_t(102); }
    // The text of the element string at the position, which it moves past it (-1 at the end).
    CString GetElementText(const CString& strText, int& nPos);

private:
    CString m_strPlaceholder = u"#";
};

class FOCode11Encoder : public FOBarcodeEncoder {
public:
    FOCode11Encoder();
    bool GetFlag() override { return true; }
    void SetFlag(const bool&) override {}
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"123-4567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    float GetElementWidth(TCHAR chElement) override { return chElement == u'w' ? 2.0f : 1.0f; }
};

class FOMsiPlesseyEncoder : public FOBarcodeEncoder {
public:
    FOMsiPlesseyEncoder();
    bool GetFlag() override { return m_nCheckDigits != 0; }
    void SetFlag(const bool&) override {}
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"1234567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    float GetElementWidth(TCHAR chElement) override { return chElement == u'w' ? 2.0f : 1.0f; }
    // The IBM modulo 10 digit.
    virtual TCHAR ComputeCheckChar(CString strText);
    void SetCheckDigitCount(int n) { m_nCheckDigits = n; }

private:
    int m_nCheckDigits = 1;
};

// Full and half bars two modules apart; an element's width is the empty share of its height.
class FOPostNetEncoder : public FOBarcodeEncoder {
public:
    FOPostNetEncoder();
    bool GetFlag() override { return true; }
    void SetFlag(const bool&) override {}
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"1234567890"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    float GetElementWidth(TCHAR chElement) override { return chElement == u'f' ? 0.0f : 0.5f; }
    float GetTotalWidth(const FOWidthArray* pWidths) override;
    void DrawBars(Gdiplus::Graphics* g, const FOWidthArray* pWidths, const Gdiplus::RectF* pBarRect,
                  const Gdiplus::RectF* pTextRect, FOBarcodeHost* pHost) override;
    virtual TCHAR ComputeCheckChar(CString strText);
};

// ---- EAN and UPC

class FOEan13Encoder : public FOBarcodeEncoder {
public:
    FOEan13Encoder();
    bool GetFlag() override { return true; }
    void SetFlag(const bool&) override {}
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CString GetSampleText() override { return u"123456789012"; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    CString FilterText(CString strText) override { return FOFitDigits(strText, 12); }
    // A text one digit longer than the data ends in its check digit, which must be right.
    bool IsValidText(CString strText) override;
    float GetLeadingWidth(Gdiplus::Graphics* g, FOBarcodeHost* pHost) override;
    void DrawText(Gdiplus::Graphics* g, Gdiplus::RectF textRect, FOBarcodeHost* pHost) override;
    // Guards (and UPC-A's outer digits) reach half the text band lower.
    void DrawBars(Gdiplus::Graphics* g, const FOWidthArray* pWidths, const Gdiplus::RectF* pBarRect,
                  const Gdiplus::RectF* pTextRect, FOBarcodeHost* pHost) override;

    virtual TCHAR ComputeCheckChar(CString strText) { return FOComputeMod10Check(strText); }
    virtual int GetCentreGuardIndex() { return 7; }
    virtual CString GetParityPattern(TCHAR chDigit);
    virtual void GetLongBarRanges(int ranges[4]);

protected:
    // The digits of the data as printed: the fitted text.
    CString GetFittedText(FOBarcodeHost* pHost) { return FilterText(pHost->GetBarcodeText()); }
    // The symbol of the text with its check digit, the first digit given by the left parities.
    CString PrepareWithCentre(const CString& strText, int nCentre);
    int DataDigits() { return FilterText(CString()).GetLength(); }
    Gdiplus::SolidBrush TextBrush(FOBarcodeHost* pHost);
    // The width of a digit in the host's font, measured once per font and resolution.
    float DigitWidth(Gdiplus::Graphics* g, TCHAR chDigit, FOBarcodeHost* pHost);

    CMapStringToString m_firstDigitParity{10};
    int m_nTextGap = 10;
    Gdiplus::StringFormat m_centreFormat{0};
    Gdiplus::StringFormat m_rightFormat{0};

private:
    // The font and resolution the digit widths were measured in; negative widths are unmeasured.
    struct DigitWidths {
        CString strFace;
        float fSize = 0, fDpi = 0;
        int nStyle = 0, nUnit = 0;
        float fWidth[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    } m_digitWidths;
};

class FOEan8Encoder : public FOEan13Encoder {
public:
    CString PrepareText(CString strText) override;
    CString GetSampleText() override { return u"1234567"; }
    CString FilterText(CString strText) override { return FOFitDigits(strText, 7); }
    float GetLeadingWidth(Gdiplus::Graphics*, FOBarcodeHost*) override { return 0.0f; }
    void DrawText(Gdiplus::Graphics* g, Gdiplus::RectF textRect, FOBarcodeHost* pHost) override;
    int GetCentreGuardIndex() override { return 5; }
    void GetLongBarRanges(int ranges[4]) override;
};

class FOUpcAEncoder : public FOEan13Encoder {
public:
    FOUpcAEncoder();
    CString GetSampleText() override { return u"12345678901"; }
    // Digits become thirteen: a '0', the eleven-digit number and its check digit. A whole
    // twelve-digit number keeps its digits; twelve from '0' with another check digit are the
    // form of older templates and stay as they are.
    CString FilterText(CString strText) override;
    bool IsValidText(CString strText) override;
    CString PrepareText(CString strText) override;
    float GetLeadingWidth(Gdiplus::Graphics* g, FOBarcodeHost* pHost) override;
    void DrawText(Gdiplus::Graphics* g, Gdiplus::RectF textRect, FOBarcodeHost* pHost) override;
    void GetLongBarRanges(int ranges[4]) override;
    virtual float GetCheckTextWidth(Gdiplus::Graphics* g, FOBarcodeHost* pHost);

protected:
    Gdiplus::StringFormat m_leftFormat{0};
};

class FOUpcEEncoder : public FOUpcAEncoder {
public:
    FOUpcEEncoder();
    bool GetFlag() override { return false; }
    CString PrepareText(CString strText) override;
    CString FilterText(CString strText) override { return FOFitDigits(strText, 10); }
    bool IsValidText(CString strText) override;
    float GetLeadingWidth(Gdiplus::Graphics* g, FOBarcodeHost* pHost) override;
    void DrawText(Gdiplus::Graphics* g, Gdiplus::RectF textRect, FOBarcodeHost* pHost) override;
    int GetCentreGuardIndex() override { return -1; }
    CString GetParityPattern(TCHAR chCheck) override;
    void GetLongBarRanges(int ranges[4]) override;
    float GetCheckTextWidth(Gdiplus::Graphics* g, FOBarcodeHost* pHost) override;
    virtual TCHAR GetNumberSystem() = 0;
    // The six digits of the number system and ten digits, empty when there is no such form.
    CString CompressToUpcE(const CString& strNumber);

protected:
    CMapStringToString m_checkParity{10};
};

class FOUpcE0Encoder : public FOUpcEEncoder {
public:
    FOUpcE0Encoder();
    CString GetSampleText() override { return u"01230000067"; }
    TCHAR GetNumberSystem() override { return u'0'; }
};

class FOUpcE1Encoder : public FOUpcEEncoder {
public:
    FOUpcE1Encoder();
    CString GetSampleText() override { return u"02340000089"; }
    TCHAR GetNumberSystem() override { return u'1'; }
};

class FOUpcSupplementEncoder : public FOBarcodeEncoder {
public:
    FOUpcSupplementEncoder();
    bool GetFlag() override { return true; }
    void SetFlag(const bool&) override {}
    CString PrepareText(CString strText) override;
    CString GetAlphabet() override { return m_strAlphabet; }
    CMapStringToString* GetPatternMap() override { return &m_patterns; }
    CString FilterText(CString strText) override { return FOFitDigits(strText, GetDigitCount()); }
    virtual int GetParityIndex(CString strText) = 0;
    virtual int GetDigitCount() = 0;
    virtual CString GetParityPattern(int nIndex);

protected:
    std::vector<CString> m_parities;
};

class FOUpcSupplement2Encoder : public FOUpcSupplementEncoder {
public:
    FOUpcSupplement2Encoder();
    CString GetSampleText() override { return u"34"; }
    int GetParityIndex(CString strText) override;
    int GetDigitCount() override { return 2; }
};

class FOUpcSupplement5Encoder : public FOUpcSupplementEncoder {
public:
    FOUpcSupplement5Encoder();
    CString GetSampleText() override { return u"67890"; }
    int GetParityIndex(CString strText) override;
    int GetDigitCount() override { return 5; }
};
