#pragma once
// The selection of the instructors' grid by subject: what the typed subject selects and the
// caption that counts the records shown.

#include <string>
#include <string_view>

namespace kv {

// Exactly one blank selects every instructor; anything else (an empty text included) selects the
// instructors whose "Disciplina" equals it.
bool selectsEveryInstructor(std::string_view subject);

// "<count> inregistrari satisfacand conditia".
std::string selectionCaption(int count);

}  // namespace kv
