#pragma once

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "store/StoreSlot.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

/// The data-model error every store failure is reported as.
const ErrorDefinition& dataModelErrorDefinition();
/// Logs a failure of the store as a data-model error with that summary and cause.
void logStoreFailure(const std::string& summary, const AppError* cause = nullptr);
/// Queues the deletion of every record of the entity matching `filter`; a failure is logged.
void removeWhere(DataStore& store, const EntityInfo& entity, const Filter& filter);

/// Finds the first record matching `filters` (when given, or any record when
/// `matchAnyWhenUnfiltered`), else inserts a new one; runs `setup` on it and stores the
/// result. Runs in the context it is given, inside a write.
template <typename T>
T findOrCreate(Context& context, const std::optional<Filter>& filters, bool forceCreate,
               bool matchAnyWhenUnfiltered, const std::function<void(T&, Context&)>& setup) {
    std::optional<T> found;
    if (!forceCreate && (filters || matchAnyWhenUnfiltered))
        found = context.first<T>(filters.value_or(Filter::of<T>()));
    T record = found ? std::move(*found) : T{};
    if (record.row == 0)
        context.insert(record);
    if (setup)
        setup(record, context);
    context.update(record);
    return record;
}

/// The app's reads and writes of records: reads on the GUI thread through the main context,
/// with optional expiry; writes queued on the store's writer, completions back on the GUI thread.
class Records {
public:
    Records(StoreSlot& slot, const Clock& clock, std::function<int()> cacheExpireSeconds)
        : m_slot(slot)
        , m_clock(clock)
        , m_cacheExpireSeconds(std::move(cacheExpireSeconds)) {}

    DataStore& store() const { return *m_slot; }
    std::shared_ptr<DataStore> storePointer() const { return m_slot.current(); }
    const Clock& clock() const { return m_clock; }
    /// Seconds since 1970, with the fraction.
    double now() const { return static_cast<double>(m_clock.now().toMSecsSinceEpoch()) / 1000.0; }
    /// Records stamped before this moment (whole seconds) have expired.
    double expiryCutoff() const { return std::trunc(now() - m_cacheExpireSeconds()); }

    /// Reads the records of T matching `filter`. An expirable read leaves out records stamped
    /// before the cutoff and queues their deletion. A failed read is logged and reads as empty.
    template <typename T>
    std::vector<T> read(const Filter& filter = {}, const std::optional<Sort>& sort = {},
                        bool expirable = false, std::optional<int> limit = {}) const {
        Filter base = filter.entity() ? filter : Filter::of<T>();
        auto result = store().read<std::vector<T>>([&](Context& c) {
            Filter final = base;
            if (expirable) {
                const double cutoff = expiryCutoff();
                Filter expired = base;
                expired.lessThan("timestamp", cutoff);
                if (const auto count = c.count<T>(expired); count > 0) {
                    LOG_VERBOSE("Found " + std::to_string(count) + " expired " + T::entity().table() +
                                "(s) for predicate: " + expired.description());
                    removeWhere<T>(expired);
                }
                final.atLeast("timestamp", cutoff);
            }
            auto found = c.fetch<T>(final, sort, limit);
            LOG_VERBOSE("Found " + std::to_string(found.size()) + " unexpired " + T::entity().table() +
                        "(s) for predicate: " + final.description());
            return found;
        });
        if (!result.ok()) {
            logStoreFailure("Unable to retrieve " + T::entity().table() +
                                " from CoreData using predicates:" + base.description(),
                            &result.error());
            return {};
        }
        return std::move(result).value();
    }

    template <typename T>
    std::optional<T> readFirst(const Filter& filter = {}, const std::optional<Sort>& sort = {},
                               bool expirable = false) const {
        auto found = read<T>(filter, sort, expirable, 1);
        return found.empty() ? std::nullopt : std::optional<T>(std::move(found.front()));
    }

    /// Re-reads records by row id in the main context, in the given order.
    template <typename T> std::vector<T> reread(const std::vector<RowId>& rows) const {
        auto result = store().read<std::vector<T>>([&](Context& c) { return c.get<T>(rows); });
        return result.ok() ? std::move(result).value() : std::vector<T>{};
    }
    template <typename T> std::optional<T> reread(RowId row) const {
        auto found = reread<T>(std::vector<RowId>{row});
        return found.empty() ? std::nullopt : std::optional<T>(std::move(found.front()));
    }

    /// Finds or creates one record, sets it up and commits; `done` gets it as committed, or the
    /// failure (which is also logged). The record is read back inside the write, so that no
    /// completion holds the store: a queued write never keeps its store open past its owner.
    template <typename T>
    void save(std::optional<Filter> filters, bool forceExistingModelUpdate,
              std::function<void(T&, Context&)> setup, std::function<void(Result<std::optional<T>>)> done,
              QObject* receiver = nullptr) const {
        store().write<std::optional<T>>(
            [filters = std::move(filters), forceExistingModelUpdate, setup = std::move(setup)](Context& c) {
                return c.get<T>(findOrCreate<T>(c, filters, false, forceExistingModelUpdate, setup).row);
            },
            [done = std::move(done)](Result<std::optional<T>> r) {
                if (!r.ok())
                    logStoreFailure("Unable to retrieve " + T::entity().table() + " from CoreData",
                                    &r.error());
                if (done)
                    done(std::move(r));
            },
            receiver);
    }

    /// Finds or creates one record per transfer object, in order, and commits once. `done`
    /// gets the records in the order of the objects (one that names the same record twice
    /// gets it twice), as committed.
    template <typename T, typename D>
    void saveAll(std::vector<D> dtos, std::function<Filter(const D&)> filterOf,
                 std::function<void(const D&, T&, Context&)> setup,
                 std::function<void(Result<std::vector<T>>)> done, QObject* receiver = nullptr) const {
        store().write<std::vector<T>>(
            [dtos = std::move(dtos), filterOf = std::move(filterOf), setup = std::move(setup)](Context& c) {
                std::vector<RowId> rows;
                rows.reserve(dtos.size());
                for (const D& dto : dtos)
                    rows.push_back(
                        findOrCreate<T>(c, filterOf(dto), false, false, [&](T& record, Context& cc) {
                            setup(dto, record, cc);
                        }).row);
                return c.get<T>(rows);
            },
            [done = std::move(done)](Result<std::vector<T>> r) {
                if (!r.ok())
                    logStoreFailure("Unable to save " + T::entity().table() + " in CoreData", &r.error());
                if (done)
                    done(std::move(r));
            },
            receiver);
    }

    /// Re-reads a record in the write context and hands it to `change`, which answers whether
    /// to store it. `done` runs once on the GUI thread whatever happened, with the outcome of the commit.
    template <typename T>
    void update(RowId row, std::function<bool(T&, Context&)> change, std::function<void(Result<void>)> done,
                QObject* receiver = nullptr) const {
        store().write(
            [row, change = std::move(change)](Context& c) {
                auto record = c.get<T>(row);
                if (!record) {
                    logStoreFailure("Unable to update " + T::entity().table() +
                                    " -- could't fetch model in Write context");
                    return;
                }
                if (change(*record, c))
                    c.update(*record);
            },
            [done = std::move(done)](Result<void> r) {
                if (!r.ok())
                    logStoreFailure("Unable to update " + T::entity().table(), &r.error());
                if (done)
                    done(std::move(r));
            },
            receiver);
    }

    /// Queues the deletion of every record matching `filter`.
    template <typename T> void removeWhere(const Filter& filter) const { removeWhere(T::entity(), filter); }
    void removeWhere(const EntityInfo& entity, const Filter& filter) const {
        ostrel::removeWhere(store(), entity, filter);
    }

private:
    StoreSlot& m_slot;
    const Clock& m_clock;
    std::function<int()> m_cacheExpireSeconds;
};

} // namespace ostrel
