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

// Declares, where it stands (an unnamed namespace), a pointer named as each
// function of the X-macro list LIST, so calls there find the pointers before
// the library's own declarations, and bool LOADER() that fills them from
// SONAME on its first call: false when the library is missing or lacks a
// function (MISSING says what the program then goes without).
#define FLETCHWISE_SHARED_LIBRARY(LOADER, SONAME, MISSING, LIST)                                                    \
    LIST(FLETCHWISE_LIBRARY_POINTER)                                                                                \
    bool LOADER() {                                                                                                 \
        static const LibraryFunction entries[] = {LIST(FLETCHWISE_LIBRARY_ENTRY)};                                  \
        static const bool loaded = loadSharedLibrary(SONAME, MISSING, entries, sizeof entries / sizeof entries[0]); \
        return loaded;                                                                                              \
    }
#define FLETCHWISE_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define FLETCHWISE_LIBRARY_ENTRY(name) {#name, &name},
