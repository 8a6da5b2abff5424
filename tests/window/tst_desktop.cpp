// The window on a real X display: the real pointer, the system clipboard
// read by another program, the browser launch through xdg-open, and a
// screenshot of the window as the user sees it.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"
#include "X11Tools.h"

#include "ChannelStrip.h"
#include "ProgramInfo.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include "huevora/colour.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace huevora;
using huevora::test::kSteelRow;

namespace {

const QString kSite = QString::fromLatin1(kSiteAddress);

QStringList UrlLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void labelDoubleClickPutsTheCodeOnTheClipboard();
    void aboutOkOpensTheSiteAndCancelDoesNot();
    void screenshotOf336699();

private:
    QTemporaryDir tools_;
    QString urlLog_;
};

void DesktopTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(tools_.isValid());
    // A stand-in browser launcher: Qt hands web addresses to xdg-open found
    // on PATH; this one writes them down instead of opening a browser.
    urlLog_ = tools_.filePath(QStringLiteral("opened.txt"));
    const QString launcher = tools_.filePath(QStringLiteral("xdg-open"));
    QFile script(launcher);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$HUEVORA_URL_LOG\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("HUEVORA_URL_LOG", QFile::encodeName(urlLog_));
    qputenv("PATH", QFile::encodeName(tools_.path()) + ':' + qgetenv("PATH"));
}

void DesktopTest::labelDoubleClickPutsTheCodeOnTheClipboard()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.TrackBarRed->setValue(255);
    QCOMPARE(form.Label3->text(), QStringLiteral("#FF5500"));

    // Something else on the clipboard first, owned by another program.
    RunTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-i"}, "previous contents");
    QCOMPARE(RunTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"}),
             QByteArray("previous contents"));

    // A real double-click through the X server.
    const QPoint target = form.Label3->mapToGlobal(form.Label3->rect().center());
    RunTool(QStringLiteral("xdotool"),
            {"mousemove", "--sync", QString::number(target.x()), QString::number(target.y()),
             "click", "--repeat", "2", "--delay", "60", "1"});

    QByteArray pasted;
    QVERIFY(QTest::qWaitFor(
        [&] {
            pasted = RunTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"});
            return pasted == "#FF5500";
        },
        10000));
    QCOMPARE(pasted.size(), 7);
    // One double-click is a single command: nothing was promoted on the way.
    QCOMPARE(form.TrackBarRed->value(), 255);
    QCOMPARE(form.TrackBarGreen->value(), 0);
}

void DesktopTest::aboutOkOpensTheSiteAndCancelDoesNot()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QFile::remove(urlLog_);

    const auto press = [](QMessageBox::StandardButton which) {
        return [which](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Information"));
            QTest::mouseClick(box->button(which), Qt::LeftButton);
        };
    };

    {
        ModalAnswer answer(press(QMessageBox::Cancel));
        form.M99Click();
        QCOMPARE(answer.Count(), 1);
    }
    // The web-site command launches after the cancelled About box; the log
    // then holds its address alone.
    form.M91Click();
    QTRY_COMPARE_WITH_TIMEOUT(UrlLog(urlLog_).size(), 1, 10000);
    QCOMPARE(UrlLog(urlLog_), QStringList{kSite + "/"});

    {
        ModalAnswer answer(press(QMessageBox::Ok));
        form.M99Click();
        QCOMPARE(answer.Count(), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(UrlLog(urlLog_).size(), 2, 10000);
    QCOMPARE(UrlLog(urlLog_), (QStringList{kSite + "/", kSite}));
}

void DesktopTest::screenshotOf336699()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SetSliders(form, 0x33, 0x66, 0x99);
    QCoreApplication::processEvents();

    QCOMPARE(LabelCodes(form), Codes(kSteelRow));

    const QImage shot = form.grab().toImage();
    QVERIFY(QDir().mkpath(QStringLiteral(HUEVORA_SCREENSHOT_DIR)));
    const QString file = QStringLiteral(HUEVORA_SCREENSHOT_DIR "/window-336699.png");
    QVERIFY(shot.save(file));
    QCOMPARE(shot.size(), form.size() * shot.devicePixelRatio());

    const auto pixel = [&](const QWidget* widget, QPoint at) {
        const QPoint p = widget->mapTo(&form, at) * shot.devicePixelRatio();
        return QColor(shot.pixel(p)).name().toUpper();
    };
    // What was painted, not what the widgets were told.
    QCOMPARE(pixel(form.PrimaryColor, {75, 75}), QStringLiteral("#336699"));
    QCOMPARE(pixel(form.PrimaryColor, {0, 0}), QStringLiteral("#000000"));  // outline
    for (std::size_t k = 0; k < 6; ++k)
        QCOMPARE(pixel(form.Shapes()[k], {40, 40}), QString::fromLatin1(kSteelRow.codes[k]));
    for (const auto& knot : kChannelRampKnots) {
        const QPoint at(int(knot.X), 10);
        const int v = int(knot.Y);
        QCOMPARE(QColor(pixel(form.ImageRed, at)), QColor(v, 0, 0));
        QCOMPARE(QColor(pixel(form.ImageGreen, at)), QColor(0, v, 0));
        QCOMPARE(QColor(pixel(form.ImageBlue, at)), QColor(0, 0, v));
    }
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
