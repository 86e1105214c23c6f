/*
 * Checks the procedures that move one value between a record of twenty cells and a variable, a
 * matrix or another record. The field readers take a cell number from 1 to 20 as it stands, while
 * the matrix loaders and the writers take a class column and fold it onto the twenty cells, each
 * group with its own upper bound. The tests fill the buffers of WorkingFiles by hand, call one
 * procedure and mostly compare whole records, so a change in the wrong cell shows too.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/program.h"
#include "records/construction_save.h"
#include "records/working_files.h"

namespace kv {
namespace {

// A record whose cell k holds the number k, so a cell read tells which cell was taken.
tipcelule numberedCells() {
  tipcelule rec;
  for (int k = 1; k <= 20; ++k) rec.setNumber(k, k);
  return rec;
}

TEST(FieldReader, TakesFields1To20AndLeavesTheResultOtherwise) {
  Program p;
  WorkingFiles wf(p);
  // One record in all five buffers lets a single table of cases serve every reader, whichever
  // buffer it takes its cell from.
  wf.recl = wf.recv = wf.recw = wf.recx = wf.recy = numberedCells();
  struct Case {
    int field;
    double expected;  // -7: the result keeps its earlier value
  } cases[] = {{1, 1}, {7, 7}, {20, 20}, {0, -7}, {21, -7}, {-1, -7}, {41, -7}};
  using Reader = void (WorkingFiles::*)(int, double&) const;
  const Reader readers[] = {&WorkingFiles::citirel,  &WorkingFiles::citirel3, &WorkingFiles::citirev,
                            &WorkingFiles::citirew,  &WorkingFiles::citirex1, &WorkingFiles::citirey1,
                            &WorkingFiles::citirex2, &WorkingFiles::citirey2};
  for (Reader read : readers)
    for (const Case& c : cases) {
      double v = -7;
      (wf.*read)(c.field, v);
      EXPECT_EQ(v, c.expected) << "field " << c.field;
    }
  const tipcelule before = wf.recx;
  double v = 0;
  // The result comes first here, so these two cannot join the table above. Field 21 is out of
  // range and v keeps the 7 just read.
  wf.citirex3(v, 7);
  EXPECT_EQ(v, 7);
  wf.citirey3(v, 21);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(wf.recx, before);  // reading never changes the buffer
}

TEST(MatrixLoader, ClassColumns1To80GoToTheirOwnMatrixColumn) {
  Program p;
  WorkingFiles wf(p);
  wf.recx = numberedCells();
  wf.recx.setText(5, "2.5 ");
  wf.recx.setText(6, "3.5 ");
  wf.recx.setText(9, "    ");
  // Columns fold in steps of twenty: 47 - 40 = 7 and 80 - 60 = 20. None of these columns folds to
  // cells 5, 6 or 9, which no longer hold their number.
  struct Case {
    int column;
    int field;  // 0: nothing stored
  } cases[] = {{1, 1}, {20, 20}, {21, 1}, {47, 7}, {80, 20}, {0, 0}, {81, 0}, {-3, 0}};
  for (const Case& c : cases) {
    // -1 differs from what the cells hold and from the 0 that a blank loads, so a place not stored
    // to is recognisable.
    wf.tabelneprogramari.fill(-1);
    wf.citirex(200, c.column);  // the last instructor the school data can hold has a row
    if (c.field == 0) {
      UnplacedMatrix untouched = makeUnplacedMatrix("tabelneprogramari");
      untouched.fill(-1);
      EXPECT_EQ(wf.tabelneprogramari, untouched) << c.column;
    } else {
      EXPECT_EQ(wf.tabelneprogramari(200, c.column), c.field) << c.column;
    }
  }
  // Halves go to the even neighbour, blanks load 0.
  wf.citirex(3, 5);
  wf.citirex(3, 6);
  wf.citirex(3, 9);
  EXPECT_EQ(wf.tabelneprogramari(3, 5), 2);
  EXPECT_EQ(wf.tabelneprogramari(3, 6), 4);
  EXPECT_EQ(wf.tabelneprogramari(3, 9), 0);

  UnplacedMatrix neprinstructor = makeUnplacedMatrix("neprinstructor");
  wf.recy = numberedCells();
  // This overload stores into the matrix it is given: 62 - 60 = 2.
  wf.citirey2(161, 62, neprinstructor);
  EXPECT_EQ(neprinstructor(161, 62), 2);
  EXPECT_EQ(neprinstructor.hi(0), 201);
}

TEST(FieldWriter, Columns1To120MapOntoTheTwentyCells) {
  struct Case {
    int column;
    int field;  // 0: nothing written
  } cases[] = {{1, 1}, {21, 1}, {41, 1}, {61, 1}, {81, 1}, {101, 1}, {120, 20}, {33, 13}, {0, 0}, {121, 0}, {-1, 0}};
  using Writer = void (WorkingFiles::*)(int, double);
  // The Writer type picks the numeric overload where a procedure such as scrierev also takes text.
  struct Named {
    Writer write;
    tipcelule WorkingFiles::*buffer;
  } writers[] = {{&WorkingFiles::scrierel, &WorkingFiles::recl}, {&WorkingFiles::scrierel1, &WorkingFiles::recl},
                 {&WorkingFiles::scrierev, &WorkingFiles::recv}, {&WorkingFiles::scrierew, &WorkingFiles::recw},
                 {&WorkingFiles::scrierex, &WorkingFiles::recx}, {&WorkingFiles::scrierey, &WorkingFiles::recy}};
  Program p;
  WorkingFiles wf(p);
  for (const Named& w : writers)
    for (const Case& c : cases) {
      // Starting from an empty record each time, the comparison covers the nineteen other cells as
      // well.
      wf.*w.buffer = tipcelule();
      (wf.*w.write)(c.column, 500);
      tipcelule expected;
      if (c.field) expected.setRaw(c.field, "500 ");
      EXPECT_EQ(wf.*w.buffer, expected) << "column " << c.column;
    }
}

TEST(FieldWriter, TextsAreTakenAsTheyAreAndCutToFour) {
  Program p;
  WorkingFiles wf(p);
  struct Case {
    std::string value;
    const char* cell;
  } cases[] = {{"12", "12  "}, {"abcde", "abcd"}, {"", "    "}, {"ţ", "\xFE   "}};
  // Cutting and padding count code page bytes: the two UTF-8 bytes of ţ become one and leave room
  // for three blanks.
  for (const Case& c : cases) {
    wf.scrierev(22, c.value);
    EXPECT_EQ(wf.recv.raw(2), c.cell) << c.value;
  }
  wf.scrierew(5, 0);
  EXPECT_EQ(wf.recw.raw(5), "0   ");
  wf.scrierey(5, -12);
  EXPECT_EQ(wf.recy.raw(5), "-12 ");
}

// The procedures without a value write 0. Those on recl take columns up to 120, those on reccelule
// stop at 80, so scriere2(100, 5) does nothing. The names scrierel1 and scriere1 differ by one
// letter l, yet they write to different records.
TEST(SaveProcedures, WritersAndClearersWithTheirOwnRanges) {
  Program p;
  WorkingFiles wf(p);
  ConstructionSaver s(wf);
  struct Case {
    const char* what;
    void (*call)(ConstructionSaver&);
    tipcelule WorkingFiles::*onRecl;  // null: the change lands in reccelule
    int field;                        // 0: nothing changes
    const char* cell;
  } cases[] = {
      {"scrierel1(21)", [](ConstructionSaver& x) { x.scrierel1(21); }, &WorkingFiles::recl, 1, "0   "},
      {"scrierel1(121)", [](ConstructionSaver& x) { x.scrierel1(121); }, &WorkingFiles::recl, 0, ""},
      {"scrierel(120, 7)", [](ConstructionSaver& x) { x.scrierel(120, 7); }, &WorkingFiles::recl, 20, "7   "},
      {"scrierel(0, 7)", [](ConstructionSaver& x) { x.scrierel(0, 7); }, &WorkingFiles::recl, 0, ""},
      {"scriere1(81)", [](ConstructionSaver& x) { x.scriere1(81); }, nullptr, 0, ""},
      {"scriere1(61)", [](ConstructionSaver& x) { x.scriere1(61); }, nullptr, 1, "0   "},
      {"scriere2(80, 500)", [](ConstructionSaver& x) { x.scriere2(80, 500); }, nullptr, 20, "500 "},
      {"scriere3(80, 500)", [](ConstructionSaver& x) { x.scriere3(80, 500); }, nullptr, 20, "500 "},
      {"scriere2(100, 5)", [](ConstructionSaver& x) { x.scriere2(100, 5); }, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    wf.recl.clear();
    s.reccelule.clear();
    c.call(s);
    tipcelule expected;
    if (c.field) expected.setRaw(c.field, c.cell);
    const tipcelule& changed = c.onRecl ? wf.*c.onRecl : s.reccelule;
    const tipcelule& other = c.onRecl ? s.reccelule : wf.recl;
    EXPECT_EQ(changed, expected) << c.what;
    EXPECT_EQ(other, tipcelule()) << c.what;
  }
}

}  // namespace
}  // namespace kv
