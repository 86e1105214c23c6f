#pragma once
// The base of every window: created once on first show, its activation run by the show before
// the show returns, controls placed by twips rectangles with their colours and fonts, and a canvas
// (Screen) on which the engines print and draw.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/program.h"
#include "platform/qt/qt_screen.h"

namespace kv {

struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct ControlStyle {
  std::optional<Rgb> back;
  std::optional<Rgb> fore;
  std::optional<Font> font;
  bool visible = true;
};

int twipsToPixels(double twips);

class Forms;

class Form : public QWidget {
  Q_OBJECT

 public:
  Form(Forms& forms, const char* name);
  ~Form() override;

  const std::string& formName() const { return name_; }
  Forms& forms() { return forms_; }
  Program& program();
  QtScreen& canvas() { return canvas_; }

  // A window without a caption shows an empty title bar: Qt would put the program's name in an
  // empty title, so it gets one blank.
  void setCaption(const QString& caption) { setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption); }
  void setClientTwips(int width, int height);
  void setBackColor(Rgb c);
  void moveToTopLeft() { move(0, 0); }

  QPushButton* addButton(const char* name, const QString& caption, TwipsRect r, const ControlStyle& s = {});
  QLabel* addLabel(const char* name, const QString& caption, TwipsRect r, const ControlStyle& s = {});
  QLineEdit* addTextBox(const char* name, const QString& text, TwipsRect r, const ControlStyle& s = {});
  // A line control drawn under the canvas.
  void addLine(const char* name, int x1, int y1, int x2, int y2, Rgb color, int width = 1);
  // Shows or hides a line control; lines are created visible.
  void setLineVisible(const char* name, bool visible);
  bool lineVisible(const char* name) const;
  // Controls by their names.
  QWidget* control(const char* name) const;
  QPushButton* button(const char* name) const { return qobject_cast<QPushButton*>(control(name)); }
  QLabel* label(const char* name) const { return qobject_cast<QLabel*>(control(name)); }

  // Closes the window: hidden at once, deleted once control is back in the event loop, and
  // forgotten, so the next show creates it anew.
  void unload();

  // Runs an engine step of the window. A fault ends the step, not the program: it is shown on the
  // window and confirmed by the planner with Enter (showFault), and false is returned; the window
  // then goes back to its menu as it would after the step.
  bool runStep(const std::function<void()>& step);
  // Shows a fault of the window's work: in red on the canvas, and in the box that waits for Enter.
  void showFault(const std::string& what);
  // Prints what a step has to tell the planner in red and bold from (x, y) down, whole
  // (Screen::printWhole).
  void printNotice(double x, double y, const std::vector<std::string>& lines);
  // Takes away every notice printed so far: a step run again tells its own outcome, and the
  // refusal of its last run is no longer so.
  void withdrawNotices() { canvas_.withdrawNotices(); }

  // Run once, when the window is created: place the controls.
  virtual void load() {}
  // Run by every show, before the show returns; and, for a window whose activatesOnReturn() says
  // so, whenever the planner comes back to it from another window of the program.
  virtual void activate() {}
  // Run when the window loses the activation to another window of the program.
  virtual void deactivate() {}
  // Whether the planner's coming back to the window runs its activation again. Most windows
  // say no: their activation is a run (a phase, a display, a step) that must not start again on
  // a mere change of the window in front.
  virtual bool activatesOnReturn() const { return false; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* e) override;
  void styleControl(QWidget* w, TwipsRect r, const ControlStyle& s);

 private:
  struct LineControl {
    std::string name;
    int x1, y1, x2, y2;
    Rgb color;
    int width;
    bool visible = true;
  };
  Forms& forms_;
  std::string name_;
  QtScreen canvas_;
  std::map<std::string, QWidget*> controls_;
  std::vector<LineControl> lines_;
  bool unloading_ = false;
  friend class Forms;
  std::uint64_t id_ = 0;             // tells the windows apart, also after one is gone
  std::uint64_t shownAsNumber_ = 0;  // the show whose activation by the desktop is still to come
};

// The windows of the program, each at most once.
class Forms {
 public:
  explicit Forms(Program& program) : program_(program) {}
  ~Forms();
  Program& program() { return program_; }

  // Shows the window of type F, creating and loading it first when it does not exist; its
  // activation has run when this returns.
  template <class F>
  F& show() {
    F* f = find<F>();
    if (!f) {
      f = new F(*this);
      adopt(f);
    }
    present(f);
    return *f;
  }
  template <class F>
  F* find() const {
    for (Form* f : open_)
      if (auto* t = dynamic_cast<F*>(f)) return t;
    return nullptr;
  }
  Form* find(const std::string& name) const;
  bool isOpen(const std::string& name) const { return find(name) != nullptr; }
  const std::vector<Form*>& openForms() const { return open_; }

  // Names of the windows shown, in order, kept for a script's checks only (tests read it): a
  // planner's session shows windows all day.
  std::vector<std::string> shownLog;
  // Called after each window is shown (tests use it to take screenshots).
  std::function<void(Form&)> afterShow;
  // Where the program goes when a window's activation ends in a fault that the window did not
  // handle itself: the window shows the fault and is closed, then this runs (the main menu).
  std::function<void()> afterFault;
  // Called before each activation; false leaves the activation out (tests use it to see which
  // window a click opens, and the state at that moment, without running that window's work).
  std::function<bool(Form&)> beforeActivate;

  void forget(Form* f);
  // The desktop made the window the active one: after a show of ours that is the show's own
  // activation, which has run already; otherwise the planner came to it, and a window that
  // comes back from another window of the program runs its activation again.
  void activatedByDesktop(Form& f);

 private:
  void adopt(Form* f);
  void present(Form* f);
  // The window's activation, a fault told in the window, which is then closed.
  bool runActivation(Form* f);
  Program& program_;
  std::vector<Form*> open_;
  std::uint64_t lastId_ = 0;
  std::uint64_t shows_ = 0;     // shows that wait for the desktop's activation, numbered
  std::uint64_t answered_ = 0;  // the last of them the desktop has answered
  std::uint64_t lastActive_ = 0;
  int activating_ = 0;  // activations running
};

}  // namespace kv
