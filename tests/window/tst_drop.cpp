// A colour dropped on the window. No second X client can drive a drag and
// drop under Xvfb here, so the drop is a synthetic QDragEnterEvent and
// QDropEvent sent through the window's own handlers, carrying what other
// programs put in a drag: a colour, a text, both, or neither.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"

#include "UColorPicker.h"

#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <utility>

using namespace huevora;
using huevora::test::kBlackRow;
using huevora::test::kGreenRow;
using huevora::test::kOrangeRow;
using huevora::test::kRedRow;
using huevora::test::kSteelRow;

namespace {

struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
};

// Drags `data` over the centre of the window and drops it there, then lets
// the window finish what the drop started.
DropResult Drop(TForm1& form, const QMimeData& data)
{
    DropResult result;
    const QPointF at = QPointF(form.rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    result.enterAccepted = enter.isAccepted();
    if (!result.enterAccepted)
        return result;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    result.dropAccepted = drop.isAccepted();
    QCoreApplication::processEvents();
    return result;
}

std::unique_ptr<QMimeData> Text(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

std::unique_ptr<QMimeData> Color(const QColor& color)
{
    auto data = std::make_unique<QMimeData>();
    data->setColorData(color);
    return data;
}

}  // namespace

Q_DECLARE_METATYPE(std::shared_ptr<QMimeData>)

class DropTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowTakesDrops();
    void droppedColourSetsThePrimary_data();
    void droppedColourSetsThePrimary();
    void droppedBadCodeShowsTheErrorAndChangesNothing();
    void dropOfNoColourIsRefused();
    void noDropWhilePicking();
    void noDropWhileABoxIsOpen();

private:
    std::unique_ptr<TForm1> form_;
};

void DropTest::init()
{
    form_ = ShownForm();
    form_->TrackBarRed->setValue(255);
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
}

void DropTest::cleanup()
{
    form_.reset();
}

void DropTest::windowTakesDrops()
{
    QVERIFY(form_->acceptDrops());
}

void DropTest::droppedColourSetsThePrimary_data()
{
    QTest::addColumn<std::shared_ptr<QMimeData>>("data");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("colour") << std::shared_ptr<QMimeData>(Color(QColor(0x33, 0x66, 0x99)))
                            << QList<int>{0x33, 0x66, 0x99} << Codes(kSteelRow);
    // 16-bit channels as another program may send them: the nearest 8-bit.
    QTest::newRow("colour, 16-bit channels")
        << std::shared_ptr<QMimeData>(Color(QColor::fromRgba64(0xFFFF, 0x5555, 0x0000)))
        << QList<int>{255, 85, 0} << Codes(kOrangeRow);
    QTest::newRow("text, trimmed, short form")
        << std::shared_ptr<QMimeData>(Text(QStringLiteral("  #f50\n"))) << QList<int>{255, 85, 0}
        << Codes(kOrangeRow);
    QTest::newRow("text, six digits") << std::shared_ptr<QMimeData>(Text(QStringLiteral("00FF00")))
                                      << QList<int>{0, 255, 0} << Codes(kGreenRow);
    // Any CSS colour, as a style sheet or a colour tool writes it.
    const std::pair<const char*, QList<int>> notations[] = {
        {"rgb(51 102 153)", {0x33, 0x66, 0x99}},
        {"hsl(210, 50%, 40%)", {0x33, 0x66, 0x99}},
        {"hwb(210 20% 40%)", {0x33, 0x66, 0x99}},
        {"lab(41.52% -4.57 -33.49)", {0x33, 0x66, 0x99}},
        {"lch(41.52% 33.80 262.23)", {0x33, 0x66, 0x99}},
        {"oklab(49.93% -0.0330 -0.0930)", {0x33, 0x66, 0x99}},
        {"oklch(86.64% 0.2948 142.5)", {0, 255, 0}},
        {"color(display-p3 0.4584 0.9853 0.2983)", {0, 255, 0}},
        {"Lime", {0, 255, 0}},
        {"#336699FF", {0x33, 0x66, 0x99}},
    };
    for (const auto& [text, channels] : notations)
        QTest::newRow(text) << std::shared_ptr<QMimeData>(Text(QString::fromLatin1(text) + "\n"))
                            << channels << Codes(channels[0] == 0 ? kGreenRow : kSteelRow);
    // The colour is exact; the text beside it may be only a name.
    auto both = std::shared_ptr<QMimeData>(Color(QColor(0, 0, 0)));
    both->setText(QStringLiteral("#FFFFFF"));
    QTest::newRow("colour and text") << both << QList<int>{0, 0, 0} << Codes(kBlackRow);
}

void DropTest::droppedColourSetsThePrimary()
{
    QFETCH(std::shared_ptr<QMimeData>, data);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, row);
    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });

    const DropResult result = Drop(*form_, *data);

    QVERIFY(result.enterAccepted);
    QVERIFY(result.dropAccepted);
    QCOMPARE(Sliders(*form_), sliders);
    QCOMPARE(LabelCodes(*form_), row);
    QCOMPARE(noBox.Count(), 0);
}

void DropTest::droppedBadCodeShowsTheErrorAndChangesNothing()
{
    QString shown;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    const auto data = Text(QStringLiteral(" red, please\n"));

    const DropResult result = Drop(*form_, *data);

    QVERIFY(result.dropAccepted);
    QTRY_COMPARE(answer.Count(), 1);
    // The same words as for the same code typed or pasted.
    QCOMPARE(shown, QStringLiteral("'red, please' is not a valid HTML hex color code."));
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));

    // A notation gets the reader's words for what is wrong in it.
    const auto notation = Text(QStringLiteral("hsl(120 x 50%)"));
    QVERIFY(Drop(*form_, *notation).dropAccepted);
    QTRY_COMPARE(answer.Count(), 2);
    QCOMPARE(shown, QStringLiteral("hsl(): saturation 'x' is not a number."));
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
}

// A file or an image is no colour, and a link is no code.
void DropTest::dropOfNoColourIsRefused()
{
    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("file:///tmp/colors.html"))});
    data.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    QVERIFY(!Drop(*form_, data).enterAccepted);
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
    QCOMPARE(noBox.Count(), 0);
}

void DropTest::noDropWhilePicking()
{
    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });
    form_->Button2Click();
    QVERIFY(form_->IsPicking());
    const auto data = Text(QStringLiteral("#336699"));
    QVERIFY(!Drop(*form_, *data).enterAccepted);
    // A drop that arrives anyway (its enter came before the pick) is refused.
    QDropEvent drop(QPointF(form_->rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    QCoreApplication::processEvents();
    QVERIFY(!drop.isAccepted());
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
    form_->FormClose();
}

void DropTest::noDropWhileABoxIsOpen()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Box"), QStringLiteral("open"),
                    QMessageBox::Ok, form_.get());
    bool refused = false;
    QTimer::singleShot(0, [&] {
        const auto data = Text(QStringLiteral("#336699"));
        refused = !Drop(*form_, *data).enterAccepted;
        box.accept();
    });
    box.exec();
    QVERIFY(refused);
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
}

QTEST_MAIN(DropTest)
#include "tst_drop.moc"
