// List view, tree, date-time picker, IP address and rich edit: items with data, notifications
// by id, values in and out, character and paragraph formats.
#include "afxwin.h"
#include "datetime.h"
#include "ui_test_util.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class NotifyHost : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, UINT>> notes;
    std::vector<UINT> changes;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        notes.push_back({nm->idFrom, nm->code});
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == EN_CHANGE)
            changes.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    bool Heard(UINT_PTR id, UINT code) const { return std::find(notes.begin(), notes.end(), std::make_pair(id, code)) != notes.end(); }
};

struct Host {
    NotifyHost wnd;
    Host() { EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0)); }
};

TEST(CommonControls, ListViewAndTreeKeepItemsAndData)
{
    Host h;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &h.wnd, 401));
    EXPECT_EQ(list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, u"Size", LVCFMT_RIGHT), 1);
    EXPECT_EQ(list.InsertItem(0, u"b.sid"), 0);
    EXPECT_EQ(list.InsertItem(0, u"a.sid"), 0);
    EXPECT_EQ(list.InsertItem(99, u"c.sid"), 2);  // past the end: appended
    ASSERT_TRUE(list.SetItemText(1, 1, u"42"));
    EXPECT_FALSE(list.SetItemText(1, 5, u"x"));
    ASSERT_TRUE(list.SetItemData(2, 0xC0FFEE));
    EXPECT_EQ(list.GetItemText(0, 0), CString(u"a.sid"));
    EXPECT_EQ(list.GetItemText(1, 1), CString(u"42"));
    EXPECT_EQ(list.GetItemData(2), 0xC0FFEEu);
    list.SetItemState(2, TRUE);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
    EXPECT_TRUE(h.wnd.Heard(401, LVN_ITEMCHANGED));
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.FindItemText(u"c.sid"), 1);
    EXPECT_FALSE(list.DeleteItem(7));

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), &h.wnd, 402));
    HTREEITEM shapes = tree.InsertItem(u"Shapes");
    HTREEITEM lines = tree.InsertItem(u"Lines", shapes);
    HTREEITEM boxes = tree.InsertItem(u"Boxes", shapes);
    HTREEITEM first = tree.InsertItem(u"First", shapes, TVI_ROOT);  // not a sibling: at the end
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
    tree.DeleteItem(shapes);
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(CommonControls, DateTimeAndIpAddressValues)
{
    Host h;
    CDateTimeCtrl dt;
    ASSERT_TRUE(dt.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 24), &h.wnd, 403));
    ASSERT_TRUE(dt.SetTime(COleDateTime(2026, 2, 28, 13, 45, 10)));
    COleDateTime t;
    ASSERT_TRUE(dt.GetTime(t));
    EXPECT_EQ(t.GetYear(), 2026);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 28);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_TRUE(h.wnd.Heard(403, DTN_DATETIMECHANGE));
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(dt.SetTime(bad));

    CIPAddressCtrl ip;
    ASSERT_TRUE(ip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 150, 54), &h.wnd, 404));
    EXPECT_TRUE(ip.IsBlank());
    ip.SetAddress(192, 168, 0, 17);
    DWORD a = 0;
    EXPECT_EQ(ip.GetAddress(a), 4);
    EXPECT_EQ(a, 0xC0A80011u);
    // Typed by the user: only digits go in, a dot moves to the next field.
    auto* e = qobject_cast<QLineEdit*>(ip.GetWidget());
    ip.ClearAddress();
    e->setCursorPosition(0);
    QTest::keyClicks(e, QStringLiteral("10x.1.2"));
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
    rich.SetSel(6, 10);
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_SIZE;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(200, 0, 0);
    cf.yHeight = 280;  // 14 pt
    ASSERT_TRUE(rich.SetSelectionCharFormat(cf));
    CHARFORMAT got;
    rich.GetSelectionCharFormat(got);
    EXPECT_EQ(got.dwEffects & CFE_BOLD, CFE_BOLD);
    EXPECT_EQ(got.crTextColor, RGB(200, 0, 0));
    EXPECT_EQ(got.yHeight, 280);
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
    rich.SetWindowText(u"");
    rich.SetRichText(html);
    EXPECT_EQ(rich.GetWindowText(), CString(u"plain bold tail"));
    rich.SetSel(7, 8);
    rich.GetSelectionCharFormat(got);
    EXPECT_EQ(got.dwEffects & CFE_BOLD, CFE_BOLD);
    EXPECT_FALSE(h.wnd.changes.empty());
    EXPECT_EQ(h.wnd.changes.front(), 405u);
}

}  // namespace
