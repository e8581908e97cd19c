// A cookie jar that keeps nothing: no Set-Cookie is stored and no Cookie header is ever sent.
// Every network manager of the logic uses one.
#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace http {

class NoCookieJar : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
  bool insertCookie(const QNetworkCookie&) override { return false; }
};

}  // namespace http
