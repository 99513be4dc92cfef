#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ostrel {

/// The app's remembered values under fixed keys. Reads are typed and tell an absent key
/// apart from a stored false, 0 or "": a key that was never set (or holds another kind)
/// reads as none, unless a default is registered for it. Registered defaults answer reads
/// and are never written. Safe from any thread.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual std::optional<bool> boolean(const std::string& key) const = 0;
    virtual std::optional<std::int64_t> integer(const std::string& key) const = 0;
    virtual std::optional<double> number(const std::string& key) const = 0;
    virtual std::optional<std::string> string(const std::string& key) const = 0;
    /// Bytes kept exactly as given.
    virtual std::optional<QByteArray> data(const std::string& key) const = 0;
    /// Any JSON value (objects and lists included), kept with its types.
    virtual std::optional<nlohmann::json> json(const std::string& key) const = 0;
    virtual bool contains(const std::string& key) const = 0;

    virtual void setBoolean(const std::string& key, bool value) = 0;
    virtual void setInteger(const std::string& key, std::int64_t value) = 0;
    virtual void setNumber(const std::string& key, double value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void setData(const std::string& key, const QByteArray& value) = 0;
    virtual void setJson(const std::string& key, const nlohmann::json& value) = 0;
    virtual void remove(const std::string& key) = 0;

    /// Answers for keys that were never set; replaces earlier registrations of those keys.
    virtual void registerDefaults(const nlohmann::json& defaults) = 0;
    /// Returns once every change is on disk.
    virtual bool synchronize() = 0;
};

/// User defaults in one JSON file, written atomically after every change and readable
/// by its owner only (0600). A file that cannot be read as defaults is set aside and the
/// app starts with none, so a corrupt file never stops a launch. With an empty path the
/// values live in memory only.
class FileUserDefaults final : public UserDefaults {
public:
    explicit FileUserDefaults(QString path = {});
    ~FileUserDefaults() override;

    std::optional<bool> boolean(const std::string& key) const override;
    std::optional<std::int64_t> integer(const std::string& key) const override;
    std::optional<double> number(const std::string& key) const override;
    std::optional<std::string> string(const std::string& key) const override;
    std::optional<QByteArray> data(const std::string& key) const override;
    std::optional<nlohmann::json> json(const std::string& key) const override;
    bool contains(const std::string& key) const override;

    void setBoolean(const std::string& key, bool value) override;
    void setInteger(const std::string& key, std::int64_t value) override;
    void setNumber(const std::string& key, double value) override;
    void setString(const std::string& key, const std::string& value) override;
    void setData(const std::string& key, const QByteArray& value) override;
    void setJson(const std::string& key, const nlohmann::json& value) override;
    void remove(const std::string& key) override;

    void registerDefaults(const nlohmann::json& defaults) override;
    bool synchronize() override;

    const QString& path() const { return m_path; }

private:
    struct State;
    std::optional<nlohmann::json> find(const std::string& key) const;
    void store(const std::string& key, const nlohmann::json* value, const QByteArray* data);
    void load();
    bool writeLocked();

    QString m_path;
    mutable std::mutex m_mutex;
    std::unique_ptr<State> m_state;
};

} // namespace ostrel
