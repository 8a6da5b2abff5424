// Undo and redo of the primary colour on a real X display: each kind of
// user step (promote, random, paste, a typed code, a drop, a slider drag,
// a run of real key moves, a kept pick, a colour from the palette) is one
// step, a cancelled pick and a command that changes nothing are none, and
// undo and redo walk back and forth through the rows the window showed.
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "SolidScreen.h"
#include "X11Tools.h"

#include "ColourHistory.h"
#include "PaletteKeeper.h"
#include "ScreenPixel.h"
#include "Swatch.h"

#include <QAction>
#include <QDropEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

using namespace huevora;

namespace {

struct Step {
    QString name;
    std::function<void(TForm1&)> take;
    // The primary colour the step leaves.
    QString primary;
};

void TypeInBox(TForm1& form, const QString& code)
{
    ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>()->setText(code);
        dialog->accept();
    });
    form.M15->trigger();
    QTRY_COMPARE(answer.Count(), 1);
}

// Drops `text` and waits for the primary to become `primary` (the text
// itself when it is a code).
void DropText(TForm1& form, const QString& text, const QString& primary = {})
{
    QMimeData data;
    data.setText(text);
    const QPointF at = QPointF(form.rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    QTRY_COMPARE(SliderCode(form), primary.isEmpty() ? text : primary);
}

// Presses the red slider's thumb, drags it to the far right, releases.
void DragRedToTheEnd(TForm1& form)
{
    QSlider* slider = form.TrackBarRed;
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, slider);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, thumb.center());
    QTest::mouseMove(slider, QPoint(slider->width() / 2, thumb.center().y()));
    QTest::mouseMove(slider, QPoint(slider->width() - 1, thumb.center().y()));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier,
                        QPoint(slider->width() - 1, thumb.center().y()));
}

// Real key presses on the green slider, then the focus leaves it.
void ThreeKeysOnGreen(TForm1& form)
{
    // The steps before close the input box at once; the X server may then
    // leave the keyboard with no window (the box took the focus as it
    // went), as a user's click on the window would mend.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.TrackBarGreen->setFocus();
    QTRY_VERIFY(form.TrackBarGreen->hasFocus());
    KeyReleaseCounter released;
    TypeKeys({"Right", "Right", "Right"});
    QTRY_COMPARE_WITH_TIMEOUT(released.Count(), 3, 10000);
    form.TrackBarBlue->setFocus();
}

void Pick(TForm1& form, bool keep)
{
    form.ActionPickColor->trigger();
    QVERIFY(form.IsPicking());
    QTRY_COMPARE(SliderCode(form), QStringLiteral("#129ACD"));
    if (keep)
        QTest::mouseClick(&form, Qt::LeftButton);
    else
        form.PickEscape();
    QVERIFY(!form.IsPicking());
}

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyKindOfStepUndoesAndRedoes();
    void noChangeIsNoStep();
    void aNewStepClearsTheRedoSide();
    void theItemsNameTheStepAndGreyWhenThereIsNone();
    void keysUndoAndRedo();
    void theStackKeepsTheLastThousandSteps();

private:
    std::unique_ptr<TForm1> form_;
};

void UndoTest::init()
{
    form_ = ActiveForm();
    QVERIFY(form_);
    form_->FScreenDC = std::make_unique<SolidScreen>(qRgb(0x12, 0x9A, 0xCD));
    form_->RandomSeedClock = [] { return 12345u; };
}

void UndoTest::cleanup()
{
    form_.reset();
}

void UndoTest::everyKindOfStepUndoesAndRedoes()
{
    const TRGBColor drawn = RandomPrimary(12345u);
    const QString random = CodeOf(Packed(int(drawn.R), int(drawn.G), int(drawn.B)));
    const QList<Step> steps{
        // Swatch 5 of the black row is white.
        {"promote", [](TForm1& f) { f.ActionPromote[4]->trigger(); }, "#FFFFFF"},
        {"random", [](TForm1& f) { f.Button1->click(); }, random},
        {"paste",
         [](TForm1& f) {
             QVERIFY(SetClipboardFromOutside("#336699"));
             f.ActionPasteCode->trigger();
             QTRY_COMPARE(SliderCode(f), QStringLiteral("#336699"));
         },
         "#336699"},
        {"typed code", [](TForm1& f) { TypeInBox(f, QStringLiteral("#123456")); }, "#123456"},
        // Beyond sRGB: brought in by the gamut mapping (colorjs.io gives
        // 20.54, 192.27, 0).
        {"paste notation",
         [](TForm1& f) {
             QVERIFY(SetClipboardFromOutside("oklch(70% 0.4 140)"));
             f.ActionPasteCode->trigger();
             QTRY_COMPARE(SliderCode(f), QStringLiteral("#15C000"));
         },
         "#15C000"},
        // 127.5 rounds to the even 128.
        {"drop notation",
         [](TForm1& f) {
             DropText(f, QStringLiteral("hsl(0, 100%, 25%)"), QStringLiteral("#800000"));
         },
         "#800000"},
        {"drop", [](TForm1& f) { DropText(f, QStringLiteral("#ABCDEF")); }, "#ABCDEF"},
        {"slider drag", DragRedToTheEnd, "#FFCDEF"},
        {"keys", ThreeKeysOnGreen, "#FFD0EF"},
        {"kept pick", [](TForm1& f) { Pick(f, true); }, "#129ACD"},
        {"palette choice",
         [](TForm1& f) { f.Palette().Choose(PaletteKeeper::List::Recent, Packed(0xFE, 0xDC, 0xBA)); },
         "#FEDCBA"},
    };

    // Undo shows a worked-out row: start from one.
    form_->TrackBarChangedClick();
    QList<QStringList> rows{LabelCodes(*form_)};
    for (const Step& step : steps) {
        step.take(*form_);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(SliderCode(*form_) == step.primary,
                 qPrintable(step.name + QStringLiteral(" left ") + SliderCode(*form_)));
        rows << LabelCodes(*form_);
    }
    // A cancelled pick puts the colour back and is no step.
    Pick(*form_, false);
    QCOMPARE(form_->History().Stack()->count(), steps.size());

    for (qsizetype k = steps.size() - 1; k >= 0; --k) {
        QVERIFY(form_->ActionUndo->isEnabled());
        form_->ActionUndo->trigger();
        QVERIFY2(LabelCodes(*form_) == rows[k],
                 qPrintable(QStringLiteral("undo of ") + steps[k].name));
        QCOMPARE(SliderCode(*form_), rows[k].first());
    }
    QVERIFY(!form_->ActionUndo->isEnabled());
    for (qsizetype k = 0; k < steps.size(); ++k) {
        form_->ActionRedo->trigger();
        QVERIFY2(LabelCodes(*form_) == rows[k + 1],
                 qPrintable(QStringLiteral("redo of ") + steps[k].name));
    }
    QVERIFY(!form_->ActionRedo->isEnabled());
}

void UndoTest::noChangeIsNoStep()
{
    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    const int count = form_->History().Stack()->count();
    // The same code again, and swatch 1 (the primary itself) promoted.
    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    form_->ShapeToPrimary(form_->Shape1);
    form_->ActionCopyPrimaryCode->trigger();
    QCOMPARE(form_->History().Stack()->count(), count);
}

void UndoTest::aNewStepClearsTheRedoSide()
{
    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    form_->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    form_->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form_), QStringLiteral("#336699"));
    QVERIFY(form_->ActionRedo->isEnabled());
    form_->SetPrimaryFromCode(QStringLiteral("#00FF00"));
    QVERIFY(!form_->ActionRedo->isEnabled());
    form_->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form_), QStringLiteral("#336699"));
}

void UndoTest::theItemsNameTheStepAndGreyWhenThereIsNone()
{
    QCOMPARE(form_->MenuEdit->title(), QStringLiteral("Edit"));
    QCOMPARE(form_->MenuEdit->actions(), (QList<QAction*>{form_->ActionUndo, form_->ActionRedo}));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo"));
    QVERIFY(!form_->ActionUndo->isEnabled());
    QVERIFY(!form_->ActionRedo->isEnabled());

    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    form_->ActionPromote[2]->trigger();
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo promote swatch 3"));
    QVERIFY(form_->ActionUndo->isEnabled());
    form_->ActionUndo->trigger();
    QCOMPARE(form_->ActionRedo->text(), QStringLiteral("Redo promote swatch 3"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo color code"));

    // During a pick both are greyed with every other command, and come back.
    form_->ActionPickColor->trigger();
    QVERIFY(!form_->ActionUndo->isEnabled());
    QVERIFY(!form_->ActionRedo->isEnabled());
    form_->PickEscape();
    QVERIFY(form_->ActionUndo->isEnabled());
    QVERIFY(form_->ActionRedo->isEnabled());
}

void UndoTest::keysUndoAndRedo()
{
    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    ThreeKeysOnGreen(*form_);
    QCOMPARE(SliderCode(*form_), QStringLiteral("#336999"));
    // A run of keys still open is closed by the undo itself.
    form_->TrackBarGreen->setFocus();
    KeyReleaseCounter released;
    TypeKeys({"Right", "ctrl+z"});
    QTRY_COMPARE_WITH_TIMEOUT(released.Count(), 2, 10000);
    QCOMPARE(SliderCode(*form_), QStringLiteral("#336999"));
    TypeKeys({"ctrl+z"});
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#336699"));
    TypeKeys({"ctrl+y"});
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#336999"));
    TypeKeys({"ctrl+shift+z"});
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#336A99"));
}

void UndoTest::theStackKeepsTheLastThousandSteps()
{
    for (int k = 0; k < 1005; ++k)
        form_->SetPrimary(TRGBColor{double(k % 256), double(k / 256), 0});
    QCOMPARE(form_->History().Stack()->count(), 1000);
    while (form_->History().Stack()->canUndo())
        form_->ActionUndo->trigger();
    // Back to the colour the oldest kept step started from.
    QCOMPARE(SliderCode(*form_), QStringLiteral("#040000"));
}

QTEST_MAIN(UndoTest)
#include "tst_undo.moc"
