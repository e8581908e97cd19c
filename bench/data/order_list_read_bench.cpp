// Reading a reply of 500 active orders into OrderModel rows (decoding, nesting check, parse,
// mapping) against nlohmann's bare parse of the same bytes. Prints the ratio.
//   build/bench/data/bench_order_list_read [orders] [rounds]
#include "data/datasources/order_remote_ds_impl.h"
#include "core/json/json_reader.h"

#include <QByteArray>
#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One reply as the backend writes it: a mix of texts, integers, decimals and flags.
QByteArray makeReply(int orders) {
  static const char* const names[] = {"Ana López", "Luis Pérez", "María Hernández", "José García", "Sofía Ramírez"};
  // ordered_json keeps the keys in the order they are set below, so the reply's bytes are the same
  // on each start with the same number of orders.
  nlohmann::ordered_json data = nlohmann::ordered_json::array();
  for (int i = 0; i < orders; ++i) {
    nlohmann::ordered_json o;
    o["name"] = names[i % 5];
    o["image"] = "users/" + std::to_string(1000 + i) + ".png";
    o["id"] = 120000 + i;
    // The minute runs from 10 to 59 and so always has two digits: order 0 gets 13:10:11, order 49
    // gets 13:59:11 and order 50 starts over at 13:10:11.
    o["created"] = "2025-01-05 13:" + std::to_string(10 + i % 50) + ":11";
    o["price"] = 85.5 + i % 200;
    // One order in three has a number here and the others null, so the reader meets both kinds for
    // the same key.
    o["rider_tip"] = i % 3 == 0 ? nlohmann::ordered_json(20) : nlohmann::ordered_json(nullptr);
    o["raduvere_fee"] = "15.00";
    o["wallet_payment"] = 0;
    o["hotel_accepted"] = i % 3;
    o["delivery"] = i % 4 != 0 ? 1 : 0;
    o["assigned"] = i % 2;
    o["payment_method_id"] = i % 2 == 0 ? 0 : 2;
    data.push_back(o);
  }
  nlohmann::ordered_json reply;
  reply["data"] = data;
  const std::string s = reply.dump();
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Times each call of f on its own and sorts the times, so a few slow rounds do not move the
// result. With 300 rounds it returns element 150 of the sorted times.
template <typename F>
double medianMicros(int rounds, F f) {
  std::vector<double> t;
  t.reserve(rounds);
  for (int i = 0; i < rounds; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    const auto b = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int orders = argc > 1 ? std::atoi(argv[1]) : 500;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 300;
  const QByteArray reply = makeReply(orders);

  // Both lambdas add the size of their result to this volatile, which keeps the compiler from
  // dropping the work as unused.
  volatile std::size_t sink = 0;
  auto bare = [&] {
    const auto j = nlohmann::json::parse(reply.constData(), reply.constData() + reply.size());
    sink = sink + j["data"].size();
  };
  auto read = [&] {
    const auto list = OrderRemoteDSImpl::readOrderList(jsonread::parseReply(reply, "application/json"));
    sink = sink + static_cast<std::size_t>(list.size());
  };
  for (int i = 0; i < 20; ++i) {  // warm up
    bare();
    read();
  }
  const double tBare = medianMicros(rounds, bare);
  const double tRead = medianMicros(rounds, read);
  std::printf("orders: %d, reply: %lld bytes, rounds: %d (medians)\n", orders, static_cast<long long>(reply.size()), rounds);
  std::printf("bare nlohmann parse:       %8.1f us\n", tBare);
  std::printf("read into OrderModel rows: %8.1f us\n", tRead);
  std::printf("ratio read / bare parse:   %8.2fx (goal: at most 1.50x)\n", tRead / tBare);
  // The reading time beyond the bare parse, in units of that parse: with 100 us bare and 150 us
  // read, the ratio above is 1.50x and this one 0.50x.
  std::printf("mapping alone / bare parse: %7.2fx\n", (tRead - tBare) / tBare);
  return 0;
}
