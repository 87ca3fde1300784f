// A small stand-in for the Win32 calls the plug-ins use, so that they build
// and are tested natively on Linux. File calls work on the real file system
// over POSIX; dialog calls run against a scriptable fake (fake_dialogs.h).
// Only what the plug-ins need is here, with the meaning they rely on.
#ifndef VEK_WIN32_STANDIN_H
#define VEK_WIN32_STANDIN_H

#include <stddef.h>
#include <stdint.h>

#define WINAPI
#define CALLBACK
#define __cdecl

typedef int BOOL;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t INT_PTR;
typedef void *LPVOID;
typedef void *HANDLE;
typedef const char *LPCSTR;
typedef char *LPSTR;
typedef struct HWND__ *HWND;
typedef struct HINSTANCE__ *HINSTANCE;
typedef struct SECURITY_ATTRIBUTES_ *LPSECURITY_ATTRIBUTES;
typedef INT_PTR(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define TRUE 1
#define FALSE 0

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define IDOK 1
#define IDCANCEL 2

#define MAKEINTRESOURCEA(id) ((LPCSTR)(uintptr_t)(WORD)(id))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

// Files: only the attribute-query form of CreateFileA is offered (no access,
// existing file or directory), which is what identifying a file needs.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define FILE_SHARE_READ 0x1
#define FILE_SHARE_WRITE 0x2
#define FILE_SHARE_DELETE 0x4
#define OPEN_EXISTING 3
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000

// The fields a file's identity is read from; the file's device and inode here.
typedef struct {
  DWORD dwVolumeSerialNumber;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION;

#ifdef __cplusplus
extern "C" {
#endif

BOOL DeleteFileA(LPCSTR path);
// Renames or moves a file or directory; fails when the new path exists.
BOOL MoveFileA(LPCSTR existing, LPCSTR newPath);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
// Removes an empty directory only.
BOOL RemoveDirectoryA(LPCSTR path);
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES attributes,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION *info);
BOOL CloseHandle(HANDLE handle);

HWND GetForegroundWindow(void);
INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam);
HWND GetDlgItem(HWND dialog, int id);
HWND SetFocus(HWND window);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int maxCount);
BOOL EndDialog(HWND dialog, INT_PTR result);

#ifdef __cplusplus
}
#endif

#endif
