#pragma once
// The unification line of the benchmark: phases I, II and III run headless in the order the
// sequencer gives them, from the tables of a data folder to the variant's row in c.txt.

#include <filesystem>
#include <string>

// Prints
//   unify variant=V seconds=S unplaced=U gaps=G singles=I
// (U the non-programmed hours of both shifts, G and I the breaks and single hours the last
// phase III pass counted). The working files and c.txt stay as the run leaves them. A run that
// stops part-way prints why, then which of its passes were saved before, and gives false.
bool runUnifyBench(const std::filesystem::path& folder, const std::string& variant, const std::string& hours);
