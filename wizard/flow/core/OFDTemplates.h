#pragma once
// OFD templates: small XML files, one per OFD, that the operator saved in the
// wizard's template folder.
#include <stdexcept>
#include <string>
#include <vector>

#include "wizard/flow/core/OFDParams.h"

namespace zel::wiz {

class ETemplateFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Caption of the list entry that brings back the values shown on entry.
extern const char* const kNoTemplateCaption;

// <shared application data>/Veltrona/Tamarex/Templates (no trailing separator).
std::string TemplateFolder();
// Creates the folder when missing and returns it; it holds only what the operator
// saved (the wizard ships no templates). Throws ETemplateFile when it cannot be created.
std::string EnsureTemplateFolder(const std::string& folder = TemplateFolder());

// Paths of the "*.xml" files directly in folder, by name, with the last one whose name holds
// "ЯРУС (ОФД-Я)" moved to the front. Empty for a missing folder.
std::vector<std::string> ListTemplates(const std::string& folder);
// List caption of a template: the file name without folder and extension.
std::string TemplateCaption(const std::string& path);

// The fields a template gives: the text of each element under OFDParams, empty for a missing
// element; current unchanged when the document has no OFDParams. Throws ETemplateFile
// for an unreadable or malformed file.
TOFDFields LoadTemplate(const std::string& path, const TOFDFields& current);
// The same from the file's bytes; name only goes into the error text.
TOFDFields ParseTemplate(const std::string& bytes, const std::string& name, const TOFDFields& current);
// A UTF-8 XML document of the nine fields; throws ETemplateFile when it cannot be written.
void SaveTemplate(const std::string& path, const TOFDFields& fields);

}  // namespace zel::wiz
