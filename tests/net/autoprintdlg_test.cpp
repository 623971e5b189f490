// Dialog 62 driven through its controls: the values it is given, an empty folder refused with
// its message, the batch size's field following its check box, a size below 1 made 1000.
#include "autoprintdlg.h"

#include "uiscript.h"
#include "wnd_p.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives null when the dialog has no such control or when its widget is not a W.
template <class W>
W* ApdItem(CDialog& d, UINT id)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(id));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

void ApdRetype(CDialog& d, UINT id, const QString& text)
{
    // The text goes in as key events, as from a user, so the dialog sees the editing; the old text
    // is selected and deleted first, or the new text would be added to it.
    QLineEdit* e = ApdItem<QLineEdit>(d, id);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

TEST(AutoPrintOptionsDlgTest, EmptyFolderIsRefusedAndBatchSizeIsAtLeastOne)
{
    ui::EnsureApplication();
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); });
    CAutoPrintOptionsDlg dlg;
    dlg.m_strInclude = u"*.csv";
    dlg.m_nSplitSize = 1000;
    // DoModal below blocks until the dialog closes, so the steps have to be handed over before it
    // is called.
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(ApdItem<QLineEdit>(d, IDC_AUTO_INCLUDE)->text(), u"*.csv");
        // The check box is still clear, which leaves the size field disabled.
        EXPECT_FALSE(ApdItem<QLineEdit>(d, IDC_AUTO_SPLIT_SIZE)->isEnabled());
        // No folder: the message, and the dialog stays.
        script.AnswerMessageBox(IDOK);
        // The click opens the message box, so its answer has to be in place beforehand.
        QTest::mouseClick(ApdItem<QPushButton>(d, IDOK), Qt::LeftButton);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0], CString(u"You must select a folder for monitoring."));
        EXPECT_TRUE(d.IsModal());
        ApdRetype(d, IDC_AUTO_FOLDER, QStringLiteral("/data/hot"));
        QTest::mouseClick(ApdItem<QCheckBox>(d, IDC_AUTO_SPLIT), Qt::LeftButton);
        EXPECT_TRUE(ApdItem<QLineEdit>(d, IDC_AUTO_SPLIT_SIZE)->isEnabled());
        // Below the minimum; after the second OK the size reads 1000, not 0.
        ApdRetype(d, IDC_AUTO_SPLIT_SIZE, QStringLiteral("0"));
        QTest::mouseClick(ApdItem<QPushButton>(d, IDOK), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strFolder, CString(u"/data/hot"));
    EXPECT_EQ(dlg.m_bSplit, 1);
    EXPECT_EQ(dlg.m_nSplitSize, 1000);
    EXPECT_EQ(dlg.m_bProcessExisting, 0);
}

}  // namespace
