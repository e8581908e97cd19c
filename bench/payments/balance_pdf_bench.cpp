// The balance export of a cut with many orders, timed from the backend's reply in memory to
// the PDF file written: the reply's JSON read into the summary, the document laid out and
// saved to bytes, the file written and flushed. Prints the median and the page count.
//   build/bench/payments/bench_balance_pdf [orders] [rounds]
#include "core/assets.h"
#include "core/json/json_reader.h"
#include "data/models/payment_summary_model_impl.h"
#include "presentation/pages/payments/balance_pdf_export.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds the reply once from the order index alone, so runs with the same count parse the same
// bytes. Only the details and the service counts follow `orders`; the money totals are constants.
QByteArray makeReply(int orders) {
  nlohmann::ordered_json details = nlohmann::ordered_json::array();
  for (int i = 0; i < orders; ++i) {
    nlohmann::ordered_json d;
    d["restaurant_id"] = 57;
    d["order"] = 100000 + i;
    d["subtotal"] = 85.5 + i % 400;
    // Stays a tenth of the subtotal: for i = 10 they are 9.55 and 95.5. Both start over after 400
    // orders.
    d["comision"] = 8.55 + (i % 400) / 10.0;
    // Days run from 10 to 27, so the number always has two digits and needs no zero padding.
    d["created"] = "2025-01-" + std::to_string(10 + i % 18) + "T13:02:11.000Z";
    details.push_back(d);
  }
  nlohmann::ordered_json data;
  data["restaurant_id"] = 57;
  data["restaurant_name"] = "Taquería El Fogón";
  data["total_servicios"] = orders + 12;
  data["servicios"] = orders;
  data["servicios_tarjeta"] = orders / 3;
  // Subtracting instead of dividing again keeps card and cash adding up to `orders`: 5000 gives
  // 1666 and 3334.
  data["servicios_efectivo"] = orders - orders / 3;
  data["ingreso"] = 812345.5;
  data["ingreso_tarjeta"] = 270781.0;
  data["ingreso_efectivo"] = 541564.5;
  data["comision"] = 81234.55;
  data["IVA_de_comision"] = 12997.53;
  data["monto_tarjeta"] = 290000.0;
  data["retencion_ISR"] = 2707.81;
  data["retencion_IVA"] = 21662.48;
  data["impuestoaplicable"] = 1;
  data["canceledorders"] = 12;
  data["totalcanceledorders"] = 3120.0;
  data["details"] = details;
  nlohmann::ordered_json reply;
  reply["data"] = data;
  return QByteArray::fromStdString(reply.dump());
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QGuiApplication, which picks its platform plugin when constructed. A
  // value already set in the environment is kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  const int orders = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;
  const QByteArray reply = makeReply(orders);
  QFile logoFile(assetPath(QStringLiteral("lib/src/assets/logo.png")));
  if (!logoFile.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "the logo asset is missing\n");
    return 1;
  }
  // Read before the loop, so loading the logo is not part of the measured time.
  const QByteArray logo = logoFile.readAll();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("CORTE AL_ 2026-12-14 16_05_09.pdf"));
  const QString title = QStringLiteral("CORTE AL: 2026-12-14 16:05:09");

  std::vector<double> ms;
  int pages = 0;
  qint64 bytes = 0;
  // With rounds = 30 the body runs 32 times and the last 30 are recorded.
  for (int r = 0; r < rounds + 2; ++r) {
    const auto start = std::chrono::steady_clock::now();
    const jsonread::Json json = jsonread::Json::parse(reply.constData(), reply.constData() + reply.size());
    const PaymentSummaryModel summary = PaymentSummaryModelImpl::fromJson(json.at("data"));
    const balance_pdf::Document doc = balance_pdf::write(title, &summary, logo);
    QFile out(path);
    // Each round overwrites the same path. The size comparison catches a short write as well as an
    // error, and the flush hands QFile's buffer to the system within the timed span, without
    // forcing it onto the disk.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(doc.bytes) != doc.bytes.size() || !out.flush()) {
      std::fprintf(stderr, "the file cannot be written\n");
      return 1;
    }
    out.close();
    const auto end = std::chrono::steady_clock::now();
    if (r >= 2) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());  // two warm-up rounds
    pages = doc.pages;
    bytes = doc.bytes.size();
  }
  // Sorting puts the minimum first and the maximum last. The median is the element at size / 2, so
  // for 30 samples the 16th smallest.
  std::sort(ms.begin(), ms.end());
  std::printf("orders %d, reply %lld bytes, %d rounds\n", orders, static_cast<long long>(reply.size()), rounds);
  std::printf("PDF: %d pages, %lld bytes\n", pages, static_cast<long long>(bytes));
  std::printf("reply in memory -> file written: min %.1f ms, median %.1f ms, max %.1f ms (goal: under 250 ms)\n", ms.front(),
              ms[ms.size() / 2], ms.back());
  return 0;
}
