#include "proxy/visualproxy.h"

IMPLEMENT_DYNAMIC(CFOPVisualProxy, CObject)

namespace {
CFOPVisualProxy* g_pVisualProxy = nullptr;
}

CFOPVisualProxy* FOGetVisualProxy() { return g_pVisualProxy; }

void FOSetVisualProxy(const CRuntimeClass* pClass)
{
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CFOPVisualProxy)) || !pClass->m_pfnCreateObject) return;
    CObject* pObject = pClass->CreateObject();
    auto* pProxy = dynamic_cast<CFOPVisualProxy*>(pObject);
    if (!pProxy) {
        delete pObject;
        return;
    }
    delete g_pVisualProxy;
    g_pVisualProxy = pProxy;
}

void FODestroyVisualProxy()
{
    delete g_pVisualProxy;
    g_pVisualProxy = nullptr;
}
