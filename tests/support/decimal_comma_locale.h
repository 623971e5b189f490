#pragma once
// The C library's numbers in a locale with a decimal comma for the life of the guard; the locale
// that was set comes back on every exit path. Without one installed, the German locale is built
// once per process from the system's locale sources into a temporary folder (when the sources
// and localedef are there).
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <string>

class ScopedDecimalCommaLocale {
public:
    ScopedDecimalCommaLocale() : m_old(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* pszName : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, pszName)) {
                m_bSet = true;
                return;
            }
        const QString strFolder = BuiltFolder();
        if (strFolder.isEmpty())
            return;
        // The locale is read from the folder now; it stays in use after the variable is gone.
        const bool bHad = qEnvironmentVariableIsSet("LOCPATH");
        const QByteArray old = qgetenv("LOCPATH");
        qputenv("LOCPATH", strFolder.toLocal8Bit());
        m_bSet = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        if (bHad)
            qputenv("LOCPATH", old);
        else
            qunsetenv("LOCPATH");
    }
    ~ScopedDecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    ScopedDecimalCommaLocale(const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator=(const ScopedDecimalCommaLocale&) = delete;
    // FALSE when no such locale could be had (nothing changed).
    bool IsSet() const { return m_bSet; }

private:
    static QString BuiltFolder()
    {
        static QTemporaryDir s_dir;
        static const bool s_bBuilt = [] {
            const QString strTool = QStandardPaths::findExecutable(QStringLiteral("localedef"));
            if (!s_dir.isValid() || strTool.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")))
                return false;
            QProcess p;
            p.start(strTool, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                              s_dir.filePath(QStringLiteral("de_DE.UTF-8"))});
            return p.waitForFinished(60000) && QFileInfo::exists(s_dir.filePath(QStringLiteral("de_DE.UTF-8/LC_NUMERIC")));
        }();
        return s_bBuilt ? s_dir.path() : QString();
    }

    std::string m_old;
    bool m_bSet = false;
};
