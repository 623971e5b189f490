/*
 * Walks script source one unit at a time, where each step consumes text and also settles the
 * context in which the next step starts. Between steps the scanner remembers whether a slash would
 * open a regular expression, how deep the brackets are, and at which depths template substitutions
 * began. JsTopLevelFunctionNames() drives one scanner over a whole source and picks the word that
 * follows `function` at depth 0. The scanner holds a reference to the source, so that string must
 * outlive it and stay unchanged during the walk.
 */
#include "jsscanner.h"

#include <algorithm>

namespace {
// An operand follows these words, so a slash after one opens a regular expression: `return /a/`
// holds one, while `total /a/ 2` divides twice.
bool WordAllowsRegex(const std::u16string& w)
{
    static const char16_t* const kWords[] = {u"return", u"typeof", u"instanceof", u"in",   u"of",
                                             u"new",    u"delete", u"void",       u"throw", u"case",
                                             u"do",     u"else",   u"yield",      u"await"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char16_t* k) { return w == k; });
}
}  // namespace

bool CJsScanner::IsIdentStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' || c >= 0x80;
}

bool CJsScanner::IsIdentPart(char16_t c)
{
    return IsIdentStart(c) || (c >= u'0' && c <= u'9');
}

// Returns 0 at the end of the source and otherwise moves at least one unit, so a loop that runs
// until AtEnd() finishes.
std::size_t CJsScanner::Step()
{
    if (AtEnd())
        return 0;
    const std::size_t start = m_pos;
    const char16_t c = m_src[m_pos];
    // On the last character this is 0, so the two-character tests fail and an escape moves by 1,
    // which keeps m_pos from passing the end.
    const char16_t next = m_pos + 1 < m_src.size() ? m_src[m_pos + 1] : u'\0';
    m_word.clear();
    switch (m_ctx) {
    case code:
        if (c == u'"' || c == u'\'') {
            m_ctx = c == u'"' ? stringDouble : stringSingle;
            ++m_pos;
        } else if (c == u'`') {
            m_ctx = templ;
            ++m_pos;
        } else if (c == u'/' && next == u'/') {
            m_ctx = lineComment;
            m_pos += 2;
        } else if (c == u'/' && next == u'*') {
            m_ctx = blockComment;
            m_pos += 2;
        } else if (c == u'/' && m_bRegexAllowed) {
            m_ctx = regex;
            m_bInClass = false;
            ++m_pos;
        } else if (IsIdentStart(c) || (c >= u'0' && c <= u'9') || (c == u'.' && next >= u'0' && next <= u'9')) {
            // A number takes its dots along, so `1.5` is one unit, while `a.b` splits into a name,
            // a dot and a name.
            const bool bNumber = !IsIdentStart(c);
            while (m_pos < m_src.size() &&
                   (IsIdentPart(m_src[m_pos]) || (bNumber && m_src[m_pos] == u'.')))
                ++m_pos;
            m_word = m_src.substr(start, m_pos - start);
            m_bRegexAllowed = !bNumber && WordAllowsRegex(m_word);
        } else {
            ++m_pos;
            if (c == u'{' || c == u'(' || c == u'[') {
                ++m_depth;
                m_bRegexAllowed = true;
            } else if (c == u'}' && !m_templateDepths.empty() && m_templateDepths.back() == m_depth) {
                m_templateDepths.pop_back();
                m_ctx = templ;
            } else if (c == u'}' || c == u')' || c == u']') {
                // The floor of 0 keeps a stray closing bracket from making the depth negative,
                // which would hide later functions from the depth test.
                m_depth = std::max(0, m_depth - 1);
                // After `)` or `]` a slash divides, as in `(a + b) / 2`; a `}` is taken as the end
                // of a block, where a new statement may start.
                m_bRegexAllowed = c == u'}';
            } else if (c == u' ' || c == u'\t' || IsLineBreak(c) || c == 0xA0 || c == 0xFEFF) {
                // blanks keep what came before
            } else {
                m_bRegexAllowed = true;
            }
        }
        break;
    case stringDouble:
    case stringSingle:
        if (c == u'\\') {
            m_pos += next ? 2 : 1;
        } else {
            ++m_pos;
            // An unclosed string ends at the line break, so that a missing quote does not swallow
            // the following lines.
            if ((c == u'"' && m_ctx == stringDouble) || (c == u'\'' && m_ctx == stringSingle) || IsLineBreak(c)) {
                m_ctx = code;
                m_bRegexAllowed = false;
            }
        }
        break;
    case templ:
        if (c == u'\\') {
            m_pos += next ? 2 : 1;
        } else if (c == u'`') {
            ++m_pos;
            m_ctx = code;
            m_bRegexAllowed = false;
        } else if (c == u'$' && next == u'{') {
            m_pos += 2;
            m_templateDepths.push_back(m_depth);
            m_ctx = code;
            m_bRegexAllowed = true;
        } else {
            ++m_pos;
        }
        break;
    case regex:
        if (c == u'\\') {
            m_pos += next ? 2 : 1;
        } else {
            ++m_pos;
            if (IsLineBreak(c)) {
                m_ctx = code;
            } else if (c == u'[') {
                m_bInClass = true;
            } else if (c == u']') {
                m_bInClass = false;
            } else if (c == u'/' && !m_bInClass) {
                // A slash inside a character class does not end the expression: `/[/]/` is a
                // single one.
                m_ctx = code;
                m_bRegexAllowed = false;
            }
        }
        break;
    case lineComment:
        ++m_pos;
        if (IsLineBreak(c))
            m_ctx = code;
        break;
    case blockComment:
        if (c == u'*' && next == u'/') {
            m_pos += 2;
            m_ctx = code;
        } else {
            ++m_pos;
        }
        break;
    }
    return m_pos - start;
}

std::vector<std::u16string> JsTopLevelFunctionNames(const std::u16string& src)
{
    std::vector<std::u16string> names;
    CJsScanner scanner(src);
    bool bAfterFunction = false;
    while (!scanner.AtEnd()) {
        // Context and depth are read before Step(), because afterwards they describe the next unit
        // and not the one just consumed.
        const bool bCode = scanner.GetContext() == CJsScanner::code;
        const int depth = scanner.Depth();
        const std::size_t start = scanner.Pos();
        scanner.Step();
        if (!bCode)
            continue;
        const std::u16string& w = scanner.LastWord();
        if (w.empty()) {
            const char16_t c = src[start];
            const bool bBlank = c == u' ' || c == u'\t' || CJsScanner::IsLineBreak(c);
            // A comment may stand between the keyword and the name.
            if (!bBlank && scanner.GetContext() != CJsScanner::lineComment &&
                scanner.GetContext() != CJsScanner::blockComment)
                bAfterFunction = false;
            continue;
        }
        if (bAfterFunction) {
            bAfterFunction = false;
            // A name declared twice keeps its first place in the list.
            if (CJsScanner::IsIdentStart(w[0]) && std::find(names.begin(), names.end(), w) == names.end())
                names.push_back(w);
        } else if (w == u"function" && depth == 0) {
            bAfterFunction = true;
        }
    }
    return names;
}
