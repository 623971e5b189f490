/*
 * Shows one page of a PDF inside an edit box, chosen by the box's text or by an entry of the
 * record lists. Setting a value stores the text and, in one of the two shapes, the page. Drawing
 * then finds the file, renders the page at the box's device size and keeps the picture until the
 * path, page or size changes. Page numbers are 1-based in the text but 0-based in the members and
 * the record lists.
 */
#include "vdp/pxpdfshapes.h"

#include "archive.h"
#include "dc.h"
#include "file.h"
#include "gdiobj.h"
#include "pdfdocument.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "controls/rqwfiledialog.h"
#include "numtext.h"
#include "texthelpers.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

IMPLEMENT_SERIAL(CPXAPDFLShape, CFOEditBoxShape, 0)
IMPLEMENT_SERIAL(CPXAPDFLControl, CFOEditBoxShape, 0)

namespace {

// Written after the base record. Reading consumes the number without branching on it, which keeps
// the archive in step for whatever follows.
constexpr int kPdfRecordFormat = 1;
constexpr int kPropFileMode = 9212;

// Folders beside the template that documents are looked up in.
const CStringArray& DocumentFolders()
{
    static CStringArray folders;
    if (folders.GetSize() == 0)
        for (const char16_t* p : {u"Doc", u"Document", u"\u6587\u6863", u"\u8d44\u6599"})
            folders.Add(CString(p));
    return folders;
}

// The variable-data edit box look of the file shapes.
void InitFileShape(CFODrawShape* pShape)
{
    pShape->ReleaseBrushObject();
    pShape->SetPropColor(P_ID_BK_COLOR, RGB(187, 224, 227));
    pShape->SetPropInt(P_ID_BURSHTYPE, 0);
    pShape->ReleasePenObject();
    // With the null pen set, FOFileShapeBox gives the full bounds, so the page fills the whole
    // shape by default.
    pShape->SetPropBool(P_ID_NULL_PEN, TRUE);
    pShape->SetPropColor(P_ID_LINE_COLOR, RGB(128, 128, 145));
    pShape->SetPropBool(P_ID_FLAT, TRUE);
    pShape->SetPropBool(P_ID_LABEL_SHOW, FALSE);
    pShape->SetPropBool(P_ID_LABEL_EDITING, FALSE);
    pShape->SetPropInt(P_ID_TEXT_HORZ, 1);
    pShape->SetPropInt(P_ID_EXT_BIND_DATA, 0);
}

}  // namespace

// ---- Shared helpers

CRect FOFileShapeBox(CFODrawShape* pShape)
{
    CRect rc = pShape->GetBoundRect();
    BOOL bNullPen = FALSE;
    pShape->GetPropBool(bNullPen, P_ID_NULL_PEN);
    if (!bNullPen) {
        int nWidth = 1;
        pShape->GetPropInt(nWidth, P_ID_LINE_WIDTH);
        // Half the line width, rounded up: widths 1, 3 and 4 give 1, 2 and 2.
        const int d = (nWidth + 1) / 2;
        rc.DeflateRect(d, d);
    }
    return rc;
}

void FODrawFilePlaceholder(CDC* pDC, const CRect& rc)
{
    const int nSaved = pDC->SaveDC();
    CPen solid(PS_SOLID, 1, RGB(132, 192, 192));
    pDC->SelectObject(&solid);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->MoveTo(rc.left, rc.bottom);
    pDC->LineTo(rc.right, rc.top);
    CPen dashed(PS_DASH, 1, RGB(192, 192, 192));
    pDC->SelectObject(&dashed);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.left, rc.top);
    // Restoring the DC deselects the pens while they still exist; a pen must not be destroyed
    // while selected.
    pDC->RestoreDC(nSaved);
}

CString FOArchiveFilePath(CArchive& ar)
{
    if (!ar.m_strFileName.IsEmpty())
        return ar.m_strFileName;
    CFile* pFile = ar.GetFile();
    return pFile ? pFile->GetFilePath() : CString();
}

BOOL FOIsRegularFile(const CString& strPath)
{
    // The error-code form makes a failed lookup return FALSE instead of throwing.
    std::error_code ec;
    return !strPath.IsEmpty() && std::filesystem::is_regular_file(std::filesystem::path(strPath.ToUtf8()), ec);
}

void PXRecordFiles::Set(const CStringArray& arFiles, const CArray<int, int>& arEntryFiles,
                        const CArray<int, int>& arEntryPages)
{
    // The arguments must not be this object's own lists, since those are emptied before the copy.
    Reset();
    m_arFiles.Copy(arFiles);
    m_arEntryFiles.Copy(arEntryFiles);
    m_arEntryPages.Copy(arEntryPages);
}

void PXRecordFiles::Reset()
{
    m_arFiles.RemoveAll();
    m_arEntryFiles.RemoveAll();
    m_arEntryPages.RemoveAll();
}

// An entry number indexes two parallel lists, one giving the file's index and one the page. With
// files A and B, entry files 0, 1, 1 and entry pages 0, 0, 1, entry 2 gives B and page 1, its
// second page. On FALSE the outputs are untouched.
BOOL PXRecordFiles::GetEntry(int nEntry, CString& strFile, int& nPage) const
{
    if (m_arFiles.GetSize() == 0 || m_arEntryFiles.GetSize() == 0 ||
        m_arEntryFiles.GetSize() != m_arEntryPages.GetSize())
        return FALSE;
    // Entries outside the lists, or naming a file the list lacks, select nothing.
    if (nEntry < 0 || nEntry >= m_arEntryFiles.GetSize())
        return FALSE;
    const int nFile = m_arEntryFiles[nEntry];
    if (nFile < 0 || nFile >= m_arFiles.GetSize())
        return FALSE;
    strFile = m_arFiles[nFile];
    nPage = m_arEntryPages[nEntry];
    return TRUE;
}

// ---- The PDF page shapes

PXPdfPageShape::PXPdfPageShape()
{
    InitFileShape(this);
    ResetRecordState();
}

PXPdfPageShape::PXPdfPageShape(const PXPdfPageShape& other)
    : CFOEditBoxShape(other), m_strTemplatePath(other.m_strTemplatePath)
{
}

void PXPdfPageShape::ResetRecordState()
{
    m_pPagePicture.reset();
    m_strRenderedPath.Empty();
    // No longer equal to the current page 0, so the next RenderPage cannot take its early return
    // and draws afresh.
    m_nRenderedPage = -1;
    m_nCurrentPage = 0;
    m_nPageCount = 0;
    m_files.Reset();
}

void PXPdfPageShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    // Taken on saving as well as loading, so linked documents are looked up from where the
    // template was last stored or read.
    m_strTemplatePath = FOArchiveFilePath(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kPdfRecordFormat);
        return;
    }
    LONG nFormat = 0;
    ar >> nFormat;
    ResetRecordState();
}

CString PXPdfPageShape::GetFileValue() { return GetCaptionText(); }

BOOL PXPdfPageShape::StartTextEdit(FOCanvasHooks*, int, int)
{
    CRQWVC6FileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"Adobe File (*.pdf)|*.pdf||");
    if (dlg.DoModal() != IDOK)
        return FALSE;
    SetValueText(dlg.GetPathName());
    return TRUE;
}

// The page suffix is removed before the lookup. An empty result means no name or no such file, and
// RenderPage then holds no picture.
CString PXPdfPageShape::ResolvePdfFile()
{
    const CString strName = StripPageSuffix(GetFileValue());
    if (strName.IsEmpty())
        return CString();
    const CString strPath = ResolveLinkedFilePath(m_strTemplatePath, DocumentFolders(), strName, CString());
    return FOIsRegularFile(strPath) ? strPath : CString();
}

void PXPdfPageShape::RenderPage(CDC* pDC, const CRect& rcBox)
{
    CRect rcDevice = rcBox;
    pDC->LPtoDP(&rcDevice);
    rcDevice.NormalizeRect();
    // In 64 bits the product of two int sides cannot overflow. Each pass below halves both sides,
    // so 8000 by 6000 becomes 4000 by 3000, a quarter of the pixels.
    long long w = rcDevice.Width(), h = rcDevice.Height();
    // Very large boxes render at a resolution that keeps the picture within bounds.
    while (w * h > CPdfDocument::nMaxPixels) {
        w = std::max(1LL, w / 2);
        h = std::max(1LL, h / 2);
    }
    const CString strPath = ResolvePdfFile();
    const CSize size(static_cast<int>(w), static_cast<int>(h));
    if (strPath == m_strRenderedPath && m_nCurrentPage == m_nRenderedPage && size == m_szRendered)
        return;
    // Noted before the attempt, so a document that fails to open or render is not tried again at
    // every repaint with the same path, page and size.
    m_strRenderedPath = strPath;
    m_nRenderedPage = m_nCurrentPage;
    m_szRendered = size;
    m_pPagePicture.reset();
    if (strPath.IsEmpty() || w < 1 || h < 1)
        return;
    CPdfDocument doc;
    double dWidth = 0, dHeight = 0;
    if (!doc.Open(strPath) || !doc.GetPageSize(m_nCurrentPage, dWidth, dHeight) || dWidth <= 0 || dHeight <= 0)
        return;
    QImage image;
    // Page sizes are in points, 72 to the inch: a page 595 points wide in a box of 1190 pixels
    // needs 144 dpi. Each direction has its own resolution, so the page is stretched to the box.
    if (!doc.RenderPage(m_nCurrentPage, w * 72.0 / dWidth, h * 72.0 / dHeight, size.cx, size.cy, image))
        return;
    m_pPagePicture = std::make_unique<Gdiplus::Bitmap>(image);
}

void PXPdfPageShape::DrawPage(CDC* pDC)
{
    if (!pDC)
        return;
    const CRect rcBox = FOFileShapeBox(this);
    RenderPage(pDC, rcBox);
    if (m_pPagePicture) {
        Gdiplus::Graphics g(pDC);
        g.SetPageUnit(Gdiplus::UnitPixel);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
        g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
        g.SetInterpolationMode(Gdiplus::InterpolationModeLowQuality);
        const Gdiplus::RectF rc(Gdiplus::REAL(rcBox.left), Gdiplus::REAL(rcBox.top), Gdiplus::REAL(rcBox.Width()),
                                Gdiplus::REAL(rcBox.Height()));
        g.SetClip(rc);
        g.DrawImage(m_pPagePicture.get(), rc);
        g.ResetClip();
        return;
    }
    // The placeholder is for the screen; a print without a picture shows just what the edit box
    // drew.
    if (!pDC->IsPrinting())
        FODrawFilePlaceholder(pDC, rcBox);
}

void PXPdfPageShape::OnDrawFlat(CDC* pDC)
{
    // The edit box draws first, so that the page covers its background.
    CFOEditBoxShape::OnDrawFlat(pDC);
    DrawPage(pDC);
}

void PXPdfPageShape::OnDraw3d(CDC* pDC)
{
    CFOEditBoxShape::OnDraw3d(pDC);
    DrawPage(pDC);
}

CPXAPDFLShape::CPXAPDFLShape() { SetShapeType(kTypeId); }

CFODrawShape* CPXAPDFLShape::Copy() const { return new CPXAPDFLShape(*this); }

void CPXAPDFLShape::SetValueText(const CString& strText)
{
    CFODrawShape::SetCaption(strText);
    // Text without a page suffix must fall back to the first page, not keep the previous one. Of a
    // page list the first number counts: 3 gives index 2, and 0 is held at index 0.
    m_nCurrentPage = 0;
    CStringArray arPages;
    if (ParsePageListSuffix(strText, arPages) && arPages.GetSize() > 0) {
        const long long nPage = StringToInteger(arPages[0]) - 1;
        m_nCurrentPage = nPage < 0 ? 0 : static_cast<int>(std::min<long long>(nPage, INT_MAX));
    }
}

// The count stays 0 when the file is not found or cannot be opened.
int CPXAPDFLShape::SetFileValue(const CString& strText)
{
    SetValueText(strText);
    m_nPageCount = 0;
    const CString strPath = ResolvePdfFile();
    CPdfDocument doc;
    if (!strPath.IsEmpty() && doc.Open(strPath))
        m_nPageCount = doc.GetPageCount();
    return m_nPageCount;
}

void CPXAPDFLShape::SetSourceFiles(const CStringArray& arFiles, const CArray<int, int>& arEntryFiles,
                                   const CArray<int, int>& arEntryPages)
{
    m_files.Set(arFiles, arEntryFiles, arEntryPages);
}

void CPXAPDFLShape::SelectFileForRecord(int nEntry)
{
    CString strFile;
    int nPage = 0;
    // An entry that selects nothing clears the value, so the previous record's document does not
    // stay on show.
    if (!m_files.GetEntry(nEntry, strFile, nPage)) {
        SetValueText(CString());
        return;
    }
    SetValueText(strFile);
    // Must come after SetValueText, which sets the page from the text and would overwrite the
    // entry's page.
    m_nCurrentPage = nPage;
}

void CPXAPDFLShape::CheckBindingProperty()
{
    int nMode = 0;
    GetPropInt(nMode, kPropFileMode);
}

CPXAPDFLControl::CPXAPDFLControl() { SetShapeType(kTypeId); }

CFODrawShape* CPXAPDFLControl::Copy() const { return new CPXAPDFLControl(*this); }

// Stores the text and leaves the current page alone; a page suffix is merely stripped when the
// file is looked up.
void CPXAPDFLControl::SetValueText(const CString& strText) { CFODrawShape::SetCaption(strText); }

