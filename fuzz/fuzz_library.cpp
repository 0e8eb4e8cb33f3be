// Feeds arbitrary bytes to the library reader as SAVEFWS.DTA in a scratch
// directory: count, descriptions, records, a delete and the list drawn
// headless. Any crash or sanitizer report is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "headless_screen.h"
#include "library/library_file.h"
#include "platform/screen/graphics.h"
#include "screens/file/file_screen.h"
#include "state/state.h"

namespace {

void writeLibrary(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(LIBRARY_FILE_NAME, "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/fletchwise-fuzz-library-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
    // The "Cannot open file" messages are not findings.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    if (!openHeadlessScreen()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeLibrary(data, size);
    int64_t count = -1;
    if (countLibraryRecords(count) != LIBRARY_DONE || count < 0) std::abort();
    const int64_t numbers[] = {-1, 0, 1, 2, count, count + 1, 200, 32767, 32768};
    for (int64_t n : numbers) {
        std::string description;
        readLibraryDescription(n, description);
        if (description.size() > DESCRIPTION_SIZE - 1) std::abort();  // fits the set-up's name
        readLibraryRecord(n, arrowSetup, makeSetup);
    }
    drawLibraryList();
    // A delete only ever removes bytes.
    deleteLibraryRecord(1 + static_cast<int>(size % 3));
    FILE* file = std::fopen(LIBRARY_FILE_NAME, "rb");
    if (file == nullptr) std::abort();
    std::fseek(file, 0, SEEK_END);
    long after = std::ftell(file);
    std::fclose(file);
    if (after < 0 || static_cast<size_t>(after) > size) std::abort();
    countLibraryRecords(count);
    drawLibraryList();
    return 0;
}
