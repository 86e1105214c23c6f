#include "platform/qt/form.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/qt/style_pictures.h"

namespace kv {

int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

Form::Form(Forms& forms, const char* name) : QWidget(nullptr), forms_(forms), name_(name), canvas_(this) {
  setObjectName(name);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
}

Form::~Form() {
  forms_.forget(this);
  letGoPicturesOfClosedWindows();
}

Program& Form::program() { return forms_.program(); }

void Form::setClientTwips(int width, int height) { resize(twipsToPixels(width), twipsToPixels(height)); }

void Form::setBackColor(Rgb c) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, toQColor(c));
  setPalette(pal);
}

void Form::styleControl(QWidget* w, TwipsRect r, const ControlStyle& s) {
  w->setGeometry(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height));
  QString css;
  if (s.back) css += QString("background-color: %1;").arg(toQColor(*s.back).name());
  if (s.fore) css += QString("color: %1;").arg(toQColor(*s.fore).name());
  if (s.back && qobject_cast<QPushButton*>(w)) {
    // A coloured button is one flat face of its colour inside a raised edge, not the style's
    // gradient, which would show it lighter than its colour.
    css = QString(
              "QPushButton { %1 border-style: solid; border-width: 2px; padding: 1px;"
              " border-color: #ffffff #404040 #404040 #ffffff; }"
              " QPushButton:pressed { border-color: #404040 #ffffff #ffffff #404040; }")
              .arg(css);
  }
  if (!css.isEmpty()) w->setStyleSheet(css);
  if (s.font) w->setFont(toQFont(*s.font));
  w->setVisible(s.visible);
}

QPushButton* Form::addButton(const char* name, const QString& caption, TwipsRect r, const ControlStyle& s) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  styleControl(b, r, s);
  controls_[name] = b;
  return b;
}

QLabel* Form::addLabel(const char* name, const QString& caption, TwipsRect r, const ControlStyle& s) {
  auto* l = new QLabel(caption, this);
  l->setObjectName(name);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  styleControl(l, r, s);
  if (!s.back) l->setAttribute(Qt::WA_TranslucentBackground);
  controls_[name] = l;
  return l;
}

QLineEdit* Form::addTextBox(const char* name, const QString& text, TwipsRect r, const ControlStyle& s) {
  auto* t = new QLineEdit(text, this);
  t->setObjectName(name);
  styleControl(t, r, s);
  controls_[name] = t;
  return t;
}

void Form::addLine(const char* name, int x1, int y1, int x2, int y2, Rgb color, int width) {
  lines_.push_back({name, x1, y1, x2, y2, color, width});
  update();
}

void Form::setLineVisible(const char* name, bool visible) {
  for (LineControl& l : lines_)
    if (l.name == name) l.visible = visible;
  update();
}

bool Form::lineVisible(const char* name) const {
  for (const LineControl& l : lines_)
    if (l.name == name) return l.visible;
  return false;
}

QWidget* Form::control(const char* name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void Form::unload() {
  if (unloading_) return;
  unloading_ = true;
  forms_.forget(this);
  hide();
  deleteLater();
}

void Form::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const LineControl& l : lines_) {
    if (!l.visible) continue;
    p.setPen(QPen(toQColor(l.color), std::max(1, l.width)));
    p.drawLine(QPointF(l.x1 / kTwipsPerPixel, l.y1 / kTwipsPerPixel),
               QPointF(l.x2 / kTwipsPerPixel, l.y2 / kTwipsPerPixel));
  }
  canvas_.paint(p);
}

void Form::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && !unloading_) {
    if (isActiveWindow())
      forms_.activatedByDesktop(*this);
    else
      deactivate();
  }
  QWidget::changeEvent(e);
}

Forms::~Forms() {
  // Windows unloaded earlier still wait for their deferred deletion: finish it while we exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::vector<Form*> all = open_;
  open_.clear();
  for (Form* f : all) delete f;
}

Form* Forms::find(const std::string& name) const {
  for (Form* f : open_)
    if (f->formName() == name) return f;
  return nullptr;
}

void Forms::adopt(Form* f) {
  f->id_ = ++lastId_;
  open_.push_back(f);
  f->load();
}

void Forms::present(Form* f) {
  if (InputSource::global().scripted()) shownLog.push_back(f->formName());
  const bool offscreen = QGuiApplication::platformName() == "offscreen";
  // The desktop answers the show by making the window active, later, unless it is active
  // already (or, off screen, already shown): that answer is the show's, not the planner's.
  if (!f->isVisible() || (!offscreen && !f->isActiveWindow())) f->shownAsNumber_ = ++shows_;
  lastActive_ = f->id_;
  f->show();
  if (!offscreen) {
    f->raise();
    f->activateWindow();
  }
  if (!runActivation(f)) return;
  if (afterShow) afterShow(*f);
}

bool Forms::runActivation(Form* f) {
  if (beforeActivate && !beforeActivate(*f)) return true;
  ++activating_;
  try {
    f->activate();
  } catch (const std::exception& e) {
    --activating_;
    // Nothing may end the program: the fault is told, the window closed, the menu shown.
    f->showFault(e.what());
    f->unload();
    if (afterFault) afterFault();
    return false;
  }
  --activating_;
  return true;
}

void Forms::activatedByDesktop(Form& f) {
  if (f.shownAsNumber_ > answered_) {
    // The desktop answers the shows in their order: this one and every earlier one are done.
    answered_ = f.shownAsNumber_;
    lastActive_ = f.id_;
    return;
  }
  const bool fromAnotherWindow = lastActive_ != 0 && lastActive_ != f.id_;
  lastActive_ = f.id_;
  // Not while a window's work takes the events (an input box, a long run painting): the
  // planner came to the window in the middle of that work, which goes on undisturbed.
  if (!fromAnotherWindow || !f.activatesOnReturn() || activating_ > 0 || insideWork()) return;
  runActivation(&f);
}

bool Form::runStep(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    showFault(e.what());
    return false;
  }
}

void Form::showFault(const std::string& what) {
  canvas_.cls();
  canvas_.setForeColor({250, 0, 0});
  canvas_.pset(200, 200);
  canvas_.printWhole(
      {"   The work of this window stopped because of a fault:", "   " + what, "   For the MENU press Enter."});
  canvas_.inputBox("The work of this window stopped because of a fault:\n" + what + "\nFor the MENU press Enter.", "",
                   "", 9500, 8300);
}

void Form::printNotice(double x, double y, const std::vector<std::string>& lines) {
  // Bold in the window's own font, so that it is not missed.
  const Font font = canvas_.font();
  canvas_.setFontBold(true);
  canvas_.setForeColor({250, 0, 0});
  canvas_.setCurrentX(x);
  canvas_.setCurrentY(y);
  canvas_.setPrintingNotice(true);
  canvas_.printWhole(lines);
  canvas_.setPrintingNotice(false);
  canvas_.setFont(font);
}

void Forms::forget(Form* f) { open_.erase(std::remove(open_.begin(), open_.end(), f), open_.end()); }

}  // namespace kv
