#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "property/fostdprops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

using ShapeCopy = DrawShapeTest;

// An attached object that counts its deletion.
class Attached : public CObject {
public:
    explicit Attached(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~Attached() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

TEST_F(ShapeCopy, CopySharesPropertyObjects)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 100, 50), u"Box"));
    pShape->SetBkColor(RGB(0, 128, 0));
    const int nCount = pShape->GetPropertyCount();
    std::vector<int> refs;
    for (int i = 0; i < nCount; ++i)
        refs.push_back(pShape->GetPropertyAt(i)->GetRefCount());
    std::unique_ptr<CFODrawShape> pCopy(pShape->Copy());
    ASSERT_EQ(pCopy->GetPropertyCount(), nCount);
    for (int i = 0; i < nCount; ++i) {
        EXPECT_EQ(pCopy->GetPropertyAt(i), pShape->GetPropertyAt(i));
        EXPECT_EQ(pShape->GetPropertyAt(i)->GetRefCount(), refs[static_cast<std::size_t>(i)] + 1);
    }
    EXPECT_EQ(pCopy->GetCaptionText(), CString(u"Box"));
    EXPECT_EQ(pCopy->GetBkColor(), RGB(0, 128, 0));
    pCopy.reset();
    for (int i = 0; i < nCount; ++i)
        EXPECT_EQ(pShape->GetPropertyAt(i)->GetRefCount(), refs[static_cast<std::size_t>(i)]);
}

TEST_F(ShapeCopy, AssignmentCopiesGeometryButNotTheAttachedObject)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(10, 10, 110, 60)));
    pShape->OffsetPosition(5, 0);
    int nDeleted = 0;
    pShape->SetAttachedObject(new Attached(&nDeleted));
    pShape->SetShapeType(42);
    pShape->SetTabOrder(3);
    pShape->SetObjectNumber(7);
    pShape->SetBoundedTextBox(1);
    pShape->SetFrameHandles(TRUE);
    CFODrawShape copy(*pShape);
    EXPECT_EQ(copy.GetAttachedObject(), nullptr);
    EXPECT_EQ(copy.GetShapeType(), 42);
    EXPECT_EQ(copy.GetTabOrder(), 3);
    EXPECT_EQ(copy.GetObjectNumber(), 7);
    EXPECT_EQ(copy.GetBoundedTextBox(), 1);
    EXPECT_TRUE(copy.HasFrameHandles());
    ASSERT_EQ(copy.GetPointCount(), 4);
    EXPECT_EQ(copy.GetPoint(0), CPoint(15, 10));
    ASSERT_NE(copy.GetMatrix(), nullptr);
    EXPECT_NE(copy.GetMatrix(), pShape->GetMatrix());
    EXPECT_TRUE(*copy.GetMatrix() == *pShape->GetMatrix());
    EXPECT_EQ(copy.GetRotateCenter(), pShape->GetRotateCenter());
    EXPECT_TRUE(copy.GetPoolIndices().empty());
    pShape.reset();
    EXPECT_EQ(nDeleted, 1);
}

TEST_F(ShapeCopy, CopyOfAShapeWithoutTransformHasNone)
{
    CFODrawShape plain;
    ASSERT_EQ(plain.GetMatrix(), nullptr);
    std::unique_ptr<CFODrawShape> pTarget(NewRectShape(CRect(0, 0, 10, 10)));
    ASSERT_NE(pTarget->GetMatrix(), nullptr);
    *pTarget = plain;
    EXPECT_EQ(pTarget->GetMatrix(), nullptr);
    EXPECT_EQ(pTarget->GetPointCount(), 0);
}

TEST_F(ShapeCopy, CopyDropsCachedDrawingObjects)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 10, 10)));
    CImageDC dc(20, 20);
    pShape->GetPen(&dc);
    pShape->GetBrush(&dc);
    ASSERT_NE(pShape->GetPenObject(), nullptr);
    CFODrawShape copy(*pShape);
    EXPECT_EQ(copy.GetPenObject(), nullptr);
    EXPECT_EQ(copy.GetBrushObject(), nullptr);
    // Equal descriptions share one pen object through the cache.
    copy.GetPen(&dc);
    EXPECT_EQ(copy.GetPenObject(), pShape->GetPenObject());
}

TEST_F(ShapeCopy, CursorTypeTravelsWithTheCopy)
{
    static std::vector<UINT> loaded;
    loaded.clear();
    FOGetShapeUIHooks().pfnLoadCursor = [](UINT nId, BOOL) -> HANDLE {
        loaded.push_back(nId);
        return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(nId));
    };
    CFODrawShape shape;
    ASSERT_TRUE(shape.SetPropInt(P_ID_CURSOR_TYPE, 2));
    loaded.clear();
    CFODrawShape copy(shape);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back(), 28251u);
    EXPECT_EQ(copy.GetHoverCursor(), reinterpret_cast<HANDLE>(std::uintptr_t{28251}));
}

// Taking another shape's look keeps the shape's own name and kind, and its next drawing uses
// the new pen and brush, not those it drew with before.
TEST_F(ShapeCopy, TakingAnotherShapesPropertiesKeepsNameAndKindAndRedraws)
{
    CImageDC dc(20, 20);
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 50, 50)));
    std::unique_ptr<CFODrawShape> pSource(NewRectShape(CRect(0, 0, 10, 10)));
    ASSERT_TRUE(pShape->SetPropString(P_ID_NAME, u"Mine"));
    ASSERT_TRUE(pSource->SetPropString(P_ID_NAME, u"Theirs"));
    pShape->SetShapeType(11);
    pSource->SetShapeType(22);
    pShape->SetBkColor(RGB(255, 0, 0));
    pShape->SetPropColor(P_ID_LINE_COLOR, RGB(255, 0, 0));
    pSource->SetBkColor(RGB(0, 0, 255));
    pSource->SetPropColor(P_ID_LINE_COLOR, RGB(0, 0, 255));
    LOGBRUSH lb{};
    LOGPEN lp{};
    pShape->GetBrush(&dc)->GetLogBrush(&lb);
    pShape->GetPen(&dc)->GetLogPen(&lp);
    ASSERT_EQ(lb.lbColor, RGB(255, 0, 0));

    pShape->CopyPropertiesFrom(pSource.get());
    EXPECT_EQ(pShape->GetShapeType(), 11);
    EXPECT_EQ(pShape->GetShapeName(), CString(u"Mine"));
    EXPECT_EQ(pSource->GetShapeName(), CString(u"Theirs"));
    EXPECT_EQ(pShape->GetBkColor(), RGB(0, 0, 255));
    pShape->GetBrush(&dc)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 255));
    lp = LOGPEN{};
    ASSERT_TRUE(pShape->GetPen(&dc)->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, RGB(0, 0, 255));
}

TEST_F(ShapeCopy, GeometryStateRestoresTheFirstAnchorNotTheCentre)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 100, 100)));
    pShape->SetAnchorPoint(CPoint(10, 10));
    std::unique_ptr<FOShapeGeometryState> pState(pShape->CaptureGeometryState());
    std::unique_ptr<FOShapeGeometryState> pClone(pState->Clone());
    EXPECT_TRUE(pClone->IsEqual(*pState));
    pShape->SetAnchorPoint(CPoint(40, 40));
    pShape->SetCenterAnchorPoint(CPoint(70, 70));
    pShape->OffsetPosition(5, 5);
    pShape->ApplyGeometryState(pState.get());
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorFirst, 0), CPoint(10, 10));
    EXPECT_EQ(pShape->GetPointArray()[0].x, 0);
    EXPECT_NE(pShape->GetAnchor(CFODrawShape::kAnchorCenter, 1), CPoint(50, 50));
}

// Two records are equal by their matrices, the base points of the anchors, the reference
// rectangle and the points; the current anchor points and the unused third slot do not count.
TEST_F(ShapeCopy, GeometryStatesCompareWhatUndoRestores)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 100, 50)));
    std::unique_ptr<FOShapeGeometryState> pState(pShape->CaptureGeometryState());
    const struct {
        const char* what;
        std::function<void(FOShapeGeometryState&)> change;
        bool bEqual;
    } cases[] = {
        {"a negative point count is ignored", [](auto& g) { g.SetPointCount(-1); }, true},
        {"a current anchor point", [](auto& g) { g.m_anchors[0][0] = CPoint(9, 9); }, true},
        {"the third slot of an anchor", [](auto& g) { g.m_anchors[3][2] = CPoint(9, 9); }, true},
        {"the base point of the rotation centre", [](auto& g) { g.m_anchors[6][1] = CPoint(9, 9); }, false},
        {"the reference rectangle", [](auto& g) { g.m_rcReference = CRect(1, 1, 2, 2); }, false},
        {"the last point", [](auto& g) { g.m_points[3].x += 1; }, false},
        {"a base point", [](auto& g) { g.m_basePoints[0].y += 1; }, false},
        {"the transform", [](auto& g) { g.m_matrix.Translate(1, 0); }, false},
        {"the scratch matrix", [](auto& g) { g.m_scratch.Translate(1, 0); }, false},
        {"fewer points", [](auto& g) { g.SetPointCount(2); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FOShapeGeometryState> pOther(pState->Clone());
        ASSERT_TRUE(pOther->IsEqual(*pState));
        c.change(*pOther);
        EXPECT_EQ(pOther->IsEqual(*pState) != FALSE, c.bEqual);
        EXPECT_EQ(pState->IsEqual(*pOther) != FALSE, c.bEqual);
    }
}

TEST_F(ShapeCopy, ClipboardFormatIsRegisteredOnce)
{
    const UINT nFormat = FOGetShapeClipboardFormat();
    EXPECT_GE(nFormat, 0xC000u);
    EXPECT_EQ(FORegisterClipboardFormat(kFOShapeClipboardFormatName), nFormat);
    EXPECT_NE(FORegisterClipboardFormat(u"Another Format"), nFormat);
}

}  // namespace
