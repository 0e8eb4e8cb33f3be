// Whole files of the host's file system, read at once.
#pragma once

#include <cstddef>
#include <string>

// Reads the file at path, bytes as they are, into text (emptied first).
// False when it cannot be opened or read, or holds more than limit bytes.
bool readWholeFile(const std::string& path, std::string& text, size_t limit = static_cast<size_t>(-1));
// The folder a path lies in: "." for a bare name, "/" for a name in the root.
std::string folderOfPath(const std::string& path);
// True when something (a file, a folder, ...) has that path.
bool pathExists(const std::string& path);
