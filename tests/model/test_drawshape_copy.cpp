/*
 * Checks what a drawing shape starts with and what it hands on when it is assigned,
 * copy-constructed or cloned through Copy(). Settings, anchors, points and the transform are
 * duplicated by value, property objects are shared by reference count, and the attached object and
 * cached pen and brush stay behind. A second group captures a shape's geometry in a record,
 * changes the shape, applies the record again and compares records with each other. The tests
 * build on one fixture and are independent, but within a test the order matters, because baselines
 * such as reference counts or cached pens must be taken before the copy.
 */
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
    // Adds one to the test's own counter, so a second deletion would show as 2 and a missing one
    // as 0.
    ~Attached() override { ++*m_pDeleted; }

private:
    // Not owned; the counter has to live longer than this object, since the destructor writes
    // through it.
    int* m_pDeleted;
};

// Reads the members that have no accessor of their own.
class MemberView : public CFODrawShape {
public:
    using CFODrawShape::m_anchors;
    using CFODrawShape::m_bBoundsStale;
    using CFODrawShape::m_bClipCaption;
    using CFODrawShape::m_bCustomValuesInit;
    using CFODrawShape::m_bFrameHandles;
    using CFODrawShape::m_bLocked;
    using CFODrawShape::m_bNewRandomOrder;
    using CFODrawShape::m_bVisible;
    using CFODrawShape::m_bWithLabel;
    using CFODrawShape::m_dValue;
    using CFODrawShape::m_dwRandomKey;
    using CFODrawShape::m_nEditAngle;
    using CFODrawShape::m_nLabelLayout;
    using CFODrawShape::m_nOptions;
    using CFODrawShape::m_nReferenceWord;
    using CFODrawShape::m_nReserved;
    using CFODrawShape::m_nReservedOne;
    using CFODrawShape::m_nRotateDistance;
    using CFODrawShape::m_nStoredFormat;
    using CFODrawShape::m_nTrackStyle;
    using CFODrawShape::m_rcReference;
    using CFODrawShape::m_strLabel;
    using CFODrawShape::m_strValueText;
};

TEST_F(ShapeCopy, NewShapeStartsWithItsDefaults)
{
    MemberView shape;
    // The members are read once, when the table is built, so the rows describe the untouched
    // shape. The text in each row names the failing setting, as the loop's line would be the same
    // for all of them.
    const struct { const char* what; int value, expected; } ints[] = {
        {"visible", shape.m_bVisible, 1},           {"locked", shape.m_bLocked, 0},
        {"with brush", shape.GetWithBrush(), 1},    {"with pen", shape.GetWithPen(), 1},
        {"with font", shape.GetWithFont(), 1},      {"with shadow", shape.GetWithShadow(), 1},
        {"with label", shape.m_bWithLabel, 0},      {"frame handles", shape.m_bFrameHandles, 0},
        {"rotation handle", shape.m_nRotateDistance, 14}, {"object number", shape.GetObjectNumber(), -1},
        {"type", shape.GetShapeType(), 0},          {"tab order", shape.GetTabOrder(), 0},
        {"stored format", shape.m_nStoredFormat, 0}, {"track style", shape.m_nTrackStyle, 0},
        {"bounds stale", shape.m_bBoundsStale, 0},  {"label layout", shape.m_nLabelLayout, 0},
        {"reserved one", shape.m_nReservedOne, 1},  {"new random order", shape.m_bNewRandomOrder, 1},
        {"custom values", shape.m_bCustomValuesInit, 0}, {"points", shape.GetPointCount(), 0},
    };
    for (const auto& c : ints)
        EXPECT_EQ(c.value, c.expected) << c.what;
    // Options 6, 7 and 9 start switched on and the other nine start at zero.
    const int options[12] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(shape.m_nOptions[i], options[i]) << "option " << i;
    EXPECT_EQ(shape.m_strLabel, CString(u"Label"));
    EXPECT_EQ(shape.GetMatrix(), nullptr);
    // IsRectEmpty is true for any rectangle without width or height, so this does not pin the
    // coordinates themselves.
    EXPECT_TRUE(shape.m_rcReference.IsRectEmpty());
    for (const auto& family : shape.m_anchors)
        EXPECT_EQ(family[0], CPoint(0, 0));
    // The name object first, then the caption object.
    ASSERT_EQ(shape.GetPropertyCount(), 2);
    // The index is part of the contract here: the count check above must pass first, or these two
    // lookups would reach past the list.
    EXPECT_EQ(shape.GetPropertyAt(0)->GetObjectId(), CFONameProperties::kObjectId);
    EXPECT_EQ(shape.GetPropertyAt(1)->GetObjectId(), CFOCaptionProperties::kObjectId);
}

TEST_F(ShapeCopy, AssignmentTakesTheOthersSettingsAndAnchors)
{
    // Where the defaults are known from the test above, the source gets different values, such as
    // brush 0 against 1 or handle distance 33 against 14. A member left out of the assignment
    // would therefore keep its default and fail its row.
    MemberView source;
    source.m_nTrackStyle = 3;
    source.m_nReserved = 77;
    source.SetWithBrush(0);
    source.SetWithPen(0);
    source.SetWithShadow(0);
    source.m_nStoredFormat = 29;
    source.m_dwRandomKey = 1234;
    source.m_bBoundsStale = 1;
    source.m_strLabel = u"Other";
    source.m_nEditAngle = 450;
    source.m_bClipCaption = 1;
    source.m_bWithLabel = 1;
    source.m_nRotateDistance = 33;
    source.m_rcReference = CRect(1, 2, 3, 4);
    source.m_nReferenceWord = 55;
    source.m_nLabelLayout = 2;
    source.m_dValue = 2.5;
    source.m_strValueText = u"2.50";
    // This flag is the exception: it is set to 1 here, yet the copy is expected to hold 0, so it
    // must not travel with the other members.
    source.m_bCustomValuesInit = 1;
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f) {
        // Each family and slot gets its own point, so mixed-up indices are noticed. Family 2, for
        // example, holds (3, 4) in slot 0 and (12, 22) in slot 1.
        source.m_anchors[f][0] = CPoint(f + 1, f + 2);
        source.m_anchors[f][1] = CPoint(f + 10, f + 20);
    }
    // Built first and assigned afterwards, so that the assignment operator runs and not the copy
    // constructor. MemberView adds no data, so its implicit operator just forwards to the one of
    // CFODrawShape.
    MemberView copy;
    copy = source;
    const struct { const char* what; int value, expected; } ints[] = {
        {"track style", copy.m_nTrackStyle, 3},     {"reserved word", copy.m_nReserved, 77},
        {"with brush", copy.GetWithBrush(), 0},     {"with pen", copy.GetWithPen(), 0},
        {"with shadow", copy.GetWithShadow(), 0},   {"stored format", copy.m_nStoredFormat, 29},
        {"random key", static_cast<int>(copy.m_dwRandomKey), 1234}, {"bounds stale", copy.m_bBoundsStale, 1},
        {"editing angle", copy.m_nEditAngle, 450},  {"clip caption", copy.m_bClipCaption, 1},
        {"with label", copy.m_bWithLabel, 1},       {"rotation handle", copy.m_nRotateDistance, 33},
        {"reference word", copy.m_nReferenceWord, 55}, {"label layout", copy.m_nLabelLayout, 2},
        {"custom values made again", copy.m_bCustomValuesInit, 0},
    };
    for (const auto& c : ints)
        EXPECT_EQ(c.value, c.expected) << c.what;
    EXPECT_EQ(copy.m_strLabel, CString(u"Other"));
    EXPECT_EQ(copy.m_rcReference, CRect(1, 2, 3, 4));
    EXPECT_EQ(copy.m_dValue, 2.5);
    EXPECT_EQ(copy.m_strValueText, CString(u"2.50"));
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f) {
        EXPECT_EQ(copy.m_anchors[f][0], source.m_anchors[f][0]) << "family " << f;
        EXPECT_EQ(copy.m_anchors[f][1], source.m_anchors[f][1]) << "family " << f;
    }
}

TEST_F(ShapeCopy, CopySharesPropertyObjects)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 100, 50), u"Box"));
    pShape->SetBkColor(RGB(0, 128, 0));
    const int nCount = pShape->GetPropertyCount();
    // The counts before the copy serve as a baseline, which spares the test any assumption about
    // how many other holders a property object has.
    std::vector<int> refs;
    for (int i = 0; i < nCount; ++i)
        refs.push_back(pShape->GetPropertyAt(i)->GetRefCount());
    std::unique_ptr<CFODrawShape> pCopy(pShape->Copy());
    ASSERT_EQ(pCopy->GetPropertyCount(), nCount);
    for (int i = 0; i < nCount; ++i) {
        // Compares pointers, not contents: the copy must refer to the very same property objects
        // in the same order.
        EXPECT_EQ(pCopy->GetPropertyAt(i), pShape->GetPropertyAt(i));
        // One more reference for each object, no more and no less. With too few, destroying one
        // shape would free properties the other still uses; with too many, they would never be
        // freed.
        EXPECT_EQ(pShape->GetPropertyAt(i)->GetRefCount(), refs[static_cast<std::size_t>(i)] + 1);
    }
    EXPECT_EQ(pCopy->GetCaptionText(), CString(u"Box"));
    EXPECT_EQ(pCopy->GetBkColor(), RGB(0, 128, 0));
    // Destroying the copy has to give back exactly the references it took, which the loop below
    // compares with the baseline.
    pCopy.reset();
    for (int i = 0; i < nCount; ++i)
        EXPECT_EQ(pShape->GetPropertyAt(i)->GetRefCount(), refs[static_cast<std::size_t>(i)]);
}

TEST_F(ShapeCopy, AssignmentCopiesGeometryButNotTheAttachedObject)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(10, 10, 110, 60)));
    // Moves the left edge from 10 to 15, which is why the copy's first point is expected at (15,
    // 10). It shows that the copy takes the moved outline and not the one the shape was created
    // with.
    pShape->OffsetPosition(5, 0);
    int nDeleted = 0;
    pShape->SetAttachedObject(new Attached(&nDeleted));
    pShape->SetShapeType(42);
    pShape->SetTabOrder(3);
    pShape->SetObjectNumber(7);
    pShape->SetBoundedTextBox(1);
    pShape->SetFrameHandles(TRUE);
    CFODrawShape copy(*pShape);
    // The shape deletes its attached object, so a copy holding the same pointer would delete it a
    // second time.
    EXPECT_EQ(copy.GetAttachedObject(), nullptr);
    EXPECT_EQ(copy.GetShapeType(), 42);
    EXPECT_EQ(copy.GetTabOrder(), 3);
    EXPECT_EQ(copy.GetObjectNumber(), 7);
    EXPECT_EQ(copy.GetBoundedTextBox(), 1);
    EXPECT_TRUE(copy.HasFrameHandles());
    ASSERT_EQ(copy.GetPointCount(), 4);
    EXPECT_EQ(copy.GetPoint(0), CPoint(15, 10));
    ASSERT_NE(copy.GetMatrix(), nullptr);
    // The copy needs a matrix of its own with equal values. A shared pointer would tie the copy's
    // transform to the lifetime of the original, which is destroyed below while the copy still
    // exists.
    EXPECT_NE(copy.GetMatrix(), pShape->GetMatrix());
    EXPECT_TRUE(*copy.GetMatrix() == *pShape->GetMatrix());
    EXPECT_EQ(copy.GetRotateCenter(), pShape->GetRotateCenter());
    EXPECT_TRUE(copy.GetPoolIndices().empty());
    pShape.reset();
    // The copy is still alive at this point, so the single deletion comes from the original alone.
    EXPECT_EQ(nDeleted, 1);
}

TEST_F(ShapeCopy, CopyOfAShapeWithoutTransformHasNone)
{
    CFODrawShape plain;
    ASSERT_EQ(plain.GetMatrix(), nullptr);
    // The target starts with a matrix and four points, so the assignment has to remove existing
    // state and not merely skip what the source lacks.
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
    // Asking for the pen and brush creates the cached objects; without this step the null checks
    // on the copy would prove nothing.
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
    // Static, because the hook is a plain function pointer and the lambda can therefore capture
    // nothing. It is emptied at the start so that a repeated run begins afresh.
    static std::vector<UINT> loaded;
    loaded.clear();
    FOGetShapeUIHooks().pfnLoadCursor = [](UINT nId, BOOL) -> HANDLE {
        loaded.push_back(nId);
        // The fake handle is simply the resource number, which lets the last check compare the
        // cursor with 28251 directly.
        return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(nId));
    };
    CFODrawShape shape;
    ASSERT_TRUE(shape.SetPropInt(P_ID_CURSOR_TYPE, 2));
    // Forgets the loads caused by setting the property, so whatever is listed afterwards was
    // loaded by the copy constructor.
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
    // Drawing objects are fetched once while the shape is still red, so that cached ones exist.
    // Only then do the blue results further down show that CopyPropertiesFrom dropped them.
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
    // Cleared so that the colour read next can come from the new pen and not from the earlier
    // call.
    lp = LOGPEN{};
    ASSERT_TRUE(pShape->GetPen(&dc)->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, RGB(0, 0, 255));
}

TEST_F(ShapeCopy, GeometryStateRestoresTheFirstAnchorNotTheCentre)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 100, 100)));
    pShape->SetAnchorPoint(CPoint(10, 10));
    // The caller owns both the captured record and its clone. The record is taken while the first
    // anchor is (10, 10) and the outline starts at x = 0.
    std::unique_ptr<FOShapeGeometryState> pState(pShape->CaptureGeometryState());
    std::unique_ptr<FOShapeGeometryState> pClone(pState->Clone());
    EXPECT_TRUE(pClone->IsEqual(*pState));
    pShape->SetAnchorPoint(CPoint(40, 40));
    pShape->SetCenterAnchorPoint(CPoint(70, 70));
    pShape->OffsetPosition(5, 5);
    // Applying brings back the first anchor and the outline, undoing the move by 5. The centre is
    // left out: its base point must not return to (50, 50), the middle of the 100 by 100 square.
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
        // Each case changes a fresh clone, so differences do not pile up, and the check before the
        // change shows that any inequality comes from that change alone.
        std::unique_ptr<FOShapeGeometryState> pOther(pState->Clone());
        ASSERT_TRUE(pOther->IsEqual(*pState));
        c.change(*pOther);
        EXPECT_EQ(pOther->IsEqual(*pState) != FALSE, c.bEqual);
        // Asked in both directions, since with unequal point counts either record may be the
        // shorter one: 2 points against 4, then 4 against 2.
        EXPECT_EQ(pState->IsEqual(*pOther) != FALSE, c.bEqual);
    }
}

TEST_F(ShapeCopy, ClipboardFormatIsRegisteredOnce)
{
    const UINT nFormat = FOGetShapeClipboardFormat();
    // Windows gives registered clipboard formats numbers from 0xC000 to 0xFFFF; lower numbers
    // would mean a predefined or private format, or 0 for a failure.
    EXPECT_GE(nFormat, 0xC000u);
    // Registering a name again yields the number it already has, so the shape format keeps one
    // identity however often it is asked for.
    EXPECT_EQ(FORegisterClipboardFormat(kFOShapeClipboardFormatName), nFormat);
    EXPECT_NE(FORegisterClipboardFormat(u"Another Format"), nFormat);
}

}  // namespace
