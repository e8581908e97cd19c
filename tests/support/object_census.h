// Every QObject alive in the process, counted through the hooks Qt keeps for debugging tools
// (called from QObject's constructor and destructor): what a page leaves behind when it goes
// shows as objects that stay, by class, with the timers they hold.
#pragma once

#include <QAbstractEventDispatcher>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

#include <algorithm>
#include <utility>

// Qt's hook table (qhooks_p.h: a stable table that debugging tools fill in).
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace testing_support {

class ObjectCensus {
 public:
  struct Count {
    int objects = 0;
    QMap<QString, int> byClass;
    int timers = 0;  // timers of the main thread's live objects
  };

  // Starts counting; objects made earlier are not seen.
  static void start() {
    constexpr int kAddQObject = 3, kRemoveQObject = 4;
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&removed);
  }

  // What is alive now (call it on the main thread).
  static Count now() {
    Count c;
    QMutexLocker lock(&mutex());
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (QObject* o : std::as_const(live())) {
      ++c.objects;
      // Another thread's object may be half destroyed meanwhile: only its count is read.
      if (o->thread() != QThread::currentThread()) {
        ++c.byClass[QStringLiteral("(another thread)")];
        continue;
      }
      // An object still in its constructor has no class of its own yet; it counts as QObject.
      ++c.byClass[QString::fromLatin1(o->metaObject()->className())];
      if (dispatcher) c.timers += int(dispatcher->registeredTimers(o).size());
    }
    return c;
  }

  // The classes whose count grew from `before` to `after`, most grown first, at most `most`.
  static QString growth(const Count& before, const Count& after, int most = 12) {
    QList<std::pair<int, QString>> grown;
    for (auto it = after.byClass.cbegin(); it != after.byClass.cend(); ++it) {
      const int d = it.value() - before.byClass.value(it.key());
      if (d > 0) grown.append({d, it.key()});
    }
    std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QString out;
    for (int i = 0; i < std::min<qsizetype>(most, grown.size()); ++i)
      out += QStringLiteral("%1%2 +%3").arg(i ? QStringLiteral(", ") : QString(), grown[i].second).arg(grown[i].first);
    return out;
  }

 private:
  // Never freed: objects are still destroyed after the statics at exit.
  static QMutex& mutex() {
    static auto* m = new QMutex;
    return *m;
  }
  static QSet<QObject*>& live() {
    static auto* s = new QSet<QObject*>;
    return *s;
  }
  static void added(QObject* o) {
    QMutexLocker lock(&mutex());
    live().insert(o);
  }
  static void removed(QObject* o) {
    QMutexLocker lock(&mutex());
    live().remove(o);
  }
};

}  // namespace testing_support
