#include <QApplication>

#include "app/coperta.h"
#include "data/program.h"
#include "platform/data_folder.h"
#include "platform/qt/form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("kvartelo");
  kv::Program program;
  program.folder = kv::dataFolder();
  kv::Forms forms(program);
  forms.show<kv::coperta>();
  const int code = QApplication::exec();
  program.files.closeAll();
  return code;
}
