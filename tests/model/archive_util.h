#pragma once
// Stores an object's Serialize output in memory and reads it back.
#include "archive.h"
#include "file.h"

#include <functional>
#include <vector>

inline std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.GetBytes();
}

inline void Load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Little-endian int32 and byte writers for hand-made archives.
inline void PutLong(std::vector<BYTE>& v, LONG x)
{
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>((static_cast<DWORD>(x) >> (8 * i)) & 0xFF));
}
