/*
 * Turns the surface's pixels, whatever their format, into packed 8-bit RGB in memory, then passes
 * them to libpng row by row. The result is true only if libpng finished and closing the file
 * succeeded too.
 */
#include "png_writer.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace vek::stages {

bool SavePng(SDL_Surface* surface, const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Rows are converted before libpng is called, so its error jump needs no cleanup of ours.
  std::vector<png_byte> pixels(static_cast<size_t>(surface->w) * surface->h * 3);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // pitch is the row length in bytes and may include padding, so it can be more than w times the
    // pixel size.
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      // Pixels may take one to four bytes; starting from zero keeps the bytes that memcpy leaves
      // alone from holding garbage.
      Uint32 p = 0;
      std::memcpy(&p, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      Uint8 r, g, b;
      SDL_GetRGB(p, surface->format, &r, &g, &b);
      png_byte* out = &pixels[(static_cast<size_t>(y) * surface->w + x) * 3];
      out[0] = r;
      out[1] = g;
      out[2] = b;
    }
  }
  SDL_UnlockSurface(surface);
  // volatile: it is read after libpng's error jump.
  volatile bool ok = false;
  // setjmp returns 0 on the direct call; a libpng error comes back here with another value, skips
  // the block and leaves ok false.
  if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, surface->w, surface->h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface->h; ++y) {
      png_write_row(png, &pixels[static_cast<size_t>(y) * surface->w * 3]);
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed even when ok is false.
  return std::fclose(f) == 0 && ok;
}

}  // namespace vek::stages
