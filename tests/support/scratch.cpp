/*
 * File helpers for tests. Both folder makers delete what an earlier run left under the same name,
 * so two tests sharing a name would wipe each other's files.
 */
#include "scratch.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "child.h"

namespace fs = std::filesystem;

std::string makeScratchDir(const std::string& name) {
    fs::path dir = fs::path(FLETCHWISE_TEST_TMP) / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    // Without an error code this throws when the folder cannot be made, whereas a failed removal
    // above is passed over.
    fs::create_directories(dir);
    return dir.string();
}

std::string makeScratchDirFor(int userId, const std::string& name) {
    // A negative userId means no other user, so the build tree will do.
    if (userId < 0 || reachableScratch().empty()) return makeScratchDir(name);
    fs::path dir = fs::path(reachableScratch()) / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir.string();
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) {
    return fs::exists(path);
}

// "a\nb\n" grows from 4 to 6 characters; a CR already there is kept and gets another.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
