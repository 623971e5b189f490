#pragma once
// Up to N elements on the stack, more on the heap.
#include <array>
#include <cstddef>
#include <vector>

template <class T, std::size_t N = 32>
class SmallBuffer {
public:
    explicit SmallBuffer(std::size_t n)
    {
        if (n > N) {
            m_heap.resize(n);
            m_p = m_heap.data();
        } else {
            m_p = m_stack.data();
        }
    }
    T* data() { return m_p; }
    T& operator[](std::size_t i) { return m_p[i]; }

private:
    std::array<T, N> m_stack{};
    std::vector<T> m_heap;
    T* m_p;
};
