// The Linux launcher: the host sequence of the Windows program on a Qt desktop.
#include "launcher_window.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Every argument after the program's path goes to the logic, before Qt takes its own.
  LauncherProject project;
  for (int i = 1; i < argc; ++i) project.arguments.emplace_back(argv[i]);

  QApplication app(argc, argv);
  auto window = std::make_unique<LauncherWindow>(std::move(project));
  if (!window->open(QStringLiteral("restaurant"), QPoint(10, 10), QSize(1280, 720))) return 1;
  const int code = app.exec();
  window.reset();
  return code;
}
