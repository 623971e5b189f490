// Tiles, rectangles and the whole page rendered into bitmaps off the screen, written as BMP and
// JPEG files or as an enhanced metafile that holds the page as one bitmap record, and the two
// export dialogs that choose among them by the file's extension.
#include "core/foviewcore.h"
#include "afxjoints.h"

#include "action/foactionres.h"
#include "bitmap/fobitmap.h"
#include "commdlg.h"
#include "dc.h"
#include "edit/foexportchooser.h"
#include "gdiobj.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "sysfile.h"
#include "winapp.h"

#include <QImage>

#include <uemf.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

constexpr int kExpBorder = 10;
// Renderings larger than this on either side are refused.
constexpr int kExpMaxSide = 20000;

class ExpWait {
public:
    ExpWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->BeginWaitCursor();
    }
    ~ExpWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->EndWaitCursor();
    }
    ExpWait(const ExpWait&) = delete;
    ExpWait& operator=(const ExpWait&) = delete;
};

// A memory DC prepared like the canvas (at its zoom, or at 100 percent), the area's top-left at
// the bitmap's origin; the drawing fills the bitmap, which then fills the picture. FALSE when no
// bitmap could be made.
// The bitmap is compatible with the reference DC, else with the screen: a fresh memory DC holds
// a one-bit bitmap, so one made compatible with it would lose every colour.
BOOL ExpRender(CFOViewCore& core, CFOBitmap* pBitmap, CDC* pRefDC, const CRect& rcArea, CSize size,
               const std::function<void(CDC*)>& draw, QImage* pImageOut = nullptr, BOOL bZoom = TRUE)
{
    if (!pBitmap || size.cx <= 0 || size.cy <= 0 || size.cx > kExpMaxSide || size.cy > kExpMaxSide)
        return FALSE;
    core.m_bDrawingToBitmap = TRUE;
    CImageDC screen(1, 1);
    CDC* pRef = pRefDC ? pRefDC : &screen;
    CDC dc;
    dc.CreateCompatibleDC(pRef);
    CBitmap bitmap;
    BOOL bMade = bitmap.CreateCompatibleBitmap(pRef, size.cx, size.cy);
    if (bMade) {
        CBitmap* pOld = dc.SelectObject(&bitmap);
        core.PrepareDC(&dc, bZoom);
        // The area's corner that lies top-left on the device: with the y axis up that is its
        // highest y.
        CRect rcDevice = rcArea;
        dc.LPtoDP(&rcDevice);
        rcDevice.NormalizeRect();
        const CPoint org = dc.GetViewportOrg();
        dc.SetViewportOrg(org.x - rcDevice.left, org.y - rcDevice.top);
        dc.FillSolidRect(rcArea, RGB(255, 255, 255));
        draw(&dc);
        dc.SelectObject(pOld);
        bMade = pBitmap->CreateFromHBitmap(&dc, &bitmap);
        if (pImageOut && bitmap.GetImage())
            *pImageOut = *bitmap.GetImage();
    }
    core.m_bDrawingToBitmap = FALSE;
    return bMade;
}

// The page rectangle plus the border on each axis.
CRect ExpPageArea(CFOViewCore& core)
{
    const CPoint o = core.GetCanvasOrigin();
    const CSize page = core.GetPageSize();
    return CRect(o.x, o.y, o.x + page.cx + kExpBorder, o.y + page.cy + kExpBorder);
}

// The logical size in device pixels at the canvas's zoom (or at 100 percent), at the resolution
// of the reference DC (the screen's when there is none).
CSize ExpDeviceSize(CFOViewCore& core, CSize size, CDC* pRefDC, BOOL bZoom = TRUE)
{
    CDC dc;
    dc.CreateCompatibleDC(pRefDC);
    core.PrepareDC(&dc, bZoom);
    dc.LPtoDP(&size);
    return CSize(std::abs(size.cx), std::abs(size.cy));
}

CString ExpLowerExt(const CString& strPath)
{
    const int nSlash = std::max(strPath.ReverseFind(u'/'), strPath.ReverseFind(u'\\'));
    const int nDot = strPath.ReverseFind(u'.');
    CString strExt = nDot > nSlash ? strPath.Mid(nDot + 1) : CString();
    strExt.MakeLower();
    return strExt;
}

}  // namespace

int CFOViewCore::RenderTileBitmap(CFOBitmap* pBitmap, CDC* pRefDC, const int* pnTile, int)
{
    if (!m_pModel || !pnTile)
        return 0;
    m_nTileIndex = *pnTile;
    RECT rc{};
    GetTileRect(&rc, &m_nTileIndex, &m_sizeTile);
    CRect area(rc);
    area.NormalizeRect();
    ExpRender(*this, pBitmap, pRefDC, area, m_sizeTile, [&](CDC* pDC) {
        m_pModel->CollectVisibleShapes(area);
        DrawTile(pDC);
        m_pModel->ClearDrawList();
    });
    return 0;
}

BOOL CFOViewCore::SaveTileAsBMP(const CString& strPath, const int* pnTile, int nUnused)
{
    ExpWait wait;
    CFOBitmap bitmap;
    RenderTileBitmap(&bitmap, nullptr, pnTile, nUnused);
    return bitmap.SaveBMPFile(strPath.GetString());
}

BOOL CFOViewCore::SaveTileAsJPEG(const CString& strPath, const int* pnTile, int nUnused)
{
    ExpWait wait;
    CFOBitmap bitmap;
    RenderTileBitmap(&bitmap, nullptr, pnTile, nUnused);
    return bitmap.SaveJPEGFile(strPath.GetString());
}

int CFOViewCore::RenderRectBitmap(CFOBitmap* pBitmap, CDC* pRefDC, const CRect& rcLogical)
{
    if (!m_pModel)
        return 0;
    CRect area = rcLogical;
    area.NormalizeRect();
    area.IntersectRect(area, ExpPageArea(*this));
    if (area.IsRectEmpty())
        return 0;
    // Neither grid nor margin lines nor ports; the page's settings come back afterwards.
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    const BOOL bGrid = pForm ? pForm->m_bWithGrid : FALSE;
    const BOOL bMargin = pForm ? pForm->m_bWithMargin : FALSE;
    const int bPorts = m_pModel->GetPageOptionA();
    if (pForm) {
        pForm->m_bWithGrid = FALSE;
        pForm->m_bWithMargin = FALSE;
    }
    m_pModel->ShowPorts(FALSE);
    ExpRender(*this, pBitmap, pRefDC, area, ExpDeviceSize(*this, area.Size(), pRefDC), [&](CDC* pDC) {
        m_pModel->CollectVisibleShapes(area);
        DrawRectPart(pDC, &area);
        m_pModel->ClearDrawList();
    });
    if (pForm) {
        pForm->m_bWithGrid = bGrid;
        pForm->m_bWithMargin = bMargin;
    }
    m_pModel->ShowPorts(bPorts);
    return 0;
}

BOOL CFOViewCore::SaveRectAsBMP(const CString& strPath, const CRect& rcLogical)
{
    ExpWait wait;
    CFOBitmap bitmap;
    RenderRectBitmap(&bitmap, nullptr, rcLogical);
    return bitmap.SaveBMPFile(strPath.GetString());
}

BOOL CFOViewCore::SaveRectAsJPEG(const CString& strPath, const CRect& rcLogical)
{
    ExpWait wait;
    CFOBitmap bitmap;
    RenderRectBitmap(&bitmap, nullptr, rcLogical);
    return bitmap.SaveJPEGFile(strPath.GetString());
}

int CFOViewCore::RenderPageBitmap(CFOBitmap* pBitmap, CDC* pRefDC)
{
    if (!m_pModel)
        return 0;
    const CRect area = ExpPageArea(*this);
    return ExpRender(*this, pBitmap, pRefDC, area, ExpDeviceSize(*this, area.Size(), pRefDC), [&](CDC* pDC) {
        DrawPageBackdrop(pDC, &area);
        m_pModel->CollectVisibleShapes(area);
        m_pModel->DrawVisibleShapes(pDC);
        m_pModel->ClearDrawList();
    });
}

BOOL CFOViewCore::SavePageAsBMP(const CString& strPath)
{
    ExpWait wait;
    CFOBitmap bitmap;
    RenderPageBitmap(&bitmap, nullptr);
    return bitmap.SaveBMPFile(strPath.GetString());
}

BOOL CFOViewCore::SavePageAsJPEG(const CString& strPath)
{
    ExpWait wait;
    CFOBitmap bitmap;
    RenderPageBitmap(&bitmap, nullptr);
    return bitmap.SaveJPEGFile(strPath.GetString());
}

BOOL CFOViewCore::WritePageEMF(std::vector<BYTE>& bytes, const CString&)
{
    bytes.clear();
    if (!m_pModel)
        return FALSE;
    // The page drawn for output into a bitmap of its screen pixels, at its own size whatever the
    // canvas's zoom.
    const CPoint o = GetCanvasOrigin();
    const CSize page = GetPageSize();
    const CRect area(o, page);
    const CSize px = ExpDeviceSize(*this, page, nullptr, FALSE);
    CFOBitmap picture;
    QImage drawn;
    if (!ExpRender(*this, &picture, nullptr, area, px, [&](CDC* pDC) { DrawPageForOutput(pDC); }, &drawn, FALSE) ||
        drawn.isNull())
        return FALSE;
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32).mirrored();  // bottom-up rows
    const int cx = image.width(), cy = image.height();

    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    if (emf_start("/dev/null", 4096, 4096, &et) != 0)
        return FALSE;
    if (emf_htable_create(16, 16, &eht) != 0) {
        emf_free(&et);
        return FALSE;
    }
    auto add = [&](char* rec) { return rec && emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, 1) == 0; };
    // The frame in hundredths of a millimetre from the screen's 96 pixels an inch.
    const U_RECTL bounds = rectl_set(pointl_set(0, 0), pointl_set(cx - 1, cy - 1));
    const U_RECTL frame =
        rectl_set(pointl_set(0, 0), pointl_set(static_cast<int32_t>(std::lround(cx * 2540.0 / 96.0)),
                                                static_cast<int32_t>(std::lround(cy * 2540.0 / 96.0))));
    bool bOk = add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(1920, 1080), sizel_set(508, 286), 0));
    U_BITMAPINFOHEADER header = bitmapinfoheader_set(cx, cy, 1, U_BCBM_COLOR32, U_BI_RGB, 0, 3780, 3780, 0, 0);
    PU_BITMAPINFO pInfo = bitmapinfo_set(header, nullptr);
    const uint32_t nPixelBytes = static_cast<uint32_t>(cx) * static_cast<uint32_t>(cy) * 4;
    std::vector<char> pixels(nPixelBytes);
    for (int y = 0; y < cy; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * cx * 4, image.constScanLine(y),
                    static_cast<std::size_t>(cx) * 4);
    bOk = bOk && add(U_EMRSTRETCHDIBITS_set(bounds, pointl_set(0, 0), pointl_set(cx, cy), pointl_set(0, 0),
                                            pointl_set(cx, cy), U_DIB_RGB_COLORS, U_SRCCOPY, pInfo, nPixelBytes,
                                            pixels.data()));
    free(pInfo);
    bOk = bOk && add(U_EMREOF_set(0, nullptr, et));
    // Finishing fills in the header's totals; the bytes are taken from the buffer.
    bOk = bOk && emf_finish(et, eht) == 0;
    if (bOk)
        bytes.assign(reinterpret_cast<const BYTE*>(et->buf), reinterpret_cast<const BYTE*>(et->buf) + et->used);
    emf_free(&et);
    emf_htable_free(&eht);
    return bOk && !bytes.empty();
}

BOOL CFOViewCore::SavePageAsEMF(const CString& strPath)
{
    ExpWait wait;
    std::vector<BYTE> bytes;
    if (!WritePageEMF(bytes, CString()))
        return FALSE;
    return WriteFileReplacing(strPath, bytes.data(), bytes.size(), nullptr);
}

void CFOViewCore::DrawPageOutput(CDC* pDC)
{
    if (!pDC || !m_pModel || m_bUpdateLock)
        return;
    const CRect rc = m_pModel->GetCanvasRect();
    if (rc.IsRectEmpty())
        return;
    m_pModel->DrawMasterBand(pDC, rc);
    const int bPorts = m_pModel->GetPageOptionA();
    m_pModel->ShowPorts(FALSE);
    m_pModel->DrawShapesInRectPrint(pDC, rc);
    m_pModel->ShowPorts(bPorts);
}

CPoint* CFOViewCore::NearestGridPoint(CPoint* pOut, const CPoint& pt)
{
    if (!pOut)
        return pOut;
    *pOut = pt;
    if (!m_pModel)
        return pOut;
    const CPoint o = m_pModel->GetCanvasRect().TopLeft();
    // The spacings unrounded: rounded ones drift off the grid lines far from the origin.
    const int nUnit = m_pModel->GetMeasureUnitValue();
    double sx = m_pModel->GetGridX(), sy = m_pModel->GetGridY();
    m_pModel->UnitToLogical(nUnit, sx, 0);
    m_pModel->UnitToLogical(nUnit, sy, 1);
    if (sx <= 0 || sy <= 0)
        return pOut;
    const double gx = std::floor((pt.x - o.x) / sx) * sx + o.x;
    const double gy = std::floor((pt.y - o.y) / sy) * sy + o.y;
    const double cand[4][2] = {{gx, gy}, {gx + sx, gy}, {gx, gy + sy}, {gx + sx, gy + sy}};
    int nBest = 0;
    double dBest = 0;
    for (int i = 0; i < 4; ++i) {
        const double dx = cand[i][0] - pt.x, dy = cand[i][1] - pt.y, d = dx * dx + dy * dy;
        if (i == 0 || d < dBest) {
            nBest = i;
            dBest = d;
        }
    }
    *pOut = CPoint(static_cast<int>(std::lround(cand[nBest][0])), static_cast<int>(std::lround(cand[nBest][1])));
    return pOut;
}

// ---------------------------------------------------------------------------------------
// The export file chooser

namespace {

// The platform's save dialog: each type's parenthesised pattern becomes its filter.
class ExpDialogChooser : public FOExportFileChooser {
public:
    BOOL ChooseExportFile(CWnd* pParent, const CString& strTitle, const CString& strTypes, const CString& strName,
                          CString& strPath) override
    {
        CString strFilter;
        int nStart = 0;
        while (nStart <= strTypes.GetLength()) {
            int nEnd = strTypes.Find(u'|', nStart);
            if (nEnd < 0)
                nEnd = strTypes.GetLength();
            const CString strType = strTypes.Mid(nStart, nEnd - nStart);
            const int nOpen = strType.Find(u'('), nClose = strType.Find(u')');
            if (!strType.IsEmpty())
                strFilter += strType + u"|" + (nClose > nOpen ? strType.Mid(nOpen + 1, nClose - nOpen - 1) : CString(u"*.*")) + u"|";
            nStart = nEnd + 1;
        }
        CFileDialog dlg(FALSE, nullptr, strName.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        (strFilter + u"|").GetString(), pParent);
        dlg.m_ofn.strTitle = strTitle;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strPath = dlg.GetPathName();
        return !strPath.IsEmpty();
    }
};

FOExportFileChooser*& ExpChooserSlot()
{
    static FOExportFileChooser* pChooser = nullptr;
    return pChooser;
}
AFX_JOINT("FOSetExportFileChooser", ExpChooserSlot() == nullptr);

// A picture that could not be made (too large at this zoom) or written says so.
void ExpReportFailure(const CString& strPath)
{
    AfxMessageBox(CString(u"The picture could not be saved to ") + strPath +
                      u": it is too large at this zoom, or the file cannot be written.",
                  MB_ICONWARNING);
}

}  // namespace

FOExportFileChooser& FOGetExportFileChooser()
{
    static ExpDialogChooser dialog;
    FOExportFileChooser* p = ExpChooserSlot();
    return p ? *p : dialog;
}

FOExportFileChooser* FOSetExportFileChooser(FOExportFileChooser* pChooser)
{
    FOExportFileChooser* pOld = ExpChooserSlot();
    ExpChooserSlot() = pChooser;
    return pOld;
}

void CFOViewCore::ExportRectDialog(const CRect& rcLogical)
{
    if (rcLogical.IsRectEmpty())
        return;
    CString strPath;
    if (!FOGetExportFileChooser().ChooseExportFile(m_pHostWnd, FOActionString(IDS_FOCMD_EXPORT),
                                                   u"Bitmap File (*.bmp)|Jpeg File (*.jpg)|Dib File (*.dib)", u"*.bmp",
                                                   strPath))
        return;
    const BOOL bSaved = ExpLowerExt(strPath) == u"jpg" ? SaveRectAsJPEG(strPath, rcLogical) : SaveRectAsBMP(strPath, rcLogical);
    if (!bSaved)
        ExpReportFailure(strPath);
}

void CFOViewCore::ExportPageDialog()
{
    CString strPath;
    if (!FOGetExportFileChooser().ChooseExportFile(
            m_pHostWnd, FOActionString(IDS_FOCMD_EXPORT),
            u"Bitmap File (*.bmp)|Jpeg File (*.jpg)|Dib File (*.dib)|Meta File (*.emf)", u"*.bmp", strPath))
        return;
    const CString strExt = ExpLowerExt(strPath);
    if (strExt.IsEmpty())
        strPath += u".bmp";
    BOOL bSaved = FALSE;
    if (strExt == u"emf")
        bSaved = SavePageAsEMF(strPath);
    else if (strExt == u"jpg")
        bSaved = SavePageAsJPEG(strPath);
    else
        bSaved = SavePageAsBMP(strPath);
    if (!bSaved)
        ExpReportFailure(strPath);
}
