#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

class Clock;
class TimerHandle;

/// Plays the launch animation and, after a pause, says that it is over. The pause begins when
/// the player reports the end of playback; a missing animation ends at once, so start-up that
/// waits on the splash always goes on.
class LogoAnimator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QString baseAssetPath READ baseAssetPath WRITE setBaseAssetPath NOTIFY baseAssetPathChanged FINAL)
    Q_PROPERTY(QUrl animationSource READ animationSource NOTIFY playRequested FINAL)
    Q_PROPERTY(int pauseMsec READ pauseMsec CONSTANT FINAL)

public:
    explicit LogoAnimator(QObject* parent = nullptr);
    ~LogoAnimator() override;

    /// The clock of every animator made afterwards (tests use a manual one).
    static void setClock(Clock* clock);
    /// Offered to other code; the animator's own pause is pauseMsec.
    static constexpr double animationCompletionLingerTime = 0.5;

    QString baseAssetPath() const { return m_asset; }
    void setBaseAssetPath(const QString& name);
    /// The packaged animation of the name being played; empty when there is none.
    QUrl animationSource() const { return m_source; }
    int pauseMsec() const { return 2000; }

    /// Starts the animation named by baseAssetPath.
    Q_INVOKABLE void play();
    /// The player's report that playback has ended.
    Q_INVOKABLE void playbackEnded();

signals:
    void baseAssetPathChanged();
    void playRequested();
    /// The animation and its pause are over.
    void finishedAnimating();

private:
    QString m_asset = QStringLiteral("ostrelSplash");
    QUrl m_source;
    Clock* m_clock;
    std::vector<std::unique_ptr<TimerHandle>> m_pauses;
};

} // namespace ostrel
