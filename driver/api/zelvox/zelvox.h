#ifndef ZELVOX_ZELVOX_H
#define ZELVOX_ZELVOX_H
/* The fiscal register driver for C and any language with a C FFI.
 *
 * Create a driver, set its input properties by name, call a method by name,
 * read its result and output properties, free it. Names are those of the C++
 * interface (zelvox/Zelvox.hpp) and of `zelvox-cli --list`, in any letter case.
 * Texts are UTF-8; property values pass as text in the forms zelvox-cli prints:
 * numbers in decimal with "." as the separator, Bool as 0/1, dates as
 * "dd.mm.yyyy hh:mm:ss", byte strings as hex.
 *
 *   zelvox_driver* d = zelvox_new();
 *   zelvox_set(d, "ConnectionType", "6");
 *   zelvox_set(d, "IPAddress", "127.0.0.1");
 *   zelvox_set_int(d, "TCPPort", 7000);
 *   if (zelvox_call(d, "GetECRStatus") == 0) ... zelvox_get_int(d, "ECRMode", &mode) ...
 *   zelvox_free(d);
 *
 * Threads. A handle may be shared by threads, but one handle per thread (each
 * with its own link) is the recommended use. On one handle:
 *  - calls (zelvox_call, zelvox_call_result, and setting Connected, which
 *    opens or closes the link) run one at a time, each whole; a second thread's
 *    call waits until the running one is over, up to the running call's link
 *    timeout;
 *  - a call works with the input properties as they stood when it started;
 *    property reads and writes never wait for a running call, and see its
 *    outputs only once it is over, never half of them;
 *  - results belong to the thread that made the call: zelvox_result_code and
 *    zelvox_result_text give the last call of the calling thread, never
 *    another thread's, and do not wait for a call running elsewhere.
 *    zelvox_call_result returns the code and copies the text in one step.
 * Output properties (ECRMode, ...) are the handle's: a thread that reads them
 * while another thread calls may read that thread's outputs.
 */
#include <stddef.h>
#include <stdint.h>

#include "zelvox/version.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zelvox_driver zelvox_driver;

/* Codes of this interface, apart from the driver's result codes (the driver's
 * own lie between -1 and -999, the register's above 0): the property functions
 * return ZELVOX_OK or one of them, and any function may return the last two. */
#define ZELVOX_OK 0
#define ZELVOX_E_NAME (-1001)     /* no property of that name */
#define ZELVOX_E_VALUE (-1002)    /* read-only, or a value the property's type cannot take */
#define ZELVOX_E_ARGUMENT (-1003) /* a NULL driver, name or output pointer */
#define ZELVOX_E_INTERNAL (-1004) /* out of memory or another failure inside the driver */

/* The version of the library loaded at run time, e.g. "4.13.0.594", and as
 * ZELVOX_VERSION_NUMBER is computed (compare with the header's macro). */
const char* zelvox_version(void);
unsigned long zelvox_version_number(void);

/* The text of a result code (the driver's, the register's or a ZELVOX_E_ code)
 * in the language of the process's locale; never NULL. The text stays valid
 * for the life of the process; any thread may call it. */
const char* zelvox_strerror(int code);

/* A new driver with every property at its default; NULL when out of memory. */
zelvox_driver* zelvox_new(void);
/* Closes the driver's link and frees it; NULL is ignored. */
void zelvox_free(zelvox_driver* driver);

/* Sets a property from its text form. */
int zelvox_set(zelvox_driver* driver, const char* name, const char* value);
int zelvox_set_int(zelvox_driver* driver, const char* name, int64_t value);
int zelvox_set_double(zelvox_driver* driver, const char* name, double value);

/* Writes a property's text form with its terminating NUL into buffer (cut to
 * at most size - 1 bytes, never inside a UTF-8 character) and returns the full
 * length without the NUL, as snprintf does; a negative ZELVOX_E_ code on
 * failure. buffer may be NULL when size is 0. */
int zelvox_get(const zelvox_driver* driver, const char* name, char* buffer, size_t size);
/* Numeric properties: Int, Bool and Variant as integers, the others as reals
 * (either function takes either kind); ZELVOX_E_VALUE for a text property. */
int zelvox_get_int(const zelvox_driver* driver, const char* name, int64_t* value);
int zelvox_get_double(const zelvox_driver* driver, const char* name, double* value);

/* Calls a method and returns its result code: 0 success, above 0 the register's
 * error, below 0 the driver's (-13 for an unknown method name). */
int zelvox_call(zelvox_driver* driver, const char* method);
/* The same, and the call's result text copied into buffer as zelvox_get
 * does, in one step: no other call can come between. */
int zelvox_call_result(zelvox_driver* driver, const char* method, char* buffer, size_t size);

/* The calling thread's last call on this driver: its code and, like
 * zelvox_get, its text (the handle's ResultCode and ResultCodeDescription
 * before this thread made a call). */
int zelvox_result_code(const zelvox_driver* driver);
int zelvox_result_text(const zelvox_driver* driver, char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
