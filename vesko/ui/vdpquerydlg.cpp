/*
 * Holds two dialogs over sources that belong to the caller: one edits a query, the other shows
 * records in a grid. The query dialog sends its text to the source for counting, both on request
 * and before OK may close it, and leaves the accepted text to be fetched with GetText. The record
 * dialog lists the sources of a manager, or a single one, and passes the choice to its grid
 * through ShowSource. Both keep plain references or pointers, so the sources must outlive them.
 */
#include "vdpdialogs.h"

#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLNVDPQueryDlg::CLNVDPQueryDlg(CLNVDPSource& source, const CString& sql, QWidget* pParent)
    : QDialog(pParent), m_source(source)
{
    setWindowTitle(QStringLiteral("Custom Query"));
    setObjectName(QStringLiteral("vdpQueryDialog"));
    resize(640, 420);
    auto* pMain = new QVBoxLayout(this);
    QStringList tables;
    for (const CLNVDPTableInfo& t : source.GetTables())
        tables << VDPToQ(t.strName);
    const QString strTables = tables.isEmpty() ? QStringLiteral(" (no tables yet)")
                                               : QStringLiteral(" (tables: %1)").arg(tables.join(QStringLiteral(", ")));
    // Both values go into one arg call, which replaces the markers in a single pass. With chained
    // calls, a source name containing %2 would itself be filled in.
    pMain->addWidget(new QLabel(QStringLiteral("One query that reads the records of %1%2; empty reads the table.")
                                    .arg(VDPToQ(source.GetSourceName()), strTables)));
    m_pText = new QPlainTextEdit;
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setPlainText(VDPToQ(sql));
    pMain->addWidget(m_pText, 1);
    m_pFields = new QLabel;
    m_pResult = new QLabel;
    m_pResult->setObjectName(QStringLiteral("result"));
    m_pResult->setWordWrap(true);
    m_pResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* pRow = new QHBoxLayout;
    m_pTest = new QPushButton(QStringLiteral("Test"));
    m_pTest->setObjectName(QStringLiteral("test"));
    pRow->addWidget(m_pTest);
    pRow->addWidget(m_pResult, 1);
    pMain->addLayout(pRow);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pMain->addWidget(m_pButtons);
    connect(m_pTest, &QPushButton::clicked, this, [this] { Test(); });
    // OK keeps the dialog open while the engine refuses the text.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] {
        if (Test() >= 0)
            accept();
    });
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Surrounding blanks and line breaks are trimmed, so a text of blanks only counts as empty. Test
// uses this same text, so what was counted is what the caller gets.
CString CLNVDPQueryDlg::GetText() const { return VDPFromQ(m_pText->toPlainText().trimmed()); }

// Counts the records of the text as it stands and shows either the count or the source's error in
// red. Zero records is a valid result: only a negative count is a refusal and keeps OK from
// closing the dialog.
int CLNVDPQueryDlg::Test()
{
    const int n = m_source.CountRecordsFor(GetText(), CString());
    // The style is set on each run, as a success after a refusal must clear the red.
    m_pResult->setStyleSheet(n < 0 ? QStringLiteral("color: #b00000") : QString());
    m_pResult->setText(n < 0 ? VDPToQ(m_source.GetLastError())
                             : (n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n)));
    return n;
}

// ---- The data centre

CLNVDPDataCenterDlg::CLNVDPDataCenterDlg(CLNVDPSourceMgr* pManager, CLNVDPSource* pSource, QWidget* pParent)
    : QDialog(pParent), m_pManager(pManager)
{
    setWindowTitle(pManager ? QStringLiteral("Data Center") : QStringLiteral("Records Preview"));
    setObjectName(QStringLiteral("vdpDataCenter"));
    resize(960, 600);
    auto* pMain = new QVBoxLayout(this);
    auto* pTop = new QHBoxLayout;
    m_pSources = new QComboBox;
    m_pSources->setObjectName(QStringLiteral("sources"));
    pTop->addWidget(new QLabel(QStringLiteral("Source:")));
    pTop->addWidget(m_pSources, 1);
    m_pStatus = new QLabel;
    m_pStatus->setObjectName(QStringLiteral("status"));
    pTop->addWidget(m_pStatus);
    pMain->addLayout(pTop);
    m_pGrid = new CLNVDPRecordGrid;
    pMain->addWidget(m_pGrid, 1);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pMain->addWidget(pButtons);

    // A manager takes precedence: its sources fill the list and pSource only says which to select.
    // Without one, the list holds pSource alone, or nothing when that is null.
    std::vector<CLNVDPSource*> sources;
    if (pManager)
        for (int i = 0; i < pManager->GetVDPSourceCount(); ++i)
            sources.push_back(pManager->GetVDPSourceAt(i));
    else if (pSource)
        sources.push_back(pSource);
    // The pointer travels as the item's data, without ownership, and is cast back to the same type
    // when the selection changes.
    for (CLNVDPSource* p : sources)
        m_pSources->addItem(VDPToQ(p->GetSourceName()), QVariant::fromValue(static_cast<void*>(p)));
    m_pSources->setEnabled(sources.size() > 1);
    const auto it = std::find(sources.begin(), sources.end(), pSource);
    if (it != sources.end())
        m_pSources->setCurrentIndex(static_cast<int>(it - sources.begin()));
    // Connected after the list is filled and selected, so those steps do not show sources one
    // after another; the call below shows the first one. If the list has no current item, its data
    // gives a null pointer, which ShowSource accepts.
    connect(m_pSources, &QComboBox::currentIndexChanged, this,
            [this] { ShowSource(static_cast<CLNVDPSource*>(m_pSources->currentData().value<void*>())); });
    ShowSource(pSource);
}

void CLNVDPDataCenterDlg::ShowSource(CLNVDPSource* pSource)
{
    // The grid takes the source first, because the count in the status comes from the grid's
    // model.
    m_pGrid->ShowSource(pSource);
    const int n = m_pGrid->GetModel().rowCount();
    if (!pSource || !pSource->IsOpen())
        m_pStatus->setText(QStringLiteral("The source is not open."));
    else
        m_pStatus->setText(n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n));
}

// Marks the range in the model, then scrolls to its first record. ShowRecord ignores a number
// outside the rows, so the view then stays where it is.
void CLNVDPDataCenterDlg::SetCurrentRecords(int nFirst, int nLast)
{
    m_pGrid->GetModel().SetCurrentRecords(nFirst, nLast);
    m_pGrid->ShowRecord(nFirst);
}
