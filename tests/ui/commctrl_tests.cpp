// List view, tree, date-time picker, IP address and rich edit: items with data, notifications
// by id, values in and out, character and paragraph formats.
#include "afxwin.h"
#include "ctlclass.h"
#include "imagelist.h"
#include "datetime.h"
#include "ui_test_util.h"

#include <QFontMetrics>
#include <QBuffer>
#include <QDateTimeEdit>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Parent window for the controls under test. It keeps what they report in two lists, one for
// notifications and one for change commands, so a test can ask afterwards what was heard and from
// which id.
class NotifyHost : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, UINT>> notes;
    std::vector<UINT> changes;
    // Returns TRUE for every notification, which marks it as handled and ends its routing here.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        notes.push_back({nm->idFrom, nm->code});
        return TRUE;
    }
    // Only EN_CHANGE is recorded, by the control id in the low word; every command still goes on
    // to the base class.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == EN_CHANGE)
            changes.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    // True if the pair came at least once; how often and in what order does not matter.
    bool Heard(UINT_PTR id, UINT code) const { return std::find(notes.begin(), notes.end(), std::make_pair(id, code)) != notes.end(); }
};

// Tests declare it before their controls. Locals are destroyed in reverse order, so the parent
// window outlives its children.
struct Host {
    NotifyHost wnd;
    // EXPECT rather than ASSERT, because an ASSERT returns from the function, which a constructor
    // does not allow.
    Host() { EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0)); }
};

// Selecting a row by its state adds it to a list's selection, and in a single-selection
// list takes the place of the row selected before.
TEST(CommonControls, ASelectedRowJoinsOrReplacesTheSelectionByTheListsStyle)
{
    Host h;
    // The same two selections are made in each case: without the style rows 0 and 2 stay selected,
    // with LVS_SINGLESEL only the later one, 2.
    const struct {
        DWORD dwStyle;
        std::vector<int> selected;
    } cases[] = {{0, {0, 2}}, {LVS_SINGLESEL, {2}}};
    for (const auto& c : cases) {
        CListCtrl list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(0, 0, 200, 100), &h.wnd, 401));
        list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
        for (int i = 0; i < 3; ++i)
            list.InsertItem(i, u"row");
        list.SetItemState(0, TRUE);
        list.SetItemState(2, TRUE);
        std::vector<int> selected;
        // The search begins after the given row, so -1 covers row 0 too, and a result of -1 ends
        // the loop.
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            selected.push_back(i);
        EXPECT_EQ(selected, c.selected) << c.dwStyle;
        // The next pass makes a new list with the same id under the same parent, so this one is
        // removed first.
        list.DestroyWindow();
    }
}

TEST(CommonControls, ListViewAndTreeKeepItemsAndData)
{
    Host h;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &h.wnd, 401));
    EXPECT_EQ(list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, u"Size", LVCFMT_RIGHT), 1);
    EXPECT_EQ(list.InsertItem(0, u"b.sid"), 0);
    // Inserting at 0 pushes b.sid down to row 1, so the rows read a, b, c once the next line has
    // run.
    EXPECT_EQ(list.InsertItem(0, u"a.sid"), 0);
    EXPECT_EQ(list.InsertItem(99, u"c.sid"), 2);  // past the end: appended
    ASSERT_TRUE(list.SetItemText(1, 1, u"42"));
    // Only columns 0 and 1 exist at this point, so text for column 5 is refused.
    EXPECT_FALSE(list.SetItemText(1, 5, u"x"));
    ASSERT_TRUE(list.SetItemData(2, 0xC0FFEE));
    EXPECT_EQ(list.GetItemText(0, 0), CString(u"a.sid"));
    EXPECT_EQ(list.GetItemText(1, 1), CString(u"42"));
    EXPECT_EQ(list.GetItemData(2), 0xC0FFEEu);
    list.SetItemState(2, TRUE);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // Row 2 is the last, so the search after it finds nothing.
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
    EXPECT_TRUE(h.wnd.Heard(401, LVN_ITEMCHANGED));
    EXPECT_TRUE(list.DeleteItem(0));
    // With row 0 gone the rest move up by one, and c.sid is found at 1 instead of 2.
    EXPECT_EQ(list.FindItemText(u"c.sid"), 1);
    EXPECT_FALSE(list.DeleteItem(7));
    // A column narrower than its heading is as wide as the heading; autosize fits the items.
    EXPECT_EQ(list.GetColumnWidth(0), 80);
    // Measured with the list's own font, since text widths differ between machines; that is also
    // why the checks ask for at least this width.
    const QFontMetrics fm(list.GetWidget()->font());
    // The 20 asked for is too narrow for this heading, so the column must come out wider.
    EXPECT_EQ(list.InsertColumn(2, u"Data File Mask(Include)", LVCFMT_LEFT, 20), 2);
    EXPECT_GE(list.GetColumnWidth(2), fm.horizontalAdvance(QStringLiteral("Data File Mask(Include)")));
    // The long text has to be in place first, because autosize measures the items present when it
    // is called.
    ASSERT_TRUE(list.SetItemText(0, 0, u"a name far longer than eighty pixels"));
    ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    EXPECT_GE(list.GetColumnWidth(0), fm.horizontalAdvance(QStringLiteral("a name far longer than eighty pixels")));
    // A column the list does not have takes no width.
    EXPECT_FALSE(list.SetColumnWidth(3, 50));
    // Columns 0 to 2 exist, so 3 is the first number past the end and -1 lies before the start.
    EXPECT_FALSE(list.SetColumnWidth(-1, 50));

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &h.wnd, 402));
    HTREEITEM shapes = tree.InsertItem(u"Shapes");
    HTREEITEM lines = tree.InsertItem(u"Lines", shapes);
    HTREEITEM boxes = tree.InsertItem(u"Boxes", shapes);
    HTREEITEM first = tree.InsertItem(u"First", shapes, TVI_ROOT);  // not a sibling: at the end
    // Inserted after Lines, so the children now run Lines, Between, Boxes, First, and the sibling
    // checks below walk that order.
    HTREEITEM mid = tree.InsertItem(u"Between", shapes, lines);
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_EQ(tree.GetChildItem(shapes), lines);
    EXPECT_EQ(tree.GetNextSiblingItem(lines), mid);
    EXPECT_EQ(tree.GetNextSiblingItem(mid), boxes);
    EXPECT_EQ(tree.GetNextSiblingItem(first), nullptr);
    EXPECT_EQ(tree.GetParentItem(boxes), shapes);
    EXPECT_EQ(tree.GetParentItem(shapes), nullptr);
    tree.SetItemData(boxes, 7);
    EXPECT_EQ(tree.GetItemData(boxes), 7u);
    tree.Expand(shapes, TRUE);
    EXPECT_TRUE(tree.IsExpanded(shapes));
    tree.SelectItem(boxes);
    EXPECT_EQ(tree.GetSelectedItem(), boxes);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), CString(u"Boxes"));
    EXPECT_TRUE(h.wnd.Heard(402, TVN_SELCHANGED));
    // Deleting the parent removes its four children as well, so the count falls from five to zero.
    // The item handles above must not be used after this.
    tree.DeleteItem(shapes);
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(CommonControls, DateTimeAndIpAddressValues)
{
    Host h;
    CDateTimeCtrl dt;
    ASSERT_TRUE(dt.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 24), &h.wnd, 403));
    // Every time a COleDateTime holds comes back whole, its first and last too.
    const struct {
        int y, mo, d, h, mi, s;
    } times[] = {
        {2026, 2, 28, 13, 45, 10},
        {100, 1, 1, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59},
    };
    // The rows are an ordinary time and both ends of the range. QDateTimeEdit's default minimum
    // lies in 1752, so year 100 comes back only if the control has widened it.
    for (const auto& r : times) {
        SCOPED_TRACE(r.y);
        ASSERT_TRUE(dt.SetTime(COleDateTime(r.y, r.mo, r.d, r.h, r.mi, r.s)));
        COleDateTime t;
        ASSERT_TRUE(dt.GetTime(t));
        EXPECT_EQ(t.GetYear(), r.y);
        EXPECT_EQ(t.GetMonth(), r.mo);
        EXPECT_EQ(t.GetDay(), r.d);
        EXPECT_EQ(t.GetHour(), r.h);
        EXPECT_EQ(t.GetMinute(), r.mi);
        EXPECT_EQ(t.GetSecond(), r.s);
    }
    EXPECT_TRUE(h.wnd.Heard(403, DTN_DATETIMECHANGE));
    // The user cannot step the year past either end of that range.
    auto* pEdit = qobject_cast<QDateTimeEdit*>(dt.GetWidget());
    ASSERT_NE(pEdit, nullptr);
    // Year 100 is stepped down and year 9999 up; in both cases the year must stay where it was.
    for (const auto& [r, bUp] : {std::pair{times[1], false}, std::pair{times[2], true}}) {
        SCOPED_TRACE(r.y);
        ASSERT_TRUE(dt.SetTime(COleDateTime(r.y, r.mo, r.d, r.h, r.mi, r.s)));
        // A step changes the current section only, so without this the year might not be the part
        // that moves.
        pEdit->setCurrentSection(QDateTimeEdit::YearSection);
        if (bUp)
            pEdit->stepUp();
        else
            pEdit->stepDown();
        COleDateTime t;
        ASSERT_TRUE(dt.GetTime(t));
        EXPECT_EQ(t.GetYear(), r.y);
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    }
    // A value marked invalid is refused by SetTime rather than shown as some date.
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(dt.SetTime(bad));

    CIPAddressCtrl ip;
    ASSERT_TRUE(ip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 150, 54), &h.wnd, 404));
    EXPECT_TRUE(ip.IsBlank());
    ip.SetAddress(192, 168, 0, 17);
    DWORD a = 0;
    // The return value counts the fields that are filled in, here all four.
    EXPECT_EQ(ip.GetAddress(a), 4);
    // The first field is the highest byte: 192 is C0, 168 is A8, 0 is 00 and 17 is 11.
    EXPECT_EQ(a, 0xC0A80011u);
    // Typed by the user: only digits go in, a dot moves to the next field.
    auto* e = qobject_cast<QLineEdit*>(ip.GetWidget());
    ip.ClearAddress();
    // Typing goes in at the cursor, so it is put at the first field.
    e->setCursorPosition(0);
    // The x is dropped, which leaves 10, 1 and 2 in three fields and the fourth blank.
    QTest::keyClicks(e, QStringLiteral("10x.1.2"));
    // Starting at 9 shows that each byte is written: the blank field must come back as 0, not keep
    // the 9.
    BYTE b0 = 9, b1 = 9, b2 = 9, b3 = 9;
    EXPECT_EQ(ip.GetAddress(b0, b1, b2, b3), 3);
    EXPECT_EQ(b0, 10);
    EXPECT_EQ(b1, 1);
    EXPECT_EQ(b2, 2);
    EXPECT_EQ(b3, 0);
    EXPECT_TRUE(h.wnd.Heard(404, IPN_FIELDCHANGED));
}

TEST(CommonControls, RichEditFormatsTheSelection)
{
    Host h;
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &h.wnd, 405));
    rich.SetWindowText(u"plain bold tail");
    EXPECT_EQ(rich.GetTextLength(), 15);
    // Characters 6 up to but not including 10 are the word "bold".
    rich.SetSel(6, 10);
    CHARFORMAT cf;
    // The mask says which fields of the structure count; a value whose bit is missing here would
    // be ignored.
    cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_SIZE;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(200, 0, 0);
    // Heights are in twips, twenty to a point, so 280 / 20 gives the 14.
    cf.yHeight = 280;  // 14 pt
    ASSERT_TRUE(rich.SetSelectionCharFormat(cf));
    CHARFORMAT got;
    rich.GetSelectionCharFormat(got);
    EXPECT_EQ(got.dwEffects & CFE_BOLD, CFE_BOLD);
    EXPECT_EQ(got.crTextColor, RGB(200, 0, 0));
    EXPECT_EQ(got.yHeight, 280);
    // Selects "plain", which ends before the formatted run begins at 6.
    rich.SetSel(0, 5);
    rich.GetSelectionCharFormat(got);
    EXPECT_EQ(got.dwEffects & CFE_BOLD, 0u);  // outside the run
    PARAFORMAT pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_CENTER;
    ASSERT_TRUE(rich.SetParaFormat(pf));
    PARAFORMAT pg;
    rich.GetParaFormat(pg);
    EXPECT_EQ(pg.wAlignment, PFA_CENTER);
    // The formatting survives a round trip of the rich text.
    const CString html = rich.GetRichText();
    // Emptied first, so that the text and format checked below can come only from the rich text
    // put back.
    rich.SetWindowText(u"");
    rich.SetRichText(html);
    EXPECT_EQ(rich.GetWindowText(), CString(u"plain bold tail"));
    // Character 7 is the "o" inside "bold", so the run must be found at its old place.
    rich.SetSel(7, 8);
    rich.GetSelectionCharFormat(got);
    EXPECT_EQ(got.dwEffects & CFE_BOLD, CFE_BOLD);
    EXPECT_FALSE(h.wnd.changes.empty());
    // The host records the control id with each change, so the first entry names the rich edit
    // itself.
    EXPECT_EQ(h.wnd.changes.front(), 405u);
}

// A strip of n cells of 4 x 3: cell i is grey level 40 * (i + 1) with a white top-left pixel.
QImage MakeCellStrip(int n)
{
    // RGB32 holds no transparency, so any that shows later comes from the mask colour. A grey must
    // fit in a byte: n can be 6 at most, as a seventh cell would need 280.
    QImage img(4 * n, 3, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                img.setPixel(4 * i + x, y, x == 0 && y == 0 ? qRgb(255, 255, 255) : qRgb(40 * (i + 1), 40 * (i + 1), 40 * (i + 1)));
    return img;
}

// Copies one image into a bitmap of its own, so x and y count from the corner of that cell. On
// failure it gives 0, which no cell has as its red value, so the comparison fails instead of
// passing by chance.
QRgb PixelOfImage(CImageList& list, int nImage, int x, int y)
{
    CBitmap one;
    if (!list.CopyImage(nImage, one))
        return 0;
    return one.GetImage()->pixel(x, y);
}

TEST(ImageList, AddsWholeCellsRemovesAndGrows)
{
    CImageList list;
    ASSERT_TRUE(list.Create(4, 3, ILC_MASK | ILC_COLOR32, 1, 1));
    EXPECT_FALSE(list.Create(4, 3, ILC_MASK, 1, 1));  // once
    CBitmap three;
    three.CreateFromImage(MakeCellStrip(3));
    // Add returns the number of the first new image. The strip is 12 pixels wide, three cells of
    // 4, so this one takes 0 to 2 and the next starts at 3.
    EXPECT_EQ(list.Add(&three, RGB(255, 255, 255)), 0);
    CBitmap two;
    two.CreateFromImage(MakeCellStrip(2));
    EXPECT_EQ(list.Add(&two, RGB(255, 255, 255)), 3);  // grows past its first room
    ASSERT_EQ(list.GetImageCount(), 5);
    EXPECT_EQ(list.GetImageSize(), CSize(4, 3));
    // Image 4 is the second cell of the second strip, so its grey is 40 * 2.
    EXPECT_EQ(qRed(PixelOfImage(list, 4, 2, 2)), 80);
    ASSERT_TRUE(list.Remove(1));
    ASSERT_EQ(list.GetImageCount(), 4);
    // Removing image 1, grey 80, closes the gap: 120 moves to 1 and the second strip's 40 and 80
    // to 2 and 3.
    const int expected[] = {40, 120, 40, 80};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qRed(PixelOfImage(list, i, 1, 1)), expected[i]) << i;
    // Four images are left, so 3 is the last valid number.
    EXPECT_FALSE(list.Remove(4));
    // A bitmap narrower than one cell adds nothing.
    QImage narrow(3, 3, QImage::Format_RGB32);
    narrow.fill(Qt::black);
    CBitmap small;
    small.CreateFromImage(narrow);
    EXPECT_EQ(list.Add(&small, RGB(255, 255, 255)), -1);
    EXPECT_EQ(list.GetImageCount(), 4);
    // A cell width of zero is refused, as no bitmap could be divided by it.
    EXPECT_FALSE(CImageList().Create(0, 3, 0, 1, 1));
}

TEST(CommonControls, TreeItemsShowTheirImageAtTheRowHeight)
{
    Host h;
    CImageList images;
    ASSERT_TRUE(images.Create(4, 3, ILC_MASK, 2, 1));
    CBitmap strip;
    strip.CreateFromImage(MakeCellStrip(2));
    ASSERT_EQ(images.Add(&strip, RGB(255, 255, 255)), 0);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &h.wnd, 403));
    // The return value is the list set before, and there was none.
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);
    // The old height comes back here too; -1 stands for none having been set.
    EXPECT_EQ(tree.SetItemHeight(30), -1);
    // The two zeros are image numbers, for the normal and the selected state, not a parent; the
    // parent follows them when there is one.
    HTREEITEM group = tree.InsertItem(u"Group", 0, 0);
    HTREEITEM step = tree.InsertItem(u"Step", 1, 1, group);
    // The list holds images 0 and 1 only, so 5 is accepted for the item but reported as -1.
    HTREEITEM beyond = tree.InsertItem(u"Beyond", 5, 5, group);
    HTREEITEM plain = tree.InsertItem(u"Plain", group);
    EXPECT_EQ(tree.GetItemImage(group), 0);
    EXPECT_EQ(tree.GetItemImage(step), 1);
    EXPECT_EQ(tree.GetItemImage(beyond), -1) << "outside the list: no image";
    EXPECT_EQ(tree.GetItemImage(plain), -1);
    // A child of a closed item has no row on display, so the group is opened before the rectangle
    // is asked for.
    tree.Expand(group, TRUE);
    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(step, &rc, FALSE));
    EXPECT_EQ(rc.Height(), 30);
    EXPECT_EQ(tree.GetItemHeight(), 30);
    // The second image's own pixels, the mask colour left out.
    auto* t = qobject_cast<QTreeWidget*>(tree.GetWidget());
    ASSERT_NE(t, nullptr);
    // The item handle is the Qt item itself, which lets the test reach its icon. Asking for 4 x 3,
    // the cell's own size, avoids scaling that would blend the pixels.
    const QImage icon = static_cast<QTreeWidgetItem*>(step)->icon(0).pixmap(4, 3).toImage();
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    // Only the colour is compared; the alpha byte is masked off on both sides.
    EXPECT_EQ(icon.pixel(2, 1) & 0xFFFFFF, qRgb(80, 80, 80) & 0xFFFFFF);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(ImageList, ResourceCellsDrawWithoutTheirMaskColour)
{
    const QImage img = MakeCellStrip(2);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    // PNG loses nothing, so the greys come back exact and can be compared with equality.
    ASSERT_TRUE(img.save(&buf, "PNG"));
    ASSERT_TRUE(GdiRegisterBitmapResource(41301, png.constData(), static_cast<std::size_t>(png.size())));
    CImageList missing;
    // No bitmap is registered under this number, so there is nothing to build a list from.
    EXPECT_FALSE(missing.Create(41399, 4, 0, RGB(255, 255, 255)));
    CImageList list;
    // Only the cell width is given; the 8 pixel wide bitmap is cut into two images of 4.
    ASSERT_TRUE(list.Create(41301, 4, 0, RGB(255, 255, 255)));
    ASSERT_EQ(list.GetImageCount(), 2);
    // The red ground differs from both the white mask colour and the greys, so each pixel tells
    // whether it was drawn on.
    CImageDC dc(10, 10, 96, RGB(255, 0, 0));
    // At (5, 5) the 4 x 3 image covers columns 5 to 8 and rows 5 to 7, which is what the pixel
    // checks below probe at its edges.
    ASSERT_TRUE(list.Draw(&dc, 1, CPoint(5, 5), ILD_NORMAL));
    EXPECT_FALSE(list.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));
    // Drawing is finished before the pixels are read from the image.
    dc.Flush();
    const QImage* pOut = dc.GetImage();
    EXPECT_EQ(pOut->pixel(5, 5), qRgb(255, 0, 0));  // the mask colour leaves the red
    EXPECT_EQ(pOut->pixel(6, 6), qRgb(80, 80, 80));
    EXPECT_EQ(pOut->pixel(8, 7), qRgb(80, 80, 80));
    EXPECT_EQ(pOut->pixel(9, 7), qRgb(255, 0, 0));  // right of the image
    EXPECT_EQ(pOut->pixel(6, 8), qRgb(255, 0, 0));  // below it
}

TEST(ControlClasses, ANamedClassMakesTheControlItWasRegisteredOver)
{
    struct Case {
        const char16_t* pszName;
        const char16_t* pszBase;
        BOOL bRegistered;
    };
    // Base names are taken in any case, and an empty base stands for a plain window. A base of
    // "button" is refused, and so is an empty class name.
    const Case cases[] = {{u"QVTESTEDIT", u"edit", TRUE},      {u"QVTESTLIST", u"ListBox", TRUE},
                          {u"QVTESTCOMBO", u"combobox", TRUE}, {u"QVTESTPLAIN", u"", TRUE},
                          {u"QVTESTODD", u"button", FALSE},    {u"", u"edit", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(AfxRegisterControlClass(c.pszName, c.pszBase, CS_GLOBALCLASS), c.bRegistered)
            << CString(c.pszName).ToUtf8();
    // A name already taken is refused even with another base; the cast to CEdit below shows that
    // the first base still holds.
    EXPECT_FALSE(AfxRegisterControlClass(u"QVTESTEDIT", u"listbox", 0));  // the first stays
    // The new object belongs to the caller, so each one goes into a unique_ptr.
    std::unique_ptr<CWnd> pEdit(AfxNewControlOfClass(u"QVTESTEDIT"));
    std::unique_ptr<CWnd> pList(AfxNewControlOfClass(u"QVTESTLIST"));
    std::unique_ptr<CWnd> pCombo(AfxNewControlOfClass(u"QVTESTCOMBO"));
    std::unique_ptr<CWnd> pPlain(AfxNewControlOfClass(u"QVTESTPLAIN"));
    EXPECT_NE(dynamic_cast<CEdit*>(pEdit.get()), nullptr);
    EXPECT_NE(dynamic_cast<CListBox*>(pList.get()), nullptr);
    EXPECT_NE(dynamic_cast<CComboBox*>(pCombo.get()), nullptr);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(dynamic_cast<CEdit*>(pPlain.get()), nullptr);
    // Its registration was refused above, so the name is unknown and no object is made.
    EXPECT_EQ(AfxNewControlOfClass(u"QVTESTODD"), nullptr);
    UINT nStyle = 0;
    CString strBase;
    ASSERT_TRUE(AfxGetControlClassInfo(u"QVTESTLIST", &strBase, &nStyle));
    // The base is reported in lower case although it was registered as "ListBox".
    EXPECT_EQ(strBase.ToUtf8(), "listbox");
    EXPECT_EQ(nStyle, CS_GLOBALCLASS);
    // A control of the class is a working window.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    auto* pMade = static_cast<CEdit*>(pEdit.get());
    ASSERT_TRUE(pMade->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &host, 5));
    pMade->SetWindowText(u"typed");
    EXPECT_EQ(pMade->GetWindowText().ToUtf8(), "typed");
    // Only the window goes here, before its parent's; the object itself is still owned by pEdit
    // and freed with it.
    pMade->DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
