#pragma once
// Which ordering criteria (1..4) the attempts of a day use, by version of execution (1..11).

#include <vector>

namespace kv {

class CriterionSchedule {
 public:
  // Version 1..11; any other version has no schedule (valid() is false).
  explicit CriterionSchedule(int version);

  bool valid() const { return cycle_ > 0; }
  // Scored attempts per day.
  int ciclu() const { return cycle_; }
  // The previous criterion before the first attempt of a run.
  int start() const { return start_; }
  // The criterion of the next scored attempt after criterion p.
  int next(int p) const;
  // The criteria of the scored attempts 1..ciclu of every day.
  std::vector<int> criteriaOfDay() const;

 private:
  int version_ = 0;
  int cycle_ = 0;
  int start_ = 0;
};

}  // namespace kv
