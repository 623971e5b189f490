/*
 * Turns script values and errors into bytes and back, and moves whole messages over a socket. A
 * Writer collects the body behind four reserved bytes that Message() fills with the length;
 * SendAll sends the result, ReceiveMessage strips the length again and a Reader takes the body
 * apart. Each Reader method must consume exactly what the Writer method of the same name produced,
 * so the two change together. A Reader refers to the body without copying it, so the string has to
 * outlive it.
 */
#include "scriptwire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace scriptwire {

void Writer::U32(std::uint32_t v)
{
    // Shifting gives the same byte order on any processor: 0x01020304 is sent as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(char(v >> (8 * i)));
}

void Writer::I64(std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(char(u >> (8 * i)));
}

void Writer::F64(double v)
{
    std::int64_t bits = 0;
    // Copying the bit pattern carries the double across exactly, NaN and negative zero included.
    std::memcpy(&bits, &v, sizeof bits);
    I64(bits);
}

void Writer::Text(const CString& s)
{
    const std::u16string& units = s.str();
    // The count is in UTF-16 units, not bytes: "ab" takes 4 bytes for the count 2 and 4 for its
    // units.
    U32(static_cast<std::uint32_t>(units.size()));
    for (char16_t c : units) {
        m_bytes.push_back(char(c & 0xFF));
        m_bytes.push_back(char(c >> 8));
    }
}

void Writer::Value(const CScriptVariant& v)
{
    U8(std::uint8_t(v.vt & 0xFF));
    U8(std::uint8_t(v.vt >> 8));
    switch (v.vt) {
    case CScriptVariant::VT_I4: U32(static_cast<std::uint32_t>(v.lVal)); break;
    case CScriptVariant::VT_R8:
    case CScriptVariant::VT_DATE: F64(v.dblVal); break;
    case CScriptVariant::VT_BOOL: U8(v.boolVal ? 1 : 0); break;
    case CScriptVariant::VT_BSTR: Text(v.bstrVal); break;
    // The other types are written as the tag alone; of these, Reader::Value accepts only VT_EMPTY
    // and VT_NULL.
    default: break;
    }
}

void Writer::Error(const CScriptErrorInfo& e)
{
    U8(e.bSet ? 1 : 0);
    U8(e.bStopped ? 1 : 0);
    Text(e.strDescription);
    Text(e.strText);
    U32(static_cast<std::uint32_t>(e.nLine));
}

const std::string& Writer::Message()
{
    // The length leaves out its own four bytes. It is worked out anew on each call, so the message
    // may grow between calls.
    const auto n = static_cast<std::uint32_t>(m_bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        m_bytes[std::size_t(i)] = char(n >> (8 * i));
    return m_bytes;
}

bool Reader::Take(void* p, std::size_t n)
{
    // m_pos never passes the end, so the subtraction cannot wrap, as m_pos + n could. A failed
    // read leaves the position where it was.
    if (n > m_body.size() - m_pos)
        return false;
    std::memcpy(p, m_body.data() + m_pos, n);
    m_pos += n;
    return true;
}

bool Reader::U8(std::uint8_t& v) { return Take(&v, 1); }

bool Reader::U32(std::uint32_t& v)
{
    unsigned char b[4];
    if (!Take(b, 4))
        return false;
    v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

bool Reader::I64(std::int64_t& v)
{
    unsigned char b[8];
    if (!Take(b, 8))
        return false;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= std::uint64_t(b[i]) << (8 * i);
    v = static_cast<std::int64_t>(u);
    return true;
}

bool Reader::F64(double& v)
{
    std::int64_t bits = 0;
    if (!I64(bits))
        return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool Reader::Text(CString& s)
{
    std::uint32_t n = 0;
    // The count is checked against the bytes left before anything is allocated: with 7 bytes left
    // at most 3 units are accepted, so a huge count in a short body fails here.
    if (!U32(n) || n > (m_body.size() - m_pos) / 2)
        return false;
    std::u16string units(n, u'\0');
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto lo = static_cast<unsigned char>(m_body[m_pos + 2 * i]);
        const auto hi = static_cast<unsigned char>(m_body[m_pos + 2 * i + 1]);
        units[i] = char16_t(lo | hi << 8);
    }
    m_pos += std::size_t(n) * 2;
    s = CString(units);
    return true;
}

bool Reader::Value(CScriptVariant& v)
{
    std::uint8_t lo = 0, hi = 0;
    if (!U8(lo) || !U8(hi))
        return false;
    v = CScriptVariant();
    v.vt = VARTYPE(lo | hi << 8);
    std::uint32_t n = 0;
    std::uint8_t b = 0;
    switch (v.vt) {
    case CScriptVariant::VT_EMPTY:
    case CScriptVariant::VT_NULL: return true;
    case CScriptVariant::VT_I4:
        if (!U32(n))
            return false;
        // Going through a signed 32-bit type turns 0xFFFFFFFF into -1 whatever the width of LONG.
        v.lVal = static_cast<LONG>(static_cast<std::int32_t>(n));
        return true;
    case CScriptVariant::VT_R8:
    case CScriptVariant::VT_DATE: return F64(v.dblVal);
    case CScriptVariant::VT_BOOL:
        if (!U8(b))
            return false;
        v.boolVal = b != 0;
        return true;
    case CScriptVariant::VT_BSTR: return Text(v.bstrVal);
    // The length of an unknown type's data is not known, so the rest of the body could not be read
    // in step.
    default: return false;
    }
}

bool Reader::Error(CScriptErrorInfo& e)
{
    std::uint8_t set = 0, stopped = 0;
    std::uint32_t line = 0;
    e.Clear();
    // The reads run in the order Writer::Error writes. On failure the texts may already be filled,
    // while the flags and the line are not taken over.
    if (!U8(set) || !U8(stopped) || !Text(e.strDescription) || !Text(e.strText) || !U32(line))
        return false;
    e.bSet = set != 0;
    e.bStopped = stopped != 0;
    e.nLine = static_cast<int>(static_cast<std::int32_t>(line));
    return true;
}

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may accept only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL
        // makes a closed peer an error return instead of a SIGPIPE that could end the process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

namespace {
bool ReadAll(int fd, char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed the stream; even in the middle of a message that counts as
        // failure.
        if (got <= 0)
            return false;
        p += got;
        n -= std::size_t(got);
    }
    return true;
}
}  // namespace

bool ReceiveMessage(int fd, std::string& body)
{
    unsigned char head[4];
    if (!ReadAll(fd, reinterpret_cast<char*>(head), 4))
        return false;
    const std::uint32_t n =
        std::uint32_t(head[0]) | std::uint32_t(head[1]) << 8 | std::uint32_t(head[2]) << 16 | std::uint32_t(head[3]) << 24;
    // The limit is checked before the body is allocated. A refused body stays unread in the
    // stream, so the next call would take its bytes for a length.
    if (n > kMaxMessage)
        return false;
    body.assign(n, '\0');
    // An empty body is a valid message and needs no read.
    return n == 0 || ReadAll(fd, body.data(), n);
}

}  // namespace scriptwire
