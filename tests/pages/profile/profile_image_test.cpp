// The crop view's geometry (what is cut out for a drag and a zoom), the cropped file (its
// folder, name, format and size), and the logo and banner page from the pick to the upload.
#include "core/async/platform_channel.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/pages/profile/restaurant_pick_image_page.h"
#include "presentation/widgets/crop_view.h"
#include "presentation/widgets/network_image.h"
#include "pages/fakes/profile_fakes.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtEndian>

#include <zlib.h>

using namespace testing_support;
using namespace profile_fakes;

namespace {

// Four quadrants: red, green / blue, yellow.
QImage quadrants(int w, int h) {
  // The pixels of a new QImage are not set; the four rectangles below cover all of them.
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h / 2, Qt::red);
  // The right and lower parts take the remainder, so an odd size leaves no gap: 321 splits into
  // 160 and 161.
  p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
  p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
  return image;
}

// Looks at every seventh pixel each way, which is enough for flat areas: 29 x 29 points for a 200
// x 200 picture. An empty picture passes, so callers check the size first.
bool allOf(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7)
      if (image.pixelColor(x, y) != colour) return false;
  return true;
}

// Writes the bytes as they are, whatever the name's extension says; several tests count on the two
// disagreeing. Gives an empty path when the file cannot be opened.
QString writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes);
  return path;
}

// A sound PNG of w x h pixels, two bits a pixel: small on disk, past the decoder's
// allocation limit once decoded (one byte a pixel).
QByteArray hugePng(int w, int h) {
  // Builds one PNG chunk: length, four-letter type, data, checksum. The length counts the data
  // alone, so the 13 bytes of IHDR make a chunk of 4 + 4 + 13 + 4 = 25 bytes.
  auto chunk = [](const char* type, const QByteArray& data) {
    QByteArray out(4, 0);
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    QByteArray crc(4, 0);
    // The checksum covers the type and the data but not the length, which is why the two are
    // joined first.
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
                          crc.data());
    return out + crc;
  };
  // One filter byte, then four pixels to a byte, rounded up: a width of 20000 gives 1 + 5000 =
  // 5001 bytes. All zero means no filter and palette entry 0 throughout, so the same row serves
  // for every line.
  const QByteArray row(1 + (w + 3) / 4, 0);
  QByteArray scan;
  QByteArray buffer(1 << 16, 0);
  z_stream z{};
  // The fastest level: for 20000 lines about 100 MB of zeros pass through, and they shrink well at
  // any level.
  deflateInit(&z, 1);
  // Feeding a row at a time avoids holding the whole uncompressed picture in memory.
  for (int y = 0; y < h; ++y) {
    // zlib's input pointer is not const by default, but deflate only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
    z.avail_in = uInt(row.size());
    // Only the last row may finish the stream; finishing earlier would leave the later rows out.
    const int flush = y == h - 1 ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    // The output buffer can fill before the input is used up, so deflate is called again until the
    // row is consumed and, after the last row, until it reports the end of the stream.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer.data());
      z.avail_out = uInt(buffer.size());
      status = deflate(&z, flush);
      // Only the part of the buffer that was filled: its size less what deflate left free.
      scan.append(buffer.constData(), buffer.size() - qsizetype(z.avail_out));
    } while (z.avail_in > 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }
  deflateEnd(&z);
  // Width, height, depth and colour type are set below; the last three bytes stay 0 for the
  // standard compression and filtering, without interlacing.
  QByteArray header(13, 0);
  qToBigEndian<quint32>(quint32(w), header.data());
  qToBigEndian<quint32>(quint32(h), header.data() + 4);
  header[8] = 2;  // bits a pixel
  header[9] = 3;  // palette
  // The length is given because the zero bytes would otherwise end the string. Two colours are
  // enough, as the pixels all use entry 0.
  const QByteArray palette("\xFF\x00\x00\x00\x00\xFF", 6);
  // The order is fixed by the format: IHDR first, the palette before the picture data, IEND last.
  return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("PLTE", palette) + chunk("IDAT", scan) +
         chunk("IEND", {});
}

// The folders made in `dir`.
QStringList foldersIn(const QString& dir) { return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

// Nobody but the owner may do anything with it.
bool othersShutOut(const QString& path) {
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  return (QFile::permissions(path) & others) == 0;
}

bool ownerOnly(const QString& path) {
  // On a folder the execute bit is what lets its owner enter it, so all three are asked for.
  const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  return othersShutOut(path) && (QFile::permissions(path) & all) == all;
}

}  // namespace

// Starts with the geometry alone, goes on to the page's static helpers and then runs the whole
// page inside a PageHost with fake repositories and a fake file chooser. A page test builds a
// Pick, clicks "buscarLogo" or "buscarBanner", waits for the crop dialog and answers it. The fake
// user repository records each request as text in script->calls, and a successful round leaves
// two: the upload, then the account read back. Chosen pictures are kept in files_ while TEMP
// points to out_, so whatever turns up in out_ was put there by the page or planted by the test
// itself.
class ProfileImageTest : public QObject {
  Q_OBJECT

 private slots:
  // init() points TEMP at a new folder for each test, so the value from outside is kept for the
  // end.
  void initTestCase() { savedTemp_ = qgetenv("TEMP"); }
  void cleanupTestCase() { qputenv("TEMP", savedTemp_); }

  void init() {
    temp_.emplace();
    platform_.emplace();
    files_.emplace();
    out_.emplace();
    qputenv("TEMP", out_->path().toUtf8());
    // The 57 expected in the recorded uploadPhoto and getRestaurant calls comes from here.
    QCoro::waitFor(prefs().setRestaurantId(57));
  }
  void cleanup() {
    platform_.reset();
    temp_.reset();
    files_.reset();
    out_.reset();
  }

  void geometryStartsCovered() {
    // A 1000 x 500 picture under a square frame in a 600 x 460 view.
    const CropGeometry g(QSize(1000, 500), QSizeF(600, 460), 1.0);
    // 460 less a margin of 20 above and below gives 420, and (600 - 420) / 2 = 90 centres it.
    QCOMPARE(g.frame(), QRectF(90, 20, 420, 420));
    // The picture must cover the frame, so the larger of 420 / 1000 and 420 / 500 counts.
    QCOMPARE(g.scale(), 0.84);
    // The frame shows 420 / 0.84 = 500 px of the picture, starting at (1000 - 500) / 2 = 250.
    QCOMPARE(g.sourceRect(), QRect(250, 0, 500, 500));  // the middle square
    const CropGeometry banner(QSize(1600, 1100), QSizeF(600, 460), 16.0 / 11.0);
    QCOMPARE(banner.frame().width() / banner.frame().height(), 16.0 / 11.0);
    // 1600 x 1100 is 16 : 11 already, so nothing is cut off.
    QCOMPARE(banner.sourceRect(), QRect(0, 0, 1600, 1100));
  }

  void geometryDragAndZoom_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("drag");
    QTest::addColumn<QRect>("cut");
    // At zoom 1 the picture is 840 wide on screen and the frame 420, so it can move 210 either way
    // and the rest of the drag is dropped. Moving the picture right shows its left part.
    QTest::newRow("dragged right to the edge") << 1.0 << QPointF(1000, 0) << QRect(0, 0, 500, 500);
    QTest::newRow("dragged left to the edge") << 1.0 << QPointF(-1000, 0) << QRect(500, 0, 500, 500);
    // The picture is 420 high on screen, just like the frame, so a vertical drag does nothing.
    QTest::newRow("no vertical room") << 1.0 << QPointF(0, 300) << QRect(250, 0, 500, 500);
    // 500 / 2 = 250 px a side, centred at ((1000 - 250) / 2, (500 - 250) / 2) = (375, 125).
    QTest::newRow("zoom 2 in the middle") << 2.0 << QPointF(0, 0) << QRect(375, 125, 250, 250);
    // The scale is 0.84 x 2 = 1.68, so 84 on screen are 50 px of the picture: x goes from 375 to
    // 325 and y from 125 to 175, against the direction of the drag.
    QTest::newRow("zoom 2, dragged by 84") << 2.0 << QPointF(84, -84) << QRect(325, 175, 250, 250);
    QTest::newRow("zoom 2 into the top-left corner") << 2.0 << QPointF(5000, 5000) << QRect(0, 0, 250, 250);
    // The zoom stops at 8: 500 / 8 = 62.5 px a side from (468.75, 218.75), which rounds to the
    // numbers here.
    QTest::newRow("zoom capped") << 50.0 << QPointF(0, 0) << QRect(469, 219, 63, 63);
    // Below 1 the picture would no longer cover the frame, so the zoom is raised to 1.
    QTest::newRow("zoom below 1") << 0.3 << QPointF(0, 0) << QRect(250, 0, 500, 500);
  }
  void geometryDragAndZoom() {
    QFETCH(double, zoom);
    QFETCH(QPointF, drag);
    QFETCH(QRect, cut);
    CropGeometry g(QSize(1000, 500), QSizeF(600, 460), 1.0);
    g.setZoom(zoom);
    g.pan(drag);
    QCOMPARE(g.sourceRect(), cut);
    // Whatever the zoom and drag, no part of the frame may fall outside the picture, or the cut
    // would hold pixels that do not exist.
    QVERIFY(QRectF(g.imageRect()).contains(g.frame()));  // the frame stays covered
  }

  void geometryZoomKeepsThePointUnderTheCursor() {
    CropGeometry g(QSize(1000, 500), QSizeF(600, 460), 1.0);
    // Off the middle of the view on purpose: a zoom that ignored the anchor and grew from the
    // centre would move this point.
    const QPointF anchor(150, 100);
    // The point of the picture under the anchor, in picture pixels. Zooming from 1 to 3 moves the
    // offset from (-120, 20) to (-660, -140), which keeps the point in place and the frame still
    // covered.
    const QPointF before = (anchor - g.offset()) / g.scale();
    g.setZoom(3.0, anchor);
    QCOMPARE((anchor - g.offset()) / g.scale(), before);
    QCOMPARE(g.zoom(), 3.0);
  }

  void geometryFollowsTheView() {
    CropGeometry g(QSize(1000, 500), QSizeF(600, 460), 1.0);
    g.setZoom(2.0);
    g.pan(QPointF(84, -84));
    const QRect cut = g.sourceRect();
    // The smaller view has a smaller frame and scale, so offsets on screen change; the zoom and
    // the part of the picture in the frame must not.
    g.resizeView(QSizeF(340, 300));
    QCOMPARE(g.zoom(), 2.0);
    // One pixel of play for the rounding of the cut to whole pixels.
    QVERIFY(std::abs(g.sourceRect().center().x() - cut.center().x()) <= 1);
    QVERIFY(std::abs(g.sourceRect().center().y() - cut.center().y()) <= 1);
    QCOMPARE(g.sourceRect().width(), g.sourceRect().height());
  }

  // The widget by mouse: a drag and the wheel, then the cut's pixels.
  void cropViewDragAndWheel() {
    CropView view(quadrants(400, 400), 1.0);
    view.resize(600, 460);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The cut comes in the picture's own pixels: the frame is 420 on screen, yet the result is 400
    // x 400.
    QCOMPARE(view.crop().size(), QSize(400, 400));
    const QPointF centre = view.cropGeometry().frame().center();
    // Five notches of the wheel, 120 units each, with the cursor at the frame's centre so the
    // picture grows evenly around it.
    QWheelEvent wheel(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, 120 * 5), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    QVERIFY(view.zoom() > 2.0);
    const QImage middle = view.crop();
    // Past zoom 2 the cut is below 400 / 2 = 200 px, small enough to fit inside one quadrant,
    // which the drag below needs.
    QVERIFY(middle.width() < 200);
    QCOMPARE(middle.width(), middle.height());
    // Dragging the picture down and right brings its top-left quadrant under the frame.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 230));
    // Ten steps of 40 px, since a drag is followed through its moves and not only from the press
    // to the release.
    for (int i = 1; i <= 10; ++i) QTest::mouseMove(&view, QPoint(300 + 40 * i, 230 + 40 * i));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(700, 630));
    const QImage corner = view.crop();
    // Dragging must not change the zoom. The size also has to be checked before allOf, which
    // accepts an empty picture.
    QCOMPARE(corner.size(), middle.size());
    QVERIFY(allOf(corner, Qt::red));
  }

  void extensionAndName_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("extension");
    QTest::newRow("windows path") << "C:\\Imgs\\logo.PNG" << ".PNG";
    QTest::newRow("no full stop") << "/home/ana/fotos/logo" << ".jpg";
    // The last full stop belongs to the folder "juan.perez"; taking it would give ".perez\logo" as
    // the extension.
    QTest::newRow("full stop only in a folder") << "C:\\Users\\juan.perez\\logo" << ".jpg";
    QTest::newRow("last full stop") << "/srv/a.b/foto.final.jpeg" << ".jpeg";
  }
  void extensionAndName() {
    QFETCH(QString, chosen);
    QFETCH(QString, extension);
    QCOMPARE(RestaurantPickImagePage::cropExtension(chosen), extension);
    // Only the extension comes from the chosen file; its own name is left out, so "logo.PNG"
    // becomes "crop_1738329900123.PNG".
    QCOMPARE(RestaurantPickImagePage::cropFileName(chosen, 1738329900123), QStringLiteral("crop_1738329900123") + extension);
  }

  // TEMP is asked first, then TMP, and the platform's own default only when neither is set, so the
  // variables are removed one at a time.
  void folder() {
    // TMP is saved here because init() renews TEMP alone.
    const QByteArray tmp = qgetenv("TMP");
    qputenv("TEMP", "/carpeta/temp");
    qputenv("TMP", "/carpeta/tmp");
    QCOMPARE(RestaurantPickImagePage::cropFolder(), QStringLiteral("/carpeta/temp"));
    qunsetenv("TEMP");
    QCOMPARE(RestaurantPickImagePage::cropFolder(), QStringLiteral("/carpeta/tmp"));
    qunsetenv("TMP");
#ifdef Q_OS_WIN
    QCOMPARE(RestaurantPickImagePage::cropFolder(), QStringLiteral("C:\\Temp"));
#else
    QCOMPARE(RestaurantPickImagePage::cropFolder(), QDir::tempPath());
#endif
    if (!tmp.isNull()) qputenv("TMP", tmp);
  }

  void writtenInTheNamedFormat_data() {
    QTest::addColumn<QString>("extension");
    // The first bytes the encoded file must have. An empty value means that the format cannot be
    // written and encodeAs has to give no bytes.
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("png") << ".png" << QByteArray("\x89PNG");
    QTest::newRow("PNG") << ".PNG" << QByteArray("\x89PNG");
    QTest::newRow("jpg") << ".jpg" << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("JPEG") << ".JPEG" << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("bmp") << ".bmp" << QByteArray("BM");
    QTest::newRow("webp") << ".webp" << QByteArray("RIFF");
    QTest::newRow("gif: no writer") << ".gif" << QByteArray();
    QTest::newRow("heic: unknown") << ".heic" << QByteArray();
    QTest::newRow("no name") << "." << QByteArray();
  }
  void writtenInTheNamedFormat() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, magic);
    QImage image(321, 221, QImage::Format_ARGB32);
    // A fully transparent picture shows what becomes of the alpha channel in a format without one.
    image.fill(QColor(0, 0, 0, 0));  // transparent
    const QByteArray bytes = RestaurantPickImagePage::encodeAs(image, extension);
    if (magic.isEmpty()) {
      QVERIFY(bytes.isEmpty());
      return;
    }
    QVERIFY(bytes.startsWith(magic));
    // The format is found from the bytes alone, so this reads back what was really written and not
    // what the extension claims.
    const QImage back = QImage::fromData(bytes);
    QCOMPARE(back.size(), QSize(321, 221));
    // JPEG is lossy, so nearly white is enough; a transparent pixel whose alpha was merely dropped
    // would come out black.
    if (magic.startsWith('\xFF'))  // no transparency in JPEG: white, not black
      QVERIFY(back.pixelColor(10, 10).lightness() > 240);
  }

  void logoPickedCroppedAndUploaded() {
    // The capitals in ".PNG" have to survive into the crop's name, which the pattern below checks.
    const QString chosen = writeFile(files_->filePath(QStringLiteral("logo.PNG")), pngOf(quadrants(900, 600)));
    auto users = std::make_shared<FakeUserRepository>();
    // What the account holds after the upload. The page stores these paths from the account it
    // reads back, so they must end up in the preferences.
    users->account.image = QStringLiteral("/images/uploads/restaurants/57/logo-9.png");
    users->account.coverImage = QStringLiteral("/images/banner.png");
    Pick pick(*this, users, chosen);
    // Together with the time taken after the upload this brackets the number in the file's name,
    // which is in milliseconds.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    QCOMPARE(pick.host.top()->findChild<QLabel*>(QStringLiteral("cropTitle"))->text(),
             QStringLiteral("Recortar Logo del Comercio"));
    QCOMPARE(pick.host.top()->findChild<CropView*>()->aspect(), 1.0);
    QCOMPARE(platform_->fileSelector.methods(), QStringList{"openFile"});
    // A tap outside does not close the dialog.
    QTest::mouseClick(pick.host.nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(pick.host.names().last(), QStringLiteral("cropDialog"));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
    // Two calls make a complete round: the upload, then the account read back.
    QVERIFY(waitUntil([&] { return users->script->calls.size() == 2; }));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // The file is in a folder of its own under the temporary folder, open to its owner only.
    QVERIFY(QDir(out_->path()).entryList(QDir::Files).isEmpty());
    // Exactly one folder is expected, and the crop directly inside it.
    const QStringList folders = foldersIn(out_->path());
    QCOMPARE(folders.size(), 1);
    const QString folder = out_->filePath(folders.first());
    QVERIFY(ownerOnly(folder));
    const QStringList written = QDir(folder).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^crop_(\\d+)\\.PNG$")).match(written.first());
    QVERIFY2(m.hasMatch(), qPrintable(written.first()));
    QVERIFY(m.captured(1).toLongLong() >= before && m.captured(1).toLongLong() <= after);
    const QString path = folder + QLatin1Char('/') + written.first();
    QVERIFY(othersShutOut(path));  // the crop is its owner's alone
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes sent are those of the file on disk, and comparing whole lists also shows that
    // there was a single upload.
    QCOMPARE(users->uploaded, QList<QByteArray>{file.readAll()});
    QVERIFY(users->uploaded.first().startsWith("\x89PNG"));
    QImageReader reader(path);
    // The cut is as high as the picture, 600 px, with (900 - 600) / 2 = 150 px left off at each
    // side.
    QCOMPARE(reader.size(), QSize(600, 600));  // the middle square, at full resolution

    // The record holds the path, the restaurant's id and 1 for a logo; a banner is sent with 0.
    QCOMPARE(users->script->calls.first(), QStringLiteral("uploadPhoto %1 57 1").arg(path));
    QVERIFY(users->script->calls.last().startsWith(QStringLiteral("getRestaurant 57 ")));
    QCOMPARE(pick.page->logoFile(), path);
    // Waited for, as the preferences are written only after the account's reply has been handled.
    QVERIFY(waitUntil([&] { return prefs().getRestaurantProfileImg() == users->account.image; }));
    QCOMPARE(prefs().getRestaurantCoverImg(), users->account.coverImage);
    QVERIFY(waitUntil([&] { return !pick.page->logoPreview()->image().isNull(); }));
    QCOMPARE(pick.page->logoPreview()->image().size(), QSize(600, 600));

    // The folder goes with the page.
    QVERIFY(QFileInfo::exists(path));
    pick.host.nav->removeRoute(pick.host.nav->top());
    // The folder may be removed a little after the route is, so its going is waited for.
    QVERIFY(waitUntil([&] { return !QFileInfo::exists(folder); }));
    QVERIFY(foldersIn(out_->path()).isEmpty());
  }

  // A WebP logo, which the picker offers, is read, cropped, written as WebP and sent.
  void webpLogoIsCroppedAndUploaded() {
    // Without the plugin the test fails and is not skipped, so a build that cannot handle WebP is
    // noticed.
    QVERIFY2(QImageReader::supportedImageFormats().contains("webp"), "no WebP image plugin");
    QByteArray webp;
    QBuffer buffer(&webp);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(quadrants(900, 600).save(&buffer, "WEBP", 100));
    const QString chosen = writeFile(files_->filePath(QStringLiteral("logo.webp")), webp);
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return users->script->calls.size() == 2; }));
    const QString path = pick.page->logoFile();
    // The chosen file ends in .webp as well, so the path must also differ from it; otherwise a
    // failed crop that sent the chosen file would pass.
    QVERIFY2(path.endsWith(QStringLiteral(".webp")) && path != chosen, qPrintable(path));
    QCOMPARE(users->script->calls.first(), QStringLiteral("uploadPhoto %1 57 1").arg(path));
    QCOMPARE(users->uploaded.size(), 1);
    // A WebP file starts with "RIFF", four bytes of size, then "WEBP" at offset 8. Other formats
    // share the first four bytes, so both marks are checked.
    QVERIFY(users->uploaded.first().startsWith("RIFF") && users->uploaded.first().mid(8, 4) == "WEBP");
    const QImage sent = QImage::fromData(users->uploaded.first());
    QCOMPARE(sent.size(), QSize(600, 600));  // the middle square
    QVERIFY(waitUntil([&] { return !pick.page->logoPreview()->image().isNull(); }));
  }

  void bannerCropIs16to11() {
    // Picture bytes under a .jpg name, made by pngOf and not by a JPEG writer, so the format of
    // the result can only come from the name.
    const QString chosen = writeFile(files_->filePath(QStringLiteral("portada.jpg")), pngOf(quadrants(1200, 600)));
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarBanner")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    QCOMPARE(pick.host.top()->findChild<QLabel*>(QStringLiteral("cropTitle"))->text(),
             QStringLiteral("Recortar Banner del Comercio"));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return users->script->calls.size() == 2; }));
    const QString path = pick.page->bannerFile();
    QVERIFY(path.endsWith(QStringLiteral(".jpg")));
    QCOMPARE(users->script->calls.first(), QStringLiteral("uploadPhoto %1 57 0").arg(path));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));  // the name says JPEG, whatever the chosen file held
    // 600 x 16 / 11 = 872.7, rounded to 873. The 1200 px of width leave room, so the height sets
    // the size.
    QCOMPARE(reader.size(), QSize(873, 600));       // 16 : 11 of the full height
  }

  void cancelledOrFailedCropUploadsTheChosenFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("cancelled") << "logo.png";
    // The picture itself decodes and can be cropped; only writing it as .heic fails, and the page
    // then falls back to the chosen file.
    QTest::newRow("format with no writer") << "logo.heic";
  }
  void cancelledOrFailedCropUploadsTheChosenFile() {
    QFETCH(QString, name);
    const QString chosen = writeFile(files_->filePath(name), pngOf(quadrants(300, 300)));
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    // The row is told by its extension: .png cancels the dialog, .heic confirms it.
    const bool cancel = name.endsWith(QStringLiteral(".png"));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(cancel ? QStringLiteral("cancelarRecorte")
                                                                      : QStringLiteral("recortar")),
                      Qt::LeftButton);
    QVERIFY(waitUntil([&] { return users->script->calls.size() == 2; }));  // the upload, the account read back
    QCOMPARE(users->script->calls.first(), QStringLiteral("uploadPhoto %1 57 1").arg(chosen));
    // Looks for folders too: a crop that was not written must not leave an empty one behind.
    QVERIFY(QDir(out_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(pick.host.names(), QStringList{"restaurantpickimage"});
    QCOMPARE(pick.page->logoFile(), chosen);
  }

  // A camera photo past Qt's default decoding limit (128 MB, about 33 megapixels) is still a
  // picture: it is offered for cropping and sent.
  void aLargeCameraPhotoIsCroppedAndSent() {
    QImage photo(7000, 5000, QImage::Format_RGB32);  // 35 megapixels, 140 MB decoded
    photo.fill(QColor(200, 120, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(photo.save(&buffer, "JPEG", 80));
    // Frees the 140 MB before the page decodes its own copy.
    photo = QImage();
    const QString chosen = writeFile(files_->filePath(QStringLiteral("camara.jpg")), jpeg);
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    // Cancelling sends the chosen file whole, so no crop of this size has to be encoded.
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("cancelarRecorte")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !users->script->calls.isEmpty(); }));
    QCOMPARE(users->script->calls.first(), QStringLiteral("uploadPhoto %1 57 1").arg(chosen));
  }

  // Only a file that decodes as a picture is sent: anything else is named in an alert and
  // nothing goes out, whatever its name says.
  void aFileThatIsNoPictureIsNotSent_data() {
    QTest::addColumn<QString>("kind");
    // The message up to the file's name; the size message is complete, as it names no file.
    QTest::addColumn<QString>("reason");
    QTest::newRow("text named .png") << "text" << "El archivo no es una imagen: ";
    QTest::newRow("link to a private file") << "link" << "El archivo no es una imagen: ";
    QTest::newRow("corrupt JPEG") << "jpeg" << "El archivo no es una imagen: ";
    QTest::newRow("20000 x 20000 PNG") << "huge" << "La imagen es demasiado grande (20000 x 20000 px).";
  }
  void aFileThatIsNoPictureIsNotSent() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString chosen;
    if (kind == QLatin1String("text")) {
      chosen = writeFile(files_->filePath(QStringLiteral("logo.png")), "hola, no soy una imagen\n");
    } else if (kind == QLatin1String("link")) {
      const QString secret = writeFile(files_->filePath(QStringLiteral("privado.txt")), "contrasena=Sup3rS3creta\n");
      QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
      chosen = files_->filePath(QStringLiteral("logo.png"));
      // The name says .png but the bytes read through the link are text, so a check of the name
      // alone would send the private file.
      QVERIFY(QFile::link(secret, chosen));
    } else if (kind == QLatin1String("jpeg")) {
      // A sound header (its size reads) over scrambled picture data.
      QByteArray jpeg;
      QBuffer buffer(&jpeg);
      buffer.open(QIODevice::WriteOnly);
      QVERIFY(quadrants(300, 200).save(&buffer, "JPEG"));
      // FF DA marks the start of the picture data in a JPEG. What comes before it, the size
      // included, stays readable.
      const qsizetype scan = jpeg.indexOf("\xFF\xDA");
      // Leaves the first bytes after the marker and the two that close the file alone, so that
      // only the data in between is spoilt.
      for (qsizetype i = scan + 20; i < jpeg.size() - 2; ++i) jpeg[i] = char(i * 37);
      chosen = writeFile(files_->filePath(QStringLiteral("foto.jpg")), jpeg);
      // Makes sure that the size still reads, so the refusal has to come from decoding the picture
      // and not from its header.
      QCOMPARE(QImageReader(chosen).size(), QSize(300, 200));
    } else {
      chosen = writeFile(files_->filePath(QStringLiteral("grande.png")), hugePng(20000, 20000));
      // The size comes from the header without decoding, which is how a picture of 400 million
      // pixels can be measured at all.
      QCOMPARE(QImageReader(chosen).size(), QSize(20000, 20000));
    }
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarBanner")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("alert"); }));
    const QString alert = alertOf(pick.host);
    // alertOf joins title and text with " | ". Only the start is compared, since the file's name
    // may follow.
    QVERIFY2(alert.startsWith(QStringLiteral("Error al recortar | ") + reason), qPrintable(alert));
    QVERIFY(!pick.host.names().contains(QStringLiteral("cropDialog")));
    // Gives an upload that should not happen time to show up before its absence is checked.
    QTest::qWait(50);
    QVERIFY(users->script->calls.isEmpty());
    QVERIFY(QDir(out_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  }

  // The cropped file's name can be guessed, and links planted in the temporary folder under
  // every name it could take neither block the upload nor are written through.
  void aLinkPlantedAtTheCropPathIsNotFollowed() {
    // Square, so the crop at zoom 1 takes the whole picture and the upload can be compared with it
    // pixel for pixel.
    const QImage picture = quadrants(300, 300);
    const QString chosen = writeFile(files_->filePath(QStringLiteral("logo.png")), pngOf(picture));
    const QString victim = writeFile(files_->filePath(QStringLiteral("victima.txt")), "no me cambies\n");
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    // Links under every name the next ten seconds would give.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // One link for each millisecond, 10000 in all, made once the dialog is open because the name
    // takes the time at which the crop is written. The click below has to come within those ten
    // seconds.
    for (qint64 t = now; t < now + 10000; ++t)
      QVERIFY(QFile::link(victim, out_->filePath(RestaurantPickImagePage::cropFileName(chosen, t))));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return users->script->calls.size() == 2; }));
    QCOMPARE(pick.host.names(), QStringList{"restaurantpickimage"});  // no alert

    const QFileInfo sent(pick.page->logoFile());
    QCOMPARE(users->script->calls.first(), QStringLiteral("uploadPhoto %1 57 1").arg(sent.filePath()));
    QVERIFY2(QRegularExpression(QStringLiteral("^crop_\\d+\\.png$")).match(sent.fileName()).hasMatch(),
             qPrintable(sent.fileName()));
    // The crop lies one level down, in a folder of its own, where the planted names do not reach.
    QCOMPARE(QFileInfo(sent.path()).path(), out_->path());
    // The name taken was one of the planted ones, and that link is still there as it was.
    const QFileInfo planted(out_->filePath(sent.fileName()));
    // Proves that the test met its case: the name used for the crop was really taken by a link in
    // the temporary folder.
    QVERIFY(planted.isSymLink());
    QCOMPARE(planted.symLinkTarget(), victim);
    QCOMPARE(users->uploaded.size(), 1);
    // Both are brought to the same format first, as QImage's comparison depends on it.
    QCOMPARE(QImage::fromData(users->uploaded.first()).convertToFormat(QImage::Format_RGB32), picture);
    QFile target(victim);
    QVERIFY(target.open(QIODevice::ReadOnly));
    // The file behind the links has its old content, so nothing was written through them.
    QCOMPARE(target.readAll(), QByteArray("no me cambies\n"));
  }

  // The crops' folder outlives the page while an upload still reads from it, and goes with the
  // page after a refused upload too.
  void theCropFolderGoesAfterThePageAndItsUpload_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("closed during the upload") << false;
    QTest::newRow("upload refused, then closed") << true;
  }
  void theCropFolderGoesAfterThePageAndItsUpload() {
    QFETCH(bool, refused);
    const QString chosen = writeFile(files_->filePath(QStringLiteral("logo.png")), pngOf(quadrants(300, 300)));
    auto users = std::make_shared<FakeUserRepository>();
    // The fake answers 1 for an accepted upload and 0 for a refused one.
    users->uploadAnswer = refused ? 0 : 1;
    // Keeps the upload pending until the test lets it go, so the page can be closed in the middle
    // of it.
    users->holdUploads = true;
    Pick pick(*this, users, chosen);
    // Turns null when the page is deleted, which is how its end is noticed; the plain pointer in
    // Pick would dangle.
    QPointer<RestaurantPickImagePage> page = pick.page;
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return users->script->calls.size() == 1; }));
    // Both paths are taken now, as the page cannot be asked once it is closed.
    const QString file = page->logoFile();
    const QString folder = QFileInfo(file).path();
    QCOMPARE(users->script->calls.first(), QStringLiteral("uploadPhoto %1 57 1").arg(file));
    if (refused) {
      users->holdUploads = false;
      QVERIFY(waitUntil([&] { return pick.host.names().size() == 2; }));
      QCOMPARE(pick.host.names(), (QStringList{"restaurantpickimage", "alert"}));
      // The alert has to go first, or removeRoute below would take it and leave the page open.
      pick.host.nav->pop();
    }
    pick.host.nav->removeRoute(pick.host.nav->top());
    QVERIFY(waitUntil([&] { return page.isNull(); }));
    if (!refused) {
      // Time for a removal tied to the page alone to happen, so that the file still being there
      // means something.
      QTest::qWait(20);
      QVERIFY(QFileInfo::exists(file));  // still being sent
      users->holdUploads = false;
      // The round is completed without the page: the account is read back after the upload, and
      // the folder goes after that.
      QVERIFY(waitUntil([&] { return users->script->calls.size() == 2; }));
    }
    QVERIFY(waitUntil([&] { return !QFileInfo::exists(folder); }));
    QVERIFY(foldersIn(out_->path()).isEmpty());
  }

  // An upload refused, offline (both answer 0) or without an answer keeps the picture the
  // restaurant had in view, stores nothing and says so.
  void failedUploadKeepsTheOldPicture_data() {
    QTest::addColumn<bool>("logo");
    QTest::addColumn<bool>("unanswered");
    QTest::newRow("logo refused or offline") << true << false;
    QTest::newRow("logo, no answer") << true << true;
    QTest::newRow("banner refused or offline") << false << false;
    QTest::newRow("banner, no answer") << false << true;
  }
  void failedUploadKeepsTheOldPicture() {
    QFETCH(bool, logo);
    QFETCH(bool, unanswered);
    const QString oldLogo = QStringLiteral("/images/logo-57.png");
    const QString oldCover = QStringLiteral("/images/cover-57.png");
    QCoro::waitFor(prefs().setRestaurantProfileImg(oldLogo));
    QCoro::waitFor(prefs().setRestaurantCoverImg(oldCover));
    const QString chosen = writeFile(files_->filePath(QStringLiteral("nuevo.png")), pngOf(quadrants(300, 300)));
    auto users = std::make_shared<FakeUserRepository>();
    // Different from the stored pictures, so a page that read the account after a failure would be
    // caught by the preferences changing.
    users->account.image = QStringLiteral("/images/otro.png");
    users->account.coverImage = QStringLiteral("/images/otra.png");
    // The two failures take different ways: an upload named here gets no answer, while
    // uploadAnswer 0 is an answer that says no.
    if (unanswered)
      users->script->unanswered << QStringLiteral("uploadPhoto");
    else
      users->uploadAnswer = 0;
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(logo ? QStringLiteral("buscarLogo") : QStringLiteral("buscarBanner")),
                      Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().size() == 2 && pick.host.names().last() == QStringLiteral("alert"); }));
    QCOMPARE(alertOf(pick.host),
             QStringLiteral("Error al subir la imagen | No se pudo guardar la imagen. Por favor intenta nuevamente."));
    // A second call would be the account read back, which belongs to a successful upload only.
    QCOMPARE(users->script->calls.size(), 1);  // the upload, and no read of the account
    QVERIFY(users->script->calls.first().startsWith(QStringLiteral("uploadPhoto ")));
    NetworkImage* preview = logo ? pick.page->logoPreview() : pick.page->bannerPreview();
    QCOMPARE(preview->url(), NetworkImage::backendImageUrl(logo ? oldLogo : oldCover));
    // The preview may still be empty, as the old picture need not load here; what it must not show
    // is the new 300 x 300 crop.
    QVERIFY(preview->image().isNull() || preview->image().size() != QSize(300, 300));
    QVERIFY((logo ? pick.page->logoFile() : pick.page->bannerFile()).isEmpty());
    QCOMPARE(prefs().getRestaurantProfileImg(), oldLogo);
    QCOMPARE(prefs().getRestaurantCoverImg(), oldCover);
  }

  void nothingChosenOrPickerError_data() {
    QTest::addColumn<bool>("error");
    QTest::newRow("cancelled") << false;
    QTest::newRow("platform error") << true;
  }
  void nothingChosenOrPickerError() {
    QFETCH(bool, error);
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, QString());
    // Set after the Pick, whose constructor installs an answer of its own that this one replaces.
    platform_->fileSelector.setAnswer([error](const engine::MethodCall&, engine::MethodResult& r) {
      if (error)
        r.error(QStringLiteral("invalid_args"), QStringLiteral("no"));
      else
        r.success(QVariant());
    });
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarBanner")), Qt::LeftButton);
    // The chooser must have been asked first, or the checks for no effect would pass before
    // anything happened.
    QVERIFY(waitUntil([&] { return platform_->fileSelector.calls().size() == 1; }));
    QTest::qWait(50);
    QCOMPARE(pick.host.names(), QStringList{"restaurantpickimage"});
    QVERIFY(users->script->calls.isEmpty());
    QVERIFY(pick.page->bannerFile().isEmpty());
  }

  void unwritableFolderUploadsNothing() {
    const QString chosen = writeFile(files_->filePath(QStringLiteral("logo.png")), pngOf(quadrants(300, 300)));
    // A folder that does not exist, so the one for the crop cannot be made in it. Set before the
    // click, replacing the value from init().
    qputenv("TEMP", (out_->path() + QStringLiteral("/no/existe")).toUtf8());
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, chosen);
    QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
    // The dialog closes and no alert stays. Unlike a format with no writer, this failure does not
    // send the chosen file either.
    QVERIFY(waitUntil([&] { return pick.host.names().size() == 1; }));
    QTest::qWait(50);
    QVERIFY(users->script->calls.isEmpty());
  }

  void storedPicturesAndTheCamera() {
    QCoro::waitFor(prefs().setRestaurantProfileImg(QStringLiteral("/images/logo-57.png")));
    QCoro::waitFor(prefs().setRestaurantCoverImg(QStringLiteral("/images/cover-57.png")));
    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, QString());
    QCOMPARE(pick.page->logoPreview()->url(), NetworkImage::backendImageUrl(QStringLiteral("/images/logo-57.png")));
    QCOMPARE(pick.page->bannerPreview()->url(), NetworkImage::backendImageUrl(QStringLiteral("/images/cover-57.png")));
    for (const char* name : {"camaraLogo", "camaraBanner"}) {
      auto* camera = pick.page->findChild<QPushButton*>(QString::fromLatin1(name));
      QVERIFY(!camera->isEnabled());
      // A disabled button ignores the click, so the chooser must not have been asked at the end.
      QTest::mouseClick(camera, Qt::LeftButton);
    }
    QTest::qWait(30);
    QVERIFY(platform_->fileSelector.calls().empty());
  }

  // The chooser opens in the pictures folder (the home folder while there is none), then in
  // the folder the last picture came from, which the preferences keep, for as long as it is
  // there.
  void theChooserOpensWhereThePicturesAre() {
    const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    // A failing QVERIFY returns early, so the variables are put back by a guard and not by lines
    // at the end.
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", savedHome);
      qputenv("XDG_CONFIG_HOME", savedConfig);
    });
    const QString home = files_->filePath(QStringLiteral("casa"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/.config")));
    qputenv("HOME", home.toUtf8());
    // On Linux Qt reads the place of the pictures folder from a file in the configuration folder;
    // pointing it here keeps the user's own settings out.
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    const QString photos = files_->filePath(QStringLiteral("fotos del local"));
    QVERIFY(QDir().mkpath(photos));
    const QString chosen = writeFile(photos + QStringLiteral("/logo.png"), pngOf(quadrants(300, 300)));

    auto users = std::make_shared<FakeUserRepository>();
    Pick pick(*this, users, QString());
    QString answer;  // what the chooser gives: nothing, or `chosen`
    // Captured by reference, so changing `answer` later changes what the chooser gives without a
    // new handler.
    platform_->fileSelector.setAnswer([&answer](const engine::MethodCall&, engine::MethodResult& r) {
      r.success(answer.isEmpty() ? QVariant() : QVariant(answer));
    });
    // Opens the chooser and gives the folder it was told to start in. Counting the calls before
    // the click singles out the new one, and "(no call)" keeps a missing call apart from an empty
    // folder.
    auto openedIn = [&]() -> QString {
      const int before = int(platform_->fileSelector.calls().size());
      QTest::mouseClick(pick.page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
      if (!waitUntil([&] { return int(platform_->fileSelector.calls().size()) == before + 1; })) return QStringLiteral("(no call)");
      return platform_->fileSelector.calls().back().arguments.toMap().value(QStringLiteral("initialDirectory")).toString();
    };

    QCOMPARE(openedIn(), QDir::toNativeSeparators(home));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Pictures")));
    QCOMPARE(openedIn(), QDir::toNativeSeparators(home + QStringLiteral("/Pictures")));
    answer = chosen;
    // The starting folder is decided before the answer comes, so this opening still shows the
    // pictures folder; the choice counts from the next one.
    QCOMPARE(openedIn(), QDir::toNativeSeparators(home + QStringLiteral("/Pictures")));
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("cropDialog"); }));
    // Cancelling the crop does not undo the choice: the folder is remembered all the same.
    QTest::mouseClick(pick.host.top()->findChild<QPushButton*>(QStringLiteral("cancelarRecorte")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pick.host.names().last() == QStringLiteral("restaurantpickimage"); }));
    // From here on the chooser gives nothing again, so later openings bring up no dialog.
    answer.clear();
    QCOMPARE(openedIn(), QDir::toNativeSeparators(photos));
    // Kept on disk: a copy of the store's file read on its own holds the folder.
    QVERIFY(waitUntil([&] {
      // QSettings objects on the same file share what they hold in memory, so reading the store's
      // own path could show a value not yet written. A copy under another name holds only what is
      // on disk.
      const QString copy = files_->filePath(QStringLiteral("copia.ini"));
      // QFile::copy does not replace an existing file, and this condition runs at each poll.
      QFile::remove(copy);
      QFile::copy(prefs().filePath(), copy);
      return QSettings(copy, QSettings::IniFormat).value(QStringLiteral("lastPictureFolder")).toString() ==
             QDir::toNativeSeparators(photos);
    }));
    // A folder that went away no longer counts.
    QVERIFY(QDir(photos).removeRecursively());
    QCOMPARE(openedIn(), QDir::toNativeSeparators(home + QStringLiteral("/Pictures")));
  }

 private:
  // The page under test in its host, with the chooser set to answer `chosen`. The handler is
  // installed in the test's platform_, so init() must have run, and a test that wants another
  // answer sets it after building the Pick.
  struct Pick {
    Pick(ProfileImageTest& test, std::shared_ptr<FakeUserRepository> users, const QString& chosen) {
      test.platform_->fileSelector.setAnswer(
          [chosen](const engine::MethodCall&, engine::MethodResult& r) { r.success(chosen); });
      // Goes through the real provider, so the calls recorded by the fake repository are the ones
      // the app's own code makes.
      page = new RestaurantPickImagePage(prefs(), std::make_shared<RestaurantUserProvider>(users, std::make_shared<FakeOrderRepository>()));
      host.nav->push(page, QStringLiteral("restaurantpickimage"));
    }
    PageHost host;
    // Pushed onto the host's navigator, not owned here: once its route is removed this pointer
    // must not be used.
    RestaurantPickImagePage* page;
  };

  QByteArray savedTemp_;
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
  // Holds the files the tests choose from, apart from out_, so that out_ can be checked for being
  // empty.
  std::optional<QTemporaryDir> files_;
  // The folder TEMP points to during a test; it is removed with its content in cleanup().
  std::optional<QTemporaryDir> out_;
};

QTEST_MAIN(ProfileImageTest)
#include "profile_image_test.moc"
