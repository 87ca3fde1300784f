#include <cstdint>

#include "core/image.h"

namespace vek {

void DrawDigitsPadded(int value, int count, int x, int y, int slot, int srcX, int srcY,
                      int glyphW, int glyphH) {
  if (count <= 0) {
    return;
  }
  // The last count digits of the magnitude, most significant first. 64-bit so
  // that INT_MIN's magnitude is exact; places beyond ten digits are zeros.
  const int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
  for (int i = 0; i < count; ++i) {
    const int place = count - 1 - i;
    int digit = 0;
    if (place <= 10) {
      int64_t div = 1;
      for (int p = 0; p < place; ++p) {
        div *= 10;
      }
      digit = static_cast<int>((v / div) % 10);
    }
    DrawImagePart(slot, x + i * glyphW, y, srcX + digit * glyphW, srcY, glyphW, glyphH);
  }
}

void DrawDigits(int value, int count, int x, int y, int slot, int srcX, int srcY, int glyphW,
                int glyphH) {
  DrawDigitsPadded(value, count, x + (count - 2) * glyphW, y, slot, srcX, srcY, glyphW, glyphH);
}

int DigitPair(int value, int divisor) {
  if (divisor == 0) {
    return 0;
  }
  return static_cast<int>((static_cast<int64_t>(value) / divisor) % 100);
}

}  // namespace vek
