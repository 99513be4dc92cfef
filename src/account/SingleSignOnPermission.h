#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

/// The device's single-sign-on account and the viewer's permission to use it. The simulated
/// device keeps its provider account in one file and the viewer's answer in another; only while
/// access is granted does the video platform see the account (a copy in the file it reads).
///
/// Result codes: `check` 0 granted, 1 denied or restricted, 3 the viewer cancelled, 4 any other
/// failure; `quietCheck` 0 granted, 1 denied, 2 never asked; `accountCheck` 0 an account is
/// present, 1 none.
class SingleSignOnPermission : public QObject {
    Q_OBJECT
public:
    enum class Access { notDetermined = 0, restricted = 1, denied = 2, granted = 3 };

    /// `deviceAccountFile` is the device's account; `libraryAccountFile` the copy the platform reads.
    SingleSignOnPermission(QString deviceAccountFile, QString permissionFile, QString libraryAccountFile,
                           QObject* parent = nullptr);

    void quietCheck(std::function<void(int code)> done);
    /// Asks the viewer when the question is open: `promptRequested` fires and the dialog answers
    /// with `answerPrompt`.
    void check(std::function<void(int code, bool prompted)> done);
    void accountCheck(std::function<void(int code)> done);

    enum class PromptAnswer { allow, deny, cancel };
    void answerPrompt(PromptAnswer answer);
    bool prompting() const { return static_cast<bool>(m_pending); }
    /// The provider id of the device's account, if there is one.
    std::optional<QString> deviceProvider() const;

    /// Maps a raw access status to the two result codes; an unknown status is a failure (4) for
    /// `check` and "never asked" (2) for `quietCheck`.
    static int checkCode(int status);
    static int quietCode(int status);

signals:
    void promptRequested(QString providerId);

private:
    int readStatus() const;
    void writeStatus(Access access);
    void syncLibraryCopy();

    QString m_accountFile;
    QString m_permissionFile;
    QString m_libraryFile;
    std::function<void(int, bool)> m_pending;
};

} // namespace ostrel
