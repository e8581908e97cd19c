// A window with the application-wide scope and a navigator for driving pages, and a scripted
// stand-in of the data layer that records what the pages ask.
#pragma once

#include "core/async/task_utils.h"
#include "core/http/http_client.h"
#include "core/json/json_reader.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/app_scope.h"
#include "presentation/framework/navigator.h"
#include "presentation/routes.h"
#include "presentation/utils/shell_services.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/read_view.h"
#include "support/screenshots.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace testing_support {

class PageHost {
 public:
  explicit PageHost(QSize size = {1280, 720}) {
    scope.resize(size);
    nav = new Navigator(&scope);
    nav->setRouteTable(getRutas(prefs()));
    nav->setGeometry(scope.rect());
    scope.show();
  }
  void resize(QSize size) {
    scope.resize(size);
    nav->setGeometry(scope.rect());
  }
  QStringList names() const { return nav->routeNames(); }
  QWidget* top() const { return nav->top() ? nav->top()->content() : nullptr; }
  template <typename T>
  T* find(const QString& name) const {
    return nav->findChild<T*>(name);
  }
  // No read of the page runs, the work left for after the frame has run and every picture
  // shown has come in (or failed) and is decoded for the size it is shown at.
  bool settled() const {
    if (nav->hasPostFrameCallbacks()) return false;
    const auto reads = scope.findChildren<ReadView*>();
    if (std::any_of(reads.cbegin(), reads.cend(), [](const ReadView* v) { return v->isReading(); })) return false;
    const auto pictures = scope.findChildren<NetworkImage*>();
    return std::none_of(pictures.cbegin(), pictures.cend(), [](const NetworkImage* v) { return v->isVisible() && v->isLoading(); });
  }
  // Lets the page settle for `settleMs` and until settled(), then compares what the host shows
  // with its baseline (the empty text when it matches, else what differs).
  QString save(const Screenshots& shots, const QString& name, int settleMs = 150) {
    QTest::qWait(settleMs);
    waitUntil([this] { return settled(); }, 30000);
    QCoreApplication::processEvents();
    return shots.check(&scope, name);
  }
  // Shows `page` alone in a host of `size` and compares it with its baseline.
  static QString savePage(QWidget* page, QSize size, const Screenshots& shots, const QString& name,
                          int settleMs = 150) {
    PageHost host(size);
    host.nav->push(page, name);
    return host.save(shots, name, settleMs);
  }

  AppScope scope;
  Navigator* nav;
};

// Each answer is given after `delayMs` on the event loop, like a network reply would be.
struct FakeServices {
  // An operation that ends without a result: no answer, or an answer that cannot be read.
  enum class Error { None, NoAnswer, Unreadable };

  ApiResult<StoreVersion> store = ApiResult<StoreVersion>::failure(QStringLiteral("No se encontraron datos"));
  ApiResult<QString> windows = ApiResult<QString>::failure(QStringLiteral("No se encontraron datos"));
  ApiResult<bool> blocked = ApiResult<bool>::success(false);
  ApiResult<bool> loginAnswer = ApiResult<bool>::success(true);
  ApiResult<bool> switchAnswer = ApiResult<bool>::success(true);
  bool connected = true;
  bool loginThrows = false;  // no answer
  bool switchThrows = false;
  Error versionsError = Error::None;  // both version reads
  Error windowsError = Error::None;   // the desktop version's alone
  Error blockedError = Error::None;
  Error loginError = Error::None;
  int delayMs = 1;
  QStringList calls;

  ShellServices services() {
    ShellServices s;
    s.getActualVersion = [this](QString package) {
      calls << QStringLiteral("getActualVersion ") + package;
      return answer(this, store, versionsError);
    };
    s.getActualWindowsVersion = [this] {
      calls << QStringLiteral("getActualWindowsVersion");
      return answer(this, windows, windowsError != Error::None ? windowsError : versionsError);
    };
    s.isRestaurantBlocked = [this](qint64 id, QString day) {
      calls << QStringLiteral("getRestaurant %1 %2").arg(id).arg(day);
      return answer(this, blocked, blockedError);
    };
    s.login = [this](QString email, QString password, QString token, QString role) {
      calls << QStringLiteral("login [%1] [%2] [%3] [%4]").arg(email, password, token, role);
      return answer(this, loginAnswer, loginThrows ? Error::NoAnswer : loginError);
    };
    s.switchMode = [this](qint64 id, bool online) {
      calls << QStringLiteral("switchMode %1 %2").arg(id).arg(online ? 1 : 0);
      return answer(this, switchAnswer, switchThrows ? Error::NoAnswer : Error::None);
    };
    s.isConnected = [this] { return answer(this, connected); };
    return s;
  }

  // The errors the data layer raises: the HTTP client's, the JSON reader's.
  template <typename T>
  static QCoro::Task<T> answer(FakeServices* self, T value, Error error = Error::None) {
    co_await async::delay(std::chrono::milliseconds(self->delayMs));
    if (error == Error::NoAnswer)
      throw http::TransportError(QStringLiteral("http://127.0.0.1:9/fake"), 1, QStringLiteral("sin respuesta"));
    if (error == Error::Unreadable) throw jsonread::ReplyFormatError("respuesta ilegible");
    co_return value;
  }
};

// A drop-down's list, opened as a click opens it.
inline QAbstractItemView* openList(QComboBox* box) {
  box->showPopup();
  QAbstractItemView* view = box->view();
  waitUntil([view] { return view->isVisible(); });
  QCoreApplication::processEvents();
  return view;
}

// The pointer over a row of an open list.
inline void hoverRow(QAbstractItemView* view, int row) {
  QWidget* viewport = view->viewport();
  const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
  QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  QCoreApplication::processEvents();
}

// How a row of an open list looks: its most common colour (its background) and how far the
// pixel that stands out most lies from it, in grey levels (0 to 255). A row's text can be
// read only when that is large.
struct RowLook {
  QRgb background = 0;
  int contrast = 0;
};

inline RowLook rowLook(QAbstractItemView* view, int row) {
  const QImage shot = view->viewport()->grab().toImage();
  const qreal dpr = shot.devicePixelRatio();
  // Inside the row's edges, where a frame may be drawn.
  const QRect logical = view->visualRect(view->model()->index(row, 0)).adjusted(4, 4, -4, -4) &
                        view->viewport()->rect().adjusted(4, 0, -4, 0);
  const QRect r = QRect(logical.topLeft() * dpr, logical.size() * dpr).intersected(shot.rect());
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[shot.pixel(x, y)];
  RowLook look;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      look.background = it.key();
    }
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    look.contrast = std::max(look.contrast, std::abs(qGray(it.key()) - qGray(look.background)));
  return look;
}

// The current row of an open list and the row under the pointer read clearly, the pointer's
// row stands out from the others, and those are on white.
inline bool listRowsReadable(QComboBox* box, int hovered, QString* why) {
  QAbstractItemView* view = openList(box);
  const int current = box->currentIndex();
  const RowLook opened = rowLook(view, current);
  hoverRow(view, hovered);
  const RowLook pointed = rowLook(view, hovered);
  const RowLook plain = rowLook(view, current == 0 && hovered == 1 ? 2 : (hovered == 0 ? 1 : 0));
  box->hidePopup();
  *why = QStringLiteral("opened %1, pointed %2 on %3, plain %4 on %5")
             .arg(opened.contrast)
             .arg(pointed.contrast)
             .arg(QColor(pointed.background).name(), QString::number(plain.contrast), QColor(plain.background).name());
  return opened.contrast >= 100 && pointed.contrast >= 100 && plain.contrast >= 100 && pointed.background != plain.background &&
         QColor(plain.background) == Qt::white;
}

// Presses Tab, as a keyboard user does, until the focus is where `reached` says (at most
// `presses` times); whether it got there.
inline bool tabUntil(Navigator* nav, const std::function<bool()>& reached, int presses = 60) {
  for (int i = 0; i < presses && !reached(); ++i) {
    QWidget* from = QApplication::focusWidget();
    QTest::keyClick(from ? from : nav, Qt::Key_Tab);
  }
  return reached();
}

// Where a widget lies in its window.
inline QRect windowRect(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// Whether `a` comes before `b` as a page is read: a row above another first, and on one row
// (the middle of one lies within the other's height) the left one first.
inline bool readsBefore(const QWidget* a, const QWidget* b) {
  const QRect ra = windowRect(a), rb = windowRect(b);
  const auto within = [](const QRect& r, int y) { return y >= r.top() && y <= r.bottom(); };
  if (within(ra, rb.center().y()) || within(rb, ra.center().y())) return ra.left() < rb.left();
  return ra.center().y() < rb.center().y();
}

// Presses Tab from `first` until the focus comes round to a widget it already reached, and
// answers what is wrong with the round, or nothing: the focus must stay inside `root`, reach
// every name of `expected` (object names), and go through the widgets in reading order from the
// first one on the page (the one step back to the top closes the round).
inline QString tabOrderProblem(QWidget* root, QWidget* first, const QStringList& expected) {
  first->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  QList<QWidget*> round;
  QWidget* at = QApplication::focusWidget();
  while (at && !round.contains(at) && round.size() < 60) {
    if (!root->isAncestorOf(at) && at != root) return QStringLiteral("Tab left the form for ") + at->metaObject()->className() +
                                                        QLatin1Char(' ') + at->objectName();
    round << at;
    QTest::keyClick(at, Qt::Key_Tab);
    QCoreApplication::processEvents();
    at = QApplication::focusWidget();
  }
  QStringList names;
  for (QWidget* w : round) names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
  for (const QString& name : expected)
    if (!names.contains(name)) return QStringLiteral("Tab never reaches %1: %2").arg(name, names.join(QLatin1String(", ")));
  // The round from its first widget in reading order.
  int start = 0;
  for (int i = 1; i < round.size(); ++i)
    if (readsBefore(round[i], round[start])) start = i;
  std::rotate(round.begin(), round.begin() + start, round.end());
  std::rotate(names.begin(), names.begin() + start, names.end());
  for (int i = 1; i < round.size(); ++i)
    if (readsBefore(round[i], round[i - 1]))
      return QStringLiteral("Tab goes from %1 back to %2: %3").arg(names[i - 1], names[i], names.join(QLatin1String(", ")));
  return {};
}

}  // namespace testing_support
