// files.h: the working directory and reading files, the platform half of the toolkit contract.
//
// One implementation is linked into each program: toolkit/posix/files_posix.cpp,
// toolkit/win32/files_win32.cpp or toolkit/web/files_web.cpp. Paths are UTF-16; each
// implementation converts at its edge.
#pragma once

#include <cstddef>
#include <string>

// The process's current working directory, ending in the platform's path separator, so that a
// file name can be appended as it is; an empty text when the directory cannot be told (names
// then resolve against the working directory itself).
std::u16string TkWorkingDirectory();
// Why a file could not be opened: nothing under the name, something that is not a regular file
// (a directory, a device, a FIFO), or a file that is there but refused (no access, an error).
enum class TkOpenFault { Absent, NotAFile, Unreadable };
// Opens a regular file for reading; returns a handle >= 0, or -1 when it cannot be opened, and
// then sets `fault`, when given, to why.
int TkOpenFile(const std::u16string& path, TkOpenFault* fault = nullptr);
// Reads up to `size` bytes; returns the count read, 0 at the end of the file, -1 on error.
long long TkReadFile(int handle, void* buffer, size_t size);
// The file's size in bytes, or -1 when unknown.
long long TkFileSize(int handle);
void TkCloseFile(int handle);
