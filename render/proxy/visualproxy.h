#pragma once
// The process-wide visual proxy: the replaceable object through which shapes draw. Only the
// operations the geometry helpers call are declared so far.
#include "object.h"

class CFOPVisualProxy : public CObject {
    DECLARE_DYNAMIC(CFOPVisualProxy)
public:
    ~CFOPVisualProxy() override = default;

    // Dash and gap lengths of a pen style the kit's own table does not know (room for 10).
    virtual void GetDashDotLengths(int width, int penStyle, DWORD* lengths, int& count) = 0;

protected:
    CFOPVisualProxy() = default;
};

// The installed proxy; null while none is installed.
CFOPVisualProxy* FOGetVisualProxy();
// Replaces the proxy by a new object of the class and deletes the old one; nothing when the
// class does not derive from CFOPVisualProxy or cannot be created.
void FOSetVisualProxy(const CRuntimeClass* pClass);
// Deletes the installed proxy.
void FODestroyVisualProxy();
