// The auto-width and flat combo boxes.
#include "controls/comboboxes.h"

#include "gdiobj.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

IMPLEMENT_DYNAMIC(CAutoWidthComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CFOPFlatComboBox, CComboBox)

int CAutoWidthComboBox::AddString(LPCTSTR lpszString)
{
    const int nIndex = CComboBox::AddString(lpszString);
    FitDropWidth();
    return nIndex;
}

int CAutoWidthComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    const int nNew = CComboBox::InsertString(nIndex, lpszString);
    FitDropWidth();
    return nNew;
}

int CAutoWidthComboBox::DeleteString(UINT nIndex)
{
    const int nLeft = CComboBox::DeleteString(nIndex);
    FitDropWidth();
    return nLeft;
}

void CAutoWidthComboBox::ResetContent()
{
    CComboBox::ResetContent();
    FitDropWidth();
}

BOOL CAutoWidthComboBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    WatchDropDown();
    FitDropWidth();
    return TRUE;
}

namespace {

// Measures the list just before the box drops it down (click, F4, Alt+Down).
class AutoWidthDropFilter : public QObject {
public:
    AutoWidthDropFilter(CAutoWidthComboBox* pBox, QObject* pParent) : QObject(pParent), m_pBox(pBox) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::MouseButtonPress) {
            m_pBox->OnDropDown();
        } else if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            if (ke->key() == Qt::Key_F4 || ((ke->modifiers() & Qt::AltModifier) && ke->key() == Qt::Key_Down))
                m_pBox->OnDropDown();
        }
        return false;
    }

private:
    CAutoWidthComboBox* m_pBox;
};

}  // namespace

BOOL CAutoWidthComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    WatchDropDown();
    return TRUE;
}

void CAutoWidthComboBox::WatchDropDown()
{
    if (QWidget* w = GetWidget())
        w->installEventFilter(new AutoWidthDropFilter(this, w));
}

void CAutoWidthComboBox::OnDropDown() { FitDropWidth(); }

int CAutoWidthComboBox::MeasureDropWidth() const
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c)
        return 0;
    // Every item's text plus a scroll bar's width, the widest of them, plus the width of "0"
    // as a margin, in the box's own font.
    const QFontMetrics fm(c->font());
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    int nWidest = 0;
    for (int i = 0; i < c->count(); ++i)
        nWidest = std::max(nWidest, fm.horizontalAdvance(c->itemText(i)) + s);
    return nWidest + fm.horizontalAdvance(QStringLiteral("0"));
}

void CAutoWidthComboBox::FitDropWidth()
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c)
        return;
    c->view()->setMinimumWidth(MeasureDropWidth());
}

int CAutoWidthComboBox::GetDroppedWidth() const
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    return c ? std::max(c->width(), c->view()->minimumWidth()) : 0;
}

BOOL CFOPFlatComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ApplyFlat();
    return TRUE;
}

BOOL CFOPFlatComboBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    ApplyFlat();
    return TRUE;
}

void CFOPFlatComboBox::ApplyFlat()
{
    if (auto* c = qobject_cast<QComboBox*>(GetWidget()))
        c->setFrame(false);
}

BOOL CFOPFlatComboBox::IsFlat() const
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    return c && !c->hasFrame();
}
