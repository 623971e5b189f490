// The drawing objects of the standard property objects.
#include "dc.h"
#include "afxjoints.h"
#include "gdiobj.h"
#include "property/fogdiobjects.h"
#include "property/fostdprops.h"
#include "support/foglobals.h"

namespace {

FOPictureBitmapMaker g_pfnPictureBitmap = nullptr;
AFX_JOINT("FOSetPictureBitmapMaker", g_pfnPictureBitmap == nullptr);

// Hollow, solid or pattern brushes by type; the stock null brush for other types.
CBrush* MakeTypedBrush(int nType, COLORREF crColor, COLORREF crPattern)
{
    auto* pBrush = new CBrush;
    if (nType == 0) {
        const LOGBRUSH lb{BS_NULL, crColor, 0};
        pBrush->CreateBrushIndirect(&lb);
    } else if (nType == 1) {
        pBrush->CreateSolidBrush(crColor);
    } else if (nType == 2) {
        pBrush->CreateSolidBrush(crPattern);
    } else if (nType >= 3 && nType <= 41) {
        const LOGBRUSH lb{BS_PATTERN, crPattern, reinterpret_cast<ULONG_PTR>(FOGetSharedPatternBitmap(nType - 3))};
        pBrush->CreateBrushIndirect(&lb);
    } else {
        pBrush->CreateStockObject(NULL_BRUSH);
    }
    return pBrush;
}

}  // namespace

void FOSetPictureBitmapMaker(FOPictureBitmapMaker pfnMaker) { g_pfnPictureBitmap = pfnMaker; }

CFOFillProperties::~CFOFillProperties() { delete m_pPictureBitmap; }

CBrush* CFOFillProperties::CreateBrush(CDC* pDC)
{
    if (m_nBrushType != 92)
        return MakeTypedBrush(m_nBrushType, m_crBkColor, m_crPatternColor);
    delete m_pPictureBitmap;
    m_pPictureBitmap = nullptr;
    if (m_pPicture && g_pfnPictureBitmap)
        m_pPictureBitmap = g_pfnPictureBitmap(m_pPicture, pDC);
    auto* pBrush = new CBrush;
    if (m_pPictureBitmap)
        pBrush->CreatePatternBrush(m_pPictureBitmap);
    else
        pBrush->CreateSolidBrush(m_crBkColor);
    return pBrush;
}

CBrush* CFOShadowProperties::CreateBrush()
{
    return MakeTypedBrush(m_nShadowBrushType, m_crShadowColor, m_crShadowPatternColor);
}

CFOFontProperties::CFOFontProperties(int nObjectId)
    : CFOBaseProperties(nObjectId),
      m_strFaceName(FOGetGlobalResources().m_strDefaultFontFace),
      m_fPointSize(FOGetGlobalResources().m_fDefaultFontPointSize),
      m_nHeight(FOPointSizeToHeight(FOGetGlobalResources().m_fDefaultFontPointSize, nullptr, TRUE))
{
}

CFont* CFOFontProperties::CreateFont(CDC* pDC)
{
    LOGFONT lf;
    FOFillLogFont(lf, m_strFaceName, m_bVertical, m_nHeight, m_fPointSize, m_nWeight, m_bItalic, m_bUnderline,
                  m_bStrikeOut, pDC);
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

int CFOFontProperties::PointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical)
{
    return FOPointSizeToHeight(fPointSize, pDC, bVertical);
}

int CFOFontProperties::HeightToPointSize(int nHeight, CDC* pDC, BOOL bVertical)
{
    return FOHeightToWholePoints(nHeight, pDC, bVertical);
}
