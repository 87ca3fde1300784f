// Whole-file helpers. Every file the game keeps is a fixed-size array of
// little-endian 32-bit words, read and written whole. Writes replace the old
// file atomically (a new temporary file of a name of its own beside it, write,
// fsync, close, rename, sync), so a power cut during a save leaves either the
// old file or the new one, and no other file is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// Read up to length bytes of path into buffer; a shorter file fills only the
// start. 0, or -1 when the file cannot be opened (buffer unchanged).
int ReadFileBytes(const char* path, void* buffer, int length, int* bytesRead = nullptr);
// Write length bytes of buffer as the whole of path. 0, or -1 on any failure
// (the old file, if any, is left untouched).
int WriteFileBytes(const char* path, const void* buffer, int length);

// The same for arrays of 32-bit words stored little-endian on disk. When
// wordsHeld is given it receives the number of whole words the file held.
int ReadFileWords(const char* path, int32_t* words, int count, int* wordsHeld = nullptr);
int WriteFileWords(const char* path, const int32_t* words, int count);

// Prints "vek: PATH: PROBLEM" on stderr, once per file: a damaged or missing
// picture, sound, track or map, or a save that cannot be written. Only a
// message: what the game does about the file stays the same.
void ReportFileProblem(const char* path, const std::string& problem);
// On by default; the stage tools turn the messages off, since they play
// without pictures or sounds on purpose.
void SetFileProblemReports(bool on);

// Whether storage is flushed after every file operation (the default). The
// stage tools turn it off for the attempts they play in throwaway scratch
// folders, where thousands of flushes would cost more than the play itself;
// what is read and written stays the same.
void SetStorageFlush(bool on);

}  // namespace vek
