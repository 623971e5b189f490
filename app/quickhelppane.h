#pragma once
// The Quick Help pane (2001): a topic list with Home, Back and Forward over a help browser.
// Topics come from "index.xml" of the quick-help folder; local pages show in the pane, web
// addresses go to the desktop's browser.
#include "controls/imagebutton.h"
#include "controls.h"
#include "gdiobj.h"

#include <map>

class QTextBrowser;

// A help browser as a child control: local pages with their history, no context menu.
class CZelHtmlCtrl : public CWnd {
    DECLARE_DYNAMIC(CZelHtmlCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A local file is shown here; an address with "://" is handed to the desktop's browser.
    void Navigate(const CString& strUrl);
    void GoBack();
    void GoForward();
    // The file shown ("" before the first page).
    CString GetLocationPath() const;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
    QTextBrowser* Browser() const;
};

class CQuickHelpPane : public CWnd {
public:
    static constexpr UINT kHomeID = 2207;
    static constexpr UINT kBackID = 2208;
    static constexpr UINT kForwardID = 2209;
    static constexpr UINT kTopicsID = 2210;
    static constexpr UINT kBrowserID = 3235;
    static constexpr UINT kHomeIcon = 3452;
    static constexpr UINT kForwardIcon = 3453;
    static constexpr UINT kBackIcon = 3454;

    // The program's folder and "QuickHelp/Printer/".
    static CString GetQuickHelpFolder();

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnHome();
    void OnBack();
    void OnForward();
    void OnTopicChanged();

    CZelHtmlCtrl m_wndBrowser;
    CImageButton m_btnHome;
    CImageButton m_btnBack;
    CImageButton m_btnForward;
    CComboBox m_wndTopics;
    CFont m_font;
    // List index to the topic's "Web" text.
    std::map<int, CString> m_topics;
};
