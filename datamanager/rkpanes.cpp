#include "rkpanes.h"

#include "dc.h"
#include "frame.h"
#include "gdiobj.h"
#include "tabrovaneapp.h"
#include "tabrovaneview.h"
#include "winapp.h"

#include <QImage>
#include <QPainter>

IMPLEMENT_DYNAMIC(CTableListCtrl, CListCtrl)
IMPLEMENT_DYNAMIC(CRKTableFrame, CWnd)
IMPLEMENT_DYNAMIC(CRKCustSQLFrame, CWnd)

namespace {

constexpr DWORD kSqlEditAutoVScroll = 0x0040;
constexpr DWORD kSqlEditStaticEdge = 0x00020000;

// Image 0 a table (a small grid), image 1 a view (a grid behind a lens), on white.
QImage TableImages()
{
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int n = 0; n < 2; ++n) {
        const int x = n * 16;
        p.setPen(QColor(0, 0, 128));
        p.fillRect(x + 1, 2, 14, 3, QColor(0, 0, 128));
        p.drawRect(x + 1, 2, 13, 11);
        for (int y = 6; y < 13; y += 3)
            p.drawLine(x + 1, y, x + 14, y);
        p.drawLine(x + 7, 5, x + 7, 13);
    }
    p.setPen(QPen(QColor(128, 0, 0), 2));
    p.drawEllipse(24, 8, 6, 6);
    return image;
}

CTabrovaneView* ActiveRecordView()
{
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pMain)
        return nullptr;
    CView* pView = nullptr;
    if (CMDIChildWnd* pChild = pMain->MDIGetActive())
        pView = pChild->GetActiveView();
    if (!pView)
        pView = pMain->GetActiveView();
    return dynamic_cast<CTabrovaneView*>(pView);
}

}  // namespace

void CTableListCtrl::OnDoubleClick(int nItem)
{
    if (nItem < 0)
        return;
    const CString strTable = GetItemText(nItem, 0);
    CTabrovaneApp* pApp = GetTabrovaneApp();
    if (strTable.IsEmpty() || !pApp)
        return;
    pApp->m_strPendingTable = strTable;
    pApp->m_bUsePending = 1;
    if (!pApp->ActivateOpenDocument())
        pApp->OnFileNew();
}

BOOL CRKTableFrame::CreateFrame(CWnd* pParent, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 200, 120), pParent,
                        nID);
}

int CRKTableFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 0, 0), this,
                          kListID))
        return -1;
    m_wndList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_wndList.InsertColumn(0, u"Name", LVCFMT_CENTER, 140);
    m_wndList.InsertColumn(1, u"Type", LVCFMT_CENTER, 58);
    CBitmap bitmap;
    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0) && bitmap.CreateFromImage(TableImages()))
        m_images.Add(&bitmap, RGB(255, 255, 255));
    m_wndList.SetSmallImageList(&m_images);
    return 0;
}

void CRKTableFrame::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_wndList.GetSafeHwnd())
        m_wndList.MoveWindow(1, 1 + kTopBand, std::max(cx - 2, 0), std::max(cy - 2 - kTopBand, 0));
}

BOOL CRKTableFrame::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kBackColour);
    return TRUE;
}

BOOL CRKTableFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The list's double click is answered by the list itself.
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam == kListID && pHdr && pHdr->code == NM_DBLCLK) {
        m_wndList.OnDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BEGIN_MESSAGE_MAP(CRKCustSQLFrame, CWnd)
    ON_BN_CLICKED(CRKCustSQLFrame::kButtonID, &CRKCustSQLFrame::OnApplySQL)
END_MESSAGE_MAP()

BOOL CRKCustSQLFrame::CreateFrame(CWnd* pParent, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 200, 120), pParent,
                        nID);
}

int CRKCustSQLFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndEdit.CreateEx(kSqlEditStaticEdge, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | kSqlEditAutoVScroll,
                            CRect(0, 0, 200, 120), this, kEditID))
        return -1;
    if (!m_wndButton.Create(u"Custom SQL Sentence", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_FLAT,
                            CRect(0, 0, 140, 24), this, kButtonID))
        return -1;
    if (auto* pFont = static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT))) {
        m_wndEdit.SetFont(pFont);
        m_wndButton.SetFont(pFont);
    }
    return 0;
}

void CRKCustSQLFrame::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (!m_wndEdit.GetSafeHwnd())
        return;
    const CRect rc(1, 1, std::max(cx - 1, 1), std::max(cy - 1, 1));
    m_wndButton.MoveWindow(rc.left + (rc.Width() - 140) / 2, rc.top + 1, 140, 24);
    m_wndEdit.MoveWindow(rc.left, rc.top + 26, rc.Width(), std::max(rc.Height() - 26, 0));
}

BOOL CRKCustSQLFrame::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kBackColour);
    return TRUE;
}

void CRKCustSQLFrame::OnApplySQL()
{
    if (CTabrovaneView* pView = ActiveRecordView())
        pView->ApplyCustomSQL();
}
