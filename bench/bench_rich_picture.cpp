// Texts and pictures per record: 20 rich texts of five data fields merged and drawn for each
// record (the target is under 5 ms a record; each value text is read once, every record merges
// a copy), and a 2,000 x 2,000 colour-keyed picture drawn the first time (its masks built) and
// again (the masks kept; the target is at least 5 times faster).
#include "dc.h"
#include "picture/foimageshape.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"
#include "text/foprichshape.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shapes are laid out four to a row at a pitch of 250 x 240, so 20 of them make five rows and
// exactly fill the 1000 x 1200 bitmap. A larger count needs a taller bitmap, or the extra texts
// fall outside it.
constexpr int kBenchRichShapes = 20;
// Used for the picture, the shape's rectangle and the bitmap alike, so the picture is drawn at one
// image pixel per unit.
constexpr int kBenchPictureSide = 2000;

// A page in data mode whose fields take the values of the current record.
class BenchRecordPage : public FOPageModelHooks {
public:
    int GetRotateHandleDistance() const override { return 14; }
    int GetHandleSize() const override { return 8; }
    void SetBoundsChanged(int) override {}
    void InvalidateBounds() override {}
    FOCanvasHooks* GetFirstObserver() override { return nullptr; }
    int IsSubstitutionOn() const override { return 1; }
    void SetSubstitutionOn(int) override {}
    void GetVariableText(CString& strText, const CString& strName) override
    {
        // An unknown name yields an empty text and adds no entry to the map.
        auto it = m_values.find(strName);
        strText = it == m_values.end() ? CString() : it->second;
    }
    void ConvertToPixelsX(double& dResult, double dValue) override { dResult = dValue; }
    void ConvertToPixelsX(int, double&, int) override {}
    void SetDirtyValue(int) override {}
    BOOL IsDesignMode() override { return FALSE; }

    // Overwrites the same five keys, F1 to F5, which the rich texts name in brackets, so the map
    // stays at five entries however many records run. For record 3, F2 becomes "value 2 of record
    // 3".
    void SetRecord(int nRecord)
    {
        for (int f = 1; f <= 5; ++f) {
            CString strName, strValue;
            strName.Format(u"F%d", f);
            strValue.Format(u"value %d of record %d", f, nRecord);
            m_values[strName] = strValue;
        }
    }

    std::map<CString, CString> m_values;
};

// Lets unique_ptr give back a reference instead of deleting the shape. It pairs with the AddRef
// made right after each new.
struct BenchShapeRelease {
    void operator()(CFODrawShape* p) const { p->Release(); }
};

void BM_RichTextsPerRecord(benchmark::State& state)
{
    CImageDC dc(1000, 1200);
    // Declared before the shapes, so it is destroyed after them and their model pointer stays
    // valid until they are released.
    BenchRecordPage page;
    std::vector<std::unique_ptr<CFOPRichEditShape, BenchShapeRelease>> shapes;
    for (int i = 0; i < kBenchRichShapes; ++i) {
        auto* p = new CFOPRichEditShape;
        p->AddRef();
        // Column, then row: shape 7 lands at x = 3 * 250 = 750, y = 1 * 240 = 240.
        const int x = i % 4 * 250, y = i / 4 * 240;
        p->CreateInView(CRect(x, y, x + 240, y + 230), nullptr,
                        CString(u"{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red200\\green0\\blue0;}"
                                u"\\f0\\fs20 Dear {\\b [F1]} of {\\cf1 [F2]},\\par your order [F3] ships on "
                                u"{\\i [F4]} to [F5].\\par\\qc Thank you.}"));
        p->SetModel(&page);
        shapes.emplace_back(p);
    }
    int nRecord = 0;
    for (auto _ : state) {
        // The number rises with every iteration, so no record's texts match those of the one
        // before and each pass has new values to merge.
        page.SetRecord(++nRecord);
        for (auto& p : shapes)
            p->OnDraw(&dc);
        dc.Flush();
    }
    // One item is one record, that is, all 20 texts.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RichTextsPerRecord)->Unit(benchmark::kMillisecond);

struct BenchPicture {
    BenchPicture()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string that ends
        // in them.
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-picture-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        folder = tmpl;
        // Stripes of the key colour over a gradient.
        QImage image(kBenchPictureSide, kBenchPictureSide, QImage::Format_RGB32);
        // Cells of 50 x 50 pixels form diagonal stripes: in the top row x = 0 to 49 is key colour,
        // 50 to 149 gradient, 150 to 199 key colour again. The gradient's blue is fixed at 128 and
        // the key's is 30, so no gradient pixel can match the key by chance.
        for (int y = 0; y < kBenchPictureSide; ++y)
            for (int x = 0; x < kBenchPictureSide; ++x)
                image.setPixel(x, y, (x / 50 + y / 50) % 3 == 0 ? qRgb(10, 200, 30) : qRgb(x % 256, y % 256, 128));
        const std::string path = folder + "/keyed.png";
        // PNG is lossless, which keeps the key pixels exact for the colour match.
        if (!image.save(QString::fromStdString(path), "PNG"))
            std::abort();
        shape.reset(new CFOImageShape);
        shape->AddRef();
        shape->Create(CRect(0, 0, kBenchPictureSide, kBenchPictureSide), CString());
        if (!shape->LoadImageFile(CString::FromUtf8(path), 4, 0xFFFFFF))
            std::abort();
        shape->SetPosition(CRect(0, 0, kBenchPictureSide, kBenchPictureSide));
        shape->SetTransparent(TRUE);
        // Must name the same colour as the stripes. RGB and qRgb order their bytes differently, so
        // the two values are not interchangeable.
        shape->SetTransparentColor(RGB(10, 200, 30));
    }
    ~BenchPicture()
    {
        // Releases the shape before the folder with its picture file is removed.
        shape.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    std::unique_ptr<CFOImageShape, BenchShapeRelease> shape;
};

void BM_KeyedPictureFirstDraw(benchmark::State& state)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(kBenchPictureSide, kBenchPictureSide);
    BenchPicture picture;
    const CRect rc(0, 0, kBenchPictureSide, kBenchPictureSide);
    for (auto _ : state) {
        // The colour is the one already set, so the measurement relies on the setter dropping the
        // masks even for an equal value. Otherwise only the first iteration would build them.
        picture.shape->SetTransparentColor(RGB(10, 200, 30));  // drops the masks
        picture.shape->DrawImage(&dc, rc);
        dc.Flush();
    }
    if (!picture.shape->HasMasks())
        state.SkipWithError("the picture was drawn without its masks");
}
BENCHMARK(BM_KeyedPictureFirstDraw)->Unit(benchmark::kMillisecond);

void BM_KeyedPictureDrawnAgain(benchmark::State& state)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(kBenchPictureSide, kBenchPictureSide);
    BenchPicture picture;
    const CRect rc(0, 0, kBenchPictureSide, kBenchPictureSide);
    // The untimed first draw builds the masks, and nothing in the loop sets the colour again, so
    // the timed draws can reuse them.
    picture.shape->DrawImage(&dc, rc);
    for (auto _ : state) {
        picture.shape->DrawImage(&dc, rc);
        dc.Flush();
    }
    if (!picture.shape->HasMasks())
        state.SkipWithError("the picture was drawn without its masks");
}
BENCHMARK(BM_KeyedPictureDrawnAgain)->Unit(benchmark::kMillisecond);

}  // namespace
