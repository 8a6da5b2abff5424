#include "PortalPick.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace huevora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// PickColor came with version 2 of the Screenshot interface.
constexpr unsigned kFirstVersionWithPickColor = 2;

constexpr const char* kNoPortal =
    "Cannot pick a color from the screen: no desktop portal is running in this session";
constexpr const char* kNoPicker =
    "Cannot pick a color from the screen: the desktop portal of this session has no color "
    "picker";
constexpr const char* kPortalFailed =
    "Cannot pick a color from the screen: the desktop portal could not pick a color";
constexpr const char* kNoColor =
    "Cannot pick a color from the screen: the desktop portal did not send a valid color";
constexpr const char* kPortalQuit =
    "Cannot pick a color from the screen: the desktop portal quit during the pick";
constexpr const char* kBusLost =
    "Cannot pick a color from the screen: the connection to the session bus was lost during the "
    "pick";

// What libdbus tells its connection when the bus has gone.
const QString kLocalPath = QStringLiteral("/org/freedesktop/DBus/Local");
const QString kLocal = QStringLiteral("org.freedesktop.DBus.Local");

bool IsAbsent(QDBusError::ErrorType type)
{
    return type == QDBusError::ServiceUnknown || type == QDBusError::NoServer ||
           type == QDBusError::Disconnected;
}

// A portal that answers but has no Screenshot interface, or one too old for
// PickColor, says so in one of these ways.
bool LacksPicker(QDBusError::ErrorType type)
{
    return type == QDBusError::UnknownMethod || type == QDBusError::UnknownInterface ||
           type == QDBusError::UnknownObject || type == QDBusError::UnknownProperty ||
           type == QDBusError::InvalidArgs;
}

// The colour a portal's `color` result names: three doubles in [0, 1], each
// scaled to 0..255 and rounded to nearest, halves to even; std::nullopt for
// anything else (another type, NaN, a value out of range).
std::optional<TRGBColor> PortalColor(const QVariant& color)
{
    if (color.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = color.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double channels[3] = {};
    argument.beginStructure();
    argument >> channels[0] >> channels[1] >> channels[2];
    argument.endStructure();
    for (double& channel : channels) {
        // NaN fails both comparisons.
        if (!(channel >= 0.0 && channel <= 1.0))
            return std::nullopt;
        channel = Round(channel * 255.0);
    }
    return TRGBColor{channels[0], channels[1], channels[2]};
}

// The Request object path a portal uses for `token` and the caller's unique
// bus name: ":1.42" asks under .../request/1_42/TOKEN.
QString PortalRequestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName.startsWith(QLatin1Char(':')) ? uniqueName.mid(1) : uniqueName;
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

}  // namespace

bool SessionNeedsPortal()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           QGuiApplication::platformName() != QLatin1String("xcb");
}

QString PortalParentWindow(const QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return QStringLiteral("x11:%1").arg(window.winId(), 0, 16);
}

PortalPick::PortalPick(QObject* parent)
    : QObject(parent), bus_(QString())  // none yet: connected on the first pick
{
}

template <typename Body>
void PortalPick::Run(Body&& body) noexcept
{
    try {
        body();
    } catch (const std::exception& error) {
        emit failed(QString::fromUtf8(error.what()));
    }
}

PortalPick::~PortalPick()
{
    Close();
}

void PortalPick::Start(const QString& parentWindow)
{
    if (IsPending())
        return;
    parentWindow_ = parentWindow;
    ++serial_;
    if (bus_.isConnected()) {
        AskVersion();
        return;
    }
    // QtDBus connects to the bus and says Hello before it returns; that
    // wait belongs on a thread of its own. Once made, the connection is
    // shared and handed out at once.
    state_ = State::Connecting;
    const unsigned serial = serial_;
    QThread* connecting = QThread::create([] { QDBusConnection::sessionBus(); });
    connect(connecting, &QThread::finished, connecting, &QObject::deleteLater);
    connect(connecting, &QThread::finished, this, [this, serial] {
        if (serial == serial_)
            Run([this] { OnConnected(); });
    });
    connecting->start();
}

void PortalPick::OnConnected()
{
    bus_ = QDBusConnection::sessionBus();
    if (!bus_.isConnected())
        Fail(kNoPortal);
    // A bus that goes away takes the portal's answer with it: no reply, no
    // Response and no NameOwnerChanged would ever end the pick.
    if (!watchingBus_)
        watchingBus_ = bus_.connect(QString(), kLocalPath, kLocal, QStringLiteral("Disconnected"),
                                    this, SLOT(OnBusLost()));
    AskVersion();
}

void PortalPick::AskVersion()
{
    // The version first: a portal without PickColor would answer the call
    // with a bare UnknownMethod, and one that has it but an old version may
    // not implement it as documented.
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    state_ = State::AskingVersion;
    Call(get, &PortalPick::OnVersion);
}

void PortalPick::Call(const QDBusMessage& call,
                      void (PortalPick::*onReply)(QDBusPendingCallWatcher*))
{
    const unsigned serial = serial_;
    const State state = state_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, serial, state, onReply](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                // A reply to a pick that is over, or to a step it has gone
                // past, changes nothing.
                if (serial == serial_ && state == state_)
                    Run([this, done, onReply] { (this->*onReply)(done); });
            });
}

void PortalPick::OnVersion(QDBusPendingCallWatcher* call)
{
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError())
        FailOn(reply.error());
    bool isNumber = false;
    const unsigned version = reply.value().variant().toUInt(&isNumber);
    if (!isNumber || version < kFirstVersionWithPickColor)
        Fail(kNoPicker);

    // From here on only this connection may answer, and its leaving the bus
    // ends the pick.
    portal_ = reply.reply().service();
    if (!portalWatcher_) {
        portalWatcher_ = new QDBusServiceWatcher(this);
        portalWatcher_->setConnection(bus_);
        portalWatcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(portalWatcher_, &QDBusServiceWatcher::serviceUnregistered, this,
                &PortalPick::OnPortalUnregistered);
    }
    portalWatcher_->setWatchedServices({portal_});

    // Listen before calling: a portal may answer before its reply to the
    // call has reached us. Every Response of the portal's is heard, not only
    // the expected path's: one that chooses another path may answer there
    // before its reply says which.
    const QString token =
        QStringLiteral("huevora_%1_%2").arg(QRandomGenerator::global()->generate()).arg(serial_);
    requestPath_ = PortalRequestPath(bus_.baseService(), token);
    Listen();

    QDBusMessage pick =
        QDBusMessage::createMethodCall(portal_, kPath, kScreenshot, QStringLiteral("PickColor"));
    pick << parentWindow_ << QVariantMap{{QStringLiteral("handle_token"), token}};
    state_ = State::Calling;
    Call(pick, &PortalPick::OnPickColorReply);
}

void PortalPick::OnPickColorReply(QDBusPendingCallWatcher* call)
{
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError())
        FailOn(reply.error());
    // Older portals chose the path themselves; the answer comes there, and
    // may have come already.
    const QString path = reply.value().path();
    state_ = State::Waiting;
    if (path != requestPath_) {
        requestPath_ = path;
        for (const QDBusMessage& early : std::as_const(early_)) {
            if (early.path() == path) {
                const QDBusMessage answer = early;
                Answer(answer);
                return;
            }
        }
    }
    early_ = {};
}

void PortalPick::OnResponse(const QDBusMessage& message)
{
    if ((state_ != State::Calling && state_ != State::Waiting) || message.service() != portal_)
        return;
    if (message.path() == requestPath_)
        Run([this, &message] { Answer(message); });
    else if (state_ == State::Calling)
        KeepEarly(message);
}

void PortalPick::KeepEarly(const QDBusMessage& message)
{
    // A later answer on the same path replaces the earlier one.
    early_.removeIf([&message](const QDBusMessage& kept) { return kept.path() == message.path(); });
    if (early_.size() == kEarlyKept)
        early_.removeFirst();
    early_.append(message);
}

void PortalPick::Answer(const QDBusMessage& message)
{
    Forget();
    const QList<QVariant> arguments = message.arguments();
    if (message.signature() != QLatin1String("ua{sv}") || arguments.size() != 2)
        throw std::runtime_error(kNoColor);
    switch (arguments[0].toUInt()) {
    case 0: break;
    case 1: emit cancelled(); return;
    default: throw std::runtime_error(kPortalFailed);
    }
    const auto results = qdbus_cast<QVariantMap>(arguments[1]);
    const std::optional<TRGBColor> color = PortalColor(results.value(QStringLiteral("color")));
    if (!color)
        throw std::runtime_error(kNoColor);
    emit picked(*color);
}

void PortalPick::OnPortalUnregistered(const QString& name)
{
    if (IsPending() && name == portal_)
        Run([this] { Fail(kPortalQuit); });
}

void PortalPick::OnBusLost()
{
    if (IsPending())
        Run([this] { Fail(kBusLost); });
}

void PortalPick::Close()
{
    if (state_ == State::Calling || state_ == State::Waiting) {
        // No answer is awaited: the window is going.
        QDBusMessage close = QDBusMessage::createMethodCall(portal_, requestPath_, kRequest,
                                                            QStringLiteral("Close"));
        bus_.send(close);
    }
    Forget();
}

void PortalPick::Listen()
{
    listening_ = bus_.connect(portal_, QString(), kRequest, QStringLiteral("Response"), this,
                              SLOT(OnResponse(QDBusMessage)));
}

void PortalPick::StopListening()
{
    if (!listening_)
        return;
    bus_.disconnect(portal_, QString(), kRequest, QStringLiteral("Response"), this,
                    SLOT(OnResponse(QDBusMessage)));
    listening_ = false;
}

void PortalPick::Forget()
{
    StopListening();
    // Assigned, not cleared: a cleared QList keeps its capacity.
    early_ = {};
    if (portalWatcher_)
        portalWatcher_->setWatchedServices({});
    state_ = State::Idle;
    // Replies still on their way belong to a pick that is over.
    ++serial_;
}

void PortalPick::FailOn(const QDBusError& error)
{
    const QDBusError::ErrorType type = error.type();
    Fail(IsAbsent(type) ? kNoPortal : LacksPicker(type) ? kNoPicker : kPortalFailed);
}

void PortalPick::Fail(const char* message)
{
    Forget();
    throw std::runtime_error(message);
}

}  // namespace huevora
