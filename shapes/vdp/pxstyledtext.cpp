/*
 * Draws a shape's text through GDI+ with mirroring, a fill and an optional outline, and reads and
 * writes those settings. Draw sets the mirror transform and the alignment first, then either draws
 * the string directly or turns it into a glyph path. That path becomes the clip region, so
 * FillStripes can paint plain rectangles that show only inside the letters, while FillGradient
 * fills the path itself. The fill mode, alpha and colour lists come from m_setting, whose own
 * record follows the fields written here.
 */
#include "vdp/pxstyledtext.h"

#include "archive.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "vdp/pxvdpsupport.h"

#include <algorithm>
#include <vector>

using namespace Gdiplus;

namespace {

// Reads red from bits 16 to 23, the reverse of a COLORREF, so font colours go through FromCOLORREF
// instead. The top byte of dwArgb is dropped: 0xFF336699 with alpha 128 gives (128, 0x33, 0x66,
// 0x99).
Color WithAlpha(DWORD dwArgb, int nAlpha)
{
    return Color(static_cast<BYTE>(nAlpha), static_cast<BYTE>(dwArgb >> 16), static_cast<BYTE>(dwArgb >> 8),
                 static_cast<BYTE>(dwArgb));
}

RectF BoundsF(const CRect& rc)
{
    return RectF(static_cast<REAL>(rc.left), static_cast<REAL>(rc.top), static_cast<REAL>(rc.Width()),
                 static_cast<REAL>(rc.Height()));
}

}  // namespace

FOStyledText::FOStyledText(int nMirrorMode, int nFillMode) : m_nMirrorMode(nMirrorMode)
{
    m_setting.m_nFillMode = nFillMode;
}

FOStyledText::~FOStyledText() = default;

void FOStyledText::CopyFrom(const FOStyledText& other)
{
    m_bOutline = other.m_bOutline;
    m_fOutlineWidth = other.m_fOutlineWidth;
    m_nMirrorMode = other.m_nMirrorMode;
    m_setting.Copy(other.m_setting);
}

void FOStyledText::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kFormat) << static_cast<LONG>(m_bOutline) << m_fOutlineWidth
           << static_cast<LONG>(m_nMirrorMode);
    } else {
        LONG nFormat = 0;
        LONG nOutline = 0;
        ar >> nFormat >> nOutline >> m_fOutlineWidth;
        m_bOutline = nOutline;
        LONG nMirror = 0;
        // A format 1 record has no mirror field; reading one anyway would eat the first bytes of
        // the setting's record. The mode then becomes 0, replacing the one given to the
        // constructor.
        if (nFormat >= 2)
            ar >> nMirror;
        m_nMirrorMode = nMirror;
    }
    m_setting.Serialize(ar);
}

void FOStyledText::Draw(CDC* pDC, CFODrawShape* pShape, const CString& strText, const CRect& rcMirror)
{
    if (!pDC || strText.IsEmpty())
        return;
    FOShapeGraphics g(pDC);
    const REAL l = static_cast<REAL>(rcMirror.left), t = static_cast<REAL>(rcMirror.top);
    const REAL r = static_cast<REAL>(rcMirror.right), b = static_cast<REAL>(rcMirror.bottom);
    if (m_nMirrorMode == 1) {
        // Negating x and then adding l + r maps x to l + r - x. With edges 10 and 110, x = 30
        // lands on 90. The flip has to be appended before the shift, or the text would land
        // elsewhere.
        const Matrix flip(-1, 0, 0, 1, 0, 0);
        g->MultiplyTransform(&flip, MatrixOrderAppend);
        g->TranslateTransform(l + r, 0, MatrixOrderAppend);
    } else if (m_nMirrorMode == 2) {
        const Matrix flip(1, 0, 0, -1, 0, 0);
        g->MultiplyTransform(&flip, MatrixOrderAppend);
        g->TranslateTransform(0, t + b, MatrixOrderAppend);
    }
    FOApplyTextAlignment(pShape, m_format);
    COLORREF crFont = 0;
    pShape->GetPropColor(crFont, P_ID_FONT_COLOR);
    const CRect rcBound = pShape->GetBoundRect();
    const RectF layout = BoundsF(rcBound);
    const int nAlpha = m_setting.m_nAlpha & 0xFF;

    // Plain text needs no path. Mode 0 with an outline goes on below, where neither fill runs and
    // only the outline is drawn.
    if (m_setting.m_nFillMode == 0 && !m_bOutline) {
        m_pSolidBrush = std::make_unique<SolidBrush>(Color::FromCOLORREF(crFont, static_cast<BYTE>(nAlpha)));
        g->DrawString(strText.GetString(), strText.GetLength(), FOGetShapeTextFont(pShape), layout, &m_format,
                      m_pSolidBrush.get());
        return;
    }

    GraphicsPath path(FillModeAlternate);
    const CString strFace = pShape->GetPropFontFaceName();
    const FontFamily family(strFace.GetString());
    path.AddString(strText.GetString(), strText.GetLength(), &family, FOGetGdiplusFontStyle(pShape),
                   FOGetTextPixelSize(pShape), layout, &m_format);
    // The clip is saved because the glyph path replaces it; without the restore at the end, later
    // drawing on g would stay confined to the letters.
    Region saved;
    g->GetClip(&saved);
    g->SetClip(&path, CombineModeReplace);
    if (m_setting.m_nFillMode == 1)
        FillStripes(g.Get(), rcBound);
    else if (m_setting.m_nFillMode == 2)
        FillGradient(g.Get(), rcBound, path);
    if (m_bOutline) {
        // The pen is centred on the path and the clip is still the glyphs, so only the inner half
        // shows: about 1.25 of a width of 2.5.
        const Pen pen(Color::FromCOLORREF(crFont, static_cast<BYTE>(nAlpha)), m_fOutlineWidth);
        g->DrawPath(&pen, &path);
    }
    g->SetClip(&saved, CombineModeReplace);
}

// Entry i colours the band from the previous entry's position to its own, so entry 0's colour and
// position are not used and the first band starts at 0. Positions are fractions of the box and
// need to rise; whatever lies beyond the last one stays unpainted.
void FOStyledText::FillStripes(Graphics& g, const CRect& rcBound)
{
    const int n = static_cast<int>(m_setting.m_colorList.GetCount());
    if (n < 2)
        return;
    const double dLeft = rcBound.left, dTop = rcBound.top;
    const double dWidth = double(rcBound.right) - rcBound.left, dHeight = double(rcBound.bottom) - rcBound.top;
    double dPrev = 0.0;
    for (int i = 1; i < n; ++i) {
        const CharColorEntry* pEntry = GetColorEntry(m_setting.m_colorList, i);
        if (!pEntry)
            continue;
        const double dPos = pEntry->m_fPosition;
        RectF band;
        if (m_setting.m_nDirection != 0) {
            // Both edges are truncated by the same formula, so neighbouring bands meet without a
            // gap. With top 0, height 200 and positions 0, 0.25 and 1, the bands run 0 to 50 and
            // 50 to 200.
            const int y0 = static_cast<int>(dTop + dHeight * dPrev);
            const int y1 = static_cast<int>(dTop + dHeight * dPos);
            band = RectF(static_cast<REAL>(rcBound.left), static_cast<REAL>(y0), static_cast<REAL>(dWidth),
                         static_cast<REAL>(y1 - y0));
        } else {
            const int x0 = static_cast<int>(dLeft + dWidth * dPrev);
            const int x1 = static_cast<int>(dLeft + dWidth * dPos);
            band = RectF(static_cast<REAL>(x0), static_cast<REAL>(rcBound.top), static_cast<REAL>(x1 - x0),
                         static_cast<REAL>(dHeight));
        }
        m_pSolidBrush = std::make_unique<SolidBrush>(WithAlpha(pEntry->m_dwColor, m_setting.m_nAlpha & 0xFF));
        g.FillRectangle(m_pSolidBrush.get(), band);
        dPrev = dPos;
    }
}

void FOStyledText::FillGradient(Graphics& g, const CRect& rcBound, const GraphicsPath& path)
{
    // The clamped value stays in m_setting, so a mode of 7 is 3 from here on. The range matches
    // the four LinearGradientMode values.
    m_setting.m_nGradientMode = std::clamp(m_setting.m_nGradientMode, 0, 3);
    const BYTE alpha = static_cast<BYTE>(m_setting.m_nAlpha & 0xFF);
    const Color white(alpha, 255, 255, 255);
    // White at both ends is a placeholder until the stops replace it; with no stops the letters
    // are filled white at the setting's alpha.
    m_pGradientBrush = std::make_unique<LinearGradientBrush>(
        BoundsF(rcBound), white, white, static_cast<LinearGradientMode>(m_setting.m_nGradientMode));
    m_pGradientBrush->SetWrapMode(WrapModeTile);
    const int n = static_cast<int>(m_setting.m_gradientStops.GetCount());
    std::vector<Color> colors;
    std::vector<REAL> positions;
    for (int i = 0; i < n; ++i) {
        // A missing entry is left out of both vectors, keeping colours and positions paired and
        // equal in length.
        if (const CharColorEntry* pEntry = GetColorEntry(m_setting.m_gradientStops, i)) {
            colors.push_back(WithAlpha(pEntry->m_dwColor, alpha));
            positions.push_back(pEntry->m_fPosition);
        }
    }
    // GDI+ expects the first position to be 0 and the last to be 1.
    if (!colors.empty())
        m_pGradientBrush->SetInterpolationColors(colors.data(), positions.data(), static_cast<INT>(colors.size()));
    g.FillPath(m_pGradientBrush.get(), &path);
}
