// HTML pages: one file per printing layout page of a record, in code page 936, each shape an
// absolutely placed block; after the run "nav.htm" links every page and "View.htm" shows it
// beside the first page.
#include "pxtabpageview.h"

#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "shape/fodrawshape.h"
#include "shape/foimageexportformat.h"
#include "shellopen.h"
#include "sysfile.h"

#include <QString>

#include <algorithm>
#include <string>

namespace {

// The page's shapes in list order, composites replaced by their children, charts whole.
struct PxHtmlLeaves : CExtTabModel {
    static void Collect(CExtTabModel* pPage, CFOCompList* pList)
    {
        FOPContainer* pShapes = pPage->GetShapeList();
        for (ULONG i = 0; pShapes && i < pShapes->GetCount(); ++i)
            if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
                AppendLeaves(pShape, pList);
    }
};

CString PxHtmlFolder(const CString& strFolder)
{
    if (strFolder.IsEmpty() || strFolder.Right(1) == u"/" || strFolder.Right(1) == u"\\")
        return strFolder;
    return strFolder + u"/";
}

// The bytes written whole in place of the file; FALSE on any failure, its reason in strFailure.
BOOL PxHtmlWriteFile(const CString& strPath, const std::string& bytes, CString& strFailure)
{
    CString strReason;
    if (WriteFileReplacing(strPath, bytes, &strReason))
        return TRUE;
    strFailure = u"Cannot write \"" + strPath + u"\": " + strReason;
    return FALSE;
}

// The lines of a page file before the shapes.
const char* const kPxHtmlHead[] = {
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
    "<html>",
    "<head profile=\"http://dublincore.org/documents/2008/08/04/dc-html/\">",
    "<title>Pellarion</title><meta http-equiv=Content-Type content=\"text/html; charset=GB2312\">",
    "<meta name=\"GENERATOR\" content=\"Pellarion SDK\">",
    "<meta name=\"date\" content=\"2013-04-27T14:51:35+08:00\">",
    "<link rel=\"schema.DC\" href=\"http://purl.org/dc/elements/1.1/\">",
    "<link rel=\"schema.DCTERMS\" href=\"http://purl.org/dc/terms/\">",
    "<meta name=\"DC.title\" content=\"Pellarion\">",
    "<meta name=\"DC.creator\" content=\"Pellarion SDK\">",
    "<meta name=\"DC.subject\" content=\"Vornique Document\">",
    "<meta name=\"DC.date\" content=\"2013-04-27T14:51:35+08:00\" scheme=\"DCTERMS.W3CDTF\">",
    "<meta name=\"DC.type\" content=\"Text\" scheme=\"DCTERMS.DCMIType\">",
    "<meta name=\"DC.format\" content=\"text/html\" scheme=\"DCTERMS.IMT\">",
    "<meta name=\"DC.source\"",
    "content=\"http://www.w3.org/TR/html401/struct/global.html#h-7.4.4\"",
    "scheme=\"DCTERMS.URI\">",
    "<meta name=\"DC.relation\" content=\"http://dublincore.org/\" scheme=\"DCTERMS.URI\">",
    "<style type=\"text/css\">",
    "<!--",
    "div { margin:0;padding:0;position:absolute;color:#000000;z-index:2;white-space:nowrap; }",
    "img { margin:0;padding:0;position:absolute;z-index:1; }",
    "PageClip { clip:rect(0px,793px,793px,0px); ",
    "margin:0mm 0mm 0mm 0mm; }",
    "@page { margin:0;size:portrait; }",
    "-->",
    "</style>",
    "</head>",
    "<body>",
    "<div class=\"PageClip\">",
};

void PxHtmlLine(std::string& out, const std::string& line)
{
    out += line;
    out += "\r\n";
}

}  // namespace

int CPXTabPageView::BeginHtmlOutput()
{
    WrittenHtmlPages.RemoveAll();
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[2] || !pTemplate)
        return 0;
    m_nOutputCount = pTemplate->CountSelectedRecords();
    const CString strFolder = PxHtmlFolder(pTemplate->GetTemplateProperty().m_strWebFolder);
    EnsureFolderExists(strFolder);
    EnsureFolderExists(strFolder + u"Pellarion");
    return 1;
}

int CPXTabPageView::ExportRecordAsHtml(int nRecordIndex)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[2] || !pTemplate)
        return 0;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    const CString strName = MakeRecordFileName(prop.m_strWebNamePattern, nRecordIndex, nRecordIndex + 1, TRUE);
    if (!PXIsPlainFileName(strName) || prop.m_strWebFolder.IsEmpty())
        return 0;
    ImageSaveSettings settings;
    settings.strExtension = GetEncoderExtension(prop.m_strWebImageFormat);
    settings.clsid = GetEncoderClsid(prop.m_strWebImageFormat);
    settings.nResolutionX = std::max(prop.m_nWebImageWidth, 1);
    settings.nResolutionY = std::max(prop.m_nWebImageHeight, 1);
    const CString strFile = PxHtmlFolder(prop.m_strWebFolder) + u"Pellarion/" + strName;
    return WriteHtmlPages(nRecordIndex, &strFile, &prop.m_strWebText, &settings, &WrittenHtmlPages);
}

void CPXTabPageView::EndHtmlOutput()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!WorkflowSteps[2] || !pTemplate)
        return;
    const CString strView =
        WriteHtmlFrameset(PxHtmlFolder(pTemplate->GetTemplateProperty().m_strWebFolder) + u"Pellarion/",
                          &WrittenHtmlPages);
    if (!strView.IsEmpty() && !IsBatchPrint())
        ShellOpen(strView);
}

int CPXTabPageView::WriteHtmlPages(int nRecordIndex, const CString* pFile, const CString* pWebLink,
                                   ImageSaveSettings* pSettings, CStringArray* pWritten)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !pFile || pFile->IsEmpty())
        return 0;
    ImageExportFormat format;
    if (pSettings) {
        format.strExtension = pSettings->strExtension;
        format.strCodec = GetEncoderMimeType(pSettings->clsid);
        format.nResolutionX = pSettings->nResolutionX;
        format.nResolutionY = pSettings->nResolutionY;
    }
    FOHtmlExportContext context;
    context.strLinkFolder = pWebLink ? *pWebLink : CString();
    context.strPageFilePath = *pFile;
    context.nRecordNumber = nRecordIndex + 1;
    context.pFormat = &format;

    // The extension of the file name (not of a folder) gives way to ".htm".
    const CString strName = GetFileNameFromPath(*pFile);
    const int nDot = strName.ReverseFind(u'.');
    const CString strStem = pFile->Left(pFile->GetLength() - (nDot < 0 ? 0 : strName.GetLength() - nDot));
    const int nLayouts = pTemplate->GetPageCount();
    for (int i = 1; i <= nLayouts; ++i) {
        CExtTabModel* pPage = pTemplate->GetTemplatePage(i - 1);
        if (!pPage || pPage->m_nConditionResult == 0)
            continue;
        CString strPageFile = strStem;
        if (nLayouts >= 2) {
            CString strTag;
            strTag.Format(u"_(%d)", i);
            strPageFile += strTag;
        }
        strPageFile += u".htm";

        CFOCompList shapes;
        PxHtmlLeaves::Collect(pPage, &shapes);
        std::string bytes;
        for (const char* pszLine : kPxHtmlHead)
            PxHtmlLine(bytes, pszLine);
        context.nPageNumber = i;
        // The page is written as it prints: the system variables read it and the run's counters.
        CExtTabModel* const pOldPrintPage = pTemplate->m_pCurrentPrintPage;
        pTemplate->m_pCurrentPrintPage = pPage;
        int nShape = 0;
        bool bEncoded = true;
        for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
            context.nShapeNumber = ++nShape;
            const CString strDiv = pShape->GetHtmlDiv(context);
            if (strDiv.IsEmpty())
                continue;
            std::string encoded;
            if (!PXEncodeHtmlGbk(strDiv, encoded)) {
                bEncoded = false;
                break;
            }
            bytes += encoded;
        }
        pTemplate->m_pCurrentPrintPage = pOldPrintPage;
        if (!bEncoded)
            return 0;
        PxHtmlLine(bytes, "</div>");
        PxHtmlLine(bytes, "</body></html>");
        if (!PxHtmlWriteFile(strPageFile, bytes, m_strOutputFailure))
            return 0;
        if (pWritten)
            pWritten->Add(GetFileNameFromPath(strPageFile));
    }
    return 1;
}

CString CPXTabPageView::WriteHtmlFrameset(const CString& strFolder, const CStringArray* pPages)
{
    if (!pPages || pPages->GetSize() == 0)
        return CString();
    const std::string kMeta = "\t\t<meta http-equiv=\"Content-Type\" content=\"text/html\" charset=\"utf-8\" />";
    std::string nav;
    PxHtmlLine(nav, "<html>");
    PxHtmlLine(nav, "\t<head>");
    PxHtmlLine(nav, "\t\t<title>Pellarion Document</title>");
    PxHtmlLine(nav, kMeta);
    PxHtmlLine(nav, "\t\t<meta name=\"description\" content=\"Pellarion Document - Create with Pellarion Software\" />");
    PxHtmlLine(nav, "\t</head>");
    PxHtmlLine(nav, "\t<body>");
    for (INT_PTR i = 0; i < pPages->GetSize(); ++i) {
        const CString& strPage = pPages->GetAt(i);
        const std::string page = strPage.ToUtf8();
        const std::string label = strPage.Left(std::max(strPage.GetLength() - 4, 0)).ToUtf8();
        PxHtmlLine(nav, "    \t<p><a href=\"" + page + "\" target=\"content\">Page: " + label + "</a></p>");
    }
    PxHtmlLine(nav, "\t</body>");
    PxHtmlLine(nav, "</html>");
    const CString strDir = PxHtmlFolder(strFolder);
    if (!PxHtmlWriteFile(strDir + u"nav.htm", nav, m_strOutputFailure))
        return CString();

    CString strParent = strFolder;
    while (!strParent.IsEmpty() && (strParent.Right(1) == u"/" || strParent.Right(1) == u"\\"))
        strParent = strParent.Left(strParent.GetLength() - 1);
    const int nCut = std::max(strParent.ReverseFind(u'/'), strParent.ReverseFind(u'\\'));
    strParent = nCut < 0 ? CString() : strParent.Left(nCut);
    std::string view;
    PxHtmlLine(view, "<html>");
    PxHtmlLine(view, "\t<head>");
    PxHtmlLine(view, "\t\t<title>Pellarion Document</title>");
    PxHtmlLine(view, kMeta);
    PxHtmlLine(view, "\t\t<meta name=\"description\" content=\"Pellarion Document - Create by Pellarion Software\" />");
    PxHtmlLine(view, "\t</head>");
    PxHtmlLine(view, "\t<frameset cols=\"200,*\">");
    PxHtmlLine(view, "\t\t<frame name=\"nav\" src=\"Pellarion\\nav.htm\" />");
    PxHtmlLine(view, "\t\t<frame name=\"content\" src=\"Pellarion\\" + pPages->GetAt(0).ToUtf8() + "\" />");
    PxHtmlLine(view, "\t\t<noframes>Your browser does not handle frames!</noframes>");
    PxHtmlLine(view, "\t</frameset>");
    PxHtmlLine(view, "</html>");
    const CString strView = (strParent.IsEmpty() ? CString() : strParent + u"/") + u"View.htm";
    if (!PxHtmlWriteFile(strView, view, m_strOutputFailure))
        return CString();
    return strView;
}
