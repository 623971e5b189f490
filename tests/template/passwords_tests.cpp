// Template passwords: the stored digest form, the open and permit checks through the prompt
// hook, and the data viewer behind the permit password.
#include "manager/extabmodelmanager.h"
#include "manager/templatepassword.h"
#include "public/vdpsource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CString U(const char* utf8) { return CString::FromUtf8(utf8); }

struct DigestCase {
    const char* text;
    const char* digest;  // sha1sum of the chunk bytes
};

TEST(PasswordDigest, ChunksOfTheUtf16Bytes)
{
    const DigestCase cases[] = {
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        // 61 00 62
        {"abc", "4A3DEC2D1F8245280855C42DB0EE4239F917FDB8"},
        // "p\0a\0s\0s\0": only the first L bytes count, so "passwore" agrees
        {"password", "3E3E2C4B66DB6B3A06FE6C4CBD32853713E7CB70"},
        {"passwore", "3E3E2C4B66DB6B3A06FE6C4CBD32853713E7CB70"},
        // 33 characters: bytes 0-31 and byte 64
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG", "63AFD6D64A840403964F99DFEBD53433583F3DE6"},
        // characters above 0xFF give both bytes
        {"\xC3\xA9\xE2\x82\xAC", "29CB44B6FBA6968E58A7088A126FEDC445F76645"},
    };
    for (const DigestCase& c : cases)
        EXPECT_EQ(Sha1Hex(U(c.text)).ToUtf8(), c.digest) << c.text;
    EXPECT_TRUE(IsPasswordDigest(Sha1Hex(U("x"))));
    EXPECT_FALSE(IsPasswordDigest(U("secret")));
}

// The prompt answers from a queue (an empty answer list means Cancel) and records each ask.
struct Prompt {
    static inline std::vector<UINT> asked;
    static inline std::vector<const char*> answers;
    static inline std::vector<std::string> messages;
    static BOOL Ask(UINT nPrompt, CString& strTyped)
    {
        asked.push_back(nPrompt);
        if (answers.empty())
            return FALSE;
        strTyped = U(answers.front());
        answers.erase(answers.begin());
        return TRUE;
    }
    static int Message(const CString& strText, UINT)
    {
        messages.push_back(strText.ToUtf8());
        return 1;
    }
};

class PasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prompt::asked.clear();
        Prompt::answers.clear();
        Prompt::messages.clear();
        TheTemplatePromptHooks() = {&Prompt::Ask, &Prompt::Message};
    }
    void TearDown() override { TheTemplatePromptHooks() = {}; }

    CExtTabModelManager m_template;
    CPXTemplateProperty& Prop() { return m_template.GetTemplateProperty(); }
};

TEST_F(PasswordTest, OpenPassword)
{
    // Off: opens unasked although a digest is stored.
    Prop().OpenPasswordHash = Sha1Hex(U("open sesame"));
    EXPECT_TRUE(m_template.CheckTemplatePassword(U("/t/a.kbt")));
    EXPECT_TRUE(Prompt::asked.empty());

    Prop().OpenPasswordOn = 1;
    // Cancel fails without a message; a wrong text names the file.
    EXPECT_FALSE(m_template.CheckTemplatePassword(U("/t/a.kbt")));
    EXPECT_TRUE(Prompt::messages.empty());
    Prompt::answers = {"open Sesame"};
    EXPECT_FALSE(m_template.CheckTemplatePassword(U("/t/a.kbt")));
    ASSERT_EQ(Prompt::messages.size(), 1u);
    EXPECT_NE(Prompt::messages[0].find("file:[/t/a.kbt]."), std::string::npos) << Prompt::messages[0];
    EXPECT_TRUE(Prop().OpenPasswordText.IsEmpty());

    // Accepted, then remembered: the next check passes unasked.
    Prompt::answers = {"open sesame"};
    EXPECT_TRUE(m_template.CheckTemplatePassword(U("/t/a.kbt")));
    EXPECT_EQ(Prop().OpenPasswordText.ToUtf8(), "open sesame");
    const size_t nAsked = Prompt::asked.size();
    EXPECT_TRUE(m_template.CheckTemplatePassword(U("/t/a.kbt")));
    EXPECT_EQ(Prompt::asked.size(), nAsked);
    EXPECT_EQ(Prompt::asked.back(), static_cast<UINT>(kPasswordPromptOpen));

    // A new digest: the remembered text no longer passes.
    Prop().OpenPasswordHash = Sha1Hex(U("other"));
    EXPECT_FALSE(m_template.CheckTemplatePassword(U("/t/a.kbt")));
    EXPECT_EQ(Prompt::asked.size(), nAsked + 1);
}

TEST_F(PasswordTest, StoredNonDigestComparesExactly)
{
    Prop().OpenPasswordOn = 1;
    Prop().OpenPasswordHash = U("Plain");
    Prompt::answers = {"plain", "Plain"};
    EXPECT_FALSE(m_template.CheckTemplatePassword(U("a.kbt")));
    EXPECT_TRUE(m_template.CheckTemplatePassword(U("a.kbt")));
    // A stored digest is never matched by typing the digest itself.
    Prop().OpenPasswordText.Empty();
    Prop().OpenPasswordHash = Sha1Hex(U("k"));
    const std::string digest = Prop().OpenPasswordHash.ToUtf8();
    Prompt::answers = {digest.c_str()};
    EXPECT_FALSE(m_template.CheckTemplatePassword(U("a.kbt")));
}

TEST_F(PasswordTest, NoPromptInstalledFailsSilently)
{
    TheTemplatePromptHooks() = {};
    Prop().PermitPasswordOn = 1;
    Prop().PermitPasswordHash = Sha1Hex(U("p"));
    EXPECT_FALSE(m_template.CheckOperationPassword());
}

// Records the data viewer's opening.
class CenterUi : public CLNVDPUserInterface {
public:
    BOOL ChooseConnection(CWnd*, CString&) override { return FALSE; }
    BOOL EditFilter(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    BOOL EditSort(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    BOOL EditQuery(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    BOOL ChooseExchangeFile(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    void ShowDataConsole(CWnd*, CLNVDPSource&) override {}
    void ShowDataCenter(CWnd*, CLNVDPSourceMgr&, const CString& name) override { shown.push_back(name.ToUtf8()); }
    void ShowError(CWnd*, const CString&) override {}
    std::vector<std::string> shown;
};

TEST_F(PasswordTest, PermitPasswordAskedOncePerTemplate)
{
    CenterUi ui;
    VDPSetUserInterface(&ui);
    Prop().PermitPasswordOn = 1;
    Prop().PermitPasswordHash = Sha1Hex(U("permit"));
    Prop().AllowDataCenter = 0;

    // Cancel: no viewer, no message; wrong: message 3529 and no viewer.
    m_template.ShowDataCenter(U("main"));
    Prompt::answers = {"Permit"};
    m_template.ShowDataCenter(U("main"));
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_EQ(Prompt::messages.size(), 1u);
    EXPECT_NE(Prompt::messages[0].find("Password error"), std::string::npos);

    // Accepted for the viewer, then printing and preview pass unasked.
    Prompt::answers = {"permit"};
    m_template.ShowDataCenter(U("main"));
    EXPECT_EQ(ui.shown, std::vector<std::string>{"main"});
    const size_t nAsked = Prompt::asked.size();
    EXPECT_TRUE(m_template.CheckOperationPassword());
    EXPECT_TRUE(m_template.CheckOperationPassword());
    EXPECT_EQ(Prompt::asked.size(), nAsked);
    EXPECT_EQ(Prompt::asked.back(), static_cast<UINT>(kPasswordPromptPermit));

    // A template that allows the viewer opens it without the check.
    CExtTabModelManager other;
    other.GetTemplateProperty().PermitPasswordOn = 1;
    other.GetTemplateProperty().PermitPasswordHash = Sha1Hex(U("permit"));
    other.ShowDataCenter(U("second"));
    EXPECT_EQ(ui.shown.back(), "second");
    EXPECT_EQ(Prompt::asked.size(), nAsked);
    VDPSetUserInterface(nullptr);
}

}  // namespace
