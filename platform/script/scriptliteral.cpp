/*
 * Walks a script once from left to right, copying it into a new text and putting in a value
 * wherever a token starts. In code the value becomes a complete literal; inside a string, template
 * or regular expression it gets only the escapes that place needs. CJsScanner supplies the context
 * for JScript, while VBScript is followed by a three-state machine here. Inserted text is not
 * searched again, so a value that happens to contain a token stays data.
 */
#include "scriptliteral.h"

#include "jsscanner.h"
#include "scripthost.h"
#include "scriptchars_p.h"

namespace {

using u16 = std::u16string;

void AppendHex4(u16& out, char16_t c)
{
    static const char16_t kHex[] = u"0123456789abcdef";
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0xF];
}

// The value escaped for the inside of a JScript string, template or regular expression.
u16 JsEscaped(const u16& v, CJsScanner::Context ctx)
{
    u16 out;
    for (char16_t c : v) {
        switch (c) {
        case u'\n': out += u"\\n"; continue;
        case u'\r': out += u"\\r"; continue;
        case u'\t': out += u"\\t"; continue;
        // ECMAScript counts these two separators as line terminators, which break a regular
        // expression and, under older editions, a quoted string.
        case 0x2028:
        case 0x2029: AppendHex4(out, c); continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            AppendHex4(out, c);
        } else if (ctx == CJsScanner::regex) {
            // Whatever is not listed here gets a backslash, so a.b/c becomes a\.b\/c: the dot
            // matches only a dot and the slash does not end the expression.
            const bool bPlain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c >= 0x80 ||
                                c == u' ' || c == u'_';
            if (!bPlain)
                out += u'\\';
            out += c;
        } else {
            // Apart from the backslash, only the delimiter of the surrounding literal matters: an
            // apostrophe stays bare between double quotes. In a template the dollar sign is
            // escaped too, because ${ would begin a substitution.
            const bool bEscape = c == u'\\' || (c == u'"' && ctx == CJsScanner::stringDouble) ||
                                 (c == u'\'' && ctx == CJsScanner::stringSingle) ||
                                 ((c == u'`' || c == u'$') && ctx == CJsScanner::templ);
            if (bEscape)
                out += u'\\';
            out += c;
        }
    }
    return out;
}

// The value for the inside of a VBScript string: quotes doubled, line breaks joined in.
u16 VbsEscaped(const u16& v)
{
    u16 out;
    for (char16_t c : v) {
        // A VBScript string has no escape for a line break and cannot span lines, so the string is
        // closed, the constant joined on and a new string opened: A, line feed, B becomes A" &
        // vbLf & "B within the quotes already there.
        if (c == u'"')
            out += u"\"\"";
        else if (c == u'\r')
            out += u"\" & vbCr & \"";
        else if (c == u'\n')
            out += u"\" & vbLf & \"";
        else
            out += c;
    }
    return out;
}

bool MatchAt(const u16& s, std::size_t pos, const u16& token)
{
    // An empty token would match everywhere without moving the scan forward, so it never matches.
    // compare() stops at the end of the text, so a token cut off there does not match either.
    return !token.empty() && s.compare(pos, token.size(), token) == 0;
}

// The result points into the caller's list. Order counts, not length: with X listed before XY, the
// text XY yields the value of X followed by Y.
const CScriptTokenValues::value_type* TokenAt(const u16& s, std::size_t pos, const CScriptTokenValues& tokens)
{
    for (const auto& t : tokens)
        if (MatchAt(s, pos, t.first.str()))
            return &t;
    return nullptr;
}

CString InsertJs(const CString& script, const CScriptTokenValues& tokens)
{
    const u16& s = script.str();
    u16 out;
    CJsScanner scanner(s);
    while (!scanner.AtEnd()) {
        const std::size_t pos = scanner.Pos();
        const CJsScanner::Context ctx = scanner.GetContext();
        if (ctx != CJsScanner::lineComment && ctx != CJsScanner::blockComment) {
            if (const auto* t = TokenAt(s, pos, tokens)) {
                // After an operand a slash means division, elsewhere it opens a regular
                // expression, so a token in code is passed over as an operand.
                if (ctx == CJsScanner::code) {
                    out += JsLiteral(t->second).str();
                    scanner.SkipOperand(t->first.GetLength());
                } else {
                    out += JsEscaped(t->second.str(), ctx);
                    // The scanner steps through the token itself, not the value, to stay in line
                    // with the source. The clamp keeps the unsigned count from wrapping if a step
                    // covers more units than are left.
                    for (std::size_t n = t->first.str().size(); n > 0 && !scanner.AtEnd();)
                        n -= std::min(n, scanner.Step());
                }
                continue;
            }
        }
        const std::size_t n = scanner.Step();
        out.append(s, pos, n);
    }
    return CString(out);
}

CString InsertVbs(const CString& script, const CScriptTokenValues& tokens)
{
    const u16& s = script.str();
    u16 out;
    enum { code, string, comment } state = code;
    bool bLineStart = true;  // only blanks since the start of the statement
    std::size_t i = 0;
    while (i < s.size()) {
        if (state != comment) {
            if (const auto* t = TokenAt(s, i, tokens)) {
                out += state == code ? VbsLiteral(t->second).str() : VbsEscaped(t->second.str());
                i += t->first.str().size();
                bLineStart = false;
                continue;
            }
        }
        const char16_t c = s[i];
        if (c == u'\r' || c == u'\n') {
            // Strings and comments both end with the line in VBScript, so a line break returns to
            // code from any state.
            state = code;
            bLineStart = true;
        } else if (state == code) {
            if (c == u'"') {
                state = string;
            } else if (c == u'\'') {
                state = comment;
            } else if (c == u':') {
                bLineStart = true;
            } else if (bLineStart && (c == u'R' || c == u'r') && i + 3 <= s.size() &&
                       CString(s.substr(i, 3)).CompareNoCase(u"rem") == 0 &&
                       (i + 3 == s.size() || !CJsScanner::IsIdentPart(s[i + 3]))) {
                // Rem opens a comment only as a whole word at the start of a statement: "x = 1 :
                // Rem note" does, "Remark = 2" does not.
                state = comment;
            }
            if (c != u' ' && c != u'\t' && c != u':')
                bLineStart = false;
        } else if (state == string && c == u'"') {
            // A doubled quote stays inside the string.
            if (i + 1 < s.size() && s[i + 1] == u'"') {
                out += u"\"\"";
                i += 2;
                continue;
            }
            state = code;
        }
        out += c;
        ++i;
    }
    return CString(out);
}

}  // namespace

CString CanonicalNumberText(const CString& strValue)
{
    const u16& s = strValue.str();
    std::size_t i = 0;
    bool bNegative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        bNegative = s[i++] == u'-';
    // The digits are kept as text and never converted, so a long number loses no precision and
    // cannot overflow.
    u16 intPart, fracPart, expPart;
    while (i < s.size() && IsDigit(s[i]))
        intPart += s[i++];
    bool bPoint = false;
    if (i < s.size() && s[i] == u'.') {
        bPoint = true;
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            fracPart += s[i++];
    }
    // A lone sign or point has no digits and is not a number.
    if (intPart.empty() && fracPart.empty())
        return CString();
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        std::size_t j = i + 1;
        u16 exp;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exp += s[j++];
        std::size_t digits = 0;
        while (j < s.size() && IsDigit(s[j])) {
            exp += s[j++];
            ++digits;
        }
        // An exponent needs at least one digit, so 1e and 1e+ are not numbers.
        if (digits == 0)
            return CString();
        expPart = u"E" + exp;
        i = j;
    }
    // Any rest, even a trailing blank, disqualifies the whole value: "12 kg" and "0x1F" become
    // string literals.
    if (i != s.size())
        return CString();
    // Leading zeros go because JScript can read 010 as octal 8. An empty integer part becomes 0,
    // and +007.50e3 comes out as 7.50E3.
    const std::size_t nz = intPart.find_first_not_of(u'0');
    intPart = nz == u16::npos ? u16(u"0") : intPart.substr(nz);
    u16 out = bNegative ? u"-" : u"";
    out += intPart;
    if (bPoint && !fracPart.empty())
        out += u"." + fracPart;
    out += expPart;
    return CString(out);
}

CString JsLiteral(const CString& strValue)
{
    // The parentheses keep a minus sign with its number: 5-[v] with the value -3 becomes 5-(-3),
    // while 5--3 would not parse.
    const CString number = CanonicalNumberText(strValue);
    if (!number.IsEmpty())
        return number[0] == u'-' ? CString(u"(") + number + u")" : number;
    return CString(u"\"") + CString(JsEscaped(strValue.str(), CJsScanner::stringDouble)) + u"\"";
}

CString VbsLiteral(const CString& strValue)
{
    const CString number = CanonicalNumberText(strValue);
    if (!number.IsEmpty())
        return number[0] == u'-' ? CString(u"(") + number + u")" : number;
    // With line breaks the literal is a chain of & operators, and the parentheses make it a single
    // operand for whatever stands around the token.
    const bool bBreaks = strValue.FindOneOf(u"\r\n") >= 0;
    CString lit = CString(u"\"") + CString(VbsEscaped(strValue.str())) + u"\"";
    return bBreaks ? CString(u"(") + lit + u")" : lit;
}

CString ScriptInsertValues(const CString& strLanguage, const CString& strScript, const CScriptTokenValues& tokens)
{
    return CScriptHost::IsVBScriptName(strLanguage) ? InsertVbs(strScript, tokens) : InsertJs(strScript, tokens);
}

CString ScriptInsertValue(const CString& strLanguage, const CString& strScript, const CString& strToken,
                          const CString& strValue)
{
    return ScriptInsertValues(strLanguage, strScript, {{strToken, strValue}});
}
