/*
 * Keeps a number as text and shows it in one of two ways: boxed, between a prefix and suffix cut
 * from a display pattern, or as seven-segment digits drawn line by line. The shared base stores
 * the text, converts it to and from double without regard to the process locale, and builds
 * outline and bounds. UpdateBounds drives BuildOutlineArea, which calls back into ExpandForLabel,
 * so a subclass can alter the bounds through either. In the segment label the same path also
 * discards the measured digit size, and the next paint takes it again from the font size. Both
 * classes enter the shape factory during static initialisation.
 */
#include "text/folabelshapes.h"

#include "archive.h"
#include "dc.h"
#include "figures/fostaticshape.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

IMPLEMENT_SERIAL(CFOPSimpleLabelShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOPHMILabelShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

CFODrawShape* CreateSimpleLabel() { return new CFOPSimpleLabelShape; }
CFODrawShape* CreateHMILabel() { return new CFOPHMILabelShape; }

// Its constructor runs when the namespace-scope object below is initialised, so the two type ids
// reach the factory without an explicit call.
struct LabelShapeRegistrar {
    LabelShapeRegistrar()
    {
        FORegisterShapeCreator(CFOPSimpleLabelShape::kTypeId, &CreateSimpleLabel);
        FORegisterShapeCreator(CFOPHMILabelShape::kTypeId, &CreateHMILabel);
    }
};
const LabelShapeRegistrar kRegisterLabelShapes;

// One byte comes out for each TCHAR. A character from 0x80 up turns into '?', where atof stops, so
// a unit sign after a number does no harm, while a value written in non-ASCII digits reads as 0.
std::string ToAscii(const CString& str)
{
    std::string out;
    for (int i = 0; i < str.GetLength(); ++i) {
        const TCHAR c = str[i];
        out.push_back(c < 0x80 ? char(c) : '?');
    }
    return out;
}

// The C library's conversions in the "C" locale, whatever the process locale is.
struct CNumericLocale {
    // newlocale may fail and return null. The users test m_loc for that and then convert in
    // whatever locale is current.
    CNumericLocale() : m_loc(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0))) {}
    ~CNumericLocale()
    {
        if (m_loc)
            freelocale(m_loc);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;
    locale_t m_loc;
};

// uselocale switches the calling thread alone, so other threads keep their number format
// meanwhile. The old locale has to be back before c goes out of scope, because its destructor
// frees the locale that would otherwise still be in use.
double AtofC(const CString& str)
{
    const std::string s = ToAscii(str);
    CNumericLocale c;
    const locale_t old = c.m_loc ? uselocale(c.m_loc) : static_cast<locale_t>(0);
    const double d = std::atof(s.c_str());
    if (c.m_loc)
        uselocale(old);
    return d;
}

CString FormatC(double d)
{
    CNumericLocale c;
    const locale_t old = c.m_loc ? uselocale(c.m_loc) : static_cast<locale_t>(0);
    // The longest finite result is a negative number with 309 integer digits: sign, digits, point,
    // two decimals and the terminator take 314 bytes, so nothing is cut off.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", d);
    if (c.m_loc)
        uselocale(old);
    CString out;
    for (const char* p = buf; *p; ++p)
        out += TCHAR(static_cast<unsigned char>(*p));
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared label part

CFOPValueLabelBase::CFOPValueLabelBase() { m_strValueText = u"0.00"; }

// The two rectangles come over as they stand instead of being rebuilt from the points.
CFOPValueLabelBase::CFOPValueLabelBase(const CFOPValueLabelBase& other) : CFODrawPortsShape(other)
{
    m_strValueText = other.m_strValueText;
    m_rcBound = other.m_rcBound;
    m_rcPosition = other.m_rcPosition;
    SetRectDirty();
}

CFOPValueLabelBase::~CFOPValueLabelBase() = default;

void CFOPValueLabelBase::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strValueText;
        return;
    }
    // Prefix and suffix are derived and not stored. They have to go here because FormatValueText
    // reuses the last pair when the pattern is empty, and would otherwise dress the loaded value
    // with parts of an earlier pattern.
    ar >> m_strValueText;
    m_strPatternPrefix.Empty();
    m_strPatternSuffix.Empty();
}

void CFOPValueLabelBase::Create(const CRect& rect, const CString& strCaption)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    CFODrawPortsShape::Create(rect, strCaption);
    m_strPatternPrefix.Empty();
    m_strPatternSuffix.Empty();
    // The choice-list property is where this label keeps its display pattern; GetPattern reads it
    // from there.
    SetPropString(P_ID_EXT_CHOICELIST, CString(u"####.##"));
}

// Besides filling the area it is given, this sets the shape's own m_rcPosition, so calling it with
// a temporary area still moves the bounding rectangle. With a null area or no points both stay as
// they are.
void CFOPValueLabelBase::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    pArea->SetPolygon(m_points.data(), m_nPointCount);
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

// The old normal rectangle is taken first, since the comparison further down decides whether model
// and view hear of a move. m_rcBound keeps the bare outline, whereas m_rcPosition goes on to take
// in the rotate handle.
void CFOPValueLabelBase::UpdateBounds()
{
    const CRect rcOldNormal = GetNormalRect();
    m_areaOutline.Clear();
    BuildOutlineArea(&m_areaOutline);
    CRect rc = m_areaOutline.GetBoundRect();
    rc.NormalizeRect();
    m_rcBound = rc;
    SetStateFlag(1);
    if (m_pModel)
        m_pModel->SetBoundsChanged(1);
    UpdateAreas();
    CPoint ptHandle;
    if (GetRotateHandlePoint(ptHandle))
        FOExtendRectToPoint(m_rcPosition, ptHandle);
    m_bBoundsStale = 0;
    if (m_pModel && GetNormalRect() != rcOldNormal) {
        m_pModel->InvalidateBounds();
        if (m_pView)
            m_pView->OnShapeMoved(this);
    }
    // The extra unit comes after the handle, so it lies outside that too. For a shape with points,
    // BuildOutlineArea sets m_rcPosition afresh, so repeated updates do not add up; the clamped
    // addition keeps an edge at the top of the int range from wrapping.
    m_rcPosition.right = FOAddClamped(m_rcPosition.right, 1);
    m_rcPosition.bottom = FOAddClamped(m_rcPosition.bottom, 1);
    SetRectDirty();
}

// The pattern property starts as an empty string, so until Create or a property change sets one,
// the boxed label shows the value text without additions.
void CFOPValueLabelBase::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetString(CString());
    m_customValues.push_back(FOPCustomValue{P_ID_EXT_CHOICELIST, v});
}

CString CFOPValueLabelBase::GetPattern()
{
    CString strPattern;
    GetPropString(strPattern, P_ID_EXT_CHOICELIST);
    return strPattern;
}

// A label without a model counts as outside design mode and shows its value.
CString CFOPValueLabelBase::GetDrawText()
{
    if (GetModel() && GetModel()->IsDesignMode())
        return GetPattern();
    return GetValueDisplay();
}

// atof takes the leading number and ignores the rest: "12.5 kW" gives 12.5.
double CFOPValueLabelBase::GetValue() { return m_strValueText.IsEmpty() ? 0.0 : AtofC(m_strValueText); }

// Precision is lost for good: 3.14159 is stored as "3.14", and GetValue returns 3.14 from then on.
// A null pointer leaves the text alone.
void CFOPValueLabelBase::ClampValue(double* pdValue)
{
    if (pdValue)
        m_strValueText = FormatC(*pdValue);
}

void CFOPValueLabelBase::GetCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight)
{
    CFOStaticShape::MeasureCharMetrics(pDC, pnWidth, pnHeight);
}

// ---------------------------------------------------------------------------------------
// Boxed label

CFOPSimpleLabelShape::CFOPSimpleLabelShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 1);
    SetPropInt(P_ID_TEXT_VERT, 1);
    SetPropBool(P_ID_LABEL_EDITING, FALSE);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropBool(P_ID_AUTO_RESIZE, FALSE);
    SetWithLabel(TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0x000000);
    SetPropColor(P_ID_LINE_COLOR, 0x00FF00);
    SetPropColor(P_ID_FONT_COLOR, 0x00FF00);
    SetPropFloat(P_ID_FONT_POINTSIZE, 12.0f);
    SetPropInt(P_ID_FONT_WEIGHT, 700);
    SetClipCaption(FALSE);
    SetFrameHandles(TRUE);
}

CFOPSimpleLabelShape::CFOPSimpleLabelShape(const CFOPSimpleLabelShape& other) : CFOPValueLabelBase(other)
{
    SetFrameHandles(TRUE);
}

// The caption rectangle is emptied just for the base call, so that the base finds no caption to
// make room for, and is put back afterwards because it is still the caption's place.
void CFOPSimpleLabelShape::ExpandForLabel(CRect& rect)
{
    const CRect rcLabel = m_rcLabelText;
    m_rcLabelText.SetRectEmpty();
    CFODrawPortsShape::ExpandForLabel(rect);
    m_rcLabelText = rcLabel;
}

void CFOPValueLabelBase::OnDrawShadow(CDC* pDC)
{
    if (GetPropLabelShow() && GetWithLabel() && GetBrushType() != 0)
        CFODrawPortsShape::OnDrawShadow(pDC);
}

void CFOPSimpleLabelShape::FillBody(CDC* pDC)
{
    if (pDC && m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOPSimpleLabelShape::OnDrawFlat(CDC* pDC) { FillBody(pDC); }

void CFOPSimpleLabelShape::OnDraw3d(CDC* pDC) { FillBody(pDC); }

// Calling CFODrawShape directly passes over the ports-shape level, which is how the ports stay
// undrawn.
void CFOPSimpleLabelShape::OnDraw(CDC* pDC) { CFODrawShape::OnDraw(pDC); }

// The '#' marks only show where the value goes; they do not format it. With "T=###.# C" and the
// value "21.50" the prefix is "T=", the suffix " C" and the result "T=21.50 C". The pattern
// "####.##" begins and ends with '#' and adds nothing, and one without any '#' adds nothing
// either. An empty pattern keeps the pair found last.
CString CFOPSimpleLabelShape::FormatValueText()
{
    const CString strPattern = GetPattern();
    if (strPattern.IsEmpty())
        return m_strPatternPrefix + m_strValueText + m_strPatternSuffix;
    m_strPatternPrefix.Empty();
    m_strPatternSuffix.Empty();
    const int nLast = strPattern.ReverseFind(u'#');
    if (nLast >= 0 && nLast < strPattern.GetLength() - 1)
        m_strPatternSuffix = strPattern.Mid(nLast + 1);
    const int nFirst = strPattern.Find(u'#');
    if (nFirst > 0)
        m_strPatternPrefix = strPattern.Left(nFirst);
    return m_strPatternPrefix + m_strValueText + m_strPatternSuffix;
}

// ---------------------------------------------------------------------------------------
// Seven-segment label

CFOPHMILabelShape::CFOPHMILabelShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0x000000);
    SetPropColor(P_ID_LINE_COLOR, 0x00FF00);
    SetPropFloat(P_ID_FONT_POINTSIZE, 12.0f);
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 3);
    SetFrameHandles(FALSE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetPropBool(P_ID_AUTO_RESIZE, FALSE);
    SetPropLabelShow(FALSE);
}

CFOPHMILabelShape::CFOPHMILabelShape(const CFOPHMILabelShape& other)
    : CFOPValueLabelBase(other),
      m_bSegmentsMeasured(other.m_bSegmentsMeasured),
      m_nSegmentLength(other.m_nSegmentLength),
      m_nSegmentUnit(other.m_nSegmentUnit),
      m_nMinDigits(other.m_nMinDigits)
{
    SetFrameHandles(FALSE);
}

// A size given through SetSegmentSize therefore lasts until the outline is next built.
void CFOPHMILabelShape::BuildOutlineArea(CFOArea* pArea)
{
    CFOPValueLabelBase::BuildOutlineArea(pArea);
    m_bSegmentsMeasured = FALSE;
}

int CFOPHMILabelShape::GetSegmentMask(TCHAR ch)
{
    static constexpr int kDigits[10] = {0xFC, 0x60, 0xDA, 0xF2, 0x66, 0xB6, 0xBE, 0xE0, 0xFE, 0xF6};
    if (ch >= u'0' && ch <= u'9')
        return kDigits[ch - u'0'];
    switch (ch) {
    case u'-': return 0x02;
    case u'.': return kPointMask;
    case u':': return kColonMask;
    default: return 0;
    }
}

void CFOPHMILabelShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Bounds come before measuring, because UpdateBounds rebuilds the outline and so clears
    // m_bSegmentsMeasured.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    PrepareDrawDC(pDC);
    CRect rcBox = GetNormalBoundRect();
    rcBox.DeflateRect(2, 2);
    CString strText = m_strValueText;
    if (!m_bSegmentsMeasured) {
        m_nSegmentUnit = 1;
        m_nSegmentLength = FOTruncate(GetPropFontPointSize());
        m_bSegmentsMeasured = TRUE;
    }
    // Blanks in front push a short value to the right: "5" with three minimum digits becomes two
    // blanks and "5". Point and colon count as characters here, and at most 40 blanks are added
    // however large the minimum is.
    if (m_nMinDigits > 0 && strText.GetLength() < m_nMinDigits) {
        const int nPad = std::min(m_nMinDigits - strText.GetLength(), 40);
        strText = CString(u' ', nPad) + strText;
    }
    const int d = m_nSegmentUnit, L = m_nSegmentLength;
    int x = 0;
    // The step depends on the character and the one before it. With d = 1 and L = 12 a usual step
    // is 16, and the steps to and from a colon are 13, so "12:30" has its cells at 0, 16, 29, 42
    // and 58. A blank draws nothing but still takes its step.
    for (int i = 0; i < strText.GetLength(); ++i) {
        const TCHAR ch = strText[i];
        if (i > 0) {
            if (ch == u':')
                x = FOAddClamped(x, static_cast<long long>(d) + L);
            else if (strText[i - 1] == u':')
                x = FOAddClamped(x, static_cast<long long>(L) + 1);
            else
                x = FOAddClamped(x, static_cast<long long>(L) + 4LL * d);
        }
        if (const int nMask = GetSegmentMask(ch))
            DrawSegmentDigit(pDC, nMask, x, rcBox);
    }
    RestoreDrawDC(pDC);
}

// With d = 1, L = 12 and a cell origin of (4, 4), the top segment runs from (6, 5) to (16, 5), the
// upper right one from (17, 6) to (17, 18), the middle lies at y = 19 and the lower right one
// starts at y = 20. The ends stop short of each other, so neighbouring segments do not share a
// point.
void CFOPHMILabelShape::DrawSegmentDigit(CDC* pDC, int nMask, int x, const CRect& rcBox)
{
    if (!pDC)
        return;
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // In long long, each end held in the int range: a stored size or place may lie near its ends.
    const long long x0 = static_cast<long long>(rcBox.left) + 4 + x, y0 = static_cast<long long>(rcBox.top) + 4;
    const long long d = m_nSegmentUnit, L = m_nSegmentLength;
    auto line = [&](long long x1, long long y1, long long x2, long long y2) {
        pProxy->DrawLine(pDC, POINT{FOAddClamped(x1, 0), FOAddClamped(y1, 0)},
                         POINT{FOAddClamped(x2, 0), FOAddClamped(y2, 0)});
    };
    // Point and colon codes lie above the eight segment bits, so they are compared whole and
    // return before the bit tests.
    if (nMask == kPointMask) {
        line(x0 + 2 * d, y0 + 2 * L + 4 * d, x0 + L / 2, y0 + 2 * L + 4 * d);
        return;
    }
    if (nMask == kColonMask) {
        line(x0 + 4 * d, y0 + L, x0 + 2 * d + L / 2, y0 + L);
        line(x0 + 4 * d, y0 + 2 * L + d, x0 + 2 * d + L / 2, y0 + 2 * L + d);
        return;
    }
    if (nMask & 0x80)
        line(x0 + 2 * d, y0 + d, x0 + L, y0 + d);
    if (nMask & 0x40)
        line(x0 + L + d, y0 + 2 * d, x0 + L + d, y0 + L + 2 * d);
    if (nMask & 0x20)
        line(x0 + L + d, y0 + L + 4 * d, x0 + L + d, y0 + 2 * L + 3 * d);
    if (nMask & 0x10)
        line(x0 + 2 * d, y0 + 2 * L + 4 * d, x0 + L, y0 + 2 * L + 4 * d);
    if (nMask & 0x08)
        line(x0 + d, y0 + L + 4 * d, x0 + d, y0 + 2 * L + 3 * d);
    if (nMask & 0x04)
        line(x0 + d, y0 + 2 * d, x0 + d, y0 + L + 2 * d);
    if (nMask & 0x02)
        line(x0 + 2 * d, y0 + L + 3 * d, x0 + L, y0 + L + 3 * d);
}
