/*
 * Runs the start-up checks and the location step as coroutines and replaces this page with the
 * screen they lead to. runChecks awaits checkPreviews: no answer arms a timer for another run,
 * true goes on to runLocationStep, false ends there. runLocationStep awaits checkNextTab, which
 * picks an explanation tab or schedules the exit; the buttons on the tabs can start that step
 * again. Exits go through replaceAfterFrame, where navigationScheduled_ lets one through. The page
 * may be destroyed during a co_await, so its coroutines hold a QPointer to it and test it before
 * using members again.
 */
#include "presentation/pages/shell/loading_page.h"

#include "core/app_info.h"
#include "core/async/backoff.h"
#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/http/http_client.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/socket_service.h"
#include "presentation/app_scope.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/shell/required_update_page.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/sem_version.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantMap>

#include <exception>

namespace {

const QString kGeolocation = QString::fromLatin1(channels::kGeolocation);
const QString kPermissions = QString::fromLatin1(channels::kPermissions);

QCoro::Task<bool> isLocationServiceEnabled() {
  const QVariant v = co_await async::invokeChannel(kGeolocation, QStringLiteral("isLocationServiceEnabled"));
  // An empty answer converts to false, so it counts as the service being off.
  co_return v.toBool();
}

QVariantMap locationPermission() {
  QVariantMap args;
  args.insert(QStringLiteral("permission"), QStringLiteral("location"));
  return args;
}

// Any answer other than "granted" counts as not granted. Unlike requestPermission, a failing call
// throws on to the caller: siguienteLocation catches it, checkNextTab lets it end the step.
QCoro::Task<bool> isPermissionGranted() {
  const QVariant v =
      co_await async::invokeChannel(kPermissions, QStringLiteral("checkPermission"), locationPermission());
  co_return v.toString() == QLatin1String("granted");
}

QCoro::Task<bool> requestPermission() {
  // No answer counts as denied.
  try {
    const QVariant v =
        co_await async::invokeChannel(kPermissions, QStringLiteral("requestPermission"), locationPermission());
    co_return v.toString() == QLatin1String("granted");
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("Permiso de ubicación: ") + QString::fromUtf8(e.what()));
    co_return false;
  }
}

std::optional<std::pair<double, double>> readPosition(const QVariant& answer) {
  const QVariantMap m = answer.toMap();
  bool okLat = false, okLng = false;
  const double lat = m.value(QStringLiteral("latitude")).toDouble(&okLat);
  const double lng = m.value(QStringLiteral("longitude")).toDouble(&okLng);
  if (!okLat || !okLng) return std::nullopt;
  return std::make_pair(lat, lng);
}

// The current position at medium accuracy within 3 s, else the last known one.
QCoro::Task<std::optional<std::pair<double, double>>> devicePosition() {
  try {
    QVariantMap args;
    args.insert(QStringLiteral("timeLimitMs"), 3000);
    args.insert(QStringLiteral("accuracy"), QStringLiteral("medium"));
    const QVariant v = co_await async::invokeChannel(kGeolocation, QStringLiteral("getCurrentPosition"), args);
    // An answer without usable coordinates falls through to the last known position, just as an
    // exception does.
    if (auto p = readPosition(v)) co_return p;
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("Posición actual no disponible: ") + QString::fromUtf8(e.what()));
  }
  // Has its own handler, so a failure of the first request does not prevent this one, and a
  // failure here ends as no position instead of an exception for storePosition.
  try {
    const QVariant v = co_await async::invokeChannel(kGeolocation, QStringLiteral("getLastKnownPosition"));
    co_return readPosition(v);
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("Última posición no disponible: ") + QString::fromUtf8(e.what()));
  }
  co_return std::nullopt;
}

// The fewest decimals that read back as the same double: 19.4326 becomes "19.4326", where the
// default precision of six would give "19.432600" and cut longer values. The format 'f' keeps
// exponents out of the stored text.
QString shortest(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

// The brand-yellow outline on white, tinted under the pointer.
QPushButton* outlinedButton(const QString& text) {
  ui::ButtonStyle style = ui::buttons::brand();
  style.fill = theme::surface;
  style.textColor = theme::brand;
  style.border = theme::brand;
  style.borderWidth = 2;
  style.padV = 8;
  style.padH = 20;
  style.hoverFill = theme::palette::amber50;
  style.pressedFill = theme::palette::amber100;
  style.disabledFill = QColor();
  return ui::button(text, style);
}

}  // namespace

LoadingPage::LoadingPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : LoadingPage(prefs, ShellServices::real(), parent) {}

LoadingPage::LoadingPage(UserPreferencesRepositoryImpl& prefs, ShellServices services, QWidget* parent)
    : QWidget(parent), prefs_(prefs), services_(std::move(services)), readAgainDelayMs_(&async::readAgainDelayMs) {
  setObjectName(QStringLiteral("LoadingPage"));
  ui::paintWhite(this);
  readAgain_ = new QTimer(this);
  // One shot for each failed run: readAgainLater arms it again if the next run fails too.
  readAgain_->setSingleShot(true);
  connect(readAgain_, &QTimer::timeout, this, &LoadingPage::runChecks);

  // The order of the addWidget calls fixes the indexes used elsewhere: in views_ 0 is the loader
  // and 1 the tabs, and in oTabController_ 0 is the GPS tab and 1 the permission tab, the same
  // numbers that checkNextTab returns.
  views_ = new QStackedLayout(this);
  loader_ = loader();
  views_->addWidget(loader_);
  oTabController_ = new QStackedWidget(this);
  oTabController_->setObjectName(QStringLiteral("loadingTabs"));
  oTabController_->addWidget(disclosureGps());
  oTabController_->addWidget(disclosureLocation());
  oTabController_->setCurrentIndex(0);
  views_->addWidget(oTabController_);
  views_->setCurrentIndex(0);

  // The checks start once the page is on the navigator.
  QTimer::singleShot(0, this, &LoadingPage::start);
}

LoadingPage::~LoadingPage() = default;

int LoadingPage::shownTab() const { return views_->currentIndex() == 0 ? -1 : oTabController_->currentIndex(); }

bool LoadingPage::isReadingAgain() const { return readAgain_->isActive(); }

void LoadingPage::start() {
  // With a session that this start leads to, the channel listens from now on: an order sent
  // during the checks or the location step waits in the pending list for the dashboard.
  if (prefs_.getRestaurantId() >= 1 && prefs_.getOnborded()) {
    // Without a scope above the page there is no channel to wait for, and the timer alone brings
    // the checks back.
    if (AppScope* scope = AppScope::of(this)) {
      // The channel connecting says the backend is back: a waiting run of the checks goes now.
      connect(&scope->socketService().client(), &socketio::SocketIoClient::connected, this, [this] {
        // An inactive timer means that a run is under way or the checks are over, so a connection
        // at that moment must not start another run.
        if (!readAgain_->isActive()) return;
        // Stopped first, or the timer would later start a second run on top of this one.
        readAgain_->stop();
        runChecks();
      });
    }
  }
  runChecks();
}

void LoadingPage::runChecks() {
  QPointer<LoadingPage> self(this);
  // The lambda captures nothing and takes the pointer as a parameter, because parameters are
  // copied into the coroutine's frame. Captures would live in the temporary lambda object, which
  // is gone by the time the coroutine resumes.
  async::fireAndForget(
      [](QPointer<LoadingPage> self) -> QCoro::Task<> {
        const std::optional<bool> answer = co_await self->checkPreviews();
        if (!self) co_return;
        // Tests whether there is an answer at all; the answer itself is tested below with *answer.
        if (!answer) {
          self->readAgainLater();
          co_return;
        }
        // The restaurant no longer holds the start back, so the failure count, the reason and the
        // text under the spinner go together.
        self->failedChecks_ = 0;
        self->failure_.clear();
        setLoaderMessage(self->loader_, QString());
        if (!*answer) co_return;
        // Remembered for configurar, which runs the location step again without repeating these
        // checks.
        self->previewsTrue_ = true;
        self->runLocationStep();
      }(self),
      QStringLiteral("LoadingPage"));
}

void LoadingPage::readAgainLater() {
  setLoaderMessage(loader_, failure_);
  // A timer already running is left as it is, and the failure is then not counted.
  if (navigationScheduled_ || readAgain_->isActive()) return;
  // The count is raised before it is passed: the first failure in a row asks for the delay of 1,
  // the second for that of 2.
  readAgain_->start(readAgainDelayMs_(++failedChecks_));
}

void LoadingPage::runLocationStep(bool forceTab, int tabForced) {
  if (navigationScheduled_) return;
  QPointer<LoadingPage> self(this);
  // Each call takes a new number, and an answer is shown only if its number is still the latest.
  // If OMITIR starts step 2 while step 1 is waiting for the device, the answer of step 1 finds 1
  // against 2 and is dropped.
  const int generation = ++tabGeneration_;
  async::fireAndForget(
      [](QPointer<LoadingPage> self, int generation, bool forceTab, int tabForced) -> QCoro::Task<> {
        // A failure of the location facilities leaves this step without an answer: the view stays.
        const int tab = co_await self->checkNextTab(forceTab, tabForced);
        if (!self || generation != self->tabGeneration_) co_return;
        self->showAnswer(tab);
      }(self, generation, forceTab, tabForced),
      QStringLiteral("LoadingPage.checkNextTab"));
}

void LoadingPage::showAnswer(int tab) {
  if (tab == 0 || tab == 1) {
    oTabController_->setCurrentIndex(tab);
    views_->setCurrentIndex(1);
  } else {
    // An answer of 3 brings the loader back, which stays visible until the scheduled replacement
    // takes place.
    views_->setCurrentIndex(0);
  }
}

// Reads the store version, the Windows version and the restaurant, in that order. A store demand
// is only noted at first and acted on after the Windows comparison, so a newer Windows version
// decides first. The restaurant is asked last, and only if neither version led to an exit.
QCoro::Task<std::optional<bool>> LoadingPage::checkPreviews() {
  QPointer<LoadingPage> self(this);
  // Copies in this frame: they outlive the page if it goes while a request runs.
  auto getActualVersion = services_.getActualVersion;
  auto getActualWindowsVersion = services_.getActualWindowsVersion;
  auto isRestaurantBlocked = services_.isRestaurantBlocked;
  try {
    co_await AppInfo::initializeAppInfo();
    // When the page is gone the value does not matter: runChecks tests its own pointer before it
    // looks at the answer.
    if (!self) co_return std::nullopt;
    versionText_.clear();

    // A version that cannot be read (no answer included) demands no update; the checks go on.
    bool storeDemandsUpdate = false;
    ApiResult<StoreVersion> store;
    // Catches transport errors only, turning them into a failed result; any other exception goes
    // to the handler at the end, which ends the checks.
    try {
      store = co_await getActualVersion(AppInfo::packageName());
    } catch (const http::TransportError& e) {
      store = ApiResult<StoreVersion>::failure(failureTextOf(e));
    }
    if (!self) co_return std::nullopt;
    if (store.isSuccess()) {
      bool ok = false;
      const qint64 build = AppInfo::buildNumber().toLongLong(&ok);
      if (!ok) throw std::invalid_argument("número de compilación no válido");
      // Needs both an older build and the flag. Build 41 against version code 42 demands an update
      // if requiredUpdate is 1 and none if it is 0; build 42 against 42 demands none.
      storeDemandsUpdate = build < store.value().versionCode && store.value().requiredUpdate == 1;
    }

    // A maker's site that did not answer is not asked again during this start: the checks
    // run again while the restaurant cannot be read, and each wait for it is a whole time-out.
    ApiResult<QString> windows = ApiResult<QString>::failure(QStringLiteral("El servidor no respondió."));
    // When the request is skipped, the failure set above stands and is handled like a request that
    // failed.
    if (!windowsVersionUnanswered_) {
      try {
        windows = co_await getActualWindowsVersion();
      } catch (const http::TransportError& e) {
        // The request can fail after the page is gone, and the general test comes only after this
        // handler, so the member needs its own.
        if (self) self->windowsVersionUnanswered_ = true;
        windows = ApiResult<QString>::failure(failureTextOf(e));
      }
    }
    if (!self) co_return std::nullopt;
    if (windows.isSuccess()) {
      const SemVersion published = SemVersion::parse(windows.value());
      const SemVersion installed = SemVersion::parse(AppInfo::version());
      // Strictly newer: the same version or an older published one lets the start go on.
      if (published > installed) {
        debugPrint(QStringLiteral("Nueva versión de Windows disponible: ") + windows.value());
        versionText_ = windows.value();
        // The builder runs after the next frame, so it captures a copy of the text and not the
        // page.
        const QString version = versionText_;
        replaceAfterFrame([version] { return new RequiredUpdatePage(version); }, QStringLiteral("requiredupdate"));
        co_return false;
      }
    } else {
      debugPrint(QStringLiteral("Error obteniendo la versión de Windows: ") + windows.failure());
    }

    if (storeDemandsUpdate) {
      const QString version = versionText_;
      replaceAfterFrame([version] { return new RequiredUpdatePage(version); }, QStringLiteral("requiredupdate"));
      co_return false;
    }

    const qint64 restaurantId = prefs_.getRestaurantId();
    // Without a stored restaurant there is nothing to ask about; checkNextTab later leads to
    // "login".
    if (restaurantId < 1) co_return true;

    // With a session the start goes on only once the blocked flag is known: whatever keeps it
    // from being read is shown, and the checks run again.
    ApiResult<bool> blocked;
    QString unread;
    try {
      blocked = co_await isRestaurantBlocked(restaurantId, getTodayDayofWeek());
      // Kept in a local, because failure_ belongs to the page, which may have gone during the
      // request; it is copied over after the test below.
      if (blocked.isFailure()) unread = blocked.failure();
    } catch (const std::exception& e) {
      debugPrint(QStringLiteral("Datos del comercio: ") + QString::fromUtf8(e.what()));
      unread = failureTextOf(e);
    }
    if (!self) co_return std::nullopt;
    if (blocked.isFailure()) {
      // Set before returning without an answer, since readAgainLater shows this text under the
      // spinner.
      failure_ = unread;
      co_return std::nullopt;
    }
    if (!blocked.value()) co_return true;
    replaceNamedAfterFrame(QStringLiteral("blockeduser"));
    co_return false;
  } catch (const std::exception& e) {
    // Whatever the inner handlers did not catch ends the checks here and lets the start go on to
    // the location step.
    debugPrint(QStringLiteral("Comprobaciones de inicio: ") + QString::fromUtf8(e.what()));
    co_return true;
  }
}

// Without forceTab the first thing lacking decides: service off gives 0, then permission missing
// gives 1. With forceTab and tabForced 2, as OMITIR calls it, neither condition can hold, so the
// step ends whatever the device says. The device is asked in both cases, so a failing channel call
// also ends a forced step.
QCoro::Task<int> LoadingPage::checkNextTab(bool forceTab, int tabForced) {
  QPointer<LoadingPage> self(this);
  const bool serviceOn = co_await isLocationServiceEnabled();
  // Only ends the coroutine; runLocationStep sees that the page is gone and ignores the value.
  if (!self) co_return 3;
  if ((!serviceOn && !forceTab) || (forceTab && tabForced == 0)) {
    oTabController_->setCurrentIndex(0);
    co_return 0;
  }
  const bool granted = co_await isPermissionGranted();
  if (!self) co_return 3;
  if ((!granted && !forceTab) || (forceTab && tabForced == 1)) {
    oTabController_->setCurrentIndex(1);
    co_return 1;
  }
  auto& p = prefs_;
  async::fireAndForget(p.setGPSAllowed(serviceOn));
  // Read before setOnBorded is called below: the first run goes to "login" and leaves the mark,
  // and later starts take the branch through getRedirect.
  if (p.getOnborded()) {
    getRedirect();
  } else {
    async::fireAndForget(p.setOnBorded());
    replaceNamedAfterFrame(QStringLiteral("login"));
  }
  co_return 3;
}

void LoadingPage::getRedirect() {
  auto& p = prefs_;
  // Ids start at 1; anything lower means no session, the same rule as in start and checkPreviews.
  if (p.getRestaurantId() < 1) {
    replaceNamedAfterFrame(QStringLiteral("login"));
    return;
  }
  QString tab;
  switch (p.getMenuActivo()) {
    case 0:
      tab = QStringLiteral("record");
      break;
    case 1:
      tab = QStringLiteral("home");
      break;
    case 2:
      tab = QStringLiteral("coupons");
      break;
    default:
      return;
  }
  replaceNamedAfterFrame(tab);
}

void LoadingPage::replaceNamedAfterFrame(const QString& name) {
  // Capturing the plain this is enough, because replaceAfterFrame calls the builder only after
  // finding the page still alive. The navigator is looked up again at that time.
  replaceAfterFrame(
      [this, name]() -> QWidget* {
        Navigator* nav = Navigator::of(this);
        return nav ? nav->buildNamed(name, {}) : nullptr;
      },
      name);
}

void LoadingPage::replaceAfterFrame(std::function<QWidget*()> build, const QString& name) {
  if (navigationScheduled_) return;
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // Set only once a navigator has been found, so a call made without one does not use up the
  // single navigation.
  navigationScheduled_ = true;
  QPointer<LoadingPage> self(this);
  QPointer<Navigator> navGuard(nav);
  nav->addPostFrameCallback([self, navGuard, build = std::move(build), name] {
    // The callback runs later, when the page or the navigator may already have been destroyed.
    if (!self || !navGuard) return;
    QWidget* page = build();
    if (!page) {
      debugPrint(QStringLiteral("Ruta no encontrada: ") + name);
      return;
    }
    // This page goes, with whatever dialog was left open above it.
    Route* mine = Route::of(self);
    // The list is copied before the push, so the new page is not among the routes to remove, and
    // the loop does not walk a list that removeRoute is changing. With the loading page and a
    // dialog open, pushing "home" gives three routes, and removing the first two leaves "home".
    // Routes below this page stay.
    const QList<Route*> before = navGuard->routes();
    navGuard->push(page, name);
    if (!mine) return;
    bool above = false;
    for (Route* r : before) {
      if (r == mine) above = true;
      if (above) navGuard->removeRoute(r);
    }
  });
}

// The layout shared by both tabs. The callers create and connect the buttons; here they are only
// sized and placed, left before right.
QWidget* LoadingPage::disclosurePage(int icon, const QString& title, const QString& text, const QString& image,
                                     QPushButton* left, QPushButton* right) {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* col = nullptr;
  // The call fills col with the layout inside the scrolling column, so it must come before
  // anything is added to col.
  layout->addWidget(ui::centredScrollColumn(tab, 560, &col));

  auto* iconLabel = new QLabel;
  iconLabel->setPixmap(appIcon(AppIcon(icon), 44, theme::brand));
  iconLabel->setAlignment(Qt::AlignCenter);
  col->addWidget(iconLabel);
  col->addSpacing(theme::space::s);
  col->addWidget(ui::label(title, {18, QFont::Bold, theme::brand}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::l);
  col->addWidget(ui::label(text, {14, QFont::Normal, theme::textStrong}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::l);
  col->addWidget(ui::label(QStringLiteral("Este permiso regularmente lo podras ubicar en: "),
                           {14, QFont::Normal, theme::palette::black}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::xxs);
  col->addWidget(ui::label(QStringLiteral("Configuración / Ubicación / Acceso a la ubicación"),
                           {14, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::lx);
  col->addWidget(ui::assetImage(image, 200));
  col->addSpacing(theme::space::xl);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(theme::space::l);
  buttons->addStretch();
  for (QPushButton* b : {left, right}) {
    b->setMinimumWidth(150);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  col->addLayout(buttons);
  return tab;
}

QWidget* LoadingPage::disclosureGps() {
  QPushButton* omitirButton = outlinedButton(QStringLiteral("OMITIR"));
  omitirButton->setObjectName(QStringLiteral("omitir"));
  QPushButton* siguiente = ui::button(QStringLiteral("SIGUIENTE"), ui::buttons::brand());
  siguiente->setObjectName(QStringLiteral("siguienteGps"));
  // With this as the context object the connection ends with the page, so a click cannot reach a
  // destroyed one.
  connect(omitirButton, &QPushButton::clicked, this,
          [this] { async::fireAndForget(omitir(), QStringLiteral("OMITIR")); });
  connect(siguiente, &QPushButton::clicked, this,
          [this] { async::fireAndForget(siguienteGps(), QStringLiteral("SIGUIENTE")); });
  return disclosurePage(int(AppIcon::MapPin), QStringLiteral("PERMISO DE GPS"),
                        QStringLiteral("Para iniciar, debes activar el GPS de tu telefono, ") +
                            QStringLiteral("esto es importante porque de otra forma tu telefono no sabrá donde esta y ") +
                            QStringLiteral("por lo tanto no podria saber donde se encuentran los servicio de reparto."),
                        QStringLiteral("lib/src/assets/permission_gps.png"), omitirButton, siguiente);
}

QWidget* LoadingPage::disclosureLocation() {
  // Kept as a member, unlike the other buttons, because configurar shows or hides it after each
  // request.
  configurar_ = outlinedButton(QStringLiteral("CONFIGURAR"));
  configurar_->setObjectName(QStringLiteral("configurar"));
  QPushButton* siguiente = ui::button(QStringLiteral("SIGUIENTE"), ui::buttons::brand());
  siguiente->setObjectName(QStringLiteral("siguienteLocation"));
  connect(configurar_, &QPushButton::clicked, this,
          [this] { async::fireAndForget(configurar(), QStringLiteral("CONFIGURAR")); });
  connect(siguiente, &QPushButton::clicked, this,
          [this] { async::fireAndForget(siguienteLocation(), QStringLiteral("SIGUIENTE")); });
  return disclosurePage(
      int(AppIcon::MapMarked), QStringLiteral("PERMISO DE UBICACIÓN"),
      QStringLiteral("Zorp Raduvere requiere el acceso a tu ubicación en segundo plano cuando la aplicacion esta en uso. ") +
          QStringLiteral("Zorp Raduvere (Repartidor) recopila datos de ubicación para permitir el seguimiento del reparto ") +
          QStringLiteral("al cliente, ademas de que nos permite asignarte los repartos mas cercanos a ti. ") +
          QStringLiteral("\n\n") +
          QStringLiteral("Es importante mencionar que tu ubicación será reportada aun cuando la aplicacion este cerrada, ") +
          QStringLiteral("siempre y cuando tu switch de trabajando este activo."),
      QStringLiteral("lib/src/assets/permission_location.png"), configurar_, siguiente);
}

QCoro::Task<> LoadingPage::omitir() {
  async::fireAndForget(prefs_.setGPSAllowed(false));
  // Forcing a number other than 0 and 1 ends the step without showing a tab, even with the service
  // off or the permission missing.
  runLocationStep(true, 2);
  // There is nothing to wait for; this statement is what makes the function a coroutine that can
  // return a Task.
  co_return;
}

QCoro::Task<> LoadingPage::siguienteGps() {
  QPointer<LoadingPage> self(this);
  // Asks the device again at each press, as the user may have switched the service on in the
  // meantime. The step that follows is not forced, so it can still stop at the permission tab.
  const bool on = co_await isLocationServiceEnabled();
  if (!self) co_return;
  if (on) {
    async::fireAndForget(prefs_.setGPSAllowed(true));
    runLocationStep();
  } else {
    muestraAlerta(this, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("Tu GPS aun no esta activado, para continuar necesitas habilitarlo."));
  }
}

QCoro::Task<> LoadingPage::configurar() {
  QPointer<LoadingPage> self(this);
  const bool granted = co_await requestPermission();
  if (!self) co_return;
  // A denial keeps the button for another try; a granted permission hides it.
  configureOffered_ = !granted;
  configurar_->setVisible(configureOffered_);
  if (granted) {
    // Awaited so that the position has been read and the wait dialog closed before the step
    // schedules an exit.
    co_await storePosition();
    if (!self) co_return;
  }
  // Built again: the location step runs again on the strength of the earlier checks.
  if (previewsTrue_) runLocationStep();
}

QCoro::Task<> LoadingPage::siguienteLocation() {
  QPointer<LoadingPage> self(this);
  // Starts as false, so a check that fails is treated like a missing permission and ends in the
  // alert.
  bool granted = false;
  try {
    granted = co_await isPermissionGranted();
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("Permiso de ubicación: ") + QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  if (!granted) {
    muestraAlerta(this, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("Tu Localización aun no esta activa, para continuar debes de activar tu ubicación."));
    co_return;
  }
  // As in configurar, the position comes before the step, which may replace this page.
  co_await storePosition();
  if (!self) co_return;
  runLocationStep();
}

QCoro::Task<> LoadingPage::storePosition() {
  QPointer<LoadingPage> self(this);
  Navigator* nav = Navigator::of(this);
  mostrarLoading(this, QStringLiteral("Procesando..."));
  // Taken right after the wait dialog is opened, while it is the top route. Remembering that route
  // lets it be closed even if something else is on top by then.
  QPointer<Route> dialog = nav ? nav->top() : nullptr;
  // devicePosition turns its failures into an empty result, so the line that closes the dialog is
  // reached in those cases too.
  const auto position = co_await devicePosition();
  // Whatever the outcome, the wait dialog closes.
  if (dialog && dialog->isActive()) dialog->navigator()->removeRoute(dialog);
  // Tested only after the dialog is closed, as the dialog may outlive the page. Without a position
  // the stored coordinates stay as they were.
  if (!self || !position) co_return;
  auto& p = prefs_;
  async::fireAndForget(p.setLatitud(shortest(position->first)));
  async::fireAndForget(p.setLongitud(shortest(position->second)));
}
