#pragma once
// Puts a value in place for the life of the guard and the one that was there back on every exit
// path (a failed assertion, an exception): hook slots, installed functions, limits, settings.
//   ScopedRestore<Hooks*> g(g_pHooks, &mine);                     a slot of its own
//   ScopedRestore<int> g(&GetLimit, &SetLimit, 500);               a getter and a setter
//   ScopedRestore<const Hooks*> g(&SetHooks, &mine, nullptr);      a setter, and what to put back
//   ScopedRestore<Runner> g(Swap, &mine);                          a setter giving back the old one
#include <functional>
#include <type_traits>
#include <utility>

template <typename T>
class ScopedRestore {
public:
    ScopedRestore(T& slot, T value) : m_set([&slot](const T& v) { slot = v; }), m_old(slot) { slot = std::move(value); }

    template <typename Get, typename Set,
              typename = decltype(std::declval<Set>()(std::declval<T>())), typename = decltype(T(std::declval<Get>()()))>
    ScopedRestore(Get get, Set set, T value) : m_set(std::move(set)), m_old(get())
    {
        m_set(value);
    }

    template <typename Set, typename = decltype(std::declval<Set>()(std::declval<T>()))>
    ScopedRestore(Set set, T value, T old) : m_set(std::move(set)), m_old(std::move(old))
    {
        m_set(value);
    }

    template <typename Set, typename = std::enable_if_t<std::is_convertible_v<std::invoke_result_t<Set, T>, T>>,
              typename = void>
    ScopedRestore(Set set, T value) : m_set([set](const T& v) { set(v); }), m_old(set(std::move(value)))
    {
    }

    ~ScopedRestore() { m_set(m_old); }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
    std::function<void(const T&)> m_set;
    T m_old;
};
