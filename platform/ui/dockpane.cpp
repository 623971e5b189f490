/*
 * Wraps a QDockWidget as a framework window and leaves the placing to the frame's QMainWindow.
 * Create makes the dock with an empty placeholder, adds it to a side, sizes it and only then shows
 * it; the first show event runs MakeContent, which swaps the placeholder for the window from
 * OnCreateContent. Docking and tabbing calls find the main window through the parent frame and do
 * nothing without one. The auto-hide state is kept twice, in m_bAutoHide and in a dynamic property
 * of the dock, which is where SaveState reads it. LoadState restores Qt's layout first and the
 * collapsed panes after it.
 */
#include "dockpane.h"

#include "frame.h"
#include "wnd_p.h"

#include <QDockWidget>
#include <QStyle>
#include <QMainWindow>
#include <QShowEvent>
#include <QStringList>

IMPLEMENT_DYNAMIC(CDockablePane, CWnd)

namespace {

// The bits are tested in a fixed order, so right wins when several are set; no alignment bit at
// all means left.
Qt::DockWidgetArea Area(DWORD dw)
{
    if (dw & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    if (dw & CBRS_ALIGN_TOP)
        return Qt::TopDockWidgetArea;
    if (dw & CBRS_ALIGN_BOTTOM)
        return Qt::BottomDockWidgetArea;
    return Qt::LeftDockWidgetArea;
}

// Makes the content the first time the dock shows.
class PaneDock : public QDockWidget {
public:
    explicit PaneDock(QWidget* parent) : QDockWidget(parent) {}
    std::function<void()> onFirstShow;

protected:
    void showEvent(QShowEvent* ev) override
    {
        QDockWidget::showEvent(ev);
        if (onFirstShow) {
            // The callback is taken out and cleared before it runs, so a show event raised while
            // the content is being made cannot start it a second time.
            auto fn = std::move(onFirstShow);
            onFirstShow = nullptr;
            fn();
        }
    }
};

// Null for a null frame or one whose widget is no QMainWindow; callers have to test the result.
QMainWindow* Main(CFrameWnd* f) { return f ? qobject_cast<QMainWindow*>(f->GetWidget()) : nullptr; }

}  // namespace

QWidget* CDockablePane::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    m_hWnd->nativeInput = true;
    auto* d = new PaneDock(pParent);
    // Qt's saveState and restoreState match docks by object name, so the window id must be unique
    // within the frame and stay the same between runs.
    d->setObjectName(QStringLiteral("pane_%1").arg(m_hWnd->id));
    d->setWidget(new QWidget(d));  // until the content is made
    d->onFirstShow = [this] { MakeContent(); };
    return d;
}

QDockWidget* CDockablePane::Dock() const { return qobject_cast<QDockWidget*>(GetWidget()); }

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CFrameWnd* pParentWnd, const CRect& rect, UINT nID, DWORD dwStyle)
{
    QMainWindow* mw = Main(pParentWnd);
    if (!mw)
        return FALSE;
    // WS_VISIBLE is held back from the window creation: the pane is docked and sized first, and
    // ShowPane then triggers the content.
    const BOOL bVisible = (dwStyle & WS_VISIBLE) != 0;
    if (!CWnd::Create(nullptr, lpszCaption, (dwStyle & ~WS_VISIBLE) | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    mw->addDockWidget(Area(dwStyle), Dock());
    // Comes after addDockWidget because SetPaneSize asks the main window for the dock's side to
    // choose the direction.
    SetPaneSize((dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? rect.Height() : rect.Width());
    ShowPane(bVisible);
    return TRUE;
}

void CDockablePane::MakeContent()
{
    if (m_bContentMade)
        return;
    // Set before OnCreateContent, so a nested call returns at once; it stays set when no content
    // results, and the placeholder then remains.
    m_bContentMade = TRUE;
    m_pContent = OnCreateContent();
    QDockWidget* d = Dock();
    if (m_pContent && m_pContent->GetWidget() && d) {
        QWidget* old = d->widget();
        d->setWidget(m_pContent->GetWidget());
        // Content made while the pane is collapsed stays hidden until SetAutoHideMode(FALSE).
        m_pContent->GetWidget()->setVisible(!m_bAutoHide);
        delete old;
    }
}

void CDockablePane::DockToFrame(DWORD dwAlignment)
{
    if (QMainWindow* mw = Main(GetParentFrame()))
        mw->addDockWidget(Area(dwAlignment), Dock());
}

DWORD CDockablePane::GetCurrentAlignment() const
{
    QMainWindow* mw = Main(GetParentFrame());
    // Without a main window the pane reports the left side.
    switch (mw ? mw->dockWidgetArea(Dock()) : Qt::LeftDockWidgetArea) {
    case Qt::RightDockWidgetArea: return CBRS_ALIGN_RIGHT;
    case Qt::TopDockWidgetArea: return CBRS_ALIGN_TOP;
    case Qt::BottomDockWidgetArea: return CBRS_ALIGN_BOTTOM;
    default: return CBRS_ALIGN_LEFT;
    }
}

void CDockablePane::DockBelow(CDockablePane* pAbove)
{
    if (QMainWindow* mw = Main(GetParentFrame()); mw && pAbove) {
        // The pane must be in the other one's area before the split; Qt::Vertical then puts the
        // second dock under the first.
        mw->addDockWidget(mw->dockWidgetArea(pAbove->Dock()), Dock());
        mw->splitDockWidget(pAbove->Dock(), Dock(), Qt::Vertical);
    }
}

void CDockablePane::AttachToTabWnd(CDockablePane* pOther)
{
    if (QMainWindow* mw = Main(GetParentFrame()); mw && pOther)
        mw->tabifyDockWidget(pOther->Dock(), Dock());
}

BOOL CDockablePane::IsTabbed() const
{
    QMainWindow* mw = Main(GetParentFrame());
    return mw && !mw->tabifiedDockWidgets(Dock()).isEmpty();
}

void CDockablePane::SetAutoHideMode(BOOL bMode)
{
    const BOOL bWasHidden = m_bAutoHide;
    m_bAutoHide = bMode;
    QDockWidget* d = Dock();
    QMainWindow* mw = Main(GetParentFrame());
    const bool bVertical = mw && (mw->dockWidgetArea(d) == Qt::TopDockWidgetArea ||
                                  mw->dockWidgetArea(d) == Qt::BottomDockWidgetArea);
    // Collapsing keeps the size it had on screen for its return.
    if (bMode && !bWasHidden && d->isVisible() && d->widget() && d->widget()->isVisible())
        m_nPaneSize = bVertical ? d->height() : d->width();
    // The collapsed tab: the title bar alone stays, wide enough for its whole caption and buttons.
    if (QWidget* w = d->widget())
        w->setVisible(!bMode);
    if (bMode) {
        // Example: a caption 80 pixels wide and 16 pixel icons give 80 + 32 + 24 = 136.
        const int nButtons = 2 * d->style()->pixelMetric(QStyle::PM_TitleBarButtonIconSize, nullptr, d);
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(d->windowTitle()) + nButtons + 24);
    } else if (!bMode) {
        // Lifts the tab's minimum so that the pane can be made narrower than its caption again.
        d->setMinimumWidth(0);
    }
    d->setProperty("qv_autohide", bMode != FALSE);
    // Shown again, the pane takes back its size (the layout kept the tab's).
    if (!bMode && bWasHidden)
        SetPaneSize(m_nPaneSize);
}

void CDockablePane::ShowPane(BOOL bShow) { Dock()->setVisible(bShow != FALSE); }

void CDockablePane::OnClose() { ShowPane(FALSE); }

// Tests for explicit hiding, so a pane in a frame that is not on screen yet still counts as
// visible.
BOOL CDockablePane::IsPaneVisible() const { return !Dock()->isHidden(); }

void CDockablePane::SetPaneSize(int nSize)
{
    QMainWindow* mw = Main(GetParentFrame());
    // A size of 0, as in a pane that never got one, leaves the layout alone.
    if (!mw || nSize <= 0)
        return;
    m_nPaneSize = nSize;
    const Qt::DockWidgetArea a = mw->dockWidgetArea(Dock());
    const Qt::Orientation o = (a == Qt::TopDockWidgetArea || a == Qt::BottomDockWidgetArea) ? Qt::Vertical : Qt::Horizontal;
    mw->resizeDocks({Dock()}, {nSize}, o);
}

CString CDockablePane::SaveState(CFrameWnd* pFrame)
{
    QMainWindow* mw = Main(pFrame);
    if (!mw)
        return CString();
    QStringList hidden;
    for (QDockWidget* d : mw->findChildren<QDockWidget*>())
        if (d->property("qv_autohide").toBool())
            hidden << d->objectName();
    // Three fields parted by semicolons, such as "panes1;pane_3,pane_7;" and then Qt's state.
    // Base64 contains no semicolon, so LoadState can split the text and expect exactly three
    // parts.
    const QString s = QStringLiteral("panes1;") + hidden.join(u',') + u';' + QString::fromLatin1(mw->saveState().toBase64());
    return CString(reinterpret_cast<const char16_t*>(s.utf16()));
}

BOOL CDockablePane::LoadState(CFrameWnd* pFrame, const CString& strState)
{
    QMainWindow* mw = Main(pFrame);
    const QStringList parts = QString::fromUtf16(strState.GetString()).split(u';');
    if (!mw || parts.size() != 3 || parts[0] != u"panes1")
        return FALSE;
    // A bad character makes the decoded bytes empty, which is refused below before any pane has
    // changed.
    const QByteArray bytes = QByteArray::fromBase64(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (bytes.isEmpty() || !mw->restoreState(bytes))
        return FALSE;
    const QStringList hidden = parts[1].split(u',', Qt::SkipEmptyParts);
    for (QDockWidget* d : mw->findChildren<QDockWidget*>())
        if (HWND h = HWND__::FromWidget(d))
            if (auto* p = dynamic_cast<CDockablePane*>(h->owner))
                p->SetAutoHideMode(hidden.contains(d->objectName()));
    return TRUE;
}
