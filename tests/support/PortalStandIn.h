// The stand-in portal (tests/window/portal_standin.py) on the test's own
// session bus, one process per case, for the tests of the window's pick and
// of huevora --pick. The build defines HUEVORA_PORTAL_STANDIN, its path.
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

inline const QString kPortalName = QStringLiteral("org.freedesktop.portal.Desktop");

// A channel value written so that Python reads back the very same double.
inline QString Exact(double value)
{
    return QString::number(value, 'g', 17);
}

// The stand-in portal, one process per case; what it was asked, line by
// line.
class StandIn {
public:
    explicit StandIn(const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(HUEVORA_PORTAL_STANDIN)} + arguments);
    }
    ~StandIn()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    // Once it owns the portal's name on the bus.
    bool Ready()
    {
        return QTest::qWaitFor([this] { return Log().contains(QStringLiteral("ready")); }, 20000) &&
               QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortalName);
    }

    QStringList Log()
    {
        log_ += QString::fromUtf8(process_.readAllStandardOutput());
        return log_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QProcess process_;
    QString log_;
};

// A table's portal: the stand-in answering as `arguments` say, ready, or for
// none no portal on the bus at all. False when that is not what the bus has.
inline bool StartStandIn(const QStringList& arguments, std::unique_ptr<StandIn>& portal)
{
    if (arguments.isEmpty())
        return !QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortalName);
    portal = std::make_unique<StandIn>(arguments);
    return portal->Ready();
}
