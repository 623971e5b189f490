#pragma once
// A named message channel between programs of one user and settings folder, in place of a
// window message that copies data: the receiving program listens on an abstract local socket;
// a sender connects, writes its bytes and closes. The receiver hands each message's bytes to
// its handler on the user-interface thread.
#include "localchannel.h"

class CCopyDataChannel {
public:
    // The longest message taken; more is cut off.
    static constexpr std::size_t kMaxMessage = 64 * 1024;

    explicit CCopyDataChannel(const CString& strName);
    ~CCopyDataChannel();
    CCopyDataChannel(const CCopyDataChannel&) = delete;
    CCopyDataChannel& operator=(const CCopyDataChannel&) = delete;

    // TRUE when this program now receives the name's messages; FALSE when another one does.
    BOOL Listen(std::function<void(const std::string& bytes)> fnReceive);
    BOOL IsListening() const { return m_listener.IsListening(); }

    // Whether a program receives the name's messages.
    static BOOL IsReceiving(const CString& strName);
    // Sends the bytes to the program that receives the name; FALSE when none does.
    static BOOL Send(const CString& strName, const void* pData, std::size_t nBytes);
    // The socket name: the name, the user id and a hash of the settings folder.
    static std::string AddressOf(const CString& strName);

private:
    std::string m_address;
    CLocalListener m_listener;
};

// A UTF-16 path message as the designer and the processor exchange it: the path's code units
// and a terminating null.
std::string MakePathMessage(const CString& strPath);
// The text up to the first null, reading no further than the bytes given.
CString ReadPathMessage(const void* pData, std::size_t nBytes);
