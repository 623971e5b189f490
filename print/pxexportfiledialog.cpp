#include "pxexportfiledialog.h"

#include "edit/foexportchooser.h"

namespace {

// The list split at "|" outside quotes.
std::vector<CString> FeSplitTypes(const CString& strTypes)
{
    std::vector<CString> parts;
    CString strPart;
    char16_t chQuote = 0;
    for (int i = 0; i < strTypes.GetLength(); ++i) {
        const char16_t ch = strTypes[i];
        if (chQuote) {
            if (ch == chQuote)
                chQuote = 0;
        } else if (ch == u'"' || ch == u'\'') {
            chQuote = ch;
        } else if (ch == u'|') {
            parts.push_back(strPart);
            strPart.Empty();
            continue;
        }
        strPart += ch;
    }
    if (!strPart.IsEmpty())
        parts.push_back(strPart);
    return parts;
}

}  // namespace

CFOFileExportDialog::CFOFileExportDialog(const CString& strTitle, const CString& strTypes, const CString& strFileName)
    : CRQWVC6FileDialog(FALSE, nullptr, strFileName.GetString(), 6, nullptr, nullptr), m_strTitle(strTitle)
{
    std::vector<CString> parts = FeSplitTypes(strTypes);
    if (parts.size() > kMaxTypes)
        parts.resize(kMaxTypes);
    CString strFilter;
    for (const CString& strDescription : parts) {
        const int nOpen = strDescription.Find(u'(');
        const int nClose = nOpen >= 0 ? strDescription.Find(u')', nOpen) : -1;
        const CString strPattern = nClose > nOpen ? strDescription.Mid(nOpen + 1, nClose - nOpen - 1) : CString();
        strFilter += strDescription + u"|" + strPattern + u"|";
        m_descriptions.push_back(strDescription);
        m_extensions.push_back(strPattern.Mid(1));
    }
    m_filter = strFilter.GetString();
    for (char16_t& ch : m_filter)
        if (ch == u'|')
            ch = u'\0';
    SetFilterText((strFilter + u"|").GetString());

    if (!strFileName.IsEmpty())
        m_strFile = strFileName.Left(kFileBufferSize - 1);
    else if (!m_extensions.empty())
        m_strFile.Format(u"*%s", m_extensions.front().GetString());
    const int nDot = strFileName.Find(u'.');
    if (nDot >= 0) {
        const CString strExt = strFileName.Mid(nDot);
        for (size_t i = 0; i < m_extensions.size(); ++i)
            if (m_extensions[i] == strExt) {
                m_nTypeIndex = static_cast<int>(i) + 1;
                break;
            }
    }
    SetFileName(m_strFile.GetString());
    SetFilterIndex(m_nTypeIndex);
    m_ofn.strTitle = m_strTitle;
}

CString CFOFileExportDialog::ChangeExtension(const CString& strName, const CString& strTypeText)
{
    const int nStar = strTypeText.Find(u'*');
    CString strExt;
    if (nStar >= 0) {
        const int nClose = strTypeText.Find(u')', nStar + 1);
        strExt = nClose > nStar ? strTypeText.Mid(nStar + 1, nClose - nStar - 1) : strTypeText.Mid(nStar + 1);
    }
    if (strName.IsEmpty())
        return CString(u"*") + strExt;
    const int nDot = strName.Find(u'.');
    return (nDot < 0 ? strName : strName.Left(nDot)) + strExt;
}

void CFOFileExportDialog::OnTypeChange(int nListSel)
{
    if (nListSel < 0 || nListSel >= static_cast<int>(m_descriptions.size()))
        return;
    m_strFile = ChangeExtension(m_strFile, m_descriptions[static_cast<size_t>(nListSel)]);
    m_nTypeIndex = nListSel + 1;
    SetFileName(m_strFile.GetString());
    SetFilterIndex(m_nTypeIndex);
}

INT_PTR CFOFileExportDialog::DoModal()
{
    SetFileName(m_strFile.GetString());
    SetFilterIndex(m_nTypeIndex);
    const INT_PTR nResult = CRQWVC6FileDialog::DoModal();
    if (nResult == IDOK)
        m_nTypeIndex = GetFilterIndex();
    return nResult;
}

void CFOFileExportDialog::OnTypeChange()
{
    const int nSel = GetFilterIndex() - 1;
    if (nSel < 0 || nSel >= static_cast<int>(m_descriptions.size()))
        return;
    m_strFile = GetTypedFileName();
    OnTypeChange(nSel);
    SetTypedFileName(m_strFile);
}

namespace {

// The canvas's exports ask through the export dialog.
class PXExportDialogChooser : public FOExportFileChooser {
public:
    BOOL ChooseExportFile(CWnd*, const CString& strTitle, const CString& strTypes, const CString& strName,
                          CString& strPath) override
    {
        CFOFileExportDialog dlg(strTitle, strTypes, strName);
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strPath = dlg.GetPathName();
        return !strPath.IsEmpty();
    }
};

}  // namespace

void PXInstallExportFileChooser()
{
    static PXExportDialogChooser chooser;
    FOSetExportFileChooser(&chooser);
}
