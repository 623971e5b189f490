#include "public/detail/loaders.h"
#include "public/detail/sqlitedb.h"

#include <freexl.h>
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

constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(1) << 30;  // one part of a workbook
constexpr std::size_t kMaxColumns = 16384;
constexpr std::size_t kMaxRows = 1048576;

class Zip {
public:
    explicit Zip(const std::string& path) : m_path(path), m_zip(unzOpen64(path.c_str())) {}
    ~Zip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    bool Ok() const { return m_zip != nullptr; }
    bool Has(const std::string& name) { return unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK; }
    std::string Read(const std::string& name)
    {
        if (unzLocateFile(m_zip, name.c_str(), 2) != UNZ_OK)
            throw VdpError("The workbook \"" + m_path + "\" lacks its part " + name + ".");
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
            if (out.size() + static_cast<std::size_t>(n) > kMaxEntryBytes) {
                unzCloseCurrentFile(m_zip);
                throw VdpError("The workbook \"" + m_path + "\" is too large.");
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            throw VdpError("The workbook \"" + m_path + "\" is damaged: " + name + " fails its check.");
        return out;
    }

private:
    std::string m_path;
    unzFile m_zip;
};

pugi::xml_document ParsePart(const std::string& data, const std::string& path, const std::string& part)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_utf8))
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

pugi::xml_node Child(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && std::strcmp(Local(c), local) == 0)
            return c;
    }
    return {};
}

// Text of the <t> elements of a string item, phonetic runs left out.
std::string ItemText(const pugi::xml_node& si)
{
    std::string out;
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        const char* l = Local(c);
        if (std::strcmp(l, "t") == 0)
            out += c.text().get();
        else if (std::strcmp(l, "r") == 0)
            out += Child(c, "t").text().get();
    }
    return out;
}

// Zero-based column of a cell reference such as "AB12"; npos when it has no letters.
std::size_t ColumnOf(const char* ref)
{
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
        if (col > kMaxColumns)
            return kMaxColumns;
    }
    return any ? col - 1 : std::string::npos;
}

std::string NumberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string CleanNumber(const std::string& s)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || !end || *end)
        return s;
    return NumberText(v);
}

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

// The values of one row by column, in column order; empty cells are not kept, so that the
// memory of a grid follows its values and not the columns they stand in.
using SheetRow = std::vector<std::pair<std::size_t, std::string>>;

// Rows of a grid into the sink: the first non-empty row names the fields when asked.
void FlushGrid(std::vector<SheetRow>& rows, const LoadOptions& opt, TableSink& sink, const std::string& table)
{
    std::size_t width = 0;
    for (const auto& r : rows) {
        if (!r.empty())
            width = std::max(width, r.back().first + 1);
    }
    if (width == 0 && opt.allowEmpty)
        return;
    if (width == 0)
        throw VdpError("The sheet \"" + table + "\" of \"" + opt.fileName + "\" is empty.");
    std::size_t first = 0;
    std::vector<std::string> names(width);
    if (opt.header && !rows.empty()) {
        for (const auto& cell : rows[0])
            names[cell.first] = cell.second;
        first = 1;
    } else {
        for (std::size_t i = 0; i < width && i < opt.names.size(); ++i)
            names[i] = opt.names[i];
    }
    sink.Begin(names);
    std::vector<std::string_view> views(width);
    std::size_t count = 0;
    for (std::size_t r = first; r < rows.size() && count < opt.maxRecords; ++r, ++count) {
        std::fill(views.begin(), views.end(), std::string_view());
        for (const auto& cell : rows[r])
            views[cell.first] = cell.second;
        sink.Row(views.data());
    }
}

}  // namespace

void LoadXlsx(const std::string& path, const LoadOptions& opt, TableSink* sink, std::vector<std::string>& sheetNames)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw VdpError("The file \"" + path + "\" does not exist.");
    if (!S_ISREG(st.st_mode))
        throw VdpError("\"" + path + "\" is not a file that can be read.");
    Zip zip(path);
    if (!zip.Ok())
        throw VdpError("The workbook \"" + path + "\" is damaged or not a workbook.");

    pugi::xml_document wb = ParsePart(zip.Read("xl/workbook.xml"), path, "xl/workbook.xml");
    std::map<std::string, std::string> targets;
    if (zip.Has("xl/_rels/workbook.xml.rels")) {
        pugi::xml_document rels = ParsePart(zip.Read("xl/_rels/workbook.xml.rels"), path, "xl/_rels/workbook.xml.rels");
        for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling())
            targets[r.attribute("Id").value()] = ResolveTarget(r.attribute("Target").value());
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
    if (!sink)
        return;

    const Sheet* chosen = &sheets[0];
    if (!opt.sheet.empty()) {
        chosen = nullptr;
        for (const Sheet& s : sheets) {
            if (s.name == opt.sheet || (!chosen && EqualsNoCaseAscii(s.name, opt.sheet)))
                chosen = &s;
        }
        if (!chosen)
            throw VdpError("The workbook \"" + path + "\" has no sheet \"" + opt.sheet + "\".");
    }

    std::vector<std::string> shared;
    if (zip.Has("xl/sharedStrings.xml")) {
        pugi::xml_document ss = ParsePart(zip.Read("xl/sharedStrings.xml"), path, "xl/sharedStrings.xml");
        for (pugi::xml_node si = ss.document_element().first_child(); si; si = si.next_sibling()) {
            if (std::strcmp(Local(si), "si") == 0)
                shared.push_back(ItemText(si));
        }
    }

    pugi::xml_document sheet = ParsePart(zip.Read(chosen->part), path, chosen->part);
    pugi::xml_node data = Child(sheet.document_element(), "sheetData");
    std::vector<SheetRow> rows;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (std::strcmp(Local(row), "row") != 0)
            continue;
        if (rows.size() >= kMaxRows)
            throw VdpError("The sheet \"" + chosen->name + "\" of \"" + path + "\" has too many rows.");
        SheetRow cells;
        std::size_t next = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (std::strcmp(Local(c), "c") != 0)
                continue;
            std::size_t col = next;
            if (const char* ref = c.attribute("r").value(); *ref) {
                std::size_t k = ColumnOf(ref);
                if (k != std::string::npos)
                    col = k;
            }
            if (col >= kMaxColumns)
                throw VdpError("The sheet \"" + chosen->name + "\" of \"" + path + "\" has a cell beyond its last column.");
            next = col + 1;
            std::string type = c.attribute("t").value();
            std::string v = Child(c, "v").text().get();
            std::string value;
            if (type == "s") {
                char* end = nullptr;
                unsigned long idx = std::strtoul(v.c_str(), &end, 10);
                if (v.empty() || *end || idx >= shared.size())
                    throw VdpError("The workbook \"" + path + "\" is damaged: a cell names a missing shared text.");
                value = shared[idx];
            } else if (type == "inlineStr") {
                value = ItemText(Child(c, "is"));
            } else if (type == "b") {
                value = v == "1" ? "TRUE" : "FALSE";
            } else if (type == "str" || type == "e") {
                value = v;
            } else {
                value = CleanNumber(v);
            }
            if (value.empty())
                continue;
            // Cells come in column order; one out of order or named twice takes its place.
            auto at = std::lower_bound(cells.begin(), cells.end(), col,
                                       [](const auto& cell, std::size_t c) { return cell.first < c; });
            if (at != cells.end() && at->first == col)
                at->second = std::move(value);
            else
                cells.emplace(at, col, std::move(value));
        }
        if (!cells.empty())
            rows.push_back(std::move(cells));
    }
    FlushGrid(rows, opt, *sink, chosen->name);
}

void LoadXls(const std::string& path, const LoadOptions& opt, TableSink* sink, std::vector<std::string>& sheetNames)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw VdpError("The file \"" + path + "\" does not exist.");
    if (!S_ISREG(st.st_mode))
        throw VdpError("\"" + path + "\" is not a file that can be read.");
    const void* xls = nullptr;
    if (freexl_open(path.c_str(), &xls) != FREEXL_OK) {
        if (xls)
            freexl_close(xls);
        throw VdpError("The workbook \"" + path + "\" is damaged or not an Excel 97-2003 workbook.");
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{xls};
    unsigned int count = 0;
    if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        throw VdpError("The workbook \"" + path + "\" has no sheets.");
    sheetNames.clear();
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            throw VdpError("The workbook \"" + path + "\" is damaged: a sheet has no name.");
        sheetNames.push_back(name);
    }
    if (!sink)
        return;
    unsigned short chosen = 0;
    if (!opt.sheet.empty()) {
        bool found = false;
        for (std::size_t i = 0; i < sheetNames.size(); ++i) {
            if (sheetNames[i] == opt.sheet || (!found && EqualsNoCaseAscii(sheetNames[i], opt.sheet))) {
                chosen = static_cast<unsigned short>(i);
                found = true;
            }
        }
        if (!found)
            throw VdpError("The workbook \"" + path + "\" has no sheet \"" + opt.sheet + "\".");
    }
    if (freexl_select_active_worksheet(xls, chosen) != FREEXL_OK)
        throw VdpError("The workbook \"" + path + "\" is damaged: its sheet cannot be read.");
    unsigned int nRows = 0;
    unsigned short nCols = 0;
    if (freexl_worksheet_dimensions(xls, &nRows, &nCols) != FREEXL_OK)
        throw VdpError("The workbook \"" + path + "\" is damaged: its sheet cannot be read.");
    if (nRows > kMaxRows || nCols > kMaxColumns)
        throw VdpError("The sheet \"" + sheetNames[chosen] + "\" of \"" + path + "\" is too large.");
    std::vector<SheetRow> rows;
    for (unsigned int r = 0; r < nRows; ++r) {
        std::vector<std::string> cells(nCols);
        for (unsigned short c = 0; c < nCols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls, r, c, &cell) != FREEXL_OK)
                throw VdpError("The workbook \"" + path + "\" is damaged at row " + std::to_string(r + 1) + ".");
            switch (cell.type) {
            case FREEXL_CELL_INT:
                cells[c] = std::to_string(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cells[c] = NumberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cells[c] = cell.value.text_value ? cell.value.text_value : "";
                break;
            default:
                break;
            }
        }
        SheetRow kept;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (!cells[c].empty())
                kept.emplace_back(c, std::move(cells[c]));
        }
        if (!kept.empty())
            rows.push_back(std::move(kept));
    }
    FlushGrid(rows, opt, *sink, sheetNames[chosen]);
}

}  // namespace vesko
