// Named method channels between the logic and the native plugins.
//
// A call is a method name and its arguments (QVariant: null, bool, numbers, QString,
// QByteArray, QVariantList, QVariantMap); its answer is a value, an error with a code and a
// message, or "not implemented". Answers are always delivered on a later turn of the event
// loop, never inside the call.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

#if defined(_WIN32)
#if defined(ENGINE_BUILDING)
#define ENGINE_CXX_API __declspec(dllexport)
#else
#define ENGINE_CXX_API __declspec(dllimport)
#endif
#else
#define ENGINE_CXX_API __attribute__((visibility("default")))
#endif

namespace engine {

struct MethodCall {
  QString method;
  QVariant arguments;
};

struct MethodReply {
  enum class Kind { Success, Error, NotImplemented };
  Kind kind = Kind::NotImplemented;
  QVariant value;
  QString errorCode;
  QString errorMessage;
  QVariant errorDetails;

  bool isSuccess() const { return kind == Kind::Success; }
  static MethodReply success(QVariant v = {});
  static MethodReply error(QString code, QString message, QVariant details = {});
  static MethodReply notImplemented();
};

using ReplyCallback = std::function<void(const MethodReply&)>;

// Handed to a handler; answers exactly once (later answers are ignored). A result that is
// dropped without an answer answers "not implemented", so a caller never waits forever.
class ENGINE_CXX_API MethodResult {
 public:
  explicit MethodResult(ReplyCallback deliver);
  ~MethodResult();
  MethodResult(const MethodResult&) = delete;
  MethodResult& operator=(const MethodResult&) = delete;

  void success(const QVariant& value = {});
  void error(const QString& code, const QString& message, const QVariant& details = {});
  void notImplemented();
  bool answered() const { return !deliver_; }

 private:
  void answer(MethodReply reply);
  ReplyCallback deliver_;
};

using MethodHandler = std::function<void(const MethodCall&, std::shared_ptr<MethodResult>)>;

// Routes calls by channel name to the handler registered for it. One per process.
class ENGINE_CXX_API Messenger {
 public:
  static Messenger& instance();

  // An empty handler removes the channel's handler.
  void setHandler(const QString& channel, MethodHandler handler);
  bool hasHandler(const QString& channel) const;
  // Calls the channel's handler; a channel without one answers "not implemented".
  void invoke(const QString& channel, const MethodCall& call, ReplyCallback onReply);

 private:
  QHash<QString, MethodHandler> handlers_;
};

class ENGINE_CXX_API MethodChannel {
 public:
  explicit MethodChannel(QString name, Messenger* messenger = &Messenger::instance());
  const QString& name() const { return name_; }

  void invokeMethod(const QString& method, const QVariant& arguments, ReplyCallback onReply) const;
  void setMethodCallHandler(MethodHandler handler) const;

 private:
  QString name_;
  Messenger* messenger_;
};

}  // namespace engine
