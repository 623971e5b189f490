// Clipboard formats, the clipboard, data sources and objects, drop targets.
#include "oledata.h"
#include "afxjoints.h"
#include "qtext_p.h"

#include "docview.h"
#include "wnd_p.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Provides global memory blocks, registered clipboard formats, the clipboard and drag and drop on
// top of Qt's MIME data. A memory handle is a pointer to a heap block; PutFormat turns a block's
// bytes into MIME data and GetFormat turns them back, for the clipboard and for data sources and
// objects alike. Writes gather in pending data between OpenClipboard and CloseClipboard, which
// publishes them, while reads go to the system clipboard. Drag events pass from AfxHandleDragEvent
// through the window's hook to its COleDropTarget, which by default forwards them to a CView.
struct GlobalBlock {
    std::vector<BYTE> bytes;
    // Serves only the return value of GlobalUnlock; GlobalFree does not look at it.
    int locks = 0;
};

// Guards FormatNames, which returns a bare reference, so whoever uses the list must hold this
// lock. It is not recursive: calling AfxClipboardMimeType or GetClipboardFormatName while holding
// it would deadlock.
std::mutex g_formatMutex;
std::vector<CString>& FormatNames()
{
    static std::vector<CString> names;
    return names;
}

// The new block belongs to the caller. Empty input still gives a valid handle of size 0, so null
// means only that the allocation was refused.
HGLOBAL BlockFrom(const QByteArray& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<std::size_t>(bytes.size()));
    if (h && !bytes.isEmpty())
        std::memcpy(static_cast<GlobalBlock*>(h)->bytes.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return h;
}

// Makes a deep copy, so the block may be freed straight afterwards. A null handle reads as no
// bytes.
QByteArray BytesOf(HGLOBAL h)
{
    auto* b = static_cast<GlobalBlock*>(h);
    return b ? QByteArray(reinterpret_cast<const char*>(b->bytes.data()), static_cast<qsizetype>(b->bytes.size()))
             : QByteArray();
}

// Puts one format's bytes into MIME data (text formats also as plain text).
void PutFormat(QMimeData& m, UINT fmt, const QByteArray& bytes)
{
    if (fmt == CF_UNICODETEXT) {
        // The length is in UTF-16 units, and the text ends at the first NUL because blocks are
        // often larger than their text. "Hi" with its terminator is 6 bytes, so 3 units; the NUL
        // is at index 2 and "Hi" remains.
        QString t = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        const qsizetype nul = t.indexOf(QChar(0));
        m.setText(nul >= 0 ? t.left(nul) : t);
        return;
    }
    if (fmt == CF_TEXT) {
        QByteArray t = bytes;
        const qsizetype nul = t.indexOf('\0');
        m.setText(QString::fromLocal8Bit(nul >= 0 ? t.left(nul) : t));
        return;
    }
    m.setData(ToQ(AfxClipboardMimeType(fmt)), bytes);
}

bool HasFormat(const QMimeData* m, UINT fmt)
{
    if (!m)
        return false;
    // Both text formats are available whenever there is any text, because GetFormat converts to
    // either encoding on demand.
    if (fmt == CF_UNICODETEXT || fmt == CF_TEXT)
        return m->hasText();
    if (fmt == CF_HDROP)
        return m->hasUrls();
    if (fmt == CF_BITMAP && m->hasImage())
        return true;
    return m->hasFormat(ToQ(AfxClipboardMimeType(fmt)));
}

QByteArray GetFormat(const QMimeData* m, UINT fmt)
{
    if (!m)
        return QByteArray();
    if (fmt == CF_UNICODETEXT) {
        const QString t = m->text();
        // The extra unit copies the terminator that utf16() guarantees, as readers of the block
        // expect one: "Hi" becomes (2 + 1) * 2 = 6 bytes.
        QByteArray b(reinterpret_cast<const char*>(t.utf16()), (t.size() + 1) * 2);
        return b;
    }
    if (fmt == CF_TEXT)
        return m->text().toLocal8Bit() + QByteArray(1, '\0');
    // PNG bytes on offer are passed on unchanged by the last line; only a bare image has to be
    // encoded here.
    if (fmt == CF_BITMAP && !m->hasFormat(QStringLiteral("image/png")) && m->hasImage()) {
        // A picture put on the clipboard as an image: its bytes as a PNG file.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(m->imageData()).save(&buffer, "PNG");
        return png;
    }
    return m->data(ToQ(AfxClipboardMimeType(fmt)));
}

// The clipboard's state between OpenClipboard and CloseClipboard.
struct ClipState {
    bool open = false;
    // Lets a session that only read data close without touching the system clipboard.
    bool changed = false;
    // Null until the session empties the clipboard or sets data; CloseClipboard passes ownership
    // to Qt.
    std::unique_ptr<QMimeData> pending;
    std::map<UINT, HGLOBAL> read;  // blocks handed out by GetClipboardData
};
ClipState& Clip()
{
    static ClipState s;
    return s;
}

// The formats the system clipboard offers, as last read: asking the clipboard costs a round
// trip to the display server, so the answers are kept until the clipboard says it changed.
struct ClipFormats {
    // Cached answers count only while the change signal is connected, since nothing else would
    // tell that they are out of date.
    bool bWatching = false;
    std::map<UINT, bool> known;
    long long nReads = 0;
};
ClipFormats& Formats()
{
    static ClipFormats f;
    return f;
}

// The system clipboard's data, counted.
const QMimeData* ReadClipboard()
{
    ClipFormats& f = Formats();
    QClipboard* pClipboard = QApplication::clipboard();
    if (!f.bWatching) {
        f.bWatching = true;
        QObject::connect(pClipboard, &QClipboard::dataChanged, pClipboard, [] { Formats().known.clear(); });
        // When the clipboard object goes away its connections go with it, so the flag is reset and
        // the next read connects to the new object. The lambdas capture nothing and reach the
        // state through Formats().
        QObject::connect(pClipboard, &QObject::destroyed, [] {
            Formats().bWatching = false;
            Formats().known.clear();
        });
    }
    ++f.nReads;
    return pClipboard->mimeData();
}

bool ClipboardHasFormat(UINT fmt)
{
    ClipFormats& f = Formats();
    if (f.bWatching) {
        const auto it = f.known.find(fmt);
        if (it != f.known.end())
            return it->second;
    }
    const bool bHas = HasFormat(ReadClipboard(), fmt);
    // A missing format is remembered as well, so asking repeatedly for something absent costs one
    // read.
    f.known[fmt] = bHas;
    return bHas;
}

void SetClipboardMimeData(QMimeData* pData)
{
    // Cleared on both sides of the call: before, so that code run by the change signal sees no old
    // answers, and after, to drop answers stored while the data was being swapped.
    Formats().known.clear();
    QApplication::clipboard()->setMimeData(pData);
    Formats().known.clear();
}

void FreeRead()
{
    for (auto& [fmt, h] : Clip().read)
        GlobalFree(h);
    Clip().read.clear();
}

// When set, it takes the place of the real drag in DoDragDrop and its result is returned as the
// effect.
DROPEFFECT (*g_dragHook)(QMimeData*, DWORD) = nullptr;
AFX_JOINT("SetDragHook", g_dragHook == nullptr);

DWORD KeyState(Qt::MouseButtons b, Qt::KeyboardModifiers m) { return ui::MouseFlagsFromQt(b, m); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Memory blocks

HGLOBAL GlobalAlloc(UINT, std::size_t dwBytes)
{
    if (dwBytes > (std::size_t(1) << 31))
        return nullptr;
    auto* b = new GlobalBlock;
    b->bytes.assign(dwBytes, 0);
    return b;
}

LPVOID GlobalLock(HGLOBAL h)
{
    auto* b = static_cast<GlobalBlock*>(h);
    if (!b)
        return nullptr;
    ++b->locks;
    // An empty block answers with its own address so that the result is not mistaken for a failed
    // lock; there are no bytes behind it to read or write. Otherwise the pointer holds until
    // GlobalFree, as the bytes are sized only once.
    return b->bytes.empty() ? static_cast<void*>(b) : b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h)
{
    auto* b = static_cast<GlobalBlock*>(h);
    if (!b || b->locks == 0)
        return FALSE;
    // TRUE means still locked. After two locks the first unlock returns TRUE and the second FALSE,
    // the same answer as for a null or unlocked handle.
    return --b->locks > 0;
}

std::size_t GlobalSize(HGLOBAL h)
{
    auto* b = static_cast<GlobalBlock*>(h);
    return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    delete static_cast<GlobalBlock*>(h);
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Formats

UINT RegisterClipboardFormat(LPCTSTR lpszFormat)
{
    if (!lpszFormat || !*lpszFormat)
        return 0;
    std::lock_guard lock(g_formatMutex);
    auto& names = FormatNames();
    const CString name(lpszFormat);
    // Names compare without regard to case, and the id is 0xC000 plus the index, so the third name
    // gets 0xC002. Entries are never removed or reordered, because that would change the meaning
    // of ids already handed out.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].CompareNoCase(name) == 0)
            return 0xC000 + static_cast<UINT>(i);
    // 0x4000 names fill the range 0xC000 to 0xFFFF; one more would need an id above 16 bits.
    if (names.size() >= 0x4000)
        return 0;
    names.push_back(name);
    return 0xC000 + static_cast<UINT>(names.size() - 1);
}

int GetClipboardFormatName(UINT format, LPTSTR lpszFormatName, int cchMaxCount)
{
    std::lock_guard lock(g_formatMutex);
    auto& names = FormatNames();
    // The lower bound is tested first so that the unsigned subtraction cannot wrap. Predefined
    // formats lie below 0xC000 and have no name here.
    if (format < 0xC000 || format - 0xC000 >= names.size() || !lpszFormatName || cchMaxCount <= 0)
        return 0;
    const CString& n = names[format - 0xC000];
    // One place is kept for the terminator: with cchMaxCount 4, a ten-character name is cut to
    // three characters plus NUL, and 3 is returned.
    const int c = std::min(n.GetLength(), cchMaxCount - 1);
    std::copy(n.GetString(), n.GetString() + c, lpszFormatName);
    lpszFormatName[c] = 0;
    return c;
}

CString AfxClipboardMimeType(UINT format)
{
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return u"text/plain";
    case CF_HDROP: return u"text/uri-list";
    case CF_BITMAP: return u"image/png";
    default: break;
    }
    TCHAR name[256];
    if (GetClipboardFormatName(format, name, 256) > 0) {
        CString s;
        // This is Qt's notation for a native Windows format, carrying its registered name instead
        // of the number, which may differ between processes.
        s.Format(u"application/x-qt-windows-mime;value=\"%s\"", name);
        return s;
    }
    CString s;
    // A number without a registered name goes into the type itself: 700 gives
    // application/x-qv-clipboard-format-700.
    s.Format(u"application/x-qv-clipboard-format-%u", format);
    return s;
}

// ---------------------------------------------------------------------------------------
// The clipboard

BOOL OpenClipboard(HWND)
{
    // One open state serves the whole process and does not nest: a second open fails until
    // CloseClipboard, whichever window asks.
    ClipState& c = Clip();
    if (c.open)
        return FALSE;
    ui::EnsureApplication();
    c.open = true;
    c.changed = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipState& c = Clip();
    if (!c.open)
        return FALSE;
    // Only the pending data is emptied; the system clipboard keeps its contents until
    // CloseClipboard.
    c.pending = std::make_unique<QMimeData>();
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipState& c = Clip();
    if (!c.open || !hMem)
        return nullptr;
    if (!c.pending)
        c.pending = std::make_unique<QMimeData>();
    // On success the block is taken over and freed, so the caller must neither use nor free it,
    // and the returned handle only signals success. On a null return the caller still owns it.
    PutFormat(*c.pending, uFormat, BytesOf(hMem));
    GlobalFree(hMem);  // the clipboard keeps its own copy
    c.changed = true;
    return hMem;
}

BOOL CloseClipboard()
{
    ClipState& c = Clip();
    if (!c.open)
        return FALSE;
    c.open = false;
    // Every handle from GetClipboardData dies here, so callers have to copy what they need before
    // closing.
    FreeRead();
    if (c.changed && c.pending)
        SetClipboardMimeData(c.pending.release());
    c.changed = false;
    return TRUE;
}

HANDLE GetClipboardData(UINT uFormat)
{
    ClipState& c = Clip();
    if (!c.open)
        return nullptr;
    // Reads the system clipboard and not the pending data, so a format set in this session is seen
    // only after closing.
    const QMimeData* m = ReadClipboard();
    if (!HasFormat(m, uFormat))
        return nullptr;
    // The block stays the clipboard's property and the caller must not free it. Asking again for
    // the same format frees the earlier block, so older pointers to it become invalid.
    auto it = c.read.find(uFormat);
    if (it != c.read.end())
        GlobalFree(it->second);
    HGLOBAL h = BlockFrom(GetFormat(m, uFormat));
    c.read[uFormat] = h;
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    ui::EnsureApplication();
    return ClipboardHasFormat(format);
}

long long AfxClipboardReadCount() { return Formats().nReads; }

// ---------------------------------------------------------------------------------------
// Data sources and objects

COleDataSource::COleDataSource() = default;
COleDataSource::~COleDataSource() = default;

// Takes ownership of the block: its bytes are copied and it is freed. Data cached earlier for the
// same format is replaced.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    if (!hGlobal)
        return;
    const QByteArray b = BytesOf(hGlobal);
    m_data[cfFormat] = std::vector<BYTE>(b.begin(), b.end());
    GlobalFree(hGlobal);
}

void COleDataSource::Empty() { m_data.clear(); }

// Builds a new object on each call because both the clipboard and QDrag take ownership of what
// they are given. The source keeps its data and can be used again.
QMimeData* COleDataSource::MakeMimeData() const
{
    auto* m = new QMimeData;
    for (const auto& [fmt, bytes] : m_data)
        PutFormat(*m, fmt, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    return m;
}

void COleDataSource::SetClipboard()
{
    ui::EnsureApplication();
    // Publishes at once, without an open and close pair, and first frees the blocks handed out
    // from the previous contents.
    FreeRead();
    SetClipboardMimeData(MakeMimeData());
}

void COleDataSource::SetDragHook(DROPEFFECT (*pfn)(QMimeData*, DWORD)) { g_dragHook = pfn; }

BOOL COleDropSource::OnBeginDrag(CWnd*) { return TRUE; }

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, COleDropSource* pDropSource)
{
    ui::EnsureApplication();
    // A drop source that returns FALSE cancels before any MIME data is built.
    if (pDropSource && !pDropSource->OnBeginDrag(CWnd::GetCapture()))
        return DROPEFFECT_NONE;
    QMimeData* m = MakeMimeData();
    if (g_dragHook) {
        const DROPEFFECT e = g_dragHook(m, dwEffects);
        // The hook only borrows the data, so it must not keep the pointer.
        delete m;
        return e;
    }
    QWidget* source = nullptr;
    // QDrag needs a source widget: the one holding the mouse capture is preferred, then the active
    // window. Without either no drag can start.
    if (CWnd* c = CWnd::GetCapture())
        source = c->GetWidget();
    if (!source)
        source = QApplication::activeWindow();
    if (!source) {
        delete m;
        return DROPEFFECT_NONE;
    }
    // Must follow the GetCapture lookup above, which would otherwise find nothing, and precede
    // exec, which tracks the mouse itself.
    ReleaseCapture();
    // Lives on the heap under its source widget so that Qt can clean it up after the drag; it also
    // takes over the MIME data, so nothing is deleted on this path.
    auto* drag = new QDrag(source);
    drag->setMimeData(m);
    if (pDropSource)
        QObject::connect(drag, &QDrag::actionChanged, [pDropSource](Qt::DropAction a) {
            switch (a) {
            case Qt::CopyAction: pDropSource->GiveFeedback(DROPEFFECT_COPY); break;
            case Qt::MoveAction: pDropSource->GiveFeedback(DROPEFFECT_MOVE); break;
            case Qt::LinkAction: pDropSource->GiveFeedback(DROPEFFECT_LINK); break;
            default: pDropSource->GiveFeedback(DROPEFFECT_NONE); break;
            }
        });
    Qt::DropActions actions;
    if (dwEffects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (dwEffects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (dwEffects & DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    const Qt::DropAction taken = drag->exec(actions);
    // The lambda holds a raw pDropSource, which may be gone once this function returns, while the
    // QDrag can live a little longer.
    QObject::disconnect(drag, &QDrag::actionChanged, nullptr, nullptr);
    switch (taken) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    // A cancelled or refused drag ends up here, as Qt reports it with IgnoreAction.
    default: return DROPEFFECT_NONE;
    }
}

COleDataObject::~COleDataObject() = default;

BOOL COleDataObject::AttachClipboard()
{
    ui::EnsureApplication();
    // Read when data is asked for: the formats are answered from what the clipboard last offered.
    m_pData = nullptr;
    m_bClipboard = true;
    return TRUE;
}

// The data is borrowed, not copied: it has to outlive this object's use of it. With null every
// format is reported as unavailable.
void COleDataObject::Attach(const QMimeData* pData)
{
    m_pData = pData;
    m_bClipboard = false;
}

void COleDataObject::Release()
{
    m_pData = nullptr;
    m_bClipboard = false;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    // For the clipboard this uses the cached answers, so frequent calls, such as those that update
    // a paste command, do not reach the display server each time.
    return m_bClipboard ? ClipboardHasFormat(cfFormat) : HasFormat(m_pData, cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    const QMimeData* m = m_bClipboard ? ReadClipboard() : m_pData;
    if (!HasFormat(m, cfFormat))
        return nullptr;
    // Unlike the block from GetClipboardData, this one belongs to the caller, who must free it.
    return BlockFrom(GetFormat(m, cfFormat));
}

std::vector<UINT> COleDataObject::GetFormats() const
{
    std::vector<UINT> out;
    const QMimeData* m = m_bClipboard ? ReadClipboard() : m_pData;
    if (!m)
        return out;
    if (m->hasText())
        out.push_back(CF_UNICODETEXT);
    if (m->hasUrls())
        out.push_back(CF_HDROP);
    std::size_t n;
    {
        // The lock covers only the count. HasFormat takes the same mutex when it looks up a name,
        // so holding it through the loop below would deadlock; names added meanwhile are simply
        // not checked.
        std::lock_guard lock(g_formatMutex);
        n = FormatNames().size();
    }
    for (std::size_t i = 0; i < n; ++i)
        if (HasFormat(m, 0xC000 + static_cast<UINT>(i)))
            out.push_back(0xC000 + static_cast<UINT>(i));
    return out;
}

// ---------------------------------------------------------------------------------------
// Drop targets

namespace {

// Adapts the window's drop hook to COleDropTarget. Each COleDataObject lives on the stack for one
// call, so handlers must not keep its pointer beyond their return.
class TargetHook : public ui::DropTargetHook {
public:
    explicit TargetHook(COleDropTarget* t) : m_t(t) {}
    DROPEFFECT Enter(const QMimeData* data, DWORD keys, CPoint pt) override
    {
        COleDataObject o;
        o.Attach(data);
        return m_t->OnDragEnter(m_t->GetWindow(), &o, keys, pt);
    }
    DROPEFFECT Over(const QMimeData* data, DWORD keys, CPoint pt) override
    {
        COleDataObject o;
        o.Attach(data);
        return m_t->OnDragOver(m_t->GetWindow(), &o, keys, pt);
    }
    void Leave() override { m_t->OnDragLeave(m_t->GetWindow()); }
    BOOL Drop(const QMimeData* data, DROPEFFECT effect, CPoint pt) override
    {
        COleDataObject o;
        o.Attach(data);
        return m_t->OnDrop(m_t->GetWindow(), &o, effect, pt);
    }

private:
    // Not owned. The target's destructor calls Revoke, which deletes this hook from a window that
    // still exists.
    COleDropTarget* m_t;
};

Qt::DropAction ActionFor(DROPEFFECT e)
{
    // A drag event takes a single action, so with several bits set move beats copy and copy beats
    // link: copy and move together give MoveAction.
    if (e & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (e & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (e & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DROPEFFECT EffectFor(Qt::DropAction a)
{
    switch (a) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

}  // namespace

BOOL AfxSendDroppedFiles(CWnd* pWnd, const QMimeData* data);

// Drag events of a window: its drop target, or its dropped files.
bool AfxHandleDragEvent(HWND h, QEvent* ev)
{
    switch (ev->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* de = static_cast<QDragMoveEvent*>(ev);
        // A registered drop target takes precedence; plain file dropping is considered only for
        // windows without one.
        if (h->dropTarget) {
            const QPoint p = de->position().toPoint();
            const DWORD keys = KeyState(de->buttons(), de->modifiers());
            const DROPEFFECT e = ev->type() == QEvent::DragEnter ? h->dropTarget->Enter(de->mimeData(), keys, CPoint(p.x(), p.y()))
                                                                 : h->dropTarget->Over(de->mimeData(), keys, CPoint(p.x(), p.y()));
            if (e == DROPEFFECT_NONE) {
                de->ignore();
            } else {
                de->setDropAction(ActionFor(e));
                de->accept();
            }
            // True even after ignore(): the target has given its answer, and a refusal is still a
            // handled event.
            return true;
        }
        if (h->acceptFiles && de->mimeData()->hasUrls()) {
            de->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::DragLeave:
        if (h->dropTarget) {
            h->dropTarget->Leave();
            return true;
        }
        return false;
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(ev);
        if (h->dropTarget) {
            const QPoint p = de->position().toPoint();
            // The target receives the action settled during the preceding moves as a single
            // effect, for example MoveAction as DROPEFFECT_MOVE.
            const BOOL ok = h->dropTarget->Drop(de->mimeData(), EffectFor(de->dropAction()), CPoint(p.x(), p.y()));
            if (ok)
                de->acceptProposedAction();
            else
                de->ignore();
            return true;
        }
        if (h->acceptFiles && h->owner && AfxSendDroppedFiles(h->owner, de->mimeData())) {
            de->acceptProposedAction();
            return true;
        }
        return false;
    }
    default: return false;
    }
}

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // A window has one drop target at a time, so a second registration fails until the first is
    // revoked.
    if (!CWnd::IsWindowHandle(h) || h->dropTarget)
        return FALSE;
    m_pWnd = pWnd;
    m_hWnd = h;
    h->dropTarget = new TargetHook(this);
    if (h->widget)
        h->widget->setAcceptDrops(true);
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // The window may have been destroyed first, so the handle is checked before it is used.
    // Repeated calls do no harm, since the fields are null after the first.
    if (CWnd::IsWindowHandle(m_hWnd) && m_hWnd->dropTarget) {
        delete m_hWnd->dropTarget;
        m_hWnd->dropTarget = nullptr;
        // A window that also takes dropped files must go on accepting drops, so its own flag is
        // restored instead of false.
        if (m_hWnd->widget)
            m_hWnd->widget->setAcceptDrops(m_hWnd->acceptFiles);
    }
    m_hWnd = nullptr;
    m_pWnd = nullptr;
}

// By default only views take part. Any other window refuses the drag unless a derived target
// overrides these handlers.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    auto* v = dynamic_cast<CView*>(pWnd);
    return v ? v->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    auto* v = dynamic_cast<CView*>(pWnd);
    return v ? v->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (auto* v = dynamic_cast<CView*>(pWnd))
        v->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    auto* v = dynamic_cast<CView*>(pWnd);
    // FALSE makes AfxHandleDragEvent ignore the drop, so the drag source learns that nothing was
    // taken.
    return v ? v->OnDrop(pDataObject, dropEffect, point) : FALSE;
}
