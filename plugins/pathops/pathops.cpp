// pathops: six file and directory operations over the Windows ANSI file
// calls and stdio. Paths are passed through unchanged.
#include "pathops.h"

#include <stdio.h>
#include <string.h>

namespace {

const PluginFunction FUNCTIONS[] = {
    {"RemoveFile", fRemoveFile}, {"RenameFile", fRenameFile}, {"MoveFile", fMoveFile},
    {"CopyFile", fCopyFile},     {"MakeDir", fMakeDir},       {"RemoveDir", fRemoveDir},
    {NULL, NULL},
};

const int COPY_CHUNK = 256;

// True when both paths name one existing file, however they are spelled
// (case, relative parts, links): opening the destination for writing would
// then truncate the source before a byte of it is read.
bool SameFile(const char *a, const char *b) {
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE ha = CreateFileA(a, 0, share, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (ha == INVALID_HANDLE_VALUE) {
    return false;
  }
  HANDLE hb = CreateFileA(b, 0, share, NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  bool same = false;
  if (hb != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (GetFileInformationByHandle(ha, &ia) && GetFileInformationByHandle(hb, &ib)) {
      same = ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
             ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
    }
    CloseHandle(hb);
  }
  CloseHandle(ha);
  return same;
}

// Copies source to destination in 256-byte chunks. The end-of-file test comes
// before each read, so the chunk that reaches the end is still written and the
// next pass ends the copy. A failed read or write removes the partial copy.
int CopyFileBytes(const char *source, const char *destination) {
  FILE *in = fopen(source, "rb");
  if (in == NULL) {
    return -1;
  }
  if (SameFile(source, destination)) {
    fclose(in);
    return -1;
  }
  FILE *out = fopen(destination, "wb");
  if (out == NULL) {
    fclose(in);
    return -1;
  }
  char buffer[COPY_CHUNK];
  for (;;) {
    memset(buffer, 0, sizeof buffer);
    if (feof(in)) {
      fclose(in);
      fclose(out);
      return 0;
    }
    size_t got = fread(buffer, 1, sizeof buffer, in);
    if (ferror(in)) {
      break;
    }
    fwrite(buffer, 1, got, out);
    if (ferror(out)) {
      break;
    }
  }
  fclose(in);
  fclose(out);
  DeleteFileA(destination);
  return -1;
}

}  // namespace

PLUGIN_EXPORT const PluginFunction *__cdecl InquireFunction(void) { return FUNCTIONS; }

PLUGIN_EXPORT int __cdecl fRemoveFile(char **args) { return DeleteFileA(args[0]) ? 0 : -1; }

// Renames or moves a file or a directory; refuses when the new path exists.
PLUGIN_EXPORT int __cdecl fRenameFile(char **args) {
  return MoveFileA(args[0], args[1]) ? 0 : -1;
}

// Copy, then delete the source: -1 after a good copy means the source stayed.
PLUGIN_EXPORT int __cdecl fMoveFile(char **args) {
  if (CopyFileBytes(args[0], args[1]) != 0) {
    return -1;
  }
  return fRemoveFile(args);
}

PLUGIN_EXPORT int __cdecl fCopyFile(char **args) { return CopyFileBytes(args[0], args[1]); }

PLUGIN_EXPORT int __cdecl fMakeDir(char **args) {
  CreateDirectoryA(args[0], NULL);
  return 0;
}

// Removes only an empty directory.
PLUGIN_EXPORT int __cdecl fRemoveDir(char **args) {
  RemoveDirectoryA(args[0]);
  return 0;
}
