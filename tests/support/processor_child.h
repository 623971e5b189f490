#pragma once
// A processor program run as a child: its settings written into its own configuration folder
// beforehand, and whether its print server answers yet.
#include "processorapp.h"
#include "profilestore.h"
#include "registry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// The child starts its print server on the port, prints requests whose paths lie under roots,
// and shows no Welcome.
inline void WriteProcessorSettings(const std::string& config, int nPort, const std::string& roots)
{
    const CString strOld = GetSettingsRoot();
    const CString strOldKey = GetProfileRegistryKey();
    const CString strOldName = GetProfileAppName();
    SetSettingsRoot(CString::FromUtf8(config));
    SetProfileRegistryKey(CProcessorApp::kRegistryKey);
    SetProfileAppName(CProcessorApp::kInstanceName);
    {
        CProfileStore store;
        store.WriteProfileInt(u"Setting", u"AutoStart", 1);
        store.WriteProfileInt(u"Setting", u"ServerPort", nPort);
        store.WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        store.WriteProfileString(u"Setting", u"RequestRoots", CString::FromUtf8(roots));
    }
    SetSettingsRoot(strOld);
    SetProfileRegistryKey(strOldKey);
    SetProfileAppName(strOldName);
}

// TRUE once something listens on the loopback port.
inline bool PortAnswers(int nPort)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(nPort));
    const bool bOk = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0)
        ::close(s);
    return bOk;
}
