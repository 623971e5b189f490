#pragma once
// What the print server and the data-server client report to the program's main frame. Each
// call names the connection by its socket handle (the client id).
#include "afxtypes.h"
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
    // TRUE for a message the owner takes on several threads at once without the server's lock
    // (what it reads has locks of its own). FALSE, the default, for every message.
    virtual BOOL IsUnlockedMessage(const CNetMessage& /*message*/) const { return FALSE; }

protected:
    ~CZelNetOwner() = default;
};
