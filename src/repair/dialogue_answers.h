#pragma once
// The key answers of the exchange dialogues: a key is the whole answer, one letter in either case;
// a yes ("Y" or "y") counts as "D".

#include <cctype>
#include <string>
#include <string_view>

namespace kv {

// True when the answer is the one letter `key` (a capital), in either case.
inline bool isLetter(std::string_view answer, char key) {
  return answer.size() == 1 && std::toupper(static_cast<unsigned char>(answer[0])) == key;
}

// A yes in English turned into the "D" that the answers are tested for.
inline std::string yesToD(std::string answer) { return answer == "Y" || answer == "y" ? "D" : answer; }

}  // namespace kv
