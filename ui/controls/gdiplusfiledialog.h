#pragma once
// The picture file dialogs: their filter lists every picture format the image layer decodes,
// "All Supported Files" first, and, when asked, PDF files last. They do not open while the
// image layer is not running.
#include "controls/rqwfiledialog.h"

#include <memory>
#include <vector>

class CFOImageCodecInfo;

class CGdiplusFileDialog : public CRQWVC6FileDialog {
public:
    CGdiplusFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszFileName, DWORD dwFlags, CWnd* pParentWnd);
    ~CGdiplusFileDialog() override;
    // IDCANCEL at once when the image layer is not running; else the dialog's answer.
    INT_PTR DoModal() override;
    virtual void CollectFormats() = 0;
    virtual void BuildFilter() = 0;
    // The '|'-separated filter text the last BuildFilter made.
    const CString& GetFilterText() const { return m_strFilter; }
    const std::vector<std::unique_ptr<CFOImageCodecInfo>>& GetCodecs() const { return m_arCodecs; }

protected:
    void DeleteCodecs();
    std::vector<std::unique_ptr<CFOImageCodecInfo>> m_arCodecs;
    CString m_strFilter;
};

// Opens a picture file; the page background dialog also offers PDF files (m_bPdf).
class CGdiplusFileOpenDialog : public CGdiplusFileDialog {
public:
    explicit CGdiplusFileOpenDialog(LPCTSTR lpszFileName = nullptr, DWORD dwFlags = OFN_HIDEREADONLY,
                                    CWnd* pParentWnd = nullptr);
    void CollectFormats() override;
    void BuildFilter() override;
    int m_bPdf = 0;
};
