// The stand-in's file calls over POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "windows.h"

extern "C" {

BOOL DeleteFileA(LPCSTR path) { return unlink(path) == 0; }

// An existing newPath makes the move fail with FALSE before anything changes, because POSIX rename
// would silently replace a file there. lstat also counts a dangling symbolic link as taken.
BOOL MoveFileA(LPCSTR existing, LPCSTR newPath) {
  struct stat st;
  if (lstat(newPath, &st) == 0) {
    return FALSE;
  }
  return std::rename(existing, newPath) == 0;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) { return mkdir(path, 0777) == 0; }

BOOL RemoveDirectoryA(LPCSTR path) { return rmdir(path) == 0; }

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD, HANDLE) {
  if (access != 0 || disposition != OPEN_EXISTING) {
    return INVALID_HANDLE_VALUE;
  }
  // O_PATH names the file without opening its contents, so directories work too and no read
  // permission on the file is needed.
  int fd = open(path, O_PATH | O_CLOEXEC);
  return fd < 0 ? INVALID_HANDLE_VALUE : (HANDLE)(intptr_t)fd;
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION *info) {
  struct stat st;
  if (fstat((int)(intptr_t)file, &st) != 0) {
    return FALSE;
  }
  info->dwVolumeSerialNumber = (DWORD)st.st_dev;
  // A 64-bit inode is split in halves: 0x100000002 gives high 1 and low 2.
  info->nFileIndexHigh = (DWORD)((uint64_t)st.st_ino >> 32);
  info->nFileIndexLow = (DWORD)st.st_ino;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) { return close((int)(intptr_t)handle) == 0; }
}
