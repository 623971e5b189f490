// The window services the shape model asks for: mouse-leave tracking, linked documents opened
// or brought forward through a document template, the wait cursor, the active view
// and the eyedropper's pictures.
#include "controls/fowindowservices.h"
#include "docview.h"
#include "property/fopropids.h"
#include "resource.h"
#include "frame.h"
#include "palette/fodropsources.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "winapp.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"
#include "archive.h"

#include <QCursor>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

// Counts the leave notifications it gets.
class WsTracked : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSELEAVE)
            ++leaves;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int leaves = 0;
};

class WindowServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        FOInstallWindowServices();
    }
    void TearDown() override
    {
        FOGetWindowServiceHooks() = FOWindowServiceHooks();
        FOGetShapeUIHooks().pfnCreateInplaceEditor = nullptr;
    }
};

TEST_F(WindowServices, LeavingTheWindowGivesOneLeaveNotification)
{
    WsTracked wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"tracked", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    QCursor::setPos(50, 50);
    FOTrackMouseEvent track;
    track.dwFlags = kFOTrackLeave;
    track.pWndTrack = &wnd;
    ASSERT_TRUE(FOStartHoverTimer(track));
    QTest::qWait(300);
    EXPECT_EQ(wnd.leaves, 0) << "the cursor stayed inside";

    QCursor::setPos(500, 400);
    QTest::qWait(250);
    EXPECT_EQ(wnd.leaves, 1);
    // The timer is gone with its notification.
    QTest::qWait(300);
    EXPECT_EQ(wnd.leaves, 1);
    wnd.DestroyWindow();
}

TEST_F(WindowServices, TrackingIsRefusedForBadRecords)
{
    WsTracked wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"tracked", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    struct Case {
        const char* what;
        DWORD cbSize;
        DWORD dwFlags;
        CWnd* pWnd;
    };
    const Case cases[] = {{"short record", 15, kFOTrackLeave, &wnd},
                          {"no leave asked", 16, 1, &wnd},
                          {"no window", 16, kFOTrackLeave, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FOTrackMouseEvent track;
        track.cbSize = c.cbSize;
        track.dwFlags = c.dwFlags;
        track.pWndTrack = c.pWnd;
        EXPECT_FALSE(FOStartHoverTimer(track));
    }
}

TEST_F(WindowServices, TheWaitCursorCoversTheOneBeforeIt)
{
    HCURSOR hCross = AfxLoadCursor(IDC_CROSS, TRUE);
    ::SetCursor(hCross);
    {
        FOWaitCursor wait;
        EXPECT_EQ(AfxGetCursorShape(::GetCursor()), static_cast<int>(Qt::WaitCursor));
    }
    EXPECT_EQ(::GetCursor(), hCross);
    // Saves on worker threads leave the window thread's cursor alone.
    std::thread worker([] { FOWaitCursor wait; });
    worker.join();
    EXPECT_EQ(::GetCursor(), hCross);
}

// A picture registered under the id and resource type, as the windows load it (null when none).
QImage RegisteredImage(UINT nId, LPCTSTR type)
{
    HRSRC h = FindResource(nullptr, MAKEINTRESOURCE(nId), type);
    if (!h)
        return QImage();
    return QImage::fromData(QByteArray(static_cast<const char*>(LockResource(LoadResource(nullptr, h))),
                                       static_cast<qsizetype>(SizeofResource(nullptr, h))))
        .convertToFormat(QImage::Format_ARGB32);
}

// The eyedropper's pictures, the well's dropper, the cross hair it shows while dragged and the
// dropper as the cursor, are drawn smooth: their outlines have pixels partly covered.
TEST_F(WindowServices, TheEyedropperPicturesAreDrawnSmooth)
{
    FORegisterWindowPictures();
    const struct {
        const char* name;
        UINT nId;
        LPCTSTR type;
    } rows[] = {
        {"the well's dropper", kFOEyedropperIcon, u"ICON"},
        {"the cross hair", kFOEyedropperDraggingIcon, u"ICON"},
        {"the cursor", kFOEyedropperCursor, RT_CURSOR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage img = RegisteredImage(row.nId, row.type);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(32, 32));
        int nPartly = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int a = qAlpha(img.pixel(x, y));
                nPartly += a > 0 && a < 255;
            }
        EXPECT_GT(nPartly, 0);
    }
}

// The cross hair the well shows while the dropper is dragged out is centred: the same turned
// a quarter about its middle, and mirrored either way (to a few levels of the smoothing's
// rounding).
TEST_F(WindowServices, TheCrossHairIsCentred)
{
    FORegisterWindowPictures();
    const QImage img = RegisteredImage(kFOEyedropperDraggingIcon, u"ICON");
    ASSERT_EQ(img.size(), QSize(32, 32));
    const struct {
        const char* name;
        QImage turned;
    } rows[] = {
        {"turned", img.transformed(QTransform(0, 1, 1, 0, 0, 0))},
        {"mirrored", img.mirrored(true, false)},
        {"upside down", img.mirrored(false, true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int nMost = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb a = img.pixel(x, y), b = row.turned.pixel(x, y);
                for (int d : {qAlpha(a) - qAlpha(b), qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                    nMost = std::max(nMost, std::abs(d));
            }
        EXPECT_LE(nMost, 8) << "the largest difference of a channel";
    }
}

// The drag cursors of the toolbox and the model box show the dragged item's outline over a
// translucent white ground, the white arrow's tip at the hot spot.
TEST_F(WindowServices, TheDragCursorsShowTheItemOverAWhiteGround)
{
    FORegisterWindowPictures();
    for (UINT nId : {CFOToolBoxDropSource::kCursorId, CFOModelBoxDropSource::kCursorId}) {
        SCOPED_TRACE(nId);
        const QImage img = RegisteredImage(nId, RT_CURSOR);
        ASSERT_FALSE(img.isNull());
        // Inside the outline, clear of the plus or the ellipse drawn in it.
        EXPECT_EQ(img.pixel(13, 15), qRgba(255, 255, 255, 200));
        EXPECT_EQ(qAlpha(img.pixel(30, 30)), 0);
        EXPECT_EQ(qAlpha(img.pixel(1, 1)), 255) << "the arrow's tip";
        EXPECT_EQ(img.pixel(2, 8), qRgb(255, 255, 255)) << "inside the arrow";
    }
}

// The dragged item's outline is dashed: its top edge has gaps between the inked dashes; the
// model box's shape is an ellipse filled light blue, the toolbox's item a green plus.
TEST_F(WindowServices, TheDragCursorsOutlineIsDashedAndTheShapeFilled)
{
    FORegisterWindowPictures();
    for (UINT nId : {CFOToolBoxDropSource::kCursorId, CFOModelBoxDropSource::kCursorId}) {
        SCOPED_TRACE(nId);
        const QImage img = RegisteredImage(nId, RT_CURSOR);
        ASSERT_FALSE(img.isNull());
        int nInked = 0, nGaps = 0;
        for (int x = 13; x <= 27; ++x) {
            const QRgb px = img.pixel(x, 13);
            (qAlpha(px) == 255 && qGray(px) < 64 ? nInked : nGaps) += 1;
        }
        EXPECT_GT(nInked, 0);
        EXPECT_GT(nGaps, 0);
    }
    const QImage shape = RegisteredImage(CFOModelBoxDropSource::kCursorId, RT_CURSOR);
    EXPECT_EQ(shape.pixel(20, 20), qRgb(170, 200, 236));
    EXPECT_EQ(RegisteredImage(CFOToolBoxDropSource::kCursorId, RT_CURSOR).pixel(20, 20), qRgb(46, 150, 70));
}

// Each cursor type of a shape shows its own cursor while the mouse is over the shape; without
// installed pictures each is drawn with the nearest system shape.
TEST_F(WindowServices, EveryHoverCursorTypeShowsACursor)
{
    const struct {
        int nType;
        Qt::CursorShape shape;
    } cases[] = {
        {0, Qt::ArrowCursor},
        {1, Qt::OpenHandCursor},
        {2, Qt::ArrowCursor},
        {3, Qt::PointingHandCursor},
        {4, Qt::CrossCursor},
    };
    HCURSOR hBefore = ::GetCursor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        CFODrawShape shape;
        shape.SetPropInt(P_ID_CURSOR_TYPE, c.nType);
        shape.UpdateCursor();
        ASSERT_NE(shape.GetHoverCursor(), nullptr);
        EXPECT_EQ(AfxGetCursorShape(shape.GetHoverCursor()), static_cast<int>(c.shape));
        ::SetCursor(AfxLoadCursor(IDC_WAIT, TRUE));
        shape.OnMouseMove(0, CPoint(1, 1));
        EXPECT_EQ(::GetCursor(), shape.GetHoverCursor());
    }
    ::SetCursor(hBefore);
}

class WsDoc : public CDocument {
    DECLARE_DYNCREATE(WsDoc)
public:
    int m_n = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
};
IMPLEMENT_DYNCREATE(WsDoc, CDocument)

class WsView : public CView {
    DECLARE_DYNCREATE(WsView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(WsView, CView)

int WsDocCount(CDocTemplate* pTemplate)
{
    int n = 0;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos; pTemplate->GetNextDoc(pos))
        ++n;
    return n;
}

TEST_F(WindowServices, LinkedDocumentsOpenOrComeForward)
{
    TempFolder folder;
    const CString strA = CString::FromUtf8(folder / "a.bin");
    const CString strB = CString::FromUtf8(folder / "b.bin");
    for (const CString& s : {strA, strB}) {
        WsDoc doc;
        ASSERT_TRUE(doc.OnSaveDocument(s));
    }
    CWinApp app;
    auto* pTemplate = new CMultiDocTemplate(2, RUNTIME_CLASS(WsDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(WsView));
    app.AddDocTemplate(pTemplate);
    auto* pMain = new CMDIFrameWnd;
    ASSERT_TRUE(pMain->LoadFrame(1));
    app.m_pMainWnd = pMain;
    CFODrawShape shape;

    // Without a name the path opens every time.
    EXPECT_TRUE(shape.OpenLinkedDocument(pTemplate, strA, u""));
    EXPECT_TRUE(shape.OpenLinkedDocument(pTemplate, strA, u""));
    ASSERT_EQ(WsDocCount(pTemplate), 2);
    ASSERT_EQ(pMain->GetChildFrames().size(), 2u);
    CMDIChildWnd* pFirst = pMain->GetChildFrames()[0];
    CMDIChildWnd* pLast = pMain->GetChildFrames()[1];
    pFirst->ActivateFrame();
    ASSERT_EQ(pMain->MDIGetActive(), pFirst);
    EXPECT_EQ(FOGetActiveDocument(), pFirst->GetActiveDocument());

    // A name equal to an open path brings the last such document forward.
    EXPECT_TRUE(shape.OpenLinkedDocument(pTemplate, strB, strA));
    EXPECT_EQ(WsDocCount(pTemplate), 2);
    EXPECT_EQ(pMain->MDIGetActive(), pLast);
    EXPECT_EQ(FOGetActiveView(), pLast->GetActiveView());

    // Paths compare with their case: the path opens, titled with the name.
    CString strUpper = strA;
    strUpper.MakeUpper();
    EXPECT_TRUE(shape.OpenLinkedDocument(pTemplate, strB, strUpper));
    ASSERT_EQ(WsDocCount(pTemplate), 3);
    EXPECT_EQ(pMain->GetChildFrames()[2]->GetActiveDocument()->GetTitle(), strUpper);

    // No template, or a path that cannot be read.
    EXPECT_FALSE(shape.OpenLinkedDocument(nullptr, strA, u""));
    EXPECT_FALSE(shape.OpenLinkedDocument(pTemplate, CString::FromUtf8(folder / "missing.bin"), u""));
    EXPECT_EQ(WsDocCount(pTemplate), 3);

    pMain->SendMessage(WM_CLOSE);
}

}  // namespace
