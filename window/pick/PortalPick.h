// Picking a colour through the desktop portal, where a program may not read
// the screen itself (Wayland, and X11 programs running on it): the portal's
// own picker shows, and its answer comes back as a Request's Response.
//
// Everything goes over the session bus asynchronously; the window never
// waits on it. The object is built on the first pick, not at start-up.
#pragma once

#include "huevora/colour.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QDBusError;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class QWidget;

namespace huevora {

// Whether a colour must be picked through the desktop portal: in a Wayland
// session (WAYLAND_DISPLAY or XDG_SESSION_TYPE says so), also when this
// program runs through XWayland, where the screen shows no other program's
// pixels, and on any platform but X11.
bool SessionNeedsPortal();

// How the portal names `window` as the parent of its picker: "x11:XID" on
// X11, "" (none) elsewhere.
QString PortalParentWindow(const QWidget& window);

class PortalPick : public QObject {
    Q_OBJECT
public:
    // Reports by its signals, each emitted once per pick at the most and
    // only on the thread it lives on.
    explicit PortalPick(QObject* parent);
    // Closes a pending request: the portal takes its picker away.
    ~PortalPick() override;

    // Asks the portal for a colour; does nothing while a pick is pending.
    // `parentWindow` is the portal's handle of the asking window ("" for
    // none).
    void Start(const QString& parentWindow);
    bool IsPending() const { return state_ != State::Idle; }
    // Asks the portal to close the pending request and forgets it; the
    // answer, if one still comes, changes nothing.
    void Close();
    // How many answers on paths not (yet) named wait for the reply to
    // PickColor: a few at the most, none once the pick has ended.
    qsizetype WaitingAnswers() const { return early_.size(); }

signals:
    // The portal's answer: the colour the user chose.
    void picked(const huevora::TRGBColor& color);
    // The pick could not be made or the portal failed; `message` is for the
    // user, without its closing full stop.
    void failed(const QString& message);
    // The user closed the portal's picker without choosing.
    void cancelled();

private slots:
    void OnResponse(const QDBusMessage& message);
    void OnPortalUnregistered(const QString& name);
    void OnBusLost();

private:
    enum class State { Idle, Connecting, AskingVersion, Calling, Waiting };

    // Runs a bus handler's body: a failure thrown inside it ends the pick
    // and is reported by `failed`, never travelling on into Qt's event loop.
    template <typename Body>
    void Run(Body&& body) noexcept;
    // Sends `call`; its reply goes to `onReply` through Run, unless the
    // pick has ended or moved on by then.
    void Call(const QDBusMessage& call, void (PortalPick::*onReply)(QDBusPendingCallWatcher*));
    void OnConnected();
    void AskVersion();
    void OnVersion(QDBusPendingCallWatcher* call);
    void OnPickColorReply(QDBusPendingCallWatcher* call);
    // The run_ body for the portal's answer to this pick.
    void Answer(const QDBusMessage& message);
    // Keeps `message`, an answer on a path not named yet, among the newest.
    void KeepEarly(const QDBusMessage& message);
    void Listen();
    void StopListening();
    // Back to idle; answers still on their way are ignored.
    void Forget();
    // Forgets the pick and throws `message` for the error display.
    [[noreturn]] void Fail(const char* message);
    // Fail with the message for a call the portal refused.
    [[noreturn]] void FailOn(const QDBusError& error);

    QDBusConnection bus_;
    QDBusServiceWatcher* portalWatcher_ = nullptr;
    State state_ = State::Idle;
    QString parentWindow_;
    // The portal's unique bus name while a pick is pending: only it may
    // answer, and its leaving the bus ends the pick.
    QString portal_;
    // Where the answer comes: the path asked for, or the one the portal's
    // reply names.
    QString requestPath_;
    bool listening_ = false;
    // Answers on other paths that came before the reply to PickColor, the
    // newest last: only the last kEarlyKept are kept, so a portal that
    // floods answers on other paths holds no more than these.
    static constexpr qsizetype kEarlyKept = 4;
    QList<QDBusMessage> early_;
    bool watchingBus_ = false;
    unsigned serial_ = 0;
};

}  // namespace huevora
