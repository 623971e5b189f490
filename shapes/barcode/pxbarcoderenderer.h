#pragma once
// The symbol of a barcode shape: encoded by zint after a setting changed, drawn with GDI+ into
// the rectangle the shape passes (bars or modules scaled to it, bind and box bars, Maxicode
// hexagons and rings, the EAN/UPC digit layout, plain text, turns by 45 degrees and mirrors).
// A symbol that zint rejects shows zint's text and the data under a red wash on screen; on a
// printer nothing of it is drawn and the error is recorded for the run.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"

#include <memory>
#include <string>
#include <vector>

class BarcodeColouring;
class CDC;
struct zint_symbol;

namespace Gdiplus {
struct RectF;
class Brush;
class Font;
class Graphics;
class GraphicsPath;
class Pen;
class SolidBrush;
}  // namespace Gdiplus

// What the renderer asks of the shape that owns it.
class BarcodeRendererOwner {
public:
    virtual ~BarcodeRendererOwner() = default;
    virtual Gdiplus::Brush* GetBarBrush() = 0;
    virtual Gdiplus::Brush* GetTextBrush() = 0;
    virtual Gdiplus::Font* GetTextFont() = 0;
    virtual Gdiplus::Font* GetSmallTextFont() = 0;
    // The owner's pen of the finder rings, with the width.
    virtual Gdiplus::Pen* GetRingPen(float fWidth) = 0;
    // The human-readable text as the shape formats it.
    virtual CString FormatDisplayText(const CString& strText) = 0;
    // 0 left, 1 middle, 2 right.
    virtual int GetTextHorzAlign() = 0;
    // TRUE when the text stands above the bars.
    virtual BOOL IsTextOnTop() = 0;
    // Who failed, for the errors of a printed run: the shape's name and the record (from 0,
    // -1 without one).
    virtual void DescribeForErrors(CString& strShape, int& nRecord) = 0;
    // Sets up the security colouring of a drawing over the symbol's rectangle; none by default.
    virtual void PrepareColouring(BarcodeColouring& colouring, const CRect& rcSymbol)
    {
        (void)colouring;
        (void)rcSymbol;
    }
};

// A symbol that could not be printed.
struct BarcodePrintError {
    CString shape;
    int record;
    CString text;
};

// The errors of the symbols printed since the last clear, in order (the first thousand), and
// how many there were.
const std::vector<BarcodePrintError>& GetBarcodePrintErrors();
std::size_t GetBarcodePrintErrorCount();
void ClearBarcodePrintErrors();
// A symbol of another kind of barcode shape that could not be printed.
void AddBarcodePrintError(const BarcodePrintError& error);

class BarcodeSymbolRenderer {
public:
    BarcodeSymbolRenderer();
    ~BarcodeSymbolRenderer();
    BarcodeSymbolRenderer(const BarcodeSymbolRenderer&) = delete;
    BarcodeSymbolRenderer& operator=(const BarcodeSymbolRenderer&) = delete;

    void SetOwner(BarcodeRendererOwner* pOwner) { m_pOwner = pOwner; }
    // The settings of the other renderer; the symbol is encoded anew at the next drawing.
    void CopySettings(const BarcodeSymbolRenderer& other);

    // Setters that change a value mark the symbol for encoding.
    void SetSymbologyId(int n);
    void SetSymbology(int n);
    void SetData(const CString& s);
    void SetPrimary(const CString& s);
    void SetMirror(int n);
    void SetOutputOptions(int n);
    // Clamped to 1..20.
    void SetBorderWidth(int n);
    void SetOption2(int n);
    void SetOption1(int n);
    void SetPdf417Option3(int n);
    void SetInputMode(int n);
    void SetWhitespaceWidth(int n);
    void SetShowText(int n);
    void SetCharSpacing(int n);
    void SetBarGap(float f);
    void SetDirection(int n);
    // Assigned without encoding anew.
    void SetLeadDigitOffset(int n) { m_nLeadDigitOffset = n; }
    void SetTextYOffset(int n) { m_nTextYOffset = n; }
    void SetSmallOuterDigits(int n) { m_nSmallOuterDigits = n; }

    int GetSymbologyId() const { return m_nSymbologyId; }
    int GetSymbology() const { return m_nSymbology; }
    const CString& GetData() const { return m_strData; }
    const CString& GetPrimary() const { return m_strPrimary; }
    int GetMirror() const { return m_nMirror; }
    int GetOutputOptions() const { return m_nOutputOptions; }
    int GetBorderWidth() const { return m_nBorderWidth; }
    int GetOption2() const { return m_nOption2; }
    int GetOption1() const { return m_nOption1; }
    int GetPdf417Option3() const { return m_nPdf417Option3; }
    int GetInputMode() const { return m_nInputMode; }
    int GetWhitespaceWidth() const { return m_nWhitespaceWidth; }
    int GetShowText() const { return m_nShowText; }
    int GetCharSpacing() const { return m_nCharSpacing; }
    float GetBarGap() const { return m_fBarGap; }
    int GetDirection() const { return m_nDirection; }
    int GetLeadDigitOffset() const { return m_nLeadDigitOffset; }
    int GetTextYOffset() const { return m_nTextYOffset; }
    int GetSmallOuterDigits() const { return m_nSmallOuterDigits; }

    // Encodes when a setting changed since the last encoding.
    void EncodeSymbol();
    void DrawSymbol(CDC* pDC, CRect rect);

    // The state of the last encoding and drawing.
    BOOL NeedsEncoding() const { return m_bNeedsEncoding; }
    const CString& GetErrorText() const { return m_strError; }
    // The two lines an error shows in the symbol's place: the reason, and the input data.
    void DrawMessage(CDC* pDC, const CRect& rect, const CString& strReason, const CString& strData);
    const CString& GetHumanReadableText() const { return m_strText; }
    int GetEncodeCount() const { return m_nEncodeCount; }
    float GetModuleSize() const { return m_fModuleSize; }
    const CRect& GetDrawnRect() const { return m_rcDrawn; }
    // Columns and rows of the encoded symbol, and whether a module is dark.
    int GetSymbolWidth() const;
    int GetSymbolRows() const;
    BOOL IsModuleSet(int nRow, int nColumn) const;
    // The finder rings of the last Maxicode drawing: centre and radii, in pixels.
    struct Rings {
        float cx = 0, cy = 0, r[3] = {0, 0, 0};
    };
    const Rings& GetMaxicodeRings() const { return m_rings; }
    const BarcodeColouring& GetColouring() const { return *m_pColouring; }

private:
    void MarkChanged() { m_bNeedsEncoding = TRUE; }
    template <class T>
    void Assign(T& member, const T& value)
    {
        if (!(member == value)) {
            member = value;
            MarkChanged();
        }
    }
    BOOL ConvertInput(std::string& strData, std::string& strPrimary);
    BOOL CheckEanInput(std::string& strData, std::string& strPrimary);
    void PrepareDrawing();
    void DrawError(CDC* pDC, const CRect& rect) { DrawMessage(pDC, rect, m_strError, m_strData); }
    void RecordPrintError();
    void AddModuleRect(float x, float y, float w, float h, bool bModule, bool bInColumns = true);
    // A bar or module rectangle of the main colour: r in device units, and (x, y, w, h) the
    // same in modules from the symbol's top left corner.
    void AddBar(const Gdiplus::RectF& r, float x, float y, float w, float h);
    void DrawTextBand(const CString& strText, float x, float y, float w, float h);
    void DrawDigitGroup(const CString& strText, float x, float y, float w, float h, bool bSmall);
    void DrawTextRun(const CString& strText, float l, float t, float w, float baseline, int nAlign, bool bSmall);
    void DrawEanUpc(int c0);
    void DrawMaxicode(const CRect& rect);
    float GetRotationAngle() const;
    void GetRotationOffset(float l, float t, float w, float h, float& dx, float& dy) const;
    bool IsEanUpcFamily() const;
    bool HasPlainText(const CString& s) const { return !IsEanUpcFamily() && !s.IsEmpty(); }
    bool IsBox() const { return m_nOutputOptions == 4; }

    // Settings.
    int m_nSymbology = 20;
    CString m_strData, m_strPrimary;
    int m_nMirror = 0, m_nOutputOptions = 0, m_nBorderWidth = 1, m_nOption2 = 0, m_nOption1 = -1;
    int m_nPdf417Option3 = 928, m_nInputMode = 0;
    int m_nWhitespaceWidth = 0;
    int m_nTextYOffset = 0, m_nLeadDigitOffset = 0, m_nSmallOuterDigits = 1;
    int m_nSymbologyId = 32;
    int m_nShowText = 1, m_nCharSpacing = 4;
    float m_fBarGap = 0.0f;
    int m_nDirection = 0;

    // Encoding.
    zint_symbol* m_pSymbol = nullptr;
    BOOL m_bNeedsEncoding = TRUE;
    CString m_strError;
    CString m_strText;
    std::vector<float> m_rowHeights;
    int m_nEncodeCount = 0;

    // Drawing.
    BarcodeRendererOwner* m_pOwner = nullptr;
    int m_nCategory = 0;
    Gdiplus::Brush* m_pBarBrush = nullptr;
    Gdiplus::Brush* m_pTextBrush = nullptr;
    Gdiplus::Font* m_pTextFont = nullptr;
    Gdiplus::Font* m_pSmallFont = nullptr;
    std::unique_ptr<Gdiplus::SolidBrush> m_pWash;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pPath;  // the main colour's modules under colouring
    std::vector<Gdiplus::RectF> m_bars;               // the same without colouring
    std::vector<Gdiplus::RectF> m_moduleBars;         // the bars in modules from (m_fXOffset, m_fTop)
    bool m_bColoured = false;
    Gdiplus::Graphics* m_pGraphics = nullptr;
    CRect m_rcDrawn;
    float m_fDigitWidth = 0, m_fDigitHeight = 0;
    // The font the digit's box was measured in.
    bool m_bMeasured = false;
    float m_fMeasuredSize = 0;
    int m_nMeasuredStyle = 0, m_nMeasuredUnit = 0;
    CString m_strMeasuredFace;
    // The advances of the plain characters in one font, measured as they are first drawn.
    struct CharAdvances {
        CString strFace;
        float fSize = 0;
        int nStyle = -1, nUnit = -1;
        float adv[128];
    };
    CharAdvances m_advances[2];  // the text font, the small font
    float CharAdvance(Gdiplus::Font* pFont, CharAdvances& cache, char16_t ch);
    float m_fModuleSize = 0;
    float m_fXOffset = 0, m_fYOffset = 0;
    float m_fTop = 0;  // the symbol's top edge, where m_fYOffset starts
    int m_nHeight = 0;  // of the bars, in modules
    float m_fBottomRowY = 0;
    Rings m_rings;
    std::unique_ptr<BarcodeColouring> m_pColouring;
};
