// A small VBScript interpreter: the expressions, statements and built-ins that templates use.
// Anything else is refused with an error in VBScript's words; nothing outside the script is
// reachable. Time, call depth, string length and memory growth are bounded.
#include "scriptengine.h"
#include "scriptwatchdog.h"
#include "scriptchars_p.h"

#include "datetime.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

using u16 = std::u16string;

// Checked in Value::Str, and beforehand where a text is assembled, as in concatenation, Join and
// Replace. The value is 16 * 1,048,576 = 16,777,216 UTF-16 units, so a surrogate pair counts as
// two.
constexpr std::size_t kMaxString = 16u << 20;  // characters of one string
// Compared in CallProc with the number of procedures currently entered. Script calls recurse on
// the C++ stack, so this turns a runaway recursion into a script error.
constexpr int kMaxCallDepth = 200;
// Counted by Parser::DepthGuard, which blocks, statements and several expression levels share. One
// pair of parentheses costs two levels, one in ParsePrimary and one in ParseExpr, so the limit is
// not a plain count of brackets.
constexpr int kMaxParseDepth = 200;
// The limit is on the product of all dimensions, checked in NewArray before anything is allocated.
// ListArray and Split apply it to lists they build.
constexpr std::size_t kMaxArrayItems = 1u << 20;  // elements of one array
constexpr std::size_t kMaxArrayDims = 60;

// ---------------------------------------------------------------------------------------
// Errors

struct VbError {
    u16 desc;
    int line;
    // Set for errors found while reading the source. Guarded quotes the source line just for
    // these, and ExecBlock passes them on even under On Error Resume Next.
    bool compile;
    int number = 0;  // raised by Err.Raise; otherwise told by the text
};

// The attribute matters to callers: switches such as the one in ToStr end a case with this call
// and need no break or return after it.
[[noreturn]] void RuntimeError(const u16& desc, int line)
{
    throw VbError{desc, line, false};
}

[[noreturn]] void CompileError(const u16& desc, int line)
{
    throw VbError{desc, line, true};
}

// Folds A to Z and nothing else, so the length is unchanged and the result does not depend on a
// locale. Names, units such as "yyyy" and the words true and false go through here; text the
// script itself handles uses UpperOrLower instead.
u16 Lower(const u16& s)
{
    u16 r = s;
    for (char16_t& c : r)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return r;
}

// Appends the name after the standard text, as in "Type mismatch: 'Foo'". The standard text has to
// stay in front, because ErrorNumber recognizes an error by how its description begins.
u16 Quoted(const u16& desc, const u16& name)
{
    return desc + u": '" + name + u"'";
}

// ---------------------------------------------------------------------------------------
// Values

enum class VT { Empty, Null, Bool, Long, Double, Date, String, Array };

struct ArrayData;

// A tagged value in which t tells which field counts; the others keep their defaults. d serves
// both Double and Date. A default-constructed Value is Empty, which is what new variables and the
// results of Subs rely on.
struct Value {
    VT t = VT::Empty;
    bool b = false;
    int32_t l = 0;
    double d = 0;
    u16 s;
    // An array's elements; shared between copies until one of them is written (arrays are
    // values: an assignment copies them).
    std::shared_ptr<ArrayData> arr;

    static Value Bool(bool v)
    {
        Value r;
        r.t = VT::Bool;
        r.b = v;
        return r;
    }
    static Value Long(int32_t v)
    {
        Value r;
        r.t = VT::Long;
        r.l = v;
        return r;
    }
    static Value Dbl(double v)
    {
        Value r;
        r.t = VT::Double;
        r.d = v;
        return r;
    }
    static Value Date(double v)
    {
        Value r;
        r.t = VT::Date;
        r.d = v;
        return r;
    }
    static Value Null()
    {
        Value r;
        r.t = VT::Null;
        return r;
    }
    // The gate for the length limit: strings made here are measured before they are stored. The
    // line is needed just for the error; constants and values from the host pass 0.
    static Value Str(u16 v, int line)
    {
        if (v.size() > kMaxString)
            RuntimeError(u"Out of memory", line);
        Value r;
        r.t = VT::String;
        r.s = std::move(v);
        return r;
    }
    // Empty and Bool count as numeric because ToNum gives them a value, 0 and 0 or -1. Strings are
    // left out, so a caller that accepts numeric text has to try ParseNumber itself, as IsNumeric
    // does.
    bool IsNumeric() const { return t == VT::Empty || t == VT::Bool || t == VT::Long || t == VT::Double || t == VT::Date; }
};

// Every dimension counts from 0 to its upper bound; the elements lie with the first index
// running fastest, so that a resize of the last dimension keeps them. A dynamic array not yet
// sized has no dimension.
struct ArrayData {
    std::vector<int32_t> ubounds;
    bool bFixed = false;  // declared with its bounds: it cannot be resized
    std::vector<Value> items;
};

// Builds an array of Empty elements. No bounds at all gives a dynamic array without dimensions and
// without items; a bound of -1 gives a dimension that exists but holds nothing.
Value NewArray(std::vector<int32_t> ubounds, bool bFixed, int line)
{
    if (ubounds.size() > kMaxArrayDims)
        RuntimeError(u"Subscript out of range", line);
    // With no dimension the product must be 0 rather than the usual neutral 1, or an unsized array
    // would get one element.
    std::size_t n = ubounds.empty() ? 0 : 1;
    for (const int32_t ub : ubounds) {
        // -1 is let through because an empty list, such as the result of Array() or of splitting
        // an empty text, is described as one dimension with upper bound -1.
        if (ub < -1)
            RuntimeError(u"Subscript out of range", line);
        // For -1 the cast gives the largest size_t and adding 1 wraps to 0, so the product becomes
        // 0. The limit is tested after each factor: n is at most 2^20 before a multiplication by
        // at most 2^31, which cannot overflow 64 bits.
        n *= static_cast<std::size_t>(ub) + 1;
        if (n > kMaxArrayItems)
            RuntimeError(u"Out of memory", line);
    }
    Value v;
    v.t = VT::Array;
    v.arr = std::make_shared<ArrayData>();
    v.arr->ubounds = std::move(ubounds);
    v.arr->bFixed = bFixed;
    v.arr->items.resize(n);
    return v;
}

// Wraps a finished list as a dynamic one-dimensional array. Three items give the upper bound 2,
// none gives -1. The size is checked before the cast to a 32-bit bound.
Value ListArray(std::vector<Value> items, int line)
{
    if (items.size() > kMaxArrayItems)
        RuntimeError(u"Out of memory", line);
    Value v = NewArray({static_cast<int32_t>(items.size()) - 1}, false, line);
    v.arr->items = std::move(items);
    return v;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Reads a whole text as a number: blanks around, a sign, digits with "," groups, a
// fraction, an exponent, or &H / &O forms.
bool ParseNumber(const u16& s, double& out)
{
    std::size_t i = 0, n = s.size();
    while (i < n && IsBlank(s[i]))
        ++i;
    while (n > i && IsBlank(s[n - 1]))
        --n;
    // Blank or empty text is not a number, so arithmetic on "" ends in "Type mismatch" and not in
    // 0.
    if (i >= n)
        return false;
    bool neg = false;
    if (s[i] == u'+' || s[i] == u'-')
        neg = s[i++] == u'-';
    // The prefixed form takes digits up to the end of the trimmed text and has no fraction or
    // exponent. "&HFF" becomes 15 * 16 + 15 = 255, and "-&HFF" becomes -255.
    if (i + 1 < n && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h' || s[i + 1] == u'O' || s[i + 1] == u'o')) {
        const int base = (s[i + 1] == u'H' || s[i + 1] == u'h') ? 16 : 8;
        i += 2;
        if (i >= n)
            return false;
        double v = 0;
        for (; i < n; ++i) {
            const char16_t c = s[i];
            int dv;
            if (IsDigit(c))
                dv = c - u'0';
            else if (c >= u'a' && c <= u'f')
                dv = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                dv = c - u'A' + 10;
            else
                return false;
            // Letters were decoded regardless of the base, so this check is what refuses 8, 9 and
            // A to F after &O.
            if (dv >= base)
                return false;
            v = v * base + dv;
        }
        out = neg ? -v : v;
        return true;
    }
    std::string ascii;
    bool digits = false;
    // Commas are skipped once a digit has been seen, wherever they stand: "1,234" and "12,34" both
    // parse as 1234, while ",5" fails.
    while (i < n && (IsDigit(s[i]) || (s[i] == u',' && digits))) {
        if (s[i] != u',')
            ascii += static_cast<char>(s[i]);
        digits = true;
        ++i;
    }
    if (i < n && s[i] == u'.') {
        ascii += '.';
        ++i;
        while (i < n && IsDigit(s[i])) {
            ascii += static_cast<char>(s[i++]);
            digits = true;
        }
    }
    // Covers a lone sign or point. Digits on one side of the point are enough, so "5." and ".5"
    // are both numbers.
    if (!digits)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ascii += static_cast<char>(s[i++]);
        bool expDigits = false;
        while (i < n && IsDigit(s[i])) {
            ascii += static_cast<char>(s[i++]);
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    // On a range error from_chars leaves v untouched, so the result is chosen here. "1e999"
    // becomes infinity, which NumberResult and the lexer later report as "Overflow"; "1e-999"
    // becomes 0.
    if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), v).ec == std::errc::result_out_of_range)
        v = ascii.find("e-") != std::string::npos ? 0.0 : HUGE_VAL;
    out = neg ? -v : v;
    return true;
}

u16 DoubleText(double d)
{
    return CScriptVariant::DoubleToText(d).str();
}

// A day number outside the date library's range is reported as "Overflow" instead of being
// formatted.
u16 DateText(double d, int line)
{
    const COleDateTime dt(d);
    if (dt.GetStatus() != COleDateTime::valid)
        RuntimeError(u"Overflow", line);
    return dt.Format(0, LANG_USER_DEFAULT).str();
}

// The conversion used wherever a script value is needed as text. Null and arrays have no text and
// raise an error, so callers that treat Null as empty, such as concatenation and Join, test for it
// before calling.
u16 ToStr(const Value& v, int line)
{
    switch (v.t) {
    case VT::Empty: return u16();
    case VT::Null: RuntimeError(u"Invalid use of Null", line);
    case VT::Bool: return v.b ? u"True" : u"False";
    case VT::Long: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v.l));
        return CString(buf).str();
    }
    case VT::Double: return DoubleText(v.d);
    case VT::Date: return DateText(v.d, line);
    case VT::String: return v.s;
    case VT::Array: RuntimeError(u"Type mismatch", line);
    }
    return u16();
}

// A number for arithmetic; bInt tells that it is of an integer kind.
struct Num {
    double d;
    bool bInt;
    bool bDate;
};

// True counts as -1 and Empty as 0. A numeric string is not of an integer kind, so "3" * 2 gives
// the Double 6. Null and arrays raise errors, hence operators that let Null pass through check for
// it first.
Num ToNum(const Value& v, int line)
{
    switch (v.t) {
    case VT::Empty: return {0, true, false};
    case VT::Bool: return {v.b ? -1.0 : 0.0, true, false};
    case VT::Long: return {static_cast<double>(v.l), true, false};
    case VT::Double: return {v.d, false, false};
    case VT::Date: return {v.d, false, true};
    case VT::String: {
        double d;
        if (!ParseNumber(v.s, d))
            RuntimeError(u"Type mismatch", line);
        return {d, false, false};
    }
    case VT::Array: RuntimeError(u"Type mismatch", line);
    case VT::Null: break;
    }
    RuntimeError(u"Invalid use of Null", line);
}

double ToDouble(const Value& v, int line)
{
    return ToNum(v, line).d;
}

// Round half to even, then into the range of a 32-bit integer.
int32_t ToLong(const Value& v, int line)
{
    const double d = std::nearbyint(ToDouble(v, line));
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        RuntimeError(u"Overflow", line);
    return static_cast<int32_t>(d);
}

// Null counts as false here, so an If on a Null condition takes the Else branch. Strings must be
// true or false in whatever case, or a number: "0" is false, "2" is true, and "yes" or "" raises
// "Type mismatch".
bool ToBool(const Value& v, int line)
{
    switch (v.t) {
    case VT::Empty:
    case VT::Null: return false;
    case VT::Bool: return v.b;
    case VT::String: {
        const u16 low = Lower(v.s);
        if (low == u"true")
            return true;
        if (low == u"false")
            return false;
        return ToDouble(v, line) != 0;
    }
    default: return ToDouble(v, line) != 0;
    }
}

// Gives an arithmetic result its kind. Integers stay Long while they fit and move to Double
// beyond: 2147483647 + 1 becomes the Double 2147483648. Infinity and NaN stop here as "Overflow",
// which keeps them out of later comparisons.
Value NumberResult(double d, bool bInt, int line)
{
    if (bInt && d >= -2147483648.0 && d <= 2147483647.0)
        return Value::Long(static_cast<int32_t>(d));
    if (std::isinf(d) || std::isnan(d))
        RuntimeError(u"Overflow", line);
    return Value::Dbl(d);
}

// ---------------------------------------------------------------------------------------
// Lexer

enum class Tk { Ident, Number, String, Op, Newline, End };

// Number tokens carry their value in num, date literals included. Newline tokens use text to tell
// a real line end, which is empty, from a ":" separator; AtLineEnd depends on that difference.
struct Token {
    Tk k = Tk::End;
    u16 text;  // identifier as written, string contents, operator
    u16 low;   // identifier in lower case
    Value num;
    int line = 1;
};

// Takes each code unit from 0xC0 upward, surrogates included, so names in other scripts work. An
// underscore cannot begin a name, which leaves a lone "_" free to mean line continuation.
bool IsIdentStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0;
}

bool IsIdentPart(char16_t c)
{
    return IsIdentStart(c) || IsDigit(c) || c == u'_';
}

// Turns the whole source into tokens that end with one End token, which the parser needs as a
// stopper. Comments, blanks and continued line ends leave no token, but line numbers keep counting
// across them.
std::vector<Token> Lex(const u16& src)
{
    std::vector<Token> out;
    std::size_t i = 0;
    int line = 1;
    auto push = [&](Tk k, u16 text) {
        Token t;
        t.k = k;
        t.text = std::move(text);
        t.line = line;
        out.push_back(std::move(t));
    };
    // The token is pushed before the line counter moves, so it carries the number of the line it
    // closes. CR LF is consumed as a pair and counts as one line.
    auto newline = [&]() {
        push(Tk::Newline, u16());
        if (src[i] == u'\r' && i + 1 < src.size() && src[i + 1] == u'\n')
            ++i;
        ++i;
        ++line;
    };
    while (i < src.size()) {
        const char16_t c = src[i];
        if (IsBlank(c) || c == 0xA0) {
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            newline();
        } else if (c == u'\'') {
            // Stops in front of the line end instead of consuming it, so that a statement followed
            // by a comment still gets its Newline token.
            while (i < src.size() && src[i] != u'\r' && src[i] != u'\n')
                ++i;
        } else if (c == u'_' && (i + 1 >= src.size() || IsBlank(src[i + 1]) || src[i + 1] == u'\r' || src[i + 1] == u'\n')) {
            // line continuation: the rest of the line must be blank
            std::size_t j = i + 1;
            while (j < src.size() && IsBlank(src[j]))
                ++j;
            if (j < src.size() && src[j] != u'\r' && src[j] != u'\n')
                CompileError(u"Invalid character", line);
            i = j;
            // The line end is swallowed without a token, which is what joins the two lines for the
            // parser; the counter still advances so later errors name the right line.
            if (i < src.size()) {
                if (src[i] == u'\r' && i + 1 < src.size() && src[i + 1] == u'\n')
                    ++i;
                ++i;
                ++line;
            }
        } else if (c == u'"') {
            u16 s;
            ++i;
            // A doubled quote inside the literal stands for one quote: the source \"a\"\"b\"
            // written with plain quotes yields a, quote, b. The literal has to close on its own
            // line.
            for (;;) {
                if (i >= src.size() || src[i] == u'\r' || src[i] == u'\n')
                    CompileError(u"Unterminated string constant", line);
                if (src[i] == u'"') {
                    if (i + 1 < src.size() && src[i + 1] == u'"') {
                        s += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += src[i++];
            }
            push(Tk::String, std::move(s));
        } else if (IsDigit(c) || (c == u'.' && i + 1 < src.size() && IsDigit(src[i + 1])) ||
                   (c == u'&' && i + 1 < src.size() && (src[i + 1] == u'H' || src[i + 1] == u'h' || src[i + 1] == u'O' || src[i + 1] == u'o'))) {
            const std::size_t start = i;
            bool bReal = false;
            // Collects hexadecimal digits after &O as well; ParseNumber is the one that rejects
            // digits too large for the base.
            if (c == u'&') {
                i += 2;
                while (i < src.size() && (IsDigit(src[i]) || (src[i] >= u'a' && src[i] <= u'f') || (src[i] >= u'A' && src[i] <= u'F')))
                    ++i;
                if (i < src.size() && src[i] == u'&')
                    ++i;  // long suffix
            } else {
                while (i < src.size() && IsDigit(src[i]))
                    ++i;
                if (i < src.size() && src[i] == u'.') {
                    bReal = true;
                    ++i;
                    while (i < src.size() && IsDigit(src[i]))
                        ++i;
                }
                if (i < src.size() && (src[i] == u'e' || src[i] == u'E')) {
                    std::size_t j = i + 1;
                    if (j < src.size() && (src[j] == u'+' || src[j] == u'-'))
                        ++j;
                    // The exponent is taken just when a digit follows. Otherwise i stays on the
                    // letter, and the check after the number reports it as text stuck to a number.
                    if (j < src.size() && IsDigit(src[j])) {
                        bReal = true;
                        i = j;
                        while (i < src.size() && IsDigit(src[i]))
                            ++i;
                    }
                }
            }
            // Catches forms such as 12abc, which would otherwise fall apart into a number and a
            // name.
            if (i < src.size() && IsIdentPart(src[i]))
                CompileError(u"Expected end of statement", line);
            u16 text = src.substr(start, i - start);
            if (!text.empty() && text.back() == u'&' && text.size() > 2)
                text.pop_back();
            double d = 0;
            if (!ParseNumber(text, d))
                CompileError(u"Syntax error", line);
            // For example &HFFFFFFFF is read as 4294967295 and becomes 4294967295 - 4294967296 =
            // -1, while &H7FFFFFFF stays positive.
            if (c == u'&' && d > 2147483647.0 && d <= 4294967295.0)
                d -= 4294967296.0;  // hexadecimal literals are 32-bit patterns
            push(Tk::Number, text);
            // A point or an exponent makes the literal a Double even when its value is whole, so 1
            // is a Long and 1.0 a Double. Whole literals outside the 32-bit range also become
            // Double.
            out.back().num = (!bReal && d >= -2147483648.0 && d <= 2147483647.0) ? Value::Long(static_cast<int32_t>(d)) : Value::Dbl(d);
            if (std::isinf(d))
                CompileError(u"Overflow", line);
        } else if (c == u'#') {
            // A date literal, #1/31/2026# or #2026-01-31 14:30#, on one line.
            const std::size_t end = src.find_first_of(u"#\r\n", i + 1);
            // find_first_of stops at the closing mark or at a line end, whichever comes first;
            // meeting the line end, or nothing, means the literal was not closed.
            if (end == u16::npos || src[end] != u'#')
                CompileError(u"Syntax error", line);
            COleDateTime dt;
            if (!dt.ParseDateTime(CString(src.substr(i + 1, end - i - 1)).GetString()) ||
                dt.GetStatus() != COleDateTime::valid)
                CompileError(u"Syntax error", line);
            push(Tk::Number, src.substr(i, end - i + 1));
            out.back().num = Value::Date(dt.m_dt);
            i = end + 1;
        } else if (IsIdentStart(c)) {
            const std::size_t start = i;
            while (i < src.size() && IsIdentPart(src[i]))
                ++i;
            u16 word = src.substr(start, i - start);
            u16 low = Lower(word);
            // Rem is recognized as a whole word after scanning, so a name such as remark is not
            // affected. The rest of the line is skipped up to its end, as with an apostrophe.
            if (low == u"rem") {
                while (i < src.size() && src[i] != u'\r' && src[i] != u'\n')
                    ++i;
                continue;
            }
            push(Tk::Ident, std::move(word));
            out.back().low = std::move(low);
        } else {
            // The two-character operators come first because the first match wins; with "<" in
            // front, "<>" would be read as two operators.
            static const char16_t* const kOps[] = {u"<>", u"<=", u">=", u"=", u"<", u">", u"+", u"-", u"*",
                                                   u"/",  u"\\", u"^",  u"&", u"(", u")", u",", u":", u"."};
            bool bFound = false;
            for (const char16_t* op : kOps) {
                const u16 o(op);
                if (src.compare(i, o.size(), o) == 0) {
                    // A colon ends a statement as a line end does, so it becomes a Newline token,
                    // but it keeps its text. The single-line If needs that to know that its line
                    // goes on.
                    push(o == u":" ? Tk::Newline : Tk::Op, o);
                    if (o == u":")
                        out.back().text = u":";
                    i += o.size();
                    bFound = true;
                    break;
                }
            }
            if (!bFound)
                CompileError(u"Invalid character", line);
        }
    }
    // The parser stays on this token at the end and never moves past it, so Cur is valid at all
    // times and can report the last line.
    Token end;
    end.k = Tk::End;
    end.line = line;
    out.push_back(end);
    return out;
}

// ---------------------------------------------------------------------------------------
// Syntax tree

enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Xor, Neg, Not, Plus };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One node type for all expressions; kind tells which fields are used. The default is a Literal
// holding Empty, which ParsePrimary uses as it stands for the word Empty.
struct Expr {
    enum Kind { Literal, Name, Unary, Binary } kind = Literal;
    int line = 0;
    Value lit;
    u16 name, low;                // Name
    // Tells f() from f. Both have an empty args, but a bare name may read a variable, while a name
    // with parentheses indexes an array or calls.
    bool bArgs = false;           // Name followed by an argument list
    std::vector<ExprPtr> args;
    Op op = Op::Add;
    ExprPtr a, b;
};

struct Stmt;
using Block = std::vector<std::unique_ptr<Stmt>>;

// One node type for all statements, where several fields serve more than one kind: value holds the
// right side of an assignment, the subject of Select Case and the group of For Each, and args
// holds element indices or call arguments.
struct Stmt {
    enum Kind { Dim, ReDim, Erase, Assign, Call, If, For, ForEach, Do, While, Exit, OptionExplicit, Select, OnError } kind = Call;
    int line = 0;
    // Two entries per declared name, so the loops in Exec step by 2 and find the matching bounds
    // at dims[i / 2].
    std::vector<u16> names;  // Dim, ReDim, Erase (lower case and as written, in pairs)
    // Dim, ReDim: per name whether it is an array, and its upper bounds (none: dynamic)
    std::vector<std::pair<bool, std::vector<ExprPtr>>> dims;
    bool bPreserve = false;     // ReDim Preserve
    bool bIndexed = false;      // Assign to an element: its indices in args
    bool bResumeNext = false;   // On Error Resume Next (else On Error GoTo 0)
    u16 name, low;           // Assign target, Call name, For variable
    ExprPtr value, from, to, step;
    std::vector<ExprPtr> args;
    bool bParenArgs = false;  // the single argument of a call statement was in parentheses
    std::vector<std::pair<ExprPtr, Block>> branches;  // If / ElseIf
    std::vector<std::pair<std::vector<ExprPtr>, Block>> cases;  // Select Case: the values of each Case
    Block elseBlock;
    Block body;
    int doKind = 0;   // 0 none, 1 While before, 2 Until before, 3 While after, 4 Until after
    ExprPtr cond;
    int exitKind = 0; // 0 Function/Sub, 1 For, 2 Do
};

struct Param {
    u16 name, low;
    bool bByVal = false;
};

// Held by shared_ptr, since the parsed Program hands its procedures over to the engine, where they
// live on in m_procs after the Program is gone.
struct Proc {
    u16 name, low;
    bool bFunction = false;
    std::vector<Param> params;
    Block body;
};

struct Program {
    std::vector<std::shared_ptr<Proc>> procs;
    Block body;
    bool bOptionExplicit = false;
};

// ---------------------------------------------------------------------------------------
// Parser

const char16_t* const kReserved[] = {
    u"and",   u"or",      u"not",    u"xor",  u"mod",     u"is",    u"if",       u"then",    u"else",  u"elseif",
    u"end",   u"dim",     u"function", u"sub", u"exit",   u"for",   u"to",       u"step",    u"next",  u"do",
    u"loop",  u"while",   u"until",  u"wend", u"call",    u"byval", u"byref",    u"option",  u"true",  u"false",
    u"empty", u"null",    u"nothing", u"public", u"private", u"set", u"const",   u"select",  u"case",  u"each",
    u"in",    u"new",     u"class",  u"redim", u"with",   u"on",    u"error",    u"resume",  u"goto", u"eqv",
    u"imp",   u"let",     u"get",    u"property", u"randomize", u"erase", u"stop", u"execute", u"executeglobal"};

bool IsReserved(const u16& low)
{
    return std::any_of(std::begin(kReserved), std::end(kReserved), [&](const char16_t* k) { return low == k; });
}

// A recursive descent parser over the tokens of Lex. Statement methods start with Cur on their
// keyword and leave it on the token after the statement; whoever called checks that a statement
// end follows. Errors are thrown as VbError, so no method returns a failure.
class Parser {
public:
    explicit Parser(std::vector<Token> toks) : m_t(std::move(toks)) {}

    Program ParseProgram()
    {
        Program prog;
        // ParseProc and Option Explicit write into the program through this pointer. It refers to
        // the local object and is meant for use during this call alone.
        m_pProg = &prog;
        prog.body = ParseBlock({}, true);
        if (Cur().k != Tk::End)
            CompileError(u"Syntax error", Cur().line);
        return prog;
    }

    // Used for Eval, where the source is one expression. No Program is set up, which works because
    // the expression methods do not touch m_pProg.
    ExprPtr ParseWholeExpression()
    {
        SkipNewlines();
        ExprPtr e = ParseExpr();
        SkipNewlines();
        if (Cur().k != Tk::End)
            CompileError(u"Expected end of statement", Cur().line);
        return e;
    }

private:
    const Token& Cur() const { return m_t[m_i]; }
    // The index is clamped to the End token, so looking ahead near the end is harmless and simply
    // sees End.
    const Token& Peek(int n = 1) const { return m_t[std::min(m_i + n, m_t.size() - 1)]; }
    void Next()
    {
        if (m_i + 1 < m_t.size())
            ++m_i;
    }
    bool IsWord(const char16_t* w) const { return Cur().k == Tk::Ident && Cur().low == w; }
    bool IsOp(const char16_t* o) const { return Cur().k == Tk::Op && Cur().text == o; }
    // True at a colon as well as at a line end, which suits statements in general. Where the
    // physical line matters, AtLineEnd is the test to use.
    bool AtStatementEnd() const { return Cur().k == Tk::Newline || Cur().k == Tk::End; }
    bool AtLineEnd() const { return (Cur().k == Tk::Newline && Cur().text.empty()) || Cur().k == Tk::End; }

    void SkipNewlines()
    {
        while (Cur().k == Tk::Newline)
            Next();
    }

    void Expect(const char16_t* word, const u16& message)
    {
        if (!IsWord(word))
            CompileError(message, Cur().line);
        Next();
    }

    void ExpectStatementEnd()
    {
        if (!AtStatementEnd())
            CompileError(u"Expected end of statement", Cur().line);
    }

    // Refuses reserved words, so a missing name in front of a keyword is reported here. The
    // spelling is returned for messages, and the lower-case form through pLow for lookups.
    u16 ExpectIdentifier(u16* pLow = nullptr)
    {
        if (Cur().k != Tk::Ident || IsReserved(Cur().low))
            CompileError(u"Expected identifier", Cur().line);
        u16 name = Cur().text;
        if (pLow)
            *pLow = Cur().low;
        Next();
        return name;
    }

    // Keep one alive in each method that can re-enter itself through nested source; it is the
    // parser's protection for the C++ stack. The destructor gives the level back when an error
    // unwinds as well as on a normal return.
    struct DepthGuard {
        explicit DepthGuard(Parser& p) : parser(p)
        {
            if (++parser.m_depth > kMaxParseDepth)
                CompileError(u"Out of stack space", parser.Cur().line);
        }
        ~DepthGuard() { --parser.m_depth; }
        Parser& parser;
    };

    // Statements up to one of the stop words (at the start of a statement) or the end.
    Block ParseBlock(std::initializer_list<const char16_t*> stops, bool bTop = false)
    {
        DepthGuard guard(*this);
        Block block;
        for (;;) {
            SkipNewlines();
            if (Cur().k == Tk::End)
                break;
            if (Cur().k == Tk::Ident &&
                std::any_of(stops.begin(), stops.end(), [&](const char16_t* w) { return Cur().low == w; }))
                break;
            // Procedures are accepted at the top level alone; elsewhere ParseStatement refuses the
            // words. They go into the program's list and leave no statement in the block.
            if (bTop && (IsWord(u"function") || IsWord(u"sub") ||
                         ((IsWord(u"public") || IsWord(u"private")) && Peek().k == Tk::Ident &&
                          (Peek().low == u"function" || Peek().low == u"sub")))) {
                ParseProc();
                continue;
            }
            if (auto s = ParseStatement(bTop))
                block.push_back(std::move(s));
            if (!AtStatementEnd())
                CompileError(u"Expected end of statement", Cur().line);
        }
        return block;
    }

    // Reads a Sub or Function with its parameters and adds it to the program. Parameters are by
    // reference unless ByVal is written, and the parentheses may be left out when there are none.
    void ParseProc()
    {
        if (IsWord(u"public") || IsWord(u"private"))
            Next();
        auto proc = std::make_shared<Proc>();
        proc->bFunction = IsWord(u"function");
        const int line = Cur().line;
        Next();
        proc->name = ExpectIdentifier(&proc->low);
        if (IsOp(u"(")) {
            Next();
            while (!IsOp(u")")) {
                Param p;
                if (IsWord(u"byval")) {
                    p.bByVal = true;
                    Next();
                } else if (IsWord(u"byref")) {
                    Next();
                }
                p.name = ExpectIdentifier(&p.low);
                // Parameters become keys of the frame's local variables, so two with the same
                // lower-case name would share one slot.
                for (const Param& q : proc->params)
                    if (q.low == p.low)
                        CompileError(u"Name redefined", Cur().line);
                proc->params.push_back(p);
                if (IsOp(u",")) {
                    Next();
                    continue;
                }
                if (!IsOp(u")"))
                    CompileError(u"Expected ')'", Cur().line);
            }
            Next();
        }
        ExpectStatementEnd();
        // "end" is the stop word for If and Select too, but those consume their own End before
        // returning, so the one met here belongs to the procedure.
        proc->body = ParseBlock({u"end"});
        if (!IsWord(u"end"))
            CompileError(proc->bFunction ? u"Expected 'End Function'" : u"Expected 'End Sub'", Cur().line);
        Next();
        Expect(proc->bFunction ? u"function" : u"sub", proc->bFunction ? u"Expected 'Function'" : u"Expected 'Sub'");
        ExpectStatementEnd();
        // Compares with procedures of the same source; a clash with code added earlier is found in
        // AddCode.
        for (const auto& other : m_pProg->procs)
            if (other->low == proc->low)
                CompileError(u"Name redefined", line);
        m_pProg->procs.push_back(proc);
    }

    // Takes the line from the current token, so it has to be called before the keyword is passed.
    std::unique_ptr<Stmt> NewStmt(Stmt::Kind kind)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->line = Cur().line;
        return s;
    }

    // Chooses the statement by its first word. Keywords are tried first, then the remaining
    // reserved words are refused, and whatever is left is an assignment or a call. bTop lets
    // Public and Private stand for Dim at the top level.
    std::unique_ptr<Stmt> ParseStatement(bool bTop)
    {
        DepthGuard guard(*this);
        if (Cur().k != Tk::Ident)
            CompileError(u"Expected statement", Cur().line);
        const u16 w = Cur().low;
        if (w == u"dim" || ((w == u"public" || w == u"private") && bTop)) {
            auto s = NewStmt(Stmt::Dim);
            Next();
            ParseNames(*s, Bounds::Optional);
            return s;
        }
        if (w == u"redim") {
            auto s = NewStmt(Stmt::ReDim);
            Next();
            if (IsWord(u"preserve")) {
                s->bPreserve = true;
                Next();
            }
            ParseNames(*s, Bounds::Needed);
            return s;
        }
        if (w == u"erase") {
            auto s = NewStmt(Stmt::Erase);
            Next();
            ParseNames(*s, Bounds::None);
            return s;
        }
        if (w == u"on") {
            auto s = NewStmt(Stmt::OnError);
            Next();
            Expect(u"error", u"Expected 'Error'");
            if (IsWord(u"resume")) {
                Next();
                Expect(u"next", u"Expected 'Next'");
                s->bResumeNext = true;
            } else {
                Expect(u"goto", u"Syntax error");
                // Compares the token's text and not its value, so just a plain 0 is accepted as
                // the target.
                if (Cur().k != Tk::Number || Cur().text != u"0")
                    CompileError(u"Syntax error", Cur().line);
                Next();
            }
            return s;
        }
        if (w == u"err" && Peek().k == Tk::Op && Peek().text == u".") {
            // Err.Clear and Err.Raise number[, source[, description]]
            auto s = NewStmt(Stmt::Call);
            Next();
            Next();
            u16 member;
            ExpectIdentifier(&member);
            if (member != u"clear" && member != u"raise")
                CompileError(u"Object doesn't support this property or method", s->line);
            // The member access is folded into one name, "err.clear" or "err.raise", which Builtin
            // knows. That way no object support is needed, and since a point cannot occur in a
            // name, a script cannot define something that collides.
            s->name = u"Err." + member;
            s->low = u"err." + member;
            ParseStatementArgs(*s);
            return s;
        }
        if (w == u"option") {
            auto s = NewStmt(Stmt::OptionExplicit);
            Next();
            Expect(u"explicit", u"Expected 'Explicit'");
            // Recorded on the program while parsing, so it takes effect before the first statement
            // runs, wherever it stands in the source.
            m_pProg->bOptionExplicit = true;
            return s;
        }
        if (w == u"if")
            return ParseIf();
        if (w == u"for")
            return ParseFor();
        if (w == u"do")
            return ParseDo();
        if (w == u"select")
            return ParseSelect();
        if (w == u"while") {
            auto s = NewStmt(Stmt::While);
            Next();
            s->cond = ParseExpr();
            ExpectStatementEnd();
            s->body = ParseBlock({u"wend"});
            Expect(u"wend", u"Expected 'Wend'");
            return s;
        }
        if (w == u"exit") {
            auto s = NewStmt(Stmt::Exit);
            Next();
            if (IsWord(u"function") || IsWord(u"sub"))
                s->exitKind = 0;
            else if (IsWord(u"for"))
                s->exitKind = 1;
            else if (IsWord(u"do"))
                s->exitKind = 2;
            else
                CompileError(u"Invalid 'exit' statement", Cur().line);
            // The word is kept so that Exec can check at run time that Exit Function is used in a
            // Function and Exit Sub in a Sub.
            s->name = Cur().low;
            Next();
            return s;
        }
        // With Call the parentheses belong to the statement and are no part of an argument, so
        // bParenArgs stays false and a single variable can still be passed by reference.
        if (w == u"call") {
            auto s = NewStmt(Stmt::Call);
            Next();
            s->name = ExpectIdentifier(&s->low);
            if (IsOp(u"(")) {
                Next();
                ParseArgs(s->args);
            }
            return s;
        }
        if (w == u"function" || w == u"sub")
            CompileError(u"Syntax error", Cur().line);
        if (IsReserved(w))
            CompileError(u"Syntax error", Cur().line);
        // assignment or call statement
        auto s = NewStmt(Stmt::Call);
        s->name = Cur().text;
        s->low = w;
        Next();
        if (IsOp(u"(")) {
            // An element written, "a(i) = v"; anything else is a call with its arguments.
            const std::size_t at = m_i;
            std::vector<ExprPtr> index;
            bool bElement = false;
            try {
                Next();
                ParseArgs(index);
                bElement = IsOp(u"=");
            } catch (const VbError&) {
            }
            if (bElement) {
                s->kind = Stmt::Assign;
                s->bIndexed = true;
                s->args = std::move(index);
                Next();
                s->value = ParseExpr();
                return s;
            }
            m_i = at;
        }
        if (IsOp(u"=")) {
            s->kind = Stmt::Assign;
            Next();
            s->value = ParseExpr();
            return s;
        }
        if (IsOp(u"."))
            CompileError(u"Object required", Cur().line);
        ParseStatementArgs(*s);
        return s;
    }

    // The arguments of a call statement, without parentheses around the list.
    void ParseStatementArgs(Stmt& s)
    {
        if (AtStatementEnd() || IsWord(u"else"))
            return;
        const bool bParen = IsOp(u"(");
        for (;;) {
            s.args.push_back(ParseExpr());
            if (!IsOp(u","))
                break;
            Next();
        }
        // In "f (a)" the parentheses belong to the argument, which turns it into an expression, so
        // Exec passes it by value. "f (a), b" has two arguments and is not affected.
        s.bParenArgs = bParen && s.args.size() == 1;
    }

    // The names of Dim, ReDim or Erase; with Dim and ReDim, an array's bounds in parentheses
    // after its name.
    enum class Bounds { None, Optional, Needed };
    void ParseNames(Stmt& s, Bounds kind)
    {
        for (;;) {
            u16 low;
            const u16 name = ExpectIdentifier(&low);
            std::vector<ExprPtr> bounds;
            const bool bArray = kind != Bounds::None && IsOp(u"(");
            if (bArray) {
                Next();
                ParseArgs(bounds);
            }
            if (kind == Bounds::Needed && bounds.empty())
                CompileError(u"Expected '('", Cur().line);
            s.names.push_back(low);
            s.names.push_back(name);
            s.dims.emplace_back(bArray, std::move(bounds));
            if (!IsOp(u","))
                break;
            Next();
        }
    }

    // Arguments after "(" up to and including ")".
    void ParseArgs(std::vector<ExprPtr>& args)
    {
        if (IsOp(u")")) {
            Next();
            return;
        }
        for (;;) {
            args.push_back(ParseExpr());
            if (IsOp(u",")) {
                Next();
                continue;
            }
            if (!IsOp(u")"))
                CompileError(u"Expected ')'", Cur().line);
            Next();
            return;
        }
    }

    // The token after Then decides the form: anything left on the line makes it the single-line
    // If, otherwise the block form with its End If follows.
    std::unique_ptr<Stmt> ParseIf()
    {
        auto s = NewStmt(Stmt::If);
        Next();
        ExprPtr cond = ParseExpr();
        Expect(u"then", u"Expected 'Then'");
        if (!AtLineEnd()) {
            // single-line form: statements separated by ':' up to the end of the line
            Block thenBlock = ParseLineStatements();
            s->branches.emplace_back(std::move(cond), std::move(thenBlock));
            if (IsWord(u"else")) {
                Next();
                s->elseBlock = ParseLineStatements();
            }
            // Accepts a closing End If on the same line. Without it the single-line form ends with
            // the line.
            if (IsWord(u"end") && Peek().k == Tk::Ident && Peek().low == u"if") {
                Next();
                Next();
            }
            return s;
        }
        // The same stop words serve each branch. Else leaves the loop after its block, so an
        // ElseIf behind it is read as a statement and refused as a reserved word.
        Block thenBlock = ParseBlock({u"elseif", u"else", u"end"});
        s->branches.emplace_back(std::move(cond), std::move(thenBlock));
        for (;;) {
            if (IsWord(u"elseif")) {
                Next();
                ExprPtr c = ParseExpr();
                Expect(u"then", u"Expected 'Then'");
                ExpectStatementEnd();
                Block b = ParseBlock({u"elseif", u"else", u"end"});
                s->branches.emplace_back(std::move(c), std::move(b));
            } else if (IsWord(u"else")) {
                Next();
                s->elseBlock = ParseBlock({u"end"});
                break;
            } else {
                break;
            }
        }
        if (!IsWord(u"end"))
            CompileError(u"Expected 'End'", Cur().line);
        Next();
        Expect(u"if", u"Expected 'If'");
        return s;
    }

    // Select Case value, then Case lists of values and a Case Else, up to End Select.
    std::unique_ptr<Stmt> ParseSelect()
    {
        auto s = NewStmt(Stmt::Select);
        Next();
        Expect(u"case", u"Expected 'Case'");
        s->value = ParseExpr();
        ExpectStatementEnd();
        SkipNewlines();
        while (IsWord(u"case")) {
            Next();
            if (IsWord(u"else")) {
                Next();
                s->elseBlock = ParseBlock({u"end"});
                break;
            }
            std::vector<ExprPtr> values;
            for (;;) {
                values.push_back(ParseExpr());
                if (!IsOp(u","))
                    break;
                Next();
            }
            if (!AtStatementEnd())
                CompileError(u"Expected end of statement", Cur().line);
            Block b = ParseBlock({u"case", u"end"});
            s->cases.emplace_back(std::move(values), std::move(b));
        }
        if (!IsWord(u"end"))
            CompileError(u"Expected 'End'", Cur().line);
        Next();
        Expect(u"select", u"Expected 'Select'");
        return s;
    }

    // Passes over colons but not over a real line end, which is what limits the single-line If to
    // its line. Statements are parsed by ParseStatement, so a loop with its own block can still
    // sit inside.
    Block ParseLineStatements()
    {
        Block block;
        for (;;) {
            while (Cur().k == Tk::Newline && Cur().text == u":")
                Next();
            if (AtLineEnd() || IsWord(u"else") || IsWord(u"end"))
                break;
            block.push_back(ParseStatement(false));
            if (!AtStatementEnd() && !IsWord(u"else"))
                CompileError(u"Expected end of statement", Cur().line);
        }
        return block;
    }

    std::unique_ptr<Stmt> ParseFor()
    {
        auto s = NewStmt(Stmt::For);
        Next();
        if (IsWord(u"each")) {
            s->kind = Stmt::ForEach;
            Next();
            s->name = ExpectIdentifier(&s->low);
            Expect(u"in", u"Expected 'In'");
            s->value = ParseExpr();
            ExpectStatementEnd();
            s->body = ParseBlock({u"next"});
            Expect(u"next", u"Expected 'Next'");
            // A variable name after Next is accepted and dropped; it is not compared with the
            // loop's variable.
            if (Cur().k == Tk::Ident && !IsReserved(Cur().low))
                Next();
            return s;
        }
        s->name = ExpectIdentifier(&s->low);
        if (!IsOp(u"="))
            CompileError(u"Expected '='", Cur().line);
        Next();
        s->from = ParseExpr();
        Expect(u"to", u"Expected 'To'");
        s->to = ParseExpr();
        if (IsWord(u"step")) {
            Next();
            s->step = ParseExpr();
        }
        ExpectStatementEnd();
        s->body = ParseBlock({u"next"});
        Expect(u"next", u"Expected 'Next'");
        if (Cur().k == Tk::Ident && !IsReserved(Cur().low))
            Next();
        return s;
    }

    std::unique_ptr<Stmt> ParseDo()
    {
        auto s = NewStmt(Stmt::Do);
        Next();
        if (IsWord(u"while") || IsWord(u"until")) {
            s->doKind = IsWord(u"while") ? 1 : 2;
            Next();
            s->cond = ParseExpr();
        }
        ExpectStatementEnd();
        s->body = ParseBlock({u"loop"});
        Expect(u"loop", u"Expected 'Loop'");
        // The condition may stand at the top or at the bottom, not at both. doKind records the
        // place as well as the sense, so Exec can test 1 and 2 before the body and 3 and 4 after
        // it.
        if (IsWord(u"while") || IsWord(u"until")) {
            if (s->doKind != 0)
                CompileError(u"Syntax error", Cur().line);
            s->doKind = IsWord(u"while") ? 3 : 4;
            Next();
            s->cond = ParseExpr();
        }
        return s;
    }

    // Expressions, lowest precedence first.
    ExprPtr Binary(Op op, ExprPtr a, ExprPtr b, int line)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Binary;
        e->op = op;
        e->a = std::move(a);
        e->b = std::move(b);
        e->line = line;
        return e;
    }

    ExprPtr Unary(Op op, ExprPtr a, int line)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Unary;
        e->op = op;
        e->a = std::move(a);
        e->line = line;
        return e;
    }

    // Entry for a full expression of the lowest precedence. From loose to tight the order is Xor,
    // Or, And, Not, comparison, &, + and -, Mod, \\, * and /, sign, ^. The words tested after
    // parsing would otherwise be reported as a puzzling missing statement end.
    ExprPtr ParseExpr()
    {
        DepthGuard guard(*this);
        if (IsWord(u"eqv") || IsWord(u"imp"))
            CompileError(u"Syntax error", Cur().line);
        ExprPtr e = ParseXor();
        if (IsWord(u"eqv") || IsWord(u"imp") || IsWord(u"is"))
            CompileError(u"Operator not supported: '" + Cur().text + u"'", Cur().line);
        return e;
    }

    ExprPtr ParseXor()
    {
        ExprPtr e = ParseOr();
        while (IsWord(u"xor")) {
            const int line = Cur().line;
            Next();
            e = Binary(Op::Xor, std::move(e), ParseOr(), line);
        }
        return e;
    }

    ExprPtr ParseOr()
    {
        ExprPtr e = ParseAnd();
        while (IsWord(u"or")) {
            const int line = Cur().line;
            Next();
            e = Binary(Op::Or, std::move(e), ParseAnd(), line);
        }
        return e;
    }

    ExprPtr ParseAnd()
    {
        ExprPtr e = ParseNot();
        while (IsWord(u"and")) {
            const int line = Cur().line;
            Next();
            e = Binary(Op::And, std::move(e), ParseNot(), line);
        }
        return e;
    }

    // Not binds more loosely than comparison, so "Not a = b" negates the comparison. It recurses
    // into itself to allow "Not Not a", which is why it needs a depth guard of its own.
    ExprPtr ParseNot()
    {
        if (IsWord(u"not")) {
            DepthGuard guard(*this);
            const int line = Cur().line;
            Next();
            return Unary(Op::Not, ParseNot(), line);
        }
        return ParseCompare();
    }

    // Comparisons chain from the left like other operators: "a = b = c" compares the result of a =
    // b with c.
    ExprPtr ParseCompare()
    {
        ExprPtr e = ParseConcat();
        for (;;) {
            Op op;
            if (IsOp(u"="))
                op = Op::Eq;
            else if (IsOp(u"<>"))
                op = Op::Ne;
            else if (IsOp(u"<"))
                op = Op::Lt;
            else if (IsOp(u">"))
                op = Op::Gt;
            else if (IsOp(u"<="))
                op = Op::Le;
            else if (IsOp(u">="))
                op = Op::Ge;
            else
                return e;
            const int line = Cur().line;
            Next();
            e = Binary(op, std::move(e), ParseConcat(), line);
        }
    }

    // Looser than + and -, so "n" & 1 + 2 first adds and gives "n3".
    ExprPtr ParseConcat()
    {
        ExprPtr e = ParseAdd();
        while (IsOp(u"&")) {
            const int line = Cur().line;
            Next();
            e = Binary(Op::Concat, std::move(e), ParseAdd(), line);
        }
        return e;
    }

    ExprPtr ParseAdd()
    {
        ExprPtr e = ParseMod();
        while (IsOp(u"+") || IsOp(u"-")) {
            const Op op = IsOp(u"+") ? Op::Add : Op::Sub;
            const int line = Cur().line;
            Next();
            e = Binary(op, std::move(e), ParseMod(), line);
        }
        return e;
    }

    ExprPtr ParseMod()
    {
        ExprPtr e = ParseIntDiv();
        while (IsWord(u"mod")) {
            const int line = Cur().line;
            Next();
            e = Binary(Op::Mod, std::move(e), ParseIntDiv(), line);
        }
        return e;
    }

    ExprPtr ParseIntDiv()
    {
        ExprPtr e = ParseMul();
        while (IsOp(u"\\")) {
            const int line = Cur().line;
            Next();
            e = Binary(Op::IntDiv, std::move(e), ParseMul(), line);
        }
        return e;
    }

    ExprPtr ParseMul()
    {
        ExprPtr e = ParseUnary();
        while (IsOp(u"*") || IsOp(u"/")) {
            const Op op = IsOp(u"*") ? Op::Mul : Op::Div;
            const int line = Cur().line;
            Next();
            e = Binary(op, std::move(e), ParseUnary(), line);
        }
        return e;
    }

    // The sign is applied outside the power, so -2 ^ 2 is -(2 ^ 2) = -4. Being the operand of
    // ParseMul, it also allows 2 * -3.
    ExprPtr ParseUnary()
    {
        if (IsOp(u"-") || IsOp(u"+")) {
            DepthGuard guard(*this);
            const Op op = IsOp(u"-") ? Op::Neg : Op::Plus;
            const int line = Cur().line;
            Next();
            return Unary(op, ParseUnary(), line);
        }
        return ParsePow();
    }

    // Chains from the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64. A sign directly after the operator is handled
    // here, because ParsePrimary would not accept the one in 2 ^ -1.
    ExprPtr ParsePow()
    {
        ExprPtr e = ParsePrimary();
        while (IsOp(u"^")) {
            const int line = Cur().line;
            Next();
            ExprPtr rhs;
            if (IsOp(u"-") || IsOp(u"+")) {
                const Op op = IsOp(u"-") ? Op::Neg : Op::Plus;
                Next();
                rhs = Unary(op, ParsePrimary(), line);
            } else {
                rhs = ParsePrimary();
            }
            e = Binary(Op::Pow, std::move(e), std::move(rhs), line);
        }
        return e;
    }

    // Reads the operands: literals, names with or without arguments, and parenthesized
    // expressions. The latter return the inner node itself, so parentheses leave no trace in the
    // tree.
    ExprPtr ParsePrimary()
    {
        DepthGuard guard(*this);
        auto e = std::make_unique<Expr>();
        e->line = Cur().line;
        // The reference stays good after Next, since the token list does not change during
        // parsing. That is why t can still be read once the position has moved on.
        const Token& t = Cur();
        if (t.k == Tk::Number) {
            e->lit = t.num;
            Next();
            return e;
        }
        if (t.k == Tk::String) {
            e->lit = Value::Str(t.text, t.line);
            Next();
            return e;
        }
        if (IsOp(u"(")) {
            Next();
            ExprPtr inner = ParseExpr();
            if (!IsOp(u")"))
                CompileError(u"Expected ')'", Cur().line);
            Next();
            return inner;
        }
        if (t.k == Tk::Ident) {
            if (t.low == u"true" || t.low == u"false") {
                e->lit = Value::Bool(t.low == u"true");
                Next();
                return e;
            }
            if (t.low == u"empty") {
                Next();
                return e;
            }
            if (t.low == u"null") {
                e->lit = Value::Null();
                Next();
                return e;
            }
            if (t.low == u"nothing" || t.low == u"new")
                CompileError(u"Objects are not supported", t.line);
            if (IsReserved(t.low))
                CompileError(u"Expected expression", t.line);
            e->kind = Expr::Name;
            e->name = t.text;
            e->low = t.low;
            Next();
            // As with the statements, a member of Err becomes a single name with a point in it. A
            // bare Err falls through and is read as the error number.
            if (e->low == u"err" && IsOp(u".")) {
                // Err.Number, Err.Description, Err.Source
                Next();
                u16 member;
                ExpectIdentifier(&member);
                if (member != u"number" && member != u"description" && member != u"source")
                    CompileError(u"Object doesn't support this property or method", e->line);
                e->name = u"Err." + member;
                e->low = u"err." + member;
            }
            if (IsOp(u"(")) {
                e->bArgs = true;
                Next();
                ParseArgs(e->args);
            }
            if (IsOp(u"."))
                CompileError(u"Object required", Cur().line);
            return e;
        }
        if (t.k == Tk::End || t.k == Tk::Newline)
            CompileError(u"Expected expression", t.line);
        CompileError(u"Syntax error", t.line);
    }

    std::vector<Token> m_t;
    std::size_t m_i = 0;
    int m_depth = 0;
    Program* m_pProg = nullptr;
};

// ---------------------------------------------------------------------------------------
// Interpreter

using Cell = std::shared_ptr<Value>;

// The state of one procedure call. A null proc marks code at the top level, whose variables go to
// m_globals instead of locals.
struct Frame {
    const Proc* proc = nullptr;
    std::map<u16, Cell> locals;
    // What a Function returns. Assigning to the function's own name writes this cell, because
    // FindVar finds it under that name; it starts Empty.
    Cell ret;
    bool bResumeNext = false;  // On Error Resume Next in this procedure
};

// How a block ended. Anything but Normal travels up through the enclosing blocks until a loop of
// the matching kind, or CallProc, consumes it; errors take the exception path instead.
enum class Flow { Normal, ExitFor, ExitDo, ExitProc };

// Runs parsed code by walking the tree. Procedures and global variables stay from one call to the
// next, while limits and the Err state start afresh in Guarded, which AddCode, Eval and Run all go
// through.
class CVBScriptEngine : public CScriptEngine {
public:
    explicit CVBScriptEngine(const CScriptLimits& limits) : m_limits(limits) {}

    bool AddCode(const CString& code, CScriptErrorInfo& err) override
    {
        return Guarded(code, err, [&] {
            Parser parser(Lex(code.str()));
            Program prog = parser.ParseProgram();
            // Clashes are looked for in the whole set before the first procedure is registered, so
            // a refused source leaves the engine's procedures as they were.
            for (const auto& p : prog.procs) {
                if (m_procs.count(p->low) || m_globals.count(p->low))
                    CompileError(u"Name redefined", 0);
            }
            // Registration comes before the top-level code runs, so that code can call procedures
            // written further down. An error raised while it runs leaves them registered.
            for (const auto& p : prog.procs) {
                m_procs[p->low] = p;
                m_order.push_back(CString(p->name));
            }
            // Once set it stays set, so the rule then also applies to code added later and to
            // Eval.
            if (prog.bOptionExplicit)
                m_bExplicit = true;
            auto body = std::make_shared<Block>(std::move(prog.body));
            m_blocks.push_back(body);
            Frame global;
            ExecBlock(*body, global);
        });
    }

    bool Eval(const CString& expr, CScriptVariant& result, CScriptErrorInfo& err) override
    {
        return Guarded(expr, err, [&] {
            Parser parser(Lex(expr.str()));
            ExprPtr e = parser.ParseWholeExpression();
            // A frame without a procedure, so the expression sees the globals and the procedures
            // it calls work on the same globals.
            Frame global;
            result = ToVariant(EvalExpr(*e, global));
        });
    }

    bool Run(const CString& name, const std::vector<CScriptVariant>& args, CScriptVariant& result,
             CScriptErrorInfo& err) override
    {
        return Guarded(CString(), err, [&] {
            auto it = m_procs.find(Lower(name.str()));
            if (it == m_procs.end())
                RuntimeError(Quoted(u"Type mismatch", name.str()), 0);
            std::vector<Cell> cells;
            // The arguments are put into fresh cells. A ByRef parameter therefore changes the
            // copy, and nothing is written back to the host's list.
            for (const CScriptVariant& a : args)
                cells.push_back(std::make_shared<Value>(FromVariant(a)));
            result = ToVariant(CallProc(*it->second, cells, 0));
        });
    }

    std::vector<CString> GetProcedureNames() const override { return m_order; }

private:
    // The common shell around each entry from the host: it starts the time and memory limits, runs
    // body, and turns errors into err and a false result. Code that runs script outside of it
    // would use a stale deadline.
    template <typename F>
    bool Guarded(const CString& source, CScriptErrorInfo& err, F&& body)
    {
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_limits.nTimeLimitMs);
        // The baseline is taken per entry, so the limit applies to growth during this run and not
        // to the total size of the process. -1 turns the check off in Tick.
        m_baseline = m_limits.nMemoryLimitBytes > 0 ? CScriptWatchdog::ResidentBytes() : -1;
        m_depth = 0;
        m_ticks = 0;
        m_bStopped = false;
        ClearErr();
        try {
            body();
            return true;
        } catch (const VbError& e) {
            err.Set(CString(e.desc), e.compile ? ScriptSourceLine(source, e.line) : CString(), e.line);
            err.bStopped = m_bStopped;
        } catch (const std::bad_alloc&) {
            // An allocation can fail before one of the script's own limits is reached. These two
            // exceptions are not VbErrors, so On Error Resume Next does not hold them back and
            // they end the run here.
            err.Set(CString(u"Out of memory"), CString(), 0);
        } catch (const std::length_error&) {
            err.Set(CString(u"Out of memory"), CString(), 0);
        }
        return false;
    }

    // Called for statements, loop passes and calls; new code that can run for long has to call it
    // too, or the limits do not reach it. The clock and the memory are looked at on each 64th
    // call, which keeps the usual path cheap.
    void Tick(int line)
    {
        if ((++m_ticks & 63) != 0)
            return;
        if (std::chrono::steady_clock::now() >= m_deadline) {
            CString text;
            text.Format(u"Script stopped: it ran longer than %d ms", m_limits.nTimeLimitMs);
            // The flag has to be set before the throw: it makes ExecBlock pass the error on, so a
            // script cannot outlive its limit with On Error Resume Next.
            m_bStopped = true;
            RuntimeError(text.str(), 0);
        }
        if (m_baseline >= 0) {
            const long long now = CScriptWatchdog::ResidentBytes();
            // A negative reading skips the comparison. The difference is compared, so memory freed
            // during the run gives room back.
            if (now >= 0 && now - m_baseline > m_limits.nMemoryLimitBytes) {
                m_bStopped = true;
                RuntimeError(u"Out of memory", line);
            }
        }
    }

    // Arrays have no counterpart for the host, so a result that is an array is reported as "Type
    // mismatch".
    static CScriptVariant ToVariant(const Value& v)
    {
        switch (v.t) {
        case VT::Empty: return CScriptVariant();
        case VT::Null: return CScriptVariant::Null();
        case VT::Bool: return CScriptVariant::FromBool(v.b);
        case VT::Long: return CScriptVariant::FromLong(v.l);
        case VT::Double: return CScriptVariant::FromDouble(v.d);
        case VT::Date: return CScriptVariant::FromDate(v.d);
        case VT::String: return CScriptVariant::FromText(CString(v.s));
        case VT::Array: RuntimeError(u"Type mismatch", 0);
        }
        return CScriptVariant();
    }

    static Value FromVariant(const CScriptVariant& v)
    {
        switch (v.vt) {
        case CScriptVariant::VT_NULL: return Value::Null();
        case CScriptVariant::VT_I4: return Value::Long(v.lVal);
        case CScriptVariant::VT_R8: return Value::Dbl(v.dblVal);
        case CScriptVariant::VT_BOOL: return Value::Bool(v.boolVal);
        case CScriptVariant::VT_DATE: return Value::Date(v.dblVal);
        case CScriptVariant::VT_BSTR: return Value::Str(v.bstrVal.str(), 0);
        // Kinds not listed become Empty.
        default: return Value();
        }
    }

    // ---- names

    static bool Constant(const u16& low, Value& out)
    {
        if (low == u"vbcr")
            out = Value::Str(u"\r", 0);
        else if (low == u"vblf")
            out = Value::Str(u"\n", 0);
        else if (low == u"vbcrlf" || low == u"vbnewline")
            out = Value::Str(u"\r\n", 0);
        else if (low == u"vbtab")
            out = Value::Str(u"\t", 0);
        else if (NumericConstant(low, out))
            return true;
        else
            return false;
        return true;
    }

    static bool NumericConstant(const u16& low, Value& out)
    {
        static const std::map<u16, int32_t> kConstants = {
            {u"vbusesystemdayofweek", 0}, {u"vbsunday", 1}, {u"vbmonday", 2}, {u"vbtuesday", 3},
            {u"vbwednesday", 4}, {u"vbthursday", 5}, {u"vbfriday", 6}, {u"vbsaturday", 7},
            {u"vbusesystem", 0}, {u"vbfirstjan1", 1}, {u"vbfirstfourdays", 2}, {u"vbfirstfullweek", 3},
            {u"vbgeneraldate", 0}, {u"vblongdate", 1}, {u"vbshortdate", 2}, {u"vblongtime", 3}, {u"vbshorttime", 4},
            {u"vbbinarycompare", 0}, {u"vbtextcompare", 1}, {u"vbtrue", -1}, {u"vbfalse", 0}, {u"vbusedefault", -2},
            {u"vbempty", 0}, {u"vbnull", 1}, {u"vbinteger", 2}, {u"vblong", 3}, {u"vbsingle", 4}, {u"vbdouble", 5},
            {u"vbdate", 7}, {u"vbstring", 8}, {u"vbboolean", 11}};
        const auto it = kConstants.find(low);
        if (it == kConstants.end())
            return false;
        out = Value::Long(it->second);
        return true;
    }

    // Looks through the locals, then the running function's own name, then the globals, and gives
    // null for an unknown name without creating it. The middle step is what lets a function read
    // back the result it has set so far.
    Cell FindVar(const u16& low, Frame& f)
    {
        auto it = f.locals.find(low);
        if (it != f.locals.end())
            return it->second;
        if (f.proc && f.proc->bFunction && f.proc->low == low)
            return f.ret;
        auto g = m_globals.find(low);
        if (g != m_globals.end())
            return g->second;
        return nullptr;
    }

    // Finds a variable to be assigned and creates it when it is new. A new one belongs to the
    // running procedure, or to the globals at the top level; assigning to an existing global from
    // a procedure changes the global.
    Cell VarForWrite(const u16& low, const u16& name, Frame& f, int line)
    {
        Value dummy;
        if (Constant(low, dummy))
            RuntimeError(Quoted(u"Illegal assignment", name), line);
        if (Cell c = FindVar(low, f))
            return c;
        // Reached when the name is no variable, so a function's own name has already been found by
        // FindVar and can be assigned inside that function, while other procedure names cannot.
        if (m_procs.count(low))
            RuntimeError(Quoted(u"Illegal assignment", name), line);
        // Option Explicit is enforced at the moment of the write, not while parsing, so an
        // undeclared name in code that does not run goes unreported.
        if (m_bExplicit)
            RuntimeError(Quoted(u"Variable is undefined", name), line);
        Cell c = std::make_shared<Value>();
        (f.proc ? f.locals : m_globals)[low] = c;
        return c;
    }

    // ---- arrays

    std::vector<int32_t> Bounds(const std::vector<ExprPtr>& exprs, Frame& f, int line)
    {
        std::vector<int32_t> ubounds;
        for (const auto& e : exprs)
            ubounds.push_back(ToLong(EvalExpr(*e, f), line));
        return ubounds;
    }

    // Turns indices into the place in items. With bounds (2, 3), index (1, 2) gives 1 + 2 * 3 = 7.
    // The pointer refers into the array and is valid until items changes, so the callers use it at
    // once.
    static Value* Element(ArrayData& a, const std::vector<Value>& index, int line)
    {
        // An array without dimensions fails here, and so does a() with no index at all.
        if (index.size() != a.ubounds.size() || index.empty())
            RuntimeError(u"Subscript out of range", line);
        std::size_t at = 0, stride = 1;
        for (std::size_t k = 0; k < index.size(); ++k) {
            const int32_t i = ToLong(index[k], line);
            if (i < 0 || i > a.ubounds[k]) {
                CString text;
                text.Format(u"Subscript out of range: '[number: %d]'", static_cast<int>(i));
                RuntimeError(text.str(), line);
            }
            at += static_cast<std::size_t>(i) * stride;
            stride *= static_cast<std::size_t>(a.ubounds[k]) + 1;
        }
        return &a.items[at];
    }

    // ---- statements

    Flow ExecBlock(const Block& block, Frame& f)
    {
        for (const auto& s : block) {
            Flow flow = Flow::Normal;
            if (!f.bResumeNext) {
                flow = Exec(*s, f);
            } else {
                // A run-time error is kept in Err and the next statement runs; a stopped
                // script stays stopped.
                try {
                    flow = Exec(*s, f);
                } catch (const VbError& e) {
                    // Errors from a called procedure without its own Resume Next arrive here too,
                    // and the caller goes on after the calling statement. An error inside a nested
                    // block is held by the ExecBlock of that block, so the rest of the block still
                    // runs.
                    if (e.compile || m_bStopped)
                        throw;
                    // Err.Raise brings its own number and source; other errors get the number that
                    // belongs to their text.
                    m_errNumber = e.number ? e.number : ErrorNumber(e.desc);
                    m_errDesc = e.desc;
                    m_errSource = e.number ? m_errRaisedSource : u16(u"Microsoft VBScript runtime error");
                }
            }
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    }

    void ClearErr()
    {
        m_errNumber = 0;
        m_errDesc.clear();
        m_errSource.clear();
    }

    // VBScript's numbers of the run-time errors the interpreter raises.
    static int ErrorNumber(const u16& desc)
    {
        static const std::pair<const char16_t*, int> kNumbers[] = {
            {u"Invalid procedure call or argument", 5}, {u"Overflow", 6}, {u"Out of memory", 7},
            {u"Subscript out of range", 9}, {u"This array is fixed or temporarily locked", 10},
            {u"Division by zero", 11}, {u"Type mismatch", 13}, {u"Out of stack space", 28},
            {u"Invalid use of Null", 94}, {u"Object required", 424}, {u"Wrong number of arguments", 450},
            {u"Object not a collection", 451}, {u"Variable is undefined", 500}, {u"Illegal assignment", 501},
            {u"Name redefined", 1041}, {u"Invalid 'exit' statement", 1039}};
        for (const auto& [text, number] : kNumbers)
            if (desc.compare(0, std::char_traits<char16_t>::length(text), text) == 0)
                return number;
        return 500;
    }

    // Executes one statement and tells how it ended. The tick at the top is what puts each
    // statement under the time and memory limits.
    Flow Exec(const Stmt& s, Frame& f)
    {
        Tick(s.line);
        switch (s.kind) {
        case Stmt::OptionExplicit:
            return Flow::Normal;
        case Stmt::OnError:
            // Belongs to the frame, so the setting ends with the procedure and does not reach into
            // procedures called from it. Either form also clears Err.
            f.bResumeNext = s.bResumeNext;
            ClearErr();
            return Flow::Normal;
        case Stmt::Dim: {
            auto& scope = f.proc ? f.locals : m_globals;
            for (std::size_t i = 0; i + 1 < s.names.size(); i += 2) {
                const u16& low = s.names[i];
                // A name is declared once per scope. At the top level it may not be that of a
                // procedure, and inside a procedure not that procedure's own name, which stands
                // for the return value.
                if (scope.count(low) || (!f.proc && m_procs.count(low)) || (f.proc && f.proc->low == low))
                    RuntimeError(Quoted(u"Name redefined", s.names[i + 1]), s.line);
                const auto& dim = s.dims[i / 2];
                // "Dim a()" has no bounds and yields an array that can be resized; with bounds the
                // array is fixed. Without parentheses the variable starts Empty.
                scope[low] = std::make_shared<Value>(
                    dim.first ? NewArray(Bounds(dim.second, f, s.line), !dim.second.empty(), s.line) : Value());
            }
            return Flow::Normal;
        }
        case Stmt::ReDim: {
            for (std::size_t i = 0; i + 1 < s.names.size(); i += 2) {
                const u16& low = s.names[i];
                Cell c = FindVar(low, f);
                if (!c) {
                    // ReDim declares the name it sizes.
                    c = std::make_shared<Value>();
                    (f.proc ? f.locals : m_globals)[low] = c;
                }
                if (c->t == VT::Array && c->arr->bFixed)
                    RuntimeError(u"This array is fixed or temporarily locked", s.line);
                // The new array is built in full before the variable is touched, so a failing
                // bound or size leaves the old contents in place.
                Value v = NewArray(Bounds(s.dims[i / 2].second, f, s.line), false, s.line);
                if (s.bPreserve && c->t == VT::Array && !c->arr->ubounds.empty()) {
                    // Only the last dimension may change; the elements it keeps stay.
                    const std::vector<int32_t>& old = c->arr->ubounds;
                    const std::vector<int32_t>& now = v.arr->ubounds;
                    // Because the first index runs fastest, a change in the last dimension leaves
                    // offsets alone. From (2, 3) to (2, 5), element (1, 2) stays at 1 + 2 * 3 = 7.
                    // A change in another dimension would move elements, so it is refused.
                    if (old.size() != now.size() || !std::equal(old.begin(), old.end() - 1, now.begin()))
                        RuntimeError(u"Subscript out of range", s.line);
                    // Growing keeps all old items and leaves the added ones Empty; shrinking keeps
                    // the first ones. They are copied and not moved, since another variable may
                    // still share the old array.
                    const std::size_t keep = std::min(c->arr->items.size(), v.arr->items.size());
                    std::copy(c->arr->items.begin(), c->arr->items.begin() + static_cast<std::ptrdiff_t>(keep),
                              v.arr->items.begin());
                }
                *c = std::move(v);
            }
            return Flow::Normal;
        }
        case Stmt::Erase: {
            for (std::size_t i = 0; i + 1 < s.names.size(); i += 2) {
                Cell c = FindVar(s.names[i], f);
                if (!c || c->t != VT::Array)
                    RuntimeError(Quoted(u"Type mismatch", u"Erase"), s.line);
                // A fixed array keeps its size with every element emptied; a dynamic one is freed.
                if (c->arr->bFixed)
                    *c = NewArray(c->arr->ubounds, true, s.line);
                else
                    *c = NewArray({}, false, s.line);
            }
            return Flow::Normal;
        }
        case Stmt::Assign: {
            if (s.bIndexed) {
                std::vector<Value> index;
                for (const auto& a : s.args)
                    index.push_back(EvalExpr(*a, f));
                // Indices come first, then the value, and the variable is looked up last. Both may
                // call script functions, so looking it up afterwards finds its state at the time
                // of the write.
                Value v = EvalExpr(*s.value, f);
                Cell c = FindVar(s.low, f);
                if (!c) {
                    if (m_bExplicit)
                        RuntimeError(Quoted(u"Variable is undefined", s.name), s.line);
                    RuntimeError(Quoted(u"Type mismatch", s.name), s.line);
                }
                if (c->t != VT::Array)
                    RuntimeError(Quoted(u"Type mismatch", s.name), s.line);
                // Written, the array stops sharing its elements with its copies.
                if (c->arr.use_count() > 1)
                    c->arr = std::make_shared<ArrayData>(*c->arr);
                *Element(*c->arr, index, s.line) = std::move(v);
                return Flow::Normal;
            }
            // Evaluated before the target is looked up or created, so an expression that fails
            // does not leave a new variable behind.
            Value v = EvalExpr(*s.value, f);
            *VarForWrite(s.low, s.name, f, s.line) = std::move(v);
            return Flow::Normal;
        }
        case Stmt::Call: {
            std::vector<const Expr*> args;
            for (const auto& a : s.args)
                args.push_back(a.get());
            // A variable's name standing alone is no call; it is refused here before CallName
            // would look for a procedure or built-in.
            if (FindVar(s.low, f) && args.empty())
                RuntimeError(Quoted(u"Type mismatch", s.name), s.line);
            CallName(s.name, s.low, args, !s.bParenArgs, f, s.line, true);
            return Flow::Normal;
        }
        // Conditions are evaluated in order and just as far as the first true one. Running the
        // Else block is right even without an Else, since it is then empty.
        case Stmt::If: {
            for (const auto& br : s.branches)
                if (ToBool(EvalExpr(*br.first, f), s.line))
                    return ExecBlock(br.second, f);
            return ExecBlock(s.elseBlock, f);
        }
        case Stmt::Select: {
            // The value is computed once; the first Case holding an equal value runs.
            const Value v = EvalExpr(*s.value, f);
            for (const auto& c : s.cases)
                for (const ExprPtr& e : c.first) {
                    const Value w = EvalExpr(*e, f);
                    // Null equals nothing, not even another Null, so such a value ends in Case
                    // Else. The literal flags are passed on because CompareValues treats a literal
                    // and a variable differently when a string meets a number.
                    if (v.t != VT::Null && w.t != VT::Null &&
                        CompareValues(v, w, s.value->kind == Expr::Literal, e->kind == Expr::Literal, s.line) == 0)
                        return ExecBlock(c.second, f);
                }
            return ExecBlock(s.elseBlock, f);
        }
        case Stmt::For: {
            const Value from = EvalExpr(*s.from, f);
            // The end and the step are evaluated once before the loop, so changing their variables
            // inside the body has no effect on the number of passes.
            const double to = ToDouble(EvalExpr(*s.to, f), s.line);
            const Value stepV = s.step ? EvalExpr(*s.step, f) : Value::Long(1);
            const double step = ToDouble(stepV, s.line);
            // The counter stays an integer if start and step are. With a fractional step it is a
            // Double and picks up rounding errors like any sum.
            const bool bInt = ToNum(from, s.line).bInt && ToNum(stepV, s.line).bInt;
            Cell var = VarForWrite(s.low, s.name, f, s.line);
            *var = NumberResult(ToDouble(from, s.line), bInt, s.line);
            for (;;) {
                // Read from the variable on each pass, so an assignment to it in the body counts.
                // After a loop from 1 to 3 it holds 4, because the step is added before the test
                // that ends the loop.
                const double cur = ToDouble(*var, s.line);
                if (step >= 0 ? cur > to : cur < to)
                    break;
                const Flow flow = ExecBlock(s.body, f);
                if (flow == Flow::ExitFor)
                    break;
                // Exit Do inside a For belongs to an outer Do loop, so it leaves this loop and is
                // passed on.
                if (flow == Flow::ExitProc || flow == Flow::ExitDo)
                    return flow;
                Tick(s.line);
                *var = NumberResult(ToDouble(*var, s.line) + step, bInt, s.line);
            }
            return Flow::Normal;
        }
        case Stmt::ForEach: {
            // This copy holds a share in the array. An element assignment in the body then sees
            // more than one owner and writes to a new array, so the one being walked through does
            // not change.
            const Value group = EvalExpr(*s.value, f);
            if (group.t != VT::Array)
                RuntimeError(u"Object not a collection", s.line);
            Cell var = VarForWrite(s.low, s.name, f, s.line);
            // The elements as they were when the loop began.
            for (const Value& item : group.arr->items) {
                *var = item;
                const Flow flow = ExecBlock(s.body, f);
                if (flow == Flow::ExitFor)
                    break;
                if (flow == Flow::ExitProc || flow == Flow::ExitDo)
                    return flow;
                Tick(s.line);
            }
            return Flow::Normal;
        }
        case Stmt::Do: {
            for (;;) {
                // The tick comes at the start of each pass, so a loop with an empty body is also
                // subject to the limits.
                Tick(s.line);
                if (s.doKind == 1 && !ToBool(EvalExpr(*s.cond, f), s.line))
                    break;
                if (s.doKind == 2 && ToBool(EvalExpr(*s.cond, f), s.line))
                    break;
                const Flow flow = ExecBlock(s.body, f);
                if (flow == Flow::ExitDo)
                    break;
                if (flow == Flow::ExitProc || flow == Flow::ExitFor)
                    return flow;
                if (s.doKind == 3 && !ToBool(EvalExpr(*s.cond, f), s.line))
                    break;
                if (s.doKind == 4 && ToBool(EvalExpr(*s.cond, f), s.line))
                    break;
            }
            return Flow::Normal;
        }
        case Stmt::While: {
            while (ToBool(EvalExpr(*s.cond, f), s.line)) {
                Tick(s.line);
                const Flow flow = ExecBlock(s.body, f);
                // Wend loops have no Exit form of their own, so any exit met here is meant for
                // something further out.
                if (flow != Flow::Normal)
                    return flow;
            }
            return Flow::Normal;
        }
        case Stmt::Exit:
            if (s.exitKind == 0) {
                // The kind of Exit must match the kind of procedure, and at the top level there is
                // no procedure to leave.
                if (!f.proc || (f.proc->bFunction != (s.name == u"function")))
                    RuntimeError(u"Invalid 'exit' statement", s.line);
                return Flow::ExitProc;
            }
            return s.exitKind == 1 ? Flow::ExitFor : Flow::ExitDo;
        }
        return Flow::Normal;
    }

    // ---- calls

    Value CallProc(const Proc& p, const std::vector<Cell>& args, int line)
    {
        if (args.size() != p.params.size())
            RuntimeError(Quoted(u"Wrong number of arguments or invalid property assignment", p.name), line);
        if (m_depth >= kMaxCallDepth)
            RuntimeError(u"Out of stack space", line);
        ++m_depth;
        Frame f;
        f.proc = &p;
        f.ret = std::make_shared<Value>();
        for (std::size_t i = 0; i < args.size(); ++i)
            f.locals[p.params[i].low] = p.params[i].bByVal ? std::make_shared<Value>(*args[i]) : args[i];
        ExecBlock(p.body, f);
        --m_depth;
        // A Sub yields Empty, and a Function whose name was not assigned does too, since ret
        // starts that way.
        return p.bFunction ? *f.ret : Value();
    }

    Value CallName(const u16& name, const u16& low, const std::vector<const Expr*>& args, bool bByRefAllowed,
                   Frame& f, int line, bool bStatement)
    {
        // The script's own procedures are looked up before the built-ins, so a script can replace
        // a built-in by defining a procedure of that name.
        auto it = m_procs.find(low);
        if (it != m_procs.end()) {
            const Proc& p = *it->second;
            std::vector<Cell> cells;
            for (std::size_t i = 0; i < args.size(); ++i) {
                const Expr& a = *args[i];
                const bool bByRef = bByRefAllowed && i < p.params.size() && !p.params[i].bByVal;
                Cell c;
                if (bByRef && a.kind == Expr::Name && !a.bArgs && !m_procs.count(a.low)) {
                    Value dummy;
                    if (!Constant(a.low, dummy))
                        c = VarForWrite(a.low, a.name, f, line);
                }
                cells.push_back(c ? c : std::make_shared<Value>(EvalExpr(a, f)));
            }
            // A Sub has no value, so using it inside an expression is an error, while a Function
            // may be called as a statement and its result dropped.
            if (!bStatement && !p.bFunction)
                RuntimeError(Quoted(u"Type mismatch", name), line);
            return CallProc(p, cells, line);
        }
        std::vector<Value> values;
        for (const Expr* a : args)
            values.push_back(EvalExpr(*a, f));
        Value out;
        // A false return means that the name is unknown to both sides; wrong arguments to a known
        // built-in raise their own errors inside Builtin.
        if (!Builtin(low, name, values, line, out))
            RuntimeError(Quoted(u"Type mismatch", name), line);
        return out;
    }

    // ---- expressions

    Value EvalExpr(const Expr& e, Frame& f)
    {
        switch (e.kind) {
        case Expr::Literal:
            return e.lit;
        case Expr::Name: {
            Value c;
            if (!e.bArgs && Constant(e.low, c))
                return c;
            if (!e.bArgs) {
                if (Cell v = FindVar(e.low, f))
                    return *v;
            }
            std::vector<const Expr*> args;
            for (const auto& a : e.args)
                args.push_back(a.get());
            // Inside a function its own name with parentheses is a recursive call and not an index
            // into the value being returned. For other names a variable takes precedence and must
            // then be an array.
            if (e.bArgs && !(f.proc && f.proc->low == e.low))
                if (Cell v = FindVar(e.low, f)) {
                    if (v->t != VT::Array)
                        RuntimeError(Quoted(u"Type mismatch", e.name), e.line);
                    std::vector<Value> index;
                    for (const Expr* a : args)
                        index.push_back(EvalExpr(*a, f));
                    return *Element(*v->arr, index, e.line);
                }
            // An unknown bare name reads as Empty, or is an error under Option Explicit. Built-ins
            // that work without parentheses must be listed in IsBuiltinWithoutArgs, or they would
            // end up here.
            if (!e.bArgs && !m_procs.count(e.low) && !IsBuiltinWithoutArgs(e.low)) {
                if (m_bExplicit)
                    RuntimeError(Quoted(u"Variable is undefined", e.name), e.line);
                return Value();
            }
            Tick(e.line);
            return CallName(e.name, e.low, args, true, f, e.line, false);
        }
        case Expr::Unary:
            return EvalUnary(e.op, EvalExpr(*e.a, f), e.line);
        case Expr::Binary: {
            // Both sides are evaluated before the operator is applied, And and Or included. A test
            // such as x <> 0 And 1 / x > 2 therefore still divides when x is 0.
            Value a = EvalExpr(*e.a, f);
            Value b = EvalExpr(*e.b, f);
            return EvalBinary(e.op, a, b, e.a->kind == Expr::Literal, e.b->kind == Expr::Literal, e.line);
        }
        }
        return Value();
    }

    // Null stays Null. Not inverts a Bool but works on the bits of other numbers: Not 1 is -2,
    // which still counts as true.
    static Value EvalUnary(Op op, const Value& v, int line)
    {
        if (v.t == VT::Null)
            return v;
        if (op == Op::Not) {
            if (v.t == VT::Bool)
                return Value::Bool(!v.b);
            return Value::Long(~ToLong(v, line));
        }
        const Num n = ToNum(v, line);
        if (op == Op::Plus)
            return v.t == VT::String ? Value::Dbl(n.d) : v;
        if (n.bDate)
            return Value::Date(-n.d);
        // Going through NumberResult lets the negation of -2147483648 become the Double
        // 2147483648, which has no 32-bit form.
        return NumberResult(-n.d, n.bInt, line);
    }

    static int CompareValues(const Value& a, const Value& b, bool aLit, bool bLit, int line)
    {
        auto cmpNum = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
        auto cmpStr = [](const u16& x, const u16& y) { return x < y ? -1 : (x > y ? 1 : 0); };
        const bool aStr = a.t == VT::String, bStr = b.t == VT::String;
        if (!aStr && !bStr)
            return cmpNum(ToDouble(a, line), ToDouble(b, line));
        if (aStr && bStr)
            return cmpStr(a.s, b.s);
        // one string, one other
        const Value& s = aStr ? a : b;
        const Value& o = aStr ? b : a;
        // Whether a string and a number are equal depends on which was written as a literal. With
        // s = \"5\" and n = 5 in variables, s = 5 compares as text and is true, \"5\" = n compares
        // as numbers and is true, and s = n is false.
        const bool sLit = aStr ? aLit : bLit;
        const bool oLit = aStr ? bLit : aLit;
        int r;
        if (o.t == VT::Empty) {
            r = cmpStr(s.s, u16());
        } else if (sLit) {
            r = cmpNum(ToDouble(s, line), ToDouble(o, line));
        } else if (oLit) {
            r = cmpStr(s.s, ToStr(o, line));
        } else {
            r = 1;  // a string is greater than a number
        }
        // r was worked out with the string on the left, so it changes sign when the string stood
        // on the right.
        return aStr ? r : -r;
    }

    // Applies a binary operator. Concatenation, logic and comparison treat Null in their own ways
    // and are finished first; past that point a Null operand makes the result Null.
    static Value EvalBinary(Op op, const Value& a, const Value& b, bool aLit, bool bLit, int line)
    {
        switch (op) {
        case Op::Concat: {
            if (a.t == VT::Null && b.t == VT::Null)
                return Value::Null();
            u16 s = a.t == VT::Null ? u16() : ToStr(a, line);
            const u16 t = b.t == VT::Null ? u16() : ToStr(b, line);
            // Measured before the text is appended, so an oversized result is refused without
            // being built.
            if (s.size() + t.size() > kMaxString)
                RuntimeError(u"Out of memory", line);
            s += t;
            return Value::Str(std::move(s), line);
        }
        case Op::And:
        case Op::Or:
        case Op::Xor: {
            if (a.t == VT::Null || b.t == VT::Null) {
                const Value& other = a.t == VT::Null ? b : a;
                // Null means unknown: False And Null is False and True Or Null is True, because
                // the other side settles it. In the remaining cases the result is Null.
                if (op == Op::And && other.t != VT::Null && !ToBool(other, line))
                    return Value::Bool(false);
                if (op == Op::Or && other.t != VT::Null && ToBool(other, line))
                    return Value::Bool(true);
                return Value::Null();
            }
            if (a.t == VT::Bool && b.t == VT::Bool) {
                const bool r = op == Op::And ? (a.b && b.b) : op == Op::Or ? (a.b || b.b) : (a.b != b.b);
                return Value::Bool(r);
            }
            // Unless both sides are Bool the operation works on bits, with True as -1: True And 5
            // is 5, and 6 And 1 is 0 although both count as true.
            const int32_t x = a.t == VT::Bool ? (a.b ? -1 : 0) : ToLong(a, line);
            const int32_t y = b.t == VT::Bool ? (b.b ? -1 : 0) : ToLong(b, line);
            return Value::Long(op == Op::And ? (x & y) : op == Op::Or ? (x | y) : (x ^ y));
        }
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge: {
            if (a.t == VT::Null || b.t == VT::Null)
                return Value::Null();
            const int c = CompareValues(a, b, aLit, bLit, line);
            bool r = false;
            switch (op) {
            case Op::Eq: r = c == 0; break;
            case Op::Ne: r = c != 0; break;
            case Op::Lt: r = c < 0; break;
            case Op::Gt: r = c > 0; break;
            case Op::Le: r = c <= 0; break;
            default: r = c >= 0; break;
            }
            return Value::Bool(r);
        }
        default:
            break;
        }
        if (a.t == VT::Null || b.t == VT::Null)
            return Value::Null();
        if (op == Op::Add) {
            // Two strings, or a string and Empty, are joined by +. A string with a number is added
            // instead: "3" + 4 is 7, and "x" + 4 is a type mismatch.
            if (a.t == VT::String && (b.t == VT::String || b.t == VT::Empty))
                return EvalBinary(Op::Concat, a, b, aLit, bLit, line);
            if (b.t == VT::String && a.t == VT::Empty)
                return b;
        }
        const Num x = ToNum(a, line), y = ToNum(b, line);
        const bool bInt = x.bInt && y.bInt;
        switch (op) {
        case Op::Add:
            if (x.bDate || y.bDate)
                return Value::Date(x.d + y.d);
            return NumberResult(x.d + y.d, bInt, line);
        case Op::Sub:
            // A date minus a number is a date, while a date minus a date is the number of days
            // between them and goes on to NumberResult.
            if (x.bDate && !y.bDate)
                return Value::Date(x.d - y.d);
            return NumberResult(x.d - y.d, bInt, line);
        case Op::Mul:
            return NumberResult(x.d * y.d, bInt, line);
        case Op::Div:
            if (y.d == 0)
                RuntimeError(x.d == 0 ? u"Overflow" : u"Division by zero", line);
            return NumberResult(x.d / y.d, false, line);
        case Op::IntDiv:
        case Op::Mod: {
            const int32_t p = ToLong(a, line), q = ToLong(b, line);
            if (q == 0)
                RuntimeError(u"Division by zero", line);
            const long long r = op == Op::IntDiv ? static_cast<long long>(p) / q : static_cast<long long>(p) % q;
            return NumberResult(static_cast<double>(r), true, line);
        }
        case Op::Pow:
            // An undefined result, such as a negative number to a fractional power, comes back as
            // NaN and is reported as "Overflow".
            return NumberResult(std::pow(x.d, y.d), false, line);
        default:
            break;
        }
        return Value();
    }

    // ---- built-ins

    static bool IsBuiltinWithoutArgs(const u16& low)
    {
        return low == u"now" || low == u"date" || low == u"time" || low == u"timer" || low == u"err" ||
               low == u"err.number" || low == u"err.description" || low == u"err.source";
    }

    // A string is tried as a number first and as date text second, so "2024" means day number 2024
    // and not a year. The result may lie outside the valid range; callers check that.
    static double DateOf(const Value& v, int line)
    {
        if (v.t == VT::Date)
            return v.d;
        if (v.t == VT::String) {
            double d;
            if (ParseNumber(v.s, d))
                return d;
            COleDateTime dt;
            if (!dt.ParseDateTime(CString(v.s).GetString()))
                RuntimeError(u"Type mismatch", line);
            return dt.m_dt;
        }
        return ToDouble(v, line);
    }

    // A date as a count of days that grows with time also before 1899-12-30, where the
    // fraction of an OLE date counts forward from midnight as an absolute value.
    static double LinearOf(double d)
    {
        if (d >= 0)
            return d;
        const double day = std::trunc(d);
        return day - (d - day);
    }

    // The inverse of LinearOf: -0.75 has the floor -1 and the fraction 0.25, which gives back
    // -1.25. A result computed on the linear scale has to pass through here before it becomes a
    // date value.
    static double DateFromLinear(double x)
    {
        if (x >= 0)
            return x;
        const double day = std::floor(x);
        const double frac = x - day;
        return frac == 0 ? day : day - frac;
    }

    // A valid date of the argument, else "Invalid procedure call or argument".
    static COleDateTime ValidDate(const Value& v, int line)
    {
        const COleDateTime dt(DateOf(v, line));
        if (dt.GetStatus() != COleDateTime::valid)
            RuntimeError(u"Invalid procedure call or argument", line);
        return dt;
    }

    // Used on computed dates, so that arithmetic which leaves the calendar's range raises an error
    // rather than yielding an unusable date value.
    static Value DateResult(double d, int line)
    {
        if (COleDateTime(d).GetStatus() != COleDateTime::valid)
            RuntimeError(u"Invalid procedure call or argument", line);
        return Value::Date(d);
    }

    // The days of a month by the date library's calendar.
    static int DaysInMonth(int y, int m)
    {
        int d = 28;
        while (d < 31 && COleDateTime(y, m, d + 1, 0, 0, 0).GetStatus() == COleDateTime::valid)
            ++d;
        return d;
    }

    // The day number (linear) of a calendar date.
    static double DayOf(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0).m_dt; }

    // The position 1..7 of a date's weekday in a week that starts on firstDay (1 = Sunday).
    static int WeekdayFrom(const COleDateTime& dt, int firstDay) { return (dt.GetDayOfWeek() - firstDay + 7) % 7 + 1; }

    // The day number on which week 1 of a year begins.
    static double FirstWeekStart(int y, int firstDay, int firstWeek)
    {
        const double jan1 = DayOf(y, 1, 1);
        const int offset = WeekdayFrom(COleDateTime(jan1), firstDay) - 1;  // days since the week began
        const double start = jan1 - offset;
        if (firstWeek == 2)
            return offset <= 3 ? start : start + 7;
        if (firstWeek == 3)
            return offset == 0 ? start : start + 7;
        return start;
    }

    static int WeekOfYear(const COleDateTime& dt, int firstDay, int firstWeek)
    {
        const double day = std::floor(LinearOf(dt.m_dt));
        int y = dt.GetYear();
        double start = FirstWeekStart(y, firstDay, firstWeek);
        // A day before week 1 is counted in the weeks of the year before. 1 January 2023, with
        // weeks from Monday and rule 2, lies 363 days after 3 January 2022, which gives 51 + 1 =
        // week 52. The test on 100 avoids asking for a year below the calendar's first.
        if (day < start && y > 100)
            start = FirstWeekStart(--y, firstDay, firstWeek);
        return static_cast<int>(std::floor((day - start) / 7)) + 1;
    }

    // English names, as the date library writes them (1 = January, 1 = Sunday).
    static u16 MonthNameOf(int m, bool bShort)
    {
        return u16(COleDateTime(2000, m, 1, 0, 0, 0).Format(bShort ? u"%b" : u"%B").GetString());
    }

    static u16 DayNameOf(int d, bool bShort)
    {
        // 2 January 2000 was a Sunday.
        return u16(COleDateTime(2000, 1, 1 + d, 0, 0, 0).Format(bShort ? u"%a" : u"%A").GetString());
    }

    // Whole seconds of a date on the linear scale.
    static long long SecondsOf(double d) { return std::llround(LinearOf(d) * 86400.0); }

    // Rounds down also for negative numbers, where C++ division rounds toward zero: FloorDiv(-1,
    // 60) is -1. b must be positive. Counting days or hours across day 0 depends on it.
    static long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // start counts from 0 here. A start beyond the end gives an empty string, and a count past the
    // end is cut off by substr, so Mid can pass its huge default count.
    static Value Substring(const u16& s, long long start, long long count, int line)
    {
        if (start >= static_cast<long long>(s.size()) || count <= 0)
            return Value::Str(u16(), line);
        return Value::Str(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)), line);
    }

    static u16 UpperOrLower(const u16& s, bool bUpper)
    {
        CString c(s);
        if (bUpper)
            c.MakeUpper();
        else
            c.MakeLower();
        return c.str();
    }

    // Gives a position from 0, or npos. Text comparison lowers both sides with the library's rules
    // before searching, so case is ignored.
    static std::size_t FindText(const u16& hay, const u16& needle, std::size_t from, bool bText)
    {
        if (!bText)
            return hay.find(needle, from);
        return UpperOrLower(hay, false).find(UpperOrLower(needle, false), from);
    }

    // Formats the absolute value and adds the sign or the parentheses afterwards, so grouping and
    // the leading zero are handled on plain digits.
    static u16 FormatNumberText(double x, int digits, bool bLeading, bool bParens, bool bGroup)
    {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, digits);
        std::string num(buf, r.ptr);
        const std::size_t point = num.find('.');
        std::string ip = num.substr(0, point), fp = point == std::string::npos ? "" : num.substr(point);
        // Inserts from the right so that earlier positions stay valid: 1234567 becomes 1234,567 at
        // 4 and then 1,234,567 at 1.
        if (bGroup)
            for (int k = static_cast<int>(ip.size()) - 3; k > 0; k -= 3)
                ip.insert(static_cast<std::size_t>(k), ",");
        // Without the leading zero 0.5 becomes .5, but a 0 with no decimals stays, or nothing
        // would be left.
        if (ip == "0" && !bLeading && !fp.empty())
            ip.clear();
        const std::string body = ip + fp;
        // The sign is dropped when the rounded digits are all zero, so -0.001 with two digits is
        // 0.00.
        const bool bNegative = x < 0 && body.find_first_of("123456789") != std::string::npos;
        const std::string text = !bNegative ? body : bParens ? "(" + body + ")" : "-" + body;
        return CString(text).str();
    }

    // Runs the built-in of that name and returns true, or returns false if there is none.
    // Arguments arrive evaluated, so nothing is passed back through them. Most branches check the
    // count first, then Null, then convert.
    bool Builtin(const u16& low, const u16& name, const std::vector<Value>& a, int line, Value& out)
    {
        auto argc = [&](std::size_t lo, std::size_t hi) {
            if (a.size() < lo || a.size() > hi)
                RuntimeError(Quoted(u"Wrong number of arguments or invalid property assignment", name), line);
        };
        auto invalid = [&]() { RuntimeError(u"Invalid procedure call or argument", line); };
        // False for an argument that was not given, so it can be asked about optional ones without
        // looking at the count.
        auto nullIn = [&](std::size_t i) { return i < a.size() && a[i].t == VT::Null; };
        // The first day of the week (0 = the system's, Sunday) and the first week of the year.
        auto dayArg = [&](std::size_t i) {
            const int32_t v = i < a.size() ? ToLong(a[i], line) : 1;
            if (v < 0 || v > 7)
                invalid();
            return v == 0 ? 1 : static_cast<int>(v);
        };
        auto weekArg = [&](std::size_t i) {
            const int32_t v = i < a.size() ? ToLong(a[i], line) : 1;
            if (v < 0 || v > 3)
                invalid();
            return v == 0 ? 1 : static_cast<int>(v);
        };

        // The compare argument at i: 0 binary (the default), 1 text.
        auto textArg = [&](std::size_t i) {
            const int32_t v = i < a.size() ? ToLong(a[i], line) : 0;
            if (v != 0 && v != 1)
                invalid();
            return v == 1;
        };
        // A one-dimensional array argument.
        auto listArg = [&](std::size_t i) -> const ArrayData& {
            if (a[i].t != VT::Array)
                RuntimeError(Quoted(u"Type mismatch", name), line);
            if (a[i].arr->ubounds.size() != 1)
                RuntimeError(u"Subscript out of range", line);
            return *a[i].arr;
        };

        if (low == u"err" || low == u"err.number") {
            argc(0, 0);
            out = Value::Long(m_errNumber);
        } else if (low == u"err.description" || low == u"err.source") {
            argc(0, 0);
            out = Value::Str(low == u"err.source" ? m_errSource : m_errDesc, line);
        } else if (low == u"err.clear") {
            argc(0, 0);
            ClearErr();
        } else if (low == u"err.raise") {
            argc(1, 3);
            const int32_t number = ToLong(a[0], line);
            // 0 is excluded because ExecBlock reads it in a VbError as "no number given" and would
            // look one up from the text.
            if (number <= 0 || number > 65535)
                invalid();
            const u16 desc = a.size() > 2 ? ToStr(a[2], line) : u16(u"Unknown runtime error");
            // Kept in a member since the exception has no field for a source; ExecBlock copies it
            // to Err.Source when it catches the error.
            m_errRaisedSource = a.size() > 1 ? ToStr(a[1], line) : u16();
            throw VbError{desc, line, false, number};
        } else if (low == u"array") {
            out = ListArray(a, line);
        } else if (low == u"isarray") {
            argc(1, 1);
            out = Value::Bool(a[0].t == VT::Array);
        } else if (low == u"ubound" || low == u"lbound") {
            argc(1, 2);
            if (a[0].t != VT::Array)
                RuntimeError(Quoted(u"Type mismatch", name), line);
            const int32_t dim = a.size() > 1 ? ToLong(a[1], line) : 1;
            const std::vector<int32_t>& ub = a[0].arr->ubounds;
            // Dimensions are numbered from 1. An array not yet sized has none, so asking for its
            // bound is an error, whereas an empty list answers -1.
            if (dim < 1 || static_cast<std::size_t>(dim) > ub.size())
                RuntimeError(u"Subscript out of range", line);
            out = Value::Long(low == u"ubound" ? ub[static_cast<std::size_t>(dim) - 1] : 0);
        } else if (low == u"split") {
            argc(1, 4);
            const u16 text = ToStr(a[0], line);
            const u16 delim = a.size() > 1 ? ToStr(a[1], line) : u16(u" ");
            const int32_t count = a.size() > 2 ? ToLong(a[2], line) : -1;
            const bool bText = textArg(3);
            if (count < -1)
                invalid();
            // Text compare searches both in lower case, once (where that keeps the text's length).
            const u16 hay = bText ? UpperOrLower(text, false) : text;
            const u16 needle = bText ? UpperOrLower(delim, false) : delim;
            // Positions found in the lowered text are used to cut the original, which works just
            // when both have the same length. If lowering changed a length, the search uses the
            // original texts with their case.
            const bool bFolded = hay.size() == text.size() && needle.size() == delim.size();
            std::vector<Value> parts;
            // An empty text, or a count of 0, gives a list with no elements.
            if (!text.empty() && count != 0) {
                std::size_t from = 0;
                for (;;) {
                    // The last part takes whatever remains: "a,b,c" split at "," with count 2
                    // gives "a" and "b,c". An empty delimiter makes the whole text the single
                    // part, which also prevents a search that would not advance.
                    const bool bLast = delim.empty() || (count > 0 && parts.size() + 1 >= static_cast<std::size_t>(count));
                    const std::size_t at = bLast ? u16::npos : bFolded ? hay.find(needle, from) : text.find(delim, from);
                    if (parts.size() >= kMaxArrayItems)
                        RuntimeError(u"Out of memory", line);
                    parts.push_back(Value::Str(text.substr(from, at == u16::npos ? u16::npos : at - from), line));
                    if (at == u16::npos)
                        break;
                    from = at + delim.size();
                }
            }
            out = ListArray(std::move(parts), line);
        } else if (low == u"join") {
            argc(1, 2);
            const ArrayData& list = listArg(0);
            const u16 delim = a.size() > 1 ? ToStr(a[1], line) : u16(u" ");
            u16 text;
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                const u16 item = list.items[i].t == VT::Null ? u16() : ToStr(list.items[i], line);
                // The delimiter is counted in for the first item too, so the check is slightly
                // strict; it stops the text from growing past the limit before it is appended.
                if (text.size() + item.size() + delim.size() > kMaxString)
                    RuntimeError(u"Out of memory", line);
                if (i)
                    text += delim;
                text += item;
            }
            out = Value::Str(std::move(text), line);
        } else if (low == u"filter") {
            argc(2, 4);
            const ArrayData& list = listArg(0);
            const u16 match = ToStr(a[1], line);
            const bool bInclude = a.size() > 2 ? ToBool(a[2], line) : true;
            const bool bText = textArg(3);
            std::vector<Value> kept;
            for (const Value& item : list.items) {
                const u16 text = ToStr(item, line);
                // An element is kept when containing the text agrees with bInclude, so with False
                // the filter returns the elements without a match. An empty match is found in each
                // text.
                if ((FindText(text, match, 0, bText) != u16::npos) == bInclude)
                    kept.push_back(Value::Str(text, line));
            }
            out = ListArray(std::move(kept), line);
        } else if (low == u"len") {
            argc(1, 1);
            out = nullIn(0) ? Value::Null() : Value::Long(static_cast<int32_t>(ToStr(a[0], line).size()));
        } else if (low == u"left" || low == u"right") {
            argc(2, 2);
            // The length is converted and checked before the Null test, so a negative one is an
            // error even for a Null text.
            const int32_t n = ToLong(a[1], line);
            if (n < 0)
                invalid();
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            const u16 s = ToStr(a[0], line);
            // Clamped to the text's length, which makes the subtraction for Right unable to wrap:
            // Right("abc", 5) is "abc".
            const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), s.size());
            out = Value::Str(low == u"left" ? s.substr(0, k) : s.substr(s.size() - k), line);
        } else if (low == u"mid") {
            argc(2, 3);
            const int32_t start = ToLong(a[1], line);
            const int32_t count = a.size() > 2 ? ToLong(a[2], line) : 2147483647;
            if (start < 1 || count < 0)
                invalid();
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            // Script positions count from 1 and Substring from 0. Mid("abcdef", 3, 2) starts at 2
            // and gives "cd".
            out = Substring(ToStr(a[0], line), start - 1, count, line);
        } else if (low == u"ucase" || low == u"lcase") {
            argc(1, 1);
            out = nullIn(0) ? Value::Null() : Value::Str(UpperOrLower(ToStr(a[0], line), low == u"ucase"), line);
        } else if (low == u"trim") {
            argc(1, 1);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            const u16 s = ToStr(a[0], line);
            // Strips spaces alone; tabs and line ends stay. A text of nothing but spaces has no
            // other character to find and becomes empty.
            const std::size_t b = s.find_first_not_of(u' ');
            out = Value::Str(b == u16::npos ? u16() : s.substr(b, s.find_last_not_of(u' ') - b + 1), line);
        } else if (low == u"ltrim" || low == u"rtrim") {
            argc(1, 1);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            const u16 s = ToStr(a[0], line);
            if (low == u"ltrim") {
                const std::size_t b = s.find_first_not_of(u' ');
                out = Value::Str(b == u16::npos ? u16() : s.substr(b), line);
            } else {
                const std::size_t e = s.find_last_not_of(u' ');
                out = Value::Str(e == u16::npos ? u16() : s.substr(0, e + 1), line);
            }
        } else if (low == u"strreverse") {
            argc(1, 1);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            u16 s = ToStr(a[0], line);
            std::reverse(s.begin(), s.end());
            out = Value::Str(std::move(s), line);
        } else if (low == u"chr" || low == u"chrw") {
            argc(1, 1);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            const int32_t n = ToLong(a[0], line);
            if (n < (low == u"chr" ? 0 : -32768) || n > (low == u"chr" ? 255 : 65535))
                invalid();
            // The number is used directly as a UTF-16 unit. Negative arguments of ChrW wrap, so -1
            // gives unit 65535.
            out = Value::Str(u16(1, static_cast<char16_t>(n)), line);
        } else if (low == u"asc" || low == u"ascw") {
            argc(1, 1);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            const u16 s = ToStr(a[0], line);
            if (s.empty())
                invalid();
            out = Value::Long(static_cast<int32_t>(s[0]));
        } else if (low == u"space" || low == u"string") {
            argc(low == u"space" ? 1 : 2, low == u"space" ? 1 : 2);
            if (nullIn(0) || nullIn(1)) {
                out = Value::Null();
                return true;
            }
            const int32_t n = ToLong(a[0], line);
            if (n < 0)
                invalid();
            if (static_cast<std::size_t>(n) > kMaxString)
                RuntimeError(u"Out of memory", line);
            char16_t c = u' ';
            if (low == u"string") {
                if (a[1].t == VT::String) {
                    if (a[1].s.empty())
                        invalid();
                    c = a[1].s[0];
                } else {
                    // A number given as the character is cut to its low byte: 321 And 255 is 65,
                    // the letter A. A string supplies its first character instead.
                    c = static_cast<char16_t>(ToLong(a[1], line) & 0xFF);
                }
            }
            out = Value::Str(u16(static_cast<std::size_t>(n), c), line);
        } else if (low == u"isnumeric") {
            argc(1, 1);
            double d = 0;
            out = Value::Bool(a[0].t == VT::String ? ParseNumber(a[0].s, d) : a[0].IsNumeric());
        } else if (low == u"hex" || low == u"oct") {
            argc(1, 1);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            // Taken as a 32-bit pattern, so Hex(-1) is "FFFFFFFF". Fractions have been rounded by
            // ToLong before.
            const uint32_t n = static_cast<uint32_t>(ToLong(a[0], line));
            char buf[16];
            std::snprintf(buf, sizeof buf, low == u"hex" ? "%X" : "%o", n);
            out = Value::Str(u16(buf, buf + std::strlen(buf)), line);
        } else if (low == u"instr") {
            argc(2, 4);
            std::size_t i = 0;
            long long start = 1;
            // With three or four arguments the first is the start position and the texts move up
            // by one. The compare mode is therefore available just together with a start.
            if (a.size() >= 3) {
                if (nullIn(0))
                    RuntimeError(u"Invalid use of Null", line);
                start = ToLong(a[0], line);
                if (start < 1)
                    invalid();
                i = 1;
            }
            const bool bText = a.size() == 4 && ToLong(a[3], line) == 1;
            if (nullIn(i) || nullIn(i + 1)) {
                out = Value::Null();
                return true;
            }
            const u16 hay = ToStr(a[i], line), needle = ToStr(a[i + 1], line);
            if (start > static_cast<long long>(hay.size())) {
                out = Value::Long(0);
            } else if (needle.empty()) {
                out = Value::Long(static_cast<int32_t>(start));
            } else {
                const std::size_t pos = FindText(hay, needle, static_cast<std::size_t>(start - 1), bText);
                out = Value::Long(pos == u16::npos ? 0 : static_cast<int32_t>(pos + 1));
            }
        } else if (low == u"replace") {
            argc(3, 6);
            if (nullIn(0) || nullIn(1) || nullIn(2))
                RuntimeError(u"Invalid use of Null", line);
            const u16 s = ToStr(a[0], line), find = ToStr(a[1], line), with = ToStr(a[2], line);
            const long long start = a.size() > 3 ? ToLong(a[3], line) : 1;
            long long count = a.size() > 4 ? ToLong(a[4], line) : -1;
            const bool bText = a.size() > 5 && ToLong(a[5], line) == 1;
            if (start < 1 || count < -1)
                invalid();
            if (start > static_cast<long long>(s.size())) {
                out = Value::Str(u16(), line);
                return true;
            }
            // The result begins at start, and what lies before it is not returned:
            // Replace("abcabc", "b", "x", 4) gives "axc".
            const u16 tail = s.substr(static_cast<std::size_t>(start - 1));
            if (find.empty() || count == 0) {
                out = Value::Str(tail, line);
                return true;
            }
            u16 r;
            std::size_t pos = 0;
            // A count of -1 is not decremented and runs until there is no further hit. Searching
            // continues behind the hit in the source text, so a replacement that contains the
            // search text is not replaced again.
            while (count != 0) {
                const std::size_t hit = FindText(tail, find, pos, bText);
                if (hit == u16::npos)
                    break;
                r.append(tail, pos, hit - pos);
                r += with;
                if (r.size() > kMaxString)
                    RuntimeError(u"Out of memory", line);
                pos = hit + find.size();
                if (count > 0)
                    --count;
                Tick(line);
            }
            r.append(tail, pos, u16::npos);
            out = Value::Str(std::move(r), line);
        } else if (low == u"cstr") {
            argc(1, 1);
            out = Value::Str(ToStr(a[0], line), line);
        } else if (low == u"cint" || low == u"clng") {
            argc(1, 1);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            const int32_t n = ToLong(a[0], line);
            // Rounding to the nearest even number comes first, so CInt(2.5) is 2 and the 16-bit
            // range is tested on the rounded value.
            if (low == u"cint" && (n < -32768 || n > 32767))
                RuntimeError(u"Overflow", line);
            out = Value::Long(n);
        } else if (low == u"cdbl") {
            argc(1, 1);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            out = Value::Dbl(ToDouble(a[0], line));
        } else if (low == u"round") {
            argc(1, 2);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            const int32_t places = a.size() > 1 ? ToLong(a[1], line) : 0;
            if (places < 0 || places > 22)
                invalid();
            const Num n = ToNum(a[0], line);
            // Integers have no decimals to round and keep their kind; other input gives a Double.
            if (n.bInt) {
                out = NumberResult(n.d, true, line);
            } else {
                const double scale = std::pow(10.0, places);
                const double r = std::nearbyint(n.d * scale) / scale;
                // For a very large number the scaling can overflow. It has no decimals to round at
                // that size, so the number is returned unchanged.
                out = std::isfinite(r) ? Value::Dbl(r) : Value::Dbl(n.d);
            }
        } else if (low == u"int" || low == u"fix" || low == u"abs") {
            argc(1, 1);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            const Num n = ToNum(a[0], line);
            // Int rounds down and Fix toward zero: for -2.5 they give -3 and -2.
            const double r = low == u"int" ? std::floor(n.d) : low == u"fix" ? std::trunc(n.d) : std::fabs(n.d);
            out = n.bDate ? Value::Date(r) : NumberResult(r, n.bInt, line);
        } else if (low == u"now") {
            argc(0, 0);
            out = Value::Date(COleDateTime::GetCurrentTime().m_dt);
        } else if (low == u"date") {
            argc(0, 0);
            out = Value::Date(std::floor(COleDateTime::GetCurrentTime().m_dt));
        } else if (low == u"dateserial") {
            argc(3, 3);
            if (nullIn(0) || nullIn(1) || nullIn(2))
                RuntimeError(u"Invalid use of Null", line);
            // Months and days outside their ranges carry into the year and month.
            long long y = ToLong(a[0], line), m = ToLong(a[1], line) - 1;
            const long long d = ToLong(a[2], line);
            // Two-digit years 0 to 29 mean 2000 to 2029, and 30 to 99 mean 1930 to 1999. This is
            // applied before the months carry.
            if (y >= 0 && y < 100)
                y += y < 30 ? 2000 : 1900;
            // m counts from 0 here. Month 14 of 2024 is 13, which gives 2025 and February; month 0
            // is -1, and (-1 - 11) / 12 = -1 gives December 2023.
            y += m >= 0 ? m / 12 : (m - 11) / 12;
            m = ((m % 12) + 12) % 12;
            const COleDateTime first(static_cast<int>(y), static_cast<int>(m + 1), 1, 0, 0, 0);
            if (y < 100 || y > 9999 || first.GetStatus() != COleDateTime::valid)
                invalid();
            // Days are added to the first of the month, so day 0 is the last day of the month
            // before and day 32 runs into the next one.
            out = DateResult(first.m_dt + static_cast<double>(d - 1), line);
        } else if (low == u"year" || low == u"month" || low == u"day") {
            argc(1, 1);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            const COleDateTime dt(DateOf(a[0], line));
            if (dt.GetStatus() != COleDateTime::valid)
                invalid();
            out = Value::Long(low == u"year" ? dt.GetYear() : low == u"month" ? dt.GetMonth() : dt.GetDay());
        } else if (low == u"formatnumber" || low == u"formatpercent") {
            argc(1, 5);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            const bool bPercent = low == u"formatpercent";
            const double x = ToDouble(a[0], line) * (bPercent ? 100.0 : 1.0);
            int digits = a.size() > 1 ? ToLong(a[1], line) : -1;
            if (digits == -1)
                digits = 2;
            if (digits < 0 || digits > 255)
                invalid();
            // Reads an option with three states: -2 keeps the default, 0 is no, and another number
            // is yes.
            auto tri = [&](std::size_t i, bool def) {
                if (i >= a.size())
                    return def;
                const int32_t v = ToLong(a[i], line);
                return v == -2 ? def : v != 0;
            };
            u16 text = FormatNumberText(x, digits, tri(2, true), tri(3, false), tri(4, true));
            if (bPercent)
                text.insert(text.size() - (text.back() == u')' ? 1 : 0), 1, u'%');
            out = Value::Str(std::move(text), line);
        } else if (low == u"cbool") {
            argc(1, 1);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            out = Value::Bool(ToBool(a[0], line));
        } else if (low == u"cdate") {
            argc(1, 1);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            const double d = DateOf(a[0], line);
            if (COleDateTime(d).GetStatus() != COleDateTime::valid)
                RuntimeError(u"Overflow", line);
            out = Value::Date(d);
        } else if (low == u"isdate") {
            argc(1, 1);
            bool bDate = a[0].t == VT::Date;
            // A string has to parse as a date and also lie in the valid range; kinds other than
            // Date and String give False.
            if (a[0].t == VT::String) {
                COleDateTime dt;
                bDate = dt.ParseDateTime(CString(a[0].s).GetString()) && dt.GetStatus() == COleDateTime::valid;
            }
            out = Value::Bool(bDate);
        } else if (low == u"isempty" || low == u"isnull") {
            argc(1, 1);
            out = Value::Bool(a[0].t == (low == u"isempty" ? VT::Empty : VT::Null));
        } else if (low == u"vartype") {
            argc(1, 1);
            static const int32_t kTypes[] = {0, 1, 11, 3, 5, 7, 8, 8204};  // in the order of VT
            out = Value::Long(kTypes[static_cast<int>(a[0].t)]);
        } else if (low == u"sgn") {
            argc(1, 1);
            const double x = ToDouble(a[0], line);
            out = Value::Long(x > 0 ? 1 : x < 0 ? -1 : 0);
        } else if (low == u"sqr") {
            argc(1, 1);
            const double x = ToDouble(a[0], line);
            if (x < 0)
                invalid();
            out = Value::Dbl(std::sqrt(x));
        } else if (low == u"time") {
            argc(0, 0);
            const double now = COleDateTime::GetCurrentTime().m_dt;
            out = Value::Date(now - std::floor(now));
        } else if (low == u"timer") {
            argc(0, 0);
            const auto now = std::chrono::system_clock::now();
            const std::time_t t = std::chrono::system_clock::to_time_t(now);
            struct tm tm {};
            localtime_r(&t, &tm);
            // The milliseconds come from the same reading of the clock as the local time, so
            // seconds and fraction belong together.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
            out = Value::Dbl(tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(ms) / 1000.0);
        } else if (low == u"timeserial") {
            argc(3, 3);
            if (nullIn(0) || nullIn(1) || nullIn(2))
                RuntimeError(u"Invalid use of Null", line);
            long long secs = 0;
            for (int i = 0; i < 3; ++i) {
                const int32_t v = ToLong(a[static_cast<std::size_t>(i)], line);
                if (v < -32768 || v > 32767)
                    RuntimeError(u"Overflow", line);
                // Builds ((hours * 60) + minutes) * 60 + seconds, which lets values outside 0 to
                // 59 carry: 1 hour and -15 minutes give 45 * 60 = 2700 seconds, or 0.03125 of a
                // day.
                secs = secs * 60 + v;
            }
            out = DateResult(DateFromLinear(static_cast<double>(secs) / 86400.0), line);
        } else if (low == u"hour" || low == u"minute" || low == u"second") {
            argc(1, 1);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            const COleDateTime dt = ValidDate(a[0], line);
            out = Value::Long(low == u"hour" ? dt.GetHour() : low == u"minute" ? dt.GetMinute() : dt.GetSecond());
        } else if (low == u"weekday") {
            argc(1, 2);
            const int firstDay = dayArg(1);
            if (nullIn(0)) {
                out = Value::Null();
                return true;
            }
            out = Value::Long(WeekdayFrom(ValidDate(a[0], line), firstDay));
        } else if (low == u"monthname") {
            argc(1, 2);
            const int32_t m = ToLong(a[0], line);
            if (m < 1 || m > 12)
                invalid();
            out = Value::Str(MonthNameOf(m, a.size() > 1 && ToBool(a[1], line)), line);
        } else if (low == u"weekdayname") {
            argc(1, 3);
            const int32_t d = ToLong(a[0], line);
            const int firstDay = dayArg(2);
            if (d < 1 || d > 7)
                invalid();
            // Turns a position in the chosen week into a weekday number with Sunday as 1: the
            // first day of a week from Monday gives (0 + 1) % 7 + 1 = 2.
            out = Value::Str(DayNameOf((d - 1 + firstDay - 1) % 7 + 1, a.size() > 1 && ToBool(a[1], line)), line);
        } else if (low == u"dateadd") {
            argc(3, 3);
            if (nullIn(1) || nullIn(2)) {
                out = Value::Null();
                return true;
            }
            const u16 unit = Lower(ToStr(a[0], line));
            const long long k = ToLong(a[1], line);
            const COleDateTime dt = ValidDate(a[2], line);
            const double lin = LinearOf(dt.m_dt);
            double r = 0;
            if (unit == u"yyyy" || unit == u"q" || unit == u"m") {
                const long long months = k * (unit == u"yyyy" ? 12 : unit == u"q" ? 3 : 1);
                // Counts months from year 0, so years, quarters and months share one sum. January
                // 2024 is 24288; one month more is 24289, which splits into 2024 and month 2.
                const long long total = dt.GetYear() * 12LL + (dt.GetMonth() - 1) + months;
                const long long y = FloorDiv(total, 12);
                const int m = static_cast<int>(total - y * 12) + 1;
                if (y < 100 || y > 9999)
                    invalid();
                // The day is cut to the length of the target month: 31 January 2024 plus one month
                // is 29 February.
                const int day = std::min(dt.GetDay(), DaysInMonth(static_cast<int>(y), m));
                // The time of day is taken from the linear scale, where it is a positive fraction
                // for early dates too, and is added back to the new day.
                r = DayOf(static_cast<int>(y), m, day) + (lin - std::floor(lin));
            } else if (unit == u"y" || unit == u"d" || unit == u"w") {
                r = lin + static_cast<double>(k);
            } else if (unit == u"ww") {
                r = lin + 7.0 * static_cast<double>(k);
            } else if (unit == u"h" || unit == u"n" || unit == u"s") {
                r = lin + static_cast<double>(k) / (unit == u"h" ? 24.0 : unit == u"n" ? 1440.0 : 86400.0);
            } else {
                invalid();
            }
            out = DateResult(DateFromLinear(r), line);
        } else if (low == u"datediff") {
            argc(3, 5);
            const int firstDay = dayArg(3);
            // Called for its range check; the value plays no part in the differences.
            weekArg(4);
            if (nullIn(1) || nullIn(2)) {
                out = Value::Null();
                return true;
            }
            const u16 unit = Lower(ToStr(a[0], line));
            const COleDateTime d1 = ValidDate(a[1], line), d2 = ValidDate(a[2], line);
            const long long s1 = SecondsOf(d1.m_dt), s2 = SecondsOf(d2.m_dt);
            // Counts midnights crossed and not spans of 24 hours, so from 23:00 to 01:00 is one
            // day. Hours and minutes follow the same rule with their own boundaries.
            const long long days = FloorDiv(s2, 86400) - FloorDiv(s1, 86400);
            long long r = 0;
            if (unit == u"yyyy")
                r = d2.GetYear() - d1.GetYear();
            else if (unit == u"q")
                r = (d2.GetYear() * 4LL + (d2.GetMonth() - 1) / 3) - (d1.GetYear() * 4LL + (d1.GetMonth() - 1) / 3);
            else if (unit == u"m")
                r = (d2.GetYear() * 12LL + d2.GetMonth()) - (d1.GetYear() * 12LL + d1.GetMonth());
            else if (unit == u"y" || unit == u"d")
                r = days;
            else if (unit == u"w")
                r = days / 7;
            else if (unit == u"ww")
                r = (days - (WeekdayFrom(d2, firstDay) - 1) + (WeekdayFrom(d1, firstDay) - 1)) / 7;
            else if (unit == u"h")
                r = FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
            else if (unit == u"n")
                r = FloorDiv(s2, 60) - FloorDiv(s1, 60);
            else if (unit == u"s")
                r = s2 - s1;
            else
                invalid();
            // Differences in seconds exceed 32 bits after about 68 years, which is reported
            // instead of being cut off.
            if (r < -2147483648LL || r > 2147483647LL)
                RuntimeError(u"Overflow", line);
            out = Value::Long(static_cast<int32_t>(r));
        } else if (low == u"datepart") {
            argc(2, 4);
            const int firstDay = dayArg(2);
            const int firstWeek = weekArg(3);
            if (nullIn(1)) {
                out = Value::Null();
                return true;
            }
            const u16 unit = Lower(ToStr(a[0], line));
            const COleDateTime dt = ValidDate(a[1], line);
            int r = 0;
            if (unit == u"yyyy")
                r = dt.GetYear();
            else if (unit == u"q")
                r = (dt.GetMonth() - 1) / 3 + 1;
            else if (unit == u"m")
                r = dt.GetMonth();
            else if (unit == u"y")
                r = dt.GetDayOfYear();
            else if (unit == u"d")
                r = dt.GetDay();
            else if (unit == u"w")
                r = WeekdayFrom(dt, firstDay);
            else if (unit == u"ww")
                r = WeekOfYear(dt, firstDay, firstWeek);
            else if (unit == u"h")
                r = dt.GetHour();
            else if (unit == u"n")
                r = dt.GetMinute();
            else if (unit == u"s")
                r = dt.GetSecond();
            else
                invalid();
            out = Value::Long(r);
        } else if (low == u"formatdatetime") {
            argc(1, 2);
            if (nullIn(0))
                RuntimeError(u"Invalid use of Null", line);
            const int32_t form = a.size() > 1 ? ToLong(a[1], line) : 0;
            if (form < 0 || form > 4)
                invalid();
            const COleDateTime dt = ValidDate(a[0], line);
            CString text;
            switch (form) {
            case 0: text = CString(DateText(dt.m_dt, line)); break;
            case 1: text = dt.Format(u"%A, %B %#d, %Y"); break;
            case 2: text = dt.Format(VAR_DATEVALUEONLY); break;
            case 3: text = dt.Format(VAR_TIMEVALUEONLY); break;
            default: text = dt.Format(u"%H:%M"); break;
            }
            out = Value::Str(text.str(), line);
        } else if (low == u"strcomp") {
            argc(2, 3);
            const int32_t mode = a.size() > 2 ? ToLong(a[2], line) : 0;
            if (mode != 0 && mode != 1)
                invalid();
            if (nullIn(0) || nullIn(1)) {
                out = Value::Null();
                return true;
            }
            u16 x = ToStr(a[0], line), y = ToStr(a[1], line);
            if (mode == 1) {
                x = UpperOrLower(x, false);
                y = UpperOrLower(y, false);
            }
            // compare may return any negative or positive number, so the result is reduced to -1,
            // 0 or 1.
            const int c = x.compare(y);
            out = Value::Long(c < 0 ? -1 : c > 0 ? 1 : 0);
        } else if (low == u"instrrev") {
            argc(2, 4);
            const int32_t start = a.size() > 2 ? ToLong(a[2], line) : -1;
            const int32_t mode = a.size() > 3 ? ToLong(a[3], line) : 0;
            if (start == 0 || start < -1 || (mode != 0 && mode != 1))
                invalid();
            if (nullIn(0) || nullIn(1)) {
                out = Value::Null();
                return true;
            }
            u16 hay = ToStr(a[0], line), needle = ToStr(a[1], line);
            // end is the last position a match may reach, counted from 1; -1 means the end of the
            // text.
            const long long end = start == -1 ? static_cast<long long>(hay.size()) : start;
            if (end > static_cast<long long>(hay.size())) {
                out = Value::Long(0);
            } else if (needle.empty()) {
                out = Value::Long(static_cast<int32_t>(end));
            } else if (static_cast<long long>(needle.size()) > end) {
                out = Value::Long(0);
            } else {
                if (mode == 1) {
                    hay = UpperOrLower(hay, false);
                    needle = UpperOrLower(needle, false);
                }
                // rfind takes the latest allowed beginning, so the length of the search text is
                // subtracted. For "b" in "abcabc" with start 4 it searches back from index 3 and
                // finds index 1, giving 2. The earlier tests keep the subtraction from going below
                // 0.
                const std::size_t pos = hay.rfind(needle, static_cast<std::size_t>(end) - needle.size());
                out = Value::Long(pos == u16::npos ? 0 : static_cast<int32_t>(pos + 1));
            }
        } else {
            // Tells CallName that the name is no built-in; the other ways out of this method
            // return true or throw.
            return false;
        }
        return true;
    }

    CScriptLimits m_limits;
    // Set by Tick just before it throws. ExecBlock reads it to let the error through, and Guarded
    // hands it to the host.
    bool m_bStopped = false;
    // Err: the last run-time error kept by On Error Resume Next
    int32_t m_errNumber = 0;
    u16 m_errDesc, m_errSource;
    u16 m_errRaisedSource;  // the source Err.Raise named
    // Keyed by the lower-case name, which is what makes lookups ignore the case of A to Z. They
    // last as long as the engine, so later calls see what earlier code stored.
    std::map<u16, Cell> m_globals;
    std::map<u16, std::shared_ptr<Proc>> m_procs;
    // The names as written and in the order they were added, which the map of procedures does not
    // keep.
    std::vector<CString> m_order;
    std::vector<std::shared_ptr<Block>> m_blocks;
    bool m_bExplicit = false;
    std::chrono::steady_clock::time_point m_deadline;
    long long m_baseline = -1;
    int m_depth = 0;
    unsigned m_ticks = 0;
};

}  // namespace

// The engine class is local to this source, so callers get it through the interface. The new
// engine has no procedures or variables until AddCode is called.
std::unique_ptr<CScriptEngine> CreateVBScriptEngine(const CScriptLimits& limits)
{
    return std::make_unique<CVBScriptEngine>(limits);
}
