// Scroll bars, scroll views, documents saved and read, MDI frames and dropped files.
#include "afxwin.h"
#include "ui_test_util.h"

#include "archive.h"
#include "uiscript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BarOwner : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> h, v;
    std::vector<CScrollBar*> from;
    void OnHScroll(UINT c, UINT p, CScrollBar* b) override
    {
        h.push_back({c, p});
        from.push_back(b);
    }
    void OnVScroll(UINT c, UINT p, CScrollBar* b) override
    {
        v.push_back({c, p});
        from.push_back(b);
    }
};

TEST(ScrollBars, InfoIsKeptWithinRangeAndPage)
{
    BarOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(183, 0, 200, 183), &owner, 2561));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 30;
    si.nPos = 95;
    bar.SetScrollInfo(&si);
    EXPECT_EQ(bar.GetScrollPos(), 70);  // max - page + 1
    EXPECT_EQ(bar.GetScrollLimit(), 70);
    SCROLLINFO got;
    bar.GetScrollInfo(&got, SIF_ALL);
    EXPECT_EQ(got.nPage, 30u);
    EXPECT_EQ(got.nMax, 99);
    si.fMask = SIF_PAGE;
    si.nPage = 500;  // larger than the range: clamped
    bar.SetScrollInfo(&si);
    bar.GetScrollInfo(&got, SIF_PAGE | SIF_POS);
    EXPECT_EQ(got.nPage, 100u);
    EXPECT_EQ(got.nPos, 0);
    // Notifications go to the parent with the code, the position and the bar.
    bar.Notify(SB_THUMBTRACK, 42);
    bar.Notify(SB_LINEDOWN, 0);
    ASSERT_EQ(owner.v.size(), 2u);
    EXPECT_EQ(owner.v[0], std::make_pair(UINT(SB_THUMBTRACK), 42u));
    EXPECT_EQ(owner.from[0], &bar);
    bar.GetScrollInfo(&got, SIF_TRACKPOS);
    EXPECT_EQ(got.nTrackPos, 42);
}

TEST(ScrollBars, OwnBarsNarrowTheClientAreaAndParentsShareTheirs)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_HSCROLL | WS_VSCROLL, CRect(0, 0, 200, 100), nullptr, 0));
    CRect rc;
    w.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 200 - kScrollBarSize, 100 - kScrollBarSize));
    w.ShowScrollBar(SB_HORZ, FALSE);
    w.GetClientRect(&rc);
    EXPECT_EQ(rc.Height(), 100);
    w.SetScrollRange(SB_VERT, 0, 50);
    w.SetScrollPos(SB_VERT, 20);
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 20);

    // A child of a parent with the shared bar ids uses those controls.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
    CScrollBar shared;
    ASSERT_TRUE(shared.Create(WS_CHILD | SBS_HORZ, CRect(0, 283, 283, 300), &parent, AFX_IDW_HSCROLL_FIRST));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 283, 283), &parent, AFX_IDW_PANE_FIRST));
    EXPECT_EQ(child.GetScrollBarCtrl(SB_HORZ), &shared);
    EXPECT_EQ(child.GetScrollBarCtrl(SB_VERT), nullptr);
    child.SetScrollRange(SB_HORZ, 0, 400);
    child.SetScrollPos(SB_HORZ, 33);
    EXPECT_EQ(shared.GetScrollPos(), 33);
    EXPECT_EQ(AFX_IDW_HSCROLL_FIRST, 59904u);
    EXPECT_EQ(AFX_IDW_VSCROLL_FIRST, 59920u);
}

class AreaView : public CScrollView {
public:
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 1000, 800, RGB(0, 128, 0)); }
};

TEST(ScrollView, SizesStepsAndScrollBy)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    auto* v = new AreaView;  // views delete themselves when their window goes
    ASSERT_TRUE(v->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, AFX_IDW_PANE_FIRST));
    v->SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 80), CSize(10, 8));
    EXPECT_TRUE(v->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(v->GetStyle() & WS_VSCROLL);
    v->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    v->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    v->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 250));
    EXPECT_EQ(v->GetScrollPosition(), CPoint(250, 88));
    EXPECT_FALSE(v->OnScrollBy(CSize(-1000, -1000), FALSE) == FALSE);
    v->OnScrollBy(CSize(100000, 100000));
    CRect rc;
    v->GetClientRect(&rc);
    EXPECT_EQ(v->GetScrollPosition(), CPoint(1000 - rc.Width(), 800 - rc.Height()));
    // The DC of a paint is moved by the scroll position.
    CImageDC dc(10, 10);
    v->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-(1000 - rc.Width()), -(800 - rc.Height())));
    // A small area is centred and has no bars.
    v->SetScrollSizes(MM_TEXT, CSize(100, 50));
    EXPECT_FALSE(v->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    v->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(100, 75));
    host.DestroyWindow();
}

class NumberDoc : public CDocument {
    DECLARE_DYNCREATE(NumberDoc)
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
IMPLEMENT_DYNCREATE(NumberDoc, CDocument)

class NumberView : public CView {
    DECLARE_DYNCREATE(NumberView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(NumberView, CView)

CString TempPath(const char* name)
{
    const QString p = QDir::tempPath() + QStringLiteral("/qv_ui_") + QString::fromLatin1(name);
    return CString(reinterpret_cast<const TCHAR*>(p.utf16()), int(p.size()));
}

TEST(Document, SavesThroughAReplacingFileAndReadsBack)
{
    const CString path = TempPath("doc.bin");
    NumberDoc doc;
    doc.m_n = 1234;
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    NumberDoc back;
    ASSERT_TRUE(back.OnOpenDocument(path));
    EXPECT_EQ(back.m_n, 1234);
    // A save that cannot complete leaves the old file as it was.
    const CString bad = TempPath("no_such_dir/doc.bin");
    EXPECT_FALSE(doc.OnSaveDocument(bad));
    EXPECT_NE(doc.GetLastError().Find(u"Cannot save"), -1);
    // A truncated file is refused with the file's name and nothing is kept.
    QFile f(QString::fromUtf16(path.GetString()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01", 1);
    f.close();
    NumberDoc broken;
    broken.m_n = 7;
    EXPECT_FALSE(broken.OnOpenDocument(path));
    EXPECT_NE(broken.GetLastError().Find(path), -1);
}

// Two documents of one name: the question before closing names each by its path.
TEST(Document, SaveModifiedNamesTheDocumentsPath)
{
    struct Case {
        const char16_t* path;
        const char16_t* title;
        const char* asked;
    };
    const Case cases[] = {
        {u"/one/sample.kbt", u"sample.kbt", "Save changes to /one/sample.kbt?"},
        {u"/two/sample.kbt", u"sample.kbt", "Save changes to /two/sample.kbt?"},
        {u"", u"Untitled", "Save changes to Untitled?"},
    };
    for (const Case& c : cases) {
        NumberDoc doc;
        doc.SetPathName(c.path, FALSE);
        doc.SetTitle(c.title);
        doc.SetModifiedFlag();
        CUiScript script([](const CString&) {});
        script.AnswerMessageBox(IDNO);
        EXPECT_TRUE(doc.SaveModified());
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0].ToUtf8(), c.asked);
    }
}

TEST(Frames, MdiChildrenOpenFromTheTemplateAndFromDroppedFiles)
{
    CWinApp app;
    auto* tmpl = new CMultiDocTemplate(2, RUNTIME_CLASS(NumberDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(NumberView));
    app.AddDocTemplate(tmpl);
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(1));
    app.m_pMainWnd = main;
    main->DragAcceptFiles();
    CDocument* d1 = app.OpenDocumentFile(nullptr);
    ASSERT_NE(d1, nullptr);
    EXPECT_EQ(main->GetChildFrames().size(), 1u);
    EXPECT_EQ(main->GetMdiArea()->subWindowList().size(), 1);
    CMDIChildWnd* c1 = main->GetChildFrames()[0];
    EXPECT_EQ(c1->GetMDIFrame(), main);
    EXPECT_EQ(c1->GetActiveDocument(), d1);

    NumberDoc saved;
    saved.m_n = 55;
    const CString path = TempPath("dropped.bin");
    ASSERT_TRUE(saved.OnSaveDocument(path));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf16(path.GetString()))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main->GetWidget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main->GetWidget(), &drop);
    ASSERT_EQ(main->GetChildFrames().size(), 2u);
    auto* d2 = dynamic_cast<NumberDoc*>(main->GetChildFrames()[1]->GetActiveDocument());
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->m_n, 55);
    EXPECT_EQ(d2->GetPathName(), path);
    // The same file again brings its document forward.
    EXPECT_EQ(app.OpenDocumentFile(path), d2);
    EXPECT_EQ(main->GetChildFrames().size(), 2u);
    // Closing a child frame closes its document; a missing file opens nothing.
    main->GetChildFrames()[0]->SendMessage(WM_CLOSE);
    EXPECT_EQ(main->GetChildFrames().size(), 1u);
    EXPECT_EQ(app.OpenDocumentFile(TempPath("missing.bin")), nullptr);
    EXPECT_EQ(main->GetChildFrames().size(), 1u);
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// An MDI main window of 900 x 700 shown, its documents opening in child windows of the class.
CMDIFrameWnd* ShownMdiFrame(CWinApp& app, CRuntimeClass* pChildClass)
{
    app.AddDocTemplate(new CMultiDocTemplate(2, RUNTIME_CLASS(NumberDoc), pChildClass, RUNTIME_CLASS(NumberView)));
    auto* main = new CMDIFrameWnd;
    if (!main->LoadFrame(1))
        return nullptr;
    app.m_pMainWnd = main;
    main->MoveWindow(0, 0, 900, 700);
    main->ShowWindow(SW_SHOW);
    return main;
}

// A child window maximized by the user stays so for the children after it: the one activated
// next, and the one left when that closes, are maximized too; once one is restored, none is.
TEST(Frames, AMaximizedChildWindowLeavesTheNextOneMaximized)
{
    CWinApp app;
    CMDIFrameWnd* main = ShownMdiFrame(app, RUNTIME_CLASS(CMDIChildWnd));
    ASSERT_NE(main, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(app.OpenDocumentFile(nullptr), nullptr);
    const std::vector<CMDIChildWnd*> children = main->GetChildFrames();
    ASSERT_EQ(children.size(), 3u);
    std::vector<QMdiSubWindow*> subs;
    for (CMDIChildWnd* pChild : children)
        subs.push_back(qobject_cast<QMdiSubWindow*>(pChild->GetWidget()->parentWidget()));
    QMdiArea* pArea = main->GetMdiArea();
    ASSERT_EQ(pArea->activeSubWindow(), subs[2]);
    subs[2]->showMaximized();
    pArea->setActiveSubWindow(subs[1]);
    EXPECT_TRUE(subs[1]->isMaximized());
    children[1]->SendMessage(WM_CLOSE);
    QApplication::processEvents();
    QMdiSubWindow* pNext = pArea->activeSubWindow();
    ASSERT_TRUE(pNext == subs[0] || pNext == subs[2]);
    EXPECT_TRUE(pNext->isMaximized());
    pNext->showNormal();
    QMdiSubWindow* pOther = pNext == subs[0] ? subs[2] : subs[0];
    pArea->setActiveSubWindow(pOther);
    EXPECT_FALSE(pOther->isMaximized());
    main->SendMessage(WM_CLOSE);
}

// Once the maximized child window is closed, the ones opened after it open and switch as they
// are: none is maximized unasked.
TEST(Frames, ChildWindowsOpenedAfterAMaximizedOneClosedStayAsTheyAre)
{
    CWinApp app;
    CMDIFrameWnd* main = ShownMdiFrame(app, RUNTIME_CLASS(CMDIChildWnd));
    ASSERT_NE(main, nullptr);
    QMdiArea* pArea = main->GetMdiArea();
    ASSERT_NE(app.OpenDocumentFile(nullptr), nullptr);
    ASSERT_EQ(main->GetChildFrames().size(), 1u);
    pArea->activeSubWindow()->showMaximized();
    main->GetChildFrames()[0]->SendMessage(WM_CLOSE);
    QApplication::processEvents();
    ASSERT_TRUE(main->GetChildFrames().empty());
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(app.OpenDocumentFile(nullptr), nullptr);
    const std::vector<CMDIChildWnd*> children = main->GetChildFrames();
    ASSERT_EQ(children.size(), 2u);
    for (CMDIChildWnd* pChild : {children[0], children[1], children[0]}) {
        auto* pSub = qobject_cast<QMdiSubWindow*>(pChild->GetWidget()->parentWidget());
        pArea->setActiveSubWindow(pSub);
        QApplication::processEvents();
        EXPECT_FALSE(pSub->isMaximized());
    }
    main->SendMessage(WM_CLOSE);
}

// The Window menu's arrangements: enabled while a child window is open; tiles share the area
// among the shown windows that are not minimized (a maximized one is tiled too), one above the
// other or side by side; a cascade sets each a title bar below and right of the one before.
TEST(Frames, WindowArrangementsPlaceTheShownChildWindows)
{
    CWinApp app;
    CMDIFrameWnd* main = ShownMdiFrame(app, RUNTIME_CLASS(CMDIChildWnd));
    ASSERT_NE(main, nullptr);
    const auto enabled = [&](UINT nID) {
        CCmdUI ui;
        ui.m_nID = nID;
        ui.DoUpdate(main, TRUE);
        return ui.m_bEnabled != FALSE;
    };
    const UINT ids[] = {CMDIFrameWnd::kIdWindowCascade, CMDIFrameWnd::kIdWindowTileHorz, CMDIFrameWnd::kIdWindowTileVert};
    for (UINT nID : ids) {
        EXPECT_FALSE(enabled(nID)) << nID;
        main->SendMessage(WM_COMMAND, nID);  // nothing to arrange
    }
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(app.OpenDocumentFile(nullptr), nullptr);
    const std::vector<CMDIChildWnd*> children = main->GetChildFrames();
    ASSERT_EQ(children.size(), 3u);
    for (UINT nID : ids)
        EXPECT_TRUE(enabled(nID)) << nID;
    const auto sub = [&](int i) { return qobject_cast<QMdiSubWindow*>(children[std::size_t(i)]->GetWidget()->parentWidget()); };
    const QRect area = main->GetMdiArea()->viewport()->rect();
    const int w = area.width(), h = area.height();
    struct Row {
        const char* what;
        UINT nID;
        int nMinimized, nMaximized;  // -1: none
        std::vector<QRect> rects;    // of the windows arranged, in the order they were opened
    } const rows[] = {
        {"three one above the other", CMDIFrameWnd::kIdWindowTileHorz, -1, -1,
         {QRect(0, 0, w, h / 3), QRect(0, h / 3, w, h * 2 / 3 - h / 3), QRect(0, h * 2 / 3, w, h - h * 2 / 3)}},
        {"three side by side", CMDIFrameWnd::kIdWindowTileVert, -1, -1,
         {QRect(0, 0, w / 3, h), QRect(w / 3, 0, w * 2 / 3 - w / 3, h), QRect(w * 2 / 3, 0, w - w * 2 / 3, h)}},
        {"a minimized one left out", CMDIFrameWnd::kIdWindowTileHorz, 1, -1,
         {QRect(0, 0, w, h / 2), QRect(0, h / 2, w, h - h / 2)}},
        {"a maximized one tiled too", CMDIFrameWnd::kIdWindowTileVert, -1, 2,
         {QRect(0, 0, w / 3, h), QRect(w / 3, 0, w * 2 / 3 - w / 3, h), QRect(w * 2 / 3, 0, w - w * 2 / 3, h)}},
        {"a cascade", CMDIFrameWnd::kIdWindowCascade, -1, -1, {}},
        {"a cascade of two with a minimized one", CMDIFrameWnd::kIdWindowCascade, 0, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int i = 0; i < 3; ++i)
            sub(i)->showNormal();
        if (row.nMinimized >= 0)
            sub(row.nMinimized)->showMinimized();
        if (row.nMaximized >= 0)
            sub(row.nMaximized)->showMaximized();
        const QRect minimized = row.nMinimized >= 0 ? sub(row.nMinimized)->geometry() : QRect();
        // Taken by the frame: the sender learns that it was carried out.
        EXPECT_EQ(main->SendMessage(WM_COMMAND, row.nID), LRESULT(1));
        std::vector<QMdiSubWindow*> arranged;
        for (int i = 0; i < 3; ++i)
            if (i != row.nMinimized)
                arranged.push_back(sub(i));
        for (QMdiSubWindow* s : arranged)
            EXPECT_FALSE(s->isMaximized() || s->isMinimized());
        if (row.nMinimized >= 0) {
            EXPECT_TRUE(sub(row.nMinimized)->isMinimized());
            EXPECT_EQ(sub(row.nMinimized)->geometry(), minimized);
        }
        if (!row.rects.empty()) {
            ASSERT_EQ(arranged.size(), row.rects.size());
            for (std::size_t i = 0; i < arranged.size(); ++i)
                EXPECT_EQ(arranged[i]->geometry(), row.rects[i]) << i;
            continue;
        }
        // Each the same size, within the area, one step further than the one before; the last on top.
        const QPoint step = arranged[1]->geometry().topLeft() - arranged[0]->geometry().topLeft();
        EXPECT_EQ(arranged[0]->geometry().topLeft(), QPoint(0, 0));
        EXPECT_GT(step.x(), 0);
        EXPECT_EQ(step.x(), step.y());
        for (std::size_t i = 0; i < arranged.size(); ++i) {
            EXPECT_EQ(arranged[i]->geometry(), QRect(step * int(i), arranged[0]->size())) << i;
            EXPECT_TRUE(area.contains(arranged[i]->geometry())) << i;
        }
        EXPECT_LT(arranged[0]->width(), w);
        EXPECT_EQ(main->GetMdiArea()->subWindowList(QMdiArea::StackingOrder).back(), arranged.back());
    }
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// Child windows that tell their activation: each change of the active child tells every child
// whether it is the one, from its first show on.
class ActivationChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(ActivationChild)
public:
    static std::vector<std::pair<ActivationChild*, bool>>& Log()
    {
        static std::vector<std::pair<ActivationChild*, bool>> log;
        return log;
    }
    void OnMDIActivate(BOOL bActivate, CWnd* pActivate, CWnd*) override
    {
        Log().push_back({this, bActivate != FALSE});
        EXPECT_EQ(pActivate, bActivate ? this : nullptr);
    }
};
IMPLEMENT_DYNCREATE(ActivationChild, CMDIChildWnd)

TEST(Frames, EveryChildWindowIsToldWhetherItIsTheActiveOne)
{
    CWinApp app;
    CMDIFrameWnd* main = ShownMdiFrame(app, RUNTIME_CLASS(ActivationChild));
    ASSERT_NE(main, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(app.OpenDocumentFile(nullptr), nullptr);
    const std::vector<CMDIChildWnd*> children = main->GetChildFrames();
    ASSERT_EQ(children.size(), 3u);
    const auto sub = [&](std::size_t i) { return qobject_cast<QMdiSubWindow*>(children[i]->GetWidget()->parentWidget()); };
    // Brought forward again (its document opened once more): still told once.
    children[0]->ActivateFrame();
    for (std::size_t nActive : {std::size_t(2), std::size_t(0), std::size_t(1)}) {
        ActivationChild::Log().clear();
        main->GetMdiArea()->setActiveSubWindow(sub(nActive));
        std::vector<std::pair<ActivationChild*, bool>> told = ActivationChild::Log();
        std::sort(told.begin(), told.end());
        std::vector<std::pair<ActivationChild*, bool>> want;
        for (std::size_t i = 0; i < 3; ++i)
            want.push_back({static_cast<ActivationChild*>(children[i]), i == nActive});
        std::sort(want.begin(), want.end());
        EXPECT_EQ(told, want) << nActive;
    }
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// The application's loop: idle work runs once when a message has come and the queue is empty,
// again while it asks for more (its count rising), then not at all until the next message,
// which starts the count over; a widget's own timer is no message. The loop ends when the main
// window closes. The steps begin with a message after the loop has started (the windows'
// first events are messages too).
class IdleApp : public CWinApp {
public:
    BOOL OnIdle(LONG lCount) override
    {
        if (m_nMessages == 0)
            return FALSE;
        m_log.push_back("idle " + std::to_string(lCount));
        if (m_nMessages == 1) {
            if (lCount == 2)
                QCoreApplication::postEvent(&m_receiver, new QEvent(QEvent::User));
            return lCount < 2;
        }
        if (m_nMessages == 2 && lCount == 0)
            m_ticker.Start();
        else if (m_nMessages == 3 && m_pMainWnd)
            m_pMainWnd->SendMessage(WM_CLOSE);
        return FALSE;
    }

    struct Receiver : QObject {
        IdleApp& app;
        explicit Receiver(IdleApp& a) : app(a) {}
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            app.m_log.push_back("message");
            ++app.m_nMessages;
            return true;
        }
    };
    // A widget's timer: three ticks, then a message.
    struct Ticker : QWidget {
        IdleApp& app;
        int m_nTimer = 0, m_nTicks = 0;
        explicit Ticker(IdleApp& a) : app(a) {}
        void Start()
        {
            m_nTicks = 0;
            m_nTimer = startTimer(1);
        }
        void timerEvent(QTimerEvent*) override
        {
            if (app.m_nMessages > 0)
                app.m_log.push_back("tick");
            if (++m_nTicks == 3) {
                killTimer(m_nTimer);
                QCoreApplication::postEvent(&app.m_receiver, new QEvent(QEvent::User));
            }
        }
    };

    std::vector<std::string> m_log;
    int m_nMessages = 0;
    Receiver m_receiver{*this};
    Ticker m_ticker{*this};
};

TEST(Frames, IdleWorkRunsAfterEachMessageWhileItAsksForMoreAndTheLoopEndsWithTheMainWindow)
{
    IdleApp app;
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(1));
    app.m_pMainWnd = main;
    // Should the loop not end by itself, it is ended here, and the log shows why.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&app] {
        app.m_log.push_back("guard");
        if (app.m_pMainWnd)
            app.m_pMainWnd->SendMessage(WM_CLOSE);
        QCoreApplication::quit();
    });
    guard.start(60000);
    app.m_ticker.Start();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"message", "idle 0", "idle 1", "idle 2", "message", "idle 0", "tick",
                                                   "tick", "tick", "message", "idle 0"}));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
