/*
 * Shows a restaurant's payment cut: its figures, the balance, a table of its orders and, for some
 * balances, a pay button, with an export to PDF. The body is built when the page is first shown
 * and built again when the width crosses a layout limit, and each build ends in a read. The answer
 * goes to showSummary, which replaces the figures, the table's rows and the button, while the
 * check box, date line and table stay in place. The export makes a request of its own and works on
 * copied values, so it can finish after the page has gone.
 */
#include "presentation/pages/payments/balance_payment_page.h"

#include "core/assets.h"
#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/file_saver.h"
#include "domain/providers/restaurant_user_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/payments/balance_pdf_export.h"
#include "presentation/pages/payments/balance_summary.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/fitting_table.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/progress_indicators.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/read_view.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kMinTablePixels = 9;  // the smallest size a cell's text is drawn at
}  // namespace

// The cut's orders, four equal columns.
class BalanceDetailModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The reset makes attached views drop their old indexes and read every row again, which is why
  // showSummary saves the scroll position around this call.
  void setDetails(QList<PaymentSummaryDetailModel> details) {
    beginResetModel();
    details_ = std::move(details);
    endResetModel();
  }
  // A flat table: a valid parent is a cell, and cells have no children.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(details_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
  // The header row scrolls with the columns when the section is too narrow for them.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* titles[] = {"ORDEN", "GANANCIA", "COMISION", "FECHA"};
    // Also keeps the lookup in titles within its four entries.
    if (orientation != Qt::Horizontal || section < 0 || section > 3) return {};
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromLatin1(titles[section]);
      case Qt::FontRole: {
        QFont f;
        f.setPixelSize(12);
        f.setBold(true);
        return f;
      }
      case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
      default:
        return {};
    }
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // An index past the end of the list gets an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= details_.size()) return {};
    const PaymentSummaryDetailModel& d = details_[index.row()];
    switch (role) {
      case Qt::DisplayRole:
        // The column number alone picks the text, so the order used by detailCell must match the
        // titles in headerData.
        return balance::detailCell(d, index.column());
      case Qt::FontRole: {
        QFont f;
        f.setPixelSize(index.column() == 0 ? 13 : 12);
        f.setBold(index.column() == 0);
        return f;
      }
      case Qt::ForegroundRole:
        return index.column() == 0 ? theme::palette::black : theme::textMuted;
      case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
      default:
        return {};
    }
  }

 private:
  QList<PaymentSummaryDetailModel> details_;
};

namespace {

QLabel* rowText(const QString& text, bool bold = false) {
  return ui::label(text, {theme::type::small, bold ? QFont::Bold : QFont::Normal, theme::palette::black},
                   Qt::AlignLeft | Qt::AlignVCenter, true);
}

QWidget* labelValueRow(const QString& label, const QString& value, bool bold) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(theme::space::s);
  QLabel* l = rowText(label, bold);
  // The label takes the spare width and may wrap, while the value stays on one line at the right
  // edge.
  layout->addWidget(l, 1);
  QLabel* v = rowText(value, bold);
  v->setWordWrap(false);
  v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(v);
  return row;
}

// The check box's label: one line that fades out at its right end when it does not fit.
class FadingLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Lets a layout squeeze the label down to 20 pixels. A plain one-line QLabel asks for its full
  // text width as minimum, and the fade below would then not come into play.
  QSize minimumSizeHint() const override { return {20, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (sizeHint().width() <= width()) {
      QLabel::paintEvent(e);
      return;
    }
    // Sized in device pixels to stay sharp on scaled screens; with the ratio set, the drawing
    // below still uses the label's own coordinates.
    QPixmap pm(size() * devicePixelRatioF());
    pm.setDevicePixelRatio(devicePixelRatioF());
    pm.fill(Qt::transparent);
    {
      // The inner scope ends this painter before the pixmap is drawn onto the label.
      QPainter p(&pm);
      p.setFont(font());
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
      // The ramp covers the last 30 pixels: in a label 100 wide it runs from 70 to 100.
      // DestinationIn keeps the text in proportion to the gradient's alpha, and left of the ramp
      // the first colour continues, so the text there stays whole.
      QLinearGradient fade(width() - 30, 0, width(), 0);
      fade.setColorAt(0, theme::shade(255));  // a mask: only its alpha counts
      fade.setColorAt(1, theme::shade(0));
      p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      p.fillRect(rect(), fade);
    }
    QPainter(this).drawPixmap(0, 0, pm);
  }
};

}  // namespace

// cutDate_ is fixed here and does not follow later reads; the narrow date line and the PDF title
// use it. The provider is shared so that a running export can keep it after the page has gone.
BalancePaymentPage::BalancePaymentPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : QWidget(parent), prefs_(prefs), cutDate_(payments_ui::dateTimeText()), provider_(std::make_shared<RestaurantUserProvider>()) {
  setObjectName(QStringLiteral("balancePayment"));
  const ui::PageFrame frame = ui::framePage(this, {.leading = ui::backButton(payments_ui::squareButton())});
  TopBar* bar = frame.topBar;
  QVBoxLayout* column = frame.column;
  QToolButton* pdf = symbolButton(QStringLiteral("file-earmark-pdf"), 26, theme::palette::red700, QStringLiteral("Exportar PDF"));
  pdf->setObjectName(QStringLiteral("pdfButton"));
  connect(pdf, &QToolButton::clicked, this, &BalancePaymentPage::exportPdf);
  bar->addAction(pdf);
  // Stays empty until buildBody, which can then swap the body without touching the top bar.
  bodyHolder_ = new QVBoxLayout;
  bodyHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(bodyHolder_, 1);
}

BalancePaymentPage::~BalancePaymentPage() = default;

int BalancePaymentPage::screenHeight() const { return window() ? window()->height() : height(); }

void BalancePaymentPage::setIncludeAgreements(bool include) {
  // Stored before the box is changed, so the toggled handler finds an equal value and returns,
  // leaving one read, the one below. Before the first build there is no box; checkRow picks the
  // stored value up later.
  includeAgreements_ = include;
  if (check_) check_->setChecked(include);
  read();
}

void BalancePaymentPage::showEvent(QShowEvent*) {
  // Building waits for the first show because the layout is chosen from the page's width. Showing
  // the page again neither builds nor reads.
  if (!built_) buildBody();
}

void BalancePaymentPage::resizeEvent(QResizeEvent*) {
  // Sizes that come before the page is visible are ignored, as showEvent builds from the width it
  // finds.
  if (!isVisible()) return;
  const bool wide = width() > kWideAbove;
  const bool side = width() >= kSideBySideFrom;
  // Crossing a limit needs another arrangement of the parts; any other resize keeps the widgets
  // and only reads again. The side-by-side limit is compared only while the layout is wide.
  if (!built_ || wide != wide_ || (wide && side != sideBySide_))
    buildBody();
  else
    scheduleRead();
  // Needed for a kept table too, since its height in the one-column layouts follows the window's.
  fitTable();
}

void BalancePaymentPage::fitTable() {
  if (!table_) return;
  // Beside the summary the list takes the height left under its title, no blank below it.
  if (isSideBySide()) {
    // The floor is four rows; with the 30 pixels set in detailPart that is 120. Lifting the
    // maximum lets the layout stretch the table.
    table_->setMinimumHeight(table_->verticalHeader()->defaultSectionSize() * 4);
    table_->setMaximumHeight(QWIDGETSIZE_MAX);
    return;
  }
  // Inside a scrolling column the table needs a height of its own. In a window 800 high it gets
  // 480 in the wide layout and 160 in the narrow one.
  table_->setFixedHeight(int(screenHeight() * (wide_ ? 0.6 : 0.2)));
}

void BalancePaymentPage::scheduleRead() {
  // One read for the resize events of one turn of the event loop.
  if (readScheduled_) return;
  // The flag is lowered before the read starts, so a resize during the read can schedule the next
  // one. With the page as context, a pending call is dropped when the page is destroyed.
  readScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    readScheduled_ = false;
    read();
  });
}

void BalancePaymentPage::buildBody() {
  built_ = true;
  // Both flags are set before any part is made, because fitTable, contentPart and read choose by
  // them.
  wide_ = width() > kWideAbove;
  sideBySide_ = width() >= kSideBySideFrom;
  // Deferred deletion, since events for the old body may still be under way. The old pay button
  // goes with it, so pay_ is cleared to keep showSummary from touching it.
  if (body_) body_->deleteLater();
  pay_ = nullptr;

  auto* body = new QWidget;
  body_ = body;
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(0);

  // The parts every answer keeps: the check box, the date line and the detail list.
  QWidget* check = checkRow();
  dateLine_ = ui::label(QString(), {theme::type::body, QFont::Bold, theme::accent}, Qt::AlignCenter, true);
  dateLine_->setObjectName(QStringLiteral("corteAl"));
  // figures_ and payHolder_ start empty and hold their places in the column until showSummary
  // fills them. They have to exist before contentPart, which adds them through summaryColumn.
  figures_ = new QVBoxLayout;
  figures_->setContentsMargins(0, 0, 0, 0);
  figures_->setSpacing(0);
  payHolder_ = new QVBoxLayout;
  payHolder_->setContentsMargins(0, 0, 0, 0);

  read_ = new ReadView(QStringLiteral("Error al consultar las notificaciones"), contentPart(check, detailPart()));
  read_->setObjectName(QStringLiteral("balanceRead"));
  if (!wide_) {
    bodyColumn->addSpacing(theme::space::s);
    bodyColumn->addWidget(ui::label(QStringLiteral("RESUMEN DEL PAGO"), {theme::type::body, QFont::Bold, theme::palette::black},
                                    Qt::AlignCenter, true));
    // Before its first answer the narrow layout shows a dialog-styled box in place of the spinner.
    auto* stackHolder = new QWidget;
    waitingStack_ = new QStackedLayout(stackHolder);
    waitingStack_->addWidget(waitingPart());
    waitingStack_->addWidget(read_);
    // The answer swaps the box for the read view. Later reads in the same body stay on that view,
    // as nothing sends the stack back to its first page.
    connect(read_, &ReadView::answered, this, [this] {
      if (waitingStack_) waitingStack_->setCurrentWidget(read_);
    });
    bodyColumn->addWidget(stackHolder, 1);
  } else {
    // Cleared because a stack left from an earlier narrow body goes with that body.
    waitingStack_ = nullptr;
    bodyColumn->addWidget(read_, 1);
  }
  bodyHolder_->addWidget(body, 1);
  // Comes last because read needs read_ and dateLine_ of the new body.
  read();
}

QWidget* BalancePaymentPage::checkRow() {
  auto* checkRow = new QWidget;
  auto* checkLayout = new QHBoxLayout(checkRow);
  checkLayout->setContentsMargins(0, 0, 0, 0);
  checkLayout->setSpacing(theme::space::xxs);
  checkLayout->addStretch();
  check_ = new CheckMark;
  check_->setObjectName(QStringLiteral("incluirConvenios"));
  check_->setCheckable(true);
  // Set before the signal is connected, so restoring the choice in a new body starts no extra
  // read.
  check_->setChecked(includeAgreements_);
  connect(check_, &CheckMark::toggled, this, [this](bool on) {
    // An equal value means setIncludeAgreements made the change and reads by itself.
    if (on == includeAgreements_) return;
    includeAgreements_ = on;
    read();
  });
  checkLayout->addWidget(check_);
  auto* checkLabel = new FadingLabel(QStringLiteral("INCLUIR CONVENIOS      "));
  checkLabel->setTextFormat(Qt::PlainText);
  ui::setFont(checkLabel, {theme::type::small, QFont::Bold});
  checkLayout->addWidget(checkLabel, 0);
  checkLayout->addStretch();
  return checkRow;
}

QWidget* BalancePaymentPage::detailPart() {
  auto* detail = new QWidget;
  auto* detailColumn = new QVBoxLayout(detail);
  detailColumn->setContentsMargins(0, 0, 0, 0);
  detailColumn->setSpacing(theme::space::sm);
  detailColumn->addWidget(ui::label(QStringLiteral("RESUMEN"), {theme::type::bodyLarge, QFont::Bold, theme::accent},
                                    Qt::AlignCenter, true));
  auto* ruleRow = new QHBoxLayout;
  ruleRow->setContentsMargins(theme::space::xxxl, 0, theme::space::xxxl, 0);
  ruleRow->addWidget(ui::divider(theme::accent, 2));
  detailColumn->addLayout(ruleRow);
  table_ = new QTableView;
  table_->setObjectName(QStringLiteral("balanceDetails"));
  // Four equal columns across the view; a text too wide for its cell is drawn smaller, then
  // cut with an ellipsis: nothing scrolls sideways.
  table_->setHorizontalHeader(new ui::FittingHeaderView(kMinTablePixels, theme::surface, theme::palette::black, 6, 2));
  table_->setItemDelegate(new ui::FittingItemDelegate(kMinTablePixels, table_));
  // The page owns the model, so it outlives the tables: after a rebuild the new table shows the
  // last rows at once, while the next read is under way.
  if (!model_) model_ = new BalanceDetailModel(this);
  table_->setModel(model_);
  table_->setShowGrid(false);
  table_->setFrameShape(QFrame::NoFrame);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Must be set before fitTable below, which derives the minimum height from it.
  table_->verticalHeader()->setDefaultSectionSize(30);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  detailColumn->addWidget(table_, 1);
  fitTable();
  return detail;
}

// The check box, the date line, the figures and the pay button, with the detail list too in
// the narrow layout.
QWidget* BalancePaymentPage::summaryColumn(QWidget* checkRow, QWidget* detail, const QMargins& margins, int spacing,
                                           int gap) {
  auto* holder = new QWidget;
  auto* col = new QVBoxLayout(holder);
  col->setContentsMargins(margins);
  col->setSpacing(spacing);
  col->addWidget(checkRow);
  col->addWidget(dateLine_);
  col->addSpacing(gap);
  col->addLayout(figures_);
  // Null in both wide arrangements, where contentPart places the list itself.
  if (detail) col->addWidget(detail);
  col->addLayout(payHolder_);
  // This stretch has to stay the last item: the stacked layout in contentPart inserts its parts
  // just before it.
  col->addStretch();
  return holder;
}

QWidget* BalancePaymentPage::contentPart(QWidget* checkRow, QWidget* detail) {
  auto* content = new QWidget;
  if (!wide_) {
    QScrollArea* scroll = payments_ui::verticalScroll(summaryColumn(checkRow, detail, QMargins(16, 10, 16, 16), 10, 20));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(scroll);
    return content;
  }
  if (!sideBySide_) {
    // Too narrow for the list beside the summary: the summary, then the list, in one column.
    QWidget* column = summaryColumn(checkRow, nullptr, QMargins(theme::space::l, theme::space::ms, theme::space::l, theme::space::l), 5, 5);
    auto* columnLayout = static_cast<QVBoxLayout*>(column->layout());
    // count() - 1 is the index of the closing stretch. The column has 6 items, so the gap goes in
    // at 5; the count is then 7 and the list goes in at 6, which leaves the stretch last.
    columnLayout->insertSpacing(columnLayout->count() - 1, theme::space::l);
    columnLayout->insertWidget(columnLayout->count() - 1, detail);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(payments_ui::verticalScroll(column));
    return content;
  }
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(theme::space::l, theme::space::ms, theme::space::l, theme::space::ms);
  row->setSpacing(theme::space::lx);
  QScrollArea* leftScroll = payments_ui::verticalScroll(summaryColumn(checkRow, nullptr, QMargins(0, 0, 8, 0), 5, 5));
  // The summary keeps 400 pixels and the list takes the rest of the row.
  leftScroll->setFixedWidth(400);
  row->addWidget(leftScroll);
  row->addWidget(detail, 1);
  return content;
}

QWidget* BalancePaymentPage::waitingPart() {
  auto* waiting = new QWidget;
  waiting->setObjectName(QStringLiteral("consultandoBalance"));
  auto* waitingColumn = new QVBoxLayout(waiting);
  waitingColumn->setContentsMargins(30, theme::space::xxxl, 30, theme::space::xxxl);
  QFrame* box = ui::card(QStringLiteral("consultandoBox"), {.radius = theme::radius::box, .border = theme::line});
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(theme::space::xl, theme::space::lx, theme::space::xl, theme::space::xl);
  boxColumn->setSpacing(theme::space::l);
  boxColumn->addWidget(ui::label(QStringLiteral("Consultando Balance..."), {theme::type::headline, QFont::DemiBold, theme::text},
                                 Qt::AlignLeft, true));
  boxColumn->addWidget(new LinearProgressIndicator(box, theme::brand, theme::band));
  waitingColumn->addWidget(box);
  waitingColumn->addStretch();
  return waiting;
}

void BalancePaymentPage::read() {
  // setIncludeAgreements may call this before the first build, when there is no view to read into.
  if (!read_) return;
  // The wide layout shows the time of each read, the narrow one the time the page was made.
  if (dateLine_)
    dateLine_->setText(QStringLiteral("CORTE AL: ") + (wide_ ? payments_ui::dateTimeText() : cutDate_));
  auto provider = provider_;
  // The answer can arrive after the page has been destroyed, so the callback goes through a
  // guarded pointer.
  QPointer<BalancePaymentPage> self(this);
  read_->read<PaymentSummaryModel>(provider->getPaymentSummary(prefs_.getRestaurantId(), includeAgreements_),
                                   [self](const PaymentSummaryModel& s) {
                                     if (self) self->showSummary(s);
                                   });
}

void BalancePaymentPage::showSummary(const PaymentSummaryModel& s) {
  // The rows of one answer share a single parent widget, so they are replaced together.
  if (figuresWidget_) figuresWidget_->deleteLater();
  auto* figures = new QWidget;
  figuresWidget_ = figures;
  auto* col = new QVBoxLayout(figures);
  col->setContentsMargins(0, 0, 0, wide_ ? 5 : 10);
  col->setSpacing(wide_ ? 5 : 10);
  for (const balance::Row& r : balance::screenRows(s, wide_)) col->addWidget(labelValueRow(r.label, r.value, false));
  col->addWidget(ui::divider(theme::palette::black, 1));
  const double b = balance::balanceOf(s);
  // The label carries the sign and the amount is shown without it: 150 reads "A FAVOR", while -150
  // reads "TU PAGO: " with the same figure. Zero takes the second label too.
  QWidget* balanceRow =
      labelValueRow(b > 0 ? QStringLiteral("A FAVOR") : QStringLiteral("TU PAGO: "), balance::pesos(std::fabs(b)), true);
  balanceRow->setObjectName(QStringLiteral("balanceRow"));
  col->addWidget(balanceRow);
  figures_->addWidget(figures);

  // Resetting the model can send the list back to its top, so the position is saved and put back.
  // The scroll bar limits a value beyond its range.
  const int scroll = table_ ? table_->verticalScrollBar()->value() : 0;
  model_->setDetails(s.details);
  if (table_) table_->verticalScrollBar()->setValue(scroll);

  if (pay_) pay_->deleteLater();
  pay_ = nullptr;
  // The button is made anew for each answer, because the balance may have changed. It needs both
  // the city's permission for online payments and a balance that counts as owed.
  if (prefs_.getCiudadPermitePagosOnline() && balance::owes(b)) {
    // The cast holds because crearBotonPago creates a QPushButton and only returns it under a
    // wider type.
    auto* button = static_cast<QPushButton*>(crearBotonPago());
    pay_ = button;
    payHolder_->addWidget(button);
  }
}

QWidget* BalancePaymentPage::crearBotonPago() {
  QPushButton* b = payments_ui::brandBar(QStringLiteral("PAGAR"), 50, 16);
  b->setObjectName(QStringLiteral("pagar"));
  // The click starts no payment; it opens a notice that names a contact address.
  connect(b, &QPushButton::clicked, this, &BalancePaymentPage::showInfoDialog);
  return b;
}

void BalancePaymentPage::showInfoDialog() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  const QString message =
      QStringLiteral("Por cuestiones de seguridad esta funcionalidad no está disponible para aplicaciones de "
                     "escritorio.\n Favor de comunicarse al área comercial o al correo ") +
      AppConfig::instance().contactEmail();
  QWidget* frame = dialogPanel(QStringLiteral("IMPORTANTE"), message);
  // The labels are found by object name; one that is not found is skipped and the dialog still
  // opens.
  if (auto* title = frame->findChild<QLabel*>(QStringLiteral("dialogTitle"))) {
    QFont f = title->font();
    f.setPixelSize(22);
    f.setWeight(QFont::Medium);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
  }
  if (auto* text = frame->findChild<QLabel*>(QStringLiteral("dialogMessage"))) {
    QFont f = text->font();
    f.setPixelSize(14);
    f.setBold(true);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
  }
  QPushButton* ok = dialogActionButton(QStringLiteral("Entendido"), theme::palette::black, theme::surface, theme::radius::pill);
  ok->setObjectName(QStringLiteral("entendido"));
  ui::setDialogKeys(ok);
  // The button is its own context, so the connection ends with the dialog.
  connect(ok, &QPushButton::clicked, ok, [ok] { Navigator::closeRouteOf(ok); });
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addStretch();
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
  // The result is not awaited, since nothing here depends on how or when the dialog closes.
  nav->showDialog(frame, true, QStringLiteral("balanceInfo"));
}

namespace {
QByteArray readImageData() {
  QFile file(assetPath(QStringLiteral("lib/src/assets/logo.png")));
  if (!file.open(QIODevice::ReadOnly)) throw PdfExportError("the logo asset is missing");
  return file.readAll();
}

// A read that answered a failure: the export ends with its message, and writes nothing.
class SummaryUnread : public std::runtime_error {
 public:
  // what() keeps a fixed text for the log, while message() carries the failure that the user is
  // shown.
  explicit SummaryUnread(QString message)
      : std::runtime_error("the summary could not be read"), message_(std::move(message)) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// The parameters are taken by value and live in the coroutine frame, so no wait here depends on
// the page.
QCoro::Task<> exportBalance(std::shared_ptr<RestaurantUserProvider> provider, qint64 restaurantId,
                            bool includeAgreements, QString fileTitle) {
  // Loaded first, so a missing logo ends the export before any request is sent.
  const QByteArray logo = readImageData();
  const ApiResult<PaymentSummaryModel> result = co_await provider->getPaymentSummary(restaurantId, includeAgreements);
  // A document without its figures would pass for a cut with nothing in it.
  if (result.isFailure()) throw SummaryUnread(result.failure());
  const balance_pdf::Document document = balance_pdf::write(fileTitle, &result.value(), logo);
  co_await saveAndLaunchFile(document.bytes, fileTitle + QStringLiteral(".pdf"));
}

// What the user is told of an export that ended early.
QString exportFailureText(const std::exception& e) {
  // The specific types are tried before the general text at the end. A launch failure is kept
  // apart from a save failure because the file already exists then, and the user is told where to
  // find it.
  if (auto* unread = dynamic_cast<const SummaryUnread*>(&e)) return unread->message();
  if (auto* unopened = dynamic_cast<const FileLaunchError*>(&e))
    return QStringLiteral("El PDF se guardó en:\n") + QDir::toNativeSeparators(unopened->path()) +
           QStringLiteral("\n\nNo hay un programa para abrirlo en este equipo.");
  if (dynamic_cast<const FileSaveError*>(&e)) return QStringLiteral("No se pudo guardar el PDF en este equipo.");
  if (dynamic_cast<const PdfExportError*>(&e)) return QStringLiteral("No se pudo crear el PDF.");
  return failureTextOf(e);
}
}  // namespace

// A plain function that returns the inner task, not a coroutine: the members are read during the
// call, before any wait.
QCoro::Task<> BalancePaymentPage::PDFExport(QString fileTitle) {
  // Everything the export needs is taken now: the page may go while it runs.
  return exportBalance(provider_, prefs_.getRestaurantId(), includeAgreements_, std::move(fileTitle));
}

void BalancePaymentPage::exportPdf() {
  QPointer<BalancePaymentPage> self(this);
  // The lambda captures nothing and gets all it needs as parameters. Captures would live in the
  // lambda object, which dies when exportPdf returns, while the coroutine may still be waiting;
  // parameters are kept in its frame.
  auto run = [](QCoro::Task<> task, QPointer<BalancePaymentPage> page) -> QCoro::Task<> {
    bool ok = true;
    QString failure;
    try {
      co_await task;
    } catch (const std::exception& e) {
      ok = false;
      debugPrint(QStringLiteral("PDF: ") + QString::fromUtf8(e.what()));
      // Turned into text inside the handler because e ends with it, while the alert is shown only
      // afterwards.
      failure = exportFailureText(e);
    }
    // The export goes on without the page, but the alert and the signal need it.
    if (!page) co_return;
    if (!ok) muestraAlerta(page, QStringLiteral("Exportar PDF"), failure);
    emit page->pdfExportFinished(ok);
  };
  // The title carries the time the page was made in every layout, even where the date line shows a
  // later read.
  async::fireAndForget(run(PDFExport(QStringLiteral("CORTE AL: ") + cutDate_), self), QStringLiteral("PDFExport"));
}
