/*
 * Turns the stored caption into the text that is shown, lays it out on the shape, and draws or
 * measures it. GetDrawText fills in data fields and tidies the lines; DrawLabel picks colours and
 * format and passes the text to DrawCaptionText. That method serves both drawing and measuring,
 * and for a non-empty text leaves its unturned rectangle in m_rcLabelText. BuildLabelArea has that
 * rectangle measured when it is empty or marked outdated, then turns it with the shape into an
 * area. The angle methods feed both paths in tenths of a degree.
 */
#include "shape/fodrawshape.h"

#include "coll.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "property/fostdprops.h"
#include "dc/fodc.h"
#include "proxy/visualproxy.h"
#include "shape/fostoredrange.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr DWORD kWsChild = 0x40000000;
constexpr DWORD kWsClipSiblings = 0x04000000;
constexpr DWORD kEsCenter = 0x0001;
constexpr DWORD kEsRight = 0x0002;
constexpr DWORD kEsMultiLine = 0x0004;
constexpr DWORD kEsAutoVScroll = 0x0040;
constexpr DWORD kEsAutoHScroll = 0x0080;

// Replaces, left to right, every "[name]" whose name was already looked up; inserted values
// are not searched again.
CString ReplaceKnownTokens(const CString& strText, const std::map<CString, CString>& values)
{
    if (values.empty())
        return strText;
    CString strOut;
    int p = 0;
    const int n = strText.GetLength();
    while (p < n) {
        const int o = strText.Find(u'[', p);
        if (o < 0)
            break;
        const int c = strText.Find(u']', o + 1);
        if (c < 0)
            break;
        auto it = values.find(strText.Mid(o + 1, c - o - 1));
        // For an unknown name only the text up to and including the "[" is copied, and the search
        // goes on right behind it, so a later "[" can still open a token. In "[x[Name]" the name
        // "x[Name" is unknown, but "Name" is then found.
        if (it == values.end()) {
            strOut += strText.Mid(p, o + 1 - p);
            p = o + 1;
            continue;
        }
        strOut += strText.Mid(p, o - p);
        strOut += it->second;
        p = c + 1;
    }
    strOut += strText.Mid(p);
    return strOut;
}

// An empty piece counts as blank; a tab does not.
bool IsBlankPiece(const CString& strPiece)
{
    for (int i = 0; i < strPiece.GetLength(); ++i) {
        const TCHAR ch = strPiece[i];
        if (ch != u'\r' && ch != u'\n' && ch != u' ')
            return false;
    }
    return true;
}

// Each piece is tested together with its "\n". After a deletion pos stays, because the next line
// has moved into its place. A last line without "\n" is not tested, so "a\r\n\r\n  " becomes
// "a\r\n  ".
CString RemoveBlankLines(CString strText)
{
    int pos = 0;
    while (pos < strText.GetLength()) {
        const int nl = strText.Find(u'\n', pos);
        if (nl < 0)
            break;
        if (IsBlankPiece(strText.Mid(pos, nl - pos + 1)))
            strText.Delete(pos, nl - pos + 1);
        else
            pos = nl + 1;
    }
    return strText;
}

// Splits at "\n" only and joins the trimmed lines with "\r\n", whatever break stood there before.
// A text that ends in "\n" yields one more empty piece, so "a\n" becomes "a\r\n".
CString TrimLines(const CString& strText)
{
    CString strResult;
    int pos = 0;
    for (;;) {
        const int nl = strText.Find(u'\n', pos);
        CString strPiece = nl < 0 ? strText.Mid(pos) : strText.Mid(pos, nl - pos);
        strPiece.TrimRight(u'\r');
        strPiece.TrimRight(u'\n');
        strPiece.TrimRight(u'\r');
        strPiece.Trim();
        // As long as the result is empty the piece replaces it, so blank lines at the start vanish
        // while later ones stay: "\n\na" gives "a", but "a\n\nb" gives "a\r\n\r\nb".
        if (strResult.IsEmpty())
            strResult = strPiece;
        else
            strResult += CString(u"\r\n") + strPiece;
        if (nl < 0)
            break;
        pos = nl + 1;
    }
    return strResult;
}

}  // namespace

// --- The shown text

CString CFODrawShape::SubstituteDataFields(const CString& strText)
{
    // While an editable label is being edited in place, the raw text comes back with its tokens,
    // and the blank-line and trim options are skipped too.
    if (m_pInplaceEdit && CanEditLabel())
        return strText;
    CString strResult = strText;
    if (m_pModel && m_pModel->IsSubstitutionOn()) {
        // One pass over the caption: each name is asked once, and a value is never searched
        // for tokens of its own.
        std::map<CString, CString> values;
        CString strOut;
        int p = 0;
        for (;;) {
            const int o = strText.Find(u'[', p);
            const int c = strText.Find(u']', p);
            // Both brackets are searched from p, so "[]" or a "]" ahead of the next "[" ends this
            // loop. The rest then gets only names already looked up: with A = 7, "[A] ] [A] [B]"
            // becomes "7 ] 7 [B]".
            if (o < 0 || c < 0 || o + 1 >= c)
                break;
            const CString strName = strText.Mid(o + 1, c - o - 1);
            auto it = values.find(strName);
            if (it == values.end()) {
                CString strValue;
                m_pModel->GetVariableText(strValue, strName);
                // Whatever strValue holds after the call is kept for the name, an empty text
                // included, in which case the token disappears from the caption.
                it = values.emplace(strName, strValue).first;
            }
            strOut += strText.Mid(p, o - p);
            strOut += it->second;
            p = c + 1;
        }
        strResult = strOut + ReplaceKnownTokens(strText.Mid(p), values);
    }
    if (strResult.IsEmpty())
        return strResult;
    BOOL bRemoveBlank = FALSE;
    GetPropBool(bRemoveBlank, 9186);
    if (bRemoveBlank)
        strResult = RemoveBlankLines(strResult);
    BOOL bTrim = FALSE;
    GetPropBool(bTrim, 9187);
    if (bTrim)
        strResult = TrimLines(strResult);
    return strResult;
}

// Nothing is kept between calls: the fields are substituted anew each time, so a caller that needs
// the text twice should hold on to it.
CString CFODrawShape::GetDrawText() { return SubstituteDataFields(GetCaptionText()); }

// Lists names in caption order with duplicates kept and empty "[]" skipped: "[A][][A]" gives A
// twice. Unlike the substitution loop, it does not stop at "[]" or at a stray "]".
void CFODrawShape::GetCaptionFieldNames(CStringArray& arNames)
{
    arNames.RemoveAll();
    const CString strCaption = GetCaptionText();
    int p = 0;
    for (;;) {
        const int o = strCaption.Find(u'[', p);
        if (o < 0)
            break;
        const int c = strCaption.Find(u']', o + 1);
        if (c < 0)
            break;
        if (c > o + 1)
            arNames.Add(strCaption.Mid(o + 1, c - o - 1));
        p = c + 1;
    }
}

DWORD CFODrawShape::GetEditCtrlStyle()
{
    DWORD dwStyle = kWsChild | kWsClipSiblings | kEsMultiLine | kEsAutoVScroll;
    // In a multi-line edit control, automatic horizontal scrolling turns word wrap off, so it is
    // set only for a caption that is not to wrap.
    if (!GetPropMultiLine())
        dwStyle |= kEsAutoHScroll;
    const int nHorz = GetPropTextHorzAlign();
    if (nHorz == 2)
        dwStyle |= kEsRight;
    else if (nHorz != 0)
        dwStyle |= kEsCenter;
    return dwStyle;
}

void CFODrawShape::GetCaption(CString& strCaption) { strCaption = GetCaptionText(); }

// The present property object is left unchanged: a clone takes the new text and is handed to
// SetProperty. Without caption properties the call does nothing.
void CFODrawShape::SetCaption(const CString& strCaption)
{
    CFOBaseProperties* pCaption = GetCaptionProperties();
    if (!pCaption)
        return;
    CFOBaseProperties* pCopy = pCaption->Clone();
    FOPPropertyValue value;
    value.SetString(strCaption);
    pCopy->SetPropValue(P_ID_CAPTION, value);
    SetProperty(pCopy);
}

void CFODrawShape::RefreshFontSize(CDC* pDC)
{
    const float fSize = GetPropFontPointSize();
    if (fSize > 0.0f)
        SetPropFontPointSize(fSize, pDC);
}

// Complementing a colour twice gives back the first one, so a second call undoes the first; a red
// part of 0x30 becomes 0xCF and then 0x30 again.
void CFODrawShape::InvertColors()
{
    SetBkColor(~GetBkColor());
    SetPatternColor(~GetPatternColor());
}

// --- Angles

double CFODrawShape::GetRotateAngleExact()
{
    if (m_rcReference.IsRectEmpty())
        return 0.0;
    // Mapped without rounding: on a small shape whole units would shift the angle.
    CFOMatrix m;
    if (m_pMatrix)
        m = *m_pMatrix;
    // The top edge of the untransformed rectangle is mapped by its two ends; its direction
    // afterwards is the rotation of the shape. Without a matrix the default one is used.
    double ax = m_rcReference.left, ay = m_rcReference.top;
    double bx = m_rcReference.right, by = m_rcReference.top;
    m.TransformXY(ax, ay);
    m.TransformXY(bx, by);
    const double dx = bx - ax;
    const double dy = by - ay;
    double d;
    if (dx != 0.0)
        d = std::atan(dy / dx) * 57.29577951308232;
    else
        d = dy > 0 ? 90.0 : dy < 0 ? -90.0 : 0.0;
    // The arctangent covers only -90 to 90 degrees, so an edge that points left needs half a turn
    // more. With dx = -10 and dy = 10 it gives -45, then 135, returned as 1350.
    if (dx < 0)
        d += 180.0;
    return d * 10.0;
}

// Adds the text's own starting angle to the shape's. When the text does not turn with the shape
// the result is 0, and the starting angle is left out as well.
int CFODrawShape::GetRotateAngle()
{
    if (!GetPropWithTextRotate() || m_rcReference.IsRectEmpty())
        return 0;
    return FORound(GetRotateAngleExact()) + GetPropInitialTextAngle();
}

// --- Hit areas

BOOL CFODrawShape::HitTestLabel(const CPoint& point)
{
    if (!GetPropLabelShow() || !m_bWithLabel || GetDrawText().IsEmpty())
        return FALSE;
    const CFOArea area(m_areaLabel);
    return area.HitTest(point.x, point.y, GetHandleSize());
}

void CFODrawShape::BuildExtraArea(CFOArea* pArea)
{
    if (pArea)
        pArea->Clear();
}

// A null pArea is allowed and only refreshes the measurement and m_rcPosition. An area that is
// given ends up empty when the label is hidden or has no rectangle.
void CFODrawShape::BuildLabelArea(CFOArea* pArea)
{
    if (pArea)
        pArea->Clear();
    if (!GetPropLabelShow())
        return;
    // UpdateBounds sets the state flag to 1 and CalcTextRect sets it back to 0, so the text is
    // measured once after each change of bounds.
    if ((m_rcLabelText.IsRectEmpty() || GetStateFlag() != 0) && !GetDrawText().IsEmpty()) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // DrawCaptionText measures with the font selected in the DC, so the DC must be prepared
        // first. RestoreDrawDC below undoes the matching SaveDC.
        PrepareDrawDC(&dc);
        CRect rc;
        int nFlag = 0;
        GetTextBoxRect(rc, &dc, nFlag);
        CalcTextRect(&dc, rc);
        RECT rcUnion;
        FOUnionRect(rcUnion, m_rcPosition, rc);
        m_rcPosition = rcUnion;
        RestoreDrawDC(&dc);
    }
    if (!pArea || m_rcLabelText.IsRectEmpty())
        return;
    pArea->Clear();
    m_rcLabel.SetRectEmpty();
    const CRect& r = m_rcLabelText;
    POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    CFOMatrix turn;
    const CPoint c(FOMidClamped(r.left, r.right), FOMidClamped(r.top, r.bottom));
    // The rotation is about the origin, so the label's centre is moved there, the corners are
    // turned, and the centre is moved back.
    turn.Translate(-c.x, -c.y);
    turn.Rotate(FORound(GetRotateAngleExact()));
    turn.Translate(c.x, c.y);
    turn.TransformPoints(corners, 4);
    pArea->AddPolygon(corners, 4);
    m_rcLabel = pArea->GetBoundRect();
}

// --- Drawing the caption

void CFODrawShape::DrawLabel(CDC* pDC, const CRect& rect, const BOOL* pbOutline)
{
    if (!pDC || !GetPropLabelShow() || !m_bWithLabel)
        return;
    if (FOGetGlobalResources().m_bRenderToBitmap && GetLineWidth() > 0 && !GetPropNullPen())
        return;
    BOOL bDisabled = FALSE;
    GetPropBool(bDisabled, P_ID_DISABLED);
    const CString strText = GetDrawText();
    const UINT nFormat = GetDrawTextFormat();
    if (m_pInplaceEdit) {
        if (CanEditLabel())
            CalcEditRect(pDC, rect, strText, pbOutline);
        return;
    }
    const BOOL bDraw = TRUE;
    // The shadow goes first so that the caption covers it. The order also matters for the stored
    // results: the second DrawCaptionText call overwrites the line records and m_rcLabelText,
    // which then describe the caption and not its shadow.
    if (!GetPropFlat() && GetPropShadow()) {
        const COLORREF crShadow = GetPropShadowBrushType() == 2 ? GetPropShadowPatternColor() : GetPropShadowColor();
        CRect rc(rect);
        rc.NormalizeRect();
        rc.OffsetRect(GetPropShadowOffsetX(), GetPropShadowOffsetY());
        const BOOL bNoOutline = FALSE;
        DrawCaptionText(pDC, strText, rc, nFormat, &crShadow, &bNoOutline, &bDraw);
    }
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    if (bDisabled)
        crText = FOGetGlobalResources().m_crBtnShadow;
    DrawCaptionText(pDC, strText, rect, nFormat, &crText, pbOutline, &bDraw);
}

void CFODrawShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                                   const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw)
{
    // Cleared ahead of the early return, so an empty text leaves no old lines behind. A measuring
    // pass leaves the three lists empty too.
    m_drawnLineX.clear();
    m_drawnLineY.clear();
    m_drawnLineText.clear();
    if (!pDC || strText.IsEmpty())
        return;
    const BOOL bOutline = pbOutline && *pbOutline;
    const BOOL bDraw = pbDraw && *pbDraw;
    pDC->SaveDC();

    // The font turned with the shape.
    const int a = GetRotateAngle();
    // GDI counts escapement counter-clockwise, hence the sign. The remainder keeps it within one
    // turn: an angle of 3690 gives -90.
    const int e = -(a % 3600);
    LOGFONT lf{};
    CFont* pCurrent = pDC->GetCurrentFont();
    if (!pCurrent || pCurrent->GetLogFont(&lf) == 0) {
        lf = LOGFONT{};
        lf.lfHeight = -12;
        lf.lfWeight = 700;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = 3;
        lf.lfClipPrecision = 2;
        lf.lfQuality = 1;
        lf.lfPitchAndFamily = 0x22;
        const char16_t kFace[] = u"Tahoma";
        std::copy(std::begin(kFace), std::end(kFace), lf.lfFaceName);
    }
    CFont* pTurned = nullptr;
    CFont* pOldFont = nullptr;
    if (lf.lfEscapement != e || lf.lfOrientation != e) {
        lf.lfEscapement = e;
        lf.lfOrientation = e;
        pTurned = new CFont;
        pTurned->CreateFontIndirect(&lf);
        pOldFont = pDC->SelectObject(pTurned);
    }

    CRect rcNormal(FOLayoutRect(rect));
    rcNormal.NormalizeRect();
    const CPoint c(FOMidClamped(rcNormal.left, rcNormal.right), FOMidClamped(rcNormal.top, rcNormal.bottom));
    CFOMatrix m;
    // The matrix turns by the opposite of the text angle about the rectangle's centre. Layout is
    // thus done in an upright frame, and InverseTransformPoint later carries each line to its
    // place on the turned shape.
    m.Translate(-c.x, -c.y);
    m.Rotate(e);
    m.Translate(c.x, c.y);

    std::vector<POINT> box;
    if (bOutline) {
        box = m_points;
    } else {
        box = {{rcNormal.left, rcNormal.top},
               {rcNormal.right, rcNormal.top},
               {rcNormal.right, rcNormal.bottom},
               {rcNormal.left, rcNormal.bottom}};
    }
    m.TransformPoints(box.data(), static_cast<int>(box.size()));
    RECT rcBox;
    FOGetPointsBoundRect(rcBox, box.data(), static_cast<int>(box.size()));
    rcBox = FOLayoutRect(rcBox);
    const int nMid = FOMidClamped(rcBox.top, rcBox.bottom);

    CRect t = bOutline ? CRect(rcBox) : rcNormal;
    const int w = GetLineWidth();
    // The line width is split over the two sides, each getting at least 1: a width of 5 insets by
    // 2 and 3, a width of 1 by 1 and 1.
    int nInsetA = w / 2;
    int nInsetB = w - w / 2;
    if (nInsetA < 2)
        nInsetA = 1;
    if (nInsetB < 2)
        nInsetB = 1;
    t.left = FOAddClamped(t.left, nInsetA);
    t.top = FOAddClamped(t.top, nInsetA);
    t.right = FOSubClamped(t.right, nInsetB);
    t.bottom = FOSubClamped(t.bottom, nInsetB);
    CRect rcMargins;
    GetCharSize(rcMargins, pDC);
    t.left = FOAddClamped(t.left, rcMargins.left);
    t.top = FOAddClamped(t.top, rcMargins.top);
    t.right = FOSubClamped(t.right, rcMargins.right);
    t.bottom = FOSubClamped(t.bottom, rcMargins.bottom);

    CRect rcWrap(t);
    if (!m_bBoundedTextBox) {
        // For an unbounded text box the wrap rectangle is made so wide that in practice only line
        // breaks in the text start a new line. The position t is not affected.
        const int nGrow = 20000 * GetHandleSize();
        rcWrap.InflateRect(nGrow, nGrow);
    }
    CStringArray arLines;
    BreakShownTextLines(pDC, strText, rcWrap, arLines);
    const int nLines = static_cast<int>(arLines.GetSize());
    std::vector<CSize> sizes(static_cast<std::size_t>(nLines));
    int nMaxWidth = 0;
    int nTotalHeight = 0;
    for (int i = 0; i < nLines; ++i) {
        const CString& strLine = arLines[i];
        // An empty line is measured as one space so that it still takes up a line's height.
        sizes[static_cast<std::size_t>(i)] = pDC->GetTextExtent(strLine.IsEmpty() ? CString(u" ") : strLine);
        nMaxWidth = std::max(nMaxWidth, static_cast<int>(sizes[static_cast<std::size_t>(i)].cx));
        nTotalHeight += sizes[static_cast<std::size_t>(i)].cy;
    }

    const int nVert = GetPropTextVertAlign();
    int y = t.top;
    if (nFormat & DT_SINGLELINE) {
        if (nFormat & DT_VCENTER)
            y = t.top + (t.bottom - t.top - nTotalHeight) / 2;
        else if (nFormat & DT_BOTTOM)
            y = t.bottom - nTotalHeight;
    } else if (nVert == 1) {
        // With a box from 10 to 110 and 40 units of text, y is 10 + (100 - 40) / 2 = 40. Text
        // taller than the box starts above it: 140 units give -10.
        y = t.top + (t.bottom - t.top - nTotalHeight) / 2;
    } else if (nVert == 2) {
        y = t.bottom - nTotalHeight;
    }

    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(pcrText ? *pcrText : 0);

    bool bClipped = false;
    // Only drawing needs the clip: measuring reads extents.
    if (bDraw && m_bClipCaption && m_nPointCount > 0) {
        // Clip regions are in device units, so a copy of the points is converted and m_points
        // stays logical.
        std::vector<POINT> clip = m_points;
        pDC->LPtoDP(clip.data(), static_cast<int>(clip.size()));
        CRgn rgn;
        if (rgn.CreatePolygonRgn(clip.data(), static_cast<int>(clip.size()), WINDING)) {
            pDC->SelectClipRgn(&rgn, RGN_AND);
            bClipped = true;
        }
    }

    const bool bInverted = FOIsYAxisInverted(pDC) != FALSE;
    const int nBullet = GetPropBulletType();
    for (int i = 0; i < nLines; ++i) {
        const CString& strLine = arLines[i];
        const CSize& sz = sizes[static_cast<std::size_t>(i)];
        const int nWidth = strLine.IsEmpty() ? 1 : static_cast<int>(sz.cx);
        const int h = sz.cy;
        int x = t.left;
        if (nFormat & DT_CENTER)
            x = t.left + (t.right - nWidth - t.left) / 2;
        else if (nFormat & DT_RIGHT)
            x = t.right - nWidth;
        POINT pt{x, y};
        m.InverseTransformPoint(pt);
        if (bDraw) {
            if (bInverted) {
                if ((nFormat & DT_SINGLELINE) && !bOutline)
                    pt.y = pt.y + h;
                else
                    pt.y = 2 * nMid - pt.y;
            }
            FOGetVisualProxy()->DrawTextAt(pDC, pt, strLine, strLine.GetLength());
            m_drawnLineX.push_back(static_cast<DWORD>(pt.x));
            m_drawnLineY.push_back(static_cast<DWORD>(pt.y));
            m_drawnLineText.push_back(strLine);
            if (GetRotateAngle() == 0)
                DrawBullet(pDC, CRect(pt.x - rcMargins.left, pt.y + h / 6, pt.x - h / 10, pt.y + h / 6 + 2 * h / 3),
                           nBullet, CString());
        }
        y += h;
    }

    // Set on drawing and measuring alike, still in the upright frame. An unknown vertical
    // alignment takes the whole box.
    CRect& r = m_rcLabelText;
    if (nFormat & DT_CENTER) {
        r.left = t.left + (t.right - nMaxWidth - t.left) / 2;
        r.right = r.left + nMaxWidth;
    } else if (nFormat & DT_RIGHT) {
        r.left = t.right - nMaxWidth;
        r.right = t.right;
    } else {
        r.left = t.left;
        r.right = t.left + nMaxWidth;
    }
    if (nVert == 0) {
        r.top = t.top;
        r.bottom = t.top + nTotalHeight;
    } else if (nVert == 1) {
        r.top = t.top + (t.bottom - nTotalHeight - t.top) / 2;
        r.bottom = r.top + nTotalHeight;
    } else if (nVert == 2) {
        r.top = t.bottom - nTotalHeight;
        r.bottom = t.bottom;
    } else {
        r = t;
    }

    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
    if (bClipped)
        pDC->SelectClipRgn(nullptr);
    // The turned font must be out of the DC before it is deleted. RestoreDC also brings back the
    // caller's clip region, which the null region above removed.
    if (pTurned && pOldFont)
        pDC->SelectObject(pOldFont);
    pDC->RestoreDC(-1);
    delete pTurned;
}
