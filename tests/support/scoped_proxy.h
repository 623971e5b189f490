#pragma once
// The process-wide visual proxy of a class while the guard lives; the class there before comes
// back on every exit path.
#include "scoped_restore.h"

#include "proxy/visualproxy.h"

class ScopedVisualProxy : public ScopedRestore<const CRuntimeClass*> {
public:
    explicit ScopedVisualProxy(const CRuntimeClass* pClass)
        : ScopedRestore<const CRuntimeClass*>([] { return FOGetVisualProxy()->GetRuntimeClass(); },
                                              [](const CRuntimeClass* c) { FOSetVisualProxy(c); }, pClass),
          m_pClass(pClass)
    {
    }
    // Whether a proxy of the class stands now.
    bool Installed() const { return FOGetVisualProxy()->GetRuntimeClass() == m_pClass; }

private:
    const CRuntimeClass* m_pClass;
};
