// The desktop colour pick mode on a real X display (Xvfb): patches of known
// colour on the desktop, the real pointer, and real button presses sent
// through the X server, so the window's mouse grab is what brings them in.
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "SolidScreen.h"

#include "FormDoor.h"
#include "PickMode.h"
#include "ScreenPixel.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

using namespace huevora;

namespace {

const QString kPickCaption = QStringLiteral("Huevora - Pick a desktop color and click on it...");

// Two windows of other "applications" on the desktop, clear of the main
// window, which is centred on the 1280 x 1024 screen.
const QRect kTealRect(40, 40, 160, 120);
const QRect kRoseRect(40, 240, 160, 120);
const QString kTeal = QStringLiteral("#129ACD");
const QString kRose = QStringLiteral("#E04071");

// Counts the presses and releases an object receives.
class ButtonCounter : public QObject {
public:
    explicit ButtonCounter(QObject* watched) { watched->installEventFilter(this); }
    int Presses = 0;
    int Releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++Presses;
        else if (event->type() == QEvent::MouseButtonRelease)
            ++Releases;
        return false;
    }
};

// A session that gives no access to the screen's pixels.
class NoScreenAccess : public TScreenPixelReader {
public:
    std::optional<QRgb> PixelAt(const QPoint&) const override { return std::nullopt; }
};

// Moves the real pointer; true once the X server reports it there.
bool PointAt(const QPoint& global)
{
    QCursor::setPos(global);
    return QTest::qWaitFor([&] { return QCursor::pos() == global; }, 5000);
}

QPoint CentreOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// A real click of X button `button` (1 left, 3 right) where the pointer is.
bool Click(const QString& button)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), button}) == 0;
}

// The mode is off in every respect: button, timer, caption, mouse.
void VerifyModeOff(const TForm1& form)
{
    QVERIFY(!form.IsPicking());
    QVERIFY(!form.Timer2->isActive());
    QCOMPARE(form.windowTitle(), QStringLiteral("Huevora"));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

// The window shows the slider colour: primary swatch, swatch 1 and code 1,
// and every other code names its swatch.
void VerifyRowShowsSliders(const TForm1& form, const QString& code)
{
    QCOMPARE(SliderCode(form), code);
    QCOMPARE(CodeOf(form.PrimaryColor->color()), code);
    QCOMPARE(CodeOf(form.Shape1->color()), code);
    QCOMPARE(form.Label1->text(), code);
    for (std::size_t k = 1; k < 6; ++k)
        QCOMPARE(form.Labels()[k]->text(), CodeOf(form.Shapes()[k]->color()));
}

}  // namespace

class PickModeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void followsThePointerUntilAPress_data();
    void followsThePointerUntilAPress();
    void theEndingClickOverASwatchPromotesNothing_data();
    void theEndingClickOverASwatchPromotesNothing();
    void aTickAfterTheEndOnlyRefillsThePrimarySwatch();
    void outsideTheModeABackgroundClickChangesNothing_data();
    void outsideTheModeABackgroundClickChangesNothing();
    void eachSampleIsReportedAndMovesTheSlidersRedGreenBlue();
    void withoutScreenAccessTheModeEndsWithAMessage();
    void closingTheWindowInTheModeLetsGoOfThePointer();

private:
    void EnterAndFollowTeal(TForm1& form);

    std::unique_ptr<QWidget> teal_;
    std::unique_ptr<QWidget> rose_;
};

void PickModeTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    teal_ = ColourPatch(kTealRect, QColor(kTeal));
    rose_ = ColourPatch(kRoseRect, QColor(kRose));
    QVERIFY(QTest::qWaitForWindowExposed(teal_.get()));
    QVERIFY(QTest::qWaitForWindowExposed(rose_.get()));
    // The X server paints the patches a moment after mapping them.
    const TScreenPixelReader reader;
    QTRY_COMPARE(DescribePixel(reader.PixelAt(kTealRect.center())), kTeal);
    QTRY_COMPARE(DescribePixel(reader.PixelAt(kRoseRect.center())), kRose);
}

void PickModeTest::EnterAndFollowTeal(TForm1& form)
{
    QVERIFY(PointAt(kTealRect.center()));
    form.Button2Click();
    QCOMPARE(form.windowTitle(), kPickCaption);
    QVERIFY(form.IsPicking());
    QVERIFY(form.Timer2->isActive());
    QCOMPARE(QWidget::mouseGrabber(), &form);
    QTRY_COMPARE(SliderCode(form), kTeal);
}

void PickModeTest::followsThePointerUntilAPress_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("left press") << QStringLiteral("1");
    QTest::newRow("right press") << QStringLiteral("3");
}

void PickModeTest::followsThePointerUntilAPress()
{
    QFETCH(QString, button);
    const auto form = ShownForm();
    CHECKED(EnterAndFollowTeal(*form));
    // The whole row follows, not only the sliders.
    CHECKED(VerifyRowShowsSliders(*form, kTeal));
    QVERIFY(form->Label2->text() != QStringLiteral("#000000"));

    QVERIFY(PointAt(kRoseRect.center()));
    QTRY_COMPARE(SliderCode(*form), kRose);
    QVERIFY(form->IsPicking());

    // The user is working in another application while picking...
    rose_->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), rose_->windowHandle());
    // ...and presses over it: the grab delivers the press to our window.
    const ButtonCounter rosePresses(rose_->windowHandle());
    QVERIFY(Click(button));
    QTRY_VERIFY(!form->IsPicking());
    CHECKED(VerifyModeOff(*form));
    CHECKED(VerifyRowShowsSliders(*form, kRose));
    QCOMPARE(rosePresses.Presses, 0);
    // The window comes back to the front with what was picked.
    QTRY_VERIFY(form->isActiveWindow());

    // The desktop has its pointer back: the next click is the patch's.
    QVERIFY(Click(QStringLiteral("1")));
    QTRY_COMPARE(rosePresses.Presses, 1);
    QCOMPARE(SliderCode(*form), kRose);
}

void PickModeTest::theEndingClickOverASwatchPromotesNothing_data()
{
    followsThePointerUntilAPress_data();
}

void PickModeTest::theEndingClickOverASwatchPromotesNothing()
{
    QFETCH(QString, button);
    const auto form = ShownForm();
    CHECKED(EnterAndFollowTeal(*form));
    // No tick between moving onto swatch 2 and the press: the window still
    // shows teal's row, and swatch 2 (teal's shade) is what a promotion, or a
    // fresh sample by the press, would make primary.
    form->Timer2->stop();
    const QString shade = CodeOf(form->Shape2->color());
    QVERIFY(shade != kTeal);
    QVERIFY(PointAt(CentreOf(form->Shape2)));

    const ButtonCounter window(form->windowHandle());
    QVERIFY(Click(button));
    QTRY_VERIFY(!form->IsPicking());
    // The release comes to the window after the grab is gone; it too is
    // part of the pick.
    QTRY_COMPARE(window.Releases, 1);
    CHECKED(VerifyModeOff(*form));
    CHECKED(VerifyRowShowsSliders(*form, kTeal));
    QCOMPARE(CodeOf(form->Shape2->color()), shade);

    // The swatch works again for the next click.
    QVERIFY(Click(QStringLiteral("1")));
    QTRY_COMPARE(SliderCode(*form), shade);
}

void PickModeTest::aTickAfterTheEndOnlyRefillsThePrimarySwatch()
{
    const auto form = ShownForm();
    CHECKED(EnterAndFollowTeal(*form));
    QVERIFY(Click(QStringLiteral("1")));
    QTRY_VERIFY(!form->IsPicking());
    const QStringList codes = LabelCodes(*form);

    QVERIFY(PointAt(kRoseRect.center()));
    form->Timer2Timer();
    QCOMPARE(CodeOf(form->PrimaryColor->color()), kRose);
    QCOMPARE(SliderCode(*form), kTeal);
    QCOMPARE(CodeOf(form->Shape1->color()), kTeal);
    QCOMPARE(LabelCodes(*form), codes);
    CHECKED(VerifyModeOff(*form));
}

void PickModeTest::outsideTheModeABackgroundClickChangesNothing_data()
{
    followsThePointerUntilAPress_data();
}

void PickModeTest::outsideTheModeABackgroundClickChangesNothing()
{
    QFETCH(QString, button);
    const auto form = ShownForm();
    // The start state: the update cycle has not run, so swatches 2 to 6 are
    // still black; a stray cycle would repaint them.
    const QStringList start(6, QStringLiteral("#000000"));
    QCOMPARE(LabelCodes(*form), start);

    const QPoint background = form->GroupBox1->mapTo(form.get(), QPoint(464, 100));
    QCOMPARE(form->childAt(background), form->GroupBox1);
    QVERIFY(PointAt(form->mapToGlobal(background)));
    const ButtonCounter window(form.get());
    QVERIFY(Click(button));
    QTRY_COMPARE(window.Releases, 1);
    QCOMPARE(window.Presses, 1);  // the press reached the window's own handling

    QCOMPARE(LabelCodes(*form), start);
    QCOMPARE(SliderCode(*form), QStringLiteral("#000000"));
    CHECKED(VerifyModeOff(*form));
}

void PickModeTest::eachSampleIsReportedAndMovesTheSlidersRedGreenBlue()
{
    const auto form = ShownForm();
    SetSliders(*form, 0x33, 0x66, 0x99);
    form->FScreenDC = std::make_unique<SolidScreen>(qRgb(0x12, 0x9A, 0xCD));
    auto* pick = form->findChild<PickMode*>();
    QVERIFY(pick);
    QSignalSpy samples(pick, &PickMode::sampled);
    // Which slider changed, in order, and the primary the row showed after
    // each change: every change runs the update cycle on its own.
    QStringList changes;
    QStringList primaries;
    for (QSlider* slider : {form->TrackBarRed, form->TrackBarGreen, form->TrackBarBlue}) {
        connect(slider, &QSlider::valueChanged, form.get(),
                [&changes, slider](int value) {
                    changes << slider->objectName() + QLatin1Char('=') + QString::number(value);
                });
    }
    connect(&form->Door(), &FormDoor::rowChanged, form.get(),
            [&primaries](const std::array<TColor, 6>& row) { primaries << CodeOf(row[0]); });

    // Everything in one go: no real tick of the timer can come between.
    form->Button2Click();
    QVERIFY(!form->Button2->isEnabled());
    form->Timer2Timer();
    QCOMPARE(samples.size(), 1);
    QCOMPARE(CodeOf(samples.at(0).at(0).value<TColor>()), QStringLiteral("#129ACD"));
    QCOMPARE(changes, (QStringList{QStringLiteral("TrackBarRed=18"),
                                   QStringLiteral("TrackBarGreen=154"),
                                   QStringLiteral("TrackBarBlue=205")}));
    QCOMPARE(primaries, (QStringList{QStringLiteral("#126699"), QStringLiteral("#129A99"),
                                     QStringLiteral("#129ACD")}));
    QCOMPARE(CodeOf(form->PrimaryColor->color()), QStringLiteral("#129ACD"));
    // The same sample again moves nothing and so runs no cycle.
    form->Timer2Timer();
    QCOMPARE(samples.size(), 2);
    QCOMPARE(changes.size(), 3);
    QCOMPARE(primaries.size(), 3);

    // Esc puts the colour from before back in silence, then one cycle.
    form->PickEscape();
    QVERIFY(form->Button2->isEnabled());
    QCOMPARE(changes.size(), 3);
    QCOMPARE(primaries.mid(3), QStringList{QStringLiteral("#336699")});
    CHECKED(VerifyRowShowsSliders(*form, QStringLiteral("#336699")));
}

void PickModeTest::withoutScreenAccessTheModeEndsWithAMessage()
{
    const auto form = ShownForm();
    SetSliders(*form, 0x33, 0x66, 0x99);
    form->FScreenDC = std::make_unique<NoScreenAccess>();
    QVERIFY(PointAt(kTealRect.center()));

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modeOffWhileShown = false;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // The user must be able to press OK: the pointer is no longer ours.
        modeOffWhileShown =
            !form->IsPicking() && !form->Timer2->isActive() && QWidget::mouseGrabber() == nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    form->Button2Click();
    QTRY_COMPARE(answer.Count(), 1);

    QCOMPARE(title, QStringLiteral("Huevora"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(text, QStringLiteral("Cannot read the screen: picking a desktop color is not "
                                  "available in this session."));
    QVERIFY(modeOffWhileShown);
    CHECKED(VerifyModeOff(*form));
    CHECKED(VerifyRowShowsSliders(*form, QStringLiteral("#336699")));
}

void PickModeTest::closingTheWindowInTheModeLetsGoOfThePointer()
{
    const auto form = ShownForm();
    CHECKED(EnterAndFollowTeal(*form));
    form->close();
    QVERIFY(!form->isVisible());
    QVERIFY(!form->Timer2->isActive());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);

    const ButtonCounter rose(rose_->windowHandle());
    QVERIFY(PointAt(kRoseRect.center()));
    QVERIFY(Click(QStringLiteral("1")));
    QTRY_COMPARE(rose.Presses, 1);
}

QTEST_MAIN(PickModeTest)
#include "tst_pickmode.moc"
