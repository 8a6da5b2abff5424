// A small disk of a test's own, to fill or make read-only for real: a
// tmpfs mounted over a folder (the tests usually run as root; elsewhere
// Mounted() is false and the test skips).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/mount.h>

// A small tmpfs of its own, unmounted when the test ends.
class Mount {
public:
    explicit Mount(const QString& where, const char* options) : where_(QFile::encodeName(where))
    {
        mounted_ = ::mount("tmpfs", where_.constData(), "tmpfs", 0, options) == 0;
    }
    ~Mount()
    {
        if (mounted_)
            ::umount2(where_.constData(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly()
    {
        return ::mount(nullptr, where_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray where_;
    bool mounted_ = false;
};

// Fills the disk `folder` is on, then gives back `spare` bytes.
inline void FillDisk(const QString& folder, qint64 spare)
{
    QFile filler(folder + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    const qint64 full = filler.size();
    filler.close();
    QVERIFY(full > spare);
    QVERIFY(QFile::resize(filler.fileName(), full - spare));
}
