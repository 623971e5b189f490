/*
 * Draws the captions of three text shapes that can be turned: one line stretched or shrunk to a
 * width, lines spread character by character with changing colours, and lines spread in one
 * colour. Each DrawCaptionText builds an FOPlacedTextFrame, lays the text out upright in its box
 * B, and sends each position through Place to reach the turned shape, while FOTurnedFont tilts the
 * glyphs by the same angle. The positions and texts drawn are recorded in the m_drawnLine vectors
 * and the text's box in m_rcLabelText. DC changes are bracketed by SaveDC and RestoreDC.
 */
#include "vdp/pxplacedtext.h"

#include "archive.h"
#include "dc.h"
#include "geometry/fomatrix.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "security/pxsecuritycolor.h"
#include "texthelpers.h"
#include "vdp/pxtextframe.h"
#include "vdp/pxvdpsupport.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(CPXTextStretchShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPXTextJustifyShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPXRichStaticShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

// ---- The frame both drawings share

FOPlacedTextFrame::FOPlacedTextFrame(CFODrawShape* pShape, CDC* pDC, const CRect& rect, UINT nFormat)
{
    // In tenths of a degree, as LOGFONT wants it, and with the sign reversed. The remainder drops
    // full turns but keeps the sign: 4500 gives -900.
    r = -(pShape->GetRotateAngle() % 3600);
    CRect rc(rect);
    rc.NormalizeRect();
    const CPoint c(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
    // Moving the centre to the origin, rotating and moving back turns about the middle of the text
    // rectangle; in another order the text would swing round the origin.
    m.Translate(-c.x, -c.y);
    m.Rotate(r);
    m.Translate(c.x, c.y);
    pShape->GetUnrotatedBounds(R);
    const int w = pShape->GetLineWidth();
    // The line width is split between opposite sides, at least 1 each: a width of 5 takes 2 at the
    // left and top and 3 at the right and bottom, a width of 0 takes 1 everywhere.
    const int a = w / 2 > 1 ? w / 2 : 1;
    const int b = w - w / 2 > 1 ? w - w / 2 : 1;
    B = CRect(R.left + a, R.top + a, R.right - b, R.bottom - b);
    CRect rcMargins;
    pShape->GetCharSize(rcMargins, pDC);
    // Clamped arithmetic stops at the limits of int, so extreme coordinates do not overflow.
    B.left = FOAddClamped(B.left, rcMargins.left);
    B.top = FOAddClamped(B.top, rcMargins.top);
    B.right = FOSubClamped(B.right, rcMargins.right);
    B.bottom = FOSubClamped(B.bottom, rcMargins.bottom);
    // Set here for every frame, so the DT_SINGLELINE tests in the drawing code pass and the
    // vertical flags take effect.
    f = nFormat | DT_SINGLELINE;
    wrap = B;
    if (!pShape->GetBoundedTextBox()) {
        // Text that is not bound to the box gets a far wider rectangle to break in. It grows
        // equally on all sides, so its centre stays where B has it.
        const int nGrow = 20000 * pShape->GetHandleSize();
        wrap.InflateRect(nGrow, nGrow);
    }
}

// Takes a point of the upright layout to its place on the turned shape by running m backwards.
CPoint FOPlacedTextFrame::Place(int x, int y) const
{
    POINT pt{x, y};
    m.InverseTransformPoint(pt);
    return CPoint(pt);
}

FOTurnedFont::FOTurnedFont(CDC* pDC, LOGFONT lf, int nEscapement, BOOL bAlways) : m_pDC(pDC)
{
    // Without bAlways a font that already has the angle is left alone, which saves creating one.
    // Callers that changed something else in lf must pass TRUE.
    if (!bAlways && lf.lfEscapement == nEscapement && lf.lfOrientation == nEscapement)
        return;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nEscapement;
    // If the font cannot be created, the current one stays selected and the destructor has nothing
    // to undo.
    if (!m_font.CreateFontIndirect(&lf))
        return;
    m_pOld = pDC->SelectObject(&m_font);
    m_bSelected = TRUE;
}

// The old font must be selected back before m_font is destroyed, because GDI does not delete a
// font that is still selected in a DC.
FOTurnedFont::~FOTurnedFont()
{
    if (m_bSelected)
        m_pDC->SelectObject(m_pOld);
}

// With no current font the result is all zeros, which leaves size and face to GDI's defaults.
LOGFONT FOCurrentLogFont(CDC* pDC)
{
    LOGFONT lf{};
    if (CFont* pFont = pDC->GetCurrentFont())
        pFont->GetLogFont(&lf);
    return lf;
}

namespace {

LOGFONT ShapeLogFont(CFODrawShape* pShape, CDC* pDC)
{
    LOGFONT lf{};
    if (CFont* pFont = pShape->GetDrawFont(pDC))
        pFont->GetLogFont(&lf);
    return lf;
}

ABC CharAbc(CDC* pDC, char16_t ch)
{
    // The call fails for fonts that are not TrueType; the zeros then mean no side bearings and no
    // correction.
    ABC abc{0, 0, 0};
    pDC->GetAttribDC()->GetCharABCWidths(ch, ch, &abc);
    return abc;
}

// Extent less twice the space before the first character's ink and after the last one's.
int InkWidth(CDC* pDC, const CString& strText)
{
    if (strText.IsEmpty())
        return 0;
    const CSize size = pDC->GetTextExtent(strText);
    // An extent of 100 with 2 before the first ink and 1 after the last gives 100 - 4 - 2 = 94.
    // Negative bearings, where ink overhangs its cell, make the result wider than the extent.
    return size.cx - 2 * CharAbc(pDC, strText[0]).abcA - 2 * CharAbc(pDC, strText[strText.GetLength() - 1]).abcC;
}

int InkWidthInFont(CDC* pDC, const CString& strText, const LOGFONT& lf)
{
    CFont font;
    // Returns 0 for a font that cannot be created, which the search loops in DrawCaptionText have
    // to survive.
    if (!font.CreateFontIndirect(&lf))
        return 0;
    CDC* pAttrib = pDC->GetAttribDC();
    CFont* pOld = pAttrib->SelectObject(&font);
    const int n = InkWidth(pAttrib, strText);
    // Puts the DC's font back before the local font goes out of scope.
    pAttrib->SelectObject(pOld);
    return n;
}

void ClearDrawnLines(std::vector<DWORD>& xs, std::vector<DWORD>& ys, std::vector<CString>& texts)
{
    xs.clear();
    ys.clear();
    texts.clear();
}

}  // namespace

// ---- Stretched text

CPXTextStretchShape::CPXTextStretchShape()
{
    SetShapeType(kTypeId);
    FOInitSecurityTextShape(this, CString(u"Stretch Scaling Text"));
    SetPropBool(P_ID_ROTATEPROTECT, FALSE);
}

CPXTextStretchShape::CPXTextStretchShape(const CPXTextStretchShape& other)
    : CFODrawPortsShape(other),
      m_bStretch(other.m_bStretch),
      m_bFixedSpacing(other.m_bFixedSpacing),
      m_fSpacing(other.m_fSpacing),
      m_bShrinkToFit(other.m_bShrinkToFit),
      m_bJustifySpaces(other.m_bJustifySpaces)
{
}

CFODrawShape* CPXTextStretchShape::Copy() const { return new CPXTextStretchShape(*this); }

void CPXTextStretchShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kFormat) << static_cast<LONG>(m_bStretch) << static_cast<LONG>(m_bFixedSpacing)
           << m_fSpacing << static_cast<LONG>(m_bShrinkToFit) << static_cast<LONG>(m_bJustifySpaces);
        return;
    }
    LONG nFormat = 0, bStretch = 0, bFixed = 0, bShrink = 0;
    ar >> nFormat >> bStretch >> bFixed >> m_fSpacing >> bShrink;
    m_bStretch = bStretch;
    m_bFixedSpacing = bFixed;
    m_bShrinkToFit = bShrink;
    LONG bJustify = FALSE;
    // Records of format 1 end after m_bShrinkToFit. Reading a further value from them would eat
    // into whatever follows, so the flag stays FALSE.
    if (nFormat >= 2)
        ar >> bJustify;
    m_bJustifySpaces = bJustify;
}

void CPXTextStretchShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CPXTextStretchShape::OnDrawFlat(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXTextStretchShape::OnDraw3d(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXTextStretchShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                                          const COLORREF* pcrText, const BOOL*, const BOOL*)
{
    // Cleared before the early returns, so a drawing without text leaves no lines of the previous
    // one.
    ClearDrawnLines(m_drawnLineX, m_drawnLineY, m_drawnLineText);
    if (!pDC || strText.IsEmpty())
        return;
    const int nSaved = pDC->SaveDC();
    pDC->SetTextColor(pcrText ? *pcrText : 0);
    const FOPlacedTextFrame frame(this, pDC, rect, nFormat);
    const CRect& R = frame.R;
    // Gives up only when both sides are zero; a box flat in one direction is still drawn.
    if (R.Width() == 0 && R.Height() == 0) {
        pDC->RestoreDC(nSaved);
        return;
    }
    pDC->SetBkMode(TRANSPARENT);
    // Measured in the font the DC has now, before a narrowed or turned one is selected.
    const int nInk = InkWidth(pDC, strText);
    const int nAvail = FOSubClamped(R.right, R.left);
    if (m_bShrinkToFit && nInk > nAvail) {
        LOGFONT lf = ShapeLogFont(this, pDC);
        // The search for the character width starts at the font height and goes by steps of one,
        // up or down depending on whether the text is narrower than the box.
        lf.lfWidth = std::abs(lf.lfHeight);
        if (R.left == 0 && R.top == 0 && R.right == 0 && R.bottom == 0) {
            lf.lfWidth = 0;
            lf.lfHeight = 0;
        } else if (InkWidthInFont(pDC, strText, lf) < nAvail) {
            // The upper limit ends the loop when the font cannot be created, since the measured
            // width then stays 0.
            while (InkWidthInFont(pDC, strText, lf) < nAvail && lf.lfWidth < 0x7FFF)
                ++lf.lfWidth;
            // The last width tried had reached the box width, so one step back is taken.
            --lf.lfWidth;
        } else {
            // Stops at 1, because a width of 0 would make GDI choose its own width for the height.
            while (InkWidthInFont(pDC, strText, lf) > nAvail && lf.lfWidth > 1)
                --lf.lfWidth;
        }
        // TRUE because lfWidth changed: at an unchanged angle the narrowed font would otherwise
        // not be selected.
        const FOTurnedFont font(pDC, lf, frame.r, TRUE);
        LayoutLine(pDC, frame, strText, nInk, FALSE, FALSE, m_bJustifySpaces);
    } else {
        const LOGFONT lf = ShapeLogFont(this, pDC);
        const FOTurnedFont font(pDC, lf, frame.r, frame.r != 0);
        LayoutLine(pDC, frame, strText, nInk, m_bStretch, m_bFixedSpacing, FALSE);
    }
    pDC->RestoreDC(nSaved);
}

double CPXTextStretchShape::StretchSpacing(int nBoxWidth, int nInk, int nChars)
{
    // Divides by the number of characters, not gaps, since GDI adds the extra space after the last
    // one too. A box of 200, ink of 140 and 6 characters give 10 each. Ink wider than the box
    // gives a negative value and draws the characters together.
    return nChars > 1 ? (static_cast<double>(nBoxWidth) - nInk) / nChars : 0.0;
}

void CPXTextStretchShape::LayoutLine(CDC* pDC, const FOPlacedTextFrame& frame, const CString& strText, int nInk,
                                     BOOL bStretch, BOOL bFixed, BOOL bJustify)
{
    const CRect& B = frame.B;
    // Taken before the extra spacing is set, so the label box at the end has the text's natural
    // width.
    const CSize extent = pDC->GetTextExtent(strText);
    int y = B.top;
    if (frame.f & DT_SINGLELINE) {
        if (frame.f & DT_VCENTER)
            y = FOClampToInt(B.top + (static_cast<long long>(B.bottom) - extent.cy - B.top) / 2);
        else if (frame.f & DT_BOTTOM)
            y = FOSubClamped(B.bottom, extent.cy);
    }
    const int n = strText.GetLength();
    double s = 0.0;
    if (n > 1 && bStretch) {
        s = bFixed ? m_fSpacing : StretchSpacing(FOSubClamped(B.right, B.left), nInk, n);
        pDC->SetTextCharacterExtra(static_cast<int>(s));
        // Half the spacing shifts the line below. A centred line with spacing 10 has 10 of empty
        // space after its last character, so moving it by 5 brings the ink back to the middle.
        s /= 2;
    }
    if (bJustify) {
        const int nBlanks = static_cast<int>(std::count(strText.str().begin(), strText.str().end(), u' '));
        if (nBlanks > 0)
            pDC->SetTextJustification(FOClampToInt(static_cast<long long>(B.right) - nInk - B.left), nBlanks);
    }
    int nHorz = 1;
    GetPropInt(nHorz, P_ID_TEXT_HORZ);
    int x;
    if (nHorz == 0) {
        pDC->SetTextAlign(TA_LEFT);
        x = B.left;
    } else if (nHorz == 1) {
        pDC->SetTextAlign(TA_CENTER);
        x = FOMidClamped(B.left, B.right);
    } else {
        pDC->SetTextAlign(TA_RIGHT);
        x = B.right;
    }
    const CPoint pt = frame.Place(FOAddClamped(x, static_cast<int>(s)), y);
    // GDI places the character cells, not the ink. Left text moves back by A, right text forward
    // by C, and centred text by half the difference: A = 4 and C = 0 shift it 2 to the left.
    const int A = CharAbc(pDC, strText[0]).abcA;
    const int C = CharAbc(pDC, strText[n - 1]).abcC;
    const UINT nAlign = pDC->GetTextAlign();
    int X = pt.x;
    // TA_CENTER contains the TA_RIGHT bit, so it is tested first and against its full mask;
    // otherwise centred text would be taken for right-aligned.
    if ((nAlign & TA_CENTER) == TA_CENTER)
        X -= (A - C) / 2;
    else if (nAlign & TA_RIGHT)
        X += C;
    else
        X -= A;
    pDC->TextOut(X, pt.y, strText);
    // A negative coordinate is stored as its unsigned bit pattern, and a reader has to cast it
    // back to int.
    m_drawnLineX.push_back(static_cast<DWORD>(X));
    m_drawnLineY.push_back(static_cast<DWORD>(pt.y));
    m_drawnLineText.push_back(strText);
    AlignBoxInRect(m_rcLabelText, frame.f, frame.wrap, extent.cx, extent.cy);
}

// ---- Justified text

CPXTextJustifyShape::CPXTextJustifyShape()
{
    SetShapeType(kTypeId);
    FOInitSecurityTextShape(this, CString(u"Justify Text!"));
    SetPropBool(P_ID_ROTATEPROTECT, FALSE);
    const struct {
        float pos;
        DWORD argb;
    } kEntries[] = {{0.0f, 0xFF000000u}, {0.25f, 0xFFC40000u}, {0.5f, 0xFF007B7Bu}, {0.75f, 0xFF0000FFu},
                    {1.0f, 0xFF000000u}};
    // The list holds plain pointers that this shape owns and deletes in its destructor.
    for (const auto& e : kEntries)
        m_colorList.AddTail(new CharColorEntry(e.pos, e.argb));
    for (const char16_t* pszRule : {u"#0#  RGB(196,0,0)", u"#1#  RGB(0,0,0)", u"#2#  RGB(196,0,0)",
                                    u"#3#  RGB(0,123,123)", u"#4#  RGB(0,0,255)", u"#5#  RGB(255,0,0)"})
        m_arRules.Add(CString(pszRule));
}

CPXTextJustifyShape::CPXTextJustifyShape(const CPXTextJustifyShape& other)
    : CFODrawPortsShape(other),
      m_nFormat(other.m_nFormat),
      m_nColorMode(other.m_nColorMode),
      m_strKeyText(other.m_strKeyText)
{
    // The entries are cloned, not shared, because each shape deletes its own.
    CloneColorEntries(other.m_colorList, m_colorList);
    m_arRules.Copy(other.m_arRules);
}

CPXTextJustifyShape::~CPXTextJustifyShape() { DeleteColorEntries(m_colorList); }

CFODrawShape* CPXTextJustifyShape::Copy() const { return new CPXTextJustifyShape(*this); }

void CPXTextJustifyShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        m_nFormat = kFormat;
        ar << static_cast<LONG>(kFormat) << static_cast<LONG>(m_nColorMode)
           << static_cast<LONG>(m_colorList.GetCount());
        for (POSITION pos = m_colorList.GetHeadPosition(); pos;) {
            const auto* pEntry = static_cast<const CharColorEntry*>(m_colorList.GetNext(pos));
            ar << pEntry->m_fPosition << static_cast<DWORD>(pEntry->m_dwColor);
        }
        ar << m_strKeyText << static_cast<LONG>(m_arRules.GetSize());
        for (INT_PTR i = 0; i < m_arRules.GetSize(); ++i)
            ar << m_arRules[i];
        return;
    }
    // The constructor has already filled in default colours and rules; without clearing them the
    // stored ones would be appended.
    DeleteColorEntries(m_colorList);
    m_arRules.RemoveAll();
    LONG nFormat = 0, nMode = 0, nEntries = 0;
    ar >> nFormat >> nMode >> nEntries;
    m_nFormat = nFormat;
    m_nColorMode = nMode;
    // Eight bytes an entry, at least one a rule: a count the file cannot hold fails the read.
    ar.CheckRemaining(static_cast<ULONGLONG>(static_cast<LONGLONG>(nEntries)), 8);
    for (LONG i = 0; i < nEntries; ++i) {
        float fPos = 0.0f;
        DWORD dwColor = 0;
        ar >> fPos >> dwColor;
        m_colorList.AddTail(new CharColorEntry(fPos, dwColor));
    }
    // Format 1 has neither key text nor rules. The rule list stays empty, so the rule colour mode
    // finds nothing to apply and the text keeps its colour.
    if (nFormat < 2)
        return;
    LONG nRules = 0;
    ar >> m_strKeyText >> nRules;
    // The count is widened with its sign, so -1 becomes a huge unsigned number and fails the read
    // as well.
    ar.CheckRemaining(static_cast<ULONGLONG>(static_cast<LONGLONG>(nRules)), 1);
    for (LONG i = 0; i < nRules; ++i) {
        CString strRule;
        ar >> strRule;
        m_arRules.Add(strRule);
    }
}

void CPXTextJustifyShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CPXTextJustifyShape::OnDrawFlat(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXTextJustifyShape::OnDraw3d(CDC* pDC) { FOFillShapePolygon(this, pDC); }

// Reads the three numbers after "RGB(": "#3#  RGB(0,123,123)" gives 0, 123, 123. The number
// between the # signs is not read; a rule is chosen by its place in m_arRules. On FALSE crColor is
// left untouched.
BOOL CPXTextJustifyShape::ParseRuleColor(const CString& strRule, COLORREF& crColor)
{
    const int nAt = strRule.Find(u"RGB(");
    if (nAt < 0)
        return FALSE;
    CString strBody = strRule.Mid(nAt + 4);
    // A missing closing bracket is accepted, and the rest of the rule is then taken as the
    // numbers.
    const int nClose = strBody.Find(u')');
    if (nClose >= 0)
        strBody = strBody.Left(nClose);
    CStringArray arParts;
    int nStart = 0;
    for (int nComma; (nComma = strBody.Find(u',', nStart)) >= 0; nStart = nComma + 1)
        arParts.Add(strBody.Mid(nStart, nComma - nStart));
    // The last part has no comma after it, so the loop above does not add it.
    arParts.Add(strBody.Mid(nStart));
    if (arParts.GetSize() < 3)
        return FALSE;
    for (INT_PTR i = 0; i < 3; ++i) {
        CString strPart(arParts[i]);
        strPart.Trim();
        // Each of the three parts must start with a digit, which turns away empty parts, names and
        // signed numbers.
        if (strPart.IsEmpty() || strPart[0] < u'0' || strPart[0] > u'9')
            return FALSE;
    }
    CArray<int, int> arValues;
    ParseIntegerArray(arParts, arValues);
    // Only the low byte counts: 300 becomes 44.
    crColor = RGB(arValues[0] & 0xFF, arValues[1] & 0xFF, arValues[2] & 0xFF);
    return TRUE;
}

void CPXTextJustifyShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                                          const COLORREF* pcrText, const BOOL*, const BOOL*)
{
    ClearDrawnLines(m_drawnLineX, m_drawnLineY, m_drawnLineText);
    // This copy serves just to find text made of nothing but breaks and tabs; the lines below are
    // broken from the full text.
    CString strVisible(strText);
    strVisible.Remove(u'\r');
    strVisible.Remove(u'\n');
    strVisible.Remove(u'\t');
    if (!pDC || strVisible.IsEmpty())
        return;
    const CRect rcBound = GetBoundRect();
    if (rcBound.Width() == 0 && rcBound.Height() == 0)
        return;
    const FOPlacedTextFrame frame(this, pDC, rect, nFormat);
    if (frame.R.Width() == 0 && frame.R.Height() == 0)
        return;
    const CRect& B = frame.B;
    const int nSaved = pDC->SaveDC();
    pDC->SetTextColor(pcrText ? *pcrText : 0);
    pDC->SetBkMode(TRANSPARENT);
    // An unturned shape keeps the DC's font unless that font has an angle of its own.
    const FOTurnedFont font(pDC, FOCurrentLogFont(pDC), frame.r, frame.r != 0);

    CStringArray arLines;
    BreakShownTextLines(pDC, strText, frame.wrap, arLines);
    int H = 0, nMaxWidth = 0, h = 0;
    std::vector<int> widths;
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i) {
        // An empty line is measured as a blank, so that it keeps its height.
        const CSize size = pDC->GetTextExtent(arLines[i].IsEmpty() ? CString(u" ") : arLines[i]);
        widths.push_back(size.cx);
        H += size.cy;
        nMaxWidth = size.cx > nMaxWidth ? size.cx : nMaxWidth;
        h = size.cy > h ? size.cy : h;
    }
    int y = B.top;
    if (frame.f & DT_SINGLELINE) {
        if (frame.f & DT_VCENTER)
            y = B.top + (B.bottom - B.top - H) / 2;
        else if (frame.f & DT_BOTTOM)
            y = B.bottom - H;
    }
    const CString strKey = m_nColorMode == modeColorRules ? SubstituteDataFields(m_strKeyText) : CString();
    const int k = strKey.GetLength();
    const int m = static_cast<int>(m_arRules.GetSize());
    const int nEntries = static_cast<int>(m_colorList.GetCount());

    for (INT_PTR nLine = 0; nLine < arLines.GetSize(); ++nLine) {
        const CString& strLine = arLines[nLine];
        const int n = strLine.GetLength();
        // The space left over is shared among the gaps between characters: a box of 200, a line of
        // 140 and 7 characters give 60 / 6 = 10 per gap. A single character has no gap and stays
        // at the left; a line too long gets a negative gap and its characters overlap.
        const double d = n > 1 ? static_cast<double>(B.right - widths[static_cast<std::size_t>(nLine)] - B.left) / (n - 1)
                               : 0.0;
        int nBefore = 0;
        for (int i = 0; i < n; ++i) {
            const CString strChar(strLine[i]);
            // Multiplying i by the exact gap and rounding afterwards keeps rounding errors from
            // adding up along the line.
            const int x = static_cast<int>(i * d) + nBefore + B.left;
            nBefore += pDC->GetTextExtent(strChar).cx;
            const CPoint pt = frame.Place(x, y);
            if (m_nColorMode == modeColorList && nEntries >= 2) {
                // With 5 entries the index runs 1, 2, 3, 4, 1 and so on. At least two entries are
                // needed, as one would make the divisor zero.
                const auto* pEntry = GetColorEntry(m_colorList, i % (nEntries - 1) + 1);
                pDC->SetTextColor(ArgbToColorRef(pEntry->m_dwColor));
            } else if (m_nColorMode == modeColorRules && k > 0 && m > 0) {
                // The key repeats along the line and starts anew on each one: with key "12" the
                // characters take rules 1, 2, 1, 2.
                const char16_t ch = strKey[i % k];
                // A key character that is no digit counts as 0.
                const int v = ch >= u'0' && ch <= u'9' ? ch - u'0' : 0;
                COLORREF cr = 0;
                // The remainder keeps the digit inside the list, so 7 with 6 rules picks rule 1. A
                // rule that cannot be parsed leaves the colour of the character before.
                if (ParseRuleColor(m_arRules[v % m], cr))
                    pDC->SetTextColor(cr);
            }
            FOGetVisualProxy()->DrawTextAt(pDC, pt, strChar, 1);
            m_drawnLineX.push_back(static_cast<DWORD>(pt.x));
            m_drawnLineY.push_back(static_cast<DWORD>(pt.y));
            m_drawnLineText.push_back(strChar);
        }
        y += h;
    }
    AlignBoxInRect(m_rcLabelText, frame.f, frame.wrap, nMaxWidth, H);
    pDC->RestoreDC(nSaved);
}

// ---- Rich static text

CPXRichStaticShape::CPXRichStaticShape()
{
    SetShapeType(kTypeId);
    FOInitSecurityTextShape(this, CString(u"Rich Static"));
    SetPropBool(P_ID_ROTATEPROTECT, FALSE);
    // With a bounded text box the frame's wrap rectangle equals B, so lines break at the width
    // they are spread over.
    SetBoundedTextBox(TRUE);
}

CPXRichStaticShape::CPXRichStaticShape(const CPXRichStaticShape& other)
    : CFODrawPortsShape(other),
      m_nOption1(other.m_nOption1),
      m_nOption2(other.m_nOption2),
      m_nOption3(other.m_nOption3),
      m_nOption4(other.m_nOption4)
{
}

CFODrawShape* CPXRichStaticShape::Copy() const { return new CPXRichStaticShape(*this); }

void CPXRichStaticShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kFormat) << static_cast<LONG>(m_nOption1) << static_cast<LONG>(m_nOption2)
           << static_cast<LONG>(m_nOption3) << static_cast<LONG>(m_nOption4);
        return;
    }
    LONG nFormat = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    // The format number is read to step past it; the options follow in the same order for every
    // format.
    ar >> nFormat >> n1 >> n2 >> n3 >> n4;
    m_nOption1 = n1;
    m_nOption2 = n2;
    m_nOption3 = n3;
    m_nOption4 = n4;
}

void CPXRichStaticShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CPXRichStaticShape::OnDrawFlat(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXRichStaticShape::OnDraw3d(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXRichStaticShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                                         const COLORREF* pcrText, const BOOL*, const BOOL*)
{
    if (!pDC || strText.IsEmpty())
        return;
    const FOPlacedTextFrame frame(this, pDC, rect, nFormat);
    // Stricter than the other two shapes: one side of zero is enough to draw nothing.
    if (frame.R.IsRectEmpty())
        return;
    const CRect& B = frame.B;
    const int nSaved = pDC->SaveDC();
    m_lfDrawing = FOCurrentLogFont(pDC);
    m_lfDrawing.lfEscapement = frame.r;
    m_lfDrawing.lfOrientation = frame.r;
    // TRUE is needed because m_lfDrawing already carries the angle. The constructor would
    // otherwise find it matching and leave the DC's own font selected.
    const FOTurnedFont font(pDC, m_lfDrawing, frame.r, TRUE);
    pDC->SetTextColor(pcrText ? *pcrText : 0);
    pDC->SetBkMode(TRANSPARENT);
    ClearDrawnLines(m_drawnLineX, m_drawnLineY, m_drawnLineText);

    CStringArray arLines;
    BreakShownTextLines(pDC, strText, frame.wrap, arLines);
    int H = 0, nMaxWidth = 0;
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i) {
        const CSize size = pDC->GetTextExtent(arLines[i].IsEmpty() ? CString(u" ") : arLines[i]);
        H += size.cy;
        nMaxWidth = std::max<int>(nMaxWidth, size.cx);
    }
    // The vertical place comes from the shape's property, not from nFormat, and is centred when
    // the property is missing.
    int nVert = 1;
    GetPropInt(nVert, P_ID_TEXT_VERT);
    int y = B.top;
    if (nVert == 1)
        y = B.top + (B.Height() - H) / 2;
    else if (nVert == 2)
        y = B.bottom - H;

    for (INT_PTR nLine = 0; nLine < arLines.GetSize(); ++nLine) {
        CString strLine = arLines[nLine];
        // Blanks at the ends would take a share of the spacing and keep the ink away from the box
        // edges. A line of blanks draws nothing but still moves y down.
        strLine.Trim(u" ");
        if (strLine.IsEmpty()) {
            y += pDC->GetTextExtent(CString(u" ")).cy;
            continue;
        }
        const CSize line = pDC->GetTextExtent(strLine);
        const int n = strLine.GetLength();
        // The line is measured again after trimming. A box of 300, a line of 240 and 5 characters
        // give 60 / 4 = 15 per gap.
        const double s = n > 1 ? static_cast<double>(B.Width() - line.cx) / (n - 1) : 0.0;
        int nBefore = 0;
        for (int k = 0; k < n; ++k) {
            const CString strChar(strLine[k]);
            const CPoint pt = frame.Place(B.left + nBefore + static_cast<int>(k * s), y);
            nBefore += pDC->GetTextExtent(strChar).cx;
            FOGetVisualProxy()->DrawTextAt(pDC, pt, strChar, 1);
            m_drawnLineX.push_back(static_cast<DWORD>(pt.x));
            m_drawnLineY.push_back(static_cast<DWORD>(pt.y));
            m_drawnLineText.push_back(strChar);
        }
        y += line.cy;
    }
    // The flags are rebuilt from the properties, so the label box follows the same vertical
    // setting as the text drawn above.
    UINT nAlign = DT_SINGLELINE;
    const int nHorz = GetPropTextHorzAlign();
    nAlign |= nHorz == 1 ? DT_CENTER : nHorz == 2 ? DT_RIGHT : DT_LEFT;
    nAlign |= nVert == 1 ? DT_VCENTER : nVert == 2 ? DT_BOTTOM : DT_TOP;
    AlignBoxInRect(m_rcLabelText, nAlign, B, nMaxWidth, H);
    pDC->RestoreDC(nSaved);
}
