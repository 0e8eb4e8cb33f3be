// Scratch folders and whole files for the tests: nothing of the program, so
// the calculations' tests use them without the platform.
#pragma once

#include <string>

// A fresh, empty directory for one test under the build tree.
std::string makeScratchDir(const std::string& name);
// The same for a test that runs the program as userId (see
// unprivilegedUser): another user may not reach the build tree (a clone in
// a folder only its owner may enter), so for one the directory lies in the
// child runner's reachable folder, removed when the test process ends.
std::string makeScratchDirFor(int userId, const std::string& name);
void writeFile(const std::string& path, const std::string& contents);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Text with every LF as CR LF, as text mode writes it to disk or a printer.
std::string withCrLf(const std::string& text);
