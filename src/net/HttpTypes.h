#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

enum class HttpMethod { get, post, put, del, head };
std::string_view methodName(HttpMethod method);

/// Header lines in the order they were set. Names compare without case, as HTTP does,
/// but keep the spelling they were given ("Cache-control" stays "Cache-control").
class HttpHeaders {
public:
    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<std::pair<std::string, std::string>> lines);

    /// Replaces a line of the same name (any case) or appends a new one.
    void set(std::string name, std::string value);
    void remove(std::string_view name);
    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }
    /// Adds every line of `other` whose name is not present here yet.
    void addMissing(const HttpHeaders& other);

    const std::vector<std::pair<std::string, std::string>>& lines() const { return m_lines; }
    bool empty() const { return m_lines.empty(); }
    std::size_t size() const { return m_lines.size(); }

private:
    std::vector<std::pair<std::string, std::string>> m_lines;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// A request ready to send: the connector's prebuilt form.
struct HttpRequest {
    HttpMethod method = HttpMethod::get;
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

struct HttpResponseHead {
    int status = 0;
    HttpHeaders headers;
};

/// Why an exchange gave the caller nothing to use, and the same in words for logs and errors.
struct HttpFailure {
    enum class Kind {
        transport,   ///< the connection failed or broke off
        timedOut,    ///< no whole answer within the session's time-out
        tooLarge,    ///< the body exceeded the session's limit
        undecodable, ///< the body's content encoding could not be undone
        refused,     ///< an answer arrived, but its status or media type is not acceptable
    };
    Kind kind = Kind::transport;
    std::string message;

    bool operator==(const HttpFailure&) const = default;
};

/// The whole outcome of one request, for callers that want more than the body.
/// `data` is absent when nothing arrived.
struct HttpExchange {
    HttpRequest request;
    std::optional<HttpResponseHead> response;
    std::optional<QByteArray> data;
    std::optional<HttpFailure> error;
    /// No connection could be made (refused, no such host, a failed handshake): the request
    /// never left. False whenever it may have reached the server.
    bool unsent = false;
    QDateTime createdTimestamp;
    qint64 elapsedMsecs = 0;

    std::optional<int> statusCode() const;
    /// The failure in words, or `otherwise` when there is none.
    std::string errorText(std::string otherwise) const;
    /// "[APIConnectorResponse  url=... status=... created=...]"
    std::string description() const;
};

} // namespace ostrel
