/* A program of its own that links only libzelvox: it takes its user's language
 * from the environment, as gettext wants, and prints the driver's result texts,
 * which the library translates with its own catalogue. No register is needed:
 * an unknown method, and a TCP port where nothing listens. */
#include <locale.h>
#include <stdio.h>
#include <zelvox/zelvox.h>

static void PrintResult(zelvox_driver* d) {
  char text[256];
  zelvox_result_text(d, text, sizeof text);
  printf("%d %s\n", zelvox_result_code(d), text);
}

int main(void) {
  setlocale(LC_ALL, "");
  zelvox_driver* d = zelvox_new();
  if (!d) return 1;
  zelvox_call(d, "NoSuchMethod");
  PrintResult(d);
  zelvox_set_int(d, "ConnectionType", 6);
  zelvox_set(d, "IPAddress", "127.0.0.1");
  zelvox_set_int(d, "TCPPort", 1);
  zelvox_set_int(d, "Timeout", 200);
  zelvox_call(d, "GetECRStatus");
  PrintResult(d);
  zelvox_free(d);
  return 0;
}
