/*
 * Turns XML into table rows for a sink, or into a flat list of titles, paragraphs and pictures,
 * with pugixml as the parser. Both readers bring the bytes to UTF-8 with XmlToUtf8, parse the
 * whole document into memory and follow a path of element names level by level to what they read.
 * The table reader goes over its records twice, first for the field names and then for the values,
 * because the sink gets the names before the first row. It compares names with their namespace
 * prefix, while the list reader leaves the prefix out.
 */
#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/sqlitedb.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <map>

namespace vesko {

namespace {

// The encoding named by an XML declaration, as an iconv name; "" when none.
std::string DeclaredEncoding(std::string_view bytes)
{
    // Compares plain bytes, so the declaration must stand at the very start; one written in UTF-16
    // does not match.
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos)
        return {};
    // The search stays inside the declaration, so the word "encoding" further down in the document
    // is not taken for it.
    std::string_view decl = bytes.substr(0, end);
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos)
        return {};
    std::size_t q = decl.find_first_of("\"'", at);
    if (q == std::string_view::npos)
        return {};
    // The value ends at the same kind of quote that opened it: encoding='ISO-8859-1' gives
    // ISO-8859-1.
    std::size_t q2 = decl.find(decl[q], q + 1);
    if (q2 == std::string_view::npos)
        return {};
    return std::string(decl.substr(q + 1, q2 - q - 1));
}

// Adds the text of all descendants in document order, with nothing between the pieces:
// <p>a<b>b</b>c</p> adds "abc". What is already in out stays, and comments are passed over.
void AppendText(const pugi::xml_node& node, std::string& out)
{
    // Iterative, so that deep nesting cannot exhaust the stack.
    pugi::xml_node c = node.first_child();
    while (c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        // An element without children is not entered; it goes on to the sibling step like a text
        // node.
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        // Climbs until a node has a next sibling. Coming back to the starting node ends the walk,
        // so its own siblings are never read. In the example above, the inner "b" climbs to its
        // element, whose sibling is "c".
        while (!c.next_sibling()) {
            c = c.parent();
            if (!c || c == node)
                return;
        }
        c = c.next_sibling();
    }
}

// Both kinds of slash separate, and empty parts are dropped: "/a//b/" gives "a" and "b", and an
// empty path gives no parts.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Start may equal the size, after a trailing slash or with an empty path; substr then gives an
    // empty part and the loop ends.
    while (start <= path.size()) {
        std::size_t slash = path.find_first_of("/\\", start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

std::string XmlToUtf8(std::string_view bytes, int codePage, const std::string& fileName)
{
    std::string enc;
    // The declaration counts only when the caller gave no code page (-1) and the bytes start with
    // no byte order mark; either of these takes precedence over it.
    if (codePage == -1 && bytes.substr(0, 2) != "\xFF\xFE" && bytes.substr(0, 2) != "\xFE\xFF" &&
        bytes.substr(0, 3) != "\xEF\xBB\xBF") {
        enc = DeclaredEncoding(bytes);
        // A declared UTF-8 is treated like no declaration and goes through DecodeToUtf8.
        if (EqualsNoCaseAscii(enc, "UTF-8") || EqualsNoCaseAscii(enc, "UTF8"))
            enc.clear();
    }
    const std::string text =
        enc.empty() ? DecodeToUtf8(bytes, codePage, fileName) : DecodeNamedToUtf8(bytes, enc, fileName);
    // The parser ends at a NUL character, which no XML file holds: what follows would be lost.
    if (std::size_t nul = text.find('\0'); nul != std::string::npos)
        throw VdpError("The XML file \"" + fileName + "\" holds a NUL character at line " +
                       std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n')) +
                       ".");
    return text;
}

void LoadXmlRecords(std::string_view bytes, const LoadOptions& opt, TableSink& sink)
{
    const std::string text = XmlToUtf8(bytes, opt.codePage, opt.fileName);
    pugi::xml_document doc;
    // The encoding is given outright because the text is UTF-8 by now, even where its declaration
    // still names another one.
    pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) {
        std::size_t line = 1;
        // The parser reports a byte offset, which is turned into a line by counting the newlines
        // before it.
        for (std::ptrdiff_t i = 0; i < res.offset && static_cast<std::size_t>(i) < text.size(); ++i)
            line += text[static_cast<std::size_t>(i)] == '\n';
        throw VdpError("The XML file \"" + opt.fileName + "\" cannot be read at line " + std::to_string(line) + ": " +
                       res.description() + ".");
    }
    pugi::xml_node root = doc.document_element();
    if (!root)
        throw VdpError("The XML file \"" + opt.fileName + "\" has no root element.");

    // The record elements: a given path from the root (or below it), else the most frequent
    // element name among the root's children.
    std::vector<pugi::xml_node> records;
    std::vector<std::string> parts = SplitPath(opt.recordPath);
    if (!parts.empty()) {
        std::vector<pugi::xml_node> level;
        std::size_t first = 0;
        // The root's name may be given or left out: under a root "db", the paths "db/row" and
        // "row" find the same elements. A first part equal to the root's name is always taken as
        // the root, never as a child of that name.
        if (parts[0] == root.name()) {
            level.push_back(root);
            first = 1;
        } else {
            level.push_back(root);
        }
        for (std::size_t k = first; k < parts.size(); ++k) {
            // Children are gathered from every element of the level before, so records under
            // different parents are joined in document order.
            std::vector<pugi::xml_node> next;
            for (const pugi::xml_node& n : level) {
                for (pugi::xml_node c = n.child(parts[k].c_str()); c; c = c.next_sibling(parts[k].c_str()))
                    next.push_back(c);
            }
            level.swap(next);
        }
        // Happens only when the path names just the root. No step was taken, so level still holds
        // the root itself, which is not a record.
        if (first == parts.size())
            level.clear();
        records = std::move(level);
    } else {
        std::map<std::string, std::size_t> counts;
        std::string best;
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            std::size_t k = ++counts[c.name()];
            // Strictly greater, so in a tie the name that reached the count first stays: for
            // children a, b, b, a the result is b.
            if (best.empty() || k > counts[best])
                best = c.name();
        }
        if (!best.empty()) {
            for (pugi::xml_node c = root.child(best.c_str()); c; c = c.next_sibling(best.c_str()))
                records.push_back(c);
        }
    }
    // Cut before the fields are collected, so a field found only in dropped records gets no
    // column.
    if (records.size() > opt.maxRecords)
        records.resize(opt.maxRecords);

    // Fields: attributes and child elements, in the order they are first seen.
    std::vector<std::string> fields;
    // Maps a name to its column. Attributes and child elements share it, so an attribute "id" and
    // an element "id" fall into one column.
    std::map<std::string, std::size_t> index;
    auto addField = [&](const std::string& name) {
        if (index.emplace(name, fields.size()).second)
            fields.push_back(name);
    };
    for (const pugi::xml_node& r : records) {
        for (pugi::xml_attribute a = r.first_attribute(); a; a = a.next_attribute())
            addField(a.name());
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element)
                addField(c.name());
        }
    }
    // Records with neither attributes nor child elements get one column named after the element:
    // <item>x</item><item>y</item> gives the column "item" with the rows x and y.
    if (fields.empty()) {
        if (records.empty())
            throw VdpError("The XML file \"" + opt.fileName + "\" holds no records.");
        fields.push_back(records[0].name());
    }
    sink.Begin(fields);
    // These buffers serve all records, which saves allocating them again for each row.
    std::vector<std::string> row(fields.size());
    std::vector<bool> seen(fields.size());
    std::vector<std::string_view> views(fields.size());
    for (const pugi::xml_node& r : records) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i].clear();
            seen[i] = false;
        }
        bool any = false;
        for (pugi::xml_attribute a = r.first_attribute(); a; a = a.next_attribute()) {
            // The name is always found, because the first pass went over the same records.
            std::size_t i = index[a.name()];
            // The first value wins, and attributes come before elements: <r id="1"><id>2</id></r>
            // gives 1. The flag is needed because an empty value also counts as seen.
            if (!seen[i]) {
                row[i] = a.value();
                seen[i] = true;
                any = true;
            }
        }
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            std::size_t i = index[c.name()];
            if (!seen[i]) {
                AppendText(c, row[i]);
                seen[i] = true;
                any = true;
            }
        }
        // Fills the single column from the record's own text when it has no field; with more
        // columns such a record gives an empty row.
        if (!any && fields.size() == 1)
            AppendText(r, row[0]);
        // Set last, since filling a string may move its characters. The views hold only until the
        // next record overwrites the buffers.
        for (std::size_t i = 0; i < row.size(); ++i)
            views[i] = row[i];
        sink.Row(views.data());
    }
}

namespace {

// The name after its first colon: "x:title" gives "title". The pointer leads into the parsed
// document and is valid only as long as that is.
const char* LocalName(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// The element's own attributes come first, in the listed order, so href wins over src. Otherwise
// the picture elements directly below are searched in turn, and the first non-empty result is
// taken: <fig><img src="a.png"/></fig> gives a.png.
std::string PictureOf(const pugi::xml_node& n)
{
    for (const char* a : {"xlink:href", "href", "src", "file"}) {
        if (pugi::xml_attribute at = n.attribute(a))
            return at.value();
    }
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        std::string l = LocalName(c);
        if (l == "graphic" || l == "img" || l == "image") {
            std::string p = PictureOf(c);
            if (!p.empty())
                return p;
        }
    }
    return {};
}

// Turns each run of blanks, tabs and line ends into one space and drops those at both ends: "  a
// \n b " gives "a b".
std::string Collapse(std::string s)
{
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // A space is only noted here and written before the next other character, so none ends
            // up at the end; while out is empty it is not even noted, so none starts the text.
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

std::vector<LinkTextItem> ReadLinkTextItems(const std::string& file, const std::string& path)
{
    // The limit passed is 256 MiB.
    const std::string bytes = ReadFileBytes(file, std::uint64_t(256) << 20);
    const std::string text = XmlToUtf8(bytes, -1, file);
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        throw VdpError("The XML file \"" + file + "\" cannot be read.");
    std::vector<std::string> parts = SplitPath(path);
    std::vector<pugi::xml_node> level{doc.document_element()};
    std::size_t first = 0;
    // Unlike in LoadXmlRecords, a path that is empty or names only the root keeps the root, which
    // is then read as the one section.
    if (!parts.empty() && parts[0] == LocalName(doc.document_element()))
        first = 1;
    for (std::size_t k = first; k < parts.size(); ++k) {
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node& n : level) {
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                // Only the element's prefix is removed, not the path's, so the path is written
                // without prefixes.
                if (c.type() == pugi::node_element && parts[k] == LocalName(c))
                    next.push_back(c);
            }
        }
        level.swap(next);
    }
    std::vector<LinkTextItem> items;
    // Sections and their content in document order; nested sections to a bounded depth.
    struct Cursor {
        // The node to visit next on this level; null means the level is done and is popped.
        pugi::xml_node next;
        int depth;
    };
    for (const pugi::xml_node& sec : level) {
        std::vector<Cursor> stack{{sec.first_child(), 0}};
        // Once the list holds 100000 items, the rest of this section and the sections after it add
        // nothing.
        while (!stack.empty() && items.size() < 100000) {
            if (!stack.back().next) {
                stack.pop_back();
                continue;
            }
            pugi::xml_node c = stack.back().next;
            const int depth = stack.back().depth;
            // Moved on before a nested section is pushed, because the push may move the stack's
            // elements; the node and its depth are copied for the same reason.
            stack.back().next = c.next_sibling();
            if (c.type() != pugi::node_element)
                continue;
            std::string l = LocalName(c);
            if (l == "title") {
                std::string t;
                AppendText(c, t);
                // The second value is 0 for text and 1 for a picture. The third is 0 for a title
                // directly in a section found by the path, 1 for one in a nested section and 10
                // for paragraphs and pictures. A title is kept even when its text is empty.
                items.push_back({Collapse(t), 0, depth == 0 ? 0 : 1});
            } else if (l == "p") {
                std::string t;
                AppendText(c, t);
                t = Collapse(t);
                if (!t.empty())
                    items.push_back({t, 0, 10});
                // Pictures directly inside a paragraph follow its text as items of their own,
                // wherever they stood in it.
                for (pugi::xml_node g = c.first_child(); g; g = g.next_sibling()) {
                    std::string gl = LocalName(g);
                    if (g.type() == pugi::node_element && (gl == "fig" || gl == "graphic" || gl == "img")) {
                        std::string pic = PictureOf(g);
                        if (!pic.empty())
                            items.push_back({pic, 1, 10});
                    }
                }
            } else if (l == "fig" || l == "graphic" || l == "img" || l == "image") {
                std::string pic = PictureOf(c);
                if (!pic.empty())
                    items.push_back({pic, 1, 10});
            } else if (l == "sec" && depth < 16) {
                stack.push_back({c.first_child(), depth + 1});
            }
        }
    }
    return items;
}

}  // namespace vesko
