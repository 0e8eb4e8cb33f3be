// Whole files of the host's file system, read at once.
#pragma once

#include <cstddef>
#include <string>

// Reads the file at path, bytes as they are, into text (emptied first).
// False when it cannot be opened or read, or holds more than limit bytes.
bool readWholeFile(const std::string& path, std::string& text, size_t limit = static_cast<size_t>(-1));
