#pragma once
// Arrays with the lower and upper bound of each dimension given, as the school data and the
// engines declare them. An index outside its bounds throws BoundsError with the array's name:
// a fault to report, never a write into someone else's memory.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

class BoundsError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

struct Bounds {
  int lo = 0;
  int hi = -1;
  int size() const { return hi >= lo ? hi - lo + 1 : 0; }
  bool contains(int i) const { return i >= lo && i <= hi; }
  bool operator==(const Bounds&) const = default;
};

template <class T, std::size_t N>
class BoundedArray {
  static_assert(N >= 1 && N <= 4, "one to four dimensions");

 public:
  BoundedArray() = default;
  BoundedArray(const char* name, std::array<Bounds, N> bounds, const T& init = T())
      : name_(name), bounds_(bounds) {
    std::size_t total = 1;
    for (const Bounds& b : bounds_) total *= static_cast<std::size_t>(b.size());
    cells_.assign(total, init);
  }

  template <class... I>
  T& operator()(I... idx) {
    static_assert(sizeof...(I) == N, "one index per dimension");
    return cells_[offset({static_cast<int>(idx)...})];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    static_assert(sizeof...(I) == N, "one index per dimension");
    return cells_[offset({static_cast<int>(idx)...})];
  }

  // The elements that differ only in the last index, from its lower bound: they lie side by
  // side, bounds(N - 1).size() of them, so a loop over them needs no check per element.
  template <class... I>
  T* lastDimension(I... leading) {
    static_assert(sizeof...(I) == N - 1, "one index per dimension but the last");
    return &cells_[offset({static_cast<int>(leading)..., bounds_[N - 1].lo})];
  }

  // True when every index lies within its dimension's bounds.
  template <class... I>
  bool inBounds(I... idx) const {
    std::array<int, N> ix{static_cast<int>(idx)...};
    for (std::size_t d = 0; d < N; ++d)
      if (!bounds_[d].contains(ix[d])) return false;
    return true;
  }

  const Bounds& bounds(std::size_t dim = 0) const { return bounds_[dim]; }
  int lo(std::size_t dim = 0) const { return bounds_[dim].lo; }
  int hi(std::size_t dim = 0) const { return bounds_[dim].hi; }
  const std::string& name() const { return name_; }
  void fill(const T& v) { cells_.assign(cells_.size(), v); }
  bool operator==(const BoundedArray& o) const { return bounds_ == o.bounds_ && cells_ == o.cells_; }

 private:
  std::size_t offset(const std::array<int, N>& ix) const {
    std::size_t off = 0;
    for (std::size_t d = 0; d < N; ++d) {
      const Bounds& b = bounds_[d];
      if (!b.contains(ix[d])) fault(d, ix[d]);
      off = off * static_cast<std::size_t>(b.size()) + static_cast<std::size_t>(ix[d] - b.lo);
    }
    return off;
  }
  [[noreturn]] void fault(std::size_t dim, int index) const {
    throw BoundsError(name_ + ": index " + std::to_string(index) + " of dimension " + std::to_string(dim + 1) +
                      " outside " + std::to_string(bounds_[dim].lo) + ".." + std::to_string(bounds_[dim].hi));
  }

  std::string name_;
  std::array<Bounds, N> bounds_{};
  std::vector<T> cells_;
};

template <class T>
using Array1 = BoundedArray<T, 1>;
template <class T>
using Array2 = BoundedArray<T, 2>;
template <class T>
using Array3 = BoundedArray<T, 3>;

}  // namespace kv
