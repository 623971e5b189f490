#pragma once
// What the benchmark programs share: the bundled sample template's path, and a design canvas with
// no window over a page of plain rectangle shapes.
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The bundled sample: $QV_SAMPLE_TEMPLATE, else examples/ below the working folder, else beside
// the build tree that holds this program (build/<kind>/bench/).
inline std::string BenchSampleTemplatePath()
{
    if (const char* env = std::getenv("QV_SAMPLE_TEMPLATE"))
        return env;
    if (std::filesystem::exists("examples/sample.kbt"))
        return "examples/sample.kbt";
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / "../../../examples/sample.kbt").lexically_normal().string();
}

// A canvas core without a window: cursors are ignored, the client area is 1920 x 1080.
class BenchCanvasCore : public CFOViewCore {
public:
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
    void GetCanvasClientRect(CRect& rect) override { rect = CRect(0, 0, 1920, 1080); }
};

// A rectangle shape over rc, with frame handles unless bFrameHandles is false.
class BenchCanvasBox : public CFODrawShape {
public:
    explicit BenchCanvasBox(const CRect& rc, bool bFrameHandles = true)
    {
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        CreateFromPoints(points);
        if (bFrameHandles)
            SetFrameHandles(TRUE);
        UpdateBounds();
    }
};

// Cell i of a grid of nPerRow cells to a row, spaced nPitch: a square of side nSize.
inline CRect BenchGridCell(int i, int nPerRow, int nPitch, int nSize)
{
    const int x = (i % nPerRow) * nPitch, y = (i / nPerRow) * nPitch;
    return CRect(x, y, x + nSize, y + nSize);
}

// A page and a canvas core over it; the fixtures fill the page and attach it.
struct BenchCanvasPage {
    CFODataModel page;
    BenchCanvasCore core;  // after the page: detaches first
};
