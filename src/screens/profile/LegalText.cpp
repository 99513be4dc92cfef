/*
 * Finds the link phrases in a legal sentence and cuts the sentence into plain and linked runs. The
 * constructor searches once and leaves the links sorted by start and free of overlaps, and runs()
 * relies on both to walk the text in a single pass. runList() repackages those runs for QML.
 */
#include "LegalText.h"

#include "ui/text/Strings.h"

#include <QVariantMap>

#include <algorithm>
#include <array>

namespace ostrel {

LegalText::LegalText(QString text, QString termsPhrase, QString privacyPhrase, QString videoPhrase,
                     QUrl terms, QUrl privacy, QUrl video)
    : m_text(std::move(text)) {
    const std::array<std::pair<QString, QUrl>, 3> phrases{
        std::pair{termsPhrase, terms}, std::pair{privacyPhrase, privacy}, std::pair{videoPhrase, video}};
    // The index becomes the Link value, so the order of the phrases must match the enum's. It also
    // sets precedence: where two phrases overlap, the earlier one keeps its link.
    for (int i = 0; i < 3; ++i) {
        const auto& [phrase, url] = phrases[static_cast<size_t>(i)];
        // An empty phrase would be found at 0 and give a link without text.
        if (phrase.isEmpty())
            continue;
        const qsizetype at = m_text.indexOf(phrase);
        if (at < 0)
            continue;
        // A phrase inside an earlier one's stays plain.
        const bool overlaps =
            std::any_of(m_links.begin(), m_links.end(), [at, length = phrase.size()](const Found& f) {
                // Ends are exclusive: a link at 4 with length 5 ends at 9, so a phrase starting at
                // 8 overlaps it and one starting at 9 does not.
                return at < f.start + f.length && f.start < at + length;
            });
        if (!overlaps)
            m_links.push_back({at, phrase.size(), Link(i), url});
    }
    std::sort(m_links.begin(), m_links.end(),
              [](const Found& a, const Found& b) { return a.start < b.start; });
}

LegalText LegalText::fromStrings(QUrl terms, QUrl privacy, QUrl video) {
    return LegalText(Strings::text(QStringLiteral("OpenIDM-Terms-Of-Use")),
                     Strings::text(QStringLiteral("OpenIDM-Terms-Of-Use-Terms-Phrase")),
                     Strings::text(QStringLiteral("OpenIDM-Terms-Of-Use-Privacy-Phrase")),
                     Strings::text(QStringLiteral("OpenIDM-Terms-Of-Use-Video-Phrase")), std::move(terms),
                     std::move(privacy), std::move(video));
}

// With 20 characters and one link at 5 of length 4, the runs cover 0 to 4, 5 to 8 and 9 to 19. A
// pressed link keeps its text but loses its address.
std::vector<LegalText::Run> LegalText::runs(std::optional<Link> pressed) const {
    std::vector<Run> out;
    qsizetype at = 0;
    for (const Found& f : m_links) {
        if (f.start > at)
            out.push_back({m_text.mid(at, f.start - at), {}, false});
        const bool isPressed = pressed == f.link;
        out.push_back({m_text.mid(f.start, f.length), isPressed ? QUrl() : f.url, isPressed});
        at = f.start + f.length;
    }
    if (at < m_text.size())
        out.push_back({m_text.mid(at), {}, false});
    return out;
}

QVariantList LegalText::runList(std::optional<Link> pressed) const {
    QVariantList list;
    for (const Run& run : runs(pressed))
        list.push_back(QVariantMap{{QStringLiteral("text"), run.text},
                                   {QStringLiteral("url"), run.url.toString()},
                                   {QStringLiteral("pressed"), run.pressed}});
    return list;
}

// Only phrases found in the text can match, and when two share an address the one earlier in the
// text wins.
std::optional<LegalText::Link> LegalText::linkFor(const QUrl& url) const {
    for (const Found& f : m_links)
        if (f.url == url)
            return f.link;
    return std::nullopt;
}

} // namespace ostrel
