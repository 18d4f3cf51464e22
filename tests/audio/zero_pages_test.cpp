// Handing back pages that hold only zeros: what goes, what stays, and that
// every byte reads as it did before.
#include "zero_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

const size_t kPage = size_t(sysconf(_SC_PAGESIZE));

// A private anonymous mapping of its own, between two read-only pages so
// that the system does not merge it with a neighbour.
struct Mapping {
    uint8_t* whole = nullptr;
    uint8_t* bytes = nullptr;
    size_t size = 0;
    explicit Mapping(size_t pages) : size(pages * kPage) {
        void* p = mmap(nullptr, size + 2 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        whole = static_cast<uint8_t*>(p);
        mprotect(whole, kPage, PROT_READ);
        mprotect(whole + kPage + size, kPage, PROT_READ);
        bytes = whole + kPage;
    }
    ~Mapping() {
        if (whole != nullptr) munmap(whole, size + 2 * kPage);
    }
    uintptr_t Begin() const { return reinterpret_cast<uintptr_t>(bytes); }
    uintptr_t End() const { return Begin() + size; }
    bool Resident(size_t page) const {
        unsigned char state = 0;
        return mincore(bytes + page * kPage, kPage, &state) == 0 && (state & 1) != 0;
    }
};

// 'z' a page written with zeros (resident), 'x' one holding a byte that is
// not zero (at the start, the middle or the very end), '-' never touched.
size_t MarkedAt(size_t page) { return (page * 997) % kPage; }

void Fill(Mapping& m, const char* pages) {
    for (size_t i = 0; pages[i] != '\0'; ++i) {
        uint8_t* page = m.bytes + i * kPage;
        if (pages[i] == 'z') memset(page, 0, kPage);
        if (pages[i] == 'x') page[MarkedAt(i)] = uint8_t(i + 1);
    }
}

// Read only afterwards: reading an untouched page would bring it in.
bool ReadsAsFilled(const Mapping& m, const char* pages) {
    for (size_t i = 0; pages[i] != '\0'; ++i)
        for (size_t at = 0; at < kPage; ++at) {
            const uint8_t expected = pages[i] == 'x' && at == MarkedAt(i) ? uint8_t(i + 1) : 0;
            if (m.bytes[i * kPage + at] != expected) return false;
        }
    return true;
}

TEST(ZeroPages, OnlyResidentPagesOfZerosGoAndEveryByteReadsAsBefore) {
    struct Case {
        const char* pages;
    } cases[] = {
        {"zzzz"},      // all of it
        {"xzzx"},      // a run between two that stay
        {"zxzxz"},     // runs cut short by pages that stay, at both ends
        {"x--x"},      // untouched pages are neither read nor counted
        {"xxxx"},      // nothing
        {"z-zz-x-z"},  // everything at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        const size_t count = strlen(c.pages);
        Mapping m(count);
        ASSERT_NE(m.bytes, nullptr);
        Fill(m, c.pages);
        size_t zeroPages = 0;
        for (size_t i = 0; i < count; ++i) zeroPages += c.pages[i] == 'z';

        EXPECT_EQ(ReleaseZeroPages(m.Begin(), m.End()), zeroPages * kPage);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(m.Resident(i), c.pages[i] == 'x') << "page " << i;
        EXPECT_TRUE(ReadsAsFilled(m, c.pages));
    }
}

TEST(ZeroPages, OnlyWholePagesInsideTheRangeAreLookedAt) {
    Mapping m(4);
    ASSERT_NE(m.bytes, nullptr);
    Fill(m, "zzzz");
    // From the middle of page 0 to the middle of page 3: pages 1 and 2.
    EXPECT_EQ(ReleaseZeroPages(m.Begin() + kPage / 2, m.End() - kPage / 2), 2 * kPage);
    EXPECT_TRUE(m.Resident(0));
    EXPECT_TRUE(m.Resident(3));
    EXPECT_EQ(ReleaseZeroPages(m.Begin() + 1, m.Begin() + kPage), 0u);
}

TEST(ZeroPages, OnlyNewRegionsOfTheGivenSizeAreCleared) {
    static MemoryRegionList before, after;
    Mapping old(8);
    ASSERT_NE(old.bytes, nullptr);
    Fill(old, "zzzzzzzz");
    // A heap pool grows as the C library's do: the rest of its reserved
    // space is made writable, so the mapping after shares its start with
    // the one before, and other threads may be writing to it.
    Mapping pool(16);
    ASSERT_NE(pool.bytes, nullptr);
    ASSERT_EQ(mprotect(pool.bytes + 8 * kPage, 8 * kPage, PROT_NONE), 0);
    Fill(pool, "zzzzzzzz");
    ListAnonymousRegions(before);
    ASSERT_EQ(mprotect(pool.bytes + 8 * kPage, 8 * kPage, PROT_READ | PROT_WRITE), 0);
    Fill(pool, "zzzzzzzzzzzzzzzz");
    ASSERT_TRUE(before.complete);
    Mapping small(2), large(8);
    ASSERT_NE(small.bytes, nullptr);
    ASSERT_NE(large.bytes, nullptr);
    Fill(small, "zz");
    Fill(large, "zzxzzzzx");
    ListAnonymousRegions(after);
    ASSERT_TRUE(after.complete);

    EXPECT_EQ(ReleaseZeroPagesOfNewRegions(before, after, 4 * kPage), 6 * kPage);
    EXPECT_FALSE(large.Resident(0));
    EXPECT_TRUE(large.Resident(2));
    EXPECT_TRUE(small.Resident(0)) << "too small";
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(old.Resident(i)) << "a region that was there before, page " << i;
    for (size_t i = 0; i < 16; ++i) EXPECT_TRUE(pool.Resident(i)) << "a region that grew, page " << i;

    // A list that could not be read whole clears nothing.
    before.complete = false;
    Fill(large, "zz");
    EXPECT_EQ(ReleaseZeroPagesOfNewRegions(before, after, 0), 0u);
    EXPECT_TRUE(large.Resident(0));
}

}  // namespace
