// A short silent Ogg Vorbis track, so that tests can load real music slots.
#pragma once

#include <string>

namespace vek::test {

void WriteOgg(const std::string& path);

}  // namespace vek::test
