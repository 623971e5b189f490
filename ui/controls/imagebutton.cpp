// The image buttons.
#include "controls/imagebutton.h"

#include "resource.h"

#include <QEvent>
#include <QIcon>
#include <QPushButton>

IMPLEMENT_DYNAMIC(CImageButton, CButton)
IMPLEMENT_DYNAMIC(CFOFlatImageButton, CImageButton)

BOOL CImageButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_PUSHBUTTON, rect, pParentWnd, nID))
        return FALSE;
    ApplyLook();
    return TRUE;
}

BOOL CImageButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    ApplyLook();
    return TRUE;
}

void CImageButton::SetIconId(UINT nIconId)
{
    m_nIconId = nIconId;
    m_hIcon = nIconId ? AfxLoadIcon(nIconId) : nullptr;
    ApplyLook();
}

void CImageButton::ApplyLook()
{
    auto* b = qobject_cast<QPushButton*>(GetWidget());
    if (!b)
        return;
    b->setFlat(true);
    b->setAttribute(Qt::WA_Hover, true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setIcon(m_hIcon ? *static_cast<const QIcon*>(m_hIcon) : QIcon());
    b->setIconSize(QSize(m_sizeIcon.cx, m_sizeIcon.cy));
}

// Shows the button's cursor when the pointer comes over it.
class CFOFlatImageButton::HoverFilter : public QObject {
public:
    explicit HoverFilter(CFOFlatImageButton* pButton) : m_pButton(pButton) {}
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Enter && m_pButton->m_nCursorId)
            if (HCURSOR hCursor = AfxLoadCursor(m_pButton->m_nCursorId, FALSE))
                ::SetCursor(hCursor);
        return QObject::eventFilter(pObject, pEvent);
    }

private:
    CFOFlatImageButton* m_pButton;
};

CFOFlatImageButton::CFOFlatImageButton() { m_sizeIcon = CSize(20, 15); }

CFOFlatImageButton::~CFOFlatImageButton()
{
    if (QWidget* w = GetWidget(); w && m_pHover)
        w->removeEventFilter(m_pHover);
    delete m_pHover;
}

void CFOFlatImageButton::SetIcon(UINT nIconId, int cx, int cy)
{
    m_sizeIcon = CSize(cx, cy);
    SetIconId(nIconId);
}

void CFOFlatImageButton::SetCursorId(UINT nCursorId)
{
    m_nCursorId = nCursorId;
    ApplyLook();
}

void CFOFlatImageButton::ApplyLook()
{
    CImageButton::ApplyLook();
    QWidget* w = GetWidget();
    if (!w)
        return;
    if (!m_pHover) {
        m_pHover = new HoverFilter(this);
        w->installEventFilter(m_pHover);
    }
    if (!m_nCursorId)
        w->unsetCursor();
}
