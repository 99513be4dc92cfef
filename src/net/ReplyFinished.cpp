#include "net/ReplyFinished.h"

#include <QNetworkReply>

#include <utility>

namespace ostrel {
namespace {

class Handler final : public QObject {
public:
    Handler(QNetworkReply* reply, std::function<void()> handler)
        : QObject(reply)
        , m_handler(std::move(handler)) {}
    /// Taken before it is called, as the call may delete the reply and this with it.
    std::function<void()> take() { return std::exchange(m_handler, {}); }

private:
    std::function<void()> m_handler;
};

} // namespace

void whenFinished(QNetworkReply* reply, QObject* context, std::function<void()> handler) {
    auto* held = new Handler(reply, std::move(handler));
    QObject::connect(reply, &QNetworkReply::finished, context, [held] {
        if (auto handler = held->take())
            handler();
    });
}

} // namespace ostrel
