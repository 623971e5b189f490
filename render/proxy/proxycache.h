#pragma once
// The visual proxy's two caches: a table that only grows, and its bitmap and image-list entries.
#include "cstring.h"
#include "geometry.h"
#include "object.h"

#include <memory>

class CBitmap;
class CImageList;

class FOPProxyItemTable : public CObject {
public:
    struct Entry {
        int nUsed = 0;
        CObject* pObject = nullptr;
        int nValue = 0;
        RECT rect{0, 0, 0, 0};
    };

    FOPProxyItemTable() = default;
    ~FOPProxyItemTable() override { FreeAll(); }
    FOPProxyItemTable(const FOPProxyItemTable&) = delete;
    FOPProxyItemTable& operator=(const FOPProxyItemTable&) = delete;

    // The index of the stored entry, or -1 when the table cannot grow or has no free entry.
    int Add(CObject* pObject, int nValue, const RECT* pRect);
    // 10 more entries; 0, or 1 when the allocation fails (the table is unchanged).
    int Grow();
    // The object of a used entry; null for an index outside the table or a free entry.
    CObject* GetAt(int nIndex) const;
    int GetCapacity() const { return m_nCapacity; }
    int GetUsed() const { return m_nUsed; }
    // Frees the entries (not the objects they point to).
    void FreeAll();

private:
    std::unique_ptr<Entry[]> m_pEntries;
    int m_nCapacity = 0;
    int m_nUsed = 0;
};

class FOProxyBitmapEntry : public CObject {
public:
    FOProxyBitmapEntry() = default;
    ~FOProxyBitmapEntry() override;
    FOProxyBitmapEntry(const FOProxyBitmapEntry&) = delete;
    FOProxyBitmapEntry& operator=(const FOProxyBitmapEntry&) = delete;

    // The entry's bitmap, created empty on first access.
    CBitmap* GetBitmap();
    // The bitmap as a one-image list with pure red see-through, made on first access (empty
    // without a bitmap).
    CImageList* GetImageList();

    std::unique_ptr<CBitmap> m_pBitmap;
    std::unique_ptr<CImageList> m_pImageList;
    UINT m_nResourceId = 0;
    CString m_strResourceName;
};

class FOProxyImageListEntry : public CObject {
public:
    FOProxyImageListEntry();
    ~FOProxyImageListEntry() override;
    FOProxyImageListEntry(const FOProxyImageListEntry&) = delete;
    FOProxyImageListEntry& operator=(const FOProxyImageListEntry&) = delete;

    // The entry's image list, created empty on first access.
    CImageList* GetImageList();

    std::unique_ptr<CImageList> m_pImageList;
    UINT m_nBitmapId = 0;
    int m_nCellWidth = 0;
    COLORREF m_crMask = 0;
};
