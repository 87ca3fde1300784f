/* A power cut inside a save, for tests: preloaded into the game, it counts
 * the steps of every save (creating the temporary file, setting its mode,
 * each write, fsync, close, rename, removing it, and the sync that ends the
 * save) and kills the process with SIGKILL just before the k-th step. It can
 * instead make a kind of step fail, as on a full or read-only card.
 *
 *   VEK_CUT_AT=k        kill before step k (1 = the first step)
 *   VEK_CUT_LOG=FILE    append one line per step: "k op path"
 *   VEK_CUT_KEEP=DIR    keep each version a rename puts in place, as
 *                       DIR/k (k the rename's step)
 *   VEK_CUT_FAIL=op:err make every step op (open, write, fsync, close,
 *                       rename) fail with errno err (a number)
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define MAX_OPEN 16

static long steps = 0;
static int saving = 0; /* a save is under way: its closing sync counts */
static int fds[MAX_OPEN];
static char names[MAX_OPEN][512];

static long cut_at(void) {
  const char* s = getenv("VEK_CUT_AT");
  return s != NULL ? atol(s) : 0;
}

static int fails(const char* op) {
  const char* s = getenv("VEK_CUT_FAIL");
  size_t n = strlen(op);
  if (s == NULL || strncmp(s, op, n) != 0 || s[n] != ':') {
    return 0;
  }
  return atoi(s + n + 1);
}

/* Counts a step; kills the process when it is the chosen one. */
static void step(const char* op, const char* path) {
  long k = ++steps;
  const char* log = getenv("VEK_CUT_LOG");
  if (log != NULL) {
    FILE* f = fopen(log, "a");
    if (f != NULL) {
      fprintf(f, "%ld %s %s\n", k, op, path != NULL ? path : "");
      fclose(f);
    }
  }
  if (k == cut_at()) {
    kill(getpid(), SIGKILL);
  }
}

static int slot_of(int fd) {
  for (int i = 0; i < MAX_OPEN; ++i) {
    if (fds[i] == fd + 1) {
      return i;
    }
  }
  return -1;
}

static int slot_of_name(const char* path) {
  for (int i = 0; i < MAX_OPEN; ++i) {
    if (names[i][0] != '\0' && strcmp(names[i], path) == 0) {
      return i;
    }
  }
  return -1;
}

static int make_temp(char* tmpl, const char* name) {
  int (*real)(char*) = (int (*)(char*))dlsym(RTLD_NEXT, name);
  step("open", tmpl);
  int err = fails("open");
  if (err != 0) {
    errno = err;
    return -1;
  }
  int fd = real(tmpl);
  if (fd >= 0) {
    saving = 1;
    for (int i = 0; i < MAX_OPEN; ++i) {
      if (fds[i] == 0 && names[i][0] == '\0') {
        fds[i] = fd + 1;
        snprintf(names[i], sizeof names[i], "%s", tmpl);
        break;
      }
    }
  }
  return fd;
}

int mkstemp(char* tmpl) { return make_temp(tmpl, "mkstemp"); }
int mkstemp64(char* tmpl) { return make_temp(tmpl, "mkstemp64"); }

int fchmod(int fd, mode_t mode) {
  int (*real)(int, mode_t) = (int (*)(int, mode_t))dlsym(RTLD_NEXT, "fchmod");
  int i = slot_of(fd);
  if (i >= 0) {
    step("chmod", names[i]);
  }
  return real(fd, mode);
}

ssize_t write(int fd, const void* buf, size_t n) {
  ssize_t (*real)(int, const void*, size_t) =
      (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  int i = slot_of(fd);
  if (i >= 0) {
    step("write", names[i]);
    int err = fails("write");
    if (err != 0) {
      errno = err;
      return -1;
    }
  }
  return real(fd, buf, n);
}

int fsync(int fd) {
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  int i = slot_of(fd);
  if (i >= 0) {
    step("fsync", names[i]);
    int err = fails("fsync");
    if (err != 0) {
      errno = err;
      return -1;
    }
  }
  return real(fd);
}

int close(int fd) {
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
  int i = slot_of(fd);
  if (i >= 0) {
    step("close", names[i]);
    fds[i] = 0;
    int err = fails("close");
    if (err != 0) {
      real(fd);
      errno = err;
      return -1;
    }
  }
  return real(fd);
}

/* Copies a file, for keeping the versions renames put in place. */
static void keep(const char* from, long k) {
  const char* dir = getenv("VEK_CUT_KEEP");
  if (dir == NULL) {
    return;
  }
  char to[1024];
  snprintf(to, sizeof to, "%s/%ld", dir, k);
  FILE* in = fopen(from, "rb");
  FILE* out = fopen(to, "wb");
  char buf[8192];
  size_t n;
  while (in != NULL && out != NULL && (n = fread(buf, 1, sizeof buf, in)) > 0) {
    fwrite(buf, 1, n, out);
  }
  if (in != NULL) {
    fclose(in);
  }
  if (out != NULL) {
    fclose(out);
  }
}

int rename(const char* from, const char* to) {
  int (*real)(const char*, const char*) =
      (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  int i = slot_of_name(from);
  if (i >= 0) {
    step("rename", to);
    names[i][0] = '\0';
    int err = fails("rename");
    if (err != 0) {
      errno = err;
      return -1;
    }
    keep(from, steps);
  }
  return real(from, to);
}

int remove(const char* path) {
  int (*real)(const char*) = (int (*)(const char*))dlsym(RTLD_NEXT, "remove");
  int i = slot_of_name(path);
  if (i >= 0) {
    step("remove", path);
    names[i][0] = '\0';
  }
  return real(path);
}

void sync(void) {
  void (*real)(void) = (void (*)(void))dlsym(RTLD_NEXT, "sync");
  if (saving) {
    int open_temps = 0;
    for (int i = 0; i < MAX_OPEN; ++i) {
      open_temps += names[i][0] != '\0';
    }
    if (open_temps == 0) {
      step("sync", NULL);
      saving = 0;
    }
  }
  real();
}
