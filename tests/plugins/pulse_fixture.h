// A PulseAudio server of the test's own with a null sink, and a recorder of the sink's monitor:
// the audio tests play into it, whatever sound the machine has or lacks.
#pragma once

#include "support/child_process.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace pulse_testing {

using testing_support::waitUntil;

inline constexpr int kRate = 48000;  // the recording: mono, 16 bit
inline const QString kSink = QStringLiteral("alert_sink");

// A PulseAudio server of the test's own: a null sink and a socket in a temporary folder, its
// own configuration and runtime folders, so the machine's sound (if any) plays no part. CI runs
// as root, where pulseaudio only warns.
class PulseServer {
 public:
  bool start(QString* why) {
    for (const char* tool : {"pulseaudio", "pactl", "parec"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
        *why = QStringLiteral("%1 is missing: scripts/setup installs pulseaudio and pulseaudio-utils").arg(tool);
        return false;
      }
    }
    if (!dir_.isValid()) return false;
    for (const char* sub : {"home", "run", "config", "state"}) QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    socket_ = dir_.filePath(QStringLiteral("native"));
    // No client of this process may start a server of its own or use shared memory.
    const QString clientConf = dir_.filePath(QStringLiteral("client.conf"));
    QFile conf(clientConf);
    if (!conf.open(QIODevice::WriteOnly)) return false;
    conf.write("autospawn = no\nenable-shm = no\n");
    conf.close();
    qputenv("PULSE_SERVER", server().toUtf8());
    qputenv("PULSE_CLIENTCONFIG", clientConf.toUtf8());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), dir_.filePath(QStringLiteral("state")));
    env.remove(QStringLiteral("PULSE_SERVER"));
    process_.setProcessEnvironment(env);
    // Into a file: a full pipe nobody reads would stall the server.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(log());
    testing_support::endWithThisProcess(process_);
    process_.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--disable-shm=yes"), QStringLiteral("--realtime=no"),
                    QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
                    QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=%1 rate=48000 channels=2").arg(kSink),
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket_)});
    if (!process_.waitForStarted(testing_support::kHelperStartGuardMs)) {
      *why = QStringLiteral("pulseaudio did not start");
      return false;
    }
    // Its sink answers, or it ended: on a busy machine it takes seconds to come up.
    bool up = false;
    waitUntil([&] { return (up = pactl({QStringLiteral("info")}).contains("alert_sink")) || process_.state() == QProcess::NotRunning; },
              testing_support::kHelperStartGuardMs);
    if (!up) {
      QFile f(log());
      f.open(QIODevice::ReadOnly);
      *why = QStringLiteral("pulseaudio did not answer: ") + QString::fromUtf8(f.readAll());
    }
    return up;
  }

  ~PulseServer() { stop(); }

  // The server ends (its clients lose their streams); start() brings it back on the same socket.
  void stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(3000);
  }

  QString server() const { return QStringLiteral("unix:") + socket_; }
  QString log() const { return dir_.filePath(QStringLiteral("pulseaudio.log")); }

  QByteArray pactl(const QStringList& args) const {
    QProcess p;
    p.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + server()} + args);
    if (!p.waitForFinished(testing_support::kHelperStartGuardMs)) return {};
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
  }

  // Another null sink; and one taken away (its module unloaded), as a device that goes.
  bool addSink(const QString& name) const {
    return !pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + name,
                   QStringLiteral("rate=48000"), QStringLiteral("channels=2")})
                .isEmpty();
  }
  bool removeSink(const QString& name) const {
    const QByteArray wanted = "sink_name=" + name.toUtf8();
    for (const QByteArray& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}).split('\n'))
      if (line.contains(wanted + ' ') || line.endsWith(wanted)) {
        pactl({QStringLiteral("unload-module"), QString::fromLatin1(line.split('\t').value(0))});
        return true;
      }
    return false;
  }

  // The streams now playing into the sink that this process opened.
  QList<QJsonObject> ourStreams() const {
    QList<QJsonObject> ours;
    const QJsonArray all = QJsonDocument::fromJson(pactl({"-f", "json", "list", "sink-inputs"})).array();
    for (const QJsonValue& v : all) {
      const QJsonObject props = v.toObject().value(QStringLiteral("properties")).toObject();
      if (props.value(QStringLiteral("application.process.id")).toString() ==
          QString::number(QCoreApplication::applicationPid()))
        ours << v.toObject();
    }
    return ours;
  }

 private:
  QTemporaryDir dir_;
  QString socket_;
  QProcess process_;
};

// The null sink's monitor as 16-bit mono samples, as they arrive.
class Recorder {
 public:
  // Records the monitor of `sink` (the server's own null sink unless told).
  bool start(const PulseServer& server, const QString& sink = kSink) {
    testing_support::endWithThisProcess(process_);
    process_.start(QStringLiteral("parec"),
                   {QStringLiteral("--server=") + server.server(), QStringLiteral("--device=%1.monitor").arg(sink),
                    QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                    QStringLiteral("--channels=1"), QStringLiteral("--raw"), QStringLiteral("--latency-msec=10")});
    if (!process_.waitForStarted(testing_support::kHelperStartGuardMs)) return false;
    // The monitor runs on the sink's clock: silence flows before anything plays.
    waitUntil([&] { return mark() > kRate / 5 || process_.state() == QProcess::NotRunning; },
              testing_support::kHelperStartGuardMs);
    return mark() > kRate / 5;
  }
  ~Recorder() {
    process_.kill();
    process_.waitForFinished(3000);
  }

  // Samples recorded so far: a position on the recording's time line for what happens now.
  qsizetype mark() {
    data_ += process_.readAllStandardOutput();
    return data_.size() / 2;
  }
  float sample(qsizetype i) const {
    return qFromLittleEndian<qint16>(data_.constData() + 2 * i) / 32768.0f;
  }
  float rms(qsizetype from, qsizetype to) const {
    double sum = 0;
    for (qsizetype i = from; i < to; ++i) sum += double(sample(i)) * sample(i);
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.0f;
  }
  float peak(qsizetype from, qsizetype to) const {
    float p = 0;
    for (qsizetype i = from; i < to; ++i) p = std::max(p, std::abs(sample(i)));
    return p;
  }
  // The first sample at or after `from` that is not silent, or -1.
  qsizetype firstSound(qsizetype from, qsizetype to) const {
    for (qsizetype i = from; i < to; ++i)
      if (std::abs(sample(i)) > kSilent) return i;
    return -1;
  }
  qsizetype lastSound(qsizetype from, qsizetype to) const {
    for (qsizetype i = to - 1; i >= from; --i)
      if (std::abs(sample(i)) > kSilent) return i;
    return -1;
  }

  static constexpr float kSilent = 1.0f / 1024;

 private:
  QProcess process_;
  QByteArray data_;
};

}  // namespace pulse_testing
