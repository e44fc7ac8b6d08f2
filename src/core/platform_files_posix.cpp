// The file operations natively. rename() ignores the mode of the file it replaces: a file
// without any write permission is refused here as Windows refuses a read-only one, so that both
// builds keep a write-protected file alike, whoever runs them.
#include "core/platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rs::platform {

std::FILE* createNewFile(const char* path) {
    // unlink removes a link, not its target; a folder stays and makes the open below fail.
    unlink(path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "w");
    if (file == nullptr) close(fd);
    return file;
}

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
