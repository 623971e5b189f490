#pragma once
// Integer steps of geometry that saturate at the int range instead of overflowing, for
// coordinates as large as a file can state.
#include <algorithm>
#include <climits>
#include <type_traits>

// a + b and a - b held in the int range.
template <class A, class B>
constexpr int FOAddClamped(A a, B b)
{
    static_assert(std::is_integral_v<A> && std::is_integral_v<B>, "integer coordinates");
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + static_cast<long long>(b), INT_MIN, INT_MAX));
}
template <class A, class B>
constexpr int FOSubClamped(A a, B b)
{
    static_assert(std::is_integral_v<A> && std::is_integral_v<B>, "integer coordinates");
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - static_cast<long long>(b), INT_MIN, INT_MAX));
}
// The middle of two integers, rounded toward zero as (a + b) / 2 is.
template <class A, class B>
constexpr int FOMidClamped(A a, B b)
{
    static_assert(std::is_integral_v<A> && std::is_integral_v<B>, "integer coordinates");
    return static_cast<int>((static_cast<long long>(a) + static_cast<long long>(b)) / 2);
}
