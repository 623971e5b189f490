#pragma once
// The styling that the gradient text and the mirror text share: outline, mirroring and the
// security setting's plain, striped or gradient fill of the glyphs, with its record and its
// drawing.
#include "cstring.h"
#include "gdiplus.h"
#include "geometry.h"
#include "security/pxsecuritycolor.h"

#include <memory>

class CArchive;
class CFODrawShape;

class FOStyledText {
public:
    // The record's format number as written.
    static constexpr int kFormat = 2;

    FOStyledText(int nMirrorMode, int nFillMode);
    ~FOStyledText();
    FOStyledText(const FOStyledText&) = delete;
    FOStyledText& operator=(const FOStyledText&) = delete;

    // Outline, outline width, mirror mode and the setting with its lists; the format and the
    // cached brushes stay this object's own.
    void CopyFrom(const FOStyledText& other);
    // Format, outline, outline width, mirror mode (formats 2 and later; older records read as
    // no mirroring) and the setting's own record.
    void Serialize(CArchive& ar);

    // Draws the text of the shape laid out in its bound rectangle, mirrored about the centre
    // lines of rcMirror.
    void Draw(CDC* pDC, CFODrawShape* pShape, const CString& strText, const CRect& rcMirror);

    int m_bOutline = FALSE;
    float m_fOutlineWidth = 2.5f;
    int m_nMirrorMode;
    CPXSecuritySetting m_setting;
    Gdiplus::StringFormat m_format{0};
    Gdiplus::Status m_nFormatStatus = Gdiplus::Ok;

private:
    void FillStripes(Gdiplus::Graphics& g, const CRect& rcBound);
    void FillGradient(Gdiplus::Graphics& g, const CRect& rcBound, const Gdiplus::GraphicsPath& path);

    std::unique_ptr<Gdiplus::SolidBrush> m_pSolidBrush;
    std::unique_ptr<Gdiplus::LinearGradientBrush> m_pGradientBrush;
};
