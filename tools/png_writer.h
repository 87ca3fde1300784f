// Saving a surface as a PNG picture.
#pragma once

struct SDL_Surface;

namespace vek::stages {

// Writes surface as an 8-bit RGB PNG; false when the file cannot be written.
bool SavePng(SDL_Surface* surface, const char* path);

}  // namespace vek::stages
