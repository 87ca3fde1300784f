// Handing the page back to the browser, which shows the canvas and delivers
// input only while the game's frame loop waits (through Asyncify).
#pragma once

#include <cstdint>

namespace vek {

// Waits ms milliseconds on a timer, or with ms 0 one turn of the page's
// message queue (which, unlike a timer, the browser does not hold back).
void WaitInPage(int ms);

// How many times the page has been handed back so far.
uint32_t PageTurns();

}  // namespace vek
