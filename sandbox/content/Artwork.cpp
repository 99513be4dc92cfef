/*
 * Draws the catalogue's pictures instead of storing them. An image id becomes an `ArtworkDesign`,
 * `paintArtwork` paints the design in layers, and `ArtworkCache` encodes the result and keeps it.
 * All chance comes from one `Dice` seeded by the design and passed from painter to painter, so a
 * draw added or removed shifts every later shape of that picture. The cache's mutex is held for
 * lookups and stores but not while painting, so two threads may paint the same picture at once;
 * both get the same result.
 */
#include "content/Artwork.h"

#include "content/Names.h"
#include "content/Resources.h"
#include "core/Brands.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace sandbox::content {

namespace {

// The limit for pictures listed in `m_order`; the sign-in walls of `authForkPicture` are not
// listed there and do not count.
constexpr std::size_t kMemoryPictures = 400;

// Takes 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
QColor rgb(std::uint32_t value, int alpha = 255) {
    return QColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>(value & 0xFF), alpha);
}

/// A sequence of numbers in [0, 1) from a seed.
class Dice {
public:
    explicit Dice(std::uint64_t seed)
        : m_state(seed) {}
    // Each draw feeds the state through `mix` again. Dropping 11 of 64 bits leaves 53, as many as
    // a double holds exactly, and dividing by 2^53 keeps the result below 1.
    double next() { return static_cast<double>((m_state = mix(m_state)) >> 11) / 9007199254740992.0; }
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    std::uint64_t m_state;
};

QString family(bool display) {
    // Read once, at the first call, so a font registered later is not found. Qt needs its GUI
    // application object to exist by then.
    static const QStringList families = QFontDatabase::families();
    if (display && families.contains(QStringLiteral("Inter Display")))
        return QStringLiteral("Inter Display");
    if (families.contains(QStringLiteral("Inter")))
        return QStringLiteral("Inter");
    return QStringLiteral("Sans Serif");
}

enum class Scene { Bokeh, Shafts, Confetti, Planet, Mountains, Rings };

// Names are compared exactly, case included, and a genre not listed gets the bokeh lights. A new
// genre in the catalogue therefore needs no change here to be drawn.
Scene sceneFor(const std::string& genre) {
    if (genre == "Crime" || genre == "Thriller" || genre == "Mystery" || genre == "Legal")
        return Scene::Shafts;
    if (genre == "Comedy" || genre == "Family" || genre == "Talk")
        return Scene::Confetti;
    if (genre == "Science Fiction")
        return Scene::Planet;
    if (genre == "Nature" || genre == "Travel" || genre == "Western" || genre == "Adventure")
        return Scene::Mountains;
    if (genre == "Food" || genre == "Lifestyle" || genre == "Reality")
        return Scene::Rings;
    return Scene::Bokeh;
}

// Takes four numbers from the dice before any scene does. The main glow sits in the upper right,
// away from the lower left where wide pictures carry their title.
void paintBackground(QPainter& p, const ArtworkDesign& design, Dice& dice, double w, double h) {
    QLinearGradient base(0, 0, w * 0.35, h);
    // Qt counts in percent: 150 makes the colour 1.5 times as bright, 250 in `darker` divides its
    // brightness by 2.5.
    base.setColorAt(0, rgb(design.palette.base).lighter(150));
    base.setColorAt(1, rgb(design.palette.base).darker(250));
    p.fillRect(QRectF(0, 0, w, h), base);
    const double r = std::max(w, h);
    QRadialGradient glow(QPointF(w * dice.between(0.55, 0.85), h * dice.between(0.15, 0.45)), r * 0.75);
    glow.setColorAt(0, rgb(design.palette.accent, 150));
    glow.setColorAt(0.45, rgb(design.palette.accent, 50));
    // The last stop is the same colour at alpha 0. A gradient continues its last stop outward, so
    // filling the whole picture leaves the area beyond the radius unchanged.
    glow.setColorAt(1, rgb(design.palette.accent, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);
    QRadialGradient second(QPointF(w * dice.between(0.05, 0.4), h * dice.between(0.6, 1.0)), r * 0.45);
    second.setColorAt(0, rgb(design.palette.glow, 70));
    second.setColorAt(1, rgb(design.palette.glow, 0));
    p.fillRect(QRectF(0, 0, w, h), second);
}

/// What a scene paints with: the picture's size, its shorter side (the unit of every shape) and
/// the show's colours.
struct Scenery {
    // The scene painters unpack the members by position, so swapping two of the same type would
    // compile and silently mix up their values.
    double w, h, u;
    QColor accent, glow;
};

/// Out-of-focus lights, the default.
void paintBokeh(QPainter& p, Dice& dice, const Scenery& scenery) {
    const auto& [w, h, u, accent, glow] = scenery;
    for (int i = 0; i < 22; ++i) {
        const double radius = u * dice.between(0.03, 0.22);
        const QPointF c(w * dice.next(), h * dice.between(0.0, 0.8));
        QRadialGradient g(c, radius);
        // Every third light takes the accent: 8 of the 22, with i = 0, 3 and so on up to 21.
        QColor col = i % 3 ? glow : accent;
        col.setAlpha(static_cast<int>(dice.between(25, 90)));
        g.setColorAt(0, col);
        // Half the alpha at 85 % of the radius and none at the rim gives a nearly flat disc with a
        // soft edge.
        g.setColorAt(0.85, QColor(col.red(), col.green(), col.blue(), col.alpha() / 2));
        g.setColorAt(1, QColor(col.red(), col.green(), col.blue(), 0));
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
    }
}

/// Shafts of light from above, for crime and mystery.
void paintShafts(QPainter& p, Dice& dice, const Scenery& scenery) {
    const auto& [w, h, u, accent, glow] = scenery;
    for (int i = 0; i < 5; ++i) {
        // `x` is the beam's upper left corner. Going down, the beam shifts left by 45 % of the
        // width and grows to three times its spread: with w = 1000, x = 800 and spread = 100 it
        // runs from 800–900 at the top to 350–650 at the bottom. Both ends lie outside the
        // picture, so no cut edge shows.
        const double x = w * dice.between(0.3, 1.1), spread = w * dice.between(0.05, 0.18);
        QPainterPath beam;
        beam.moveTo(x, -h * 0.05);
        beam.lineTo(x + spread, -h * 0.05);
        beam.lineTo(x - w * 0.45 + spread * 3, h * 1.05);
        beam.lineTo(x - w * 0.45, h * 1.05);
        beam.closeSubpath();
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(glow.red(), glow.green(), glow.blue(), 70));
        g.setColorAt(1, QColor(glow.red(), glow.green(), glow.blue(), 0));
        p.setBrush(g);
        p.drawPath(beam);
    }
}

/// A skyline along the bottom, with a few lit windows.
void paintSkyline(QPainter& p, Dice& dice, const Scenery& scenery) {
    const auto& [w, h, u, accent, glow] = scenery;
    double x = 0;
    while (x < w) {
        // A building is at least 4 % of the width, so the loop ends after some 25 at most. The
        // extra pixel in the rectangle overlaps the next building and hides the seam antialiasing
        // would leave.
        const double bw = w * dice.between(0.04, 0.1), bh = h * dice.between(0.12, 0.42);
        p.setBrush(QColor(4, 4, 8, 235));
        p.drawRect(QRectF(x, h - bh, bw + 1, bh));
        // Up to six windows per building. An unlit one takes a single draw, a lit one three, so
        // the number of draws varies; nothing after the skyline uses the dice.
        for (int k = 0; k < 6; ++k)
            if (dice.next() < 0.5) {
                p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 120));
                p.drawRect(QRectF(x + bw * dice.between(0.15, 0.75), h - bh * dice.between(0.2, 0.9),
                                  u * 0.008, u * 0.012));
            }
        x += bw;
    }
}

/// Confetti, for comedy and the family.
void paintConfetti(QPainter& p, Dice& dice, const Scenery& scenery) {
    const auto& [w, h, u, accent, glow] = scenery;
    for (int i = 0; i < 36; ++i) {
        QColor col = i % 2 ? accent : glow;
        col.setAlpha(static_cast<int>(dice.between(90, 200)));
        p.setBrush(col);
        const double s = u * dice.between(0.015, 0.07);
        // Moving and turning the painter add up, so each piece starts from the saved state.
        // Without the restore, pieces would drift out of the picture.
        p.save();
        p.translate(w * dice.next(), h * dice.between(0.0, 0.75));
        p.rotate(dice.between(0, 180));
        if (i % 3 == 0)
            p.drawEllipse(QPointF(0, 0), s, s);
        else
            p.drawRoundedRect(QRectF(-s, -s * 0.35, s * 2, s * 0.7), s * 0.3, s * 0.3);
        p.restore();
    }
}

/// A ringed planet among stars, for science fiction.
void paintPlanet(QPainter& p, Dice& dice, const Scenery& scenery) {
    const auto& [w, h, u, accent, glow] = scenery;
    // Stars come first so that the planet covers those behind it.
    for (int i = 0; i < 140; ++i) {
        p.setBrush(QColor(255, 255, 255, static_cast<int>(dice.between(40, 220))));
        const double s = u * dice.between(0.001, 0.004);
        p.drawEllipse(QPointF(w * dice.next(), h * dice.next()), s, s);
    }
    const QPointF c(w * dice.between(0.6, 0.8), h * dice.between(0.3, 0.5));
    const double radius = u * dice.between(0.25, 0.38);
    // The gradient's centre is moved up and left, as if lit from there. The far rim lies about
    // 1.57 radii from it, just inside the gradient's 1.6, so the shadow side ends almost black.
    QRadialGradient body(c - QPointF(radius * 0.4, radius * 0.4), radius * 1.6);
    body.setColorAt(0, glow);
    body.setColorAt(0.5, accent.darker(160));
    body.setColorAt(1, QColor(0, 0, 0));
    p.setBrush(body);
    p.drawEllipse(c, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(glow.red(), glow.green(), glow.blue(), 110), u * 0.012));
    p.save();
    p.translate(c);
    p.rotate(-18);
    p.drawEllipse(QPointF(0, 0), radius * 1.7, radius * 0.35);
    p.restore();
    // Back to the state `paintScene` set up, in which shapes are filled without an outline.
    p.setPen(Qt::NoPen);
}

/// A sun over ridges, for nature and the outdoors.
void paintMountains(QPainter& p, Dice& dice, const Scenery& scenery) {
    const auto& [w, h, u, accent, glow] = scenery;
    const QPointF sun(w * dice.between(0.55, 0.85), h * dice.between(0.16, 0.3));
    QRadialGradient disc(sun, u * 0.2);
    disc.setColorAt(0, QColor(255, 244, 226, 235));
    disc.setColorAt(0.35, QColor(glow.red(), glow.green(), glow.blue(), 170));
    disc.setColorAt(1, QColor(glow.red(), glow.green(), glow.blue(), 0));
    p.setBrush(disc);
    p.drawEllipse(sun, u * 0.2, u * 0.2);
    // Ridges fade into the haze with distance: far ones light and low, near ones dark.
    for (int layer = 0; layer < 4; ++layer) {
        QPainterPath ridge;
        // The four ridges start at 48, 60, 72 and 84 % of the height and are painted from far to
        // near, each covering the foot of the one behind.
        const double baseY = h * (0.48 + layer * 0.12);
        ridge.moveTo(0, h);
        double x = 0;
        ridge.lineTo(0, baseY - h * dice.between(0.02, 0.12));
        while (x < w) {
            x += w * dice.between(0.08, 0.18);
            // Nearer ridges are flatter: the factor falls from 1 at the back to 0.55 at the front.
            ridge.lineTo(x, baseY - h * dice.between(0.0, 0.16) * (1.0 - layer * 0.15));
        }
        // The last peak lies on or past the right edge, so the line down to this corner leaves no
        // gap inside the picture.
        ridge.lineTo(w, h);
        ridge.closeSubpath();
        // Goes from 0 for the farthest ridge to 1 for the nearest, blending 55 % of the accent
        // into near black. An accent red of 200 becomes 110, 75, 40 and 6.
        const double t = layer / 3.0;
        QColor near = QColor(6, 6, 10), far = accent;
        QColor col(static_cast<int>(far.red() * (1 - t) * 0.55 + near.red() * t),
                   static_cast<int>(far.green() * (1 - t) * 0.55 + near.green() * t),
                   static_cast<int>(far.blue() * (1 - t) * 0.55 + near.blue() * t));
        p.setBrush(col);
        p.drawPath(ridge);
    }
}

/// Rings and bubbles, for food and lifestyle.
void paintRings(QPainter& p, Dice& dice, const Scenery& scenery) {
    const auto& [w, h, u, accent, glow] = scenery;
    const QPointF c(w * dice.between(0.6, 0.8), h * dice.between(0.35, 0.6));
    // Radii run from 0.49 down to 0.07 of the shorter side, and the alpha from 70 to 34, so the
    // outer rings are the stronger ones.
    for (int i = 7; i > 0; --i) {
        const double radius = u * 0.07 * i;
        QColor col = i % 2 ? accent : glow;
        col.setAlpha(28 + i * 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(col, u * 0.02));
        p.drawEllipse(c, radius, radius);
    }
    // The bubbles are filled, and with the ring pen still set each would get a thick outline.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        QColor col = glow;
        col.setAlpha(static_cast<int>(dice.between(60, 150)));
        p.setBrush(col);
        p.drawEllipse(QPointF(w * dice.next(), h * dice.between(0.1, 0.9)), u * 0.012, u * 0.012);
    }
}

void paintScene(QPainter& p, const ArtworkDesign& design, Dice& dice, double w, double h) {
    const Scenery scenery{w, h, std::min(w, h), rgb(design.palette.accent), rgb(design.palette.glow)};
    // The scene painters count on having no pen; those that set one put this back before they
    // return.
    p.setPen(Qt::NoPen);
    switch (sceneFor(design.genre)) {
    case Scene::Bokeh:
        return paintBokeh(p, dice, scenery);
    case Scene::Shafts:
        paintShafts(p, dice, scenery);
        return paintSkyline(p, dice, scenery);
    case Scene::Confetti:
        return paintConfetti(p, dice, scenery);
    case Scene::Planet:
        return paintPlanet(p, dice, scenery);
    case Scene::Mountains:
        return paintMountains(p, dice, scenery);
    case Scene::Rings:
        return paintRings(p, dice, scenery);
    }
}

// Takes nothing from the dice. The vignette leaves the middle clear up to 55 % of its radius; the
// lower shade starts higher and gets darker when a title will stand on it.
void paintShade(QPainter& p, double w, double h, bool strongBottom) {
    QRadialGradient vignette(QPointF(w * 0.5, h * 0.45), std::max(w, h) * 0.75);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillRect(QRectF(0, 0, w, h), vignette);
    QLinearGradient bottom(0, h * (strongBottom ? 0.35 : 0.6), 0, h);
    bottom.setColorAt(0, QColor(0, 0, 0, 0));
    bottom.setColorAt(1, QColor(0, 0, 0, strongBottom ? 215 : 120));
    p.fillRect(QRectF(0, 0, w, h), bottom);
}

/// Fits the title into a box: as large as the box allows, on up to three lines.
void paintTitle(QPainter& p, const ArtworkDesign& design, const QRectF& box, Qt::Alignment align) {
    const QString title = QString::fromStdString(design.title).toUpper();
    QFont font(family(true));
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::PercentageSpacing, 97);
    // Starts at the largest size worth trying and shrinks by 8 % a turn: a box 140 high tries 100,
    // 92, then 84 pixels. If nothing fits, the loop stops near 6 pixels and the title is drawn at
    // the last size tried.
    double size = box.height() / 1.4;
    QRectF used;
    for (; size > 6; size *= 0.92) {
        font.setPixelSize(static_cast<int>(size));
        QFontMetricsF metrics(font);
        // Wrapping breaks only between words, so a long word can make the result wider than the
        // box. That is why the width is tested as well as the height.
        used = metrics.boundingRect(box, static_cast<int>(align) | Qt::TextWordWrap, title);
        const int lines = static_cast<int>(std::round(used.height() / metrics.lineSpacing()));
        if (used.width() <= box.width() && used.height() <= box.height() && lines <= 3)
            break;
    }
    p.setFont(font);
    // A soft shadow keeps the title readable over light parts of the picture.
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(box.translated(0, size * 0.04), static_cast<int>(align) | Qt::TextWordWrap, title);
    p.setPen(QColor(250, 250, 252));
    p.drawText(box, static_cast<int>(align) | Qt::TextWordWrap, title);
    if (!design.overline.empty()) {
        QFont small(family(false));
        small.setWeight(QFont::DemiBold);
        small.setPixelSize(std::max(8, static_cast<int>(size * 0.28)));
        small.setLetterSpacing(QFont::PercentageSpacing, 125);
        const QFontMetricsF metrics(small);
        const QString over = QString::fromStdString(design.overline).toUpper();
        // A baseline just above the title's top edge. It is reckoned from the bottom of the box,
        // so it holds only for titles aligned to the bottom, as each caller here asks.
        const double y = box.bottom() - used.height() - metrics.height() * 1.2;
        const double textWidth = metrics.horizontalAdvance(over);
        double x = box.left();
        if (align & Qt::AlignHCenter)
            x = box.center().x() - textWidth / 2;
        p.setFont(small);
        p.setPen(rgb(design.palette.glow));
        p.drawText(QPointF(x, y), over);
        // The line under the overline is as long as the text but at most 1.2 title sizes, and at
        // least one pixel thick so that it survives in small pictures.
        p.fillRect(QRectF(x, y + metrics.descent() + size * 0.05, std::min(textWidth, size * 1.2),
                          std::max(1.0, size * 0.04)),
                   rgb(design.palette.accent));
    }
}

// Square pictures have no room for a title, so they show the initials of its first two words other
// than "The" and "&": "The Long Road Home" gives LR. A title with no other words gives no letters.
void paintMonogram(QPainter& p, const ArtworkDesign& design, double w, double h) {
    QString letters;
    for (const auto& word : QString::fromStdString(design.title).split(' ', Qt::SkipEmptyParts))
        if (word != QStringLiteral("The") && word != QStringLiteral("&") && letters.size() < 2)
            letters += word.front().toUpper();
    QFont font(family(true));
    font.setWeight(QFont::Black);
    font.setPixelSize(static_cast<int>(h * 0.42));
    p.setFont(font);
    p.setPen(QColor(250, 250, 252));
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, letters);
}

} // namespace

// The order matters: background and scene share the dice, the shade darkens both, and the text
// comes last so that it stays bright. Stills and landing backgrounds stop before the text.
QImage paintArtwork(const ArtworkDesign& design, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double w = width, h = height;
    Dice dice(design.seed);
    paintBackground(p, design, dice, w, h);
    paintScene(p, design, dice, w, h);
    // Both sides are whole numbers, so this holds only when they are equal.
    const bool square = std::abs(w - h) < 1;
    paintShade(p, w, h, design.withTitle && !square);
    if (!design.withTitle)
        return image;
    if (square) {
        paintMonogram(p, design, w, h);
        return image;
    }
    // At 1920 x 1080 the margin is 86.4 and the ratio 1.78 counts as wide: the title box starts at
    // 86.4, 453.6 and measures 1190.4 by 540, which leaves the right side to the scene.
    const double margin = std::min(w, h) * 0.08;
    const bool wide = w / h > 1.5;
    if (design.kind == ArtworkDesign::Kind::Poster)
        paintTitle(p, design, QRectF(margin, h * 0.45, w - 2 * margin, h * 0.45),
                   Qt::AlignHCenter | Qt::AlignBottom);
    else if (wide)
        paintTitle(p, design, QRectF(margin, h * 0.42, w * 0.62, h * 0.5), Qt::AlignLeft | Qt::AlignBottom);
    else
        paintTitle(p, design, QRectF(margin, h * 0.4, w - 2 * margin, h * 0.5),
                   Qt::AlignLeft | Qt::AlignBottom);
    return image;
}

// Empty for an id that is malformed, has an unknown variant or names nothing in the catalogue. The
// size is not part of the design: variants such as "key" and "compact" give the same design, and
// the derivative asked for makes the difference.
std::optional<ArtworkDesign> artworkDesignFor(const Catalogue& catalogue, const std::string& imageId) {
    ArtworkDesign design;
    int a = 0, b = 0;
    if (imageId.rfind("image-show-", 0) == 0) {
        // 11 is the length of "image-show-". For "image-show-7-poster" the number is 7, parsed as
        // "show-7", and the variant is "poster". Ids count from 1 and the catalogue from 0, so
        // show 6 is looked up.
        const auto dash = imageId.find('-', 11);
        if (dash == std::string::npos || !parseIdNumbers("show-" + imageId.substr(11, dash - 11), "show", a))
            return std::nullopt;
        const Show* s = catalogue.show(a - 1);
        const std::string kind = imageId.substr(dash + 1);
        if (!s ||
            (kind != "key" && kind != "keyart" && kind != "poster" && kind != "landing" && kind != "compact"))
            return std::nullopt;
        design.kind = kind == "poster" ? ArtworkDesign::Kind::Poster : ArtworkDesign::Kind::KeyArt;
        design.title = s->title;
        design.overline = s->category == "Classic" ? "Classic " + s->genre : s->genre;
        design.genre = s->genre;
        design.palette = s->palette;
        // Key art and its variants share a composition so that one show looks the same everywhere;
        // the landing background is the same scene without the title.
        design.seed = s->seed;
        design.withTitle = kind != "landing";
        return design;
    }
    if (parseIdNumbers(imageId, "image-video", a, &b)) {
        auto v = catalogue.videoById("video-" + std::to_string(a) + "-" + std::to_string(b));
        if (!v)
            return std::nullopt;
        const Show* s = catalogue.show(v->showIndex);
        design.kind = ArtworkDesign::Kind::Still;
        design.title = v->title;
        design.genre = s->genre;
        design.palette = s->palette;
        // The episode's number changes the seed, so stills of one show differ in composition but
        // share its palette and kind of scene.
        design.seed = mix(s->seed ^ static_cast<std::uint64_t>(v->number) * 0x9E37u);
        design.withTitle = false;
        return design;
    }
    if (imageId.rfind("image-slide-", 0) == 0) {
        // 12 is the length of "image-slide-"; the number ends at the next dash, as for shows.
        const auto dash = imageId.find('-', 12);
        if (dash == std::string::npos ||
            !parseIdNumbers("slide-" + imageId.substr(12, dash - 12), "slide", a))
            return std::nullopt;
        auto slide = catalogue.slideById("slide-" + std::to_string(a));
        const std::string kind = imageId.substr(dash + 1);
        if (!slide || (kind != "wide" && kind != "compact"))
            return std::nullopt;
        const Show* s = catalogue.show(slide->showIndex);
        design.kind = ArtworkDesign::Kind::Slide;
        design.title = s->title;
        design.overline = slide->label;
        design.genre = s->genre;
        design.palette = s->palette;
        // Another seed than the key art's, so a slide does not repeat that composition.
        design.seed = mix(s->seed ^ 0x51DE);
        return design;
    }
    return std::nullopt;
}

// A wall of nine shows' artwork, painted once per brand and then kept in memory. The test for an
// empty catalogue also keeps the remainder by `showCount` below from dividing by zero.
std::optional<ArtworkCache::Picture> ArtworkCache::authForkPicture(const std::string& brand) {
    if (!isBrand(brand) || m_catalogue.showCount() == 0)
        return std::nullopt;
    const std::string key = "authfork/" + brand;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_pictures.find(key); it != m_pictures.end())
            return it->second;
    }
    constexpr int width = 1280, height = 720, columns = 3, rows = 3;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Whole-number division gives tiles of 426 x 240, of which 422 x 236 are painted; the black
    // ground shows through as gaps.
    const int tileWidth = width / columns, tileHeight = height / rows;
    // Each brand starts its wall at another show, so the eleven pictures differ.
    const auto offset =
        static_cast<int>(std::find(kBrands.begin(), kBrands.end(), brand) - kBrands.begin()) * 3;
    // The brand at index 2 starts at show 6. Past the last show the count wraps round, so a
    // catalogue of fewer than nine shows repeats some.
    for (int i = 0; i < columns * rows; ++i) {
        const Show* s = m_catalogue.show((offset + i) % m_catalogue.showCount());
        ArtworkDesign design;
        design.title = s->title;
        design.overline = s->genre;
        design.genre = s->genre;
        design.palette = s->palette;
        design.seed = s->seed;
        // Painted at twice the tile size, 852 x 480, and scaled down smoothly, which keeps the
        // small titles crisp.
        p.drawImage(
            QRect((i % columns) * tileWidth, (i / columns) * tileHeight, tileWidth - 4, tileHeight - 4),
            paintArtwork(design, tileWidth * 2, tileHeight * 2));
    }
    // The picture stands on its own on the page, no text over it: only its lower edge darkens,
    // into the page's background.
    QLinearGradient veil(0, 0, 0, height);
    veil.setColorAt(0, QColor(0, 0, 0, 0));
    veil.setColorAt(0.7, QColor(0, 0, 0, 24));
    veil.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(image.rect(), veil);
    // Painting has to end before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Picture picture{std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), "image/png"};
    std::lock_guard lock(m_mutex);
    // Not entered in `m_order`, so `picture` never evicts it; there is at most one such entry per
    // brand.
    m_pictures[key] = picture;
    return picture;
}

ArtworkCache::ArtworkCache(const Catalogue& catalogue, std::string folder)
    : m_catalogue(catalogue)
    , m_folder(std::move(folder)) {}

// Looks in memory, then on disk, and paints only when both have nothing. Empty for an unknown
// derivative or image id.
std::optional<ArtworkCache::Picture> ArtworkCache::picture(const std::string& imageId,
                                                           const std::string& derivative) {
    int width = 1920, height = 1080;
    if (derivative != "original") {
        const DerivativeSize* size = derivativeSize(derivative);
        if (!size)
            return std::nullopt;
        width = size->width;
        height = size->height;
    }
    const std::string key = imageId + "/" + derivative;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_pictures.find(key); it != m_pictures.end())
            return it->second;
    }
    // Comes before the disk is touched, so an id that names no picture never leads to a file or
    // folder.
    const auto design = artworkDesignFor(m_catalogue, imageId);
    if (!design)
        return std::nullopt;
    // Qt reads and writes JPEG through a plugin that may not be installed; PNG is built in. The
    // file's extension follows the choice, so a cached file matches the type announced.
    const bool jpeg = QImageWriter::supportedImageFormats().contains("jpeg");
    Picture picture{{}, jpeg ? "image/jpeg" : "image/png"};
    // The catalogue changes with the number of shows, so the disk cache is kept per count.
    const auto file = m_folder.empty() ? std::filesystem::path()
                                       : std::filesystem::path(m_folder) /
                                             ("artwork-" + std::to_string(m_catalogue.showCount())) /
                                             imageId / (derivative + (jpeg ? ".jpg" : ".png"));
    if (!file.empty() && std::filesystem::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        picture.bytes = buffer.str();
    }
    // An empty or unreadable file counts as missing and is painted and written again.
    if (picture.bytes.empty()) {
        const QImage image = paintArtwork(*design, width, height);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, jpeg ? "JPEG" : "PNG", jpeg ? 86 : -1);
        picture.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (!file.empty()) {
            // Errors in making the folder or renaming are collected here and ignored: the picture
            // is still returned, just not kept on disk.
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            // Each thread writes a temporary file of its own and then renames it, so another
            // thread looking for the picture finds a whole file or none.
            const auto temp = file.string() + ".tmp" +
                              std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
            std::ofstream(temp, std::ios::binary) << picture.bytes;
            std::filesystem::rename(temp, file, ec);
        }
    }
    std::lock_guard lock(m_mutex);
    // Another thread may have stored the same key meanwhile. Listing it twice would let the older
    // entry evict a picture that still has a place in the queue.
    if (!m_pictures.count(key)) {
        m_order.push_back(key);
        if (m_order.size() > kMemoryPictures) {
            // The 401st key pushes out the one stored first. Being looked up does not renew a
            // picture's place, and an evicted one can still come back from disk.
            m_pictures.erase(m_order.front());
            m_order.pop_front();
        }
    }
    m_pictures[key] = picture;
    return picture;
}

} // namespace sandbox::content
