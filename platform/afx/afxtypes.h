/*
 * Lets Windows-style source compile where long is 64 bits, by giving each Windows name a type of
 * the width that source expects. Message parameters follow the pointer size, and text is held in
 * 16-bit code units, which is why literals need the prefix added by _T. The packing helpers and
 * their extractors are counterparts built from masks and shifts, usable in constant expressions.
 */
#pragma once
// Win32 scalar types, constants and small helpers the system's code is written against.
#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using FLOAT = float;
using DOUBLE = double;
// 64-bit values are long long, as on Windows (long is 64-bit here but 32-bit there).
using LONGLONG = long long;
using ULONGLONG = unsigned long long;
using INT64 = long long;
using UINT64 = unsigned long long;
// A macro and not an alias, because "unsigned __int64" must also compile.
#define __int64 long long
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;

using TCHAR = char16_t;
using WCHAR = char16_t;
using LPTSTR = TCHAR*;
using LPCTSTR = const TCHAR*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

// The argument is pasted unexpanded, so it must be a literal: _T("a") becomes u"a", while a macro
// name would turn into another identifier.
#define _T(x) u##x
#define __T(x) u##x
#define _TEXT(x) u##x
// Right for a true array; a pointer would give its own size divided by the element's.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))

struct __POSITION {};
using POSITION = __POSITION*;
// A marker distinct from null, so "before the first" and "no position" can be told apart.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

#include <cassert>
#define ASSERT(f) assert(f)
// The expression is evaluated in every build, while ASSERT drops it under NDEBUG. Work with side
// effects therefore belongs here, though its result is not tested.
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
// The arguments vanish unevaluated, so they must not carry needed side effects.
#define TRACE(...) ((void)0)
#define UNUSED_ALWAYS(x) ((void)(x))

// Red lies in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Components are masked and not
// clamped, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
constexpr COLORREF PALETTERGB(int r, int g, int b) { return 0x02000000u | RGB(r, g, b); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr WORD MAKEWORD(int lo, int hi) { return static_cast<WORD>((lo & 0xFF) | ((hi & 0xFF) << 8)); }
// The masks stop a negative low half from spilling into the high one: MAKELONG(-1, 2) is
// 0x0002FFFF.
constexpr LONG MAKELONG(int lo, int hi)
{
    return static_cast<LONG>(static_cast<DWORD>(lo & 0xFFFF) | (static_cast<DWORD>(hi & 0xFFFF) << 16));
}
// Going through DWORD clears the upper half of a 64-bit result, even when the high word has its
// top bit set.
constexpr LPARAM MAKELPARAM(int lo, int hi) { return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr WPARAM MAKEWPARAM(int lo, int hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
// The cast to short brings the sign back: a low word of 0xFFFB is -5.
constexpr short GET_X_LPARAM(LPARAM l) { return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(l))); }
constexpr short GET_Y_LPARAM(LPARAM l) { return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(l))); }

// a * b / c with the 64-bit intermediate and rounding half away from zero; -1 when c is 0
// or the result does not fit in an int.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;
