/* The smallest complete use of the library by a C host, for the start-up
 * benchmark: the process starts with the library linked, makes an overlay,
 * saves one snapshot of the empty view, frees the overlay and exits.
 *
 * Usage: startup_probe PICTURE [--phases]
 * With --phases the time of each step goes to standard error. */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "zevAveveve.h"

static double Milliseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static int Failed(const char* step) {
  fprintf(stderr, "%s failed: %s\n", step, GetLastErrorText());
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s PICTURE [--phases]\n", argv[0]);
    return 2;
  }
  const int phases = argc > 2 && strcmp(argv[2], "--phases") == 0;
  const double start = Milliseconds();
  TVirtualOverlay* overlay = NULL;
  if (!CreateOverlay(0, &overlay)) return Failed("CreateOverlay");
  const double created = Milliseconds();
  if (!overlay->Ops->SaveSnapshot(overlay, argv[1])) return Failed("SaveSnapshot");
  const double saved = Milliseconds();
  if (!FreeOverlay(&overlay)) return Failed("FreeOverlay");
  const double freed = Milliseconds();
  if (phases)
    fprintf(stderr, "create %.2f ms, snapshot %.2f ms, free %.2f ms\n", created - start, saved - created,
            freed - saved);
  return 0;
}
