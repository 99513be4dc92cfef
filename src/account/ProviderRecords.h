#pragma once

#include "foundation/Json.h"
#include "foundation/LifetimeGuard.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class ApiConnector;
class Clock;

/// How one TV-provider failure is worded, named by the failure's key.
struct ProviderErrorMessage {
    std::string key;
    std::string title;
    std::string body;
    /// Keep the title and text the failure came with instead of `title` and `body`.
    bool useAdobeDesc = false;
};

/// The alert for a provider failure: the failure's own type description and message when the
/// mapping says so, otherwise the mapping's title and body; without a mapping, or without the
/// failure's texts where they are asked for, the defaults stay.
struct ProviderErrorAlert {
    std::string title;
    std::string message;
};
ProviderErrorAlert wordProviderFailure(const std::optional<ProviderErrorMessage>& mapping,
                                       const std::optional<std::string>& typeDescription,
                                       const std::optional<std::string>& message,
                                       ProviderErrorAlert defaults);

/// One TV provider a viewer can sign in with.
struct ProviderRecord {
    std::optional<std::string> id;
    std::optional<std::string> name;
    /// 1 marks a first-tier provider, shown as a tile on the landing picker.
    std::optional<std::int64_t> tier;
    std::string pickerImage;
    std::string loggedInImage;
    std::string url;
    /// The provider's own wording of failures; it goes before the list's global wording.
    std::vector<ProviderErrorMessage> errors;

    /// An entry of the provider service's list; none without an id.
    static std::optional<ProviderRecord> fromListEntry(const Json& entry);
    /// The record as a list entry again, for the stored copy.
    Json toListEntry() const;
};

/// What the provider service tells of one provider beyond its list entry.
struct ProviderDetail {
    std::string id;
    std::optional<std::string> name;
    std::string url;
    /// Where the provider helps its customers with their sign-in.
    std::string supportUrl;

    static std::optional<ProviderDetail> fromDocument(const Json& document);
};

/// Loads the providers a picker offers from the provider service and keeps the list, with the
/// time it arrived and the address it came from, in a file of the data folder. A stored list from
/// the same address is handed out at once; once it is as old as the time-to-live, that request
/// also starts a refresh, whose list is stored for the next request. Requests made while a load
/// runs share it.
class ProviderDirectory {
public:
    using Completion =
        std::function<void(std::optional<std::vector<ProviderRecord>>, std::optional<std::string> error)>;
    struct Storage {
        QString file;                       ///< empty: the list is kept in memory only
        const Clock* clock = nullptr;       ///< the age of the stored list
        std::function<qint64()> timeToLive; ///< seconds, read at every request
    };
    /// `listUrl` is the provider service's list ("<origin>/providers/whitelist").
    explicit ProviderDirectory(std::string listUrl);
    ProviderDirectory(std::string listUrl, Storage storage);
    virtual ~ProviderDirectory();

    virtual void getProviders(Completion done);
    const std::vector<ProviderRecord>& cached() const { return m_cached; }

    /// The wording of the failure `key` for the provider `mvpdId`: the provider's own mapping, else
    /// the global one, else none (also when no list can be had). Loads the list when needed.
    void findErrorMessage(const std::string& key, const std::string& mvpdId,
                          std::function<void(std::optional<ProviderErrorMessage>)> done);
    /// The provider service's details of one provider; an error text when it has none.
    void
    getProviderDetails(const std::string& mvpdId,
                       std::function<void(std::optional<ProviderDetail>, std::optional<std::string>)> done);
    /// The alert for a provider failure of `mvpdId` with the failure's type description and
    /// message: the stored wording for that type (see `wordProviderFailure`), or `defaults` at
    /// once when the failure lacks either text. Answers once, also when no list can be had.
    void wordFailure(const std::optional<std::string>& typeDescription,
                     const std::optional<std::string>& message, const std::string& mvpdId,
                     ProviderErrorAlert defaults, std::function<void(ProviderErrorAlert)> done);

private:
    void load();
    void finishLoad(const std::optional<std::vector<ProviderRecord>>& list,
                    const std::optional<std::string>& error,
                    std::vector<ProviderErrorMessage> globalErrors = {});
    void readStoredList();
    void writeStoredList() const;
    double nowSeconds() const;

    std::string m_url;
    Storage m_storage;
    std::unique_ptr<ApiConnector> m_connector;
    std::vector<ProviderRecord> m_cached;
    std::vector<ProviderErrorMessage> m_globalErrors;
    std::optional<double> m_storedAt;
    bool m_loading = false;
    std::vector<Completion> m_waiting;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
