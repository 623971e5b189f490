#pragma once
// The frame's status bar: panes by id with text, width and stretch, button panes that run their
// command, a slider pane (0-1000), indicators updated through the command route. The separator
// pane (id 0) is the message pane. SetMessageText has the form of the canvas's status interface, so a small adapter
// above this layer hands the canvas's messages to it.
#include "wnd.h"

#include <vector>

class CFrameWnd;

constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x4000;
constexpr UINT SBPS_STRETCH = 0x0800;
constexpr DWORD CBRS_BOTTOM = 0x8000;
// The notification code of a slider pane that moved (WM_COMMAND to the frame with the pane id).
constexpr int SBN_SLIDERMOVED = 1;

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;
    // The bar at the bottom of the frame.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; an indicator's text is its string-table text.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    // The pane becomes a button that sends its id to the frame when clicked.
    BOOL SetPaneButton(int nIndex);
    // The pane becomes a slider 0-1000; moving it sends SBN_SLIDERMOVED with its id.
    BOOL SetPaneSlider(int nIndex, int nPos);
    int GetPaneSliderPos(int nIndex) const;
    BOOL SetPaneSliderPos(int nIndex, int nPos);
    // Text of the message pane (none when the bar has no separator pane).
    void SetMessageText(const CString& strText);
    // Asks each pane's id: a disabled indicator shows no text, SetText sets it.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    // The pane's widget (for tests and the programs' own drawing).
    QWidget* GetPaneWidget(int nIndex) const;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = 0;
        int cxWidth = 0;
        CString strText;
        enum Kind { Text, Button, Slider } kind = Text;
        int nPos = 0;
        QWidget* widget = nullptr;
    };
    void Rebuild();
    std::vector<Pane> m_panes;
};
