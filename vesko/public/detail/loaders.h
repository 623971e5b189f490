#pragma once
// Readers that load file sources into an SQLite table.
#include "public/detail/recordstore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

class SqlDb;

// The file a text was read from, as it was then: the same file unchanged has the same identity.
struct FileIdentity {
    bool known = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct LoadOptions {
    std::string fileName;              // for messages
    int codePage = -1;                 // -1 detects
    bool header = true;                // the first record names the fields
    char separator = 0;                // 0 detects
    char quote = '"';                  // delimited text: the quote character, 0 for none
    std::vector<int> widths;           // fixed-width line data, in characters
    std::vector<std::string> names;    // field names when the file has none
    std::string recordPath;            // XML: element path of a record
    std::string sheet;                 // spreadsheets: sheet name, "" = first
    bool allowEmpty = false;           // spreadsheets: an empty sheet loads no table
    std::size_t maxRecords = std::numeric_limits<std::size_t>::max();
};

// Receives the fields and rows of one table and keeps them as a record table of the database.
class TableSink {
public:
    TableSink(SqlDb& db, std::string table);
    ~TableSink();
    TableSink(const TableSink&) = delete;
    TableSink& operator=(const TableSink&) = delete;

    // Names become unique (without regard to case), never empty and without NUL characters.
    void Begin(const std::vector<std::string>& fields);
    bool Started() const { return m_started; }
    std::size_t FieldCount() const { return m_fields.size(); }
    const std::vector<std::string>& Fields() const { return m_fields; }
    // Exactly FieldCount values; the views must stay valid for the call only.
    void Row(const std::string_view* values);
    // Loaders that write records in place into the store's buffer (see RecordStore) commit
    // each with its FieldCount value ends.
    RecordStore& Store() { return *m_store; }
    void CommitInPlace(const std::uint32_t* ends);
    // A record of a store backed by a file: its values (for the checks) and where its text
    // starts and ends in the file's text.
    void CommitAt(const char* values, const std::uint32_t* ends, std::uint64_t start, std::uint64_t end);
    std::size_t Rows() const { return m_rows; }
    // Longest value seen per field, in characters.
    const std::vector<int>& MaxLengths() const { return m_maxLen; }
    const std::string& Table() const { return m_table; }

private:
    void CheckValues(const char* record, const std::uint32_t* ends);

    SqlDb& m_db;
    std::string m_table;
    std::vector<std::string> m_fields;
    std::vector<int> m_maxLen;
    RecordStore* m_store = nullptr;  // owned by the database connection
    std::size_t m_maxValue = 0;
    bool m_started = false;
    std::size_t m_rows = 0;
};

std::vector<std::string> UniqueFieldNames(const std::vector<std::string>& names);

// Delimited text read from its file, decoded and checked: a small text in memory, a large one in
// a file its records are read from (see RecordStore): the source itself when the text needs no
// conversion, else a spool of the decoded text.
struct DelimitedText {
    std::string bytes;              // the text, when it is kept in memory
    RecordFilePtr file;             // else the file that holds it
    std::uint64_t size = 0;         // of the text in the file
    std::uint64_t lineFeeds = 0;    // of the text in the file: about one record a line
    std::uint64_t returns = 0;      // carriage returns, counted while there is no line feed
    char separator = 0;             // detected when the options name none
};

// The file read a block at a time, with the code page of the options (a byte-order mark, and
// UTF-8 when the code page is -1 and the whole file is valid UTF-8), refused at its first NUL
// character (in the units of its code page) or at text that does not decode, as DecodeToUtf8
// reads it.
DelimitedText ReadDelimitedText(const std::string& path, const LoadOptions& opt);

// Text loaders take the file's bytes and decode them with the code page of the options.
// Delimited text is decoded and its records written in place into the table's store; a large
// text leaves its records in a spool file.
void LoadDelimited(std::string bytes, const LoadOptions& opt, TableSink& sink);
// Records of text in memory are written in place into the table's store; those of text in a
// file are read a block at a time, the store keeping where each starts.
void LoadDelimited(DelimitedText text, const LoadOptions& opt, TableSink& sink);
// The size of decoded delimited text from which its records stay in a file; 0 restores the
// default. For tests.
void SetRecordFileThreshold(std::size_t bytes);
// The size of the blocks delimited files are read in; 0 restores the default. For tests.
void SetDelimitedBlockSize(std::size_t bytes);
// Called after each block of a delimited file is read, so that a test may change the file at a
// known point of its reading; an empty function for none.
void SetDelimitedBlockRead(std::function<void()> onBlock);

// The syntax of delimited text: the separator and the quote character (0 for none).
struct DelimitedSyntax {
    DelimitedSyntax(char separator, char quote);
    char sep;
    char quote;
    bool stop[256] = {};  // the separator and line ends
};

// One record of delimited text from s[pos], which is no line end, up to and including its line
// end. Its values are written one after another from dst[out] on (dst may be s when out <= pos)
// and their ends, relative to where the first starts, appended to ends; pos, out and the
// physical line move on. Throws VdpError naming the file and line of a fault.
void ParseDelimitedRecord(const DelimitedSyntax& syntax, const char* s, std::size_t n, std::size_t& pos,
                          std::size_t& line, char* dst, std::size_t& out, std::vector<std::uint32_t>& ends,
                          const std::string& fileName);
void LoadFixedWidth(std::string_view bytes, const LoadOptions& opt, TableSink& sink);
void LoadXmlRecords(std::string_view bytes, const LoadOptions& opt, TableSink& sink);

// XML bytes as UTF-8: a byte-order mark, else the declared encoding, else the code page.
std::string XmlToUtf8(std::string_view bytes, int codePage, const std::string& fileName);

// Items of a link-text column read from an XML article: the elements at the path (from the
// root), each giving its title (level 0; level 1 for nested sections), paragraphs (plain) and
// figures (kind 1, the picture's file).
struct LinkTextItem {
    std::string text;
    int kind = 0;
    int level = 10;
};
std::vector<LinkTextItem> ReadLinkTextItems(const std::string& file, const std::string& path);

// One row of a sheet that holds values: its position (0-based) and its non-empty values by
// column, in column order. Empty cells are not kept, so that the memory of a sheet follows its
// values and not the columns or rows they stand in.
struct SheetRow {
    std::size_t index = 0;
    std::vector<std::pair<std::size_t, std::string>> cells;
};

// The rows of a sheet (positions increasing) into the sink. The first row names the fields
// when asked; every position after it up to the last row is a record, a row missing in between
// one of empty values.
void LoadSheetRows(const std::vector<SheetRow>& rows, const LoadOptions& opt, TableSink& sink, const std::string& sheet);

// The text of a cell's number as the sheets give it: integral values without a fraction.
std::string SheetNumberText(double v);

// What loading a workbook may hold in memory at once, its sheets together: the parts being read,
// the texts taken from them, and the values of the sheets loaded before, which their tables keep.
class WorkbookBudget {
public:
    static constexpr std::uint64_t kDefaultBytes = std::uint64_t(1) << 30;
    explicit WorkbookBudget(std::uint64_t bytes = kDefaultBytes) : m_bytes(bytes) {}
    std::uint64_t Bytes() const { return m_bytes; }
    std::uint64_t Left() const { return m_bytes - m_held; }
    // False, holding nothing more, when n bytes more would pass the budget.
    bool Take(std::uint64_t n)
    {
        if (n > Left())
            return false;
        m_held += n;
        return true;
    }
    void Give(std::uint64_t n) { m_held -= n < m_held ? n : m_held; }

private:
    std::uint64_t m_bytes;
    std::uint64_t m_held = 0;
};

// Spreadsheets read from the file; sheetNames receives every sheet of the workbook.
// The table loaded is the sheet of the options (the first when none is named). The values
// loaded stay held in the budget; what the load read besides is given back.
void LoadXlsx(const std::string& path, const LoadOptions& opt, TableSink* sink, std::vector<std::string>& sheetNames,
              WorkbookBudget& budget);

// An Excel 97-2003 workbook, read by the reader program in a child process with memory and
// time limits (a crash, a time-out or an answer that cannot be used is an error naming the
// file). Read once, then loaded sheet by sheet as LoadXlsx does.
struct XlsBook {
    std::vector<std::string> names;
    std::vector<std::vector<SheetRow>> sheets;
};
XlsBook ReadXls(const std::string& path);
void LoadXls(const XlsBook& book, const std::string& path, const LoadOptions& opt, TableSink* sink,
             std::vector<std::string>& sheetNames);

// The reader program and its wall-clock limit; an empty program restores the default (beside
// the running program, then its libexec folder, then the build's). For tests.
void SetXlsReader(const std::string& program, int wallSeconds);

// The whole file, refused past the limit.
std::string ReadFileBytes(const std::string& path, std::uint64_t limit = std::uint64_t(4) << 30);

// The whole of a text file, refused at its first NUL character (in the units of its byte-order
// mark or code page, as DecodeToUtf8 reads them), which is found before the rest is read.
std::string ReadTextFileBytes(const std::string& path, int codePage, std::uint64_t limit = std::uint64_t(4) << 30);

// The separator a delimited text most likely uses, from its first line.
char DetectSeparator(std::string_view text);

// Number of code points of UTF-8 text.
int Utf8Length(std::string_view s);

}  // namespace vesko
