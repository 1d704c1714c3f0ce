/* The C interface of libzelvox, from C: property access by name, method calls,
 * results and the edges of the buffer contract. No register is needed; the
 * install test reads a virtual register's status through the same calls. */
#include <stdio.h>
#include <string.h>
#include <zelvox/zelvox.h>

static int failures = 0;

#define CHECK(cond)                                                   \
  do {                                                                \
    if (!(cond)) {                                                    \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

static void PropertiesByName(zelvox_driver* d) {
  char text[64];
  int64_t i = 0;
  double r = 0;
  CHECK(zelvox_set(d, "ComNumber", "7") == ZELVOX_OK);
  CHECK(zelvox_get(d, "comnumber", text, sizeof text) == 1 && strcmp(text, "7") == 0);
  CHECK(zelvox_set_int(d, "TCPPort", 7001) == ZELVOX_OK);
  CHECK(zelvox_get_int(d, "TCPPort", &i) == ZELVOX_OK && i == 7001);
  CHECK(zelvox_get_double(d, "TCPPort", &r) == ZELVOX_OK && r == 7001.0);
  CHECK(zelvox_set_double(d, "Price", 12.5) == ZELVOX_OK);
  CHECK(zelvox_get_double(d, "Price", &r) == ZELVOX_OK && r == 12.5);
  CHECK(zelvox_get(d, "Price", text, sizeof text) > 0 && strcmp(text, "12.5") == 0);
  CHECK(zelvox_set(d, "IPAddress", "192.0.2.1") == ZELVOX_OK);
  CHECK(zelvox_get(d, "IPAddress", text, sizeof text) == 9 && strcmp(text, "192.0.2.1") == 0);
}

static void RefusedAccess(zelvox_driver* d) {
  char text[8];
  int64_t i = 0;
  CHECK(zelvox_set(d, "NoSuchProperty", "1") == ZELVOX_E_NAME);
  CHECK(zelvox_get(d, "NoSuchProperty", text, sizeof text) == ZELVOX_E_NAME);
  CHECK(zelvox_get_int(d, "NoSuchProperty", &i) == ZELVOX_E_NAME);
  CHECK(zelvox_set(d, "DriverVersion", "1.0") == ZELVOX_E_VALUE);      /* read-only */
  CHECK(zelvox_set(d, "ComNumber", "five") == ZELVOX_E_VALUE);         /* not a number */
  CHECK(zelvox_get_int(d, "IPAddress", &i) == ZELVOX_E_VALUE);         /* a text */
  CHECK(zelvox_set(NULL, "ComNumber", "1") == ZELVOX_E_ARGUMENT);
  CHECK(zelvox_set(d, NULL, "1") == ZELVOX_E_ARGUMENT);
  CHECK(zelvox_set(d, "ComNumber", NULL) == ZELVOX_E_ARGUMENT);
  CHECK(zelvox_get_int(d, "ComNumber", NULL) == ZELVOX_E_ARGUMENT);
  CHECK(zelvox_call(d, NULL) == ZELVOX_E_ARGUMENT);
}

/* Like snprintf: the full length comes back, the text is cut and terminated. */
static void ShortBuffers(zelvox_driver* d) {
  char text[4] = "xyz";
  CHECK(zelvox_set(d, "IPAddress", "127.0.0.1") == ZELVOX_OK);
  CHECK(zelvox_get(d, "IPAddress", NULL, 0) == 9);
  CHECK(zelvox_get(d, "IPAddress", text, 0) == 9 && strcmp(text, "xyz") == 0);
  CHECK(zelvox_get(d, "IPAddress", text, sizeof text) == 9 && strcmp(text, "127") == 0);
  CHECK(zelvox_get(d, "IPAddress", NULL, 5) == ZELVOX_E_ARGUMENT);
}

/* A cut never splits a UTF-8 character: "Жж" is 4 bytes, 2 per letter. */
static void CutsOnCharacters(zelvox_driver* d) {
  static const struct {
    size_t size;
    const char* expected;
  } cases[] = {{1, ""}, {2, ""}, {3, "\xD0\x96"}, {4, "\xD0\x96"}, {5, "\xD0\x96\xD0\xB6"}};
  CHECK(zelvox_set(d, "StringForPrinting", "\xD0\x96\xD0\xB6") == ZELVOX_OK);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    char text[8];
    memset(text, 'x', sizeof text);
    CHECK(zelvox_get(d, "StringForPrinting", text, cases[i].size) == 4);
    CHECK(strcmp(text, cases[i].expected) == 0);
  }
}

/* Every code has a text, the interface's own too; the version agrees. */
static void CodesAndVersion(void) {
  static const int codes[] = {0, -13, -1, ZELVOX_E_NAME, ZELVOX_E_VALUE, ZELVOX_E_ARGUMENT, ZELVOX_E_INTERNAL, 1, 99999};
  for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
    const char* text = zelvox_strerror(codes[i]);
    CHECK(text != NULL && text[0] != '\0');
  }
  CHECK(strcmp(zelvox_strerror(ZELVOX_E_NAME), zelvox_strerror(ZELVOX_E_VALUE)) != 0);
  CHECK(strcmp(zelvox_version(), ZELVOX_VERSION_STRING) == 0);
  CHECK(zelvox_version_number() == ZELVOX_VERSION_NUMBER);
  CHECK(ZELVOX_VERSION_NUMBER == ZELVOX_VERSION_MAJOR * 10000UL + ZELVOX_VERSION_MINOR * 100UL + ZELVOX_VERSION_PATCH);
}

static void Calls(zelvox_driver* d) {
  char text[256];
  CHECK(zelvox_call(d, "NoSuchMethod") == -13);
  CHECK(zelvox_result_code(d) == -13);
  CHECK(zelvox_result_text(d, text, sizeof text) > 0 && strstr(text, "NoSuchMethod") != NULL);
  /* Code and text in one step; a short buffer still gets a terminated text. */
  CHECK(zelvox_call_result(d, "NoSuchOther", text, sizeof text) == -13 && strstr(text, "NoSuchOther") != NULL);
  CHECK(zelvox_call_result(d, "NoSuchOther", text, 3) == -13 && strlen(text) < 3);
  CHECK(zelvox_call_result(d, "NoSuchOther", NULL, 0) == -13);
  CHECK(zelvox_call_result(d, "NoSuchOther", NULL, 8) == ZELVOX_E_ARGUMENT);
  /* Nothing listens on port 1: the call fails with the driver's own code. */
  CHECK(zelvox_set_int(d, "ConnectionType", 6) == ZELVOX_OK);
  CHECK(zelvox_set(d, "IPAddress", "127.0.0.1") == ZELVOX_OK);
  CHECK(zelvox_set_int(d, "TCPPort", 1) == ZELVOX_OK);
  CHECK(zelvox_set_int(d, "Timeout", 200) == ZELVOX_OK);
  const int code = zelvox_call(d, "getecrstatus");
  CHECK(code < 0);
  CHECK(zelvox_result_code(d) == code);
  CHECK(zelvox_result_text(d, text, sizeof text) > 0);
}

int main(void) {
  CHECK(zelvox_version() != NULL && strcmp(zelvox_version(), ZEL_VERSION) == 0);
  zelvox_driver* d = zelvox_new();
  CHECK(d != NULL);
  if (!d) return 1;
  PropertiesByName(d);
  RefusedAccess(d);
  ShortBuffers(d);
  CutsOnCharacters(d);
  CodesAndVersion();
  Calls(d);
  zelvox_free(d);
  zelvox_free(NULL);
  printf("%s\n", failures ? "FAILED" : "OK");
  return failures ? 1 : 0;
}
