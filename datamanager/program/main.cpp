// The data manager program.
#include "tabrovaneapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    CTabrovaneApp app;
    if (!app.InitInstance())
        // A later start has handed over to the running one.
        return app.m_bSecondInstance ? 0 : 1;
    return app.Run();
}
