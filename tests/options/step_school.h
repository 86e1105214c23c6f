/*
 * Fills a SchoolData directly in memory, with no data folder read. The constructor sets the sizes
 * and starts the coupling and optional counts at 0; the chained calls then write into that same
 * object, which data() hands out by reference. Records are numbered from 1 in call order. Indexes
 * and sizes are not checked here, so a test has to stay within the arrays' bounds.
 */
#pragma once
// A school made in memory for the options steps: sizes, shifts, couplings and optional subjects
// added record by record, hours assigned per instructor and class.

#include <memory>
#include <string>
#include <vector>

#include "data/school_data.h"

namespace kv::test {

class StepSchool {
 public:
  StepSchool(int days, int morningRows, int afternoonRows, int instructors, const std::vector<std::string>& shifts,
             int maxorezi = 6)
      : d_(std::make_unique<SchoolData>()) {
    d_->nrzile = static_cast<Integer>(days);
    d_->nroredi = static_cast<Integer>(morningRows);
    d_->nroreda = static_cast<Integer>(afternoonRows);
    // Derived, so the three row counts agree: 6 morning and 4 afternoon rows give 10.
    d_->nrorezi = static_cast<Integer>(morningRows + afternoonRows);
    d_->nrinstructori = static_cast<Integer>(instructors);
    d_->nrcolective = static_cast<Integer>(shifts.size());
    d_->maxorezi = static_cast<Integer>(maxorezi);
    for (std::size_t c = 0; c < shifts.size(); ++c) d_->programcolective(static_cast<int>(c + 1)) = shifts[c];
    // coupling() and optional() read these counts to find the next free record, so both must be
    // numbers before the first call.
    d_->nrcuplaje = Variant::fromNumber(0);
    d_->nroptionale = Variant::fromNumber(0);
  }
  SchoolData& data() { return *d_; }

  StepSchool& assign(int instructor, int cls, int hours) {
    // A second call for the same pair replaces the hours; it does not add to them.
    d_->repartizareore(instructor, cls) = static_cast<Integer>(hours);
    return *this;
  }
  StepSchool& coupling(double cls, double i1, double i2, double day, double h1, double h2, double code) {
    const int k = static_cast<int>(d_->nrcuplaje.toWhole()) + 1;
    d_->cuplajcolectiv(k) = Variant::fromNumber(cls);
    d_->cuplajinstr1(k) = Variant::fromNumber(i1);
    d_->cuplajinstr2(k) = Variant::fromNumber(i2);
    d_->cuplajzi(k) = Variant::fromNumber(day);
    d_->cuplajora1(k) = Variant::fromNumber(h1);
    d_->cuplajora2(k) = Variant::fromNumber(h2);
    d_->cuplajcod(k) = Variant::fromNumber(code);
    d_->nrcuplaje = Variant::fromNumber(k);
    return *this;
  }
  StepSchool& optional(const std::vector<double>& classes, const std::vector<double>& instructors, double day,
                       double h1, double h2, double code) {
    const int k = static_cast<int>(d_->nroptionale.toWhole()) + 1;
    // All seven places are written: classes {3, 4} give 3, 4 and then five zeros. Entries past the
    // seventh are dropped.
    for (int j = 1; j <= 7; ++j) {
      const auto at = static_cast<std::size_t>(j - 1);
      d_->optionalcolectiv(j)(k) = Variant::fromNumber(at < classes.size() ? classes[at] : 0);
      d_->optionalinstr(j)(k) = Variant::fromNumber(at < instructors.size() ? instructors[at] : 0);
    }
    d_->optionalzi(k) = Variant::fromNumber(day);
    d_->optionalora1(k) = Variant::fromNumber(h1);
    d_->optionalora2(k) = Variant::fromNumber(h2);
    d_->optionalcod(k) = Variant::fromNumber(code);
    d_->nroptionale = Variant::fromNumber(k);
    return *this;
  }
  StepSchool& group(const std::vector<int>& members, int limit) {
    // The constructor does not set this count; numbering goes on from what SchoolData starts with.
    const int g = ++d_->nrgrupeconcomitente;
    for (std::size_t m = 0; m < members.size(); ++m)
      d_->grupeconcomitente(g, static_cast<int>(m + 1)) = static_cast<Integer>(members[m]);
    d_->maxconcomitenti(g) = static_cast<Integer>(limit);
    return *this;
  }
  StepSchool& blocked(int instructor, int day, int hour) {
    d_->disponibilitate(instructor, day, hour) = Variant::fromText("N");
    return *this;
  }

 private:
  // References from data() end with this builder.
  std::unique_ptr<SchoolData> d_;
};

}  // namespace kv::test
