#pragma once
// Low-latency mode of a serial line: asks the kernel's serial driver to hand
// every received byte to the reader at once instead of batching it. USB serial
// adapters otherwise hold answers back for their latency timer (16 ms on the
// common ones), which costs more than the whole exchange at 115200 bit/s.
namespace zel {

// 0 when the line is in low-latency mode afterwards, else the errno of the
// refusal (ENOTTY on lines without the setting, such as pseudo terminals).
int RequestLowLatency(int fd);

}  // namespace zel
