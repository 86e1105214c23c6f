#pragma once
// The twenty row labels beside the hours-assignment grid. The grid scrolls and the labels do
// not, so the planner names the instructor on the first visible line and the labels count on.

#include <array>
#include <optional>
#include <string>

namespace kv {

inline constexpr int kRowLabels = 20;

// The labels for the answer to "Insert the code of the instructor on the first line": the
// first shows the answer as typed, the others its numeric value plus 1 to 19. Nothing when the
// answer reads as 0 (empty, cancelled, letters only), so that the question is asked again.
std::optional<std::array<std::string, kRowLabels>> rowLabels(const std::string& answer);

// The labels as the window opens: "1" to "20".
std::array<std::string, kRowLabels> initialRowLabels();

}  // namespace kv
