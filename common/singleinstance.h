#pragma once
// One running instance per user and settings folder: the first one listens on an abstract
// local socket; a later start reaches it, asks it to raise its main window (handing over a
// message, such as a file to open) and ends.
#include "localchannel.h"

class CSingleInstance {
public:
    // The name (uid and the settings folder make it unique per user and configuration); the
    // program's name keeps programs apart.
    explicit CSingleInstance(const CString& strName, const CString& strProgram = CString(u"Tabrovane"));
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // TRUE when this is the first instance (it now listens); FALSE when another one runs: it
    // has been asked to come forward and given the message (one line, may be empty).
    BOOL Claim(const CString& strMessage = CString());
    // Called in the first instance whenever a later start asks (on the UI thread).
    void SetActivateHandler(std::function<void()> fn) { m_fnActivate = std::move(fn); }
    // Called after the activate handler with the later start's message when it sent one.
    void SetMessageHandler(std::function<void(const CString&)> fn) { m_fnMessage = std::move(fn); }

private:
    void OnRequest(const std::string& request);

    std::string m_address;
    CLocalListener m_listener;
    std::function<void()> m_fnActivate;
    std::function<void(const CString&)> m_fnMessage;
};
