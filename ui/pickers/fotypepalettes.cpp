// The type palettes: bullets, gradients, brushes and textures.
#include "pickers/fotypepalettes.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "gradient/fogradient.h"
#include "imagelist.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "wnd.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

// Draws and steers four palettes: bullets, gradients, brushes and textures, laid out as grids of
// cells. Recalc has to run before Draw, since it gives the cells their values and then their
// rectangles. The selection is kept as a cell value, not an index, so painting, captions and arrow
// keys first look up the cell that holds it. The gradient and brush cells cache a GDI brush, which
// a new value or colour drops and the next GetBrush makes again. Painting a cell is bracketed by
// PrepareDC and RestoreDC, so its colours, brush and clipping do not reach the next one.
constexpr UINT kBulletBitmapId = 28071;
constexpr int kBulletImageSize = 90;
constexpr COLORREF kBulletMask = RGB(0, 255, 255);

const FOGlobalResources& TypeRes() { return FOGetGlobalResources(); }

// Eight pictures of bulleted lines on the cyan mask colour: none, circles, squares, diamonds,
// hollow squares, arrow heads, dots and four-point stars.
QImage BulletPictures()
{
    // One strip of eight 90-pixel tiles, 720 by 90. Tile n belongs to the cell with value n, so
    // the order of the cases below must match the cell order.
    QImage img(8 * kBulletImageSize, kBulletImageSize, QImage::Format_RGB32);
    // Must equal kBulletMask, the colour the image list treats as transparent.
    img.fill(QColor(0, 255, 255));
    QPainter p(&img);
    for (int n = 0; n < 8; ++n) {
        const int x0 = n * kBulletImageSize;
        for (int line = 0; line < 3; ++line) {
            // Lines sit at y 22, 46 and 70. The grey bar is 5 pixels tall and starts at y - 2, so
            // it is centred on the bullet.
            const int y = 22 + line * 24;
            p.fillRect(x0 + 34, y - 2, 46, 5, QColor(128, 128, 128));
            const QPointF c(x0 + 20, y);
            // Set again on every pass because cases 0 and 4 leave an outline pen and no brush
            // behind.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            switch (n) {
            case 0:
                // The "none" tile has one crossed circle, beside the middle line only.
                if (line == 1) {
                    p.setPen(QPen(Qt::black, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(c, 7, 7);
                    p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
                }
                break;
            case 1: p.drawEllipse(c, 5, 5); break;
            case 2: p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10)); break;
            case 3: p.drawPolygon(QPolygonF({c + QPointF(0, -6), c + QPointF(6, 0), c + QPointF(0, 6), c + QPointF(-6, 0)})); break;
            case 4:
                p.setPen(QPen(Qt::black, 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
                break;
            case 5: p.drawPolygon(QPolygonF({c + QPointF(-5, -6), c + QPointF(6, 0), c + QPointF(-5, 6)})); break;
            case 6: p.drawEllipse(c, 2.5, 2.5); break;
            default:
                p.drawPolygon(QPolygonF({c + QPointF(0, -7), c + QPointF(2, -2), c + QPointF(7, 0), c + QPointF(2, 2),
                                         c + QPointF(0, 7), c + QPointF(-2, 2), c + QPointF(-7, 0), c + QPointF(-2, -2)}));
                break;
            }
        }
    }
    return img;
}

void RegisterBulletBitmap()
{
    // The static initialiser runs the lambda once per process, so later calls cost nothing.
    static const bool s_done = [] {
        CBitmap probe;
        // A bitmap that already loads under this id is kept, and the drawn one is not registered.
        if (probe.LoadBitmap(kBulletBitmapId))
            return true;
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        // PNG is lossless, so the mask colour comes back exact and the transparent parts still
        // match it.
        BulletPictures().save(&buf, "PNG");
        GdiRegisterBitmapResource(kBulletBitmapId, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    }();
    (void)s_done;
}

void TypeFrame(CDC* pDC, const CRect& rc, COLORREF a, COLORREF b) { pDC->Draw3dRect(&rc, a, b); }

}  // namespace

// ---- Cells

void CFOTypeCellBase::Serialize(CArchive&) {}

BOOL CFOTypeCellBase::HitTest(CPoint point) { return m_rect.PtInRect(point); }

void CFOTypeCellBase::PrepareDC(CDC* pDC)
{
    // Pairs with RestoreDC(-1), which undoes the latest save. A Draw that calls one must call the
    // other, or saved states pile up on the device context.
    pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
}

void CFOTypeCellBase::RestoreDC(CDC* pDC) { pDC->RestoreDC(-1); }

void CFOTypeCellBase::SetValue(const int& nValue)
{
    m_nValue = nValue;
    // Runs even when the value is unchanged. Coloured cells drop their brush here, since the value
    // decides which brush they get.
    OnValueChanged();
}

void CFOTypeCellBase::DrawSunkenFrame(CDC* pDC, CRect r)
{
    const FOGlobalResources& g = TypeRes();
    TypeFrame(pDC, r, g.m_crBtnShadow, RGB(255, 255, 255));
    r.DeflateRect(1, 1);
    TypeFrame(pDC, r, RGB(0, 0, 0), g.m_crBtnFace);
}

void CFOTypeCellBase::DrawSelection(CDC* pDC)
{
    CRect r = m_rect;
    r.DeflateRect(2, 2);
    const COLORREF white = RGB(255, 255, 255);
    FOPaletteSelectionRings(pDC, r, white, TRUE, TypeRes().m_crActiveCaption, m_nInset, white, TRUE);
}

IMPLEMENT_SERIAL(CFOBulletTypeCellObj, CObject, 1 | VERSIONABLE_SCHEMA)

void CFOBulletTypeCellObj::Draw(CDC* pDC, CImageList* pImages)
{
    PrepareDC(pDC);
    pDC->FillSolidRect(&m_rect, TypeRes().m_crBtnFace);
    CRect r = m_rect;
    r.DeflateRect(m_nInset, m_nInset);
    CRect rcWhite = r;
    rcWhite.DeflateRect(1, 1);
    pDC->FillSolidRect(&rcWhite, RGB(255, 255, 255));
    // 45 is half of kBulletImageSize, so the picture is centred: a cell whose centre is x = 60
    // gets it at x = 15. The sunken frame comes afterwards to stay on top of the picture.
    if (pImages)
        pImages->Draw(pDC, m_nValue, CPoint((r.left + r.right) / 2 - 45, (r.top + r.bottom) / 2 - 45), ILD_TRANSPARENT);
    DrawSunkenFrame(pDC, r);
    RestoreDC(pDC);
}

void CFOBulletTypeCellObj::DrawSelection(CDC* pDC)
{
    CRect r = m_rect;
    r.DeflateRect(4, 4);
    const COLORREF active = TypeRes().m_crActiveCaption;
    FOPaletteSelectionRings(pDC, r, RGB(255, 255, 255), TRUE, active, m_nInset, active, FALSE);
}

// Defined here, where CBrush is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete.
CFOColoredTypeCellBase::~CFOColoredTypeCellBase() = default;

void CFOColoredTypeCellBase::SetForeColor(const COLORREF& crColor)
{
    ReleaseBrush();
    m_crFore = crColor;
}

void CFOColoredTypeCellBase::SetBackColor(const COLORREF& crColor)
{
    ReleaseBrush();
    m_crBack = crColor;
}

void CFOColoredTypeCellBase::ReleaseBrush()
{
    // m_pBrush may point at the owned brush, so both are cleared together; otherwise GetBrush
    // would hand out a deleted object.
    m_pOwnedBrush.reset();
    m_pBrush = nullptr;
}

// The pointer stays good only until the next change of value or colour, so callers should fetch it
// again and not keep it.
CBrush* CFOColoredTypeCellBase::GetBrush()
{
    if (!m_pBrush)
        m_pBrush = CreateBrush();
    return m_pBrush;
}

// The fallback is a stock object that the cell does not own. It goes into m_pBrush only, and
// m_pOwnedBrush stays empty so that nothing deletes it.
CBrush* CFOColoredTypeCellBase::CreateBrush() { return static_cast<CBrush*>(GetStockObject(NULL_BRUSH)); }

CRect CFOColoredTypeCellBase::BeginColored(CDC* pDC)
{
    pDC->SetBkColor(m_crBack);
    pDC->SetTextColor(m_crFore);
    // Overrides the transparent mode PrepareDC has just set, so this has to come after it.
    pDC->SetBkMode(OPAQUE);
    CRect r = m_rect;
    // Only left and top move in. Neighbouring cells share an edge, so this alone leaves a gap
    // between them: with inset 1, a cell from 50 to 100 paints from 51 to 100.
    r.left += m_nInset;
    r.top += m_nInset;
    return r;
}

IMPLEMENT_SERIAL(CFOGradientTypeCellObj, CObject, 1 | VERSIONABLE_SCHEMA)

void CFOGradientTypeCellObj::PrepareDC(CDC* pDC)
{
    CFOTypeCellBase::PrepareDC(pDC);
    // This class does not override CreateBrush, so the brush selected here is the stock hollow
    // one.
    pDC->SelectObject(GetBrush());
}

void CFOGradientTypeCellObj::Draw(CDC* pDC)
{
    PrepareDC(pDC);
    const CRect r = BeginColored(pDC);
    // Keeps the gradient inside this cell, whichever of the two routes below paints it.
    pDC->IntersectClipRect(&r);
    if (m_nValue >= 0 && m_nValue <= 19) {
        FODrawGradientRect(pDC, r, m_crBack, m_crFore, m_nValue, nullptr);
    } else if (CFOPVisualProxy* pProxy = FOGetVisualProxy()) {
        // ValueOfCell gives cells 20 to 35 the values 93 to 108, so the proxy receives 1 to 16.
        // The 92 here and the 73 there must change together. With no proxy these cells show just
        // their frame.
        pProxy->FillGradientRectEx(pDC, r, FALSE, m_nValue - 92, &m_crBack, &m_crFore, 0, nullptr, nullptr);
    }
    DrawSunkenFrame(pDC, r);
    // Lifts the cell's clip; RestoreDC then brings back the clipping that was in force before
    // PrepareDC.
    pDC->SelectClipRgn(nullptr);
    RestoreDC(pDC);
}

IMPLEMENT_SERIAL(CFOBrushTypeCellObj, CObject, 1 | VERSIONABLE_SCHEMA)

CFOBrushTypeCellObj::CFOBrushTypeCellObj()
{
    // Used when the string resource cannot be loaded, so the "no brush" cell still has a text.
    if (!m_strText.LoadString(28397))
        m_strText = u"None";
}

CBrush* CFOBrushTypeCellObj::CreateBrush()
{
    auto brush = std::make_unique<CBrush>();
    if (m_nValue == 0) {
        LOGBRUSH lb{};
        lb.lbStyle = BS_HOLLOW;
        lb.lbColor = m_crBack;
        brush->CreateBrushIndirect(&lb);
    } else if (m_nValue == 1) {
        brush->CreateSolidBrush(m_crBack);
    } else if (m_nValue == 2) {
        brush->CreateSolidBrush(m_crFore);
    } else if (m_nValue >= 3 && m_nValue <= 41) {
        // Values 3 to 41 map to patterns 0 to 38.
        CBitmap* pPattern = FOGetGlobalResources().GetPatternBitmap(m_nValue - 3);
        // On failure the half-made brush is destroyed with its unique_ptr and the stock brush is
        // returned. GetBrush caches that too, so the pattern is not tried again until ReleaseBrush
        // runs.
        if (!pPattern || !brush->CreatePatternBrush(pPattern))
            return CFOColoredTypeCellBase::CreateBrush();
    } else {
        return CFOColoredTypeCellBase::CreateBrush();
    }
    m_pOwnedBrush = std::move(brush);
    return m_pOwnedBrush.get();
}

void CFOBrushTypeCellObj::PrepareDC(CDC* pDC)
{
    CFOTypeCellBase::PrepareDC(pDC);
    // Selected after the base has saved the context, so RestoreDC takes the brush out again before
    // a later ReleaseBrush can delete it.
    pDC->SelectObject(GetBrush());
}

void CFOBrushTypeCellObj::Draw(CDC* pDC)
{
    PrepareDC(pDC);
    const CRect r = BeginColored(pDC);
    if (m_nValue == 0) {
        CRect rcText = r;
        rcText.DeflateRect(1, 1);
        pDC->FillSolidRect(&rcText, RGB(255, 255, 255));
        pDC->DrawText(m_strText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (m_nValue <= 41) {
        // Fills with the brush PrepareDC selected. The outline drawn by the current pen is then
        // covered by the sunken frame on the same edge pixels.
        pDC->Rectangle(&r);
    } else {
        pDC->IntersectClipRect(&r);
        // Values from 42 up are gradients counted from 0. The palette's own 42 cells hold 0 to 41
        // and do not get here.
        FODrawGradientRect(pDC, r, m_crBack, m_crFore, m_nValue - 42, nullptr);
    }
    DrawSunkenFrame(pDC, r);
    RestoreDC(pDC);
}

IMPLEMENT_SERIAL(CFOImageTypeCellObj, CObject, 1 | VERSIONABLE_SCHEMA)

void CFOImageTypeCellObj::Draw(CDC* pDC)
{
    PrepareDC(pDC);
    pDC->SetBkColor(m_crBack);
    pDC->SetTextColor(m_crFore);
    pDC->SetBkMode(OPAQUE);
    CRect r = m_rect;
    r.left += m_nInset;
    r.top += m_nInset;
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&r);
    // Without a visual proxy nothing fills the cell and only its frame is drawn.
    if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
        pProxy->FillTextureRect(pDC, r, TRUE, m_nValue, &rgn);
    DrawSunkenFrame(pDC, r);
    RestoreDC(pDC);
}

// ---- Palettes

CFOTypePaletteBase::CFOTypePaletteBase(UINT nSelectMessage, int nMargin, int nColumns, int nRows)
    : CFOPaletteControlBase(nSelectMessage, nMargin), m_nColumns(nColumns), m_nRows(nRows),
      m_crStrip(TypeRes().m_crActiveCaption)
{
}

BOOL CFOTypePaletteBase::CellHitTest(int nIndex, CPoint point) const
{
    return const_cast<CFOTypePaletteBase*>(this)->CellAt(nIndex).HitTest(point);
}

void CFOTypePaletteBase::LayoutCells()
{
    // Must precede any lookup by value, since the selection is matched against these values.
    // Coloured cells also lose their cached brushes here.
    for (int i = 0; i < GetCellCount(); ++i)
        CellAt(i).SetValue(ValueOfCell(i));
}

// Cuts strips off the area and gives the rest to the grid. For a captioned popup without a custom
// button, 200 pixels tall with margin 5, the grid runs from 5 + 10 = 15 to 195 - 36 = 159 and the
// caption from 170 to 198.
void CFOTypePaletteBase::Recalc()
{
    LayoutCells();
    CRect r = m_rcArea;
    r.DeflateRect(m_nMargin, m_nMargin);
    m_rcCustom.SetRectEmpty();
    if (m_bHasCustomArea) {
        m_rcCustom.SetRect(r.left, r.bottom - 18, r.right, r.bottom);
        // DrawCustomButton sets the button rectangle back to this copy.
        m_rcSavedCustom = m_rcCustom;
        // 18 pixels for the button and a 2-pixel gap above it.
        r.bottom -= 20;
    }
    if (m_bPopup)
        r.top += 10;
    if (HasCaption())
        r.bottom -= 36;
    LayoutGrid(r);
    if (HasCaption())
        m_rcCaption.SetRect(m_rcArea.left + 2, m_rcArea.bottom - 30, m_rcArea.right - 2, m_rcArea.bottom - 2);
}

void CFOTypePaletteBase::LayoutGrid(CRect rcGrid)
{
    m_rcGrid = rcGrid;
    const double w = rcGrid.Width(), h = rcGrid.Height();
    const double fx = 1.0 / m_nColumns, fy = 1.0 / m_nRows;
    // Edges are computed from the index instead of adding up a rounded width, so errors do not
    // build up and neighbours share an edge. With 200 pixels and 7 columns, the edges are 0, 28,
    // 57: the widths differ by a pixel.
    auto x = [&](int i) { return rcGrid.left + static_cast<int>(i * w * fx); };
    auto y = [&](int j) { return rcGrid.top + static_cast<int>(j * h * fy); };
    for (int i = 0; i < GetCellCount(); ++i) {
        // Cells run row by row: with 7 columns, cell 16 is column 2, row 2. The column count must
        // not be zero.
        const int col = i % m_nColumns, row = i / m_nColumns;
        CellAt(i).m_rect.SetRect(x(col), y(row), x(col + 1), y(row + 1));
    }
}

void CFOTypePaletteBase::DrawBackground(CDC* pDC)
{
    pDC->FillSolidRect(&m_rcArea, TypeRes().m_crBtnFace);
    if (m_bPopup) {
        const CRect rcStrip(m_rcArea.left + m_nMargin, m_rcArea.top + 4, m_rcArea.right - m_nMargin,
                            m_rcArea.top + 4 + m_nStripHeight);
        pDC->FillSolidRect(&rcStrip, m_crStrip);
    }
    DrawCellFrame(pDC, &m_rcArea, m_nFrameStyle);
}

BOOL CFOTypePaletteBase::CaptionFor(int nIndex, CString& strText) const
{
    if (nIndex < 0)
        return FALSE;
    // The number is the cell index, not the value: the gradient cell with value 93 reads
    // "Gradient20". The format must hold exactly one unsigned placeholder.
    strText.Format(m_strCaptionFormat.GetString(), static_cast<unsigned>(nIndex));
    return TRUE;
}

CString CFOTypePaletteBase::GetCaptionText() const
{
    CString strText;
    // The text counts only when CaptionFor answers TRUE, because an override may fill it and still
    // answer FALSE.
    if (!HasCaption() || !CaptionFor(FindCell(m_nSelected), strText))
        return CString();
    return strText;
}

void CFOTypePaletteBase::Draw(CDC* pDC)
{
    const FOGlobalResources& g = TypeRes();
    CFont* pOldFont = HasCaption() && g.m_fontGUI ? pDC->SelectObject(g.m_fontGUI.get()) : nullptr;
    DrawBackground(pDC);
    int nSelected = -1;
    for (int i = 0; i < GetCellCount(); ++i) {
        DrawCell(pDC, i);
        if (CellAt(i).m_nValue == m_nSelected)
            nSelected = i;
    }
    // Drawn after the loop so that neighbouring cells cannot paint over the rings.
    if (nSelected >= 0)
        CellAt(nSelected).DrawSelection(pDC);
    if (m_bHasCustomArea) {
        DrawCustomButton(pDC, FALSE);
        if (m_bCustomHot)
            DrawCustomFrame(pDC);
    }
    if (HasCaption()) {
        const COLORREF crBottom = g.m_bThemedDrawing && m_bPopup ? g.m_crBtnShadow : RGB(255, 255, 255);
        TypeFrame(pDC, m_rcCaption, g.m_crBtnShadow, crBottom);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        CString strText;
        // With no matching cell nSelected is -1, and the caption is an empty frame.
        if (CaptionFor(nSelected, strText)) {
            CRect rcText = m_rcCaption;
            pDC->DrawText(strText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        pDC->SetBkMode(nOldMode);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CFOTypePaletteBase::DrawCustomButton(CDC* pDC, BOOL)
{
    pDC->FillSolidRect(&m_rcCustom, TypeRes().m_crBtnFace);
    // Comes after the fill, which still uses the rectangle as it was; the text is placed by the
    // saved one.
    m_rcCustom = m_rcSavedCustom;
    if (m_strCustomText.IsEmpty())
        return;
    CRect rcText = m_rcSavedCustom;
    rcText.DeflateRect(2, 2);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld =
        pDC->SetTextColor(m_bCustomHot && !TypeRes().m_bThemedDrawing ? RGB(255, 255, 255) : RGB(0, 0, 0));
    pDC->DrawText(m_strCustomText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

void CFOTypePaletteBase::InvalidateSelectionExtras()
{
    // The caption names the selected cell, so it is out of date once the selection moves.
    if (HasCaption())
        InvalidateArea(m_rcCaption);
}

// A null pointer leaves that colour as it is. Cells that are not CFOColoredTypeCellBase, such as
// the image cells, are skipped even though they have colours of their own.
void CFOTypePaletteBase::SetCellColors(const COLORREF* pcrFore, const COLORREF* pcrBack)
{
    for (int i = 0; i < GetCellCount(); ++i) {
        auto* pCell = dynamic_cast<CFOColoredTypeCellBase*>(&CellAt(i));
        if (!pCell)
            continue;
        if (pcrFore)
            pCell->SetForeColor(*pcrFore);
        if (pcrBack)
            pCell->SetBackColor(*pcrBack);
    }
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->Invalidate(FALSE);
}

void CFOTypePaletteBase::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar < VK_CANCEL || nChar > VK_DOWN)
        return;
    const int nCount = GetCellCount(), C = m_nColumns;
    int i = FindCell(m_nSelected);
    // With nothing selected the keys start from cell 0, so Right goes to cell 1.
    if (i < 0)
        i = 0;
    const int c = i % C, r = i / C;
    const int nLastRow = (nCount - 1) / C;
    switch (nChar) {
    case VK_CANCEL:
    case VK_ESCAPE:
        // Escape and Return end a popup only; in a fixed palette they do nothing. Both return
        // early, so the message at the end is not posted.
        if (m_bPopup)
            NotifyCancel(static_cast<WPARAM>(m_nSelected), 0);
        return;
    case VK_RETURN:
        if (m_bPopup)
            NotifySelect(static_cast<WPARAM>(m_nSelected), 0);
        return;
    case VK_LEFT:
        // Left stops at the first cell, whereas Right wraps from the last cell to the first.
        if (i > 0)
            --i;
        break;
    case VK_RIGHT: i = i == nCount - 1 ? 0 : i + 1; break;
    // Up from the top row wraps to the same column of the last row: in the 6 by 6 gradients, cell
    // 2 goes to 5 * 6 + 2 = 32. The minimum keeps the index valid if the last row is not full.
    case VK_UP: i = r > 0 ? i - C : std::min(nLastRow * C + c, nCount - 1); break;
    // Down from the last row, or where no cell lies below, returns to the top of the column: cell
    // 32 goes to 2.
    case VK_DOWN: i = r < nLastRow && i + C < nCount ? i + C : c; break;
    default: return;
    }
    // Selection and message carry the value: moving to gradient cell 20 selects and posts 93.
    const int nValue = GetCellValue(i);
    SelectValue(nValue);
    Post(m_nSelectMessage, static_cast<WPARAM>(nValue), 0);
}

IMPLEMENT_SERIAL(CFOBulletTypeControl, CObject, 1 | VERSIONABLE_SCHEMA)

CFOBulletTypeControl::CFOBulletTypeControl() : CFOTypePaletteBase(FOWM_BULLET_SELECT, 8, 4, 2) {}

CFOBulletTypeControl::~CFOBulletTypeControl() = default;

void CFOBulletTypeControl::Recalc()
{
    // Has to come first, because the image list below loads the bitmap by this id.
    RegisterBulletBitmap();
    auto images = std::make_unique<CImageList>();
    // Each Recalc builds a new list. If that fails the old one is dropped too, and the cells are
    // drawn without pictures.
    if (images->Create(kBulletBitmapId, kBulletImageSize, 0, kBulletMask))
        m_pImages = std::move(images);
    else
        m_pImages.reset();
    CFOTypePaletteBase::Recalc();
}

void CFOBulletTypeControl::DrawCell(CDC* pDC, int nIndex)
{
    m_cells[static_cast<size_t>(nIndex)].Draw(pDC, m_pImages.get());
}

IMPLEMENT_SERIAL(CFOGradientTypeControl, CObject, 1 | VERSIONABLE_SCHEMA)

CFOGradientTypeControl::CFOGradientTypeControl() : CFOTypePaletteBase(FOWM_GRADIENT_SELECT, 5, 6, 6)
{
    m_strCaptionFormat = u"Gradient%u";
}

BOOL CFOGradientTypeControl::CaptionFor(int nIndex, CString& strText) const
{
    if (!CFOTypePaletteBase::CaptionFor(nIndex, strText))
        return FALSE;
    if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
        pProxy->GetGradientCaption(nIndex, &strText);
    return TRUE;
}

IMPLEMENT_SERIAL(CFOBrushTypeControl, CObject, 1 | VERSIONABLE_SCHEMA)

CFOBrushTypeControl::CFOBrushTypeControl() : CFOTypePaletteBase(FOWM_BRUSH_SELECT, 4, 7, 6)
{
    m_strCaptionFormat = u"Hatch%u";
    m_nStripHeight = 7;
    m_crStrip = TypeRes().m_crInactiveCaption;
}

BOOL CFOBrushTypeControl::CaptionFor(int nIndex, CString& strText) const
{
    // Filled in even when the answer is FALSE, so callers must go by the result and not by the
    // text.
    strText.Format(m_strCaptionFormat.GetString(), static_cast<unsigned>(nIndex));
    if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
        pProxy->GetHatchCaption(nIndex, &strText);
    // Cell 0 already shows its own text and gets no caption; -1, for no selection, gets none
    // either.
    return nIndex > 0;
}

void CFOBrushTypeControl::DrawBackground(CDC* pDC)
{
    const FOGlobalResources& g = TypeRes();
    // Only a themed popup has its own look; otherwise the base draws the background and its frame.
    if (!m_bPopup || !g.m_bThemedDrawing) {
        CFOTypePaletteBase::DrawBackground(pDC);
        return;
    }
    CRect rc = m_rcArea;
    rc.DeflateRect(1, 1);
    pDC->FillSolidRect(&rc, g.m_crBtnFace);
    rc.DeflateRect(1, 1);
    pDC->FillSolidRect(&rc, g.GetDerivedColor(4));
    CRect rcStrip(m_rcArea.left + m_nMargin, m_rcArea.top + 4, m_rcArea.right - m_nMargin,
                  m_rcArea.top + 4 + m_nStripHeight);
    pDC->FillSolidRect(&rcStrip, g.m_crBtnFace);
    // Leaves 40 pixels free at both ends: in an area 200 wide with margin 4, the strip runs from 4
    // to 196 and the gripper from 44 to 156.
    rcStrip.DeflateRect(40, 0);
    DrawGripper(pDC, rcStrip);
}

void CFOBrushTypeControl::DrawGripper(CDC* pDC, CRect rect)
{
    static const WORD kRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // Made on the first call and kept until the program ends; only the brush is made anew each
    // time.
    static CBitmap* s_pPattern = [] {
        auto* p = new CBitmap;
        // Rows of a one-bit bitmap are word aligned, so each row of 8 pixels takes one WORD.
        p->CreateBitmap(8, 8, 1, 1, kRows);
        return p;
    }();
    CBrush brush;
    brush.CreatePatternBrush(s_pPattern);
    const FOGlobalResources& g = TypeRes();
    // A brush from a one-bit bitmap takes its two colours from the context's text and background
    // colours, so they must be set before FillRect. They are put back afterwards for the drawing
    // that follows.
    const COLORREF crOldText = pDC->SetTextColor(g.m_crBtnShadow);
    const COLORREF crOldBk = pDC->SetBkColor(g.m_crBtnFace);
    pDC->FillRect(&rect, &brush);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBk);
}

IMPLEMENT_SERIAL(CFOImageTypeControl, CObject, 1 | VERSIONABLE_SCHEMA)

CFOImageTypeControl::CFOImageTypeControl() : CFOTypePaletteBase(FOWM_IMAGE_SELECT, 5, 5, 6)
{
    m_strCaptionFormat = u"Texture%u";
}

BOOL CFOImageTypeControl::CaptionFor(int nIndex, CString& strText) const
{
    // A negative index stops here, so the proxy is asked only about real cells.
    if (!CFOTypePaletteBase::CaptionFor(nIndex, strText))
        return FALSE;
    if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
        pProxy->GetTextureCaption(nIndex, &strText);
    return TRUE;
}
