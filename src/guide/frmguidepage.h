#pragma once
// The page windows of the guide and of the presentation: labels or printed lines from the guide's
// texts, a page-number label and the row of buttons that pages through them. Each page is a
// window of its own, so that each exists once.

#include <QFontMetrics>
#include <QStringList>
#include <filesystem>
#include <string_view>
#include <vector>

#include "guide/guide_navigation.h"
#include "platform/qt/form.h"

namespace kv {

class GuidePageForm : public Form {
 public:
  GuidePageForm(Forms& forms, const char* name);
  void load() override;
  void activate() override;

  // Turns a label of the page red (the mark of a guide button).
  void markLabel(const std::string& name);
  // The documents the print button of the last working-path page wrote.
  const std::vector<std::filesystem::path>& printed() const { return printed_; }

 private:
  void addLabels();
  void addButtonTo(const NavButton& b, bool graphical);
  const GuideWindow* window_ = nullptr;
  std::vector<std::filesystem::path> printed_;
};

#define KV_GUIDE_PAGE(n)                                   \
  class n : public GuidePageForm {                         \
   public:                                                 \
    explicit n(Forms& forms) : GuidePageForm(forms, #n) {} \
  };

KV_GUIDE_PAGE(frmh1)
KV_GUIDE_PAGE(frmh2)
KV_GUIDE_PAGE(frmh3)
KV_GUIDE_PAGE(frmh4)
KV_GUIDE_PAGE(frmh5)
KV_GUIDE_PAGE(frmh6)
KV_GUIDE_PAGE(frmh7)
KV_GUIDE_PAGE(frmh8)
KV_GUIDE_PAGE(frmh9)
KV_GUIDE_PAGE(frmh11)
KV_GUIDE_PAGE(frmh12)
KV_GUIDE_PAGE(frmh13)
KV_GUIDE_PAGE(frmh14)
KV_GUIDE_PAGE(frmh15)
KV_GUIDE_PAGE(frmh16)
KV_GUIDE_PAGE(frmh17)
KV_GUIDE_PAGE(frmh17b)
KV_GUIDE_PAGE(frmh18)
KV_GUIDE_PAGE(frmh19)
KV_GUIDE_PAGE(frmh20)
KV_GUIDE_PAGE(frmh21)
KV_GUIDE_PAGE(frmh22)
KV_GUIDE_PAGE(frmh23)
KV_GUIDE_PAGE(frmh25)
KV_GUIDE_PAGE(frmh26)
KV_GUIDE_PAGE(frmh27)

#undef KV_GUIDE_PAGE

// A label's lines as the guide shows them: wrapped at its width, a left-aligned label keeping the
// blanks before its first word.
QStringList labelLines(const QString& text, int width, const QFontMetrics& m, bool centred);
void setLabelText(QLabel* label, const QString& text, bool centred = false);

// Shows a page window (or the main menu, "frmmenu") by its name; nullptr for an unknown name.
Form* showGuideWindow(Forms& forms, std::string_view window);

// What a window's "ghid" button does: shows the window's guide page, the opener staying open
// behind it, and marks the page's headings named for that window.
void openGuide(Forms& forms, std::string_view opener);
// Gives a window's guide button that action.
void connectGuideButton(Form& opener, QPushButton* ghid);

}  // namespace kv
