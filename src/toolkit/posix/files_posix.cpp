// files_posix.cpp: the working directory and file reading on POSIX systems.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/files.h"
#include "text/utf.h"

namespace {

// The working directory as TkWorkingDirectory last told it, with a descriptor of it: a name
// under it is opened relative to the descriptor, so that it opens whatever the length of the
// directory's own name (the kernel refuses whole names of PATH_MAX bytes or more).
struct WorkingDirectory {
    std::string name;  // UTF-8, ending in '/'
    int fd = -1;
};
WorkingDirectory& Recorded() {
    static WorkingDirectory w;
    return w;
}

#ifdef O_PATH
constexpr int DIRECTORY_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;  // needs no read access
#else
constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Asks the system to supply the pages of this memory, which a read is about to fill, in one go;
// only whole pages inside the range are affected.
void PrepareWrite(void* start, size_t size) {
#ifdef __linux__
    // Linux 5.14 and later fault the whole range in at once, which costs far less than one trap
    // per page at first write; older kernels refuse the advice, and the pages come as written.
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t begin = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(start) + size) & ~(page - 1);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace

std::u16string TkWorkingDirectory() {
    WorkingDirectory& w = Recorded();
    if (w.fd >= 0) close(w.fd);
    w = WorkingDirectory{};
    std::vector<char> buffer(PATH_MAX + 1);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return std::u16string();
        buffer.resize(buffer.size() * 2);
    }
    std::string dir(buffer.data());
    std::u16string out;
    // A directory whose name is not UTF-8 cannot be spelled in UTF-16; leave it unknown, so that
    // files are looked up relative to the working directory itself.
    if (!AppendUtf8AsUtf16(reinterpret_cast<const uint8_t*>(dir.data()), dir.size(), out))
        return std::u16string();
    if (out.empty() || out.back() != u'/') out += u'/';
    if (dir.empty() || dir.back() != '/') dir += '/';
    w.name = dir;
    w.fd = open(".", DIRECTORY_FLAGS);
    return out;
}

int TkOpenFile(const std::u16string& path, TkOpenFault* fault) {
    std::string name = ToUtf8(path);
    const WorkingDirectory& w = Recorded();
    int dir = AT_FDCWD;
    if (w.fd >= 0 && name.size() > w.name.size() && name.compare(0, w.name.size(), w.name) == 0) {
        dir = w.fd;
        name.erase(0, w.name.size());
    }
    // O_NONBLOCK so that a FIFO under the name cannot block the opening; only a regular file
    // is read, never a FIFO, a device such as /dev/zero or a directory.
    int fd = openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (fault) {
            *fault = errno == ENOENT || errno == ENOTDIR ? TkOpenFault::Absent
                     : errno == EISDIR                  ? TkOpenFault::NotAFile
                                                        : TkOpenFault::Unreadable;
        }
        return -1;
    }
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        if (fault) *fault = known ? TkOpenFault::NotAFile : TkOpenFault::Unreadable;
        close(fd);
        return -1;
    }
    return fd;
}

long long TkReadFile(int handle, void* buffer, size_t size) {
    PrepareWrite(buffer, size);
    for (;;) {
        ssize_t got = read(handle, buffer, size);
        if (got >= 0) return got;
        if (errno != EINTR) return -1;
    }
}

long long TkFileSize(int handle) {
    struct stat st;
    if (fstat(handle, &st) != 0) return -1;
    return st.st_size;
}

void TkCloseFile(int handle) { close(handle); }
