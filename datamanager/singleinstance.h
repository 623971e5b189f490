#pragma once
// One running instance per user and settings folder: the first one listens on an abstract
// local socket; a later start reaches it, asks it to raise its main window and ends.
#include "cstring.h"

#include <functional>
#include <string>

class QSocketNotifier;

class CSingleInstance {
public:
    // The name (uid and the settings folder make it unique per user and configuration).
    explicit CSingleInstance(const CString& strName);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // TRUE when this is the first instance (it now listens); FALSE when another one runs: it
    // has been asked to come forward.
    BOOL Claim();
    // Called in the first instance whenever a later start asks (on the UI thread).
    void SetActivateHandler(std::function<void()> fn) { m_fnActivate = std::move(fn); }

private:
    void OnConnection();

    std::string m_address;
    int m_fd = -1;
    QSocketNotifier* m_pNotifier = nullptr;
    std::function<void()> m_fnActivate;
};
