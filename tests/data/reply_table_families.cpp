// Reply rows of the menu, extras, schedule, hours, rating, address, location, coupon, benefit
// and payment families: their departures from the common mapping, their reads and their errors.
#include "reply_table.h"

namespace {

// Repeats the helper of reply_table.cpp. Both sit in anonymous namespaces, so the two definitions
// do not clash when linked.
ScriptedReply reply(int status, QByteArray body) { return ScriptedReply::json(status, std::move(body)); }

QCoro::Task<QString> categories(DataEnv& e) { co_return summary(co_await e.menus->getRestaurantMenu(57)); }
QCoro::Task<QString> createCategory(DataEnv& e) {
  co_return summary(co_await e.menus->createMenuHeader(1, QString(), QStringLiteral("Postres"), 57));
}
QCoro::Task<QString> categoryOn(DataEnv& e) { co_return summary(co_await e.menus->setMenuActive(201, 1)); }
QCoro::Task<QString> items(DataEnv& e) { co_return summary(co_await e.menuItems->getRestaurantMenu(201, 57)); }
// Creates the file first, so that the rows for a 201, a 400 and being offline fail for that reason
// and not for want of a file.
QCoro::Task<QString> itemPhoto(DataEnv& e) {
  const QString path = e.writeFile(QStringLiteral("taco.png"), "PNG");
  co_return QString::number(co_await e.menuItems->uploadPhoto(1001, path));
}
// Builds a path inside the test directory without writing anything there, so opening the file has
// to fail. Creating a file of that name in the environment would break the row that uses this.
QCoro::Task<QString> missingPhoto(DataEnv& e) {
  co_return QString::number(co_await e.menuItems->uploadPhoto(1001, e.dir.filePath(QStringLiteral("no-existe.png"))));
}
QCoro::Task<QString> sections(DataEnv& e) { co_return summary(co_await e.extras->getRestaurantMenuExtraSection(1001, 57)); }
QCoro::Task<QString> sectionRequired(DataEnv& e) { co_return summary(co_await e.extras->setExtraSectionRequired(3001, 1)); }
QCoro::Task<QString> scheduleOnOff(DataEnv& e) { co_return summary(co_await e.menuSchedules->setTimingDayOnOff(601, 1)); }
// The optional is left without a value, so the call names no day, where storeHours below names
// "Lunes".
QCoro::Task<QString> storeSchedule(DataEnv& e) {
  const std::optional<QString> wholeWeek;
  co_return summary(co_await e.menuSchedules->setTimingDay(0, wholeWeek, 57, 201, QStringLiteral("09:00:00"),
                                                           QStringLiteral("12:00:00"), 1));
}
QCoro::Task<QString> storeHours(DataEnv& e) {
  co_return summary(co_await e.timing->setTimingDay(QStringLiteral("Lunes"), 57, QStringLiteral("09:00:00"),
                                                    QStringLiteral("18:00:00")));
}
QCoro::Task<QString> dayHours(DataEnv& e) {
  co_return summary(co_await e.timing->getTimingByDayRestaurantId(QStringLiteral("Lunes"), 57));
}
QCoro::Task<QString> dayOff(DataEnv& e) {
  co_return summary(co_await e.timing->setTimingDayOff(QStringLiteral("Lunes"), 57, 1));
}
QCoro::Task<QString> reviews(DataEnv& e) { co_return summary(co_await e.ratings->getRating(57)); }
QCoro::Task<QString> addressPage(DataEnv& e) { co_return summary(co_await e.addresses->getAddressbyUserId(301, 0)); }
QCoro::Task<QString> deleteAddress(DataEnv& e) { co_return summary(co_await e.addresses->deleteAddress(901)); }
QCoro::Task<QString> location(DataEnv& e) { co_return summary(co_await e.location->getRestaurantLocation(57)); }
QCoro::Task<QString> couponList(DataEnv& e) { co_return summary(co_await e.coupons->getCouponsbyRestaurantId(57)); }
QCoro::Task<QString> closeCoupon(DataEnv& e) { co_return summary(co_await e.coupons->closeCoupon(71)); }
QCoro::Task<QString> couponUses(DataEnv& e) { co_return summary(co_await e.couponUsed->getCouponUsed(71)); }
// Passes a restaurant name, which the filter compares with the commerce of a row. The name must
// differ from "Otro" for the malformed row below to be one that the filter would drop.
QCoro::Task<QString> customerBenefits(DataEnv& e) {
  co_return summary(co_await e.benefits->getBenefits(3, QStringLiteral("user"), QStringLiteral("Taquería El Fogón")));
}
// The null name is the point of this wrapper: it makes rows without a commerce the matching ones.
QCoro::Task<QString> benefitsWithoutName(DataEnv& e) {
  co_return summary(co_await e.benefits->getBenefits(3, QStringLiteral("rider"), QString()));
}
QCoro::Task<QString> deleteBenefit(DataEnv& e) { co_return summary(co_await e.benefits->deleteBenefits(41)); }
QCoro::Task<QString> paymentInfo(DataEnv& e) { co_return summary(co_await e.paymentInfo->getPaymentInfo(3)); }
QCoro::Task<QString> transaction(DataEnv& e) {
  co_return summary(co_await e.transactions->createTransaction(57, QStringLiteral("pi_1"),
                                                               QStringLiteral("2025-03-31 18:05:09"), 845.5));
}
// One text fills all ten billing fields, since the rows using this look at whether the request was
// sent and with what status, not at its content.
QCoro::Task<QString> invoice(DataEnv& e) {
  const QString x = QStringLiteral("x");
  co_return summary(co_await e.transactions->billingRequest(57, x, x, x, x, x, x, x, x, x, x));
}

}  // namespace

// Appends to the caller's vector and leaves the rows already there alone. Each row owns its
// replies and outcome, so nothing refers to the local strings after the return.
void addFamilyReplyRows(std::vector<ReplyRow>& t) {
  // These three texts are the common mapping: no connection, a 400, and another status than 200. A
  // row that spells out its own outcome instead shows a departure, a value read or a task error.
  const QString offline = QStringLiteral("fail:Actualmente no tienes conexion a internet");
  const QString noData = QStringLiteral("fail:No se encontraron datos");
  const QString server = QStringLiteral("fail:Error de servidor");

  // ---- menus
  t.push_back({"categories: empty list", true, categories, {reply(200, R"({"data":[]})")}, "ok:0 []", 1});
  // An id in quotes is not converted to a number; the whole list fails because of one field.
  t.push_back({"categories: id as a text", true, categories, {reply(200, R"({"data":[{"id":"12"}]})")}, "error:format", 1});
  // 3.0 is a whole number, but it is written as a decimal, and an index must be written as an
  // integer.
  t.push_back({"categories: index with a fraction", true, categories, {reply(200, R"({"data":[{"index":3.0}]})")},
               "error:format", 1});
  // The reader looks for the fields at the top level of the reply. Here they lie one level down,
  // so id 208 and the name "Postres" are not found and the record keeps zeros and an empty name,
  // still as a success.
  t.push_back({"new category only under data: a record of defaults", true, createCategory,
               {reply(200, R"({"data":{"id":208,"name":"Postres"}})")}, "ok:#0  active 0 items 0 index 0", 1});
  // Missing fields fall back to defaults, but a reply that is a list has no place to look for them
  // and ends the task.
  t.push_back({"new category reply not an object", true, createCategory, {reply(200, "[]")}, "error:format", 1});
  t.push_back({"new category 400", true, createCategory, {reply(400, "")}, noData, 1});
  t.push_back({"category switch 500", true, categoryOn, {reply(500, "")}, server, 1});
  t.push_back({"offline: category switch", false, categoryOn, {}, offline, 0});
  t.push_back({"items: price as a text", true, items, {reply(200, R"({"data":[{"price":"120"}]})")}, "error:format", 1});
  // The inner [] is an element of the list, a list itself, so it cannot be read as an item. An
  // empty outer list would be fine.
  t.push_back({"items: element not an object", true, items, {reply(200, R"({"data":[[]]})")}, "error:format", 1});
  t.push_back({"item photo 201", true, itemPhoto, {reply(201, "")}, "0", 1});
  t.push_back({"item photo 400", true, itemPhoto, {reply(400, "")}, "0", 1});
  t.push_back({"offline: item photo", false, itemPhoto, {}, "0", 0});
  // The failure comes while reading the file, before anything is sent: no reply is scripted and
  // the count is 0. It is neither a transport nor a format error, hence "error:other".
  t.push_back({"item photo that cannot be read", true, missingPhoto, {}, "error:other", 0});
  // A section must bring its items list; a missing one is not taken as "no items", and neither is
  // the null in the next row.
  t.push_back({"sections: section without items", true, sections, {reply(200, R"({"data":[{"id":1}]})")},
               "error:format", 1});
  t.push_back({"sections: items null", true, sections, {reply(200, R"({"data":[{"id":1,"items":null}]})")},
               "error:format", 1});
  // The section itself is well formed. A wrong type two levels down still fails the whole reply,
  // so no partly read section is returned.
  t.push_back({"sections: extra item price as a text", true, sections,
               {reply(200, R"({"data":[{"id":1,"items":[{"price":"5"}]}]})")}, "error:format", 1});
  t.push_back({"section required 400", true, sectionRequired, {reply(400, "")}, noData, 1});

  // ---- schedules and opening hours: the truth of "data"
  t.push_back({"schedule switch: data 0", true, scheduleOnOff, {reply(200, R"({"data":0})")}, "ok:false", 1});
  // A missing "data" reads as false, like 0, where most list and record reads here end with a
  // format error.
  t.push_back({"schedule switch: no data", true, scheduleOnOff, {reply(200, "{}")}, "ok:false", 1});
  // Neither the text "1" nor, in the next row, the JSON value true counts as true. Both give false
  // without an error.
  t.push_back({"schedule switch: data as a text", true, scheduleOnOff, {reply(200, R"({"data":"1"})")}, "ok:false", 1});
  t.push_back({"schedule switch: data true", true, scheduleOnOff, {reply(200, R"({"data":true})")}, "ok:false", 1});
  // The leniency covers the value of "data" only; the reply itself must still parse as JSON.
  t.push_back({"schedule switch: not JSON", true, scheduleOnOff, {reply(200, "OK")}, "error:format", 1});
  t.push_back({"schedule switch 400", true, scheduleOnOff, {reply(400, "")}, noData, 1});
  t.push_back({"stored schedule: data null", true, storeSchedule, {reply(200, R"({"data":null})")}, "error:format", 1});
  // A stored schedule does not come as a list, while stored hours, further down, do not come as a
  // single object. The two replies differ in shape, so their readers cannot be swapped.
  t.push_back({"stored schedule: data a list", true, storeSchedule, {reply(200, R"({"data":[{"id":1}]})")},
               "error:format", 1});
  t.push_back({"offline: stored schedule", false, storeSchedule, {}, offline, 0});
  // The stored record is taken from the list, and an empty list has none to give, so this is an
  // error and not an empty result.
  t.push_back({"stored hours: empty list", true, storeHours, {reply(200, R"({"data":[]})")}, "error:format", 1});
  t.push_back({"stored hours: data an object", true, storeHours, {reply(200, R"({"data":{"day":"Lunes"}})")},
               "error:format", 1});
  t.push_back({"stored hours 500", true, storeHours, {reply(500, "")}, server, 1});
  t.push_back({"day hours: data null", true, dayHours, {reply(200, R"({"data":null})")}, "error:format", 1});
  t.push_back({"day off: data 0", true, dayOff, {reply(200, R"({"data":0})")}, "ok:false", 1});

  // ---- ratings
  t.push_back({"review time too short", true, reviews, {reply(200, R"({"data":[{"created":"2024-03-05"}]})")},
               "error:format", 1});
  // A rating must be a number: "5" is refused although it would convert without loss.
  t.push_back({"review stars as a text", true, reviews, {reply(200, R"({"data":[{"star":"5"}]})")}, "error:format", 1});
  t.push_back({"offline: reviews", false, reviews, {}, offline, 0});

  // ---- addresses and location: strict coordinates, first-element reads
  t.push_back({"address without coordinates", true, addressPage, {reply(200, R"({"data":[{"id":5,"lat":null}]})")},
               "ok:1 [#5  0,0 default 0]", 1});
  // 19 is an integer in JSON, and a coordinate must be written with a decimal part. In the row
  // above, a null latitude and an absent longitude both become 0 instead.
  t.push_back({"address latitude as an integer", true, addressPage, {reply(200, R"({"data":[{"id":5,"lat":19}]})")},
               "error:format", 1});
  // An address carries its zip as text, whereas a location carries it as a number, as the location
  // rows below show. Using one reader for both would break one of them.
  t.push_back({"address zip as a number", true, addressPage, {reply(200, R"({"data":[{"zip":72000}]})")},
               "error:format", 1});
  t.push_back({"deleted address: empty list", true, deleteAddress, {reply(200, R"({"data":[]})")}, "error:format", 1});
  // The deletion answers with a list, so a bare object is refused even though it holds an id.
  t.push_back({"deleted address: data an object", true, deleteAddress, {reply(200, R"({"data":{"id":1}})")},
               "error:format", 1});
  t.push_back({"deleted address 400", true, deleteAddress, {reply(400, "")}, noData, 1});
  t.push_back({"offline: address page", false, addressPage, {}, offline, 0});
  // Absent fields become 0, which gives latitude 0 and zip 0 beside the longitude -98.5 that was
  // sent.
  t.push_back({"location without latitude or zip", true, location,
               {reply(200, R"({"data":{"restaurant_id":57,"long":-98.5}})")}, "ok:57 0,-98.5  0", 1});
  // A latitude left out is printed as 0, yet a latitude written as 0 is an integer and fails.
  t.push_back({"location latitude 0", true, location, {reply(200, R"({"data":{"lat":0}})")}, "error:format", 1});
  t.push_back({"location zip as a text", true, location, {reply(200, R"({"data":{"zip":"72000"}})")}, "error:format", 1});

  // ---- coupons
  t.push_back({"coupon discount with a fraction", true, couponList, {reply(200, R"({"data":[{"discount":12.5}]})")},
               "error:format", 1});
  // Closing a coupon expects one object, the reverse of deleting an address, so the same list
  // shape is an error here.
  t.push_back({"closed coupon: data a list", true, closeCoupon, {reply(200, R"({"data":[{"id":71}]})")},
               "error:format", 1});
  t.push_back({"closed coupon 500", true, closeCoupon, {reply(500, "")}, server, 1});
  t.push_back({"coupon uses: empty list", true, couponUses, {reply(200, R"({"data":[]})")}, "ok:0 []", 1});
  t.push_back({"offline: coupon uses", false, couponUses, {}, offline, 0});

  // ---- benefits: the role filter reads every row before dropping any
  t.push_back({"benefits: a malformed row the filter would drop", true, customerBenefits,
               {reply(200, R"({"data":[{"id":1,"commerce":"Otro","tax_id":"3"}]})")}, "error:format", 1});
  // With an empty name, row 1 matches because its commerce is empty as well, and row 2 is dropped
  // because "Otro" is not empty. Both have the role asked for, so the commerce alone decides and
  // one row remains.
  t.push_back({"benefits: no restaurant name keeps rows without commerce", true, benefitsWithoutName,
               {reply(200, R"({"data":[{"id":1,"role":"rider"},{"id":2,"commerce":"Otro","role":"rider"}]})")},
               "ok:1 [#1  rider ]", 1});
  // Like the deleted address, the deleted benefit is read from a list that must have an element.
  t.push_back({"deleted benefit: empty list", true, deleteBenefit, {reply(200, R"({"data":[]})")}, "error:format", 1});
  t.push_back({"benefits 400", true, customerBenefits, {reply(400, "")}, noData, 1});
  t.push_back({"offline: benefits", false, customerBenefits, {}, offline, 0});

  // ---- payment information and transactions
  t.push_back({"payment information 400", true, paymentInfo, {reply(400, "")}, noData, 1});
  t.push_back({"payment information without data", true, paymentInfo, {reply(200, "{}")}, "error:format", 1});
  // The id is read from "transaction_id" at the top level. An "id" under "data" does not replace
  // it, nor does the right name at the wrong level in the next row.
  t.push_back({"transaction id missing", true, transaction, {reply(200, R"({"data":{"id":9}})")}, "error:format", 1});
  t.push_back({"transaction id only under data", true, transaction, {reply(200, R"({"data":{"transaction_id":9}})")},
               "error:format", 1});
  t.push_back({"transaction id as a text", true, transaction, {reply(200, R"({"transaction_id":"9"})")},
               "error:format", 1});
  // The largest signed 64-bit integer must come through digit for digit. Passing it through a
  // double, which holds 53 significant bits, would round it to 9223372036854775808.
  t.push_back({"transaction id 2^63-1", true, transaction, {reply(200, R"({"transaction_id":9223372036854775807})")},
               "ok:9223372036854775807", 1});
  // One more than the signed maximum is refused instead of being wrapped to a negative id or
  // rounded.
  t.push_back({"transaction id 2^63", true, transaction, {reply(200, R"({"transaction_id":9223372036854775808})")},
               "error:format", 1});
  // This value fits an unsigned 64-bit integer, and a plain cast to signed would turn it into -1,
  // so fitting in 64 bits is not enough.
  t.push_back({"transaction id 2^64-1", true, transaction, {reply(200, R"({"transaction_id":18446744073709551615})")},
               "error:format", 1});
  t.push_back({"transaction 400", true, transaction, {reply(400, "")}, noData, 1});
  // The body holds a valid id, but a 201 is not a 200, so the id is not read and the call reports
  // a server failure.
  t.push_back({"transaction 201", true, transaction, {reply(201, R"({"transaction_id":9})")}, server, 1});
  t.push_back({"offline: transaction", false, transaction, {}, offline, 0});
  // The reply is neither a failure nor a parse error: this call hands the status to its caller and
  // leaves the judgement there.
  t.push_back({"invoice request: status reported, body unread", true, invoice, {reply(500, "<html>")}, "sent:500", 1});
  t.push_back({"offline: invoice request", false, invoice, {}, "not sent", 0});
  // ---- offline, the families not covered above: nothing is sent
  t.push_back({"offline: sections", false, sections, {}, offline, 0});
  t.push_back({"offline: day off", false, dayOff, {}, offline, 0});
  t.push_back({"offline: location", false, location, {}, offline, 0});
  t.push_back({"offline: coupon list", false, couponList, {}, offline, 0});
  t.push_back({"offline: payment information", false, paymentInfo, {}, offline, 0});
  t.push_back({"offline: items", false, items, {}, offline, 0});

  // Even a call that ignores the body needs a status to report. When the connection closes without
  // one, the task ends with an error instead of "sent:".
  t.push_back({"invoice request without an answer", true, invoice,
               {ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer),
                ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer)},
               "error:transport", -1});
}
