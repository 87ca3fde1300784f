// The headless runner: virtual clock, scripted buttons, dummy drivers.
#include "core/headless.h"

int main(int argc, char** argv) { return vek::RunHeadless(argc, argv); }
