// Reads an Excel 97-2003 workbook with libfreexl and writes its sheets and cells to standard
// output as xlsstream.h describes. The data sources run it as a child process under memory and
// time limits: a damaged file that upsets the library harms this process only.
#include "xlsstream.h"

#include <freexl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class Writer {
public:
    void Put(const void* p, std::size_t n) { m_ok = m_ok && std::fwrite(p, 1, n, stdout) == n; }
    void U8(std::uint8_t v) { Put(&v, 1); }
    void U16(std::uint16_t v)
    {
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
    bool Finish() { return std::fflush(stdout) == 0 && m_ok; }

private:
    bool m_ok = true;
};

// Writes the cell; false when it cannot be written as one record.
bool WriteCell(Writer& out, unsigned int row, unsigned short col, const FreeXL_CellValue& cell)
{
    char kind = 0;
    switch (cell.type) {
    case FREEXL_CELL_INT:
        out.Head(xlsstream::Cell, 7 + 8);
        out.U32(row);
        out.U16(col);
        out.U8(xlsstream::Int);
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
        return true;  // an empty cell
    }
    const char* text = cell.value.text_value ? cell.value.text_value : "";
    const std::size_t n = std::strlen(text);
    if (n + 7 > xlsstream::kMaxRecord)
        return false;
    out.Head(xlsstream::Cell, 7 + n);
    out.U32(row);
    out.U16(col);
    out.U8(static_cast<std::uint8_t>(kind));
    out.Put(text, n);
    return true;
}

int Read(const char* path, Writer& out)
{
    const void* xls = nullptr;
    if (freexl_open(path, &xls) != FREEXL_OK) {
        out.Failure(xlsstream::NotAWorkbook);
        return 1;
    }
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
                if (freexl_get_cell_value(xls, r, c, &cell) != FREEXL_OK || !WriteCell(out, r, c, cell)) {
                    out.Failure(xlsstream::RowUnreadable, r);
                    return 1;
                }
            }
        }
    }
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
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    Writer out;
    out.Put(xlsstream::kMagic, sizeof xlsstream::kMagic);
    const int rc = Read(argv[1], out);
    if (!out.Finish())
        return 3;
    return rc;
}
