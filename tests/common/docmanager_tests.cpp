// The document manager's file prompt: the filters, default extension and selected filter it
// builds from the templates, the title and flags it gives the dialog, and what it answers for
// a cancelled, a chosen and a too long path.
#include "zeldocmanager.h"

#include "../support/tempfolder.h"

#include "controls/rqwfiledialog.h"
#include "docview.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Makes sure the application object exists before the first test creates a dialog.
class DocManagerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// The variable exists for its initializer: it registers the environment during static
// initialization, before the tests are run. googletest takes ownership of the object and deletes
// it.
const auto* const kDocManagerEnv = ::testing::AddGlobalTestEnvironment(new DocManagerEnvironment);

// Template string resources: title, document name, new-file name, filter name, extension, ...
constexpr UINT kTemplateKbt = 9101;
constexpr UINT kTemplateCsv = 9102;
constexpr UINT kTemplateNoExt = 9103;
constexpr UINT kTemplateNoName = 9104;
constexpr UINT kPromptTitle = 9110;

// Fields are separated by line breaks, and the first one, the title, is empty in these templates.
// Filter name and extension are the fourth and fifth fields; one resource leaves out the extension
// and another the filter name, since a filter needs both. Both tests call this before creating
// templates, which are given nothing but the ID.
void DocMgrSetStrings()
{
    AfxSetStringResource(kTemplateKbt, u"\nTemplate\nTemplate\nTemplate Files (*.kbt)\n.kbt\nQuorvantis.Document\nTemplate");
    AfxSetStringResource(kTemplateCsv, u"\nData\nData\nData Files (*.csv)\n.csv\n\n");
    AfxSetStringResource(kTemplateNoExt, u"\nPlain\nPlain\nPlain Files\n\n\n");
    AfxSetStringResource(kTemplateNoName, u"\nText\nText\n\n.txt\n\n");
    AfxSetStringResource(kPromptTitle, u"Open Template");
}

// What the prompt handed to its dialog.
struct DocPromptSeen {
    bool bShown = false;
    // Set by the dialog's destructor, so it shows that the prompt deletes the dialog it was given.
    bool bDeleted = false;
    bool bOpen = false;
    std::vector<std::string> filters;  // "name=pattern;pattern"
    std::string defExt;
    std::string title;
    std::string proposed;
    DWORD flags = 0;
    DWORD filterIndex = 0;
};

// The controls library's dialog, answering with a path (empty cancels) without a window.
class RecordingFileDialog : public CRQWVC6FileDialog {
public:
    RecordingFileDialog(BOOL bOpen, DocPromptSeen* pSeen, CString answer)
        : CRQWVC6FileDialog(bOpen), m_pSeen(pSeen), m_answer(std::move(answer))
    {}
    // Writes through the pointer at destruction, so the record must outlive the dialog. Here it is
    // a member of the manager that runs the prompt.
    ~RecordingFileDialog() override { m_pSeen->bDeleted = true; }
    INT_PTR DoModal() override
    {
        // Everything is copied at the moment the dialog would appear, so a setting made by the
        // prompt after DoModal would not be seen.
        DocPromptSeen& s = *m_pSeen;
        s.bShown = true;
        s.bOpen = m_bOpenFileDialog != FALSE;
        for (const Filter& f : GetFilters()) {
            std::string text = f.strName.ToUtf8() + "=";
            // Joins the patterns with ";" and no separator before the first, giving for example
            // "Data Files (*.csv)=*.csv".
            for (size_t i = 0; i < f.patterns.size(); ++i)
                text += (i ? ";" : "") + f.patterns[i].ToUtf8();
            s.filters.push_back(text);
        }
        s.defExt = GetDefExt().ToUtf8();
        s.title = m_ofn.strTitle.ToUtf8();
        // Has to be read before SetFileName below replaces the proposed path with the answer.
        s.proposed = GetPathName().ToUtf8();
        s.flags = m_ofn.Flags;
        s.filterIndex = m_ofn.nFilterIndex;
        if (m_answer.IsEmpty())
            return IDCANCEL;
        // The path must be in place before IDOK is returned, because the prompt fetches the chosen
        // name afterwards.
        SetFileName(m_answer.GetString());
        return IDOK;
    }

private:
    DocPromptSeen* m_pSeen;
    CString m_answer;
};

class RecordingDocManager : public CZelDocManager {
public:
    // Creates the regular dialog just to note its starting state, lets it go at the end of the
    // function, and hands out the recording one instead. The caller owns the returned object.
    CRQWVC6FileDialog* CreateFileDialog(BOOL bOpenFileDialog) override
    {
        // The factory's own dialog carries the flags the prompt starts from.
        const std::unique_ptr<CRQWVC6FileDialog> base(CZelDocManager::CreateFileDialog(bOpenFileDialog));
        m_baseFlags = base->m_ofn.Flags;
        m_baseDefExt = base->GetDefExt().ToUtf8();
        m_baseFilterCount = base->GetFilters().size();
        return new RecordingFileDialog(bOpenFileDialog, &m_seen, m_answer);
    }
    DocPromptSeen m_seen;
    CString m_answer;
    DWORD m_baseFlags = 0;
    std::string m_baseDefExt;
    // Starts at a value the test does not expect, so a count of 0 proves that the factory ran and
    // found no filters.
    size_t m_baseFilterCount = 99;
};

struct DocMgrFilterCase {
    const char* name;
    std::vector<UINT> templates;
    int nGiven;  // index into templates, -1: none
    BOOL bOpen;
    DWORD lFlags;
    std::vector<std::string> filters;
    const char* defExt;
};

TEST(DocManagerPrompt, FiltersDefaultExtensionTitleAndFlags)
{
    DocMgrSetStrings();
    const std::string all = "All Files (*.*)=*.*";
    const std::string kbt = "Template Files (*.kbt)=*.kbt";
    const std::string csv = "Data Files (*.csv)=*.csv";
    // The default extension comes from the first template considered, and only if that template
    // yields a filter. With kTemplateNoExt first and kTemplateCsv second, the csv filter is listed
    // but the default stays empty.
    const DocMgrFilterCase cases[] = {
        {"one template", {kTemplateKbt}, -1, TRUE, OFN_FILEMUSTEXIST, {kbt, all}, "kbt"},
        {"every template in order", {kTemplateKbt, kTemplateCsv}, -1, FALSE, 0, {kbt, csv, all}, "kbt"},
        {"the given template only", {kTemplateKbt, kTemplateCsv}, 1, FALSE, OFN_PATHMUSTEXIST, {csv, all}, "csv"},
        {"first without extension sets no default", {kTemplateNoExt, kTemplateCsv}, -1, TRUE, 0, {csv, all}, ""},
        {"first without filter name sets no default", {kTemplateNoName, kTemplateKbt}, -1, TRUE, 0, {kbt, all}, ""},
        {"no extension: all files only", {kTemplateNoExt}, -1, TRUE, 0, {all}, ""},
        {"given template without extension", {kTemplateKbt, kTemplateNoExt}, 1, TRUE, 0, {all}, ""},
        {"no templates", {}, -1, FALSE, 0, {all}, ""},
    };
    for (const DocMgrFilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before mgr and therefore destroyed after it, so the raw template pointers held
        // by the manager stay valid for its whole life.
        std::vector<std::unique_ptr<CMultiDocTemplate>> owned;
        RecordingDocManager mgr;
        for (UINT id : c.templates) {
            owned.push_back(std::make_unique<CMultiDocTemplate>(id, nullptr, nullptr, nullptr));
            mgr.AddDocTemplate(owned.back().get());
        }
        CString fileName = u"/data/proposed.kbt";
        CDocTemplate* pGiven = c.nGiven >= 0 ? owned[static_cast<size_t>(c.nGiven)].get() : nullptr;
        // m_answer is left empty, so the dialog reports a cancel and the prompt returns FALSE in
        // every case.
        EXPECT_FALSE(mgr.DoPromptFileName(fileName, kPromptTitle, c.lFlags, c.bOpen, pGiven));

        EXPECT_EQ(mgr.m_baseFlags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        EXPECT_EQ(mgr.m_baseDefExt, "");
        EXPECT_EQ(mgr.m_baseFilterCount, 0u);
        const DocPromptSeen& s = mgr.m_seen;
        // Stops the test here if no dialog was shown, since the checks below would then compare a
        // record that was not filled in.
        ASSERT_TRUE(s.bShown);
        EXPECT_TRUE(s.bDeleted);
        EXPECT_EQ(s.bOpen, c.bOpen != FALSE);
        EXPECT_EQ(s.filters, c.filters);
        // The extension is passed on without its dot: ".kbt" in the resource becomes "kbt".
        EXPECT_EQ(s.defExt, c.defExt);
        // Filter numbers start at 1, so this selects the first filter in the list.
        EXPECT_EQ(s.filterIndex, 1u);
        EXPECT_EQ(s.title, "Open Template");
        // The caller's flags are added to the starting ones and replace none of them.
        EXPECT_EQ(s.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | c.lFlags);
        EXPECT_EQ(s.proposed, "/data/proposed.kbt");
        EXPECT_EQ(fileName.ToUtf8(), "/data/proposed.kbt");  // cancelled: unchanged
    }
}

struct DocMgrAnswerCase {
    const char* name;
    BOOL bOpen;
    DWORD lFlags;
    std::string answer;  // relative to the folder; empty cancels
    BOOL bResult;
    std::string fileName;  // relative to the folder, "=" the proposed name
};

TEST(DocManagerPrompt, AnswersOfTheControlsLibraryDialog)
{
    DocMgrSetStrings();
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    // The open case asks for OFN_FILEMUSTEXIST, so its file has to be on disk.
    WriteText(dir / "existing.kbt", "x");
    // With the folder and its separator: 259 characters fit the buffer, 260 do not.
    const std::string fitName = std::string(259 - dir.path().size() - 1 - 4, 'f') + ".kbt";
    // In a folder path of 20 characters the name has 235 letters plus ".kbt", and with the
    // separator 20 + 1 + 239 = 260. The subtraction is unsigned, so the folder path must stay well
    // below 254 characters.
    const std::string longName = std::string(260 - dir.path().size() - 1 - 4, 'n') + ".kbt";
    const DocMgrAnswerCase cases[] = {
        {"cancelled", TRUE, OFN_FILEMUSTEXIST, "", FALSE, "="},
        {"open an existing file", TRUE, OFN_FILEMUSTEXIST, "existing.kbt", TRUE, "existing.kbt"},
        {"save takes the default extension", FALSE, 0, "report", TRUE, "report.kbt"},
        {"save keeps its own extension", FALSE, 0, "report.csv", TRUE, "report.csv"},
        {"a path of 259 characters fits", FALSE, 0, fitName, TRUE, fitName},
        {"a path of 260 characters does not fit", FALSE, 0, longName, FALSE, "="},
    };
    for (const DocMgrAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMultiDocTemplate tmpl(kTemplateKbt, nullptr, nullptr, nullptr);
        // The plain manager is used here, so the answer passes through the controls library's own
        // dialog, including its handling of the default extension.
        CZelDocManager mgr;
        mgr.AddDocTemplate(&tmpl);
        CUiScript script([](const CString& step) { ADD_FAILURE() << "unexpected step " << step.ToUtf8(); });
        // The answer is queued before the prompt runs. An empty string stands for Cancel.
        script.AnswerFileDialog(c.answer.empty() ? CString() : CString::FromUtf8(dir / c.answer));
        const CString proposed = CString::FromUtf8(dir / "proposed.kbt");
        CString fileName = proposed;
        EXPECT_EQ(mgr.DoPromptFileName(fileName, kPromptTitle, c.lFlags, c.bOpen, nullptr), c.bResult);
        // A refused path must leave the caller's name alone, just as a cancel does.
        EXPECT_EQ(fileName.ToUtf8(), c.fileName == "=" ? proposed.ToUtf8() : dir / c.fileName);
        // No answer may be left over. For the path that is too long this shows that the dialog did
        // run and that the refusal came after it.
        EXPECT_EQ(script.Pending(), 0u);
    }
}

}  // namespace
