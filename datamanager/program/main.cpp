// The data manager program.
#include "tabrovaneapp.h"

#include "posixsocket.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Servers and files beyond the usual 1,024 descriptors.
    posixsock::RaiseDescriptorLimit();
    QApplication qapp(argc, argv);
    CTabrovaneApp app;
    if (!app.InitInstance())
        // A later start has handed over to the running one.
        return app.m_bSecondInstance ? 0 : 1;
    return app.Run();
}
