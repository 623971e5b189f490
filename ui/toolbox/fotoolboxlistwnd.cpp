// The template gallery's thumbnail list.
#include "toolbox/fotoolboxlistwnd.h"

#include "archive.h"
#include "controls.h"
#include "controls/fowindowservices.h"
#include "dc/fobufferdc.h"
#include "dc.h"
#include "gdiobj.h"
#include "palette/fowndhelpers.h"
#include "proxy/visualproxy.h"
#include "scrollbar.h"
#include "support/foglobals.h"
#include "windc.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {
// Added to the window after it exists, in the three-argument-longer CreateList that the other
// creation paths end in.
constexpr DWORD kListOwnStyle = 0x200;
constexpr UINT kListUndo = 57643;
constexpr UINT kListRedo = 57644;
constexpr COLORREF kSheetColor = RGB(255, 254, 248);
constexpr UINT kWmSysColorChange = 0x0015;
constexpr UINT kDlgCodes = 0x87;  // arrows, tab, all keys, chars

// A file's size and modification time, -1 each when it cannot be read.
void FileStamp(const CString& strPath, std::int64_t& nSize, std::int64_t& nTime)
{
    const QFileInfo info(QString::fromUtf16(strPath.GetString(), strPath.GetLength()));
    // A missing file gets the stamp -1/-1, so a file that stays missing compares equal to its last
    // failure, and one that appears later compares different.
    nSize = info.exists() ? info.size() : -1;
    nTime = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

// Measures with the font selected in the DC, so the list font must be selected first or the cell's
// parts come out at other heights.
int TextHeightOfX(CDC* pDC) { return pDC->GetTextExtent(CString(u"X")).cy; }

// The caption band under a cell's picture: two lines, so a long title wraps whole.
int CaptionBandHeight(CDC* pDC) { return 2 * TextHeightOfX(pDC) + 8; }

// FrameRect draws its one-pixel border inside the rectangle, so callers can nest frames by
// deflating by 1.
void FrameIn(CDC* pDC, const CRect& rc, COLORREF cr)
{
    CBrush brush;
    brush.CreateSolidBrush(cr);
    pDC->FrameRect(&rc, &brush);
}
}  // namespace

IMPLEMENT_SERIAL(CFOModelBoxItem, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_DYNAMIC(CFOToolBoxListWnd, CWnd)

// ---------------------------------------------------------------------------------------
// Items

CFOModelBoxItem::CFOModelBoxItem() : m_strTitle(FOGetGlobalResources().m_strToolboxTitle) {}

CFOModelBoxItem::~CFOModelBoxItem() { delete m_pIconBitmap; }

// The icon size changes only on a successful load; a failed one keeps the earlier size, 32 x 32 at
// first. The device bitmap is not remade here: AttachWindow has to follow, as it does in AddItem.
BOOL CFOModelBoxItem::SetIconFromResource(UINT nIDIcon, COLORREF crTransparent)
{
    m_crIconTransparent = crTransparent;
    const BOOL bLoaded = m_icon.LoadIconResource(nIDIcon, crTransparent);
    if (bLoaded) {
        m_nIconWidth = static_cast<int>(m_icon.GetWidth());
        m_nIconHeight = static_cast<int>(m_icon.GetHeight());
    }
    return bLoaded;
}

// Frees the old device bitmap first, so it can be called again after the icon changes. With no
// window or an empty icon the bitmap stays null, and Draw then shows the framed sheet without a
// picture.
void CFOModelBoxItem::AttachWindow(CWnd* pWnd)
{
    delete m_pIconBitmap;
    m_pIconBitmap = nullptr;
    m_pOwner = pWnd;
    if (!pWnd || !pWnd->GetSafeHwnd() || m_icon.IsEmpty())
        return;
    CClientDC dc(pWnd);
    m_pIconBitmap = m_icon.CreateDDB(&dc);
    if (m_pIconBitmap) {
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* pOld = mem.SelectObject(m_pIconBitmap);
        // The key colour is read back from the device bitmap, not taken from m_crIconTransparent,
        // because conversion to the device's format can shift a colour and TransparentBlt compares
        // with the converted pixels.
        m_crIconKey = mem.GetPixel(0, 0);
        // Deselected before mem goes away: a bitmap can be selected into one memory DC at a time,
        // and Draw selects it into its own.
        mem.SelectObject(pOld);
    }
}

// FALSE makes DrawItems show the icon instead. An item without a path returns early and records no
// failure, so a path set later is tried at the next paint.
BOOL CFOModelBoxItem::LoadPreview(CFOBitmap* pBitmap, int nWidth, int nHeight, COLORREF crBack)
{
    if (!pBitmap || m_strPath.IsEmpty())
        return FALSE;
    std::int64_t nSize = -1, nTime = -1;
    // The stamp is taken before the load. If the file is rewritten while it is being read, the
    // recorded stamp is the older one and the next paint tries again.
    FileStamp(m_strPath, nSize, nTime);
    if (m_bPreviewFailed && nSize == m_nFailedSize && nTime == m_nFailedTime)
        return FALSE;
    const BOOL bLoaded = FOGetVisualProxy()->LoadImageFile(m_strPath, pBitmap, nWidth, nHeight, static_cast<int>(crBack)) &&
                         !pBitmap->IsEmpty();
    // The stored stamp counts only while this flag is set; after a success it is ignored.
    m_bPreviewFailed = !bLoaded;
    m_nFailedSize = nSize;
    m_nFailedTime = nTime;
    return bLoaded;
}

// Draws the cell without its thumbnail, which DrawItems copies on top afterwards. The DC must come
// from PrepareDC, since the band height and the title use its font. A null pbIconMode means
// thumbnail mode.
void CFOModelBoxItem::Draw(CDC* pDC, const BOOL* pbIconMode)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    const CRect& rc = m_rcItem;
    const int h = CaptionBandHeight(pDC);
    // LayoutItems makes a cell m_nItemHeight + 2 * (X height + 4) high and the band takes 2 * X
    // height + 8, so b is m_nItemHeight again. With an X of 15 and an item height of 100 the cell
    // is 138, the band 38 and b 100.
    const int b = rc.Height() - h;
    const int side = std::min(rc.Width(), b);
    const CRect frame(rc.left + 2, rc.top + 2, rc.right - 2, rc.top + b - 2);
    // Half of the width beyond a centred square: a cell 140 wide with b = 100 gives side 100 and
    // nNarrow 20. It is 0 when the cell is no wider than b.
    const int nNarrow = (rc.Width() - side) / 2;
    if (!(pbIconMode && *pbIconMode)) {
        // With that 140-wide cell at 0,0 the sheet ends up at 26..114 across and 6..93 down.
        // DrawSelection computes the same rectangle for its red frame, so a change here has to be
        // made there too.
        CRect area(frame.left + nNarrow + 1, frame.top + 1, frame.right - nNarrow - 1, frame.bottom - 2);
        area.DeflateRect(3, 3);
        pDC->FillSolidRect(&area, kSheetColor);
    } else {
        // The frame's inset of 2 is undone and the square centred: the same cell gives 20..120 by
        // 0..100, and 30..110 by 10..90 after deflating. The shadow, 8 further right and down,
        // still ends inside the picture part at 98.
        CRect sheet(frame.left - (2 - nNarrow), frame.top - 2, frame.right + (2 - nNarrow), frame.bottom + 2);
        sheet.DeflateRect(10, 10);
        CRect shadow(sheet);
        shadow.OffsetRect(8, 8);
        // The shadow goes first so that the sheet covers all but its right and bottom edges.
        pDC->FillSolidRect(&shadow, res.m_cr3dDkShadow);
        pDC->FillSolidRect(&sheet, kSheetColor);
        FrameIn(pDC, sheet, RGB(0, 0, 0));
        if (m_pIconBitmap) {
            CDC mem;
            mem.CreateCompatibleDC(pDC);
            CBitmap* pOld = mem.SelectObject(m_pIconBitmap);
            const int x = frame.CenterPoint().x - m_nIconWidth / 2, y = frame.CenterPoint().y - m_nIconHeight / 2;
            pDC->TransparentBlt(x, y, m_nIconWidth, m_nIconHeight, &mem, 0, 0, m_nIconWidth, m_nIconHeight, m_crIconKey);
            mem.SelectObject(pOld);
        }
    }
    FrameIn(pDC, frame, RGB(0, 0, 0));
    CRect text(rc.left + 2, rc.top + b + 2, rc.right - 2, rc.bottom - 4);
    if (!m_bHot) {
        pDC->DrawText(m_strTitle, &text, DT_CENTER | DT_WORDBREAK);
        return;
    }
    text.OffsetRect(1, 1);
    const COLORREF crOld = pDC->SetTextColor(res.m_crActiveCaption);
    pDC->DrawText(m_strTitle, &text, DT_CENTER | DT_WORDBREAK);
    pDC->SetTextColor(crOld);
    CRect hot(frame);
    // The frame lies 2 inside the cell, so this ring reaches 2 pixels outside it. DrawItems and
    // RepaintItem widen their rectangles by 2 and 3 to take it in.
    hot.InflateRect(4, 4);
    FrameIn(pDC, hot, RGB(255, 255, 255));
    pDC->DrawFocusRect(&hot);
    hot.DeflateRect(1, 1);
    FrameIn(pDC, hot, res.m_crActiveCaption);
    hot.DeflateRect(1, 1);
    FrameIn(pDC, hot, res.m_crActiveCaption);
}

// Goes over what Draw and the thumbnail copy left in the cell, so it must come last. A null
// pbFocus counts as no focus.
void CFOModelBoxItem::DrawSelection(CDC* pDC, const BOOL* pbFocus)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    const BOOL bFocus = pbFocus && *pbFocus;
    const CRect& rc = m_rcItem;
    const int h = CaptionBandHeight(pDC);
    const int c = rc.Height() - h;
    const int side = std::min(rc.Width(), c);
    const int nNarrow = (rc.Width() - side) / 2;
    CRect area(rc.left + 2 + nNarrow + 1, rc.top + 3, rc.right - 2 - nNarrow - 1, rc.top + c - 4);
    area.DeflateRect(3, 3);
    FrameIn(pDC, area, RGB(255, 0, 0));
    // The same rectangle Draw uses for the title. It is filled before the title is written again
    // in the selection's colours, so the two texts do not mix.
    CRect band(rc.left + 2, rc.top + c + 2, rc.right - 2, rc.bottom - 4);
    pDC->FillSolidRect(&band, bFocus ? res.m_crActiveCaption : res.m_crBtnFace);
    const COLORREF crOld = pDC->SetTextColor(bFocus ? RGB(255, 255, 255) : RGB(0, 0, 0));
    CRect text(band);
    pDC->DrawText(m_strTitle, &text, DT_CENTER | DT_WORDBREAK);
    pDC->SetTextColor(crOld);
    FrameIn(pDC, band, bFocus ? RGB(255, 255, 255) : RGB(0, 0, 0));
    if (bFocus)
        pDC->DrawFocusRect(&band);
}

// ---------------------------------------------------------------------------------------
// The thumbnail cache

FOModelPreviewCache::~FOModelPreviewCache() = default;

// The size test comes first and guarantees that the eviction loop can end: a bitmap below the
// capacity fits once the list is empty. m_nUsed counts the source bitmaps' bytes, not those of the
// device bitmaps in pDrawn.
void FOModelPreviewCache::Insert(CFOModelBoxItem* pItem, const CFOBitmap& bitmap)
{
    const std::size_t nSize = bitmap.GetBitsSize();
    if (nSize >= kCapacity)
        return;
    if (const auto it = m_index.find(pItem); it != m_index.end()) {
        // The size is read through the iterator, so it has to be subtracted before the entry is
        // erased.
        m_nUsed -= it->second->nSize;
        m_entries.erase(it->second);
        m_index.erase(it);
    }
    // Drops the least recently used entries from the back. With 3,900,000 bytes used and 200,000
    // to add, the sum of 4,100,000 is over 4,000,000 and the last entry goes; a sum of exactly
    // 4,000,000 fits.
    while (!m_entries.empty() && kCapacity < m_nUsed + nSize) {
        m_nUsed -= m_entries.back().nSize;
        m_index.erase(m_entries.back().pItem);
        m_entries.pop_back();
    }
    auto pCopy = std::make_unique<CFOBitmap>();
    pCopy->CopyFrom(bitmap);
    m_entries.push_front(Entry{pItem, std::move(pCopy), nSize, nullptr, CSize(0, 0)});
    // The index keeps list iterators. These stay valid while other entries are added, moved or
    // erased, so just the entry's own removal has to touch the index.
    m_index[pItem] = m_entries.begin();
    m_nUsed += nSize;
}

CFOBitmap* FOModelPreviewCache::Lookup(CFOModelBoxItem* pItem)
{
    const auto it = m_index.find(pItem);
    if (it == m_index.end())
        return nullptr;
    // splice relinks the node without copying it, so the iterator in m_index still points to it at
    // its new place. The returned bitmap belongs to the cache and may be freed by a later Insert.
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return m_entries.front().pBitmap.get();
}

CBitmap* FOModelPreviewCache::GetDrawnImage(CFOModelBoxItem* pItem, CDC* pDC, int nWidth, int nHeight)
{
    if (!Lookup(pItem) || nWidth <= 0 || nHeight <= 0)
        return nullptr;
    // Lookup has just moved the item's entry to the front, so front() is this item's entry.
    Entry& e = m_entries.front();
    if (e.pDrawn && e.sizeDrawn == CSize(nWidth, nHeight))
        return e.pDrawn.get();
    // The old image is released before the new one is made. If that fails, pDrawn stays null, the
    // paint leaves out the thumbnail and the next paint tries again.
    e.pDrawn.reset();
    auto pDrawn = std::make_unique<CBitmap>();
    CDC mem;
    if (!pDrawn->CreateCompatibleBitmap(pDC, nWidth, nHeight) || !mem.CreateCompatibleDC(pDC))
        return nullptr;
    CBitmap* pOld = mem.SelectObject(pDrawn.get());
    e.pBitmap->DrawStretched(&mem, 0, 0, nWidth, nHeight, 0, 0, static_cast<int>(e.pBitmap->GetWidth()),
                             static_cast<int>(e.pBitmap->GetHeight()), SRCCOPY);
    // Must be deselected before it is handed out, because DrawItems selects it into a DC of its
    // own.
    mem.SelectObject(pOld);
    e.pDrawn = std::move(pDrawn);
    e.sizeDrawn = CSize(nWidth, nHeight);
    return e.pDrawn.get();
}

// ---------------------------------------------------------------------------------------
// The list

CFOToolBoxListWnd::CFOToolBoxListWnd()
    : m_nScrollBarWidth(GetSystemMetrics(SM_CXVSCROLL)),
      m_nItemWidth(FOGetGlobalResources().m_nModelBoxItemWidth),
      m_nItemHeight(FOGetGlobalResources().m_nModelBoxItemHeight),
      m_crBack(GetSysColor(COLOR_WINDOW))
{
    const FOGlobalResources& res = FOGetGlobalResources();
    LOGFONT lf{};
    if (res.m_fontGUI && res.m_fontGUI->GetLogFont(&lf)) {
        m_strFontFace = CString(lf.lfFaceName);
        // Kept as a positive number; CreateListFont negates it again. Without a GUI font the face
        // stays empty and the height stays at the default 12.
        m_nFontHeight = std::abs(static_cast<int>(lf.lfHeight));
    }
}

CFOToolBoxListWnd::~CFOToolBoxListWnd()
{
    m_pCache.reset();
    delete m_pFont;
    m_items.clear();
}

BOOL CFOToolBoxListWnd::CreateList(DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                                   LPVOID lpParam)
{
    const BOOL bCreated = CreateEx(dwExStyle | WS_EX_CLIENTEDGE, nullptr, nullptr, dwStyle, rect, pParentWnd, nID, lpParam);
    if (!bCreated)
        return FALSE;
    ModifyStyle(0, kListOwnStyle);
    m_pParent = pParentWnd;
    UpdateWindow();
    return bCreated;
}

BOOL CFOToolBoxListWnd::CreateList(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateList(dwStyle, 0, rect, pParentWnd, nID, lpParam);
}

// The class name, window name and create context are ignored: creation through the base class's
// signature gives the same window as CreateList.
BOOL CFOToolBoxListWnd::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                               CCreateContext*)
{
    return CreateList(dwStyle, rect, pParentWnd, nID);
}

// The list owns the returned item. It has the default title and no path yet, so its cell shows the
// icon until m_strPath is set.
CFOModelBoxItem* CFOToolBoxListWnd::AddItem()
{
    auto pNew = std::make_unique<CFOModelBoxItem>();
    CFOModelBoxItem* pItem = pNew.get();
    FORegisterWindowPictures();
    pItem->SetIconFromResource(kFOToolBoxItemIcon, RGB(255, 255, 255));
    pItem->AttachWindow(this);
    m_items.push_back(std::move(pNew));
    // The earlier selected item gives up its flag, or, when there was none, the new item.
    pItem->m_bSelected = TRUE;
    // The new item is last and the loop stops at the first flag. With A, B selected and C new, B
    // is met first and C keeps its flag; with nothing selected the loop reaches C and clears it.
    for (const auto& p : m_items)
        if (p->m_bSelected) {
            p->m_bSelected = FALSE;
            break;
        }
    Refresh(TRUE);
    return pItem;
}

void CFOToolBoxListWnd::RemoveAllItems()
{
    m_items.clear();
    // The cache is keyed by item address, so it must go with the items: a new item allocated at an
    // old address would otherwise get the old item's thumbnail.
    m_pCache.reset();
}

// The layout runs again because UpdateScrollBars can change the scroll position and the client
// width, and the cell rectangles depend on both.
void CFOToolBoxListWnd::Refresh(BOOL bScrollToEnd)
{
    LayoutItems();
    UpdateScrollBars(bScrollToEnd);
    LayoutItems();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

CFOModelBoxItem* CFOToolBoxListWnd::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<std::size_t>(nIndex)].get() : nullptr;
}

CFOModelBoxItem* CFOToolBoxListWnd::GetSelectedItem() const
{
    for (const auto& p : m_items)
        if (p->m_bSelected)
            return p.get();
    return nullptr;
}

CFOModelBoxItem* CFOToolBoxListWnd::GetHotItem() const
{
    for (const auto& p : m_items)
        if (p->m_bHot)
            return p.get();
    return nullptr;
}

CFOModelBoxItem* CFOToolBoxListWnd::HitTestItem(CPoint point) const
{
    // Cell rectangles are client coordinates with the scroll offset already taken off, so a mouse
    // point compares directly. The gaps between columns give null; on the border of two rows
    // PtInRect picks the lower one.
    for (const auto& p : m_items)
        if (p->m_rcItem.PtInRect(point))
            return p.get();
    return nullptr;
}

void CFOToolBoxListWnd::SetBackColor(COLORREF cr)
{
    m_crBack = cr;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

int CFOToolBoxListWnd::GetLineHeight()
{
    // Without a window there is no DC to measure with, so just the padding of 4 is returned; the
    // layout made after creation has the real height.
    if (!GetSafeHwnd())
        return 4;
    CClientDC dc(this);
    CFont* pFont = CreateListFont();
    CFont* pOld = dc.SelectObject(pFont);
    const int h = TextHeightOfX(&dc);
    // The font must be out of the DC before it is deleted.
    dc.SelectObject(pOld);
    delete pFont;
    return h + 4;
}

// Also sets m_nColumns, so LayoutItems must call it before using the column count. A client width
// of 500 with items of 100 and spacing 20 gives 4 columns, a rest of 20 and a margin of 10.
int CFOToolBoxListWnd::GetLeftMargin()
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    const int w = std::max(rc.Width(), m_nItemWidth + 5);
    m_nColumns = std::max(1, w / (m_nItemWidth + m_nSpacing));
    int nRest = w - m_nColumns * (m_nItemWidth + m_nSpacing);
    // Reached when one column with its spacing is wider than the area: w = 105 against 120 gives
    // -15, and the margin becomes 10.
    if (nRest < 0)
        nRest = 20;
    return nRest / 2;
}

// Places the cells but repaints nothing; callers invalidate. Item 5 in 4 columns is in column 1 of
// row 1. With a cell height of 138 and a scroll position of 100, row 2 starts at 20 + 276 + 5 -
// 100 = 201.
void CFOToolBoxListWnd::LayoutItems()
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    m_rcLayout = rc;
    m_rcLayout.right -= GetSystemMetrics(SM_CXHSCROLL);
    const int nMargin = GetLeftMargin();
    const int nLine = GetLineHeight();
    const int p = GetSafeHwnd() ? GetScrollPos(SB_VERT) : 0;
    const int nCellHeight = m_nItemHeight + 2 * nLine;
    for (std::size_t n = 0; n < m_items.size(); ++n) {
        const int nColumn = static_cast<int>(n) % m_nColumns, nRow = static_cast<int>(n) / m_nColumns;
        const int left = nMargin + nColumn * (m_nItemWidth + m_nSpacing);
        const int top = m_nSpacing + nRow * nCellHeight + 5 - p;
        m_items[n]->m_rcItem.SetRect(left, top, left + m_nItemWidth, top + nCellHeight);
    }
}

void CFOToolBoxListWnd::UpdateScrollBars(BOOL bScrollToEnd)
{
    // Showing the bar can resize the client area, and OnSize leads back here through Refresh; the
    // flag ends that recursion.
    if (!GetSafeHwnd() || m_bUpdatingBars)
        return;
    m_bUpdatingBars = TRUE;
    CRect rc;
    GetClientRect(&rc);
    const int nMargin = GetLeftMargin();
    const int w = std::max(rc.Width(), m_nItemWidth + 5);
    const int nColumns = std::max(1, (w - 2 * nMargin) / (m_nSpacing + m_nItemWidth));
    // Rounds up: 9 items in 4 columns need 3 rows.
    const int nRows = (GetItemCount() + nColumns - 1) / nColumns;
    int nHeight = rc.Height();
    if (rc.Width() < m_nItemWidth + 5)
        nHeight -= m_nScrollBarWidth;
    const int nTotal = m_nSpacing + (m_nItemHeight + 2 * GetLineHeight()) * nRows + 10;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nPage = static_cast<UINT>(std::max(0, nHeight));
    EnableScrollBarCtrl(SB_VERT, TRUE);
    if (nHeight < nTotal) {
        // The range is inclusive, hence the -1. A total of 444 with a page of 300 gives the range
        // 0..443 and a last position of 144, where the bottom of the content meets the bottom of
        // the view.
        info.nMax = nTotal - 1;
        SetScrollInfo(SB_VERT, &info, TRUE);
        if (bScrollToEnd)
            SetScrollPos(SB_VERT, nTotal - 1, TRUE);
    } else {
        info.nMax = nHeight;
        SetScrollInfo(SB_VERT, &info, TRUE);
        if (bScrollToEnd)
            SetScrollPos(SB_VERT, nHeight, TRUE);
    }
    // The bar is shown even when everything fits, so the client width, and with it the column
    // count, does not depend on the number of items.
    ShowScrollBar(SB_VERT, TRUE);
    if (CScrollBar* pBar = GetScrollBarCtrl(SB_VERT)) {
        pBar->ShowWindow(SW_SHOW);
        pBar->Invalidate(TRUE);
        pBar->UpdateWindow();
    }
    m_bUpdatingBars = FALSE;
    // The position has just moved, so the rectangles computed from the old one must be renewed.
    if (bScrollToEnd) {
        LayoutItems();
        Invalidate(FALSE);
    }
}

// Works from the rectangles of the last LayoutItems. A cell cut off at the top or bottom gets one
// line step of 100 pixels. A cell wholly outside is brought to the top: position 300 and a cell
// top of 450 give position 750.
void CFOToolBoxListWnd::EnsureVisible(CFOModelBoxItem* pItem, BOOL)
{
    if (!pItem || !GetSafeHwnd())
        return;
    const int T = m_rcLayout.top, B = m_rcLayout.bottom;
    const int t = pItem->m_rcItem.top, b = pItem->m_rcItem.bottom;
    if (t >= T - 1 && b <= B)
        return;
    if (t < T - 1 && b >= T - 1)
        OnVScroll(SB_LINEUP, 0, nullptr);
    else if (b <= B || B < t)
        OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(GetScrollPos(SB_VERT) + t), nullptr);
    else
        OnVScroll(SB_LINEDOWN, 0, nullptr);
}

void CFOToolBoxListWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Codes above SB_THUMBTRACK, such as the end of scrolling, carry no movement handled here and
    // go to the base class.
    if (nSBCode > SB_THUMBTRACK) {
        CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    int p = GetScrollPos(SB_VERT);
    switch (nSBCode) {
    case SB_LINEUP: p -= 100; break;
    case 1: p += 100; break;
    case 2: p -= rc.Height(); break;
    case 3: p += rc.Height(); break;
    default: p = static_cast<int>(nPos); break;
    }
    // p may be out of range, for example 50 - 100 = -50. LayoutItems reads the position back from
    // the bar, so the cells follow the value the bar accepted, not p.
    SetScrollPos(SB_VERT, p, TRUE);
    LayoutItems();
    Invalidate(FALSE);
}

// Null is accepted, so SelectItem can pass the old selection without testing it. The margin of 3
// covers the hot ring, which extends 2 pixels beyond the cell.
void CFOToolBoxListWnd::RepaintItem(CFOModelBoxItem* pItem)
{
    if (!pItem || !GetSafeHwnd())
        return;
    CRect rc(pItem->m_rcItem);
    rc.NormalizeRect();
    rc.InflateRect(3, 3);
    InvalidateRect(&rc, TRUE);
}

// A null item leaves the selection as it is. OnSelectItem runs after the flags have changed, and
// also when the item was already selected, so a drag inside one cell notifies at each move.
void CFOToolBoxListWnd::SelectItem(CFOModelBoxItem* pItem, BOOL bNotify)
{
    if (!pItem)
        return;
    CFOModelBoxItem* pOld = GetSelectedItem();
    if (pOld != pItem) {
        if (pOld)
            pOld->m_bSelected = FALSE;
        pItem->m_bSelected = TRUE;
        RepaintItem(pItem);
        RepaintItem(pOld);
    }
    if (bNotify)
        OnSelectItem(pItem);
}

BOOL CFOToolBoxListWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_BACK) {
        PostMessage(WM_COMMAND, MAKEWPARAM(GetKeyState(VK_SHIFT) < 0 ? kListRedo : kListUndo, 0), 0);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFOToolBoxListWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_GETDLGCODE:
        if (pResult)
            *pResult = kDlgCodes;
        return TRUE;
    case WM_MOUSEWHEEL: {
        // The cast to short keeps the sign of a downward turn. One notch of 120 gives a step of 5,
        // which is 50 pixels up; -120 gives 50 pixels down.
        const int nDelta = static_cast<short>(HIWORD(wParam));
        const int nStep = nDelta * 5 / 120;
        SetScrollPos(SB_VERT, GetScrollPos(SB_VERT) - 10 * nStep, TRUE);
        LayoutItems();
        Invalidate(FALSE);
        break;
    }
    case WM_MOUSELEAVE:
        // Leave tracking ends with this message, so the flag is cleared and the next mouse move
        // starts it again.
        m_bTracking = FALSE;
        if (CFOModelBoxItem* pHot = GetHotItem()) {
            pHot->m_bHot = FALSE;
            RepaintItem(pHot);
        }
        if (pResult)
            *pResult = 0;
        return TRUE;
    case WM_SETFOCUS:
        m_bHasFocus = TRUE;
        if (CFOModelBoxItem* pSel = GetSelectedItem()) {
            RepaintItem(pSel);
            UpdateWindow();
        }
        break;
    case WM_KILLFOCUS: {
        CWnd* pNew = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
        // wParam is the window receiving the focus. When that is a child of the list, the
        // selection keeps its focused colours.
        if (!pNew || !IsChild(pNew)) {
            m_bHasFocus = FALSE;
            if (CFOModelBoxItem* pSel = GetSelectedItem())
                RepaintItem(pSel);
            UpdateWindow();
        }
        break;
    }
    case kWmSysColorChange:
        FOOnSysColorChange(this);
        if (pResult)
            *pResult = 0;
        return TRUE;
    default: break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOToolBoxListWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    // The capture has to be set before OnMouseMove is called: that method then selects and
    // notifies instead of tracking the hot item. Moves with the button held go the same way.
    SetCapture();
    OnMouseMove(nFlags, point);
}

void CFOToolBoxListWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (GetCapture() == this)
        ReleaseCapture();
    CWnd::OnLButtonUp(nFlags, point);
}

void CFOToolBoxListWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CFOToolBoxListWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    // Selects without notifying, so the item under the pointer is already the selected one when
    // OnRButtonUp sends WM_CONTEXTMENU. A click between cells keeps the old selection.
    SelectItem(HitTestItem(point), FALSE);
    CWnd::OnRButtonDown(nFlags, point);
}

// The flag alone decides: the default handling would send a context menu message of its own.
void CFOToolBoxListWnd::OnRButtonUp(UINT, CPoint point)
{
    if (!m_bContextMenu)
        return;
    CPoint ptScreen(point);
    // WM_CONTEXTMENU carries screen coordinates.
    ClientToScreen(&ptScreen);
    SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(ptScreen.x, ptScreen.y));
}

void CFOToolBoxListWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    CFOModelBoxItem* pItem = HitTestItem(point);
    if (GetCapture() == this) {
        if (pItem)
            SelectItem(pItem, TRUE);
        return;
    }
    if (!m_bTracking) {
        FOTrackMouseEvent track;
        track.dwFlags = kFOTrackLeave;
        track.pWndTrack = this;
        // Stores whether tracking really started; after a failure the next move tries again.
        m_bTracking = FOStartHoverTimer(track);
    }
    CFOModelBoxItem* pOld = GetHotItem();
    if (!pItem) {
        if (pOld) {
            pOld->m_bHot = FALSE;
            RepaintItem(pOld);
        }
        return;
    }
    if (pItem != pOld) {
        // The old item loses its flag before the new one gets it, so at most one item is hot,
        // which GetHotItem relies on.
        if (pOld) {
            pOld->m_bHot = FALSE;
            RepaintItem(pOld);
        }
        pItem->m_bHot = TRUE;
        RepaintItem(pItem);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CFOToolBoxListWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const int nCount = GetItemCount();
    if (nCount > 0 && (nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN)) {
        // With nothing selected the movement starts from the slot after the last item.
        int i = nCount;
        for (int k = 0; k < nCount; ++k)
            if (m_items[static_cast<std::size_t>(k)]->m_bSelected) {
                i = k;
                break;
            }
        const int nColumns = std::max(1, m_nColumns);
        int c = i % nColumns, r = i / nColumns;
        const int nRows = (nCount + nColumns - 1) / nColumns;
        switch (nChar) {
        case VK_LEFT:
            if (c > 0) {
                --c;
            } else if (r > 0) {
                --r;
                c = nColumns - 1;
            } else {
                r = nRows - 1;
                c = nColumns - 1;
            }
            break;
        case VK_RIGHT:
            if (c < nColumns - 1) {
                ++c;
            } else {
                c = 0;
                r = r >= nRows - 1 ? 0 : r + 1;
            }
            break;
        case VK_UP: r = r == 0 ? nRows - 1 : r - 1; break;
        default: r = r >= nRows - 1 ? 0 : r + 1; break;
        }
        int nNew = r * nColumns + c;
        // The grid arithmetic can land in the empty part of the last row. With 9 items in 4
        // columns, Left from item 0 goes to row 2, column 3, slot 11, which becomes item 8.
        if (nNew >= nCount)
            nNew = nCount - 1;
        CFOModelBoxItem* pItem = m_items[static_cast<std::size_t>(nNew)].get();
        SelectItem(pItem, FALSE);
        EnsureVisible(pItem, TRUE);
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFOToolBoxListWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The new width can change the column count and move every cell, so the layout comes before
    // the test whether the selection is visible.
    Refresh(FALSE);
    if (CFOModelBoxItem* pSel = GetSelectedItem())
        EnsureVisible(pSel, TRUE);
}

// ---------------------------------------------------------------------------------------
// Painting

CFont* CFOToolBoxListWnd::CreateListFont()
{
    LOGFONT lf{};
    // A negative height asks for the character height rather than the cell height. The caller owns
    // the returned font.
    lf.lfHeight = -m_nFontHeight;
    lf.lfWeight = m_nFontWeight;
    lf.lfItalic = static_cast<BYTE>(m_bItalic);
    lf.lfUnderline = static_cast<BYTE>(m_bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(m_bStrikeOut);
    lf.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied; the zeroed structure supplies the terminator.
    const int n = std::min(m_strFontFace.GetLength(), static_cast<int>(LF_FACESIZE) - 1);
    std::memcpy(lf.lfFaceName, m_strFontFace.GetString(), static_cast<std::size_t>(n) * sizeof(TCHAR));
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

// TRUE means *ppDrawDC is a new buffer the caller must delete; FALSE means it is the paint DC
// itself, which the caller must leave alone.
BOOL CFOToolBoxListWnd::CreateDrawDC(CDC* pPaintDC, CDC** ppDrawDC, const CRect& rcClient)
{
    try {
        *ppDrawDC = new FOBufferDC(pPaintDC, rcClient);
        return TRUE;
    } catch (const CResourceException&) {
        *ppDrawDC = pPaintDC;
        return FALSE;
    }
}

void CFOToolBoxListWnd::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CFOToolBoxListWnd::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CDC* pDraw = nullptr;
    const BOOL bBuffer = CreateDrawDC(pDC, &pDraw, rc);
    pDraw->FillSolidRect(&rc, m_crBack);
    DrawClipped(pDraw);
    if (bBuffer)
        delete pDraw;
}

void CFOToolBoxListWnd::DrawClipped(CDC* pDC)
{
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    if (rcClip.IsRectEmpty())
        return;
    CRect rcDevice(rcClip);
    // GetClipBox answers in logical units, while a clip region is taken in device units.
    pDC->LPtoDP(&rcDevice);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&rcDevice);
    pDC->SelectClipRgn(&rgn);
    DrawItems(pDC, rcClip);
    pDC->SelectClipRgn(nullptr);
}

// Must be paired with RestoreDC, which undoes the saved state and frees the font made here.
void CFOToolBoxListWnd::PrepareDC(CDC* pDC)
{
    pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (!m_pFont)
        m_pFont = CreateListFont();
    pDC->SelectObject(m_pFont);
    pDC->SetTextColor(m_crText);
}

void CFOToolBoxListWnd::RestoreDC(CDC* pDC)
{
    // Restoring first takes the font out of the DC; only then may it be deleted.
    pDC->RestoreDC(-1);
    delete m_pFont;
    m_pFont = nullptr;
}

void CFOToolBoxListWnd::DrawItems(CDC* pDC, const CRect& rcClip)
{
    PrepareDC(pDC);
    const int nHeightSetting = FOGetGlobalResources().m_nModelBoxItemHeight;
    CDC memDC;
    for (const auto& p : m_items) {
        CFOModelBoxItem* pItem = p.get();
        CRect rcCell(pItem->m_rcItem);
        rcCell.InflateRect(2, 2);
        CRect rcTest;
        // Cells outside the clip box are skipped before their file is touched, so thumbnails are
        // read as cells come into view.
        if (!rcTest.IntersectRect(&rcCell, &rcClip))
            continue;
        if (!m_pCache)
            m_pCache = std::make_unique<FOModelPreviewCache>();
        CFOBitmap* pThumb = m_pCache->Lookup(pItem);
        const int W = rcCell.Width() - 20, H = nHeightSetting - 4;
        if (!pThumb) {
            CFOBitmap bitmap;
            if (pItem->LoadPreview(&bitmap, W, H, RGB(255, 255, 255))) {
                m_pCache->Insert(pItem, bitmap);
                // The local bitmap ends with this block, so the cache's copy is fetched. It is
                // null when Insert refused the bitmap for its size, and the cell then shows its
                // icon.
                pThumb = m_pCache->Lookup(pItem);
            }
        }
        BOOL bIconMode = pThumb == nullptr;
        pItem->Draw(pDC, &bIconMode);
        if (pThumb && pThumb->GetWidth() > 0 && pThumb->GetHeight() > 0 && W > 0 && H > 0) {
            const double tw = pThumb->GetWidth(), th = pThumb->GetHeight();
            int w = 0, h = 0;
            // Fits the thumbnail into W x H with its proportions kept. For W = 84 and H = 96, a
            // 200 x 300 picture is limited by height and becomes 64 x 96; a 300 x 200 one is
            // limited by width and becomes 84 x 56.
            if (static_cast<double>(H) / W >= th / tw) {
                w = W;
                h = static_cast<int>(W * th / tw);
            } else {
                h = H;
                w = static_cast<int>(H * tw / th);
            }
            const int cx = (rcCell.left + rcCell.right) / 2, cy = (rcCell.top + rcCell.bottom) / 2;
            // Converted and stretched once, then copied at every paint.
            if (CBitmap* pDrawn = m_pCache->GetDrawnImage(pItem, pDC, w, h)) {
                if (!memDC.GetSafeHdc())
                    memDC.CreateCompatibleDC(pDC);
                CBitmap* pOld = memDC.SelectObject(pDrawn);
                // Centred on the whole cell, then raised by 10 because the title takes the lower
                // part.
                pDC->BitBlt(cx - w / 2, cy - h / 2 - 10, w, h, &memDC, 0, 0, SRCCOPY);
                memDC.SelectObject(pOld);
            }
        }
        if (pItem->m_bSelected)
            pItem->DrawSelection(pDC, &m_bHasFocus);
    }
    RestoreDC(pDC);
}

void FOShowDlgItem(CWnd* pDialog, UINT nID, int nCmdShow)
{
    if (!pDialog)
        return;
    if (CWnd* pItem = pDialog->GetDlgItem(static_cast<int>(nID)))
        pItem->ShowWindow(nCmdShow);
}
