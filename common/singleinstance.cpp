#include "singleinstance.h"

#include <unistd.h>

namespace {

// The longest request a later start may hand over.
constexpr std::size_t kSingleInstanceMaxMessage = 64 * 1024;

}  // namespace

CSingleInstance::CSingleInstance(const CString& strName, const CString& strProgram)
{
    const std::size_t hash = std::hash<std::string>()(strName.ToUtf8());
    m_address = strProgram.ToUtf8() + "-" + std::to_string(::getuid()) + "-" + std::to_string(hash);
}

CSingleInstance::~CSingleInstance() = default;

BOOL CSingleInstance::Claim(const CString& strMessage)
{
    if (m_listener.Listen(m_address, kSingleInstanceMaxMessage, [this](const std::string& request) { OnRequest(request); }))
        return TRUE;
    // Another instance holds the name: ask it to come forward.
    std::string request = "activate\n";
    if (!strMessage.IsEmpty())
        request += strMessage.ToUtf8() + "\n";
    // When none takes it (no socket, or the name is another user's), this start runs on its own.
    return LocalSend(m_address, request.data(), request.size()) ? FALSE : TRUE;
}

void CSingleInstance::OnRequest(const std::string& request)
{
    if (m_fnActivate)
        m_fnActivate();
    const std::size_t nFirst = request.find('\n');
    if (nFirst == std::string::npos || !m_fnMessage)
        return;
    std::string message = request.substr(nFirst + 1);
    if (const std::size_t nEnd = message.find('\n'); nEnd != std::string::npos)
        message.resize(nEnd);
    if (!message.empty())
        m_fnMessage(CString::FromUtf8(message));
}
