// A new user's whole job on a real screen: the processor as its start-up composes it beside the
// real designer program, driven by the pointer and the keys. Welcome > Create gives a new template
// in the designer; its page set-up takes a user-defined label stock of 2 x 7 labels; the processor
// connects a CSV to the saved template and hands it back through Design Template, so the designer
// offers the data's fields for a text, a QR Code and an EAN-13 chosen in the barcode chooser; the
// processor prints every record to the private PDF queue, where each label's symbols read back as
// its record's values; a later change saved in the designer is reloaded in one document.
#include "processor_fixture.h"
#include "processor_on_screen.h"
#include "childframe.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"
#include "welcomedlg.h"

#include "../support/scoped_env.h"
#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "languagedlg.h"
#include "page/extabmodel.h"
#include "shape/fodrawshape.h"
#include "programfolders.h"
#include "pxprintdialog.h"
#include "registry.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "pxtabpageview.h"
#include "vdpdialogs.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

CString NuS(const std::string& s) { return CString::FromUtf8(s); }

class NewUserJob : public ProcessorInOwnFolders {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        m_cups = qEnvironmentVariable("QV_CUPS_DIR");
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || m_cups.isEmpty())
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        for (const char* tool : {"xdotool", "import", "compare", "pdftoppm", "zbarimg", "lpstat"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        UseOwnFolders();
    }
    // The designer's visible window whose title matches, waited for.
    bool FindDesigner(OsWindow& w, const QString& title)
    {
        const bool bFound = xdisplay::WaitFor(
            [&] {
                w.id = OsXdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                           .section(u'\n', 0, 0);
                return !w.id.isEmpty();
            },
            30000);
        if (!bFound)
            return false;
        if (!w.pid)
            w.pid = OsXdo({QStringLiteral("getwindowpid"), w.id}).toInt();
        w.rc = OsGeometry(w.id);
        return true;
    }
    QImage Shoot(const QRect& rc, const QString& tag)
    {
        const QString file = QString::fromStdString(m_dir.path()) + QStringLiteral("/") + tag + QStringLiteral(".png");
        xdisplay::Tool(QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                        QStringLiteral("%1x%2+%3+%4").arg(rc.width()).arg(rc.height()).arg(rc.x()).arg(rc.y()),
                        QStringLiteral("+repage"), file});
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    QString m_cups;
};

// The check digit of an EAN-13 of the twelve digits.
char NuEanCheck(const std::string& digits)
{
    int nSum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        nSum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    return static_cast<char>('0' + (10 - nSum % 10) % 10);
}

// The page's frame on the designer's canvas (the bounds of its blue frame lines) in the shot
// of the designer's window, past the toolbox and the rulers, above the sheet tabs.
QRect NuPageFrame(const QImage& shot)
{
    QRect rc;
    for (int y = 40; y < shot.height() - 70; ++y)
        for (int x = 220; x < shot.width() - 260; ++x) {
            const QRgb c = shot.pixel(x, y);
            if (qBlue(c) > 120 && qRed(c) < 90 && qGreen(c) < 90)
                rc |= QRect(x, y, 1, 1);
        }
    return rc;
}

// The symbols zbarimg reads in each label of each page of the PDF at 300 dpi, as "TYPE:text"
// sorted: labels of w x h points, columns by rows, from the label holding the first ink less
// the inset of its first mark (in points).
std::vector<std::vector<std::string>> NuSymbolsOfLabels(const QString& pdf, const QString& folder, QSizeF label,
                                                        int nColumns, int nRows, QPointF inset)
{
    const QString prefix = folder + QStringLiteral("/page");
    xdisplay::Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                QStringLiteral("-png"), pdf, prefix});
    const double dScale = 300.0 / 72.0;
    std::vector<std::vector<std::string>> labels;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name)) {
        const QImage page = QImage(folder + QStringLiteral("/") + file).convertToFormat(QImage::Format_Grayscale8);
        int nLeft = page.width(), nTop = page.height();
        for (int y = 0; y < page.height(); ++y) {
            const uchar* row = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x)
                if (row[x] < 128) {
                    nLeft = std::min(nLeft, x);
                    nTop = std::min(nTop, y);
                }
        }
        const double x0 = nLeft - inset.x() * dScale, y0 = nTop - inset.y() * dScale;
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nColumns; ++c) {
                const QRect cell(static_cast<int>(x0 + c * label.width() * dScale), static_cast<int>(y0 + r * label.height() * dScale),
                                 static_cast<int>(label.width() * dScale), static_cast<int>(label.height() * dScale));
                const QString cellFile = folder + QStringLiteral("/cell.png");
                page.copy(cell).save(cellFile);
                std::vector<std::string> symbols;
                const QString read =
                    xdisplay::Tool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--nodbus"), cellFile});
                for (const QString& line : read.split(u'\n', Qt::SkipEmptyParts))
                    symbols.push_back(line.trimmed().toStdString());
                std::sort(symbols.begin(), symbols.end());
                labels.push_back(std::move(symbols));
            }
    }
    return labels;
}

TEST_F(NewUserJob, ALabelOfATextAQrCodeAndAnEan13PrintsEveryRecordAndAReloadKeepsOneDocument)
{
    // Both programs read their settings from the test's folder, so they meet on their channels;
    // the designer lies beside the processor.
    const ScopedEnv config("XDG_CONFIG_HOME", m_dir / "config");
    const ScopedEnv data("XDG_DATA_HOME", m_dir / "data");
    std::filesystem::create_symlink(QV_DESIGNER, m_dir / "designer");
    // The data: 16 records, a name, a code and an EAN-13 with its check digit.
    struct Record {
        std::string name, code, ean;
    };
    std::vector<Record> records;
    std::string csv = "Name,Code,EAN\n";
    for (int i = 1; i <= 16; ++i) {
        char name[32], code[32], digits[32];
        std::snprintf(name, sizeof name, "Name%02d", i);
        std::snprintf(code, sizeof code, "QV-%04d", 1000 + i * 7);
        std::snprintf(digits, sizeof digits, "590123%06d", 4100 + i * 37);
        records.push_back({name, code, std::string(digits) + NuEanCheck(digits)});
        csv += records.back().name + "," + records.back().code + "," + records.back().ean + "\n";
    }
    WriteText(m_dir / "labels.csv", csv);
    const std::string strTemplate = m_dir / "label.kbt";

    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    QWidget* pMainWidget = pMain->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return OsBoxes::Exposed(pMainWidget); }));
    xdisplay::Pump(300);

    OsBoxes boxes;
    // Welcome: Create.
    boxes.Add([](QWidget& box) {
        auto* pDlg = dynamic_cast<CWelcomeDlg*>(CWnd::FromHandle(HWND__::FromWidget(&box)));
        if (!pDlg)
            return false;
        OsBoxes::Focus(box);
        OsBoxes::Click(pDlg->GetDlgItem(static_cast<int>(CWelcomeDlg::kCreateID))->GetWidget());
        return true;
    });
    // The processor's questions and notices.
    std::vector<std::string> reloads;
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
            // Each question once, however often it is clicked.
            if (lastReload != &box)
                reloads.push_back(text.toStdString());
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
    OsAnswerSourceConnection(boxes, m_dir / "labels.csv", 16, bConnected);

    // Welcome > Create: the designer comes up with a new template.
    pMain->SendMessage(WM_COMMAND, ID_APP_WELCOME);
    OsWindow designer;
    ASSERT_TRUE(FindDesigner(designer, QStringLiteral("Designer")));
    xdisplay::Pump(1000);
    const auto keys = [&](const QStringList& k) {
        OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), designer.id});
        for (const QString& key : k) {
            OsXdo({QStringLiteral("key"), key});
            xdisplay::Pump(80);
        }
    };
    const auto type = [&](const QString& text) {
        OsXdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        xdisplay::Pump(80);
    };
    // Focus on whatever window is active now (a dialog of the designer).
    const auto dialogKeys = [&](const QStringList& k) {
        for (const QString& key : k) {
            OsXdo({QStringLiteral("key"), key});
            xdisplay::Pump(80);
        }
    };
    // A click on a control of the designer's dialog that has the focus, at its place in the
    // dialog's units (the dialog's size in its units given).
    const auto dialogClick = [&](QSize dialogUnits, QRect control, int nClicks = 1) {
        const QString focus = OsXdo({QStringLiteral("getwindowfocus")});
        const QRect rc = OsGeometry(focus);
        const QPoint centre = control.center();
        const QPoint pt(rc.x() + centre.x() * rc.width() / dialogUnits.width(),
                        rc.y() + centre.y() * rc.height() / dialogUnits.height());
        OsXdo({QStringLiteral("mousemove"), OsN(pt.x()), OsN(pt.y())});
        OsXdo({QStringLiteral("click"), QStringLiteral("--repeat"), OsN(nClicks), QStringLiteral("--delay"), QStringLiteral("80"),
             QStringLiteral("1")});
        xdisplay::Pump(150);
    };
    // A dialog of the designer takes the focus from its window, and loses it as it closes.
    QString dialog;
    const auto dialogUp = [&] {
        return xdisplay::WaitFor([&] {
            dialog = OsXdo({QStringLiteral("getwindowfocus")});
            return !dialog.isEmpty() && dialog != designer.id && OsGeometry(dialog).width() > 100;
        });
    };
    const auto dialogGone = [&] {
        return xdisplay::WaitFor([&] { return OsXdo({QStringLiteral("getwindowfocus")}) != dialog; });
    };

    // File > Page Setup: "User defined", 8 x 11 in.
    keys({QStringLiteral("alt+f"), QStringLiteral("u")});
    ASSERT_TRUE(dialogUp());
    dialogKeys({QStringLiteral("End"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    type(QStringLiteral("203.2"));
    dialogKeys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    type(QStringLiteral("279.4"));
    dialogKeys({QStringLiteral("Return")});
    ASSERT_TRUE(dialogGone());
    // File > Repetition: labels of 270 x 105 pt without gaps, 2 x 7 to the sheet.
    keys({QStringLiteral("alt+f"), QStringLiteral("r")});
    ASSERT_TRUE(dialogUp());
    dialogKeys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                QStringLiteral("ctrl+a")});
    type(QStringLiteral("270"));
    dialogKeys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    type(QStringLiteral("105"));
    dialogKeys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    type(QStringLiteral("0"));
    dialogKeys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    type(QStringLiteral("0"));
    dialogKeys({QStringLiteral("Return")});
    ASSERT_TRUE(dialogGone());
    // Save: the new template's file named.
    keys({QStringLiteral("ctrl+s")});
    ASSERT_TRUE(dialogUp());
    xdisplay::Pump(200);
    type(QString::fromStdString(strTemplate));
    // Return saves; when the name's completion list opens late (the folder is read in the
    // background) it takes the key and closes, so Return is pressed again while the dialog
    // keeps the focus.
    for (int nTry = 0; nTry < 4 && OsXdo({QStringLiteral("getwindowfocus")}) == dialog; ++nTry) {
        dialogKeys({QStringLiteral("Return")});
        xdisplay::WaitFor([&] { return OsXdo({QStringLiteral("getwindowfocus")}) != dialog; }, 3000);
    }
    ASSERT_TRUE(dialogGone());
    // The processor hears of the save and opens the template.
    CQuorvantisDoc* pDoc = nullptr;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            CDocument* p = m_pApp->GetActiveDocument();
            pDoc = dynamic_cast<CQuorvantisDoc*>(p);
            return pDoc && pDoc->GetPathName() == NuS(strTemplate) && boxes.Idle();
        },
        10000));
    xdisplay::Pump(500);
    // Source Connection, then Design Template (which saves first): the designer reads the
    // template again, now with the data's fields.
    pMain->SendMessage(WM_COMMAND, ID_QV_SOURCE_CONNECT);
    ASSERT_TRUE(bConnected);
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 16);
    // Design Template is used in the processor: the designer comes to the front once it has
    // read the template again, and its new view may still move the page as it settles.
    OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(pMainWidget->winId())});
    pMain->SendMessage(WM_COMMAND, ID_APP_DESIGN_TEMPLATE);
    ASSERT_TRUE(xdisplay::WaitFor([&] { return boxes.Idle() && !pDoc->IsModified(); }, 5000));
    ASSERT_TRUE(xdisplay::WaitFor([&] { return OsXdo({QStringLiteral("getwindowfocus")}) == designer.id; }, 10000));
    QRect frame;
    bool bSettled = false;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            if (!bSettled) {
                const QRect shown = NuPageFrame(Shoot(designer.rc, QStringLiteral("d5_reread")));
                bSettled = !shown.isEmpty() && shown == frame;
                frame = shown;
            }
            return bSettled;
        },
        10000));
    // The label of 270 x 105 pt at 100% (4/3 pixels a point), its frame line around it.
    ASSERT_NEAR(frame.width(), 360, 4);
    ASSERT_NEAR(frame.height(), 140, 4);
    const QPoint origin = designer.rc.topLeft() + frame.topLeft();
    const auto at = [&](int x, int y) { return origin + QPoint(x, y); };
    const auto drag = [&](QPoint from, QPoint to) {
        OsXdo({QStringLiteral("mousemove"), OsN(from.x()), OsN(from.y())});
        OsXdo({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= 4; ++i)
            OsXdo({QStringLiteral("mousemove"), OsN(from.x() + (to.x() - from.x()) * i / 4),
                 OsN(from.y() + (to.y() - from.y()) * i / 4)});
        OsXdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        xdisplay::Pump(300);
    };

    // Insert > Static Text Box, drawn across the label's top; Data > Data Field: Name.
    keys({QStringLiteral("alt+i")});
    for (int i = 0; i < 6; ++i)
        dialogKeys({QStringLiteral("Down")});
    dialogKeys({QStringLiteral("Return")});
    drag(at(8, 6), at(352, 32));
    keys({QStringLiteral("alt+d"), QStringLiteral("Return")});
    ASSERT_TRUE(dialogUp());
    // The field list's first entry, Name, double-clicked.
    dialogClick(QSize(300, 230), QRect(7, 20, 80, 12), 2);
    ASSERT_TRUE(dialogGone());

    // The toolbox's Barcode, its last tool: the list scrolled to its end by the wheel.
    const QPoint toolbox = designer.rc.topLeft() + QPoint(75, 400);
    OsXdo({QStringLiteral("mousemove"), OsN(toolbox.x()), OsN(toolbox.y())});
    OsXdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("40"), QStringLiteral("--delay"), QStringLiteral("10"),
         QStringLiteral("5")});
    xdisplay::Pump(300);
    const QPoint barcodeTool = designer.rc.topLeft() + QPoint(75, designer.rc.height() - 60);
    // A barcode: the tool, its frame, and in its dialog the symbology typed into the chooser
    // and the field chosen.
    const auto barcode = [&](QPoint from, QPoint to, const QString& symbology, const QString& field, const std::string& preview) {
        OsXdo({QStringLiteral("mousemove"), OsN(barcodeTool.x()), OsN(barcodeTool.y())});
        OsXdo({QStringLiteral("click"), QStringLiteral("1")});
        xdisplay::Pump(300);
        drag(from, to);
        ASSERT_TRUE(dialogUp());
        // The chooser opened by the pointer, the symbology typed into its list; the data
        // field's button, and the field chosen from its list the same way.
        const QSize units(330, 300);
        dialogClick(units, QRect(70, 7, 253, 12));
        type(symbology);
        dialogKeys({QStringLiteral("Return")});
        dialogClick(units, QRect(7, 45, 60, 10));
        dialogClick(units, QRect(70, 43, 253, 12));
        type(field);
        dialogKeys({QStringLiteral("Return")});
        // The dialog's preview shows the symbology encoding the field's first value.
        const QRect rcDialog = OsGeometry(dialog);
        std::string read;
        EXPECT_TRUE(xdisplay::WaitFor(
            [&] {
                if (read == preview)
                    return true;
                Shoot(rcDialog, QStringLiteral("preview"));
                read = xdisplay::Tool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--nodbus"),
                                                                   QString::fromStdString(m_dir / "preview.png")})
                           .trimmed()
                           .toStdString();
                return read == preview;
            },
            5000))
            << read;
        dialogKeys({QStringLiteral("Return")});
        ASSERT_TRUE(dialogGone());
    };
    barcode(at(8, 38), at(232, 134), QStringLiteral("Linear: Ean-13"), QStringLiteral("EAN"), "EAN-13:" + records[0].ean);
    barcode(at(252, 38), at(352, 134), QStringLiteral("2-D: QR"), QStringLiteral("Code"), "QR-Code:" + records[0].code);

    // Ctrl+S; back in the processor, which asks to reload, OK.
    const auto saveAndReload = [&](const char* pszTag) {
        const std::size_t nAsked = reloads.size();
        // The old document's window: it goes with the document, whose address the new one may take.
        const QPointer<QWidget> pOldFrame = pMain->MDIGetActive() ? pMain->MDIGetActive()->GetWidget() : nullptr;
        keys({QStringLiteral("ctrl+s")});
        xdisplay::WaitFor([&] { return boxes.Idle() && boxes.m_asked.size() > 0; }, 3000);
        xdisplay::Pump(500);
        for (int nTry = 0; nTry < 4 && reloads.size() == nAsked; ++nTry) {
            OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), designer.id});
            xdisplay::Pump(200);
            // Back in the processor (the window manager's switch: the focus given to it).
            OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(pMainWidget->winId())});
            xdisplay::WaitFor([&] { return reloads.size() > nAsked; }, 3000);
        }
        EXPECT_EQ(reloads.size(), nAsked + 1) << pszTag;
        // The reload closes the document and opens the file anew.
        return xdisplay::WaitFor(
            [&] {
                pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->GetActiveDocument());
                return boxes.Idle() && pDoc && !pOldFrame && pDoc->GetPathName() == NuS(strTemplate) && !pDoc->IsModified();
            },
            5000);
    };
    ASSERT_TRUE(saveAndReload("first save"));
    xdisplay::Pump(500);
    ASSERT_EQ(pDoc->GetTemplate().GetRecordCount(), 16);
    // The saved template holds the text and both barcodes, bound to their fields, on the label
    // (270 x 105 pt, 4/3 units a point) where they were drawn.
    const auto shownView = [&]() -> CQuorvantisView* {
        auto* pChild = dynamic_cast<CChildFrame*>(pMain->MDIGetActive());
        if (!pChild)
            return nullptr;
        CFOMultiPageTabWnd& tabs = pChild->GetPageTabs();
        return dynamic_cast<CQuorvantisView*>(tabs.GetPageViewAt(tabs.GetActivePageIndex()));
    };
    ASSERT_NE(shownView(), nullptr);
    {
        std::vector<std::string> fields;
        CFODataModel* pModel = shownView()->GetCurrentModel();
        for (int i = 0; i < pModel->GetShapeCount(); ++i) {
            CFODrawShape* pShape = pModel->GetShapeAt(i);
            CString strCaption;
            pShape->GetCaption(strCaption);
            fields.push_back(strCaption.ToUtf8());
            const CRect rc = pShape->GetNormalRect();
            EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= 360 && rc.bottom <= 140)
                << fields.back() << " at " << rc.left << "," << rc.top << " to " << rc.right << "," << rc.bottom;
        }
        std::sort(fields.begin(), fields.end());
        EXPECT_EQ(fields, (std::vector<std::string>{"[Code]", "[EAN]", "[Name]"}));
    }

    // Print: every record to the PDF queue.
    const QString out = m_cups + QStringLiteral("/out/qv-pdf.out");
    QFile::remove(out);
    bool bPrintAsked = false;
    boxes.Add([&](QWidget& box) {
        auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandle(HWND__::FromWidget(&box)));
        if (!pDlg || !pDlg->GetDlgItem(IDC_ZP_MODE_ALL))
            return false;
        bPrintAsked = true;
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
    pMain->SendMessage(WM_COMMAND, 57607);
    EXPECT_TRUE(bPrintAsked);
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            return QFile::exists(out) &&
                   xdisplay::Tool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty();
        },
        60000));
    // Each sheet holds 2 x 7 labels, by rows: each label's EAN-13 and QR Code read as its
    // record's values, the labels past the last record empty.
    const QString pages = QString::fromStdString(m_dir / "pages");
    QDir().mkpath(pages);
    const std::vector<std::vector<std::string>> printed =
        NuSymbolsOfLabels(out, pages, QSizeF(270, 105), 2, 7, QPointF(6, 4.5));
    std::vector<std::vector<std::string>> expected;
    for (std::size_t i = 0; i < 28; ++i)
        expected.push_back(i < records.size() ? std::vector<std::string>{"EAN-13:" + records[i].ean, "QR-Code:" + records[i].code}
                                              : std::vector<std::string>{});
    EXPECT_EQ(printed, expected);
    // The bound text prints each record's name.
    const QString text = xdisplay::Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
    for (const Record& r : records)
        EXPECT_TRUE(text.contains(QString::fromStdString(r.name))) << r.name;

    // A change in the designer: the text deleted, Ctrl+S, OK on the reload question.
    ASSERT_NE(shownView(), nullptr);
    const int nShapes = shownView()->GetCurrentModel()->GetShapeCount();
    EXPECT_EQ(nShapes, 3);
    OsXdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), designer.id});
    const QPoint textAt = at(120, 18);
    OsXdo({QStringLiteral("mousemove"), OsN(textAt.x()), OsN(textAt.y())});
    OsXdo({QStringLiteral("click"), QStringLiteral("1")});
    xdisplay::Pump(300);
    keys({QStringLiteral("Delete")});
    ASSERT_TRUE(saveAndReload("second save"));
    // The designer goes, and the processor's window shows in full: one document, its one
    // window, the page without the text, on the screen as the view draws it.
    designer.Stop();
    EXPECT_TRUE(xdisplay::WaitFor([&] { return OsXdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                    QStringLiteral("Designer")}).isEmpty(); }, 10000));
    std::vector<CString> open;
    m_pApp->GetOpenDocumentPaths(open);
    EXPECT_EQ(open.size(), 1u);
    EXPECT_EQ(pMain->GetMdiArea()->subWindowList().size(), 1);
    CQuorvantisView* pView = nullptr;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            pView = shownView();
            return pView && pView->GetCurrentModel() && pView->GetCurrentModel()->GetShapeCount() == nShapes - 1 &&
                   pView->GetWidget()->isVisible();
        },
        5000));
    xdisplay::Pump(500);
    QWidget* w = pView->GetWidget();
    const QImage grab = w->grab().toImage();
    EXPECT_EQ(xdisplay::ScreenDiff(grab, QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), QString::fromStdString(m_dir.path()),
                                   QStringLiteral("reloaded")),
              QStringLiteral("0"));
    EXPECT_TRUE(boxes.m_unknown.empty()) << boxes.m_unknown.front();
}

}  // namespace
