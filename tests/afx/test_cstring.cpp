#include "cstring.h"

#include <gtest/gtest.h>

TEST(CStringBasics, FormatsAndSlices)
{
    CString s;
    s.Format(u"%d-%s-%5.2f", 42, CString(u"ab"), 3.14159);
    EXPECT_EQ(s, u"42-ab- 3.14");
    EXPECT_EQ(s.Mid(3, 2), u"ab");
}
