// The list box of items with icons.
#include "controls/iconlistbox.h"

#include "resource.h"

#include <QIcon>
#include <QListWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CIconListBox, CListBox)

namespace {
constexpr int kIconListIconRole = Qt::UserRole + 1;
}  // namespace

int CIconListBox::AddItem(LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue)
{
    return InsertItem(-1, lpszText, nIconId, dwValue);
}

int CIconListBox::InsertItem(int nIndex, LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue)
{
    auto* l = qobject_cast<QListWidget*>(GetWidget());
    if (!l)
        return -1;
    if (nIndex < 0 || nIndex > l->count())
        nIndex = l->count();
    const int nNew = InsertString(nIndex, lpszText);
    if (nNew < 0)
        return -1;
    SetItemData(nNew, dwValue);
    QListWidgetItem* pItem = l->item(nNew);
    if (HICON hIcon = nIconId ? AfxLoadIcon(nIconId) : nullptr)
        pItem->setIcon(*static_cast<const QIcon*>(hIcon));
    pItem->setData(kIconListIconRole, nIconId);
    pItem->setSizeHint(QSize(0, m_nItemHeight));
    const int nIcon = std::max(0, m_nItemHeight - 4);
    l->setIconSize(QSize(nIcon, nIcon));
    return nNew;
}

BOOL CIconListBox::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    return DeleteString(static_cast<UINT>(nIndex)) != LB_ERR;
}

CString CIconListBox::GetItemText(int nIndex) const
{
    CString str;
    GetText(nIndex, str);
    return str;
}

UINT CIconListBox::GetItemIconId(int nIndex) const
{
    auto* l = qobject_cast<QListWidget*>(GetWidget());
    return l && nIndex >= 0 && nIndex < l->count() ? l->item(nIndex)->data(kIconListIconRole).toUInt() : 0;
}

int CIconListBox::FindItemText(LPCTSTR lpszText) const
{
    const CString strFind(lpszText);
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemText(i) == strFind)
            return i;
    return -1;
}

int CIconListBox::SelectItemText(LPCTSTR lpszText)
{
    const int nIndex = FindItemText(lpszText);
    if (nIndex >= 0)
        SetCurSel(nIndex);
    return nIndex;
}
