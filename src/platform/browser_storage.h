// The page's stored files: a folder kept in the browser's IndexedDB.
#pragma once

#include <string>

namespace vek {

// Mounts the stored files at `folder` and waits until they are loaded; from
// then on every sync() stores what changed there and waits until it is
// stored. "" on success, else what went wrong (the folder then lasts only as
// long as the page).
std::string LoadStoredFiles(const char* folder);

}  // namespace vek
