#pragma once
// The two arrow-end objects a line-like shape owns, and what every such owner does with them:
// make them from the style properties, refresh their sizes and colours from its properties,
// end its own line short of them, place and draw them, their shadows and tracking outlines,
// add them to its hit area and store them after its own data.
#include "geometry.h"

class CArchive;
class CDC;
class CFOArea;
class CFOBaseEndObject;
class CFODrawShape;

class FOArrowEnds {
public:
    enum End { kStart = 0, kEnd = 1 };

    FOArrowEnds() = default;
    ~FOArrowEnds();
    // Never copied: a copied owner makes its arrows again from its style numbers (Recreate).
    FOArrowEnds(const FOArrowEnds&) = delete;
    FOArrowEnds& operator=(const FOArrowEnds&) = delete;

    CFOBaseEndObject* Get(End end) const { return m_pArrows[end]; }
    // Takes ownership; the former object is deleted.
    void Set(End end, CFOBaseEndObject* pArrow);
    // The style factory: the end's object is deleted, the style stored in the owner's
    // P_ID_STARTARROW or P_ID_ENDARROW, and for 1..39 an object of the style's class made.
    void SetType(CFODrawShape& owner, End end, int nStyle);
    // Both ends made again from the owner's styles, then sized and coloured by Refresh.
    void Recreate(CFODrawShape& owner);
    // Each end made again from its style when its class differs (an object of the right class
    // keeps what it read from a file); an existing one then takes width = arrow width + line width,
    // length = arrow length + 2 x line width, the line colour, transparency, line width and
    // back colour of the owner.
    void Refresh(CFODrawShape& owner);
    // The same for one end only (an owner with an end arrow alone).
    void Refresh(CFODrawShape& owner, End end);

    // The owner's first point moved along the first segment by the start arrow's length, the
    // last moved back along the last segment by the end arrow's length.
    void ShortenEnds(CFODrawShape& owner, POINT* pPoints, int nCount) const;
    // Each arrow placed on the path's end (tip the end point, base its neighbour), then drawn.
    void Draw(CDC* pDC, const POINT* pPoints, int nCount);
    // The same places moved by the offset, then the bodies on the shadow DC as it is prepared.
    void DrawShadow(CDC* pDC, const POINT* pPoints, int nCount, int dx, int dy);
    // Placed at the tracking points, then the GDI tracking outlines.
    void DrawTracking(CDC* pDC, const POINT* pPoints, int nCount);
    // Both outlines appended to the area.
    void AppendHitArea(CFOArea& area, const POINT* pPoints, int nCount);
    // The start object, then the end object, each by class record (or the null tag).
    void Serialize(CArchive& ar);

private:
    void Place(End end, const POINT* pPoints, int nCount, int dx, int dy);

    CFOBaseEndObject* m_pArrows[2] = {nullptr, nullptr};
};
