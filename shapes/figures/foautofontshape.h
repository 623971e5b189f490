#pragma once
// Texts stretched to their box: one line whose font width and height are searched separately
// until the text's extent matches the box. The search is bounded so that no font, text or box
// can keep it running.
#include "figures/forectshape.h"
#include "gditypes.h"

#include <functional>

// The fitting's measure: the text's extent in a font.
using FOFontExtent = std::function<CSize(const LOGFONT&)>;

// At most this many steps per stretch of a search.
constexpr int kFontFitStepLimit = 65536;
// A growing search stops once this many steps in a row left the extent as it was (times the
// logical units in a pixel of the DC, see FOFontFitPlateau).
constexpr int kFontFitPlateau = 8;

// While more(extent) holds: step(font), measure again. Ends when a step leaves the font as it
// was, when nPlateau steps in a row leave the extent unchanged (never for 0), or after nMaxSteps.
void FORunFontSteps(LOGFONT& lf, CSize& extent, const FOFontExtent& measure,
                    const std::function<bool(const LOGFONT&, const CSize&)>& more,
                    const std::function<void(LOGFONT&)>& step, int nMaxSteps = kFontFitStepLimit,
                    int nPlateau = kFontFitPlateau);

// The unchanged steps a growing search on the DC may take: kFontFitPlateau for each logical unit
// in a device pixel, since on a zoomed-out DC several steps of 1 stay within one pixel.
int FOFontFitPlateau(CDC* pDC);

// The extent of the whole text as one line in the font on the DC, each side plus 2 (not for a
// side of 0x7FFFFFFE or more); the DC's own font without one.
CSize FOMeasureOneLine(CDC* pDC, const CString& strText, const LOGFONT* pFont);

// The start font of a search: the shape's draw font with height -12 and width 12, all zero
// when the shape has none.
LOGFONT FOAutoFontStart(CFODrawShape& shape);
// A search's setting out: the start font (the given one, else the shape's) and the box (the
// given one, else the bound rectangle less 2 on every side). FALSE when there is nothing to
// search: an empty text keeps the start font, an all-zero box gives width and height 0.
BOOL FOAutoFontSetOut(CFODrawShape& shape, LOGFONT& lf, CRect& box, const CString& strText, const LOGFONT* pStart,
                      const RECT* pBox);
// The text on one line, vertically centred in the box in the font: left for P_ID_TEXT_HORZ 0,
// centred for 1 (and when absent), right for 2.
void FODrawFittedLine(CFODrawShape& shape, CDC* pDC, const CString& strText, CRect& box, const LOGFONT& lf);

class CFOAutoFontTextShape : public CFORectShape {
    FO_DECLARE_FIGURE(CFOAutoFontTextShape)
public:
    static constexpr int kTypeId = 207;

    CFOAutoFontTextShape();
    // No cache copied.
    CFOAutoFontTextShape(const CFOAutoFontTextShape& other);

    // The rectangle's record; loading empties the cache.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // The fill, then the text on one line in the fitted font (searched again only when the
    // text or the box size changed).
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    // Shadow and body; no caption pass and no ports pass.
    void OnDraw(CDC* pDC) override;
    // The rectangle's area; a fitted height is written to P_ID_FONT_HEIGHT.
    void BuildOutlineArea(CFOArea* pArea) override;
    void DrawCaptionText(CDC*, const CString&, const CRect&, UINT, const COLORREF*, const BOOL*, const BOOL*) override {}

    // Width steps of 1 while too narrow, height steps of 1 away from 0 while too low, then back
    // while too wide (width at least 1) and too high (height magnitude above 3). Only the growing
    // steps give up where the extent stops changing.
    LOGFONT* FitFontToBox(LOGFONT* pOut, CDC* pDC, const CString& strText, const LOGFONT* pStart, const RECT* pBox);
    virtual CSize MeasureTextExtent(CDC* pDC, const CString& strText, const LOGFONT* pFont);

    int GetFittedHeight() const { return m_nFitFontHeight; }
    const LOGFONT& GetFittedFont() const { return m_lfFit; }

protected:
    void EmptyCache();

    int m_nFitWidth = 0;
    int m_nFitHeight = 0;
    CString m_strFitText;
    LOGFONT m_lfFit{};
    int m_nFitFontHeight = 0;
};

// Makes type id 207 a shape of its class.
void FORegisterAutoFontTextShape();
