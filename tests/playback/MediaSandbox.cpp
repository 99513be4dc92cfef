#include "playback/MediaSandbox.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace ostrel::testing {

namespace {

int send(const QString& method, const QUrl& url, const QByteArray& body, QByteArray* answer) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(120000);
    QNetworkReply* reply = network.sendCustomRequest(request, method.toLatin1(), body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (answer)
        *answer = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

namespace {
std::unique_ptr<MediaSandbox>& instance() {
    static std::unique_ptr<MediaSandbox> sandbox;
    return sandbox;
}
bool attempted = false;
} // namespace

void MediaSandbox::shutdown() {
    if (auto& s = instance(); s && s->m_process) {
        s->m_process->kill();
        s->m_process->waitForFinished(5000);
    }
    instance().reset();
}

MediaSandbox* MediaSandbox::shared() {
    if (attempted)
        return instance().get();
    attempted = true;
    instance() = [] {
        auto s = std::make_unique<MediaSandbox>();
        const QString binary =
            qEnvironmentVariable("OSTREL_BINARY_DIR") + QStringLiteral("/bin/ostrel-sandbox");
        const QString data = qEnvironmentVariable("OSTREL_BINARY_DIR") + QStringLiteral("/test-data/media");
        QDir().mkpath(data);
        s->m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OSTREL_MEDIA_PROFILE"), QStringLiteral("test"));
        env.insert(QStringLiteral("OSTREL_MEDIA_PROGRAMME_SECONDS"), QStringLiteral("8"));
        s->m_process->setProcessEnvironment(env);
        s->m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s->m_process->start(
            binary, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"), data});
        if (!s->m_process->waitForStarted(5000))
            return std::unique_ptr<MediaSandbox>();
        QByteArray line;
        while (!line.contains('\n') && s->m_process->waitForReadyRead(10000))
            line += s->m_process->readAllStandardOutput();
        s->m_origin = QString::fromUtf8(line).trimmed();
        if (!s->m_origin.startsWith(QLatin1String("http://")))
            return std::unique_ptr<MediaSandbox>();
        // The first media request waits for generation; make it here, once.
        if (s->get(QStringLiteral("/media/clips/warm-up/master.m3u8")) != 200)
            return std::unique_ptr<MediaSandbox>();
        return s;
    }();
    return instance().get();
}

std::string MediaSandbox::token(const std::string& resource, long long expiresUnix) {
    const std::string body = resource + "~" + std::to_string(expiresUnix);
    const std::string key = "sandbox-media-key";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        static const char* digits = "0123456789abcdef";
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return body + "~" + hex;
}

std::string MediaSandbox::token(const std::string& resource) {
    return token(resource, QDateTime::currentSecsSinceEpoch() + 600);
}

bool MediaSandbox::addFault(const QString& match, const QString& action, int count, int seconds, int after) {
    const QJsonObject fault{
        {"match", match}, {"action", action}, {"count", count}, {"seconds", seconds}, {"after", after}};
    return send(QStringLiteral("POST"), url(QStringLiteral("/media/faults")), QJsonDocument(fault).toJson(),
                nullptr) == 201;
}

bool MediaSandbox::clearFaults() {
    return send(QStringLiteral("DELETE"), url(QStringLiteral("/media/faults")), {}, nullptr) == 204;
}

int MediaSandbox::get(const QString& path, QByteArray* body) {
    return send(QStringLiteral("GET"), url(path), {}, body);
}

} // namespace ostrel::testing
