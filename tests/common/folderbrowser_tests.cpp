// The folder chooser: the path rules, the creation of missing levels after Yes, and the
// browse window driven through the modal-step script.
#include "folderbrowser.h"
#include "dialog.h"
#include "uiscript.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

CString FbTestS(const std::string& s) { return CString::FromUtf8(s); }

// A missing control and a control of another type both end as a null button. The assertion leaves
// only this helper, not the caller, so the dialog would then stay open.
void FbClick(CDialog& d, int nID)
{
    CWnd* w = d.GetDlgItem(nID);
    auto* b = w ? qobject_cast<QPushButton*>(w->GetWidget()) : nullptr;
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST(FolderBrowser, PathRules)
{
    TempFolder dir;
    const std::string base = dir.path();
    const struct {
        std::string path;
        int nResult;
    } cases[] = {
        {"", 1},
        {"a/b", 1},               // not absolute
        {"/", 0},
        {base, 0},
        {base + "/", 0},          // one trailing "/" is dropped
        {base + "/ a", 1},        // blank at the start of a component
        {base + "/a ", 1},
        {base + "/a.", 1},        // dot at the end
        {base + "/.a", 0},        // a hidden folder
        {base + "/.a/b", 0},
        {base + "/.", 1},
        {base + "/..", 1},
        {base + "/./a", 1},
        {base + "/a/../b", 1},
        {base + "//a", 1},        // empty component
        {base + "/new/one", 0},   // missing levels are valid names
        {base + "/a b.c", 0},
    };
    // 0 means the path is acceptable and 1 that it is invalid; whether the folder exists plays no
    // part.
    for (const auto& c : cases)
        EXPECT_EQ(CFolderBrowser::CheckFolderPath(FbTestS(c.path), FALSE), c.nResult) << c.path;
    // The zero character is appended on its own because a literal would end there. Cut at that
    // point the path would be the valid "/a", so a result of 1 shows that the full length is
    // examined.
    CString strNul = FbTestS(base + "/a");
    strNul += static_cast<TCHAR>(0);
    strNul += u"b";
    EXPECT_EQ(CFolderBrowser::CheckFolderPath(strNul, FALSE), 1);
    // Checking creates nothing.
    EXPECT_FALSE(std::filesystem::exists(base + "/new"));
}

TEST(FolderBrowser, MissingLevelsAfterYesOnly)
{
    ui::EnsureApplication();
    TempFolder dir;
    // Three levels are missing, the middle one a hidden folder.
    const std::string deep = dir / "one/.two/three";
    {
        CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
        // No gives -1 and leaves even the first level uncreated.
        script.AnswerMessageBox(IDNO);
        EXPECT_EQ(CFolderBrowser::ValidateAndCreate(FbTestS(deep)), -1);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_NE(script.m_messages[0].ToUtf8().find("does not exist. Do you want the folder to be created?"),
                  std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "one"));
    {
        CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
        // One Yes covers all three levels; another question would find no answer and be reported
        // as a failure.
        script.AnswerMessageBox(IDYES);
        EXPECT_EQ(CFolderBrowser::ValidateAndCreate(FbTestS(deep)), 0);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(std::filesystem::is_directory(deep));

    // An invalid path and a file in the way are refused with their messages.
    std::ofstream(dir / "file").put('x');
    // "bad." already fails the name rules and gives 1. "file" is a valid name, but a regular file
    // occupies it, which gives 2. Neither case offers to create anything: a single message is
    // expected.
    const struct {
        std::string path;
        int nResult;
        const char* pszText;
    } refused[] = {
        {dir / "bad.", 1, "is invalid. Please reenter."},
        {dir / "file", 2, "can not be created. Please double check."},
    };
    for (const auto& c : refused) {
        CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
        script.AnswerMessageBox(IDOK);
        EXPECT_EQ(CFolderBrowser::ValidateAndCreate(FbTestS(c.path)), c.nResult) << c.path;
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_NE(script.m_messages[0].ToUtf8().find(c.pszText), std::string::npos) << c.path;
    }
}

TEST(FolderBrowser, TypedFolderIsCreatedAndEndsWithSlash)
{
    ui::EnsureApplication();
    TempFolder dir;
    CFolderBrowser browser(u"Select or Create a Folder", u"Select or create a directory",
                           FbTestS(dir.path()).GetString(), nullptr);
    CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
    // The steps are queued first and used when DoModal runs: this function acts on the open
    // window, and its click on OK brings up the creation question answered by the Yes queued
    // below.
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString(u"Select or Create a Folder"));
        // The tree's selection starts in the edit box.
        EXPECT_EQ(d.GetDlgItemText(CFolderBrowser::kEditID), FbTestS(dir.path()));
        CWnd* pEdit = d.GetDlgItem(CFolderBrowser::kEditID);
        auto* edit = pEdit ? qobject_cast<QLineEdit*>(pEdit->GetWidget()) : nullptr;
        ASSERT_NE(edit, nullptr);
        // Replaces the starting folder by one that does not exist yet, so OK has to create it.
        edit->setText(QString::fromStdString(dir / "out"));
        FbClick(d, IDOK);
    });
    script.AnswerMessageBox(IDYES);
    EXPECT_EQ(browser.DoModal(), 1);
    // The path comes back with a "/" at its end although it was typed without one.
    EXPECT_EQ(browser.GetFolderPath(), FbTestS(dir / "out/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out"));

    // The same object is run a second time. Cancel gives -1 and asks no question, so no message
    // box answer is queued.
    script.RunDialog([](CDialog& d) { FbClick(d, IDCANCEL); });
    EXPECT_EQ(browser.DoModal(), -1);
}

}  // namespace
