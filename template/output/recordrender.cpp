#include "output/recordrender.h"

#include "dc.h"
#include "gdiobj.h"
#include "imageencode.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "sysfile.h"

#include <QImage>

#include <algorithm>
#include <climits>

CRecordPageRenderer::CRecordPageRenderer(CExtTabModelManager& tmpl, int nPage)
    : m_template(tmpl), m_pPage(tmpl.GetTemplatePage(nPage))
{
}

CRecordPageRenderer::~CRecordPageRenderer()
{
    if (m_template.m_pCurrentPrintPage == m_pPage)
        m_template.m_pCurrentPrintPage = nullptr;
}

int CRecordPageRenderer::GetSheetCount() const
{
    if (!m_template.IsMainSourceOpen())
        return 0;
    const long long nRecords = std::max(0, m_template.GetRecordCount());
    const long long nPerSheet = std::max(1, m_template.GetTemplateProperty().RecordsPerSheet);
    return static_cast<int>((nRecords + nPerSheet - 1) / nPerSheet);
}

CSize CRecordPageRenderer::GetPageSize() const
{
    if (!m_pPage)
        return CSize(0, 0);
    CRect rc = m_pPage->GetCanvasRect();
    rc.NormalizeRect();
    return CSize(rc.Width(), rc.Height());
}

BOOL CRecordPageRenderer::SetSheet(int nSheet)
{
    if (!m_pPage)
        return FALSE;
    if (nSheet < 0) {
        m_template.ResetCurrentSheet();
        return TRUE;
    }
    const int nSheets = GetSheetCount();
    if (nSheet >= nSheets)
        return FALSE;
    CPXTemplateProperty& prop = m_template.GetTemplateProperty();
    int& nPerSheet = prop.RecordsPerSheet;
    if (nPerSheet < 1)
        nPerSheet = 1;
    // The renderer outputs every record of the source, whatever selection the template keeps.
    prop.SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    m_template.SetCurrentSheet(nSheet);
    // What the system variables read while this page is output.
    m_template.m_pCurrentPrintPage = m_pPage;
    m_template.m_nRecordCount = m_template.GetRecordCount();
    m_template.m_nRecordNumber = static_cast<int>(std::min<long long>(INT_MAX, 1LL * nSheet * nPerSheet + 1));
    m_template.m_nPageCount = nSheets;
    m_template.m_nPageNumber = nSheet + 1;
    m_template.m_nLayoutCount = 1;
    m_template.m_nLayoutNumber = 1;
    m_template.m_nPrintIndex = nSheet;
    m_pPage->m_nPageIndex = nSheet;
    m_pPage->m_nPrevPageIndex = nSheet - 1;
    m_pPage->m_strPageName = m_pPage->GetCaption();
    return TRUE;
}

void CRecordPageRenderer::Draw(CDC* pDC)
{
    if (!m_pPage || !pDC)
        return;
    const CSize size = GetPageSize();
    const CRect rc(0, 0, size.cx, size.cy);
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    m_pPage->SetSubstitutionOn(1);
    // A drawing pass over the whole page: in-view flags and the visible list, then the shapes.
    m_pPage->SetCollectRect(rc);
    m_pPage->SetDrawListFlag(1);
    m_pPage->CollectVisibleShapes(rc);
    m_pPage->SetUpdateRect(rc);
    m_pPage->DrawShapes(pDC, rc);
}

BOOL CRecordPageRenderer::RenderSheet(int nSheet, QImage& image)
{
    const CSize size = GetPageSize();
    if (size.cx <= 0 || size.cy <= 0 || !SetSheet(nSheet))
        return FALSE;
    CImageDC dc(size.cx, size.cy);
    Draw(&dc);
    const QImage* pImage = dc.GetBitmap().GetImage();
    if (!pImage)
        return FALSE;
    image = *pImage;
    ExportSheetCropArea(nSheet);
    return TRUE;
}

void CRecordPageRenderer::ExportSheetCropArea(int nSheet)
{
    if (!m_pPage)
        return;
    if (!m_bCropPrepared) {
        m_pPage->PrepareAreaExport();
        m_bCropPrepared = TRUE;
    }
    const long long nPerSheet = std::max(1, m_template.GetTemplateProperty().RecordsPerSheet);
    const int nRecord = static_cast<int>(std::min<long long>(INT_MAX, nSheet * nPerSheet));
    m_crop.ExportCropArea(m_pPage, nRecord, m_template.GetRecordCount());
}

BOOL CRecordPageRenderer::SaveSheetPng(int nSheet, const CString& strPath, CString* pError)
{
    const auto fail = [pError](const CString& strReason) {
        if (pError)
            *pError = strReason;
        return FALSE;
    };
    QImage image;
    if (!RenderSheet(nSheet, image))
        return fail(u"the sheet cannot be drawn");
    std::string bytes;
    if (!GdiEncodePng(image, bytes))
        return fail(u"the image cannot be encoded");
    CString strReason;
    if (!WriteFileReplacing(strPath, bytes, &strReason))
        return fail(strReason);
    return TRUE;
}

int CRecordPageRenderer::SaveSheetsPdf(const CString& strPath, int nFirst, int nCount)
{
    const CSize size = GetPageSize();
    if (!m_pPage || size.cx <= 0 || size.cy <= 0)
        return -1;
    // Logical units are pixels at 96 dpi; the paper is given in tenths of a millimetre.
    const int nPaperWidth = std::max(1, static_cast<int>(size.cx * 254LL / 96));
    const int nPaperHeight = std::max(1, static_cast<int>(size.cy * 254LL / 96));
    CPdfDC dc;
    if (!dc.Create(strPath, nPaperWidth, nPaperHeight, 96) || dc.StartDoc(u"Records") <= 0)
        return -1;
    const int nSheets = GetSheetCount();
    const int nLast = static_cast<int>(std::min<long long>(nSheets, 1LL * std::max(0, nFirst) + std::max(0, nCount)));
    int nPages = 0;
    for (int s = std::max(0, nFirst); s < nLast; ++s) {
        if (!SetSheet(s) || dc.StartPage() <= 0)
            break;
        Draw(&dc);
        dc.EndPage();
        ExportSheetCropArea(s);
        ++nPages;
    }
    dc.EndDoc();
    return nPages;
}
