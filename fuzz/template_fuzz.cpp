// Templates: whatever loads draws its first page for the first record and saves, and what was
// saved loads again with as many pages. A save that fails leaves the file it would have
// replaced as it was, and nothing beside it.
#include "fuzz_support.h"

#include "dc.h"
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// The data file the seed templates are bound to, found beside the template when its stored
// path names nothing.
const char kCsv[] = "Name,Order,Amount,City,Country\nAda,1001,12.50,Lyon,FR\nBo,1002,7,Oslo,NO\n";
const char kOldFile[] = "the file a failed save must leave alone";

std::set<std::string> Entries()
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fuzz::Scratch()))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteFile(fuzz::ScratchPath("sample.csv"), kCsv, sizeof(kCsv) - 1);
    GdiEnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString strInput = fuzz::WriteInput("input.kbt", data, size);
    const std::string saved = fuzz::ScratchPath("saved.kbt");
    fuzz::WriteFile(saved, kOldFile, sizeof(kOldFile) - 1);
    const std::set<std::string> before = Entries();

    int nPages = 0;
    BOOL bSaved = FALSE;
    {
        CExtTabModelManager tmpl;
        if (!tmpl.LoadFromFile(strInput))
            return 0;
        nPages = tmpl.GetPageCount();
        // The numbers the template holds reach the drawing; the picture is clipped to a
        // small one, whatever the page's size.
        CRecordPageRenderer renderer(tmpl);
        if (renderer.IsValid() && renderer.SetSheet(renderer.GetSheetCount() > 0 ? 0 : -1)) {
            const CSize size = renderer.GetPageSize();
            CImageDC dc(std::clamp<LONG>(size.cx, 1, 640), std::clamp<LONG>(size.cy, 1, 640));
            renderer.Draw(&dc);
            renderer.SetSheet(-1);
        }
        bSaved = tmpl.SaveToFile(CString::FromUtf8(saved));
    }
    if (Entries() != before)
        fuzz::Fail("the save left a file beside the template");
    if (!bSaved) {
        std::ifstream in(saved, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != kOldFile)
            fuzz::Fail("a failed save changed the file it would have replaced");
        return 0;
    }
    CExtTabModelManager back;
    if (!back.LoadFromFile(CString::FromUtf8(saved)))
        fuzz::Fail("the template saved after loading does not load");
    if (back.GetPageCount() != nPages)
        fuzz::Fail("the saved template has %d pages instead of %d", back.GetPageCount(), nPages);
    return 0;
}
