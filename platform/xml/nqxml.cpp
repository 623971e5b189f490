/*
 * Wraps pugixml to load, query, build and save XML documents. Text crosses between the UTF-16 of
 * the callers and the UTF-8 of pugixml here. A query returns a node object that shares the
 * document, so its pointers stay valid after the document object loads or creates another.
 * Building follows an order: CreateRoot makes the document and the insertion point,
 * AddChildElement descends, ReturnToParent climbs back and SaveXml writes the tree. Failures show
 * as FALSE, a default or an empty node object, and many also pass a text to one process-wide trace
 * hook.
 */
#include "nqxml.h"
#include "afxjoints.h"
#include "hexdigit.h"

#include "sysfile.h"

#include <charconv>
#include <mutex>
#include <pugixml.hpp>
#include <string>
#include <vector>

// The pointers do not keep their tree alive, so whoever holds a list must hold its document too.
// next is the index of the node to hand out next and equals nodes.size() once the list has run
// out.
struct CNQXmlNodeList {
    std::vector<pugi::xml_node_struct*> nodes;
    std::size_t next = 0;  // the list's own next-node cursor, shared by copies
};

namespace {

const char* const kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
// 512 << 20 is 536,870,912 bytes; Load passes it to ReadWholeFile.
constexpr std::size_t kMaxFileBytes = std::size_t(512) << 20;

// Guards g_trace, which one thread may replace while another is tracing.
std::mutex g_traceMutex;
XmlTraceHook g_trace;
AFX_JOINT("SetXmlTraceHook", !g_trace);

// The result is FALSE in every case, so a caller can report and fail in one return statement.
BOOL Trace(const char16_t* text)
{
    XmlTraceHook hook;
    {
        // The hook is copied under the lock and called after it is released. Called inside, a hook
        // that itself sets the hook would lock the same mutex twice.
        std::lock_guard<std::mutex> lock(g_traceMutex);
        hook = g_trace;
    }
    if (hook)
        hook(CString(text));
    return FALSE;
}

// Null becomes an empty string, so the result's c_str() can go to pugixml without a test.
std::string U8(LPCTSTR p)
{
    return p ? CString(p).ToUtf8() : std::string();
}

CString U16(const char* p)
{
    return p ? CString::FromUtf8(p) : CString();
}

// The colon passes here; NQEncodeElementName excludes it on its own. The 0xFFFFFFFF that
// CodePoints gives for an unpaired surrogate lies above every range and fails.
bool IsNameStart(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Digits, '-' and '.' are good only after the first character: "a1" is a name, "1a" is not.
bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Code points of UTF-16 text; unpaired surrogates come out as 0xFFFFFFFF.
std::vector<char32_t> CodePoints(const std::u16string& s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            // The low half has been used up; without this step it would be read again as an
            // unpaired surrogate.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A value no code point can have, so the name checks and XmlText refuse it without a
            // test of their own.
            out.push_back(0xFFFFFFFF);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// pugixml stores the names it is given without checking them, so the building methods test them
// here first. Text that is not empty yields at least one code point, which makes cps[0] valid.
bool IsXmlName(LPCTSTR p)
{
    if (!p || !*p)
        return false;
    const std::vector<char32_t> cps = CodePoints(p);
    if (!IsNameStart(cps[0]))
        return false;
    for (std::size_t i = 1; i < cps.size(); ++i) {
        if (!IsNameChar(cps[i]))
            return false;
    }
    return true;
}

// The text without the characters XML 1.0 cannot carry (control characters other than tab,
// line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF).
std::string XmlText(LPCTSTR p)
{
    if (!p)
        return std::string();
    std::u16string kept;
    for (char32_t c : CodePoints(p)) {
        const bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                        (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (!ok)
            continue;
        // Splits the code point into its surrogates again: 0x1F600 - 0x10000 = 0xF600, whose upper
        // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            kept += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            kept += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            kept += static_cast<char16_t>(c);
        }
    }
    return CString(kept).ToUtf8();
}

// The text of a node: its own value for text, comment and instruction nodes, else the text
// and CDATA of all its descendants in document order.
CString NodeText(pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        return U16(node.value());
    case pugi::node_null:
        return CString();
    default:
        break;
    }
    // Walks the tree by its links instead of recursion, so deep nesting costs no call stack. For
    // <a>x<b>y</b>z</a> it collects "xyz"; comments and instructions inside add nothing.
    std::string text;
    pugi::xml_node cur = node.first_child();
    while (cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata)
            text += cur.value();
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. Stopping at node keeps the walk
        // inside its subtree; otherwise text following the node would be added.
        while (cur && cur != node && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == node)
            break;
        cur = cur.next_sibling();
    }
    return CString::FromUtf8(text);
}

// A null node has type node_null and so gives an empty name, which lets GetNodeName pass Current()
// on unchecked.
CString NodeName(pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pi:
        return U16(node.name());
    case pugi::node_pcdata:
        return CString(u"#text");
    case pugi::node_cdata:
        return CString(u"#cdata-section");
    case pugi::node_comment:
        return CString(u"#comment");
    case pugi::node_document:
        return CString(u"#document");
    case pugi::node_declaration:
        return CString(u"xml");
    // The value holds all that follows the DOCTYPE keyword; the name ends at the first white space
    // or '['. With neither present, find_first_of gives npos and substr takes the whole value.
    case pugi::node_doctype: {
        const std::string value = node.value();
        return CString::FromUtf8(value.substr(0, value.find_first_of(" \t\r\n[")));
    }
    default:
        return CString();
    }
}

// The nodes an XPath selects from the context, in document order; attributes are left out.
bool SelectList(pugi::xml_node context, LPCTSTR lpszPath, std::vector<pugi::xml_node_struct*>& out)
{
    // Cleared before the checks, so a failed call leaves no nodes of an earlier one.
    out.clear();
    if (!context || !lpszPath || !*lpszPath)
        return false;
    // pugixml throws on a malformed expression and on one whose result is not a node set, such as
    // count(a).
    try {
        pugi::xpath_node_set set = context.select_nodes(U8(lpszPath).c_str());
        // select_nodes does not promise document order; the sort makes it so.
        set.sort();
        for (const pugi::xpath_node& n : set) {
            // For an attribute match node() is null.
            if (n.node())
                out.push_back(n.node().internal_object());
        }
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
    // A valid path that matches nothing also ends here, so callers look at the vector to see
    // whether there were matches.
    return true;
}

// The first selected node, or an attribute's value as text; false when nothing is selected.
bool SelectFirstText(pugi::xml_node context, LPCTSTR lpszPath, CString& text)
{
    if (!context)
        return false;
    // Without a path the context itself is read.
    if (!lpszPath || !*lpszPath) {
        text = NodeText(context);
        return true;
    }
    try {
        const pugi::xpath_node_set set = context.select_nodes(U8(lpszPath).c_str());
        // first() picks the earliest match in document order, even from an unsorted set.
        const pugi::xpath_node first = set.first();
        if (first.node()) {
            text = NodeText(first.node());
            return true;
        }
        if (first.attribute()) {
            text = U16(first.attribute().value());
            return true;
        }
    } catch (const std::exception&) {
    }
    // Reached when nothing matched and when the path was malformed; text keeps its earlier content
    // in both cases.
    return false;
}

// SelectList's answer can be ignored because a failure leaves the list empty. A path that selects
// only attributes gives null.
pugi::xml_node_struct* SelectFirstNode(pugi::xml_node context, LPCTSTR lpszPath)
{
    std::vector<pugi::xml_node_struct*> nodes;
    SelectList(context, lpszPath, nodes);
    return nodes.empty() ? nullptr : nodes.front();
}

// Strips spaces and the characters 0x09 to 0x0D from both ends; text made of nothing else becomes
// empty.
std::u16string Trimmed(const CString& s)
{
    const std::u16string& t = s.str();
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && (t[b] == u' ' || (t[b] >= u'\t' && t[b] <= u'\r')))
        ++b;
    while (e > b && (t[e - 1] == u' ' || (t[e - 1] >= u'\t' && t[e - 1] <= u'\r')))
        --e;
    return t.substr(b, e - b);
}

// A whole text read as a number, as the variant conversion reads it.
bool ParseWholeNumber(const std::u16string& t, double& value)
{
    if (t.empty())
        return false;
    std::string a;
    for (char16_t c : t) {
        if (c > 0x7F)
            return false;
        a += static_cast<char>(c);
    }
    // from_chars accepts a leading '-' but not '+', so a '+' is stepped over.
    const char* begin = a.data() + (a[0] == '+' ? 1 : 0);
    const char* end = a.data() + a.size();
    const auto r = std::from_chars(begin, end, value, std::chars_format::general);
    // The number must reach the end of the text: "1.5e3" passes, "12abc" stops at 'a' and fails. A
    // value beyond the range of double sets ec and fails too.
    return r.ec == std::errc() && r.ptr == end;
}

// Whether the text holds a NUL character in the encoding the parser found.
bool HoldsNulCharacter(const std::string& bytes, pugi::xml_encoding encoding)
{
    // Compares whole code units, because single zero bytes are normal in wide encodings: 'A' in
    // little-endian UTF-16 is 41 00. Stepping by the unit also keeps zeros of two neighbouring
    // characters from being taken for one NUL.
    std::size_t unit = 1;
    if (encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be)
        unit = 2;
    else if (encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be)
        unit = 4;
    for (std::size_t i = 0; i + unit <= bytes.size(); i += unit) {
        std::size_t zeros = 0;
        while (zeros < unit && bytes[i + zeros] == '\0')
            ++zeros;
        if (zeros == unit)
            return true;
    }
    return false;
}

// pugixml delivers its output in pieces; they are joined in memory so that SaveXml can write the
// file in one go.
struct StringWriter : pugi::xml_writer {
    std::string data;
    void write(const void* p, std::size_t size) override { data.append(static_cast<const char*>(p), size); }
};

}  // namespace

// Units that cannot stand in a name become _xHHHH_: "a b" gives "a_x0020_b" and "1a" gives
// "_x0031_a". Text that already looks like an escape has its first '_' escaped, so "_x0041_"
// becomes "_x005F_x0041_" and NQDecodeElementName restores the original.
CString NQEncodeElementName(const CString& strName)
{
    const std::u16string in = strName.GetString();
    std::u16string out;
    for (std::size_t j = 0; j < in.size();) {
        std::size_t n = 1;
        char32_t c = in[j];
        bool ok = true;
        if (c >= 0xD800 && c <= 0xDBFF && j + 1 < in.size() && in[j + 1] >= 0xDC00 && in[j + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[j + 1] - 0xDC00);
            n = 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            ok = false;
        }
        // out.empty() selects the stricter rule for the first character. Once something is
        // written, even an escape, the name has a valid start and the rule for later characters
        // applies.
        ok = ok && c != ':' && (out.empty() ? IsNameStart(c) : IsNameChar(c)) && AfxUnitEscapeAt(in, j) < 0;
        if (ok) {
            out.append(in, j, n);
        } else {
            // A refused surrogate pair is written as two escapes, one for each unit; n is 2 then.
            for (std::size_t k = 0; k < n; ++k) {
                static const char16_t kHex[] = u"0123456789ABCDEF";
                const char16_t u = in[j + k];
                out += u"_x";
                out += kHex[(u >> 12) & 15];
                out += kHex[(u >> 8) & 15];
                out += kHex[(u >> 4) & 15];
                out += kHex[u & 15];
                out += u'_';
            }
        }
        j += n;
    }
    return CString(out.c_str());
}

// One pass from left to right, and decoded output is not scanned again. In "_x005F_x0041_" the
// first seven units become '_' and the rest is copied, giving "_x0041_".
CString NQDecodeElementName(const CString& strName)
{
    const std::u16string in = strName.GetString();
    std::u16string out;
    for (std::size_t j = 0; j < in.size();) {
        const long v = AfxUnitEscapeAt(in, j);
        if (v >= 0) {
            out += static_cast<char16_t>(v);
            // An escape is seven units long: '_', 'x', four digits and '_'.
            j += 7;
        } else {
            out += in[j++];
        }
    }
    return CString(out.c_str());
}

// An empty hook turns tracing off. A call that copied the former hook before the change may still
// run it afterwards.
void SetXmlTraceHook(XmlTraceHook hook)
{
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_trace = std::move(hook);
}

// CNQXmlNode

CNQXmlNode::CNQXmlNode() = default;
// A copy has its own current node but shares the list and its cursor. With both on the first of
// three nodes, MoveNext on one goes to the second, and on the other then to the third.
CNQXmlNode::CNQXmlNode(const CNQXmlNode&) = default;
CNQXmlNode& CNQXmlNode::operator=(const CNQXmlNode&) = default;
CNQXmlNode::~CNQXmlNode() = default;

// A selected list starts without a current node; the first read takes node 0 here. So even a
// reading method such as GetNodeName can advance the cursor. Once MoveNext has run off the end,
// next equals the size and the result stays null.
pugi::xml_node_struct* CNQXmlNode::Current()
{
    if (!m_pNode && m_list && m_list->next < m_list->nodes.size())
        m_pNode = m_list->nodes[m_list->next++];
    return m_pNode;
}

// Counts the whole list, wherever the cursor stands.
int CNQXmlNode::GetNodeCount() const
{
    if (m_list)
        return static_cast<int>(m_list->nodes.size());
    return m_pNode ? 1 : 0;
}

// A list that has run out is still not empty. The selecting methods set no list when nothing
// matched, so this also tells whether a query found something.
BOOL CNQXmlNode::IsEmpty() const
{
    return !m_pNode && !m_list;
}

// On a fresh selection the first call lands on the first node, which suits a while loop. After
// GetChildNodes it lands on the second, as the first is current already. An object without a list
// keeps its node and answers FALSE.
BOOL CNQXmlNode::MoveNext()
{
    if (!m_list)
        return FALSE;
    if (m_list->next < m_list->nodes.size()) {
        m_pNode = m_list->nodes[m_list->next++];
        return TRUE;
    }
    // Clears the current node, so reads after the end fail instead of repeating the last node.
    m_pNode = nullptr;
    return FALSE;
}

CString CNQXmlNode::GetNodeName()
{
    return NodeName(pugi::xml_node(Current()));
}

// A null or empty path reads the text of the current node itself. strValue is unchanged on
// failure.
BOOL CNQXmlNode::GetNodeVal(LPCTSTR lpszPath, CString& strValue)
{
    pugi::xml_node_struct* cur = Current();
    if (!cur || !SelectFirstText(pugi::xml_node(cur), lpszPath, strValue))
        return Trace(u"CNQXmlNode::GetNodeVal.Can't find NamedItem .");
    return TRUE;
}

// The default stands in only for a missing item: an element found without text gives an empty
// string.
CString CNQXmlNode::GetNodeString(LPCTSTR lpszPath, LPCTSTR lpszDefault)
{
    CString value;
    if (GetNodeVal(lpszPath, value))
        return value;
    return CString(lpszDefault);
}

// Reads optional white space, one sign and the digits that follow, and ignores the rest: " -12abc"
// gives -12. An item found without digits gives 0, not nDefault.
int CNQXmlNode::GetNodeInt(LPCTSTR lpszPath, int nDefault)
{
    CString value;
    if (!GetNodeVal(lpszPath, value))
        return nDefault;
    const std::u16string& t = value.str();
    std::size_t i = 0;
    while (i < t.size() && (t[i] == u' ' || (t[i] >= u'\t' && t[i] <= u'\r')))
        ++i;
    bool bNegative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        bNegative = t[i++] == u'-';
    long long n = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        n = n * 10 + (t[i] - u'0');
        // Capping at each step keeps n from overflowing on long digit runs. The cap is one above
        // the largest int so that -2147483648 can still be reached.
        if (n > 2147483648LL)
            n = 2147483648LL;
    }
    n = bNegative ? -n : n;
    // Only a positive value can still be too large here: "99999999999" is capped at 2147483648 and
    // ends as 2147483647.
    if (n > 2147483647LL)
        n = 2147483647LL;
    return static_cast<int>(n);
}

// Takes true and false in any letter case, then numbers: "0.0" is FALSE, "-1" is TRUE. Other text,
// such as "yes" or an empty value, gives bDefault.
BOOL CNQXmlNode::GetNodeBool(LPCTSTR lpszPath, BOOL bDefault)
{
    CString value;
    if (!GetNodeVal(lpszPath, value))
        return bDefault;
    const CString t(Trimmed(value));
    if (t.CompareNoCase(u"true") == 0)
        return TRUE;
    if (t.CompareNoCase(u"false") == 0)
        return FALSE;
    double d = 0;
    if (ParseWholeNumber(t.str(), d))
        return d != 0 ? TRUE : FALSE;
    return bDefault;
}

CString CNQXmlNode::GetNodeText()
{
    return NodeText(pugi::xml_node(Current()));
}

// The path is evaluated from the current node. The result stands before its first match until a
// read or MoveNext takes it.
CNQXmlNode CNQXmlNode::SelectChildNodes(LPCTSTR lpszPath)
{
    CNQXmlNode result;
    pugi::xml_node_struct* cur = Current();
    if (!cur)
        return result;
    auto list = std::make_shared<CNQXmlNodeList>();
    SelectList(pugi::xml_node(cur), lpszPath, list->nodes);
    if (!list->nodes.empty()) {
        // Shares ownership of the tree the listed pointers belong to; without it they would dangle
        // once the document object moved on.
        result.m_doc = m_doc;
        result.m_list = std::move(list);
    }
    return result;
}

// The result carries no list, so its MoveNext answers FALSE and its GetItemNode gives an empty
// object.
CNQXmlNode CNQXmlNode::SelectSingleChildNode(LPCTSTR lpszPath)
{
    CNQXmlNode result;
    pugi::xml_node_struct* cur = Current();
    if (!cur)
        return result;
    result.m_pNode = SelectFirstNode(pugi::xml_node(cur), lpszPath);
    if (result.m_pNode)
        result.m_doc = m_doc;
    return result;
}

// Lists children of every kind, text and comments included, not just elements.
CNQXmlNode CNQXmlNode::GetChildNodes()
{
    CNQXmlNode result;
    pugi::xml_node_struct* cur = Current();
    if (!cur)
        return result;
    auto list = std::make_shared<CNQXmlNodeList>();
    for (pugi::xml_node child = pugi::xml_node(cur).first_child(); child; child = child.next_sibling())
        list->nodes.push_back(child.internal_object());
    if (list->nodes.empty())
        return result;
    result.m_doc = m_doc;
    result.m_pNode = list->nodes[0];
    // The first child is already current, so the cursor starts at the second; left at 0, MoveNext
    // would deliver the first child twice.
    list->next = 1;
    result.m_list = std::move(list);
    return result;
}

// Follows the tree, not the list: the sibling may be a text or comment node and need not be in the
// selection.
CNQXmlNode CNQXmlNode::GetNextSibling()
{
    CNQXmlNode result;
    pugi::xml_node_struct* cur = Current();
    if (!cur)
        return result;
    const pugi::xml_node next = pugi::xml_node(cur).next_sibling();
    if (next) {
        result.m_doc = m_doc;
        result.m_pNode = next.internal_object();
    }
    return result;
}

// The index counts from 0 and the shared cursor does not move. An object holding a single node
// without a list gives an empty result even for index 0.
CNQXmlNode CNQXmlNode::GetItemNode(int nIndex)
{
    CNQXmlNode result;
    if (!m_list || nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_list->nodes.size())
        return result;
    result.m_doc = m_doc;
    result.m_pNode = m_list->nodes[static_cast<std::size_t>(nIndex)];
    return result;
}

// CNQXml

CNQXml::CNQXml() = default;
CNQXml::~CNQXml() = default;

// Repeated calls keep the existing document. m_bReady becomes TRUE only once m_doc is set, which
// is why the other methods test the flag and then use m_doc directly.
BOOL CNQXml::CreateInstance()
{
    if (m_doc)
        return TRUE;
    try {
        m_doc = std::make_shared<pugi::xml_document>();
    } catch (const std::exception&) {
        return Trace(u"Create Instanse Failed.");
    }
    m_bReady = TRUE;
    return TRUE;
}

BOOL CNQXml::Load(LPCTSTR lpszPath)
{
    if (!CreateInstance())
        return FALSE;
    // a new document, so that nodes handed out before stay valid
    auto doc = std::make_shared<pugi::xml_document>();
    // A load, successful or not, leaves no insertion point; elements can be added again only after
    // CreateRoot.
    m_pCurrent = nullptr;
    m_nDepth = 0;
    std::string bytes;
    bool ok = lpszPath && *lpszPath && ReadWholeFile(CString(lpszPath), bytes, kMaxFileBytes);
    if (ok) {
        // parse_default leaves out comments, instructions, the declaration and the doctype. They
        // are asked for so that they remain in the tree and are written again on saving.
        const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_declaration | pugi::parse_doctype |
                                 // keeps text beside the root, so that it can be refused
                                 pugi::parse_fragment;
        // load_buffer works on its own copy, so the tree does not depend on bytes after this
        // function returns.
        const pugi::xml_parse_result result = doc->load_buffer(bytes.data(), bytes.size(), options);
        // the parser ends at a NUL character, which no XML file holds: what follows would be lost
        ok = static_cast<bool>(result) && !HoldsNulCharacter(bytes, result.encoding);
    }
    if (ok) {
        // exactly one root element and no text beside it
        int elements = 0;
        // White space between top-level nodes does no harm, since parse_default makes no nodes
        // from white space alone. Comments and instructions beside the root are accepted.
        for (pugi::xml_node child = doc->first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                ++elements;
            else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                ok = false;
        }
        ok = ok && elements == 1;
    }
    if (!ok) {
        // A failed load leaves an empty document rather than the former one, so later queries find
        // nothing instead of old data.
        m_doc = std::make_shared<pugi::xml_document>();
        return Trace(u"Load.load");
    }
    m_doc = std::move(doc);
    return TRUE;
}

// The new tree is built aside and put in place last, so a refused name or a failed step leaves the
// former document and position as they were.
BOOL CNQXml::CreateRoot(LPCTSTR lpszRootName)
{
    if (!CreateInstance())
        return FALSE;
    if (!IsXmlName(lpszRootName))
        return Trace(u"CNQXml::CreateRoot.Create Root.");
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    pugi::xml_node root;
    // The declaration is appended before the root because it must come first in the file. Its
    // encoding is the one SaveXml writes.
    if (decl) {
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        root = doc->append_child(U8(lpszRootName).c_str());
    }
    if (!root)
        return Trace(u"CNQXml::CreateRoot.appendChild.");
    root.append_attribute("xmlns:xsi") = kSchemaInstance;
    m_doc = std::move(doc);
    // The root becomes the insertion point, so the next child is added directly below it.
    m_pCurrent = root.internal_object();
    // the parents of the old document have nothing to do with the new one
    m_nDepth = 0;
    for (auto& slot : m_stack)
        slot = nullptr;
    return TRUE;
}

// The new element becomes current, so further additions go inside it until ReturnToParent is
// called.
BOOL CNQXml::AddChildElement(LPCTSTR lpszName)
{
    if (!m_bReady)
        return FALSE;
    if (!m_pCurrent || !IsXmlName(lpszName))
        return Trace(u"CNQXml.AddChildElement.Create Child Failed.");
    const pugi::xml_node child = pugi::xml_node(m_pCurrent).append_child(U8(lpszName).c_str());
    if (!child)
        return Trace(u"CNQXml.AddChildElement.Create Child Failed.");
    // The former current node is stored before m_pCurrent moves on. The test keeps the depth from
    // passing nStackSize.
    if (m_nDepth < nStackSize)
        m_stack[m_nDepth++] = m_pCurrent;
    m_pCurrent = child.internal_object();
    return TRUE;
}

// Adds an element with a text node inside and leaves the insertion point alone, so repeated calls
// make siblings. Null text gives an empty text node.
BOOL CNQXml::AddChildTextNode(LPCTSTR lpszName, LPCTSTR lpszText)
{
    if (!m_bReady || !m_pCurrent)
        return FALSE;
    if (!IsXmlName(lpszName))
        return Trace(u"CNQXml.AddChildTextNode. Create TEXT Failed.");
    pugi::xml_node child = pugi::xml_node(m_pCurrent).append_child(U8(lpszName).c_str());
    pugi::xml_node text = child ? child.append_child(pugi::node_pcdata) : pugi::xml_node();
    if (!text || !text.set_value(XmlText(lpszText).c_str())) {
        // Takes the half-made element out again, so a failed call leaves the tree unchanged.
        if (child)
            pugi::xml_node(m_pCurrent).remove_child(child);
        return Trace(u"CNQXml.AddChildTextNode. Create TEXT Failed.");
    }
    return TRUE;
}

// With depth 0, as right after CreateRoot, there is no parent to return to: the answer is FALSE
// and the position stays.
BOOL CNQXml::ReturnToParent()
{
    if (!m_bReady || m_nDepth == 0)
        return FALSE;
    --m_nDepth;
    m_pCurrent = m_stack[m_nDepth];
    return TRUE;
}

BOOL CNQXml::SaveXml(LPCTSTR lpszPath)
{
    if (!m_bReady)
        return FALSE;
    if (!lpszPath || !*lpszPath)
        return Trace(u"CNQXml.SaveXml.Save XML File Failed.");
    // The tree is first written to memory; if that fails, the target file has not been touched.
    StringWriter writer;
    try {
        // format_raw adds no indentation or line breaks, so text content is not mixed with layout
        // white space.
        m_doc->save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    } catch (const std::exception&) {
        return Trace(u"CNQXml.SaveXml.Save XML File Failed.");
    }
    if (!WriteFileReplacing(CString(lpszPath), writer.data))
        return Trace(u"CNQXml.SaveXml.Save XML File Failed.");
    return TRUE;
}

// The path starts at the document node, above the root element, so the root's own name is its
// first step, as in "root/item".
CNQXmlNode CNQXml::SelectNodes(LPCTSTR lpszPath)
{
    CNQXmlNode result;
    if (!m_bReady)
        return result;
    auto list = std::make_shared<CNQXmlNodeList>();
    SelectList(*m_doc, lpszPath, list->nodes);
    if (!list->nodes.empty()) {
        result.m_doc = m_doc;
        result.m_list = std::move(list);
    }
    return result;
}

// An attribute path gives an empty object here; GetNodeVal is the way to read an attribute.
CNQXmlNode CNQXml::SelectSingleNode(LPCTSTR lpszPath)
{
    CNQXmlNode result;
    if (!m_bReady)
        return result;
    result.m_pNode = SelectFirstNode(*m_doc, lpszPath);
    if (result.m_pNode)
        result.m_doc = m_doc;
    return result;
}

BOOL CNQXml::GetNodeVal(LPCTSTR lpszPath, CString& strValue)
{
    if (!m_bReady)
        return Trace(u"CNQXml::GetNodeVal.Init XMLDOM First.");
    // Unlike the method of the same name on a node, an empty path is refused, since it would mean
    // the text of the entire document. A path such as "/a/@id" reads an attribute.
    if (!lpszPath || !*lpszPath || !SelectFirstText(*m_doc, lpszPath, strValue))
        return Trace(u"CNQXml::GetNodeVal.Can't Find Item.");
    return TRUE;
}

// As on a node, an item that exists but is empty gives an empty string, not the default.
CString CNQXml::GetNodeString(LPCTSTR lpszPath, LPCTSTR lpszDefault)
{
    CString value;
    if (GetNodeVal(lpszPath, value))
        return value;
    return CString(lpszDefault);
}
