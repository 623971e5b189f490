// The template processor program.
#include "processorapp.h"

#include "posixsocket.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Servers and files beyond the usual 1,024 descriptors.
    posixsock::RaiseDescriptorLimit();
    QApplication qapp(argc, argv);
    CProcessorApp app;
    if (!app.InitInstance()) {
        // A later start has handed its file to the running one.
        const int nCode = app.m_bSecondInstance ? 0 : 1;
        app.ExitInstance();
        return nCode;
    }
    return app.Run();
}
