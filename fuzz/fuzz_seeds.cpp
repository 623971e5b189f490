// Writes the first inputs of every fuzz target, made by the project's own code and by small
// writers of the file layouts here:
//
//   fuzz_seeds OUTDIR      (OUTDIR/<target>/<name> for each target)
#include "fuzz_support.h"

#include "express/pxexpressdata.h"
#include "express/pxexpresskinds.h"
#include "express/pxexpressmanager.h"
#include "gdiobj.h"
#include "imagecodec.h"
#include "manager/extabmodelmanager.h"
#include "netmessage.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"
#include "xls_book.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <sqlite3.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Set from argv[1] in main before any generator runs; a relative path stays relative to the
// working directory.
std::string g_out;
// Counts calls to Seed, not distinct files: a repeated target and name overwrites the earlier file
// yet counts again.
int g_nWritten = 0;

// Both shorter overloads end here. The folder is made on each call, which does nothing once it
// exists, and WriteFile aborts the program on a failed write, so a counted seed was written.
void Seed(const std::string& target, const std::string& name, const void* data, std::size_t size)
{
    const std::string dir = g_out + "/" + target;
    std::filesystem::create_directories(dir);
    fuzz::WriteFile(dir + "/" + name, data, size);
    ++g_nWritten;
}
void Seed(const std::string& target, const std::string& name, const Bytes& b) { Seed(target, name, b.data(), b.size()); }
// Takes the length from the string, so zero bytes inside it reach the file.
void Seed(const std::string& target, const std::string& name, const std::string& s) { Seed(target, name, s.data(), s.size()); }

// A file that cannot be opened gives an empty result and no error, so callers check the step that
// wrote it first.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CString U(const std::string& s) { return CString::FromUtf8(s); }

// Overwrites in place, low byte first: 0x1234 becomes 34 12. Both bytes must already exist in v,
// and higher bits of x are dropped.
void Put16(Bytes& v, std::size_t at, unsigned x) { v[at] = BYTE(x), v[at + 1] = BYTE(x >> 8); }
void Put32(Bytes& v, std::size_t at, unsigned long x)
{
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = BYTE(x >> (8 * i));
}
// The two arguments must be different vectors, since insert may not read from the vector it grows.
void Append(Bytes& v, const Bytes& more) { v.insert(v.end(), more.begin(), more.end()); }

// ---- Templates

const char kCsv[] = "Name,Order,Amount,City,Country\n"
                    "Ada,1001,12.50,Lyon,FR\n"
                    "Bo,1002,7,Oslo,NO\n"
                    "\"Chen, Li\",1003,\"1,200.00\",Taipei,TW\n";

// Goes through a scratch file, so the seed holds exactly the bytes SaveToFile produced. The name
// serves for both the scratch file and the seed.
void SaveTemplate(CExtTabModelManager& tmpl, const std::string& name)
{
    const std::string path = fuzz::ScratchPath(name);
    if (!tmpl.SaveToFile(U(path)))
        fuzz::Fail("cannot save the template %s", name.c_str());
    Seed("fuzz_template", name, ReadAll(path));
}

// One page of text lines bound to the fields, an expression and the record counters.
void BoundTemplate(const std::string& csv)
{
    CExtTabModelManager tmpl;
    // The CSV file must already be on disk; any result other than 1 ends the run.
    if (tmpl.GetSourceManager().AddNewVDPConnect(U(csv)) != 1)
        fuzz::Fail("cannot open %s", csv.c_str());
    tmpl.GetTemplateProperty().DocTitle = u"Order confirmation";
    auto* pGreeting = new CPXExpressBase;
    pGreeting->SetName(u"Greeting");
    pGreeting->GetValueFormat().m_strPrefix = u"Thank you for your order.";
    tmpl.GetExpressManager().SetExpression(u"Greeting", pGreeting);
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Confirmation"));
    pPage->SetCanvasSize(CRect(0, 0, 640, 320));
    const char16_t* const captions[] = {u"Dear [Name],", u"[Greeting]", u"Order [Order]: [Amount] EUR",
                                        u"Record [RECORD_NR] of [RECORD_COUNT]"};
    // Tops run 24, 72, 120, 168 with a height of 36, so the last line ends at 204, inside the
    // canvas height of 320.
    int nTop = 24;
    for (const char16_t* pszCaption : captions) {
        CFODrawShape* pShape = pPage->AddNewShape(2, CRect(32, nTop, 608, nTop + 36));
        if (!pShape)
            fuzz::Fail("no text shape");
        pShape->SetCaption(pszCaption);
        pShape->SetWithLabel(1);
        pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 14.0f);
        pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
        nTop += 48;
    }
    SaveTemplate(tmpl, "bound.kbt");
}

// Expressions of every kind on a page of two shapes.
void ExpressionTemplate()
{
    CExtTabModelManager tmpl;
    CPXExpressManager& m = tmpl.GetExpressManager();
    const std::pair<const char16_t*, CPXExpressBase*> kinds[] = {
        {u"Constant", new CPXExpressConstant}, {u"Date", new CPXExpressDate},         {u"Time", new CPXExpressTime},
        {u"Serial", new CPXExpressSerial},     {u"Random", new CPXExpressRandom},     {u"Field", new CPXExpressDB},
        {u"Run", new CPXExpressFieldPos},      {u"Typed", new CPXExpressScreen},      {u"Script", new CPXExpressScript},
        {u"Sum", new CPXExpressCalculate},     {u"Shared", new CPXExpressShare},      {u"System", new CPXExpressSystem},
        {u"User", new CPXExpressUserInfo},     {u"Files", new CPXExpressFileCount},
    };
    for (const auto& [name, pExpress] : kinds) {
        // The object's own name and the key it is registered under are kept the same; captions
        // such as [Constant] below refer to that text.
        pExpress->SetName(name);
        m.SetExpression(name, pExpress);
    }
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Values"));
    pPage->AddNewShape(2, CRect(10, 10, 300, 40))->SetCaption(u"[Constant] [Date] [Serial]");
    pPage->AddNewShape(1, CRect(10, 60, 300, 120));
    tmpl.NewPage(u"Second");
    SaveTemplate(tmpl, "expressions.kbt");
}

// Every kind of shape a template page makes, a band of kinds per template.
void ShapeTemplates()
{
    constexpr int kBand = 40;
    // The bands start at 1, 41, 81 and so on up to 961, so types 1 to 1000 are tried. A fresh
    // manager per band keeps the shapes of one band out of the next file.
    for (int nFirst = 1; nFirst < 1000; nFirst += kBand) {
        CExtTabModelManager tmpl;
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Shapes"));
        int nShapes = 0;
        for (int nType = nFirst; nType < nFirst + kBand; ++nType) {
            // Eight cells to a row, counted by shapes made and not by types tried, so a refused
            // type leaves no gap. The ninth shape (nShapes 8) lands at x 20, y 90.
            const int x = 20 + 90 * (nShapes % 8), y = 20 + 70 * (nShapes / 8);
            if (pPage->AddNewShape(nType, CRect(x, y, x + 80, y + 60)))
                ++nShapes;
        }
        // A band in which no type gave a shape writes no seed. The number in the name is the first
        // type tried, not the first one made.
        if (nShapes)
            SaveTemplate(tmpl, "shapes-" + std::to_string(nFirst) + ".kbt");
    }
}

// Every kind of shape a page makes on pages bound to the data, each shape with its own fill,
// line, arrow, shadow and bullet types, so that every fill and line type reaches the drawing of
// the first record; a third of the kinds per template keeps each within the input length.
void DrawnTypesTemplates(const std::string& csv)
{
    // Filled from a throwaway model in its own scope, so that the types which give a shape are
    // known before they are dealt out over the templates.
    std::vector<int> kinds;
    {
        CExtTabModelManager probe;
        auto* pPage = static_cast<CExtTabModel*>(probe.NewPage(u"Kinds"));
        for (int nType = 1; nType < 1000; ++nType)
            if (pPage->AddNewShape(nType, CRect(0, 0, 80, 60)))
                kinds.push_back(nType);
    }
    // Moduli for the property values below. kFillTypes is also the number of cells each page is
    // filled up to.
    constexpr int kFillTypes = 112, kPenStyles = 7, kArrows = 40, kBullets = 10;
    constexpr int kParts = 3;
    for (int nPart = 0; nPart < kParts; ++nPart) {
        CExtTabModelManager tmpl;
        if (tmpl.GetSourceManager().AddNewVDPConnect(U(csv)) != 1)
            fuzz::Fail("cannot open %s", csv.c_str());
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Types"));
        pPage->SetCanvasSize(CRect(0, 0, 960, 960));
        int n = 0;
        // Deals the kinds out like cards: part 0 takes indexes 0, 3, 6, part 1 takes 1, 4, 7. n
        // counts the position within the part and also moves on when a shape is skipped.
        for (std::size_t k = static_cast<std::size_t>(nPart); k < kinds.size(); k += kParts, ++n) {
            // Ten columns by thirteen rows; n = 27 gives column 7, row 2, so x 675, y 150. The
            // last cell ends at 950 by 910, inside the 960 canvas, and n = 130 starts again at the
            // first cell.
            const int x = 10 + 95 * (n % 10), y = 10 + 70 * (n / 10 % 13);
            CFODrawShape* pShape = pPage->AddNewShape(kinds[k], CRect(x, y, x + 85, y + 60), u"[Name]");
            if (!pShape)
                continue;
            // Equals k, the index into the whole list: part 1 with n = 2 gives 7. The values taken
            // from i therefore run on across the three templates, while the fill type uses n and
            // starts at 0 on each page.
            const int i = n * kParts + nPart;
            pShape->SetPropInt(P_ID_BURSHTYPE, n % kFillTypes);
            pShape->SetPropInt(P_ID_PEN_STYLE, i % kPenStyles);
            pShape->SetPropInt(P_ID_STARTARROW, i % kArrows);
            // 7 shares no factor with 40, so the end arrow also passes through all 40 values, but
            // out of step with the start arrow: i = 6 gives start 6 and end 2.
            pShape->SetPropInt(P_ID_ENDARROW, (i * 7) % kArrows);
            pShape->SetPropInt(P_ID_BULLET_TYPE, i % kBullets);
            pShape->SetPropBool(P_ID_SHADOW, i % 3 == 0);
            // 5 shares no factor with 112, so the shadow's fill walks through the same range in
            // another order: n = 30 gives fill 30 and shadow fill 38.
            pShape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, (n * 5) % kFillTypes);
            pShape->SetPropColor(P_ID_BK_COLOR, RGB(200, 220, 240));
            pShape->SetPropColor(P_ID_PATTERNCOLOR, RGB(40, 60, 90));
            pShape->SetWithLabel(1);
        }
        // Every fill type on each page: those the kinds did not reach, on rectangles.
        for (; n < kFillTypes; ++n) {
            // The same grid as above; n carries on from the kinds, so the rectangles take the
            // cells after them. With 112 or more kinds in a part this loop does not run.
            const int x = 10 + 95 * (n % 10), y = 10 + 70 * (n / 10 % 13);
            if (CFODrawShape* pShape = pPage->AddNewShape(1, CRect(x, y, x + 85, y + 60)))
                pShape->SetPropInt(P_ID_BURSHTYPE, n);
        }
        SaveTemplate(tmpl, "drawn-types-" + std::to_string(nPart + 1) + ".kbt");
    }
}

void Templates()
{
    const std::string csv = fuzz::ScratchPath("sample.csv");
    // Must come before the two builders that connect to this file. sizeof counts the literal's
    // closing zero, hence the minus one.
    fuzz::WriteFile(csv, kCsv, sizeof(kCsv) - 1);
    BoundTemplate(csv);
    DrawnTypesTemplates(csv);
    ExpressionTemplate();
    ShapeTemplates();
    CExtTabModelManager empty;
    empty.NewPage(CString());
    SaveTemplate(empty, "one-page.kbt");
}

// ---- Pictures

// A small picture with a gradient, a border and a transparent corner.
QImage Picture(int w = 13, int h = 7)
{
    // A new QImage has undefined pixels, so the loops set each one. Alpha is 0 where x + y < 3,
    // six pixels in the corner, and their colour values are still stored. At 13 wide, a 1-bit row
    // ends partway through a byte.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x ^ y) * 16 % 256, x + y < 3 ? 0 : 255));
    return image;
}

// A quality of -1 leaves the choice to Qt's writer. A format Qt has no writer for makes write fail
// and ends the run, so no seed is silently left out.
Bytes Encode(const QImage& image, const char* format, int quality = -1, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        fuzz::Fail("cannot write a %s picture", format);
    return Bytes(bytes.begin(), bytes.end());
}

// Calls with the same extension share one scratch path, so the bytes are read back before the next
// call. The path's extension is all that this call says about the format.
Bytes SavedFrames(const std::vector<QImage>& frames, const char* ext)
{
    const std::string path = fuzz::ScratchPath(std::string("frames.") + ext);
    if (!GdiSaveImageFrames(frames, U(path)))
        fuzz::Fail("cannot write %s", path.c_str());
    return ReadAll(path);
}

// The layout of a PCX file: the header, then each line's planes run-length coded.
Bytes Pcx(int bpp, int planes, int w, int h, const std::vector<Bytes>& planeLines, const Bytes& palette256 = {})
{
    // The first line's length is written to the header for all of them, so every entry must have
    // the same length. Entries are ordered by row and, within a row, by plane.
    const int lineBytes = int(planeLines.empty() ? 0 : planeLines[0].size());
    Bytes v(128, 0);
    v[0] = 0x0A, v[1] = 5, v[2] = 1, v[3] = BYTE(bpp);
    // PCX stores the last column and row, not the size: a width of 11 is written as 10.
    Put16(v, 8, unsigned(w - 1));
    Put16(v, 10, unsigned(h - 1));
    Put16(v, 12, 72);
    Put16(v, 14, 72);
    for (int i = 0; i < 16; ++i) {
        v[16 + 3 * i] = BYTE(i * 17);
        v[17 + 3 * i] = BYTE(255 - i * 17);
        v[18 + 3 * i] = BYTE(i * 5);
    }
    v[65] = BYTE(planes);
    Put16(v, 66, unsigned(lineBytes));
    Put16(v, 68, 1);
    for (const Bytes& line : planeLines)
        for (std::size_t i = 0; i < line.size();) {
            // A run stops at 63 because the count has only the low six bits of its byte, and it
            // never crosses into the next plane line.
            std::size_t run = 1;
            while (i + run < line.size() && run < 63 && line[i + run] == line[i])
                ++run;
            // A byte of 0xC0 or more would be read as a count, so it gets one even when it stands
            // alone: 0xC8 is written C1 C8. Three bytes of 05 become C3 05, and a single 05 stays
            // as it is.
            if (run > 1 || line[i] >= 0xC0)
                v.push_back(BYTE(0xC0 | run));
            v.push_back(line[i]);
            i += run;
        }
    // The 256-colour palette sits at the very end, after a 0x0C marker byte; without a palette the
    // file ends with the picture data.
    if (!palette256.empty()) {
        v.push_back(0x0C);
        Append(v, palette256);
    }
    return v;
}

// A grey TIFF of one stored byte stating the size (a small file asking for a huge picture).
Bytes TiffStating(std::uint32_t w, std::uint32_t h)
{
    // Each entry is tag, type and value, in the ascending tag order TIFF asks for. Type 3 is a
    // 16-bit value, type 4 a 32-bit one. The 0 beside tag 273 is not written; the loop below puts
    // the pixel byte's offset there.
    const std::uint32_t entries[][3] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                        {273, 4, 0}, {277, 3, 1}, {278, 4, h}, {279, 4, 1}};
    const std::size_t n = std::size(entries);
    // Header, entry count, nine entries of 12 bytes, a zero link meaning no further directory, and
    // one pixel byte: 123 bytes, with the pixel at offset 122.
    Bytes b(8 + 2 + 12 * n + 4 + 1, 0);
    auto put = [&b](std::size_t at, std::uint32_t v, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            b[at + i] = BYTE(v >> (8 * i));
    };
    // "II" declares low byte first, which is the order put writes in; the two must change
    // together.
    b[0] = b[1] = 'I';
    put(2, 42, 2);
    put(4, 8, 4);
    put(8, std::uint32_t(n), 2);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 10 + 12 * i;
        put(at, entries[i][0], 2);
        put(at + 2, entries[i][1], 2);
        put(at + 4, 1, 4);
        // A 16-bit value takes the first two bytes of the four-byte value field, and the rest
        // stays zero.
        put(at + 8, entries[i][0] == 273 ? std::uint32_t(b.size() - 1) : entries[i][2], entries[i][1] == 3 ? 2 : 4);
    }
    return b;
}

void PcxSeeds()
{
    const int w = 11, h = 5;
    // Plane k holds bit k of each pixel's colour. With four planes, colour 5 (binary 0101) sets
    // the pixel's bit in planes 0 and 2. The leftmost pixel is the highest bit, so x = 9 is 0x40
    // in the second byte.
    for (int planes : {1, 4}) {
        std::vector<Bytes> lines;
        for (int y = 0; y < h; ++y)
            for (int k = 0; k < planes; ++k) {
                Bytes line(std::size_t((w + 7) / 8), 0);
                for (int x = 0; x < w; ++x)
                    if ((((x + y) % (planes == 1 ? 2 : 16)) >> k) & 1)
                        line[std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
                lines.push_back(line);
            }
        Seed("fuzz_picture_pcx", "bits1-planes" + std::to_string(planes) + ".pcx", Pcx(1, planes, w, h, lines));
    }
    std::vector<Bytes> indexed, rgb;
    Bytes palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = BYTE(i * 7);
    for (int y = 0; y < h; ++y) {
        // Eleven pixels and one zero byte, as PCX wants an even number of bytes per line.
        Bytes line(w + 1, 0);
        for (int x = 0; x < w; ++x)
            line[std::size_t(x)] = BYTE(x * 20 + y);
        // One line per row for the indexed picture. The 24-bit one gets the same line for all
        // three planes, so its red, green and blue are equal.
        indexed.push_back(line);
        for (int k = 0; k < 3; ++k)
            rgb.push_back(line);
    }
    Seed("fuzz_picture_pcx", "bits8.pcx", Pcx(8, 1, w, h, indexed, palette));
    Seed("fuzz_picture_pcx", "bits24.pcx", Pcx(8, 3, w, h, rgb));
}

// A map length other than zero also sets the flag that a colour map follows the header. Fields not
// set here, such as the picture's origin and the ID length, stay zero.
Bytes TgaHeader(int type, int w, int h, int depth, int desc, int mapLength = 0, int mapBits = 0)
{
    Bytes v(18, 0);
    v[1] = mapLength ? 1 : 0;
    v[2] = BYTE(type);
    Put16(v, 5, unsigned(mapLength));
    v[7] = BYTE(mapBits);
    Put16(v, 12, unsigned(w));
    Put16(v, 14, unsigned(h));
    v[16] = BYTE(depth);
    v[17] = BYTE(desc);
    return v;
}

void TgaSeeds()
{
    const int w = 6, h = 4;
    for (int depth : {16, 24, 32}) {
        // In the last header byte 0x20 puts the top row first, and the 8 in 0x28 states eight
        // alpha bits, used at depth 32 alone. The run-length files pass 0, so their rows go bottom
        // up.
        Bytes v = TgaHeader(2, w, h, depth, depth == 32 ? 0x28 : 0x20);
        for (int i = 0; i < w * h * depth / 8; ++i)
            v.push_back(BYTE(i * 13));
        Seed("fuzz_picture_tga", "true" + std::to_string(depth) + ".tga", v);
        // Run-length coded: a run packet, then a raw packet for the rest of each line.
        Bytes r = TgaHeader(10, w, h, depth, 0);
        for (int y = 0; y < h; ++y) {
            // TGA packets store the count less one: 0x80 | 2 repeats the next pixel three times.
            r.push_back(BYTE(0x80 | 2));
            for (int b = 0; b < depth / 8; ++b)
                r.push_back(BYTE(y * 40 + b));
            // w - 4 is 2, a raw packet of three pixels, so 3 + 3 fills the six-pixel line.
            // Changing the run above means changing this count and the byte loop below together.
            r.push_back(BYTE(w - 4));
            for (int i = 0; i < (w - 3) * depth / 8; ++i)
                r.push_back(BYTE(i * 29 + y));
        }
        Seed("fuzz_picture_tga", "rle" + std::to_string(depth) + ".tga", r);
    }
    Bytes mapped = TgaHeader(1, w, h, 8, 0, 16, 24);
    for (int i = 0; i < 16 * 3; ++i)
        mapped.push_back(BYTE(i * 5));
    // The indexes stay below 16, the number of map entries written just before them.
    for (int i = 0; i < w * h; ++i)
        mapped.push_back(BYTE(i % 16));
    Seed("fuzz_picture_tga", "mapped8.tga", mapped);
    Bytes gray = TgaHeader(11, w, h, 8, 0);
    for (int y = 0; y < h; ++y) {
        gray.push_back(BYTE(0x80 | (w - 1)));
        gray.push_back(BYTE(y * 60));
    }
    Seed("fuzz_picture_tga", "gray-rle.tga", gray);
}

// An icon of one w x w image of the depth: header, colour table, colour rows, mask rows.
Bytes Icon(int w, int bits)
{
    const std::size_t colors = bits <= 8 ? (1u << bits) : 0;
    // Rows are padded to four bytes: at width 16 a 1-bit row takes 4 bytes, a 24-bit row 48, and a
    // mask row 4.
    const std::size_t colorRow = std::size_t((bits * w + 31) / 32 * 4), maskRow = std::size_t((w + 31) / 32 * 4);
    Bytes img(40 + 4 * colors + (colorRow + maskRow) * std::size_t(w), 0);
    Put32(img, 0, 40);
    Put32(img, 4, unsigned(w));
    // The height in an icon's bitmap header counts the colour rows and the mask rows, so a
    // 16-pixel icon states 32.
    Put32(img, 8, unsigned(2 * w));
    Put16(img, 12, 1);
    Put16(img, 14, unsigned(bits));
    for (std::size_t i = 0; i < colors; ++i)
        img[40 + 4 * i] = BYTE(i * 37), img[41 + 4 * i] = BYTE(i * 11), img[42 + 4 * i] = BYTE(255 - i);
    // Points into img, as mask does below, so img must not grow from here until both are filled.
    BYTE* color = img.data() + 40 + 4 * colors;
    for (std::size_t i = 0; i < colorRow * std::size_t(w); ++i)
        color[i] = BYTE(i * 7);
    BYTE* mask = color + colorRow * std::size_t(w);
    for (int y = 0; y < w; ++y)
        mask[std::size_t(y) * maskRow] = 0xF0;
    Bytes file(6 + 16, 0);
    Put16(file, 2, 1);
    Put16(file, 4, 1);
    // Sizes are single bytes here, so a width of 256 would be stored as 0, which the icon format
    // reads as 256.
    file[6] = BYTE(w), file[7] = BYTE(w);
    Put16(file, 10, 1);
    Put16(file, 12, unsigned(bits));
    Put32(file, 14, img.size());
    // The image starts right after the 6-byte header and the one 16-byte directory entry.
    Put32(file, 18, 22);
    Append(file, img);
    return file;
}

// Writes the PNG chunk layout, with numbers high byte first, unlike Put32. The length counts the
// data alone, without type or checksum, and type must have at least four characters.
void MngChunk(Bytes& v, const char* type, const Bytes& data)
{
    const std::uint32_t n = std::uint32_t(data.size());
    v.insert(v.end(), {BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n)});
    v.insert(v.end(), type, type + 4);
    Append(v, data);
    const std::uint32_t crc = crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4), data.data(), uInt(data.size()));
    v.insert(v.end(), {BYTE(crc >> 24), BYTE(crc >> 16), BYTE(crc >> 8), BYTE(crc)});
}

// Three PNG frames with frame records and a background between them.
Bytes Mng()
{
    Bytes v = {0x8A, 0x4D, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes mhdr(28, 0);
    // Each index is the low byte of a big-endian 32-bit field. 13 and 7 repeat Picture's default
    // size and must follow it if that changes.
    mhdr[3] = 13, mhdr[7] = 7, mhdr[11] = 50;  // width, height, ticks per second
    MngChunk(v, "MHDR", mhdr);
    for (int i = 0; i < 3; ++i) {
        // The first frame has no record before it. The last four bytes are the delay in ticks: 5
        // and then 10, which at 50 ticks a second is 0.1 s and 0.2 s.
        if (i)
            MngChunk(v, "FRAM", {1, 0, 2, 0, 0, 0, 0, 0, 0, BYTE(5 * i)});
        if (i == 2)
            MngChunk(v, "BACK", {0, 0, 0, 0, 0, 0});
        QImage frame = Picture();
        frame.invertPixels();
        const Bytes png = Encode(i == 1 ? frame : Picture(), "PNG");
        // Drops the eight-byte PNG signature, since only the chunks from IHDR to IEND belong
        // inside an MNG stream.
        v.insert(v.end(), png.begin() + 8, png.end());
    }
    MngChunk(v, "MEND", {});
    return v;
}

void Pictures()
{
    const QImage picture = Picture();
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    // The order matters: the JPEG loop below takes the grey picture as forms[3].
    const std::pair<const char*, QImage> forms[] = {
        {"argb", picture},
        {"rgb", opaque},
        {"indexed", opaque.convertToFormat(QImage::Format_Indexed8)},
        {"gray", opaque.convertToFormat(QImage::Format_Grayscale8)},
        {"mono", opaque.convertToFormat(QImage::Format_Mono)},
    };
    for (const auto& [name, image] : forms) {
        const std::string stem = name;
        Seed("fuzz_picture_bmp", stem + ".bmp", Encode(image, "BMP"));
        Seed("fuzz_picture_png", stem + ".png", Encode(image, "PNG"));
        Seed("fuzz_picture_frames", stem + ".png", Encode(image, "PNG"));
    }
    Seed("fuzz_picture_png", "rgba64.png", Encode(picture.convertToFormat(QImage::Format_RGBA64), "PNG"));
    Seed("fuzz_picture_frames", "rgb.bmp", Encode(opaque, "BMP"));
    // JPEG has no alpha channel, so these start from the opaque picture. The braced list needs all
    // its tuples to be of one type.
    for (const auto& [name, image, progressive] : {std::tuple{"color", opaque, false}, std::tuple{"progressive", opaque, true},
                                                   std::tuple{"gray", forms[3].second, false}}) {
        Seed("fuzz_picture_jpg", std::string(name) + ".jpg", Encode(image, "JPEG", 80, progressive));
        Seed("fuzz_picture_frames", std::string(name) + ".jpg", Encode(image, "JPEG", 80, progressive));
    }
    QImage second = picture;
    second.invertPixels();
    Seed("fuzz_picture_gif", "one.gif", SavedFrames({picture}, "gif"));
    Seed("fuzz_picture_gif", "two.gif", SavedFrames({picture, second}, "gif"));
    Seed("fuzz_picture_frames", "two.gif", SavedFrames({picture, second}, "gif"));
    Seed("fuzz_picture_frames", "pages.tif", SavedFrames({opaque, second}, "tif"));
    // A file of 123 bytes that claims 3,600,000,000 pixels.
    Seed("fuzz_picture_frames", "tiny-huge.tif", TiffStating(60000, 60000));
    for (int bits : {1, 4, 8, 24, 32})
        Seed("fuzz_picture_ico", "bits" + std::to_string(bits) + ".ico", Icon(16, bits));
    PcxSeeds();
    TgaSeeds();
    Seed("fuzz_picture_mng", "three.mng", Mng());
}

// ---- Data sources

void Sqlite(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        fuzz::Fail("cannot make %s", path.c_str());
    // Covers a blob starting with a zero byte, a NULL in a number column, text kept as text in a
    // BLOB column, and a view that selects just Bo's row (qty 7).
    const char* sql = "CREATE TABLE orders(name TEXT, amount REAL, qty INTEGER, note BLOB);"
                      "INSERT INTO orders VALUES('Ada', 12.5, 3, x'00ff'), ('Bo', NULL, 7, 'x');"
                      "CREATE VIEW big AS SELECT * FROM orders WHERE qty > 5;";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fuzz::Fail("cannot fill %s: %s", path.c_str(), sqlite3_errmsg(db));
    // Closed before the caller reads the file back, so the bytes are those of a finished database.
    sqlite3_close(db);
}

void Data()
{
    Seed("fuzz_data_csv", "comma.csv", kCsv, sizeof(kCsv) - 1);
    // Has a separator inside quotes and a last row of two fields under three columns.
    Seed("fuzz_data_csv", "semicolon.csv", std::string("a;b;c\r\n1;\"x;y\";3\r\n4;5\r\n"));
    Seed("fuzz_data_csv", "tab.csv", std::string("\xEF\xBB\xBFname\tcity\nZo\xC3\xAB\tK\xC3\xB6ln\n"));
    // The length is given because the text is full of zero bytes: 2 for the byte order mark and 16
    // for eight characters. An octal escape takes at most three digits, so \0001 is a zero byte
    // followed by the character 1.
    Seed("fuzz_data_csv", "utf16.csv", std::string("\xFF\xFE" "a\0,\0b\0\n\0001\0,\0002\0\n\0", 18));
    Seed("fuzz_data_csv", "latin1.csv", std::string("name|value\nM\xFCller|\"multi\nline\"\n"));
    // Columns go by position, with the name at 0, the city at 5 and the country at 15; the last
    // line is one character shorter than the others.
    Seed("fuzz_data_lines", "lines.txt", std::string("Ada  Lyon      FR \nBo   Oslo      NO \nChen Taipei    TW\n"));
    Seed("fuzz_data_xml", "records.xml",
         std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><Info><Name>Ada</Name><City a=\"1\">Lyon</City>"
                     "</Info><Info><Name>B&amp;o</Name><City><![CDATA[Oslo]]></City></Info></Root>\n"));
    // The byte E9 is a letter in the declared encoding but would not be valid UTF-8 here, so
    // reading it depends on honouring the declaration.
    Seed("fuzz_data_xml", "latin1.xml",
         std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><row><a>\xE9t\xE9</a><b/></row></r>"));

    const std::string csv = fuzz::ScratchPath("book.csv");
    fuzz::WriteFile(csv, kCsv, sizeof(kCsv) - 1);
    CLNVDPSource source;
    const std::string xlsx = fuzz::ScratchPath("book.xlsx");
    // The steps run left to right and stop at the first that fails, so GetLastError is asked right
    // after the failing one.
    if (!source.SetConnectString(U("file=" + csv)) || !source.Connect(true) || !source.GetAllData() ||
        !source.ExportData2Excel(U(xlsx)))
        fuzz::Fail("cannot write %s: %s", xlsx.c_str(), source.GetLastError().ToUtf8().c_str());
    Seed("fuzz_data_xlsx", "book.xlsx", ReadAll(xlsx));

    XlsBook book;
    book.Sheet("Orders");
    book.Text(0, 0, "Name");
    book.Text(0, 1, "Amount");
    book.Text(0, 2, "Due");
    book.Text(0, 3, "Paid");
    book.Text(1, 0, "Ada");
    book.Number(1, 1, 12.5);
    book.Number(1, 2, 45351, XlsBook::Date);
    book.Bool(1, 3, true);
    // No cell is written after this call.
    book.Sheet("Empty");
    Seed("fuzz_data_xls", "book.xls", book.File());

    const std::string db = fuzz::ScratchPath("shop.db");
    Sqlite(db);
    Seed("fuzz_data_db", "shop.db", ReadAll(db));
}

// ---- Network frames and LPD sessions

Bytes Frame(CNetMessage& message)
{
    // The packet lives only in this function, so its bytes are copied out before it goes.
    CNetPacket packet;
    if (!message.WriteToPacket(&packet))
        fuzz::Fail("cannot write a message frame");
    return Bytes(packet.GetData(), packet.GetData() + packet.GetLength());
}

// Two bytes that choose the read sizes, then the stream.
Bytes Stream(BYTE nLimit, BYTE nSeed, const Bytes& stream)
{
    // In the LPD target the first byte modulo 8 picks the largest piece from a table, so 1 allows
    // up to 2 bytes and 7 up to 4096; the second byte starts the sequence of sizes. Inputs shorter
    // than these two bytes are ignored there.
    Bytes v{nLimit, nSeed};
    Append(v, stream);
    return v;
}

void Network()
{
    CNetMessage note;
    note.m_nKind = CNetMessage::kindNote;
    note.m_note.m_nCode = 7;
    note.m_note.m_strText = U("Druck fertig: 12 Seiten");
    Bytes all = Frame(note);

    // The same parts are filled in for each kind from 0 to 6, so the frames differ in their kind
    // and not in the values set here.
    for (int nKind = 0; nKind <= 6; ++nKind) {
        CNetMessage command;
        command.m_nKind = CNetMessage::kindCommand;
        command.m_command.m_nKind = nKind;
        command.m_command.m_strText = U("task");
        command.m_command.m_taskList.m_strProgramName = U("Tabrovane");
        command.m_command.m_taskList.m_arNames = {U("Rechnungen"), U("Etiketten \xE2\x84\x96")};
        command.m_command.m_printRequest.m_strTemplate = U("/srv/vorlagen/brief.kbt");
        command.m_command.m_printRequest.m_strDataFile = U("/srv/daten/kunden.csv");
        command.m_command.m_printRequest.m_nSplitPrint = 1;
        command.m_command.m_taskResult.m_strTaskName = U("Rechnungen");
        command.m_command.m_taskResult.m_nRecordCount = 250;
        command.m_command.m_runInfo.m_nStatus = 2;
        // U decodes UTF-8, so this source file must stay saved as UTF-8 for the umlaut to survive.
        command.m_command.m_runInfo.m_strMessage = U("läuft");
        command.m_command.m_runInfo.m_nDone = 10;
        command.m_command.m_runInfo.m_nTotal = 250;
        command.m_command.m_dbCommand.m_strText = U("SELECT 1");
        command.m_command.m_dbResult.m_strText = U("1");
        const Bytes frame = Frame(command);
        Seed("fuzz_net_frames", "command" + std::to_string(nKind), Stream(7, BYTE(nKind), frame));
        Append(all, frame);
    }
    Seed("fuzz_net_frames", "note", Stream(0, 1, Frame(note)));
    // All frames back to back, in small reads and in large ones.
    Seed("fuzz_net_frames", "stream-small", Stream(2, 3, all));
    Seed("fuzz_net_frames", "stream-large", Stream(7, 9, all));

    // The line starting with f names the data file, and must match the name sent with the data
    // further down.
    const std::string control = "H127.0.0.1\nPuser\nfdfA001localhost\nNdata.csv\n";
    const std::string data = "Name,City\nAda,Lyon\n";
    std::string job = "\x02raw\n";
    // The stated size, 44 for this control text, leaves out the zero byte that closes each file.
    job += "\x02" + std::to_string(control.size()) + " cfA001localhost\n" + control + std::string(1, '\0');
    job += "\x03" + std::to_string(data.size()) + " dfA001localhost\n" + data + std::string(1, '\0');
    const Bytes session(job.begin(), job.end());
    Seed("fuzz_net_lpd", "job", Stream(7, 1, session));
    Seed("fuzz_net_lpd", "job-small-reads", Stream(1, 5, session));
    const std::string others = "\x01raw\n\x03raw list\n\x04raw\n\x05raw root 12\n";
    Seed("fuzz_net_lpd", "queries", Stream(5, 2, Bytes(others.begin(), others.end())));
    // Sends a data file with no control file and then the abort subcommand, 1, where a complete
    // job would go on.
    std::string aborted = "\x02raw\n\x03" + std::to_string(data.size()) + " dfA002host\n" + data + std::string(1, '\0');
    aborted += "\x01\n";
    Seed("fuzz_net_lpd", "aborted", Stream(4, 7, Bytes(aborted.begin(), aborted.end())));
    // Announces 100 bytes but sends 7, so the connection closes in the middle of a file. The
    // literal is split because a hex escape would otherwise take in the digits of 100.
    const std::string cut = "\x02raw\n\x03" "100 dfA003host\npartial";
    Seed("fuzz_net_lpd", "cut-short", Stream(6, 3, Bytes(cut.begin(), cut.end())));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    g_out = argv[1];
    // Called for its effects: it points HOME and the XDG folders into the scratch folder and
    // defaults Qt to the offscreen platform, so it has to come before the application object is
    // made.
    fuzz::Scratch();
    VDPSetUserDataFolder(U(fuzz::ScratchPath("data")));
    GdiEnsureApplication();
    Templates();
    Pictures();
    Data();
    Network();
    // Reached only when no step failed, as fuzz::Fail aborts. An abort also skips the exit
    // handler, so the scratch folder stays behind with the files written so far.
    std::printf("%d seed inputs written to %s\n", g_nWritten, g_out.c_str());
    return 0;
}
