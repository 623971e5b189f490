#include "public/vdpsource.h"
#include "afxjoints.h"

#include "coll.h"
#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/recordstore.h"
#include "public/detail/sourceimpl.h"
#include "public/vdphistory.h"
#include "public/vdpsourcemgr.h"
#include "sysfile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace vesko;

namespace vesko {

std::string FolderOf(const std::string& path)
{
    std::size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string FileNameOf(const std::string& path)
{
    std::size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string cur;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t slash = path.find('/', i);
        cur = path.substr(0, slash == std::string::npos ? path.size() : slash);
        if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        i = slash + 1;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void WriteFileReplacing(const std::string& path, const std::string& data)
{
    CString reason;
    if (!::WriteFileReplacing(CString::FromUtf8(path), data, &reason))
        throw VdpError("The file \"" + path + "\" cannot be written: " + reason.ToUtf8() + ".");
}

namespace {

std::string LowerAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string Extension(const std::string& path)
{
    std::string name = FileNameOf(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerAscii(name.substr(dot + 1));
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsSqliteFile(const std::string& path)
{
    // A pipe or a device would block or never end.
    if (!IsRegularFile(path))
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char head[16] = {};
    std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 16 && std::memcmp(head, "SQLite format 3", 16) == 0;
}

// Splits "a;b;"c;d"" at semicolons outside double quotes; quotes are removed, "" is one quote
// (kept as written when bKeepQuotes).
std::vector<std::string> SplitList(const std::string& text, char sep, bool bKeepQuotes = false)
{
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                cur += bKeepQuotes ? "\"\"" : "\"";
                ++i;
            } else {
                quoted = !quoted;
                if (bKeepQuotes)
                    cur += '"';
            }
        } else if (c == sep && !quoted) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string Trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string QuoteValue(const std::string& v)
{
    if (v.find_first_of(";\"") == std::string::npos && Trim(v) == v)
        return v;
    std::string out = "\"";
    for (char c : v) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

bool ParseInt(const std::string& s, int& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || errno || v < -2147483647L || v > 2147483647L)
        return false;
    out = static_cast<int>(v);
    return true;
}

char SeparatorChar(int n)
{
    switch (n) {
    case VDP_SEP_TAB:
        return '\t';
    case VDP_SEP_SEMICOLON:
        return ';';
    case VDP_SEP_COMMA:
        return ',';
    case VDP_SEP_BAR:
        return '|';
    case VDP_SEP_SPACE:
        return ' ';
    default:
        return 0;
    }
}

int FieldTypeOf(const std::string& declType)
{
    std::string t = LowerAscii(declType);
    auto has = [&](const char* k) { return t.find(k) != std::string::npos; };
    if (t.empty() || has("char") || has("text") || has("str"))
        return has("clob") || has("memo") ? VDP_FIELD_MEMO : VDP_FIELD_TEXT;
    if (has("clob") || has("memo"))
        return VDP_FIELD_MEMO;
    if (has("bool") || has("bit"))
        return VDP_FIELD_BOOLEAN;
    if (has("date") || has("time"))
        return VDP_FIELD_DATETIME;
    if (has("money") || has("currency"))
        return VDP_FIELD_CURRENCY;
    if (has("int"))
        return VDP_FIELD_INTEGER;
    if (has("real") || has("floa") || has("doub"))
        return VDP_FIELD_REAL;
    if (has("num") || has("dec"))
        return VDP_FIELD_NUMERIC;
    if (has("blob") || has("binary"))
        return VDP_FIELD_BINARY;
    return VDP_FIELD_TEXT;
}

std::mutex g_folderMutex;
CString g_dataFolder;
CString g_programName;
AFX_JOINT("VDPSetUserDataFolder", g_dataFolder.IsEmpty()); AFX_JOINT("VDPSetProgramName", g_programName.IsEmpty());
CLNVDPUserInterface* g_ui = nullptr;
AFX_JOINT("VDPSetUserInterface", g_ui == nullptr);

}  // namespace

std::map<std::string, std::string> ParseOptions(const CString& text)
{
    std::map<std::string, std::string> out;
    for (const std::string& item : SplitList(U8(text), ';')) {
        std::size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = LowerAscii(Trim(item.substr(0, eq)));
        if (!key.empty())
            out[key] = item.substr(eq + 1);
    }
    return out;
}

int ResolveKind(const stcZelDBSource& src)
{
    if (src.nSourceKind == ZELDB_TEXT || src.nSourceKind == ZELDB_LINES || src.nSourceKind == ZELDB_DATABASE ||
        src.nSourceKind == ZELDB_XML || src.nSourceKind == ZELDB_EXCEL)
        return src.nSourceKind;
    const std::string path = U8(src.strDbPath);
    const std::string ext = Extension(path);
    if (ext == "xml")
        return ZELDB_XML;
    if (ext == "xlsx" || ext == "xlsm" || ext == "xls")
        return ZELDB_EXCEL;
    if (ext == "db" || ext == "sqlite" || ext == "sqlite3" || ext == "db3" || ext == "mdb" || ext == "accdb")
        return ZELDB_DATABASE;
    if (IsSqliteFile(path))
        return ZELDB_DATABASE;
    if (ParseOptions(src.strOptions).count("widths"))
        return ZELDB_LINES;
    return ZELDB_TEXT;
}

}  // namespace vesko

// ---------------------------------------------------------------------------------------------
// Process-wide settings

void VDPSetUserInterface(CLNVDPUserInterface* pUi) { g_ui = pUi; }

CLNVDPUserInterface* VDPGetUserInterface() { return g_ui; }

CString VDPGetUserDataFolder()
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    if (!g_dataFolder.IsEmpty())
        return g_dataFolder;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    std::string program = g_programName.IsEmpty() ? std::string(program_invocation_short_name) : U8(g_programName);
    if (program.empty() || program.find('/') != std::string::npos || program == "." || program == "..")
        program = "Quorvantis";
    return U16(base + "/Corvane Software/" + program);
}

void VDPSetUserDataFolder(const CString& folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_dataFolder = folder;
}

void VDPSetProgramName(const CString& name)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_programName = name;
}

BOOL VDPParseConnectString(const CString& text, stcZelDBSource& src, CString& table, CString& name, BOOL& bLink,
                           CString& error)
{
    static const char* const keys[] = {"file",   "path",  "kind",   "table",  "link",  "separator", "codepage",
                                       "header", "widths", "names", "record", "sheet", "name",      "query",
                                       "quote"};
    std::string t = Trim(U8(text));
    src = stcZelDBSource();
    table.Empty();
    name.Empty();
    bLink = FALSE;
    error.Empty();
    if (t.empty()) {
        error = u"The connection text is empty.";
        return FALSE;
    }
    bool keyed = false;
    std::size_t eq = t.find('=');
    if (eq != std::string::npos) {
        std::string first = LowerAscii(Trim(t.substr(0, eq)));
        for (const char* k : keys)
            keyed = keyed || first == k;
    }
    if (!keyed) {
        src.strDbPath = U16(t);
        name = src.strDbPath;
        return TRUE;
    }
    std::string options;
    for (const std::string& quotedItem : SplitList(t, ';', true)) {
        const std::string item = SplitList(quotedItem, ';')[0];
        if (Trim(item).empty())
            continue;
        std::size_t e = item.find('=');
        if (e == std::string::npos) {
            error = U16("The connection text has an item without a value: \"" + item + "\".");
            return FALSE;
        }
        std::string key = LowerAscii(Trim(item.substr(0, e)));
        std::string value = item.substr(e + 1);
        std::string tv = Trim(value);
        // A value written in quotes keeps the blanks at its ends.
        const std::size_t qe = quotedItem.find('=');
        const std::string rawValue = qe == std::string::npos ? std::string() : Trim(quotedItem.substr(qe + 1));
        if (rawValue.size() >= 2 && rawValue.front() == '"' && rawValue.back() == '"')
            tv = SplitList(rawValue, ';')[0];
        int n = 0;
        if (key == "file" || key == "path") {
            src.strDbPath = U16(tv);
        } else if (key == "name") {
            // Sources are named by their file; a name is accepted and ignored.
        } else if (key == "table") {
            table = U16(tv);
        } else if (key == "link") {
            bLink = tv == "1" || LowerAscii(tv) == "true" || LowerAscii(tv) == "yes";
        } else if (key == "kind") {
            std::string k = LowerAscii(tv);
            if (k == "text" || k == "csv" || k == "txt")
                src.nSourceKind = ZELDB_TEXT;
            else if (k == "lines" || k == "fixed")
                src.nSourceKind = ZELDB_LINES;
            else if (k == "xml")
                src.nSourceKind = ZELDB_XML;
            else if (k == "excel" || k == "xlsx" || k == "xls")
                src.nSourceKind = ZELDB_EXCEL;
            else if (k == "database" || k == "db" || k == "sqlite")
                src.nSourceKind = ZELDB_DATABASE;
            else if (k == "auto")
                src.nSourceKind = ZELDB_AUTO;
            else if (ParseInt(k, n))
                src.nSourceKind = n;
            else {
                error = U16("The connection text names an unknown kind \"" + tv + "\".");
                return FALSE;
            }
        } else if (key == "codepage") {
            if (!ParseInt(tv, n)) {
                error = U16("The connection text has a bad code page \"" + tv + "\".");
                return FALSE;
            }
            src.nCodePage = n;
        } else if (key == "header") {
            src.nHeader = (tv == "0" || LowerAscii(tv) == "false" || LowerAscii(tv) == "no") ? 0 : 1;
        } else if (key == "separator") {
            std::string l = LowerAscii(value);
            if (l == "tab" || l == "\\t" || value == "\t")
                src.nSeparator = VDP_SEP_TAB;
            else if (value == ";")
                src.nSeparator = VDP_SEP_SEMICOLON;
            else if (value == ",")
                src.nSeparator = VDP_SEP_COMMA;
            else if (value == "|")
                src.nSeparator = VDP_SEP_BAR;
            else if (l == "space" || value == " ")
                src.nSeparator = VDP_SEP_SPACE;
            else if (l == "detect" || l == "auto")
                src.nSeparator = VDP_SEP_DETECT;
            else if (value.size() == 1 && value[0] != '"' && value[0] != '\n' && value[0] != '\r') {
                options += "separator=" + QuoteValue(value) + ";";
            } else {
                error = U16("The connection text has a bad separator \"" + value + "\".");
                return FALSE;
            }
        } else if (key == "quote") {
            // Delimited text: the quote character, by name.
            const std::string l = LowerAscii(value);
            if (l == "double" || value == "\"")
                options += "quote=double;";
            else if (l == "single" || value == "'")
                options += "quote=single;";
            else if (l == "none")
                options += "quote=none;";
            else {
                error = U16("The connection text has a bad quote \"" + value + "\".");
                return FALSE;
            }
        } else if (key == "widths" || key == "names" || key == "record" || key == "sheet" || key == "query") {
            options += key + "=" + QuoteValue(tv) + ";";
        } else {
            error = U16("The connection text has an unknown key \"" + key + "\".");
            return FALSE;
        }
    }
    if (src.strDbPath.IsEmpty()) {
        error = u"The connection text names no file.";
        return FALSE;
    }
    src.strOptions = U16(options);
    name = src.strDbPath;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Impl

void CLNVDPSource::Impl::RecordsChanged()
{
    static std::atomic<unsigned long long> s_generation{0};
    generation = ++s_generation;
}

void CLNVDPSource::Impl::CloseAll()
{
    RecordsChanged();
    db.Close();
    connected = false;
    hasData = false;
    loadedTable.clear();
    tables.clear();
    maxLengths.clear();
    indexes.clear();
    fields.clear();
    resultTable.clear();
    recordCount = 0;
    cachedRow = -1;
    cachedValues.clear();
}

std::string CLNVDPSource::Impl::ColumnOf(const std::string& tableName, const std::string& field)
{
    std::vector<SqlDb::ColumnInfo> cols = db.Columns(tableName);
    for (const auto& c : cols) {
        if (c.name == field)
            return c.name;
    }
    for (const auto& c : cols) {
        if (EqualsNoCaseAscii(c.name, field))
            return c.name;
    }
    return {};
}

void CLNVDPSource::Impl::LoadFile()
{
    const std::string path = U8(desc.strDbPath);
    std::map<std::string, std::string> opt = ParseOptions(desc.strOptions);
    LoadOptions lo;
    lo.fileName = path;
    lo.codePage = desc.nCodePage;
    lo.header = desc.nHeader != 0;
    lo.separator = SeparatorChar(desc.nSeparator);
    if (opt.count("separator") && opt["separator"].size() == 1)
        lo.separator = opt["separator"][0];
    if (opt.count("quote")) {
        const std::string q = Trim(opt["quote"]);
        lo.quote = q == "single" ? '\'' : q == "none" ? '\0' : '"';
    }
    if (opt.count("codepage")) {
        int cp = 0;
        if (ParseInt(Trim(opt["codepage"]), cp))
            lo.codePage = cp;
    }
    if (opt.count("header"))
        lo.header = Trim(opt["header"]) != "0";
    if (opt.count("widths")) {
        for (const std::string& w : SplitList(opt["widths"], ',')) {
            int v = 0;
            if (!ParseInt(Trim(w), v) || v <= 0 || v > 100000)
                throw VdpError("The field widths \"" + opt["widths"] + "\" of \"" + path + "\" are not valid.");
            lo.widths.push_back(v);
        }
    }
    if (opt.count("names")) {
        for (const std::string& nm : SplitList(opt["names"], ','))
            lo.names.push_back(Trim(nm));
    }
    lo.recordPath = opt.count("record") ? Trim(opt["record"]) : std::string();
    if (probe)
        lo.maxRecords = kind == ZELDB_XML ? 1000 : 0;
    else if (readLimit >= 0)
        lo.maxRecords = static_cast<std::size_t>(readLimit);

    db.Open(":memory:", true);
    db.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY");
    if (kind == ZELDB_EXCEL) {
        std::vector<std::string> sheets;
        const bool xls = Extension(path) == "xls";
        XlsBook book;
        if (xls)
            book = ReadXls(path);
        // One budget for every sheet: the tables keep the values of the sheets loaded.
        WorkbookBudget budget;
        auto load = [&](const LoadOptions& o, TableSink* sink) {
            if (xls)
                LoadXls(book, path, o, sink, sheets);
            else
                LoadXlsx(path, o, sink, sheets, budget);
        };
        load(lo, nullptr);
        std::string wanted = U8(table);
        std::string chosen;
        for (const std::string& s : sheets) {
            if (s == wanted || (chosen.empty() && EqualsNoCaseAscii(s, wanted)))
                chosen = s;
        }
        if (!wanted.empty() && chosen.empty())
            throw VdpError("The workbook \"" + path + "\" has no sheet \"" + wanted + "\".");
        SqlTransaction tr(db);
        for (const std::string& s : sheets) {
            LoadOptions o = lo;
            o.sheet = s;
            o.allowEmpty = chosen.empty() ? true : s != chosen;
            TableSink sink(db, s);
            load(o, &sink);
            if (sink.Started()) {
                tables.push_back({U16(s), FALSE});
                maxLengths[s] = sink.MaxLengths();
                if (chosen.empty())
                    chosen = s;
            }
        }
        tr.Commit();
        if (chosen.empty())
            throw VdpError("The workbook \"" + path + "\" holds no data.");
        loadedTable = chosen;
        return;
    }
    // Text refuses NUL characters, found before the whole file is read; XML names its own.
    // Delimited text is read a block at a time.
    std::string bytes;
    DelimitedText text;
    if (kind == ZELDB_XML)
        bytes = ReadFileBytes(path);
    else if (kind == ZELDB_LINES)
        bytes = ReadTextFileBytes(path, lo.codePage);
    else
        text = ReadDelimitedText(path, lo);
    std::string name = U8(table);
    if (name.empty()) {
        name = FileNameOf(path);
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0)
            name = name.substr(0, dot);
    }
    SqlTransaction tr(db);
    TableSink sink(db, name);
    if (kind == ZELDB_LINES)
        LoadFixedWidth(bytes, lo, sink);
    else if (kind == ZELDB_XML)
        LoadXmlRecords(bytes, lo, sink);
    else
        LoadDelimited(std::move(text), lo, sink);
    tr.Commit();
    loadedTable = name;
    tables.push_back({U16(name), FALSE});
    maxLengths[name] = sink.MaxLengths();
}

void CLNVDPSource::Impl::ConnectOrThrow()
{
    CloseAll();
    const std::string path = U8(desc.strDbPath);
    if (path.empty())
        throw VdpError("No data source has been chosen.");
    kind = ResolveKind(desc);
    try {
        if (kind == ZELDB_DATABASE) {
            if (!FileExists(path))
                throw VdpError("The database \"" + path + "\" does not exist.");
            if (!IsRegularFile(path))
                throw VdpError("\"" + path + "\" is not a file that can be read.");
            db.Open(path, false);
            for (const SqlDb::TableInfo& t : db.Tables())
                tables.push_back({U16(t.name), t.isView ? TRUE : FALSE});
            if (table.IsEmpty()) {
                if (tables.empty() && !allowEmptyDatabase)
                    throw VdpError("The database \"" + path + "\" has no tables.");
                if (!tables.empty())
                    loadedTable = U8(tables[0].strName);
            } else {
                loadedTable = db.FindTable(U8(table));
                if (loadedTable.empty())
                    throw VdpError("The database \"" + path + "\" has no table \"" + U8(table) + "\".");
            }
        } else {
            try {
                LoadFile();
            } catch (const VdpError& e) {
                // Failures of the table (too many fields, a value too big) name the file too.
                if (std::string_view(e.what()).find(path) != std::string_view::npos)
                    throw;
                throw VdpError("The file \"" + path + "\" cannot be read: " + e.what());
            }
        }
    } catch (...) {
        CloseAll();
        throw;
    }
    connected = true;
}

std::string CLNVDPSource::Impl::SelectText(int first, int count) const
{
    std::string s = U8(sql);
    while (!s.empty() && (s.back() == ';' || std::isspace(static_cast<unsigned char>(s.back()))))
        s.pop_back();
    std::string text = "SELECT * FROM ";
    text += s.empty() ? QuoteIdent(loadedTable) : "(" + s + "\n)";
    std::string w = Trim(U8(where));
    bool any = false;
    if (!w.empty()) {
        text += " WHERE (" + w + "\n)";
        any = true;
    }
    for (std::size_t i = 0; i < formConditions.size(); ++i) {
        text += any ? " AND " : " WHERE ";
        text += QuoteIdent(formConditions[i].first) + " = ?" + std::to_string(i + 1);
        any = true;
    }
    std::string o = Trim(U8(order));
    if (!o.empty())
        text += " ORDER BY " + o + "\n";
    if (count >= 0 || first > 0)
        text += " LIMIT " + std::to_string(count >= 0 ? count : -1) + " OFFSET " + std::to_string(first > 0 ? first : 0);
    return text;
}

void CLNVDPSource::Impl::BuildResult(int first, int count)
{
    RecordsChanged();
    hasData = false;
    fields.clear();
    recordCount = 0;
    cachedRow = -1;
    cachedValues.clear();
    db.ClearCache();

    if (!Trim(U8(sql)).empty())
        db.CheckIsQuery(U8(sql));
    const std::string select = SelectText(first, count);
    SqlStmt probe = db.PrepareQuery(select);
    const int nCols = probe.ColumnCount();
    std::vector<std::string> names, types;
    for (int i = 0; i < nCols; ++i) {
        names.push_back(probe.ColumnName(i));
        types.push_back(probe.ColumnDeclType(i));
    }
    probe = SqlStmt();

    bool direct = false;
    if (sql.IsEmpty() && Trim(U8(where)).empty() && Trim(U8(order)).empty() && formConditions.empty() && first <= 0 &&
        count < 0) {
        try {
            SqlStmt st = db.Prepare("SELECT min(rowid), max(rowid), count(*) FROM " + QuoteIdent(loadedTable));
            if (st.Step()) {
                std::int64_t lo = st.Int(0), hi = st.Int(1), n = st.Int(2);
                direct = n == 0 || (lo == 1 && hi == n);
            }
        } catch (const VdpError&) {
            direct = false;  // a view or a table without rowid
        }
    }
    if (direct) {
        resultTable = QuoteIdent(loadedTable);
    } else {
        db.Exec("DROP TABLE IF EXISTS temp.vdp_result");
        SqlStmt make = db.Prepare("CREATE TEMP TABLE vdp_result AS " + select);
        for (std::size_t i = 0; i < formConditions.size(); ++i)
            make.BindValue(static_cast<int>(i + 1), formConditions[i].second);
        make.Step();
        resultTable = "temp.vdp_result";
    }
    {
        SqlStmt st = db.Prepare("SELECT count(*) FROM " + resultTable);
        st.Step();
        std::int64_t n = st.Int(0);
        if (n > 0x7FFFFFFF)
            throw VdpError("The data source has too many records.");
        recordCount = static_cast<int>(n);
    }
    const std::vector<int>* lengths = nullptr;
    if (auto it = maxLengths.find(loadedTable); it != maxLengths.end() && sql.IsEmpty())
        lengths = &it->second;
    for (int i = 0; i < nCols; ++i) {
        CLNVDPFieldInfo f;
        f.strName = U16(names[static_cast<std::size_t>(i)]);
        f.nType = kind == ZELDB_DATABASE ? FieldTypeOf(types[static_cast<std::size_t>(i)]) : VDP_FIELD_TEXT;
        f.nSize = lengths && static_cast<std::size_t>(i) < lengths->size() ? (*lengths)[static_cast<std::size_t>(i)]
                                                                            : f.strName.GetLength();
        if (f.nSize > 0)
            CLNVDPSourceMgr::s_zelFieldSize.SetSize(f.strName, f.nSize);
        f.nWidth = CLNVDPSourceMgr::s_zelFieldSize.CaluSize(std::max(f.nSize, f.strName.GetLength()));
        fields.push_back(f);
    }
    hasData = true;
}

void CLNVDPSource::Impl::FetchRow(int row)
{
    cachedValues.assign(fields.size(), CString());
    cachedRow = row;
    SqlStmt& st = db.Cached("SELECT * FROM " + resultTable + " WHERE rowid = ?1");
    st.Bind(1, static_cast<std::int64_t>(row) + 1);
    if (st.Step()) {
        const int n = std::min(st.ColumnCount(), static_cast<int>(fields.size()));
        for (int i = 0; i < n; ++i)
            cachedValues[static_cast<std::size_t>(i)] = U16(st.Text(i));
    }
    st.Reset();
}

// ---------------------------------------------------------------------------------------------
// CLNVDPSource

CLNVDPSource::CLNVDPSource() : m_p(std::make_unique<Impl>()) { m_p->RecordsChanged(); }

CLNVDPSource::~CLNVDPSource() = default;

void CLNVDPSource::SetDataBase(const stcZelDBSource& src, const CString& table)
{
    m_p->CloseAll();
    m_p->desc = src;
    m_p->table = table;
    m_p->where.Empty();
    m_p->order.Empty();
    m_p->sql.Empty();
    m_p->formConditions.clear();
    // A database chosen with a query reads its records from that query.
    std::map<std::string, std::string> opt = ParseOptions(src.strOptions);
    if (auto it = opt.find("query"); it != opt.end())
        m_p->sql = U16(Trim(it->second));
}

const stcZelDBSource& CLNVDPSource::GetDataBase() const { return m_p->desc; }

BOOL CLNVDPSource::SetConnectString(const CString& text)
{
    stcZelDBSource src;
    CString table, name, error;
    BOOL link = FALSE;
    if (!VDPParseConnectString(text, src, table, name, link, error)) {
        m_p->lastError = error;
        return FALSE;
    }
    SetDataBase(src, table);
    return TRUE;
}

CString CLNVDPSource::GetConnectString() const
{
    const stcZelDBSource& d = m_p->desc;
    std::string out = "file=" + QuoteValue(U8(d.strDbPath));
    switch (d.nSourceKind) {
    case ZELDB_TEXT:
        out += ";kind=text";
        break;
    case ZELDB_LINES:
        out += ";kind=lines";
        break;
    case ZELDB_DATABASE:
        out += ";kind=database";
        break;
    case ZELDB_XML:
        out += ";kind=xml";
        break;
    case ZELDB_EXCEL:
        out += ";kind=excel";
        break;
    default:
        break;
    }
    if (!m_p->table.IsEmpty())
        out += ";table=" + QuoteValue(U8(m_p->table));
    if (d.nCodePage != -1)
        out += ";codepage=" + std::to_string(d.nCodePage);
    if (d.nHeader == 0)
        out += ";header=0";
    if (char sep = SeparatorChar(d.nSeparator))
        out += std::string(";separator=") + (sep == '\t' ? "tab" : sep == ' ' ? "space" : QuoteValue(std::string(1, sep)));
    std::string opts = U8(d.strOptions);
    if (!Trim(opts).empty())
        out += ";" + opts;
    while (!out.empty() && out.back() == ';')
        out.pop_back();
    return U16(out);
}

CString CLNVDPSource::GetSourceName() const { return m_p->desc.strDbPath; }

void CLNVDPSource::SetSourceName(const CString& name)
{
    if (name != m_p->desc.strDbPath) {
        m_p->CloseAll();
        m_p->desc.strDbPath = name;
    }
}

CString CLNVDPSource::GetTableName() const
{
    return m_p->connected ? U16(m_p->loadedTable) : m_p->table;
}

void CLNVDPSource::SetTableName(const CString& table)
{
    if (table == GetTableName())
        return;
    m_p->table = table;
    if (m_p->connected) {
        // A database switches to that table; a file is read again under that name.
        bool hadData = m_p->hasData;
        if (Connect(true) && hadData)
            GetAllData();
    }
}

BOOL CLNVDPSource::ChangeDatabase(CWnd* pParent)
{
    CString text;
    if (!g_ui || !g_ui->ChooseConnection(pParent ? pParent : m_p->centerWnd, text) || text.IsEmpty())
        return FALSE;
    return SetConnectString(text);
}

bool CLNVDPSource::Connect(bool bConnect)
{
    if (!bConnect) {
        Close();
        return true;
    }
    try {
        m_p->ConnectOrThrow();
        return true;
    } catch (const VdpError& e) {
        m_p->Fail(e.what());
    } catch (const std::bad_alloc&) {
        m_p->Fail("Out of memory while reading \"" + U8(m_p->desc.strDbPath) + "\".");
    }
    m_p->CloseAll();
    return false;
}

bool CLNVDPSource::IsOpen() const { return m_p->connected; }

void CLNVDPSource::Close() { m_p->CloseAll(); }

void CLNVDPSource::SetReadLimit(int nRecords)
{
    m_p->readLimit = nRecords;
}

void CLNVDPSource::SetAllowEmptyDatabase(bool bAllow)
{
    m_p->allowEmptyDatabase = bAllow;
}

bool CLNVDPSource::GetAllData(int nFirst, int nCount)
{
    if (!m_p->connected) {
        m_p->Fail("The data source \"" + U8(m_p->desc.strDbPath) + "\" is not open.");
        return false;
    }
    try {
        m_p->BuildResult(nFirst, nCount);
        return true;
    } catch (const VdpError& e) {
        std::string file = U8(m_p->desc.strDbPath);
        m_p->Fail(std::string("The query on \"") + file + "\" failed: " + e.what());
    }
    m_p->hasData = false;
    m_p->fields.clear();
    m_p->recordCount = 0;
    return false;
}

bool CLNVDPSource::CreateAndOpen(const CString& path)
{
    std::string p = path.IsEmpty() ? U8(VDPGetUserDataFolder()) + "/PrintHistory.db" : U8(path);
    try {
        std::string folder = FolderOf(p);
        if (!folder.empty() && !MakeFolders(folder))
            throw VdpError("The folder \"" + folder + "\" cannot be created.");
        m_p->CloseAll();
        stcZelDBSource d;
        d.strDbPath = U16(p);
        d.nSourceKind = ZELDB_DATABASE;
        m_p->desc = d;
        m_p->table = CLNHistoryTable().GetTableName();
        m_p->where.Empty();
        m_p->order.Empty();
        m_p->sql.Empty();
        m_p->formConditions.clear();
        m_p->kind = ZELDB_DATABASE;
        m_p->db.Open(p, true);
        m_p->db.Exec(
            "CREATE TABLE IF NOT EXISTS \"WenselPrintLog\" (JobId TEXT PRIMARY KEY, DetailId TEXT, UserName TEXT, "
            "StartTime TEXT, EndTime TEXT, RecordCount INTEGER, CurrentRecord INTEGER, CurrentPage INTEGER, "
            "DocumentName TEXT, SourceName TEXT);"
            "CREATE TABLE IF NOT EXISTS \"WenselPrintLogRecord\" (Id INTEGER PRIMARY KEY, JobId TEXT, RecordNo INTEGER, "
            "FirstPage INTEGER, LastPage INTEGER);"
            "CREATE TABLE IF NOT EXISTS \"WenselPrintLogValue\" (RecordId INTEGER, Position INTEGER, Value TEXT);"
            "CREATE INDEX IF NOT EXISTS \"WenselPrintLogRecordJob\" ON \"WenselPrintLogRecord\" (JobId);"
            "CREATE INDEX IF NOT EXISTS \"WenselPrintLogValueRecord\" ON \"WenselPrintLogValue\" (RecordId)");
        for (const SqlDb::TableInfo& t : m_p->db.Tables())
            m_p->tables.push_back({U16(t.name), t.isView ? TRUE : FALSE});
        m_p->loadedTable = "WenselPrintLog";
        m_p->connected = true;
        return true;
    } catch (const VdpError& e) {
        m_p->CloseAll();
        m_p->Fail(std::string("The database \"") + p + "\" cannot be opened: " + e.what());
        return false;
    }
}

int CLNVDPSource::GetDbAutoType() const
{
    if (m_p->desc.strDbPath.IsEmpty())
        return VDP_AUTO_NONE;
    return ResolveKind(m_p->desc) == ZELDB_DATABASE ? VDP_AUTO_DATABASE : VDP_AUTO_FILE;
}

int CLNVDPSource::GetRecordCount() const { return m_p->hasData ? m_p->recordCount : 0; }

unsigned long long CLNVDPSource::GetRecordsGeneration() const { return m_p->generation; }

int CLNVDPSource::GetFieldCount() const { return static_cast<int>(m_p->fields.size()); }

CString CLNVDPSource::GetFieldName(int nField) const
{
    if (nField < 0 || nField >= GetFieldCount())
        return CString();
    return m_p->fields[static_cast<std::size_t>(nField)].strName;
}

int CLNVDPSource::GetFieldIndex(const CString& name) const
{
    for (std::size_t i = 0; i < m_p->fields.size(); ++i) {
        if (m_p->fields[i].strName == name)
            return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < m_p->fields.size(); ++i) {
        if (m_p->fields[i].strName.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CLNVDPSource::GetFieldType(int nField) const
{
    return nField >= 0 && nField < GetFieldCount() ? m_p->fields[static_cast<std::size_t>(nField)].nType : -1;
}

int CLNVDPSource::GetFieldSize(int nField) const
{
    return nField >= 0 && nField < GetFieldCount() ? m_p->fields[static_cast<std::size_t>(nField)].nSize : 0;
}

int CLNVDPSource::GetFieldWidth(int nField) const
{
    return nField >= 0 && nField < GetFieldCount() ? m_p->fields[static_cast<std::size_t>(nField)].nWidth : 0;
}

const std::vector<CLNVDPFieldInfo>& CLNVDPSource::GetFields() const { return m_p->fields; }

int CLNVDPSource::GetAllFieldsName(CStringArray& names) const
{
    names.RemoveAll();
    for (const CLNVDPFieldInfo& f : m_p->fields)
        names.Add(f.strName);
    return static_cast<int>(names.GetSize());
}

CString CLNVDPSource::GetItemRecord(const int& nRecord, const int& nField)
{
    if (!m_p->hasData || nRecord < 0 || nRecord >= m_p->recordCount || nField < 0 || nField >= GetFieldCount())
        return CString();
    if (m_p->cachedRow != nRecord) {
        try {
            m_p->FetchRow(nRecord);
        } catch (const VdpError& e) {
            m_p->cachedRow = -1;
            m_p->Fail(std::string("Reading \"") + U8(m_p->desc.strDbPath) + "\" failed: " + e.what());
            return CString();
        }
    }
    return m_p->cachedValues[static_cast<std::size_t>(nField)];
}

BOOL CLNVDPSource::ReadItemRecord(int nRecord, int nField, CString& strValue)
{
    const unsigned long long nFailures = m_p->failures;
    strValue = GetItemRecord(nRecord, nField);
    return m_p->failures == nFailures;
}

CString CLNVDPSource::GetItemRecord(int nRecord, const CString& field)
{
    int i = GetFieldIndex(field);
    return i < 0 ? CString() : GetItemRecord(nRecord, i);
}

const std::vector<CLNVDPTableInfo>& CLNVDPSource::GetTables() const { return m_p->tables; }

BOOL CLNVDPSource::GetSourceTable(const stcZelDBSource& src, CStringArray& tables)
{
    tables.RemoveAll();
    CLNVDPSource probe;
    probe.m_p->probe = true;
    probe.SetDataBase(src, CString());
    if (!probe.Connect(true)) {
        m_p->lastError = probe.GetLastError();
        return FALSE;
    }
    for (const CLNVDPTableInfo& t : probe.GetTables())
        tables.Add(t.strName);
    return TRUE;
}

BOOL CLNVDPSource::GetSourceTableFields(const stcZelDBSource& src, const CString& table, CStringArray& fields)
{
    fields.RemoveAll();
    CLNVDPSource probe;
    probe.m_p->probe = true;
    probe.SetDataBase(src, ResolveKind(src) == ZELDB_DATABASE || ResolveKind(src) == ZELDB_EXCEL ? table : CString());
    if (!probe.Connect(true) || !probe.GetTableFieldsName(probe.GetTableName(), fields)) {
        m_p->lastError = probe.GetLastError();
        return FALSE;
    }
    return TRUE;
}

BOOL CLNVDPSource::GetTableFieldsName(const CString& table, CStringArray& fields)
{
    fields.RemoveAll();
    if (!m_p->connected) {
        m_p->Fail("The data source \"" + U8(m_p->desc.strDbPath) + "\" is not open.");
        return FALSE;
    }
    try {
        std::string exact = m_p->db.FindTable(U8(table));
        if (exact.empty()) {
            m_p->Fail("The data source \"" + U8(m_p->desc.strDbPath) + "\" has no table \"" + U8(table) + "\".");
            return FALSE;
        }
        for (const SqlDb::ColumnInfo& c : m_p->db.Columns(exact))
            fields.Add(U16(c.name));
        return TRUE;
    } catch (const VdpError& e) {
        m_p->Fail(e.what());
        return FALSE;
    }
}

CString CLNVDPSource::GetExchangeFile()
{
    CString path;
    if (!g_ui || !g_ui->ChooseExchangeFile(m_p->centerWnd, *this, path))
        return CString();
    return path;
}

CString CLNVDPSource::GetSQL(int nFirst, int nCount) const
{
    if (m_p->loadedTable.empty() && m_p->sql.IsEmpty())
        return CString();
    return U16(m_p->SelectText(nFirst, nCount));
}

CString CLNVDPSource::GetSQLWhere() const { return m_p->where; }

CString CLNVDPSource::GetSQLOrder() const { return m_p->order; }

CString CLNVDPSource::GetSQLTable() const { return m_p->sql; }

bool CLNVDPSource::SetSQLWhere(const CString& where)
{
    CString old = m_p->where;
    m_p->where = where;
    if (!m_p->connected || GetAllData())
        return true;
    CString err = m_p->lastError;
    m_p->where = old;
    GetAllData();
    m_p->lastError = err;
    return false;
}

bool CLNVDPSource::SetSQLOrder(const CString& order)
{
    CString old = m_p->order;
    m_p->order = order;
    if (!m_p->connected || GetAllData())
        return true;
    CString err = m_p->lastError;
    m_p->order = old;
    GetAllData();
    m_p->lastError = err;
    return false;
}

bool CLNVDPSource::SetSQLTable(const CString& sql)
{
    // A new query stands in place of the table: the filter and order of the former go.
    CString old = m_p->sql, oldWhere = m_p->where, oldOrder = m_p->order;
    if (sql != old) {
        m_p->where.Empty();
        m_p->order.Empty();
    }
    m_p->sql = sql;
    if (!m_p->connected || GetAllData())
        return true;
    CString err = m_p->lastError;
    m_p->sql = old;
    m_p->where = oldWhere;
    m_p->order = oldOrder;
    GetAllData();
    m_p->lastError = err;
    return false;
}

int CLNVDPSource::CountRecordsFor(const CString& sql, const CString& where)
{
    if (!m_p->connected) {
        m_p->Fail("The data source \"" + U8(m_p->desc.strDbPath) + "\" is not open.");
        return -1;
    }
    const CString oldSql = m_p->sql, oldWhere = m_p->where, oldOrder = m_p->order;
    m_p->sql = sql;
    m_p->where = where;
    if (sql != oldSql)
        m_p->order.Empty();
    const std::string select = m_p->SelectText(-1, -1);
    m_p->sql = oldSql;
    m_p->where = oldWhere;
    m_p->order = oldOrder;
    try {
        // The checks of the query alone and of reading the records, then the count.
        if (!Trim(U8(sql)).empty())
            m_p->db.CheckIsQuery(U8(sql));
        m_p->db.PrepareQuery(select);
        SqlStmt st = m_p->db.PrepareQuery("SELECT count(*) FROM (" + select + "\n)");
        for (std::size_t i = 0; i < m_p->formConditions.size(); ++i)
            st.BindValue(static_cast<int>(i + 1), m_p->formConditions[i].second);
        st.Step();
        return static_cast<int>(std::min<std::int64_t>(st.Int(0), 0x7FFFFFFF));
    } catch (const VdpError& e) {
        m_p->Fail(std::string("The query on \"") + U8(m_p->desc.strDbPath) + "\" failed: " + e.what());
        return -1;
    }
}

bool CLNVDPSource::ChangeSQLWhere(const CString& where)
{
    CString text = where;
    if (text.IsEmpty()) {
        text = m_p->where;
        if (!g_ui || !g_ui->EditFilter(m_p->centerWnd, *this, text))
            return false;
    }
    return SetSQLWhere(text);
}

bool CLNVDPSource::ChangeSQLOrder(const CString& order)
{
    CString text = order;
    if (text.IsEmpty()) {
        text = m_p->order;
        if (!g_ui || !g_ui->EditSort(m_p->centerWnd, *this, text))
            return false;
    }
    return SetSQLOrder(text);
}

bool CLNVDPSource::ChangeSQLOrder(const CString& field, const bool& bDescending)
{
    int i = GetFieldIndex(field);
    if (i < 0) {
        m_p->Fail("The data source \"" + U8(m_p->desc.strDbPath) + "\" has no field \"" + U8(field) + "\".");
        return false;
    }
    return SetSQLOrder(U16(QuoteIdent(U8(GetFieldName(i))) + (bDescending ? " DESC" : " ASC")));
}

bool CLNVDPSource::ChangeSQLTable(const CString& sql)
{
    CString text = sql;
    if (text.IsEmpty()) {
        text = m_p->sql;
        if (!g_ui || !g_ui->EditQuery(m_p->centerWnd, *this, text))
            return false;
    }
    return SetSQLTable(text);
}

bool CLNVDPSource::ChangeCustSQL(const CString& sql) { return SetSQLTable(sql); }

CString CLNVDPSource::GetFirstSortFieldName() const
{
    std::string o = Trim(U8(m_p->order));
    if (o.empty())
        return CString();
    std::string name;
    if (o[0] == '"' || o[0] == '[' || o[0] == '`') {
        char close = o[0] == '[' ? ']' : o[0];
        for (std::size_t i = 1; i < o.size(); ++i) {
            if (o[i] == close) {
                if (close == '"' && i + 1 < o.size() && o[i + 1] == '"') {
                    name += '"';
                    ++i;
                    continue;
                }
                break;
            }
            name += o[i];
        }
    } else {
        std::size_t e = o.find_first_of(" \t,\r\n");
        name = o.substr(0, e);
    }
    int i = GetFieldIndex(U16(name));
    return i < 0 ? U16(name) : GetFieldName(i);
}

void CLNVDPSource::ShowDataConsole()
{
    if (g_ui)
        g_ui->ShowDataConsole(m_p->centerWnd, *this);
}

void CLNVDPSource::SetCenterWnd(CWnd* pWnd) { m_p->centerWnd = pWnd; }

CWnd* CLNVDPSource::GetCenterWnd() const { return m_p->centerWnd; }

CString CLNVDPSource::FindTable(const CString& name)
{
    if (!m_p->connected)
        return CString();
    try {
        return U16(m_p->db.FindTable(U8(name)));
    } catch (const VdpError&) {
        return CString();
    }
}

namespace {

struct CheckedQuery {
    std::string table, key, order;
    std::vector<std::string> fields;
};

CheckedQuery CheckQuery(CLNVDPSource::Impl& p, const CLNVDPSource::RowQuery& q)
{
    CheckedQuery c;
    c.table = p.db.FindTable(U8(q.table));
    if (c.table.empty())
        throw VdpError("The data source \"" + U8(p.desc.strDbPath) + "\" has no table \"" + U8(q.table) + "\".");
    auto column = [&](const CString& f) {
        std::string name = p.ColumnOf(c.table, U8(f));
        if (name.empty())
            throw VdpError("The table \"" + c.table + "\" has no field \"" + U8(f) + "\".");
        return name;
    };
    for (const CString& f : q.fields)
        c.fields.push_back(column(f));
    if (!q.keyField.IsEmpty())
        c.key = column(q.keyField);
    if (!q.orderField.IsEmpty())
        c.order = column(q.orderField);
    return c;
}

// Tables read from files get an index on a key field the first time rows are looked up by it.
void EnsureKeyIndex(CLNVDPSource::Impl& p, const CheckedQuery& c)
{
    if (c.key.empty() || p.kind == ZELDB_DATABASE)
        return;
    std::string name = "vdp_key:" + c.table + ":" + c.key;
    if (!p.indexes.insert(name).second)
        return;
    if (RecordStore* store = FindRecordTable(p.db, c.table)) {
        const std::vector<std::string>& fields = store->Fields();
        const auto it = std::find(fields.begin(), fields.end(), c.key);
        if (it != fields.end())
            MakeRecordIndex(p.db, *store, static_cast<std::size_t>(it - fields.begin()));
        p.db.ClearCache();
        return;
    }
    p.db.Exec("CREATE INDEX IF NOT EXISTS " + QuoteIdent(name) + " ON " + QuoteIdent(c.table) + " (" + QuoteIdent(c.key) +
              ")");
    p.db.ClearCache();
}

std::string WhereOrder(const CheckedQuery& c, const CLNVDPSource::RowQuery& q)
{
    std::string s;
    if (!c.key.empty())
        s += " WHERE " + QuoteIdent(c.key) + " = ?1";
    if (!c.order.empty())
        s += " ORDER BY " + QuoteIdent(c.order) + (q.descending ? " DESC" : " ASC");
    return s;
}

}  // namespace

bool CLNVDPSource::SelectRows(const RowQuery& q, std::vector<std::vector<CString>>& rows)
{
    rows.clear();
    if (!m_p->connected) {
        m_p->Fail("The data source \"" + U8(m_p->desc.strDbPath) + "\" is not open.");
        return false;
    }
    try {
        CheckedQuery c = CheckQuery(*m_p, q);
        if (c.fields.empty())
            return true;
        EnsureKeyIndex(*m_p, c);
        std::string sql = "SELECT ";
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            sql += (i ? ", " : "") + QuoteIdent(c.fields[i]);
        sql += " FROM " + QuoteIdent(c.table) + WhereOrder(c, q) + " LIMIT ?2 OFFSET ?3";
        SqlStmt& st = m_p->db.Cached(sql);
        if (!c.key.empty())
            st.BindValue(1, U8(q.keyValue));
        st.Bind(2, static_cast<std::int64_t>(q.limit));
        st.Bind(3, static_cast<std::int64_t>(q.offset > 0 ? q.offset : 0));
        while (st.Step()) {
            std::vector<CString> row;
            row.reserve(c.fields.size());
            for (std::size_t i = 0; i < c.fields.size(); ++i)
                row.push_back(U16(st.Text(static_cast<int>(i))));
            rows.push_back(std::move(row));
        }
        st.Reset();
        return true;
    } catch (const VdpError& e) {
        m_p->Fail(e.what());
        rows.clear();
        return false;
    }
}

int CLNVDPSource::CountRows(const RowQuery& q)
{
    if (!m_p->connected)
        return -1;
    try {
        CheckedQuery c = CheckQuery(*m_p, q);
        EnsureKeyIndex(*m_p, c);
        RowQuery unordered = q;
        unordered.orderField.Empty();
        CheckedQuery cu = c;
        cu.order.clear();
        SqlStmt& st = m_p->db.Cached("SELECT count(*) FROM " + QuoteIdent(c.table) + WhereOrder(cu, unordered));
        if (!c.key.empty())
            st.BindValue(1, U8(q.keyValue));
        st.Step();
        int n = static_cast<int>(st.Int(0));
        st.Reset();
        return n;
    } catch (const VdpError& e) {
        m_p->Fail(e.what());
        return -1;
    }
}

int CLNVDPSource::ExecuteEFormCmd(const CLNEformCmdInfo& cmd)
{
    if (!m_p->connected) {
        m_p->Fail("The data source \"" + U8(m_p->desc.strDbPath) + "\" is not open.");
        return 0;
    }
    try {
        const std::string table = m_p->loadedTable;
        auto column = [&](const CString& f) {
            std::string name = m_p->ColumnOf(table, U8(f));
            if (name.empty())
                throw VdpError("The table \"" + table + "\" has no field \"" + U8(f) + "\".");
            return name;
        };
        std::vector<std::pair<std::string, std::string>> where, data;
        for (INT_PTR i = 0; i < cmd.m_arrWhereNames.GetSize(); ++i)
            where.emplace_back(column(cmd.m_arrWhereNames[i]),
                               i < cmd.m_arrWhereValues.GetSize() ? U8(cmd.m_arrWhereValues[i]) : std::string());
        for (INT_PTR i = 0; i < cmd.m_arrDataNames.GetSize(); ++i)
            data.emplace_back(column(cmd.m_arrDataNames[i]),
                              i < cmd.m_arrDataValues.GetSize() ? U8(cmd.m_arrDataValues[i]) : std::string());
        if (cmd.m_nCmdType == CLNEformCmdInfo::cmdQuery) {
            auto old = m_p->formConditions;
            m_p->formConditions = where;
            if (!GetAllData()) {
                CString err = m_p->lastError;
                m_p->formConditions = old;
                GetAllData();
                m_p->lastError = err;
                return 0;
            }
            return 1;
        }
        if (m_p->kind != ZELDB_DATABASE)
            throw VdpError("Form data can be written to a database only; \"" + U8(m_p->desc.strDbPath) + "\" is a file.");
        std::string sql;
        std::vector<std::string> binds;
        if (cmd.m_nCmdType == CLNEformCmdInfo::cmdInsert) {
            std::vector<std::pair<std::string, std::string>> all = where;
            all.insert(all.end(), data.begin(), data.end());
            if (all.empty())
                throw VdpError("The form gives no values to insert.");
            std::string cols, marks;
            for (std::size_t i = 0; i < all.size(); ++i) {
                cols += (i ? ", " : "") + QuoteIdent(all[i].first);
                marks += (i ? ", ?" : "?") + std::to_string(i + 1);
                binds.push_back(all[i].second);
            }
            sql = "INSERT INTO " + QuoteIdent(table) + " (" + cols + ") VALUES (" + marks + ")";
        } else if (cmd.m_nCmdType == CLNEformCmdInfo::cmdUpdate || cmd.m_nCmdType == CLNEformCmdInfo::cmdDelete) {
            if (where.empty())
                throw VdpError("The form gives no condition: no record is changed.");
            if (cmd.m_nCmdType == CLNEformCmdInfo::cmdUpdate) {
                if (data.empty())
                    throw VdpError("The form gives no values to write.");
                sql = "UPDATE " + QuoteIdent(table) + " SET ";
                for (std::size_t i = 0; i < data.size(); ++i) {
                    binds.push_back(data[i].second);
                    sql += (i ? ", " : "") + QuoteIdent(data[i].first) + " = ?" + std::to_string(binds.size());
                }
            } else {
                sql = "DELETE FROM " + QuoteIdent(table);
            }
            sql += " WHERE ";
            for (std::size_t i = 0; i < where.size(); ++i) {
                binds.push_back(where[i].second);
                sql += (i ? " AND " : "") + QuoteIdent(where[i].first) + " = ?" + std::to_string(binds.size());
            }
        } else {
            throw VdpError("Unknown form command " + std::to_string(cmd.m_nCmdType) + ".");
        }
        SqlStmt st = m_p->db.Prepare(sql);
        for (std::size_t i = 0; i < binds.size(); ++i)
            st.Bind(static_cast<int>(i + 1), binds[i]);
        st.Step();
        if (m_p->hasData && !GetAllData())
            return 0;
        return 1;
    } catch (const VdpError& e) {
        m_p->Fail(e.what());
        return 0;
    }
}

CString CLNVDPSource::GetLastError() const { return m_p->lastError; }

unsigned long long CLNVDPSource::GetFailureCount() const { return m_p->failures; }
