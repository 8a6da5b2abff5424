// The exports are written off the window's thread: a target that cannot
// take the file, a full disk and a disk that takes its time all leave the
// window's event loop running, and each export's end is told once, in the
// order the exports were asked for, through the one error display.
#include "FileContents.h"
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "SchemeTool.h"
#include "SmallDisk.h"

#include "ExportWriter.h"
#include "UColorPicker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool IsFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

QByteArray ToolPage(const QString& code)
{
    return SchemeToolOutput({QStringLiteral("--format=html"), code});
}

// Holds every write of a window's exports at its start until released;
// releases on the way out, so a failed check never leaves a thread waiting.
class HeldWrites {
public:
    explicit HeldWrites(TForm1& form) : form_(form)
    {
        form.Exports().BeforeWrite = [this] {
            started_.release();
            go_.acquire();
        };
    }
    ~HeldWrites()
    {
        go_.release(1000);
        form_.Exports().BeforeWrite = nullptr;
    }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // Runs the window's events until the next write has begun: the next
    // one starts on the window's thread once the one before has been told.
    // (A write starts at once; the bound only stops a broken writer.)
    bool Started()
    {
        return QTest::qWaitFor([this] { return started_.tryAcquire(); }, 30000);
    }
    void Release(int writes = 1) { go_.release(writes); }

private:
    TForm1& form_;
    QSemaphore started_;
    QSemaphore go_;
};

}  // namespace

class BackgroundWriteTest : public QObject {
    Q_OBJECT
private slots:
    void aPipeNobodyReadsIsToldOnceWithoutWaiting();
    void aFullDiskIsToldAndLeavesNoPartialFile();
    void theEventLoopRunsWhileAWriteWaits();
    void exportsAreWrittenInOrderWithTheColoursOfTheirMoment();
    void closingTheWindowFinishesTheWrite();
};

void BackgroundWriteTest::aPipeNobodyReadsIsToldOnceWithoutWaiting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("colors.html"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TForm1 form;
    form.ExecSaveDialog = [&](QFileDialog&) { return pipe; };
    QString shown;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, shown); });

    form.M16Click();
    // The command is back before the write has been told: it only handed
    // the bytes over.
    QCOMPARE(answer.Count(), 0);
    QVERIFY(ExportsEnded(form));

    QCOMPARE(answer.Count(), 1);
    QCOMPARE(shown, QStringLiteral("Cannot create file ") + pipe + QLatin1Char('.'));
    QVERIFY(IsFifo(pipe));  // the pipe is still the pipe
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("colors.html")});
}

void BackgroundWriteTest::aFullDiskIsToldAndLeavesNoPartialFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkdir(folder));
    Mount mount(folder, "size=64k");
    if (!mount.Mounted())
        QSKIP("cannot mount a small tmpfs here (the test needs root or CAP_SYS_ADMIN)");
    const QString path = folder + QStringLiteral("/colors.html");
    const QByteArray earlier("<html><body>the user's earlier export</body></html>");
    QVERIFY(WriteFile(path, earlier));
    CHECKED(FillDisk(folder, 0));
    const QStringList before = Entries(folder);

    TForm1 form;
    form.ExecSaveDialog = [&](QFileDialog&) { return path; };
    QString shown;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    form.M16Click();
    QVERIFY(ExportsEnded(form));

    QCOMPARE(answer.Count(), 1);
    QCOMPARE(shown, QStringLiteral("Stream write error."));
    QCOMPARE(Entries(folder), before);  // no temporary file stays
    QCOMPARE(ReadFile(path), earlier);  // and the earlier export is whole
}

void BackgroundWriteTest::theEventLoopRunsWhileAWriteWaits()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("colors.html"));
    TForm1 form;
    form.TrackBarRed->setValue(255);
    form.ExecSaveDialog = [&](QFileDialog&) { return path; };
    HeldWrites held(form);
    form.M16Click();
    QVERIFY(held.Started());

    // A timer of the window's thread fires while the write is held.
    QTimer tick;
    tick.setSingleShot(true);
    QSignalSpy ticked(&tick, &QTimer::timeout);
    tick.start(0);
    QVERIFY(ticked.wait(30000));
    QVERIFY(!form.Exports().IsIdle());
    QVERIFY(!QFile::exists(path));

    held.Release();
    QVERIFY(ExportsEnded(form));
    QCOMPARE(ReadFile(path), ToolPage(QStringLiteral("#FF0000")));
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("colors.html")});
}

void BackgroundWriteTest::exportsAreWrittenInOrderWithTheColoursOfTheirMoment()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.html"));
    const QString second = dir.filePath(QStringLiteral("second.html"));
    const QString same = dir.filePath(QStringLiteral("same.html"));
    TForm1 form;
    QString answer;
    form.ExecSaveDialog = [&](QFileDialog&) { return answer; };
    HeldWrites held(form);
    QSignalSpy idle(&form.Exports(), &huevora::ExportWriter::idle);

    // Red to the first file, held; then green to the second and to a third
    // file twice, blue last: each waits its turn.
    form.TrackBarRed->setValue(255);
    answer = first;
    form.M16Click();
    QVERIFY(held.Started());
    form.TrackBarRed->setValue(0);
    form.TrackBarGreen->setValue(255);
    answer = second;
    form.M16Click();
    answer = same;
    form.M16Click();
    form.TrackBarGreen->setValue(0);
    form.TrackBarBlue->setValue(255);
    form.M16Click();
    QCOMPARE(Entries(dir.path()), QStringList());

    held.Release();
    QVERIFY(held.Started());
    // The second write begins only once the first has ended.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("first.html")});
    QCOMPARE(ReadFile(first), ToolPage(QStringLiteral("#FF0000")));
    held.Release();
    QVERIFY(held.Started());
    QCOMPARE(Entries(dir.path()),
             (QStringList{QStringLiteral("first.html"), QStringLiteral("second.html")}));
    held.Release();
    QVERIFY(held.Started());
    QCOMPARE(ReadFile(same), ToolPage(QStringLiteral("#00FF00")));
    held.Release();
    QVERIFY(ExportsEnded(form));

    QCOMPARE(ReadFile(second), ToolPage(QStringLiteral("#00FF00")));
    QCOMPARE(ReadFile(same), ToolPage(QStringLiteral("#0000FF")));
    QCOMPARE(idle.count(), 1);  // once, when the last had ended
}

void BackgroundWriteTest::closingTheWindowFinishesTheWrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("colors.html"));
    const QString missing = dir.filePath(QStringLiteral("gone/colors.html"));
    TForm1 form;
    form.show();
    form.TrackBarRed->setValue(255);
    QString answer = path;
    form.ExecSaveDialog = [&](QFileDialog&) { return answer; };
    QString shown;
    ModalAnswer errorBox([&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    {
        HeldWrites held(form);
        form.M16Click();
        QVERIFY(held.Started());
        answer = missing;
        form.M16Click();
        // Let go of both just before the window closes: whichever way the
        // writes and the close meet, the close waits for both exports.
        held.Release(2);
        form.close();
        QVERIFY(form.Exports().IsIdle());
    }
    QCOMPARE(ReadFile(path), ToolPage(QStringLiteral("#FF0000")));
    QCOMPARE(errorBox.Count(), 1);
    QCOMPARE(shown, QStringLiteral("Cannot create file ") + missing + QLatin1Char('.'));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The window's palette lists go to a folder of the test's own.
    QTemporaryDir data;
    if (!data.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    BackgroundWriteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "background_write_test.moc"
