#pragma once
// The processor's connection to a data server: messages received on it go to the owner on the
// client's thread, and the owner learns when the server closed it. The callbacks reach the
// object through one process-wide pointer to the client started last, so one client at a time
// is served.
#include "tcpclient.h"

#include <memory>

class CNetMessage;
class CNetReceiver;
class CZelNetOwner;

class CZelClientThread : public CTCPClientThread {
public:
    static constexpr int kSendAttempts = 5;

    CZelClientThread();
    // Ends the thread, frees the receiver and the entries.
    ~CZelClientThread() override;

    // Starts with the two callbacks; on success remembers the owner and becomes the client
    // that the callbacks serve.
    BOOL Start(CZelNetOwner* pOwner);
    // TRUE at once when connected; otherwise connects (the flag is set when a socket came).
    BOOL Connect(const CString& strAddress, int nPort);
    // FALSE when not connected or the message cannot be written; else up to 5 sends.
    BOOL SendMessage(CNetMessage* pMessage);

    BOOL IsConnected() const { return m_bConnected; }
    SOCKET GetSocket() const { return m_hSocket; }

    // The callbacks (client thread; no lock).
    static void OnClientData(SOCKET hSocket, CNetPacket* pPacket);
    static void OnClientClosed(SOCKET hSocket);

protected:
    void OnConnect(SOCKET hSocket) override;

private:
    SOCKET m_hSocket = 0;
    BOOL m_bConnected = FALSE;
    CZelNetOwner* m_pOwner = nullptr;
    std::unique_ptr<CNetReceiver> m_pReceiver;
};
