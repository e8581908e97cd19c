#include "presentation/pages/menus/restaurant_menu_details_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "presentation/utils/currency_input_formatter.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/sticky_header_list.h"
#include "presentation/widgets/swipe_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace menus;

namespace {

// An extra item's name: it asks for the width of its text on one line, so that its row gives
// it that room before the gap ahead of the price, and it wraps only in a row too short.
class ItemName : public QLabel {
 public:
  explicit ItemName(const QString& text) : QLabel(text) { setWordWrap(true); }
  QSize sizeHint() const override {
    const QMargins m = contentsMargins();
    const int w = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 1;
    return {w, heightForWidth(w)};
  }
};

constexpr int kHeaderMax = 280;
constexpr int kHeaderMin = 110;
constexpr int kRadius = 10;
const QColor kDark(0x21, 0x21, 0x21);

// One piece of a section's white card: the header (rounded upper corners), a bar or a row;
// the last piece rounds its lower corners and casts a shadow.
class Piece : public QWidget {
 public:
  explicit Piece(bool roundTop) : roundTop_(roundTop) { setAttribute(Qt::WA_TranslucentBackground); }
  void setLast(bool last) {
    last_ = last;
    update();
  }
  bool isLast() const { return last_; }
  // A pinned header rounds its lower corners too and draws a thin line under itself.
  void setPinned(bool pinned) {
    pinned_ = pinned;
    update();
  }
  bool isPinned() const { return pinned_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool roundBottom = last_ || pinned_;
    QRectF r = rect();
    if (roundBottom) r.adjust(0, 0, 0, -4);  // room for the shadow
    if (last_) {
      for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 12));
        p.drawRoundedRect(r.adjusted(-i * 0.4, i * 0.5, i * 0.4, i * 1.0), kRadius, kRadius);
      }
    }
    QPainterPath path;
    const qreal top = roundTop_ ? kRadius : 0;
    const qreal bottom = roundBottom ? kRadius : 0;
    path.moveTo(r.left(), r.top() + top);
    if (top) path.quadTo(r.topLeft(), QPointF(r.left() + top, r.top()));
    path.lineTo(r.right() - top, r.top());
    if (top) path.quadTo(r.topRight(), QPointF(r.right(), r.top() + top));
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom) path.quadTo(r.bottomRight(), QPointF(r.right() - bottom, r.bottom()));
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom) path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bottom));
    path.closeSubpath();
    p.fillPath(path, Qt::white);
    if (pinned_) {
      p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
      p.drawLine(QPointF(r.left() + kRadius, r.bottom() - 0.5), QPointF(r.right() - kRadius, r.bottom() - 0.5));
    }
  }

 private:
  bool roundTop_;
  bool last_ = false;
  bool pinned_ = false;
};

// A name on one line, cut with "…" when it does not fit, that answers a tap.
class ClickLabel : public ElidedLabel {
 public:
  ClickLabel(const QString& text, std::function<void()> onClick) : ElidedLabel(text), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// The collapsing header: the item's photo at 80 % over the brand yellow, the back and plus
// buttons on top.
class ExtrasHeader : public QWidget {
 public:
  ExtrasHeader(const QString& imageUrl, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("extrasHeader"));
    photo_ = new NetworkImage(this);
    photo_->setObjectName(QStringLiteral("extrasPhoto"));
    photo_->setFit(NetworkImage::Fit::Cover);
    photo_->setOpacity(0.8);
    failed_ = new QWidget(this);
    failed_->setObjectName(QStringLiteral("extrasPhotoFailed"));
    auto* column = new QVBoxLayout(failed_);
    column->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(symbolIcon(QStringLiteral("image"), 40, Qt::white));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* text = label(QStringLiteral("No se pudo cargar la imagen"), 14, Qt::white, true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    failed_->hide();
    QObject::connect(photo_, &NetworkImage::failed, failed_, [this] { failed_->show(); });
    photo_->setUrl(imageUrl);

    back = roundButton(QStringLiteral("arrow-left"), QStringLiteral("menuBack"), QStringLiteral("Regresar"));
    back->setParent(this);
    plus = roundButton(QStringLiteral("plus-lg"), QStringLiteral("sectionNew"), {});
    plus->setParent(this);
  }
  bool photoFailed() const { return !failed_->isHidden(); }
  NetworkImage* photo() const { return photo_; }
  QToolButton* back;
  QToolButton* plus;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colorAmarilloZorp); }
  void resizeEvent(QResizeEvent*) override {
    photo_->setGeometry(rect());
    failed_->setGeometry(0, 40, width(), std::max(0, height() - 40));
    back->move(8, 8);
    plus->move(width() - plus->width() - 12, 8);
  }

 private:
  NetworkImage* photo_;
  QWidget* failed_;
};

}  // namespace

RestaurantMenuDetailsPage::RestaurantMenuDetailsPage(qint64 restaurantId, RestaurantMenuItemModel item,
                                                     MenuRepositories repositories, QWidget* parent)
    : QWidget(parent), restaurantId_(restaurantId), item_(std::move(item)), provider_(repositories.extras()) {
  setObjectName(QStringLiteral("menuItemExtras"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
  setPalette(pal);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  list_ = new StickyHeaderList;
  list_->setObjectName(QStringLiteral("extrasList"));
  list_->viewport()->setAutoFillBackground(false);
  list_->widget()->setAutoFillBackground(false);
  list_->setPinnedTop(kHeaderMin);
  list_->setSectionsMargins(QMargins(14, 0, 14, 0));
  column->addWidget(list_);

  // Room for the header at its full height, then the item's description.
  auto* room = new QWidget;
  room->setFixedHeight(kHeaderMax);
  list_->addLeading(room);
  list_->addLeading(buildDescription());

  auto* header = new ExtrasHeader(NetworkImage::backendImageUrl(item_.image), list_->viewport());
  header_ = header;
  connect(header->back, &QToolButton::clicked, this, [this] {
    if (Route* r = Route::of(this)) r->navigator()->removeRoute(r);
  });
  connect(header->plus, &QToolButton::clicked, this, [this] { openNewSection(); });
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeader(); });
  connect(list_, &StickyHeaderList::pinnedChanged, this, [](QWidget* header, bool pinned) {
    if (auto* swipe = qobject_cast<SwipeRow*>(header))
      if (auto* piece = dynamic_cast<Piece*>(swipe->child())) piece->setPinned(pinned);
  });
  header_->raise();
  list_->viewport()->installEventFilter(this);
  placeHeader();

  refresh();
}

int RestaurantMenuDetailsPage::headerHeight() const { return header_->height(); }

void RestaurantMenuDetailsPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeHeader();
}

bool RestaurantMenuDetailsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) placeHeader();
  return QWidget::eventFilter(watched, event);
}

void RestaurantMenuDetailsPage::placeHeader() {
  const int scrolled = list_->verticalScrollBar()->value();
  const int h = std::clamp(kHeaderMax - scrolled, kHeaderMin, kHeaderMax);
  header_->setGeometry(0, 0, list_->viewport()->width(), h);
  header_->raise();
}

QWidget* RestaurantMenuDetailsPage::buildDescription() {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("extrasDescription"));
  auto* c = new QVBoxLayout(block);
  c->setContentsMargins(18, 14, 18, 14);
  c->setSpacing(6);
  QLabel* help = label(QStringLiteral("Aquí puedes crear los extras o items del producto seleccionado, ejemplo: elige el "
                                      "sabor de tu salsa, elige el toppping, etc.\nPara eliminar un extra o item desliza "
                                      "a la izquierda."),
                       12, kHelpGrey);
  help->setWordWrap(true);
  help->setAlignment(Qt::AlignJustify);
  c->addWidget(help);
  auto* name = new ElidedLabel(item_.name);
  name->setObjectName(QStringLiteral("extrasItemName"));
  QFont f = name->font();
  f.setPixelSize(22);
  f.setBold(true);
  name->setFont(f);
  c->addWidget(name);
  QLabel* description = label(item_.description, 14, QColor(0x42, 0x42, 0x42));
  description->setWordWrap(true);
  c->addWidget(description);
  QLabel* price = label(QStringLiteral("MXN $") + formatNumbertoCurrency(item_.price), 15, kDark, true);
  price->setObjectName(QStringLiteral("extrasItemPrice"));
  c->addWidget(price);
  return block;
}

void RestaurantMenuDetailsPage::refresh() {
  const int generation = ++generation_;
  async::fireAndForget(read(generation), QStringLiteral("getRestaurantMenuExtra"));
}

QCoro::Task<> RestaurantMenuDetailsPage::read(int generation) {
  QPointer<RestaurantMenuDetailsPage> self(this);
  ++reading_;
  std::optional<ApiResult<QList<RestaurantMenuExtraSectionModel>>> result;
  QString error;
  try {
    auto task = provider_.getRestaurantMenuExtraSection(item_.itemid, restaurantId_);
    result.emplace(co_await task);
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  if (!self) co_return;
  --reading_;
  if (generation != generation_) co_return;  // a newer read replaces this one
  answered_ = true;
  if (!result)
    showMessage(error);
  else if (result->isFailure())
    showMessage(result->failure());
  else
    showSections(result->value());
}

void RestaurantMenuDetailsPage::showMessage(const QString& text) {
  sections_.clear();
  requiredIds_.clear();
  list_->clearSections();
  QLabel* message = label(text, 16, QColor(0x42, 0x42, 0x42));
  message->setObjectName(QStringLiteral("extrasMessage"));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  message->setContentsMargins(20, 20, 20, 20);
  list_->addTrailing(message, true);
  message_ = message;
}

QString RestaurantMenuDetailsPage::message() const { return message_ ? message_->text() : QString(); }

void RestaurantMenuDetailsPage::showSections(const QList<RestaurantMenuExtraSectionModel>& sections) {
  const int scroll = list_->verticalScrollBar()->value();
  sections_ = sections;
  requiredIds_.clear();
  list_->clearSections();
  message_.clear();
  for (int i = 0; i < sections_.size(); ++i) {
    if (sections_[i].required == 1)
      requiredIds_.append(sections_[i].id);
    else
      requiredIds_.removeOne(sections_[i].id);
    list_->addSection(buildSectionHeader(i), buildSectionRows(i), 12);
  }
  // A reload after a change keeps the place the restaurant was looking at.
  if (QLayout* layout = list_->widget()->layout()) layout->activate();
  list_->verticalScrollBar()->setValue(scroll);
}

QWidget* RestaurantMenuDetailsPage::buildSectionHeader(int index) {
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  const bool active = s.active == 1;
  auto* piece = new Piece(true);
  piece->setObjectName(QStringLiteral("sectionHeader"));
  piece->setFixedHeight(60);
  auto* row = new QHBoxLayout(piece);
  row->setContentsMargins(16, 6, 10, 6);
  row->setSpacing(8);
  auto* names = new QVBoxLayout;
  names->setSpacing(1);
  auto* name = new ClickLabel(s.name, [this, index] { openSection(index); });
  name->setObjectName(QStringLiteral("sectionName"));
  QFont nf = name->font();
  nf.setPixelSize(15);
  nf.setBold(true);
  name->setFont(nf);
  QPalette np = name->palette();
  np.setColor(QPalette::WindowText, active ? kDark : kGrey);
  np.setColor(QPalette::Text, active ? kDark : kGrey);
  name->setPalette(np);
  names->addStretch(1);
  names->addWidget(name);
  if (!active) {
    QLabel* off = label(QStringLiteral("Sección deshabilitada"), 11, QColor(0xD3, 0x2F, 0x2F));
    off->setObjectName(QStringLiteral("sectionDisabled"));
    names->addWidget(off);
  }
  names->addStretch(1);
  row->addLayout(names, 1);

  const bool required = s.required == 1;
  QLabel* badge = label(required ? QStringLiteral("REQUERIDO") : QStringLiteral("OPCIONAL"), 11,
                        required ? QColor(0xE6, 0x51, 0x00) : kGrey, true);
  badge->setObjectName(QStringLiteral("sectionBadge"));
  badge->setContentsMargins(8, 3, 8, 3);
  if (required) {
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(QStringLiteral("background: rgba(249, 168, 37, 0.22); border-radius: 6px;"));
  }
  row->addWidget(badge, 0, Qt::AlignVCenter);

  auto* check = new CheckMark;
  check->setObjectName(QStringLiteral("sectionRequired"));
  check->setChecked(requiredIds_.contains(s.id));
  connect(check, &CheckMark::clicked, this, [this, index](bool v) { toggleRequired(index, v); });
  row->addWidget(check, 0, Qt::AlignVCenter);

  SwipeRow* swipe = deleteSwipe(piece, [this, index] { askDeleteSection(index); });
  swipe->setObjectName(QStringLiteral("sectionSwipe"));
  swipe->setFixedHeight(60);
  return swipe;
}

QList<QWidget*> RestaurantMenuDetailsPage::buildSectionRows(int index) {
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  QList<QWidget*> rows;
  auto* bar = new Piece(false);
  bar->setObjectName(QStringLiteral("sectionBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(16, 4, 12, s.items.isEmpty() ? 10 : 4);
  QLabel* caption = label(QStringLiteral("Elementos de la sección"), 11, kHelpGrey, true);
  QFont cf = caption->font();
  cf.setCapitalization(QFont::AllUppercase);
  caption->setFont(cf);
  barRow->addWidget(caption, 1);
  auto* add = new QPushButton(QIcon(symbolIcon(QStringLiteral("plus-lg"), 14, Qt::white)), QStringLiteral("Añadir"));
  add->setObjectName(QStringLiteral("sectionAdd"));
  add->setCursor(Qt::PointingHandCursor);
  add->setStyleSheet(QStringLiteral("QPushButton { background: #43A047; color: white; border: none; border-radius: 14px;"
                                    " padding: 5px 12px; font-size: 12px; font-weight: bold; }"
                                    "QPushButton:hover { background: #4CAF50; }"));
  connect(add, &QPushButton::clicked, this, [this, index] { openNewItem(index); });
  barRow->addWidget(add);
  bar->setLast(s.items.isEmpty());
  rows << bar;

  for (int i = 0; i < s.items.size(); ++i) {
    const RestaurantMenuExtraItemModel& e = s.items[i];
    const bool active = e.active == 1;
    auto* piece = new Piece(false);
    piece->setObjectName(QStringLiteral("extraItemRow"));
    piece->setLast(i == s.items.size() - 1);
    auto* r = new QHBoxLayout(piece);
    r->setContentsMargins(16, 8, 16, piece->isLast() ? 14 : 8);
    r->setSpacing(8);
    auto* dot = new QLabel;
    dot->setPixmap(symbolIcon(QStringLiteral("circle-fill"), 9, active ? colorAmarilloZorp : kGrey));
    r->addWidget(dot);
    QLabel* name = active ? label(new ItemName(e.name), 14, kDark)
                          : label(new ItemName(QStringLiteral("Deshabilitado - ") + e.name), 14, kGrey, false, true);
    name->setObjectName(QStringLiteral("extraItemName"));
    r->addWidget(name);
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("extraItemEdit"));
    edit->setIcon(QIcon(symbolIcon(QStringLiteral("pencil-square"), 15, active ? QColor(0x60, 0x7D, 0x8B) : kGrey)));
    edit->setAutoRaise(true);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px; }"));
    connect(edit, &QToolButton::clicked, this, [this, index, i] { openItem(index, i); });
    r->addWidget(edit);
    r->addStretch(1);
    QLabel* price = label(QStringLiteral("MXN $") + formatNumbertoCurrency(e.price), 14, active ? kDark : kGrey, true, !active);
    price->setObjectName(QStringLiteral("extraItemPrice"));
    r->addWidget(price);
    SwipeRow* swipe = deleteSwipe(piece, [this, index, i] { askDeleteItem(index, i); });
    swipe->setObjectName(QStringLiteral("extraItemSwipe"));
    rows << swipe;
  }
  return rows;
}

void RestaurantMenuDetailsPage::toggleRequired(int index, bool required) {
  if (index < 0 || index >= sections_.size()) return;
  const qint64 id = sections_[index].id;
  if (required) {
    if (!requiredIds_.contains(id)) requiredIds_.append(id);
  } else {
    requiredIds_.removeOne(id);
  }
  async::fireAndForget(sendRequired(id, required), QStringLiteral("setMenuExtraSectionRequired"));
}

QCoro::Task<> RestaurantMenuDetailsPage::sendRequired(qint64 sectionId, bool required) {
  QPointer<RestaurantMenuDetailsPage> self(this);
  auto task = provider_.setExtraSectionRequired(sectionId, required ? 1 : 0);
  co_await task;
  if (self) self->refresh();
}

RouteResult RestaurantMenuDetailsPage::openNewSection() {
  return openSectionSheet(QStringLiteral("Ingresa los datos para crear tu nuevo agrupador de extras, si no esta marcada la "
                                         "casilla de requerido, los extras serán opcionales para el usuario."),
                          0, QString(), false, 1);
}

RouteResult RestaurantMenuDetailsPage::openSection(int index) {
  if (index < 0 || index >= sections_.size()) return RouteResult::completed();
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  return openSectionSheet(QStringLiteral("Actualiza aquí los datos de tu agrupador de extras."), s.id, s.name,
                          s.required == 1, s.active);
}

RouteResult RestaurantMenuDetailsPage::openSectionSheet(const QString& instruction, qint64 sectionId, const QString& name,
                                                        bool required, qint64 active) {
  sectionSheetOpen_ = true;
  sectionName_ = name;
  sectionRequired_ = required;
  sectionActive_ = active;

  auto* sheet = new EditSheet(instruction);
  sheet->fields()->addWidget(activeSwitchRow(active == 1, [this](bool v) { sectionActive_ = v ? 1 : 0; }));
  auto* field = new SheetTextField(QStringLiteral("Sección: "),
                                   QStringLiteral("Ejemplo: Elige el sabor de tu salsa, elige el toppping, elige el "
                                                  "tamaño, etc."),
                                   QStringLiteral("El nombre de la sección es requerida"));
  field->edit()->setObjectName(QStringLiteral("sheetName"));
  field->setText(name);
  connect(field->edit(), &QLineEdit::textEdited, this, [this](const QString& t) { sectionName_ = t; });
  sheet->fields()->addWidget(field);
  auto* check = new BottomSheetCheck(required, [this](bool v) { sectionRequired_ = v; });
  check->setObjectName(QStringLiteral("sheetRequired"));
  sheet->fields()->addWidget(labelledRow(QStringLiteral("Requerido:"), check));

  QPointer<EditSheet> guard(sheet);
  connect(sheet, &EditSheet::saveClicked, this, [this, guard, sectionId] {
    async::fireAndForget(saveSection(guard, sectionId), QStringLiteral("saveMenuExtraSection"));
  });
  sheet_ = sheet;
  nameField_ = field;
  RouteResult closed = EditSheet::show(this, sheet);
  closed.then(this, [this, guard](const QVariant&) {
    if (sheet_ && sheet_ != guard) return;
    sectionSheetOpen_ = false;
    sectionName_.reset();
    sectionRequired_.reset();
  });
  return closed;
}

QCoro::Task<> RestaurantMenuDetailsPage::saveSection(QPointer<EditSheet> sheet, qint64 sectionId) {
  if (!sheet || !nameField_ || !nameField_->validate()) co_return;
  QPointer<RestaurantMenuDetailsPage> self(this);
  const int active = int(sectionActive_);
  const QString name = sectionName_.value_or(QString());
  const int required = sectionRequired_.value_or(false) ? 1 : 0;
  // A request without an answer is not caught: the sheet stays open and nothing is read.
  if (sectionId == 0) {
    auto task = provider_.createMenuExtraSection(active, name, required, prefs().getRestaurantId(), item_.itemid);
    co_await task;
  } else {
    auto task = provider_.updateMenuExtraSection(active, sectionId, name, required);
    co_await task;
  }
  if (!self) co_return;
  refresh();
  closeRouteOf(sheet);
}

RouteResult RestaurantMenuDetailsPage::openNewItem(int index) {
  if (index < 0 || index >= sections_.size()) return RouteResult::completed();
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  ItemOpening o;
  o.instruction = QStringLiteral("Crea aquí un nuevo elemento de \"") + s.name + QStringLiteral("\".");
  o.sectionId = s.id;
  return openItemSheet(o);
}

RouteResult RestaurantMenuDetailsPage::openItem(int index, int itemIndex) {
  if (index < 0 || index >= sections_.size()) return RouteResult::completed();
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  if (itemIndex < 0 || itemIndex >= s.items.size()) return RouteResult::completed();
  const RestaurantMenuExtraItemModel& e = s.items[itemIndex];
  ItemOpening o;
  o.instruction = QStringLiteral("Aquí puedes cambiar las características de tus elementos de \"") + s.name +
                  QStringLiteral("\".");
  o.sectionId = s.id;
  o.itemId = e.id;
  o.name = e.name;
  o.priceCents = std::llround(e.price * 100.0);
  o.active = e.active;
  return openItemSheet(o);
}

RouteResult RestaurantMenuDetailsPage::openItemSheet(const ItemOpening& o) {
  itemSheetOpen_ = true;
  itemName_ = o.name;
  itemPriceCents_ = o.priceCents;
  itemActive_ = o.active;

  auto* sheet = new EditSheet(o.instruction);
  sheet->fields()->addWidget(activeSwitchRow(o.active == 1, [this](bool v) { itemActive_ = v ? 1 : 0; }));
  auto* field =
      new SheetTextField(QStringLiteral("Nombre: "), QStringLiteral("Ejemplo: Papas"), QStringLiteral("El nombre es requerido"));
  field->edit()->setObjectName(QStringLiteral("sheetName"));
  field->setText(o.name);
  connect(field->edit(), &QLineEdit::textEdited, this, [this](const QString& t) { itemName_ = t; });
  sheet->fields()->addWidget(field);
  auto* money = new MoneyLineEdit;
  money->setObjectName(QStringLiteral("sheetPrice"));
  sheet->fields()->addWidget(new SheetTextField(QStringLiteral("Precio: "), QStringLiteral("0.00"), QString(), money,
                                                QStringLiteral("$ ")));
  money->setCents(o.priceCents);
  connect(money, &MoneyLineEdit::amountChanged, this, [this](qint64 cents) { itemPriceCents_ = cents; });
  sheet->fields()->addSpacing(30);

  const qint64 sectionId = o.sectionId;
  const qint64 itemId = o.itemId;
  QPointer<EditSheet> guard(sheet);
  connect(sheet, &EditSheet::saveClicked, this, [this, guard, sectionId, itemId] {
    async::fireAndForget(saveItem(guard, sectionId, itemId), QStringLiteral("saveMenuExtraItem"));
  });
  sheet_ = sheet;
  nameField_ = field;
  RouteResult closed = EditSheet::show(this, sheet);
  closed.then(this, [this, guard](const QVariant&) {
    if (sheet_ && sheet_ != guard) return;
    itemSheetOpen_ = false;
    itemName_.reset();
    itemPriceCents_.reset();
  });
  return closed;
}

QCoro::Task<> RestaurantMenuDetailsPage::saveItem(QPointer<EditSheet> sheet, qint64 sectionId, qint64 itemId) {
  if (!sheet || !nameField_ || !nameField_->validate()) co_return;
  QPointer<RestaurantMenuDetailsPage> self(this);
  const int active = int(itemActive_);
  const QString name = itemName_.value_or(QString());
  const double price = double(itemPriceCents_.value_or(0)) / 100.0;
  if (itemId == 0) {
    auto task = provider_.createMenuExtraItem(active, name, sectionId, price);
    co_await task;
  } else {
    auto task = provider_.updateMenuExtraItem(active, itemId, name, price);
    co_await task;
  }
  if (!self) co_return;
  refresh();
  closeRouteOf(sheet);
}

void RestaurantMenuDetailsPage::askDeleteSection(int index) {
  if (index < 0 || index >= sections_.size()) return;
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  const qint64 id = s.id;
  QPointer<RestaurantMenuDetailsPage> self(this);
  showDeleteDialog(this, QStringLiteral("Eliminar agrupador"),
                   QStringLiteral("Se eliminará el agrupador de extras \"") + s.name +
                       QStringLiteral("\". Ten en cuenta que puede contener elementos.\n\n¿Estás seguro de que deseas "
                                      "continuar?"),
                   [self, id](QPointer<QWidget> dialog) {
                     if (self) async::fireAndForget(self->deleteSection(id, dialog), QStringLiteral("setMenuExtraSectionDeleted"));
                   });
}

void RestaurantMenuDetailsPage::askDeleteItem(int index, int itemIndex) {
  if (index < 0 || index >= sections_.size()) return;
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  if (itemIndex < 0 || itemIndex >= s.items.size()) return;
  const RestaurantMenuExtraItemModel& e = s.items[itemIndex];
  const qint64 id = e.id;
  QPointer<RestaurantMenuDetailsPage> self(this);
  showDeleteDialog(this, QStringLiteral("Eliminar elemento"),
                   QStringLiteral("Se eliminará el elemento \"") + e.name + QStringLiteral("\" del agrupador \"") +
                       s.name + QStringLiteral("\".\n\n¿Estás seguro de que deseas continuar?"),
                   [self, id](QPointer<QWidget> dialog) {
                     if (self) async::fireAndForget(self->deleteItem(id, dialog), QStringLiteral("setMenuExtraItemDeleted"));
                   });
}

QCoro::Task<> RestaurantMenuDetailsPage::deleteSection(qint64 id, QPointer<QWidget> dialog) {
  QPointer<RestaurantMenuDetailsPage> self(this);
  // A request without an answer is not caught: the dialog stays open and nothing is read.
  auto task = provider_.deleteMenuExtraSection(id);
  co_await task;
  if (self) self->refresh();
  closeRouteOf(dialog);
}

QCoro::Task<> RestaurantMenuDetailsPage::deleteItem(qint64 id, QPointer<QWidget> dialog) {
  QPointer<RestaurantMenuDetailsPage> self(this);
  auto task = provider_.deleteMenuExtraItem(id);
  co_await task;
  if (self) self->refresh();
  closeRouteOf(dialog);
}
