#pragma once
// The barcode shape over zint (type 617): an edit-box form shape whose bound value becomes the
// data and primary texts of the chosen symbology; the renderer it owns encodes and draws them.
#include "barcode/pxbarcoderenderer.h"
#include "format/pxtextformats.h"
#include "forms/foeditboxshape.h"
#include "security/pxsecuritycolor.h"

#include <memory>
#include <vector>

class CPXBarcodeShapeEx : public CFOEditBoxShape, public BarcodeRendererOwner {
    DECLARE_SERIAL(CPXBarcodeShapeEx)
public:
    static constexpr int kTypeId = 617;
    static constexpr int kRecordVersion = 10;

    CPXBarcodeShapeEx();
    // The edit-box part, the renderer's settings, the formats and the security setting; the
    // copy encodes at its first drawing and has a ring pen of its own.
    CPXBarcodeShapeEx(const CPXBarcodeShapeEx& other);
    CPXBarcodeShapeEx& operator=(const CPXBarcodeShapeEx&) = delete;
    ~CPXBarcodeShapeEx() override;

    CFODrawShape* Copy() const override;
    // The edit-box record, then the barcode record (version 10; versions from 1 are read).
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Only the in-place control while one is open: the edit box's text is never drawn.
    void DrawEditContent(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;

    // The row's symbology id and zint symbology (-1 both for an id without a row).
    void SetSymbologyById(int nSymbologyId);
    // The row's samples become the data and primary, and the fixed text of binding kind 0.
    void ApplySymbologySample();
    // The data and primary from the bound value of the current record, before every drawing.
    void PrepareBarcodeData();
    // TRUE for a "[name]" text on a page: a value the page left unresolved.
    BOOL IsUnresolvedField(const CString& strText);

    BarcodeSymbolRenderer& GetRenderer() { return m_renderer; }
    CPXTextCutFormat& GetTextCutFormat() { return m_cutFormat; }
    CPXTextMaxFormat& GetTextMaxFormat() { return m_maxFormat; }
    CPXTextMaskFormat& GetTextMaskFormat() { return m_maskFormat; }
    CPXSecuritySetting& GetSecuritySetting() { return m_security; }
    const CString& GetCompositeSeparator() const { return m_strSeparator; }

    // What the renderer asks of its owner.
    Gdiplus::Brush* GetBarBrush() override;
    // A solid brush of the colour.
    Gdiplus::Brush* GetColorBrush(COLORREF cr);
    Gdiplus::Brush* GetTextBrush() override;
    Gdiplus::Font* GetTextFont() override;
    Gdiplus::Font* GetSmallTextFont() override;
    Gdiplus::Pen* GetRingPen(float fWidth) override;
    // The text through the cut, length and mask formats, unless it is an unresolved field.
    CString FormatDisplayText(const CString& strText) override;
    int GetTextHorzAlign() override;
    BOOL IsTextOnTop() override;
    void DescribeForErrors(CString& strShape, int& nRecord) override;
    // The security setting's colouring, its orders drawn anew while the shape asks for them.
    void PrepareColouring(BarcodeColouring& colouring, const CRect& rcSymbol) override;

private:
    void DrawBarcode(CDC* pDC);
    Gdiplus::Font* TextFont(float fShrink);

    CPXTextCutFormat m_cutFormat;
    CPXTextMaxFormat m_maxFormat;
    CPXTextMaskFormat m_maskFormat;
    std::vector<DWORD> m_colorOrder1, m_colorOrder2;
    CPXSecuritySetting m_security;
    CString m_strSeparator = u"++";
    std::unique_ptr<Gdiplus::Pen> m_pRingPen;
    BarcodeSymbolRenderer m_renderer;
};

// Registers the shape for its type id (done when the library loads).
void FORegisterBarcodeShapes();
// A barcode shape as its print errors name it: its name and the record group its template
// prints now (-1 outside a template page).
void FODescribeBarcodeShape(CFODrawShape* pShape, CString& strShape, int& nRecord);
// On paper an empty draw text, or a "[name]" the page left unfilled, prints no symbol: TRUE for
// such a text on a printing DC, after naming the shape among the job's barcode errors.
BOOL FOSkipsUnfilledBarcode(CFODrawShape* pShape, CDC* pDC);
// Why the shape's draw text holds no value: "No value" for an empty text, "No value for [name]"
// for a field the page left unfilled; empty when it holds one.
CString FOUnfilledBarcodeReason(CFODrawShape* pShape);
// The same while the shape's page is drawn as output on a DC that does not print (a page image,
// a web page's picture); empty otherwise, the design canvas included.
CString FOUnfilledOutputReason(CFODrawShape* pShape, CDC* pDC);
