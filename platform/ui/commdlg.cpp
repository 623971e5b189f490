// File dialogs and the beep.
#include "commdlg.h"
#include "qtext_p.h"

#include "uiscript.h"
#include "winapp.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>

#include <atomic>
#include <vector>

namespace {

std::atomic<int> g_beeps{0};

// Qt's form of the filters: "Image (*.bmp *.png)".
QStringList NameFilters(const std::vector<CFileDialog::Filter>& filters)
{
    QStringList out;
    for (const CFileDialog::Filter& f : filters)
        out << ToQ(CFileDialog::ShownFilterName(f));
    return out;
}

}  // namespace

CString CFileDialog::ShownFilterName(const Filter& filter)
{
    QStringList pats;
    for (const CString& p : filter.patterns)
        pats << ToQ(p);
    const QString name = ToQ(filter.strName).trimmed();
    const QString brackets = QStringLiteral("(%1)").arg(pats.join(u' '));
    // Qt reads the patterns from the last brackets: a name that shows them keeps its text.
    if (name.endsWith(brackets) || name.endsWith(QStringLiteral("(%1)").arg(pats.join(u';'))))
        return FromQ(name.left(name.size() - brackets.size()).trimmed() + u' ' + brackets);
    return FromQ(name + u' ' + brackets);
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR lpszFilter, CWnd*)
    : m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.Flags = dwFlags;
    if (lpszDefExt)
        m_strDefExt = lpszDefExt;
    if (lpszFileName)
        m_strPath = lpszFileName;
    if (lpszFilter)
        m_filters = ParseFilter(lpszFilter);
}

std::vector<CFileDialog::Filter> CFileDialog::ParseFilter(const CString& strFilter)
{
    std::vector<Filter> out;
    const QStringList parts = ToQ(strFilter).split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;  // "||" ends the list
        Filter f;
        f.strName = FromQ(parts[i]);
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            f.patterns.push_back(FromQ(p.trimmed()));
        out.push_back(std::move(f));
    }
    return out;
}

CString CFileDialog::GetFileName() const { return FromQ(QFileInfo(ToQ(m_strPath)).fileName()); }

CString CFileDialog::GetFileExt() const
{
    const QString name = QFileInfo(ToQ(m_strPath)).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? CString() : FromQ(name.mid(dot + 1));
}

CString CFileDialog::GetFileTitle() const
{
    const QString name = QFileInfo(ToQ(m_strPath)).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return FromQ(dot < 0 ? name : name.left(dot));
}

CString CFileDialog::GetFolderPath() const { return FromQ(QFileInfo(ToQ(m_strPath)).absolutePath()); }

BOOL CFileDialog::Accept(const CString& strPath)
{
    QString p = ToQ(strPath);
    if (!m_strDefExt.IsEmpty() && !QFileInfo(p).fileName().contains(u'.'))
        p += u'.' + ToQ(m_strDefExt);
    const QFileInfo fi(p);
    if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !fi.exists()) {
        AfxMessageBox(FromQ(QStringLiteral("%1\nFile not found.\nCheck the file name and try again.").arg(p)), MB_ICONWARNING);
        return FALSE;
    }
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !fi.absoluteDir().exists()) {
        AfxMessageBox(FromQ(QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(p)), MB_ICONWARNING);
        return FALSE;
    }
    if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && fi.exists()) {
        if (AfxMessageBox(FromQ(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(fi.fileName())),
                          MB_YESNO | MB_ICONWARNING) != IDYES)
            return FALSE;
    }
    m_strPath = FromQ(p);
    return TRUE;
}

INT_PTR CFileDialog::DoModal()
{
    const CString title = !m_ofn.strTitle.IsEmpty() ? m_ofn.strTitle : CString(m_bOpenFileDialog ? u"Open" : u"Save As");
    for (;;) {
        CString path;
        int nIndex = 0;
        if (CUiScript* s = CUiScript::GetCurrent()) {
            std::vector<CString> shown;
            for (const Filter& f : m_filters)
                shown.push_back(ShownFilterName(f));
            if (!s->TakeFileDialog(title, shown, path, nIndex))
                return IDCANCEL;
        } else if (QGuiApplication::platformName() == u"offscreen") {
            qWarning("file dialog \"%s\" cancelled: nobody can answer it here", ToQ(title).toUtf8().constData());
            return IDCANCEL;
        } else {
            QFileDialog d(nullptr, ToQ(title), ToQ(m_ofn.strInitialDir));
            // Wide enough for the name, size, type and date columns.
            d.resize(960, 600);
            d.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            d.setFileMode(m_bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            d.setOption(QFileDialog::DontConfirmOverwrite, true);  // asked by Accept
            const QStringList nf = NameFilters(m_filters);
            d.setNameFilters(nf);
            if (m_ofn.nFilterIndex >= 1 && static_cast<qsizetype>(m_ofn.nFilterIndex) <= nf.size())
                d.selectNameFilter(nf[static_cast<qsizetype>(m_ofn.nFilterIndex) - 1]);
            if (!m_strPath.IsEmpty())
                d.selectFile(ToQ(m_strPath));
            QObject::connect(&d, &QFileDialog::filterSelected, &d, [this, nf](const QString& filter) {
                if (const qsizetype n = nf.indexOf(filter); n >= 0) {
                    m_ofn.nFilterIndex = static_cast<DWORD>(n + 1);
                    OnTypeChange();
                }
            });
            m_pShown = &d;
            ui::EndCaptureForModal();
            const int nResult = d.exec();
            m_pShown = nullptr;
            if (nResult != QDialog::Accepted || d.selectedFiles().isEmpty())
                return IDCANCEL;
            path = FromQ(d.selectedFiles().first());
            nIndex = static_cast<int>(nf.indexOf(d.selectedNameFilter())) + 1;
        }
        if (path.IsEmpty())
            return IDCANCEL;
        if (nIndex > 0)
            m_ofn.nFilterIndex = static_cast<DWORD>(nIndex);
        if (Accept(path))
            return IDOK;
    }
}

CString CFileDialog::GetTypedFileName() const
{
    if (!m_pShown)
        return CString();
    // The name edit of the dialog's own widgets.
    for (QLineEdit* e : m_pShown->findChildren<QLineEdit*>(QStringLiteral("fileNameEdit")))
        return FromQ(e->text());
    return CString();
}

void CFileDialog::SetTypedFileName(const CString& strName)
{
    if (m_pShown)
        m_pShown->selectFile(ToQ(strName));
}

BOOL MessageBeep(UINT)
{
    ++g_beeps;
    if (QGuiApplication::platformName() != u"offscreen")
        QApplication::beep();
    return TRUE;
}

int AfxGetBeepCount() { return g_beeps; }
