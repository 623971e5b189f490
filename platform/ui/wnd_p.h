#pragma once
// Internals of the window layer: the handle behind each window.
#include "gdiobj.h"
#include "wnd.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>

class CDC;
class QMimeData;
class QScrollBar;
class QTimer;

namespace ui {

// The SB_ code of a scroll-bar action of Qt's sliders; false for actions that send none.
bool ScrollCodeOfAction(int action, UINT& code);

// Before a modal box runs: the window holding the mouse capture is sent WM_CANCELMODE and
// loses the capture, else every click on the box would go to it.
void EndCaptureForModal();

// Makes the QApplication the windows need (offscreen when no platform is set).
void EnsureApplication();

// Turns Qt's input events into input records; the wheel collects notches per window.
class InputTranslator {
public:
    // Appends the records for the event (none, one, or several wheel notches or key + char).
    void Translate(const QEvent* ev, std::vector<CInputRecord>& out);

private:
    int m_wheelY = 0;
    int m_wheelX = 0;
};
// The text of a control's widget (edit, button, label, group, combo box): false for others.
bool ControlText(QWidget* w, QString* pGet, const QString* pSet);
UINT VirtualKeyFromQt(int qtKey, unsigned modifiers);
// Keeps the key state of every key event of the application, whichever widget it reaches (a
// release after the window of the press has gone still ends the press). Installed once.
void WatchKeyState();
UINT MouseFlagsFromQt(unsigned buttons, unsigned modifiers);

// The plain widget of a window: shows the painted surface with the XOR overlay.
class WndWidget : public QWidget {
public:
    WndWidget(HWND h, QWidget* parent, Qt::WindowFlags f);
    HWND m_h;

protected:
    void paintEvent(QPaintEvent* ev) override;
};

// What a window's drop target answers (installed by COleDropTarget::Register).
class DropTargetHook {
public:
    virtual ~DropTargetHook() = default;
    virtual DROPEFFECT Enter(const QMimeData* data, DWORD keys, CPoint pt) = 0;
    virtual DROPEFFECT Over(const QMimeData* data, DWORD keys, CPoint pt) = 0;
    virtual void Leave() = 0;
    virtual BOOL Drop(const QMimeData* data, DROPEFFECT effect, CPoint pt) = 0;
};

}  // namespace ui

struct HWND__ : public QObject {
    HWND__(CWnd* pOwner, QWidget* w);
    ~HWND__() override;

    CWnd* owner;
    QPointer<QWidget> widget;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    int dispatchDepth = 0;
    bool destroying = false;
    bool nativeInput = false;  // a control: its widget handles mouse and keys itself
    ui::InputTranslator input;

    // Painting: the retained client pixels, the XOR overlay (black = nothing), what is invalid.
    CBitmap surface;
    CBitmap overlay;
    bool overlayUsed = false;
    QRegion invalid;
    bool erase = false;
    bool inPaint = false;
    CDC* paintDC = nullptr;  // the CPaintDC of the current paint, which holds the surface
    CDC* overlayDC = nullptr;  // the last client or window DC opened on the overlay, while open
    void EnsureSurface();
    QSize ClientSize() const;
    void RunPaint();
    // Composes surface and overlay for the rectangle (client pixels).
    void Compose(QPainter& p, const QRect& r);

    // Timers by id
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;

    // Standard scroll bars (WS_HSCROLL / WS_VSCROLL), created on first use.
    QScrollBar* stdBar[2] = {nullptr, nullptr};
    void LayoutStdBars();
    QScrollBar* StdBar(int nBar, bool create);

    ui::DropTargetHook* dropTarget = nullptr;
    bool acceptFiles = false;

    bool eventFilter(QObject* obj, QEvent* ev) override;
    static HWND FromWidget(const QWidget* w);
};
