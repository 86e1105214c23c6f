#include "options/instructors_step.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "data/instructor_groups.h"

namespace kv {

namespace {

// The walk covers hour rows 1..14: the rows of the free hours requested.
constexpr int kWalkRows = capacity::freeHourFields;

class InstructorsWalk {
 public:
  InstructorsWalk(SchoolData& data, OptionsWork& work, const OptionsEntries& entries)
      : d_(data), work_(work), entries_(entries), groups_(data) {
    rows_ = optionsRowsPerDay(d_);
    walkRows_ = std::min(rows_, kWalkRows);
    classes_ = std::clamp<int>(d_.nrcolective, 0, capacity::classes);
    for (const OptionsEntry& e : entries_.couplings) noteEntry(e, couplingOf_);
    for (const OptionsEntry& e : entries_.optionals) noteEntry(e, optionalOf_);
  }

  void run(Skipped& skipped) {
    for (const std::vector<OptionsEntry>* list : {&entries_.couplings, &entries_.optionals})
      for (const OptionsEntry& e : *list) {
        if (e.hour1 > walkRows_) {
          skipped.push_back(std::string(e.coupling ? "Tabel cuplaje" : "Tabel optionale") + ", record " +
                            std::to_string(e.record) + ": Hour1 " + std::to_string(e.hour1) +
                            " lies beyond hour row 14; its instructors are not placed");
          continue;
        }
        for (int i : e.instructors)
          if (i != 0 && !standsOnDay(i, e.day)) walk(i, e);
      }
  }

 private:
  enum class Next : std::uint8_t { Class, Hour, End };

  static void noteEntry(const OptionsEntry& e, std::array<std::vector<int>, capacity::maxCode + 1>& of) {
    of[static_cast<std::size_t>(e.code)] = e.instructors;  // the later record's instructors count
  }

  // Whether a code above the instructors' belongs to an entry that names instructor i.
  bool involves(int code, int i) const {
    if (code <= d_.nrinstructori || code > capacity::maxCode) return false;
    const auto has = [i](const std::vector<int>& v) { return std::find(v.begin(), v.end(), i) != v.end(); };
    return has(couplingOf_[static_cast<std::size_t>(code)]) || has(optionalOf_[static_cast<std::size_t>(code)]);
  }

  bool standsOnDay(int i, int day) const {
    for (int h = 1; h <= rows_; ++h)
      for (int c = 1; c <= classes_; ++c)
        if (work_.cell(day, h, c) == i) return true;
    return false;
  }

  // Whether hour h of the day already holds as many members of a group of i's as it allows.
  bool groupFull(int i, int day, int h) const {
    for (int g : groups_.of(i))
      if (groupLimitMet(d_, g, classes_, [&](int c) { return work_.cell(day, h, c); })) return true;
    return false;
  }

  // The hour rows of the day at which the instructor teaches a coupling or optional subject.
  std::uint32_t entryRows(int i, int day) const {
    std::uint32_t rows = 0;
    for (const std::vector<OptionsEntry>* list : {&entries_.couplings, &entries_.optionals})
      for (const OptionsEntry& e : *list)
        if (e.day == day && std::find(e.instructors.begin(), e.instructors.end(), i) != e.instructors.end()) {
          rows |= 1u << e.hour1;
          if (e.hour2 != 0) rows |= 1u << e.hour2;
        }
    return rows;
  }

  void walk(int i, const OptionsEntry& e) {
    const int day = e.day;
    // What the walk keeps up to date instead of scanning the day again: where i stands, the hours
    // and classes of his couplings and optional subjects, the hour rows he is busy that day.
    std::array<bool, capacity::hourRows + 1> rowHasI{};
    std::array<bool, kEntryClassLimit + 1> classHasI{};
    std::array<bool, capacity::hourRows + 1> rowInvolved{};
    std::array<bool, kEntryClassLimit + 1> classInvolved{};
    for (int h = 1; h <= rows_; ++h)
      for (int c = 1; c <= classes_; ++c)
        if (involves(work_.cell(day, h, c), i)) rowInvolved[h] = classInvolved[c] = true;
    std::uint32_t busyRows = entryRows(i, day);

    int anchor = e.hour1;
    bool down = true;
    int h = e.hour1 - 1;
    const auto turnUp = [&] {
      h = e.hour2 != 0 ? e.hour2 + 1 : anchor + 1;
      down = false;
    };
    if (h == 0) turnUp();

    while (h <= walkRows_) {
      Next next = Next::Hour;
      for (int c = 1; c <= classes_; ++c) {
        next = tryClass(i, day, h, c, down, anchor, busyRows, rowHasI, classHasI, rowInvolved, classInvolved);
        if (next != Next::Class) break;
      }
      if (next == Next::End) return;
      if (down) {
        if (--h == 0) turnUp();
      } else {
        ++h;
      }
    }
  }

  template <class Rows, class Classes>
  Next tryClass(int i, int day, int h, int c, bool down, int& anchor, std::uint32_t& busyRows, Rows& rowHasI,
                Classes& classHasI, const Rows& rowInvolved, const Classes& classInvolved) {
    const bool morningRow = h <= d_.nroredi;
    if (morningRow ? c > d_.nrcolectivedi : c <= d_.nrcolectivedi) return Next::Class;
    if (classHasI[c]) return Next::Class;
    if (d_.repartizareore(i, c) == 0) return Next::Class;
    const std::string blocked = d_.disponibilitate(i, day, h).toText();
    if (blocked == "n" || blocked == "N") return Next::Class;
    if (groupFull(i, day, h)) return Next::Class;
    if ((down && anchor - h > 2) || (!down && h - anchor > 2)) far_ = true;
    const std::string& shift = d_.programcolective(c);
    if ((shift == "DI" || shift == "di") && !morningRow) return Next::Class;
    if ((shift == "DA" || shift == "da") && morningRow) return Next::Class;
    if (rowInvolved[h]) return Next::Hour;
    if (classInvolved[c]) return Next::Class;
    if (far_ && near_) {
      far_ = near_ = false;
      return Next::End;
    }
    // His hours that day, couplings and optional subjects included, may not pass the day's limit.
    if (std::popcount(busyRows) >= d_.maxorezi) return Next::End;
    if (rowHasI[h]) return Next::Class;
    if (work_.cell(day, h, c) > 0) return Next::Hour;

    work_.put(day, h, c, i);
    if (!far_) near_ = true;
    anchor = h;
    --d_.repartizareore(i, c);
    rowHasI[h] = classHasI[c] = true;
    busyRows |= 1u << h;
    if (far_) {
      far_ = false;
      return Next::End;
    }
    return Next::Hour;
  }

  SchoolData& d_;
  OptionsWork& work_;
  const OptionsEntries& entries_;
  const InstructorGroups groups_;
  int rows_ = 0, walkRows_ = 0, classes_ = 0;
  bool far_ = false, near_ = false;  // carried from walk to walk within one run
  std::array<std::vector<int>, capacity::maxCode + 1> couplingOf_, optionalOf_;
};

}  // namespace

Skipped addInstructorsOfCouplings(SchoolData& data, OptionsCells& cells) {
  Skipped skipped;
  countShifts(data);
  OptionsWork work(data, cells);
  work.copyPresentCells(skipped);
  const OptionsEntries entries = readOptionsEntries(data, optionsRowsPerDay(data), true, skipped);
  work.putCouplings(entries);
  InstructorsWalk(data, work, entries).run(skipped);
  return skipped;
}

}  // namespace kv
