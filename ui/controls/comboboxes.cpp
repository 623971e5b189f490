// The auto-width and flat combo boxes.
#include "controls/comboboxes.h"

#include "gdiobj.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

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
    FitDropWidth();
    return TRUE;
}

void CAutoWidthComboBox::FitDropWidth()
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c)
        return;
    const QFontMetrics fm(c->view()->font());
    int nWidest = 0;
    for (int i = 0; i < c->count(); ++i)
        nWidest = std::max(nWidest, fm.horizontalAdvance(c->itemText(i)));
    // Room for the item margins and a vertical scroll bar.
    const int nMargins = 2 * c->view()->frameWidth() + 8 + GetSystemMetrics(SM_CXVSCROLL);
    c->view()->setMinimumWidth(nWidest ? nWidest + nMargins : 0);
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
