// The progress bar with a text.
#include "controls/textprogressctrl.h"

#include <QProgressBar>

IMPLEMENT_DYNAMIC(CTextProgressCtrl, CProgressCtrl)

BOOL CTextProgressCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    ApplyText();
    return TRUE;
}

void CTextProgressCtrl::SetBarText(const CString& strText)
{
    m_strText = strText;
    ApplyText();
}

void CTextProgressCtrl::ApplyText()
{
    auto* p = qobject_cast<QProgressBar*>(GetWidget());
    if (!p)
        return;
    p->setFormat(QString::fromUtf16(m_strText.GetString(), m_strText.GetLength()));
    p->setAlignment(Qt::AlignCenter);
    p->setTextVisible(!m_strText.IsEmpty());
}

void CTextProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    auto* p = qobject_cast<QProgressBar*>(GetWidget());
    nLower = p ? p->minimum() : 0;
    nUpper = p ? p->maximum() : 0;
}
