/*
 * Starts the designer and brings requests for templates together in OpenTemplate and OnFileNew,
 * whether they come from the command line, the File menu or the channel. InitInstance first asks
 * whether another designer is receiving on the channel; if so it hands over its argument and ends.
 * Otherwise it builds the document template, then the main frame, then the channel, whose handler
 * uses the first two. The document template's list of open documents is the shared state:
 * OpenTemplate searches it, so that a path already open gets its window back or is read again
 * instead of opening twice.
 */
#include "designerapp.h"

#include "designercomposition.h"
#include "designerdoc.h"
#include "designerframe.h"
#include "designerview.h"

#include "commdlg.h"
#include "copydatachannel.h"
#include "docview.h"
#include "picture/fopictograms.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

BEGIN_MESSAGE_MAP(CDesignerApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CDesignerApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CDesignerApp::OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, &CDesignerApp::OnAppExit)
END_MESSAGE_MAP()

CString DesignerArgumentPath(const CString& strArgument)
{
    CString strPath = strArgument;
    // "C:\My*Labels\a.kbt" becomes "C:\My Labels\a.kbt". Each '*' is replaced, so a path cannot
    // carry a real one.
    strPath.Replace(u"*", u" ");
    return strPath;
}

CDesignerApp::CDesignerApp() : CWinApp(u"designer") {}

CDesignerApp::~CDesignerApp() = default;

BOOL CDesignerApp::InitInstance()
{
    // The new-template argument must be recognised before the first argument is taken as a path.
    // It leaves strFirst empty, just as a start without arguments does, and bNew keeps the two
    // apart.
    const BOOL bNew = !m_arguments.empty() && m_arguments.front() == CString(kNewArgument);
    const CString strFirst = m_arguments.empty() || bNew ? CString() : DesignerArgumentPath(m_arguments.front());
    // A running designer takes the path on its channel, or an empty one for a new template.
    if (CCopyDataChannel::IsReceiving(kChannelName)) {
        // With no argument nothing is sent, and the running designer stays as it is.
        if (!strFirst.IsEmpty() || bNew) {
            const std::string bytes = MakePathMessage(strFirst);
            CCopyDataChannel::Send(kChannelName, bytes.data(), bytes.size());
        }
        // Tells this FALSE from the one returned when the main frame cannot be loaded.
        m_bSecondInstance = TRUE;
        return FALSE;
    }
    const BOOL bBatch = QGuiApplication::platformName() == u"offscreen";
    ComposeDesigner(bBatch);
    SetRegistryKey(kRegistryKey);

    m_pDocTemplate = new CMultiDocTemplate(IDR_DESIGNER_TYPE, RUNTIME_CLASS(CDesignerDoc),
                                           RUNTIME_CLASS(CDesignerChildFrame), RUNTIME_CLASS(CDesignerView));
    AddDocTemplate(m_pDocTemplate);
    // The program's picture on its windows and the title bars of its documents.
    QApplication::setWindowIcon(FOPictogramIcon({FOPictogram::Page, FOPictogramBadge::Pencil}));
    auto* pFrame = new CDesignerFrame;
    // m_pMainWnd is set only after the frame has loaded, so a failed frame is deleted here and no
    // pointer to it remains.
    if (!pFrame->LoadFrame(IDR_DESIGNER_FRAME)) {
        delete pFrame;
        return FALSE;
    }
    m_pMainWnd = pFrame;
    pFrame->SetWindowText(u"Template Designer");

    m_pChannel = std::make_unique<CCopyDataChannel>(kChannelName);
    m_pChannel->Listen([this](const std::string& bytes) {
        // A path opens (or reads again) that template; an empty one asks for a new template.
        const CString strPath = ReadPathMessage(bytes.data(), bytes.size());
        if (strPath.IsEmpty())
            OnFileNew();
        else
            OpenTemplate(strPath, TRUE);
        if (m_pMainWnd)
            if (QWidget* w = m_pMainWnd->GetWidget()) {
                if (w->isMinimized())
                    w->showNormal();
                w->raise();
                w->activateWindow();
            }
    });

    if (!bBatch) {
        // Four fifths of the screen, centred, until the window manager maximises it.
        if (QWidget* w = pFrame->GetWidget())
            if (QScreen* pScreen = w->screen()) {
                const QRect area = pScreen->availableGeometry();
                const QSize size(area.width() * 4 / 5, area.height() * 4 / 5);
                // On a free area of 1920 by 1080 at the origin the size is 1536 by 864 and the
                // centre (959, 539), which puts the corner at (191, 107).
                w->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
            }
        pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    }
    if (!strFirst.IsEmpty())
        OpenTemplate(strFirst);
    else
        OnFileNew();
    return TRUE;
}

int CDesignerApp::ExitInstance()
{
    // The handler captured this application, so the channel goes before the base class takes the
    // rest down.
    m_pChannel.reset();
    return CWinApp::ExitInstance();
}

CDocument* CDesignerApp::OpenTemplate(const CString& strPath, BOOL bReadAgain)
{
    POSITION pos = m_pDocTemplate ? m_pDocTemplate->GetFirstDocPosition() : nullptr;
    while (pos) {
        CDocument* pDoc = m_pDocTemplate->GetNextDoc(pos);
        if (!pDoc || pDoc->GetPathName() != strPath)
            continue;
        if (bReadAgain && pDoc->IsModified()) {
            CString strText;
            strText.Format(u"The template is open here with changes that are not saved.\r\nRead it again from its "
                           u"file and lose them?\r\nTemplate:[%s]",
                           strPath.GetString());
            // Answering No turns the request into a plain activation: the open document comes
            // forward with its changes kept.
            bReadAgain = AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) == IDYES;
        }
        if (!bReadAgain) {
            for (CView* pView : pDoc->GetViews())
                if (CFrameWnd* pFrame = pView->GetParentFrame())
                    pFrame->ActivateFrame();
            return pDoc;
        }
        // Its next save would overwrite what the processor saved: the file is read again.
        pDoc->SetModifiedFlag(FALSE);
        // With the modified flag cleared, closing has no changes to ask about. The search stops
        // after it, because the closed document must not be touched again.
        pDoc->OnCloseDocument();
        break;
    }
    return OpenDocumentFile(strPath);
}

void CDesignerApp::OnFileOpen()
{
    CFileDialog dlg(TRUE, u"kbt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    u"Template Files (*.kbt)|*.kbt|Composite Shape Files (*.sid)|*.sid|All Files (*.*)|*.*||");
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    // The last four characters decide, in upper or lower case: "LOGO.SID" is appended as shapes,
    // while a file with another ending is opened as a template.
    if (strPath.Right(4).CompareNoCase(u".sid") == 0)
        AppendShapeFile(strPath);
    else
        OpenTemplate(strPath);
}

BOOL CDesignerApp::AppendShapeFile(const CString& strPath)
{
    // A shape file holds shapes, not a template: they go on the page in view, of a new template
    // when none is open.
    auto* pFrame = dynamic_cast<CDesignerFrame*>(m_pMainWnd);
    if (pFrame && !pFrame->GetActiveDesignerChild())
        OnFileNew();
    CDesignerChildFrame* pChild = pFrame ? pFrame->GetActiveDesignerChild() : nullptr;
    auto* pView = pChild ? dynamic_cast<CDesignerView*>(pChild->GetPageTabs().GetActivePageWnd()) : nullptr;
    // Still null when no child window came up or when its active page is not a designer view.
    if (!pView) {
        AfxMessageBox(u"The shapes of the file need a template to go on.\r\nFile: " + strPath, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return pView->AppendShapesFile(strPath);
}
