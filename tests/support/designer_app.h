#pragma once
// The designer program as its tests hold it: its frame, the active template's page view, and
// its end as the program's exit runs it.
#include "designerapp.h"
#include "designerframe.h"

#include <QTest>
#include <QWidget>

#include <memory>

inline CDesignerFrame* DsFrame(const CDesignerApp& app) { return dynamic_cast<CDesignerFrame*>(app.m_pMainWnd); }

inline CDesignerChildFrame* DsActiveChild(const CDesignerApp& app)
{
    CDesignerFrame* pFrame = DsFrame(app);
    return pFrame ? pFrame->GetActiveDesignerChild() : nullptr;
}

inline CDesignerView* DsActiveView(const CDesignerApp& app)
{
    CDesignerChildFrame* pChild = DsActiveChild(app);
    return pChild ? pChild->GetPageView(0) : nullptr;
}

// Every document closed without a question, the main window destroyed, the exit run.
inline void DsEndApp(std::unique_ptr<CDesignerApp>& app)
{
    if (!app)
        return;
    app->CloseAllDocuments(TRUE);
    if (app->m_pMainWnd)
        app->m_pMainWnd->DestroyWindow();
    app->m_pMainWnd = nullptr;
    app->ExitInstance();
    app.reset();
    // A test's key click with a modifier leaves that modifier as the application's last known
    // one (its release carries it), and the offscreen platform reports it as held to the next
    // program: a release without modifiers ends it.
    QWidget nowhere;
    QTest::keyRelease(&nowhere, Qt::Key_Control);
}
