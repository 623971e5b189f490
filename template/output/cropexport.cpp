#include "output/cropexport.h"

#include "dc.h"
#include "gdiobj.h"
#include "imagecodec.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "shape/fodrawshape.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kMaxNameBytes = 255;
// Pictures larger than this many pixels are not made.
constexpr long long kMaxPixels = 64LL << 20;

int DigitsOf(int n)
{
    int nDigits = 1;
    for (long long v = std::max(n, 0); v >= 10; v /= 10)
        ++nDigits;
    return nDigits;
}

int DotsPerMeter(int nDpi) { return static_cast<int>(std::lround(nDpi / 0.0254)); }

QString ToQ(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

}  // namespace

CCropAreaExporter::CCropAreaExporter() = default;

CCropAreaExporter::~CCropAreaExporter() { Close(); }

BOOL CCropAreaExporter::Fail(const CString& strReason)
{
    m_arErrors.Add(strReason);
    return FALSE;
}

CString CCropAreaExporter::MimeTypeOfFormat(const CString& strFormat)
{
    struct Entry {
        const char16_t* name;
        const char16_t* mime;
    };
    static const Entry kFormats[] = {{u"PNG", u"image/png"},   {u"JPEG", u"image/jpeg"}, {u"JPG", u"image/jpeg"},
                                     {u"BMP", u"image/bmp"},   {u"GIF", u"image/gif"},   {u"TIFF", u"image/tiff"},
                                     {u"TIF", u"image/tiff"}};
    for (const Entry& e : kFormats)
        if (strFormat.CompareNoCase(e.name) == 0)
            return CString(e.mime);
    return CString();
}

CString CCropAreaExporter::MakePictureName(CExtTabModel* pPage, int nRecord, int nRecordCount)
{
    const CString strPattern = pPage->GetPageProperty().AreaNamePattern;
    CExtTabModelManager* pTemplate = pPage->GetTemplate();
    const CString strExpanded = pTemplate ? pTemplate->ExpandBracketTokens(nRecord, CString(), strPattern) : strPattern;
    if (strExpanded != strPattern)
        return strExpanded;
    CString strNumber = CString::FromUtf8(std::to_string(nRecord + 1));
    while (strNumber.GetLength() < DigitsOf(nRecordCount))
        strNumber = u"0" + strNumber;
    const int n = strPattern.GetLength();
    const int nTail = std::min(n, 4);
    return strPattern.Left(n - nTail) + u"_" + strNumber + strPattern.Right(nTail);
}

CString CCropAreaExporter::MakeSafePictureName(const CString& strName)
{
    CString strSafe;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const char16_t ch = strName[i];
        const bool bBad = ch < 0x20 || ch == 0x7F || ch == u'/' || ch == u'\\' || ch == u':' || ch == u'*' ||
                          ch == u'?' || ch == u'"' || ch == u'<' || ch == u'>' || ch == u'|';
        strSafe += bBad ? u'-' : ch;
    }
    if (strSafe.IsEmpty() || strSafe == u"." || strSafe == u"..")
        return CString();
    if (strSafe.ToUtf8().size() <= static_cast<std::size_t>(kMaxNameBytes))
        return strSafe;
    // Cut the stem, whole characters at a time, so that the extension stays.
    const int nDot = strSafe.ReverseFind(u'.');
    const CString strExt = nDot > 0 && strSafe.GetLength() - nDot <= 8 ? strSafe.Mid(nDot) : CString();
    CString strStem = strExt.IsEmpty() ? strSafe : strSafe.Left(nDot);
    const std::size_t nExtBytes = strExt.ToUtf8().size();
    while (!strStem.IsEmpty() && strStem.ToUtf8().size() + nExtBytes > static_cast<std::size_t>(kMaxNameBytes)) {
        int nCut = strStem.GetLength() - 1;
        // A surrogate pair goes whole.
        if (nCut > 0 && strStem[nCut] >= 0xDC00 && strStem[nCut] <= 0xDFFF)
            --nCut;
        strStem = strStem.Left(nCut);
    }
    return strStem + strExt;
}

BOOL CCropAreaExporter::ExportCropArea(CExtTabModel* pPage, int nRecord, int nRecordCount)
{
    if (!pPage || !pPage->IsAreaExportPrepared() || !pPage->GetAreaExportShape())
        return TRUE;
    const CPXModelPageProperty& prop = pPage->GetPageProperty();
    const CString strFolder = prop.m_strAreaExportFolder;
    if (strFolder.IsEmpty())
        return Fail(u"the page has no export folder");
    const CString strMime = MimeTypeOfFormat(prop.m_strImageFormat);
    if (strMime.IsEmpty())
        return Fail(u"no pictures are written as " + prop.m_strImageFormat);
    const CString strName = MakeSafePictureName(MakePictureName(pPage, nRecord, nRecordCount));
    if (strName.IsEmpty())
        return Fail(u"the picture of record " + CString::FromUtf8(std::to_string(nRecord + 1)) + u" has no name");
    // The picture stays in the export folder, whatever links lie in the way.
    const QString strCanonicalFolder = QFileInfo(ToQ(strFolder)).canonicalFilePath();
    if (strCanonicalFolder.isEmpty())
        return Fail(u"the export folder " + strFolder + u" is missing");
    const QString strPath = QDir(strCanonicalFolder).filePath(ToQ(strName));
    const QFileInfo target(strPath);
    const QString strResolved = target.exists() ? target.canonicalFilePath() : strPath;
    if (QFileInfo(strResolved).absolutePath() != strCanonicalFolder)
        return Fail(u"the picture " + strName + u" would leave the export folder");
    const CString strFile = CString::FromUtf8(strPath.toStdString());
    if (!SaveCropAreaImage(pPage, strFile, std::max(prop.m_nImageWidth, 1), std::max(prop.m_nImageHeight, 1),
                           prop.m_strImageFormat))
        return Fail(u"the picture " + strFile + u" cannot be written");
    m_arWritten.Add(strFile);
    return TRUE;
}

BOOL CCropAreaExporter::SaveCropAreaImage(CExtTabModel* pPage, const CString& strPath, int nResolutionX,
                                          int nResolutionY, const CString& strFormat)
{
    if (!pPage || !pPage->GetAreaExportShape())
        return FALSE;
    const CString strMime = MimeTypeOfFormat(strFormat);
    if (strMime.IsEmpty())
        return FALSE;
    CRect rc = pPage->GetAreaExportShape()->GetBoundRect();
    rc.NormalizeRect();
    int nScreenX = 96, nScreenY = 96;
    {
        CImageDC screen(1, 1);
        nScreenX = std::max(screen.GetDeviceCaps(LOGPIXELSX), 1);
        nScreenY = std::max(screen.GetDeviceCaps(LOGPIXELSY), 1);
    }
    const long long w = 1LL * rc.Width() * nResolutionX / nScreenX;
    const long long h = 1LL * rc.Height() * nResolutionY / nScreenY;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels)
        return FALSE;
    CImageDC dc(static_cast<int>(w), static_cast<int>(h), 96, RGB(255, 255, 255));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(rc.left, rc.top);
    dc.SetWindowExt(rc.Width(), rc.Height());
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(static_cast<int>(w), static_cast<int>(h));
    CFOCompList& shapes = pPage->GetAreaExportShapes();
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = shapes.GetNext(pos))
            pShape->OnDraw(&dc);
    dc.Flush();
    const QImage* pImage = dc.GetImage();
    if (!pImage)
        return FALSE;
    QImage image = pImage->convertToFormat(QImage::Format_ARGB32);
    image.setDotsPerMeterX(DotsPerMeter(nResolutionX));
    image.setDotsPerMeterY(DotsPerMeter(nResolutionY));
    if (strMime != u"image/tiff")
        return GdiSaveImageFile(image, strPath.GetString(), strMime.GetString());
    std::unique_ptr<GdiMultiFrameFile>& pFile = m_tiffs[strPath];
    if (!pFile) {
        pFile = std::make_unique<GdiMultiFrameFile>();
        if (!pFile->Open(strPath.GetString(), strMime.GetString())) {
            m_tiffs.erase(strPath);
            return FALSE;
        }
    }
    return pFile->AddFrame(image);
}

BOOL CCropAreaExporter::Close()
{
    BOOL bAll = TRUE;
    for (auto& [strPath, pFile] : m_tiffs)
        if (pFile && !pFile->Close())
            bAll = Fail(u"the picture " + strPath + u" cannot be completed");
    m_tiffs.clear();
    return bAll;
}
