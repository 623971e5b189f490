// The 40 ready-made path outlines: points from the creation rectangle (1-8), point lists fitted
// to it (9-25), and outlines composed of several polygons (26-40).
#include "lines/fopathshape.h"

#include "geom/fogeom.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A point list written as "M x,y L x,y C x,y x,y x,y ...": the first point and line-to points
// take flag 1, a curve its flags 2, 2, 1.
struct PresetList {
    // Both vectors grow together, so index i names a point and its flag; code that appends a point
    // must append a flag as well.
    std::vector<POINT> points;
    std::vector<BYTE> flags;
};

// Scans the text once: a letter only sets the mode, and each number pair after it becomes a point.
// Only C is told apart, so M and L give the same result. For instance, M50,75 C67,75 85,80 100,100
// yields four points flagged joint, control, control, joint.
PresetList PresetParse(const char* pszPath)
{
    PresetList list;
    char cCommand = 'M';
    int nInCurve = 0;
    const char* p = pszPath;
    while (*p) {
        if (std::isalpha(static_cast<unsigned char>(*p))) {
            cCommand = *p++;
            // Each letter starts the count afresh, so the first two pairs after a C are control
            // points.
            nInCurve = 0;
            continue;
        }
        if (*p == ' ' || *p == ',') {
            ++p;
            continue;
        }
        char* pEnd = nullptr;
        const long x = std::strtol(p, &pEnd, 10);
        // The x has to be followed directly by its comma, because exactly one character is skipped
        // before y is read.
        p = pEnd + 1;  // the comma
        const long y = std::strtol(p, &pEnd, 10);
        p = pEnd;
        list.points.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
        if (cCommand == 'C') {
            // The count runs 0, 1, 2 and wraps, so one C may be followed by several groups of
            // three pairs.
            list.flags.push_back(nInCurve < 2 ? FOP_POINT_CONTROL : FOP_POINT_JOINT);
            nInCurve = (nInCurve + 1) % 3;
        } else {
            list.flags.push_back(FOP_POINT_JOINT);
        }
    }
    return list;
}

// The list's bounding box (control points included) mapped onto the rectangle in floating point
// and rounded; then the first point again with flag 0.
FOPSimplePolygon PresetFitted(const char* pszPath, const FOPRect& target)
{
    PresetList list = PresetParse(pszPath);
    // The box starts at the first point, so the list must hold at least one. Where a control point
    // lies beyond its curve, the drawn curve stops short of that side of the target.
    LONG l = list.points[0].x, t = list.points[0].y, r = l, b = t;
    for (const POINT& pt : list.points) {
        l = pt.x < l ? pt.x : l;
        t = pt.y < t ? pt.y : t;
        r = pt.x > r ? pt.x : r;
        b = pt.y > b ? pt.y : b;
    }
    // A list without extent in one direction keeps scale 1 there, which avoids a division by zero.
    // Otherwise a list 100 wide on a target 250 wide gives 2.5, and x 50 lands 125 to the right of
    // the target's left edge.
    const double sx = r != l ? double(target.right - target.left) / (r - l) : 1.0;
    const double sy = b != t ? double(target.bottom - target.top) / (b - t) : 1.0;
    for (POINT& pt : list.points)
        pt = POINT{FORound((pt.x - l) * sx + target.left), FORound((pt.y - t) * sy + target.top)};
    // This is appended even where the list already returns to its start, as preset 9 does at
    // 50,75; such an outline ends in two equal points.
    list.points.push_back(list.points[0]);
    list.flags.push_back(FOP_POINT_NORMAL);
    return FOPSimplePolygon(list.points.data(), list.flags.data(), static_cast<LONG>(list.points.size()), FALSE);
}

// A closed point list in its own units: the first point appended with flag 0.
void PresetAddClosedList(FOPSimpleCompositePolygon& polygons, const char* pszPath)
{
    // Nothing is scaled here, unlike in PresetFitted. BuildPresetOutline fits the whole
    // composition afterwards, so the polygons of one preset keep their places relative to each
    // other.
    PresetList list = PresetParse(pszPath);
    list.points.push_back(list.points[0]);
    list.flags.push_back(FOP_POINT_NORMAL);
    polygons.AddPointList(list.points.data(), list.flags.data(), static_cast<LONG>(list.points.size()), FALSE);
}

// A polygon of plain points with its first point repeated.
void PresetAddPolygon(FOPSimpleCompositePolygon& polygons, std::initializer_list<POINT> points)
{
    const std::vector<POINT> v(points);
    polygons.Insert(FOPSimplePolygon(v.data(), nullptr, static_cast<LONG>(v.size()), TRUE));
}

void PresetAddLine(FOPSimpleCompositePolygon& polygons, LONG x1, LONG y1, LONG x2, LONG y2)
{
    polygons.AddLine(POINT{x1, y1}, POINT{x2, y2});
}

// Entry i belongs to preset i + 9, so preset 9 is entry 0 and preset 25 is entry 16; a list
// inserted in between would renumber those behind it. The last two literals have no comma between
// them and form one entry. A list may use other units than 0 to 100, since it is scaled by its own
// box.
const char* const kPresetFittedLists[17] = {
    "M50,75 C67,75 85,80 100,100 L50,0 L0,100 C15,80 33,75 50,75",
    "M25,50 C25,67 20,85 0,100 L100,50 L0,0 C20,15 25,33 25,50",
    "M50,25 C33,25 15,20 0,0 L50,100 L100,0 C85,20 67,25 50,25",
    "M75,50 C75,33 80,15 100,0 L0,50 L100,100 C80,85 75,67 75,50",
    "M100,100 L100,50 C100,25 75,0 50,0 C25,0 0,25 0,50 L0,100 L100,100",
    "M0,0 L50,0 C75,0 100,25 100,50 C100,75 75,100 50,100 L0,100 L0,0",
    "M0,0 L0,50 C0,75 25,100 50,100 C75,100 100,75 100,50 L100,0 L0,0",
    "M100,0 L50,0 C25,0 0,25 0,50 C0,75 25,100 50,100 L100,100 L100,0",
    "M100,100 L100,33 C100,15 75,0 50,0 C25,0 0,15 0,33 L0,100 C0,85 25,67 50,67 C75,67 100,85 100,100",
    "M0,0 L0,67 C0,85 25,100 50,100 C75,100 100,85 100,67 L100,0 C100,15 75,33 50,33 C25,33 0,15 0,0",
    "M100,0 L33,0 C15,0 0,25 0,50 C0,75 15,100 33,100 L100,100 C85,100 67,75 67,50 C67,25 85,0 100,0",
    "M0,0 L100,0 L100,90 C90,80 85,80 75,80 C65,80 35,100 25,100 C15,100 10,100 0,90 L0,0",
    "M0,100 L100,100 C85,100 67,75 67,50 C67,25 85,0 100,0 L0,0 C15,0 33,25 33,50 C33,75 15,100 0,100",
    "M0,0 L0,100 C0,85 25,67 50,67 C75,67 100,85 100,100 L100,0 C100,15 75,33 50,33 C25,33 0,15 0,0",
    "M33,100 L67,100 C80,100 100,75 100,50 C100,25 85,0 67,0 L33,0 C15,0 0,25 0,50 C0,75 15,100 33,100",
    "M0,33 L0,67 C0,80 25,100 50,100 C75,100 100,85 100,67 L100,33 C100,15 75,0 50,0 C25,0 0,15 0,33",
    "M50,20 C50,5 65,0 75,0 C85,0 100,10 100,25 C100,50 67,75 50,100 C33,75 0,50 0,25 C0,10 15,0 25,0 "
    "C35,0 50,5 50,20",
};

// Curves around the square from 80,40 to 200,160. The top side dips inwards to y 80 and the left
// one to x 120, while the right side swells out to x 240 and the bottom one to y 200.
const char* const kPresetGear39 =
    "M80,40 C110,40 100,40 120,40 C140,40 90,80 140,80 C190,80 140,40 160,40 C180,40 190,40 200,40 "
    "C200,50 200,60 200,80 C200,100 240,50 240,100 C240,150 200,100 200,120 C200,140 200,150 200,160 "
    "C190,160 180,160 160,160 C140,160 190,200 140,200 C90,200 140,160 120,160 C100,160 90,160 80,160 "
    "C80,150 80,140 80,120 C80,100 120,150 120,100 C120,50 80,100 80,80 C80,60 80,50 80,40";
// The same square in units a tenth of the size, from 8,4 to 20,16, with other bulges: the top
// reaches out to y 0, the right to x 24 and the left to x 4, and only the bottom goes inwards, to
// y 12.
const char* const kPresetGear40 =
    "M8,4 C11,4 10,4 12,4 C14,4 9,0 14,0 C19,0 14,4 16,4 C18,4 19,4 20,4 C20,5 20,6 20,8 C20,10 24,5 24,10 "
    "C24,15 20,10 20,12 C20,14 20,15 20,16 C19,16 18,16 16,16 C14,16 19,12 14,12 C9,12 14,16 12,16 "
    "C10,16 9,16 8,16 C8,15 8,14 8,12 C8,10 4,15 4,10 C4,5 8,10 8,8 C8,6 8,5 8,4";

// Presets 1-8 from the rectangle's points; answers the kind and clears the line flag where the
// preset has none.
int PresetFromRect(int nPreset, const FOPRect& r, FOPSimpleCompositePolygon& polygons, BOOL& bLineFlag)
{
    const LONG W = r.GetWidth(), H = r.GetHeight();
    const FOPPoint tl = r.TopLeft();
    auto add = [&](std::vector<POINT> pts) {
        polygons.Insert(FOPSimplePolygon(pts.data(), nullptr, static_cast<LONG>(pts.size()), FALSE));
    };
    auto at = [&](LONG dx, LONG dy) { return POINT{tl.x + dx, tl.y + dy}; };
    switch (nPreset) {
    case 1:
        // The half extents are integer divisions, so a width of 101 gives a radius of 50.
        polygons.Insert(FOPSimplePolygon(r.Center(), W / 2, H / 2, 0, 3600, FALSE));
        bLineFlag = FALSE;
        return 5;
    case 2:
    case 3:
    case 4: {
        // Seven points make two curves that meet at index 3, the centre, with indexes 1, 2 and 4,
        // 5 as their control pairs. Preset 3 adds the bottom right corner as an eighth, plain
        // point.
        std::vector<POINT> pts;
        if (nPreset == 2)
            pts = {r.BottomLeft(), r.BottomCenter(), r.BottomCenter(), r.Center(), r.TopCenter(), r.TopCenter(),
                   r.TopRight()};
        else
            pts = {r.BottomLeft(), r.TopLeft(), r.TopCenter(), r.Center(), r.BottomCenter(), r.BottomRight(),
                   r.TopRight()};
        if (nPreset == 3)
            pts.push_back(r.BottomRight());
        std::vector<BYTE> flags(pts.size(), FOP_POINT_NORMAL);
        for (std::size_t i : {1u, 2u, 4u, 5u})
            flags[i] = FOP_POINT_CONTROL;
        flags[3] = nPreset == 2 ? FOP_POINT_SYMMETRIC : FOP_POINT_JOINT;
        polygons.Insert(FOPSimplePolygon(pts.data(), flags.data(), static_cast<LONG>(pts.size()), FALSE));
        if (nPreset == 3)
            bLineFlag = FALSE;
        // Kind 7 is a closed kind, so for preset 3 AssignPolygon appends the first point, which
        // adds the edge from the bottom right corner back to the bottom left.
        return nPreset == 2 ? 4 : nPreset == 3 ? 7 : 6;
    }
    case 5:
    case 6: {
        std::vector<POINT> pts = {r.BottomLeft(), r.TopLeft(), r.TopCenter(), r.Center(), r.RightCenter(),
                                  r.BottomRight()};
        if (nPreset == 6)
            pts.push_back(r.BottomCenter());
        add(pts);
        // Kind 2 is closed, so preset 5 gets its edge back to the bottom left corner from
        // AssignPolygon; kind 3 is open and preset 6 ends at the bottom centre.
        return nPreset == 5 ? 2 : 3;
    }
    case 7:
    case 8: {
        // Multiplying before dividing keeps the percentages usable in integers: a width of 50
        // gives 50 * 30 / 100 = 15, whereas 30 / 100 alone would be 0.
        std::vector<POINT> pts = {r.BottomLeft(),
                                  at(W * 30 / 100, H * 70 / 100),
                                  at(0, H * 15 / 100),
                                  at(W * 65 / 100, 0),
                                  at(W, H * 30 / 100),
                                  at(W * 80 / 100, H * 50 / 100),
                                  at(W * 80 / 100, H * 75 / 100),
                                  r.BottomRight()};
        if (nPreset == 8)
            pts.push_back(r.BottomCenter());
        add(pts);
        // UpdatePathKind turns 10 into 2 and 11 into 3, so these presets end up with the same
        // kinds as presets 5 and 6.
        return nPreset == 7 ? 10 : 11;
    }
    default:
        return 0;
    }
}

// Presets 26-40 in their own units (26 on the rectangle itself).
void PresetComposed(int nPreset, const FOPRect& r, FOPSimpleCompositePolygon& polygons)
{
    // The lists fitted to this rectangle already span 250 by 200, so their coordinates come out
    // unchanged and match the lines added beside them.
    const FOPRect own(0, 0, 250, 200);
    switch (nPreset) {
    case 26: {
        const POINT c = r.Center();
        // Half the width serves for both radii; the height only helps to place the centre.
        const LONG w = r.GetWidth() / 2;
        FOPSimplePolygon first(c, -w, w, 50, 1750, FALSE);
        first.Insert(first.GetPointCount(), first.GetPoint(0), FOP_POINT_NORMAL);
        FOPSimplePolygon second(c, -w, w, 1850, 3550, FALSE);
        second.Insert(second.GetPointCount(), second.GetPoint(0), FOP_POINT_NORMAL);
        // The count is taken after the first point was repeated, so n - 1 is that repetition and n
        // - 2 the arc's own last point. The three points below run from the arc's end to its start
        // and back, enclosing no area.
        const LONG n = second.GetPointCount();
        const POINT tri[3] = {second.GetPoint(n - 2), second.GetPoint(0), second.GetPoint(n - 2)};
        polygons.Insert(first);
        polygons.Insert(FOPSimplePolygon(tri, nullptr, 3, FALSE));
        polygons.Insert(second);
        return;
    }
    case 27:
    case 30:
        polygons.Insert(PresetFitted("M0,0 L250,0 L250,200 L0,200", own));
        PresetAddLine(polygons, 25, 0, 25, 200);
        if (nPreset == 27)
            PresetAddLine(polygons, 225, 0, 225, 200);
        return;
    case 28:
        polygons.AddEllipse(RECT{0, 0, 100, 100});
        // On a circle of radius 50 around 50,50 a diagonal meets the edge about 35.4 from the
        // centre on each axis, near 14.6 and 85.4, so these ends lie just inside it.
        PresetAddLine(polygons, 15, 15, 85, 85);
        PresetAddLine(polygons, 85, 15, 15, 85);
        return;
    case 29:
        polygons.Insert(PresetFitted("M0,0 L250,0 L225,100 L250,200 L0,200", own));
        return;
    case 31:
        PresetAddLine(polygons, 10, 100, 50, 60);
        PresetAddLine(polygons, 50, 60, 90, 100);
        PresetAddLine(polygons, 10, 100, 90, 100);
        PresetAddLine(polygons, 30, 0, 110, 80);
        PresetAddLine(polygons, 70, 40, 120, 0);
        PresetAddClosedList(polygons, "M30,0 C5,25 85,105 110,80");
        return;
    case 32:
        // The last point, 30,20, lies left of its neighbours at x 40 and cuts a notch into the
        // right end.
        PresetAddPolygon(polygons, {{40, 10}, {20, 10}, {20, 0}, {0, 20}, {20, 40}, {20, 30}, {40, 30}, {30, 20}});
        return;
    case 33:
        PresetAddPolygon(polygons, {{60, 20}, {70, 20}, {50, 0}, {30, 20}, {40, 20}, {40, 40}, {20, 40}, {20, 30},
                                    {0, 50}, {20, 70}, {20, 60}, {60, 60}});
        return;
    case 34:
        PresetAddPolygon(polygons, {{0, 25}, {15, 20}, {20, 5}, {25, 20}, {40, 25}, {25, 30}, {20, 45}, {15, 30}});
        return;
    case 35:
        // Outer tips and inner corners alternate, eight of each, around the centre 75,75, so the
        // order of the points makes the star.
        PresetAddPolygon(polygons, {{0, 75},   {50, 65},   {25, 25},  {65, 50},  {75, 0},    {85, 50},
                                    {125, 25}, {100, 65},  {150, 75}, {100, 85}, {125, 125}, {85, 100},
                                    {75, 150}, {65, 100},  {25, 125}, {50, 85}});
        return;
    case 36:
        // The control points of all four curves are drawn towards the centre 45,40, which bends
        // the sides inwards between the tips.
        PresetAddClosedList(polygons, "M45,20 C45,30 55,40 65,40 C55,40 45,50 45,60 C45,50 35,40 25,40 C35,40 45,30 45,20");
        return;
    case 37:
        PresetAddPolygon(polygons, {{35, 0}, {40, 10}, {30, 10}});
        // The circle and the eight triangles share the centre 35,35. Four tips touch the box from
        // 0 to 70 in the middle of its sides, the other four sit at 10 or 60 on the diagonals.
        polygons.AddEllipse(RECT{15, 15, 55, 55});
        PresetAddPolygon(polygons, {{35, 70}, {40, 60}, {30, 60}});
        PresetAddPolygon(polygons, {{0, 35}, {10, 40}, {10, 30}});
        PresetAddPolygon(polygons, {{70, 35}, {60, 40}, {60, 30}});
        PresetAddPolygon(polygons, {{20, 15}, {15, 20}, {10, 10}});
        PresetAddPolygon(polygons, {{55, 50}, {50, 55}, {60, 60}});
        PresetAddPolygon(polygons, {{55, 20}, {50, 15}, {60, 10}});
        PresetAddPolygon(polygons, {{20, 55}, {15, 50}, {10, 60}});
        return;
    case 38:
        // The first two curves go down by way of x 20 and the last two come back up by way of x 0,
        // which leaves a crescent with its tips at 40,0 and 40,80.
        PresetAddClosedList(polygons, "M40,0 C40,0 20,0 20,40 C20,80 40,80 40,80 C40,80 0,80 0,40 C0,0 40,0 40,0");
        return;
    case 39:
        PresetAddClosedList(polygons, kPresetGear39);
        return;
    case 40:
        PresetAddClosedList(polygons, kPresetGear40);
        return;
    default:
        return;
    }
}

}  // namespace

// Chooses the polygons and a starting kind, then leaves it to CreateFromPolygon to settle the kind
// and fill the point array. A number outside 1 to 40 passes on an empty outline with kind 0.
int CFOPathShape::BuildPresetOutline(int nPreset, const CRect& rect, const CString& strCaption)
{
    FOPSimpleCompositePolygon polygons;
    const FOPRect r(rect);
    BOOL bLineFlag = TRUE;
    int nKind = 0;
    if (nPreset >= 1 && nPreset <= 8) {
        nKind = PresetFromRect(nPreset, r, polygons, bLineFlag);
    } else if (nPreset >= 9 && nPreset <= 25) {
        polygons.Insert(PresetFitted(kPresetFittedLists[nPreset - 9], r));
        nKind = 5;
    } else if (nPreset >= 26 && nPreset <= 40) {
        PresetComposed(nPreset, r, polygons);
        // Preset 26 was composed on the rectangle itself; the others are still in their own units
        // and are scaled here as a whole.
        if (nPreset >= 27)
            polygons.FitToRect(r);
        nKind = 5;
    }
    if (nPreset >= 9)
        bLineFlag = FALSE;
    // The member is cleared here but not set, so a shape that already holds 0 keeps it for the
    // line presets too.
    if (!bLineFlag)
        m_bLineShape = 0;
    const int nResult = CreateFromPolygon(nKind, polygons);
    // CreateFromPolygon carries the present caption over, so the new one is put in after it.
    CaptionStep(strCaption);
    RecomputeUniformClosure();
    // The offsets of the two calls, 1 and -1, add up to no displacement.
    MoveCenterAnchor(1, 0);
    MoveCenterAnchor(-1, 0);
    return nResult;
}
