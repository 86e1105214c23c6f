/*
 * Reads and writes the general files: the sizes, groups and free days in DI.txt, the extension
 * flags, class counts and fixed options in B.txt, the nep values and the names in N.txt. The sizes
 * come first on reading, because they say how many records the conditions and names take. Each
 * read lands in a buffer shared by the whole program, so its fields must be used before the next
 * read of the same file. The writer and the readers must agree on every record and field number.
 */
#include "records/general_files.h"

#include <algorithm>

namespace kv {

namespace {

int whole(double v) { return static_cast<int>(roundHalfEven(v)); }

// The letter must be given in upper case, as the shift by 'a' - 'A' makes the lower-case one from
// it: 'Y' gives 'y'. A longer text such as "Yes" is not a yes.
bool isYes(const std::string& text, char yesLetter) {
  return text.size() == 1 && (text[0] == yesLetter || text[0] == yesLetter - 'A' + 'a');
}

// The test for 0 is needed: 0 - 'A' + 'a' is 32, the code of a blank, so without it a one-blank
// field would count as a yes.
bool isYes(const std::string& text, const GeneralSave& save) {
  return isYes(text, save.yesLetter) || (save.otherYesLetter != 0 && isYes(text, save.otherYesLetter));
}

constexpr int kFreeDayRecords = 50;  // free day records follow record 50, which stays unused

}  // namespace

// The extension flags are 0 or 1 and add directly to the rows: 6 morning hours and a flag of 1
// give V.txt 7 rows a day. W.txt takes its width from DI.txt field 11, not from the afternoon
// count in B.txt.
GridShape SavedSizes::grid(WorkingFile f) const {
  switch (f) {
    case WorkingFile::L:
      return {days, rowsPerDay, classes};
    case WorkingFile::V:
      return {days, morningHours + extendedMorning, morningClasses};
    case WorkingFile::W:
      return {days, afternoonHours + extendedAfternoon, otherClasses};
    default:
      break;
  }
  throw std::logic_error(std::string(workingFileInfo(f).name) + " is not a timetable file");
}

HoursShape SavedSizes::hours(Shift s) const {
  return {instructors, s == Shift::Morning ? morningClassCount : afternoonClassCount};
}

// Returns the first field out of range, or an empty text when all fit. An extended shift may have
// one hour less than the capacity, which leaves room for its extra row.
std::string SavedSizes::capacityProblem() const {
  struct Check {
    const char* where;
    int value;
    int most;
  };
  // A bound taken from another field comes after that field's own check, so that a value out of
  // range is named where it lies and not where it narrows another field's range.
  const Check checks[] = {
      {"DI.txt record 1 field 1 (classes)", classes, capacity::classes},
      {"DI.txt record 1 field 2 (instructors)", instructors, capacity::instructors},
      {"DI.txt record 1 field 3 (days)", days, capacity::days},
      {"DI.txt record 1 field 4 (hour rows a day)", rowsPerDay, capacity::hourRows},
      {"DI.txt record 1 field 6 (groups)", groups, capacity::groups},
      {"DI.txt record 1 field 12 (records of the instructors table)", instructorRecords, capacity::instructors},
      {"B.txt record 2 field 2 (morning extension)", extendedMorning, 1},
      {"B.txt record 3 field 2 (afternoon extension)", extendedAfternoon, 1},
      {"DI.txt record 1 field 8 (morning hours)", morningHours, capacity::hourRows - extendedMorning},
      {"DI.txt record 1 field 9 (afternoon hours)", afternoonHours, capacity::hourRows - extendedAfternoon},
      {"DI.txt record 1 field 10 (morning classes)", morningClasses, classes},
      {"DI.txt record 1 field 11 (afternoon classes)", otherClasses, capacity::classes - morningClasses},
      {"B.txt record 4 field 2 (morning classes)", morningClassCount, capacity::classes},
      {"B.txt record 5 field 2 (afternoon classes)", afternoonClassCount, capacity::classes - morningClassCount},
  };
  for (const Check& c : checks)
    if (c.value < 0 || c.value > c.most)
      return std::string(c.where) + " holds " + std::to_string(c.value) + ", outside 0.." +
             std::to_string(std::max(c.most, 0));
  return {};
}

SavedSizes readSavedSizes(WorkingFiles& wf) {
  SavedSizes s;
  wf.get(WorkingFile::DI, 1);
  const tipdi& r = wf.recdi;
  s.classes = whole(r.number(1));
  s.instructors = whole(r.number(2));
  s.days = whole(r.number(3));
  s.rowsPerDay = whole(r.number(4));
  s.listLength = whole(r.number(5));
  s.groups = whole(r.number(6));
  s.morningHours = whole(r.number(8));
  s.afternoonHours = whole(r.number(9));
  s.morningClasses = whole(r.number(10));
  s.otherClasses = whole(r.number(11));
  s.instructorRecords = whole(r.number(12));
  // The order is that of B.txt records 2 to 5 and must match the array `general` in
  // writeGeneralFiles.
  int* flags[] = {&s.extendedMorning, &s.extendedAfternoon, &s.morningClassCount, &s.afternoonClassCount};
  for (int rec = 2; rec <= 5; ++rec) {
    wf.get(WorkingFile::B, rec);
    *flags[rec - 2] = whole(wf.recb.number(2));
  }
  return s;
}

// The group and instructor counts serve as loop bounds and indexes without a check here, so
// capacityProblem() should have found nothing before this is called.
SavedConditions readSavedConditions(WorkingFiles& wf, const SavedSizes& sizes) {
  SavedConditions c;
  c.groups = sizes.groups;
  for (int g = 1; g <= sizes.groups; ++g) {
    wf.get(WorkingFile::DI, 1 + g);
    // The members start at field 2 and the group's limit is in field 12, so a group can have at
    // most 10 members in this layout.
    for (int m = 1; m <= capacity::groupMembers; ++m)
      c.members(g, m) = static_cast<Integer>(whole(wf.recdi.number(1 + m)));
    c.limits(g) = static_cast<Integer>(whole(wf.recdi.number(12)));
  }
  for (int i = 1; i <= sizes.instructors; ++i) {
    wf.get(WorkingFile::DI, kFreeDayRecords + i);
    // The day is known by the number in the field, not by the field's place; a 0 matches no day
    // and leaves the day unmarked.
    for (int field = 7; field <= 12; ++field) {
      const double d = wf.recdi.number(field);
      for (int day = 1; day <= std::min(sizes.days, capacity::days); ++day)
        if (d == day) c.freeDay(i, day) = 1;
    }
    wf.get(WorkingFile::B, i);
    c.fixedOptions(i) = static_cast<Integer>(whole(wf.recb.number(1)));
  }
  return c;
}

void readSavedNames(WorkingFiles& wf, int count, SchoolData& data) {
  for (int i = 1; i <= count; ++i) {
    wf.get(WorkingFile::N, i);
    data.numeinstructori(i) = wf.recn.text(1);
    data.numecolective(i) = wf.recn.text(2);
    data.prenumeinstructori(i) = wf.recn.text(3);
    data.disciplineinstructori(i) = wf.recn.text(4);
  }
}

// Takes field 2 alone, so the instructors' names already in the data are left as they are.
void readClassNames(WorkingFiles& wf, int count, SchoolData& data) {
  for (int i = 1; i <= count; ++i) {
    wf.get(WorkingFile::N, i);
    data.numecolective(i) = wf.recn.text(2);
  }
}

NepValues readNep(WorkingFiles& wf) {
  NepValues v;
  wf.get(WorkingFile::nep, 1);
  v.neprogramaridi = static_cast<Integer>(whole(wf.recnep.number(1)));
  v.neprogramarida = static_cast<Integer>(whole(wf.recnep.number(2)));
  wf.get(WorkingFile::nep, 2);
  // The member is a text, so the number read is turned back into its decimal form.
  v.orezifaza1 = fieldNumberText(wf.recnep.number(1));
  return v;
}

// Every record is read before it is changed, because put writes the whole buffer and unrelated
// values share records. B.txt record 3, for example, holds the afternoon extension in field 2 and
// the fixed option of instructor 3 in field 1; without the read, one would be overwritten by what
// the buffer held before.
void writeGeneralFiles(WorkingFiles& wf, const SchoolData& data, const GeneralSave& save) {
  // DI.txt record 1: the sizes of the timetable.
  wf.get(WorkingFile::DI, 1);
  tipdi& di = wf.recdi;
  di.setNumber(1, data.nrcolective);
  di.setNumber(12, data.nrinregistrari);
  di.setNumber(2, data.nrinstructori);
  di.setNumber(3, data.nrzile);
  di.setNumber(4, data.nroredi + data.nroreda);
  di.setNumber(5, 0);
  di.setNumber(6, data.nrgrupeconcomitente);
  di.setNumber(7, 10);
  di.setNumber(8, data.nroredi);
  di.setNumber(9, data.nroreda);
  di.setNumber(10, save.morningClasses);
  // Counts the classes of neither shift too: with 20 classes, 12 in the morning and 5 in the
  // afternoon, this field gets 8 while B.txt record 5 gets 5.
  di.setNumber(11, data.nrcolective - save.morningClasses);
  wf.put(WorkingFile::DI, 1);

  for (int g = 1; g <= data.nrgrupeconcomitente; ++g) {
    wf.get(WorkingFile::DI, 1 + g);
    for (int m = 1; m <= capacity::groupMembers; ++m) di.setNumber(1 + m, data.grupeconcomitente(g, m));
    di.setNumber(12, data.maxconcomitenti(g));
    wf.put(WorkingFile::DI, 1 + g);
  }

  // The readers take the free days and fixed options of every instructor, so every instructor
  // gets them, with "0" where the conditions table holds no record for it.
  const int conditionRecords = std::max<int>(data.nrinstructori, data.nrconditii1);
  for (int i = 1; i <= conditionRecords; ++i) {
    wf.get(WorkingFile::DI, kFreeDayRecords + i);
    // Day 3 goes into field 9 as the number 3, or as 0 when it is not free, which also clears a
    // day left from an earlier save. The test on nrconditii1 comes first so that no entry past the
    // conditions table is looked up.
    for (int d = 1; d <= capacity::days; ++d)
      di.setNumber(6 + d, i <= data.nrconditii1 && isYes(data.zilelibere(i, d), save) ? d : 0);
    wf.put(WorkingFile::DI, kFreeDayRecords + i);
  }

  // B.txt: extension flags and class counts, then the fixed options.
  const int general[] = {save.extendedMorning ? 1 : 0, save.extendedAfternoon ? 1 : 0, save.morningClasses,
                         save.afternoonClasses};
  for (int rec = 2; rec <= 5; ++rec) {
    wf.get(WorkingFile::B, rec);
    wf.recb.setNumber(2, general[rec - 2]);
    wf.put(WorkingFile::B, rec);
  }
  // This second pass over B.txt changes field 1 only, so the flags and counts just written to
  // field 2 of records 2 to 5 survive.
  for (int i = 1; i <= conditionRecords; ++i) {
    wf.get(WorkingFile::B, i);
    wf.recb.setNumber(1, i <= data.nrconditii1 && isYes(data.optiunifixe(i), save) ? 1 : 0);
    wf.put(WorkingFile::B, i);
  }

  // Without nep values, as in phase IV, nep.txt is neither read nor written.
  if (save.nep) {
    wf.get(WorkingFile::nep, 1);
    wf.recnep.setNumber(1, save.nep->neprogramaridi);
    wf.put(WorkingFile::nep, 1);
    wf.get(WorkingFile::nep, 1);
    wf.recnep.setNumber(2, save.nep->neprogramarida);
    wf.put(WorkingFile::nep, 1);
    wf.get(WorkingFile::nep, 2);
    wf.recnep.setText(1, save.nep->orezifaza1);
    wf.put(WorkingFile::nep, 2);
  }

  // N.txt pairs instructor i with class i: write as far as either list goes, so every class
  // gets its name, leaving blank the side that has no entry.
  const int names = std::max<int>(data.nrinregistrari, data.nrcolective);
  // With 30 instructor records and 20 classes, records 21 to 30 get a blank class name, which
  // clears any older one there.
  for (int i = 1; i <= names; ++i) {
    const bool instructor = i <= data.nrinregistrari;
    wf.get(WorkingFile::N, i);
    wf.recn.setText(1, instructor ? data.numeinstructori(i) : "");
    wf.recn.setText(2, i <= data.nrcolective ? data.numecolective(i) : "");
    wf.recn.setText(3, instructor ? data.prenumeinstructori(i) : "");
    wf.recn.setText(4, instructor ? data.disciplineinstructori(i) : "");
    wf.put(WorkingFile::N, i);
  }
}

}  // namespace kv
