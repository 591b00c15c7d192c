// files_win32.cpp: the working directory and file reading on Windows, with UTF-16 paths.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <climits>
#include <string>

#include "toolkit/files.h"
#include "toolkit/win32/wide.h"

std::u16string TkWorkingDirectory() {
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return std::u16string();
    std::wstring buffer(needed, L'\0');
    DWORD got = GetCurrentDirectoryW(needed, buffer.data());
    // The directory may have changed length in between; then it cannot be told reliably.
    if (got == 0 || got >= needed) return std::u16string();
    std::u16string dir = Utf16(std::wstring_view(buffer.data(), got));
    if (dir.back() != u'\\') dir += u'\\';  // a drive's root already ends in one
    return dir;
}

// Windows refuses a name of MAX_PATH characters or more unless it is in the \\?\ form, which
// the system passes on as it is (unless long paths are enabled for the machine as well as in
// the manifest). A name built from the working directory is absolute and already normalised,
// so it can take that form unchanged.
static std::wstring LongForm(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0) return path;
    if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
    if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
    return path;
}

int TkOpenFile(const std::u16string& path, TkOpenFault* fault) {
    std::wstring wide = LongForm(Wide(path));
    int fd = -1;
    if (const errno_t error = _wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT,
                                        _SH_DENYNO, 0)) {
        if (fault) {
            // Windows refuses a directory as it refuses a file without access.
            const DWORD attributes = GetFileAttributesW(wide.c_str());
            *fault = error == ENOENT ? TkOpenFault::Absent
                     : attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                         ? TkOpenFault::NotAFile
                         : TkOpenFault::Unreadable;
        }
        return -1;
    }
    struct _stat64 st;
    // Only a regular file is read: never a directory (Windows refuses those here already) nor a
    // device such as CON or NUL.
    const bool known = _fstat64(fd, &st) == 0;
    if (!known || (st.st_mode & _S_IFMT) != _S_IFREG) {
        if (fault) *fault = known ? TkOpenFault::NotAFile : TkOpenFault::Unreadable;
        _close(fd);
        return -1;
    }
    return fd;
}

long long TkReadFile(int handle, void* buffer, size_t size) {
    unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    return _read(handle, buffer, count);
}

long long TkFileSize(int handle) {
    struct _stat64 st;
    if (_fstat64(handle, &st) != 0) return -1;
    return st.st_size;
}

void TkCloseFile(int handle) { _close(handle); }
