/*
 * Turns the fields of a dialog into one connection text and shows the first records that text
 * yields. An edit runs Changed, which enables the options that apply and restarts a short timer;
 * when it fires, RefreshPreview builds the text with GetConnectionText, gives it to the dialog's
 * own preview source and fills the grid or the error label. ResolvedKind decides what the file
 * counts as, for the enabled fields and for the text alike, so the two agree. OK is enabled only
 * when the latest preview opened.
 */
#include "vdpdialogs.h"

#include "controls/rqwfiledialog.h"
#include "public/vdpsource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

// The length goes along with the pointer, so the conversion does not look for a terminating zero.
QString VDPToQ(const CString& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }

CString VDPFromQ(const QString& s) { return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size())); }

namespace {

// A value of a connection text in double quotes (inner quotes doubled).
QString CdQuoted(const QString& v)
{
    // Inner quotes are doubled before the outer pair is added; the other way round the outer
    // quotes would be doubled too. For example, a"b becomes "a""b".
    QString out = v;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"") + out + QStringLiteral("\"");
}

// Recognises a SQLite database by its first 16 bytes, whatever the file is called. A path that
// cannot be opened and a file shorter than 16 bytes both count as no database.
bool CdIsSqlite(const QString& path)
{
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!f)
        return false;
    char head[16] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // The signature is 15 characters and a zero byte. The explicit length of 16 keeps that zero in
    // the comparison; a view made from the literal alone would stop before it.
    return n == 16 && std::string_view(head, 16) == std::string_view("SQLite format 3\0", 16);
}

}  // namespace

CLNVDPConnectDlg::CLNVDPConnectDlg(QWidget* pParent) : QDialog(pParent), m_pPreview(std::make_unique<CLNVDPSource>())
{
    setWindowTitle(QStringLiteral("Data Source Connection"));
    setObjectName(QStringLiteral("vdpConnectDialog"));
    resize(820, 620);
    auto* pMain = new QVBoxLayout(this);
    auto* pForm = new QFormLayout;
    pMain->addLayout(pForm);

    auto* pFileRow = new QHBoxLayout;
    m_pFile = new QLineEdit;
    m_pFile->setObjectName(QStringLiteral("file"));
    m_pBrowse = new QPushButton(QStringLiteral("Browse..."));
    pFileRow->addWidget(m_pFile, 1);
    pFileRow->addWidget(m_pBrowse);
    pForm->addRow(QStringLiteral("File:"), pFileRow);

    m_pKind = new QComboBox;
    m_pKind->setObjectName(QStringLiteral("kind"));
    m_pKind->addItems({QStringLiteral("From the file"), QStringLiteral("Delimited text"), QStringLiteral("Fixed-width text"),
                       QStringLiteral("XML records"), QStringLiteral("Workbook (.xlsx, .xls)"), QStringLiteral("SQLite database")});
    pForm->addRow(QStringLiteral("Kind:"), m_pKind);

    auto* pSepRow = new QHBoxLayout;
    m_pSeparator = new QComboBox;
    m_pSeparator->setObjectName(QStringLiteral("separator"));
    m_pSeparator->addItems({QStringLiteral("Detect"), QStringLiteral("Comma ,"), QStringLiteral("Semicolon ;"), QStringLiteral("Tab"),
                            QStringLiteral("Bar |"), QStringLiteral("Space"), QStringLiteral("Other:")});
    m_pOtherSeparator = new QLineEdit;
    m_pOtherSeparator->setObjectName(QStringLiteral("otherSeparator"));
    m_pOtherSeparator->setMaxLength(1);
    m_pOtherSeparator->setMaximumWidth(40);
    pSepRow->addWidget(m_pSeparator);
    pSepRow->addWidget(m_pOtherSeparator);
    m_pQuote = new QComboBox;
    m_pQuote->setObjectName(QStringLiteral("quote"));
    m_pQuote->addItems({QStringLiteral("Quotes \" (\"\" is one)"), QStringLiteral("Quotes ' ('' is one)"),
                        QStringLiteral("No quotes")});
    pSepRow->addWidget(m_pQuote, 1);
    pForm->addRow(QStringLiteral("Separator:"), pSepRow);

    m_pHeader = new QCheckBox(QStringLiteral("The first row names the fields"));
    m_pHeader->setObjectName(QStringLiteral("header"));
    m_pHeader->setChecked(true);
    pForm->addRow(QString(), m_pHeader);

    m_pCodePage = new QComboBox;
    m_pCodePage->setObjectName(QStringLiteral("codePage"));
    // The number is stored as the item's data and GetConnectionText reads it from there, so it
    // does not depend on the order of the entries. The first entry is the one selected at the
    // start.
    const std::pair<const char*, int> pages[] = {{"Detect", -1},
                                                 {"UTF-8 (65001)", 65001},
                                                 {"Western European (1252)", 1252},
                                                 {"Central European (1250)", 1250},
                                                 {"Cyrillic (1251)", 1251},
                                                 {"Greek (1253)", 1253},
                                                 {"Turkish (1254)", 1254},
                                                 {"Simplified Chinese (936)", 936},
                                                 {"Traditional Chinese (950)", 950},
                                                 {"Japanese (932)", 932},
                                                 {"Korean (949)", 949}};
    for (const auto& [name, cp] : pages)
        m_pCodePage->addItem(QString::fromLatin1(name), cp);
    pForm->addRow(QStringLiteral("Code page:"), m_pCodePage);

    m_pWidths = new QLineEdit;
    m_pWidths->setObjectName(QStringLiteral("widths"));
    m_pWidths->setPlaceholderText(QStringLiteral("column widths in characters, e.g. 10,6,12"));
    pForm->addRow(QStringLiteral("Column widths:"), m_pWidths);

    m_pRecordPath = new QLineEdit;
    m_pRecordPath->setObjectName(QStringLiteral("recordPath"));
    m_pRecordPath->setPlaceholderText(QStringLiteral("element path of a record, e.g. Orders/Order"));
    pForm->addRow(QStringLiteral("Record path:"), m_pRecordPath);

    m_pTable = new QComboBox;
    m_pTable->setObjectName(QStringLiteral("table"));
    pForm->addRow(QStringLiteral("Sheet or table:"), m_pTable);

    m_pQuery = new QPlainTextEdit;
    m_pQuery->setObjectName(QStringLiteral("query"));
    m_pQuery->setPlaceholderText(QStringLiteral("a query that reads the records (instead of the table)"));
    m_pQuery->setMaximumHeight(70);
    pForm->addRow(QStringLiteral("Query:"), m_pQuery);

    m_pName = new QLineEdit;
    m_pName->setObjectName(QStringLiteral("name"));
    m_pName->setReadOnly(true);
    pForm->addRow(QStringLiteral("Source name:"), m_pName);

    pMain->addWidget(new QLabel(QStringLiteral("Preview (the first %1 records):").arg(kPreviewRecords)));
    m_pGrid = new CLNVDPRecordGrid;
    pMain->addWidget(m_pGrid, 1);
    m_pError = new QLabel;
    m_pError->setObjectName(QStringLiteral("error"));
    m_pError->setWordWrap(true);
    m_pError->setStyleSheet(QStringLiteral("color: #b00000"));
    m_pError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pMain->addWidget(m_pError);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pMain->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Starting a running timer begins its interval again, so a burst of edits causes one reading:
    // keys at 0, 100 and 200 ms lead to a preview at about 450 ms.
    m_pTimer = new QTimer(this);
    m_pTimer->setSingleShot(true);
    m_pTimer->setInterval(250);
    connect(m_pTimer, &QTimer::timeout, this, [this] { RefreshPreview(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    // The signals are connected after the controls have their initial values, so building the
    // dialog does not run Changed. The two calls at the end set the first state directly: with no
    // file yet, a prompt in the error label and OK disabled.
    for (QLineEdit* p : {m_pFile, m_pOtherSeparator, m_pWidths, m_pRecordPath})
        connect(p, &QLineEdit::textChanged, this, [this] { Changed(); });
    for (QComboBox* p : {m_pKind, m_pSeparator, m_pQuote, m_pCodePage, m_pTable})
        connect(p, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    connect(m_pHeader, &QCheckBox::toggled, this, [this] { Changed(); });
    connect(m_pQuery, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    ShowKindOptions();
    RefreshPreview();
}

// The grid is a child widget, which the base class deletes after the members are gone. Without
// this call it would still point to the source that m_pPreview has already deleted.
CLNVDPConnectDlg::~CLNVDPConnectDlg()
{
    // The grid lets go of the source before it goes.
    m_pGrid->ShowSource(nullptr);
}

// Acts like typing the path: a different text runs Changed and the preview follows when the timer
// fires. Call RefreshPreview afterwards to have the result at once.
void CLNVDPConnectDlg::SetFile(const QString& path) { m_pFile->setText(path); }

QString CLNVDPConnectDlg::GetError() const { return m_pError->text(); }

void CLNVDPConnectDlg::Changed()
{
    // RefreshPreview fills the table list itself; those index changes are not edits and must not
    // start another reading.
    if (m_bFilling)
        return;
    // This comes before the preview, because GetConnectionText looks at whether the code page list
    // is enabled.
    ShowKindOptions();
    m_pTimer->start();
}

// Gives the kind to work with: the one chosen, or for "From the file" one judged from the
// extension, then the file's first bytes, then the widths field. The order matters: an .xml file
// stays XML even when widths are filled in.
int CLNVDPConnectDlg::ResolvedKind() const
{
    const int nKind = m_pKind->currentIndex();
    if (nKind != kAuto)
        return nKind;
    const QString path = m_pFile->text().trimmed();
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"xml")
        return kXml;
    if (ext == u"xlsx" || ext == u"xlsm" || ext == u"xls")
        return kWorkbook;
    // The file is opened only when none of the extensions before it matched. That is how a SQLite
    // file named orders.mdb is found, while an .mdb file of another format falls through to the
    // text kinds.
    if (ext == u"db" || ext == u"sqlite" || ext == u"sqlite3" || ext == u"db3" || CdIsSqlite(path))
        return kDatabase;
    // Any text in the widths field turns an otherwise unknown file into fixed-width text; clearing
    // it returns to delimited.
    if (!m_pWidths->text().trimmed().isEmpty())
        return kFixedWidth;
    return kDelimited;
}

// Fields that do not apply are disabled but keep their contents, so switching the kind back and
// forth loses nothing. GetConnectionText leaves their values out.
void CLNVDPConnectDlg::ShowKindOptions()
{
    const int nKind = ResolvedKind();
    const bool bText = nKind == kDelimited || nKind == kFixedWidth;
    m_pSeparator->setEnabled(nKind == kDelimited);
    m_pQuote->setEnabled(nKind == kDelimited);
    // Index 6 is "Other:", the last entry of the separator list; GetConnectionText uses the same
    // number.
    m_pOtherSeparator->setEnabled(nKind == kDelimited && m_pSeparator->currentIndex() == 6);
    m_pHeader->setEnabled(bText || nKind == kWorkbook);
    m_pCodePage->setEnabled(bText || nKind == kXml);
    // Under "From the file" the widths stay editable for delimited text too, since typing them is
    // what makes ResolvedKind choose fixed width.
    m_pWidths->setEnabled(nKind == kFixedWidth || (m_pKind->currentIndex() == kAuto && nKind == kDelimited));
    m_pRecordPath->setEnabled(nKind == kXml);
    m_pTable->setEnabled(nKind == kWorkbook || nKind == kDatabase);
    m_pQuery->setEnabled(nKind == kDatabase);
}

// Joins name=value items with semicolons and writes only those that fit the resolved kind. With
// the kind left to the file, a.csv, the separator Semicolon and the header box checked, the result
// is file="a.csv";separator=";";header=1.
CString CLNVDPConnectDlg::GetConnectionText() const
{
    const QString path = m_pFile->text().trimmed();
    if (path.isEmpty())
        return CString();
    QStringList items{QStringLiteral("file=") + CdQuoted(path)};
    // Indexed like the Kind enum. The null entry for "From the file" writes no kind item, even
    // though ResolvedKind has picked one for the options below.
    static const char* const kinds[] = {nullptr, "text", "lines", "xml", "excel", "database"};
    if (const char* k = kinds[std::clamp(m_pKind->currentIndex(), 0, 5)])
        items << QStringLiteral("kind=") + QString::fromLatin1(k);
    const int nKind = ResolvedKind();
    if (nKind == kDelimited) {
        // Indexed like the separator list, where 0 is "Detect" and writes nothing. The semicolon
        // is quoted because a bare one would read as the end of the item.
        static const char* const seps[] = {nullptr, ",", "\";\"", "tab", "|", "space"};
        const int n = m_pSeparator->currentIndex();
        if (n > 0 && n < 6)
            items << QStringLiteral("separator=") + QString::fromLatin1(seps[n]);
        else if (n == 6 && m_pOtherSeparator->text().size() == 1) {
            // A semicolon or space typed under "Other:" is written just as the list's own entries
            // write it. An empty field adds no separator item.
            const QString c = m_pOtherSeparator->text();
            items << QStringLiteral("separator=") + (c == u";" ? QStringLiteral("\";\"") : c == u" " ? QStringLiteral("space") : c);
        }
        if (m_pQuote->currentIndex() == 1)
            items << QStringLiteral("quote=single");
        else if (m_pQuote->currentIndex() == 2)
            items << QStringLiteral("quote=none");
    }
    // The header item is written for both states, unlike the options whose first entry adds
    // nothing.
    if (nKind == kDelimited || nKind == kFixedWidth || nKind == kWorkbook)
        items << QStringLiteral("header=") + (m_pHeader->isChecked() ? u'1' : u'0');
    const int nCodePage = m_pCodePage->currentData().toInt();
    if (m_pCodePage->isEnabled() && nCodePage != -1)
        items << QStringLiteral("codepage=%1").arg(nCodePage);
    if (nKind == kFixedWidth && !m_pWidths->text().trimmed().isEmpty())
        items << QStringLiteral("widths=") + CdQuoted(m_pWidths->text().trimmed());
    if (nKind == kXml && !m_pRecordPath->text().trimmed().isEmpty())
        items << QStringLiteral("record=") + CdQuoted(m_pRecordPath->text().trimmed());
    if ((nKind == kWorkbook || nKind == kDatabase) && !m_pTable->currentText().isEmpty())
        items << QStringLiteral("table=") + CdQuoted(m_pTable->currentText());
    if (nKind == kDatabase && !m_pQuery->toPlainText().trimmed().isEmpty())
        items << QStringLiteral("query=") + CdQuoted(m_pQuery->toPlainText().trimmed());
    return VDPFromQ(items.join(u';'));
}

// Reads the file again and brings the name, table list, grid, error and OK button in line with the
// result. It may be called directly or by the timer.
void CLNVDPConnectDlg::RefreshPreview()
{
    // A direct call makes a waiting timer needless; stopping it avoids a second reading of the
    // same settings.
    m_pTimer->stop();
    // The grid is detached before the source is reconnected, so it does not show records that are
    // being replaced.
    m_pGrid->ShowSource(nullptr);
    const CString text = GetConnectionText();
    QString error;
    bool bOpen = false;
    bool bNamed = false;
    if (text.IsEmpty()) {
        error = QStringLiteral("Choose the file of the data source.");
    } else if (!m_pPreview->SetConnectString(text)) {
        error = VDPToQ(m_pPreview->GetLastError());
    } else {
        bNamed = true;
        // The limit is set before connecting, so that it is in place when the records are read.
        m_pPreview->SetReadLimit(kPreviewRecords);
        bOpen = m_pPreview->Connect(true) && m_pPreview->GetAllData(0, kPreviewRecords);
        if (!bOpen)
            error = VDPToQ(m_pPreview->GetLastError());
    }
    // The source keeps its name while its table or query is refused.
    m_pName->setText(bNamed ? VDPToQ(m_pPreview->GetSourceName()) : QString());
    if (bOpen) {
        // The sheets or tables of a file read for the first time.
        const QString file = m_pFile->text().trimmed();
        // The list is rebuilt only for another file. Refilling it on each preview would throw away
        // the sheet or table the user has just picked.
        if (file != m_strTablesOf) {
            m_strTablesOf = file;
            // Clearing and adding items change the current index and so signal Changed; the flag
            // must cover the whole block up to the selection.
            m_bFilling = true;
            m_pTable->clear();
            for (const CLNVDPTableInfo& t : m_pPreview->GetTables())
                m_pTable->addItem(VDPToQ(t.strName));
            m_pTable->setCurrentText(VDPToQ(m_pPreview->GetTableName()));
            m_bFilling = false;
        }
        m_pGrid->ShowSource(m_pPreview.get());
    }
    m_pError->setText(error);
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(bOpen);
}

// Pairs of description and patterns separated by bars, with a double bar at the end.
LPCTSTR CLNVDPConnectDlg::FileFilter()
{
    // The data manager's new databases are SQLite files named ".mdb".
    return u"Data Files|*.csv;*.txt;*.tsv;*.dat;*.prn;*.xml;*.xlsx;*.xlsm;*.xls;*.db;*.sqlite;*.sqlite3;*.db3;*.mdb|"
           u"All Files (*.*)|*.*||";
}

// A cancelled file dialog leaves the path as it is. A chosen path goes through the edit field, so
// it starts the preview like a typed one.
void CLNVDPConnectDlg::Browse()
{
    CRQWVC6FileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, FileFilter());
    if (dlg.DoModal() == IDOK)
        m_pFile->setText(VDPToQ(dlg.GetPathName()));
}
