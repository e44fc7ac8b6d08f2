// The file operations natively. rename() ignores the mode of the file it replaces; a file
// without write permission is refused as Windows refuses a read-only one, so both builds keep
// a player's write-protected file alike (and root, who may write anything, is no exception).
#include "core/platform.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rs::platform {

bool flushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool replaceFile(const char* from, const char* to) {
    struct stat existing {};
    if (stat(to, &existing) == 0 && (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        return false;
    }
    return std::rename(from, to) == 0;
}

} // namespace rs::platform
