// The picture file dialogs.
#include "controls/gdiplusfiledialog.h"

#include "gdipflat.h"
#include "picture/foimagecodecinfo.h"

#include <cstdlib>
#include <cstring>

CGdiplusFileDialog::CGdiplusFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszFileName, DWORD dwFlags, CWnd* pParentWnd)
    : CRQWVC6FileDialog(bOpenFileDialog, nullptr, lpszFileName, dwFlags, nullptr, pParentWnd)
{
}

CGdiplusFileDialog::~CGdiplusFileDialog() { DeleteCodecs(); }

void CGdiplusFileDialog::DeleteCodecs() { m_arCodecs.clear(); }

// Collects the formats and builds the filter anew each time the dialog is shown, in that order,
// because BuildFilter reads the list CollectFormats fills.
INT_PTR CGdiplusFileDialog::DoModal()
{
    // A one-pixel bitmap tests whether the image layer runs. Only the "not initialized" status
    // cancels; after another failure the dialog still opens. The bitmap is held until the dialog
    // closes, hence the null checks before disposal.
    Gdiplus::GpBitmap* pProbe = nullptr;
    if (Gdiplus::GdipCreateBitmapFromScan0(1, 1, 0, Gdiplus::PixelFormat32bppARGB, nullptr, &pProbe) ==
        Gdiplus::GdiplusNotInitialized) {
        if (pProbe)
            Gdiplus::GdipDisposeImage(pProbe);
        return IDCANCEL;
    }
    CollectFormats();
    BuildFilter();
    // The window layer's dialog takes the '|'-separated text as it is.
    if (!m_strFilter.IsEmpty())
        SetFilterText(m_strFilter);
    const INT_PTR nResult = CRQWVC6FileDialog::DoModal();
    if (pProbe)
        Gdiplus::GdipDisposeImage(pProbe);
    return nResult;
}

CGdiplusFileOpenDialog::CGdiplusFileOpenDialog(LPCTSTR lpszFileName, DWORD dwFlags, CWnd* pParentWnd)
    : CGdiplusFileDialog(TRUE, lpszFileName, dwFlags, pParentWnd)
{
}

void CGdiplusFileOpenDialog::CollectFormats()
{
    // Emptied first, so a second showing does not list formats twice and an early return leaves
    // the list empty.
    DeleteCodecs();
    UINT nNum = 0, nSize = 0;
    if (Gdiplus::GdipGetImageDecodersSize(&nNum, &nSize) != Gdiplus::Ok || nNum == 0 || nSize == 0)
        return;
    // The size asked for covers more than nNum records: the strings they point to lie in the same
    // block. It must therefore stay allocated until the loop has built its CString copies.
    void* pBuffer = std::malloc(nSize);
    if (!pBuffer)
        return;
    auto* pDecoders = static_cast<Gdiplus::ImageCodecInfo*>(pBuffer);
    if (Gdiplus::GdipGetImageDecoders(nNum, nSize, pDecoders) == Gdiplus::Ok) {
        for (UINT i = 0; i < nNum; ++i) {
            FOCodecClsid clsid;
            clsid.Data1 = pDecoders[i].Clsid.Data1;
            clsid.Data2 = pDecoders[i].Clsid.Data2;
            clsid.Data3 = pDecoders[i].Clsid.Data3;
            std::memcpy(clsid.Data4, pDecoders[i].Clsid.Data4, sizeof clsid.Data4);
            m_arCodecs.push_back(std::make_unique<CFOImageCodecInfo>(CString(pDecoders[i].FormatDescription),
                                                                     CString(pDecoders[i].FilenameExtension), clsid));
        }
    }
    std::free(pBuffer);
}

// With formats BMP (*.BMP;*.DIB) and PNG (*.PNG) the result is "All Supported
// Files|*.BMP;*.DIB;*.PNG|BMP files(*.BMP;*.DIB)|*.BMP;*.DIB|PNG files(*.PNG)|*.PNG||". Each
// format's entry brings its own closing bar, and the last format string adds the bar that ends the
// list.
void CGdiplusFileOpenDialog::BuildFilter()
{
    CString strAll = u"All Supported Files|";
    CString strEach;
    for (size_t i = 0; i < m_arCodecs.size(); ++i) {
        const CFOImageCodecInfo& c = *m_arCodecs[i];
        CString strOne;
        strOne.Format(u"%s files(%s)|%s|", c.GetFormatName().GetString(), c.GetExtensions().GetString(),
                      c.GetExtensions().GetString());
        strEach += strOne;
        strAll += c.GetExtensions();
        if (i + 1 < m_arCodecs.size())
            strAll += u";";
    }
    if (!m_bPdf) {
        m_strFilter.Format(u"%s|%s|", strAll.GetString(), strEach.GetString());
        return;
    }
    // The semicolon is left out when no format precedes the PDF pattern, so the pattern list does
    // not begin with an empty entry.
    strAll += m_arCodecs.empty() ? u"*.pdf" : u";*.pdf";
    m_strFilter.Format(u"%s|%sAdobe File (*.pdf)|*.pdf||", strAll.GetString(), strEach.GetString());
}
