/*
 * Prepares the services in sequence, then builds the root view and keeps it reacting to
 * notifications. appMain awaits each step before the next; MyApp's constructor then subscribes to
 * the notification streams, sets the route table and pushes the first page. The push and tap
 * listeners share the stored active menu, where 1 means the dashboard, and do nothing when it is
 * already active. A std::exception during preparation puts an error widget in place of the root
 * view.
 */
#include "main.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/services/local_notification_service.h"
#include "core/services/push_notification_service.h"
#include "core/services/sound_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/navigator.h"
#include "presentation/routes.h"
#include "presentation/ui/theme.h"

#include "engine/engine.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVBoxLayout>

#include <exception>

MyApp::MyApp(QWidget* parent, std::optional<RouteTable> routes)
    : AppScope(parent), navigator_(new Navigator(this)), preferences_(UserPreferencesRepositoryImpl::instance()),
      routes_(std::move(routes)) {
  setObjectName(QStringLiteral("MyApp"));
  setWindowTitle(kTitle);
  initState();
  build();
}

MyApp::~MyApp() = default;

void MyApp::initState() {
  async::fireAndForget(LocalNotificationService::init(), QStringLiteral("notificaciones"));
  listenNotifications();
  // A "newOrder" push replaces the current page by the dashboard.
  PushNotificationService::messagesStream().listen(this, [this](const QString& message) {
    // Menu 1 already active means the dashboard is showing, so a second "newOrder" neither
    // restarts the page nor writes the preference again.
    if (message != QLatin1String("newOrder") || preferences_.getMenuActivo() == 1) return;
    async::fireAndForget(preferences_.setMenuActivo(1));
    navigator_->pushReplacementNamed(QStringLiteral("home"));
  });
}

void MyApp::listenNotifications() {
  // A tapped notification opens the dashboard over the current page.
  LocalNotificationService::onNotifications().listen(this, [this](const std::optional<QString>&) {
    if (preferences_.getMenuActivo() == 1) return;
    async::fireAndForget(preferences_.setMenuActivo(1));
    navigator_->pushNamed(QStringLiteral("home"));
  });
}

void MyApp::build() {
  // The table must be in place before the push below, which finds its page by name.
  navigator_->setRouteTable(routes_ ? *routes_ : getRutas(preferences_));
  navigator_->setGeometry(rect());
  navigator_->pushNamed(QStringLiteral("loading"));
}

void MyApp::resizeEvent(QResizeEvent*) { navigator_->setGeometry(rect()); }

namespace {

void installTranslations() {
  // The toolkit's own labels follow the system language: English, or Spanish.
  if (QLocale::system().language() != QLocale::Spanish) return;
  // The application object owns the translator, which has to stay alive for as long as it is
  // installed.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

// Sizes the content to the host once; with no host the current engine takes it as its content.
void showInHost(QWidget* host, QWidget* content) {
  if (host) {
    content->setParent(host);
    content->setGeometry(host->rect());
    content->show();
  } else if (engine::Engine* e = engine::Engine::current()) {
    e->setContent(content);
  }
}

QWidget* startFailure() {
  auto* w = new QWidget;
  w->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(w);
  auto* label = new QLabel(QStringLiteral("No se pudo iniciar la aplicación."), w);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  return w;
}

}  // namespace

QCoro::Task<MyApp*> appMain(QWidget* host) {
  // The host can be destroyed while a step below is awaited; the guarded pointer then turns null,
  // while the raw one still tells whether a host was given.
  QPointer<QWidget> hostGuard(host);
  try {
    installTranslations();
    theme::applyApplicationStyle();
    debugPrint(QStringLiteral("Firebase no disponible en windows"));
    // Preferences are loaded before MyApp exists, because its routes and its listeners work on
    // them.
    co_await UserPreferencesRepositoryImpl::instance().initPrefs();
    co_await PushNotificationService::initializeApp();
    debugPrint(QStringLiteral("Stripe no disponible en windows"));
    co_await SoundService::initializeSoundService();
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("No se pudo iniciar la aplicación: ") + QString::fromUtf8(e.what()));
    // A null host from the start means the engine's view; a host that has gone since then gets
    // nothing, so the message does not land in the engine by mistake.
    if (!host || hostGuard) showInHost(hostGuard, startFailure());
    co_return nullptr;
  }
  if (host && !hostGuard) co_return nullptr;
  auto* app = new MyApp;
  showInHost(hostGuard, app);
  co_return app;
}
