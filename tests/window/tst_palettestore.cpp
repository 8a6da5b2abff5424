// PaletteStore on the real file system: the files it writes, two real
// processes adding at once, kill -9 while writing, the refusals a user meets
// (a read-only folder, a full disk, a file that is not a palette) and a
// palette of 100,000 colours loaded while the window's thread goes on.
// The read-only and full disks are small tmpfs mounts (the tests run as
// root, whom file modes do not stop); without the right to mount, those
// cases are skipped and say so.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <huevora/colour.h>

#include "FileContents.h"
#include "SmallDisk.h"

#include "PaletteEdits.h"
#include "PaletteSteps.h"
#include "PaletteStore.h"

using huevora::ColorOfChannels;
using huevora::PaletteStore;
using List = PaletteStore::List;
using Entry = PaletteStore::Entry;

namespace {

QByteArray PaletteBytes(const std::vector<Entry>& entries)
{
    return QByteArray::fromStdString(huevora::WriteGimpPalette("Huevora", entries));
}

std::vector<Entry> SomeEntries(int count)
{
    std::vector<Entry> entries;
    for (int k = 0; k < count; ++k)
        entries.push_back({ColorOfChannels(k % 256, 255 - k % 256, (k / 256) % 256),
                           "colour " + std::to_string(k)});
    return entries;
}

std::vector<Entry> Parsed(const QByteArray& bytes)
{
    return huevora::ReadGimpPalette(std::string_view(bytes.constData(), std::size_t(bytes.size())))
        .entries;
}

struct stat StatOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

}  // namespace

class PaletteStoreTest : public QObject {
    Q_OBJECT

private slots:
    void editsReachTheFileAsGimpWritesIt();
    void recentKeepsOneOfEachNewestFirst();
    void twoProcessesKeepEachOthersColours();
    void killedWriterLeavesAWholePalette();
    void refusalsAreToldOnceAndTheFileKept_data();
    void refusalsAreToldOnceAndTheFileKept();
    void largePaletteLoadsWhileTheThreadRuns();
    void oddFilesAreToldOnceWithoutWaiting_data();
    void oddFilesAreToldOnceWithoutWaiting();
    void aListThatBecomesAFifoIsRefusedAtTheNextWrite();
    void theUsersFilesBesideTheListsAreKept();
    void aLockHeldByAStoppedProgramIsToldAndTheExitIsShort();
    void aLockHeldLongIsToldOnceAndTheEditsWaitForIt();
    void aLockLeftByAKilledWriterIsTakenOverWithinTheExit_data();
    void aLockLeftByAKilledWriterIsTakenOverWithinTheExit();
    void aNameOfTenMegabytesIsCutOnceWithANotice();
    void aReorderMovesTheMatchedEntries_data();
    void aReorderMovesTheMatchedEntries();
    void aReorderOfAMillionColoursIsLinear();
    void findTakesTheNearestEqualEntry_data();
    void findTakesTheNearestEqualEntry();
    void aReorderMatchesAsTheSlowSearchDoes();
    void stepsKeepAnotherWindowsChanges_data();
    void stepsKeepAnotherWindowsChanges();

private:
    QString Driver() const { return QStringLiteral(HUEVORA_PALETTE_DRIVER); }
};

void PaletteStoreTest::editsReachTheFileAsGimpWritesIt()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/new/huevora");  // missing: created
    {
        PaletteStore store(folder, nullptr);
        QSignalSpy failures(&store, &PaletteStore::failed);
        store.AddSaved({ColorOfChannels(255, 0, 0), "Red"});
        store.AddSaved({ColorOfChannels(0, 0, 255), ""});
        store.AddSaved({ColorOfChannels(1, 2, 3), "Three"});
        store.AddSaved({ColorOfChannels(9, 9, 9), "Gone"});
        store.Rename(List::Saved, 1, "Blue");
        store.Move(List::Saved, 2, 0);
        store.RemoveRows(List::Saved, {3});
        const std::vector<Entry> expected = {{ColorOfChannels(1, 2, 3), "Three"},
                                             {ColorOfChannels(255, 0, 0), "Red"},
                                             {ColorOfChannels(0, 0, 255), "Blue"}};
        // Shown at once, before anything is on disk.
        QCOMPARE(std::vector<Entry>(store.Entries(List::Saved).cbegin(),
                                    store.Entries(List::Saved).cend()),
                 expected);
        // The store's end waits for the write, as the program's exit does.
    }
    QCOMPARE(ReadFile(folder + QStringLiteral("/palette.gpl")),
             QByteArray("GIMP Palette\nName: Huevora\n#\n  1   2   3\tThree\n255   0   0\tRed\n  0 "
                        "  0 255\tBlue\n"));

    PaletteStore again(folder, nullptr);
    QSignalSpy changed(&again, &PaletteStore::changed);
    again.Open();
    QTRY_VERIFY(again.IsLoaded(List::Saved));
    QCOMPARE(again.Entries(List::Saved).size(), 3);
    QCOMPARE(again.Entries(List::Saved).at(2).name, std::string("Blue"));
}

void PaletteStoreTest::recentKeepsOneOfEachNewestFirst()
{
    QTemporaryDir dir;
    {
        PaletteStore store(dir.path(), nullptr);
        for (int k = 0; k < 150; ++k)
            store.AddRecent({ColorOfChannels(k, 0, 0), ""});
        store.AddRecent({ColorOfChannels(120, 0, 0), ""});  // already there: to the front
        const QList<Entry>& recent = store.Entries(List::Recent);
        QCOMPARE(recent.size(), 100);
        QCOMPARE(recent.at(0).colour, ColorOfChannels(120, 0, 0));
        QCOMPARE(recent.at(1).colour, ColorOfChannels(149, 0, 0));
        QCOMPARE(recent.back().colour, ColorOfChannels(50, 0, 0));
        store.Clear(List::Saved);
    }
    const std::vector<Entry> onDisk = Parsed(ReadFile(dir.path() + QStringLiteral("/recent.gpl")));
    QCOMPARE(onDisk.size(), std::size_t(100));
    QCOMPARE(onDisk.front().colour, ColorOfChannels(120, 0, 0));
    QCOMPARE(ReadFile(dir.path() + QStringLiteral("/palette.gpl")),
             QByteArray("GIMP Palette\nName: Huevora\n#\n"));
}

void PaletteStoreTest::twoProcessesKeepEachOthersColours()
{
    QTemporaryDir dir;
    constexpr int kEach = 400;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    QProcess first;
    QProcess second;
    for (QProcess* process : {&first, &second}) {
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    const QString each = QString::number(kEach);
    const QString total = QString::number(2 * kEach);
    first.start(Driver(), {QStringLiteral("add"), each, QStringLiteral("1"), total});
    second.start(Driver(), {QStringLiteral("add"), each, QStringLiteral("2"), total});
    QVERIFY(first.waitForFinished(60000));
    QVERIFY(second.waitForFinished(60000));

    std::set<std::string> wanted;
    for (int tag = 1; tag <= 2; ++tag)
        for (int k = 0; k < kEach; ++k) {
            char code[8] = {};
            huevora::WriteHtml(ColorOfChannels(tag, k / 256, k % 256), code);
            wanted.insert(std::string(code) + " process " + std::to_string(tag) + " colour " +
                          std::to_string(k));
        }
    std::set<std::string> onDisk;
    for (const Entry& entry :
         Parsed(ReadFile(dir.path() + QStringLiteral("/huevora/palette.gpl")))) {
        char code[8] = {};
        huevora::WriteHtml(entry.colour, code);
        onDisk.insert(std::string(code) + " " + entry.name);
    }
    QCOMPARE(onDisk.size(), wanted.size());
    QVERIFY(onDisk == wanted);
    for (QProcess* process : {&first, &second}) {
        QCOMPARE(process->exitCode(), 0);  // it saw all of them before its time ran out
        const QList<QByteArray> lines = process->readAllStandardOutput().trimmed().split('\n');
        std::set<std::string> listed;
        for (const QByteArray& line : lines)
            listed.insert(line.toStdString());
        QVERIFY2(listed == wanted, lines.value(0).constData());
    }
}

void PaletteStoreTest::killedWriterLeavesAWholePalette()
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    const QString path = dir.path() + QStringLiteral("/huevora/palette.gpl");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    std::size_t grownTo = 0;
    for (int round = 0; round < 50; ++round) {
        QProcess writer;
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(Driver(), {QStringLiteral("churn")});
        QVERIFY(writer.waitForStarted());
        QTest::qSleep(int(random.bounded(50, 400)));
        const std::optional<QByteArray> before = TryReadFile(path);
        std::vector<Entry> kept;
        if (before)
            kept = Parsed(*before);  // throws, failing the test, for a torn file
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        const QByteArray after = ReadFile(path);
        std::vector<Entry> now;
        if (!QFile::exists(path)) {
            QVERIFY2(kept.empty(), "the palette went missing");
            continue;  // killed before its first write
        }
        try {
            now = Parsed(after);
        } catch (const std::exception& error) {
            QFAIL(qPrintable(
                QStringLiteral("round %1 (seed %2): %3").arg(round).arg(seed).arg(error.what())));
        }
        const std::multiset<std::string> nowNames = [&now] {
            std::multiset<std::string> names;
            for (const Entry& entry : now)
                names.insert(entry.name);
            return names;
        }();
        for (const Entry& entry : kept)
            QVERIFY2(nowNames.count(entry.name) > 0,
                     qPrintable(QStringLiteral("round %1 (seed %2) lost %3")
                                    .arg(round)
                                    .arg(seed)
                                    .arg(QString::fromStdString(entry.name))));
        grownTo = now.size();
    }
    // The lock a killed writer left behind does not stop the next one.
    QProcess last;
    last.setProcessEnvironment(environment);
    last.start(Driver(), {QStringLiteral("add"), QStringLiteral("1"), QStringLiteral("9"),
                          QString::number(grownTo + 1)});
    QVERIFY(last.waitForFinished(30000));
    const QStringList problems =
        QString::fromUtf8(last.readAllStandardOutput())
            .split('\n')
            .filter(QRegularExpression(QStringLiteral("^(failed|unwritten): ")));
    // On failure, what the killed writers left in the folder says why.
    const auto leftovers = [&dir] {
        QStringList files;
        const QDir folder(dir.path() + QStringLiteral("/huevora"));
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden))
            files << QStringLiteral("%1 (%2 bytes)").arg(file.fileName()).arg(file.size());
        return files.join(QStringLiteral(", "));
    };
    QVERIFY2(last.exitCode() == 0 && problems.isEmpty(),
             qPrintable(problems.join('\n') + QStringLiteral("\nleft: ") + leftovers()));
    QCOMPARE(Parsed(ReadFile(path)).size(), grownTo + 1);
    // Nor are the killed writers' temporary files left for ever.
    QCOMPARE(QDir(dir.path() + QStringLiteral("/huevora")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("palette.gpl")});
}

void PaletteStoreTest::refusalsAreToldOnceAndTheFileKept_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("words");
    QTest::newRow("not a palette") << "not a palette"
                                   << "is not a GIMP palette (Line 1:";
    QTest::newRow("read-only folder") << "read-only"
                                      << "cannot be written";
    QTest::newRow("full disk") << "full"
                               << "the disk is full";
    QTest::newRow("full disk, room for the lock alone") << "nearly full"
                                                        << "No space left on device";
}

void PaletteStoreTest::refusalsAreToldOnceAndTheFileKept()
{
    QFETCH(QString, problem);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/huevora");
    const QString path = folder + QStringLiteral("/palette.gpl");
    QVERIFY(QDir().mkpath(folder));
    const bool onTmpfs = problem != QLatin1String("not a palette");
    Mount mount(folder, "size=64k");
    if (onTmpfs && !mount.Mounted())
        QSKIP("cannot mount a small tmpfs here (the test needs root or CAP_SYS_ADMIN)");

    const QByteArray original =
        onTmpfs ? PaletteBytes(SomeEntries(300)) : QByteArray("Some notes\n255 0 0 Red\n");
    QVERIFY(WriteFile(path, original));
    if (problem == QLatin1String("read-only"))
        QVERIFY(mount.MakeReadOnly());
    else if (problem == QLatin1String("full"))
        FillDisk(folder, 0);
    else if (problem == QLatin1String("nearly full"))
        FillDisk(folder, 4096);

    {
        PaletteStore store(folder, nullptr);
        QSignalSpy failures(&store, &PaletteStore::failed);
        QSignalSpy changed(&store, &PaletteStore::changed);
        store.Open();
        for (int k = 0; k < 4; ++k) {
            store.AddSaved({ColorOfChannels(k, k, k), "added"});
            store.Flush();
        }
        QTRY_COMPARE(failures.size(), 1);
        // Every write has ended: whatever it reported has arrived now.
        store.Flush();
        QCoreApplication::processEvents();
        QCOMPARE(failures.size(), 1);
        const QString message = failures.at(0).at(0).toString();
        QVERIFY2(message.contains(path) && message.contains(words), qPrintable(message));
        // The program goes on with what it has.
        const qsizetype kept = onTmpfs ? 300 : 0;
        QCOMPARE(store.Entries(List::Saved).size(), kept + 4);
        QCOMPARE(store.Entries(List::Saved).back().name, std::string("added"));
    }
    QCOMPARE(ReadFile(path), original);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.size() <= 2, qPrintable(left.join(' ')));  // no temporary or lock file behind
}

void PaletteStoreTest::largePaletteLoadsWhileTheThreadRuns()
{
    QTemporaryDir dir;
    QVERIFY(
        WriteFile(dir.path() + QStringLiteral("/palette.gpl"), PaletteBytes(SomeEntries(100000))));
    PaletteStore store(dir.path(), nullptr);
    int ticks = 0;
    int ticksWhenLoaded = -1;
    QTimer tick;
    tick.setInterval(0);
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    connect(&store, &PaletteStore::changed, this, [&](List which) {
        if (which == List::Saved)
            ticksWhenLoaded = ticks;
    });
    tick.start();
    store.Open();
    QVERIFY(!store.IsLoaded(List::Saved));  // Open() itself reads nothing
    QTRY_VERIFY_WITH_TIMEOUT(store.IsLoaded(List::Saved), 30000);
    QVERIFY2(ticksWhenLoaded > 0, "the event loop did not turn while the palette loaded");
    QCOMPARE(store.Entries(List::Saved).size(), 100000);
    QCOMPARE(store.Entries(List::Saved).back().name, std::string("colour 99999"));
}

void PaletteStoreTest::oddFilesAreToldOnceWithoutWaiting_data()
{
    QTest::addColumn<QString>("odd");  // the file, in the folder of the lists
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");  // the file the message names
    QTest::addColumn<QString>("words");
    QTest::newRow("palette a link to /dev/zero") << "palette.gpl"
                                                 << "/dev/zero"
                                                 << "palette.gpl"
                                                 << "it is not a regular file";
    QTest::newRow("palette a link to /dev/urandom") << "palette.gpl"
                                                    << "/dev/urandom"
                                                    << "palette.gpl"
                                                    << "it is not a regular file";
    QTest::newRow("recent a link to /dev/zero") << "recent.gpl"
                                                << "/dev/zero"
                                                << "recent.gpl"
                                                << "it is not a regular file";
    QTest::newRow("palette a FIFO") << "palette.gpl"
                                    << "fifo"
                                    << "palette.gpl"
                                    << "it is not a regular file";
    QTest::newRow("recent a FIFO") << "recent.gpl"
                                   << "fifo"
                                   << "recent.gpl"
                                   << "it is not a regular file";
    QTest::newRow("palette's lock a FIFO") << "palette.gpl.lock"
                                           << "fifo"
                                           << "palette.gpl"
                                           << "palette.gpl.lock is not a regular file";
    QTest::newRow("palette's lock a folder") << "palette.gpl.lock"
                                             << "folder"
                                             << "palette.gpl"
                                             << "palette.gpl.lock is not a regular file";
    QTest::newRow("palette of 100 MB") << "palette.gpl"
                                       << "huge"
                                       << "palette.gpl"
                                       << "it is larger than any palette";
}

// Each in a real process, so that one which waits for ever, or takes all
// the memory, fails here rather than stopping the test.
void PaletteStoreTest::oddFilesAreToldOnceWithoutWaiting()
{
    QFETCH(QString, odd);
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/huevora");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + odd;
    const QByteArray encoded = QFile::encodeName(path);
    if (kind.startsWith(QLatin1String("/dev/"))) {
        QVERIFY(QFile::link(kind, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    } else if (kind == QLatin1String("huge")) {
        QVERIFY(WriteFile(path, "GIMP Palette\n"));
        QVERIFY(QFile::resize(path, 100 * 1024 * 1024));  // sparse: costs no disk
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    QProcess driver;
    driver.setProcessEnvironment(environment);
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(Driver(), {QStringLiteral("once")});
    // Seconds at most where the fault waits for ever or runs out of memory.
    if (!driver.waitForFinished(20000)) {
        driver.kill();
        driver.waitForFinished();
        QFAIL("the store was still waiting 20 seconds on");
    }
    QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
    // That list's colour is not on disk: the exit is no success.
    QCOMPARE(driver.exitCode(), 1);
    const QStringList lines =
        QString::fromUtf8(driver.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList failures = lines.filter(QRegularExpression(QStringLiteral("^failed: ")));
    QVERIFY2(failures.size() == 1, qPrintable(lines.join('\n')));
    QVERIFY2(failures[0].contains(folder + QLatin1Char('/') + named) && failures[0].contains(words),
             qPrintable(failures[0]));
    const QStringList unwritten = lines.filter(QRegularExpression(QStringLiteral("^unwritten: ")));
    QVERIFY2(unwritten.size() == 1 && unwritten[0].contains(words), qPrintable(lines.join('\n')));
    // The odd file is left as it was.
    const QFileInfo after(path);
    if (kind.startsWith(QLatin1String("/dev/")))
        QCOMPARE(after.symLinkTarget(), kind);
    else if (kind == QLatin1String("huge"))
        QCOMPARE(after.size(), 100 * 1024 * 1024);
    else if (kind == QLatin1String("fifo"))
        QVERIFY(S_ISFIFO(StatOf(path).st_mode));
}

// A list that becomes a pipe while the store runs (after it was read well)
// is refused at the next write, which does not wait on it.
void PaletteStoreTest::aListThatBecomesAFifoIsRefusedAtTheNextWrite()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/palette.gpl");
    QVERIFY(WriteFile(path, PaletteBytes(SomeEntries(3))));
    PaletteStore store(dir.path(), nullptr);
    QSignalSpy failures(&store, &PaletteStore::failed);
    store.Open();
    QTRY_VERIFY(store.IsLoaded(List::Saved));
    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    store.AddSaved({ColorOfChannels(1, 2, 3), "later"});
    store.Flush();  // returns: nothing waits on the pipe
    QTRY_COMPARE(failures.size(), 1);
    const QString message = failures.at(0).at(0).toString();
    QVERIFY2(message.contains(path) && message.contains(QStringLiteral("not a regular file")),
             qPrintable(message));
    QCOMPARE(store.Entries(List::Saved).size(), 4);  // kept in memory
    QVERIFY(S_ISFIFO(StatOf(path).st_mode));
}

// Names a user gives copies of the lists, some exactly as long as a
// temporary file's "palette.gpl.XXXXXX": every save leaves them be.
void PaletteStoreTest::theUsersFilesBesideTheListsAreKept()
{
    QTemporaryDir dir;
    const QStringList names{
        QStringLiteral("palette.gpl.backup"), QStringLiteral("palette.gpl.before"),
        QStringLiteral("recent.gpl.backup"),  QStringLiteral("palette.gpl.1"),
        QStringLiteral(".palette.gpl.old"),   QStringLiteral("palette.gpl.lock.mine")};
    for (const QString& name : names)
        QVERIFY(WriteFile(dir.filePath(name), name.toUtf8()));
    {
        PaletteStore store(dir.path(), nullptr);
        for (int k = 0; k < 3; ++k) {
            store.AddSaved({ColorOfChannels(k, 0, 0), "saved"});
            store.AddRecent({ColorOfChannels(0, k, 0), "recent"});
            store.Flush();
        }
    }
    QStringList expected = names;
    expected << QStringLiteral("palette.gpl") << QStringLiteral("recent.gpl");
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString& name : names)
        QCOMPARE(ReadFile(dir.filePath(name)), name.toUtf8());
    QCOMPARE(Parsed(ReadFile(dir.filePath(QStringLiteral("palette.gpl")))).size(), std::size_t(3));
}

// Another program holding the lock and stopped (SIGSTOP): the store that
// wants it says so, and its exit waits for it two seconds, not for ever.
void PaletteStoreTest::aLockHeldByAStoppedProgramIsToldAndTheExitIsShort()
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    QProcess holder;
    holder.setProcessEnvironment(environment);
    holder.start(Driver(), {QStringLiteral("hold")});
    QVERIFY(holder.waitForReadyRead(20000));
    QCOMPARE(holder.readLine(), QByteArray("held\n"));
    QCOMPARE(::kill(pid_t(holder.processId()), SIGSTOP), 0);

    QProcess driver;
    driver.setProcessEnvironment(environment);
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    driver.start(Driver(), {QStringLiteral("once")});
    const bool ended = driver.waitForFinished(30000);
    const qint64 took = clock.elapsed();
    ::kill(pid_t(holder.processId()), SIGKILL);
    holder.waitForFinished();
    QVERIFY(ended);
    // Two seconds' wait at the exit, once; a wait for the lock as such took
    // five for each list, and a wait for the holder would take for ever.
    QVERIFY2(took < 6000, qPrintable(QString::number(took)));
    // The saved colour is not on disk: the exit says so, and is no success.
    QCOMPARE(driver.exitCode(), 1);
    const QStringList lines =
        QString::fromUtf8(driver.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 2, qPrintable(lines.join('\n')));
    const QString lock = dir.path() + QStringLiteral("/huevora/palette.gpl.lock");
    QVERIFY2(lines.filter(QStringLiteral("failed: ")).size() == 1, qPrintable(lines.join('\n')));
    QVERIFY2(lines.filter(QStringLiteral("unwritten: ")).size() == 1, qPrintable(lines.join('\n')));
    for (const QString& line : lines)
        QVERIFY2(line.contains(QStringLiteral("another program holds its lock ") + lock),
                 qPrintable(line));
}

// A writer killed while it held the lock leaves the lock file behind: with
// its process id in it, or empty when the kill came between making the file
// and writing the id. One killed while it removed such a lock leaves the
// guard of that removal beside it, empty for the same reason. None is held
// by anyone, and none may cost the next program's exit its edits: each is
// taken over within the exit's wait, the edit is written and no failure
// told.
void PaletteStoreTest::aLockLeftByAKilledWriterIsTakenOverWithinTheExit_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("guarded");
    QTest::newRow("naming a process that is gone") << false << false;
    QTest::newRow("empty, naming nobody") << true << false;
    QTest::newRow("naming a process that is gone, an empty guard beside it") << false << true;
}

void PaletteStoreTest::aLockLeftByAKilledWriterIsTakenOverWithinTheExit()
{
    QFETCH(bool, empty);
    QFETCH(bool, guarded);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/huevora");
    const QString lock = folder + QStringLiteral("/palette.gpl.lock");
    if (empty) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(WriteFile(lock, QByteArray()));
    } else {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        QProcess holder;
        holder.setProcessEnvironment(environment);
        holder.start(Driver(), {QStringLiteral("hold")});
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine(), QByteArray("held\n"));
        const qint64 gone = holder.processId();
        ::kill(pid_t(gone), SIGKILL);
        QVERIFY(holder.waitForFinished());
        QVERIFY(ReadFile(lock).startsWith(QByteArray::number(gone) + '\n'));
    }
    if (guarded)
        QVERIFY(WriteFile(lock + QStringLiteral(".rmlock"), QByteArray()));
    PaletteStore store(folder, nullptr);
    QSignalSpy failures(&store, &PaletteStore::failed);
    store.AddSaved({ColorOfChannels(1, 2, 3), "after the kill"});
    const QStringList unwritten = store.Flush();
    QVERIFY2(unwritten.isEmpty(), qPrintable(unwritten.join('\n')));
    QCOMPARE(Parsed(ReadFile(folder + QStringLiteral("/palette.gpl"))),
             (std::vector<Entry>{{ColorOfChannels(1, 2, 3), "after the kill"}}));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("palette.gpl")});
    QCoreApplication::processEvents();  // a failure would be on its way
    QCOMPARE(failures.size(), 0);
}

// While the lock is held the edit waits in memory, said once; it reaches
// the file as soon as the lock is free.
void PaletteStoreTest::aLockHeldLongIsToldOnceAndTheEditsWaitForIt()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/palette.gpl");
    QLockFile held(path + QStringLiteral(".lock"));
    QVERIFY(held.lock());
    PaletteStore store(dir.path(), nullptr);
    QSignalSpy failures(&store, &PaletteStore::failed);
    store.AddSaved({ColorOfChannels(1, 2, 3), "waiting"});
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 10000);
    QVERIFY2(
        failures.at(0).at(0).toString().contains(QStringLiteral("another program holds its lock")),
        qPrintable(failures.at(0).at(0).toString()));
    QCOMPARE(store.Entries(List::Saved).size(), 1);
    QVERIFY(!QFile::exists(path));
    // An exit now would lose the edit, and says so.
    const QStringList unwritten = store.Flush();
    QCOMPARE(unwritten.size(), 1);
    QVERIFY2(unwritten[0].contains(QStringLiteral("another program holds its lock")),
             qPrintable(unwritten[0]));
    held.unlock();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);  // whole once there: renamed into place
    QCOMPARE(Parsed(ReadFile(path)), (std::vector<Entry>{{ColorOfChannels(1, 2, 3), "waiting"}}));
    QVERIFY(store.Flush().isEmpty());
    QCOMPARE(failures.size(), 1);
}

void PaletteStoreTest::aNameOfTenMegabytesIsCutOnceWithANotice()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/palette.gpl");
    QVERIFY(
        WriteFile(path, "GIMP Palette\n1 2 3 " + QByteArray(10 << 20, 'n') + "\n4 5 6 short\n"));
    {
        PaletteStore store(dir.path(), nullptr);
        QSignalSpy failures(&store, &PaletteStore::failed);
        store.Open();
        QTRY_VERIFY(store.IsLoaded(List::Saved));
        QCOMPARE(store.Entries(List::Saved).size(), 2);
        QCOMPARE(store.Entries(List::Saved).at(0).name, std::string(1000, 'n'));
        QTRY_COMPARE(failures.size(), 1);
        const QString message = failures.at(0).at(0).toString();
        QVERIFY2(message.contains(path) &&
                     message.contains(QStringLiteral("longer than 1000 characters")),
                 qPrintable(message));
        store.AddSaved({ColorOfChannels(7, 8, 9), "added"});
    }
    // The next write keeps the cut name.
    const std::vector<Entry> written = Parsed(ReadFile(path));
    QCOMPARE(written.size(), std::size_t(3));
    QCOMPARE(written[0].name, std::string(1000, 'n'));
}

using Entries = QList<Entry>;

namespace huevora {

// How QCOMPARE shows an entry: its code and name.
char* toString(const TPaletteEntry& entry)
{
    char code[8] = {};
    WriteHtml(entry.colour, code);
    return QTest::toString(QString::fromStdString(std::string(code) + " " + entry.name));
}

}  // namespace huevora

void PaletteStoreTest::aReorderMovesTheMatchedEntries_data()
{
    const Entry a{ColorOfChannels(1, 0, 0), "a"};
    const Entry b{ColorOfChannels(2, 0, 0), "b"};
    const Entry c{ColorOfChannels(3, 0, 0), "c"};
    const Entry x{ColorOfChannels(9, 0, 0), "x"};
    QTest::addColumn<Entries>("list");
    QTest::addColumn<Entries>("from");
    QTest::addColumn<Entries>("to");
    QTest::addColumn<Entries>("expected");
    QTest::newRow("the list as it was")
        << Entries{a, b, c} << Entries{a, b, c} << Entries{c, a, b} << Entries{c, a, b};
    QTest::newRow("equal entries")
        << Entries{a, b, a} << Entries{a, b, a} << Entries{a, a, b} << Entries{a, a, b};
    QTest::newRow("one added elsewhere stays")
        << Entries{x, a, b, c} << Entries{a, b, c} << Entries{b, c, a} << Entries{x, b, c, a};
    QTest::newRow("one removed elsewhere")
        << Entries{a, c} << Entries{a, b, c} << Entries{c, b, a} << Entries{c, a};
    QTest::newRow("a copy added elsewhere keeps its row")
        << Entries{a, b, c, a} << Entries{a, b, c} << Entries{c, b, a} << Entries{c, b, a, a};
}

void PaletteStoreTest::aReorderMovesTheMatchedEntries()
{
    QFETCH(Entries, list);
    QFETCH(Entries, from);
    QFETCH(Entries, to);
    QFETCH(Entries, expected);
    huevora::Reorder(list, from, to);
    QCOMPARE(list, expected);
}

// One entry dragged from the top of a million to the bottom: matching each
// entry by a search of the list would take hours here.
void PaletteStoreTest::aReorderOfAMillionColoursIsLinear()
{
    constexpr int kCount = 1000000;
    QList<Entry> before;
    before.reserve(kCount);
    for (int k = 0; k < kCount; ++k)
        before.append({ColorOfChannels(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF), "c"});
    QList<Entry> after = before;
    after.move(0, kCount - 1);
    QList<Entry> list = before;
    huevora::Reorder(list, before, after);
    QCOMPARE(list.size(), kCount);
    QCOMPARE(list.front(), before[1]);
    QCOMPARE(list.back(), before[0]);
    QVERIFY(list == after);
}

// The entries of a table named by letters: each letter, with the digits
// after it, is an entry of the lower-case letter's colour (#610000 for "a")
// named by them, so "aBc2" is a, b renamed "B", and c renamed "c2".
Entries Letters(const QString& letters)
{
    Entries entries;
    for (const QChar letter : letters) {
        if (letter.isDigit() && !entries.isEmpty())
            entries.back().name += char(letter.toLatin1());
        else
            entries.append({ColorOfChannels(letter.toLower().unicode(), 0, 0),
                            std::string(1, char(letter.toLatin1()))});
    }
    return entries;
}

void PaletteStoreTest::findTakesTheNearestEqualEntry_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("found");
    QTest::newRow("still at its row") << "abca"
                                      << "a" << 3 << 3;
    QTest::newRow("moved up by one") << "bcd"
                                     << "c" << 2 << 1;
    QTest::newRow("moved down by two") << "xyabc"
                                       << "b" << 1 << 3;
    QTest::newRow("the nearer of two") << "abcda"
                                       << "a" << 3 << 4;
    QTest::newRow("two as near: the earlier") << "abad"
                                              << "a" << 1 << 0;
    QTest::newRow("two as near, its row between") << "xaxbxa"
                                                  << "a" << 3 << 1;
    QTest::newRow("the list's end: the last") << "abab"
                                              << "b" << 4 << 3;
    QTest::newRow("a row above the list") << "abab"
                                          << "a" << -3 << 0;
    QTest::newRow("gone") << "abc"
                          << "d" << 1 << -1;
    QTest::newRow("renamed is another entry") << "aBc"
                                              << "b" << 1 << -1;
    QTest::newRow("an empty list") << ""
                                   << "a" << 0 << -1;
}

void PaletteStoreTest::findTakesTheNearestEqualEntry()
{
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(int, row);
    QFETCH(int, found);
    QCOMPARE(huevora::Find(Letters(list), Letters(entry).front(), row), found);
}

// Reorder against the plainest reading of its rule, a search of the whole
// list for each entry of `from` (the nearest equal row not yet taken, the
// earlier of two as near), over many small lists of few distinct entries,
// where equal entries abound; and a removal undone gives back the list.
void PaletteStoreTest::aReorderMatchesAsTheSlowSearchDoes()
{
    QRandomGenerator random(20261219);
    for (int round = 0; round < 20000; ++round) {
        const QString letters = QStringLiteral("abcde").left(1 + random.bounded(5));
        const auto draw = [&](int count) {
            QString drawn;
            for (int k = 0; k < count; ++k)
                drawn += letters[random.bounded(int(letters.size()))];
            return Letters(drawn);
        };
        const Entries list = draw(random.bounded(9));
        const Entries from = draw(random.bounded(9));
        Entries to = from;
        std::shuffle(to.begin(), to.end(), std::mt19937(random.generate()));

        Entries expected = list;
        std::vector<bool> taken(std::size_t(list.size()), false);
        std::vector<qsizetype> places;
        Entries found;
        for (qsizetype seen = 0; seen < from.size(); ++seen) {
            qsizetype best = -1;
            for (qsizetype at = 0; at < list.size(); ++at)
                if (!taken[std::size_t(at)] && list[at] == from[seen] &&
                    (best < 0 || std::abs(at - seen) < std::abs(best - seen)))
                    best = at;
            if (best >= 0) {
                taken[std::size_t(best)] = true;
                places.push_back(best);
                found.append(from[seen]);
            }
        }
        std::sort(places.begin(), places.end());
        std::size_t next = 0;
        for (const Entry& entry : to)
            if (found.removeOne(entry))
                expected[places[next++]] = entry;

        Entries reordered = list;
        huevora::Reorder(reordered, from, to);
        QVERIFY2(reordered == expected, qPrintable(QStringLiteral("round %1").arg(round)));

        QList<int> rows;
        for (int row = 0; row < list.size(); ++row)
            if (random.bounded(3) == 0)
                rows.append(row);
        const std::vector<huevora::Removal> removals = huevora::RemovalsAt(list, rows);
        Entries edited = list;
        huevora::RemoveEntries(removals)(edited);
        QCOMPARE(edited.size(), list.size() - qsizetype(removals.size()));
        huevora::PutBackEntries(removals)(edited);
        QVERIFY2(edited == list, qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

namespace {

// What another window (a second store on the same files) or another program
// does to the saved palette, one command after another, split by ";":
// "add x", "remove ROW", "move FROM TO", "rename ROW NAME", and "program
// LETTERS" for a program that replaces the file with those entries.
void ChangeElsewhere(const QString& folder, const QString& commands)
{
    for (const QString& command : commands.split(QLatin1Char(';'))) {
        const QStringList words = command.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("program")) {
            QSaveFile file(folder + QStringLiteral("/palette.gpl"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            const Entries written = Letters(words[1]);
            const std::vector<Entry> entries(written.cbegin(), written.cend());
            file.write(QByteArray::fromStdString(huevora::WriteGimpPalette("Gimp", entries)));
            QVERIFY(file.commit());
            continue;
        }
        PaletteStore other(folder, nullptr);
        other.Open();
        QTRY_VERIFY(other.IsLoaded(List::Saved));
        if (words[0] == QLatin1String("add"))
            other.AddSaved(Letters(words[1]).front());
        else if (words[0] == QLatin1String("remove"))
            other.RemoveRows(List::Saved, {words[1].toInt()});
        else if (words[0] == QLatin1String("move"))
            other.Move(List::Saved, words[1].toInt(), words[2].toInt());
        else if (words[0] == QLatin1String("rename"))
            other.Rename(List::Saved, words[1].toInt(), words[2].toStdString());
        else
            QFAIL(qPrintable(command));
        // The other store's end writes its change.
    }
}

Entries OnDisk(const QString& folder)
{
    const std::vector<Entry> entries = Parsed(ReadFile(folder + QStringLiteral("/palette.gpl")));
    return Entries(entries.cbegin(), entries.cend());
}

}  // namespace

// Each step changes the entries it was made on where they are when it is
// undone or redone, after another window or program has changed the file
// in between, and leaves that other change be. Every expected list worked
// out by hand from the rules in PaletteEdits.h.
void PaletteStoreTest::stepsKeepAnotherWindowsChanges_data()
{
    QTest::addColumn<QString>("start");  // the file
    QTest::addColumn<QString>("step");  // "remove ROW...", "rename ROW NAME", "reorder TO", "add E"
    QTest::addColumn<QString>("elsewhere");  // ChangeElsewhere's commands
    QTest::addColumn<bool>("beforeUndo");    // else between the undo and the redo
    QTest::addColumn<QString>("undone");     // the file after the undo
    QTest::addColumn<QString>("redone");     // and after the redo
    const auto row = [](const char* name, const char* start, const char* step,
                        const char* elsewhere, bool beforeUndo, const char* undone,
                        const char* redone) {
        QTest::newRow(name) << start << step << elsewhere << beforeUndo << undone << redone;
    };
    constexpr bool kBeforeUndo = true;
    constexpr bool kBeforeRedo = false;
    // clang-format off
    row("remove; another adds",
        "abcd", "remove 1", "add x", kBeforeUndo, "abcdx", "acdx");
    row("remove; another removes above it",
        "abcd", "remove 2", "remove 0", kBeforeUndo, "bcd", "bd");
    row("remove; another removes the entry above it",
        "abcd", "remove 1", "remove 0", kBeforeUndo, "bcd", "cd");
    row("remove the first; another adds",
        "abcd", "remove 0", "add x", kBeforeUndo, "abcdx", "bcdx");
    row("remove two; another moves the last to the top",
        "abcd", "remove 1 2", "move 1 0", kBeforeUndo, "dabc", "da");
    row("remove two; another removes the entry above them",
        "abcd", "remove 1 2", "remove 0", kBeforeUndo, "bcd", "d");
    row("remove; a program puts a colour on top",
        "abcd", "remove 3", "program xabc", kBeforeUndo, "xabcd", "xabc");
    row("remove an equal entry; another removes above it",
        "abcad", "remove 3", "remove 1", kBeforeRedo, "abcad", "acd");
    row("rename; another moves it to the end",
        "abcd", "rename 1 B", "move 1 3", kBeforeUndo, "acdb", "acdB");
    row("rename; another removes above it",
        "abcd", "rename 2 C", "remove 0", kBeforeUndo, "bcd", "bCd");
    row("rename; another renames it too",
        "abcd", "rename 1 B", "rename 1 b2", kBeforeUndo, "ab2cd", "ab2cd");
    row("reorder; another adds",
        "abcd", "reorder bcda", "add x", kBeforeUndo, "abcdx", "bcdax");
    row("reorder; another removes one",
        "abcd", "reorder bcda", "remove 1", kBeforeUndo, "abd", "bda");
    row("reorder; another renames one",
        "abcd", "reorder dcba", "rename 0 D", kBeforeUndo, "Dabc", "Dcba");
    row("reorder equal entries; another adds a copy",
        "abab", "reorder aabb", "add a", kBeforeUndo, "ababa", "aabba");
    row("reorder; another puts a copy on top",
        "cba", "reorder abc", "add a;move 3 0", kBeforeRedo, "cba", "aabc");
    row("add; another moves it to the top",
        "ab", "add c", "move 2 0", kBeforeUndo, "ab", "abc");
    row("add; another adds the same",
        "ab", "add c", "add c", kBeforeUndo, "abc", "abcc");
    // clang-format on
}

void PaletteStoreTest::stepsKeepAnotherWindowsChanges()
{
    QFETCH(QString, start);
    QFETCH(QString, step);
    QFETCH(QString, elsewhere);
    QFETCH(bool, beforeUndo);
    QFETCH(QString, undone);
    QFETCH(QString, redone);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const Entries first = Letters(start);
    QVERIFY(WriteFile(folder + QStringLiteral("/palette.gpl"),
                      PaletteBytes(std::vector<Entry>(first.cbegin(), first.cend()))));

    PaletteStore mine(folder, nullptr);
    QSignalSpy failures(&mine, &PaletteStore::failed);
    mine.Open();
    QTRY_VERIFY(mine.IsLoaded(List::Saved));
    const QStringList words = step.split(QLatin1Char(' '));
    QUndoCommand* made = nullptr;
    if (words[0] == QLatin1String("remove")) {
        QList<int> rows;
        for (const QString& row : words.mid(1))
            rows.append(row.toInt());
        made = huevora::NewRemoveStep(mine, rows);
    } else if (words[0] == QLatin1String("rename")) {
        made = huevora::NewRenameStep(mine, words[1].toInt(), words[2].toStdString());
    } else if (words[0] == QLatin1String("reorder")) {
        made = huevora::NewReorderStep(mine, first, Letters(words[1]));
    } else if (words[0] == QLatin1String("add")) {
        made = huevora::NewAddStep(mine, Letters(words[1]), QStringLiteral("add"));
    }
    QVERIFY(made);
    QUndoStack steps;
    steps.push(made);
    mine.Flush();

    // The window shows the other change before its user goes on.
    const auto changeElsewhere = [&] {
        ChangeElsewhere(folder, elsewhere);
        QTRY_COMPARE(mine.Entries(List::Saved), OnDisk(folder));
    };
    if (beforeUndo) {
        changeElsewhere();
        if (QTest::currentTestFailed())
            return;
    }
    steps.undo();
    mine.Flush();
    QCOMPARE(OnDisk(folder), Letters(undone));
    QTRY_COMPARE(mine.Entries(List::Saved), Letters(undone));
    if (!beforeUndo) {
        changeElsewhere();
        if (QTest::currentTestFailed())
            return;
    }
    steps.redo();
    mine.Flush();
    QCOMPARE(OnDisk(folder), Letters(redone));
    QTRY_COMPARE(mine.Entries(List::Saved), Letters(redone));
    QCOMPARE(failures.size(), 0);
}

QTEST_GUILESS_MAIN(PaletteStoreTest)
#include "tst_palettestore.moc"
