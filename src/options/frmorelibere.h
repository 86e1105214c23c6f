#pragma once
// Step 6-5: the free hours of each class, shown at every activation; the buttons that mark the
// instructors accepted in the extended zone, fill that zone, place the free hours, print the
// table, and return to the options menu through the relay.

#include "options/free_hours.h"
#include "platform/qt/form.h"

namespace kv {

class frmorelibere : public Form {
 public:
  explicit frmorelibere(Forms& forms) : Form(forms, "frmorelibere") {}
  void load() override;
  void activate() override;
  // Coming back to the window prints the table again below it and lets the extended zone be
  // filled once more.
  bool activatesOnReturn() const override { return true; }

  const FreeHours& freeHours() const { return free_; }
  // 1 once the extended zone has been filled since the last activation.
  Integer zonextgata() const { return zonextgata_; }

 private:
  void fillZone();
  void placeFree();
  void mark(double x, double y);

  FreeHours free_;
  Integer zonextgata_ = 0;
};

}  // namespace kv
