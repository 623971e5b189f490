// Page images: each printing layout page of a record drawn off-screen at the chosen resolution
// into an ARGB bitmap that carries that resolution, saved by the chosen encoder; TIFF pages of
// one record can become the frames of one file. Area images: the area-export shape's part of
// a page, written while printing.
#include "pxtabpageview.h"
#include "pximagewriter.h"

#include "dc.h"
#include "gdiobj.h"
#include "imagecodec.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/fobandshape.h"
#include "page/focomplist.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "shellopen.h"
#include "support/foglobals.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The screen's dots per inch, read once.
double g_pxImgScreenDpiX = 0;
double g_pxImgScreenDpiY = 0;

void PxImgEnsureScreenDpi()
{
    if (g_pxImgScreenDpiX > 0 && g_pxImgScreenDpiY > 0)
        return;
    CImageDC dc(1, 1);
    g_pxImgScreenDpiX = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
    g_pxImgScreenDpiY = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
}

// A folder text with one trailing separator.
CString PxImgFolder(const CString& strFolder)
{
    if (strFolder.IsEmpty() || strFolder.Right(1) == u"/" || strFolder.Right(1) == u"\\")
        return strFolder;
    return strFolder + u"/";
}

// "_(page)(k)" before the extension of the file name.
CString PxImgDecorate(const CString& strFile, int nPage, int nSub)
{
    CString strTag;
    strTag.Format(u"_(%d)(%d)", nPage, nSub);
    const int nSep = std::max(strFile.ReverseFind(u'/'), strFile.ReverseFind(u'\\'));
    const int nDot = strFile.ReverseFind(u'.');
    if (nDot <= nSep)
        return strFile + strTag;
    return strFile.Left(nDot) + strTag + strFile.Mid(nDot);
}

int PxImgDotsPerMeter(int nDpi) { return static_cast<int>(std::lround(nDpi / 0.0254)); }

// The drawn bitmap saved as a file, or as the next frame of the multi-frame file.
BOOL PxImgSave(const QImage& image, const CString& strFile, const CString& strMime, BOOL bMultiFrame,
               std::unique_ptr<GdiMultiFrameFile>* ppMulti, CString* pFailure)
{
    if (strMime.IsEmpty()) {
        if (pFailure)
            *pFailure = u"Cannot write the page image \"" + strFile + u"\": no image encoder for its type.";
        return FALSE;
    }
    if (!bMultiFrame || !ppMulti) {
        CString strReason;
        if (GdiSaveImageFile(image, strFile.GetString(), strMime.GetString(), -1, &strReason))
            return TRUE;
        if (pFailure)
            *pFailure = u"Cannot write the page image \"" + strFile + u"\": " + strReason;
        return FALSE;
    }
    if (!*ppMulti) {
        auto pMulti = std::make_unique<GdiMultiFrameFile>();
        if (!pMulti->Open(strFile.GetString(), strMime.GetString()))
            return FALSE;
        *ppMulti = std::move(pMulti);
    }
    return (*ppMulti)->AddFrame(image);
}

// A bitmap of the rectangle (logical units) at the settings' resolution, white (or, with
// bFilledByPage, left for the page's background to fill), with the mapping that draws the
// rectangle onto it; null when the size has no pixels. With a writer, its pixels are the memory
// of a page it has encoded.
std::unique_ptr<CImageDC> PxImgSurface(const CRect& rc, const ImageSaveSettings& settings, BOOL bFilledByPage = FALSE,
                                       CPxImageWriter* pWriter = nullptr)
{
    PxImgEnsureScreenDpi();
    const int w = static_cast<int>(rc.Width() * static_cast<double>(settings.nResolutionX) / g_pxImgScreenDpiX);
    const int h = static_cast<int>(rc.Height() * static_cast<double>(settings.nResolutionY) / g_pxImgScreenDpiY);
    if (w <= 0 || h <= 0 || 1LL * w * h > (64LL << 20))
        return nullptr;
    std::unique_ptr<CImageDC> pDC;
    bool bWhite = false;
    if (QImage page = pWriter ? pWriter->TakePage(w, h, &bWhite) : QImage(); !page.isNull()) {
        if (!bFilledByPage && !bWhite)
            page.fill(0xFFFFFFFFu);
        // A white page given back is not filled white again, by the page's background either.
        pDC = std::make_unique<CImageDC>(std::move(page), 96, bWhite ? RGB(255, 255, 255) : CLR_INVALID);
    } else {
        pDC = std::make_unique<CImageDC>(w, h, 96, bFilledByPage ? CLR_INVALID : RGB(255, 255, 255));
    }
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(rc.left, rc.top);
    pDC->SetWindowExt(rc.Width(), rc.Height());
    pDC->SetViewportOrg(0, 0);
    pDC->SetViewportExt(w, h);
    return pDC;
}

// The drawn bitmap with the settings' resolution, in a form the encoders read (32-bit pixels as
// they were drawn, other forms converted); null when nothing was drawn.
QImage PxImgDrawnImage(CImageDC& dc, const ImageSaveSettings& settings)
{
    QImage* pImage = dc.GetBitmap().GetImage();
    if (!pImage || pImage->isNull())
        return QImage();
    pImage->setDotsPerMeterX(PxImgDotsPerMeter(settings.nResolutionX));
    pImage->setDotsPerMeterY(PxImgDotsPerMeter(settings.nResolutionY));
    const QImage::Format f = pImage->format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32)
        return *pImage;
    return pImage->convertToFormat(QImage::Format_ARGB32);
}

// The drawn bitmap saved now, or handed to the writer when there is one (a single file only:
// the frames of a multi-frame file are added in turn).
BOOL PxImgSaveDrawn(std::unique_ptr<CImageDC> pDC, const ImageSaveSettings& settings, const CString& strFile,
                    const CString& strMime, BOOL bMultiFrame, std::unique_ptr<GdiMultiFrameFile>* ppMulti,
                    CPxImageWriter* pWriter, CString* pFailure)
{
    QImage image = PxImgDrawnImage(*pDC, settings);
    // The DC goes first: the image is then the pixels' only owner.
    pDC.reset();
    if (image.isNull())
        return FALSE;
    if (pWriter && !bMultiFrame && !strMime.IsEmpty())
        return pWriter->Queue(std::move(image), strFile, strMime);
    return PxImgSave(image, strFile, strMime, bMultiFrame, ppMulti, pFailure);
}

CString PxImgNameFailure(const CString& strName)
{
    return u"The page image \"" + strName + u"\" is not written: its name is no file name of the output folder.";
}

CString PxImgSizeFailure(const CString& strFile)
{
    return u"Cannot write the page image \"" + strFile +
           u"\": at its resolution the page has no pixels or more than 64 megapixels.";
}

// Renders every page image of the current record (a page that spreads its files over several
// pages gives one image each): `render` draws one into its file. Pages whose condition is off, and
// with `bAreaOnly` pages without an export area, are passed over.
template <class Render>
BOOL PxImgEachPage(CExtTabModelManager& tmpl, const CString& strFile, CStringArray* pWritten, BOOL bAreaOnly,
                   CString* pFailure, Render render)
{
    const INT_PTR nListed = pWritten ? pWritten->GetSize() : 0;
    const int nRecord = PXCurrentRecordOf(tmpl);
    const int nLayouts = tmpl.GetPageCount();
    std::unique_ptr<GdiMultiFrameFile> pMulti;
    CString strMultiFile;
    for (int p = 1; p <= nLayouts; ++p) {
        CExtTabModel* pPage = tmpl.GetTemplatePage(p - 1);
        if (!pPage || pPage->m_nConditionResult == 0 || (bAreaOnly && !pPage->GetAreaExportShape()))
            continue;
        const int n = std::max(pPage->ComputeRecordPageCount(std::max(nRecord, 0), 1), 1);
        for (int k = 1; k <= n; ++k) {
            tmpl.SelectShapeFilesForPage(pPage, k);
            const CString strPageFile = nLayouts > 1 ? PxImgDecorate(strFile, p, k + 1) : strFile;
            if (!render(pPage, strPageFile, &pMulti)) {
                // Every image not written is named: the run fails with it.
                if (pFailure && pFailure->IsEmpty())
                    *pFailure = u"Cannot write the page image \"" + strPageFile + u"\".";
                return FALSE;
            }
            if (pMulti && strMultiFile.IsEmpty())
                strMultiFile = strPageFile;
            if (pWritten)
                pWritten->Add(GetFileNameFromPath(strPageFile));
        }
        // The page shows its record's first files again (a job prints it after this).
        if (n > 1)
            tmpl.SelectShapeFilesForPage(pPage, 1);
    }
    // Closing writes the multi-frame file; when it cannot be written, none of its pages is.
    CString strReason;
    if (!pMulti || pMulti->Close(&strReason))
        return TRUE;
    if (pWritten)
        pWritten->SetSize(nListed);
    if (pFailure)
        *pFailure = u"Cannot write the page image \"" + strMultiFile + u"\": " + strReason;
    return FALSE;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The run's image output

int CPXTabPageView::BeginImageOutput()
{
    WrittenPageImages.RemoveAll();
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[1] || !pTemplate)
        return 0;
    m_nOutputCount = pTemplate->CountSelectedRecords();
    const CString strFolder = PxImgFolder(pTemplate->GetTemplateProperty().m_strImageFolder);
    EnsureFolderExists(strFolder);
    EnsureFolderExists(strFolder + u"Pellarion");
    if (!m_pImageWriter)
        m_pImageWriter = std::make_shared<CPxImageWriter>();
    return 1;
}

int CPXTabPageView::ExportRecordAsImage(int nRecordIndex)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[1] || !pTemplate)
        return 0;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    const CString strName = MakeRecordFileName(prop.m_strImageNamePattern, nRecordIndex, nRecordIndex, FALSE);
    // A name made of record values stays in the output folder.
    if (!PXIsPlainFileName(strName) || prop.m_strImageFolder.IsEmpty()) {
        m_strOutputFailure = PxImgNameFailure(strName);
        return 0;
    }
    ImageSaveSettings settings;
    settings.clsid = GetEncoderClsid(prop.m_strImageFormat);
    settings.nResolutionX = std::max(prop.m_nImageWidth, 1);
    settings.nResolutionY = std::max(prop.m_nImageHeight, 1);
    const CString strFile = PxImgFolder(prop.m_strImageFolder) + u"Pellarion/" + strName;
    return WritePageImages(nRecordIndex, strFile, &WrittenPageImages, &settings, IsTiffFormat(prop.m_strImageFormat))
               ? 1
               : 0;
}

int CPXTabPageView::EndImageOutput()
{
    // Every page image of the run is in its file; one that failed on the writer fails the run as
    // a failure while drawing does: its reason stays and only the files written are listed.
    int nWritten = 1;
    if (m_pImageWriter) {
        CString strReason;
        std::vector<CString> notWritten;
        if (!m_pImageWriter->Finish(&strReason, &notWritten)) {
            nWritten = 0;
            m_strOutputFailure = strReason;
        }
        for (const CString& strFile : notWritten)
            for (INT_PTR i = WrittenPageImages.GetSize() - 1; i >= 0; --i)
                if (WrittenPageImages[i] == GetFileNameFromPath(strFile)) {
                    WrittenPageImages.RemoveAt(i);
                    break;
                }
        m_pImageWriter.reset();
    }
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[1] || !pTemplate || IsBatchPrint())
        return nWritten;
    ShellOpen(PxImgFolder(pTemplate->GetTemplateProperty().m_strImageFolder) + u"Pellarion");
    return nWritten;
}

BOOL CPXTabPageView::WritePageImages(int /*nRecordIndex*/, const CString& strFile, CStringArray* pWritten,
                                     ImageSaveSettings* pSettings, BOOL bMultiFrame)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !pSettings)
        return FALSE;
    return PxImgEachPage(*pTemplate, strFile, pWritten, FALSE, &m_strOutputFailure,
                         [&](CExtTabModel* pPage, const CString& strPageFile, std::unique_ptr<GdiMultiFrameFile>* ppMulti) {
                             return RenderPageImage(pPage, strPageFile, pSettings, bMultiFrame, ppMulti);
                         });
}

BOOL CPXTabPageView::RenderPageImage(CExtTabModel* pPage, const CString& strFile, ImageSaveSettings* pSettings,
                                     BOOL bMultiFrame, std::unique_ptr<GdiMultiFrameFile>* ppMulti)
{
    if (!pPage || !pSettings)
        return FALSE;
    CRect rc = pPage->GetCanvasRect();
    rc.NormalizeRect();
    // The page is filled once: by its own background when that paints every pixel.
    const CFOBackShape* pBack = pPage->GetMasterShape();
    // Single files only go to the writer: the frames of a multi-frame file are added in turn.
    CPxImageWriter* const pWriter = bMultiFrame ? nullptr : m_pImageWriter.get();
    std::unique_ptr<CImageDC> pDC = PxImgSurface(rc, *pSettings, pBack && pBack->FillsWholeOutputBitmap(rc), pWriter);
    if (!pDC) {
        m_strOutputFailure = PxImgSizeFailure(strFile);
        return FALSE;
    }
    // Drawn as on paper: no grid, margin or display marks; the output-drawing flag while the
    // background and master page are drawn.
    BOOL bGrid = FALSE, bMargin = FALSE;
    const BOOL bHasGrid = pPage->GetModelPropBool(bGrid, P_ID_FORM_GRID);
    const BOOL bHasMargin = pPage->GetModelPropBool(bMargin, P_ID_FORM_MARGIN);
    if (bHasGrid)
        pPage->SetModelPropBoolDirect(P_ID_FORM_GRID, FALSE);
    if (bHasMargin)
        pPage->SetModelPropBoolDirect(P_ID_FORM_MARGIN, FALSE);
    const int nOptionA = pPage->GetDisplayOptionA();
    pPage->SetDisplayOptionA(0);
    FOGlobalResources& g = FOGetGlobalResources();
    const BOOL bWasOutput = g.m_bRenderToBitmap;
    g.m_bRenderToBitmap = TRUE;
    // The page is drawn as it prints: the system variables read it and the run's counters.
    CExtTabModelManager* pTemplate = GetTemplateModel();
    CExtTabModel* const pOldPrintPage = pTemplate ? pTemplate->m_pCurrentPrintPage : nullptr;
    if (pTemplate)
        pTemplate->m_pCurrentPrintPage = pPage;
    pPage->SetCollectRect(rc);
    pPage->SetDrawListFlag(1);
    pPage->CollectVisibleShapes(rc);
    pPage->DrawMasterBand(pDC.get(), rc);
    g.m_bRenderToBitmap = bWasOutput;
    pPage->DrawShapesInRectPrint(pDC.get(), rc);
    pPage->ClearDrawList();
    if (pTemplate)
        pTemplate->m_pCurrentPrintPage = pOldPrintPage;
    pPage->SetDisplayOptionA(nOptionA);
    if (bHasMargin)
        pPage->SetModelPropBoolDirect(P_ID_FORM_MARGIN, bMargin);
    if (bHasGrid)
        pPage->SetModelPropBoolDirect(P_ID_FORM_GRID, bGrid);
    return PxImgSaveDrawn(std::move(pDC), *pSettings, strFile, GetEncoderMimeType(pSettings->clsid), bMultiFrame,
                          ppMulti, m_pImageWriter.get(), &m_strOutputFailure);
}

// ---------------------------------------------------------------------------------------
// Area images

int CPXTabPageView::ExportAreaImage(CExtTabModel* pPage, int nRecordIndex)
{
    if (!pPage || !pPage->IsAreaExportPrepared() || !pPage->GetAreaExportShape())
        return 0;
    const CPXModelPageProperty& prop = pPage->GetPageProperty();
    const CString strName = MakeRecordFileName(prop.AreaNamePattern, nRecordIndex, nRecordIndex, FALSE);
    if (!PXIsPlainFileName(strName) || prop.m_strAreaExportFolder.IsEmpty()) {
        m_strOutputFailure = PxImgNameFailure(strName);
        return 0;
    }
    ImageSaveSettings settings;
    settings.clsid = GetEncoderClsid(prop.m_strImageFormat);
    settings.nResolutionX = std::max(prop.m_nImageWidth, 1);
    settings.nResolutionY = std::max(prop.m_nImageHeight, 1);
    return WriteAreaImages(nRecordIndex, PxImgFolder(prop.m_strAreaExportFolder) + strName, &WrittenAreaImages,
                           &settings, IsTiffFormat(prop.m_strImageFormat))
               ? 1
               : 0;
}

BOOL CPXTabPageView::WriteAreaImages(int /*nRecordIndex*/, const CString& strFile, CStringArray* pWritten,
                                     ImageSaveSettings* pSettings, BOOL bMultiFrame)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !pSettings)
        return FALSE;
    return PxImgEachPage(*pTemplate, strFile, pWritten, TRUE, &m_strOutputFailure,
                         [&](CExtTabModel* pPage, const CString& strPageFile, std::unique_ptr<GdiMultiFrameFile>* ppMulti) {
                             return RenderAreaImage(pPage, strPageFile, pSettings, bMultiFrame, ppMulti);
                         });
}

BOOL CPXTabPageView::RenderAreaImage(CExtTabModel* pPage, const CString& strFile, ImageSaveSettings* pSettings,
                                     BOOL bMultiFrame, std::unique_ptr<GdiMultiFrameFile>* ppMulti)
{
    if (!pPage || !pSettings || !pPage->GetAreaExportShape())
        return FALSE;
    CRect rc = pPage->GetAreaExportShape()->GetBoundRect();
    rc.NormalizeRect();
    // The area's top-left becomes the bitmap's origin: the shapes inside are drawn where they
    // stand, through the mapping, and never moved.
    std::unique_ptr<CImageDC> pDC = PxImgSurface(rc, *pSettings);
    if (!pDC) {
        m_strOutputFailure = PxImgSizeFailure(strFile);
        return FALSE;
    }
    for (CFODrawShape* pShape : FOShapesOf(&pPage->GetAreaExportShapes()))
        pShape->OnDraw(pDC.get());
    return PxImgSaveDrawn(std::move(pDC), *pSettings, strFile, GetEncoderMimeType(pSettings->clsid), bMultiFrame,
                          ppMulti, nullptr, &m_strOutputFailure);
}
