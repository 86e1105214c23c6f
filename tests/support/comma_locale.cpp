/*
 * Finds the comma locale once per process and switches LC_NUMERIC to it for as long as a
 * CommaNumbers object lives.
 */
#include "support/comma_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv::test {

const char* commaLocale() {
#ifdef KVARTELO_COMMA_LOCALE_DIR
  static const bool found = [] {
    // Must come before the setlocale that tries the name, which looks in this folder.
    setenv("LOCPATH", KVARTELO_COMMA_LOCALE_DIR, 1);
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // The string setlocale returns may be overwritten by the next call, so the name is copied
    // before trying another.
    char saved[64];
    std::snprintf(saved, sizeof saved, "%s", before ? before : "C");
    const bool ok = std::setlocale(LC_NUMERIC, "ro_RO.UTF-8") != nullptr;
    std::setlocale(LC_NUMERIC, saved);
    return ok;
  }();
  return found ? "ro_RO.UTF-8" : nullptr;
#else
  return nullptr;
#endif
}

CommaNumbers::CommaNumbers() {
  const char* name = commaLocale();
  if (!name) return;
  std::snprintf(previous_, sizeof previous_, "%s", std::setlocale(LC_NUMERIC, nullptr));
  active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
}

CommaNumbers::~CommaNumbers() {
  if (active_) std::setlocale(LC_NUMERIC, previous_);
}

}  // namespace kv::test
