// Request rows of the menu, extras, menu schedule, opening-hours and rating families.
#include "request_table.h"

namespace {

// Turns a fixture into a reply with status 200, for rows whose operation reads data back. The name
// is read as Latin-1, so it should be plain ASCII.
ScriptedReply ok(const char* fixtureName) { return ScriptedReply::json(200, fixture(QString::fromLatin1(fixtureName))); }
// Replies with status 200 and exactly these bytes. Rows use it for short inline JSON, and also for
// an empty or non-JSON body where the status alone must decide success.
ScriptedReply okBody(QByteArray body) { return ScriptedReply::json(200, std::move(body)); }

}  // namespace

// Rows are appended in the order written, and that order gives them their index in the table. Two
// method names occur on more than one service, getRestaurantMenu and setTimingDay, so their rows
// carry a suffix in brackets to keep the names distinct. The operations add several fixed values
// that no call passes in, such as limit 1000 for the category list or rows 0 to 15 for getRating;
// a change to one of them in a service has to be repeated in the body here.
void addMenuRows(std::vector<RequestRow>& t) {
  // ---- menu categories
  t.push_back({"getRestaurantMenu (categories)",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.menus->getRestaurantMenu(57)); },
               {{"POST", "/restaurant/getRestaurantMenuHeaders",
                 R"({"restaurant_id":57,"include_no_actives":1,"skip":0,"limit":1000})"}},
               {ok("menu_categories.json")},
               "ok:3 [#201 Tacos active 1 items 1 index 1; #206 Especiales active 0 items 0 index 2; "
               "#207 Sin datos active 0 items 0 index 0]"});
  t.push_back({"createMenuHeader",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The description comes before the name. Its quotes must be escaped in the JSON;
                 // the expected body is a raw string, so the backslashes there are real bytes of
                 // the request. The picture text "sin foto", has_menu_item 0 and index 1000 are
                 // added by the operation, and the index 7 in the outcome comes from the fixture.
                 co_return summary(co_await e.menus->createMenuHeader(1, QStringLiteral("Hechos en \"casa\""),
                                                                      QStringLiteral("Postres"), 57));
               },
               {{"POST", "/restaurant/createMenuHeader",
                 R"({"restaurant_id":57,"image":"sin foto","name":"Postres","description":"Hechos en \"casa\"","active":1,"has_menu_item":0,"index":1000})"}},
               {ok("menu_category.json")},
               "ok:#208 Postres active 1 items 0 index 7"});
  t.push_back({"updateMenuHeader",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The third argument is has_menu_item and the fourth the category's id. Unlike
                 // createMenuHeader, the update sends an empty image, and it sends no
                 // restaurant_id.
                 co_return summary(co_await e.menus->updateMenuHeader(0, QStringLiteral("De maíz"), 1, 201,
                                                                      QStringLiteral("Tacos")));
               },
               {{"POST", "/restaurant/updateMenuHeader",
                 R"({"id":201,"image":"","name":"Tacos","description":"De maíz","active":0,"has_menu_item":1,"index":0})"}},
               {ok("menu_category.json")},
               "ok:#208 Postres active 1 items 0 index 7"});
  // The reply is not JSON and the outcome is still true, so the operation must not try to parse
  // it. The keys are in camel case here, unlike the restaurant_menu_id of the next row.
  t.push_back({"setMenuActive",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.menus->setMenuActive(201, 0)); },
               {{"POST", "/restaurant/setMenuActive", R"({"restaurantMenuId":201,"isActive":0})"}},
               {okBody("not JSON")},
               "ok:true"});
  t.push_back({"setOrderRestaurantMenu",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Restaurant, category, new position: three plain numbers whose order only the
                 // body can confirm. An empty reply body counts as success.
                 co_return summary(co_await e.menus->setOrderRestaurantMenu(57, 201, 3));
               },
               {{"POST", "/restaurant/setOrderRestaurantMenu",
                 R"({"restaurant_id":57,"restaurant_menu_id":201,"index_to_set":3})"}},
               {okBody("")},
               "ok:true"});
  // The request goes to setMenuDeleted. Unlike setMenuActive, this operation reads the reply and
  // reports the category in it, which is the fixture's #208 and not the 206 that was sent.
  t.push_back({"deleteMenuHeader",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.menus->deleteMenuHeader(206)); },
               {{"POST", "/restaurant/setMenuDeleted", R"({"restaurantMenuId":206})"}},
               {ok("menu_category.json")},
               "ok:#208 Postres active 1 items 0 index 7"});

  // ---- menu items
  t.push_back({"getRestaurantMenu (items)",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Category first, then restaurant. This path returns the items, while the method
                 // of the same name on the category service uses getRestaurantMenuHeaders. The
                 // body asks for inactive items too, and the outcome keeps them: #1002 and #1003
                 // are listed with active 0. Prices are printed with two decimals, 0.00 for the
                 // item without one.
                 co_return summary(co_await e.menuItems->getRestaurantMenu(201, 57));
               },
               {{"POST", "/restaurant/getRestaurantMenu",
                 R"({"restaurant_id":57,"restaurantMenuId":201,"textFilterRestaurantMenu":"","skip":0,"limit":1000,"include_no_actives":1})"}},
               {ok("menu_items.json")},
               "ok:3 [#1001 Taco al pastor 22.50 active 1; #1002 Taco de suadero 120.00 active 0; "
               "#1003 Taco sin precio 0.00 active 0]"});
  t.push_back({"createMenuItem",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Active flag, description, name, category, price. The whole price 85 must be
                 // written as 85.0. The reply is an empty object, so the result is a plain success
                 // with no id of the new item.
                 co_return summary(co_await e.menuItems->createMenuItem(1, QStringLiteral("Con piña"),
                                                                        QStringLiteral("Gringa"), 201, 85));
               },
               {{"POST", "/restaurant/createMenuItem",
                 R"({"name":"Gringa","description":"Con piña","price":85.0,"image":"sin foto","active":1,"restaurant_menu_id":201,"out_of_order":0})"}},
               {okBody("{}")},
               "ok:true"});
  t.push_back({"updateMenuItem",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The item's id sits between the description and the name. Neither the image nor
                 // the category is part of the body, so an update does not send them.
                 co_return summary(co_await e.menuItems->updateMenuItem(0, QStringLiteral("Con piña"), 1001,
                                                                        QStringLiteral("Taco al pastor"), 22.5));
               },
               {{"POST", "/restaurant/updateMenuItem",
                 R"({"id":1001,"name":"Taco al pastor","description":"Con piña","price":22.5,"active":0})"}},
               {okBody("{}")},
               "ok:true"});
  // The two keys follow different styles, restaurant_menu_item_id and isActive, and both must be
  // sent exactly so.
  t.push_back({"setMenuItemActive",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.menuItems->setMenuItemActive(1001, 1));
               },
               {{"POST", "/restaurant/setMenuItemActive", R"({"restaurant_menu_item_id":1001,"isActive":1})"}},
               {okBody("{}")},
               "ok:true"});
  t.push_back({"setOrderRestaurantMenuItem",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Here the first id is the category, where setOrderRestaurantMenu starts with the
                 // restaurant. Position 0 is a real value and must appear in the body.
                 co_return summary(co_await e.menuItems->setOrderRestaurantMenuItem(201, 1002, 0));
               },
               {{"POST", "/restaurant/setOrderRestaurantMenuItem",
                 R"({"restaurant_menu_id":201,"restaurant_menu_item_id":1002,"index_to_set":0})"}},
               {okBody("{}")},
               "ok:true"});
  // Sent to setMenuItemDeleted under restaurant_menu_item_id, where deleting a category uses
  // restaurantMenuId.
  t.push_back({"deleteMenuItem",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.menuItems->deleteMenuItem(1003)); },
               {{"POST", "/restaurant/setMenuItemDeleted", R"({"restaurant_menu_item_id":1003})"}},
               {okBody("{}")},
               "ok:true"});
  t.push_back({"uploadPhoto (item)",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The upload needs a real file, so one with seven known bytes is written first.
                 // Those bytes reappear in the img part, and the filename there is only taco.jpg,
                 // without the folders of the path.
                 const QString path = e.writeFile(QStringLiteral("taco.jpg"), "JPGDATA");
                 // The result is a number and not a model, so it skips summary() and the outcome
                 // is just "1", even though the reply is not JSON. The request is a PUT with three
                 // parts in fixed order: id, folderPath, img. Lines end in CRLF and an empty line
                 // parts the headers from the content, as multipart requires.
                 co_return QString::number(co_await e.menuItems->uploadPhoto(1001, path));
               },
               {{"PUT", "/image/menu",
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n1001\r\n"
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"folderPath\"\r\n\r\n1\r\n"
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"img\"; filename=\"taco.jpg\"\r\n"
                 "Content-Type: application/octet-stream\r\n\r\nJPGDATA\r\n--BOUNDARY--\r\n"}},
               {okBody("not JSON")},
               "1"});

  // ---- extras
  t.push_back({"getRestaurantMenuExtraSection",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Item first, then restaurant, and the item's key is "itemid". Each section is
                 // reported with its options in round brackets; #3002 has none, which must give
                 // empty brackets and not an error.
                 co_return summary(co_await e.extras->getRestaurantMenuExtraSection(1001, 57));
               },
               {{"POST", "/restaurant/getRestaurantMenuExtra", R"({"restaurant_id":57,"itemid":1001,"include_no_actives":1})"}},
               {ok("menu_extras.json")},
               "ok:2 [#3001 Salsa required 1 active 1 (Salsa verde 0.0,Salsa de habanero 5.0,Sin salsa 0.0 off); "
               "#3002 Extras required 0 active 0 ()]"});
  t.push_back({"createMenuExtraSection",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The numbers after the name end with the restaurant (57) and the item (1001)
                 // that the section belongs to. Both flags are 1, so active and required are both
                 // 1 in the body.
                 co_return summary(co_await e.extras->createMenuExtraSection(1, QStringLiteral("Tortilla"), 1, 57, 1001));
               },
               {{"POST", "/restaurant/createMenuExtraSection",
                 R"({"name":"Tortilla","restaurant_id":57,"active":1,"restaurant_menu_item_id":1001,"required":1,"out_of_order":0})"}},
               {okBody("{}")},
               "ok:true"});
  t.push_back({"updateMenuExtraSection",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Only the section's own id is sent, with neither restaurant nor item. The
                 // operation still adds out_of_order 0, as it does on creation.
                 co_return summary(co_await e.extras->updateMenuExtraSection(0, 3001, QStringLiteral("Salsas"), 0));
               },
               {{"POST", "/restaurant/updateMenuExtraSection",
                 R"({"id":3001,"name":"Salsas","active":0,"required":0,"out_of_order":0})"}},
               {okBody("{}")},
               "ok:true"});
  // The body is not read: a reply that is not JSON is still a success.
  t.push_back({"setExtraSectionRequired",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.extras->setExtraSectionRequired(3002, 1));
               },
               {{"POST", "/restaurant/setMenuExtraSectionRequired", R"({"id":3002,"required":1})"}},
               {okBody("OK")},
               "ok:true"});
  // The key is restaurantMenuExtraSectionId, although setExtraSectionRequired names the same
  // section with a plain id.
  t.push_back({"deleteMenuExtraSection",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.extras->deleteMenuExtraSection(3002)); },
               {{"POST", "/restaurant/setMenuExtraSectionDeleted", R"({"restaurantMenuExtraSectionId":3002})"}},
               {okBody("{}")},
               "ok:true"});
  t.push_back({"createMenuExtraItem",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // 3001 is the section that receives the option and 15 its price, written as 15.0.
                 co_return summary(co_await e.extras->createMenuExtraItem(1, QStringLiteral("Salsa de mango"), 3001, 15));
               },
               {{"POST", "/restaurant/createMenuExtraItem",
                 R"({"name":"Salsa de mango","price":15.0,"active":1,"restaurant_menu_extra_section_id":3001,"out_of_order":0})"}},
               {okBody("{}")},
               "ok:true"});
  t.push_back({"updateMenuExtraItem",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // 4003 is the option's own id. The section is not sent, so this call cannot move
                 // an option to another one.
                 co_return summary(co_await e.extras->updateMenuExtraItem(0, 4003, QStringLiteral("Habanero"), 5.5));
               },
               {{"POST", "/restaurant/updateMenuExtraItem", R"({"id":4003,"name":"Habanero","price":5.5,"active":0})"}},
               {okBody("{}")},
               "ok:true"});
  // Takes the option's id under restaurantMenuExtraItemId, not under the plain id that
  // updateMenuExtraItem uses.
  t.push_back({"deleteMenuExtraItem",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.extras->deleteMenuExtraItem(4003)); },
               {{"POST", "/restaurant/setMenuExtraItemDeleted", R"({"restaurantMenuExtraItemId":4003})"}},
               {okBody("{}")},
               "ok:true"});

  // ---- menu schedules
  t.push_back({"getTimingByRestaurantMenuId",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Restaurant first, then category, the reverse of the item list's
                 // getRestaurantMenu. A schedule whose day prints as '' has no weekday; the
                 // whole-week row further down shows the same output for a null day.
                 co_return summary(co_await e.menuSchedules->getTimingByRestaurantMenuId(57, 201));
               },
               {{"POST", "/restaurantmenuschedules/getTimingByRestaurantMenuId", R"({"restaurant_id":57,"restaurant_menu_id":201})"}},
               {ok("menu_schedules.json")},
               "ok:3 [#601 '' 13:00:00-23:00:00 active 1; #602 'Sabado' 12:00:00-20:00:00 active 0; "
               "#603 '' 09:00:00-12:00:00 active 1]"});
  t.push_back({"setTimingDay (menu schedule, one weekday)",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The day is optional because a schedule may apply to one weekday or to the whole
                 // week. This row covers the case with a value, which goes out as a plain JSON
                 // string.
                 const std::optional<QString> day = QStringLiteral("Sabado");
                 // The leading 0 is the schedule's id, sent when there is none yet; the reply then
                 // brings the real one, 610. The keys avaible_at and avaible_to are spelled this
                 // way in both the request and the reply, so the spelling must stay.
                 co_return summary(co_await e.menuSchedules->setTimingDay(0, day, 57, 201, QStringLiteral("12:00:00"),
                                                                          QStringLiteral("20:00:00"), 1));
               },
               {{"POST", "/restaurantmenuschedules/setTimingDay",
                 R"({"id":0,"day":"Sabado","restaurant_id":57,"restaurant_menu_id":201,"avaible_at":"12:00:00","avaible_to":"20:00:00","active":1})"}},
               {okBody(R"({"data":{"id":610,"restaurant_id":57,"restaurant_menu_id":201,"day":"Sabado","avaible_at":"12:00:00","avaible_to":"20:00:00","active":1}})")},
               "ok:#610 'Sabado' 12:00:00-20:00:00 active 1"});
  t.push_back({"setTimingDay (menu schedule, whole week)",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // An empty optional. It must be sent as JSON null, neither left out nor written
                 // as "", and the null that comes back is printed as ''.
                 const std::optional<QString> wholeWeek;
                 // The same path as the row above, but with the id 601 of an existing schedule,
                 // which the reply returns unchanged. The final 0 is the active flag.
                 co_return summary(co_await e.menuSchedules->setTimingDay(601, wholeWeek, 57, 201,
                                                                          QStringLiteral("13:00:00"),
                                                                          QStringLiteral("22:00:00"), 0));
               },
               {{"POST", "/restaurantmenuschedules/setTimingDay",
                 R"({"id":601,"day":null,"restaurant_id":57,"restaurant_menu_id":201,"avaible_at":"13:00:00","avaible_to":"22:00:00","active":0})"}},
               {okBody(R"({"data":{"id":601,"restaurant_id":57,"restaurant_menu_id":201,"day":null,"avaible_at":"13:00:00","avaible_to":"22:00:00","active":0}})")},
               "ok:#601 '' 13:00:00-22:00:00 active 0"});
  t.push_back({"setTimingDayOnOff",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Sends the schedule's id and the flag only, so times and weekday need not be
                 // known. The reply holds a number instead of a schedule, and the result is a
                 // plain true.
                 co_return summary(co_await e.menuSchedules->setTimingDayOnOff(601, 0));
               },
               {{"POST", "/restaurantmenuschedules/setTimingDayOnOff", R"({"id":601,"active":0})"}},
               {okBody(R"({"data":1})")},
               "ok:true"});
  t.push_back({"deleteTiming",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.menuSchedules->deleteTiming(601)); },
               {{"POST", "/restaurantmenuschedules/deleteTiming", R"({"id":601})"}},
               {okBody(R"({"data":1})")},
               "ok:true"});

  // ---- opening hours
  t.push_back({"getTimingByRestaurantId",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.timing->getTimingByRestaurantId(57)); },
               {{"POST", "/restauranttiming/getTimingByRestaurantId", R"({"restaurant_id":57})"}},
               {ok("timings.json")},
               "ok:3 [Lunes 13:00:00-22:00:00; _Martes 13:00:00-22:00:00; Miercoles 00:00:00-00:00:00]"});
  t.push_back({"getTimingByDayRestaurantId",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The day is the first argument but the second key in the body. The data of the
                 // reply is a single object here, not an array.
                 co_return summary(co_await e.timing->getTimingByDayRestaurantId(QStringLiteral("Lunes"), 57));
               },
               {{"POST", "/restauranttiming/getTimingByDayRestaurantId", R"({"restaurant_id":57,"day":"Lunes"})"}},
               {okBody(R"({"data":{"day":"Lunes","opening_time":"13:00:00","closing_time":"22:00:00","restaurant_id":57}})")},
               "ok:Lunes 13:00:00-22:00:00"});
  t.push_back({"setTimingDay (opening hours)",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // Opening hours have no id: the weekday and the restaurant name the entry,
                 // followed by opening and closing time. The reply holds an array, and its first
                 // entry must be the one reported. The second, "Otro", has no times, so picking it
                 // would change the outcome.
                 co_return summary(co_await e.timing->setTimingDay(QStringLiteral("Lunes"), 57, QStringLiteral("09:00:00"),
                                                                   QStringLiteral("18:00:00")));
               },
               {{"POST", "/restauranttiming/setTimingDay",
                 R"({"day":"Lunes","restaurant_id":57,"opening_time":"09:00:00","closing_time":"18:00:00"})"}},
               {okBody(R"({"data":[{"day":"Lunes","opening_time":"09:00:00","closing_time":"18:00:00","restaurant_id":57},{"day":"Otro"}]})")},
               "ok:Lunes 09:00:00-18:00:00"});
  t.push_back({"setTimingDayOff",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The last argument is sent as "online", so the 0 here goes out as online 0. No
                 // times are sent, and the reply's number gives a plain true.
                 co_return summary(co_await e.timing->setTimingDayOff(QStringLiteral("Martes"), 57, 0));
               },
               {{"POST", "/restauranttiming/setTimingDayOff", R"({"day":"Martes","restaurant_id":57,"online":0})"}},
               {okBody(R"({"data":1})")},
               "ok:true"});

  // ---- ratings
  t.push_back({"getRating",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.ratings->getRating(57)); },
               {{"POST", "/restaurantrating/getRestaurantReviews", R"({"restaurant_id":57,"startedrow":0,"endedrow":15})"}},
               {ok("reviews.json")},
               "ok:3 [5 '¡Los mejores tacos de Puebla!' 2024-03-05T18:22:41; 3 'Tardó un poco' 2024-03-04 13:05:00; 0 '' ]"});
}
