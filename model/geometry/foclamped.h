#pragma once
// Integer steps of geometry that saturate at the int range instead of overflowing, for
// coordinates as large as a file can state.
#include <algorithm>
#include <climits>
#include <type_traits>

// A value held in the int range.
constexpr int FOClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// a + b and a - b held in the int range.
template <class A, class B>
constexpr int FOAddClamped(A a, B b)
{
    static_assert(std::is_integral_v<A> && std::is_integral_v<B>, "integer coordinates");
    return FOClampToInt(static_cast<long long>(a) + static_cast<long long>(b));
}
template <class A, class B>
constexpr int FOSubClamped(A a, B b)
{
    static_assert(std::is_integral_v<A> && std::is_integral_v<B>, "integer coordinates");
    return FOClampToInt(static_cast<long long>(a) - static_cast<long long>(b));
}
// The middle of two integers, rounded toward zero as (a + b) / 2 is.
template <class A, class B>
constexpr int FOMidClamped(A a, B b)
{
    static_assert(std::is_integral_v<A> && std::is_integral_v<B>, "integer coordinates");
    return static_cast<int>((static_cast<long long>(a) + static_cast<long long>(b)) / 2);
}
