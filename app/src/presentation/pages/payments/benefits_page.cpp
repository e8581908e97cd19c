/*
 * Shows the benefits of one audience at a time and lets the restaurant edit or delete its own. A
 * tab change, a closed editor and a delete all lead to refresh(), which reads the list for the
 * selected role and hands it to showBenefits. That keeps a snapshot from which the lazy list
 * builds rows on demand, so nothing here patches a row in place. Callbacks that may run late hold
 * a guarded pointer to the page and do nothing once it is gone.
 */
#include "presentation/pages/payments/benefits_page.h"

#include "core/config/constants.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/wall_clock.h"
#include "domain/providers/benefits_provider.h"
#include "presentation/pages/payments/benefit_ticket.h"
#include "presentation/pages/payments/create_benefits_page.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/failed_change.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tickets are 95 % of the window's width, centred. `windowWidth` and `rowWidth`: the
// ticket's width is known before the row is first measured.
class TicketHolder : public QWidget {
 public:
  TicketHolder(QWidget* ticket, int windowWidth, int rowWidth) : ticket_(ticket) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(ticket);
    row->addStretch();
    // The smaller value wins: a 400 px window and a 390 px row give 380, while a 370 px row caps
    // the ticket at 370.
    ticket_->setFixedWidth(std::min(int(windowWidth * 0.95), rowWidth));
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    const QWidget* w = window();
    // Measured from the window rather than the row, as in the constructor, so the width doesn't
    // jump after the first layout.
    const int wanted = int((w ? w->width() : e->size().width()) * 0.95);
    ticket_->setFixedWidth(std::min(wanted, e->size().width()));
  }

 private:
  QWidget* ticket_;
};

// What became of the delete; the next read shows the benefits as the backend has them.
QCoro::Task<std::optional<QString>> deleteBenefitTask(std::shared_ptr<BenefitsProvider> provider, qint64 id) {
  return failureOf(provider->deleteBenefits(id));
}

}  // namespace

BenefitsPage::BenefitsPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<BenefitsProvider> provider, QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(provider ? std::move(provider) : std::make_shared<BenefitsProvider>()) {
  setObjectName(QStringLiteral("benefits"));
  const ui::PageFrame frame = ui::framePage(this, {.leading = ui::backButton(payments_ui::squareButton())});
  TopBar* bar = frame.topBar;
  QVBoxLayout* column = frame.column;
  QToolButton* add = ui::iconButton(QStringLiteral("plus-lg"), payments_ui::squareButton(26), QStringLiteral("Crear Beneficio"));
  add->setObjectName(QStringLiteral("addBenefit"));
  connect(add, &QToolButton::clicked, this, [this] { openEditor(nullptr); });
  bar->addAction(add);

  QLabel* title = ui::label(QStringLiteral("BENEFICIOS ZORP"), {theme::type::small, QFont::Bold, theme::palette::black},
                            Qt::AlignCenter, true);
  title->setContentsMargins(0, theme::space::ms, 0, theme::space::ms);
  column->addWidget(title);

  auto* tabsRow = new QHBoxLayout;
  tabsRow->setSpacing(0);
  tabsRow->addStretch();
  // The order must match roles_, since a tab's index picks the role that is queried.
  const char* labels[3] = {"USUARIOS", "MIS BENEFICIOS", "REPARTIDORES"};
  for (int i = 0; i < 3; ++i) {
    tabs_[i] = new QPushButton(QString::fromUtf8(labels[i]));
    tabs_[i]->setObjectName(QStringLiteral("benefitTab%1").arg(i));
    tabs_[i]->setFixedSize(120, 30);
    tabs_[i]->setCursor(Qt::PointingHandCursor);
    connect(tabs_[i], &QPushButton::clicked, this, [this, i] { selectTab(i); });
    tabsRow->addWidget(tabs_[i]);
  }
  tabsRow->addStretch();
  column->addLayout(tabsRow);
  column->addSpacing(25);
  // Touches all three buttons, so it can only run after the loop has created them.
  styleTabs();

  list_ = new payments_ui::LazyList(QMargins(0, 0, 0, 16), 6);
  list_->column()->setObjectName(QStringLiteral("benefitList"));
  read_ = new ReadView(QStringLiteral("Error al consultar los beneficios"), list_);
  read_->setObjectName(QStringLiteral("benefitsRead"));
  column->addWidget(read_, 1);
  // Comes last because the read needs both read_ and list_.
  refresh();
}

BenefitsPage::~BenefitsPage() = default;

LazyColumn* BenefitsPage::column() const { return list_->column(); }

void BenefitsPage::selectTab(int index) {
  // An index outside 0 to 2 would make role() read past the end of roles_. Choosing the current
  // tab again is allowed and simply reads once more.
  if (index < 0 || index > 2) return;
  selected_ = index;
  styleTabs();
  refresh();
}

void BenefitsPage::styleTabs() {
  for (int i = 0; i < 3; ++i) {
    const bool on = i == selected_;
    // i - 1 turns the index into a position: -1 for the left tab, 0 for the middle one, 1 for the
    // right one.
    ui::setLook(tabs_[i], ui::looks::segmentTab(on, i - 1));
  }
}

void BenefitsPage::refresh() {
  // The answer arrives later, when the page may already be destroyed; the guarded pointer is then
  // null.
  QPointer<BenefitsPage> self(this);
  auto provider = provider_;
  read_->read<QList<BenefitsModel>>(provider->getBenefits(prefs_.getCiudadId(), role(), prefs_.getRestaurantName()),
                                    [self](const QList<BenefitsModel>& list) {
                                      if (self) self->showBenefits(list);
                                    });
}

void BenefitsPage::showBenefits(const QList<BenefitsModel>& list) {
  // Set for an empty answer too, so benefits() without a value means that no list has arrived yet.
  benefits_ = list;
  if (list.isEmpty()) {
    list_->showEmpty(QStringLiteral("Aún no hay beneficios registrados \n\n para esta sección."));
    return;
  }
  // The "hotel" tab lists offers made to businesses, so its tickets get neither the editor nor the
  // swipe.
  const bool own = role() != QLatin1String("hotel");
  // Rows are built while scrolling, long after this call, so the builder shares ownership of a
  // fixed copy that a later change of benefits_ can't disturb.
  auto kept = std::make_shared<const QList<BenefitsModel>>(list);
  list_->showRows(int(kept->size()), [this, kept, own](int i) -> QWidget* {
    return i < kept->size() ? ticketRow(kept->at(i), own) : nullptr;
  });
}

// The ticket (in a swipe row when it is the restaurant's own) and the cut line below it.
QWidget* BenefitsPage::ticketRow(const BenefitsModel& b, bool own) {
  auto* ticket = new BenefitTicket(b, BenefitTicket::stateOf(b));
  QWidget* entry = ticket;
  if (own) {
    QPointer<BenefitsPage> self(this);
    // Captures the benefit by value, since the handler outlives the reference passed in;
    // openEditor gets a pointer to that copy.
    ticket->setOnDoubleClick([self, b] {
      if (self) self->openEditor(&b);
    });
    auto* row = new SwipeRow(ticket);
    row->setObjectName(QStringLiteral("benefitRow"));
    row->setBackground(SwipeRow::Direction::EndToStart, payments_ui::deleteBand(10, 20));
    // A swipe only asks; the delete itself waits for the dialog's confirmation.
    connect(row, &SwipeRow::swiped, this, [self, b](SwipeRow::Direction) {
      if (self) self->askDelete(b);
    });
    entry = row;
  }
  auto* item = new QWidget;
  auto* column = new QVBoxLayout(item);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::sm);
  // Sizes the swipe row when there is one, otherwise the ticket. The viewport's width stands in
  // for the row's, which isn't laid out yet.
  column->addWidget(new TicketHolder(entry, window()->width(), list_->column()->viewport()->width()));
  column->addWidget(new CutLine);
  return item;
}

RouteResult BenefitsPage::openEditor(const BenefitsModel* b) {
  CreateBenefitsPage* sheet = nullptr;
  if (b) {
    const QDateTime parsed = payments_ui::parseDateTime(b->expireDate);
    // An empty or unreadable expiry opens the editor at the current time instead of an invalid
    // date.
    const QDateTime expiry = !b->expireDate.isEmpty() && parsed.isValid() ? parsed : wall_clock::now();
    sheet = new CreateBenefitsPage(prefs_, b->taxId, b->id, b->benefit, b->commerce, b->role, b->otherField, b->contact,
                                   b->lat, b->lng, expiry, b->image, b->cover);
  } else {
    std::optional<QString> audience;
    // Only the user and rider tabs preselect an audience; from "MIS BENEFICIOS" it stays unset.
    if (role() != QLatin1String("hotel")) audience = role();
    const UserPreferencesRepositoryImpl& p = prefs_;
    // A new benefit has id 0 and an empty offer, and takes its contact, position and logo from the
    // restaurant's stored profile.
    sheet = new CreateBenefitsPage(prefs_, p.getCiudadId(), 0, QString(), p.getRestaurantName(), audience, p.getCityName(),
                                   p.getRestaurantPhone(), p.getLatitud(), p.getLongitud(), wall_clock::now(),
                                   p.getRestaurantProfileImg(), QStringLiteral("Sin imagen"));
  }
  RouteResult r = CreateBenefitsPage::show(this, sheet);
  // Reads again however the editor was closed, as its result is ignored.
  r.then(this, [this](const QVariant&) { refresh(); });
  return r;
}

void BenefitsPage::askDelete(const BenefitsModel& b) {
  auto provider = provider_;
  // Copied because the dialog's actions run after this call, when the row that owned the benefit
  // may be gone.
  const qint64 id = b.id;
  QPointer<BenefitsPage> self(this);
  payments_ui::showConfirmDialog(
      this, QStringLiteral("Eliminar beneficio"),
      QStringLiteral("Se eliminará este beneficio.\n\n¿Estás seguro de que deseas continuar?"), QStringLiteral("Eliminar"),
      [provider, id] { return deleteBenefitTask(provider, id); }, QStringLiteral("No se pudo eliminar el beneficio."),
      [self] {
        if (self) self->refresh();
      });
}
