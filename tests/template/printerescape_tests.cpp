// PostScript snippets passed to the printer through its escapes.
#include "manager/printerescape.h"

#include "dc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A DC that answers the escapes as told and keeps what it was sent.
class EscapeRecordingDC : public CImageDC {
public:
    EscapeRecordingDC(int nSupport, int nPassResult) : CImageDC(4, 4), m_nSupport(nSupport), m_nPassResult(nPassResult) {}
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID) override
    {
        calls.push_back(nEscape);
        if (nEscape == QUERYESCSUPPORT) {
            int asked = 0;
            std::memcpy(&asked, lpszInData, sizeof asked);
            queried.push_back(asked);
            return nCount == int(sizeof asked) ? m_nSupport : -1;
        }
        block.assign(lpszInData, lpszInData + nCount);
        return m_nPassResult;
    }
    std::vector<int> calls;
    std::vector<int> queried;
    std::string block;

private:
    int m_nSupport;
    int m_nPassResult;
};

TEST(PrinterEscape, SnippetsReachOnlyPrintersThatTakePostScript)
{
    struct Case {
        const char16_t* text;
        int support;
        int passResult;
        BOOL expected;
        std::vector<int> calls;
    };
    const Case cases[] = {
        {u"", 1, 1, FALSE, {}},
        {u"1 setlinewidth", 0, 1, TRUE, {QUERYESCSUPPORT}},
        {u"1 setlinewidth", 1, 14, TRUE, {QUERYESCSUPPORT, POSTSCRIPT_PASSTHROUGH}},
        {u"1 setlinewidth", 1, 0, FALSE, {QUERYESCSUPPORT, POSTSCRIPT_PASSTHROUGH}},
    };
    for (const Case& c : cases) {
        EscapeRecordingDC dc(c.support, c.passResult);
        EXPECT_EQ(SendPostScriptToPrinter(&dc, c.text), c.expected) << CString(c.text).ToUtf8();
        EXPECT_EQ(dc.calls, c.calls) << CString(c.text).ToUtf8();
        for (int asked : dc.queried)
            EXPECT_EQ(asked, POSTSCRIPT_PASSTHROUGH);
        if (dc.calls.size() == 2) {
            ASSERT_EQ(dc.block.size(), 4096u);
            EXPECT_EQ(dc.block.substr(0, 16), std::string("\x0e\x00" "1 setlinewidth", 16));
            EXPECT_EQ(dc.block.find_first_not_of('\0', 16), std::string::npos);
        }
    }
    EXPECT_FALSE(SendPostScriptToPrinter(nullptr, u"x"));
}

}  // namespace
