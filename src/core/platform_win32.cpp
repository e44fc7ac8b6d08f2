#include "core/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>

namespace rs::platform {

std::uint32_t tickCount() {
    return GetTickCount();
}

std::uint64_t highResolutionCount() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<std::uint64_t>(count.QuadPart);
}

std::uint64_t highResolutionFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint64_t>(frequency.QuadPart);
}

std::int64_t calendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::tm localTime(std::int64_t seconds) {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(seconds);
    localtime_s(&out, &t);
    return out;
}

bool flushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

namespace {
// The C library opens narrow paths in the ANSI code page; the wide API sees the same names.
std::wstring widePath(const char* path) {
    const int size = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, out.data(), size);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}
} // namespace

namespace {
// True when the path names a file of its own, not a link to another: Wine shows a Unix link as an
// ordinary file, and deleting it there deletes what it names. False on any failure.
bool isFileItself(const std::wstring& name) {
    wchar_t full[MAX_PATH * 2];
    const DWORD fullSize = GetFullPathNameW(name.c_str(), MAX_PATH * 2, full, nullptr);
    if (fullSize == 0 || fullSize >= MAX_PATH * 2) return false;
    const HANDLE handle = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    wchar_t target[MAX_PATH * 2];
    const DWORD finalSize =
        GetFinalPathNameByHandleW(handle, target, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(handle);
    if (finalSize == 0 || finalSize >= MAX_PATH * 2) return false;
    const wchar_t* resolved = target;
    if (std::wcsncmp(resolved, L"\\\\?\\", 4) == 0) resolved += 4;
    return _wcsicmp(resolved, full) == 0;
}
} // namespace

std::FILE* createNewFile(const char* path) {
    const std::wstring name = widePath(path);
    if (name.empty()) return nullptr;
    // A file of that name left behind is removed; a link is left alone (the create below then
    // fails): deleting it may delete what it names.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && isFileItself(name))
        DeleteFileW(name.c_str());
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // Text mode, as fopen's "w": line feeds are written as CR LF.
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_TEXT);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "w");
    if (file == nullptr) _close(fd);
    return file;
}

bool replaceFile(const char* from, const char* to) {
    const std::wstring source = widePath(from);
    const std::wstring target = widePath(to);
    if (source.empty() || target.empty()) return false;
    // NTFS refuses to replace a read-only file, other file systems (and Wine) need not: asked
    // first, so that every one keeps it.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    // Write-through: back only once the move is on disk.
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           0;
}

} // namespace rs::platform
