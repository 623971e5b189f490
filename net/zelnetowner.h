#pragma once
// What the print server and the data-server client report to the program's main frame. Each
// call names the connection by its socket handle (the client id).
#include "posixsocket.h"

class CNetMessage;

class CZelNetOwner {
public:
    // A connection was accepted.
    virtual void AddClient(SOCKET nClientId) = 0;
    // A connection was closed.
    virtual void RemoveClient(SOCKET nClientId) = 0;
    // One complete message; the caller deletes it after the call.
    virtual void DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage) = 0;

protected:
    ~CZelNetOwner() = default;
};
