#pragma once
// Registers a service page class with the page catalogue at start-up:
//   ZEL_SERVICE_PAGE(TfmReboot);
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/Pages.h"

#define ZEL_SERVICE_PAGE(Class)                                                        \
  [[maybe_unused]] const bool kRegistered##Class = [] {                                \
    ::zel::tb::RegisterPageFactory(#Class, [] { return static_cast<::zel::tb::TPage*>(new Class); }); \
    return true;                                                                       \
  }()
