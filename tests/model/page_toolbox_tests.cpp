// The toolbox item a page makes shapes from, and the preview context that draws into a bitmap.
#include "dc/fopreviewdc.h"
#include "gdiobj.h"
#include "page/fotoolboxitem.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolBoxItem, DefaultsAndOwnedComposite)
{
    CFOToolBoxItem item;
    EXPECT_EQ(item.GetItemType(), 1000);
    ASSERT_NE(item.GetComposite(), nullptr);
    EXPECT_EQ(item.GetComposite()->GetChildCount(), 0);
    EXPECT_EQ(item.GetComposite()->GetPointCount(), 4);
    EXPECT_FALSE(item.HasExtraShapeData());
    item.SetAsIsFlag(5);
    EXPECT_EQ(item.GetAsIsFlag(), TRUE);
    EXPECT_TRUE(item.HasExtraShapeData());
}

TEST(PreviewDC, LeavesTheWhiteBitmapWithTheCaller)
{
    CBitmap bitmap;
    {
        CFOPreviewDC dc;
        EXPECT_FALSE(dc.CreateBitmap(&bitmap, 0, 10));
        ASSERT_TRUE(dc.CreateBitmap(&bitmap, 20, 10));
        EXPECT_FALSE(dc.CreateBitmap(&bitmap, 20, 10)) << "one bitmap per context";
        EXPECT_EQ(dc.GetPixel(19, 9), RGB(255, 255, 255));
        dc.FillSolidRect(0, 0, 5, 5, RGB(255, 0, 0));
    }
    BITMAP info{};
    ASSERT_NE(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);
    CDC other;
    other.CreateCompatibleDC(nullptr);
    ASSERT_NE(other.SelectObject(&bitmap), nullptr) << "free to be selected elsewhere";
    EXPECT_EQ(other.GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(other.GetPixel(10, 5), RGB(255, 255, 255));
}

}  // namespace
