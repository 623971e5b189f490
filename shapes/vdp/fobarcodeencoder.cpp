/*
 * Draws a linear barcode: the host's text is checked, encoded as a list of widths in modules,
 * fitted into a rectangle and painted as bars with optional text. DrawBarcode drives the run and
 * calls the virtual hooks that a symbology overrides. Bars and text are laid out as if unturned; a
 * world transform turns them at the end. A fitted module width goes back into the host's layout,
 * and a step that fails leaves its name in m_strLastError. The free functions at the end work on
 * strings alone, without an encoder.
 */
#include "vdp/fobarcodeencoder.h"

#include "property/fopropids.h"
#include "proxy/gdipluscache.h"
#include "shape/fodrawshape.h"
#include "vdp/pxvdpsupport.h"

#include <vector>

using namespace Gdiplus;

const char16_t* const FOBarcodeDigits = u"0123456789";
const char16_t* const FOBarcodeCapitals = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const CString& FOBarcodeAscii()
{
    static const CString s = [] {
        CString str;
        for (char16_t c = 1; c <= 127; ++c)
            str += c;
        return str;
    }();
    return s;
}

// ---- Host

FOBarcodeHost::FOBarcodeHost() = default;
FOBarcodeHost::~FOBarcodeHost() = default;

Font* FOBarcodeHost::GetTextFont() { return FOGetShapeTextFont(GetPropertyShape()); }

// The alignment is applied again at each call, so a changed property counts at the next draw. The
// pointer leads to the host's own member and must not outlive the host.
StringFormat* FOBarcodeHost::GetTextFormat()
{
    FOApplyTextAlignment(GetPropertyShape(), m_textFormat);
    return &m_textFormat;
}

COLORREF FOBarcodeHost::GetBarColor()
{
    // Black stays in place unless the property call writes another colour.
    COLORREF cr = 0;
    GetPropertyShape()->GetPropColor(cr, P_ID_LINE_COLOR);
    return cr;
}

COLORREF FOBarcodeHost::GetTextColor()
{
    COLORREF cr = 0;
    GetPropertyShape()->GetPropColor(cr, P_ID_FONT_COLOR);
    return cr;
}

// ---- Encoder

FOBarcodeEncoder::FOBarcodeEncoder() : m_pErrorBrush(std::make_unique<SolidBrush>(Color(65, 255, 0, 0))) {}

FOBarcodeEncoder::~FOBarcodeEncoder() = default;

// The width is the character's distance from '0', so '3' gives 3.0. Patterns written with other
// characters need an override.
float FOBarcodeEncoder::GetElementWidth(TCHAR chElement) { return static_cast<float>(chElement - u'0'); }

CString FOBarcodeEncoder::FilterText(CString strText) { return strText; }

bool FOBarcodeEncoder::IsValidText(CString) { return true; }

float FOBarcodeEncoder::GetLeadingWidth(Graphics*, FOBarcodeHost*) { return 0.0f; }

float FOBarcodeEncoder::GetTrailingWidth(FOBarcodeHost*) { return 0.0f; }

CString FOBarcodeEncoder::GetDisplayText(CString strText) { return strText; }

void FOBarcodeEncoder::EncodeWidths(CString strText, FOWidthArray* pWidths)
{
    const CString strPrepared = PrepareText(strText);
    CMapStringToString* pMap = GetPatternMap();
    pWidths->RemoveAll();
    for (int i = 0; i < strPrepared.GetLength(); ++i) {
        CString strPattern;
        if (pMap && pMap->Lookup(CString(strPrepared.GetAt(i)), strPattern)) {
            // AppendPatternWidths clears its target before filling it, so each character gets its
            // own array, which is then joined to the result. Passing pWidths directly would keep
            // the last character only.
            FOWidthArray one;
            AppendPatternWidths(strPattern, &one);
            pWidths->Append(one);
        }
    }
}

float FOBarcodeEncoder::GetTotalWidth(const FOWidthArray* pWidths)
{
    float fTotal = 0.0f;
    for (INT_PTR i = 0; i < pWidths->GetSize(); ++i)
        fTotal += pWidths->GetAt(i);
    return fTotal;
}

void FOBarcodeEncoder::DrawText(Graphics* g, RectF textRect, FOBarcodeHost* pHost)
{
    // The host's text is read and filtered again here, apart from the pass that made the bars.
    // FilterText must therefore give the same result both times, or the text would not match the
    // symbol.
    const CString strText = GetDisplayText(FilterText(pHost->GetBarcodeText()));
    const SolidBrush brush(Color::FromCOLORREF(pHost->GetTextColor()));
    DrawStringInRect(g, strText, pHost->GetTextFont(), &textRect, pHost->GetTextFormat(), &brush);
}

void FOBarcodeEncoder::DrawBars(Graphics* g, const FOWidthArray* pWidths, const RectF* pBarRect,
                                const RectF* pTextRect, FOBarcodeHost* pHost)
{
    const COLORREF cr = pHost->GetBarColor();
    const Brush* pBrush = FOGetGdiPlusBrushCache()->GetBrush(1, cr, cr, 255, 255);
    const float fModule = pHost->m_layout.fModuleWidth;
    float x = pBarRect->X;
    std::vector<RectF> bars;
    bars.reserve(static_cast<std::size_t>(pWidths->GetSize() / 2 + 1));
    for (INT_PTR i = 0; i < pWidths->GetSize(); ++i) {
        const float w = fModule * pWidths->GetAt(i);
        // Position alone decides between bar and space: widths 2, 1, 1 at a module of 2 give a bar
        // at 0 to 4, a gap to 6 and a bar to 8. A pattern with an odd number of elements swaps the
        // roles for what follows it.
        if (i % 2 == 0)
            bars.emplace_back(x, pBarRect->Y, w, pBarRect->Height);
        x += w;
    }
    // Without a brush the bars are left out, but the text is still drawn.
    if (pBrush)
        g->FillRectangles(pBrush, bars.data(), static_cast<INT>(bars.size()));
    if (pHost->m_layout.bShowText)
        DrawText(g, *pTextRect, pHost);
}

void FOBarcodeEncoder::DrawBarcode(Graphics* g, RectF rect, FOBarcodeHost* pHost)
{
    // Cleared first, so that a caller reading GetLastError afterwards sees the outcome of this run
    // and not of an earlier one.
    m_strLastError.Empty();
    FOBarcodeLayout& layout = pHost->m_layout;
    const float fMargin = static_cast<float>(layout.nMargin);
    // For the two quarter turns the bars run along the rectangle's height. A rectangle 100 wide
    // and 300 high is laid out as 300 long and 100 deep, starting at the same corner.
    const bool bTurned = layout.nOrientation == 2 || layout.nOrientation == 3;
    const float fLength = bTurned ? rect.Height : rect.Width;
    const float fDepth = bTurned ? rect.Width : rect.Height;
    const RectF area(rect.X + fMargin, rect.Y, fLength - 2 * fMargin, fDepth);
    if (area.Width < 0) {
        DrawError(g, rect, pHost, u"CantFitToControl", nullptr);
        return;
    }
    const CString strText = pHost->GetBarcodeText();
    if (!IsAlphabetText(strText)) {
        DrawError(g, rect, pHost, u"InvalidBarcodeText", &strText);
        return;
    }
    if (!IsValidText(strText)) {
        DrawError(g, rect, pHost, u"InvalidTextFormat", &strText);
        return;
    }
    // The symbol carries the text as printed: fitted to the symbology's data length.
    FOWidthArray widths;
    EncodeWidths(FilterText(strText), &widths);
    const float fTotal = GetTotalWidth(&widths);
    const float fLeading = GetLeadingWidth(g, pHost);
    const float fTrailing = GetTrailingWidth(pHost);
    // Without a fixed width the module is whatever fills the room: a length of 200 with margin 10
    // gives an area of 180, and 95 modules with no leading or trailing room get (180 - 20) / 95,
    // about 1.68. Text that encodes to nothing skips this and the division by zero.
    if (!layout.bFixedModuleWidth && fTotal > 0) {
        const float m = (area.Width - 2 * fMargin - fLeading - fTrailing) / fTotal;
        // The layout belongs to the host, so the fitted width outlasts the drawing. When no room
        // is left the former width stays, and the fit test below decides.
        if (m > 0)
            layout.fModuleWidth = m;
    }
    const float fBarsWidth = layout.fModuleWidth * fTotal;
    RectF barRect = area;
    RectF textRect = area;
    if (layout.bShowText) {
        const float fTextHeight = MeasureText(g, strText, pHost).Height + 2.0f;
        // Both rectangles must still equal the whole area here, since the split only moves edges.
        // Text taller than the area leaves a negative bar height, which the next test catches.
        SplitTextBand(&textRect, &barRect, fTextHeight, *pHost->GetTextFormat());
        if (barRect.Height < 0 || textRect.Height < 0) {
            DrawError(g, rect, pHost, u"TextCantFitToBounds", nullptr);
            return;
        }
        barRect.X += fLeading;
        barRect.Width -= fLeading + fTrailing;
    }
    // Tested before aligning, as bars wider than their room would get a negative offset when
    // centred or set right. A fixed module of 2 with 95 modules needs 190 and fails in a room of
    // 180.
    if (fBarsWidth > barRect.Width) {
        DrawError(g, rect, pHost, u"BarCantFitToBounds", nullptr);
        return;
    }
    barRect = AlignBars(barRect, fBarsWidth, layout.nBarAlignment);
    // The text follows the bars' final place and width, not the whole area, so its alignment is
    // relative to the symbol.
    textRect.X = barRect.X;
    textRect.Width = barRect.Width;
    if (!layout.bShowText)
        textRect.Height = 0;

    Region savedClip;
    g->GetClip(&savedClip);
    Matrix savedWorld;
    g->GetTransform(&savedWorld);
    // The clip is set while the caller's transform is still active, so the rectangle is read in
    // the caller's coordinates. After the reset it would be taken as device units.
    g->SetClip(rect, CombineModeReplace);
    g->ResetTransform();
    // A point is first rotated about the origin, then shifted back onto the rectangle, then sent
    // through the caller's transform. The prepend and append orders produce this sequence.
    const PointF offset = GetRotationOffset(rect, pHost);
    g->TranslateTransform(offset.X, offset.Y, MatrixOrderAppend);
    g->RotateTransform(GetRotationAngle(pHost), MatrixOrderPrepend);
    g->MultiplyTransform(&savedWorld, MatrixOrderAppend);
    DrawBars(g, &widths, &barRect, &textRect, pHost);
    // The transform goes back before the clip, because the saved region was read in the caller's
    // coordinates.
    g->SetTransform(&savedWorld);
    g->SetClip(&savedClip, CombineModeReplace);
}

void FOBarcodeEncoder::DrawError(Graphics* g, const RectF& rect, FOBarcodeHost* pHost, const char16_t* pszError,
                                 const CString* pText)
{
    m_strLastError = pszError;
    if (pText) {
        // The two bands overlap: at a height of 90 the error is centred in 0 to 60 and the text in
        // 30 to 90, which puts them at one third and two thirds of the height.
        const float fTwoThirds = rect.Height * 2 / 3;
        DrawMessage(g, RectF(rect.X, rect.Y, rect.Width, fTwoThirds), pHost, m_strLastError);
        DrawMessage(g, RectF(rect.X, rect.Y + rect.Height / 3, rect.Width, fTwoThirds), pHost, *pText);
    } else {
        DrawMessage(g, rect, pHost, m_strLastError);
    }
    g->FillRectangle(m_pErrorBrush.get(), rect);
}

bool FOBarcodeEncoder::IsAlphabetText(CString strText)
{
    const CString strAlphabet = GetAlphabet();
    for (int i = 0; i < strText.GetLength(); ++i)
        if (strAlphabet.Find(strText.GetAt(i)) < 0)
            return false;
    return true;
}

RectF FOBarcodeEncoder::AlignBars(RectF area, float fBarsWidth, int nAlignment)
{
    // With an area from 10, 180 wide, and bars of 160, x is 10 for left, 20 for centre and 30 for
    // right.
    float x = area.X;
    if (nAlignment == 1)
        x = area.X + (area.Width - fBarsWidth) * 0.5f;
    else if (nAlignment == 2)
        x = area.X + area.Width - fBarsWidth;
    return RectF(x, area.Y, fBarsWidth, area.Height);
}

void FOBarcodeEncoder::SplitTextBand(RectF* pTextRect, RectF* pBarRect, float fTextHeight, const StringFormat& format)
{
    if (format.GetLineAlignment() == StringAlignmentNear) {
        pTextRect->Height = fTextHeight;
        pBarRect->Y += fTextHeight;
        pBarRect->Height -= fTextHeight;
    } else {
        // The bars shrink first, because the text's top is taken from their new lower edge: 100
        // high with an 18 high text gives bars 0 to 82 and text 82 to 100.
        pBarRect->Height -= fTextHeight;
        pTextRect->Height = fTextHeight;
        pTextRect->Y = pBarRect->Y + pBarRect->Height;
    }
}

void FOBarcodeEncoder::DrawMessage(Graphics* g, RectF rect, FOBarcodeHost* pHost, const CString& strMessage)
{
    StringFormat format(0);
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const SolidBrush brush(Color::FromCOLORREF(pHost->GetTextColor()));
    DrawStringInRect(g, strMessage, pHost->GetTextFont(), &rect, &format, &brush);
}

float FOBarcodeEncoder::GetRotationAngle(FOBarcodeHost* pHost)
{
    switch (pHost->m_layout.nOrientation) {
    case 1: return 180.0f;
    case 2: return 270.0f;
    case 3: return 90.0f;
    default: return 0.0f;
    }
}

PointF FOBarcodeEncoder::GetRotationOffset(RectF r, FOBarcodeHost* pHost)
{
    // Each offset brings the rotated layout back onto r. For 90 degrees a point (x, y) turns into
    // (-y, x), so the layout's corner (X, Y) lands on the top right corner (X + Width, Y).
    switch (pHost->m_layout.nOrientation) {
    case 1: return PointF(2 * r.X + r.Width, 2 * r.Y + r.Height);
    case 2: return PointF(r.X - r.Y, r.X + r.Y + r.Height);
    case 3: return PointF(r.X + r.Y + r.Width, r.Y - r.X);
    default: return PointF(0, 0);
    }
}

void FOBarcodeEncoder::AppendPatternWidths(const CString& strPattern, FOWidthArray* pWidths)
{
    pWidths->RemoveAll();
    for (int i = 0; i < strPattern.GetLength(); ++i)
        pWidths->Add(GetElementWidth(strPattern.GetAt(i)));
}

void FOBarcodeEncoder::DrawStringInRect(Graphics* g, const CString& strText, const Font* pFont, const RectF* pRect,
                                        const StringFormat* pFormat, const Brush* pBrush)
{
    g->DrawString(strText.GetString(), strText.GetLength(), pFont, *pRect, pFormat, pBrush);
}

RectF FOBarcodeEncoder::MeasureText(Graphics* g, const CString& strText, FOBarcodeHost* pHost)
{
    const CString strMeasured = strText.IsEmpty() ? CString(u"A") : strText;
    RectF box;
    g->MeasureString(strMeasured.GetString(), strMeasured.GetLength(), pHost->GetTextFont(), RectF(0, 0, 0, 0),
                     nullptr, &box);
    return box;
}

float FOBarcodeEncoder::MeasureCharWidth(Graphics* g, TCHAR ch, FOBarcodeHost* pHost, const StringFormat&)
{
    return MeasureText(g, CString(ch), pHost).Width;
}

// ---- Check characters

TCHAR FOComputeMod10Check(const CString& strDigits)
{
    // For "0123456" the sum from the right is 18 + 5 + 12 + 3 + 6 + 1 + 0 = 45, so the check digit
    // is 5. An empty string gives '0'.
    int nSum = 0;
    int nWeight = 3;
    for (int i = strDigits.GetLength() - 1; i >= 0; --i) {
        nSum += nWeight * (strDigits.GetAt(i) - u'0');
        nWeight = nWeight == 3 ? 1 : 3;
    }
    // Characters below '0' can make the sum negative, and the remainder with it; adding 10 brings
    // it back into 0 to 9.
    const int nRest = ((nSum % 10) + 10) % 10;
    return static_cast<TCHAR>(nRest == 0 ? u'0' : u'0' + (10 - nRest));
}

TCHAR FOComputeWeightedCheck(const CString& strText, const CString& strAlphabet, int nMaxWeight, int nModulus)
{
    // A modulus of zero would divide by zero below.
    if (nModulus <= 0 || nMaxWeight <= 0)
        return 0;
    long long nSum = 0;
    int nWeight = 1;
    for (int i = strText.GetLength() - 1; i >= 0; --i) {
        const int nIndex = strAlphabet.Find(strText.GetAt(i));
        if (nIndex >= 0)
            nSum += static_cast<long long>(nWeight) * nIndex;
        // The weight moves on even for a character outside the alphabet, so such a character still
        // shifts the weights of those to its left.
        nWeight = nWeight >= nMaxWeight ? 1 : nWeight + 1;
    }
    // "123" over the ten digits, with weights up to 10 and modulus 11, sums to 3 + 4 + 3 = 10.
    // Index 10 lies past the alphabet, so the result is 0; an eleventh character would be returned
    // instead.
    const auto nAt = static_cast<int>(nSum % nModulus);
    return nAt < strAlphabet.GetLength() ? strAlphabet.GetAt(nAt) : TCHAR(0);
}

CString FOFitDigits(const CString& strText, int nLength)
{
    // The cut keeps the left part: "123456" at length 5 becomes "12345", while "123" becomes
    // "00123". A negative length gives an empty string.
    if (strText.GetLength() >= nLength)
        return strText.Left(nLength < 0 ? 0 : nLength);
    CString strPadded;
    for (int i = strText.GetLength(); i < nLength; ++i)
        strPadded += u'0';
    return strPadded + strText;
}
