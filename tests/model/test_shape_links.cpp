/*
 * Checks which links are handed to the desktop and which are refused with a message, and how
 * shapes pass events, timers and mouse buttons to their canvas. The fixture replaces the shell
 * opener and the message box with recorders, so nothing is launched or shown; tests call the link
 * function or a shape and then read the recorded requests and messages. Canvas tests connect a
 * shape to a fake page whose observer is the canvas. Cursor hooks are replaced in the same way.
 */
#include "../support/tempfolder.h"
#include "drawshape_fakes.h"
#include "property/fopropids.h"
#include "shape/folinks.h"
#include "shellopen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct OpenRequest {
    CString strFile;
    CString strParameters;
};

class ShapeLinks : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        // The records are static because the hooks below capture nothing. They therefore outlive
        // each test object and must be emptied here.
        s_requests.clear();
        s_messages.clear();
        SetShellOpenHandler([](const CString& strFile, const CString& strParameters) {
            s_requests.push_back(OpenRequest{strFile, strParameters});
            return TRUE;
        });
        FOGetShapeUIHooks().pfnMessageBox = [](const CString& strText, UINT) {
            s_messages.push_back(strText);
            return 1;
        };
        // With an empty path MakeFile would write to the root directory, as "" + "/" + "tool" is
        // "/tool". A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(m_folder.path().empty());
        m_strDir = m_folder.path();
    }
    void TearDown() override
    {
        SetShellOpenHandler(nullptr);
        DrawShapeTest::TearDown();
    }
    CString MakeFile(const std::string& strName, bool bExecutable)
    {
        const std::string path = m_strDir + "/" + strName;
        // The temporary stream is closed at the end of this statement, so the data is written
        // before the mode is set. The mode is what sets an executable file apart here, as the
        // content is the same.
        std::ofstream(path) << "data";
        chmod(path.c_str(), bExecutable ? 0755 : 0644);
        return CString::FromUtf8(path);
    }

    static inline std::vector<OpenRequest> s_requests;
    static inline std::vector<CString> s_messages;
    const TempFolder m_folder;
    std::string m_strDir;
};

// Blanks, $(id), upper-case schemes, fragments and a leading dash must all arrive unchanged in
// strFile, with no parameters split off.
TEST_F(ShapeLinks, WebMailAndDocumentLinksGoToTheDesktopAsOneArgument)
{
    const CString strDocument = MakeFile("report.pdf", false);
    const CString links[] = {
        u"http://example.com/a b?x=1&y=$(id)",
        u"HTTPS://example.com/",
        u"MailTo:someone@example.com",
        strDocument,
        CString(u"file://") + strDocument,
        CString(u"file://") + strDocument + u"#page=2",
        u"-rf.txt",
    };
    for (const CString& strLink : links) {
        SCOPED_TRACE(strLink.ToUtf8());
        s_requests.clear();
        EXPECT_TRUE(FOOpenUrl(strLink, 5));
        ASSERT_EQ(s_requests.size(), 1u);
        EXPECT_EQ(s_requests[0].strFile, strLink);
        EXPECT_TRUE(s_requests[0].strParameters.IsEmpty());
    }
    EXPECT_TRUE(s_messages.empty());
}

// A link can be refused for its extension, in either case and also when escaped (%2Esh is .sh), or
// for the execute permission, as with "tool", which has no extension. A query or fragment does not
// hide the file: install.sh#top is judged as install.sh. An escaped zero byte is refused although
// the text ends in .pdf.
TEST_F(ShapeLinks, LinksThatWouldRunAProgramAreRefusedWithAMessage)
{
    const CString strScript = MakeFile("tool", true);
    const struct {
        const char* what;
        CString strLink;
        const char16_t* pszReason;
    } cases[] = {
        {"shell script", u"/tmp/install.sh", u"run a program"},
        {"windows program", u"C:\\Setup\\SETUP.EXE", u"run a program"},
        {"desktop entry", u"file:///usr/share/applications/x.desktop", u"run a program"},
        {"escaped extension", u"file:///tmp/x%2Esh", u"run a program"},
        {"executable file", strScript, u"run a program"},
        {"executable file link", CString(u"file://") + strScript, u"run a program"},
        {"script address with a fragment", u"file:///tmp/install.sh#top", u"run a program"},
        {"executable file link with a query", CString(u"file://") + strScript + u"?x=1", u"run a program"},
        {"executable file link with a fragment", CString(u"file://") + strScript + u"#a", u"run a program"},
        {"file address of no path", u"file:#top", u"run a program"},
        {"script address", u"javascript:alert(1)", u"only web, mail and document links"},
        {"other scheme", u"smb://server/share/x.doc", u"only web, mail and document links"},
        {"line break", u"http://example.com/\nx", u"only web, mail and document links"},
        {"escaped zero byte", u"file:///tmp/install.sh%00.pdf", u"only web, mail and document links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are emptied for each row, so the counts below belong to this link alone.
        s_requests.clear();
        s_messages.clear();
        EXPECT_FALSE(FOOpenUrl(c.strLink, 5));
        EXPECT_TRUE(s_requests.empty());
        ASSERT_EQ(s_messages.size(), 1u);
        EXPECT_GE(s_messages[0].Find(c.pszReason), 0) << s_messages[0].ToUtf8();
    }
}

// The refused script adds a message but no request, so the single request at the end must come
// from the web link.
TEST_F(ShapeLinks, HyperlinksOfShapesAreCheckedAlike)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 10, 10)));
    pShape->ExecuteHyperlink(u"/tmp/run.sh");
    EXPECT_TRUE(s_requests.empty());
    EXPECT_EQ(s_messages.size(), 1u);
    pShape->ExecuteHyperlink(u"https://example.com/");
    ASSERT_EQ(s_requests.size(), 1u);
    EXPECT_EQ(s_requests[0].strFile, CString(u"https://example.com/"));
}

// A canvas that notes the events shapes fire.
class EventCanvas : public FakeCanvas {
public:
    void OnShapeMouseDownEvent(CFODrawShape*, int nType, const CString& strEvent) override
    {
        m_events.push_back({nType, strEvent});
    }
    void OnShapeMouseUpEvent(CFODrawShape*, const int* pnType, const CString& strEvent) override
    {
        // Adding 100 tells the two kinds of event apart when the type is the same: type 3 is noted
        // as 3 for a press and 103 for a release.
        m_events.push_back({*pnType + 100, strEvent});
    }
    // Returning the interval plus one proves that the value went through the canvas: 50 comes back
    // as 51, whereas a shape without a canvas reports 0.
    UINT StartShapeTimer(CFODrawShape*, UINT nElapse) override { return nElapse + 1; }
    std::vector<std::pair<int, CString>> m_events;
};

// A shape finds its canvas through its page, so before SetModel a release is dropped and no timer
// starts. The type and text of the event come from the shape's properties.
TEST_F(ShapeLinks, EventsReachTheCanvasAndTimersNeedOne)
{
    EventCanvas canvas;
    FakePage page;
    page.m_pObserver = &canvas;
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 10, 10)));
    EXPECT_EQ(pShape->StartTimer(50), 0u);
    pShape->FireMouseUpEvent();
    EXPECT_TRUE(canvas.m_events.empty());

    pShape->SetModel(&page);
    pShape->SetPropInt(P_ID_EVENT_TYPE, 3);
    pShape->SetPropString(P_ID_EVENT_STRING, u"https://example.com/");
    pShape->OnLButtonDown(0, CPoint(1, 1));
    pShape->FireMouseUpEvent();
    ASSERT_EQ(canvas.m_events.size(), 2u);
    EXPECT_EQ(canvas.m_events[0].first, 3);
    EXPECT_EQ(canvas.m_events[1].first, 103);
    EXPECT_EQ(canvas.m_events[1].second, CString(u"https://example.com/"));
    EXPECT_EQ(pShape->StartTimer(50), 51u);
}

HANDLE g_current = nullptr;

HANDLE CursorHandle(UINT n) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(n)); }

TEST_F(ShapeLinks, HoverCursorFromTheCursorType)
{
    FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    // Packs both arguments into the fake handle: doubling the id leaves the lowest bit for the
    // stock flag, so equal ids from different sources give different handles.
    hooks.pfnLoadCursor = [](UINT nId, BOOL bStock) { return CursorHandle(nId * 2 + (bStock ? 1 : 0)); };
    hooks.pfnGetCursor = [] { return g_current; };
    hooks.pfnSetCursor = [](HANDLE h) { g_current = h; };
    g_current = nullptr;
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 10, 10)));
    pShape->SetPropInt(P_ID_CURSOR_TYPE, 2);
    pShape->UpdateCursor();
    const HANDLE hHand = CursorHandle(28251 * 2);
    EXPECT_EQ(pShape->GetHoverCursor(), hHand);
    // Type 7 leaves the cursor chosen before in place, so the hand from type 2 is still expected.
    pShape->SetPropInt(P_ID_CURSOR_TYPE, 7);
    pShape->UpdateCursor();
    EXPECT_EQ(pShape->GetHoverCursor(), hHand);
    pShape->SetPropInt(P_ID_CURSOR_TYPE, 0);
    pShape->UpdateCursor();
    EXPECT_EQ(pShape->GetHoverCursor(), CursorHandle(32512 * 2 + 1));

    EXPECT_TRUE(pShape->ApplyHoverCursor(nullptr, 0, 0));
    EXPECT_EQ(g_current, CursorHandle(32512 * 2 + 1));
}

// The program path has 18 characters and a blank follows, so the first match starts at index 19.
// Removing both spellings leaves the three blanks around them, and a second removal finds nothing
// and returns FALSE.
TEST(ShapeLinkText, FindAndRemoveWithoutRegardToCase)
{
    const CString strText(u"C:\\IE\\iexplore.exe -NoHome -nohome x");
    const LPCTSTR p = FOFindNoCase(strText, u"-NOHOME");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p - strText.GetString(), 19);
    EXPECT_EQ(FOFindNoCase(CString(), u"x"), nullptr);
    EXPECT_EQ(FOFindNoCase(strText, u"-new"), nullptr);

    CString strEdit = strText;
    EXPECT_TRUE(FORemoveAllNoCase(strEdit, u"-nohome"));
    EXPECT_EQ(strEdit, CString(u"C:\\IE\\iexplore.exe   x"));
    EXPECT_FALSE(FORemoveAllNoCase(strEdit, u"-nohome"));
}


// A canvas whose double-click and right-button hooks answer with what they were handed.
class ButtonCanvas : public FakeCanvas {
public:
    void* OnShapeDoubleClick(CFODrawShape* pShape) override
    {
        m_pClicked = pShape;
        // The address of an own member is a value no other object can supply, so the test can tell
        // that the answer came from this canvas.
        return &m_nDoubleClick;
    }
    void* OnShapeRightButton(CFODrawShape* pShape) override { return pShape; }
    CFODrawShape* m_pClicked = nullptr;
    int m_nDoubleClick = 0;
};

TEST_F(ShapeLinks, DoubleClickAndRightButtonAnswerWithTheCanvasHooks)
{
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 10, 10)));
    // Without a page there is no canvas to ask, and both calls answer null.
    EXPECT_EQ(pShape->OnLButtonDblClk(0, CPoint(1, 1)), nullptr);
    EXPECT_EQ(pShape->OnRButtonDown(0, CPoint(1, 1)), nullptr);
    ButtonCanvas canvas;
    FakePage page;
    page.m_pObserver = &canvas;
    pShape->SetModel(&page);
    EXPECT_EQ(pShape->OnLButtonDblClk(0, CPoint(1, 1)), &canvas.m_nDoubleClick);
    EXPECT_EQ(canvas.m_pClicked, pShape.get());
    EXPECT_EQ(pShape->OnRButtonDown(0, CPoint(1, 1)), pShape.get());
    // The canvas found through the page is kept when the page's observer changes.
    ButtonCanvas other;
    page.m_pObserver = &other;
    EXPECT_EQ(pShape->GetView(), &canvas);
}

}  // namespace
