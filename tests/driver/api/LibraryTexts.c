/* A program of its own that links only libzelvox: it takes its user's language
 * from the environment, as gettext wants, and prints the driver's result texts,
 * which the library translates with its own catalogue: an unknown method, a
 * TCP port where nothing listens and, given a register's port, its status. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <zelvox/zelvox.h>

static void PrintResult(zelvox_driver* d) {
  char text[256];
  zelvox_result_text(d, text, sizeof text);
  printf("%d %s\n", zelvox_result_code(d), text);
}

int main(int argc, char** argv) {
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
  if (argc > 1) {
    char text[256];
    zelvox_set_int(d, "TCPPort", atoi(argv[1]));
    zelvox_set_int(d, "Timeout", 5000);
    zelvox_call(d, "GetECRStatus");
    PrintResult(d);
    zelvox_get(d, "ECRModeDescription", text, sizeof text);
    printf("mode %s\n", text);
  }
  zelvox_free(d);
  return 0;
}
