// Shared libraries loaded when first wanted, so a run that does not need
// them (headless, nothing printed) maps none of their pages.
#pragma once

#include <cstddef>

// One function to take from a library: its name, and the function pointer
// (of any type) it fills.
struct LibraryFunction {
    const char* name;
    void* pointer;  // the address of the function pointer
};

// Opens the library by soname and fills every pointer. False, with
// "fletchwise: <missing>: ..." on standard error, when the library is not
// there or lacks a function; the pointers are then left null.
bool loadSharedLibrary(const char* soname, const char* missing, const LibraryFunction* functions, size_t count);
