// A shape's SVG text: one group with one path, styled from the fill and line properties, and
// the hatch-pattern and arrow-head marker definitions that callers may add.
#include "shape/fodrawshape.h"

#include "geometry/fopsimplepolygon.h"
#include "property/fopropids.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Two decimals unless the value rounds to a whole number; negative values never get any.
int SvgPrecision(double v)
{
    // 100 times the value, rounded, leaves its two decimals as the remainder by 100: 1.5 gives 150
    // and remainder 50, so two decimals; 2.004 gives 200 and remainder 0, so it is written as 2.
    const double scaled = v * 100.0 + 0.5;
    // Keeps the cast inside the long long range. Written as a negated "less than" so that a NaN,
    // which fails each comparison, also returns here.
    if (!(std::fabs(scaled) < 9.0e18))
        return 0;
    return static_cast<long long>(scaled) % 100 > 0 ? 2 : 0;
}

CString SvgNumber(float f)
{
    // The words printf writes for NaN and infinity are not SVG numbers, so both become 0.
    double v = f;
    if (!std::isfinite(v))
        v = 0.0;
    CString s;
    s.Format(u"%.*f", SvgPrecision(v), v);
    return s;
}

// The template with every "%.*f" replaced, in order, by the next value in the number format.
CString SvgFillTemplate(const char16_t* pszTemplate, std::initializer_list<float> values)
{
    CString out;
    const float* pNext = values.begin();
    for (const char16_t* p = pszTemplate; *p;) {
        // The tests run left to right and stop at the first mismatch, so a template that ends in a
        // lone "%" is not read past its terminator. Once the values run out, further placeholders
        // are copied as plain text; surplus values are ignored.
        if (p[0] == u'%' && p[1] == u'.' && p[2] == u'*' && p[3] == u'f' && pNext != values.end()) {
            out += SvgNumber(*pNext++);
            p += 4;
        } else {
            out += *p++;
        }
    }
    return out;
}

CString SvgRgb(COLORREF cr)
{
    CString s;
    s.Format(u"rgb(%d,%d,%d)", static_cast<int>(GetRValue(cr)), static_cast<int>(GetGValue(cr)),
             static_cast<int>(GetBValue(cr)));
    return s;
}

}  // namespace

// Returns attributes without a leading space; the caller puts one in front. nPercent darkens each
// channel by integer division: 255 at 33 gives 8415 / 100 = 84, and 100 leaves the colour as it
// is.
CString CFODrawShape::GetSvgFill(COLORREF crColor, int nPercent)
{
    CString strColor;
    strColor.Format(u"\"rgb(%d,%d,%d)\"", GetRValue(crColor) * nPercent / 100, GetGValue(crColor) * nPercent / 100,
                    GetBValue(crColor) * nPercent / 100);
    return u"fill=" + strColor + u" fill-opacity=\"" + SvgNumber(1.0f) + u"\" fill-rule=\"evenodd\"";
}

// The path tag is returned open, so GetSvgElement can still add an attribute and must write the
// closing "/>".
CString CFODrawShape::GetSvgPath()
{
    const BOOL bClosed = IsClosed();
    FOPSimpleCompositePolygon polygons(16, 16);
    GetOutlinePolygon(polygons);
    CString strData;
    // The second argument is the negated closed state: true for an open outline.
    polygons.GetSvgPathData(strData, !bClosed);
    return u"\n<path d=\"" + strData + u" \"";
}

void CFODrawShape::GetSvgElement(CString& strSvg)
{
    // A composite shape leaves strSvg untouched. The name must match exactly, so a class derived
    // from it that reports its own name is still written.
    if (const CRuntimeClass* pClass = GetRuntimeClass();
        pClass && pClass->m_lpszClassName && std::strcmp(pClass->m_lpszClassName, "CFOCompositeShape") == 0)
        return;
    int nFill = 1;
    GetPropInt(nFill, P_ID_BURSHTYPE);
    COLORREF crFill = RGB(255, 255, 255);
    // Types 0, 1 and from 42 up read the background colour with white as the preset; the others,
    // such as 2 to 41, read the pattern colour with black as the preset. Each preset is assigned
    // before the read, so it stands when the read leaves the variable alone.
    if (nFill == 0 || nFill == 1 || nFill >= 42) {
        GetPropColor(crFill, P_ID_BK_COLOR);
    } else {
        crFill = RGB(0, 0, 0);
        GetPropColor(crFill, P_ID_PATTERNCOLOR);
    }
    CString strFill;
    // An open outline is never filled, whatever its brush. Setting nFill to 0 carries that
    // decision down to the path tag, which repeats fill="none".
    if (IsClosed() && nFill != 0) {
        strFill = u" " + GetSvgFill(crFill, 100);
    } else {
        strFill = u" fill=\"none\"";
        nFill = 0;
    }

    COLORREF crLine = RGB(0, 0, 0);
    GetPropColor(crLine, P_ID_LINE_COLOR);
    int nWidth = 1;
    GetPropInt(nWidth, P_ID_LINE_WIDTH);
    int nStyle = 0;
    GetPropInt(nStyle, P_ID_PEN_STYLE);
    // Dash and gap lengths are multiples of the line width, so the pattern grows with the line:
    // style 1 at width 2 gives "6, 2", style 3 gives "6, 2, 2, 2". Styles outside 1 to 4 leave
    // strDash empty and the line solid.
    const float w = static_cast<float>(nWidth);
    CString strDash;
    switch (nStyle) {
    case 1:
        strDash = SvgFillTemplate(u"stroke-dasharray=\"%.*f, %.*f\" ", {3 * w, w});
        break;
    case 2:
        strDash = SvgFillTemplate(u"stroke-dasharray=\"%.*f, %.*f\" ", {w, w});
        break;
    case 3:
        strDash = SvgFillTemplate(u"stroke-dasharray=\"%.*f, %.*f, %.*f, %.*f\" ", {3 * w, w, w, w});
        break;
    case 4:
        strDash = SvgFillTemplate(u"stroke-dasharray=\"%.*f, %.*f, %.*f, %.*f, %.*f, %.*f\" ",
                                  {3 * w, w, w, w, w, w});
        break;
    default:
        break;
    }
    const CString strStroke = u"stroke=\"" + SvgRgb(crLine) + u"\" stroke-opacity=\"" + SvgNumber(1.0f) +
                              u"\" stroke-width=\"" + SvgNumber(w) + u"\" " + strDash +
                              u"stroke-linecap=\"butt\" stroke-linejoin=\"miter\" stroke-miterlimit=\"10\"";

    // Fill and stroke sit on the group, and the path inherits them by the SVG rules, so it needs
    // no stroke of its own.
    strSvg += u"\n<g id=\"Poly_\"" + strFill + u" " + strStroke + u">" + GetSvgPath() +
              (nFill == 0 ? CString(u" fill=\"none\"") : CString()) + u"/>";
    strSvg += u"\n</g>\n";
}

// Returns the url reference to put into a fill and appends the matching pattern to strDefinitions.
// A hatch outside 0 to 5 appends nothing; the reference is returned either way.
CString CFODrawShape::GetSvgPattern(CString& strDefinitions)
{
    COLORREF crBack = RGB(255, 255, 255), crFore = RGB(0, 0, 0);
    int nHatch = 3;
    GetPropColor(crBack, P_ID_BK_COLOR);
    GetPropColor(crFore, P_ID_PATTERNCOLOR);
    GetPropInt(nHatch, P_ID_BRUSHHATCH);
    CString strId;
    // The id holds everything the pattern depends on, so equal looks get equal ids. White behind,
    // black pattern colour and hatch 3 give _HatchFFFFFFFF000000FF3_.
    strId.Format(u"_Hatch%02X%02X%02X%02X%02X%02X%02X%02X%d_", GetRValue(crBack), GetGValue(crBack), GetBValue(crBack),
                 255, GetRValue(crFore), GetGValue(crFore), GetBValue(crFore), 255, nHatch);

    // Indexed directly by hatch 0 to 3, so the order matters: horizontal, vertical, falling and
    // rising diagonal. Coordinates left out are 0 in SVG. The tags are left open for the stroke
    // attributes added in the loop below.
    static const char16_t* const kLines[4] = {
        u"<line x2=\"8\" stroke-width=\"2\"",
        u"<line y2=\"8\" stroke-width=\"2\"",
        u"<line x2=\"8\" y2=\"8\" stroke-width=\"0.5\"",
        u"<line y1=\"8\" x2=\"8\" stroke-width=\"0.5\"",
    };
    // A vertical line on the tile's right edge, used with the horizontal one for hatch 4. It is
    // centred on x = 8, so half of its width lies inside the tile.
    const char16_t* const kCrossLine = u"<line x1=\"8\" x2=\"8\" y2=\"8\" stroke-width=\"2\"";
    const char16_t* lines[2] = {nullptr, nullptr};
    switch (nHatch) {
    case 0: case 1: case 2: case 3: lines[0] = kLines[nHatch]; break;
    case 4: lines[0] = kLines[0]; lines[1] = kCrossLine; break;
    case 5: lines[0] = kLines[2]; lines[1] = kLines[3]; break;
    default: break;
    }
    if (lines[0]) {
        const CString strOpacity = SvgNumber(1.0f);
        // SVG paints in document order, so the rect has to come before the lines or it would cover
        // them.
        CString strDef = u"<pattern id=\"" + strId +
                         u"\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\" viewBox=\"0 0 8 8\">\n"
                         u"  <rect width=\"8\" height=\"8\" fill=\"" +
                         SvgRgb(crFore) + u"\" fill-opacity=\"" + strOpacity + u"\"/>\n";
        for (const char16_t* pszLine : lines)
            if (pszLine)
                strDef += u"  " + CString(pszLine) + u" stroke=\"" + SvgRgb(crBack) + u"\" stroke-opacity=\"" +
                          strOpacity + u"\"/>\n";
        strDef += u"</pattern>\n";
        strDefinitions += strDef;
    }
    return u"url(#" + strId + u")";
}

// nEnd is 1 for the marker at the path's end and 0 for the one at its start. The reference is
// always returned; a definition is added only for the kinds named below and those two ends.
CString CFODrawShape::GetSvgMarkers(int nEnd, int nKind, int nWidth, CString& strDefinitions)
{
    const char16_t* pszName = u"";
    switch (nKind) {
    case 17: pszName = u"Square"; break;
    case 18: pszName = u"Round"; break;
    case 19: pszName = u"Dimond"; break;
    case 20: pszName = u"Arrow"; break;
    case 241: pszName = u"Open"; break;
    case 242: pszName = u"Stealth"; break;
    case 243: pszName = u"UpStealth"; break;
    case 244: pszName = u"LowStealth"; break;
    default: break;
    }
    CString strWidth;
    strWidth.Format(u"%d", nWidth);
    // The width is part of the id because the body's notch depends on it: kind 20 at the end with
    // width 3 gives _End-Arrow3_.
    const CString strId = CString(u"_") + (nEnd != 0 ? u"End-" : u"Start-") + pszName + strWidth + u"_";
    const CString strRef = u"url(#" + strId + u")";
    if (*pszName == 0 || (nEnd != 0 && nEnd != 1))
        return strRef;

    const bool bEnd = nEnd == 1;
    const float w = static_cast<float>(nWidth);
    // Half a stroke width in viewBox units. The marker is scaled so that one viewBox unit is w
    // stroke widths, hence a stroke is 1/w units. With w = 2, a is 0.25, and a notch from 1 - a to
    // 1 + a is just as wide as the line that meets it.
    const float a = 1.0f / w * 0.5f;
    const float s = std::sqrt(3.0f);
    // The viewBox's last two numbers, refX and refY, markerWidth and markerHeight, the body.
    CString strView, strRefX, strRefY, strBody;
    float fMarkerWidth = 3 * w, fMarkerHeight = 2 * w;
    switch (nKind) {
    case 17:
    case 18:
        strView = u"2 2";
        // refX is the viewBox point laid on the path's end point: the right edge for an end
        // marker, the left edge for a start marker. As orient="auto" turns both along the path's
        // direction, start bodies are drawn mirrored.
        strRefX = bEnd ? u"2" : u"0";
        strRefY = u"1";
        fMarkerWidth = 2 * w;
        strBody = nKind == 17 ? u"<rect x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"
                              : u"<circle cx=\"1\" cy=\"1\" r=\"1\"/>";
        break;
    case 20:
        strView = u"2 1.6";
        strRefX = bEnd ? u"2" : u"0";
        strRefY = u"0.8";
        fMarkerWidth = 2 * w;
        fMarkerHeight = 1.6f * w;
        strBody = bEnd ? u"<path d=\"M 0 0 L 2 0.8 L 0 1.6 z\" />" : u"<path d=\"M 2 0 L 0 0.8 L 2 1.6 z\" />";
        break;
    case 241: {
        // The outer triangle is equilateral: with side 4/√3, about 2.31, it is 2 long from base to
        // tip.
        strView = u"2 " + SvgNumber(4 / s);
        strRefX = bEnd ? u"2" : u"0";
        strRefY = SvgNumber(2 / s);
        fMarkerWidth = 2 * w;
        fMarkerHeight = (4 / s) * w;
        // The inner corner where the shaft meets the open head. The two ends mirror each other
        // about x = 1: with w = 3 it is about 1.13 for the end and 0.87 for the start.
        const float x = bEnd ? 2 - 3 * s * a : 3 * s * a;
        // Both templates take their ten numbers in the same order, so one list serves both; a
        // change to one template must keep that order.
        strBody = SvgFillTemplate(
            bEnd ? u"<path d=\"M 0 %.*f L %.*f %.*f L 0 %.*f L 0 %.*f L 2 %.*f L 0 0 L 0 %.*f "
                   u"L %.*f %.*f L 0 %.*f z\" />"
                 : u"<path d=\"M 2 %.*f L %.*f %.*f L 2 %.*f L 2 %.*f L 0 %.*f L 2 0 L 2 %.*f "
                   u"L %.*f %.*f L 2 %.*f z\" />",
            {2 / s + a, x, 2 / s + a, 4 / s - 1.5f * a, 4 / s, 2 / s, 1.5f * a, x, 2 / s - a, 2 / s - a});
        break;
    }
    default: {
        strView = u"3 2";
        strRefX = bEnd ? u"3" : u"0";
        strRefY = u"1";
        const char16_t* pszBody = u"";
        bool bLowFirst = false;
        switch (nKind) {
        case 19:
            pszBody = bEnd ? u"<path d=\"M 0 %.*f L 1 2 L 3 1 L 1 0 L 0 %.*f z\" />"
                           : u"<path d=\"M 3 %.*f L 2 2 L 0 1 L 2 0 L 3 %.*f z\" />";
            break;
        case 242:
            pszBody = bEnd ? u"<path d=\"M 1 %.*f L 0 2 L 3 1 L 0 0 L 1 %.*f z\" />"
                           : u"<path d=\"M 2 %.*f L 3 2 L 0 1 L 3 0 L 2 %.*f z\" />";
            break;
        case 243:
            pszBody = bEnd ? u"<path d=\"M 1 %.*f L 1 %.*f L 0 2 L 3 1 z\" />"
                           : u"<path d=\"M 2 %.*f L 2 %.*f L 3 0 L 0 1 z\" />";
            bLowFirst = bEnd;
            break;
        default:
            pszBody = bEnd ? u"<path d=\"M 1 %.*f L 1 %.*f L 0 0 L 3 1 z\" />"
                           : u"<path d=\"M 2 %.*f L 2 %.*f L 3 2 L 0 1 z\" />";
            bLowFirst = !bEnd;
            break;
        }
        // The second value has to be the notch side nearest the barb drawn next. Kind 243 at the
        // end goes on to (0, 2), so 1 + a comes second; its start form goes on to (3, 0), so 1 - a
        // does.
        strBody = bLowFirst ? SvgFillTemplate(pszBody, {1 - a, 1 + a}) : SvgFillTemplate(pszBody, {1 + a, 1 - a});
        break;
    }
    }
    strDefinitions += u"<marker id=\"" + strId + u"\" viewBox=\"0 0 " + strView + u"\" refX=\"" + strRefX +
                      u"\" refY=\"" + strRefY + u"\"\n   markerUnits=\"strokeWidth\" markerWidth=\"" +
                      SvgNumber(fMarkerWidth) + u"\" markerHeight=\"" + SvgNumber(fMarkerHeight) +
                      u"\" orient=\"auto\">\n   " + strBody + u"\n</marker>\n";
    return strRef;
}
