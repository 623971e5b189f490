// Hexadecimal digits and the "_xHHHH_" escape of one code unit, for any string of code units.
#pragma once

#include <cstddef>
#include <type_traits>

// The value of a hexadecimal digit, or -1.
constexpr int AfxHexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

// The code unit written by an escape "_xHHHH_" at i of s, or -1.
template <class String>
long AfxUnitEscapeAt(const String& s, std::size_t i)
{
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_')
        return -1;
    long v = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int d = AfxHexDigit(static_cast<char32_t>(static_cast<std::make_unsigned_t<typename String::value_type>>(s[k])));
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}
