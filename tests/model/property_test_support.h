#pragma once
// Archive helpers for the property tests: store into bytes, load from bytes.
#include "archive.h"
#include "file.h"

#include <functional>
#include <vector>

inline std::vector<BYTE> StoreBytes(const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return file.GetBytes();
}

inline void LoadBytes(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

// Little-endian byte builders for expected archives.
struct Bytes {
    std::vector<BYTE> v;
    Bytes& i32(int n)
    {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<BYTE>((static_cast<unsigned>(n) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& u16(unsigned n)
    {
        v.push_back(static_cast<BYTE>(n & 0xFF));
        v.push_back(static_cast<BYTE>((n >> 8) & 0xFF));
        return *this;
    }
    Bytes& u8(unsigned n)
    {
        v.push_back(static_cast<BYTE>(n));
        return *this;
    }
    Bytes& raw(const void* p, std::size_t n)
    {
        auto* b = static_cast<const BYTE*>(p);
        v.insert(v.end(), b, b + n);
        return *this;
    }
    Bytes& f32(float f) { return raw(&f, 4); }
    Bytes& f64(double d) { return raw(&d, 8); }
    // A short UTF-16 string in the archive's Unicode form: FF FE FF, length byte, code units.
    Bytes& str(const char16_t* s)
    {
        std::u16string t(s);
        u8(0xFF).u16(0xFFFE).u8(static_cast<unsigned>(t.size()));
        for (char16_t c : t)
            u16(c);
        return *this;
    }
    // A new class record: FFFF tag, schema, name length, name.
    Bytes& newClass(unsigned schema, const char* name)
    {
        std::string n(name);
        u16(0xFFFF).u16(schema).u16(static_cast<unsigned>(n.size()));
        return raw(n.data(), n.size());
    }
};
