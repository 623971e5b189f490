#!/usr/bin/env python3
"""Recomputes pie and chord outlines from the rectangle and the two angles alone.

Input lines: "left top right bottom a1 a2 closed x0 y0 k0 x1 y1 k1 ..." with the angles in
hundredths of a degree, closed 1 for a pie, and the points with their kinds as the shapes built
them. Each arc is made of cubic quarters (control distance 0.552284749 of the radius) about the
rectangle's centre, the x radius negative (the arc mirrored), the first and the last quarter cut
at the angles. Exit status 0 when every point lies within 2 units of the recomputed one (the
shapes truncate the control distance and again each cut).
"""
import math
import sys

KAPPA = 0.552284749
TOLERANCE = 2.0


def quarter(cx, cy, rx, ry, q):
    kx, ky = rx * KAPPA, ry * KAPPA
    if q == 0:
        return [(cx + rx, cy), (cx + rx, cy - ky), (cx + kx, cy - ry), (cx, cy - ry)]
    if q == 1:
        return [(cx, cy - ry), (cx - kx, cy - ry), (cx - rx, cy - ky), (cx - rx, cy)]
    if q == 2:
        return [(cx - rx, cy), (cx - rx, cy + ky), (cx - kx, cy + ry), (cx, cy + ry)]
    return [(cx, cy + ry), (cx + kx, cy + ry), (cx + rx, cy + ky), (cx + rx, cy)]


def split(p, t):
    """De Casteljau at t: the two halves."""
    lerp = lambda a, b: (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    a, b, c = lerp(p[0], p[1]), lerp(p[1], p[2]), lerp(p[2], p[3])
    d, e = lerp(a, b), lerp(b, c)
    f = lerp(d, e)
    return [p[0], a, d, f], [f, e, c, p[3]]


def arc(cx, cy, rx, ry, start, end, closed):
    """Points and kinds from start to end (tenths of a degree, increasing)."""
    start %= 3600
    if end > 3600:
        end %= 3600
    full = start == 0 and end == 3600
    points, kinds = [], []
    for piece in range(5):
        if start == 3600:
            start = 0
        if end == 0:
            end = 3600
        base = (start // 900) * 900
        lo = start - base
        last = start < end <= base + 900
        hi = end - base if start < end < base + 900 else 900
        seg = quarter(cx, cy, rx, ry, (start // 900) % 4)
        if lo > 0:
            seg = split(seg, lo / 900.0)[1]
        if hi < 900:
            seg = split(seg, (hi - lo) / (900.0 - lo))[0]
        if piece > 0:
            points.pop()
            kinds.pop()
        points += seg
        kinds += [1 if piece > 0 else 0, 2, 2, 0]
        start = base + 900
        if last:
            break
    if full:
        kinds[0] = kinds[-1] = 1
    elif closed:
        points.append((cx, cy))
        kinds.append(0)
    return points, kinds


def tenths(a):
    s = 1800 - int(a / 10)
    return s + 3600 if s < 0 else s


def outline(left, top, right, bottom, a1, a2, closed):
    cx, cy = int((left + right) / 2), int((top + bottom) / 2)
    rx, ry = -int((right - left) / 2), int((bottom - top) / 2)
    if a1 == a2:
        first, _ = arc(cx, cy, rx, ry, tenths(a2), tenths(a1), False)
        return [(cx, cy), first[0]], [0, 0]
    return arc(cx, cy, rx, ry, tenths(a2), tenths(a1), closed)


def main():
    failures = 0
    cases = 0
    for line in open(sys.argv[1]):
        v = [int(x) for x in line.split()]
        if not v:
            continue
        cases += 1
        expected, kinds = outline(*v[:7])
        got = [(v[i], v[i + 1], v[i + 2]) for i in range(7, len(v), 3)]
        if len(got) != len(expected):
            print("case %s: %d points, recomputed %d" % (v[:7], len(got), len(expected)))
            failures += 1
            continue
        for i, ((x, y, k), (ex, ey), ek) in enumerate(zip(got, expected, kinds)):
            if abs(x - ex) > TOLERANCE or abs(y - ey) > TOLERANCE or k != ek:
                print("case %s point %d: (%d, %d) kind %d, recomputed (%.2f, %.2f) kind %d"
                      % (v[:7], i, x, y, k, ex, ey, ek))
                failures += 1
    print("%d cases, %d differences" % (cases, failures))
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
