/*
 * Opens a library, then looks up the names in order and copies each address into the caller's
 * pointer. If a name is missing, the pointers filled so far are zeroed before the library closes,
 * so none is left dangling. On success the handle stays open, because the pointers lead into the
 * library.
 */
#include "platform/base/shared_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

static_assert(sizeof(void*) == sizeof(void (*)()), "function pointers fit where dlsym puts them");

bool loadSharedLibrary(const char* soname, const char* missing, const LibraryFunction* functions, size_t count) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "fletchwise: %s: %s\n", missing, dlerror());
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        void* symbol = dlsym(handle, functions[i].name);
        if (symbol == nullptr) {
            std::fprintf(stderr, "fletchwise: %s: %s lacks %s\n", missing, soname, functions[i].name);
            for (size_t j = 0; j < i; ++j) std::memset(functions[j].pointer, 0, sizeof symbol);
            dlclose(handle);
            return false;
        }
        // POSIX makes an object pointer from dlsym a function pointer.
        std::memcpy(functions[i].pointer, &symbol, sizeof symbol);
    }
    return true;
}
