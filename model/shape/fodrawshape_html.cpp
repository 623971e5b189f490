// HTML export of a shape: an absolutely positioned block with its clip and border, holding
// text, a rule, an image link, or a picture of the shape written next to the page. Lengths are
// the page's logical units written as px.
#include "shape/fodrawshape.h"

#include "dc.h"
#include "imagecodec.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "shape/fohtmlcss.h"
#include "geometry/foclamped.h"

#include <QImage>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

int HtmlPropInt(CFODrawShape& shape, int nPropId, int nDefault)
{
    int n = nDefault;
    shape.GetPropInt(n, nPropId);
    return n;
}

COLORREF HtmlPropColor(CFODrawShape& shape, int nPropId)
{
    COLORREF cr = RGB(0, 0, 0);
    shape.GetPropColor(cr, nPropId);
    return cr;
}

// The src value of a link below the link folder.
CString HtmlImageSource(const CString& strLinkFolder, const CString& strLink)
{
    if (strLinkFolder.IsEmpty())
        return FOUrlEncodePath(strLink);
    return FOHtmlEscapeAttribute(strLinkFolder) + u"/" + FOUrlEncodePath(strLink);
}

CString HtmlImageElement(const CString& strSource)
{
    CString s;
    s.Format(u"<img src=\"%s\" width=\"100%%\" height=\"100%%\">", strSource.GetString());
    return s;
}

}  // namespace

CString CFODrawShape::GetHtmlDiv(const FOHtmlExportContext& context)
{
    const CRuntimeClass* pClass = GetRuntimeClass();
    if (pClass && pClass->m_lpszClassName && std::strcmp(pClass->m_lpszClassName, "CFOCompositeShape") == 0)
        return CString();
    CRect rc = GetNormalRect();
    rc.NormalizeRect();
    const int lw = HtmlPropInt(*this, P_ID_LINE_WIDTH, 1);
    CString s;
    if (m_nShapeType == 24) {
        // A line: a block exactly as high as the line is wide, centred on it.
        rc.top = FOSubClamped(rc.top, lw / 2);
        s.Format(u"<div style=\"top:%dpx;left:%dpx;width:%dpx;height:%dpx;\">", rc.top, rc.left, rc.right - rc.left,
                 lw);
    } else {
        rc.top = FOAddClamped(rc.top, lw);
        rc.bottom = FOSubClamped(rc.bottom, lw);
        s.Format(u"<div style=\"top:%dpx;left:%dpx;width:%dpx;height:%dpx;%s%s\">", rc.top, rc.left,
                 rc.right - rc.left, rc.bottom - rc.top, GetHtmlClipStyle().GetString(),
                 GetHtmlBorderStyle(this).GetString());
    }
    s += GetHtmlContent(context);
    s += u"</div>\r\n";
    return s;
}

CString CFODrawShape::GetHtmlContent(const FOHtmlExportContext& context)
{
    switch (m_nShapeType) {
    case 1:
    case 2:
    case 3:
    case 30:
    case 43:
    case 44:
    case 84:
    case 219:
    case 628:
        return GetHtmlText(context);
    case 24:
        return GetHtmlFrameDiv(context);
    default:
        // Pictures, image fields, post-code boxes, captchas, colour blocks, rich static and link
        // texts and colour strokes too: their captions name no file that the page's Images
        // folder holds, so each is drawn into a picture of its own as it shows for the record.
        return GetHtmlPictureTag(context);
    }
}

CString CFODrawShape::GetHtmlText(const FOHtmlExportContext&)
{
    if (m_bWithLabel != 1)
        return CString();
    CRect rc = GetNormalRect();
    const int lw = HtmlPropInt(*this, P_ID_LINE_WIDTH, 1);
    rc.left = FOAddClamped(rc.left, 1);
    rc.top = FOAddClamped(rc.top, lw + 1);
    rc.right = FOSubClamped(rc.right, 1);
    rc.bottom = FOSubClamped(rc.bottom, lw + 3);
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    const int nFontHeight = HtmlPropInt(*this, P_ID_FONT_HEIGHT, 9);
    CString s;
    s.Format(u"<div style=\"top:%dpx;left:%dpx;width:%dpx;height:%dpx;text-align:%s;\">",
             FOAlignOffset(0, h, nFontHeight, HtmlPropInt(*this, P_ID_TEXT_VERT, 1)), 1, w, h,
             FOCssTextAlign(HtmlPropInt(*this, P_ID_TEXT_HORZ, 1)).GetString());
    BOOL bItalic = FALSE;
    GetPropBool(bItalic, P_ID_FONT_ITALIC);
    const CString strFace = FOHtmlEscapeAttribute(FOCssEscapeString(GetPropFontFaceName()));
    CString span;
    span.Format(u"<span style=\"white-space:pre-line;font-family:'%s';font-style:%s;font-size:%dpx;font-weight:%d;"
                u"color:#%s;\">",
                strFace.GetString(), FOCssFontStyle(bItalic).GetString(), nFontHeight,
                HtmlPropInt(*this, P_ID_FONT_WEIGHT, 400),
                FOColorToHex(HtmlPropColor(*this, P_ID_FONT_COLOR)).GetString());
    s += span;
    s += FOHtmlEscapeText(GetDrawText());
    s += u"</span></div>";
    return s;
}

CString CFODrawShape::GetHtmlFrameDiv(const FOHtmlExportContext&)
{
    const CRect rc = GetNormalRect();
    const int lw = HtmlPropInt(*this, P_ID_LINE_WIDTH, 1);
    CString s;
    s.Format(u"<div style=\"top:0px;left:0px;width:%dpx;height:%dpx;\"><span><hr color=\"#%s\" size=\"%d\">"
             u"</span></div>",
             rc.right - rc.left, lw, FOColorToHex(HtmlPropColor(*this, P_ID_LINE_COLOR)).GetString(), lw);
    return s;
}

CString CFODrawShape::GetHtmlImageTag(const FOHtmlExportContext& context)
{
    // The picture file named by the caption, linked in the Images folder where the caller put it.
    const CString strName = GetFileNameFromPath(GetCaptionText());
    return HtmlImageElement(HtmlImageSource(context.strLinkFolder, u"Images/" + strName));
}

CString CFODrawShape::GetHtmlPictureTag(const FOHtmlExportContext& context)
{
    if (!context.pFormat)
        return CString();
    const CString strLink = ExportHtmlPicture(context.strPageFilePath, context.nPageNumber, context.nShapeNumber,
                                              context.nRecordNumber, *context.pFormat);
    if (strLink.IsEmpty())
        return CString();
    return HtmlImageElement(HtmlImageSource(context.strLinkFolder, strLink));
}

CString CFODrawShape::GetHtmlClipStyle()
{
    CRect rc = GetNormalRect();
    const int lw = HtmlPropInt(*this, P_ID_LINE_WIDTH, 1);
    rc.DeflateRect(lw, lw);
    CString s;
    s.Format(u"clip:rect(0px,%dpx,%dpx,0px);", rc.right - rc.left, rc.bottom - rc.top);
    return s;
}

CString CFODrawShape::GetHtmlBorderStyle(CFODrawShape* pShape)
{
    if (!pShape)
        return CString();
    int lw = 1;
    if (pShape->GetPropInt(lw, P_ID_LINE_WIDTH) && lw < 1)
        return CString();
    BOOL bNullPen = FALSE;
    if (pShape->GetPropBool(bNullPen, P_ID_NULL_PEN) && bNullPen == 1)
        return CString();
    CString s;
    s.Format(u"border-width:%dpx;border-style:%s;color:#%s;", lw,
             FOCssBorderStyle(HtmlPropInt(*pShape, P_ID_PEN_STYLE, 0)).GetString(),
             FOColorToHex(HtmlPropColor(*pShape, P_ID_LINE_COLOR)).GetString());
    return s;
}

CString CFODrawShape::ExportHtmlPicture(const CString& strPagePath, int nPage, int nShape, int nRecord,
                                        const ImageExportFormat& format)
{
    const CRuntimeClass* pClass = GetRuntimeClass();
    CString strStem = CString::FromUtf8(pClass && pClass->m_lpszClassName ? pClass->m_lpszClassName : "");
    for (const char16_t* pszPart : {u"CFOP", u"CFO", u"CPX", u"Shape", u"Space", u"Control"})
        strStem.Replace(pszPart, u"");
    CString strLink;
    strLink.Format(u"Images/%s_%d_%d_%d%s", strStem.GetString(), nPage, nShape, nRecord,
                   format.strExtension.GetString());
    const CString strFolder = GetFolderFromPath(strPagePath);
    const CString strFile = strFolder + strLink;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(strFile.ToUtf8()), ec);

    // The page's logical unit is 1/72 inch.
    CRect rc = GetNormalRect();
    rc.NormalizeRect();
    const double dx = std::abs(static_cast<double>(rc.right - rc.left) * format.nResolutionX * (1.0 / 72));
    const double dy = std::abs(static_cast<double>(rc.bottom - rc.top) * format.nResolutionY * (1.0 / 72));
    if (!(dx >= 1 && dy >= 1) || dx * dy * 4 > static_cast<double>(GdiMaxImageBytes))
        return CString();
    const int cx = static_cast<int>(dx);
    const int cy = static_cast<int>(dy);

    CImageDC dc(cx, cy);
    const int nSaved = dc.SaveDC();
    // The window starts at the shape's top-left: the shape is drawn where it stands, so that a
    // position-protected shape is in the picture too and nothing of it changes.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(rc.left, rc.top);
    dc.SetWindowExt(rc.right - rc.left, rc.bottom - rc.top);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(cx, cy);
    OnDraw(&dc);
    dc.RestoreDC(nSaved);
    dc.Flush();
    const QImage* pPixels = dc.GetBitmap().GetImage();
    if (!pPixels)
        return CString();
    QImage image = pPixels->convertToFormat(QImage::Format_ARGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(format.nResolutionX / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(format.nResolutionY / 0.0254)));

    std::filesystem::create_directory(std::filesystem::path((strFolder + u"Images").ToUtf8()), ec);
    const CString strCodec = format.strCodec.IsEmpty() ? GdiMimeTypeForFile(strFile) : format.strCodec;
    if (strCodec.IsEmpty() || !GdiSaveImageFile(image, strFile, strCodec))
        return CString();
    return strLink;
}
