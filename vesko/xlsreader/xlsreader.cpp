// Reads an Excel 97-2003 workbook with libfreexl and writes its sheets and cells to standard
// output as xlsstream.h describes. The data sources run it as a child process under memory and
// time limits: a damaged file that upsets the library harms this process only.
#include "xlsstream.h"

#include <freexl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The cells of each sheet (by name) that hold a boolean, found in the workbook's own records:
// the library gives booleans as the integers 1 and 0.
class BooleanCells {
public:
    explicit BooleanCells(const char* path) { Scan(path); }
    bool Contains(const std::string& sheet, unsigned int row, unsigned short col) const
    {
        const auto it = m_cells.find(sheet);
        return it != m_cells.end() && it->second.count(Key(row, col)) != 0;
    }

private:
    // Packs a cell into one number: row 2, column 3 gives 2 * 65536 + 3 = 131075. The column fills
    // the low 16 bits, so two cells never share a key.
    static std::uint64_t Key(unsigned int row, unsigned short col) { return (std::uint64_t{row} << 16) | col; }
    static std::uint32_t Le32(const std::string& b, std::size_t at)
    {
        // Past the end the answer is 0xFFFFFFFF. As a sector number it lies beyond the table, so
        // Chain gives up on it and the sector lists pass over it.
        if (at + 4 > b.size())
            return 0xFFFFFFFFu;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
    }
    static unsigned Le16(const std::string& b, std::size_t at)
    {
        // Past the end the answer is 0xFFFF, which fails the checks of the sector size and of the
        // stream's first record.
        if (at + 2 > b.size())
            return 0xFFFFu;
        return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
    }

    // The bytes of a sector chain; empty when the chain is broken or loops.
    static std::string Chain(const std::string& file, const std::vector<std::uint32_t>& fat, std::uint32_t first,
                             std::size_t sectorSize, std::size_t base, std::size_t limit)
    {
        std::string out;
        std::size_t steps = 0;
        // Each table entry names the next sector, and 0xFFFFFFFE ends the chain. If entry 4 holds
        // 7 and entry 7 holds the end mark, sectors 4 and 7 are joined in that order.
        for (std::uint32_t s = first; s != 0xFFFFFFFEu; s = fat[s]) {
            // A chain without repeats has at most fat.size() sectors, so one step more proves a
            // loop.
            if (s >= fat.size() || ++steps > fat.size())
                return std::string();
            // Ordinary sectors are counted from behind the header, with base equal to sectorSize:
            // at 512 bytes, sector 3 begins at 512 + 3 * 512 = 2048. Short sectors are counted
            // from the start of their own stream, with base 0.
            const std::size_t at = base + std::size_t{s} * sectorSize;
            if (at + sectorSize > file.size())
                return std::string();
            out.append(file, at, sectorSize);
            // Whole sectors are added, so the result can be longer than limit; callers that know
            // the stream's size cut it.
            if (out.size() >= limit)
                break;
        }
        return out;
    }

    // A file that does not open gives an empty string, which WorkbookStream rejects by its size.
    static std::string ReadFile(const char* path)
    {
        std::string data;
        if (FILE* f = std::fopen(path, "rb")) {
            char buf[1 << 16];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                data.append(buf, n);
            std::fclose(f);
        }
        return data;
    }

    // The "Workbook" (or older "Book") stream of the compound file.
    static std::string WorkbookStream(const std::string& file)
    {
        if (file.size() < 512 || file.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
            return std::string();
        // Sizes are stored as powers of two: a shift of 9 means 512 bytes, one of 6 means 64. The
        // range check comes before the shifts below, which a larger count could make undefined.
        const unsigned shift = Le16(file, 0x1E), miniShift = Le16(file, 0x20);
        if (shift < 9 || shift > 16 || miniShift > shift)
            return std::string();
        const std::size_t sector = std::size_t{1} << shift, mini = std::size_t{1} << miniShift;
        const std::uint32_t cutoff = Le32(file, 0x38);
        // The table that links the sectors is itself spread over sectors. The header lists the
        // first 109 of them, and a chain of list sectors names the rest.
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(Le32(file, 0x4C + 4 * static_cast<std::size_t>(i)));
        std::uint32_t difat = Le32(file, 0x44);
        // guard bounds the walk by the number of sectors in the file, so a list that loops still
        // ends.
        for (std::size_t guard = 0; difat < 0xFFFFFFFAu && guard < file.size() / sector; ++guard) {
            const std::size_t at = sector + std::size_t{difat} * sector;
            if (at + sector > file.size())
                return std::string();
            // The last four bytes of a list sector name the next one, so a sector of 512 bytes
            // holds 127 entries and one link.
            for (std::size_t k = 0; k + 1 < sector / 4; ++k)
                fatSectors.push_back(Le32(file, at + 4 * k));
            difat = Le32(file, at + sector - 4);
        }
        std::vector<std::uint32_t> fat;
        for (std::uint32_t f : fatSectors) {
            if (f >= 0xFFFFFFFAu)
                continue;
            const std::size_t at = sector + std::size_t{f} * sector;
            if (at + sector > file.size())
                return std::string();
            // The order of the table sectors must be kept, as an entry's position is its sector
            // number: with 512-byte sectors, entry 5 of the second table sector describes sector
            // 128 + 5 = 133.
            for (std::size_t k = 0; k < sector / 4; ++k)
                fat.push_back(Le32(file, at + 4 * k));
        }
        const std::string dir = Chain(file, fat, Le32(file, 0x30), sector, sector, file.size());
        std::uint32_t rootStart = 0xFFFFFFFEu;
        for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
            const unsigned nameBytes = Le16(dir, at + 0x40);
            std::string name;
            // The byte count includes a closing null: "Workbook" counts 18 bytes and gives 8
            // characters. Only the low byte of each 16-bit character is kept.
            for (unsigned k = 0; k + 2 < nameBytes && k < 64; k += 2)
                name += static_cast<char>(dir[at + k]);
            const int type = static_cast<unsigned char>(dir[at + 0x42]);
            const std::uint32_t start = Le32(dir, at + 0x74), size = Le32(dir, at + 0x78);
            // The root's entry comes first in a directory, so its start is known before a small
            // stream needs it. Without one, rootStart is still the end mark and the short stream
            // stays empty.
            if (type == 5)
                rootStart = start;
            if (type != 2 || (name != "Workbook" && name != "Book"))
                continue;
            // Streams of at least cutoff bytes lie in ordinary sectors. substr drops the unused
            // tail of the last one.
            if (size >= cutoff)
                return Chain(file, fat, start, sector, sector, size).substr(0, size);
            // A small stream lies in the short sectors of the root's stream.
            const std::string shortStream = Chain(file, fat, rootStart, sector, sector, file.size());
            std::vector<std::uint32_t> miniFat;
            const std::string miniFatBytes = Chain(file, fat, Le32(file, 0x3C), sector, sector, file.size());
            for (std::size_t k = 0; k + 4 <= miniFatBytes.size(); k += 4)
                miniFat.push_back(Le32(miniFatBytes, k));
            return Chain(shortStream, miniFat, start, mini, 0, size).substr(0, size);
        }
        return std::string();
    }

    // Works in two passes: the globals give the sheets' names and offsets, then each sheet is read
    // from its offset. A record is a 16-bit type, a 16-bit length and the data, so the next one
    // lies at data + length. A record that runs past the end in the globals abandons the scan with
    // no cells; in a sheet it ends that sheet only and keeps the cells found so far.
    void Scan(const char* path)
    {
        const std::string g = WorkbookStream(ReadFile(path));
        // The globals: a BIFF8 start, then the sheets' names and stream offsets.
        if (Le16(g, 0) != 0x0809 || Le16(g, 4) != 0x0600)
            return;
        std::map<std::uint32_t, std::string> sheets;
        for (std::size_t at = 0; at + 4 <= g.size();) {
            const unsigned type = Le16(g, at), length = Le16(g, at + 2);
            const std::size_t data = at + 4;
            if (data + length > g.size())
                return;
            // A sheet's record holds its stream offset in bytes 0 to 3, the number of characters
            // in byte 6, a flag in byte 7 whose low bit means two bytes per character, and the
            // name from byte 8.
            if (type == 0x0085 && length >= 8) {
                const std::size_t chars = static_cast<unsigned char>(g[data + 6]);
                const bool wide = (g[data + 7] & 1) != 0;
                // The name in UTF-8, as the library gives it.
                std::string name;
                for (std::size_t k = 0; k < chars; ++k) {
                    const std::size_t c = data + 8 + (wide ? 2 * k : k);
                    if (c + (wide ? 2 : 1) > data + length)
                        break;
                    const unsigned u = wide ? Le16(g, c) : static_cast<unsigned char>(g[c]);
                    // The character 0xE9 becomes the bytes C3 A9, and 0x20AC becomes E2 82 AC.
                    if (u < 0x80) {
                        name += static_cast<char>(u);
                    } else if (u < 0x800) {
                        name += static_cast<char>(0xC0 | (u >> 6));
                        name += static_cast<char>(0x80 | (u & 0x3F));
                    } else {
                        name += static_cast<char>(0xE0 | (u >> 12));
                        name += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                        name += static_cast<char>(0x80 | (u & 0x3F));
                    }
                }
                sheets[Le32(g, data)] = name;
            }
            if (type == 0x000A)
                break;
            at = data + length;
        }
        for (const auto& [offset, name] : sheets) {
            std::unordered_set<std::uint64_t>& cells = m_cells[name];
            for (std::size_t at = offset; at + 4 <= g.size();) {
                const unsigned type = Le16(g, at), length = Le16(g, at + 2);
                const std::size_t data = at + 4;
                if (data + length > g.size() || type == 0x000A)
                    break;
                // A boolean cell, or a formula whose last result was a boolean.
                if (type == 0x0205 && length >= 8 && g[data + 7] == 0)
                    cells.insert(Key(Le16(g, data), static_cast<unsigned short>(Le16(g, data + 2))));
                // The result takes bytes 6 to 13. 0xFFFF in its last two says that it is not a
                // number, and 1 in byte 6 then stands for a boolean. Row and column are the
                // record's first two 16-bit values.
                if (type == 0x0006 && length >= 14 && g[data + 6] == 1 && Le16(g, data + 12) == 0xFFFF)
                    cells.insert(Key(Le16(g, data), static_cast<unsigned short>(Le16(g, data + 2))));
                at = data + length;
            }
        }
    }

    std::map<std::string, std::unordered_set<std::uint64_t>> m_cells;
};

// Puts numbers and bytes on standard output in the stream's form. The first failed write clears
// m_ok and turns later writes into nothing, so callers need to check only once, with Finish().
class Writer {
public:
    void Put(const void* p, std::size_t n) { m_ok = m_ok && std::fwrite(p, 1, n, stdout) == n; }
    void U8(std::uint8_t v) { Put(&v, 1); }
    void U16(std::uint16_t v)
    {
        // Splitting by shifts gives little-endian on any machine: 0x1234 goes out as 34 12.
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        Put(b, 2);
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    // length counts the bytes after the head, not the tag or the length itself. The caller must
    // then put exactly that many, or the reader loses the start of the next record.
    void Head(char tag, std::size_t length)
    {
        U8(static_cast<std::uint8_t>(tag));
        U32(static_cast<std::uint32_t>(length));
    }
    void Failure(xlsstream::Code code, std::uint32_t row = 0)
    {
        Head(xlsstream::Failure, 5);
        U8(code);
        U32(row);
    }
    // fflush stands first so that what is buffered goes out even when an earlier write failed.
    bool Finish() { return std::fflush(stdout) == 0 && m_ok; }

private:
    bool m_ok = true;
};

// Writes the cell; false when it cannot be written as one record.
bool WriteCell(Writer& out, unsigned int row, unsigned short col, const FreeXL_CellValue& cell, bool bBoolean)
{
    char kind = 0;
    // A marked cell that the library gives as another type is written by its type below. The 7 is
    // four bytes of row, two of column and one of kind, so TRUE makes a record of 11.
    if (bBoolean && cell.type == FREEXL_CELL_INT) {
        const char* text = cell.value.int_value != 0 ? "TRUE" : "FALSE";
        const std::size_t n = std::strlen(text);
        out.Head(xlsstream::Cell, 7 + n);
        out.U32(row);
        out.U16(col);
        out.U8(xlsstream::Text);
        out.Put(text, n);
        return true;
    }
    switch (cell.type) {
    case FREEXL_CELL_INT:
        out.Head(xlsstream::Cell, 7 + 8);
        out.U32(row);
        out.U16(col);
        out.U8(xlsstream::Int);
        // Widened with its sign: -1 goes out as eight bytes of FF.
        out.U64(static_cast<std::uint64_t>(static_cast<std::int64_t>(cell.value.int_value)));
        return true;
    case FREEXL_CELL_DOUBLE: {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &cell.value.double_value, 8);
        out.Head(xlsstream::Cell, 7 + 8);
        out.U32(row);
        out.U16(col);
        out.U8(xlsstream::Number);
        out.U64(bits);
        return true;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        kind = xlsstream::Text;
        break;
    case FREEXL_CELL_DATE:
        kind = xlsstream::Date;
        break;
    case FREEXL_CELL_DATETIME:
        kind = xlsstream::DateTime;
        break;
    case FREEXL_CELL_TIME:
        kind = xlsstream::Time;
        break;
    default:
        // Nothing is written, so the column numbers of a row can have gaps.
        return true;  // an empty cell
    }
    const char* text = cell.value.text_value ? cell.value.text_value : "";
    const std::size_t n = std::strlen(text);
    // The limit covers the seven leading bytes too, so a text may have at most 1048569 bytes. A
    // longer one makes Read report the row and stop.
    if (n + 7 > xlsstream::kMaxRecord)
        return false;
    out.Head(xlsstream::Cell, 7 + n);
    out.U32(row);
    out.U16(col);
    out.U8(static_cast<std::uint8_t>(kind));
    out.Put(text, n);
    return true;
}

// Returns 0 after writing an End record and 1 after a Failure record; the first problem ends the
// run, and what was written before it stays in the stream.
int Read(const char* path, Writer& out)
{
    const void* xls = nullptr;
    if (freexl_open(path, &xls) != FREEXL_OK) {
        out.Failure(xlsstream::NotAWorkbook);
        return 1;
    }
    const BooleanCells booleans(path);
    unsigned int count = 0;
    if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0 ||
        count > xlsstream::kMaxSheets) {
        out.Failure(xlsstream::NoSheets);
        return 1;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) {
            out.Failure(xlsstream::SheetWithoutName);
            return 1;
        }
        const std::size_t n = std::strlen(name);
        if (n > xlsstream::kMaxRecord) {
            out.Failure(xlsstream::SheetWithoutName);
            return 1;
        }
        out.Head(xlsstream::Sheet, n);
        out.Put(name, n);
        unsigned int rows = 0;
        unsigned short cols = 0;
        // The dimensions and cell values are those of the active sheet, so it is selected before
        // either is asked.
        if (freexl_select_active_worksheet(xls, static_cast<unsigned short>(i)) != FREEXL_OK ||
            freexl_worksheet_dimensions(xls, &rows, &cols) != FREEXL_OK) {
            out.Failure(xlsstream::SheetUnreadable);
            return 1;
        }
        if (rows > xlsstream::kMaxRows || cols > xlsstream::kMaxColumns) {
            out.Failure(xlsstream::TooLarge);
            return 1;
        }
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(xls, r, c, &cell) != FREEXL_OK ||
                    !WriteCell(out, r, c, cell, booleans.Contains(name, r, c))) {
                    out.Failure(xlsstream::RowUnreadable, r);
                    return 1;
                }
            }
        }
    }
    // Reached only when every sheet was written, so count is also the number of Sheet records.
    out.Head(xlsstream::End, 4);
    out.U32(count);
    freexl_close(xls);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: qv-xlsreader FILE.xls\n", stderr);
        return 2;
    }
    // The buffer is static because stdout still uses it when it is closed after main returns.
    // setvbuf must come before the first output.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    Writer out;
    out.Put(xlsstream::kMagic, sizeof xlsstream::kMagic);
    const int rc = Read(argv[1], out);
    // A failed write outranks what Read returned. The exit codes are 0 for a complete stream, 1
    // for a reported failure, 2 for wrong arguments and 3 for lost output.
    if (!out.Finish())
        return 3;
    return rc;
}
