// A table cell's drawing, text layout, displayed text, HTML block and picture.
#include "fotablecell.h"

#include "fotableshape.h"

#include "coll.h"
#include "dc.h"
#include "dc/fodc.h"
#include "gdiobj.h"
#include "imagecodec.h"
#include "geom/fogeom.h"
#include "page/fodatamodel.h"
#include "proxy/visualproxy.h"
#include "shape/fohtmlcss.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Both the paper colour of a cell under edit and the text colour on the selection highlight.
constexpr COLORREF kWhite = 0xFFFFFF;
// The largest picture file a cell reads.
constexpr std::uintmax_t kMaxPictureBytes = 64u * 1024u * 1024u;

// Only a blank, CR and LF end a word. A tab counts as part of the word around it and is measured
// with it.
bool IsBreakChar(TCHAR ch) { return ch == u' ' || ch == u'\r' || ch == u'\n'; }

// The text with the characters that mean something in HTML written as entities.
CString EscapeHtml(const CString& strText)
{
    // The text is walked once and the result built apart from it, so the ampersand of an entity
    // just written is not escaped again: "a<b & c" gives "a&lt;b &amp; c". Both quote characters
    // are covered, so the result also fits inside a quoted attribute.
    CString out;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const TCHAR ch = strText[i];
        switch (ch) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&#39;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// A face name fit for a style attribute: letters, digits, blanks and hyphens only, else the
// kit's default face.
CString SafeFaceName(const CString& strFace)
{
    // GetHtml puts the name between single quotes inside a double-quoted style attribute, so one
    // quote, semicolon or angle bracket would end the value early. A single character outside the
    // set rejects the whole name, and so does an empty name; nothing is stripped out.
    bool ok = !strFace.IsEmpty();
    for (int i = 0; ok && i < strFace.GetLength(); ++i) {
        const TCHAR ch = strFace[i];
        ok = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
             ch == u' ' || ch == u'-';
    }
    return ok ? strFace : FOGetGlobalResources().m_strDefaultFontFace;
}

// The path of a picture file under one of the roots; empty when it is in none of them, is
// not a regular file or is too large.
std::filesystem::path ResolvePicture(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The roots are tried in the caller's order and the first one that yields a fitting file wins.
    // An error from the file system only skips that root, because every call takes the error code
    // instead of throwing.
    for (const fs::path& rootIn : roots) {
        // A page path without a folder part has an empty parent path, which arrives here as an
        // empty root.
        if (rootIn.empty())
            continue;
        const fs::path root = fs::weakly_canonical(rootIn, ec);
        if (ec)
            continue;
        // An absolute name is taken as it is but must still lie under the root, while a relative
        // one is appended to it. Links and ".." are resolved before the comparison, so it is the
        // real location that counts.
        const fs::path candidate = fs::weakly_canonical(file.is_absolute() ? file : root / file, ec);
        if (ec)
            continue;
        // With root /t, the name "../x.png" resolves to /x.png, whose relative path starts with
        // ".." and is refused; "sub/x.png" stays below the root and passes. An empty result means
        // that the two paths have no relative form.
        auto rel = candidate.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..")
            continue;
        if (!fs::is_regular_file(candidate, ec) || ec)
            continue;
        const auto size = fs::file_size(candidate, ec);
        if (ec || size > kMaxPictureBytes)
            continue;
        return candidate;
    }
    return {};
}

}  // namespace

// Vertical alignment is given only together with DT_SINGLELINE, so wrapped text starts at the top
// of the cell whatever m_nVertAlign says. DrawCellText places the lines by these flags, and
// BreakTextIntoLines reads them to decide whether to break at all.
UINT CFOPTableCell::GetTextFormat() const
{
    const UINT nHorz = m_nHorzAlign == 1 ? DT_CENTER : m_nHorzAlign == 2 ? DT_RIGHT : DT_LEFT;
    if (m_bWordWrap)
        return DT_WORDBREAK | nHorz;
    const UINT nVert = m_nVertAlign == 1 ? DT_VCENTER : m_nVertAlign == 2 ? DT_BOTTOM : 0u;
    return DT_SINGLELINE | nHorz | nVert;
}

// Sets up brush, font and colours, then hands over to one of the two body methods. The saved DC
// state brackets everything, so the body methods may leave objects selected. bEditing travels on
// as the mode, and GetDisplayText compares it with 1, so the caller has to pass TRUE and not just
// some non-zero value.
void CFOPTableCell::Draw(CDC* pDC, BOOL bEditing, CFOPTableShape* pTable)
{
    const int nSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SelectObject(GetFillBrush(pDC));
    pDC->SelectStockObject(NULL_PEN);
    if (m_nFillType < 42)
        pDC->SetBkMode(m_bPatternTransparent ? TRANSPARENT : OPAQUE);
    else
        pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(m_crFill);
    pDC->SetTextColor(m_crPattern);

    // Without a table, or with a model of another class, the page is null; the cell then counts as
    // not in design mode and shows its text unchanged.
    CFODataModel* pPage = pTable ? dynamic_cast<CFODataModel*>(pTable->GetModel()) : nullptr;
    const BOOL bDesign = pPage ? pPage->IsDesignMode() : FALSE;

    pDC->SelectObject(GetCellFont(nullptr));
    pDC->SetTextColor(m_crPattern);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // A printout ignores both selection and editing: mode 0 makes even an editable cell print its
    // evaluated text.
    if (pDC->IsPrinting())
        DrawBody(pDC, 0, pPage);
    else if (bDesign && m_bSelected)
        DrawSelectedBody(pDC, bEditing, pPage);
    else
        DrawBody(pDC, bEditing, pPage);
    pDC->SetBkMode(nOldMode);
    // This has to come before ReleaseFont, because the cell's font stays selected in the DC until
    // the saved state is back. With shared fonts switched on, the font is kept for the next
    // drawing.
    pDC->RestoreDC(nSaved);
    if (!FOGetShareCellFonts())
        ReleaseFont();
}

// Paints from back to front: fill, the proxy's own cell drawing, picture, text. A later step
// covers an earlier one, so the order decides what stays visible.
void CFOPTableCell::DrawBody(CDC* pDC, int nMode, CFODataModel* pPage)
{
    CRect r(m_Frame.m_rcCell);
    r.NormalizeRect();
    r.OffsetRect(1, 1);
    const POINT pts[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // The null pen keeps the fill from getting an outline; the border lines are not part of the
    // body.
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    if (pProxy)
        pProxy->FillPolygon(pDC, pts, 4, m_crFill, m_crPattern, static_cast<UINT>(m_nFillType), GetFillBrush(pDC));
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pProxy)
        pProxy->OnDrawTableCell(pDC, r, m_nRow, m_nCol);
    DrawPicture(pDC, r);
    const CString strText = GetCellText();
    if (!strText.IsEmpty())
        DrawCellText(pDC, GetDisplayText(pPage, nMode, strText), &r, &m_crText, GetTextFormat());
}

void CFOPTableCell::DrawSelectedBody(CDC* pDC, int nMode, CFODataModel* pPage)
{
    CRect r(m_Frame.m_rcCell);
    r.NormalizeRect();
    r.OffsetRect(1, 1);
    // While the table is edited, a selected cell is just a white box with a black edge, without
    // picture or text. The return comes before any DC state has been changed, so there is nothing
    // to put back.
    if (nMode) {
        pDC->FillSolidRect(&r, kWhite);
        pDC->Draw3dRect(&r, 0, 0);
        return;
    }
    const COLORREF crOldText = pDC->SetTextColor(kWhite);
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    // Uses the brush that Draw has selected. The highlight then goes into a rectangle one unit
    // smaller on each side, which leaves a rim of the cell's own fill around it.
    pDC->Rectangle(&r);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    CRect inner = r;
    inner.DeflateRect(1, 1);
    pDC->FillSolidRect(&inner, FOGetGlobalResources().m_crHighlight);
    DrawPicture(pDC, r);
    const CString strText = GetCellText();
    if (!strText.IsEmpty()) {
        const COLORREF crWhite = kWhite;
        // Mode 0 is passed, so a selected cell shows the evaluated text, in white instead of
        // m_crText.
        DrawCellText(pDC, GetDisplayText(pPage, 0, strText), &r, &crWhite, GetTextFormat());
    }
    pDC->SetTextColor(crOldText);
    pDC->DrawFocusRect(&r);
}

void CFOPTableCell::DrawPicture(CDC* pDC, const RECT& rc)
{
    if (m_strImageFile.IsEmpty())
        return;
    // The file is read at the first drawing and the decoded image kept. After a failed load
    // m_pImage is still null, so the next drawing tries again.
    if (!m_pImage)
        LoadPicture();
    if (!m_pImage)
        return;
    // The picture's size in HIMETRIC at the display's 96 pixels an inch, then in pixels of
    // this DC.
    const int hmW = MulDiv(m_pImage->width(), 2540, 96);
    const int hmH = MulDiv(m_pImage->height(), 2540, 96);
    // A picture 96 pixels wide is 2540 HIMETRIC, one inch, and so becomes 96 pixels on a 96 dpi
    // display and 600 on a 600 dpi printer. The members are computed anew at each drawing, since
    // the DC may differ.
    m_nPictureWidth = MulDiv(pDC->GetDeviceCaps(LOGPIXELSX), hmW, 2540);
    m_nPictureHeight = MulDiv(pDC->GetDeviceCaps(LOGPIXELSY), hmH, 2540);
    CRect target(rc);
    target.DeflateRect(1, 1);
    // The picture is shrunk to the cell but not enlarged beyond its own size. Each axis is limited
    // separately: 200 x 50 in a space of 100 x 80 is drawn as 100 x 50.
    if (target.right > target.left + m_nPictureWidth)
        target.right = target.left + m_nPictureWidth;
    if (target.bottom > target.top + m_nPictureHeight)
        target.bottom = target.top + m_nPictureHeight;
    if (target.IsRectEmpty())
        return;
    // Through a bitmap DC of the picture, stretched into the target.
    const QImage rgb = m_pImage->convertToFormat(QImage::Format_RGB32);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = rgb.width();
    // The negative height marks the rows as running top-down, the order in which QImage delivers
    // them; a positive one would turn the picture upside down.
    bmi.bmiHeader.biHeight = -rgb.height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> bits(static_cast<size_t>(rgb.width()) * rgb.height() * 4);
    // Rows are copied one at a time into a tightly packed buffer, so the result does not depend on
    // the stride of the image. Four bytes a pixel also keeps each row on the 4-byte boundary that
    // a DIB needs.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(bits.data() + static_cast<size_t>(y) * rgb.width() * 4, rgb.constScanLine(y),
                    static_cast<size_t>(rgb.width()) * 4);
    pDC->StretchDIBits(target.left, target.top, target.Width(), target.Height(), 0, 0, rgb.width(), rgb.height(),
                       bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
}

void CFOPTableCell::LoadPicture()
{
    // The old image goes first, so after a failure at any later step the cell has no picture
    // instead of the former one.
    ReleasePicture();
    if (m_strImageFile.IsEmpty())
        return;
    namespace fs = std::filesystem;
    std::vector<fs::path> roots;
    CFODataModel* pPage = m_pTable ? dynamic_cast<CFODataModel*>(m_pTable->GetModel()) : nullptr;
    // The page's own folder comes before its two subfolders, and the kit's graphics folder comes
    // last, so a file beside the page hides one of the same name further down. A page without a
    // path leaves only the graphics folder.
    if (pPage && !pPage->GetFilePath().IsEmpty()) {
        const fs::path folder = fs::path(pPage->GetFilePath().ToUtf8()).parent_path();
        roots.push_back(folder);
        roots.push_back(folder / "Pictures");
        roots.push_back(folder / "Images");
    }
    const CString& strGraphics = FOGetGlobalResources().m_strGraphicsFolder;
    if (!strGraphics.IsEmpty())
        roots.push_back(fs::path(strGraphics.ToUtf8()));
    const fs::path file = ResolvePicture(fs::path(m_strImageFile.ToUtf8()), roots);
    if (file.empty())
        return;
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        return;
    // Read as large as the file is, not as large as a picture may be.
    if (in.size() > static_cast<qint64>(kMaxPictureBytes))
        return;
    const QByteArray data = in.readAll();
    // The size is tested again on the bytes really read, because the file may have grown since its
    // size was asked.
    if (data.size() > static_cast<qsizetype>(kMaxPictureBytes))
        return;
    // Raster formats only, told by the content, not by the name.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    static const QByteArray kRaster[] = {"png", "jpeg", "jpg", "bmp", "gif", "tiff", "tif"};
    static const QByteArray kNetpbm[] = {"pbm", "pgm", "ppm"};
    // An unrecognised content gives an empty format name, which is in neither list, so the image
    // stays null and nothing is kept.
    const QByteArray format = reader.format();
    QImage image;
    if (std::find(std::begin(kRaster), std::end(kRaster), format) != std::end(kRaster)) {
        // The picture loader's checks: the file's structure, and no frame larger than the budget.
        std::vector<QImage> frames;
        // Only the first frame of a file with several is used, so an animated GIF shows as a still
        // picture.
        if (GdiLoadImageFramesFromData(data.constData(), static_cast<std::size_t>(data.size()), frames) && !frames.empty())
            image = frames.front();
    } else if (std::find(std::begin(kNetpbm), std::end(kNetpbm), format) != std::end(kNetpbm)) {
        // The header states the size: nothing larger than a picture may take, nor than the file's
        // samples can fill, is decoded (P1-P3 write each sample as text, P4-P6 as bytes).
        const QSize size = reader.size();
        // Four bytes a pixel is what the decoded image takes; the 4LL makes the product 64 bits
        // wide before the sides are multiplied.
        if (size.isEmpty() || 4LL * size.width() * size.height() > GdiMaxImageBytes)
            return;
        const long long nPixels = 1LL * size.width() * size.height();
        // The second byte of these formats is the digit of their "P1" to "P6" mark.
        const char kind = data.size() > 1 ? data[1] : '0';
        // The smallest data size that can hold the stated pixels, header left out. P4 packs eight
        // pixels into a byte and pads each row: width 10 gives (10 + 7) / 8 = 2 bytes a row. A P2
        // sample needs at least a digit and a separator, hence 2 a pixel, and P3 has three such
        // samples, hence 6.
        const long long nLeast = kind == '4'   ? (size.width() + 7LL) / 8 * size.height()
                                 : kind == '5' ? nPixels
                                 : kind == '6' ? 3 * nPixels
                                 : kind == '1' ? nPixels
                                 : kind == '2' ? 2 * nPixels
                                               : 6 * nPixels;
        if (data.size() < nLeast)
            return;
        image = reader.read();
    }
    if (image.isNull())
        return;
    m_pImage = new QImage(std::move(image));
}

// Breaks the text with the font selected in the DC, measures the lines, places the block by
// nFormat and draws line by line under a clip. The line breaks follow GetTextFormat and not
// nFormat, so the two should agree. The answer is 0 on every path and says nothing about the
// height.
int CFOPTableCell::DrawCellText(CDC* pDC, const CString& strText, const RECT* pRect, const COLORREF* pcrColor,
                                UINT nFormat)
{
    if (strText.IsEmpty())
        return 0;
    CRect r(*pRect);
    r.NormalizeRect();
    const int nMid = FOMidClamped(r.top, r.bottom);
    const BOOL bFlipped = FOIsYAxisInverted(pDC);
    const int nSaved = pDC->SaveDC();
    // Cell text is never turned: a turned font is replaced by an upright copy meanwhile.
    CFont upright;
    if (CFont* pCurrent = pDC->GetCurrentFont()) {
        LOGFONT lf{};
        // The replacement must be selected before the text is broken and measured, otherwise the
        // widths would belong to the turned font. RestoreDC deselects it again before the local
        // font object is destroyed.
        if (pCurrent->GetLogFont(&lf) && (lf.lfEscapement != 0 || lf.lfOrientation != 0)) {
            lf.lfEscapement = 0;
            lf.lfOrientation = 0;
            if (upright.CreateFontIndirect(&lf))
                pDC->SelectObject(&upright);
        }
    }

    const CRect box(r.left + 1, r.top + 1, r.right, r.bottom);
    CStringArray lines;
    BreakTextIntoLines(pDC, strText, box, &lines);
    std::vector<CSize> sizes(static_cast<size_t>(lines.GetSize()));
    const CSize szSpace = pDC->GetTextExtent(CString(u" "));
    int nTotal = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        // An empty line has no extent of its own, so it takes the height of a blank; without that,
        // blank lines in the text would collapse.
        CSize sz = lines[i].IsEmpty() ? szSpace : pDC->GetTextExtent(lines[i]);
        if (lines[i].IsEmpty())
            sz.cx = 1;
        sizes[static_cast<size_t>(i)] = sz;
        nTotal += sz.cy;
    }
    int y = box.top;
    // With a box from 2 to 42 and 16 units of text, centring starts at 2 + (40 - 16) / 2 = 14.
    // Text taller than the box gives a start above its top, and the clip cuts off what sticks out.
    if (nFormat & DT_VCENTER)
        y = box.top + (box.bottom - box.top - nTotal) / 2;
    else if (nFormat & DT_BOTTOM)
        y = box.bottom - nTotal;

    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(*pcrColor);
    POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    pDC->LPtoDP(corners, 4);
    // The mapping keeps rectangles upright, so the corners' polygon is their rectangle.
    CRgn clip;
    // Clip regions are in device units, hence the conversion of the corners. An inverted axis
    // swaps top and bottom, so the minimum and maximum put them in order again. RGN_AND keeps
    // whatever clip the caller had set.
    clip.CreateRectRgn(std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
                       std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y));
    pDC->SelectClipRgn(&clip, RGN_AND);

    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CSize sz = sizes[static_cast<size_t>(i)];
        int x = box.left;
        if (nFormat & DT_CENTER)
            x = box.left + (box.right - sz.cx - box.left) / 2;
        else if (nFormat & DT_RIGHT)
            x = box.right - sz.cx;
        POINT pt{FORound(x), FORound(y)};
        // On an upward y axis the line is mirrored about the middle of the cell: with a middle of
        // 50, y = 10 becomes 90. The loop itself keeps counting downwards, so the lines stay in
        // reading order.
        if (bFlipped)
            pt.y = 2 * nMid - pt.y;
        if (pProxy)
            pProxy->DrawTextAt(pDC, pt, lines[i], lines[i].GetLength());
        else
            pDC->TextOut(pt.x, pt.y, lines[i]);
        y += sz.cy;
    }
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
    // Drops the clip altogether; the caller's own clip comes back with RestoreDC on the next line.
    pDC->SelectClipRgn(nullptr);
    pDC->RestoreDC(nSaved);
    return 0;
}

// Takes words greedily until the width is passed or a line break or the end is reached, then
// stores one line and goes on behind it. pLines is emptied first. Empty text gives no line when
// wrapping but one empty line in single-line format.
int CFOPTableCell::BreakTextIntoLines(CDC* pDC, CString strText, RECT rect, CStringArray* pLines)
{
    pLines->RemoveAll();
    const UINT nFormat = GetTextFormat();
    // Returns before the window extent is touched. A single line keeps its CR and LF characters as
    // part of the text.
    if (nFormat & DT_SINGLELINE) {
        pLines->Add(strText);
        return 1;
    }
    // One logical unit along x is one device unit while measuring.
    const CSize szWindow = pDC->GetWindowExt();
    const CSize szViewport = pDC->GetViewportExt();
    if (szWindow.cx != 0)
        pDC->SetWindowExt(szViewport.cx,
                          static_cast<int>(static_cast<double>(szViewport.cx) / szWindow.cx * szWindow.cy));

    CRect rc(rect);
    rc.DeflateRect(1, 1);
    const int nWidth = rc.right - rc.left + 1;
    const bool bWrap = (nFormat & DT_WORDBREAK) != 0;
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int nLineHeight = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
    const int nRectHeight = rc.bottom - rc.top;
    // Used only as a yes or no: is there room for more than about one line? With a line height of
    // 16, a height of 40 gives 2, while 20 gives 0 because 20 - 5 is not above 16. At 0 an
    // overlong line is cut between characters instead of between words.
    const int nMaxLines = nRectHeight - nLineHeight / 3 > nLineHeight ? std::max(0, nRectHeight / nLineHeight) : 0;

    const int nLength = strText.GetLength();
    const int nFirst = static_cast<int>(pLines->GetSize());
    int nStart = 0;
    auto extentOf = [&](int nFrom, int nCount) { return pDC->GetTextExtent(strText.Mid(nFrom, nCount)).cx; };
    while (nStart < nLength) {
        int n = 0, nWords = 0, nPos = nStart, nPrev = 0, nPrevPos = nStart;
        int cx = 0;
        for (;;) {
            // Remembers the end of the line before the next word, so that a word which does not
            // fit can be handed back to the following line.
            nPrev = n;
            nPrevPos = nPos;
            while (nPos < nLength && strText[nPos] == u' ')
                ++n, ++nPos;
            while (nPos < nLength && !IsBreakChar(strText[nPos]))
                ++n, ++nPos;
            // Measured before the trailing blanks are added, so blanks at the end of a line stay
            // in it but cannot push it over the width.
            cx = extentOf(nStart, n);
            ++nWords;
            while (nPos < nLength && strText[nPos] == u' ')
                ++n, ++nPos;
            if ((cx > nWidth && bWrap) || nPos >= nLength || strText[nPos] == u'\r' || strText[nPos] == u'\n')
                break;
        }
        const bool bFits = cx <= nWidth;
        if (bFits && nPos < nLength && (strText[nPos] == u'\r' || strText[nPos] == u'\n')) {
            const bool bCR = strText[nPos] == u'\r';
            pLines->Add(strText.Mid(nStart, n));
            nStart = nPos + 1;
            // CR LF counts as one break. A break at the very end of the text adds an empty line,
            // so "a" followed by a newline gives two lines.
            if (bCR && nStart < nLength && strText[nStart] == u'\n')
                ++nStart;
            if (nStart == nLength)
                pLines->Add(CString());
        } else if (bFits) {
            pLines->Add(strText.Mid(nStart, n));
            nStart = nPos;
        } else if (nWords > 1 && nMaxLines > 0 && bWrap) {
            // Stores the line without its last word and restarts at that word. This needs at least
            // two words, as otherwise the line would be empty and the loop would not advance.
            pLines->Add(strText.Mid(nStart, nPrev));
            nStart = nPrevPos;
        } else {
            // Character by character; the character that passed the width stays in the line.
            int k = 0;
            // At least one character is taken each time, even if it is wider than the cell, so the
            // outer loop always ends.
            while (nStart + k < nLength) {
                ++k;
                if (extentOf(nStart, k) > nWidth)
                    break;
            }
            pLines->Add(strText.Mid(nStart, k));
            nStart += k;
        }
    }
    // Later drawing in this DC relies on the caller's mapping, so any new exit from the loop above
    // has to pass through here.
    pDC->SetWindowExt(szWindow.cx, szWindow.cy);
    return static_cast<int>(pLines->GetSize()) - nFirst;
}

// The steps build on each other: names are replaced first, so the table function sees the values,
// and the value format gets the final result.
CString CFOPTableCell::GetDisplayText(CFODataModel* pPage, int nMode, CString strText)
{
    // The raw text, brackets included, is what the user edits, so it must not be replaced by
    // values here.
    if (nMode == 1 && m_bEditable == 1)
        return strText;
    if (!pPage)
        return strText;
    FOPageModelHooks* pHooks = pPage;
    // Record values show in data mode and while the page substitutes names (as captions do;
    // the record renderer turns that on).
    if (pHooks->GetDataMode() || pHooks->IsSubstitutionOn()) {
        // One pass: a value put in is never searched again.
        int p = 0;
        for (;;) {
            const int nOpen = strText.Find(u'[', p);
            const int nClose = strText.Find(u']', p);
            if (nOpen < 0 || nClose < 0 || nClose <= nOpen + 1)
                break;
            const CString strName = strText.Mid(nOpen + 1, nClose - nOpen - 1);
            CString strValue;
            pHooks->GetVariableText(strValue, strName);
            strText = strText.Left(nOpen) + strValue + strText.Mid(nClose + 1);
            // The search goes on behind the inserted value. If a has the value "[b]", then
            // "[a]-[b]" first becomes "[b]-[b]" with p = 3, and only the second "[b]" is replaced.
            p = nOpen + strValue.GetLength();
        }
    }
    strText = pHooks->EvaluateTableFunction(m_pTable, m_nRow, m_nCol, strText);
    if (m_bUseFormat == 1 && !m_strFormat.IsEmpty())
        return pPage->FormatVariableValue(strText, m_strFormat);
    return strText;
}

namespace {

// Decimal digits of the number appended.
void PutInt(CString& str, int n)
{
    // Twelve places hold the longest result, "-2147483648" with 11 characters. The digits are
    // filled in from the end, so they need no reversing.
    char16_t buf[12];
    int i = 12;
    const bool bNegative = n < 0;
    // Negating in unsigned arithmetic also works for the smallest int, whose positive counterpart
    // does not fit into an int. The do loop makes 0 come out as "0".
    unsigned int u = bNegative ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    do {
        buf[--i] = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (bNegative)
        buf[--i] = u'-';
    str += CString(std::u16string_view(buf + i, static_cast<size_t>(12 - i)));
}

}  // namespace

CString CFOPTableCell::GetBorderCss() const
{
    const FOPCellBorderLine& line = m_Frame.m_TopLine;
    if (line.m_nWidth < 1)
        return CString();
    // The leading semicolon closes the declaration that GetHtml has left open before calling this.
    // The width carries no side in its name, so the top line sets the look of all four sides.
    CString str(u";border-width:");
    PutInt(str, line.m_nWidth);
    str += u"px;border-style:";
    str += FOCssBorderStyle(line.GetStyle());
    str += u";color:#";
    str += FOColorToHex(line.m_crColor);
    return str;
}

// Builds an outer block with the cell's place, size and border, an inner one for the alignment,
// and a span for the font. Positions are the page coordinates of the frame, written as pixels.
CString CFOPTableCell::GetHtml(CFODataModel* pPage)
{
    const RECT& rc = m_Frame.m_rcCell;
    const int W = rc.right - rc.left;
    const int H = rc.bottom - rc.top;
    CString str(u"<div style=\"top:");
    PutInt(str, rc.top);
    str += u"px;left:";
    PutInt(str, rc.left);
    str += u"px;width:";
    PutInt(str, W);
    str += u"px;height:";
    PutInt(str, H);
    str += u"px;clip:rect(0pt,";
    PutInt(str, W);
    str += u"pt,";
    PutInt(str, H);
    str += u"pt,0pt)";
    str += GetBorderCss();
    str += u";\"><div style=\"top:";
    PutInt(str, FOAlignOffset(3, H, m_nFontHeight, m_nVertAlign));
    str += u"px;left:1px;width:";
    // The text block is inset by 1 at the left and right and by 3 at the top and bottom: a cell of
    // 100 x 30 gets a block of 98 x 24.
    PutInt(str, W - 2);
    str += u"px;height:";
    PutInt(str, H - 6);
    str += u"px;text-align:";
    str += FOCssTextAlign(m_nHorzAlign);
    // The pre-line value keeps the line breaks of the cell text, which HTML would otherwise fold
    // into blanks.
    str += u";\"><span style=\"white-space:pre-line;font-family:'";
    str += SafeFaceName(m_strFaceName);
    str += u"';font-style:";
    str += FOCssFontStyle(m_bItalic);
    str += u";font-size:";
    PutInt(str, m_nFontHeight);
    str += u"px;font-weight:";
    PutInt(str, m_nWeight);
    str += u";color:#";
    str += FOColorToHex(m_crText);
    str += u";\">";
    // Escaping comes last, so values put in for names and formatted results are escaped along with
    // the cell's own text.
    str += EscapeHtml(GetDisplayText(pPage, 0, GetCellText()));
    str += u"</span></div></div>\r\n";
    return str;
}
