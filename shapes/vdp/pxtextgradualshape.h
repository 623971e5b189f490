#pragma once
// The gradient text: the caption's glyphs filled with a multi-stop gradient (by default), with
// stripes or plainly, optionally outlined and mirrored.
#include "shape/fodrawportsshape.h"
#include "vdp/pxstyledtext.h"

class CPXTextGradualShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXTextGradualShape)
public:
    static constexpr int kTypeId = 624;

    CPXTextGradualShape();
    // The base part, then outline, outline width, mirror mode and the setting.
    CPXTextGradualShape(const CPXTextGradualShape& other);
    CPXTextGradualShape& operator=(const CPXTextGradualShape&) = delete;
    ~CPXTextGradualShape() override;

    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    // The four corners of the rectangle, then the ports shape's creation.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The fill of the shape's polygon; nothing while the brush type is 0.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The styled text, mirrored about the centre lines of the given rectangle.
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    FOStyledText& Style() { return m_style; }

private:
    FOStyledText m_style;
};
