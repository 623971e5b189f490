#pragma once
// An environment variable set for the life of the guard; the old value (or its absence) comes
// back on every exit path.
#include <QByteArray>
#include <QtGlobal>

#include <string>

class ScopedEnv {
public:
    ScopedEnv(const char* pszName, const std::string& value) : m_name(pszName), m_bHad(qEnvironmentVariableIsSet(pszName))
    {
        m_old = qgetenv(pszName);
        qputenv(pszName, QByteArray::fromStdString(value));
    }
    ~ScopedEnv()
    {
        if (m_bHad)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_bHad;
    QByteArray m_old;
};
