#pragma once
// The start window of the merged options run: START runs it, and the window shows its mark, or
// the warning when the general data are missing.

#include <string>
#include <vector>

#include "platform/qt/form.h"

namespace kv {

class frmcomasareop : public Form {
 public:
  explicit frmcomasareop(Forms& forms) : Form(forms, "frmcomasareop") {}
  void load() override;
  void activate() override;
  // Lists what a solved run has to say (a journal played back first, records left out).
  void listNotes(const std::vector<std::string>& notes);
};

}  // namespace kv
