#include "ui/modal/ParentalGate.h"

#include "ui/modal/ModalStack.h"
#include "ui/modal/UiServices.h"
#include "ui/style/Style.h"
#include "ui/theme/Theme.h"

#include <QRandomGenerator>

namespace ostrel {

ParentalGate::ParentalGate(ModalStack& modals, std::function<std::shared_ptr<const Theme>()> theme,
                           QObject* parent)
    : QObject(parent)
    , m_modals(modals)
    , m_theme(std::move(theme)) {}

ParentalGate* ParentalGate::create(QQmlEngine* engine, QJSEngine*) {
    return UiServices::singletonOf(engine, &UiServices::gate);
}

bool ParentalGate::isRequired(const ScreenStyle* nearestStyle, const Theme& theme) {
    const ScreenStyle& style = nearestStyle ? *nearestStyle : theme.commonStyle();
    return style.requiredCustomProperty<bool>(ScreenStyleKey::UsesParentalGating).value_or(true);
}

void ParentalGate::prompt(const ScreenStyle* nearestStyle, bool waitsUntilDismiss,
                          std::function<void()> block) {
    if (!isRequired(nearestStyle, *m_theme())) {
        block();
        return;
    }
    const int id = m_modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/ParentalGateSheet.qml")));
    m_pending[id] = Pending{std::move(block), waitsUntilDismiss, -1};
    m_modals.whenDismissed(id, [this, id] { m_pending.erase(id); });
}

void ParentalGate::prompt(QObject* from, bool waitsUntilDismiss, const QJSValue& block) {
    auto* own = qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(from, false));
    StyleAttached* attached = own ? own : StyleAttached::nearest(from);
    const ScreenStyle* style = attached && attached->defined() ? &attached->style()->style() : nullptr;
    prompt(style, waitsUntilDismiss, [block]() mutable {
        if (block.isCallable())
            block.call();
    });
}

QVariantMap ParentalGate::question(int gate) {
    auto found = m_pending.find(gate);
    if (found == m_pending.end())
        return {};
    const int first = QRandomGenerator::global()->bounded(21, 60);
    const int second = QRandomGenerator::global()->bounded(21, 40);
    found->second.expected = first + second;
    return {{QStringLiteral("first"), first}, {QStringLiteral("second"), second}};
}

bool ParentalGate::answer(int gate, const QString& text) {
    auto found = m_pending.find(gate);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (found == m_pending.end() || !ok || found->second.expected < 0 || value != found->second.expected)
        return false;
    auto pending = std::move(found->second);
    m_pending.erase(found);
    // The block runs once: the entry is gone before it runs.
    if (pending.waitsUntilDismiss) {
        m_modals.whenDismissed(gate, std::move(pending.block));
        m_modals.dismiss(gate);
    } else {
        pending.block();
        m_modals.dismiss(gate);
    }
    return true;
}

void ParentalGate::cancel(int gate) {
    m_modals.dismiss(gate);
}

} // namespace ostrel
