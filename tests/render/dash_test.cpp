#include "geom/fodash.h"
#include "proxy/visualproxy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the calls it receives and answers a fixed pattern.
class CRecordingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CRecordingProxy)
public:
    struct Call { int width, style; };
    static std::vector<Call> calls;
    void GetDashDotLengths(int width, int penStyle, DWORD* lengths, int& count) override
    {
        calls.push_back({width, penStyle});
        lengths[0] = 10u * width;
        lengths[1] = 5u * width;
        lengths[2] = 20u * width;
        count = 3;
    }
};
std::vector<CRecordingProxy::Call> CRecordingProxy::calls;
IMPLEMENT_DYNCREATE(CRecordingProxy, CFOPVisualProxy)

class CNotAProxy : public CObject {
    DECLARE_DYNCREATE(CNotAProxy)
};
IMPLEMENT_DYNCREATE(CNotAProxy, CObject)

TEST(FOGetDashPattern, KitStyles)
{
    const struct { int width, style; std::vector<DWORD> lengths; } cases[] = {
        {1, 0, {10, 0}},
        {1, 1, {6, 12}},
        {5, 1, {10, 20}},
        {4, 2, {1, 12}},
        {3, 3, {6, 12, 1, 12}},
        {3, 4, {6, 9, 1, 9, 1, 9}},
    };
    for (const auto& c : cases) {
        DWORD lengths[10] = {};
        int count = -1;
        FOGetDashPattern(c.width, c.style, lengths, count);
        EXPECT_EQ(std::vector<DWORD>(lengths, lengths + count), c.lengths) << c.width << " " << c.style;
    }
}

TEST(FOGetDashPattern, OtherStylesAskTheProxy)
{
    FODestroyVisualProxy();
    DWORD lengths[10] = {};
    int count = -1;
    // The plain proxy, made on first use.
    FOGetDashPattern(2, 7, lengths, count);
    EXPECT_EQ(std::vector<DWORD>(lengths, lengths + count), (std::vector<DWORD>{30, 15, 60}));

    EXPECT_FALSE(FOSetVisualProxy(RUNTIME_CLASS(CNotAProxy)));
    EXPECT_EQ(FOGetVisualProxy()->GetRuntimeClass(), RUNTIME_CLASS(CFOPVisualProxy));
    EXPECT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(CRecordingProxy)));
    ASSERT_EQ(FOGetVisualProxy()->GetRuntimeClass(), RUNTIME_CLASS(CRecordingProxy));
    CRecordingProxy::calls.clear();
    FOGetDashPattern(2, 7, lengths, count);
    ASSERT_EQ(CRecordingProxy::calls.size(), 1u);
    EXPECT_EQ(CRecordingProxy::calls[0].width, 3);
    EXPECT_EQ(CRecordingProxy::calls[0].style, 7);
    EXPECT_EQ(std::vector<DWORD>(lengths, lengths + count), (std::vector<DWORD>{30, 15, 60}));
    FODestroyVisualProxy();
}

}  // namespace
