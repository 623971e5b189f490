#pragma once
// Text shapes that place their characters themselves and turn with the shape: the stretched
// text fills the width of the shape with one line (wider spacing, or a narrower font when the
// line is too wide); the justified text spreads each line from edge to edge and colours each
// character by a list or by the digits of a key text.
#include "coll.h"
#include "gditypes.h"
#include "shape/fodrawportsshape.h"

struct FOPlacedTextFrame;

class CPXTextStretchShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXTextStretchShape)
public:
    static constexpr int kTypeId = 625;
    static constexpr int kFormat = 2;

    CPXTextStretchShape();
    CPXTextStretchShape(const CPXTextStretchShape& other);
    CPXTextStretchShape& operator=(const CPXTextStretchShape&) = delete;

    CFODrawShape* Copy() const override;
    // The ports shape's record, the format (2), stretch, fixed spacing, spacing, shrink to fit
    // and (formats 2 and later) justify spaces.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    // The spacing between characters that spreads the width the ink leaves free over the text
    // of n characters; none for one character.
    static double StretchSpacing(int nBoxWidth, int nInk, int nChars);

    int m_bStretch = TRUE;
    int m_bFixedSpacing = FALSE;
    float m_fSpacing = 0.0f;
    int m_bShrinkToFit = TRUE;
    int m_bJustifySpaces = FALSE;

private:
    // Writes the line at its place with the spacing and space justification asked for.
    void LayoutLine(CDC* pDC, const FOPlacedTextFrame& frame, const CString& strText, int nInk, BOOL bStretch,
                    BOOL bFixed, BOOL bJustify);
};

class CPXTextJustifyShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXTextJustifyShape)
public:
    static constexpr int kTypeId = 621;
    static constexpr int kFormat = 2;
    enum { modeOneColor = 0, modeColorList = 1, modeColorRules = 2 };

    CPXTextJustifyShape();
    CPXTextJustifyShape(const CPXTextJustifyShape& other);
    CPXTextJustifyShape& operator=(const CPXTextJustifyShape&) = delete;
    ~CPXTextJustifyShape() override;

    CFODrawShape* Copy() const override;
    // The ports shape's record, the format (2), colour mode, the entries and (formats 2 and
    // later) the key text and the rules. Counts beyond the bytes left fail the read.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    // The colour of a rule "#n#  RGB(r,g,b)": FALSE without "RGB(" and three numbers after it.
    static BOOL ParseRuleColor(const CString& strRule, COLORREF& crColor);

    int m_nFormat = kFormat;
    int m_nColorMode = modeOneColor;
    CObList m_colorList;  // CharColorEntry, owned
    CString m_strKeyText = u"012345";
    CStringArray m_arRules;
};

// The rich static text: every line spread from the left to the right edge of the text box, one
// character at a time, turned with the shape. The four options are kept, not read.
class CPXRichStaticShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXRichStaticShape)
public:
    static constexpr int kTypeId = 633;
    static constexpr int kFormat = 1;

    CPXRichStaticShape();
    CPXRichStaticShape(const CPXRichStaticShape& other);
    CPXRichStaticShape& operator=(const CPXRichStaticShape&) = delete;

    CFODrawShape* Copy() const override;
    // The ports shape's record, the format (1) and the four options.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Lines trimmed of blanks at both ends, their characters spread over the box's width; the
    // lines from the top, centre or bottom by the vertical alignment.
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    // The font of the last drawing, turned to its angle.
    const LOGFONT& GetDrawingFont() const { return m_lfDrawing; }

    int m_nOption1 = 1;
    int m_nOption2 = 0;
    int m_nOption3 = 0;
    int m_nOption4 = 1;

private:
    LOGFONT m_lfDrawing{};
};
