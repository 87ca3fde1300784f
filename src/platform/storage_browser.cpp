// Files that outlast the page: the folder the game writes into is kept in
// the browser's IndexedDB. The game calls sync() after every file operation
// to flush its storage; in the page that stores the folder's changes and
// waits until they are there, so a save is kept as soon as the game goes on,
// as on the console's card. Before the folder is loaded (and in node, where
// the files are the machine's own) sync() has nothing to do.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/browser_storage.h"

namespace {

bool loaded = false;

// Emscripten's C library starts with a umask of 0777, which would leave every
// file the game makes (a save is made with mkstemp, then given the usual
// permissions less the umask) unreadable to it: the usual umask instead. Set
// while the program starts, in the page and in node alike.
const mode_t startMask = umask(022);

EM_ASYNC_JS(char*, MountAndLoad, (const char* folder), {
  var path = UTF8ToString(folder);
  var error = await new Promise(function(done) {
    try {
      FS.mkdir(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      done("cannot mount " + path + ": " + e);
      return;
    }
    FS.syncfs(true, function(e) { done(e ? "cannot read the stored files: " + e : ""); });
  });
  Module.vekStores = 0;
  return allocateUTF8(error);
});

EM_ASYNC_JS(void, StoreChanges, (), {
  await new Promise(function(done) {
    FS.syncfs(false, function(e) {
      if (e) {
        err("vek: cannot store the saves: " + e);
      }
      Module.vekStores++;
      done();
    });
  });
});

}  // namespace

namespace vek {

std::string LoadStoredFiles(const char* folder) {
  char* error = MountAndLoad(folder);
  std::string problem = error != nullptr ? error : "cannot mount the stored files";
  std::free(error);
  loaded = problem.empty();
  return problem;
}

}  // namespace vek

extern "C" void sync(void) {
  if (loaded) {
    StoreChanges();
  }
}
