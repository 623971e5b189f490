/*
 * Builds an SQL filter condition or sort order from rows of controls and shows how many records
 * the source finds with it. Changes to the rows go through RowsChanged, which rewrites the text
 * box from all rows and then counts; typing in the box counts too but leaves the rows alone. The
 * box holds the result: GetText reads it, and a hand edit lasts until the next row change replaces
 * it. OK is enabled only while the source can run the text.
 */
#include "vdpdialogs.h"

#include "public/vdpsource.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Quotes a name as an SQL identifier, so that spaces and keywords are allowed in it. A quote
// inside is doubled: a"b becomes "a""b".
QString CndIdent(const QString& name)
{
    QString out = name;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"") + out + QStringLiteral("\"");
}

// Quotes a value as SQL text, with inner single quotes doubled: it's becomes 'it''s'.
QString CndLiteral(const QString& value)
{
    QString out = value;
    out.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QStringLiteral("'") + out + QStringLiteral("'");
}

// A LIKE pattern of the value with its own % and _ taken as they are.
QString CndLike(const QString& before, const QString& value, const QString& after)
{
    QString v = value;
    // The backslash goes first; done later, it would double the backslashes put before % and _.
    // The wildcards in before and after are added afterwards and keep their meaning: "contains
    // 50%" gives '%50\%%' ESCAPE '\'. SQLite has no escape character for LIKE unless one is named.
    v.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    v.replace(QStringLiteral("%"), QStringLiteral("\\%"));
    v.replace(QStringLiteral("_"), QStringLiteral("\\_"));
    return CndLiteral(before + v + after) + QStringLiteral(" ESCAPE '\\'");
}

// Decides whether a value may stand in the SQL without quotes, so the whole text has to match.
// "45", "-.5", "7." and " 1e3 " pass; an empty text, "1,5" and "12 kg" do not.
bool CndIsNumber(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    return re.match(value).hasMatch();
}

}  // namespace

CString CLNVDPConditionDlg::ConditionText(const CString& fieldText, int nOperator, const CString& valueText)
{
    const QString field = CndIdent(VDPToQ(fieldText));
    const QString value = VDPToQ(valueText);
    // Values are text or numbers as the file gave them ("45.00" is text): a number compares
    // with the field's value read as a number.
    const bool bNumber = CndIsNumber(value);
    const QString numeric = QStringLiteral("CAST(") + field + QStringLiteral(" AS REAL)");
    // Indexed by the operator itself, so kEqual to kLessEqual have to be 0 to 5 in this order.
    static const char* const ops[] = {"=", "<>", ">", ">=", "<", "<="};
    QString out;
    switch (nOperator) {
    case kEqual:
    case kNotEqual:
    case kGreater:
    case kGreaterEqual:
    case kLess:
    case kLessEqual:
        // "At least 45" on Price gives CAST("Price" AS REAL) >= 45, while "at least abc" gives
        // "Price" >= 'abc', a comparison of texts.
        out = (bNumber ? numeric : field) + u' ' + QString::fromLatin1(ops[nOperator]) + u' ' +
              (bNumber ? value.trimmed() : CndLiteral(value));
        break;
    case kContains: out = field + QStringLiteral(" LIKE ") + CndLike(QStringLiteral("%"), value, QStringLiteral("%")); break;
    case kStartsWith: out = field + QStringLiteral(" LIKE ") + CndLike(QString(), value, QStringLiteral("%")); break;
    case kEndsWith: out = field + QStringLiteral(" LIKE ") + CndLike(QStringLiteral("%"), value, QString()); break;
    // coalesce makes a NULL field count as empty. Compared directly, NULL is neither equal nor
    // unequal to '', and the record would fail both this test and the next.
    case kEmpty: out = QStringLiteral("coalesce(") + field + QStringLiteral(", '') = ''"); break;
    case kNotEmpty: out = QStringLiteral("coalesce(") + field + QStringLiteral(", '') <> ''"); break;
    default: break;
    }
    return VDPFromQ(out);
}

// A numeric key sorts by value: as text "10" comes before "9", as REAL after it.
CString CLNVDPConditionDlg::SortKeyText(const CString& field, bool bDescending, bool bNumeric)
{
    const QString ident = CndIdent(VDPToQ(field));
    return VDPFromQ((bNumeric ? QStringLiteral("CAST(") + ident + QStringLiteral(" AS REAL)") : ident) +
                    (bDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
}

bool CLNVDPConditionDlg::IsNumericField(const CString& fieldText) const
{
    const QString key = VDPToQ(fieldText);
    // The answer is kept by field name, because BuildText asks again at each row change in sort
    // mode and a fresh answer costs up to two counts over the records.
    if (auto it = m_numericFields.find(key); it != m_numericFields.end())
        return it->second;
    // Values are kept as the file gave them ("45.00" is text): a value is a number when it has
    // digits and nothing but digits, a point, a sign or an exponent.
    const QString value = QStringLiteral("trim(") + CndIdent(key) + QStringLiteral(")");
    // Matches the values that speak against a number: not blank, and with a foreign character or
    // without a digit. "12.50" does not match; "12 kg" does because of its space and letters, and
    // "-" because it has no digit. Blank and NULL values are passed over.
    const QString notNumber = QStringLiteral("coalesce(") + value + QStringLiteral(", '') <> '' AND (") + value +
                              QStringLiteral(" GLOB '*[^0-9.eE+-]*' OR ") + value + QStringLiteral(" NOT GLOB '*[0-9]*')");
    const CString sql = m_source.GetSQLTable();
    // Numeric needs at least one record and none that matches. A count that fails is negative, so
    // it gives false in either place.
    const bool bNumeric = m_source.CountRecordsFor(sql, CString()) > 0 && m_source.CountRecordsFor(sql, VDPFromQ(notNumber)) == 0;
    m_numericFields[key] = bNumeric;
    return bNumeric;
}

CLNVDPConditionDlg::CLNVDPConditionDlg(Mode mode, CLNVDPSource& source, const CString& text, QWidget* pParent)
    : QDialog(pParent), m_mode(mode), m_source(source)
{
    setWindowTitle(mode == kFilter ? QStringLiteral("Filter Condition") : QStringLiteral("Sort Condition"));
    setObjectName(mode == kFilter ? QStringLiteral("vdpFilterDialog") : QStringLiteral("vdpSortDialog"));
    resize(640, 420);
    auto* pMain = new QVBoxLayout(this);
    if (mode == kFilter) {
        m_pJoin = new QComboBox;
        m_pJoin->setObjectName(QStringLiteral("join"));
        m_pJoin->addItems({QStringLiteral("Every condition holds"), QStringLiteral("Any condition holds")});
        pMain->addWidget(m_pJoin);
        // Connected after the items are in: filling an empty combo box changes its index, and
        // RowsChanged would then run before m_pText exists.
        connect(m_pJoin, &QComboBox::currentIndexChanged, this, [this] { RowsChanged(); });
    }
    m_pRowsLayout = new QVBoxLayout;
    pMain->addLayout(m_pRowsLayout);
    m_pAdd = new QPushButton(mode == kFilter ? QStringLiteral("Add Condition") : QStringLiteral("Add Sort Key"));
    m_pAdd->setObjectName(QStringLiteral("add"));
    connect(m_pAdd, &QPushButton::clicked, this, [this] { AddRow(); });
    pMain->addWidget(m_pAdd, 0, Qt::AlignLeft);
    pMain->addWidget(new QLabel(mode == kFilter ? QStringLiteral("Condition:") : QStringLiteral("Order:")));
    m_pText = new QPlainTextEdit;
    m_pText->setObjectName(QStringLiteral("text"));
    // The given text is shown as it is; no rows are made from it.
    m_pText->setPlainText(VDPToQ(text));
    pMain->addWidget(m_pText, 1);
    m_pCount = new QLabel;
    m_pCount->setObjectName(QStringLiteral("count"));
    m_pCount->setWordWrap(true);
    pMain->addWidget(m_pCount);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pMain->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // m_bBuilding holds this back while RowsChanged replaces the text, since RowsChanged counts
    // once itself afterwards.
    connect(m_pText, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_bBuilding)
            UpdateCount();
    });
    // Counts the starting text so that the label and the OK button fit it before any edit. It uses
    // m_pText, m_pCount and m_pButtons, so it has to come after them.
    UpdateCount();
}

// The controls are filled before their signals are connected, so filling them sets off no
// RowsChanged; the single call at the end sees the complete row. The returned reference points
// into m_rows and should not be kept once rows are added or removed.
CLNVDPConditionRow& CLNVDPConditionDlg::AddRow(const QString& field, int nOperator, const QString& value)
{
    CLNVDPConditionRow row;
    row.pRow = new QWidget;
    auto* pLayout = new QHBoxLayout(row.pRow);
    pLayout->setContentsMargins(0, 0, 0, 0);
    row.pField = new QComboBox;
    for (const CLNVDPFieldInfo& f : m_source.GetFields())
        row.pField->addItem(VDPToQ(f.strName));
    // A name that is not in the list leaves the first field selected.
    if (!field.isEmpty())
        row.pField->setCurrentText(field);
    row.pOperator = new QComboBox;
    // BuildText hands the item's index to ConditionText as the operator, so the order here must
    // match the operator constants. In sort mode index 1 means descending.
    if (m_mode == kFilter)
        row.pOperator->addItems({QStringLiteral("equals"), QStringLiteral("does not equal"), QStringLiteral("greater than"),
                                 QStringLiteral("at least"), QStringLiteral("less than"), QStringLiteral("at most"),
                                 QStringLiteral("contains"), QStringLiteral("starts with"), QStringLiteral("ends with"),
                                 QStringLiteral("is empty"), QStringLiteral("is not empty")});
    else
        row.pOperator->addItems({QStringLiteral("Ascending"), QStringLiteral("Descending")});
    // An operator outside the list is moved to the nearest item: in sort mode 5 becomes 1, and -1
    // becomes 0.
    row.pOperator->setCurrentIndex(std::clamp(nOperator, 0, row.pOperator->count() - 1));
    pLayout->addWidget(row.pField, 2);
    pLayout->addWidget(row.pOperator, 1);
    // Sort rows get no value box, so pValue may be used in filter mode only.
    if (m_mode == kFilter) {
        row.pValue = new QLineEdit(value);
        pLayout->addWidget(row.pValue, 2);
        connect(row.pValue, &QLineEdit::textChanged, this, [this] { RowsChanged(); });
    }
    auto* pRemove = new QToolButton;
    pRemove->setText(QStringLiteral("Remove"));
    pLayout->addWidget(pRemove);
    QWidget* pWidget = row.pRow;
    // The row is looked up by its widget, because an index captured here would be out of date once
    // an earlier row is removed.
    connect(pRemove, &QToolButton::clicked, this, [this, pWidget] {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].pRow == pWidget) {
                RemoveRow(static_cast<int>(i));
                return;
            }
    });
    connect(row.pField, &QComboBox::currentIndexChanged, this, [this] { RowsChanged(); });
    connect(row.pOperator, &QComboBox::currentIndexChanged, this, [this] { RowsChanged(); });
    m_pRowsLayout->addWidget(row.pRow);
    m_rows.push_back(row);
    RowsChanged();
    return m_rows.back();
}

void CLNVDPConditionDlg::RemoveRow(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_rows.size()))
        return;
    // The call can come from the Remove button inside this widget, whose click is still being
    // handled, so deletion waits for the event loop. Hiding takes the row off the screen at once.
    m_rows[static_cast<std::size_t>(nIndex)].pRow->deleteLater();
    m_rows[static_cast<std::size_t>(nIndex)].pRow->hide();
    m_rows.erase(m_rows.begin() + nIndex);
    RowsChanged();
}

CString CLNVDPConditionDlg::BuildText() const
{
    QStringList parts;
    for (const CLNVDPConditionRow& row : m_rows) {
        // A source without fields leaves the box empty; such a row adds nothing to the text.
        if (row.pField->currentText().isEmpty())
            continue;
        const CString field = VDPFromQ(row.pField->currentText());
        if (m_mode == kFilter)
            parts << VDPToQ(ConditionText(field, row.pOperator->currentIndex(), VDPFromQ(row.pValue->text())));
        else
            parts << VDPToQ(SortKeyText(field, row.pOperator->currentIndex() == 1, IsNumericField(field)));
    }
    if (m_mode == kSort)
        return VDPFromQ(parts.join(QStringLiteral(", ")));
    // Several conditions are bracketed so that each stays whole beside the joining word: ("A" =
    // 'x') OR ("B" = 'y'). A single one goes in bare.
    if (parts.size() > 1)
        for (QString& p : parts)
            p = QStringLiteral("(") + p + QStringLiteral(")");
    const bool bAny = m_pJoin && m_pJoin->currentIndex() == 1;
    return VDPFromQ(parts.join(bAny ? QStringLiteral(" OR ") : QStringLiteral(" AND ")));
}

// Trimmed, so a box with nothing but blanks counts as no condition or order.
CString CLNVDPConditionDlg::GetText() const { return VDPFromQ(m_pText->toPlainText().trimmed()); }

void CLNVDPConditionDlg::RowsChanged()
{
    m_bBuilding = true;
    // Rebuilt from all rows, so removing the last row empties the box.
    m_pText->setPlainText(VDPToQ(BuildText()));
    m_bBuilding = false;
    UpdateCount();
}

// Returns the number of records, or a negative number when the source cannot run the text.
int CLNVDPConditionDlg::UpdateCount()
{
    // The order is checked on the records as the filter leaves them; the count stays theirs.
    const CString text = GetText();
    int n = -1;
    if (m_mode == kFilter) {
        n = m_source.CountRecordsFor(m_source.GetSQLTable(), text);
    } else {
        n = m_source.CountRecordsFor(m_source.GetSQLTable(), m_source.GetSQLWhere());
        if (n >= 0 && !text.IsEmpty()) {
            // The order must be valid for the records: counted with it as a sorted query.
            CString sql = m_source.GetSQLTable();
            // For a table T sorted by Name this reads SELECT * FROM "T" ORDER BY "Name" ASC; a
            // source with its own query goes in as a bracketed subquery. The line breaks end a
            // "--" comment at the end of either text, which would otherwise swallow what follows.
            CString probe = u"SELECT * FROM " +
                            (sql.IsEmpty() ? VDPFromQ(CndIdent(VDPToQ(m_source.GetTableName()))) : u"(" + sql + u"\n)") +
                            u" ORDER BY " + text + u"\n";
            // Only the sign of this count matters: a failure turns n negative, otherwise n keeps
            // the plain count.
            if (m_source.CountRecordsFor(probe, m_source.GetSQLWhere()) < 0)
                n = -1;
        }
    }
    if (n < 0)
        m_pCount->setText(VDPToQ(m_source.GetLastError()));
    else
        m_pCount->setText(n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n));
    // A text that finds no records can still be accepted; only one that fails to run disables OK.
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(n >= 0);
    return n;
}
