// files_web.cpp: the page's files for the game. Before start-up the page fetched dico.txt and
// the pictures from beside itself (pre.js); they are held by the page, and this reads them.
// No file system of Emscripten's is linked in: the game only ever opens and reads files.
#include <cstdint>

#include "toolkit/files.h"

// Implemented in files_web.js. Names go over as UTF-16 code units with their count.
extern "C" {
int GbOpenFile(const char16_t* name, int length);
double GbFileSize(int handle);
double GbReadFile(int handle, void* buffer, double size);
void GbCloseFile(int handle);
}

// The page's own folder: the fetched files' names are relative to it.
std::u16string TkWorkingDirectory() { return u"/"; }

// The page holds only the files it fetched: any other name is absent.
int TkOpenFile(const std::u16string& path, TkOpenFault* fault) {
    const int handle = GbOpenFile(path.data(), static_cast<int>(path.size()));
    if (handle < 0 && fault) *fault = TkOpenFault::Absent;
    return handle;
}

long long TkReadFile(int handle, void* buffer, size_t size) {
    return static_cast<long long>(GbReadFile(handle, buffer, static_cast<double>(size)));
}

long long TkFileSize(int handle) { return static_cast<long long>(GbFileSize(handle)); }

void TkCloseFile(int handle) { GbCloseFile(handle); }
