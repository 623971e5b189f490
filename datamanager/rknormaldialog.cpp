#include "rknormaldialog.h"

#include "dialoghelp.h"

IMPLEMENT_DYNAMIC(CRKNormalDialog, CRQWNormalDialog)

CRKNormalDialog::CRKNormalDialog(UINT nIDTemplate, CWnd* pParentWnd) : CRQWNormalDialog(nIDTemplate, pParentWnd) {}

void CRKNormalDialog::OnHelpRequest(UINT nIDHelp)
{
    OpenDialogHelp(nIDHelp);
}

void CRKNormalDialog::OpenDialogHelp(UINT nTemplateId)
{
    ::OpenDialogHelp(nTemplateId, u"DatabaseConfig.xml");
}
