#pragma once
// What the .xls reader program writes to its standard output: the magic bytes, then records of
// a tag byte, a 32-bit length and that many bytes. Numbers are little-endian.
//   'S' a sheet: its name (UTF-8); the cells after it are its own.
//   'C' a cell: row (u32), column (u16), kind (u8) and the value: an i64 (kind 'I'), an IEEE
//       double (kind 'N'), or UTF-8 text (kinds 'T' text, 'D' date, 'M' date and time, 'H' time).
//       Cells come row by row, each row's in column order.
//   'X' a failure: its code (u8) and the row it concerns (u32).
//   'E' the end: the number of sheets written (u32).
#include <cstdint>

namespace xlsstream {

inline constexpr char kMagic[8] = {'Q', 'V', 'X', 'L', 'S', '1', '\r', '\n'};

enum Tag : char { Sheet = 'S', Cell = 'C', Failure = 'X', End = 'E' };
enum Kind : char { Int = 'I', Number = 'N', Text = 'T', Date = 'D', DateTime = 'M', Time = 'H' };
enum Code : std::uint8_t {
    NotAWorkbook = 1,  // the file does not open as an Excel 97-2003 workbook
    NoSheets = 2,
    SheetWithoutName = 3,
    SheetUnreadable = 4,
    RowUnreadable = 5,
    TooLarge = 6,
};

// Bounds of what a reader may answer.
inline constexpr std::uint32_t kMaxRecord = 1u << 20;  // bytes of one record
inline constexpr std::uint32_t kMaxRows = 65536;
inline constexpr std::uint32_t kMaxColumns = 256;
inline constexpr std::uint32_t kMaxSheets = 65535;

}  // namespace xlsstream
