/*
 * Converts Windows metafiles, with or without a placeable header, to enhanced metafile bytes,
 * checks such bytes and plays them through an SVG renderer. A load runs from ReadFromFile through
 * ReadMetaFile to FOWinMetaFileToEnh, which reads the records twice: once to find the picture's
 * box, once to write converted records through EmfWriter. The enhanced bytes held in m_emf are the
 * shared state; Draw turns them into a Player on first use, and whatever replaces the bytes must
 * drop that Player. FOIsEnhMetaFile guards the ways in from outside, and members are swapped only
 * after the new bytes have passed.
 */
#include "picture/foimagemetafile.h"

#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "file.h"
#include "gdiobj.h"
#include "shape/fopagehooks.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

IMPLEMENT_SERIAL(CFOImageMetaFile, CObject, 1)

namespace {

// Both readers build little-endian values from single bytes, so records may start at odd
// addresses; the bytes 34 12 give 0x1234.
WORD Get16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
DWORD Get32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }

// Screen metrics of the desktop (96 dots per inch).
constexpr int nScreenDpi = 96;

// Appends little-endian enhanced metafile records and patches the header at the end.
class EmfWriter {
public:
    // The first 108 bytes are held back for the header, whose totals are known only when Finish
    // runs.
    EmfWriter() { m_out.resize(108); }
    void Put32(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(BYTE(v >> (8 * i)));
    }
    void Put8(BYTE v) { m_out.push_back(v); }
    void PutFloat(float f)
    {
        DWORD v = 0;
        std::memcpy(&v, &f, 4);
        Put32(v);
    }
    void Put16(WORD v)
    {
        m_out.push_back(BYTE(v));
        m_out.push_back(BYTE(v >> 8));
    }
    // Starts a record and counts it. The size covers these 8 bytes too, and the caller must then
    // write exactly size - 8 more, or the walk in FOIsEnhMetaFile loses its place at the next
    // record.
    void Begin(DWORD type, DWORD size)
    {
        Put32(type);
        Put32(size);
        ++m_nRecords;
    }
    // A record made of 32-bit values only, so its size follows from their number: one value gives
    // 12 bytes, four give 24.
    void Record(DWORD type, std::initializer_list<DWORD> values)
    {
        Begin(type, DWORD(8 + 4 * values.size()));
        for (DWORD v : values)
            Put32(v);
    }
    // The header holds the number of handles, counting the reserved entry 0, so using handle 3
    // raises the count to 4.
    void UseHandle(DWORD h) { m_nHandles = std::max(m_nHandles, h + 1); }
    // Closes the stream and fills in the header. The end record must come first, since the byte
    // and record totals written below include it. The buffer is moved out, so a writer can be
    // finished once only.
    std::vector<BYTE> Finish(int nWidth, int nHeight, int nUnitsPerInch)
    {
        Record(14, {0, 16, 20});  // EOF
        std::vector<BYTE> head;
        auto put = [&](DWORD v) {
            for (int i = 0; i < 4; ++i)
                head.push_back(BYTE(v >> (8 * i)));
        };
        // The frame is in hundredths of a millimetre, 2540 to the inch: a box 1440 wide at 1440
        // units per inch gives 2540.
        const DWORD frameW = DWORD(std::llround(double(nWidth) * 2540.0 / nUnitsPerInch));
        const DWORD frameH = DWORD(std::llround(double(nHeight) * 2540.0 / nUnitsPerInch));
        put(1);
        put(108);
        // Bounds are inclusive, so a width of 100 ends at 99.
        put(0), put(0), put(DWORD(std::max(nWidth - 1, 0))), put(DWORD(std::max(nHeight - 1, 0)));
        put(0), put(0), put(frameW), put(frameH);
        put(0x464D4520u);
        put(0x10000u);
        put(DWORD(m_out.size()));
        // The header did not go through Begin, so it is added to the count here.
        put(DWORD(m_nRecords + 1));
        put(m_nHandles);  // handles (16) and reserved (16)
        put(0), put(0), put(0);
        // Reference device: one unit per metafile unit.
        put(DWORD(std::max(nWidth, 1))), put(DWORD(std::max(nHeight, 1)));
        // The device size in millimetres, at least 1 so that a tiny picture does not yield a zero
        // divisor for a reader; a frame of 2540 gives 25. The micrometre pair further down carries
        // the same size more finely, as 25400.
        put(std::max<DWORD>(1, DWORD(std::lround(frameW / 100.0)))), put(std::max<DWORD>(1, DWORD(std::lround(frameH / 100.0))));
        put(0), put(0), put(0);
        put(frameW * 10), put(frameH * 10);
        std::memcpy(m_out.data(), head.data(), head.size());
        return std::move(m_out);
    }

private:
    std::vector<BYTE> m_out;
    DWORD m_nRecords = 0;
    // Starts at 1 because handle 0 stands for the metafile itself.
    DWORD m_nHandles = 1;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Placeable header

DWORD FOPlaceableHeader::Key() const { return Get32(bytes); }
// The corners are signed 16-bit values: the bytes F6 FF read as -10, so a box may start left of or
// above the origin.
short FOPlaceableHeader::Left() const { return short(Get16(bytes + 6)); }
short FOPlaceableHeader::Top() const { return short(Get16(bytes + 8)); }
short FOPlaceableHeader::Right() const { return short(Get16(bytes + 10)); }
short FOPlaceableHeader::Bottom() const { return short(Get16(bytes + 12)); }
WORD FOPlaceableHeader::UnitsPerInch() const { return Get16(bytes + 14); }

// ---------------------------------------------------------------------------------------
// Conversion of Windows metafile records

BOOL FOWinMetaFileToEnh(const BYTE* pData, std::size_t nSize, const FOPlaceableHeader* pHeader,
                        std::vector<BYTE>& emf)
{
    // 18 bytes is the length of the metafile header, so the fixed offsets read below are inside
    // the data.
    if (!pData || nSize < 18)
        return FALSE;
    const WORD type = Get16(pData);
    if (type != 1 && type != 2)
        return FALSE;
    // The header gives its own length in 16-bit words; 9 words make the usual 18 bytes, and the
    // records start after it.
    const std::size_t headerBytes = std::size_t(Get16(pData + 2)) * 2;
    if (headerBytes < 18 || headerBytes > nSize)
        return FALSE;

    // The picture's box in metafile units: the placeable header's, else the window set by the
    // records, else the extent of the points drawn (first pass).
    const bool placeable = pHeader && pHeader->Key() == FOPlaceableHeader::nKey && pHeader->UnitsPerInch();
    long boxL = 0, boxT = 0, boxW = 0, boxH = 0;
    if (placeable) {
        boxL = pHeader->Left(), boxT = pHeader->Top();
        boxW = long(pHeader->Right()) - pHeader->Left();
        boxH = long(pHeader->Bottom()) - pHeader->Top();
    }
    // Without a placeable header the units are taken as screen pixels, 96 to the inch.
    const int upi = placeable ? pHeader->UnitsPerInch() : nScreenDpi;

    // One record of the source. p points into pData, so the list is good only as long as the
    // caller's buffer.
    struct Rec {
        WORD fn;
        const BYTE* p;
        std::size_t nParams;  // 16-bit words
    };
    std::vector<Rec> recs;
    long winX = 0, winY = 0, extX = 0, extY = 0;
    bool haveExt = false;
    // The limits start crossed over, so minX <= maxX later tells whether a point was seen at all.
    long minX = LONG_MAX, minY = LONG_MAX, maxX = LONG_MIN, maxY = LONG_MIN;
    auto see = [&](long x, long y) {
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    };
    // First pass: splits the data into records, collects them for the second pass and notes the
    // window and the points drawn. It ends at function 0 or when fewer than 6 bytes remain.
    for (std::size_t pos = headerBytes; pos + 6 <= nSize;) {
        const DWORD words = Get32(pData + pos);
        const WORD fn = Get16(pData + pos + 4);
        if (fn == 0)
            break;
        // The size counts 16-bit words, including the 3 of the size and function fields. A smaller
        // value could stop the loop from advancing, and a larger one than the data left would read
        // past the end.
        if (words < 3 || words > (nSize - pos) / 2)
            return FALSE;
        const Rec r{fn, pData + pos + 6, std::size_t(words) - 3};
        // A parameter the record does not have reads as 0, so a short record cannot lead to a read
        // beyond it.
        auto arg = [&](std::size_t i) { return i < r.nParams ? short(Get16(r.p + 2 * i)) : short(0); };
        switch (fn) {
        // These records store their parameters last to first, so y comes before x and bottom
        // before right. Point lists in polygons are the exception and keep x before y.
        case 0x020B: winY = arg(0), winX = arg(1); break;
        case 0x020C: extY = arg(0), extX = arg(1), haveExt = extX && extY; break;
        case 0x041B: case 0x0418: see(arg(3), arg(2)), see(arg(1), arg(0)); break;
        case 0x0213: case 0x0214: see(arg(1), arg(0)); break;
        case 0x061C: see(arg(5), arg(4)), see(arg(3), arg(2)); break;
        case 0x0817: case 0x081A: case 0x0830: see(arg(7), arg(6)), see(arg(5), arg(4)); break;
        case 0x0324: case 0x0325: {
            // The count is read unsigned and cut to the points that fit: 7 parameters leave 6
            // after the count, so a claimed 5 points become 3.
            const std::size_t n = std::min<std::size_t>(WORD(arg(0)), (r.nParams - std::min<std::size_t>(r.nParams, 1)) / 2);
            for (std::size_t i = 0; i < n; ++i)
                see(arg(1 + 2 * i), arg(2 + 2 * i));
            break;
        }
        case 0x0538: {
            // The points of all polygons follow the table of counts, so they start at parameter 1
            // + nPolys; for the extent it does not matter which polygon a point belongs to.
            const std::size_t nPolys = std::min<std::size_t>(WORD(arg(0)), r.nParams - std::min<std::size_t>(r.nParams, 1));
            for (std::size_t i = 1 + nPolys; i + 1 < r.nParams; i += 2)
                see(arg(i), arg(i + 1));
            break;
        }
        default: break;
        }
        recs.push_back(r);
        pos += std::size_t(words) * 2;
    }
    if (!placeable) {
        // A window extent may be negative for a mirrored axis; the box needs its size only.
        if (haveExt)
            boxL = winX, boxT = winY, boxW = std::labs(extX), boxH = std::labs(extY);
        else if (minX <= maxX)
            boxL = minX, boxT = minY, boxW = maxX - minX, boxH = maxY - minY;
    }
    // A side that is zero or negative becomes 1, which keeps the scales below from being zero and
    // the header's sizes positive.
    if (boxW <= 0 || boxH <= 0)
        boxW = std::max(boxW, 1L), boxH = std::max(boxH, 1L);

    // Metafile units to the reference device (one unit per box unit from its corner).
    winX = boxL, winY = boxT;
    extX = boxW, extY = boxH;
    // The scale stays 1 until a window extent record sets it. With a box 1000 wide and an extent
    // of 500, sx is 2, and x = 100 with the window at 0 maps to 200. A negative extent gives a
    // negative scale and so mirrors the axis.
    double sx = 1, sy = 1;
    auto mapX = [&](long x) { return long(std::lround((x - winX) * sx)); };
    auto mapY = [&](long y) { return long(std::lround((y - winY) * sy)); };
    EmfWriter w;
    // Metafile object slots: every object a record creates takes the lowest free one, also
    // those that are not converted (fonts, palettes, pattern brushes, regions); selecting or
    // deleting one of those writes nothing.
    enum Slot : BYTE { kFree, kMade, kSkipped };
    std::vector<Slot> used;
    // Returns the enhanced handle, one above the slot index because handle 0 is reserved. With
    // slots 0 and 2 in use and 1 free, the next object takes slot 1 and gets handle 2.
    auto takeSlot = [&](Slot kind) {
        std::size_t i = 0;
        while (i < used.size() && used[i] != kFree)
            ++i;
        if (i == used.size())
            used.push_back(kind);
        else
            used[i] = kind;
        return DWORD(i + 1);
    };
    auto newSlot = [&]() { return takeSlot(kMade); };
    // False for an index out of range, a freed slot and an object that was not converted, so no
    // record is written with a handle that was never created.
    auto made = [&](std::size_t i) { return i < used.size() && used[i] == kMade; };
    auto box = [&](long l, long t, long rr, long b) {
        w.Put32(DWORD(mapX(l))), w.Put32(DWORD(mapY(t))), w.Put32(DWORD(mapX(rr))), w.Put32(DWORD(mapY(b)));
    };
    // Second pass: writes the converted records in source order. The window, scale and slots
    // change as it goes, so each record is mapped by the state in force at its place.
    for (const Rec& r : recs) {
        auto arg = [&](std::size_t i) { return i < r.nParams ? short(Get16(r.p + 2 * i)) : short(0); };
        // A colour takes two parameters, low word first.
        auto color = [&](std::size_t i) { return DWORD(WORD(arg(i))) | (DWORD(WORD(arg(i + 1))) << 16); };
        switch (r.fn) {
        case 0x020B: winX = arg(1), winY = arg(0); break;
        case 0x020C:
            // An extent with a zero on either axis is ignored: it would divide by zero, and the
            // earlier scale stays in force.
            if (arg(0) && arg(1)) {
                sx = double(boxW) / arg(1), sy = double(boxH) / arg(0);
            }
            break;
        case 0x0102: w.Record(18, {DWORD(WORD(arg(0)))}); break;  // background mode
        case 0x0106: w.Record(19, {DWORD(WORD(arg(0)))}); break;  // fill mode
        case 0x02FA: {                                              // pen
            const DWORD h = newSlot();
            w.UseHandle(h);
            // The width is scaled along x and made positive, since a mirrored axis has a negative
            // scale. A width of 3 at a scale of 0.5 is 1.5 and rounds to 2, which makes the pen
            // geometric.
            const DWORD width = DWORD(std::lround(std::fabs(arg(1) * sx)));
            // Wider than a pixel the pen is geometric, as CreatePen makes it.
            const DWORD style = DWORD(WORD(arg(0))) | (width > 1 ? 0x10000u : 0u);
            w.Record(38, {h, style, width, 0, color(3)});
            break;
        }
        case 0x02FC: {  // brush
            const DWORD h = newSlot();
            w.UseHandle(h);
            w.Record(39, {h, DWORD(WORD(arg(0))), color(1), DWORD(WORD(arg(3)))});
            break;
        }
        case 0x00F7: case 0x01F9: case 0x0142: case 0x06FF:  // objects not converted
            // The slot is taken although nothing is written, because later records name objects by
            // slot: with a pattern brush in slot 0 and a pen in slot 1, selecting 1 must still
            // find the pen.
            takeSlot(kSkipped);
            break;
        case 0x02FB: {  // font: five 16-bit values, eight bytes, then the face name
            const DWORD h = newSlot();
            w.UseHandle(h);
            // 104 bytes: 8 for type and size, 4 for the handle, 20 for five numbers, 8 single
            // bytes and 64 for the face name.
            w.Begin(82, 104);
            w.Put32(h);
            w.Put32(DWORD(LONG(std::lround(arg(0) * sy)))), w.Put32(DWORD(LONG(std::lround(std::fabs(arg(1) * sx)))));
            w.Put32(DWORD(LONG(arg(2)))), w.Put32(DWORD(LONG(arg(3)))), w.Put32(DWORD(LONG(arg(4))));
            const std::size_t nBytes = 2 * r.nParams;
            for (std::size_t i = 10; i < 18; ++i)
                w.Put8(i < nBytes ? r.p[i] : 0);
            // The name ends at a zero byte, at the record's end or after 31 bytes, which leaves
            // room for a closing zero in the field of 32 characters.
            std::size_t nFace = 0;
            while (18 + nFace < nBytes && nFace < 31 && r.p[18 + nFace])
                ++nFace;
            const std::u16string face = CString::FromAnsi(reinterpret_cast<const char*>(r.p + 18), nFace).GetString();
            for (std::size_t i = 0; i < 32; ++i)
                w.Put16(i < face.size() ? WORD(face[i]) : 0);
            break;
        }
        case 0x0209: w.Record(24, {color(0)}); break;             // text colour
        case 0x0201: w.Record(25, {color(0)}); break;             // background colour
        case 0x012E: w.Record(22, {DWORD(WORD(arg(0)))}); break;  // text alignment
        case 0x0521: case 0x0A32: {  // text out, extended text out
            const std::size_t nBytes = 2 * r.nParams;
            std::size_t nChars = 0, at = 0;
            long x = 0, y = 0;
            // In the short form the string follows the count and is padded to whole words, with y
            // and x behind it: 5 characters fill 3 words, so y is parameter 4 and x is parameter
            // 5.
            if (r.fn == 0x0521) {
                nChars = WORD(arg(0));
                at = 2;
                const std::size_t words = 1 + (nChars + 1) / 2;
                y = arg(words), x = arg(words + 1);
                if (words + 2 > r.nParams)
                    break;
            } else {
                // In the extended form position, count and options come first, then the rectangle
                // if there is one, then the string. Hence it starts at byte 8 or 16.
                y = arg(0), x = arg(1), nChars = WORD(arg(2));
                at = (WORD(arg(3)) & 0x0006) ? 16 : 8;  // a rectangle when clipped or opaque
            }
            // Text that is empty or runs past the record is dropped alone; the rest of the picture
            // is still converted.
            if (!nChars || at + nChars > nBytes)
                break;
            const std::u16string text = CString::FromAnsi(reinterpret_cast<const char*>(r.p + at), nChars).GetString();
            // The UTF-16 string is padded to a multiple of 4 bytes, as record sizes require: 5
            // characters take 10 bytes and are stored in 12.
            const std::size_t n = text.size(), nString = (2 * n + 3) / 4 * 4;
            // Advances: those of the record when it has them all, else none (the player's own).
            std::vector<DWORD> advances;
            // The advances start on the next even byte after the string. They are used only if
            // each byte became one character; in a multi-byte code page the two counts can differ
            // and the advances would no longer match.
            const std::size_t dx = at + (nChars + 1) / 2 * 2;
            if (r.fn == 0x0A32 && n == nChars && dx + 2 * n <= nBytes)
                for (std::size_t i = 0; i < n; ++i)
                    advances.push_back(DWORD(LONG(std::lround(short(Get16(r.p + dx + 2 * i)) * sx))));
            // 76 bytes stand before the string, and that same number is written below as the
            // string's offset. Five characters with advances make 76 + 12 + 20 = 108 bytes.
            w.Begin(84, DWORD(76 + nString + 4 * advances.size()));
            w.Put32(0), w.Put32(0), w.Put32(DWORD(-1)), w.Put32(DWORD(-1));  // bounds not given
            w.Put32(1);                                                         // compatible mode
            w.PutFloat(float(sx)), w.PutFloat(float(sy));
            w.Put32(DWORD(mapX(x))), w.Put32(DWORD(mapY(y)));
            // The options are written as 0 and the rectangle as empty, so the text goes out
            // without clipping or an opaque box of its own.
            w.Put32(DWORD(n)), w.Put32(76), w.Put32(0);
            w.Put32(0), w.Put32(0), w.Put32(DWORD(-1)), w.Put32(DWORD(-1));
            w.Put32(advances.empty() ? 0 : DWORD(76 + nString));
            for (std::size_t i = 0; i < nString / 2; ++i)
                w.Put16(i < n ? WORD(text[i]) : 0);
            for (DWORD a : advances)
                w.Put32(a);
            break;
        }
        case 0x012D:  // select
            // Selecting an object that was not converted leaves the one selected before in use.
            if (made(WORD(arg(0))))
                w.Record(37, {DWORD(WORD(arg(0))) + 1});
            break;
        case 0x01F0: {  // delete
            const std::size_t i = WORD(arg(0));
            if (made(i))
                w.Record(40, {DWORD(i + 1)});
            // The slot is freed for either kind of object, since the next one created must land in
            // it as the source's numbering expects.
            if (i < used.size())
                used[i] = kFree;
            break;
        }
        case 0x061C:  // round rectangle: corner height and width, then the box
            w.Begin(44, 32);
            box(arg(5), arg(4), arg(3), arg(2));
            w.Put32(DWORD(std::lround(std::fabs(arg(1) * sx)))), w.Put32(DWORD(std::lround(std::fabs(arg(0) * sy))));
            break;
        case 0x0817: case 0x081A: case 0x0830:  // arc, pie, chord: end and start points, then the box
            // The source holds the end point before the start point; the enhanced record wants the
            // start first, so parameters 3 and 2 are written before 1 and 0.
            w.Begin(r.fn == 0x0817 ? 45 : r.fn == 0x081A ? 47 : 46, 40);
            box(arg(7), arg(6), arg(5), arg(4));
            w.Put32(DWORD(mapX(arg(3)))), w.Put32(DWORD(mapY(arg(2))));
            w.Put32(DWORD(mapX(arg(1)))), w.Put32(DWORD(mapY(arg(0))));
            break;
        case 0x0538: {  // poly-polygon: the count of polygons, their point counts, the points
            const std::size_t nPolys = std::min<std::size_t>(WORD(arg(0)), r.nParams - std::min<std::size_t>(r.nParams, 1));
            std::vector<DWORD> counts;
            std::vector<std::pair<long, long>> pts;
            std::size_t next = 1 + nPolys;
            long l = LONG_MAX, t = LONG_MAX, rr = LONG_MIN, b = LONG_MIN;
            for (std::size_t k = 0; k < nPolys; ++k) {
                // Each count is cut to the points still left in the record. With 12 parameters and
                // two polygons of 3 and 4 points, the points start at 3; the first takes 3 and
                // moves on to 9, and the second gets only 1.
                const std::size_t n = std::min<std::size_t>(WORD(arg(1 + k)), (r.nParams - next) / 2);
                for (std::size_t i = 0; i < n; ++i, next += 2) {
                    const long x = mapX(arg(next)), y = mapY(arg(next + 1));
                    pts.emplace_back(x, y);
                    l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x), b = std::max(b, y);
                }
                // Polygons left without points are not counted, so the counts written add up to
                // the points written.
                if (n)
                    counts.push_back(DWORD(n));
            }
            // With no points the bounds still hold their crossed starting values, so no record is
            // written.
            if (pts.empty())
                break;
            // 32 bytes come before the tables: 8 for type and size, 16 for the bounds and 8 for
            // the two totals. Two polygons with 7 points make 32 + 8 + 28 = 68.
            w.Begin(91, DWORD(32 + 4 * counts.size() + 4 * pts.size()));
            w.Put32(DWORD(l)), w.Put32(DWORD(t)), w.Put32(DWORD(rr)), w.Put32(DWORD(b));
            w.Put32(DWORD(counts.size())), w.Put32(DWORD(pts.size()));
            for (DWORD c : counts)
                w.Put32(c);
            // This record stores points in 16 bits. Scaling can carry them beyond that, and
            // without the clamp 40000 would wrap to -25536 and land on the opposite side.
            for (const auto& [x, y] : pts)
                w.Put16(WORD(short(std::clamp(x, -32768L, 32767L)))), w.Put16(WORD(short(std::clamp(y, -32768L, 32767L))));
            break;
        }
        case 0x041B: case 0x0418: {  // rectangle, ellipse
            long l = mapX(arg(3)), t = mapY(arg(2)), rr = mapX(arg(1)), b = mapY(arg(0));
            w.Record(r.fn == 0x041B ? 43 : 42, {DWORD(l), DWORD(t), DWORD(rr), DWORD(b)});
            break;
        }
        case 0x0214: w.Record(27, {DWORD(mapX(arg(1))), DWORD(mapY(arg(0)))}); break;  // move
        case 0x0213: w.Record(54, {DWORD(mapX(arg(1))), DWORD(mapY(arg(0)))}); break;  // line
        case 0x0324: case 0x0325: {                                                     // polygon, polyline
            const std::size_t n = std::min<std::size_t>(WORD(arg(0)), (r.nParams - std::min<std::size_t>(r.nParams, 1)) / 2);
            std::vector<std::pair<long, long>> pts;
            long l = LONG_MAX, t = LONG_MAX, rr = LONG_MIN, b = LONG_MIN;
            for (std::size_t i = 0; i < n; ++i) {
                const long x = mapX(arg(1 + 2 * i)), y = mapY(arg(2 + 2 * i));
                pts.emplace_back(x, y);
                l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x), b = std::max(b, y);
            }
            if (pts.empty())
                break;
            // Polygon and polyline share one layout of 28 bytes before the points, which are
            // clamped to 16 bits as above.
            w.Begin(r.fn == 0x0324 ? 86 : 87, DWORD(28 + 4 * pts.size()));
            w.Put32(DWORD(l)), w.Put32(DWORD(t)), w.Put32(DWORD(rr)), w.Put32(DWORD(b));
            w.Put32(DWORD(pts.size()));
            for (const auto& [x, y] : pts)
                w.Put16(WORD(short(std::clamp(x, -32768L, 32767L)))), w.Put16(WORD(short(std::clamp(y, -32768L, 32767L))));
            break;
        }
        // Records of other kinds are left out, and they take no object slot.
        default: break;
        }
    }
    // The caller's vector is written only here, so a conversion that fails leaves it as it was.
    emf = w.Finish(int(boxW), int(boxH), upi);
    return TRUE;
}

// Checks the header and then walks the records by their sizes. The data may be longer than the
// metafile says, but not shorter.
BOOL FOIsEnhMetaFile(const BYTE* pData, std::size_t nSize)
{
    // 88 bytes is the smallest header; the length test stands before the reads because these reach
    // up to byte 51.
    if (!pData || nSize < 88 || Get32(pData) != 1 || Get32(pData + 40) != 0x464D4520u)
        return FALSE;
    const std::size_t nHeader = Get32(pData + 4), nBytes = Get32(pData + 48);
    if (nHeader < 88 || nHeader > nBytes || nBytes > nSize)
        return FALSE;
    for (std::size_t pos = 0; pos < nBytes;) {
        if (nBytes - pos < 8)
            return FALSE;
        const std::size_t nRecord = Get32(pData + pos + 4);
        // A size of 0 would keep the walk on the spot forever. Since no record may pass the end,
        // the walk can finish only exactly at nBytes.
        if (nRecord < 8 || nRecord % 4 != 0 || nRecord > nBytes - pos)
            return FALSE;
        pos += nRecord;
    }
    return TRUE;
}

// Gives the size in screen pixels from the frame in the header, which is in hundredths of a
// millimetre. The size is left unset if the bytes are not an enhanced metafile.
BOOL FOGetEnhMetafilePixelSize(const std::vector<BYTE>& emf, CSize& size)
{
    if (!FOIsEnhMetaFile(emf.data(), emf.size()))
        return FALSE;
    // The frame's sides may lie anywhere in the int range: their differences are taken wide.
    const auto side = [&emf](std::size_t at) { return static_cast<long long>(static_cast<LONG>(Get32(emf.data() + at))); };
    const long long frameW = side(32) - side(24), frameH = side(36) - side(28);
    const int horzRes = GetSystemMetrics(SM_CXSCREEN), vertRes = GetSystemMetrics(SM_CYSCREEN);
    // The screen's width in millimetres at 96 dots per inch: 1920 pixels give 508. The lower limit
    // of 1 protects the divisions below.
    const int horzSize = std::max(1, MulDiv(horzRes, 254, nScreenDpi * 10));
    const int vertSize = std::max(1, MulDiv(vertRes, 254, nScreenDpi * 10));
    // Scales the frame by pixels per millimetre, with half the divisor added for rounding. A frame
    // of 2540 on a screen 1920 wide gives 4902200 / 50800 = 96 pixels, one inch. A mirrored frame
    // comes out negative and loses its sign below.
    const long long w = (1LL * horzRes * frameW + horzSize * 50LL) / (horzSize * 100LL);
    const long long h = (1LL * vertRes * frameH + vertSize * 50LL) / (vertSize * 100LL);
    size = CSize(int(std::llabs(w)), int(std::llabs(h)));
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Playing

struct CFOImageMetaFile::Player {
    // Holds the parsed SVG between draws, so the conversion is not repeated at each repaint.
    QSvgRenderer renderer;
    bool bValid = false;  // a picture that cannot be played is not parsed again
    QImage cache;         // the last size played on a raster device, drawn once
};

namespace {

// Checks the bytes, has emf2svg turn them into SVG text and loads that into the renderer. Failure
// at any of these steps, or an empty result, gives FALSE.
BOOL MakeRenderer(const std::vector<BYTE>& emf, QSvgRenderer& renderer)
{
    if (!FOIsEnhMetaFile(emf.data(), emf.size()))
        return FALSE;
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.svgDelimiter = true;
    char* out = nullptr;
    std::size_t outLen = 0;
    // The library sees the metafile's own bytes only.
    std::vector<char> copy(emf.begin(), emf.begin() + std::ptrdiff_t(Get32(emf.data() + 48)));
    const int ok = emf2svg(copy.data(), copy.size(), &out, &outLen, &options);
    // QByteArray takes its own copy of the text, so the library's buffer can be freed right after,
    // also when the conversion failed.
    const QByteArray svg(out ? out : "", out ? qsizetype(outLen) : 0);
    std::free(out);
    return ok && !svg.isEmpty() && renderer.load(svg) && renderer.isValid();
}

// Larger plays are drawn straight, so a deep zoom never holds a huge image.
constexpr qint64 kMaxCachedPixels = 4 * 1024 * 1024;

// True if the painter only shifts by whole pixels. With scaling, rotation or a shift such as 10.5,
// a cached image would be resampled and blurred, so the picture is then rendered afresh.
bool IsWholePixelMove(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// Draws the picture into a rectangle given in logical units, through the cache if one is passed
// and the device suits it. An empty rectangle or a device context without a painter draws nothing.
void PlayInto(CDC* pDC, QSvgRenderer& renderer, const CRect& rect, QImage* pCache = nullptr)
{
    CRect dev(rect);
    pDC->LPtoDP(&dev);
    // A mapping mode with y upwards turns the rectangle over; normalizing makes width and height
    // positive for the size tests and the renderer.
    dev.NormalizeRect();
    QPainter* p = pDC->GetPainter();
    if (!p || dev.IsRectEmpty())
        return;
    const int nType = p->device() ? p->device()->devType() : 0;
    // On screens and images the picture is rasterised once per size and then only copied;
    // printers, PDF and SVG keep the vector records.
    if (pCache && (nType == QInternal::Image || nType == QInternal::Pixmap) && IsWholePixelMove(p->transform()) &&
        qint64(dev.Width()) * dev.Height() <= kMaxCachedPixels) {
        // A pixel of margin keeps the antialiased edges that fall just outside the rectangle.
        const QSize size(dev.Width() + 2, dev.Height() + 2);
        // The cache is matched by size alone, so it must belong to one renderer; it lives in the
        // Player beside its own and goes away with it.
        if (pCache->size() != size) {
            *pCache = QImage(size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, and the picture need not cover all of them.
            pCache->fill(Qt::transparent);
            QPainter ip(pCache);
            ip.setRenderHints(p->renderHints());
            renderer.render(&ip, QRectF(1, 1, dev.Width(), dev.Height()));
        }
        // One pixel up and to the left, to make up for the margin: a picture of 100 by 50 is
        // cached as 102 by 52 and drawn from 1 inside it.
        p->drawImage(QPoint(dev.left - 1, dev.top - 1), *pCache);
        return;
    }
    p->save();
    renderer.render(p, QRectF(dev.left, dev.top, dev.Width(), dev.Height()));
    p->restore();
}

}  // namespace

// For a single play: the metafile is converted anew at each call and nothing is cached. TRUE means
// the bytes could be converted, even if the rectangle turned out empty.
BOOL FOPlayEnhMetaFile(CDC* pDC, const std::vector<BYTE>& emf, const CRect& rect)
{
    QSvgRenderer renderer;
    if (!pDC || !MakeRenderer(emf, renderer))
        return FALSE;
    PlayInto(pDC, renderer, rect);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// CFOImageMetaFile

CFOImageMetaFile::CFOImageMetaFile() = default;
// Defined here, where Player is a complete type, as deleting it through the smart pointer
// requires.
CFOImageMetaFile::~CFOImageMetaFile() = default;

namespace {

constexpr UINT kMbIconExclamation = 0x30;

// The file error shown to the user, as the platform words it.
void ShowFileError(const CFileException& error)
{
    // The message box is a hook that the application may leave unset; the error is then not shown.
    if (FOGetShapeUIHooks().pfnMessageBox)
        FOGetShapeUIHooks().pfnMessageBox(error.GetMessage(), kMbIconExclamation);
}

}  // namespace

// Loads a Windows metafile from the start of a file. Failures to open and file exceptions are
// shown to the user, while data that is not a usable metafile only returns FALSE.
BOOL CFOImageMetaFile::LoadFile(LPCTSTR lpszPath)
{
    try {
        CFile file;
        CFileException error(CFileException::genericException, -1, CString(lpszPath));
        if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &error)) {
            ShowFileError(error);
            return FALSE;
        }
        return ReadFromFile(file);
    } catch (const CFileException& e) {
        ShowFileError(e);
        return FALSE;
    } catch (const CException&) {
        return FALSE;
    }
}

BOOL CFOImageMetaFile::SetEnhMetaFileBits(std::vector<BYTE> bits)
{
    // Checked before the swap, so bad bytes leave the held picture and its Player untouched.
    if (!FOIsEnhMetaFile(bits.data(), bits.size()))
        return FALSE;
    m_emf.swap(bits);
    // The Player was parsed from the old bytes and would go on drawing them; the next Draw builds
    // a new one.
    m_player.reset();
    return TRUE;
}

// Loads a file that is already an enhanced metafile, without conversion and without showing
// errors. The whole file is read first, and SetEnhMetaFileBits decides whether it is taken.
BOOL CFOImageMetaFile::LoadEnhMetaFile(LPCTSTR lpszPath)
{
    std::vector<BYTE> bits;
    try {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        const ULONGLONG length = file.GetLength();
        // 88 bytes is the smallest enhanced header; the upper limit keeps the length within the
        // UINT given to Read.
        if (length < 88 || length > 0x7FFFFFFFull)
            return FALSE;
        bits.resize(std::size_t(length));
        if (file.Read(bits.data(), UINT(bits.size())) != bits.size())
            return FALSE;
    } catch (const CException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return SetEnhMetaFileBits(std::move(bits));
}

// Reads from the file's current position, so the metafile may follow other data. The first four
// bytes decide whether a placeable header of 22 bytes comes before the metafile proper.
BOOL CFOImageMetaFile::ReadFromFile(CFile& file)
{
    const ULONGLONG start = file.GetPosition();
    BYTE key[4];
    if (file.Read(key, 4) != 4)
        return FALSE;
    FOPlaceableHeader header;
    std::size_t metaStart = 0;
    if (Get32(key) == FOPlaceableHeader::nKey) {
        // The key is part of the 22 bytes, so the file goes back to read the header whole.
        file.Seek(LONGLONG(start), CFile::begin);
        if (file.Read(header.bytes, 22) != 22)
            return FALSE;
        metaStart = 22;
    }
    // A failed read keeps the picture held, its header and display size included.
    const FOPlaceableHeader oldHeader = m_header;
    const int oldWidth = m_nDisplayWidth, oldHeight = m_nDisplayHeight;
    // The new header is set before the records are read, because ReadMetaFile passes m_header on
    // to the conversion, which takes the box and the units from it.
    m_header = header;
    ComputeDisplaySize(m_header.Key());
    if (!ReadMetaFile(file, start + metaStart, metaStart != 0)) {
        m_header = oldHeader;
        m_nDisplayWidth = oldWidth, m_nDisplayHeight = oldHeight;
        return FALSE;
    }
    return TRUE;
}

BOOL CFOImageMetaFile::ReadMetaFile(CFile& file, ULONGLONG metaStart, BOOL bPlaceable)
{
    file.Seek(LONGLONG(metaStart), CFile::begin);
    BYTE meta[18];
    if (file.Read(meta, 18) != 18)
        return FALSE;
    const WORD type = Get16(meta);
    if (type != 1 && type != 2)
        return FALSE;
    // The metafile states its length in 16-bit words at byte 6: 50 words are 100 bytes. It is
    // compared with what the file still holds before memory is taken, so a false length costs no
    // allocation.
    const ULONGLONG bytes = ULONGLONG(Get32(meta + 6)) * 2;
    const ULONGLONG length = file.GetLength();
    // Unsigned values: a start beyond the end must give 0, as the plain difference would wrap to a
    // huge number.
    const ULONGLONG left = length > metaStart ? length - metaStart : 0;
    if (bytes < 18 || bytes > left)
        return FALSE;
    std::vector<BYTE> words;
    std::vector<BYTE> emf;
    try {
        words.resize(std::size_t(bytes));
        file.Seek(LONGLONG(metaStart), CFile::begin);
        if (file.Read(words.data(), UINT(words.size())) != words.size())
            return FALSE;
        if (!FOWinMetaFileToEnh(words.data(), words.size(), bPlaceable ? &m_header : nullptr, emf))
            return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // The bytes change only after reading and conversion have both worked, and the Player of the
    // old ones goes with them.
    m_emf.swap(emf);
    m_player.reset();
    return TRUE;
}

// Gives the size in pixels at 96 dots per inch from the placeable box: 2880 units at 1440 per inch
// are 2 inches, so 192. Without such a box, or with 0 units per inch, the screen size is used.
void CFOImageMetaFile::ComputeDisplaySize(DWORD dwKey)
{
    if (dwKey == FOPlaceableHeader::nKey && m_header.UnitsPerInch()) {
        const double upi = m_header.UnitsPerInch();
        m_nDisplayWidth = int(nScreenDpi * double(m_header.Right() - m_header.Left()) / upi + 0.5);
        m_nDisplayHeight = int(nScreenDpi * double(m_header.Bottom() - m_header.Top()) / upi + 0.5);
    } else {
        m_nDisplayWidth = GetSystemMetrics(SM_CXSCREEN);
        m_nDisplayHeight = GetSystemMetrics(SM_CYSCREEN);
    }
}

// Places a picture of the given size in a rectangle. Modes 1 to 9 are a grid of three rows by
// three columns, 11 is the largest fit that keeps the proportions, and 10 or another value returns
// the rectangle as it is.
CRect CFOImageMetaFile::AlignRect(const CRect& rect, CSize size, int nMode)
{
    CRect r(rect);
    const int w = size.cx, h = size.cy;
    if (nMode == 10)
        return r;
    if (nMode == 11) {
        const long long rw = r.right - r.left, rh = r.bottom - r.top;
        if (w <= 0 || h <= 0)
            return r;
        // Compares the proportions by cross-multiplying in 64 bits, without division. For a
        // rectangle of 200 by 100 and a size of 50 by 50, 10000 > 5000, so the width becomes 100
        // and runs from 50 to 150.
        if (rw * h > rh * w) {
            const int width = int(rh * w / h);
            r.left = (r.left - width + r.right) / 2;
            r.right = r.left + width;
        } else {
            const int height = int(rw * h / w);
            r.top = (r.top - height + r.bottom) / 2;
            r.bottom = r.top + height;
        }
        return r;
    }
    if (nMode < 1 || nMode > 9)
        return r;
    // Mode 6 gives row 1 and column 2: centred vertically, at the right edge.
    const int row = (nMode - 1) / 3, col = (nMode - 1) % 3;
    if (row == 0)
        r.bottom = r.top + h;
    else if (row == 1)
        r.top = (r.bottom - h + r.top) / 2, r.bottom = r.top + h;
    else
        r.top = r.bottom - h;
    if (col == 0)
        r.right = r.left + w;
    else if (col == 1)
        r.left = (r.left - w + r.right) / 2, r.right = r.left + w;
    else
        r.left = r.right - w;
    // Each side is held inside the given rectangle, so a picture larger than it ends up with the
    // rectangle's own extent on that axis.
    r.left = std::max(r.left, rect.left);
    r.top = std::max(r.top, rect.top);
    r.right = std::min(r.right, rect.right);
    r.bottom = std::min(r.bottom, rect.bottom);
    return r;
}

// Builds the Player on first use and returns null if there is no picture or it cannot be played. A
// failed Player is kept, so later calls return null at once.
CFOImageMetaFile::Player* CFOImageMetaFile::GetPlayer() const
{
    if (!m_player && !m_emf.empty()) {
        m_player = std::make_unique<Player>();
        m_player->bValid = MakeRenderer(m_emf, m_player->renderer);
    }
    return m_player && m_player->bValid ? m_player.get() : nullptr;
}

void CFOImageMetaFile::Draw(CDC* pDC, const CRect& rect, int nAlignment)
{
    if (!pDC || m_emf.empty())
        return;
    CRect target(rect);
    const WORD upi = m_header.UnitsPerInch();
    if (upi) {
        // The size is in tenths of a millimetre, 254 to the inch, so for modes 1 to 9 the
        // rectangle should be in that unit too; mode 11 uses only the proportions. Without units
        // per inch the picture fills the rectangle whatever the alignment.
        const CSize size((m_header.Right() - m_header.Left()) * 254 / upi,
                         (m_header.Bottom() - m_header.Top()) * 254 / upi);
        target = AlignRect(rect, size, nAlignment);
    }
    if (Player* player = GetPlayer())
        PlayInto(pDC, player->renderer, target, &player->cache);
}

void CFOImageMetaFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The stored form is the header's bytes, a 32-bit length and then that many metafile
        // bytes. ReadStored reads them in this same order, so the two must change together.
        ar.Write(m_header.bytes, sizeof m_header.bytes);
        ar << DWORD(m_emf.size());
        if (!m_emf.empty())
            ar.Write(m_emf.data(), UINT(m_emf.size()));
        return;
    }
    // A bad picture stops the whole load with an exception, since Serialize has no result through
    // which to report it.
    if (!ReadStored(ar))
        AfxThrowArchiveException(CArchiveException::genericException, CString(),
                                 CString(u"the metafile picture's bytes are not an enhanced metafile"));
}

BOOL CFOImageMetaFile::ReadStored(CArchive& ar)
{
    FOPlaceableHeader header;
    ar.EnsureRead(header.bytes, sizeof header.bytes);
    DWORD n = 0;
    ar >> n;
    if (n == 0) {
        m_header = header;
        return TRUE;
    }
    // The length comes from the archive, so it is checked against the bytes left before a buffer
    // of that size is made.
    ar.CheckRemaining(n, 1);
    std::vector<BYTE> bits(n);
    ar.EnsureRead(bits.data(), n);
    if (!FOIsEnhMetaFile(bits.data(), bits.size()))
        return FALSE;
    // Header and bytes are replaced together, after the check, so a refused picture leaves both as
    // they were.
    m_header = header;
    m_emf.swap(bits);
    m_player.reset();
    return TRUE;
}
