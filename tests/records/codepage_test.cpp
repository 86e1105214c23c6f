/*
 * Checks the conversion between UTF-8 text and the single bytes of Windows-1250, including what
 * happens to text the code page cannot hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/codepage1250.h"

namespace kv {
namespace {

// Code page 1250 assigns no character to a few bytes, such as 0x81, and these must come back
// unchanged too.
TEST(Codepage1250, EveryByteSurvivesARoundTrip) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(toCp1250(fromCp1250(one)), one) << "byte " << b;
  }
}

TEST(Codepage1250, LettersOfTheCentralEuropeanLanguages) {
  // A literal is split where a following d would be read as part of the hex escape.
  struct Case {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"Ionescu", "Ionescu"},
      {"ă â î ş ţ", "\xE3 \xE2 \xEE \xBA \xFE"},
      {"Ă Â Î Ş Ţ", "\xC3 \xC2 \xCE \xAA \xDE"},
      {"Łódź",
       "\xA3\xF3"
       "d\x9F"},
      {"Škoda Žilina",
       "\x8A"
       "koda \x8E"
       "ilina"},
      {"€", "\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toCp1250(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(fromCp1250(c.bytes), c.utf8) << c.utf8;
  }
}

// One way only: 0xBA reads back as the cedilla ş, so the comma form is not restored.
TEST(Codepage1250, CommaBelowLettersBecomeTheCedillaForms) { EXPECT_EQ(toCp1250("ș ț Ș Ț"), "\xBA \xFE \xAA \xDE"); }

TEST(Codepage1250, WhatTheCodePageLacksBecomesAQuestionMarkOfOneByte) {
  struct Case {
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"漢字", "??"},
      {"a\xC3", "a?"},              // cut short
      {"\x80x", "?x"},              // stray continuation byte
      {"\xFF\xFEz", "??z"},         // bytes that never start a character
      {"\xF0\x9F\x98\x80!", "?!"},  // four-byte character
  };
  for (const Case& c : cases) EXPECT_EQ(toCp1250(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace kv
