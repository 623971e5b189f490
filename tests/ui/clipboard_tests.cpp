// Clipboard formats, the clipboard, data sources and objects, drop targets.
#include "afxwin.h"
#include "ui_test_util.h"

#include "../support/scoped_restore.h"

#include <QDropEvent>
#include <QMimeData>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Copies n bytes into a new global block and returns its handle unlocked. The length is passed
// because some payloads hold zero bytes. The tests hand these blocks on to SetClipboardData or
// CacheGlobalData and never free them afterwards.
HGLOBAL Block(const char* bytes, std::size_t n)
{
    // GHND gives movable, zero-filled memory, so the handle is no address; the bytes are reachable
    // only through GlobalLock.
    HGLOBAL h = GlobalAlloc(GHND, n);
    std::memcpy(GlobalLock(h), bytes, n);
    GlobalUnlock(h);
    return h;
}

// Copies the whole block as GlobalSize counts it, zeros included, so comparing the result checks
// length and content together. The handle stays the caller's to free.
std::string Bytes(HGLOBAL h)
{
    const std::size_t n = GlobalSize(h);
    std::string s(static_cast<const char*>(GlobalLock(h)), n);
    GlobalUnlock(h);
    return s;
}

TEST(Clipboard, RegisteredFormatsAreNumberedByName)
{
    const UINT a = RegisterClipboardFormat(u"Drovik Enterprise Shape");
    EXPECT_GE(a, 0xC000u);
    // Names are matched without regard to case, so the second spelling gets the first one's
    // number.
    EXPECT_EQ(RegisterClipboardFormat(u"drovik enterprise shape"), a);
    const UINT b = RegisterClipboardFormat(u"QV Other Format");
    EXPECT_NE(a, b);
    // An empty name is refused, and zero is the answer for failure.
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
    TCHAR name[64];
    ASSERT_GT(GetClipboardFormatName(a, name, 64), 0);
    // The spelling of the first registration is kept; the later lower-case one does not replace
    // it.
    EXPECT_EQ(CString(name), CString(u"Drovik Enterprise Shape"));
    EXPECT_EQ(AfxClipboardMimeType(a), CString(u"application/x-qt-windows-mime;value=\"Drovik Enterprise Shape\""));
}

TEST(Clipboard, BytesRoundTripWithTheirSize)
{
    const UINT fmt = RegisterClipboardFormat(u"QV Bytes");
    // The zero in the middle and the one at the end would both be lost by a string copy, which
    // would stop after one of the five bytes.
    const char data[] = {'a', 0, 'b', '\x7f', 0};
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // already open
    EmptyClipboard();
    SetClipboardData(fmt, Block(data, sizeof data));
    CloseClipboard();
    // Asked with the clipboard closed: the availability check does not need it open.
    EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat(u"QV Absent")));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // This handle belongs to the clipboard, so it is read before CloseClipboard and never freed
    // here.
    HANDLE h = GetClipboardData(fmt);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), sizeof data);
    EXPECT_EQ(Bytes(h), std::string(data, sizeof data));
    EXPECT_EQ(GetClipboardData(RegisterClipboardFormat(u"QV Absent")), nullptr);
    CloseClipboard();
}

// A format asked about is read from the clipboard once; asked again it is known, until the
// clipboard holds new data.
TEST(Clipboard, AFormatAskedAgainIsAnsweredWithoutReadingTheClipboard)
{
    const UINT fmt = RegisterClipboardFormat(u"QV Counted");
    const char data[] = {'x'};
    // The second round stores the same bytes under the same format again. The count must still
    // rise by one, so it is the act of storing that makes the known answer stale, not a difference
    // in the data.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(fmt, Block(data, sizeof data));
        CloseClipboard();
        // Taken after the clipboard is closed, so a read made while storing cannot be counted as
        // the question's.
        const long long nBefore = AfxClipboardReadCount();
        EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
        EXPECT_EQ(AfxClipboardReadCount(), nBefore + 1);
        EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
        EXPECT_EQ(AfxClipboardReadCount(), nBefore + 1);
    }
}

TEST(Clipboard, DataSourceAndObject)
{
    const UINT fmt = RegisterClipboardFormat(u"QV Shapes");
    COleDataSource src;
    src.CacheGlobalData(static_cast<CLIPFORMAT>(fmt), Block("xyz", 3));
    const char16_t text[] = u"hello";
    // sizeof counts the terminator: six characters of two bytes, 12 in all. The string read back
    // further down relies on it to end.
    src.CacheGlobalData(CF_UNICODETEXT, Block(reinterpret_cast<const char*>(text), sizeof text));
    src.SetClipboard();
    COleDataObject obj;
    ASSERT_TRUE(obj.AttachClipboard());
    EXPECT_TRUE(obj.IsDataAvailable(static_cast<CLIPFORMAT>(fmt)));
    // Unlike the handle from GetClipboardData, this block is the caller's, hence the GlobalFree
    // after each use.
    HGLOBAL h = obj.GetGlobalData(static_cast<CLIPFORMAT>(fmt));
    EXPECT_EQ(Bytes(h), "xyz");
    GlobalFree(h);
    h = obj.GetGlobalData(CF_UNICODETEXT);
    ASSERT_NE(h, nullptr);
    // The pointer holds only while the block is locked, so the text is compared before the unlock.
    EXPECT_EQ(CString(static_cast<const TCHAR*>(GlobalLock(h))), CString(u"hello"));
    GlobalUnlock(h);
    GlobalFree(h);
    const auto formats = obj.GetFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), fmt), formats.end());
}

class DropView : public CView {
public:
    void OnDraw(CDC*) override {}
    // Records position and keys before deciding, so a refused drag leaves its mark too. The answer
    // depends only on whether the data has the shapes format, and DROPEFFECT_NONE makes the target
    // refuse the event.
    DROPEFFECT OnDragEnter(COleDataObject* p, DWORD keys, CPoint pt) override
    {
        entered = pt;
        enterKeys = keys;
        return p->IsDataAvailable(static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"QV Shapes"))) ? DROPEFFECT_COPY
                                                                                               : DROPEFFECT_NONE;
    }
    BOOL OnDrop(COleDataObject* p, DROPEFFECT, CPoint pt) override
    {
        dropped = pt;
        // The block fetched here is the view's own; its bytes go into got first, then it is freed.
        HGLOBAL h = p->GetGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"QV Shapes")));
        got = Bytes(h);
        GlobalFree(h);
        return TRUE;
    }
    CPoint entered, dropped;
    DWORD enterKeys = 0;
    std::string got;
};

TEST(DragDrop, DropTargetTakesDataForItsView)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    auto* view = new DropView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 1));
    COleDropTarget target;
    ASSERT_TRUE(target.Register(view));
    EXPECT_FALSE(COleDropTarget().Register(view));  // one target per window

    COleDataSource src;
    src.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"QV Shapes")), Block("drag", 4));
    // The Qt events only borrow the data, so it is held here until both the enter and the drop
    // have been sent.
    std::unique_ptr<QMimeData> data(src.MakeMimeData());
    // Qt's button and modifier have to arrive as one key mask: left is 1 and shift is 4, so the
    // view sees 5.
    QDragEnterEvent enter(QPoint(12, 34), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(view->GetWidget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(view->entered, CPoint(12, 34));
    EXPECT_EQ(view->enterKeys, UINT(MK_LBUTTON | MK_SHIFT));
    // The point differs from the one of the enter event, so a stale position would show.
    QDropEvent drop(QPointF(15, 40), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->GetWidget(), &drop);
    EXPECT_EQ(view->dropped, CPoint(15, 40));
    EXPECT_EQ(view->got, "drag");

    // Text alone lacks the shapes format, so OnDragEnter answers DROPEFFECT_NONE and the event
    // stays unaccepted.
    QMimeData other;
    other.setText(QStringLiteral("plain"));
    QDragEnterEvent refuse(QPoint(1, 1), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->GetWidget(), &refuse);
    EXPECT_FALSE(refuse.isAccepted());
    // Revoked while the view's window still exists; the host is destroyed after it.
    target.Revoke();
    host.DestroyWindow();
}

TEST(DragDrop, DoDragDropAnswersTheEffectOfTheDrop)
{
    // The hook answers in place of a real drag, which would wait for the mouse. It moves only when
    // the data has text and the caller allows a move.
    ScopedRestore<DROPEFFECT (*)(QMimeData*, DWORD)> dragHook(&COleDataSource::SetDragHook, [](QMimeData* m, DWORD effects) -> DROPEFFECT {
        return m->hasText() && (effects & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }, nullptr);
    COleDataSource src;
    const char16_t text[] = u"t";
    src.CacheGlobalData(CF_UNICODETEXT, Block(reinterpret_cast<const char*>(text), sizeof text));
    EXPECT_EQ(src.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    // The text is still there, but the allowed effects lack the move bit, so the hook answers
    // none.
    EXPECT_EQ(src.DoDragDrop(DROPEFFECT_COPY), DROPEFFECT_NONE);
    COleDataSource::SetDragHook(nullptr);
}

}  // namespace
