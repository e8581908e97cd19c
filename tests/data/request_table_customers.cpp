// Request rows of the address, restaurant-location, coupon, benefit, payment-information and
// transaction families.
#include "request_table.h"

namespace {

// Wraps a fixture in a reply with status 200. The name is read as Latin-1, so keep fixture names
// plain ASCII. Like okBody, it has internal linkage, which lets the menu table define helpers of
// the same names without a clash at link time.
ScriptedReply ok(const char* fixtureName) { return ScriptedReply::json(200, fixture(QString::fromLatin1(fixtureName))); }
// Replies with status 200 and the given bytes as they stand. Nothing here checks that they are
// JSON, and the billingRequest row depends on that.
ScriptedReply okBody(QByteArray body) { return ScriptedReply::json(200, std::move(body)); }

// An array of one address, shared by two rows that read it differently: the text search reports a
// list of one, setDefaultAddress the single address #901. A changed figure here has to be changed
// in both outcomes.
const char* const kOneAddress =
    R"({"data":[{"id":901,"street":"Av. Reforma 1520","lat":19.0451,"long":-98.2067,"defaultAddress":1,"user_id":301}]})";

}  // namespace

// Each push fills a RequestRow by position: name, call, expected requests, replies, outcome. A
// row's index in the table follows from the order of the pushes. The lambdas capture nothing and
// take the environment by reference, so it must stay alive until the returned task has finished.
// Outcomes are built from the scripted reply, so they often differ from the arguments; the
// arguments show up in the expected body instead.
void addCustomerRows(std::vector<RequestRow>& t) {
  // ---- saved addresses
  t.push_back({"createAddress",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 AddressModel a;
                 a.id = 77;  // not sent
                 a.street = QStringLiteral("Av. Juárez 2915");
                 a.apartment = QStringLiteral("Casa 2");
                 a.city = QStringLiteral("Puebla");
                 a.state = QStringLiteral("Puebla");
                 a.zip = QStringLiteral("72160");
                 a.country = QStringLiteral("México");
                 // The whole number 19 must be written as 19.0 in the request body, while the
                 // summary prints the 19.0 of the reply as 19.
                 a.lat = 19;
                 // Sent under the key "long", not under the field's own name.
                 a.lng = -98.2233;
                 a.instructions = QStringLiteral("Alejandro Morales");
                 // Sent as 0. The reply has no defaultAddress at all, and the outcome still says
                 // default 0, so a missing key has to read as 0.
                 a.defaultAddress = 0;
                 a.userId = 301;
                 // Becomes contact_phone, which comes last in the expected body, after zip; the
                 // keys before it are in alphabetical order.
                 a.contactPhone = QStringLiteral("2224447766");
                 // The outcome shows #924, the id in the reply, and not the 77 set on the model
                 // above.
                 co_return summary(co_await e.addresses->createAddress(a));
               },
               {{"POST", "/address/createAddress",
                 R"({"apartment":"Casa 2","city":"Puebla","country":"México","defaultAddress":0,"instructions":"Alejandro Morales","lat":19.0,"long":-98.2233,"state":"Puebla","street":"Av. Juárez 2915","user_id":301,"zip":"72160","contact_phone":"2224447766"})"}},
               {okBody(R"({"data":{"id":924,"street":"Av. Juárez 2915","lat":19.0,"long":-98.2233,"user_id":301}})")},
               "ok:#924 Av. Juárez 2915 19,-98.2233 default 0"});
  // The second argument is the number of rows to skip. The page size is not passed in: the
  // operation adds limit 10 itself, so 20 asks for the third page of ten.
  t.push_back({"getAddressbyUserId",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.addresses->getAddressbyUserId(301, 20));
               },
               {{"POST", "/address/getAddressbyUserId", R"({"user_id":301,"skip":20,"limit":10})"}},
               {ok("addresses.json")},
               "ok:2 [#901 Av. Reforma 1520, Col. Centro 19.0451,-98.2067 default 1; #902 Calle 14 Sur 3102 19,-98 default 0]"});
  // Same paging as the plain list, with the search text added to the body. Skip 0 must still be
  // written out.
  t.push_back({"getAddressbyUserIdandText",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.addresses->getAddressbyUserIdandText(301, QStringLiteral("reforma"), 0));
               },
               {{"POST", "/address/getAddressbyUserIdandText", R"({"user_id":301,"text":"reforma","skip":0,"limit":10})"}},
               {okBody(kOneAddress)},
               "ok:1 [#901 Av. Reforma 1520 19.0451,-98.2067 default 1]"});
  // The reply is the same two-address list that getAddressbyUserId reads. A single address is
  // expected, so the first entry, #901, is reported even though 902 was the id sent.
  t.push_back({"deleteAddress",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.addresses->deleteAddress(902)); },
               {{"POST", "/address/deleteAddress", R"({"id":902})"}},
               {ok("addresses.json")},
               "ok:#901 Av. Reforma 1520, Col. Centro 19.0451,-98.2067 default 1"});
  t.push_back({"setDefaultAddress",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Address id first, then user id. Both are plain numbers, so swapping them would
                 // still compile; the expected body is what pins 901 to id and 301 to user_id.
                 co_return summary(co_await e.addresses->setDefaultAddress(901, 301));
               },
               {{"POST", "/address/setDefaultAddress", R"({"id":901,"user_id":301})"}},
               {okBody(kOneAddress)},
               "ok:#901 Av. Reforma 1520 19.0451,-98.2067 default 1"});

  // ---- restaurant location
  t.push_back({"getRestaurantLocation",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.location->getRestaurantLocation(57));
               },
               {{"POST", "/restaurantlocation/getRestaurantLocation", R"({"restaurant_id":57})"}},
               {ok("location.json")},
               "ok:57 19.0433,-98.1981 Puebla 72000"});
  t.push_back({"setRestaurantLocation",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // City, restaurant id, latitude, longitude. The operation fills the remaining
                 // keys itself: a single dot for state, country and street, and the number 0 for
                 // zip. The outcome shows latitude 19.0433 and zip 72000 because those come from
                 // the fixture.
                 co_return summary(co_await e.location->setRestaurantLocation(QStringLiteral("Puebla"), 57, 19, -98.1981));
               },
               {{"POST", "/restaurantlocation/setRestaurantLocation",
                 R"({"restaurant_id":57,"lat":19.0,"long":-98.1981,"city":"Puebla","state":".","country":".","street":".","zip":0})"}},
               {ok("location.json")},
               "ok:57 19.0433,-98.1981 Puebla 72000"});

  // ---- coupons
  t.push_back({"createCoupon",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // After the code come the discount (30), the expiry date, the user limit (40) and
                 // the visible flag (1). The type "Ambos" is not an argument; the operation adds
                 // it. The date goes out without a time, while the fixture's date carries
                 // 23:59:59.
                 co_return summary(co_await e.coupons->createCoupon(57, QStringLiteral("VERANO30"), 30,
                                                                    QStringLiteral("2025-07-31"), 40, 1));
               },
               {{"POST", "/restaurantcoupon/createCoupon",
                 R"({"restaurant_id":57,"coupon_code":"VERANO30","discount":30,"expire_date":"2025-07-31","type":"Ambos","limit_users":40,"visible":1})"}},
               {ok("coupon.json")},
               "ok:#75 VERANO30 30% 2025-07-31T23:59:59 Ambos limit 40 visible 1"});
  t.push_back({"updateCoupon",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The first argument is the coupon's id here, not the restaurant's as in
                 // createCoupon, and the body has no restaurant_id. The outcome shows coupon #75
                 // because the create, update, delete and close rows share one fixture.
                 co_return summary(co_await e.coupons->updateCoupon(71, QStringLiteral("FOGON15"), 15,
                                                                    QStringLiteral("2025-08-31"), 100, 0));
               },
               {{"POST", "/restaurantcoupon/updateCoupon",
                 R"({"id":71,"coupon_code":"FOGON15","discount":15,"expire_date":"2025-08-31","type":"Ambos","limit_users":100,"visible":0})"}},
               {ok("coupon.json")},
               "ok:#75 VERANO30 30% 2025-07-31T23:59:59 Ambos limit 40 visible 1"});
  // The coupons are expected with #74 before #71, and a limit of 0 is printed as it is.
  t.push_back({"getCouponsbyRestaurantId",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.coupons->getCouponsbyRestaurantId(57));
               },
               {{"POST", "/restaurantcoupon/getCouponsbyRestaurantId", R"({"restaurant_id":57})"}},
               {ok("coupons.json")},
               "ok:2 [#74 AMIGOS25 25% 2025-02-14T23:59:59 Ambos limit 10 visible 0; "
               "#71 FOGON10 10% 2025-01-31T23:59:59 Ambos limit 0 visible 0]"});
  t.push_back({"deleteCoupon",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.coupons->deleteCoupon(74)); },
               {{"POST", "/restaurantcoupon/deleteCoupon", R"({"id":74})"}},
               {ok("coupon.json")},
               "ok:#75 VERANO30 30% 2025-07-31T23:59:59 Ambos limit 40 visible 1"});
  // The body has the same shape as deleteCoupon's, a lone id, and the reply is the same too. The
  // path is what tells the two operations apart.
  t.push_back({"closeCoupon",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.coupons->closeCoupon(72)); },
               {{"POST", "/restaurantcoupon/closeCoupon", R"({"id":72})"}},
               {ok("coupon.json")},
               "ok:#75 VERANO30 30% 2025-07-31T23:59:59 Ambos limit 40 visible 1"});
  // The path says getCouponsUsedById, unlike the method's name. The second use, 10131/71, has no
  // date, which leaves the space before the closing bracket in the outcome.
  t.push_back({"getCouponUsed",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.couponUsed->getCouponUsed(71)); },
               {{"POST", "/couponused/getCouponsUsedById", R"({"coupon_id":71})"}},
               {ok("coupon_uses.json")},
               "ok:2 [10137/71 2025-01-10T14:09:45.000Z; 10131/71 ]"});

  // ---- benefits
  t.push_back({"getBenefits (customers: only the restaurant's own)",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The restaurant's name is not sent; it filters the reply afterwards. Case is
                 // ignored, accented letters included, so #41 and #42 stay. The whole name has to
                 // match: #44 drops out for its final full stop, #43 for another name and #45 for
                 // an empty one.
                 co_return summary(co_await e.benefits->getBenefits(3, QStringLiteral("user"),
                                                                    QStringLiteral("Taquería El Fogón")));
               },
               {{"POST", "/benefits/getBenefits", R"({"tax_id":3,"role":"user"})"}},
               {ok("benefits.json")},
               "ok:2 [#41 Taquería El Fogón user 2025-02-05T23:59:59; #42 TAQUERÍA EL FOGÓN user 2025-02-01]"});
  // Same fixture and same name as the row above, but the role "hotel" switches the filter off and
  // all five benefits come back. The role that counts is the argument, since the benefits listed
  // still say "user".
  t.push_back({"getBenefits (businesses: every row)",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.benefits->getBenefits(3, QStringLiteral("hotel"),
                                                                    QStringLiteral("Taquería El Fogón")));
               },
               {{"POST", "/benefits/getBenefits", R"({"tax_id":3,"role":"hotel"})"}},
               {ok("benefits.json")},
               "ok:5 [#41 Taquería El Fogón user 2025-02-05T23:59:59; #42 TAQUERÍA EL FOGÓN user 2025-02-01; "
               "#43 Pizzería Don Nico user ; #44 Taquería El Fogón. user ; #45  user ]"});
  // The reply is the full list, and the first benefit in it, #41, is reported rather than the
  // deleted 43.
  t.push_back({"deleteBenefits",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.benefits->deleteBenefits(43)); },
               {{"POST", "/benefits/deleteBenefits", R"({"id":43})"}},
               {ok("benefits.json")},
               "ok:#41 Taquería El Fogón user 2025-02-05T23:59:59"});
  t.push_back({"setBenefit",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Nearly all arguments are strings, so a swapped pair would compile; the expected
                 // body shows where each one lands. The two null strings go out as "" for image
                 // and cover, not as JSON null. The coordinates are strings here and stay quoted,
                 // unlike those of setRestaurantLocation.
                 co_return summary(co_await e.benefits->setBenefit(
                     QStringLiteral("Refresco gratis"), QStringLiteral("Taquería El Fogón"), QStringLiteral("2221234567"),
                     QString(), QStringLiteral("2025-03-31"), 0, QString(), QStringLiteral("19.0433"),
                     QStringLiteral("-98.1981"), QStringLiteral("Puebla"), QStringLiteral("rider"), 3));
               },
               {{"POST", "/benefits/setBenefit",
                 R"({"id":0,"tax_id":3,"role":"rider","commerce":"Taquería El Fogón","benefit":"Refresco gratis","image":"","cover":"","other_field":"Puebla","contact":"2221234567","lat":"19.0433","long":"-98.1981","expire_date":"2025-03-31"})"}},
               {ok("benefit.json")},
               "ok:#46 Taquería El Fogón rider 2025-03-31"});

  // ---- payment information and transactions
  t.push_back({"getPaymentInfo",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.paymentInfo->getPaymentInfo(3)); },
               {{"POST", "/taxpaymentinfo/getPaymentInfo", R"({"tax_id":3})"}},
               {ok("payment_info.json")},
               "ok:1 tax 3 Zorp Raduvere Puebla S.A. de C.V.|"});
  t.push_back({"createTransaction",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The timestamp is used twice, at the end of the note and as last_created. The
                 // amount 350 is written as 350.0. The zero rider_user_id, pay_via and type are
                 // added by the operation.
                 co_return summary(co_await e.transactions->createTransaction(
                     57, QStringLiteral("pi_demo_123"), QStringLiteral("2025-03-31 18:05:09"), 350));
               },
               {{"POST", "/transaction/createTransaction",
                 R"({"restaurant_id":57,"rider_user_id":0,"note":"Pago de comisiones, con fecha de corte 2025-03-31 18:05:09","amount":350.0,"pay_via":"stripe","type":"restaurant","stripe_payment":"pi_demo_123","last_created":"2025-03-31 18:05:09"})"}},
               {okBody(R"({"transaction_id":88,"data":{"id":88}})")},
               "ok:88"});
  t.push_back({"billingRequest",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The amount is a string and is sent quoted, which keeps the final zero of
                 // 845.50. Of the two e-mail arguments, the fourth goes to email_facturacion and
                 // the tenth to correoFacturacion. The outcome holds only the status, 200, so a
                 // reply that cannot be parsed does no harm.
                 co_return summary(co_await e.transactions->billingRequest(
                     57, QStringLiteral("Taquería El Fogón"), QStringLiteral("845.50"), QStringLiteral("facturas@elfogon.mx"),
                     QStringLiteral("FOG010101AB1"), QStringLiteral("El Fogón SA de CV"), QStringLiteral("Av. Carranza 1500"),
                     QStringLiteral("72000"), QStringLiteral("Puebla"), QStringLiteral("contador@elfogon.mx"),
                     QStringLiteral("601 - General de Ley Personas Morales")));
               },
               {{"POST", "/transaction/billingRequest",
                 R"({"restaurant_id":57,"name":"Taquería El Fogón","amount":"845.50","email_facturacion":"facturas@elfogon.mx","rfc":"FOG010101AB1","razon_social":"El Fogón SA de CV","direccion":"Av. Carranza 1500","cp":"72000","ciudad":"Puebla","correoFacturacion":"contador@elfogon.mx","regimen":"601 - General de Ley Personas Morales"})"}},
               {okBody("not even JSON")},
               "sent:200"});
}
