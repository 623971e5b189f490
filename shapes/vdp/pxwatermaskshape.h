#pragma once
// The watermark text: the caption drawn translucent in the font colour, turned with the shape
// about the centre of the rectangle it is drawn in.
#include "gdiplus.h"
#include "shape/fodrawportsshape.h"

class CPXWaterMaskShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXWaterMaskShape)
public:
    static constexpr int kTypeId = 626;
    static constexpr int kFormat = 1;

    CPXWaterMaskShape();
    // The base part and the alpha; the string format is the copy's own.
    CPXWaterMaskShape(const CPXWaterMaskShape& other);
    CPXWaterMaskShape& operator=(const CPXWaterMaskShape&) = delete;
    ~CPXWaterMaskShape() override;

    CFODrawShape* Copy() const override;
    // The ports shape's record, the format (1; read and ignored) and the alpha.
    void Serialize(CArchive& ar) override;
    // The four corners of the rectangle, then the ports shape's creation.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The fill of the shape's polygon; nothing while the brush type is 0.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    // The opacity, of which only the low 8 bits count.
    int GetAlpha() const { return m_nAlpha; }
    void SetAlpha(int nAlpha) { m_nAlpha = nAlpha; }

private:
    int m_nAlpha = 123;
    Gdiplus::StringFormat m_format{0};
    Gdiplus::Status m_nFormatStatus = Gdiplus::Ok;
};
