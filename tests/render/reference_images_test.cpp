// Pictures compared with reference images made by this code and reviewed once. Set
// QV_UPDATE_REFERENCES=1 to write the references anew.
#include "../support/reference_image.h"
#include "dc.h"
#include "geometry/fopgradient.h"
#include "geometry/foppolygon.h"
#include "gradient/fogradient.h"
#include "property/fodefstyle.h"
#include "proxy/visualproxy.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace {

void ExpectMatchesReference(const QImage& actual, const char* name)
{
    refimage::ExpectMatchesReference(actual, QString(QV_TEST_DATA_DIR) + "/render", name);
}

QImage Render(int w, int h, const std::function<void(CDC&)>& draw)
{
    CImageDC dc(w, h);
    draw(dc);
    dc.Flush();
    return dc.GetImage()->copy();
}

// Cells of a grid, left to right and top to bottom.
RECT Cell(int i, int nColumns, int w, int h)
{
    const int x = 4 + (i % nColumns) * (w + 4), y = 4 + (i / nColumns) * (h + 4);
    return RECT{x, y, x + w, y + h};
}

TEST(ReferenceImages, TwentyGradientKinds)
{
    const QImage image = Render(264, 148, [](CDC& dc) {
        for (int kind = 0; kind < 20; ++kind)
            FODrawGradientRect(&dc, Cell(kind, 5, 48, 32), RGB(220, 40, 40), RGB(30, 60, 200), kind, nullptr);
    });
    ExpectMatchesReference(image, "gradient_kinds.png");
}

TEST(ReferenceImages, GradientPresets)
{
    const QImage image = Render(264, 212, [](CDC& dc) {
        CFOPVisualProxy proxy;
        FOPGradient custom(3);
        custom.SetAngle(300);
        custom.SetBorder(10);
        for (int preset = 1; preset <= 19; ++preset)
            proxy.FillPresetGradientRect(&dc, Cell(preset - 1, 5, 48, 48), 1, preset, RGB(250, 230, 60),
                                         RGB(20, 90, 40), TRUE, nullptr, &custom);
        // Angled and split gradients of the themed parts.
        const RECT angled = Cell(19, 5, 48, 48);
        const COLORREF a = RGB(150, 231, 191), b = RGB(116, 194, 172);
        FODrawAngledGradient(&dc, &angled, &a, &b, 45);
    });
    ExpectMatchesReference(image, "gradient_presets.png");
}

FOPLineInfo Line(int nWidth, int nDots, int nDashes, COLORREF cr)
{
    FOPLineInfo line(nullptr, static_cast<SHORT>(nDots), 6, static_cast<SHORT>(nDashes), 18, 6);
    line.m_nFlag3 = nWidth;
    line.m_nValue4 = static_cast<int>(cr);
    return line;
}

FOPPolygon RefPoly(std::initializer_list<POINT> pts)
{
    const std::vector<POINT> v(pts);
    return FOPPolygon(static_cast<LONG>(v.size()), v.data());
}

TEST(ReferenceImages, MitreAndBevelJoins)
{
    const QImage image = Render(240, 150, [](CDC& dc) {
        CFOPVisualProxy proxy;
        // A right angle and a 120-degree turn are mitred.
        proxy.BuildCustomDashArray(Line(12, 0, 0, 0));
        proxy.DrawLinePolygon(&dc, RefPoly({{15, 20}, {75, 20}, {75, 70}, {40, 110}}), FALSE, Line(12, 0, 0, RGB(0, 0, 160)));
        // Almost back on itself: bevelled on both sides.
        proxy.DrawLinePolygon(&dc, RefPoly({{100, 20}, {160, 30}, {105, 45}, {165, 60}}), FALSE,
                              Line(10, 0, 0, RGB(160, 0, 0)));
        // A closed dashed triangle: the pattern runs on around the corners.
        const FOPLineInfo dashed = Line(6, 1, 1, RGB(0, 120, 0));
        proxy.BuildCustomDashArray(dashed);
        proxy.DrawLinePolygon(&dc, RefPoly({{110, 140}, {170, 80}, {225, 140}, {110, 140}}), FALSE, dashed);
        // A thin dashed polyline with the DC's pen.
        const FOPLineInfo thin = Line(-1, 2, 1, 0);
        proxy.BuildCustomDashArray(thin);
        proxy.DrawLinePolygon(&dc, RefPoly({{15, 140}, {60, 125}, {90, 140}, {90, 100}}), FALSE, thin);
    });
    ExpectMatchesReference(image, "line_joins.png");
}

}  // namespace
