#pragma once
// The silent abort: a handler that meets it stops and shows nothing (the
// operator cancelled, or the failure is already on screen).
#include <exception>

namespace zel {

class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace zel
