#pragma once
// Helpers of the barcode tests: an owner for a bare renderer, drawing into images and PDF
// pages, and reading symbols back with zxing-cpp and zbarimg.
#include "../support/tempfolder.h"
#include "barcode/pxbarcoderenderer.h"
#include "dc.h"
#include "gdiplus.h"
#include "proxy/gdipluscache.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <QImage>

#include <cstdio>
#include <memory>
#include <string>

namespace barcodetest {

// Black bars and text in Liberation Sans (Arial) of 9 pixels.
class TestOwner : public BarcodeRendererOwner {
public:
    Gdiplus::Brush* GetBarBrush() override { return Black(); }
    Gdiplus::Brush* GetTextBrush() override { return Black(); }
    Gdiplus::Font* GetTextFont() override { return FOGetGdiPlusFontCache()->GetFont({m_fFont, m_strFace, m_nStyle}); }
    Gdiplus::Font* GetSmallTextFont() override { return FOGetGdiPlusFontCache()->GetFont({m_fFont - 2, u"Arial", 0}); }
    Gdiplus::Pen* GetRingPen(float fWidth) override
    {
        m_pen.SetWidth(fWidth);
        return &m_pen;
    }
    CString FormatDisplayText(const CString& s) override { return s; }
    int GetTextHorzAlign() override { return 1; }
    BOOL IsTextOnTop() override { return m_bTextOnTop; }
    void DescribeForErrors(CString& strShape, int& nRecord) override
    {
        strShape = u"Test";
        nRecord = 7;
    }

    float m_fFont = 9;
    CString m_strFace = u"Arial";
    int m_nStyle = 0;
    BOOL m_bTextOnTop = FALSE;

private:
    static Gdiplus::Brush* Black()
    {
        const BYTE a = 255;
        return FOGetGdiPlusBrushCache()->GetBrush(1, 0, 0, a, a);
    }
    Gdiplus::Pen m_pen{Gdiplus::Color(255, 0, 0, 0), 1};
};

struct Decoded {
    std::string text;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

inline Decoded Decode(const QImage& image, bool bPure = false)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setIsPure(bPure);
    hints.setTryCode39ExtendedMode(true);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                         static_cast<int>(gray.bytesPerLine())),
        hints);
    Decoded d;
    if (r.isValid()) {
        d.text = ZXing::TextUtfEncoding::ToUtf8(r.text());
        d.format = r.format();
    }
    return d;
}

// The symbol drawn into a white image with a margin of 20 pixels around the rectangle.
inline QImage Draw(BarcodeSymbolRenderer& renderer, int nWidth, int nHeight, int nDpi = 96)
{
    CImageDC dc(nWidth + 40, nHeight + 40, nDpi);
    renderer.DrawSymbol(&dc, CRect(20, 20, 20 + nWidth, 20 + nHeight));
    dc.Flush();
    return dc.GetImage()->copy();
}

// The first line zbarimg prints for the image ("TYPE:text"), empty when it reads nothing.
inline std::string Zbar(const QImage& image, const std::string& strOptions)
{
    TempFolder tmp;
    const std::string strPng = tmp / "symbol.png";
    image.save(QString::fromStdString(strPng));
    const std::string cmd = "zbarimg -q --nodbus " + strOptions + " '" + strPng + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof(buf), p))
            out += buf;
        ::pclose(p);
    }
    const std::size_t nl = out.find('\n');
    return nl == std::string::npos ? out : out.substr(0, nl);
}

// The pages of a PDF file as images at the resolution, through pdftoppm.
inline QImage PdfPage(const std::string& strPdf, int nDpi)
{
    const std::string strStem = strPdf + "-page";
    const std::string cmd = "pdftoppm -r " + std::to_string(nDpi) + " -png -singlefile '" + strPdf + "' '" + strStem + "'";
    if (std::system(cmd.c_str()) != 0)
        return QImage();
    return QImage(QString::fromStdString(strStem + ".png"));
}

}  // namespace barcodetest
