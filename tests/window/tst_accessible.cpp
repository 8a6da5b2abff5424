// The swatch row's commands as assistive tools see them: the actions of
// Qt's accessibility interface, which a screen reader reaches over the
// AT-SPI bus.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"

#include "AccessibleActions.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

using namespace huevora;
using huevora::test::kBlackRow;
using huevora::test::kBrownRow;
using huevora::test::kDarkRedRow;
using huevora::test::kOrangeRow;
using huevora::test::kRedRow;
using huevora::test::kWhiteRow;

namespace {

// Null in two cases: Qt has no accessible interface for the widget, or that interface offers no
// actions. Callers that go on to doAction check for null first or rely on an earlier check of the
// names. Qt keeps ownership of the interface, so nothing here deletes it.
QAccessibleActionInterface* Actions(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->actionInterface() : nullptr;
}

// A widget without an action interface gives an empty list rather than a failure. The "does not
// contain" checks therefore pass for such a widget too, while the comparisons with an expected
// pair of names fail.
QStringList ActionNames(QWidget* widget)
{
    QAccessibleActionInterface* actions = Actions(widget);
    return actions ? actions->actionNames() : QStringList();
}

// The common starting point: sliders at 255, 0, 0, so the row is that of #FF0000, and a known text
// on the clipboard. That text is a marker: finding it unchanged later shows that no code was
// copied in between.
std::unique_ptr<TForm1> RedForm()
{
    auto form = ShownForm();
    form->TrackBarRed->setValue(255);
    QGuiApplication::clipboard()->setText(QStringLiteral("previous contents"));
    return form;
}

}  // namespace

// Qt Test runs each private slot as a test, except those ending in _data: such a slot fills the
// table, and the slot of the same name without the suffix runs once for each row.
class AccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void eachSwatchAndCodeOffersItsCommand();
    void promoteActionPromotesThatSwatch_data();
    void promoteActionPromotesThatSwatch();
    void copyActionCopiesThatCode_data();
    void copyActionCopiesThatCode();
    void actionsDoNothingWhileABoxIsOpenOrAPickRuns();
    void namesAndDescriptionsStay();
};

void AccessibleTest::eachSwatchAndCodeOffersItsCommand()
{
    const auto form = ShownForm();
    const auto shapes = form->Shapes();
    const auto labels = form->Labels();
    for (std::size_t k = 0; k < 6; ++k) {
        // Counts from 1 while k counts from 0: the third swatch, k = 2, must be bound to the key
        // "3".
        const QString number = QString::number(k + 1);
        const QStringList shapeActions = ActionNames(shapes[k]);
        const QStringList labelActions = ActionNames(labels[k]);
        // The named command first, so a tool that runs the first action
        // runs it; the standard press action does the same.
        QCOMPARE(labelActions.mid(0, 2),
                 (QStringList{kCopyActionName, QAccessibleActionInterface::pressAction()}));
        QCOMPARE(Actions(labels[k])->keyBindingsForAction(kCopyActionName).size(), 1);
        if (k == 0) {
            // Swatch 1 is the primary itself: nothing to promote.
            QVERIFY2(!shapeActions.contains(kPromoteActionName), qPrintable(number));
            QVERIFY(!shapeActions.contains(QAccessibleActionInterface::pressAction()));
            continue;
        }
        // Only the first two names are compared, so further actions may follow them, but none may
        // come before or between them.
        QCOMPARE(shapeActions.mid(0, 2),
                 (QStringList{kPromoteActionName, QAccessibleActionInterface::pressAction()}));
        QCOMPARE(Actions(shapes[k])->keyBindingsForAction(kPromoteActionName), QStringList{number});
        QVERIFY(!Actions(shapes[k])->localizedActionDescription(kPromoteActionName).isEmpty());
    }
    QVERIFY(!ActionNames(form->PrimaryColor).contains(kPromoteActionName));
    // The status bar's texts are no codes.
    QVERIFY(!ActionNames(form->StatusSite).contains(kCopyActionName));
}

// The sliders expected are the channels of the row's first code: Shape4 of the red row is #B33B00,
// so promoting it must give 179, 59, 0.
void AccessibleTest::promoteActionPromotesThatSwatch_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("row");
    const QString press = QAccessibleActionInterface::pressAction();
    QTest::newRow("Shape2") << "Shape2" << kPromoteActionName << QList<int>{179, 0, 0}
                            << Codes(kDarkRedRow);
    QTest::newRow("Shape3") << "Shape3" << kPromoteActionName << QList<int>{255, 85, 0}
                            << Codes(kOrangeRow);
    QTest::newRow("Shape4") << "Shape4" << kPromoteActionName << QList<int>{179, 59, 0}
                            << Codes(kBrownRow);
    QTest::newRow("Shape5") << "Shape5" << kPromoteActionName << QList<int>{0, 0, 0}
                            << Codes(kBlackRow);
    QTest::newRow("Shape6") << "Shape6" << kPromoteActionName << QList<int>{255, 255, 255}
                            << Codes(kWhiteRow);
    // The press action must end exactly as the named action on the same swatch does.
    QTest::newRow("Shape3 pressed")
        << "Shape3" << press << QList<int>{255, 85, 0} << Codes(kOrangeRow);
}

void AccessibleTest::promoteActionPromotesThatSwatch()
{
    QFETCH(QString, shape);
    QFETCH(QString, action);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, row);
    const auto form = RedForm();
    // Looked up by object name; a wrong name gives null, and the check below ends the test before
    // the pointer is used.
    auto* target = form->findChild<Swatch*>(shape);
    QVERIFY(target);
    QVERIFY(Actions(target));
    Actions(target)->doAction(action);
    // Compared straight after doAction, with no wait, so the promotion has to be complete when the
    // call returns.
    QCOMPARE(Sliders(*form), sliders);
    QCOMPARE(LabelCodes(*form), row);
    QCOMPARE(ColorCode(form->PrimaryColor->color()), row.first());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("previous contents"));
}

// The codes are the red row in label order, as RedForm leaves it.
void AccessibleTest::copyActionCopiesThatCode_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("copied");
    QTest::newRow("Label1") << "Label1" << kCopyActionName << "#FF0000";
    QTest::newRow("Label2") << "Label2" << kCopyActionName << "#B30000";
    QTest::newRow("Label3") << "Label3" << kCopyActionName << "#FF5500";
    QTest::newRow("Label4") << "Label4" << kCopyActionName << "#B33B00";
    QTest::newRow("Label5") << "Label5" << kCopyActionName << "#000000";
    QTest::newRow("Label6") << "Label6" << kCopyActionName << "#FFFFFF";
    QTest::newRow("Label4 pressed")
        << "Label4" << QAccessibleActionInterface::pressAction() << "#B33B00";
}

void AccessibleTest::copyActionCopiesThatCode()
{
    QFETCH(QString, label);
    QFETCH(QString, action);
    QFETCH(QString, copied);
    const auto form = RedForm();
    auto* target = form->findChild<QLabel*>(label);
    QVERIFY(target);
    QVERIFY(Actions(target));
    Actions(target)->doAction(action);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Copying must not promote: the primary stays red.
    QCOMPARE(Sliders(*form), (QList<int>{255, 0, 0}));
}

void AccessibleTest::actionsDoNothingWhileABoxIsOpenOrAPickRuns()
{
    const auto form = RedForm();
    // Each of the three would leave a trace: the first would move the sliders to 255, 85, 0, the
    // others would replace the marker text with #B30000 or #000000.
    const auto act = [&] {
        Actions(form->Shape3)->doAction(kPromoteActionName);
        Actions(form->Label2)->doAction(kCopyActionName);
        Actions(form->Label5)->doAction(QAccessibleActionInterface::pressAction());
    };
    {
        // Runs inside the box's own event loop, while M99Click has yet to return. The lambda
        // leaves the box open, and ModalAnswer then rejects it, which lets M99Click return.
        ModalAnswer answer([&](QWidget* modal) {
            QVERIFY(qobject_cast<QMessageBox*>(modal));
            act();
        });
        form->M99Click();
        // Without a box the lambda would not have run, and the comparisons below would pass
        // without testing anything.
        QCOMPARE(answer.Count(), 1);
    }
    QCOMPARE(Sliders(*form), (QList<int>{255, 0, 0}));
    QCOMPARE(LabelCodes(*form), Codes(kRedRow));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("previous contents"));

    form->Button2Click();
    // No ticks: they would move the sliders to the pixel under the pointer.
    form->Timer2->stop();
    // Stopping the timer must not end the pick, or the next calls would meet an idle window.
    QVERIFY(form->IsPicking());
    act();
    QCOMPARE(Sliders(*form), (QList<int>{255, 0, 0}));
    QCOMPARE(LabelCodes(*form), Codes(kRedRow));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("previous contents"));
    form->FormClose();
    // Once the pick is over, the same actions run.
    act();
    // Shows that the actions held back earlier do work on this form: Shape3's #FF5500 is now the
    // primary.
    QCOMPARE(LabelCodes(*form), Codes(kOrangeRow));
}

// The interfaces that carry the actions still say what the window showed
// a screen reader before.
void AccessibleTest::namesAndDescriptionsStay()
{
    const auto form = RedForm();
    for (std::size_t k = 0; k < 6; ++k) {
        QAccessibleInterface* shape = QAccessible::queryAccessibleInterface(form->Shapes()[k]);
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(form->Labels()[k]);
        QCOMPARE(shape->text(QAccessible::Name), QStringLiteral("Swatch %1").arg(k + 1));
        // The code first, then its name.
        QVERIFY(shape->text(QAccessible::Description)
                    .startsWith(QString::fromLatin1(kRedRow.codes[k]) + QStringLiteral(", ")));
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Code %1").arg(k + 1));
        // Through the shape's description checked above, this also ties the label to its code in
        // the red row.
        QCOMPARE(label->text(QAccessible::Description), shape->text(QAccessible::Description));
        // Offering actions must not turn the label into a button for a screen reader.
        QCOMPARE(label->role(), QAccessible::StaticText);
    }
}

QTEST_MAIN(AccessibleTest)
#include "tst_accessible.moc"
