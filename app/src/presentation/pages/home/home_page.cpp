/*
 * Keeps the dashboard's title block and alert sound in step with the socket's pending orders. The
 * first show that finds an AppScope connects the socket's change signal; from then on, shows and
 * changes go through scheduleBuild, which defers the work to a later turn of the event loop. build
 * then starts or stops the sound and swaps the title when the alert state has flipped. Tapping the
 * rocking logo stops the sound and calls restartPendingOrder on the socket.
 */
#include "presentation/pages/home/home_page.h"

#include "core/assets.h"
#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/services/local_notification_service.h"
#include "core/services/socket_service.h"
#include "core/services/sound_service.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/app_scope.h"
#include "presentation/pages/placeholder_page.h"
#include "presentation/widgets/logo_zorp_animated_page.h"
#include "presentation/widgets/navigation_bar_page.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// The rocking logo answers a tap.
class TappableLogo : public LogoZorpAnimatedPage {
 public:
  explicit TappableLogo(std::function<void()> onTap) : onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("rockingLogo"));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A release outside the logo does nothing, so a press can be cancelled by dragging off it.
    if (rect().contains(e->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

HomePage::HomePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("home"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 12, 0, 0);
  layout->setSpacing(0);
  titleHolder_ = new QVBoxLayout;
  titleHolder_->setContentsMargins(0, 0, 0, 20);
  layout->addLayout(titleHolder_);
  layout->addWidget(new PlaceholderPage(QStringLiteral("home"), this), 1);
  layout->addWidget(new NavigationBarPage(prefs(), this));
}

HomePage::~HomePage() {
  // The dashboard owns the alert while it lives; the next play makes a new player.
  async::fireAndForget(SoundService::disposeSound(), QStringLiteral("disposeSound"));
}

void HomePage::showEvent(QShowEvent*) {
  // The channel is looked up at the first build, once the page is under the root view.
  if (!socket_) {
    if (AppScope* scope = AppScope::of(this)) {
      socket_ = &scope->socketService();
      connect(socket_, &ChangeNotifier::changed, this, [this] { scheduleBuild(); });
    }
  }
  scheduleBuild();
}

void HomePage::scheduleBuild() {
  // Several notifications in one turn make one rebuild.
  if (buildScheduled_) return;
  buildScheduled_ = true;
  // With `this` as context the timer dies with the page. The flag is cleared before build runs, so
  // a change that arrives during build schedules another pass.
  QTimer::singleShot(0, this, [this] {
    buildScheduled_ = false;
    build();
  });
}

void HomePage::build() {
  if (!socket_) return;
  // The sound is settled before the early return below, so a build with orders waiting calls
  // playSound again even when the title stays.
  if (!socket_->pendingOrders().isEmpty())
    async::fireAndForget(SoundService::playSound(), QStringLiteral("playSound"));
  else
    stopFile();
  const bool alerting = !socket_->pendingOrders().isEmpty();
  // Going from one pending order to three keeps the same logo widget, so its animation is not
  // restarted.
  if (title_ && isAlerting() == alerting) return;
  if (title_) title_->deleteLater();
  title_ = crearTitulo(*socket_);
  titleHolder_->addWidget(title_, 0, Qt::AlignHCenter);
}

// The state is read from the object name that TappableLogo sets. If that name changed there alone,
// build would replace the logo on each pass while orders wait.
bool HomePage::isAlerting() const { return title_ && title_->objectName() == QLatin1String("rockingLogo"); }

QWidget* HomePage::crearTitulo(SocketService& socket) {
  if (!socket.pendingOrders().isEmpty()) {
    QPointer<SocketService> guard(&socket);
    return new TappableLogo([this, guard] {
      stopFile();
      if (guard) guard->restartPendingOrder();
    });
  }
  auto* logo = new QLabel;
  logo->setObjectName(QStringLiteral("stillLogo"));
  const QPixmap pm(assetPath(QStringLiteral("lib/src/assets/logo.png")));
  logo->setPixmap(pm.scaledToWidth(100, Qt::SmoothTransformation));
  logo->setAlignment(Qt::AlignCenter);
  return logo;
}

void HomePage::stopFile() {
  // The closure is destroyed at the end of this statement while the coroutine may still be
  // suspended, so the lambda must capture nothing.
  async::fireAndForget(
      []() -> QCoro::Task<> {
        try {
          co_await LocalNotificationService::removeAllNotification();
          async::fireAndForget(SoundService::stopSound(), QStringLiteral("stopSound"));
        } catch (const std::exception& e) {
          debugPrint(QString::fromUtf8(e.what()));
        }
      }(),
      QStringLiteral("stopFile"));
}
