/*
 * Gives the request, response and header types their behaviour. Header names go through
 * equalsIgnoringCase in every lookup, and lines enter by set or addMissing, which leaves at most
 * one line for each name. The exchange's methods only read its optional parts, so a request that
 * got no answer can still be described.
 */
#include "net/HttpTypes.h"

#include <algorithm>
#include <cctype>

namespace ostrel {

std::string_view methodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::get:
        return "GET";
    case HttpMethod::post:
        return "POST";
    case HttpMethod::put:
        return "PUT";
    case HttpMethod::del:
        return "DELETE";
    case HttpMethod::head:
        return "HEAD";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn about a method added without a name.
    return "GET";
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for a negative char other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

HttpHeaders::HttpHeaders(std::initializer_list<std::pair<std::string, std::string>> lines) {
    // Going through set means that a name repeated in the list keeps its first place and spelling
    // but takes the last value.
    for (const auto& [name, value] : lines)
        set(name, value);
}

void HttpHeaders::set(std::string name, std::string value) {
    for (auto& line : m_lines) {
        if (equalsIgnoringCase(line.first, name)) {
            line.second = std::move(value);
            return;
        }
    }
    m_lines.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name) {
    std::erase_if(m_lines, [&](const auto& line) { return equalsIgnoringCase(line.first, name); });
}

std::optional<std::string> HttpHeaders::value(std::string_view name) const {
    for (const auto& line : m_lines)
        if (equalsIgnoringCase(line.first, name))
            return line.second;
    return std::nullopt;
}

void HttpHeaders::addMissing(const HttpHeaders& other) {
    for (const auto& line : other.m_lines)
        if (!contains(line.first))
            m_lines.push_back(line);
}

std::optional<int> HttpExchange::statusCode() const {
    if (!response)
        return std::nullopt;
    return response->status;
}

std::string HttpExchange::errorText(std::string otherwise) const {
    if (error)
        return error->message;
    return otherwise;
}

std::string HttpExchange::description() const {
    const auto status = statusCode();
    return "[APIConnectorResponse  url=" + request.url.toString(QUrl::FullyEncoded).toStdString() +
           " status=" + (status ? std::to_string(*status) : std::string("nil")) +
           " created=" + createdTimestamp.toUTC().toString(Qt::ISODateWithMs).toStdString() + "]";
}

} // namespace ostrel
