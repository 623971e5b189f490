// The fill sample button.
#include "controls/fofillsamplebutton.h"

#include "controls/foownerdraw.h"
#include "dc.h"
#include "geometry/fopgradient.h"
#include "gradient/fogradient.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

#include <QEvent>
#include <QWidget>

// Previews one fill on an owner-drawn button by painting a sample chosen by a type number. Paint
// events reach a filter on the button's widget, which sends them through DrawItem to DrawSample on
// an off-screen bitmap. Plain and pattern types paint with a cached brush, while gradients and
// textures are drawn inside a clip region. Changing a value drops the brush and asks for a
// repaint, so the next paint builds a new one.
IMPLEMENT_DYNAMIC(CFOFillSampleButton, CButton)

namespace {
constexpr int kFsLastPattern = 41;
constexpr int kFsFirstGradient = 42;
constexpr int kFsFirstTexture = 62;
constexpr int kFsFirstProxyGradient = 92;
constexpr int kFsDescribedGradient = 110;
}  // namespace

// Paints the button's widget, whatever kind of button the dialog made.
class CFOFillSampleButton::Painter : public QObject {
public:
    explicit Painter(CFOFillSampleButton* pButton) : m_pButton(pButton) {}
    // Returning true for a paint keeps the widget from drawing its own button face over the
    // sample. Other events pass through untouched.
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::Paint)
            return false;
        auto* w = static_cast<QWidget*>(obj);
        FOPaintThroughDrawItem(w, m_pButton, FOOwnerDrawState(w));
        return true;
    }

private:
    CFOFillSampleButton* m_pButton;
};

CFOFillSampleButton::CFOFillSampleButton()
{
    if (!m_strNone.LoadString(28397))
        m_strNone = u"None";
}

CFOFillSampleButton::~CFOFillSampleButton()
{
    // The painter has no QObject parent, so the button owns it. The filter comes off the widget
    // before the painter is deleted.
    FreeBrush();
    if (QWidget* w = GetWidget(); w && m_pPainter)
        w->removeEventFilter(m_pPainter);
    delete m_pPainter;
}

BOOL CFOFillSampleButton::FOSubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    Attach();
    return TRUE;
}

BOOL CFOFillSampleButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The button type is a number in the masked bits, not a set of flags, so the old type is
    // cleared first. In Windows' numbering a group box, 7, combined with owner draw, 11, would
    // give 15.
    if (!CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID))
        return FALSE;
    Attach();
    return TRUE;
}

// A second call finds m_pPainter set and returns, so a widget never gets two filters.
void CFOFillSampleButton::Attach()
{
    QWidget* w = GetWidget();
    if (!w || m_pPainter)
        return;
    m_pPainter = new Painter(this);
    w->installEventFilter(m_pPainter);
}

// Before the window exists there is nothing to repaint, and the setters then just store their
// values.
void CFOFillSampleButton::Repaint()
{
    if (!GetSafeHwnd())
        return;
    Invalidate(TRUE);
    if (QWidget* w = GetWidget())
        w->update();
}

// The null pointer is what makes GetSampleBrush build a new brush, and it makes repeated calls
// harmless.
void CFOFillSampleButton::FreeBrush()
{
    delete m_pBrush;
    m_pBrush = nullptr;
}

void CFOFillSampleButton::SetBrushType(const int& nType)
{
    FreeBrush();
    m_nBrushType = nType;
    Repaint();
}

void CFOFillSampleButton::SetPatternColor(const COLORREF& crColor)
{
    FreeBrush();
    m_crPattern = crColor;
    Repaint();
}

void CFOFillSampleButton::SetBackColor(const COLORREF& crColor)
{
    FreeBrush();
    m_crBack = crColor;
    Repaint();
}

// Type 5 takes shared pattern 5 - 3 = 2. Types from 42 up get a null brush because DrawSample
// paints them without one. An override must return a heap object, since FreeBrush deletes it.
CBrush* CFOFillSampleButton::CreateSampleBrush(CDC*)
{
    auto* p = new CBrush;
    if (m_nBrushType == 0) {
        LOGBRUSH lb{};
        lb.lbStyle = BS_NULL;
        lb.lbColor = m_crBack;
        p->CreateBrushIndirect(&lb);
    } else if (m_nBrushType == 1) {
        p->CreateSolidBrush(m_crBack);
    } else if (m_nBrushType == 2) {
        p->CreateSolidBrush(m_crPattern);
    } else if (m_nBrushType <= kFsLastPattern) {
        if (CBitmap* pPattern = FOGetSharedPatternBitmap(m_nBrushType - 3))
            p->CreatePatternBrush(pPattern);
    } else {
        p->CreateStockObject(NULL_BRUSH);
    }
    return p;
}

CBrush* CFOFillSampleButton::GetSampleBrush(CDC* pDC)
{
    if (!m_pBrush)
        m_pBrush = CreateSampleBrush(pDC);
    return m_pBrush;
}

void CFOFillSampleButton::DrawFrame(CDC*, const CRect&, int) {}

BOOL CFOFillSampleButton::HitTest(int x, int y) const { return m_rcItem.PtInRect(CPoint(x, y)); }

// Pair each call with RestoreDC, which also takes the cached brush out of the DC. One saved level
// is remembered, so pairs can't nest.
void CFOFillSampleButton::PrepareDC(CDC* pDC)
{
    m_nSavedDC = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SelectObject(GetSampleBrush(pDC));
}

void CFOFillSampleButton::RestoreDC(CDC* pDC) { pDC->RestoreDC(m_nSavedDC); }

void CFOFillSampleButton::DrawSunkenFrame(CDC* pDC, const CRect& rc)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    CRect r = rc;
    pDC->Draw3dRect(&r, g.m_crBtnShadow, RGB(255, 255, 255));
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, RGB(0, 0, 0), g.m_crBtnFace);
}

void CFOFillSampleButton::DrawSample(CDC* pDC)
{
    PrepareDC(pDC);
    // GDI paints a monochrome pattern brush in the DC's text and background colours, so both are
    // set before the rectangle is filled. OPAQUE replaces the mode PrepareDC chose.
    pDC->SetBkColor(m_crBack);
    pDC->SetTextColor(m_crPattern);
    pDC->SetBkMode(OPAQUE);
    CRect rc = m_rcItem;
    rc.DeflateRect(m_nMargin, m_nMargin);
    if (m_nBrushType == 0) {
        CRect rcWhite = rc;
        rcWhite.DeflateRect(1, 1);
        pDC->FillSolidRect(&rcWhite, RGB(255, 255, 255));
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(m_strNone, &rcWhite, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (m_nBrushType <= kFsLastPattern) {
        pDC->Rectangle(&rc);
    } else {
        CRgn clip;
        clip.CreateRectRgnIndirect(&rc);
        pDC->SelectClipRgn(&clip);
        CFOPVisualProxy* pProxy = FOGetVisualProxy();
        if (m_nBrushType < kFsFirstTexture) {
            // Type 45 is gradient 45 - 42 = 3, running from the background to the pattern colour.
            FODrawGradientRect(pDC, rc, m_crBack, m_crPattern, m_nBrushType - kFsFirstGradient, &clip);
        } else if (m_nBrushType < kFsFirstProxyGradient) {
            if (pProxy)
                pProxy->FillTextureRect(pDC, rc, TRUE, m_nBrushType - kFsFirstTexture, &clip);
            DrawSunkenFrame(pDC, rc);
        } else {
            if (pProxy) {
                FOPGradient gradient = pProxy->GetCustomGradient();
                FOPGradient* pGradient = nullptr;
                // Type 110 is proxy gradient 110 - 92 = 18 and alone passes a gradient object,
                // which carries the button's two colours. The others pass null.
                if (m_nBrushType == kFsDescribedGradient) {
                    gradient.SetStartColor(m_crBack);
                    gradient.SetEndColor(m_crPattern);
                    pGradient = &gradient;
                }
                pProxy->FillGradientRectEx(pDC, rc, TRUE, m_nBrushType - kFsFirstProxyGradient, &m_crBack, &m_crPattern, 0,
                                           &clip, pGradient);
            }
            DrawSunkenFrame(pDC, rc);
        }
        // Clipping ends here, and the black border below is then drawn over the edge of every kind
        // of sample.
        pDC->SelectClipRgn(nullptr);
    }
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    pDC->FrameRect(&rc, &black);
    RestoreDC(pDC);
}

void CFOFillSampleButton::DrawSelection(CDC* pDC)
{
    CRect rc = m_rcItem;
    rc.DeflateRect(2, 2);
    CBrush white, caption;
    white.CreateSolidBrush(RGB(255, 255, 255));
    caption.CreateSolidBrush(FOGetGlobalResources().m_crActiveCaption);
    for (int i = 0; i < 2; ++i, rc.DeflateRect(1, 1))
        pDC->FrameRect(&rc, &white);
    rc = m_rcItem;
    for (int i = 0; i < 2; ++i, rc.DeflateRect(1, 1))
        pDC->FrameRect(&rc, &caption);
}

void CFOFillSampleButton::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    CDC* pDC = lpDis ? lpDis->hDC : nullptr;
    if (!pDC)
        return;
    // Stored before any drawing, because DrawSample and HitTest work from this rectangle.
    m_rcItem = lpDis->rcItem;
    DrawSample(pDC);
    DrawFrame(pDC, m_rcItem, 2);
    CRect rcFocus = m_rcItem;
    rcFocus.DeflateRect(4, 4);
    if (lpDis->itemState & ODS_FOCUS) {
        pDC->DrawFocusRect(&rcFocus);
        if (lpDis->itemState & ODS_SELECTED) {
            // DrawFocusRect inverts pixels, so a second call over the first would erase it. The
            // sample is painted again in between.
            DrawSample(pDC);
            DrawFrame(pDC, m_rcItem, -1);
            pDC->DrawFocusRect(&rcFocus);
        }
    }
}
