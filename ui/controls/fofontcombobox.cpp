// The font combo box.
#include "controls/fofontcombobox.h"

#include "dc.h"
#include "gdiobj.h"
#include "support/foglobals.h"
#include "windc.h"
#include "coll.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Fills a combo box with one entry per font face and paints the names in their own faces. The
// families come from a shared record list that is enumerated when a box finds it empty; the
// enumeration callback feeds AddFont, which filters and orders them. FillFontList then gives the
// box its own copies of the records as item data, and ClearItems must free them before the items
// go. A delegate on the drop list renders rows through DrawItem and widens the list when it is
// shown.
constexpr UINT kFcGlyphBitmap = 28191;
constexpr int kFcGlyphSize = 15;
constexpr int kFcTextIndent = 22;
constexpr int kFcDbcsEnabled = 42;  // SM_DBCSENABLED

// The two glyphs, 15 pixels each on white: a TrueType "TT" and a small printer.
void FcRegisterGlyphs()
{
    // A bitmap already registered under this number is left alone, so the drawing below is done
    // once.
    CBitmap probe;
    if (probe.LoadBitmap(kFcGlyphBitmap))
        return;
    QImage img(2 * kFcGlyphSize, kFcGlyphSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(1, 2, 8, 2, QColor(128, 128, 128));
    p.fillRect(4, 4, 2, 9, QColor(128, 128, 128));
    p.fillRect(6, 5, 8, 2, QColor(0, 0, 0));
    p.fillRect(9, 7, 2, 7, QColor(0, 0, 0));
    p.fillRect(kFcGlyphSize + 4, 2, 7, 4, QColor(0, 0, 0));
    p.fillRect(kFcGlyphSize + 1, 6, 13, 6, QColor(64, 64, 64));
    // White is also the image list's mask colour, so this strip shows the row's background, as do
    // the areas around the glyphs.
    p.fillRect(kFcGlyphSize + 4, 10, 7, 3, QColor(255, 255, 255));
    // Painting has to end before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    GdiRegisterBitmapResource(kFcGlyphBitmap, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int FcEnumProc(const ENUMLOGFONTEX* pFont, const void*, DWORD dwFontType, LPARAM lParam)
{
    auto* pBox = reinterpret_cast<CFOFontComboBox*>(lParam);
    pBox->AddFont(&pFont->elfLogFont, dwFontType, pFont->elfScript);
    // Nonzero keeps the enumeration going, even when AddFont turned the font down.
    return 1;
}

}  // namespace

CString CFOFontRecord::GetDisplayName() const
{
    return m_strScript.IsEmpty() ? m_strFaceName : m_strFaceName + u"(" + m_strScript + u")";
}

// Draws the items of the drop list through the box's DrawItem.
class CFOFontComboBox::Painter : public QStyledItemDelegate {
public:
    Painter(CFOFontComboBox* pBox, QObject* parent) : QStyledItemDelegate(parent), m_pBox(pBox) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        CDC dc;
        CBitmap bmp;
        if (r.isEmpty() || !dc.CreateCompatibleDC(nullptr) || !bmp.CreateBitmap(r.width(), r.height(), 1, 32, nullptr))
            return;
        // DrawItem works on a bitmap whose origin is the row's own corner, so the item rectangle
        // starts at 0, 0 and the result is moved to the row's place afterwards.
        CBitmap* pOld = dc.SelectObject(&bmp);
        // DrawItem fills an unselected row with the DC's background colour, so the window colours
        // must be set before it is called.
        dc.SetBkColor(GetSysColor(COLOR_WINDOW));
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        DRAWITEMSTRUCT dis;
        dis.CtlType = 3;  // ODT_COMBOBOX
        dis.CtlID = static_cast<UINT>(m_pBox->GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                        ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0);
        dis.hwndItem = m_pBox->GetSafeHwnd();
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, r.width(), r.height());
        dis.itemData = static_cast<ULONG_PTR>(m_pBox->GetItemData(index.row()));
        m_pBox->DrawItem(&dis);
        dc.SelectObject(pOld);
        if (const QImage* img = bmp.GetImage())
            p->drawImage(r.topLeft(), *img);
    }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Show)
            m_pBox->OnDropDown();
        return QStyledItemDelegate::eventFilter(obj, ev);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_pBox->MeasureItemHeight());
    }

private:
    CFOFontComboBox* m_pBox;
};

CFOFontComboBox::CFOFontComboBox() = default;

CFOFontComboBox::~CFOFontComboBox()
{
    // The records are reachable only through the items, so they are freed while the window still
    // holds them.
    ClearItems();
    // The widget outlives this object for a moment: it must not call back.
    if (auto* c = qobject_cast<QComboBox*>(GetWidget()); c && m_pPainter) {
        c->view()->removeEventFilter(m_pPainter);
        // The combo gets a plain delegate of its own before the painter is deleted, so it is never
        // left pointing at a dead one.
        c->setItemDelegate(new QStyledItemDelegate(c));
        delete m_pPainter;
    }
}

BOOL CFOFontComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    Attach();
    FillFontList();
    return TRUE;
}

BOOL CFOFontComboBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

// Running this again does no harm: Attach keeps an existing painter and FillFontList clears the
// box before filling it.
void CFOFontComboBox::PreSubclassWindow()
{
    Attach();
    FillFontList();
}

void CFOFontComboBox::Attach()
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c || m_pPainter)
        return;
    // The painter is a child of the combo widget, so Qt deletes it with the widget if the
    // destructor has not done so first.
    m_pPainter = new Painter(this, c);
    c->setItemDelegate(m_pPainter);
    // The drop list opening is the box's CBN_DROPDOWN.
    c->view()->installEventFilter(m_pPainter);
}

BOOL CFOFontComboBox::DestroyWindow()
{
    // This must come before the window is destroyed, because ClearItems returns at once without a
    // window and the records would be lost.
    ClearItems();
    return CComboBox::DestroyWindow();
}

void CFOFontComboBox::ClearItems()
{
    if (!GetSafeHwnd() || !GetWidget())
        return;
    for (int i = 0; i < GetCount(); ++i)
        delete reinterpret_cast<CFOFontRecord*>(GetItemData(i));
    ResetContent();
}

// The record stays the box's property and is gone after the next ClearItems or FillFontList, so
// callers should not keep the pointer.
const CFOFontRecord* CFOFontComboBox::GetItemRecord(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return reinterpret_cast<const CFOFontRecord*>(GetItemData(nIndex));
}

void CFOFontComboBox::EnumerateFonts()
{
    // With an empty face name and DEFAULT_CHARSET, GDI reports a family once for each character
    // set it supports. AddFont keeps the first report.
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    CClientDC dc(nullptr);
    EnumFontFamiliesEx(&dc, &lf, FcEnumProc, reinterpret_cast<LPARAM>(this), 0);
    // The default printer adds nothing: CUPS queues offer no fonts of their own.
}

int CFOFontComboBox::AddFont(const LOGFONT* pLogFont, DWORD dwFontType, LPCTSTR lpszScript)
{
    if (!pLogFont || pLogFont->lfCharSet == MAC_CHARSET)
        return 0;
    const CString strFace(pLogFont->lfFaceName);
    if (GetSystemMetrics(kFcDbcsEnabled) && strFace.GetLength() > 0 && strFace[0] == u'@')
        return 0;
    CObList* pList = FOGetGlobalResources().GetFontRecordList();
    if (!pList)
        return 0;
    // The face name alone decides what is a duplicate, so a family seen with a second script is
    // dropped and the first script stays in the record.
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        const auto* p = dynamic_cast<const CFOFontRecord*>(pList->GetNext(pos));
        if (p && p->m_strFaceName == strFace)
            return 0;
    }
    auto* pRecord = new CFOFontRecord;
    pRecord->m_strFaceName = strFace;
    pRecord->m_strScript = CString(lpszScript ? lpszScript : u"");
    pRecord->m_nCharSet = pLogFont->lfCharSet;
    pRecord->m_nPitchAndFamily = pLogFont->lfPitchAndFamily;
    pRecord->m_nFontType = static_cast<int>(dwFontType);
    const CString strName = pRecord->GetDisplayName();
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the record being compared is kept for
        // InsertBefore. With Arial and Times New Roman listed, Courier New passes Arial, stops at
        // Times New Roman and goes in before it. From then on the list holds the record.
        const POSITION at = pos;
        const auto* p = dynamic_cast<const CFOFontRecord*>(pList->GetNext(pos));
        if (p && p->GetDisplayName().Compare(strName) >= 0) {
            pList->InsertBefore(at, pRecord);
            return 1;
        }
    }
    pList->AddTail(pRecord);
    return 1;
}

int CFOFontComboBox::CompareItem(const CString& strFirst, const CString& strSecond) const
{
    return QString::localeAwareCompare(QString::fromUtf16(strFirst.GetString(), strFirst.GetLength()),
                                       QString::fromUtf16(strSecond.GetString(), strSecond.GetLength()));
}

int CFOFontComboBox::AddSorted(const CString& strText)
{
    if (!(GetStyle() & CBS_SORT))
        return AddString(strText.GetString());
    // Finds the place after the last text that sorts no higher. Adding Georgia to Arial, Courier,
    // Times: mid 1 is Courier, so lo becomes 2; mid 2 is Times, so hi becomes 2, and the text goes
    // in at 2. Equal texts land after those already there. The result depends on the items being
    // in CompareItem's order already.
    int lo = 0, hi = GetCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        CString strAt;
        GetLBText(mid, strAt);
        if (CompareItem(strAt, strText) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return InsertString(lo, strText.GetString());
}

void CFOFontComboBox::FillFontList()
{
    if (!GetSafeHwnd())
        return;
    // Old records are freed first, so a refill neither leaks them nor doubles the items.
    ClearItems();
    CObList* pList = FOGetGlobalResources().GetFontRecordList();
    if (!pList)
        return;
    // The enumeration is slow and its result is shared, so a later box finds the list filled and
    // skips this.
    if (pList->IsEmpty()) {
        FOWaitCursor wait;
        EnumerateFonts();
    }
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        const auto* p = dynamic_cast<const CFOFontRecord*>(pList->GetNext(pos));
        if (!p || FindStringExact(-1, p->m_strFaceName.GetString()) >= 0)
            continue;
        // Without CBS_SORT the items keep the shared list's order, which is by plain comparison of
        // the display names and not by locale.
        const int n = AddSorted(p->m_strFaceName);
        // The item gets a copy because ClearItems deletes item records; a pointer into the shared
        // list would be freed under the other boxes.
        if (n >= 0)
            SetItemData(n, reinterpret_cast<DWORD_PTR>(new CFOFontRecord(*p)));
    }
}

int CFOFontComboBox::MeasureItemHeight()
{
    int nText = 0;
    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get()) {
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(pFont);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        nText = tm.tmHeight + 2;
    }
    // A text height of 13 gives 13 + 2 + 6 = 21. Without a GUI font the sum is 6 and the default
    // of 16 wins.
    return std::max(m_nItemHeight, nText + 6);
}

void CFOFontComboBox::OnDropDown()
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c)
        return;
    c->view()->setMinimumWidth(std::max(c->width(), GetSystemMetrics(SM_CXVSCROLL) + 15));
}

void CFOFontComboBox::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    CDC* pDC = lpDis ? lpDis->hDC : nullptr;
    if (!pDC)
        return;
    // The image list is made on the first draw and reused by later ones.
    if (!m_imlGlyphs.GetSafeHandle()) {
        FcRegisterGlyphs();
        m_imlGlyphs.Create(kFcGlyphBitmap, kFcGlyphSize, 2, RGB(255, 255, 255));
    }
    const FOGlobalResources& g = FOGetGlobalResources();
    const int nSaved = pDC->SaveDC();
    CRect rc = lpDis->rcItem;
    if (lpDis->itemState & ODS_SELECTED) {
        pDC->FillSolidRect(&rc, g.m_crHighlight);
        pDC->SetTextColor(g.m_crHighlightText);
    } else {
        pDC->FillSolidRect(&rc, pDC->GetBkColor());
    }
    pDC->SetBkMode(TRANSPARENT);
    const int nIndex = static_cast<int>(lpDis->itemID);
    const auto* pRecord = reinterpret_cast<const CFOFontRecord*>(lpDis->itemData);
    // Declared out here so that the font outlives its selection: RestoreDC below takes it out of
    // the DC before it is destroyed.
    CFont face;
    if (nIndex >= 0 && pRecord) {
        if (pRecord->m_nFontType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) {
            // A font with both bits set gets the TrueType glyph. One with neither gets none, but
            // its text is indented all the same.
            const int nImage = (pRecord->m_nFontType & TRUETYPE_FONTTYPE) ? 0 : 1;
            m_imlGlyphs.Draw(pDC, nImage, CPoint(rc.left, rc.top + (rc.Height() - 16) / 2), ILD_TRANSPARENT);
        }
        // A symbol font would show its own name as pictures, so that name stays in the DC's
        // current font.
        if (pRecord->m_nCharSet != SYMBOL_CHARSET) {
            LOGFONT lf{};
            if (CFont* pUi = g.m_fontGUI.get())
                pUi->GetLogFont(&lf);
            const std::u16string name(pRecord->m_strFaceName.GetString(), static_cast<size_t>(pRecord->m_strFaceName.GetLength()));
            std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), WCHAR(0));
            // At most LF_FACESIZE - 1 characters are copied over the zeroed array, so the name
            // always ends in a zero.
            std::copy_n(name.begin(), std::min<size_t>(name.size(), LF_FACESIZE - 1), lf.lfFaceName);
            lf.lfCharSet = pRecord->m_nCharSet;
            // A negative height measures the characters and a positive one the cell, so growing
            // means moving away from zero: -12 becomes -16, and 12 becomes 16.
            lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - 4 : lf.lfHeight + 4;
            if (face.CreateFontIndirect(&lf))
                pDC->SelectObject(&face);
        }
    }
    // An item added without a record still shows its text, from the left edge.
    if (nIndex >= 0) {
        CString strText;
        GetLBText(nIndex, strText);
        CRect rcText = rc;
        if (pRecord)
            rcText.left += kFcTextIndent;
        pDC->DrawText(strText, &rcText, DT_VCENTER | DT_SINGLELINE);
    }
    pDC->RestoreDC(nSaved);
    // Drawn after the restore, so that the row's colours and font no longer apply.
    if (lpDis->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&lpDis->rcItem);
}
