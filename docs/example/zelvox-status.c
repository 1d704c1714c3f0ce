/* Reads the status of a fiscal register through libzelvox.
 *
 *   cc zelvox-status.c $(pkg-config --cflags --libs zelvox) -o zelvox-status
 *   zelvox-emu --tcp 7000 &
 *   ./zelvox-status 127.0.0.1 7000
 */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <zelvox/zelvox.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s ADDRESS PORT\n", argv[0]);
    return 2;
  }
  /* The library's texts follow the user's language once the locale is set. */
  setlocale(LC_ALL, "");
  zelvox_driver* driver = zelvox_new();
  if (!driver) return 1;
  /* ConnectionType 6: a register on a TCP socket. */
  zelvox_set_int(driver, "ConnectionType", 6);
  zelvox_set(driver, "IPAddress", argv[1]);
  zelvox_set_int(driver, "TCPPort", atoi(argv[2]));

  /* The result code and its text in one step. */
  char text[256];
  const int code = zelvox_call_result(driver, "GetECRStatus", text, sizeof text);
  printf("GetECRStatus: (%d) %s\n", code, text);
  if (code == 0) {
    int64_t mode = 0;
    zelvox_get_int(driver, "ECRMode", &mode);
    zelvox_get(driver, "ECRModeDescription", text, sizeof text);
    printf("ECRMode=%lld\nECRModeDescription=%s\n", (long long)mode, text);
  }
  zelvox_free(driver);
  return code == 0 ? 0 : 1;
}
