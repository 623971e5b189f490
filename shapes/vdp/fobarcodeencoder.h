#pragma once
// The base of the linear barcode encoders: the text is checked, turned into bar and space
// widths, fitted with its human-readable text into the shape's rectangle and drawn with GDI+;
// text or room that does not do draws an error message instead. Also the check-character
// helpers the symbologies share.
#include "coll.h"
#include "cstring.h"
#include "gdiplus.h"
#include "object.h"

#include <memory>

class CFODrawShape;

using FOWidthArray = CArray<float, float>;

// The layout a linear barcode shape keeps and its encoder reads; DrawBarcode writes the
// module width back when it fits the bars itself.
struct FOBarcodeLayout {
    int nBarAlignment = 1;         // 0 left, 1 centre, 2 right
    BOOL bFixedModuleWidth = FALSE;
    float fModuleWidth = 2.0f;     // device pixels per module
    int nMargin = 10;              // quiet zone at each end, along the bars
    BOOL bShowText = TRUE;
    int nOrientation = 0;          // 0 none, 1 180 degrees, 2 270 degrees, 3 90 degrees
};

// What an encoder asks of the shape it draws: the text, the layout and the shape whose
// properties give the text font, format and colours.
class FOBarcodeHost {
public:
    FOBarcodeHost();
    virtual ~FOBarcodeHost();
    FOBarcodeHost(const FOBarcodeHost&) = delete;
    FOBarcodeHost& operator=(const FOBarcodeHost&) = delete;

    // The text to encode for the current record.
    virtual CString GetBarcodeText() = 0;
    virtual CFODrawShape* GetPropertyShape() = 0;

    // The cached GDI+ font of P_ID_FONT_HEIGHT (9 without it), P_ID_FONT_FACENAME and the
    // style bits.
    Gdiplus::Font* GetTextFont();
    // The host's own format with its alignment set from P_ID_TEXT_HORZ and P_ID_TEXT_VERT.
    Gdiplus::StringFormat* GetTextFormat();
    COLORREF GetBarColor();   // P_ID_LINE_COLOR
    COLORREF GetTextColor();  // P_ID_FONT_COLOR

    FOBarcodeLayout m_layout;
    Gdiplus::StringFormat m_textFormat{0};
    Gdiplus::Status m_nFormatStatus = Gdiplus::Ok;
};

class FOBarcodeEncoder : public CObject {
public:
    FOBarcodeEncoder();
    ~FOBarcodeEncoder() override;
    FOBarcodeEncoder(const FOBarcodeEncoder&) = delete;
    FOBarcodeEncoder& operator=(const FOBarcodeEncoder&) = delete;

    virtual bool GetFlag() { return m_bCheck; }
    virtual void SetFlag(const bool& bValue) { m_bCheck = bValue; }
    // The text as encoded: start, stop, guard and check characters added, each a key of the
    // pattern map.
    virtual CString PrepareText(CString strText) = 0;
    virtual CString GetAlphabet() = 0;
    // What the shape draws when it has no text of its own.
    virtual CString GetSampleText() = 0;
    virtual CMapStringToString* GetPatternMap() = 0;
    // The modules of an element character: its digit value by default.
    virtual float GetElementWidth(TCHAR chElement);
    // The text fitted to the symbology's data length; unchanged by default.
    virtual CString FilterText(CString strText);
    virtual bool IsValidText(CString strText);
    // Room kept free before and after the bars.
    virtual float GetLeadingWidth(Gdiplus::Graphics* g, FOBarcodeHost* pHost);
    virtual float GetTrailingWidth(FOBarcodeHost* pHost);
    // The human-readable text.
    virtual CString GetDisplayText(CString strText);
    // One entry per element of the prepared text, in modules: bars at even indexes. Characters
    // without a pattern add nothing.
    virtual void EncodeWidths(CString strText, FOWidthArray* pWidths);
    virtual float GetTotalWidth(const FOWidthArray* pWidths);
    virtual void DrawText(Gdiplus::Graphics* g, Gdiplus::RectF textRect, FOBarcodeHost* pHost);
    // Bars filled in the line colour from the bar rectangle's left, then the text.
    virtual void DrawBars(Gdiplus::Graphics* g, const FOWidthArray* pWidths, const Gdiplus::RectF* pBarRect,
                          const Gdiplus::RectF* pTextRect, FOBarcodeHost* pHost);

    // The whole barcode of the host in the rectangle, or the error that stops it, drawn under
    // a translucent red fill.
    void DrawBarcode(Gdiplus::Graphics* g, Gdiplus::RectF rect, FOBarcodeHost* pHost);
    // The error DrawBarcode drew last ("CantFitToControl", "InvalidBarcodeText",
    // "InvalidTextFormat", "TextCantFitToBounds", "BarCantFitToBounds"), empty after a barcode.
    const CString& GetLastError() const { return m_strLastError; }

    // Every character of the text is in the alphabet (an empty text is).
    bool IsAlphabetText(CString strText);
    // The bars' rectangle in the area: left (0 and unknown values), centred (1) or right (2).
    Gdiplus::RectF AlignBars(Gdiplus::RectF area, float fBarsWidth, int nAlignment);
    // The text band above the bars when the format's line alignment is near, else below.
    void SplitTextBand(Gdiplus::RectF* pTextRect, Gdiplus::RectF* pBarRect, float fTextHeight,
                       const Gdiplus::StringFormat& format);
    void DrawMessage(Gdiplus::Graphics* g, Gdiplus::RectF rect, FOBarcodeHost* pHost, const CString& strMessage);
    float GetRotationAngle(FOBarcodeHost* pHost);
    Gdiplus::PointF GetRotationOffset(Gdiplus::RectF rect, FOBarcodeHost* pHost);
    void AppendPatternWidths(const CString& strPattern, FOWidthArray* pWidths);
    void DrawStringInRect(Gdiplus::Graphics* g, const CString& strText, const Gdiplus::Font* pFont,
                          const Gdiplus::RectF* pRect, const Gdiplus::StringFormat* pFormat,
                          const Gdiplus::Brush* pBrush);
    // The box of the text ("A" for an empty one) in the host's font.
    Gdiplus::RectF MeasureText(Gdiplus::Graphics* g, const CString& strText, FOBarcodeHost* pHost);
    float MeasureCharWidth(Gdiplus::Graphics* g, TCHAR ch, FOBarcodeHost* pHost, const Gdiplus::StringFormat& format);

protected:
    bool m_bCheck = true;
    CString m_strAlphabet;
    CMapStringToString m_patterns{10};
    std::unique_ptr<Gdiplus::SolidBrush> m_pErrorBrush;

private:
    void DrawError(Gdiplus::Graphics* g, const Gdiplus::RectF& rect, FOBarcodeHost* pHost, const char16_t* pszError,
                   const CString* pText);
    CString m_strLastError;
};

// The characters encoders build their alphabets from.
extern const char16_t* const FOBarcodeDigits;
extern const char16_t* const FOBarcodeCapitals;
// Codes 1 to 127 in code order.
const CString& FOBarcodeAscii();

// The modulo-10 check digit of the GS1 kind: weight 3 on the last digit and every second one
// leftwards from it, weight 1 on the others.
TCHAR FOComputeMod10Check(const CString& strDigits);
// From the last character leftwards with weights 1, 2 ... nMaxWeight, 1, 2 ...: the weighted
// sum of the characters' alphabet indexes, modulo the modulus, as a character of the alphabet.
// Characters outside the alphabet count nothing; 0 when there is no such character.
TCHAR FOComputeWeightedCheck(const CString& strText, const CString& strAlphabet, int nMaxWeight, int nModulus);
// Padded on the left with '0' to the length, or cut to its first nLength characters.
CString FOFitDigits(const CString& strText, int nLength);
