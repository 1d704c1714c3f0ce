/*
 * Extends the page fixture for printing pages. SetUp makes dialogs scripted and clears both their
 * shown list and their queued answers. TearDown clears the answers again, runs the base teardown,
 * then deletes every path that TempFile handed out. The helpers find named widgets, collect the
 * text items of the model's tape, check whether any sent command began with a given code, and test
 * that all push buttons but one are enabled.
 */
#pragma once
// A printing page against the in-process virtual register, with the dialogs
// scripted: what reached the register, what the tape holds, temporary files
// removed at the end.
#include <unistd.h>

#include <QPushButton>
#include <cstdio>
#include <string>
#include <vector>

#include "qtkit/Dialogs.h"
#include "tests/testbench/core/PageFixture.h"

namespace zel::tb {

class PrintPageFixture : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    dialogs::SetScripted(true);
    dialogs::ClearShown();
    dialogs::ClearAnswers();
  }
  void TearDown() override {
    dialogs::ClearAnswers();
    PageFixture::TearDown();
    for (const auto& f : files) std::remove(f.c_str());
  }
  std::string TempFile(const char* name) {
    // The process id in the name keeps test processes that share TempDir apart. The path is
    // recorded so that TearDown removes it.
    files.push_back(::testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name);
    return files.back();
  }
  template <class W>
  W* Find(const char* name) {
    auto* w = page->findChild<W*>(name);
    // This uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. The test goes on and the caller receives nullptr.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::vector<std::string> TapeTexts() {
    std::vector<std::string> texts;
    for (const auto& item : model.Tape())
      if (item.kind == emu::TTapeItem::kText) texts.push_back(item.text);
    return texts;
  }
  bool Sent(std::uint8_t code) const {
    // Only the first byte of each sent command is compared, and empty commands are skipped.
    for (const auto& c : sent)
      if (!c.empty() && c[0] == code) return true;
    return false;
  }
  bool AllButtonsEnabledBut(const char* except) {
    for (auto* b : page->findChildren<QPushButton*>())
      if (b->objectName() != except && !b->isEnabled()) return false;
    return true;
  }
  std::vector<std::string> files;
};

}  // namespace zel::tb
