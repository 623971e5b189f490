// Exports of a source's records: delimited text and .xlsx workbooks.
#include "public/detail/sourceimpl.h"
#include "public/vdpsource.h"
#include "sysfile.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace vesko;

namespace {

std::string LowerExt(const std::string& path)
{
    std::string name = FileNameOf(path);
    std::size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

// bAlone: the only value of its line, which must not read as a blank line.
void AppendDelimited(std::string& out, const std::string& v, char sep, bool bAlone = false)
{
    if (v.find_first_of(std::string("\"\r\n") + sep) == std::string::npos && !(bAlone && v.empty())) {
        out += v;
        return;
    }
    out += '"';
    for (char c : v) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Text for XML content: the five entities escaped, characters XML cannot hold dropped.
void AppendXmlText(std::string& out, const std::string& v)
{
    for (unsigned char c : v) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break;
            out += static_cast<char>(c);
        }
    }
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Cell text for a workbook: the XML entities, and "_xHHHH_" for the characters that XML cannot
// hold or keep (control characters; CR, which a reader's line-end handling would change) and
// for an underscore that would read as such an escape.
void AppendCellText(std::string& out, const std::string& v)
{
    char esc[8];
    for (std::size_t i = 0; i < v.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') ||
            (c == '_' && i + 6 < v.size() && v[i + 1] == 'x' && IsHex(v[i + 2]) && IsHex(v[i + 3]) && IsHex(v[i + 4]) &&
             IsHex(v[i + 5]) && v[i + 6] == '_')) {
            std::snprintf(esc, sizeof esc, "_x%04X_", c);
            out += esc;
        } else if (c == 0xEF && i + 2 < v.size() && v[i + 1] == '\xBF' && (v[i + 2] == '\xBE' || v[i + 2] == '\xBF')) {
            out += v[i + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";  // not characters of XML
            i += 2;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += static_cast<char>(c);
        }
    }
}

std::string ColumnName(int col)
{
    std::string s;
    ++col;
    while (col > 0) {
        int r = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

void ZipEntry(zipFile zf, const char* name, const std::string& data)
{
    zip_fileinfo info {};
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    info.tmz_date.tm_sec = static_cast<uInt>(tm.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(tm.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(tm.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(tm.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(tm.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(tm.tm_year + 1900);
    if (zipOpenNewFileInZip64(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                              data.size() > 0xFFFFFFFFu) != ZIP_OK)
        throw VdpError(std::string("The workbook part ") + name + " cannot be written.");
    std::size_t done = 0;
    while (done < data.size()) {
        unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(data.size() - done, 1u << 20));
        if (zipWriteInFileInZip(zf, data.data() + done, chunk) != ZIP_OK) {
            zipCloseFileInZip(zf);
            throw VdpError(std::string("The workbook part ") + name + " cannot be written.");
        }
        done += chunk;
    }
    if (zipCloseFileInZip(zf) != ZIP_OK)
        throw VdpError(std::string("The workbook part ") + name + " cannot be written.");
}

// A value of the records to export: one that cannot be read (its file changed) fails the export.
CString ExportValue(CLNVDPSource& source, int nRecord, int nField)
{
    CString value;
    if (!source.ReadItemRecord(nRecord, nField, value))
        throw VdpError(U8(source.GetLastError()));
    return value;
}

}  // namespace

bool CLNVDPSource::ExportData2Text(const CString& path)
{
    try {
        if (!m_p->hasData)
            throw VdpError("The data source has no records to export.");
        std::string p = U8(path);
        std::string ext = LowerExt(p);
        char sep = ext == "csv" ? ',' : '\t';
        std::string out = "\xEF\xBB\xBF";
        const int nf = GetFieldCount();
        for (int f = 0; f < nf; ++f) {
            if (f)
                out += sep;
            AppendDelimited(out, U8(GetFieldName(f)), sep);
        }
        out += "\r\n";
        for (int r = 0; r < GetRecordCount(); ++r) {
            for (int f = 0; f < nf; ++f) {
                if (f)
                    out += sep;
                AppendDelimited(out, U8(ExportValue(*this, r, f)), sep, nf == 1);
            }
            out += "\r\n";
        }
        WriteFileReplacing(p, out);
        return true;
    } catch (const VdpError& e) {
        m_p->Fail(e.what());
        return false;
    }
}

bool CLNVDPSource::ExportData2Excel(const CString& path)
{
    const std::string p = U8(path);
    std::string tmp;
    try {
        if (!m_p->hasData)
            throw VdpError("The data source has no records to export.");
        std::string ext = LowerExt(p);
        if (ext != "xlsx" && ext != "xlsm")
            throw VdpError("Workbooks are written as .xlsx; \"" + p + "\" names another format.");
        if (GetRecordCount() >= 1048576 || GetFieldCount() > 16384)
            throw VdpError("The records do not fit in one sheet of a workbook.");
        std::string sheet =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        auto row = [&](int r, auto value) {
            sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
            bool any = false;
            for (int f = 0; f < GetFieldCount(); ++f) {
                std::string v = value(f);
                // A record of empty values keeps its row with one empty text.
                if (v.empty() && (any || f + 1 < GetFieldCount()))
                    continue;
                const int col = v.empty() ? 0 : f;
                sheet += "<c r=\"" + ColumnName(col) + std::to_string(r + 1) +
                         "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
                AppendCellText(sheet, v);
                sheet += "</t></is></c>";
                any = true;
            }
            sheet += "</row>";
        };
        row(0, [&](int f) { return U8(GetFieldName(f)); });
        for (int r = 0; r < GetRecordCount(); ++r)
            row(r + 1, [&](int f) { return U8(ExportValue(*this, r, f)); });
        sheet += "</sheetData></worksheet>";

        // A sheet name: at most 31 characters, none of / \\ ? * [ ] :
        CString title = GetTableName().Left(31);
        for (int i = 0; i < title.GetLength(); ++i) {
            if (CString(u"/\\?*[]:").Find(title[i]) >= 0)
                title.SetAt(i, u'_');
        }
        std::string sheetName;
        AppendXmlText(sheetName, U8(title));
        if (sheetName.empty())
            sheetName = "Sheet1";

        // The workbook is made in the temporary folder and then written as the whole file.
        const char* tmpdir = std::getenv("TMPDIR");
        tmp = std::string(tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp") + "/vesko-workbook-XXXXXX";
        const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0) {
            tmp.clear();
            throw VdpError("The file \"" + p + "\" cannot be written: " + std::strerror(errno) + ".");
        }
        ::close(fd);
        zipFile zf = zipOpen64(tmp.c_str(), APPEND_STATUS_CREATE);
        if (!zf)
            throw VdpError("The file \"" + p + "\" cannot be written.");
        try {
            ZipEntry(zf, "[Content_Types].xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/xl/workbook.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                     "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                     "</Types>");
            ZipEntry(zf, "_rels/.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" "
                     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                     "Target=\"xl/workbook.xml\"/></Relationships>");
            ZipEntry(zf, "xl/workbook.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<sheets><sheet name=\"" + sheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
            ZipEntry(zf, "xl/_rels/workbook.xml.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" "
                     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                     "Target=\"worksheets/sheet1.xml\"/></Relationships>");
            ZipEntry(zf, "xl/worksheets/sheet1.xml", sheet);
        } catch (...) {
            zipClose(zf, nullptr);
            throw;
        }
        if (zipClose(zf, nullptr) != ZIP_OK)
            throw VdpError("The file \"" + p + "\" cannot be written.");
        std::string bytes;
        if (!ReadWholeFile(CString::FromUtf8(tmp), bytes, std::size_t(1) << 32))
            throw VdpError("The file \"" + p + "\" cannot be written.");
        std::remove(tmp.c_str());
        tmp.clear();
        WriteFileReplacing(p, bytes);
        return true;
    } catch (const VdpError& e) {
        if (!tmp.empty())
            std::remove(tmp.c_str());
        m_p->Fail(e.what());
        return false;
    }
}
