/*
 * Runs the data library's dialogs and hands their results back through reference parameters.
 * RunModal shows a dialog, lets a running script answer it, or cancels it where nobody can; the
 * exchange file chooser and the error box do not pass through it. VDPInstallWindows registers one
 * shared instance with the library. That instance keeps an optional record focus, through which
 * the data centre marks the current records and makes a double-clicked one current.
 */
#include "vdpwindows.h"

#include "vdpdialogs.h"

#include "controls/rqwfiledialog.h"
#include "public/vdpsourcemgr.h"
#include "uiscript.h"
#include "winapp.h"
#include "wnd.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

namespace {

// Falls back to the main window when there is no parent or it has no widget. The dialog gets the
// top-level window around the widget, or null when neither gives one.
QWidget* VwParent(CWnd* pParent)
{
    QWidget* w = pParent ? pParent->GetWidget() : nullptr;
    if (!w)
        if (CWnd* pMain = AfxGetMainWnd())
            w = pMain->GetWidget();
    return w ? w->window() : nullptr;
}

}  // namespace

int CLNVDPWindows::RunModal(QDialog& dlg)
{
    CUiScript* pScript = CUiScript::GetCurrent();
    if (QGuiApplication::platformName() == u"offscreen" && !pScript) {
        qWarning("dialog \"%s\" cancelled: nobody can answer it here", dlg.windowTitle().toUtf8().constData());
        return QDialog::Rejected;
    }
    dlg.setWindowModality(Qt::ApplicationModal);
    if (pScript) {
        // A scripted run answers the dialog with its next step; without one it is cancelled.
        std::function<void(QDialog&)> fn;
        if (!pScript->TakeWidgetDialog(CString::FromUtf8(dlg.windowTitle().toStdString()), fn))
            return QDialog::Rejected;
        // exec() blocks, so the answer is queued first and runs inside its event loop. A dialog
        // that fn leaves open is rejected, so that the run does not wait for a click.
        QTimer::singleShot(0, &dlg, [&dlg, fn] {
            fn(dlg);
            if (dlg.isVisible())
                dlg.reject();
        });
    }
    return dlg.exec();
}

BOOL CLNVDPWindows::ChooseConnection(CWnd* pParent, CString& connection)
{
    CLNVDPConnectDlg dlg(VwParent(pParent));
    if (RunModal(dlg) != QDialog::Accepted)
        return FALSE;
    dlg.RefreshPreview();
    connection = dlg.GetConnectionText();
    // An accepted but empty text counts as no choice.
    return !connection.IsEmpty();
}

// The text is assigned to where only on acceptance. An accepted empty text still returns TRUE,
// unlike in ChooseConnection.
BOOL CLNVDPWindows::EditFilter(CWnd* pParent, CLNVDPSource& source, CString& where)
{
    CLNVDPConditionDlg dlg(CLNVDPConditionDlg::kFilter, source, where, VwParent(pParent));
    if (RunModal(dlg) != QDialog::Accepted)
        return FALSE;
    where = dlg.GetText();
    return TRUE;
}

BOOL CLNVDPWindows::EditSort(CWnd* pParent, CLNVDPSource& source, CString& order)
{
    CLNVDPConditionDlg dlg(CLNVDPConditionDlg::kSort, source, order, VwParent(pParent));
    if (RunModal(dlg) != QDialog::Accepted)
        return FALSE;
    order = dlg.GetText();
    return TRUE;
}

BOOL CLNVDPWindows::EditQuery(CWnd* pParent, CLNVDPSource& source, CString& sql)
{
    CLNVDPQueryDlg dlg(source, sql, VwParent(pParent));
    if (RunModal(dlg) != QDialog::Accepted)
        return FALSE;
    sql = dlg.GetText();
    return TRUE;
}

CString CLNVDPWindows::ExchangeFilter(const CLNVDPSource& source)
{
    // A source data.xls gives "Files like the source (*.xls)|*.xls|All Files (*.*)|*.*||": pairs
    // of label and pattern, closed by a double bar.
    const QString suffix = QFileInfo(VDPToQ(source.GetSourceName())).suffix();
    CString filter;
    if (!suffix.isEmpty())
        filter = VDPFromQ(QStringLiteral("Files like the source (*.%1)|*.%1|").arg(suffix));
    return filter + u"All Files (*.*)|*.*||";
}

BOOL CLNVDPWindows::ChooseExchangeFile(CWnd* pParent, CLNVDPSource& source, CString& path)
{
    const CString filter = ExchangeFilter(source);
    CRQWVC6FileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.GetString(), pParent);
    dlg.SetInitialFolder(VDPFromQ(QFileInfo(VDPToQ(source.GetSourceName())).absolutePath()));
    if (dlg.DoModal() != IDOK || dlg.GetPathName().IsEmpty())
        return FALSE;
    path = dlg.GetPathName();
    return TRUE;
}

void CLNVDPWindows::ShowDataConsole(CWnd* pParent, CLNVDPSource& source)
{
    CLNVDPDataCenterDlg dlg(nullptr, &source, VwParent(pParent));
    RunModal(dlg);
}

void CLNVDPWindows::ShowDataCenter(CWnd* pParent, CLNVDPSourceMgr& manager, const CString& name)
{
    CLNVDPSource* pSource = name.IsEmpty() ? manager.GetMainVDPSource() : manager.GetVDPSource(name);
    CLNVDPDataCenterDlg dlg(&manager, pSource, VwParent(pParent));
    // Runs before the dialog opens and again after a double click, which may have changed the
    // group shown.
    const auto mark = [&] {
        int nFirst = -1, nLast = -1;
        if (!m_pFocus || !m_pFocus->GetCurrentRecords(pParent, manager, nFirst, nLast))
            nFirst = nLast = -1;
        // Only the main source's records are the template's.
        if (dlg.m_pGrid->GetModel().GetSource() != manager.GetMainVDPSource())
            nFirst = nLast = -1;
        dlg.SetCurrentRecords(nFirst, nLast);
    };
    mark();
    // The handler refers to locals of this call; they are still alive because RunModal returns
    // only once the dialog has closed.
    dlg.m_pGrid->m_onActivate = [&](int nRecord) {
        if (!m_pFocus || dlg.m_pGrid->GetModel().GetSource() != manager.GetMainVDPSource())
            return;
        m_pFocus->MakeRecordCurrent(pParent, manager, nRecord);
        mark();
    };
    RunModal(dlg);
}

void CLNVDPWindows::ShowError(CWnd* pParent, const CString& text)
{
    (void)pParent;
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONERROR);
}

CLNVDPWindows& VDPTheWindows()
{
    static CLNVDPWindows s_windows;
    return s_windows;
}

void VDPInstallWindows(CLNVDPRecordFocus* pFocus)
{
    CLNVDPWindows& w = VDPTheWindows();
    // A null focus leaves one set earlier in place. The focus is not owned, so it must live as
    // long as the data centre may use it.
    if (pFocus)
        w.SetRecordFocus(pFocus);
    VDPSetUserInterface(&w);
}
