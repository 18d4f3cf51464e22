// The allocation hook of the benchmarks: glibc's own allocator underneath,
// a count on top while counting is on. Every way into the heap is counted:
// malloc, calloc, realloc and the aligned forms (memalign, posix_memalign,
// aligned_alloc, valloc, pvalloc), so aligned operator new is seen too.
#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<bool> onlyOneThread{false};
std::atomic<long> allocations{0};
thread_local bool countedThread = false;

void Count() {
    if (!counting.load(std::memory_order_relaxed)) return;
    if (onlyOneThread.load(std::memory_order_relaxed) && !countedThread) return;
    allocations.fetch_add(1, std::memory_order_relaxed);
}

bool IsPowerOfTwo(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

extern "C" void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
    Count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}
extern "C" void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size) {
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
extern "C" void* valloc(size_t size) {
    Count();
    return __libc_memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}
extern "C" void* pvalloc(size_t size) {
    Count();
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return __libc_memalign(page, (size + page - 1) / page * page);
}

void StartCountingAllocations(CountedThreads threads) {
    allocations = 0;
    onlyOneThread = threads == CountedThreads::ThisThread;
    countedThread = true;
    counting = true;
}

long StopCountingAllocations() {
    counting = false;
    return allocations.load();
}
