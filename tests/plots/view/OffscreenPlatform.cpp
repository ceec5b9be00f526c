// The widget tests run on the offscreen platform also when they are started without
// CTest's environment (the build lists their cases by running the executable): set before
// main creates the application.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool kOffscreen = [] {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  return true;
}();

}  // namespace
