/*
 * Small helpers for the pages: formatting dates, money and phone numbers, computing distance,
 * choosing failure texts, and copying to the clipboard with a short confirmation. Most work on
 * their arguments alone, while a few read the clock, the app configuration or the widget tree. The
 * confirmation is a child widget of the navigator or window that places itself, follows its host's
 * size and deletes itself.
 */
#include "presentation/utils/utils.h"

#include "core/config/app_config.h"
#include "core/http/http_client.h"
#include "core/wall_clock.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cmath>

// "2024-05-01T10:20:30.000Z" becomes "2024-05-01. 10:20:30". Only zero milliseconds are removed;
// other fractions stay in the text. No time zone conversion takes place.
QString formateaFecha(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('T'), QStringLiteral(". "));
  out.remove(QStringLiteral(".000Z"));
  return out;
}

QString formatNumbertoCurrency(double value) {
  // Infinity and NaN have no decimal point, which the grouping below relies on.
  if (!std::isfinite(value)) return QString::number(value);
  QString fixed = QString::number(std::fabs(value), 'f', 2);
  const bool negative = value < 0 && fixed != QLatin1String("0.00");  // no "-0.00"
  const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
  QString whole = fixed.left(dot);
  // Works from the right so that an inserted comma does not shift the positions still to come:
  // "1234567" gets commas at 4 and then 1, giving "1,234,567". Stopping above 0 avoids a leading
  // comma for "123".
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  return (negative ? QStringLiteral("-") : QString()) + whole + fixed.mid(dot);
}

QString getTodayDayofWeek() {
  static const QStringList names = {QStringLiteral("Lunes"),   QStringLiteral("Martes"),
                                    QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                                    QStringLiteral("Viernes"), QStringLiteral("Sabado"),
                                    QStringLiteral("Domingo")};
  // Qt counts days from 1 for Monday to 7 for Sunday, hence the minus one.
  return names.at(wall_clock::today().dayOfWeek() - 1);
}

// The haversine formula on a sphere, with coordinates in degrees. The result is in whole
// kilometres, so 1,400 m gives 1 and anything under 500 m gives 0.
double getDistanceBetween2points(double lat1, double lng1, double lat2, double lng2) {
  constexpr double kRadius = 6378137.0;
  constexpr double kRad = M_PI / 180.0;
  const double dLat = (lat2 - lat1) * kRad;
  const double dLng = (lng2 - lng1) * kRad;
  const double a = std::pow(std::sin(dLat / 2), 2) +
                   std::pow(std::sin(dLng / 2), 2) * std::cos(lat1 * kRad) * std::cos(lat2 * kRad);
  const double metres = 2 * kRadius * std::asin(std::sqrt(a));
  return std::round(metres / 1000.0);
}

std::optional<QString> fieldFormRequiredValidation(const QString& text) {
  if (!text.isEmpty()) return std::nullopt;
  return QStringLiteral("Campo requerido");
}

// A null widget and a square one both count as portrait.
bool isPortrait(const QWidget* context) { return !context || context->width() <= context->height(); }

QString failureTextOf(const std::exception& error) {
  // The cast looks at the dynamic type, so callers must catch by reference; a sliced copy would
  // lose the transport error.
  if (dynamic_cast<const http::TransportError*>(&error)) return QStringLiteral("El servidor no respondió.");
  return QStringLiteral("Error de servidor");
}

void alertFailure(QWidget* context, const QString& cause) {
  muestraAlerta(context, QStringLiteral("Importante"), cause);
}

// Without an answer it is unknown whether the order was changed, so the user is told to look
// before repeating it. Other errors keep the general text.
QString failureTextOfOrderChange(const std::exception& error) {
  if (!dynamic_cast<const http::TransportError*>(&error)) return failureTextOf(error);
  return QStringLiteral("El servidor no respondió. Es posible que tu solicitud sí haya llegado: revisa tus órdenes "
                        "antes de intentarlo de nuevo.");
}

QString cleanPhone(const QString& phone) {
  QString digits;
  for (QChar c : phone)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  // The prefix "52" goes only from a number of exactly 12 digits: "+52 55 1234 5678" becomes
  // "5512345678", while a ten-digit number that starts with 52 stays whole.
  if (digits.size() == 12 && digits.startsWith(QLatin1String("52"))) digits.remove(0, 2);
  return digits;
}

QString shareText(const QString& restaurantName) {
  return QStringList{
      QStringLiteral("*") + restaurantName + QStringLiteral("*"),
      QStringLiteral("¡Ya estamos en Zorp Raduvere!🥳"),
      QStringLiteral("Vive la nueva experiencia de pedir a domicilio 📲"),
      QString(),
      QStringLiteral("Descarga la app aquí 👇"),
      QString(),
      AppConfig::instance().downloadLink(),
  }.join(QLatin1Char('\n'));
}

namespace {

// The floating message at the foot of the window: black at 87 %, rounded, for 2 s.
class FloatingMessage : public QWidget {
 public:
  FloatingMessage(QWidget* host, const QString& text) : QWidget(host), host_(host) {
    setObjectName(QStringLiteral("floatingMessage"));
    // Clicks pass through to the page below while the message is shown.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(appIcon(AppIcon::CheckCircle, 20, theme::surface));
    row->addWidget(icon);
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::surface)));
    QFont f = label->font();
    f.setPixelSize(14);
    label->setFont(f);
    row->addWidget(label, 1);
    host->installEventFilter(this);
    place();
    show();
    raise();
    // The message is the timer's context object, so if the host destroys it earlier the timer
    // never fires on it.
    QTimer::singleShot(2000, this, &QObject::deleteLater);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == host_ && (e->type() == QEvent::Resize || e->type() == QEvent::ChildAdded)) {
      // Postponed to the next event loop turn because ChildAdded arrives while the new child may
      // still be under construction. By then raise() can put the message above it.
      QTimer::singleShot(0, this, [this] {
        place();
        raise();
      });
    }
    // The filter only watches; false lets the host handle its events as usual.
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    // 222 of 255 is the 87 % opacity.
    p.fillPath(path, theme::shade(222));
  }

 private:
  void place() {
    if (!host_) return;
    // At least 320 wide, but with 16 pixels free on each side: a 400 wide host and a hint of 250
    // give 320, and a 300 wide host gives 268.
    const int w = std::min(host_->width() - 32, std::max(sizeHint().width(), 320));
    const int h = sizeHint().height();
    setGeometry((host_->width() - w) / 2, host_->height() - h - 24, w, h);
  }
  QPointer<QWidget> host_;
};

}  // namespace

void copyToClipboard(QWidget* context, const QString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
  // The navigator is preferred as host, with the window as fallback. With neither, the text is
  // still copied but no message appears.
  QWidget* host = Navigator::of(context);
  if (!host) host = context ? context->window() : nullptr;
  if (host) new FloatingMessage(host, QStringLiteral("Datos copiados al portapapeles"));
}
