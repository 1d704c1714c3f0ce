/*
 * Sets ASYNC_LOW_LATENCY on a serial line through the get/set serial ioctl pair, keeping the
 * line's other settings.
 */
#include "common/LowLatency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace zel {

int RequestLowLatency(int fd) {
  serial_struct ss{};
  if (::ioctl(fd, TIOCGSERIAL, &ss) != 0) return errno;
  if (ss.flags & ASYNC_LOW_LATENCY) return 0;
  ss.flags |= ASYNC_LOW_LATENCY;
  if (::ioctl(fd, TIOCSSERIAL, &ss) != 0) return errno;
  return 0;
}

}  // namespace zel
