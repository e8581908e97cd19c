// An X display of a test's or a benchmark's own: Xvfb on a free number, 1920 x 1080,
// kept when its last client goes (-noreset).
#pragma once

#include "support/child_process.h"
#include "support/test_support.h"

#include <QProcess>
#include <QString>

namespace testing_support {

class XDisplay {
 public:
  bool start() {
    endWithThisProcess(xvfb_);
    xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Xvfb picks a free number itself and tells it once it listens: two at once never collide.
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb_.waitForStarted(5000)) return false;
    testing_support::waitUntil([&] { return xvfb_.canReadLine() || xvfb_.state() == QProcess::NotRunning; }, 10000);
    bool ok = false;
    number_ = QString::fromLatin1(xvfb_.readLine()).trimmed().toInt(&ok);
    return ok;
  }
  ~XDisplay() {
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(3000)) xvfb_.kill();
    xvfb_.waitForFinished(3000);
  }
  QString name() const { return QStringLiteral(":%1").arg(number_); }

 private:
  int number_ = -1;
  QProcess xvfb_;
};

}  // namespace testing_support
