#pragma once
// The state the line-polygon renderer carries from one segment of a polyline to the next: the
// position in the dash pattern and the corner points of the join at the segment's end.
#include "geometry.h"

struct FOLineJoinState {
    int nDashPos = -1;      // element of the dash array in use; -1 before the first
    int nDashRemain = 0;    // part of that element still to be spent; 0 takes the next one
    BOOL bJoin = FALSE;     // a join to the next segment has been computed
    BOOL bFlipped = FALSE;  // the last join turned the other way (its edge points are swapped)
    POINT ptLeft{0, 0};
    POINT ptRight{0, 0};
    POINT ptNext{0, 0};     // start of the next segment's edge
    double dLength = 0;     // length of the current segment
    double dx = 0, dy = 0;  // direction of the current segment (ends anywhere in the int range)
    int ox = 0, oy = 0;     // its perpendicular with the line's width as length

    // Starts on the segment from -> to.
    void Begin(const POINT& from, const POINT& to, int nWidth);
    // Computes the corner at the joint between the current segment and joint -> next.
    void Join(const POINT& joint, const POINT& next, int nWidth);
};

class FOPLineInfo;

// The line-style fields the renderer reads.
int FOLineDashStyle(const FOPLineInfo& line);  // 1: lengths relative to the width
int FOLineDots(const FOPLineInfo& line);
int FOLineDotLength(const FOPLineInfo& line);
int FOLineDashes(const FOPLineInfo& line);
int FOLineDashLength(const FOPLineInfo& line);
int FOLineDistance(const FOPLineInfo& line);
// 0 hairline, positive a wide line of filled pieces, negative a thin dashed line.
int FOLineWidth(const FOPLineInfo& line);
COLORREF FOLineColor(const FOPLineInfo& line);
