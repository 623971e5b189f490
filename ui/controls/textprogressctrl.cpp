// The progress bar with a text.
#include "controls/textprogressctrl.h"

#include "dc.h"
#include "gdiobj.h"
#include "support/foglobals.h"

#include <QEvent>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>
#include <cstring>

// Draws a progress bar by hand over a stock QProgressBar. Attach, reached from both Create and
// SubclassDlgItem, installs an event filter that swallows the widget's paint events and has
// DrawBar render into a bitmap, which is then copied to the widget. Position, range and text live
// in the control's own members, while the widget's value stays fixed. SetPos and the filter share
// m_nLastWidth, the filled width in pixels, to decide whether a move needs a repaint.
IMPLEMENT_DYNAMIC(CTextProgressCtrl, CProgressCtrl)

namespace {
constexpr UINT kTpGetText = 0x000D;  // WM_GETTEXT
}  // namespace

// Takes the widget's paint and size changes, whatever kind of progress control made it.
class CTextProgressCtrl::Painter : public QObject {
public:
    explicit Painter(CTextProgressCtrl* pBar) : m_pBar(pBar) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        // Forgetting the width makes the next SetPos repaint even if it works out the same number
        // of pixels; the event itself goes on to the widget.
        if (ev->type() == QEvent::Resize) {
            m_pBar->m_nLastWidth = -1;
            return false;
        }
        if (ev->type() != QEvent::Paint)
            return false;
        // An empty range draws nothing; the area counts as painted all the same.
        if (m_pBar->m_nLower >= m_pBar->m_nUpper)
            return true;
        CDC dc;
        CBitmap bmp;
        if (!dc.CreateCompatibleDC(nullptr) || !bmp.CreateBitmap(w->width(), w->height(), 1, 32, nullptr))
            return true;
        CBitmap* pOld = dc.SelectObject(&bmp);
        if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
            dc.SelectObject(pFont);
        ++m_pBar->m_nPaints;
        m_pBar->DrawBar(&dc, CRect(0, 0, w->width(), w->height()));
        // The bitmap is taken out of the DC before its image is read and before it is destroyed,
        // as bmp goes out of scope ahead of dc.
        dc.SelectObject(pOld);
        QPainter p(w);
        if (const QImage* img = bmp.GetImage())
            p.drawImage(0, 0, *img);
        return true;
    }

private:
    CTextProgressCtrl* m_pBar;
};

CTextProgressCtrl::CTextProgressCtrl()
    : m_crBar(GetSysColor(COLOR_HIGHLIGHT)), m_crBack(GetSysColor(COLOR_WINDOW)),
      m_crTextOnBack(GetSysColor(COLOR_HIGHLIGHT)), m_crTextOnBar(GetSysColor(COLOR_WINDOW))
{
}

CTextProgressCtrl::~CTextProgressCtrl()
{
    // The widget may already be gone; the filter object has no Qt parent, so it is deleted here in
    // either case.
    if (QWidget* w = GetWidget(); w && m_pPainter)
        w->removeEventFilter(m_pPainter);
    delete m_pPainter;
}

BOOL CTextProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CProgressCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    Attach();
    return TRUE;
}

BOOL CTextProgressCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    Attach();
    return TRUE;
}

void CTextProgressCtrl::Attach()
{
    auto* p = qobject_cast<QProgressBar*>(GetWidget());
    // A second call must not install another filter, as m_pPainter can hold and free only one.
    if (!p || m_pPainter)
        return;
    m_pPainter = new Painter(this);
    p->installEventFilter(m_pPainter);
    // The widget only carries the text for accessibility; the bar is drawn here.
    p->setRange(0, 1);
    p->setValue(1);
    p->setFormat(QString::fromUtf16(m_strText.GetString(), m_strText.GetLength()));
}

void CTextProgressCtrl::SetBarText(const CString& strText)
{
    m_strText = strText;
    if (auto* p = qobject_cast<QProgressBar*>(GetWidget()))
        p->setFormat(QString::fromUtf16(m_strText.GetString(), m_strText.GetLength()));
    if (GetSafeHwnd())
        Invalidate();
    if (QWidget* w = GetWidget())
        w->update();
}

void CTextProgressCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CTextProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CTextProgressCtrl::SetStep(int nStep)
{
    const int nOld = m_nStep;
    m_nStep = nStep;
    return nOld;
}

int CTextProgressCtrl::SetPos(int nPos)
{
    QWidget* w = GetWidget();
    if (!w)
        return -1;
    const int nOld = m_nPos;
    m_nPos = nPos;
    CRect rc;
    GetClientRect(&rc);
    // Filled pixels, cut to a whole number: with a range of 0 to 200 on a bar 100 wide, position
    // 50 gives 25 and position 51 gives 25.5, cut to 25, so the second call stores its position
    // without repainting.
    const int nWidth = m_nUpper > m_nLower
                           ? static_cast<int>(static_cast<double>(m_nPos - m_nLower) / (m_nUpper - m_nLower) * rc.Width())
                           : 0;
    if (nWidth != m_nLastWidth) {
        m_nLastWidth = nWidth;
        w->repaint();
    }
    return nOld;
}

LRESULT CTextProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) {
        const LRESULT r = CProgressCtrl::WindowProc(message, wParam, lParam);
        const CString strNew(lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"");
        if (strNew != m_strText)
            SetBarText(strNew);
        return r;
    }
    if (message == kTpGetText) {
        auto* pBuf = reinterpret_cast<TCHAR*>(lParam);
        const int nMax = static_cast<int>(wParam);
        if (!pBuf || nMax <= 0)
            return 0;
        // One place is kept for the terminator: "Loading" into a buffer of 5 copies 4 characters,
        // ends them with a zero and returns 4.
        const int n = std::min(nMax - 1, m_strText.GetLength());
        std::memcpy(pBuf, m_strText.GetString(), static_cast<size_t>(n) * sizeof(TCHAR));
        pBuf[n] = 0;
        return n;
    }
    return CProgressCtrl::WindowProc(message, wParam, lParam);
}

void CTextProgressCtrl::DrawBar(CDC* pDC, const CRect& rcClient)
{
    const double fraction = m_nUpper > m_nLower ? static_cast<double>(m_nPos - m_nLower) / (m_nUpper - m_nLower) : 0.0;
    CRect rcFilled = rcClient;
    rcFilled.right = rcClient.left + static_cast<int>(rcClient.Width() * fraction);
    CRect rcEmpty = rcClient;
    rcEmpty.left = rcFilled.right;
    pDC->FillSolidRect(&rcFilled, m_crBar);
    pDC->FillSolidRect(&rcEmpty, m_crBack);
    if (!m_bShowText)
        return;
    CString strText = m_strText;
    if (strText.IsEmpty())
        strText.Format(u"%d%%", static_cast<int>(fraction * 100));
    pDC->SetBkMode(TRANSPARENT);
    // The same text is drawn once per part, clipped to that part. On a bar 200 wide at 25 percent
    // the split lies at 50, and a letter lying across it changes colour there. Both passes centre
    // the text in the full client rectangle, or the two pieces would not line up.
    const struct {
        const CRect* pClip;
        COLORREF cr;
    } parts[] = {{&rcFilled, m_crTextOnBar}, {&rcEmpty, m_crTextOnBack}};
    for (const auto& part : parts) {
        if (part.pClip->IsRectEmpty())
            continue;
        CRgn clip;
        clip.CreateRectRgnIndirect(part.pClip);
        pDC->SelectClipRgn(&clip);
        pDC->SetTextColor(part.cr);
        CRect rc = rcClient;
        pDC->DrawText(strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SelectClipRgn(nullptr);
}
