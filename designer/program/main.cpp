// The template designer program.
#include "designerapp.h"

#include "posixsocket.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // Servers and files beyond the usual 1,024 descriptors.
    posixsock::RaiseDescriptorLimit();
    QApplication qapp(argc, argv);
    CDesignerApp app;
    std::vector<CString> arguments;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        arguments.push_back(CString::FromUtf8(args[i].toStdString()));
    app.SetArguments(std::move(arguments));
    if (!app.InitInstance()) {
        // A running designer has taken the file.
        const int nCode = app.m_bSecondInstance ? 0 : 1;
        app.ExitInstance();
        return nCode;
    }
    return app.Run();
}
