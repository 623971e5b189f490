/*
 * Turns one sheet of an .xlsx workbook, which is a zip of XML parts, into rows of text for a
 * TableSink. LoadXlsx lists the sheets, picks one, reads the styles and shared texts, which cells
 * name by index, and then walks the sheet's XML, turning each value into its final text. The rows
 * go to LoadSheetRows, which knows nothing of the zip or XML and fills the gaps between them with
 * empty records. Unpacked parts, texts and values are charged to a WorkbookBudget shared with the
 * caller; Held and Zip give their share back when they are destroyed, also when an exception ends
 * the load. Memory has to be freed before its share is released, or the budget would promise room
 * that is still in use.
 */
#include "hexdigit.h"
#include "public/detail/loaders.h"
#include "public/detail/sqlitedb.h"

#include <pugixml.hpp>
#include <unzip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace vesko {

namespace {

// The size of an .xlsx sheet: the last column is XFD, the last row 1048576. Positions here are
// zero-based, so a position equal to one of these limits is already outside.
constexpr std::size_t kMaxColumns = 16384;
constexpr std::size_t kMaxRows = 1048576;

// Returns the error for the caller to throw. what is the middle of the sentence, one of the two
// constants below; the shift turns bytes into MB, so a budget of 1 << 30 reads as 1024 MB.
VdpError TooLarge(const std::string& path, const WorkbookBudget& budget, const char* what)
{
    return VdpError("The workbook \"" + path + "\" is too large: " + what + " more than " +
                    std::to_string(budget.Bytes() >> 20) + " MB.");
}

// Bytes of a workbook's load held in its budget until the end of the load.
class Held {
public:
    // Keeps references to the budget and the path, so both must outlive this object.
    Held(WorkbookBudget& budget, const std::string& path) : m_budget(budget), m_path(path) {}
    ~Held() { Release(); }
    // A copy would give the same bytes back to the budget a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    // Adds to what is held. When the budget refuses, m_bytes is unchanged, so the destructor gives
    // back just what was taken before the failure.
    void Take(std::uint64_t n, const char* what)
    {
        if (!m_budget.Take(n))
            throw TooLarge(m_path, m_budget, what);
        m_bytes += n;
    }
    std::uint64_t Bytes() const { return m_bytes; }
    // Zeroing the count makes a second call, or the destructor after it, give back nothing.
    void Release()
    {
        m_budget.Give(m_bytes);
        m_bytes = 0;
    }

private:
    WorkbookBudget& m_budget;
    const std::string& m_path;
    std::uint64_t m_bytes = 0;
};

constexpr const char* kPartsTooLarge = "its parts unpack to";
constexpr const char* kTextsTooLarge = "its cells and texts take";

// The parts of a workbook, unpacked within the budget: the parts read together declare no more
// than is left, and no part unpacks to more than it declares (the reader stops there; the part
// then fails its check). A part read is held until the parts are released.
class Zip {
public:
    // m_held is given the member m_path and not the parameter, because it keeps a reference and
    // the caller's string may be gone sooner. A file that does not open leaves m_zip null; check
    // Ok() before using the other methods.
    Zip(const std::string& path, WorkbookBudget& budget)
        : m_path(path), m_zip(unzOpen64(path.c_str())), m_budget(budget), m_held(budget, m_path)
    {
    }
    ~Zip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    // The parts read are given back to the budget (their documents are gone).
    void ReleaseParts() { m_held.Release(); }
    bool Ok() const { return m_zip != nullptr; }
    // The 2 asks minizip to compare names without regard to case. A successful search also makes
    // the part the archive's current file, so each call moves that position.
    bool Has(const std::string& name) { return unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK; }
    // Refuses the workbook when the parts named (those present) declare more than is left.
    void Reserve(const std::vector<std::string>& names)
    {
        // This compares sizes and takes nothing from the budget; Read takes each part's real size
        // later. Adding them up first catches parts that would fit singly but not together, before
        // time is spent unpacking one. Absent parts are passed over, as styles and shared texts
        // are optional.
        std::uint64_t total = 0;
        for (const std::string& name : names) {
            if (Has(name))
                total += Declared(name);
        }
        if (total > m_budget.Left())
            throw TooLarge(m_path, m_budget, kPartsTooLarge);
    }
    // Unpacks one part in blocks of 64 KB. The declared size is tested against the budget before
    // anything is unpacked, and the size reached is charged at the end, so a part that fails on
    // the way leaves no charge.
    std::string Read(const std::string& name)
    {
        if (unzLocateFile(m_zip, name.c_str(), 2) != UNZ_OK)
            throw VdpError("The workbook \"" + m_path + "\" lacks its part " + name + ".");
        // Declared looks up the same name again, so the part is still the current file when it is
        // opened below.
        if (Declared(name) > m_budget.Left())
            throw TooLarge(m_path, m_budget, kPartsTooLarge);
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw VdpError("The workbook \"" + m_path + "\" is damaged: " + name + " cannot be read.");
        std::string out;
        char buf[65536];
        for (;;) {
            int n = unzReadCurrentFile(m_zip, buf, sizeof buf);
            if (n < 0) {
                unzCloseCurrentFile(m_zip);
                throw VdpError("The workbook \"" + m_path + "\" is damaged: " + name + " cannot be read.");
            }
            if (n == 0)
                break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        // minizip compares the checksum when a fully read file is closed, so damage that still
        // unpacks shows up here and not in the reading loop.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            throw VdpError("The workbook \"" + m_path + "\" is damaged: " + name + " fails its check.");
        m_held.Take(out.size(), kPartsTooLarge);
        return out;
    }

private:
    // The unpacked size the current directory entry of `name` gives.
    std::uint64_t Declared(const std::string& name)
    {
        unz_file_info64 info {};
        if (unzLocateFile(m_zip, name.c_str(), 2) != UNZ_OK ||
            unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw VdpError("The workbook \"" + m_path + "\" is damaged: " + name + " cannot be read.");
        return info.uncompressed_size;
    }

    std::string m_path;
    unzFile m_zip;
    WorkbookBudget& m_budget;
    Held m_held;
};

// Parts that hold cell text keep a text of blanks alone in its element (a value " ").
constexpr unsigned kTextParse = pugi::parse_default | pugi::parse_ws_pcdata_single;

// load_buffer copies the bytes, so data may be a temporary, as it is where the result of Read is
// passed straight in. The encoding is set to UTF-8 and not detected.
pugi::xml_document ParsePart(const std::string& data, const std::string& path, const std::string& part,
                             unsigned options = pugi::parse_default)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size(), options, pugi::encoding_utf8))
        throw VdpError("The workbook \"" + path + "\" is damaged: " + part + " is not valid XML.");
    return doc;
}

// Local name of an element ("x:row" -> "row").
const char* Local(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// First child element with that local name, whatever its prefix, else a null node. pugixml lets
// null nodes be queried like empty ones, so callers chain from the result without testing it.
pugi::xml_node Child(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && std::strcmp(Local(c), local) == 0)
            return c;
    }
    return {};
}

// Expects a code point up to 0x10FFFF that is no surrogate, which Unescape sees to. U+20AC, for
// example, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Cell text with its "_xHHHH_" escapes (characters that XML cannot hold or keep, and "_x005F_"
// for an underscore that would read as one) in their place; a lone surrogate becomes U+FFFD.
std::string Unescape(std::string s)
{
    // Most text has no escape and is handed back without building a second string.
    if (s.find("_x") == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    // What an escape yields is not scanned again: "_x005F_x0041_" gives an underscore, the scan
    // goes on at "x0041_", and the result is the literal text "_x0041_".
    for (std::size_t i = 0; i < s.size();) {
        long u = AfxUnitEscapeAt(s, i);
        if (u < 0) {
            out += s[i++];
            continue;
        }
        // The length of one "_xHHHH_" escape.
        i += 7;
        unsigned long cp = static_cast<unsigned long>(u);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // Characters above U+FFFF are written as two escapes in a row. "_xD83D__xDE00_" gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If the second is no low surrogate, i stays
            // in front of it and it is read on its own in the next round.
            long low = AfxUnitEscapeAt(s, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((static_cast<unsigned long>(u) - 0xD800) << 10) +
                     (static_cast<unsigned long>(low) - 0xDC00);
                i += 7;
            } else {
                cp = 0xFFFD;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Text of the <t> elements of a string item, phonetic runs left out.
std::string ItemText(const pugi::xml_node& si)
{
    std::string out;
    // A plain item has its text directly in <t>, a formatted one in <r> runs with a <t> each; the
    // pieces are joined in document order. Phonetic text stands in elements of other names, which
    // neither test matches.
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        const char* l = Local(c);
        if (std::strcmp(l, "t") == 0)
            out += c.text().get();
        else if (std::strcmp(l, "r") == 0)
            out += Child(c, "t").text().get();
    }
    return Unescape(std::move(out));
}

// Zero-based column of a cell reference such as "AB12"; npos when it has no letters.
std::size_t ColumnOf(const char* ref)
{
    // The letters are digits 1 to 26 in base 26, so the sum is one-based: "AB12" gives A = 1, then
    // 1 * 26 + 2 = 28, and the result is 27. Reading stops at the first character that is no
    // letter.
    std::size_t col = 0;
    bool any = false;
    for (; *ref; ++ref) {
        char c = *ref;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        col = col * 26 + static_cast<std::size_t>(c - 'A' + 1);
        any = true;
        // Stopping here keeps a long run of letters from overflowing. The value returned is one
        // past the last valid column, which the caller refuses; "XFD" reaches exactly 16384 and
        // still passes, as column 16383.
        if (col > kMaxColumns)
            return kMaxColumns;
    }
    return any ? col - 1 : std::string::npos;
}

// Brings a stored number to one spelling, so that "5.0" gives "5" and "1E3" gives "1000". Text
// that strtod does not consume to its end is returned unchanged.
std::string CleanNumber(const std::string& s)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || !end || *end)
        return s;
    return SheetNumberText(v);
}

// What a cell's number format makes of its number; the text forms are those of .xls sheets.
enum class DateKind { None, Date, DateTime, Time };

// Formats a style may name by id alone, without a format code in the styles part. StyleKinds asks
// here when the part defines no format of that id.
DateKind BuiltInFormatKind(long id)
{
    if (id >= 14 && id <= 17)
        return DateKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return DateKind::Time;
    if (id == 22)
        return DateKind::DateTime;
    return DateKind::None;
}

// word must be given in lower case, as only the characters of s are folded. False when fewer
// characters are left than word has.
bool StartsNoCase(std::string_view s, std::size_t i, std::string_view word)
{
    if (i + word.size() > s.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = s[i + k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k])
            return false;
    }
    return true;
}

// A format code is a date or time format when it has date or time letters outside quoted
// text, escapes and brackets; "[h]", "[mm]" and "[ss]" count as time.
DateKind FormatCodeKind(std::string_view code)
{
    bool y = false, d = false, m = false, h = false, s = false;
    // Setting bit 0x20 folds ASCII capitals to small letters. Letters that mean no date or time
    // part are ignored.
    auto letter = [&](char c) {
        switch (c | 0x20) {
        case 'y':
            y = true;
            break;
        case 'd':
            d = true;
            break;
        case 'm':
            m = true;
            break;
        case 'h':
            h = true;
            break;
        case 's':
            s = true;
            break;
        default:
            break;
        }
    };
    // Each branch leaves i on the last character it used, and the loop steps past it. A quote or
    // bracket that is never closed moves i to the end and so ends the scan.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            std::size_t close = code.find('"', i + 1);
            // Quoted text is literal; without the jump, the d in "days" would make a number format
            // a date.
            i = close == std::string_view::npos ? code.size() : close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after a backslash, an underscore or an asterisk is literal, a width or
            // a fill, and so no date letter.
            ++i;
        } else if (c == '[') {
            std::size_t close = code.find(']', i + 1);
            std::string_view inner = code.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
            // Other brackets hold colours, conditions or locales: the d of "[Red]" must not count
            // as a day.
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos) {
                for (char k : inner)
                    letter(k == 'm' || k == 'M' ? 's' : k);  // elapsed minutes are time
            }
            // The marker is taken whole because its m would otherwise count as a month or minute
            // letter. It implies a clock time, hence h.
            i = close == std::string_view::npos ? code.size() : close;
        } else if (StartsNoCase(code, i, "am/pm")) {
            h = true;
            i += 4;
        } else if (StartsNoCase(code, i, "a/p")) {
            h = true;
            i += 2;
        } else {
            letter(c);
        }
    }
    // "m" is minutes beside hours or seconds, else months.
    const bool date = y || d || (m && !h && !s);
    const bool time = h || s;
    if (date && time)
        return DateKind::DateTime;
    if (date)
        return DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

// The kind of each cell style (by its index) of a styles part.
std::vector<DateKind> StyleKinds(const pugi::xml_document& styles)
{
    // Formats the workbook defines, by id. They are looked up before the built-in ones, so a
    // definition in the file wins over a built-in id.
    std::map<long, DateKind> custom;
    pugi::xml_node root = styles.document_element();
    for (pugi::xml_node f = Child(root, "numFmts").first_child(); f; f = f.next_sibling()) {
        if (std::strcmp(Local(f), "numFmt") == 0)
            custom[f.attribute("numFmtId").as_int(-1)] = FormatCodeKind(f.attribute("formatCode").value());
    }
    std::vector<DateKind> kinds;
    // Cells give their style as a position among the xf elements of cellXfs, so each xf must add
    // exactly one entry, in order, even when it is no date.
    for (pugi::xml_node xf = Child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (std::strcmp(Local(xf), "xf") != 0)
            continue;
        const long id = xf.attribute("numFmtId").as_int(0);
        auto it = custom.find(id);
        kinds.push_back(it != custom.end() ? it->second : BuiltInFormatKind(id));
        // Bounds the list. The caller treats a style past its end as having no date format.
        if (kinds.size() > 65536)
            break;
    }
    return kinds;
}

// Days since 1970-01-01 of a civil date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from 1 March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // C++ division truncates towards zero; subtracting 399 first rounds negative years down, so
    // that yoe stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil. For day 19782, z becomes 739250, era 5, doe 8765, yoe 23, doy 365 and
// mp 11, which gives d = 29, m = 2 and y = 23 + 2000 + 1: 29 February 2024.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// A serial date of the workbook's date system as text: "2024-02-29", "2024-02-29 18:00:00" or
// "18:00:00" (the time of day). False for a number that is no date (negative, past 9999).
bool SerialText(double serial, DateKind kind, bool date1904, std::string& out)
{
    // 2958466 is 1 January 10000 in the 1900 system. Refusing infinite, NaN and huge values here
    // also keeps the conversions to integers below within range.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466.0)
        return false;
    long long days = 0, seconds = 0;
    if (kind == DateKind::Date) {
        days = static_cast<long long>(std::floor(serial));
    } else {
        // Rounding the whole serial to seconds before splitting it lets a time just short of
        // midnight carry into the next day; rounding the fraction alone could give 24:00:00. A
        // serial of 45351.75 gives day 45351 and 64800 seconds, or 18:00:00.
        const long long total = std::llround(serial * 86400.0);
        days = total / 86400;
        seconds = total % 86400;
    }
    char buf[40];
    // The whole days are dropped, so 1.75 and 0.75 both read 18:00:00.
    if (kind == DateKind::Time) {
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
        out = buf;
        return true;
    }
    // These values stand as they are for serial 60 of the 1900 system, the one day the conversion
    // cannot produce.
    int y = 1900;
    unsigned m = 2, d = 29;
    // In the 1904 system day 0 is 1 January 1904. In the 1900 system the base moves by one day
    // around day 60: 59 counts from 31 December 1899 to 28 February 1900, and 61 counts from 30
    // December to 1 March.
    if (date1904) {
        CivilFromDays(DaysFromCivil(1904, 1, 1) + days, y, m, d);
    } else if (days != 60) {
        // The 1900 system counts a 29 February 1900 (day 60) that the calendar does not have.
        CivilFromDays(DaysFromCivil(1899, 12, days < 60 ? 31 : 30) + days, y, m, d);
    }
    // Still needed after the test on the serial: the 1904 base lies about four years later, and
    // rounding up can pass the last midnight of 9999.
    if (y > 9999)
        return false;
    if (kind == DateKind::Date)
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", y, m, d, seconds / 3600,
                      seconds / 60 % 60, seconds % 60);
    out = buf;
    return true;
}

// Relationship targets are relative to the xl folder or, with a leading slash, to the root of the
// archive, while zip names have no leading slash. "worksheets/sheet1.xml" becomes
// "xl/worksheets/sheet1.xml", and "/xl/styles.xml" becomes "xl/styles.xml".
std::string ResolveTarget(const std::string& target)
{
    if (target.empty())
        return target;
    if (target[0] == '/')
        return target.substr(1);
    std::string t = target;
    while (t.rfind("../", 0) == 0)
        t = t.substr(3);
    if (t.rfind("xl/", 0) == 0)
        return t;
    return "xl/" + t;
}

}  // namespace

std::string SheetNumberText(double v)
{
    // Whole numbers below 1e15 are written out in full, so 123456789012345 keeps its digits where
    // the other branch would turn to an exponent from 1e15 on. Fractions get 15 significant
    // digits, which hides binary noise: 0.30000000000000004 gives "0.3".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

void LoadSheetRows(const std::vector<SheetRow>& rows, const LoadOptions& opt, TableSink& sink, const std::string& table)
{
    // One past the highest column holding a value in any row. back() is the highest of its row
    // because cells are kept in column order; a row may have none when it held only empty texts.
    std::size_t width = 0;
    for (const SheetRow& r : rows) {
        if (!r.cells.empty())
            width = std::max(width, r.cells.back().first + 1);
    }
    if (width == 0 && opt.allowEmpty)
        return;
    if (width == 0)
        throw VdpError("The sheet \"" + table + "\" of \"" + opt.fileName + "\" is empty.");
    std::vector<std::string> names(width);
    std::size_t next = 0;            // the next row of rows
    // A width above 0 means at least one row exists, so rows[0] and rows.back() are valid from
    // here on.
    std::size_t at = rows[0].index;  // the position of the first record
    if (opt.header) {
        // Columns without a heading keep an empty name, which Begin replaces.
        for (const auto& cell : rows[0].cells)
            names[cell.first] = cell.second;
        next = 1;
        ++at;
    } else {
        for (std::size_t i = 0; i < width && i < opt.names.size(); ++i)
            names[i] = opt.names[i];
    }
    sink.Begin(names);
    std::vector<std::string_view> views(width);
    const std::size_t last = rows.back().index;
    // Walks positions and not entries. With a header, rows at 0, 1 and 4 give records for 1, 2, 3
    // and 4, those for 2 and 3 empty; these count towards maxRecords too. This relies on the
    // positions increasing, since next never goes back.
    for (std::size_t count = 0; at <= last && count < opt.maxRecords; ++at, ++count) {
        // Cleared for each record, or a column missing in this row would show the value of an
        // earlier one.
        std::fill(views.begin(), views.end(), std::string_view());
        if (next < rows.size() && rows[next].index == at) {
            for (const auto& cell : rows[next].cells)
                views[cell.first] = cell.second;
            ++next;
        }
        sink.Row(views.data());
    }
}

void LoadXlsx(const std::string& path, const LoadOptions& opt, TableSink* sink, std::vector<std::string>& sheetNames,
              WorkbookBudget& budget)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw VdpError("The file \"" + path + "\" does not exist.");
    if (!S_ISREG(st.st_mode))
        throw VdpError("\"" + path + "\" is not a file that can be read.");
    Zip zip(path, budget);
    if (!zip.Ok())
        throw VdpError("The workbook \"" + path + "\" is damaged or not a workbook.");

    pugi::xml_document wb = ParsePart(zip.Read("xl/workbook.xml"), path, "xl/workbook.xml");
    std::map<std::string, std::string> targets;
    std::string stylesPart = "xl/styles.xml";
    if (zip.Has("xl/_rels/workbook.xml.rels")) {
        pugi::xml_document rels = ParsePart(zip.Read("xl/_rels/workbook.xml.rels"), path, "xl/_rels/workbook.xml.rels");
        for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling()) {
            // Sheets name their part through these ids. The styles part is recognised by the end
            // of its relationship type, whatever namespace precedes it.
            targets[r.attribute("Id").value()] = ResolveTarget(r.attribute("Target").value());
            const std::string_view type = r.attribute("Type").value();
            if (type.size() >= 7 && type.substr(type.size() - 7) == "/styles")
                stylesPart = ResolveTarget(r.attribute("Target").value());
        }
    }
    struct Sheet {
        std::string name, part;
    };
    std::vector<Sheet> sheets;
    pugi::xml_node sheetsNode = Child(wb.document_element(), "sheets");
    int ordinal = 0;
    for (pugi::xml_node s = sheetsNode.first_child(); s; s = s.next_sibling()) {
        if (std::strcmp(Local(s), "sheet") != 0)
            continue;
        ++ordinal;
        std::string rid;
        // The relationship id is the attribute with a prefix, such as r:id; any prefix is
        // accepted. A sheet whose id leads nowhere falls back to the conventional part name with
        // its ordinal.
        for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
            const char* an = a.name();
            const char* colon = std::strchr(an, ':');
            if (colon && std::strcmp(colon + 1, "id") == 0)
                rid = a.value();
        }
        std::string part = targets.count(rid) ? targets[rid] : "xl/worksheets/sheet" + std::to_string(ordinal) + ".xml";
        sheets.push_back({s.attribute("name").value(), part});
    }
    if (sheets.empty())
        throw VdpError("The workbook \"" + path + "\" has no sheets.");
    sheetNames.clear();
    for (const Sheet& s : sheets)
        sheetNames.push_back(s.name);
    // Without a sink the call just lists the sheets, before the larger parts are unpacked.
    if (!sink)
        return;

    const Sheet* chosen = &sheets[0];
    if (!opt.sheet.empty()) {
        chosen = nullptr;
        for (const Sheet& s : sheets) {
            // An exact name wins over one that differs in case, wherever it stands: with sheets
            // "data" and "Data", asking for "Data" takes the second, while "DATA" takes the first.
            if (s.name == opt.sheet || (!chosen && EqualsNoCaseAscii(s.name, opt.sheet)))
                chosen = &s;
        }
        if (!chosen)
            throw VdpError("The workbook \"" + path + "\" has no sheet \"" + opt.sheet + "\".");
    }

    // The parts still to read, before any of them is unpacked.
    zip.Reserve({stylesPart, "xl/sharedStrings.xml", chosen->part});
    const bool date1904 = Child(wb.document_element(), "workbookPr").attribute("date1904").as_bool();
    std::vector<DateKind> styleKinds;
    if (zip.Has(stylesPart))
        styleKinds = StyleKinds(ParsePart(zip.Read(stylesPart), path, stylesPart));

    // The texts are held until the rows are made; each cell's value is held while the rows
    // last, and again for the table's copy, which the budget keeps.
    Held texts(budget, path);
    Held values(budget, path);
    std::vector<std::string> shared;
    if (zip.Has("xl/sharedStrings.xml")) {
        pugi::xml_document ss = ParsePart(zip.Read("xl/sharedStrings.xml"), path, "xl/sharedStrings.xml", kTextParse);
        for (pugi::xml_node si = ss.document_element().first_child(); si; si = si.next_sibling()) {
            if (std::strcmp(Local(si), "si") == 0) {
                shared.push_back(ItemText(si));
                texts.Take(shared.back().size(), kTextsTooLarge);
            }
        }
    }

    pugi::xml_document sheet = ParsePart(zip.Read(chosen->part), path, chosen->part, kTextParse);
    pugi::xml_node data = Child(sheet.document_element(), "sheetData");
    std::vector<SheetRow> rows;
    std::size_t nextRow = 0;  // the position of a row that does not give its own
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (std::strcmp(Local(row), "row") != 0)
            continue;
        std::size_t index = nextRow;
        // A row number must be plain digits from 1 on. strtoull would accept a sign and wrap a
        // negative number, so signs are refused by hand.
        if (const char* r = row.attribute("r").value(); *r) {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(r, &end, 10);
            if (*end || n == 0 || r[0] == '-' || r[0] == '+')
                throw VdpError("The workbook \"" + path + "\" is damaged: a row has the number \"" + r + "\".");
            if (n > kMaxRows)
                throw VdpError("The sheet \"" + chosen->name + "\" of \"" + path + "\" has a row beyond its last row.");
            // After row 3 nextRow is 3, so a second row 3 (2 < 3) is refused, while row 7 is
            // accepted and leaves a gap. LoadSheetRows depends on this order.
            if (n - 1 < nextRow)
                throw VdpError("The workbook \"" + path + "\" is damaged: its row " + std::to_string(n) +
                               " is out of order.");
            index = static_cast<std::size_t>(n - 1);
        }
        // Reached by rows without a number of their own that follow the last possible row.
        if (index >= kMaxRows)
            throw VdpError("The sheet \"" + chosen->name + "\" of \"" + path + "\" has too many rows.");
        nextRow = index + 1;
        SheetRow cells;
        cells.index = index;
        bool holdsValue = false;  // a cell with a value, even an empty text
        std::size_t next = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (std::strcmp(Local(c), "c") != 0)
                continue;
            // A cell without a usable reference stands right after the one before it.
            std::size_t col = next;
            if (const char* ref = c.attribute("r").value(); *ref) {
                std::size_t k = ColumnOf(ref);
                if (k != std::string::npos)
                    col = k;
            }
            if (col >= kMaxColumns)
                throw VdpError("The sheet \"" + chosen->name + "\" of \"" + path + "\" has a cell beyond its last column.");
            next = col + 1;
            const std::string type = c.attribute("t").value();
            const pugi::xml_node inlineText = Child(c, "is");
            const pugi::xml_node vNode = Child(c, "v");
            if (type == "inlineStr" ? !inlineText : !vNode)
                continue;  // a cell with a style only
            holdsValue = true;
            // For an inline text there may be no <v>; a null node gives "" here.
            std::string v = vNode.text().get();
            std::string value;
            if (type == "s") {
                char* end = nullptr;
                unsigned long idx = std::strtoul(v.c_str(), &end, 10);
                // The test for empty text is needed because strtoul reads it as 0, which would
                // pick the first shared text.
                if (v.empty() || *end || idx >= shared.size())
                    throw VdpError("The workbook \"" + path + "\" is damaged: a cell names a missing shared text.");
                value = shared[idx];
            } else if (type == "inlineStr") {
                value = ItemText(inlineText);
            } else if (type == "b") {
                // As the spreadsheet shows them, and as .xls sheets give them.
                value = v == "1" || v == "true" ? "TRUE" : "FALSE";
            } else if (type == "str") {
                value = Unescape(std::move(v));
            } else if (type == "e") {
                value = v;
            } else {
                // Numbers, and any type not named above. A cell without a style uses style 0.
                // SerialText sets value only when it succeeds, so a negative number in a date
                // format still comes out as a number, and text such as "2024-02-29" passes through
                // CleanNumber unchanged.
                const unsigned long style = c.attribute("s").as_uint(0);
                const DateKind kind = style < styleKinds.size() ? styleKinds[style] : DateKind::None;
                char* end = nullptr;
                const double number = std::strtod(v.c_str(), &end);
                if (kind == DateKind::None || v.empty() || *end || !SerialText(number, kind, date1904, value))
                    value = CleanNumber(v);
            }
            // Empty values are not stored, but holdsValue is already set, so the row still counts
            // as a record.
            if (value.empty())
                continue;
            // Charged for each cell, since many cells may repeat one long shared text that was
            // charged once in texts.
            values.Take(value.size(), kTextsTooLarge);
            // Cells come in column order; one out of order or named twice takes its place.
            auto at = std::lower_bound(cells.cells.begin(), cells.cells.end(), col,
                                       [](const auto& cell, std::size_t k) { return cell.first < k; });
            if (at != cells.cells.end() && at->first == col)
                at->second = std::move(value);
            else
                cells.cells.emplace(at, col, std::move(value));
        }
        // Rows with nothing but styled cells are dropped, so formatting below the data adds no
        // empty records.
        if (holdsValue)
            rows.push_back(std::move(cells));
    }
    // The rows own copies of their values, so the documents and shared texts can go before the
    // table is filled. The swap frees the vector's memory, which clear() would keep. Only then are
    // their shares released, making room for the second charge below.
    wb.reset();
    sheet.reset();
    std::vector<std::string>().swap(shared);
    zip.ReleaseParts();
    texts.Release();
    // Taken from the budget directly, not through a Held, so that it outlasts this call. With 1000
    // bytes of values, 2000 are held while the table is filled; on return the destructor of values
    // gives back the rows' 1000 and the table's 1000 stay.
    if (!budget.Take(values.Bytes()))
        throw TooLarge(path, budget, kTextsTooLarge);
    LoadSheetRows(rows, opt, *sink, chosen->name);
}

}  // namespace vesko
