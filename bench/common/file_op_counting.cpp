// The file operations the plug-in can make, counted (allocation_counts.h): linked with
// -Wl,--wrap for each, so that only the code linked into the binary, the plug-in's, is counted.
#include "allocation_counts.h"

#include <cstdio>
#include <unistd.h>

extern "C" {

std::FILE* __real_fopen(const char* path, const char* mode);
std::size_t __real_fwrite(const void* data, std::size_t size, std::size_t count, std::FILE* file);
int __real_fflush(std::FILE* file);
int __real_fclose(std::FILE* file);
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);

std::FILE* __wrap_fopen(const char* path, const char* mode) {
    bench::fileOperationCounted();
    return __real_fopen(path, mode);
}

std::size_t __wrap_fwrite(const void* data, std::size_t size, std::size_t count, std::FILE* file) {
    bench::fileOperationCounted();
    return __real_fwrite(data, size, count, file);
}

int __wrap_fflush(std::FILE* file) {
    bench::fileOperationCounted();
    return __real_fflush(file);
}

int __wrap_fclose(std::FILE* file) {
    bench::fileOperationCounted();
    return __real_fclose(file);
}

int __wrap_fsync(int fd) {
    bench::fileOperationCounted();
    return __real_fsync(fd);
}

int __wrap_rename(const char* from, const char* to) {
    bench::fileOperationCounted();
    return __real_rename(from, to);
}

} // extern "C"
