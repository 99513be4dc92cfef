/*
 * Undoes a body's content codings one at a time, each result becoming the input of the next.
 * inflateBody splits the list, inflateOne picks the zlib window setting for a coding, and
 * inflateWith runs the stream. The size limit holds for the output of each stage, and a failure at
 * one stage ends the whole.
 */
#include "net/Inflate.h"

#include "net/HttpTypes.h"

#include <zlib.h>

namespace ostrel {
namespace {

std::optional<QByteArray> inflateWith(const QByteArray& in, int windowBits, qint64 maxBytes) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    stream.avail_in = static_cast<uInt>(in.size());
    QByteArray out;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // Checked after each chunk, so a small input that expands hugely is stopped at most 64 KiB
        // past the limit.
        if (out.size() > maxBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        // With output room left, zlib has nothing more pending, so used-up input means a cut-off
        // stream. A full chunk may hide pending output and goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR; // input ended before the stream did
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> inflateOne(const QByteArray& body, std::string_view contentEncoding,
                                     qint64 maxBytes) {
    if (contentEncoding.empty() || equalsIgnoringCase(contentEncoding, "identity"))
        return body.size() > maxBytes ? std::nullopt : std::optional<QByteArray>(body);
    // An answer without a body may still name a coding, and an empty stream would fail in inflate.
    if (body.isEmpty())
        return body;
    if (equalsIgnoringCase(contentEncoding, "gzip") || equalsIgnoringCase(contentEncoding, "x-gzip"))
        return inflateWith(body, 16 + MAX_WBITS, maxBytes);
    if (equalsIgnoringCase(contentEncoding, "deflate")) {
        // Servers disagree on whether "deflate" carries the zlib wrapper; accept both.
        if (auto wrapped = inflateWith(body, MAX_WBITS, maxBytes))
            return wrapped;
        return inflateWith(body, -MAX_WBITS, maxBytes);
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<QByteArray> inflateBody(const QByteArray& body, std::string_view contentEncoding,
                                      qint64 maxBytes) {
    // Codings are listed in the order they were applied; undo them from the last.
    std::optional<QByteArray> current = body;
    std::string_view rest = contentEncoding;
    // For "deflate, gzip" the first pass undoes gzip and leaves "deflate" for the second. The loop
    // runs once even for an empty list, so an unencoded body also meets the size limit.
    do {
        const auto comma = rest.rfind(',');
        const std::string_view coding =
            trimmed(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        current = inflateOne(*current, coding, maxBytes);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
    } while (current && !rest.empty());
    return current;
}

} // namespace ostrel
