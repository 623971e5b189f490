#pragma once
// The messages between a script host and its engine process: a 32-bit length, then the body, a
// request's first byte its kind. Numbers are little-endian; a text is a 32-bit count of UTF-16
// units and the units.
//   'N' a new engine: time limit (i32, ms), memory limit (i64); answer: ok (u8), the error
//   'A' add code: the code; answer: ok, the error, the procedure names (u32 count, texts)
//   'E' evaluate: the expression; answer: ok, the error, the value
//   'R' run: the name, the arguments (u32 count, values); answer: ok, the error, the value
// An error is: set (u8), stopped (u8), description, source text, line (i32). A value is its
// type (u16) and, by type, an i32, a double, a u8 or a text.
#include "scriptengine.h"

#include <cstdint>
#include <string>

namespace scriptwire {

enum Op : std::uint8_t { NewEngine = 'N', AddCode = 'A', Eval = 'E', Run = 'R' };

inline constexpr std::uint32_t kMaxMessage = 1u << 30;

class Writer {
public:
    Writer() { m_bytes.assign(4, '\0'); }
    void U8(std::uint8_t v) { m_bytes.push_back(char(v)); }
    void U32(std::uint32_t v);
    void I64(std::int64_t v);
    void F64(double v);
    void Text(const CString& s);
    void Value(const CScriptVariant& v);
    void Error(const CScriptErrorInfo& e);
    // The message with its length in front.
    const std::string& Message();

private:
    std::string m_bytes;
};

class Reader {
public:
    explicit Reader(const std::string& body) : m_body(body) {}
    bool U8(std::uint8_t& v);
    bool U32(std::uint32_t& v);
    bool I64(std::int64_t& v);
    bool F64(double& v);
    bool Text(CString& s);
    bool Value(CScriptVariant& v);
    bool Error(CScriptErrorInfo& e);
    bool AtEnd() const { return m_pos == m_body.size(); }

private:
    bool Take(void* p, std::size_t n);

    const std::string& m_body;
    std::size_t m_pos = 0;
};

// Writes all of the bytes; false when the peer is gone.
bool SendAll(int fd, const std::string& bytes);
// Reads one message body, waiting as long as it takes; false at the end or on a broken one.
bool ReceiveMessage(int fd, std::string& body);

}  // namespace scriptwire
