#pragma once
// The largest single allocation made while a probe lives, as the address sanitizer's allocator
// sees it (every malloc and new, the libraries' own included). Without that allocator the probe
// sees nothing and Available() is false.
#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

class LargestAllocationProbe {
public:
    LargestAllocationProbe()
    {
        Largest().store(0);
        Active().store(Available());
    }
    ~LargestAllocationProbe() { Active().store(false); }
    LargestAllocationProbe(const LargestAllocationProbe&) = delete;
    LargestAllocationProbe& operator=(const LargestAllocationProbe&) = delete;

    // The hooks stay installed for the rest of the program (the allocator cannot remove them);
    // they record only while a probe lives.
    static bool Available()
    {
        static const bool bInstalled = __sanitizer_install_malloc_and_free_hooks &&
                                       __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        return bInstalled;
    }
    std::size_t Bytes() const { return Largest().load(); }

private:
    static std::atomic<bool>& Active()
    {
        static std::atomic<bool> b{false};
        return b;
    }
    static std::atomic<std::size_t>& Largest()
    {
        static std::atomic<std::size_t> n{0};
        return n;
    }
    static void OnMalloc(const volatile void*, std::size_t n)
    {
        if (!Active().load(std::memory_order_relaxed))
            return;
        std::size_t seen = Largest().load(std::memory_order_relaxed);
        while (n > seen && !Largest().compare_exchange_weak(seen, n)) {
        }
    }
    static void OnFree(const volatile void*) {}
};
