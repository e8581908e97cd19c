/*
 * Runs a fixed chain of modal reminders over the dashboard, then hands the unread notification
 * count to the bell's badge. The steps are awaited in order, so a reminder's condition is not
 * evaluated until the dialog before it has closed. A reminder compares stored times or fetched
 * data with the injected clock, leaves early when nothing is due, checks that the page and its
 * Navigator still exist, and only then builds a panel and waits for its route to end. What a
 * button handler or the code after the wait stores decides when that reminder may come back.
 */
#include "presentation/pages/orders/startup_reminders.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/services/local_notification_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/switch_button_page.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// Both are milliseconds, the unit of the epoch times kept in the preferences.
constexpr qint64 kHour = 3600000;
constexpr qint64 kDay = 24 * kHour;

// Keys of raw integer entries. A renamed key loses the stored state: without saveClosingTime the
// closed reminder stays silent, and without nextTipsReminder a new date is drawn.
const QString kSaveClosingTime = QStringLiteral("saveClosingTime");
const QString kInstallTime = QStringLiteral("installTime");
const QString kLastTipsReminder = QStringLiteral("lastTipsReminder");
const QString kNextTipsReminder = QStringLiteral("nextTipsReminder");

// Whole units elapsed, rounded towards zero: a time in the future gives a negative count.
qint64 wholeHours(qint64 from, qint64 to) { return (to - from) / kHour; }
// Counts blocks of 24 hours, not calendar days: 47 hours give 1, however many midnights lie
// between.
qint64 wholeDays(qint64 from, qint64 to) { return (to - from) / kDay; }

// Converts to the machine's time zone, so the date comparisons below change day at local midnight.
QDateTime local(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }
QString shown(qint64 ms) { return local(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// No parent is passed here; panel attaches the label to its frame.
QLabel* line(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, QWidget*) {
  return ui::label(text, {pixelSize, weight, color}, Qt::AlignCenter, true);
}

// A reminder's panel: "RECORDATORIO" centred over the given lines.
QWidget* panel(const QList<QLabel*>& lines) {
  // The message is left empty because the given lines take its place. The title and message labels
  // are then looked up by object name, so those names must match the ones dialogPanel sets.
  QWidget* frame = dialogPanel(QStringLiteral("RECORDATORIO"), QString());
  frame->setObjectName(QStringLiteral("reminder"));
  if (auto* title = frame->findChild<QLabel*>(QStringLiteral("dialogTitle"))) title->setAlignment(Qt::AlignCenter);
  if (auto* empty = frame->findChild<QLabel*>(QStringLiteral("dialogMessage"))) empty->hide();
  // The cast needs the panel's layout to be a QVBoxLayout; addButtons and the closed reminder
  // depend on the same.
  auto* layout = static_cast<QVBoxLayout*>(frame->layout());
  for (QLabel* l : lines) {
    l->setParent(frame);
    layout->addWidget(l);
  }
  return frame;
}

// Parenting to the frame at once gives the button an owner before any layout holds it.
QPushButton* blackButton(const QString& text, QWidget* frame) {
  QPushButton* b = dialogActionButton(text, theme::palette::black, theme::surface, 20);
  b->setParent(frame);
  return b;
}

QPushButton* textButton(const QString& text, QWidget* frame) {
  QPushButton* b = dialogActionButton(text, theme::surface, theme::palette::orange900, 20);
  b->setParent(frame);
  return b;
}

// The stretch on each side keeps the group centred, whether it holds one button or two.
void addButtons(QWidget* frame, const QList<QWidget*>& buttons) {
  auto* row = new QHBoxLayout;
  row->setSpacing(theme::space::m);
  row->addStretch();
  for (QWidget* b : buttons) row->addWidget(b);
  row->addStretch();
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
}

// The two buttons of a reminder that leads somewhere: the first closes the dialog and opens
// `route` above the dashboard, "No, gracias" only closes it (the caller adds what it stores).
QPushButton* goOrNo(QWidget* frame, Navigator* nav, const QString& goText, const QString& goName, const QString& route) {
  QPushButton* go = blackButton(goText, frame);
  go->setObjectName(goName);
  QPushButton* no = textButton(QStringLiteral("No, gracias"), frame);
  no->setObjectName(QStringLiteral("noGracias"));
  // The handler may run after the navigator has gone; the click then only closes the dialog.
  QPointer<Navigator> navGuard(nav);
  QObject::connect(go, &QPushButton::clicked, frame, [frame, navGuard, route] {
    // Closing comes first, so the new route is pushed above the page and not above the dialog.
    Navigator::closeRouteOf(frame);
    if (navGuard) navGuard->pushNamed(route);
  });
  // A caller may connect a second handler to this button, as the timing reminder does; Qt runs
  // them in connection order, so this one goes first.
  QObject::connect(no, &QPushButton::clicked, frame, [frame] { Navigator::closeRouteOf(frame); });
  addButtons(frame, {go, no});
  ui::setDialogKeys(go, no);
  return no;
}

}  // namespace

StartupReminders::StartupReminders(QWidget* page, HomeDependencies deps, UserPreferencesRepositoryImpl& prefs)
    : page_(page), deps_(deps.completed()), prefs_(prefs) {}

const QList<QDate>& StartupReminders::holidays() {
  // Año Nuevo, Día de la Constitución, natalicio de Benito Juárez, Jueves y Viernes Santo,
  // Día del Trabajo, Día de la Independencia, Día de la Revolución, Navidad, Año Nuevo.
  static const QList<QDate> days = [] {
    // Built on the first call and shared afterwards. The reminder fires only on the eve of a date
    // listed here, so further holidays have to be added as ISO text.
    QList<QDate> list;
    for (const char* text : {"2025-01-01", "2025-02-03", "2025-03-17", "2025-04-17", "2025-04-18", "2025-05-01",
                             "2025-09-16", "2025-11-17", "2025-12-25", "2026-01-01"})
      list << QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
    return list;
  }();
  return days;
}

// The by-value pointer lives in the coroutine frame and owns the object across every wait. A step
// that leaves with co_return lets the next one run, while an exception skips all that remain, the
// badge count included, and is only logged.
QCoro::Task<> StartupReminders::run(std::shared_ptr<StartupReminders> self) {
  try {
    co_await self->showClosedReminder();
    co_await self->showTimingReminder();
    co_await self->showMenuAndTimingReminder();
    co_await self->showHolidayReminder();
    co_await self->showTipsReminder();
    const qint64 count = co_await self->getNotificationBadgeCount();
    LocalNotificationService::badgeCount().add(int(count));
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> StartupReminders::showClosedReminder() {
  const auto keep = shared_from_this();  // alive until the dialog closes
  const std::optional<qint64> closedAt = prefs_.getRawInt(kSaveClosingTime);
  // Needs a recorded closing time at least 12 whole hours old and a status flag that is still
  // false. 11 h 59 min counts as 11 and shows nothing.
  if (!closedAt || wholeHours(*closedAt, now()) < 12 || prefs_.getEstatusRestaurante()) co_return;
  if (!pageAlive()) co_return;
  Navigator* nav = Navigator::of(page_);
  if (!nav) co_return;

  QWidget* frame = panel({line(QStringLiteral("Tu comercio lleva más de 12 horas cerrado."), 16, QFont::Medium, theme::palette::black, nullptr),
                          line(QStringLiteral("¿Deseas abrir ahora?"), 15, QFont::Normal, theme::textMuted, nullptr)});
  QPointer<QWidget> guard(frame);
  // Closes the dialog one second after the toggle reports, whichever value it reports. The guard
  // is checked again inside because the dialog may have closed in the meantime.
  auto onStatus = [guard](bool) {
    QTimer::singleShot(1000, guard, [guard] {
      if (guard) Navigator::closeRouteOf(guard);
    });
  };
  auto* toggle = deps_.switchServices ? new SwitchButtonPage(prefs_, onStatus, *deps_.switchServices, frame)
                                      : new SwitchButtonPage(prefs_, onStatus, frame);
  QPushButton* no = blackButton(QStringLiteral("No, gracias"), frame);
  no->setObjectName(QStringLiteral("noGracias"));
  auto nowFn = deps_.nowMillis;
  UserPreferencesRepositoryImpl* prefs = &prefs_;
  // The handler holds a copy of the clock and the address of the preferences instead of this, so
  // the preferences must outlive the dialog.
  QObject::connect(no, &QPushButton::clicked, frame, [frame, nowFn, prefs] {
    // Counting again from the refusal silences the reminder for another 12 hours.
    prefs->setRawInt(kSaveClosingTime, nowFn());
    Navigator::closeRouteOf(frame);
  });
  ui::setDialogKeys(nullptr, no);
  auto* row = new QHBoxLayout;
  row->addWidget(toggle, 1);
  row->addWidget(no);
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
  const RouteResult closed = nav->showDialog(frame, false, QStringLiteral("closedReminder"));
  // Holds the sequence until the dialog's route ends, which keeps two reminders from overlapping.
  co_await closed;
}

QCoro::Task<> StartupReminders::showTimingReminder() {
  const auto keep = shared_from_this();  // alive until the dialog closes
  auto provider = deps_.timing();
  const auto answer = co_await provider->getTimingByRestaurantId(prefs_.getRestaurantId());
  if (answer.isFailure()) co_return;
  QList<RestaurantTimingModel> kept;
  for (const RestaurantTimingModel& day : answer.value()) {
    // A day with both times at midnight counts as having no hours set: it can neither trigger the
    // reminder nor hold it back.
    const bool unset = day.opening_time == QLatin1String("00:00:00") && day.closing_time == QLatin1String("00:00:00");
    if (!unset) kept << day;
  }
  if (kept.isEmpty()) co_return;
  bool allOff = true;
  // A leading underscore marks a day as switched off. One kept day without it is enough: "_a" with
  // "b" makes allOff false.
  for (const RestaurantTimingModel& day : kept)
    if (!day.day.startsWith(QLatin1Char('_'))) allOff = false;
  if (!allOff) {
    // With a day active again the stored time is dropped, so a later switch-off starts its own 12
    // hours.
    co_await prefs_.resetLastTimingDisabled();
    co_return;
  }
  const std::optional<qint64> since = prefs_.getLastTimingDisabled();
  if (!since) {
    // Only notes when the hours were first seen switched off.
    co_await prefs_.setLastTimingDisabled(now());
    co_return;
  }
  // The 12 hours run from the check that first saw every kept day off, not from the switch-off
  // itself. A restaurant whose status is closed is not asked.
  if (wholeHours(*since, now()) < 12 || !prefs_.getEstatusRestaurante()) co_return;
  if (!pageAlive()) co_return;
  Navigator* nav = Navigator::of(page_);
  if (!nav) co_return;

  QWidget* frame = panel({line(QStringLiteral("Han pasado 12 horas desde que deshabilitaste tus horarios. \n\n "
                                              "¿Deseas volver a habilitar tus horarios?"),
                               15, QFont::Normal, theme::palette::black, nullptr)});
  QPushButton* no = goOrNo(frame, nav, QStringLiteral("Ir a Horarios"), QStringLiteral("irAHorarios"), QStringLiteral("timing"));
  auto nowFn = deps_.nowMillis;
  UserPreferencesRepositoryImpl* prefs = &prefs_;
  // Only the refusal restarts the 12 hours. Going to the hours page leaves the old time in place,
  // so a later run asks again if the days are still off.
  QObject::connect(no, &QPushButton::clicked, frame, [nowFn, prefs] {
    async::fireAndForget(prefs->setLastTimingDisabled(nowFn()));
  });
  const RouteResult closed = nav->showDialog(frame, false, QStringLiteral("timingReminder"));
  co_await closed;
}

QCoro::Task<> StartupReminders::showMenuAndTimingReminder() {
  const auto keep = shared_from_this();  // alive until the dialog closes
  // Taken before the dialog opens, so the stored time is that of the showing, however long the
  // dialog stays up.
  const qint64 began = now();
  if (wholeDays(prefs_.getLastShownMenuAndTiming(), began) < 30) co_return;
  if (!pageAlive()) co_return;
  Navigator* nav = Navigator::of(page_);
  if (!nav) co_return;

  QWidget* frame = panel({line(QStringLiteral("Recuerda mantener tus horarios y tu menú actualizados"), 16, QFont::Medium,
                               theme::palette::black, nullptr),
                          line(QStringLiteral("Así evitarás confusiones a tus clientes."), 15, QFont::Normal, theme::textMuted,
                               nullptr)});
  QPushButton* ok = blackButton(QStringLiteral("Entendido"), frame);
  ok->setObjectName(QStringLiteral("entendido"));
  QObject::connect(ok, &QPushButton::clicked, frame, [frame] { Navigator::closeRouteOf(frame); });
  addButtons(frame, {ok});
  ui::setDialogKeys(ok);
  const RouteResult closed = nav->showDialog(frame, false, QStringLiteral("menuAndTimingReminder"));
  co_await closed;
  // Written only after the dialog has closed; if the program ends while it is open, the reminder
  // is still due.
  co_await prefs_.setLastShownMenuAndTiming(began);
}

QCoro::Task<> StartupReminders::showHolidayReminder() {
  const auto keep = shared_from_this();  // alive until the dialog closes
  const qint64 nowMs = now();
  const qint64 last = prefs_.getLastShownHoliday();
  qint64 count = prefs_.getLastCountHoliday();
  // The count belongs to one local calendar day. A last showing on another date clears both the
  // stored count and the copy read above, which would otherwise keep the old value.
  if (local(last).date() != local(nowMs).date()) {
    co_await prefs_.resetLastCountHoliday();
    count = 0;
  }
  const QDate tomorrow = local(nowMs + kDay).date();
  if (!holidays().contains(tomorrow)) co_return;
  // At most two showings a day, at least 6 whole hours apart: after one at 09:00, 14:59 is refused
  // and 15:00 allowed.
  if (count >= 2 || wholeHours(last, nowMs) < 6) co_return;
  if (!pageAlive()) co_return;
  Navigator* nav = Navigator::of(page_);
  if (!nav) co_return;

  QWidget* frame = panel(
      {line(QStringLiteral("Mañana es día festivo"), 16, QFont::Medium, theme::palette::black, nullptr),
       line(QStringLiteral("Recuerda que si no vas laborar deberás cerrar tu comercio desde el botón del perfil,"), 15,
            QFont::Normal, theme::textMuted, nullptr),
       line(QStringLiteral("Así evitarás cancelaciones por comercio cerrado."), 15, QFont::Normal, theme::textMuted, nullptr)});
  QPushButton* ok = blackButton(QStringLiteral("Entendido"), frame);
  ok->setObjectName(QStringLiteral("entendido"));
  QObject::connect(ok, &QPushButton::clicked, frame, [frame] { Navigator::closeRouteOf(frame); });
  addButtons(frame, {ok});
  ui::setDialogKeys(ok);
  const RouteResult closed = nav->showDialog(frame, false, QStringLiteral("holidayReminder"));
  co_await closed;
  co_await prefs_.setLastShownHoliday(nowMs);
  // The first showing of a day stores 1 and the second 2, which then fails the count test above.
  co_await prefs_.setLastCountHoliday(count + 1);
}

QCoro::Task<> StartupReminders::showTipsReminder() {
  const auto keep = shared_from_this();  // alive until the dialog closes
  const qint64 nowMs = now();
  // The first run fixes the install time, the starting point until a tips reminder has been
  // closed.
  if (!prefs_.getRawInt(kInstallTime)) prefs_.setRawInt(kInstallTime, nowMs);
  const qint64 base = prefs_.getRawInt(kLastTipsReminder).value_or(prefs_.getRawInt(kInstallTime).value_or(nowMs));
  std::optional<qint64> next = prefs_.getRawInt(kNextTipsReminder);
  if (!next) {
    // The due moment is drawn once and stored, so later runs compare against the same one. An
    // offset of 3 gives the date 63 days after base; hour 14 and minute 5 then make it due at
    // 14:05 local time.
    const int offset = deps_.randomInt(-7, 7);
    const QDate day = local(base + (60 + offset) * kDay).date();
    const int hour = deps_.randomInt(0, 23);
    const int minute = deps_.randomInt(0, 59);
    next = QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
    prefs_.setRawInt(kNextTipsReminder, *next);
    debugPrint(QStringLiteral("ultimo recordatorio: ") + shown(base));
    debugPrint(QStringLiteral("dias aleatorios: ") + QString::number(offset));
    debugPrint(QStringLiteral("hora aleatorio: ") + QString::number(hour));
    debugPrint(QStringLiteral("minutos aleatorios: ") + QString::number(minute));
    debugPrint(QStringLiteral("proximo recordatorio: ") + shown(*next));
  }
  debugPrint(QStringLiteral("Último recordatorio: ") + shown(base));
  debugPrint(QStringLiteral("Proximo recordatorio ") + shown(*next));
  if (nowMs <= *next) co_return;
  if (!pageAlive()) co_return;
  Navigator* nav = Navigator::of(page_);
  if (!nav) co_return;

  QWidget* frame = panel({line(QStringLiteral("Han pasado un par de meses desde tu última visita a la sección de Tips. \n\n "
                                              "¿Quieres ver algunos consejos para mejorar tu Comercio?"),
                               15, QFont::Normal, theme::palette::black, nullptr)});
  goOrNo(frame, nav, QStringLiteral("Ir a Tips"), QStringLiteral("irATips"), QStringLiteral("TipsPage"));
  const RouteResult closed = nav->showDialog(frame, false, QStringLiteral("tipsReminder"));
  co_await closed;
  // Both buttons lead here. Storing the new base and dropping the drawn moment makes the next run
  // draw again, counted from this showing.
  prefs_.setRawInt(kLastTipsReminder, nowMs);
  prefs_.removeRaw(kNextTipsReminder);
}

QCoro::Task<qint64> StartupReminders::getNotificationBadgeCount() {
  const auto keep = shared_from_this();  // alive until the dialog closes
  const qint64 lastId = prefs_.getLastNotificationId();
  auto notifications = deps_.notifications;
  const auto answer = co_await notifications->getNotifications(prefs_.getCiudadId(), prefs_.getUserId());
  if (answer.isFailure() || answer.value().isEmpty()) co_return 0;
  // Ids above the stored one are unread: with 10 stored and 12, 11 and 10 answered, the result is
  // 2. The stored id is not moved here.
  if (lastId != 0) {
    qint64 unread = 0;
    for (const NotificationsModel& n : answer.value())
      if (n.id > lastId) ++unread;
    co_return unread;
  }
  // With no id stored yet, the first entry becomes the starting point and nothing is reported as
  // unread. This covers the whole list only if that entry has the highest id; the empty case was
  // left above.
  co_await prefs_.setLastNotificationId(answer.value().first().id);
  co_return 0;
}
