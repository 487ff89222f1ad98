#include <zevAveveve.h>

int main(void) {
  /* Links against the export and sees the records. */
  TRect2D rect = {0, 1, 1, 0};
  (void)rect;
  return GetLastErrorText()[0] == '\0' ? 0 : 1;
}
