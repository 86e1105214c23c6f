#include "data/variant.h"

#include <charconv>
#include <cmath>

#include "data/field_number.h"

namespace kv {

double Variant::toDouble() const {
  switch (kind_) {
    case Kind::Number:
      return number_;
    case Kind::Text:
      return numericValue(text_);
    case Kind::Empty:
      break;
  }
  return 0.0;
}

long long Variant::toWhole() const {
  double v = nearestWhole(toDouble());
  // The limits stay inside the range of long long, about 9.22e18, so the cast is defined; NaN,
  // infinities and larger values give 0.
  if (!std::isfinite(v) || v < -9.2e18 || v > 9.2e18) return 0;
  return static_cast<long long>(v);
}

std::string Variant::toText() const {
  switch (kind_) {
    case Kind::Text:
      return text_;
    case Kind::Number: {
      char buf[64];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number_);
      return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    case Kind::Empty:
      break;
  }
  return {};
}

}  // namespace kv
