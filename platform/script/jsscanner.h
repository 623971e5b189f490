#pragma once
// A light scanner of JScript source: it tells for each position whether it lies in code, a
// string, a template, a regular expression or a comment, and tracks brace depth.
#include <string>
#include <vector>

class CJsScanner {
public:
    enum Context { code, stringDouble, stringSingle, templ, regex, lineComment, blockComment };

    explicit CJsScanner(const std::u16string& src) : m_src(src) {}

    bool AtEnd() const { return m_pos >= m_src.size(); }
    std::size_t Pos() const { return m_pos; }
    Context GetContext() const { return m_ctx; }
    int Depth() const { return m_depth; }     // braces and parentheses of code
    bool RegexAllowed() const { return m_bRegexAllowed; }
    bool InRegexClass() const { return m_bInClass; }

    // Consumes one unit (a character, an escape pair, an identifier or number) and answers
    // its length; sets LastWord() for identifiers.
    std::size_t Step();
    const std::u16string& LastWord() const { return m_word; }
    // Skips n characters of inserted code that form one operand.
    void SkipOperand(std::size_t n)
    {
        m_pos += n;
        m_bRegexAllowed = false;
    }

    static bool IsIdentStart(char16_t c);
    static bool IsIdentPart(char16_t c);
    static bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

private:
    const std::u16string& m_src;
    std::size_t m_pos = 0;
    Context m_ctx = code;
    bool m_bRegexAllowed = true;
    bool m_bInClass = false;
    int m_depth = 0;
    std::vector<int> m_templateDepths;
    std::u16string m_word;
};

// Names of the functions declared at the top level of JScript code, in source order.
std::vector<std::u16string> JsTopLevelFunctionNames(const std::u16string& src);
