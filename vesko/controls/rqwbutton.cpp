// The library's drawn push buttons.
#include "controls/rqwbutton.h"

#include "dc.h"
#include "gdiobj.h"
#include "resource.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QPainter>

IMPLEMENT_DYNAMIC(CRQWButton, CButton)
IMPLEMENT_DYNAMIC(CRQWRibbonButton, CRQWButton)

// Paints the taken-over button through the button object and follows the mouse for the hot
// state.
class RqwButtonFace : public QObject {
public:
    RqwButtonFace(CRQWButton* pButton, QObject* pParent) : QObject(pParent), m_pButton(pButton) {}

    // Enter and Leave only note the hot state and ask for a repaint, then return false so that the
    // widget still handles them. Paint returns true, which keeps the widget from painting its own
    // face over the drawn one.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        auto* b = qobject_cast<QAbstractButton*>(pWatched);
        if (!b)
            return false;
        switch (pEvent->type()) {
            case QEvent::Enter:
                m_pButton->m_bHot = true;
                b->update();
                return false;
            case QEvent::Leave:
                m_pButton->m_bHot = false;
                b->update();
                return false;
            case QEvent::Paint: Paint(b); return true;
            default: return false;
        }
    }

private:
    // The face is drawn off screen: DrawItem paints into a 32-bit bitmap of the widget's size, and
    // the finished image is then copied to the widget in one step. A subclass can therefore change
    // the look by overriding DrawItem alone.
    void Paint(QAbstractButton* b)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(b->width(), b->height(), 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(m_pButton->GetDlgCtrlID());
        // There is no flag here for the hot state; DrawItem reads m_bHot itself. A held button
        // with the focus gives ODS_SELECTED | ODS_FOCUS.
        dis.itemState =
            (b->isDown() ? ODS_SELECTED : 0) | (b->isEnabled() ? 0 : ODS_DISABLED) | (b->hasFocus() ? ODS_FOCUS : 0);
        dis.hwndItem = m_pButton->GetSafeHwnd();
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, b->width(), b->height());
        m_pButton->DrawItem(&dis);
        // The bitmap must leave the context before it is destroyed, and bmp, declared after dc, is
        // destroyed first.
        dc.SelectObject(pOld);
        QPainter p(b);
        if (const QImage* img = bmp.GetImage())
            p.drawImage(0, 0, *img);
    }

    CRQWButton* m_pButton;
};

CRQWButton::CRQWButton() = default;

CRQWButton::~CRQWButton()
{
    // The face filter goes with the widget; a button that outlives its widget keeps none.
    if (m_pFace && IsWindow())
        if (QWidget* w = GetWidget())
            w->removeEventFilter(m_pFace);
}

BOOL CRQWButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    // The face needs the widget, which GetWidget can give only once the base class has taken the
    // control over.
    InstallFace();
    return TRUE;
}

void CRQWButton::InstallFace()
{
    QWidget* w = GetWidget();
    // A control that is not a button keeps its own painting; SubclassDlgItem still answers TRUE
    // for it.
    if (!w || !qobject_cast<QAbstractButton*>(w))
        return;
    // Owned by the widget: it lives exactly as long as the face it paints.
    m_pFace = new RqwButtonFace(this, w);
    w->installEventFilter(m_pFace);
    w->setAttribute(Qt::WA_Hover, true);
    w->update();
}

// Disabled wins over pressed and pressed over hot, the same order as in DrawItem, so both name the
// same state. Without a button widget the answer is stateNormal.
CRQWButton::DrawState CRQWButton::GetDrawState() const
{
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    if (!b)
        return stateNormal;
    if (!b->isEnabled())
        return stateDisabled;
    if (b->isDown())
        return statePressed;
    return m_bHot ? stateHot : stateNormal;
}

COLORREF CRQWButton::GetFaceColor(DrawState nState)
{
    switch (nState) {
        case stateHot: return RGB(253, 238, 179);
        case statePressed: return RGB(250, 196, 110);
        case stateDisabled: return RGB(226, 226, 226);
        default: return RGB(242, 244, 247);
    }
}

void CRQWButton::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    CDC* pDC = lpDis->hDC;
    CRect rc(lpDis->rcItem);
    DrawState nState = (lpDis->itemState & ODS_DISABLED)   ? stateDisabled
                       : (lpDis->itemState & ODS_SELECTED) ? statePressed
                       : m_bHot                            ? stateHot
                                                           : stateNormal;
    pDC->FillSolidRect(&rc, GetFaceColor(nState));
    const COLORREF crEdge = nState == stateDisabled ? RGB(190, 190, 190) : RGB(128, 136, 150);
    pDC->Draw3dRect(&rc, crEdge, crEdge);
    CRect rcText = rc;
    QPainter* p = pDC->GetPainter();
    // The handle is cast to a QIcon without a check, so whatever sets m_hIcon must store a pointer
    // to a QIcon. In a face 24 high, a 16 pixel icon sits 4 from the left and (24 - 16) / 2 = 4
    // from the top, and the caption is centred in what remains from 20 on.
    if (m_hIcon && m_nIconSize > 0 && p) {
        const auto* icon = static_cast<const QIcon*>(m_hIcon);
        const int x = rc.left + 4;
        const int y = rc.top + (rc.Height() - m_nIconSize) / 2;
        icon->paint(p, QRect(x, y, m_nIconSize, m_nIconSize), Qt::AlignCenter,
                    nState == stateDisabled ? QIcon::Disabled : QIcon::Normal);
        rcText.left = x + m_nIconSize;
    }
    if (p)
        if (QWidget* w = GetWidget())
            p->setFont(w->font());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(nState == stateDisabled ? RGB(150, 150, 150) : RGB(20, 20, 20));
    // Only the caption moves by a pixel when pressed; the frame and the icon are already drawn and
    // stay put.
    if (nState == statePressed)
        rcText.OffsetRect(1, 1);
    pDC->DrawText(GetWindowText(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (lpDis->itemState & ODS_FOCUS) {
        CRect rcFocus = rc;
        rcFocus.DeflateRect(3, 3);
        pDC->DrawFocusRect(&rcFocus);
    }
}

// An nIconID of 0 clears the handle, and DrawItem then gives the caption the full width; a size of
// 0 or less has the same effect. Without bRedraw the new icon shows at the next repaint.
void CRQWRibbonButton::SetIcon(int nSize, UINT nIconID, UINT nIconID2, BOOL bRedraw)
{
    m_nIconID = nIconID;
    m_nIconID2 = nIconID2;
    m_nIconSize = nSize;
    m_hIcon = nIconID ? AfxLoadIcon(nIconID) : nullptr;
    if (bRedraw && IsWindow())
        if (QWidget* w = GetWidget())
            w->update();
}
