/*
 * Builds a guide or presentation window from two sources looked up by its name: the parsed texts
 * and the page record with its size and buttons. load() places the labels first, then the buttons
 * given in the texts, then the navigation row; activate() draws the printed lines onto the canvas.
 * Navigation buttons and openGuide() both go through showGuideWindow(), which turns a window name
 * into a shown form. A name without a record or a text is allowed, and the parts that depend on it
 * are skipped.
 */
#include "guide/frmguidepage.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

#include "app/frmmenu.h"
#include "guide/guide_texts.h"
#include "guide/working_path_print.h"
#include "platform/qt/pdf_printer.h"
#include "platform/qt/print_note.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {

// Body leaves the switch by break, so the 8.25 point font after it also serves any value that no
// case lists.
Font kindFont(LabelKind kind) {
  switch (kind) {
    case LabelKind::Title:
      return {"MS Sans Serif", 13.5, true};
    case LabelKind::Heading:
    case LabelKind::Number:
      return {"MS Sans Serif", 12, true};
    case LabelKind::Emphasis:
      return {"MS Sans Serif", 9.75, true};
    case LabelKind::Body:
      break;
  }
  return {"MS Sans Serif", 8.25, true};
}

// Changes one role in a copy of the palette, so the widget's other colours stay as they were.
void setTextColour(QWidget* w, Rgb c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, toQColor(c));
  w->setPalette(pal);
}

}  // namespace

// Wrapping is left to wrapCaption(); for a left-aligned text the blanks before its first word are
// then put in front of line one. A text such as "  2 ---" has its first non-blank at index 2, so
// two blanks go back. Without the isEmpty() test, lines[0] could be read from an empty list.
QStringList labelLines(const QString& text, int width, const QFontMetrics& m, bool centred) {
  QStringList lines = wrapCaption(text, width, m, centred);
  if (!centred && !lines.isEmpty()) {
    const qsizetype first = text.indexOf(QRegularExpression("[^ ]"));
    if (first > 0) lines[0] = text.left(first) + lines[0];
  }
  return lines;
}

// Give the label its final width and font before this call, because both are read here to choose
// the line breaks. The unbroken text is kept in the "caption" property, since text() afterwards
// holds the inserted line breaks.
void setLabelText(QLabel* label, const QString& text, bool centred) {
  label->setProperty("caption", text);
  label->setWordWrap(false);
  label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  label->setText(labelLines(text, label->width(), label->fontMetrics(), centred).join('\n'));
}

GuidePageForm::GuidePageForm(Forms& forms, const char* name) : Form(forms, name), window_(guideWindow(name)) {}

void GuidePageForm::load() {
  setCaption(window_ && window_->presentation ? " " : "");
  setClientTwips(window_ ? window_->clientWidth : 11010, window_ ? window_->clientHeight : 8055);
  setBackColor(kGuideBack);
  addLabels();
  if (const GuidePageText* text = guidePageText(formName())) {
    // A button whose target is "none" is still drawn, but in the page's own colour and without a
    // click action.
    for (const GuideButton& b : text->buttons)
      addButtonTo({b.name, b.caption, b.left, b.top, b.width, b.height, b.target, true}, b.target != "none");
  }
  if (window_)
    for (const NavButton& b : window_->buttons) addButtonTo(b, true);
  if (formName() == "frmh23") {
    QPushButton* print = addButton("cmdlprint", "", {6240, 4680, 3255, 855},
                                   {kGuideButtonBack, {}, Font{"MS Sans Serif", 8.25, true}, true});
    setWrappedCaption(print, "O VARIANTA POSIBILA DE LUCRU afisare la imprimanta");
    connect(print, &QPushButton::clicked, this, [this] {
      PdfPrinter printer(program().folder, "working-path");
      try {
        printWorkingPath(printer);
      } catch (const std::runtime_error& e) {
        showPrintFailure(*this, e.what());
      }
      // Runs after a failure too, so printed_ and the note show what the printer reports as
      // written up to that point.
      printed_ = printer.written();
      // Between the print button and the button row.
      showPrintNote(*this, printed_, {240, 5760, 10500, 600});
    });
  }
}

void GuidePageForm::addLabels() {
  std::vector<GuideLabel> labels;
  if (const GuidePageText* text = guidePageText(formName())) labels = text->labels;
  if (window_ && !window_->pageLabel.empty()) {
    GuideLabel number;
    number.name = "Label1";
    number.kind = LabelKind::Number;
    number.left = window_->presentation ? 10080 : 9360;
    number.top = 120;
    number.height = 375;
    number.text = window_->pageLabel;
    // The page number goes last, so it cannot shift labels that are placed relative to the one
    // before them.
    labels.push_back(number);
  }
  // Running position of the previous labels in pixels; the order of the list therefore matters for
  // labels placed by a gap or on the same row.
  int lastBottom = 0, lastRight = 0, lastBaseline = 0;
  for (const GuideLabel& l : labels) {
    QLabel* label = addLabel(l.name.c_str(), "", {l.left, 0, std::max(l.width, 15), 15});
    label->setFont(toQFont(kindFont(l.kind)));
    if (l.color) setTextColour(label, *l.color);
    const QString text = QString::fromStdString(l.text);
    const QFontMetrics m = label->fontMetrics();
    int width = twipsToPixels(l.width);
    if (l.width == 0) width = m.horizontalAdvance(text) + 2;
    const QStringList lines = labelLines(text, width, m, l.centred);
    int height = twipsToPixels(l.height);
    if (l.height == 0) height = static_cast<int>(std::max<qsizetype>(1, lines.size())) * m.lineSpacing();
    // The default is a fixed place; the two rules below replace it. On a shared row, a baseline at
    // 30 and an ascent of 12 give a top of 18.
    int top = twipsToPixels(l.top);
    if (l.topRule == TopRule::Below) top = lastBottom + twipsToPixels(l.top);
    // Pieces of one line of text stand on one baseline, whatever their sizes.
    if (l.topRule == TopRule::SameRow) top = lastBaseline - m.ascent();
    const int left = l.leftAfter ? lastRight + twipsToPixels(l.left) : twipsToPixels(l.left);
    label->setGeometry(left, top, width, height);
    // Must follow setGeometry(), because the text is wrapped to the label's current width.
    setLabelText(label, text, l.centred);
    // The label's own measure of its lines decides an automatic height.
    if (l.height == 0) {
      height = std::max(height, label->sizeHint().height());
      label->resize(width, height);
    }
    lastBaseline = top + m.ascent();
    lastRight = left + width;
    lastBottom = std::max(lastBottom, top + height);
    // A label that starts a new row sets the bottom afresh, while pieces of the same row can only
    // push it down.
    if (l.topRule != TopRule::SameRow) lastBottom = top + height;
  }
}

void GuidePageForm::addButtonTo(const NavButton& b, bool working) {
  const Rgb back = working ? kGuideButtonBack : kGuideBack;
  QPushButton* button = addButton(b.name.c_str(), "", {b.left, b.top, b.width, b.height},
                                  {back, {}, Font{"MS Sans Serif", 8.25, true}, true});
  setWrappedCaption(button, QString::fromStdString(b.caption));
  if (!working) return;
  // Target and closing flag are copied into the handler, because b may be a temporary built in
  // load(). The target is shown before this page unloads.
  connect(button, &QPushButton::clicked, this, [this, target = b.target, closes = b.closesPage] {
    showGuideWindow(forms(), target);
    if (closes) unload();
  });
}

void GuidePageForm::activate() {
  if (!window_ || !window_->printed) return;
  const PrintedText* text = printedPageText(formName());
  if (!text) return;
  canvas().setFont(Font{"MS Sans Serif", window_->presentation ? 12.0 : 8.25, true});
  printPageLines(canvas(), text->lines);
}

void GuidePageForm::markLabel(const std::string& name) {
  if (QLabel* l = label(name.c_str())) setTextColour(l, kGuideMark);
}

Form* showGuideWindow(Forms& forms, std::string_view window) {
  struct Entry {
    const char* name;
    Form& (*show)(Forms&);
  };
// One token yields both the name and the type, so they cannot disagree: KV_ENTRY(frmh4) pairs
// "frmh4" with f.show<frmh4>(). A new page class needs an entry here to be reachable by name.
#define KV_ENTRY(n)                                    \
  {                                                    \
#n, [](Forms & f) -> Form& { return f.show<n>(); } \
  }
  static const Entry entries[] = {
      KV_ENTRY(frmmenu), KV_ENTRY(frmh1),  KV_ENTRY(frmh2),  KV_ENTRY(frmh3),  KV_ENTRY(frmh4),  KV_ENTRY(frmh5),
      KV_ENTRY(frmh6),   KV_ENTRY(frmh7),  KV_ENTRY(frmh8),  KV_ENTRY(frmh9),  KV_ENTRY(frmh11), KV_ENTRY(frmh12),
      KV_ENTRY(frmh13),  KV_ENTRY(frmh14), KV_ENTRY(frmh15), KV_ENTRY(frmh16), KV_ENTRY(frmh17), KV_ENTRY(frmh17b),
      KV_ENTRY(frmh18),  KV_ENTRY(frmh19), KV_ENTRY(frmh20), KV_ENTRY(frmh21), KV_ENTRY(frmh22), KV_ENTRY(frmh23),
      KV_ENTRY(frmh25),  KV_ENTRY(frmh26), KV_ENTRY(frmh27),
  };
#undef KV_ENTRY
  for (const Entry& e : entries)
    if (window == e.name) return &e.show(forms);
  return nullptr;
}

void openGuide(Forms& forms, std::string_view opener) {
  const GuideOpener* o = guideOpener(opener);
  if (!o) return;
  // The cast gives null for an unknown window and for a form that is not a guide page, such as the
  // main menu; nothing is marked then.
  auto* page = dynamic_cast<GuidePageForm*>(showGuideWindow(forms, o->page));
  if (!page) return;
  for (const std::string& l : o->labels) page->markLabel(l);
}

void connectGuideButton(Form& opener, QPushButton* ghid) {
  // The opener is also the connection's context object, so Qt drops the connection when it is
  // destroyed and the captured reference is not used afterwards.
  QObject::connect(ghid, &QPushButton::clicked, &opener, [&opener] { openGuide(opener.forms(), opener.formName()); });
}

}  // namespace kv
