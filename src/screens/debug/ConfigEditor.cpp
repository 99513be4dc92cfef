#include "screens/debug/ConfigEditor.h"

#include "screens/debug/DebugText.h"

#include "config/AppConfiguration.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "ui/navigation/ViewAnimator.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>

namespace ostrel {

namespace {

/// What a typed text is stored as for a key of that type. An emptied field is a text like any
/// other: no number and no URL (null), false, or the empty string.
Json typedValue(ConfigValueType type, const QString& text) {
    switch (type) {
    case ConfigValueType::Integer:
        if (auto number = parseInteger(text))
            return Json(static_cast<std::int64_t>(*number));
        return Json();
    case ConfigValueType::Url: {
        const QUrl url(text, QUrl::StrictMode);
        // A line break or space would leave its place in a request.
        static const QRegularExpression whitespace(QStringLiteral("\\s"));
        if (!url.isValid() || url.scheme().isEmpty() || text.contains(whitespace))
            return Json();
        return Json(url.toString(QUrl::FullyEncoded).toStdString());
    }
    case ConfigValueType::Bool:
        return Json(text == QStringLiteral("true"));
    case ConfigValueType::String:
    case ConfigValueType::Json:
        return Json(text.toStdString());
    }
    return Json();
}

} // namespace

ConfigEditor::ConfigEditor(AppConfiguration& configuration, ConfigEditorActions actions, QObject* parent)
    : DebugTool(QStringLiteral("App Config"), parent)
    , m_config(configuration)
    , m_actions(std::move(actions)) {
    reloadRows();
}

void ConfigEditor::reloadRows() {
    std::vector<DebugRow> rows;
    m_fields.clear();
    const QString header = QStringLiteral("Current App Configuration");
    const char* commands[] = {"Switch to PROD API", "Switch to ACC API", "Switch to STAGE API", "Reset"};
    for (const char* title : commands)
        rows.push_back(DebugRow{QString::fromLatin1(title), {}, DebugRowKind::button, header});

    auto field = [&](QString title, QString value, std::string key,
                     std::function<void(const QString&)> handle) {
        DebugRow row{std::move(title), std::move(value), DebugRowKind::field, {}};
        row.section = rows.size() == kCommandRows ? QStringLiteral("Values") : QString();
        row.masked = !key.empty() && mask::isSecretKey(key);
        rows.push_back(std::move(row));
        m_fields.push_back(Field{std::move(key), std::move(handle)});
    };

    field(QStringLiteral("Load Animation Duration (default: ") +
              decimalText(ViewAnimator::loadAnimationDuration) + QLatin1Char(')'),
          decimalText(m_config.fastCollectionLoadDuration()), {}, [this](const QString& text) {
              m_config.setFastCollectionLoadDuration(
                  parseDecimal(text.isEmpty() ? QStringLiteral("0") : text).value_or(0));
              m_actions.animationTimingChanged();
          });
    field(QStringLiteral("Load Animation Delay (default: ") + decimalText(ViewAnimator::loadAnimationDelay) +
              QLatin1Char(')'),
          decimalText(m_config.fastCollectionLoadDelay()), {}, [this](const QString& text) {
              m_config.setFastCollectionLoadDelay(
                  parseDecimal(text.isEmpty() ? QStringLiteral("0") : text).value_or(0));
              m_actions.animationTimingChanged();
          });

    const ConfigDocument snapshot = m_config.combinedConfig();
    const Json values = snapshot->jsonObject();
    std::vector<const ConfigProperty*> properties;
    for (const ConfigProperty& property : snapshot->metadata().properties())
        properties.push_back(&property);
    std::sort(properties.begin(), properties.end(),
              [](const ConfigProperty* a, const ConfigProperty* b) { return a->id < b->id; });
    for (const ConfigProperty* property : properties) {
        if (!values.contains(property->id))
            continue;
        const std::string key = property->id;
        // Property rows are told apart by their key; `edit` handles them.
        // Addresses of the app's own services show as the app reads them.
        field(QString::fromStdString(key),
              snapshot->metadata().resolveServices(configValueText(values.at(key))), key, {});
    }

    field(QStringLiteral("Live Video Timeout (sec)"),
          QString::number(m_config.liveVideoUserInactivityTimeoutInSeconds()), {},
          [this](const QString& text) {
              const auto seconds = parseInteger(text.isEmpty() ? QStringLiteral("0") : text).value_or(0);
              m_config.setLiveVideoUserInactivityTimeoutInSeconds(
                  static_cast<int>(std::clamp<long long>(seconds, INT32_MIN, INT32_MAX)));
          });
    m_rows.setRows(std::move(rows));
}

void ConfigEditor::editProperty(int row, const std::string& key, const QString& text) {
    const ConfigProperty* property = m_config.metadata().property(key);
    if (!property)
        return;
    const Json value = typedValue(property->type, text);
    const DebugRow* shown = m_rows.row(row);
    if (!shown)
        return;
    DebugRow updated = *shown;
    updated.value = text;
    if ((value.is_null() || text.isEmpty()) && m_config.needsValue(key)) {
        // The app goes on with the last value that read as the key's type; an emptied field is
        // no value for a key the app needs, whatever its type makes of an empty text.
        updated.note = QStringLiteral("In use: ") +
                       (updated.masked ? QString::fromLatin1(mask::kMasked.data(), mask::kMasked.size())
                                       : m_config.metadata().resolveServices(
                                             configValueText(m_config.combinedConfig()->rawValue(key))));
    } else {
        m_config.setEditedValue(key, value);
        updated.note.clear();
        LOG_DEBUG("Debug edit of " + key + ": " + mask::json(key, value));
    }
    m_rows.updateRow(row, std::move(updated));
}

void ConfigEditor::edit(int row, const QString& text) {
    const int fieldIndex = row - kCommandRows;
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(m_fields.size()))
        return;
    const Field& field = m_fields[static_cast<size_t>(fieldIndex)];
    if (!field.key.empty()) {
        editProperty(row, field.key, text);
        return;
    }
    field.handle(text);
    if (const DebugRow* shown = m_rows.row(row)) {
        DebugRow updated = *shown;
        updated.value = text;
        m_rows.updateRow(row, std::move(updated));
    }
}

void ConfigEditor::choose(int row) {
    if (row < 0 || row >= kCommandRows)
        return;
    if (row == kCommandRows - 1) {
        m_config.setEditedValue(rawKey(CoreConfigId::UpdatedAt), Json(std::int64_t(-1)));
        m_actions.forceRemoteFetch();
        reloadRows();
        return;
    }
    if (row >= static_cast<int>(m_actions.environments.size()))
        return;
    const ContentEnvironmentChoice& choice = m_actions.environments[static_cast<size_t>(row)];
    const QUrl api(choice.apiBase, QUrl::StrictMode);
    const QUrl web(choice.webBase, QUrl::StrictMode);
    if (!api.isValid() || !web.isValid() || api.scheme().isEmpty() || web.scheme().isEmpty())
        return;
    setStatus(QStringLiteral("Sending what has not reached the server..."));
    AppConfiguration& config = m_config;
    m_actions.switchContentEnvironment(
        [&config, api, web] {
            config.setVornApiUrl(api);
            config.setImageBaseUrl(web);
        },
        m_lifetime.bind([this](const std::optional<QString>& kept) {
            setStatus(kept.value_or(QString()));
            reloadRows();
        }));
}

} // namespace ostrel
