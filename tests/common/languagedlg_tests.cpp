// The Select Language dialog driven through the modal-step script, and the stored choice that
// both programs share under the family profile.
#include "languagedlg.h"
#include "registry.h"
#include "uiscript.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMessageLogContext>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class LanguageDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        ASSERT_FALSE(m_dir.path().empty());
        m_strOldRoot = GetSettingsRoot();
        m_strOldApp = GetProfileAppName();
        m_strOldKey = GetProfileRegistryKey();
        SetSettingsRoot(CString::FromUtf8(m_dir.path()));
        // The program's own profile, which the family value must not disturb.
        SetProfileAppName(u"DATACENTER");
        SetProfileRegistryKey(u"Corvane Software");
    }
    void TearDown() override
    {
        EXPECT_EQ(GetProfileAppName(), CString(u"DATACENTER"));
        SetSettingsRoot(m_strOldRoot);
        SetProfileAppName(m_strOldApp);
        SetProfileRegistryKey(m_strOldKey);
    }
    bool FamilyFileExists() const
    {
        return std::filesystem::exists(m_dir / "Corvane Software/Pellarion/Setting.ini");
    }

    TempFolder m_dir;
    CString m_strOldRoot, m_strOldApp, m_strOldKey;
};

class LangTestScript : public CUiScript {
public:
    LangTestScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    ~LangTestScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

QComboBox* LangList(CDialog& d)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(CLanguageDlg::kListID));
    return w ? qobject_cast<QComboBox*>(w->GetWidget()) : nullptr;
}

void LangClick(CDialog& d, int nID)
{
    CWnd* w = d.GetDlgItem(nID);
    auto* b = w ? qobject_cast<QPushButton*>(w->GetWidget()) : nullptr;
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST_F(LanguageDlgTest, ListsTheLanguagesAndPreselectsTheGivenOne)
{
    const std::vector<std::pair<std::string, int>> expected = {
        {"English - English", 1252},        {"Chinese - 中文(简体)", 2052}, {"Chinese - 中文(繁體)", 1028},
        {"Italian - Italiano", 1040},       {"French - Français", 1036},    {"Spanish - Español", 1034},
        {"Portuguese - Português", 2070}, {"Arabic - العربية", 1025},     {"Japanese - 日本語", 1041},
        {"German - Deutsch", 1031},         {"Russian - русский", 1049},
    };
    // Given value -> preselected entry: a value not in the list (0 of a first start) is English.
    const std::pair<int, int> preselect[] = {{0, 0}, {1028, 2}, {1049, 10}, {4242, 0}};
    for (const auto& [nGiven, nEntry] : preselect) {
        LangTestScript script;
        script.RunDialog([&, nEntry = nEntry](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString(u"Select Language"));
            auto& dlg = static_cast<CLanguageDlg&>(d);
            QComboBox* list = LangList(d);
            ASSERT_NE(list, nullptr);
            EXPECT_FALSE(list->isEditable());
            ASSERT_EQ(dlg.m_wndList.GetCount(), static_cast<int>(expected.size()));
            for (int i = 0; i < dlg.m_wndList.GetCount(); ++i) {
                CString strText;
                dlg.m_wndList.GetLBText(i, strText);
                EXPECT_EQ(strText.ToUtf8(), expected[i].first);
                // The shown text, each letter as written.
                EXPECT_EQ(list->itemText(i).toStdString(), expected[i].first);
                EXPECT_EQ(static_cast<int>(dlg.m_wndList.GetItemData(i)), expected[i].second);
            }
            EXPECT_EQ(list->currentIndex(), nEntry);
            LangClick(d, IDCANCEL);
        });
        CLanguageDlg dlg(nGiven);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_nLanguage, nGiven) << "Cancel keeps the value";
    }
}

TEST_F(LanguageDlgTest, FirstStartStoresTheChoiceAndCancelStoresNothing)
{
    struct Case {
        int nEntry;       // chosen entry, -1 for Cancel
        int nReturned;    // what the start-up goes on with
        int nStored;      // the family value afterwards
    };
    const Case cases[] = {{9, 1031, 1031}, {2, 1028, 1028}, {-1, 0, 0}};
    for (const Case& c : cases) {
        CLanguageDlg::WriteStoredLanguage(0);
        {
            LangTestScript script;
            script.RunDialog([&c](CDialog& d) {
                EXPECT_EQ(LangList(d)->currentIndex(), 0);
                if (c.nEntry < 0)
                    return LangClick(d, IDCANCEL);
                LangList(d)->setCurrentIndex(c.nEntry);
                LangClick(d, IDOK);
            });
            EXPECT_EQ(CLanguageDlg::SelectAtStartup(), c.nReturned);
        }
        EXPECT_EQ(CLanguageDlg::ReadStoredLanguage(), c.nStored);
        // Once chosen, the next start asks nothing (the script would report a dialog).
        if (c.nStored != 0) {
            LangTestScript script;
            EXPECT_EQ(CLanguageDlg::SelectAtStartup(), c.nStored);
        }
    }
}

TEST_F(LanguageDlgTest, BatchRunNeverShowsTheDialog)
{
    // No script and the offscreen platform: nobody could answer, so nothing is asked or stored
    // (a dialog run here would log its cancellation).
    ASSERT_TRUE(CLanguageDlg::IsBatchRun());
    static std::vector<std::string> s_logged;
    s_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { s_logged.push_back(text.toStdString()); });
    EXPECT_EQ(CLanguageDlg::SelectAtStartup(), 0);
    qInstallMessageHandler(previous);
    EXPECT_EQ(s_logged, std::vector<std::string>{});
    EXPECT_FALSE(FamilyFileExists());
    {
        LangTestScript script;
        EXPECT_FALSE(CLanguageDlg::IsBatchRun());
    }
    // A stored choice is used as it is.
    ASSERT_TRUE(CLanguageDlg::WriteStoredLanguage(1040));
    EXPECT_TRUE(FamilyFileExists());
    EXPECT_EQ(CLanguageDlg::SelectAtStartup(), 1040);
}

}  // namespace
