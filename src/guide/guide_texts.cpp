/*
 * Turns the embedded text files into page records that the guide windows look up by name. Files
 * ending in ".labels" go through parseLabelPages(), a line-based format with labels, buttons and
 * grids of cells; files ending in ".lines" go through parsePrintedPages(), which keeps plain
 * lines. builtIn() does this once, on first use, and collects the error messages instead of
 * stopping. The lookup functions hand out pointers and references into that one stored result.
 */
#include "guide/guide_texts.h"

#include <charconv>
#include <map>
#include <sstream>

#include "guide/guide_text_files.h"

namespace kv {

namespace {

// Blank lines inside the text are kept, which the line numbers in errors and the caption lines
// depend on. A final line break adds no extra line: "a\n\nb\n" gives "a", "" and "b". A carriage
// return before the break is dropped.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Splits at whitespace, so no word is empty; the parser relies on this when it reads a word's
// first character.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The whole string must be a number: "12x" fails, though v has been set to 12 by then, so v is not
// to be used after false. A leading minus is accepted, a leading plus is not, which is why the
// label branch cuts off the '+' of a gap first.
bool toInt(std::string_view s, int& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

std::optional<Rgb> namedColour(std::string_view name) {
  static const std::map<std::string_view, Rgb> colours = {
      {"red", {255, 0, 0}},   {"green", {0, 128, 0}},    {"navy", {0, 0, 192}}, {"blue", {0, 0, 255}},
      {"grey", {64, 64, 64}}, {"darkblue", {0, 0, 128}}, {"black", {0, 0, 0}},
  };
  auto it = colours.find(name);
  if (it == colours.end()) return std::nullopt;
  return it->second;
}

std::optional<LabelKind> kindOf(std::string_view s) {
  if (s == "title") return LabelKind::Title;
  if (s == "heading") return LabelKind::Heading;
  if (s == "number") return LabelKind::Number;
  if (s == "emphasis") return LabelKind::Emphasis;
  if (s == "body") return LabelKind::Body;
  return std::nullopt;
}

// "@colour:text" gives the colour and the text; anything else is text without a colour.
std::pair<std::optional<Rgb>, std::string> colouredToken(const std::string& token, bool& ok) {
  // Set afresh on each call, so the caller has to test it before the next token is read.
  ok = true;
  if (token.empty() || token[0] != '@') return {std::nullopt, token};
  const std::size_t colon = token.find(':');
  if (colon == std::string::npos) {
    // A row's colour alone: "@green".
    auto c = namedColour(std::string_view(token).substr(1));
    ok = c.has_value();
    return {c, ""};
  }
  // In "@red:12" the colon is at index 4, so three characters, "red", name the colour and "12" is
  // the text.
  auto c = namedColour(std::string_view(token).substr(1, colon - 1));
  ok = c.has_value();
  return {c, token.substr(colon + 1)};
}

// Empty parts are kept, so there is one part more than there are bars. A grid row ending in its
// only bar thus has two parts and is accepted as a row without further cells.
std::vector<std::string> splitBar(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = s.find('|', start);
    parts.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// State of the grid being read; rows counts the rows so far and gives the next one its name and
// place.
struct Grid {
  std::string prefix;
  int left = 0, top = 0, firstWidth = 0, cellWidth = 0, rowHeight = 0;
  bool below = false;
  std::optional<Rgb> codes, zeros;
  int rows = 0;
};

}  // namespace

// Reads the text in one pass, adding labels and buttons to the page opened last. While grid is
// set, each line is a row until "end".
std::vector<GuidePageText> parseLabelPages(std::string_view text, std::string* error) {
  std::vector<GuidePageText> pages;
  const std::vector<std::string> lines = splitLines(text);
  // Parsing stops at the first error, but the pages read so far are returned, including what the
  // current page already holds. The index is turned into a line number counted from 1.
  auto fail = [&](std::size_t i, const std::string& why) {
    if (error) *error = "line " + std::to_string(i + 1) + ": " + why;
    return pages;
  };
  if (error) error->clear();
  std::optional<Grid> grid;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (grid) {
      if (line == "end") {
        grid.reset();
        continue;
      }
      // A row of the grid: first cell | the other cells [| the colour of the other cells].
      const std::vector<std::string> parts = splitBar(line);
      if (parts.size() < 2 || parts.size() > 3) return fail(i, "a grid row needs first|cells");
      bool ok = true;
      auto [firstColour, firstText] = colouredToken(parts[0], ok);
      if (!ok) return fail(i, "unknown colour");
      std::optional<Rgb> rowColour;
      if (parts.size() == 3) {
        auto [c, rest] = colouredToken(parts[2], ok);
        if (!ok || !rest.empty()) return fail(i, "unknown row colour");
        rowColour = c;
      }
      // Rows count from 1, so the first row sits at the grid's top. With top 600 and row height
      // 300, row 3 lands at 600 + 2 * 300 = 1200.
      const int row = ++grid->rows;
      const int top = grid->top + (row - 1) * grid->rowHeight;
      // Row 3, column 2 of a grid with prefix "G" is named "GR3C2"; column 0 is the first cell.
      auto cellLabel = [&](int col, int left, int width, std::optional<Rgb> colour, std::string text) {
        GuideLabel l;
        l.name = grid->prefix + "R" + std::to_string(row) + "C" + std::to_string(col);
        l.left = left;
        l.top = top;
        l.width = width;
        l.height = grid->rowHeight;
        l.color = colour;
        l.text = std::move(text);
        pages.back().labels.push_back(std::move(l));
      };
      cellLabel(0, grid->left, grid->firstWidth, firstColour, firstText);
      int col = 0;
      // Only these cells are split at blanks; the first cell is taken whole and may hold several
      // words.
      for (const std::string& cell : words(parts[1])) {
        ++col;
        auto [c, t] = colouredToken(cell, ok);
        if (!ok) return fail(i, "unknown colour");
        // A cell's own colour wins over the row's, and that over the grid's, where "0" takes the
        // zeros colour and other text the codes colour.
        if (!c) c = rowColour ? rowColour : (t == "0" ? grid->zeros : grid->codes);
        cellLabel(col, grid->left + grid->firstWidth + (col - 1) * grid->cellWidth, grid->cellWidth, c, t);
      }
      continue;
    }
    // Comments and blank lines are skipped only here, outside a grid; between "grid" and "end"
    // they would be read as rows.
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> w = words(line);
    if (w[0] == "page") {
      if (w.size() != 2) return fail(i, "page needs a window name");
      pages.push_back({w[1], {}, {}});
      continue;
    }
    if (pages.empty()) return fail(i, "text before the first page");
    if (w[0] == "label") {
      // label <name> <kind> <left|+gap> <top|+gap|=> <width> <height> [centre] [@colour]
      if (w.size() < 7) return fail(i, "label needs name, kind, left, top, width, height");
      GuideLabel l;
      l.name = w[1];
      auto kind = kindOf(w[2]);
      if (!kind) return fail(i, "unknown kind " + w[2]);
      l.kind = *kind;
      // "+120" means 120 twips to the right of the label before; without the plus the number is a
      // fixed left edge.
      l.leftAfter = w[3][0] == '+';
      if (!toInt(std::string_view(w[3]).substr(l.leftAfter ? 1 : 0), l.left) || !toInt(w[5], l.width) ||
          !toInt(w[6], l.height))
        return fail(i, "a place is not a number");
      if (w[4] == "=") {
        l.topRule = TopRule::SameRow;
      } else if (w[4][0] == '+') {
        l.topRule = TopRule::Below;
        if (!toInt(std::string_view(w[4]).substr(1), l.top)) return fail(i, "a gap is not a number");
      } else if (!toInt(w[4], l.top)) {
        return fail(i, "a place is not a number");
      }
      for (std::size_t k = 7; k < w.size(); ++k) {
        if (w[k] == "centre") {
          l.centred = true;
        } else if (w[k][0] == '@') {
          l.color = namedColour(std::string_view(w[k]).substr(1));
          if (!l.color) return fail(i, "unknown colour " + w[k]);
        } else {
          return fail(i, "unknown word " + w[k]);
        }
      }
      if (i + 1 >= lines.size()) return fail(i, "label without text");
      // The next line is taken as it stands and stepped over, so a caption may start with blanks,
      // '#' or a keyword without being parsed.
      l.text = lines[++i];
      pages.back().labels.push_back(std::move(l));
    } else if (w[0] == "button") {
      // button <name> <left> <top> <width> <height> <target>
      if (w.size() != 7) return fail(i, "button needs name, left, top, width, height, target");
      GuideButton b;
      b.name = w[1];
      if (!toInt(w[2], b.left) || !toInt(w[3], b.top) || !toInt(w[4], b.width) || !toInt(w[5], b.height))
        return fail(i, "a place is not a number");
      b.target = w[6];
      if (i + 1 >= lines.size()) return fail(i, "button without caption");
      b.caption = lines[++i];
      pages.back().buttons.push_back(std::move(b));
    } else if (w[0] == "grid") {
      // grid <prefix> <left> <top|+gap> <first width> <cell width> <row height> [codes=c] [zeros=c]
      if (w.size() < 7) return fail(i, "grid needs prefix, left, top, widths, row height");
      Grid g;
      g.prefix = w[1];
      if (!toInt(w[2], g.left) || !toInt(w[4], g.firstWidth) || !toInt(w[5], g.cellWidth) ||
          !toInt(w[6], g.rowHeight) || !toInt(w[3], g.top))
        return fail(i, "a place is not a number");
      for (std::size_t k = 7; k < w.size(); ++k) {
        const std::size_t eq = w[k].find('=');
        // Here the colour is written without '@', as in "codes=red". It is checked before the key,
        // and both failures give the same message.
        auto c = eq == std::string::npos ? std::nullopt : namedColour(std::string_view(w[k]).substr(eq + 1));
        if (!c) return fail(i, "unknown word " + w[k]);
        if (w[k].rfind("codes=", 0) == 0)
          g.codes = c;
        else if (w[k].rfind("zeros=", 0) == 0)
          g.zeros = c;
        else
          return fail(i, "unknown word " + w[k]);
      }
      // From the next line on, the loop reads rows.
      grid = g;
    } else {
      return fail(i, "unknown line");
    }
  }
  if (grid) return fail(lines.size() - 1, "grid without end");
  return pages;
}

// A line starting with "page " opens a page named by the rest of that line, so printed text cannot
// itself begin that way. Blank lines are kept; lines before the first page are dropped.
std::vector<PrintedText> parsePrintedPages(std::string_view text) {
  std::vector<PrintedText> pages;
  for (const std::string& line : splitLines(text)) {
    if (line.rfind("page ", 0) == 0) {
      pages.push_back({line.substr(5), {}});
    } else if (!pages.empty()) {
      pages.back().lines.push_back(line);
    }
  }
  return pages;
}

namespace {

struct BuiltIn {
  std::vector<GuidePageText> labelPages;
  std::vector<PrintedText> printedPages;
  std::vector<std::string> errors;
};

// The local static is filled by the first caller and not changed later, which keeps pointers into
// it valid. Files with other endings are passed over.
const BuiltIn& builtIn() {
  static const BuiltIn texts = [] {
    BuiltIn b;
    for (std::size_t f = 0; f < kGuideTextFileCount; ++f) {
      const EmbeddedTextFile& file = kGuideTextFiles[f];
      const std::string_view name(file.name);
      const std::string_view text(file.data, file.size);
      if (name.ends_with(".labels")) {
        std::string error;
        // Pages read before an error are still added, so one bad line costs the remainder of its
        // file and not the whole file.
        for (GuidePageText& p : parseLabelPages(text, &error)) b.labelPages.push_back(std::move(p));
        if (!error.empty()) b.errors.push_back(std::string(name) + ", " + error);
      } else if (name.ends_with(".lines")) {
        for (PrintedText& p : parsePrintedPages(text)) b.printedPages.push_back(std::move(p));
      }
    }
    return b;
  }();
  return texts;
}

}  // namespace

// The first match counts, so a second page of the same name would not be found. Null means the
// window has no labels of its own.
const GuidePageText* guidePageText(std::string_view window) {
  for (const GuidePageText& p : builtIn().labelPages)
    if (p.window == window) return &p;
  return nullptr;
}

const PrintedText* printedPageText(std::string_view window) {
  for (const PrintedText& p : builtIn().printedPages)
    if (p.window == window) return &p;
  return nullptr;
}

// The listing is stored as a printed page named "listing"; if there is none, a static empty list
// keeps the returned reference valid.
const std::vector<std::string>& workingPathListing() {
  static const std::vector<std::string> none;
  const PrintedText* listing = printedPageText("listing");
  return listing ? listing->lines : none;
}

const std::vector<std::string>& guideTextErrors() { return builtIn().errors; }

}  // namespace kv
