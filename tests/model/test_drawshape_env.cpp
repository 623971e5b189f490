/*
 * Registers a gtest environment that starts the GDI application before the first test runs, and
 * builds rectangular shapes from four corner points and a caption.
 */
#include "coll.h"
#include "drawshape_fakes.h"
#include "gdiobj.h"

#include <gtest/gtest.h>

namespace {
// Fonts and images of the drawing tests need the Qt application.
class DrawShapeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GdiEnsureApplication(); }
};
// gtest takes ownership of the environment and deletes it, so nothing here may.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new DrawShapeEnvironment);
}  // namespace

CFODrawShape* NewRectShape(const CRect& rc, const CString& strCaption)
{
    auto* pShape = new CFODrawShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    pShape->CreateFromPoints(points, strCaption);
    return pShape;
}
