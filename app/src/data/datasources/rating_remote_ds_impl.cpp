/*
 * Asks the backend for one fixed window of a restaurant's reviews and maps the "data" list of the
 * reply to models. The caller chooses the restaurant but cannot page further.
 */
#include "data/datasources/rating_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/rating_model_impl.h"

using namespace jsonread;

RatingRemoteDSImpl::RatingRemoteDSImpl(std::shared_ptr<backend::BackendApi> api) : api_(std::move(api)) {}

QCoro::Task<ApiResult<QList<RatingModel>>> RatingRemoteDSImpl::getRating(qint64 restaurantId) {
  // Holds the BackendApi for the whole call, should this object be destroyed while waiting.
  auto api = api_;
  // The rows are fixed: 0 to 15 as the backend counts and orders them.
  const QByteArray body =
      JsonBody().integer("restaurant_id", restaurantId).integer("startedrow", 0).integer("endedrow", 15).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurantrating/getRestaurantReviews"), body);
  co_return backend::mapReply<QList<RatingModel>>(reply, [](const Json& r) {
    return list(requireObject(r, "reviews reply"), "data", &RatingModelImpl::fromJson);
  });
}
