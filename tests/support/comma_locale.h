#pragma once
// A locale that writes decimals with a comma (Romanian), built once with the tests, so that tests
// can show that no number the program reads or writes depends on the desktop's locale.

namespace kv::test {

// The name to give setlocale, or nullptr when the build could not make the locale (no locale
// sources on the machine). Sets LOCPATH so that the C library finds it.
const char* commaLocale();

// Switches LC_NUMERIC to the comma locale for its lifetime and puts the previous one back.
// `active()` is false when there is no such locale.
class CommaNumbers {
 public:
  CommaNumbers();
  ~CommaNumbers();
  CommaNumbers(const CommaNumbers&) = delete;
  CommaNumbers& operator=(const CommaNumbers&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
  char previous_[64] = {};
};

}  // namespace kv::test
