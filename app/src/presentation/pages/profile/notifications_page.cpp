/*
 * Reads the notifications for the stored city and user and shows them as cards, red when newer
 * than a mark and orange otherwise. The mark is taken from the preferences once, in the
 * constructor, and kept in lastSeen_, so a refresh does not turn the red cards orange while the
 * page is open. ReadView hands each answer to showNotifications, which fills the list and then has
 * the first id stored as the mark for the next opening.
 */
#include "presentation/pages/profile/notifications_page.h"

#include "core/async/task_utils.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/profile/clamped_text.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/read_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace profile_ui;

namespace {

// The bell in its round badge: red while unread, orange once seen.
QWidget* bellBadge(bool unread) {
  // Icon and disc share one tone, the disc at a tenth of its opacity, so a single flag decides
  // both.
  const QColor tone = unread ? theme::palette::red500 : theme::accent;
  QColor background = tone;
  background.setAlphaF(0.1);
  auto* disc = new ui::RoundedPanel(theme::radius::pill, background);
  disc->setObjectName(unread ? QStringLiteral("bellUnread") : QStringLiteral("bellRead"));
  disc->setFixedSize(40, 40);
  auto* layout = new QVBoxLayout(disc);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bell = new QLabel;
  bell->setPixmap(symbolIcon(QStringLiteral("bell"), 20, tone));
  layout->addWidget(bell, 0, Qt::AlignCenter);
  return disc;
}

// Keeps the body at most 90 % of the window's width.
class NotificationBody : public ClampedText {
 public:
  NotificationBody(QString text, int windowWidth) : ClampedText(std::move(text), 20, 1.4) { clamp(windowWidth); }
  // Cut to a whole pixel and not under 100: a 1000 px window allows 900, an 80 px one still 100.
  void clamp(int windowWidth) { setMaximumWidth(std::max(100, int(windowWidth * 0.9))); }

 protected:
  // The window may have changed since the card was built, so the limit is worked out again here.
  // Setting an unchanged maximum does nothing in Qt, which keeps this from causing resizes without
  // end.
  void resizeEvent(QResizeEvent* e) override {
    if (const QWidget* w = window()) clamp(w->width());
    ClampedText::resizeEvent(e);
  }
};

// `windowWidth`: the body's limit is known before the card is first measured.
QWidget* crearItemNotification(const NotificationsModel& n, bool unread, int windowWidth) {
  auto* card = new ui::RoundedPanel(12, theme::light(230));
  card->setObjectName(QStringLiteral("notificationCard"));
  card->setBorder(theme::palette::grey200, 1);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(theme::space::m, theme::space::m, theme::space::ml, theme::space::ms);
  row->setSpacing(theme::space::m);
  row->addWidget(bellBadge(unread), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(theme::space::xs);
  QLabel* title = ui::label(n.title, {12, QFont::Bold, unread ? theme::palette::red800 : theme::palette::orange800},
                            Qt::AlignLeft, true);
  title->setObjectName(QStringLiteral("notificationTitle"));
  QFont tf = title->font();
  tf.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  title->setFont(tf);
  column->addWidget(title);
  auto* body = new NotificationBody(n.body, windowWidth);
  body->setObjectName(QStringLiteral("notificationBody"));
  // ClampedText measures with the widget's font and paints with its WindowText colour, so setting
  // both here is enough.
  QFont bf = body->font();
  bf.setPixelSize(13);
  body->setFont(bf);
  QPalette bp = body->palette();
  bp.setColor(QPalette::WindowText, theme::textStrong);
  body->setPalette(bp);
  column->addWidget(body);
  column->addLayout(cardDateLine(formateaFecha(n.created), QStringLiteral("notificationDate")));
  row->addLayout(column, 1);
  return card;
}

}  // namespace

// lastSeen_ has to be read before the first refresh, which ends by storing a newer id under the
// same preference.
NotificationsPage::NotificationsPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<NotificationsProvider> provider,
                                     QWidget* parent)
    : QWidget(parent),
      prefs_(prefs),
      provider_(provider ? std::move(provider) : std::make_shared<NotificationsProvider>()),
      lastSeen_(prefs.getLastNotificationId()) {
  setObjectName(QStringLiteral("NotificationsPage"));
  list_ = lazyCardList(QStringLiteral("notificationList"), QStringLiteral("Aún no tienes notificaciones \n\n en tu historial."),
                   QMargins(12, 8, 12, 12), 10);
  // Built after the list, because it wraps the list's views.
  read_ = new ReadView(QStringLiteral("Error al consultar las notificaciones"), list_.views);
  ui::framePage(this, {.leading = ui::backButton(backStyle(BackShape::Round)),
                       .title = QStringLiteral("NOTIFICACIONES"),
                       .centreTitle = true,
                       .body = read_});
  onSettledResize(this, [this] { refresh(); });
  refresh();
}

// City and user are taken from the preferences at each refresh, so a change in them reaches the
// next request.
void NotificationsPage::refresh() {
  auto provider = provider_;
  auto& p = prefs_;
  read_->read<QList<NotificationsModel>>(provider->getNotifications(p.getCiudadId(), p.getUserId()),
                                         [this](const QList<NotificationsModel>& list) { showNotifications(list); });
}

void NotificationsPage::showNotifications(const QList<NotificationsModel>& list) {
  // The window's width is asked each time a card is made, so a card made later gets the width of
  // that moment.
  list_.show(list, [this](const NotificationsModel& n) { return crearItemNotification(n, isUnread(n), window()->width()); });
  // An empty answer has no first id, so the stored mark and notifications_ stay as they were.
  if (list.isEmpty()) return;
  notifications_ = list;
  // Seen once it has been drawn.
  const qint64 first = list.first().id;
  Navigator::afterNextFrame(this, [this, first] { setNotificationBadgeCount(first); });
}

// Stores an id, not a count, and the page does not wait for the write.
void NotificationsPage::setNotificationBadgeCount(qint64 firstId) {
  async::fireAndForget(prefs_.setLastNotificationId(firstId));
}
