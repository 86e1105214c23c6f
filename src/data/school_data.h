#pragma once
// The school data: the program-wide variables that the loaders fill from the input tables and
// every engine reads. Arrays keep their documented index ranges (most are used from 1).

#include <cstdint>
#include <string>

#include "data/variant.h"
#include "platform/bounded_array.h"

namespace kv {

using Integer = std::int16_t;
using Long = std::int32_t;

// What the input tables must respect; every array below is sized to hold it.
namespace capacity {
inline constexpr int instructors = 200;
inline constexpr int classes = 80;
inline constexpr int days = 6;
inline constexpr int hourRows = 15;        // hour rows a day in the options tables
inline constexpr int freeHourFields = 14;  // "hour1".."hour14" of the free-hours tables
inline constexpr int conditions1 = 200;
inline constexpr int groups = 48;
inline constexpr int groupMembers = 10;
inline constexpr int maxCode = 501;  // cell codes and free-hours instructor numbers 0..501
inline constexpr int couplings = 501;
inline constexpr int optionals = 501;
}  // namespace capacity

struct SchoolData {
  // General data ("date generale").
  Integer nrzile = 0;
  Integer nroredi = 0;
  Integer nroreda = 0;
  Integer nrorezi = 0;
  std::string zonextdi;
  std::string zonextda;
  Integer nrinstructori = 0;
  Integer nrcolective = 0;
  Integer maxorezi = 0;
  std::string datagenerale;
  std::string numeinstitutie;

  // Instructors ("instructori"), index = instructor code.
  Array1<std::string> numeinstructori{"numeinstructori", {{{1, 200}}}};
  Array1<std::string> prenumeinstructori{"prenumeinstructori", {{{1, 200}}}};
  Array1<std::string> disciplineinstructori{"disciplineinstructori", {{{1, 500}}}};
  Array1<Integer> oreinstructori{"oreinstructori", {{{0, 200}}}};
  Integer nrinregistrari = 0;
  Array1<std::string> codinstructori{"codinstructori", {{{1, 200}}}};

  // Classes ("colective"), index = class; morning classes first, then afternoon.
  Array1<std::string> numecolective{"numecolective", {{{1, 200}}}};
  Array1<Integer> orecolective{"orecolective", {{{1, 80}}}};
  Array1<std::string> programcolective{"programcolective", {{{0, 81}}}};
  Array1<std::string> codclase{"codclase", {{{0, 81}}}};
  Integer nrcolectivedi = 0;
  Integer nrcolectiveda = 0;

  // Hours assignment ("repartizare"): (code 0..501, class 0..82).
  Array2<Integer> repartizareore{"repartizareore", {{{0, 501}, {0, 82}}}};

  // Options per day ("optiuni1" of opt1..opt6): (hour row 0..15, class 0..81).
  Array2<Integer> optzi1{"optzi1", {{{0, 15}, {0, 81}}}};
  Array2<Integer> optzi2{"optzi2", {{{0, 15}, {0, 81}}}};
  Array2<Integer> optzi3{"optzi3", {{{0, 15}, {0, 81}}}};
  Array2<Integer> optzi4{"optzi4", {{{0, 15}, {0, 81}}}};
  Array2<Integer> optzi5{"optzi5", {{{0, 15}, {0, 81}}}};
  Array2<Integer> optzi6{"optzi6", {{{0, 15}, {0, 81}}}};

  // Conditions ("conditii1" by instructor, "conditii3" by group).
  Array1<std::string> jonctiuni{"jonctiuni", {{{0, 200}}}};
  Array1<std::string> optiunifixe{"optiunifixe", {{{0, 200}}}};
  Array2<std::string> zilelibere{"zilelibere", {{{0, 200}, {0, 6}}}};
  Integer nrconditii1 = 0;
  Array2<Integer> grupeconcomitente{"grupeconcomitente", {{{1, 48}, {1, 10}}}};
  Array1<Integer> maxconcomitenti{"maxconcomitenti", {{{1, 48}}}};
  Integer nrgrupeconcomitente = 0;

  // Free hours requested ("tabelorelibere" of oz1..oz6): (instructor number, day, hour).
  Array3<Variant> disponibilitate{"disponibilitate", {{{0, 501}, {0, 6}, {0, 14}}}};

  // Couplings ("Tabel cuplaje"), index = record.
  Array1<Variant> cuplajnume{"cuplajnume", {{{0, 501}}}};
  Array1<Variant> cuplajcolectiv{"cuplajcolectiv", {{{0, 501}}}};
  Array1<Variant> cuplajinstr1{"cuplajinstr1", {{{0, 501}}}};
  Array1<Variant> cuplajinstr2{"cuplajinstr2", {{{0, 501}}}};
  Array1<Variant> cuplajzi{"cuplajzi", {{{0, 501}}}};
  Array1<Variant> cuplajora1{"cuplajora1", {{{0, 501}}}};
  Array1<Variant> cuplajora2{"cuplajora2", {{{0, 501}}}};
  Array1<Variant> cuplajcod{"cuplajcod", {{{0, 501}}}};
  Variant nrcuplaje;

  // Optional subjects ("Tabel optionale"), index = record.
  Array1<Variant> optionalnume{"optionalnume", {{{0, 501}}}};
  Array1<Variant> optionalcolectiv1{"optionalcolectiv1", {{{0, 501}}}};
  Array1<Variant> optionalcolectiv2{"optionalcolectiv2", {{{0, 501}}}};
  Array1<Variant> optionalcolectiv3{"optionalcolectiv3", {{{0, 501}}}};
  Array1<Variant> optionalcolectiv4{"optionalcolectiv4", {{{0, 501}}}};
  Array1<Variant> optionalcolectiv5{"optionalcolectiv5", {{{0, 501}}}};
  Array1<Variant> optionalcolectiv6{"optionalcolectiv6", {{{0, 501}}}};
  Array1<Variant> optionalcolectiv7{"optionalcolectiv7", {{{0, 501}}}};
  Array1<Variant> optionalinstr1{"optionalinstr1", {{{0, 501}}}};
  Array1<Variant> optionalinstr2{"optionalinstr2", {{{0, 501}}}};
  Array1<Variant> optionalinstr3{"optionalinstr3", {{{0, 501}}}};
  Array1<Variant> optionalinstr4{"optionalinstr4", {{{0, 501}}}};
  Array1<Variant> optionalinstr5{"optionalinstr5", {{{0, 501}}}};
  Array1<Variant> optionalinstr6{"optionalinstr6", {{{0, 501}}}};
  Array1<Variant> optionalinstr7{"optionalinstr7", {{{0, 501}}}};
  Array1<Variant> optionalzi{"optionalzi", {{{0, 501}}}};
  Array1<Variant> optionalora1{"optionalora1", {{{0, 501}}}};
  Array1<Variant> optionalora2{"optionalora2", {{{0, 501}}}};
  Array1<Variant> optionalcod{"optionalcod", {{{0, 501}}}};
  Variant nroptionale;

  // "d" where the instructor teaches a coupling or optional subject that day: (code, day 0..7).
  Array2<std::string> zilecupopt{"zilecupopt", {{{0, 200}, {0, 7}}}};

  // Instructors accepted in the extended zone: "y"/"Y" accepts.
  Array1<std::string> acceptzonext{"acceptzonext", {{{0, 200}}}};

  // The options table of day 1..6 (optzi1..optzi6).
  Array2<Integer>& optzi(int day);
  const Array2<Integer>& optzi(int day) const;
  // "c1".."c7" and "i1".."i7" of optional subject k, by j = 1..7.
  Array1<Variant>& optionalcolectiv(int j);
  const Array1<Variant>& optionalcolectiv(int j) const;
  Array1<Variant>& optionalinstr(int j);
  const Array1<Variant>& optionalinstr(int j) const;

  bool operator==(const SchoolData&) const = default;
};

}  // namespace kv
