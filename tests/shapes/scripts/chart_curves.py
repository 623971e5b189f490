#!/usr/bin/env python3
"""Checks the chart's clipped polylines and smoothed curves against independent libraries.

clip FILE: lines "case l t r b x0 y0 x1 y1 ...", each followed by the "piece x y ..." lines the
chart cut from it. The reference is shapely's clip_by_rect; points may differ by one unit (the
chart rounds the cut points to integers), repeated points are ignored.

spline FILE: lines "case steps x0 y0 x1 y1 ...", each followed by one "piece x y ..." line. The
reference samples scipy's clamped CubicSpline at the same x values; y may differ by one unit.

natural FILE: lines "case steps x0 y0 x1 y1 ...", each followed by one "piece x y ..." line of
every sample. The reference is scipy's natural CubicSpline at the sample's x; y may differ by one.

bspline FILE: lines "case steps order x0 y0 x1 y1 ...", each followed by one "piece" line. The
reference is scipy's BSpline on open uniform knots, sampled evenly in its parameter while x runs
evenly from the first to the last point; both may differ by one unit.

Prints "N cases, M differences" and exits 1 when M is not 0.
"""
import math
import sys

TOLERANCE = 1.0


def dedupe(points):
    out = []
    for p in points:
        if not out or abs(out[-1][0] - p[0]) > 1e-9 or abs(out[-1][1] - p[1]) > 1e-9:
            out.append(p)
    return out


def pairs(values):
    return [(float(values[i]), float(values[i + 1])) for i in range(0, len(values), 2)]


def read_cases(path):
    cases = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "case":
                cases.append((words[1:], []))
            elif words[0] == "piece":
                cases[-1][1].append(pairs(words[1:]))
    return cases


def near(a, b):
    return abs(a[0] - b[0]) <= TOLERANCE and abs(a[1] - b[1]) <= TOLERANCE


def length(piece):
    return sum(math.dist(a, b) for a, b in zip(piece, piece[1:]))


def rounded(p):
    return (math.floor(p[0] + 0.5), math.floor(p[1] + 0.5))


def same_piece(g, w):
    return len(g) == len(w) and all(near(a, b) for a, b in zip(g, w))


def same_pieces(got, want):
    # The chart rounds cut points to whole units: pieces of a few units may vanish on either
    # side, and pieces whose ends round to one point join.
    got = [p for p in (dedupe(p) for p in got) if len(p) > 1]
    joined = []
    for p in want:
        if joined and rounded(joined[-1][-1]) == rounded(p[0]):
            joined[-1] = joined[-1] + p[1:]
        else:
            joined.append(p)
    want = [p for p in joined if len(p) > 1]
    i = j = 0
    while i < len(got) or j < len(want):
        if i < len(got) and j < len(want) and same_piece(got[i], want[j]):
            i, j = i + 1, j + 1
        elif i < len(got) and length(got[i]) < 3:
            i += 1
        elif j < len(want) and length(want[j]) < 3:
            j += 1
        else:
            return False
    return True


def check_clip(path):
    from shapely.geometry import LineString
    from shapely.ops import clip_by_rect

    cases = read_cases(path)
    differences = 0
    for words, pieces in cases:
        left, top, right, bottom = (float(w) for w in words[:4])
        points = dedupe(pairs(words[4:]))
        want = []
        if len(points) > 1:
            clipped = clip_by_rect(LineString(points), left, top, right, bottom)
            parts = [] if clipped.is_empty else getattr(clipped, "geoms", [clipped])
            for part in parts:
                if part.geom_type == "LineString":
                    want.append(dedupe(list(part.coords)))
        if not same_pieces(pieces, want):
            differences += 1
            print("differs:", words, "got", pieces, "want", want)
    return len(cases), differences


def check_spline(path):
    from scipy.interpolate import CubicSpline

    cases = read_cases(path)
    differences = 0
    for words, pieces in cases:
        steps = int(words[0])
        points = pairs(words[1:])
        spline = CubicSpline([p[0] for p in points], [p[1] for p in points], bc_type="clamped")
        want = []

        def sample(x):
            pt = (int(x), int(spline(x)))
            if not want or want[-1][0] != pt[0]:
                want.append(pt)

        for k in range(len(points) - 1):
            for j in range(steps):
                sample(points[k][0] + j * (points[k + 1][0] - points[k][0]) / steps)
        sample(points[-1][0])
        got = pieces[0] if pieces else []
        if len(got) != len(want) or not all(near(a, b) for a, b in zip(got, want)):
            differences += 1
            print("differs:", words, "got", got, "want", want)
    return len(cases), differences


def check_natural(path):
    from scipy.interpolate import CubicSpline

    cases = read_cases(path)
    differences = 0
    for words, pieces in cases:
        steps = int(words[0])
        points = pairs(words[1:])
        spline = CubicSpline([p[0] for p in points], [p[1] for p in points], bc_type="natural")
        got = pieces[0] if pieces else []
        ok = len(got) == (len(points) - 1) * steps + 1
        ok = ok and all(abs(float(spline(x)) - y) <= TOLERANCE for x, y in got)
        if not ok:
            differences += 1
            print("differs:", words, "got", got)
    return len(cases), differences


def check_bspline(path):
    import numpy as np
    from scipy.interpolate import BSpline

    cases = read_cases(path)
    differences = 0
    for words, pieces in cases:
        steps, order = int(words[0]), int(words[1])
        points = pairs(words[2:])
        b = len(points) - 1
        k = min(order, b + 1)
        knots = [0.0] * k + [float(i - k + 1) for i in range(k, b + 1)] + [float(b - k + 2)] * k
        curve = BSpline(np.array(knots), np.array([p[1] for p in points]), k - 1)
        samples = b * steps
        span = b - k + 2
        got = pieces[0] if pieces else []
        ok = len(got) == samples + 1
        for i, (x, y) in enumerate(got if ok else []):
            want_x = points[0][0] + i * (points[-1][0] - points[0][0]) / samples
            # y is truncated after the blend, which may land a hair below a whole number.
            if abs(x - want_x) > TOLERANCE or abs(float(curve(i * span / samples)) - y) > TOLERANCE + 1e-6:
                ok = False
        if not ok:
            differences += 1
            print("differs:", words, "got", got)
    return len(cases), differences


def main():
    mode, path = sys.argv[1], sys.argv[2]
    checks = {"clip": check_clip, "spline": check_spline, "natural": check_natural, "bspline": check_bspline}
    count, differences = checks[mode](path)
    print(f"{count} cases, {differences} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
