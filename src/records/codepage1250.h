#pragma once
// Texts in the fixed-width fields of the working files are single bytes of the Central European
// code page (Windows-1250), so a field of w bytes always holds w characters. The program works in
// UTF-8; these two functions convert at the boundary.

#include <string>
#include <string_view>

namespace kv {

// UTF-8 to Windows-1250, one byte per character. The comma-below letters of Romanian (ș ț Ș Ț),
// which the code page lacks, become their cedilla forms; any other character it lacks, and any
// byte that is not valid UTF-8, becomes "?".
std::string toCp1250(std::string_view utf8);

// Windows-1250 to UTF-8. The five bytes the code page leaves undefined map to the control
// characters of the same number, so every byte survives a round trip.
std::string fromCp1250(std::string_view bytes);

}  // namespace kv
