/*
 * Builds a page with two faces in a stacked layout: a portrait one, where a receipt lies over an
 * invoice form, and a landscape one that asks for the screen to be turned. The constructor builds
 * form and receipt, then starts reading the stored tax data, which arrives later through fill().
 * Tapping the invoice action slides the receipt by animating offset_, and placeReceipt() turns
 * that offset into geometry. Sending copies the form into an InvoiceRequest, reports the outcome,
 * and lowers the receipt on success. The coroutines in the anonymous namespace may outlive the
 * page, so they hold it by QPointer and test it after waiting.
 */
#include "presentation/pages/payments/bill_page.h"

#include "core/assets.h"
#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/files/owner_files.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/restaurant_user_provider.h"
#include "domain/providers/transaction_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/dropdown_style.h"
#include "presentation/utils/utils.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A function-local static handed out by reference: it is built on first use and shared by every
// page in the process, so the setter below can simply assign through it.
QString& picturesFolderOverride() {
  static QString folder;
  return folder;
}

// The paid box: an orange frame with the "done" picture sitting on its top edge.
class ReceiptBox : public QWidget {
 public:
  // The picture is a child widget but never joins the layout, because it has to overlap the frame;
  // resizeEvent() positions it by hand.
  ReceiptBox() {
    done_ = ui::assetImage(QStringLiteral("lib/src/assets/done.png"), 70);
    done_->setParent(this);
    done_->setFixedWidth(90);
    ui::setLook(done_, ui::looks::transparent());
  }
  // Makes the layout on the first call and returns the same one afterwards. The cast holds as long
  // as nobody gives the box a layout of another kind. The top margin is 35 to reach the frame plus
  // 42 to clear the part of the picture that hangs inside it.
  QVBoxLayout* column() {
    if (!layout()) {
      auto* col = new QVBoxLayout(this);
      col->setContentsMargins(theme::space::lx, 35 + 42, theme::space::lx, 18);
      col->setSpacing(theme::space::xs);
    }
    return static_cast<QVBoxLayout*>(layout());
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Centres by the fixed width: a box 390 wide puts the picture at (390 - 90) / 2 = 150. It is
    // raised because labels added to the column later would otherwise be stacked above it.
    done_->move((width() - done_->width()) / 2, 0);
    done_->raise();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The frame starts 35 down, half of the 70 given for the picture, so the picture straddles the
    // edge. The 1.5 inset is half the pen width and keeps the stroke inside the widget: at height
    // 235 the path runs from 36.5 to 233.5 and the line covers 35 to 235.
    frame.addRoundedRect(QRectF(1.5, 35 + 1.5, width() - 3, height() - 35 - 3), 12, 12);
    p.fillPath(frame, theme::surface);
    p.setPen(QPen(theme::accent, 3));
    p.drawPath(frame);
  }

 private:
  QLabel* done_;
};

// One of the receipt's actions: a picture over a caption, all of it clickable.
class ReceiptAction : public ui::TapArea {
 public:
  ReceiptAction(const QString& asset, const QString& caption, std::function<void()> onTap) : ui::TapArea(std::move(onTap)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // laid out as the frame it was
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(theme::space::xs);
    col->addWidget(ui::assetImage(asset, 70));
    col->addWidget(ui::label(caption, {theme::type::small, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  }
};

QLineEdit* formField(const QString& hint) {
  auto* f = new QLineEdit;
  f->setPlaceholderText(hint);
  f->setMinimumHeight(42);
  QFont font = f->font();
  font.setPixelSize(14);
  f->setFont(font);
  ui::setLook(f, ui::field({.fill = theme::surface,
                            .border = theme::line,
                            .radius = theme::radius::medium,
                            .padRight = theme::space::ms,
                            .padLeft = theme::space::ms}));
  return f;
}

// Parameters are taken by value so that they live in the coroutine's frame while it waits; the
// shared pointer keeps the provider alive even if the page closes first. An unsuccessful result
// still calls `fill`, with an empty model, so the page counts as loaded; an exception does not.
QCoro::Task<> loadBillingInfo(std::shared_ptr<RestaurantUserProvider> provider, qint64 restaurantId,
                              QPointer<BillPage> page, std::function<void(const BillingInfoModel&)> fill) {
  try {
    const ApiResult<BillingInfoModel> r = co_await provider->getBillingInfo(restaurantId);
    if (!page) co_return;
    fill(r.isSuccess() ? r.value() : BillingInfoModel{});
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));  // the form stays as it is
  }
}

// A snapshot of what is sent, so edits made in the form during the request don't alter it.
// sendRequest() fills it by position, and the ten strings share one type: swapping two of them
// here would still compile and send the values in each other's place.
struct InvoiceRequest {
  qint64 restaurantId;
  QString name, amount, email, rfc, razonSocial, direccion, cp, ciudad, correo, regimen;
};

// An empty `failure` stands for success throughout. The result is true when the backend took the
// request and the page is still there to show it; the caller lowers the receipt on that answer.
QCoro::Task<bool> requestInvoice(std::shared_ptr<TransactionProvider> provider, InvoiceRequest r, QPointer<BillPage> page) {
  QString failure;
  try {
    const RequestOutcome outcome = co_await provider->billingRequest(r.restaurantId, r.name, r.amount, r.email,
                                                                     r.rfc, r.razonSocial, r.direccion, r.cp, r.ciudad,
                                                                     r.correo, r.regimen);
    // Being offline is told apart from being refused, because a status code means something only
    // once the request has gone out. The text is set into a longer sentence below, so it starts in
    // lower case and has no full stop: status 500 ends as "no pudo enviarse: el servidor no la
    // aceptó (código 500). Intenta de nuevo."
    if (!outcome.sent)
      failure = QStringLiteral("Actualmente no tienes conexion a internet");
    else if (!outcome.reachedBackend())
      failure = QStringLiteral("el servidor no la aceptó (código %1)").arg(outcome.status);
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    failure = QStringLiteral("no hubo respuesta del servidor");
  }
  // With the page gone there is nothing to show a dialog on or emit from. The request itself may
  // well have been accepted, so this false means "not reported" rather than "not sent".
  if (!page) co_return false;
  if (failure.isEmpty()) {
    muestraAlerta(page, QStringLiteral("SOLICITUD ENVIADA"),
                  QStringLiteral("Tu solicitud de factura ha sido enviada a nuestra area de contabilidad para su "
                                 "procesamiento. \n\nTu factura deberá estar lista en un lapso no mayor a 48 hrs. Gracias."));
  } else {
    // Only a request the backend took is reported as sent; the form stays for another try.
    muestraAlerta(page, QStringLiteral("SOLICITUD NO ENVIADA"),
                  QStringLiteral("Tu solicitud de factura no pudo enviarse: ") + failure + QStringLiteral(". Intenta de nuevo."));
  }
  emit page->requestHandled(failure.isEmpty());
  co_return failure.isEmpty();
}

// Writes the picture to a file first, since the channel is given a path and not the pixels. The
// page is needed just for the final signal: if it closes meanwhile, the picture is still saved and
// offered for sharing.
QCoro::Task<> shareImage(QImage image, QPointer<BillPage> page) {
  try {
    const QString path = BillPage::saveNewImage(BillPage::picturesFolder(), image, QDateTime::currentDateTime());
    // Reopening the file proves that the path leads to something readable and not empty before
    // another component is asked to use it.
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly) || back.size() == 0) throw std::runtime_error("the receipt picture cannot be read");
    QVariantMap args;
    args.insert(QStringLiteral("path"), path);
    args.insert(QStringLiteral("mimeType"), QStringLiteral("image/png"));
    args.insert(QStringLiteral("subject"), QStringLiteral("pago"));
    args.insert(QStringLiteral("text"), QStringLiteral("comisiones"));
    // The answer's content is ignored: shared() is emitted whenever the call returns without
    // throwing. An exception, from here or from saving, is logged and no signal follows.
    const QVariant answer =
        co_await async::invokeChannel(QString::fromLatin1(channels::kShare), QStringLiteral("shareFile"), args);
    (void)answer;
    if (page) emit page->shared(path);
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("Compartir: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace

// The order in the body matters. The amount has to be formatted before the receipt is built,
// because its label copies the text, and both sections must exist before the billing data is
// requested. `prefs` is kept by reference and must outlive the page.
BillPage::BillPage(UserPreferencesRepositoryImpl& prefs, const QVariant& argument, QWidget* parent)
    : QWidget(parent),
      prefs_(prefs),
      argument_(argument),
      user_(std::make_shared<RestaurantUserProvider>()),
      transactions_(std::make_shared<TransactionProvider>()) {
  setObjectName(QStringLiteral("bill"));
  ui::paintWhite(this);
  const QVariantList list = argument.toList();
  // Takes the first element of a list, or the argument itself when it is no list. The conversion
  // expects a point as decimal separator: "150.50" gives 150.5, while empty text or "1,234" cannot
  // be read as a number and gives 0.
  const QString raw = list.isEmpty() ? argument.toString() : list.first().toString();
  amountText_ = formatNumbertoCurrency(raw.trimmed().toDouble());

  stack_ = new QStackedLayout(this);
  portrait_ = new QWidget;
  landscape_ = new QWidget;
  stack_->addWidget(portrait_);
  stack_->addWidget(landscape_);

  auto* turn = new QVBoxLayout(landscape_);
  turn->addStretch();
  turn->addWidget(ui::label(QStringLiteral("GIRA TU PANTALLA"), {30, QFont::Bold, theme::accent}, Qt::AlignCenter, true));
  turn->addWidget(ui::assetImage(QStringLiteral("lib/src/assets/turn_smartphone.png"), 160));
  turn->addWidget(ui::label(QStringLiteral("Para poder ver tu recibo de pago."), {22, QFont::Bold, theme::palette::black},
                            Qt::AlignCenter, true));
  turn->addStretch();

  // Form and receipt are placed in portrait_ without a layout, because a layout would undo the
  // sliding. Their geometry comes from resizeEvent() and placeReceipt(), and the receipt is the
  // one on top.
  form_ = crearSeccionFacturacion();
  form_->setParent(portrait_);
  receipt_ = crearComprobante();
  receipt_->setParent(portrait_);

  slide_.setDuration(500);
  slide_.setEasingCurve(QEasingCurve::Linear);
  // offset_ follows the animation step by step, so a resize in mid-slide keeps the receipt where
  // it is and a reversed slide can start from there.
  connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    offset_ = v.toInt();
    placeReceipt();
  });

  QPointer<BillPage> self(this);
  // Started last, since fill() writes into form fields that have to exist by then. The lambda is
  // created inside the class, which lets the free coroutine reach the private fill().
  async::fireAndForget(loadBillingInfo(user_, prefs_.getRestaurantId(), self,
                                       [self](const BillingInfoModel& info) {
                                         if (self) self->fill(info);
                                       }),
                       QStringLiteral("getBillingInfo"));
}

BillPage::~BillPage() = default;

QString BillPage::picturesFolder() {
  if (!picturesFolderOverride().isEmpty()) return picturesFolderOverride();
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Affects the whole process, not one page; an empty string brings the documents folder back.
void BillPage::setPicturesFolderForTesting(const QString& folder) { picturesFolderOverride() = folder; }

// The time stamp goes down to the second, so two pictures from the same second share a stem: the
// first becomes <stem>.png, the next <stem>-2.png, and so on up to -999, after which it gives up
// with an exception. On success QFile closes the file as it goes out of scope, so the caller can
// open the returned path at once.
QString BillPage::saveNewImage(const QString& folder, const QImage& image, const QDateTime& when) {
  if (image.isNull()) throw std::runtime_error("no picture of the receipt");
  if (folder.isEmpty() || !files::makeOwnerFolder(folder)) throw std::runtime_error("the documents folder is not available");
  const QString stem = QStringLiteral("pago-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int n = 1; n < 1000; ++n) {
    const QString name = n == 1 ? stem + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(stem).arg(n);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // A new file only, its owner's alone: never over a file that is already there (a link
    // included), even one made a moment ago.
    if (!files::createNew(file)) {
      // A taken name moves on to the next number; any other failure would repeat for each name, so
      // it ends the loop. The separate link test is needed because exists() follows links and
      // answers false for one whose target is gone.
      if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
      throw std::runtime_error("the receipt picture cannot be created");
    }
    // Writes through the file just created instead of opening the path again. If that fails, the
    // partial file is removed so that no broken picture stays behind under a valid name.
    if (!image.save(&file, "PNG")) {
      file.close();
      file.remove();
      throw std::runtime_error("the receipt picture cannot be written");
    }
    return path;
  }
  throw std::runtime_error("no free name for the receipt picture");
}

bool BillPage::showsReceipt() const { return stack_->currentWidget() == portrait_; }

// Qt also delivers a resize event before a widget is first shown, so this does the initial
// placement too. The form takes what is left below kFormTop: a page 800 high gives it 550, and one
// lower than 250 gives it 0 instead of a negative height.
void BillPage::resizeEvent(QResizeEvent*) {
  stack_->setCurrentWidget(isPortrait(this) ? portrait_ : landscape_);
  form_->setGeometry(0, kFormTop, width(), std::max(0, height() - kFormTop));
  dateLine_->setText(QStringLiteral("Corte de pago: ") + payments_ui::dateTimeText());
  placeReceipt();
}

// The receipt always has the full page size and just moves. Raised on a page 700 high it spans
// -480 to 220, which leaves the form, starting at 250, uncovered. Raising it in the stacking order
// keeps it above the form while the two overlap.
void BillPage::placeReceipt() {
  receipt_->setGeometry(0, offset_, width(), height());
  receipt_->raise();
}

// Besides the visible fields it stores the billing e-mail, city and invoice e-mail, which have no
// widget here and travel unchanged into sendRequest().
void BillPage::fill(const BillingInfoModel& info) {
  billingRead_ = true;
  rfc_->setText(info.rfc);
  razonSocial_->setText(info.razonSocial);
  direccion_->setText(info.direccion);
  cp_->setText(info.cp);
  billingEmail_ = info.emailFacturacion;
  ciudad_ = info.ciudad;
  correoFacturacion_ = info.correoFacturacion;
  regimen_ = info.regimen;
  // regimen_ keeps the stored text even when the list has no such entry, so that text is what gets
  // sent until the user picks another.
  regime_->setCurrentIndex(regimensSAT().indexOf(regimen_));  // -1: none of the six, no selection
  emit billingInfoLoaded();
}

// Returns a widget without a parent; the constructor adopts it. On the way it sets dateLine_ and
// shareAction_, which resizeEvent() and setPosition() use without a null check, so it must run
// before either of them.
QWidget* BillPage::crearComprobante() {
  auto* receipt = new QWidget;
  receipt->setObjectName(QStringLiteral("receipt"));
  receipt->setAttribute(Qt::WA_StyledBackground);
  // The name has to be set before this line, because the fill is built from objectName(). The
  // receipt needs a fill of its own: it lies over the form, which would otherwise show through.
  ui::setLook(receipt, ui::looks::namedFill(receipt->objectName(), theme::surface));
  auto* outer = new QVBoxLayout(receipt);
  outer->setContentsMargins(theme::space::xl, theme::space::l, theme::space::xl, theme::space::l);
  outer->addStretch();
  auto* holder = new ui::CentredColumnHolder(420, 0);
  QVBoxLayout* col = holder->column();
  col->setSpacing(theme::space::s);
  col->addWidget(ui::assetImage(QStringLiteral("lib/src/assets/logo.png"), 60));
  auto* box = new ReceiptBox;
  QVBoxLayout* boxCol = box->column();
  QLabel* paid = ui::label(QStringLiteral("PAGADO"), {24, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true);
  boxCol->addWidget(paid);
  QLabel* name = ui::label(prefs_.getRestaurantName(), {14, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true);
  name->setObjectName(QStringLiteral("receiptName"));
  boxCol->addWidget(name);
  const QColor& grey = theme::textMuted;
  boxCol->addWidget(ui::label(QStringLiteral("Restaurante: #") + QString::number(prefs_.getRestaurantId()),
                              {14, QFont::Bold, grey}, Qt::AlignCenter, true));
  QLabel* amount = ui::label(QStringLiteral("$") + amountText_, {26, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true);
  amount->setObjectName(QStringLiteral("receiptAmount"));
  boxCol->addWidget(amount);
  dateLine_ = ui::label(QStringLiteral("Corte de pago: ") + payments_ui::dateTimeText(), {theme::type::bodyLarge, QFont::Normal, grey},
                        Qt::AlignCenter, true);
  dateLine_->setObjectName(QStringLiteral("receiptDate"));
  boxCol->addWidget(dateLine_);
  col->addWidget(box);
  col->addSpacing(theme::space::sm);
  col->addWidget(ui::label(QStringLiteral("¡Gracias"), {24, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  col->addWidget(ui::label(QStringLiteral("movimiento exitoso!"), {24, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::ms);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(theme::space::s);
  QPointer<BillPage> self(this);
  auto* close = new ReceiptAction(QStringLiteral("lib/src/assets/close.png"), QStringLiteral("Cerrar"), [self] {
    if (!self) return;
    // Replacing the route can do away with this page, so nothing touches `self` after the call.
    // Without a navigator the tap has no effect.
    if (Navigator* nav = Navigator::of(self)) nav->pushReplacementNamed(QStringLiteral("home"));
  });
  close->setObjectName(QStringLiteral("cerrar"));
  auto* share = new ReceiptAction(QStringLiteral("lib/src/assets/printscreen.png"), QStringLiteral("Compartir"), [self] {
    if (self) self->takeScreenshotandShare();
  });
  share->setObjectName(QStringLiteral("compartir"));
  shareAction_ = share;
  auto* invoice = new ReceiptAction(QStringLiteral("lib/src/assets/printscreen.png"), QStringLiteral("Solicitar Factura"), [self] {
    if (self) self->solicitarFactura();
  });
  invoice->setObjectName(QStringLiteral("solicitarFactura"));
  // Equal stretch gives the three actions the same share of the row, whatever the length of their
  // captions.
  actions->addWidget(close, 1);
  actions->addWidget(share, 1);
  actions->addWidget(invoice, 1);
  col->addLayout(actions);
  outer->addWidget(holder);
  outer->addStretch();
  return receipt;
}

// Builds the form that the raised receipt uncovers, again without a parent. The column sits in a
// scroll area because the form has just the height below kFormTop, which may be less than its
// fields need.
QWidget* BillPage::crearSeccionFacturacion() {
  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("invoiceForm"));
  form->setAttribute(Qt::WA_StyledBackground);
  ui::setLook(form, ui::looks::namedFill(form->objectName(), theme::band));
  auto* outer = new QVBoxLayout(form);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* holder = new ui::CentredColumnHolder(460, 0);
  holder->setObjectName(QStringLiteral("invoiceFormColumn"));
  QVBoxLayout* col = holder->column();
  col->setContentsMargins(theme::space::lx, 44, theme::space::lx, theme::space::xl);
  col->setSpacing(theme::space::sm);
  auto addField = [col](const QString& label, QLineEdit* field) {
    col->addWidget(ui::label(label, {theme::type::small, QFont::Bold, theme::textStrong}, Qt::AlignLeft, true));
    col->addWidget(field);
    col->addSpacing(theme::space::xs);
  };
  rfc_ = formField(QStringLiteral("ABDE000000ABC"));
  rfc_->setObjectName(QStringLiteral("rfc"));
  addField(QStringLiteral("Ingresa tu RFC aqui."), rfc_);
  razonSocial_ = formField(QStringLiteral("Ejemplo de Razon Social SA de CV."));
  razonSocial_->setObjectName(QStringLiteral("razonSocial"));
  addField(QStringLiteral("Ingresa tu razon social aqui."), razonSocial_);
  direccion_ = formField(QStringLiteral("Calle x #123 Frac. Zorp Raduvere"));
  direccion_->setObjectName(QStringLiteral("direccion"));
  addField(QStringLiteral("Ingresa tu direccion de facturación."), direccion_);
  cp_ = formField(QStringLiteral("00000"));
  cp_->setObjectName(QStringLiteral("cp"));
  addField(QStringLiteral("Ingresa tu codigo postal de facturación."), cp_);
  col->addWidget(ui::label(QStringLiteral("REGIMEN FISCAL"), {theme::type::small, QFont::Bold, theme::accent}, Qt::AlignLeft, true));
  regime_ = new QComboBox;
  regime_->setObjectName(QStringLiteral("regimenFiscal"));
  regime_->addItems(regimensSAT());
  // Adding items to an empty combo box selects the first one. Clearing that keeps the list from
  // showing a regime that nobody chose.
  regime_->setCurrentIndex(-1);
  regime_->setMinimumHeight(40);
  // The longest regime is wider than a narrow window: the list never widens the form.
  regime_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  regime_->setMinimumContentsLength(12);
  styleDropdown(regime_, ui::fieldRules({.fill = theme::surface,
                                         .border = theme::line,
                                         .radius = theme::radius::medium,
                                         .padRight = theme::space::ms,
                                         .padLeft = theme::space::ms,
                                         .px = theme::type::body}));
  // textActivated fires for a choice by the user and not for setCurrentIndex(), so filling the
  // form from code leaves regimen_ alone.
  connect(regime_, &QComboBox::textActivated, this, [this](const QString& t) { regimen_ = t; });
  col->addWidget(regime_);
  col->addSpacing(theme::space::l);
  col->addWidget(crearBotonSolicitarFactura(), 0, Qt::AlignHCenter);
  col->addStretch();
  QScrollArea* scroll = payments_ui::verticalScroll(holder, theme::band);
  outer->addWidget(scroll);
  return form;
}

QWidget* BillPage::crearBotonSolicitarFactura() {
  ui::ButtonStyle style = ui::buttons::brand(theme::type::body);
  // Half of the fixed height of 44, which makes the ends full half circles. The paddings and
  // minimum height are zeroed so that setFixedSize() alone decides the size.
  style.radius = 22;
  style.padV = 0;
  style.padH = 0;
  style.minHeight = 0;
  style.pressedDarker = 0;
  style.disabledFill = QColor();
  style.fontInSheet = true;
  QPushButton* b = ui::button(QStringLiteral("     SOLICITAR FACTURA     "), style);
  b->setObjectName(QStringLiteral("solicitarFacturaButton"));
  b->setFixedSize(200, 44);
  connect(b, &QPushButton::clicked, this, &BillPage::sendRequest);
  return b;
}

// A toggle: InPlace and Lowered both go to Raised, and Raised goes to Lowered. InPlace is just the
// starting state, never returned to.
void BillPage::solicitarFactura() {
  setPosition(position_ == ReceiptPosition::Raised ? ReceiptPosition::Lowered : ReceiptPosition::Raised);
}

// Records the target at once and lets the animation catch up, so a second tap during the slide
// already counts as the opposite request. Asking for the current position does nothing.
void BillPage::setPosition(ReceiptPosition position) {
  if (position == position_) return;
  position_ = position;
  const bool raised = position == ReceiptPosition::Raised;
  shareAction_->setVisible(!raised);
  // Stopped before its end points change, then restarted from the present offset, so the receipt
  // doesn't jump. Reversed at -240, it runs from -240 to 0, still in 500 ms.
  slide_.stop();
  slide_.setStartValue(offset_);
  slide_.setEndValue(raised ? -kRaise : 0);
  slide_.start();
}

void BillPage::sendRequest() {
  // Positional, so the order must match the fields of InvoiceRequest. Name and amount come from
  // the preferences and the receipt, not from anything typed in the form.
  InvoiceRequest r{prefs_.getRestaurantId(), prefs_.getRestaurantName(), amountText_, billingEmail_, rfc_->text(),
                   razonSocial_->text(), direccion_->text(), cp_->text(), ciudad_, correoFacturacion_, regimen_};
  QPointer<BillPage> self(this);
  // The lambda captures nothing on purpose of lifetime: captures would live in the lambda object,
  // which is destroyed when sendRequest() returns, while parameters are copied into the
  // coroutine's frame and last as long as it does.
  auto run = [](std::shared_ptr<TransactionProvider> provider, InvoiceRequest request, QPointer<BillPage> page) -> QCoro::Task<> {
    const bool sent = co_await requestInvoice(std::move(provider), std::move(request), page);
    if (sent && page) page->setPosition(ReceiptPosition::Lowered);
  };
  async::fireAndForget(run(transactions_, r, self), QStringLiteral("billingRequest"));
}

void BillPage::takeScreenshotandShare() {
  QPointer<BillPage> self(this);
  // The picture is taken in a later turn of the event loop, once the tap handler has returned.
  // With the page as context object, the timer is dropped if the page is destroyed first. grab()
  // renders the page with its children as they then stand.
  QTimer::singleShot(10, this, [self] {
    if (!self) return;
    const QImage image = self->grab().toImage();
    async::fireAndForget(shareImage(image, self), QStringLiteral("share"));
  });
}
