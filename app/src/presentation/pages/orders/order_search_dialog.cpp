/*
 * Shows a search panel in which a typed folio leads to one order read from the restaurant's server
 * side. Each change of the field restarts the shared timer; its timeout hands the field's text to
 * setQuery, which either hides the results or starts a read. The coroutine search does that read,
 * and ReadView shows its outcome or passes the order on to the result line. query_ keeps the folio
 * last searched, and the detail button opens that one, not what is being typed. The widgets are
 * built before the signals are connected, since the connections use them.
 */
#include "presentation/pages/orders/order_search_dialog.h"

#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/order_provider.h"
#include "presentation/pages/orders/order_detail_opener.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/read_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The parameters are taken by value because a coroutine keeps them in its frame: they stay valid
// across the co_await even if the caller's query changes meanwhile.
QCoro::Task<ApiResult<OrderDetailModel>> search(std::shared_ptr<OrderProvider> orders, QString folio, qint64 restaurantId) {
  const ApiResult<OrderDetailModel> answer = co_await orders->getOrderFromRestaurant(folio, restaurantId);
  // Whatever the cause of the failure, the caller receives this one text in place of the original
  // message.
  if (answer.isFailure()) co_return ApiResult<OrderDetailModel>::failure(QStringLiteral("SIN DATOS QUE MOSTRAR"));
  co_return answer;
}

}  // namespace

OrderSearchDialog::OrderSearchDialog(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<OrderProvider> orders,
                                     QTimer* debounce, QWidget* parent)
    : QWidget(parent), prefs_(prefs), orders_(std::move(orders)), debounce_(debounce) {
  setObjectName(QStringLiteral("orderSearch"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* frame = dialogPanel(QStringLiteral("Buscador"), QStringLiteral("Ingresa el folio de orden para que podamos buscarla"));
  outer->addWidget(frame);
  // The cast relies on dialogPanel giving its frame a QVBoxLayout; another kind of layout there
  // would make the calls on column undefined.
  auto* column = static_cast<QVBoxLayout*>(frame->layout());
  if (auto* title = frame->findChild<QLabel*>(QStringLiteral("dialogTitle"))) {
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
  }
  column->insertWidget(1, ui::divider(theme::accent, 2));
  column->addWidget(buildField(frame));

  results_ = new ReadView(QStringLiteral("Error al realizar la busqueda"), buildResult(), frame);
  results_->setObjectName(QStringLiteral("searchResults"));
  results_->setMinimumHeight(90);
  results_->hide();
  column->addWidget(results_);

  // query_ is read at the click, so the detail opened belongs to the last search even if the field
  // has been edited since.
  connect(verMas_, &QPushButton::clicked, this, [this] { openOrderDetail(this, prefs_, query_, true, orders_); });
  connect(field_, &QLineEdit::textChanged, this, [this] {
    if (!debounce_) return;
    // Each change starts the full second again: with keys at 0, 400 and 900 ms the search runs
    // once, at about 1900 ms.
    debounce_->stop();
    debounce_->start(1000);
  });
  if (debounce_) {
    debounce_->setSingleShot(true);
    connect(debounce_, &QTimer::timeout, this, [this] { setQuery(field_->text()); });
  }
}

QLineEdit* OrderSearchDialog::buildField(QWidget* frame) {
  field_ = new QLineEdit(frame);
  field_->setObjectName(QStringLiteral("folioField"));
  field_->setPlaceholderText(QStringLiteral("Folio de la orden..."));
  field_->setInputMethodHints(Qt::ImhDigitsOnly);
  // A folio is a number: a desktop keyboard offers letters too.
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field_));
  field_->setMinimumHeight(40);
  ui::setLook(field_, ui::underlined({.px = theme::type::subtitle, .transparent = false}));
  return field_;
}

QWidget* OrderSearchDialog::buildResult() {
  auto* content = new QWidget;
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, theme::space::s, 0, 0);
  contentColumn->setSpacing(theme::space::s);
  contentColumn->addWidget(ui::divider(theme::accent, 2));
  auto* heading = new QLabel(QStringLiteral("Resultados: "), content);
  ui::setFont(heading, ui::text::strong());
  contentColumn->addWidget(heading);
  auto* row = new QHBoxLayout;
  line_ = new QLabel(content);
  line_->setObjectName(QStringLiteral("searchResult"));
  // Plain text keeps Qt from reading a customer's name as markup.
  line_->setTextFormat(Qt::PlainText);
  line_->setWordWrap(true);
  row->addWidget(line_, 1);
  verMas_ = new QPushButton(QStringLiteral("VER MAS..."), content);
  verMas_->setObjectName(QStringLiteral("verMas"));
  verMas_->setCursor(Qt::PointingHandCursor);
  ui::setLook(verMas_, ui::textButton({.color = theme::accent,
                                       .hover = theme::palette::orange50,
                                       .padV = theme::space::sm,
                                       .padH = theme::space::s,
                                       .weight = 600}));
  row->addWidget(verMas_);
  ui::setDialogKeys(verMas_);
  contentColumn->addLayout(row);
  return content;
}

// An empty folio clears query_ and hides the results without asking for anything; any other one
// shows the block first and then starts its read.
void OrderSearchDialog::setQuery(const QString& query) {
  query_ = query;
  if (query_.isEmpty()) {
    results_->hide();
    return;
  }
  results_->show();
  // The answer arrives later, when the dialog may already be closed; the QPointer turns null then
  // and the callback leaves the labels alone.
  QPointer<OrderSearchDialog> self(this);
  results_->read<OrderDetailModel>(search(orders_, query_, prefs_.getRestaurantId()), [self](const OrderDetailModel& o) {
    if (!self) return;
    self->line_->setText(QStringLiteral("#") + o.id + QStringLiteral(" - ") + o.userFirstName + QLatin1Char(' ') +
                         o.userLastName);
  });
}

// isHidden tells whether the block itself was hidden, so the answer holds even while the dialog
// around it is not on screen.
bool OrderSearchDialog::resultsShown() const { return !results_->isHidden(); }
QString OrderSearchDialog::resultLine() const { return line_->text(); }
