// The picture and PDF files a printed page shows for its record: the page numbers a file
// gives, the files of one page and the shapes' values outside a record.
#include "manager/extabmodelmanager.h"

#include "express/pxscriptfunctions.h"
#include "numtext.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/focomplist.h"
#include "pdfdocument.h"
#include "shape/fodrawshape.h"
#include "texthelpers.h"

#include <QImageReader>
#include <QString>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

namespace {

enum {
    kFilesPropFileMode = 9212,
    kFilesPropFilePattern = 9213,
};

// Most pages one file may give.
constexpr int kMaxFilePages = 100000;

bool IsImageSpaceShape(const CObject* p) { return FOIsKindOfClassName(p, "CPXImageSpace"); }
bool IsPdfShape(const CObject* p) { return FOIsKindOfClassName(p, "CPXAPDFLShape"); }

bool IsRegularFile(const CString& strPath)
{
    std::error_code ec;
    return !strPath.IsEmpty() && std::filesystem::is_regular_file(std::filesystem::path(strPath.ToUtf8()), ec);
}

bool EndsWithPdf(const CString& strPath)
{
    CString strLower = strPath;
    strLower.MakeLower();
    return strLower.GetLength() >= 4 && strLower.Right(4) == u".pdf";
}

// The pages of a PDF file; -1 when it cannot be opened.
int PdfPageCount(const CString& strPath)
{
    CPdfDocument doc;
    return doc.Open(strPath) ? std::min(doc.GetPageCount(), kMaxFilePages) : -1;
}

}  // namespace

int CExtTabModelManager::GetImageFrameCount(const CString& strPath)
{
    if (!IsRegularFile(strPath))
        return 0;
    QImageReader reader(QString::fromStdString(strPath.ToUtf8()));
    if (!reader.canRead())
        return 0;
    // A reader that cannot count the frames of a readable picture still has the one.
    const int nFrames = reader.imageCount();
    return std::clamp(nFrames, 1, kMaxFilePages);
}

void CExtTabModelManager::ListShapeFilePages(CFODrawShape* pShape, const CString& strPath, const CString& strSpec,
                                             CArray<int, int>& arPages)
{
    arPages.RemoveAll();
    // The file's pages: one for a PDF file on an image-space shape, all pages of any other
    // PDF, else the picture's frames. -1: the file exists but cannot be read, so how many
    // pages it has is not known.
    int nCount = 0;
    if (pShape && IsImageSpaceShape(pShape) && EndsWithPdf(strPath))
        nCount = 1;
    else if (EndsWithPdf(strPath) || PdfIsPdfFile(strPath))
        nCount = PdfPageCount(strPath);
    else
        nCount = GetImageFrameCount(strPath) > 0 ? GetImageFrameCount(strPath) : -1;

    CStringArray arListed;
    if (ParsePageListSuffix(strSpec, arListed)) {
        // Pages from 1; 0 and below count back from the last page (0 is the last). A page the
        // file does not have is skipped; without a known count only pages from 1 are taken.
        for (INT_PTR i = 0; i < arListed.GetSize() && arPages.GetSize() < kMaxFilePages; ++i) {
            const long long c = StringToInteger(arListed[i]);
            long long nIndex = -1;
            if (c >= 1)
                nIndex = c - 1;
            else if (nCount > 0)
                nIndex = nCount - 1 + c;
            if (nIndex < 0 || nIndex >= (nCount > 0 ? nCount : kMaxFilePages))
                continue;
            arPages.Add(static_cast<int>(nIndex));
        }
        return;
    }
    // A file that cannot be read is still shown as one page.
    for (int p = 0; p < std::max(1, nCount); ++p)
        arPages.Add(p);
}

int CExtTabModelManager::AddShapeFile(CFODrawShape* pShape, const CString& strSpec, CStringArray& arFiles,
                                      CArray<int, int>& arFileIndexes, CArray<int, int>& arPages)
{
    const CString strPath = ResolveDataFilePath(*this, StripPageSuffix(strSpec));
    if (!IsRegularFile(strPath))
        return 0;
    const int nFile = static_cast<int>(arFiles.Add(strPath));
    CArray<int, int> arFilePages;
    ListShapeFilePages(pShape, strPath, strSpec, arFilePages);
    for (INT_PTR i = 0; i < arFilePages.GetSize(); ++i) {
        arFileIndexes.Add(nFile);
        arPages.Add(arFilePages[i]);
    }
    return static_cast<int>(arFilePages.GetSize());
}

void CExtTabModelManager::SelectShapeFilesForPage(CExtTabModel* pPage, int nPageNumber)
{
    if (!pPage || (pPage->GetPageProperty().RecordFileLists == 0 && m_templateProperty.RecordPagesOn == 0))
        return;
    // The group is filled from its first record (the group itself for one record per sheet).
    const int nRecord =
        m_nCurrentSheet < 0
            ? -1
            : static_cast<int>(std::min<long long>(
                  INT_MAX, 1LL * m_nCurrentSheet * std::max(1, m_templateProperty.RecordsPerSheet)));
    auto pfnSelect = GetExtTabFileShapeHooks().pfnSelectFileForRecord;
    CFOCompList shapes(16);
    pPage->CollectShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = shapes.GetNext(pos);
        if (!p)
            continue;
        if ((IsImageSpaceShape(p) || IsPdfShape(p)) && GetShapePropInt(p, kFilesPropFileMode) != 0) {
            if (pfnSelect)
                pfnSelect(p, nPageNumber - 1);
            pPage->m_nPageSubCounter = nPageNumber;
        } else if (FOIsKindOfClassName(p, "CFOPTableShape")) {
            pPage->FillTableForRecord(nRecord, p, nPageNumber - 1);
        }
    }
    pPage->ApplyToShapesForRecord(nRecord);
}

void CExtTabModelManager::ResetShapeFileValue(CFODrawShape* pShape)
{
    if (!pShape || !(IsImageSpaceShape(pShape) || IsPdfShape(pShape)))
        return;
    if (GetShapePropInt(pShape, kFilesPropFileMode) != 1)
        return;
    pShape->SetValueText(ExpandBracketTokens(0, CString(), GetShapePropText(pShape, kFilesPropFilePattern)));
}

void CExtTabModelManager::RefreshPdfShapes()
{
    CFOCompList shapes(16);
    CollectAllFormShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;)
        if (CFODrawShape* p = shapes.GetNext(pos))
            RefreshPdfShape(p);
}
