#pragma once
// An edit box whose single line is stretched to its box at every draw: the font's height and
// average width are searched (bounded, as every stretched text's) until the text is as wide
// and as high as the box less 2 on each side.
#include "figures/foautofontshape.h"
#include "forms/foeditboxshape.h"

class CFOAutoFontFillShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFOAutoFontFillShape)
public:
    static constexpr int kTypeId = 272;

    CFOAutoFontFillShape();
    // No cache copied.
    CFOAutoFontFillShape(const CFOAutoFontFillShape& other);
    CFODrawShape* Copy() const override;

    // The edit box's record; loading empties the cache.
    void Serialize(CArchive& ar) override;
    // The in-place control over the box less 2 at the left, top and right while it exists.
    virtual void DrawInplaceArea(CDC* pDC, BOOL bFlat);

    // The body, then the text in a font searched again for every non-empty text.
    void OnDrawFlat(CDC* pDC) override;
    // The same; nothing but the body for an empty bounding rectangle.
    void OnDraw3d(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    // The edit box's area; a found height is written to P_ID_FONT_HEIGHT.
    void BuildOutlineArea(CFOArea* pArea) override;

    // Widen by 2 points (in page units) while too narrow (at most 101 times), heighten by a
    // sixth while too low, then one step back for each side that came out too large.
    LOGFONT* FitFont(LOGFONT* pOut, CDC* pDC, const CString& strText, const LOGFONT* pStart, const RECT* pBox);
    virtual CSize MeasureText(CDC* pDC, const CString& strText, const LOGFONT* pFont);
    using CFOEditBoxShape::MeasureText;

    int GetFitFontHeight() const { return m_nFitFontHeight; }
    const LOGFONT& GetFitFont() const { return m_lfFit; }

protected:
    void EmptyCache();
    void DrawBody(CDC* pDC, BOOL bFlat);

    int m_nFitWidth = 0;
    int m_nFitHeight = 0;
    CString m_strFitText;
    LOGFONT m_lfFit{};
    int m_nFitFontHeight = 0;
};

// Makes type id 272 a shape of its class.
void FORegisterAutoFontFillShape();
