#pragma once
// Docking panes of a frame over QDockWidget: title, side, size, tabbed with another pane,
// auto-hide as a collapsed tab, content made on first show; the frame's pane layout saved to
// text and restored.
#include "wnd.h"

class CFrameWnd;

constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;

class CDockablePane : public CWnd {
    DECLARE_DYNAMIC(CDockablePane)
public:
    // Docked at the side of dwStyle's CBRS_ALIGN_ bit; rect gives its width (left, right) or
    // height (top, bottom).
    BOOL Create(LPCTSTR lpszCaption, CFrameWnd* pParentWnd, const CRect& rect, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT);
    void DockToFrame(DWORD dwAlignment);
    DWORD GetCurrentAlignment() const;
    // Docked on the other pane's side, below it.
    void DockBelow(CDockablePane* pAbove);
    // Shares its place with the other pane as a tab.
    void AttachToTabWnd(CDockablePane* pTabControlBarAttachTo);
    BOOL IsTabbed() const;
    // Auto-hide: only the pane's tab shows until it is shown again.
    void SetAutoHideMode(BOOL bMode);
    BOOL IsAutoHideMode() const { return m_bAutoHide; }
    void ShowPane(BOOL bShow);
    BOOL IsPaneVisible() const;
    // The dock's close button hides the pane; its command or the frame's dock menu shows it
    // again.
    void OnClose() override;
    void SetPaneSize(int nSize);
    // The content window, made by OnCreateContent when the pane is first shown.
    CWnd* GetContent() const { return m_pContent; }
    BOOL IsContentMade() const { return m_bContentMade; }

    // The frame's panes' layout (sides, sizes, tabs, visibility, auto-hide) as text, and back;
    // FALSE for text that is not such a layout.
    static CString SaveState(CFrameWnd* pFrame);
    static BOOL LoadState(CFrameWnd* pFrame, const CString& strState);

protected:
    // Makes the content (a child of this pane); the default makes none.
    virtual CWnd* OnCreateContent() { return nullptr; }
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    void MakeContent();
    class QDockWidget* Dock() const;
    CWnd* m_pContent = nullptr;
    BOOL m_bContentMade = FALSE;
    BOOL m_bAutoHide = FALSE;
    int m_nPaneSize = 0;  // height or width when shown whole
};
