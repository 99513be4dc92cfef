/*
 * Ties each reply to a parent object and a load number, so that an answer to a dropped load goes
 * unheard.
 */
#include "nimbrel/playback/LoadRequests.h"

#include "net/ReplyFinished.h"

#include <QNetworkReply>

#include <utility>

namespace ostrel {

void LoadRequests::answer(QNetworkReply* reply, std::function<void(QNetworkReply*)> done) {
    reply->setParent(&m_scope);
    // The number is copied when the request is made; dropAll raises m_load, and the two then
    // differ.
    whenFinished(reply, &m_scope, [this, reply, load = m_load, done = std::move(done)] {
        reply->deleteLater();
        if (load == m_load)
            done(reply);
    });
}

void LoadRequests::send(QNetworkReply* reply) {
    reply->setParent(&m_scope);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void LoadRequests::dropAll() {
    ++m_load;
    for (QObject* child : m_scope.children())
        delete child;
}

} // namespace ostrel
