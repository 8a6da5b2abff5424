// A group box whose frame is kept against an identical one painted by Qt
// alone: a region inside the frame, one over the title and the edges, and
// the same after the look of the box changes, pixel for pixel.
#include "GroupFrame.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QtTest>

using namespace huevora;

namespace {

QImage Rendered(QGroupBox& box, const QRect& region)
{
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    box.render(&image, QPoint(), QRegion(region), QWidget::DrawWindowBackground);
    return image;
}

}  // namespace

class GroupFrameTest : public QObject {
    Q_OBJECT
private slots:
    void keptFrameIsWhatTheBoxDraws_data();
    void keptFrameIsWhatTheBoxDraws();
};

void GroupFrameTest::keptFrameIsWhatTheBoxDraws_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QString>("title");
    QTest::newRow("inside, under a child") << QRect(40, 60, 120, 30) << "Select primary color...";
    QTest::newRow("inside, near the frame") << QRect(9, 30, 300, 150)
                                            << "A long title, "
                                               "longer than that";
    QTest::newRow("over the title and edges") << QRect(0, 0, 200, 60) << "Select primary color...";
    QTest::newRow("no title") << QRect(20, 20, 100, 100) << "";
}

void GroupFrameTest::keptFrameIsWhatTheBoxDraws()
{
    QFETCH(QRect, region);
    QFETCH(QString, title);
    QWidget window;
    QGroupBox kept(title, &window), plain(title, &window);
    for (QGroupBox* box : {&kept, &plain}) {
        box->setAutoFillBackground(true);
        box->resize(400, 220);
        new QLabel(QStringLiteral("#336699"), box);
    }
    KeepGroupFrame(&kept);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (int change = 0; change < 3; ++change) {
        if (change == 1) {
            QPalette palette = kept.palette();
            palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
            palette.setColor(QPalette::WindowText, Qt::white);
            for (QGroupBox* box : {&kept, &plain})
                box->setPalette(palette);
        } else if (change == 2) {
            for (QGroupBox* box : {&kept, &plain}) {
                box->setTitle(title + QStringLiteral(" and more"));
                box->resize(380, 200);
            }
        }
        const QImage expected = Rendered(plain, region);
        // The first paint after a change is the box's own; the frame is kept
        // once the event loop turns.
        QCOMPARE(Rendered(kept, region), expected);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        const QImage drawn = Rendered(kept, region);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("change %1: pixel (%2, %3) is %4, not %5")
                                         .arg(change)
                                         .arg(x)
                                         .arg(y)
                                         .arg(drawn.pixel(x, y), 8, 16)
                                         .arg(expected.pixel(x, y), 8, 16)));
    }
}

QTEST_MAIN(GroupFrameTest)
#include "tst_groupframe.moc"
