// Array allocation for the character builders: no exceptions, so a failed
// allocation is a null pointer the caller reports through ShowError.
#pragma once

#include <cstddef>
#include <new>

constexpr const char* kErrorAllocation = "Unable to allocate memory!";

// Value-initialised array of count elements. An empty request leaves the
// array absent and succeeds; false only when memory ran out.
template <typename T>
bool AllocateArray(T*& out, size_t count) {
    out = nullptr;
    if (count == 0) return true;
    out = new (std::nothrow) T[count]();
    return out != nullptr;
}

template <typename T>
void FreeArray(T*& array) {
    delete[] array;
    array = nullptr;
}
