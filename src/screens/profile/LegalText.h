#pragma once

#include <QString>
#include <QUrl>
#include <QVariantList>

#include <optional>
#include <vector>

namespace ostrel {

/// The legal acceptance line of the sign-up forms: the text with its three links (terms of use,
/// privacy policy, video viewing policy). The links are the phrases found in the text, so a
/// translation places them where its grammar wants.
class LegalText {
public:
    enum class Link { terms = 0, privacy = 1, videoServices = 2 };
    struct Run {
        QString text;
        /// The link of the run; empty for plain text.
        QUrl url;
        bool pressed = false;
    };

    LegalText(QString text, QString termsPhrase, QString privacyPhrase, QString videoPhrase, QUrl terms,
              QUrl privacy, QUrl video);
    /// The text and its links as the strings and configuration give them.
    static LegalText fromStrings(QUrl terms, QUrl privacy, QUrl video);

    /// The text cut into plain runs and links, in order; the pressed link is drawn as text.
    std::vector<Run> runs(std::optional<Link> pressed = std::nullopt) const;
    /// The same for QML: a list of {text, url, pressed}.
    QVariantList runList(std::optional<Link> pressed = std::nullopt) const;
    /// Which link the address is; none for another.
    std::optional<Link> linkFor(const QUrl& url) const;

private:
    struct Found {
        qsizetype start;
        qsizetype length;
        Link link;
        QUrl url;
    };
    QString m_text;
    std::vector<Found> m_links;
};

} // namespace ostrel
