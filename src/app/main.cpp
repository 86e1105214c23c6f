#include <QApplication>
#include <QMessageBox>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/coperta.h"
#include "app/frmmenu.h"
#include "data/input_tables.h"
#include "data/program.h"
#include "platform/data_folder.h"
#include "platform/qt/form.h"
#include "records/working_files_step.h"

namespace {

void printUsage(std::ostream& out) {
  out << "usage: kvartelo\n"
         "           opens the program's windows on its data folder\n"
         "       kvartelo --data-folder\n"
         "           prints the data folder (made when missing) and ends, for scripts that fill it first\n"
         "       kvartelo --help | -h\n"
         "           prints this text\n"
         "The data folder is KVARTELO_DATA when set, else $XDG_DATA_HOME/kvartelo, else\n"
         "~/.local/share/kvartelo. The display is chosen through Qt's environment (QT_QPA_PLATFORM).\n";
}

// Whether the arguments ask for the data folder only; ends with the usage for --help, and on
// standard error (status 2) for anything else, before anything is made or shown.
bool parse(int argc, char** argv) {
  bool dataFolderOnly = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == "--help" || a == "-h") {
      printUsage(std::cout);
      std::exit(0);
    }
    if (a != "--data-folder") {
      std::cerr << "kvartelo: unknown argument " << a << "\n";
      printUsage(std::cerr);
      std::exit(2);
    }
    dataFolderOnly = true;
  }
  return dataFolderOnly;
}

}  // namespace

int main(int argc, char** argv) {
  const bool dataFolderOnly = parse(argc, argv);
  const kv::DataFolder folder = kv::openDataFolder([](const char* name) { return std::getenv(name); });
  if (folder.path.empty()) std::cerr << folder.problem << "\n";
  if (dataFolderOnly) {
    if (folder.path.empty()) return 1;
    std::cout << folder.path.string() << "\n";
    return 0;
  }
  QApplication app(argc, argv);
  // QApplication takes LC_NUMERIC from the desktop; every number of the program is written with
  // a decimal point, whatever the desktop's locale writes.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("kvartelo");
  if (folder.path.empty()) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromStdString(folder.problem));
    return 1;
  }
  kv::Program program;
  program.folder = folder.path;
  // A step that a killed run left unfinished (on the working files, an import, an options run) is
  // undone before anything reads the folder, and the planner is told. A journal too damaged to undo it is moved aside
  // and told here, before the planner chooses a step: that step then goes on with the files as they are.
  if (const std::string undone = kv::undoUnfinishedStep(program.folder); !undone.empty())
    QMessageBox::warning(nullptr, QApplication::applicationName(), QString::fromStdString(undone));
  // A new data folder gets every input table, so that the editors have rows to fill; tables
  // already there are left as they are.
  const kv::LoadResult tables = kv::createInputDatabase(program.folder);
  if (!tables.messages.empty())
    QMessageBox::warning(nullptr, QApplication::applicationName(), QString::fromStdString(tables.text()));
  kv::Forms forms(program);
  // A window whose work ends in a fault it does not handle itself closes, and the main menu comes.
  forms.afterFault = [&forms] { forms.show<kv::frmmenu>(); };
  forms.show<kv::coperta>();
  const int code = QApplication::exec();
  program.files.closeAll();
  return code;
}
