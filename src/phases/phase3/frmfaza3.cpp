#include "phases/phase3/frmfaza3.h"


namespace kv {

void frmfaza3::load() {
  setCaption("Phase III");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void frmfaza3::activate() {
  program().control.stare = stareferestre;
}

}  // namespace kv
