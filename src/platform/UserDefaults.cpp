/*
 * Keeps settings in memory as JSON values and byte arrays, and writes them all to one file on each
 * change. The constructor loads that file. The typed getters read through find(), which prefers a
 * stored value to a registered default, while data() looks only at stored bytes. Setters and
 * remove() go through store(), which changes the maps and writes the file under one lock.
 * Registered defaults are not written, so they have to be registered again in each run.
 */
#include "platform/UserDefaults.h"

#include "foundation/Json.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

// The file: {"values": {key: any JSON}, "data": {key: base64}}. Bytes are kept apart so
// that no stored value can be mistaken for them.
constexpr const char* kValues = "values";
constexpr const char* kData = "data";

} // namespace

// store() keeps a key in values or in data, not in both, so a setting has one type at a time.
struct FileUserDefaults::State {
    nlohmann::json values = nlohmann::json::object();
    std::map<std::string, QByteArray> data;
    nlohmann::json registered = nlohmann::json::object();
};

FileUserDefaults::FileUserDefaults(QString path)
    : m_path(std::move(path))
    , m_state(std::make_unique<State>()) {
    load();
}

FileUserDefaults::~FileUserDefaults() = default;

// Takes no lock, as it runs from the constructor, before another thread can hold the object. An
// empty path means settings that live in memory only; writeLocked() skips the file for it too.
void FileUserDefaults::load() {
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_ERROR("Could not read user defaults at " + m_path.toStdString() + ": " +
                  file.errorString().toStdString());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    auto parsed = json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    // "values" is required and "data" may be absent: {"values": {}} is usable, {} is not.
    const bool usable = parsed.ok() && parsed->is_object() && parsed->contains(kValues) &&
                        (*parsed)[kValues].is_object() &&
                        (!parsed->contains(kData) || (*parsed)[kData].is_object());
    if (!usable) {
        // Keep the damaged file for a look later, and start afresh.
        const QString aside = m_path + QStringLiteral(".corrupt");
        // QFile::rename does not overwrite, so an earlier set-aside file has to go first; only the
        // latest one is kept.
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        LOG_WARNING("User defaults at " + m_path.toStdString() + " are unreadable; set aside as " +
                    aside.toStdString());
        return;
    }
    m_state->values = (*parsed)[kValues];
    if (parsed->contains(kData)) {
        for (const auto& [key, encoded] : (*parsed)[kData].items()) {
            // An entry that is not a string is skipped and the others still load.
            if (encoded.is_string())
                m_state->data[key] =
                    QByteArray::fromBase64(QByteArray::fromStdString(encoded.get<std::string>()));
        }
    }
}

// Returns a copy made under the lock, so the getters can examine it after the lock is released.
// Stored bytes hide a registered default of the same key: the answer is then none, not the
// default.
std::optional<nlohmann::json> FileUserDefaults::find(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_state->values.find(key); it != m_state->values.end())
        return *it;
    if (m_state->data.count(key))
        return std::nullopt; // bytes answer only data()
    if (auto it = m_state->registered.find(key); it != m_state->registered.end())
        return *it;
    return std::nullopt;
}

std::optional<bool> FileUserDefaults::boolean(const std::string& key) const {
    auto v = find(key);
    return v && v->is_boolean() ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}

std::optional<std::int64_t> FileUserDefaults::integer(const std::string& key) const {
    auto v = find(key);
    // The JSON library parses 5 from the file as unsigned, while setInteger(5) stores it as
    // signed, so both kinds must be handled. A value such as 3.0 is floating point and gives none.
    if (v && v->is_number_integer())
        return v->is_number_unsigned() ? std::int64_t(v->get<std::uint64_t>()) : v->get<std::int64_t>();
    return std::nullopt;
}

std::optional<double> FileUserDefaults::number(const std::string& key) const {
    auto v = find(key);
    // Whole numbers count as well: a stored 3 is returned as 3.0.
    return v && v->is_number() ? std::optional<double>(v->get<double>()) : std::nullopt;
}

std::optional<std::string> FileUserDefaults::string(const std::string& key) const {
    auto v = find(key);
    return v && v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
}

std::optional<QByteArray> FileUserDefaults::data(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_state->data.find(key); it != m_state->data.end())
        return it->second;
    return std::nullopt;
}

std::optional<nlohmann::json> FileUserDefaults::json(const std::string& key) const {
    return find(key);
}

// True also for a key that has just a registered default, so it can stay true after remove().
bool FileUserDefaults::contains(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    return m_state->values.contains(key) || m_state->data.count(key) || m_state->registered.contains(key);
}

// Takes a value, bytes, or neither, which removes the key. Both maps are cleared of the key first,
// so setting bytes over a string leaves no string behind. Writing under the same lock makes the
// file follow the order of the changes. If the write fails the change stays in memory, and the
// next write that succeeds includes it.
void FileUserDefaults::store(const std::string& key, const nlohmann::json* value, const QByteArray* data) {
    std::lock_guard lock(m_mutex);
    m_state->values.erase(key);
    m_state->data.erase(key);
    if (value)
        m_state->values[key] = *value;
    if (data)
        m_state->data[key] = *data;
    writeLocked();
}

void FileUserDefaults::setBoolean(const std::string& key, bool value) {
    const nlohmann::json v = value;
    store(key, &v, nullptr);
}

void FileUserDefaults::setInteger(const std::string& key, std::int64_t value) {
    const nlohmann::json v = value;
    store(key, &v, nullptr);
}

void FileUserDefaults::setNumber(const std::string& key, double value) {
    const nlohmann::json v = value;
    store(key, &v, nullptr);
}

void FileUserDefaults::setString(const std::string& key, const std::string& value) {
    const nlohmann::json v = value;
    store(key, &v, nullptr);
}

void FileUserDefaults::setData(const std::string& key, const QByteArray& value) {
    store(key, nullptr, &value);
}

void FileUserDefaults::setJson(const std::string& key, const nlohmann::json& value) {
    // Null is treated as removal, so a registered default for the key shows through again.
    if (value.is_null()) {
        remove(key);
        return;
    }
    store(key, &value, nullptr);
}

void FileUserDefaults::remove(const std::string& key) {
    store(key, nullptr, nullptr);
}

void FileUserDefaults::registerDefaults(const nlohmann::json& defaults) {
    if (!defaults.is_object())
        return;
    std::lock_guard lock(m_mutex);
    // Merges into what is registered already: a key given again takes the new value, and the
    // others stay.
    for (const auto& [key, value] : defaults.items())
        m_state->registered[key] = value;
}

// Writes even when nothing has changed, and reports whether the write worked, which the setters
// don't.
bool FileUserDefaults::synchronize() {
    std::lock_guard lock(m_mutex);
    return writeLocked();
}

// The caller must hold m_mutex, since the maps are read throughout.
bool FileUserDefaults::writeLocked() {
    if (m_path.isEmpty())
        return true;
    nlohmann::json doc = {{kValues, m_state->values}, {kData, nlohmann::json::object()}};
    for (const auto& [key, bytes] : m_state->data)
        doc[kData][key] = bytes.toBase64().toStdString();
    // With the replace handler, text that is not valid UTF-8 is written with replacement
    // characters; the default handler would throw, and one bad string would stop the whole save.
    const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);

    // QSaveFile does not create missing folders, so the first save needs this.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    // The temporary file is created owner-only before anything is written to it.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        LOG_ERROR("Could not write user defaults at " + m_path.toStdString() + ": " +
                  file.errorString().toStdString());
        return false;
    }
    return true;
}

} // namespace ostrel
