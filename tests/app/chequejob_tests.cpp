// A print shop's cheque job on a real screen: the processor as its start-up composes it beside the
// real designer program, driven by the pointer and the keys. Welcome > Create gives a new template
// in the designer; the processor connects a CSV of five cheques to it and hands it back through
// Design Template; from the designer's Insert menu come an amount in words, an amount in digit
// boxes, a dynamic table whose columns are the data's line items, a picture chosen by a field and
// a date, each through its creation dialog and bound with Data > Data Field; the processor prints
// the five records to the private PDF queue: each page shows its record's amount in words, its
// date and its picture, and after a start with the language 2052 its amount in capitals.
#include "processor_fixture.h"
#include "processor_on_screen.h"
#include "childframe.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisdoc.h"
#include "welcomedlg.h"

#include "../support/scoped_env.h"
#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "designercommands.h"
#include "designerkinds.h"
#include "languagedlg.h"
#include "menu.h"
#include "pxprintdialog.h"
#include "uiscript.h"
#include "vdpdialogs.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

CString CjS(const std::string& s) { return CString::FromUtf8(s); }

// One cheque: the record's values and what its amount reads as in words and in capitals.
struct Cheque {
    std::string payee, amount, date, picture, items, quantities, words, capitals;
    QSize pictureSize;
};

// The place of the command in the designer's Insert menu: at each level the index of its item
// among the items that are no separator.
bool CjMenuItems(const std::vector<AFX_MENU_ITEM>& items, UINT nID, std::vector<int>& path)
{
    int n = 0;
    for (const AFX_MENU_ITEM& item : items) {
        if (item.nFlags & MF_SEPARATOR)
            continue;
        path.push_back(n++);
        if ((item.nFlags & MF_POPUP) ? CjMenuItems(item.items, nID, path) : item.nID == nID)
            return true;
        path.pop_back();
    }
    return false;
}

// nFromInsert: how many menus of the bar the menu lies to the right of the Insert menu.
bool CjMenuPath(UINT nID, std::vector<int>& path, const char16_t* pszMenu, int& nFromInsert)
{
    constexpr UINT kMenu = 59990;
    RegisterDesignerMenu(kMenu);
    const std::vector<AFX_MENU_ITEM>* pBar = AfxFindMenuResource(kMenu);
    if (!pBar)
        return false;
    int nInsert = -1, nMenu = -1;
    for (int i = 0; i < static_cast<int>(pBar->size()); ++i) {
        if ((*pBar)[static_cast<std::size_t>(i)].strText == CString(u"&Insert"))
            nInsert = i;
        if ((*pBar)[static_cast<std::size_t>(i)].strText == CString(pszMenu))
            nMenu = i;
    }
    nFromInsert = nMenu - nInsert;
    return nInsert >= 0 && nMenu >= nInsert && CjMenuItems((*pBar)[static_cast<std::size_t>(nMenu)].items, nID, path);
}

// Text with every run of blanks made one blank.
QString CjSimple(const QString& s) { return s.simplified(); }

class ChequeJob : public ProcessorInOwnFolders {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        m_cups = qEnvironmentVariable("QV_CUPS_DIR");
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || m_cups.isEmpty())
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        for (const char* tool : {"xdotool", "pdftotext", "pdfimages", "lpstat"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        UseOwnFolders();
    }
    bool FindDesigner(const QString& title)
    {
        const bool bFound = xdisplay::WaitFor(
            [&] {
                m_designer.id = OsXdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                                    .section(u'\n', 0, 0);
                return !m_designer.id.isEmpty();
            },
            30000);
        if (!bFound)
            return false;
        if (!m_designer.pid)
            m_designer.pid = OsXdo({QStringLiteral("getwindowpid"), m_designer.id}).toInt();
        m_designer.rc = OsGeometry(m_designer.id);
        return true;
    }
    // Keys to the designer's window, and to whatever window has the focus (its dialog).
    void Keys(const QStringList& k)
    {
        OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_designer.id});
        DialogKeys(k);
    }
    void DialogKeys(const QStringList& k)
    {
        for (const QString& key : k) {
            OsXdo({QStringLiteral("key"), key});
            xdisplay::Pump(80);
        }
    }
    void Type(const QString& text)
    {
        OsXdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        xdisplay::Pump(80);
    }
    // A click on a control of the focused dialog at its place in the dialog's units.
    void DialogClick(QSize units, QRect control, int nClicks = 1)
    {
        const QRect rc = OsGeometry(OsXdo({QStringLiteral("getwindowfocus")}));
        const QPoint centre = control.center();
        const QPoint pt(rc.x() + centre.x() * rc.width() / units.width(), rc.y() + centre.y() * rc.height() / units.height());
        OsXdo({QStringLiteral("mousemove"), OsN(pt.x()), OsN(pt.y())});
        OsXdo({QStringLiteral("click"), QStringLiteral("--repeat"), OsN(nClicks), QStringLiteral("--delay"), QStringLiteral("80"),
               QStringLiteral("1")});
        xdisplay::Pump(150);
    }
    // A dialog of the designer takes the focus from its window, and gives it back as it closes.
    bool DialogUp()
    {
        return xdisplay::WaitFor([&] {
            m_dialog = OsXdo({QStringLiteral("getwindowfocus")});
            return !m_dialog.isEmpty() && m_dialog != m_designer.id && OsGeometry(m_dialog).width() > 100;
        });
    }
    bool DialogGone()
    {
        return xdisplay::WaitFor([&] { return OsXdo({QStringLiteral("getwindowfocus")}) != m_dialog; });
    }
    // Data > Data Field: the field at its place in the list (the data's column order) chosen.
    void BindField(int nIndex)
    {
        Keys({QStringLiteral("alt+d"), QStringLiteral("Return")});
        ASSERT_TRUE(DialogUp());
        const QSize units(300, 230);
        DialogClick(units, QRect(7, 20, 80, 12));
        for (int i = 0; i < nIndex; ++i)
            DialogKeys({QStringLiteral("Down")});
        DialogClick(units, QRect(189, 208, 50, 14));
        ASSERT_TRUE(DialogGone());
    }
    // The printer's queue chosen in the print dialog, every record, OK.
    void AnswerPrintDialog(OsBoxes& boxes, bool& bAsked)
    {
        boxes.Add([&bAsked](QWidget& box) {
            auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandle(HWND__::FromWidget(&box)));
            if (!pDlg || !pDlg->GetDlgItem(IDC_ZP_MODE_ALL))
                return false;
            bAsked = true;
            OsBoxes::Focus(box);
            OsBoxes::Click(pDlg->GetDlgItem(1139)->GetWidget());
            xdisplay::Pump(300);
            OsBoxes::Type(QStringLiteral("qv-pdf"));
            OsBoxes::Keys({QStringLiteral("Return")});
            xdisplay::Pump(300);
            OsBoxes::Click(pDlg->GetDlgItem(IDC_ZP_MODE_ALL)->GetWidget());
            xdisplay::Pump(200);
            OsBoxes::Click(pDlg->GetDlgItem(IDOK)->GetWidget());
            return true;
        });
    }
    // File > Print of the active template into the PDF queue; the pages' texts, one a page.
    QStringList PrintPages(CMainFrame* pMain, const QString& tag)
    {
        const QString out = m_cups + QStringLiteral("/out/qv-pdf.out");
        QFile::remove(out);
        pMain->SendMessage(WM_COMMAND, 57607);
        const bool bDone = xdisplay::WaitFor(
            [&] {
                return QFile::exists(out) &&
                       xdisplay::Tool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty();
            },
            60000);
        EXPECT_TRUE(bDone) << tag.toStdString();
        const QString pdf = QString::fromStdString(m_dir.path()) + QStringLiteral("/") + tag + QStringLiteral(".pdf");
        QFile::remove(pdf);
        QFile::copy(out, pdf);
        QStringList pages = xdisplay::Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(u'\f');
        while (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.pop_back();
        // The same in the page's layout: a line of boxes reads as one line.
        m_layoutPages = xdisplay::Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\f');
        m_lastPdf = pdf;
        return pages;
    }
    // The size of each picture of the PDF by its page (1-based), from pdfimages.
    std::vector<std::vector<QSize>> PicturesByPage(const QString& pdf) const
    {
        std::vector<std::vector<QSize>> pages;
        const QString list = xdisplay::Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        for (const QString& line : list.split(u'\n').mid(2)) {
            const QStringList f = line.simplified().split(u' ');
            if (f.size() < 5 || f[2] != u"image")
                continue;
            const int nPage = f[0].toInt();
            if (nPage < 1)
                continue;
            if (static_cast<int>(pages.size()) < nPage)
                pages.resize(static_cast<std::size_t>(nPage));
            pages[static_cast<std::size_t>(nPage - 1)].push_back(QSize(f[3].toInt(), f[4].toInt()));
        }
        return pages;
    }

    // A command of the designer's menu chosen by the keys: Insert opened by its key and the
    // menu reached from it by Right, the first item lit as a menu opens, Right opening a pop-up.
    void MenuCommand(const char16_t* pszMenu, UINT nID)
    {
        std::vector<int> path;
        int nFromInsert = 0;
        ASSERT_TRUE(CjMenuPath(nID, path, pszMenu, nFromInsert)) << nID;
        Keys({QStringLiteral("alt+i")});
        for (int i = 0; i < nFromInsert; ++i)
            DialogKeys({QStringLiteral("Right")});
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i > 0)
                DialogKeys({QStringLiteral("Right")});
            if (path[i] > 0)
                OsXdo({QStringLiteral("key"), QStringLiteral("--repeat"), OsN(path[i]), QStringLiteral("--delay"),
                       QStringLiteral("20"), QStringLiteral("Down")});
            xdisplay::Pump(100);
        }
        DialogKeys({QStringLiteral("Return")});
        WaitIdle();
    }
    // The kind from the Insert menu, its creation dialog answered by answer.
    void InsertKind(int nType, const std::function<void()>& answer)
    {
        MenuCommand(u"&Insert", ID_DS_KIND_BASE + static_cast<UINT>(nType));
        if (answer) {
            ASSERT_TRUE(DialogUp()) << nType;
            answer();
            ASSERT_TRUE(DialogGone()) << nType;
        }
        xdisplay::Pump(300);
    }
    // The selected shape placed by Format > Position and Size, in the page's units.
    void Place(int x, int y, int w, int h)
    {
        MenuCommand(u"F&ormat", 41196);
        ASSERT_TRUE(DialogUp());
        for (const int n : {x, y, w, h}) {
            DialogKeys({QStringLiteral("ctrl+a")});
            Type(OsN(n));
            DialogKeys({QStringLiteral("Tab")});
        }
        DialogClick(QSize(275, 239), QRect(218, 7, 50, 14));
        ASSERT_TRUE(DialogGone());
        WaitIdle();
    }
    // The designer has handled what it was sent: its processor time stands still a while.
    void WaitIdle()
    {
        const auto ticks = [this] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(m_designer.pid));
            if (!stat.open(QIODevice::ReadOnly))
                return -1LL;
            const QStringList f = QString::fromLatin1(stat.readAll()).section(u')', 1).simplified().split(u' ');
            return f.size() > 13 ? f[11].toLongLong() + f[12].toLongLong() : -1LL;
        };
        long long nLast = -2;
        int nSame = 0;
        xdisplay::WaitFor(
            [&] {
                const long long n = ticks();
                nSame = n == nLast ? nSame + 1 : 0;
                nLast = n;
                xdisplay::Pump(100);
                return nSame >= 3;
            },
            20000);
    }
    // The cheque's shapes from the designer's Insert menu, each through its creation dialog and
    // bound to its field, laid out from the view's centre where each is made.
    void InsertCheque()
    {
        // The amount in words: two decimals as offered; bound to the amount; a wide line.
        InsertKind(613, [this] { DialogClick(QSize(200, 112), QRect(89, 91, 50, 14)); });
        BindField(1);
        Place(20, 30, 700, 24);
        // The amount in boxes: eight integer digits; bound to the amount.
        InsertKind(614, [this] {
            DialogClick(QSize(200, 112), QRect(80, 43, 40, 14));
            DialogKeys({QStringLiteral("ctrl+a")});
            Type(QStringLiteral("8"));
            DialogClick(QSize(200, 112), QRect(89, 91, 50, 14));
        });
        BindField(1);
        Place(20, 70, 300, 30);
        // The date: no dialog; bound to the date.
        InsertKind(46, nullptr);
        BindField(2);
        Place(20, 120, 160, 24);
        // The picture by field: the field chosen in its dialog.
        InsertKind(615, [this] {
            DialogClick(QSize(220, 84), QRect(60, 33, 153, 12));
            Type(QStringLiteral("Picture"));
            DialogKeys({QStringLiteral("Return")});
            DialogClick(QSize(220, 84), QRect(109, 63, 50, 14));
        });
        Place(500, 70, 150, 150);
        // The dynamic table: its columns Item and Qty of the fields of the same names.
        InsertKind(627, [this] {
            const QSize units(260, 196);
            for (const char* pszField : {"Item", "Qty"}) {
                DialogClick(units, QRect(60, 114, 137, 14));
                Type(QString::fromLatin1(pszField));
                DialogClick(units, QRect(60, 132, 137, 12));
                Type(QString::fromLatin1(pszField));
                DialogKeys({QStringLiteral("Return")});
                DialogClick(units, QRect(203, 114, 50, 14));
            }
            DialogClick(units, QRect(149, 175, 50, 14));
        });
        Place(20, 170, 400, 200);
    }

    QString m_cups, m_dialog, m_lastPdf;
    QStringList m_layoutPages;
    OsWindow m_designer;
};

TEST_F(ChequeJob, ACheckOfAmountsInWordsAndBoxesALineTableAPictureAndADatePrintsEveryRecord)
{
    const ScopedEnv config("XDG_CONFIG_HOME", m_dir / "config");
    const ScopedEnv data("XDG_DATA_HOME", m_dir / "data");
    std::filesystem::create_symlink(QV_DESIGNER, m_dir / "designer");
    // The data: five cheques, each with a payee, an amount, a date, its picture's file (in the
    // "Images" folder beside the template) and its line items.
    const std::vector<Cheque> cheques = {
        {"Ann Berg", "1234.56", "2026/01/15", "ann.png", "Pens|Ink", "2|1",
         "SAY US DOLLARS ONE THOUSAND AND TWO HUNDRED AND THIRTY FOUR AND CENTS FIFTY SIX", "壹仟贰佰叁拾肆元伍角陆分", QSize(40, 24)},
        {"Bruno Conti", "250.00", "2026/02/01", "bruno.png", "Paper", "5",
         "SAY US DOLLARS TWO HUNDRED AND FIFTY ONLY", "贰佰伍拾元", QSize(44, 26)},
        {"Chloe Martin", "10203.10", "2026/03/03", "chloe.png", "Tape|Glue|Clips", "1|3|9",
         "SAY US DOLLARS TEN THOUSAND AND TWO HUNDRED AND THREE AND CENTS TEN", "壹万零贰佰零叁元壹角", QSize(48, 28)},
        {"Daniel Novak", "88.80", "2026/04/04", "daniel.png", "Stamps", "20",
         "SAY US DOLLARS EIGHTY EIGHT AND CENTS EIGHTY", "捌拾捌元捌角", QSize(52, 30)},
        {"Eva Lindqvist", "3000.45", "2026/05/05", "eva.png", "Folders|Labels", "4|6",
         "SAY US DOLLARS THREE THOUSAND AND CENTS FORTY FIVE", "叁仟元肆角伍分", QSize(56, 32)},
    };
    std::filesystem::create_directories(m_dir / "Images");
    std::string csv = "Payee,Amount,Date,Picture,Item,Qty\n";
    int nHue = 0;
    for (const Cheque& c : cheques) {
        QImage picture(c.pictureSize, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(nHue += 60, 200, 220));
        ASSERT_TRUE(picture.save(QString::fromStdString(m_dir / ("Images/" + c.picture))));
        csv += c.payee + "," + c.amount + "," + c.date + "," + c.picture + "," + c.items + "," + c.quantities + "\n";
    }
    WriteText(m_dir / "cheques.csv", csv);
    const std::string strTemplate = m_dir / "cheque.kbt";

    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    QWidget* pMainWidget = pMain->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return OsBoxes::Exposed(pMainWidget); }));
    xdisplay::Pump(300);

    OsBoxes boxes;
    boxes.Add([](QWidget& box) {
        auto* pDlg = dynamic_cast<CWelcomeDlg*>(CWnd::FromHandle(HWND__::FromWidget(&box)));
        if (!pDlg)
            return false;
        OsBoxes::Focus(box);
        OsBoxes::Click(pDlg->GetDlgItem(static_cast<int>(CWelcomeDlg::kCreateID))->GetWidget());
        return true;
    });
    int nReloads = 0;
    QPointer<QWidget> lastReload;
    boxes.Add([&](QWidget& box) {
        auto* pMsg = qobject_cast<QMessageBox*>(&box);
        if (!pMsg)
            return false;
        const QString text = pMsg->text();
        QAbstractButton* pButton = nullptr;
        if (text.contains(u"Save them before"))
            pButton = pMsg->button(QMessageBox::Yes);
        else if (text.contains(u"modified by the designer")) {
            pButton = pMsg->button(QMessageBox::Ok);
            if (lastReload != &box)
                ++nReloads;
            lastReload = &box;
        } else if (text.endsWith(u".kbt"))
            pButton = pMsg->button(QMessageBox::Ok);
        if (!pButton)
            return false;
        OsBoxes::Focus(box);
        OsBoxes::Click(pButton);
        return true;
    });
    bool bConnected = false;
    OsAnswerSourceConnection(boxes, m_dir / "cheques.csv", 5, bConnected);
    bool bPrintAsked = false;
    AnswerPrintDialog(boxes, bPrintAsked);

    // Welcome > Create: the designer with a new template, saved under the template's name.
    pMain->SendMessage(WM_COMMAND, ID_APP_WELCOME);
    ASSERT_TRUE(FindDesigner(QStringLiteral("Designer")));
    xdisplay::Pump(1000);
    Keys({QStringLiteral("ctrl+s")});
    ASSERT_TRUE(DialogUp());
    xdisplay::Pump(200);
    Type(QString::fromStdString(strTemplate));
    for (int nTry = 0; nTry < 4 && OsXdo({QStringLiteral("getwindowfocus")}) == m_dialog; ++nTry) {
        DialogKeys({QStringLiteral("Return")});
        xdisplay::WaitFor([&] { return OsXdo({QStringLiteral("getwindowfocus")}) != m_dialog; }, 3000);
    }
    ASSERT_TRUE(DialogGone());
    CQuorvantisDoc* pDoc = nullptr;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->GetActiveDocument());
            return pDoc && pDoc->GetPathName() == CjS(strTemplate) && boxes.Idle();
        },
        10000));
    xdisplay::Pump(500);
    // Source Connection, then Design Template: the designer reads the template with the fields.
    pMain->SendMessage(WM_COMMAND, ID_QV_SOURCE_CONNECT);
    ASSERT_TRUE(bConnected);
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 5);
    OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(pMainWidget->winId())});
    pMain->SendMessage(WM_COMMAND, ID_APP_DESIGN_TEMPLATE);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return boxes.Idle() && !pDoc->IsModified(); }, 5000));
    ASSERT_TRUE(xdisplay::WaitFor([&] { return OsXdo({QStringLiteral("getwindowfocus")}) == m_designer.id; }, 10000));
    xdisplay::Pump(1500);

    // The kinds from the Insert menu, each through its creation dialog, then bound.
    InsertCheque();

    // Ctrl+S; the processor asks to reload the template, OK.
    Keys({QStringLiteral("ctrl+s")});
    WaitIdle();
    for (int nTry = 0; nTry < 4 && nReloads == 0; ++nTry) {
        OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_designer.id});
        xdisplay::Pump(200);
        OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(pMainWidget->winId())});
        xdisplay::WaitFor([&] { return nReloads > 0; }, 3000);
    }
    ASSERT_EQ(nReloads, 1);
    // The reload closes the document and opens the file anew.
    const CQuorvantisDoc* pOld = pDoc;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->GetActiveDocument());
            return boxes.Idle() && pDoc && pDoc != pOld && pDoc->GetPathName() == CjS(strTemplate) && !pDoc->IsModified();
        },
        5000));
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 5);
    m_designer.Stop();

    // Print: a page a record, each with its amount in words and in boxes, its date, the table's
    // captions over its items and its own picture.
    const QStringList pages = PrintPages(pMain, QStringLiteral("english"));
    EXPECT_TRUE(bPrintAsked);
    ASSERT_EQ(pages.size(), static_cast<int>(cheques.size()));
    const std::vector<std::vector<QSize>> pictures = PicturesByPage(m_lastPdf);
    for (std::size_t i = 0; i < cheques.size(); ++i) {
        const Cheque& c = cheques[i];
        const QString page = CjSimple(pages[static_cast<int>(i)]);
        SCOPED_TRACE(c.payee + ": " + page.toStdString());
        EXPECT_TRUE(page.contains(QString::fromStdString(c.words)));
        // The boxes: one line of the page's layout holds the sign and the amount's characters.
        ASSERT_GT(m_layoutPages.size(), static_cast<int>(i));
        QString boxes;
        for (const QString& line : m_layoutPages[static_cast<int>(i)].split(u'\n'))
            if (line.contains(u'$'))
                boxes = QString(line).remove(u' ');
        EXPECT_EQ(boxes.toStdString(), "$" + c.amount);
        EXPECT_TRUE(page.contains(QString::fromStdString(c.date)));
        // The table's captions over the record's items, one a row.
        EXPECT_TRUE(page.contains(QStringLiteral("Item")) && page.contains(QStringLiteral("Qty")));
        for (const QString& item : QString::fromStdString(c.items).split(u'|'))
            EXPECT_TRUE(page.contains(item)) << item.toStdString();
        ASSERT_GT(pictures.size(), i);
        EXPECT_NE(std::find(pictures[i].begin(), pictures[i].end(), c.pictureSize), pictures[i].end())
            << c.pictureSize.width() << "x" << c.pictureSize.height();
    }

    // The language 2052 at the next start: the same template prints the amounts in capitals.
    EndProcessor(m_pApp);
    CLanguageDlg::WriteStoredLanguage(2052);
    pMain = Start();
    ASSERT_NE(pMain, nullptr);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return OsBoxes::Exposed(pMain->GetWidget()); }));
    OsBoxes again;
    bool bAskedAgain = false;
    AnswerPrintDialog(again, bAskedAgain);
    ASSERT_NE(m_pApp->OpenDocumentFile(CjS(strTemplate)), nullptr);
    const QStringList capitals = PrintPages(pMain, QStringLiteral("chinese"));
    EXPECT_TRUE(bAskedAgain);
    ASSERT_EQ(capitals.size(), static_cast<int>(cheques.size()));
    for (std::size_t i = 0; i < cheques.size(); ++i) {
        const QString page = CjSimple(capitals[static_cast<int>(i)]).remove(u' ');
        EXPECT_TRUE(page.contains(QString::fromStdString(cheques[i].capitals))) << page.toStdString();
    }
    EXPECT_TRUE(boxes.m_unknown.empty()) << boxes.m_unknown.front();
    EXPECT_TRUE(again.m_unknown.empty()) << again.m_unknown.front();
}

}  // namespace
