#pragma once
// Messages between programs of one user on an abstract local socket: the receiver listens on a
// name; a sender connects, writes its bytes and closes. Connections from another user's
// programs are closed unread, and a name another user holds is taken for one nobody holds.
#include "cstring.h"

#include <functional>
#include <string>

class QSocketNotifier;

class CLocalListener {
public:
    CLocalListener() = default;
    ~CLocalListener();
    CLocalListener(const CLocalListener&) = delete;
    CLocalListener& operator=(const CLocalListener&) = delete;

    // TRUE when this program now listens on the address; FALSE when it is taken or no socket
    // can be made. Each connection's bytes, at most nMaxMessage, go to the handler on the
    // user-interface thread, an empty message too.
    BOOL Listen(const std::string& address, std::size_t nMaxMessage, std::function<void(const std::string& bytes)> fnReceive);
    BOOL IsListening() const { return m_fd >= 0; }

private:
    void OnConnection();

    int m_fd = -1;
    std::size_t m_nMaxMessage = 0;
    QSocketNotifier* m_pNotifier = nullptr;
    std::function<void(const std::string&)> m_fnReceive;
};

// A connected socket to the address's listener, or -1 when none of this user listens.
int LocalConnect(const std::string& address);
// Writes the bytes to the address's listener and closes; FALSE when none listens or the
// bytes were not all taken.
BOOL LocalSend(const std::string& address, const void* pData, std::size_t nBytes);
