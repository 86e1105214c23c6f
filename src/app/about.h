#pragma once
// The information window: what the program is, in one centred caption. It hides itself as soon
// as another window takes the activation and is shown again, unchanged, from the cover.

#include <QString>

#include "platform/qt/form.h"

namespace kv {

class about : public Form {
 public:
  explicit about(Forms& forms) : Form(forms, "about") {}

  // The caption of Label1, 270 characters: its runs of blanks put each piece on a line of its own.
  static QString informationCaption();

  void load() override;
  void deactivate() override { hide(); }
};

}  // namespace kv
