// The About, Comments and Find String dialogs driven through the modal-step script.
#include "aboutdlg.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace {

class AboutDlgScript : public CUiScript {
public:
    AboutDlgScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    ~AboutDlgScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

template <class W>
W* AboutDlgItem(CDialog& d, UINT nID)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(nID));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

class SmallDialogs : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureApplication(); }
    void TearDown() override { CAboutDlg::SetVersionResource(CString(), CString()); }
};

TEST_F(SmallDialogs, AboutShowsVersionProductLegalAndDescription)
{
    struct Case {
        const char16_t* pszFileVersion;
        const char16_t* pszLegal;
        const char16_t* pszDescription;
        const char* pszVersionLine;
    };
    const Case cases[] = {
        {u"12, 6, 160, 728", u"Copyright (C) 2016", u"Line one\r\nLine two", "Version 12.6 | Build 07/28/2016"},
        {u"5.2.101.115", u"(C) Corvane", u"", "Version 5.2 | Build 11/15/2010"},
        // No version information: the fallback text and no legal line.
        {u"", u"", u"", "None VerSion Supprot"},
    };
    for (const Case& c : cases) {
        CAboutDlg::SetVersionResource(c.pszFileVersion, c.pszLegal);
        AboutDlgScript script;
        script.RunDialog([&c](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString(u"About Solutions"));
            EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kVersionID).ToUtf8(), c.pszVersionLine);
            EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kProductID).ToUtf8(),
                      "Corvane Pellarion (Variable Data Printing Solutions)");
            EXPECT_EQ(d.GetDlgItemText(CAboutDlg::kLegalID), CString(c.pszLegal));
            auto* box = AboutDlgItem<QPlainTextEdit>(d, CAboutDlg::kDescriptionID);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isReadOnly());
            EXPECT_EQ(CString(d.GetDlgItemText(CAboutDlg::kDescriptionID)).ToUtf8(),
                      CString(c.pszDescription).ToUtf8());
            d.EndDialog(IDOK);
        });
        CAboutDlg dlg(u"Corvane Pellarion", c.pszDescription);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(SmallDialogs, CommentsShownOnOpenWriteBackOnlyAfterOK)
{
    struct Case {
        int nFlag;
        const char16_t* pszText;
        bool bShown;
        std::function<void(CDialog&)> answer;
        int nFlagAfter;
        const char* pszTextAfter;
    };
    auto untickAndEdit = [](CDialog& d) {
        AboutDlgItem<QCheckBox>(d, CCommentsDlg::kPopUpID)->setChecked(false);
        // Enter in the comment starts a new line rather than closing the dialog.
        auto* edit = AboutDlgItem<QPlainTextEdit>(d, CCommentsDlg::kCommentID);
        edit->setPlainText(QStringLiteral("Edited"));
        edit->moveCursor(QTextCursor::End);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("note"));
        QTest::mouseClick(AboutDlgItem<QPushButton>(d, IDOK), Qt::LeftButton);
    };
    auto cancel = [](CDialog& d) { QTest::mouseClick(AboutDlgItem<QPushButton>(d, IDCANCEL), Qt::LeftButton); };
    const Case cases[] = {
        {1, u"Check the paper", true, untickAndEdit, 0, "Edited\r\nnote"},
        {1, u"Check the paper", true, cancel, 1, "Check the paper"},
        {0, u"Check the paper", false, nullptr, 0, "Check the paper"},
        {1, u"", false, nullptr, 1, ""},
    };
    for (const Case& c : cases) {
        AboutDlgScript script;
        if (c.bShown)
            script.RunDialog([&c](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), CString(u"Comments"));
                EXPECT_TRUE(AboutDlgItem<QCheckBox>(d, CCommentsDlg::kPopUpID)->isChecked());
                EXPECT_EQ(d.GetDlgItemText(CCommentsDlg::kCommentID), CString(c.pszText));
                c.answer(d);
            });
        int nFlag = c.nFlag;
        CString strText = c.pszText;
        EXPECT_EQ(CCommentsDlg::ShowOnOpen(nFlag, strText) != FALSE, c.nFlagAfter != c.nFlag);
        EXPECT_EQ(nFlag, c.nFlagAfter);
        EXPECT_EQ(strText.ToUtf8(), c.pszTextAfter);
    }
}

TEST_F(SmallDialogs, FindStringPrefillsTheTrimmedClipboardTextSelected)
{
    struct Case {
        const char* pszClipboard;
        const char* pszPrefill;
        const char* pszTyped;  // null: OK with the prefill
        const char* pszResult;
    };
    const Case cases[] = {
        {"   abc \t\n", "abc", nullptr, "abc"},
        {"", "", "  Invoice No  ", "Invoice No"},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pszClipboard));
        AboutDlgScript script;
        script.RunDialog([&c](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString(u"Find String"));
            auto* edit = AboutDlgItem<QPlainTextEdit>(d, CFindStringDlg::kTextID);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->toPlainText().toStdString(), c.pszPrefill);
            EXPECT_EQ(edit->textCursor().selectedText().toStdString(), c.pszPrefill);
            if (c.pszTyped)
                edit->setPlainText(QString::fromUtf8(c.pszTyped));
            QTest::mouseClick(AboutDlgItem<QPushButton>(d, IDOK), Qt::LeftButton);
        });
        CFindStringDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strFind.ToUtf8(), c.pszResult);
    }
}

}  // namespace
