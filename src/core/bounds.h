// Bounds-checked access to fixed tables for indices that come from files or
// hand-edited settings: a read outside the table acts as 0, a write outside is
// dropped. Every index that did not come from the code itself goes through here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vek {

template <typename T, std::size_t N>
inline T ReadAt(const T (&table)[N], long long index) {
  return (index >= 0 && index < static_cast<long long>(N)) ? table[index] : T{};
}

template <typename T, std::size_t N>
inline void WriteAt(T (&table)[N], long long index, T value) {
  if (index >= 0 && index < static_cast<long long>(N)) {
    table[index] = value;
  }
}

template <std::size_t N, typename T>
inline bool InRange(T index) {
  return index >= 0 && static_cast<long long>(index) < static_cast<long long>(N);
}

}  // namespace vek
