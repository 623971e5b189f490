#include "quickhelppane.h"

#include "nqxml.h"
#include "processorbitmaps.h"
#include "programfolders.h"
#include "shellopen.h"
#include "winapp.h"

#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

IMPLEMENT_DYNAMIC(CZelHtmlCtrl, CWnd)

namespace {

QString QhQ(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString QhS(const QString& s) { return CString::FromUtf8(s.toStdString()); }

BOOL QhIsWebAddress(const CString& strText) { return strText.Find(u"://") >= 0; }

}  // namespace

BOOL CZelHtmlCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"ZelHtmlCtrl", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CZelHtmlCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    auto* browser = new QTextBrowser(pParent);
    // No context menu of the browser's own.
    browser->setContextMenuPolicy(Qt::NoContextMenu);
    browser->setOpenLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& url) {
        if (url.isRelative() || url.isLocalFile()) {
            if (QTextBrowser* b = Browser())
                b->setSource(b->source().resolved(url));
        } else {
            ShellOpen(QhS(url.toString()));
        }
    });
    return browser;
}

QTextBrowser* CZelHtmlCtrl::Browser() const { return qobject_cast<QTextBrowser*>(GetWidget()); }

void CZelHtmlCtrl::Navigate(const CString& strUrl)
{
    QTextBrowser* b = Browser();
    const QUrl url = QhIsWebAddress(strUrl) ? QUrl(QhQ(strUrl)) : QUrl::fromLocalFile(QhQ(strUrl));
    if (!url.isLocalFile())
        ShellOpen(strUrl);
    else if (b)
        b->setSource(url);
}

void CZelHtmlCtrl::GoBack()
{
    if (QTextBrowser* b = Browser())
        b->backward();
}

void CZelHtmlCtrl::GoForward()
{
    if (QTextBrowser* b = Browser())
        b->forward();
}

CString CZelHtmlCtrl::GetLocationPath() const
{
    QTextBrowser* b = Browser();
    return b ? QhS(b->source().toLocalFile()) : CString();
}

CString CQuickHelpPane::GetQuickHelpFolder() { return GetModuleFolder() + u"/QuickHelp/Printer/"; }

int CQuickHelpPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_font.CreateFont(14, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0x12, u"Verdana");
    const DWORD dwButton = WS_CHILD | WS_VISIBLE | BS_FLAT | BS_ICON;
    RegisterProcessorBitmaps();
    const struct {
        CImageButton* pButton;
        UINT nID;
        UINT nIcon;
    } buttons[] = {
        {&m_btnHome, kHomeID, kHomeIcon}, {&m_btnBack, kBackID, kBackIcon}, {&m_btnForward, kForwardID, kForwardIcon}};
    for (const auto& b : buttons) {
        if (!b.pButton->Create(u"", dwButton, CRect(), this, b.nID))
            return -1;
        b.pButton->SetIconId(b.nIcon);
    }
    SetFont(&m_font);
    if (!m_wndTopics.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | CBS_HASSTRINGS,
                            CRect(0, 0, 300, 300), this, kTopicsID))
        return -1;
    m_wndTopics.SetFont(&m_font);

    m_topics.clear();
    CNQXml xml;
    if (xml.Load(GetQuickHelpFolder() + u"index.xml")) {
        CNQXmlNode nodes = xml.SelectNodes(u"Helps/Help");
        for (int i = 0, n = nodes.GetNodeCount(); i < n; ++i) {
            CNQXmlNode node = nodes.GetItemNode(i);
            const int nIndex = m_wndTopics.AddString(node.GetNodeString(u"@Name", u""));
            m_topics[nIndex] = node.GetNodeString(u"@Web", u"");
        }
    }
    m_wndTopics.SetCurSel(0);
    m_wndBrowser.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 20, 20), this, kBrowserID);
    OnHome();
    return 0;
}

void CQuickHelpPane::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_wndBrowser.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    const int l = rc.left, t = rc.top;
    m_wndTopics.MoveWindow(l, t + 2, 150, 300);
    m_btnHome.MoveWindow(l + 152, t, 24, 24);
    m_btnBack.MoveWindow(l + 182, t, 24, 24);
    m_btnForward.MoveWindow(l + 212, t, 24, 24);
    m_wndBrowser.MoveWindow(rc.left, t + 25, rc.Width(), std::max(0, static_cast<int>(rc.bottom) - (t + 25)));
}

BOOL CQuickHelpPane::OnEraseBkgnd(CDC* pDC)
{
    CWnd::OnEraseBkgnd(pDC);
    return TRUE;
}

BOOL CQuickHelpPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam), nCode = HIWORD(wParam);
    if (nCode == BN_CLICKED && nID == kHomeID)
        OnHome();
    else if (nCode == BN_CLICKED && nID == kBackID)
        OnBack();
    else if (nCode == BN_CLICKED && nID == kForwardID)
        OnForward();
    else if (nCode == CBN_SELCHANGE && nID == kTopicsID)
        OnTopicChanged();
    else
        return CWnd::OnCommand(wParam, lParam);
    return TRUE;
}

void CQuickHelpPane::OnHome()
{
    const CString strHome = GetQuickHelpFolder() + u"index.htm";
    if (m_wndBrowser.GetSafeHwnd() && FileExists(strHome))
        m_wndBrowser.Navigate(strHome);
}

void CQuickHelpPane::OnBack() { m_wndBrowser.GoBack(); }

void CQuickHelpPane::OnForward() { m_wndBrowser.GoForward(); }

void CQuickHelpPane::OnTopicChanged()
{
    const int nIndex = m_wndTopics.GetCurSel();
    if (nIndex < 0 || !m_wndBrowser.GetSafeHwnd())
        return;
    BeginWaitCursor();
    const auto it = m_topics.find(nIndex);
    const CString strWeb = it != m_topics.end() ? it->second : CString();
    if (!QhIsWebAddress(strWeb)) {
        const CString strFile = GetQuickHelpFolder() + strWeb;
        if (!strWeb.IsEmpty() && FileExists(strFile))
            m_wndBrowser.Navigate(strFile);
    } else {
        m_wndBrowser.Navigate(strWeb);
    }
    EndWaitCursor();
}
