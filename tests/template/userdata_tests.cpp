// The user information file and the preset data tables: read, written (checked with Qt's own
// XML reader), looked up and edited through the dialogs' logic.
#include "page_test_support.h"

#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "user/presetdata.h"
#include "user/userinformation.h"

#include <QFile>
#include <QXmlStreamReader>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Element paths ("Information/User/FirstName") and their texts of every leaf element, in
// document order, read by Qt's reader.
std::vector<std::pair<std::string, std::string>> ReadLeaves(const std::string& path, std::string* pRootXmlns = nullptr)
{
    std::vector<std::pair<std::string, std::string>> leaves;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return leaves;
    QXmlStreamReader xml(&file);
    std::vector<std::string> stack;
    std::string text;
    bool bLeaf = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (stack.empty() && pRootXmlns)
                *pRootXmlns = xml.namespaceDeclarations().isEmpty()
                                  ? std::string()
                                  : xml.namespaceDeclarations().first().namespaceUri().toString().toStdString();
            stack.push_back(xml.name().toString().toStdString());
            text.clear();
            bLeaf = true;
        } else if (xml.isCharacters()) {
            text += xml.text().toString().toStdString();
        } else if (xml.isEndElement()) {
            if (bLeaf) {
                std::string full;
                for (const std::string& s : stack)
                    full += (full.empty() ? "" : "/") + s;
                leaves.emplace_back(full, text);
            }
            bLeaf = false;
            stack.pop_back();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return leaves;
}

using UserInfoTest = DataRootTest;

TEST_F(UserInfoTest, ReadsTheFirstUserAndLeavesMissingFieldsEmpty)
{
    SignedInUserName() = U("alice");
    std::ofstream(GetConfigFilePath(U("alice.xml")).ToUtf8())
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Information>"
           "<User><FirstName>Alice</FirstName><City>Bergen</City><Shoe>42</Shoe><Logo>/p/logo.png</Logo></User>"
           "<User><FirstName>Other</FirstName><LastName>Second</LastName></User></Information>";
    UserInformation info;
    info.SetField(1, U("stale"));
    ASSERT_TRUE(LoadUserInformation(info));
    EXPECT_EQ(U8(info.GetField(0)), "Alice");
    EXPECT_EQ(U8(info.GetField(8)), "Bergen");
    EXPECT_EQ(U8(info.GetField(16)), "/p/logo.png");
    EXPECT_EQ(U8(info.GetField(1)), "");  // not in the first user
    EXPECT_EQ(U8(info.GetField(17)), "");
}

TEST_F(UserInfoTest, MissingBrokenOrUserlessFilesLeaveTheRecord)
{
    UserInformation info;
    info.SetField(0, U("kept"));
    EXPECT_FALSE(LoadUserInformation(info));  // nobody signed in
    SignedInUserName() = U("bob");
    EXPECT_FALSE(LoadUserInformation(info));  // no file
    const std::string path = GetConfigFilePath(U("bob.xml")).ToUtf8();
    for (const char* text : {"<Information><User><FirstName>x</Fir", "<Information></Information>", ""}) {
        std::ofstream(path) << text;
        EXPECT_FALSE(LoadUserInformation(info)) << text;
        EXPECT_EQ(U8(info.GetField(0)), "kept");
    }
}

TEST_F(UserInfoTest, SavesAllSeventeenFieldsInOrder)
{
    SignedInUserName() = U("carol");
    UserInformation info;
    info.SetField(0, U("Carol"));
    info.SetField(9, U("1 <Main> & Co"));
    info.SetField(16, U("logo.png"));
    ASSERT_TRUE(SaveUserInformation(info));
    std::string xmlns;
    const auto leaves = ReadLeaves(GetConfigFilePath(U("carol.xml")).ToUtf8(), &xmlns);
    ASSERT_EQ(leaves.size(), 17u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(leaves[static_cast<std::size_t>(i)].first, "Information/User/" + U8(UserInformation::GetXmlName(i)));
    EXPECT_EQ(leaves[0].second, "Carol");
    EXPECT_EQ(leaves[9].second, "1 <Main> & Co");
    EXPECT_EQ(leaves[1].second, "");
    EXPECT_EQ(xmlns, "http://www.w3.org/2001/XMLSchema-instance");
    UserInformation back;
    ASSERT_TRUE(LoadUserInformation(back));
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(back.GetField(i), info.GetField(i));
}

TEST_F(UserInfoTest, UserNamesThatAreNoPlainFileNameWriteNothing)
{
    UserInformation info;
    for (const char* name : {"", "../evil", "a/b", "a\\b", ".."}) {
        SignedInUserName() = U(name);
        EXPECT_FALSE(SaveUserInformation(info)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(GetConfigFilePath(U(".xml")).ToUtf8()));
}

TEST_F(UserInfoTest, LabelsByFieldIndex)
{
    EXPECT_EQ(U8(GetUserInfoFieldLabel(9)), "My Address Line1");
    EXPECT_EQ(U8(GetUserInfoFieldLabel(0)), "My First Name");
    EXPECT_EQ(U8(GetUserInfoFieldLabel(17)), "");
    EXPECT_EQ(U8(GetUserInfoFieldLabel(-1)), "");
}

// Each field by the element that stores it, the label that stands for it on a page and the
// dialog's edit that shows it; a file may hold the elements in any order.
TEST_F(UserInfoTest, EveryFieldHasItsElementLabelAndEdit)
{
    const struct {
        const char* element;
        const char* label;
        UINT nEdit;
    } fields[kUserInfoFieldCount] = {
        {"FirstName", "My First Name", 3871},       {"LastName", "My Last Name", 3872},
        {"Mobile", "My Mobile", 3875},              {"Birthday", "My Birthday", 3866},
        {"JobTitle", "My Job Title", 3880},         {"OrgName", "My Org Name", 3876},
        {"Country", "My Country", 3868},            {"State", "My State", 3879},
        {"City", "My City", 3867},                  {"AddressLine1", "My Address Line1", 3864},
        {"AddressLine2", "My Address Line2", 3865}, {"Postal", "My Postal", 3878},
        {"Phone", "My Phone", 3877},                {"Fax", "My Fax", 3870},
        {"Website", "My Website", 3881},            {"Email", "My Email", 3869},
        {"Logo", "My Logo", 3873},
    };
    std::string body;
    for (int i = kUserInfoFieldCount - 1; i >= 0; --i)
        body = body + "<" + fields[i].element + ">v" + std::to_string(i) + "</" + fields[i].element + ">";
    SignedInUserName() = U("erin");
    std::ofstream(GetConfigFilePath(U("erin.xml")).ToUtf8())
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Information><User>" << body << "</User></Information>";
    UserInformation info;
    ASSERT_TRUE(LoadUserInformation(info));
    CUserInfoForm dlg(info);
    dlg.OnInitDialog();
    for (int i = 0; i < kUserInfoFieldCount; ++i) {
        SCOPED_TRACE(fields[i].element);
        EXPECT_EQ(U8(info.GetField(i)), "v" + std::to_string(i));
        EXPECT_EQ(U8(GetUserInfoFieldLabel(i)), fields[i].label);
        EXPECT_EQ(U8(dlg.GetEditText(fields[i].nEdit)), "v" + std::to_string(i));
    }
}

TEST_F(UserInfoTest, DialogWritesOnOkOnly)
{
    SignedInUserName() = U("dave");
    UserInformation info;
    info.SetField(0, U("Dave"));
    {
        CUserInfoForm dlg(info);
        dlg.OnInitDialog();
        EXPECT_EQ(U8(dlg.GetEditText(3871)), "Dave");
        dlg.OnBrowseLogo([] { return U("/pictures/me.png"); });
        EXPECT_EQ(U8(dlg.GetEditText(3873)), "/pictures/me.png");
        dlg.OnCancel();
    }
    EXPECT_EQ(U8(info.GetField(16)), "");
    EXPECT_FALSE(std::filesystem::exists(GetConfigFilePath(U("dave.xml")).ToUtf8()));

    CUserInfoForm dlg(info);
    dlg.OnInitDialog();
    dlg.OnBrowseLogo([] { return CString(); });  // nothing chosen
    dlg.SetEditText(3872, U("Doe"));
    dlg.OnOK();
    EXPECT_EQ(U8(info.GetField(1)), "Doe");
    const auto leaves = ReadLeaves(GetConfigFilePath(U("dave.xml")).ToUtf8());
    ASSERT_EQ(leaves.size(), 17u);
    EXPECT_EQ(leaves[1].second, "Doe");
}

class PresetTest : public DataRootTest {
protected:
    std::string Folder() const { return GetPresetDataFolder().ToUtf8(); }
    void Write(const std::string& name, const std::string& body)
    {
        std::ofstream(Folder() + name) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << body;
    }
    CZelPresetDataMgr m_mgr;
};

TEST_F(PresetTest, LoadsFieldsFromTheFirstRecord)
{
    Write("Shops.xml", "<PresetData><Record>\n  <!-- the first shop -->\n  <Name>North</Name>\n  <Phone>11</Phone>\n"
                       "</Record><Record><Name>South</Name><Extra>ignored</Extra></Record></PresetData>");
    Write("Empty.xml", "<PresetData></PresetData>");
    Write("Broken.xml", "<PresetData><Record><Name>x</Name>");
    Write("notes.txt", "<PresetData><Record><A>1</A></Record></PresetData>");
    m_mgr.LoadAll();
    CStringArray names;
    m_mgr.GetTableNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    CZelInitData* pShops = m_mgr.GetTable(U("Shops"));
    ASSERT_NE(pShops, nullptr);
    ASSERT_EQ(pShops->GetFieldCount(), 2);
    EXPECT_EQ(U8(pShops->GetFieldName(0)), "Name");
    EXPECT_EQ(U8(pShops->GetFieldName(1)), "Phone");
    ASSERT_EQ(pShops->GetRecordCount(), 2);
    EXPECT_EQ(U8(pShops->GetValue(1, 1)), "");  // the second record lacks Phone
    EXPECT_EQ(U8(pShops->GetValue(0, 1)), "South");
    EXPECT_EQ(U8(pShops->GetValue(2, 0)), "");
    EXPECT_FALSE(pShops->IsModified());
}

TEST_F(PresetTest, LookupFollowsTheCurrentRecordAndExactNames)
{
    Write("Cities.xml", "<PresetData><Record><City>Oslo</City></Record><Record><City>Rome</City></Record>"
                        "<Record><City>Kyiv</City></Record></PresetData>");
    m_mgr.LoadAll();
    EXPECT_EQ(U8(m_mgr.GetValue(U("Cities"), U("City"))), "");
    m_mgr.SetCurrentRecord(U("Cities"), 2);
    EXPECT_EQ(U8(m_mgr.GetValue(U("Cities"), U("City"))), "Kyiv");
    EXPECT_EQ(U8(m_mgr.GetValue(U("cities"), U("City"))), "");
    EXPECT_EQ(U8(m_mgr.GetValue(U("Cities"), U("city"))), "");
    m_mgr.SetCurrentRecord(U("Cities"), 3);
    EXPECT_EQ(U8(m_mgr.GetValue(U("Cities"), U("City"))), "");
    CStringArray values;
    m_mgr.GetFieldValues(U("Cities"), U("City"), values);
    ASSERT_EQ(values.GetSize(), 3);
    EXPECT_EQ(U8(values[1]), "Rome");
    m_mgr.GetFieldValues(U("Nowhere"), U("City"), values);
    EXPECT_EQ(values.GetSize(), 0);
}

TEST_F(PresetTest, NewTableFileAndSaving)
{
    ASSERT_TRUE(m_mgr.CreateTable(U("Cities")));
    const std::string path = Folder() + "Cities.xml";
    auto leaves = ReadLeaves(path);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0], std::make_pair(std::string("PresetData/Record/Field1"), std::string("Value")));
    int nShown = 0;
    m_mgr.m_pfnMessageBox = [&nShown](const CString& strText, UINT) {
        ++nShown;
        EXPECT_EQ(U8(strText), "This name has been used!");
        return presetmsg::kIdOk;
    };
    EXPECT_FALSE(m_mgr.CreateTable(U("Cities")));
    EXPECT_EQ(nShown, 1);

    CZelInitData* pTable = m_mgr.GetTable(U("Cities"));
    ASSERT_NE(pTable, nullptr);
    EXPECT_FALSE(pTable->Save());  // not modified: nothing written
    ASSERT_TRUE(pTable->AddField(U("Zip")));
    ASSERT_TRUE(pTable->AddRecord());
    pTable->SetValue(0, 1, U("Bergen & Co"));
    pTable->SetValue(1, 1, U("5003"));
    ASSERT_TRUE(pTable->Save());
    EXPECT_FALSE(pTable->IsModified());
    leaves = ReadLeaves(path);
    ASSERT_EQ(leaves.size(), 4u);
    EXPECT_EQ(leaves[1], std::make_pair(std::string("PresetData/Record/Zip"), std::string("")));
    EXPECT_EQ(leaves[2], std::make_pair(std::string("PresetData/Record/Field1"), std::string("Bergen & Co")));
    EXPECT_EQ(leaves[3], std::make_pair(std::string("PresetData/Record/Zip"), std::string("5003")));
}

TEST_F(PresetTest, FieldNamesThatAreNoXmlNamesSurviveSaving)
{
    ASSERT_TRUE(m_mgr.CreateTable(U("Shops")));
    CZelInitData* pTable = m_mgr.GetTable(U("Shops"));
    ASSERT_NE(pTable, nullptr);
    const char* const names[] = {"Field1", "Branch Name", "2nd", "Tel/Fax", "a:b", "x_x0041_y", "x_x0000_y", "Straße",
                                 // a character outside the names, written as two units
                                 "a\xF3\xB0\x80\x80" "b"};
    for (std::size_t f = 1; f < std::size(names); ++f)
        ASSERT_TRUE(pTable->AddField(U(names[f])));
    for (int f = 0; f < pTable->GetFieldCount(); ++f)
        pTable->SetValue(f, 0, U(("v" + std::to_string(f)).c_str()));
    ASSERT_TRUE(pTable->Save());
    // The file is well-formed XML with one element per field.
    EXPECT_EQ(ReadLeaves(Folder() + "Shops.xml").size(), std::size(names));

    CZelPresetDataMgr again;
    again.LoadAll();
    CZelInitData* pRead = again.GetTable(U("Shops"));
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetFieldCount(), static_cast<int>(std::size(names)));
    for (int f = 0; f < pRead->GetFieldCount(); ++f) {
        EXPECT_EQ(U8(pRead->GetFieldName(f)), names[f]);
        EXPECT_EQ(U8(pRead->GetValue(f, 0)), "v" + std::to_string(f));
    }
    again.SetCurrentRecord(U("Shops"), 0);
    EXPECT_EQ(U8(again.GetValue(U("Shops"), U("Branch Name"))), "v1");
}

TEST_F(PresetTest, FailedWriteKeepsTheTableModified)
{
    CZelInitData table(U((m_root + "/no/such/folder/T.xml").c_str()), U("T"));
    ASSERT_TRUE(table.AddField(U("A")));
    ASSERT_TRUE(table.AddRecord());
    EXPECT_FALSE(table.Save());
    EXPECT_TRUE(table.IsModified());
}

TEST_F(PresetTest, TablesWithoutFieldsRefuseRecordsAndWriteNothing)
{
    CZelInitData table(U((Folder() + "T.xml").c_str()), U("T"));
    ASSERT_TRUE(table.AddField(U("A")));
    ASSERT_TRUE(table.AddRecord());
    ASSERT_TRUE(table.DeleteField(0));
    EXPECT_EQ(table.GetRecordCount(), 1);
    EXPECT_FALSE(table.AddRecord());
    EXPECT_FALSE(table.Save());
    EXPECT_FALSE(std::filesystem::exists(Folder() + "T.xml"));
    EXPECT_FALSE(table.DeleteRecord(1));
    EXPECT_FALSE(table.RenameField(0, U("B")));
    EXPECT_FALSE(table.AddField(CString()));
}

TEST_F(PresetTest, NamesWithPathSeparatorsAreRefused)
{
    const std::string outside = m_root + "/outside.xml";
    std::ofstream(outside) << "<PresetData><Record><A>1</A></Record></PresetData>";
    for (const char* name : {"../outside", "a/b", "a\\b", "..", ".", ""}) {
        EXPECT_FALSE(m_mgr.CreateTable(U(name))) << name;
        EXPECT_FALSE(m_mgr.DeleteTable(U(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(m_root + "/a"));
}

TEST_F(PresetTest, DeleteTableRemovesItsFile)
{
    const struct {
        const char* pszFile;
        std::function<void()> make;
    } cases[] = {
        {"Gone.xml", [this] { ASSERT_TRUE(m_mgr.CreateTable(U("Gone"))); }},
        // The folder is read for "*.xml" in any letter case.
        {"Gone.XML",
         [this] {
             Write("Gone.XML", "<PresetData><Record><A>1</A></Record></PresetData>");
             m_mgr.LoadAll();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFile);
        c.make();
        ASSERT_NE(m_mgr.GetTable(U("Gone")), nullptr);
        ASSERT_TRUE(m_mgr.DeleteTable(U("Gone")));
        EXPECT_EQ(m_mgr.GetTable(U("Gone")), nullptr);
        EXPECT_FALSE(std::filesystem::exists(Folder() + c.pszFile));
        m_mgr.LoadAll();
        EXPECT_EQ(m_mgr.GetTable(U("Gone")), nullptr);
    }
}

TEST_F(PresetTest, DialogCancelDropsTheEdits)
{
    Write("Prices.xml", "<PresetData><Record><Item>Tea</Item></Record><Record><Item>Milk</Item></Record></PresetData>");
    m_mgr.LoadAll();
    m_mgr.SetCurrentRecord(U("Prices"), 1);
    CPresetDataForm dlg(m_mgr);
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.GetListCount(), 1);
    ASSERT_NE(dlg.GetCurrentTable(), nullptr);
    CPresetGridModel& grid = dlg.GetGrid();
    ASSERT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(U8(grid.GetColumnHeader(0)), "Item");
    EXPECT_EQ(grid.GetRowCount(), 2);
    grid.OnCellEdited(0, 0, U("Coffee"));
    grid.OnCellEdited(1, 0, CString());  // an emptied cell is not stored
    EXPECT_EQ(U8(grid.GetCellText(1, 0)), "Milk");
    dlg.OnAddRecord();
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_TRUE(m_mgr.IsModified());

    EXPECT_EQ(dlg.OnCancel(), CPresetDataForm::resultCancel);
    EXPECT_FALSE(m_mgr.IsModified());
    CZelInitData* pTable = m_mgr.GetTable(U("Prices"));
    EXPECT_EQ(U8(pTable->GetValue(0, 0)), "Tea");
    EXPECT_EQ(pTable->GetRecordCount(), 2);
    EXPECT_EQ(U8(m_mgr.GetValue(U("Prices"), U("Item"))), "Milk");  // the current record stays
}

TEST_F(PresetTest, DialogOkAsksBeforeSaving)
{
    Write("Prices.xml", "<PresetData><Record><Item>Tea</Item></Record></PresetData>");
    m_mgr.LoadAll();
    CPresetDataForm dlg(m_mgr);
    std::vector<int> answers;
    dlg.m_pfnMessageBox = [&answers](const CString&, UINT) {
        const int n = answers.front();
        answers.erase(answers.begin());
        return n;
    };
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.OnOK(), CPresetDataForm::resultOK);  // nothing changed: no question

    dlg.GetGrid().OnCellEdited(0, 0, U("Coffee"));
    answers = {presetmsg::kIdCancel};
    EXPECT_EQ(dlg.OnOK(), CPresetDataForm::resultOpen);
    EXPECT_TRUE(m_mgr.IsModified());
    answers = {presetmsg::kIdYes};
    EXPECT_EQ(dlg.OnOK(), CPresetDataForm::resultOK);
    EXPECT_EQ(ReadLeaves(Folder() + "Prices.xml").at(0).second, "Coffee");

    dlg.OnInitDialog();
    dlg.GetGrid().OnCellEdited(0, 0, U("Juice"));
    answers = {presetmsg::kIdNo};
    EXPECT_EQ(dlg.OnOK(), CPresetDataForm::resultCancel);
    EXPECT_EQ(U8(m_mgr.GetTable(U("Prices"))->GetValue(0, 0)), "Coffee");
}

// A template opened while the dialog is up (a hot-folder request does it) reads the tables again;
// the tables the dialog shows and their edits stay until it closes.
TEST_F(PresetTest, ATemplateOpenedWhileTheDialogEditsLeavesItsTables)
{
    Write("Prices.xml", "<PresetData><Record><Item>Tea</Item></Record></PresetData>");
    CZelPresetDataMgr& mgr = ThePresetDataMgr();
    struct Emptied {
        ~Emptied() { ThePresetDataMgr().RemoveAll(); }
    } emptied;
    mgr.LoadAll();
    const struct {
        const char* pszName;
        std::function<void(CPresetDataForm&)> close;
    } closings[] = {
        {"Cancel", [](CPresetDataForm& dlg) { dlg.OnCancel(); }},
        {"OK, not saved", [](CPresetDataForm& dlg) { dlg.OnOK(); }},
        {"gone without closing", [](CPresetDataForm&) {}},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.pszName);
        {
            CPresetDataForm dlg(mgr);
            dlg.m_pfnMessageBox = [](const CString&, UINT) { return presetmsg::kIdNo; };
            dlg.OnInitDialog();
            dlg.GetGrid().OnCellEdited(0, 0, U("Coffee"));
            { CExtTabModelManager opened; }
            ASSERT_EQ(mgr.GetTable(U("Prices")), dlg.GetCurrentTable());
            EXPECT_EQ(U8(dlg.GetGrid().GetCellText(0, 0)), "Coffee");
            EXPECT_TRUE(mgr.IsModified());
            c.close(dlg);
        }
        // Closed (or gone without closing): the next template reads the files again.
        Write("Later.xml", "<PresetData><Record><A>1</A></Record></PresetData>");
        { CExtTabModelManager opened; }
        EXPECT_NE(mgr.GetTable(U("Later")), nullptr);
        ASSERT_NE(mgr.GetTable(U("Prices")), nullptr);
        EXPECT_EQ(U8(mgr.GetTable(U("Prices"))->GetValue(0, 0)), "Tea");
        std::filesystem::remove(Folder() + "Later.xml");
        mgr.LoadAll();
    }
}

TEST_F(PresetTest, DialogButtonsAskAndRespectTheAnswer)
{
    Write("Prices.xml", "<PresetData><Record><Item>Tea</Item></Record><Record><Item>Milk</Item></Record></PresetData>");
    m_mgr.LoadAll();
    CPresetDataForm dlg(m_mgr);
    int nAnswer = presetmsg::kIdNo;
    CString strAsked;
    dlg.m_pfnMessageBox = [&](const CString& strText, UINT) {
        strAsked = strText;
        return nAnswer;
    };
    dlg.m_pfnAskName = [](const CStringArray&, CString& strName) {
        strName = U("Price");
        return TRUE;
    };
    dlg.OnInitDialog();
    CPresetGridModel& grid = dlg.GetGrid();
    CZelInitData* pTable = dlg.GetCurrentTable();

    grid.m_nCurrentRow = 0;
    dlg.OnDeleteRecord();  // the first record always stays
    EXPECT_EQ(pTable->GetRecordCount(), 2);
    grid.m_nCurrentRow = 1;
    dlg.OnDeleteRecord();
    EXPECT_EQ(pTable->GetRecordCount(), 2);  // answered No
    EXPECT_EQ(U8(strAsked).find("[2]") != std::string::npos, true);
    nAnswer = presetmsg::kIdYes;
    dlg.OnDeleteRecord();
    EXPECT_EQ(pTable->GetRecordCount(), 1);
    EXPECT_EQ(grid.GetRowCount(), 1);

    dlg.OnAddField();
    ASSERT_EQ(pTable->GetFieldCount(), 2);
    EXPECT_EQ(U8(grid.GetColumnHeader(1)), "Price");
    dlg.m_pfnAskName = [](const CStringArray&, CString& strName) {
        strName = U("Item");  // in use: the entry does not give it
        return TRUE;
    };
    dlg.OnAddField();
    EXPECT_EQ(pTable->GetFieldCount(), 2);

    grid.m_nCurrentColumn = 1;
    dlg.OnDeleteField();
    EXPECT_EQ(pTable->GetFieldCount(), 1);
    EXPECT_NE(U8(strAsked).find("[Price]"), std::string::npos);
}


// The name entry refuses only the tables that were read: a file of the name that was not read
// is told through the dialog's own message box.
TEST_F(PresetTest, DialogAddFileOverAFileThatWasNotReadSaysSo)
{
    Write("Broken.xml", "<PresetData><Record><Name>x</Name>");
    m_mgr.LoadAll();
    CPresetDataForm dlg(m_mgr);
    std::vector<std::string> shown;
    dlg.m_pfnMessageBox = [&shown](const CString& strText, UINT) {
        shown.push_back(U8(strText));
        return presetmsg::kIdOk;
    };
    dlg.m_pfnAskName = [](const CStringArray&, CString& strName) {
        strName = U("Broken");
        return TRUE;
    };
    dlg.OnInitDialog();
    dlg.OnAddFile();
    EXPECT_EQ(shown, std::vector<std::string>{"This name has been used!"});
    EXPECT_EQ(dlg.GetListCount(), 0);
    EXPECT_FALSE(m_mgr.m_pfnMessageBox) << "the manager's own hook is given back";
}

TEST_F(PresetTest, DialogDeletesRenamesAndReloadsAfterAsking)
{
    Write("A.xml", "<PresetData><Record><X>1</X></Record></PresetData>");
    Write("B.xml", "<PresetData><Record><X>1</X></Record></PresetData>");
    m_mgr.LoadAll();
    CPresetDataForm dlg(m_mgr);
    int nAnswer = presetmsg::kIdCancel;
    std::string strAsked;
    dlg.m_pfnMessageBox = [&](const CString& strText, UINT) {
        strAsked = U8(strText);
        return nAnswer;
    };
    dlg.OnInitDialog();
    dlg.SelectItem(1);
    const std::string strName = U8(dlg.GetListItem(1));
    dlg.OnDeleteFile();
    EXPECT_EQ(dlg.GetListCount(), 2);
    nAnswer = presetmsg::kIdOk;
    dlg.OnDeleteFile();
    EXPECT_EQ(strAsked, "Are you sure delete this [" + strName + "] data. this operation can't Undo.");
    EXPECT_EQ(dlg.GetListCount(), 1);
    EXPECT_EQ(dlg.GetSelectedItem(), 0);
    EXPECT_FALSE(std::filesystem::exists(Folder() + strName + ".xml"));

    nAnswer = presetmsg::kIdYes;
    dlg.m_pfnAskName = [](const CStringArray&, CString& strField) {
        EXPECT_EQ(U8(strField), "X");  // starts from the field's name
        strField = U("Y");
        return TRUE;
    };
    dlg.GetGrid().m_nCurrentColumn = 0;
    dlg.OnRenameField();
    EXPECT_EQ(strAsked, "Make sure to change the row [1] field name from [X] to [Y]? \r\n"
                        "If you need to restore the data, click the \"Load File\" button.");
    EXPECT_EQ(U8(dlg.GetGrid().GetColumnHeader(0)), "Y");
    dlg.OnLoadFile();
    EXPECT_EQ(U8(dlg.GetGrid().GetColumnHeader(0)), "X");
    EXPECT_FALSE(m_mgr.IsModified());
}

}  // namespace

