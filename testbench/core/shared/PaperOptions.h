#pragma once
// The six paper and print options of the text and graphics printing pages:
// check boxes bound to their driver properties, with one set of defaults.
// A page adds them with AddPaperOptions and writes them before each printing
// call with Write; calls that take only the first five leave "Слип-чек" out.
#include <array>

class QCheckBox;

namespace zel::tb {

class TDriver;
class TPageBuilder;

struct TPaperOptionDef {
  const char* Name;      // component name
  const char* Caption;   // message id
  const char* Property;  // boolean driver property
  bool Checked;          // default
};

inline constexpr int kPaperOptionCount = 6;
// In the order the printing calls name them: receipt tape, journal tape, slip
// document, carry strings, delayed print, slip check.
const std::array<TPaperOptionDef, kPaperOptionCount>& PaperOptionDefs();

struct TPaperOptions {
  std::array<QCheckBox*, kPaperOptionCount> Boxes{};
  // Writes the first `count` options to their properties.
  void Write(TDriver& driver, int count = kPaperOptionCount) const;
};

// A group "Параметры печати" holding the six check boxes at their defaults.
TPaperOptions AddPaperOptions(TPageBuilder& b);

}  // namespace zel::tb
