/*
 * Collects sheets and cells in memory and turns them into the bytes of an .xls file. Cells go to
 * the sheet added last, so Sheet() must come before any cell. File() asks Stream() for the records
 * and Compound() wraps them in sectors; both build new strings and leave the object unchanged, so
 * it can be written more than once. Numbers are stored low byte first, and there is room for small
 * workbooks only: one sector of allocation table and no records split over several.
 */
#pragma once
// Writes small Excel 97-2003 workbooks (BIFF8 records in a compound file) for the tests.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class XlsBook {
public:
    // Cell styles: general, a date format (built-in 14), a date and time (22), a time (21).
    enum Style : std::uint16_t { General = 0, Date = 1, DateTime = 2, Time = 3 };

    // Read only when the stream is built, so it holds for the whole workbook whenever it is set
    // before that.
    void Date1904(bool on) { m_1904 = on; }
    // The name's length is stored in one byte.
    void Sheet(const std::string& name) { m_sheets.push_back({name, {}}); }
    // Each byte of `latin1` is one character in the file, so UTF-8 beyond ASCII would come out as
    // several.
    void Text(int row, int col, const std::string& latin1)
    {
        m_sheets.back().cells.push_back({row, col, 'T', General, 0, latin1});
    }
    void Number(int row, int col, double v, Style style = General)
    {
        m_sheets.back().cells.push_back({row, col, 'N', style, v, {}});
    }
    void Bool(int row, int col, bool v)
    {
        m_sheets.back().cells.push_back({row, col, 'B', General, v ? 1.0 : 0.0, {}});
    }

    // The workbook stream alone.
    std::string Stream() const
    {
        std::string g;
        Record(g, 0x0809, Bof(0x0005));
        Record(g, 0x0042, U16(1200));
        Record(g, 0x0022, U16(m_1904 ? 1 : 0));
        Record(g, 0x0031, Font());
        // The order gives the style numbers: format 14 is written second and so is style 1,
        // `Date`. A change here must match `Style`.
        for (std::uint16_t fmt : {0, 14, 22, 21})
            Record(g, 0x00E0, Xf(fmt));
        std::vector<std::size_t> sheetOffsetAt;
        for (const SheetData& s : m_sheets) {
            // The offset is the first field of the body, after 4 bytes of type and length. Its
            // place is noted because the position of the sheet is not known until the records
            // before it are written.
            sheetOffsetAt.push_back(g.size() + 4);
            // Its stream offset (set below), visible, a worksheet, the name in 8-bit characters.
            Record(g, 0x0085, U32(0) + std::string(2, '\0') + std::string(1, static_cast<char>(s.name.size())) +
                                  std::string(1, '\0') + s.name);
        }
        // Collected in the order in which the cells are written later, sheet by sheet. Equal texts
        // are not merged, so a running index is enough to refer to them and both counts of the
        // table are the same.
        std::vector<std::string> strings;
        for (const SheetData& s : m_sheets) {
            for (const Cell& c : s.cells) {
                if (c.kind == 'T')
                    strings.push_back(c.text);
            }
        }
        const std::uint32_t count = static_cast<std::uint32_t>(strings.size());
        std::string sst = U32(count) + U32(count);
        for (const std::string& t : strings)
            sst += U16(static_cast<std::uint16_t>(t.size())) + std::string(1, 0) + t;
        Record(g, 0x00FC, sst);
        Record(g, 0x000A, {});
        // Runs on across the sheets, as the table is shared by the whole workbook.
        std::uint32_t sstIndex = 0;
        for (std::size_t i = 0; i < m_sheets.size(); ++i) {
            const SheetData& s = m_sheets[i];
            const std::uint32_t at = static_cast<std::uint32_t>(g.size());
            // Fills in the offset left as zero above. It overwrites four bytes in place, so no
            // position after them moves.
            std::memcpy(&g[sheetOffsetAt[i]], &at, 4);
            Record(g, 0x0809, Bof(0x0010));
            // Stored as one past the last row and column used: a single cell at 0, 0 gives 1 and
            // 1, and a sheet without cells gives 0 and 0.
            int rows = 0, cols = 0;
            for (const Cell& c : s.cells) {
                rows = std::max(rows, c.row + 1);
                cols = std::max(cols, c.col + 1);
            }
            Record(g, 0x0200, U32(0) + U32(static_cast<std::uint32_t>(rows)) + U16(0) +
                                  U16(static_cast<std::uint16_t>(cols)) + U16(0));
            for (const Cell& c : s.cells) {
                const std::string head =
                    U16(static_cast<std::uint16_t>(c.row)) + U16(static_cast<std::uint16_t>(c.col)) + U16(c.style);
                if (c.kind == 'T') {
                    Record(g, 0x00FD, head + U32(sstIndex++));
                } else if (c.kind == 'N') {
                    std::string d(8, '\0');
                    std::memcpy(d.data(), &c.number, 8);
                    Record(g, 0x0203, head + d);
                } else {
                    // The first byte is the value; the zero after it marks a boolean, where a one
                    // would mark an error code.
                    Record(g, 0x0205, head + std::string(1, static_cast<char>(c.number != 0)) + std::string(1, 0));
                }
            }
            Record(g, 0x000A, {});
        }
        return g;
    }

    // The whole file. Streams shorter than 4096 bytes belong in the short sectors of a compound
    // file: the padding after the last record keeps this one in ordinary sectors.
    std::string File() const
    {
        // 4096 is also the limit written into the header, so a stream padded to exactly that size
        // already counts as an ordinary one.
        std::string stream = Stream();
        if (stream.size() < 4096)
            stream.resize(4096, '\0');
        return Compound(stream);
    }

    // A compound file of one stream named "Workbook" in ordinary 512-byte sectors.
    static std::string Compound(const std::string& stream)
    {
        // After the header come sector 0 with the allocation table, sector 1 with the directory,
        // and the stream from sector 2 on.
        const std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;
        // Rounds up: 4096 bytes take 8 sectors, 4097 take 9.
        const std::uint32_t dataSectors = static_cast<std::uint32_t>((stream.size() + 511) / 512);
        std::string h;
        h += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        h += std::string(16, '\0');
        h += U16(0x003E) + U16(0x0003) + U16(0xFFFE) + U16(9) + U16(6) + std::string(6, '\0');
        h += U32(0) + U32(1) + U32(1) + U32(0) + U32(4096) + U32(kEnd) + U32(0) + U32(kEnd) + U32(0);
        // The list of allocation table sectors has 109 places: the first names sector 0, the
        // others are free. They fill the header to 512 bytes.
        h += U32(0);
        for (int i = 1; i < 109; ++i)
            h += U32(kFree);
        std::string fat;
        // Entry n names the sector that follows sector n. The table marks itself, the directory
        // ends at once, and the stream is one chain: with 8 sectors 2 leads to 3, and so on to 9,
        // which holds the end mark.
        fat += U32(kFatSect) + U32(kEnd);
        for (std::uint32_t i = 0; i < dataSectors; ++i)
            fat += U32(i + 1 == dataSectors ? kEnd : 2 + i + 1);
        // A sector holds 128 entries, 126 of them for the stream, which may therefore have up to
        // 64512 bytes. A longer table would push the directory out of sector 1.
        while (fat.size() < 512)
            fat += U32(kFree);
        // The root's child is entry 1, the stream, which starts at sector 2. Two empty entries
        // fill the sector, 4 times 128 bytes.
        std::string dir = Entry(u"Root Entry", 5, 1, kEnd, 0) + Entry(u"Workbook", 2, kFree, 2, stream.size());
        dir += Entry(u"", 0, kFree, kFree, 0) + Entry(u"", 0, kFree, kFree, 0);
        std::string data = stream;
        data.resize(dataSectors * 512, '\0');
        return h + fat + dir + data;
    }

private:
    // `kind` is T, N or B. A text leaves `number` at 0, and a boolean keeps 1 or 0 there.
    struct Cell {
        int row, col;
        char kind;
        std::uint16_t style;
        double number;
        std::string text;
    };
    struct SheetData {
        std::string name;
        std::vector<Cell> cells;
    };

    static std::string U16(std::uint16_t v)
    {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    }
    static std::string U32(std::uint32_t v)
    {
        return U16(static_cast<std::uint16_t>(v & 0xFFFF)) + U16(static_cast<std::uint16_t>(v >> 16));
    }
    static void Record(std::string& out, std::uint16_t type, const std::string& body)
    {
        // The length has 16 bits, so a body must stay below 65536 bytes; BIFF8 itself allows 8224
        // in one record.
        out += U16(type) + U16(static_cast<std::uint16_t>(body.size())) + body;
    }
    static std::string Bof(std::uint16_t kind)
    {
        return U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(6);
    }
    static std::string Font()
    {
        // The 5 is the length of "Arial" and must change with the name.
        return U16(200) + U16(0) + U16(0x7FFF) + U16(400) + U16(0) + std::string(4, '\0') + std::string(1, 5) +
               std::string(1, '\0') + "Arial";
    }
    static std::string Xf(std::uint16_t format) { return U16(0) + U16(format) + U16(0x0001) + std::string(14, '\0'); }
    // Gives exactly 128 bytes, which the directory's layout depends on. `child` is the index of
    // another entry, `start` a sector number.
    static std::string Entry(const std::u16string& name, char type, std::uint32_t child, std::uint32_t start,
                             std::uint64_t size)
    {
        std::string e;
        for (char16_t c : name)
            e += U16(static_cast<std::uint16_t>(c));
        e.resize(64, '\0');
        // Counted in bytes with the closing zero: "Workbook" gives (8 + 1) * 2 = 18. An unused
        // entry has 0.
        e += U16(name.empty() ? 0 : static_cast<std::uint16_t>((name.size() + 1) * 2));
        e += std::string(1, type) + std::string(1, 1);
        // No left or right neighbour: the stream is the root's only child.
        e += U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(child);
        e += std::string(16 + 4 + 16, '\0');
        e += U32(start) + U32(static_cast<std::uint32_t>(size)) + U32(0);
        return e;
    }

    bool m_1904 = false;
    std::vector<SheetData> m_sheets;
};
