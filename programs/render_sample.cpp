// Renders a template's first page for every record of its data source into PNG files.
//
//   render_sample [TEMPLATE] [OUTPUT_FOLDER] [--data CSV]
//   render_sample --make-sample TEMPLATE CSV
//
// Without arguments it renders the bundled sample template (examples/sample.kbt with
// examples/sample.csv) into build/release/out. --make-sample writes the sample template anew,
// bound to the given data file.
#include "express/pxexpressbase.h"
#include "express/pxexpressmanager.h"
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef QV_SOURCE_DIR
#define QV_SOURCE_DIR "."
#endif

namespace {

CString S(const std::string& s) { return CString::FromUtf8(s); }

int Fail(const std::string& message)
{
    std::fprintf(stderr, "render_sample: %s\n", message.c_str());
    return 1;
}

struct TextLine {
    const char16_t* pszCaption;
    int nTop;
    float fPointSize;
    int nWeight;
    COLORREF crText;
};

// The sample: one page with lines bound to fields of the data, a named expression and the
// record counters.
bool MakeSample(const std::string& strTemplate, const std::string& strCsv)
{
    CExtTabModelManager tmpl;
    if (tmpl.GetSourceManager().AddNewVDPConnect(S(std::filesystem::absolute(strCsv).string())) != 1) {
        std::fprintf(stderr, "render_sample: cannot open %s: %s\n", strCsv.c_str(),
                     tmpl.GetSourceManager().GetLastError().ToUtf8().c_str());
        return false;
    }
    tmpl.GetTemplateProperty().DocTitle = u"Order confirmation";

    // "Greeting": an expression whose value format writes the sentence.
    auto* pGreeting = new CPXExpressBase;
    pGreeting->SetName(u"Greeting");
    pGreeting->GetValueFormat().m_strPrefix = u"Thank you for your order.";
    tmpl.GetExpressManager().SetExpression(u"Greeting", pGreeting);

    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Confirmation"));
    pPage->SetCanvasSize(CRect(0, 0, 640, 320));

    const TextLine lines[] = {
        {u"Dear [Name],", 24, 20.0f, 700, RGB(0, 0, 0)},
        {u"[Greeting]", 72, 14.0f, 400, RGB(0, 0, 0)},
        {u"Order [Order]: [Amount] EUR", 112, 14.0f, 400, RGB(0, 0, 0)},
        {u"Delivery to [City], [Country]", 152, 14.0f, 400, RGB(0, 0, 0)},
        {u"Record [RECORD_NR] of [RECORD_COUNT]", 264, 10.0f, 400, RGB(96, 96, 96)},
    };
    for (const TextLine& line : lines) {
        CFODrawShape* pShape = pPage->AddNewShape(2, CRect(32, line.nTop, 608, line.nTop + 36));
        if (!pShape)
            return false;
        pShape->SetCaption(line.pszCaption);
        pShape->SetWithLabel(1);
        pShape->SetPropInt(P_ID_TEXT_HORZ, 0);
        pShape->SetPropInt(P_ID_TEXT_VERT, 1);
        pShape->SetPropFloat(P_ID_FONT_POINTSIZE, line.fPointSize);
        pShape->SetPropInt(P_ID_FONT_WEIGHT, line.nWeight);
        pShape->SetPropColor(P_ID_FONT_COLOR, line.crText);
        pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
    }
    if (!tmpl.SaveToFile(S(strTemplate)))
        return false;
    std::printf("Sample template written: %s\n", strTemplate.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    GdiEnsureApplication();
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string strSource = QV_SOURCE_DIR;

    if (!args.empty() && args[0] == "--make-sample") {
        if (args.size() != 3)
            return Fail("usage: render_sample --make-sample TEMPLATE CSV");
        return MakeSample(args[1], args[2]) ? 0 : 1;
    }

    std::string strTemplate = strSource + "/examples/sample.kbt";
    std::string strOut = strSource + "/build/release/out";
    std::string strData;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size())
            strData = args[++i];
        else if (args[i] == "--help" || args[i] == "-h") {
            std::printf("usage: render_sample [TEMPLATE] [OUTPUT_FOLDER] [--data CSV]\n"
                        "       render_sample --make-sample TEMPLATE CSV\n");
            return 0;
        } else
            positional.push_back(args[i]);
    }
    if (positional.size() > 2)
        return Fail("too many arguments (see --help)");
    if (!positional.empty())
        strTemplate = positional[0];
    if (positional.size() > 1)
        strOut = positional[1];

    CExtTabModelManager tmpl;
    if (!tmpl.LoadFromFile(S(strTemplate)))
        return Fail("cannot read the template " + strTemplate);
    if (!strData.empty() && tmpl.GetSourceManager().AddNewVDPConnect(S(strData)) != 1)
        return Fail("cannot open the data file " + strData + ": " + tmpl.GetSourceManager().GetLastError().ToUtf8());
    if (!tmpl.IsMainSourceOpen())
        return Fail("the template's data source is not open: " + tmpl.GetMainSourceName().ToUtf8());

    CRecordPageRenderer renderer(tmpl, 0);
    if (!renderer.IsValid())
        return Fail("the template has no page");
    std::error_code ec;
    std::filesystem::create_directories(strOut, ec);
    if (ec)
        return Fail("cannot create the output folder " + strOut + ": " + ec.message());

    const int nSheets = renderer.GetSheetCount();
    int nWritten = 0;
    for (int s = 0; s < nSheets; ++s) {
        char name[32];
        std::snprintf(name, sizeof(name), "record-%04d.png", s + 1);
        const std::string strPath = (std::filesystem::path(strOut) / name).string();
        if (!renderer.SaveSheetPng(s, S(strPath)))
            return Fail("cannot write " + strPath);
        std::printf("%s\n", strPath.c_str());
        ++nWritten;
    }
    renderer.SetSheet(-1);
    std::printf("%d page image(s) of %s written to %s\n", nWritten, strTemplate.c_str(),
                std::filesystem::absolute(strOut).string().c_str());
    return 0;
}
