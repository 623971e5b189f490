// The tabbed combo editor, its owner-drawn list and its header.
#include "inplace/fotabbedcombo.h"

#include "dc.h"
#include "forms/foformcontrols.h"
#include "kit/fotextlayout.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "windc.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOTabbedComboHeaderWnd, CWnd)

namespace {

constexpr int kTabMaxColumns = 10;
constexpr DWORD kTabExToolWindow = 0x0080;  // WS_EX_TOOLWINDOW
// Columns are taken whole, whatever their length.
constexpr int kTabColumnChars = 1 << 30;

void TabSplitLines(const CString& strText, CStringArray& arLines)
{
    arLines.RemoveAll();
    CString strLine;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const TCHAR c = strText[i];
        if (c == u'\r' || c == u'\n') {
            arLines.Add(strLine);
            strLine.Empty();
            if (c == u'\r' && i + 1 < strText.GetLength() && strText[i + 1] == u'\n')
                ++i;
        } else {
            strLine += c;
        }
    }
    if (!strLine.IsEmpty())
        arLines.Add(strLine);
}

CString TabColumn(const CString& strLine, int nIndex)
{
    CString str;
    FOGetTabColumn(strLine, nIndex, str, kTabColumnChars);
    return str;
}

COLORREF TabSysColor(int n) { return FOGetGlobalResources().GetSysColor(n); }

QImage* TabImageOf(CImageDC& dc) { return dc.GetBitmap().GetImage(); }

// Paints each row through the list's own drawing.
class TabRowDelegate : public QStyledItemDelegate {
public:
    TabRowDelegate(CFOTabbedComboListBox* pList, QObject* pParent) : QStyledItemDelegate(pParent), m_pList(pList) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        if (r.width() <= 0 || r.height() <= 0)
            return;
        CImageDC dc(r.width(), r.height());
        m_pList->DrawItem(&dc, index.row(), CRect(0, 0, r.width(), r.height()),
                          (option.state & QStyle::State_Selected) ? TRUE : FALSE);
        if (QImage* img = TabImageOf(dc))
            painter->drawImage(r.topLeft(), *img);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(m_pList->GetItemHeight());
        return s;
    }

private:
    CFOTabbedComboListBox* m_pList;
};

}  // namespace

void FOGetTabColumn(const CString& strLine, int nIndex, CString& strText, int nMax)
{
    strText.Empty();
    int nColumn = 0, nStart = 0;
    for (int i = 0; i <= strLine.GetLength(); ++i) {
        if (i == strLine.GetLength() || strLine[i] == u'\t') {
            if (nColumn == nIndex) {
                strText = strLine.Mid(nStart, i - nStart).Left(std::max(0, nMax));
                return;
            }
            ++nColumn;
            nStart = i + 1;
        }
    }
}

CString FOSortLines(const CString& strLines, int nColumn, BOOL bHasHeader)
{
    CStringArray arLines;
    TabSplitLines(strLines, arLines);
    // Whole columns are compared, with no cut at a fixed length; each key is taken and lowered
    // once.
    struct Row {
        CString strKey;
        INT_PTR nLine;
    };
    std::vector<Row> rows;
    for (INT_PTR i = bHasHeader ? 1 : 0; i < arLines.GetSize(); ++i) {
        CString strKey = nColumn > 0 ? TabColumn(arLines[i], nColumn) : arLines[i];
        strKey.MakeLower();
        rows.push_back({strKey, i});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.strKey.Compare(b.strKey) < 0; });
    CString strResult;
    if (bHasHeader && arLines.GetSize() > 0)
        strResult = arLines[0] + u"\r\n";
    for (const Row& r : rows) {
        strResult += arLines[r.nLine];
        strResult += u"\r\n";
    }
    return strResult;
}

int FOFindLineByColumn(const CString& strText, int nColumn, const CString& strLines, BOOL bSkipFirst,
                       CString& strLine, BOOL bExact)
{
    strLine.Empty();
    CStringArray arLines;
    TabSplitLines(strLines, arLines);
    for (INT_PTR i = bSkipFirst ? 1 : 0; i < arLines.GetSize(); ++i) {
        const CString strColumn = TabColumn(arLines[i], nColumn);
        const bool bHit = bExact ? strColumn == strText
                                 : strColumn.Left(strText.GetLength()).CompareNoCase(strText) == 0;
        if (bHit) {
            strLine = arLines[i];
            return static_cast<int>(i - (bSkipFirst ? 1 : 0));
        }
    }
    return -1;
}

// ---- Header

void CFOTabbedComboHeaderWnd::Draw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(&rcClient, TabSysColor(COLOR_BTNFACE));
    pDC->SetTextColor(TabSysColor(COLOR_BTNTEXT));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CGdiObject* pOld = m_pFont && m_pFont->GetSafeHandle() ? pDC->SelectObject(m_pFont) : nullptr;
    CStringArray arTitles;
    CString strRest = m_strHeader;
    if (m_bShowAll) {
        const int nTab = strRest.Find(u'\t');
        strRest = nTab >= 0 ? strRest.Mid(nTab + 1) : CString();
    }
    const int nCells = m_bShowAll ? std::max(1, m_nColumnCount + 1) : 1;
    int nLeft = rcClient.left;
    for (int c = 0; c < nCells; ++c) {
        const bool bLast = c == nCells - 1;
        int nRight = rcClient.right;
        if (!bLast && m_pPositions && c < static_cast<int>(m_pPositions->size()))
            nRight = (*m_pPositions)[static_cast<size_t>(c)] - 1;
        CRect rcCell(nLeft, rcClient.top, nRight, rcClient.bottom);
        pDC->Draw3dRect(&rcCell, RGB(255, 255, 255), RGB(0, 0, 0));
        CString strTitle;
        if (m_bShowAll)
            FOGetTabColumn(strRest, c, strTitle, kTabColumnChars);
        else
            FOGetTabColumn(m_strHeader, m_nDisplayColumn > 0 ? 0 : 0, strTitle, kTabColumnChars);
        RECT rc = rcCell;
        pDC->DrawText(strTitle, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        nLeft = nRight + 1;
    }
    if (pOld)
        pDC->SelectObject(pOld);
    pDC->SetBkMode(nOldMode);
}

void CFOTabbedComboHeaderWnd::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

// ---- List

BOOL CFOTabbedComboListBox::CreateTabbed(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    if (auto* l = qobject_cast<QListWidget*>(GetWidget())) {
        l->setItemDelegate(new TabRowDelegate(this, l));
        l->setUniformItemSizes(true);
    }
    return TRUE;
}

int CFOTabbedComboListBox::GetItemHeight() const
{
    return std::max(22, m_pEditor ? m_pEditor->m_nRowHeightSetting : 22);
}

void CFOTabbedComboListBox::DrawItem(CDC* pDC, int nItem, const CRect& rect, BOOL bSelected)
{
    if (nItem < 0 || !m_pEditor)
        return;
    CString strText;
    GetText(nItem, strText);
    const COLORREF crBack = bSelected ? TabSysColor(COLOR_HIGHLIGHT) : m_pEditor->m_crRowBack;
    const COLORREF crText = bSelected ? TabSysColor(COLOR_HIGHLIGHTTEXT) : m_pEditor->m_crRowText;
    pDC->FillSolidRect(&rect, crBack);
    const std::vector<int>& positions = m_pEditor->GetColumnPositions();
    // One cell alone shows the display part that leads the item; all columns leave it out.
    const BOOL bShowAll = m_pEditor->m_bShowAll;
    const int nCount = bShowAll ? m_pEditor->GetColumnCount() : 0;
    FODrawTabbedText(pDC, rect, strText, FALSE, bShowAll && m_pEditor->m_nDisplayColumn > 0, nCount,
                     positions.empty() ? nullptr : positions.data(), m_pEditor->m_crGrid, crBack, crText);
}

// ---- Editor

CFOTabbedComboInplaceEdit::CFOTabbedComboInplaceEdit(CFODrawShape* pShape, UINT nListId)
    : CFOComboInplaceEdit(pShape, nListId, 0)
{
}

CFOTabbedComboInplaceEdit::~CFOTabbedComboInplaceEdit()
{
    m_pDropWnd = nullptr;
    if (m_pKeptDrop) {
        m_pKeptDrop->DestroyWindow();
        delete m_pKeptDrop;
        m_pKeptDrop = nullptr;
        m_pList = nullptr;
    }
    if (m_header.IsWindow())
        m_header.DestroyWindow();
}

CString CFOTabbedComboInplaceEdit::DisplayOf(const CString& strLine) const { return TabColumn(strLine, m_nDisplayColumn); }

CString CFOTabbedComboInplaceEdit::KeyOf(const CString& strLine) const { return TabColumn(strLine, m_nKeyColumn); }

CString CFOTabbedComboInplaceEdit::GetListLines() const
{
    return (m_bListFilled && m_nSortColumn >= 0) ? FOSortLines(m_strItems, m_nSortColumn, m_bFirstLineHeader)
                                                 : m_strItems;
}

void CFOTabbedComboInplaceEdit::RowLines(CStringArray& arLines) const
{
    TabSplitLines(GetListLines(), arLines);
    if (m_bFirstLineHeader && arLines.GetSize() > 0)
        arLines.RemoveAt(0);
}

CFOComboDropWnd* CFOTabbedComboInplaceEdit::CreateDropWindow(CWnd* pOwner, const CRect& rect)
{
    if (!m_pKeptDrop)
        m_pKeptDrop = CFOComboInplaceEdit::CreateDropWindow(pOwner, rect);
    return m_pKeptDrop;
}

CFOComboListBox* CFOTabbedComboInplaceEdit::CreateDropList(CFOComboDropWnd* pDrop, UINT nId)
{
    if (m_pList || !pDrop)
        return m_pList;
    auto* pList = new CFOTabbedComboListBox(GetWindow(), this);
    CRect rc;
    pDrop->GetClientRect(&rc);
    rc.DeflateRect(1, 0);
    const DWORD dwStyle = WS_CHILD | WS_VSCROLL | 0x0001 /* LBS_NOTIFY */ | 0x0020 /* LBS_OWNERDRAWVARIABLE */ |
                          0x0040 /* LBS_HASSTRINGS */;
    if (!pList->CreateTabbed(dwStyle, rc, pDrop, nId)) {
        delete pList;
        return nullptr;
    }
    m_pList = pList;
    pDrop->SetList(pList);
    return pList;
}

BOOL CFOTabbedComboInplaceEdit::IsDroppedDown() const
{
    return m_pDropWnd != nullptr && m_pDropWnd->IsWindow() && m_pDropWnd->IsWindowVisible();
}

void CFOTabbedComboInplaceEdit::GetDropRect(CRect& rect, const CRect& rcControl)
{
    rect.SetRect(rcControl.left, rcControl.bottom, std::max(rcControl.right, rcControl.left + m_nTotalWidth),
                 rcControl.bottom + 180);
}

void CFOTabbedComboInplaceEdit::DestroyDropWindow(CFOComboDropWnd* pDrop)
{
    if (pDrop && pDrop->IsWindow())
        pDrop->ShowWindow(SW_HIDE);
    if (m_header.IsWindow())
        m_header.ShowWindow(SW_HIDE);
    if (m_pList)
        m_pList->ClearInputFlags();
}

void CFOTabbedComboInplaceEdit::FillList(CListBox* pListBox)
{
    auto* pList = static_cast<CFOTabbedComboListBox*>(pListBox);
    if (!pList)
        return;
    const bool bNoMap = m_displayMaps.find(m_nMapIndex) == m_displayMaps.end();
    const bool bRebuild = bNoMap || m_nMapIndex != m_nLastFillMap || m_nItemsVersion > m_nLastFillVersion;
    if (bRebuild && !m_bListFilled && m_bItemsFromCanvas) {
        if (FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr)
            pView->FillFormChoiceList(m_pShape, m_strItems);
        int widths[kTabMaxColumns];
        std::fill(std::begin(widths), std::end(widths), -1);
        m_nColumnCount = kTabMaxColumns;
        pList->ResetContent();
        m_header.m_strHeader.Empty();
        m_nTotalWidth = 0;
        CString strBare = m_strItems;
        strBare.Remove(u'\r');
        strBare.Remove(u'\n');
        strBare.Remove(u' ');
        if (strBare.IsEmpty())
            m_strItems = u"\t\t";
        const CString strLines = m_nSortColumn >= 0 ? FOSortLines(m_strItems, m_nSortColumn, m_bFirstLineHeader)
                                                    : m_strItems;
        CStringArray arLines;
        TabSplitLines(strLines, arLines);
        std::map<CString, CString>& displayMap = m_displayMaps[m_nMapIndex];
        std::map<CString, CString>& keyMap = m_keyMaps[m_nMapIndex];
        displayMap.clear();
        keyMap.clear();
        {
            CWnd* pCanvas = CanvasWnd();
            CClientDC dc(pCanvas ? pCanvas : GetWindow());
            for (INT_PTR i = 0; i < arLines.GetSize(); ++i) {
                const CString& strLine = arLines[i];
                FOMeasureTabColumns(&dc, strLine, kTabMaxColumns, widths);
                const CString strItem =
                    m_nDisplayColumn > 0 ? DisplayOf(strLine) + u"\t" + strLine : strLine;
                if (i == 0 && m_bFirstLineHeader) {
                    m_header.m_strHeader = m_nDisplayColumn > 0 ? strItem : CString(u"\t") + strLine;
                    continue;
                }
                pList->AddString(strItem);
                displayMap[KeyOf(strLine)] = strLine;
                keyMap[DisplayOf(strLine)] = KeyOf(strLine);
            }
        }
        // Widths: the given ones, else measured (+4) for shown columns, 0 for hidden ones.
        int nMeasured = 0;
        while (nMeasured < kTabMaxColumns && widths[nMeasured] >= 0)
            ++nMeasured;
        m_positions.clear();
        int nAt = 0, nSum = 0;
        const CString& w = m_strColumnWidths;
        for (int c = 0; c < nMeasured; ++c) {
            int nWidth = 0;
            if (nAt < w.GetLength() && w[nAt] >= u'0' && w[nAt] <= u'9') {
                while (nAt < w.GetLength() && w[nAt] >= u'0' && w[nAt] <= u'9')
                    nWidth = nWidth * 10 + (w[nAt++] - u'0');
                while (nAt < w.GetLength() && !(w[nAt] >= u'0' && w[nAt] <= u'9'))
                    ++nAt;
            } else {
                nWidth = (m_bShowAll || c == m_nDisplayColumn) ? widths[c] + 4 : 0;
            }
            nSum += nWidth;
            m_positions.push_back(nSum);
        }
        m_nTotalWidth = nSum;
        m_nColumnCount = std::max(0, nMeasured - 1);
        m_nTotalWidth += FOGetGlobalResources().m_nVScrollWidth > 0 ? FOGetGlobalResources().m_nVScrollWidth : 16;
        m_nLastFillMap = m_nMapIndex;
        m_nLastFillVersion = m_nItemsVersion;
    }
    CString strText;
    GetEditText(strText);
    int n = -1;
    for (int i = 0, c = pList->GetCount(); i < c && n < 0; ++i) {
        CString s;
        pList->GetText(i, s);
        if (s.CompareNoCase(strText) == 0 || DisplayOf(s).CompareNoCase(strText) == 0)
            n = i;
    }
    for (int i = 0, c = pList->GetCount(); i < c && n < 0 && !strText.IsEmpty(); ++i) {
        CString s;
        pList->GetText(i, s);
        if (s.Left(strText.GetLength()).CompareNoCase(strText) == 0)
            n = i;
    }
    if (n < 0 && m_nCurrentRow >= 0 && m_nCurrentRow < pList->GetCount())
        n = m_nCurrentRow;
    if (n >= 0)
        pList->SetCurSel(n);
    m_bListFilled = 1;
}

void CFOTabbedComboInplaceEdit::ShowDropDown(BOOL bShow)
{
    CWnd* pEdit = GetWindow();
    if (!bShow) {
        if (IsDroppedDown() && pEdit)
            pEdit->SendMessage(FO_WM_COMBO_CLOSE, 0, IsActive());
        return;
    }
    if (IsDroppedDown() || !pEdit)
        return;
    const CRect rcWork = GetWorkArea();
    CWnd* pCanvas = CanvasWnd();
    CFOComboDropWnd* pDrop = CreateDropWindow(pCanvas, CRect(0, 0, 1, 1));
    CFOComboListBox* pList = pDrop ? CreateDropList(pDrop, m_nListId) : nullptr;
    if (!pList)
        return;
    m_pDropWnd = pDrop;
    if (QWidget* w = pEdit->GetWidget())
        if (QWidget* lw = pList->GetWidget())
            lw->setFont(w->font());
    pDrop->SetColors(RGB(0, 0, 0), RGB(255, 255, 255));
    FillList(pList);

    CRect rcControl;
    GetControlRect(rcControl);
    CRect rcControlScreen = rcControl;
    if (FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr)
        pView->LogicalToDeviceRect(&rcControlScreen);
    if (pCanvas)
        pCanvas->ClientToScreen(&rcControlScreen);
    CRect d = DropRectOnScreen();
    const int nRow = pList->GetItemHeight();
    const int nNeeded = pList->GetCount() * nRow + nRow / 2;
    if (nNeeded < d.Height())
        d.bottom = d.top + nNeeded;
    const int nHeader = m_bFirstLineHeader ? std::max(22, m_nRowHeightSetting) + 4 : 0;
    bool bBelow = true;
    // Above the field the list ends at its top edge and the header sits over the list.
    if (m_bFirstLineHeader && d.bottom + nHeader > rcWork.bottom) {
        d.OffsetRect(0, -(rcControlScreen.Height() + d.Height()));
        bBelow = false;
    }
    PlaceDropRect(d, rcControlScreen, rcWork);
    if (m_bFirstLineHeader) {
        if (!m_header.IsWindow())
            m_header.CreateEx(kTabExToolWindow, nullptr, nullptr, WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
        m_header.m_bShowAll = m_bShowAll;
        m_header.m_nDisplayColumn = m_nDisplayColumn;
        m_header.m_nColumnCount = m_nColumnCount;
        m_header.m_pPositions = &m_positions;
        m_header.m_pFont = nullptr;
        CRect rcHeader;
        if (bBelow) {
            rcHeader.SetRect(d.left, d.top, d.right, d.top + nHeader);
            d.OffsetRect(0, nHeader);
        } else {
            rcHeader.SetRect(d.left, d.top - nHeader, d.right, d.top);
        }
        m_header.SetWindowPos(nullptr, rcHeader.left - 1, rcHeader.top, rcHeader.Width() + 1, rcHeader.Height(),
                              SWP_NOZORDER);
        m_header.ShowWindow(SW_SHOW);
        if (QWidget* w = m_header.GetWidget())
            w->raise();
        m_header.Invalidate();
        m_header.UpdateWindow();
    }
    pDrop->SetWindowPos(nullptr, d.left - 1, d.top, d.Width() + 1, d.Height(), SWP_NOZORDER);
    pDrop->ShowWindow(SW_SHOW);
    if (QWidget* w = pDrop->GetWidget())
        w->raise();
    pList->MoveWindow(0, 0, d.Width() + 1, d.Height());
    pList->SetFocus();
    if (pList->GetCurSel() < 0 && pList->GetCount() > 0)
        pList->SetCurSel(0);
    pList->UpdateWindow();
}

void CFOTabbedComboInplaceEdit::OnItemChosen(CListBox* pList)
{
    const int i = pList ? pList->GetCurSel() : -1;
    if (i < 0)
        return;
    m_nCurrentRow = i;
    CString t;
    pList->GetText(i, t);
    if (auto* pTabbed = dynamic_cast<CFOTabbedComboShape*>(m_pShape))
        pTabbed->SetChosenKey(TabColumn(t, 0));
    const CString strText = TabColumn(t, 1);
    if (FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr)
        pView->OnComboItemChosen(i, strText, m_pShape);
    SetEditText(strText);
    SetActive(TRUE);
    if (m_pShape) {
        double dValue = i;
        m_pShape->SetValue(&dValue);
    }
    SetModified(TRUE);
    if (m_bRedrawShape)
        Redraw();
}

void CFOTabbedComboInplaceEdit::SelectByKey(const CString& strKey)
{
    CString strLine;
    if (m_nMapIndex > 0) {
        const auto& map = m_displayMaps[m_nMapIndex];
        const auto it = map.find(strKey);
        if (it != map.end())
            strLine = it->second;
    } else {
        FOFindLineByColumn(strKey, m_nKeyColumn, GetListLines(), m_bFirstLineHeader, strLine, FALSE);
    }
    if (strLine.IsEmpty()) {
        SetEditText(CString());
        return;
    }
    const CString strDisplay = DisplayOf(strLine);
    SetEditText(strDisplay);
    SetSel(0, -1);
    if (m_bListFilled && m_pList) {
        for (int i = 0, n = m_pList->GetCount(); i < n; ++i) {
            CString s;
            m_pList->GetText(i, s);
            if (DisplayOf(m_nDisplayColumn > 0 ? s.Mid(s.Find(u'\t') + 1) : s) == strDisplay) {
                m_pList->SetCurSel(i);
                break;
            }
        }
    }
}

BOOL CFOTabbedComboInplaceEdit::GetKeyForText(CString& strKey)
{
    strKey.Empty();
    CString strText;
    GetEditText(strText);
    if (strText.IsEmpty())
        return TRUE;
    if (m_nMapIndex > 0) {
        const auto& map = m_keyMaps[m_nMapIndex];
        const auto it = map.find(strText);
        if (it == map.end())
            return FALSE;
        strKey = it->second;
        return TRUE;
    }
    CString strLine;
    if (FOFindLineByColumn(strText, m_nDisplayColumn, GetListLines(), m_bFirstLineHeader, strLine, TRUE) < 0)
        return FALSE;
    strKey = KeyOf(strLine);
    return TRUE;
}

BOOL CFOTabbedComboInplaceEdit::ValidateText(const CString& strText)
{
    if (strText.IsEmpty() || !m_bItemsFromCanvas)
        return TRUE;
    if (m_nMapIndex > 0) {
        auto& map = m_keyMaps[m_nMapIndex];
        for (const auto& [strDisplay, strKey] : map)
            if (strDisplay.Left(strText.GetLength()).CompareNoCase(strText) == 0) {
                map[strText] = strKey;
                return TRUE;
            }
        return FALSE;
    }
    CStringArray arLines;
    RowLines(arLines);
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i)
        if (DisplayOf(arLines[i]).Left(strText.GetLength()).CompareNoCase(strText) == 0)
            return TRUE;
    return FALSE;
}

void CFOTabbedComboInplaceEdit::AutoComplete()
{
    if (!m_bItemsFromCanvas || !IsActive() || m_bCompleting)
        return;
    CString t;
    GetEditText(t);
    if (t.IsEmpty())
        return;
    CString strLine;
    if (m_nMapIndex > 0) {
        const auto& map = m_displayMaps[m_nMapIndex];
        const auto it = map.find(t);
        if (it != map.end())
            strLine = it->second;
    } else {
        const CString strLines = GetListLines();
        if (FOFindLineByColumn(t, m_nDisplayColumn, strLines, m_bFirstLineHeader, strLine, TRUE) < 0)
            FOFindLineByColumn(t, m_nDisplayColumn, strLines, m_bFirstLineHeader, strLine, FALSE);
    }
    if (strLine.IsEmpty())
        return;
    m_bCompleting = true;
    SetText(DisplayOf(strLine));
    m_bCompleting = false;
    CString strShown;
    GetEditText(strShown);
    SetSel(t.GetLength(), strShown.GetLength());
}

void CFOTabbedComboInplaceEdit::InsertPendingText()
{
    const bool bPrintable = !m_strPending.IsEmpty() && m_strPending[0] >= 32;
    CFOComboInplaceEdit::InsertPendingText();
    if (bPrintable)
        AutoComplete();
}
