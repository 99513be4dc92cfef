/*
 * Serves logos, call-to-action documents, web pages and lookups drawn from the station table. The
 * lookup answer leads to the logo and call-to-action documents, and these in turn link to the
 * image and web routes here, so the paths built in one handler must match the patterns registered
 * by another. Routes with a call sign in the path look the station up first and share one 404
 * answer. Handlers record their answers in the journal and change no other state.
 */
#include "core/Server.h"
#include "core/Text.h"
#include "stations/StationTable.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace sandbox::stations {
namespace {

/// A white call sign on the station's colour, as the logo images of the logo document.
std::string logoPng(const Station& station, int width, int height) {
    // Drawn at twice the nominal size, so 198 by 66 becomes 396 by 132 pixels.
    QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; the fill also leaves the corners outside the
    // rounded shape transparent.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromRgb(station.colour));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, image.width(), image.height()), image.height() * 0.18,
                          image.height() * 0.18);
        QFont font(QStringLiteral("Inter"));
        font.setBold(true);
        // The size follows the image height: 132 pixels give 72.6, cut to 72.
        font.setPixelSize(static_cast<int>(image.height() * 0.55));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(image.rect(), Qt::AlignCenter, QString::fromStdString(station.callSign));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class StationService final : public Service {
public:
    std::string name() const override { return "stations"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        // The handlers run after install() has returned, so they capture this pointer and the
        // locals below by value. The journal itself must outlive them.
        Journal* journal = &context.journal;
        // Links in the documents begin with the context's origin and lead back to the routes
        // below.
        const std::string base = context.origin + "/stations";
        // Sets no status, which httplib then sends as 200, the value recorded here. Handlers that
        // send something other than JSON write their own journal entry.
        auto reply = [journal](const httplib::Request& req, httplib::Response& res,
                               const nlohmann::json& body) {
            res.set_content(body.dump(), "application/json");
            journal->record("stations", req, 200);
        };
        auto missing = [journal](const httplib::Request& req, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":"no such station"})", "application/json");
            journal->record("stations", req, 404);
        };
        // Three to five letters in either case. A path with any other call sign matches none of
        // the routes built on this, so it does not reach missing() and gets no journal entry from
        // this service.
        const std::string sign = "([A-Za-z]{3,5})";

        // The logo document: entries keyed by the lower-case call sign and the image variant.
        context.http.Get("/stations/logos/" + sign + "\\.json", [=](const httplib::Request& req,
                                                                    httplib::Response& res) {
            const Station* s = stationByCallSign(req.matches[1]);
            if (!s)
                return missing(req, res);
            const std::string cs = lower(s->callSign);
            // For WVLN the keys begin with "wvln-". The -color entry names the same file as the
            // white iPad one, since the image route below serves only -white files.
            reply(
                req, res,
                {{cs + "-ipad-198x66-white", {{"url", base + "/images/" + cs + "-ipad-198x66-white.png"}}},
                 {cs + "-iphone-88x44-white", {{"url", base + "/images/" + cs + "-iphone-88x44-white.png"}}},
                 {cs + "-ipad-198x66-color", {{"url", base + "/images/" + cs + "-ipad-198x66-white.png"}}}});
        });
        // Group 1 is the call sign and group 2 the size; wvln-iphone-88x44-white.png asks for an
        // 88 by 44 logo.
        context.http.Get("/stations/images/" + sign + "-(ipad-198x66|iphone-88x44)-white\\.png",
                         [=](const httplib::Request& req, httplib::Response& res) {
                             const Station* s = stationByCallSign(req.matches[1]);
                             if (!s)
                                 return missing(req, res);
                             const bool pad = req.matches[2] == "ipad-198x66";
                             res.set_content(logoPng(*s, pad ? 198 : 88, pad ? 66 : 44), "image/png");
                             journal->record("stations", req, 200);
                         });
        // The website call to action behind the logo, and the programme's event call to action.
        context.http.Get(
            "/stations/cta/" + sign + "\\.json", [=](const httplib::Request& req, httplib::Response& res) {
                const Station* s = stationByCallSign(req.matches[1]);
                if (!s)
                    return missing(req, res);
                const std::string cs = lower(s->callSign);
                // The app links use a scheme made of the call sign and "news", so "wvlnnews" for
                // WVLN. The web links end in a path that the /stations/web route accepts.
                reply(req, res,
                      {{"text", "Watch " + s->callSign + " News at 6"},
                       {"web_link", base + "/web/" + cs},
                       {"images",
                        {{"phone_retina", base + "/images/" + cs + "-iphone-88x44-white.png"},
                         {"tablet_retina", base + "/images/" + cs + "-ipad-198x66-white.png"}}},
                       {"store_link", {{"ios", base + "/web/" + cs + "/app"}}},
                       {"app_link", {{"iphone", cs + "news://home"}, {"ipad", cs + "news://home"}}}});
            });
        context.http.Get(
            "/stations/events/" + sign + "\\.json", [=](const httplib::Request& req, httplib::Response& res) {
                const Station* s = stationByCallSign(req.matches[1]);
                if (!s)
                    return missing(req, res);
                const std::string cs = lower(s->callSign);
                reply(req, res,
                      {{"text", s->city + " votes tonight: live coverage"},
                       {"web_link", base + "/web/" + cs + "/election"},
                       {"images", {{"phone_retina", base + "/images/" + cs + "-iphone-88x44-white.png"}}}});
            });
        // The optional last part lets /app and /election from the documents above resolve; it is
        // not read, so they all show the same page. It takes one segment of lower-case letters.
        context.http.Get("/stations/web/" + sign + "(/[a-z]+)?",
                         [=](const httplib::Request& req, httplib::Response& res) {
                             const Station* s = stationByCallSign(req.matches[1]);
                             if (!s)
                                 return missing(req, res);
                             res.set_content("<!doctype html><title>" + s->callSign + "</title><h1>" +
                                                 s->callSign + " " + s->city + "</h1>",
                                             "text/html");
                             journal->record("stations", req, 200);
                         });
        // The device platform's reverse geocoder: the postal code and country of a position (the
        // ZIP of the station's market nearest to it).
        context.http.Get("/geocode/reverse", [=](const httplib::Request& req, httplib::Response& res) {
            // std::stod throws on an empty or non-numeric value, so a missing parameter ends in
            // the same 400 as a position out of range.
            try {
                const double lat = std::stod(req.get_param_value("lat"));
                const double lon = std::stod(req.get_param_value("lon"));
                // Thrown by hand to share the catch below. Latitude 90 and longitude 180
                // themselves still pass.
                if (std::abs(lat) > 90 || std::abs(lon) > 180)
                    throw std::out_of_range("position");
                const Station& s = nearestStation(lat, lon);
                res.set_content(nlohmann::json{{"postalCode", s.zipCode}, {"isoCountryCode", "US"}}.dump(),
                                "application/json");
                journal->record("stations", req, 200);
            } catch (const std::exception&) {
                res.status = 400;
                res.set_content(R"({"error":"lat and lon are needed"})", "application/json");
                journal->record("stations", req, 400);
            }
        });
        // The owned-station list of the debug location override.
        // Also beside the configuration's geo address, which the app resolves it against.
        context.http.Get(R"((?:/stations/geo|/web/[a-z]+)/DEBUGOwnedStationLocalizationInformation\.json)",
                         [=](const httplib::Request& req, httplib::Response& res) {
                             // Made an array from the start, so an empty table would give []
                             // rather than null.
                             nlohmann::json data = nlohmann::json::array();
                             for (const Station& s : allStations())
                                 data.push_back({{"call_sign", s.callSign},
                                                 {"latitude", s.latitude},
                                                 {"longitude", s.longitude},
                                                 {"zip_code", s.zipCode},
                                                 {"city", s.city}});
                             reply(req, res, {{"data", data}});
                         });
        // Which station serves a position or a ZIP, with its rights and documents.
        context.http.Get("/stations/lookup", [=](const httplib::Request& req, httplib::Response& res) {
            const Station* s = nullptr;
            try {
                // A ZIP takes precedence: with zip present, lat and lon are not looked at. With
                // neither a ZIP nor a full position, s stays null and the answer is the 404 below.
                if (req.has_param("zip"))
                    s = stationByZip(req.get_param_value("zip"));
                else if (req.has_param("lat") && req.has_param("lon"))
                    s = &nearestStation(std::stod(req.get_param_value("lat")),
                                        std::stod(req.get_param_value("lon")));
            } catch (const std::exception&) {
                // Unreadable numbers count as no station here, a 404, unlike the geocoder above,
                // which answers 400.
                s = nullptr;
            }
            if (!s)
                return missing(req, res);
            const std::string cs = lower(s->callSign);
            reply(req, res,
                  {{"callsign", s->callSign},
                   {"city", s->city},
                   {"zip", s->zipCode},
                   {"dma", s->dmaCode},
                   {"tveRights", s->tveRights},
                   {"mvpdRights", s->mvpdRights},
                   {"logoUrl", base + "/logos/" + cs + ".json"},
                   {"website", base + "/cta/" + cs + ".json"},
                   {"eventCallToAction", base + "/events/" + cs + ".json"}});
        });
    }
    // NOLINTEND(readability-function-size)
};

SANDBOX_REGISTER_SERVICE(StationService);

} // namespace
} // namespace sandbox::stations
