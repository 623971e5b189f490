/*
 * Carries byte messages between programs over a local socket and packs paths as UTF-16 bytes for
 * them. Listening, probing and sending all build the socket's address with AddressOf, so two
 * programs meet only when name, user and settings folder agree.
 */
#include "copydatachannel.h"

#include "registry.h"

#include <unistd.h>

std::string CCopyDataChannel::AddressOf(const CString& strName)
{
    const std::size_t hash = std::hash<std::string>()(GetSettingsRoot().ToUtf8());
    return strName.ToUtf8() + "-" + std::to_string(::getuid()) + "-" + std::to_string(hash) + "-copydata";
}

CCopyDataChannel::CCopyDataChannel(const CString& strName) : m_address(AddressOf(strName)) {}

CCopyDataChannel::~CCopyDataChannel() = default;

BOOL CCopyDataChannel::Listen(std::function<void(const std::string&)> fnReceive)
{
    // A second call keeps the first handler and drops the new one.
    if (m_listener.IsListening())
        return TRUE;
    return m_listener.Listen(m_address, kMaxMessage, [fn = std::move(fnReceive)](const std::string& bytes) {
        // A look whether the channel listens (IsReceiving) writes nothing: no message.
        if (fn && !bytes.empty())
            fn(bytes);
    });
}

BOOL CCopyDataChannel::IsReceiving(const CString& strName)
{
    const int fd = LocalConnect(AddressOf(strName));
    if (fd < 0)
        return FALSE;
    ::close(fd);
    return TRUE;
}

BOOL CCopyDataChannel::Send(const CString& strName, const void* pData, std::size_t nBytes)
{
    return LocalSend(AddressOf(strName), pData, nBytes);
}

std::string MakePathMessage(const CString& strPath)
{
    std::string bytes;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const char16_t ch = strPath[i];
        // The low byte goes first on every machine: U+20AC is written as AC 20.
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
    }
    bytes.append(2, '\0');
    return bytes;
}

CString ReadPathMessage(const void* pData, std::size_t nBytes)
{
    CString text;
    const auto* p = static_cast<const unsigned char*>(pData);
    // An odd last byte is ignored, a null pointer gives an empty text, and a message without a
    // terminator is read to its end.
    for (std::size_t i = 0; p && i + 1 < nBytes; i += 2) {
        // Little-endian code units.
        const char16_t ch = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
        if (ch == 0)
            break;
        text += ch;
    }
    return text;
}
