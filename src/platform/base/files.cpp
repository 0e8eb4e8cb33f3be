/*
 * Reads whole files through C stdio and answers questions about paths, by string work alone or by
 * asking the system, with no state kept between calls.
 */
#include "platform/base/files.h"

#include <sys/stat.h>

#include <cstdio>

bool readWholeFile(const std::string& path, std::string& text, size_t limit) {
    text.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[4096];
    size_t got;
    bool ok = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Subtracting cannot wrap, as text never grows past limit; got + text.size() could
        // overflow.
        if (got > limit - text.size()) {
            ok = false;
            break;
        }
        text.append(buffer, got);
    }
    if (std::ferror(file)) ok = false;
    std::fclose(file);
    return ok;
}

std::string folderOfPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool pathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}
