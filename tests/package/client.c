#include <stdint.h>
#include <stdio.h>

#include <qorm/mp4/zr7.h>

// A client in C sees only the C interface: it converts a time stamp through the installed library.
int main(void) {
  uint64_t result = 0;
  if (zr7_com_convert_timescale(90000, 90000, 48000, &result) != ZR7_OK || result != 48000) return 1;
  printf("Qorm through C: 90000 at 90 kHz is %llu at 48 kHz\n", (unsigned long long)result);
  return 0;
}
