#pragma once
// The save dialog of the export commands: the filter comes from a short list of file types,
// the suggested name picks its type, and a change of type changes the name's extension.
#include "controls/rqwfiledialog.h"

#include <string>
#include <vector>

class CFOFileExportDialog : public CRQWVC6FileDialog {
public:
    enum { kMaxTypes = 20, kFileBufferSize = 256 };

    // Types as "Bitmap File (*.bmp)|Jpeg File (*.jpg)"; a quoted description may hold "|".
    CFOFileExportDialog(const CString& strTitle, const CString& strTypes, const CString& strFileName);

    INT_PTR DoModal() override;
    // The type chosen in the showing dialog: its name takes the type's extension.
    void OnTypeChange() override;
    // The user chose the type at the 0-based list position: the name takes its extension.
    void OnTypeChange(int nListSel);
    // The name for a type's text: "*" and the extension when empty, the extension appended
    // without a ".", else cut at the first "." and the extension appended.
    static CString ChangeExtension(const CString& strName, const CString& strTypeText);

    const CString& GetTitle() const { return m_strTitle; }
    int GetTypeIndex() const { return m_nTypeIndex; }  // 1-based
    const std::vector<CString>& GetDescriptions() const { return m_descriptions; }
    const std::vector<CString>& GetExtensions() const { return m_extensions; }
    // The system filter with NUL separators.
    const std::u16string& GetFilterBuffer() const { return m_filter; }
    CString GetFileBuffer() const { return m_strFile; }

private:
    CString m_strTitle;
    std::vector<CString> m_descriptions;
    std::vector<CString> m_extensions;
    std::u16string m_filter;
    CString m_strFile;
    int m_nTypeIndex = 1;
};

// Installs the export dialog as the canvas's chooser of export files.
void PXInstallExportFileChooser();
