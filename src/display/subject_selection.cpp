/*
 * Tells the select-all blank from a real subject and words the count caption.
 */
#include "display/subject_selection.h"

namespace kv {

bool selectsEveryInstructor(std::string_view subject) { return subject == " "; }

std::string selectionCaption(int count) { return std::to_string(count) + " inregistrari satisfacand conditia"; }

}  // namespace kv
