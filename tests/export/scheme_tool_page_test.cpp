// One page, two front ends: what the window's "Export colors to HTML file"
// writes and what huevora-scheme --format=html prints for the same primary
// must be the same bytes, the random button and --seed included.
#include "FileContents.h"
#include "FormTestSupport.h"
#include "SchemeTool.h"
#include "UColorPicker.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the save dialog with `path` through the form's hook, so no user is needed. An export
// that does not end yields a text in place of the page, which fails the callers' check for
// "<html>".
QByteArray ExportedPage(TForm1& form, const QString& path)
{
    form.ExecSaveDialog = [path](QFileDialog&) { return path; };
    form.M16Click();
    // The write may outlast the click, so the file is read only once the export has ended.
    if (!ExportsEnded(form))
        return QByteArray("the export did not end");
    return ReadFile(path);
}

}  // namespace

class SchemeToolPageTest : public QObject {
    Q_OBJECT

private slots:
    void sameBytesForAPrimary_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<QString>("code");
        QTest::newRow("red") << 255 << 0 << 0 << QStringLiteral("#FF0000");
        // The short code doubles each digit: 3, 6, 9 become 33, 66, 99, the same channels the
        // sliders get.
        QTest::newRow("steel, typed short") << 0x33 << 0x66 << 0x99 << QStringLiteral("369");
        // Green is one step above blue, which puts the hue just under 180 degrees. The code also
        // has no # and is in lower case.
        QTest::newRow("hue band edge") << 0x33 << 0xCC << 0xCB << QStringLiteral("33cccb");
    }

    void sameBytesForAPrimary()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(QString, code);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TForm1 form;
        SetSliders(form, red, green, blue);

        const QByteArray fromWindow =
            ExportedPage(form, dir.filePath(QStringLiteral("colors.html")));
        const QByteArray fromTool = SchemeToolOutput({QStringLiteral("--format=html"), code});

        // Two empty outputs would compare equal, so first make sure that a page was written at
        // all.
        QVERIFY(fromWindow.startsWith("<html>"));
        QCOMPARE(fromTool, fromWindow);
    }

    // The random button and --seed draw the same primary from the same seed.
    void sameBytesForARandomDraw_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("midnight") << quint32(0);
        QTest::newRow("1 s after midnight") << quint32(1000);
        // A day has 24 * 60 * 60 * 1000 = 86400000 ms, and counting starts at 0.
        QTest::newRow("last millisecond of the day") << quint32(86399999);
    }

    void sameBytesForARandomDraw()
    {
        QFETCH(quint32, seed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TForm1 form;
        // Set before the click, so that the draw uses this seed and not the time of the run.
        form.RandomSeedClock = [seed] { return seed; };
        form.Button1Click();

        const QByteArray fromWindow =
            ExportedPage(form, dir.filePath(QStringLiteral("colors.html")));
        // No colour code is passed: the tool has to reach the window's primary from the seed
        // alone.
        const QByteArray fromTool = SchemeToolOutput(
            {QStringLiteral("--format=html"), QStringLiteral("--seed=%1").arg(seed)});

        QVERIFY(fromWindow.startsWith("<html>"));
        QCOMPARE(fromTool, fromWindow);
    }
};

QTEST_MAIN(SchemeToolPageTest)
#include "scheme_tool_page_test.moc"
