// The data library's dialogs on their own: the connection with its preview, the filter and
// sort builders, the query editor and the data centre grid.
#include "veskoui_support.h"

#include "vdpdialogs.h"
#include "vdpwindows.h"

#include "public/vdpsourcemgr.h"
#include "commdlg.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <filesystem>
#include <vector>

using namespace vui;

namespace {

// Drives the data library's dialogs from code and compares what they show with what the library
// then reads. Most tests set the widgets, call the dialog's own refresh (RefreshPreview,
// UpdateCount or Test), look at the label, the grid and the OK button, and pass the dialog's text
// on to a source or its manager. The later tests go the other way: VDPInstallWindows is called,
// and an empty text given to the manager opens the dialog, which a DialogAnswer made beforehand
// fills in. That installation outlasts a single object, so it has to be taken back with
// VDPSetUserInterface(nullptr) before the next test.
class DlgEnvironment : public ::testing::Environment {
public:
    // Google Test calls this before the first test, so the application object is there before a
    // widget is made. Qt cannot build a widget without one.
    void SetUp() override { ui::EnsureApplication(); }
};
// Registered during static initialisation, before main runs the tests. Google Test owns the object
// from here on, so nothing deletes it.
const auto* const kDlgEnv = ::testing::AddGlobalTestEnvironment(new DlgEnvironment);

// Runs the statements one by one, so a failing one is reported with its own text and the rest
// still run. Only a failed open ends the function early, and the calling test goes on even then,
// because ASSERT_EQ leaves just the function it stands in.
void MakeDatabase(const std::string& path, const std::vector<std::string>& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
        // The message is allocated by sqlite3_exec and has to go back through sqlite3_free, after
        // the line above has printed it. On success the pointer is still null, which sqlite3_free
        // accepts.
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

// Reads the display role, the default of data(), so a comparison sees the text the grid shows,
// such as "45.00", and not a number behind it.
std::string Cell(CLNVDPRecordModel& model, int row, int col)
{
    return model.data(model.index(row, col)).toString().toStdString();
}

std::string Header(CLNVDPRecordModel& model, int col)
{
    return model.headerData(col, Qt::Horizontal).toString().toStdString();
}

// The values of a field over the records, joined with commas.
std::string Column(CLNVDPSource& s, const char16_t* field)
{
    // No records give an empty text, which is what the cases with an empty list of names expect.
    // The first record adds no comma, so two records give "b,c".
    std::string out;
    for (int r = 0; r < s.GetRecordCount(); ++r)
        out += (r ? "," : "") + U8(s.GetItemRecord(r, CString(field)));
    return out;
}

class ConnectDialog : public ::testing::Test {
protected:
    // Google Test builds the fixture anew for each test, so each one writes its files into a
    // folder of its own.
    TempFolder m_dir;
};

// One dialog passes through three states in turn: header row on, header row off, no file. The
// reference to the model is taken once and stays in use, as each refresh fills the same model
// again.
TEST_F(ConnectDialog, SampleWithSeparatorAndHeaderPreviewsAndConnects)
{
    CLNVDPConnectDlg dlg;
    dlg.SetFile(QString::fromStdString(SamplePath()));
    dlg.m_pSeparator->setCurrentIndex(1);  // comma
    dlg.m_pHeader->setChecked(true);
    // Called by hand, so the result is there on the next line. A dialog in use refreshes only a
    // while after the last key, which is why a later test has to pump events.
    dlg.RefreshPreview();
    ASSERT_TRUE(dlg.GetError().isEmpty()) << dlg.GetError().toStdString();
    CLNVDPRecordModel& model = dlg.m_pGrid->GetModel();
    ASSERT_EQ(model.rowCount(), 10);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(Header(model, 0), "Name");
    EXPECT_EQ(Header(model, 2), "Amount");
    EXPECT_EQ(Cell(model, 0, 0), "Ann Berg");
    EXPECT_EQ(Cell(model, 1, 0), "Bruno Conti");
    EXPECT_EQ(Cell(model, 1, 2), "45.00");
    EXPECT_EQ(dlg.m_pName->text().toStdString(), SamplePath());
    EXPECT_TRUE(dlg.m_pButtons->button(QDialogButtonBox::Ok)->isEnabled());

    // What OK hands to the library connects the same records.
    CLNVDPSourceMgr mgr;
    // The result 1 means connected; a dialog that the user cancels gives 0 instead, as the tests
    // with installed windows show.
    ASSERT_EQ(mgr.AddNewVDPConnect(dlg.GetConnectionText()), 1) << U8(mgr.GetLastError());
    EXPECT_EQ(mgr.GetVDPRecordCount(), 10);
    EXPECT_EQ(U8(mgr.GetVDPRecordFieldValue(0, u"Name")), "Ann Berg");

    // Without the header row the names are the first record.
    dlg.m_pHeader->setChecked(false);
    // The header line now counts as data: 10 records become 11 and each moves down a row, so Ann
    // Berg goes from row 0 to row 1.
    dlg.RefreshPreview();
    EXPECT_EQ(model.rowCount(), 11);
    EXPECT_EQ(Cell(model, 0, 0), "Name");
    EXPECT_EQ(Cell(model, 1, 0), "Ann Berg");

    // The file cleared: no source is named any more and OK is off.
    dlg.SetFile(QString());
    // The refresh without a file must also clear what the sample left behind, both its name and
    // its rows.
    dlg.RefreshPreview();
    EXPECT_EQ(dlg.GetError().toStdString(), "Choose the file of the data source.");
    EXPECT_EQ(dlg.m_pName->text().toStdString(), "");
    EXPECT_FALSE(dlg.m_pButtons->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(model.rowCount(), 0);
}

// Each case previews its file twice, before and after its settings are made, and then connects a
// manager with the text the dialog gives. Preview and manager have to agree on the number of
// records and on the first value.
TEST_F(ConnectDialog, EveryKindPreviewsItsFirstRecordAsTheLibraryReadsIt)
{
    const std::string db = m_dir / "people.db";
    // Table a is created first and holds a single record, so a dialog that ignored the chosen
    // table would show one record where three are expected.
    MakeDatabase(db, {"CREATE TABLE a (x TEXT)", "INSERT INTO a VALUES ('first table')",
                      "CREATE TABLE people (id INTEGER, name TEXT)",
                      "INSERT INTO people VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Cid')"});
    WriteText(m_dir / "semi.txt", "id;name\n7;Kai\n8;Lou\n");
    WriteText(m_dir / "colon.txt", "id:name\n7:Kai\n");
    WriteText(m_dir / "fixed.dat", "07Kai \n08Lou \n");
    WriteText(m_dir / "people.xml", "<?xml version=\"1.0\"?><root><list><p><name>Mia</name><id>5</id></p>"
                                    "<p><name>Ned</name><id>6</id></p></list></root>");
    // The bytes E9 and A1's neighbour E1 are letters in code page 1252 but do not form valid UTF-8
    // here. Read with the right page, E1 comes out as the two bytes C3 A1 of the expected city.
    WriteText(m_dir / "latin.csv", std::string("name,city\nJos\xe9,M\xe1laga\n"));
    // Two rules in one line: the comma inside the quotes does not split the field, and a doubled
    // quote stands for one. Cut at that comma, the record would have three fields and its city
    // would not be O'Hara.
    WriteText(m_dir / "single.csv", "name,city\n'Kai, Jr.','O''Hara'\n");
    // The quote is never closed. Only with quotes turned off is it an ordinary character, and then
    // it stays at the front of the value.
    WriteText(m_dir / "plain.csv", "name,city\n\"Kai,Rome\n");
    {
        // The library writes the workbook from the sample itself, so the ten records are known.
        // The source ends with this block, before a dialog opens the file.
        CLNVDPSource out;
        ASSERT_TRUE(out.SetConnectString(W(SamplePath())));
        ASSERT_TRUE(out.Connect(true) && out.GetAllData());
        ASSERT_TRUE(out.ExportData2Excel(W(m_dir / "sample.xlsx"))) << U8(out.GetLastError());
    }
    struct Case {
        const char* name;
        std::string file;
        // Runs between the two previews and changes only what the case is about; the other
        // settings stay as the dialog chose them for the file.
        std::function<void(CLNVDPConnectDlg&)> set;
        int nRecords;
        // An empty field name means column 1. The fixed-width file is read without a header, so
        // there the test has no name to look up.
        std::string field, first;
    };
    const std::vector<Case> cases = {
        {"semicolon", m_dir / "semi.txt", [](CLNVDPConnectDlg& d) { d.m_pSeparator->setCurrentIndex(2); }, 2, "name", "Kai"},
        {"other separator", m_dir / "colon.txt",
         [](CLNVDPConnectDlg& d) {
             // Entry 6 takes its character from the field beside the list, so that field has to be
             // filled in as well.
             d.m_pSeparator->setCurrentIndex(6);
             d.m_pOtherSeparator->setText(QStringLiteral(":"));
         },
         1, "name", "Kai"},
        {"single quotes", m_dir / "single.csv", [](CLNVDPConnectDlg& d) { d.m_pQuote->setCurrentIndex(1); }, 1, "city",
         "O'Hara"},
        {"no quotes", m_dir / "plain.csv", [](CLNVDPConnectDlg& d) { d.m_pQuote->setCurrentIndex(2); }, 1, "name",
         "\"Kai"},
        {"code page", m_dir / "latin.csv",
         [](CLNVDPConnectDlg& d) { d.m_pCodePage->setCurrentIndex(d.m_pCodePage->findData(1252)); }, 1, "city", "M\xc3\xa1laga"},
        {"fixed width", m_dir / "fixed.dat",
         [](CLNVDPConnectDlg& d) {
             d.m_pKind->setCurrentIndex(CLNVDPConnectDlg::kFixedWidth);
             d.m_pHeader->setChecked(false);
             // The widths cut "07Kai " into "07" and "Kai ". The expected value is "Kai", so the
             // blanks that fill up the width are dropped.
             d.m_pWidths->setText(QStringLiteral("2,4"));
         },
         2, "", "Kai"},
        {"xml record path", m_dir / "people.xml",
         [](CLNVDPConnectDlg& d) { d.m_pRecordPath->setText(QStringLiteral("root/list/p")); }, 2, "name", "Mia"},
        {"workbook", m_dir / "sample.xlsx", [](CLNVDPConnectDlg&) {}, 10, "Name", "Ann Berg"},
        {"database table", db, [](CLNVDPConnectDlg& d) { d.m_pTable->setCurrentText(QStringLiteral("people")); }, 3, "name",
         "Ann"},
        {"database query", db,
         [](CLNVDPConnectDlg& d) {
             d.m_pTable->setCurrentText(QStringLiteral("people"));
             // The query wins over the table chosen just before: id > 1 leaves Bob and Cid, and
             // the descending order puts Cid first. The table alone would give three records and
             // Ann.
             d.m_pQuery->setPlainText(QStringLiteral("SELECT name FROM people WHERE id > 1 ORDER BY id DESC"));
         },
         2, "name", "Cid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLNVDPConnectDlg dlg;
        dlg.SetFile(QString::fromStdString(c.file));
        // Without this pass the table list would still be empty when a database case picks
        // "people" from it. The case of the unclosed quote is read with the default quotes here,
        // so errors are looked at only after the second pass.
        dlg.RefreshPreview();  // the tables of the file are listed
        c.set(dlg);
        dlg.RefreshPreview();
        ASSERT_TRUE(dlg.GetError().isEmpty()) << dlg.GetError().toStdString();
        CLNVDPSource& preview = dlg.GetPreviewSource();
        EXPECT_EQ(preview.GetRecordCount(), c.nRecords);
        // Fields are counted from 0, and the same index serves the preview grid and the manager's
        // records below.
        const int nField = c.field.empty() ? 1 : preview.GetFieldIndex(W(c.field));
        ASSERT_GE(nField, 0);
        EXPECT_EQ(Cell(dlg.m_pGrid->GetModel(), 0, nField), c.first);
        // The library connects to what was previewed.
        CLNVDPSourceMgr mgr;
        ASSERT_EQ(mgr.AddNewVDPConnect(dlg.GetConnectionText()), 1) << U8(mgr.GetLastError());
        EXPECT_EQ(mgr.GetVDPRecordCount(), c.nRecords);
        EXPECT_EQ(U8(mgr.GetVDPRecordItemValue(0, nField)), c.first);
    }
    // The database lists its tables to choose from.
    CLNVDPConnectDlg dlg;
    dlg.SetFile(QString::fromStdString(db));
    dlg.RefreshPreview();
    // The tables come in the order in which they were made, a at 0 and people at 1.
    ASSERT_EQ(dlg.m_pTable->count(), 2);
    EXPECT_EQ(dlg.m_pTable->itemText(1).toStdString(), "people");
}

// A long value fits its column whatever the kind of the source; a refused query leaves the
// source named.
TEST_F(ConnectDialog, LongValuesFitTheirColumnAndARefusedQueryKeepsTheName)
{
    // Holds neither a comma nor a quote, so it can be pasted unchanged into the SQL text and into
    // the comma file.
    const std::string value = "Alma Fernandez-Lindqvist of Oslo";
    const std::string db = m_dir / "long.db";
    MakeDatabase(db, {"CREATE TABLE people (Name TEXT)", "INSERT INTO people VALUES ('" + value + "')"});
    WriteText(m_dir / "long.csv", "Name\n" + value + "\n");
    for (const std::string& file : {std::string(m_dir / "long.csv"), db}) {
        SCOPED_TRACE(file);
        CLNVDPConnectDlg dlg;
        dlg.SetFile(QString::fromStdString(file));
        dlg.RefreshPreview();
        ASSERT_TRUE(dlg.GetError().isEmpty()) << dlg.GetError().toStdString();
        ASSERT_EQ(Cell(dlg.m_pGrid->GetModel(), 0, 0), value);
        // Measured with the grid's own font. The text width is the least that shows the value
        // uncut, and a wider column is fine too.
        EXPECT_GE(dlg.m_pGrid->columnWidth(0), dlg.m_pGrid->fontMetrics().horizontalAdvance(QString::fromStdString(value)));
    }
    CLNVDPConnectDlg dlg;
    dlg.SetFile(QString::fromStdString(db));
    dlg.RefreshPreview();
    // Checked before the refused query as well, so the last line proves that the name was kept. A
    // refused query still has a source behind it, unlike the cleared file in the first test.
    ASSERT_EQ(dlg.m_pName->text().toStdString(), db);
    dlg.m_pQuery->setPlainText(QStringLiteral("DELETE FROM people"));
    dlg.RefreshPreview();
    EXPECT_FALSE(dlg.GetError().isEmpty());
    EXPECT_EQ(dlg.m_pName->text().toStdString(), db);
}

TEST_F(ConnectDialog, PreviewReadsFiftyRecordsAndErrorsNameFileAndLine)
{
    std::string big = "n,v\n";
    // Record i starts with the number i, so row 49, the last of the fifty shown, must read "49".
    for (int i = 0; i < 500; ++i)
        big += std::to_string(i) + ",x\n";
    WriteText(m_dir / "big.csv", big);
    CLNVDPConnectDlg dlg;
    dlg.SetFile(QString::fromStdString(m_dir / "big.csv"));
    dlg.RefreshPreview();
    EXPECT_EQ(dlg.m_pGrid->GetModel().rowCount(), CLNVDPConnectDlg::kPreviewRecords);
    EXPECT_EQ(Cell(dlg.m_pGrid->GetModel(), 49, 0), "49");

    const std::string bad = m_dir / "bad.csv";
    WriteText(bad, "a,b\n1,2\n3,\"open\n");
    dlg.SetFile(QString::fromStdString(bad));
    dlg.RefreshPreview();
    const std::string error = dlg.GetError().toStdString();
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_FALSE(dlg.m_pButtons->button(QDialogButtonBox::Ok)->isEnabled());
    // Neither the good record in front of the error nor the fifty rows of the previous file may
    // stay in the grid.
    EXPECT_EQ(dlg.m_pGrid->GetModel().rowCount(), 0);

    dlg.SetFile(QString::fromStdString(m_dir / "missing.csv"));
    dlg.RefreshPreview();
    EXPECT_NE(dlg.GetError().toStdString().find(m_dir / "missing.csv"), std::string::npos);
}

TEST_F(ConnectDialog, BrowseListsEveryKindOfDataFileTheProgramsReadOrMake)
{
    // ParseFilter splits the chooser's text into entries with their patterns. The first entry has
    // to cover the data files by itself, since the last one, *.*, lets everything through.
    const std::vector<CFileDialog::Filter> filters = CFileDialog::ParseFilter(CLNVDPConnectDlg::FileFilter());
    ASSERT_FALSE(filters.empty());
    QStringList patterns;
    for (const CString& p : filters[0].patterns)
        patterns << VDPToQ(p);
    // The data manager's "Create a New Access Database" makes shop.mdb.
    for (const char* name : {"sample.csv", "orders.txt", "book.xlsx", "old.xls", "records.xml", "print.db",
                             "shop.mdb"})
        EXPECT_TRUE(QDir::match(patterns, QString::fromLatin1(name))) << name;
    // A template is opened by the program and is no source of records, so the data entry must not
    // offer it.
    EXPECT_FALSE(QDir::match(patterns, QStringLiteral("template.kbt")));
    EXPECT_EQ(filters.back().patterns, std::vector<CString>{CString(u"*.*")});
}

// ---- Filter and sort

class ConditionDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps Google Test from running the test body, so the tests use
        // m_pSource without checking it for null.
        ASSERT_EQ(m_mgr.AddNewVDPConnect(W(SamplePath())), 1);
        m_pSource = m_mgr.GetMainVDPSource();
    }
    CLNVDPSourceMgr m_mgr;
    CLNVDPSource* m_pSource = nullptr;
};

// Each case builds the filter text, counts it, applies it, and then does the same with the sort.
// The filter has to be applied first, because the sort dialog counts the records that the filter
// has left.
TEST_F(ConditionDialog, ConditionsAndKeysGiveTheRecordsInOrder)
{
    using D = CLNVDPConditionDlg;
    struct Key {
        const char16_t* field;
        bool bDescending;
    };
    struct Cond {
        const char16_t* field;
        int nOp;
        // Typed text, as in the dialog, even where the field holds numbers.
        const char* value;
    };
    struct Case {
        const char* name;
        std::vector<Cond> conditions;
        // False asks for each condition to hold, true for one of them to be enough.
        bool bAny;
        std::vector<Key> keys;
        std::string names;
    };
    // Comparison goes by value: 45 finds the amount kept as "45.00", which a comparison of texts
    // would miss. The signs % and _ stand for themselves; taken as SQL wildcards they would match
    // all ten cities where none is expected.
    const std::vector<Case> cases = {
        {"amount over 100", {{u"Amount", D::kGreater, "100"}}, false, {},
         "Ann Berg,Chloe Martin,Farid Haddad,Hiro Tanaka,Jonas Weber"},
        {"city descending", {}, false, {{u"City", true}},
         "Eva Lindqvist,Farid Haddad,Bruno Conti,Ines Duarte,Ann Berg,Hiro Tanaka,Chloe Martin,Jonas Weber,Grace O'Neill,"
         "Daniel Novak"},
        {"amount over 100 by city descending", {{u"Amount", D::kGreater, "100"}}, false, {{u"City", true}},
         "Farid Haddad,Ann Berg,Hiro Tanaka,Chloe Martin,Jonas Weber"},
        {"a number equals the text 45.00", {{u"Amount", D::kEqual, "45"}}, false, {}, "Bruno Conti"},
        {"at most, by name", {{u"Amount", D::kLessEqual, "18.40"}}, false, {{u"Name", false}}, "Daniel Novak,Ines Duarte"},
        {"a quote in the value", {{u"Name", D::kEqual, "Grace O'Neill"}}, false, {}, "Grace O'Neill"},
        {"starts with", {{u"City", D::kStartsWith, "Os"}}, false, {}, "Ann Berg,Hiro Tanaka"},
        // Amounts are numbers, some kept as text ("45.00"): they sort by value.
        {"amount descending", {}, false, {{u"Amount", true}},
         "Farid Haddad,Jonas Weber,Chloe Martin,Hiro Tanaka,Ann Berg,Eva Lindqvist,Grace O'Neill,Bruno Conti,Daniel Novak,"
         "Ines Duarte"},
        {"two keys", {{u"Amount", D::kLess, "100"}}, false, {{u"Country", false}, {u"Amount", false}},
         "Daniel Novak,Grace O'Neill,Bruno Conti,Ines Duarte,Eva Lindqvist"},
        {"percent taken as it is", {{u"City", D::kContains, "%"}}, false, {}, ""},
        {"underscore taken as it is", {{u"City", D::kStartsWith, "_"}}, false, {}, ""},
        // Bruno Conti's amount is 45.00: greater than leaves it out, at least takes it.
        {"greater than", {{u"Amount", D::kGreater, "45"}}, false, {},
         "Ann Berg,Chloe Martin,Eva Lindqvist,Farid Haddad,Grace O'Neill,Hiro Tanaka,Jonas Weber"},
        {"at least", {{u"Amount", D::kGreaterEqual, "45"}}, false, {},
         "Ann Berg,Bruno Conti,Chloe Martin,Eva Lindqvist,Farid Haddad,Grace O'Neill,Hiro Tanaka,Jonas Weber"},
        {"any of two", {{u"Country", D::kEqual, "Norway"}, {u"City", D::kEqual, "Rome"}}, true, {}, "Ann Berg,Bruno Conti"},
        {"every one of two", {{u"Amount", D::kGreater, "100"}, {u"Country", D::kNotEqual, "Norway"}}, false, {{u"Name", true}},
         "Jonas Weber,Hiro Tanaka,Farid Haddad,Chloe Martin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one source, so a filter or order left by the case before would change
        // the counts of this one.
        ASSERT_TRUE(m_pSource->SetSQLWhere(CString()) && m_pSource->SetSQLOrder(CString()));
        D filter(D::kFilter, *m_pSource, CString());
        for (const Cond& k : c.conditions)
            filter.AddRow(QString::fromUtf16(k.field), k.nOp, QString::fromUtf8(k.value));
        if (c.bAny)
            filter.m_pJoin->setCurrentIndex(1);
        // The count shows before OK; the records stay as they were meanwhile.
        const int nExpected = c.names.empty() ? 0 : static_cast<int>(std::count(c.names.begin(), c.names.end(), ',')) + 1;
        // The expected count comes from the names: "Daniel Novak,Ines Duarte" has one comma and so
        // two records, while an empty list has to give 0 and not 1. A dialog without conditions
        // counts all ten.
        EXPECT_EQ(filter.UpdateCount(), c.conditions.empty() ? 10 : nExpected);
        EXPECT_EQ(m_pSource->GetRecordCount(), 10);
        ASSERT_TRUE(m_pSource->SetSQLWhere(filter.GetText())) << U8(m_pSource->GetLastError());
        D sort(D::kSort, *m_pSource, CString());
        // In a sort dialog the second argument is the direction, 1 for descending and 0 for
        // ascending. Rows count in the order added: in the case with two keys the country decides
        // first and the amount only within a country.
        for (const Key& k : c.keys)
            sort.AddRow(QString::fromUtf16(k.field), k.bDescending ? 1 : 0);
        EXPECT_EQ(sort.UpdateCount(), nExpected);
        ASSERT_TRUE(m_pSource->SetSQLOrder(sort.GetText())) << U8(m_pSource->GetLastError());
        EXPECT_EQ(Column(*m_pSource, u"Name"), c.names);
        if (!c.conditions.empty()) {
            // Only 1 takes the singular; a filter that matches nothing reads "0 records".
            EXPECT_EQ(filter.m_pCount->text().toStdString(), nExpected == 1 ? "1 record" : std::to_string(nExpected) + " records");
        }
    }
}

TEST_F(ConditionDialog, ATextTheEngineRefusesShowsItsMessageAndKeepsOkOff)
{
    CLNVDPConditionDlg filter(CLNVDPConditionDlg::kFilter, *m_pSource, CString());
    filter.m_pText->setPlainText(QStringLiteral("Nope > 1"));
    // -1 stands for a refused text and differs from 0, which a good text gives when it matches no
    // record.
    EXPECT_EQ(filter.UpdateCount(), -1);
    EXPECT_NE(filter.m_pCount->text().toStdString().find("no such column: Nope"), std::string::npos)
        << filter.m_pCount->text().toStdString();
    EXPECT_FALSE(filter.m_pButtons->button(QDialogButtonBox::Ok)->isEnabled());
    // A bracket that closes too early, a second statement, and a comment mark to hide the rest.
    // The text is refused as a whole, and the source still has its ten records at the end.
    filter.m_pText->setPlainText(QStringLiteral("1) ; DELETE FROM sample; --"));
    EXPECT_EQ(filter.UpdateCount(), -1);

    CLNVDPConditionDlg sort(CLNVDPConditionDlg::kSort, *m_pSource, CString());
    sort.m_pText->setPlainText(QStringLiteral("Nope DESC"));
    EXPECT_EQ(sort.UpdateCount(), -1);
    EXPECT_FALSE(sort.m_pButtons->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(m_pSource->GetRecordCount(), 10);
}

// ---- Queries

TEST(QueryDialog, WritingQueriesAreRefusedAndTheDatabaseStaysAsItWas)
{
    TempFolder dir;
    const std::string db = dir / "shop.db";
    MakeDatabase(db, {"CREATE TABLE t (n INTEGER, name TEXT)", "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c')"});
    // The bytes of the whole file are compared at the end, which also catches a change that the
    // record count cannot show, such as a new table.
    const std::string before = ReadText(db);
    CLNVDPSourceMgr mgr;
    ASSERT_EQ(mgr.AddNewVDPConnect(W(db)), 1);
    CLNVDPSource& src = *mgr.GetMainVDPSource();
    struct Case {
        std::string sql;
        const char* message;  // part of the engine's message
    };
    // Only the ATTACH text names this file. Finding it afterwards would mean that the statement
    // had been carried out.
    const std::string other = dir / "other.db";
    const char* const kNoQuery = "The text is not a query";
    // The first word does not settle what a text does: WITH can lead into a DELETE, a comment can
    // stand before UPDATE, and load_extension sits inside a SELECT. Each case therefore names the
    // message it expects.
    const std::vector<Case> refused = {
        {"DELETE FROM t", kNoQuery},
        {"CREATE TABLE u (a)", kNoQuery},
        {"ATTACH DATABASE '" + other + "' AS o", kNoQuery},
        // A second statement after the query, or a text that closes the query early.
        {"SELECT * FROM t; DELETE FROM t", "Only one SQL statement"},
        {"SELECT 1; SELECT 2", "Only one SQL statement"},
        {"SELECT * FROM t) ; DELETE FROM t; --", "near \")\": syntax error"},
        {"INSERT INTO t VALUES (9, 'z')", kNoQuery},
        {"DROP TABLE t", kNoQuery},
        {"PRAGMA writable_schema = 1", kNoQuery},
        {"BEGIN", kNoQuery},
        {"WITH x AS (SELECT 1) DELETE FROM t", kNoQuery},
        {"/* note */ UPDATE t SET n = 0", "(it starts with UPDATE)"},
        {"SELECT load_extension('" + dir.path() + "/none')", "not authorized"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.sql);
        CLNVDPQueryDlg dlg(src, CString());
        dlg.m_pText->setPlainText(QString::fromStdString(c.sql));
        EXPECT_EQ(dlg.Test(), -1);
        EXPECT_NE(dlg.m_pResult->text().toStdString().find(c.message), std::string::npos) << dlg.m_pResult->text().toStdString();
        // OK keeps it open; the library refuses the text too.
        dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
        // The dialog is never run with exec, so its result turns to Accepted only if the click on
        // OK was taken.
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(mgr.ChangeVDPSQLTable(W(c.sql)));
        // Three records show that the source still reads the whole table after both refusals.
        EXPECT_EQ(src.GetRecordCount(), 3);
    }
    EXPECT_FALSE(std::filesystem::exists(other));
    CLNVDPQueryDlg dlg(src, CString());
    dlg.m_pText->setPlainText(QStringLiteral("SELECT name FROM t WHERE n > 1"));
    EXPECT_EQ(dlg.Test(), 2);
    EXPECT_EQ(dlg.m_pResult->text().toStdString(), "2 records");
    ASSERT_TRUE(mgr.ChangeVDPSQLTable(dlg.GetText()));
    EXPECT_EQ(Column(src, u"name"), "b,c");
    // Closed before the file is read again, so the comparison sees the file as the library leaves
    // it.
    mgr.CloseMainDB();
    EXPECT_EQ(ReadText(db), before);
}

// The query's caption names the tables, or says that there are none yet.
TEST(QueryDialog, TheCaptionNamesTheTablesOrTheirAbsence)
{
    TempFolder dir;
    const std::string db = dir / "shop.db";
    MakeDatabase(db, {"CREATE TABLE t (n INTEGER)", "CREATE TABLE u (m INTEGER)"});
    CLNVDPSourceMgr mgr;
    ASSERT_EQ(mgr.AddNewVDPConnect(W(db)), 1);
    CLNVDPSource empty;
    const struct {
        CLNVDPSource* pSource;
        const char* part;
    } cases[] = {{mgr.GetMainVDPSource(), " (tables: t, u); empty reads"}, {&empty, " (no tables yet); empty reads"}};
    for (const auto& c : cases) {
        CLNVDPQueryDlg dlg(*c.pSource, CString());
        // Stays empty when no label starts with the expected words, and then the first check below
        // fails.
        std::string caption;
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
            if (pLabel->text().startsWith(QStringLiteral("One query")))
                caption = pLabel->text().toStdString();
        EXPECT_NE(caption.find(c.part), std::string::npos) << caption;
        // Guards against the first wording being used with an empty list of tables.
        EXPECT_EQ(caption.find("(tables: )"), std::string::npos) << caption;
    }
}

// ---- The library's calls reach the windows

class InstalledWindows : public ::testing::Test {
protected:
    // The path given here is not empty, so connecting opens no dialog although the windows are
    // already installed.
    void SetUp() override
    {
        VDPInstallWindows();
        ASSERT_EQ(m_mgr.AddNewVDPConnect(W(SamplePath())), 1);
    }
    // Runs after a failed test as well. Without it the windows would stay installed for tests that
    // expect none.
    void TearDown() override { VDPSetUserInterface(nullptr); }
    CLNVDPSourceMgr m_mgr;
    // A scripted run: the dialogs wait for their answers.
    CUiScript m_script{[](const CString& step) { ADD_FAILURE() << U8(step); }};
};

TEST_F(InstalledWindows, AnEmptyConnectionTextAsksForTheFile)
{
    // Made before the call, because the dialog opens and closes inside AddNewVDPConnect and the
    // lambda runs while that call is still waiting.
    DialogAnswer answer("vdpConnectDialog", [](QDialog& d) {
        auto* pFile = d.findChild<QLineEdit*>(QStringLiteral("file"));
        QTest::keyClicks(pFile, QString::fromStdString(SamplePath()));
        d.findChild<QComboBox*>(QStringLiteral("separator"))->setCurrentIndex(1);
        // Without the pause OK would still be off, and a click on a disabled button does nothing.
        Pump(400);  // the preview follows the typing
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    CLNVDPSourceMgr fresh;
    ASSERT_EQ(fresh.AddNewVDPConnect(CString()), 1) << U8(fresh.GetLastError());
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(U8(fresh.GetVDPRecordFieldValue(0, u"Name")), "Ann Berg");

    DialogAnswer cancel("vdpConnectDialog", [](QDialog& d) { d.reject(); });
    // Cancelling gives 0 and leaves the source connected before in place, so the count below is
    // still ten.
    EXPECT_EQ(fresh.AddNewVDPConnect(CString()), 0);
    EXPECT_TRUE(cancel.Answered());
    EXPECT_EQ(fresh.GetVDPRecordCount(), 10);
}

TEST_F(InstalledWindows, FilterSortAndQueryDialogsApplyOnOk)
{
    DialogAnswer filter("vdpFilterDialog", [](QDialog& d) {
        // The cast is not checked at run time, so the name given to DialogAnswer has to belong to
        // a CLNVDPConditionDlg.
        auto& dlg = static_cast<CLNVDPConditionDlg&>(d);
        dlg.AddRow(QStringLiteral("Amount"), CLNVDPConditionDlg::kGreater, QStringLiteral("100"));
        // Adding a row refreshes the count at once, without a call of UpdateCount.
        EXPECT_EQ(dlg.m_pCount->text().toStdString(), "5 records");
        dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
    });
    // An empty text asks the manager to open the dialog. Given to SetSQLWhere of a source, the
    // same empty text removes the filter instead.
    ASSERT_TRUE(m_mgr.ChangeVDPSQLWhere(CString()));
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 5);
    DialogAnswer sort("vdpSortDialog", [](QDialog& d) {
        auto& dlg = static_cast<CLNVDPConditionDlg&>(d);
        dlg.AddRow(QStringLiteral("City"), 1);
        dlg.m_pButtons->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(m_mgr.ChangeVDPSQLOrder(CString()));
    // Only the five records left by the filter are sorted. Descending, Oslo comes before Osaka
    // because l is greater than a.
    EXPECT_EQ(Column(*m_mgr.GetMainVDPSource(), u"City"), "Tunis,Oslo,Osaka,Lyon,Leipzig");
    // Cancel changes nothing.
    DialogAnswer cancel("vdpSortDialog", [](QDialog& d) { d.reject(); });
    EXPECT_FALSE(m_mgr.ChangeVDPSQLOrder(CString()));
    EXPECT_EQ(Column(*m_mgr.GetMainVDPSource(), u"City"), "Tunis,Oslo,Osaka,Lyon,Leipzig");
    DialogAnswer query("vdpQueryDialog", [](QDialog& d) {
        d.findChild<QPlainTextEdit*>(QStringLiteral("text"))->setPlainText(QStringLiteral("SELECT Name FROM sample WHERE City = 'Rome'"));
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(m_mgr.ChangeVDPSQLTable(CString()));
    EXPECT_TRUE(query.Answered());
    // Bruno Conti's amount is 45.00, which the filter over 100 had left out. His name here shows
    // that a new query no longer carries the old filter.
    EXPECT_EQ(Column(*m_mgr.GetMainVDPSource(), u"Name"), "Bruno Conti");
}

TEST_F(InstalledWindows, ExchangeChooserOffersFilesLikeTheSource)
{
    CLNVDPSource& src = *m_mgr.GetMainVDPSource();
    EXPECT_EQ(U8(CLNVDPWindows::ExchangeFilter(src)), "Files like the source (*.csv)|*.csv|All Files (*.*)|*.*||");
    m_script.AnswerFileDialog(W(SamplePath()));
    EXPECT_EQ(U8(src.GetExchangeFile()), SamplePath());
    // An empty answer stands for a cancelled chooser, and the caller gets an empty name back.
    m_script.AnswerFileDialog(CString());
    EXPECT_EQ(U8(src.GetExchangeFile()), "");
}

TEST_F(InstalledWindows, RecordPreviewShowsEveryRecordWithTheFieldNames)
{
    CLNVDPSource& src = *m_mgr.GetMainVDPSource();
    DialogAnswer preview("vdpDataCenter", [](QDialog& d) {
        auto& dlg = static_cast<CLNVDPDataCenterDlg&>(d);
        CLNVDPRecordModel& model = dlg.m_pGrid->GetModel();
        EXPECT_EQ(model.rowCount(), 10);
        EXPECT_EQ(Header(model, 3), "City");
        EXPECT_EQ(Cell(model, 9, 0), "Jonas Weber");
        EXPECT_EQ(dlg.m_pStatus->text().toStdString(), "10 records");
        // Without the program's record groups nothing is marked.
        EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    });
    src.ShowDataConsole();
    // The checks in the lambda run only if the dialog opens. Without this line a dialog that never
    // came up would let the test pass.
    EXPECT_TRUE(preview.Answered());
}

TEST(DialogsOffscreen, WithoutAScriptNothingWaitsForAClick)
{
    VDPInstallWindows();
    CLNVDPSourceMgr mgr;
    // There is no script here to answer, so a dialog waiting for a click would hang the test. The
    // call has to return 0, as after a cancel.
    EXPECT_EQ(mgr.AddNewVDPConnect(CString()), 0);
    // Done by hand, since this test has no fixture to do it.
    VDPSetUserInterface(nullptr);
}

}  // namespace
