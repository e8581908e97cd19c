// An object that tells its listeners that it changed; they are called at once, in order.
#pragma once

#include <QObject>

class ChangeNotifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void notifyListeners() { emit changed(); }

 signals:
  void changed();
};
