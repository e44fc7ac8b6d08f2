// The file operations natively. rename() ignores the mode of the file it replaces: a file
// without any write permission is refused here as Windows refuses a read-only one, so that both
// builds keep a write-protected file alike, whoever runs them.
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
