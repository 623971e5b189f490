#pragma once
// Pointer members that hold a counted reference to a shared object, and small helpers for
// owned storage.
#include "shape/founknown.h"

class CFODrawShape;
class CString;
class FOPContainer;

// Drops the member's reference (the object deletes itself at zero); the pointer keeps its
// value, so this serves as the member's destructor. Nothing for a null member.
template <class T>
void FOReleaseHeldRef(T** ppHeld)
{
    if (ppHeld && *ppHeld)
        static_cast<FOIUnknown*>(*ppHeld)->Release();
}

// Holds pNew in the member: the new object gains a reference before the old one loses its,
// so assigning the object already held keeps it alive.
template <class T>
void FOAssignHeldRef(T** ppHeld, T* pNew)
{
    if (!ppHeld)
        return;
    if (pNew)
        static_cast<FOIUnknown*>(pNew)->AddRef();
    if (*ppHeld)
        static_cast<FOIUnknown*>(*ppHeld)->Release();
    *ppHeld = pNew;
}

// Deletes an owned cached object through its virtual destructor and nulls the pointer.
template <class T>
void FODeleteOwnedObject(T*& pOwned)
{
    delete pOwned;
    pOwned = nullptr;
}

// Empties the container's storage; the objects its entries point to are left alone.
void FOClearContainer(FOPContainer& container);

// The shape's tooltip: its tooltip property's text when it has one, else the shared default.
CString FOGetShapeToolTip(CFODrawShape* pShape);
