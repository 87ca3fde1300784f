/*
 * Drives stage mechanics for tests without the full game loop. SetUp and Reset leave an empty
 * stage, tests put objects and shots into the shared pools, and Frame or PlayFrame moves them on.
 * Sounds are observed through the trace file: ListenToSounds opens it, and Sounds reads the slots
 * back and starts it again.
 */
#include "mechanics_fixture.h"

#include <cstdio>
#include <sstream>

#include "core/audio.h"
#include "core/trace.h"

namespace vek::test {

void MechanicsTest::SetUp() {
  StageTest::SetUp();
  Reset();
}

void MechanicsTest::TearDown() {
  TraceClose();
  if (AudioAvailable() != 0) {
    StopAllSe();
    CloseAudio();
  }
  StageTest::TearDown();
}

void MechanicsTest::Reset() {
  EmptyPlay();
  Place(0, 2000);  // out of everyone's way
}

int MechanicsTest::Object(int32_t kind, int32_t x, int32_t y) {
  SpawnMapObject(kind, x, y);
  for (int i = 0; i < OBJECT_COUNT; ++i) {
    const ObjectRecord& o = ObjectPool[i];
    // The record is found by exact kind and position, so of two identical objects the lower index
    // is returned.
    if (o.active == 1 && o.kind == kind && o.x == x && o.y == y) {
      return i;
    }
  }
  ADD_FAILURE() << "object " << kind << " was not placed";
  return 0;
}

void MechanicsTest::PutShot(int r, int32_t x, int32_t y, int32_t kind) {
  // Clears what an earlier shot left behind. Positions carry 16 fraction bits: x = 160 is stored
  // as 10485760.
  ShotPool[r].fill(0);
  ShotPool[r][shot::active] = 1;
  ShotPool[r][shot::x] = x * 65536;
  ShotPool[r][shot::y] = y * 65536;
  ShotPool[r][shot::kind] = kind;
}

void MechanicsTest::Frame(int frames) {
  for (int i = 0; i < frames; ++i) {
    UpdateMapObjects();
    UpdateShots();
  }
}

void MechanicsTest::PlayFrame(uint32_t buttons) {
  Sample(buttons);
  UpdatePlayer();
  Frame();
}

void MechanicsTest::ListenToSounds() {
  MakeDirs("sound/se");
  for (const char* se : {"atk1", "damage", "l1", "landing", "msg", "select", "sw", "jump", "puwa",
                         "reflect_hit", "item", "se01", "se02", "se03", "se04", "se05", "se06",
                         "se07", "se08", "se09", "se10"}) {
    WriteWav(std::string("sound/se/") + se + ".wav");
  }
  OpenAudio();
  LoadSounds();
  ASSERT_EQ(AudioAvailable(), 1);
  ASSERT_TRUE(TraceOpen("trace.txt"));
}

std::vector<int> MechanicsTest::Sounds() {
  // Buffered lines must reach the file before it is read back.
  TraceFlush();
  std::istringstream in(ReadText("trace.txt"));
  std::vector<int> slots;
  std::string line;
  while (std::getline(in, line)) {
    unsigned frame = 0;
    int slot = 0;
    if (std::sscanf(line.c_str(), "%u se %d", &frame, &slot) == 2) {
      slots.push_back(slot);
    }
  }
  StopAllSe();  // free every channel for the next sounds
  TraceOpen("trace.txt");
  return slots;
}

}  // namespace vek::test
